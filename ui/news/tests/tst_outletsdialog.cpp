// The outlet list dialog offscreen over an engine with the news areas and a
// library in a temporary folder, with real clicks and the question box
// answered from a timer: what opening copies, what the list shows, what
// saving and removing store and call, refusals in the status line, and the
// quote card editor's useOutlet.
#include "engine/tests/enginefixture.h"
#include "news/core/library/outlets.h"
#include "news/core/newsarea.h"
#include "news/core/newssettings.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "ui/kit/callfunction.h"
#include "ui/news/newsoutletsdialog.h"
#include "ui/news/newsui.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/tests/typing.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace tolv;
using ui::NewsOutletsDialog;

namespace {

// Shape and logo keep their defaults; a test that cares about them sets them through the dialog.
news::Outlet outlet(const QString& id, const QString& name, const QString& shortName = QString())
{
    news::Outlet o;
    o.id = id;
    o.name = name;
    o.shortName = shortName;
    return o;
}

// An engine with the news areas, a library in a temporary folder and the
// operator's calls.
struct Desk {
    test::Rig rig;
    QTemporaryDir folder;
    // Members are built in the order written, so `folder` has to stand before `library`, which
    // takes its path.
    news::OutletLibrary library{folder.path()};
    QStringList calls;
    // Declared last so that it is destroyed first: the dialog was given the engine and a pointer
    // to the library, which must outlive it.
    std::unique_ptr<NewsOutletsDialog> dialog;

    Desk()
    {
        // Records the names of executed engine functions beginning with "Outlet", so a test can
        // compare exactly what the dialog called. The lambda keeps `this`, so a Desk must stay
        // where it was built.
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.function.startsWith(QLatin1String("Outlet")))
                                 calls.append(call.function);
                         });
    }
    void addToProduction(const news::Outlet& o)
    {
        const QString json = QString::fromUtf8(QJsonDocument(news::outletToJson(o, true)).toJson(QJsonDocument::Compact));
        // QVERIFY returns from this helper only, not from the test that called it, though the test
        // is still marked as failed.
        QVERIFY(ui::callFunction(rig.engine, QStringLiteral("OutletAdd"), QString(), json).ok);
        // Forgets the OutletAdd made by this setup, so that `calls` holds only what happens
        // afterwards. Calls recorded before this helper runs are lost too.
        calls.clear();
    }
    const news::ProductionNews& production() const { return ui::newsui::production(rig.engine); }
    NewsOutletsDialog* open()
    {
        dialog = std::make_unique<NewsOutletsDialog>(rig.engine, &library);
        dialog->show();
        dialog->activateWindow();
        // Typed keys and focus depend on an active window. Failing to get one is only a warning,
        // and the checks of the test itself then decide.
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become active");
        return dialog.get();
    }
    // Gives null when no child has that object name and type; `rows` and `status` use the result
    // directly, so renaming a widget in the dialog breaks them.
    template <class T> T* find(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    QStringList rows() const
    {
        QStringList texts;
        auto* list = find<QListWidget>("newsOutletList");
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    QString status() const { return find<QLabel>("newsOutletStatus")->text(); }
    // Finds a button by its visible text, for those the tests do not look up by object name. The
    // first match wins, and null means there is none.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

// Answers the next question box with the button.
void answerQuestion(QMessageBox::StandardButton answer)
{
    // Has to be called before the click that asks the question, since that click does not return
    // while the box is open. The zero timer then fires inside the box's own event loop. If no
    // message box is open at that moment, nothing is clicked.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            box->button(answer)->click();
    });
}

// Encodes a plain red picture in memory, because `setLogo` takes the bytes of an image file and
// not a QImage.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestOutletsDialog : public QObject {
    Q_OBJECT

private slots:
    // Sends QStandardPaths to its test locations before the first test, so that code taking its
    // folder from there keeps away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void emptyOpening();
    void openingCopiesProductionOutlets();
    void listMarksAndOrder();
    void savingChecksAndStores();
    void uncheckedOnlyLibrary();
    void removing();
    void readOnlyLibrary();
    void useOutlet();
};

void TestOutletsDialog::emptyOpening()
{
    Desk d;
    d.open();
    QCOMPARE(d.rows(), QStringList());
    QVERIFY(d.find<QLineEdit>("newsOutletName")->text().isEmpty());
    // QWidget::focusWidget names the child that has the focus or would get it, so this also holds
    // when the window did not become active.
    QCOMPARE(d.dialog->focusWidget(), d.find<QLineEdit>("newsOutletName"));
    QVERIFY(d.dialog->findChild<QCheckBox*>()->isChecked());
    QCOMPARE(d.dialog->windowTitle(), QStringLiteral("언론사 목록"));
    QCOMPARE(d.find<QLabel>("newsOutletLogo")->text(), QStringLiteral("로고 없음"));
}

