/*
 * Builds the main window's desk, joins its panels to the engine and places them by hand. The
 * constructor makes the widgets, the stream and network monitors and the application-wide key
 * filter; relayout() then computes each position from the central widget's size and a few stored
 * values (monitor height, side panel width, basic mode, mixer detached). Drags, mode changes and
 * alerts only change those values and call relayout() again. Outputs arrive later through
 * setOutputs(). Several panels and the status bar can be null, so code that uses them tests for
 * that first.
 */
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "ndi/ndidiscovery.h"
#include "platform/net/networkmonitor.h"
#include "render/renderengine.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/call/callui.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/desk/inputpreviewwindow.h"
#include "ui/desk/mixerwindow.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/overlayhints.h"
#include "ui/desk/overlaysettingsdialog.h"
#include "ui/desk/playlistwindow.h"
#include "ui/desk/transitioncolumn.h"
#include "ui/fileopen/fileopen.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputtabs/previewpositiontool.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/categories.h"
#include "ui/kit/display.h"
#include "ui/kit/padlock.h"
#include "ui/kit/windowfocus.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/picturejobs.h"
#include "ui/kit/panels.h"
#include "ui/livepen/livepenui.h"
#include "ui/news/layout/materialui.h"
#include "ui/news/newsui.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/remote/devicepage.h"
#include "ui/remote/remoteui.h"
#include "ui/replay/replaypanel.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/windowmemory.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/statusbarview.h"
#include "ui/shell/topbar.h"
#include "ui/theme/theme.h"
#include "ui/titles/titleui.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QShortcut>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::ui {

namespace {

// The side panel's width handle: reports the pointer's movement along its
// orientation (1: horizontal) while the left button drags it, and the end
// of the drag.
class DragHandle : public QWidget {
public:
    DragHandle(int orientation, QWidget* parent)
        : QWidget(parent)
        , orientation(orientation)
    {
    }

    // Either callback may be left empty; both are tested before they are called.
    std::function<void(int)> dragged;
    std::function<void()> finished;
    int orientation = 1;
    bool dragging = false;
    int lastPos = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        dragging = true;
        lastPos = position(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !dragging)
            return;
        dragging = false;
        if (finished)
            finished();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!dragging)
            return;
        const int pos = position(event);
        // lastPos follows every move, so dragged gets the step since the previous event and not
        // the distance from the press: a pointer going 100, 110, 115 reports 10 and then 5.
        if (pos != lastPos && dragged)
            dragged(pos - lastPos);
        lastPos = pos;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), theme::palette().window);
        if (orientation == 1)
            painter.fillRect(QRect(width() / 2, 0, 1, height()), theme::palette().line);
    }

private:
    // Screen coordinates, because the handle itself moves while it is dragged. Positions relative
    // to the handle would shift with it and falsify the next step.
    int position(const QMouseEvent* event) const
    {
        const QPointF global = event->globalPosition();
        return int(std::lround(orientation == 1 ? global.x() : global.y()));
    }
};

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double value)
{
    return int(std::lround(value));
}

// The priority the process runs at, as last applied.
QString& appliedPriority()
{
    // Returned by reference so the caller can store a new value. It starts as "Normal", so a run
    // set to Normal makes no priority call at all.
    static QString priority = QStringLiteral("Normal");
    return priority;
}

} // namespace

// Makes a registered panel as a child of central_. The result is null when the id is unknown or
// the widget made is not a T; in the second case the widget is deleted here, so no stray child
// stays on the desk. Callers must be ready for null.
template <class T> T* MainWindow::makePanel(const QString& id)
{
    const PanelKind* kind = panelKind(id);
    if (!kind)
        return nullptr;
    QWidget* made = kind->make(context_, central_);
    auto* panel = qobject_cast<T*>(made);
    if (!panel)
        delete made;
    return panel;
}

