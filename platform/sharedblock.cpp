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
        : m_name('/' + name.toUtf8())
    {
    }

    ~PosixBlock() override
    {
        if (m_address && m_address != MAP_FAILED)
            ::munmap(m_address, size_t(m_length));
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_owner)
            ::shm_unlink(m_name.constData()); // views already mapped elsewhere stay valid
    }

    void *writableData() override { return m_writable ? m_address : nullptr; }
    const void *data() const override { return m_address; }
    qint64 size() const override { return m_length; }

    QByteArray m_name;
    int m_fd = -1;
    bool m_owner = false;
    bool m_writable = false;
    void *m_address = nullptr;
    qint64 m_length = 0;

    bool map(int protection)
    {
        ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
        void *address = ::mmap(nullptr, size_t(m_length), protection, MAP_SHARED, m_fd, 0);
        if (address == MAP_FAILED)
            return false;
        m_address = address;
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
    const char *path = block->m_name.constData();

    block->m_fd = ::shm_open(path, O_CREAT | O_EXCL | O_RDWR, 0600);
    if (block->m_fd >= 0) {
        block->m_owner = true; // from here on, discarding the block removes the new name
        ::fchmod(block->m_fd, 0600); // whatever the umask
        if (::ftruncate(block->m_fd, off_t(size)) != 0) {
            setError(error, stepError("ftruncate", errno));
            return nullptr;
        }
        block->m_length = size;
    } else if (errno == EEXIST) {
        block->m_fd = ::shm_open(path, O_RDWR, 0600);
        struct stat st {};
        if (block->m_fd < 0 || ::fstat(block->m_fd, &st) != 0) {
            setError(error, stepError("shm_open", errno));
            return nullptr;
        }
        if (qint64(st.st_size) < size) {
            setError(error, QCoreApplication::translate(
                                "SharedBlock", "공유 메모리 %1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)")
                                .arg(QString::fromUtf8(block->m_name)));
            return nullptr;
        }
        block->m_owner = true;
        block->m_length = qint64(st.st_size);
    } else {
        setError(error, stepError("shm_open", errno));
        return nullptr;
    }

    // A size that was only set, not reserved, is backed on first touch; on a
    // full memory file system that first write would end the process with a
    // bus error. Reserving the pages now turns that into an error text.
    const int reserve = block->m_length > 0 ? ::posix_fallocate(block->m_fd, 0, off_t(block->m_length)) : 0;
    if (reserve != 0) {
        setError(error, stepError("posix_fallocate", reserve));
        return nullptr;
    }

    block->m_writable = true;
    if (!block->map(PROT_READ | PROT_WRITE)) {
        setError(error, stepError("mmap", errno));
        return nullptr;
    }
    return block;
}

std::unique_ptr<SharedBlock> openSharedBlock(const QString &name)
{
    auto block = std::make_unique<PosixBlock>(name);
    block->m_fd = ::shm_open(block->m_name.constData(), O_RDONLY, 0);
    if (block->m_fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(block->m_fd, &st) != 0 || st.st_size <= 0)
        return nullptr;
    block->m_length = qint64(st.st_size);
    if (!block->map(PROT_READ))
        return nullptr;
    return block;
}

} // namespace tolv::platform
