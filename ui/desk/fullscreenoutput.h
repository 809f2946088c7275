#pragma once
// tolv::ui::FullscreenOutput: one of the two full-screen outputs, a picture
// of the production shown without a frame on a display. It opens and closes
// its output window by itself, following the engine: the full-screen switch
// (FullscreenOn, FullscreenOff, Fullscreen), the output's route
// (SetOutputFullscreen, SetOutputFullscreen2), the window settings and the
// screens connected. Output 1 takes its window settings ("display/
// fullscreen...") from its settings copy, output 2 from "fullscreen2" of
// the engine's output configuration, whose display below 0 keeps it closed.
// An open window is rebuilt only when what it shows (the source key: the
// route, its overlays and the display) or its window settings changed.
//
// The window is the compositor's own monitor window of the bus when the
// route shows the programme, the preview or a Mix with every overlay (or
// when there are no output frames); otherwise a window that paints the
// output frames' picture of the route (a multiview there takes a click as
// PreviewInput of the tile's input when "clickToSelect" is on), and on the
// CPU compositor a window that paints the compositor's picture of the bus.
// While it covers the main window, Esc or a double click on it sends
// FullscreenOff. On a platform without a display the window is built and
// placed but not shown.
//
// It opens on the displays as the kit numbers them (ui/kit/display.h).
//
// Threads: GUI thread only; the output frames call its sink there too.

#include "engine/settings/settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tolv {

class Engine;
class OutputFrames;
class RenderEngine;

namespace ui {

class PanelContext;

class FullscreenOutput : public QObject {
    Q_OBJECT

public:
    // The nine window settings: the display number, the explicit rectangle
    // (on, x, y, width, height, relative to the display), the blank cursor,
    // staying on top and hiding while the main window is minimised.
    struct WindowSettings {
        int display = 0;
        bool positionOn = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool hideCursor = false;
        bool onTop = false;
        bool minimise = false;
        bool operator==(const WindowSettings&) const = default;
    };

    // number 2 or more makes full-screen output 2, else 1. mainWindow is
    // also the parent.
    FullscreenOutput(PanelContext& context, QWidget* mainWindow, int number, OutputFrames* frames = nullptr);
    ~FullscreenOutput() override;

    int number() const { return number_; }
    void setOutputFrames(OutputFrames* frames) { frames_ = frames; }

    // The window's rectangle on a screen: the explicit one of the settings
    // when it is on with a width and height above 0, else the whole screen.
    static QRect targetGeometry(const Settings& settings, const QScreen* screen);

    void applySettings(const Settings& settings);
    // The settings copy with output 2's nine window settings from the
    // engine's output configuration.
    Settings effectiveSettings() const;
    static WindowSettings windowSettingsOf(const Settings& settings);
    // The window's source key: the route's kind, input, overlays and
    // number, and the display.
    QString sourceKey() const;

    void sync();
    void reopenIfShown();
    void open();
    void close();
    bool isShown() const;
    // The open window: the compositor's or a widget window; null when closed.
    QWindow* compositorWindow() const { return compositorWindow_.data(); }
    QWidget* widgetWindow() const { return widgetWindow_.data(); }
    // A window is open on the main window's screen.
    bool coversMainWindow() const;
    void setMainMinimised(bool minimised);

signals:
    void message(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an open window was built for.
    struct Opened {
        QString key;
        WindowSettings window;
        bool operator==(const Opened&) const = default;
    };
    Opened wanted() const;
    bool shouldBeClosed() const;

    int number_ = 1;
    OutputFrames* frames_ = nullptr;
    PanelContext& context_;
    Engine& engine_;
    RenderEngine* renderEngine_ = nullptr;
    QPointer<QWidget> mainWindow_;
    Settings settings_;
    QPointer<QWindow> compositorWindow_;
    QPointer<QWidget> widgetWindow_;
    Opened opened_;
    QPointer<QScreen> screen_;
    bool mainMinimised_ = false;
};

} // namespace ui
} // namespace tolv
