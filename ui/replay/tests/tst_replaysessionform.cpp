// The replay session form offscreen, with its questions, volumes and time
// estimate filled in by the test: a new page, the AddInput value, the
// recent folder list, a typed folder, setConfig and config, apply and its
// refusals, the bars, Delete All and the storage dialog, and the refused
// "|" folders.
#include "engine/model/replaytext.h"
#include "replay/recordings/replayreader.h"
#include "replay/sessionfile.h"
#include "replay/tests/replaystudio.h"
#include "ui/replay/replaysessionform.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using namespace tolv::replay;

namespace {

using Sent = QPair<QString, QString>;
using Form = ReplaySessionForm;

// The QSettings key of the list behind the form's folder box. init() removes it before each test
// function and each data row, so a list stored by one test cannot reach the next.
const QString kRecent = QStringLiteral("replay/recentFolders");

// Looks the label up by object name. The result is used without a null check, so the names passed
// here must match the ones the form gives its labels.
QString bar(const Form& form, const char* name)
{
    return form.findChild<QLabel*>(QLatin1String(name))->text();
}
// Matches the visible text, so a change of the button's wording makes this return nullptr, which
// the callers dereference.
QPushButton* deleteAllButton(const Form& form)
{
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("모두 삭제"))
            return b;
    }
    return nullptr;
}
// n counts from 1: camera 1 is at index 5 and camera 8 at 12, which leaves 13 for the audio source
// box that apply() picks. A new combo box placed before the cameras in the form shifts all of
// these.
QComboBox* cameraBox(const Form& form, int n)
{
    // Folder, resolution, frame rate, quality, buffer, then cameras 1 to 8.
    return form.findChildren<QComboBox*>().at(4 + n);
}

// Records what a form's questions were and answers them.
struct Asked {
    // An empty answer stands for a cancelled folder dialog, as recent() uses it.
    QString folderAnswer;
    bool yes = false;
    QStringList warnings;
    int questions = 0;

    // The lambdas keep a pointer to this object, so it has to stay in place and alive for as long
    // as the form may ask something.
    void fill(Form& form)
    {
        form.ask.folder = [this](QWidget*, const QString&, const QString&) { return folderAnswer; };
        form.ask.question = [this](QWidget*, const QString&, const QString&) {
            ++questions;
            return yes;
        };
        form.ask.warning = [this](QWidget*, const QString&, const QString& text) { warnings << text; };
    }
};

// Opens the storage dialog, lets pick choose in its boxes and accepts it
// (or rejects it when pick returns false).
void storageDialog(Form& form, const std::function<bool(QList<QComboBox*>)>& pick)
{
    // configureStorage() runs a modal dialog and comes back only when that is closed, so the work
    // in the dialog has to be queued first. The zero timer then fires inside the dialog's own
    // event loop. The captures by reference hold because this function is still on the stack at
    // that moment.
    QTimer::singleShot(0, &form, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (pick(dialog->findChildren<QComboBox*>()))
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Still visible means that pick returned false or that OK did not close the dialog.
        // Without the reject, configureStorage() would not return and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    form.configureStorage();
}

} // namespace

