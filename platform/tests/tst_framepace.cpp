// Work in pieces between the frame clock's ticks: without a clock each piece
// is a queued call of its own, in order; with one, one piece runs a frame
// step, right after it and never inside it, runs take turns, and pieces of
// a destroyed context never run nor take a step.
#include "platform/framepace.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace tolv::platform;

class FramePaceTest : public QObject {
    Q_OBJECT

    QStringList ran_;

    std::function<void()> note(const QString& name)
    {
        return [this, name] { ran_ << name; };
    }

    // What one frame step lets run: the step itself runs nothing.
    QStringList step()
    {
        const QStringList before = ran_;
        frameStepped();
        if (ran_ != before)
            return {QStringLiteral("inside the step")};
        QCoreApplication::sendPostedEvents();
        return ran_.mid(before.size());
    }

private slots:
    void init() { ran_.clear(); }
    void cleanup()
    {
        setFramePaced(false);
        QCoreApplication::sendPostedEvents();
    }

    void withoutAClockEachPieceIsAQueuedCall()
    {
        QObject context;
        runInPieces(&context, {note(QStringLiteral("a")), note(QStringLiteral("b")), note(QStringLiteral("c"))});
        QVERIFY(ran_.isEmpty());
        QCOMPARE(piecesWaiting(), 0);
        // One piece a turn of the event loop, in order.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ran_, QStringList{QStringLiteral("a")});
        QTRY_COMPARE(ran_, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void onePieceAFrameStepRightAfterIt()
    {
        setFramePaced(true);
        QObject context;
        runInPieces(&context, {note(QStringLiteral("a1")), note(QStringLiteral("a2")), note(QStringLiteral("a3"))});
        QCoreApplication::sendPostedEvents();
        QTest::qWait(20);
        QVERIFY(ran_.isEmpty());
        QCOMPARE(piecesWaiting(), 3);
        QCOMPARE(step(), QStringList{QStringLiteral("a1")});
        QCOMPARE(piecesWaiting(), 2);
        // A second run started meanwhile takes its turn between them.
        runInPieces(&context, {note(QStringLiteral("b1"))});
        QCOMPARE(step(), QStringList{QStringLiteral("a2")});
        QCOMPARE(step(), QStringList{QStringLiteral("b1")});
        QCOMPARE(step(), QStringList{QStringLiteral("a3")});
        QCOMPARE(step(), QStringList{});
        QCOMPARE(piecesWaiting(), 0);
    }

    void aPieceMayStartAnotherRun()
    {
        setFramePaced(true);
        QObject context;
        runInPieces(&context, {[this, &context] {
                        ran_ << QStringLiteral("outer");
                        runInPieces(&context, {note(QStringLiteral("inner"))});
                    },
                    note(QStringLiteral("outer 2"))});
        QCOMPARE(step(), QStringList{QStringLiteral("outer")});
        QCOMPARE(step(), QStringList{QStringLiteral("inner")});
        QCOMPARE(step(), QStringList{QStringLiteral("outer 2")});
    }

    void piecesOfADestroyedContextNeverRun()
    {
        setFramePaced(true);
        QObject kept;
        auto gone = std::make_unique<QObject>();
        runInPieces(gone.get(), {note(QStringLiteral("gone 1")), note(QStringLiteral("gone 2"))});
        runInPieces(&kept, {note(QStringLiteral("kept"))});
        QCOMPARE(piecesWaiting(), 3);
        gone.reset();
        QCOMPARE(piecesWaiting(), 1);
        // The dead run takes no step of its own.
        QCOMPARE(step(), QStringList{QStringLiteral("kept")});

        // Gone after its piece was handed to the event loop, before it ran.
        auto late = std::make_unique<QObject>();
        runInPieces(late.get(), {note(QStringLiteral("late"))});
        frameStepped();
        late.reset();
        QCoreApplication::sendPostedEvents();
        QVERIFY(ran_ == QStringList{QStringLiteral("kept")});
    }

    void aStoppedClockLetsTheWaitingPiecesRun()
    {
        setFramePaced(true);
        QObject context;
        runInPieces(&context, {note(QStringLiteral("a")), note(QStringLiteral("b"))});
        QCOMPARE(step(), QStringList{QStringLiteral("a")});
        setFramePaced(false);
        QCOMPARE(piecesWaiting(), 0);
        QTRY_COMPARE(ran_, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }
};

QTEST_GUILESS_MAIN(FramePaceTest)
#include "tst_framepace.moc"
