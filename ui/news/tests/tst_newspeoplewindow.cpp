// The people window offscreen over an engine with the news area and a
// library in a temporary folder, with real clicks and keys: which people the
// list, the form and the cast boxes show from which store, what saving,
// removing and casting send to the engine and write to the library, the
// search, the photo and its focus point, the rebuild once per burst of
// engine signals, failures in the status line, and the one window per run.
#include "engine/tests/enginefixture.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/tests/newsareas.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newsui.h"
#include "ui/news/tests/operatorcalls.h"
#include "ui/news/tests/typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tolv;
using ui::NewsPeopleDialog;

namespace {

news::Person person(const QString& id, const QString& name, const QString& affiliation = QString(),
                    const QString& title = QString())
{
    news::Person p;
    p.id = id;
    p.name = name;
    p.affiliation = affiliation;
    p.title = title;
    return p;
}

// An engine with two inputs, a library in its own folder and the window
// over both, with what the window sends recorded.
struct Desk {
    test::Rig rig;
    test::OperatorCalls calls{rig.engine};
    QList<test::OperatorCalls::Call>& sent = calls.sent;
    QUuid cam1 = rig.add(QStringLiteral("Cam 1"), InputType::Camera);
    QUuid cam2 = rig.add(QStringLiteral("Cam 2"), InputType::Camera);
    QTemporaryDir folder;
    news::PeopleLibrary library{folder.path()};
    std::unique_ptr<NewsPeopleDialog> dialog;
    QStringList files; // what the file seam answers, first to last
    QList<bool> answers; // what the question seam answers
    int questions = 0;

    news::ProductionNews& production() { return news::newsAreaOf(rig.engine)->mutableProduction(); }
    NewsPeopleDialog* open(news::PeopleLibrary* with)
    {
        dialog = std::make_unique<NewsPeopleDialog>(rig.engine, with, nullptr);
        dialog->setAsks({[this](QWidget*, const QString&, const QString&) {
                             return files.isEmpty() ? QString() : files.takeFirst();
                         },
                         [this](QWidget*, const QString&, const QString&) {
                             ++questions;
                             return !answers.isEmpty() && answers.takeFirst();
                         }});
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the window did not become active");
        return dialog.get();
    }
    NewsPeopleDialog* open() { return open(&library); }

    template <class T> T* find(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    QListWidget* list() const { return find<QListWidget>("newsPeopleList"); }
    QTableWidget* cast() const { return find<QTableWidget>("newsCast"); }
    QComboBox* castBox(int row) const { return qobject_cast<QComboBox*>(cast()->cellWidget(row, 1)); }
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        qWarning("no button %s", qPrintable(text));
        return nullptr;
    }
    QCheckBox* useBox() const
    {
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == QStringLiteral("이 프리셋에서 사용"))
                return box;
        }
        return nullptr;
    }
    QLineEdit* search() const
    {
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
            if (edit->placeholderText() == QStringLiteral("이름·소속 찾기"))
                return edit;
        }
        return nullptr;
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.append(list()->item(i)->text());
        return texts;
    }
    QString status() const { return find<QLabel>("newsPersonStatus")->text(); }
    void click(const QString& text) { QTest::mouseClick(button(text), Qt::LeftButton); }
    // On the box's indicator.
    void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    void clickRow(int row)
    {
        QListWidget* l = list();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    // Replaces a field's text by typing.
    void type(QLineEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        test::typeText(edit, text);
    }
    // Picks a cast box entry in its pop-up with the mouse.
    void pick(int row, int entry)
    {
        QComboBox* combo = castBox(row);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect rect = view->visualRect(view->model()->index(entry, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(!view->isVisible());
    }
    QStringList functions() const { return calls.functions(); }
};

void pressAt(QWidget* widget, QPointF at, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QString writePicture(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

} // namespace

class NewsPeopleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyStoresStartANewPerson();
    void aPersonInBothStores();
    void aProductionOnlyPerson();
    void search_data();
    void search();
    void aHiddenPersonIsStillSaved();
    void aNameOfSpacesOnly();
    void theUseBox();
    void vocabularySplit();
    void newPersonThenTheSameRow();
    void castLinks();
    void anUnknownPersonShowsNone();
    void oneRebuildPerBurst();
    void photoAndFocus();
    void setFieldKeys();
    void removing();
    void failuresShowInTheStatusLine();
    void oneWindowPerProgram();
};

void NewsPeopleTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
}

void NewsPeopleTest::emptyStoresStartANewPerson()
{
    Desk desk;
    NewsPeopleDialog* dialog = desk.open();
    QCOMPARE(desk.list()->count(), 0);
    QVERIFY(dialog->selectedId().isEmpty());
    QCOMPARE(QApplication::focusWidget(), desk.find<QLineEdit>("newsPersonName"));
    QVERIFY(desk.useBox()->isChecked());
    QVERIFY(dialog->displayPreview().isEmpty());
    QCOMPARE(desk.cast()->rowCount(), 2);
    QCOMPARE(desk.cast()->item(1, 0)->text(), QStringLiteral("2  Cam 2"));
    QCOMPARE(desk.castBox(0)->count(), 1);
    QCOMPARE(desk.castBox(0)->currentText(), QStringLiteral("(없음)"));
    // The photo view: its grey ground with the grey-blue "사진 없음" in the
    // middle, no focus marker.
    const QImage view = desk.find<QLabel>("newsPersonPhoto")->grab().toImage();
    QCOMPARE(view.size(), QSize(128, 128));
    QCOMPARE(view.pixelColor(2, 2), QColor(0xd5, 0xdb, 0xe2));
    int text = 0;
    int orange = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            const QColor c = view.pixelColor(x, y);
            if (c.red() < 0xa0 && c.blue() > c.red())
                ++text;
            if (c.red() > 0xe0 && c.blue() < 0x60)
                ++orange;
        }
    }
    QVERIFY(text > 10);
    QCOMPARE(orange, 0);
    QVERIFY(desk.sent.isEmpty());
}

