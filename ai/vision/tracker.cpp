/*
 * Follows people from one set of detections to the next and gives them lasting ids.
 * Tracker::update joins faces and bodies into observations, coasts the filters of the known tracks
 * by dt, matches observations to the predicted boxes, folds each match into its track through
 * apply, ages the unmatched tracks, starts new ones and returns the published subjects. The Kalman
 * filters serve the matching; the boxes a caller sees are smoothed separately by towards, and
 * measure derives the framing values from those. The tracks and nextId carry over between calls,
 * so calls must come in picture order.
 */
#include "ai/vision/tracker.h"

#include <algorithm>
#include <cmath>

namespace tolv::vision {

namespace {

// Centres get more process noise and less measurement noise than sizes, so their filters follow a
// new value more readily.
constexpr double kCentreQ = 0.05;
constexpr double kCentreR = 0.0001;
constexpr double kSizeQ = 0.02;
constexpr double kSizeR = 0.0002;
// How far a smoothed box or landmark moves towards each new observation.
constexpr double kFollow = 0.6;
// Updates a track stays published after its last match, given enough hits.
constexpr int kPublishedMisses = 5;
constexpr int kPublishedHits = 3;
// Matched updates without a face after which the face is dropped.
constexpr int kFaceMisses = 3;

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

double towards(double from, double to)
{
    return from + kFollow * (to - from);
}

QRectF towards(const QRectF& from, const QRectF& to)
{
    return QRectF(towards(from.x(), to.x()), towards(from.y(), to.y()), towards(from.width(), to.width()),
                  towards(from.height(), to.height()));
}

// Time running backwards counts as none and a gap of several seconds as one, so a long pause
// cannot carry a box far along its last velocity.
double clampDt(double dt)
{
    return std::clamp(dt, 0.0, 1.0);
}

} // namespace

void Kalman1D::init(double x0, double processNoise, double measurementNoise)
{
    x = x0;
    v = 0;
    q = processNoise;
    r = measurementNoise;
    // The first value counts as one measurement. The speed starts at zero with a variance of its
    // own, which lets the next updates set it.
    p00 = r;
    p01 = 0;
    p11 = 4 * q;
}

void Kalman1D::predict(double dt)
{
    dt = clampDt(dt);
    x += v * dt;
    // The order matters: p00 needs the old p01 and p11, and p01 the old p11. For a fresh centre
    // and dt 0.1, p00 grows from 0.0001 to about 0.0021.
    p00 += dt * (2 * p01 + dt * p11) + q * dt * dt * dt / 3;
    p01 += dt * p11 + q * dt * dt / 2;
    p11 += q * dt;
}

void Kalman1D::update(double z)
{
    const double s = p00 + r;
    // Without any noise both variances can be zero; the estimate then stays as it is instead of
    // being divided by zero.
    if (s <= 0)
        return;
    // k0 is the share of the error that is taken over. With p00 at 0.0021 and r at 0.0001 it is
    // about 0.95, so a young track nearly jumps to its second observation.
    const double k0 = p00 / s;
    const double k1 = p01 / s;
    const double y = z - x;
    // p01 is overwritten before p11 is computed, which needs the value from before.
    const double old01 = p01;
    x += k0 * y;
    v += k1 * y;
    p00 = p00 * (1 - k0);
    p01 = (1 - k0) * old01;
    p11 = p11 - old01 * old01 / s;
}

QRectF Tracker::Track::predicted() const
{
    // A shrinking size can coast to zero or below; the floor keeps an area for the overlap test.
    const double width = std::max(w.x, 0.0001);
    const double height = std::max(h.x, 0.0001);
    return QRectF(cx.x - width / 2, cy.x - height / 2, width, height);
}

int Tracker::faceForPerson(const QRectF& person, const QList<Face>& faces, const QList<bool>& used)
{
    int best = -1;
    double bestArea = 0;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        if (i < used.size() && used[i])
            continue;
        const QRectF& f = faces[i].box;
        const double fx = f.x() + f.width() / 2;
        const double fy = f.y() + f.height() / 2;
        // The face's centre must lie within the person's width and upper half, or at most a
        // quarter face height above the box. For a person from y 0.2 to 0.8 and a face 0.08 high
        // that is 0.18 to 0.5.
        const bool inside = person.x() <= fx && fx <= person.x() + person.width()
                            && fy >= person.y() - 0.25 * f.height() && f.width() <= 0.9 * person.width()
                            && fy <= person.y() + 0.5 * person.height();
        const double area = f.width() * f.height();
        // The largest face wins and the earlier one on a tie; a face without area is never chosen.
        if (inside && area > bestArea) {
            best = int(i);
            bestArea = area;
        }
    }
    return best;
}

