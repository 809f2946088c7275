// The settings window's audio pages offscreen, driven with clicks over a
// private settings folder: what they show with nothing saved, how stored
// texts are read and written back (gap handling, devices, channels, the
// seven bus entries), the advanced rows and the confidence label. A private
// PulseAudio server with one null sink gives the device lists a device.
#include "audio/tests/pulseserver.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/audio/audiosettingspages.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/theme/tests/dialogdriver.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tolv;
using test::child;
using test::choose;
using ui::AudioOutputsPage;
using ui::AudioSettingsPage;

namespace {

// Clicks a check box on its box, as the operator does.
void tick(QCheckBox* box)
{
    // A check box stretched by its layout takes clicks only on its indicator and label, so QTest's
    // default point, the middle of the widget, could miss. Six pixels in from the left, at half
    // height, falls on the indicator.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase once, then init and cleanup
// around each test function and each row of its data. The functions build their own pages and
// Settings, so they share just the three members below and the application's fonts and theme.
class AudioPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void defaultsWithNothingSaved();
    void gapHandlingReadBack_data();
    void gapHandlingReadBack();
    void advancedRowsHiddenAndFixed();
    void confidenceLabel();

    void deviceChoicesSaved_data();
    void deviceChoicesSaved();
    void storedDevicesAndChannels_data();
    void storedDevicesAndChannels();
    void platformDeviceListed();
    void twoBusEntriesWrittenAsSeven();
    void defaultBus_data();
    void defaultBus();
    void carryIsWhatApplyWrites();

private:
    // Replaced before each test and each data row. The folder is deleted with the object, so
    // nothing one test saves reaches the next.
    std::unique_ptr<QTemporaryDir> dir_;
    // Lives as long as the test object, because the server has to stay up from the first device
    // listing to cleanupTestCase.
    test::PulseServer pulse_;
    // Set only once the server has started; platformDeviceListed skips itself while it is false,
    // and the other tests don't depend on it.
    bool pulseUp_ = false;
};

void AudioPagesTest::initTestCase()
{
    // A QSettings made without arguments takes its file name from these two names, so they are set
    // before init builds the first one.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    // The setPath call in init redirects the Ini format only. With another default format, a plain
    // QSettings would go past the temporary folder.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    fonts::ensureBundled();
    theme::apply(*qApp);
    // Qt Multimedia reads PULSE_SERVER at its first use: the server starts
    // before any page lists devices.
    if (test::PulseServer::installed()) {
        // The sink's name and description are chosen to differ: platformDeviceListed expects
        // "zevo_pages" as the stored id and "ZevoPages" as the text in the list. If the start
        // fails, QVERIFY leaves here with pulseUp_ still false.
        QVERIFY(pulse_.start("load-module module-null-sink sink_name=zevo_pages "
                             "sink_properties=device.description=ZevoPages\n"));
        pulseUp_ = true;
    }
}

void AudioPagesTest::cleanupTestCase()
{
    pulse_.stop();
}

void AudioPagesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // setPath affects only QSettings objects made after it, so it comes before any page or
    // Settings::load of the test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->filePath(QStringLiteral("settings")));
    // A guard for the user's own settings: if the redirection did not take hold, the test ends
    // here, before it loads anything.
    QVERIFY(QSettings().fileName().startsWith(dir_->path()));
}

void AudioPagesTest::cleanup()
{
    dir_.reset();
}

// ---- 오디오 ----

