#pragma once
// tolv::ui::newsgfxui: where quote card and news bar inputs meet the rest
// of the user interface: their add-input pages (the quote template by
// picture; the news bar's parts, look and pasted headlines) and type icon,
// their context menu entries, opening the matching editor right after such
// an input was added, whether an input has a content editor and opening it
// (the quote card or news bar editor), the input settings button of the
// editors and opening the general input settings through the main window's
// opener. The add-input picker reaches them through the kit's add-input
// parts, the input tile through the kit's NewsContentEditors and
// NewsInputMenu, the main window's after-add step through NewsInputAdded,
// the input settings window through the kit's input settings parts.
//
// Threads: GUI thread only.

#include "news/core/newswindows.h"

#include <QColor>
#include <QImage>

class QDialog;
class QMenu;
class QUuid;
class QWidget;

namespace tolv {
class Engine;
struct InputItem;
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
// The context menu of a quote card input (edit, steps, auto advance) or,
// for any other input, of a news bar input (edit, headline steps, headline
// in, breaking, ticker); a new menu under parent, which the caller shows.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input);
// After the add-input dialog sent value: opens the editor of the engine's
// last added input when value's kind ("Quote", "NewsBar", any case) is the
// input's; nothing otherwise.
void afterInputAdded(Engine& engine, const QString& value, QWidget* parent);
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
// inputMenu and afterInputAdded as the kit's services.
NewsInputMenu& inputMenus();
NewsInputAdded& inputAdded();

} // namespace tolv::ui::newsgfxui
