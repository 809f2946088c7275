/*
 * Works out which pictures on the preview can be dragged, where they lie in the output frame and
 * how a move becomes pan values. targetsOnPreview takes the content of each picture through its
 * crop and box and, for an overlay, through the channel's mapping; targetAt picks from that list
 * and positionOf finds the position to edit. seenOnProgram walks the inputs nested in the
 * programme picture to mark targets that are on air. snapMove and lockAxis adjust a move before it
 * is applied. No engine state is kept between calls, so results must be fetched again after the
 * engine changes.
 */
#include "ui/inputtabs/positiontool.h"

#include "engine/engine.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"

#include <QDateTime>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tolv::ui::positiontool {

namespace {

constexpr double kTiny = 0.000001;

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

// Where a point of an overlay channel's own frame lands in the frame: a
// picture-in-picture channel that is not zoomed puts the cropped window of
// its picture into its box; every other channel shows it whole.
void channelMapping(const OverlayChannel& channel, const OverlaySettings& settings, QPointF* offset, QPointF* scale)
{
    if (settings.type != 1 || channel.zoomed) {
        *offset = QPointF(0, 0);
        *scale = QPointF(1, 1);
        return;
    }
    const double zx = std::clamp(settings.zoomX, 0.0, 4.0);
    const double zy = std::clamp(settings.zoomY, 0.0, 4.0);
    // A pan of 1 moves the box's centre by half a frame, and a positive panY moves it up. Zoom 0.5
    // with pan 0 puts the top left corner at 0.5 - 0.25 = 0.25.
    const QPointF origin(0.5 + 0.5 * settings.panX - zx / 2, 0.5 - 0.5 * settings.panY - zy / 2);
    // The cropped window is stretched over the whole box, so the offset has to take the cut part
    // back out. With zoomX 0.5, panX 0 and cropLeft 0.2, vx is 0.8, the scale 0.625 and the offset
    // 0.25 - 0.125 = 0.125: source x 0.2 lands on 0.25 and 1 on 0.75. The floor of 0.001 prevents
    // a division by zero when the crop takes everything.
    const double vx = std::max(1.0 - settings.cropLeft - settings.cropRight, 0.001);
    const double vy = std::max(1.0 - settings.cropTop - settings.cropBottom, 0.001);
    *scale = QPointF(zx / vx, zy / vy);
    *offset = origin - QPointF(zx * settings.cropLeft / vx, zy * settings.cropTop / vy);
}

// The inputs whose pictures an input shows inside its own.
void pushShown(const InputItem& input, QList<QUuid>* stack)
{
    for (const VideoLayer& layer : input.video.layers) {
        if (layer.visible)
            stack->append(layer.input);
    }
    // This id is pushed without a test and may be null; seenOnProgram drops null ids when it takes
    // them off the stack.
    stack->append(input.video.virtualSource);
    if (input.type == InputType::Mix)
        stack->append(input.video.mixActive);
    if (input.type == InputType::LivePen)
        stack->append(input.livePen.background);
    if (input.type == InputType::Quote && input.quote.backdrop.kind == news::BackdropKind::Input)
        stack->append(input.quote.backdrop.input);
    const news::LayoutSettings& layout = input.news.layout;
    if (!layout.preset.isEmpty() && layout.background == news::LayoutBackground::Studio)
        stack->append(layout.backgroundInput);
}

} // namespace

QRectF contentRect(const InputItem& input)
{
    const QRectF whole(0, 0, 1, 1);
    if (input.type != InputType::Title)
        return whole;
    const TitleTemplate* tpl = titles::templateOf(input, nullptr);
    // Without a usable canvas the title counts as filling its frame, which also keeps the
    // divisions below away from a zero size.
    if (!tpl || tpl->canvas.width() < 1 || tpl->canvas.height() < 1)
        return whole;
    // The bounds are in canvas pixels and taken for the current moment, so two calls for one title
    // can give different rectangles.
    const QRectF bounds = titlerender::contentBounds(*tpl, input.titleData, QDateTime::currentDateTime());
    if (bounds.width() == 0 && bounds.height() == 0)
        return {};
    const double w = tpl->canvas.width();
    const double h = tpl->canvas.height();
    return QRectF(bounds.x() / w, bounds.y() / h, bounds.width() / w, bounds.height() / h).intersected(whole);
}

