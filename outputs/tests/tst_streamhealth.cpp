// Stream health verdicts over time: sequences of snapshots at given times
// (the tracker's clock is the time passed in) and the verdict after each.
#include "outputs/streamhealth.h"

#include <QTest>

using namespace tolv;
using namespace tolv::streamhealth;

namespace {

// One step: "<ms> <status letter> <kb/s> <dropped> <queued> = <health> <issue>",
// status O(ff), C(onnecting), L(ive), R(econnecting), E(rror), or a number;
// health and issue as their names: the verdict expected after the snapshot.
struct Step {
    qint64 ms = 0;
    Snapshot snapshot;
    Verdict expected;
};

Health healthNamed(const QString& name)
{
    // The position in the list becomes the enum value, so the names must follow the order of
    // Health: "Warning" is at 2 and gives Health(2).
    static const QStringList names{"Off", "Good", "Warning", "Bad"};
    const int index = int(names.indexOf(name));
    if (index < 0)
        QTest::qFail(qPrintable(QStringLiteral("unknown health %1").arg(name)), __FILE__, __LINE__);
    // qFail() records the failure but does not leave the function, so -1 is lifted to 0 to keep
    // the value inside the enum.
    return Health(std::max(index, 0));
}

Issue issueNamed(const QString& name)
{
    // Same rule as for Health: the order must match Issue, and a new issue needs its name at the
    // same position.
    static const QStringList names{"None",         "Connecting", "Backlog", "DroppedFrames", "NoData",
                                   "LowBitrate",   "Reconnecting", "Error", "EncoderBacklog"};
    const int index = int(names.indexOf(name));
    if (index < 0)
        QTest::qFail(qPrintable(QStringLiteral("unknown issue %1").arg(name)), __FILE__, __LINE__);
    return Issue(std::max(index, 0));
}

QList<Step> steps(const QString& script)
{
    static const QString letters = QStringLiteral("OCLRE");
    QList<Step> list;
    // Scripts from live() end in a semicolon, and the empty part after it must not count as a
    // malformed step.
    for (const QString& line : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // An optional sixth figure is the time spent sending so far.
        QStringList p = line.simplified().split(QLatin1Char(' '));
        // Nine words mean the sending time is present. Taking it out at index 5 moves "=" there,
        // so both forms have eight words from here on. Without it the time is -1.
        const QString writing = p.size() == 9 ? p.takeAt(5) : QStringLiteral("-1");
        if (p.size() != 8 || p[5] != QLatin1String("=")) {
            QTest::qFail(qPrintable(QStringLiteral("malformed step: %1").arg(line)), __FILE__, __LINE__);
            // The failure is already recorded; the empty list means that verdicts() runs no step
            // of this script.
            return {};
        }
        Step step;
        step.ms = p[0].toLongLong();
        const int letter = int(letters.indexOf(p[1]));
        // The position of the letter is the status value, so L gives 2. Other text is read as a
        // number, which lets a row use a status such as 9 that has no letter.
        step.snapshot.status = StreamStatus(letter >= 0 ? letter : p[1].toInt());
        step.snapshot.kbps = p[2].toDouble();
        step.snapshot.droppedFrames = p[3].toLongLong();
        step.snapshot.queuedFrames = p[4].toInt();
        step.snapshot.writingMs = writing.toLongLong();
        step.expected = Verdict{healthNamed(p[6]), issueNamed(p[7])};
        list.append(step);
    }
    return list;
}

// A live stream sampled every second from start to end (inclusive) with
// the same figures, all with the same verdict ("<health> <issue>").
QString live(qint64 from, qint64 to, const char* figures, const char* verdict)
{
    QString script;
    // From 0 to 4000 this gives five steps. Each ends in a semicolon, so more steps can be
    // appended with a plus.
    for (qint64 t = from; t <= to; t += 1000)
        script += QStringLiteral("%1 L %2 = %3;").arg(t).arg(QLatin1String(figures), QLatin1String(verdict));
    return script;
}

} // namespace

// Feeds scripted snapshots to a Tracker and compares its verdict after each one, so hold times of
// several seconds are tested without waiting. The scripts in verdicts_data() are parsed by steps()
// and played by verdicts(), with a new tracker for each row. Service names are tested apart from
// it, as they need no tracker.
class StreamHealthTest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void resetForgetsEverything();
    void serviceName_data();
    void serviceName();
};

