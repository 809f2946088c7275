#include "ui/outputs/streamstatuspanel.h"

#include "ui/outputs/streammonitor.h"
#include "ui/theme/panelcontext.h"
#include "ui/theme/panels.h"

#include <QCoreApplication>

namespace tolv::ui {

StreamStatusPanel::StreamStatusPanel(Engine& engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
{
}

void StreamStatusPanel::setMonitor(StreamMonitor* monitor)
{
    monitor_ = monitor;
}

StreamMonitor* StreamStatusPanel::monitor() const
{
    return monitor_;
}

PanelKind streamStatusPanelKind()
{
    return {QStringLiteral("streamStatus"), QCoreApplication::translate("tolv::ui::StreamStatusPanel", "송출 상태"),
            [](PanelContext& context, QWidget* parent) -> QWidget* {
                return new StreamStatusPanel(context.engine(), parent);
            }};
}

} // namespace tolv::ui

#include "moc_streamstatuspanel.cpp"
