// The add-input forms offscreen: the factory and the kit's form registry,
// the path forms (values, recent lists, Clear, Browse in folder mode), the
// list form, and the picker adding photo folders and image sequences
// through an engine with the extras area.
#include "engine/engine.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/kit/parts/addinputparts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QSet>

#include <algorithm>

using namespace tolv;
using Picker = ui::InputSelectDialog;

namespace {

// A form of the kit's registry that answers a fixed value.
class FixedForm : public ui::InputForm {
public:
    // Takes the answer by value and moves it in; the parent owns the form in the usual Qt way.
    FixedForm(QWidget* parent, QString value)
        : InputForm(parent)
        , value_(std::move(value))
    {
    }
    // The answer is the same at any time, so a test can tell from it which registered factory made
    // the form.
    QString addInputValue() const override { return value_; }

private:
    QString value_;
};

// Returns the first match at any depth, or null when nothing matches, so callers check the result
// or rely on the widget being there. Callers name W explicitly, because it cannot be deduced from
// a lambda passed as a std::function.
template <class W> W* child(QWidget& root, const std::function<bool(W*)>& test)
{
    for (W* widget : root.findChildren<W*>()) {
        if (test(widget))
            return widget;
    }
    return nullptr;
}

// Finds a button by its exact label. When several carry the same text the first one wins, so pass
// the form itself as root rather than a parent that holds several forms.
QPushButton* button(QWidget& root, const QString& text)
{
    return child<QPushButton>(root, [&](QPushButton* b) { return b->text() == text; });
}

// The visible texts from top to bottom. Paths in these lists appear with native separators, which
// is why the expected values are converted before they are compared.
QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Creates or overwrites a file of one byte. The name looks right but the content is no picture,
// video or presentation, so a form that accepts such a file judges it by name and existence, not
// by reading it.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// The tests share the folder made in initTestCase and treat it as read-only; the settings are
// emptied between them, so the order of the tests does not matter for the recent lists.
class InputFormsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid() && settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        test::installExtrasArea();
        QDir root(dir_.path());
        QVERIFY(root.mkdir(QStringLiteral("photos")) && root.mkdir(QStringLiteral("empty"))
                && root.mkdir(QStringLiteral("sequence")));
        // One byte each, yet the folder counts as holding two photos in the tests below: here the
        // file name decides, not the content.
        QVERIFY(touch(dir_.filePath(QStringLiteral("photos/b.jpg"))));
        QVERIFY(touch(dir_.filePath(QStringLiteral("photos/a.png"))));
        // This folder is not empty on disk. Its text file separates "no photos in it" from
        // "nothing in it".
        QVERIFY(touch(dir_.filePath(QStringLiteral("empty/notes.txt"))));
        // The sequence form refuses a picture it cannot open, so these files need real image
        // content, unlike the ones written by touch().
        QImage shot(32, 18, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        // The number is padded with zeros to four digits, giving shot0001.png to shot0003.png.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(shot.save(dir_.filePath(QStringLiteral("sequence/shot%1.png").arg(i, 4, 10, QLatin1Char('0')))));
        // Has a picture's name but one byte of content. It is the unreadable case in pathValues,
        // and it must not be counted among the three images of the sequence in pickerAddsThem.
        QVERIFY(touch(dir_.filePath(QStringLiteral("sequence/broken.png"))));
        QVERIFY(touch(dir_.filePath(QStringLiteral("clip.mp4"))));
        QVERIFY(touch(dir_.filePath(QStringLiteral("talk.pptx"))));
    }

    // Accepting a form writes to the recent lists, so without this a path from one test or data
    // row would turn up in the next one's list.
    void init() { QSettings().clear(); }

