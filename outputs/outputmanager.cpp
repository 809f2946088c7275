/*
 * Runs the stream slots, the SRT outputs and the external outputs, and turns their settings into
 * encoder configurations. Streams and SRT outputs take the same course: a start checks the
 * settings, a launch makes a new EncodeSession, a loss drops that session and arms a retry, and a
 * stop hands it to a Drain, where it may finish for a limited time. A slot can thus have a session
 * that drains besides the one it feeds, and callbacks compare their session with the slot's
 * current one before they act. Deadlines are kept on the engine's clock, and the timers only
 * prompt a look at them. External outputs have no sessions: a picture sink and an audio tap push
 * straight into a shared-memory backend.
 */
#include "outputs/outputmanager.h"

#include "audio/audioengine.h"
#include "audio/audioroutes.h"
#include "audio/delayline.h"
#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "engine/settings/settings.h"
#include "media/encode/encodesession.h"
#include "media/encode/framedelay.h"
#include "media/encode/libavoutput.h"
#include "media/encode/routetap.h"
#include "media/libav.h"
#include "outputs/externaloutput.h"
#include "outputs/mp3filerecorder.h"
#include "outputs/wavfilerecorder.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>

namespace tolv::media {

namespace {

// The certificate authorities RTMPS servers are checked against.
constexpr char kSystemCaBundle[] = "/etc/ssl/certs/ca-certificates.crt";

// Guards the calls that take a slot number from outside. The internal steps, such as launchStream
// and streamDown, index the slots without a check and rely on it.
bool isSlot(int n)
{
    return n >= 0 && n < OutputManager::kStreamSlots;
}

// A stream's picture side: even, and at least 16.
int streamSide(int value)
{
    // Clearing the lowest bit rounds down to even, as 4:2:0 video needs: 721 becomes 720, and 10
    // becomes 16.
    return value <= 16 ? 16 : value & ~1;
}

// Channels a stream carries for an audio layout text.
int streamChannels(const QString& layout)
{
    // Each output in the route stands for a stereo pair, so two outputs give 4 channels; an
    // input's route gives 2, and a route without outputs gives 0.
    const audio::AudioRoute route = audio::audioRouteFor(layout, 8);
    return route.input.isNull() ? int(2 * route.outputs.size()) : 2;
}

QString percentEncoded(const QString& text)
{
    // Encodes all reserved characters, so a key or password cannot end its own field in an
    // address: "a&b" becomes "a%26b".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// An SRT connection closed at once loses what the receiver has not
// acknowledged yet: the last fraction of a second of a stopped stream.
// Closed with a linger, it waits for that (kSrtLingerSec at most).
void lingerOnClose(QHash<QString, QString>* options)
{
    options->insert(QStringLiteral("linger"), QString::number(OutputManager::kSrtLingerSec));
}

// An SRT receiver plays each packet one latency after it was sent and drops
// what it still holds when the connection closes: a stopped SRT connection
// stays open that long (and a little more) after its last packet, within
// the drain's time.
void holdSrtClose(EncodeConfig* config)
{
    // Works from the finished address, so config->url must be set before the call. Other protocols
    // keep the closing time they had.
    if (!config->url.startsWith(QLatin1String("srt://"), Qt::CaseInsensitive))
        return;
    const QUrlQuery query{QUrl(config->url)};
    // The address carries the latency in microseconds; SRT's own default is 120 ms.
    const qint64 latencyUs = query.hasQueryItem(QStringLiteral("latency"))
        ? query.queryItemValue(QStringLiteral("latency")).toLongLong()
        : 120000;
    // From microseconds to milliseconds with 100 ms on top: a latency of 200000 holds the
    // connection for 300 ms, and no latency item for 220 ms, unless the cap is lower.
    config->closeHoldMs = int(std::clamp<qint64>(latencyUs / 1000 + 100, 0, OutputManager::kSrtHoldMaxMs));
}

} // namespace

// Keeps references to the engine, the renderer, the audio engine and the frames, so these must
// outlive the manager. The slots' timers are wired here once and are only started and stopped
// afterwards.
OutputManager::OutputManager(Engine& engine, RenderEngine& render, AudioEngine& audio, OutputFrames& frames,
                             QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , render_(render)
    , audio_(audio)
    , frames_(frames)
{
    for (int n = 0; n < kStreamSlots; ++n) {
        QTimer& timer = streams_[size_t(n)].retryTimer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        // The slot number is captured by value, because the loop variable is gone when the timer
        // fires.
        connect(&timer, &QTimer::timeout, this, [this, n] { retryIfDue(n); });
        QTimer& drain = streams_[size_t(n)].drain.timer;
        drain.setSingleShot(true);
        drain.setTimerType(Qt::PreciseTimer);
        connect(&drain, &QTimer::timeout, this, [this, n] { cutDrainIfDue(n); });
    }
    for (int n = 0; n < kSrtOutputs; ++n) {
        QTimer& timer = srts_[size_t(n)].retryTimer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this, n] { retrySrtIfDue(n); });
        QTimer& drain = srts_[size_t(n)].drain.timer;
        drain.setSingleShot(true);
        drain.setTimerType(Qt::PreciseTimer);
        connect(&drain, &QTimer::timeout, this, [this, n] { cutSrtDrainIfDue(n); });
    }
    // Only set up here: this timer runs while the multi-recorder does, whereas the log timer below
    // runs as long as the manager lives.
    mcTimer_.setInterval(1000);
    connect(&mcTimer_, &QTimer::timeout, this, &OutputManager::razuzOvurovChanged);
    logTimer_.setInterval(1000);
    connect(&logTimer_, &QTimer::timeout, this, &OutputManager::flushLogs);
    logTimer_.start();
}

// Stops all outputs while the members they use still exist. Stopping a stream only begins a drain,
// so each stop is followed by a cut that ends the drain at once.
OutputManager::~OutputManager()
{
    for (int n = 0; n < kStreamSlots; ++n) {
        const StreamSlot& slot = streams_[size_t(n)];
        // A slot can be active without a session while it waits for its next try.
        if (slot.session || slot.active)
            stopStream(n);
        // The program closes: it does not wait for the network.
        cutDrain(n, QStringLiteral("draining cut off: the program closes"));
    }
    for (int n = 0; n < kSrtOutputs; ++n) {
        if (srts_[size_t(n)].session || srts_[size_t(n)].active)
            stopSrtOutput(n);
        cutSrtDrain(n);
    }
    stopExternal();
    if (mcRunning_)
        stopRazuzOvurov();
    for (std::unique_ptr<RecordingSlot>& recording : recordings_)
        finishRecording(std::move(recording));
    for (int index = 0; index < int(wavs_.size()); ++index)
        dropWav(index);
}

// The clock behind the retry and drain deadlines. It need not agree with the QTimers, which is why
// relaunchDue compares again when a timer fires.
qint64 OutputManager::now() const
{
    return engine_.clock()->now();
}

double OutputManager::fps() const
{
    return render_.fps();
}

QSize OutputManager::masterSize() const
{
    return engine_.settings().display.outputSize;
}

// ---- pure rules ----

QString OutputManager::streamLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/logs/streaming");
}

