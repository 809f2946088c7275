#include "call/callsession.h"

#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "call/area/callchoices.h"
#include "call/callhostprotocol.h"
#include "call/area/callinputs.h"
#include "call/callmedia.h"
#include "call/callreturn.h"
#include "call/candidatefilter.h"
#include "call/returnvideohub.h"
#include "engine/model/inputitem.h"
#include "i18n/languages.h"
#include "platform/files.h"
#include "platform/web/webhost.h"
#include "render/mediacache.h"

#include <utility>
#include <QCoreApplication>
#include <QDateTime>
#include <QImage>

namespace tolv::call {

namespace {

// Mixer ring levels of a call's guest sound, in frames: start at 30 ms,
// trim back above 100 ms; guest sound drifts, so the ring always resamples.
// The sound reaches the page some 40 ms after the guest's picture (its
// receive buffer and Opus frames), and the picture goes on air about 25 ms
// after the page presents it: a deeper ring puts the sound further behind
// its picture on the programme (80 ms: about 110 ms behind).
constexpr int kRingTarget = 1440;
constexpr int kRingHighWater = 4800;
constexpr qint64 kStampMask = (qint64(1) << 40) - 1;
constexpr qint64 kMaxLatencyMs = 9999;
constexpr qint64 kStatsLogMs = 30000;

struct PageFile {
    const char* path;
    const char* resource;
    const char* mime;
    bool filled;
};

const PageFile kPageFiles[] = {
    {"/host.html", ":/call/host.html", "text/html; charset=utf-8", true},
    {"/host.js", ":/call/host.js", "text/javascript; charset=utf-8", true},
    {"/common.js", ":/call/common.js", "text/javascript; charset=utf-8", false},
    {"/icon.svg", ":/call/icon.svg", "image/svg+xml", true},
    {"/fonts/NotoSansKR-Regular.otf", ":/fonts/NotoSansKR-Regular.otf", "font/otf", false},
    {"/fonts/NotoSansKR-Bold.otf", ":/fonts/NotoSansKR-Bold.otf", "font/otf", false},
};

QByteArray keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces).toUtf8();
}

} // namespace

QByteArray fillHostPage(QByteArray page)
{
    page.replace("{{APP}}", QCoreApplication::applicationName().toHtmlEscaped().toUtf8());
    return i18n::fillMarkers(std::move(page), "CallHost");
}

QByteArray hostPageResource(const QString& path, QString* mimeType)
{
    for (const PageFile& file : kPageFiles) {
        if (path != QLatin1String(file.path))
            continue;
        // The fonts are served where they lie in the program: a copy of
        // their 16 MB each would hold the GUI thread, where the page asks.
        const QByteArray bytes = platform::files::builtinFile(QLatin1String(file.resource));
        if (bytes.isEmpty())
            return QByteArray();
        if (mimeType)
            *mimeType = QLatin1String(file.mime);
        return file.filled ? fillHostPage(bytes) : bytes;
    }
    return QByteArray();
}

CallSession::CallSession(const InputItem& input, const SessionContext& context, QObject* parent)
    : QObject(parent)
    , key_(input.key)
    , context_(context)
    , settings_(input.call)
    , held_(input.elsewhereOnly)
    , title_(input.title)
{
    reportTimer_.setSingleShot(true);
    reportTimer_.setInterval(0);
    connect(&reportTimer_, &QTimer::timeout, this, &CallSession::report);
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(5000);
    connect(&retryTimer_, &QTimer::timeout, this, &CallSession::connectRemote);

    candidates_ = new CandidateFilter([this](const QJsonObject& signal) { postToPage(signalMessage(signal)); }, this);
    latency_ = std::make_shared<std::atomic_int>(-1);
    videoTarget_ = std::make_shared<VideoTarget>();
    videoTarget_->stamp = context_.stamp;
    audioTarget_ = std::make_shared<AudioTarget>();
    if (context_.audio)
        audioRing_ = context_.audio->mixer().addSource(key_, title_, kRingTarget, kRingHighWater, true);
    startPage();
}

CallSession::~CallSession()
{
    dropRemoteSocket();
    if (guestId_ != 0)
        emit dropGuest(guestId_, endedMessage());
    teardownReturn();
    delete webHost_;
    webHost_ = nullptr;
    if (audioRing_ && context_.audio)
        context_.audio->mixer().removeSource(key_);
}

