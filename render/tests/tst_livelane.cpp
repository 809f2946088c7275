// The frame clock's take of a playing file's timed pictures (LiveLane): a
// source handing its pictures over ahead of time on an ideal tick grid with
// jitter, late hand-overs, ticks lost to a stall, ticks that drew nothing and
// other rates. What the programme shows tick by tick is read back as a
// recording would show it (the picture before again for a lost or undrawn
// tick), and the lane's count of repeats and skips must be what that
// sequence shows, beyond a rate conversion's own.
#include "render/livelane.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <deque>

using namespace tolv;

namespace {

constexpr qint64 kLeadUs = 80000; // how far ahead the file player hands its pictures over

struct Scenario {
    qint64 pictureUs = 16683;
    qint64 tickUs = 16683;
    qint64 offsetUs = 0;  // the first picture's due time against tick 0
    int ticks = 600;
    qint64 jitterUs = 0;  // each tick's time on the live clock off its ideal by up to this
    int latePicture = -1; // the player hands this picture over lateByUs after its due time
    qint64 lateByUs = 0;
    // A decoder too slow for a while: from slowFrom on each picture comes
    // slowStepUs later than the one before would have, up to slowTo.
    int slowFrom = -1;
    int slowTo = -1;
    qint64 slowStepUs = 0;
    QSet<int> lostTicks;    // ticks the frame clock never ran (a stall)
    QSet<int> undrawnTicks; // ticks whose frame was not drawn
    QSet<int> lateTicks;    // ticks that ran 12 ms after their ideal time
};

} // namespace

Q_DECLARE_METATYPE(Scenario)

namespace {

struct Outcome {
    std::vector<int> programme; // the number each tick's frame shows, -1 before the first
    LiveLane::Slips slips;
    int repeats = 0; // what the programme shows: the same number again
    int skips = 0;   // numbers left out
};

QImage numbered(int n)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(n & 0xff, (n >> 8) & 0xff, 0, 255));
    return image;
}

int numberOf(const QImage& image)
{
    const QRgb p = image.pixel(0, 0);
    return qRed(p) | (qGreen(p) << 8);
}

Outcome play(const Scenario& s)
{
    Outcome out;
    LiveLane lane;
    std::deque<TimedPicture> queue;
    std::vector<QImage> released;
    // The player hands its pictures over in order, each kLeadUs ahead of its
    // time unless it came late; those behind a late one wait for it.
    qint64 handedUntil = -1;
    int next = 0;
    int current = -1;
    const auto handOver = [&](qint64 nowUs) {
        for (;;) {
            const qint64 due = s.offsetUs + qint64(next) * s.pictureUs;
            qint64 at = next == s.latePicture ? due + s.lateByUs : due - kLeadUs;
            if (next >= s.slowFrom && next < s.slowTo)
                at = due - kLeadUs + qint64(next - s.slowFrom + 1) * s.slowStepUs;
            at = std::max(at, handedUntil);
            if (at > nowUs)
                return;
            handedUntil = at;
            queue.push_back({numbered(next), due, s.pictureUs, next == 0});
            ++next;
        }
    };
    for (int n = 0; n < s.ticks; ++n) {
        const qint64 ideal = qint64(n) * s.tickUs;
        if (s.lostTicks.contains(n)) {
            out.programme.push_back(out.programme.empty() ? -1 : out.programme.back());
            continue;
        }
        handOver(ideal + (s.lateTicks.contains(n) ? 12000 : 1000));
        // The tick's ideal time as the live clock reads it: off by jitter.
        const qint64 jitter = s.jitterUs * (qint64((n * 7919) % 11) - 5) / 5;
        const QImage picture = lane.take(queue, {ideal + jitter, s.tickUs}, released);
        released.clear();
        if (!picture.isNull())
            current = numberOf(picture);
        if (s.undrawnTicks.contains(n)) {
            lane.notDrawn();
            out.programme.push_back(out.programme.empty() ? -1 : out.programme.back());
        } else {
            out.programme.push_back(current);
        }
    }
    out.slips = lane.slips();
    for (size_t i = 1; i < out.programme.size(); ++i) {
        const int before = out.programme[i - 1];
        const int now = out.programme[i];
        if (before < 0)
            continue;
        if (now == before)
            ++out.repeats;
        else if (now > before + 1)
            out.skips += now - before - 1;
    }
    return out;
}

