// The settings window offscreen, driven with clicks and keys: its pages and
// list, the round trip of every field its own pages edit, the conversions of
// the display, options, recording and web controller pages, import, export
// and defaults that keep to the window until OK, the advanced settings
// question, the hosted pages of the kit's settings parts with the AI key
// commit, and the live-activity check of the About page.
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/settings/aboutpage.h"
#include "ui/settings/settingsdialog.h"
#include "ui/theme/colourbutton.h"
#include "ui/theme/tests/modalanswer.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::SettingsDialog;

namespace {

using ui::probes::onNextModal;

// Answers the next message box with a button, keeping its text.
void answerBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    onNextModal([button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// Answers the next file dialog with a file, or cancels it for an empty one.
void answerFile(const QString& path)
{
    onNextModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

template <class T> T* child(const QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

void click(const QWidget& window, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// A value whose every field of the window's own pages is off its default,
// with fields no page edits changed too.
Settings offDefaults()
{
    Settings s;
    s.display.theme = QStringLiteral("navy");
    s.display.previewColour = QColor(0x12, 0x34, 0x56);
    s.display.outputColour = QColor(0x65, 0x43, 0x21);
    s.display.frameRate = 50;
    s.display.outputSize = QSize(1280, 720);
    s.display.aspect = QStringLiteral("Normal");
    s.display.inputSize = QStringLiteral("288x216");
    s.display.fullscreenPositionOn = true;
    s.display.fullscreenX = -10;
    s.display.fullscreenY = 20;
    s.display.fullscreenW = 800;
    s.display.fullscreenH = 600;
    s.display.fullscreenHideCursor = true;
    s.display.fullscreenOnTop = true;
    s.display.fullscreenMinimise = true;
    s.ui.language = QStringLiteral("de");
    Settings::Options& o = s.options;
    for (bool* flag : {&o.autoPlayActive,         &o.autoRestartActive,
                       &o.autoPausePreview,       &o.startAdvanced,
                       &o.startFullscreen,        &o.startMaximised,
                       &o.startExternal,          &o.startSrt,
                       &o.rememberWindowPosition, &o.confirmRecording,
                       &o.confirmInputClose,      &o.showRovodAvur,
                       &o.showTransitions24,      &o.showFtb,
                       &o.showOverlayButtons,     &o.showTBar,
                       &o.showProductionClocks,   &o.rovodAvurOnPreviewClick,
                       &o.viscaOverNdi,           &o.tbarTriggers,
                       &o.controlSurface,         &o.controllerPlugAndPlay,
                       &o.dataSourcesGlobal,      &o.multipleInstances})
        *flag = !*flag;
    o.rovodAvurEffect = effects::all().at(3);
    o.rovodAvurDuration = 1234;
    o.ftbDuration = 2345;
    s.recording.folder = QStringLiteral("/tmp/zevo takes");
    s.recording.memoryBuffer = 20;
    s.recording.autoSetup = true;
    s.api.enabled = false;
    s.api.port = 9090;
    s.api.username = QStringLiteral("operator");
    s.api.password = QStringLiteral(" pass word ");
    s.api.localWithoutLogin = false;
    s.api.lanOnly = false;
    s.api.tcpEnabled = false;
    s.api.tcpPort = 9099;
    s.api.tcpLanOnly = false;
    s.update.checkOnStartup = false;
    s.alerts.volume = true;
    s.alerts.volumeDb = -62;
    s.alerts.noRecording = true;
    s.performance.priority = QStringLiteral("Idle");
    s.performance.previewSkip = 5;
    s.performance.gpuCpuAlerts = true;
    s.ndi.extraIps = QStringLiteral("10.0.0.5");
    s.decoders.deinterlaceCamera = QStringLiteral("Discard");
    // No page edits these: they pass through the working copy.
    s.api.bindAddress = QStringLiteral("127.0.0.1");
    s.call.port = 9000;
    s.recording.stem = QStringLiteral("take");
    s.shortcuts.list = {Shortcut{QStringLiteral("F2"), QStringLiteral("Cut"), {}, {}, 0, false, false}};
    return s;
}

Shortcut shortcut(const QString& key, bool presetOnly)
{
    Shortcut s;
    s.key = key;
    s.function = QStringLiteral("Fade");
    s.presetOnly = presetOnly;
    return s;
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_.path());
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }
    void init() { ui::installSettingsPageParts({}); }

    void aFreshWindow();
    void everyFieldComesBackUnchanged();
    void pagesAreBuiltWhenChosen();
    void aPageNotBuiltGivesItsLoadedValues_data();
    void aPageNotBuiltGivesItsLoadedValues();
    void frameRates_data();
    void frameRates();
    void outputSizes();
    void aDisplayNotConnected();
    void thePositionFollowsItsSwitch();
    void theLanguage();
    void theWebControllerTexts();
    void theAddressHasTheRunsPort();
    void theControllerAddress();
    void theAddressIsWhereTheApiListens_data();
    void theAddressIsWhereTheApiListens();
    void theRecordingExample();
    void cancelStoresNothing();
    void exportWritesTheEdits();
    void aForeignImportChangesNoPage();
    void defaultsKeepThisPresetsShortcuts();
    void theAdvancedQuestion();
    void hostedPages();
    void aFailedKeyCommitStillAccepts();
    void theLiveActivity();

private:
    Engine engine_{std::make_shared<ManualClock>()};
    QTemporaryDir home_;
};

// Row 2 (the options page) shows with the list focused; the 19 names in
// order; showTab picks the page.
void SettingsWindowTest::aFreshWindow()
{
    QCOMPARE(SettingsDialog::tabNames(),
             (QStringList{"디스플레이", "출력 / NDI / OMT / SRT", "옵션", "성능", "디코더", "녹화", "외부 출력",
                          "오디오", "오디오 출력", "웹 컨트롤러", "탈리 조명", "단축키", "액티베이터", "스크립팅",
                          "경고", "정보", "영상 통화", "내 기기", "AI 연결"}));
    QCOMPARE(SettingsDialog::aboutTab(), 15);
    SettingsDialog dialog(Settings(), engine_);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("설정"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* list = child<QListWidget>(dialog, "settingsPages");
    auto* stack = dialog.findChild<QStackedWidget*>();
    QCOMPARE(list->count(), 19);
    QCOMPARE(stack->count(), 19);
    QCOMPARE(dialog.currentTab(), 2);
    QCOMPARE(stack->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), list);
    dialog.showTab(SettingsDialog::aboutTab());
    QVERIFY(qobject_cast<ui::AboutSettingsPage*>(stack->currentWidget()));
    // The keys walk the list.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(stack->currentIndex(), 16);
    QVERIFY(child<QPushButton>(dialog, "ok")->isDefault());
}

// OK without an edit gives back the value the window was built with, also
// for the switches that are disabled and the fields no page edits.
void SettingsWindowTest::everyFieldComesBackUnchanged()
{
    for (const Settings& value : {Settings(), offDefaults()}) {
        SettingsDialog dialog(value, engine_);
        Settings back = dialog.result();
        Settings given = value;
        for (const Settings::Field& field : Settings::fields()) {
            const bool same
                = std::visit([&](auto* x) { return *x == *std::get<decltype(x)>(field.ref(given)); }, field.ref(back));
            QVERIFY2(same, field.key);
        }
        QVERIFY(back == value);
    }
}

// Only the page shown is built; the others when they are chosen.
void SettingsWindowTest::pagesAreBuiltWhenChosen()
{
    SettingsDialog dialog(offDefaults(), engine_);
    for (int page = 0; page < 19; ++page)
        QCOMPARE(dialog.pageBuilt(page), page == 2);
    QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("displayTheme")));
    dialog.show();
    auto* list = child<QListWidget>(dialog, "settingsPages");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(dialog.pageBuilt(0));
    QCOMPARE(child<QComboBox>(dialog, "displayTheme")->currentData().toString(), QStringLiteral("navy"));
    // Another first page: only that one.
    SettingsDialog about(offDefaults(), engine_, nullptr, SettingsDialog::aboutTab());
    QCOMPARE(about.currentTab(), SettingsDialog::aboutTab());
    QVERIFY(about.pageBuilt(SettingsDialog::aboutTab()));
    QVERIFY(!about.pageBuilt(2));
}

void SettingsWindowTest::aPageNotBuiltGivesItsLoadedValues_data()
{
    QTest::addColumn<bool>("offFirst");
    QTest::newRow("factory values imported over edited ones") << true;
    QTest::newRow("edited values imported over factory ones") << false;
}

// After a load (as import and defaults make), result() is what it would be
// with every page built: a page not built gives the values loaded, the
// fields no page edits stay the window's.
void SettingsWindowTest::aPageNotBuiltGivesItsLoadedValues()
{
    QFETCH(bool, offFirst);
    const Settings first = offFirst ? offDefaults() : Settings();
    const Settings loaded = offFirst ? Settings() : offDefaults();
    SettingsDialog lazy(first, engine_);
    SettingsDialog built(first, engine_);
    for (int page = 0; page < 19; ++page)
        built.showTab(page);
    lazy.load(loaded);
    built.load(loaded);
    QVERIFY(!lazy.pageBuilt(0) && !lazy.pageBuilt(9));
    Settings want = built.result();
    Settings got = lazy.result();
    for (const Settings::Field& field : Settings::fields()) {
        const bool same
            = std::visit([&](auto* x) { return *x == *std::get<decltype(x)>(field.ref(want)); }, field.ref(got));
        QVERIFY2(same, field.key);
    }
    QCOMPARE(got.api.bindAddress, first.api.bindAddress);
    // Built afterwards, a page shows the value loaded and gives it back.
    lazy.showTab(9);
    QCOMPARE(child<QSpinBox>(lazy, "apiPort")->value(), loaded.api.port);
    QVERIFY(lazy.result() == want);
}

void SettingsWindowTest::frameRates_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("written");
    QTest::newRow("50") << 50.0 << "PAL 50p" << 50.0;
    QTest::newRow("75 is none") << 75.0 << "NTSC 59.94p" << 59.94;
    QTest::newRow("23.976") << 23.976 << "FILM 23.976p" << 23.976;
    QTest::newRow("23.98") << 23.98 << "FILM 23.98p" << 23.98;
    QTest::newRow("29.97") << 29.97 << "NTSC 29.97p" << 29.97;
    QTest::newRow("near 60") << 60.004 << "NTSC 60p" << 60.0;
    QTest::newRow("240") << 240.0 << "240p" << 240.0;
}

// A stored rate selects its entry; the interlaced entries write the
// progressive rate.
void SettingsWindowTest::frameRates()
{
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(double, written);
    Settings value;
    value.display.frameRate = stored;
    SettingsDialog dialog(value, engine_);
    dialog.showTab(0);
    auto* rate = child<QComboBox>(dialog, "frameRate");
    QCOMPARE(rate->count(), 21);
    QCOMPARE(rate->currentText(), shown);
    QCOMPARE(dialog.result().display.frameRate, written);
    const std::pair<const char*, double> picked[]
        = {{"PAL 50i", 25}, {"NTSC 60i", 30}, {"NTSC 59.94i", 29.97}, {"FILM 23.976psf", 23.976}};
    for (const auto& [text, rateWritten] : picked) {
        rate->setCurrentIndex(rate->findText(QLatin1String(text)));
        QCOMPARE(dialog.result().display.frameRate, rateWritten);
    }
}

// A listed size is selected; one the list lacks is added as it is and
// written back unchanged.
void SettingsWindowTest::outputSizes()
{
    QCOMPARE(SettingsDialog::outputSizes().size(), 35);
    Settings value;
    value.display.outputSize = QSize(1234, 567);
    SettingsDialog dialog(value, engine_);
    dialog.showTab(0);
    auto* size = child<QComboBox>(dialog, "outputSize");
    QCOMPARE(size->count(), 36);
    QCOMPARE(size->currentText(), QStringLiteral("1234x567"));
    QCOMPARE(dialog.result().display.outputSize, QSize(1234, 567));
    size->setCurrentIndex(size->findText(QStringLiteral("3840x2160")));
    QCOMPARE(dialog.result().display.outputSize, QSize(3840, 2160));
    // Loading a listed size again adds nothing.
    dialog.load(Settings());
    QCOMPARE(size->count(), 36);
    QCOMPARE(size->currentText(), QStringLiteral("1920x1080"));
}

// Display 3 is not connected here: it is listed at the end, stays selected
// and is written back.
void SettingsWindowTest::aDisplayNotConnected()
{
    Settings value;
    value.display.fullscreenDisplay = 3;
    SettingsDialog dialog(value, engine_);
    dialog.showTab(0);
    auto* display = child<QComboBox>(dialog, "fullscreenDisplay");
    QCOMPARE(display->itemText(0), QStringLiteral("자동 (보조 모니터)"));
    QCOMPARE(display->currentIndex(), display->count() - 1);
    QCOMPARE(display->currentText(), QStringLiteral("3 (연결 안 됨)"));
    QCOMPARE(display->currentData().toInt(), 3);
    QCOMPARE(dialog.result().display.fullscreenDisplay, 3);
    // The connected one is offered by its label.
    QCOMPARE(display->itemData(1).toInt(), 1);
    QVERIFY(display->itemText(1).startsWith(QStringLiteral("1 — ")));
}

// The four spin boxes are enabled only while the switch is on.
void SettingsWindowTest::thePositionFollowsItsSwitch()
{
    SettingsDialog dialog(Settings(), engine_);
    dialog.showTab(0);
    dialog.show();
    auto* on = child<QCheckBox>(dialog, "positionOn");
    const QList<QSpinBox*> boxes = {child<QSpinBox>(dialog, "positionX"), child<QSpinBox>(dialog, "positionY"),
                                    child<QSpinBox>(dialog, "positionW"), child<QSpinBox>(dialog, "positionH")};
    for (QSpinBox* box : boxes)
        QVERIFY(!box->isEnabled());
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(6, on->height() / 2));
    QVERIFY(on->isChecked());
    for (QSpinBox* box : boxes)
        QVERIFY(box->isEnabled());
    QCOMPARE(boxes.at(2)->prefix(), QStringLiteral("W "));
    QCOMPARE(boxes.at(0)->minimum(), -16384);
    QCOMPARE(boxes.at(3)->minimum(), 1);
    boxes.at(0)->setValue(-40);
    QTest::keyClick(boxes.at(1), Qt::Key_Up);
    const Settings edited = dialog.result();
    QVERIFY(edited.display.fullscreenPositionOn);
    QCOMPARE(edited.display.fullscreenX, -40);
    QCOMPARE(edited.display.fullscreenY, 1);
    dialog.load(Settings());
    for (QSpinBox* box : boxes)
        QVERIFY(!box->isEnabled());
}

