// The main window's screen grabs: PNG pictures of its windows, dialogs and
// menus in a folder, for reviewing the look without clicking through it.
// Each picture is QWidget::grab() of the shown widget after the pending
// events ran; a picture that cannot be saved is passed over.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "ui/audio/audiodialogs.h"
#include "ui/call/callui.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/overlaysettingsdialog.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/inputtabs/videotabgrabs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/inputtabs/graphicpicker.h"
#include "ui/outputs/outputgrabs.h"
#include "ui/remote/remoteui.h"
#include "ui/replay/replaypanel.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/shortcutdialog.h"
#include "ui/settings/statisticsdialog.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/statusbarview.h"
#include "ui/titles/titleui.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace tolv::ui {

namespace {

// name is joined to folder here, and an existing file of that name is overwritten, so steps that
// should leave separate pictures need separate names.
void save(const QPixmap& picture, const QString& folder, const QString& name)
{
    picture.save(QDir(folder).filePath(name), "PNG");
}

// The widget shown (without taking the focus) and grabbed once the events
// it caused ran.
void grabShown(QWidget* widget, const QString& folder, const QString& name)
{
    // Set before show(), since the attribute is read while the window is being shown; set
    // afterwards, the window could already have taken the focus.
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->show();
    // The wait lets the layout and paint events caused by show() run. When it answers false the
    // picture is skipped, and the widget stays shown for the caller to close.
    if (waitUntil(0))
        save(widget->grab(), folder, name);
}

// The add-input picker on its video-call page (plain, with the advanced
// options, in connect mode), then the call windows' own pictures.
void grabCalls(PanelContext& context, const QString& folder, QWidget* parent)
{
    // mkpath() also makes missing parent folders and succeeds when the folder is already there, so
    // grabSettings() having made it does no harm.
    QDir().mkpath(folder);
    {
        Engine& engine = context.engine();
        // The picker lives in this inner block, so it is destroyed before the call windows below
        // are opened and grabbed.
        InputSelectDialog picker(int(engine.state().inputs.size()), parent, &engine);
        // With this attribute show() lays the dialog out and marks it visible without putting a
        // window on the screen, which is enough for grab().
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.show();
        picker.selectType(InputSelectDialog::VideoCall);
        // The steps run on one picker, in this order. The first has an empty word and so takes the
        // page as selectType() left it; each later word is set on top of what the steps before it
        // did.
        const QList<std::pair<QString, QString>> steps{
            {QString(), QStringLiteral("input_select_call.png")},
            {QStringLiteral("advanced"), QStringLiteral("input_select_call_advanced.png")},
            {QStringLiteral("connect"), QStringLiteral("input_select_call_connect.png")}};
        for (const auto& [word, name] : steps) {
            if (!word.isEmpty())
                picker.setFilePath(InputSelectDialog::VideoCall, word);
            // A break rather than a return: hide() still runs, and the runEnding() checks below
            // then decide whether the call windows follow.
            if (!waitUntil(0))
                break;
            save(picker.grab(), folder, name);
        }
        picker.hide();
    }
    // Asked again before each call, because the run may begin to end while the first set of
    // pictures is being taken.
    if (!runEnding())
        callui::grab(folder, context, parent);
    if (!runEnding())
        remoteui::grab(folder, context.engine(), parent);
}

// The add-input dialog's pages the title windows' pictures go with, built
// without an engine, each page shown off screen and grabbed.
void grabTitleInputPages(int inputs, const QString& folder)
{
    const QList<std::pair<InputSelectDialog::Type, const char*>> pages{
        {InputSelectDialog::Title, "input_select_title.png"},
        {InputSelectDialog::List, "input_select_list.png"},
        {InputSelectDialog::Photos, "input_select_photos.png"},
        {InputSelectDialog::Stream, "input_select_stream.png"},
        {InputSelectDialog::DisplayCapture, "input_select_desktop.png"},
        {InputSelectDialog::NetworkSource, "input_select_ndi_omt.png"},
        {InputSelectDialog::VideoDelay, "input_select_video_delay.png"},
        {InputSelectDialog::WebBrowser, "input_select_web_browser.png"},
        {InputSelectDialog::ImageSequence, "input_select_image_sequence.png"},
        {InputSelectDialog::PowerPoint, "input_select_powerpoint.png"},
        {InputSelectDialog::Colour, "input_select_colour.png"},
    };
    // One picker serves all the pages. It gets neither parent nor engine, so the number of inputs
    // is handed over as a plain count.
    InputSelectDialog picker(inputs, nullptr, nullptr);
    picker.setAttribute(Qt::WA_DontShowOnScreen);
    for (const auto& [type, name] : pages) {
        // The page is chosen while the dialog is hidden, and the hide() at the end of the round
        // makes the next show() a fresh one for the next page.
        picker.selectType(type);
        picker.show();
        if (!waitUntil(0))
            break;
        save(picker.grab(), folder, QLatin1String(name));
        picker.hide();
    }
}

// A dialog of one step: shown, grabbed, closed and gone before the next.
void grabDialog(std::unique_ptr<QWidget> dialog, const QString& folder, const QString& name)
{
    // The unique_ptr owns the dialog. If the dialog also deleted itself on close(), it would be
    // destroyed twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    grabShown(dialog.get(), folder, name);
    dialog->close();
}

// Turns a safe area's name into a file name: a slash would be read as a folder and a colon is not
// allowed in Windows file names. "SMPTE/EBU with 4:3" becomes "safearea_SMPTE-EBU_with_4x3.png".
// The parameter is a copy because replace() edits it in place.
QString safeAreaFileName(QString kind)
{
    kind.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('x'));
    kind.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("safearea_%1.png").arg(kind);
}

