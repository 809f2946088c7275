/*
 * Shows the settings window: a list of page names beside a stack that builds a page when it is
 * needed. buildPage creates the page, pageMade fills it from loaded_, the value last loaded, and
 * result() gathers one Settings from the built pages, from loaded_ for pages not built, and from
 * working_ for fields no page gives. Import and reset go through load, so they change what the
 * window holds and save nothing themselves. Pages from settingsPageParts() take part through the
 * functions they return. A new field therefore needs its load, its apply and its carry to cover it
 * alike.
 */
#include "ui/settings/settingsdialog.h"

#include "engine/engine.h"
#include "ui/kit/dialog.h"
#include "ui/kit/liveoutputs.h"
#include "ui/kit/pagestack.h"
#include "ui/settings/aboutpage.h"
#include "ui/settings/alertsmonitor.h"
#include "ui/settings/performancepages.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace tolv::ui {

namespace {

// Has to match the Page values and the names in tabNames(): the list row, the stack index and the
// enum value are the same number.
constexpr int kPageCount = 19;
enum Page {
    DisplayPage = 0,
    OutputsPage = 1,
    OptionsPage = 2,
    PerformancePage = 3,
    DecodersPage = 4,
    RecordingPage = 5,
    ExternalPage = 6,
    AudioPage = 7,
    AudioOutputsPage = 8,
    WebControllerPage = 9,
    TallyPage = 10,
    ShortcutsPage = 11,
    ActivatorsPage = 12,
    ScriptingPage = 13,
    AlertsPage = 14,
    AboutPage = 15,
    VideoCallPage = 16,
    DevicesPage = 17,
    AiPage = 18,
};

void carryDisplay(const Settings& from, Settings& to)
{
    to.display = from.display;
}

// The language is handled with the options page but stored in the ui group, so this one field is
// copied and the rest of ui stays as it is.
void carryOptions(const Settings& from, Settings& to)
{
    to.options = from.options;
    to.ui.language = from.ui.language;
}

void carryRecording(const Settings& from, Settings& to)
{
    to.recording.folder = from.recording.folder;
    to.recording.memoryBuffer = from.recording.memoryBuffer;
    to.recording.autoSetup = from.recording.autoSetup;
}

void carryWebController(const Settings& from, Settings& to)
{
    // Both are saved before the group assignment, which would overwrite them, and put back after
    // it. The rest of api is taken over whole.
    const QString noLoginPages = to.api.noLoginPages;
    const QString bindAddress = to.api.bindAddress;
    to.api = from.api;
    to.api.noLoginPages = noLoginPages; // the control pages'
    to.api.bindAddress = bindAddress;   // no page's
}

} // namespace

