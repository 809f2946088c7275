/*
 * Polls weather services, feeds and live news lists for the news bars and stores the results in
 * the news graphics area's ticker data. Engine changes start a zero-delay timer that runs
 * rescan(), which works out the wanted sources from the bar settings and merges them into
 * sources_, the state the other methods share. tick() passes the sources that are due to fetch().
 * The answer is read into a Reading on another thread, then finished() stores it on the GUI
 * thread, backs off after a failure and emits updated().
 */
#include "news/feeds/tickersources.h"

#include "engine/engine.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/weather.h"
#include "news/gfxarea/newsgfxarea.h"
#include "platform/textcut.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

TickerSources* g_instance = nullptr;

const QString kWeatherPrefix = QStringLiteral("weather:");
const QString kFeedPrefix = QStringLiteral("feed:");
const QString kNewsPrefix = QStringLiteral("news:");
// A real day, not scaled by msPerMinute_, because it caps a difference between wall-clock times.
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

QString coordinate(double value)
{
    // Fixed notation with four decimals, about 11 m of latitude: 126.978 becomes "126.9780". An
    // exponent can't appear, however small the value.
    return QString::number(value, 'f', 4);
}

QUrl withCoordinates(QUrl url, double latitude, double longitude)
{
    // The new query replaces one the address already had.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), coordinate(latitude));
    query.addQueryItem(QStringLiteral("lon"), coordinate(longitude));
    url.setQuery(query);
    return url;
}

// The base address with its trailing "/" removed and path appended.
QUrl below(QUrl base, const QString& path)
{
    // The loop takes off repeated slashes too, so path must bring its own leading one: a base path
    // of "/met//" with "/api/weather" gives "/met/api/weather".
    QString own = base.path();
    while (own.endsWith(QLatin1Char('/')))
        own.chop(1);
    base.setPath(own + path);
    return base;
}

QString keyOf(const QString& id)
{
    // Only the first colon separates kind and key; a feed address has colons of its own, which
    // stay in the key. Without a colon, indexOf gives -1 and the whole id comes back.
    const int colon = int(id.indexOf(QLatin1Char(':')));
    return id.mid(colon + 1);
}

} // namespace

// Filled on the reading thread and handed to finished(). Only the part for the kind of source
// asked is filled, and its flag must be checked before the value is used; the two failure texts
// are set for successful answers as well and mean nothing there.
struct TickerSources::Reading {
    // A live news list, read when it was one.
    bool newsRead = false;
    LiveNewsList news;
    // The article service's weather: its reading when the answer held a temperature.
    bool kmaRead = false;
    WeatherNow kma;
    // A forecast of MET Norway, read when it was one.
    bool metNoRead = false;
    WeatherNow metNo;
    // A feed's titles, or why it had none.
    QStringList titles;
    QString feedError;
    // failureText of the answer, with and without the service's code.
    QString failureWithCode;
    QString failure;
};