MainWindow::MainWindow(PanelContext& context, QWidget* parent)
    : QMainWindow(parent)
    , context_(context)
    , settings_(context.engine().settings())
{
    Engine& engine = context_.engine();
    setWindowTitle(QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), Settings::appVersion()));
    resize(1600, 900);
    setMinimumSize(1000, 620);
    setAcceptDrops(true);

    // The panels are placed on it by hand; its background is the theme's
    // window colour (the application palette's Window).
    central_ = new QWidget(this);
    central_->setAutoFillBackground(true);
    // QMainWindow sizes the central widget; eventFilter() answers its Resize events with
    // relayout().
    central_->installEventFilter(this);
    setCentralWidget(central_);

    topBar_ = new TopBar(central_);
    previewMonitor_ = new MonitorView(MonitorView::Preview, context_, central_);
    programMonitor_ = new MonitorView(MonitorView::Program, context_, central_);
    materialui::attachMonitor(previewMonitor_, context_);
    materialui::attachMonitor(programMonitor_, context_);
    livepenui::attach(this, context_, previewMonitor_, programMonitor_);
    positiontool::attach(previewMonitor_, context_);
    transitionColumn_ = new TransitionColumn(context_, central_);
    // Set before the category bar is made, so the bar finds the operator's names from the start.
    Categories::setCustomNames(settings_.ui.categoryNames);
    categoryBar_ = makePanel<CategoryBar>(QStringLiteral("categoryBar"));
    inputBar_ = makePanel<InputBar>(QStringLiteral("inputBar"));
    mixerPanel_ = makePanel<AudioMixerPanel>(QStringLiteral("audioMixer"));
    footerBar_ = new FooterBar(central_);
    // The overlay channels dialog runs modally over the window; the play
    // list button's arrow opens the one play list window.
    connect(footerBar_->overlayButton, &PanelButton::clicked, this, [this] {
        OverlaySettingsDialog dialog(context_, this);
        dialog.exec();
    });
    connect(footerBar_->playListButton, &PanelButton::arrowClicked, this,
            [this] { PlayListWindow::openFor(context_, this); });
    // Without a render engine there is no status bar and statusBar_ stays null.
    if (RenderEngine* render = context_.service<RenderEngine>())
        statusBar_ = new StatusBarView(*render, settings_.formatLabel(), central_);

    networkMonitor_ = new platform::net::NetworkMonitor(this);
    networkMonitor_->setShowVirtual(QSettings().value(QStringLiteral("network/showVirtual"), false).toBool());
    networkMonitor_->setSlotStorage(QStringLiteral("network/lanSlots"));
    streamMonitor_ = new StreamMonitor(engine, this);
    if (auto* panel = qobject_cast<StreamStatusPanel*>(transitionColumn_->streamStatusPanel()))
        panel->setMonitor(streamMonitor_);
    if (statusBar_) {
        statusBar_->setNetworkVisible(settings_.performance.statusNetwork);
        statusBar_->setNetworkMonitor(networkMonitor_);
        statusBar_->setStreamMonitor(streamMonitor_);
    }

    streamAlerts_ = new StreamAlerts(*streamMonitor_, this);
    // Provided before the band and the toast are made, since both are built from this context. The
    // destructor takes it back.
    context_.provide(streamAlerts_);
    alertBand_ = makePanel<StreamAlertBand>(QStringLiteral("streamAlertBand"));
    if (alertBand_) {
        alertBand_->hide();
        connect(alertBand_, &StreamAlertBand::shownChanged, this, [this](bool shown) {
            // Remembered because relayout() sets the band's visibility from bandShown_; a bare
            // setVisible() would be undone by the next layout.
            bandShown_ = shown;
            alertBand_->setVisible(shown);
            relayout();
        });
    }
    streamToast_ = makePanel<StreamToast>(QStringLiteral("streamToast"));
    if (streamToast_ && programMonitor_->pictureWindow()) {
        // Above the programme monitor's native picture.
        streamToast_->setAttribute(Qt::WA_DontCreateNativeAncestors);
        // Comes after WA_DontCreateNativeAncestors on purpose: making the toast native first would
        // turn its parent widgets into native windows too.
        streamToast_->setAttribute(Qt::WA_NativeWindow);
    }
    connect(streamAlerts_, &StreamAlerts::recovered, this, [this](int, const QString& text) {
        if (!streamToast_)
            return;
        streamToast_->showText(text);
        placeToast();
    });

    // The other windows' feedback, and the overlay hints, reach the status
    // bar while the window lives.
    const auto statusSink = [window = QPointer<MainWindow>(this)](const QString& text, int ms) {
        // The sink is held by the context and by youtubeui, outside this window, so it keeps a
        // guarded pointer and does nothing once the window is gone.
        if (window)
            window->showStatusMessage(text, ms);
    };
    youtubeui::setStatusSink(statusSink);
    context_.setStatusSink(statusSink);
    overlayHints_ = new OverlayHints(context_, statusSink, this);

    QSettings store;
    // -1 stands for automatic height; relayout() treats values of 1 or more as the operator's own
    // choice.
    savedMonitorHeight_ = store.value(QStringLiteral("window/monitorVideoHeight"), -1).toInt();
    mixerWidth_ = store.value(QStringLiteral("window/mixerWidth"), 300).toInt();
    auto* handle = new DragHandle(1, central_);
    handle->setCursor(Qt::SizeHorCursor);
    handle->setToolTip(tr("끌어서 오디오 믹서 폭 조절"));
    // Dragging to the right narrows the panel; relayout bounds it.
    handle->dragged = [this](int dx) {
        // Starts from sideWidth_, the width in use after bounding, and not from mixerWidth_.
        // Movement beyond the limit therefore does not pile up: at a limit of 480 a further pull
        // to the left stays at 480, and 10 pixels back to the right give 470 at once.
        mixerWidth_ = sideWidth_ - dx;
        relayout();
    };
    handle->finished = [this] {
        // The bounded width is what gets stored, so a pull past the limit is not remembered for
        // the next run.
        mixerWidth_ = sideWidth_;
        QSettings().setValue(QStringLiteral("window/mixerWidth"), mixerWidth_);
    };
    dragHandle_ = handle;
    if (categoryBar_) {
        connect(categoryBar_, &CategoryBar::resizeDragged, this, &MainWindow::monitorDragged);
        connect(categoryBar_, &CategoryBar::resizeDragFinished, this, &MainWindow::monitorDragFinished);
    }
    if (mixerPanel_)
        connect(mixerPanel_, &AudioMixerPanel::pinClicked, this, [this] { setMixerDetached(!mixerDetached_); });

    windowmemory::install();
    keepKeyboardWithWindows();
    if (inputBar_)
        inputBar_->setTileWidth(InputTile::widthForInputSize(settings_.display.inputSize));

    topBar_->watchPreset(engine);
    connectPresetFlows();
    connectAddInputs();
    connectRecording();
    // Without a display the dialog counts as rejected straight away; exec() would wait for an
    // operator who is not there.
    dialogs.settings = [](SettingsDialog& dialog) { return hasDisplay() ? dialog.exec() : int(QDialog::Rejected); };
    connect(&engine, &Engine::settingsChanged, this, &MainWindow::applyEngineSettings);
    // On a display the operator is asked about the missing media files of a
    // preset being opened from the windows; headless they go offline.
    if (hasDisplay()) {
        engine.setMissingFilesHandler([this](QList<preset::MissingFile>& files) {
            MissingFilesDialog dialog(files, this);
            return dialog.exec() == QDialog::Accepted;
        });
        // Tells the destructor that the engine's handler is this window's and has to be taken
        // back.
        installsHandler_ = true;
    }
    connect(&engine, &Engine::inputPreviewToggleRequested, this,
            [this](const QUuid& input) { InputPreviewWindow::toggle(context_, input, this); });

    // Output 1 exists from the start; output 2 is made when setOutputs() first runs.
    fullscreenOutput_ = new FullscreenOutput(context_, this, 1);
    connect(fullscreenOutput_, &FullscreenOutput::message, this,
            [this](const QString& text) { showStatusMessage(text, 8000); });
    fullscreenOutput_->applySettings(engine.settings());
    // Keys typed anywhere in the application.
    QCoreApplication::instance()->installEventFilter(this);
    // Quit: on macOS the system's application menu has it (Command+Q).
    // Elsewhere Ctrl+Q does the same from any of the program's windows:
    // it closes this window, with the close's questions and its wait for
    // the files still being written. An operator's own shortcut on the key
    // comes first (eventFilter).
    if (QGuiApplication::platformName() != QLatin1String("cocoa"))
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this, this, &QWidget::close, Qt::ApplicationShortcut);
    // Basic mode keeps New out of the file menu, and with it its Ctrl+N;
    // the key then says where New is, beside the menu, as the status bar
    // that would say it is hidden too.
    basicNewKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    basicNewKey_->setEnabled(basicMode_);
    connect(basicNewKey_, &QShortcut::activated, this, [this] {
        const QString text = tr("기본 모드에는 새로 만들기가 없습니다. 고급 모드로 바꾼 뒤 ZEVO 메뉴에서 고르세요");
        showStatusMessage(text, 6000);
        QToolTip::showText(topBar_->fileButton->mapToGlobal(QPoint(0, topBar_->fileButton->height())), text,
                           topBar_->fileButton, QRect(), 6000);
    });

    // Kept hidden until relayout() finds that it should be shown and that a replay input exists.
    replayPanel_ = makePanel<replay::ReplayPanel>(QStringLiteral("replayPanel"));
    if (replayPanel_)
        replayPanel_->hide();
    titleui::install(this, context_);
    remoteui::install(this, context_.engine());
    devicesui::install(this, context_.engine());
    callui::install(this, context_);
    newsui::install(this, context_);
    connectPanels();
    connectButtons();
    autosaveTimer_.start();
    recordingTimer_.start();
    // The first full layout, once the widgets it places exist.
    relayout();
    // The function catalogue the shortcut editor and its picker show is
    // built once a run: off the GUI thread, before anyone asks for it.
    runOffGuiThread(this, [] { FunctionPickerDialog::catalogue(); });
}

