#pragma once
// tolv::ui::AiAudioUi: the AI audio pieces of an input tile, the audio role
// submenu "오디오 역할 · AI" of the tile's context menu and the AI audio
// overlay over the tile. In its least form until the AI audio windows are
// built: it appends no submenu and attaches no overlay. Other window
// folders reach it through the kit's AiAudioTiles (tiles()).
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

namespace tolv::ui {

class AiAudioUi {
public:
    // For an input that carries audio, appends a separator (or creates the
    // menu when the slot is empty) and the audio role submenu.
    static void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key);
    // Places the AI audio overlay on a new input tile; the tile owns it.
    static void attachTile(QWidget* tile, Engine& engine, const QUuid& key);
    // The two above as the kit's AiAudioTiles, for the window's context.
    static AiAudioTiles& tiles();
};

} // namespace tolv::ui
