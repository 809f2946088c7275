// The subject tracker over scripted detections: the filter's steps, which
// face belongs to a person, subjects of a face alone, weak persons that only
// keep a track alive, two faces in one person, the face dropped at the
// fourth matched update without one, publication and removal after misses,
// the same id on reappearing, and ids in order.
#include "ai/vision/tracker.h"
#include "ai/tests/visionfixtures.h"

#include <QTest>
#include <cmath>

using namespace tolv::vision;

namespace {

using test::near;
using test::nearRect;

Person person(double x, double y, double w, double h, float score = 0.9f)
{
    return Person{QRectF(x, y, w, h), score};
}

// A face with eyes at a third and two thirds of its width and the nose
// `turn` of its width right of the middle.
Face face(double x, double y, double w, double h, float score = 0.9f, double turn = 0)
{
    Face f;
    f.box = QRectF(x, y, w, h);
    f.score = score;
    const double eyes = y + 0.35 * h;
    f.landmarks = {QPointF(x + w / 3, eyes), QPointF(x + 2 * w / 3, eyes), QPointF(x + w / 2 + turn * w, y + 0.6 * h),
                   QPointF(x + 0.35 * w, y + 0.8 * h), QPointF(x + 0.65 * w, y + 0.8 * h)};
    return f;
}

Detections only(const Person& p)
{
    Detections d;
    d.persons.append(p);
    return d;
}

QList<int> ids(const QList<Subject>& subjects)
{
    QList<int> result;
    for (const Subject& s : subjects)
        result << s.id;
    return result;
}

constexpr double kDt = 0.1;

} // namespace

class TrackerTest : public QObject {
    Q_OBJECT

private slots:
    void kalmanSteps();
    void faceForPerson_data();
    void faceForPerson();
    void faceAloneSubject();
    void weakPersonKeepsTrack();
    void twoFacesInOnePerson();
    void faceDroppedAtFourthMiss();
    void publishedAfterMissesThenRemoved();
    void sameIdOnReappearing();
    void seenOnceNotPublishedAgain();
    void idsInOrder();
    void measures_data();
    void measures();
};

void TrackerTest::kalmanSteps()
{
    Kalman1D k;
    k.init(0.5, 0.05, 0.0001);
    QCOMPARE(k.x, 0.5);
    QCOMPARE(k.v, 0.0);
    QCOMPARE(k.p00, 0.0001);
    QCOMPARE(k.p01, 0.0);
    QCOMPARE(k.p11, 0.2);

    // Each right side uses the values before the step.
    k.predict(0.5);
    QVERIFY(near(k.p00, 0.0001 + 0.5 * (0 + 0.5 * 0.2) + 0.05 * 0.125 / 3));
    QVERIFY(near(k.p01, 0.5 * 0.2 + 0.05 * 0.25 / 2));
    QVERIFY(near(k.p11, 0.2 + 0.05 * 0.5));
    const double p00 = k.p00, p01 = k.p01, p11 = k.p11;
    k.update(0.6);
    const double s = p00 + 0.0001;
    QVERIFY(near(k.x, 0.5 + p00 / s * 0.1));
    QVERIFY(near(k.v, p01 / s * 0.1));
    QVERIFY(near(k.p00, p00 * (1 - p00 / s)));
    QVERIFY(near(k.p01, (1 - p00 / s) * p01));
    QVERIFY(near(k.p11, p11 - p01 * p01 / s));

    // dt is clamped to 0..1 second.
    Kalman1D a, b;
    a.init(0, 0.05, 0.0001);
    a.v = 1;
    b = a;
    a.predict(5);
    b.predict(1);
    QCOMPARE(a.x, b.x);
    QCOMPARE(a.p00, b.p00);
    a.predict(-3);
    QCOMPARE(a.x, b.x);
    QCOMPARE(a.p11, b.p11);

    // No variance at all: the update changes nothing.
    Kalman1D z;
    z.update(3);
    QCOMPARE(z.x, 0.0);
}