// The box belongs to the whole source, so a crop removes edges without stretching the rest, unlike
// channelMapping. With a box of (0.25, 0.25, 0.5, 0.5) and no crop, the right half (0.5, 0, 0.5,
// 1) becomes (0.5, 0.25, 0.25, 0.5).
QRectF through(const VideoPosition& position, const QRectF& rect)
{
    const QRectF r = rect.intersected(position.cropRect());
    if (r.width() <= 0 || r.height() <= 0)
        return QRectF(0, 0, 0, 0);
    const QRectF b = position.box();
    return QRectF(b.x() + r.x() * b.width(), b.y() + r.y() * b.height(), r.width() * b.width(),
                  r.height() * b.height());
}

bool seenOnProgram(const Engine& engine, const QUuid& key)
{
    if (key.isNull())
        return false;
    const SwitcherState& state = engine.state();
    const bool transition = state.transition.running;
    QList<QUuid> stack;
    if (transition)
        stack << state.transition.from << state.transition.to;
    else
        stack << state.program;
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On || (transition && channel.state == OverlayChannel::Preview))
            stack.append(channel.key);
    }
    QSet<QUuid> visited;
    // Depth-first search through the nested inputs. The visited set makes it end even when inputs
    // show each other in a ring.
    while (!stack.isEmpty()) {
        const QUuid next = stack.takeLast();
        if (next.isNull() || visited.contains(next))
            continue;
        if (next == key)
            return true;
        visited.insert(next);
        if (const InputItem* input = engine.input(next))
            pushShown(*input, &stack);
    }
    return false;
}

QList<Target> targetsOnPreview(const Engine& engine)
{
    QList<Target> targets;
    const SwitcherState& state = engine.state();
    const auto add = [&targets](Target target) {
        // A title that draws nothing or a picture cropped away entirely ends up without area and
        // is dropped here.
        if (hasArea(target.rect))
            targets.append(target);
    };
    for (int channel = kOverlayChannels; channel >= 1; --channel) {
        const OverlayChannel& overlay = state.overlays.at(channel - 1);
        const InputItem* input = overlay.state == OverlayChannel::Preview ? engine.input(overlay.key) : nullptr;
        if (!input)
            continue;
        Target target;
        // The layer stays 0, so a drag edits the overlaid input's own position and not the
        // channel's box.
        target.owner = target.shown = input->key;
        target.overlay = channel;
        channelMapping(overlay, state.overlaySettings.at(channel - 1), &target.offset, &target.scale);
        const QRectF own = through(input->video.position, contentRect(*input));
        // own lies in the channel's frame; offset and scale carry it into the output frame. Both
        // stay in the target so that a drag can be converted back.
        target.rect = QRectF(target.offset.x() + target.scale.x() * own.x(),
                             target.offset.y() + target.scale.y() * own.y(), target.scale.x() * own.width(),
                             target.scale.y() * own.height());
        target.onProgram = seenOnProgram(engine, input->key);
        add(target);
    }
    const InputItem* preview = engine.input(state.preview);
    if (!preview)
        return targets;
    const bool previewSeen = seenOnProgram(engine, preview->key);
    for (int n = kVideoLayers; n >= 1; --n) {
        const VideoLayer& layer = preview->video.layers.at(n - 1);
        const InputItem* shown = layer.visible ? engine.input(layer.input) : nullptr;
        if (!shown || shown->key == preview->key)
            continue;
        Target target;
        target.owner = preview->key;
        target.layer = n;
        target.shown = shown->key;
        target.scale = QPointF(1, 1);
        // Two mappings in a row: the layer shows its input as already placed by that input's own
        // position.
        target.rect = through(layer.position, through(shown->video.position, contentRect(*shown)));
        // A layer's position belongs to the preview input, so that input decides whether the layer
        // is locked. The shown input may be on air elsewhere.
        target.onProgram = previewSeen;
        add(target);
    }
    Target own;
    own.owner = own.shown = preview->key;
    own.scale = QPointF(1, 1);
    own.rect = through(preview->video.position, contentRect(*preview));
    own.onProgram = previewSeen;
    add(own);
    return targets;
}

