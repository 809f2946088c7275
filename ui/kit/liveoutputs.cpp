/*
 * Turns a switcher state into the keys of its running outputs, and such keys into translated text.
 * The two steps are separate, so a caller can add a key of its own in between. Both naming
 * functions go through namesOf, so they skip the same unknown keys and keep the order of the list
 * they are given.
 */
#include "ui/kit/liveoutputs.h"

#include "engine/model/switcherstate.h"

#include <QCoreApplication>

#include <iterator>

namespace tolv::ui {

namespace {

struct OutputName {
    const char* key;
    const char* name;
};

// The running outputs' keys and display names, in list order; the stream
// slots' names are made from their number.
constexpr OutputName kOutputNames[] = {
    {"recording", QT_TRANSLATE_NOOP("QObject", "녹화")},
    {"razuzovurov", QT_TRANSLATE_NOOP("QObject", "멀티코더")},
    {"external", QT_TRANSLATE_NOOP("QObject", "외부 출력")},
    {"srt", QT_TRANSLATE_NOOP("QObject", "SRT 출력")},
    {"replay", QT_TRANSLATE_NOOP("QObject", "리플레이 녹화")},
    {"fullscreen", QT_TRANSLATE_NOOP("QObject", "전체 화면 출력")},
    {"finishing", QT_TRANSLATE_NOOP("QObject", "녹화 파일 마무리")},
};

QString streamKeyPrefix()
{
    return QStringLiteral("stream");
}

QStringList namesOf(const QStringList& keys)
{
    QStringList names;
    for (const QString& key : keys) {
        // A key with the stream prefix never reaches the table: "stream3" names slot 3, while
        // "stream", "stream0" or "streamx" fails the parse or the range check and adds no name.
        if (key.startsWith(streamKeyPrefix())) {
            bool ok = false;
            const int slot = key.mid(streamKeyPrefix().size()).toInt(&ok);
            if (ok && slot >= 1 && slot <= kStreamSlots)
                names.append(QCoreApplication::translate("QObject", "송출 %1").arg(slot));
            continue;
        }
        for (const OutputName& entry : kOutputNames) {
            if (key == QLatin1String(entry.key))
                names.append(QCoreApplication::translate("QObject", entry.name));
        }
    }
    return names;
}

} // namespace

QStringList runningOutputKeys(const SwitcherState& state)
{
    const OutputState& outputs = state.outputs;
    QStringList keys;
    if (state.recording || outputs.recording2On)
        keys.append(QStringLiteral("recording"));
    // Slots count from 0 here and from 1 in the keys: streams[0] gives "stream1".
    for (int slot = 0; slot < kStreamSlots; ++slot) {
        if (isStreamRunning(outputs.streams[std::size_t(slot)].status))
            keys.append(streamKeyPrefix() + QString::number(slot + 1));
    }
    bool srt = false;
    for (const SrtOutputState& output : outputs.srtOutputs)
        srt = srt || output.on;
    // The order must match kOutputNames from its second entry on, because the loop below pairs
    // running[i] with entry i + 1: running[0] with "razuzovurov", running[4] with "fullscreen". An
    // output put into just one of the two lists would shift the keys after it.
    const bool running[] = {outputs.razuzOvurovOn, outputs.externalOn, srt,
                            state.replay.active && state.replay.recording, state.fullscreen};
    for (std::size_t i = 0; i < std::size(running); ++i) {
        if (running[i])
            keys.append(QLatin1String(kOutputNames[i + 1].key));
    }
    return keys;
}

QString runningOutputNames(const QStringList& keys)
{
    return namesOf(keys).join(QStringLiteral(", "));
}

QString runningOutputPhrase(const QStringList& keys)
{
    QStringList names = namesOf(keys);
    // Counts names, not keys, so an unknown key cannot leave the joining word without a partner.
    // With no names value(0) gives an empty string.
    if (names.size() < 2)
        return names.value(0);
    const QString last = names.takeLast();
    return QCoreApplication::translate("QObject", "%1 및 %2").arg(names.join(QStringLiteral(", ")), last);
}

} // namespace tolv::ui
