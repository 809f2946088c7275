/*
 * Builds the menus and the settings tab through which the operator changes a graphic input, and
 * turns each choice into an engine function call. A menu is a snapshot: it reads the item once
 * while it is built, and its actions keep only what they need to name the input later. The tab
 * runs in a loop instead: the picker's signals go to the engine, the engine answers with
 * inputsChanged, and refresh() brings the picker to the look the engine holds.
 */
#include "ui/inputtabs/graphictab.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "graphics/catalogue.h"
#include "graphics/graphicwindows.h"
#include "ui/inputtabs/graphicpicker.h"
#include "ui/kit/callfunction.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

QString tabText(const char* text)
{
    return QCoreApplication::translate("tolv::ui::GraphicTab", text);
}

QString graphicKeyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// SetGraphicColour carries its side in SelectedName, so it goes to the
// engine's dispatch with the operator's origin.
void sendColour(Engine& engine, const QUuid& key, bool secondary, const QColor& colour)
{
    // HexRgb leaves the alpha out, so a half-transparent red goes out as "#ff0000".
    engine.dispatch(QStringLiteral("SetGraphicColour"), graphicKeyText(key), colour.name(QColor::HexRgb).toLower(),
                    QString(), secondary ? QStringLiteral("Secondary") : QStringLiteral("Primary"), QString(),
                    Origin::Operator);
}

class Menus final : public GraphicInputMenu {
public:
    QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        // The qualified name picks the free function; a plain inputMenu would find this member
        // again and recurse without end.
        return graphicui::inputMenu(parent, engine, input);
    }
};

} // namespace

QMenu* graphicui::inputMenu(QWidget* parent, Engine& engine, const InputItem& input)
{
    auto* menu = new QMenu(parent);
    // The actions fire long after this function has returned, so they capture a copy of the key
    // and the engine's address, never the item, which may have changed or gone by then. The engine
    // has to outlive parent.
    const QUuid key = input.key;
    Engine* engineRef = &engine;

    QMenu* styles = menu->addMenu(tabText("그래픽"));
    styles->setObjectName(QStringLiteral("graphicStyleMenu"));
    for (graphics::Group group : graphics::groups()) {
        const QString name = graphics::groupName(group);
        QMenu* sub = styles->addMenu(name);
        sub->setObjectName(QStringLiteral("graphicStyleMenu_") + graphics::groupId(group));
        for (const graphics::Style* style : graphics::stylesIn(group)) {
            QAction* action = sub->addAction(graphics::styleName(style->key));
            action->setCheckable(true);
            const bool current = style->key == input.graphic.style;
            action->setChecked(current);
            // The tick on the submenu's title shows which group holds the current style before the
            // submenu is opened.
            if (current)
                sub->setTitle(QStringLiteral("%1  ✓").arg(name));
            const QString styleKey = style->key;
            // parent is the context object of the connection: it must not be null, and once it is
            // destroyed the action no longer calls anything.
            QObject::connect(action, &QAction::triggered, parent, [engineRef, key, styleKey] {
                callFunction(*engineRef, QStringLiteral("SetGraphic"), graphicKeyText(key), styleKey);
            });
        }
    }

    QMenu* palettes = menu->addMenu(tabText("테마 색"));
    palettes->setObjectName(QStringLiteral("graphicPaletteMenu"));
    for (const graphics::Palette& palette : graphics::palettes()) {
        QAction* action = palettes->addAction(graphicui::paletteIcon(palette.primary, palette.secondary, 16),
                                              graphics::paletteName(palette.key));
        action->setCheckable(true);
        action->setChecked(palette.key == input.graphic.palette);
        const QString paletteKey = palette.key;
        QObject::connect(action, &QAction::triggered, parent, [engineRef, key, paletteKey] {
            callFunction(*engineRef, QStringLiteral("SetGraphicPalette"), graphicKeyText(key), paletteKey);
        });
    }

    menu->addSeparator();
    for (const bool secondary : {false, true}) {
        const QColor colour = secondary ? input.graphic.secondary : input.graphic.primary;
        QAction* action = menu->addAction(graphicui::colourIcon(colour), secondary ? tabText("보조 색...") : tabText("주 색..."));
        QPointer<QWidget> owner = parent;
        QObject::connect(action, &QAction::triggered, parent, [engineRef, key, secondary, colour, owner] {
            const QColor chosen = QColorDialog::getColor(colour, owner ? owner->window() : nullptr,
                                                         secondary ? tabText("보조 색") : tabText("주 색"));
            // A cancelled colour dialog returns an invalid QColor, so cancelling sends nothing.
            if (chosen.isValid())
                sendColour(*engineRef, key, secondary, chosen);
        });
    }
    return menu;
}