// The order of the steps matters: the signals of the stack and the list are connected first, then
// the control area is created, then pages are built, and the first row is selected last. A page
// built before pageBuilt is connected would not get its values.
SettingsDialog::SettingsDialog(const Settings& settings, Engine& engine, QWidget* parent, int firstPage)
    : QDialog(parent)
    , engine_(engine)
    , working_(settings)
    , loaded_(settings)
{
    setWindowTitle(tr("설정"));
    resize(920, 640);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("settingsPages"));
    list_->setFixedWidth(200);
    list_->setStyleSheet(
        QStringLiteral("QListWidget { background: #131619; border: none; color: #e8eaed; font-size: 13px; }"
                       // The transparent ground makes Qt lay out every item with its
                       // padding, not only the selected one.
                       "QListWidget::item { height: 30px; padding-left: 10px; background: transparent; }"
                       "QListWidget::item:selected { background: %1; color: white; }")
            .arg(QStringLiteral("#7132f5")));
    list_->addItems(tabNames());

    // The stack takes its look before any page: each page is styled once,
    // when it is built into it.
    stack_ = new PageStack;
    theme::applyLightPane(stack_);
    for (int index = 0; index < kPageCount; ++index)
        stack_->addPage([this, index] { return buildPage(index); });
    connect(stack_, &PageStack::pageBuilt, this, [this](int index) { pageMade(index); });

    // Slots on accepted run in the order they were connected; pageMade moves this one back to the
    // end when a page may have added its own.
    connect(this, &QDialog::accepted, this, &SettingsDialog::commitKeys);
    // A waiting "찾기" would otherwise swallow the next control on air.
    connect(this, &QDialog::finished, this, [this] { findRequest_.withdraw(); });
    // A row change is how the window turns pages, so the row selected at the end of the
    // constructor also builds and shows the first page.
    connect(list_, &QListWidget::currentRowChanged, stack_, &PageStack::showPage);

    // As wide as the list: the buttons share its width.
    auto* buttonBar = new QWidget;
    buttonBar->setFixedWidth(list_->width());
    buttonBar->setStyleSheet(QStringLiteral("background: #131619;"));
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(6, 6, 6, 6);
    auto* importButton = new QPushButton(tr("가져오기"));
    importButton->setObjectName(QStringLiteral("importSettings"));
    auto* exportButton = new QPushButton(tr("내보내기"));
    exportButton->setObjectName(QStringLiteral("exportSettings"));
    auto* defaultsButton = new QPushButton(tr("기본값"));
    defaultsButton->setObjectName(QStringLiteral("defaultSettings"));
    for (QPushButton* button : {importButton, exportButton, defaultsButton}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(0);
        // Ignored drops the width of the label from the layout, so the three buttons share the bar
        // evenly and a long translation can't claim more than its third.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    connect(importButton, &QPushButton::clicked, this, &SettingsDialog::importSettings);
    connect(exportButton, &QPushButton::clicked, this, &SettingsDialog::exportSettings);
    connect(defaultsButton, &QPushButton::clicked, this, &SettingsDialog::resetToDefaults);

    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("settingsStrip"));
    theme::applyLightPane(strip);
    strip->setStyleSheet(strip->styleSheet()
                         + QStringLiteral("QWidget#settingsStrip { background: %1; }").arg(QStringLiteral("#e3e6ea")));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(12, 6, 8, 8);
    advanced_ = new QCheckBox(tr("고급 설정 표시"));
    advanced_->setObjectName(QStringLiteral("showAdvanced"));
    stripLayout->addWidget(advanced_);
    stripLayout->addStretch(1);
    auto* ok = new QPushButton(tr("확인"));
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(tr("취소"));
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* button : {ok, cancel}) {
        button->setMinimumSize(110, 32);
        stripLayout->addWidget(button);
    }
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(advanced_, &QCheckBox::toggled, this, &SettingsDialog::advancedToggled);

    grid->addWidget(list_, 0, 0);
    grid->addWidget(stack_, 0, 1);
    grid->addWidget(buttonBar, 1, 0);
    grid->addWidget(strip, 1, 1);
    // Only once OK is inside the window does the window keep it as its
    // default button; otherwise the first button of a page would take Enter.
    ok->setDefault(true);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    shortcuts_ = settings.shortcuts.list;
    for (const Shortcut& shortcut : engine_.shortcuts()) {
        // The window edits one list for both kinds: the shortcuts from the settings and the
        // preset-only ones the engine holds. result() leaves the latter out again.
        if (shortcut.presetOnly)
            shortcuts_.append(shortcut);
    }
    // The control pages object hands the control area its scripts and
    // activators when the window is accepted: it is there from the start.
    if (const auto& controlPages = settingsPageParts().controlPages) {
        control_ = controlPages(engine_, *this);
        // pageMade has no case for the tally, activators and scripting pages, so the control area
        // gets its values here and in load().
        if (control_.load)
            control_.load(loaded_);
    }
    for (int index = 0; index < kPageCount; ++index) {
        // A hosted page that offers no carry function must exist before result() is called, or its
        // fields could not be given; it is built here even if the user never opens it.
        if (!carried(index))
            stack_->page(index);
    }
    working_.recording.stem = settings.recording.stem;
    // An index outside 0 to 18, such as -1 or 19, opens the options page.
    list_->setCurrentRow(firstPage >= 0 && firstPage < kPageCount ? firstPage : int(OptionsPage));
    list_->setFocus();
}