void AudioPagesTest::defaultsWithNothingSaved()
{
    // The folder is new and empty, so what comes back is the built-in defaults. The copy applied
    // at the end of the test is compared with the same defaults.
    const Settings stored = Settings::load();
    AudioSettingsPage page;
    page.load(stored);
    for (const char* name : {"autoMixing", "showMasterMeter", "showInputMeters", "ftbIncludesAudio"})
        QVERIFY2(child<QCheckBox>(page, name)->isChecked(), name);
    for (const char* name : {"hideMixersByCategory", "disableMixerScrollWheel", "notificationSounds", "defaultSoloPFL",
                             "defaultMetersPreFader", "voiceShortcuts"})
        QVERIFY2(!child<QCheckBox>(page, name)->isChecked(), name);
    // The combo boxes show the stored words themselves here ("Drop", "SystemMicrophone"), not
    // translated ones.
    QCOMPARE(child<QSpinBox>(page, "defaultDelayMs")->value(), 0);
    QCOMPARE(child<QComboBox>(page, "gapHandling")->currentText(), QStringLiteral("Drop"));
    QCOMPARE(child<QComboBox>(page, "voiceSource")->currentText(), QStringLiteral("SystemMicrophone"));
    QCOMPARE(child<QSlider>(page, "voiceConfidence")->value(), 90);
    QVERIFY(!child<QCheckBox>(page, "notificationSounds")->isEnabled());
    // The voice controls show their stored values, such as the 90 above, while disabled. The
    // shared tooltip tells the operator that voice shortcuts belong to stage 3.
    for (const char* name : {"voiceShortcuts", "voiceSource", "voiceTest", "voiceConfidence"}) {
        QVERIFY2(!child<QWidget>(page, name)->isEnabled(), name);
        QCOMPARE(child<QWidget>(page, name)->toolTip(), QStringLiteral("음성 단축키는 3단계입니다."));
    }

    AudioOutputsPage outputs;
    outputs.load(stored);
    // An empty text has two meanings. For the master it is the default playback device ("기본 재생
    // 장치"), for a bus it is off ("없음", none). The headphones show none because their default is
    // the word "none", as the written values below confirm.
    QCOMPARE(child<QComboBox>(outputs, "masterDevice")->currentText(), QStringLiteral("기본 재생 장치"));
    QCOMPARE(child<QComboBox>(outputs, "masterChannels")->currentText(), QStringLiteral("1 + 2"));
    QCOMPARE(child<QComboBox>(outputs, "headphonesDevice")->currentText(), QStringLiteral("없음"));
    for (int bus = 1; bus <= 7; ++bus) {
        // The child names are built from the bus letter, so bus 1 is looked up as "busADevice" and
        // "busAChannels" and bus 7 as "busGDevice" and "busGChannels".
        const QByteArray name = "bus" + audioBusLetter(bus).toLatin1();
        QCOMPARE(child<QComboBox>(outputs, name + "Device")->currentText(), QStringLiteral("없음"));
        QCOMPARE(child<QComboBox>(outputs, name + "Channels")->currentText(), QStringLiteral("1 + 2"));
    }
    QCOMPARE(child<QComboBox>(outputs, "defaultBus")->currentText(), QStringLiteral("마스터"));
    QVERIFY(!child<QCheckBox>(outputs, "showAllBusButtons")->isChecked());

    // Loaded and applied untouched, both pages give back what was stored
    // (the bus keys gain their seven entries, all off).
    Settings written = stored;
    // Both pages write into one Settings, each its own fields, so neither may reset what the other
    // wrote.
    page.apply(written);
    outputs.apply(written);
    QCOMPARE(written.audio.autoMixing, true);
    QCOMPARE(written.audio.gapHandling, QStringLiteral("Drop"));
    QCOMPARE(written.audio.voiceConfidence, 90);
    QCOMPARE(written.audio.outputDevice, QString());
    QCOMPARE(written.audio.headphonesDevice, QStringLiteral("none"));
    // Six bars part seven empty entries, one for each bus from A to G.
    QCOMPARE(written.audio.busDevices, QStringLiteral("||||||"));
    QCOMPARE(written.audio.defaultBus, QStringLiteral("M"));
    for (int bus = 1; bus <= 7; ++bus)
        QVERIFY(!audioBusEnabled(written, bus));
}

void AudioPagesTest::gapHandlingReadBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The stored word is matched without regard to case, and the canonical spelling is what gets
    // written: "resample" comes back as "Resample". A word that is no choice, like "Stretch", is
    // shown and saved as "Drop".
    QTest::newRow("resample in small letters") << "resample" << "Resample";
    QTest::newRow("Resample") << "Resample" << "Resample";
    QTest::newRow("drop") << "drop" << "Drop";
    QTest::newRow("anything else") << "Stretch" << "Drop";
}

void AudioPagesTest::gapHandlingReadBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Settings settings;
    settings.audio.gapHandling = stored;
    AudioSettingsPage page;
    page.load(settings);
    QCOMPARE(child<QComboBox>(page, "gapHandling")->currentText(), shown);
    // Applied to a fresh Settings, so the word has to come from the combo box and can't be the
    // stored one left in place.
    Settings written;
    page.apply(written);
    QCOMPARE(written.audio.gapHandling, shown);

    // Chosen with the mouse, the other entry is what is saved.
    const QString other = shown == QLatin1String("Drop") ? QStringLiteral("Resample") : QStringLiteral("Drop");
    page.show();
    choose(child<QComboBox>(page, "gapHandling"), other);
    // The same Settings again: the second apply has to overwrite the value the first one wrote.
    page.apply(written);
    QCOMPARE(written.audio.gapHandling, other);
}