void TrackerTest::faceForPerson_data()
{
    QTest::addColumn<QList<Face>>("faces");
    QTest::addColumn<QList<bool>>("used");
    QTest::addColumn<int>("expected");
    const QList<bool> none;
    // The person is (0.3, 0.1, 0.3, 0.8): upper half down to y = 0.5.
    QTest::newRow("inside") << QList<Face>{face(0.4, 0.15, 0.1, 0.1)} << none << 0;
    QTest::newRow("centre right of the body") << QList<Face>{face(0.58, 0.15, 0.06, 0.1)} << none << -1;
    QTest::newRow("centre in the lower half") << QList<Face>{face(0.4, 0.5, 0.1, 0.1)} << none << -1;
    QTest::newRow("centre on the half line") << QList<Face>{face(0.4, 0.45, 0.1, 0.1)} << none << 0;
    QTest::newRow("within a quarter face above") << QList<Face>{face(0.4, 0.026, 0.1, 0.1)} << none << 0;
    QTest::newRow("higher still") << QList<Face>{face(0.4, 0.02, 0.1, 0.1)} << none << -1;
    QTest::newRow("wider than 0.9 of the body") << QList<Face>{face(0.3, 0.15, 0.28, 0.1)} << none << -1;
    QTest::newRow("largest wins") << QList<Face>{face(0.35, 0.15, 0.05, 0.05), face(0.45, 0.15, 0.1, 0.1)} << none
                                  << 1;
    QTest::newRow("first of equal areas") << QList<Face>{face(0.35, 0.15, 0.1, 0.1), face(0.45, 0.15, 0.1, 0.1)}
                                          << none << 0;
    QTest::newRow("used face skipped") << QList<Face>{face(0.45, 0.15, 0.1, 0.1), face(0.35, 0.15, 0.05, 0.05)}
                                       << QList<bool>{true} << 1;
    QTest::newRow("area zero never") << QList<Face>{face(0.45, 0.15, 0, 0.1)} << none << -1;
}

void TrackerTest::faceForPerson()
{
    QFETCH(QList<Face>, faces);
    QFETCH(QList<bool>, used);
    QFETCH(int, expected);
    QCOMPARE(Tracker::faceForPerson(QRectF(0.3, 0.1, 0.3, 0.8), faces, used), expected);
}

void TrackerTest::faceAloneSubject()
{
    Tracker tracker;
    Detections d;
    d.faces.append(face(0.4, 0.2, 0.1, 0.12, 0.8f));
    const QList<Subject> subjects = tracker.update(d, kDt);
    QCOMPARE(subjects.size(), 1);
    const Subject& s = subjects[0];
    QCOMPARE(s.id, 1);
    QCOMPARE(s.person, QRectF());
    QCOMPARE(s.score, 0.f);
    QVERIFY(s.hasFace);
    QCOMPARE(s.face, QRectF(0.4, 0.2, 0.1, 0.12));
    QCOMPARE(s.faceScore, 0.8f);
    QVERIFY(near(s.headHeight, 0.12 * 1.4));
    QVERIFY(near(s.eyeLine, 0.2 + 0.35 * 0.12));
    QVERIFY(near(s.centreX, 0.45));
    QVERIFY(near(s.yaw, 0));
    QCOMPARE(s.hits, 1);
    QCOMPARE(s.missed, 0);
    // The filters follow a body box estimated from the face.
    const QRectF body(0.4 - 0.06, 0.2 - 0.042, 0.22, 0.36);
    QVERIFY(nearRect(tracker.tracks[0].predicted(), body));

    // A face alone below the birth score starts nothing.
    Tracker other;
    Detections weak;
    weak.faces.append(face(0.4, 0.2, 0.1, 0.12, 0.45f));
    QVERIFY(other.update(weak, kDt).isEmpty());
    QVERIFY(other.tracks.isEmpty());
}

void TrackerTest::weakPersonKeepsTrack()
{
    Tracker tracker;
    for (int i = 0; i < 3; ++i)
        tracker.update(only(person(0.3, 0.2, 0.2, 0.6)), kDt);
    // A weak person overlapping the prediction by 1/3 is below the weak
    // gate: no match, and it starts nothing.
    QList<Subject> subjects = tracker.update(only(person(0.4, 0.2, 0.2, 0.6, 0.4f)), kDt);
    QCOMPARE(tracker.tracks.size(), 1);
    QCOMPARE(ids(subjects), QList<int>{1}); // published on: 3 hits
    QCOMPARE(subjects[0].missed, 1);
    // Overlapping by 0.82 it keeps the subject through the second pass.
    subjects = tracker.update(only(person(0.32, 0.2, 0.2, 0.6, 0.4f)), kDt);
    QCOMPARE(ids(subjects), QList<int>{1});
    QCOMPARE(subjects[0].hits, 4);
    QCOMPARE(subjects[0].missed, 0);
    QCOMPARE(subjects[0].score, 0.4f);
    QVERIFY(near(subjects[0].person.x(), 0.3 + 0.6 * 0.02));

    // A confident one at the 1/3 overlap passes the strong gate.
    Tracker strong;
    for (int i = 0; i < 3; ++i)
        strong.update(only(person(0.3, 0.2, 0.2, 0.6)), kDt);
    subjects = strong.update(only(person(0.4, 0.2, 0.2, 0.6, 0.9f)), kDt);
    QCOMPARE(ids(subjects), QList<int>{1});
    QCOMPARE(subjects[0].missed, 0);
    QCOMPARE(subjects[0].hits, 4);

    // Below the least person score it is not even an observation.
    Tracker ignoring;
    ignoring.update(only(person(0.3, 0.2, 0.2, 0.6)), kDt);
    ignoring.update(only(person(0.3, 0.2, 0.2, 0.6, 0.1f)), kDt);
    QCOMPARE(ignoring.tracks[0].misses, 1);
    // A weak person never starts a subject of its own.
    Tracker empty;
    QVERIFY(empty.update(only(person(0.3, 0.2, 0.2, 0.6, 0.4f)), kDt).isEmpty());
    QVERIFY(empty.tracks.isEmpty());
}

