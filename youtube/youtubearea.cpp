/*
 * Keeps YouTube players within their on-air rules and moves their lists on. routeCall() vets a
 * call before it runs, tick() adjusts sound, playback and direct control, and addToScene() applies
 * the player rules to a scene. The call check and the per-frame pass both rest on showsVisibly(),
 * which follows the links from one input's picture to the inputs inside it. The pass compares the
 * current state with what it recorded on the previous run, so it acts on changes of visibility and
 * preview.
 */
#include "youtube/youtubearea.h"

#include "youtube/youtubelink.h"
#include "youtube/youtuberules.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"

#include <QRegularExpression>
#include <QVarLengthArray>

namespace tolv::youtube {

namespace {

// Pushes the inputs that item's picture shows.
template <class Stack>
void pushShown(const InputItem& item, Stack& stack)
{
    // Layers and the virtual source are followed for every input type; the quote, mix and pen
    // links count only for their own type, where those settings are in use.
    for (const VideoLayer& layer : item.video.layers) {
        if (layer.visible && !layer.input.isNull())
            stack.append(layer.input);
    }
    // This key and the ones below may be null; showsVisibly() drops null keys as it takes them off
    // the stack.
    stack.append(item.video.virtualSource);
    if (item.type == InputType::Quote && item.quote.backdrop.kind == news::BackdropKind::Input)
        stack.append(item.quote.backdrop.input);
    if (item.type == InputType::Mix)
        stack.append(item.video.mixActive);
    if (item.type == InputType::LivePen)
        stack.append(item.livePen.background);
    const news::LayoutSettings& layout = item.news.layout;
    if (!layout.preset.isEmpty() && layout.background == news::LayoutBackground::Studio)
        stack.append(layout.backgroundInput);
}

} // namespace

// The context is held by reference and must outlive the area.
YouTubeArea::YouTubeArea(AreaContext& context) : context_(context), pictures_(context.engine()) {}

YouTubeArea* YouTubeArea::of(const Engine& engine)
{
    return engine.area<YouTubeArea>();
}

// No value means the area has no objection and the call goes on. Only calls with an empty mix or
// mix "0" are examined, since the check reasons from the state's own preview, transition and
// overlays.
std::optional<FunctionResult> YouTubeArea::routeCall(const FunctionCall& call)
{
    const QString mix = call.mix.trimmed();
    if (!mix.isEmpty() && mix != QLatin1String("0"))
        return std::nullopt;
    const QString refusal = youtubeDirectRefusal(call);
    if (refusal.isEmpty())
        return std::nullopt;
    return FunctionResult::failure(refusal);
}

void YouTubeArea::tick(TickStep step, qint64, bool&)
{
    if (step == TickStep::AfterFade)
        tickYouTube();
}

void YouTubeArea::addToScene(SceneStep step, Scene& scene, bool) const
{
    if (step != SceneStep::PlayerRules)
        return;
    // A const reference to the same scene, not a copy, so the coverage test reads the very scene
    // that is handed to applyPlayerRules().
    const Scene& built = scene;
    applyPlayerRules(scene, context_.state(), context_.settings().display.outputSize,
                     [this, &built](const QUuid& input, const QRectF& rect) {
                         return pictures_.drawsIn(input, rect, built);
                     });
}

// --- on air -----------------------------------------------------------------------

bool YouTubeArea::showsVisibly(const QUuid& root, const QUuid& target) const
{
    // A depth-first walk with its own stack instead of recursion; up to 32 keys fit in each array
    // without a heap allocation.
    QVarLengthArray<QUuid, 32> stack;
    QVarLengthArray<QUuid, 32> visited;
    stack.append(root);
    while (!stack.isEmpty()) {
        const QUuid key = stack.last();
        stack.removeLast();
        // Skipping visited keys ends cycles: if A shows B and B shows A, a search for C visits A
        // and B once each and answers false.
        if (key.isNull() || visited.contains(key))
            continue;
        // An input counts as showing itself, so a caller that asks about other inputs must rule
        // out root == target first, as youtubeShownByOthers() does.
        if (key == target)
            return true;
        visited.append(key);
        if (const InputItem* item = context_.input(key))
            pushShown(*item, stack);
    }
    return false;
}

bool YouTubeArea::youtubeShownByOthers(const QUuid& input) const
{
    if (input.isNull())
        return false;
    const SwitcherState& state = context_.state();
    // Leaves out the input itself as a root, because being on air directly is inputOnAir()'s
    // question.
    const auto through = [&](const QUuid& root) { return !root.isNull() && root != input && showsVisibly(root, input); };
    if (through(state.program))
        return true;
    // The transition's target counts only while the transition runs; at other times the key is
    // ignored.
    if (state.transition.running && through(state.transition.to))
        return true;
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On && through(channel.key))
            return true;
    }
    return false;
}