TickerSources::TickerSources(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , tickTimer_(new QTimer(this))
    , rescanTimer_(new QTimer(this))
{
    if (!g_instance)
        g_instance = this;
    tickTimer_->setInterval(1000);
    connect(tickTimer_, &QTimer::timeout, this, &TickerSources::tick);
    // Single shot with no delay: a burst of engine signals restarts the same timer and ends in one
    // rescan from the event loop, outside the code that emitted them.
    rescanTimer_->setSingleShot(true);
    rescanTimer_->setInterval(0);
    connect(rescanTimer_, &QTimer::timeout, this, &TickerSources::rescan);
    connect(&engine_, &Engine::stateChanged, rescanTimer_, qOverload<>(&QTimer::start));
    connect(&engine_, &Engine::inputsChanged, rescanTimer_, qOverload<>(&QTimer::start));
    rescanTimer_->start();
}

TickerSources::~TickerSources()
{
    // The result callbacks hold this, so requests in flight are abandoned before the members go
    // away.
    for (Source& source : sources_)
        source.reply.abandon();
    if (g_instance == this)
        g_instance = nullptr;
}

TickerSources* TickerSources::instance()
{
    return g_instance;
}

void TickerSources::setZevoService(const QUrl& base, std::function<QByteArray()> token)
{
    // Sources keep their old addresses until the timer fires; the rescan then gives them the new
    // ones.
    zevoBase_ = base;
    token_ = std::move(token);
    rescanTimer_->start();
}

QByteArray TickerSources::zevoToken() const
{
    // The provider is asked on every fetch and the token is not kept, so a sign-in or sign-out
    // takes effect at the next fetch without a rescan.
    return token_ ? token_() : QByteArray();
}

void TickerSources::refreshNow()
{
    // A source with a request in flight keeps this 0 as well: unless its result sets a later time,
    // it is due again at the first tick after the answer.
    for (Source& source : sources_)
        source.nextDueMs = 0;
    tick();
}

void TickerSources::setMsPerMinute(int ms)
{
    msPerMinute_ = std::max(1, ms);
    // The tick is a quarter of a minute's length, held between 10 ms and 1 s: 60000 gives 1000,
    // 400 gives 100, 20 gives 10.
    tickTimer_->setInterval(ms < 40 ? 10 : std::min(1000, ms / 4));
    const qint64 now = monoNow();
    // Due times worked out with the old minute could lie far ahead, so those later than now are
    // pulled back to now.
    for (Source& source : sources_)
        source.nextDueMs = std::min(source.nextDueMs, now);
    if (tickTimer_->isActive())
        tickTimer_->start();
}

qint64 TickerSources::nowMs() const
{
    // Used for stored fetch times and for comparing with "Expires". Due times use monoNow()
    // instead, so a change of the system clock doesn't move them.
    return wallClock_ ? wallClock_() : QDateTime::currentMSecsSinceEpoch();
}

void TickerSources::setWallClock(std::function<qint64()> clock)
{
    wallClock_ = std::move(clock);
}

qint64 TickerSources::monoNow() const
{
    return engine_.clock()->now();
}

QStringList TickerSources::wanted() const
{
    QStringList ids = sources_.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

const TickerSources::Source* TickerSources::source(const QString& id) const
{
    const auto it = sources_.constFind(id);
    return it == sources_.constEnd() ? nullptr : &it.value();
}

QString TickerSources::userAgent()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("0");
    // Static, so it has to work without an instance; the contact address then comes from default
    // settings.
    const QString contact = g_instance ? g_instance->engine_.settings().ticker.contactUrl : Settings().ticker.contactUrl;
    return QStringLiteral("ZEVO/%1 (+%2)").arg(version, contact);
}

QString TickerSources::metNoAttribution()
{
    return QStringLiteral("Weather data: MET Norway (The Norwegian Meteorological Institute), CC BY 4.0");
}

QString TickerSources::kmaAttribution()
{
    return QStringLiteral("자료: 기상청");
}

QString TickerSources::newsErrorText(const QString& code)
{
    if (code == QLatin1String("upstream"))
        return tr("기사 서비스가 답하지 않습니다");
    // "signed_out" is also written by fetch() itself when it sends no request for want of a token
    // or a service address.
    if (code == QLatin1String("signed_out") || code == QLatin1String("unauthorized")
        || code == QLatin1String("invalid_token"))
        return tr("ZEVO에 로그인하면 받습니다");
    if (code == QLatin1String("rate_limited"))
        return tr("요청이 너무 많아 잠시 쉽니다");
    if (code == QLatin1String("not_configured"))
        return tr("기사 서비스가 아직 준비되지 않았습니다");
    return code;
}

QString TickerSources::failureText(const platform::net::OutsideResult& result, bool withCode)
{
    if (withCode) {
        // A body that isn't JSON gives an empty object and so an empty code, and the status or
        // error text below is used.
        const QString code = QJsonDocument::fromJson(result.body).object().value(QLatin1String("error")).toString();
        if (!code.isEmpty())
            return code;
    }
    // A fetch that succeeded is a failure only by what it brought.
    const bool answered = result.failure == platform::net::OutsideFailure::None && result.status > 0;
    // A web page sent with status 200 in place of a list gives "HTTP 200" and a refusal "HTTP
    // 503". A transfer that broke after a 200 has a failure and a status below 300, so it falls
    // through to the fetch's own error text.
    if (answered || (result.status >= 300 && result.failure != platform::net::OutsideFailure::TooLarge))
        return QStringLiteral("HTTP %1").arg(result.status);
    return result.error;
}

// Builds the wanted set from scratch in fresh, then merges it, so that sources still wanted keep
// their request in flight, due time, retry time and Last-Modified.
void TickerSources::rescan()
{
    QHash<QString, Source> fresh;
    // Returns the entry for an id, made on first use; a repeated id only shortens the period, so
    // bars asking for 30 and 10 minutes share one fetch every 10. The reference points into fresh
    // and must be used before the next call, which may move the entries.
    const auto want = [&fresh](const QString& id, const QUrl& url, int intervalMs) -> Source& {
        auto it = fresh.find(id);
        if (it == fresh.end()) {
            it = fresh.insert(id, Source());
            it->url = url;
            it->intervalMs = intervalMs;
        } else {
            it->intervalMs = std::min(it->intervalMs, intervalMs);
        }
        return it.value();
    };
    const QUrl metNo = below(QUrl(engine_.settings().ticker.metNoBase), QLatin1String(kMetNoPath));
    const QUrl kmaBase = zevoBase_.isValid() ? below(zevoBase_, QStringLiteral("/api/weather")) : QUrl();
    for (const InputItem& input : engine_.state().inputs) {
        if (input.type != InputType::NewsBar)
            continue;
        const news::NewsBarSettings& bar = input.newsBar;
        if (bar.weatherSource != news::WeatherSource::Manual) {
            // Settings are clamped before scaling: a weatherRefresh of 3 counts as 10, which is
            // 600000 ms at the default minute.
            const int period = std::clamp(bar.weatherRefresh, 10, 120) * msPerMinute_;
            for (const news::WeatherCity& city : bar.cities) {
                if (!city.hasLocation)
                    continue;
                const QString id = kWeatherPrefix + news::weatherKey(city.latitude, city.longitude);
                Source& source = want(id, withCoordinates(metNo, city.latitude, city.longitude), period);
                source.isWeather = true;
                // Set but not cleared here: when several bars share a city, one bar choosing this
                // service is enough for all of them. The forecast address stays in url as the
                // fallback.
                if (bar.weatherSource == news::WeatherSource::Kma && kmaBase.isValid()
                    && news::inKmaGrid(city.latitude, city.longitude))
                    source.kmaUrl = withCoordinates(kmaBase, city.latitude, city.longitude);
            }
        }
        for (const news::TickerItem& item : bar.tickerItems) {
            if (item.kind == news::TickerKind::Feed) {
                if (item.url.isEmpty())
                    continue;
                const QUrl url(item.url, QUrl::TolerantMode);
                if (!url.isValid()
                    || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
                    continue;
                Source& feed = want(kFeedPrefix + item.url, url, std::clamp(item.refresh, 5, 240) * msPerMinute_);
                // One held bar is enough to hold a feed that several bars share.
                feed.held = feed.held || input.elsewhereOnly;
            } else if (item.kind == news::TickerKind::News) {
                const QString sort = item.sort == news::kLiveNewsLatest ? news::kLiveNewsLatest : news::kLiveNewsComments;
                const QString id = kNewsPrefix + news::liveNewsKey(item.sort, item.newsSection);
                // Without a service address the source is kept with an empty URL, so that fetch()
                // can put an error into its ticker data instead of leaving the entry untouched.
                const QUrl url = zevoBase_.isValid()
                                     ? news::liveNewsUrl(zevoBase_, sort, item.newsSection, QString(), 10)
                                     : QUrl();
                want(id, url, std::clamp(item.refresh, 2, 60) * msPerMinute_).isNews = true;
            }
        }
    }

    // Drops sources no bar asks for any more, abandoning their requests first.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (!fresh.contains(it.key())) {
            it->reply.abandon();
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        auto current = sources_.find(it.key());
        if (current == sources_.end()) {
            sources_.insert(it.key(), it.value());
            continue;
        }
        // Copies the settings field by field; assigning the whole fresh entry would lose the
        // running request and the due time. A changed period counts from the next fetch, as
        // nextDueMs stays.
        Source& source = current.value();
        // A new address, or the same under another rule, is fetched anew.
        if (source.url != it->url || source.kmaUrl != it->kmaUrl || source.held != it->held)
            source.nextDueMs = 0;
        source.url = it->url;
        source.kmaUrl = it->kmaUrl;
        source.intervalMs = it->intervalMs;
        source.isWeather = it->isWeather;
        source.isNews = it->isNews;
        source.held = it->held;
    }

    if (sources_.isEmpty())
        tickTimer_->stop();
    else if (!tickTimer_->isActive())
        tickTimer_->start();
    // New sources have a due time of 0, so this direct call fetches them without waiting for the
    // timer.
    tick();
}

// Collects the due ids first and looks each one up again, because fetch() can emit updated()
// straight away and a slot may act on this object. The second running() check keeps a source from
// being asked twice if such a slot has already started it.
void TickerSources::tick()
{
    const qint64 now = monoNow();
    QStringList due;
    for (auto it = sources_.cbegin(); it != sources_.cend(); ++it) {
        if (!it->reply.running() && it->nextDueMs <= now)
            due.append(it.key());
    }
    for (const QString& id : due) {
        auto it = sources_.find(id);
        if (it != sources_.end() && !it->reply.running())
            fetch(id, it.value());
    }
}

// Starts one request, or for news without a token or address writes "signed_out" and tries again a
// minute later. In that case the articles already stored stay, since only the error of the
// existing value is changed.
void TickerSources::fetch(const QString& id, Source& source)
{
    const QByteArray token = zevoToken();
    const QString key = keyOf(id);
    if (source.isNews && (token.isEmpty() || !source.url.isValid())) {
        source.nextDueMs = monoNow() + msPerMinute_;
        if (news::NewsGfxArea* area = news::newsGfxAreaOf(engine_)) {
            news::LiveNewsNow now = area->tickerData().live.value(key);
            now.error = QStringLiteral("signed_out");
            area->setNewsLive(key, now);
        }
        emit updated();
        return;
    }
    // The token-bearing weather service is used only with an address, a token and no recent
    // failure; otherwise the request goes to url.
    source.usingKma = !source.kmaUrl.isEmpty() && !token.isEmpty() && monoNow() >= source.kmaRetryAt;
    const bool withToken = source.usingKma || source.isNews;

    platform::net::OutsideGet get;
    get.url = source.usingKma ? source.kmaUrl : source.url;
    if (withToken)
        get.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token});
    get.headers.append({QByteArrayLiteral("User-Agent"), userAgent().toUtf8()});
    get.headers.append({QByteArrayLiteral("Accept"),
                        source.isWeather || source.isNews
                            ? QByteArrayLiteral("application/json")
                            : QByteArrayLiteral("application/rss+xml, application/atom+xml, application/xml, text/xml")});
    // finished() keeps Last-Modified only from requests without the token, so it must not be sent
    // to the token-bearing service.
    if (!source.lastModified.isEmpty() && !withToken)
        get.headers.append({QByteArrayLiteral("If-Modified-Since"), source.lastModified});

    platform::net::OutsideLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.timeoutMs = kTimeoutMs;
    limits.maxRedirects = kRedirects;
    limits.noLessSafeRedirects = true;
    limits.sameOriginRedirects = withToken;
    limits.elsewhereOnly = source.held;

    // Set before the request goes out, so a successful answer needs no further scheduling;
    // backOff() and pushOutByExpires() change it afterwards.
    source.nextDueMs = monoNow() + source.intervalMs;
    // The answer is read where it arrives, off the GUI thread, by what it
    // was asked as.
    const bool isNews = source.isNews;
    const bool isWeather = source.isWeather;
    const bool usingKma = source.usingKma;
    // The reading callback gets copies of three flags and no reference to the source, which the
    // GUI thread may change or erase meanwhile. The second callback carries the id for the same
    // reason, and finished() looks the source up again.
    source.reply = platform::net::fetchOutsideRead<Reading>(
        get, limits, this,
        [isNews, isWeather, usingKma](const platform::net::OutsideResult& result) {
            Reading reading;
            const bool fresh = result.failure == platform::net::OutsideFailure::None && result.status == 200;
            reading.failureWithCode = failureText(result, true);
            reading.failure = failureText(result, false);
            if (isNews) {
                reading.newsRead = fresh && parseLiveNews(result.body, &reading.news, nullptr);
            } else if (isWeather && usingKma) {
                const QJsonObject answer = QJsonDocument::fromJson(result.body).object();
                // A missing temperature, or one sent as a string, counts as a failed reading and
                // sends finished() to the forecast instead; a plain 0 is valid.
                reading.kmaRead = fresh && answer.value(QLatin1String("temperature")).isDouble();
                if (reading.kmaRead) {
                    WeatherNow& kma = reading.kma;
                    kma.ok = true;
                    // Rounds halves away from zero: 21.5 becomes 22 and -2.5 becomes -3.
                    kma.temperature = int(std::round(answer.value(QLatin1String("temperature")).toDouble()));
                    kma.symbol = answer.value(QLatin1String("code")).toString();
                    kma.icon = kmaIcon(kma.symbol);
                    kma.text = platform::cutShownText(answer.value(QLatin1String("text")).toString(), 12);
                    kma.source = QStringLiteral("kma");
                    kma.stale = answer.value(QLatin1String("stale")).toBool(false);
                }
            } else if (isWeather) {
                reading.metNoRead = fresh && parseMetNo(result.body, &reading.metNo);
            } else if (fresh) {
                reading.titles = parseFeedTitles(result.body, &reading.feedError);
            }
            return reading;
        },
        [this, id](const platform::net::OutsideResult& result, Reading& reading) { finished(id, result, reading); });
}

