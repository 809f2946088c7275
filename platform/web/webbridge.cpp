/*
 * Holds shared memory blocks in one list and carries their bytes to and from a web page. create
 * decides from the metadata whether a block is a ring; pushes then copies new frames out of rings
 * the program writes, while acceptPageRing stores frames into rings the page writes. Plain reads
 * go another way: parseBufferRequest turns path and query into numbers, slice checks them against
 * the buffer, and read or a SliceDevice hands out the bytes. mutex_ covers changes to the list and
 * the lookup in slice; the other walks over the list take no lock, so they belong on the thread
 * that creates and releases.
 */
#include "platform/web/webbridge.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tolv::platform::web {

namespace {

constexpr qint64 kHeaderBytes = 64;
constexpr qint64 kFrameBytes = 8;
constexpr const char* kBufferPath = "/__zevo/buffer/";

// A plain decimal number of 1 to 15 digits (below 2^53, so the page's
// numbers stay exact); nothing else, no sign, no blanks.
bool decimal(QStringView text, qint64* value)
{
    // Fifteen digits also keep n far from overflowing; value stays untouched on failure.
    if (text.isEmpty() || text.size() > 15)
        return false;
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    *value = n;
    return true;
}

std::atomic_ref<quint32> counterRef(void* memory)
{
    // Index 1 is bytes 4 to 7 of the block, which must be aligned for a quint32.
    return std::atomic_ref<quint32>(static_cast<quint32*>(memory)[1]);
}

} // namespace

QString jsonStringLiteral(const QString& text)
{
    // A one-element array gives the serializer a document to write; cutting the first and last
    // byte removes its brackets, so ["a\"b"] becomes "a\"b".
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QUuid webDataId(const QString& dataFolder)
{
    // Changing this namespace would give every folder a different id.
    static const QUuid ns(QStringLiteral("{6f1d3a52-0c3b-4d0e-9a51-4e5155452d57}"));
    return QUuid::createUuidV5(ns, dataFolder.toUtf8());
}

bool fileRequestAllowed(const QString& root, const QString& path)
{
    if (root.isEmpty())
        return false;
    // Empty when the file does not exist, so a missing file is refused as well.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // The closing slash stops a sibling from matching: root /a/site must not admit /a/site2/x.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return canonical.startsWith(prefix);
}

int ClickCounter::press(int kind, qint64 nowMs, int x, int y, int intervalMs)
{
    // Each press is compared with the one just before it, not with the first: with an interval of
    // 500, presses of one kind on one spot at 0, 400 and 800 ms count 1, 2, 3.
    const bool continues = count_ > 0 && kind == kind_ && nowMs - at_ <= intervalMs
                           && std::abs(x - x_) <= 4 && std::abs(y - y_) <= 4;
    count_ = continues ? count_ + 1 : 1;
    kind_ = kind;
    at_ = nowMs;
    x_ = x;
    y_ = y;
    return count_;
}

quint32 ringCounter(const void* memory)
{
    return counterRef(const_cast<void*>(memory)).load(std::memory_order_acquire);
}

void setRingCounter(void* memory, quint32 counter)
{
    counterRef(memory).store(counter, std::memory_order_seq_cst);
}

SharedBuffers::~SharedBuffers()
{
    releaseAll();
}

const SharedBuffers::Entry* SharedBuffers::create(qint64 size, const QString& metadata,
                                                  bool pageWritable, std::shared_ptr<char> block)
{
    if (size < 1 || quint64(size) > std::numeric_limits<size_t>::max())
        return nullptr;
    if (!block) {
        char* made = static_cast<char*>(std::calloc(size_t(size), 1));
        if (!made)
            return nullptr;
        // The block came from calloc, so it needs free rather than the default delete.
        block = std::shared_ptr<char>(made, [](char* bytes) { std::free(bytes); });
    }
    Entry entry;
    entry.id = nextId_++;
    entry.memory = block.get();
    entry.block = std::move(block);
    entry.size = size;
    entry.pageWritable = pageWritable;
    const QJsonObject meta = QJsonDocument::fromJson(metadata.toUtf8()).object();
    const QJsonValue frames = meta.value(QStringLiteral("frames"));
    const double count = frames.toDouble(0);
    // Metadata that fails here still yields a plain buffer. 100 frames need 64 + 8 * 100 = 864
    // bytes, so a size of 863 makes no ring. The upper bound is tested before the cast and
    // multiplication, which therefore cannot overflow.
    if (frames.isDouble() && count >= 1 && count == std::floor(count) && count <= 0xffffffffu
        && size >= kHeaderBytes + kFrameBytes * qint64(count)) {
        entry.ring = true;
        entry.capacity = quint32(count);
    }
    QMutexLocker lock(&mutex_);
    entries_.push_back(entry);
    // Points into the vector, so a later create or release can invalidate it.
    return &entries_.back();
}

int SharedBuffers::release(void* memory)
{
    QMutexLocker lock(&mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->memory == memory) {
            const int id = it->id;
            // Drops only the list's share of the block; slices still held keep the memory
            // allocated.
            entries_.erase(it);
            return id;
        }
    }
    return 0;
}

QList<int> SharedBuffers::releaseAll()
{
    QList<int> ids;
    QMutexLocker lock(&mutex_);
    for (const Entry& entry : entries_)
        ids.append(entry.id);
    entries_.clear();
    return ids;
}