bool YouTubeArea::youtubePictureOnAir(const QUuid& input) const
{
    return inputOnAir(context_.state(), input) || youtubeShownByOthers(input);
}

// Compares each player with the previous pass through known_, visible_, shownOnly_ and
// previewKey_, and builds the new lists beside them. The members are replaced only after the loop,
// so every player is judged against the same earlier frame.
void YouTubeArea::tickYouTube()
{
    Engine& engine = context_.engine();
    const SwitcherState& state = context_.state();
    const QUuid preview = state.preview;
    const bool previewChanged = preview != previewKey_;
    QList<QUuid> known;
    QList<QUuid> visible;
    QList<QUuid> shownOnly;
    bool changed = false;
    bool inputs = false;

    for (qsizetype i = 0; i < state.inputs.size(); ++i) {
        if (state.inputs.at(i).type != InputType::YouTube)
            continue;
        // Copied by value, and the loop runs by index, because the calls below can make the input
        // list detach and would leave references or iterators into it stale.
        const QUuid key = state.inputs.at(i).key;
        const bool onAir = inputOnAir(state, key);
        const bool shown = youtubeShownByOthers(key);
        const bool isVisible = onAir || shown;
        const bool onlyShown = shown && !onAir;
        const bool wasVisible = visible_.contains(key);
        known.append(key);
        if (isVisible)
            visible.append(key);
        if (onlyShown)
            shownOnly.append(key);

        // Looked up again after every call that signals: a listener may
        // have copied the state.
        const auto item = [this, &key]() -> InputItem& { return *context_.mutableInput(key); };
        // A player seen for the first time is only recorded here: if it is already visible inside
        // another input, it is not restarted or played as a new arrival.
        if (known_.contains(key)) {
            // Example: a player inside a Mix input that goes to programme has shown true and onAir
            // false, so it starts here. If it later goes on air directly without a gap, wasVisible
            // is true and it is not restarted.
            if (onlyShown && !wasVisible) {
                // Just come on air inside another input's picture.
                if (item().autoRestart)
                    engine.seek(item(), 0);
                if (item().autoPlay)
                    engine.play(item());
                if (item().hasAudio && item().audioAuto)
                    item().muted = false;
                changed = true;
            } else if (wasVisible && !isVisible && shownOnly_.contains(key)) {
                // Just gone off air with the picture that showed it.
                if (item().autoPause && item().playing) {
                    item().playing = false;
                    changed = true;
                }
            }
        }
        if (isVisible && item().youtube.directControl) {
            item().youtube.directControl = false;
            inputs = true;
        }
        // Outside the known_ test, so a newly added player is muted too. It cannot undo the
        // unmuting above, which needs the player to be visible.
        if (!isVisible && item().hasAudio && !item().muted) {
            item().muted = true;
            changed = true;
        }
        if (previewChanged) {
            const Params& p = item().youtube;
            // wasVisible keeps a player that has just left the air for preview, as when a cut
            // swaps the two, from being started again.
            if (key == preview && p.playOnPreview && !isVisible && !wasVisible && !item().playing) {
                engine.play(item());
                // previewKey_ is still the old preview here. A player that leaves preview for the
                // air has isVisible set and keeps playing; one that goes nowhere is paused.
                changed = true;
            } else if (key == previewKey_ && p.playOnPreview && item().autoPause && !isVisible && item().playing) {
                item().playing = false;
                changed = true;
            }
        }
    }

    previewKey_ = preview;
    known_ = std::move(known);
    visible_ = std::move(visible);
    shownOnly_ = std::move(shownOnly);
    // This method sends at most one signal of its own per pass, and a cleared direct control takes
    // precedence over the other changes.
    if (inputs)
        context_.inputsDirty();
    else if (changed)
        context_.changed(true);
}

