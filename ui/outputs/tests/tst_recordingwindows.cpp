// The recording windows offscreen: the recording set-up dialog driven with
// clicks and keys over a private settings folder (defaults, formats and
// their file extensions, the MP3 audio lock, the second recording, stored
// values outside the choices, OK and Cancel), and the recording
// information dialog's text over a recorder source the test fills.
#include "engine/settings/outputconfig.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "outputs/lameruntime.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/outputs/tests/dialogdriver.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using test::child;
using test::choose;
using test::type;
using ui::RecordingInfoDialog;
using ui::RecordingSetupDialog;

namespace {

// Compares the whole label, so "1" does not match a button labelled "10", and returns the first
// match anywhere below the window. On a miss it warns with the label and returns null, which
// callers pass straight to mouseClick; the warning then names the button that was looked for.
QPushButton* buttonWithText(const QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// Clicks a row of the format list.
void chooseFormat(const RecordingSetupDialog& dialog, int row)
{
    // QVERIFY and QCOMPARE return from the function they stand in, so a failure here is recorded
    // but the calling test runs on to its own checks.
    auto* list = child<QListWidget>(dialog, "recFormat");
    QVERIFY(list);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself. The list must already be laid out, which is why callers show the
    // dialog first.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // A click on a row that cannot be selected would leave the old row current; comparing here
    // ties a later failure to the click and not to the dialog's reaction.
    QCOMPARE(list->currentRow(), row);
}

// Finds OK by its standard role, not by its label, so the language of the button text does not
// matter. The click takes the same path as an operator's, including whatever the dialog stores on
// accept.
void clickOk(const QDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QString fileText(const RecordingSetupDialog& dialog)
{
    // The field may show native separators; turning them into forward slashes lets the tests
    // compare against QDir paths on every platform.
    return QDir::fromNativeSeparators(child<QLineEdit>(dialog, "recFile")->text());
}

// Shown within the dialog (the dialog itself is shown by the tests).
bool shown(const QWidget& dialog, const char* name)
{
    QWidget* w = child<QWidget>(dialog, name);
    // isVisibleTo ignores whether the dialog itself is on screen and asks only whether the widget
    // or a parent below the dialog is hidden. A missing widget counts as not shown, so a negated
    // check also passes when the name is not found.
    return w && w->isVisibleTo(&dialog);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once and init and
// cleanup around each test and each data row. Every run therefore starts from an empty settings
// folder and no test relies on what another one stored.
class RecordingWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setupDefaults();
    void setupFormatExtensions_data();
    void setupFormatExtensions();
    void setupQualityReopens();
    void setupMp3ForcesAudio();
    void setupSecondRecording();
    void setupStoredValuesOutsideChoices();
    void setupFileNameWithoutFolderKeepsFolder_data();
    void setupFileNameWithoutFolderKeepsFolder();
    void setupOkStoresAudioCancelNothing();

    void infoTexts();

private:
    // Owns the folder of the running test: created in init, removed from disk in cleanup, null in
    // between.
    std::unique_ptr<QTemporaryDir> dir_;
};

void RecordingWindowsTest::initTestCase()
{
    // These names decide the file a default-constructed QSettings opens, so they are set before
    // any settings are read.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    // INI instead of the native format, because init redirects the path of the INI format only;
    // QSettings() would otherwise go to the user's real store.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // A fixed default locale keeps number and date text that follows it the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fonts::ensureBundled();
    theme::apply(*qApp);
}

void RecordingWindowsTest::init()
{
    // Assigning a new folder also deletes a previous one still held, so at most one exists at a
    // time.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // QStandardPaths reads XDG_DATA_HOME on Linux, so data locations derived from it also fall
    // inside the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->filePath(QStringLiteral("settings")));
    // Stops the test before it can read or write anything if the redirection did not take effect.
    QVERIFY(QSettings().fileName().startsWith(dir_->path()));
}

void RecordingWindowsTest::cleanup()
{
    dir_.reset();
}

// ---- recording set-up ----

void RecordingWindowsTest::setupDefaults()
{
    const Settings settings = Settings::load();
    RecordingSetupDialog dialog(settings, QString());
    dialog.show();
    QCOMPARE(dialog.shownRecorder(), 1);
    QCOMPARE(dialog.currentFormat(), QStringLiteral("MP4"));
    // The expected path is built from the same Settings object the dialog received, so the check
    // holds whatever the default recording folder is on this machine.
    QCOMPARE(fileText(dialog), QDir(settings.recordingDirectory()).filePath(QStringLiteral("capture.mp4")));
    QCOMPARE(child<QComboBox>(dialog, "recBitrate")->currentData().toInt(), 8);
    QCOMPARE(child<QComboBox>(dialog, "recAudioBitrate")->currentData().toInt(), 384);
    QCOMPARE(child<QComboBox>(dialog, "recProfile")->currentText(), QStringLiteral("H264Baseline"));
    QVERIFY(child<QCheckBox>(dialog, "recHardware")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "recSource")->currentText(), QStringLiteral("Output 1"));
    QVERIFY(child<QCheckBox>(dialog, "recAudioOn")->isChecked());
    QVERIFY(child<QComboBox>(dialog, "recAudioChoice")->isEnabled());
    QCOMPARE(child<QComboBox>(dialog, "recAudioChoice")->currentText(), QStringLiteral("Master"));
    QCOMPARE(child<QSpinBox>(dialog, "recAudioDelay")->value(), 0);
    QVERIFY(!child<QPushButton>(dialog, "recWav")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "mp3Bitrate")->currentData().toInt(), 192);
    QCOMPARE(child<QComboBox>(dialog, "recNewFile")->currentText(), QStringLiteral("없음"));
    QVERIFY(shown(dialog, "recProfile"));
    QVERIFY(!shown(dialog, "recCodec"));
    QVERIFY(!shown(dialog, "mp3Note"));
    // The example: the folder, the name, the date and the extension.
    const QString example = QDir::fromNativeSeparators(child<QLabel>(dialog, "recExample")->text());
    // Only the start and the end of the example are compared. The part between them holds the
    // date, which changes with each run.
    QVERIFY2(example.startsWith(settings.recordingDirectory() + QStringLiteral("/capture - ")), qPrintable(example));
    QVERIFY(example.endsWith(QStringLiteral(".mp4")));
    // The WMV rows cannot be chosen.
    auto* list = child<QListWidget>(dialog, "recFormat");
    QVERIFY(!(list->item(1)->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(list->item(2)->flags() & Qt::ItemIsEnabled));
    // result() reports the recording as configured even though nothing was changed in the dialog.
    QVERIFY(dialog.result().recording.configured);
}

void RecordingWindowsTest::setupFormatExtensions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("choice"); // recAviFile for row 0, recCodec for row 4
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("extension");
    // In row 0 the chosen file type becomes the format itself and the codec stays empty. In row 4
    // the format is FFMPEG for every choice and the choice is stored as the codec.
    QTest::newRow("MKV") << 0 << "MKV" << "MKV" << "" << "mkv";
    QTest::newRow("AVI again") << 0 << "AVI" << "AVI" << "" << "avi";
    QTest::newRow("ProRes") << 4 << "ProRes" << "FFMPEG" << "ProRes" << "mov";
    QTest::newRow("MPEG-2") << 4 << "MPEG-2" << "FFMPEG" << "MPEG-2" << "ts";
    QTest::newRow("x264") << 4 << "MP4 x264 AAC" << "FFMPEG" << "MP4 x264 AAC" << "mp4";
}

void RecordingWindowsTest::setupFormatExtensions()
{
    QFETCH(int, row);
    QFETCH(QString, choice);
    QFETCH(QString, format);
    QFETCH(QString, codec);
    QFETCH(QString, extension);
    // Each data row starts from default settings, hence the stem "capture" below. For ProRes: row
    // 4 is clicked, "ProRes" is picked in recCodec, the file ends in /capture.mov and the result
    // holds FFMPEG with codec ProRes.
    RecordingSetupDialog dialog(Settings::load(), QString());
    dialog.show();
    chooseFormat(dialog, row);
    if (row == 0) {
        // Through MKV first, so that AVI is a real change back.
        choose(child<QComboBox>(dialog, "recAviFile"), QStringLiteral("MKV"));
        choose(child<QComboBox>(dialog, "recAviFile"), choice);
        QVERIFY(shown(dialog, "recAviFile"));
    } else {
        choose(child<QComboBox>(dialog, "recCodec"), choice);
        QVERIFY(shown(dialog, "recCodec"));
        QVERIFY(shown(dialog, "recBitrate"));
        QVERIFY(!shown(dialog, "recProfile"));
    }
    // The file field and the example label must both follow the choice at once, before anything is
    // accepted.
    QVERIFY2(fileText(dialog).endsWith(QStringLiteral("/capture.") + extension), qPrintable(fileText(dialog)));
    QVERIFY(child<QLabel>(dialog, "recExample")->text().endsWith(QLatin1Char('.') + extension));
    const Settings result = dialog.result();
    QCOMPARE(result.outputs.config.recordingFormat, format);
    QCOMPARE(result.outputs.config.recordingCodec, codec);
}

void RecordingWindowsTest::setupQualityReopens()
{
    RecordingSetupDialog dialog(Settings::load(), QString());
    dialog.show();
    // Row 5 has its own list, recQuality, and its choice travels in recordingCodec, the field that
    // row 4 uses for its codec.
    chooseFormat(dialog, 5);
    QVERIFY(shown(dialog, "recQuality"));
    choose(child<QComboBox>(dialog, "recQuality"), QStringLiteral("LQ"));
    const Settings result = dialog.result();
    QCOMPARE(result.outputs.config.recordingFormat, QStringLiteral("HQAVI"));
    QCOMPARE(result.outputs.config.recordingCodec, QStringLiteral("LQ"));
    QVERIFY(fileText(dialog).endsWith(QStringLiteral(".avi")));

    // Opened from the returned Settings without saving them, so this checks that what result()
    // writes is what the constructor understands. The dialog need not be shown, as only its values
    // are read.
    RecordingSetupDialog again(result, QString());
    QCOMPARE(again.currentFormat(), QStringLiteral("HQAVI"));
    QCOMPARE(child<QComboBox>(again, "recQuality")->currentText(), QStringLiteral("LQ"));
}

void RecordingWindowsTest::setupMp3ForcesAudio()
{
    // Without the encoder library the MP3 row is not tested for a click; the test is skipped, not
    // failed.
    if (!media::lame::available())
        QSKIP("the MP3 encoder library cannot be loaded here");
    RecordingSetupDialog dialog(Settings::load(), QString());
    dialog.show();
    auto* audioOn = child<QCheckBox>(dialog, "recAudioOn");
    // Audio is switched off first so that the lock has a choice to override. With audio left on, a
    // checked box under MP3 would prove nothing.
    QTest::mouseClick(audioOn, Qt::LeftButton);
    QVERIFY(!audioOn->isChecked());
    QVERIFY(!child<QComboBox>(dialog, "recAudioChoice")->isEnabled());

    chooseFormat(dialog, 6);
    QCOMPARE(dialog.currentFormat(), QStringLiteral("MP3"));
    // MP3 holds only sound, so the box is checked and locked, while the bus choice is usable again
    // although audio was off a moment ago.
    QVERIFY(audioOn->isChecked());
    QVERIFY(!audioOn->isEnabled());
    QVERIFY(child<QComboBox>(dialog, "recAudioChoice")->isEnabled());
    QVERIFY(shown(dialog, "mp3Bitrate"));
    QVERIFY(shown(dialog, "mp3Note"));
    QVERIFY(!shown(dialog, "recHardware"));
    QVERIFY(!shown(dialog, "recWav"));
    QVERIFY(!shown(dialog, "recNewFile"));
    QVERIFY(fileText(dialog).endsWith(QStringLiteral("/capture.mp3")));
    // Stored while MP3 is chosen: the operator's own choice, audio off.
    const Settings result = dialog.result();
    QCOMPARE(result.outputs.config.recordingFormat, QStringLiteral("MP3"));
    QVERIFY(!result.outputs.config.recordingAudioOn);

    // Leaving MP3 brings back the unchecked box and unlocks it: the lock changes what is displayed
    // and not the remembered choice.
    chooseFormat(dialog, 3);
    QVERIFY(!audioOn->isChecked());
    QVERIFY(audioOn->isEnabled());
    QVERIFY(fileText(dialog).endsWith(QStringLiteral("/capture.mp4")));
}

void RecordingWindowsTest::setupSecondRecording()
{
    Settings settings = Settings::load();
    settings.recording.folder = dir_->filePath(QStringLiteral("rec"));
    RecordingSetupDialog dialog(settings, QString());
    dialog.show();
    QCheckBox* use = nullptr;
    // The check box is looked up by its label. It exists from the start and is merely hidden while
    // recording 1 is shown.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("사용"))
            use = box;
    QVERIFY(use);
    QVERIFY(!use->isVisibleTo(&dialog));
    type(child<QLineEdit>(dialog, "recFile"), dir_->filePath(QStringLiteral("rec/first.mp4")));

    QTest::mouseClick(buttonWithText(dialog, QStringLiteral("2")), Qt::LeftButton);
    QCOMPARE(dialog.shownRecorder(), 2);
    QVERIFY(use->isVisibleTo(&dialog));
    // The two widgets must stay hidden for recording 2 whichever format is picked, since a format
    // change refreshes which widgets are visible. The loop ends on row 0, the AVI and MKV row.
    for (int row : {3, 4, 5, 0}) {
        chooseFormat(dialog, row);
        QVERIFY(!shown(dialog, "recNewFile"));
        QVERIFY(!shown(dialog, "recFault"));
    }
    chooseFormat(dialog, 0);
    QTest::mouseClick(use, Qt::LeftButton);
    // A folder typed for recording 2 is not used. Recording 2 shares recording 1's folder, so only
    // the name is kept: "/somewhere/else/take.avi" yields an example starting "rec/take - " in the
    // test's folder.
    type(child<QLineEdit>(dialog, "recFile"), QStringLiteral("/somewhere/else/take.avi"));
    const QString example = QDir::fromNativeSeparators(child<QLabel>(dialog, "recExample")->text());
    QVERIFY2(example.startsWith(dir_->filePath(QStringLiteral("rec/take - "))), qPrintable(example));
    QVERIFY(example.endsWith(QStringLiteral(".avi")));

    // Back on recording 1: what was typed for it is still there.
    QTest::mouseClick(buttonWithText(dialog, QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(dialog.shownRecorder(), 1);
    QVERIFY(!use->isVisibleTo(&dialog));
    QVERIFY(shown(dialog, "recNewFile"));
    QCOMPARE(fileText(dialog), dir_->filePath(QStringLiteral("rec/first.mp4")));
    // Clicking the shown recording's button keeps the typed text.
    type(child<QLineEdit>(dialog, "recFile"), dir_->filePath(QStringLiteral("rec/again.mp4")));
    QTest::mouseClick(buttonWithText(dialog, QStringLiteral("1")), Qt::LeftButton);
    QCOMPARE(fileText(dialog), dir_->filePath(QStringLiteral("rec/again.mp4")));

    const Settings result = dialog.result();
    // A reference into result, so result has to be a named local that outlives it.
    const Recorder2Config& two = result.outputs.config.recorder2;
    // One result carries both recordings although recording 1 is the one shown: recording 2 was
    // taken over when the dialog switched away from it, recording 1 is read from the text typed
    // last.
    QCOMPARE(two.stem, QStringLiteral("take"));
    QCOMPARE(two.format, QStringLiteral("AVI"));
    QVERIFY(two.enabled);
    QCOMPARE(result.recording.stem, QStringLiteral("again"));
    QCOMPARE(result.recording.folder, dir_->filePath(QStringLiteral("rec")));
}

void RecordingWindowsTest::setupStoredValuesOutsideChoices()
{
    Settings settings = Settings::load();
    OutputConfig& c = settings.outputs.config;
    // Stored values may come from anywhere, so each one must land on an offered choice: "mp3"
    // selects the MP3 row, 160 kb/s becomes 192, source 9 becomes Output 4, " busa " becomes BusA,
    // 5000 ms is held to 2000 and 100 kb/s of audio becomes 96.
    c.recordingFormat = QStringLiteral("mp3");
    c.recordingMp3Kbps = 160;
    c.recordingSource = 9;
    c.recordingAudio = QStringLiteral(" busa ");
    c.recordingAudioDelayMs = 5000;
    c.recorder2.format = QStringLiteral("mkv");
    c.recorder2.source = 0;
    c.recorder2.bitrateMbps = 7;
    settings.recording.audioKbps = 100;
    RecordingSetupDialog dialog(settings, QStringLiteral("libx264 (FFmpeg)"));
    dialog.show();
    QCOMPARE(child<QListWidget>(dialog, "recFormat")->currentRow(), 6);
    QCOMPARE(child<QComboBox>(dialog, "mp3Bitrate")->currentData().toInt(), 192);
    QCOMPARE(child<QComboBox>(dialog, "recSource")->currentText(), QStringLiteral("Output 4"));
    QCOMPARE(child<QComboBox>(dialog, "recAudioChoice")->currentText(), QStringLiteral("BusA"));
    QCOMPARE(child<QSpinBox>(dialog, "recAudioDelay")->value(), 2000);
    QCOMPARE(child<QComboBox>(dialog, "recAudioBitrate")->currentData().toInt(), 96);
    QCOMPARE(child<QCheckBox>(dialog, "recHardware")->toolTip(), QStringLiteral("마지막 녹화의 인코더: libx264 (FFmpeg)"));
    // The result returns the corrected spelling, not the lower-case text that was stored.
    QCOMPARE(dialog.result().outputs.config.recordingFormat, QStringLiteral("MP3"));

    // Recording 2's values reach the widgets only after the switch: "mkv" is shown as MP4, source
    // 0 as Output 1 and 7 Mb/s as 1.
    QTest::mouseClick(buttonWithText(dialog, QStringLiteral("2")), Qt::LeftButton);
    QCOMPARE(dialog.currentFormat(), QStringLiteral("MP4"));
    QCOMPARE(child<QComboBox>(dialog, "recSource")->currentText(), QStringLiteral("Output 1"));
    QCOMPARE(child<QComboBox>(dialog, "recBitrate")->currentData().toInt(), 1);
}

void RecordingWindowsTest::setupFileNameWithoutFolderKeepsFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stem");
    // An empty name falls back to the stem "capture"; so does a path that ends in a slash, as it
    // names no file.
    QTest::newRow("empty") << "" << "capture";
    QTest::newRow("name only") << "take.mp4" << "take";
    QTest::newRow("folder only") << "FOLDER/" << "capture";
}

void RecordingWindowsTest::setupFileNameWithoutFolderKeepsFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, stem);
    const QString folder = dir_->filePath(QStringLiteral("kept"));
    // Qt Test calls the _data function before init, when dir_ is null, so the rows carry the word
    // FOLDER and the real path is put in here.
    typed.replace(QStringLiteral("FOLDER"), folder);
    Settings settings = Settings::load();
    settings.recording.folder = folder;
    RecordingSetupDialog dialog(settings, QString());
    dialog.show();
    type(child<QLineEdit>(dialog, "recFile"), typed);
    chooseFormat(dialog, 4); // a format change leaves a name without a folder without one
    // Compares only whether a slash is present before and after the format change: "take.mp4" must
    // not gain a folder, while the folder-only text must keep its own.
    QCOMPARE(fileText(dialog).contains(QLatin1Char('/')), typed.contains(QLatin1Char('/')));
    const Settings result = dialog.result();
    // The folder stays the stored one in all rows, including those where the field shows none.
    QCOMPARE(result.recording.folder, folder);
    QCOMPARE(result.recording.stem, stem);
}

