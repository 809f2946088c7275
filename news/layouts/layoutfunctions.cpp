// The layout functions: their registration in the layout group (the rest
// register from layoutboxfunctions.cpp and layoutlookfunctions.cpp),
// AddInput's layout inputs, LayoutSet, LayoutClear and SetLayerPositions on a
// layout input.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutedit.h"

namespace tolv::news {

void LayoutArea::registerFunctions(FunctionTable& table)
{
    // Registering again starts from a fresh runtime.
    runtime_ = std::make_shared<LayoutRuntime>();

    // The handler registered so far is wrapped, so the table must already hold it. The capture
    // copies it before add replaces the entry. Without an earlier handler nothing is registered
    // here, as there would be nothing to pass calls for other kinds of input to.
    if (const FunctionEntry* entry = table.find(QStringLiteral("addinput")); entry && entry->handler) {
        table.add(
            FunctionGroup::Layout, QStringLiteral("AddInput"),
            [this, earlier = entry->handler](const FunctionCall& call) { return addInput(call, earlier); }, false,
            FunctionTable::Replaces);
    }
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutSet"),
              [this](const FunctionCall& call) { return layoutSet(call); });
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutClear"),
              [this](const FunctionCall& call) { return layoutClear(call); });
    // Wrapped in the same way: an input without a layout goes straight to the earlier handler, and
    // a layout input needs work before and after it.
    if (const FunctionEntry* entry = table.find(QStringLiteral("setlayerpositions")); entry && entry->handler) {
        table.add(
            FunctionGroup::Layout, QStringLiteral("SetLayerPositions"),
            [this, earlier = entry->handler](const FunctionCall& call) { return setLayerPositions(call, earlier); },
            false, FunctionTable::Replaces);
    }
    registerBoxFunctions(table);
    registerLookFunctions(table);
}

void LayoutArea::announceChange() const
{
    // An engine without a news area still gets its notice, as a plain change of the inputs.
    if (NewsArea* news = newsAreaOf(context_.engine()))
        news->newsDirty(true);
    else
        context_.inputsDirty();
}

// Puts a preset on an input whether or not it has a layout. An existing layout is rebuilt with its
// sources and other settings kept; any other input gets a new one, filled from what its layers
// hold.
FunctionResult LayoutArea::layoutSet(const FunctionCall& call)
{
    QString error;
    const QUuid key = context_.engine().resolveOrPreview(call.input, &error);
    InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
    if (!item)
        return FunctionResult::failure(error);

    // Everything is checked before anything changes.
    const qsizetype comma = call.value.indexOf(u',');
    // The text before the first comma is the preset and the rest is parsed as style further down:
    // "pm30,margins,tall" gives "pm30" and "margins,tall".
    const LayoutPreset* preset = layoutPreset(comma < 0 ? call.value : call.value.left(comma));
    if (!preset) {
        QStringList ids;
        for (const LayoutPreset& p : layoutPresets())
            ids.append(p.id);
        return FunctionResult::failure(QStringLiteral("Value must be a layout preset: %1.").arg(ids.join(u", ")));
    }
    // An empty preset marks an input without a layout; setLayerPositions relies on the same test.
    const bool hadLayout = !item->news.layout.preset.isEmpty();
    LayoutSettings start;
    if (hadLayout) {
        start = effectiveLayout(context_, *item);
    } else {
        start = newLayout(preset->id);
        for (int i = 0; i < kLayoutSlots; ++i) {
            const QUuid shown = item->video.layers[std::size_t(i)].input;
            // Empty layers and layers of deleted inputs give the new layout nothing.
            if (shown.isNull() || !context_.input(shown))
                continue;
            // Layers beyond the preset's boxes have no box of their own, so their inputs are kept
            // at the end of people. With a preset of 2 boxes, layers 0 and 1 fill the boxes and
            // the input of layer 4 is appended, unless it is in people already.
            if (i < start.boxes.size())
                setBoxSource(start, i, shown);
            else if (!start.people.contains(shown))
                start.people.append(shown);
        }
    }
    // Without a comma in the value both stay as start has them, so a call that names just a preset
    // keeps the style and margins of an existing layout.
    BoxStyle style = start.style;
    MarginsProfile profile = start.marginsProfile;
    if (comma >= 0 && !parseStyleValue(call.value.mid(comma + 1).trimmed(), &style, &profile))
        return FunctionResult::failure(
            QStringLiteral("Value must be <preset>[,bleed|card|margins[,standard|tall|auto]]."));
    // For an input that had no layout, an empty Duration means the duration newLayout has set in
    // start.
    const std::optional<int> duration = layoutDuration(call, start);
    if (!duration)
        return FunctionResult::failure(QString::fromLatin1(kDurationMessage));

    // An automatic title follows the preset; one the operator chose stays.
    if (hadLayout && item->title == layoutTitle(item->news.layout.preset))
        item->title = layoutTitle(preset->id);
    // rebuildLayout reads the profile from start but gets the style as an argument. The title was
    // compared before this point because that needs the old preset id, which is still in the item
    // until placeLayout runs.
    start.marginsProfile = profile;
    placeLayout(*item, rebuildLayout(start, preset->id, style, start.gap), *duration, -1);
    announceChange();
    return FunctionResult::success();
}

