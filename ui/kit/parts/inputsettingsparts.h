#pragma once
// The input settings parts registry: the pages and calls of other window
// folders that the input settings window (ui/inputtabs) stacks and runs but
// cannot include: the triggers, tally and PTZ tabs (ui/control), the
// source and masks tab, the quote and news bar content editors and the
// Layers page's news layout panel, material bar and material drops
// (ui/news), the connection page of call inputs (ui/remote), the input
// audio settings window (ui/audio) and the source change (ui/desk). The
// application installs the set once at start-up (app/panels.cpp). A part
// that is not installed is done without: its page is an empty widget, a
// predicate answers false, a call does nothing, and the window's "변경"
// button is disabled while no source change is installed.
//
// Threads: GUI thread only; install before a settings window is made.

#include <QList>
#include <QUuid>

#include <functional>

class QMimeData;
class QPoint;
class QString;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class PanelContext;

struct InputSettingsParts {
    // A page for one input, made under parent; pictureView is the window's
    // live picture, for the pages that draw on it.
    using Page = std::function<QWidget*(Engine& engine, const QUuid& key, QWidget* pictureView, QWidget* parent)>;
    // A window or dialog for one input over parent.
    using Open = std::function<void(Engine& engine, const QUuid& key, QWidget* parent)>;

    Page triggersTab;
    Page tallyTab;
    Page ptzTab;
    Page newsSourceTab;
    // Whether the input has a content editor (quote and news bar inputs),
    // and the call that opens it (false when it has none).
    std::function<bool(const Engine& engine, const QUuid& key)> hasContentEditor;
    std::function<bool(Engine& engine, const QUuid& key, QWidget* parent)> openContentEditor;
    // Whether a call input has a connection page, and that page.
    std::function<bool(const InputItem& input)> hasConnectionPage;
    Page connectionPage;
    // The input's audio settings window, reached through the window's
    // context (for the services its pages use).
    std::function<void(PanelContext& context, const QUuid& key, QWidget* parent)> openAudioSettings;
    Open changeInputSource;
    // The Layers page's news layout options panel and material bar (pages
    // without a picture view), and the panel's height when unfolded (0
    // without one).
    Page layoutLayersPanel;
    Page materialBar;
    std::function<int(const QWidget* panel)> layoutPanelExpandedHeight;
    // Adds what was dropped as material of a news layout input's box;
    // created receives the inputs it made, error the reason (both may be
    // null). False when not installed.
    std::function<bool(Engine& engine, const QUuid& key, int box, const QMimeData* data, QList<QUuid>* created,
                       QString* error)>
        dropOnBox;
    // Offers the source label popup for new inputs at a global point.
    std::function<void(Engine& engine, const QList<QUuid>& inputs, QWidget* parent, const QPoint& globalPos)>
        offerSource;
};

// Replaces the installed set for every window made from now on.
void installInputSettingsParts(InputSettingsParts parts);
const InputSettingsParts& inputSettingsParts();

} // namespace ui
} // namespace tolv
