#pragma once
// tolv::ui::AlertsMonitor: the on-monitor alerts of the production, which
// the programme monitor draws over its picture. In its least form until the
// alert rules and their settings page are built: it raises no alert, so it
// never emits alertChanged, and paint draws nothing for an empty text. The
// other window folders reach it through the kit's MonitorAlerts (service()).
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

class QPainter;
class QRect;

namespace tolv {

class Engine;

namespace ui {

class MonitorAlerts;

class AlertsMonitor : public QObject {
    Q_OBJECT

public:
    AlertsMonitor(Engine& engine, QObject* parent = nullptr);

    // The alert plate near the top of the frame; nothing for an empty text
    // (the only text there is so far).
    static void paint(QPainter& painter, const QRect& frame, const QString& text);

    // AlertsMonitor as the kit's MonitorAlerts, for the window's context.
    static MonitorAlerts& service();

signals:
    void alertChanged(const QString& text);

private:
    Engine& engine_;
};

} // namespace ui
} // namespace tolv