// An empty language (follow the system) stays empty through the window,
// also when another is picked and the shown one picked back.
void SettingsWindowTest::theLanguage()
{
    SettingsDialog dialog(Settings(), engine_);
    auto* language = child<QComboBox>(dialog, "language");
    QCOMPARE(language->count(), 7);
    QCOMPARE(language->currentData().toString(), i18n::current());
    QVERIFY(dialog.result().ui.language.isEmpty());
    const int shown = language->currentIndex();
    const int other = language->findData(QStringLiteral("ja"));
    language->setCurrentIndex(other);
    QCOMPARE(dialog.result().ui.language, QStringLiteral("ja"));
    language->setCurrentIndex(shown);
    QVERIFY(dialog.result().ui.language.isEmpty());

    // A stored code that is no language shows the current one and is kept.
    Settings value;
    value.ui.language = QStringLiteral("xx");
    dialog.load(value);
    QCOMPARE(language->currentData().toString(), i18n::current());
    QCOMPARE(dialog.result().ui.language, QStringLiteral("xx"));
}

// A user name of blanks becomes "admin"; the password keeps its blanks; a
// port equal to the spin box's value still refreshes the address.
void SettingsWindowTest::theWebControllerTexts()
{
    SettingsDialog dialog(Settings(), engine_);
    dialog.showTab(9);
    dialog.show();
    auto* username = child<QLineEdit>(dialog, "apiUsername");
    auto* password = child<QLineEdit>(dialog, "apiPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    username->clear();
    QTest::keyClicks(username, QStringLiteral("   "));
    password->clear();
    QTest::keyClicks(password, QStringLiteral("  secret "));
    const Settings edited = dialog.result();
    QCOMPARE(edited.api.username, QStringLiteral("admin"));
    QCOMPARE(edited.api.password, QStringLiteral("  secret "));

    auto* address = child<QLabel>(dialog, "apiAddress");
    const QString expected
        = QStringLiteral("http://%1:8088").arg(SettingsDialog::controllerAddress(QNetworkInterface::allAddresses()));
    QCOMPARE(address->text(), QStringLiteral("<a href=\"%1\">%1</a>").arg(expected));
    address->setText(QString());
    dialog.load(Settings());
    QCOMPARE(address->text(), QStringLiteral("<a href=\"%1\">%1</a>").arg(expected));
    // A new port applies at the next start: the address keeps the port
    // listened on now.
    child<QSpinBox>(dialog, "apiPort")->setValue(18088);
    QCOMPARE(address->text(), QStringLiteral("<a href=\"%1\">%1</a>").arg(expected));
}

// The APIs of this run listen on other ports than the stored ones (a
// command line's ports): the address shows the port listened on and the
// notes beside the fields say which ports this run uses, while the spin
// boxes load the stored ports, and OK writes the stored or typed ports,
// never the run's. Ports alike leave the notes hidden.
void SettingsWindowTest::theAddressHasTheRunsPort()
{
    Settings run = engine_.settings();
    const Settings before = run;
    run.api.port = 9123;
    run.api.tcpPort = 9124;
    engine_.setSettings(run);
    const auto restore = qScopeGuard([&] { engine_.setSettings(before); });
    Settings stored;
    stored.api.port = 8088;
    stored.api.tcpPort = 8099;
    const QString host = SettingsDialog::controllerAddress(QNetworkInterface::allAddresses());
    const QString shown = QStringLiteral("<a href=\"http://%1:9123\">http://%1:9123</a>").arg(host);
    {
        SettingsDialog dialog(stored, engine_);
        dialog.showTab(9);
        dialog.show();
        QCOMPARE(child<QLabel>(dialog, "apiAddress")->text(), shown);
        QCOMPARE(child<QSpinBox>(dialog, "apiPort")->value(), 8088);
        QCOMPARE(child<QSpinBox>(dialog, "tcpPort")->value(), 8099);
        for (const auto& [name, port] : {std::pair{"apiPortInUse", 9123}, std::pair{"tcpPortInUse", 9124}}) {
            auto* note = child<QLabel>(dialog, name);
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), QStringLiteral("이번 실행은 포트 %1을(를) 씁니다").arg(port));
        }
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QCOMPARE(dialog.result().api.port, 8088);
        QCOMPARE(dialog.result().api.tcpPort, 8099);
    }
    {
        Settings same = stored;
        same.api.port = 9123;
        same.api.tcpPort = 9124;
        SettingsDialog dialog(same, engine_);
        dialog.showTab(9);
        dialog.show();
        QVERIFY(!child<QLabel>(dialog, "apiPortInUse")->isVisible());
        QVERIFY(!child<QLabel>(dialog, "tcpPortInUse")->isVisible());
    }
    {
        SettingsDialog dialog(stored, engine_);
        dialog.showTab(9);
        dialog.show();
        auto* port = child<QSpinBox>(dialog, "apiPort");
        port->setFocus();
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("18080"));
        QTest::keyClick(port, Qt::Key_Tab);
        QCOMPARE(port->value(), 18080);
        QCOMPARE(child<QLabel>(dialog, "apiAddress")->text(), shown);
        QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        QCOMPARE(dialog.result().api.port, 18080);
    }
}

