// The news layout windows offscreen over an engine with the video, news and
// layout areas: the input menu's layout entries and what each one runs, the
// picture provider and the grid helpers, the layout options and the layers
// tab panel, the layout editor with its preset grid, input list and box
// panel, and the box map's geometry, labels, selection and drops. What the
// windows send is read from the engine's executed calls of the operator;
// what they show is read back after the engine changed.
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/layoutgrid.h"
#include "ui/news/layout/layoutboxmap.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/layoutoptions.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/tests/layoutstudio.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using ui::LayoutBoxMap;
using ui::LayoutEditor;
using ui::LayoutLayersPanel;
using ui::LayoutOptions;
using ui::LayoutWindow;

namespace {


// Picks a combo box entry by its data with the keyboard.
void choose(QComboBox* combo, const QVariant& data)
{
    const int target = combo->findData(data);
    QVERIFY(target >= 0);
    combo->setFocus();
    // Home and End jump; other entries are stepped to, one change a step.
    if (target == 0) {
        QTest::keyClick(combo, Qt::Key_Home);
    } else if (target == combo->count() - 1) {
        QTest::keyClick(combo, Qt::Key_End);
    } else {
        const int from = combo->currentIndex();
        for (int step = 0; step < std::abs(target - from); ++step)
            QTest::keyClick(combo, from < target ? Qt::Key_Down : Qt::Key_Up);
    }
    QCOMPARE(combo->currentIndex(), target);
}

// Clicks a check box on its indicator (a wide box takes no click beyond its
// text).
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QListWidgetItem* tileOf(QListWidget* grid, const QString& text)
{
    for (int row = 0; row < grid->count(); ++row) {
        if (grid->item(row)->data(Qt::UserRole).toString() == text)
            return grid->item(row);
    }
    return nullptr;
}

void clickTile(QListWidget* grid, QListWidgetItem* tile)
{
    grid->scrollToItem(tile);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(tile).center());
}

QColor pixel(const QImage& image, QPointF at)
{
    return image.pixelColor(at.toPoint());
}

bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class NewsLayoutsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();

    // The input menu.
    void menuPlace();
    void menuChecks();
    void menuStudio();
    void menuCalls_data();
    void menuCalls();
    // The provider and the grid helpers.
    void helpers();

    // The options and the panel.
    void fixedGap_data();
    void fixedGap();
    void studioBackground();
    void colour();
    void colourDisabled_data();
    void colourDisabled();
    void optionCalls();
    void duration();
    void panel();

    // The editor.
    void noPreset();
    void presetTile();
    void tilePictures();
    void tilesComeInTheOrderAsked();
    void boxPanel();
    void materialTag();
    void gridRebuild();
    void windows();

    // The box map.
    void mapLabels();
    void mapDrop();
    void mapOverlap();
    void mapHover();
    void mapCanvas_data();
    void mapCanvas();

private:
    QTemporaryDir settingsDir_;
};

void NewsLayoutsTest::initTestCase()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_newslayouts"));
}

void NewsLayoutsTest::init()
{
    QSettings().clear();
    ui::LayoutOptions::setColourChooser({});
}

// --- the input menu --------------------------------------------------------------

void NewsLayoutsTest::menuPlace()
{
    Studio s;
    const QUuid plain = s.inputs.at(0);
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));

    // A tile's own menu gains a separator and the submenu, last.
    ui::MenuSlot menu(new QMenu);
    menu->addAction(QStringLiteral("own"));
    ui::layoutui::appendMenu(menu, nullptr, s.engine, s.layout);
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    QVERIFY(actions.at(1)->isSeparator());
    QCOMPARE(actions.at(2)->text(), QStringLiteral("뉴스 화면 구성"));
    QMenu* layout = actions.at(2)->menu();
    QVERIFY(layout);
    QStringList texts;
    for (QAction* action : layout->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{"뉴스 화면 구성 프리셋", "화면 구성 편집...", "자료 상자", "-", "배경", "-", "이름표",
                                 "인물 크기 안내선 (미리보기)", "-", "뉴스 화면 구성 해제 (레이어는 그대로)"}));

    // Another input's menu gets nothing; an empty slot stays empty.
    ui::MenuSlot other(new QMenu);
    other->addAction(QStringLiteral("own"));
    ui::layoutui::appendMenu(other, nullptr, s.engine, plain);
    QCOMPARE(other->actions().size(), 1);
    ui::MenuSlot empty;
    ui::layoutui::appendMenu(empty, nullptr, s.engine, plain);
    QVERIFY(!empty);
    ui::layoutui::appendMenu(empty, nullptr, s.engine, QUuid::createUuid());
    QVERIFY(!empty);

    // An empty slot of a layout input gets the entries directly.
    ui::layoutui::appendMenu(empty, nullptr, s.engine, s.layout);
    QVERIFY(empty);
    QCOMPARE(empty->actions().first()->text(), QStringLiteral("뉴스 화면 구성 프리셋"));

    // Through the kit's service as well.
    ui::MenuSlot served(new QMenu);
    ui::layoutui::menus().appendMenu(served, nullptr, s.engine, s.layout);
    QCOMPARE(served->actions().size(), 2);
}

