#include "ui/settings/alertsmonitor.h"

#include "ui/theme/windowservices.h"

namespace tolv::ui {

namespace {

class Alerts final : public MonitorAlerts {
public:
    void watch(Engine& engine, QObject* parent, std::function<void(const QString&)> changed) const override
    {
        auto* monitor = new AlertsMonitor(engine, parent);
        QObject::connect(monitor, &AlertsMonitor::alertChanged, monitor, std::move(changed));
    }
    void paint(QPainter& painter, const QRect& frame, const QString& text) const override
    {
        AlertsMonitor::paint(painter, frame, text);
    }
};

} // namespace

AlertsMonitor::AlertsMonitor(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
}

void AlertsMonitor::paint(QPainter&, const QRect&, const QString&)
{
}

MonitorAlerts& AlertsMonitor::service()
{
    static Alerts alerts;
    return alerts;
}

} // namespace tolv::ui

#include "moc_alertsmonitor.cpp"