void TestOutletsDialog::openingCopiesProductionOutlets()
{
    Desk d;
    d.addToProduction(outlet(QStringLiteral("o_00000001"), QStringLiteral("Alpha")));
    d.open();
    QCOMPARE(d.library.outlets.size(), 1);
    const QString file = d.folder.filePath(QStringLiteral("outlets.json"));
    QVERIFY(QFileInfo::exists(file));
    // With the file gone, its return would betray a save on the second opening, without comparing
    // contents or times.
    QFile::remove(file);
    d.dialog.reset();
    // Opening again with the outlet already there saves nothing.
    d.open();
    QVERIFY(!QFileInfo::exists(file));
    // Copying goes from the production to the library only, so neither opening may call an Outlet
    // function.
    QVERIFY(d.calls.isEmpty());
}

void TestOutletsDialog::listMarksAndOrder()
{
    Desk d;
    // The library holds its outlets out of name order and the production adds them out of order
    // too, so the sorted rows below cannot come from either order by chance. "o_a" is in both and
    // must be listed once.
    d.library.outlets = {outlet(QStringLiteral("o_b"), QStringLiteral("나라일보")),
                         outlet(QStringLiteral("o_a"), QStringLiteral("가람신문"), QStringLiteral("가람"))};
    d.addToProduction(outlet(QStringLiteral("o_c"), QStringLiteral("다솜방송")));
    d.addToProduction(outlet(QStringLiteral("o_a"), QStringLiteral("가람신문"), QStringLiteral("가람")));
    d.open();
    // The merge put o_c back in the library; take it out to leave it only in
    // the production.
    d.library.remove(QStringLiteral("o_c"));
    // The library was changed behind the dialog's back, so the list has to be rebuilt by hand.
    d.dialog->refreshList();
    // A dot marks an outlet in the production and four spaces one that is only in the library; a
    // short name follows in brackets. "o_c" appears although the library no longer has it, so the
    // list joins both sources.
    QCOMPARE(d.rows(), (QStringList{QStringLiteral("● 가람신문  (가람)"), QStringLiteral("    나라일보"),
                                    QStringLiteral("● 다솜방송")}));
    // The first row is current and fills the form.
    QCOMPARE(d.find<QLineEdit>("newsOutletName")->text(), QStringLiteral("가람신문"));
    // A click on the production-only outlet loads it.
    auto* list = d.find<QListWidget>("newsOutletList");
    // Item rectangles are in the coordinates of the viewport, so the click has to go there and not
    // to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(d.find<QLineEdit>("newsOutletName")->text(), QStringLiteral("다솜방송"));
    QVERIFY(d.dialog->findChild<QCheckBox*>()->isChecked());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // Loading a row also sets the check box from the production: the library-only outlet in row 1
    // clears it, after row 2 had left it checked.
    QVERIFY(!d.dialog->findChild<QCheckBox*>()->isChecked());
}

