// The settings window's output pages and the SRT output dialog offscreen,
// driven with clicks and keys: the pages live in a plain host dialog whose
// accepted signal they apply themselves to, over an engine with the outputs
// area on a manual clock and a private settings folder and secret store per
// test function. Checked are the function calls the confirmed pages send
// (by the engine's functionExecuted) and the configuration they leave in the
// engine and in the settings store.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "outputs/outputsarea.h"
#include "platform/secrets.h"
#include "render/outputframes.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/outputdialogs.h"
#include "ui/outputs/outputgrabs.h"
#include "ui/outputs/outputsettingspages.h"
#include "ui/theme/tests/dialogdriver.h"
#include "ui/theme/tests/modalanswer.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using test::child;
using test::choose;
using test::type;
using platform::secrets::SecretStore;
using ui::ExternalSettingsPage;
using ui::OutputNetDialog;
using ui::OutputsSettingsPage;
using ui::probes::onNextModal;

namespace {

// Makes the outputs area the whole list of installed areas. It is called from initMain, which
// QTEST_MAIN runs before the application object exists, so the list is in place before a Rig
// builds its Engine.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<media::OutputsArea>(context); }});
}

// Row indexes of the routing page, in page order.
enum Row { Fullscreen1, Fullscreen2, Output1, Output2, Output3, Output4 };

// Reads the configuration afresh from the settings store instead of asking the engine, so a check
// on it shows what a confirm really wrote. Several tests run the same checks on this and on the
// engine's copy, because the two could differ.
OutputConfig storedConfig()
{
    return Settings::load().outputs.config;
}

// What one executed call carried.
struct Call {
    // The input is the key as text without braces, the form addInputs returns, or empty where the
    // function names no input. The mix is text as well: a route to Mix1 has the value "Mix" and
    // the mix "1".
    QString function;
    QString input;
    QString value;
    QString mix;
    bool operator==(const Call&) const = default;
};

// How QCOMPARE prints a call.
[[maybe_unused]] char* toString(const Call& call)
{
    // QTest frees the returned text with delete[], so it must be a qstrdup copy and not a pointer
    // into the temporary string. The four-argument arg() fills its places in one pass, so a
    // percent sign inside a value is not taken for a place. Example: [SetOutput2||Mix|1].
    return qstrdup(qPrintable(QStringLiteral("[%1|%2|%3|%4]").arg(call.function, call.input, call.value, call.mix)));
}

// Looks the button up by object name and sends a real mouse click to its middle, so a disabled
// button does not react, just as for the operator.
void click(const QWidget& window, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

// Clicks near the left edge, where the box itself is drawn. A check box laid out wider than its
// text does not react to a click in its empty part: one 300 wide and 20 high is clicked at (6,
// 10), as (150, 10) may miss. The click toggles, so the result depends on the state before.
void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Clicks the entry of that text in the next popup menu that opens, which the
// button's click opens.
void pickFromMenu(QAbstractButton* button, const QString& entry)
{
    // The timer has no parent and outlives this call's local variables, which is why the lambda
    // captures the pointer and the text by value and the timer deletes itself.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu is up yet: the zero-interval timer simply fires again on the next pass of the
        // event loop.
        if (!menu || !menu->isVisible())
            return;
        // Stopped before the entry is clicked, since the click can run further events and a second
        // firing would act on the menu again. deleteLater is used because the timer is still
        // inside its own signal here.
        timer->stop();
        timer->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                // The entry has no widget of its own, so the click goes to the menu at the middle
                // of the area the action takes up.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        // A text that matches no entry exactly is reported and the menu closed, so that a click
        // waiting for the menu can return and the test fails at its next check instead of hanging.
        qWarning("no menu entry %s", qPrintable(entry));
        menu->close();
    });
    // The poll has to run before the click: if the button opens its menu in a nested event loop,
    // mouseClick returns only after the menu has closed.
    timer->start();
    QTest::mouseClick(button, Qt::LeftButton);
}

// An engine with the outputs area, a host dialog in the settings window's
// place and the calls the engine runs.
struct Rig {
    // The order of the members matters. The engine is built from the clock and the spy connects to
    // the engine, so each comes after what it needs, and destruction runs the other way round,
    // taking the host down before the engine.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
    Engine engine;
    QDialog host;
    QSignalSpy spy{&engine, &Engine::functionExecuted};

    // The default argument is evaluated at each construction, so it loads from the folder that
    // init set up for the running test. A test that needs other settings passes its own, as
    // externalFrameRate does.
    explicit Rig(const Settings& settings = Settings::load())
        : engine(clock, settings)
    {
    }

    // Copies the engine's whole output configuration, lets the test change a part of it and sets
    // it back, so all fields the test does not touch keep their values. Called after a page was
    // made, it plays the part of another window changing the settings meanwhile.
    void configure(const std::function<void(OutputConfig&)>& change)
    {
        OutputConfig config = engine.settings().outputs.config;
        change(config);
        engine.setOutputConfig(config);
    }

    // Appends to the inputs of the current preset and loads the result, giving each input a fresh
    // key. The keys come back in the order of the list: in a new Rig keys[0] belongs to what the
    // page shows as Input1 and keys[1] to Input2.
    QStringList addInputs(const QList<std::pair<InputType, QString>>& inputs)
    {
        PresetData data = engine.presetData();
        QStringList keys;
        for (const auto& [kind, title] : inputs) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = kind;
            item.title = title;
            data.inputs.append(item);
            keys.append(item.key.toString(QUuid::WithoutBraces));
        }
        engine.loadPresetData(data, QString());
        return keys;
    }

    // The host confirmed: its accepted signal, then the event loop runs the
    // posted page work.
    void confirm()
    {
        // Drops what the test's own setup has dispatched, so that calls() afterwards lists just
        // what the confirm caused.
        spy.clear();
        host.accept();
        QCoreApplication::processEvents();
        // A second pass picks up work that the first one left queued.
        QCoreApplication::processEvents();
    }

    // Turns the recorded signals into comparable calls, in the order they ran. Just the signal's
    // first argument is read; the FunctionResult in the second is left out, so a test that cares
    // about success looks at the spy itself, as routeChoices does.
    QList<Call> calls() const
    {
        QList<Call> out;
        for (const QList<QVariant>& entry : spy) {
            const auto call = entry.at(0).value<FunctionCall>();
            out.append({call.function, call.input, call.value, call.mix});
        }
        return out;
    }
};

} // namespace

