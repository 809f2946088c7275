#pragma once
// tolv::ui::hasDisplay(): whether windows can be seen. False without a GUI
// application and on Qt's "offscreen" and "minimal" platforms (headless
// runs and the tests), where windows are built (and grabs render them) but
// never shown, and nothing asks the operator a question.
//
// Threads: GUI thread only.

namespace tolv::ui {

bool hasDisplay();

} // namespace tolv::ui
