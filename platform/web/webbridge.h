#pragma once
// The program's side of the page bridge that does not depend on the web
// engine: the shared buffers a host made for its page (audio rings among
// them), the texts that carry them across, and the checks on the page's
// requests.
//
// Shared buffer: a zero-filled block the host allocates. An audio ring is a
// buffer whose bytes 0..63 are 16 unsigned 32-bit little-endian header words
// (word 1: the frames ever written, wrapping at 2^32; the others belong to
// the ring's users) followed by `capacity` frames of two float32 samples;
// frame n lies at index n mod capacity. The writer stores frames first and
// the counter after them; a reader loads the counter (acquire) first.
//
// Threads: SharedBuffers lives on the GUI thread with its host, which alone
// makes and releases buffers; slice may also be called on any other thread
// (the loopback socket's). The memory of a buffer is shared with its
// creator's threads as the ring rule says.
// A BufferSlice keeps its buffer's memory alive after the buffer is
// released, and a SliceDevice is read on whichever thread the web engine
// reads a reply (its I/O thread).

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace tolv::platform::web {

// A text as a JSON string literal ("..." with JSON escapes).
QString jsonStringLiteral(const QString& text);

// The storage name of a page's persistent web data: the name-based (SHA-1)
// UUID of the UTF-8 folder text.
QUuid webDataId(const QString& dataFolder);

// Whether a page whose own file lies in the folder root (canonical, empty
// when the page is no file) may read the file at path: only files inside
// root, after links are resolved.
bool fileRequestAllowed(const QString& root, const QString& path);

// One ring push to the page: id, the 64 header bytes (word 1 = the counter),
// the number of the first frame sent and the frames' bytes.
struct RingPush {
    int id = 0;
    QByteArray header;
    quint32 start = 0;
    QByteArray frames;
};

// A range of a buffer's bytes that holds on to the buffer's memory, so that
// a reply still sending them outlives the buffer's release.
struct BufferSlice {
    std::shared_ptr<const char> bytes; // the range's first byte
    qint64 length = 0;
    explicit operator bool() const { return bytes && length > 0; }
};

// A read of buffer bytes through the host's own scheme: the path
// "/__zevo/buffer/<id>" with the query "o=<offset>&n=<length>".
struct BufferRequest {
    int id = 0;
    qint64 offset = 0;
    qint64 length = 0;
};

// Whether the path is one of buffer reads (it starts "/__zevo/buffer/").
bool isBufferPath(const QString& path);
// Reads a buffer read's id, offset and length: plain decimal digits each
// (at most 15, no sign), the query's keys exactly "o" and "n". False for
// anything else; the bounds are the buffer's to check.
bool parseBufferRequest(const QString& path, const QString& query, BufferRequest* request);

// A slice's bytes as a read-only device of its length, for a scheme reply:
// reads copy straight from the buffer's memory, on the reading thread.
class SliceDevice final : public QIODevice {
public:
    SliceDevice(BufferSlice slice, QObject* parent);
    bool isSequential() const override { return false; }
    qint64 size() const override { return slice_.length; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    BufferSlice slice_;
};

class SharedBuffers {
public:
    struct Entry {
        int id = 0;
        // The zero-filled block; slices of it share its ownership.
        std::shared_ptr<char> block;
        void* memory = nullptr;
        qint64 size = 0;
        bool pageWritable = false;
        bool ring = false;
        quint32 capacity = 0;
        bool pushed = false;
        quint32 pushedCounter = 0;
        QByteArray pushedHeader;
    };

    SharedBuffers() = default;
    SharedBuffers(const SharedBuffers&) = delete;
    SharedBuffers& operator=(const SharedBuffers&) = delete;
    ~SharedBuffers();

    // Allocates a zero-filled buffer (or takes `block`, when given: size
    // zero-filled bytes the caller made) and takes the next id (from 1,
    // never reused). Null when size is below 1 or memory runs out; no id is
    // then used up.
    const Entry* create(qint64 size, const QString& metadata, bool pageWritable, std::shared_ptr<char> block = {});
    // Frees the buffer with that memory; answers its id, 0 for none.
    int release(void* memory);
    // Frees every buffer; answers their ids in creation order.
    QList<int> releaseAll();

    // The bytes [offset, offset + length) of buffer id as they are now; a
    // null array when length is below 1, offset below 0, the id names no
    // buffer or the range passes its end.
    QByteArray read(int id, qint64 offset, qint64 length) const;
    // The same range without copying it: empty on the same conditions. Any
    // thread.
    BufferSlice slice(int id, qint64 offset, qint64 length) const;

    // Orders what the creator wrote into its buffers so far before every
    // slice taken afterwards on another thread.
    void publishWrites() const;

    // The pushes due for rings the program writes: only rings whose counter
    // or header moved since their last push; at most one capacity of frames
    // each, the newest when the writer ran further ahead; the first push of a
    // ring carries its header and no frames.
    QList<RingPush> pushes();
    // Whether a ring the program writes exists (the push timer runs then).
    bool hasSystemRings() const;

    // Takes a page ring message "id:sent:n:base64" into its page-writable
    // ring: the frames go to (sent + i) mod capacity and then the counter
    // becomes sent + n. False, changing nothing, for a malformed message, an
    // id that is no page-writable ring, n above the capacity or a payload
    // that is not exactly n x 8 bytes.
    bool acceptPageRing(const QString& message);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    const Entry* find(int id) const;

    // Guards the list against slices taken on other threads while the GUI
    // thread adds or removes buffers.
    mutable QMutex mutex_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

// Click counting of forwarded presses: a press continues the count when it
// is of the same kind (left, right, middle) as the previous press, comes
// within the double-click interval of it and lies within 4 pixels of it both
// across and down; otherwise the count restarts at 1.
class ClickCounter {
public:
    // The click count of a press of kind (1 left, 3 right, 5 middle) at
    // nowMs and point.
    int press(int kind, qint64 nowMs, int x, int y, int intervalMs);
    int count() const { return count_; }

private:
    int count_ = 0;
    int kind_ = 0;
    qint64 at_ = 0;
    int x_ = 0;
    int y_ = 0;
};

// The counter (header word 1) of a ring's memory, read with acquire order.
quint32 ringCounter(const void* memory);
// Stores the counter with sequential consistency (after the frames).
void setRingCounter(void* memory, quint32 counter);

} // namespace tolv::platform::web
