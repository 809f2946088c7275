#pragma once
// The log lines a test process writes, kept for the test to read: install
// `keepLines` in initTestCase and `restoreLog` in cleanupTestCase. Information
// lines are only kept; the others also go on to the previous handler.
//
// Threads: the handler runs on any thread that logs; the lines are guarded.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace tolv::test {

inline QMutex g_linesLock;
inline QStringList g_lines;
inline QtMessageHandler g_previous = nullptr;

inline void keepLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&g_linesLock);
        g_lines.append(text);
    }
    if (type != QtInfoMsg && g_previous)
        g_previous(type, context, text);
}

inline void keepLines() { g_previous = qInstallMessageHandler(keepLine); }
inline void restoreLog() { qInstallMessageHandler(g_previous); }

// The kept lines that contain part.
inline QStringList linesWith(const QString& part)
{
    QMutexLocker lock(&g_linesLock);
    return g_lines.filter(part);
}

} // namespace tolv::test