Target targetAt(const Engine& engine, const QPointF& point)
{
    for (const Target& target : targetsOnPreview(engine)) {
        // On a 1920 by 1080 output the margin is about 7.7 pixels across and 6.5 up and down.
        const QRectF hit = target.rect.adjusted(-0.004, -0.006, 0.004, 0.006);
        if (hit.contains(point))
            return target;
    }
    return {};
}

const VideoPosition* positionOf(const Engine& engine, const Target& target)
{
    // The result points into the engine's own input, so copy what is needed before a call that
    // changes the inputs. The overlay number plays no part here.
    const InputItem* owner = engine.input(target.owner);
    if (!owner || target.layer < 0 || target.layer > kVideoLayers)
        return nullptr;
    if (target.layer == 0)
        return &owner->video.position;
    return &owner->video.layers.at(target.layer - 1).position;
}

VideoPosition moved(const VideoPosition& position, const QPointF& move, const QRectF& rect)
{
    VideoPosition result = position;
    // Pan has two units per frame size and grows upwards, hence the factor 2 and the minus for y.
    // A move of (0.1, 0.1) with a rect of 0.5 by 0.5 adds 0.4 to panX and takes 0.4 from panY.
    result.panX = std::clamp(position.panX + 2 * move.x() / std::max(rect.width(), kTiny), -2.0, 2.0);
    result.panY = std::clamp(position.panY - 2 * move.y() / std::max(rect.height(), kTiny), -2.0, 2.0);
    return result;
}

const QList<double>& snapLines()
{
    static const QList<double> lines{0.05, 0.5, 0.95};
    return lines;
}

double snapAxis(double start, double middle, double end, double threshold, double* line)
{
    double best = threshold;
    double result = 0.0;
    for (double l : snapLines()) {
        for (double e : {start, middle, end}) {
            if (std::abs(l - e) <= best) {
                best = std::abs(l - e);
                result = l - e;
                *line = l;
            }
        }
    }
    return result;
}

Snap snapMove(const QRectF& rect, const QPointF& move, const QPointF& threshold)
{
    Snap snap;
    const double x = rect.x() + move.x();
    const double y = rect.y() + move.y();
    // The axes snap independently. An axis without a hit gets a correction of 0 and keeps its line
    // at -1, which paintGuides takes as nothing to draw.
    const double dx = snapAxis(x, x + rect.width() / 2, x + rect.width(), threshold.x(), &snap.lineX);
    const double dy = snapAxis(y, y + rect.height() / 2, y + rect.height(), threshold.y(), &snap.lineY);
    snap.delta = move + QPointF(dx, dy);
    return snap;
}

QPointF lockAxis(const QPointF& move)
{
    if (std::abs(move.x()) >= std::abs(move.y()))
        return QPointF(move.x(), 0);
    return QPointF(0, move.y());
}

void paintGuides(QPainter& painter, const QRectF& frame, const Snap& snap)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1, Qt::DashLine));
    // The inset 0.05 and the size 0.9 repeat the outer values of snapLines and have to change
    // together with them.
    painter.drawRect(QRectF(frame.x() + 0.05 * frame.width(), frame.y() + 0.05 * frame.height(), 0.9 * frame.width(),
                            0.9 * frame.height()));
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1, Qt::DotLine));
    const double cx = frame.x() + frame.width() / 2;
    const double cy = frame.y() + frame.height() / 2;
    painter.drawLine(QPointF(cx, frame.top()), QPointF(cx, frame.bottom()));
    painter.drawLine(QPointF(frame.left(), cy), QPointF(frame.right(), cy));
    painter.setPen(QPen(QColor(255, 79, 216), 2, Qt::SolidLine));
    if (snap.lineX >= 0) {
        const double x = frame.x() + snap.lineX * frame.width();
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    if (snap.lineY >= 0) {
        const double y = frame.y() + snap.lineY * frame.height();
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    painter.restore();
}

} // namespace tolv::ui::positiontool