SettingsDialog::~SettingsDialog() = default;

QStringList SettingsDialog::tabNames()
{
    // clang-format off
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "디스플레이"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "출력 / NDI / OMT / SRT"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "옵션"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "성능"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "디코더"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "녹화"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "외부 출력"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "오디오"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "오디오 출력"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "웹 컨트롤러"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "탈리 조명"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "단축키"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "액티베이터"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "스크립팅"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "경고"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "정보"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "영상 통화"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "내 기기"),
        QT_TRANSLATE_NOOP("tolv::ui::SettingsDialog", "AI 연결"),
    };
    // clang-format on
    QStringList out;
    for (const char* name : names)
        out << tr(name);
    return out;
}

void SettingsDialog::showTab(int index)
{
    list_->setCurrentRow(index);
}

int SettingsDialog::currentTab() const
{
    return list_->currentRow();
}

bool SettingsDialog::pageBuilt(int index) const
{
    return stack_->isBuilt(index);
}

// The state is kept as well as applied, because pages built later add widgets of their own and
// pageMade gives them this state.
void SettingsDialog::setAdvancedVisible(bool visible)
{
    advancedShown_ = visible;
    for (QWidget* widget : std::as_const(advancedWidgets_))
        widget->setVisible(visible);
}

// Tells whether a page may stay unbuilt until it is opened. A hosted page with no builder has no
// fields to lose, and one with a carry function can pass them on without widgets; a builder
// without carry gives false, and the constructor builds the page at once.
bool SettingsDialog::carried(int index) const
{
    const SettingsPageParts& parts = settingsPageParts();
    switch (index) {
    case AudioPage:
        return !parts.audio || parts.audioCarry;
    case AudioOutputsPage:
        return !parts.audioOutputs || parts.audioOutputsCarry;
    case VideoCallPage:
        return !parts.videoCall || parts.videoCallCarry;
    case AiPage:
        return !parts.ai || parts.aiCarry;
    default:
        // The window's own pages carry their fields; the outputs, external
        // output and devices pages take no part in load or result().
        return true;
    }
}

// Only creates the page; pageMade loads it. The members set here also serve as the sign that a
// page exists: load() and result() test performance_, decoders_, alerts_ and about_ for null.
QWidget* SettingsDialog::buildPage(int index)
{
    const SettingsPageParts& parts = settingsPageParts();
    switch (index) {
    case DisplayPage:
        return pageDisplay();
    case OutputsPage:
        return hostedPage(parts.outputs, outputs_, index);
    case OptionsPage:
        return pageOptions();
    case PerformancePage:
        performance_ = new PerformanceSettingsPage;
        advancedWidgets_ << performance_->advancedWidgets();
        return performance_;
    case DecodersPage:
        decoders_ = new DecodersSettingsPage;
        return decoders_;
    case RecordingPage:
        return pageRecording();
    case ExternalPage:
        return hostedPage(parts.external, external_, index);
    case AudioPage:
        return pageAudio();
    case AudioOutputsPage:
        return pageAudioOutputs();
    case WebControllerPage:
        return pageWebController();
    case TallyPage:
        return controlPage(control_.tally, index);
    case ShortcutsPage:
        return pageShortcuts();
    case ActivatorsPage:
        return controlPage(control_.activators, index);
    case ScriptingPage:
        return controlPage(control_.scripting, index);
    case AlertsPage:
        alerts_ = new AlertsTab;
        return alerts_;
    case AboutPage:
        return pageAbout();
    case VideoCallPage:
        return hostedPage(parts.videoCall, videoCall_, index);
    case DevicesPage:
        return hostedPage(parts.devices, devices_, index);
    case AiPage:
        return hostedPage(parts.ai, ai_, index);
    default:
        return nullptr;
    }
}