QString text(const Outcome& o)
{
    return QStringLiteral("lane %1 repeats %2 skips, programme %3 repeats %4 skips")
        .arg(o.slips.repeats)
        .arg(o.slips.skips)
        .arg(o.repeats)
        .arg(o.skips);
}

} // namespace

class TestLiveLane : public QObject {
    Q_OBJECT

private slots:
    void atTheClocksRate_data();
    void atTheClocksRate();
    void otherRatesConvertEvenly_data();
    void otherRatesConvertEvenly();
    void aRunStartsOnItsNewestDuePicture();
};

void TestLiveLane::atTheClocksRate_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("skips");

    Scenario s;
    s.jitterUs = 3000;
    QTest::newRow("due on the ticks, jittery clock") << s << 0 << 0;
    s.offsetUs = 8341;
    QTest::newRow("due between the ticks") << s << 0 << 0;
    s.offsetUs = 16000;
    s.lateTicks = {100, 101, 300};
    QTest::newRow("late ticks take what their ideal time has due") << s << 0 << 0;

    Scenario late;
    late.offsetUs = 4000;
    late.latePicture = 50;
    late.lateByUs = 10000;
    QTest::newRow("a picture handed over after its tick") << late << 1 << 1;
    late.lateByUs = 70000;
    QTest::newRow("a decode a lead late") << late << 5 << 5;
    late.latePicture = 50;
    late.lateByUs = -40000; // late against the lead, still before its tick
    QTest::newRow("a decode late within the lead") << late << 0 << 0;

    Scenario slow;
    slow.offsetUs = 6000;
    slow.jitterUs = 1000;
    slow.slowFrom = 100;
    slow.slowTo = 400;
    slow.slowStepUs = 9000; // half the pictures' pace: seconds behind at the end
    slow.ticks = 900;
    // What the programme shows is counted, however far behind it falls.
    QTest::newRow("a decoder at half speed for five seconds") << slow << -1 << -1;

    Scenario stall;
    stall.offsetUs = 2000;
    stall.lostTicks = {40, 41};
    QTest::newRow("two ticks lost to a stall") << stall << 2 << 2;
    Scenario undrawn;
    undrawn.offsetUs = 9000;
    undrawn.undrawnTicks = {30, 200, 201};
    QTest::newRow("ticks whose frame was not drawn") << undrawn << 3 << 3;
}

void TestLiveLane::atTheClocksRate()
{
    QFETCH(Scenario, scenario);
    QFETCH(int, repeats);
    QFETCH(int, skips);
    const Outcome o = play(scenario);
    // The count is what the programme shows.
    QVERIFY2(int(o.slips.repeats) == o.repeats && int(o.slips.skips) == o.skips, qPrintable(text(o)));
    if (repeats >= 0)
        QVERIFY2(o.repeats == repeats && o.skips == skips, qPrintable(text(o)));
    else
        QVERIFY2(o.repeats > 100 && o.skips > 100, qPrintable(text(o)));
    // And the pictures kept to their ticks: the last tick shows the picture
    // due then (within half a tick either way).
    const double due = double(qint64(scenario.ticks - 1) * scenario.tickUs - scenario.offsetUs) / double(scenario.pictureUs);
    QVERIFY2(std::abs(double(o.programme.back()) - due) <= 0.5 + 1e-3,
             qPrintable(QStringLiteral("%1 shown, %2 due").arg(o.programme.back()).arg(due)));
}

