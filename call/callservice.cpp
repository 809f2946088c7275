// The call service: construction, the sessions following the input list and
// the settings, start, stop, the engine's call functions and the
// diagnostics log.
#include "call/callservice.h"

#include "call/area/callchoices.h"
#include "call/area/callsarea.h"
#include "call/callhostprotocol.h"
#include "call/callsession.h"
#include "call/devicedirectory.h"
#include "call/relayclient.h"
#include "call/returnvideohub.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QJsonDocument>

namespace tolv::call {

namespace {

// Set by the constructor and cleared by the destructor only while it still names that object, so
// destroying an older service leaves a newer one in place.
CallService* g_instance = nullptr;

// An environment variable that reads as the integer 1.
bool envFlag(const char* name)
{
    // " 1 " and "01" count as set; "0", "true" and an unset variable do not.
    bool ok = false;
    const int value = qEnvironmentVariable(name).trimmed().toInt(&ok, 10);
    return ok && value == 1;
}

} // namespace

// Builds the parts first and connects them afterwards, then hooks into the engine. Signals of the
// guest server and of the relay end in the same guest handlers, told apart by the sign of the
// guest id. No transport is started here.
CallService::CallService(Engine& engine, MediaCache* cache, media::AudioEngine* audio, OutputFrames* frames,
                         QObject* parent, ServiceParts parts)
    : QObject(parent)
    , engine_(engine)
    , cache_(cache)
    , audio_(audio)
    , parts_(std::move(parts))
{
    server_ = std::make_unique<CallServer>();
    server_->setLanListenAddress(parts_.lanListenAddress);
    server_->setPeerAddressSource(parts_.peerAddressSource);
    hub_ = std::make_unique<ReturnVideoHub>(frames, engine_.settings().display.frameRate);

    failureWindowStart_ = engine_.clock()->now();
    stamp_ = envFlag("TOLV_CALL_STAMP");
    forceRelay_ = envFlag("TOLV_CALL_FORCE_RELAY");

    relay_ = parts_.makeRelay ? parts_.makeRelay(this) : new RelayClient(this);
    relayFallback_.setSingleShot(true);
    relayFallback_.setInterval(kRelayFallbackMs);

    // Two fresh tokens: the room key of a run without relay key or room
    // secret; it is never stored.
    sessionSecret_ = newToken() + newToken();
    g_instance = this;

    // The text of the ICE servers is kept as well, because applySettings compares it with the new
    // settings to see whether the sessions need a new list.
    const QSize resolution = parseGuestResolution(engine_.settings().call.guestResolution);
    guestWidth_ = resolution.width();
    guestHeight_ = resolution.height();
    iceServersText_ = engine_.settings().call.iceServers;

    connect(server_.get(), &CallServer::guestMessage, this, &CallService::onGuestMessage);
    connect(server_.get(), &CallServer::guestDisconnected, this, &CallService::onGuestLeft);
    connect(relay_, &RelayClient::guestJoined, this, &CallService::onRelayGuest);
    // Relay guest numbers are negated on the way in, so relay guest 7 is handled as guest -7 and
    // cannot be mixed up with guest 7 of the guest server. A "join" is dropped because relay
    // guests enter through guestJoined instead.
    connect(relay_, &RelayClient::guestMessage, this, [this](int number, const QJsonObject& message) {
        // The relay admits its guests itself.
        if (message.value(QLatin1String("t")).toString() != QLatin1String("join"))
            onGuestMessage(-number, message);
    });
    connect(relay_, &RelayClient::guestLeft, this, [this](int number) { onGuestLeft(-number); });
    connect(relay_, &RelayClient::codesChanged, this, &CallService::updateJoinCodes);
    connect(relay_, &RelayClient::devicesChanged, this, &CallService::syncDevices);
    directory_ = std::make_unique<DeviceDirectory>(relay_);
    // Before start, and again after stop, a change in watching must not bring a transport up,
    // hence the test of started_.
    connect(directory_.get(), &DeviceDirectory::watchingChanged, this, [this] {
        if (started_)
            updateTransports();
    });
    connect(relay_, &RelayClient::deviceStartFailed, this,
            [](const QString& device, const QString& input, const QString& reason) {
                qWarning("Call: the relay did not start device %s for input %s (%s)", qPrintable(device),
                         qPrintable(input), qPrintable(reason));
            });
    connect(directory_.get(), &DeviceDirectory::changed, this, [this] {
        if (relayRunning_)
            syncDevices();
    });
    connect(&relayFallback_, &QTimer::timeout, this, &CallService::onRelayFallback);
    connect(relay_, &RelayClient::stateChanged, this, &CallService::onRelayStateChanged);
    connect(&engine_, &Engine::inputsChanged, this, &CallService::sync);
    connect(&engine_, &Engine::settingsChanged, this, &CallService::applySettings);
    connect(&engine_, &Engine::stateChanged, this, &CallService::sendTallies);
    relay_->setDevicesWanted(true);
    // Remembers which relay the stored pins belong to. Without these two values the first
    // settingsChanged would look like a change of relay in applySettings and throw the pins away.
    pinnedAddress_ = engine_.settings().call.relayUrl;
    pinnedKey_ = engine_.settings().call.relayKey;
    // Loaded before pinsChanged is connected, so taking over the stored pins cannot itself lead to
    // a store.
    relay_->setPins(relayPinsFromList(engine_.settings().call.relayPins));
    // Kept after the certificate handler has returned.
    connect(relay_, &RelayClient::pinsChanged, this, &CallService::storeRelayPins, Qt::QueuedConnection);

    engine_.setCallControl(this);
    // A caller's reset that names a password waits for the turns of the
    // wrong passwords, as a join does.
    if (CallsArea* area = engine_.area<CallsArea>()) {
        // The function holds this service's pointer, so the destructor has to take it out of the
        // area again.
        area->networkCallers().guessTurn = [this](const QString& peer, std::function<FunctionResult()> reset) {
            return resetInTurn(peer, std::move(reset));
        };
    }

    refusalTimer_.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, which is 40 ms on the 800 ms of
    // kRefusalDelayMs; these answers and the paced joins follow due times on the engine's clock.
    refusalTimer_.setTimerType(Qt::PreciseTimer);
    connect(&refusalTimer_, &QTimer::timeout, this, &CallService::sendDueRefusals);
    pacedJoinTimer_.setSingleShot(true);
    pacedJoinTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pacedJoinTimer_, &QTimer::timeout, this, &CallService::judgePacedJoins);

