// The input tile and the strip offscreen: the size functions and geometry
// tables, hit testing, the strip colours, the tooltips, the calls each
// click sends (read back from the engine) and the strip's rebuild, wrap
// and filter rules.
#include "ai/aiwindows.h"
#include "call/callwindows.h"
#include "comments/commentwindows.h"
#include "youtube/youtubewindows.h"
#include "engine/engine.h"
#include "graphics/graphicwindows.h"
#include "i18n/fonts.h"
#include "livepen/livepenwindows.h"
#include "news/core/newswindows.h"
#include "titles/titlewindows.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/categories.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv;
using Tile = ui::InputTile;

namespace {

// Drives input tiles and the strip against a real engine and checks rectangles, pixels, tooltips,
// menus and the function calls that clicks produce. Each test loads inputs into a fresh engine,
// builds tiles over the panel context and sends mouse events or engine calls, then reads the
// result from the tile, the engine state or a signal spy. Feature windows are replaced by one
// recording double registered in the context, so a tile can be seen both with and without them. A
// lone tile has to be told to sync its collapsed state, while the strip follows the engine by
// itself. Members are declared clock, engine, context because each is built from the one before.
struct Rig {
    Rig() { engine.newProduction(); }

    // Replaces the production by inputs of these types and titles.
    QList<QUuid> load(const QList<std::pair<InputType, QString>>& inputs)
    {
        // The keys come back in the order of the inputs, so keys[0] is input number 1.
        return loadInputs(engine, inputs);
    }

    // Writes straight into the engine's state, without a dispatched call, to set fields such as
    // hasAudio or rate. The key must belong to a loaded input because the pointer is not checked,
    // and tests that need the field on a tile set it before they build that tile.
    InputItem& item(const QUuid& key) { return *const_cast<InputItem*>(engine.input(key)); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    ui::PanelContext context{engine};
};

// The form without braces is what the tests pass to dispatch, and it is also the form in which a
// recorded call and the drag data carry the key.
QString text(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Both colours differ from the theme's cell colour and the black thumbnail, so one pixel tells
// whether the feature's painter or the tile drew it.
const QColor kRemoteColour(255, 0, 255);
const QColor kLivePenColour(0, 0, 255);

// A feature's whole context menu, one entry, for inputs of one type; every
// question is noted in asked.
bool answerMenu(QStringList& asked, QWidget* parent, const InputItem& input, InputType type, const QString& entry,
                ui::MenuSlot& menu)
{
    // The question is noted before the type is checked, so a refusal is recorded too. That is how
    // featureMenus can verify the order in which the tile asks its features.
    asked << entry;
    if (input.type != type)
        return false;
    // The slot owns the menu although the menu also has a Qt parent. Destroying a child removes it
    // from its parent, so this is sound as long as the slot goes before the parent widget does.
    menu = std::make_unique<QMenu>(parent);
    menu->addAction(entry);
    return true;
}

// The title or the call menu (their interfaces share inputMenu's signature
// but for what the menu is built over: the window's context or the engine).
template <class Base, class Over> class MenuFor final : public Base {
public:
    MenuFor(QStringList& asked, QString entry, InputType type) : asked_(asked), entry_(std::move(entry)), type(type) {}
    // Leaves the slot untouched and returns false for another type, which makes the tile go on to
    // the next feature.
    bool inputMenu(QWidget* parent, Over&, const InputItem& input, ui::MenuSlot& menu) override
    {
        return answerMenu(asked_, parent, input, type, entry_, menu);
    }

private:
    // A reference to the list shared by the menu doubles, so that questions to different features
    // land in one sequence.
    QStringList& asked_;
    QString entry_;

public:
    // The one input type this menu answers for.
    InputType type;
};

// The graphic input's menu (its interface, unlike the title and call ones,
// hands back a new menu).
class GraphicMenu final : public ui::GraphicInputMenu {
public:
    explicit GraphicMenu(QStringList& asked) : asked_(asked) {}
    // Does not look at the input's type: the tile itself must ask for graphic inputs alone. A
    // question for another type would show up as an extra entry in the asked list. The caller
    // takes over the returned menu.
    QMenu* inputMenu(QWidget* parent, Engine&, const InputItem&) override
    {
        asked_ << QStringLiteral("Graphic menu");
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Graphic menu"));
        return menu;
    }

private:
    QStringList& asked_;
};

// Every other window folder's piece of the tile, answering what the test
// sets and keeping what the tile asked of it.
class FeatureParts final : public ui::YouTubeNotices,
                           public ui::CommentTileBadge,
                           public ui::RemoteTileCells,
                           public ui::NewsContentEditors,
                           public ui::NewsLayoutMenu,
                           public ui::LivePenTileStatus,
                           public ui::AiAudioTiles,
                           public ui::MixControls {
public:
    // Registers plain pointers, so this object must live as long as any tile that uses the
    // context. The title, call and graphic menus are separate objects because their inputMenu
    // signatures would collide here: the call menu's matches the YouTube one and the graphic
    // menu's matches the comments one, and a single override would then answer for both.
    void provideTo(ui::PanelContext& context)
    {
        context.provide<ui::YouTubeNotices>(this);
        context.provide<ui::TitleInputMenu>(&titles);
        context.provide<ui::CallInputMenu>(&calls);
        context.provide<ui::GraphicInputMenu>(&graphics);
        context.provide<ui::CommentTileBadge>(this);
        context.provide<ui::RemoteTileCells>(this);
        context.provide<ui::NewsContentEditors>(this);
        context.provide<ui::NewsLayoutMenu>(this);
        context.provide<ui::LivePenTileStatus>(this);
        context.provide<ui::AiAudioTiles>(this);
        context.provide<ui::MixControls>(this);
    }

    // YouTube.
    bool channelBlocked(const Engine&, int channel) const override { return blocked.contains(channel); }
    QString blockedTip(const Engine&, int channel) const override { return QStringLiteral("held back %1").arg(channel); }
    QString policyNotice() const override { return {}; }
    QString policyNoticeShort() const override { return {}; }
    QString policyHelp() const override { return QStringLiteral("policy help"); }
    void openGraphicsDialog(QWidget*, Engine&, const QUuid&) override {}
    QString firstTimeNotice(const Engine&) override { return {}; }
    ui::YouTubeTileBadge tileBadge(const Engine&, const InputItem&) const override { return badge; }
    // Keeps the height the tile asked with, so that a test can check it against the badge
    // rectangle. The list is mutable because the interface method is const.
    int tileBadgeMinWidth(const Engine&, const InputItem&, int height) const override
    {
        badgeHeights << height;
        return badgeMinWidth;
    }
    // Fills the whole rectangle with the colour it was handed, so a pixel in the badge reveals
    // which text colour the tile chose for the cell's state.
    void paintTileBadge(QPainter& painter, const QRect& rect, const Engine&, const InputItem&,
                        const QColor& colour) const override
    {
        painter.fillRect(rect, colour);
    }
    QString tileTooltip(const Engine&, const InputItem&) const override { return youtubeTip; }
    // Limited to YouTube inputs, so turning the rule on must leave the other tiles of the same
    // context unchanged.
    bool soundHeldOffAir(const Engine&, const InputItem& input) const override
    {
        return soundHeld && input.type == InputType::YouTube;
    }
    QString soundRuleText() const override { return QStringLiteral("sound rule"); }
    bool inputMenu(QWidget* parent, Engine&, const InputItem& input, ui::MenuSlot& menu) override
    {
        return answerMenu(menusAsked, parent, input, InputType::YouTube, QStringLiteral("YouTube menu"), menu);
    }

    // Comments, live pen.
    QString tileBadge(const InputItem&, QColor* colour) const override
    {
        *colour = commentColour;
        return commentText;
    }
    QMenu* inputMenu(QWidget* parent, Engine&, const InputItem&) override
    {
        menusAsked << QStringLiteral("Comments menu");
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Comments menu"));
        return menu;
    }
    void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine&, const InputItem&) const override
    {
        // Notes the rectangle the tile passes, then paints a block inset by 10 on each side. For
        // the thumbnail at 22,0 of 208 by 117 the block starts at 32,10, so a test can sample a
        // point near the middle.
        livePenRects << thumbnail;
        painter.fillRect(thumbnail.adjusted(10, 10, -10, -10), kLivePenColour);
    }
    QMenu* livePenMenu(QWidget* parent, Engine&, const InputItem&) override
    {
        menusAsked << QStringLiteral("Live pen menu");
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("Live pen menu"));
        return menu;
    }

    // Remote cells.
    bool tileCell(const InputItem&, int cell) const override { return remoteCells.contains(cell); }
    // A call for a cell outside remoteCells paints nothing, which leaves the tile's own cell face
    // visible. Cell 0 is Loop and cell 1 is Play.
    void paintTileCell(QPainter& painter, const InputItem&, int cell, const QRect& rect) const override
    {
        if (remoteCells.contains(cell))
            painter.fillRect(rect, kRemoteColour);
    }
    // Answers for either cell, used or not, so a tooltip asked for directly can be told from one
    // that hit testing suppressed.
    QString tileTip(const InputItem&, int cell) const override { return QStringLiteral("remote %1").arg(cell); }
    void tileClick(QWidget* tile, Engine&, const InputItem&, int cell) override { remoteClicks << std::pair{tile, cell}; }