void SettingsWindowTest::theAddressIsWhereTheApiListens_data()
{
    // The address the API is bound to; where it is reached when the
    // machine's own address is 10.1.2.3; what the page shows on this one.
    QTest::addColumn<QString>("bind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("shown");
    const QString lan = SettingsDialog::controllerAddress(QNetworkInterface::allAddresses());
    const QString link = QStringLiteral("<a href=\"http://%1:9123\">http://%1:9123</a>");
    QTest::newRow("every address") << "0.0.0.0" << "10.1.2.3" << link.arg(lan);
    QTest::newRow("every IPv6 address") << "::" << "10.1.2.3" << link.arg(lan);
    QTest::newRow("this computer only") << "127.0.0.1" << "127.0.0.1"
                                        << link.arg("127.0.0.1") + QStringLiteral(" (이 컴퓨터에서만)");
    QTest::newRow("one LAN address") << " 192.168.7.20 " << "192.168.7.20" << link.arg("192.168.7.20");
    QTest::newRow("one IPv6 address") << "fd00::20" << "fd00::20" << link.arg("[fd00::20]");
}

// The address shown is where this run's API listens (a command line's
// --api-bind): an API on loopback only is said to be for this computer,
// not given a LAN address nothing answers at.
void SettingsWindowTest::theAddressIsWhereTheApiListens()
{
    QFETCH(QString, bind);
    QFETCH(QString, host);
    QFETCH(QString, shown);
    QCOMPARE(SettingsDialog::controllerHost(bind, {QHostAddress(QStringLiteral("10.1.2.3"))}), host);
    Settings run = engine_.settings();
    const Settings before = run;
    run.api.port = 9123;
    run.api.bindAddress = bind;
    engine_.setSettings(run);
    const auto restore = qScopeGuard([&] { engine_.setSettings(before); });
    SettingsDialog dialog(Settings(), engine_);
    dialog.showTab(9);
    dialog.show();
    QCOMPARE(child<QLabel>(dialog, "apiAddress")->text(), shown);
}

// The first IPv4 address that is neither loopback nor link-local, else
// 127.0.0.1.
void SettingsWindowTest::theControllerAddress()
{
    const QList<QHostAddress> local
        = {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1")),
           QHostAddress(QStringLiteral("169.254.10.2")), QHostAddress(QStringLiteral("fe80::1"))};
    QCOMPARE(SettingsDialog::controllerAddress({}), QStringLiteral("127.0.0.1"));
    QCOMPARE(SettingsDialog::controllerAddress(local), QStringLiteral("127.0.0.1"));
    QCOMPARE(SettingsDialog::controllerAddress(local
                                               + QList<QHostAddress>{QHostAddress(QStringLiteral("2001:db8::5")),
                                                                     QHostAddress(QStringLiteral("192.168.1.20")),
                                                                     QHostAddress(QStringLiteral("10.0.0.3"))}),
             QStringLiteral("192.168.1.20"));
}

// The default folder shows as the placeholder and in the example; a typed
// folder changes the example at once and is stored trimmed.
void SettingsWindowTest::theRecordingExample()
{
    SettingsDialog dialog(Settings(), engine_);
    dialog.showTab(5);
    dialog.show();
    auto* folder = child<QLineEdit>(dialog, "recordingFolder");
    auto* example = child<QLabel>(dialog, "recordingExample");
    const QString standard = QDir::toNativeSeparators(Settings().recordingDirectory());
    QCOMPARE(folder->placeholderText(), standard);
    QVERIFY2(example->text().startsWith(standard + QDir::separator() + QStringLiteral("capture - ")),
             qPrintable(example->text()));
    QVERIFY(example->text().endsWith(QStringLiteral(".mp4")));
    QTest::keyClicks(folder, QStringLiteral(" /tmp/shows "));
    QVERIFY2(example->text().startsWith(QStringLiteral("/tmp/shows/capture - ")), qPrintable(example->text()));
    QCOMPARE(dialog.result().recording.folder, QStringLiteral("/tmp/shows"));
    // The stem of the settings loaded names the file.
    Settings value;
    value.recording.stem = QStringLiteral("take");
    dialog.load(value);
    QVERIFY(example->text().contains(QStringLiteral("take - ")));
    QCOMPARE(dialog.result().recording.stem, QStringLiteral("take"));
}

// Edits, an import and Defaults reach neither the store nor the engine when
// the window is cancelled.
void SettingsWindowTest::cancelStoresNothing()
{
    const Settings stored = offDefaults();
    QString error;
    QVERIFY2(stored.save(&error), qPrintable(error));
    const Settings engineBefore = engine_.settings();
    const QList<Shortcut> shortcutsBefore = engine_.shortcuts();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("other.ini"));
    // An export puts its secrets in the secret store: the file carries the
    // stored ones, so that writing it changes nothing there.
    Settings other = stored;
    other.api.port = 7070;
    QVERIFY(other.exportTo(file));

    SettingsDialog dialog(Settings::load(), engine_);
    dialog.show();
    dialog.showTab(9);
    child<QSpinBox>(dialog, "apiPort")->setValue(6060);
    answerFile(file);
    click(dialog, "importSettings");
    QCOMPARE(child<QSpinBox>(dialog, "apiPort")->value(), 7070);
    answerBox(QMessageBox::Yes);
    click(dialog, "defaultSettings");
    QCOMPARE(child<QSpinBox>(dialog, "apiPort")->value(), 8088);
    click(dialog, "cancel");
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
    QVERIFY(Settings::load() == stored);
    QVERIFY(engine_.settings() == engineBefore);
    QCOMPARE(engine_.shortcuts(), shortcutsBefore);
}

