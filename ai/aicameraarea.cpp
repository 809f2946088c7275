/*
 * Turns dispatched calls and frame ticks into changes of an input's AI camera settings, pause and
 * framing. The registered handlers run through two shared frames, one for a single input and one
 * for the boxes of a layout. The override rule looks at calls before and after they run and pauses
 * the AI camera when the operator takes over. Pause and framing share one saved position per
 * input: framing stores it, release puts it back, and a pause replaces it with the current one.
 * The tick ends pauses whose time is up and framings that no longer apply.
 */
#include "ai/aicameraarea.h"

#include "ai/aipreset.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"

#include <cmath>
#include <functional>
#include <optional>

namespace tolv::ai {

namespace {

// Leaves aiFramed false, so a paused input has no framing left to undo: endFraming() finds
// nothing, and the first framing after a resume saves the position afresh. The change is announced
// by the caller, not here.
void setPaused(InputItem& item, const QString& reason, bool forRecall, qint64 nowMs)
{
    item.aiPaused = true;
    item.aiPauseReason = reason;
    item.aiPausedAtMs = nowMs;
    item.aiPausedForRecall = forRecall;
    // The framed position becomes the input's own: nothing is restored later.
    if (item.aiFramed) {
        // With a saved zoom of 1.0 and a framed zoom of 2.5, the input stays at 2.5, and 2.5 is
        // now the saved value too.
        item.aiSavedPosition = item.video.position;
        item.aiFramed = false;
    }
}

// Leaves aiFramed and the saved position alone, since setPaused() has already settled both. The -1
// stands for no pause time: tickAi() resumes only from a time of 0 or more.
void clearPause(InputItem& item)
{
    item.aiPaused = false;
    item.aiPauseReason.clear();
    item.aiPausedAtMs = -1;
    item.aiPausedForRecall = false;
}

// Ends a framing; false when there was none.
bool endFraming(InputItem& item, bool restore)
{
    // Without this test an old aiSavedPosition could overwrite a position the input got after its
    // last framing. The result lets releaseAiFraming() announce only a real change.
    if (!item.aiFramed)
        return false;
    if (restore)
        item.video.position = item.aiSavedPosition;
    item.aiFramed = false;
    return true;
}

// Both matching functions store their result here, so a target from either replaces all five
// measures at once and nothing of an earlier target remains.
void setTarget(AiCameraSettings& s, const aicam::SizeTarget& t)
{
    s.shot = AiShot::Custom;
    s.targetHead = t.head;
    s.targetEyeLine = t.eyeLine;
    s.targetCentreX = t.centreX;
    s.targetLookRoom = t.lookRoom;
    s.targetLookSide = t.lookSide;
}

// Every comma-separated part as a finite number; nullopt when one is not.
std::optional<QList<double>> numbers(const QString& value)
{
    // One bad part discards the whole list, so the fields cannot shift: "0.4,x,0.5" gives nullopt
    // and not two numbers.
    QList<double> out;
    for (const QString& part : value.split(QLatin1Char(','))) {
        const std::optional<double> v = parseDecimal(part);
        if (!v)
            return std::nullopt;
        out.append(*v);
    }
    return out;
}

// Both ends belong to the range. NaN fails the comparisons and so counts as outside.
bool in(double v, double lower, double upper)
{
    return v >= lower && v <= upper;
}

// The functions of PTZ cameras that do not move the camera.
bool movesNoCamera(const QString& name)
{
    return isAnyWord(name, {"PTZCreateVirtualInput", "PTZUpdateVirtualInput", "PTZFocusAuto", "PTZFocusManual"});
}

// The functions that change an input's own position or crop; SetInputPosition
// and PasteInputPosition only for the input's own position (first field 0).
bool changesPosition(const QString& name, const QString& value)
{
    if (isAnyWord(name,
                  {"SetZoom", "SetPanX", "SetPanY", "SetCrop", "SetCropX1", "SetCropY1", "SetCropX2", "SetCropY2"}))
        return true;
    // The field is compared as text after trimming: for SetInputPosition " 0 ,1.5" matches, while
    // "3,1.5" and "00,1.5" do not.
    return isAnyWord(name, {"SetInputPosition", "PasteInputPosition"})
        && value.section(QLatin1Char(','), 0, 0).trimmed() == QLatin1String("0");
}

} // namespace

// The state is marked before the signal goes out, and callers finish their edits to the input
// first, because a directly connected slot may read it at once.
void AiCameraArea::notify(const QUuid& key)
{
    context_.changed(true);
    emit context_.engine().aiCameraChanged(key);
}

// The table keeps the handlers after this method has returned, so they capture the local helpers
// by value. The actions inside them may capture by reference, because they run before their
// handler returns. The handlers hold a pointer to this area, which must be alive whenever they are
// called.
void AiCameraArea::registerFunctions(FunctionTable& table)
{
    const auto add = [&table](const char* name, FunctionHandler handler) {
        table.add(FunctionGroup::Ai, QString::fromLatin1(name), std::move(handler));
    };
    // The frame of the input functions: the input (empty = preview), which
    // must have a picture to frame; a successful action is announced.
    const auto onInput = [this](const FunctionCall& call, const std::function<FunctionResult(InputItem&)>& action) {
        Engine& engine = context_.engine();
        QString error;
        const QUuid key = engine.resolveOrPreview(call.input, &error);
        InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
        if (!item)
            return FunctionResult::failure(error);
        if (!aicam::canFrame(*item)) {
            return FunctionResult::failure(
                QStringLiteral("Input %1 has no picture the AI camera can frame.").arg(engine.numberOf(key)));
        }
        // A failed action is not announced, so an action has to return its failure before it
        // changes the input.
        const FunctionResult result = action(*item);
        if (result.ok)
            notify(key);
        return result;
    };
    // Switching: an input no longer active loses its framing and its pause.
    const auto switching = [onInput](std::function<bool(bool)> enable) {
        return [onInput, enable](const FunctionCall& call) {
            return onInput(call, [&enable](InputItem& item) {
                // The old switch state matters to the toggle only. Switching on an input that is
                // already active and paused leaves it paused; AICameraResume is the function that
                // lifts a pause.
                item.aiCamera.enabled = enable(item.aiCamera.enabled);
                if (!aicam::active(item)) {
                    // A running framing gives the input its own position back. A paused input has
                    // no framing, so it keeps the position it has.
                    endFraming(item, true);
                    clearPause(item);
                }
                return FunctionResult::success();
            });
        };
    };
    add("AICameraOn", switching([](bool) { return true; }));
    add("AICameraOff", switching([](bool) { return false; }));
    add("AICameraOnOff", switching([](bool on) { return !on; }));

    const auto offMessage = [this](const InputItem& item) {
        return FunctionResult::failure(
            QStringLiteral("The AI camera of input %1 is off.").arg(context_.engine().numberOf(item.key)));
    };
    // A second pause keeps the reason and start time of the first, so repeating the call does not
    // put off the automatic resume.
    add("AICameraPause", [this, onInput, offMessage](const FunctionCall& call) {
        return onInput(call, [&](InputItem& item) {
            if (!aicam::active(item))
                return offMessage(item);
            // The frame announces the change.
            if (!item.aiPaused)
                setPaused(item, QStringLiteral("AICameraPause"), false, context_.now());
            return FunctionResult::success();
        });
    });
    add("AICameraResume", [onInput, offMessage](const FunctionCall& call) {
        return onInput(call, [&](InputItem& item) {
            if (!aicam::active(item))
                return offMessage(item);
            clearPause(item);
            return FunctionResult::success();
        });
    });

    add("SetAICamera", [onInput](const FunctionCall& call) {
        // Only the first comma separates the two parts, so the value may hold commas itself.
        const qsizetype comma = call.value.indexOf(QLatin1Char(','));
        if (comma < 0) {
            return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\" (%1).")
                                               .arg(aicam::propertyNames().join(QLatin1String(", "))));
        }
        const QString property = call.value.left(comma).trimmed();
        const QString value = call.value.mid(comma + 1).trimmed();
        return onInput(call, [&](InputItem& item) {
            // A property can move the framing from the picture to the PTZ camera or back. A
            // digital zoom left in place would add to the camera's own move, so the input's
            // position returns as soon as the answer of usesPtz() changes.
            const bool ptzBefore = aicam::usesPtz(item);
            QString error;
            if (!aicam::setProperty(item.aiCamera, property, value, &error))
                return FunctionResult::failure(error);
            if (aicam::usesPtz(item) != ptzBefore)
                endFraming(item, true);
            return FunctionResult::success();
        });
    });

    // The frame of the matching functions: the layout input (empty = preview;
    // it need not have a picture to frame) and the Value's numbers (none when
    // a part is not a number). The action gets the layout's key and layers:
    // it changes other inputs.
    using MatchAction = std::function<FunctionResult(const QUuid& layoutKey, const VideoLayers& layers,
                                                     const std::optional<QList<double>>& v)>;
    const auto onLayout = [this](const FunctionCall& call, const MatchAction& action) {
        QString error;
        const QUuid key = context_.engine().resolveOrPreview(call.input, &error);
        const InputItem* layout = key.isNull() ? nullptr : context_.input(key);
        if (!layout)
            return FunctionResult::failure(error);
        // A copy, because the action changes inputs while it reads these layers.
        const VideoLayers layers = layout->video.layers;
        return action(key, layers, numbers(call.value));
    };
    add("AICameraMatchLayout", [this, onLayout](const FunctionCall& call) {
        return onLayout(
            call, [this](const QUuid& layoutKey, const VideoLayers& layers, const std::optional<QList<double>>& v) {
                Engine& engine = context_.engine();
                // The size tests come first because at() needs a valid index. "0.4,0.3" passes and
                // takes 0.5 as centre and 0.0 as look room; "0.4,0.3,0.5,0.4" fails on its last
                // field.
                if (!v || v->size() < 2 || v->size() > 4 || !in(v->at(0), 0.02, 0.9) || !in(v->at(1), 0.0, 0.95)
                    || (v->size() > 2 && !in(v->at(2), 0.0, 1.0)) || (v->size() > 3 && !in(v->at(3), 0.0, 0.3))) {
                    return FunctionResult::failure(
                        QStringLiteral("Value must be \"<head 0.02-0.9>,<eye line 0-0.95>[,<centre x 0-1>[,<look room "
                                       "0-0.3>]]\" (fractions of each box)."));
                }
                const double centreX = v->size() > 2 ? v->at(2) : 0.5;
                const double lookRoom = v->size() > 3 ? v->at(3) : 0.0;
                QList<QUuid> counted;
                for (const VideoLayer& layer : layers) {
                    InputItem* camera
                        = layer.input.isNull() || !layer.visible ? nullptr : context_.mutableInput(layer.input);
                    // Layers without a usable camera are passed over and do not fail the call; it
                    // fails only when no layer is left. A paused camera still gets its new target.
                    if (!camera || !aicam::active(*camera))
                        continue;
                    // The fractions are the same for each box, but the layer's position goes into
                    // the calculation, so each box gets its own target. An input shown in two
                    // layers ends with the target of the later one.
                    setTarget(camera->aiCamera,
                              aicam::targetForLayer(layer.position, v->at(0), v->at(1), centreX, lookRoom));
                    counted.append(camera->key);
                }
                if (counted.isEmpty()) {
                    return FunctionResult::failure(
                        QStringLiteral("No layer of input %1 shows an input with the AI camera on.")
                            .arg(engine.numberOf(layoutKey)));
                }
                // All targets are in place before the first signal, so a slot that reads several
                // cameras sees the finished layout.
                context_.changed(true);
                for (const QUuid& key : std::as_const(counted))
                    emit engine.aiCameraChanged(key);
                return FunctionResult::success(
                    QStringLiteral("Size target set for %1 AI camera input(s).").arg(counted.size()));
            });
    });

    add("AICameraMatchBox", [this, onLayout](const FunctionCall& call) {
        return onLayout(
            call, [this](const QUuid& layoutKey, const VideoLayers& layers, const std::optional<QList<double>>& v) {
                Engine& engine = context_.engine();
                // The whole number from 1 to 10 keeps the index below within 0 to 9: 3 reads
                // layers[2], 3.5 is refused. Eye and face positions have no limits here, so points
                // outside the picture are accepted.
                if (!v || v->size() < 4 || v->size() > 5 || !in(v->at(0), 1.0, 10.0) || v->at(0) != std::floor(v->at(0))
                    || !(v->at(2) > 0.0) || (v->size() > 4 && v->at(4) < 0.0)) {
                    return FunctionResult::failure(QStringLiteral(
                        "Value must be \"<layer 1-10>,<eye y px>,<head height px>,<face x px>[,<look room "
                        "px>]\" (output pixels)."));
                }
                const int number = int(v->at(0));
                const VideoLayer& layer = layers[std::size_t(number - 1)];
                // The layer was named by its number, so it is used even when it is not visible;
                // AICameraMatchLayout skips hidden ones.
                InputItem* camera = layer.input.isNull() ? nullptr : context_.mutableInput(layer.input);
                if (!camera || !aicam::active(*camera)) {
                    return FunctionResult::failure(
                        QStringLiteral("Layer %1 of input %2 shows no input with the AI camera on.")
                            .arg(number)
                            .arg(engine.numberOf(layoutKey)));
                }
                const QSize frame = context_.settings().display.outputSize;
                // The copy holds all the settings because setTarget() also changes the shot: going
                // from another shot to the same numbers still counts as a change.
                const AiCameraSettings before = camera->aiCamera;
                setTarget(camera->aiCamera,
                          aicam::targetForOutput(layer.position, QSizeF(frame), v->at(1), v->at(2), v->at(3),
                                                 v->size() > 4 ? v->at(4) : 0.0));
                // The news layouts send their boxes' targets every frame until the
                // stored one matches theirs; the same target again changes nothing.
                if (!(camera->aiCamera == before))
                    notify(camera->key);
                return FunctionResult::success();
            });
    });
}

