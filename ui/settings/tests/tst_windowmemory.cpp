// The window geometry memory offscreen: which windows have a key, what a
// show restores and a hide saves under "windows/<key>" in a private
// settings folder.
#include "ui/settings/windowmemory.h"

#include "ui/kit/picturejobs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace tolv::ui {

// A dialog of the program's own namespace.
class ToolDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;
};

} // namespace tolv::ui

// A dialog of a class outside the program's namespace.
class OutsideDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;
};

using namespace tolv;

namespace {

// The store once the writes made off the GUI thread are in.
bool written()
{
    return QTest::qWaitFor([] { return ui::picturesPending() == 0; }, 60000);
}

QByteArray stored(const QString& key)
{
    if (!written())
        qWarning("the geometry writes did not finish");
    return QSettings().value(ui::windowmemory::settingsKey(key)).toByteArray();
}

} // namespace

class WindowMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        ui::windowmemory::install();
        ui::windowmemory::install(); // once only
    }
    void init()
    {
        QVERIFY(written()); // nothing of the last test lands in this one's store
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
        QVERIFY(QSettings().fileName().startsWith(dir_->path()));
    }

    void keyRules()
    {
        QCOMPARE(ui::windowmemory::settingsKey(QStringLiteral("MixerWindow")), QStringLiteral("windows/MixerWindow"));
        QCOMPARE(ui::windowmemory::keyFor(nullptr), QString());
        ui::ToolDialog tool;
        QCOMPARE(ui::windowmemory::keyFor(&tool), QStringLiteral("ToolDialog"));
        tool.setWindowModality(Qt::ApplicationModal);
        QCOMPARE(ui::windowmemory::keyFor(&tool), QString());
        OutsideDialog outside;
        QCOMPARE(ui::windowmemory::keyFor(&outside), QString());
        ui::windowmemory::track(&outside, QStringLiteral("Outside"));
        QCOMPARE(ui::windowmemory::keyFor(&outside), QStringLiteral("Outside"));
        QWidget plain;
        QCOMPARE(ui::windowmemory::keyFor(&plain), QString());
        ui::windowmemory::track(&plain, QStringLiteral("Plain"));
        QCOMPARE(ui::windowmemory::keyFor(&plain), QStringLiteral("Plain"));
        ui::windowmemory::track(nullptr, QStringLiteral("x")); // nothing happens
    }

    void saveAndRestore()
    {
        QRect frame;
        {
            ui::ToolDialog tool;
            tool.setGeometry(140, 120, 420, 300);
            tool.show();
            tool.setGeometry(200, 150, 500, 320);
            frame = tool.frameGeometry();
            tool.hide();
        }
        QVERIFY(!stored(QStringLiteral("ToolDialog")).isEmpty());
        ui::ToolDialog again;
        again.resize(100, 100);
        again.show();
        QCOMPARE(again.size(), QSize(500, 320));
        // The offscreen platform's frame margins move the frame by at most 2 px.
        QVERIFY((again.frameGeometry().topLeft() - frame.topLeft()).manhattanLength() <= 4);
        QVERIFY(again.pos().x() >= 190 && again.pos().y() >= 140);
        // Once restored, a later show keeps the present geometry.
        again.hide();
        again.setGeometry(210, 160, 480, 310);
        again.show();
        QCOMPARE(again.size(), QSize(480, 310));
    }

    void unchangedGeometryWritesNothing()
    {
        // Every write replaces the store's file with a new one: a second
        // hide at the same place must leave the first one's file as it is.
        QSettings().setValue(QStringLiteral("marker"), 1);
        QSettings().sync();
        const QString file = QSettings().fileName();
        const auto inode = [&file] {
            struct stat info {};
            return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? qint64(info.st_ino) : qint64(-1);
        };
        ui::ToolDialog tool;
        tool.setGeometry(150, 130, 400, 280);
        for (int round = 0; round < 3; ++round) {
            const qint64 before = inode();
            QVERIFY(before >= 0);
            if (round == 2)
                tool.setGeometry(170, 130, 420, 280); // moved: written again
            tool.show();
            tool.hide();
            QCOMPARE(ui::picturesPending() > 0, round != 1); // written off the GUI thread
            QCOMPARE(stored(QStringLiteral("ToolDialog")), tool.saveGeometry());
            QSettings().sync();
            QCOMPARE(inode() != before, round != 1);
        }
    }

    void reopenedBeforeTheWriteLands()
    {
        {
            ui::ToolDialog tool;
            tool.setGeometry(160, 140, 430, 290);
            tool.show();
            tool.hide();
        }
        QVERIFY(ui::picturesPending() > 0);
        ui::ToolDialog again; // before the event loop ran: the write may still be on its way
        again.resize(100, 100);
        again.show();
        QCOMPARE(again.size(), QSize(430, 290));
        again.hide();
        QVERIFY(!stored(QStringLiteral("ToolDialog")).isEmpty());
    }

    void modalAndOutsideAreLeftAlone()
    {
        ui::ToolDialog modal;
        QTimer::singleShot(0, &modal, &QDialog::reject);
        modal.exec();
        QVERIFY(stored(QStringLiteral("ToolDialog")).isEmpty());
        QVERIFY(!modal.property("tolvWindowRestored").toBool());

        OutsideDialog outside;
        outside.show();
        outside.hide();
        QVERIFY(QSettings().allKeys().isEmpty());
        ui::windowmemory::track(&outside, QStringLiteral("Outside"));
        outside.show();
        outside.hide();
        QVERIFY(!stored(QStringLiteral("Outside")).isEmpty());
    }

    void emptyEntryStillMarksRestored()
    {
        QSettings().setValue(ui::windowmemory::settingsKey(QStringLiteral("ToolDialog")), QByteArray());
        ui::ToolDialog tool;
        tool.setGeometry(130, 110, 333, 222);
        tool.show();
        QCOMPARE(tool.size(), QSize(333, 222));
        QVERIFY(tool.property("tolvWindowRestored").toBool());
        tool.hide();
        QVERIFY(!stored(QStringLiteral("ToolDialog")).isEmpty());
    }

    void twoWindowsOfOneKeyLastHiddenWins()
    {
        QWidget a;
        QWidget b;
        ui::windowmemory::track(&a, QStringLiteral("Shared"));
        ui::windowmemory::track(&b, QStringLiteral("Shared"));
        a.show();
        b.show();
        a.setGeometry(100, 100, 300, 200);
        b.setGeometry(120, 140, 350, 250);
        b.hide();
        a.hide();
        QCOMPARE(stored(QStringLiteral("Shared")), a.saveGeometry());
        QWidget c;
        ui::windowmemory::track(&c, QStringLiteral("Shared"));
        c.show();
        QCOMPARE(c.size(), QSize(300, 200));
    }

    void hideBeforeShowWritesNothing()
    {
        ui::ToolDialog tool;
        tool.hide();
        QWidget tracked;
        ui::windowmemory::track(&tracked, QStringLiteral("Never"));
        tracked.hide();
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void childWidgetsAreIgnored()
    {
        QWidget window;
        auto* child = new ui::ToolDialog(&window, Qt::Widget);
        ui::windowmemory::track(child, QStringLiteral("Child"));
        window.show();
        child->hide();
        QVERIFY(QSettings().allKeys().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(WindowMemoryTest)
#include "tst_windowmemory.moc"