MainWindow::~MainWindow()
{
    // The context and the engine are not owned by this window and may outlive it, so whatever they
    // hold that leads back here is withdrawn: the status sinks, the stream alerts and, if it was
    // installed, the handler that captures this.
    context_.setStatusSink({});
    youtubeui::setStatusSink({});
    context_.provide<StreamAlerts>(nullptr);
    if (installsHandler_)
        context_.engine().setMissingFilesHandler({});
}


bool MainWindow::hasReplaySetUp() const
{
    const QList<InputItem>& inputs = context_.engine().state().inputs;
    return std::any_of(inputs.cbegin(), inputs.cend(),
                       [](const InputItem& item) { return item.type == InputType::Replay; });
}

// Before there is an input bar, or without one, the height is worked out from the configured tile
// size, so relayout() has a value either way.
int MainWindow::tileHeight() const
{
    return inputBar_ ? inputBar_->tileHeight()
                     : InputTile::tileHeightForWidth(InputTile::widthForInputSize(settings_.display.inputSize));
}

void MainWindow::placeToast()
{
    if (!streamToast_ || !programMonitor_)
        return;
    const QSize size = streamToast_->sizeHint();
    const QRect monitor = programMonitor_->geometry();
    // Right-aligned in the programme monitor with a small gap, but never left of the monitor's own
    // left edge when the toast is wider than the monitor.
    const int x = std::max(monitor.left(), monitor.right() - size.width() - 9);
    streamToast_->setGeometry(x, monitor.top() + 32, size.width(), size.height());
    // Raised after each placement, so that the toast lies over the monitor it overlaps.
    streamToast_->raise();
}

