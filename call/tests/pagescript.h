#pragma once
// Scripts in a page on the real web host, for the call page tests: stand-ins
// for a page's clock and socket, the value of a script as text (the web
// host's result form: JSON for strings and objects), waiting until a script
// has a wanted value, and a text as the JSON string literal a script result
// shows.
#include "platform/web/webhost.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace tolv::test {

// How long a page may take to load or answer a script. Ten web engines at
// once on one core take many times as long as one alone; the bound only
// matters when something is broken.
constexpr int kPageWait = 120000;

// A document script that stands in for a page's clock and its WebSocket:
// window.__clock.advance(ms) runs the timers that fall due; window.__ws
// opens, drops, feeds and reads the newest socket ("kinds" lists the sent
// messages' "t", with ":" and the state of a status, candidates left out).
inline const char* const kPageClockAndSocket = R"((function () {
  if (window.top !== window) return;
  var timers = [], now = 0, next = 1;
  function later(fn, ms, every) {
    var id = next++;
    timers.push({ id: id, at: now + (Number(ms) || 0), fn: fn, every: every ? Math.max(1, Number(ms) || 1) : 0 });
    return id;
  }
  window.setTimeout = function (fn, ms) { return later(fn, ms, false); };
  window.setInterval = function (fn, ms) { return later(fn, ms, true); };
  window.clearTimeout = window.clearInterval = function (id) {
    timers = timers.filter(function (x) { return x.id !== id; });
  };
  window.__clock = {
    advance: function (ms) {
      var end = now + ms;
      for (;;) {
        var due = timers.filter(function (x) { return x.at <= end; }).sort(function (a, b) { return a.at - b.at; })[0];
        if (!due) break;
        now = due.at;
        if (due.every) due.at += due.every;
        else timers = timers.filter(function (x) { return x !== due; });
        due.fn();
      }
      now = end;
    }
  };

  var sockets = [];
  function FakeSocket(url) { this.url = url; this.readyState = 0; this.sent = []; sockets.push(this); }
  FakeSocket.prototype.send = function (text) { this.sent.push(text); };
  FakeSocket.prototype.close = function () {
    if (this.readyState === 3) return;
    this.readyState = 3;
    var s = this;
    Promise.resolve().then(function () { if (s.onclose) s.onclose({ code: 1000 }); });
  };
  window.WebSocket = FakeSocket;
  window.__ws = {
    count: function () { return sockets.length; },
    last: function () { return sockets[sockets.length - 1]; },
    open: function () { var s = this.last(); s.readyState = 1; if (s.onopen) s.onopen({}); },
    drop: function () { var s = this.last(); s.readyState = 3; if (s.onclose) s.onclose({ code: 1006 }); },
    receive: function (m) { var s = this.last(); if (s.onmessage) s.onmessage({ data: JSON.stringify(m) }); },
    sent: function () { return this.last().sent; },
    kinds: function () {
      return this.last().sent.map(function (t) { var m = JSON.parse(t); return m.t + (m.state ? ':' + m.state : ''); })
        .filter(function (k) { return k !== 'ice'; });
    }
  };
})();)";

// A page on a web host of its own at "https://<site><pathAndQuery>", muted,
// served by `serve`, with the clock and socket stand-ins and then the
// caller's document script; null when the platform has no web host.
inline platform::WebHost* startServedPage(QObject* owner, const QString& site, const QString& pathAndQuery,
                                          const char* standIns, platform::WebHost::ContentProvider serve)
{
    platform::WebHost* host = platform::createWebHost(owner);
    if (!host)
        return nullptr;
    platform::WebHostOptions options;
    options.muted = true;
    options.documentScripts = QStringList{QString::fromUtf8(kPageClockAndSocket), QString::fromUtf8(standIns)};
    host->setOptions(options);
    host->setLocalContent(site, std::move(serve));
    host->start(QSize(800, 600), QStringLiteral("https://") + site + pathAndQuery, QString());
    return host;
}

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

// A script result's JSON string literal as the text it stands for.
inline QString unquoted(const QString& literal)
{
    return QJsonDocument::fromJson(QByteArray("[") + literal.toUtf8() + "]").array().at(0).toString();
}

inline QString quoted(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace tolv::test