// The face decides where there is one, else the body box. With neither, the earlier values stay.
void Tracker::measure(Subject& subject)
{
    if (subject.hasFace) {
        const QRectF& f = subject.face;
        subject.headHeight = f.height() * 1.4;
        subject.centreX = f.x() + f.width() / 2;
        const QPointF& a = subject.landmarks[0];
        const QPointF& b = subject.landmarks[1];
        // Both eyes at exactly 0,0 count as landmarks not given, so the eye line is estimated from
        // the face box.
        if (a.x() == 0 && a.y() == 0 && b.x() == 0 && b.y() == 0) {
            subject.eyeLine = f.y() + 0.4 * f.height();
            subject.yaw = 0;
        } else {
            subject.eyeLine = (a.y() + b.y()) / 2;
            // Eyes at x 0.40 and 0.50 with the nose at 0.48 give an offset of 0.03 over 0.06, a
            // yaw of 0.5. The floor avoids a division by zero when the eyes coincide, as in a
            // profile.
            const double d = std::max(std::abs(b.x() - a.x()) * 0.6, 0.0001);
            subject.yaw = std::clamp((subject.landmarks[2].x() - (a.x() + b.x()) / 2) / d, -1.0, 1.0);
        }
        return;
    }
    const QRectF& p = subject.person;
    if (!hasArea(p))
        return;
    subject.headHeight = 0;
    subject.eyeLine = p.y() + 0.06 * p.height();
    subject.centreX = p.x() + p.width() / 2;
    subject.yaw = 0;
}

// A fresh track takes the observation as it is; a known one moves towards it. Either way the run
// of misses ends here.
void Tracker::apply(Track& track, const Observation& observation, bool fresh)
{
    const QRectF& box = observation.box;
    const double ox = box.x() + box.width() / 2;
    const double oy = box.y() + box.height() / 2;
    if (fresh) {
        track.cx.init(ox, kCentreQ, kCentreR);
        track.cy.init(oy, kCentreQ, kCentreR);
        track.w.init(box.width(), kSizeQ, kSizeR);
        track.h.init(box.height(), kSizeQ, kSizeR);
    } else {
        track.cx.update(ox);
        track.cy.update(oy);
        track.w.update(box.width());
        track.h.update(box.height());
    }
    Subject& subject = track.subject;
    subject.id = track.id;

    if (hasArea(observation.person)) {
        subject.person = fresh || !hasArea(subject.person) ? observation.person
                                                            : towards(subject.person, observation.person);
        subject.score = observation.personScore;
    } else if (!fresh && !subject.person.isNull()) {
        // Matched by a face alone: the old body box is cleared so that it does not linger, while
        // score keeps its last value.
        subject.person = QRectF();
    }

    if (observation.hasFace) {
        const Face& face = observation.face;
        if (!fresh && subject.hasFace) {
            if (hasArea(subject.face)) {
                if (hasArea(face.box))
                    subject.face = towards(subject.face, face.box);
            } else {
                subject.face = face.box;
            }
            for (size_t k = 0; k < subject.landmarks.size(); ++k) {
                subject.landmarks[k] = QPointF(towards(subject.landmarks[k].x(), face.landmarks[k].x()),
                                               towards(subject.landmarks[k].y(), face.landmarks[k].y()));
            }
        } else {
            subject.face = face.box;
            subject.landmarks = face.landmarks;
        }
        subject.faceScore = face.score;
        subject.hasFace = true;
        track.faceMisses = 0;
    } else if (subject.hasFace) {
        const int before = track.faceMisses++;
        // The old face stays in place for three matched updates without one and goes on the
        // fourth. The landmarks are not cleared, so they mean something only while hasFace is set.
        if (before >= kFaceMisses) {
            subject.hasFace = false;
            subject.face = QRectF();
        }
    }

    measure(subject);
    ++track.hits;
    track.misses = 0;
    subject.hits = track.hits;
    subject.missed = 0;
}