// QTest runs the private slots in the order they are declared and feeds a slot from its _data
// namesake where there is one. init and cleanup go around each data row too, so rows share no
// settings or secrets.
class OutputPagesTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The routing page in the settings window
    void theRoutingPageFitsTheSettingsWindow_data();
    void theRoutingPageFitsTheSettingsWindow();

    // SRT output dialog
    void qualityItems_data();
    void qualityItems();
    void qualityChosen();
    void srtFields();
    void heldSrtSenderBecomesTheOperatorsOwn();
    void untouchedFieldsPassThrough();
    void dialogPicture();

    // routing page
    void confirmWithoutEdit();
    void output1OverlaysOnly();
    void routeChoices_data();
    void routeChoices();
    void routeBeforeOverlay();
    void missingInputShowsOutput();
    void srtSwitchAndDialog_data();
    void srtSwitchAndDialog();
    void dialogsReadableOverTheLightPane();
    void noStartForRunningOutput();
    void functionStartedOutputKept();
    void tileRows_data();
    void tileRows();
    void shorterLayoutShortensSlots();
    void disabledChoices();
    void fullscreen2Display();
    void switchStyles();

    // external output page
    void externalEditsKeptAcrossRecords();
    void externalStreamingSizeKept();
    void externalEnabling_data();
    void externalEnabling();
    void externalDelayAndChannels();
    void externalFrameRate_data();
    void externalFrameRate();
    void externalApplyLeavesTheRest();

private:
    // The folder of the running test, holding its settings, its data and, in dialogPicture, the
    // pictures. Destroying the object deletes the folder with its content.
    std::unique_ptr<QTemporaryDir> dir_;
};

void OutputPagesTest::initTestCase()
{
    // QSettings objects made without arguments find their file by these two names and the default
    // format. The INI format is needed because QSettings::setPath, which init relies on, has no
    // effect on the native format on Windows and macOS.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Fonts and theme decide the size hints and colours that some tests measure, so both are set
    // before the first widget is made.
    fonts::ensureBundled();
    theme::apply(*qApp);
}

void OutputPagesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Sends the secret store's default folder into the temporary folder; it must be set before
    // anything in the test asks for that folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    // Applies to QSettings objects made from here on, which is why it comes before the first Rig,
    // whose default argument already loads the settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->filePath(QStringLiteral("settings")));
    // These two checks guard the operator's own files: if either path still lies outside the
    // temporary folder, init fails and QTest does not run the test function.
    QVERIFY(SecretStore::defaultFolder().startsWith(dir_->path()));
    QVERIFY(QSettings().fileName().startsWith(dir_->path()));
}

void OutputPagesTest::cleanup()
{
    // Runs after the test function has returned, so its Rig and pages are gone before the folder
    // is deleted.
    dir_.reset();
}

// ---- SRT output dialog ----

void OutputPagesTest::qualityItems_data()
{
    // The index and count columns tell a preset from an added item. There are 13 presets, at 0 to
    // 12; a quality without a preset is appended at index 13, which makes the count 14. Rates from
    // 1000 kbps are written in mbps with the decimals they need, so 1500 gives 1.5mbps and 1234
    // gives 1.234mbps, while 999 stays 999kbps.
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("videoKbps");
    QTest::addColumn<int>("audioKbps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::newRow("the first preset") << "H264" << 2000 << 128 << "H264 2mbps AAC 128kbps" << 0 << 13;
    QTest::newRow("3000 kbps, its own item") << "H264" << 3000 << 128 << "H264 3mbps AAC 128kbps" << 13 << 14;
    QTest::newRow("1500 kbps in mbps") << "HEVC" << 1500 << 128 << "HEVC 1.5mbps AAC 128kbps" << 4 << 13;
    QTest::newRow("999 kbps in kbps") << "H264" << 999 << 64 << "H264 999kbps AAC 64kbps" << 13 << 14;
    QTest::newRow("800 kbps preset") << "HEVC" << 800 << 64 << "HEVC 800kbps AAC 64kbps" << 5 << 13;
    QTest::newRow("1234 kbps") << "H264" << 1234 << 96 << "H264 1.234mbps AAC 96kbps" << 13 << 14;
}

// The stored quality is selected, added when no preset has its text, and
// accepted unchanged it gives the same rates back.
void OutputPagesTest::qualityItems()
{
    QFETCH(QString, codec);
    QFETCH(int, videoKbps);
    QFETCH(int, audioKbps);
    QFETCH(QString, shown);
    QFETCH(int, index);
    QFETCH(int, count);
    OutputNetConfig record;
    record.srtCodec = codec;
    record.srtVideoKbps = videoKbps;
    record.srtAudioKbps = audioKbps;
    // The first argument is the output's index counted from 0, so this is the dialog of Output 1.
    OutputNetDialog dialog(0, record);
    auto* quality = child<QComboBox>(dialog, "srtQuality");
    QCOMPARE(quality->count(), count);
    QCOMPARE(quality->currentIndex(), index);
    QCOMPARE(quality->currentText(), shown);
    // Neither shown nor accepted: result() can be asked at any time and answers from the state the
    // dialog has now.
    const OutputNetConfig result = dialog.result();
    QCOMPARE(result.srtCodec, codec);
    QCOMPARE(result.srtVideoKbps, videoKbps);
    QCOMPARE(result.srtAudioKbps, audioKbps);
}

// One item stands for three fields. The first choice sets codec, video and audio rate together,
// and the second moves the audio rate from 128 to 64 along with the video rate, so no part of the
// earlier choice may linger.
void OutputPagesTest::qualityChosen()
{
    OutputNetDialog dialog(0, OutputNetConfig());
    dialog.show();
    choose(child<QComboBox>(dialog, "srtQuality"), QStringLiteral("HEVC 1.5mbps AAC 128kbps"));
    OutputNetConfig result = dialog.result();
    QCOMPARE(result.srtCodec, QStringLiteral("HEVC"));
    QCOMPARE(result.srtVideoKbps, 1500);
    QCOMPARE(result.srtAudioKbps, 128);
    choose(child<QComboBox>(dialog, "srtQuality"), QStringLiteral("HEVC 800kbps AAC 64kbps"));
    result = dialog.result();
    QCOMPARE(result.srtVideoKbps, 800);
    QCOMPARE(result.srtAudioKbps, 64);
}

// A held SRT sender (it came in a preset that a caller on the network
// opened) stays held while the operator leaves where it sends alone, and is
// the operator's own once the operator gives it a host.
void OutputPagesTest::heldSrtSenderBecomesTheOperatorsOwn()
{
    // The held state is the srtElsewhereOnly flag, and the host is set with it so that the later
    // typing is a true change of host.
    OutputNetConfig record;
    record.srtHost = QStringLiteral("10.0.0.5");
    record.srtElsewhereOnly = true;
    OutputNetDialog dialog(0, record);
    dialog.show();
    // The stream id does not count as where the sender sends, so the flag must survive this edit
    // although the record has changed.
    type(child<QLineEdit>(dialog, "srtStreamId"), QStringLiteral("live/one"));
    QVERIFY(dialog.result().srtElsewhereOnly);
    type(child<QLineEdit>(dialog, "srtHost"), QStringLiteral("127.0.0.1"));
    QVERIFY(!dialog.result().srtElsewhereOnly);
    QCOMPARE(dialog.result().srtHost, QStringLiteral("127.0.0.1"));
}

// First checks how odd stored values are shown, then edits the fields and reads the record back.
// The two halves belong together: what the dialog corrected on opening is also what result()
// returns for fields left alone.
void OutputPagesTest::srtFields()
{
    OutputNetConfig record;
    // None of these is an item as it stands, apart from the OMT quality. The key length 20 is
    // shown as 32, "  busb " is trimmed and matched without regard to case as BusB, and the
    // unknown type falls back to Caller.
    record.srtKeyLength = 20;
    record.omtQuality = QStringLiteral("High");
    record.audioChannels = QStringLiteral("  busb ");
    record.srtType = QStringLiteral("Sideways");
    OutputNetDialog dialog(2, record);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("출력 설정 - Output 3"));
    QCOMPARE(child<QComboBox>(dialog, "srtKeyLength")->currentText(), QStringLiteral("32"));
    QCOMPARE(child<QComboBox>(dialog, "audioChannels")->currentText(), QStringLiteral("BusB"));
    QCOMPARE(child<QComboBox>(dialog, "srtType")->currentText(), QStringLiteral("Caller"));
    auto* omt = child<QComboBox>(dialog, "omtQuality");
    // The box is disabled, yet it must still show the stored quality, since result() has to hand
    // the same value back below.
    QVERIFY(!omt->isEnabled());
    QCOMPARE(omt->currentText(), QStringLiteral("High"));
    auto* passphrase = child<QLineEdit>(dialog, "srtPassphrase");
    // In this mode the characters can be read while they are typed and are masked once the field
    // loses the focus.
    QCOMPARE(passphrase->echoMode(), QLineEdit::PasswordEchoOnEdit);

    tick(child<QCheckBox>(dialog, "srt"));
    choose(child<QComboBox>(dialog, "srtType"), QStringLiteral("Listener"));
    // Host and stream id are trimmed, the passphrase is not: spaces can be part of a passphrase,
    // and dropping them would change the key made from it.
    type(child<QLineEdit>(dialog, "srtHost"), QStringLiteral("  srt.example.net "));
    type(child<QLineEdit>(dialog, "srtStreamId"), QStringLiteral(" live/one  "));
    type(passphrase, QStringLiteral(" pass phrase "));
    auto* port = child<QSpinBox>(dialog, "srtPort");
    // Selects the old number so that the typed digits replace it instead of being added to it.
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("9001"));
    // The default record has this flag on, so one click clears it, as the last check expects.
    tick(child<QCheckBox>(dialog, "srtLowPower"));
    const OutputNetConfig result = dialog.result();
    QVERIFY(result.srt);
    QCOMPARE(result.srtType, QStringLiteral("Listener"));
    QCOMPARE(result.srtHost, QStringLiteral("srt.example.net"));
    QCOMPARE(result.srtStreamId, QStringLiteral("live/one"));
    QCOMPARE(result.srtPassphrase, QStringLiteral(" pass phrase "));
    QCOMPARE(result.srtPort, 9001);
    // The stored 20 is not preserved: accepting the dialog writes the 32 it showed.
    QCOMPARE(result.srtKeyLength, 32);
    QCOMPARE(result.omtQuality, QStringLiteral("High"));
    QCOMPARE(result.audioChannels, QStringLiteral("BusB"));
    QVERIFY(!result.srtLowPower);
}

