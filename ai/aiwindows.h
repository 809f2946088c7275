#pragma once
// The AI windows (ui/ai: AiAudioUi) give the input tile and the audio mixer
// their AI audio pieces through these.
//
// Threads: GUI thread only.

#include <QString>

#include <memory>

class QColor;
class QMenu;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The AI audio pieces of an input tile (ui/ai: AiAudioUi): the audio
// role submenu appended to the context menu of an input that carries audio
// (creating the menu when the slot is empty), and the AI audio overlay put
// on a new tile, which then owns it. The overlay reads the tile's
// properties tileWidth (picture width), stripWidth, thumbHeight (picture
// height) and collapsed.
class AiAudioTiles {
public:
    virtual ~AiAudioTiles() = default;
    virtual void appendRoleMenu(std::unique_ptr<QMenu>& menu, QWidget* parent, Engine& engine, const QUuid& key) = 0;
    virtual void attachTile(QWidget* tile, Engine& engine, const QUuid& key) = 0;
};

// The AI audio pieces of the mixer and the audio window (ui/ai:
// AiAudioUi): a strip's AI text (empty while the input's AI mix is off), the
// accent colour of the AI controls, the AI role menu of a strip's AI button
// (the entries send the AI audio functions themselves) and the AI page of an
// input's audio window, made under parent.
class AiAudioStrips {
public:
    virtual ~AiAudioStrips() = default;
    virtual QString stripText(const InputItem& input) const = 0;
    virtual QColor accent() const = 0;
    virtual void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input) = 0;
    virtual QWidget* inputPage(Engine& engine, const QUuid& input, QWidget* parent) = 0;
};

} // namespace ui
} // namespace tolv
