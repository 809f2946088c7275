#pragma once
// tolv::ui::AiAudioInputPage: the AI page of one input's audio window. The
// AI switch, the input's role (a full-size AudioRoleBox) and what that role
// makes the AI do, the device channels that feed an audio capture input,
// and live ("지금") what the AI does to the input now and, for a
// microphone, whether its speech can lower the music.
//
// Every change is a named function sent as the operator; every refresh
// reads the engine again. The device's channel count comes from the
// capture hub (media::captureDeviceChannels), which answers from Qt's
// device list without opening the device.
//
// Threads: GUI thread only.

#include <QUuid>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tolv {

class Engine;

namespace ui {

class AudioRoleBox;

class AiAudioInputPage : public QWidget {
public:
    AiAudioInputPage(Engine& engine, const QUuid& key, QWidget* parent = nullptr);

    // The AI switch, the role hint and the device channel row, then refreshLive.
    void refresh();
    // The live line and its hint; a label is set only when its text changes.
    void refreshLive();

private:
    Engine& engine_;
    QUuid key_;
    bool syncing_ = false;
    QCheckBox* enabled_ = nullptr;
    AudioRoleBox* roles_ = nullptr;
    QLabel* roleHint_ = nullptr;
    QWidget* channelRow_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    QComboBox* channels_ = nullptr;
    QLabel* channelInfo_ = nullptr;
    QLabel* live_ = nullptr;
    QLabel* liveHint_ = nullptr;
    int deviceChannels_ = -1;
};

} // namespace ui
} // namespace tolv
