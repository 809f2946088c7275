#pragma once
// The audio folder's tool windows, in their least forms until they are
// built: tolv::ui::AudioEngineDialog (the audio engine's status) and
// tolv::ui::AudioBusManagerDialog (which inputs go to which bus), each an
// empty titled window that sends nothing.
//
// Threads: GUI thread only.

#include "ui/theme/dialog.h"

namespace tolv {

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

} // namespace ui
} // namespace tolv
