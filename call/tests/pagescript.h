#pragma once
// Scripts in a page on the real web host, for the call page tests: the value
// of a script as text (the web host's result form: JSON for strings and
// objects), waiting until a script has a wanted value, and a text as the
// JSON string literal a script result shows.
#include "platform/web/webhost.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace tolv::test {

constexpr int kPageWait = 30000;

inline QString pageEval(platform::WebHost* host, const QString& script)
{
    static int next = 0;
    const int id = ++next;
    if (!host)
        return QStringLiteral("<no host>");
    QSignalSpy results(host, &platform::WebHost::scriptResult);
    host->runScript(script, id);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPageWait) {
        for (const auto& result : results) {
            if (result.at(0).toInt() == id)
                return result.at(2).toBool() ? result.at(1).toString()
                                             : QStringLiteral("<failed> ") + result.at(1).toString();
        }
        results.wait(1000);
    }
    return QStringLiteral("<no answer>");
}

// Waits until the script's value is `wanted`; the last value otherwise.
inline QString pageUntil(platform::WebHost* host, const QString& script, const QString& wanted)
{
    QElapsedTimer clock;
    clock.start();
    QString value;
    while (clock.elapsed() < kPageWait) {
        value = pageEval(host, script);
        if (value == wanted)
            return value;
        QTest::qWait(30);
    }
    return value;
}

inline QString quoted(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace tolv::test