// Does not test for an existing pause and would overwrite its reason and time, so the callers here
// check aiPaused first.
void AiCameraArea::pauseAi(InputItem& item, const QString& reason, bool forRecall)
{
    setPaused(item, reason, forRecall, context_.now());
    notify(item.key);
}

void AiCameraArea::resumeAi(InputItem& item)
{
    clearPause(item);
    notify(item.key);
}

bool AiCameraArea::applyAiFraming(const QUuid& key, double zoom, double panX, double panY)
{
    InputItem* item = context_.mutableInput(key);
    if (!item || !aicam::active(*item) || item->aiPaused || aicam::usesPtz(*item))
        return false;
    // The position is saved only at the first step of a framing. Saving it at each step would
    // store the AI's own last zoom and pan, and the position to go back to would be lost. The
    // signal marks this start only, not the steps that follow.
    if (!item->aiFramed) {
        item->aiSavedPosition = item->video.position;
        item->aiFramed = true;
        emit context_.engine().aiCameraChanged(key);
    }
    // NaN would pass through std::clamp and then differ from whatever is stored, so each step
    // would look like a change. It is replaced first, and so is infinity: a zoom of 7 gives 5.0,
    // 0.02 gives 0.1, infinity gives 1.0.
    const double z = std::clamp(std::isfinite(zoom) ? zoom : 1.0, 0.1, 5.0);
    const double x = std::clamp(std::isfinite(panX) ? panX : 0.0, -2.0, 2.0);
    const double y = std::clamp(std::isfinite(panY) ? panY : 0.0, -2.0, 2.0);
    VideoPosition& p = item->video.position;
    if (p.zoomX != z || p.zoomY != z || p.panX != x || p.panY != y) {
        // Both axes get one zoom, so a picture with different zooms per axis is evened out until
        // its saved position returns.
        p.zoomX = p.zoomY = z;
        p.panX = x;
        p.panY = y;
        context_.changed(false);
    }
    return true;
}