// Compares the whole record and not single fields, so a value the dialog loses or rounds on the
// way shows up, such as the 4.5 seconds between key frames. The key length 16 comes back as 16,
// where srtFields has 20 turned into 32.
void OutputPagesTest::untouchedFieldsPassThrough()
{
    OutputNetConfig record;
    record.ndi = true;
    record.omt = true;
    record.srtKeyframeSec = 4.5;
    record.srtCbr = true;
    record.srtSplitStereo = true;
    record.srtHost = QStringLiteral("host");
    record.srtKeyLength = 16;
    OutputNetDialog dialog(0, record);
    const OutputNetConfig result = dialog.result();
    QCOMPARE(result, record);
}

// The output dialog pictures show the SRT dialog with its fields.
void OutputPagesTest::dialogPicture()
{
    Rig rig;
    const QString folder = dir_->filePath(QStringLiteral("pictures"));
    // The folder is made first, and the picture is then read back from it under its fixed file
    // name.
    QVERIFY(QDir().mkpath(folder));
    QWidget parent;
    ui::grabOutputWindows(rig.engine, folder, &parent);
    const QImage picture(QDir(folder).filePath(QStringLiteral("output_settings.png")));
    QVERIFY(!picture.isNull());
    // A minimum height catches a picture that exists but lacks the dialog's rows of fields.
    QVERIFY2(picture.height() > 400, qPrintable(QString::number(picture.height())));
}

// ---- routing page ----

