#pragma once
// The recording windows of the output controls, in their least forms until
// they are built:
// - tolv::ui::RecordingSetupDialog, the recording set-up: no fields yet,
//   OK (the default button) and Cancel; its result is the settings it was
//   built with, "recording/configured" on.
// - tolv::ui::RecordingInfoDialog, the recording information: an empty
//   window.
//
// Threads: GUI thread only.

#include "engine/settings/settings.h"

#include <QDialog>

namespace tolv {

namespace media {
class OutputManager;
class Recorder;
} // namespace media

namespace ui {

class RecordingSetupDialog : public QDialog {
    Q_OBJECT

public:
    RecordingSetupDialog(const Settings& settings, const QString& encoder, QWidget* parent = nullptr);

    // The settings with the edited recording fields, "recording/configured" on.
    Settings result() const;
    QString encoderText() const { return encoder_; }

private:
    Settings settings_;
    QString encoder_;
};

class RecordingInfoDialog : public QDialog {
    Q_OBJECT

public:
    RecordingInfoDialog(media::Recorder& recorder, media::OutputManager* outputs, QWidget* parent = nullptr);
};

} // namespace ui
} // namespace tolv
