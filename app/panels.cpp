/*
 * Joins the window code to the concrete panels, forms and pages it shows, so that a window can
 * open them through tables of functions and service pointers without naming their classes. Each
 * standard function fills one table and the install function beside it hands that table to the ui
 * layer. Most entries are callbacks that make a widget only when they are called, with the engine,
 * input key or parent given at that moment. provideWindowServices does the same for shared
 * services, some through the given context and some for the whole run.
 */
#include "app/panels.h"

#include "call/joincodewindows.h"
#include "youtube/termspanels.h"
#include "engine/settings/settings.h"
#include "graphics/graphicpickers.h"
#include "ui/ai/aiaudiosettingsgroup.h"
#include "ui/ai/aiaudioui.h"
#include "ui/ai/aisettingspage.h"
#include "ui/audio/audiodialogs.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/audio/audiosettingspages.h"
#include "ui/audio/audiowindow.h"
#include "ui/call/callsettingspages.h"
#include "ui/call/callui.h"
#include "ui/comments/commentui.h"
#include "ui/control/controlui.h"
#include "ui/control/devicetabs.h"
#include "ui/control/triggerstab.h"
#include "ui/desk/browsercontrolwindow.h"
#include "ui/desk/changesource.h"
#include "ui/desk/mixcontrolsdialog.h"
#include "ui/desk/streamsettingsdialog.h"
#include "ui/desk/virtualsetform.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputtabs/graphictab.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/parts/inputsettingsparts.h"
#include "ui/kit/panelcontext.h"
#include "ui/inputtabs/graphicpicker.h"
#include "ui/kit/serviceregistry.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/kit/windowservices.h"
#include "ui/livepen/livepenui.h"
#include "ui/news/layout/layoutoptions.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/layout/materiallist.h"
#include "ui/news/layout/materialui.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newssourcetab.h"
#include "ui/outputs/outputsettingspages.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/remote/devicepage.h"
#include "ui/remote/remoteui.h"
#include "ui/remote/remotewidgets.h"
#include "ui/replay/replaypanel.h"
#include "ui/replay/replaysessionform.h"
#include "ui/settings/alertsmonitor.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/windowmemory.h"
#include "ui/titles/titleui.h"
#include "ui/youtube/youtubeterms.h"
#include "ui/youtube/youtubeui.h"

#include <QDialog>
#include <QListWidget>