void NewsPeopleTest::aPersonInBothStores()
{
    Desk desk;
    desk.library.people = {person(QStringLiteral("kim"), QStringLiteral("김철수"), QStringLiteral("가일보"),
                                  QStringLiteral("기자"))};
    desk.production().people = {person(QStringLiteral("kim"), QStringLiteral("김철수"), QStringLiteral("나방송"),
                                       QStringLiteral("부장"))};
    NewsPeopleDialog* dialog = desk.open();
    QCOMPARE(desk.rows(), QStringList{QStringLiteral("● 김철수  가일보기자")});
    QCOMPARE(desk.castBox(0)->itemText(1), QStringLiteral("김철수 (기자)"));
    QCOMPARE(desk.castBox(0)->count(), 2);
    // The form holds the production's copy.
    QCOMPARE(dialog->selectedId(), QStringLiteral("kim"));
    QCOMPARE(desk.find<QLineEdit>("newsPersonName")->text(), QStringLiteral("김철수"));
    QCOMPARE(dialog->formPerson().title, QStringLiteral("부장"));
    QCOMPARE(dialog->formPerson().affiliation, QStringLiteral("나방송"));
    QCOMPARE(dialog->displayPreview(), QStringLiteral("이름표: 김철수 | 나방송부장"));
    QVERIFY(desk.useBox()->isChecked());
}

void NewsPeopleTest::aProductionOnlyPerson()
{
    Desk desk;
    desk.production().people = {person(QStringLiteral("lee"), QStringLiteral("이영희"), QStringLiteral("연구소"),
                                       QStringLiteral("소장"))};
    NewsPeopleDialog* dialog = desk.open();
    // A syllable both share where they meet is written once.
    QCOMPARE(desk.rows(), QStringList{QStringLiteral("● 이영희  연구소장")});
    QCOMPARE(dialog->selectedId(), QStringLiteral("lee"));
    QVERIFY(desk.useBox()->isChecked());
    desk.click(QStringLiteral("저장"));
    QCOMPARE(desk.status(), QStringLiteral("저장했습니다."));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonUpdate")});
    QVERIFY(desk.library.find(QStringLiteral("lee")));
    // On disk too.
    news::PeopleLibrary reread(desk.folder.path());
    QVERIFY(reread.load(nullptr));
    QCOMPARE(reread.people.size(), 1);
    QCOMPARE(reread.people.first().title, QStringLiteral("소장"));
}

