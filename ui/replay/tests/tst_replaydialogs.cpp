// The replay panel's dialogs offscreen over an engine with a replay session
// in a temporary folder, driven with real clicks and keys: the play-by-ID
// dialog (what it plays, in which order, and its refusals) and the export
// dialog (its counts, the settings it stores, its refusals, progress and
// cancel with a replay manager exporting for real).
#include "engine/model/replaytext.h"
#include "replay/recordings/replayexporter.h"
#include "replay/replaymanager.h"
#include "replay/tests/replaystudio.h"
#include "ui/kit/panelcontext.h"
#include "ui/replay/replayconfiguredialog.h"
#include "ui/replay/replayexportdialog.h"
#include "ui/replay/replaypanel.h"
#include "ui/replay/replayplaybyiddialog.h"
#include "ui/replay/replaysessionform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using namespace tolv::replay;

namespace {

using Sent = QPair<QString, QString>; // function, value

// A studio (engine, render side, replay session) whose lists hold events,
// and every function the engine ran.
struct DialogRig : test::ReplayStudio {
    // Holds refused calls as well as successful ones, since the handler ignores the
    // FunctionResult. exportSendsSettings depends on that: its last expected entry is an export
    // call the engine turned down.
    QList<Sent> sent;

    // The handler writes through this, so a rig has to stay where it was built: cases create it as
    // a local and hand it on by reference.
    DialogRig()
    {
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             sent.append({call.function, call.value});
                         });
    }
    // An event of list l lasting ms from t0 + atMs; an out before the in
    // leaves it open.
    void event(int l, int id, qint64 atMs, qint64 ms)
    {
        // The event goes straight into the replay state instead of through dispatch, so it leaves
        // no entry in sent, and the lists must be filled before a dialog that reads them is built.
        ReplayEvent e;
        e.id = id;
        e.inMs = t0 + atMs;
        // A negative ms puts the out one millisecond before the in. With atMs 2000 and ms -1 the
        // event runs from t0 + 2000 to t0 + 1999, which is how an open event is stored.
        e.outMs = ms < 0 ? e.inMs - 1 : e.inMs + ms;
        replay().lists[size_t(l)].events.append(e);
        // Keeps the next id above every id added here, whatever order they come in: after ids 4, 5
        // and 6 it is 7, so an event the engine creates later cannot collide with one of these.
        replay().nextEventId = std::max(replay().nextEventId, id + 1);
    }
    // Gives the ids in queue order, which is what lets playById check the playing order as well as
    // the choice of events.
    QList<int> queueIds(int channel)
    {
        QList<int> out;
        // The parameter hides the method of the same name, hence this->. as_const keeps the range
        // loop from detaching the shared list in the live state.
        for (const ReplayPlayItem& item : std::as_const(this->channel(channel).queue))
            out << item.eventId;
        return out;
    }
};

// Finds a descendant of type T by its exact text and returns the first match, so a text used twice
// in one window reaches only one of the two. A missing text ends the whole run through qFatal;
// callers can therefore use the result without a null check.
template <class T> T* named(QWidget* w, const QString& text)
{
    for (T* b : w->findChildren<T*>()) {
        if (b->text() == text)
            return b;
    }
    qFatal("no widget %s", qPrintable(text));
}

// Looking for QAbstractButton lets one helper press push buttons, radio buttons and check boxes
// alike. The event goes through QTest::mouseClick, so a disabled button does not react as it would
// to a direct click() call.
void click(QWidget* w, const QString& text)
{
    QTest::mouseClick(named<QAbstractButton>(w, text), Qt::LeftButton);
}

// The configure dialog on a rig, with the warning it shows recorded.
struct Configure {
    ReplayConfigureDialog dialog;
    QStringList warnings;

