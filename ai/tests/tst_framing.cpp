// The AI camera's arithmetic: goals from the settings, the face's place for
// a head turn, the zoom limit, windows for one subject and for a group, the
// subject to follow, and the two controllers' steps.
#include "ai/vision/framing.h"

#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::vision;

namespace {

constexpr double kEyeShare = 0.5714285714285715;

bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

// A subject with a face: head height, eye line and face centre as the
// tracker measures them.
Subject faceSubject(int id, double centreX, double eyeLine, double headHeight, double yaw = 0.0)
{
    Subject s;
    s.id = id;
    s.hasFace = true;
    s.headHeight = headHeight;
    s.eyeLine = eyeLine;
    s.centreX = centreX;
    s.yaw = yaw;
    const double h = headHeight / 1.4;
    s.face = QRectF(centreX - h * 0.4, eyeLine - h * 0.4, h * 0.8, h);
    return s;
}

Subject bodySubject(int id, const QRectF& person)
{
    Subject s;
    s.id = id;
    s.person = person;
    s.centreX = person.center().x();
    return s;
}

} // namespace

class TestFraming : public QObject {
    Q_OBJECT

private slots:
    void goals();
    void faceShift_data();
    void faceShift();
    void zoomLimit_data();
    void zoomLimit();
    void windowForSubject();
    void windowForGroup();
    void picking();
    void positionConversions();
    void framerSteps();
    void framerHysteresis();
    void framerHold();
    void ptzFollow();
};

void TestFraming::goals()
{
    AiCameraSettings s;
    s.shot = AiShot::Medium;
    FramingGoal g = goalFor(s);
    QCOMPARE(g.head, 0.22);
    QVERIFY(near(g.eyeLine, 0.22 * kEyeShare + 0.10));
    QVERIFY(near(g.eyeLine, 0.2257, 1e-4));
    QCOMPARE(g.lookRoom, 0.1);
    QVERIFY(!g.fitBody);
    s.headroom = 0.2;
    QVERIFY(near(goalFor(s).eyeLine, 0.3257, 1e-4));

    // Custom: clamped target fields; eye line from the headroom when 0.
    AiCameraSettings c;
    c.shot = AiShot::Custom;
    c.targetHead = 1.5;
    c.targetEyeLine = 0.0;
    c.targetCentreX = 0.99;
    c.targetLookRoom = 0.5;
    c.targetLookSide = -1;
    g = goalFor(c);
    QCOMPARE(g.head, 0.9);
    QVERIFY(near(g.eyeLine, 0.9 * kEyeShare + 0.08));
    QCOMPARE(g.centreX, 0.95);
    QCOMPARE(g.lookRoom, 0.3);
    QCOMPARE(g.lookSide, -1);
    c.headroom = 0.1;
    QVERIFY(near(goalFor(c).eyeLine, 0.9 * kEyeShare + 0.1));
    c.targetEyeLine = 0.4;
    QCOMPARE(goalFor(c).eyeLine, 0.4);

    // Full fits the body, its top at the headroom.
    AiCameraSettings f;
    f.shot = AiShot::Full;
    g = goalFor(f);
    QVERIFY(g.fitBody);
    QCOMPARE(g.bodyTop, 0.06);
    QCOMPARE(g.head, 0.13);
    f.headroom = 0.15;
    QCOMPARE(goalFor(f).bodyTop, 0.15);

    // A Full goal with a subject that has no person box frames the face.
    const Subject face = faceSubject(1, 0.5, 0.3, 0.1);
    bool limited = true;
    const Window w = windowFor(face, goalFor(f), 4.0, &limited);
    QVERIFY(!limited);
    QVERIFY(near(w.size, 0.1 / 0.13));
}

