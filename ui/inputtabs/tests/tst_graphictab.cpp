// The graphic picker, the graphic input's menus and its settings tab
// offscreen at a device pixel ratio of 2, driven by clicks on the swatches,
// the colour buttons (the colour dialog answered by the test) and the
// gallery: swatch checks and custom colours, opaque colours, setSettings
// and the group filter, lazy thumbnails at the screen's density, the
// context menu's checks, the colour and Add Input calls, the tab's calls
// and its refresh after an API change.
#include "engine/area.h"
#include "engine/engine.h"
#include "graphics/catalogue.h"
#include "graphics/graphicpickers.h"
#include "graphics/graphicsarea.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/graphictab.h"
#include "ui/inputtabs/graphicpicker.h"
#include "ui/kit/callfunction.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tolv;
using ui::GraphicPicker;

namespace {

QListWidget* galleryOf(QWidget* picker)
{
    return picker->findChild<QListWidget*>(QStringLiteral("graphicGallery"));
}

QTabBar* groupsOf(QWidget* picker)
{
    return picker->findChild<QTabBar*>(QStringLiteral("graphicGroups"));
}

// Answers the next colour dialog with the colour (invalid: cancels it).
void answerColourDialog(const QColor& colour)
{
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!colour.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
}

// Clicks a colour button of the picker and answers its dialog.
void pickColour(GraphicPicker& picker, bool secondary, const QColor& colour)
{
    answerColourDialog(colour);
    QTest::mouseClick(
        picker.findChild<QPushButton*>(secondary ? QStringLiteral("graphicSecondary") : QStringLiteral("graphicPrimary")),
        Qt::LeftButton);
}

QStringList checkedSwatches(const GraphicPicker& picker)
{
    QStringList keys;
    for (QToolButton* swatch : picker.findChildren<QToolButton*>()) {
        if (swatch->isChecked())
            keys << swatch->property("graphicPaletteId").toString();
    }
    return keys;
}

void clickItem(QListWidget* gallery, QListWidgetItem* item)
{
    gallery->scrollToItem(item);
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->visualItemRect(item).center());
}

QListWidgetItem* itemOf(QListWidget* gallery, const QString& style)
{
    for (int row = 0; row < gallery->count(); ++row) {
        if (gallery->item(row)->data(Qt::UserRole).toString() == style)
            return gallery->item(row);
    }
    return nullptr;
}

// A production with one graphic input in the catalogue's default look.
struct Studio {
    Studio()
    {
        engine.newProduction();
        const graphics::GraphicSettings look = graphics::defaults();
        ui::callFunction(engine, QStringLiteral("AddInput"), QString(),
                         QStringLiteral("Graphic|%1|%2").arg(look.style, look.palette));
        key = engine.lastAddedKey();
        QObject::connect(&engine, &Engine::functionExecuted,
                         [this](const FunctionCall& call, const FunctionResult& result) {
                             calls << call;
                             results << result;
                         });
    }
    const InputItem& input() const { return *engine.input(key); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QUuid key;
    QList<FunctionCall> calls;
    QList<FunctionResult> results;
};

// A style of another group than the first style's.
const graphics::Style& otherGroupStyle()
{
    const graphics::Group first = graphics::styles().first().group;
    for (const graphics::Style& style : graphics::styles()) {
        if (style.group != first)
            return style;
    }
    return graphics::styles().last();
}

} // namespace

class TestGraphicTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        installAreas({[](AreaContext& context) { return std::make_unique<graphics::GraphicsArea>(context); }});
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    // Picking a catalogue palette's two colours checks its swatch; any
    // other pair is custom; a colour with transparency comes back opaque.
    void coloursAndSwatches()
    {
        GraphicPicker picker(nullptr, QSize(64, 36));
        picker.show();
        const graphics::Palette& palette = graphics::palettes().at(2);
        QSignalSpy picked(&picker, &GraphicPicker::colourPicked);
        QSignalSpy changed(&picker, &GraphicPicker::changed);
        pickColour(picker, false, palette.primary);
        pickColour(picker, true, palette.secondary);
        QCOMPARE(picked.count(), 2);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(picked.at(1).at(0).toBool(), true);
        QCOMPARE(picker.settings().palette, palette.key);
        QCOMPARE(checkedSwatches(picker), QStringList{palette.key});

        pickColour(picker, true, QColor(12, 34, 56, 100));
        QCOMPARE(picked.count(), 3);
        QCOMPARE(picked.at(2).at(1).value<QColor>(), QColor(12, 34, 56));
        QCOMPARE(picker.settings().secondary.alpha(), 255);
        QCOMPARE(picker.settings().palette, QStringLiteral("custom"));
        QVERIFY(checkedSwatches(picker).isEmpty());
        QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("graphicPaletteLabel"))->toolTip(),
                 QStringLiteral("직접 고른 색"));

        // Cancelled: nothing changes, nothing is announced.
        pickColour(picker, false, QColor());
        QCOMPARE(picked.count(), 3);
        QCOMPARE(picker.settings().secondary, QColor(12, 34, 56));

        // A swatch click takes the palette's colours.
        QSignalSpy palettes(&picker, &GraphicPicker::paletteClicked);
        QTest::mouseClick(picker.findChild<QToolButton*>(QStringLiteral("graphicPalette_") + palette.key),
                          Qt::LeftButton);
        QCOMPARE(palettes.count(), 1);
        QCOMPARE(picker.settings().primary, palette.primary);
        QCOMPARE(checkedSwatches(picker), QStringList{palette.key});
    }

    // setSettings: a style hidden by the group switches to the all tab; an
    // unknown style keeps the selection; no signal either way, and a later
    // click on the same style still announces it.
    void setSettingsAndGroups()
    {
        GraphicPicker picker(nullptr, QSize(64, 36));
        picker.resize(900, 600);
        picker.show();
        QSignalSpy changed(&picker, &GraphicPicker::changed);
        const graphics::Style& other = otherGroupStyle();
        picker.setGroup(graphics::groupId(graphics::styles().first().group));
        QVERIFY(!picker.group().isEmpty());
        QVERIFY(itemOf(galleryOf(&picker), other.key)->isHidden());
        graphics::GraphicSettings look = picker.settings();
        look.style = other.key;
        picker.setSettings(look);
        QCOMPARE(picker.group(), QString());
        QCOMPARE(groupsOf(&picker)->tabText(groupsOf(&picker)->currentIndex()), QStringLiteral("전체"));
        QCOMPARE(galleryOf(&picker)->currentItem()->data(Qt::UserRole).toString(), other.key);
        QVERIFY(picker.styleSelected());

        look.style = QStringLiteral("no.such");
        picker.setSettings(look);
        QCOMPARE(galleryOf(&picker)->currentItem()->data(Qt::UserRole).toString(), other.key);
        QCOMPARE(changed.count(), 0);

        QSignalSpy styles(&picker, &GraphicPicker::styleClicked);
        clickItem(galleryOf(&picker), itemOf(galleryOf(&picker), other.key));
        QCOMPARE(styles.count(), 1);
        QCOMPARE(styles.at(0).at(0).toString(), other.key);
        QCOMPARE(changed.count(), 1);

        picker.setGroup(QStringLiteral("no-such-group"));
        QCOMPARE(picker.group(), QString());
        picker.clearStyleSelection();
        QVERIFY(!picker.styleSelected());
    }

    // The picker as the window service: made with the asked sizes, the
    // operator's style, palette and colour choices called back, each
    // followed by the change call, a double click as the activation,
    // settings shown and the selection cleared through the service calling
    // nothing back.
    void pickerService()
    {
        QStringList choices;
        graphics::GraphicPickers::Choices calls;
        calls.styleClicked = [&](const QString& style) { choices << QStringLiteral("style:") + style; };
        calls.paletteClicked = [&](const QString& palette) { choices << QStringLiteral("palette:") + palette; };
        calls.colourPicked = [&](bool secondary, const QColor& colour) {
            choices << QStringLiteral("%1:%2").arg(secondary ? "secondary" : "primary", colour.name());
        };
        calls.changed = [&] { choices << QStringLiteral("changed"); };
        calls.activated = [&] { choices << QStringLiteral("activated"); };
        graphics::GraphicPickers& service = ui::graphicui::pickers();
        QWidget host;
        QWidget* made = service.create(&host, QSize(96, 54), 90, 170, calls);
        QVERIFY(qobject_cast<GraphicPicker*>(made));
        QCOMPARE(made->parent(), &host);
        QCOMPARE(galleryOf(made)->iconSize(), QSize(96, 54));
        QCOMPARE(galleryOf(made)->minimumHeight(), 90);
        QCOMPARE(galleryOf(made)->maximumHeight(), 170);
        host.resize(900, 600);
        made->resize(900, 400);
        host.show();

        graphics::GraphicSettings look = service.settings(made);
        QCOMPARE(look, graphics::defaults());
        const graphics::Style& other = otherGroupStyle();
        const graphics::Palette& palette = graphics::palettes().last();
        look.style = other.key;
        look.palette = palette.key;
        look.primary = palette.primary;
        look.secondary = palette.secondary;
        service.setSettings(made, look);
        QCOMPARE(service.settings(made), look);
        QCOMPARE(galleryOf(made)->currentItem()->data(Qt::UserRole).toString(), other.key);
        QVERIFY(service.styleSelected(made));
        service.clearStyleSelection(made);
        QVERIFY(!service.styleSelected(made));
        QCOMPARE(service.settings(made), look);
        QVERIFY(choices.isEmpty());

        const QString first = graphics::styles().first().key;
        clickItem(galleryOf(made), itemOf(galleryOf(made), first));
        const graphics::Palette& firstPalette = graphics::palettes().first();
        QTest::mouseClick(made->findChild<QToolButton*>(QStringLiteral("graphicPalette_") + firstPalette.key),
                          Qt::LeftButton);
        pickColour(*qobject_cast<GraphicPicker*>(made), true, QColor(0x12, 0x34, 0x56));
        QTRY_COMPARE(choices, (QStringList{QStringLiteral("style:") + first, QStringLiteral("changed"),
                                           QStringLiteral("palette:") + firstPalette.key, QStringLiteral("changed"),
                                           QStringLiteral("secondary:#123456"), QStringLiteral("changed")}));
        QCOMPARE(service.settings(made).style, first);
        QVERIFY(service.styleSelected(made));
        choices.clear();
        QListWidget* gallery = galleryOf(made);
        const QRect cell = gallery->visualItemRect(itemOf(gallery, first));
        QTest::mouseDClick(gallery->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(choices.contains(QStringLiteral("activated")));
    }

    // Nothing is drawn while hidden; showing asks the picture pool for the
    // visible ones first and the rest after them, at the screen's pixel
    // density, and none is drawn on the GUI thread.
    void lazyThumbnails()
    {
        GraphicPicker picker(nullptr, QSize(128, 72));
        picker.resize(700, 400);
        const int all = int(graphics::styles().size());
        QCOMPARE(picker.thumbnailsPending(), all);
        graphics::GraphicSettings look = picker.settings();
        look.primary = QColor(40, 10, 90);
        picker.setSettings(look);
        QCOMPARE(picker.thumbnailsPending(), all);
        picker.show();
        QCOMPARE(picker.thumbnailsPending(), all);
        // The pool yields to everything else: on a busy machine it takes its time.
        QTRY_COMPARE_WITH_TIMEOUT(picker.thumbnailsPending(), 0, 60000);
        QListWidgetItem* first = galleryOf(&picker)->item(0);
        QVERIFY(first->icon().availableSizes().contains(QSize(256, 144)));
        // A style click redraws nothing; a colour change makes all stale.
        clickItem(galleryOf(&picker), galleryOf(&picker)->item(3));
        QCOMPARE(picker.thumbnailsPending(), 0);
        pickColour(picker, false, QColor(200, 10, 10));
        QVERIFY(picker.thumbnailsPending() > 0);
        picker.finishThumbnails();
        QCOMPARE(picker.thumbnailsPending(), 0);
    }

    // The context menu: the group holding the style titled "%1  ✓", its
    // style checked, the palette checked; no palette for custom colours.
    void contextMenu()
    {
        Studio studio;
        QWidget parent;
        std::unique_ptr<QMenu> menu(ui::graphicui::inputMenu(&parent, studio.engine, studio.input()));
        auto* styles = menu->findChild<QMenu*>(QStringLiteral("graphicStyleMenu"));
        QVERIFY(styles);
        const graphics::Style* style = graphics::findStyle(studio.input().graphic.style);
        QVERIFY(style);
        for (graphics::Group group : graphics::groups()) {
            auto* sub = styles->findChild<QMenu*>(QStringLiteral("graphicStyleMenu_") + graphics::groupId(group));
            QVERIFY(sub);
            const bool holds = group == style->group;
            QCOMPARE(sub->title(), holds ? QStringLiteral("%1  ✓").arg(graphics::groupName(group))
                                         : graphics::groupName(group));
            int checked = 0;
            for (QAction* action : sub->actions())
                checked += action->isChecked();
            QCOMPARE(checked, holds ? 1 : 0);
        }
        auto* palettes = menu->findChild<QMenu*>(QStringLiteral("graphicPaletteMenu"));
        int checked = 0;
        for (QAction* action : palettes->actions())
            checked += action->isChecked();
        QCOMPARE(checked, 1);

        // Choosing a style and a palette.
        QAction* otherStyle = nullptr;
        for (QAction* action : styles->findChildren<QAction*>()) {
            if (action->text() == graphics::styleName(otherGroupStyle().key))
                otherStyle = action;
        }
        QVERIFY(otherStyle);
        otherStyle->trigger();
        QCOMPARE(studio.calls.last().function, QStringLiteral("SetGraphic"));
        QCOMPARE(studio.calls.last().value, otherGroupStyle().key);
        QCOMPARE(studio.calls.last().input, studio.key.toString(QUuid::WithoutBraces));
        QCOMPARE(studio.input().graphic.style, otherGroupStyle().key);

        // "보조 색..." sends lower-case "#rrggbb" with SelectedName
        // "Secondary"; a cancelled dialog sends nothing.
        QAction* secondary = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("보조 색..."))
                secondary = action;
        }
        QVERIFY(secondary);
        const int before = int(studio.calls.size());
        answerColourDialog(QColor());
        secondary->trigger();
        QCOMPARE(int(studio.calls.size()), before);
        answerColourDialog(QColor(0xAB, 0xCD, 0xEF));
        secondary->trigger();
        QCOMPARE(studio.calls.last().function, QStringLiteral("SetGraphicColour"));
        QCOMPARE(studio.calls.last().value, QStringLiteral("#abcdef"));
        QCOMPARE(studio.calls.last().selectedName, QStringLiteral("Secondary"));
        QCOMPARE(studio.calls.last().origin, Origin::Operator);
        QCOMPARE(studio.input().graphic.secondary, QColor(0xAB, 0xCD, 0xEF));

        std::unique_ptr<QMenu> custom(ui::graphicui::inputMenu(&parent, studio.engine, studio.input()));
        checked = 0;
        for (QAction* action : custom->findChild<QMenu*>(QStringLiteral("graphicPaletteMenu"))->actions())
            checked += action->isChecked();
        QCOMPARE(checked, 0);
    }

    // The Add Input submenu adds a graphic of the style in the default
    // palette, with an empty Input; "그래픽 고르기..." calls more.
    void addInputMenu()
    {
        Studio studio;
        QWidget parent;
        QMenu menu;
        int more = 0;
        QMenu* graphicMenu = ui::graphicui::addGraphicMenu(&menu, studio.engine, &parent, [&more] { ++more; });
        QCOMPARE(graphicMenu->objectName(), QStringLiteral("addInputGraphicMenu"));
        const graphics::Style& style = otherGroupStyle();
        auto* sub = graphicMenu->findChild<QMenu*>(QStringLiteral("addInputGraphicMenu_") +
                                                   graphics::groupId(style.group));
        QVERIFY(sub);
        QAction* item = nullptr;
        for (QAction* action : sub->actions()) {
            if (action->data().toString() == style.key)
                item = action;
        }
        QVERIFY(item);
        QCOMPARE(item->toolTip(), graphics::styleUse(style.key));
        const QUuid before = studio.engine.lastAddedKey();
        item->trigger();
        QCOMPARE(studio.calls.last().function, QStringLiteral("AddInput"));
        QCOMPARE(studio.calls.last().input, QString());
        QCOMPARE(studio.calls.last().value,
                 QStringLiteral("Graphic|%1|%2").arg(style.key, graphics::defaults().palette));
        QVERIFY2(studio.results.last().ok, qPrintable(studio.results.last().message));
        const InputItem* added = studio.engine.input(studio.engine.lastAddedKey());
        QVERIFY(added && added->key != before);
        QCOMPARE(added->graphic.style, style.key);
        graphicMenu->findChild<QAction*>(QStringLiteral("addInputGraphicMore"))->trigger();
        QCOMPARE(more, 1);
    }

    // The tab: a palette click sends one call and keeps the selection and
    // group; a style click sends SetGraphic; an API change re-selects.
    void graphicTab()
    {
        Studio studio;
        ui::GraphicTab tab(studio.engine, studio.key, nullptr);
        tab.resize(900, 500);
        tab.show();
        GraphicPicker* picker = tab.picker();
        const QString group = graphics::groupId(graphics::styles().first().group);
        picker->setGroup(group);
        QCOMPARE(galleryOf(picker)->currentItem()->data(Qt::UserRole).toString(), studio.input().graphic.style);

        const graphics::Palette& palette = graphics::palettes().at(3);
        studio.calls.clear();
        QTest::mouseClick(picker->findChild<QToolButton*>(QStringLiteral("graphicPalette_") + palette.key),
                          Qt::LeftButton);
        QCOMPARE(studio.calls.size(), 1);
        QCOMPARE(studio.calls.at(0).function, QStringLiteral("SetGraphicPalette"));
        QCOMPARE(studio.calls.at(0).value, palette.key);
        QCOMPARE(studio.input().graphic.palette, palette.key);
        QCOMPARE(picker->group(), group);
        QCOMPARE(galleryOf(picker)->currentItem()->data(Qt::UserRole).toString(), studio.input().graphic.style);

        // A style click in the tab.
        const QString second = graphics::stylesIn(graphics::styles().first().group).at(1)->key;
        clickItem(galleryOf(picker), itemOf(galleryOf(picker), second));
        QCOMPARE(studio.calls.last().function, QStringLiteral("SetGraphic"));
        QCOMPARE(studio.input().graphic.style, second);
        QCOMPARE(picker->group(), group);

        // Through the API: the filtered-out style is selected on the all tab.
        const graphics::Style& other = otherGroupStyle();
        QVERIFY(studio.engine
                    .dispatch(QStringLiteral("SetGraphic"), studio.key.toString(QUuid::WithoutBraces), other.key)
                    .ok);
        QCOMPARE(picker->group(), QString());
        QCOMPARE(galleryOf(picker)->currentItem()->data(Qt::UserRole).toString(), other.key);
        QCOMPARE(picker->settings().style, other.key);
    }
};

int main(int argc, char** argv)
{
    // The thumbnails are drawn at the screen's density: test it at 2.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestGraphicTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graphictab.moc"