void RecordingWindowsTest::setupOkStoresAudioCancelNothing()
{
    {
        Settings stored = Settings::load();
        stored.outputs.config.recorder2.stem = QStringLiteral("kept");
        // Written straight to the key, with a recorder2 stem that differs from the default, so
        // that the end of the test can tell whether OK preserved fields it does not own.
        QSettings().setValue(QStringLiteral("outputs/config"), stored.outputs.config.toJson());
    }
    // Keeps the raw stored text. Comparing it after Cancel catches a change to any field, not only
    // to the two touched below.
    const QString before = QSettings().value(QStringLiteral("outputs/config")).toString();
    {
        RecordingSetupDialog dialog(Settings::load(), QString());
        dialog.show();
        QTest::mouseClick(child<QPushButton>(dialog, "recWav"), Qt::LeftButton);
        choose(child<QComboBox>(dialog, "recAudioChoice"), QStringLiteral("BusB"));
        dialog.reject();
    }
    QCOMPARE(QSettings().value(QStringLiteral("outputs/config")).toString(), before);

    RecordingSetupDialog dialog(Settings::load(), QString());
    dialog.show();
    auto* wav = child<QPushButton>(dialog, "recWav");
    QTest::mouseClick(wav, Qt::LeftButton);
    QCOMPARE(wav->styleSheet(), QStringLiteral("background:#0b6b1c;color:white;font-weight:bold"));
    choose(child<QComboBox>(dialog, "recAudioChoice"), QStringLiteral("BusB"));
    chooseFormat(dialog, 4); // not one of the five audio fields: left to the opener
    clickOk(dialog);
    // RecordingSetupDialog has its own result() returning Settings, which hides QDialog's; the
    // qualified call is needed to get the accept code.
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
    // Loaded afresh from disk, so it shows what OK really stored: the WAV switch and the bus are
    // there, the format is still MP4 despite the click on row 4, and recording 2's stem is
    // untouched.
    const OutputConfig stored = Settings::load().outputs.config;
    QVERIFY(stored.recordingWav);
    QCOMPARE(stored.recordingAudio, QStringLiteral("BusB"));
    QCOMPARE(stored.recordingFormat, QStringLiteral("MP4"));
    QCOMPARE(stored.recorder2.stem, QStringLiteral("kept"));
}

