/*
 * Keeps a player page in step with its input by comparing what the input wants (wanted_) with what
 * the page was last told (sent_) and sending the difference. apply fills wanted_ and runs
 * sendChanges, which does nothing until the ready event in handleMessage runs it again. A seek
 * waits in seekHeldForReady_ before ready and in seekThrottled_ between two sends, while
 * seekTarget_ lets handleMessage recognise positions from before the jump. In the other direction
 * handleMessage updates status_ and passes position, status and the end to the engine. Time stamps
 * set by send and sendSeek separate late echoes from real changes.
 */
#include "youtube/youtubeplayerlink.h"

#include "youtube/youtubereports.h"
#include "engine/engine.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::media {

namespace {

// Long before any reading of the clock.
constexpr qint64 kNever = std::numeric_limits<qint64>::min() / 4;
// The watchdog's log text names the same 20 s; change both together.
constexpr int kReadyWaitMs = 20000;
constexpr int kSeekGapMs = 200;
// After a seek to 60000, a position of 58000 is 2000 off and withheld; 59000 is 1000 off, is
// reported and ends the settling.
constexpr qint64 kSettleDistanceMs = 1500;
// Past this time a far position is reported after all, so a player that landed elsewhere does not
// hide its position for good.
constexpr qint64 kSettleTimeMs = 2500;
// A play or pause in the player this long after our last command was the player's own.
constexpr qint64 kOwnChangeMs = 1499;

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

YouTubePlayerLink::YouTubePlayerLink(const InputItem& item, Engine& engine, Sender sender, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , key_(item.key)
    , sender_(std::move(sender))
    , lastSeekSentAt_(kNever)
    , lastCommandAt_(kNever)
{
    status_.live = item.youtube.liveHint;
    // Precise: the failure names the wait, so it never comes before it.
    watchdog_.setTimerType(Qt::PreciseTimer);
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(kReadyWaitMs);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        if (!ready_)
            pageFailed(QStringLiteral("no answer from the player in 20 s"), -2);
    });
    watchdog_.start();
    throttle_.setSingleShot(true);
    connect(&throttle_, &QTimer::timeout, this, [this] {
        if (!ready_ || seekThrottled_ < 0)
            return;
        const qint64 target = seekThrottled_;
        seekThrottled_ = -1;
        sendSeek(target);
    });
    // The count the input arrives with is taken as already served; only a later change of
    // loadCount makes sendChanges send a load.
    loadSent_ = item.youtube.loadCount;
    apply(item);
}

qint64 YouTubePlayerLink::now() const
{
    return engine_.clock()->now();
}

void YouTubePlayerLink::apply(const InputItem& item)
{
    const youtube::Params& p = item.youtube;
    wanted_.playing = item.playing;
    // A list is never looped by the player, so the end of one entry arrives here as an end and not
    // as a repeat.
    wanted_.loop = item.loop && !youtube::isList(p);
    wanted_.mute = p.playerMuted;
    wanted_.volume = p.playerVolume;
    wanted_.next = p.nextRequests;
    wanted_.previous = p.previousRequests;
    loadWanted_ = p.loadCount;
    videoId_ = p.videoId;
    start_ = p.start;
    end_ = p.end;
    live_ = p.liveHint;
    seekStart_ = p.start;
    sendChanges();
}