void NewsLayoutsTest::menuChecks()
{
    Studio s;
    s.makeLayout(QStringLiteral("t111"));
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("t111,card")).ok);
    ui::MenuSlot menu;
    ui::layoutui::appendMenu(menu, nullptr, s.engine, s.layout);
    QMenu* presets = findMenu(menu.get(), QStringLiteral("뉴스 화면 구성 프리셋"));
    QVERIFY(presets);
    QCOMPARE(presets->actions().size(), 4);
    QStringList bold;
    QStringList checked;
    for (int g = 0; g < 4; ++g) {
        QAction* group = presets->actions().at(g);
        QCOMPARE(group->text(), news::presetStyleGroupName(g));
        if (group->font().weight() == QFont::Bold)
            bold.append(group->text());
        QStringList listed;
        for (QAction* preset : group->menu()->actions()) {
            QVERIFY(preset->isCheckable());
            listed.append(preset->text());
            if (preset->isChecked())
                checked.append(group->text() + u'/' + preset->text());
        }
        QStringList expected;
        for (const QString& id : news::presetStyleGroupPresets(g))
            expected.append(news::layoutPresetName(id));
        QCOMPARE(listed, expected);
        // "1:1:1" fits every style, so every group lists it.
        QVERIFY(listed.contains(QStringLiteral("1:1:1")));
    }
    QCOMPARE(bold, QStringList{"카드형"});
    QCOMPARE(checked, QStringList{"카드형/1:1:1"});

    QMenu* background = findMenu(menu.get(), QStringLiteral("배경"));
    QCOMPARE(background->actions().size(), 4);
    // t111 starts with the solid background.
    QStringList on;
    for (QAction* action : background->actions()) {
        if (action->isChecked())
            on.append(action->text());
    }
    QCOMPARE(on, QStringList{"단색 (틈 색)"});
    QVERIFY(findAction(menu.get(), QStringLiteral("이름표"))->isChecked());
    QVERIFY(!findAction(menu.get(), QStringLiteral("인물 크기 안내선 (미리보기)"))->isChecked());
    QVERIFY(s.call(QStringLiteral("LayoutSizeGuides"), QStringLiteral("On"), QString()).ok);
    QVERIFY(s.call(QStringLiteral("LayoutNameTagsOff"), QString()).ok);
    ui::MenuSlot again;
    ui::layoutui::appendMenu(again, nullptr, s.engine, s.layout);
    QVERIFY(findAction(again.get(), QStringLiteral("인물 크기 안내선 (미리보기)"))->isChecked());
    QVERIFY(!findAction(again.get(), QStringLiteral("이름표"))->isChecked());
}

void NewsLayoutsTest::menuStudio()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.call(QStringLiteral("LayoutBackground"), QStringLiteral("studio,") + bare(s.inputs.at(2))).ok);
    ui::MenuSlot menu;
    ui::layoutui::appendMenu(menu, nullptr, s.engine, s.layout);
    QMenu* background = findMenu(menu.get(), QStringLiteral("배경"));
    const QList<QAction*> actions = background->actions();
    QCOMPARE(actions.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!actions.at(i)->isChecked());
    QCOMPARE(actions.at(4)->text(), QStringLiteral("스튜디오 (고른 입력)"));
    QVERIFY(actions.at(4)->isChecked());
    QVERIFY(!actions.at(4)->isEnabled());
}

void NewsLayoutsTest::menuCalls_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("onInput");
    QTest::addColumn<QString>("value");
    const auto row = [](const char* name, QStringList path, const char* function, bool onInput, const char* value) {
        QTest::newRow(name) << path << QString::fromLatin1(function) << onInput << QString::fromUtf8(value);
    };
    row("bleed preset", {"뉴스 화면 구성 프리셋", "꽉 채움", "1:1:1"}, "LayoutSet", true, "t111,bleed");
    row("card preset", {"뉴스 화면 구성 프리셋", "카드형", "2×2"}, "LayoutSet", true, "g22,card");
    row("standard margins", {"뉴스 화면 구성 프리셋", "위아래 여백 · 표준", "사람 + 자료 30/70"}, "LayoutSet", true,
        "pm30,margins,standard");
    row("tall margins", {"뉴스 화면 구성 프리셋", "위아래 여백 · 높은형", "1:1:1"}, "LayoutSet", true,
        "t111,margins,tall");
    row("graphic", {"배경", "그래픽"}, "LayoutBackground", true, "graphic");
    row("blur", {"배경", "흐림 (자료 화면)"}, "LayoutBackground", true, "blur");
    row("solid", {"배경", "단색 (틈 색)"}, "LayoutBackground", true, "solid");
    row("none", {"배경", "없음"}, "LayoutBackground", true, "none");
    row("name tags", {"이름표"}, "LayoutNameTagsOnOff", true, "");
    row("size guides", {"인물 크기 안내선 (미리보기)"}, "LayoutSizeGuides", false, "");
    row("clear", {"뉴스 화면 구성 해제 (레이어는 그대로)"}, "LayoutClear", true, "");
}

void NewsLayoutsTest::menuCalls()
{
    QFETCH(QStringList, path);
    QFETCH(QString, function);
    QFETCH(bool, onInput);
    QFETCH(QString, value);
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    ui::MenuSlot menu;
    ui::layoutui::appendMenu(menu, nullptr, s.engine, s.layout);
    QMenu* at = menu.get();
    for (int i = 0; i + 1 < path.size(); ++i) {
        at = findMenu(at, path.at(i));
        QVERIFY2(at, qPrintable(path.at(i)));
    }
    QAction* action = findAction(at, path.last());
    QVERIFY(action);
    action->trigger();
    QCOMPARE(s.sent, QStringList{function + u'|' + (onInput ? bare(s.layout) : QString()) + u'|' + value});
}

void NewsLayoutsTest::helpers()
{
    QVERIFY(ui::layoutui::styleGroupAbout(4).isEmpty());
    QVERIFY(ui::layoutui::styleGroupAbout(-1).isEmpty());
    QVERIFY(!ui::layoutui::styleGroupAbout(3).isEmpty());

    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setGridSize(QSize(116, 100));
    list.resize(100, 200);
    list.show();
    QCOMPARE(ui::layoutui::gridColumns(&list), 1);

    bool fits = true;
    const QIcon icon = ui::layoutui::groupLabelIcon(
        QString(), QStringLiteral("아주아주긴묶음이름이라서도저히들어가지않는이름입니다아주아주긴묶음이름"), QSize(100, 56),
        &fits);
    QVERIFY(!fits);
    QCOMPARE(icon.pixmap(QSize(100, 56)).size(), QSize(100, 56));
    ui::layoutui::groupLabelIcon(QString(), QStringLiteral("카드형"), QSize(100, 56), &fits);
    QVERIFY(fits);

    // The provider: never asked for a null key; null before installation.
    Studio s;
    s.pictures = 0;
    QVERIFY(ui::layoutui::thumbnail(QUuid(), QSize(64, 36)).isNull());
    QCOMPARE(s.pictures, 0);
    const QImage red = ui::layoutui::thumbnail(s.inputs.at(0), QSize(64, 36));
    QCOMPARE(red.size(), QSize(64, 36));
    QCOMPARE(red.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(s.pictures, 1);
    ui::layoutui::setThumbnails({});
    QVERIFY(ui::layoutui::thumbnail(s.inputs.at(0), QSize(64, 36)).isNull());
}

// --- the options ---------------------------------------------------------------------

void NewsLayoutsTest::fixedGap_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("label");
    QTest::newRow("two boxes") << "pm30,margins" << true << "2 px (고정)";
    QTest::newRow("three boxes") << "t111,margins,tall" << true << "4 px (고정)";
    QTest::newRow("four boxes") << "g22,margins,standard" << true << "4 px (고정)";
    QTest::newRow("card") << "t111,card" << false << "4 px (고정)";
    QTest::newRow("pip has no margins") << "pip,margins" << false << "2 px (고정)";
}

