/*
 * Carries out the function calls for virtual set inputs and runs the camera moves between their
 * shots. A handler looks the input up through the AreaContext, finds its set by the stored id and
 * changes the item. Shot changes from SelectIndex and SetVirtualSetProperty meet in
 * VirtualSetMoves::moveToShot, which either writes the new positions through applyShot or queues a
 * move that tick carries on. Handlers and tick must therefore share one VirtualSetMoves object.
 * AddInput and SelectIndex wrap handlers already in the table, so those have to be registered
 * first.
 */
#include "extras/virtualsetfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "engine/valuetext.h"
#include "extras/extrashelpers.h"
#include "extras/virtualsets.h"

#include <algorithm>

namespace tolv::extras {

namespace {

// The view on show of a set input without a move: its shot (clamped), or
// the whole set when the set has no shots.
VirtualSetShot currentShot(const InputItem& item, const VirtualSetDef& set)
{
    if (set.shots.isEmpty())
        return virtualsets::wholeSet();
    // The stored number counts from 1 and need not fit the set: with four shots, 0 becomes 1 and 9
    // becomes 4, so the index below stays in range.
    const int n = std::clamp(item.virtualShot, 1, int(set.shots.size()));
    return set.shots.at(n - 1);
}

// The elapsed share of a move, with no upper limit: 500 ms into a 2000 ms move gives 0.25, 3000 ms
// gives 1.5. blend clamps the value, and tick takes 1.0 or more as arrived.
double progressOf(const VirtualSetMoves::Move& move, qint64 nowMs)
{
    // Also keeps the division below from meeting a zero duration.
    if (move.durationMs < 1)
        return 1.0;
    return double(nowMs - move.startMs) / double(move.durationMs);
}

// --- AddInput: VirtualSet ------------------------------------------------------------

FunctionResult addVirtualSet(AreaContext& context, const QString& id)
{
    const QString wanted = id.isEmpty() ? QStringLiteral("tolv.studio") : id;
    const VirtualSetDef* set = virtualsets::find(wanted);
    if (!set)
        return FunctionResult::failure(QStringLiteral("Virtual set not found: %1").arg(wanted));
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::VirtualSet;
    item.title = set->name;
    item.virtualSet = set->id;
    applyShot(item, *set, set->shots.isEmpty() ? virtualsets::wholeSet() : set->shots.first());
    // The switches of new inputs; a virtual set plays no sound of its own, so
    // the sound defaults of new inputs stay out.
    return context.appendNewInput(std::move(item), NewInputSound::None);
}

// --- SelectIndex: camera shots --------------------------------------------------------

std::optional<FunctionResult> selectShot(AreaContext& context, VirtualSetMoves& moves, const FunctionCall& call)
{
    // An empty optional means the call does not concern a virtual set, and the SelectIndex wrapper
    // then hands it to the earlier handler. The lookup error is not asked for, since that handler
    // gives the answer.
    const QUuid key = context.engine().resolveOrPreview(call.input, nullptr);
    InputItem* item = key.isNull() ? nullptr : context.mutableInput(key);
    if (!item || item->type != InputType::VirtualSet)
        return std::nullopt;
    const VirtualSetDef* set = virtualsets::find(item->virtualSet);
    // Without a set there are no shots to count, so 4 only fills in the failure text; the test
    // below refuses the call whatever its value.
    const int shots = set ? int(set->shots.size()) : 4;
    int n = 0;
    if (!set || !readInteger(call.value, &n) || n < 1 || n > shots)
        return FunctionResult::failure(QStringLiteral("Value must be a camera shot 1-%1.").arg(shots));
    moves.moveToShot(*item, *set, n);
    return FunctionResult::success();
}

// --- SetVirtualSetProperty --------------------------------------------------------------

bool readTruthWord(const QString& text, bool* on)
{
    if (isAnyWord(text, {"True", "On", "1"}))
        *on = true;
    else if (isAnyWord(text, {"False", "Off", "0"}))
        *on = false;
    else
        return false;
    return true;
}

FunctionResult setProperty(AreaContext& context, VirtualSetMoves& moves, const FunctionCall& call)
{
    QString error;
    const QUuid key = context.engine().resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = context.mutableInput(key);
    const VirtualSetDef* set = item->type == InputType::VirtualSet ? virtualsets::find(item->virtualSet) : nullptr;
    if (!set)
        return FunctionResult::failure(
            QStringLiteral("Input %1 is not a Virtual Set.").arg(context.engine().numberOf(key)));
    const QStringList parts = call.value.split(QLatin1Char(','));
    const QString property = parts.first().trimmed();
    const auto is = [&property](const char* word) {
        return property.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };

    if (is("Speed")) {
        // A missing part reads as an empty string, so a bare "Speed" gives -1 and is refused here.
        if (virtualsets::speedMs(parts.value(1)) < 0)
            return FunctionResult::failure(QStringLiteral("Speed must be F, M, S or C."));
        // Takes effect at the next shot change; a running move keeps the duration it was queued
        // with.
        item->virtualSpeed = parts.value(1).trimmed().toUpper();
        context.changed(true);
        return FunctionResult::success();
    }
    if (is("Shot")) {
        int n = 0;
        if (!readInteger(parts.value(1), &n) || n < 1 || n > set->shots.size())
            return FunctionResult::failure(QStringLiteral("Shot must be 1-%1.").arg(set->shots.size()));
        moves.moveToShot(*item, *set, n);
        return FunctionResult::success();
    }

    const QString layerName = parts.value(1).trimmed();
    const VirtualSetLayer* layer = nullptr;
    int k = 0;  // the layer's place among the dynamic layers
    // k grows only for dynamic layers ahead of the match. For Talent in tolv.studio, Background
    // and Frame add nothing and Screen adds one, so k is 1, the second video layer.
    for (const VirtualSetLayer& candidate : set->layers) {
        if (candidate.name.compare(layerName, Qt::CaseInsensitive) == 0) {
            layer = &candidate;
            break;
        }
        if (candidate.dynamic)
            ++k;
    }
    if (!layer)
        return FunctionResult::failure(QStringLiteral("This set has no layer %1.").arg(layerName));
    const bool placed = layer->dynamic && k < virtualsets::kMaxDynamicLayers;

    if (is("Input")) {
        if (!layer->dynamic)
            return FunctionResult::failure(
                QStringLiteral("Layer %1 is a picture of the set (no input).").arg(layer->name));
        // An input's name may hold commas: "Input,Screen,Cam 1, left" splits into four parts, and
        // joining from the third on restores "Cam 1, left".
        const QString source = parts.mid(2).join(QLatin1Char(',')).trimmed();
        QUuid sourceKey;
        // An empty source or None leaves sourceKey null, and the null key then replaces the
        // layer's input.
        if (!source.isEmpty() && source.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
            sourceKey = context.resolveInput(source, &error);
            if (sourceKey.isNull())
                return FunctionResult::failure(error);
            if (sourceKey == key)
                return FunctionResult::failure(QStringLiteral("A Virtual Set cannot show itself."));
        }
        if (placed)
            item->video.layers[std::size_t(k)].input = sourceKey;
        context.changed(true);
        return FunctionResult::success();
    }
    if (is("Visible")) {
        bool visible = true;
        if (!readTruthWord(parts.value(2).trimmed(), &visible))
            return FunctionResult::failure(QStringLiteral("Visible must be True or False."));
        // A dynamic layer has its own switch in the video layers. The other layers are part of the
        // painted background, so they are hidden by name in virtualHidden.
        if (layer->dynamic) {
            if (placed)
                item->video.layers[std::size_t(k)].visible = visible;
            context.changed(true);
            return FunctionResult::success();
        }
        // Removing the name first keeps a single entry when a layer is hidden twice, and what is
        // stored is the set's spelling, not the caller's.
        item->virtualHidden.removeIf(
            [layer](const QString& name) { return name.compare(layer->name, Qt::CaseInsensitive) == 0; });
        if (!visible)
            item->virtualHidden.append(layer->name);
        // The picture is painted again (the hidden layers are part of its source).
        context.inputsDirty();
        return FunctionResult::success();
    }
    return FunctionResult::failure(
        QStringLiteral("Value must be Speed / Shot / Input / Visible (see SetVirtualSetProperty)."));
}

} // namespace

// Touches positions only, so the layers keep their inputs and visible flags. The count k skips
// layers that are not dynamic, the same numbering setProperty uses.
void applyShot(InputItem& item, const VirtualSetDef& set, const VirtualSetShot& shot)
{
    item.video.position = virtualsets::basePosition(shot);
    int k = 0;
    for (const VirtualSetLayer& layer : set.layers) {
        if (!layer.dynamic)
            continue;
        if (k >= virtualsets::kMaxDynamicLayers)
            break;
        item.video.layers[std::size_t(k++)].position = virtualsets::layerPosition(layer, shot);
    }
}

// n indexes the shot list directly, so callers check its range first. The view on show is worked
// out before anything else, because it depends on the running move and the old virtualShot, which
// the next steps drop and overwrite.
void VirtualSetMoves::moveToShot(InputItem& item, const VirtualSetDef& set, int n)
{
    const qint64 now = context_.now();
    VirtualSetShot view = currentShot(item, set);
    for (const Move& move : std::as_const(moves_)) {
        // One second into a 2000 ms move the progress is 0.5, and the new move starts from that
        // blended view, so the picture does not jump.
        if (move.input == item.key)
            view = virtualsets::blend(move.from, move.to, progressOf(move, now));
    }
    moves_.removeIf([&item](const Move& move) { return move.input == item.key; });
    item.virtualShot = n;
    const VirtualSetShot& target = set.shots.at(n - 1);
    const int d = virtualsets::speedMs(item.virtualSpeed);
    // Only a cut writes positions here. A queued move leaves them as they are until tick runs,
    // although virtualShot already names the target.
    if (d <= 0)
        applyShot(item, set, target);
    else
        moves_.append(Move{item.key, view, target, context_.now(), d});
    context_.changed(true);
}

void VirtualSetMoves::tick(qint64 nowMs, bool& moved)
{
    // Going from the end lets removeAt drop entry i without shifting the entries still to be
    // visited.
    for (qsizetype i = moves_.size() - 1; i >= 0; --i) {
        moved = true;
        const Move move = moves_.at(i);
        InputItem* item = context_.mutableInput(move.input);
        if (!item) {
            moves_.removeAt(i);
            continue;
        }
        const double p = progressOf(move, nowMs);
        // Written before the arrival test, so a late tick still lands on the target: blend clamps
        // a progress of 1.3 to 1.
        if (const VirtualSetDef* set = virtualsets::find(item->virtualSet))
            applyShot(*item, *set, virtualsets::blend(move.from, move.to, p));
        if (p >= 1.0)
            moves_.removeAt(i);
    }
}

void registerVirtualSetFunctions(FunctionTable& table, AreaContext& context, VirtualSetMoves& moves)
{
    // The handlers keep these plain pointers, so context and moves must outlive every call made
    // through the table.
    AreaContext* c = &context;
    VirtualSetMoves* m = &moves;
    if (const FunctionEntry* entry = table.find(QStringLiteral("addinput"))) {
        table.add(
            FunctionGroup::Extras, QStringLiteral("AddInput"),
            [c, previous = entry->handler](const FunctionCall& call) {
                // "VirtualSet|tolv.news" gives the kind VirtualSet and the id tolv.news; plain
                // "VirtualSet" gives an empty id, which addVirtualSet turns into tolv.studio.
                // Other kinds go to the handler copied into this lambda.
                const qsizetype bar = call.value.indexOf(QLatin1Char('|'));
                const QString kind = (bar < 0 ? call.value : call.value.left(bar)).trimmed();
                if (!isAnyWord(kind, {"VirtualSet"}))
                    return previous(call);
                return addVirtualSet(*c, bar < 0 ? QString() : call.value.mid(bar + 1).trimmed());
            },
            entry->transition, FunctionTable::Replaces);
    }
    if (const FunctionEntry* entry = table.find(QStringLiteral("selectindex"))) {
        table.add(
            FunctionGroup::Extras, QStringLiteral("SelectIndex"),
            [c, m, previous = entry->handler](const FunctionCall& call) {
                if (std::optional<FunctionResult> answer = selectShot(*c, *m, call))
                    return *answer;
                return previous(call);
            },
            entry->transition, FunctionTable::Replaces);
    }
    table.add(FunctionGroup::Extras, QStringLiteral("SetVirtualSetProperty"),
              [c, m](const FunctionCall& call) { return setProperty(*c, *m, call); });
}

} // namespace tolv::extras
