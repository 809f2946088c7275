// The detached mixer window and the input preview window, offscreen: what
// closing and minimising the mixer window do while it holds a panel, when
// take applies a size, and the input preview's one window per input, its
// title, its closing and its picture.
#include "i18n/languages.h"
#include "ui/desk/inputpreviewwindow.h"
#include "ui/desk/mixerwindow.h"
#include "ui/desk/tests/deskrig.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using ui::InputPreviewWindow;
using ui::MixerWindow;

class FloatingWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(test::prepareDesk()); }

    void mixerWindowTakesAndGivesBack()
    {
        test::DeskRig rig;
        QWidget main;
        auto* panel = new QWidget(&main);
        MixerWindow window(rig.context, &main);
        QCOMPARE(window.windowTitle(), QStringLiteral("오디오 믹서"));
        QVERIFY(window.isWindow());

        window.take(panel, QSize(320, 420));
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(320, 420));
        QCOMPARE(panel->parentWidget(), &window);
        QCOMPARE(panel->geometry(), QRect(0, 0, 320, 420));
        QVERIFY(panel->isVisible());
        // A window on screen keeps its size; the panel follows a resize.
        window.take(panel, QSize(500, 500));
        QCOMPARE(window.size(), QSize(320, 420));
        window.resize(360, 450);
        QCOMPARE(panel->geometry(), QRect(0, 0, 360, 450));

        window.giveBack();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.panel());
        // An invalid size keeps the window's own, hidden or not.
        panel->setParent(&main);
        window.take(panel, QSize());
        QCOMPARE(window.size(), QSize(360, 450));
        // Hidden again, a valid size applies.
        window.giveBack();
        window.take(panel, QSize(300, 400));
        QCOMPARE(window.size(), QSize(300, 400));
    }

    void closingOrMinimisingTheMixerWindowAsksToDock()
    {
        test::DeskRig rig;
        QWidget main;
        QPointer<QWidget> panel = new QWidget(&main);
        QPointer<MixerWindow> window = new MixerWindow(rig.context, &main);
        QSignalSpy docks(window.data(), &MixerWindow::dockRequested);
        window->take(panel, QSize(300, 400));

        // The close is refused: the main window docks the panel instead.
        QVERIFY(!window->close());
        QCOMPARE(docks.count(), 1);
        QVERIFY(window && window->isVisible());

        // Minimising: on the next turn, not minimised and a dock request,
        // which the main window answers with giveBack.
        connect(window.data(), &MixerWindow::dockRequested, window.data(), &MixerWindow::giveBack);
        window->showMinimized();
        QTRY_COMPARE(docks.count(), 2);
        QVERIFY(!window->isMinimized());
        QVERIFY(window && !window->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(docks.count(), 2);

        // Without a panel it closes as any window, and is not destroyed.
        window->show();
        QVERIFY(window->close());
        QCOMPARE(docks.count(), 2);
        QVERIFY(window && !window->isVisible());
        QVERIFY(panel);
    }

    void oneInputPreviewPerInput()
    {
        test::DeskRig rig;
        rig.context.provide(&rig.cache);
        const QUuid camera = rig.addInput(InputType::Blank, QStringLiteral("Camera"));
        const QUuid slides = rig.addInput(InputType::Blank, QStringLiteral("Slides"));
        QWidget main;

        QPointer<InputPreviewWindow> first = InputPreviewWindow::toggle(rig.context, camera, &main);
        QVERIFY(first);
        QVERIFY(first->isWindow());
        QCOMPARE(first->size(), QSize(640, 360));
        QCOMPARE(first->minimumSize(), QSize(160, 90));
        QCOMPARE(first->windowTitle(), QStringLiteral("입력 미리보기: 3 Camera"));
        QCOMPARE(InputPreviewWindow::find(camera), first.data());

        QPointer<InputPreviewWindow> second = InputPreviewWindow::toggle(rig.context, slides, &main);
        QVERIFY(second && second != first);
        QCOMPARE(second->windowTitle(), QStringLiteral("입력 미리보기: 4 Slides"));

        // The same input again closes its window.
        QVERIFY(!InputPreviewWindow::toggle(rig.context, camera, &main));
        QVERIFY(!InputPreviewWindow::find(camera));
        QTRY_VERIFY(!first);
        QVERIFY(InputPreviewWindow::find(slides));

        // Renumbering follows; removing the input closes its window.
        QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
        QCOMPARE(second->windowTitle(), QStringLiteral("입력 미리보기: 3 Slides"));
        QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), slides.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(!InputPreviewWindow::find(slides));
        QTRY_VERIFY(!second);
    }

    // In English the title reads "Input Preview: <number> <title>".
    void inputPreviewTitleInEnglish()
    {
        QVERIFY(i18n::install(QStringLiteral("en")));
        const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
        test::DeskRig rig;
        rig.context.provide(&rig.cache);
        const QUuid camera = rig.addInput(InputType::Blank, QStringLiteral("Camera"));
        QWidget main;
        QPointer<InputPreviewWindow> window = InputPreviewWindow::toggle(rig.context, camera, &main);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Input Preview: 3 Camera"));
        window->close();
    }

    void clicksAndKeysCloseThePreview_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left click") << "left" << true;
        QTest::newRow("right click") << "right" << false;
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("another key") << "space" << false;
    }
    void clicksAndKeysCloseThePreview()
    {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        test::DeskRig rig;
        const QUuid input = rig.addInput(InputType::Blank, QStringLiteral("Camera"));
        QPointer<InputPreviewWindow> window = InputPreviewWindow::toggle(rig.context, input, nullptr);
        QVERIFY(window);
        window->show();
        if (how == "left")
            QTest::mouseClick(window, Qt::LeftButton);
        else if (how == "right")
            QTest::mouseClick(window, Qt::RightButton);
        else
            QTest::keyClick(window, how == "escape" ? Qt::Key_Escape : Qt::Key_Space);
        QCOMPARE(InputPreviewWindow::find(input) == nullptr, closes);
        if (closes)
            QTRY_VERIFY(!window);
        else
            delete window.data();
    }

    void thePreviewShowsThePictureFitted()
    {
        test::DeskRig rig;
        rig.context.provide(&rig.cache);
        const QUuid input = rig.addInput(InputType::Blank, QStringLiteral("Camera"));
        rig.cache.sync();
        InputPreviewWindow window(rig.context, input);
        // No picture: black.
        QImage shot = window.grab().toImage();
        QCOMPARE(shot.pixelColor(320, 180), QColor(Qt::black));

        // A 4:3 picture in the 16:9 window: centred, black at the sides.
        rig.cache.setLiveFrame(input, test::solidPicture(QSize(800, 600), Qt::red));
        rig.cache.pollLiveFrames();
        QVERIFY(rig.cache.frameRevision(input) != window.paintedRevision());
        shot = window.grab().toImage();
        QCOMPARE(window.paintedRevision(), rig.cache.frameRevision(input));
        QCOMPARE(shot.pixelColor(320, 180), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(81, 5), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(78, 180), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(562, 180), QColor(Qt::black));
    }
};

QTEST_MAIN(FloatingWindowsTest)
#include "tst_floatingwindows.moc"