void TestFraming::faceShift_data()
{
    QTest::addColumn<int>("lookSide");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("x");

    // Look room 0.2 from the centre 0.5.
    QTest::newRow("side 1, yaw 0.15: no shift yet") << 1 << 0.15 << 0.5;
    QTest::newRow("side 1, yaw 0.275: half") << 1 << 0.275 << 0.4;
    QTest::newRow("side 1, yaw 0.4: full") << 1 << 0.4 << 0.3;
    QTest::newRow("side 1, yaw -0.5: the other way") << 1 << -0.5 << 0.5;
    QTest::newRow("side -1, yaw -0.4") << -1 << -0.4 << 0.7;
    QTest::newRow("either side, yaw 0.25") << 0 << 0.25 << 0.4;
    QTest::newRow("either side, yaw -0.9") << 0 << -0.9 << 0.7;
}

void TestFraming::faceShift()
{
    QFETCH(int, lookSide);
    QFETCH(double, yaw);
    QFETCH(double, x);
    FramingGoal g;
    g.centreX = 0.5;
    g.lookRoom = 0.2;
    g.lookSide = lookSide;
    QVERIFY2(near(faceX(g, yaw), x), qPrintable(QString::number(faceX(g, yaw))));
    // The result stays inside the picture.
    g.centreX = 0.1;
    g.lookRoom = 0.3;
    QVERIFY(faceX(g, lookSide == 0 ? 1.0 : lookSide) >= 0.05);
}

void TestFraming::zoomLimit_data()
{
    QTest::addColumn<double>("setting");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("output");
    QTest::addColumn<double>("zoom");

    QTest::newRow("auto, UHD into HD") << 0.0 << QSize(3840, 2160) << QSize(1920, 1080) << 2.0;
    QTest::newRow("auto, 720p: the floor") << 0.0 << QSize(1280, 720) << QSize(1920, 1080) << 1.5;
    QTest::newRow("auto, 8K: the ceiling") << 0.0 << QSize(7680, 4320) << QSize(1280, 720) << 4.0;
    QTest::newRow("auto, unknown source") << 0.0 << QSize() << QSize(1920, 1080) << 1.5;
    QTest::newRow("setting 1.5") << 1.5 << QSize(3840, 2160) << QSize(1920, 1080) << 1.5;
    QTest::newRow("setting 6") << 6.0 << QSize(1920, 1080) << QSize(1920, 1080) << 4.0;
    QTest::newRow("setting 0.5 is automatic") << 0.5 << QSize(3840, 2160) << QSize(1920, 1080) << 2.0;
}

void TestFraming::zoomLimit()
{
    QFETCH(double, setting);
    QFETCH(QSize, source);
    QFETCH(QSize, output);
    QFETCH(double, zoom);
    QCOMPARE(maxZoomFor(setting, source, output), zoom);
}

void TestFraming::windowForSubject()
{
    AiCameraSettings bust;
    bust.leadRoom = 0.0;
    const FramingGoal goal = goalFor(bust);

    // An ordinary subject: the face lands at the goal's place in the window.
    bool limited = true;
    const Subject s = faceSubject(1, 0.45, 0.4, 0.12);
    Window w = windowFor(s, goal, 4.0, &limited);
    QVERIFY(!limited);
    QVERIFY(near(w.size, 0.12 / 0.3));
    const QPointF eye = inPicture(w, QPointF(s.centreX, s.eyeLine));
    QVERIFY(near(eye.x(), 0.5));
    QVERIFY(near(eye.y(), goal.eyeLine));

    // Too small a head for zoom 2: the smallest window, limited.
    w = windowFor(faceSubject(1, 0.5, 0.5, 0.05), goal, 2.0, &limited);
    QVERIFY(limited);
    QCOMPARE(w.size, 0.5);

    // At the picture's left edge: held inside the picture, limited.
    w = windowFor(faceSubject(1, 0.02, 0.4, 0.12), goal, 4.0, &limited);
    QVERIFY(limited);
    QCOMPARE(w.x, w.size / 2.0);

    // Without a face the person's box sets the size; without either, the
    // whole picture.
    w = windowFor(bodySubject(2, QRectF(0.4, 0.2, 0.2, 0.45)), goal, 4.0, &limited);
    QVERIFY(!limited);
    QVERIFY(near(w.size, 0.5));
    QVERIFY(near(w.y, 0.2 - 0.08 * 0.5 + 0.25));
    w = windowFor(Subject(), goal, 4.0, &limited);
    QVERIFY(limited);
    QCOMPARE(w.size, 1.0);

    // The body fit of Full: the body's top at the headroom.
    AiCameraSettings full;
    full.shot = AiShot::Full;
    Subject body = bodySubject(3, QRectF(0.45, 0.3, 0.1, 0.43));
    w = windowFor(body, goalFor(full), 4.0, &limited);
    QVERIFY(!limited);
    QVERIFY(near(w.size, 0.43 / 0.86));
    QVERIFY(near(inPicture(w, QPointF(0.5, 0.3)).y(), 0.06));
    QVERIFY(near(inPicture(w, QPointF(0.5, 0.3)).x(), 0.5));

    // Numbers that are not finite never reach a window; null *limited is fine.
    Subject broken = faceSubject(4, std::nan(""), 0.4, 0.1);
    w = windowFor(broken, goal, 4.0, nullptr);
    QVERIFY(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.size));
}