void NewsLayoutsTest::fixedGap()
{
    QFETCH(QString, style);
    QFETCH(bool, fixed);
    QFETCH(QString, label);
    Studio s;
    s.makeLayout(QStringLiteral("single"));
    QVERIFY(s.call(QStringLiteral("LayoutSet"), style).ok);
    QWidget host;
    auto* options = new LayoutOptions(s.engine, s.layout, false, &host);
    auto* stack = qobject_cast<QStackedWidget*>(child<QComboBox>(options, "layoutGap")->parentWidget());
    QVERIFY(stack);
    QCOMPARE(stack->currentWidget()->objectName(),
             fixed ? QStringLiteral("layoutFixedGap") : QStringLiteral("layoutGap"));
    QCOMPARE(child<QLabel>(options, "layoutFixedGap")->text(), label);
}

void NewsLayoutsTest::studioBackground()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    QWidget host;
    auto* options = new LayoutOptions(s.engine, s.layout, false, &host);
    host.show();
    auto* studio = child<QComboBox>(options, "layoutStudio");
    auto* background = child<QComboBox>(options, "layoutBackground");
    // Every input but the layout itself, none chosen: the first.
    QCOMPARE(studio->count(), 5);
    QCOMPARE(studio->itemText(1), QStringLiteral("2  Colour"));
    QVERIFY(!studio->isEnabled());

    // Changing the studio input while another kind is chosen sends nothing.
    studio->setEnabled(true);
    choose(studio, s.inputs.at(3));
    QVERIFY(s.sent.isEmpty());
    studio->setCurrentIndex(0);
    studio->setEnabled(false);

    // Stepping down: blur, then studio with the studio box's input.
    choose(background, QStringLiteral("studio"));
    QCOMPARE(s.sent, (QStringList{s.L("LayoutBackground", "blur"),
                                  s.L("LayoutBackground", "studio," + bare(s.inputs.at(0)))}));
    QCOMPARE(s.settings().background, news::LayoutBackground::Studio);
    QCOMPARE(s.settings().backgroundInput, s.inputs.at(0));
    QVERIFY(studio->isEnabled());

    choose(studio, s.inputs.at(2));
    QCOMPARE(s.last(), s.L("LayoutBackground", "studio," + bare(s.inputs.at(2))));
    QCOMPARE(s.settings().backgroundInput, s.inputs.at(2));

    // The studio box alone (no other input) is refused and springs back.
    Studio lone;
    lone.engine.dispatch(QStringLiteral("RemoveInput"), bare(lone.inputs.at(0)));
    for (const QUuid& key : lone.inputs)
        lone.engine.dispatch(QStringLiteral("RemoveInput"), bare(key));
    lone.makeLayout(QStringLiteral("pm30"));
    QCOMPARE(lone.engine.state().inputs.size(), 1);
    auto* alone = new LayoutOptions(lone.engine, lone.layout, false, &host);
    auto* kinds = child<QComboBox>(alone, "layoutBackground");
    choose(kinds, QStringLiteral("blur"));
    QCOMPARE(lone.settings().background, news::LayoutBackground::Blur);
    lone.sent.clear();
    kinds->setCurrentIndex(kinds->findData(QStringLiteral("studio")));
    QCOMPARE(lone.sent.size(), 1);
    QCOMPARE(lone.settings().background, news::LayoutBackground::Blur);
    QCOMPARE(kinds->currentData().toString(), QStringLiteral("blur"));
}

void NewsLayoutsTest::colour()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    QWidget host;
    auto* options = new LayoutOptions(s.engine, s.layout, false, &host);
    host.show();
    auto* button = child<QToolButton>(options, "layoutBackgroundColour");
    QCOMPARE(button->text(), QStringLiteral("테마 색"));
    QVERIFY(button->isEnabled());
    const QColor theme = news::newsTheme(s.engine).backdropA;
    QCOMPARE(options->shownColour(), theme);

    QList<QColor> starts;
    QStringList titles;
    QColor answer; // cancelled
    LayoutOptions::setColourChooser([&](const QColor& start, QWidget*, const QString& title) {
        starts.append(start);
        titles.append(title);
        return answer;
    });
    QMenu* menu = button->menu();
    findAction(menu, QStringLiteral("색 고르기..."))->trigger();
    QCOMPARE(starts, QList<QColor>{theme});
    QCOMPARE(titles, QStringList{"화면 구성 배경 색"});
    QVERIFY(s.sent.isEmpty());

    answer = QColor(0x12, 0x34, 0x56);
    findAction(menu, QStringLiteral("색 고르기..."))->trigger();
    QCOMPARE(s.sent, QStringList{s.L("LayoutBackgroundColour", "#123456")});
    QCOMPARE(button->text(), QStringLiteral("색"));
    QCOMPARE(button->toolTip(), QStringLiteral("그래픽 · 단색 배경의 색: #123456"));
    QCOMPARE(options->shownColour(), answer);

    findAction(menu, QStringLiteral("테마 색으로"))->trigger();
    QCOMPARE(s.last(), s.L("LayoutBackgroundColour", "theme"));
    QCOMPARE(button->text(), QStringLiteral("테마 색"));
    QCOMPARE(button->toolTip(), QStringLiteral("그래픽 · 단색 배경의 색: 테마 색"));

    // A solid background shows the theme's surface2; without the input,
    // backdropA.
    QVERIFY(s.call(QStringLiteral("LayoutBackground"), QStringLiteral("solid")).ok);
    QCOMPARE(options->shownColour(), news::newsTheme(s.engine).surface2);
    s.engine.dispatch(QStringLiteral("RemoveInput"), bare(s.layout));
    QCOMPARE(options->shownColour(), theme);
    starts.clear();
    findAction(menu, QStringLiteral("색 고르기..."))->trigger();
    QVERIFY(starts.isEmpty());
}

