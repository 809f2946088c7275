/*
 * Builds the replay XML by appending to one string, so the order of the calls is the order of the
 * output. replayStateAttributes makes the part that the full document and the short input element
 * share; buildReplayXml adds two attributes of its own, then the session, camera and channel
 * elements. buildReplayEventsXml walks the lists and leaves each event to appendEvent. The
 * overloads that take only the engine pass on its current replay state. Nothing is kept between
 * calls.
 */
#include "api/state/replayxml.h"

#include "api/state/statexml.h"
#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "engine/replaysession.h"

#include <QtCore/QDir>

namespace tolv {

namespace {

// Seven significant digits without trailing zeros, always with a decimal point whatever the
// locale: 1.0 gives "1", 0.5 gives "0.5", a third gives "0.3333333".
QString speedNumber(double speed)
{
    return QString::number(speed, 'g', 7);
}

void appendTruthAttribute(QString& out, QLatin1StringView name, bool value)
{
    appendAttribute(out, name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Writes the text as it stands. The calls here pass formatted timecodes; an operator's text would
// have to be escaped first.
void appendTextElement(QString& out, QLatin1StringView name, const QString& text)
{
    out += u'<';
    out += name;
    out += u'>';
    out += text;
    out += QLatin1String("</");
    out += name;
    out += u'>';
}

// Looks the input up by key at the moment of writing, so the title is the current one. A key the
// engine does not find reads "None", like a camera without a source. The name comes back
// unescaped; the caller escapes it.
QString cameraName(const Engine& engine, const ReplayCameraSource& source)
{
    switch (source.kind) {
    case ReplayCameraSource::Input: {
        const InputItem* item = engine.input(source.inputKey);
        return item ? item->title : QStringLiteral("None");
    }
    case ReplayCameraSource::Output:
        return QStringLiteral("Output %1").arg(source.output);
    case ReplayCameraSource::Clips:
        return QStringLiteral("Clips");
    default:
        return QStringLiteral("None");
    }
}

// Bit n - 1 stands for camera n: a mask of 5 (bits 0 and 2) gives "1,3", and 0 gives an empty
// text. Bits above kReplayCameras are ignored.
QString cameraList(quint32 mask)
{
    QStringList numbers;
    for (int n = 1; n <= kReplayCameras; ++n) {
        if (mask & (1u << (n - 1)))
            numbers.append(QString::number(n));
    }
    return numbers.join(u',');
}

void appendEvent(QString& out, const ReplayState& replay, const ReplayEventList& list, const ReplayEvent& event)
{
    // An out point before the in point means that the event has none: "out" is then empty and the
    // duration "0.000". Equal points count as a real out point, with a duration of zero.
    const bool hasOut = event.outMs >= event.inMs;
    out += QLatin1String("<event");
    appendAttribute(out, QLatin1StringView("id"), replay::eventIdText(event.id, replay.idDigits));
    appendAttribute(out, QLatin1StringView("in"), replay::formatTimecode(event.inMs));
    appendAttribute(out, QLatin1StringView("out"), hasOut ? replay::formatTimecode(event.outMs) : QString());
    // Milliseconds become seconds with three decimals: in 2000 and out 5500 give "3.500".
    appendAttribute(out, QLatin1StringView("duration"),
                    hasOut ? QString::number(double(event.outMs - event.inMs) / 1000.0, 'f', 3)
                           : QStringLiteral("0.000"));
    appendAttribute(out, QLatin1StringView("speed"), replay::speedText(event.speed));
    appendAttribute(out, QLatin1StringView("cameras"), cameraList(event.cameras));
    // The selection belongs to the list and is matched by event id, so the caller must pass the
    // list that holds this event.
    appendTruthAttribute(out, QLatin1StringView("selected"), list.selected.contains(event.id));
    // Joined first and escaped as a whole. A reader has to decode the XML before splitting at
    // semicolons, since escape entities end in one too.
    appendAttribute(out, QLatin1StringView("tags"), xmlEscape(event.tags.join(u';')));
    out += u'>';
    appendXmlEscaped(out, event.text);
    // Empty angles are left out, so a reader must go by the number attribute and not by position.
    // The elements follow the event's own text directly, inside the same element.
    for (int n = 1; n <= kReplayCameras; ++n) {
        const QString& angle = event.angles[size_t(n - 1)];
        if (angle.isEmpty())
            continue;
        out += QLatin1String("<angle number=\"");
        out += QString::number(n);
        out += QLatin1String("\">");
        appendXmlEscaped(out, angle);
        out += QLatin1String("</angle>");
    }
    out += QLatin1String("</event>");
}

} // namespace

ReplayStateAttributes replayStateAttributes(const ReplayState& replay)
{
    const ReplayChannel& a = replay.channels[0];
    const ReplayChannel& b = replay.channels[1];
    const ReplayChannel& selected = replay.channelMode == QLatin1String("B") ? b : a;

    // Attributes and timecodes are kept apart because the callers close the start tag between
    // them, and buildReplayXml first adds more attributes.
    ReplayStateAttributes result;
    QString& out = result.attributes;
    appendTruthAttribute(out, QLatin1StringView("live"), replay.live);
    appendTruthAttribute(out, QLatin1StringView("recording"), replay.recording);
    // Escaped although the replay engine stores only plain words: the
    // attribute stays well-formed whatever the state holds.
    appendAttribute(out, QLatin1StringView("channelMode"), xmlEscape(replay.channelMode));
    // Lists are counted from 1 in these attributes: a stored 0 is written as "1". The index in
    // buildReplayEventsXml counts from 0.
    appendAttribute(out, QLatin1StringView("events"), QString::number(selected.list + 1));
    appendAttribute(out, QLatin1StringView("eventsA"), QString::number(a.list + 1));
    appendAttribute(out, QLatin1StringView("eventsB"), QString::number(b.list + 1));
    appendAttribute(out, QLatin1StringView("cameraA"), QString::number(a.camera));
    appendAttribute(out, QLatin1StringView("cameraB"), QString::number(b.camera));
    appendAttribute(out, QLatin1StringView("speed"), speedNumber(selected.speed));
    appendAttribute(out, QLatin1StringView("speedA"), speedNumber(a.speed));
    appendAttribute(out, QLatin1StringView("speedB"), speedNumber(b.speed));

    appendTextElement(result.timecodes, QLatin1StringView("timecode"), replay::formatTimecode(selected.positionMs));
    appendTextElement(result.timecodes, QLatin1StringView("timecodeA"), replay::formatTimecode(a.positionMs));
    appendTextElement(result.timecodes, QLatin1StringView("timecodeB"), replay::formatTimecode(b.positionMs));
    return result;
}

QString inputReplayXml(const Engine& engine, const InputItem& item)
{
    return inputReplayXml(engine.state().replay, item);
}

QString inputReplayXml(const ReplayState& replay, const InputItem& item)
{
    // Of several replay inputs only the one whose key is inputA gets the element.
    if (!replay.active || item.type != InputType::Replay || item.key != replay.inputA)
        return QString();
    const ReplayStateAttributes parts = replayStateAttributes(replay);
    return QLatin1String("<replay") + parts.attributes + u'>' + parts.timecodes + QLatin1String("</replay>");
}

QString buildReplayXml(const Engine& engine)
{
    return buildReplayXml(engine, engine.state().replay);
}

// The replay state may be one the caller supplies, but camera titles and the session's clock are
// still read from the engine.
QString buildReplayXml(const Engine& engine, const ReplayState& replay)
{
    if (!replay.active)
        return QStringLiteral("<replay></replay>");

    const ReplayStateAttributes parts = replayStateAttributes(replay);
    const ReplaySessionConfig& config = replay.config;
    const ReplaySession* session = replaySession(engine);
    // Without a session object the time is 0, and the document is written all the same.
    const qint64 nowMs = session ? session->replayNowMs() : 0;
    QString out;
    out.reserve(2048);
    out += QLatin1String("<replay");
    out += parts.attributes;
    appendTruthAttribute(out, QLatin1StringView("quad"), replay.quad);
    // The source in use now wins; the configured one fills in while that is empty.
    appendAttribute(out, QLatin1StringView("audioSource"),
                    xmlEscape(replay.currentAudioSource.isEmpty() ? config.audioSource : replay.currentAudioSource));
    out += u'>';
    out += parts.timecodes;

    out += QLatin1String("<session");
    appendAttribute(out, QLatin1StringView("folder"), xmlEscape(QDir::toNativeSeparators(config.folder)));
    appendAttribute(out, QLatin1StringView("resolution"),
                    QString::number(config.width) + u'x' + QString::number(config.height));
    appendAttribute(out, QLatin1StringView("frameRate"), xmlEscape(config.frameRate));
    appendAttribute(out, QLatin1StringView("quality"), xmlEscape(config.quality));
    appendAttribute(out, QLatin1StringView("recordingStart"), replay::formatTimecode(replay.recordingStartMs));
    appendAttribute(out, QLatin1StringView("first"), replay::formatTimecode(replay::firstRecordedMs(replay)));
    appendAttribute(out, QLatin1StringView("last"), replay::formatTimecode(replay::lastRecordedMs(replay, nowMs)));
    out += QLatin1String(" />");

    out += QLatin1String("<cameras>");
    // Every camera gets its element, also one without a source, which reads "None".
    for (int n = 1; n <= kReplayCameras; ++n) {
        out += QLatin1String("<camera number=\"");
        out += QString::number(n);
        out += QLatin1String("\">");
        appendXmlEscaped(out, cameraName(engine, config.cameras[size_t(n - 1)]));
        out += QLatin1String("</camera>");
    }
    out += QLatin1String("</cameras>");

    // The loop below reaches index 3 in quad mode, so names and replay.channels both need at least
    // four entries.
    static const char* const names[kReplayChannels] = {"A", "B", "C", "D"};
    const ReplayChannel& a = replay.channels[0];
    out += QLatin1String("<channels>");
    for (int c = 0; c < (replay.quad ? 4 : 2); ++c) {
        const ReplayChannel& channel = replay.channels[size_t(c)];
        // B in "AB" mode, and C and D always, follow channel A's play head.
        const bool followsA = c >= 2 || (c == 1 && replay.channelMode == QLatin1String("AB"));
        // Only the timecode and the playing flag come from the head; camera, speed, direction and
        // list stay the channel's own. In "AB" mode with A at 5000 ms and B at 2000 ms, B's
        // element shows the timecode of 5000 ms.
        const ReplayChannel& head = followsA ? a : channel;
        out += QLatin1String("<channel");
        appendAttribute(out, QLatin1StringView("name"), QLatin1String(names[c]));
        appendAttribute(out, QLatin1StringView("camera"), QString::number(channel.camera));
        appendAttribute(out, QLatin1StringView("timecode"), replay::formatTimecode(head.positionMs));
        appendAttribute(out, QLatin1StringView("speed"), speedNumber(channel.speed));
        appendTruthAttribute(out, QLatin1StringView("playing"), head.playing);
        appendTruthAttribute(out, QLatin1StringView("reverse"), channel.reverse);
        appendAttribute(out, QLatin1StringView("events"), QString::number(channel.list + 1));
        // True only while the index points into the queue: with three entries, 0 to 2 count, while
        // -1 and 3 give "False".
        appendTruthAttribute(out, QLatin1StringView("playingEvents"),
                             channel.queueIndex >= 0 && channel.queueIndex < channel.queue.size());
        out += QLatin1String(" />");
    }
    out += QLatin1String("</channels></replay>");
    return out;
}

QString buildReplayEventsXml(const Engine& engine)
{
    return buildReplayEventsXml(engine.state().replay);
}

// Does not look at replay.active. A list without events still gets its element, so positions in
// the document match the list indexes.
QString buildReplayEventsXml(const ReplayState& replay)
{
    QString out;
    out += QLatin1String("<events>");
    for (int i = 0; i < kReplayLists; ++i) {
        const ReplayEventList& list = replay.lists[size_t(i)];
        out += QLatin1String("<list");
        appendAttribute(out, QLatin1StringView("index"), QString::number(i));
        appendAttribute(out, QLatin1StringView("name"), xmlEscape(replay.listNames[size_t(i)]));
        out += u'>';
        for (const ReplayEvent& event : list.events)
            appendEvent(out, replay, list, event);
        out += QLatin1String("</list>");
    }
    out += QLatin1String("</events>");
    return out;
}

} // namespace tolv
