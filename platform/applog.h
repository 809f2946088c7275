#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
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