// Places everything on the desk from the central widget's size, top to bottom: top bar, alert
// band, monitors with the column between them, category bar, inputs and side panel, footer, status
// bar. It keeps no history, so calling it again with the same values gives the same result. Before
// the drag handle exists it does nothing, because the constructor is then still making the
// widgets.
void MainWindow::relayout()
{
    if (!dragHandle_)
        return;
    const int w = central_->width();
    const int h = central_->height();
    const int colW = transitionColumn_->basicMode() ? 130 : 230;
    topBar_->setGeometry(0, 0, w, 28);

    // The band's place below the top bar is kept from the start, shown or
    // not, so nothing of the desk moves when an alert comes or goes.
    int top = 29;
    if (alertBand_) {
        alertBand_->setGeometry(0, 29, w, 42);
        alertBand_->setVisible(bandShown_);
        top = 72;
    }
    // The 22 pixels at the bottom belong to the status bar, which basic mode hides.
    const int usableH = basicMode_ ? h : h - 22;
    const int rawTileH = tileHeight();
    const int tileH = std::max(rawTileH, 158);
    const int halfW = std::max((w - colW - 56) / 2, 160);
    // The height is limited by what the rows below need and by 16:9 at half the free width, and is
    // never under 90. At 1600 by 900 in advanced mode, with the alert band and tiles 158 high,
    // halfW is 657, which allows 370; the rows would allow 550, so 370 wins.
    maxMonitorHeight_ = std::max(std::min(usableH - top - tileH - 98, roundHalfAway(halfW * 9 / 16.0)), 90);
    // Taking the smaller value keeps the lower bound at or under the upper one in a low window,
    // which std::clamp requires.
    const int minH = std::min(maxMonitorHeight_, 248);
    if (savedMonitorHeight_ >= 1) {
        monitorHeight_ = std::clamp(savedMonitorHeight_, minH, maxMonitorHeight_);
    } else {
        // Automatic: the largest height, unless one more row of tiles fits
        // with the monitors 1 to 12 pixels lower.
        const int pitch = rawTileH + 5;
        const int avail = usableH - top - maxMonitorHeight_;
        const int rows = std::max((avail - 92) / pitch, 1);
        // The pixels missing for one more row of tiles. With a pitch of 163 and 480 pixels for
        // tiles, two rows fit and a third lacks 489 - 480 = 9, so the monitors give up 9 pixels.
        // With 344 pixels it lacks 145 and the monitors keep their full height.
        const int deficit = pitch * (rows + 1) - (avail - 92);
        monitorHeight_ = deficit >= 1 && deficit <= 12 && maxMonitorHeight_ - deficit >= minH
                             ? maxMonitorHeight_ - deficit
                             : maxMonitorHeight_;
    }

    // Continuing with 1600 wide and a height of 370: each monitor is 658 + 4 = 662 wide, left is
    // 7, the column starts at 685 and the programme monitor at 931. In a window too narrow for
    // both, left stays 0.
    const int monW = roundHalfAway(monitorHeight_ * 16 / 9.0) + 4;
    const int left = std::max((w - colW - 2 * monW - 32) / 2, 0);
    const int columnX = left + monW + 16;
    previewMonitor_->setGeometry(left, top, monW, monitorHeight_ + 28);
    transitionColumn_->setGeometry(columnX, top, colW, monitorHeight_ + 32);
    programMonitor_->setGeometry(columnX + colW + 16, top, monW, monitorHeight_ + 28);
    topBar_->setCenterX(columnX + colW / 2);
    placeToast();

    const int monBottom = top + monitorHeight_ + 28;
    if (categoryBar_)
        categoryBar_->setGeometry(0, monBottom + 4, w, 24);
    const int barsTop = monBottom + 30;
    const int footerTop = usableH - 30;
    // Never negative, even when the monitors leave no room above the footer.
    const int rowH = std::max(footerTop - barsTop, 2) - 2;

    // A shown replay panel takes the side place from the docked mixer. With the mixer detached and
    // no replay, the side is empty and the inputs get its width.
    const bool replayVisible = replayPanel_ && replayShown_ && hasReplaySetUp();
    const bool sideOn = sidePanelShown_ && (replayVisible || !mixerDetached_);
    int sw = 0;
    if (sideOn) {
        const int cap = w < 960 ? w / 2 : 480;
        // The inner max keeps the bounds in order when the window is so narrow that half its width
        // is under 22.
        sideWidth_ = std::clamp(mixerWidth_, 22, std::max(22, cap));
        sw = sideWidth_;
    }
    const int panelX = w - sw;
    // A detached mixer lives in its own window, where these desk coordinates would mean nothing,
    // so it is left alone.
    if (!mixerDetached_ && mixerPanel_) {
        mixerPanel_->setGeometry(panelX, barsTop, sw, rowH);
        mixerPanel_->setVisible(sidePanelShown_ && !replayVisible);
    }
    if (replayPanel_) {
        replayPanel_->setGeometry(panelX, barsTop, sw, rowH);
        replayPanel_->setVisible(sideOn && replayVisible);
    }
    dragHandle_->setGeometry(panelX - 5, barsTop, 5, rowH);
    dragHandle_->setVisible(sideOn);
    if (inputBar_)
        inputBar_->setGeometry(0, barsTop, sideOn ? panelX - 5 : w - 4, rowH);
    footerBar_->setGeometry(0, footerTop, w, 30);
    if (statusBar_) {
        statusBar_->setGeometry(0, usableH, w, 22);
        statusBar_->setVisible(!basicMode_);
    }
}

