#pragma once
// FFmpeg's process-wide side, which its decoders (files/, the stream and
// desktop capture sources) and its encoders (encode/) share: the one-time
// initialisation (warmUp, available), the "--probe-ffmpeg" mode of the
// executable, the capture of FFmpeg's log lines with a mask per thread, and
// FFmpeg's error texts. FFmpeg's warnings and errors are logged in the
// category "tolv.libav"; a line written on a thread that holds a
// LibavThreadLog is first cleaned of that thread's addresses and secrets
// (AddressMask) and, when the log asks for it, kept in a list of its own.
//
// Threads: every function may be called from any thread; a LibavThreadLog
// belongs to the thread that made it.

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QMutex;

namespace tolv::media {

class AddressMask;

// The logging category of FFmpeg's own messages: "tolv.libav".
Q_DECLARE_LOGGING_CATEGORY(lcLibav)

namespace libav {

// Initialises FFmpeg once per process (log capture, network); later calls
// return at once.
void warmUp();
// Calls warmUp; true when FFmpeg can be used, else *reason (when given)
// says why not.
bool available(QString* reason = nullptr);
// Like available, after waiting up to ms while FFmpeg is still loading.
bool waitAvailable(int ms, QString* reason = nullptr);
// True while the initialisation runs (loading calls warmUp first,
// loadPending does not).
bool loading();
bool loadPending();
// The application is shutting down: a first warmUp after this leaves
// FFmpeg unavailable ("shutting down"). The argument is not used.
void shutdown(int exitCode);
// "libavformat %1, libavcodec %2 (%3)": the versions built against and the
// licence of the loaded library; "FFmpeg: not loaded" when FFmpeg is not
// available.
QString versionText();
// The "--probe-ffmpeg" mode: initialises FFmpeg, prints "ok" and a line
// end, returns 0.
int probeMain();
// The executable that answers the probe (the program's own path); kept for
// the recorder.
void setProbeExecutable(const QString& path);

// FFmpeg's text for an error code (at most 64 bytes).
QString errorText(int code);

// The most lines a LibavThreadLog keeps in its list.
inline constexpr int kMaxKeptLines = 2000;

} // namespace libav

// While it lives, FFmpeg's log lines written on the thread that made it are
// cleaned with mask before they reach the process log (a decoder's or an
// output's address and secrets) and, when lines is given, appended there
// too under mutex (up to libav::kMaxKeptLines). Made and destroyed on that
// one thread; what it is given must outlive it.
class LibavThreadLog {
public:
    explicit LibavThreadLog(const AddressMask* mask, QStringList* lines = nullptr, QMutex* mutex = nullptr);
    ~LibavThreadLog();
    LibavThreadLog(const LibavThreadLog&) = delete;
    LibavThreadLog& operator=(const LibavThreadLog&) = delete;

private:
    const void* target_; // this thread's log target
};

} // namespace tolv::media