void OutputPagesTest::theRoutingPageFitsTheSettingsWindow_data()
{
    // One row per language code, with the code as the row's name too, so a failure names the
    // language that is too wide.
    QTest::addColumn<QString>("language");
    for (const char* code : {"ko", "en", "de", "fr", "es", "ja", "zh_CN"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// In every language the page fits the settings window at its first size,
// 920 × 640, beside its page list (200 wide) and above its button strip
// (48 high): the window never has to grow (past the screen of a 1280 × 720
// display, or past its own size where it cannot), so no column is cut.
void OutputPagesTest::theRoutingPageFitsTheSettingsWindow()
{
    QFETCH(QString, language);
    QVERIFY(i18n::install(language));
    // Later tests compare Korean texts and the installed language holds for the whole program. The
    // guard puts Korean back even when a failed QVERIFY returns early.
    const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
    Rig rig;
    // The title becomes one of the source choices, where a long text could push the columns wider.
    rig.addInputs({{InputType::Colour, QStringLiteral("A colour input with a long name")}});
    auto* page = new OutputsSettingsPage(rig.engine, &rig.host);
    // The style and fonts have to be applied before the size is asked for, or the hint would be
    // that of an unstyled page.
    page->ensurePolished();
    const QSize least = page->minimumSizeHint();
    // 920 - 200 leaves 720 in width and 640 - 48 leaves 592 in height.
    const QSize room(920 - 200, 640 - 48);
    QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
             qPrintable(QStringLiteral("%1 × %2 needed").arg(least.width()).arg(least.height())));
    // Laid out in that room, every control is whole inside it.
    page->resize(room);
    page->show();
    QCoreApplication::processEvents();
    for (const QWidget* control : page->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->parentWidget() != page)
            continue;
        QVERIFY2(page->rect().contains(control->geometry()),
                 qPrintable(control->objectName() + QLatin1Char(' ') + QString::number(control->geometry().right())));
    }
}

// Nothing edited: no call, but the owned parts are still stored, and a part
// another window changed in the meantime survives.
void OutputPagesTest::confirmWithoutEdit()
{
    Rig rig;
    const QStringList keys = rig.addInputs({{InputType::Colour, QStringLiteral("Red")}});
    // Two routes set by function calls before the page exists. They give the page something other
    // than defaults to load, and confirm() clears them from the spy, so they do not count as calls
    // of the page.
    rig.engine.dispatch(QStringLiteral("SetOutput3"), keys[0], QStringLiteral("Input"));
    rig.engine.dispatch(QStringLiteral("SetOutputFullscreen"), QString(), QStringLiteral("Preview"));
    rig.configure([](OutputConfig& config) {
        config.net[1].srtHost = QStringLiteral("kept.example");
        config.multiView[1].layout = 2;
    });
    OutputsSettingsPage page(rig.engine, &rig.host);
    // Changed after the page has read the configuration. If the page wrote back its whole old copy
    // on confirming, this address would be lost.
    rig.configure([](OutputConfig& config) { config.streaming.streamSlots[0].url = QStringLiteral("rtmp://late/app"); });
    // The row numbers in object names follow the Row enum: source4 is Output3, because the two
    // fullscreen rows come first.
    QCOMPARE(child<QComboBox>(page, "source4")->currentText(), QStringLiteral("Input1  Red"));
    rig.confirm();
    // The page sends a call for a difference, not for each row, so routes and overlays that match
    // the engine's state stay silent.
    QCOMPARE(rig.calls(), QList<Call>());
    // The store is written even though nothing was edited.
    QVERIFY(QSettings().contains(QStringLiteral("outputs/config")));
    for (const OutputConfig& config : {storedConfig(), rig.engine.settings().outputs.config}) {
        QCOMPARE(config.net[1].srtHost, QStringLiteral("kept.example"));
        QCOMPARE(config.multiView[1].layout, 2);
    }
    QCOMPARE(rig.engine.settings().outputs.config.streaming.streamSlots[0].url, QStringLiteral("rtmp://late/app"));
}

// The source of Output 1 cannot be chosen (disabledChoices checks that), so its row offers its
// overlays alone. Two menu edits must end in one call with the final mask.
void OutputPagesTest::output1OverlaysOnly()
{
    Rig rig;
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    auto* button = child<QPushButton>(page, "overlays2");
    QCOMPARE(button->text(), QStringLiteral("모두 켬 ▾"));
    pickFromMenu(button, QStringLiteral("오버레이 3"));
    QCOMPARE(button->text(), QStringLiteral("일부 켬 ▾"));
    pickFromMenu(button, QStringLiteral("스팅어 8"));
    rig.confirm();
    // One bit per entry: overlay 3 is bit 2 and stinger 8 is bit 15. From 65535 that takes away 4
    // and 32768, which leaves 32763.
    const quint32 mask = 65535u & ~(1u << 2) & ~(1u << 15);
    QCOMPARE(rig.calls(),
             QList<Call>({{QStringLiteral("SetOutputProperty"), QString(),
                           QStringLiteral("Output1,Overlays,%1").arg(mask), QString()}}));
    QCOMPARE(rig.engine.state().outputs.outputRoutes[0].overlays, mask);
}

// The input column is a flag because the keys are made anew in each run: true means the call must
// carry the key of the second input. The last two columns show how a mix is split, "Mix1" becoming
// the value "Mix" and the mix "1".
void OutputPagesTest::routeChoices_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mix");
    QTest::newRow("Mix1 on Output 2") << int(Output2) << "Mix1" << "SetOutput2" << false << "Mix" << "1";
    QTest::newRow("an input on Output 3") << int(Output3) << "Input2  Blue" << "SetOutput3" << true << "Input" << "";
    QTest::newRow("Preview on Fullscreen 1") << int(Fullscreen1) << "Preview" << "SetOutputFullscreen" << false
                                             << "Preview" << "";
    QTest::newRow("MultiView2 on Fullscreen 2") << int(Fullscreen2) << "MultiView2" << "SetOutputFullscreen2" << false
                                                << "MultiView2" << "";
}

void OutputPagesTest::routeChoices()
{
    QFETCH(int, row);
    QFETCH(QString, choice);
    QFETCH(QString, function);
    QFETCH(bool, input);
    QFETCH(QString, value);
    QFETCH(QString, mix);
    Rig rig;
    const QStringList keys = rig.addInputs({{InputType::Colour, QStringLiteral("Red")},
                                            {InputType::Colour, QStringLiteral("Blue")}});
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    // The combo box is found by the row number, so the enum's order and the page's object names
    // must stay in step.
    choose(page.findChild<QComboBox*>(QStringLiteral("source%1").arg(row)), choice);
    rig.confirm();
    QCOMPARE(rig.calls(), QList<Call>({{function, input ? keys[1] : QString(), value, mix}}));
    // The signal's second argument is the result: the engine must have carried the call out, not
    // just received it.
    QVERIFY(rig.spy.at(0).at(1).value<FunctionResult>().ok);
}

// The overlays are edited first and the source second, yet the route must be sent first. The order
// is thus the page's own and not that of the clicks. Row 5 is Output4, and with everything
// switched off its mask is 0.
void OutputPagesTest::routeBeforeOverlay()
{
    Rig rig;
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    pickFromMenu(child<QPushButton>(page, "overlays5"), QStringLiteral("모두 끄기"));
    QCOMPARE(child<QPushButton>(page, "overlays5")->text(), QStringLiteral("모두 끔 ▾"));
    choose(child<QComboBox>(page, "source5"), QStringLiteral("Preview"));
    rig.confirm();
    QCOMPARE(rig.calls(),
             QList<Call>({{QStringLiteral("SetOutput4"), QString(), QStringLiteral("Preview"), QString()},
                          {QStringLiteral("SetOutputProperty"), QString(), QStringLiteral("Output4,Overlays,0"),
                           QString()}}));
}

// A route to an input that is gone shows "Output" and is sent as such.
void OutputPagesTest::missingInputShowsOutput()
{
    Rig rig;
    const QStringList keys = rig.addInputs({{InputType::Colour, QStringLiteral("Red")},
                                            {InputType::Colour, QStringLiteral("Blue")}});
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetOutput2"), keys[1], QStringLiteral("Input")).ok);
    PresetData data = rig.engine.presetData();
    // Takes out the second input while Output 2 is still routed to it.
    data.inputs.removeLast();
    rig.engine.loadPresetData(data, QString());
    // Makes sure that the case exists at all: the route keeps the old key after the load, though
    // no input answers to that key any more.
    QCOMPARE(rig.engine.state().outputs.outputRoutes[1].input.toString(QUuid::WithoutBraces), keys[1]);
    QVERIFY(!rig.engine.input(rig.engine.state().outputs.outputRoutes[1].input));
    OutputsSettingsPage page(rig.engine, &rig.host);
    QCOMPARE(child<QComboBox>(page, "source3")->currentText(), QStringLiteral("Output"));
    rig.confirm();
    // Nothing was edited, but what the row shows differs from the route in the engine, so
    // confirming sends the shown source. confirmWithoutEdit is the opposite case, where the two
    // agree.
    QCOMPARE(rig.calls(), QList<Call>({{QStringLiteral("SetOutput2"), QString(), QStringLiteral("Output"), QString()}}));
}

