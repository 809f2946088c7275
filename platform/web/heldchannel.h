#pragma once
// The link between the program and its held-page process (heldpages.h):
// messages and the stream socket that carries them.
//
// A message is a type, the page it is about and a list of fields (bytes;
// numbers as decimal text): readHeldMessage takes apart exactly what
// writeHeldMessage makes and refuses anything else. On the socket each
// message is framed as a 32-bit little-endian length, a byte that says
// whether a descriptor (of shared memory) came with it, and the message; a
// descriptor rides on the first byte of its frame, so that the receiver
// finds it with its message.
//
// Threads: a HeldChannel lives on one thread, where its notifiers run and
// `received` and `closed` are emitted; send may be called on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <deque>

class QSocketNotifier;

namespace tolv::platform::web {

enum class HeldType : quint8 {
    // To the held-page process.
    Open = 1,   // options, width, height, address, style sheet
    Navigate,   // address
    Back,
    Forward,
    Reload,
    Resize,     // width, height
    Script,     // script, id
    Post,       // text
    Mouse,      // kind, x, y, buttons, modifiers, wheel delta
    Key,        // pressed, native key, text, modifiers, auto-repeat
    Buffer,     // token, size, metadata, page-writable; a descriptor
    Release,    // token
    ReleaseAll,
    FrameDone,  // slot
    Close,
    // From it.
    Frames = 64, // slot bytes, slots; a descriptor
    Frame,       // slot, width, height, bytes per line, frames per second, replaced
    Message,     // text
    ScriptResult, // id, result, ok
    Loaded,      // ok, address
    Failed,      // text
    LoadStarted,
    Renderer,    // the process id of the page's content process (0: none), how often one ended other than normally
};

struct HeldMessage {
    HeldType type = HeldType::Close;
    qint32 page = 0;
    QList<QByteArray> fields;

    QString text(int i) const { return QString::fromUtf8(fields.value(i)); }
    // The field as a number; fallback when it is none.
    qint64 number(int i, qint64 fallback = 0) const;
};

// At most this many fields, and this many bytes in all.
constexpr int kMaxHeldFields = 16;
constexpr qint64 kMaxHeldMessageBytes = 64 * 1024 * 1024;

QByteArray writeHeldMessage(const HeldMessage& message);
// False for bytes that are not exactly one message as written.
bool readHeldMessage(const QByteArray& bytes, HeldMessage* message);
// One message framed for the socket (carries: a descriptor comes with it).
QByteArray heldFrame(const HeldMessage& message, bool carries);
// Takes the first whole frame off the front of what a socket brought:
// Whole (*message and *carries set), Partial (more must come; `bytes` stays
// as it is) or Broken (no frame of ours: the link ends).
enum class HeldFrame { Whole, Partial, Broken };
HeldFrame takeHeldFrame(QByteArray& bytes, HeldMessage* message, bool* carries);
// A field of a number.
QByteArray heldNumber(qint64 value);

// Shared memory for both processes: a zero-filled memory file of size
// bytes (-1 when none can be made), and its mapping (null when it cannot be
// mapped whole; unmapped with unmapShared).
int makeSharedMemory(qint64 size);
void* mapShared(int descriptor, qint64 size);
void unmapShared(void* memory, qint64 size);
// The size of the memory file, -1 when the descriptor is none.
qint64 sharedSize(int descriptor);

class HeldChannel : public QObject {
    Q_OBJECT
public:
    // Takes the connected stream socket.
    explicit HeldChannel(int descriptor, QObject* parent = nullptr);
    ~HeldChannel() override;

    // Queues the message (and a copy of the descriptor, when one is given)
    // and writes what the socket takes; nothing once closed.
    void send(const HeldMessage& message, int descriptor = -1);
    bool isOpen() const;
    // Ends the link (closed is emitted).
    void close();

signals:
    // The receiver owns the descriptor (-1 when none came).
    void received(const tolv::platform::web::HeldMessage& message, int descriptor);
    // The other side went, or sent what is no message.
    void closed();

private:
    struct Out {
        QByteArray bytes;
        int descriptor = -1;
        qsizetype written = 0;
    };
    void readSome();
    void flush();
    void fail();

    int socket_ = -1;
    QSocketNotifier* reading_ = nullptr;
    QSocketNotifier* writing_ = nullptr;
    QByteArray in_;
    std::deque<int> descriptors_;
    mutable QMutex outLock_;
    std::deque<Out> out_;
    bool open_ = true;
};

} // namespace tolv::platform::web

Q_DECLARE_METATYPE(tolv::platform::web::HeldMessage)
