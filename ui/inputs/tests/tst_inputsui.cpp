// The tile sizes the main window lays the strip out with, and the strip's
// least form: its tile height follows its tile width, its content and
// viewport fill with the theme's window colour.
#include "engine/engine.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/theme/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>

using namespace tolv;

class InputsTest : public QObject {
    Q_OBJECT

private slots:
    void tileSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("default") << "208x156" << 208 << 158;
        QTest::newRow("232, a half rounds up") << "232x174" << 232 << 172;
        QTest::newRow("240") << "240x180" << 240 << 176;
        QTest::newRow("288") << "288x216" << 288 << 203;
        QTest::newRow("400") << "400x300" << 400 << 266;
        QTest::newRow("empty") << "" << 208 << 158;
        QTest::newRow("other numbers") << "300x200" << 208 << 158;
        QTest::newRow("capital X") << "240X180" << 208 << 158;
    }
    void tileSizes()
    {
        QFETCH(QString, size);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(ui::InputTile::widthForInputSize(size), width);
        QCOMPARE(ui::InputTile::tileHeightForWidth(width), height);
    }

    void theStripAndTheBar()
    {
        theme::apply(*qApp);
        Engine engine(std::make_shared<ManualClock>());
        ui::PanelContext context(engine);
        ui::InputBar bar(context);
        QCOMPARE(bar.tileHeight(), 158);
        bar.setTileWidth(400);
        QCOMPARE(bar.tileHeight(), 266);
        for (QWidget* area : {bar.widget(), bar.viewport()}) {
            QVERIFY(area->autoFillBackground());
            QCOMPARE(area->palette().color(QPalette::Inactive, QPalette::Window), theme::palette().window);
        }

        ui::CategoryBar categories;
        categories.resize(400, 24);
        QCOMPARE(categories.grab().toImage().pixelColor(200, 12), theme::palette().bar);
        categories.setReplayTab(true, false);
        QVERIFY(categories.replayTabShown());
        QVERIFY(!categories.replayTabLit());
    }
};

QTEST_MAIN(InputsTest)
#include "tst_inputsui.moc"