void OutputPagesTest::srtSwitchAndDialog_data()
{
    // The switch on the page is already on when the dialog opens. The rows then tell apart what
    // cancelling, accepting and accepting with SRT cleared do to it.
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("clearInDialog");
    QTest::addColumn<bool>("on");
    QTest::newRow("dialog cancelled: stays on") << false << false << true;
    QTest::newRow("dialog accepted: stays on") << true << false << true;
    QTest::newRow("dialog accepted with SRT cleared: off") << true << true << false;
}

void OutputPagesTest::srtSwitchAndDialog()
{
    QFETCH(bool, accept);
    QFETCH(bool, clearInDialog);
    QFETCH(bool, on);
    Rig rig;
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    auto* srt = child<QPushButton>(page, "srt1");
    QVERIFY(!srt->isChecked());
    QTest::mouseClick(srt, Qt::LeftButton);
    QCOMPARE(srt->text(), QStringLiteral("On"));
    bool seen = false;
    // The answer is set up before the click that opens the dialog, because a modal dialog runs its
    // own event loop and the click would not return before it is closed.
    onNextModal([&](QWidget* modal) {
        seen = true;
        QCOMPARE(modal->windowTitle(), QStringLiteral("출력 설정 - Output 2"));
        // The dialog opens with the page's unconfirmed switch, not with the stored flag, which is
        // still clear here.
        QVERIFY(child<QCheckBox>(*modal, "srt")->isChecked());
        type(child<QLineEdit>(*modal, "srtHost"), QStringLiteral("dialog.example"));
        if (clearInDialog)
            tick(child<QCheckBox>(*modal, "srt"));
        auto* box = modal->findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    click(page, "srtSettings1");
    // Without this check the test could go on with no dialog having opened, as the cancelled row
    // expects the page to be unchanged.
    QVERIFY(seen);
    QCOMPARE(srt->isChecked(), on);
    QCOMPARE(srt->text(), on ? QStringLiteral("On") : QStringLiteral("Off"));
    rig.confirm();
    // The value is the output's index counted from 0, so "1" starts the output that the dialog's
    // title calls Output 2.
    const QList<Call> start{{QStringLiteral("StartSRTOutput"), QString(), QStringLiteral("1"), QString()}};
    QCOMPARE(rig.calls(), on ? start : QList<Call>());
    const OutputConfig stored = storedConfig();
    QCOMPARE(stored.net[1].srt, on);
    // The typed host reaches the store through the dialog's OK alone; after Cancel it stays empty
    // although the page itself is confirmed.
    QCOMPARE(stored.net[1].srtHost, accept ? QStringLiteral("dialog.example") : QString());
    QCOMPARE(rig.engine.settings().outputs.config.net[1], stored.net[1]);
}

// Switched on here while it started meanwhile: no start call.
void OutputPagesTest::dialogsReadableOverTheLightPane()
{
    // The page in a light pane, as the settings window stacks it.
    Rig rig;
    // A dialog opened from the page can inherit colours meant for the pane around it, which is why
    // the page is placed inside the light pane and not directly in the host.
    auto* stack = new QStackedWidget(&rig.host);
    theme::applyLightPane(stack);
    auto* page = new OutputsSettingsPage(rig.engine, &rig.host);
    stack->addWidget(page);
    rig.host.show();
    for (const char* button : {"srtSettings0", "customiseLayout"}) {
        QStringList unreadable;
        bool seen = false;
        onNextModal([&](QWidget* modal) {
            seen = true;
            // The dialog's own background is the reference. A label or check box whose text has
            // exactly this colour would be invisible and is collected with its name and text.
            const QColor ground = modal->palette().color(modal->backgroundRole());
            for (QWidget* text : modal->findChildren<QWidget*>()) {
                if ((qobject_cast<QLabel*>(text) || qobject_cast<QCheckBox*>(text))
                    && text->palette().color(text->foregroundRole()) == ground)
                    unreadable << text->objectName() + u':' + text->property("text").toString();
            }
            // Closing ends the dialog's event loop and lets the click below return. The colours
            // are compared outside the lambda, so a failure stops the test itself.
            modal->close();
        });
        click(*page, button);
        // If no dialog opened, the list of unreadable texts would be empty and the next check
        // would pass for nothing.
        QVERIFY2(seen, button);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
    }
}

void OutputPagesTest::noStartForRunningOutput()
{
    Rig rig;
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    QTest::mouseClick(child<QPushButton>(page, "srt3"), Qt::LeftButton);
    // The output is reported as running after the page was made and switched. The page therefore
    // has to look at the engine's state when it is confirmed, not at the one it loaded.
    rig.engine.setSrtOutputStatus(3, true, QString());
    rig.confirm();
    QCOMPARE(rig.calls(), QList<Call>());
    // The start call is left out, but the operator's switch is still stored.
    QVERIFY(storedConfig().net[3].srt);
}

// An SRT output started by a function while its stored flag is clear opens
// checked and is neither stopped nor stored off by an unrelated confirm;
// switched off by the operator it is stopped.
void OutputPagesTest::functionStartedOutputKept()
{
    Rig rig;
    // Sets up the mismatch: the output runs while its stored flag is clear. The switch has to
    // follow the running state.
    rig.engine.setSrtOutputStatus(2, true, QString());
    QVERIFY(!rig.engine.settings().outputs.config.net[2].srt);
    {
        OutputsSettingsPage page(rig.engine, &rig.host);
        rig.host.show();
        auto* srt = child<QPushButton>(page, "srt2");
        QVERIFY(srt->isChecked());
        QCOMPARE(srt->text(), QStringLiteral("On"));
        // An edit in another column, overlay 1 of Output 2, which clears bit 0 and turns 65535
        // into 65534. The confirm then has work to do that does not concern SRT.
        pickFromMenu(child<QPushButton>(page, "overlays3"), QStringLiteral("오버레이 1"));
        rig.confirm();
        QCOMPARE(rig.calls(), QList<Call>({{QStringLiteral("SetOutputProperty"), QString(),
                                            QStringLiteral("Output2,Overlays,65534"), QString()}}));
        // The flag was clear before: confirming stores the switch as shown, so it now agrees with
        // the running output.
        QVERIFY(storedConfig().net[2].srt);
    }
    // The first page and its host are done with, so a second host takes their place. It has a spy
    // of its own because Rig::confirm works on the Rig's host.
    QDialog second;
    QSignalSpy spy(&rig.engine, &Engine::functionExecuted);
    OutputsSettingsPage page(rig.engine, &second);
    second.show();
    QTest::mouseClick(child<QPushButton>(page, "srt2"), Qt::LeftButton);
    second.accept();
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 1);
    const auto call = spy.at(0).at(0).value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("StopSRTOutput"));
    QCOMPARE(call.value, QStringLiteral("2"));
    // The stop call has reached the engine's state as well as the store.
    QVERIFY(!rig.engine.state().outputs.srtOutputs[2].on);
    QVERIFY(!storedConfig().net[2].srt);
}

