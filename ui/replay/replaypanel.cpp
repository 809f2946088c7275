#include "ui/replay/replaypanel.h"

#include "ui/theme/panels.h"

#include <QCoreApplication>

namespace tolv::replay {

ReplayPanel::ReplayPanel(ui::PanelContext&, QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    hide();
}

ui::PanelKind replayPanelKind()
{
    return {QStringLiteral("replayPanel"), QCoreApplication::translate("tolv::replay::ReplayPanel", "리플레이"),
            [](ui::PanelContext& context, QWidget* parent) -> QWidget* { return new ReplayPanel(context, parent); }};
}

void grabReplayWindows(ui::PanelContext&, ReplayManager*, const QString&, QWidget*) {}

} // namespace tolv::replay

#include "moc_replaypanel.cpp"
