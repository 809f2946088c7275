#pragma once
// A zip package (a workbook, an OpenDocument spreadsheet) read from memory:
// its parts looked up by their exact path and inflated, each up to a size
// cap, with every damaged part told apart from a missing one. Reads through
// QuaZip.
//
// Threads: one object per read, used on one thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace tolv::datasources {

class ZipPackage {
public:
    explicit ZipPackage(const QByteArray& bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // The bytes are a zip package whose directory could be read.
    bool isOpen() const;

    enum class Part { Read, Missing, Damaged };
    // Inflates the part at path into *out. Damaged: it cannot be inflated,
    // its checksum fails or it inflates to more than maxBytes.
    Part read(const QString& path, qint64 maxBytes, QByteArray* out);
    // The bytes of the parts read so far, in all.
    qint64 inflated() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tolv::datasources