    // The picker builds these pages itself, and numbers outside the table
    // have none.
    void factoryNull_data()
    {
        QTest::addColumn<int>("type");
        // Each type number also serves as the name of its row. The last two lie on either side of
        // the table: -1 before it, and 29 just past 28, the number of MobileCapture.
        for (int type : {0, 1, 3, 13, 14, 15, 16, 23, -1, 29})
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void factoryNull()
    {
        QFETCH(int, type);
        QWidget parent;
        QVERIFY(!ui::createInputForm(type, &parent));
    }

    // The input list's own forms, and the registry's forms only for the
    // types other folders own: a factory registered under a type the
    // picker builds itself is never asked.
    void factoryForms()
    {
        // Owns the forms created below, so they are deleted with it at the end of the test.
        QWidget parent;
        QVERIFY(qobject_cast<ui::ListForm*>(ui::createInputForm(Picker::List, &parent)));
        QVERIFY(qobject_cast<ui::PhotosForm*>(ui::createInputForm(Picker::Photos, &parent)));
        QVERIFY(qobject_cast<ui::ImageSequenceForm*>(ui::createInputForm(Picker::ImageSequence, &parent)));
        ui::InputForm* slides = ui::createInputForm(Picker::PowerPoint, &parent);
        QVERIFY(qobject_cast<ui::PowerPointForm*>(slides));
        QCOMPARE(slides->parentWidget(), &parent);
        // Must come before the registry is filled: the same call returns a form further down, and
        // the difference shows that the form comes from the registry.
        QVERIFY(!ui::createInputForm(Picker::YouTube, &parent)); // nothing registered

        ui::AddInputParts parts;
        // Two types that the registry may serve and two that it may not. Each factory captures its
        // own number by value, because it is called after the loop has ended, and its form answers
        // with that number.
        for (int type : {int(Picker::YouTube), int(Picker::MobileCapture), int(Picker::Camera), int(Picker::Title)})
            parts.forms.insert(type, [type](QWidget* p) { return new FixedForm(p, QString::number(type)); });
        ui::installAddInputParts(parts);
        ui::InputForm* youTube = ui::createInputForm(Picker::YouTube, &parent);
        ui::InputForm* capture = ui::createInputForm(Picker::MobileCapture, &parent);
        QVERIFY(youTube && capture);
        // The answer is the number of the type, so 8 and 28 show that each request reached the
        // factory registered for it and not the other one.
        QCOMPARE(youTube->addInputValue(), QStringLiteral("8"));
        QCOMPARE(capture->addInputValue(), QStringLiteral("28"));
        // A factory for Camera is registered, but the result is still null, as in factoryNull.
        QVERIFY(!ui::createInputForm(Picker::Camera, &parent));
        // Title has a form of its own, and the registered factory does not replace it. The class
        // is compared by name through its meta object.
        QCOMPARE(ui::createInputForm(Picker::Title, &parent)->metaObject()->className(), "tolv::ui::TitleForm");
        // The registry is global, so it is emptied again for the tests that follow.
        ui::installAddInputParts({});
    }

    // Path form values: an existing file (folder in folder mode) with "/",
    // empty otherwise; a photo folder needs photos.
    void pathValues_data()
    {
        // Each row gives a form type, the text typed into the field, the expected value and the
        // expected message. An empty value marks a path the form refuses; a null QString and ""
        // compare as equal, so the two spellings mean the same here.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason"); // under the field
        const QString d = dir_.path();
        const QString noFile = QStringLiteral("파일이 없습니다");
        QTest::newRow("sequence") << int(Picker::ImageSequence) << d + "/sequence/shot0001.png"
                                  << "ImageSequence|" + d + "/sequence/shot0001.png" << "";
        // The folder exists, but this form wants a file, so the message is the one for a missing
        // file.
        QTest::newRow("sequence, a folder") << int(Picker::ImageSequence) << d + "/sequence" << QString() << noFile;
        QTest::newRow("sequence, missing") << int(Picker::ImageSequence) << d + "/gone.png" << QString() << noFile;
        QTest::newRow("sequence, not a picture")
            << int(Picker::ImageSequence) << d + "/sequence/broken.png" << QString()
            << QStringLiteral("이 프로그램이 열 수 있는 비디오나 그림 파일이 아닙니다");
        // The spaces around the path are part of the typed text and must be gone from the value.
        QTest::newRow("photos") << int(Picker::Photos) << "  " + d + "/photos  " << "Photos|" + d + "/photos" << "";
        QTest::newRow("photos, none in it") << int(Picker::Photos) << d + "/empty" << QString()
                                            << QStringLiteral("이 폴더에는 사진이 없습니다");
        QTest::newRow("photos, a file") << int(Picker::Photos) << d + "/clip.mp4" << QString()
                                        << QStringLiteral("폴더가 없습니다");
        QTest::newRow("slides") << int(Picker::PowerPoint) << d + "/talk.pptx" << "PowerPoint|" + d + "/talk.pptx" << "";
        QTest::newRow("slides, missing") << int(Picker::PowerPoint) << d + "/gone.pptx" << QString() << noFile;
        // An empty field gives no value but also no message: a form that has just been opened does
        // not complain.
        QTest::newRow("slides, empty") << int(Picker::PowerPoint) << QString() << QString() << "";
    }

    void pathValues()
    {
        QFETCH(int, type);
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QWidget parent;
        ui::InputForm* form = ui::createInputForm(type, &parent);
        // A child widget counts as visible only when its parents are shown, and the message is
        // read through isVisible() below.
        parent.show();
        QSignalSpy changed(form, &ui::InputForm::changed);
        QLineEdit* field = form->findChild<QLineEdit*>();
        // Typed key by key with the platform's separators, as a user would enter it. The expected
        // value has "/" throughout, so the form has to convert the path back.
        QTest::keyClicks(field, QDir::toNativeSeparators(path));
        QCOMPARE(form->addInputValue(), value);
        // The row with the empty path types nothing, so no signal can be expected from it.
        QVERIFY(path.isEmpty() || changed.count() > 0);
        auto* why = form->findChild<QLabel*>(QStringLiteral("pathReason"));
        QVERIFY(why);
        // A hidden label counts as no message, whatever text it still holds.
        QCOMPARE(why->isVisible() ? why->text() : QString(), reason);
    }

    // The photo form's check box adds the thumbnails option; the notes and
    // the placeholder of the forms.
    void pathFormParts()
    {
        QWidget parent;
        ui::InputForm* photos = ui::createInputForm(Picker::Photos, &parent);
        parent.show();
        photos->setValue(dir_.filePath(QStringLiteral("photos")));
        QCheckBox* noThumbnails = photos->findChild<QCheckBox*>();
        QVERIFY(noThumbnails && !noThumbnails->isChecked());
        QCOMPARE(noThumbnails->text(), QStringLiteral("썸네일 사용 안 함"));
        // Attached after setValue(), so the single signal counted below comes from the check box
        // and not from the path.
        QSignalSpy changed(photos, &ui::InputForm::changed);
        QTest::mouseClick(noThumbnails, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // The option is a further field after the path; with the box unchecked the value ends at
        // the path, as the "photos" row of pathValues shows.
        QCOMPARE(photos->addInputValue(), "Photos|" + dir_.path() + "/photos|NoThumbnails");
        QVERIFY(child<QLabel>(*photos, [](QLabel* l) {
            return l->text() == QStringLiteral("폴더 하나의 사진을 슬라이드쇼로 보여 줍니다.") && l->height() == 36;
        }));

        ui::InputForm* sequence = ui::createInputForm(Picker::ImageSequence, &parent);
        QCOMPARE(sequence->findChild<QLineEdit*>()->placeholderText(),
                 QStringLiteral("시퀀스의 첫 이미지 (예: image0001.png)"));
        const QList<QLabel*> labels = sequence->findChildren<QLabel*>();
        QVERIFY(std::all_of(labels.cbegin(), labels.cend(), [](QLabel* l) {
            return l->objectName() == QStringLiteral("pathReason") && !l->isVisible();
        })); // no note, and nothing to say about the empty field

        // Two filters separated by ";;", the form QFileDialog expects: presentations first and so
        // preselected, then all files.
        QCOMPARE(ui::powerPointFileFilter(),
                 QStringLiteral("프레젠테이션 (*.pptx *.ppt *.pps *.ppsx *.key);;모든 파일 (*)"));
        for (const QString& text : {QStringLiteral("찾아보기"), QStringLiteral("지우기")}) {
            QPushButton* b = button(*sequence, text);
            QVERIFY(b && b->width() >= 86 && b->height() == 30);
        }
    }

    // Accepting puts the path first in the recent list, once, and keeps
    // the newest 30; the form reads the list when it is built.
    void recentLists()
    {
        const QString key = Picker::recentSettingsKey(Picker::ImageSequence);
        QCOMPARE(key, QStringLiteral("inputSelect/recent/imageSequence"));
        const QString first = QDir::toNativeSeparators(dir_.filePath(QStringLiteral("sequence/shot0001.png")));
        // Thirty old entries plus the test's own path at row 7, so 31 in all and one more than the
        // limit.
        QStringList stored;
        for (int i = 0; i < 30; ++i)
            stored << QStringLiteral("/old/%1.png").arg(i);
        stored.insert(7, first);
        QSettings().setValue(key, stored);

        QWidget parent;
        ui::InputForm* form = ui::createInputForm(Picker::ImageSequence, &parent);
        parent.show();
        QListWidget* recent = form->findChild<QListWidget*>();
        // All 31 rows appear: building the form does not shorten the list, the limit is applied
        // when a path is accepted.
        QCOMPARE(rows(recent), stored);
        // A chosen row fills the field; a double click asks to accept.
        QSignalSpy activated(form, &ui::InputForm::activated);
        recent->setCurrentRow(7);
        QCOMPARE(form->addInputValue(), "ImageSequence|" + QDir::fromNativeSeparators(first));
        // The row has to lie inside the visible part of the list for the mouse events to hit it,
        // hence a fixed size, the scroll and a position taken from the row's rectangle. The events
        // go to the viewport, because that is the widget which receives them in an item view.
        form->resize(600, 500);
        recent->scrollToItem(recent->item(7));
        const QPoint at = recent->visualItemRect(recent->item(7)).center();
        QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(recent->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(activated.count(), 1);

        form->onAccepted();
        const QStringList now = QSettings().value(key).toStringList();
        // The path is taken out of row 7 and put in front, which leaves 31 entries; the last one,
        // /old/29.png, falls off.
        QCOMPARE(now.size(), 30);
        QCOMPARE(now.first(), first);
        QCOMPARE(now.count(first), 1);
        // Behind the new first entry come rows 0 to 6, then rows 8 to 29 of the old list: 7 + 22 =
        // 29, which with the first makes 30. The order of the rest is unchanged.
        QCOMPARE(now.mid(1), stored.mid(0, 7) + stored.mid(8, 22));

        // A path that is not valid is not remembered.
        form->setValue(dir_.filePath(QStringLiteral("gone.png")));
        form->onAccepted();
        QCOMPARE(QSettings().value(key).toStringList(), now);
    }

    // Clear removes the selected rows from the list and the store, or
    // everything when nothing is selected.
    void clearRecent()
    {
        const QString key = Picker::recentSettingsKey(Picker::Photos);
        // None of these paths has to exist, since the list shows what is stored without checking
        // it.
        QSettings().setValue(key, QStringList{"/a", "/b", "/c", "/d"});
        QWidget parent;
        ui::InputForm* form = ui::createInputForm(Picker::Photos, &parent);
        parent.show();
        QListWidget* recent = form->findChild<QListWidget*>();
        recent->item(1)->setSelected(true);
        // Rows 1 and 3 are not neighbours, so this also requires a list that allows several
        // selected rows; with single selection row 1 would lose its selection here.
        recent->item(3)->setSelected(true);
        QTest::mouseClick(button(*form, QStringLiteral("지우기")), Qt::LeftButton);
        QCOMPARE(rows(recent), (QStringList{"/a", "/c"}));
        QCOMPARE(QSettings().value(key).toStringList(), (QStringList{"/a", "/c"}));
        // Clear looks at the selection first, so no row may be selected when the second click is
        // meant to remove everything.
        recent->clearSelection();
        QTest::mouseClick(button(*form, QStringLiteral("지우기")), Qt::LeftButton);
        QCOMPARE(recent->count(), 0);
        QVERIFY(QSettings().value(key).toStringList().isEmpty());
    }

    // Folder mode browses for a folder, starting beside the path in the
    // field; a cancelled choice keeps the field.
    void browseFolder()
    {
        QWidget parent;
        ui::InputForm* form = ui::createInputForm(Picker::Photos, &parent);
        parent.show();
        // The field holds a file, which is no valid value for this form, but the dialog can still
        // start from it: its parent folder is the expected start.
        form->setValue(dir_.filePath(QStringLiteral("empty/notes.txt")));
        QString title;
        QString start;
        bool dirsOnly = false;
        // Queued before the click, because the click does not return until the file dialog is
        // closed. The timer then fires in the dialog's own event loop and answers it.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            start = dialog->directory().absolutePath();
            dirsOnly = dialog->fileMode() == QFileDialog::Directory;
            dialog->selectFile(dir_.filePath(QStringLiteral("photos")));
            // accept() is protected in QFileDialog but public in QDialog. The cast only gets past
            // the access check; the function is virtual, so the file dialog's own version runs and
            // takes over the selected folder.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(button(*form, QStringLiteral("찾아보기")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("폴더 고르기"));
        QCOMPARE(start, dir_.filePath(QStringLiteral("empty")));
        QVERIFY(dirsOnly);
        QCOMPARE(form->addInputValue(), "Photos|" + dir_.path() + "/photos");
    }

    // The list form: missing files are left out, setValue appends the
    // "|"-separated paths, Remove, Clear and Shuffle.
    void listForm()
    {
        QWidget parent;
        ui::InputForm* form = ui::createInputForm(Picker::List, &parent);
        parent.show();
        QListWidget* files = form->findChild<QListWidget*>();
        QSignalSpy changed(form, &ui::InputForm::changed);
        const QString clip = dir_.filePath(QStringLiteral("clip.mp4"));
        const QString missing = dir_.filePath(QStringLiteral("gone.mp4"));
        const QString photo = dir_.filePath(QStringLiteral("photos/a.png"));
        // The row is added even though the file does not exist. Only the value leaves it out, and
        // with no other file the value is empty.
        form->setValue(missing);
        QVERIFY(form->addInputValue().isEmpty());
        // The empty part between the two bars adds no row: one row from before plus two new ones
        // makes 3.
        form->setValue(clip + "||" + photo);
        QCOMPARE(files->count(), 3);
        QCOMPARE(rows(files).mid(1), (QStringList{QDir::toNativeSeparators(clip), QDir::toNativeSeparators(photo)}));
        // One signal for each setValue() call, not one for each path in it.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(form->addInputValue(), "VideoList|" + clip + "|" + photo);

        // The order after a shuffle is random and may even be the old one, so the two lists are
        // compared sorted: no row may be lost or doubled.
        QStringList before = rows(files);
        QTest::mouseClick(button(*form, QStringLiteral("섞기")), Qt::LeftButton);
        QStringList after = rows(files);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        QCOMPARE(after, before);

        files->clearSelection();
        // Shuffle may have moved the row, so it is looked up by its text instead of its index. The
        // list shows native separators, hence the conversion.
        files->findItems(QDir::toNativeSeparators(missing), Qt::MatchExactly).first()->setSelected(true);
        QTest::mouseClick(button(*form, QStringLiteral("제거")), Qt::LeftButton);
        QCOMPARE(files->count(), 2);
        QTest::mouseClick(button(*form, QStringLiteral("지우기")), Qt::LeftButton);
        QCOMPARE(files->count(), 0);
        QVERIFY(form->addInputValue().isEmpty());
        // The first element names std::pair so that the type of the list is known; the others are
        // converted to it. The labels are plain UTF-8 strings there and are turned into QString
        // for the search.
        for (const auto& [text, width] : {std::pair{"추가", 108}, {"제거", 108}, {"지우기", 108}, {"섞기", 142}})
            QVERIFY(button(*form, QString::fromUtf8(text))->width() >= width);
        QCheckBox* interlaced = form->findChild<QCheckBox*>();
        QVERIFY(interlaced && !interlaced->isEnabled());
    }

    // Every pass of Shuffle keeps the rows, and over many passes each row
    // reaches the first place.
    void shuffleReachesEveryOrder()
    {
        QWidget parent;
        ui::InputForm* form = ui::createInputForm(Picker::List, &parent);
        parent.show();
        form->setValue(QStringLiteral("/1|/2|/3"));
        QListWidget* files = form->findChild<QListWidget*>();
        QSet<QString> firsts;
        // Stops as soon as each of the three rows has been first. With an even shuffle the chance
        // that one is still missing after 200 passes is about 3 times (2/3)^200, far below
        // anything that would show up as a random failure.
        for (int pass = 0; pass < 200 && firsts.size() < 3; ++pass) {
            QTest::mouseClick(button(*form, QStringLiteral("섞기")), Qt::LeftButton);
            QCOMPARE(files->count(), 3);
            firsts.insert(files->item(0)->text());
        }
        QCOMPARE(firsts.size(), 3);
    }

    // The picker's photo folder and image sequence pages add those inputs.
    void pickerAddsThem()
    {
        Engine engine;
        {
            // The picker lives in its own block and is gone before the engine, to which it holds a
            // pointer.
            Picker picker(0, nullptr, &engine);
            picker.selectType(Picker::Photos);
            picker.setFilePath(Picker::Photos, dir_.filePath(QStringLiteral("photos")));
            picker.show();
            QPushButton* ok = button(picker, QStringLiteral("확인"));
            QVERIFY(ok->isEnabled());
            // A real click on OK, because accepting is what stores the path in the recent list
            // checked below. Reading the value alone would not store it.
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(picker.result(), int(QDialog::Accepted));
            const FunctionResult added = Picker::addTo(engine, picker.addInputValue(), picker.number());
            QVERIFY2(added.ok, qPrintable(added.message));
        }
        QCOMPARE(QSettings().value(QStringLiteral("inputSelect/recent/photos")).toStringList(),
                 QStringList{QDir::toNativeSeparators(dir_.filePath(QStringLiteral("photos")))});
        {
            // This picker is never accepted: its value is handed to the engine directly, so this
            // part covers the value and the adding, not the button.
            Picker picker(1, nullptr, &engine);
            picker.selectType(Picker::ImageSequence);
            picker.setFilePath(Picker::ImageSequence, dir_.filePath(QStringLiteral("sequence/shot0001.png")));
            QVERIFY(Picker::addTo(engine, picker.addInputValue(), picker.number()).ok);
        }
        QCOMPARE(engine.state().inputs.size(), 2);
        const InputItem& photos = engine.state().inputs.at(0);
        QCOMPARE(photos.type, InputType::Photos);
        // Going through QDir brings the stored folder into the same absolute form as the expected
        // path before the two are compared.
        QCOMPARE(QDir(photos.folder).absolutePath(), dir_.filePath(QStringLiteral("photos")));
        QCOMPARE(photos.listItems.size(), 2);
        const InputItem& sequence = engine.state().inputs.at(1);
        QCOMPARE(sequence.type, InputType::ImageSequence);
        // shot0001 to shot0003, found from the first image alone; broken.png lies in the same
        // folder and is left out.
        QCOMPARE(sequence.listItems.size(), 3);
    }

private:
    // The folder with the test files, removed together with the test object. Both folders are
    // checked in initTestCase before their paths are used.
    QTemporaryDir dir_;
    QTemporaryDir settings_;
};

// The generated main() creates the application object, which must exist before any of the forms
// does, and then runs the private slots as tests.
QTEST_MAIN(InputFormsTest)
#include "tst_inputforms.moc"
