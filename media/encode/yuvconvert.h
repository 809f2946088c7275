#pragma once
// tolv::media::rgbaToYuv: the compositor's 32-bit pictures into the
// encoders' 8-bit 4:2:0 pictures (three planes, or NV12's luma plane and one
// plane of U and V pairs) of the same size.
//
// It gives swscale's pictures as the FFmpeg output asked swscale for them
// (bilinear, full-chroma input; no channel off by more than one step) at
// less cost: vectorised row loops, the rows split into bands over the global
// thread pool, the pool the compositor draws on. Luma is taken per pixel;
// chroma is filtered 1-3-3-1 across the columns and the rows around each
// 2x2 block, the edge columns and rows repeated. Alpha is not read:
// premultiplied pictures give their colour over black, as the encoders
// always had it. Pictures of odd width or height or tiny ones, scaling and
// other formats
// stay with swscale (`rgbaToYuvCovers`).
//
// A programme picture that is one decoded input with something drawn over a
// few of its rows needs only those rows converted (`YuvRows`); the caller
// copies the others from the decoded planes (`copyYuv420` with the same
// rows' complement, `yuvRowsWritten`).
//
// Threads: any thread; the call keeps no state. The work runs on the
// calling thread and the global thread pool's threads, and the call returns
// when it is done.

#include <climits>
#include <cstdint>

namespace tolv::media {

struct YuvColours {
    bool bt709 = true; // else BT.601
    bool fullRange = false; // 0..255 luma and chroma, else 16..235 and 16..240
};

// An 8-bit 4:2:0 picture: chroma planes of width / 2 x height / 2 samples.
// v null: NV12, u holds U and V pairs.
struct YuvPlanes {
    int width = 0;
    int height = 0;
    uint8_t* y = nullptr;
    int yStride = 0;
    uint8_t* u = nullptr;
    int uStride = 0;
    uint8_t* v = nullptr;
    int vStride = 0;
};

// The byte order of 32-bit pixels: R, G, B at bytes 0, 1, 2 (RGBA/RGBX
// 8888), or B, G, R (QImage's ARGB32 formats on little-endian machines: the
// compositor's own pictures).
enum class PixelOrder { Rgba, Bgra };

// Luma rows [top, bottom) of a picture.
struct YuvRows {
    int top = 0;
    int bottom = INT_MAX;
};

// Whether rgbaToYuv gives swscale's picture for this size: even width and
// height, at least 8 x 6 (swscale shortens its filters below that).
bool rgbaToYuvCovers(int width, int height);

// From 32-bit pixels in `order`, of the size of to, stride bytes a row,
// into the planes of to. With `rows`, only the rows yuvRowsWritten(rows)
// are written: those rows and the chroma whose filter reads them. Does
// nothing for a size it does not cover.
void rgbaToYuv(const uint8_t* pixels, int stride, YuvColours colours, const YuvPlanes& to,
               PixelOrder order = PixelOrder::Rgba, YuvRows rows = {});

// The luma rows rgbaToYuv writes, with their chroma, for `changed` of a
// picture `height` rows high: whole pairs of rows (top and bottom even, or
// bottom the height), empty (top == bottom) when changed is.
YuvRows yuvRowsWritten(YuvRows changed, int height);

// Copies the planar 4:2:0 picture from (v set) into to (planar or NV12), of
// from's size; to is at least that large. With `rows` (top and bottom
// even, or bottom past the last row), only those luma rows and their
// chroma rows.
void copyYuv420(const YuvPlanes& from, const YuvPlanes& to, YuvRows rows = {});

} // namespace tolv::media