// A text that does not pass as an address is replaced as a whole, since there is no telling which
// part of it is secret.
QString OutputManager::maskUrl(const QString& url)
{
    return isAddress(url) ? maskedAddress(url) : QString::fromUtf16(kSecretMask);
}

// Turns a destination into the address, container format and protocol options for FFmpeg. The SRT
// branch sends MPEG-TS and the RTMP branch FLV; anything else ends with *error set and false. *url
// and *format are written only on success.
bool OutputManager::resolveStream(const StreamDestination& destination, QString* url, QString* format,
                                  QHash<QString, QString>* options, QString* error)
{
    const QString service = destination.destination;
    if (service.isEmpty() || service == QLatin1String("None")) {
        *error = tr("목적지가 없습니다 (None)");
        return false;
    }
    if (outputs::needsLogin(service)) {
        *error = tr("%1은(는) 서비스 로그인이 필요해 아직 지원하지 않습니다. 서비스의 RTMP 주소와 스트림 키로 "
                    "Custom RTMP Server를 쓰세요.")
                     .arg(service);
        return false;
    }
    QString u = outputs::streamAddress(destination);
    if (u.isEmpty()) {
        *error = tr("URL이 비어 있습니다");
        return false;
    }
    options->clear();
    const QString key = destination.key.trimmed();
    const bool srtScheme = u.startsWith(QLatin1String("srt://"), Qt::CaseInsensitive);

    if (service == QLatin1String("Custom SRT Server") || srtScheme) {
        if (!srtScheme) {
            *error = tr("SRT URL은 srt://로 시작해야 합니다");
            return false;
        }
        QUrl address(u, QUrl::TolerantMode);
        QUrlQuery query(address);
        // Items the entered address holds win over the destination's fields.
        if (!query.hasQueryItem(QStringLiteral("mode")))
            query.addQueryItem(QStringLiteral("mode"), QStringLiteral("caller"));
        // In milliseconds, like small values typed into the address.
        qint64 latency = 200;
        if (query.hasQueryItem(QStringLiteral("latency")))
            latency = query.queryItemValue(QStringLiteral("latency")).toLongLong();
        // Removed and added again so that the query holds a single latency, now in microseconds:
        // 200 becomes 200000, and 120000 stays as it is.
        query.removeAllQueryItems(QStringLiteral("latency"));
        // Milliseconds become the microseconds FFmpeg takes; large values
        // are taken as microseconds already.
        query.addQueryItem(QStringLiteral("latency"), QString::number(latency < 10000 ? latency * 1000 : latency));
        // Encoded before it is added, because QUrlQuery takes its values in percent-encoded form;
        // a raw "&" in the key would begin a new item.
        if (!key.isEmpty() && !query.hasQueryItem(QStringLiteral("streamid")))
            query.addQueryItem(QStringLiteral("streamid"), percentEncoded(key));
        if (!destination.password.isEmpty() && !query.hasQueryItem(QStringLiteral("passphrase")))
            query.addQueryItem(QStringLiteral("passphrase"), percentEncoded(destination.password));
        if (!query.hasQueryItem(QStringLiteral("pkt_size")))
            query.addQueryItem(QStringLiteral("pkt_size"), QStringLiteral("1316"));
        address.setQuery(query);
        *url = address.toString(QUrl::FullyEncoded);
        *format = QStringLiteral("mpegts");
        lingerOnClose(options);
        return true;
    }

    const bool rtmps = u.startsWith(QLatin1String("rtmps://"), Qt::CaseInsensitive);
    if (rtmps || u.startsWith(QLatin1String("rtmp://"), Qt::CaseInsensitive)) {
        if (!key.isEmpty()) {
            while (u.endsWith(QLatin1Char('/')))
                u.chop(1);
            u += QLatin1Char('/') + key;
        }
        if (!destination.username.isEmpty() && !u.contains(QLatin1Char('@'))) {
            const int at = u.indexOf(QLatin1String("://")) + 3;
            u.insert(at,
                     percentEncoded(destination.username) + QLatin1Char(':') + percentEncoded(destination.password)
                         + QLatin1Char('@'));
        }
        *url = u;
        *format = QStringLiteral("flv");
        options->insert(QStringLiteral("rtmp_flashver"),
                        destination.userAgent.startsWith(QLatin1String("Wirecast"))
                            ? QStringLiteral("Wirecast/FM 1.0 (compatible; FMSc/1.0)")
                            : QStringLiteral("FMLE/3.0 (compatible; FMSc/1.0)"));
        options->insert(QStringLiteral("rtmp_live"), QStringLiteral("live"));
        if (rtmps) {
            // FFmpeg's TLS trusts any server unless asked to verify: without
            // this a man in the middle would receive the stream key.
            options->insert(QStringLiteral("tls_verify"), QStringLiteral("1"));
            if (QFileInfo(QString::fromLatin1(kSystemCaBundle)).isFile())
                options->insert(QStringLiteral("ca_file"), QString::fromLatin1(kSystemCaBundle));
        }
        return true;
    }
    *error = tr("URL은 rtmp:// 또는 rtmps://로 시작해야 합니다");
    return false;
}

