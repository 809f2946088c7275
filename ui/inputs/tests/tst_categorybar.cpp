// The category bar and the strip's drag and drop offscreen: chip geometry
// from the bundled font's metrics, the painted faces, clicks, the resize
// grip, keys, the rename flow with its validator, the chip menu, tool tips,
// and input keys dropped on chips and on tiles (read back from the engine).
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/categories.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

using namespace tolv;
using ui::CategoryBar;
namespace Categories = ui::Categories;

namespace {

// Spells a key without braces. The same spelling is the payload of a tile drag and the input named
// by the MoveInput call that a drop makes, so dropsOnTiles compares both through this one
// function.
QString text(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Drag data as a tile gives it.
std::unique_ptr<QMimeData> keyData(const QUuid& key)
{
    // The payload is plain text under the tile's own MIME type. A key without braces holds hex
    // digits and hyphens only, so Latin-1 loses nothing.
    auto data = std::make_unique<QMimeData>();
    data->setData(ui::InputTile::kKeyMime, text(key).toLatin1());
    return data;
}

// Drag data with a file URL and no input key, for the drags that the chips and tiles must refuse.
// The file need not exist, because only its URL is carried.
std::unique_ptr<QMimeData> fileData()
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/clip.mp4"))});
    return data;
}

// Delivers a drag move or drop as a drag does: after an enter, to the
// widget that took the enter (none when it was refused). Answers whether
// the event was accepted.
bool deliver(QWidget* widget, QDropEvent& event)
{
    // The enter copies position, actions, data and buttons from the event that follows, so the
    // widget judges both alike. Both events hold only a pointer to the mime data, which the caller
    // must keep alive.
    QDragEnterEvent enter(event.position().toPoint(), event.possibleActions(), event.mimeData(), event.buttons(),
                          event.modifiers());
    QApplication::sendEvent(widget, &enter);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Sends a mouse event whose global y is chosen apart from its local position, so that a grip drag
// can be played while the local point stands still. As Qt does, a move names no button of its own;
// the buttons held are in the last argument.
void press(QWidget* widget, QEvent::Type type, const QPoint& point, int globalY, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), QPointF(point.x(), globalY),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Texts and enabled states of the menu a call opens, read from the popup.
QList<std::pair<QString, bool>> menuEntries(const std::function<void()>& open, const QString& trigger = QString())
{
    QList<std::pair<QString, bool>> entries;
    // The zero timer fires inside the event loop that open() runs for its menu, so open() must not
    // return before the menu closes. The lambda refers to locals of this function, and the entries
    // are read as soon as open() is back.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Separators are left out, so the indexes the tests use count real entries only.
            if (action->isSeparator())
                continue;
            entries.append({action->text(), action->isEnabled()});
            if (action->text() == trigger)
                chosen = action;
        }
        // Triggering comes after the loop, so the enabled states returned are those from before
        // the chosen action changed anything.
        if (chosen)
            menu->setActiveAction(chosen), chosen->trigger();
        // Closing ends the menu's loop; without it open() would wait for a user.
        menu->close();
    });
    open();
    return entries;
}

// A bar 700 pixels wide, shown as the active window (for focus and keys).
bool shownActive(CategoryBar& bar)
{
    bar.resize(700, 24);
    bar.show();
    // False when the window does not become active in time. Callers check it first, since focus
    // and key handling depend on it.
    return QTest::qWaitForWindowActive(&bar);
}

// An engine with five colour inputs and the input bar that shows them. The members are built in
// the order they are declared and each needs the ones before it: clock, engine, context, bar.
// Destruction runs the other way, so the bar goes while its engine still lives.
struct Strip {
    Strip()
    {
        engine.newProduction();
        for (int i = 0; i < 5; ++i)
            engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour"));
        // Keys are kept in strip order, so keys[4] is the fifth input and belongs to the tile at
        // index 4. They are a copy and keep the old order after a move.
        for (const InputItem& input : engine.state().inputs)
            keys.append(input.key);
        bar.resize(1400, 400);
        bar.show();
    }