void TestLiveLane::otherRatesConvertEvenly_data()
{
    QTest::addColumn<qint64>("pictureUs");
    QTest::addColumn<qint64>("tickUs");
    QTest::addColumn<int>("ticks");

    QTest::newRow("25 fps on 59.94") << qint64(40000) << qint64(16683) << 600;
    QTest::newRow("59.94 on 29.97") << qint64(16683) << qint64(33367) << 600;
    QTest::newRow("60 on 59.94") << qint64(16667) << qint64(16683) << 3000;
    QTest::newRow("59.94 on 60") << qint64(16683) << qint64(16667) << 3000;
}

void TestLiveLane::otherRatesConvertEvenly()
{
    QFETCH(qint64, pictureUs);
    QFETCH(qint64, tickUs);
    QFETCH(int, ticks);
    Scenario s;
    s.pictureUs = pictureUs;
    s.tickUs = tickUs;
    s.offsetUs = 5000;
    s.ticks = ticks;
    s.jitterUs = 2000;
    const Outcome o = play(s);
    // A conversion's own repeats and skips are not counted.
    QVERIFY2(o.slips.repeats == 0 && o.slips.skips == 0, qPrintable(text(o)));
    // Every tick shows the picture its time has due, never one further off
    // than a tick, so the steps are as even as the rates allow.
    for (size_t n = 0; n < o.programme.size(); ++n) {
        const double due = (double(n) * double(tickUs) - 5000.0) / double(pictureUs);
        QVERIFY2(std::abs(double(o.programme[n]) - due) <= 1.0 + double(tickUs) / double(pictureUs),
                 qPrintable(QStringLiteral("tick %1 shows %2, due %3").arg(n).arg(o.programme[n]).arg(due)));
    }
    const int expectedSkips = std::max(0, int(std::lround(double(ticks) * (double(tickUs) / double(pictureUs) - 1.0))));
    if (pictureUs >= tickUs) {
        QCOMPARE(o.skips, 0); // a slower file shows every picture
    } else {
        QVERIFY2(std::abs(o.skips - expectedSkips) <= 1, qPrintable(text(o)));
        QVERIFY2(o.repeats <= 1, qPrintable(text(o)));
    }
}

void TestLiveLane::aRunStartsOnItsNewestDuePicture()
{
    // Pictures that were due long before the first tick (a file started
    // while the frame clock stood still): the newest due one shows, the
    // others are passed over uncounted, and the run goes on from there.
    LiveLane lane;
    std::deque<TimedPicture> queue;
    std::vector<QImage> released;
    for (int i = 0; i < 10; ++i)
        queue.push_back({numbered(i), qint64(i) * 16683, 16683, i == 0});
    const QImage first = lane.take(queue, {5 * 16683 + 3000, 16683}, released);
    QCOMPARE(numberOf(first), 5);
    QCOMPARE(released.size(), size_t(5));
    QVERIFY(lane.locked());
    for (int n = 6; n < 10; ++n)
        QCOMPARE(numberOf(lane.take(queue, {qint64(n) * 16683 + 3000, 16683}, released)), n);
    QCOMPARE(lane.slips().repeats, quint64(0));
    QCOMPARE(lane.slips().skips, quint64(0));
    // A break in the time line (a seek) starts a new run at another phase.
    for (int i = 0; i < 5; ++i)
        queue.push_back({numbered(100 + i), 10 * 16683 + 9000 + qint64(i) * 16683, 16683, i == 0});
    for (int n = 10; n < 15; ++n)
        QCOMPARE(numberOf(lane.take(queue, {qint64(n) * 16683 + 3000, 16683}, released)), 100 + n - 10);
    QCOMPARE(lane.slips().repeats, quint64(0));
    QCOMPARE(lane.slips().skips, quint64(0));
}

QTEST_GUILESS_MAIN(TestLiveLane)
#include "tst_livelane.moc"