// Export before OK writes the values as edited.
void SettingsWindowTest::exportWritesTheEdits()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("edited.ini"));
    SettingsDialog dialog(Settings(), engine_);
    dialog.show();
    dialog.showTab(9);
    child<QSpinBox>(dialog, "tcpPort")->setValue(9911);
    dialog.showTab(0);
    child<QComboBox>(dialog, "displayTheme")->setCurrentIndex(2);
    answerFile(file);
    click(dialog, "exportSettings");
    Settings exported;
    QString error;
    QVERIFY2(Settings::importFrom(file, &exported, &error), qPrintable(error));
    QCOMPARE(exported.api.tcpPort, 9911);
    QCOMPARE(exported.display.theme, theme::themeIds().at(2));
    // A cancelled file dialog writes nothing.
    answerFile(QString());
    click(dialog, "exportSettings");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("edited.ini")});
}

// A file of another settings version is refused with a warning, and every
// page keeps what it showed.
void SettingsWindowTest::aForeignImportChangesNoPage()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("v2.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("tolv/settingsVersion"), 2);
        ini.setValue(QStringLiteral("api/port"), 7171);
    }
    SettingsDialog dialog(offDefaults(), engine_);
    dialog.show();
    dialog.showTab(9);
    child<QSpinBox>(dialog, "tcpPort")->setValue(9912);
    const Settings before = dialog.result();
    QString warning;
    answerFile(file);
    answerBox(QMessageBox::Ok, &warning);
    click(dialog, "importSettings");
    QTRY_COMPARE(warning, QStringLiteral("ZEVO 설정 파일이 아니거나 읽을 수 없습니다."));
    QVERIFY(dialog.result() == before);
}

