#pragma once
// tolv::media YUV twins: the decoded 8-bit 4:2:0 picture a file decoder
// converted into a given 32-bit picture, found by that picture's cache key
// (QImage::cacheKey changes whenever its pixels are written), so that an
// encoder handed a programme frame that is exactly that picture can encode
// the decoded planes instead of converting the picture back.
//
// A twin lives as long as its owner (the decoder's picture pool slot, which
// is not written again while anyone else holds the picture) or any user
// keeps it; the registry holds it weakly.
//
// Threads: any thread.

#include <QtGlobal>

#include <memory>

struct AVFrame;

namespace tolv::media {

struct YuvTwin {
    AVFrame* frame = nullptr; // a reference to the decoded frame (YUV420P or YUVJ420P), owned
    bool bt709 = true; // the matrix the picture was converted with, else BT.601
    bool fullRange = false;
    YuvTwin() = default;
    YuvTwin(const YuvTwin&) = delete;
    YuvTwin& operator=(const YuvTwin&) = delete;
    ~YuvTwin();
};

// Registers twin for the picture whose cache key is key.
void setYuvTwin(qint64 key, const std::shared_ptr<const YuvTwin>& twin);
// The twin of the picture with that cache key, or null.
std::shared_ptr<const YuvTwin> yuvTwin(qint64 key);

} // namespace tolv::media