void NewsPeopleTest::search_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing") << "" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("affiliation, other case") << "SEOUL" << QStringList{"alpha"};
    QTest::newRow("name, other case") << "gAm" << QStringList{"gamma"};
    QTest::newRow("blanks around") << "  beta " << QStringList{"beta"};
    QTest::newRow("title only") << "chief" << QStringList{};
}

void NewsPeopleTest::search()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    Desk desk;
    desk.library.people = {person(QStringLiteral("gamma"), QStringLiteral("Gamma"), QStringLiteral("Busan"),
                                  QStringLiteral("Chief")),
                           person(QStringLiteral("alpha"), QStringLiteral("Alpha"), QStringLiteral("Seoul Times")),
                           person(QStringLiteral("beta"), QStringLiteral("Beta"), QString(), QStringLiteral("chief"))};
    desk.open();
    desk.type(desk.search(), filter);
    QStringList ids;
    for (int i = 0; i < desk.list()->count(); ++i)
        ids.append(desk.list()->item(i)->data(Qt::UserRole).toString());
    QCOMPARE(ids, shown);
}

void NewsPeopleTest::aHiddenPersonIsStillSaved()
{
    Desk desk;
    desk.library.people = {person(QStringLiteral("alpha"), QStringLiteral("Alpha"))};
    NewsPeopleDialog* dialog = desk.open();
    QCOMPARE(dialog->selectedId(), QStringLiteral("alpha"));
    desk.type(desk.search(), QStringLiteral("zzz"));
    QCOMPARE(desk.list()->count(), 0);
    QVERIFY(!desk.list()->currentItem());
    auto* title = dialog->findChildren<QLineEdit*>().at(3); // search, name, affiliation, title
    QCOMPARE(title->placeholderText(), QStringLiteral("예: 소장 (12자까지)"));
    desk.type(title, QStringLiteral("Editor"));
    QCOMPARE(desk.find<QLineEdit>("newsPersonName")->text(), QStringLiteral("Alpha"));
    desk.click(QStringLiteral("저장"));
    QCOMPARE(desk.status(), QStringLiteral("저장했습니다."));
    QCOMPARE(desk.library.find(QStringLiteral("alpha"))->title, QStringLiteral("Editor"));
    QCOMPARE(desk.library.people.size(), 1);
    // A library-only person: the use box was clear, so only the library.
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(desk.production().people.isEmpty());
}

void NewsPeopleTest::aNameOfSpacesOnly()
{
    Desk desk;
    NewsPeopleDialog* dialog = desk.open();
    desk.type(desk.find<QLineEdit>("newsPersonName"), QStringLiteral("   "));
    QVERIFY(!dialog->save());
    QCOMPARE(desk.status(), QStringLiteral("이름을 적어 주세요."));
    QVERIFY(desk.library.people.isEmpty());
    QVERIFY(!QFile::exists(desk.folder.filePath(QStringLiteral("people.json"))));
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(dialog->selectedId().isEmpty());
}

void NewsPeopleTest::theUseBox()
{
    // A library-only person saved with the box cleared: the library only.
    {
        Desk desk;
        desk.library.people = {person(QStringLiteral("lib"), QStringLiteral("Lib"))};
        desk.open();
        QVERIFY(!desk.useBox()->isChecked());
        desk.click(QStringLiteral("저장"));
        QCOMPARE(desk.status(), QStringLiteral("저장했습니다."));
        QVERIFY(desk.sent.isEmpty());
        QVERIFY(QFile::exists(desk.folder.filePath(QStringLiteral("people.json"))));
        // Checked again: the production gets the person, and the mark.
        desk.clickBox(desk.useBox());
        desk.click(QStringLiteral("저장"));
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonAdd")});
        QVERIFY(desk.production().person(QStringLiteral("lib")));
        QCOMPARE(desk.rows(), QStringList{QStringLiteral("● Lib  ")});
    }
    // A production person with the box cleared: removed from the production
    // with its cast links, kept in the library; the mark goes.
    Desk desk;
    desk.production().people = {person(QStringLiteral("pro"), QStringLiteral("Pro"), QStringLiteral("KBC"))};
    desk.rig.item(desk.cam2).news.person = QStringLiteral("pro");
    desk.open();
    QCOMPARE(desk.rows(), QStringList{QStringLiteral("● Pro  KBC")});
    QCOMPARE(desk.castBox(1)->currentText(), QStringLiteral("Pro"));
    desk.clickBox(desk.useBox());
    desk.click(QStringLiteral("저장"));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonRemove")});
    QCOMPARE(desk.sent.first().value, QStringLiteral("pro"));
    QVERIFY(desk.production().people.isEmpty());
    QVERIFY(desk.rig.engine.input(desk.cam2)->news.person.isEmpty());
    QVERIFY(desk.library.find(QStringLiteral("pro")));
    QTRY_COMPARE(desk.rows(), QStringList{QStringLiteral("    Pro  KBC")});
    QCOMPARE(desk.castBox(1)->currentIndex(), 0);
}