// ---- recording information ----

void RecordingWindowsTest::infoTexts()
{
    media::Recorder::Stats stats;
    stats.file = QStringLiteral("/rec/capture.mp4");
    // 3,723,000 ms is 3600 + 120 + 3 seconds, shown as 01:02:03.
    stats.elapsedMs = 3723000;
    stats.framesWritten = 223380;
    // The two render counts are shown as one, 2 + 3 = 5, and the encoder queue adds 4 for a total
    // of 9 dropped frames.
    stats.droppedRenderReadback = 2;
    stats.droppedRenderTiming = 3;
    stats.droppedEncoderQueue = 4;
    stats.audioSamples = 178704000;
    stats.droppedSamples = 12;
    stats.soundGaps = 2;
    // At 48,000 samples a second, 72,000 frames of silence are shown as 1.5 seconds.
    stats.soundGapFrames = 72000;
    stats.fps = 59.94;
    bool recording = true;
    std::array<media::OutputManager::Mp3Status, 2> mp3{};
    bool withManager = false;
    // The callbacks capture the test's variables by reference, so a later change to them is seen
    // by a dialog already open, and the variables must outlive every dialog. withManager is
    // different: it is read when source() is called and decides whether mp3 is set at all.
    const auto source = [&] {
        RecordingInfoDialog::Source s;
        s.recording = [&] { return recording; };
        s.stats = [&] { return stats; };
        s.settings = [] { return Settings(); };
        if (withManager)
            s.mp3 = [&](int n) { return mp3[size_t(n >= 2 ? 1 : 0)]; };
        return s;
    };
    // Taken from default Settings, the same as the settings callback returns, so the expected text
    // does not hard-code the format's label.
    const QString label = Settings().formatLabel();

    // No output manager: the video text only; the encoder not reported yet.
    {
        mp3[0].running = mp3[1].running = true; // never read without a manager
        RecordingInfoDialog dialog(source());
        // The whole text is compared, spacing and line breaks included. 59.94 is shown with one
        // decimal as 59.9.
        QCOMPARE(dialog.text(), QStringLiteral("파일: /rec/capture.mp4\n크기: 1920x1080   코덱: H264 (인코더 확인 중)\n"
                                               "시스템: %1   경과: 01:02:03\n기록한 프레임: 223380   초당: 59.9\n"
                                               "빠진 프레임: 9 (렌더 리드백 5, 인코더 대기열 4)\n"
                                               "오디오: 마스터  샘플 178704000, 버린 샘플 12, 소리 끊김 2 (1.5초)")
                                    .arg(label));
    }
    // Stopped: 00:00:00; the encoder named.
    recording = false;
    stats.encoder = QStringLiteral("libx264 (FFmpeg)");
    stats.fps = 0;
    {
        // stats.elapsedMs still holds 3,723,000 here, so the zero time comes from the recording
        // callback returning false.
        RecordingInfoDialog dialog(source());
        QVERIFY(dialog.text().contains(QStringLiteral("코덱: H264 (libx264 (FFmpeg))")));
        QVERIFY(dialog.text().contains(QStringLiteral("경과: 00:00:00\n")));
        QVERIFY(dialog.text().contains(QStringLiteral("초당: 0.0\n")));
    }

    withManager = true;
    media::OutputManager::Mp3Status one;
    one.running = true;
    one.file = QStringLiteral("/rec/one.mp3");
    one.audio = QStringLiteral("BusA");
    one.kbps = 192;
    one.channels = 1;
    one.delayMs = -80;
    one.durationMs = 3723000;
    one.frames = 178704000;
    one.dropped = 3;
    // Sizes are whole kilobytes rounded down: 1023 bytes show as 0 KB, and the 2048 of the second
    // status as 2 KB.
    one.bytes = 1023;
    media::OutputManager::Mp3Status two = one;
    two.file = QStringLiteral("/rec/two.mp3");
    two.channels = 2;
    two.bytes = 2048;
    const QString oneText = QStringLiteral("파일: /rec/one.mp3\n형식: MP3 192 kb/s 모노(1채널) (소리만, 영상 없음)\n"
                                           "오디오: BusA   오디오 지연: -80 밀리초\n경과: 01:02:03   파일 크기: 0 KB\n"
                                           "기록한 샘플: 178704000   버린 샘플: 3");
    // Recording 1 in MP3, recording 2 in MP4: recording 1's MP3 text only.
    mp3 = {one, media::OutputManager::Mp3Status()};
    {
        RecordingInfoDialog dialog(source());
        // An exact match, so neither the video text nor a section for recording 2 may appear. A
        // default-constructed status stands for a recording that is not in MP3.
        QCOMPARE(dialog.text(), oneText);
    }
    // Recording 1 in MP4, recording 2 in MP3: the video text, then recording 2.
    mp3 = {media::OutputManager::Mp3Status(), two};
    {
        RecordingInfoDialog dialog(source());
        const QString text = dialog.text();
        QVERIFY(text.startsWith(QStringLiteral("파일: /rec/capture.mp4\n")));
        QVERIFY2(text.contains(QStringLiteral("버린 샘플 12, 소리 끊김 2 (1.5초)\n\n녹화 2\n파일: /rec/two.mp3\n형식: MP3 192 kb/s 스테레오(2채널)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("파일 크기: 2 KB\n")));
    }
    // Both in MP3; the text follows the source on the timer.
    mp3 = {one, two};
    // Not in a block of its own like the dialogs before it, because it must stay open while its
    // source changes.
    RecordingInfoDialog dialog(source());
    QVERIFY(dialog.text().startsWith(oneText + QStringLiteral("\n\n녹화 2\n파일: /rec/two.mp3")));
    auto* timer = dialog.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    mp3 = {};
    // Fires the timer's signal through the meta-object system, so the connected update runs before
    // the call returns and the test need not wait a second. With both statuses cleared the text
    // goes back to the video recording.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    QVERIFY(dialog.text().startsWith(QStringLiteral("파일: /rec/capture.mp4\n")));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RecordingWindowsTest)
#include "tst_recordingwindows.moc"
