#pragma once
// The input settings parts registry: the pages and calls of other window
// folders that the input settings window (ui/inputs) stacks and runs but
// cannot include: the triggers, tally and PTZ tabs (ui/control), the
// source and masks tab and the quote and news bar content editors
// (ui/news), the connection page of call inputs (ui/youtube), the input
// audio settings window (ui/audio) and the source change (ui/desk). The
// application installs the set once at start-up (app/panels.cpp). A part
// that is not installed is done without: its page is an empty widget, a
// predicate answers false, a call does nothing, and the window's "변경"
// button is disabled while no source change is installed.
//
// Threads: GUI thread only; install before a settings window is made.

#include <QUuid>

#include <functional>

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
};

// Replaces the installed set for every window made from now on.
void installInputSettingsParts(InputSettingsParts parts);
const InputSettingsParts& inputSettingsParts();

} // namespace ui
} // namespace tolv