void NewsLayoutsTest::colourDisabled_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("graphic") << "graphic" << true;
    QTest::newRow("solid") << "solid" << true;
    QTest::newRow("blur") << "blur" << false;
    QTest::newRow("studio") << "studio,2" << false;
    QTest::newRow("none") << "none" << false;
}

void NewsLayoutsTest::colourDisabled()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.call(QStringLiteral("LayoutBackground"), kind).ok);
    for (bool compact : {false, true}) {
        LayoutOptions options(s.engine, s.layout, compact);
        auto* button = child<QToolButton>(&options, "layoutBackgroundColour");
        QCOMPARE(button->isEnabled(), enabled);
        if (!enabled)
            QCOMPARE(button->toolTip(), QStringLiteral("색은 그래픽 · 단색 배경에만 있습니다"));
        QCOMPARE(button->toolButtonStyle(), compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
}

void NewsLayoutsTest::optionCalls()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    QWidget host;
    auto* options = new LayoutOptions(s.engine, s.layout, true, &host);
    host.show();
    choose(child<QComboBox>(options, "layoutGap"), 16);
    choose(child<QComboBox>(options, "layoutTagRule"), QStringLiteral("timed"));
    choose(child<QComboBox>(options, "layoutFraming"), QStringLiteral("CU"));
    tick(child<QCheckBox>(options, "layoutDivider"));
    tick(child<QCheckBox>(options, "layoutNameTags"));
    tick(child<QCheckBox>(options, "layoutGuides"));
    QCOMPARE(s.sent, (QStringList{s.L("LayoutGap", "16"), s.L("LayoutOptions", "{\"tagRule\":\"timed\"}"),
                                  s.L("LayoutFraming", "CU"), s.L("LayoutOptions", "{\"divider\":true}"),
                                  s.L("LayoutNameTagsOff", ""), "LayoutSizeGuides||On"}));
    const news::LayoutSettings& layout = s.settings();
    QCOMPARE(layout.gap, 16);
    QCOMPARE(layout.tagRule, news::NameTagRule::Timed);
    QCOMPARE(layout.framing, news::LayoutFraming::CU);
    QVERIFY(layout.divider);
    QVERIFY(!layout.nameTags);
    QVERIFY(ui::layoutui::sizeGuidesOn(s.engine));

    // The engine's state comes back into the controls on refresh, the
    // guides shared by every layout input.
    QVERIFY(s.call(QStringLiteral("LayoutGap"), QStringLiteral("4")).ok);
    QVERIFY(s.call(QStringLiteral("LayoutSizeGuides"), QStringLiteral("Off"), QString()).ok);
    s.sent.clear();
    options->refresh();
    QCOMPARE(child<QComboBox>(options, "layoutGap")->currentData().toInt(), 4);
    QVERIFY(!child<QCheckBox>(options, "layoutGuides")->isChecked());
    QVERIFY(s.sent.isEmpty());
}

void NewsLayoutsTest::duration()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    QWidget host;
    auto* options = new LayoutOptions(s.engine, s.layout, false, &host);
    host.show();
    auto* spin = child<QSpinBox>(options, "layoutDuration");
    QCOMPARE(spin->value(), 600);
    spin->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(spin, Qt::Key_Up);
    QVERIFY(s.sent.isEmpty());
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(s.sent, QStringList{s.L("LayoutOptions", "{\"duration\":900}")});
    QCOMPARE(s.settings().duration, 900);
    // The focus leaving after Return finishes nothing new.
    spin->clearFocus();
    QCOMPARE(s.sent.size(), 1);
}

void NewsLayoutsTest::panel()
{
    Studio s;
    const QUuid plain = s.inputs.at(0);
    s.makeLayout(QStringLiteral("t111"));
    QWidget host;
    auto* other = new LayoutLayersPanel(s.engine, plain, &host);
    auto* panel = static_cast<LayoutLayersPanel*>(ui::layoutui::createLayersPanel(s.engine, s.layout, &host));
    host.show();
    QVERIFY(!other->isVisible());
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->objectName(), QStringLiteral("newsLayoutPanel"));
    auto* title = child<QPushButton>(panel, "newsLayoutPanelTitle");
    QCOMPARE(title->text(), QStringLiteral("뉴스 화면 구성 옵션 · 1:1:1  ▾"));
    QVERIFY(panel->options()->isVisible());
    const int unfolded = panel->expandedHeight();
    QVERIFY(unfolded > panel->options()->sizeHint().height());

    QTest::mouseClick(title, Qt::LeftButton);
    QCOMPARE(title->text(), QStringLiteral("뉴스 화면 구성 옵션 · 1:1:1  ▸"));
    QVERIFY(!panel->options()->isVisible());
    QCOMPARE(QSettings().value(QStringLiteral("layers/newsOptionsExpanded")).toBool(), false);
    QCOMPARE(panel->expandedHeight(), unfolded);
    // A new panel, for any input, starts folded.
    LayoutLayersPanel later(s.engine, s.layout, &host);
    QVERIFY(!later.expanded());

    // The engine's changes reach the panel on the next pass of the loop.
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("g22")).ok);
    QTRY_COMPARE(title->text(), QStringLiteral("뉴스 화면 구성 옵션 · 2×2  ▸"));
    QTest::mouseClick(title, Qt::LeftButton);
    QVERIFY(panel->options()->isVisible());

    // "해제" switches the layout off and the panel hides.
    QTest::mouseClick(child<QPushButton>(panel, "newsLayoutClear"), Qt::LeftButton);
    QCOMPARE(s.last(), s.L("LayoutClear", ""));
    QTRY_VERIFY(!panel->isVisible());

    // The edit button opens the editor of the input.
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("pm30")).ok);
    QTRY_VERIFY(panel->isVisible());
    QTest::mouseClick(child<QPushButton>(panel, "newsLayoutEdit"), Qt::LeftButton);
    QPointer<LayoutWindow> window = LayoutWindow::find(s.layout);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    delete window;
}

// --- the editor -----------------------------------------------------------------------