void YouTubePlayerLink::send(const QJsonObject& command)
{
    // Stamped for every command, volume and seek included; handleMessage measures from it whether
    // a play or pause was the player's own.
    lastCommandAt_ = now();
    if (sender_)
        sender_(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
}

void YouTubePlayerLink::sendChanges()
{
    // Nothing is lost by returning: wanted_ keeps the newest state, and the ready event calls this
    // again.
    if (!ready_)
        return;
    // The load goes first because it discards a waiting seek, which belonged to the video before,
    // and because the commands below are meant for the new video.
    if (loadWanted_ != loadSent_ && youtube::isVideoId(videoId_))
        sendLoad();
    const bool first = !firstSent_;
    if (first || wanted_.mute != sent_.mute)
        send({{QStringLiteral("cmd"), QStringLiteral("mute")}, {QStringLiteral("on"), wanted_.mute}});
    if (first || wanted_.volume != sent_.volume)
        send({{QStringLiteral("cmd"), QStringLiteral("volume")}, {QStringLiteral("v"), wanted_.volume}});
    if (first || wanted_.loop != sent_.loop)
        send({{QStringLiteral("cmd"), QStringLiteral("loop")}, {QStringLiteral("on"), wanted_.loop}});
    // A seek held for ready replaces a throttled one, and it goes out before play so that playback
    // does not begin at the old place.
    if (seekHeldForReady_ >= 0) {
        const qint64 target = seekHeldForReady_;
        seekHeldForReady_ = -1;
        seekThrottled_ = -1;
        throttle_.stop();
        sendSeek(target);
    }
    // Next and previous requests counted before the first sending are not replayed: with next at 5
    // on the first sending nothing is sent, and a later 6 sends one "next".
    if (first) {
        if (wanted_.playing)
            send({{QStringLiteral("cmd"), QStringLiteral("play")}});
    } else {
        // next and previous are running counts, so each step is one command: sent 2 and wanted 4
        // give two.
        for (int i = sent_.next; i < wanted_.next; ++i)
            send({{QStringLiteral("cmd"), QStringLiteral("next")}});
        for (int i = sent_.previous; i < wanted_.previous; ++i)
            send({{QStringLiteral("cmd"), QStringLiteral("previous")}});
        if (wanted_.playing != sent_.playing)
            send({{QStringLiteral("cmd"), wanted_.playing ? QStringLiteral("play") : QStringLiteral("pause")}});
    }
    sent_ = wanted_;
    loadSent_ = loadWanted_;
    firstSent_ = true;
}

void YouTubePlayerLink::sendLoad()
{
    // handleMessage only ever turns live on, so this is where a new video gets back to its own
    // hint.
    status_.live = live_;
    status_.error = 0;
    status_.buffering = false;
    seekHeldForReady_ = -1;
    seekThrottled_ = -1;
    // With the old target left in place, the first positions of the new video could be withheld as
    // far from it.
    seekTarget_ = -1;
    throttle_.stop();
    send({{QStringLiteral("cmd"), QStringLiteral("load")},
          {QStringLiteral("v"), videoId_},
          {QStringLiteral("start"), start_},
          {QStringLiteral("end"), end_},
          {QStringLiteral("live"), live_},
          {QStringLiteral("play"), wanted_.playing}});
}

void YouTubePlayerLink::seek(qint64 ms)
{
    qint64 target = ms;
    // Zero or less means the start point if there is one: with a start of 30, seek(0) goes to
    // 30000, while seek(10000) stays 10000.
    if (target <= 0 && seekStart_ > 0)
        target = qint64(seekStart_) * 1000;
    else if (target < 0)
        target = 0;
    seekTarget_ = target;
    if (!ready_) {
        seekHeldForReady_ = target;
        return;
    }
    // kNever is a quarter of the smallest value, so this difference does not overflow and the
    // first seek goes out at once.
    const qint64 since = now() - lastSeekSentAt_;
    if (!throttle_.isActive() && since >= kSeekGapMs) {
        sendSeek(target);
        return;
    }
    // The newest target wins. If the last seek went out 50 ms ago the timer runs 150 ms, and
    // further seeks in that time only replace the target without restarting it.
    seekThrottled_ = target;
    if (!throttle_.isActive())
        throttle_.start(int(std::clamp<qint64>(kSeekGapMs - since, 1, kSeekGapMs)));
}

void YouTubePlayerLink::sendSeek(qint64 targetMs)
{
    lastSeekSentAt_ = now();
    send({{QStringLiteral("cmd"), QStringLiteral("seek")}, {QStringLiteral("t"), double(targetMs) / 1000.0}});
}

void YouTubePlayerLink::reportStatus()
{
    youtube::reportYouTubeStatus(engine_, key_, status_);
}

void YouTubePlayerLink::clearError()
{
    engine_.reportMediaError(key_, QString());
}

bool YouTubePlayerLink::handleMessage(const QString& text)
{
    // A cheap test before parsing; the object check below then rules out texts that merely contain
    // the word.
    if (!text.contains(QLatin1String("zevoYouTube")))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject() || !document.object().contains(QLatin1String("zevoYouTube")))
        return false;
    const QJsonObject event = document.object();
    const QString name = event.value(QLatin1String("ev")).toString();

    if (name == QLatin1String("error")) {
        int code = event.value(QLatin1String("code")).toInt();
        // 0 stands for "no error" in status_, so an error event without a usable code becomes -1.
        if (code == 0)
            code = -1;
        qInfo("YouTube input %s: player error %d %s", qUtf8Printable(keyText(key_)), code,
              qUtf8Printable(event.value(QLatin1String("detail")).toString()));
        status_.error = code;
        // Otherwise the watchdog could later replace the network message with its own -2.
        if (code == -1)
            watchdog_.stop();
        reportStatus();
        engine_.reportMediaError(key_, errorText(code));
        return true;
    }
    if (name == QLatin1String("autoplayBlocked")) {
        status_.autoplayBlocked = true;
        reportStatus();
        return true;
    }

    const int state = event.value(QLatin1String("state")).toInt(-1);
    status_.state = state;
    status_.buffering = state == 3;
    if (!status_.live)
        status_.live = event.value(QLatin1String("live")).toBool();
    status_.muted = event.value(QLatin1String("muted")).toBool();
    status_.volume = event.value(QLatin1String("volume")).toInt(100);
    if (name == QLatin1String("ready")) {
        ready_ = true;
        status_.ready = true;
        watchdog_.stop();
        // Ready disproves only the negative codes, a failed connection or a missing answer; a
        // positive player error stays until the video plays.
        if (status_.error < 0) {
            status_.error = 0;
            clearError();
        }
    }
    if (state == 1) {
        status_.error = 0;
        clearError();
    }

    const double time = event.value(QLatin1String("time")).toDouble(-1);
    const double duration = event.value(QLatin1String("duration")).toDouble(-1);
    if (time >= 0 || duration >= 0) {
        qint64 durationMs = -1;
        // A live length is cut to whole seconds, so 3600.9 gives 3600000 and a growing length
        // changes at most once a second; otherwise 12.3456 gives 12346.
        if (duration >= 0)
            durationMs = status_.live ? qint64(std::floor(duration)) * 1000 : qint64(std::llround(duration * 1000));
        qint64 positionMs = time >= 0 ? qint64(std::llround(time * 1000)) : -1;
        if (positionMs >= 0 && seekTarget_ >= 0) {
            const bool far = std::llabs(positionMs - seekTarget_) > kSettleDistanceMs;
            // While the seek has not gone out, lastSeekSentAt_ belongs to an earlier one, so a far
            // position is withheld whatever the time.
            const bool held = seekHeldForReady_ >= 0 || seekThrottled_ >= 0;
            if (far && (held || now() - lastSeekSentAt_ <= kSettleTimeMs))
                positionMs = -1;
            else
                seekTarget_ = -1;
        }
        engine_.reportPlayback(key_, positionMs, durationMs);
    }
    reportStatus();

    if (name == QLatin1String("ready")) {
        sendChanges();
    } else if (name == QLatin1String("state")) {
        const bool ownChange = (state == 2 && sent_.playing) || (state == 1 && !sent_.playing);
        // With the last command at 10000, a pause reported at 11000 may be a late echo and is
        // ignored; at 11500 it counts as the player's own.
        if (ownChange && now() - lastCommandAt_ > kOwnChangeMs) {
            // Both sides are set before the dispatch, so an apply that brings the same state back
            // finds no difference and sends nothing.
            wanted_.playing = sent_.playing = state == 1;
            FunctionCall call;
            call.function = state == 1 ? QStringLiteral("Play") : QStringLiteral("Pause");
            call.input = keyText(key_);
            call.origin = Origin::Automatic;
            engine_.dispatch(call);
        } else if (state == 0 && !event.value(QLatin1String("looped")).toBool()
                   && event.value(QLatin1String("final")).toBool(true)) {
            // With sent_ cleared too, a later apply that wants playing is a difference and sends
            // "play" again.
            wanted_.playing = sent_.playing = false;
            engine_.reportMediaEnded(key_);
        }
    }
    return true;
}