// Defaults resets the pages and removes the global shortcuts; this
// preset's stay in their order.
void SettingsWindowTest::defaultsKeepThisPresetsShortcuts()
{
    Engine engine(std::make_shared<ManualClock>());
    engine.setShortcuts({shortcut("F1", false), shortcut("F5", true), shortcut("F6", true)});
    Settings value = offDefaults();
    value.shortcuts.list = {shortcut("F1", false), shortcut("F2", false)};
    SettingsDialog dialog(value, engine);
    QCOMPARE(
        dialog.shortcuts(),
        (QList<Shortcut>{shortcut("F1", false), shortcut("F2", false), shortcut("F5", true), shortcut("F6", true)}));
    QCOMPARE(dialog.result().shortcuts.list, value.shortcuts.list);
    dialog.show();
    dialog.showTab(9);
    // Declined: nothing changes.
    answerBox(QMessageBox::No);
    click(dialog, "defaultSettings");
    QCOMPARE(dialog.shortcuts().size(), 4);
    QCOMPARE(child<QSpinBox>(dialog, "apiPort")->value(), 9090);
    QString question;
    answerBox(QMessageBox::Yes, &question);
    click(dialog, "defaultSettings");
    QCOMPARE(question, QStringLiteral("모든 설정을 처음 설치한 상태로 되돌릴까요? (확인을 누르면 저장됩니다)"));
    QCOMPARE(dialog.shortcuts(), (QList<Shortcut>{shortcut("F5", true), shortcut("F6", true)}));
    const Settings reset = dialog.result();
    QVERIFY(reset.shortcuts.list.isEmpty());
    QCOMPARE(reset.api.port, 8088);
    QCOMPARE(reset.display.theme, QStringLiteral("graphite"));
    QVERIFY(reset.update.checkOnStartup);
    // What no page edits is kept from the window's copy.
    QCOMPARE(reset.api.bindAddress, QStringLiteral("127.0.0.1"));
}