// Four label and control pairs, hidden until the window shows them, and
// never editable; they carry no setting.
void AudioPagesTest::advancedRowsHiddenAndFixed()
{
    AudioSettingsPage page;
    // A child of a hidden window is never visible, so the page is shown first. Otherwise the check
    // that the rows are hidden would pass for the wrong reason.
    page.show();
    const QList<QWidget*> advanced = page.advancedWidgets();
    QCOMPARE(advanced.size(), 8);
    for (QWidget* widget : advanced)
        QVERIFY(!widget->isVisible());
    auto* rate = child<QComboBox>(page, "masterSampleRate");
    QVERIFY(advanced.contains(rate));
    QCOMPARE(rate->currentText(), QStringLiteral("48000"));
    QCOMPARE(child<QLabel>(page, "audioFormat")->text(), QStringLiteral("48000 Hz 16비트 2채널"));

    for (QWidget* widget : advanced)
        widget->setVisible(true);
    for (QWidget* widget : advanced)
        QVERIFY(widget->isVisible());
    // The list alternates label and control, so the controls are at the odd places 1, 3, 5 and 7.
    // Labels are left out of the check.
    for (int i = 1; i < advanced.size(); i += 2)
        QVERIFY(!advanced.at(i)->isEnabled());
    // The row is visible by now, so it is the disabled state alone that keeps the list from
    // opening and the rate from changing.
    QTest::mouseClick(rate, Qt::LeftButton);
    QVERIFY(!rate->view()->isVisible());
    QCOMPARE(rate->currentText(), QStringLiteral("48000"));
}

void AudioPagesTest::confidenceLabel()
{
    AudioSettingsPage fresh;
    // The label stays blank until the first load fills it. A later load on the same page replaces
    // the text, from the default "90 %" to "42 %".
    QCOMPARE(child<QLabel>(fresh, "voiceConfidenceText")->text(), QString());
    Settings settings;
    fresh.load(settings);
    QCOMPARE(child<QLabel>(fresh, "voiceConfidenceText")->text(), QStringLiteral("90 %"));
    settings.audio.voiceConfidence = 42;
    fresh.load(settings);
    QCOMPARE(child<QLabel>(fresh, "voiceConfidenceText")->text(), QStringLiteral("42 %"));
    Settings written;
    fresh.apply(written);
    QCOMPARE(written.audio.voiceConfidence, 42);
}

// ---- 오디오 출력 ----

void AudioPagesTest::deviceChoicesSaved_data()
{
    // The stored words differ by row. For a bus, "" is off, "enabled" is on without a device and
    // "default" is the default device; for the master and the headphones, "" is the default device
    // and "none" is none. Each data row crosses from one word to another through the list.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("saved");
    QTest::newRow("bus enabled without a device") << "busB" << "default" << "사용 (장치 없음)" << "enabled";
    QTest::newRow("bus on the default device") << "busB" << "enabled" << "기본 재생 장치" << "default";
    QTest::newRow("bus off") << "busB" << "enabled" << "없음" << "";
    QTest::newRow("master on the default device") << "master" << "none" << "기본 재생 장치" << "";
    QTest::newRow("master on none") << "master" << "" << "없음" << "none";
    QTest::newRow("headphones on the default device") << "headphones" << "none" << "기본 재생 장치" << "";
}

void AudioPagesTest::deviceChoicesSaved()
{
    QFETCH(QString, row);
    QFETCH(QString, stored);
    QFETCH(QString, choice);
    QFETCH(QString, saved);
    Settings settings;
    // The stored text goes into all three places, whichever one the data row is about; only the
    // chosen one is compared at the end. Bus 2 is "busB".
    settings.audio.outputDevice = stored;
    settings.audio.headphonesDevice = stored;
    setAudioBusDevice(settings, 2, stored);
    AudioOutputsPage page;
    page.load(settings);
    page.show();
    auto* device = page.findChild<QComboBox*>(row + QLatin1String("Device"));
    QVERIFY(device);
    // Makes sure the entry is not already selected, so that the saved text can only result from
    // the choice.
    QVERIFY(device->currentText() != choice);
    choose(device, choice);
    Settings written = settings;
    page.apply(written);
    const QString got = row == QLatin1String("master")       ? written.audio.outputDevice
                        : row == QLatin1String("headphones") ? written.audio.headphonesDevice
                                                             : audioBusDevice(written, 2);
    QCOMPARE(got, saved);
}

