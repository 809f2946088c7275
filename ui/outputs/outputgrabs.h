#pragma once
// tolv::ui::grabOutputWindows: pictures of the output dialogs for the
// documentation, saved as PNG files into a folder: "streaming_settings.png"
// and "streaming_settings_slot2.png" (the streaming settings at streams 1
// and 2), "streaming_quality.png" (stream 1's quality), "razuzovurov.png",
// "output_settings.png" (SRT output 1) and "recording_setup.png". Each
// dialog is built as a child of parent without an output manager, pictured
// at its size hint and destroyed; a picture that cannot be saved is skipped.
//
// Threads: GUI thread only.

class QString;
class QWidget;

namespace tolv {

class Engine;

namespace ui {

void grabOutputWindows(Engine& engine, const QString& folder, QWidget* parent);

} // namespace ui
} // namespace tolv