void TrackerTest::twoFacesInOnePerson()
{
    Tracker tracker;
    Detections d;
    d.persons.append(person(0.3, 0.1, 0.3, 0.8, 0.6f));
    d.faces.append(face(0.5, 0.15, 0.06, 0.07, 0.95f));
    d.faces.append(face(0.38, 0.12, 0.12, 0.14, 0.9f));
    const QList<Subject> subjects = tracker.update(d, kDt);
    QCOMPARE(ids(subjects), (QList<int>{1, 2}));
    // The larger face belongs to the person, whose observation takes the
    // face's higher score.
    QVERIFY(subjects[0].hasFace);
    QCOMPARE(subjects[0].face, QRectF(0.38, 0.12, 0.12, 0.14));
    QCOMPARE(subjects[0].person, QRectF(0.3, 0.1, 0.3, 0.8));
    QCOMPARE(subjects[0].score, 0.6f);
    QCOMPARE(subjects[0].faceScore, 0.9f);
    // The other stands alone.
    QCOMPARE(subjects[1].person, QRectF());
    QCOMPARE(subjects[1].face, QRectF(0.5, 0.15, 0.06, 0.07));
}

void TrackerTest::faceDroppedAtFourthMiss()
{
    Tracker tracker;
    Detections withFace = only(person(0.3, 0.1, 0.3, 0.8));
    withFace.faces.append(face(0.4, 0.15, 0.1, 0.1));
    tracker.update(withFace, kDt);
    for (int miss = 1; miss <= 3; ++miss) {
        const QList<Subject> subjects = tracker.update(only(person(0.3, 0.1, 0.3, 0.8)), kDt);
        QVERIFY2(subjects[0].hasFace, qPrintable(QString::number(miss)));
        QCOMPARE(subjects[0].face, QRectF(0.4, 0.15, 0.1, 0.1));
        QVERIFY(near(subjects[0].headHeight, 0.14));
    }
    const QList<Subject> subjects = tracker.update(only(person(0.3, 0.1, 0.3, 0.8)), kDt);
    QVERIFY(!subjects[0].hasFace);
    QCOMPARE(subjects[0].face, QRectF());
    // Measures from the body now.
    QCOMPARE(subjects[0].headHeight, 0.0);
    QVERIFY(near(subjects[0].eyeLine, 0.1 + 0.06 * 0.8));
    QVERIFY(near(subjects[0].centreX, 0.45));
    QCOMPARE(subjects[0].yaw, 0.0);
    // The landmarks stay as they were.
    QVERIFY(near(subjects[0].landmarks[0].x(), 0.4 + 0.1 / 3));

    // A face found again is attached at once.
    const QList<Subject> again = tracker.update(withFace, kDt);
    QVERIFY(again[0].hasFace);
    QVERIFY(nearRect(again[0].face, QRectF(0.4, 0.15, 0.1, 0.1)));
}