void AudioPagesTest::storedDevicesAndChannels_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("shownDevice");
    QTest::addColumn<QString>("shownChannels");
    QTest::newRow("device not connected")
        << "alsa_output.usb-Focusrite" << "3 + 4" << "alsa_output.usb-Focusrite (연결 안 됨)" << "3 + 4";
    // For a bus, "none" is not the word for off, so it is treated like the id of a device that is
    // not present. A single channel such as "17" is a valid choice beside the pairs.
    QTest::newRow("none is no bus choice") << "none" << "17" << "none (연결 안 됨)" << "17";
    QTest::newRow("channel text not a choice") << "enabled" << "2 + 3" << "사용 (장치 없음)" << "1 + 2";
    QTest::newRow("channel text with spaces") << "default" << "  5 + 6 " << "기본 재생 장치" << "5 + 6";
}

// A stored bus device that is not listed survives unchanged; a channel text
// that is no choice falls back to "1 + 2".
void AudioPagesTest::storedDevicesAndChannels()
{
    QFETCH(QString, device);
    QFETCH(QString, channels);
    QFETCH(QString, shownDevice);
    QFETCH(QString, shownChannels);
    Settings stored;
    setAudioBusDevice(stored, 4, device);
    setAudioBusChannels(stored, 4, channels);
    stored.audio.outputDevice = device;
    AudioOutputsPage page;
    page.load(stored);
    QCOMPARE(child<QComboBox>(page, "busDDevice")->currentText(), shownDevice);
    QCOMPARE(child<QComboBox>(page, "busDChannels")->currentText(), shownChannels);
    Settings written;
    page.apply(written);
    QCOMPARE(audioBusDevice(written, 4), device);
    // Compared with the shown text, not the stored one: "2 + 3" is saved as "1 + 2", and "  5 + 6
    // " loses its spaces.
    QCOMPARE(audioBusChannels(written, 4), shownChannels);
    // The master was given the same text. Even a bus word such as "enabled" comes back from its
    // row as it was stored.
    QCOMPARE(written.audio.outputDevice, device);
}

void AudioPagesTest::platformDeviceListed()
{
    if (!pulseUp_)
        QSKIP("pulseaudio is not installed");
    // No settings are loaded here, so the devices have to be listed by the page itself.
    AudioOutputsPage page;
    page.show();
    auto* bus = child<QComboBox>(page, "busADevice");
    const int at = bus->findText(QStringLiteral("ZevoPages"));
    QVERIFY2(at >= 0, "the null sink is listed");
    // Two fixed entries come before the devices. A bus list also ends with "on, no device" ("사용
    // (장치 없음)"), which the master's list lacks: two fixed entries and the one sink make its count
    // of 3 below.
    QCOMPARE(at, 2);
    QCOMPARE(bus->itemText(bus->count() - 1), QStringLiteral("사용 (장치 없음)"));
    const QString id = bus->itemData(at).toString();
    QCOMPARE(id, QStringLiteral("zevo_pages"));
    QCOMPARE(child<QComboBox>(page, "masterDevice")->findText(QStringLiteral("ZevoPages")), 2);
    choose(bus, QStringLiteral("ZevoPages"));
    Settings written;
    page.apply(written);
    // The id is saved, not the visible description, and an id counts as an enabled bus.
    QCOMPARE(audioBusDevice(written, 1), id);
    QVERIFY(audioBusEnabled(written, 1));

    // The same id stored is found again, not marked as not connected.
    AudioOutputsPage again;
    again.load(written);
    QCOMPARE(child<QComboBox>(again, "busADevice")->currentText(), QStringLiteral("ZevoPages"));

    auto* master = child<QComboBox>(page, "masterDevice");
    QCOMPARE(master->count(), 3);
    QCOMPARE(master->itemData(2).toString(), id);
}

