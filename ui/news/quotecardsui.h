#pragma once
// tolv::ui::quotecardsui: what the quote card editor shows about a card's
// underlay, a backdrop of kind input under which the current picture of
// another input lies as layer 0. The engine draws it only when that input
// exists and does not itself show the card; otherwise the card goes out
// transparent. These functions fill the backdrop picker's underlay choices
// and status line, give the editor's warning line and paint the underlay
// under the editor's card preview. They keep no state.
//
// Texts are translated in the context "tolv::ui::BackdropPicker".
//
// Threads: GUI thread only.

#include <QString>

class QPainter;
class QRect;
class QUuid;

namespace tolv {
class Engine;
class FrameSource;
namespace news {
class OutletLibrary;
struct QuoteSettings;
}
}

namespace tolv::ui {

class BackdropPicker;

namespace quotecardsui {

// The warning of an input backdrop that is not drawn (its input is gone, or
// it shows the card); empty otherwise and for any other backdrop or with the
// background off. settings are the card's as the editor holds them.
QString underlayWarning(const Engine& engine, const QUuid& quote, const news::QuoteSettings& settings);
// Gives the picker every other input as an underlay choice (unless its
// underlay list is open under the operator's pointer) and sets its status.
void refreshUnderlay(BackdropPicker* picker, const Engine& engine, const QUuid& quote,
                     const news::QuoteSettings& settings);
// Paints what lies under the card into rect: nothing for a drawn backdrop of
// its own; for a transparent or input backdrop (or the background off) the
// underlay input's current picture from pictures (covering rect, centred,
// aspect kept), else a 10 px checkerboard. pictures may be null (then no
// picture).
void drawUnderPreview(QPainter& painter, const QRect& rect, const Engine& engine, const QUuid& quote,
                      const news::QuoteSettings& settings, const FrameSource* pictures);

// The process-wide outlet library (a failed load leaves it empty).
news::OutletLibrary* outletLibrary();
// Adds the production's outlets the library lacks (by id) and saves the
// library when one was added; errors are not reported.
void syncOutletLibrary(Engine& engine);
// The same into the given library; the number added.
int syncOutletLibrary(const Engine& engine, news::OutletLibrary& library);
// Makes the library outlet with this id known to the production
// (OutletAdd) and answers its id; the id at once when the production has it
// already; empty when neither has it or the engine refuses.
QString useOutlet(Engine& engine, const QString& id);

} // namespace quotecardsui
} // namespace tolv::ui
