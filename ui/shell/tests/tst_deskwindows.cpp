// The desk's windows opened from the main window's footer: the overlay
// button runs the overlay channels dialog modally over the window (Escape
// closes it and sends nothing), the play list button's arrow opens the one
// play list window. Offscreen, and on a display (CTest runs it under
// xvfb-run).
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/desk/overlaysettingsdialog.h"
#include "ui/desk/playlistwindow.h"
#include "ui/kit/panelcontext.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv;

class DeskWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void fromTheFooter()
    {
        Engine engine{std::make_shared<ManualClock>()};
        engine.newProduction();
        ui::PanelContext context{engine};
        ui::MainWindow main{context};
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.size(), QSize(1600, 900));
        ui::FooterBar& footer = *main.footerBar();
        QSignalSpy calls(&engine, &Engine::functionExecuted);

        QString title;
        QColor face;
        bool over = false;
        QTimer::singleShot(0, &main, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<ui::OverlaySettingsDialog*>(modal));
            title = modal->windowTitle();
            QCOMPARE(modal->parentWidget(), &main);
            over = main.frameGeometry().contains(modal->frameGeometry().center());
            face = modal->grab().toImage().pixelColor(modal->width() - 3, modal->height() / 2);
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(footer.overlayButton, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("오버레이 설정"));
        QVERIFY(over);
        QCOMPARE(face, QColor(0xf3, 0xf4, 0xf6));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(calls.size(), 0);

        // The arrow area opens the play list window; the button's own click
        // does not.
        QVERIFY(!ui::PlayListWindow::current());
        ui::OutputButton* playList = footer.playListButton;
        QTest::mouseClick(playList, Qt::LeftButton, {}, playList->arrowRect().center());
        ui::PlayListWindow* window = ui::PlayListWindow::current();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("재생목록"));
        QCOMPARE(window->parentWidget(), &main);
        QTest::mouseClick(playList, Qt::LeftButton, {}, playList->arrowRect().center());
        QCOMPARE(ui::PlayListWindow::current(), window);
        QCOMPARE(calls.size(), 0);
    }
};

QTEST_MAIN(DeskWindowsTest)
#include "tst_deskwindows.moc"