void TestOutletsDialog::savingChecksAndStores()
{
    Desk d;
    d.open();
    // A blank name: refused, nothing stored.
    d.dialog->setField(QStringLiteral("name"), QStringLiteral("   "));
    // Three spaces are text to the line edit but count as no name, and the refusal comes before
    // the library, its file or the engine is touched.
    QTest::mouseClick(d.find<QPushButton>("newsOutletSave"), Qt::LeftButton);
    QCOMPARE(d.status(), QStringLiteral("이름을 적어 주세요."));
    QVERIFY(d.library.outlets.isEmpty());
    QVERIFY(d.calls.isEmpty());
    QVERIFY(!QFileInfo::exists(d.folder.filePath(QStringLiteral("outlets.json"))));

    // 16 and 8 characters, typed, with a logo.
    test::typeText(d.find<QLineEdit>("newsOutletName"), QStringLiteral("가나다라마바사아자차카타파하거너더"));
    // Seventeen characters were typed and the last is dropped. The short name below loses two of
    // its ten in the same way.
    QCOMPARE(d.find<QLineEdit>("newsOutletName")->text().size(), 16);
    test::typeText(d.find<QLineEdit>("newsOutletShort"), QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(d.find<QLineEdit>("newsOutletShort")->text(), QStringLiteral("ABCDEFGH"));
    d.dialog->setLogo(pngBytes(512, 256));
    QVERIFY(!d.find<QLabel>("newsOutletLogo")->pixmap().isNull());
    d.dialog->setField(QStringLiteral("shape"), QStringLiteral("plain"));
    QTest::mouseClick(d.find<QPushButton>("newsOutletSave"), Qt::LeftButton);
    QCOMPARE(d.status(), QStringLiteral("저장했습니다."));
    QCOMPARE(d.calls, QStringList{QStringLiteral("OutletAdd")});
    QCOMPARE(d.library.outlets.size(), 1);
    // A copy, because its id is still needed after the next save, which changes the library again.
    const news::Outlet saved = d.library.outlets.first();
    QVERIFY(saved.id.startsWith(QLatin1String("o_")));
    QCOMPARE(saved.shape, news::OutletShape::Plain);
    QVERIFY(QFileInfo::exists(d.folder.filePath(QStringLiteral("outlets.json"))));
    // The logo is a file of its own, named after the outlet's id, so renaming the outlet does not
    // move it.
    QVERIFY(QFileInfo::exists(d.folder.filePath(QStringLiteral("outlets/%1.png").arg(saved.id))));
    const news::Outlet* inProduction = d.production().outlet(saved.id);
    QVERIFY(inProduction);
    QCOMPARE(inProduction->shortName, QStringLiteral("ABCDEFGH"));
    // The logo went in 512 pixels wide and reaches the production at 256, so it is scaled down on
    // the way.
    QCOMPARE(QImage::fromData(inProduction->logo).width(), 256);
    QCOMPARE(d.rows(), QStringList{QStringLiteral("● 가나다라마바사아자차카타파  (ABCDEFGH)")});

    // Saving again updates.
    d.calls.clear();
    d.dialog->setField(QStringLiteral("short"), QStringLiteral("AB"));
    QVERIFY(d.dialog->save());
    // The form still holds the outlet just saved, and its id is already in the production, so
    // saving calls OutletUpdate instead of adding a second one.
    QCOMPARE(d.calls, QStringList{QStringLiteral("OutletUpdate")});
    QCOMPARE(d.production().outlet(saved.id)->shortName, QStringLiteral("AB"));
}

void TestOutletsDialog::uncheckedOnlyLibrary()
{
    Desk d;
    d.open();
    d.dialog->setField(QStringLiteral("name"), QStringLiteral("Alpha"));
    // A check box only reacts to clicks on its box and label, and the default click in the middle
    // of a wide widget could miss both; (8, 8) is near its left edge.
    QTest::mouseClick(d.dialog->findChild<QCheckBox*>(), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!d.dialog->findChild<QCheckBox*>()->isChecked());
    QVERIFY(d.dialog->save());
    QVERIFY(d.calls.isEmpty());
    QCOMPARE(d.library.outlets.size(), 1);
    QVERIFY(d.production().outlets.isEmpty());
    QCOMPARE(d.rows(), QStringList{QStringLiteral("    Alpha")});
    // Checked again: added; unchecked: removed from the production only.
    d.dialog->setInProduction(true);
    QVERIFY(d.dialog->save());
    QCOMPARE(d.production().outlets.size(), 1);
    d.dialog->setInProduction(false);
    QVERIFY(d.dialog->save());
    // The call depends on the check box and on whether the production has the outlet. Unchecked
    // and absent called nothing above, checked and absent adds, unchecked and present removes.
    // `calls` is not cleared in between, so both appear here.
    QCOMPARE(d.calls, (QStringList{QStringLiteral("OutletAdd"), QStringLiteral("OutletRemove")}));
    QVERIFY(d.production().outlets.isEmpty());
    QCOMPARE(d.library.outlets.size(), 1);
}

void TestOutletsDialog::removing()
{
    Desk d;
    // "o_a" is in the library and the production and "o_b" only in the library, so the removals
    // below cover both kinds.
    d.library.outlets = {outlet(QStringLiteral("o_a"), QStringLiteral("Alpha")),
                         outlet(QStringLiteral("o_b"), QStringLiteral("Beta"))};
    d.addToProduction(outlet(QStringLiteral("o_a"), QStringLiteral("Alpha")));
    d.open();
    QCOMPARE(d.find<QLineEdit>("newsOutletName")->text(), QStringLiteral("Alpha"));
    // No changes nothing.
    answerQuestion(QMessageBox::No);
    QTest::mouseClick(d.button(QStringLiteral("삭제")), Qt::LeftButton);
    QCOMPARE(d.library.outlets.size(), 2);
    QVERIFY(d.calls.isEmpty());
    // Yes removes it from both.
    answerQuestion(QMessageBox::Yes);
    QTest::mouseClick(d.button(QStringLiteral("삭제")), Qt::LeftButton);
    QCOMPARE(d.library.outlets.size(), 1);
    QCOMPARE(d.calls, QStringList{QStringLiteral("OutletRemove")});
    QVERIFY(d.production().outlets.isEmpty());
    QCOMPARE(d.rows(), QStringList{QStringLiteral("    Beta")});
    // After a removal the outlet that remains becomes current and fills the form, so the next
    // removal applies to Beta without a click.
    QCOMPARE(d.find<QLineEdit>("newsOutletName")->text(), QStringLiteral("Beta"));
    // The last one: an empty form with the focus in the name.
    QVERIFY(d.dialog->removeSelected(false));
    QVERIFY(d.rows().isEmpty());
    QCOMPARE(d.dialog->focusWidget(), d.find<QLineEdit>("newsOutletName"));
    // With no outlet left to remove, the call returns false. No answer is queued for these calls
    // either, so with `false` the removal has to go through without a question box.
    QVERIFY(!d.dialog->removeSelected(false));
    // "새 언론사" empties the form.
    d.dialog->setField(QStringLiteral("name"), QStringLiteral("x"));
    QTest::mouseClick(d.button(QStringLiteral("새 언론사")), Qt::LeftButton);
    QVERIFY(d.find<QLineEdit>("newsOutletName")->text().isEmpty());
}

void TestOutletsDialog::readOnlyLibrary()
{
    Desk d;
    d.library.outlets = {outlet(QStringLiteral("o_a"), QStringLiteral("Alpha"))};
    d.addToProduction(outlet(QStringLiteral("o_a"), QStringLiteral("Alpha")));
    d.open();
    // A folder without write permission; root writes there anyway, so it
    // gets a library folder that is a regular file instead.
    const bool root = geteuid() == 0;
    if (root) {
        QFile blocker(d.folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // Nothing can be created below a path that is a regular file, not even by root. Only the
        // name is needed, so the file may close at the end of this block.
        d.library.folder = blocker.fileName();
    } else {
        // Set only after the dialog is open, and "o_a" is already in the library, so the first
        // write to fail is the one of `save` below.
        QFile::setPermissions(d.folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString cannot = QStringLiteral("언론사 목록 파일을 쓸 수 없습니다: ");
    // Saving: the library's error, the production untouched.
    d.dialog->setField(QStringLiteral("name"), QStringLiteral("Alpha 2"));
    // The library is written first and the production changed only if that worked, so a failed
    // save leaves "o_a" there under its old name.
    QVERIFY(!d.dialog->save());
    QVERIFY(d.status().startsWith(cannot));
    QVERIFY(d.calls.isEmpty());
    QCOMPARE(d.production().outlet(QStringLiteral("o_a"))->name, QStringLiteral("Alpha"));
    // Removing: gone from the list and the production, and the failure said.
    QVERIFY(d.dialog->removeSelected(false));
    QVERIFY(d.status().startsWith(cannot));
    // Removing treats the same failure differently: it returns true and still takes the outlet out
    // of the production, and the status line carries the write error.
    QCOMPARE(d.calls, QStringList{QStringLiteral("OutletRemove")});
    // The temporary folder needs its write permission back so that QTemporaryDir can delete its
    // contents when the Desk goes.
    QFile::setPermissions(d.folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestOutletsDialog::useOutlet()
{
    Desk d;
    // The editor's own library, not the one of the Desk: every call gives the same object, so what
    // is put in here outlives this test.
    news::OutletLibrary* library = ui::quotecardsui::outletLibrary();
    QVERIFY(library);
    QCOMPARE(ui::quotecardsui::outletLibrary(), library);
    library->upsert(outlet(QStringLiteral("o_lib"), QStringLiteral("Library")));
    d.addToProduction(outlet(QStringLiteral("o_prod"), QStringLiteral("Production")));
    // Already in the production: the id, no call.
    QCOMPARE(ui::quotecardsui::useOutlet(d.rig.engine, QStringLiteral("o_prod")), QStringLiteral("o_prod"));
    QVERIFY(d.calls.isEmpty());
    // Only in the library: added.
    QCOMPARE(ui::quotecardsui::useOutlet(d.rig.engine, QStringLiteral("o_lib")), QStringLiteral("o_lib"));
    // The outlet was only in the shared library, so `useOutlet` had to copy it into the production
    // before its id could be used there.
    QCOMPARE(d.calls, QStringList{QStringLiteral("OutletAdd")});
    QCOMPARE(d.production().outlet(QStringLiteral("o_lib"))->name, QStringLiteral("Library"));
    // Neither: empty, no call.
    d.calls.clear();
    QVERIFY(ui::quotecardsui::useOutlet(d.rig.engine, QStringLiteral("o_none")).isEmpty());
    QVERIFY(d.calls.isEmpty());
    // Takes the entry out again, since the shared library is not discarded with the Desk.
    library->remove(QStringLiteral("o_lib"));
}

// Widgets need a QApplication, which this macro creates. The tests run in the order of their slots
// and share nothing but the editor's library.
QTEST_MAIN(TestOutletsDialog)
#include "tst_outletsdialog.moc"
