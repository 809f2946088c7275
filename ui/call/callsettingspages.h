#pragma once
// The call windows' pages of the settings window, which the window reaches
// through the kit's settings parts (installed by start-up):
// tolv::ui::CallSettingsPage ("영상 통화"): how guests reach this computer
// (this computer only, the local network through the guest server, or a
// relay server), the port, the link address, HTTPS with its certificate,
// the ICE servers and the guest picture size; load fills it from a
// settings copy, apply writes it back. The page "내 기기" is
// tolv::ui::DevicesSettingsPage (devicepage.h).
//
// Threads: GUI thread only.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace tolv {

struct Settings;

namespace ui {

class CallSettingsPage : public QWidget {
public:
    explicit CallSettingsPage(QWidget* parent = nullptr);

    void load(const Settings& settings);
    // Also forgets the trusted relay certificates ("call/relayPins") when
    // the relay address or operator key was typed again or changed.
    void apply(Settings& settings) const;
    // The fields apply writes, from one value into another: what the page
    // gives before it is built (ui/kit/parts/settingspages.h).
    static void carry(const Settings& from, Settings& to);
    // Enabled states, the key row, the link placeholder, hint and status.
    void updateHints();

private:
    QFormLayout* form_ = nullptr;
    QLabel* status_ = nullptr;
    QButtonGroup* choice_ = nullptr; // ids 0 this computer, 1 local network, 2 relay
    QRadioButton* local_ = nullptr;
    QRadioButton* lan_ = nullptr;
    QRadioButton* relay_ = nullptr;
    QLineEdit* relayUrl_ = nullptr;
    QCheckBox* advanced_ = nullptr;
    QWidget* keyRow_ = nullptr;
    QLineEdit* relayKey_ = nullptr;
    QCheckBox* showKey_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* portInUse_ = nullptr;
    QLabel* hint_ = nullptr;
    QLineEdit* hostAddress_ = nullptr;
    QCheckBox* https_ = nullptr;
    QLineEdit* certificate_ = nullptr;
    QLineEdit* privateKey_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QPlainTextEdit* ice_ = nullptr;
};

} // namespace ui
} // namespace tolv
