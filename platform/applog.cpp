#include "platform/applog.h"

#include "platform/crash.h"
#include "platform/textcut.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tolv::platform::applog {

namespace {

struct LogState {
    QMutex mutex;
    QString folder;
    QString file;
    QByteArray fileNative; // file in file-system form, for open()
    std::atomic<QtMessageHandler> previous{nullptr};
    bool handlerInstalled = false;
    QByteArray crashPath; // file-system form kept for the crash handler
};

LogState &state()
{
    static LogState s; // lives until program exit
    return s;
}

std::atomic<detail::Clock> g_clock{nullptr};

QDateTime now()
{
    const detail::Clock clock = g_clock.load(std::memory_order_relaxed);
    return clock ? clock() : QDateTime::currentDateTime();
}

// Appends one stamped line; the file is opened and closed for every line so
// that each line has reached the file when the call returns and no handle
// stays open. A single write() keeps the line whole beside the crash
// handler, which appends to the same file without this mutex.
void appendLine(const QString &text)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.fileNative.isEmpty())
        return;
    const QByteArray line = now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8()
                            + ' ' + text.toUtf8() + '\n';
    const int fd = ::open(s.fileNative.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const char *p = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::close(fd);
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    appendLine(detail::messageText(type, context.category, message));
    const QtMessageHandler previous = state().previous.load();
    if (previous)
        previous(type, context, message);
}

} // namespace

namespace detail {

QString messageText(QtMsgType type, const char *category, const QString &message)
{
    const char *name = "?";
    switch (int(type)) {
    case QtDebugMsg: name = "Debug"; break;
    case QtWarningMsg: name = "Warning"; break;
    case QtCriticalMsg: name = "Critical"; break;
    case QtFatalMsg: name = "Fatal"; break;
    case QtInfoMsg: name = "Info"; break;
    default: break;
    }
    QString text = QLatin1Char('[') + QLatin1String(name) + QLatin1Char(']');
    if (category && *category && qstrcmp(category, "default") != 0)
        text += QLatin1Char(' ') + QString::fromUtf8(category) + QLatin1Char(':');
    text += QLatin1Char(' ') + message;
    return text;
}

void pruneOldest(const QString &folder, const QString &pattern, int keep)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (qsizetype i = 0; i + keep < names.size(); ++i)
        dir.remove(names.at(i)); // a file that cannot be deleted is left alone
}

void setClock(Clock clock)
{
    g_clock.store(clock, std::memory_order_relaxed);
}

} // namespace detail

QStringList Repeats::take(const QString &text, qint64 nowMs)
{
    QStringList lines = flush(nowMs);
    if (windowStart_ < 0)
        windowStart_ = nowMs;
    const QString cut = text.size() > kMostChars ? cutText(text, kMostChars - 1) + QChar(0x2026) : text;
    const qsizetype seen = texts_.indexOf(cut);
    if (seen >= 0) {
        ++repeats_[seen];
    } else if (texts_.size() < kMostTexts) {
        texts_.append(cut);
        repeats_.append(0);
        lines.append(cut);
    } else {
        ++unwritten_;
    }
    return lines;
}

QStringList Repeats::flush(qint64 nowMs)
{
    QStringList lines;
    if (windowStart_ < 0 || nowMs - windowStart_ < kWindowMs)
        return lines;
    const qint64 seconds = (nowMs - windowStart_ + 999) / 1000;
    for (qsizetype i = 0; i < texts_.size(); ++i) {
        if (repeats_[i] > 0)
            lines.append(QStringLiteral("%1 (and %2 more like it in %3 s)").arg(texts_[i]).arg(repeats_[i]).arg(seconds));
    }
    if (unwritten_ > 0)
        lines.append(QStringLiteral("and %1 more of other texts, not written, in %2 s").arg(unwritten_).arg(seconds));
    windowStart_ = -1;
    texts_.clear();
    repeats_.clear();
    unwritten_ = 0;
    return lines;
}

qint64 Repeats::dueMs() const
{
    const bool left = unwritten_ > 0 || std::any_of(repeats_.cbegin(), repeats_.cend(), [](qint64 n) { return n > 0; });
    return windowStart_ >= 0 && left ? windowStart_ + kWindowMs : -1;
}

void install(const QString &startText)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    installIn(QDir(base).filePath(QStringLiteral("logs")), startText);
}

void installIn(const QString &folder, const QString &startText)
{
    QDir().mkpath(folder); // a failure shows later as lines that cannot be written
    const QString file = QDir(folder).filePath(
        QStringLiteral("ZEVO-%1.log").arg(now().date().toString(QStringLiteral("yyyyMMdd"))));

    // Name order is age order thanks to the date in the names; the day's own
    // file, when it exists already, counts among the kept ones.
    detail::pruneOldest(folder, QStringLiteral("ZEVO-*.log"), 14);
    detail::pruneOldest(folder, QStringLiteral("ZEVO-*.dmp"), 10);

    LogState &s = state();
    bool first = false;
    {
        QMutexLocker lock(&s.mutex);
        s.folder = folder;
        s.file = file;
        s.fileNative = QFile::encodeName(file);
        first = !s.handlerInstalled;
        s.handlerInstalled = true;
    }

    appendLine(QStringLiteral("[Start] ") + startText);

    if (!first)
        return; // a second handler would pass every message to itself
    s.previous.store(qInstallMessageHandler(messageHandler));
    s.crashPath = QFile::encodeName(file);
    crash::installSignalHandler(s.crashPath.constData(), true);
}

QString folder()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.folder;
}

QString currentFile()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.file;
}

} // namespace tolv::platform::applog
