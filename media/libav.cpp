/*
 * Initialises FFmpeg at most once per process and answers whether it may be used, from one atomic
 * state that goes from NotStarted to Loading and ends at Available or Unavailable. Queries other
 * than loadPending call warmUp first, so whichever comes first starts the work. FFmpeg's log lines
 * all arrive in one callback, which finds the mask and list of the current thread through a
 * thread-local pointer.
 */
#include "media/libav.h"

#include "media/addressmask.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QThread>

#include <atomic>
#include <cstdarg>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace tolv::media {

Q_LOGGING_CATEGORY(lcLibav, "tolv.libav")

namespace {

enum LoadState { NotStarted, Loading, Available, Unavailable };
std::atomic<int> g_state{NotStarted};
std::atomic<bool> g_shuttingDown{false};
QMutex g_mutex;
QString g_reason; // why FFmpeg is unavailable; guarded by g_mutex
QString g_probeExecutable; // guarded by g_mutex

QString loadingText()
{
    return QCoreApplication::translate("LibavOutput", "FFmpeg 라이브러리를 불러오는 중입니다. 잠시 뒤 다시 시도하세요");
}

// Where the FFmpeg lines of the current thread go besides the process log:
// set by a LibavThreadLog for its whole life.
struct LogTarget {
    QStringList* log;
    QMutex* mutex;
    const AddressMask* mask;
};
thread_local const LogTarget* t_logTarget = nullptr;

void logCallback(void* context, int level, const char* format, va_list args)
{
    // The severity sits in the low byte and grows as messages matter less: a warning (24) passes,
    // an info line (32) is dropped.
    if ((level & 0xff) > AV_LOG_WARNING)
        return;
    char buffer[1024];
    // Set anew on every call, so a message that FFmpeg writes in several calls becomes several
    // lines, each with its own prefix.
    int printPrefix = 1;
    av_log_format_line2(context, level, format, args, buffer, sizeof buffer, &printPrefix);
    QString line = QString::fromUtf8(buffer).trimmed();
    if (line.isEmpty())
        return;
    if (const LogTarget* target = t_logTarget) {
        // The thread's address and secrets leave the line before it is kept
        // or logged anywhere: FFmpeg's protocols print whole addresses.
        line = target->mask->apply(line);
        if (target->log) {
            QMutexLocker lock(target->mutex);
            // A full list drops the line, which still reaches the process log below.
            if (target->log->size() < libav::kMaxKeptLines)
                target->log->append(line);
        }
    }
    qCWarning(lcLibav).noquote() << line;
}

} // namespace

LibavThreadLog::LibavThreadLog(const AddressMask* mask, QStringList* lines, QMutex* mutex)
    : target_(new LogTarget{lines, mutex, mask})
{
    t_logTarget = static_cast<const LogTarget*>(target_);
}

LibavThreadLog::~LibavThreadLog()
{
    // Cleared before the delete, so that the callback cannot follow a freed target. It is set to
    // null, not to an earlier target: a thread holds one log at a time.
    t_logTarget = nullptr;
    delete static_cast<const LogTarget*>(target_);
}

namespace libav {

QString errorText(int code)
{
    char text[64] = {};
    if (av_strerror(code, text, sizeof text) < 0)
        std::snprintf(text, sizeof text, "Error number %d occurred", code);
    return QString::fromLocal8Bit(text);
}

void warmUp()
{
    int expected = NotStarted;
    // The exchange lets a single caller through. Others return at once, perhaps while the state is
    // still Loading, which is why waitAvailable has to poll.
    if (!g_state.compare_exchange_strong(expected, Loading))
        return;
    if (QCoreApplication::instance())
        qAddPostRoutine(+[] { g_shuttingDown.store(true, std::memory_order_release); });
    if (g_shuttingDown.load(std::memory_order_acquire)) {
        {
            // The reason is stored before the state, so a thread that reads Unavailable finds the
            // text in place.
            QMutexLocker lock(&g_mutex);
            g_reason = QStringLiteral("shutting down");
        }
        g_state.store(Unavailable);
        return;
    }
    av_log_set_callback(logCallback);
    avformat_network_init();
    {
        QMutexLocker lock(&g_mutex);
        g_reason.clear();
    }
    g_state.store(Available);
}

bool available(QString* reason)
{
    warmUp();
    const int state = g_state.load();
    if (state == Available)
        return true;
    if (reason) {
        if (state == Loading) {
            *reason = loadingText();
        } else {
            QMutexLocker lock(&g_mutex);
            *reason = g_reason;
        }
    }
    return false;
}

bool waitAvailable(int ms, QString* reason)
{
    warmUp();
    QElapsedTimer timer;
    timer.start();
    // Polls about every 20 ms and may overrun by one sleep: with ms = 50 it looks at roughly 0, 20
    // and 40 and gives up near 60. Zero or less does not wait.
    while (g_state.load() == Loading && timer.elapsed() < ms)
        QThread::msleep(20);
    return available(reason);
}

bool loading()
{
    warmUp();
    return loadPending();
}

bool loadPending()
{
    return g_state.load() == Loading;
}

void shutdown(int)
{
    g_shuttingDown.store(true, std::memory_order_release);
}

QString versionText()
{
    if (!available())
        return QStringLiteral("FFmpeg: not loaded");
    return QStringLiteral("libavformat %1, libavcodec %2 (%3)")
        .arg(QLatin1String(AV_STRINGIFY(LIBAVFORMAT_VERSION)), QLatin1String(AV_STRINGIFY(LIBAVCODEC_VERSION)),
             QString::fromUtf8(avformat_license()));
}

int probeMain()
{
    av_log_set_callback(logCallback);
    avformat_network_init();
    std::fputs("ok\n", stdout);
    std::fflush(stdout);
    return 0;
}

void setProbeExecutable(const QString& path)
{
    QMutexLocker lock(&g_mutex);
    g_probeExecutable = path;
}

} // namespace libav

} // namespace tolv::media