void AiCameraArea::releaseAiFraming(const QUuid& key, bool restore)
{
    InputItem* item = context_.mutableInput(key);
    if (item && endFraming(*item, restore))
        notify(key);
}

// A virtual input is swapped for the camera it stands for, because the settings and the pause
// belong to that camera.
void AiCameraArea::pauseIfPtz(const QUuid& key, const QString& reason, bool forRecall)
{
    InputItem* item = context_.mutableInput(key);
    if (item && !item->ptzVirtualOf.isNull())
        item = context_.mutableInput(item->ptzVirtualOf);
    if (item && aicam::active(*item) && aicam::usesPtz(*item) && !item->aiPaused)
        pauseAi(*item, reason, forRecall);
}

void AiCameraArea::noteAiOverride(const FunctionCall& call, const QUuid& previewBefore, const QUuid& programBefore,
                                  bool before)
{
    // An empty mix counts as 0. A call for another mix pauses nothing, whatever its function.
    const QString mix = call.mix.trimmed();
    if (!mix.isEmpty() && mix != QLatin1String("0"))
        return;
    const QString name = call.function.trimmed();
    Engine& engine = context_.engine();

    // This rule needs only the function's name and acts ahead of the call, so a call that then
    // fails has paused the camera too. The four exceptions go on to the rules below.
    if (name.startsWith(QLatin1String("PTZ"), Qt::CaseInsensitive) && !movesNoCamera(name)) {
        // The camera is taken over before the call moves it.
        if (before) {
            pauseIfPtz(engine.resolveOrPreview(call.input), name,
                       name.startsWith(QLatin1String("PTZMoveToVirtualInputPosition"), Qt::CaseInsensitive));
        }
        return;
    }
    if (before)
        return;

    if (changesPosition(name, call.value)) {
        // The operator's new position stays: the pause keeps it as the input's own.
        InputItem* item = context_.mutableInput(engine.resolveOrPreview(call.input));
        // An input framed by its PTZ camera is left alone, because there the AI does not work
        // through the input's own position.
        if (item && aicam::active(*item) && !aicam::usesPtz(*item) && !item->aiPaused)
            pauseAi(*item, name, false);
        return;
    }

    // A PTZ virtual input coming to preview or programme recalls its camera's stored position.
    const SwitcherState& state = context_.state();
    // Only a key that differs from the one before the call counts, so a virtual input that merely
    // stays on programme does not pause its camera again at each call. The target of a running
    // transition is added because programme may not name it yet.
    QList<QUuid> shown;
    if (state.preview != previewBefore)
        shown.append(state.preview);
    if (state.program != programBefore)
        shown.append(state.program);
    if (state.transition.running)
        shown.append(state.transition.to);
    // A key may be listed twice; the second pass does nothing, because pauseIfPtz() skips a camera
    // that is already paused.
    for (const QUuid& key : std::as_const(shown)) {
        const InputItem* item = context_.input(key);
        if (item && !item->ptzVirtualOf.isNull())
            pauseIfPtz(key, name, true);
    }
}