void StreamHealthTest::verdicts_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("script");

    QTest::newRow("states before live") << 0 << false
        << "0 O 0 0 0 = Off None; 1 C 0 0 0 = Warning Connecting; 2 R 0 0 0 = Bad Reconnecting; 3 E 0 0 0 = Bad Error;"
           "4 O 5000 9 20 = Off None";
    QTest::newRow("unknown status counts as live") << 0 << false << "0 9 3000 0 0 = Good None";

    // The 12 drops of the first live snapshot are only the baseline. The 13th at 1000 warns for 5
    // s: still at 5999, no longer at 6000.
    QTest::newRow("drops before live raise nothing") << 0 << false
        << "0 L 3000 12 0 = Good None; 1000 L 3000 13 0 = Warning DroppedFrames; 5999 L 3000 13 0 = Warning DroppedFrames;"
           "6000 L 3000 13 0 = Good None";
    // A fall from 10 to 4 makes 4 the new baseline, so 5 is a new drop although it is below 10.
    QTest::newRow("falling drop count is followed") << 0 << false
        << "0 L 3000 10 0 = Good None; 1000 L 3000 4 0 = Good None; 2000 L 3000 5 0 = Warning DroppedFrames";

    // The first 5 s of a live stream are grace, then the lack of data must last 4 s, hence 9000.
    // 15.9 kb/s still counts as no data and 16 does not; after that the hold starts again, so
    // 14000 is good.
    QTest::newRow("no data after grace and hold") << 0 << false
        << live(0, 4000, "0 0 0", "Good None") + "4999 L 0 0 0 = Good None; 5000 L 0 0 0 = Good None; 8999 L 0 0 0 = Good None;"
           "9000 L 0 0 0 = Warning NoData; 12000 L 15.9 0 0 = Warning NoData; 13000 L 16 0 0 = Good None; 14000 L 0 0 0 = Good None";
    // -1 means not measured. Read as a rate it would be below both limits and warn.
    QTest::newRow("unmeasured rate raises nothing") << 2628 << true << live(0, 15000, "-1 0 0", "Good None");
    QTest::newRow("not strict: no data, never low") << 2628 << false
        << live(0, 8000, "10 0 0", "Good None") + live(9000, 12000, "10 0 0", "Warning NoData") + live(13000, 20000, "1000 0 0", "Good None");
    // Low must last 3 s after the grace, from 5000 to 8000. Against 2628, 2000 is 76 % and low,
    // 2200 is 84 % and not, so the limit lies between them.
    QTest::newRow("strict: low after 3 s") << 2628 << true
        << live(0, 4000, "2000 0 0", "Good None") + "5000 L 2000 0 0 = Good None; 7999 L 2000 0 0 = Good None;"
           "8000 L 2000 0 0 = Warning LowBitrate; 9000 L 2200 0 0 = Good None; 10000 L 2000 0 0 = Good None";
    QTest::newRow("strict: target 0 disables") << 0 << true << live(0, 12000, "2000 0 0", "Good None");

    QTest::newRow("queue above 7 at once") << 0 << false << "0 L 3000 0 8 = Warning Backlog; 1000 L 3000 0 7 = Good None";
    // Two samples 1 s apart are not enough; the third, at 2000, brings the warning.
    QTest::newRow("queue of 5 held 3 s") << 0 << false
        << "0 L 3000 0 5 = Good None; 1000 L 3000 0 5 = Good None; 2000 L 3000 0 5 = Warning Backlog; 3000 L 3000 0 6 = Warning Backlog;"
           "4000 L 3000 0 5 = Warning Backlog";
    QTest::newRow("queue of 5 for 1.5 s") << 0 << false
        << "0 L 3000 0 0 = Good None; 1000 L 3000 0 5 = Good None; 2500 L 3000 0 5 = Good None; 3000 L 3000 0 0 = Good None";
    // The window reaches back 3 s, both ends included. At 4000 it still starts with the 6 from
    // 1000, so the queue counts as shrinking; at 5000 it holds only 4s and warns.
    QTest::newRow("shrinking queue") << 0 << false
        << "0 L 3000 0 6 = Good None; 1000 L 3000 0 6 = Good None; 2000 L 3000 0 4 = Good None; 3000 L 3000 0 4 = Good None;"
           "4000 L 3000 0 4 = Good None; 5000 L 3000 0 4 = Warning Backlog";
    // One sample of 2 prevents the warning while it is in the window, which at 4000 still includes
    // 1000.
    QTest::newRow("calm sample in window") << 0 << false
        << "0 L 3000 0 5 = Good None; 1000 L 3000 0 2 = Good None; 2000 L 3000 0 5 = Good None; 3000 L 3000 0 5 = Good None;"
           "4000 L 3000 0 5 = Good None; 5000 L 3000 0 5 = Warning Backlog";

    // Whether the connection or the encoder falls behind: the share of the
    // time spent sending over the backlog window.
    QTest::newRow("sending most of the time: the connection") << 0 << false
        << "0 L 3000 0 8 0 = Warning Backlog; 1000 L 3000 0 9 900 = Warning Backlog; 2000 L 3000 0 9 1700 = Warning Backlog";
    // 100 ms of 1000 is 10 %, and 1400 of 3000 is 47 %: the encoder. At 4000 the window starts at
    // 1000, so it is 3000 of 3000: the connection. A single sample gives no share and stays
    // Backlog.
    QTest::newRow("sending little of the time: the encoder") << 0 << false
        << "0 L 3000 0 8 0 = Warning Backlog; 1000 L 3000 0 9 100 = Warning EncoderBacklog;"
           "2000 L 3000 0 9 150 = Warning EncoderBacklog; 3000 L 3000 0 9 1400 = Warning EncoderBacklog;"
           "4000 L 3000 0 9 3100 = Warning Backlog; 5000 L 3000 0 2 3200 = Good None";
    // The sending time falls from 5000 to 10. Taken as a difference it would be negative and blame
    // the encoder, so no share is formed.
    QTest::newRow("a new connection counts again") << 0 << false
        << "0 L 3000 0 8 5000 = Warning Backlog; 1000 L 3000 0 9 10 = Warning Backlog";
    QTest::newRow("backlog outranks drops") << 0 << false << "0 L 3000 0 0 = Good None; 1000 L 3000 1 9 = Warning Backlog;"
                                                             "2000 L 3000 1 0 = Warning DroppedFrames";
    // Low is due at 8000 and no data at 9000, but the drop at 9000 hides it for 5 s, until 14000.
    QTest::newRow("drops outrank no data, no data outranks low") << 2628 << true
        << live(0, 7000, "0 0 0", "Good None")
               + "8000 L 0 0 0 = Warning LowBitrate; 9000 L 0 1 0 = Warning DroppedFrames; 14000 L 0 1 0 = Warning NoData";
    // The 50 drops become the new baseline, and grace runs from 2000 to 7000, so no data is due 4
    // s later, at 11000.
    QTest::newRow("reconnect clears and restarts grace") << 0 << false
        << "0 L 3000 0 9 = Warning Backlog; 1000 R 0 0 9 = Bad Reconnecting; 2000 L 0 50 0 = Good None; 6999 L 0 50 0 = Good None;"
           "7000 L 0 50 0 = Good None; 11000 L 0 50 0 = Warning NoData";
}

