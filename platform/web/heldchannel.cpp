/*
 * Turns messages into bytes and back, makes and maps sealed shared memory, and carries both over a
 * Unix stream socket without blocking. A sent message is framed, queued in out_ under outLock_ and
 * written by flush on the channel's own thread. In the other direction readSome gathers bytes in
 * in_ and descriptors in descriptors_, and pairs them again as whole frames come off the front.
 * Any socket error, end of stream or malformed frame goes through fail, which ends the link once;
 * the descriptors still held are closed by the destructor.
 */
#include "platform/web/heldchannel.h"

#include <QtCore/QMetaObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtCore/QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform::web {

namespace {

// The frame head: its length (the byte after it and the message) and
// whether a descriptor came.
constexpr qsizetype kFrameHead = 5;
// Descriptors one read takes at most.
constexpr int kDescriptorsPerRead = 8;

void appendWord(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

quint32 wordAt(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

qint64 HeldMessage::number(int i, qint64 fallback) const
{
    // An index past the last field reads as an empty value, which is no number, so a missing field
    // gives the fallback just as a malformed one does.
    bool ok = false;
    const qint64 value = fields.value(i).toLongLong(&ok);
    return ok ? value : fallback;
}

QByteArray heldNumber(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray writeHeldMessage(const HeldMessage& message)
{
    QByteArray bytes;
    // The layout is the type (1 byte), the page (4), the field count (1), then each field as a
    // 4-byte length and its bytes. With the one field "12" that makes 6 + 4 + 2 = 12 bytes.
    bytes.append(char(message.type));
    appendWord(bytes, quint32(message.page));
    bytes.append(char(message.fields.size()));
    for (const QByteArray& field : message.fields) {
        appendWord(bytes, quint32(field.size()));
        bytes.append(field);
    }
    return bytes;
}

bool readHeldMessage(const QByteArray& bytes, HeldMessage* message)
{
    if (bytes.size() < 6 || bytes.size() > kMaxHeldMessageBytes)
        return false;
    HeldMessage read;
    read.type = HeldType(quint8(bytes[0]));
    read.page = qint32(wordAt(bytes, 1));
    const int count = quint8(bytes[5]);
    if (count > kMaxHeldFields)
        return false;
    qsizetype at = 6;
    for (int i = 0; i < count; ++i) {
        if (bytes.size() - at < 4)
            return false;
        const quint32 length = wordAt(bytes, at);
        at += 4;
        // Compared as unsigned 64-bit values, so a huge length from the other side is refused here
        // and never reaches the signed casts below.
        if (quint64(bytes.size() - at) < length)
            return false;
        read.fields.append(bytes.mid(at, qsizetype(length)));
        at += qsizetype(length);
    }
    // Bytes left over after the last field make the whole message invalid; *message is written
    // only once everything has passed.
    if (at != bytes.size())
        return false;
    *message = read;
    return true;
}

int makeSharedMemory(qint64 size)
{
    if (size < 1)
        return -1;
    // Without MFD_ALLOW_SEALING the F_ADD_SEALS below would be refused.
    const int descriptor = ::memfd_create("zevo-held-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return -1;
    // Sealed at its size: the other process cannot cut it short under a
    // mapping (a read past the end would end this one).
    if (::ftruncate(descriptor, off_t(size)) != 0
        || ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void* mapShared(int descriptor, qint64 size)
{
    if (descriptor < 0 || size < 1 || sharedSize(descriptor) < size)
        return nullptr;
    // A descriptor that knows no seals gives -1 here and is refused, like a memory file that could
    // still be cut short after it is mapped.
    const int seals = ::fcntl(descriptor, F_GET_SEALS);
    if (seals < 0 || !(seals & F_SEAL_SHRINK))
        return nullptr;
    void* memory = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void unmapShared(void* memory, qint64 size)
{
    if (memory)
        ::munmap(memory, size_t(size));
}

qint64 sharedSize(int descriptor)
{
    struct stat st {};
    // A memfd reports itself as a regular file, while a socket or pipe does not; the -1 also makes
    // mapShared refuse it.
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

QByteArray heldFrame(const HeldMessage& message, bool carries)
{
    const QByteArray body = writeHeldMessage(message);
    QByteArray frame;
    frame.reserve(kFrameHead + body.size());
    // The length counts the carry byte but not itself: a message without fields has a 6-byte body,
    // so the length is 7 and the frame 11 bytes.
    appendWord(frame, quint32(body.size() + 1));
    frame.append(carries ? '\1' : '\0');
    frame.append(body);
    return frame;
}

HeldFrame takeHeldFrame(QByteArray& bytes, HeldMessage* message, bool* carries)
{
    if (bytes.size() < kFrameHead)
        return HeldFrame::Partial;
    const quint32 length = wordAt(bytes, 0);
    // Checked before waiting for the rest, so that an impossible length ends the link instead of
    // letting the buffer grow towards it.
    if (length < 1 || length > quint32(kMaxHeldMessageBytes) || quint8(bytes[4]) > 1)
        return HeldFrame::Broken;
    if (bytes.size() - 4 < qsizetype(length))
        return HeldFrame::Partial;
    HeldMessage read;
    if (!readHeldMessage(bytes.mid(kFrameHead, qsizetype(length) - 1), &read))
        return HeldFrame::Broken;
    *carries = bytes[4] != '\0';
    *message = read;
    bytes.remove(0, 4 + qsizetype(length));
    return HeldFrame::Whole;
}

HeldChannel::HeldChannel(int descriptor, QObject* parent)
    : QObject(parent)
    , socket_(descriptor)
{
    qRegisterMetaType<HeldMessage>();
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
    ::fcntl(socket_, F_SETFD, FD_CLOEXEC);
    reading_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    writing_ = new QSocketNotifier(socket_, QSocketNotifier::Write, this);
    // A socket is writable nearly all the time, so this notifier would fire without pause; flush
    // turns it on only while the socket takes no more.
    writing_->setEnabled(false);
    connect(reading_, &QSocketNotifier::activated, this, &HeldChannel::readSome);
    connect(writing_, &QSocketNotifier::activated, this, &HeldChannel::flush);
}

HeldChannel::~HeldChannel()
{
    for (int descriptor : descriptors_)
        ::close(descriptor);
    for (const Out& out : out_) {
        if (out.descriptor >= 0)
            ::close(out.descriptor);
    }
    if (socket_ >= 0)
        ::close(socket_);
}

bool HeldChannel::isOpen() const
{
    QMutexLocker lock(&outLock_);
    return open_;
}

void HeldChannel::send(const HeldMessage& message, int descriptor)
{
    const QByteArray frame = heldFrame(message, descriptor >= 0);
    {
        QMutexLocker lock(&outLock_);
        if (!open_)
            return;
        // The duplicate belongs to the queue, so the caller may close its own descriptor as soon
        // as send returns.
        out_.push_back(Out{frame, descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1, 0});
    }
    // The notifiers may be touched only on the channel's thread, so other threads queue the flush
    // there. Frames keep the order in which they entered out_.
    if (QThread::currentThread() == thread())
        flush();
    else
        QMetaObject::invokeMethod(this, &HeldChannel::flush, Qt::QueuedConnection);
}

void HeldChannel::flush()
{
    QMutexLocker lock(&outLock_);
    while (open_ && !out_.empty()) {
        Out& out = out_.front();
        msghdr header{};
        iovec piece{};
        piece.iov_base = out.bytes.data() + out.written;
        piece.iov_len = size_t(out.bytes.size() - out.written);
        header.msg_iov = &piece;
        header.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        // Only the first byte of a frame brings the descriptor along. If 60000 of 100000 bytes
        // were taken, the next round sends the other 40000 without it.
        if (out.descriptor >= 0 && out.written == 0) {
            std::memset(control, 0, sizeof control);
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            cmsghdr* carried = CMSG_FIRSTHDR(&header);
            carried->cmsg_level = SOL_SOCKET;
            carried->cmsg_type = SCM_RIGHTS;
            carried->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(carried), &out.descriptor, sizeof(int));
        }
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
        // process.
        const ssize_t sent = ::sendmsg(socket_, &header, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                writing_->setEnabled(true);
                return;
            }
            // fail takes outLock_ itself and the mutex is not recursive, so holding it here would
            // deadlock.
            lock.unlock();
            fail();
            return;
        }
        if (out.descriptor >= 0 && out.written == 0) {
            ::close(out.descriptor);
            // The kernel keeps its own reference once the first bytes are taken; -1 keeps the
            // destructor from closing the number a second time.
            out.descriptor = -1;
        }
        out.written += sent;
        if (out.written == out.bytes.size())
            out_.pop_front();
    }
    writing_->setEnabled(false);
}

void HeldChannel::readSome()
{
    for (;;) {
        char chunk[65536];
        iovec piece{chunk, sizeof chunk};
        msghdr header{};
        header.msg_iov = &piece;
        header.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDescriptorsPerRead)];
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(socket_, &header, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (got <= 0) {
            fail();
            return;
        }
        for (cmsghdr* carried = CMSG_FIRSTHDR(&header); carried; carried = CMSG_NXTHDR(&header, carried)) {
            if (carried->cmsg_level != SOL_SOCKET || carried->cmsg_type != SCM_RIGHTS)
                continue;
            // The header is taken off before dividing: two descriptors are 8 bytes of payload, so
            // the count is 2.
            const size_t count = (carried->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int descriptor = -1;
                std::memcpy(&descriptor, CMSG_DATA(carried) + i * sizeof(int), sizeof(int));
                // Stored before the checks below, so the destructor still closes them if the link
                // fails.
                descriptors_.push_back(descriptor);
            }
        }
        // A peer that sends descriptors without messages for them is no
        // peer of ours.
        if ((header.msg_flags & MSG_CTRUNC) || descriptors_.size() > 64) {
            fail();
            return;
        }
        in_.append(chunk, qsizetype(got));
        // Whole frames, in order.
        for (;;) {
            HeldMessage message;
            bool carries = false;
            const HeldFrame taken = takeHeldFrame(in_, &message, &carries);
            if (taken == HeldFrame::Partial)
                break;
            // A descriptor arrives no later than the first byte of its frame, so a whole frame
            // that claims one while none is queued is broken.
            if (taken == HeldFrame::Broken || (carries && descriptors_.empty())) {
                fail();
                return;
            }
            int descriptor = -1;
            if (carries) {
                descriptor = descriptors_.front();
                descriptors_.pop_front();
            }
            emit received(message, descriptor);
            // A slot may have closed the channel, and the frames left in in_ are then dropped. It
            // must not delete the channel outright, since members are read here after the signal;
            // deleteLater is fine.
            if (!isOpen())
                return;
        }
    }
}

// Call it on the channel's thread, because fail switches the notifiers off directly.
void HeldChannel::close()
{
    fail();
}

void HeldChannel::fail()
{
    {
        QMutexLocker lock(&outLock_);
        if (!open_)
            return;
        // Set under the lock, so that later sends queue nothing and a second call returns early:
        // closed is emitted at most once.
        open_ = false;
    }
    reading_->setEnabled(false);
    writing_->setEnabled(false);
    ::shutdown(socket_, SHUT_RDWR);
    // Emitted without the lock, so that a slot may call isOpen or send. The socket is only shut
    // down by now; its number stays taken until the destructor.
    emit closed();
}

} // namespace tolv::platform::web

#include "moc_heldchannel.cpp"
