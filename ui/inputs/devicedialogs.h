#pragma once
// The camera and audio input dialogs: tolv::ui::CameraInputDialog
// ("입력 추가 - 카메라") and tolv::ui::AudioInputDialog ("입력 추가 - 오디오
// 입력") describe a new camera or sound input and answer its AddInput value;
// neither calls the engine. Standalone they are dialogs with OK and Cancel
// (the main window's quick adds); embedded they are plain child widgets on
// the add-input picker's camera and audio device pages.
//
// Cameras come from the camera device layer (media/cameradevices.h), audio
// inputs, their channel counts and the applications playing sound from
// AudioDeviceLists, which is the platform's (Qt Multimedia, the capture
// hub, the sound server) unless a test set its own.
//
// Threads: GUI thread only.

#include "platform/loopbackcapture.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;

namespace tolv::ui {

// An audio input device as the dialogs show it.
struct AudioInputInfo {
    QByteArray id;
    QString description;
    int sampleRate = 0; // preferred
    int channelCount = 0; // preferred
};

// Where the dialogs' audio lists come from; a member left empty is the
// platform's.
struct AudioDeviceLists {
    std::function<QList<AudioInputInfo>()> inputs;
    // The channels the capture hub offers for a device id; 0 for none.
    std::function<int(const QString& id)> channels;
    std::function<QList<platform::AudioApplication>()> applications;
};
// Puts lists in place for every dialog made from now on (tests); {} goes
// back to the platform's.
void setAudioDeviceLists(AudioDeviceLists lists);

// Appends first (empty data) and one item per audio input device
// (description, id as UTF-8).
void fillAudioDeviceChoices(QComboBox* box, const QString& first);

class CameraInputDialog : public QDialog {
    Q_OBJECT

public:
    CameraInputDialog(QWidget* parent, bool embedded);

    // Refills the resolution / frame rate box for the chosen camera.
    void fillFormats();
    // "Camera|" device id "|" size "|" rate "|" audio device id; the size
    // and rate fields are empty for the default format.
    QString addInputValue() const;

    // At least one camera was listed.
    bool hasCamera = false;

private:
    QComboBox* camera_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* audio_ = nullptr;
    QLabel* message_ = nullptr;
};

class AudioInputDialog : public QDialog {
    Q_OBJECT

public:
    AudioInputDialog(QWidget* parent, bool embedded);

    // "AudioInput|" and the device id, "System Audio" or "Application
    // Audio|" pid "|" name "|" second text; a device's channels other than
    // 1+2 follow as "|Channels=".
    QString addInputValue() const;
    // A source is chosen (and, for application sound, an application).
    bool hasDevice() const;

signals:
    // The device or application choice was refreshed.
    void deviceChanged();

private:
    void refreshChannels();
    void refreshApplications();
    QString device() const;

    QComboBox* device_ = nullptr;
    QLabel* format_ = nullptr;
    QComboBox* application_ = nullptr;
    QComboBox* channels_ = nullptr;
    QFormLayout* form_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace tolv::ui