void OutputPagesTest::tileRows_data()
{
    // Layout 0 has ten tiles. With inputs only, each gets a row; otherwise the two for Preview and
    // Output have no row, which leaves eight.
    QTest::addColumn<bool>("inputsOnly");
    QTest::addColumn<int>("rows");
    QTest::newRow("inputs only: every tile") << true << 10;
    QTest::newRow("Preview and Output tiles left out") << false << 8;
}

void OutputPagesTest::tileRows()
{
    QFETCH(bool, inputsOnly);
    QFETCH(int, rows);
    Rig rig;
    const QStringList keys = rig.addInputs({{InputType::Colour, QStringLiteral("Red")},
                                            {InputType::Colour, QStringLiteral("Blue")}});
    rig.configure([&](OutputConfig& config) {
        config.multiView[1].layout = 0;
        config.multiView[1].inputsOnly = inputsOnly;
        // Three kinds of slot: an empty one, one with the key of an input that exists and one
        // whose key belongs to nothing. Slot 0 is shown in tile1, slot 1 in tile2 and so on.
        config.multiView[1].cellSlots = {QString(), keys[1], QStringLiteral("gone")};
    });
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    // Selects the second multiview, which the layout dialog opened later works on.
    click(page, "multiView1");
    int found = -1;
    onNextModal([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("레이아웃 사용자 정의 - 멀티뷰 2"));
        // The pattern is anchored at both ends, so other combo boxes of the dialog, such as the
        // one for the title position, are not counted.
        found = int(modal->findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^tile\\d+$"))).size());
        QCOMPARE(child<QComboBox>(*modal, "tile1")->currentText(), QStringLiteral("자동 (번호 순)"));
        QCOMPARE(child<QComboBox>(*modal, "tile2")->currentText(), QStringLiteral("2 Blue"));
        // The unknown key is shown as automatic, exactly like the empty slot.
        QCOMPARE(child<QComboBox>(*modal, "tile3")->currentText(), QStringLiteral("자동 (번호 순)"));
        QCOMPARE(child<QCheckBox>(*modal, "inputsOnly")->isChecked(), inputsOnly);
        // Toggled here, the count applies only the next time.
        tick(child<QCheckBox>(*modal, "inputsOnly"));
        QCOMPARE(int(modal->findChildren<QComboBox*>(QRegularExpression(QStringLiteral("^tile\\d+$"))).size()), found);
        QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    click(page, "customiseLayout");
    QCOMPARE(found, rows);
    rig.confirm();
    const MultiViewConfig view = storedConfig().multiView[1];
    QCOMPARE(view.inputsOnly, !inputsOnly);
    // On OK the three stored slots become one per row, ten or eight. The check box was toggled in
    // between, but the number of rows the dialog opened with decides.
    QCOMPARE(view.cellSlots.size(), rows);
    QCOMPARE(view.cellSlots.at(1), keys[1]);
    // The unknown key is not kept: it is stored as the empty slot that was shown.
    QCOMPARE(view.cellSlots.at(2), QString());
}

void OutputPagesTest::shorterLayoutShortensSlots()
{
    Rig rig;
    const QStringList keys = rig.addInputs({{InputType::Colour, QStringLiteral("Red")},
                                            {InputType::Colour, QStringLiteral("Blue")},
                                            {InputType::Colour, QStringLiteral("Green")}});
    rig.configure([&](OutputConfig& config) {
        // Eight slots, more than the layout chosen next has rows, in a mixed order so that it can
        // be told which of them survive.
        config.multiView[0].cellSlots = {keys[2], keys[0], keys[1], keys[2], keys[0], keys[1], keys[2], keys[0]};
    });
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    click(page, "layout2");
    // The background colour marks the chosen layout; the button that was chosen before has to lose
    // it.
    QCOMPARE(child<QPushButton>(page, "layout2")->styleSheet(), QStringLiteral("background:#0b6b1c"));
    QCOMPARE(child<QPushButton>(page, "layout0")->styleSheet(), QStringLiteral("background:#2b3036"));
    onNextModal([&](QWidget* modal) {
        choose(child<QComboBox>(*modal, "tile2"), QStringLiteral("2 Blue"));
        choose(child<QComboBox>(*modal, "titlePosition"), QStringLiteral("위"));
        QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    click(page, "customiseLayout");
    rig.confirm();
    for (const OutputConfig& config : {storedConfig(), rig.engine.settings().outputs.config}) {
        QCOMPARE(config.multiView[0].layout, 2);
        // Of the eight slots two are left: the first as it was, and the second changed from the
        // first input to the second by the choice in tile2.
        QCOMPARE(config.multiView[0].cellSlots, QStringList({keys[2], keys[1]}));
        QVERIFY(!config.multiView[0].titlesBottom);
        // The other multiview must not be touched by edits to the first.
        QCOMPARE(config.multiView[1], MultiViewConfig());
    }
}

void OutputPagesTest::disabledChoices()
{
    Rig rig;
    // Reads the enabled state from the combo box's item model, as the box has no call for it. The
    // cast relies on QComboBox's standard model, and the text must be one of the items, because
    // findText gives -1 otherwise and there is no item to ask.
    auto itemEnabled = [](QComboBox* combo, const QString& text) {
        auto* model = static_cast<QStandardItemModel*>(combo->model());
        return model->item(combo->findText(text))->isEnabled();
    };
    {
        OutputsSettingsPage page(rig.engine, &rig.host);
        auto* combo = child<QComboBox>(page, "source3");
        // Replay is off as long as the preset has no replay input; the end of the test adds one.
        // Of the sixteen mixes just the first can be chosen here.
        QVERIFY(!itemEnabled(combo, QStringLiteral("Replay")));
        QVERIFY(itemEnabled(combo, QStringLiteral("Mix1")));
        for (int mix = 2; mix <= 16; ++mix)
            QVERIFY(!itemEnabled(combo, QStringLiteral("Mix%1").arg(mix)));
        QVERIFY(!child<QComboBox>(page, "source2")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "ndi0")->isEnabled());
        QVERIFY(!child<QPushButton>(page, "omt3")->isEnabled());
        // Keys do not reach a disabled choice either.
        rig.host.show();
        combo->setFocus();
        // End jumps to the last choice that is enabled. Landing on Mix1 shows that the disabled
        // entries after it are skipped.
        QTest::keyClick(combo, Qt::Key_End);
        QCOMPARE(combo->currentText(), QStringLiteral("Mix1"));
    }
    rig.addInputs({{InputType::Replay, QStringLiteral("Replay A")}});
    QDialog host;
    // A new page on a new host, made after the input was added, so that it builds its choices from
    // the changed preset.
    OutputsSettingsPage page(rig.engine, &host);
    QVERIFY(itemEnabled(child<QComboBox>(page, "source3"), QStringLiteral("Replay")));
}

void OutputPagesTest::fullscreen2Display()
{
    Rig rig;
    // Stands for a display that is no longer connected; the test takes it that the machine has no
    // display of that number.
    rig.configure([](OutputConfig& config) { config.fullscreen2.display = 7; });
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    auto* display = child<QComboBox>(page, "fullscreen2Display");
    QCOMPARE(display->currentText(), QStringLiteral("없음"));
    QCOMPARE(display->itemText(1), QStringLiteral("자동"));
    // None, automatic and at least one real display.
    QVERIFY(display->count() >= 3);
    QVERIFY(child<QLabel>(page, "fullscreen1Display")->text().startsWith(QStringLiteral("디스플레이 ")));
    QDialog other;
    {
        // A second page on its own host, confirmed without an edit, while the first page stays
        // open. The display that is not there is shown as none and gets stored as -1.
        OutputsSettingsPage untouched(rig.engine, &other);
        other.accept();
        QCoreApplication::processEvents();
        QCOMPARE(storedConfig().fullscreen2.display, -1);
    }
    choose(display, QStringLiteral("자동"));
    rig.confirm();
    // Automatic is stored as 0, distinct from the -1 for none.
    QCOMPARE(storedConfig().fullscreen2.display, 0);
    QCOMPARE(rig.engine.settings().outputs.config.fullscreen2.display, 0);
}

// Colour carries the state on these buttons, so the style sheets are compared as text. An SRT
// switch that is off and a multiview that is not chosen have different greys, while on and chosen
// share the same green.
void OutputPagesTest::switchStyles()
{
    Rig rig;
    OutputsSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    auto* srt = child<QPushButton>(page, "srt0");
    QCOMPARE(srt->styleSheet(), QStringLiteral("background:#4a5058;color:white"));
    QTest::mouseClick(srt, Qt::LeftButton);
    QCOMPARE(srt->styleSheet(), QStringLiteral("background:#0b6b1c;color:white"));
    QCOMPARE(child<QPushButton>(page, "multiView0")->styleSheet(), QStringLiteral("background:#0b6b1c;color:white"));
    click(page, "multiView1");
    QCOMPARE(child<QPushButton>(page, "multiView0")->styleSheet(), QStringLiteral("background:#2b3036;color:white"));
    QCOMPARE(child<QPushButton>(page, "layout4")->toolTip(), OutputFrames::multiViewLayoutNames().at(4));
}

// ---- external output page ----

void OutputPagesTest::externalEditsKeptAcrossRecords()
{
    Rig rig;
    ExternalSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    QCOMPARE(child<QPushButton>(page, "external0")->styleSheet(), QStringLiteral("background:#7132f5;color:white"));
    QVERIFY(child<QLabel>(page, "externalInfo")->text().contains(QStringLiteral("\"ZEVO_External1\"")));
    tick(child<QCheckBox>(page, "renderer"));
    choose(child<QComboBox>(page, "alpha"), QStringLiteral("Straight"));
    // Changing the record must put the edits of the first one aside and fill the same controls
    // from the third.
    click(page, "external2");
    QCOMPARE(child<QPushButton>(page, "external0")->styleSheet(), QStringLiteral("background:#2b3036;color:white"));
    QVERIFY(child<QLabel>(page, "externalInfo")->text().contains(QStringLiteral("외부 3 화면")));
    // The controls show the third record's own values, not what was just set for the first.
    QVERIFY(!child<QCheckBox>(page, "renderer")->isChecked());
    QCOMPARE(child<QComboBox>(page, "alpha")->currentText(), QStringLiteral("None"));
    auto* delay = child<QSpinBox>(page, "audioDelayMs");
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("-150"));
    // Going back brings the unconfirmed edits up again. They live in the page until the confirm
    // writes all records together.
    click(page, "external0");
    QVERIFY(child<QCheckBox>(page, "renderer")->isChecked());
    QCOMPARE(child<QComboBox>(page, "alpha")->currentText(), QStringLiteral("Straight"));
    rig.confirm();
    // External outputs are pure configuration: they change without a function call.
    QCOMPARE(rig.calls(), QList<Call>());
    for (const OutputConfig& config : {storedConfig(), rig.engine.settings().outputs.config}) {
        QVERIFY(config.external[0].renderer);
        QCOMPARE(config.external[0].alpha, QStringLiteral("Straight"));
        QCOMPARE(config.external[2].audioDelayMs, -150);
    }
}

void OutputPagesTest::externalStreamingSizeKept()
{
    Rig rig;
    rig.configure([](OutputConfig& config) {
        // The record has a size of its own, but follows the first stream slot, whose size is
        // different. The page has to show one and keep the other.
        config.external[0].virtualSize = QStringLiteral("640x360");
        config.external[0].useStreamingSettings = true;
        config.streaming.streamSlots[0].quality.width = 1280;
        config.streaming.streamSlots[0].quality.height = 720;
    });
    {
        ExternalSettingsPage page(rig.engine, &rig.host);
        auto* size = child<QComboBox>(page, "virtualSize");
        QCOMPARE(size->currentText(), QStringLiteral("1280x720"));
        QVERIFY(!size->isEnabled());
        rig.confirm();
        // The borrowed 1280x720 is for show; writing it back would destroy the size that applies
        // again once the switch is off.
        QCOMPARE(storedConfig().external[0].virtualSize, QStringLiteral("640x360"));
    }
    QDialog host;
    ExternalSettingsPage page(rig.engine, &host);
    host.show();
    // The switch was stored as on, so this click turns it off and hands the size back to the
    // operator.
    tick(child<QCheckBox>(page, "useStreamingSettings"));
    auto* size = child<QComboBox>(page, "virtualSize");
    QVERIFY(size->isEnabled());
    choose(size, QStringLiteral("854x480"));
    host.accept();
    QCoreApplication::processEvents();
    QCOMPARE(storedConfig().external[0].virtualSize, QStringLiteral("854x480"));
    QVERIFY(!storedConfig().external[0].useStreamingSettings);
}

void OutputPagesTest::externalEnabling_data()
{
    // The last three columns follow from the first three: frame rate and size need the renderer on
    // and the display's settings off, the boxes need the renderer, and the channels need the
    // virtual device or the renderer. In the last row the renderer uses the display's settings, so
    // its size is locked but its device is not.
    QTest::addColumn<bool>("virtualDevice");
    QTest::addColumn<bool>("renderer");
    QTest::addColumn<bool>("useDisplay");
    QTest::addColumn<bool>("rendererRows"); // renderer frame rate and size
    QTest::addColumn<bool>("rendererBoxes"); // device, port, audio device, alpha
    QTest::addColumn<bool>("channels");
    QTest::newRow("virtual device only") << true << false << false << false << false << true;
    QTest::newRow("nothing on") << false << false << false << false << false << false;
    QTest::newRow("renderer with its own size") << false << true << false << true << true << true;
    QTest::newRow("renderer on the display's size") << false << true << true << false << true << true;
}

void OutputPagesTest::externalEnabling()
{
    QFETCH(bool, virtualDevice);
    QFETCH(bool, renderer);
    QFETCH(bool, useDisplay);
    QFETCH(bool, rendererRows);
    QFETCH(bool, rendererBoxes);
    QFETCH(bool, channels);
    Rig rig;
    rig.configure([&](OutputConfig& config) {
        // Stored the wrong way round on purpose: each click below then is a real change that ends
        // in the wanted state, and the enabling has to follow the clicks.
        config.external[1].virtualDevice = !virtualDevice;
        config.external[1].renderer = !renderer;
        config.external[1].useDisplaySettings = !useDisplay;
    });
    ExternalSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    click(page, "external1");
    // Each switch clicked into the wanted state, as the operator does.
    tick(child<QCheckBox>(page, "virtualDevice"));
    tick(child<QCheckBox>(page, "renderer"));
    tick(child<QCheckBox>(page, "useDisplaySettings"));
    // Disabled in all four rows, whatever is switched on; the audio delay further down is enabled
    // in all four.
    QVERIFY(!child<QComboBox>(page, "virtualFrameRate")->isEnabled());
    QCOMPARE(child<QComboBox>(page, "rendererFrameRate")->isEnabled(), rendererRows);
    QCOMPARE(child<QComboBox>(page, "rendererSize")->isEnabled(), rendererRows);
    for (const char* name : {"device", "port", "audioDevice", "alpha"})
        QCOMPARE(child<QComboBox>(page, name)->isEnabled(), rendererBoxes);
    QCOMPARE(child<QComboBox>(page, "audioChannels")->isEnabled(), channels);
    QVERIFY(child<QSpinBox>(page, "audioDelayMs")->isEnabled());

    // A record loaded in that state shows the same.
    click(page, "external0");
    // Leaving the record and returning fills the controls by loading instead of by clicks, which
    // is a second way to reach the same enabled state.
    click(page, "external1");
    QCOMPARE(child<QComboBox>(page, "rendererSize")->isEnabled(), rendererRows);
    QCOMPARE(child<QComboBox>(page, "alpha")->isEnabled(), rendererBoxes);
    QCOMPARE(child<QComboBox>(page, "audioChannels")->isEnabled(), channels);
}

void OutputPagesTest::externalDelayAndChannels()
{
    Rig rig;
    rig.configure([](OutputConfig& config) {
        // Values outside what the controls offer. The delay is cut to 2000, the unknown channel
        // name falls back to Master, and " mab " is trimmed and matched without regard to case as
        // MAB.
        config.external[0].audioDelayMs = 5000;
        config.external[0].audioChannels = QStringLiteral("Weird");
        config.external[0].device = QStringLiteral("DeckLink 8K");
        config.external[1].audioChannels = QStringLiteral(" mab ");
    });
    ExternalSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    QCOMPARE(child<QSpinBox>(page, "audioDelayMs")->value(), 2000);
    QCOMPARE(child<QComboBox>(page, "audioChannels")->currentText(), QStringLiteral("Master"));
    click(page, "external1");
    QCOMPARE(child<QComboBox>(page, "audioChannels")->currentText(), QStringLiteral("MAB"));
    rig.confirm();
    const OutputConfig stored = storedConfig();
    // The corrected values are stored though nobody edited them, while the device name goes
    // through unchanged.
    QCOMPARE(stored.external[0].audioDelayMs, 2000);
    QCOMPARE(stored.external[0].audioChannels, QStringLiteral("Master"));
    QCOMPARE(stored.external[0].device, QStringLiteral("DeckLink 8K"));
    QCOMPARE(stored.external[1].audioChannels, QStringLiteral("MAB"));
}

void OutputPagesTest::externalFrameRate_data()
{
    // The label and the shown item are separate columns because not every rate with a label has an
    // item: 23.976 is labelled "23.976p", but the box shows PAL 50i. 59.9401 checks that a rate is
    // matched with some tolerance and not exactly.
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("59.94") << 59.94 << "NTSC 59.94p" << "NTSC 59.94p";
    QTest::newRow("59.9401") << 59.9401 << "NTSC 59.94p" << "NTSC 59.94p";
    QTest::newRow("25") << 25.0 << "PAL 25p" << "PAL 25p";
    QTest::newRow("30") << 30.0 << "NTSC 30p" << "NTSC 30p";
    QTest::newRow("23.976: no item") << 23.976 << "23.976p" << "PAL 50i";
    QTest::newRow("120") << 120.0 << "120p" << "120p";
}

void OutputPagesTest::externalFrameRate()
{
    QFETCH(double, rate);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    // The label needs no page, so it is checked alone first; a failure here points at the naming
    // and not at the choice of item.
    QCOMPARE(ExternalSettingsPage::frameRateLabel(rate), label);
    Settings settings = Settings::load();
    // Set before the engine is built, as the Rig hands these settings to its constructor.
    settings.display.frameRate = rate;
    Rig rig(settings);
    ExternalSettingsPage page(rig.engine, &rig.host);
    QCOMPARE(child<QComboBox>(page, "virtualFrameRate")->currentText(), shown);
    QCOMPARE(child<QComboBox>(page, "rendererFrameRate")->currentText(), shown);
    // The lengths of the lists are fixed here, so adding or removing a rate or a size means
    // changing these numbers too.
    QCOMPARE(child<QComboBox>(page, "rendererFrameRate")->count(), 21);
    QCOMPARE(child<QComboBox>(page, "rendererSize")->count(), 35);
}

// Stream slots, SRT records and multiviews keep what the engine and the
// store hold, whatever changed them after the page was made.
void OutputPagesTest::externalApplyLeavesTheRest()
{
    Rig rig;
    rig.configure([](OutputConfig& config) { config.net[0].srtHost = QStringLiteral("before.example"); });
    // Brings the store in line with the engine, so both hold the same host when the page reads its
    // values.
    ui::saveOutputConfig(rig.engine.settings().outputs.config);
    ExternalSettingsPage page(rig.engine, &rig.host);
    rig.host.show();
    // Another window's change while the page is open, in three parts the page does not own. The
    // loop below expects it in the engine and in the store alike.
    ui::storeOutputPart(rig.engine, [](OutputConfig& config) {
        config.streaming.streamSlots[2].url = QStringLiteral("rtmp://meanwhile/app");
        config.multiView[0].layout = 3;
        config.net[0].srtHost = QStringLiteral("meanwhile.example");
    });
    tick(child<QCheckBox>(page, "virtualDevice"));
    rig.confirm();
    for (const OutputConfig& config : {storedConfig(), rig.engine.settings().outputs.config}) {
        QCOMPARE(config.streaming.streamSlots[2].url, QStringLiteral("rtmp://meanwhile/app"));
        QCOMPARE(config.multiView[0].layout, 3);
        QCOMPARE(config.net[0].srtHost, QStringLiteral("meanwhile.example"));
        // The click inverts the default, whichever it is, so the check does not depend on its
        // value. It also proves that the confirm wrote the page's own part and did not just leave
        // everything alone.
        QCOMPARE(config.external[0].virtualDevice, !OutputConfig().external[0].virtualDevice);
    }
}

// Supplies main(), with a QApplication as widgets need one. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(OutputPagesTest)
#include "tst_outputpages.moc"