void MainWindow::monitorDragged(int dy)
{
    // Added to the height in use, so a drag beyond the bounds does not accumulate.
    savedMonitorHeight_ = monitorHeight_ + dy;
    relayout();
}

void MainWindow::monitorDragFinished()
{
    // A drag to the largest height or past it goes back to automatic, so the monitors grow with
    // the window again. With a maximum of 370, ending at 380 stores -1, while ending at 300 stores
    // 300; below the minimum the bounded height is stored.
    savedMonitorHeight_ = savedMonitorHeight_ < maxMonitorHeight_ ? monitorHeight_ : -1;
    QSettings().setValue(QStringLiteral("window/monitorVideoHeight"), savedMonitorHeight_);
}

void MainWindow::setBasicMode(bool on)
{
    basicMode_ = on;
    if (basicNewKey_)
        basicNewKey_->setEnabled(on);
    topBar_->setBasicMode(on);
    transitionColumn_->setBasicMode(on);
    if (inputBar_)
        inputBar_->setBasicMode(on);
    footerBar_->setBasicMode(on);
    // Last, because it reads the mode from the transition column as well as from basicMode_.
    relayout();
}

// Brings the desk into line with settings_ and can be run repeatedly. The costly parts, a theme
// change and the process priority, are done only when their value differs from the current one.
void MainWindow::applyDisplayOptions()
{
    const Settings& s = settings_;
    if (theme::currentTheme() != theme::themeId(s.display.theme)) {
        theme::setTheme(s.display.theme);
        theme::apply(*qApp);
        if (inputBar_) {
            // The input bar's scrolled widget and its viewport have their background brush set
            // directly, so that it follows the new theme along with the rest.
            for (QWidget* widget : {inputBar_->widget(), inputBar_->viewport()}) {
                if (!widget)
                    continue;
                QPalette palette = widget->palette();
                palette.setBrush(QPalette::Window, theme::palette().window);
                widget->setPalette(palette);
            }
        }
    }
    if (inputBar_)
        inputBar_->setTileWidth(InputTile::widthForInputSize(s.display.inputSize));
    relayout();
    if (statusBar_) {
        statusBar_->setAlertsEnabled(s.performance.gpuCpuAlerts);
        statusBar_->setNetworkVisible(s.performance.statusNetwork);
    }
    if (ndi::Discovery* discovery = ndi::Discovery::instance())
        discovery->setSettings({true, s.ndi.groups, s.ndi.extraIps});
    // A priority that did not apply is tried again next time.
    if (s.performance.priority != appliedPriority() && shellsettings::applyProcessPriority(s.performance.priority))
        appliedPriority() = s.performance.priority;
    theme::setMonitorColours(s.display.previewColour, s.display.outputColour);
    transitionColumn_->setDisplayOptions(s.options.showRovodAvur, s.options.showTransitions24, s.options.showFtb,
                                         s.options.showOverlayButtons, s.options.showTBar);
    transitionColumn_->setMasterMeterVisible(s.audio.showMasterMeter);
    update();
    central_->update();
    // findChildren() goes through all levels, so nested widgets that read the theme or the options
    // while painting are repainted too.
    for (QWidget* child : central_->findChildren<QWidget*>())
        child->update();
}