void AudioPagesTest::twoBusEntriesWrittenAsSeven()
{
    Settings stored;
    // The entries go by position, the first for bus A and the second for bus B. Buses past the end
    // of the text read as off, with channels "1 + 2".
    stored.audio.busDevices = QStringLiteral("enabled|default");
    stored.audio.busChannels = QStringLiteral("3 + 4|5");
    AudioOutputsPage page;
    page.load(stored);
    QCOMPARE(child<QComboBox>(page, "busADevice")->currentText(), QStringLiteral("사용 (장치 없음)"));
    QCOMPARE(child<QComboBox>(page, "busBDevice")->currentText(), QStringLiteral("기본 재생 장치"));
    QCOMPARE(child<QComboBox>(page, "busBChannels")->currentText(), QStringLiteral("5"));
    for (const char* name : {"busCDevice", "busDDevice", "busEDevice", "busFDevice", "busGDevice"})
        QCOMPARE(child<QComboBox>(page, name)->currentText(), QStringLiteral("없음"));
    Settings written = stored;
    page.apply(written);
    // The two stored entries keep their places and five empty ones follow, six bars in all. The
    // channels have no empty form, so the missing five are written out as "1 + 2".
    QCOMPARE(written.audio.busDevices, QStringLiteral("enabled|default|||||"));
    QCOMPARE(written.audio.busChannels, QStringLiteral("3 + 4|5|1 + 2|1 + 2|1 + 2|1 + 2|1 + 2"));
}

void AudioPagesTest::defaultBus_data()
{
    // An empty "choose" column means the list is left alone, so those rows test plain load and
    // apply: "C" survives and "X", which is no bus, becomes "M".
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("saved");
    QTest::newRow("bus C, kept") << "C" << "C" << "" << "C";
    QTest::newRow("no bus: the master") << "X" << "마스터" << "" << "M";
    QTest::newRow("master, then G chosen") << "M" << "마스터" << "G" << "G";
    QTest::newRow("E, then the master chosen") << "E" << "E" << "마스터" << "M";
}

void AudioPagesTest::defaultBus()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, choose);
    QFETCH(QString, saved);
    Settings settings;
    settings.audio.defaultBus = stored;
    settings.audio.showAllBusButtons = true;
    AudioOutputsPage page;
    page.load(settings);
    page.show();
    auto* bus = child<QComboBox>(page, "defaultBus");
    QCOMPARE(bus->currentText(), shown);
    // The column's local variable hides the helper of the same name, hence the qualified call.
    if (!choose.isEmpty())
        test::choose(bus, choose);
    auto* buttons = child<QCheckBox>(page, "showAllBusButtons");
    QVERIFY(buttons->isChecked());
    tick(buttons);
    Settings written;
    page.apply(written);
    QCOMPARE(written.audio.defaultBus, saved);
    QVERIFY(!written.audio.showAllBusButtons);
}

// A page the settings window has not built gives what it writes built.
void AudioPagesTest::carryIsWhatApplyWrites()
{
    Settings off;
    Settings::Audio& a = off.audio;
    // The values are set away from the defaults, for example autoMixing false and a confidence of
    // 75, so a field that carry leaves out differs from what apply writes.
    a.autoMixing = false;
    a.showMasterMeter = false;
    a.hideMixersByCategory = true;
    a.disableMixerScrollWheel = true;
    a.ftbIncludesAudio = false;
    a.defaultDelayMs = 120;
    a.gapHandling = QStringLiteral("Resample");
    a.defaultSoloPFL = true;
    a.defaultMetersPreFader = true;
    a.voiceConfidence = 75;
    a.outputDevice = QStringLiteral("none");
    a.outputChannels = QStringLiteral("3 + 4");
    a.headphonesChannels = QStringLiteral("5 + 6");
    setAudioBusDevice(off, 2, QStringLiteral("none"));
    setAudioBusChannels(off, 2, QStringLiteral("3 + 4"));
    a.defaultBus = QStringLiteral("B");
    a.showAllBusButtons = true;
    off.display.theme = QStringLiteral("navy"); // no field of these pages
    AudioSettingsPage page;
    // The lambdas bind load and apply to one built page, while carry is passed by its address. A
    // null result means the two ways agree.
    QVERIFY2(!test::carryMismatch(
                 off, [&page](const Settings& s) { page.load(s); }, [&page](Settings& s) { page.apply(s); },
                 &AudioSettingsPage::carry),
             "audio page");
    AudioOutputsPage outputs;
    const char* mismatch = test::carryMismatch(
        off, [&outputs](const Settings& s) { outputs.load(s); }, [&outputs](Settings& s) { outputs.apply(s); },
        &AudioOutputsPage::carry);
    // The mismatch text doubles as the failure message, so a failing run reports what
    // carryMismatch returned.
    QVERIFY2(!mismatch, mismatch);
}

// The moc file included below holds the meta-object code of the class above. It is needed because
// a Q_OBJECT class is declared in a .cpp file, and it has to follow the declaration.
QTEST_MAIN(AudioPagesTest)
#include "tst_audiopages.moc"
