/*
 * Holds a drawing's strokes, their undo history and the edits that change both. A pen or eraser
 * drag runs through begin, extend and end under one id: a drawn stroke sits in the stroke list
 * from the start, while an eraser lives in a map of its own and gathers what it removes. Ending a
 * drag turns it into one undo action; undo and redo move actions between two stacks and put
 * strokes back at their recorded positions. Points are kept in fractions of the picture, and
 * erasing measures in reference pixels. Changes to the strokes raise a shared revision, by which a
 * reader can tell that the drawing moved on.
 */
#include "livepen/document.h"

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

namespace {

// A day in milliseconds, which keeps a point's time within the 32 bits it is stored in.
constexpr qint32 kMaxPointTime = 86'400'000;
constexpr double kLaserLifeMs = 900.0;
constexpr double kReferenceHeight = 1080.0;
constexpr double kMinStep = 0.5;  // reference pixels between freehand points
constexpr int kEllipseSteps = 32;

// Lets a stroke run up to half a picture beyond each edge. Infinities end at the limits, but a NaN
// would pass through, so callers test placeable first.
QPointF clampPoint(QPointF point)
{
    return {std::clamp(point.x(), -0.5, 1.5), std::clamp(point.y(), -0.5, 1.5)};
}

// A coordinate that is not a number has no place in the frame; kept, it
// would make the drawing text unreadable and lose the whole drawing.
bool placeable(QPointF point)
{
    return !std::isnan(point.x()) && !std::isnan(point.y());
}

// -1 stands for no pressure, and NaN and negative readings become it too; 1.7 is stored as 1.
float storedPressure(double pressure)
{
    if (std::isnan(pressure) || pressure < 0)
        return -1;
    return float(std::min(pressure, 1.0));
}

// A width of 0 becomes 1 and 100 becomes 64, while NaN and infinity give 6, since clamping cannot
// mend a NaN.
double settingsWidth(double width)
{
    return std::isfinite(width) ? std::clamp(width, 1.0, 64.0) : 6.0;
}

// Reference space: x × aspect × 1080, y × 1080.
struct Vec {
    // With an aspect of 16:9 the point (0.5, 0.5) becomes (960, 540), so distances count the same
    // in both directions.
    double x = 0;
    double y = 0;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

double cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}

// Distance from p to the segment ab, with the projection clamped to its
// ends; a segment of zero length counts as a.
double distanceToSegment(Vec p, Vec a, Vec b)
{
    const Vec ab = b - a;
    const double lengthSquared = dot(ab, ab);
    // For p (3, 4), a (0, 0) and b (10, 0), u is 30 / 100 = 0.3, the nearest point (3, 0) and the
    // distance 4. Staying at 0 for a zero length avoids a division by zero.
    double u = 0;
    if (lengthSquared > 0)
        u = std::clamp(dot(p - a, ab) / lengthSquared, 0.0, 1.0);
    const Vec nearest{a.x + ab.x * u, a.y + ab.y * u};
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

// The segments properly cross (touching is caught by the distances).
bool crosses(Vec a, Vec b, Vec p0, Vec p1)
{
    const double o1 = cross(b - a, p0 - a);
    const double o2 = cross(b - a, p1 - a);
    const double o3 = cross(p1 - p0, a - p0);
    const double o4 = cross(p1 - p0, b - p0);
    // Each segment must have its ends strictly on opposite sides of the other. A zero, from an end
    // on the line or from parallel overlap, gives false.
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

bool segmentHit(Vec a, Vec b, Vec p0, Vec p1, double reach)
{
    if (crosses(a, b, p0, p1))
        return true;
    // Two segments that do not cross are nearest at an end of one of them, so four point distances
    // are enough.
    const double nearest = std::min(std::min(distanceToSegment(p0, a, b), distanceToSegment(p1, a, b)),
                                    std::min(distanceToSegment(a, p0, p1), distanceToSegment(b, p0, p1)));
    return nearest <= reach;
}

// The reach of an eraser of that radius over one stroke.
double hitDistance(const Stroke& stroke, double radius)
{
    // A highlighter of width 10 counts as 30, so an eraser of radius 5 reaches 5 + 15 = 20
    // reference pixels from its points. The reach is one value for the whole stroke, whatever
    // pressure each point has.
    double width = stroke.width;
    if (stroke.tool == Tool::Highlighter)
        width *= 3;
    if (stroke.pressure)
        width *= 1.5;
    double reach = radius + width / 2;
    if (stroke.tool == Tool::Arrow)
        reach += 10;
    return reach;
}

// Whether the eraser's move p0 → p1 touches the stroke's outline.
bool strokeHit(const Stroke& stroke, double sx, Vec p0, Vec p1, double reach)
{
    const auto ref = [sx](const Point& point) { return Vec{point.x * sx, point.y * kReferenceHeight}; };
    const QList<Point>& points = stroke.points;

    // These two are tested by their outline, spanned by the first and last point as opposite
    // corners; a move well inside a large one does not touch it.
    if (stroke.tool == Tool::Rectangle || stroke.tool == Tool::Ellipse) {
        const Vec a = ref(points.constFirst());
        const Vec b = ref(points.constLast());
        Vec outline[kEllipseSteps + 1];
        int count = 0;
        if (stroke.tool == Tool::Rectangle) {
            outline[0] = a;
            outline[1] = {b.x, a.y};
            outline[2] = b;
            outline[3] = {a.x, b.y};
            outline[4] = a;
            count = 5;
        } else {
            const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
            const double rx = std::abs(b.x - a.x) / 2, ry = std::abs(b.y - a.y) / 2;
            // The last step repeats the first angle to close the ring, hence one more entry than
            // steps. The chords run slightly inside the true curve, by about 2.4 pixels at a
            // radius of 500.
            for (int j = 0; j <= kEllipseSteps; ++j) {
                const double angle = 2 * M_PI * j / kEllipseSteps;
                outline[j] = {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
            }
            count = kEllipseSteps + 1;
        }
        for (int j = 0; j + 1 < count; ++j) {
            if (segmentHit(outline[j], outline[j + 1], p0, p1, reach))
                return true;
        }
        return false;
    }

    if (points.size() == 1)
        return distanceToSegment(ref(points.constFirst()), p0, p1) <= reach;
    Vec a = ref(points.constFirst());
    for (qsizetype j = 1; j < points.size(); ++j) {
        const Vec b = ref(points.at(j));
        if (segmentHit(a, b, p0, p1, reach))
            return true;
        a = b;
    }
    return false;
}

} // namespace

Document::Document(double ratio)
{
    setAspect(ratio);
}

void Document::setAspect(double ratio)
{
    // A ratio out of range, infinite or NaN leaves the former aspect in place.
    if (std::isfinite(ratio) && ratio > 0.05 && ratio < 20)
        aspect = ratio;
}

int Document::indexOf(quint32 id) const
{
    // Strokes being drawn sit near the end.
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        if (strokes.at(i).id == id)
            return int(i);
    }
    return -1;
}

int Document::strokeCount() const
{
    // Laser trails are left out, so they do not use up the stroke limit that begin checks.
    return int(std::count_if(strokes.cbegin(), strokes.cend(),
                             [](const Stroke& stroke) { return stroke.tool != Tool::Laser; }));
}

int Document::activeCount() const
{
    const auto drawing = std::count_if(strokes.cbegin(), strokes.cend(),
                                       [](const Stroke& stroke) { return !stroke.finished; });
    // Erasers are not in the stroke list, so the two counts never overlap.
    return int(erasers.size() + drawing);
}

bool Document::isActive(quint32 id) const
{
    if (erasers.contains(id))
        return true;
    const int at = indexOf(id);
    return at >= 0 && !strokes.at(at).finished;
}

quint32 Document::idOfSource(const QString& source) const
{
    // Strokes made by addStroke have an empty source, so an empty one must not match. 0 means
    // none, as takeId never gives it out.
    if (source.isEmpty())
        return 0;
    for (const Stroke& stroke : strokes) {
        if (!stroke.finished && stroke.source == source)
            return stroke.id;
    }
    return 0;
}

Stroke* Document::unfinished(quint32 id)
{
    const int at = indexOf(id);
    if (at < 0 || strokes.at(at).finished)
        return nullptr;
    // The non-const access detaches the list from any copy that shares it. The pointer holds only
    // until the list next changes.
    return &strokes[at];
}

quint32 Document::takeId()
{
    const quint32 id = nextId++;
    // The id after 4294967295 is 1, because 0 is the answer for a refused begin.
    if (nextId == 0)
        nextId = 1;
    return id;
}

quint32 Document::begin(const Settings& settings, QPointF point, double pressure, qint64 time,
                        const QString& source, qint64* work)
{
    if (!placeable(point))
        return 0;
    point = clampPoint(point);
    // A tool value outside the known range draws as a pen.
    const Tool tool = int(settings.tool) >= 0 && int(settings.tool) <= int(Tool::Laser) ? settings.tool : Tool::Pen;

    if (tool == Tool::Eraser) {
        const quint32 id = takeId();
        Eraser eraser;
        eraser.last = point;
        eraser.radius = 1.25 * settingsWidth(settings.width);
        // The eraser has not moved yet, so this tests a segment of zero length: a mere tap erases
        // what lies under it. It runs before the insert so that the stored eraser already carries
        // the strokes it took.
        eraseAlong(eraser, point, work);
        erasers.insert(id, eraser);
        ++revision;
        return id;
    }
    if (tool != Tool::Laser && strokeCount() >= kMaxStrokes)
        return 0;

    Stroke stroke;
    stroke.id = takeId();
    stroke.tool = tool;
    stroke.colour = settings.colour.isValid() ? settings.colour : palette().constFirst();
    stroke.width = float(settingsWidth(settings.width));
    // Decided once by the first point; a pen that reports no pressure there keeps an even width
    // for the whole stroke.
    stroke.pressure = settings.pressure && tool == Tool::Pen && pressure >= 0;
    stroke.smoothing = settings.smoothing;
    stroke.start = time;
    // Seconds become milliseconds: 10 gives 10000 and 900 is held at 600000. 0 means the stroke
    // stays.
    stroke.fade = tool == Tool::Laser || settings.fade < 1 ? 0 : std::min(settings.fade, 600) * 1000;
    stroke.source = source;
    const Point first{float(point.x()), float(point.y()), storedPressure(pressure), 0};
    stroke.points.append(first);
    // A shape has two points from the start: the first is its anchor, and extend replaces the
    // second.
    if (isShape(tool))
        stroke.points.append(first);
    strokes.append(stroke);
    ++revision;
    return stroke.id;
}

void Document::extend(quint32 id, QPointF point, double pressure, qint64 time, qint64* work)
{
    if (!placeable(point))
        return;
    point = clampPoint(point);
    const auto eraser = erasers.find(id);
    if (eraser != erasers.end()) {
        // The sweep runs from the eraser's last position, so that may move on only afterwards.
        eraseAlong(*eraser, point, work);
        eraser->last = point;
        return;
    }
    Stroke* stroke = unfinished(id);
    if (!stroke)
        return;
    // The time is relative to the stroke's start and clamped while still 64 bits wide; a clock
    // reading before the start gives 0.
    const Point next{float(point.x()), float(point.y()), storedPressure(pressure),
                     qint32(std::clamp<qint64>(time - stroke->start, 0, kMaxPointTime))};
    if (isShape(stroke->tool)) {
        if (stroke->points.constLast() == next)
            return;
        stroke->points.last() = next;
    } else {
        const Point& last = stroke->points.constLast();
        // Measured from the last point kept, so slow movement still adds up. At 16:9 a step of
        // 0.0002 in x is 0.384 pixels and is dropped, but a second one makes 0.768 and is kept.
        const double distance = std::hypot(aspect * kReferenceHeight * (next.x - last.x),
                                           kReferenceHeight * (next.y - last.y));
        if (distance < kMinStep || stroke->points.size() >= kMaxPoints)
            return;
        stroke->points.append(next);
    }
    // boxesOf compares this number to see that its boxes are out of date.
    ++stroke->revision;
    ++revision;
}

const Document::PointBoxes& Document::boxesOf(const Stroke& stroke)
{
    // The boxes are kept in picture fractions, so a new aspect does not spoil them. The stroke
    // needs at least one point, and the returned reference holds until a later call changes the
    // cache.
    auto it = boxes_.find(stroke.id);
    if (it != boxes_.end() && it->revision == stroke.revision)
        return *it;
    // Boxes of strokes gone (erased, undone) go now and then.
    if (it == boxes_.end() && boxes_.size() > 2 * strokes.size() + 64) {
        boxes_.clear();
        it = boxes_.end();
    }
    PointBoxes boxes;
    boxes.revision = stroke.revision;
    const auto grow = [](Box& box, const Point& p) {
        box.lowX = std::min(box.lowX, p.x);
        box.highX = std::max(box.highX, p.x);
        box.lowY = std::min(box.lowY, p.y);
        box.highY = std::max(box.highY, p.y);
    };
    const QList<Point>& points = stroke.points;
    const qsizetype n = points.size();
    boxes.all = {points.constFirst().x, points.constFirst().x, points.constFirst().y, points.constFirst().y};
    // A run covers kRun segments and shares its end point with the next, so no segment falls
    // between two runs. With kRun + 1 points there is one run; one more point starts a second.
    for (qsizetype first = 0; first + 1 < n || first == 0; first += kRun) {
        Box run{points.at(first).x, points.at(first).x, points.at(first).y, points.at(first).y};
        for (qsizetype j = first; j <= std::min(first + kRun, n - 1); ++j)
            grow(run, points.at(j));
        grow(boxes.all, {run.lowX, run.lowY, 0, 0});
        grow(boxes.all, {run.highX, run.highY, 0, 0});
        boxes.runs.append(run);
        if (n == 1)
            break;
    }
    return *boxes_.insert(stroke.id, boxes);
}

void Document::eraseAlong(Eraser& eraser, QPointF point, qint64* work)
{
    const double sx = aspect * kReferenceHeight;
    const Vec p0{eraser.last.x() * sx, eraser.last.y() * kReferenceHeight};
    const Vec p1{point.x() * sx, point.y() * kReferenceHeight};
    const double minX = std::min(p0.x, p1.x), maxX = std::max(p0.x, p1.x);
    const double minY = std::min(p0.y, p1.y), maxY = std::max(p0.y, p1.y);
    const auto ref = [sx](const Point& p) { return Vec{p.x * sx, p.y * kReferenceHeight}; };
    // A box grown by the reach that misses the move's box cannot be touched:
    // the outline of every tool lies inside the box of its points.
    const auto misses = [&](const Box& box, double reach) {
        return box.lowX * sx - reach > maxX || box.highX * sx + reach < minX || box.lowY * kReferenceHeight - reach > maxY
               || box.highY * kReferenceHeight + reach < minY;
    };
    // Takes one test from the work; false once it is spent.
    const auto test = [work] {
        if (!work)
            return true;
        if (*work <= 0)
            return false;
        --*work;
        return true;
    };

    // Going backwards, a removal does not shift the strokes still to be visited. Strokes still
    // being drawn and laser trails cannot be erased.
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        const Stroke& stroke = strokes.at(i);
        if (stroke.tool == Tool::Laser || !stroke.finished || stroke.points.isEmpty())
            continue;
        // Looking at a stroke's box is work too.
        if (!test())
            return;
        const double reach = hitDistance(stroke, eraser.radius);
        const PointBoxes& boxes = boxesOf(stroke);
        if (misses(boxes.all, reach))
            continue;

        bool hit = false;
        const QList<Point>& points = stroke.points;
        // The outline of these is not the line through their points, so the whole shape counts as
        // a single test.
        if (stroke.tool == Tool::Rectangle || stroke.tool == Tool::Ellipse || points.size() == 1) {
            hit = test() && strokeHit(stroke, sx, p0, p1, reach);
        } else {
            // The segments of the runs near the move, one after another.
            for (qsizetype r = 0; r < boxes.runs.size() && !hit; ++r) {
                if (misses(boxes.runs.at(r), reach))
                    continue;
                const qsizetype first = r * kRun;
                const qsizetype last = std::min<qsizetype>(first + kRun, points.size() - 1);
                for (qsizetype j = first; j < last && !hit; ++j) {
                    if (!test())
                        return;
                    hit = segmentHit(ref(points.at(j)), ref(points.at(j + 1)), p0, p1, reach);
                }
            }
        }
        if (hit) {
            // Copied before the removal, which ends the reference. The index is the one at that
            // moment: taking A and C from A, B, C records C at 2, then A at 0, and undo restores
            // them in reverse.
            eraser.action.strokes.append({int(i), stroke});
            strokes.removeAt(i);
            ++revision;
        }
    }
}

void Document::end(quint32 id, qint64 time)
{
    const auto eraser = erasers.find(id);
    if (eraser != erasers.end()) {
        // A drag that touched nothing leaves no empty undo step.
        if (!eraser->action.strokes.isEmpty())
            push(eraser->action);
        erasers.erase(eraser);
        ++revision;
        return;
    }
    Stroke* stroke = unfinished(id);
    if (!stroke)
        return;
    stroke->finished = true;
    stroke->end = time;
    ++stroke->revision;
    // The copy is taken after the stroke is marked finished, so redo brings back a finished
    // stroke. Laser trails stay out of the history.
    if (stroke->tool != Tool::Laser)
        push({Action::Add, {{indexOf(id), *stroke}}});
    ++revision;
}

void Document::endAll(qint64 time)
{
    // The ids are collected first because end removes entries from the map.
    const QList<quint32> dragging = erasers.keys();
    for (quint32 id : dragging)
        end(id, time);
    QList<quint32> drawing;
    for (const Stroke& stroke : std::as_const(strokes)) {
        if (!stroke.finished)
            drawing.append(stroke.id);
    }
    for (quint32 id : std::as_const(drawing))
        end(id, time);
}

quint32 Document::addStroke(const Settings& settings, const QList<Point>& points, qint64 time)
{
    if (points.isEmpty() || settings.tool == Tool::Eraser || settings.tool == Tool::Laser)
        return 0;
    const Point& first = points.constFirst();
    // Going through begin, extend and end applies the same limits as live drawing: points that are
    // NaN or too close are dropped, and the whole stroke is one undo step. Every point gets time
    // 0.
    const quint32 id = begin(settings, QPointF(first.x, first.y), first.pressure, time, QString());
    if (id == 0)
        return 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        extend(id, QPointF(points.at(i).x, points.at(i).y), points.at(i).pressure, time);
    end(id, time);
    return id;
}

void Document::push(Action action)
{
    undoStack.append(std::move(action));
    // A new action ends the chance to redo, and beyond the limit the oldest actions are dropped.
    redoStack.clear();
    if (undoStack.size() > kMaxUndo)
        undoStack.remove(0, undoStack.size() - kMaxUndo);
}

bool Document::undo()
{
    // Actions that can no longer change anything are discarded on the way, so one call undoes one
    // visible step if there is any.
    while (!undoStack.isEmpty()) {
        Action action = undoStack.takeLast();
        if (action.strokes.isEmpty())
            continue;
        if (action.kind != Action::Add) {
            // The reverse of the order of removal, so each index fits the list as it then stands.
            // The clamp covers a list that has since become shorter, as when prune removed
            // strokes.
            for (qsizetype j = action.strokes.size() - 1; j >= 0; --j) {
                const Placed& placed = action.strokes.at(j);
                strokes.insert(std::clamp<qsizetype>(placed.index, 0, strokes.size()), placed.stroke);
            }
        } else {
            const int at = indexOf(action.strokes.constFirst().stroke.id);
            if (at < 0)
                continue;
            // The current stroke and position replace the recorded ones, since other removals may
            // have shifted it; redo then puts it back where it was.
            action.strokes.first() = {at, strokes.at(at)};
            strokes.removeAt(at);
        }
        redoStack.append(std::move(action));
        ++revision;
        return true;
    }
    return false;
}

bool Document::redo()
{
    while (!redoStack.isEmpty()) {
        Action action = redoStack.takeLast();
        if (action.strokes.isEmpty())
            continue;
        if (action.kind != Action::Add) {
            // Strokes already gone are passed over; if none was left to remove, the action is
            // dropped and the next one tried.
            int removed = 0;
            for (const Placed& placed : std::as_const(action.strokes)) {
                const int at = indexOf(placed.stroke.id);
                if (at >= 0) {
                    strokes.removeAt(at);
                    ++removed;
                }
            }
            if (removed == 0)
                continue;
        } else {
            const Placed& placed = action.strokes.constFirst();
            // Inserting it again would put two strokes with the same id in the list.
            if (indexOf(placed.stroke.id) >= 0)
                continue;
            strokes.insert(std::clamp<qsizetype>(placed.index, 0, strokes.size()), placed.stroke);
        }
        // Appended directly, because push would clear the remaining redo steps.
        undoStack.append(std::move(action));
        ++revision;
        return true;
    }
    return false;
}

bool Document::clear()
{
    Action action{Action::Clear, {}};
    // Indices are recorded back to front as in eraseAlong, so undo handles both alike. Strokes
    // still being drawn stay.
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        const Stroke& stroke = strokes.at(i);
        if (stroke.finished && stroke.tool != Tool::Laser) {
            action.strokes.append({int(i), stroke});
            strokes.removeAt(i);
        }
    }
    if (action.strokes.isEmpty())
        return false;
    push(std::move(action));
    ++revision;
    return true;
}