void NewsPeopleTest::vocabularySplit()
{
    Desk desk;
    NewsPeopleDialog* dialog = desk.open();
    desk.type(desk.find<QLineEdit>("newsPersonName"), QStringLiteral("Kim"));
    // The sixth edit of the form, after the search edit.
    QLineEdit* vocab = dialog->findChildren<QLineEdit*>().at(6);
    QCOMPARE(vocab->placeholderText(), QStringLiteral("쉼표로 구분: 라이브 자막 인식 힌트"));
    desk.type(vocab, QStringLiteral(" one , ,two,,  three four ,"));
    QCOMPARE(dialog->formPerson().vocab, (QStringList{"one", "two", "three four"}));
    QVERIFY(dialog->save());
    QCOMPARE(desk.library.people.size(), 1);
    QCOMPARE(desk.library.people.first().vocab, (QStringList{"one", "two", "three four"}));
    QVERIFY(desk.library.people.first().id.startsWith(QLatin1String("p_")));
    QCOMPARE(dialog->selectedId(), desk.library.people.first().id);
    // The saved person is the list's current item; the form kept its text.
    QCOMPARE(desk.list()->currentItem()->data(Qt::UserRole).toString(), dialog->selectedId());
    QCOMPARE(vocab->text(), QStringLiteral(" one , ,two,,  three four ,"));
    const QJsonObject added = QJsonDocument::fromJson(desk.sent.first().value.toUtf8()).object();
    QCOMPARE(added.value(QLatin1String("name")).toString(), QStringLiteral("Kim"));
}

void NewsPeopleTest::newPersonThenTheSameRow()
{
    Desk desk;
    desk.library.people = {person(QStringLiteral("a"), QStringLiteral("Ann")), person(QStringLiteral("b"), QStringLiteral("Bob"))};
    NewsPeopleDialog* dialog = desk.open();
    auto* name = desk.find<QLineEdit>("newsPersonName");
    QCOMPARE(name->text(), QStringLiteral("Ann"));
    desk.click(QStringLiteral("새 인물"));
    QVERIFY(dialog->selectedId().isEmpty());
    QVERIFY(name->text().isEmpty());
    QVERIFY(desk.useBox()->isChecked());
    QCOMPARE(QApplication::focusWidget(), name);
    // The row that was current does not load again ...
    desk.clickRow(0);
    QVERIFY(name->text().isEmpty());
    // ... until another row was current first.
    desk.clickRow(1);
    QCOMPARE(name->text(), QStringLiteral("Bob"));
    desk.clickRow(0);
    QCOMPARE(name->text(), QStringLiteral("Ann"));
    QCOMPARE(dialog->selectedId(), QStringLiteral("a"));
}