void MainWindow::applyStartupSettings()
{
    applyDisplayOptions();
    // A stored geometry is not restored when the window is to start maximised, and an empty value,
    // as on a first run, leaves the constructor's size.
    if (settings_.options.rememberWindowPosition && !settings_.options.startMaximised) {
        const QByteArray geometry = QSettings().value(QStringLiteral("window/geometry")).toByteArray();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
    }
    if (!settings_.options.startAdvanced)
        setBasicMode(true);
}

// Moves the one mixer panel between the desk and its own window; the panel is never made anew, so
// its state goes along. A repeated call with the same value does nothing.
void MainWindow::setMixerDetached(bool on)
{
    if (on == mixerDetached_ || !mixerPanel_)
        return;
    if (on) {
        // Where the mixer goes: taken before the panel leaves its column.
        const QRect place = detachedMixerPlace();
        if (!mixerWindow_) {
            mixerWindow_ = new MixerWindow(context_, this);
            connect(mixerWindow_, &MixerWindow::dockRequested, this, [this] {
                if (mixerDetached_)
                    setMixerDetached(false);
            });
            // Its first place this run (a place remembered from an earlier
            // run is restored when it shows); later detaches find it where
            // the operator left it.
            mixerWindow_->move(place.topLeft());
        }
        // Also turned on when the side panel was hidden, so the mixer is visible when it is docked
        // again.
        sidePanelShown_ = true;
        // From here on relayout() no longer places the mixer on the desk.
        mixerDetached_ = true;
        mixerWindow_->take(mixerPanel_, place.size());
    } else {
        mixerDetached_ = false;
        if (mixerWindow_)
            mixerWindow_->giveBack();
        mixerPanel_->setParent(central_);
        // Needed because setParent() hides a widget.
        mixerPanel_->show();
        // The panel, having just got its parent back, is on top of its siblings; the handle has to
        // come above it again.
        dragHandle_->raise();
    }
    relayout();
}