    // The warning callback is replaced before the dialog is shown, so a failed OK adds a "title:
    // text" entry to warnings that the case can compare.
    explicit Configure(DialogRig& r) : dialog(r.rig.engine, nullptr)
    {
        dialog.ask.warning = [this](QWidget*, const QString& title, const QString& text) {
            warnings << title + QStringLiteral(": ") + text;
        };
        dialog.show();
        // Drops whatever the case dispatched while preparing the state, such as the "PreRoll,3" of
        // configureRolls. From here on sent holds only what the dialog itself causes.
        r.sent.clear();
    }
    // Picks the button by its standard role and not by its label, so it does not depend on the
    // language of the button box.
    void ok() { QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton); }
    // Counts in findChildren order: 0 is the pre-roll and 1 the post-roll, as configureRolls and
    // configureFailure show. A combo box added ahead of them in the dialog would shift both.
    QComboBox* box(int n) const { return dialog.findChildren<QComboBox*>().at(n); }
    // The list name fields are told apart by their placeholder, the list number counted from 1, so
    // "3" is the field of listNames[2]. The result is null if no placeholder matches, and the
    // cases use it unchecked.
    QLineEdit* edit(const QString& placeholder) const
    {
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
            if (e->placeholderText() == placeholder)
                return e;
        }
        return nullptr;
    }
};

// Needs a label with the object name replayStatus somewhere below w; both the play-by-ID and the
// export dialog have one.
QString status(QWidget* w)
{
    return w->findChild<QLabel*>(QStringLiteral("replayStatus"))->text();
}

} // namespace

