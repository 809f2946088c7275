/*
 * Turns layout texts into mixer outputs for a destination, builds single-input routes and names a
 * layout's disabled buses; both layout readers rest on audioLayoutOutputs.
 */
#include "audio/audioroutes.h"

#include "audio/outputrouting.h"
#include "engine/model/audio/audiotypes.h"

#include <QStringList>

#include <algorithm>

namespace tolv::audio {

AudioRoute audioRouteFor(const QString& layout, int channels)
{
    AudioRoute route;
    if (layout.trimmed().compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return route;
    route.outputs = audioLayoutOutputs(layout);
    if (route.outputs.isEmpty())
        route.outputs.append(0);
    // A destination with two channels or fewer takes only the first pair.
    const int pairs = std::max(1, channels / 2);
    // With 6 channels, outputs 0, 1, 2, 3 are cut to 0, 1, 2; with 1 channel the division gives 0
    // and one pair is still kept.
    if (route.outputs.size() > pairs)
        route.outputs.resize(pairs);
    return route;
}

AudioRoute inputRoute(const QUuid& input, InputTapPoint point)
{
    AudioRoute route;
    route.input = input;
    route.point = point;
    return route;
}

QString disabledBusesOf(const QString& layout, const std::array<bool, 8>& enabled)
{
    QStringList letters;
    for (const int output : audioLayoutOutputs(layout)) {
        // The range test must come before the index: the headphones, output 8, lie past the eight
        // flags.
        if (output >= 1 && output <= kAudioBuses && !enabled[std::size_t(output)])
            letters.append(audioBusLetter(output));
    }
    return letters.join(QLatin1String(", "));
}

} // namespace tolv::audio