    // Drag events go to this inner widget, not to the bar itself. The points from centreOf are
    // tile geometry, which is relative to the tiles' parent, so they fit events sent here.
    QWidget* container() { return bar.widget(); }
    QPoint centreOf(int index) { return bar.tiles().at(index)->geometry().center(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    ui::PanelContext context{engine};
    QList<QUuid> keys;
    ui::InputBar bar{context};
};

} // namespace

// Each test builds its own bar or strip, so the only state they share is the process-wide one: the
// bundled fonts, the theme and the custom names in Categories. Most checks count signals with a
// spy over a whole test, so a step added in the middle shifts the counts expected after it.
class CategoryBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fonts come before everything else: chip widths, the replay tab and elided names are all
        // computed from the metrics of this face, and a fallback font would give other numbers.
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // Custom names outlive the bar that set them. QtTest runs this before every test function and
    // data row, so a name left by renameFlow cannot change another test's chip widths or texts.
    void init() { Categories::setCustomNames({}); }

    void chipGeometry_data()
    {
        // The two widths reach different limits: 200 forces the smallest chip, while 700 leaves it
        // to the names or to the share of the room. The replay tab takes room away in both.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("replay");
        QTest::newRow("700") << 700 << false;
        QTest::newRow("700 with the replay tab") << 700 << true;
        QTest::newRow("200") << 200 << false;
        QTest::newRow("200 with the replay tab") << 200 << true;
    }

    void chipGeometry()
    {
        QFETCH(int, width);
        QFETCH(bool, replay);
        CategoryBar bar;
        bar.resize(width, 24);
        bar.setReplayTab(replay, false);
        QCOMPARE(bar.height(), 24);

        // The tab is as wide as its label but at least 96, plus 32 of padding. With 96 in a bar of
        // 700, it starts at 568, is 128 wide and has its last pixel at 695, since QRect::right()
        // is left + width - 1.
        const int tab = std::max(96, QFontMetrics(theme::uiFont(12)).horizontalAdvance(QStringLiteral("인스턴트 리플레이")));
        QCOMPARE(bar.replayTabRect(), QRect(width - 36 - tab, 1, 32 + tab, 20));
        QCOMPARE(bar.replayTabRect().right(), width - 5);
        int widest = 0;
        // All chips get one width, taken from the widest name in this face, whichever chip is
        // selected.
        for (int c : Categories::chipOrder())
            widest = std::max(widest, QFontMetrics(theme::uiFont(12, true)).horizontalAdvance(Categories::name(c)));
        // This is widest + 25 held between 56 and 110. The steps join up: a name 31 wide gives 56,
        // one of 84 gives 109 and one of 85 gives 110.
        const int preferred = widest < 31 ? 56 : widest < 85 ? widest + 25 : 110;
        // With the tab shown the chips may reach only to its left edge; without it they leave 4
        // pixels.
        const int room = replay ? width - 36 - tab : width - 4;
        // 8 chips: 24 pixels between them and 36 for the search field.
        const int share = (room - 24 - 36) / 8;
        // The minimum of 34 wins over the share. At 200 without the tab the share is (196 - 24 -
        // 36) / 8 = 17, yet the chips stay 34 wide and the row runs past the bar's right edge.
        const int chip = std::max(34, std::min(preferred, share));
        QCOMPARE(bar.chipWidth(), chip);
        if (width == 200)
            QCOMPARE(chip, 34);
        // A figure that depends on no font: (696 - 60) / 8 is 79.5, and integer division makes it
        // 79.
        if (width == 700 && !replay)
            QCOMPARE(share, 79);

        // Categories in the order they stand in the row. Number 7 comes second, so chipRect()
        // takes a category and not a position: with 34-pixel chips category 1 is at index 2 and
        // starts at 2 + 2 * 37 = 76.
        const QList<int> order{0, 7, 1, 2, 3, 4, 5, 6};
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(bar.chipRect(order[i]), QRect(2 + i * (chip + 3), 1, chip, 20));
            QCOMPARE(bar.categoryAt(QPoint(2 + i * (chip + 3), 10)), order[i]);
        }
        // There is no category 8, and asking for its place gives a null rectangle.
        QCOMPARE(bar.chipRect(8), QRect());
        // Chip 0 ends at pixel 1 + chip, so this point is the first of the 3-pixel gap and belongs
        // to no category.
        QCOMPARE(bar.categoryAt(QPoint(2 + chip, 10)), -1);
        // Eight chips, the seven gaps between them and 4 more pixels: with chips of 34 the field
        // starts at 2 + 272 + 21 + 4 = 299.
        QCOMPARE(bar.searchRect(), QRect(2 + 8 * chip + 7 * 3 + 4, 1, 22, 20));
        QVERIFY(bar.onControl(bar.searchRect().center()));
        // The tab's place is a control only while the tab is shown. The opposite is checked at 700
        // alone, because at 200 the chips themselves run across that place.
        if (replay)
            QVERIFY(bar.onControl(bar.replayTabRect().center()));
        else if (width == 700)
            QVERIFY(!bar.onControl(bar.replayTabRect().center()));