void TestFraming::windowForGroup()
{
    const FramingGoal goal = goalFor(AiCameraSettings());
    bool limited = false;
    Window w = vision::windowForGroup({}, goal, 4.0, &limited);
    QVERIFY(limited);
    QCOMPARE(w.x, 0.5);
    QCOMPARE(w.y, 0.5);
    QCOMPARE(w.size, 1.0);

    // Subjects that were missed do not count.
    Subject missed = faceSubject(1, 0.5, 0.4, 0.1);
    missed.missed = 2;
    limited = false;
    w = vision::windowForGroup({missed}, goal, 4.0, &limited);
    QVERIFY(limited);
    QCOMPARE(w.size, 1.0);

    // Two faces: centred between them, wide enough for both.
    const Subject a = faceSubject(1, 0.3, 0.4, 0.1);
    const Subject b = faceSubject(2, 0.6, 0.42, 0.14);
    w = vision::windowForGroup({a, b, missed}, goal, 4.0, &limited);
    QVERIFY(!limited);
    const double left = a.face.left() - 0.5 * a.face.width();
    const double right = b.face.left() + 1.5 * b.face.width();
    QVERIFY(near(w.x, (left + right) / 2.0));
    QVERIFY(w.size >= (right - left) / 0.85 - 1e-12);
    QVERIFY(near(w.y, 0.41 - goal.eyeLine * w.size + w.size / 2.0));
}

void TestFraming::picking()
{
    const Subject small = faceSubject(1, 0.2, 0.4, 0.08);
    const Subject large = faceSubject(2, 0.8, 0.4, 0.15);
    Subject central = faceSubject(3, 0.52, 0.4, 0.1);
    Subject gone = faceSubject(4, 0.5, 0.4, 0.3);
    gone.missed = 3;
    const QList<Subject> all{small, large, central, gone};

    QCOMPARE(pickSubject(all, AiSubject::Largest, 0), 1);
    QCOMPARE(pickSubject(all, AiSubject::Centre, 0), 2);
    // A locked id that is gone falls back; a locked subject that was missed
    // is still followed.
    QCOMPARE(pickSubject(all, AiSubject::Largest, 9), 1);
    QCOMPARE(pickSubject(all, AiSubject::Largest, 4), 3);
    QCOMPARE(pickSubject(all, AiSubject::Centre, 1), 0);
    // A body alone counts 0.12 of its height; ties keep the earlier.
    const Subject body = bodySubject(5, QRectF(0.1, 0.1, 0.2, 1.0));
    QCOMPARE(pickSubject({small, body}, AiSubject::Largest, 0), 1);
    QCOMPARE(pickSubject({large, large}, AiSubject::Group, 0), 0);
    QCOMPARE(pickSubject({}, AiSubject::Largest, 1), -1);
    QCOMPARE(pickSubject({gone}, AiSubject::Largest, 0), -1);
}

