#pragma once
// The audio folder's tool windows, in their least forms until they are
// built: tolv::ui::AudioEngineDialog (the audio engine's status) and
// tolv::ui::AudioBusManagerDialog (which inputs go to which bus), each an
// empty titled window that sends nothing; and
// tolv::ui::AudioSettingsWindow::openFor (an input's audio settings), which
// opens nothing. The input settings window reaches it through the kit's
// input settings parts.
//
// Threads: GUI thread only.

#include "ui/theme/dialog.h"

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