// Declining the question leaves the switch off and shows nothing; after a
// yes the two advanced switches show and hide with it.
void SettingsWindowTest::theAdvancedQuestion()
{
    SettingsDialog dialog(Settings(), engine_);
    dialog.show();
    dialog.showTab(5);
    dialog.showTab(2);
    auto* advanced = child<QCheckBox>(dialog, "showAdvanced");
    auto* instances = child<QCheckBox>(dialog, "multipleInstances");
    auto* interlaced = child<QCheckBox>(dialog, "interlacedRecording");
    QVERIFY(!advanced->isChecked());
    QVERIFY(instances->isHidden() && interlaced->isHidden());

    int asked = 0;
    const auto count = [&asked](QMessageBox::StandardButton button) {
        onNextModal([&asked, button](QWidget* modal) {
            ++asked;
            QCOMPARE(qobject_cast<QMessageBox*>(modal)->text(),
                     QStringLiteral("고급 설정은 문제 해결 안내를 받았을 때만 바꾸세요. 계속할까요?"));
            qobject_cast<QMessageBox*>(modal)->button(button)->click();
        });
    };
    count(QMessageBox::No);
    QTest::mouseClick(advanced, Qt::LeftButton, {}, QPoint(6, advanced->height() / 2));
    QCOMPARE(asked, 1);
    QVERIFY(!advanced->isChecked());
    QVERIFY(instances->isHidden() && interlaced->isHidden());
    QTest::qWait(20);
    QCOMPARE(asked, 1);

    count(QMessageBox::Yes);
    QTest::mouseClick(advanced, Qt::LeftButton, {}, QPoint(6, advanced->height() / 2));
    QCOMPARE(asked, 2);
    QVERIFY(advanced->isChecked());
    QVERIFY(!instances->isHidden() && !interlaced->isHidden());
    QTest::mouseClick(advanced, Qt::LeftButton, {}, QPoint(6, advanced->height() / 2));
    QTest::qWait(20);
    QCOMPARE(asked, 2);
    QVERIFY(instances->isHidden() && interlaced->isHidden());
}