QList<Subject> Tracker::update(const Detections& detections, double dt)
{
    // Observations: each person with the face inside it, then the faces
    // left over with a body box estimated from them.
    QList<Observation> observations;
    QList<bool> used(detections.faces.size(), false);
    for (const Person& person : detections.persons) {
        // The face of a person skipped here stays unused and becomes an observation of its own
        // below.
        if (person.score < minPersonScore)
            continue;
        Observation o;
        o.box = o.person = person.box;
        o.personScore = o.score = person.score;
        if (!detections.faces.isEmpty()) {
            const int index = faceForPerson(person.box, detections.faces, used);
            if (index >= 0) {
                used[index] = true;
                o.hasFace = true;
                o.face = detections.faces[index];
                // A weak body with a confident face counts as confident, so it joins the first
                // pass and may start a track.
                o.score = std::max(person.score, o.face.score);
            }
        }
        observations.append(o);
    }
    for (qsizetype i = 0; i < detections.faces.size(); ++i) {
        if (used[i])
            continue;
        const Face& face = detections.faces[i];
        const QRectF& f = face.box;
        Observation o;
        o.hasFace = true;
        o.face = face;
        o.score = face.score;
        // A face of 0.1 by 0.1 at 0.4, 0.3 gives a box of 0.22 by 0.3 at 0.34, 0.265, centred on
        // the face horizontally.
        o.box = QRectF(f.x() - 0.6 * f.width(), f.y() - 0.35 * f.height(), 2.2 * f.width(), 3.0 * f.height());
        observations.append(o);
    }

    // Prediction: the filters coast by dt; the face moves with the centre.
    dt = clampDt(dt);
    // Both lists share their indices with tracks, which must keep its order until the matches are
    // applied.
    QList<QRectF> predictedBoxes;
    QList<QRectF> predictedFaces;
    for (Track& track : tracks) {
        const double beforeX = track.cx.x;
        const double beforeY = track.cy.x;
        track.cx.predict(dt);
        track.cy.predict(dt);
        track.w.predict(dt);
        track.h.predict(dt);
        predictedBoxes.append(track.predicted());
        // The shifted face is for matching only; subject.face itself is not moved.
        predictedFaces.append(track.subject.hasFace
                                  ? track.subject.face.translated(track.cx.x - beforeX, track.cy.x - beforeY)
                                  : QRectF());
    }

    // Association: confident observations first with the strong gate, then
    // the weak ones with the weak gate, each pass greedy by overlap.
    QList<int> trackOf(observations.size(), -1);
    QList<bool> taken(tracks.size(), false);
    struct Candidate {
        double overlap;
        int observation;
        int track;
    };
    std::vector<Candidate> candidates;
    for (const bool strong : {true, false}) {
        const double gate = strong ? strongGate : weakGate;
        candidates.clear();
        for (qsizetype i = 0; i < observations.size(); ++i) {
            const Observation& o = observations[i];
            if (trackOf[i] >= 0 || (o.score >= birthScore) != strong)
                continue;
            for (qsizetype j = 0; j < tracks.size(); ++j) {
                if (taken[j])
                    continue;
                double overlap = iou(predictedBoxes[j], o.box);
                // Either overlap will do, so a track can survive a change between a detected body
                // box and one estimated from the face.
                if (o.hasFace && hasArea(predictedFaces[j]))
                    overlap = std::max(overlap, double(iou(predictedFaces[j], o.face.box)));
                if (overlap >= gate)
                    candidates.push_back({overlap, int(i), int(j)});
            }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.overlap > b.overlap; });
        for (const Candidate& c : candidates) {
            // A pair with more overlap may already have used the track or the observation.
            if (taken[c.track] || trackOf[c.observation] >= 0)
                continue;
            taken[c.track] = true;
            trackOf[c.observation] = c.track;
        }
    }

    for (qsizetype i = 0; i < observations.size(); ++i) {
        if (trackOf[i] >= 0)
            apply(tracks[trackOf[i]], observations[i], false);
    }

    // Unmatched tracks age, and go after a long enough run of misses.
    for (qsizetype j = tracks.size() - 1; j >= 0; --j) {
        // Going from the end keeps taken[j] in step with tracks while entries are removed.
        if (taken[j])
            continue;
        Track& track = tracks[j];
        const int before = track.misses;
        track.misses = before + 1;
        track.subject.missed = track.misses;
        // With maxMisses at 15 the sixteenth miss in a row removes the track. Until then a
        // returning person gets the old id back, even after the track stopped being published.
        if (before >= maxMisses)
            tracks.removeAt(j);
    }

    for (qsizetype i = 0; i < observations.size(); ++i) {
        // New tracks are added after the ageing, since taken has no entries for them.
        if (trackOf[i] >= 0 || observations[i].score < birthScore)
            continue;
        Track track;
        track.id = nextId++;
        apply(track, observations[i], true);
        tracks.append(track);
    }

    QList<Subject> subjects;
    for (const Track& track : std::as_const(tracks)) {
        // A new track is published at once, but one with fewer than three hits disappears with its
        // first miss.
        if (track.misses == 0 || (track.misses <= kPublishedMisses && track.hits >= kPublishedHits))
            subjects.append(track.subject);
    }
    std::sort(subjects.begin(), subjects.end(), [](const Subject& a, const Subject& b) { return a.id < b.id; });
    return subjects;
}

void Tracker::reset()
{
    tracks.clear();
    // Ids are given out again from 1, so an id kept from before a reset can later mean someone
    // else.
    nextId = 1;
}

} // namespace tolv::vision