void CallSession::startPage()
{
    webHost_ = context_.makeWebHost ? context_.makeWebHost(this) : platform::createWebHost(this);
    if (!webHost_) {
        setState(CallState::Error, platform::webHostStatus());
        return;
    }
    platform::WebHostOptions options;
    options.dataFolder = QStringLiteral("WebView2Call");
    options.disabledFeatures = QStringList{QStringLiteral("WebRtcHideLocalIpsWithMdns")};
    options.muted = true;
    options.mediaDevices = false;
    // The page offers the computer's own addresses whatever the routes: a
    // studio network without a gateway has no default route, and the
    // engine would then offer none.
    options.localAddresses = true;
    webHost_->setOptions(options);
    webHost_->setLocalContent(callPageHost(), &hostPageResource);

    // The picture thread's sink: it shares nothing with the session but the
    // cache (thread-safe) and the atomic latency.
    MediaCache* cache = context_.cache;
    const QUuid key = key_;
    const bool stamp = context_.stamp;
    std::shared_ptr<std::atomic_int> latency = latency_;
    webHost_->onFrame = [cache, key, stamp, latency](const QImage& picture) {
        if (cache)
            cache->passLiveFrame(key, picture);
        qint64 stamped = 0;
        if (stamp && readTimeStamp(picture, &stamped)) {
            const qint64 delay = (QDateTime::currentMSecsSinceEpoch() & kStampMask) - stamped;
            if (delay >= 0 && delay <= kMaxLatencyMs)
                latency->store(int(delay));
        }
    };
    connect(webHost_, &platform::WebHost::messageReceived, this, &CallSession::onPageMessage);
    connect(webHost_, &platform::WebHost::failed, this,
            [this](const QString& text) { setState(CallState::Error, text); });
    connect(webHost_, &platform::WebHost::loadFinished, this, [this](bool ok, const QString&) {
        if (!ok)
            setState(CallState::Error, tr("통화 페이지를 열 수 없습니다"));
    });
    setState(connectMode() ? CallState::Connecting : CallState::Waiting, QString());
    webHost_->start(pageSize(), QStringLiteral("https://%1/host.html").arg(callPageHost()), QString());
}

void CallSession::apply(const InputItem& input)
{
    const CallSettings old = settings_;
    settings_ = input.call;
    title_ = input.title;
    const bool wasHeld = std::exchange(held_, input.elsewhereOnly);
    const CallSettings& now = settings_;
    const bool targetChanged = wasHeld != held_ || old.mode != now.mode || old.connectAddress != now.connectAddress
                               || old.connectName != now.connectName
                               || (now.mode && old.password != now.password);
    if (!pageReady_)
        return;

    if (isRemote() && old.quality != now.quality && webHost_)
        webHost_->resize(pageSize());
    if (old.audioSource != now.audioSource && mixMinusTap_ != 0 && context_.audio)
        context_.audio->setMixMinusOutput(mixMinusTap_, audioSourceOutput(now.audioSource));

    // A return switched on or off rebuilds both feeds and asks the page for
    // new tracks; for a call too, whose return sound follows its picture.
    const bool wasWanted = old.remote.isEmpty() ? old.videoSource != QLatin1String("None")
                                                : effectiveRemoteReturn(old) != QLatin1String("None");
    bool renegotiate = false;
    if (wasWanted != returnWanted()) {
        setupBuffers();
        renegotiate = true;
    } else if (isRemote()
               && (effectiveRemoteReturn(old) != effectiveRemoteReturn(now)
                   || old.remoteReturnInput != now.remoteReturnInput)) {
        setupVideoReturn();
    } else if (old.videoSource != now.videoSource || old.bandwidth != now.bandwidth) {
        setupVideoReturn();
    }

    // The old password no longer admits the guest.
    if (!now.mode && old.password != now.password && guestId_ != 0) {
        const int guest = guestId_;
        emit dropGuest(guest, endedMessage());
        guestLeft(guest);
    }
    postToPage(configMessage());
    if (renegotiate && guestId_ != 0)
        reconnect();
    if (targetChanged) {
        if (now.mode)
            QTimer::singleShot(0, this, &CallSession::connectRemote);
        else
            dropRemoteSocket();
    }
}

void CallSession::guestJoined(int guest, const QString& name, bool ofThisComputer)
{
    guestId_ = guest;
    guestName_ = name;
    guestHere_ = ofThisComputer;
    candidates_->reset();
    setState(CallState::Connecting, QString());
    postToPage(guestMessage(name));
}

void CallSession::guestSignal(const QJsonObject& message)
{
    // A guest on the network names where the page's WebRTC sends: never
    // here. A guest of this computer reaches it anyway, and its candidates,
    // this computer's own, are all its call has where the page finds none
    // of its own (a computer without a route out).
    if (guestHere_)
        postToPage(signalMessage(message));
    else
        candidates_->pass(message);
}

