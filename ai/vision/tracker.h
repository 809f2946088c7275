#pragma once
// Subjects with lasting ids from the detections of successive analyses of
// one input: each person is paired with the face inside it, every known
// subject's box is predicted by a constant-velocity filter per coordinate,
// observations are matched to predictions in two greedy passes (confident
// ones first, then weak ones, each with its own overlap gate), confident
// observations alone start subjects, and subjects are forgotten after a run
// of misses. Coordinates are those of the detections.
//
// Threads: a plain value without locks, used by one thread (the vision
// worker); the subjects it returns are values to hand on.

#include "ai/vision/detection.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <array>

namespace tolv::vision {

// One coordinate and its rate of change per second.
struct Kalman1D {
    double x = 0;
    double v = 0;
    double p00 = 0;
    double p01 = 0;
    double p11 = 0;
    double q = 0; // process noise
    double r = 0; // measurement noise variance

    void init(double x0, double processNoise, double measurementNoise);
    void predict(double dt);
    void update(double z);
};

struct Subject {
    int id = 0;
    QRectF person; // all zero when only the face is known
    float score = 0.f;
    bool hasFace = false;
    QRectF face; // all zero without a face
    std::array<QPointF, 5> landmarks{};
    float faceScore = 0.f;
    double headHeight = 0; // face height × 1.4; 0 from the body alone
    double eyeLine = 0;
    double centreX = 0;
    double yaw = 0; // −1..1, nose right of the eyes' midpoint is positive
    int hits = 0;
    int missed = 0;
};

class Tracker {
public:
    struct Observation {
        QRectF box; // what the filters measure
        QRectF person;
        float personScore = 0.f;
        bool hasFace = false;
        Face face;
        float score = 0.f;
    };

    struct Track {
        int id = 0;
        Kalman1D cx, cy, w, h;
        Subject subject;
        int hits = 0;
        int misses = 0;
        int faceMisses = 0;

        QRectF predicted() const;
    };

    float birthScore = 0.5f;
    float minPersonScore = 0.2f;
    double strongGate = 0.25;
    double weakGate = 0.4;
    int maxMisses = 15;
    QList<Track> tracks;
    int nextId = 1;

    // One step, dt seconds after the previous one; the published subjects by id.
    QList<Subject> update(const Detections& detections, double dt);
    void reset();

    static void measure(Subject& subject);
    static int faceForPerson(const QRectF& person, const QList<Face>& faces, const QList<bool>& used);
    static void apply(Track& track, const Observation& observation, bool fresh);
};

} // namespace tolv::vision