FunctionResult LayoutArea::layoutClear(const FunctionCall& call)
{
    return editLayout(call, [this](InputItem& item) {
        dropLayout(item);
        announceChange();
        return FunctionResult::success();
    });
}

// On a layout input the earlier handler sets the positions, then the layout is dropped and the
// layers glide from where they were on screen to their new places. For this the old state has to
// be recorded before the handler runs.
FunctionResult LayoutArea::setLayerPositions(const FunctionCall& call, const FunctionHandler& earlier)
{
    // No error text is asked for, because an input that cannot be found goes to the earlier
    // handler too and the caller gets that handler's answer.
    const QUuid key = context_.engine().resolveOrPreview(call.input, nullptr);
    const InputItem* before = key.isNull() ? nullptr : context_.input(key);
    if (!before || before->news.layout.preset.isEmpty())
        return earlier(call);

    // Where each layer is on screen at this moment.
    const qint64 now = context_.now();
    // Copied now, since it is used after dropLayout has been given the item.
    const int duration = before->news.layout.duration;
    std::array<VideoPosition, kLayoutSlots> shown{};
    std::array<bool, kLayoutSlots> wasShown{};
    for (int i = 0; i < kLayoutSlots; ++i) {
        const VideoLayer& layer = before->video.layers[std::size_t(i)];
        // Asks for the place at the time now and not for the stored position, so a layer still in
        // motion is recorded where it is seen.
        shown[std::size_t(i)] = shownPosition(*before, i, now);
        wasShown[std::size_t(i)] = layer.visible && context_.input(layer.input);
    }

    const FunctionResult result = earlier(call);
    // Looked up again and not kept from above, because the earlier handler has run in between and
    // was free to change the inputs.
    InputItem* item = context_.mutableInput(key);
    // If the earlier handler fails, the layout stays and nothing glides.
    if (!result.ok || !item)
        return result;

    dropLayout(*item);
    // With a duration of 0 the layers stand at their new positions at once, and the same holds
    // when there is no list of animations.
    if (duration > 0) {
        if (QList<LayerAnimation>* running = layerAnimations()) {
            for (int i = 0; i < kLayoutSlots; ++i) {
                const VideoLayer& layer = item->video.layers[std::size_t(i)];
                // A layer glides only if it was visible with an existing input before, has an
                // existing input now and its position differs from where it was seen.
                if (!wasShown[std::size_t(i)] || !context_.input(layer.input)
                    || layer.position == shown[std::size_t(i)])
                    continue;
                LayerAnimation glide;
                glide.input = key;
                glide.layer = i;
                // Only the start is stored; the layer's own position is already the new one. A
                // layer caught halfway through an earlier move goes on from that point and does
                // not jump.
                glide.from = shown[std::size_t(i)];
                glide.start = now;
                glide.duration = duration;
                glide.curve = LayerCurve::EaseInOut;
                glide.batch = 0;
                running->append(glide);
            }
        }
    }
    if (NewsArea* news = newsAreaOf(context_.engine())) {
        // Raised before the signal, so that a receiver called directly by it reads the new number.
        ++news->runtime().revision;
        emit news->newsChanged();
    }
    return result;
}