void CallSession::guestStatus(const QJsonObject& message)
{
    const GuestStatus status = readGuestStatus(message);
    if (status.pip) {
        if (isRemote())
            setReturnPaused(!status.pipOn);
        return;
    }
    if (status.text == lastGuestStatus_)
        return;
    lastGuestStatus_ = status.text;
    if (runtime_.state == CallState::Connecting
        || (runtime_.state == CallState::Connected && !status.text.isEmpty())) {
        runtime_.statusText = status.text;
        scheduleReport();
    }
}

void CallSession::guestLeft(int guest)
{
    if (guest == 0 || guest != guestId_)
        return;
    guestId_ = 0;
    guestName_.clear();
    guestHere_ = false;
    candidates_->reset();
    lastTallyText.clear();
    lastGuestStatus_.clear();
    lastMediaText.clear();
    setReturnPaused(false);
    postToPage(hangupMessage());
    if (audioRing_)
        audioRing_->clear();
    setState(CallState::Waiting, QString());
}

void CallSession::hangUp()
{
    if (connectMode()) {
        hangUpRemote();
        return;
    }
    if (guestId_ == 0)
        return;
    const int guest = guestId_;
    emit dropGuest(guest, endedMessage());
    guestLeft(guest);
}

void CallSession::reconnect()
{
    if (connectMode()) {
        connectRemote();
        return;
    }
    if (guestId_ != 0)
        postToPage(guestMessage(guestName_));
}

void CallSession::setIceServers(const QJsonArray& servers)
{
    context_.iceServers = servers;
    if (pageReady_)
        sendConfig();
}

void CallSession::setLink(const QString& link)
{
    if (link == link_)
        return;
    link_ = link;
    if (pageReady_)
        sendConfig();
}

void CallSession::setJoinCode(const QString& code, qint64 expiry)
{
    const qint64 expires = code.isEmpty() ? 0 : expiry;
    if (code == runtime_.joinCode && expires == runtime_.joinCodeExpires)
        return;
    runtime_.joinCode = code;
    runtime_.joinCodeExpires = expires;
    scheduleReport();
}

void CallSession::sendConfig()
{
    postToPage(configMessage());
}

QJsonObject CallSession::configMessage() const
{
    ConfigFacts facts;
    facts.title = title_;
    facts.link = link_;
    facts.iceServers = context_.iceServers;
    facts.forcedRelay = forcedRelay();
    facts.returnVideo = returnWanted() && videoBuffer_;
    facts.returnAudio = returnWanted() && audioBuffer_;
    facts.hubFps = context_.hub ? context_.hub->returnFps() : 0.0;
    facts.pageSize = pageSize();
    return call::configMessage(settings_, facts);
}

void CallSession::postToPage(const QJsonObject& message)
{
    if (webHost_ && pageReady_)
        webHost_->postMessage(messageText(message));
}

QSize CallSession::pageSize() const
{
    if (isRemote())
        return QSize(remoteWidth(settings_.quality), remoteHeight(settings_.quality));
    return QSize(context_.guestWidth, context_.guestHeight);
}

double CallSession::pageFps() const
{
    return webHost_ ? webHost_->framesPerSecond() : 0.0;
}

qint64 CallSession::pagePicturesReplaced() const
{
    return webHost_ ? webHost_->framesReplaced() : 0;
}

CallSession::PagePictures CallSession::pagePictures() const
{
    const qint64 replaced = pagePicturesReplaced();
    const MediaCache::PassedPictures passed = context_.cache ? context_.cache->passedPictures(key_)
                                                             : MediaCache::PassedPictures();
    return {qint64(passed.handed) + replaced, qint64(passed.lost) + replaced};
}

bool CallSession::forcedRelay() const
{
    return (isRemote() && settings_.network == QLatin1String("External"))
           || (context_.forceRelay && !settings_.p2pOnly);
}

QString CallSession::peerName() const
{
    return connectMode() ? remoteHost_ : guestName_;
}

void CallSession::setState(CallState state, const QString& text)
{
    if (state != CallState::Connected) {
        runtime_.video.clear();
        runtime_.audio.clear();
        runtime_.route.clear();
        runtime_.rttMs = -1;
        runtime_.framesReceived = 0;
        runtime_.framesDecoded = 0;
        runtime_.framesDropped = 0;
        runtime_.packetsLost = 0;
        runtime_.picturesLost = 0;
        runtime_.picturesNotShown = 0;
        runtime_.freezes = 0;
        runtime_.freezeMs = 0;
        runtime_.recentLost = 0;
        runtime_.recentFreezes = 0;
        lossHistory_.clear();
        runtime_.quality = state == CallState::Idle || state == CallState::Waiting ? CallQuality::Unrated
                                                                                    : CallQuality::Red;
    }
    runtime_.state = state;
    runtime_.statusText = text.isEmpty() && state == CallState::Connecting ? lastGuestStatus_ : text;
    runtime_.guest = state == CallState::Waiting ? QString() : peerName();
    scheduleReport();
}

