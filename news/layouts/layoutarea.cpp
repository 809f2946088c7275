/*
 * Reports, looks up and removes the layout state of inputs. Three places hold that state: the
 * settings on the input, the runtime's record under the input's key, and the video area's
 * animation list. The state document combines the settings with the layer slots and the drawing
 * state, so it tells what the slots hold as well as what was asked for. Edits pass through one
 * gate that finds the input and insists on a layout before the handler runs.
 */
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/xmltext.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutedit.h"
#include "video/positionmath.h"
#include "video/videoarea.h"

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// A rectangle or size-target value to two decimals.
QString decimal(double v)
{
    // Rounding first and then printing with 'g' leaves no trailing zeros: 12.3456 becomes "12.35"
    // and 50.0 becomes "50".
    return QString::number(std::round(v * 100.0) / 100.0, 'g', 10);
}

} // namespace

LayoutDraw LayoutArea::layoutDraw(const QUuid& input) const
{
    if (!runtime_)
        return LayoutDraw();
    const auto found = runtime_->states.constFind(input);
    return found == runtime_->states.cend() ? LayoutDraw() : found->draw;
}

// Hands out the video area's own list, so removals made through the pointer, as in dropLayout,
// take effect there. Callers test for null each time.
QList<LayerAnimation>* LayoutArea::layerAnimations() const
{
    video::VideoArea* videoArea = context_.engine().area<video::VideoArea>();
    return videoArea ? &videoArea->layerAnimations() : nullptr;
}

// The layer number indexes the slot array unchecked, so it must be a valid 0-based slot.
VideoPosition LayoutArea::shownPosition(const InputItem& input, int layer, qint64 now) const
{
    const VideoPosition& stored = input.video.layers[std::size_t(layer)].position;
    if (const QList<LayerAnimation>* animations = layerAnimations()) {
        // Walks backwards so that the entry nearest the end wins: with entries for the same layer
        // at 1 and 4, the one at 4 decides. The signed index lets an empty list start at -1 and
        // skip the loop.
        for (qsizetype a = animations->size() - 1; a >= 0; --a) {
            const LayerAnimation& anim = animations->at(a);
            if (anim.input == input.key && anim.layer == layer)
                return video::animatedPosition(anim, stored, now);
        }
    }
    return stored;
}

// After this, shownPosition falls back to the stored position, because the animations are gone.
// Code that needs the place on screen in mid-move must read it before the drop.
void LayoutArea::dropLayout(InputItem& input)
{
    input.news.layout = LayoutSettings();
    if (runtime_)
        runtime_->states.remove(input.key);
    if (QList<LayerAnimation>* animations = layerAnimations())
        animations->removeIf([&input](const LayerAnimation& a) { return a.input == input.key; });
}

FunctionResult LayoutArea::editLayout(const FunctionCall& call,
                                      const std::function<FunctionResult(InputItem&)>& handler)
{
    QString error;
    const QUuid key = context_.engine().resolveOrPreview(call.input, &error);
    InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
    if (!item)
        return FunctionResult::failure(error);
    // An empty preset is what marks an input as having no layout; layoutInputXml applies the same
    // test.
    if (item->news.layout.preset.isEmpty())
        return FunctionResult::failure(QStringLiteral("Input %1 has no news layout (LayoutSet gives it one).")
                                           .arg(context_.engine().numberOf(key)));
    // The handler edits the live input. Nothing is rolled back here when it returns a failure, so
    // it has to check its arguments before changing anything.
    return handler(*item);
}

void LayoutArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::InputChildren && item)
        out += layoutInputXml(*item);
}