        // Wider chips give 23 pixels to the mark and margins, narrow ones only 10. The name's room
        // therefore drops from 33 in a 43-pixel chip to 21 in a 44-pixel one.
        const int elide = chip > 43 ? chip - 23 : chip - 10;
        QCOMPARE(bar.chipText(0), QFontMetrics(theme::uiFont(12, true)).elidedText(QStringLiteral("전체"), Qt::ElideRight, elide));
        QCOMPARE(bar.chipText(6), QFontMetrics(theme::uiFont(12)).elidedText(QStringLiteral("원격"), Qt::ElideRight, elide));
    }

    void paintedFaces()
    {
        // grab() renders the widget without showing it, so no window and no pointer can affect the
        // colours read below.
        CategoryBar bar;
        bar.resize(700, 24);
        bar.selectCategory(3);
        const QImage image = bar.grab().toImage();
        const QRect three = bar.chipRect(3);
        const QRect one = bar.chipRect(1);
        // Left of the mark and the name: the chip's face.
        QCOMPARE(image.pixelColor(three.left() + 3, three.center().y()), theme::category(3));
        QCOMPARE(image.pixelColor(one.left() + 3, one.center().y()), theme::palette().button);
        // The unselected chip's colour mark; the selected chip has none.
        QCOMPARE(image.pixelColor(one.left() + 10, one.center().y()), theme::category(1));
        // Same offset as the other chip's mark, but here the pixel is plain face.
        QCOMPARE(image.pixelColor(three.left() + 10, three.center().y()), theme::category(3));
        // Chips cover rows 1 to 20, so row 22 shows the line beneath them.
        QCOMPARE(image.pixelColor(5, 22), theme::palette().line);
        QCOMPARE(image.pixelColor(bar.searchRect().left(), 10), theme::palette().border);

        // The second argument lights the tab; the lit colour is compared with a literal, not with
        // a palette entry.
        bar.setReplayTab(true, true);
        const QImage lit = bar.grab().toImage();
        QCOMPARE(lit.pixelColor(bar.replayTabRect().right() - 1, 2), QColor(0x2e, 0xc4, 0xb6));
        bar.resize(200, 24);
        bar.setReplayTab(false, false);
        const QImage narrow = bar.grab().toImage();
        // A 34-pixel chip has no colour mark.
        QCOMPARE(narrow.pixelColor(bar.chipRect(1).left() + 10, bar.chipRect(1).top() + 3), theme::palette().button);
    }

    void clicksAndGrip()
    {
        CategoryBar bar;
        bar.resize(1000, 24);
        bar.setReplayTab(true, false);
        QSignalSpy selected(&bar, &CategoryBar::categorySelected);
        QSignalSpy search(&bar, &CategoryBar::searchRequested);
        QSignalSpy replay(&bar, &CategoryBar::replayTabClicked);
        QSignalSpy dragged(&bar, &CategoryBar::resizeDragged);
        QSignalSpy finished(&bar, &CategoryBar::resizeDragFinished);

        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.chipRect(3).center());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.chipRect(3).center());
        // Clicking the chip that is already selected still emits, hence two signals for two clicks
        // on one chip.
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected.last().at(0).toInt(), 3);
        QCOMPARE(bar.selectedCategory(), 3);
        QTest::mouseClick(&bar, Qt::RightButton, {}, bar.chipRect(5).center());
        QCOMPARE(bar.selectedCategory(), 3);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.searchRect().center());
        QCOMPARE(search.size(), 1);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.replayTabRect().center());
        QCOMPARE(replay.size(), 1);
        // Neither the right click, the search field nor the replay tab counts as choosing a
        // category.
        QCOMPARE(selected.size(), 2);
        // A number outside the categories is ignored without a signal.
        bar.selectCategory(9);
        QCOMPARE(selected.size(), 2);

        const QPoint empty(bar.searchRect().right() + 40, 10);
        // Makes sure the point really lies off the controls; on one of them, the press below would
        // not start a resize drag.
        QVERIFY(!bar.onControl(empty));
        // The local point stays the same throughout, so the steps can come only from the global y.
        // 500 to 480 gives -20, the repeated 480 gives nothing, and 480 to 510 gives +30, counted
        // from the last move and not from the press.
        press(&bar, QEvent::MouseButtonPress, empty, 500, Qt::LeftButton);
        press(&bar, QEvent::MouseMove, empty, 480, Qt::LeftButton);
        press(&bar, QEvent::MouseMove, empty, 480, Qt::LeftButton);
        press(&bar, QEvent::MouseMove, empty, 510, Qt::LeftButton);
        QCOMPARE(dragged.size(), 2);
        QCOMPARE(dragged.at(0).at(0).toInt(), -20);
        QCOMPARE(dragged.at(1).at(0).toInt(), 30);
        press(&bar, QEvent::MouseButtonRelease, empty, 510, Qt::NoButton);
        QCOMPARE(finished.size(), 1);
        // Once the button is up, moves change only the cursor: vertical arrows off the controls,
        // the plain arrow over a chip.
        press(&bar, QEvent::MouseMove, empty, 400, Qt::NoButton);
        QCOMPARE(dragged.size(), 2);
        QCOMPARE(bar.cursor().shape(), Qt::SizeVerCursor);
        press(&bar, QEvent::MouseMove, bar.chipRect(2).center(), 400, Qt::NoButton);
        QCOMPARE(bar.cursor().shape(), Qt::ArrowCursor);
    }

    void keys()
    {
        CategoryBar bar;
        QVERIFY(shownActive(bar));
        QSignalSpy selected(&bar, &CategoryBar::categorySelected);
        bar.selectCategory(2);
        // A widget that already has the focus gets no focus event from setFocus(), so the focus is
        // dropped first and then comes in as if by Tab. Space then activates the selected chip.
        bar.clearFocus();
        bar.setFocus(Qt::TabFocusReason);
        QVERIFY(bar.hasFocus());
        QTest::keyClick(&bar, Qt::Key_Space);
        QCOMPARE(selected.last().at(0).toInt(), 2);
        // Arrows move along the row as displayed, and only Space, Return or Enter selects. Left of
        // category 2 is 1.
        QTest::keyClick(&bar, Qt::Key_Left);
        QTest::keyClick(&bar, Qt::Key_Return);
        QCOMPARE(selected.last().at(0).toInt(), 1);
        // Left at the first chip stays there instead of wrapping round, so Enter selects 0. That
        // category is fixed, so F2 opens no editor on it.
        QTest::keyClick(&bar, Qt::Key_Home);
        QTest::keyClick(&bar, Qt::Key_Left);
        QTest::keyClick(&bar, Qt::Key_Enter);
        QCOMPARE(selected.last().at(0).toInt(), 0);
        QTest::keyClick(&bar, Qt::Key_F2);
        QCOMPARE(bar.renaming(), -1);
        // The far end does not wrap either: Right after End stays on 6, which can be renamed.
        QTest::keyClick(&bar, Qt::Key_End);
        QTest::keyClick(&bar, Qt::Key_Right);
        QTest::keyClick(&bar, Qt::Key_Space);
        QCOMPARE(selected.last().at(0).toInt(), 6);
        QTest::keyClick(&bar, Qt::Key_F2);
        QCOMPARE(bar.renaming(), 6);
        // The focus chip's outline on its face under the pointer colour.
        bar.finishRename(false);
        // The editor took the focus, so the bar needs it back before it gets keys. Home and Right
        // then reach category 7, second in the row; it is focused but not selected, so its face is
        // the hover colour and not its category's.
        bar.setFocus();
        QTest::keyClick(&bar, Qt::Key_Home);
        QTest::keyClick(&bar, Qt::Key_Right);
        const QImage image = bar.grab().toImage();
        QCOMPARE(image.pixelColor(bar.chipRect(7).left() + 3, bar.chipRect(7).center().y()), theme::palette().buttonHover);
    }

    // Goes through many renames on one bar, each step building on the names and signal counts left
    // by the one before.
    void renameFlow()
    {
        CategoryBar bar;
        QVERIFY(shownActive(bar));
        QSignalSpy names(&bar, &CategoryBar::categoryNamesChanged);
        // Category 7 is fixed: the request is ignored and no rename is under way.
        bar.startRename(7);
        QCOMPARE(bar.renaming(), -1);
        bar.startRename(3);
        // Found once and used for every rename below, which relies on the bar hiding its editor
        // between renames and not deleting it.
        auto* editor = bar.findChild<QLineEdit*>(QStringLiteral("categoryNameEditor"));
        QVERIFY(editor && editor->isVisible() && editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("그래픽"));
        // The whole old name starts out selected, so the text typed later replaces it without
        // being cleared first.
        QCOMPARE(editor->selectedText(), QStringLiteral("그래픽"));
        const QRect chip = bar.chipRect(3);
        // The field starts 17 pixels into the chip and ends 3 before its right edge; in height it
        // stays one pixel inside the chip at top and bottom.
        QCOMPARE(editor->geometry(), QRect(chip.left() + 17, 2, chip.width() - 20, 18));
        // This limit counts characters, while the validator counts units and takes a Hangul
        // syllable as two. Both apply to what a user types.
        QCOMPARE(editor->maxLength(), 8);

        // Eight name units: four Hangul syllables or eight Latin letters.
        const QValidator* validator = editor->validator();
        QVERIFY(validator);
        // Calling the validator directly leaves the character limit out. A run of spaces counts as
        // one: "ab  cdefg" has 9 characters but 8 units, while "ab cdefgh" has 9 units. Four
        // syllables and a letter make 9 as well.
        const QList<std::pair<QString, QValidator::State>> cases{
            {QStringLiteral("가나다라"), QValidator::Acceptable},
            {QStringLiteral("가나다라마"), QValidator::Invalid},
            {QStringLiteral("abcdefgh"), QValidator::Acceptable},
            {QStringLiteral("ab  cdefg"), QValidator::Acceptable},
            {QStringLiteral("ab cdefgh"), QValidator::Invalid},
            {QStringLiteral("abcdefghi"), QValidator::Invalid},
            {QStringLiteral("가나다라a"), QValidator::Invalid},
        };
        for (auto [value, state] : cases) {
            int pos = 0;
            QCOMPARE(validator->validate(value, pos), state);
        }

        // The same name emits nothing.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(bar.renaming(), -1);
        QVERIFY(editor->isHidden());
        QCOMPARE(names.size(), 0);

        bar.startRename(3);
        QTest::keyClicks(editor, QStringLiteral("Logos"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(names.size(), 1);
        // The list has one place for each category that can be renamed, 1 to 6, so category 3 is
        // at index 2. An empty string means the default name.
        QCOMPARE(names.last().at(0).value<QList<QString>>(),
                 (QList<QString>{QString(), QString(), QStringLiteral("Logos"), QString(), QString(), QString()}));
        QCOMPARE(Categories::name(3), QStringLiteral("Logos"));

        // Escape: nothing changes, the bar keeps the focus.
        bar.startRename(3);
        QTest::keyClicks(editor, QStringLiteral("Other"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(bar.renaming(), -1);
        QCOMPARE(names.size(), 1);
        QCOMPARE(Categories::name(3), QStringLiteral("Logos"));
        QVERIFY(bar.hasFocus());

        // Longer text than the editor takes is cut at its limit.
        bar.startRename(1);
        QTest::keyClicks(editor, QStringLiteral("Cameras and more"));
        // The eighth character is the space after the word. It stays while editing and is trimmed
        // on commit, so the stored name is "Cameras".
        QCOMPARE(editor->text(), QStringLiteral("Cameras "));

        // A second rename commits the first; a resize commits the one under way.
        bar.startRename(2);
        QCOMPARE(names.size(), 2);
        QCOMPARE(Categories::name(1), QStringLiteral("Cameras"));
        QTest::keyClicks(editor, QStringLiteral("Clips"));
        // Resizing moves the chips away from under the editor, so the text typed so far is
        // committed, not lost.
        bar.resize(800, 24);
        QCOMPARE(bar.renaming(), -1);
        QCOMPARE(names.size(), 3);
        QCOMPARE(Categories::name(2), QStringLiteral("Clips"));

        // A name equal to the default is no custom name.
        bar.startRename(2);
        // keyClicks() turns each character into Latin-1, which Hangul does not fit, so this name
        // is put in through the line edit itself.
        editor->selectAll();
        editor->insert(QStringLiteral("영상"));
        bar.commitRename();
        QVERIFY(!Categories::isCustom(2));
        // Category 2 is at index 1, and its place is empty again although the user typed a name.
        QCOMPARE(names.last().at(0).value<QList<QString>>().at(1), QString());
    }

    void chipMenu()
    {
        CategoryBar bar;
        bar.resize(700, 24);
        bar.show();
        QSignalSpy names(&bar, &CategoryBar::categoryNamesChanged);
        const QPoint at = bar.mapToGlobal(QPoint(10, 20));

        // With no custom names there is nothing to reset, so both reset entries are disabled.
        auto entries = menuEntries([&] { bar.showChipMenu(3, at); });
        QCOMPARE(entries, (QList<std::pair<QString, bool>>{{QStringLiteral("이름 바꾸기"), true},
                                                             {QStringLiteral("기본 이름으로 (그래픽)"), false},
                                                             {QStringLiteral("모든 카테고리 이름을 기본값으로"), false}}));
        // A fixed category's menu is one disabled line that says why there is nothing to choose.
        entries = menuEntries([&] { bar.showChipMenu(7, at); });
        QCOMPARE(entries, (QList<std::pair<QString, bool>>{{QStringLiteral("고정 카테고리라 이름을 바꿀 수 없습니다"), false}}));
        entries = menuEntries([&] { bar.showChipMenu(0, at); });
        QCOMPARE(entries.size(), 1);

        // A list shorter than six is allowed; here it names category 1 only. On chip 3 its own
        // reset therefore stays disabled, while the reset of all names is enabled. Set this way,
        // the names emit no signal from the bar.
        Categories::setCustomNames({QStringLiteral("Cams")});
        entries = menuEntries([&] { bar.showChipMenu(3, at); });
        QCOMPARE(entries.at(1).second, false);
        QCOMPARE(entries.at(2).second, true);
        entries = menuEntries([&] { bar.showChipMenu(1, at); }, QStringLiteral("기본 이름으로 (카메라)"));
        // Enabled when the menu opened; by now the entry has been triggered and the name is back
        // to its default.
        QCOMPARE(entries.at(1).second, true);
        QVERIFY(!Categories::anyCustom());
        QCOMPARE(names.size(), 1);
        // Resetting names that are already defaults changes nothing and emits nothing.
        bar.resetName(1);
        bar.resetAllNames();
        QCOMPARE(names.size(), 1);

        Categories::setCustomNames({QStringLiteral("Cams"), QString(), QStringLiteral("Gfx")});
        // The reset of all names works from any renameable chip, even one like 5 that has no
        // custom name itself. Two names go, but one signal reports it, with six empty strings.
        menuEntries([&] { bar.showChipMenu(5, at); }, QStringLiteral("모든 카테고리 이름을 기본값으로"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.last().at(0).value<QList<QString>>(), QList<QString>(6));
        QVERIFY(!Categories::anyCustom());

        menuEntries([&] { bar.showChipMenu(4, at); }, QStringLiteral("이름 바꾸기"));
        QCOMPARE(bar.renaming(), 4);
    }

    void toolTips()
    {
        CategoryBar bar;
        bar.resize(700, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Sends the help event itself instead of waiting for the pointer to rest, and
        // QToolTip::text() then gives what was shown.
        const auto tipAt = [&](const QPoint& point) {
            QHelpEvent help(QEvent::ToolTip, point, bar.mapToGlobal(point));
            QVERIFY(QApplication::sendEvent(&bar, &help));
        };
        tipAt(bar.chipRect(2).center());
        QCOMPARE(QToolTip::text(), QStringLiteral("영상 — 오른쪽 클릭: 이름 바꾸기"));
        // A fixed chip's tip says that it is fixed, in place of the hint about renaming.
        tipAt(bar.chipRect(7).center());
        QCOMPARE(QToolTip::text(), QStringLiteral("AI트랙 (고정 카테고리)"));
        tipAt(bar.searchRect().center());
        QCOMPARE(QToolTip::text(), QStringLiteral("입력 검색"));
    }

    void dropsOnChips()
    {
        CategoryBar bar;
        bar.resize(700, 24);
        QSignalSpy dropped(&bar, &CategoryBar::inputDroppedOnCategory);
        const QUuid key = QUuid::createUuid();
        // Kept here for the whole test, because drag events point to their mime data without
        // owning it.
        const auto keys = keyData(key);
        const auto files = fileData();
        const QPoint five = bar.chipRect(5).center();
        const QPoint off(bar.searchRect().right() + 30, 10);

        // Files are refused already on entering, whatever actions the drag offers, because they
        // carry no input key.
        QDragEnterEvent enterFiles(five, Qt::CopyAction | Qt::MoveAction, files.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&bar, &enterFiles);
        QVERIFY(!enterFiles.isAccepted());
        QDragEnterEvent enter(five, Qt::MoveAction, keys.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&bar, &enter);
        QVERIFY(enter.isAccepted());

        QDragMoveEvent over(five, Qt::MoveAction, keys.get(), Qt::LeftButton, {});
        deliver(&bar, over);
        QVERIFY(over.isAccepted());
        QCOMPARE(bar.dropTarget(), 5);
        const QImage image = bar.grab().toImage();
        // The drop target's white outline, 2 pixels wide along its left side.
        QCOMPARE(image.pixelColor(bar.chipRect(5).left(), bar.chipRect(5).center().y()), QColor(Qt::white));
        QDragMoveEvent away(off, Qt::MoveAction, keys.get(), Qt::LeftButton, {});
        deliver(&bar, away);
        QVERIFY(!away.isAccepted());
        // Leaving the chips for an empty part of the bar clears the marked chip as well as
        // refusing the move.
        QCOMPARE(bar.dropTarget(), -1);
        QDragMoveEvent filesOver(five, Qt::MoveAction, files.get(), Qt::LeftButton, {});
        deliver(&bar, filesOver);
        QVERIFY(!filesOver.isAccepted());
        QCOMPARE(bar.dropTarget(), -1);
        // Marks chip 5 again, so that the leave event has something to clear.
        deliver(&bar, over);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&bar, &leave);
        QCOMPARE(bar.dropTarget(), -1);

        QDropEvent drop(five, Qt::MoveAction, keys.get(), Qt::LeftButton, {});
        deliver(&bar, drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.last().at(0).toUuid(), key);
        QCOMPARE(dropped.last().at(1).toInt(), 5);
        // The fixed categories cannot be renamed but do take drops. The bar only reports key and
        // category; what the drop means is up to whoever receives the signal.
        for (int category : {0, 7}) {
            QDropEvent fixed(bar.chipRect(category).center(), Qt::MoveAction, keys.get(), Qt::LeftButton, {});
            deliver(&bar, fixed);
            QCOMPARE(dropped.last().at(1).toInt(), category);
        }
        QDropEvent offChips(off, Qt::MoveAction, keys.get(), Qt::LeftButton, {});
        deliver(&bar, offChips);
        QDropEvent dropFiles(five, Qt::MoveAction, files.get(), Qt::LeftButton, {});
        deliver(&bar, dropFiles);
        QVERIFY(!offChips.isAccepted() && !dropFiles.isAccepted());
        // One drop on chip 5 and one on each fixed chip; the drop beside the chips and the dropped
        // file added none.
        QCOMPARE(dropped.size(), 3);
    }

    void dropsOnTiles()
    {
        Strip strip;
        // Spying starts after the strip is filled, so the AddInput calls are not counted.
        QSignalSpy executed(&strip.engine, &Engine::functionExecuted);
        const QList<ui::InputTile*> tiles = strip.bar.tiles();
        const auto fifth = keyData(strip.keys[4]);
        const auto files = fileData();

        QDragEnterEvent enter(strip.centreOf(1), Qt::CopyAction | Qt::MoveAction, fifth.get(), Qt::LeftButton, {});
        QApplication::sendEvent(strip.container(), &enter);
        QVERIFY(enter.isAccepted());
        // The drag offers copy and move, and the strip settles on move, since a drop reorders
        // inputs.
        QCOMPARE(enter.dropAction(), Qt::MoveAction);
        QCOMPARE(strip.bar.highlight(), tiles[1]);
        QVERIFY(tiles[1]->dropHighlight());
        // Over its own tile a drag stays accepted but nothing is highlighted, as a drop there
        // would move nothing.
        QDragMoveEvent own(strip.centreOf(4), Qt::MoveAction, fifth.get(), Qt::LeftButton, {});
        deliver(strip.container(), own);
        QVERIFY(own.isAccepted());
        QCOMPARE(strip.bar.highlight(), nullptr);
        QVERIFY(!tiles[1]->dropHighlight());
        QDragMoveEvent filesOver(strip.centreOf(1), Qt::MoveAction, files.get(), Qt::LeftButton, {});
        deliver(strip.container(), filesOver);
        QVERIFY(!filesOver.isAccepted());
        // Brings the highlight back, so that the leave has one to remove.
        QApplication::sendEvent(strip.container(), &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(strip.container(), &leave);
        QCOMPARE(strip.bar.highlight(), nullptr);

        // On its own tile, between tiles, or without the key: no call.
        const QPoint gap(tiles[0]->geometry().right() + 2, tiles[0]->y() + 10);
        // Such a drop is accepted although it calls nothing.
        for (const QPoint& point : {strip.centreOf(4), gap}) {
            QDropEvent drop(point, Qt::MoveAction, fifth.get(), Qt::LeftButton, {});
            deliver(strip.container(), drop);
            QVERIFY(drop.isAccepted());
        }
        QDropEvent dropFiles(strip.centreOf(1), Qt::CopyAction, files.get(), Qt::LeftButton, {});
        deliver(strip.container(), dropFiles);
        QVERIFY(!dropFiles.isAccepted());
        // A well-formed key that no input has, as when the input was removed during the drag.
        const auto gone = keyData(QUuid::createUuid());
        QDropEvent dropGone(strip.centreOf(1), Qt::MoveAction, gone.get(), Qt::LeftButton, {});
        deliver(strip.container(), dropGone);
        QCOMPARE(executed.size(), 0);
        // Positions count from 1, so the tile at index 1 answers 2, and 0 means there is no tile
        // to move to.
        QCOMPARE(strip.bar.dropTargetNumber(strip.centreOf(1), strip.keys[4]), 2);
        QCOMPARE(strip.bar.dropTargetNumber(gap, strip.keys[4]), 0);

        QApplication::sendEvent(strip.container(), &enter);
        QDropEvent drop(strip.centreOf(1), Qt::MoveAction, fifth.get(), Qt::LeftButton, {});
        deliver(strip.container(), drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(strip.bar.highlight(), nullptr);
        QCOMPARE(executed.size(), 1);
        const FunctionCall call = executed.last().at(0).value<FunctionCall>();
        QCOMPARE(call.function, QStringLiteral("MoveInput"));
        // The call names the input by key and not by number, with the new position as text.
        QCOMPARE(call.input, text(strip.keys[4]));
        QCOMPARE(call.value, QStringLiteral("2"));
        // The moved input takes the target's place and the others shift right: keys 0 1 2 3 4
        // become 0 4 1 2 3.
        QCOMPARE(strip.engine.state().inputs.at(1).key, strip.keys[4]);
        QCOMPARE(strip.engine.state().inputs.at(2).key, strip.keys[1]);
    }

    void failedMoveReachesStatus()
    {
        Strip strip;
        QSignalSpy status(&strip.bar, &ui::InputBar::statusMessage);
        // A handler that refuses every move stands for the engine saying no.
        strip.engine.reg(
            QStringLiteral("MoveInput"),
            [](const FunctionCall&) { return FunctionResult::failure(QStringLiteral("Value must be an input position 1-5.")); },
            false, FunctionTable::Replaces);
        // The first input goes onto the fourth tile, a move that would be carried out with the
        // usual handler.
        const auto first = keyData(strip.keys[0]);
        QDropEvent drop(strip.centreOf(3), Qt::MoveAction, first.get(), Qt::LeftButton, {});
        deliver(strip.container(), drop);
        // The refusal reaches the status line once, with the engine's wording unchanged, and the
        // inputs keep their order.
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("Value must be an input position 1-5."));
        QCOMPARE(strip.engine.state().inputs.at(0).key, strip.keys[0]);
    }
};

// Supplies main() with the QApplication that widgets and qApp need. The test class is declared in
// this source file, so its moc code has to be included after it.
QTEST_MAIN(CategoryBarTest)
#include "tst_categorybar.moc"