// Builds the encoder configuration of a slot from the settings alone. When *error is not empty,
// the returned configuration is a default one and must not be launched. startStream calls it as a
// test, and launchStream calls it anew for each attempt, so a reconnection picks up settings
// changed in between.
EncodeConfig OutputManager::streamConfig(const StreamingConfig& streaming, int n, QSize sourceSize, double fps,
                                         QString* error)
{
    error->clear();
    EncodeConfig config;
    const int slot = std::clamp(n, 0, kStreamSlots - 1);
    QString url;
    QString format;
    QHash<QString, QString> options;
    if (!resolveStream(streaming.streamSlots[size_t(slot)], &url, &format, &options, error))
        return config;
    const StreamQuality& q = streaming.effectiveQuality(slot);
    // Added after resolveStream, which clears the options it is given. The value is in
    // microseconds.
    options.insert(QStringLiteral("rw_timeout"), QStringLiteral("10000000")); // 10 s
    config.url = url;
    config.format = format;
    config.options = options;
    config.elsewhereOnly = streaming.streamSlots[size_t(slot)].elsewhereOnly;
    config.width = sourceSize.width();
    config.height = sourceSize.height();
    fpsFraction(fps, &config.fpsNum, &config.fpsDen);
    // Sends every second picture when the programme is clearly faster than the quality allows: 60
    // against a limit of 30 is above 31.5 and gives 30. The 5 % margin keeps a programme of 30
    // whole under a limit of 29.97. A limit below 1 means none.
    config.frameStep = q.maxFps >= 1 && fps > q.maxFps * 1.05 ? 2 : 1;
    config.outWidth = streamSide(q.width);
    config.outHeight = streamSide(q.height);
    config.crop = q.crop;
    config.videoCodec = q.format;
    config.hardwareEncoder = q.hardwareEncoder;
    config.videoKbps = q.videoKbps;
    config.cbr = streaming.strictCbr;
    config.profile = q.profile;
    config.level = q.level;
    config.preset = q.preset;
    config.quality.clear();
    config.keyframeSec = streaming.keyframeSec;
    config.realtime = true;
    config.audioOn = true;
    config.audioCodec = QStringLiteral("aac");
    config.audioKbps = q.audioKbps;
    config.audioChannels = streamChannels(q.audioChannels);
    // Comes after config.url is set, since the holding time is read from the address.
    holdSrtClose(&config);
    return config;
}

// ---- stream slots ----

