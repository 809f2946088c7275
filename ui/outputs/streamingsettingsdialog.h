#pragma once
// tolv::ui::StreamingSettingsDialog ("송출 설정"): the five stream slots'
// destinations (a service, or a custom RTMP or SRT server, with address,
// key, display label, login and user agent), their encoding qualities and
// the values all streams share, named streaming profiles, starting and
// stopping one stream or all, and the status view.
//
// It edits a working copy of the streaming part of the engine's output
// configuration, taken when it is built; the copy reaches the engine and
// "outputs/config" (storeOutputPart, so no other part of either is touched)
// only through "저장 후 닫기" and the start and stop buttons, which send
// "StartStreaming" / "StopStreaming" for every slot or the shown one
// (0-based). While the operator's lock is on, a stop is refused with an
// information box and nothing is sent; starting stays free. Profiles write
// only their own keys (ui/outputs/streamingprofiles.h). The stream key line
// shows its text only while it has the focus.
//
// The window stores only the secrets the operator typed in it or the store
// held: a key, login or address credentials a caller on the network without
// the API password gave (StreamingSetKey and the others, kept for the run
// only) stay out of the secret store (operatorsKeeper) unless the operator
// types them here, and while the shown slot's key is such a caller's a
// note under it ("callerKey") says so.
//
// Threads: GUI thread only. The stream states are read from the engine at
// each refresh.

#include "engine/settings/outputconfig.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolv {

class Engine;

namespace media {
class OutputManager;
}

namespace ui {

class StreamingSettingsDialog : public QDialog {
    Q_OBJECT

public:
    StreamingSettingsDialog(Engine& engine, media::OutputManager* outputs, QWidget* parent = nullptr);

    // store(), then load(n) with n clamped to 0..4.
    void selectSlot(int n);
    void load(int n);
    void store();
    void apply();
    void loadProfiles();
    void editQuality();
    void editAdvanced();
    void showStatus();
    void refreshButtons();

    int shownSlot() const { return shown_; }
    const StreamingConfig& workingCopy() const { return working_; }

    // When set, "상태 보기" calls it with the shown slot instead of opening
    // a status window of its own.
    std::function<void(int)> statusWindowOpener;

private:
    void chooseDestination(const QString& text);
    void choosePreset(int index);
    void switchProfile(int index);
    void addProfile();
    void deleteProfile();
    void startStopAll();
    void startStopSlot();
    // False, after the lock's information box, while the operator's lock
    // is on.
    bool stopAllowed();
    bool active(int slot) const;
    // The secrets of the slots the operator typed in this window become the
    // operator's (no longer a caller's, so that they are stored).
    void takeTypedSecrets();

    Engine& engine_;
    QPointer<media::OutputManager> outputs_;
    StreamingConfig working_;
    int shown_ = 0;
    bool loading_ = false;
    // What the operator typed for each slot: its key, its login (user name
    // and password), its address.
    std::array<bool, 5> typedKey_{};
    std::array<bool, 5> typedLogin_{};
    std::array<bool, 5> typedUrl_{};

    QComboBox* profiles_;
    std::array<QPushButton*, 5> slotButtons_{};
    QComboBox* destination_;
    QLabel* labelLabel_;
    QLineEdit* label_;
    QLabel* urlLabel_;
    QLineEdit* url_;
    QLabel* keyLabel_;
    QLineEdit* key_;
    QLabel* note_;
    QLabel* callerKey_;
    QPushButton* advanced_;
    QCheckBox* followStream1_;
    QComboBox* quality_;
    QPushButton* qualityDetails_;
    QComboBox* application_;
    QCheckBox* hardwareEncoder_;
    QPushButton* all_;
    QPushButton* slot_;
    QPushButton* status_;
};

} // namespace ui
} // namespace tolv