// Each test builds its own engine, through a Rig or a ReplayStudio that holds one, and its own
// form. The recent list in QSettings would outlive a test, which is why init() clears it.
class ReplaySessionFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A default-constructed QSettings takes its location from the application name, so this
        // has to be set before init() or a test opens one.
        QCoreApplication::setApplicationName(QStringLiteral("tst_replaysessionform"));
        // Installs the replay area's factory before the first test makes an engine.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void init() { QSettings().remove(kRecent); }

    // Without a folder there is nothing to estimate or measure: the time text ends without a
    // duration, and the disk text says "0 GB" with no decimal. deleteAll() expects "0.0 GB" for a
    // folder that was chosen and then emptied.
    void newPage()
    {
        test::Rig rig;
        Form form(rig.engine, Form::Mode::AddInputPage);
        QVERIFY(form.addInputValue().isEmpty());
        QVERIFY(!form.isComplete());
        QCOMPARE(bar(form, "replayTimeBar"), QStringLiteral("카메라 4대 @ 288 Mbps 기준 녹화 가능 시간"));
        QCOMPARE(bar(form, "replayDiskBar"), QStringLiteral("이 세션이 쓰는 디스크 공간 0 GB"));
        QVERIFY(!deleteAllButton(form)->isEnabled());
    }

    // Every default, camera 3 on Output 2 with its own storage root.
    void value()
    {
        test::Rig rig;
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Game");
        Form form(rig.engine, Form::Mode::AddInputPage);
        QSignalSpy changed(&form, &Form::changed);
        // One made-up volume replaces the machine's real mounts, so the dialog's entries are the
        // same everywhere. Its 5'000'000'000 bytes show as "5 GB", in decimal units.
        form.volumes = [] { return QList<Form::Volume>{{QStringLiteral("/Volumes/Fast"), 5'000'000'000, true, true, false, QStringLiteral("apfs")}}; };
        form.setFolder(folder);
        QVERIFY(form.isComplete());
        cameraBox(form, 3)->setCurrentIndex(cameraBox(form, 3)->findData(QStringLiteral("Output2")));
        // The dialog has one box for each of the eight cameras, so boxes[2] is camera 3, and its
        // entry 1 is the first volume after the default. If the boxes look different, pick returns
        // false, the dialog is rejected, and the missing Storage3 field fails the comparison
        // below.
        storageDialog(form, [](QList<QComboBox*> boxes) {
            if (boxes.size() != 8 || boxes[2]->count() != 2 || boxes[2]->itemText(1) != QStringLiteral("/Volumes/Fast (5 GB)"))
                return false;
            boxes[2]->setCurrentIndex(1);
            return true;
        });
        // Three edits were made: the folder, camera 3 and its storage. The lower bound lets one
        // edit signal more than once.
        QVERIFY(changed.count() >= 3);
        // Comparing the whole string pins the order of the fields and every default. Storage3
        // follows directly after Camera3, and cameras without a root of their own have no storage
        // field.
        QCOMPARE(form.addInputValue(),
                 "Replay|" + folder
                     + "|Resolution=1920x1080|FrameRate=59.94p|Quality=HQ|Buffer=1|AutoDelete=False|Camera1=None|"
                       "Camera2=None|Camera3=Output2|Storage3=/Volumes/Fast|Camera4=None|Camera5=None|Camera6=None|"
                       "Camera7=None|Camera8=None|AudioSource=Camera1|MasterChannels=Master|InTransition=Fade,500|"
                       "OutTransition=Fade,500|EventTransition=Fade,500|MatchSpeed=False");
        // The engine opens the session from it.
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), form.addInputValue());
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(QFile::exists(folder + QStringLiteral("/replay-events.xml")));
        // The storage list counts from 0, so Storage3 is at index 2.
        QCOMPARE(rig.engine.state().replay.config.storage[2], QStringLiteral("/Volumes/Fast"));
    }

    // Browse puts the folder once at the front of the recent list, keeps
    // ten, and a cancelled dialog changes nothing.
    void recent()
    {
        test::Rig rig;
        QStringList stored;
        for (int i = 0; i < 10; ++i)
            stored << QStringLiteral("/r/%1").arg(i);
        QSettings().setValue(kRecent, stored);
        Form form(rig.engine, Form::Mode::AddInputPage);
        Asked asked;
        asked.fill(form);
        auto* box = form.findChildren<QComboBox*>().first();
        // The ten stored folders come after one other entry, so the newest folder is at index 1.
        QCOMPARE(box->count(), 11);
        // "/r/5" is already in the list, so it moves to the front and is not added a second time:
        // the count stays at 11 and the stored order becomes 5, 0 to 4, 6 to 9.
        asked.folderAnswer = QStringLiteral("/r/5");
        form.browse();
        QCOMPARE(box->count(), 11);
        QCOMPARE(box->currentData().toString(), QStringLiteral("/r/5"));
        QStringList expected = stored;
        expected.removeAll(QStringLiteral("/r/5"));
        expected.prepend(QStringLiteral("/r/5"));
        QCOMPARE(QSettings().value(kRecent).toStringList(), expected);
        // An eleventh folder pushes out the oldest: "/new" goes in front and "/r/9", the last one,
        // is dropped.
        asked.folderAnswer = QStringLiteral("/new");
        form.browse();
        QCOMPARE(box->currentData().toString(), QStringLiteral("/new"));
        QCOMPARE(box->itemData(1).toString(), QStringLiteral("/new"));
        expected.prepend(QStringLiteral("/new"));
        expected.removeLast();
        QCOMPARE(QSettings().value(kRecent).toStringList(), expected);
        asked.folderAnswer.clear();
        const QString before = form.addInputValue();
        form.browse();
        QCOMPARE(form.addInputValue(), before);
        QCOMPARE(QSettings().value(kRecent).toStringList(), expected);
    }

    // A folder typed into the folder box, after a click there, is the
    // page's folder (over a recent one chosen before): the engine opens the
    // session there. One that is no absolute path, or holds "|", gives no
    // value.
    void typedFolder_data()
    {
        // The "%1" in a row stands for the temporary folder, which does not exist until the test
        // function makes it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("usable");
        QTest::newRow("absolute") << QStringLiteral("%1/Typed Show") << true;
        QTest::newRow("blanks around") << QStringLiteral("  %1/Typed  ") << true;
        QTest::newRow("relative") << QStringLiteral("Typed Show") << false;
        QTest::newRow("bar") << QStringLiteral("%1/a|b") << false;
    }
    void typedFolder()
    {
        QFETCH(QString, typed);
        QFETCH(bool, usable);
        test::Rig rig;
        QTemporaryDir dir;
        QSettings().setValue(kRecent, QStringList{dir.path() + QStringLiteral("/Recent")});
        Form form(rig.engine, Form::Mode::AddInputPage);
        form.show();
        auto* box = form.findChild<QComboBox*>(QStringLiteral("replayFolder"));
        // Chooses the recent folder first, so the typed text has to replace a valid choice and not
        // just fill an empty box.
        box->setCurrentIndex(1);
        QVERIFY(form.isComplete());
        QSignalSpy changed(&form, &Form::changed);
        QLineEdit* edit = box->lineEdit();
        QVERIFY(edit);
        // A click in the text must place the cursor and not open the drop-down list, which would
        // take the keys typed next.
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!box->view()->isVisible());
        edit->selectAll();
        // QString::arg() prints a warning when the text has no place marker, so the relative row,
        // which has none, is used as it is.
        const QString text = typed.contains(QStringLiteral("%1")) ? typed.arg(dir.path()) : typed;
        QTest::keyClicks(edit, text);
        QCOMPARE(box->currentText(), text);
        // keyClicks() sends one key per character, so the page has to report a change for every
        // key and not just when editing ends.
        QVERIFY(changed.count() >= text.size());
        QCOMPARE(form.isComplete(), usable);
        const QString value = form.addInputValue();
        if (!usable) {
            QVERIFY(value.isEmpty());
            return;
        }
        // Blanks around the path are not part of the folder, but those within it are: "Typed Show"
        // keeps its space.
        const QString folder = text.trimmed();
        // The closing "|" in the prefix proves that the folder ends there, with no trailing blank
        // left over.
        QVERIFY2(value.startsWith(QStringLiteral("Replay|%1|").arg(folder)), qPrintable(value));
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(rig.engine.state().replay.config.folder, folder);
        QVERIFY(QFile::exists(folder + QStringLiteral("/replay-events.xml")));
    }

    // A folder or storage root with "|" is refused with a warning.
    void barRefused()
    {
        // "|" separates the fields of the AddInput value, so a path that contains it would be cut
        // in two when the value is split.
        test::Rig rig;
        Form form(rig.engine, Form::Mode::AddInputPage);
        Asked asked;
        asked.fill(form);
        asked.folderAnswer = QStringLiteral("/a|b");
        form.browse();
        QCOMPARE(asked.warnings, QStringList{QStringLiteral("폴더 이름에 \"|\"가 있어 쓸 수 없습니다.")});
        QVERIFY(form.addInputValue().isEmpty());
        // The refused folder must not enter the recent list either, where it would be offered
        // again.
        QVERIFY(QSettings().value(kRecent).toStringList().isEmpty());
        // A valid folder is needed for the last check: without one addInputValue() is empty and
        // could not contain "Storage1" in any case.
        form.setFolder(QStringLiteral("/ok"));
        form.volumes = [] { return QList<Form::Volume>{{QStringLiteral("/media/x|y"), 1, true, true, false, QStringLiteral("ext4")}}; };
        storageDialog(form, [](QList<QComboBox*> boxes) {
            boxes[0]->setCurrentIndex(1);
            return true;
        });
        // The second warning comes from the storage root, and the dialog was accepted, so the
        // refusal happens on taking over its choice.
        QCOMPARE(asked.warnings.size(), 2);
        QVERIFY(!form.addInputValue().contains(QStringLiteral("Storage1")));
    }

    // A stored duration outside the list is added; an unknown effect keeps
    // the box; an unknown camera source stays as stored and is not sent.
    void setConfig()
    {
        test::ReplayStudio studio;
        Form form(studio.rig.engine, Form::Mode::ConfigureTab);
        ReplaySessionConfig c = studio.replay().config;
        c.inTransition = {QStringLiteral("NoSuchEffect"), 750};
        c.cameras[4].kind = ReplayCameraSource::Input;
        // A fresh random key belongs to no input, so camera 5 points at a source that the form
        // cannot list.
        c.cameras[4].inputKey = QUuid::createUuid(); // gone
        form.setConfig(c);
        const ReplaySessionConfig shown = form.config();
        QCOMPARE(shown.inTransition.durationMs, 750);
        QCOMPARE(shown.inTransition.effect, QStringLiteral("Fade"));
        // Compares the whole source, so the key of the missing input must survive the way through
        // the form unchanged.
        QCOMPARE(shown.cameras[4], c.cameras[4]);
        QCOMPARE(shown.cameras[0], c.cameras[0]);
        QCOMPARE(shown.folder, studio.folder());
        // The first box is the folder, which is fixed once a session exists.
        QVERIFY(!form.findChildren<QComboBox*>().first()->isEnabled());
        // Applied unchanged, the kept source is not sent (the engine would
        // refuse a camera change while recording).
        int sent = 0;
        // Refused calls would be counted here too, as apply() shows, so zero means that the form
        // tried nothing.
        QObject::connect(&studio.rig.engine, &Engine::functionExecuted, &form, [&] { ++sent; });
        // (The unknown effect shows as "Fade" and would be sent as a change.)
        c.inTransition.effect = QStringLiteral("Fade");
        form.setConfig(c);
        studio.replay().recording = true;
        QCOMPARE(form.apply(studio.rig.engine), QString());
        QCOMPARE(sent, 0);
    }

    // apply sends only what changed, "Session" for a cleared root, and
    // stops at the first refusal.
    void apply()
    {
        test::ReplayStudio studio;
        QList<Sent> sent;
        // Records refused calls as well as accepted ones; the count of 2 at the end depends on
        // that.
        QObject::connect(&studio.rig.engine, &Engine::functionExecuted, &studio.rig.engine,
                         [&](const FunctionCall& call, const FunctionResult&) { sent.append({call.function, call.value}); });
        ReplaySessionConfig c = studio.replay().config;
        c.storage[2] = QStringLiteral("/media/fast");
        // Written straight into the state and not through the engine, so nothing is recorded in
        // sent, and form and session start out equal.
        studio.replay().config.storage[2] = c.storage[2];
        Form form(studio.rig.engine, Form::Mode::ConfigureTab);
        form.volumes = [] { return QList<Form::Volume>{}; };
        form.setConfig(c);
        QCOMPARE(form.apply(studio.rig.engine), QString());
        QCOMPARE(sent, QList<Sent>{});
        // With no volumes, "/media/fast" is not among the entries and the box for camera 3 falls
        // back to its first one. Accepting the dialog untouched therefore clears the root.
        storageDialog(form, [](QList<QComboBox*>) { return true; }); // root 3 not mounted: "세션"
        QCOMPARE(form.apply(studio.rig.engine), QString());
        QCOMPARE(sent, (QList<Sent>{{"SetReplayProperty", "Storage3,Session"}}));
        // "Session" is only the word used in the call; the engine stores an empty root for it.
        QCOMPARE(studio.replay().config.storage[2], QString());

        sent.clear();
        studio.replay().recording = true;
        // Loads the form again from the current state, so the changes below are the only
        // differences apply() can find.
        form.setConfig(studio.replay().config);
        auto* boxes = &form;
        boxes->findChildren<QComboBox*>().at(3)->setCurrentIndex(1); // quality SQ
        cameraBox(form, 1)->setCurrentIndex(0);                      // a camera change
        auto* audio = form.findChildren<QComboBox*>().at(13);        // after the cameras: not sent
        audio->setCurrentIndex(audio->findData(QStringLiteral("Master")));
        QCOMPARE(form.config().audioSource, QStringLiteral("Master"));
        // Quality goes first and is accepted during the recording. The camera change is refused,
        // and its message becomes the result. The audio source differs too but is never tried, so
        // there are two calls and not three.
        const QString error = form.apply(studio.rig.engine);
        QCOMPARE(error, QStringLiteral("Stop the replay recording before changing cameras."));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].second, QStringLiteral("Quality,SQ"));
    }

    // The number of decimals is chosen from the value before rounding: 9.96 GB is below ten, gets
    // one decimal and rounds up to "10.0", while 12.35 GB gets none and shows "12".
    void bars_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("gb");
        QTest::newRow("below ten") << qint64(9'960'000'000) << "10.0";
        QTest::newRow("ten and more") << qint64(12'345'678'901) << "12";
    }
    // The disk use of a folder's recordings (a sparse segment file) and
    // the time estimate.
    void bars()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, gb);
        test::ReplayStudio studio;
        studio.video(1, 3, [](int) { return QColor(Qt::red); });
        // A second engine that does not have the session open, so the form has to find the
        // recordings on disk.
        test::Rig rig;
        Form form(rig.engine, Form::Mode::AddInputPage);
        // The estimate is in seconds: 400'000 = 111 * 3600 + 6 * 60 + 40, shown as 111:06:40.
        form.estimate = [](const QString&) { return qint64(400'000); };
        form.setFolder(studio.folder());
        ReplayReader reader(studio.folder());
        reader.refresh();
        const qint64 have = reader.bytesOnDisk();
        const QStringList segments = QDir(studio.folder()).entryList({QStringLiteral("*.mjpg")});
        QCOMPARE(segments.size(), 1);
        QFile segment(studio.folder() + u'/' + segments.first());
        // Growing the single segment by bytes - have brings the folder's total to exactly bytes.
        // resize() only sets the length, so no gigabytes are written.
        QVERIFY(segment.resize(segment.size() + bytes - have));
        // The file grew without the form knowing, so the bars have to be refreshed by hand.
        form.refreshBars();
        QCOMPARE(bar(form, "replayTimeBar"), QStringLiteral("카메라 4대 @ 288 Mbps 기준 녹화 가능 시간 111:06:40"));
        // Polled, since the disk use may arrive after refreshBars() has returned; the time text is
        // expected at once.
        QTRY_COMPARE(bar(form, "replayDiskBar"), QStringLiteral("이 세션이 쓰는 디스크 공간 %1 GB").arg(gb));
        QVERIFY(deleteAllButton(form)->isEnabled());
    }

    // Delete All answered No changes nothing; Yes in the add-input page
    // deletes the recordings and empties the session file's lists.
    void deleteAll()
    {
        test::ReplayStudio studio;
        studio.video(1, 3, [](int) { return QColor(Qt::red); });
        ReplayEvent e;
        e.id = 1;
        e.inMs = studio.t0;
        e.outMs = studio.t0 + 40;
        studio.replay().lists[0].events = {e};
        // Saves an event to the session file, so that there is a list for the deletion to empty.
        QVERIFY(saveSession(studio.replay()));
        test::Rig rig;
        Form form(rig.engine, Form::Mode::AddInputPage);
        Asked asked;
        asked.fill(form);
        form.setFolder(studio.folder());
        const QStringList before = QDir(studio.folder()).entryList({QStringLiteral("*.mjpg")});
        QCOMPARE(before.size(), 1);
        QTest::mouseClick(deleteAllButton(form), Qt::LeftButton);
        QCOMPARE(asked.questions, 1);
        QCOMPARE(QDir(studio.folder()).entryList({QStringLiteral("*.mjpg")}), before);
        asked.yes = true;
        QTest::mouseClick(deleteAllButton(form), Qt::LeftButton);
        QVERIFY(QDir(studio.folder()).entryList({QStringLiteral("*.mjpg")}).isEmpty());
        // Reads the session back from disk into a fresh state that has only the folder set, so the
        // empty list must come from the file.
        ReplayState loaded;
        loaded.config.folder = studio.folder();
        QVERIFY(loadSession(loaded));
        QVERIFY(loaded.lists[0].events.isEmpty());
        QVERIFY(asked.warnings.isEmpty());
        QTRY_COMPARE(bar(form, "replayDiskBar"), QStringLiteral("이 세션이 쓰는 디스크 공간 0.0 GB"));
    }

    void volumes()
    {
        // The two ext4 rows differ only in path and in the second flag, so that flag drops
        // "/mnt/gone". The tmpfs and proc rows have the same flags as "/", so flags alone cannot
        // drop them. The two that remain keep their order.
        const QList<Form::Volume> all = {
            {QStringLiteral("/"), 1, true, true, false, QStringLiteral("ext4")},
            {QStringLiteral("/dev/shm"), 1, true, true, false, QStringLiteral("tmpfs")},
            {QStringLiteral("/proc"), 1, true, true, false, QStringLiteral("proc")},
            {QStringLiteral("/media/cd"), 1, true, true, true, QStringLiteral("iso9660")},
            {QStringLiteral("/mnt/gone"), 1, true, false, false, QStringLiteral("ext4")},
            {QStringLiteral("/media/usb"), 1, true, true, false, QStringLiteral("exfat")},
        };
        QStringList roots;
        for (const Form::Volume& v : Form::usableVolumes(all))
            roots << v.root;
        QCOMPARE(roots, (QStringList{QStringLiteral("/"), QStringLiteral("/media/usb")}));
    }

    // Each label function knows ids that the other does not, and returns an unknown id unchanged.
    // "Camera3" is translated as an audio source but passes through as master channels, and "BusC"
    // the other way round. Matching is case sensitive, so "camera2" passes through both.
    void labels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("master");
        QTest::newRow("Camera3") << "Camera3" << "카메라 3" << "Camera3";
        QTest::newRow("Master") << "Master" << "마스터" << "마스터";
        QTest::newRow("Follow") << "Follow" << "앵글 따라가기" << "Follow";
        QTest::newRow("MA") << "MA" << "MA" << "마스터 + 버스 A";
        QTest::newRow("BusC") << "BusC" << "BusC" << "버스 C";
        QTest::newRow("AB") << "AB" << "AB" << "버스 A + B";
        QTest::newRow("camera lower case") << "camera2" << "camera2" << "camera2";
        QTest::newRow("other") << "XYZ" << "XYZ" << "XYZ";
    }
    void labels()
    {
        QFETCH(QString, id);
        QFETCH(QString, audio);
        QFETCH(QString, master);
        QCOMPARE(audioSourceLabel(id), audio);
        QCOMPARE(masterChannelsLabel(id), master);
    }
};

QTEST_MAIN(ReplaySessionFormTest)
#include "tst_replaysessionform.moc"