// A hosted page is stacked at its index, loaded with the window, applied
// into result() in its turn and its advanced widgets follow the switch; a
// page not installed is a titled page that keeps its fields.
void SettingsWindowTest::hostedPages()
{
    QStringList loaded;
    auto* extra = new QWidget;
    ui::SettingsPageParts parts;
    parts.audio = [&](Engine&, QDialog&) {
        ui::SettingsPage page;
        page.widget = new QWidget;
        page.widget->setObjectName(QStringLiteral("audioPage"));
        page.load = [&loaded](const Settings& s) { loaded << s.audio.outputDevice; };
        page.apply = [](Settings& s) { s.audio.outputDevice = QStringLiteral("from the page"); };
        page.advancedWidgets = {extra};
        extra->setParent(page.widget);
        return page;
    };
    int tallyBuilt = 0;
    parts.controlPages = [&tallyBuilt](Engine&, QDialog&) {
        ui::SettingsControlPages pages;
        pages.tally = [&tallyBuilt] {
            ++tallyBuilt;
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("tallyPage"));
            return page;
        };
        pages.noLoginList = [](QWidget* parent) {
            auto* list = new QLabel(QStringLiteral("pages"), parent);
            list->setObjectName(QStringLiteral("noLoginList"));
            return list;
        };
        pages.apply = [](Settings& s) { s.api.noLoginPages = QStringLiteral("tally"); };
        return pages;
    };
    ui::installSettingsPageParts(parts);
    Settings value;
    value.audio.outputDevice = QStringLiteral("stored");
    value.call.port = 9100;
    SettingsDialog dialog(value, engine_);
    QCOMPARE(loaded, QStringList{QStringLiteral("stored")});
    auto* stack = dialog.findChild<QStackedWidget*>();
    QVERIFY(stack->widget(7)->findChild<QWidget*>(QStringLiteral("audioPage")));
    // The control pages are built and shown once chosen.
    QCOMPARE(tallyBuilt, 0);
    dialog.showTab(10);
    QCOMPARE(tallyBuilt, 1);
    QCOMPARE(stack->widget(10)->objectName(), QStringLiteral("tallyPage"));
    dialog.showTab(9);
    QVERIFY(child<QLabel>(dialog, "noLoginList"));
    QVERIFY(extra->isHidden());
    dialog.setAdvancedVisible(true);
    QVERIFY(!extra->isHidden());
    const Settings back = dialog.result();
    QCOMPARE(back.audio.outputDevice, QStringLiteral("from the page"));
    QCOMPARE(back.api.noLoginPages, QStringLiteral("tally"));
    QCOMPARE(back.call.port, 9100);
    // The video call page is not installed: its title, and nothing else.
    dialog.showTab(16);
    const QLabel* title = stack->widget(16)->findChild<QLabel*>();
    QCOMPARE(title->text(), QStringLiteral("<b>영상 통화</b>"));
}

