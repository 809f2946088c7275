/*
 * Works out which crop window shows a subject or a group as the settings ask, and moves the shot
 * there over time. Settings become a goal, and the goal and a subject's measurements become a
 * window, which is clamped to the zoom limit and the picture. A digital shot then steps its own
 * window towards that target, while a motorised camera gets speeds computed from the remaining
 * offset. Both controllers keep speeds and moving flags between calls, so each camera or input
 * needs its own instance, called repeatedly with the elapsed time.
 */
#include "ai/vision/framing.h"

#include <algorithm>
#include <cmath>

namespace tolv::vision {

namespace {

// The eyes lie 0.4 / 0.7 of the head height below the crown.
constexpr double kEyeShare = 0.5714285714285715;

// Zero for zero matters: speedTarget then returns 0 in spite of its floor, and ramp does not take
// a start from rest for braking.
double sign(double v)
{
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// The computed window clamped; *limited when the clamp changed its size or
// moved it (a value that was not finite counts as changed).
Window settle(Window raw, double maxZoom, bool* limited)
{
    if (!std::isfinite(raw.size) || raw.size <= 0.0)
        raw.size = 1.0;
    const Window w = clampWindow(raw, maxZoom);
    // The comparisons are negated so that a NaN position, for which each comparison is false, sets
    // *limited. The tolerance on x and y absorbs rounding; an in-range size passes the clamp
    // unchanged and can be compared exactly.
    if (limited) {
        *limited = !(w.size == raw.size) || !(std::abs(w.x - raw.x) <= 1e-9)
            || !(std::abs(w.y - raw.y) <= 1e-9);
    }
    return w;
}

Window wholePicture(bool* limited)
{
    if (limited)
        *limited = true;
    return Window{0.5, 0.5, 1.0};
}

bool hasBox(const QRectF& r)
{
    return r.width() > 0.0 && r.height() > 0.0;
}

// Moves current towards target by at most step, or twice that while braking
// (the target is smaller in magnitude or of the other sign).
double ramp(double current, double target, double step)
{
    // With step 0.1, going from 0.5 to 0.2 brakes and reaches 0.3 in one call, while going from
    // 0.2 to 0.5 also reaches 0.3 but by the single step. A reversal counts as braking until the
    // speed has crossed zero.
    const bool braking = std::abs(target) < std::abs(current) || sign(target) * sign(current) < 0.0;
    const double allowed = braking ? 2.0 * step : step;
    return current + std::clamp(target - current, -allowed, allowed);
}

// A speed target of magnitude |k × error| clamped to cap and raised to floor.
double speedTarget(double error, double k, double cap, double floor)
{
    // The floor is applied last, so it wins over a smaller cap. With k 1.6, cap 0.7 and floor
    // 0.05, an error of -0.2 gives -0.32 and one of 0.01 gives 0.05.
    return sign(error) * std::max(std::min(std::abs(k * error), cap), floor);
}

} // namespace

double shotHead(AiShot shot)
{
    switch (shot) {
    case AiShot::CloseUp:
        return 0.40;
    case AiShot::Medium:
        return 0.22;
    case AiShot::Full:
        return 0.13;
    default:
        return 0.30;
    }
}

double shotHeadroom(AiShot shot)
{
    switch (shot) {
    case AiShot::CloseUp:
        return 0.05;
    case AiShot::Medium:
        return 0.10;
    case AiShot::Full:
        return 0.06;
    default:
        return 0.08;
    }
}

FramingGoal goalFor(const AiCameraSettings& s)
{
    FramingGoal g;
    if (s.shot == AiShot::Custom) {
        g.head = std::clamp(s.targetHead, 0.02, 0.9);
        // A negative headroom means the default, whereas 0 is a real value. With head 0.3 and no
        // eye line set, the eyes go to 0.3 × 0.571 + 0.08 = 0.251.
        const double headroom = s.headroom < 0.0 ? 0.08 : s.headroom;
        g.eyeLine = s.targetEyeLine > 0.0 ? s.targetEyeLine : g.head * kEyeShare + headroom;
        g.centreX = std::clamp(s.targetCentreX, 0.05, 0.95);
        g.lookRoom = std::clamp(s.targetLookRoom, 0.0, 0.3);
        g.lookSide = int(sign(double(s.targetLookSide)));
        return g;
    }
    g.head = shotHead(s.shot);
    const double headroom = s.headroom < 0.0 ? shotHeadroom(s.shot) : s.headroom;
    g.eyeLine = g.head * kEyeShare + headroom;
    g.lookRoom = std::clamp(s.leadRoom, 0.0, 0.3);
    if (s.shot == AiShot::Full) {
        g.fitBody = true;
        g.bodyTop = headroom;
    }
    return g;
}

double faceX(const FramingGoal& goal, double yaw)
{
    double shift = 0.0;
    if (goal.lookSide != 0) {
        // Look room fades in as the head turns to the expected side, from yaw 0.15 to 0.40, and
        // stays 0 for a turn the other way. Side 1, yaw 0.275 and room 0.1 give weight 0.5, so the
        // face moves 0.05 to the left.
        const double weight = std::clamp((yaw * goal.lookSide - 0.15) * 4.0, 0.0, 1.0);
        shift = weight * goal.lookRoom * goal.lookSide;
    } else {
        shift = std::clamp(2.0 * yaw, -1.0, 1.0) * goal.lookRoom;
    }
    return std::clamp(goal.centreX - shift, 0.05, 0.95);
}

double maxZoomFor(double setting, QSize source, QSize output)
{
    if (setting >= 1.0)
        return std::min(setting, 4.0);
    // 2160 source lines over 1080 output lines allow zoom 2; equal heights, or an unknown one,
    // give 1 and are raised to 1.5.
    const double ratio
        = source.height() < 1 || output.height() < 1 ? 1.0 : double(source.height()) / double(output.height());
    return std::clamp(ratio, 1.5, 4.0);
}

Window clampWindow(Window w, double maxZoom)
{
    const double minSize = 1.0 / std::max(maxZoom, 1.0);
    if (!std::isfinite(w.size))
        w.size = 1.0;
    // Size comes first because the range of the centre depends on it: size 0.5 allows 0.25 to
    // 0.75, size 1 only 0.5. Non-finite values are replaced beforehand, since a clamp would let
    // NaN through.
    w.size = std::clamp(w.size, minSize, 1.0);
    if (!std::isfinite(w.x))
        w.x = 0.5;
    if (!std::isfinite(w.y))
        w.y = 0.5;
    w.x = std::clamp(w.x, w.size / 2.0, 1.0 - w.size / 2.0);
    w.y = std::clamp(w.y, w.size / 2.0, 1.0 - w.size / 2.0);
    return w;
}

Window windowFor(const Subject& subject, const FramingGoal& goal, double maxZoom, bool* limited)
{
    const double fx = faceX(goal, subject.yaw);
    const QRectF& person = subject.person;
    Window w;
    if (goal.fitBody && hasBox(person)) {
        w.size = person.height() / std::max(goal.bodyHeight, 0.2);
        w.x = person.center().x() - fx * w.size + w.size / 2.0;
        w.y = person.top() - goal.bodyTop * w.size + w.size / 2.0;
    } else if (subject.hasFace && subject.headHeight > 0.0) {
        // The left edge is the face's x minus its share of the window, and the centre lies half a
        // size further; y works alike. Head 0.15 for a goal of 0.3 gives size 0.5, and eyes at 0.4
        // with goal 0.25 give y = 0.4 - 0.125 + 0.25 = 0.525.
        w.size = subject.headHeight / std::max(goal.head, 0.02);
        w.x = subject.centreX - fx * w.size + w.size / 2.0;
        w.y = subject.eyeLine - goal.eyeLine * w.size + w.size / 2.0;
    } else if (hasBox(person)) {
        w.size = std::min(person.height() / 0.9, 1.0);
        w.x = person.center().x() - fx * w.size + w.size / 2.0;
        // Takes the headroom back out of the eye line, the reverse of goalFor, because without a
        // face only the top of the person is known.
        const double margin = std::max(goal.eyeLine - goal.head * kEyeShare, 0.02);
        w.y = person.top() - margin * w.size + w.size / 2.0;
    } else {
        return wholePicture(limited);
    }
    return settle(w, maxZoom, limited);
}

Window windowForGroup(const QList<Subject>& subjects, const FramingGoal& goal, double maxZoom, bool* limited)
{
    bool any = false;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    double largestHead = 0.0;
    double eyeSum = 0.0;
    int faces = 0;
    for (const Subject& s : subjects) {
        if (s.missed > 0)
            continue;
        QRectF r = s.person;
        if (s.hasFace) {
            // The face box grows by half its width on each side, 0.4 of its height above and 0.6
            // below, and replaces the person box.
            r = QRectF(s.face.left() - 0.5 * s.face.width(), s.face.top() - 0.4 * s.face.height(),
                       2.0 * s.face.width(), 2.0 * s.face.height());
            largestHead = std::max(largestHead, s.headHeight);
            eyeSum += s.eyeLine;
            ++faces;
        }
        if (!any) {
            left = r.left();
            top = r.top();
            right = r.right();
            bottom = r.bottom();
            any = true;
        } else {
            left = std::min(left, r.left());
            top = std::min(top, r.top());
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
        }
    }
    if (!any)
        return wholePicture(limited);
    const double width = right - left;
    const double height = bottom - top;
    Window w;
    w.size = std::max(width / 0.85, height / 0.8);
    // Keeps the largest head from exceeding the goal's share of the window, even when the group
    // would fit a tighter one.
    if (largestHead > 0.0)
        w.size = std::max(w.size, largestHead / std::max(goal.head, 0.02));
    const double eye = faces > 0 ? eyeSum / faces : top + 0.2 * height;
    w.x = (left + right) / 2.0;
    w.y = eye - goal.eyeLine * w.size + w.size / 2.0;
    return settle(w, maxZoom, limited);
}

int pickSubject(const QList<Subject>& subjects, AiSubject mode, int lockedId)
{
    // A locked subject is returned even while it is missed, so the choice does not jump to
    // somebody else; a lock below 1 means none.
    if (lockedId >= 1) {
        for (qsizetype i = 0; i < subjects.size(); ++i) {
            if (subjects.at(i).id == lockedId)
                return int(i);
        }
    }
    int best = -1;
    double bestScore = 0.0;
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const Subject& s = subjects.at(i);
        if (s.missed > 0)
            continue;
        // Without a face, 0.12 of the body height stands in for the head height, so both kinds
        // compare on one scale: a body of 0.8 counts as 0.096. On equal scores the earlier subject
        // wins.
        double score = 0.0;
        if (mode == AiSubject::Centre)
            score = 1.0 - std::abs(s.centreX - 0.5);
        else
            score = s.hasFace ? s.headHeight : 0.12 * s.person.height();
        if (best < 0 || score > bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

MainPosition mainPositionFor(const Window& w)
{
    MainPosition p;
    p.zoom = 1.0 / std::max(w.size, 0.001);
    // Pan is measured in half pictures, times the zoom: x 0.25 at size 0.5 gives zoom 2 and panX
    // 1. The vertical sign is the opposite one, and windowFromMain reverses both.
    p.panX = (0.5 - w.x) * 2.0 * p.zoom;
    p.panY = (w.y - 0.5) * 2.0 * p.zoom;
    return p;
}

Window windowFromMain(double zoom, double panX, double panY)
{
    const double z = std::max(zoom, 0.001);
    return Window{0.5 - panX / (2.0 * z), 0.5 + panY / (2.0 * z), 1.0 / z};
}

QPointF inPicture(const Window& w, const QPointF& p)
{
    const double s = std::max(w.size, 1e-6);
    return QPointF((p.x() - (w.x - s / 2.0)) / s, (p.y() - (w.y - s / 2.0)) / s);
}

// --- DigitalFramer ------------------------------------------------------------

void DigitalFramer::reset(const Window& w)
{
    x = w.x;
    y = w.y;
    size = w.size;
    vx = vy = vz = 0.0;
    moving = zooming = false;
    initialised = true;
}

double DigitalFramer::speed() const
{
    return std::hypot(vx, vy) / std::max(size, 1e-6);
}

Window DigitalFramer::step(const Window* target, double dt, const Params& p)
{
    if (!initialised)
        reset(clampWindow(target ? *target : Window{0.5, 0.5, 1.0}, p.maxZoom));
    // Limits the jump after a stalled caller; a step of 0 returns the window without touching any
    // state.
    dt = std::clamp(dt, 0.0, 0.1);
    if (dt == 0.0)
        return Window{x, y, size};

    const double omega = 4.0 / std::clamp(p.response, 0.3, 4.0);
    const double vmax = p.onAir ? p.maxSpeed * 0.2 : p.maxSpeed;
    Window goal{x, y, size};
    if (!target || (p.onAir && p.onAirMode == AiOnAir::Hold)) {
        moving = zooming = false;
    } else {
        goal = clampWindow(*target, p.maxZoom);
        const double dead = std::max(p.deadZone, 0.005);
        // Measured in window sizes, so the dead zone looks equally large at every zoom. With dead
        // 0.06, motion starts above 0.06 and ends below 0.009, once the speed is also under 0.02.
        const double rel = std::hypot(goal.x - x, goal.y - y) / std::max(size, 1e-6);
        const double zoomError = std::log(goal.size / size);
        if (!moving && rel > dead)
            moving = true;
        else if (moving && rel < 0.15 * dead && speed() < 0.02)
            moving = false;
        if (p.onAir) {
            zooming = false;
        } else {
            const double zoomDead = std::max(1.5 * dead, 0.06);
            if (!zooming && std::abs(zoomError) > zoomDead)
                zooming = true;
            else if (zooming && std::abs(zoomError) < 0.15 * zoomDead && std::abs(vz) < 0.02)
                zooming = false;
        }
        // A size change also shifts the wanted centre, so position follows throughout a zoom, even
        // inside its dead zone.
        if (zooming)
            moving = true;
    }

    const double vlim = vmax * size;
    const auto move = [&](double& v, double error) {
        // A spring with damping while moving; otherwise there is no pull towards the goal, only
        // drag on the remaining speed.
        const double a = moving ? omega * omega * error - 2.0 * omega * v : -3.0 * omega * v;
        v = std::clamp(v + a * dt, -vlim, vlim);
        if (!moving && std::abs(v) < 1e-5)
            v = 0.0;
    };
    move(vx, goal.x - x);
    move(vy, goal.y - y);
    // Each axis is already limited, but a diagonal could still reach 1.41 times the limit. Scaling
    // both keeps the direction.
    const double total = std::hypot(vx, vy);
    if (total > vlim) {
        vx *= vlim / total;
        vy *= vlim / total;
    }
    const double za = zooming ? omega * omega * std::log(goal.size / size) - 2.0 * omega * vz : -3.0 * omega * vz;
    vz = std::clamp(vz + za * dt, -p.maxZoomSpeed, p.maxZoomSpeed);
    if (!zooming && std::abs(vz) < 1e-5)
        vz = 0.0;

    const Window moved{x + vx * dt, y + vy * dt, size * std::exp(vz * dt)};
    const Window w = clampWindow(moved, p.maxZoom);
    // A speed blocked by the picture's edge or the zoom limit is cleared. Left standing, it would
    // count in speed() and could keep the moving flag set with the window at rest.
    if (std::abs(w.x - moved.x) > 1e-12)
        vx = 0.0;
    if (std::abs(w.y - moved.y) > 1e-12)
        vy = 0.0;
    if (std::abs(w.size - moved.size) > 1e-12)
        vz = 0.0;
    x = w.x;
    y = w.y;
    size = w.size;
    return w;
}

// --- PtzFollow ----------------------------------------------------------------

void PtzFollow::reset()
{
    pan = tilt = zoom = 0.0;
    moving = zooming = false;
}

PtzFollow::Command PtzFollow::update(bool have, double ex, double ey, double ez, double dt, const Params& p)
{
    const double dtc = std::clamp(dt, 0.0, 0.5);
    // These cases stop the camera at once, without the ramp. A non-finite ez is not among them: it
    // only counts as no zoom error below.
    if (!std::isfinite(ex) || !std::isfinite(ey) || !have || (p.onAir && p.onAirMode == AiOnAir::Hold)) {
        reset();
        return Command{};
    }
    const double cap = p.onAir && p.onAirMaxSpeed < p.maxSpeed ? p.onAirMaxSpeed : p.maxSpeed;
    const double dead = std::max(p.deadZone, 0.01);
    const double k = 1.6 / std::clamp(p.response, 0.3, 4.0);
    const double g = std::clamp(p.gain, 0.02, 5.0);
    const double l = p.latency;

    // Estimates the offset left once the motion already commanded takes effect: ex 0.2 with pan
    // 0.5, gain 1 and latency 0.05 becomes 0.175. Tilt adds instead, because upward tilt is
    // positive while y grows downward.
    const double px = ex - g * pan * l;
    const double py = ey + g * tilt * l;
    const double pz = std::isfinite(ez) ? ez - 0.5 * zoom * l : 0.0;

    const double d = std::hypot(px, py);
    if (!moving && d > dead)
        moving = true;
    else if (moving && d < dead / 4.0)
        moving = false;

    if (p.onAir) {
        zooming = false;
    } else {
        const double zd = std::max(p.zoomDeadZone, 0.05);
        if (!zooming && std::abs(pz) > zd)
            zooming = true;
        else if (zooming && std::abs(pz) < zd / 4.0)
            zooming = false;
    }

    double panTarget = 0.0;
    double tiltTarget = 0.0;
    if (moving) {
        // An axis that is nearly centred gets no target, since the speed floor would otherwise
        // push it past its goal again and again.
        if (std::abs(px) > dead / 4.0)
            panTarget = speedTarget(px, k, cap, p.minSpeed);
        if (std::abs(py) > dead / 4.0)
            tiltTarget = speedTarget(-py, k, cap, p.minSpeed);
    }
    const double zoomTarget = zooming ? speedTarget(pz, k, p.maxZoomSpeed, p.minSpeed) : 0.0;

    const double step = dtc * std::max(p.accel, 0.0);
    const auto advance = [&](double& speed, double target) {
        speed = ramp(speed, target, step);
        // Drops the last creep below the floor only when stopping; while starting, the ramp may
        // pass through such low speeds. The stored speeds feed the next call's latency estimate.
        if (target == 0.0 && std::abs(speed) < p.minSpeed)
            speed = 0.0;
    };
    advance(pan, panTarget);
    advance(tilt, tiltTarget);
    advance(zoom, zoomTarget);
    return Command{pan, tilt, zoom};
}

} // namespace tolv::vision
