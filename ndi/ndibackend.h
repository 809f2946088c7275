#pragma once
// Every use of NDI goes through one backend (tolv::ndi::Backend): finders
// that list the NDI sources on the network and receivers that take one
// source's frames. The runtime backend (runtime::backend()) loads the
// vendor's NDI runtime library at run time, once, and calls it through the
// function table its entry point hands out (ndiruntime.h); the null backend
// stands in where NDI is not available. Callers never look for the library
// themselves: status says why NDI cannot work.
//
// Also here: the records the backend hands out, the text rules of NDI
// source names ("MACHINE (Source)") and sender addresses ("host:port"), and
// the vendor's notice and link.
//
// Threads: backend() and setBackend() may be called from any thread (one
// process-wide mutex). A backend's operations may be called from any thread;
// the runtime backend loads under its own mutex, so the first load happens
// once. A finder or a receiver is used by the one thread that owns it.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace tolv::ndi {

// Why NDI cannot be used: a kind and, for the kinds 3 to 6, a detail (the
// paths looked at, the loader's error, the runtime's version or the runtime
// call that failed).
struct Problem {
    enum Kind : int {
        None = 0,
        NotBuilt = 1, // this build has no NDI support
        NotEnabled = 2, // NDI is not switched on in this program
        RuntimeMissing = 3, // the runtime library file was not found
        RuntimeUnloadable = 4, // it could not be loaded or has no entry point
        CpuUnsupported = 5, // the runtime does not support this processor
        CannotStart = 6, // the runtime could not be started
    };
    int kind = None;
    QString text;
    bool operator==(const Problem&) const = default;
};

// An NDI source: its name "MACHINE (Source)" and the sender's address
// ("host:port"; may be empty).
struct Source {
    QString name;
    QString url;
    bool operator==(const Source&) const = default;
};

struct FinderSettings {
    bool showLocalSources = true;
    QString groups; // comma-separated NDI groups; empty: the runtime's default
    QString extraIps; // comma-separated extra sender addresses to ask
    bool operator==(const FinderSettings&) const = default;
};

// What a capture gave; any answer the runtime has no meaning for is None.
enum class FrameType : int { None = 0, Video = 1, Audio = 2, Metadata = 3, Error = 4, StatusChange = 5, SourceChange = 6 };

struct Performance {
    qint64 totalVideo = 0;
    qint64 totalAudio = 0;
    qint64 droppedVideo = 0;
    qint64 droppedAudio = 0;
};

// A FourCC code from its four letters, the first in the low byte.
constexpr quint32 fourcc(char a, char b, char c, char d)
{
    return quint32(quint8(a)) | quint32(quint8(b)) << 8 | quint32(quint8(c)) << 16 | quint32(quint8(d)) << 24;
}

// One received video frame as the backend hands it out; data belongs to the
// backend until the frame is freed.
struct VideoFrame {
    int width = 0;
    int height = 0;
    quint32 fourcc = 0;
    int frameRateN = 0;
    int frameRateD = 1;
    float aspect = 0; // picture aspect ratio; 0: square pixels
    int stride = 0; // bytes a line; 0 or less: the format's default
    const uchar* data = nullptr;
    bool progressive = true;
    qint64 timestamp = 0; // 100 ns units
};

// One received audio frame: planar 32-bit float, one plane per channel,
// a plane channelStrideBytes after the previous one; data belongs to the
// backend until the frame is freed.
struct AudioFrame {
    int sampleRate = 0;
    int channels = 0;
    int samplesPerChannel = 0;
    int channelStrideBytes = 0;
    const float* data = nullptr;
    qint64 timestamp = 0; // 100 ns units
};

class Backend;

// How a receiver receives (copied by value into its thread).
struct ReceiverOptions {
    QString name; // the source name "MACHINE (Source)"
    QString url; // the sender's address, may be empty
    int bandwidth = 0; // 1 lowest (the sender's proxy stream), 2 audio only, else highest
    bool video = true;
    bool audio = true;
    QString receiverName; // how this receiver shows at the sender
    int retryMs = 2000; // between connection attempts; at least kMinRetryMs
    int noSourceMs = 4000; // without a connection until NoSource; negative counts as 0
    // A source name to its address, asked again before every connection
    // attempt (may be empty).
    std::function<QString(const QString& name)> resolve;
    // Used instead of the process-wide backend when set.
    std::shared_ptr<Backend> backend;
    // A held input's (InputItem::elsewhereOnly): the runtime is given only
    // an address "ip:port" whose address lies elsewhere
    // (platform/net/thiscomputer.h), never a bare name to find by itself;
    // with none the receiver is not made (NoSource).
    bool elsewhereOnly = false;
};