void NewsLayoutsTest::noPreset()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    QVERIFY(s.call(QStringLiteral("LayoutClear"), QString()).ok);
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    QListWidget* grid = editor->presetGrid();
    int tiles = 0;
    for (int g = 0; g < 4; ++g)
        tiles += int(news::presetStyleGroupPresets(g).size());
    int presets = 0;
    for (int row = 0; row < grid->count(); ++row)
        presets += grid->item(row)->data(Qt::UserRole).toString().isEmpty() ? 0 : 1;
    QCOMPARE(presets, tiles);
    QVERIFY(grid->selectedItems().isEmpty());
    QVERIFY(!editor->options()->isEnabled());
    LayoutBoxMap* map = editor->boxMap();
    const QImage shot = map->grab().toImage();
    QCOMPARE(pixel(shot, map->canvas().topLeft() + QPointF(4, 4)), QColor(16, 18, 22));
    QCOMPARE(map->boxAt(map->canvas().center()), -1);
    QTest::mouseClick(map, Qt::LeftButton, {}, map->canvas().center().toPoint());
    QCOMPARE(editor->selectedBox(), 0);
    QGroupBox* box = window.findChildren<QGroupBox*>().first();
    QCOMPARE(box->title(), QStringLiteral("상자"));
    QCOMPARE(box->findChildren<QLabel*>().first()->text(), QStringLiteral("상자를 고르세요"));
    QVERIFY(!child<QComboBox>(&window, "layoutBoxInput")->isEnabled());
    QCOMPARE(window.windowTitle(), QStringLiteral("화면 구성 - ") + s.engine.input(s.layout)->title);
    QVERIFY(s.sent.isEmpty());
}

void NewsLayoutsTest::presetTile()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListWidget* grid = window.editor()->presetGrid();
    QCOMPARE(grid->selectedItems(), QList<QListWidgetItem*>{tileOf(grid, QStringLiteral("pm30,bleed"))});

    QListWidgetItem* tall = tileOf(grid, QStringLiteral("t111,margins,tall"));
    QVERIFY(tall);
    clickTile(grid, tall);
    QCOMPARE(s.sent, QStringList{s.L("LayoutSet", "t111,margins,tall")});
    QCOMPARE(s.settings().preset, QStringLiteral("t111"));
    QCOMPARE(grid->selectedItems(), QList<QListWidgetItem*>{tileOf(grid, QStringLiteral("t111,margins,tall"))});

    clickTile(grid, tileOf(grid, QStringLiteral("t111,card")));
    QCOMPARE(s.last(), s.L("LayoutSet", "t111,card"));
    QCOMPARE(s.settings().style, news::BoxStyle::Card);

    // Group labels and pads are not presets: a click sends nothing.
    s.sent.clear();
    QListWidgetItem* label = grid->item(0);
    QVERIFY(label->data(Qt::UserRole).toString().isEmpty());
    QCOMPARE(label->data(Qt::AccessibleTextRole).toString(), news::presetStyleGroupName(0));
    QCOMPARE(label->toolTip(), news::presetStyleGroupName(0) + u'\n' + ui::layoutui::styleGroupAbout(0));
    QCOMPARE(label->flags(), Qt::NoItemFlags);
    clickTile(grid, label);
    window.editor()->choosePreset(QStringLiteral("nosuch,card"));
    QVERIFY(s.sent.isEmpty());
}

void NewsLayoutsTest::tilePictures()
{
    // P1 and P2 (inputs 1 and 2) in the person boxes and M1 (input 3) in
    // the material box of a t111 whose third box holds material.
    Studio s;
    s.makeLayout(QStringLiteral("t111|Box1=1|Box2=2|Box3=3"));
    s.rig.item(s.layout).news.layout.boxes[2].role = news::BoxRole::Material;
    LayoutWindow window(s.engine, s.layout);
    window.resize(1180, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LayoutEditor* editor = window.editor();
    QCOMPARE(editor->boxInput(0), s.inputs.at(0));
    QCOMPARE(editor->boxInput(2), s.inputs.at(2));
    QCOMPARE(editor->boxInput(10), QUuid());
    QListWidget* grid = editor->presetGrid();
    // The tiles are painted on the picture pool and set when they come.
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    const QList<news::PresetStyleGroup>& groups = news::presetStyleGroups();
    int checked = 0;
    for (int row = 0; row < grid->count(); ++row) {
        QListWidgetItem* tile = grid->item(row);
        const QString text = tile->data(Qt::UserRole).toString();
        if (text.isEmpty())
            continue;
        const QString preset = text.section(u',', 0, 0);
        const news::PresetStyleGroup& group = groups.at(tile->data(Qt::UserRole + 2).toInt());
        const QImage icon = tile->icon().pixmap(QSize(100, 56)).toImage();
        QCOMPARE(icon.size(), QSize(100, 56));
        int persons = 0;
        int materials = 0;
        for (const news::LayoutBox& box : news::presetBoxes(preset, group.style, 8, group.profile)) {
            const bool material = box.role == news::BoxRole::Material;
            const int n = material ? materials++ : persons++;
            QUuid expected;
            if (material && n == 0)
                expected = s.inputs.at(2);
            else if (!material && n < 2)
                expected = s.inputs.at(n);
            const QPointF centre(box.rect.center().x() * 100.0 / 1920.0, box.rect.center().y() * 56.0 / 1080.0);
            const QColor seen = pixel(icon, centre);
            if (!expected.isNull()) {
                QVERIFY2(near(seen, s.colourOf(expected)),
                         qPrintable(QStringLiteral("%1 box at %2,%3: %4").arg(text).arg(centre.x()).arg(centre.y()).arg(seen.name())));
                ++checked;
            } else {
                for (const QString& colour : kColours)
                    QVERIFY2(!near(seen, QColor(colour), 8), qPrintable(text));
            }
        }
    }
    QVERIFY(checked > 20);

    // The pictures are asked once a pass at 192 x 108; the tick repaints
    // only the tiles on screen.
    s.pictures = 0;
    editor->refreshPresets(false);
    QCOMPARE(s.pictures, 3);
    QVERIFY(ui::picturesPending() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    QHash<QListWidgetItem*, qint64> icons;
    for (int row = 0; row < grid->count(); ++row)
        icons.insert(grid->item(row), grid->item(row)->icon().cacheKey());
    editor->tick();
    // Nothing changes before the pictures come back through the event loop.
    for (int row = 0; row < grid->count(); ++row)
        QCOMPARE(grid->item(row)->icon().cacheKey(), icons.value(grid->item(row)));
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    int repainted = 0;
    int kept = 0;
    const QRect viewport = grid->viewport()->rect();
    for (int row = 0; row < grid->count(); ++row) {
        QListWidgetItem* tile = grid->item(row);
        if (tile->data(Qt::UserRole).toString().isEmpty())
            continue;
        const bool changed = tile->icon().cacheKey() != icons.value(tile);
        QCOMPARE(changed, grid->visualItemRect(tile).intersects(viewport));
        (changed ? repainted : kept) += 1;
    }
    QVERIFY(repainted > 0);
    QVERIFY(kept > 0);
}

// The tiles are painted a batch at a time on the picture pool: a preset
// chosen while a batch is on its way moves the current frame once both
// batches are in, never back to the older one; a grid made again meanwhile
// drops the older batch's pictures.
void NewsLayoutsTest::tilesComeInTheOrderAsked()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    LayoutWindow window(s.engine, s.layout);
    window.resize(1180, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LayoutEditor* editor = window.editor();
    QListWidget* grid = editor->presetGrid();
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    const QColor accent = news::newsTheme(s.engine).accent;
    const auto framed = [grid, accent](const QString& text) {
        const QImage icon = tileOf(grid, text)->icon().pixmap(QSize(100, 56)).toImage();
        return near(pixel(icon, QPointF(1, 28)), accent, 8);
    };
    QVERIFY(framed(QStringLiteral("pm30,bleed")));
    QVERIFY(!framed(QStringLiteral("t111,card")));

    editor->refreshPresets(false); // a batch on its way
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("t111,card")).ok);
    editor->refreshPresets(false); // waits for it
    QCOMPARE(grid->selectedItems(), QList<QListWidgetItem*>{tileOf(grid, QStringLiteral("t111,card"))});
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    QVERIFY(framed(QStringLiteral("t111,card")));
    QVERIFY(!framed(QStringLiteral("pm30,bleed")));

    // Made again while a batch is on its way: the items of the new grid
    // keep their own pictures.
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("pm30,bleed")).ok);
    editor->refreshPresets(false);
    const int builds = editor->presetBuilds();
    editor->buildPresets();
    QCOMPARE(editor->presetBuilds(), builds + 1);
    QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
    QVERIFY(framed(QStringLiteral("pm30,bleed")));
    QVERIFY(!framed(QStringLiteral("t111,card")));
}