void SettingsDialog::pageMade(int index)
{
    // The page shows the value last loaded, as if it had been there all along.
    const Settings& settings = loaded_;
    switch (index) {
    case DisplayPage:
        loadDisplay(settings);
        break;
    case OptionsPage:
        loadLanguage(settings);
        loadOptions(settings);
        break;
    case PerformancePage:
        performance_->load(settings);
        break;
    case DecodersPage:
        decoders_->load(settings);
        break;
    case RecordingPage:
        loadRecording(settings);
        updateRecordingExample();
        break;
    case AudioPage:
        if (audio_.load)
            audio_.load(settings);
        break;
    case AudioOutputsPage:
        if (audioOutputs_.load)
            audioOutputs_.load(settings);
        break;
    case WebControllerPage:
        loadWebController(settings);
        break;
    case ShortcutsPage:
        refreshShortcutTable();
        break;
    case AlertsPage:
        alerts_->load(settings);
        break;
    case AboutPage:
        about_->load(settings);
        break;
    case VideoCallPage:
        if (videoCall_.load)
            videoCall_.load(settings);
        break;
    case AiPage:
        if (ai_.load)
            ai_.load(settings);
        break;
    default:
        break;
    }
    for (QWidget* widget : std::as_const(advancedWidgets_))
        widget->setVisible(advancedShown_);
    // The pages that apply themselves connected to the accepted signal while
    // they were built; the key commit stays after them.
    if (index == OutputsPage || index == ExternalPage || index == AiPage) {
        // Connecting again moves commitKeys behind the slots the new page connected. The
        // constructor connects it first and the outputs page adds its slot second; after this pair
        // of calls the order is page, then keys.
        disconnect(this, &QDialog::accepted, this, &SettingsDialog::commitKeys);
        connect(this, &QDialog::accepted, this, &SettingsDialog::commitKeys);
    }
}

QWidget* SettingsDialog::pageLater(const QString& title, const QString& note)
{
    auto* page = new QWidget;
    layOutLaterPage(page, title, note);
    return page;
}

// Stores the page's functions in into, where load() and result() find them later. A missing
// builder or a page without a widget gives a placeholder with the tab's name; into.widget then
// stays null, which lets result() use the carry function.
QWidget* SettingsDialog::hostedPage(const SettingsPageParts::Page& part, SettingsPage& into, int index)
{
    if (part)
        into = part(engine_, *this);
    if (!into.widget)
        return pageLater(tabNames().at(index), QString());
    advancedWidgets_ << into.advancedWidgets;
    return into.widget;
}

// Both an empty function and a null result end in the placeholder, so a window without a control
// area still has a page at these indices.
QWidget* SettingsDialog::controlPage(const std::function<QWidget*()>& build, int index)
{
    QWidget* page = build ? build() : nullptr;
    return page ? page : pageLater(tabNames().at(index), QString());
}

QWidget* SettingsDialog::pageAudio()
{
    // 7 is the value of AudioPage and picks the placeholder's title; it has to follow the enum if
    // the pages are reordered, as does the 8 for AudioOutputsPage below.
    QWidget* page = hostedPage(settingsPageParts().audio, audio_, 7);
    // Only a real page is put in a scroll area. audio_.widget keeps pointing at the inner page, so
    // result() still sees it as built.
    return audio_.widget ? inScrollArea(page) : page;
}

QWidget* SettingsDialog::pageAudioOutputs()
{
    QWidget* page = hostedPage(settingsPageParts().audioOutputs, audioOutputs_, 8);
    return audioOutputs_.widget ? inScrollArea(page) : page;
}

AboutSettingsPage* SettingsDialog::pageAbout()
{
    about_ = new AboutSettingsPage;
    // The check reads the engine's state when the page calls it, not the state at the time the
    // page was built.
    about_->setLiveCheck([this] { return liveActivity(engine_.state()); });
    return about_;
}