// A popup menu opened at a global point, grabbed and closed.
void grabMenu(std::unique_ptr<QMenu> menu, const QPoint& at, const QString& folder, const QString& name)
{
    // popup() returns at once, where exec() would block until the menu is closed and leave no
    // chance to grab it.
    menu->popup(at);
    if (waitUntil(0))
        save(menu->grab(), folder, name);
    menu->close();
}

} // namespace

// Returns before the work is done: the status bar and the main window are saved at once, while the
// network window and a second status bar picture follow from a timer 12 seconds later. The event
// loop has to keep running until then.
void MainWindow::grabNetwork(const QString& folder)
{
    QDir().mkpath(folder);
    if (statusBar_) {
        save(statusBar_->grab(), folder, QStringLiteral("statusbar.png"));
        // The right end of the bar, at most 1100 pixels of it. A bar 1600 wide is cut from x =
        // 500; one 1000 wide is taken whole, from x = 0.
        const int w = std::min(statusBar_->width(), 1100);
        save(statusBar_->grab(QRect(statusBar_->width() - w, 0, w, statusBar_->height())), folder,
             QStringLiteral("statusbar_right.png"));
    }
    save(grab(), folder, QStringLiteral("main.png"));
    openNetworkWindow();
    // Drops the connection of an earlier call. Without it a second call would leave two handlers
    // on the timer, one of them writing into the old folder.
    networkGrabTimer_.disconnect();
    networkGrabTimer_.setSingleShot(true);
    networkGrabTimer_.setInterval(12000);
    // The folder is captured by value because the handler runs long after this call returned. Both
    // pointers are tested at that moment, not when the timer is started.
    connect(&networkGrabTimer_, &QTimer::timeout, this, [this, folder] {
        if (networkWindow_)
            save(networkWindow_->grab(), folder, QStringLiteral("network.png"));
        if (statusBar_)
            save(statusBar_->grab(), folder, QStringLiteral("statusbar_2.png"));
    });
    networkGrabTimer_.start();
}

