#pragma once
// The outputs that run while the production is on air, as the windows name
// them: the check before a preset opens from the system (ui/fileopen) lists
// them, the settings window's About page will not install an update while
// any runs (ui/settings), and the main window asks before it quits while
// any runs (ui/shell).
//
// Threads: GUI thread only.

#include <QString>
#include <QStringList>

namespace tolv {

struct SwitcherState;

namespace ui {

// Keys of the running outputs, in this order: "recording" (either
// recording), "stream1" to "stream5" (each stream slot connecting, live or
// reconnecting), "razuzovurov", "external", "srt" (any SRT output),
// "replay" (the instant replay's recording), "fullscreen". The key
// "finishing" (a stopped recording whose file is still being written) is
// the recorder's to add; the engine's state does not hold it.
QStringList runningOutputKeys(const SwitcherState& state);
// The display names of the keys ("녹화", "송출 1" to "송출 5", "멀티코더",
// "외부 출력", "SRT 출력", "리플레이 녹화", "전체 화면 출력", "녹화 파일
// 마무리") joined by ", "; unknown keys are left out.
QString runningOutputNames(const QStringList& keys);
// The same names as one phrase for a sentence: "A", "A 및 B",
// "A, B 및 C" ("A and B", "A, B and C").
QString runningOutputPhrase(const QStringList& keys);

} // namespace ui
} // namespace tolv
