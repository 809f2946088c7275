#pragma once
// The recording windows of the output controls:
// - tolv::ui::RecordingSetupDialog, the modal set-up of the programme
//   recording (recording 1) and the second recording (recording 2): format,
//   file, recorded output, encoding, audio mix and delay, MP3 sound-only
//   mode, WAV side file and, for recording 1, splitting and the
//   fault-tolerant MP4. It edits a copy of the settings and answers it with
//   result(); OK first writes recording 1's audio choices into the running
//   engine and the stored output configuration.
// - tolv::ui::RecordingInfoDialog, a modeless window that shows once a
//   second what the programme recorder writes, or the MP3 sound-only
//   recorders of the two recordings while they run; it only reads.
//
// Threads: GUI thread only.

#include "engine/settings/settings.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tolv::ui {

class RecordingSetupDialog : public QDialog {
    Q_OBJECT

public:
    RecordingSetupDialog(const Settings& settings, const QString& encoder, QWidget* parent = nullptr);

    // The settings with the shown recording's controls stored, recording 2's
    // block, the splitting and fault-tolerance choices and
    // "recording/configured" on.
    Settings result() const;
    QString encoderText() const { return encoder_; }
    // The format id of the format list's current row.
    QString currentFormat() const;
    // Shows recording 1 or 2 from its stored fields.
    void selectRecorder(int n);
    // Writes the controls into the shown recording's fields.
    void storeRecorder();
    void formatChanged();
    void updateExample();
    int shownRecorder() const { return shown_; }

    // The save-file dialog of "찾아보기..." (title, start path, filter);
    // tests replace it.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> chooseFile;

private:
    void storeInto(Settings& settings, Recorder2Config& block) const;
    void lockAudio(const QString& format);
    void applyOk();
    void chooseFileClicked();

    Settings settings_;
    Recorder2Config block_;
    QString encoder_;
    int shown_ = 1;
    bool mp3Lock_ = false;
    bool savedAudio_ = true;

    QFormLayout* form_ = nullptr;
    QAbstractButton* one_ = nullptr;
    QAbstractButton* two_ = nullptr;
    QCheckBox* use_ = nullptr;
    QListWidget* formats_ = nullptr;
    QComboBox* recSource_ = nullptr;
    QPushButton* recWav_ = nullptr;
    QLineEdit* recFile_ = nullptr;
    QWidget* fileRow_ = nullptr;
    QLabel* recExample_ = nullptr;
    QComboBox* recSize_ = nullptr;
    QComboBox* recRate_ = nullptr;
    QLabel* mp3Note_ = nullptr;
    QComboBox* recBitrate_ = nullptr;
    QComboBox* recProfile_ = nullptr;
    QCheckBox* recHardware_ = nullptr;
    QCheckBox* recFault_ = nullptr;
    QCheckBox* recAudioOn_ = nullptr;
    QComboBox* recAudioChoice_ = nullptr;
    QWidget* audioRow_ = nullptr;
    QSpinBox* recAudioDelay_ = nullptr;
    QComboBox* recAudioBitrate_ = nullptr;
    QComboBox* mp3Bitrate_ = nullptr;
    QComboBox* recNewFile_ = nullptr;
    QComboBox* recAviFile_ = nullptr;
    QComboBox* recCodec_ = nullptr;
    QComboBox* recQuality_ = nullptr;
};

class RecordingInfoDialog : public QDialog {
    Q_OBJECT

public:
    // What the window reads: whether a recording runs, the recorder's
    // statistics and settings, and the MP3 state of recording n (null when
    // there is no output manager).
    struct Source {
        std::function<bool()> recording;
        std::function<media::Recorder::Stats()> stats;
        std::function<Settings()> settings;
        std::function<media::OutputManager::Mp3Status(int)> mp3;
    };

    RecordingInfoDialog(media::Recorder& recorder, media::OutputManager* outputs, QWidget* parent = nullptr);
    RecordingInfoDialog(Source source, QWidget* parent = nullptr);

    void refresh();
    QString text() const;

private:
    QString mp3Text(const media::OutputManager::Mp3Status& status) const;

    Source source_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace tolv::ui