// Takes the pictures one after another, in this call, and returns early when the run is ending.
// TOLV_GRAB_ONLY narrows it: "call" takes the call windows alone, "titles" stops after the
// add-input pages and the title windows, and other values take everything. The steps that add
// inputs to the engine come late, after the dialogs that do not need them.
void MainWindow::grabSettings(const QString& folder)
{
    QDir().mkpath(folder);
    Engine& engine = context_.engine();
    const QString only = qEnvironmentVariable("TOLV_GRAB_ONLY");
    if (only == QLatin1String("call")) {
        grabCalls(context_, folder, this);
        return;
    }
    // Each step stops once the run is ending (a termination signal, the end
    // of a timed run), so the event loop can return and the run end in order.
    grabTitleInputPages(int(engine.state().inputs.size()), folder);
    if (runEnding())
        return;
    titleui::grab(folder, context_, this);
    if (only == QLatin1String("titles") || runEnding())
        return;
    grabCalls(context_, folder, this);
    if (runEnding())
        return;

    {
        SettingsDialog settings(Settings::load(), engine, this);
        settings.setAttribute(Qt::WA_ShowWithoutActivating);
        // show() and not exec(), so that this code goes on and can turn the pages itself.
        settings.show();
        const QStringList pages = SettingsDialog::tabNames();
        for (int i = 0; i < pages.size(); ++i) {
            settings.showTab(i);
            if (!waitUntil(0))
                break;
            // Page numbers start at 1 and are padded to two digits, so the files sort in tab
            // order: index 0 gives settings_01.png and index 9 gives settings_10.png.
            save(settings.grab(), folder, QStringLiteral("settings_%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        settings.close();
    }
    if (runEnding())
        return;

    // Filled-in sample values, so the dialog is pictured with an entry being edited and not with
    // empty fields.
    Shortcut sample;
    sample.key = QStringLiteral("F1");
    sample.function = QStringLiteral("Fade");
    sample.duration = 1000;
    grabDialog(std::make_unique<ShortcutDialog>(sample, engine, this), folder, QStringLiteral("shortcut_dialog.png"));
    grabDialog(std::make_unique<FunctionPickerDialog>(QStringLiteral("Fade"), this), folder,
               QStringLiteral("function_picker.png"));
    grabDialog(std::make_unique<OverlaySettingsDialog>(context_, this), folder, QStringLiteral("overlay_settings.png"));
    // Invented entries, one with its last path empty and one with it filled, so the picture shows
    // both kinds of row.
    QList<preset::MissingFile> missing{
        {0, QStringLiteral("logo.png"), QStringLiteral("E:/show/logo.png"), QString()},
        {2, QStringLiteral("opening.mp4"), QStringLiteral("E:/show/opening.mp4"), QStringLiteral("D:/media/opening.mp4")},
    };
    grabDialog(std::make_unique<MissingFilesDialog>(missing, this), folder, QStringLiteral("missing_files.png"));
    if (runEnding())
        return;

    // The safe areas over the preview monitor, each given time to draw. The
    // monitor's picture is in the widget on the CPU path; a GPU picture
    // window is taken from the screen.
    for (const QString& kind : {QStringLiteral("SMPTE/EBU with 4:3"), QStringLiteral("GRID 3"), QStringLiteral("Vertical 9:16")}) {
        previewMonitor_->setSafeArea(kind);
        if (!waitUntil(400))
            break;
        QPixmap picture;
        QWindow* native = previewMonitor_->pictureWindow();
        QScreen* screen = native ? native->screen() : nullptr;
        // The screen is used only when the monitor has a native picture window, that window is on
        // a screen and the main window is visible; otherwise the widget itself is grabbed.
        if (native && screen && isVisible()) {
            const QRect area(previewMonitor_->mapToGlobal(QPoint(0, 0)), previewMonitor_->size());
            picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        } else {
            picture = previewMonitor_->grab();
        }
        save(picture, folder, safeAreaFileName(kind));
    }
    // Reached after a break as well, so the last pictured safe area does not stay on the monitor.
    previewMonitor_->setSafeArea(QStringLiteral("None"));
    if (runEnding())
        return;

    {
        // Held by its own type first, because setOutputs() has to be called before the dialog is
        // passed on as a plain QWidget.
        auto statistics = std::make_unique<StatisticsDialog>(context_, this);
        statistics->setOutputs(context_.service<media::OutputManager>());
        grabDialog(std::move(statistics), folder, QStringLiteral("statistics.png"));
    }
    if (context_.service<media::OutputManager>())
        grabOutputWindows(engine, folder, this);
    if (media::AudioEngine* audio = context_.service<media::AudioEngine>())
        grabDialog(std::make_unique<AudioEngineDialog>(*audio, this), folder, QStringLiteral("audio_engine.png"));

    {
        InputSelectDialog picker(int(engine.state().inputs.size()), this, &engine);
        picker.setAttribute(Qt::WA_ShowWithoutActivating);
        picker.show();
        // The numbers are raw InputSelectDialog::Type values. The cast below accepts any int, so
        // renumbering that enum would save the wrong page under a name without a compile error.
        const QList<std::pair<int, QString>> pages{{1, QStringLiteral("video")},         {0, QStringLiteral("camera")},
                                                   {23, QStringLiteral("colour")},       {15, QStringLiteral("audio_input")},
                                                   {2, QStringLiteral("list_pending")},  {16, QStringLiteral("instant_replay")}};
        for (const auto& [type, name] : pages) {
            picker.selectType(InputSelectDialog::Type(type));
            if (!waitUntil(0))
                break;
            save(picker.grab(), folder, QStringLiteral("input_select_%1.png").arg(name));
        }
        picker.close();
    }
    if (runEnding())
        return;
    replay::grabReplayWindows(context_, context_.service<replay::ReplayManager>(), folder, this);
    if (runEnding())
        return;

    // The named video becomes a real input of the engine and is not removed afterwards. With it in
    // place colourWhenEmpty() adds nothing.
    const QString video = qEnvironmentVariable("TOLV_GRAB_VIDEO");
    if (!video.isEmpty())
        context_.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + video);
    // The menus and the settings window below need at least one input, so a plain colour is added
    // when there is none. Calling it with inputs present changes nothing.
    const auto colourWhenEmpty = [this] {
        if (context_.engine().state().inputs.isEmpty())
            context_.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#2060c0"));
    };
    colourWhenEmpty();
    if (!waitUntil(0))
        return;

    if (inputBar_) {
        for (InputTile* tile : inputBar_->tiles()) {
            // A tile can outlast its input in the engine; such a tile has no number to name a
            // picture by and is passed over.
            const InputItem* item = engine.input(tile->key());
            if (!item)
                continue;
            const QPoint at = tile->mapToGlobal(QPoint(tile->width() / 2, 40));
            // createCogMenu() hands over a menu that the unique_ptr deletes after the grab. Its
            // file name carries the input's number, while the input menu's name is the same for
            // each tile.
            grabMenu(std::unique_ptr<QMenu>(tile->createCogMenu()), at, folder,
                     QStringLiteral("menu_cog_%1.png").arg(engine.numberOf(item->key)));
            // Only playable inputs (videos, lists, photos, sequences,
            // presentations, YouTube) have an input menu.
            if (QMenu* menu = tile->createInputMenu())
                grabMenu(std::unique_ptr<QMenu>(menu), at, folder, QStringLiteral("menu_video.png"));
        }
    }
    // Checked again, because events ran while the menus were open and the next step takes the
    // first input of the list.
    colourWhenEmpty();

    if (runEnding())
        return;
    if (!engine.state().inputs.isEmpty()) {
        InputSettingsDialog::openFor(context_, engine.state().inputs.first().key, this);
        waitUntil(0);
        // The opened window is looked up by its class name among the top-level widgets.
        // topLevelWidgets() returns a list of its own, so closing a window inside the loop does
        // not disturb the iteration.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("tolv::ui::InputSettingsDialog")) {
                // A graphic input's page shows every thumbnail of its gallery.
                for (GraphicPicker* picker : window->findChildren<GraphicPicker*>())
                    picker->finishThumbnails();
                save(window->grab(), folder, QStringLiteral("input_settings.png"));
                window->close();
            }
        }
    }
    if (!runEnding())
        grabVideoTabs(context_, folder, this);
}

} // namespace tolv::ui
