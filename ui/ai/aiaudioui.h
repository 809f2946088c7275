#pragma once
// The AI audio role controls: what every window shows and changes of an
// input's AI audio stage and role.
//
// - tolv::ui::AiAudioUi: the shared texts (a mixer strip's AI text, why an
//   input reaches an output or not, the music-presence steps, the lowering
//   modes, the fader note), the accent colour, the role menu of a mixer
//   strip and the "오디오 역할 · AI" submenu of a tile's context menu, and
//   the AI overlay of an input tile. The kit's AiAudioTiles and
//   AiAudioStrips (tiles(), strips()) hand these to the other window
//   folders.
// - tolv::ui::AudioRoleBox: the MIC and BGM lists bound to one input's role.
// - tolv::ui::AiTileOverlay: the "AI" badge and, on audio-only inputs, a
//   compact role box over an input tile.
//
// Nothing here changes an input itself: every change is a named function
// (AudioAIOn, AudioAIOff, SetAudioRole) sent as the operator; the controls
// show what the engine then reports.
//
// The tile is reached as a QWidget with the properties tileWidth (picture
// width), stripWidth, thumbHeight (picture height) and collapsed.
//
// Threads: GUI thread only.

#include "ai/aiwindows.h"
#include "audio/mixer/mixerparams.h"
#include "ui/kit/windowservices.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QComboBox;
class QLabel;

namespace tolv {

namespace ui {

namespace AiAudioUi {

QColor accent();
// Empty while AI is off; "AI: 역할 없음" without a role; else "AI " and the
// live AI gain (0 without live status) as gainText.
QString stripText(const InputItem& input);
QString reachText(audio::OutputReach::Block block);
QString intentText(int step);
// 1 (fixed): "정해 둔 값으로 줄이기"; any other (0, auto): "AI 자동".
QString modeText(int mode);
QString faderNote();
// The AI switch and the role entries of one input; nothing for an unknown key.
void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& key);
// For an input that carries audio: a separator (or a new menu under parent
// when the slot is empty) and the submenu "오디오 역할 · AI".
void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key);
// Puts the AI overlay on a new tile; the tile owns it.
QObject* attachTile(QWidget* tile, Engine& engine, const QUuid& key);

// "0.0 dB" under 0.05 dB either way, else the sign (U+2212 for minus), the
// size with one decimal and " dB".
QString gainText(double db);
// A grey word-wrapped explanatory label.
QLabel* hintLabel(const QString& text, QWidget* parent);

// The pieces above as the kit's window services.
AiAudioTiles& tiles();
AiAudioStrips& strips();

} // namespace AiAudioUi

class AudioRoleBox : public QWidget {
public:
    AudioRoleBox(Engine& engine, const QUuid& key, bool compact, QWidget* parent = nullptr);

    // Both lists show the input's current role; the BGM list is refilled
    // only when the types or their names (or a missing type) changed.
    void sync();
    // Sends the role picked in one of the lists.
    void choose(QComboBox* list);

private:
    Engine& engine_;
    QUuid key_;
    bool compact_;
    bool syncing_ = false;
    QComboBox* mic_ = nullptr;
    QComboBox* bgm_ = nullptr;
    QString signature_;
    bool signed_ = false;
};

class AiTileOverlay : public QObject {
public:
    AiTileOverlay(QWidget* tile, Engine& engine, const QUuid& key);

    // Shows or hides the badge and the role box (made on first need).
    void sync();
    // Places both over the tile's picture.
    void place();

    QWidget* badge() const { return badge_; }
    AudioRoleBox* roleBox() const { return roles_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* tile_;
    Engine& engine_;
    QUuid key_;
    QPointer<AudioRoleBox> roles_;
    QWidget* badge_ = nullptr;
};

} // namespace ui
} // namespace tolv
