#pragma once
// A JPEG for the tests that says, in an Exif block, how it is to be turned
// to show the right way up (the orientation tag, 1 to 8: 3 half a turn, 6 a
// quarter clockwise, 8 a quarter counter-clockwise), as a phone stores a
// photo taken upright: the pixels as stored, the turn in the tag.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tolv::test {

inline QByteArray jpegWithOrientation(const QImage& image, int orientation, int quality = -1)
{
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
    }
    QByteArray exif("Exif\0\0", 6);
    // A big-endian TIFF header and one IFD entry: tag 0x0112, SHORT, 1 value.
    const auto be = [&exif](quint32 value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            exif.append(char((value >> shift) & 0xff));
    };
    exif.append("MM", 2);
    be(42, 2);
    be(8, 4);
    be(1, 2);
    be(0x0112, 2);
    be(3, 2);
    be(1, 4);
    be(quint32(orientation) << 16, 4);
    be(0, 4);
    QByteArray app1("\xff\xe1", 2);
    const int length = int(exif.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(exif);
    // Right after the start of image.
    return plain.left(2) + app1 + plain.mid(2);
}

} // namespace tolv::test
