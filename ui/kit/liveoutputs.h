#pragma once
// The outputs that run while the production is on air, as the windows name
// them: the check before a preset opens from the system (ui/fileopen) lists
// them, and the settings window's About page will not install an update
// while any runs (ui/settings).
//
// Threads: GUI thread only.

#include <QString>
#include <QStringList>

namespace tolv {

struct SwitcherState;

namespace ui {

// Keys of the running outputs, in this order: "recording" (either
// recording), "streaming" (a stream slot connecting, live or
// reconnecting), "razuzovurov", "external", "srt" (any SRT output),
// "replay", "fullscreen". The replay recording reports no state to the
// engine, so it never counts.
QStringList runningOutputKeys(const SwitcherState& state);
// The display names of the keys ("녹화", "송출", "멀티코더", "외부 출력",
// "SRT 출력", "리플레이 녹화", "전체 화면 출력") joined by ", "; unknown keys
// are left out.
QString runningOutputNames(const QStringList& keys);

} // namespace ui
} // namespace tolv
