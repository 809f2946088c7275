#pragma once
// tolv::ui::AiAudioUi: the AI audio pieces of an input tile, the audio role
// submenu "오디오 역할 · AI" of the tile's context menu and the AI audio
// overlay over the tile, and the AI text and accent colour of a mixer
// strip, the role menu of a strip's AI button and the AI page of an input's
// audio window. In its least form until the AI audio windows are built: it
// appends no submenu and attaches no overlay; the role menu holds one entry
// "AI" that toggles the input's AI mix ("AudioAI"); the AI page is empty;
// the strip text follows the input's AI mix, role and live gain change, the
// accent is one fixed colour. Other
// window folders reach it through the kit's AiAudioTiles (tiles()) and
// AiAudioStrips (strips()).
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

    // The AI text of a mixer strip: empty while the input's AI mix is off,
    // "AI: 역할 없음" without an AI role, else "AI " and the AI stage's
    // current gain change ("AI -3.5 dB").
    static QString stripText(const InputItem& input);
    // The accent colour of the AI audio controls.
    static QColor accent();
    // Fills the AI button's menu of a mixer strip.
    static void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input);
    // The AI page of an input's audio window.
    static QWidget* inputPage(Engine& engine, const QUuid& input, QWidget* parent);
    // The four above as the kit's AiAudioStrips, for the window's context.
    static AiAudioStrips& strips();
};

} // namespace tolv::ui
