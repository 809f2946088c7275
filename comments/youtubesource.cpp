/*
 * Runs the player page of one video or list input and fetches the titles the input lacks.
 * Construction leads straight to startYouTube, which either stops at the missing consent, to be
 * entered again from consentChanged, or makes the link, starts the page and asks for titles. link_
 * marks a started source: settings, seeks and player messages that come before it exists go no
 * further. Untitled list entries pass through entryQueue_, each finished request starting the
 * next.
 */
#include "comments/youtubesource.h"

#include "youtube/consent.h"
#include "youtube/youtubeoembed.h"
#include "youtube/youtubepage.h"
#include "youtube/youtubeplayerlink.h"
#include "youtube/youtubereports.h"
#include "engine/engine.h"
#include "platform/web/webhost.h"

#include <QCoreApplication>

namespace tolv::youtube {

using media::ExtraSource;
using media::MediaContext;
using media::MediaSource;
using media::OEmbedResult;
using media::SourceKind;
using media::YouTubeOEmbed;
using media::YouTubePlayerLink;

namespace {

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The text to parse for a video: its link, else its id.
QString linkTextOf(const QString& url, const QString& videoId)
{
    return url.isEmpty() ? videoId : url;
}

} // namespace

YouTubeSource::YouTubeSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : BrowserSource(item, context, Page::Player, parent)
{
    // Without a page the source stays idle: no link is made, and later calls find link_ null.
    if (host())
        startYouTube(item);
}

YouTubeSource::~YouTubeSource()
{
    // The link and the fetchers are children; they go before the page.
    delete link_;
    link_ = nullptr;
}

void YouTubeSource::startYouTube(const InputItem& item)
{
    Engine* engine = context().engine;
    if (!engine || !host())
        return;
    if (!youtubeconsent::accepted()) {
        reportError(QCoreApplication::translate("YouTubeInput", "YouTube 약관 동의가 필요합니다 (입력 추가 > YouTube)"));
        // The notifier is connected once in the source's life. consentChanged does nothing while
        // waiting_ is false, so a later wait needs only the flag.
        if (!waiting_) {
            waiting_ = true;
            if (!followsConsent_) {
                followsConsent_ = true;
                connect(youtubeconsent::notifier(), &youtubeconsent::Notifier::changed, this,
                        &YouTubeSource::consentChanged);
            }
        }
        return;
    }

    // The link's sender holds the page weakly, so text sent after the page is gone is dropped.
    QPointer<platform::WebHost> page = host();
    link_ = new YouTubePlayerLink(item, *engine, [page](const QString& text) {
        if (page)
            page->postMessage(text);
    }, this);
    // Connected before the page is started below, so the link hears of the first load too.
    connect(host(), &platform::WebHost::loadStarted, link_, &YouTubePlayerLink::pageStarted);

    const youtube::Params& params = item.youtube;
    if (const qint64 resume = resumePosition(item); resume >= 0)
        link_->seek(resume);

    // The built-in page content must be in place before the start, and is given only for an https
    // address with the player path.
    const QString address = media::youtubepage::pageUrl(item, QString());
    if (address.startsWith(QLatin1String("https://")) && address.contains(QLatin1String("/player/youtube/")))
        host()->setLocalContent(media::youtubepage::host(), media::youtubepage::content);
    // The address is logged only up to its '?', which keeps the query out of the log.
    qInfo("YouTube input %s: %s (page %s)", qUtf8Printable(keyText(key())),
          qUtf8Printable(params.videoId.isEmpty() ? params.list : params.videoId),
          qUtf8Printable(address.section(QLatin1Char('?'), 0, 0)));
    host()->start(youtube::renderSize(params), address, QString());

    if (youtube::isList(params)) {
        queueListInfo(item);
        return;
    }
    if (!params.videoTitle.isEmpty())
        return;
    const youtube::Link parsed = youtube::parseLink(linkTextOf(params.url, params.videoId));
    if (!parsed.ok)
        return;
    auto* fetcher = new YouTubeOEmbed(this);
    // The link's status is read when the answer comes, not when the request is made, as it may
    // have changed in between. The fetcher is still emitting its signal here, hence deleteLater.
    connect(fetcher, &YouTubeOEmbed::finished, this, [this, fetcher, engine](const OEmbedResult& result) {
        fetcher->deleteLater();
        if (!result.ok || !link_)
            return;
        const youtube::Info info{result.title, result.author};
        youtube::reportYouTubeStatus(*engine, key(), link_->status(), &info);
    });
    fetcher->fetch(parsed);
}

// Takes the input afresh from the engine, so settings changed during the wait, which apply passes
// over, count at the start.
void YouTubeSource::consentChanged()
{
    Engine* engine = context().engine;
    if (!waiting_ || !youtubeconsent::accepted() || !engine || !host())
        return;
    const InputItem* item = engine->input(key());
    if (!item)
        return;
    // Cleared before the start, since startYouTube sets it again if the consent turns out to be
    // missing.
    waiting_ = false;
    reportError(QString());
    const InputItem current = *item;
    startYouTube(current);
}

void YouTubeSource::apply(const InputItem& item)
{
    if (!host() || !link_)
        return;
    link_->apply(item);
    queueListInfo(item);
}

void YouTubeSource::seek(qint64 ms)
{
    if (link_)
        link_->seek(ms);
}

bool YouTubeSource::takePlayerMessage(const QString& text)
{
    return link_ && link_->handleMessage(text);
}

void YouTubeSource::pageLoaded()
{
    if (!link_ || link_->status().error == 0)
        BrowserSource::pageLoaded();
}

void YouTubeSource::pageLoadFailed()
{
    if (link_)
        link_->pageFailed(QStringLiteral("the player page did not load"), -1);
}

// Runs at each apply. An id stays in entriesQueued_ even when its request fails, so a changed list
// asks only for untitled entries it has not asked for before.
void YouTubeSource::queueListInfo(const InputItem& item)
{
    if (!context().engine || !youtubeconsent::accepted() || !youtube::isList(item.youtube))
        return;
    for (const youtube::Entry& entry : item.youtube.entries) {
        if (!entry.title.isEmpty() || entriesQueued_.contains(entry.videoId))
            continue;
        entriesQueued_.insert(entry.videoId);
        entryQueue_.append({entry.videoId, entry.url});
    }
    fetchNextEntry();
}

// Starts at most one request: setting entryFetch_ ends the loop, and the finished handler clears
// it and calls back in, whether the request succeeded or not. Entries whose link does not parse
// are skipped in the same run.
void YouTubeSource::fetchNextEntry()
{
    while (!entryFetch_ && !entryQueue_.isEmpty()) {
        const auto [videoId, url] = entryQueue_.takeFirst();
        const youtube::Link parsed = youtube::parseLink(linkTextOf(url, videoId));
        if (!parsed.ok)
            continue;
        auto* fetcher = new YouTubeOEmbed(this);
        entryFetch_ = fetcher;
        connect(fetcher, &YouTubeOEmbed::finished, this, [this, fetcher, id = videoId](const OEmbedResult& result) {
            fetcher->deleteLater();
            if (entryFetch_ == fetcher)
                entryFetch_ = nullptr;
            if (result.ok && context().engine)
                youtube::reportYouTubeEntryInfo(*context().engine, key(), id, {result.title, result.author});
            fetchNextEntry();
        });
        fetcher->fetch(parsed);
    }
}

qint64 resumePosition(const InputItem& item)
{
    const youtube::Params& params = item.youtube;
    const qint64 startMs = qint64(params.start) * 1000;
    // With start 30 and end 60, a position of 31000 ms gives -1, 31001 is resumed, and 60000 gives
    // -1 again. An end below 1 means no end.
    if (item.position > startMs + 1000 && (params.end < 1 || item.position < qint64(params.end) * 1000))
        return item.position;
    return -1;
}

SourceKind youTubeSourceKind()
{
    SourceKind kind;
    kind.type = InputType::YouTube;
    kind.create = [](const InputItem& item, const MediaContext& context, QObject* parent) -> MediaSource* {
        return new YouTubeSource(item, context, parent);
    };
    kind.signature = [](const InputItem& item) { return youtube::sourceSignature(item.youtube); };
    return kind;
}

} // namespace tolv::youtube

#include "moc_youtubesource.cpp"