void YouTubePlayerLink::pageFailed(const QString& text, int code)
{
    qWarning("YouTube input %s: %s", qUtf8Printable(keyText(key_)), qUtf8Printable(text));
    status_.error = code;
    reportStatus();
    engine_.reportMediaError(key_, errorText(code));
}

void YouTubePlayerLink::pageStarted()
{
    if (status_.error == 0)
        return;
    status_.error = 0;
    reportStatus();
}

// Code 0 gives the empty text, the same one clearError reports to take a message back.
QString YouTubePlayerLink::errorText(int code)
{
    const char* context = "tolv::media::YouTubePlayerLink";
    switch (code) {
    case 0:
        return QString();
    case -1:
        return QCoreApplication::translate(context, "YouTube에 연결할 수 없습니다 (네트워크)");
    case -2:
        return QCoreApplication::translate(context,
                                           "YouTube 플레이어가 응답하지 않습니다 (네트워크 또는 플레이어 구성 오류)");
    case 2:
        return QCoreApplication::translate(context, "YouTube: 잘못된 주소나 설정입니다 (오류 2)");
    case 5:
        return QCoreApplication::translate(context, "YouTube: 이 영상은 플레이어에서 재생할 수 없습니다 (오류 5)");
    case 100:
        return QCoreApplication::translate(context,
                                           "YouTube: 영상을 찾을 수 없습니다. 삭제되었거나 비공개입니다 (오류 100)");
    case 101:
    case 150:
        return QCoreApplication::translate(context, "YouTube: 퍼가기를 막았거나 볼 수 없는 영상입니다 (오류 %1)")
            .arg(code);
    case 153:
        return QCoreApplication::translate(context, "YouTube: 플레이어 구성 오류입니다 (오류 153)");
    default:
        return QCoreApplication::translate(context, "YouTube 플레이어 오류 %1").arg(code);
    }
}

} // namespace tolv::media

#include "moc_youtubeplayerlink.cpp"