void SettingsDialog::load(const Settings& settings)
{
    // Replacing loaded_ is all an unbuilt page needs: pageMade shows this value later, and until
    // then result() carries its fields from it. The rest of this method updates the pages that
    // exist. shortcuts_ is not touched here.
    loaded_ = settings;
    if (stack_->isBuilt(DisplayPage))
        loadDisplay(settings);
    if (stack_->isBuilt(OptionsPage)) {
        loadLanguage(settings);
        loadOptions(settings);
    }
    if (stack_->isBuilt(RecordingPage))
        loadRecording(settings);
    for (const SettingsPage* page : {&audio_, &audioOutputs_}) {
        if (page->load)
            page->load(settings);
    }
    if (stack_->isBuilt(WebControllerPage))
        loadWebController(settings);
    if (alerts_)
        alerts_->load(settings);
    if (control_.load)
        control_.load(settings);
    for (const SettingsPage* page : {&videoCall_, &ai_}) {
        if (page->load)
            page->load(settings);
    }
    if (performance_)
        performance_->load(settings);
    if (decoders_)
        decoders_->load(settings);
    if (about_)
        about_->load(settings);
    // The stem is not among the fields carryRecording copies, so it is put into working_, where
    // result() starts.
    working_.recording.stem = settings.recording.stem;
    updateRecordingExample();
}

Settings SettingsDialog::result() const
{
    // A page not built gives the fields of the value it was loaded with.
    const SettingsPageParts& parts = settingsPageParts();
    const auto hosted = [this](const SettingsPage& page, const SettingsPageParts::Carry& carry, Settings& out) {
        // A page with an apply function writes its own fields; a page not built is carried from
        // loaded_. One that has a widget but no apply, or neither widget nor carry, leaves the
        // fields from working_ as they are.
        if (page.apply)
            page.apply(out);
        else if (!page.widget && carry)
            carry(loaded_, out);
    };
    Settings out = working_;
    if (stack_->isBuilt(DisplayPage))
        applyDisplay(out);
    else
        carryDisplay(loaded_, out);
    if (stack_->isBuilt(OptionsPage)) {
        applyLanguage(out);
        applyOptions(out);
    } else {
        carryOptions(loaded_, out);
    }
    if (stack_->isBuilt(RecordingPage))
        applyRecording(out);
    else
        carryRecording(loaded_, out);
    hosted(audio_, parts.audioCarry, out);
    hosted(audioOutputs_, parts.audioOutputsCarry, out);
    if (stack_->isBuilt(WebControllerPage))
        applyWebController(out);
    else
        carryWebController(loaded_, out);
    if (alerts_)
        alerts_->store(out);
    else
        AlertsTab::carry(loaded_, out);
    if (control_.apply)
        control_.apply(out);
    hosted(videoCall_, parts.videoCallCarry, out);
    hosted(ai_, parts.aiCarry, out);
    if (performance_)
        performance_->apply(out);
    else
        PerformanceSettingsPage::carry(loaded_, out);
    if (decoders_)
        decoders_->apply(out);
    else
        DecodersSettingsPage::carry(loaded_, out);
    if (about_)
        about_->apply(out);
    else
        AboutSettingsPage::carry(loaded_, out);
    out.shortcuts.list.clear();
    // Takes the edited list in its order without the preset-only entries: of five shortcuts with
    // two preset-only ones, three are stored.
    for (const Shortcut& shortcut : shortcuts_) {
        if (!shortcut.presetOnly)
            out.shortcuts.list.append(shortcut);
    }
    return out;
}