void Document::dropHistoryOf(quint32 id)
{
    const auto addOf = [id](const Action& action) {
        // Erase and clear actions that hold the stroke are kept, as they may hold others too.
        return action.kind == Action::Add && !action.strokes.isEmpty() && action.strokes.constFirst().stroke.id == id;
    };
    undoStack.removeIf(addOf);
    redoStack.removeIf(addOf);
}

bool Document::prune(qint64 now)
{
    bool changed = false;
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        const Stroke& stroke = strokes.at(i);
        if (expired(stroke, now)) {
            // The history goes first, while the reference to the stroke is still valid.
            if (stroke.tool != Tool::Laser)
                dropHistoryOf(stroke.id);
            strokes.removeAt(i);
            changed = true;
            continue;
        }
        if (stroke.tool != Tool::Laser)
            continue;
        // A live trail loses its first point while the one after it is more
        // than 900 ms old; the last two always stay.
        qsizetype drop = 0;
        const qsizetype n = stroke.points.size();
        // With now 2000, start 1000 and point times 0, 50, 300 and 400, the second point is 950 ms
        // old, so the first goes; the third is 700 ms old, so the trail stops there. Times stay
        // relative to the unchanged start.
        while (n - drop > 2 && now - (stroke.start + stroke.points.at(drop + 1).t) > kLaserLifeMs)
            ++drop;
        if (drop > 0) {
            // This access may detach the list, so the const reference above is not used past it.
            Stroke& trail = strokes[i];
            trail.points.remove(0, drop);
            ++trail.revision;
            changed = true;
        }
    }
    if (changed)
        ++revision;
    return changed;
}

bool Document::animating(qint64 now) const
{
    return std::any_of(strokes.cbegin(), strokes.cend(), [now](const Stroke& stroke) {
        if (stroke.tool == Tool::Laser)
            return true;
        // The fade setting is a wait after the end: a stroke ended at 5000 with a fade of 10000
        // counts from 15000 on. Until then time alone does not change its look.
        return stroke.finished && stroke.fade > 0 && stroke.end >= 0 && now >= stroke.end + stroke.fade;
    });
}

void Document::setFrozen(const QImage& image)
{
    // Clearing when nothing is frozen is no change; any other call counts as a new picture, even
    // with the same image.
    if (image.isNull() && frozen.isNull())
        return;
    frozen = image;
    ++frozenRevision;
    ++revision;
}

} // namespace tolv::livepen