// Must be called while the panel is still docked, since the column is read from the panel's own
// place on the screen.
QRect MainWindow::detachedMixerPlace() const
{
    int contentHeight = 0;
    mixerPanel_->layoutItems(&contentHeight, nullptr);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect(QPoint(0, 0), size());
    const QRect column(mixerPanel_->mapToGlobal(QPoint(0, 0)), QSize(sideWidth_, mixerPanel_->height()));
    return mixerPlace(area, frameGeometry(), column, contentHeight);
}

// Works on plain rectangles in screen coordinates. On a screen 1920 wide, a window whose last
// pixel is 1599 and a column 300 wide give x = 1600, because 1600 + 300 fits. With the last pixel
// at 1700 it does not fit, and the column's left edge is used.
QRect MainWindow::mixerPlace(const QRect& area, const QRect& frame, const QRect& column, int contentHeight)
{
    // Tall enough for every strip (at least 300 by 400, and at least as
    // tall as the column), within the screen.
    const int width = std::min(std::max(column.width(), 300), std::max(area.width(), 1));
    const int height = std::min(std::max({contentHeight, column.height(), 400}), std::max(area.height(), 1));
    // Right of the window where the screen has room, else at the column's
    // place; level with the column's top, all of it on the screen (never
    // over the window's menu bar).
    int x = frame.right() + 1 + width <= area.right() + 1 ? frame.right() + 1 : column.left();
    // QRect::right() is the last pixel inside, hence the + 1 wherever an edge is computed.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - width));
    const int y = std::clamp(column.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    return QRect(x, y, width, height);
}

void MainWindow::showStatusMessage(const QString& text, int ms, bool log)
{
    // Kept even when there is no status bar to show the text.
    lastStatus_ = text;
    if (log)
        qInfo("Status: %s", qPrintable(text));
    if (statusBar_)
        statusBar_->showMessage(text, ms);
}

void MainWindow::logNetworkFailures(const QStringList& lines)
{
    for (const QString& line : lines)
        qInfo("Status: %s", qPrintable(line));
    // A negative due time means nothing is waiting. Otherwise the timer runs for the time left, so
    // due 5000 at clock 4200 gives 800 ms; a time already past gives 0. A timer that is running is
    // not restarted.
    const qint64 due = networkFailures_.dueMs();
    if (due >= 0 && !networkFailuresDue_.isActive())
        networkFailuresDue_.start(int(std::clamp<qint64>(due - context_.engine().clock()->now(), 0,
                                                          platform::applog::Repeats::kWindowMs)));
}

// Sees events of the whole application, not just of this window, so each case checks what it is
// given. Returning true stops the event there; what no case takes goes on to QMainWindow.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Escape leaves full screen before shortcuts get the key, but only while the output covers
        // this window. An open modal dialog keeps its own Escape.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && fullscreenOutput_
            && fullscreenOutput_->coversMainWindow() && !QApplication::activeModalWidget()) {
            callFunction(context_.engine(), QStringLiteral("FullscreenOff"));
            return true;
        }
        if (handleShortcutKey(static_cast<QKeyEvent*>(event), true))
            return true;
        if (youtubeui::pasteLink(this, context_.engine(), static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::ShortcutOverride:
        // Accepted, the key comes as a key press instead of reaching an
        // action's shortcut.
        if (handleShortcutKey(static_cast<QKeyEvent*>(event), false)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Resize:
        // Resize events of other widgets pass here too. Without the check, the ones relayout()
        // itself causes would call it again.
        if (watched == central_)
            relayout();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Hands over the outputs and may be called again: the second full-screen output is made the first
// time and afterwards only gets the new frames. The services are provided first, so what is built
// from the context here can find them.
void MainWindow::setOutputs(media::OutputManager* outputs, OutputFrames* frames)
{
    context_.provide(outputs);
    context_.provide(frames);
    if (!secondFullscreenOutput_) {
        secondFullscreenOutput_ = new FullscreenOutput(context_, this, 2, frames);
        secondFullscreenOutput_->applySettings(settings_);
    } else {
        secondFullscreenOutput_->setOutputFrames(frames);
    }
    fullscreenOutput_->setOutputFrames(frames);
    connectOutputs(outputs);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // The second output is null until setOutputs() has run.
        for (FullscreenOutput* output : {fullscreenOutput_, secondFullscreenOutput_}) {
            if (output)
                output->setMainMinimised(isMinimized());
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::showFullscreenMenu(QWidget* anchor)
{
    if (!outputUi_)
        return;
    // The configured display is first resolved to a screen and then to that screen's number, so
    // the menu gets the number of the screen screenFor() picks.
    const int display = numberOf(screenFor(context_.engine().settings().display.fullscreenDisplay));
    outputUi_->showFullscreenMenu(anchor, display, [this] { openSettings(0); });
}

} // namespace tolv::ui

#include "moc_mainwindow.cpp"