// Retries after the period, but no sooner than one minute and no later than five: a 2-minute list
// waits 2 minutes, a 60-minute feed 5.
void TickerSources::backOff(Source& source) const
{
    source.nextDueMs =
        monoNow() + std::max<qint64>(msPerMinute_, std::min<qint64>(5LL * msPerMinute_, source.intervalMs));
}

void TickerSources::pushOutByExpires(Source& source, const QByteArray& expires) const
{
    if (expires.isEmpty())
        return;
    QString text = QString::fromLatin1(expires);
    text.remove(QStringLiteral(" GMT"));
    // The C locale reads the English day and month names whatever the system language. The zone
    // text was removed above, so the parsed time has no zone until it is declared UTC below.
    // Values such as "0" don't parse and leave the due time alone.
    QDateTime at = QLocale::c().toDateTime(text.trimmed(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!at.isValid())
        return;
    at.setTimeSpec(Qt::UTC);
    // A delay from the wall clock as read now, at most the later of the
    // period and a day: a far-off date must not stop the source for good.
    const qint64 delay = std::min(at.toMSecsSinceEpoch() - nowMs(), std::max<qint64>(source.intervalMs, kDayMs));
    // Can only postpone. With a 10-minute period, an "Expires" 30 minutes ahead moves the fetch to
    // 30 minutes, while one in the past gives a negative delay and the period stands.
    source.nextDueMs = std::max(source.nextDueMs, monoNow() + delay);
}

void TickerSources::finished(const QString& id, const platform::net::OutsideResult& result,
                             const Reading& reading)
{
    // The source may have been dropped by a rescan while the request ran; its answer is then
    // ignored.
    const auto it = sources_.find(id);
    if (it == sources_.end())
        return;
    Source& source = it.value();
    source.reply = platform::net::OutsideFetch();
    const QString key = keyOf(id);
    news::NewsGfxArea* area = news::newsGfxAreaOf(engine_);
    const bool answered = result.failure == platform::net::OutsideFailure::None;

    if (source.isNews) {
        // Starts from the stored value, so a failure keeps the earlier articles and marks them
        // stale. With nothing stored, ok is false and stale stays false too.
        news::LiveNewsNow now = area ? area->tickerData().live.value(key) : news::LiveNewsNow();
        if (reading.newsRead) {
            now.ok = true;
            now.articles = reading.news.articles.mid(0, 10);
            now.stale = reading.news.stale;
            now.error.clear();
            now.fetchedAt = nowMs();
        } else {
            now.error = reading.failureWithCode;
            now.stale = now.ok;
            backOff(source);
        }
        if (area)
            area->setNewsLive(key, now);
        emit updated();
        return;
    }

    if (source.isWeather && source.usingKma) {
        source.usingKma = false;
        if (!reading.kmaRead) {
            // The retry time has to be set before fetch() is called again: it makes fetch() choose
            // the forecast address, so the fallback can't come back to this branch. A 10-minute
            // period skips the service for 10 minutes, a 120-minute one for 30.
            source.kmaRetryAt = monoNow() + std::min<qint64>(30LL * msPerMinute_, source.intervalMs);
            fetch(id, source);
            return;
        }
        news::WeatherNow now = reading.kma;
        now.fetchedAt = nowMs();
        if (area)
            area->setNewsWeather(key, now);
        emit updated();
        return;
    }

    // A 304 arrives as a failure with a status, so it needs its own test to escape the back-off.
    const bool notModified = result.failure == platform::net::OutsideFailure::Status && result.status == 304;
    const bool fresh = answered && result.status == 200;
    if (fresh || notModified) {
        const QByteArray modified = result.header("Last-Modified");
        if (!modified.isEmpty())
            source.lastModified = modified;
        pushOutByExpires(source, result.header("Expires"));
    } else {
        // Any other status lands here too, even a successful one such as 204.
        backOff(source);
    }

    if (source.isWeather) {
        news::WeatherNow now = area ? area->tickerData().weather.value(key) : news::WeatherNow();
        if (reading.metNoRead) {
            news::WeatherNow fetched = reading.metNo;
            fetched.source = QStringLiteral("metno");
            fetched.fetchedAt = nowMs();
            now = fetched;
        } else if (notModified) {
            now.stale = false;
        } else if (now.ok) {
            // Only a value that once held a reading can be stale; an empty one stays as it is.
            now.stale = true;
        }
        if (area)
            area->setNewsWeather(key, now);
    } else {
        news::FeedNow now = area ? area->tickerData().feeds.value(key) : news::FeedNow();
        if (fresh) {
            // A 200 without titles leaves the earlier ones in place, marked stale, with the
            // parser's reason as the error. It isn't backed off and waits its normal period.
            if (!reading.titles.isEmpty()) {
                now.ok = true;
                now.titles = reading.titles;
                now.stale = false;
                now.error.clear();
                now.fetchedAt = nowMs();
            } else {
                now.stale = now.ok;
                now.error = reading.feedError;
            }
        } else if (notModified) {
            now.stale = false;
            now.error.clear();
        } else {
            now.stale = now.ok;
            now.error = reading.failure;
        }
        if (area)
            area->setNewsFeed(key, now);
    }
    // Emitted last, after the value is stored and with no further use of source, so slots see the
    // new data.
    emit updated();
}

} // namespace tolv::news

#include "moc_tickersources.cpp"