void NewsPeopleTest::castLinks()
{
    Desk desk;
    desk.library.people = {person(QStringLiteral("lib"), QStringLiteral("Lib"), QString(), QStringLiteral("Host"))};
    desk.open();
    QCOMPARE(desk.castBox(0)->itemText(1), QStringLiteral("Lib (Host)"));
    // A library-only person: added to the production, then linked.
    desk.pick(0, 1);
    QCOMPARE(desk.functions(), (QStringList{"PersonAdd", "PersonAssign"}));
    QCOMPARE(desk.sent.at(1).input, desk.cam1.toString(QUuid::WithoutBraces));
    QCOMPARE(desk.sent.at(1).value, QStringLiteral("lib"));
    QCOMPARE(desk.rig.engine.input(desk.cam1)->news.person, QStringLiteral("lib"));
    QTRY_COMPARE(desk.rows(), QStringList{QStringLiteral("● Lib  Host")});
    QCOMPARE(desk.castBox(0)->currentIndex(), 1);
    // The entry already shown: linked again.
    desk.sent.clear();
    desk.pick(0, 1);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonAssign")});
    // "(없음)": only the link, with an empty value.
    desk.sent.clear();
    desk.pick(0, 0);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonAssign")});
    QVERIFY(desk.sent.first().value.isEmpty());
    QVERIFY(desk.rig.engine.input(desk.cam1)->news.person.isEmpty());
    QVERIFY(desk.status().isEmpty());

    // Without a library, a person outside the production is not offered,
    // and assigning one sends nothing.
    Desk bare;
    NewsPeopleDialog* dialog = bare.open(nullptr);
    QCOMPARE(bare.castBox(0)->count(), 1);
    dialog->assign(bare.cam1, QStringLiteral("lib"));
    QVERIFY(bare.sent.isEmpty());
    QVERIFY(bare.status().isEmpty());
}

void NewsPeopleTest::anUnknownPersonShowsNone()
{
    Desk desk;
    desk.production().people = {person(QStringLiteral("kim"), QStringLiteral("Kim"))};
    desk.rig.item(desk.cam1).news.person = QStringLiteral("ghost");
    desk.rig.item(desk.cam2).news.person = QStringLiteral("KIM"); // ids keep their case
    desk.open();
    QCOMPARE(desk.castBox(0)->currentIndex(), 0);
    QCOMPARE(desk.castBox(0)->currentText(), QStringLiteral("(없음)"));
    QCOMPARE(desk.castBox(1)->currentIndex(), 0);
}

void NewsPeopleTest::oneRebuildPerBurst()
{
    Desk desk;
    desk.production().people = {person(QStringLiteral("kim"), QStringLiteral("Kim"))};
    desk.open();
    QSignalSpy resets(desk.list()->model(), &QAbstractItemModel::modelReset);
    QComboBox* before = desk.castBox(0);
    // One call that emits the input-list and the news signals.
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("PersonAssign"), desk.cam1.toString(QUuid::WithoutBraces),
                                     QStringLiteral("kim"))
                .ok);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(desk.castBox(0), before);
    QTRY_COMPARE(resets.count(), 1);
    QCOMPARE(desk.castBox(0)->currentText(), QStringLiteral("Kim"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 1);
}

