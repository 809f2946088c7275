#pragma once
// What the window folders offer one another. A window folder never includes
// another (they are peers above the kit), so what one needs of another is an
// interface here that the owner implements; start-up hands the owner's
// object to the window's context (PanelContext::provide) and a window takes
// it with context.service<T>(), doing without when none was provided (a
// window folder's tests, a start-up without that folder). The engine knows
// the services it does not own the same way (engine/services.h).
//
// Threads: GUI thread only.

#include <functional>

class QObject;
class QPainter;
class QRect;
class QString;
class QUuid;
class QWidget;

namespace tolv {

class Engine;

namespace ui {

// The audio windows' level meter bar (ui/audio: AudioMixerPanel::paintMeterBar).
class MeterPainter {
public:
    virtual ~MeterPainter() = default;
    // Fills rect with the meter's dark ground and draws the level from the
    // bottom up as fraction (0 to 1) of its height, in one colour when
    // muted; nothing above the ground when the level rounds to 0 px.
    virtual void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted) const = 0;
};

// The on-monitor alerts of the production (ui/settings: AlertsMonitor).
class MonitorAlerts {
public:
    virtual ~MonitorAlerts() = default;
    // Watches the engine for its on-monitor alert in an object under
    // parent, and calls changed with the alert text whenever it changes
    // (empty: no alert).
    virtual void watch(Engine& engine, QObject* parent, std::function<void(const QString& text)> changed) const = 0;
    // The alert plate near the top of the frame; nothing for an empty text.
    virtual void paint(QPainter& painter, const QRect& frame, const QString& text) const = 0;
};

// The YouTube player rules as the windows tell them (ui/youtube: youtubeui).
class YouTubeNotices {
public:
    virtual ~YouTubeNotices() = default;
    // True when overlay channel (1 based) is held back because it would
    // cover a YouTube player on air; the tool tip that says why.
    virtual bool channelBlocked(const Engine& engine, int channel) const = 0;
    virtual QString blockedTip(const Engine& engine, int channel) const = 0;
    // The notice that overlays are not drawn over a YouTube player on air,
    // its short form, and the help on the rule and the 'use with graphics'
    // layout.
    virtual QString policyNotice() const = 0;
    virtual QString policyNoticeShort() const = 0;
    virtual QString policyHelp() const = 0;
    // Opens the dialog that puts that YouTube input into a graphics area of
    // a new blank input.
    virtual void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input) = 0;
    // A notice naming the overlay channels the rule holds back on either
    // bus, given at most once per run; empty otherwise.
    virtual QString firstTimeNotice(const Engine& engine) = 0;
};

// The window geometry memory (ui/settings: windowmemory::track).
class WindowMemory {
public:
    virtual ~WindowMemory() = default;
    // Marks a top-level window with its key, so that its place and size are
    // saved under "windows/<key>" and restored in later runs; nothing for a
    // null widget.
    virtual void track(QWidget* window, const QString& key) const = 0;
};

} // namespace ui
} // namespace tolv
