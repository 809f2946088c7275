// LayoutArea::placeLayout: the one road of a layout onto the frame.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "news/core/newsarea.h"
#include "video/positionmath.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// Turns a layout's settings into video layers and the transition that leads to them. The placement
// first records what is on screen, then completes the new boxes and writes layers and settings
// back to the input; a duration below 1 ms ends there as a cut. Otherwise old pictures are paired
// with new boxes: pairs move, unpaired sources enter, and pictures left over go to the runtime
// state's leaving list. The helpers work in 1920x1080 units and supply the off-screen positions
// and edge tests for entering and leaving. What is on screen must be read before anything is
// overwritten.
constexpr double kFrameW = 1920.0;
constexpr double kFrameH = 1080.0;

int nearest(double x)
{
    return int(std::lround(x));
}

// The position moved off the frame over the nearest edge of its rectangle
// (ties: left, right, top, bottom).
VideoPosition offFrame(const VideoPosition& p)
{
    // The four values are the distances the rectangle must travel to clear each edge. For x 100, y
    // 200, 800 wide and 600 high they are left 900, right 1820, top 800 and bottom 880, so it
    // leaves upwards by 800.
    const QRectF r = positionRect(p);
    const double left = r.x() + r.width();
    const double right = kFrameW - r.x();
    const double top = r.y() + r.height();
    const double bottom = kFrameH - r.y();
    double dx = -left;
    double dy = 0.0;
    double best = left;
    if (right < best) {
        best = right;
        dx = right;
    }
    if (top < best) {
        best = top;
        dx = 0.0;
        dy = -top;
    }
    if (bottom < best) {
        dx = 0.0;
        dy = bottom;
    }
    VideoPosition out = p;
    // Pan counts in half frames, so 1920 units are 2.0, and panY grows upwards while rectangle y
    // grows downwards, hence the minus. The 800 units upwards above add about 1.48 to panY.
    out.panX += 2.0 * dx / kFrameW;
    out.panY -= 2.0 * dy / kFrameH;
    return out;
}

bool touchesEdge(const QRectF& r)
{
    // Half a unit of tolerance absorbs rounding; a picture reaching beyond the frame counts as
    // touching too.
    return r.x() <= 0.5 || r.y() <= 0.5 || r.x() + r.width() >= kFrameW - 0.5 || r.y() + r.height() >= kFrameH - 0.5;
}

bool withinOnePixel(const QRectF& a, const QRectF& b)
{
    return std::abs(a.left() - b.left()) <= 1.0 && std::abs(a.top() - b.top()) <= 1.0
        && std::abs(a.right() - b.right()) <= 1.0 && std::abs(a.bottom() - b.bottom()) <= 1.0;
}

// A picture on screen when the placement starts.
struct Shown {
    QUuid input; // null when the input no longer exists
    VideoPosition position; // where it is at this moment
    // False for an empty box or a deleted input: such a record still takes part in the pairing but
    // gets no leaving picture.
    bool existed = false;
};

} // namespace