void TestFraming::positionConversions()
{
    const Window w{0.3, 0.6, 0.5};
    const MainPosition p = mainPositionFor(w);
    QCOMPARE(p.zoom, 2.0);
    QVERIFY(near(p.panX, 0.8));
    QVERIFY(near(p.panY, 0.4));
    const Window back = windowFromMain(p.zoom, p.panX, p.panY);
    QVERIFY(near(back.x, w.x) && near(back.y, w.y) && near(back.size, w.size));
    const QPointF c = inPicture(w, QPointF(0.3, 0.6));
    QVERIFY(near(c.x(), 0.5) && near(c.y(), 0.5));
    QVERIFY(std::isfinite(mainPositionFor(Window{0.5, 0.5, 0.0}).zoom));
}

void TestFraming::framerSteps()
{
    DigitalFramer::Params p;
    p.maxZoom = 4.0;
    const Window start{0.5, 0.5, 1.0};
    const Window target{0.4, 0.45, 0.5};

    // The first step takes the target as it is.
    DigitalFramer first;
    Window w = first.step(&target, 0.02, p);
    QVERIFY(first.initialised);
    QVERIFY(near(w.x, 0.4) && near(w.size, 0.5));

    DigitalFramer a;
    a.reset(start);
    w = a.step(&target, 0.0, p);
    QCOMPARE(w.x, start.x);
    QCOMPARE(w.size, start.size);
    QCOMPARE(a.vx, 0.0);

    // dt 1 integrates only 0.1 s.
    DigitalFramer b;
    b.reset(start);
    DigitalFramer c;
    c.reset(start);
    const Window wb = b.step(&target, 1.0, p);
    const Window wc = c.step(&target, 0.1, p);
    QCOMPARE(wb.x, wc.x);
    QCOMPARE(wb.y, wc.y);
    QCOMPARE(wb.size, wc.size);
    QVERIFY(wb.x < 0.5);
    QVERIFY(b.moving && b.zooming);

    // It settles on the target and stays in the picture on the way.
    for (int i = 0; i < 400; ++i) {
        w = b.step(&target, 1.0 / 60.0, p);
        QVERIFY(w.x >= w.size / 2.0 - 1e-12 && w.x <= 1.0 - w.size / 2.0 + 1e-12);
    }
    QVERIFY(near(w.x, 0.4, 0.01) && near(w.y, 0.45, 0.01) && near(w.size, 0.5, 0.02));
    QVERIFY(b.speed() < 0.02);
}

void TestFraming::framerHysteresis()
{
    DigitalFramer::Params p;
    p.deadZone = 0.06;
    DigitalFramer f;
    f.reset(Window{0.5, 0.5, 0.5});
    // Inside the dead zone (0.02 / 0.5 = 0.04 window sizes): at rest.
    const Window near1{0.52, 0.5, 0.5};
    for (int i = 0; i < 30; ++i)
        f.step(&near1, 1.0 / 60.0, p);
    QVERIFY(!f.moving);
    QCOMPARE(f.x, 0.5);

    // Beyond it the framer starts and keeps moving until the target lies
    // within 0.15 of the dead zone.
    const Window far1{0.56, 0.5, 0.5};
    f.step(&far1, 1.0 / 60.0, p);
    QVERIFY(f.moving);
    bool stoppedEarly = false;
    for (int i = 0; i < 600 && f.moving; ++i) {
        f.step(&far1, 1.0 / 60.0, p);
        const double rel = std::abs(far1.x - f.x) / f.size;
        if (!f.moving && rel >= 0.15 * 0.06)
            stoppedEarly = true;
    }
    QVERIFY(!stoppedEarly);
    QVERIFY(!f.moving);
    QVERIFY(std::abs(far1.x - f.x) / f.size < 0.15 * 0.06);
}