// The two keys only fill the parameters: the pass before the call returns ahead of the place where
// they are compared.
void AiCameraArea::beforeCall(const FunctionCall& call)
{
    const SwitcherState& state = context_.state();
    noteAiOverride(call, state.preview, state.program, true);
}

void AiCameraArea::afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                             const QUuid& programBefore)
{
    if (result.ok)
        noteAiOverride(call, previewBefore, programBefore, false);
}

void AiCameraArea::tickAi(qint64 nowMs)
{
    // autoResume counts seconds, and below 1 the pause does not end by itself. With a pause at
    // 12000 and autoResume 5, the input resumes at the first tick from 17000 on. Widening to
    // qint64 before multiplying keeps long times from overflowing an int.
    const auto resumes = [nowMs](const InputItem& item) {
        const AiCameraSettings& s = item.aiCamera;
        return item.aiPaused && s.autoResume >= 1 && item.aiPausedAtMs >= 0
            && nowMs - item.aiPausedAtMs >= qint64(s.autoResume) * 1000;
    };
    const auto releases = [](const InputItem& item) {
        return item.aiFramed && (!aicam::active(item) || aicam::usesPtz(item));
    };
    // Only the inputs with something to do are looked up again (a look-up
    // walks the inputs: for each of a thousand inputs at every tick, that
    // was a million comparisons a tick).
    QList<QUuid> keys;
    for (const InputItem& item : context_.state().inputs) {
        if (resumes(item) || releases(item))
            keys.append(item.key);
    }
    // Both tests run again on the input found here, because the signals sent for an earlier key
    // may have led a slot to change this one. Collecting keys first also means the list of inputs
    // is not being walked while that happens.
    for (const QUuid& key : std::as_const(keys)) {
        InputItem* item = context_.mutableInput(key);
        if (!item)
            continue;
        if (resumes(*item))
            resumeAi(*item);
        if (releases(*item))
            releaseAiFraming(key, true);
    }
}

void AiCameraArea::tick(TickStep step, qint64 nowMs, bool&)
{
    if (step == TickStep::AfterFade)
        tickAi(nowMs);
}

AiCameraArea* aiCameraAreaOf(const Engine& engine)
{
    return engine.area<AiCameraArea>();
}

} // namespace tolv::ai
