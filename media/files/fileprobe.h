#pragma once
// tolv::media::probeMediaFile: what a media file holds as the file decoder
// opens it (filedecoder.h): whether it is a regular file, whether it opens
// with a video or sound stream it can decode, the picture size and the
// frame rate the file gives. For the windows that name a file before an
// input plays it or describe the file an input plays. Answers are kept per
// path, size and modification time: asking again costs a look at the file.
//
// Threads: probeMediaFile on the GUI thread (the kept answers are not
// shared); isHeldMedia on any.

#include <QSize>
#include <QString>

namespace tolv::media {

struct MediaFileFacts {
    bool exists = false; // a regular file is there
    bool opens = false;  // it opens, with a stream the decoder decodes
    bool video = false;  // a picture stream (a still picture counts; cover art does not)
    bool sound = false;
    QSize size;          // of the pictures; empty without video
    double fps = 0.0;    // as the file gives it; 0 when it gives none
    QString error;       // the decoder's own text when the file does not open
};

MediaFileFacts probeMediaFile(const QString& path);

// Whether a held input may open the file at path as media: it opens under
// the decoder's held rule (FileDecoder::open) with a picture stream that
// has a size or a sound stream, both decodable. Keeps no answer, so it runs
// on any thread.
bool isHeldMedia(const QString& path);

} // namespace tolv::media
