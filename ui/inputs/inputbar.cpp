#include "ui/inputs/inputbar.h"

#include "ui/inputs/inputtile.h"
#include "ui/theme/panels.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>

namespace tolv::ui {

namespace {

// The palette's Window role, all colour groups, as a solid brush of the
// theme's window colour.
void fillWithWindow(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, theme::palette().window);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

InputBar::InputBar(PanelContext&, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    auto* content = new QWidget;
    setWidget(content);
    fillWithWindow(content);
    fillWithWindow(viewport());
}

int InputBar::tileHeight() const
{
    return InputTile::tileHeightForWidth(tileWidth_);
}

void InputBar::setTileWidth(int width)
{
    if (width == tileWidth_)
        return;
    tileWidth_ = width;
    verticalScrollBar()->setSingleStep(tileHeight() / 4);
}

PanelKind inputBarPanelKind()
{
    return {QStringLiteral("inputBar"), QCoreApplication::translate("tolv::ui::InputBar", "입력"),
            [](PanelContext& context, QWidget* parent) -> QWidget* { return new InputBar(context, parent); }};
}

void InputSettingsDialog::openFor(PanelContext&, const QUuid&, QWidget*) {}

void InputSettingsDialog::openOnTab(PanelContext&, const QUuid&, int, QWidget*) {}

void positiontool::attach(QWidget*, PanelContext&) {}

void graphicui::addGraphicMenu(QMenu* menu, PanelContext&, QWidget*, std::function<void()> more)
{
    QMenu* graphics = menu->addMenu(QCoreApplication::translate("QObject", "그래픽"));
    QObject::connect(graphics->addAction(QCoreApplication::translate("QObject", "그래픽 고르기...")),
                     &QAction::triggered, graphics, [more] {
                         if (more)
                             more();
                     });
}

} // namespace tolv::ui

#include "moc_inputbar.cpp"
