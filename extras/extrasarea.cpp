#include "extras/extrasarea.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "extras/mixoverlay.h"

namespace tolv::extras {

void PresetSection::finishInput(InputItem& item) const
{
    switch (item.type) {
    case InputType::VideoList:
    case InputType::Stream:
    case InputType::Browser:
    case InputType::OMT:
        item.hasAudio = true;
        break;
    default:
        break;
    }
}

std::optional<FunctionResult> ExtrasArea::routeCall(const FunctionCall& call)
{
    FunctionResult result;
    if (mixOverlayCall(context_, call, result))
        return result;
    return std::nullopt;
}

bool ExtrasArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    for (const char* word : {"ColourBars", "ColorBars", "Colour Bars"}) {
        if (kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            item.type = InputType::ColourBars;
            item.title = QStringLiteral("Colour Bars");
            return true;
        }
    }
    return false;
}

bool ExtrasArea::mediaEnded(InputItem& item)
{
    if (item.type != InputType::VideoList)
        return false;  // YouTube lists are not built yet
    auto enabled = [&item](qsizetype i) { return i >= item.listEnabled.size() || item.listEnabled.at(i); };
    qsizetype next = -1;
    if (item.autoNext) {
        for (qsizetype i = item.listSelected + 1; i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
        for (qsizetype i = 0; item.loop && i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
    }
    if (next >= 0) {
        item.listSelected = int(next);
        item.listSelectedAt = context_.now();
        item.position = 0;
        item.duration = 0;
        item.completed = false;
        item.playing = true;
    } else {
        item.playing = false;
        item.completed = true;
        if (item.duration > 0)
            item.position = item.duration;
    }
    context_.changed(true);
    return true;
}

} // namespace tolv::extras