void TrackerTest::publishedAfterMissesThenRemoved()
{
    Tracker tracker;
    for (int i = 0; i < 3; ++i)
        tracker.update(only(person(0.3, 0.2, 0.2, 0.6)), kDt);
    for (int miss = 1; miss <= 5; ++miss) {
        const QList<Subject> subjects = tracker.update(Detections(), kDt);
        QCOMPARE(ids(subjects), QList<int>{1});
        QCOMPARE(subjects[0].missed, miss);
        QCOMPARE(subjects[0].hits, 3);
        // The published boxes stay as last measured while the filters coast.
        QCOMPARE(subjects[0].person, QRectF(0.3, 0.2, 0.2, 0.6));
    }
    for (int miss = 6; miss <= 15; ++miss) {
        QVERIFY(tracker.update(Detections(), kDt).isEmpty());
        QCOMPARE(tracker.tracks.size(), 1);
        QCOMPARE(tracker.tracks[0].misses, miss);
    }
    tracker.update(Detections(), kDt);
    QVERIFY(tracker.tracks.isEmpty());
}

void TrackerTest::sameIdOnReappearing()
{
    Tracker tracker;
    Detections d;
    d.persons.append(person(0.1, 0.2, 0.2, 0.6));
    d.persons.append(person(0.6, 0.2, 0.2, 0.6));
    for (int i = 0; i < 3; ++i)
        tracker.update(d, kDt);
    for (int i = 0; i < 9; ++i)
        tracker.update(only(d.persons[1]), kDt);
    // Back at the tenth update: the same id, not a new one.
    const QList<Subject> subjects = tracker.update(d, kDt);
    QCOMPARE(ids(subjects), (QList<int>{1, 2}));
    QCOMPARE(subjects[0].missed, 0);
    QCOMPARE(subjects[0].hits, 4);
    QCOMPARE(tracker.nextId, 3);
}

void TrackerTest::seenOnceNotPublishedAgain()
{
    Tracker tracker;
    QCOMPARE(ids(tracker.update(only(person(0.3, 0.2, 0.2, 0.6)), kDt)), QList<int>{1});
    QVERIFY(tracker.update(Detections(), kDt).isEmpty());
    QCOMPARE(tracker.tracks.size(), 1);
    QVERIFY(tracker.update(Detections(), kDt).isEmpty());
}

void TrackerTest::idsInOrder()
{
    Tracker tracker;
    Detections three;
    three.persons = {person(0.0, 0.2, 0.15, 0.6), person(0.3, 0.2, 0.15, 0.6), person(0.6, 0.2, 0.15, 0.6)};
    QCOMPARE(ids(tracker.update(three, kDt)), (QList<int>{1, 2, 3}));
    // The first one leaves for good; a newcomer appears at the far left.
    Detections later;
    later.persons = {person(0.3, 0.2, 0.15, 0.6), person(0.6, 0.2, 0.15, 0.6)};
    for (int i = 0; i < 16; ++i)
        tracker.update(later, kDt);
    QCOMPARE(tracker.tracks.size(), 2);
    later.persons.prepend(person(0.82, 0.2, 0.15, 0.6, 0.95f));
    QCOMPARE(ids(tracker.update(later, kDt)), (QList<int>{2, 3, 4}));

    tracker.reset();
    QVERIFY(tracker.tracks.isEmpty());
    QCOMPARE(tracker.nextId, 1);
    QCOMPARE(ids(tracker.update(three, kDt)), (QList<int>{1, 2, 3}));
}

void TrackerTest::measures_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("yaw");
    // Eyes 0.1 / 3 apart: d = 0.02; the nose's offset over d.
    QTest::newRow("straight") << 0.0 << 0.0;
    QTest::newRow("right") << 0.1 << 0.5;
    QTest::newRow("left") << -0.1 << -0.5;
    QTest::newRow("clamped") << 0.5 << 1.0;
}

void TrackerTest::measures()
{
    QFETCH(double, turn);
    QFETCH(double, yaw);
    Subject s;
    s.hasFace = true;
    const Face f = face(0.4, 0.2, 0.1, 0.1, 0.9f, turn);
    s.face = f.box;
    s.landmarks = f.landmarks;
    Tracker::measure(s);
    QVERIFY2(near(s.yaw, yaw), qPrintable(QString::number(s.yaw)));
    QVERIFY(near(s.eyeLine, 0.235));
    QVERIFY(near(s.headHeight, 0.14));
    QVERIFY(near(s.centreX, 0.45));

    // Without landmarks: the eye line at 0.4 of the face, no yaw.
    s.landmarks = {};
    Tracker::measure(s);
    QVERIFY(near(s.eyeLine, 0.24));
    QCOMPARE(s.yaw, 0.0);

    // Neither face nor body: nothing changes.
    Subject bare;
    bare.eyeLine = 0.7;
    Tracker::measure(bare);
    QCOMPARE(bare.eyeLine, 0.7);
}

QTEST_GUILESS_MAIN(TrackerTest)
#include "tst_tracker.moc"