// Each case builds its own rig, so no replay state carries over from one case to the next. What
// they share is the area installed by initTestCase.
class ReplayDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once ahead of all cases, so the replay area is registered before the first
    // rig creates its engine.
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }

    // The button column selects between the two functions the dialog can send, and toOutput is the
    // flag the channel's queue must then carry.
    void playById_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("queue");
        QTest::addColumn<bool>("toOutput");
        QTest::newRow("blanks") << "1 4 7" << "재생" << QList<int>{1, 4, 7} << false;
        QTest::newRow("commas, zeros") << "0001,0004,0007" << "재생" << QList<int>{1, 4, 7} << false;
        QTest::newRow("semicolon, bar") << "1;4|7" << "출력으로 재생" << QList<int>{1, 4, 7} << true;
        // Event 7 starts later than event 1 yet stays first in the queue: the typed order wins
        // over the time order. The unknown 99 drops out without failing the rest.
        QTest::newRow("order kept, unknown skipped") << "7 99 1" << "재생" << QList<int>{7, 1} << false;
    }
    void playById()
    {
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QList<int>, queue);
        QFETCH(bool, toOutput);
        DialogRig r;
        // Even ids go to the first list and odd ones to the second. The typed 1, 4 and 7 therefore
        // lie in different lists, and the queue is only right if the lookup covers both.
        for (int id = 0; id < 8; ++id)
            r.event(id % 2, id, id * 1000, 500);
        ReplayPlayByIdDialog dialog(r.rig.engine);
        dialog.show();
        QLineEdit* ids = dialog.findChild<QLineEdit*>();
        QCOMPARE(ids->placeholderText(), QStringLiteral("예: 0001, 0004, 0007"));
        QTest::keyClicks(ids, text);
        click(&dialog, button);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(r.queueIds(0), queue);
        QCOMPARE(r.channel(0).queueToOutput, toOutput);
        const QString function = toOutput ? QStringLiteral("ReplayPlayEventsByIDToOutput")
                                          : QStringLiteral("ReplayPlayEventsByID");
        // The text is sent exactly as typed, zeros and separators included, so parsing is left to
        // the engine. As sent is not cleared beforehand, this also shows that building and opening
        // the dialog sends nothing.
        QCOMPARE(r.sent, (QList<Sent>{{function, text}}));
    }

    void playByIdRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Event 1 exists, yet the part that is no number refuses the whole text. That differs from
        // an unknown id, which is skipped as long as another event remains.
        QTest::newRow("one part no number") << "1 x 7" << "Value must be event IDs (e.g. 0001,0003).";
        QTest::newRow("no such event") << "99" << "There are no events to play.";
    }
    void playByIdRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        DialogRig r;
        r.event(0, 1, 0, 500);
        ReplayPlayByIdDialog dialog(r.rig.engine);
        dialog.show();
        QLineEdit* ids = dialog.findChild<QLineEdit*>();
        QTest::keyClicks(ids, text);
        click(&dialog, QStringLiteral("재생"));
        // A refusal leaves the dialog open with the typed text in place, ready to be corrected,
        // and nothing reaches the queue, not even the valid event 1 of "1 x 7".
        QVERIFY(dialog.isVisible());
        QCOMPARE(status(&dialog), message);
        QCOMPARE(ids->text(), text);
        QVERIFY(r.channel(0).queue.isEmpty());
        click(&dialog, QStringLiteral("닫기"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The counts of the selected channel's current list and which radio
    // starts checked.
    void exportCounts_data()
    {
        // The list column counts from 0, so 2 stands for the list shown as number 3. Mode "AB"
        // takes its counts from channel A, as the first row expects.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("list");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("selectedText");
        QTest::addColumn<QString>("allText");
        QTest::addColumn<bool>("selectedChecked");
        QTest::newRow("A, selection") << "AB" << 0 << QList<int>{1, 2} << "선택 (2)" << "모두 (2)" << true;
        // With nothing selected the radio for all events starts checked, so the dialog does not
        // open on a choice that would export nothing.
        QTest::newRow("A, none selected") << "A" << 0 << QList<int>{} << "선택 (0)" << "모두 (2)" << false;
        QTest::newRow("B on list 3") << "B" << 2 << QList<int>{5} << "선택 (1)" << "모두 (3)" << true;
    }
    void exportCounts()
    {
        QFETCH(QString, mode);
        QFETCH(int, list);
        QFETCH(QList<int>, selected);
        QFETCH(QString, selectedText);
        QFETCH(QString, allText);
        QFETCH(bool, selectedChecked);
        DialogRig r;
        r.event(0, 1, 0, 500);
        r.event(0, 2, 1000, 500);
        r.event(0, 3, 2000, -1); // still open: not counted
        // Ids 4, 5 and 6 fill the third list only. The "B" row expects 3 in all from there, while
        // the first list would give 2, so reading the wrong channel or list shows up.
        for (int id = 4; id < 7; ++id)
            r.event(2, id, id * 1000, 500);
        r.replay().channelMode = mode;
        r.channel(mode == QLatin1String("B") ? 1 : 0).list = list;
        r.replay().lists[size_t(list)].selected = selected;
        // Built only after the mode, list and selection are set, as the texts are checked straight
        // from construction. The dialog is not shown, because checked states and texts do not need
        // a visible window.
        ReplayExportDialog dialog(r.rig.engine, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("리플레이 이벤트 내보내기"));
        QCOMPARE(named<QRadioButton>(&dialog, selectedText)->isChecked(), selectedChecked);
        QCOMPARE(named<QRadioButton>(&dialog, allText)->isChecked(), !selectedChecked);
        QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QDir::toNativeSeparators(r.folder()));
    }

    // Every start sends all five settings, then the export call with the
    // folder; the stored options match the dialog after it.
    void exportSendsSettings()
    {
        DialogRig r;
        r.event(0, 1, 0, 200);
        // The options are set before the dialog exists, since its fields start from the stored
        // values. The audio source is left alone, which is why its box is expected on Master
        // below.
        r.replay().exportOptions.name = QStringLiteral("Goal");
        r.replay().exportOptions.quality = QStringLiteral("Avi");
        r.replay().exportOptions.audioChannels = 4;
        r.replay().exportOptions.separate = false;
        ReplayExportDialog dialog(r.rig.engine, nullptr);
        dialog.ask.folder = [&](QWidget*, const QString& title, const QString& start) {
            // Answers with the new folder only if the dialog asks with the right title and the
            // session folder as the start. Any other request gets no folder, and the export call
            // compared below would then carry a different path.
            if (title != QStringLiteral("내보낼 폴더") || start != QDir::toNativeSeparators(r.folder()))
                return QString();
            return r.dir.path() + QStringLiteral("/out");
        };
        dialog.show();
        // The order is quality, audio source, audio channels, as the checks after the count
        // establish; the boxes are addressed by index from here on.
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0]->currentData().toString(), QStringLiteral("Avi"));
        QCOMPARE(boxes[0]->itemText(0), QStringLiteral("AVI (모션 JPEG, 재압축 없음)"));
        QCOMPARE(boxes[1]->currentData().toString(), QStringLiteral("Master"));
        QCOMPARE(boxes[1]->currentText(), QStringLiteral("마스터"));
        QCOMPARE(boxes[2]->currentData().toInt(), 4);
        QVERIFY(!named<QCheckBox>(&dialog, QStringLiteral("이벤트마다 따로 내보내기"))->isChecked());
        click(&dialog, QStringLiteral("찾아보기"));
        boxes[1]->setCurrentIndex(boxes[1]->findData(QStringLiteral("Camera2")));
        // The first line edit holds the folder and the second the name. Typing goes on after the
        // existing text, so "Goal" becomes "Goal 2".
        QLineEdit* name = dialog.findChildren<QLineEdit*>().at(1);
        QTest::keyClicks(name, QStringLiteral(" 2"));
        click(&dialog, QStringLiteral("모두 (1)"));
        click(&dialog, QStringLiteral("내보내기"));
        // The order matters as much as the content: the export call carries just the folder, so
        // name, quality, audio and the separate flag have to be stored before it.
        const QList<Sent> expected = {
            {"SetReplayProperty", "ExportName,Goal 2"},
            {"SetReplayProperty", "ExportQuality,Avi"},
            {"SetReplayProperty", "ExportAudioSource,Camera2"},
            {"SetReplayProperty", "ExportAudioChannels,4"},
            {"SetReplayProperty", "ExportSeparate,False"},
            {"ReplayExportAllEvents", r.dir.path() + QStringLiteral("/out")},
        };
        QCOMPARE(r.sent, expected);
        // No replay manager: the engine refuses the start.
        QCOMPARE(status(&dialog), QStringLiteral("실패: Replay export is not available."));
        // The settings stay stored although the export itself was refused, and the Export button
        // is enabled again so that another start is possible.
        const ReplayExportOptions& o = r.replay().exportOptions;
        QCOMPARE(o.name, QStringLiteral("Goal 2"));
        QCOMPARE(o.audioSource, QStringLiteral("Camera2"));
        QCOMPARE(o.audioChannels, 4);
        QVERIFY(!o.separate);
        QVERIFY(named<QPushButton>(&dialog, QStringLiteral("내보내기"))->isEnabled());
        // Cancel without a manager closes.
        click(&dialog, QStringLiteral("취소"));
        QVERIFY(!dialog.isVisible());
    }

    // A refused setting stops the start and stands without a prefix; a
    // refused start shows "실패: %1".
    void exportRefusals()
    {
        DialogRig r;
        r.event(0, 1, 0, 200);
        ReplayManager manager(r.rig.engine, r.render, r.cache, r.frames, r.audio);
        {
            // The inner scope ends this dialog before the session is removed, so only the second
            // one lives through that change.
            ReplayExportDialog dialog(r.rig.engine, &manager);
            dialog.show();
            QVERIFY(named<QRadioButton>(&dialog, QStringLiteral("모두 (1)"))->isChecked());
            click(&dialog, QStringLiteral("선택 (0)"));
            click(&dialog, QStringLiteral("내보내기"));
            QCOMPARE(status(&dialog), QStringLiteral("실패: There are no events to export."));
            // Only the last entry is compared because the settings are sent ahead of the export
            // call.
            QCOMPARE(r.sent.last().first, QStringLiteral("ReplayExportSelectedEvents"));
        }
        r.sent.clear();
        ReplayExportDialog dialog(r.rig.engine, &manager);
        dialog.show();
        // The session closes under the open dialog: the first setting is refused.
        const FunctionResult removed = r.rig.engine.dispatch(QStringLiteral("RemoveInput"),
                                                             r.replay().inputA.toString(QUuid::WithoutBraces));
        QVERIFY2(removed.ok, qPrintable(removed.message));
        QVERIFY(!r.replay().active);
        // Removes the RemoveInput call itself from the log; the count of 1 below is then the
        // single refused setting, with no further settings and no export call after it.
        r.sent.clear();
        click(&dialog, QStringLiteral("내보내기"));
        QCOMPARE(r.sent.size(), 1);
        QVERIFY(!status(&dialog).isEmpty());
        QVERIFY(!status(&dialog).startsWith(QStringLiteral("실패")));
        QVERIFY(named<QPushButton>(&dialog, QStringLiteral("내보내기"))->isEnabled());
    }

    // With a manager exporting an hour of pictures: the Export button is
    // off, progress follows, Cancel keeps the dialog open and the finish
    // reports the cancellation with the prefix.
    void exportCancel()
    {
        DialogRig r;
        // An hour of material, 3,600,000 ms, gives the export enough work to be still running when
        // Cancel is pressed.
        r.event(0, 1, 0, 3'600'000);
        r.replay().lists[0].selected = {1};
        r.replay().exportOptions.quality = QStringLiteral("Avi");
        ReplayManager manager(r.rig.engine, r.render, r.cache, r.frames, r.audio);
        r.rig.engine.setReplayControl(&manager);
        // Declared after the manager, so it runs before the manager is destroyed and the engine is
        // not left pointing at it. It also runs when a failed check returns from the case early.
        const auto detach = qScopeGuard([&] { r.rig.engine.setReplayControl(nullptr); });
        ReplayExportDialog dialog(r.rig.engine, &manager);
        dialog.show();
        // Both spies exist before the click, so a signal emitted during the start is recorded as
        // well.
        QSignalSpy progress(&manager, &ReplayManager::exportProgress);
        QSignalSpy finished(&manager, &ReplayManager::exportFinished);
        click(&dialog, QStringLiteral("내보내기"));
        QCOMPARE(status(&dialog), QStringLiteral("내보내는 중..."));
        QVERIFY(!named<QPushButton>(&dialog, QStringLiteral("내보내기"))->isEnabled());
        QVERIFY(manager.exporter().isRunning());
        // Waits until the export has reported progress at least once, so that Cancel hits a
        // running export and not one that has yet to begin.
        QVERIFY(progress.wait(10000));
        click(&dialog, QStringLiteral("취소"));
        QVERIFY(dialog.isVisible());
        // The click on Cancel only asks for the end. The dialog shows the result once the manager
        // reports the finish, which arrives through the event loop.
        QVERIFY(finished.wait(10000));
        QCOMPARE(status(&dialog), QStringLiteral("실패: Export cancelled."));
        QCOMPARE(dialog.findChild<QProgressBar*>()->value(), 0);
        QVERIFY(named<QPushButton>(&dialog, QStringLiteral("내보내기"))->isEnabled());
        // Nothing runs now: Cancel closes.
        click(&dialog, QStringLiteral("취소"));
        QVERIFY(!dialog.isVisible());
    }

    void configureTabs()
    {
        DialogRig r;
        Configure c(r);
        QCOMPARE(c.dialog.windowTitle(), QStringLiteral("인스턴트 리플레이 구성"));
        auto* tabs = c.dialog.findChild<QTabWidget*>();
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tabs->tabText(i), ReplayConfigureDialog::tabNames().at(i));
        QCOMPARE(ReplayConfigureDialog::tabNames().first(), QStringLiteral("세션"));
        c.dialog.showTab(3);
        QCOMPARE(tabs->currentIndex(), 3);
    }

    // OK without a change sends nothing and closes.
    void configureNoChange()
    {
        DialogRig r;
        // Name, tags and music file are given values of their own, so OK must compare the fields
        // with the stored state; comparing with defaults would send three settings here.
        r.replay().listNames[1] = QStringLiteral("Goals");
        r.replay().tags = {QStringLiteral("a"), QStringLiteral("b")};
        r.replay().musicFile = r.dir.path() + QStringLiteral("/m.wav");
        Configure c(r);
        c.ok();
        QCOMPARE(r.sent, QList<Sent>{});
        QVERIFY(c.warnings.isEmpty());
        QCOMPARE(c.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!c.dialog.isVisible());
    }

    // A roll outside the choices (set through the API) is one more item.
    void configureRolls()
    {
        DialogRig r;
        QVERIFY(r.rig.engine.dispatch(QStringLiteral("SetReplayProperty"), QString(), QStringLiteral("PreRoll,3")).ok);
        Configure c(r);
        QComboBox* pre = c.box(0);
        // Five standard choices plus the stored 3 make six, with the extra one last at index 5.
        // The post-roll box keeps its five, so the addition is made per box.
        QCOMPARE(pre->count(), 6);
        QCOMPARE(pre->itemText(5), QStringLiteral("3"));
        QCOMPARE(pre->currentIndex(), 5);
        QCOMPARE(c.box(1)->count(), 5);
        pre->setCurrentIndex(pre->findData(5));
        c.ok();
        QCOMPARE(r.sent, (QList<Sent>{{"SetReplayProperty", "PreRoll,5"}}));
        QCOMPARE(r.replay().preRoll, 5);
    }

    // List names sent as typed; a cleared name ends at the comma.
    void configureListNames()
    {
        DialogRig r;
        r.replay().listNames[2] = QStringLiteral("Fouls");
        Configure c(r);
        QLineEdit* third = c.edit(QStringLiteral("3"));
        QCOMPARE(third->text(), QStringLiteral("Fouls"));
        // Clearing the field sends "EventName3," with nothing after the comma, and the engine
        // stores an empty name. The blanks around "Last" survive, so names are not trimmed.
        third->clear();
        QTest::keyClicks(c.edit(QStringLiteral("20")), QStringLiteral(" Last "));
        c.ok();
        QCOMPARE(r.sent, (QList<Sent>{{"SetReplayProperty", "EventName3,"},
                                     {"SetReplayProperty", "EventName20, Last "}}));
        QCOMPARE(r.replay().listNames[2], QString());
        QCOMPARE(r.replay().listNames[19], QStringLiteral(" Last "));
    }

    // The music path is sent trimmed with "/" separators, not again when equal.
    void configureMusic()
    {
        DialogRig r;
        const QString path = r.dir.path() + QStringLiteral("/music/a b.wav");
        {
            Configure c(r);
            // Returns the path with blanks around it and in native separators, so the value sent
            // has to be trimmed and converted. The blank inside "a b.wav" must survive. A wrong
            // title or a filter without *.mp3 gets no file.
            c.dialog.ask.openFile = [&](QWidget*, const QString& title, const QString&, const QString& filter) {
                return title == QStringLiteral("배경 음악") && filter.contains(QStringLiteral("*.mp3"))
                           ? QStringLiteral("  ") + QDir::toNativeSeparators(path) + QStringLiteral(" ")
                           : QString();
            };
            click(&c.dialog, QStringLiteral("찾아보기"));
            c.ok();
            QCOMPARE(r.sent, (QList<Sent>{{"SetReplayProperty", "MusicFile," + path}}));
            QCOMPARE(r.replay().musicFile, path);
        }
        // A fresh dialog reads the path just stored. Its constructor clears the log, so an empty
        // list means OK saw field and state as equal.
        Configure again(r);
        again.ok();
        QCOMPARE(r.sent, QList<Sent>{});
    }

    // Tags are sent trimmed at the ends only; the engine keeps the two tags.
    // Import replaces the text without sending; export writes the text as shown.
    void configureTags()
    {
        DialogRig r;
        Configure c(r);
        auto* editor = c.dialog.findChild<QPlainTextEdit*>();
        const QString file = r.dir.path() + QStringLiteral("/tags.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Opened without text mode, so the carriage return reaches the disk on every platform and
        // the import has to turn it into a plain line break.
        out.write("x\r\ny");
        out.close();
        c.dialog.ask.openFile = [&](QWidget*, const QString& title, const QString&, const QString&) {
            return title == QStringLiteral("태그 가져오기") ? file : QString();
        };
        click(&c.dialog, QStringLiteral("가져오기"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("x\ny"));
        QCOMPARE(r.sent, QList<Sent>{});
        // Replaces the imported text with one that has an empty line, an indented tag and a
        // trailing line break, to tell apart what export, sending and the engine each do with
        // blanks.
        editor->setPlainText(QStringLiteral("a\n\n  b  \n"));
        const QString saved = r.dir.path() + QStringLiteral("/saved.txt");
        c.dialog.ask.saveFile = [&](QWidget*, const QString& title, const QString& start, const QString&) {
            return title == QStringLiteral("태그 내보내기") && start == QStringLiteral("tags.txt") ? saved : QString();
        };
        click(&c.dialog, QStringLiteral("내보내기"));
        QFile in(saved);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("a\n\n  b  \n"));
        c.ok();
        // Only the ends are cut: "a\\n\\n  b  \\n" is sent as "a\\n\\n  b", with the empty line
        // and the indent inside it. The engine then drops the empty line and trims the indent,
        // leaving a and b.
        QCOMPARE(r.sent, (QList<Sent>{{"SetReplayProperty", "Tags,a\n\n  b"}}));
        QCOMPARE(r.replay().tags, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // Every value is sent after a failure; the first failure stands in the
    // warning and the dialog stays open; a second OK sends what still differs.
    void configureFailure()
    {
        DialogRig r;
        r.replay().preRoll = 70; // out of range, as no call can store it
        Configure c(r);
        QCOMPARE(c.box(0)->currentText(), QStringLiteral("70"));
        // Changes the stored rolls behind the open dialog. Its pre-roll box still says 70, which
        // now differs from 0, so OK sends a value that the engine refuses.
        r.replay().preRoll = 0;
        r.replay().postRoll = 0;
        c.box(1)->setCurrentIndex(c.box(1)->findData(2));
        named<QCheckBox>(&c.dialog, QStringLiteral("새 이벤트를 시각 순으로 자동 정렬"))->click();
        c.ok();
        // Three differences are sent: pre-roll 70, post-roll 2 and the sorting switch. The first
        // is refused, yet the other two must still take effect, and only one warning appears.
        QCOMPARE(r.sent.size(), 3);
        QCOMPARE(c.warnings,
                 QStringList{QStringLiteral("인스턴트 리플레이 구성: PreRoll must be 0-60 seconds.")});
        QVERIFY(c.dialog.isVisible());
        QCOMPARE(r.replay().postRoll, 2);
        QVERIFY(!r.replay().autoSort);
        r.sent.clear();
        // Index 0 stands for no pre-roll, which equals the stored 0. The other two values were
        // accepted the first time, so nothing differs any more and OK closes without sending.
        c.box(0)->setCurrentIndex(0);
        c.ok();
        QCOMPARE(r.sent, QList<Sent>{});
        QVERIFY(!c.dialog.isVisible());
    }

    // The panel's buttons open the dialogs: the export dialog each click
    // anew and without blocking, the configure dialog modally.
    void panelOpensDialogs()
    {
        DialogRig r;
        ui::PanelContext context(r.rig.engine);
        ReplayPanel panel(context);
        panel.show();
        click(&panel, QStringLiteral("클립 내보내기"));
        // The second click only gets through because the first export dialog does not block the
        // panel.
        click(&panel, QStringLiteral("클립 내보내기"));
        QList<ReplayExportDialog*> exports = panel.findChildren<ReplayExportDialog*>();
        QCOMPARE(exports.size(), 2);
        QVERIFY(exports[0]->isVisible() && !exports[0]->isModal());
        QVERIFY(exports[0]->testAttribute(Qt::WA_DeleteOnClose));
        bool seen = false;
        // Queued before the click because the modal dialog holds the click until it closes. The
        // timer fires inside the dialog's own event loop and rejects it; without it the case would
        // hang there.
        QTimer::singleShot(0, &panel, [&] {
            auto* dialog = qobject_cast<ReplayConfigureDialog*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        click(&panel, QStringLiteral("⚙"));
        QVERIFY(seen);
        // The modal dialog is gone once the click returns, unlike the export dialogs, which stay
        // as children until they are closed.
        QVERIFY(panel.findChildren<ReplayConfigureDialog*>().isEmpty());
        QCOMPARE(r.sent, QList<Sent>{});
    }

    // The pictures in their sizes, a session added when none was open.
    void grabs()
    {
        // A plain rig without a replay session, so that grabReplayWindows has to add one itself,
        // in a folder below the one it writes the pictures to.
        test::Rig rig;
        ui::PanelContext context(rig.engine);
        QTemporaryDir dir;
        grabReplayWindows(context, nullptr, dir.path(), nullptr);
        QVERIFY(rig.engine.state().replay.active);
        QCOMPARE(rig.engine.state().replay.config.folder, dir.path() + QStringLiteral("/replay_session"));
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/replay_session/replay-events.xml")));
        const QList<std::pair<QString, QSize>> files = {
            {"replay_panel.png", {1000, 340}},       {"replay_panel_narrow.png", {300, 340}},
            {"replay_configure_1.png", {900, 640}}, {"replay_configure_5.png", {900, 640}},
            {"replay_export.png", {560, 360}},
        };
        for (const auto& [name, size] : files)
            QCOMPARE(QImageReader(dir.filePath(name)).size(), size);
        for (int i = 2; i <= 4; ++i)
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("replay_configure_%1.png").arg(i))));
        QVERIFY(QImageReader(dir.filePath(QStringLiteral("replay_play_by_id.png"))).size().isValid());
        // Nine pictures: two of the panel, five configure tabs, the export dialog and the
        // play-by-ID dialog. An extra or missing file changes the count.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.png")}).size(), 9);

        // A session already open: nothing added, the same pictures again.
        QTemporaryDir second;
        // Taken before the second run, because a session added by mistake would show as a higher
        // number of inputs.
        const int inputs = int(rig.engine.state().inputs.size());
        grabReplayWindows(context, nullptr, second.path(), nullptr);
        QCOMPARE(int(rig.engine.state().inputs.size()), inputs);
        QCOMPARE(QDir(second.path()).entryList({QStringLiteral("*.png")}).size(), 9);
    }

    // The engine refuses the session (its folder cannot be made): no file.
    void grabsRefused()
    {
        test::Rig rig;
        ui::PanelContext context(rig.engine);
        QTemporaryDir dir;
        // An ordinary file stands where the output folder is expected. No folder can be made below
        // a file, so opening the session fails on any platform.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        grabReplayWindows(context, nullptr, blocker, nullptr);
        QVERIFY(!rig.engine.state().replay.active);
        // The blocking file is still the only entry, so the refusal ended the run before any
        // picture was written.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
    }
};

QTEST_MAIN(ReplayDialogsTest)
#include "tst_replaydialogs.moc"
