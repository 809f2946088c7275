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

// The running outputs' keys and display names, in list order.
constexpr OutputName kOutputNames[] = {
    {"recording", QT_TRANSLATE_NOOP("QObject", "녹화")},
    {"streaming", QT_TRANSLATE_NOOP("QObject", "송출")},
    {"razuzovurov", QT_TRANSLATE_NOOP("QObject", "멀티코더")},
    {"external", QT_TRANSLATE_NOOP("QObject", "외부 출력")},
    {"srt", QT_TRANSLATE_NOOP("QObject", "SRT 출력")},
    {"replay", QT_TRANSLATE_NOOP("QObject", "리플레이 녹화")},
    {"fullscreen", QT_TRANSLATE_NOOP("QObject", "전체 화면 출력")},
};

} // namespace

QStringList runningOutputKeys(const SwitcherState& state)
{
    const OutputState& outputs = state.outputs;
    bool srt = false;
    for (const SrtOutputState& output : outputs.srtOutputs)
        srt = srt || output.on;
    const bool running[] = {state.recording || outputs.recording2On,
                            anyStreamingActive(outputs.streams),
                            outputs.razuzOvurovOn,
                            outputs.externalOn,
                            srt,
                            false,
                            state.fullscreen};
    QStringList keys;
    for (std::size_t i = 0; i < std::size(kOutputNames); ++i) {
        if (running[i])
            keys.append(QLatin1String(kOutputNames[i].key));
    }
    return keys;
}

QString runningOutputNames(const QStringList& keys)
{
    QStringList names;
    for (const QString& key : keys) {
        for (const OutputName& entry : kOutputNames) {
            if (key == QLatin1String(entry.key))
                names.append(QCoreApplication::translate("QObject", entry.name));
        }
    }
    return names.join(QStringLiteral(", "));
}

} // namespace tolv::ui