void NewsPeopleTest::photoAndFocus()
{
    Desk desk;
    NewsPeopleDialog* dialog = desk.open();
    auto* view = desk.find<QLabel>("newsPersonPhoto");
    // Without a photo a press changes nothing.
    pressAt(view, QPointF(0, 0), Qt::LeftButton);
    QCOMPARE(dialog->focusPoint(), QPointF(0.5, 0.36));
    // A wide picture: cut to a square around (0.5, 0.36) of it.
    QTemporaryDir dir;
    desk.files = {writePicture(dir.filePath(QStringLiteral("wide.png")), QSize(300, 200), Qt::red)};
    desk.click(QStringLiteral("사진 고르기..."));
    QVERIFY(!dialog->photo().isEmpty());
    QCOMPARE(QImage::fromData(dialog->photo()).size(), QSize(200, 200));
    QCOMPARE(dialog->focusPoint(), QPointF(0.5, 0.36));
    QVERIFY(desk.status().isEmpty());
    // The picture and the orange marker are drawn.
    const QImage shown = view->grab().toImage();
    QVERIFY(shown.pixelColor(2, 2).red() > 0xf0 && shown.pixelColor(2, 2).green() < 0x10);
    QCOMPARE(shown.pixelColor(64, int(0.36 * 128) - 16 + 3).red(), 0xf0);
    // A press at the top left corner, with any button (Qt Test takes the
    // point (0, 0) for the middle, so the press goes as an event).
    pressAt(view, QPointF(0, 0), Qt::RightButton);
    QCOMPARE(dialog->focusPoint(), QPointF(0.0, 0.0));
    // "사진 지우기" keeps the focus point.
    desk.click(QStringLiteral("사진 지우기"));
    QVERIFY(dialog->photo().isEmpty());
    QCOMPARE(dialog->focusPoint(), QPointF(0.0, 0.0));
    // A cancelled choice changes nothing; nor does a file with no picture.
    desk.click(QStringLiteral("사진 고르기..."));
    QVERIFY(desk.status().isEmpty());
    const QByteArray kept = dialog->photo();
    QFile text(dir.filePath(QStringLiteral("not.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    desk.files = {text.fileName()};
    desk.click(QStringLiteral("사진 고르기..."));
    QCOMPARE(desk.status(), QStringLiteral("사진을 읽을 수 없습니다."));
    QCOMPARE(dialog->photo(), kept);
    QCOMPARE(dialog->focusPoint(), QPointF(0.0, 0.0));
    // A new photo starts from (0.5, 0.36) again; saving stores it.
    desk.files = {writePicture(dir.filePath(QStringLiteral("tall.jpg")), QSize(100, 400), Qt::blue)};
    desk.click(QStringLiteral("사진 고르기..."));
    QCOMPARE(QImage::fromData(dialog->photo()).size(), QSize(100, 100));
    // Square cut at top round(0.36 * 400 - 50) = 94: the face at 50 of 100.
    QCOMPARE(dialog->focusPoint().x(), 0.5);
    QVERIFY(qAbs(dialog->focusPoint().y() - 0.5) < 0.011);
    desk.type(desk.find<QLineEdit>("newsPersonName"), QStringLiteral("Pic"));
    QVERIFY(dialog->save());
    QCOMPARE(desk.library.people.first().photo, dialog->photo());
    QVERIFY(!desk.production().people.first().photo.isEmpty());
}

void NewsPeopleTest::setFieldKeys()
{
    Desk desk;
    NewsPeopleDialog* dialog = desk.open();
    dialog->setField(QStringLiteral("snsVerified"), QStringLiteral("TRUE"));
    QVERIFY(dialog->formPerson().snsVerified);
    dialog->setField(QStringLiteral("snsVerified"), QStringLiteral("yes"));
    QVERIFY(!dialog->formPerson().snsVerified);
    dialog->setField(QStringLiteral("snsVerified"), QStringLiteral("1"));
    QVERIFY(dialog->formPerson().snsVerified);
    // As typed: the preview follows, also with an empty name.
    dialog->setField(QStringLiteral("affiliation"), QStringLiteral("연구소"));
    QCOMPARE(dialog->displayPreview(), QStringLiteral("이름표:  | 연구소"));
    dialog->setField(QStringLiteral("name"), QStringLiteral("홍길동"));
    dialog->setField(QStringLiteral("title"), QStringLiteral("소장"));
    QCOMPARE(dialog->displayPreview(), QStringLiteral("이름표: 홍길동 | 연구소장"));
    // Only "short" is the short line; any other key is the account label.
    dialog->setField(QStringLiteral("shortDisplay"), QStringLiteral("계정"));
    dialog->setField(QStringLiteral("short"), QStringLiteral("홍 소장"));
    QCOMPARE(dialog->formPerson().sns, QStringLiteral("계정"));
    QCOMPARE(dialog->formPerson().shortDisplay, QStringLiteral("홍 소장"));
    // And the typography tidying ran on the field when "typing" ended.
    dialog->setField(QStringLiteral("snsPosted"), QStringLiteral("  3:12  PM "));
    QCOMPARE(dialog->formPerson().snsPosted, QStringLiteral("3:12 PM"));
    QCOMPARE(dialog->findChildren<QLineEdit*>().at(11)->text(), QStringLiteral("3:12 PM"));
}

void NewsPeopleTest::removing()
{
    Desk desk;
    desk.library.people = {person(QStringLiteral("a"), QStringLiteral("Ann")),
                           person(QStringLiteral("b"), QStringLiteral("Bob"), QStringLiteral("Seoul"))};
    desk.production().people = {person(QStringLiteral("b"), QStringLiteral("Bob"))};
    desk.rig.item(desk.cam1).news.person = QStringLiteral("b");
    NewsPeopleDialog* dialog = desk.open();
    desk.clickRow(1);
    QCOMPARE(dialog->selectedId(), QStringLiteral("b"));
    // "No" keeps everyone.
    desk.answers = {false};
    desk.click(QStringLiteral("삭제"));
    QCOMPARE(desk.questions, 1);
    QCOMPARE(desk.library.people.size(), 2);
    QVERIFY(desk.sent.isEmpty());
    // "Yes": out of both stores with its cast link; row 0 loads.
    desk.answers = {true};
    desk.click(QStringLiteral("삭제"));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonRemove")});
    QVERIFY(!desk.library.find(QStringLiteral("b")));
    QVERIFY(desk.production().people.isEmpty());
    QVERIFY(desk.rig.engine.input(desk.cam1)->news.person.isEmpty());
    QCOMPARE(desk.rows(), QStringList{QStringLiteral("    Ann  ")});
    QCOMPARE(dialog->selectedId(), QStringLiteral("a"));
    QCOMPARE(desk.find<QLineEdit>("newsPersonName")->text(), QStringLiteral("Ann"));
    news::PeopleLibrary reread(desk.folder.path());
    QVERIFY(reread.load(nullptr));
    QCOMPARE(reread.people.size(), 1);
    // The last person the search lets through: the new-person state,
    // although the search hides others; without asking.
    desk.library.people.append(person(QStringLiteral("c"), QStringLiteral("Cid")));
    dialog->refreshList();
    desk.type(desk.search(), QStringLiteral("ann"));
    QVERIFY(dialog->removeSelected(false));
    QCOMPARE(desk.questions, 2);
    QCOMPARE(desk.list()->count(), 0);
    QVERIFY(dialog->selectedId().isEmpty());
    QVERIFY(desk.find<QLineEdit>("newsPersonName")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), desk.find<QLineEdit>("newsPersonName"));
    // Nothing selected: nothing asked, nothing done.
    QVERIFY(!dialog->removeSelected(true));
    QCOMPARE(desk.questions, 2);
    QCOMPARE(desk.library.people.size(), 1);
}

void NewsPeopleTest::failuresShowInTheStatusLine()
{
    // A people file that could not be read is not overwritten: saving says
    // so, and the production is left alone.
    Desk desk;
    QFile broken(desk.folder.filePath(QStringLiteral("people.json")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    QVERIFY(!desk.library.load(nullptr));
    NewsPeopleDialog* dialog = desk.open();
    desk.type(desk.find<QLineEdit>("newsPersonName"), QStringLiteral("Kim"));
    QVERIFY(!dialog->save());
    QVERIFY(desk.status().startsWith(QStringLiteral("인물 목록 파일을 쓸 수 없습니다: ")));
    QVERIFY(desk.status().contains(QStringLiteral("읽지 못해")));
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(dialog->selectedId().isEmpty());
    // Removing then fails to write the library: said, not shown as done.
    desk.production().people = {person(QStringLiteral("kim"), QStringLiteral("Kim"))};
    dialog->selectPerson(QStringLiteral("kim"));
    QVERIFY(!dialog->removeSelected(false));
    QVERIFY(desk.status().startsWith(QStringLiteral("삭제하지 못했습니다: ")));
    QVERIFY(desk.status().contains(QStringLiteral("읽지 못해")));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("PersonRemove")});
    QFile kept(broken.fileName());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ not json"));

    // The engine refuses a link: its message as it comes.
    Desk refused;
    refused.production().people = {person(QStringLiteral("kim"), QStringLiteral("Kim"))};
    NewsPeopleDialog* other = refused.open(nullptr);
    other->assign(QUuid::createUuid(), QStringLiteral("kim"));
    QCOMPARE(refused.functions(), QStringList{QStringLiteral("PersonAssign")});
    QVERIFY2(refused.status().startsWith(QStringLiteral("Input not found")), qPrintable(refused.status()));
}

void NewsPeopleTest::oneWindowPerProgram()
{
    Desk desk;
    QWidget main;
    NewsPeopleDialog* first = NewsPeopleDialog::open(desk.rig.engine, &main);
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &main);
    QVERIFY(first->isVisible());
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(NewsPeopleDialog::open(desk.rig.engine, nullptr), first);
    QCOMPARE(main.findChildren<NewsPeopleDialog*>().size(), 1);
    QPointer<NewsPeopleDialog> guard(first);
    first->close();
    QTRY_VERIFY(!guard);
    NewsPeopleDialog* second = NewsPeopleDialog::open(desk.rig.engine, nullptr);
    QVERIFY(second);
    QVERIFY(!second->parentWidget());
    delete second;
}

QTEST_MAIN(NewsPeopleTest)
#include "tst_newspeoplewindow.moc"
