#pragma once
// tolv::ui::OverlayHints: the one-time hint in the main window's status bar
// that explains why cutting to an input changes nothing on air: an opaque
// picture fills the whole frame on an overlay channel. Each covering input
// gets its hint once for the object's life, whichever bus it covers; a
// staged edit that covers the preview gets none. It also relays the
// one-time notice of the overlay channels the YouTube rule holds back
// (through the kit's YouTubeNotices), which comes before any hint.
//
// The main window makes one with a function that shows a text on its
// status bar for a time; without that function it does nothing.
//
// Threads: GUI thread only.

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>

namespace tolv {

class Engine;

namespace ui {

class PanelContext;

class OverlayHints : public QObject {
public:
    // Shows a text for a number of milliseconds.
    using ShowFunction = std::function<void(const QString& text, int ms)>;

    OverlayHints(PanelContext& context, ShowFunction show, QObject* parent = nullptr);

    // What to show now, if anything; run on every overlay status change.
    void check();
    // The hint for a covering input; empty when it does not exist.
    static QString coverHint(const Engine& engine, const QUuid& input);
    const QList<QUuid>& warned() const { return warned_; }

private:
    bool hintAbout(bool programme);

    PanelContext& context_;
    Engine& engine_;
    ShowFunction show_;
    QList<QUuid> warned_;
};

} // namespace ui
} // namespace tolv