    // Runs from construction until destruction, whether or not the service is started;
    // logDiagnostics passes over idle calls.
    diagnostics_.setInterval(kDiagnosticsMs);
    connect(&diagnostics_, &QTimer::timeout, this, &CallService::logDiagnostics);
    diagnostics_.start();
}

// The order matters: first nothing may call into the service any more, then the sessions go while
// both transports can still carry their last messages, then the transports stop, and last the
// objects that others pointed to are deleted.
CallService::~CallService()
{
    // Another object may have become the engine's call control since; that one must stay.
    if (engine_.callControl() == this)
        engine_.setCallControl(nullptr);
    if (CallsArea* area = engine_.area<CallsArea>())
        area->networkCallers().guessTurn = nullptr;
    server_->disconnect(this);
    relay_->disconnect(this);
    // The relay's stop below empties its device table, which the directory
    // reports: the service is no longer there to react.
    directory_->disconnect(this);
    // The table is emptied before the first session is deleted, so a slot that a dying session
    // reaches through its signals finds no half-destroyed session in it.
    const QHash<QUuid, CallSession*> sessions = sessions_;
    sessions_.clear();
    admitted_.clear();
    // A guest still present is told {"t":"ended"} by its session.
    for (CallSession* session : sessions)
        delete session;
    server_->stop();
    relay_->stop();
    // The directory was built on relay_, so it goes before the relay is deleted.
    directory_.reset();
    if (g_instance == this)
        g_instance = nullptr;
    // Deleted by hand although it is a child: QObject would delete it only after the members of
    // this class are gone.
    delete relay_;
    relay_ = nullptr;
    // Sessions were given a plain pointer to the hub, so it may go only now that they are deleted.
    hub_.reset();
    server_.reset();
}