void NewsLayoutsTest::boxPanel()
{
    Studio s;
    QVERIFY(s.engine
                .dispatch(QStringLiteral("PersonAdd"), QString(),
                          QStringLiteral("{\"id\":\"p1\",\"name\":\"김기자\",\"affiliation\":\"ZEVO\",\"title\":\"기자\"}"))
                .ok);
    s.makeLayout(QStringLiteral("t111|Box1=1|Box2=2|Box3=3"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    auto* input = child<QComboBox>(&window, "layoutBoxInput");
    auto* person = child<QComboBox>(&window, "layoutBoxPerson");
    QCOMPARE(input->count(), 6); // none and the five inputs
    QCOMPARE(input->currentData().toUuid(), s.inputs.at(0));
    QCOMPARE(person->itemText(1), QStringLiteral("김기자 · ZEVO기자"));

    // Box 3, then "없음".
    editor->selectBox(2);
    QCOMPARE(input->currentData().toUuid(), s.inputs.at(2));
    choose(input, QUuid());
    QCOMPARE(s.sent, QStringList{s.L("LayoutSetBox", "3,None")});
    QCOMPARE(editor->boxInput(2), QUuid());
    QCOMPARE(input->currentIndex(), 0);
    QCOMPARE(editor->selectedBox(), 2);

    // Box 2: a person, then the default entry.
    editor->selectBox(1);
    choose(person, QStringLiteral("p1"));
    QCOMPARE(s.last(), s.L("LayoutBoxPerson", "2,p1"));
    QCOMPARE(s.settings().boxes.at(1).person, QStringLiteral("p1"));
    choose(person, QString());
    QCOMPARE(s.last(), s.L("LayoutBoxPerson", "2,"));
    QVERIFY(s.settings().boxes.at(1).person.isEmpty());

    // The name tag and the focus of box 2.
    tick(child<QCheckBox>(&window, "layoutBoxTag"));
    QCOMPARE(s.last(), s.L("LayoutNameTagsOff", "2"));
    QVERIFY(!s.settings().boxes.at(1).nameTag);
    auto* focus = editor->findChildren<QComboBox*>().at(2);
    QCOMPARE(focus->itemData(1).toString(), QStringLiteral("centre"));
    choose(focus, QStringLiteral("centre"));
    QCOMPARE(s.last(), s.L("LayoutBoxFocus", "2,centre"));
    QCOMPARE(s.settings().boxes.at(1).focus, news::BoxFocus::Centre);

    // The engine's own changes show on the next pass of the loop.
    const int calls = int(s.sent.size());
    QVERIFY(s.call(QStringLiteral("LayoutBoxFocus"), QStringLiteral("2,face")).ok);
    QTRY_COMPARE(focus->currentIndex(), 0);
    QCOMPARE(s.sent.size(), calls);
}

void NewsLayoutsTest::materialTag()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    auto* tag = child<QCheckBox>(&window, "layoutBoxTag");
    QVERIFY(tag->isEnabled()); // the person box
    editor->selectBox(1);
    QVERIFY(!s.settings().boxes.at(1).nameTag);
    QVERIFY(!tag->isChecked());
    QVERIFY(!tag->isEnabled());
    // Switched on from outside, it can be switched off here.
    QVERIFY(s.call(QStringLiteral("LayoutNameTagsOn"), QStringLiteral("2")).ok);
    QTRY_VERIFY(tag->isEnabled());
    tick(tag);
    QCOMPARE(s.last(), s.L("LayoutNameTagsOff", "2"));
    QVERIFY(!tag->isEnabled());
}

void NewsLayoutsTest::gridRebuild()
{
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    LayoutWindow window(s.engine, s.layout);
    window.resize(1180, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LayoutEditor* editor = window.editor();
    QListWidget* grid = editor->presetGrid();
    QTest::qWait(50);
    const int builds = editor->presetBuilds();
    const int columns = ui::layoutui::gridColumns(grid);
    // Each group starts a row.
    int row = 0;
    for (int g = 0; g < 4; ++g) {
        QCOMPARE(row % columns, 0);
        QCOMPARE(grid->item(row)->data(Qt::AccessibleTextRole).toString(), news::presetStyleGroupName(g));
        row += 1 + int(news::presetStyleGroupPresets(g).size());
        row += (columns - row % columns) % columns;
    }

    // The pixels the grid lacks for another column.
    const int slack = (columns + 1) * 116 + 1 + grid->spacing() - grid->viewport()->width();
    QVERIFY(slack > 4);
    // Wider, but not by a column: no rebuild.
    const int width = window.width();
    window.resize(width + slack / 2, 680);
    QTest::qWait(20);
    QCOMPARE(ui::layoutui::gridColumns(grid), columns);
    QCOMPARE(editor->presetBuilds(), builds);
    // Wide enough for another column: one rebuild.
    window.resize(width + slack + 4, 680);
    QTRY_COMPARE(editor->presetBuilds(), builds + 1);
    QCOMPARE(ui::layoutui::gridColumns(grid), columns + 1);
    QTest::qWait(20);
    QCOMPARE(editor->presetBuilds(), builds + 1);
    QVERIFY(grid->selectedItems().size() == 1);
}

void NewsLayoutsTest::windows()
{
    Studio s;
    const QUuid first = s.makeLayout(QStringLiteral("pm30"));
    const QUuid second = s.makeLayout(QStringLiteral("t111"));
    QWidget main;
    main.show();
    ui::MenuSlot menu;
    ui::layoutui::appendMenu(menu, &main, s.engine, first);
    findAction(menu.get(), QStringLiteral("화면 구성 편집..."))->trigger();
    QPointer<LayoutWindow> one = LayoutWindow::find(first);
    QVERIFY(one);
    QVERIFY(one->isVisible());
    QCOMPARE(one->parentWidget(), &main);
    QVERIFY(one->testAttribute(Qt::WA_DeleteOnClose));
    ui::layoutui::openEditor(s.engine, first, nullptr);
    QCOMPARE(LayoutWindow::find(first), one.data());
    QCOMPARE(main.findChildren<LayoutWindow*>().size(), 1);
    ui::layoutui::openEditor(s.engine, second, &main);
    QPointer<LayoutWindow> two = LayoutWindow::find(second);
    QVERIFY(two && two != one);

    // Removing the input closes its window; the other stays.
    s.engine.dispatch(QStringLiteral("RemoveInput"), bare(first));
    QTRY_VERIFY(one.isNull());
    QVERIFY(!LayoutWindow::find(first));
    QVERIFY(two && two->isVisible());
    // Closing deletes it; the next open builds a fresh one.
    two->close();
    QTRY_VERIFY(two.isNull());
    ui::layoutui::openEditor(s.engine, second, &main);
    QVERIFY(LayoutWindow::find(second));
    delete LayoutWindow::find(second);
}

// --- the box map --------------------------------------------------------------------------

void NewsLayoutsTest::mapLabels()
{
    Studio s;
    s.makeLayout(QStringLiteral("t111|Box1=1|Box2=2"));
    QVERIFY(s.engine.dispatch(QStringLiteral("SetInputName"), bare(s.inputs.at(0)),
                              QStringLiteral("아주 긴 이름의 카메라 입력입니다 정말 길어요 아주 아주 길어요"))
                .ok);
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutBoxMap* map = window.editor()->boxMap();
    map->setFixedSize(640, 360);
    QCoreApplication::processEvents();
    const LayoutBoxMap::Label first = map->label(0);
    QVERIFY(first.text.endsWith(QChar(0x2026)));
    QVERIFY(first.text.startsWith(QStringLiteral("1  아주")));
    QCOMPARE(map->label(1).text, QStringLiteral("2  Colour"));
    QCOMPARE(map->label(2).text, QStringLiteral("비어 있음"));
    // A removed input reads empty too.
    s.engine.dispatch(QStringLiteral("RemoveInput"), bare(s.inputs.at(1)));
    QCOMPARE(map->label(1).text, QStringLiteral("비어 있음"));
    const QRectF box = map->boxRect(0);
    QCOMPARE(first.textRect, QRectF(box.x() + 36, box.y() + 6, box.width() - 38 - 4, 20));
    QVERIFY(first.plate.width() <= box.width() - 38);

    // A box narrower than 48 pixels keeps a 10-pixel label area.
    QVERIFY(s.call(QStringLiteral("LayoutSet"), QStringLiteral("t1111")).ok);
    map->setFixedSize(130, 76);
    const LayoutBoxMap::Label narrow = map->label(0);
    QVERIFY(map->boxRect(0).width() < 48);
    QCOMPARE(narrow.textRect.width(), 6.0);
    QVERIFY(narrow.plate.width() <= 10.0);
}

void NewsLayoutsTest::mapDrop()
{
    Studio s;
    s.makeLayout(QStringLiteral("t111|Box1=1"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    LayoutBoxMap* map = editor->boxMap();
    const QPointF third = map->boxRect(2).center();

    // A drop on box 3 selects it and sends LayoutSetBox.
    std::unique_ptr<QMimeData> data(ui::inputKeyData(s.inputs.at(3)));
    QDragEnterEvent enter(third.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(map, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(third, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(map, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(editor->selectedBox(), 2);
    QCOMPARE(s.sent, QStringList{s.L("LayoutSetBox", "3," + bare(s.inputs.at(3)))});
    QCOMPARE(editor->boxInput(2), s.inputs.at(3));
    QCOMPARE(child<QComboBox>(&window, "layoutBoxInput")->currentData().toUuid(), s.inputs.at(3));

    // The layout on its own map: refused by the engine, the box as it was.
    std::unique_ptr<QMimeData> self(ui::inputKeyData(s.layout));
    QVERIFY(map->dropAt(third, self.get()));
    QCOMPARE(editor->boxInput(2), s.inputs.at(3));

    // Outside every box, without a key, with a key that does not parse.
    s.sent.clear();
    std::unique_ptr<QMimeData> key(ui::inputKeyData(s.inputs.at(4)));
    QVERIFY(!map->dropAt(QPointF(1, 1), key.get()));
    QMimeData text;
    text.setText(bare(s.inputs.at(4)));
    QDragEnterEvent plain(third.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
    plain.ignore();
    QApplication::sendEvent(map, &plain);
    QVERIFY(!plain.isAccepted());
    QVERIFY(!map->dropAt(third, &text));
    QMimeData broken;
    broken.setData(QString::fromLatin1(ui::kInputKeyMime), "not-a-key");
    QVERIFY(!map->dropAt(third, &broken));
    QVERIFY(s.sent.isEmpty());

    // The input list drags in the same format.
    auto* list = child<QListWidget>(&window, "layoutInputs");
    QCOMPARE(list->count(), 5);
    QCOMPARE(list->item(3)->text(), QStringLiteral("4  Colour"));
    QVERIFY(!list->item(0)->icon().isNull());
    const QStringList types = list->model()->mimeTypes();
    QCOMPARE(types, QStringList{"application/x-tolv-input-key"});
    std::unique_ptr<QMimeData> dragged(list->model()->mimeData({list->model()->index(3, 0)}));
    QCOMPARE(dragged->data(QStringLiteral("application/x-tolv-input-key")), bare(s.inputs.at(3)).toLatin1());
    QCOMPARE(ui::inputKeyOf(dragged.get()), s.inputs.at(3));
    // A second layout input is not offered.
    const QUuid layout = s.layout;
    s.makeLayout(QStringLiteral("pm30"));
    QTRY_COMPARE(list->count(), 5);
    Q_UNUSED(layout);
}

void NewsLayoutsTest::mapOverlap()
{
    Studio s;
    s.makeLayout(QStringLiteral("pip|Box1=1|Box2=2"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    LayoutBoxMap* map = editor->boxMap();
    const QPointF inner = map->boxRect(1).center();
    QVERIFY(map->boxRect(0).contains(inner));
    QCOMPARE(map->boxAt(inner), 1);
    QTest::mouseClick(map, Qt::LeftButton, {}, inner.toPoint());
    QCOMPARE(editor->selectedBox(), 1);
    QTest::mouseClick(map, Qt::RightButton, {}, map->boxRect(0).topLeft().toPoint() + QPoint(10, 10));
    QCOMPARE(editor->selectedBox(), 0);
    std::unique_ptr<QMimeData> data(ui::inputKeyData(s.inputs.at(4)));
    QVERIFY(map->dropAt(inner, data.get()));
    QCOMPARE(s.last(), s.L("LayoutSetBox", "2," + bare(s.inputs.at(4))));
    QCOMPARE(map->boxRect(7), QRectF());
}

void NewsLayoutsTest::mapHover()
{
    Studio s;
    s.makeLayout(QStringLiteral("t111|Box1=1|Box2=2"));
    LayoutWindow window(s.engine, s.layout);
    window.show();
    LayoutEditor* editor = window.editor();
    LayoutBoxMap* map = editor->boxMap();
    map->setFixedSize(640, 360);
    QCoreApplication::processEvents();
    editor->selectBox(1);
    const QRectF second = map->boxRect(1);
    std::unique_ptr<QMimeData> data(ui::inputKeyData(s.inputs.at(3)));
    QDragEnterEvent enter(second.center().toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(map, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(second.center().toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(map, &move);
    QVERIFY(move.isAccepted());
    QCOMPARE(map->hoverBox(), 1);
    const QImage shot = map->grab().toImage();
    // The amber outline, 3 pixels wide, centred 1.5 pixels inside the box.
    const QPointF edge(second.x() + 1.5, second.center().y());
    QVERIFY2(near(pixel(shot, edge), QColor(0xFF, 0xB0, 0x20), 40), qPrintable(pixel(shot, edge).name()));
    // Box 1 is neither selected nor hovered: no outline.
    const QRectF first = map->boxRect(0);
    QVERIFY(!near(pixel(shot, QPointF(first.x() + 1.5, first.center().y())), QColor(0xFF, 0xB0, 0x20), 40));

    // Over no box: ignored, and the hover leaves.
    QDragMoveEvent away(QPoint(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(map, &away);
    QVERIFY(!away.isAccepted());
    QCOMPARE(map->hoverBox(), -1);
    // A drop clears the hover.
    QApplication::sendEvent(map, &move);
    QCOMPARE(map->hoverBox(), 1);
    QVERIFY(map->dropAt(second.center(), data.get()));
    QCOMPARE(map->hoverBox(), -1);
    const QImage after = map->grab().toImage();
    QVERIFY2(near(pixel(after, edge), Qt::white, 40), qPrintable(pixel(after, edge).name()));
}

void NewsLayoutsTest::mapCanvas_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("canvas");
    QTest::newRow("wide") << QSize(1000, 400) << QRectF((1000 - 396 * 16.0 / 9.0) / 2, 2, 396 * 16.0 / 9.0, 396);
    QTest::newRow("tall") << QSize(500, 600) << QRectF(2, (600 - 496 * 9.0 / 16.0) / 2, 496, 496 * 9.0 / 16.0);
    QTest::newRow("exact") << QSize(644, 364) << QRectF(2, 2, 640, 360);
}

void NewsLayoutsTest::mapCanvas()
{
    QFETCH(QSize, size);
    QFETCH(QRectF, canvas);
    Studio s;
    s.makeLayout(QStringLiteral("pm30"));
    LayoutEditor editor(s.engine, s.layout);
    LayoutBoxMap* map = editor.boxMap();
    map->setMinimumSize(0, 0);
    map->setMaximumSize(size);
    map->resize(size);
    QCOMPARE(map->size(), size);
    QCOMPARE(map->canvas(), canvas);
    const double scale = canvas.width() / 1920.0;
    const QRectF reference = s.settings().boxes.at(1).rect;
    QCOMPARE(map->boxRect(1), QRectF(canvas.x() + reference.x() * scale, canvas.y() + reference.y() * scale,
                                     reference.width() * scale, reference.height() * scale));
    QCOMPARE(map->sizeHint(), QSize(512, 288));
}

QTEST_MAIN(NewsLayoutsTest)
#include "tst_newslayouts.moc"
