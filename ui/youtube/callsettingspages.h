#pragma once
// The call windows' pages of the settings window: tolv::ui::CallSettingsPage
// ("영상 통화", load and apply) and tolv::ui::DevicesSettingsPage ("내 기기",
// shown only), which the window reaches through the kit's settings parts
// (installed by start-up). In their least forms until they are built:
// titled pages whose load and apply leave every field as it is.
//
// Threads: GUI thread only.

#include <QWidget>

namespace tolv {

struct Settings;

namespace ui {

class CallSettingsPage : public QWidget {
public:
    explicit CallSettingsPage(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
};

class DevicesSettingsPage : public QWidget {
public:
    explicit DevicesSettingsPage(QWidget* parent = nullptr);
};

} // namespace ui
} // namespace tolv
