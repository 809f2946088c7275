#pragma once
// This folder's pages of the settings window that are still least forms:
// tolv::ui::PerformanceSettingsPage ("성능"), tolv::ui::DecodersSettingsPage
// ("디코더") and tolv::ui::AlertsTab ("경고"), titled pages whose load and
// apply (store for the alerts) leave every field as it is, so the window
// carries the performance, NDI, decoder and alert settings through
// unchanged. The performance page keeps the graphics adapter line the main
// window hands it for when it shows it.
//
// Threads: GUI thread only.

#include <QList>
#include <QWidget>

namespace tolv {

struct Settings;

namespace ui {

class PerformanceSettingsPage : public QWidget {
public:
    explicit PerformanceSettingsPage(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
    // The widgets shown only with advanced settings (none yet).
    QList<QWidget*> advancedWidgets() const { return {}; }

    // The graphics adapter line the page shows.
    static void setGraphicsAdapterText(const QString& text);
    static QString graphicsAdapterText();
};

class DecodersSettingsPage : public QWidget {
public:
    explicit DecodersSettingsPage(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
};

class AlertsTab : public QWidget {
public:
    explicit AlertsTab(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void store(Settings&) const { }
};

} // namespace ui
} // namespace tolv