// A changedBox outside the slot range means that no single box was changed. The input's layers and
// layout are replaced even when there is no animation list; only the moves are then missing.
void LayoutArea::placeLayout(InputItem& input, const LayoutSettings& settings, int durationMs, int changedBox)
{
    // Copied, because input.news.layout is overwritten below while the old background is still
    // needed for the cross-fade.
    const LayoutSettings old = input.news.layout;
    LayoutSettings next = settings;
    LayoutInputState& state = runtime_->stateFor(input.key);
    const qint64 now = context_.now();
    const NewsArea* newsArea = newsAreaOf(context_.engine());
    const Theme theme = newsTheme(context_.engine());
    auto personKnown = [newsArea](const QString& id) { return newsArea && newsArea->production().person(id); };
    QList<LayerAnimation>* animations = layerAnimations();

    const QSize output = context_.settings().display.outputSize;
    const double scale = output.width() >= 1 && output.height() >= 1 ? output.height() / kFrameH : 1.0;
    const int d = std::max(durationMs, 0);
    // Partial times are written for a 600 ms transition and scaled by k: at 300 ms k is 0.5 and a
    // 420 ms slide takes 210 ms.
    const double k = d / 600.0;
    const VideoLayers oldLayers = input.video.layers;
    const int oldCount = std::min(int(old.boxes.size()), kLayoutSlots);

    // The old box that showed each input first.
    QHash<QUuid, int> shownBy;
    for (int i = 0; i < oldCount; ++i) {
        const QUuid key = oldLayers[std::size_t(i)].input;
        if (!key.isNull() && !shownBy.contains(key))
            shownBy.insert(key, i);
    }

    // The pictures on screen now, where they are at this moment.
    QList<Shown> shown;
    // Runs parallel to shown, entry for entry, so an index from the pairing is valid in both.
    QList<PairKey> from;
    for (int i = 0; i < kLayoutSlots; ++i) {
        const VideoLayer& layer = oldLayers[std::size_t(i)];
        // An empty box of the old layout is kept; a visible slot beyond its boxes counts only when
        // it has an input.
        if (!layer.visible || (i >= oldCount && layer.input.isNull()))
            continue;
        const InputItem* source = context_.input(layer.input);
        Shown record;
        record.existed = source != nullptr;
        record.input = source ? layer.input : QUuid();
        QString person;
        if (source) {
            // A person set on the box goes before the input's own; an id the production doesn't
            // know is cleared so that it can't serve for pairing.
            person = i < oldCount && !old.boxes.at(i).person.isEmpty() ? old.boxes.at(i).person : source->news.person;
            if (!personKnown(person))
                person.clear();
        }
        // Taken before the running animations are removed, so a placement that interrupts a move
        // continues from where the picture is.
        record.position = shownPosition(input, i, now);
        shown.append(record);
        from.append(PairKey{record.input, person});
    }

    // The new boxes completed and fitted.
    const int newCount = std::min(int(next.boxes.size()), kLayoutSlots);
    VideoLayers layers{};
    QList<PairKey> to;
    for (int i = 0; i < newCount; ++i) {
        LayoutBox& box = next.boxes[i];
        const int place = boxCastIndex(next.boxes, i);
        // A place beyond the end of the list gives a null id, and the box becomes a placeholder.
        QUuid source = (box.role == BoxRole::Material ? next.material : next.people).value(place);
        const InputItem* sourceItem = context_.input(source);
        if (!sourceItem)
            source = QUuid();
        // A source already in the old layout brings its box's person along, its name tag if the
        // new box is person-like, and its focus only if that was custom.
        if (!source.isNull() && shownBy.contains(source)) {
            const LayoutBox& before = old.boxes.at(shownBy.value(source));
            box.person = before.person;
            if (boxIsPersonLike(box.role))
                box.nameTag = before.nameTag;
            if (before.focus == BoxFocus::Custom) {
                box.focus = BoxFocus::Custom;
                box.focusPoint = before.focusPoint;
            }
        }

        const SizeTarget t = sizeTarget(box.role, box.rect, next.style, next.framing, int(next.boxes.size()));
        // For a person the focus point goes to face height, shifted against the look direction:
        // centre 960, direction 1 and shift 40 give x 920.
        const QPointF target = box.focus != BoxFocus::Centre && t.personLike
            ? QPointF(t.centreX - t.direction * t.shift, t.faceY)
            : box.rect.center();
        VideoPosition position = boxPosition(box.rect, box.fit, box.focusIn(), target);
        if (box.border || next.style == BoxStyle::Card) {
            // The compositor scales the border with the picture, so the zoom divides.
            const double zoom = std::max(position.zoomX, 0.001);
            // With an output 2160 high (scale 2) and zoom 0.5 the thickness is 3 * 2 / 0.5 = 12,
            // which the zoom brings back to 6 output pixels. A card without a border gets a
            // transparent one of zero thickness, which still carries the corner radius.
            position.border = true;
            position.borderColour = box.border ? theme.accent : QColor(0, 0, 0, 0);
            position.borderThickness = box.border ? 3.0 * scale / zoom : 0.0;
            position.borderRadius = scale * theme.radius / zoom;
        } else {
            position.border = false;
        }

        VideoLayer& layer = layers[std::size_t(i)];
        layer.input = source;
        layer.visible = true;
        layer.position = position;
        layer.templatePosition = position;

        QString person = box.person;
        if (person.isEmpty() && sourceItem)
            person = sourceItem->news.person;
        to.append(PairKey{source, person});
    }

    // Everything the previous placement left running for this input ends.
    state.leaving.clear();
    // Done before the cut returns as well, so that no earlier move keeps running over the new
    // positions; other inputs' animations stay.
    if (animations)
        animations->removeIf([&input](const LayerAnimation& a) { return a.input == input.key; });

    // The first placement, with no old preset, doesn't cross-fade. A different background input
    // counts only when both layouts use the studio background.
    const bool backgroundChanged = !old.preset.isEmpty()
        && (next.background != old.background
            || (next.background == LayoutBackground::Studio && old.background == LayoutBackground::Studio
                && next.backgroundInput != old.backgroundInput));
    // The first material box with an input supplies the old blur; without one it is slot 0.
    QUuid oldBlurSource = oldLayers[0].input;
    for (int i = 0; i < oldCount; ++i) {
        if (old.boxes.at(i).role == BoxRole::Material && !oldLayers[std::size_t(i)].input.isNull()) {
            oldBlurSource = oldLayers[std::size_t(i)].input;
            break;
        }
    }

    input.video.layers = layers;
    // Box states carry over by index, not by source; the resize drops surplus ones and adds
    // default ones.
    next.boxStates = old.boxStates;
    next.boxStates.resize(next.boxes.size());
    input.news.layout = next;

    if (d < 1) {
        // A cut leaves no move pending and lets the tags count from now. A running background fade
        // is cancelled only if the background changed.
        state.moveEnds.fill(0);
        if (backgroundChanged)
            state.backgroundFadeStart = -1;
        state.tagsSince = now;
        return;
    }

    const qint64 batch = runtime_->batch++;
    const QList<int> pairs = pairBoxes(from, to);
    // At least 1 ms, since short transitions would round to 0: d = 1 gives 120 / 600 = 0.2.
    state.tagOutAfterMoveMs = std::max(nearest(120 * k), 1);
    state.tagInAfterMoveMs = std::max(nearest(200 * k), 1);
    if (backgroundChanged) {
        state.oldBackground = old.background;
        state.oldBackgroundInput = old.backgroundInput;
        state.oldBlurSource = oldBlurSource;
        state.backgroundFadeStart = now;
        state.backgroundFadeMs = d;
    }

    auto animate = [&](int slot, const VideoPosition& start, int length, LayerCurve curve, int delay,
                       QPointF anchor, double opacity) {
        // The end is that of the whole transition, not of this animation: a 420 ms slide within
        // 600 ms still counts as moving until 600.
        state.moveEnds[std::size_t(slot)] = now + d;
        if (!animations)
            return;
        LayerAnimation anim;
        anim.input = input.key;
        anim.layer = slot;
        anim.from = start;
        anim.start = now;
        anim.duration = length;
        anim.curve = curve;
        anim.delay = delay;
        anim.morphPoint = anchor;
        anim.fromOpacity = opacity;
        anim.batch = batch;
        animations->append(anim);
    };

    const QPointF noAnchor(-1.0, -1.0);
    QList<bool> used(shown.size(), false);
    for (int i = 0; i < newCount; ++i) {
        const VideoLayer& layer = layers[std::size_t(i)];
        const LayoutBox& box = next.boxes.at(i);
        const int p = pairs.value(i, -1);
        if (p >= 0 && p < shown.size()) {
            // Marked before the comparison, so a picture that stays put isn't also treated as
            // leaving.
            used[p] = true;
            if (shown.at(p).position == layer.position)
                continue;
            // A cover picture turns about its focus point while the box reshapes.
            animate(i, shown.at(p).position, d, LayerCurve::EaseInOut, 0,
                    box.fit == BoxFit::Cover ? box.focusIn() : noAnchor, 1.0);
        } else if (i != changedBox && !layer.input.isNull()) {
            // Only unpaired boxes with a source get here. The changed box is left out: its new
            // picture stands in place at once. At 600 ms the zoom entry waits 160 ms and runs 360,
            // ending at 520.
            if (next.enter == LayoutEnter::Slide)
                animate(i, offFrame(layer.position), nearest(420 * k), LayerCurve::EaseOut, 0, noAnchor, 1.0);
            else
                animate(i, video::scaledAboutCentre(layer.position, 0.92), nearest(360 * k), LayerCurve::EaseOut,
                        nearest(160 * k), noAnchor, 0.0);
        }
    }

    for (qsizetype p = 0; p < shown.size(); ++p) {
        const Shown& record = shown.at(p);
        if (used.at(p) || !record.existed)
            continue;
        LeavingBox leaving;
        leaving.input = record.input;
        leaving.from = record.position;
        leaving.start = now;
        const QRectF was = positionRect(record.position);
        // Stays empty without a changed box, which rules out the fade in place below.
        const QRectF changed = changedBox >= 0 && changedBox < kLayoutSlots
            ? positionRect(layers[std::size_t(changedBox)].position)
            : QRectF();
        if (changed.width() > 0 && changed.height() > 0 && withinOnePixel(changed, was)) {
            // The old picture fades out on top while the new source shows below it.
            leaving.to = leaving.from;
            leaving.durationMs = d;
            leaving.fade = true;
            leaving.curve = LayerCurve::EaseInOut;
        } else if (next.exit == LayoutExit::Slide && touchesEdge(was)) {
            // Sliding is only for pictures at a frame edge; others shrink slightly and fade, even
            // when the layout's exit is Slide.
            leaving.to = offFrame(leaving.from);
            leaving.durationMs = nearest(320 * k);
            leaving.fade = false;
            leaving.curve = LayerCurve::EaseIn;
        } else {
            leaving.to = video::scaledAboutCentre(leaving.from, 0.96);
            leaving.durationMs = nearest(240 * k);
            leaving.fade = true;
            leaving.curve = LayerCurve::EaseIn;
        }
        state.leaving.append(leaving);
    }
    // The name tags count from the end of the transition, not from its start.
    state.tagsSince = now + d;
}

} // namespace tolv::news
