/*
 * Opens a zip archive over an in-memory buffer and inflates single entries from it. The
 * constructor records whether opening worked, and read gives up at once when it did not. A
 * successful read adds to a running total; a failed one leaves the output empty.
 */
#include "datasources/zippackage.h"

#include <QtCore/QBuffer>

#include <quazip.h>
#include <quazipfile.h>

namespace tolv::datasources {

struct ZipPackage::Impl {
    // Declared before zip, which points at it and so must be destroyed first.
    QBuffer buffer;
    QuaZip zip{&buffer};
    bool open = false;
    qint64 inflated = 0;
};

ZipPackage::ZipPackage(const QByteArray& bytes)
    : impl_(std::make_unique<Impl>())
{
    impl_->buffer.setData(bytes);
    impl_->open = impl_->zip.open(QuaZip::mdUnzip) && impl_->zip.getZipError() == UNZ_OK;
}

ZipPackage::~ZipPackage() = default;

bool ZipPackage::isOpen() const
{
    return impl_->open;
}

qint64 ZipPackage::inflated() const
{
    return impl_->inflated;
}

ZipPackage::Part ZipPackage::read(const QString& path, qint64 maxBytes, QByteArray* out)
{
    out->clear();
    if (!impl_->open)
        return Part::Damaged;
    if (!impl_->zip.setCurrentFile(path, QuaZip::csSensitive))
        return impl_->zip.getZipError() == UNZ_OK ? Part::Missing : Part::Damaged;
    QuaZipFile file(&impl_->zip);
    if (!file.open(QIODevice::ReadOnly))
        return Part::Damaged;
    // Inflated a block at a time, so a part that claims a small size but
    // inflates without end stops at the cap.
    constexpr qint64 kBlock = 256 * 1024;
    bool damaged = false;
    for (;;) {
        const qint64 before = out->size();
        // Asks for one byte beyond the cap: with maxBytes 10, an 11-byte part makes the next want
        // 0 and is damaged, while a 10-byte part ends on a read of 0.
        const qint64 want = std::min(kBlock, maxBytes + 1 - before);
        if (want <= 0) {
            damaged = true;
            break;
        }
        out->resize(before + want);
        const qint64 got = file.read(out->data() + before, want);
        if (got < 0) {
            damaged = true;
            break;
        }
        out->resize(before + got);
        if (got == 0)
            break;
    }
    file.close();
    // The checksum is settled by close, so the error is read after it.
    if (damaged || file.getZipError() != UNZ_OK) {
        out->clear();
        return Part::Damaged;
    }
    impl_->inflated += out->size();
    return Part::Read;
}

} // namespace tolv::datasources
