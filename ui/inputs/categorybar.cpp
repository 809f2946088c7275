#include "ui/inputs/categorybar.h"

#include "ui/theme/panels.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QPainter>

namespace tolv::ui {

CategoryBar::CategoryBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CategoryBar::setReplayTab(bool shown, bool lit)
{
    replayShown_ = shown;
    replayLit_ = lit;
    update();
}

void CategoryBar::setSearchText(const QString& text)
{
    search_ = text;
    update();
}

void CategoryBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::palette().bar);
}

PanelKind categoryBarPanelKind()
{
    return {QStringLiteral("categoryBar"), QCoreApplication::translate("tolv::ui::CategoryBar", "카테고리"),
            [](PanelContext&, QWidget* parent) -> QWidget* { return new CategoryBar(parent); }};
}

} // namespace tolv::ui

#include "moc_categorybar.cpp"
