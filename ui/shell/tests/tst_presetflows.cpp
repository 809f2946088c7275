// The main window's preset file flows, offscreen, with the file dialogs
// and the save question answered through the window's seams: the recent
// list, save and save as, the save question before a replace, the
// autosave of the last preset and the close; on a display the files
// handed over by the system.
#include "engine/engine.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetxml.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/fileopen/fileopen.h"
#include "ui/kit/display.h"
#include "ui/kit/padlock.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/countedwrites.h"
#include "ui/shell/tests/shellrig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace tolv;

namespace {

// A main window whose questions are answered by the test: the save
// question with `answer`, the save-as dialog with `saveAs` (counted).
struct Flows {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    int answer = 1;
    QString saveAs;
    int questions = 0;
    int saveDialogs = 0;
    QString saveDialogPlace;
    Flows()
    {
        main.dialogs.saveQuestion = [this](QWidget*, const QString&) {
            ++questions;
            return answer;
        };
        main.dialogs.saveFile = [this](QWidget*, const QString&, const QString& place, const QString&) {
            ++saveDialogs;
            saveDialogPlace = place;
            return saveAs;
        };
    }
    // Changes the production, so it is dirty.
    void change() { QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000")).ok); }
    // Waits for the engine's other thread (test::settle).
    bool settle() { return test::settle(rig.engine); }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes = QByteArray())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList recent()
{
    return QSettings().value(QStringLiteral("presets/recent")).toStringList();
}

} // namespace

class PresetFlowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        test::useTestLocations(dir_.filePath(QStringLiteral("settings")));
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(test::prepareDesk());
    }
    void init()
    {
        QSettings().clear();
        ui::padlock() = false;
        QFile::remove(Engine::lastPresetPath());
    }

    void theRecentList()
    {
        for (int i = 0; i < 11; ++i)
            ui::MainWindow::addRecent(dir_.filePath(QStringLiteral("p%1.zevo").arg(i)));
        QStringList list = recent();
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.first(), dir_.filePath(QStringLiteral("p10.zevo")));
        QVERIFY(!list.contains(dir_.filePath(QStringLiteral("p0.zevo"))));
        ui::MainWindow::addRecent(dir_.filePath(QStringLiteral("p5.zevo")));
        list = recent();
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.first(), dir_.filePath(QStringLiteral("p5.zevo")));
        QCOMPARE(list.count(dir_.filePath(QStringLiteral("p5.zevo"))), 1);

        // Only existing files can be chosen, and none while locked.
        Flows flows;
        writeFile(dir_.filePath(QStringLiteral("p5.zevo")));
        QMenu menu;
        flows.main.fillRecentMenu(&menu);
        QCOMPARE(menu.actions().size(), 10);
        QCOMPARE(menu.actions().first()->text(), QDir::toNativeSeparators(dir_.filePath(QStringLiteral("p5.zevo"))));
        QVERIFY(menu.actions().first()->isEnabled());
        QVERIFY(!menu.actions().at(1)->isEnabled());
        ui::padlock() = true;
        flows.main.fillRecentMenu(&menu);
        QVERIFY(!menu.actions().first()->isEnabled());
        ui::padlock() = false;

        QSettings().remove(QStringLiteral("presets/recent"));
        flows.main.fillRecentMenu(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("(최근 프리셋 없음)"));
        QVERIFY(!menu.actions().first()->isEnabled());
    }

    // A never-saved production saves through save as, whose folder is made
    // first; the saved file becomes the newest recent entry.
    void saveAsksForAFileTheFirstTime()
    {
        Flows flows;
        const QString storage = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                + QStringLiteral("/ZEVOStorage");
        QDir(storage).removeRecursively();
        flows.saveAs = dir_.filePath(QStringLiteral("show"));
        QVERIFY(flows.main.savePreset());
        QCOMPARE(flows.saveDialogs, 1);
        QCOMPARE(flows.saveDialogPlace, storage);
        QVERIFY(QFileInfo(storage).isDir());
        const QString saved = dir_.filePath(QStringLiteral("show.zevo"));
        QCOMPARE(flows.rig.engine.presetPath(), saved);
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("프리셋을 저장했습니다: show.zevo"));
        QCOMPARE(recent().first(), saved);

        // Saved once, save writes the same file without asking.
        flows.change();
        QVERIFY(flows.main.savePreset());
        QCOMPARE(flows.saveDialogs, 1);
        QVERIFY(!flows.rig.engine.presetDirty());
    }

    // "저장" in the save question, then a cancelled save as: nothing changes.
    void aCancelledSaveKeepsTheProduction()
    {
        Flows flows;
        flows.change();
        const int inputs = flows.rig.engine.state().inputs.size();
        flows.answer = 0;
        flows.main.newPreset();
        QCOMPARE(flows.questions, 1);
        QCOMPARE(flows.saveDialogs, 1);
        QCOMPARE(flows.rig.engine.state().inputs.size(), inputs);
        QVERIFY(flows.rig.engine.presetDirty());
        // Cancelling the question itself also keeps it.
        flows.answer = 2;
        QVERIFY(!flows.main.confirmDiscardChanges());
        // "저장 안 함" lets it go.
        flows.answer = 1;
        flows.main.newPreset();
        QCOMPARE(flows.rig.engine.state().inputs.size(), 2);
    }

    void theGuards()
    {
        Flows flows;
        flows.main.openLastPreset();
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("자동 저장된 마지막 프리셋이 아직 없습니다"));
        ui::padlock() = true;
        flows.main.openPresetDialog();
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 프리셋을 열 수 없습니다"));
        flows.main.openLastPreset();
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 마지막 프리셋을 열 수 없습니다"));
        QVERIFY(!flows.main.close());
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 닫을 수 없습니다"));
        ui::padlock() = false;
        flows.rig.engine.setRecordingStatus(true, QString());
        flows.main.newPreset();
        QCOMPARE(flows.main.lastStatusMessage(), QStringLiteral("녹화 중에는 새 프리셋을 만들 수 없습니다"));
        flows.rig.engine.setRecordingStatus(false, QString());
    }

    // Written once per change, every 60 s; a failed write is shown and
    // tried again; the close always rewrites it.
    void theAutosave()
    {
        Flows flows;
        QCOMPARE(flows.main.autosaveTimer().interval(), 60000);
        QVERIFY(flows.main.autosaveTimer().isActive());
        const QString last = Engine::lastPresetPath();
        QDir().mkpath(QFileInfo(last).absolutePath());
        ui::AutosaveWriter& writer = flows.main.autosaveWriter();

        // The path taken by a folder: the write fails, nothing is kept.
        QVERIFY(QDir().mkpath(last));
        flows.main.autosaveLast();
        QTRY_VERIFY(!writer.busy());
        QVERIFY(flows.main.lastStatusMessage().startsWith(QStringLiteral("마지막 프리셋 자동 저장 실패: ")));
        QVERIFY(QDir(last).removeRecursively());

        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        QTRY_VERIFY(!writer.busy());
        QVERIFY(QFileInfo(last).isFile());
        QFile file(last);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<zevoPreset"));
        file.close();
        // Unchanged: not written again; changed: written.
        QVERIFY(QFile::remove(last));
        flows.main.autosaveLast();
        QTRY_VERIFY(!writer.busy());
        QVERIFY(!QFileInfo::exists(last));
        flows.change();
        flows.main.autosaveLast();
        QTRY_VERIFY(!writer.busy());
        QVERIFY(QFileInfo::exists(last));

        // The close rewrites it even unchanged, after the question.
        QVERIFY(QFile::remove(last));
        QVERIFY(flows.main.close());
        QCOMPARE(flows.questions, 1);
        QVERIFY(QFileInfo::exists(last));
        QVERIFY(!QSettings().value(QStringLiteral("window/geometry")).toByteArray().isEmpty());
    }

    // The timer's tick takes the production as preset data and nothing
    // more on the GUI thread: its digest and its bytes are made on the
    // engine's other thread, and the file is the one the close writes. An
    // unchanged production makes its digest only.
    void theAutosaveWritesNoProductionOnTheGuiThread()
    {
        test::CountedWrites writes;
        Flows flows;
        const QString last = Engine::lastPresetPath();
        ui::AutosaveWriter& writer = flows.main.autosaveWriter();
        flows.change();
        QVERIFY(flows.settle());
        writes.counter.clear();

        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        QCOMPARE(writes.counter.onGuiThread.load(), 0);
        QTRY_VERIFY(!writer.busy());
        QCOMPARE(writes.counter.onGuiThread.load(), 0);
        QCOMPARE(writes.counter.elsewhere.load(), 2);
        const QByteArray ticked = readAll(last);
        PresetData read;
        QString error;
        QVERIFY2(preset::read(ticked, &read, &error), qPrintable(error));
        QCOMPARE(read.inputs.size(), flows.rig.engine.state().inputs.size());

        QVERIFY(QFile::remove(last));
        writes.counter.clear();
        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        QTRY_VERIFY(!writer.busy());
        QCOMPARE(writes.counter.onGuiThread.load(), 0);
        QCOMPARE(writes.counter.elsewhere.load(), 1);
        QVERIFY(!QFileInfo::exists(last));

        QVERIFY(flows.main.close());
        QCOMPARE(readAll(last), ticked);
    }

    // A close while an autosave runs: the close's file is the last word
    // and is whole once the close returns, whether the autosave's bytes
    // were still being made (its answer then dropped) or the disk still
    // held its write (waited for first).
    void theCloseWritesLastOverAnAutosaveUnderWay_data()
    {
        QTest::addColumn<bool>("diskHolds");
        QTest::newRow("bytes being made") << false;
        QTest::newRow("write held by the disk") << true;
    }
    void theCloseWritesLastOverAnAutosaveUnderWay()
    {
        QFETCH(bool, diskHolds);
        Flows flows;
        const QString last = Engine::lastPresetPath();
        ui::AutosaveWriter& writer = flows.main.autosaveWriter();
        QSemaphore disk;
        std::atomic<int> writes{0};
        writer.setWriteFunction([&](const QString& path, const QByteArray& bytes, QString* error) {
            ++writes;
            if (diskHolds)
                disk.tryAcquire(1, 10000);
            return preset::writeFileBytes(path, bytes, error);
        });

        flows.change();
        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        QVERIFY(writer.busy());
        if (diskHolds)
            QTRY_COMPARE(writes.load(), 1);
        QVERIFY(flows.rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#0000ff")).ok);
        disk.release(2);
        QVERIFY(flows.main.close());
        const int written = writes;
        QVERIFY(!writer.busy());
        QVERIFY(flows.settle());
        QCoreApplication::processEvents();
        QCOMPARE(writes.load(), written);
        PresetData read;
        QString error;
        QVERIFY2(preset::read(readAll(last), &read, &error), qPrintable(error));
        QCOMPARE(read.inputs.size(), flows.rig.engine.state().inputs.size());
        QCOMPARE(read.inputs.last().colour, QColor(QStringLiteral("#0000ff")));
    }

    // A disk that holds the write (another program writing to it): the
    // write runs on a thread of its own, the window goes on, an autosave
    // due meanwhile is skipped, not queued, and the next one after it
    // writes the production as it is then.
    void theAutosaveWaitsForTheDiskOffTheWindowsThread()
    {
        Flows flows;
        const QString last = Engine::lastPresetPath();
        QFile::remove(last);
        ui::AutosaveWriter& writer = flows.main.autosaveWriter();
        QSemaphore disk; // one write goes through per release
        std::atomic<int> writes{0};
        std::atomic<bool> onWindowsThread{false};
        QThread* const windows = QThread::currentThread();
        writer.setWriteFunction([&](const QString& path, const QByteArray& bytes, QString* error) {
            ++writes;
            if (QThread::currentThread() == windows)
                onWindowsThread = true;
            // A write the test never lets through still ends, late.
            disk.tryAcquire(1, 10000);
            return preset::writeFileBytes(path, bytes, error);
        });

        flows.change();
        flows.main.autosaveLast();
        QVERIFY(!onWindowsThread);
        QVERIFY(writer.busy());
        QTRY_COMPARE(writes.load(), 1);
        QVERIFY(!QFileInfo::exists(last));

        // Due again while the disk holds the first write: skipped.
        QVERIFY(flows.rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#00ff00")).ok);
        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        disk.release();
        QTRY_VERIFY(!writer.busy());
        QCOMPARE(writes.load(), 1);
        QFile file(last);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        QVERIFY(first.contains("<zevoPreset"));
        QVERIFY(!first.contains("00ff00"));

        // The next autosave writes what the production is now.
        disk.release();
        QVERIFY(QMetaObject::invokeMethod(&flows.main.autosaveTimer(), "timeout"));
        QTRY_VERIFY(!writer.busy());
        QCOMPARE(writes.load(), 2);
        QVERIFY(!onWindowsThread);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("00ff00"));
    }

    // Unattended runs close at once: no question, no autosave.
    void anUnattendedRunClosesWithoutAQuestion()
    {
        Flows flows;
        flows.change();
        flows.main.interactive = false;
        ui::padlock() = true;
        QVERIFY(flows.main.close());
        QCOMPARE(flows.questions, 0);
        QVERIFY(!QFileInfo::exists(Engine::lastPresetPath()));
    }

    // On a display: three files at once open the last and say so; a
    // damaged file gets its box; a start-up request is never asked on air.
    void filesFromTheSystemOnADisplay()
    {
        if (!ui::hasDisplay())
            QSKIP("needs a display: CTest runs it under xvfb-run");
        Flows flows;
        flows.main.show();
        const QString good = dir_.filePath(QStringLiteral("good.zevo"));
        writeFile(good, preset::write(flows.rig.engine.presetData()));

        ui::fileopen::ShellRequest request{good, 2, false};
        QVERIFY(flows.main.openFromShell(request));
        QCOMPARE(flows.main.lastStatusMessage(),
                 QStringLiteral("프리셋 3개를 한꺼번에 열려고 해서 마지막 파일만 열었습니다: good.zevo"));

        const QString broken = dir_.filePath(QStringLiteral("broken.zevo"));
        writeFile(broken, "not a preset");
        QString seen;
        QTimer::singleShot(0, this, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->objectName() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok) ? box->accept() : box->done(0);
            }
        });
        QVERIFY(!flows.main.openFromShell({broken, 0, false}));
        QCOMPARE(seen, QStringLiteral("shellOpenBox|ZEVO 프리셋이 아니거나 손상된 파일입니다."));

        // On air (a picture on programme), a start-up request opens unasked.
        flows.rig.compositor.fill(Qt::red);
        QVERIFY(flows.rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000")).ok);
        QVERIFY(flows.rig.engine.dispatch(QStringLiteral("Cut")).ok);
        flows.answer = 1;
        QVERIFY(flows.main.openFromShell({good, 0, true}));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(PresetFlowsTest)
#include "tst_presetflows.moc"
