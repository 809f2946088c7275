/*
 * Parses the text parameters of layout calls and prepares changed layout settings, leaving the
 * inputs themselves alone. A box's source lives in the material or people list, at a place that
 * follows from the boxes, and setBoxSource is what writes it. effectiveLayout uses it to bring a
 * copy of the stored settings in line with the layers, and rebuildLayout computes new boxes on
 * such a copy. A caller that wants to keep what is on screen therefore runs effectiveLayout before
 * rebuildLayout.
 */
#include "news/layouts/layoutedit.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "news/core/layout/layoutpresets.h"
#include "news/layouts/layoutruntime.h"

#include <QCoreApplication>

#include <algorithm>

namespace tolv::news {

int parseBoxNumber(const QString& text, int boxCount)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= std::min(boxCount, kLayoutSlots) ? n : 0;
}

int boxNumberOfValue(const FunctionCall& call, const LayoutSettings& settings)
{
    return parseBoxNumber(call.value.section(QLatin1Char(','), 0, 0), int(settings.boxes.size()));
}

bool parseOnOff(const QString& text, bool current, bool* out)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("1") || word == QLatin1String("on") || word == QLatin1String("true"))
        *out = true;
    else if (word == QLatin1String("0") || word == QLatin1String("off") || word == QLatin1String("false"))
        *out = false;
    else if (word.isEmpty() || word == QLatin1String("toggle"))
        *out = !current;
    else
        return false;
    return true;
}

void setBoxSource(LayoutSettings& settings, int box, const QUuid& key)
{
    const bool material = settings.boxes.at(box).role == BoxRole::Material;
    const int place = boxCastIndex(settings.boxes, box);
    QList<QUuid>& list = material ? settings.material : settings.people;
    // With place 2 and one entry in the list, two null keys are appended so that list[2] exists.
    while (list.size() <= place)
        list.append(QUuid());
    list[place] = key;
}

LayoutSettings effectiveLayout(const AreaContext& context, const InputItem& input)
{
    LayoutSettings layout = input.news.layout;
    const int count = std::min(int(layout.boxes.size()), kLayoutSlots);
    for (int i = 0; i < count; ++i) {
        const QUuid key = input.video.layers[std::size_t(i)].input;
        if (key.isNull())
            setBoxSource(layout, i, QUuid());
        else if (context.input(key))
            setBoxSource(layout, i, key);
    }
    return layout;
}

LayoutSettings rebuildLayout(const LayoutSettings& source, const QString& presetId, BoxStyle style, int gap)
{
    LayoutSettings layout = source;
    const LayoutPreset* preset = layoutPreset(presetId);
    layout.preset = preset ? preset->id : presetId.trimmed();
    layout.style = style;
    layout.gap = gap;
    // The new preset id must be set by now, and the margins profile is the one the caller left in
    // source.
    layout.boxes = presetBoxes(layout.preset, style, gap, layout.marginsProfile);
    // Looked up from source, since layout.preset already holds the new id.
    const LayoutPreset* old = layoutPreset(source.preset);
    if (old && preset && source.background == old->background)
        layout.background = preset->background;
    return layout;
}

QList<QUuid> liveBoxList(const AreaContext& context, const LayoutSettings& settings, int box)
{
    QList<QUuid> list = boxList(settings, box);
    // Filters a copy; the stored list keeps its stale keys until a caller writes the result back.
    list.removeIf([&context](const QUuid& key) { return !context.input(key); });
    return list;
}

// layoutSet compares an input's title with this text to recognise an automatic one, so automatic
// titles must be built here.
QString layoutTitle(const QString& presetId)
{
    return QCoreApplication::translate("tolv::news::Layout", "화면 구성") + QLatin1String(" (")
        + layoutPresetName(presetId) + QLatin1Char(')');
}

std::optional<int> parseDurationMs(const QString& text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    // Out of range fails and is not clamped: 10000 passes, 10001 and -1 do not.
    if (!ok || ms < 0 || ms > 10000)
        return std::nullopt;
    return ms;
}

std::optional<int> layoutDuration(const FunctionCall& call, const LayoutSettings& settings)
{
    const QString text = call.duration.trimmed();
    return text.isEmpty() ? std::optional<int>(settings.duration) : parseDurationMs(text);
}

} // namespace tolv::news