GraphicInputMenu& graphicui::inputMenus()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static Menus menus;
    return menus;
}

QMenu* graphicui::addGraphicMenu(QMenu* menu, Engine& engine, QWidget* parent, std::function<void()> more)
{
    QMenu* graphics = menu->addMenu(tabText("그래픽"));
    graphics->setObjectName(QStringLiteral("addInputGraphicMenu"));
    // QMenu shows no action tooltips unless told to, and a submenu does not inherit the setting,
    // so each submenu below sets it too.
    graphics->setToolTipsVisible(true);
    Engine* engineRef = &engine;
    // A style added from this menu starts in the default palette, read once for all the items.
    const QString palette = graphics::defaults().palette;
    for (graphics::Group group : graphics::groups()) {
        QMenu* sub = graphics->addMenu(graphics::groupName(group));
        sub->setObjectName(QStringLiteral("addInputGraphicMenu_") + graphics::groupId(group));
        sub->setToolTipsVisible(true);
        for (const graphics::Style* style : graphics::stylesIn(group)) {
            QAction* action = sub->addAction(graphics::styleName(style->key));
            action->setToolTip(graphics::styleUse(style->key));
            // The style key travels with the action, so code can tell the items apart without
            // their translated texts.
            action->setData(style->key);
            // The two-argument arg() fills both markers in one pass, so a percent sign inside the
            // style key could not be taken for a marker.
            const QString value = QStringLiteral("Graphic|%1|%2").arg(style->key, palette);
            QObject::connect(action, &QAction::triggered, parent, [engineRef, value] {
                callFunction(*engineRef, QStringLiteral("AddInput"), QString(), value);
            });
        }
    }
    graphics->addSeparator();
    QAction* moreAction = graphics->addAction(tabText("그래픽 고르기..."));
    moreAction->setObjectName(QStringLiteral("addInputGraphicMore"));
    moreAction->setToolTip(tabText("입력 추가 창의 색 > 그래픽: 미리보기와 테마 색을 보고 고릅니다."));
    QObject::connect(moreAction, &QAction::triggered, parent, [more] {
        // Calling an empty std::function throws, so a caller without a fuller chooser may pass
        // none.
        if (more)
            more();
    });
    return graphics;
}

// Keeps a reference to the engine, which must outlive the tab, and a copy of the key. The last
// call to refresh() replaces the picker's default look at once instead of at the engine's next
// change.
GraphicTab::GraphicTab(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
{
    setObjectName(QStringLiteral("graphicTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    picker_ = new GraphicPicker(this, QSize(128, 72));
    layout->addWidget(picker_, 1);
    connect(picker_, &GraphicPicker::styleClicked, this, [this](const QString& style) {
        callFunction(engine_, QStringLiteral("SetGraphic"), graphicKeyText(key_), style);
    });
    connect(picker_, &GraphicPicker::paletteClicked, this, [this](const QString& palette) {
        callFunction(engine_, QStringLiteral("SetGraphicPalette"), graphicKeyText(key_), palette);
    });
    connect(picker_, &GraphicPicker::colourPicked, this,
            [this](bool secondary, const QColor& colour) { sendColour(engine_, key_, secondary, colour); });
    connect(&engine_, &Engine::inputsChanged, this, &GraphicTab::refresh);
    refresh();
}

void GraphicTab::refresh()
{
    // The item is looked up anew each time and its pointer is not kept. When the input is gone or
    // is no longer a graphic, the picker keeps what it showed last.
    const InputItem* input = engine_.input(key_);
    if (!input || input->type != InputType::Graphic)
        return;
    const graphics::GraphicSettings& shown = picker_->settings();
    const graphics::GraphicSettings& look = input->graphic;
    // inputsChanged is not limited to this input, so most of the look is often unchanged here.
    // Setting it again could switch the picker to its all tab, taking the operator away from the
    // group being browsed.
    if (shown.style == look.style && shown.palette == look.palette && shown.primary == look.primary &&
        shown.secondary == look.secondary && picker_->styleSelected())
        return;
    picker_->setSettings(look);
}

} // namespace tolv::ui

#include "moc_graphictab.cpp"