void CallSession::scheduleReport()
{
    if (reportScheduled_)
        return;
    reportScheduled_ = true;
    reportTimer_.start();
}

void CallSession::report()
{
    reportScheduled_ = false;
    if (context_.engine)
        reportCallStatus(*context_.engine, key_, runtime_);
    emit runtimeChanged(key_);
}

void CallSession::onPageMessage(const QString& text)
{
    const PageMessage message = readPageMessage(text, pcm_);
    switch (message.kind) {
    case PageMessageKind::Ignored:
        break;
    case PageMessageKind::Pcm:
        if (audioRing_) {
            audioRing_->write(pcm_.data(), message.frames);
            framesReceived_ += quint64(message.frames);
        }
        break;
    case PageMessageKind::Ready:
        pageReady_ = true;
        setupBuffers();
        sendConfig();
        if (connectMode())
            connectRemote();
        else if (guestId_ != 0)
            postToPage(guestMessage(guestName_));
        break;
    case PageMessageKind::Signal:
        if (connectMode()) {
            if (remoteSocketConnected())
                sendToRemote(message.body);
        } else if (guestId_ != 0) {
            emit sendToGuest(guestId_, message.body);
        }
        break;
    case PageMessageKind::State:
        if (message.state == QLatin1String("connected")) {
            runtime_.state = CallState::Connected;
            runtime_.statusText.clear();
            runtime_.guest = peerName();
            scheduleReport();
        } else if (message.state == QLatin1String("connecting")) {
            setState(CallState::Connecting, QString());
        } else {
            const bool down = guestId_ != 0 || (connectMode() && remoteSocketExists());
            setState(down ? CallState::Disconnected : CallState::Waiting, message.text);
        }
        break;
    case PageMessageKind::Stats:
        if (runtime_.state != CallState::Connected)
            break;
        applyStats(message.body, runtime_);
        noteLosses();
        returnReplaced_ = qint64(message.body.value(QLatin1String("out")).toObject().value(QLatin1String("replaced"))
                                     .toDouble(double(returnReplaced_)));
        scheduleReport();
        if (isRemote())
            logRemoteStats(message.body);
        break;
    case PageMessageKind::Error:
        qWarning("Call %s page error: %s", keyText(key_).constData(), qUtf8Printable(message.text));
        break;
    case PageMessageKind::Log:
        if (settings_.debugLogging)
            qInfo("Call %s: %s", keyText(key_).constData(), qUtf8Printable(message.text));
        break;
    }
}

void CallSession::noteLosses()
{
    // The guest's pictures that the page showed and no frame took in (not
    // shown) and those the page never showed (lost), beside the picture's
    // figures wherever they are shown.
    runtime_.picturesNotShown = pagePictures().notShown;
    if (!runtime_.video.isEmpty()) {
        if (runtime_.picturesNotShown > 0)
            runtime_.video += QStringLiteral(" %1 not shown").arg(runtime_.picturesNotShown);
        if (runtime_.picturesLost > 0)
            runtime_.video += QStringLiteral(" %1 lost").arg(runtime_.picturesLost);
    }
    // Those of the last ten statistics, about 10 s: the page sends one a
    // second. A count that went back (a new connection of the page) counts
    // from where it is.
    lossHistory_.push_back({runtime_.picturesLost + runtime_.picturesNotShown, runtime_.freezes});
    while (lossHistory_.size() > std::size_t(kLossWindow) + 1)
        lossHistory_.pop_front();
    const LossSample& oldest = lossHistory_.front();
    const LossSample& newest = lossHistory_.back();
    runtime_.recentLost = newest.pictures >= oldest.pictures ? newest.pictures - oldest.pictures : newest.pictures;
    runtime_.recentFreezes = newest.freezes >= oldest.freezes ? newest.freezes - oldest.freezes : newest.freezes;
}

void CallSession::logRemoteStats(const QJsonObject& stats)
{
    if (statsLogTimer_.isValid() && statsLogTimer_.elapsed() < kStatsLogMs)
        return;
    statsLogTimer_.start();
    const QJsonObject video = stats.value(QLatin1String("video")).toObject();
    qInfo("Remote %s: %s | loss %.1f%% freezes %d dropped %d | route %s rtt %d ms | page %.1f fps",
          qUtf8Printable(title_), qUtf8Printable(runtime_.video), video.value(QLatin1String("lossPct")).toDouble(),
          video.value(QLatin1String("freezes")).toInt(), video.value(QLatin1String("dropped")).toInt(),
          qUtf8Printable(runtime_.route), runtime_.rttMs, pageFps());
}

} // namespace tolv::call

#include "moc_callsession.cpp"