void SettingsDialog::importSettings()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("설정 가져오기"), QString(), tr("ZEVO 설정 (*.ini)"));
    if (path.isEmpty())
        return;
    // Read into a value of its own, so a failed import leaves the window as it was.
    Settings imported;
    QString error;
    if (!Settings::importFrom(path, &imported, &error)) {
        qWarning("Settings import of %s failed: %s", qPrintable(path), qPrintable(error));
        QMessageBox::warning(this, windowTitle(), tr("ZEVO 설정 파일이 아니거나 읽을 수 없습니다."));
        return;
    }
    load(imported);
}

void SettingsDialog::exportSettings()
{
    const QString title = tr("설정 내보내기");
    // The export adds ".ini" to a name without it.
    const QString path = withSaveSuffix(
        this, title,
        QFileDialog::getSaveFileName(this, title, QStringLiteral("ZEVO-settings.ini"), tr("ZEVO 설정 (*.ini)")),
        {".ini"});
    if (path.isEmpty())
        return;
    QString error;
    // Writes what the window holds now, with edits that OK has not confirmed yet.
    if (!result().exportTo(path, &error)) {
        qWarning("Settings export to %s failed: %s", qPrintable(path), qPrintable(error));
        QMessageBox::warning(this, windowTitle(), tr("설정 파일을 쓸 수 없습니다."));
    }
}

void SettingsDialog::resetToDefaults()
{
    if (QMessageBox::question(this, windowTitle(),
                              tr("모든 설정을 처음 설치한 상태로 되돌릴까요? (확인을 누르면 저장됩니다)"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Settings defaults;
    defaults.shortcuts.list.clear();
    load(defaults);
    // load leaves shortcuts_ alone, so the user's shortcuts are removed here. The preset-only ones
    // stay, as they came from the engine and not from the settings.
    shortcuts_.removeIf([](const Shortcut& shortcut) { return !shortcut.presetOnly; });
    refreshShortcutTable();
}

void SettingsDialog::advancedToggled(bool on)
{
    if (on
        && QMessageBox::question(this, windowTitle(),
                                 tr("고급 설정은 문제 해결 안내를 받았을 때만 바꾸세요. 계속할까요?"),
                                 QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        // Unchecking would otherwise emit toggled(false) and run this method a second time.
        // Nothing needs hiding after No, because setAdvancedVisible has not been called for this
        // change.
        const QSignalBlocker blocker(advanced_);
        advanced_->setChecked(false);
        return;
    }
    setAdvancedVisible(on);
}

void SettingsDialog::commitKeys()
{
    if (!ai_.accepted)
        return;
    QString error;
    // The window is already accepted at this point, so a failure is reported but can't keep it
    // open.
    if (!ai_.accepted(&error))
        QMessageBox::warning(this, windowTitle(), tr("API 키를 저장할 수 없습니다: %1").arg(error));
}

// Gives the first IPv4 address in list order that is neither loopback nor link-local: from an
// IPv6, a loopback and a LAN IPv4 address it picks the third. An empty list, or one with no match,
// gives the loopback address.
QString SettingsDialog::controllerAddress(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString SettingsDialog::controllerHost(const QString& bindAddress, const QList<QHostAddress>& addresses)
{
    const QString bound = bindAddress.trimmed();
    const QHostAddress address(bound);
    // A wildcard address tells a server to listen on all interfaces and is no target to connect
    // to, so it is treated like an empty setting and a concrete address is looked up instead.
    const bool everyAddress = address == QHostAddress(QHostAddress::AnyIPv4)
        || address == QHostAddress(QHostAddress::AnyIPv6) || address == QHostAddress(QHostAddress::Any);
    if (bound.isEmpty() || everyAddress)
        return controllerAddress(addresses);
    // Text that does not parse as an address leaves address null and is taken as a host name: "
    // studio-pc " gives "studio-pc". A parsed address is returned in the form Qt writes it.
    return address.isNull() ? bound : address.toString();
}

QString SettingsDialog::liveActivity(const SwitcherState& state)
{
    return runningOutputNames(runningOutputKeys(state));
}

} // namespace tolv::ui

#include "moc_settingsdialog.cpp"