bool OutputManager::startStream(int n, QString& error)
{
    if (!isSlot(n)) {
        error = tr("스트림 번호가 잘못되었습니다");
        return false;
    }
    QString why;
    if (!libav::available(&why)) {
        error = tr("송출에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1").arg(why);
        return false;
    }
    // Only a test: a bad destination fails before any file or session exists.
    QString configError;
    streamConfig(engine_.settings().outputs.config.streaming, n, masterSize(), fps(), &configError);
    if (!configError.isEmpty()) {
        error = configError;
        return false;
    }

    StreamSlot& slot = streams_[size_t(n)];
    // The connection of the last stop is not kept waiting beside the new
    // one: a server may take only one stream of a key at a time.
    cutDrain(n, QStringLiteral("draining cut off: the stream was started again"));
    // Says that the stream is wanted, not that it is connected. It stays true through
    // reconnections and is cleared by stopStream or by an error that is not retried.
    slot.active = true;
    slot.attempts = 0;
    slot.lostBefore = 0;
    slot.logLines.clear();

    const QString folder = streamLogFolder();
    QDir().mkpath(folder);
    // Closed before the new name is set, as QFile does not take a new name while open. The cut
    // above must come first, because it writes the old connection's last line to the old file.
    slot.logFile.close();
    slot.logFile.setFileName(folder
                             + QStringLiteral("/stream%1 - %2.log")
                                   .arg(QString::number(n + 1),
                                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"))));
    // A log file that cannot be made does not hold up the stream; the lines are still kept in
    // memory for streamLog.
    if (!slot.logFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qWarning("ZEVO: stream log cannot be written: %s", qPrintable(slot.logFile.fileName()));
    writeStreamLog(n,
                   QStringLiteral("%1 %2, %3")
                       .arg(QCoreApplication::applicationName(), Settings::appVersion(), libav::versionText()));
    // The return value only says that connecting has begun. Whether it worked shows in the
    // engine's stream status.
    launchStream(n);
    return true;
}

// Makes one connection attempt, the first as well as each retry. Each attempt gets a new
// EncodeSession, and its result comes back through the two signals connected here.
void OutputManager::launchStream(int n)
{
    StreamSlot& slot = streams_[size_t(n)];
    const StreamingConfig& streaming = engine_.settings().outputs.config.streaming;
    QString error;
    const EncodeConfig config = streamConfig(streaming, n, masterSize(), fps(), &error);
    if (!error.isEmpty()) {
        // Settings that no longer give an address are not retried, since waiting would not mend
        // them.
        streamDown(n, error, false);
        return;
    }
    const StreamDestination& destination = streaming.streamSlots[size_t(n)];
    slot.destination = destination.destination;
    slot.maskedUrl = maskUrl(config.url);
    // Set up before the session can log or fail, as its messages may repeat the address. The key
    // is added both as entered and trimmed, because the address holds the trimmed form.
    slot.secrets = AddressMask(config.url, config.options);
    slot.secrets.addSecret(destination.key);
    slot.secrets.addSecret(destination.key.trimmed());
    slot.secrets.addSecret(destination.password);

    const StreamQuality& q = streaming.effectiveQuality(n);
    writeStreamLog(n,
                   QStringLiteral("Connecting %1 (%2, %3x%4 %5 kbps, audio %6 kbps, source Output %7)")
                       .arg(slot.maskedUrl, q.format, QString::number(config.outWidth),
                            QString::number(config.outHeight), QString::number(config.videoKbps),
                            QString::number(config.audioKbps), QString::number(q.source)));
    // The first attempt shows as connecting. Later ones show as reconnecting, together with the
    // error that made them necessary.
    if (slot.attempts < 1)
        engine_.setStreamStatus(n, StreamStatus::Connecting, QString());
    else
        engine_.setStreamStatus(n, StreamStatus::Reconnecting, slot.lastError);

    auto* session = new EncodeSession(render_, audio_, frames_, this);
    slot.session = session;
    // The asked level is captured by value, because the configuration is a local that is gone when
    // the connection opens.
    connect(session, &EncodeSession::opened, this, [this, n, session, asked = config.level](bool ok, const QString& text) {
        StreamSlot& current = streams_[size_t(n)];
        // A session that was dropped or is draining may still report. Acting on it would change
        // the state of its successor or of a stopped slot.
        if (current.session != session)
            return;
        if (!ok) {
            streamDown(n, text, true);
            return;
        }
        const LibavOutput::Stats stats = session->output.stats();
        QString line = QStringLiteral("Connected, encoder %1").arg(stats.encoder);
        // The quality's level is a floor: one too low for the stream's size,
        // rate or bit rate is raised, and the log names both.
        if (!stats.level.isEmpty() && stats.level != asked)
            line += QStringLiteral(", H.264 level %1 (level %2 does not carry this size, rate and bit rate)")
                        .arg(stats.level, asked);
        writeStreamLog(n, line);
        engine_.setStreamStatus(n, StreamStatus::Live, QString());
    });
    connect(session, &EncodeSession::failed, this, [this, n, session](const QString& text) {
        if (streams_[size_t(n)].session == session)
            streamDown(n, text, true);
    });
    // The route must be in place before start(). The null id says that an output is streamed, not
    // a single input.
    session->route = audio::audioRouteFor(q.audioChannels, 8);
    session->start(config, std::clamp(q.source, 1, 4), QUuid());
}

// Moves the lines a session has gathered into the slot's log, with the secrets masked. It must run
// before a session is deleted, or its last lines would be lost; a null session is passed over.
void OutputManager::drainSessionLog(int n, EncodeSession* session)
{
    if (!session)
        return;
    const StreamSlot& slot = streams_[size_t(n)];
    for (const QString& line : session->output.takeLog())
        writeStreamLog(n, QStringLiteral("ffmpeg: ") + slot.secrets.apply(line));
}

// Ends the slot's session without letting it finish, for a connection that is already lost.
// stopStream uses a drain instead.
void OutputManager::dropSession(int n)
{
    StreamSlot& slot = streams_[size_t(n)];
    EncodeSession* session = slot.session;
    if (!session)
        return;
    // Cleared before the session is stopped, so that a failure it reports on the way down no
    // longer matches the slot and does not call streamDown again.
    slot.session = nullptr;
    // Its losses stay in the slot's total until the next start.
    slot.lostBefore += session->lost().total();
    // Aborting joins the output's worker, which frees its FFmpeg objects
    // before anything else is launched; the session object follows as soon
    // as the event loop runs.
    session->stop(false);
    session->deleteLater();
}

// The way out for failed openings, lost connections and bad settings. With `retry` the slot stays
// active and waits for its next attempt; without it the slot is switched off and the user gets a
// message.
void OutputManager::streamDown(int n, const QString& error, bool retry)
{
    StreamSlot& slot = streams_[size_t(n)];
    const QString text = slot.secrets.apply(error);
    // Before dropSession, which takes the session away from the slot along with the lines that may
    // explain the error.
    drainSessionLog(n, slot.session);
    dropSession(n);
    slot.lastError = text;
    writeStreamLog(n, QStringLiteral("Error: %1").arg(text));
    if (retry && slot.active) {
        ++slot.attempts;
        engine_.setStreamStatus(n, StreamStatus::Reconnecting, tr("%1 (5초 뒤 다시 연결)").arg(text));
        // The deadline is set on the engine's clock and the timer for the same span. Whichever
        // check comes first after the deadline launches the stream.
        slot.retryAt = now() + kRetryMs;
        slot.retryTimer.start(int(kRetryMs));
        return;
    }
    slot.active = false;
    engine_.setStreamStatus(n, StreamStatus::Error, text);
    emit message(tr("송출 %1 오류: %2").arg(QString::number(n + 1), text));
}

// Decides for retries and drains alike whether a deadline has passed; -1 means that none is set.
// When it has passed, it clears the deadline, so the timer and runDueRetries cannot both act on
// it. A true result is thus given once and must be used.
bool OutputManager::relaunchDue(QTimer& timer, qint64& retryAt) const
{
    if (retryAt < 0)
        return false;
    const qint64 left = retryAt - now();
    if (left > 0) {
        // The timer fired before the engine's clock got there: with a deadline at 12000 and the
        // clock at 11990 it is started for the remaining 10 ms. The cap makes sure that a far
        // deadline is looked at again in between.
        timer.start(int(std::min(left, kRetryMs)));
        return false;
    }
    retryAt = -1;
    timer.stop();
    return true;
}

// Launches only a slot that is still wanted and whose time has come; an early call just sets the
// timer again.
void OutputManager::retryIfDue(int n)
{
    StreamSlot& slot = streams_[size_t(n)];
    if (relaunchDue(slot.retryTimer, slot.retryAt) && slot.active)
        launchStream(n);
}

// Lets a stopped session send what it still holds, for kDrainMs at most. The caller must have
// taken the session out of its slot. `drain` is captured by reference, which holds because it is
// part of a slot that lives as long as the manager. `ended` may already run inside this call, when
// the session ends at once.
void OutputManager::beginDrain(Drain& drain, EncodeSession* session, std::function<void(bool, const QString&)> ended)
{
    // Stored and connected before stop(true), because the handler compares with drain.session and
    // the end may come immediately.
    drain.session = session;
    drain.until = now() + kDrainMs;
    drain.timer.start(int(kDrainMs));
    connect(session, &EncodeSession::finished, this,
            [&drain, session, ended = std::move(ended)](bool ok, const QString& error) {
                if (drain.session == session)
                    ended(ok, error);
            });
    // The queued pictures, the encoder's delayed ones and the trailer go
    // out; a session that has not connected yet ends at once.
    session->stop(true);
}

// Empties the drain and passes its session to the caller, who must delete it. A second call
// returns null, so the end of a drain is handled once, whether it finished or was cut.
EncodeSession* OutputManager::takeDrain(Drain& drain)
{
    EncodeSession* session = drain.session;
    drain.session = nullptr;
    drain.until = -1;
    drain.timer.stop();
    return session;
}

// Leaves the drain's own fields alone: the callers empty it with takeDrain, before or after this
// call.
void OutputManager::abortDrain(EncodeSession* session)
{
    // Its "Cancelled." is not reported.
    disconnect(session, &EncodeSession::finished, this, nullptr);
    // Aborting interrupts a write the network holds up and joins the
    // output's worker.
    session->stop(false);
}

// The session is tested first, because relaunchDue clears the deadline when it has passed. After a
// true result the caller has to cut the drain.
bool OutputManager::drainDue(Drain& drain) const
{
    return drain.session && relaunchDue(drain.timer, drain.until);
}

void OutputManager::cutDrainIfDue(int n)
{
    if (drainDue(streams_[size_t(n)].drain))
        cutDrain(n, QStringLiteral("draining cut off after %1 ms").arg(kDrainMs));
}

// Ends a drain early and gives the reason to the log. The session is aborted first, so that
// endDrain reads counts that no longer change.
void OutputManager::cutDrain(int n, const QString& how)
{
    EncodeSession* session = streams_[size_t(n)].drain.session;
    if (!session)
        return;
    abortDrain(session);
    endDrain(n, how);
}

// Closes a stream's drain, finished or cut. The session's last lines and counts are read before it
// is deleted, and the log file is closed last so that the "Stopped" line still reaches it.
void OutputManager::endDrain(int n, const QString& how)
{
    StreamSlot& slot = streams_[size_t(n)];
    EncodeSession* session = takeDrain(slot.drain);
    if (!session)
        return;
    drainSessionLog(n, session);
    const LibavOutput::Stats stats = session->output.stats();
    writeStreamLog(n,
                   QStringLiteral("Stopped: %1 frames, %2 dropped, %3 bytes, %4")
                       .arg(QString::number(stats.framesWritten), QString::number(session->lost().total()),
                            QString::number(stats.bytes), how));
    session->deleteLater();
    slot.logFile.close();
}

bool OutputManager::streamDraining(int n) const
{
    return isSlot(n) && streams_[size_t(n)].drain.session;
}

bool OutputManager::srtOutputDraining(int n) const
{
    return n >= 0 && n < kSrtOutputs && srts_[size_t(n)].drain.session;
}

void OutputManager::cutSrtDrainIfDue(int n)
{
    if (drainDue(srts_[size_t(n)].drain))
        cutSrtDrain(n);
}

// An SRT output keeps no log, so the session is simply taken, aborted and deleted. With no drain
// under way this does nothing.
void OutputManager::cutSrtDrain(int n)
{
    if (EncodeSession* session = takeDrain(srts_[size_t(n)].drain)) {
        abortDrain(session);
        session->deleteLater();
    }
}

void OutputManager::retrySrtIfDue(int n)
{
    SrtSlot& slot = srts_[size_t(n)];
    if (relaunchDue(slot.retryTimer, slot.retryAt) && slot.active)
        launchSrt(n);
}

// Looks at all deadlines without waiting for the timers. What is not due yet only gets its timer
// started again, so it may be called at any time.
void OutputManager::runDueRetries()
{
    for (int n = 0; n < kStreamSlots; ++n) {
        retryIfDue(n);
        cutDrainIfDue(n);
    }
    for (int n = 0; n < kSrtOutputs; ++n) {
        retrySrtIfDue(n);
        cutSrtDrainIfDue(n);
    }
}

// Switches the slot off at once and lets the connection finish in the background. The status reads
// Off while the drain may still be sending; streamDraining tells of that.
void OutputManager::stopStream(int n)
{
    if (!isSlot(n))
        return;
    StreamSlot& slot = streams_[size_t(n)];
    slot.active = false;
    // The retry is cancelled with its deadline, so a slot stopped between two attempts does not
    // connect again.
    slot.retryTimer.stop();
    slot.retryAt = -1;
    if (EncodeSession* session = slot.session) {
        // Nothing more is fed from here on: the losses are final.
        const EncodeSession::Lost lost = session->lost();
        drainSessionLog(n, session);
        // Every picture the stream lacked, and by cause.
        writeStreamLog(n, QStringLiteral("Dropped by cause: render read-back %1, render timing %2, encoder queue %3")
                              .arg(lost.renderReadback)
                              .arg(lost.renderTiming)
                              .arg(lost.queue));
        // Taken out of the slot before the drain begins, so an error during draining goes to the
        // handler below and not to streamDown, which would reconnect.
        slot.session = nullptr;
        // Added to the total, so that the run's losses can still be read once the slot has no
        // session.
        slot.lostBefore += lost.total();
        beginDrain(slot.drain, session, [this, n](bool ok, const QString& error) {
            // The slot is looked up again when the drain ends, and its secrets then mask the error
            // before it goes to the log.
            endDrain(n,
                     ok ? QStringLiteral("drained")
                        : QStringLiteral("draining failed: %1").arg(streams_[size_t(n)].secrets.apply(error)));
        });
    }
    // With a drain under way the file stays open for its last lines, and endDrain closes it. The
    // drain may also have ended within beginDrain; then the file is already closed, and closing it
    // again does no harm.
    if (!slot.drain.session)
        slot.logFile.close();
    engine_.setStreamStatus(n, StreamStatus::Off, QString());
}

// Writes the text as it is given, so a caller must mask addresses and keys first.
void OutputManager::writeStreamLog(int n, const QString& text)
{
    StreamSlot& slot = streams_[size_t(n)];
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        + QStringLiteral(", ") + text;
    slot.logLines.push_back(line);
    // Only the newest kLogLines lines stay in memory, while the file keeps them all.
    while (slot.logLines.size() > size_t(kLogLines))
        slot.logLines.pop_front();
    if (slot.logFile.isOpen()) {
        slot.logFile.write(line.toUtf8() + '\n');
        // Flushed after each line, so the log is complete up to the last event if the program ends
        // abruptly.
        slot.logFile.flush();
    }
}

// Runs each second and collects the sessions' lines while they work, including those of a session
// that is still draining.
void OutputManager::flushLogs()
{
    for (int n = 0; n < kStreamSlots; ++n) {
        drainSessionLog(n, streams_[size_t(n)].session);
        drainSessionLog(n, streams_[size_t(n)].drain.session);
    }
    // An external output that lost frames says so, at most every 10 s.
    for (ExternalEntry& entry : externals_) {
        const quint64 loss = entry.backend->counts().notWritten();
        // The loss is a running total, so it is compared with the total last reported: a loss that
        // has stopped growing is not logged again. The time begins at the output's start, which
        // puts the first report at least kExternalLogMs after it.
        if (loss > entry.loggedLoss && now() - entry.loggedAtMs >= kExternalLogMs) {
            logExternal(entry);
            entry.loggedLoss = loss;
            entry.loggedAtMs = now();
        }
    }
}

void OutputManager::logExternal(const ExternalEntry& entry) const
{
    const ExternalBackend::Counts c = entry.backend->counts();
    qInfo("External output %d: %llu programme frames written, %llu not written (%llu never came to it, "
          "%llu replaced by a newer one before they were written)",
          entry.number, qulonglong(c.written), qulonglong(c.notWritten()), qulonglong(c.missed),
          qulonglong(c.replaced));
}

QList<OutputManager::ExternalRow> OutputManager::externalRows() const
{
    QList<ExternalRow> rows;
    for (const ExternalEntry& entry : externals_) {
        ExternalRow row;
        row.number = entry.number;
        row.name = entry.backend->name();
        row.size = entry.size;
        const ExternalBackend::Counts counts = entry.backend->counts();
        row.written = counts.written;
        row.notWritten = counts.notWritten();
        const qint64 liveMs = now() - entry.startedMs;
        // An average since the output started, not the present rate: 600 frames in 10000 ms give
        // 60. A time of 0 gives 0 instead of a division by zero.
        row.fps = liveMs > 0 ? double(row.written) * 1000.0 / double(liveMs) : 0.0;
        rows.append(row);
    }
    return rows;
}

// Joins the engine's status with the slot's figures. A slot number out of range gives a plain Off.
// Between two sessions the encoder's figures keep their defaults, while the attempts, the losses
// of the run and the address remain.
OutputManager::StreamInfo OutputManager::streamInfo(int n) const
{
    StreamInfo info;
    info.status = StreamStatus::Off;
    if (!isSlot(n))
        return info;
    const StreamSlot& slot = streams_[size_t(n)];
    const StreamState& state = engine_.state().outputs.streams[size_t(n)];
    info.status = state.status;
    info.statusText = state.message;
    info.destination = slot.destination;
    info.url = slot.maskedUrl;
    info.attempts = slot.attempts;
    info.logFile = slot.logFile.fileName().isEmpty() ? QString() : QFileInfo(slot.logFile.fileName()).fileName();
    // -1 when no retry is waiting. An overdue one shows 0, not a negative time.
    info.retryInMs = slot.retryAt < 0 ? -1 : std::max<qint64>(0, slot.retryAt - now());
    if (isStreamRunning(state.status))
        info.liveMs = engine_.state().outputs.streamSeconds(n, now()) * 1000;
    // Starts from the sessions already dropped and adds the current one below: 12 lost before and
    // 3 now give 15, while `dropped` shows 3.
    info.droppedRun = slot.lostBefore;
    if (slot.session) {
        const LibavOutput::Stats stats = slot.session->output.stats();
        info.encoder = stats.encoder;
        info.kbps = stats.kbps;
        info.frames = stats.framesWritten;
        const EncodeSession::Lost lost = slot.session->lost();
        info.dropped = lost.total();
        info.droppedReadback = lost.renderReadback;
        info.droppedTiming = lost.renderTiming;
        info.droppedRun += info.dropped;
        info.bytes = stats.bytes;
        info.queued = stats.queued;
        info.writingMs = stats.writingMs;
    }
    return info;
}

QList<QString> OutputManager::streamLog(int n) const
{
    if (!isSlot(n))
        return {};
    const std::deque<QString>& lines = streams_[size_t(n)].logLines;
    return QList<QString>(lines.cbegin(), lines.cend());
}

// ---- SRT outputs ----

EncodeConfig OutputManager::srtConfig(const OutputNetConfig& net, QSize sourceSize, double fps, QString* error)
{
    error->clear();
    EncodeConfig config;
    const QString mode = net.srtType.toLower();
    // A listener waits for the other side to connect, so it is the one mode that needs no host.
    const bool listener = mode == QLatin1String("listener");
    const QString host = net.srtHost.trimmed();
    if (!listener && host.isEmpty()) {
        *error = tr("SRT 호스트 이름이 비어 있습니다");
        return config;
    }
    QUrl address = outputs::srtOutputAddress(net);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), percentEncoded(mode));
    // The setting is in milliseconds and the address takes microseconds, so 120 becomes 120000. It
    // is widened first so that a large setting does not overflow an int.
    query.addQueryItem(QStringLiteral("latency"), QString::number(qint64(net.srtLatencyMs) * 1000));
    // The key length only goes with a passphrase; without one the stream is not encrypted.
    if (!net.srtPassphrase.isEmpty()) {
        query.addQueryItem(QStringLiteral("passphrase"), percentEncoded(net.srtPassphrase));
        query.addQueryItem(QStringLiteral("pbkeylen"), QString::number(net.srtKeyLength));
    }
    if (!net.srtStreamId.isEmpty())
        query.addQueryItem(QStringLiteral("streamid"), percentEncoded(net.srtStreamId));
    query.addQueryItem(QStringLiteral("pkt_size"), QStringLiteral("1316"));
    address.setQuery(query);
    config.url = address.toString(QUrl::FullyEncoded);
    config.format = QStringLiteral("mpegts");
    config.elsewhereOnly = net.srtElsewhereOnly;
    lingerOnClose(&config.options);
    // Reads the latency back from the address, so it must come after config.url.
    holdSrtClose(&config);
    config.width = sourceSize.width();
    config.height = sourceSize.height();
    fpsFraction(fps, &config.fpsNum, &config.fpsDen);
    // A resolution that matches none of the names below keeps the master size.
    QSize out = sourceSize;
    if (net.resolution == QLatin1String("HD1080"))
        out = QSize(1920, 1080);
    else if (net.resolution == QLatin1String("HD720"))
        out = QSize(1280, 720);
    else if (net.resolution == QLatin1String("SD")) {
        // SD depends on the frame rate: 25 or 50, within 0.1, gives 576 lines, and other rates
        // such as 29.97 give 480.
        const bool pal = std::abs(fps - 25) <= 0.1 || std::abs(fps - 50) <= 0.1;
        out = pal ? QSize(720, 576) : QSize(720, 480);
    }
    config.outWidth = out.width();
    config.outHeight = out.height();
    config.videoCodec = net.srtCodec;
    config.hardwareEncoder = net.srtHardwareEncoder;
    config.videoKbps = net.srtVideoKbps;
    config.cbr = net.srtCbr;
    config.profile = QStringLiteral("Main");
    config.keyframeSec = net.srtKeyframeSec;
    config.realtime = true;
    config.audioOn = true;
    config.audioCodec = QStringLiteral("aac");
    config.audioKbps = net.srtAudioKbps;
    config.audioChannels = streamChannels(net.audioChannels);
    config.splitStereo = net.srtSplitStereo;
    config.audioFirst = true;
    return config;
}

bool OutputManager::startSrtOutput(int n, QString& error)
{
    if (n < 0 || n >= kSrtOutputs) {
        error = tr("출력 번호가 잘못되었습니다");
        return false;
    }
    QString why;
    if (!libav::available(&why)) {
        error = tr("SRT 출력에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1").arg(why);
        return false;
    }
    QString configError;
    // Only a check: the configuration is thrown away and built again in launchSrt, but a bad
    // setting is reported here before the slot becomes active.
    srtConfig(engine_.settings().outputs.config.net[size_t(n)], masterSize(), fps(), &configError);
    if (!configError.isEmpty()) {
        error = configError;
        return false;
    }
    // The connection of the last stop is not kept waiting beside the new
    // one: a listener's port is the new one's.
    cutSrtDrain(n);
    srts_[size_t(n)].active = true;
    launchSrt(n);
    return true;
}

// Makes one connection attempt, for the start and for each retry, and shows the output as on while
// it connects. Both signals lead to srtDown when something fails.
void OutputManager::launchSrt(int n)
{
    SrtSlot& slot = srts_[size_t(n)];
    const OutputNetConfig& net = engine_.settings().outputs.config.net[size_t(n)];
    QString ignored;
    const EncodeConfig config = srtConfig(net, masterSize(), fps(), &ignored);
    slot.secrets = AddressMask(config.url, config.options);
    slot.secrets.addSecret(net.srtPassphrase);
    auto* session = new EncodeSession(render_, audio_, frames_, this);
    slot.session = session;
    engine_.setSrtOutputStatus(n, true, tr("연결 중: %1").arg(maskUrl(config.url)));
    connect(session, &EncodeSession::opened, this, [this, n, session](bool ok, const QString& text) {
        if (srts_[size_t(n)].session != session)
            return;
        if (ok)
            engine_.setSrtOutputStatus(n, true, tr("송출 중"));
        else
            srtDown(n, session, text);
    });
    connect(session, &EncodeSession::failed, this,
            [this, n, session](const QString& text) { srtDown(n, session, text); });
    session->route = audio::audioRouteFor(net.audioChannels, 8);
    // Slots count from 0 and outputs from 1, so slot 0 sends Output 1.
    session->start(config, n + 1, QUuid());
}

// Drops a failed session and, while the output is wanted, sets the next attempt. A session that is
// no longer the slot's is ignored, so a second report from the same session does not set a second
// retry.
void OutputManager::srtDown(int n, EncodeSession* session, const QString& text)
{
    SrtSlot& slot = srts_[size_t(n)];
    if (slot.session != session)
        return;
    // Cleared before the stop, so that a signal sent during it finds no match.
    slot.session = nullptr;
    session->stop(false);
    session->deleteLater();
    const QString shown = slot.secrets.apply(text);
    if (!slot.active) {
        engine_.setSrtOutputStatus(n, false, shown);
        return;
    }
    // The output stays marked as on while it waits, with the masked error as its text.
    engine_.setSrtOutputStatus(n, true, tr("%1 (5초 뒤 다시 연결)").arg(shown));
    slot.retryAt = now() + kRetryMs;
    slot.retryTimer.start(int(kRetryMs));
}

// Cancels a waiting retry and lets an open session drain. The output shows as off immediately,
// even if the last pictures are still going out.
void OutputManager::stopSrtOutput(int n)
{
    if (n < 0 || n >= kSrtOutputs)
        return;
    SrtSlot& slot = srts_[size_t(n)];
    slot.active = false;
    slot.retryTimer.stop();
    slot.retryAt = -1;
    if (EncodeSession* session = slot.session) {
        slot.session = nullptr;
        // How the drain ended does not matter here; the session only has to be taken and deleted.
        beginDrain(slot.drain, session, [this, n](bool, const QString&) {
            if (EncodeSession* drained = takeDrain(srts_[size_t(n)].drain))
                drained->deleteLater();
        });
    }
    engine_.setSrtOutputStatus(n, false, QString());
}

// ---- external outputs ----

bool OutputManager::startExternal(QString& error)
{
    // Begins from an empty list, so a second start applies the present settings and does not
    // double the outputs.
    stopExternal();
    const OutputConfig& outputs = engine_.settings().outputs.config;
    QStringList problems;
    for (int i = 0; i < int(outputs.external.size()); ++i) {
        const ExternalConfig& record = outputs.external[size_t(i)];
        const int n = i + 1;
        // Only noted as a problem: the virtual device of the same record is still started if it is
        // switched on.
        if (record.renderer)
            problems << tr("외부 %1: 외부 렌더러 장치가 없습니다 (캡처 카드 백엔드 미설치)").arg(n);
        if (!record.virtualDevice)
            continue;

        // The master size is the fallback for a virtual size that cannot be read. "1280x720"
        // splits into two numbers and is used, while "1280x" or a side below 1 is not.
        QSize size = masterSize();
        if (record.useStreamingSettings) {
            const StreamQuality& q = outputs.streaming.streamSlots[0].quality;
            size = QSize(q.width, q.height);
        } else {
            const QStringList parts = record.virtualSize.split(QLatin1Char('x'));
            bool wOk = false;
            bool hOk = false;
            const int w = parts.size() == 2 ? parts[0].toInt(&wOk) : 0;
            const int h = parts.size() == 2 ? parts[1].toInt(&hOk) : 0;
            if (wOk && hOk && w >= 1 && h >= 1)
                size = QSize(w, h);
        }
        auto backend = std::make_shared<SharedMemoryExternal>();
        QString why;
        // A record that fails to open is noted and left out; the others still start.
        if (!backend->open(n, record, size, fps(), &why)) {
            problems << tr("외부 %1: %2").arg(QString::number(n), why);
            continue;
        }

        const int delayMs = clampAudioDelayMs(record.audioDelayMs);
        auto pictures = std::make_shared<FrameDelay>();
        // One signed delay serves both ways by holding back either side. A negative one delays the
        // picture: -200 ms become 200000000 ns here and 0 frames for the sound.
        pictures->delay = delayMs < 0 ? -qint64(delayMs) * 1000000 : 0;
        ExternalEntry entry;
        entry.backend = backend;
        entry.number = n;
        entry.size = size;
        entry.startedMs = now();
        entry.loggedAtMs = entry.startedMs;
        // The sink and the tap reach the backend by plain pointer: stopExternal
        // removes both before it closes and releases the backend.
        ExternalBackend* target = backend.get();
        entry.sinkId = frames_.addOutputSink(n, [pictures, target](const CpuFrame& frame) {
            // push() gives back the picture that is now due together with its time; a null one
            // means that none is due yet, and nothing is sent.
            qint64 shown = 0;
            const QImage picture = pictures->push(frame.image, frame.timeNs, &shown);
            if (!picture.isNull())
                target->pushVideo(picture, shown);
        });

        const audio::AudioRoute route = audio::audioRouteFor(record.audioChannels, 16);
        const int channels = route.input.isNull() ? int(2 * route.outputs.size()) : 2;
        // A route without channels gets no tap, and the entry's tapId keeps its default.
        if (channels > 0) {
            auto line = std::make_shared<audio::AudioDelayLine>();
            // A positive delay holds back the sound instead, at 48 frames per millisecond: 100 ms
            // are 4800 frames.
            line->configure(channels, std::max(delayMs, 0) * 48);
            auto scratch = std::make_shared<std::vector<float>>();
            entry.tapId = addRouteTap(
                audio_, route, [line, scratch, target](const float* samples, int tapChannels, int count, qint64) {
                    // Without a delay the samples go straight to the backend, without a copy.
                    if (line->delayFrames() < 1) {
                        target->pushAudio(samples, count);
                        return;
                    }
                    const size_t needed = size_t(tapChannels) * size_t(count);
                    if (scratch->size() < needed)
                        scratch->resize(needed);
                    // The delay line works in place and the tap's samples are read-only, so they
                    // are copied first. The buffer is kept between calls and only grows, which
                    // avoids an allocation for every block.
                    std::copy(samples, samples + needed, scratch->begin());
                    line->process(scratch->data(), count);
                    target->pushAudio(scratch->data(), count);
                });
        }
        // Added once the backend is open and its sink and tap are in place, so stopExternal finds
        // complete entries.
        externals_.append(entry);
    }

    // Nothing started: the error lists what went wrong or, if no record asked for an output, says
    // that none is set up.
    if (externals_.isEmpty()) {
        error = problems.isEmpty() ? tr("외부 출력 장치가 설정되지 않았습니다 (설정 > 외부 출력)")
                                   : problems.join(QStringLiteral("; "));
        return false;
    }
    // Some outputs run and others failed, so the failures are told as a message and the start
    // still counts as a success.
    if (!problems.isEmpty())
        emit message(problems.join(QStringLiteral("; ")));
    engine_.setExternalStatus(true);
    return true;
}

// Takes the outputs down in a fixed order: sink and tap first, so that nothing is pushed any more,
// then the backend, whose final counts go to the log.
void OutputManager::stopExternal()
{
    const bool had = !externals_.isEmpty();
    for (const ExternalEntry& entry : std::as_const(externals_)) {
        frames_.removeSink(entry.sinkId);
        if (entry.tapId)
            audio_.removeTap(entry.tapId);
        entry.backend->close();
        logExternal(entry);
    }
    externals_.clear();
    // The engine is told only when there is something to change, either outputs that ran or a
    // status still set to on.
    if (had || engine_.state().outputs.externalOn)
        engine_.setExternalStatus(false);
}

} // namespace tolv::media

#include "moc_outputmanager.cpp"