    // News editors and layout menu, AI audio, mix controls.
    bool hasContentEditor(const Engine&, const QUuid&) const override { return editor; }
    // Records the attempt even when it reports failure. The answer of hasContentEditor and the
    // success of opening are separate switches, because the tile uses the first for its tooltip
    // and the second to decide whether to ask for the input settings.
    bool openContentEditor(Engine&, const QUuid& key, QWidget*) override
    {
        editorsOpened << key;
        return editorOpens;
    }
    void appendMenu(ui::MenuSlot& menu, QWidget* parent, Engine&, const QUuid&) override
    {
        append(menu, parent, QStringLiteral("Layout"));
    }
    void appendRoleMenu(ui::MenuSlot& menu, QWidget* parent, Engine&, const QUuid&) override
    {
        append(menu, parent, QStringLiteral("AI roles"));
    }
    // Notes the tile and the key together, so a test can tell which tile was attached for which
    // input.
    void attachTile(QWidget* tile, Engine&, const QUuid& key) override { attached << std::pair{tile, key}; }
    void openFor(Engine&, const QUuid& key, QWidget* parent) override { mixOpened << std::pair{key, parent}; }

    QList<int> blocked;
    ui::YouTubeTileBadge badge;
    int badgeMinWidth = 0;
    mutable QList<int> badgeHeights;
    QString youtubeTip;
    bool soundHeld = false;
    // Written by this object and through references by the three menu members below; it is
    // declared before them because their initialisers bind to it.
    QStringList menusAsked;
    MenuFor<ui::TitleInputMenu, ui::PanelContext> titles{menusAsked, QStringLiteral("Title menu"), InputType::Title};
    MenuFor<ui::CallInputMenu, Engine> calls{menusAsked, QStringLiteral("Call menu"), InputType::VideoCall};
    GraphicMenu graphics{menusAsked};
    QString commentText;
    QColor commentColour;
    // Mutable, as the painting method that fills it is const. It grows with each paint, so a test
    // clears it before the grab it wants to count.
    mutable QList<QRect> livePenRects;
    QList<int> remoteCells;
    QList<std::pair<QWidget*, int>> remoteClicks;
    bool editor = false;
    bool editorOpens = false;
    QList<QUuid> editorsOpened;
    QList<std::pair<QWidget*, QUuid>> attached;
    QList<std::pair<QUuid, QWidget*>> mixOpened;

private:
    static void append(ui::MenuSlot& menu, QWidget* parent, const QString& entry)
    {
        // The slot may be empty when no feature and no speed menu filled it. Then a menu is made
        // and the entry comes first; otherwise a separator goes in front, as in "Title menu", "-",
        // "AI roles".
        if (!menu)
            menu = std::make_unique<QMenu>(parent);
        else
            menu->addSeparator();
        menu->addAction(entry);
    }
};

// A rig whose context has every feature piece.
struct FeatureRig : Rig {
    // The member parts is complete before this body runs, so the registered pointers are valid. It
    // is destroyed before the context in the base, so tiles must be gone by then; the tests
    // declare them after the rig.
    FeatureRig() { parts.provideTo(context); }
    FeatureParts parts;
};

// Turns a menu into a list of texts, with "-" for a separator, so a whole menu can be compared in
// one step, its grouping included.
QStringList entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

namespace {

// count inputs of one kind, titled "<stem> 1" and up.
QList<std::pair<InputType, QString>> manyInputs(int count, const QString& stem)
{
    QList<std::pair<InputType, QString>> inputs;
    // Counting from 1 makes the title agree with the input's number: keys[995] is "Colour 996".
    for (int i = 1; i <= count; ++i)
        inputs.append({InputType::Colour, QStringLiteral("%1 %2").arg(stem).arg(i)});
    return inputs;
}

// Runs passes of the event loop until the strip's slices are done (at most
// a bounded number of them); true when they are.
bool settle(ui::InputBar& bar)
{
    // The bound turns slices that never finish into a failed check instead of a hang. The return
    // value must be verified, since leaving the loop does not by itself mean the strip is done.
    for (int pass = 0; pass < 20000 && bar.slicesPending(); ++pass)
        QCoreApplication::processEvents();
    return !bar.slicesPending();
}

// The strip's view in its container's coordinates, and the band of one
// view's height above and below it where tiles are made.
QRect viewOf(const ui::InputBar& bar)
{
    // Scrolling moves the container up, so its y is the negative scroll offset: scrolled by 300 it
    // sits at -300 and the view starts at 300 in container coordinates, the system placeOf uses.
    return QRect(0, -bar.widget()->y(), bar.viewport()->width(), bar.viewport()->height());
}
QRect nearOf(const ui::InputBar& bar)
{
    // The reach is at least one tile high, so a very low viewport still has a band around it. With
    // a viewport 420 high scrolled to 1000, the band runs from 580 to 1839.
    const int reach = std::max(bar.viewport()->height(), bar.tileHeight());
    return viewOf(bar).adjusted(0, -reach, 0, reach);
}
// Counts places in the layout, whether or not a tile exists for them, which gives the expected
// number of tiles independently of the tiles made.
int placesWithin(const ui::InputBar& bar, const QRect& area)
{
    int count = 0;
    for (const QUuid& key : bar.shownKeys())
        count += bar.placeOf(key).intersects(area) ? 1 : 0;
    return count;
}

// The strip shows exactly the engine's inputs: the layout holds every input
// that has the search text in its title, in input order; each place in view
// has its tile there, shown, with the input's number and title and the
// programme and preview marks; the tiles are in input order, each of an
// input that is there.
void checkStrip(ui::InputBar& bar, const Engine& engine, const QString& search = QString())
{
    // The expectation is built from the engine alone, so it does not depend on what the strip
    // kept. A failing check in here returns from this helper only; a caller with more steps must
    // look at currentTestFailed before it goes on.
    QList<QUuid> expected;
    for (const InputItem& input : engine.state().inputs) {
        if (search.isEmpty() || input.title.contains(search, Qt::CaseInsensitive))
            expected.append(input.key);
    }
    QCOMPARE(bar.shownKeys(), expected);
    const QRect view = viewOf(bar);
    int inView = 0;
    for (const QUuid& key : std::as_const(expected)) {
        const QRect place = bar.placeOf(key);
        QVERIFY(place.isValid());
        // Outside the view a tile may or may not exist, depending on the slices and the scroll
        // history, so nothing is required of it.
        if (!place.intersects(view))
            continue;
        ++inView;
        ui::InputTile* tile = bar.tileFor(key);
        QVERIFY2(tile, qPrintable(engine.input(key)->title));
        QVERIFY(tile->isVisibleTo(&bar));
        QCOMPARE(tile->geometry(), place);
        // Looks the tile up again by position, which catches a tile that is drawn in one place and
        // registered in another.
        QCOMPARE(bar.tileAt(place.center()), tile);
        QCOMPARE(tile->fullTitle(), QStringLiteral("%1 %2").arg(engine.numberOf(key)).arg(engine.input(key)->title));
        // Programme is tested first: an input that is in both programme and preview has to show
        // the programme colour.
        const QColor strip = tile->stripLook().background;
        if (key == engine.state().program)
            QCOMPARE(strip, theme::program());
        else if (key == engine.state().preview)
            QCOMPARE(strip, theme::preview());
        else
            QCOMPARE(strip, theme::palette().strip);
    }
    // Without this, a strip with no place in view would pass, because the loop above would have
    // checked nothing.
    QVERIFY(inView > 0 || expected.isEmpty());
    int previous = 0;
    for (ui::InputTile* tile : bar.tiles()) {
        const int number = engine.numberOf(tile->key());
        // Strictly rising numbers rule out a wrong order and a second tile for the same input.
        // Starting from 0 also requires each number to be at least 1.
        QVERIFY(number > previous);
        previous = number;
    }
}

} // namespace

// Each test builds its own rig, so no engine state passes from one to the next; the fonts and the
// theme are shared by the whole run. Coordinates in the tests are for the default width of 208
// unless a width is set.
class InputTileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots. Text widths and the expected colours depend
    // on it, so nothing here may be moved into a single test.
    void initTestCase()
    {
        fonts::ensureBundled();
        theme::apply(*qApp);
    }