// A key that cannot be stored is warned about, and the window is accepted
// all the same.
void SettingsWindowTest::aFailedKeyCommitStillAccepts()
{
    int commits = 0;
    ui::SettingsPageParts parts;
    parts.ai = [&commits](Engine&, QDialog&) {
        ui::SettingsPage page;
        page.widget = new QWidget;
        page.accepted = [&commits](QString* error) {
            ++commits;
            *error = QStringLiteral("the key store is locked");
            return false;
        };
        return page;
    };
    ui::installSettingsPageParts(parts);
    SettingsDialog dialog(Settings(), engine_);
    dialog.show();
    QString warning;
    answerBox(QMessageBox::Ok, &warning);
    click(dialog, "ok");
    QCOMPARE(commits, 1);
    QCOMPARE(warning, QStringLiteral("API 키를 저장할 수 없습니다: the key store is locked"));
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

// Nothing running gives an empty text; a recording and stream 3 live give
// "녹화, 송출 3".
void SettingsWindowTest::theLiveActivity()
{
    SwitcherState state;
    QCOMPARE(SettingsDialog::liveActivity(state), QString());
    state.recording = true;
    state.outputs.streams[2].status = StreamStatus::Live;
    QCOMPARE(SettingsDialog::liveActivity(state), QStringLiteral("녹화, 송출 3"));
    state.outputs.streams[2].status = StreamStatus::Error;
    state.fullscreen = true;
    QCOMPARE(SettingsDialog::liveActivity(state), QStringLiteral("녹화, 전체 화면 출력"));
}

QTEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
