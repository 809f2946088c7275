#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/qlogging.h>

// The application log: every message that passes through the framework's
// message handler (qDebug, qInfo, qWarning, qCritical, qFatal, with or without
// a logging category) is appended to one plain-text file per day,
// "ZEVO-yyyyMMdd.log" in the folder "logs" under the application-local data
// folder. Each line reads "yyyy-MM-dd HH:mm:ss.zzz [Type] category: text".
// The crash signal handler appends its crash line and back trace to the same
// file.
//
// Threads: install() and installIn() are called on the GUI thread, once,
// right after the application object and its organisation and application
// names exist. Messages may then come from any thread: each line is opened,
// written and closed under one process-wide mutex, so lines never interleave.
// folder() and currentFile() may be called from any thread.
namespace tolv::platform::applog {

// Sets up the log in the application-local data folder + "/logs": removes
// all but the 14 newest "ZEVO-*.log" and the 10 newest "ZEVO-*.dmp" files,
// writes "[Start] " + startText, installs the message handler (which passes
// every message on to the handler that was there before) and the crash
// signal handler with chaining.
void install(const QString &startText);

// The same with an explicit log folder (tests, tools). A later call in the
// same process points the log at the new folder and writes its start line,
// but installs neither handler a second time: crash lines keep going to the
// file of the first call.
void installIn(const QString &folder, const QString &startText);

// The log folder, or an empty text before install.
QString folder();

// The full path of the day's log file, or an empty text before install.
QString currentFile();

// Lines that may come in floods from outside (the failures of a caller on
// the network that repeats a call that fails), written to the log at a cost
// that does not grow with the flood. Time runs in windows of kWindowMs from
// the first line after a quiet one: within a window, the first of each text
// is written (cut to kMostChars), a repeat of it only counted, and of more
// than kMostTexts different texts only the first kMostTexts are written,
// the rest counted; once the window ended, its counts are written, one line
// each: "text (and N more like it in 60 s)", "and N more of other texts,
// not written, in 60 s". So a window writes at most 2 * kMostTexts + 1
// lines, and remembers at most kMostTexts texts.
//
// Threads: a plain value; one thread at a time. Times in ms of any clock
// that does not go back.
class Repeats {
public:
    static constexpr qint64 kWindowMs = 60000;
    static constexpr int kMostTexts = 20;
    static constexpr qsizetype kMostChars = 300;

    // The lines to write for text, come at nowMs: first what the window that
    // ended by then has left to say (flush), then text itself, when it is
    // the first of it in its window and one of the first kMostTexts.
    QStringList take(const QString &text, qint64 nowMs);
    // What the window has left to say, once it ended by nowMs; nothing
    // before, or when nothing of it was left unwritten.
    QStringList flush(qint64 nowMs);
    // When the window ends while it has something left to say; -1 when
    // nothing is left.
    qint64 dueMs() const;

private:
    qint64 windowStart_ = -1;
    // The texts written in the window, in their order, and how often each
    // came again since.
    QStringList texts_;
    QList<qint64> repeats_;
    qint64 unwritten_ = 0; // lines of texts past kMostTexts
};

namespace detail {

// The text of one message line without its time stamp:
// "[Warning] tolv.libav: message", "[Info] message".
QString messageText(QtMsgType type, const char *category, const QString &message);

// Deletes the oldest files of `folder` that match `pattern` (by name, in
// ascending order) until at most `keep` remain.
void pruneOldest(const QString &folder, const QString &pattern, int keep);

// The time source for file names and stamps; null restores the system's
// local clock. Tests only.
using Clock = QDateTime (*)();
void setClock(Clock clock);

} // namespace detail

} // namespace tolv::platform::applog