void TestFraming::framerHold()
{
    DigitalFramer::Params p;
    DigitalFramer f;
    f.reset(Window{0.5, 0.5, 1.0});
    const Window target{0.3, 0.5, 0.5};
    for (int i = 0; i < 10; ++i)
        f.step(&target, 1.0 / 60.0, p);
    QVERIFY(f.vx < 0.0);
    // On air with Hold the window only coasts: no zoom and decaying speed.
    p.onAir = true;
    p.onAirMode = AiOnAir::Hold;
    const double size = f.size;
    double speed = std::abs(f.vx);
    for (int i = 0; i < 60; ++i) {
        f.step(&target, 1.0 / 60.0, p);
        QVERIFY(std::abs(f.vx) <= speed);
        speed = std::abs(f.vx);
    }
    QVERIFY(!f.moving && !f.zooming);
    QVERIFY(f.size <= size + 1e-12);
    QVERIFY(speed < 1e-3);
    // On air with Slow: at most a fifth of the top speed, and no zoom.
    p.onAirMode = AiOnAir::Slow;
    DigitalFramer slow;
    slow.reset(Window{0.5, 0.5, 0.5});
    const Window wider{0.3, 0.5, 0.3};
    for (int i = 0; i < 120; ++i) {
        slow.step(&wider, 1.0 / 60.0, p);
        QVERIFY(std::hypot(slow.vx, slow.vy) <= p.maxSpeed * 0.2 * slow.size + 1e-12);
    }
    QVERIFY(slow.x < 0.49);
    QCOMPARE(slow.size, 0.5);
}

void TestFraming::ptzFollow()
{
    PtzFollow::Params p;
    p.deadZone = 0.01;
    p.response = 1.0;
    p.latency = 0.05;
    PtzFollow f;
    // K = 1.6: an error of 0.02 asks for 0.032, raised to the floor 0.05.
    PtzFollow::Command c = f.update(true, 0.02, 0.0, 0.0, 0.5, p);
    QVERIFY(f.moving);
    QCOMPARE(c.pan, 0.05);
    QCOMPARE(c.tilt, 0.0);
    // Below its place the camera tilts down.
    f.reset();
    c = f.update(true, 0.0, 0.1, 0.0, 0.5, p);
    QVERIFY(c.tilt < 0.0);

    // dt 0 changes no speed, but a speed below the floor whose target is 0 snaps.
    f.reset();
    f.update(true, 0.3, 0.0, 0.0, 0.5, p);
    const double pan = f.pan;
    QVERIFY(pan > 0.05);
    c = f.update(true, 0.3, 0.0, 0.0, 0.0, p);
    QCOMPARE(c.pan, pan);
    f.pan = 0.03;
    f.moving = false;
    c = f.update(true, 0.0, 0.0, 0.0, 0.0, p);
    QCOMPARE(c.pan, 0.0);

    // On air with Slow: never above 0.1, and no zoom.
    PtzFollow::Params air = p;
    air.onAir = true;
    air.onAirMode = AiOnAir::Slow;
    PtzFollow s;
    for (int i = 0; i < 50; ++i) {
        c = s.update(true, 0.4, -0.4, 1.0, 0.1, air);
        QVERIFY(std::abs(c.pan) <= 0.1 + 1e-12 && std::abs(c.tilt) <= 0.1 + 1e-12);
        QCOMPARE(c.zoom, 0.0);
    }
    QCOMPARE(c.pan, 0.1);
    // Hold, no subject or an error that is not finite: stopped at once.
    air.onAirMode = AiOnAir::Hold;
    c = s.update(true, 0.4, 0.0, 0.0, 0.1, air);
    QCOMPARE(c.pan, 0.0);
    s.update(true, 0.4, 0.0, 0.0, 0.5, p);
    c = s.update(false, 0.4, 0.0, 0.0, 0.1, p);
    QCOMPARE(c.pan, 0.0);
    s.update(true, 0.4, 0.0, 0.0, 0.5, p);
    c = s.update(true, std::nan(""), 0.0, 0.0, 0.1, p);
    QVERIFY(c.pan == 0.0 && !s.moving);

    // The ramp: at most accel × dt faster, twice that when braking.
    PtzFollow r;
    c = r.update(true, 0.5, 0.0, 0.0, 0.1, p);
    QVERIFY(near(c.pan, 0.3));
    c = r.update(true, -0.5, 0.0, 0.0, 0.1, p);
    QVERIFY(near(c.pan, -0.3));
    // A zoom error beyond its dead zone zooms in.
    PtzFollow z;
    c = z.update(true, 0.0, 0.0, 0.5, 0.5, p);
    QVERIFY(z.zooming && c.zoom > 0.0);
}

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