// Collects the inputs the call would put on air, then checks whether one of them shows a player in
// direct control. With no such player, or a name the registry lacks, it returns at once and the
// call is not held up.
QString YouTubeArea::youtubeDirectRefusal(const FunctionCall& call) const
{
    const SwitcherState& state = context_.state();
    QList<QUuid> players;
    for (const InputItem& item : state.inputs) {
        if (item.type == InputType::YouTube && item.youtube.directControl)
            players.append(item.key);
    }
    if (players.isEmpty())
        return QString();
    const QString name = call.function.trimmed().toLower();
    const Engine& engine = context_.engine();
    const FunctionEntry* entry = engine.findRegistryEntry(name);
    if (!entry)
        return QString();

    const QString input = call.input.trimmed();
    // An empty input argument stands for the preview input.
    const auto named = [&] { return input.isEmpty() ? state.preview : engine.resolveInput(input); };
    const auto onPreview = [&](QList<QUuid>& keys) {
        for (const OverlayChannel& channel : state.overlays) {
            if (channel.state == OverlayChannel::Preview)
                keys.append(channel.key);
        }
    };
    QList<QUuid> candidates;
    // Group 1 is the channel number and group 2 "in", "last" or nothing: "overlayinput3last" gives
    // channel index 2 and "last". The name was lower-cased above, so the pattern needs no case
    // option.
    static const QRegularExpression overlayName(QStringLiteral("^overlayinput([1-8])(in|last)?$"));
    if (entry->transition) {
        // A cut without an input during a running transition adds no candidate, as that
        // transition's target already counts as on air.
        if (!(name == QLatin1String("cut") && state.transition.running && input.isEmpty())) {
            candidates.append(named());
            onPreview(candidates);
        }
    } else if (name == QLatin1String("setfader")) {
        bool number = false;
        const int value = call.value.trimmed().toInt(&number);
        // A value of 0, a negative one or text that is no number brings nothing on air and is let
        // through.
        if (number && value > 0) {
            candidates.append(state.transition.running ? state.transition.to : state.preview);
            onPreview(candidates);
        }
    } else if (const QRegularExpressionMatch match = overlayName.match(name); match.hasMatch()) {
        const OverlayChannel& channel = state.overlays[std::size_t(match.captured(1).toInt() - 1)];
        const bool goingOut = channel.anim == OverlayAnim::Out;
        if (match.captured(2) == QLatin1String("last")) {
            // The previous key comes back only when the channel is off or on its way out;
            // otherwise the call adds no candidate.
            if (channel.state == OverlayChannel::Off || (channel.state == OverlayChannel::On && goingOut))
                candidates.append(channel.lastKey);
        } else {
            const QUuid candidate = named();
            // A plain toggle of the channel that shows it takes it off air.
            const bool togglesOff = match.captured(2).isEmpty() && channel.state == OverlayChannel::On && !goingOut
                                    && channel.key == candidate;
            if (!togglesOff)
                candidates.append(candidate);
        }
    }

    // Each candidate is searched in depth, so a player nested inside a mix or a layer is found as
    // well. The first hit decides, and the message names the player, not the input that was
    // called.
    for (const QUuid& candidate : std::as_const(candidates)) {
        if (candidate.isNull())
            continue;
        for (const QUuid& player : std::as_const(players)) {
            if (showsVisibly(candidate, player))
                return QStringLiteral("Input %1 is in YouTube direct control (the player shows its own controls): "
                                      "close the direct-control window before putting it on air.")
                    .arg(engine.numberOf(player));
        }
    }
    return QString();
}

// --- lists --------------------------------------------------------------------------

void YouTubeArea::selectYouTubeEntry(InputItem& input, int index)
{
    Params& p = input.youtube;
    if (!isList(p))
        return;
    // Must be read before showEntry() changes the entry that the default title may depend on. A
    // title that differs from the default is the user's own and is kept.
    const bool defaultMade = input.title == defaultTitle(p);
    showEntry(p, index);
    // Raised on every selection, even of the entry already current, so choosing the same video
    // again still counts as a new load.
    ++p.loadCount;
    p.status.error = 0;
    p.status.buffering = false;
    p.status.live = false;
    if (defaultMade)
        input.title = defaultTitle(p);
    input.completed = false;
    input.position = 0;
    input.duration = 0;
    input.mediaError.clear();
    // Signalled last, when the entry, title and timing already agree with each other.
    context_.inputsDirty();
}

bool YouTubeArea::youtubeListEnded(InputItem& input)
{
    if (input.type != InputType::YouTube || !isList(input.youtube))
        return false;
    const Params& p = input.youtube;
    const int count = int(p.entries.size());
    // With three entries, an end at entry 0 gives 1; at entry 2 it gives 3, which is past the end
    // and becomes 0 with loop on or -1 without. A stored index out of range is clamped first.
    int next = std::clamp(int(p.entry), 0, count - 1) + 1;
    if (next >= count)
        next = input.loop ? 0 : -1;
    // With autoNext off the list stops after the current video even when more follow.
    if (p.autoNext && next >= 0) {
        // The playing flag first: the selection signals the change.
        input.playing = true;
        selectYouTubeEntry(input, next);
        return true;
    }
    input.playing = false;
    input.completed = true;
    // Puts the position at the very end, but only when the duration is known; otherwise the last
    // position stays.
    if (input.duration > 0)
        input.position = input.duration;
    // Taken before changed(), because a listener may copy the state and the reference should not
    // be used after the signal. The event goes out last, when the input is already marked as
    // completed.
    const QUuid key = input.key;
    context_.changed(true);
    context_.engine().inputEvent(key, QStringLiteral("OnCompletion"));
    return true;
}

} // namespace tolv::youtube
