/*
 * Keeps one output window in step with the engine by rebuilding it, never by patching an open one.
 * Engine and screen signals reach sync or reopenIfShown, which compare opened_, the snapshot of
 * what the window was built for, with a fresh wanted() and on a difference run close and then
 * open. open fills either compositorWindow_ or widgetWindow_; it does not close first, so close
 * has to come before it. Both are QPointers, so a window destroyed elsewhere reads as closed.
 */
#include "ui/desk/fullscreenoutput.h"

#include "engine/engine.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/display.h"
#include "ui/kit/panelcontext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tolv::ui {

namespace {

// Tested for equality in open: any other value, such as 65534, keeps the route from counting as a
// plain bus route.
constexpr quint32 kAllOverlays = 65535;

// A frameless window that paints one picture letterboxed on black.
class PictureWindow : public QWidget {
public:
    // Where the picture was last painted, in widget coordinates. It is empty until a paint finds
    // an image, so test isEmpty before dividing by its size.
    QRect pictureRect() const { return pictureRect_; }

protected:
    // Null and a null image are both allowed and leave the window black. The pointer is used only
    // within the paint that asked for it.
    virtual const QImage* picture() const = 0;

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The whole area must be filled: open sets WA_OpaquePaintEvent, so Qt does not clear the
        // background and the bars would keep old pixels.
        painter.fillRect(rect(), Qt::black);
        const QImage* image = picture();
        if (!image || image->isNull()) {
            // Forgets the old rectangle, so a click on a black window is not mapped to a picture
            // that is no longer there.
            pictureRect_ = QRect();
            return;
        }
        // A 1920 x 1080 image in a 1280 x 1024 window scales to 1280 x 720 and sits at top (1024 -
        // 720) / 2 = 152, leaving equal bars above and below.
        const QSize size = image->size().scaled(this->size(), Qt::KeepAspectRatio);
        pictureRect_ = QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect_, *image);
    }

private:
    QRect pictureRect_;
};

// The picture of the output's route from the output frames.
class RouteOutputWindow final : public PictureWindow {
public:
    RouteOutputWindow(Engine& engine, OutputFrames& frames, int number)
        : engine_(engine)
        , frames_(frames)
        , number_(number)
    {
        // The callback only keeps the newest frame and asks for a repaint. Qt merges pending
        // updates, so frames arriving faster than paints are skipped rather than queued.
        sink_ = frames_.addFullscreenSink(number, [this](const CpuFrame& frame) {
            image_ = frame.image;
            update();
        });
    }
    // The callback captures this, so the sink has to be removed before the window is gone.
    ~RouteOutputWindow() override { frames_.removeSink(sink_); }

protected:
    const QImage* picture() const override { return &image_; }

    void mousePressEvent(QMouseEvent* event) override
    {
        const OutputRoute& route = engine_.state().outputs.outputRoutes[number_ == 2 ? kFullscreenRoute2
                                                                                     : kFullscreenRoute1];
        // -1 marks a route that is no multiview; such clicks go on to the default handler.
        const int multiview = route.source == OutputSource::MultiView    ? 0
                              : route.source == OutputSource::MultiView2 ? 1
                                                                         : -1;
        const QRect shown = pictureRect();
        if (multiview >= 0 && engine_.settings().outputs.config.multiView[std::size_t(multiview)].clickToSelect
            && !shown.isEmpty()) {
            // Turns the click into fractions of the picture. With the picture at top 152 and 1280
            // x 720 in size, a click at (640, 332) gives (0.5, 0.25). A click on the black bars
            // gives a value outside 0 to 1.
            const QPointF at((event->position().x() - shown.left()) / shown.width(),
                             (event->position().y() - shown.top()) / shown.height());
            const int input = frames_.multiViewInputAt(multiview, at);
            // A result below 1 names no input, so nothing is sent, but the click still counts as
            // handled.
            if (input >= 1)
                callFunction(engine_, QStringLiteral("PreviewInput"), QString::number(input));
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    Engine& engine_;
    OutputFrames& frames_;
    int number_ = 1;
    int sink_ = 0;
    QImage image_;
};

// The compositor's picture of a bus (the CPU compositor's).
class CpuOutputWindow final : public PictureWindow {
public:
    CpuOutputWindow(RenderEngine* render, Bus bus)
        : render_(render)
        , bus_(bus)
    {
        // QWidget::update is overloaded; qOverload<> picks the one without parameters. Without a
        // render engine nothing is connected and the window stays black.
        if (render_)
            connect(render_, &RenderEngine::framesReady, this, qOverload<>(&QWidget::update));
    }

protected:
    // Asked anew at each paint, so no frame is held here between paints.
    const QImage* picture() const override { return render_ ? render_->compositor().busImage(bus_) : nullptr; }

private:
    RenderEngine* render_ = nullptr;
    Bus bus_ = Bus::Programme;
};

// The reference points into the engine's state, so use it at once rather than keep it. Any number
// other than 2 gives the route of output 1.
const OutputRoute& routeOf(const Engine& engine, int number)
{
    return engine.state().outputs.outputRoutes[number == 2 ? kFullscreenRoute2 : kFullscreenRoute1];
}

} // namespace

// Opens nothing itself: the first window comes with a later signal or a call such as applySettings
// or setMainMinimised.
FullscreenOutput::FullscreenOutput(PanelContext& context, QWidget* mainWindow, int number, OutputFrames* frames)
    : QObject(mainWindow)
    , number_(number >= 2 ? 2 : 1)
    , frames_(frames)
    , context_(context)
    , engine_(context.engine())
    , renderEngine_(context.service<RenderEngine>())
    , mainWindow_(mainWindow)
{
    connect(&engine_, &Engine::stateChanged, this, &FullscreenOutput::sync);
    connect(&engine_, &Engine::outputsChanged, this, &FullscreenOutput::reopenIfShown);
    // The cast gives null when the application object is a plain QCoreApplication, which has no
    // screen signals to follow.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &FullscreenOutput::reopenIfShown);
        connect(app, &QGuiApplication::screenRemoved, this, &FullscreenOutput::reopenIfShown);
    }
}