    // Widths are held to 208 to 400. In these rows the strip is 22 wide at 208 and gains 1 for
    // each 16 more, so 224 gives 23 and 400 gives 34. The widget is the strip plus the tile width:
    // 23 + 224 = 247.
    void sizes_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("strip");
        QTest::addColumn<QSize>("widget");
        QTest::newRow("below the range") << 100 << 22 << QSize(230, 158);
        QTest::newRow("208") << 208 << 22 << QSize(230, 158);
        QTest::newRow("224") << 224 << 23 << QSize(247, 167);
        QTest::newRow("400") << 400 << 34 << QSize(434, 266);
        QTest::newRow("above the range") << 500 << 34 << QSize(434, 266);
    }
    void sizes()
    {
        QFETCH(int, asked);
        QFETCH(int, strip);
        QFETCH(QSize, widget);
        QCOMPARE(Tile::stripWidthFor(asked), strip);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        // Resizes an existing tile, while the geometry test passes the width to the constructor;
        // both ways have to end at the same layout.
        tile.setTileWidth(asked);
        QCOMPARE(tile.stripWidth(), strip);
        QCOMPARE(tile.size(), widget);
        // 300 times 9/16 is 168.75, rounded to 169, and 41 more makes 210.
        QCOMPARE(Tile::tileHeightForWidth(300), 210);
    }

    // The rectangles are given by their corner pixels, both inside. S is the strip width, T the
    // thumbnail height and H the whole height. The cell rows start at T + 1 and T + 21 and are 19
    // high at either width; only the horizontal measures grow with the tile.
    void geometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        // W = 208: S = 22, T = 117, H = 158.
        QTest::newRow("208 go") << 208 << "go" << QRect(QPoint(114, 118), QPoint(146, 136));
        QTest::newRow("208 cut") << 208 << "cut" << QRect(QPoint(148, 118), QPoint(180, 136));
        QTest::newRow("208 loop") << 208 << "loop" << QRect(QPoint(182, 118), QPoint(205, 136));
        QTest::newRow("208 play") << 208 << "play" << QRect(QPoint(207, 118), QPoint(229, 136));
        // The Audio cell spans the columns of Go and Cut above it, 114 to 180, including the gap
        // between them.
        QTest::newRow("208 audio") << 208 << "audio" << QRect(QPoint(114, 138), QPoint(180, 156));
        QTest::newRow("208 monitor") << 208 << "monitor" << QRect(QPoint(182, 138), QPoint(205, 156));
        QTest::newRow("208 settings") << 208 << "settings" << QRect(QPoint(207, 138), QPoint(229, 156));
        // Close takes the full width of the strip and runs to the last row of the widget, 157, one
        // pixel lower than the cells beside it.
        QTest::newRow("208 close") << 208 << "close" << QRect(QPoint(0, 138), QPoint(21, 157));
        QTest::newRow("208 body") << 208 << "body" << QRect(QPoint(0, 0), QPoint(229, 116));
        // An unknown name gives an empty rectangle rather than the body.
        QTest::newRow("208 other name") << 208 << "volume" << QRect();
        // W = 400: S = 34, T = 225, H = 266, k = 400 / 208.
        QTest::newRow("400 go") << 400 << "go" << QRect(QPoint(211, 226), QPoint(273, 244));
        // The last cell ends at the right edge, 34 + 400 - 1 = 433, so the scaled columns leave no
        // rest there.
        QTest::newRow("400 settings") << 400 << "settings" << QRect(QPoint(390, 246), QPoint(433, 264));
        QTest::newRow("400 close") << 400 << "close" << QRect(QPoint(0, 246), QPoint(33, 265));
        QTest::newRow("400 audio") << 400 << "audio" << QRect(QPoint(211, 246), QPoint(339, 264));
    }
    void geometry()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0], nullptr, width);
        QCOMPARE(tile.namedCellRect(name), expected);
    }

    // Overlay cells are 22 wide with a gap of 1, so they start at 22, 45, 68 and 91. The second
    // row repeats these columns 20 pixels lower, which puts cell 8 under cell 4. Index 9 is out of
    // range and gives an empty rectangle.
    void smallCellsAndMarks()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 1), QRect(QPoint(22, 118), QPoint(43, 136)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 2), QRect(QPoint(45, 118), QPoint(66, 136)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 8), QRect(QPoint(91, 138), QPoint(112, 156)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 9), QRect());
        QCOMPARE(tile.meterRect(), QRect(QPoint(221, 3), QPoint(227, 113)));
        QCOMPARE(tile.categoryMarkRect(), QRect(QPoint(4, 121), QPoint(17, 134)));
        QCOMPARE(tile.cellRect(Tile::Hit(12)), QRect());
    }

    // The last column is the overlay number, or 0 where the hit has none.
    void hitTesting_data()
    {
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("hit");
        QTest::addColumn<int>("index");
        QTest::newRow("thumbnail") << false << QPoint(100, 50) << int(Tile::Body) << 0;
        QTest::newRow("strip") << false << QPoint(10, 130) << int(Tile::Body) << 0;
        QTest::newRow("close") << false << QPoint(10, 150) << int(Tile::Close) << 0;
        QTest::newRow("overlay 1") << false << QPoint(30, 125) << int(Tile::OverlayCell) << 1;
        QTest::newRow("overlay 6") << false << QPoint(50, 145) << int(Tile::OverlayCell) << 6;
        // Overlay 1 ends at 43 and overlay 2 starts at 45, so 44 belongs to neither.
        QTest::newRow("gap") << false << QPoint(44, 125) << int(Tile::None) << 0;
        QTest::newRow("go") << false << QPoint(120, 125) << int(Tile::GoCell) << 0;
        QTest::newRow("cut") << false << QPoint(160, 125) << int(Tile::CutCell) << 0;
        // A colour does not play, so its Loop cell is dead although it has a rectangle.
        QTest::newRow("loop of a colour") << false << QPoint(190, 125) << int(Tile::None) << 0;
        QTest::newRow("audio") << false << QPoint(150, 145) << int(Tile::AudioCell) << 0;
        QTest::newRow("monitor") << false << QPoint(190, 145) << int(Tile::MonitorCell) << 0;
        QTest::newRow("settings") << false << QPoint(220, 145) << int(Tile::SettingsCell) << 0;
        // Basic mode takes away overlay 6, Audio and Settings as targets, while overlay 1, Monitor
        // and Go keep working at the same places.
        QTest::newRow("basic overlay 6") << true << QPoint(50, 145) << int(Tile::None) << 0;
        QTest::newRow("basic overlay 1") << true << QPoint(30, 125) << int(Tile::OverlayCell) << 1;
        QTest::newRow("basic audio") << true << QPoint(150, 145) << int(Tile::None) << 0;
        QTest::newRow("basic monitor") << true << QPoint(190, 145) << int(Tile::MonitorCell) << 0;
        QTest::newRow("basic settings") << true << QPoint(220, 145) << int(Tile::None) << 0;
        QTest::newRow("basic go") << true << QPoint(120, 125) << int(Tile::GoCell) << 0;
    }
    void hitTesting()
    {
        QFETCH(bool, basic);
        QFETCH(QPoint, point);
        QFETCH(int, hit);
        QFETCH(int, index);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        tile.setBasicMode(basic);
        // Starting from -1 proves that hitTest writes the index even when nothing is hit.
        int got = -1;
        QCOMPARE(int(tile.hitTest(point, &got)), hit);
        QCOMPARE(got, index);
    }

    // A video has working Loop and Play cells until basic mode is set. The second half then folds
    // the tile down to its strip and back.
    void playableAndCollapsed()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Video, "Clip"}});
        Tile tile(rig.context, keys[0]);
        QCOMPARE(tile.hitTest(QPoint(190, 125)), Tile::LoopCell);
        QCOMPARE(tile.hitTest(QPoint(220, 125)), Tile::PlayCell);
        tile.setBasicMode(true);
        QCOMPARE(tile.hitTest(QPoint(190, 125)), Tile::None);

        rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True");
        // There is no strip here to pass the engine's change on, so the tile has to be synced by
        // hand before its size is read.
        tile.syncCollapsed();
        QCOMPARE(tile.size(), QSize(26, 158));
        // This point is the Close cell of an open tile. A folded one has no cells, so the whole
        // strip counts as body and a click there cannot remove the input.
        QCOMPARE(tile.hitTest(QPoint(3, 150)), Tile::Body);
        QCOMPARE(tile.hitTest(QPoint(30, 50)), Tile::None);
        QCOMPARE(tile.cellRect(Tile::Close), QRect());
        QCOMPARE(tile.toolTipAt(QPoint(5, 50)), QStringLiteral("1 Clip"));
        QSignalSpy settings(&tile, &Tile::settingsRequested);
        // A double click on a folded tile must not ask for the settings; the right click after it
        // unfolds the tile instead.
        QTest::mouseDClick(&tile, Qt::LeftButton, {}, QPoint(5, 50));
        QCOMPARE(settings.count(), 0);
        QTest::mouseClick(&tile, Qt::RightButton, {}, QPoint(5, 50));
        tile.syncCollapsed();
        QVERIFY(!rig.engine.input(keys[0])->collapsed);
        QCOMPARE(tile.width(), 230);
    }

    void stripLook()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "C"}, {InputType::Colour, "D"}});
        // B goes to preview again after the cut, so the test starts from A in programme and B in
        // preview whatever the cut does to preview.
        rig.engine.dispatch("PreviewInput", text(keys[1]));
        rig.engine.dispatch("Cut", text(keys[0]));
        rig.engine.dispatch("PreviewInput", text(keys[1]));
        rig.engine.dispatch("SetInputProperty", text(keys[1]), "Category,3");
        rig.engine.dispatch("SetInputProperty", text(keys[2]), "Category,1");
        QCOMPARE(rig.engine.state().program, keys[0]);
        QCOMPARE(rig.engine.state().preview, keys[1]);
        Tile programme(rig.context, keys[0]);
        Tile preview(rig.context, keys[1]);
        Tile category(rig.context, keys[2]);
        Tile plain(rig.context, keys[3]);
        QCOMPARE(programme.stripLook().background, theme::program());
        QCOMPARE(programme.stripLook().text, theme::programText());
        QVERIFY(!programme.stripLook().mark.isValid());
        QCOMPARE(preview.stripLook().background, theme::preview());
        // The strip has one background. When programme or preview takes it, the category colour
        // moves to the small mark; when the category itself fills the strip, as for C, no mark is
        // needed and the text turns dark.
        QCOMPARE(preview.stripLook().mark, QColor(25, 211, 255));
        QCOMPARE(category.stripLook().background, QColor(255, 210, 31));
        QCOMPARE(category.stripLook().text, QColor(11, 13, 15));
        QVERIFY(!category.stripLook().mark.isValid());
        QCOMPARE(plain.stripLook().background, theme::palette().strip);
        QCOMPARE(plain.stripLook().text, theme::palette().text);

        const QImage picture = category.grab().toImage();
        // The first point lies in the strip, the second in the thumbnail, so the category colour
        // must stop at the strip's edge.
        QCOMPARE(picture.pixelColor(2, 60), QColor(255, 210, 31));
        QCOMPARE(picture.pixelColor(100, 50), QColor(Qt::black));

        QCOMPARE(programme.stripTip(), QStringLiteral("PGM: 송출 중"));
        QCOMPARE(preview.stripTip(), QStringLiteral("PVW: 미리보기에 있음 · 카테고리: 그래픽"));
        // A is now in both programme and preview, and the tip names programme alone.
        rig.engine.dispatch("PreviewInput", text(keys[0]));
        QCOMPARE(programme.stripTip(), QStringLiteral("PGM: 송출 중"));
    }

    // A tile painted once and then changed paints what a new tile of the
    // same input paints, and the change shows.
    void repaintAfterChange_data()
    {
        // The names basic and width are not engine functions; they stand for changes made on the
        // tile itself and are handled apart from the dispatched ones.
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        QTest::newRow("renamed") << 0 << "SetInputName" << "Another title";
        QTest::newRow("programme") << 0 << "Cut" << "";
        QTest::newRow("preview") << 0 << "PreviewInput" << "";
        QTest::newRow("category") << 0 << "SetInputProperty" << "Category,2";
        QTest::newRow("moved") << 0 << "MoveInput" << "3";
        QTest::newRow("collapsed") << 0 << "SetInputCollapsed" << "True";
        QTest::newRow("overlay on") << 0 << "OverlayInput1" << "";
        QTest::newRow("overlay preview") << 0 << "PreviewOverlayInput3" << "";
        QTest::newRow("loop") << 2 << "Loop" << "";
        // The Loop and Audio rows use input 2, the video, since a colour has neither playback nor
        // sound to show.
        QTest::newRow("muted") << 2 << "Audio" << "";
        QTest::newRow("basic mode") << 0 << "basic" << "";
        QTest::newRow("wider") << 0 << "width" << "320";
    }

    void repaintAfterChange()
    {
        QFETCH(int, input);
        QFETCH(QString, function);
        QFETCH(QString, value);
        Rig rig;
        const QList<QUuid> keys = rig.load(
            {{InputType::Colour, "One"}, {InputType::Colour, "Two"}, {InputType::Video, "Clip"}});
        rig.item(keys[2]).hasAudio = true;
        const QUuid key = keys[input];
        Tile tile(rig.context, key);
        // The first grab makes the tile paint, so anything it keeps from that paint is in place
        // before the change.
        const QImage before = tile.grab().toImage();
        Tile fresh(rig.context, key);
        // Applied to the old and to the new tile alike, so both reach the same mode, width and
        // folded state and only leftovers of the earlier paint could differ.
        const auto apply = [&](Tile& t) {
            if (function == QLatin1String("basic"))
                t.setBasicMode(true);
            else if (function == QLatin1String("width"))
                t.setTileWidth(value.toInt());
            t.syncCollapsed();
        };
        if (function != QLatin1String("basic") && function != QLatin1String("width"))
            QVERIFY(rig.engine.dispatch(function, text(key), value).ok);
        apply(tile);
        const QImage after = tile.grab().toImage();
        Tile expected(rig.context, key);
        apply(expected);
        // Two checks are needed: equality with a new tile finds stale parts, and the difference
        // from the first picture finds a change that neither tile draws.
        QCOMPARE(after, expected.grab().toImage());
        QVERIFY(after != before);
    }

    // Tooltips are composed when asked for, so the same tile gives a new text after the category
    // changes, with no update call between.
    void tooltips()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Red"}, {InputType::AudioInput, "Mic"}});
        Tile tile(rig.context, keys[0]);
        // toolTipAt puts the number and title in front of the body's text; tooltipFor, used in
        // other tests, returns the text without them.
        QCOMPARE(tile.toolTipAt(QPoint(100, 50)),
                 QStringLiteral("1 Red\n클릭 = Preview, 더블클릭 = 입력 설정, 끌어서 다른 입력 위에 놓기 = 순서 이동, 제목 오른쪽 클릭 = 접기"));
        QCOMPARE(tile.toolTipAt(QPoint(10, 150)), QStringLiteral("입력 닫기 (실행 취소 가능)"));
        QCOMPARE(tile.toolTipAt(QPoint(30, 125)),
                 QStringLiteral("오버레이 1: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인"));
        QCOMPARE(tile.toolTipAt(QPoint(120, 125)), QStringLiteral("GO: RovodAvur"));
        QCOMPARE(tile.toolTipAt(QPoint(160, 125)), QStringLiteral("컷: 이 입력을 즉시 송출"));
        QCOMPARE(tile.toolTipAt(QPoint(150, 145)), QStringLiteral("이 입력 오디오 켜기/끄기 (오디오가 없는 입력)"));
        QCOMPARE(tile.toolTipAt(QPoint(190, 145)), QStringLiteral("큰 미리보기 창 열기/닫기"));
        QCOMPARE(tile.toolTipAt(QPoint(220, 145)), QStringLiteral("입력 설정"));
        rig.engine.dispatch("SetInputProperty", text(keys[0]), "Category,4");
        QCOMPARE(tile.toolTipAt(QPoint(220, 145)), QStringLiteral("입력 설정 (카테고리: 자막)"));
        QCOMPARE(tile.tooltipFor(Tile::None), QString());

        // Set before the tile is built. With sound, an audio input shows bus cells in place of the
        // overlay cells: the first is the master M, the second bus A, whose tip says that it is
        // not in use.
        rig.item(keys[1]).hasAudio = true;
        Tile mic(rig.context, keys[1]);
        QVERIFY(mic.busCells());
        QCOMPARE(mic.toolTipAt(QPoint(30, 125)), QStringLiteral("M (마스터)로 보내기: 클릭 = 켜기/끄기"));
        QCOMPARE(mic.toolTipAt(QPoint(50, 125)),
                 QStringLiteral("버스 A: 쓰지 않는 버스 (설정 > 오디오 출력에서 켜면 보낼 수 있음)"));
        QCOMPARE(mic.toolTipAt(QPoint(150, 145)), QStringLiteral("이 입력 오디오 켜기/끄기"));
    }

    // Each row names the first engine call a click must cause, with its value. A right click on an
    // overlay cell previews the overlay instead of switching it, and a right click on the strip
    // folds the tile, even over Close.
    void clicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        QTest::newRow("thumbnail") << int(Qt::LeftButton) << QPoint(100, 50) << "PreviewInput" << "";
        QTest::newRow("overlay 1") << int(Qt::LeftButton) << QPoint(30, 125) << "OverlayInput1" << "";
        QTest::newRow("overlay 6 right") << int(Qt::RightButton) << QPoint(50, 145) << "PreviewOverlayInput6" << "";
        QTest::newRow("cut") << int(Qt::LeftButton) << QPoint(160, 125) << "Cut" << "";
        QTest::newRow("monitor") << int(Qt::LeftButton) << QPoint(190, 145) << "InputPreviewShowHide" << "";
        QTest::newRow("strip right") << int(Qt::RightButton) << QPoint(10, 60) << "SetInputCollapsed" << "True";
        QTest::newRow("close right") << int(Qt::RightButton) << QPoint(10, 150) << "SetInputCollapsed" << "True";
        QTest::newRow("close") << int(Qt::LeftButton) << QPoint(10, 150) << "RemoveInput" << "";
        QTest::newRow("go") << int(Qt::LeftButton) << QPoint(120, 125) << "RovodAvur" << "";
    }
    void clicks()
    {
        QFETCH(int, button);
        QFETCH(QPoint, point);
        QFETCH(QString, function);
        QFETCH(QString, value);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Colour, "B"}});
        auto* tile = new Tile(rig.context, keys[1]);
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        // QTest delivers the event straight to the widget, so the tile does not have to be shown.
        QTest::mouseClick(tile, Qt::MouseButton(button), {}, point);
        QVERIFY(!executed.isEmpty());
        // Only the first recorded call is compared; the engine may execute others as a result of
        // it.
        const auto call = executed.first().at(0).value<FunctionCall>();
        QCOMPARE(call.function, function);
        QCOMPARE(call.input, text(keys[1]));
        QCOMPARE(call.value, value);
        // A click must be marked as the operator's own action, so that it can be told from calls
        // of other origins.
        QCOMPARE(call.origin, Origin::Operator);
        delete tile;
    }

    void clicksThatSendNothing()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::AudioInput, "Mic"}});
        rig.item(keys[1]).hasAudio = true;
        Tile colour(rig.context, keys[0]);
        Tile mic(rig.context, keys[1]);
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        // Four refused clicks come first and are counted together: a cell without its function, a
        // button that has no meaning, an unused bus and a cell hidden by basic mode.
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(150, 145));  // audio without audio
        QTest::mouseClick(&colour, Qt::MiddleButton, {}, QPoint(160, 125));
        QTest::mouseClick(&mic, Qt::LeftButton, {}, QPoint(50, 125));  // bus A not in use
        colour.setBasicMode(true);
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(50, 145));
        QCOMPARE(executed.count(), 0);
        // The same tile does send for the master bus, which shows that the silence before was the
        // tile's decision and not a dead click.
        QTest::mouseClick(&mic, Qt::LeftButton, {}, QPoint(30, 125));
        QCOMPARE(executed.count(), 1);
        QCOMPARE(executed.first().at(0).value<FunctionCall>().function, QStringLiteral("AudioBus"));
        QCOMPARE(executed.first().at(0).value<FunctionCall>().value, QStringLiteral("M"));

        QSignalSpy settings(&colour, &Tile::settingsRequested);
        colour.setBasicMode(false);
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(220, 145));
        QTest::mouseDClick(&colour, Qt::LeftButton, {}, QPoint(100, 50));
        // One request from the Settings cell and one from the double click. The cell works again
        // because basic mode was switched off just before.
        QCOMPARE(settings.count(), 2);
    }

    void menusAndDrag()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Video, "Clip"}, {InputType::Colour, "C"}});
        Tile tile(rig.context, keys[1]);
        // The tile hands over menus it creates, so each is held by a unique_ptr declared after the
        // tile and goes first.
        std::unique_ptr<QMenu> cog(tile.createCogMenu());
        const QList<QAction*> entries = cog->actions();
        QCOMPARE(entries.at(0)->text(), QStringLiteral("가상 입력 만들기"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("스냅샷 만들기"));
        QMenu* move = entries.at(2)->menu();
        QVERIFY(move);
        QCOMPARE(move->actions().size(), 3);
        // The submenu has one entry for each place. The tile's own place, the second of three, is
        // checked and disabled because moving there would change nothing.
        QVERIFY(move->actions().at(1)->isChecked() && !move->actions().at(1)->isEnabled());
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        move->actions().at(2)->trigger();
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("MoveInput"));
        QCOMPARE(executed.last().at(0).value<FunctionCall>().value, QStringLiteral("3"));

        // Slightly off 1, to show that the checked speed is found by nearness: an exact comparison
        // with 1.0004 would leave every entry unchecked.
        rig.item(keys[1]).rate = 1.0004;
        std::unique_ptr<QMenu> speed(tile.createInputMenu());
        QVERIFY(speed);
        // The first two entries are a heading and a separator, so the six speeds start at index 2
        // and 1 x is number 3 among them.
        const QList<QAction*> rates = speed->actions().mid(2);
        QCOMPARE(rates.size(), 6);
        QCOMPARE(rates.at(1)->text(), QStringLiteral("0.5 x"));
        QVERIFY(rates.at(3)->isChecked() && !rates.at(1)->isChecked());
        rates.at(1)->trigger();
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("SetRate"));
        // The call carries two decimals, "0.50", although the menu shows "0.5 x".
        QCOMPARE(executed.last().at(0).value<FunctionCall>().value, QStringLiteral("0.50"));
        Tile colour(rig.context, keys[0]);
        // A colour has no menu of its own, and without features nothing is appended, so the result
        // is null and callers have to check it.
        QVERIFY(!colour.createInputMenu());

        std::unique_ptr<QMimeData> data(tile.dragData());
        QCOMPARE(data->data(Tile::kKeyMime), text(keys[1]).toLatin1());
        // The size fits the body of 230 by 117 scaled to a width of 160: 160 * 117 / 230 is 81.4,
        // cut to 81.
        QCOMPARE(tile.dragPicture().size(), QSize(160, 81));
    }

    // The remote feature's Loop and Play cells of an input that does not
    // play: hit only where the feature uses them, with its tooltip, its
    // click and its painting; a tile without the feature has no such cells.
    void remoteCells()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Phone"}, {InputType::Video, "Clip"}});
        // Play alone is in use at first, so Loop serves as the counter-example on the same tile.
        rig.parts.remoteCells = {1};
        Tile tile(rig.context, keys[0]);
        const QPoint loop(190, 125);
        const QPoint play(215, 125);
        QCOMPARE(tile.hitTest(loop), Tile::None);
        QCOMPARE(tile.hitTest(play), Tile::PlayCell);
        QCOMPARE(tile.toolTipAt(play), QStringLiteral("remote 1"));
        // Asking by cell skips hit testing, so a tip comes back even for a cell that cannot be hit
        // at the moment.
        QCOMPARE(tile.tooltipFor(Tile::LoopCell), QStringLiteral("remote 0"));
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        QTest::mouseClick(&tile, Qt::LeftButton, {}, play);
        // The feature takes the click itself. An engine call as well would run the action twice.
        QCOMPARE(executed.count(), 0);
        QCOMPARE(rig.parts.remoteClicks, (QList<std::pair<QWidget*, int>>{{&tile, 1}}));
        QImage picture = tile.grab().toImage();
        QCOMPARE(picture.pixelColor(play), kRemoteColour);
        QCOMPARE(picture.pixelColor(loop), theme::palette().cell);

        // Painted over the kept picture of the cells: a change shows at once.
        rig.parts.remoteCells = {0, 1};
        QCOMPARE(tile.hitTest(loop), Tile::LoopCell);
        picture = tile.grab().toImage();
        QCOMPARE(picture.pixelColor(loop), kRemoteColour);

        // Basic mode hides both; a playable input keeps its own cells.
        tile.setBasicMode(true);
        // The feature still claims cell 1; the tile's mode decides first.
        QCOMPARE(tile.hitTest(play), Tile::None);
        QCOMPARE(tile.grab().toImage().pixelColor(play), theme::palette().cell);
        Tile clip(rig.context, keys[1]);
        QCOMPARE(clip.toolTipAt(play), QStringLiteral("재생/일시정지"));
        // Cell 1 is claimed for this input too, yet a video keeps PlayPause and its own tip: the
        // feature is used only where the tile has no playback of its own.
        QTest::mouseClick(&clip, Qt::LeftButton, {}, play);
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("PlayPause"));
        QCOMPARE(rig.parts.remoteClicks.size(), 1);
        QVERIFY(clip.grab().toImage().pixelColor(play) != kRemoteColour);

        Rig bare;
        const QList<QUuid> bareKeys = bare.load({{InputType::Colour, "Phone"}});
        Tile plain(bare.context, bareKeys[0]);
        QCOMPARE(plain.hitTest(play), Tile::None);
        QCOMPARE(plain.tooltipFor(Tile::PlayCell), QString());
    }

    // A YouTube input's badge in the Audio cell: its rectangle, its
    // painting in the cell's colours, the tooltips and the sound rule.
    void youtubeBadge_data()
    {
        // The Audio cell covers 114 to 180. The badge lies 2 pixels inside it and leaves room for
        // the speaker at the left, which gives 130 to 178, 49 pixels.
        QTest::addColumn<QString>("badgeText");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("no badge") << "" << false << 0 << false << QRect();
        QTest::newRow("text") << "LIVE" << false << 49 << false << QRect(QPoint(130, 140), QPoint(178, 154));
        QTest::newRow("overlays hidden") << "" << true << 0 << false << QRect(QPoint(130, 140), QPoint(178, 154));
        // One pixel more than fits beside the speaker, so the badge takes the speaker's place too
        // and starts at 116, which gives it 63 pixels.
        QTest::newRow("too wide beside the speaker") << "LIVE" << false << 50 << false
                                                     << QRect(QPoint(116, 140), QPoint(178, 154));
        // In basic mode the badge has the whole inner width at once, even with a minimum of 0.
        QTest::newRow("basic mode") << "LIVE" << false << 0 << true << QRect(QPoint(116, 140), QPoint(178, 154));
    }
    void youtubeBadge()
    {
        QFETCH(QString, badgeText);
        QFETCH(bool, hidden);
        QFETCH(int, minWidth);
        QFETCH(bool, basic);
        QFETCH(QRect, expected);
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::YouTube, "Talk"}, {InputType::Colour, "Red"}});
        rig.item(keys[0]).hasAudio = true;
        // The badge's own colour is red on purpose of contrast: the checks below expect the cell's
        // text colour to reach the painter instead.
        rig.parts.badge = {badgeText, QColor(Qt::red), hidden, {}, false};
        rig.parts.badgeMinWidth = minWidth;
        Tile tile(rig.context, keys[0]);
        tile.setBasicMode(basic);
        QCOMPARE(tile.youtubeBadgeRect(), expected);
        // The height asked for must be that of the final rectangle, 140 to 154. The check is
        // skipped in the other cases because the list could be empty there, and last() needs an
        // entry.
        if (!basic && !expected.isEmpty())
            QCOMPARE(rig.parts.badgeHeights.last(), 15);
        const QImage picture = tile.grab().toImage();
        const QRect audio = tile.cellRect(Tile::AudioCell);
        if (expected.isEmpty()) {
            QCOMPARE(picture.pixelColor(audio.left() + 1, audio.top() + 1), QColor(46, 196, 182));
        } else {
            // Lit face, badge in the lit text colour; plain faces in basic mode.
            const QColor badgeColour = basic ? theme::palette().cellText : QColor(6, 32, 27);
            QCOMPARE(picture.pixelColor(expected.center()), badgeColour);
            // The pixel just right of the badge still has the cell's face, so the badge does not
            // spill over its margin.
            QCOMPARE(picture.pixelColor(expected.right() + 1, expected.center().y()),
                     basic ? theme::palette().cell : QColor(46, 196, 182));
        }
        Tile red(rig.context, keys[1]);
        QCOMPARE(red.youtubeBadgeRect(), QRect());
        // Folding hides the Audio cell, and the badge has to go with it.
        QVERIFY(rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True").ok);
        tile.syncCollapsed();
        QCOMPARE(tile.youtubeBadgeRect(), QRect());
    }

    void youtubeTipsAndSoundRule()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::YouTube, "Talk"}, {InputType::Colour, "Red"}});
        rig.item(keys[0]).hasAudio = true;
        rig.parts.badge = {QStringLiteral("LIVE"), QColor(Qt::red), true, {}, false};
        // The first line equals the input's title. The tile drops such a line, since the title is
        // already shown above the tip, and keeps the text whole when the first line is something
        // else, as in the second case.
        rig.parts.youtubeTip = QStringLiteral("Talk\nChannel\nLive now");
        Tile tile(rig.context, keys[0]);
        const QString click =
            QStringLiteral("클릭 = Preview, 더블클릭 = 입력 설정, 끌어서 다른 입력 위에 놓기 = 순서 이동, 제목 오른쪽 클릭 = 접기");
        QCOMPARE(tile.tooltipFor(Tile::Body), QStringLiteral("Channel\nLive now\n") + click);
        rig.parts.youtubeTip = QStringLiteral("Channel\nLive now");
        QCOMPARE(tile.tooltipFor(Tile::Body), QStringLiteral("Channel\nLive now\n") + click);
        // The badge's text and the policy help come before the cell's ordinary tip. When the sound
        // is held, the rule replaces that last line and the two others stay.
        QCOMPARE(tile.tooltipFor(Tile::AudioCell), QStringLiteral("LIVE\npolicy help\n이 입력 오디오 켜기/끄기"));

        // Held off air: the rule's text, a click that sends nothing, the
        // not-live face.
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(170, 145));
        // The click works before the rule is on, so the unchanged count afterwards can only come
        // from the rule.
        QCOMPARE(executed.count(), 1);
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("Audio"));
        rig.parts.soundHeld = true;
        QCOMPARE(tile.tooltipFor(Tile::AudioCell), QStringLiteral("LIVE\npolicy help\nsound rule"));
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(170, 145));
        QCOMPARE(executed.count(), 1);
        const QImage held = tile.grab().toImage();
        Tile fresh(rig.context, keys[0]);
        // The rule changed without any engine call, so the old tile must notice it when it paints;
        // a new tile shows what the picture should be.
        QCOMPARE(held, fresh.grab().toImage());
        QCOMPARE(held.pixelColor(tile.youtubeBadgeRect().center()), theme::palette().cellText);
        QCOMPARE(held.pixelColor(tile.cellRect(Tile::AudioCell).topLeft()), theme::palette().cell);

        // Other inputs take no YouTube lines.
        Tile red(rig.context, keys[1]);
        QCOMPARE(red.tooltipFor(Tile::AudioCell), QStringLiteral("이 입력 오디오 켜기/끄기 (오디오가 없는 입력)"));
        QCOMPARE(red.tooltipFor(Tile::Body), click);
    }

    // An overlay channel held back by the YouTube rule: its tip, and the
    // blocked marks over its tally face, redrawn when the rule changes.
    void blockedOverlay()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Logo"}, {InputType::Colour, "Other"}});
        // Channels 1 and 2 are both held, but Logo is on channel 1 alone. A tip and marks appear
        // only where the channel is held and this input is on it, so cell 2 and the other tile
        // keep their ordinary tips.
        rig.parts.blocked = {1, 2};
        QVERIFY(rig.engine.dispatch("OverlayInput1", text(keys[0])).ok);
        Tile tile(rig.context, keys[0]);
        Tile other(rig.context, keys[1]);
        QCOMPARE(tile.toolTipAt(QPoint(30, 125)), QStringLiteral("held back 1"));
        QCOMPARE(tile.toolTipAt(QPoint(50, 125)),
                 QStringLiteral("오버레이 2: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인"));
        QCOMPARE(other.toolTipAt(QPoint(30, 125)),
                 QStringLiteral("오버레이 1: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인"));
        const QRect cell = tile.cellRect(Tile::OverlayCell, 1);
        // Only the cell is compared, so a difference elsewhere in the tile cannot satisfy or spoil
        // the check.
        const QImage marked = tile.grab().toImage().copy(cell);
        rig.parts.blocked.clear();
        const QImage plain = tile.grab().toImage().copy(cell);
        QVERIFY(marked != plain);
        Tile fresh(rig.context, keys[0]);
        QCOMPARE(plain, fresh.grab().toImage().copy(cell));
        // Without the marks the corner shows the programme colour, the face of an overlay that is
        // on.
        QCOMPARE(plain.pixelColor(1, 1), theme::program());
        // An unheld cell shows no marks whatever the rule says.
        rig.parts.blocked = {2};
        QCOMPARE(tile.grab().toImage().copy(cell), plain);
    }

    void commentsBadgeAndLivePen()
    {
        FeatureRig rig;
        const QList<QUuid> keys =
            rig.load({{InputType::Comments, "Chat"}, {InputType::LivePen, "Pen"}, {InputType::Colour, "Red"}});
        rig.parts.commentText = QStringLiteral("12 NEW");
        rig.parts.commentColour = QColor(255, 0, 255);
        Tile chat(rig.context, keys[0]);
        const QImage picture = chat.grab().toImage();
        // The badge is as wide as its text in the bold 11 font plus 12, at most 200. It starts 4
        // pixels right of the thumbnail's left edge, 22 + 4 = 26, and ends 4 above its bottom, at
        // 112.
        const int l = std::min(QFontMetrics(theme::uiFont(11, true)).horizontalAdvance(rig.parts.commentText) + 12, 200);
        const QRect badge(QPoint(26, 95), QPoint(22 + l + 3, 112));
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 22; x < 230; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Smoothed letter edges blend into the black ground, so the test accepts a range
                // of magenta instead of the exact colour. Each such pixel must lie within the
                // badge.
                if (c.red() > 150 && c.blue() > 150 && c.green() < 100) {
                    QVERIFY2(badge.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++coloured;
                }
            }
        }
        // Without a minimum, a badge that is never painted would pass the loop above.
        QVERIFY(coloured > 10);
        // The ground: black at alpha 190 over the black thumbnail.
        QCOMPARE(picture.pixelColor(badge.left() + 2, badge.center().y()), QColor(Qt::black));
        // An empty badge paints nothing: as a tile without the feature.
        rig.parts.commentText.clear();
        Rig bare;
        const QList<QUuid> bareKeys = bare.load({{InputType::Comments, "Chat"}});
        Tile without(bare.context, bareKeys[0]);
        QCOMPARE(chat.grab().toImage(), without.grab().toImage());
        Tile red(rig.context, keys[2]);

        Tile pen(rig.context, keys[1]);
        // Emptied right before the grab, so the list holds exactly the calls of one paint.
        rig.parts.livePenRects.clear();
        const QImage penPicture = pen.grab().toImage();
        // One call with the thumbnail alone, without the strip or the cells: 22 to the right, 208
        // by 117.
        QCOMPARE(rig.parts.livePenRects, (QList<QRect>{QRect(22, 0, 208, 117)}));
        QCOMPARE(penPicture.pixelColor(120, 60), kLivePenColour);
        rig.parts.livePenRects.clear();
        // The tile asks the live pen feature for inputs of its own type only; a colour must not
        // reach it.
        red.grab();
        QVERIFY(rig.parts.livePenRects.isEmpty());
    }

    // The context menu: the first feature that answers gives the whole
    // menu, else the tile's own of a playable input; the AI audio and layout
    // entries follow, making a menu where there is none.
    void featureMenus_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("expected");
        // Starts with a separator because a menu already exists in these rows. The colour row has
        // none, so its list begins with "AI roles" itself.
        const QStringList appended{"-", "AI roles", "-", "Layout"};
        QTest::newRow("title") << int(InputType::Title) << QStringList{"Title menu"}
                               << QStringList{"Title menu"} + appended;
        // A feature that declines is followed by the next. The title menu is asked in every row,
        // while the comments, live pen and graphic rows go from it straight to their own menu.
        QTest::newRow("call") << int(InputType::VideoCall) << QStringList{"Title menu", "Call menu"}
                              << QStringList{"Call menu"} + appended;
        QTest::newRow("youtube") << int(InputType::YouTube) << QStringList{"Title menu", "Call menu", "YouTube menu"}
                                 << QStringList{"YouTube menu"} + appended;
        QTest::newRow("comments") << int(InputType::Comments) << QStringList{"Title menu", "Comments menu"}
                                  << QStringList{"Comments menu"} + appended;
        QTest::newRow("live pen") << int(InputType::LivePen) << QStringList{"Title menu", "Live pen menu"}
                                  << QStringList{"Live pen menu"} + appended;
        QTest::newRow("graphic") << int(InputType::Graphic) << QStringList{"Title menu", "Graphic menu"}
                                 << QStringList{"Graphic menu"} + appended;
        QTest::newRow("colour") << int(InputType::Colour) << QStringList{"Title menu", "Call menu", "YouTube menu"}
                                << QStringList{"AI roles", "-", "Layout"};
    }
    void featureMenus()
    {
        QFETCH(int, type);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, expected);
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType(type), "A"}});
        Tile tile(rig.context, keys[0]);
        std::unique_ptr<QMenu> menu(tile.createInputMenu());
        QVERIFY(menu);
        // Compares the whole sequence, so an extra question after a feature has answered would
        // fail as well.
        QCOMPARE(rig.parts.menusAsked, asked);
        QCOMPARE(entries(menu.get()), expected);
        // The tile is the parent, so a menu that nobody deletes goes with the tile.
        QCOMPARE(menu->parent(), &tile);
    }

    void speedMenuWithFeatures()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::Video, "Clip"}});
        Tile tile(rig.context, keys[0]);
        std::unique_ptr<QMenu> menu(tile.createInputMenu());
        const QStringList texts = entries(menu.get());
        // The first text is the heading and is left out here. The speed entries follow because
        // every feature declined the video, and the appended entries come last.
        QCOMPARE(texts.mid(1), (QStringList{"-", "0.25 x", "0.5 x", "0.75 x", "1 x", "1.5 x", "2 x", "-", "AI roles",
                                            "-", "Layout"}));
        // A right click on the thumbnail runs it at the pointer.
        QTest::mouseClick(&tile, Qt::RightButton, {}, QPoint(100, 50));
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(entries(popup), texts);
        // Two menus were built, one directly and one by the click, and each asked three features:
        // 2 * 3 = 6.
        QCOMPARE(rig.parts.menusAsked.size(), 6);
        popup->close();
    }

    void cogMenuAndAttach()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        QWidget window;
        // The window owns this tile. It is declared after the rig, so the tile is destroyed while
        // the engine and the features still exist.
        auto* mix = new Tile(rig.context, keys[0], &window);
        // Attaching happens in the constructor, once, before anything is shown or clicked.
        QCOMPARE(rig.parts.attached, (QList<std::pair<QWidget*, QUuid>>{{mix, keys[0]}}));
        std::unique_ptr<QMenu> cog(mix->createCogMenu());
        QCOMPARE(entries(cog.get()).mid(0, 3), (QStringList{"가상 입력 만들기", "믹스 제어...", "스냅샷 만들기"}));
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        cog->actions().at(1)->trigger();
        QCOMPARE(executed.count(), 0);
        // The entry opens the mix controls over the tile's window, not over the tile, and sends no
        // engine call.
        QCOMPARE(rig.parts.mixOpened, (QList<std::pair<QUuid, QWidget*>>{{keys[0], &window}}));
        Tile red(rig.context, keys[1]);
        std::unique_ptr<QMenu> plain(red.createCogMenu());
        QVERIFY(!entries(plain.get()).contains(QStringLiteral("믹스 제어...")));

        // Without the mix controls there is no entry.
        Rig bare;
        const QList<QUuid> bareKeys = bare.load({{InputType::Mix, "Mix"}});
        Tile lone(bare.context, bareKeys[0]);
        std::unique_ptr<QMenu> bareCog(lone.createCogMenu());
        QCOMPARE(entries(bareCog.get()).mid(0, 2), (QStringList{"가상 입력 만들기", "스냅샷 만들기"}));
    }

    // The Settings cell opens a content editor where the input has one,
    // and the input settings when none opened.
    void contentEditor()
    {
        FeatureRig rig;
        const QList<QUuid> keys = rig.load({{InputType::Quote, "Quote"}});
        Tile tile(rig.context, keys[0]);
        QSignalSpy settings(&tile, &Tile::settingsRequested);
        // A point in the Settings cell; the same click is used with and without an editor.
        const QPoint cog(220, 145);
        QCOMPARE(tile.toolTipAt(cog), QStringLiteral("입력 설정"));
        QTest::mouseClick(&tile, Qt::LeftButton, {}, cog);
        QCOMPARE(settings.count(), 1);
        // The editor is tried even though hasContentEditor said no. It reported that nothing
        // opened, so the tile went on to the settings request counted above.
        QCOMPARE(rig.parts.editorsOpened, QList<QUuid>{keys[0]});
        rig.parts.editor = true;
        rig.parts.editorOpens = true;
        QCOMPARE(tile.toolTipAt(cog), QStringLiteral("내용 편집 (입력 설정은 편집 창의 [입력 설정...])"));
        QTest::mouseClick(&tile, Qt::LeftButton, {}, cog);
        // The count stays at 1: an editor that opened takes the place of the settings request.
        QCOMPARE(settings.count(), 1);
        QCOMPARE(rig.parts.editorsOpened.size(), 2);
    }

    void stripRebuildAndLayout()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Camera 1"}, {InputType::Colour, "Logo"}, {InputType::Colour, "Clip"}});
        ui::InputBar bar(rig.context);
        // The view is 500 wide. Tiles are 230 wide with a margin of 2 and a gap of 4, so the
        // second starts at 2 + 230 + 4 = 236. A third would end at 700 and wraps to the next row,
        // at 2 + 158 + 5 = 165.
        bar.resize(500, 400);
        bar.show();
        QList<ui::InputTile*> tiles = bar.tiles();
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0]->pos(), QPoint(2, 2));
        QCOMPARE(tiles[1]->pos(), QPoint(236, 2));
        QCOMPARE(tiles[2]->pos(), QPoint(2, 165));
        // The two rows end at 323, but the container fills the viewport, so there is no bare area
        // below them.
        QCOMPARE(bar.widget()->height(), 400);
        QCOMPARE(bar.tileAt(QPoint(240, 10)), tiles[1]);
        // The first tile ends at 231 and the second starts at 236, so 234 falls in the gap and
        // finds nothing.
        QCOMPARE(bar.tileAt(QPoint(234, 10)), nullptr);

        rig.engine.dispatch("AddInput", QString(), "Colour");
        QCOMPARE(bar.tiles().size(), 4);
        // The same objects are kept when the list grows. The strip adds what is missing and does
        // not rebuild the rest, so pointers and kept pictures survive.
        QCOMPARE(bar.tiles().mid(0, 3), tiles);
        rig.engine.dispatch("RemoveInput", text(keys[1]));
        QCOMPARE(bar.tiles().size(), 3);
        QVERIFY(!bar.tiles().contains(tiles[1]));
        // The removed tile leaves the list and is hidden at once, but the object can still be
        // asked here, before the event loop has run again.
        QVERIFY(tiles[1]->isHidden());
        QCOMPARE(bar.tiles().at(1), tiles[2]);
        QCOMPARE(tiles[2]->pos(), QPoint(236, 2));

        bar.setSearch("cam");
        // A tile that the search leaves out is hidden, not destroyed; the same pointer is shown
        // again when the search is cleared.
        QVERIFY(tiles[0]->isVisibleTo(&bar) && !tiles[2]->isVisibleTo(&bar));
        bar.setSearch(QString());
        rig.engine.dispatch("SetInputProperty", text(keys[2]), "Category,3");
        bar.setCategoryFilter(3);
        QVERIFY(!tiles[0]->isVisibleTo(&bar) && tiles[2]->isVisibleTo(&bar));
        // The filtered strip closes up: the remaining tile moves to the first place instead of
        // staying where it was.
        QCOMPARE(tiles[2]->pos(), QPoint(2, 2));
        // No input has category 5, so this is the empty strip; its container still has the height
        // of the viewport.
        bar.setCategoryFilter(5);
        QCOMPARE(bar.widget()->height(), bar.viewport()->height());
        bar.setCategoryFilter(0);

        rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True");
        QCOMPARE(tiles[0]->width(), 26);
        // A folded tile is 26 wide, so its neighbour starts at 2 + 26 + 4 = 32.
        QCOMPARE(tiles[2]->pos(), QPoint(32, 2));

        bar.resize(200, 400);
        // The view is now narrower than one open tile. The strip still places one tile in each row
        // and does not wrap without end or leave one out.
        QCOMPARE(tiles[0]->pos(), QPoint(2, 2));
        QCOMPARE(tiles[2]->pos(), QPoint(2, 165));

        bar.setHighlight(tiles[2]);
        QVERIFY(tiles[2]->dropHighlight());
        // Passing null clears the mark from the tile that had it.
        bar.setHighlight(nullptr);
        QVERIFY(!tiles[2]->dropHighlight());

        bar.setTileWidth(400);
        QCOMPARE(tiles[2]->size(), QSize(434, 266));
        bar.setBasicMode(true);
        QVERIFY(tiles[2]->basicMode());
    }

    // A production of 997 inputs arriving at a strip: it is laid out at
    // once, but its tiles are made in slices across passes of the event
    // loop, only in and near the view; once they are done, and after each
    // scroll, the view shows exactly the engine's inputs.
    void largeStripInSlices()
    {
        Rig rig;
        ui::InputBar bar(rig.context);
        bar.resize(1300, 420);
        bar.show();
        // At most five tiles are made in one slice, which leaves work pending long enough for the
        // test to look at the state in between.
        bar.setSliceLimit(5);
        const QList<QUuid> keys = rig.load(manyInputs(997, QStringLiteral("Colour")));
        QCOMPARE(bar.shownKeys().size(), 997);
        // The first slice runs within the load itself, before any event is processed, while the
        // layout already knows all 997 places.
        QCOMPARE(bar.tiles().size(), 5);
        QVERIFY(bar.slicesPending());
        // Sent while tiles are still missing. Those made later have to pick up programme and
        // preview from the engine's state, as they were not there when it changed.
        rig.engine.dispatch("Cut", text(keys[1]));
        rig.engine.dispatch("PreviewInput", text(keys[2]));
        QVERIFY(settle(bar));
        checkStrip(bar, rig.engine);
        if (QTest::currentTestFailed())
            return;
        // Exactly the places in and near the view have tiles. With five in a row and six rows in
        // reach, that is about 30 of 997.
        QCOMPARE(bar.tiles().size(), placesWithin(bar, nearOf(bar)));
        QVERIFY(bar.tiles().size() < 100);

        // The end of the list, then back up a view at a time: the tiles
        // follow, and those far out of view go once there are many.
        QScrollBar* scroll = bar.verticalScrollBar();
        scroll->setValue(scroll->maximum());
        QVERIFY(settle(bar));
        checkStrip(bar, rig.engine);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(bar.tileFor(keys.last()));
        // The last two inputs are in view and have tiles, so the colours must change at once; the
        // strip is checked without waiting for slices.
        rig.engine.dispatch("Cut", text(keys[995]));
        rig.engine.dispatch("PreviewInput", text(keys[996]));
        checkStrip(bar, rig.engine);
        if (QTest::currentTestFailed())
            return;
        // The loop ends before it reaches 0, so the top of the list is set and checked separately
        // below.
        for (int value = scroll->maximum(); value > 0; value -= bar.viewport()->height()) {
            scroll->setValue(value);
            QVERIFY(settle(bar));
            // Tiles out of reach may be kept, up to kSpareTiles of them, beyond those near the
            // view. This limit keeps a long scroll from ending with a tile for each input.
            QVERIFY(bar.tiles().size() <= ui::InputBar::kSpareTiles + placesWithin(bar, nearOf(bar)));
        }
        scroll->setValue(0);
        QVERIFY(settle(bar));
        checkStrip(bar, rig.engine);
        QVERIFY(bar.tiles().size() <= ui::InputBar::kSpareTiles + placesWithin(bar, nearOf(bar)));
        // The tile made at the end of the list is far away by now and must have been dropped.
        QVERIFY(!bar.tileFor(keys[995]));
    }

    // A change that arrives while the slices of a large list are still
    // under way ends with the strip showing the engine's inputs.
    void changeWhileSlicing_data()
    {
        // The changes touch inputs at the head of the list, near the view, where the slices are at
        // work.
        QTest::addColumn<QString>("change");
        QTest::newRow("another list") << "another list";
        QTest::newRow("an input removed") << "removed";
        QTest::newRow("an input moved") << "moved";
        QTest::newRow("an input renamed") << "renamed";
        QTest::newRow("an input collapsed") << "collapsed";
        QTest::newRow("a search") << "search";
        QTest::newRow("cut and preview") << "cut";
    }
    void changeWhileSlicing()
    {
        QFETCH(QString, change);
        Rig rig;
        ui::InputBar bar(rig.context);
        bar.resize(1300, 420);
        bar.show();
        bar.setSliceLimit(3);
        QList<QUuid> keys = rig.load(manyInputs(997, QStringLiteral("Colour")));
        // One pass of the event loop, so the change arrives between two slices and not before the
        // first. With three tiles to a slice, the work cannot be finished yet.
        QCoreApplication::processEvents();
        QVERIFY(bar.slicesPending());
        const QList<ui::InputTile*> before = bar.tiles();
        QString search;
        if (change == "another list") {
            // The key list is replaced too, because the old keys no longer name anything in the
            // engine.
            keys = rig.load(manyInputs(600, QStringLiteral("Other")));
            for (ui::InputTile* tile : before)
                QVERIFY(!bar.tiles().contains(tile));
        } else if (change == "removed") {
            QVERIFY(rig.engine.dispatch("RemoveInput", text(keys[1])).ok);
        } else if (change == "moved") {
            QVERIFY(rig.engine.dispatch("MoveInput", text(keys[0]), "7").ok);
        } else if (change == "renamed") {
            QVERIFY(rig.engine.dispatch("SetInputName", text(keys[3]), "Renamed").ok);
        } else if (change == "collapsed") {
            QVERIFY(rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True").ok);
        } else if (change == "search") {
            search = QStringLiteral("colour 99");
            // The text is kept for checkStrip, which has to apply the same filter to the engine's
            // inputs.
            bar.setSearch(search);
        } else if (change == "cut") {
            QVERIFY(rig.engine.dispatch("Cut", text(keys[4])).ok);
            QVERIFY(rig.engine.dispatch("PreviewInput", text(keys[5])).ok);
        }
        // Whatever the change was, the slices must still come to an end, and the final state is
        // compared with the engine and not with the state before the change.
        QVERIFY(settle(bar));
        checkStrip(bar, rig.engine, search);
        if (QTest::currentTestFailed())
            return;
        if (change == "collapsed")
            QCOMPARE(bar.tileFor(keys[0])->width(), 26);
        // Number 4 belongs to keys[3], so the new title comes with an unchanged number.
        if (change == "renamed")
            QCOMPARE(bar.tileFor(keys[3])->fullTitle(), QStringLiteral("4 Renamed"));
        if (change == "search")
            QCOMPARE(bar.shownKeys().size(), 9); // "Colour 99" and "Colour 990" to "Colour 997"
    }

    // Real clicks on a tile made after a scroll call the engine.
    void clicksOnAScrolledTile()
    {
        Rig rig;
        ui::InputBar bar(rig.context);
        bar.resize(1300, 420);
        bar.show();
        const QList<QUuid> keys = rig.load(manyInputs(997, QStringLiteral("Colour")));
        // Input 991 is near the end of the list and gets its tile only because of this scroll.
        bar.verticalScrollBar()->setValue(bar.verticalScrollBar()->maximum());
        QVERIFY(settle(bar));
        ui::InputTile* tile = bar.tileFor(keys[990]);
        QVERIFY(tile);
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        // The point is taken from the cell's rectangle, so the test holds at any tile width.
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->namedCellRect("cut").center());
        QCOMPARE(rig.engine.state().program, keys[990]);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->namedCellRect("body").center());
        QCOMPARE(rig.engine.state().preview, keys[990]);
        // Two clicks and two calls: a tile made late must not be connected twice.
        QCOMPARE(executed.size(), 2);
        QCOMPARE(executed.first().at(0).value<FunctionCall>().input, text(keys[990]));
        // The engine's change shows on the tile.
        QCOMPARE(tile->stripLook().background, theme::program());
    }
};

// Supplies main with a QApplication, which widgets need, and the moc output for the class above is
// included after it.
QTEST_MAIN(InputTileTest)
#include "tst_inputtile.moc"
