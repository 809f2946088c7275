#pragma once
// The audio folder's tool windows: tolv::ui::AudioEngineDialog, the audio
// engine's status, which reads the engine and its mixer once a second (its
// timer runs from construction to destruction, also while hidden) and sends
// nothing: the state, the fixed format, the mixing errors and one table row
// each for the mixer, every output device and every source. In their least
// forms until they are built: tolv::ui::AudioBusManagerDialog (which inputs
// go to which bus), an empty titled window that sends nothing; and
// tolv::ui::AudioSettingsWindow::openFor (an input's audio settings), which
// opens nothing. The input settings window reaches it through the kit's
// input settings parts.
//
// Threads: GUI thread only.

#include "ui/theme/dialog.h"

class QLabel;
class QTableWidget;
class QUuid;

namespace tolv {

class Engine;

namespace media {
class AudioEngine;
}

namespace ui {

class AudioEngineDialog : public QDialog {
    Q_OBJECT

public:
    explicit AudioEngineDialog(media::AudioEngine& audio, QWidget* parent = nullptr);

    // Rewrites the labels and the table from the engine's status.
    void refresh();

    QLabel* stateLabel() const { return state_; }
    QLabel* errorsLabel() const { return errors_; }
    QTableWidget* table() const { return table_; }

private:
    media::AudioEngine& audio_;
    QLabel* state_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* depth_ = nullptr;
    QLabel* errors_ = nullptr;
    QTableWidget* table_ = nullptr;
};

class AudioBusManagerDialog : public Dialog {
    Q_OBJECT

public:
    explicit AudioBusManagerDialog(PanelContext& context, QWidget* parent = nullptr);
};

class AudioSettingsWindow {
public:
    // Opens, or raises, the audio settings window of an input.
    static void openFor(Engine& engine, const QUuid& key, QWidget* parent);
};

} // namespace ui
} // namespace tolv
