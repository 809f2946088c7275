#pragma once
// tolv::media::ExtraSource: the base of the sources that the input source
// manager keeps (titles, video lists, video delay and every other generated
// or received input). To MediaSource it adds deliverImage, which hands a
// still picture to the media cache as it is.
//
// fitImage and loadFittedImage prepare still pictures for deliverImage: a
// picture or an image file fitted into the output size, centred on a
// transparent premultiplied ARGB picture.
//
// Threads: a source is made, called and destroyed on the GUI thread;
// deliverImage, like deliverPicture, may be called from any thread.
// fitImage and loadFittedImage keep no state and run on any thread.

#include "media/mediasource.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tolv::media {

// A new picture of exactly size (premultiplied ARGB32), transparent, with a
// non-null picture drawn centred on it: scaled smoothly to fit inside size
// with its aspect kept, or unscaled when it already has exactly that size.
QImage fitImage(const QImage& picture, QSize size);

// The image file at path, decoded no larger than fits inside size (the
// reader scales large files while decoding), turned as its orientation tag
// says, through fitImage. Only a regular file is read; a file that cannot be
// read gives a transparent picture of size. held: a held input's picture,
// decoded only as a held picture (platform::files::holdPictureReader).
QImage loadFittedImage(const QString& path, QSize size, bool held = false);

class ExtraSource : public MediaSource {
    Q_OBJECT

public:
    using MediaSource::MediaSource;

protected:
    // Hands the picture to the media cache as the input's newest live frame,
    // unscaled. A null picture becomes a transparent picture of the output
    // size, so an input without content shows nothing rather than its last
    // picture.
    void deliverImage(const QImage& image);
};

} // namespace tolv::media
