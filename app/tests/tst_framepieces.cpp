// Work in pieces between the frame clock's ticks through the whole program:
// once start-up has started the clock, each piece runs right after a frame
// step of its own, one a step, and after shutdown, with no clock, each
// runs as a queued call again.
#include "app/tests/startuprig.h"
#include "platform/framepace.h"

#include <QtTest>

using namespace tolv;

class TestFramePieces : public QObject {
    Q_OBJECT

private slots:
    void onePieceAFrameStep()
    {
        test::StartupRig rig;
        RenderEngine* render = rig.launchWithClock();
        QVERIFY(render);

        QObject context;
        QList<quint64> ranAt;
        const auto piece = [&] { ranAt << render->frameNumber(); };
        const quint64 asked = render->frameNumber();
        platform::runInPieces(&context, {piece, piece, piece});
        QCoreApplication::sendPostedEvents();
        QVERIFY(ranAt.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ranAt.size(), 3, 5000);
        QVERIFY(ranAt.at(0) > asked);
        QVERIFY2(ranAt.at(1) > ranAt.at(0) && ranAt.at(2) > ranAt.at(1),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(ranAt.at(0)).arg(ranAt.at(1)).arg(ranAt.at(2))));
        rig.stop();

        // No clock any more: the pieces run as queued calls.
        int ran = 0;
        platform::runInPieces(&context, {[&ran] { ++ran; }, [&ran] { ++ran; }});
        QTRY_COMPARE_WITH_TIMEOUT(ran, 2, 5000);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestFramePieces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framepieces.moc"