CallService* CallService::instance()
{
    return g_instance;
}

// Both numbers must be in range or the whole text is given up: "1920x1080" is taken, while
// "1920x100" gives 1280 x 720, not 1920 x 720. The split wants a small "x", so "1920X1080" falls
// back too. The shape is not checked: "320x2160" passes.
QSize CallService::parseGuestResolution(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        bool okWidth = false;
        bool okHeight = false;
        const int width = parts.at(0).toInt(&okWidth, 10);
        const int height = parts.at(1).toInt(&okHeight, 10);
        if (okWidth && okHeight && width >= 320 && width <= 3840 && height >= 180 && height <= 2160)
            return QSize(width, height);
    }
    return QSize(1280, 720);
}

QJsonArray CallService::iceServers() const
{
    // Text that does not parse gives a null document, and a single JSON object is no array either;
    // both end as the empty list.
    const QJsonDocument document = QJsonDocument::fromJson(iceServersText_.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

const InputItem* CallService::inputOf(const QUuid& key) const
{
    return engine_.input(key);
}

// The context is a snapshot of the service's values at this moment. Later, applySettings passes on
// new ICE servers and links, but a session keeps the picture size it was made with.
CallSession* CallService::makeSession(const InputItem& input)
{
    SessionContext context;
    context.engine = &engine_;
    context.cache = cache_;
    context.audio = audio_;
    context.hub = hub_.get();
    context.guestWidth = guestWidth_;
    context.guestHeight = guestHeight_;
    context.iceServers = iceServers();
    context.stamp = stamp_;
    context.forceRelay = forceRelay_;
    context.makeWebHost = parts_.makeWebHost;
    auto* session = new CallSession(input, context, this);
    connect(session, &CallSession::sendToGuest, this, &CallService::sendGuest);
    // The admission goes first, so the id is no longer in admitted_ while closeGuest runs.
    connect(session, &CallSession::dropGuest, this, [this](int guest, const QJsonObject& last) {
        admitted_.remove(guest);
        closeGuest(guest, last);
    });
    connect(session, &CallSession::runtimeChanged, this, &CallService::callChanged);
    connect(session, &CallSession::chatFromHost, this,
            [this](const QUuid& key, const QString& from, const QString& text) {
                addChat(ChatLine{QDateTime::currentDateTime(), key, oneLine(from), oneLine(text), false});
            });
    return session;
}

// Brings the sessions in line with the engine's input list: makes missing ones, applies changed
// settings, then removes those whose input is gone. It runs on every inputsChanged, so a pass
// without changes must not disturb a running call.
void CallService::sync()
{
    stopGoneDevices();

    // Holds call inputs only, so an input that has turned into another type counts as gone and
    // loses its session below.
    QSet<QUuid> present;
    for (const InputItem& input : engine_.state().inputs) {
        if (input.type != InputType::VideoCall)
            continue;
        present.insert(input.key);
        CallSession* session = sessions_.value(input.key);
        if (!session) {
            sessions_.insert(input.key, makeSession(input));
            continue;
        }
        // Copied before apply hands the session the new settings; a changed network choice shows
        // only by comparing the two.
        const CallSettings before = session->settings();
        const bool remote = !input.call.remote.isEmpty();
        const int guest = session->guestId();
        if (remote && guest != 0 && input.call.network != before.network) {
            // The page must come back through its new route.
            forget(guest);
            closeGuest(guest, QJsonObject{{QStringLiteral("t"), QStringLiteral("reconnect")}});
            session->guestLeft(guest);
        }
        session->apply(input);
        // The guest id is asked for again, not taken from `guest`, because the block above may
        // just have let that guest go.
        if (remote && session->guestId() != 0) {
            const QJsonObject media = remoteMediaFor(input);
            // The message is compared as text with the one last sent, so that an unrelated edit of
            // the input list does not send the remote page its configuration again.
            const QString text = messageText(media);
            if (text != session->lastMediaText) {
                session->lastMediaText = text;
                sendGuest(session->guestId(), QJsonObject{{QStringLiteral("t"), QStringLiteral("config")},
                                                          {QStringLiteral("media"), media}});
            }
        }
    }

    // A copy of the keys, since take() changes the table during the loop.
    const QList<QUuid> keys = sessions_.keys();
    for (const QUuid& key : keys) {
        if (present.contains(key))
            continue;
        dropDevice(key);
        CallSession* session = sessions_.take(key);
        const int guest = session->guestId();
        if (guest != 0) {
            admitted_.remove(guest);
            closeGuest(guest, endedMessage());
        }
        // The guest is told once: the session's own farewell goes nowhere.
        session->disconnect(this);
        guestNames_.remove(guest);
        delete session;
    }

    // Comes last because which transports are needed depends on the inputs that are left.
    updateTransports();
}

// Equal lists end here, which also stops the circle through setSettings, settingsChanged and
// applySettings. When saving fails, the pins are still given to the engine and hold for this run.
void CallService::storeRelayPins()
{
    Settings settings = engine_.settings();
    const QStringList pins = relayPinsToList(relay_->pins());
    if (settings.call.relayPins == pins)
        return;
    settings.call.relayPins = pins;
    QString error;
    if (!settings.saveRelayPins(&error))
        qWarning("Call: the trusted relay certificates were not stored: %s", qPrintable(error));
    engine_.setSettings(settings);
}

void CallService::applySettings()
{
    const Settings::Call& settings = engine_.settings().call;
    if (settings.relayUrl != pinnedAddress_ || settings.relayKey != pinnedKey_) {
        // A relay address or key set anew forgets the trusted certificates,
        // so a renewed certificate is never locked out for good.
        pinnedAddress_ = settings.relayUrl;
        // Both remembered values are updated before anything is stored: storeRelayPins re-enters
        // this function, and the inner pass must find them equal to the settings or it would start
        // over.
        pinnedKey_ = settings.relayKey;
        relay_->setPins({});
        // With no stored pins storeRelayPins would change nothing and no second pass would come,
        // so this pass carries on itself. Otherwise the inner pass has already done the rest.
        if (!settings.relayPins.isEmpty()) {
            storeRelayPins(); // comes back here through settingsChanged
            return;
        }
    }
    const QSize resolution = parseGuestResolution(settings.guestResolution);
    if (settings.iceServers != iceServersText_) {
        // Assigned before iceServers() is called, which parses this member and not the settings.
        iceServersText_ = settings.iceServers;
        const QJsonArray servers = iceServers();
        for (CallSession* session : std::as_const(sessions_))
            session->setIceServers(servers);
    }
    // Sessions made later get the new size; existing ones keep theirs.
    guestWidth_ = resolution.width();
    guestHeight_ = resolution.height();

    updateTransports();

    // After updateTransports, so that the links are made from the transports as they now stand.
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it)
        it.value()->setLink(guestLink(it.key()));
    sendTallies();
}

bool CallService::start(QString* error)
{
    // Set before sync, whose last step updates the transports and leaves a failure of the guest
    // server in serverError_. The flag stays set after a failure, until stop.
    started_ = true;
    sync();
    if (!serverError_.isEmpty()) {
        if (error)
            *error = serverError_;
        return false;
    }
    return true;
}

// Ends the guests but keeps the sessions, which go on following the input list, so a later start
// finds them ready.
void CallService::stop()
{
    endGuests(false);
    endGuests(true);
    // Not started and not running first: the relay's state change on its
    // stop must not start the transports again.
    started_ = false;
    relayRunning_ = false;
    relayMode_ = false;
    relayUnusable_ = false;
    server_->stop();
    relay_->stop();
    // A fallback still pending would otherwise fire up to 3000 ms after the stop.
    relayFallback_.stop();
    rooms_.clear();
    admitted_.clear();
    guestNames_.clear();
    guestNetworks_.clear();
    updateJoinCodes();
    emit serverChanged();
}

// True means that the request was taken, not that the call is back.
bool CallService::reconnect(const QUuid& input, QString& error)
{
    if (CallSession* session = sessions_.value(input)) {
        session->reconnect();
        const InputItem* item = inputOf(input);
        // With no guest present there is no page to reconnect, so the paired device itself is
        // asked to start again. The request must be in restartRequests_ before syncDevices runs.
        if (item && !item->call.remoteDevice.isEmpty() && session->guestId() == 0) {
            restartRequests_.insert(input);
            syncDevices();
        }
        return true;
    }
    const InputItem* item = inputOf(input);
    // An OMT input has no call session; only its paired screen sender can be restarted. While the
    // relay is not running the request just stays in the set.
    if (item && item->type == InputType::OMT && !item->omtDevice.isEmpty()) {
        restartRequests_.insert(input);
        if (relayRunning_)
            syncDevices();
        return true;
    }
    error = tr("이 통화 입력이 준비되지 않았습니다");
    return false;
}

bool CallService::disconnect(const QUuid& input, QString& error)
{
    // Needs a session, so an OMT input that reconnect accepts is refused here.
    CallSession* session = sessions_.value(input);
    if (!session) {
        error = tr("이 통화 입력이 준비되지 않았습니다");
        return false;
    }
    session->hangUp();
    return true;
}

void CallService::logDiagnostics()
{
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) {
        const InputItem* input = inputOf(it.key());
        const CallSession* session = it.value();
        const CallRuntime& runtime = session->runtime();
        // TOLV_CALL_STAMP=1 logs each call that is not idle, whatever the input's own debugLogging
        // says.
        if (!input || runtime.state == CallState::Idle || !(input->call.debugLogging || stamp_))
            continue;
        // Fetched once, so that both numbers of "not shown" in the line come from the same
        // reading.
        const CallSession::PagePictures pictures = session->pagePictures();
        // The guest's pictures from its sender to the programme: what the
        // page's receiver took in, those the page never showed (lost), the
        // freezes, and those the page showed that no frame took in (not
        // shown).
        qInfo("Call %d %s: %s | page %.1f fps | guest audio %lld frames | latency guest->here %d ms | %s | %s | "
              "%s rtt %d | replaced: page %lld, return %lld | guest pictures: received %lld, decoded %lld, "
              "dropped %lld, lost %lld, packet loss %lld, freezes %d (%lld ms) | not shown %lld of %lld",
              engine_.numberOf(it.key()), qPrintable(stateName(runtime.state)), qPrintable(runtime.guest),
              session->pageFps(), qlonglong(session->framesReceived()), session->latencyMs(),
              qPrintable(runtime.video), qPrintable(runtime.audio), qPrintable(runtime.route),
              runtime.rttMs, qlonglong(session->pagePicturesReplaced()), qlonglong(session->returnPicturesReplaced()),
              qlonglong(runtime.framesReceived), qlonglong(runtime.framesDecoded), qlonglong(runtime.framesDropped),
              qlonglong(runtime.picturesLost), qlonglong(runtime.packetsLost), runtime.freezes,
              qlonglong(runtime.freezeMs), qlonglong(pictures.notShown), qlonglong(pictures.drawn));
    }
}

} // namespace tolv::call

#include "moc_callservice.cpp"
