/*
 * Answers the replay words of the line protocol from a ReplayState, either as a whole XML document
 * or as one value picked out of it. The overloads that take only the engine pass its current
 * replay state to the others, where the work is done. The XML is built anew for each command.
 */
#include "api/state/tcpreplay.h"

#include "api/state/replayxml.h"
#include "api/state/xpath.h"
#include "engine/engine.h"

namespace tolv::tcp {

QByteArray replayCommand(const Engine& engine, const QString& command, const QString& arguments, bool* handled)
{
    return replayCommand(engine, engine.state().replay, command, arguments, handled);
}

QByteArray replayCommand(const Engine& engine, const ReplayState& replay, const QString& command,
                         const QString& arguments, bool* handled)
{
    *handled = false;
    const bool documentCommand = command == QLatin1String("REPLAYXML") || command == QLatin1String("REPLAYEVENTSXML");
    // The TEXT words put their result, found or not, on a single reply line.
    const bool textCommand =
        command == QLatin1String("REPLAYXMLTEXT") || command == QLatin1String("REPLAYEVENTSXMLTEXT");
    if ((!documentCommand && !textCommand) || !replay.active)
        return QByteArray();
    *handled = true;

    // The prefix fits both REPLAYEVENTSXML and REPLAYEVENTSXMLTEXT, so one test picks the document
    // for either form.
    const QString document = command.startsWith(QLatin1String("REPLAYEVENTS")) ? buildReplayEventsXml(replay)
                                                                               : buildReplayXml(engine, replay);
    if (documentCommand) {
        const QByteArray bytes = document.toUtf8();
        // The count is in UTF-8 bytes, not characters, and includes the closing line end: a
        // document of 100 bytes is announced as 102.
        return command.toLatin1() + ' ' + QByteArray::number(bytes.size() + 2) + "\r\n" + bytes + "\r\n";
    }
    const XPathTextResult result = evaluateXPathText(document, arguments.trimmed());
    QString line;
    if (result.status == 0)
        line = command + QLatin1String(" OK ") + result.value;
    else if (result.status == 1)
        line = command + QLatin1String(" ER XML Entry Not Found");
    else
        line = command + QLatin1String(" ER ") + result.error;
    return (line + QLatin1String("\r\n")).toUtf8();
}

QString replayActivatorValue(const Engine& engine, const QString& name)
{
    return replayActivatorValue(engine.state().replay, name);
}

QString replayActivatorValue(const ReplayState& replay, const QString& name)
{
    // An unknown name leaves this false and so reads "0". The three channel names compare one mode
    // text, so at most one of them is "1".
    bool on = false;
    if (replay.active) {
        if (name == QLatin1String("ReplayLive"))
            on = replay.live;
        else if (name == QLatin1String("ReplayChannelAB"))
            on = replay.channelMode == QLatin1String("AB");
        else if (name == QLatin1String("ReplayChannelA"))
            on = replay.channelMode == QLatin1String("A");
        else if (name == QLatin1String("ReplayChannelB"))
            on = replay.channelMode == QLatin1String("B");
        else if (name == QLatin1String("ReplayQuadMode"))
            on = replay.quad;
    }
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace tolv::tcp