void StreamHealthTest::verdicts()
{
    QFETCH(int, target);
    QFETCH(bool, strict);
    QFETCH(QString, script);
    Tracker tracker;
    QCOMPARE(tracker.verdict(), Verdict());
    for (const Step& step : steps(script)) {
        const Verdict verdict = tracker.update(step.snapshot, step.ms, target, strict);
        const Verdict& expected = step.expected;
        // Fails by hand to name the time of the step, and stops there because later verdicts build
        // on the tracker's state.
        if (verdict != expected)
            QFAIL(qPrintable(QStringLiteral("at %1 ms: health %2 issue %3, expected %4 %5")
                                 .arg(step.ms)
                                 .arg(int(verdict.health))
                                 .arg(int(verdict.issue))
                                 .arg(int(expected.health))
                                 .arg(int(expected.issue))));
        // The stored verdict must agree with the one update() returned.
        QCOMPARE(tracker.verdict(), verdict);
    }
}

void StreamHealthTest::resetForgetsEverything()
{
    Tracker tracker;
    Snapshot snapshot{StreamStatus::Live, 0.0, 3, 9};
    for (qint64 t = 0; t <= 10000; t += 1000)
        tracker.update(snapshot, t, 2628, true);
    // Low rate and no data are due by now as well, but backlog outranks them. The extra
    // parentheses keep the commas inside the braces from splitting the macro arguments.
    QCOMPARE(tracker.verdict(), (Verdict{Health::Warning, Issue::Backlog}));
    tracker.reset();
    QCOMPARE(tracker.verdict(), Verdict());
    // A fresh start: the drop count is the new baseline and grace runs again.
    snapshot.queuedFrames = 0;
    QCOMPARE(tracker.update(snapshot, 20000, 2628, true), (Verdict{Health::Good, Issue::None}));
    // 4 s after the restart is still within the 5 s of grace; times kept from before the reset
    // would give a warning.
    QCOMPARE(tracker.update(snapshot, 24000, 2628, true), (Verdict{Health::Good, Issue::None}));
}

void StreamHealthTest::serviceName_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("name");
    QTest::newRow("YouTube RTMPS") << "YouTube Live RTMPS" << "YouTube";
    QTest::newRow("youtube lower case") << "youtube" << "youtube";
    QTest::newRow("Facebook") << "Facebook Stream Key" << "Facebook";
    QTest::newRow("SRT") << "Custom SRT Server" << "SRT";
    QTest::newRow("RTMP") << "Custom RTMP Server" << "RTMP";
    // Only the exact text is shortened to RTMP; with anything after it the destination comes back
    // whole.
    QTest::newRow("RTMP with more") << "Custom RTMP Server 2" << "Custom RTMP Server 2";
    QTest::newRow("Twitch") << "Twitch" << "Twitch";
}

void StreamHealthTest::serviceName()
{
    QFETCH(QString, destination);
    // The qualifier is needed because the test slot of the same name hides the function inside
    // this class.
    QTEST(streamhealth::serviceName(destination), "name");
}

QTEST_GUILESS_MAIN(StreamHealthTest)
#include "tst_streamhealth.moc"