FullscreenOutput::~FullscreenOutput()
{
    // Deletes at once instead of through deleteLater, which needs an event loop that may no longer
    // run. The widget window has no parent to delete it, and a pointer that is already null is
    // harmless here.
    delete compositorWindow_.data();
    delete widgetWindow_.data();
}

// The explicit position is relative to the screen: on a screen whose left edge is 1920 and top 0,
// x 100, y 50 and 1280 x 720 give a rectangle at (2020, 50). With no screen, 1920 x 1080 at the
// origin stands in.
QRect FullscreenOutput::targetGeometry(const Settings& settings, const QScreen* screen)
{
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const Settings::Display& d = settings.display;
    if (d.fullscreenPositionOn && d.fullscreenW > 0 && d.fullscreenH > 0)
        return QRect(whole.left() + d.fullscreenX, whole.top() + d.fullscreenY, d.fullscreenW, d.fullscreenH);
    return whole;
}

void FullscreenOutput::applySettings(const Settings& settings)
{
    settings_ = settings;
    reopenIfShown();
}

Settings FullscreenOutput::effectiveSettings() const
{
    // Works on a copy, so settings_ keeps output 1's values. For output 2 the fields not
    // overwritten below still come from that copy.
    Settings effective = settings_;
    if (number_ == 2) {
        const Fullscreen2Config& second = engine_.settings().outputs.config.fullscreen2;
        Settings::Display& d = effective.display;
        d.fullscreenDisplay = second.display;
        d.fullscreenPositionOn = second.positionOn;
        d.fullscreenX = second.x;
        d.fullscreenY = second.y;
        d.fullscreenW = second.w;
        d.fullscreenH = second.h;
        d.fullscreenHideCursor = second.hideCursor;
        d.fullscreenOnTop = second.onTop;
        d.fullscreenMinimise = second.minimise;
    }
    return effective;
}

FullscreenOutput::WindowSettings FullscreenOutput::windowSettingsOf(const Settings& settings)
{
    const Settings::Display& d = settings.display;
    // Fills WindowSettings by position, so the order must match the struct's declaration. Swapping
    // two ints such as x and y would compile and go unnoticed.
    return {d.fullscreenDisplay, d.fullscreenPositionOn, d.fullscreenX,          d.fullscreenY,      d.fullscreenW,
            d.fullscreenH,       d.fullscreenHideCursor, d.fullscreenOnTop, d.fullscreenMinimise};
}

QString FullscreenOutput::sourceKey() const
{
    const OutputRoute& route = routeOf(engine_, number_);
    // A negative display is treated as 0, just as open does, so that the key and the window agree
    // on the screen.
    const int display = std::max(effectiveSettings().display.fullscreenDisplay, 0);
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(int(route.source))
        .arg(route.input.toString())
        .arg(route.overlays)
        .arg(route.mix)
        .arg(numberOf(screenFor(display)));
}

FullscreenOutput::Opened FullscreenOutput::wanted() const
{
    return {sourceKey(), windowSettingsOf(effectiveSettings())};
}

// Goes by the window pointers, not by visibility: a window built without a display counts as shown
// and is not built again on each signal.
bool FullscreenOutput::isShown() const
{
    return compositorWindow_ || widgetWindow_;
}

bool FullscreenOutput::shouldBeClosed() const
{
    const WindowSettings window = windowSettingsOf(effectiveSettings());
    // A negative display closes output 2 only; for output 1 it falls back to display 0. The
    // minimise setting matters only while the main window is minimised.
    return !engine_.state().fullscreen || (number_ == 2 && window.display < 0) || (mainMinimised_ && window.minimise);
}

void FullscreenOutput::sync()
{
    if (shouldBeClosed()) {
        close();
        return;
    }
    // The engine's state changes for many reasons that do not concern this output. Leaving a
    // matching window alone keeps the picture from flickering on each of them.
    if (isShown() && opened_ == wanted())
        return;
    close();
    open();
}