FunctionResult LayoutArea::addInput(const FunctionCall& call, const FunctionHandler& earlier)
{
    // The value is a list separated by bars, as in "Layout|pm30|Gap=8|Box1=None": the kind, the
    // preset, then options in any order. A value with any other first field goes to the earlier
    // handler unchanged.
    const QStringList fields = call.value.trimmed().split(u'|');
    if (fields.value(0).trimmed().compare(QLatin1String("Layout"), Qt::CaseInsensitive) != 0)
        return earlier(call);

    QString presetId = fields.value(1).trimmed();
    if (presetId.isEmpty())
        presetId = QStringLiteral("pm30");
    const LayoutPreset* preset = layoutPreset(presetId);
    if (!preset)
        return FunctionResult::failure(QStringLiteral("Unknown layout preset: %1").arg(presetId));

    // Built on the side: a failing option adds nothing.
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Blank;
    LayoutSettings layout = newLayout(preset->id);
    item.title = layoutTitle(layout.preset);

    // Has to run after each option that changes the style, margins or gap, once the new value is
    // in layout, because the boxes are computed from all of them.
    auto rebuildBoxes = [&layout] {
        layout.boxes = presetBoxes(layout.preset, layout.style, layout.gap, layout.marginsProfile);
    };
    // The sources wait here until all options are read. setBoxSource picks the list and the place
    // from the boxes, and a later Style or Gap option may still rebuild those.
    QList<QPair<int, QUuid>> boxSources;
    for (qsizetype f = 2; f < fields.size(); ++f) {
        const QString option = fields.at(f).trimmed();
        // Empty options are skipped, so a doubled or trailing bar does no harm.
        if (option.isEmpty())
            continue;
        const qsizetype equals = option.indexOf(u'=');
        // The first equals sign separates, so "Title=A=B" gives the title "A=B". An option without
        // one has an empty value: "Box1" alone empties box 1, while "Gap" alone fails.
        const QString name = (equals < 0 ? option : option.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : option.mid(equals + 1).trimmed();
        auto is = [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };

        if (name.startsWith(QLatin1String("Box"), Qt::CaseInsensitive)) {
            // Any name that begins with Box ends up here, and its rest must be a box number;
            // parseBoxNumber trims it, so "Box 2" works as well.
            const int box = parseBoxNumber(name.mid(3), int(layout.boxes.size()));
            if (box == 0)
                return FunctionResult::failure(QStringLiteral("Box number must be 1-%1 for preset %2.")
                                                   .arg(layout.boxes.size())
                                                   .arg(layout.preset));
            QUuid source;
            if (!value.isEmpty() && value.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
                QString error;
                source = context_.resolveInput(value, &error);
                if (source.isNull())
                    return FunctionResult::failure(error);
            }
            boxSources.append({box - 1, source});
        } else if (is("Background")) {
            LayoutBackground background;
            if (!parseBackground(value.section(u',', 0, 0), &background))
                return FunctionResult::failure(
                    QStringLiteral("Background must be graphic, blur, studio,<input>, solid or none."));
            // Only this background takes an input, named after the first comma: "studio,3"
            // resolves "3". Without a comma an empty text is resolved, and a null key fails the
            // whole call.
            if (background == LayoutBackground::Studio) {
                const qsizetype comma = value.indexOf(u',');
                QString error;
                const QUuid studio = context_.resolveInput(comma < 0 ? QString() : value.mid(comma + 1), &error);
                if (studio.isNull())
                    return FunctionResult::failure(error);
                layout.backgroundInput = studio;
            }
            layout.background = background;
        } else if (is("Style")) {
            if (!parseStyleValue(value, &layout.style, &layout.marginsProfile))
                return FunctionResult::failure(QStringLiteral("Style must be bleed, card or margins[,standard|tall]."));
            rebuildBoxes();
        } else if (is("Gap")) {
            bool ok = false;
            const int gap = value.toInt(&ok);
            if (!ok || !validGap(gap))
                return FunctionResult::failure(QStringLiteral("Gap must be 0, 4, 8 or 16."));
            layout.gap = gap;
            rebuildBoxes();
        } else if (is("NameTags")) {
            // parseOnOff reads an empty text as a toggle, so a bare NameTags is refused before it
            // gets there. Divider does the same.
            if (value.isEmpty() || !parseOnOff(value, true, &layout.nameTags))
                return FunctionResult::failure(QStringLiteral("NameTags must be On or Off."));
        } else if (is("Framing")) {
            if (!parseFraming(value, &layout.framing))
                return FunctionResult::failure(QStringLiteral("Framing must be MCU, MS or CU."));
        } else if (is("TagRule")) {
            if (!parseNameTagRule(value, &layout.tagRule))
                return FunctionResult::failure(QStringLiteral("TagRule must be auto, always or timed."));
        } else if (is("Divider")) {
            if (value.isEmpty() || !parseOnOff(value, false, &layout.divider))
                return FunctionResult::failure(QStringLiteral("Divider must be On or Off."));
        } else if (is("Duration")) {
            const std::optional<int> ms = parseDurationMs(value);
            if (!ms)
                return FunctionResult::failure(QString::fromLatin1(kDurationMessage));
            layout.duration = *ms;
        } else if (is("Name") || is("Title")) {
            // An empty name keeps the automatic title, which layoutSet goes on adapting to the
            // preset.
            if (!value.isEmpty())
                item.title = value;
        } else {
            return FunctionResult::failure(QStringLiteral("Unknown Layout option: %1").arg(name));
        }
    }
    // Applied in the order given, so when a box is named twice the later option wins.
    for (const auto& [box, source] : std::as_const(boxSources))
        setBoxSource(layout, box, source);

    layout.preset = preset->id;
    // Placed while the item is still local and with a duration of 0, so the input is complete
    // before it joins the others.
    placeLayout(item, layout, 0, -1);

    // The switches of new inputs, as the engine's AddInput gives them; a
    // layout input plays no audio of its own, so the sound defaults stay out.
    if (FunctionResult added = context_.appendNewInput(std::move(item), NewInputSound::None); !added.ok)
        return added;

    // Reached only once the input has been added. The revision rises before inputsDirty, so
    // whatever reacts to that notice finds the new number.
    if (NewsArea* news = newsAreaOf(context_.engine()))
        ++news->runtime().revision;
    context_.inputsDirty();
    return FunctionResult::success();
}

} // namespace tolv::news