inline constexpr int kMinRetryMs = 50;

// Lists the NDI sources the runtime finds.
class Finder {
public:
    virtual ~Finder() = default;
    // Waits up to timeoutMs for a change of the list; true when it changed.
    virtual bool waitForSources(int timeoutMs) = 0;
    virtual QList<Source> currentSources() = 0;
};

// Receives one source.
class Receiver {
public:
    virtual ~Receiver() = default;
    // Waits up to timeoutMs for a frame and fills video or audio (either
    // may be null) for the kinds Video and Audio; the frame must then be
    // freed before the next capture.
    virtual FrameType capture(VideoFrame* video, AudioFrame* audio, int timeoutMs) = 0;
    virtual void freeVideo(const VideoFrame& frame) = 0;
    virtual void freeAudio(const AudioFrame& frame) = 0;
    virtual void connect(const Source& source) = 0;
    virtual int connections() = 0;
    virtual void setTally(bool program, bool preview) = 0;
    virtual Performance performance() = 0;
    virtual int queuedVideo() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // True when NDI can be used; otherwise *problem (when given) says why.
    virtual bool status(Problem* problem) = 0;
    virtual QString version() = 0;
    // Null when NDI cannot be used or the runtime makes none.
    virtual std::unique_ptr<Finder> createFinder(const FinderSettings& settings) = 0;
    virtual std::unique_ptr<Receiver> createReceiver(const ReceiverOptions& options) = 0;
};

// NDI is not available: status gives kind 2 (kind 1 without NDI support in
// the build) and nothing is made.
class NullBackend final : public Backend {
public:
    bool status(Problem* problem) override;
    QString version() override { return QString(); }
    std::unique_ptr<Finder> createFinder(const FinderSettings&) override { return nullptr; }
    std::unique_ptr<Receiver> createReceiver(const ReceiverOptions&) override { return nullptr; }
};

// The installed backend; a NullBackend until one is installed.
std::shared_ptr<Backend> backend();
// Installs a backend (an empty pointer installs a new NullBackend). Those
// who took the earlier one keep it.
void setBackend(std::shared_ptr<Backend> backend);

// Whether this build carries NDI support (it does unless a test says not).
bool builtWithSdk();
// Stores 1 for a positive, -1 for a negative and 0 for a zero value.
void setBuiltWithSdkForTesting(int value);

// "MACHINE (Source)": the trimmed parts before " (" (at position 1 or later)
// and inside the final parentheses (at least one character). Either pointer
// may be null.
bool splitName(const QString& text, QString* machine, QString* source);
// splitName succeeds and both parts are non-empty.
bool isSourceName(const QString& text);
// A dotted IPv4 address, every number at most 255.
bool isBareIp(const QString& text);
// "host:port" with a port from 1 to 65535; a host of digits and dots must be
// an IPv4 address. *normalised (when given) gets host, ":" and the port
// without leading zeros.
bool isAddress(const QString& text, QString* normalised = nullptr);

QString trademarkNotice();
QString linkUrl();
QString linkText();
// An anchor to linkUrl() showing linkText().
QString linkHtml();

namespace runtime {

// The runtime library's file name, "libndi.so.6".
QString libraryFileName();
// The two places an installation keeps the runtime: folder's "../lib",
// then folder itself. candidatePaths() uses the executable's folder.
QStringList candidatePaths(const QString& folder);
QStringList candidatePaths();
// The absolute path of the first existing file of paths, else empty.
QString locate(const QStringList& paths);

// A backend over the runtime that loads, on its first operation, the first
// existing file of candidates or, when none exists, systemName from the
// system's library path.
std::shared_ptr<Backend> makeBackend(const QStringList& candidates, const QString& systemName);
// The process-wide runtime backend over candidatePaths() and
// libraryFileName(); made on the first call, loads nothing yet.
std::shared_ptr<Backend> backend();

} // namespace runtime

} // namespace tolv::ndi
