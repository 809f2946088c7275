// The tile sizes the main window lays the strip out with, and the strip's
// least form: its tile height follows its tile width, its content and
// viewport fill with the theme's window colour.
#include "engine/engine.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/categories.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTest>

using namespace tolv;

// Checks the category table, the clean-up of typed category names, the tile size functions and the
// colours of the two bars. The table and name checks call functions that share one stored list of
// custom names, so a test that changes the list empties it again for the next one. The size checks
// are pure calls fed by data rows. The last test applies the theme first, since the colours it
// reads back come from the theme's palette.
class InputsTest : public QObject {
    Q_OBJECT

private slots:
    void categoryTable()
    {
        namespace C = ui::Categories;
        QCOMPARE(C::chipOrder(), (QList<int>{0, 7, 1, 2, 3, 4, 5, 6}));
        // Categories 1 to 6 take a new name; 0, 7 and numbers outside the table do not.
        QVERIFY(!C::renamable(0) && !C::renamable(7) && !C::renamable(8) && C::renamable(1) && C::renamable(6));
        QVERIFY(C::defaultName(8).isEmpty() && C::defaultName(-1).isEmpty());
        QCOMPARE(C::defaultName(1), QStringLiteral("카메라"));
        QCOMPARE(C::colour(0), QColor(Qt::white));
        QCOMPARE(C::colour(9), QColor(Qt::white));
        QCOMPARE(C::colour(1), QColor(255, 210, 31));

        // Nine names go in and six are kept, one for each renamable category, so index 0 of the
        // list belongs to category 1.
        C::setCustomNames({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
        QCOMPARE(C::customNames(), (QList<QString>{"a", "b", "c", "d", "e", "f"}));
        QCOMPARE(C::name(0), C::defaultName(0));
        QCOMPARE(C::name(7), C::defaultName(7));
        // A name counts as custom only when it differs from its own category's default: the
        // default name of category 1 is a custom name for category 2.
        C::setCustomNames({" Cams ", "카메라"});
        QCOMPARE(C::customNames(), (QList<QString>{"Cams", "카메라", "", "", "", ""}));
        QVERIFY(C::isCustom(1) && C::isCustom(2) && !C::isCustom(3) && C::anyCustom());
        // withName returns a changed copy; the stored names stay as they were, which the unchanged
        // name(3) shows.
        const QList<QString> renamed = C::withName(3, "Logos");
        QCOMPARE(renamed.at(2), QStringLiteral("Logos"));
        QCOMPARE(C::name(3), C::defaultName(3));
        C::setCustomNames({" 카메라 "});
        QVERIFY(!C::isCustom(1) && !C::anyCustom());
        C::setCustomNames({});
    }

    void cleanName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("spaces") << "  ab   cd " << "ab cd";
        QTest::newRow("ten Latin") << "abcdefghij" << "abcdefgh";
        QTest::newRow("five Hangul") << "가나다라마" << "가나다라";
        QTest::newRow("four Hangul and a letter") << "가나다라x" << "가나다라";
        // The limit is 8 columns, with a Hangul or full-width character taking 2. Seven letters
        // and a space fill 8, the syllable no longer fits, and the space left at the end is
        // trimmed.
        QTest::newRow("seven letters, space, syllable") << "abcdefg 가" << "abcdefg";
        QTest::newRow("syllable, space, three") << "가 나다라" << "가 나다";
        QTest::newRow("only blanks and controls") << QString(" \t\x01 \x1f ") << "";
        QTest::newRow("zero-width inside") << QString("ab\u200Bcdefgh") << "abcdefgh";
        QTest::newRow("noncharacter") << QString("a\uFDD0b") << "ab";
        QTest::newRow("full-width") << QString("\uFF21\uFF22\uFF23\uFF24\uFF25") << QString("\uFF21\uFF22\uFF23\uFF24");
        QTest::newRow("default name") << "카메라" << "";
        QTest::newRow("emoji counts one") << QStringLiteral("\U0001F3A5abcdefgh") << QStringLiteral("\U0001F3A5abcdefg");
    }
    void cleanName()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(ui::Categories::cleanName(1, text), clean);
    }

    void tileSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("default") << "208x156" << 208 << 158;
        // The height is the width times 9/16, rounded, plus 41 for the cell rows: 232 gives 130.5,
        // so 131 + 41 = 172.
        QTest::newRow("232, a half rounds up") << "232x174" << 232 << 172;
        QTest::newRow("240") << "240x180" << 240 << 176;
        QTest::newRow("288") << "288x216" << 288 << 203;
        QTest::newRow("400") << "400x300" << 400 << 266;
        // A text that is not one of the known sizes falls back to 208, and the match is
        // case-sensitive.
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
            // Qt paints a window without focus from the inactive group, so that group must carry
            // the theme's colour too.
            QCOMPARE(area->palette().color(QPalette::Inactive, QPalette::Window), theme::palette().window);
        }

        ui::CategoryBar categories;
        categories.resize(400, 24);
        // Beside the search field the bar shows the strip's background.
        QCOMPARE(categories.grab().toImage().pixelColor(categories.searchRect().right() + 3, 12), theme::palette().window);
        categories.setReplayTab(true, false);
        QVERIFY(categories.replayTabShown());
        QVERIFY(!categories.replayTabLit());
    }
};

// QTEST_MAIN supplies main with a QApplication, and the moc include must follow because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(InputsTest)
#include "tst_inputsui.moc"