namespace tolv::app {

QList<ui::PanelKind> standardPanels()
{
    return {
        ui::streamStatusPanelKind(),   ui::categoryBarPanelKind(),      ui::inputBarPanelKind(),
        ui::audioMixerPanelKind(),     replay::replayPanelKind(),       ui::streamAlertBandPanelKind(),
        ui::streamToastPanelKind(),
    };
}

// Passes on the list that installPanels returns, so the caller has to look at the result.
QStringList installStandardPanels()
{
    return ui::installPanels(standardPanels());
}

// Only builds the value; nothing is installed until installStandardAddInputParts passes it on, so
// the table can also be looked at on its own.
ui::AddInputParts standardAddInputParts()
{
    ui::AddInputParts parts;
    parts.replaySessionPage = replay::addInputPage;
    parts.youTubeIcon = ui::youtubeui::drawIcon;
    parts.newsTypeIcon = ui::newsgfxui::typeIcon;
    using Type = ui::InputSelectDialog::Type;
    // Makes a form function for one remote kind. The inner lambda holds its own copy of kind, so
    // it stays valid after this function has returned; capturing by reference would leave it
    // dangling.
    const auto remote = [](int kind) { return [kind](QWidget* parent) { return ui::remoteui::createForm(parent, kind); }; };
    // Ties each input type of the dialog to the function that makes its form. The three remote
    // types share one createForm and differ only in the number bound here, so swapping two numbers
    // would open the wrong form without a compile error.
    parts.forms = {
        {Type::YouTube, ui::youtubeui::createForm},
        {Type::YouTubeList, ui::youtubeui::createListForm},
        {Type::VideoCall, ui::callui::createForm},
        {Type::MobileCamera, remote(0)},
        {Type::PcCapture, remote(1)},
        {Type::MobileCapture, remote(2)},
        {Type::Comments, ui::commentui::createForm},
        {Type::LivePen, ui::livepenui::createForm},
        {Type::Quote, ui::newsgfxui::createQuoteForm},
        {Type::NewsBar, ui::newsgfxui::createNewsBarForm},
        {Type::VirtualSet, ui::createVirtualSetForm},
    };
    parts.sourceDialog = ui::askNewSource;
    return parts;
}

void installStandardAddInputParts()
{
    ui::installAddInputParts(standardAddInputParts());
}

namespace {

// A page made as its class with the input settings window's arguments.
template <class Page> ui::InputSettingsParts::Page pageOf()
{
    // Fits page classes whose constructor takes just the engine, the input key and the parent. The
    // unnamed third argument is the picture view, which is dropped here; a page that needs it must
    // have its own lambda, as newsSourceTab does.
    return [](Engine& engine, const QUuid& key, QWidget*, QWidget* parent) -> QWidget* {
        return new Page(engine, key, parent);
    };
}

} // namespace

ui::InputSettingsParts standardInputSettingsParts()
{
    ui::InputSettingsParts parts;
    // Written out because the tab takes a fourth argument, the function picker service, which
    // pageOf cannot supply.
    parts.triggersTab = [](Engine& engine, const QUuid& key, QWidget*, QWidget* parent) -> QWidget* {
        return new ui::TriggersTab(engine, key, parent, &ui::FunctionPickerDialog::service());
    };
    parts.tallyTab = pageOf<ui::TallyTab>();
    parts.ptzTab = pageOf<ui::PtzTab>();
    // The one entry here that uses the picture view the settings window passes along.
    parts.newsSourceTab = [](Engine& engine, const QUuid& key, QWidget* pictureView, QWidget* parent) -> QWidget* {
        return new ui::NewsSourceTab(engine, key, pictureView, parent);
    };
    parts.hasContentEditor = ui::newsgfxui::hasContentEditor;
    parts.openContentEditor = ui::newsgfxui::openContentEditor;
    parts.hasConnectionPage = ui::remoteui::hasConnectionPage;
    parts.connectionPage = [](Engine& engine, const QUuid& key, QWidget*, QWidget* parent) {
        return ui::remoteui::connectionPage(engine, key, parent);
    };
    parts.openAudioSettings = [](ui::PanelContext& context, const QUuid& key, QWidget* parent) {
        ui::AudioSettingsWindow::openFor(context, key, parent);
    };
    parts.changeInputSource = [](Engine& engine, const QUuid& key, QWidget* parent) {
        ui::changeInputSource(engine, key, parent);
    };
    parts.layoutLayersPanel = [](Engine& engine, const QUuid& key, QWidget*, QWidget* parent) {
        return ui::layoutui::createLayersPanel(engine, key, parent);
    };
    // The table knows the panel only as a QWidget, so its type is tested here. A null pointer or a
    // widget of another class gives 0.
    parts.layoutPanelExpandedHeight = [](const QWidget* panel) {
        const auto* news = qobject_cast<const ui::LayoutLayersPanel*>(panel);
        return news ? news->expandedHeight() : 0;
    };
    parts.materialBar = [](Engine& engine, const QUuid& key, QWidget*, QWidget* parent) -> QWidget* {
        return new ui::MaterialBar(engine, key, parent);
    };
    parts.dropOnBox = ui::materialui::dropOnBox;
    parts.offerSource = ui::materialui::offerSource;
    return parts;
}

void installStandardInputSettingsParts()
{
    ui::installInputSettingsParts(standardInputSettingsParts());
}

namespace {

// A settings page that is only shown, or one with its load and apply.
ui::SettingsPage shownPage(QWidget* page)
{
    // load, apply and accepted keep their default values, so a page made this way takes no part in
    // reading or writing the settings value through this table.
    ui::SettingsPage part;
    part.widget = page;
    return part;
}

// Adds load and apply for a class that has both methods. The lambdas hold the bare page pointer
// and do not keep the page alive, so they may be called only while the page exists.
template <class Page> ui::SettingsPage settingsPageOf(Page* page)
{
    ui::SettingsPage part = shownPage(page);
    part.load = [page](const Settings& settings) { page->load(settings); };
    part.apply = [page](Settings& settings) { page->apply(settings); };
    return part;
}

} // namespace

// Each page entry makes a new page whenever it is called, so two settings windows do not share
// widgets. The carry entries work on two settings values and need no page at all.
ui::SettingsPageParts standardSettingsPageParts()
{
    ui::SettingsPageParts parts;
    parts.outputs = [](Engine& engine, QDialog& window) {
        return shownPage(new ui::OutputsSettingsPage(engine, &window));
    };
    parts.external = [](Engine& engine, QDialog& window) {
        return shownPage(new ui::ExternalSettingsPage(engine, &window));
    };
    // Two classes share this one page, so load and apply are written by hand to reach both. With
    // settingsPageOf the AI group would be shown, but its values would be neither loaded nor
    // applied.
    parts.audio = [](Engine&, QDialog&) {
        auto* page = new ui::AudioSettingsPage;
        auto* ai = new ui::AiAudioSettingsGroup;
        page->addGroup(ai);
        ui::SettingsPage part = shownPage(page);
        part.load = [page, ai](const Settings& settings) {
            page->load(settings);
            ai->load(settings);
        };
        part.apply = [page, ai](Settings& settings) {
            page->apply(settings);
            ai->apply(settings);
        };
        // Taken once, after the AI group has been added to the page.
        part.advancedWidgets = page->advancedWidgets();
        return part;
    };
    // No parent is passed here or in the next entries, so whoever receives the widget has to place
    // it in a window, which then owns it by Qt's parent rule.
    parts.audioOutputs = [](Engine&, QDialog&) { return settingsPageOf(new ui::AudioOutputsPage); };
    parts.videoCall = [](Engine&, QDialog&) { return settingsPageOf(new ui::CallSettingsPage); };
    parts.devices = [](Engine&, QDialog&) { return shownPage(new ui::DevicesSettingsPage); };
    parts.ai = [](Engine&, QDialog&) {
        auto* page = new ui::AiSettingsPage(QString());
        ui::SettingsPage part = settingsPageOf(page);
        // A step apart from apply: commitKeys returns its own result and can report a failure
        // through the error text, which apply has no way to do.
        part.accepted = [page](QString* error) { return page->commitKeys(error); };
        return part;
    };
    // Has to name the same two classes as the audio page above. Leaving one out would drop its
    // values whenever settings are carried from one value to the other.
    parts.audioCarry = [](const Settings& from, Settings& to) {
        ui::AudioSettingsPage::carry(from, to);
        ui::AiAudioSettingsGroup::carry(from, to);
    };
    parts.audioOutputsCarry = &ui::AudioOutputsPage::carry;
    parts.videoCallCarry = &ui::CallSettingsPage::carry;
    parts.aiCarry = &ui::AiSettingsPage::carry;
    // One ControlSettingsPages object stands behind all these callbacks, so load and apply act on
    // the same object that hands out the tally, activators and scripting pages. Making a separate
    // object for each callback would break that link. It is given the window as parent, and the
    // callbacks may be used only while it exists.
    parts.controlPages = [](Engine& engine, QDialog& window) {
        auto* pages = new ui::ControlSettingsPages(engine, &window);
        ui::SettingsControlPages part;
        part.tally = [pages] { return pages->tallyPage(); };
        part.activators = [pages] { return pages->activatorsPage(); };
        part.scripting = [pages] { return pages->scriptingPage(); };
        part.noLoginList = [pages](QWidget* parent) { return pages->noLoginList(parent); };
        part.openMidiSettings = [pages](QWidget* parent) { pages->openMidiSettings(parent); };
        part.load = [pages](const Settings& settings) { pages->load(settings); };
        part.apply = [pages](Settings& settings) { pages->apply(settings); };
        return part;
    };
    return parts;
}

void installStandardSettingsPageParts()
{
    ui::installSettingsPageParts(standardSettingsPageParts());
}

// Passes addresses and hands over no ownership, so the objects behind them must outlive their use
// through the context. Call it before a window looks up one of these services. The last four
// registrations do not touch the context: they apply to the whole run, and calling this again for
// another context repeats them.
void provideWindowServices(ui::PanelContext& context)
{
    context.provide(&ui::AudioMixerPanel::meterPainter());
    context.provide(&ui::AlertsMonitor::service());
    context.provide(&ui::youtubeui::notices());
    context.provide(&ui::windowmemory::service());
    // The input tile's pieces from other window folders.
    context.provide(&ui::titleui::inputMenus());
    // What the title windows' input menu and guest row open of other folders.
    context.provide(&ui::StreamSettingsDialog::inputWindows());
    // The same controls object is handed to the YouTube windows at the end of this function, so
    // both ways lead to one service.
    context.provide(&ui::BrowserControlWindow::controls());
    context.provide(&ui::NewsPeopleDialog::window());
    context.provide(&ui::callui::inputMenus());
    context.provide(&ui::graphicui::inputMenus());
    context.provide(&ui::commentui::tileBadges());
    context.provide(&ui::remoteui::tileCells());
    // The video-call menu hands remote camera and screen inputs to theirs.
    context.provide(&ui::remoteui::inputMenus());
    context.provide(&ui::newsgfxui::contentEditors());
    context.provide(&ui::newsgfxui::inputMenus());
    context.provide(&ui::newsgfxui::inputAdded());
    context.provide(&ui::layoutui::menus());
    context.provide(&ui::livepenui::tileServices());
    // The position tool gives way while the live pen draws on the preview.
    context.provide(&ui::livepenui::drawing());
    context.provide(&ui::AiAudioUi::tiles());
    // The mixer strips' AI text and accent.
    context.provide(&ui::AiAudioUi::strips());
    context.provide(&ui::MixControlsDialog::opener());
    // The window services of the feature windows, registered for the whole
    // run: the graphic inputs' style picker (the add-input picker's graphic
    // page, the quote editor's backdrop picker), the YouTube terms panel
    // (the comment windows) and the remote sources' join code box and
    // entries (the call manager's cards, the call menu).
    ui::provideWindowService<graphics::GraphicPickers>(&ui::graphicui::pickers());
    // The template argument names the interface the service is registered under. It is spelled out
    // so that the users can ask for youtubeconsent::TermsPanels without knowing the ui class that
    // implements it.
    ui::provideWindowService<youtubeconsent::TermsPanels>(&ui::youtubeui::termsPanels());
    ui::provideWindowService<call::JoinCodeWindows>(&ui::remoteui::joinCodes());
    // The YouTube direct control window and menu use the desk's page view.
    ui::youtubeui::setBrowserControls(&ui::BrowserControlWindow::controls());
}

} // namespace tolv::app
