#pragma once
// tolv::ui::grabVideoTabs: the last step of the settings picture mode. Adds
// a sample production through named functions (a test card picture, a pink
// and a dark colour input; the dark one shows the card and the pink colour
// as layers, the second placed by "2분할", zoomed, tilted and framed), then
// writes into the folder "video_testcard.png", one picture of each of the
// six video pages of the input settings window ("input_settings_%1.png")
// and the programme with the dark input on it ("video_program.png"). The
// sample inputs stay; pictures that cannot be saved are passed over.
//
// Threads: GUI thread only; runs the event loop while it waits.

#include <QString>

class QWidget;

namespace tolv::ui {

class PanelContext;

void grabVideoTabs(PanelContext& context, const QString& folder, QWidget* parent);

} // namespace tolv::ui
