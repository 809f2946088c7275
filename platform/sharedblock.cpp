/*
 * Wraps a POSIX shared memory object so that its descriptor, mapping and name are given up
 * together. Both factories fill a PosixBlock step by step and return null when a step fails,
 * leaving the destructor to undo what the fields show was reached. The creating side maps for
 * reading and writing and removes the name at its end, while the opening side maps for reading
 * only and leaves the name alone.
 */
#include "platform/sharedblock.h"

#include <QtCore/QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform {

namespace {

QString stepError(const char *step, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(error)));
}

class PosixBlock final : public SharedBlock
{
public:
    explicit PosixBlock(const QString &name)
        : name_('/' + name.toUtf8())
    {
    }

    ~PosixBlock() override
    {
        if (address_ && address_ != MAP_FAILED)
            ::munmap(address_, size_t(length_));
        if (fd_ >= 0)
            ::close(fd_);
        if (owner_)
            ::shm_unlink(name_.constData()); // views already mapped elsewhere stay valid
    }

    void *writableData() override { return writable_ ? address_ : nullptr; }
    const void *data() const override { return address_; }
    qint64 size() const override { return length_; }

    QByteArray name_;
    int fd_ = -1;
    bool owner_ = false;
    bool writable_ = false;
    void *address_ = nullptr;
    qint64 length_ = 0;

    // Needs fd_ and length_ set, as it maps the whole block from its start. On failure address_
    // stays null, so the destructor has nothing to unmap.
    bool map(int protection)
    {
        ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
        void *address = ::mmap(nullptr, size_t(length_), protection, MAP_SHARED, fd_, 0);
        if (address == MAP_FAILED)
            return false;
        address_ = address;
        return true;
    }
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

std::unique_ptr<SharedBlock> createSharedBlock(const QString &name, qint64 size, QString *error)
{
    auto block = std::make_unique<PosixBlock>(name);
    const char *path = block->name_.constData();

    // O_EXCL makes the call fail with EEXIST for a name already in use, which is how a new block
    // is told from one to be taken over.
    block->fd_ = ::shm_open(path, O_CREAT | O_EXCL | O_RDWR, 0600);
    if (block->fd_ >= 0) {
        block->owner_ = true; // from here on, discarding the block removes the new name
        ::fchmod(block->fd_, 0600); // whatever the umask
        if (::ftruncate(block->fd_, off_t(size)) != 0) {
            setError(error, stepError("ftruncate", errno));
            return nullptr;
        }
        block->length_ = size;
    } else if (errno == EEXIST) {
        block->fd_ = ::shm_open(path, O_RDWR, 0600);
        struct stat st {};
        if (block->fd_ < 0 || ::fstat(block->fd_, &st) != 0) {
            setError(error, stepError("shm_open", errno));
            return nullptr;
        }
        // owner_ is still false here, so the refusal leaves the other block's name in place. With
        // 4096 bytes present and 8192 asked for, the call fails; with the sizes the other way
        // round, the block is taken over and size() reports 8192.
        if (qint64(st.st_size) < size) {
            setError(error, QCoreApplication::translate(
                                "SharedBlock", "공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)")
                                .arg(QString::fromUtf8(block->name_)));
            return nullptr;
        }
        block->owner_ = true;
        block->length_ = qint64(st.st_size);
    } else {
        setError(error, stepError("shm_open", errno));
        return nullptr;
    }

    // A size that was only set, not reserved, is backed on first touch; on a
    // full memory file system that first write would end the process with a
    // bus error. Reserving the pages now turns that into an error text.
    const int reserve = block->length_ > 0 ? ::posix_fallocate(block->fd_, 0, off_t(block->length_)) : 0;
    // posix_fallocate returns its error number and does not set errno, so the text is made from
    // the result.
    if (reserve != 0) {
        setError(error, stepError("posix_fallocate", reserve));
        return nullptr;
    }

    block->writable_ = true;
    if (!block->map(PROT_READ | PROT_WRITE)) {
        setError(error, stepError("mmap", errno));
        return nullptr;
    }
    return block;
}

std::unique_ptr<SharedBlock> openSharedBlock(const QString &name)
{
    auto block = std::make_unique<PosixBlock>(name);
    block->fd_ = ::shm_open(block->name_.constData(), O_RDONLY, 0);
    if (block->fd_ < 0)
        return nullptr;
    struct stat st {};
    // A new object has size 0 until its creator has set its length, so a reader that comes in
    // between gets null, as for a missing block.
    if (::fstat(block->fd_, &st) != 0 || st.st_size <= 0)
        return nullptr;
    block->length_ = qint64(st.st_size);
    if (!block->map(PROT_READ))
        return nullptr;
    return block;
}

} // namespace tolv::platform
