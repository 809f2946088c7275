#pragma once
// tolv::ui::newsgfxui: the news editors' pieces other windows show, and
// the hooks between news inputs and the rest of the user interface:
// whether an input has a content editor and opening it (a quote card opens
// its quote card editor; a news bar has no editor window yet, so it opens
// nothing and answers false), the input settings button of the editors and
// opening the general input settings through the main window's opener. In
// its least form: the type icon is a plain rounded square and the
// add-input forms of quote cards and news bars only name their kind (no
// value). The add-input picker reaches them through the kit's add-input
// parts, the input tile through the kit's NewsContentEditors, the input
// settings window through the kit's input settings parts.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

#include <QColor>
#include <QImage>

class QDialog;
class QUuid;
class QWidget;

namespace tolv {
class Engine;
namespace ui {
class InputForm;
}
}

namespace tolv::ui::newsgfxui {

// The 24 x 24 picture of the quote card kind (newsBar false) or of the
// news bar kind (true) in the colour, on a transparent ground.
QImage typeIcon(bool newsBar, const QColor& colour);

// The add-input forms of a quote card and of a news bar, parented to parent.
InputForm* createQuoteForm(QWidget* parent);
InputForm* createNewsBarForm(QWidget* parent);
// True when the input has a content editor window: a quote (type 26) or
// news bar (type 27) input.
bool hasContentEditor(const Engine& engine, const QUuid& key);
// Opens (or raises) the input's quote card or news bar editor over
// parent's window, adds the input settings button to it and answers true;
// false, doing nothing, for a missing input or one of another type.
bool openContentEditor(Engine& engine, const QUuid& key, QWidget* parent);
// Adds the push button "입력 설정..." (object name inputSettingsButton),
// which opens the input's general settings, to a dialog that has none: at
// the front of the last box layout inside the dialog's box layout, else at
// the end of that layout; outside any layout when the dialog's layout is no
// box layout. Nothing for a null dialog.
void addInputSettingsButton(QDialog* dialog, const QUuid& key);
// Opens the input's general settings window through the main window's
// opener (newsgfxui::setInputSettingsOpener); false without one.
bool openInputSettings(const QUuid& key, QWidget* parent);
// The two above as the kit's NewsContentEditors, for the window's context.
NewsContentEditors& contentEditors();

} // namespace tolv::ui::newsgfxui
