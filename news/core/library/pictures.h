#pragma once
// Decoding the pictures news graphics store (outlet logos, backdrop photos):
// from bytes or from a file a caller named, scaled down while decoding when
// the picture is larger than it will be stored (a JPEG then decodes at a
// reduced size), and the switch that says whether a JSON reader may open the
// files a document names.
//
// Threads: pure functions; any thread.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace tolv::news {

// Whether a JSON reader opens the picture files its object names ("logoFile",
// "imageFile"). Only the Values of functions do (opening the file is what the
// caller asks for); a preset or another shared document keeps the names as
// text and reads nothing.
enum class NamedFiles { Keep, Read };

// The largest picture file read: 64 MiB.
inline constexpr qint64 kMaxPictureFileBytes = 64LL << 20;
// The largest picture decoded, in pixels of its own size: a small file can
// claim a picture that takes seconds and gigabytes to decode.
inline constexpr qint64 kMaxPicturePixels = 50'000'000;

// The picture in bytes, at most maxSide pixels on its longer side (scaled
// down smoothly, aspect kept; 0 = any size); a null image when the bytes are
// no picture or one of more than kMaxPicturePixels pixels (known from its
// header, before anything is decoded). *fullSize (when given) becomes the
// picture's own size.
QImage decodePicture(const QByteArray& bytes, int maxSide, QSize* fullSize = nullptr);
// The same for the regular file at path (at most kMaxPictureFileBytes),
// turned as its orientation tag says. A missing, unreadable, special,
// oversized or undecodable file all give a null image.
QImage decodePictureFile(const QString& path, int maxSide);
// The same, at the size `keep` gives for the picture's own size (at most
// that size, aspect kept: a picture drawn smaller than it is decodes no
// larger than it is drawn); *fullSize (when given) becomes the own size.
// Sizes are as the picture shows, after its orientation turned it (a photo
// turned by a quarter has its sides swapped).
using PictureSizer = std::function<QSize(QSize own)>;
QImage decodePictureFile(const QString& path, const PictureSizer& keep, QSize* fullSize = nullptr);

// Bytes from outside made fit to be kept in a file: only bytes that decode
// as a picture are kept, and they are named by the kind they decoded as,
// never by anything that came with them (an address's suffix, a header).
struct KeptPicture {
    QByteArray bytes;  // what to write; empty when the bytes are no picture
    QString suffix;    // the file name suffix of its kind, without the dot
    bool isNull() const { return bytes.isEmpty(); }
};
// The bytes as they are when they decode (read from their content, at most
// maxSide pixels a side, none above kMaxPicturePixels) as PNG, JPEG, GIF,
// BMP or WebP, with "png", "jpg", "gif", "bmp" or "webp"; a picture of
// any other kind that decodes (an SVG drawing, a TIFF, an icon) as the PNG
// of the decoded picture, with "png"; anything else nothing. The picture is
// turned as its orientation tag says; *picture and *fullSize (when given)
// become the decoded picture and its own size, so that a caller who keeps
// the bytes need not decode them again; with pictureSize, *picture is
// decoded at the size it gives for the own size instead (at most maxSide a
// side: the bytes are checked at that size, and a kind kept as PNG is
// decoded once more for its PNG).
KeptPicture pictureToKeep(const QByteArray& bytes, int maxSide, QImage* picture = nullptr, QSize* fullSize = nullptr,
                          const PictureSizer& pictureSize = {});

// The picture drawn on an opaque canvas of its size filled with fill (so
// transparent parts take that colour), as JPEG of that quality; empty for a
// null picture.
QByteArray jpegOn(const QImage& image, const QColor& fill, int quality);

} // namespace tolv::news
