#pragma once
// tolv::news::TickerSources: keeps the outside data of news bar tickers up to
// date. It looks through the input list for news bars, collects the sources
// their settings ask for (the weather of cities, RSS and Atom feeds, the
// article service's live news lists), fetches each on its own period and
// writes every result into the news graphics area's ticker data, from which
// the bars build their lines. It never touches a bar's settings.
//
// Source ids are a kind and the key the ticker data is indexed by:
// "weather:" + weatherKey, "feed:" + the address as written, "news:" +
// liveNewsKey. Sources shared by several bars or items are fetched once, at
// the shortest of their periods.
//
// Every request goes through the outside-address rule
// (platform/net/outsidefetch.h): http and https only, no loopback or
// link-local host, bodies capped at kMaxBytes, 15 s a transfer, at most 5
// redirects and never from https to http; requests that carry the article
// service's token follow redirects only within the service's origin.
// Failures end in the stale flag and error text of the stored value and a
// later retry, never in a dialog.
//
// Due times are on the engine's monotonic clock; nowMs() and the fetch
// times written into the ticker data are wall-clock ms since the epoch. An
// answer's "Expires" pushes the next fetch out by at most the later of the
// period and 24 hours.
//
// Threads: made, called and destroyed on the GUI thread (timers, results
// and the engine calls). The requests run on the outside-fetch thread and
// every answer is read (JSON, RSS and Atom) on a reading thread
// (outsidefetch.h, fetchOutsideRead): only the readings cross to the GUI
// thread.

#include "platform/net/outsidefetch.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTimer;

namespace tolv {

class Engine;

namespace news {

class TickerSources : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 1048576;
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kRedirects = 5;
    // The forecast path appended to the ticker/metNoBase setting.
    static constexpr const char* kMetNoPath = "/weatherapi/locationforecast/2.0/compact";

    struct Source {
        bool isWeather = false;
        bool isNews = false;
        bool held = false; // a feed of a held bar (InputItem::elsewhereOnly): fetched elsewhere only
        QUrl url; // the MET Norway forecast, the feed or the article service's list
        QUrl kmaUrl; // the article service's weather, for cities it may serve; else empty
        bool usingKma = false; // the request in flight (or last sent) went to kmaUrl
        qint64 kmaRetryAt = 0; // engine clock ms before which kmaUrl is not tried
        int intervalMs = 0;
        qint64 nextDueMs = 0; // engine clock ms; 0 = now
        platform::net::OutsideFetch reply; // the request in flight
        QByteArray lastModified;
    };

    explicit TickerSources(Engine& engine, QObject* parent = nullptr);
    ~TickerSources() override;

    // The first object made, until it is destroyed; else null.
    static TickerSources* instance();

    // The article service's base address and the provider of its bearer
    // token (empty when there is none); rebuilds the sources.
    void setZevoService(const QUrl& base, std::function<QByteArray()> token);
    QUrl zevoBase() const { return zevoBase_; }
    // The token now; empty without a provider.
    QByteArray zevoToken() const;

    // Every source without a request in flight is fetched at once.
    void refreshNow();
    // The length of a minute of every period (60000 by default; at least 1).
    void setMsPerMinute(int ms);
    // Wall-clock ms since the epoch, from the wall clock set (tests set one
    // by hand), else from the system.
    qint64 nowMs() const;
    void setWallClock(std::function<qint64()> clock);
    // The ids of all sources, sorted.
    QStringList wanted() const;
    // The source of an id; null when none. Valid until the next rescan.
    const Source* source(const QString& id) const;

    // "ZEVO/<version> (+<ticker/contactUrl>)".
    static QString userAgent();
    static QString metNoAttribution();
    static QString kmaAttribution();
    // The operator's text of an article service error code; other texts unchanged.
    static QString newsErrorText(const QString& code);
    // What a failed fetch is called: the article service's error code when
    // its answer names one (withCode), else "HTTP %1" with the status of an
    // answer that was an error or a redirect not followed, or of a complete
    // answer that was not the one asked for (a page instead of the news
    // list), else the fetch's own text (an oversized answer, or a
    // connection that broke after a success, says so rather than "HTTP 200").
    static QString failureText(const platform::net::OutsideResult& result, bool withCode);

signals:
    // After every result written into the engine.
    void updated();

private:
    // The benchmark times the two passes directly.
    friend struct TickerSourcesBench;

    void tick();
    void rescan();
    // What the reading thread found in one answer.
    struct Reading;
    void fetch(const QString& id, Source& source);
    void finished(const QString& id, const platform::net::OutsideResult& result, const Reading& reading);
    qint64 monoNow() const;
    void backOff(Source& source) const;
    void pushOutByExpires(Source& source, const QByteArray& expires) const;

    Engine& engine_;
    QTimer* tickTimer_ = nullptr;
    QTimer* rescanTimer_ = nullptr;
    QHash<QString, Source> sources_;
    QUrl zevoBase_;
    std::function<QByteArray()> token_;
    int msPerMinute_ = 60000;
    std::function<qint64()> wallClock_;
};

} // namespace news
} // namespace tolv
