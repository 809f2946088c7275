#pragma once
// The on-monitor alerts of the production:
// - tolv::ui::AlertsMonitor, a non-visual object of the programme monitor
//   that decides every 250 ms which one alert is current (low master
//   volume for five seconds, fade to black on, nothing recording; each
//   switched on in the "alerts" settings) and paints its box over the
//   picture. The rules are the production alerts' own (extras/alerts.h),
//   so the monitor and the multiview agree. The other window folders reach
//   it through the kit's MonitorAlerts (service()).
// - tolv::ui::AlertsTab, the "경고" page of the settings window that
//   switches the alerts on and off and sets the volume threshold.
// The alerts are drawn on the monitor widget only; no output carries them.
//
// Threads: GUI thread only.

#include "extras/alerts.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QPainter;
class QRect;
class QSpinBox;

namespace tolv {

class Engine;
struct Settings;

namespace ui {

class MonitorAlerts;

class AlertsMonitor : public QObject {
    Q_OBJECT

public:
    // Starts the 250 ms timer; the first check runs one interval later.
    AlertsMonitor(Engine& engine, QObject* parent = nullptr);

    // One evaluation of the engine's master level, fade to black and
    // recording flags against its current settings; emits alertChanged
    // when the current text changes.
    void check();
    // The current alert text; empty for none.
    QString text() const { return text_; }

    // The alert to show: an alert on show stays while its own condition
    // holds; otherwise the first that holds of low volume, fade to black
    // and not recording (each only while switched on); empty for none.
    static QString pick(const Settings& settings, bool lowVolume, bool fadeToBlack, bool recording,
                        const QString& current);

    // The alert box centred near the top of the picture rectangle; nothing
    // for an empty text.
    static void paint(QPainter& painter, const QRect& pictureRect, const QString& text);

    // AlertsMonitor as the kit's MonitorAlerts, for the window's context.
    static MonitorAlerts& service();

signals:
    void alertChanged(const QString& text);

private:
    Engine& engine_;
    QTimer timer_;
    extras::AlertWatch watch_;
    QString text_;
};

class AlertsTab : public QWidget {
    Q_OBJECT

public:
    explicit AlertsTab(QWidget* parent = nullptr);

    void load(const Settings& settings);
    void store(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);

private:
    QCheckBox* volume_ = nullptr;
    QSpinBox* volumeDb_ = nullptr;
    QCheckBox* fadeToBlack_ = nullptr;
    QCheckBox* noRecording_ = nullptr;
};

} // namespace ui
} // namespace tolv