// Also opens a closed window when the switch now calls for it, since the closed case goes to sync.
// After a difference sync decides afresh, so the window may stay closed, as when output 2's
// display has become -1.
void FullscreenOutput::reopenIfShown()
{
    if (!isShown()) {
        sync();
        return;
    }
    if (opened_ == wanted())
        return;
    close();
    sync();
}

void FullscreenOutput::open()
{
    const Settings settings = effectiveSettings();
    const WindowSettings window = windowSettingsOf(settings);
    QScreen* screen = screenFor(std::max(window.display, 0));
    const QRect rect = targetGeometry(settings, screen);
    // An explicit rectangle that happens to match the whole screen also becomes a true full-screen
    // window.
    const bool fullScreen = screen && rect == screen->geometry();
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (window.onTop)
        flags |= Qt::WindowStaysOnTopHint;
    const QString title = tr("%1 전체 화면").arg(QCoreApplication::applicationName());
    // Windows are placed everywhere but shown only where they can be seen.
    const bool visible = hasDisplay();

    const OutputRoute& route = routeOf(engine_, number_);
    const bool busRoute = (route.source == OutputSource::Output || route.source == OutputSource::Preview
                           || route.source == OutputSource::Mix)
                          && route.overlays == kAllOverlays;
    const Bus bus = route.source == OutputSource::Preview ? Bus::Preview : Bus::Programme;
    // Without output frames even a route that is no bus route is shown through the compositor. The
    // window may come back null, and then the widget branch below takes over.
    if ((busRoute || !frames_) && renderEngine_)
        compositorWindow_ = renderEngine_->compositor().createMonitorWindow(bus);
    if (QWindow* native = compositorWindow_.data()) {
        native->setFlags(flags);
        native->setTitle(title);
        if (screen)
            native->setScreen(screen);
        native->setGeometry(rect);
        if (window.hideCursor)
            native->setCursor(Qt::BlankCursor);
        // Escape and double clicks reach eventFilter through this; close takes it off again.
        native->installEventFilter(this);
        if (fullScreen)
            native->setWindowState(Qt::WindowFullScreen);
        if (visible)
            fullScreen ? native->showFullScreen() : native->show();
    } else {
        PictureWindow* widget = nullptr;
        // The remaining cases, a bus route or no output frames, paint the bus image, or black
        // without a render engine.
        if (!busRoute && frames_)
            widget = new RouteOutputWindow(engine_, *frames_, number_);
        else
            widget = new CpuOutputWindow(renderEngine_, bus);
        // PictureWindow paints every pixel itself, so Qt need not clear the background first.
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        // Showing the output must not take activation from the window the operator is working in.
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
        // Set before showing, because changing the flags of a visible widget hides it.
        widget->setWindowFlags(flags);
        widget->setWindowTitle(title);
        widget->setGeometry(rect);
        if (window.hideCursor)
            widget->setCursor(Qt::BlankCursor);
        widget->installEventFilter(this);
        if (fullScreen)
            widget->setWindowState(Qt::WindowFullScreen);
        if (visible)
            fullScreen ? widget->showFullScreen() : widget->show();
        // The QPointer does not own the parentless widget; close or the destructor deletes it.
        widgetWindow_ = widget;
    }
    // Must be stored before coversMainWindow is asked, which compares it with the main window's
    // screen.
    screen_ = screen;
    opened_ = wanted();
    if (coversMainWindow())
        emit message(tr("전체 화면 출력이 이 모니터를 덮고 있습니다. Esc 키나 더블클릭으로 끌 수 있습니다."));
}

// Safe to call with nothing open. The filter comes off before hide, so the events of hiding no
// longer come here.
void FullscreenOutput::close()
{
    if (QWindow* native = compositorWindow_.data()) {
        native->removeEventFilter(this);
        native->hide();
        // Deferred because close can run inside the window's own event handling: Escape sends
        // FullscreenOff, and the state change may lead back here while the event is still being
        // delivered.
        native->deleteLater();
    }
    if (QWidget* widget = widgetWindow_.data()) {
        widget->removeEventFilter(this);
        widget->hide();
        widget->deleteLater();
    }
    // Cleared at once, so isShown is false and open can build a successor before the old window is
    // really deleted.
    compositorWindow_.clear();
    widgetWindow_.clear();
    opened_ = Opened();
}

bool FullscreenOutput::coversMainWindow() const
{
    // screen_ turns null when its screen is removed, and then nothing counts as covered.
    return isShown() && mainWindow_ && screen_ && screen_ == mainWindow_->screen();
}

void FullscreenOutput::setMainMinimised(bool minimised)
{
    mainMinimised_ = minimised;
    sync();
}

bool FullscreenOutput::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = (compositorWindow_ && watched == compositorWindow_.data())
                      || (widgetWindow_ && watched == widgetWindow_.data());
    // A window on another screen hides nothing the operator needs, so its keys and double clicks
    // pass through untouched.
    if (ours && coversMainWindow()) {
        // The cast is valid only for key events, so the type test has to come first.
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::MouseButtonDblClick) {
            callFunction(engine_, QStringLiteral("FullscreenOff"));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tolv::ui

#include "moc_fullscreenoutput.cpp"