// Takes no lock itself: slice calls it with the non-recursive mutex_ already held, and locking
// again would deadlock.
const SharedBuffers::Entry* SharedBuffers::find(int id) const
{
    for (const Entry& entry : entries_)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

QByteArray SharedBuffers::read(int id, qint64 offset, qint64 length) const
{
    const BufferSlice range = slice(id, offset, length);
    if (!range)
        return QByteArray();
    // The copy runs after slice has let go of the lock; range keeps the memory alive meanwhile.
    return QByteArray(range.bytes.get(), range.length);
}

void SharedBuffers::publishWrites() const
{
    // The lock's release here and its taking in slice() order the writes.
    QMutexLocker lock(&mutex_);
}

BufferSlice SharedBuffers::slice(int id, qint64 offset, qint64 length) const
{
    // Subtracting offset from size avoids the overflow that offset + length could hit. With size
    // 100, offset 96 and length 8, 8 > 4 refuses the range.
    QMutexLocker lock(&mutex_);
    const Entry* entry = find(id);
    if (!entry || length < 1 || offset < 0 || offset > entry->size
        || length > entry->size - offset)
        return BufferSlice();
    // The pointer starts at offset but shares ownership of the whole block.
    return BufferSlice{std::shared_ptr<const char>(entry->block, entry->block.get() + offset), length};
}

bool isBufferPath(const QString& path)
{
    return path.startsWith(QLatin1String(kBufferPath));
}

bool parseBufferRequest(const QString& path, const QString& query, BufferRequest* request)
{
    if (!isBufferPath(path))
        return false;
    qint64 id = 0;
    if (!decimal(QStringView(path).mid(qsizetype(std::strlen(kBufferPath))), &id) || id > INT_MAX)
        return false;
    const QStringList items = query.split(QLatin1Char('&'));
    if (items.size() != 2)
        return false;
    qint64 offset = -1;
    qint64 length = -1;
    for (const QString& item : items) {
        const qsizetype at = item.indexOf(QLatin1Char('='));
        const QStringView key = QStringView(item).left(at);
        qint64* value = key == u"o" ? &offset : key == u"n" ? &length : nullptr;
        // Starting at -1 marks a key as unseen, so "o=1&o=2" fails on its second item. With
        // exactly two items, both keys must then be present. A length of 0 passes here and is
        // refused by slice.
        if (at < 0 || !value || *value >= 0 || !decimal(QStringView(item).mid(at + 1), value))
            return false;
    }
    *request = BufferRequest{int(id), offset, length};
    return true;
}

SliceDevice::SliceDevice(BufferSlice slice, QObject* parent) : QIODevice(parent), slice_(std::move(slice))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SliceDevice::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    // At position 90 of a 100-byte slice, a request for 64 bytes gets 10; at the end it gets 0.
    const qint64 count = qBound<qint64>(0, slice_.length - at, maxSize);
    if (count > 0)
        std::memcpy(data, slice_.bytes.get() + at, size_t(count));
    return count;
}

qint64 SliceDevice::writeData(const char*, qint64)
{
    return -1;
}

bool SharedBuffers::hasSystemRings() const
{
    for (const Entry& entry : entries_)
        if (entry.ring && !entry.pageWritable)
            return true;
    return false;
}

QList<RingPush> SharedBuffers::pushes()
{
    QList<RingPush> out;
    for (Entry& entry : entries_) {
        if (!entry.ring || entry.pageWritable)
            continue;
        // Loaded before the frames are copied, so the frames it counts are visible if the writer
        // stored them first.
        const quint32 counter = ringCounter(entry.memory);
        QByteArray header(static_cast<const char*>(entry.memory), kHeaderBytes);
        // The header copy may hold a newer counter than the one loaded; overwriting it keeps
        // header, start and frames consistent.
        std::memcpy(header.data() + 4, &counter, 4);
        if (entry.pushed && counter == entry.pushedCounter && header == entry.pushedHeader)
            continue;
        quint32 start = entry.pushed ? entry.pushedCounter : counter;
        // Unsigned subtraction survives the wrap: from 4294967290 to 5 gives 11 new frames.
        quint32 count = counter - start;
        // With capacity 8, last push at 10 and counter now 25, 15 frames are due but only 17 to 24
        // remain in the ring.
        if (count > entry.capacity) {
            start = counter - entry.capacity;
            count = entry.capacity;
        }
        RingPush push;
        push.id = entry.id;
        push.header = header;
        push.start = start;
        push.frames.resize(qsizetype(count) * kFrameBytes);
        const char* frames = static_cast<const char*>(entry.memory) + kHeaderBytes;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 index = (start + i) % entry.capacity;
            std::memcpy(push.frames.data() + qsizetype(i) * kFrameBytes,
                        frames + qsizetype(index) * kFrameBytes, kFrameBytes);
        }
        entry.pushed = true;
        entry.pushedCounter = counter;
        entry.pushedHeader = header;
        out.append(push);
    }
    return out;
}

bool SharedBuffers::acceptPageRing(const QString& message)
{
    const QStringList parts = message.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return false;
    bool okId = false, okSent = false, okCount = false;
    const int id = parts[0].toInt(&okId);
    const quint32 sent = parts[1].toUInt(&okSent);
    const quint32 count = parts[2].toUInt(&okCount);
    if (!okId || !okSent || !okCount)
        return false;
    // Everything is checked before the first write, so a refused message leaves the ring as it
    // was.
    Entry* entry = const_cast<Entry*>(find(id));
    if (!entry || !entry->ring || !entry->pageWritable || count > entry->capacity)
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != qsizetype(count) * kFrameBytes)
        return false;
    char* frames = static_cast<char*>(entry->memory) + kHeaderBytes;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 index = (sent + i) % entry->capacity;
        std::memcpy(frames + qsizetype(index) * kFrameBytes,
                    decoded.decoded.constData() + qsizetype(i) * kFrameBytes, kFrameBytes);
    }
    // Must follow the copies, since readers take the counter as proof that the frames are there. A
    // count of 0 with an empty payload just sets the counter to sent.
    setRingCounter(entry->memory, sent + count);
    return true;
}

} // namespace tolv::platform::web