QString LayoutArea::layoutInputXml(const InputItem& item) const
{
    const LayoutSettings& layout = item.news.layout;
    if (layout.preset.isEmpty())
        return QString();
    const Engine& engine = context_.engine();
    const NewsArea* newsArea = newsAreaOf(engine);
    auto truth = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };

    QString out = QStringLiteral("<layout");
    appendAttribute(out, QLatin1String("preset"), layout.preset);
    appendAttribute(out, QLatin1String("name"), newsXmlEscape(layoutPresetName(layout.preset)));
    appendAttribute(out, QLatin1String("style"), boxStyleId(layout.style));
    appendAttribute(out, QLatin1String("gap"), QString::number(layout.gap));
    appendAttribute(out, QLatin1String("background"), backgroundId(layout.background));
    appendAttribute(out, QLatin1String("studio"), QString::number(engine.numberOf(layout.backgroundInput)));
    appendAttribute(out, QLatin1String("framing"), framingId(layout.framing));
    appendAttribute(out, QLatin1String("nameTags"), truth(layout.nameTags));
    appendAttribute(out, QLatin1String("tagRule"), nameTagRuleId(layout.tagRule));
    appendAttribute(out, QLatin1String("tagSeconds"), QString::number(layout.tagSeconds));
    appendAttribute(out, QLatin1String("divider"), truth(layout.divider));
    appendAttribute(out, QLatin1String("duration"), QString::number(layout.duration));
    appendAttribute(out, QLatin1String("sizeGuides"), truth(layoutSizeGuides()));
    // Two values are written for this style only: the profile resolved for the preset, and the
    // stored choice it was resolved from.
    if (layout.style == BoxStyle::Margins) {
        appendAttribute(out, QLatin1String("marginsProfile"),
                        marginsProfileId(resolvedProfile(layout.preset, layout.marginsProfile)));
        appendAttribute(out, QLatin1String("marginsProfileChosen"), marginsProfileId(layout.marginsProfile));
    }
    appendAttribute(out, QLatin1String("materialFade"), QString::number(layout.materialFade));
    out += u'>';

    const LayoutDraw draw = layoutDraw(item.key);
    // A box past the last slot has no layer to read, so it gets no element.
    const int count = std::min(int(layout.boxes.size()), kLayoutSlots);
    for (int i = 0; i < count; ++i) {
        const LayoutBox& box = layout.boxes.at(i);
        // The input and rectangle come from the layer slot, not from the box's settings, so the
        // element tells what the slot really holds.
        const VideoLayer& layer = item.video.layers[std::size_t(i)];
        const InputItem* shown = engine.input(layer.input);
        // The box's own person goes before the person of the input shown; with neither, the id is
        // empty. An id that finds no person is still written, with an empty personName.
        const QString personId = !box.person.isEmpty() ? box.person : shown ? shown->news.person : QString();
        const Person* person = newsArea ? newsArea->production().person(personId) : nullptr;
        // This is the stored position, not the one shownPosition gives, so during a move it can
        // differ from the picture on screen.
        const QRectF rect = positionRect(layer.position);
        // The full box count is passed here, even when fewer elements are written.
        const SizeTarget target = sizeTarget(box.role, rect, layout.style, layout.framing, int(layout.boxes.size()));
        // Any opacity above zero counts, so a tag still partly faded is reported as shown.
        const bool tagShown = std::any_of(draw.tags.cbegin(), draw.tags.cend(),
                                          [i](const NameTagDraw& t) { return t.box == i && t.opacity > 0.0; });

        out += QLatin1String("<box");
        appendAttribute(out, QLatin1String("number"), QString::number(i + 1));
        appendAttribute(out, QLatin1String("role"), boxRoleId(box.role));
        appendAttribute(out, QLatin1String("input"), QString::number(engine.numberOf(layer.input)));
        appendAttribute(out, QLatin1String("key"),
                        layer.input.isNull() ? QString() : layer.input.toString(QUuid::WithoutBraces));
        appendAttribute(out, QLatin1String("person"), newsXmlEscape(personId));
        appendAttribute(out, QLatin1String("personName"), person ? newsXmlEscape(person->name) : QString());
        appendAttribute(out, QLatin1String("nameTag"), truth(box.nameTag));
        appendAttribute(out, QLatin1String("tagShown"), truth(tagShown));
        appendAttribute(out, QLatin1String("x"), decimal(rect.x()));
        appendAttribute(out, QLatin1String("y"), decimal(rect.y()));
        appendAttribute(out, QLatin1String("width"), decimal(rect.width()));
        appendAttribute(out, QLatin1String("height"), decimal(rect.height()));
        // A size target is valid when its box has an area.
        if (target.box.width() > 0 && target.box.height() > 0) {
            appendAttribute(out, QLatin1String("eyeY"), decimal(target.faceY));
            appendAttribute(out, QLatin1String("head"), decimal(target.faceSize));
            appendAttribute(out, QLatin1String("faceX"), decimal(target.centreX));
            appendAttribute(out, QLatin1String("lookRoom"), decimal(target.shift));
        }
        QStringList entries;
        // Stays 0 when the layer shows something that is not in the list.
        int listIndex = 0;
        for (const QUuid& key : boxList(layout, i)) {
            if (!engine.input(key))
                continue;
            entries.append(QString::number(engine.numberOf(key)));
            // The size is taken after the append, which makes the index 1-based and counts only
            // inputs that exist. For keys A, a missing one, B, A with A as 3 and B as 5, the list
            // is "3,5,3": showing B gives 2, and showing A gives 1, since the first match is kept.
            if (listIndex == 0 && key == layer.input)
                listIndex = int(entries.size());
        }
        if (!entries.isEmpty()) {
            appendAttribute(out, QLatin1String("list"), entries.join(u','));
            appendAttribute(out, QLatin1String("listIndex"), QString::number(listIndex));
            appendAttribute(out, QLatin1String("listCount"), QString::number(entries.size()));
        }
        out += QLatin1String(" />");
    }
    out += QLatin1String("</layout>");
    return out;
}

LayoutArea* layoutAreaOf(const Engine& engine)
{
    return engine.area<LayoutArea>();
}

} // namespace tolv::news
