// The add-input types and the add-input picker offscreen: the type table,
// the recent files and their old key layout, the picker's rows, pages,
// values, number box and OK state, addTo's move, and the parts other
// window folders give it.
#include "engine/engine.h"
#include "graphics/catalogue.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "ui/inputs/inputselectdialog.h"
#include "sources/tests/testmedia.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/parts/inputform.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <numeric>

using namespace tolv;
using Picker = ui::InputSelectDialog;

namespace {

// The one widget of type W the picker shows now that passes the test.
template <class W> W* shown(QWidget& root, const std::function<bool(W*)>& test = {})
{
    // Visibility is part of the match, so a hidden page's widgets are passed over, and a picker
    // that was not shown gives nullptr. With several matches the first in findChildren order wins,
    // so a test must ask for something unique on the current page.
    for (W* widget : root.findChildren<W*>()) {
        if (widget->isVisible() && (!test || test(widget)))
            return widget;
    }
    return nullptr;
}

// Tells the type list from a page's recent list by its row count: 31 is the number of entries
// menuEntries() returns, separators included. A new menu row needs this number changed too, or
// each caller gets nullptr.
QListWidget* typeList(Picker& picker)
{
    return shown<QListWidget>(picker, [](QListWidget* list) { return list->count() == 31; });
}

// Finds the button by its Korean caption, so it depends on the interface language. Callers use the
// result without a null check, which requires that the picker is still on screen.
QPushButton* okButton(Picker& picker)
{
    return shown<QPushButton>(picker, [](QPushButton* b) { return b->text() == QStringLiteral("확인"); });
}

// Flattens the recorded signals into strings such as "MoveInput 2", so that one comparison checks
// the functions, their values and their order. The FunctionCall is the signal's first argument; a
// call without a value would leave a trailing space.
QStringList calls(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy) {
        const auto call = args.first().value<FunctionCall>();
        out << call.function + QLatin1Char(' ') + call.value;
    }
    return out;
}

} // namespace

// The media files are made once in initTestCase() and shared by the tests, while the settings are
// emptied before each one. Installed add-input parts outlive a picker, so a test that installs
// some puts the empty set back at its end.
class InputSelectTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTemporaryDir reports a failed creation only through isValid(), so both folders are
        // checked before a path is built from them.
        QVERIFY(dir_.isValid() && settings_.isValid());
        // The settings folder is handed over here, ahead of init(), which clears whatever store a
        // default QSettings opens.
        QVERIFY(test::prepareInputsTest(settings_.path()));
        QString error;
        // The capital suffix is deliberate input for the file type check. The graph gives 0.2 s at
        // 25 frames a second, so 5 blue frames and no sound; tone.wav below is the reverse, sound
        // without a picture.
        QVERIFY2(test::makeMedia(dir_.filePath(QStringLiteral("clip.MOV")),
                                 {QStringLiteral("color=c=blue:s=160x90:r=25:d=0.2"), QString()}, &error),
                 qPrintable(error));
        QVERIFY2(test::makeMedia(dir_.filePath(QStringLiteral("tone.wav")), {QString(), test::toneGraph(0.2)}, &error),
                 qPrintable(error));
        QFile text(dir_.filePath(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a video\n");
        text.close();
        // The same text bytes under a video suffix: this file passes a test of the name and fails
        // one of the content. The source is closed first, so its text is on disk when it is
        // copied.
        QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("notes.txt")), dir_.filePath(QStringLiteral("notes.mp4"))));
        // A folder whose name ends like a video catches code that looks at the suffix or at mere
        // existence without asking whether the path is a file.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.mp4")));
    }

    // Qt Test runs this before each test function and again before each data row, so a recent file
    // stored by one row of fileValues() can't turn up in the next.
    void init() { QSettings().clear(); }

    // Types are numbered 0 to 28. The table functions are static and must also answer for numbers
    // outside that range, since a caller may pass a plain int.
    void typeTable()
    {
        QCOMPARE(Picker::typeName(Picker::Camera), QStringLiteral("카메라"));
        QCOMPARE(Picker::typeName(Picker::ImageSequence), QStringLiteral("이미지 시퀀스 / 스팅어"));
        QCOMPARE(Picker::typeName(Picker::NetworkSource), QStringLiteral("NDI / OMT"));
        QCOMPARE(Picker::typeName(Picker::VideoCall), QStringLiteral("ZEVO 영상 통화"));
        QCOMPARE(Picker::typeName(Picker::MobileCapture), QStringLiteral("ZEVO 모바일 캡처"));
        QCOMPARE(Picker::typeName(Picker::LivePen), QStringLiteral("라이브 펜"));
        QCOMPARE(i18n::translateIn(QStringLiteral("en"), "LivePen", "라이브 펜"), QStringLiteral("Live Pen"));
        QCOMPARE(Picker::typeName(Picker::Colour), QStringLiteral("색"));
        // 29 is the first number past the last type and -1 the one below the first; both give an
        // empty name.
        QVERIFY(Picker::typeName(29).isEmpty() && Picker::typeName(-1).isEmpty());
        for (int type = 0; type <= 28; ++type) {
            QVERIFY2(!Picker::typeName(type).isEmpty(), qPrintable(QString::number(type)));
            // Zoom has a name and a place in the menu but is the single type that reports itself
            // as not available.
            QCOMPARE(Picker::typeAvailable(type), type != Picker::Zoom);
        }

        QCOMPARE(Picker::typePhase(Picker::Camera), 1);
        QCOMPARE(Picker::typePhase(Picker::InstantReplay), 1);
        QCOMPARE(Picker::typePhase(Picker::List), 2);
        QCOMPARE(Picker::typePhase(Picker::Title), 2);
        QCOMPARE(Picker::typePhase(Picker::ImageSequence), 3);
        QCOMPARE(Picker::typePhase(Picker::Colour), 1);
        QCOMPARE(Picker::typePhase(Picker::VirtualSet), 3);
        // 40 is no type at all; the phase then falls to 3, the same answer as for the late types.
        QCOMPARE(Picker::typePhase(40), 3);

        QCOMPARE(Picker::branchName(Picker::Video), QStringLiteral("단일 비디오"));
        QCOMPARE(Picker::branchName(Picker::Photos), QStringLiteral("폴더 (사진)"));
        QCOMPARE(Picker::branchName(Picker::ImageSequence), QStringLiteral("시퀀스 / 스팅어"));
        QCOMPARE(Picker::branchName(Picker::YouTubeList), QStringLiteral("목록"));
        // A type without a short sub-choice label of its own falls back to its full name.
        QCOMPARE(Picker::branchName(Picker::Stream), Picker::typeName(Picker::Stream));

        QCOMPARE(Picker::recentSettingsKey(Picker::Video), QStringLiteral("inputSelect/recent/video"));
        QCOMPARE(Picker::recentSettingsKey(Picker::ImageSequence), QStringLiteral("inputSelect/recent/imageSequence"));
        QCOMPARE(Picker::recentSettingsKey(Picker::AudioFile), QStringLiteral("inputSelect/recent/audioFile"));
        // An empty key marks a type that keeps no recent files; rememberFile() is called with this
        // type further down.
        QVERIFY(Picker::recentSettingsKey(Picker::List).isEmpty());
    }

    void menuEntries()
    {
        // Each entry is one row of the type list and holds the types offered as sub-choices there;
        // an empty entry is a separator. With 6 separators, 25 rows share the 29 types.
        const QList<QList<Picker::Type>>& entries = Picker::menuEntries();
        QCOMPARE(entries.size(), 31);
        QList<int> separators;
        QList<int> seen;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).isEmpty())
                separators << i;
            for (const Picker::Type type : entries.at(i))
                seen << type;
        }
        QCOMPARE(separators, (QList<int>{6, 11, 16, 19, 23, 28}));
        // Sorting first makes the comparison with 0 to 28 independent of menu order, and it fails
        // on a missing type as well as on one listed twice.
        std::sort(seen.begin(), seen.end());
        QList<int> all(29);
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(seen, all); // every type once
        QCOMPARE(entries.at(1), (QList<Picker::Type>{Picker::Video, Picker::List}));
        QCOMPARE(entries.at(2), (QList<Picker::Type>{Picker::Image, Picker::Photos, Picker::ImageSequence}));
        QCOMPARE(entries.at(15), QList<Picker::Type>{Picker::Zoom});
        // entryOf() gives the row that holds a type, so two types that share a row give the same
        // number. A number that is no type gives -1.
        QCOMPARE(Picker::entryOf(Picker::List), 1);
        QCOMPARE(Picker::entryOf(Picker::Video), 1);
        QCOMPARE(Picker::entryOf(Picker::YouTubeList), 5);
        QCOMPARE(Picker::entryOf(Picker::VirtualSet), 30);
        QCOMPARE(Picker::entryOf(29), -1);
        QCOMPARE(Picker::entryOf(-1), -1);
    }

    // Each path once, newest first, at most 30, in native form.
    void rememberFile()
    {
        // p0 to p34 are 35 paths for 30 places, which leaves p34 down to p5. Adding p20 again then
        // moves it to the front without growing the list, so p34 becomes second and p4 stays the
        // last one pushed out.
        for (int i = 0; i < 35; ++i)
            Picker::rememberFile(Picker::Image, QStringLiteral("/media/p%1.png").arg(i));
        Picker::rememberFile(Picker::Image, QStringLiteral("/media/p20.png"));
        const QStringList recent = QSettings().value(QStringLiteral("inputSelect/recent/image")).toStringList();
        QCOMPARE(recent.size(), 30);
        QCOMPARE(recent.first(), QDir::toNativeSeparators(QStringLiteral("/media/p20.png")));
        QCOMPARE(recent.at(1), QDir::toNativeSeparators(QStringLiteral("/media/p34.png")));
        QCOMPARE(recent.count(recent.first()), 1);
        QVERIFY(!recent.contains(QStringLiteral("/media/p4.png"))); // the oldest went
        // init() emptied the store, so this version was written in the course of remembering a
        // file. Without it, the next picker would take the store for one in the old layout.
        QCOMPARE(QSettings().value(QStringLiteral("inputSelect/recentVersion")).toInt(), 2);

        Picker::rememberFile(Picker::List, QStringLiteral("/media/a.mp4"));
        QVERIFY(!QSettings().allKeys().join(' ').contains(QStringLiteral("a.mp4")));
    }

    // The old layout numbered its keys by type: recent9 is the picture list and recent0 the video
    // list. The three entries cover a plain move and a clash between an old and a new key.
    void migrateSettings()
    {
        const QStringList pictures{QStringLiteral("/p/a.png"), QStringLiteral("/p/b.png")};
        {
            // The block ends this store before the picker opens, and the QSettings destructor
            // writes out what is still pending.
            QSettings store;
            store.setValue(QStringLiteral("inputSelect/recent9"), pictures);
            store.setValue(QStringLiteral("inputSelect/recent0"), QStringList{QStringLiteral("/old.mp4")});
            store.setValue(QStringLiteral("inputSelect/recent/video"), QStringList{QStringLiteral("/new.mp4")});
        }
        // Opening the picker moves the lists.
        { Picker picker(0, nullptr, nullptr); }
        QSettings store;
        QCOMPARE(store.value(QStringLiteral("inputSelect/recent/image")).toStringList(), pictures);
        QVERIFY(!store.contains(QStringLiteral("inputSelect/recent9")));
        // A list already under its new key stays; the old one goes.
        QCOMPARE(store.value(QStringLiteral("inputSelect/recent/video")).toStringList(),
                 QStringList{QStringLiteral("/new.mp4")});
        QVERIFY(!store.contains(QStringLiteral("inputSelect/recent0")));
        QCOMPARE(store.value(QStringLiteral("inputSelect/recentVersion")).toInt(), 2);

        // Version 2: a second run changes nothing.
        store.setValue(QStringLiteral("inputSelect/recent13"), QStringList{QStringLiteral("/s.wav")});
        // recent13 was planted after the store reached version 2. That it stays under its old name
        // shows that the version number decides, not the presence of old keys.
        Picker::migrateSettings(store);
        QVERIFY(store.contains(QStringLiteral("inputSelect/recent13")));
        QVERIFY(!store.contains(QStringLiteral("inputSelect/recent/audioFile")));
    }

    void addInputValueForFile_data()
    {
        // An empty prefix means that the file is refused and the value must be empty as well.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("MOV in capitals") << "clip.MOV" << "Video|";
        QTest::newRow("text file") << "notes.txt" << "";
        QTest::newRow("folder with a video suffix") << "folder.mp4" << "";
        QTest::newRow("missing") << "gone.png" << "";
    }

    // The value is the type's name, a bar and the absolute path with forward slashes, for example
    // Video| followed by the path of clip.MOV. The function is static, so dropped or passed files
    // can be judged without building a picker.
    void addInputValueForFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        const QString path = dir_.filePath(name);
        QCOMPARE(Picker::addInputValueForFile(path),
                 prefix.isEmpty() ? QString() : prefix + QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }

    // A page taller than the page stack (here a form another folder gives)
    // scrolls: the picker keeps its size of 1083 x 642.
    void tallPageScrolls()
    {
        // 900 pixels is more than the whole 642 pixel window, so the form can't fit whatever the
        // margins and the buttons take.
        struct TallForm : ui::InputForm {
            explicit TallForm(QWidget* parent)
                : InputForm(parent)
            {
                setObjectName(QStringLiteral("tallForm"));
                setMinimumHeight(900);
            }
            QString addInputValue() const override { return QStringLiteral("Comments|x"); }
        };
        ui::AddInputParts parts;
        // The picker asks for a type's form by its number. The form is created with the given
        // parent, which owns and deletes it.
        parts.forms.insert(int(Picker::Comments), [](QWidget* parent) { return new TallForm(parent); });
        ui::installAddInputParts(parts);
        {
            Picker picker(0, nullptr, nullptr);
            picker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            QCOMPARE(picker.size(), QSize(1083, 642));
            picker.selectType(Picker::Comments);
            auto* form = picker.findChild<ui::InputForm*>(QStringLiteral("tallForm"));
            QVERIFY(form && form->isVisible());
            QScrollArea* area = nullptr;
            // Climbs from the form to the nearest scroll area instead of naming the layers
            // between, because a scroll area puts at least its viewport in between.
            for (QWidget* up = form->parentWidget(); up && !area; up = up->parentWidget())
                area = qobject_cast<QScrollArea*>(up);
            QVERIFY(area);
            // A maximum above 0 means that the content is higher than the viewport. The height
            // check below adds that the form kept its 900 pixels and was not squeezed to fit.
            QVERIFY(area->verticalScrollBar()->maximum() > 0);
            QCOMPARE(form->height(), 900);
            QCOMPARE(picker.size(), QSize(1083, 642));
            QCOMPARE(picker.addInputValue(), QStringLiteral("Comments|x"));
        }
        // The picker is gone by the end of the block above, so no live form depends on the parts
        // being taken away here.
        ui::installAddInputParts({});
    }

    // Built with 5 inputs: numbers 1 to 6, 6 chosen; the single video page
    // first, marked in the accent colour.
    void construction()
    {
        Picker picker(5, nullptr, nullptr);
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("입력 선택"));
        QCOMPARE(picker.size(), QSize(1083, 642));
        // Takes the first visible combo box, which is the number box while the video page is up.
        // Other pages, such as the stream page, bring combo boxes of their own.
        QComboBox* numbers = shown<QComboBox>(picker);
        QVERIFY(numbers);
        QCOMPARE(numbers->count(), 6);
        QCOMPARE(numbers->itemText(0), QStringLiteral("1"));
        QCOMPARE(numbers->currentText(), QStringLiteral("6"));
        QCOMPARE(picker.number(), 6);
        // The index counts from 0 and the input number from 1, so index 0 gives number 1.
        numbers->setCurrentIndex(0);
        QCOMPARE(picker.number(), 1);

        QListWidget* list = typeList(picker);
        QVERIFY(list);
        QVERIFY(list->width() >= 200);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->item(1)->text(), QStringLiteral("비디오"));
        QVERIFY(list->styleSheet().contains(QStringLiteral("background: #7132f5")));
        QCOMPARE(picker.currentType(), Picker::Video);
        // The sub-choice buttons are checkable, and the checked one shows which type of the row is
        // current.
        QPushButton* choice = shown<QPushButton>(picker, [](QPushButton* b) { return b->isChecked(); });
        QVERIFY(choice);
        QCOMPARE(choice->text(), QStringLiteral("단일 비디오"));
        QVERIFY(!okButton(picker)->isEnabled());
        // Separators and Zoom are neither enabled nor selectable.
        QCOMPARE(list->item(6)->flags(), Qt::NoItemFlags);
        QCOMPARE(list->item(15)->flags(), Qt::NoItemFlags);
        QCOMPARE(list->item(15)->toolTip(), QStringLiteral("준비 중"));
    }

    // The list never rests on a separator or on Zoom: it walks on in the
    // direction it moved.
    void walkOverSeparators()
    {
        Picker picker(0, nullptr, nullptr);
        // This picker is never shown, so the list is found with findChild; shown() skips invisible
        // widgets and would return nullptr.
        QListWidget* list = picker.findChild<QListWidget*>();
        picker.selectType(Picker::PowerPoint);
        QCOMPARE(list->currentRow(), 14);
        // The direction comes from the row before: 14 to 15 is downward, so the walk passes 15 and
        // the separator 16 and rests on 17. Each step below starts from where the last one ended.
        list->setCurrentRow(15); // Zoom, downward: past the separator
        QCOMPARE(list->currentRow(), 17);
        QCOMPARE(picker.currentType(), Picker::AudioFile);
        // From 17 to 16 is upward: 16 and 15 are passed and 14 is the first row that can be
        // chosen.
        list->setCurrentRow(16); // the separator, upward: past Zoom
        QCOMPARE(list->currentRow(), 14);
        QCOMPARE(picker.currentType(), Picker::PowerPoint);
        // The same row 6 is entered from both sides. Coming from 14 it gives 5, and coming from 5
        // it gives 7.
        list->setCurrentRow(6); // upward onto a separator
        QCOMPARE(list->currentRow(), 5);
        list->setCurrentRow(6); // downward onto it
        QCOMPARE(list->currentRow(), 7);
        // Asking for the unavailable type by number is ignored: row and type stay as they were.
        picker.selectType(Picker::Zoom);
        QCOMPARE(list->currentRow(), 7);
        QCOMPARE(picker.currentType(), Picker::VideoCall);
    }

    // The separator line, and the sub-choice buttons of an entry.
    void rowsAndSubChoices()
    {
        Picker picker(0, nullptr, nullptr);
        picker.show();
        QListWidget* list = typeList(picker);
        const QRect separator = list->visualItemRect(list->item(6));
        QCOMPARE(separator.height(), 13);
        // visualItemRect() speaks in viewport coordinates, so the viewport is grabbed and not the
        // list with its frame. The pixel positions then fit the image as long as the device pixel
        // ratio is 1.
        const QImage image = list->viewport()->grab().toImage();
        // QRect's bottom() is top + height - 1, hence the + 1. For a height of 13 the offset is 13
        // / 2 = 6, the middle of the rows 0 to 12.
        const int y = separator.top() + (separator.bottom() - separator.top() + 1) / 2;
        // The line is inset: 20 pixels in, it has the line colour, while 5 pixels in there is
        // still the list's background.
        QCOMPARE(image.pixelColor(separator.left() + 20, y), QColor(0x2e, 0x35, 0x3d));
        QCOMPARE(image.pixelColor(separator.left() + 5, y), QColor(0x0e, 0x11, 0x14));

        picker.selectType(Picker::ImageSequence);
        QCOMPARE(picker.currentType(), Picker::ImageSequence);
        QPushButton* photos = shown<QPushButton>(picker, [](QPushButton* b) { return b->text() == "폴더 (사진)"; });
        QVERIFY(photos && photos->width() >= 176 && photos->height() == 30);
        // The click stays within the same list row, so it tests that the sub-choice button alone
        // changes the current type and the page.
        QTest::mouseClick(photos, Qt::LeftButton);
        QCOMPARE(picker.currentType(), Picker::Photos);
        // The photo folder form, empty: OK stays off.
        QVERIFY(shown<QLabel>(picker, [](QLabel* l) { return l->text().contains("슬라이드쇼"); }));
        QVERIFY(!okButton(picker)->isEnabled());
        QVERIFY(picker.addInputValue().isEmpty());
        // A type whose owner registered no form: the placeholder names the
        // phase.
        picker.selectType(Picker::Comments);
        QLabel* pending = shown<QLabel>(picker, [](QLabel* l) { return l->text().contains("단계"); });
        QVERIFY(pending);
        QCOMPARE(pending->text(), QStringLiteral("%1 입력은 %2단계에서 구현합니다.")
                                      .arg(Picker::typeName(Picker::Comments))
                                      .arg(Picker::typePhase(Picker::Comments)));
        QVERIFY(!okButton(picker)->isEnabled());
        // The stream type has its form.
        picker.selectType(Picker::Stream);
        QVERIFY(!shown<QLabel>(picker, [](QLabel* l) { return l->text().contains("단계에서 구현"); }));
        // The stream form is recognised by the first item of one of its combo boxes; the number
        // box starts with a number and can't match.
        QVERIFY(shown<QComboBox>(picker, [](QComboBox* c) { return c->itemText(0) == "RTSP over UDP"; }));
    }

    // A path the page refuses says why under the field.
    void fileValues_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // the prefix of the value; empty when refused
        QTest::addColumn<QString>("reason");
        // Two kinds of refusal: the path is not a file, which covers folders too, or it is a file
        // whose content doesn't suit the page.
        const QString noFile = QStringLiteral("파일이 없습니다");
        const QString notVideo = QStringLiteral("이 프로그램이 열 수 있는 비디오나 그림 파일이 아닙니다");
        const int video = int(Picker::Video);
        QTest::newRow("existing file") << video << "clip.MOV" << "Video|" << "";
        QTest::newRow("folder") << video << "folder.mp4" << "" << noFile;
        QTest::newRow("missing file") << video << "gone.mp4" << "" << noFile;
        QTest::newRow("text named as a video") << video << "notes.mp4" << "" << notVideo;
        // A sound file can be opened but has no picture, so the video page refuses it with the
        // same words as plain text.
        QTest::newRow("sound only") << video << "tone.wav" << "" << notVideo;
        QTest::newRow("sound page, sound") << int(Picker::AudioFile) << "tone.wav" << "AudioFile|" << "";
        QTest::newRow("sound page, text") << int(Picker::AudioFile) << "notes.txt" << ""
                                          << QStringLiteral("이 프로그램이 열 수 있는 소리 파일이 아닙니다");
        QTest::newRow("picture page, text") << int(Picker::Image) << "notes.txt" << "" << notVideo;
    }

    void fileValues()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const bool valid = !value.isEmpty();
        Picker picker(0, nullptr, nullptr);
        picker.show();
        picker.selectType(Picker::Type(page));
        QLineEdit* path = shown<QLineEdit>(picker);
        QVERIFY(path);
        const QString file = dir_.filePath(name);
        // The two leading blanks test that the page trims what is typed. The path goes in with
        // native separators, while the value checked below has forward slashes.
        QTest::keyClicks(path, QStringLiteral("  ") + QDir::toNativeSeparators(file));
        QCOMPARE(okButton(picker)->isEnabled(), valid);
        QCOMPARE(picker.addInputValue(), valid ? value + file : QString());
        // The reason label is looked up among visible widgets, so a hidden label counts as an
        // empty reason.
        QLabel* why = shown<QLabel>(picker, [](QLabel* l) { return l->objectName() == QStringLiteral("pathReason"); });
        QCOMPARE(why ? why->text() : QString(), reason);
        // Emptied, the field says nothing.
        if (!valid) {
            path->clear();
            QVERIFY(!shown<QLabel>(picker, [](QLabel* l) { return l->objectName() == QStringLiteral("pathReason"); }));
            // Types the refused path again, so that Return below meets a bad path and not an empty
            // field.
            QTest::keyClicks(path, QDir::toNativeSeparators(file));
        }
        // Return accepts only with a value.
        QTest::keyClick(path, Qt::Key_Return);
        // result() is already Rejected for a dialog nobody has closed. The visibility check is
        // what shows that Return left the picker open.
        QCOMPARE(picker.result(), valid ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(picker.isVisible(), !valid);
        // Accepting is what stores the path: once, in native form and without the typed blanks. A
        // refused path must not reach the list.
        const QStringList recent = QSettings().value(Picker::recentSettingsKey(page)).toStringList();
        QCOMPARE(recent, valid ? QStringList{QDir::toNativeSeparators(file)} : QStringList());
    }

    // Browse starts in the user's movies folder, or the home folder when
    // there is none, and then in the folder of the path in the field.
    void browse()
    {
        Picker picker(0, nullptr, nullptr);
        picker.show();
        QPushButton* browse = shown<QPushButton>(picker, [](QPushButton* b) { return b->text() == "찾아보기"; });
        QVERIFY(browse && browse->width() >= 86 && browse->height() == 30);
        const QString clip = dir_.filePath(QStringLiteral("clip.MOV"));
        const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        QStringList starts;
        QString title;
        // Must be called before the click that opens the dialog: the click doesn't return until
        // the dialog closes, and the timer fires in the dialog's own event loop. choose is
        // captured by value because the parameter is gone by the time the timer runs.
        const auto answer = [&](bool choose) {
            QTimer::singleShot(0, this, [&, choose] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                title = dialog->windowTitle();
                starts << dialog->directory().absolutePath();
                if (choose) {
                    dialog->selectFile(clip);
                    // QFileDialog makes accept() protected while QDialog has it public. The call
                    // is virtual, so going through the base class still runs the file dialog's
                    // override.
                    static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
                } else {
                    dialog->reject();
                }
            });
        };
        answer(true);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("비디오 파일 열기"));
        QCOMPARE(shown<QLineEdit>(picker)->text(), QDir::toNativeSeparators(clip));
        QVERIFY(okButton(picker)->isEnabled());
        answer(false);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(shown<QLineEdit>(picker)->text(), QDir::toNativeSeparators(clip)); // cancelled: kept
        // The first start was made with an empty field, the second with the clip's path in it, so
        // the second must be the clip's folder.
        QCOMPARE(starts, (QStringList{QFileInfo(movies).isDir() ? movies : QDir::homePath(), dir_.path()}));
    }

    // The recent list fills the path field; Clear removes the selection,
    // or everything, from the list and the store.
    void recentList()
    {
        const QStringList stored{QStringLiteral("/a.wav"), QStringLiteral("/b.wav"), QStringLiteral("/c.wav")};
        // Stored before the picker is built, so the lists are in place whenever the page reads
        // them.
        QSettings().setValue(QStringLiteral("inputSelect/recent/audioFile"), stored);
        Picker picker(0, nullptr, nullptr);
        picker.selectType(Picker::AudioFile);
        picker.show();
        QListWidget* recent = shown<QListWidget>(picker, [](QListWidget* l) { return l->count() == 3; });
        QVERIFY(recent);
        recent->setCurrentRow(1);
        QCOMPARE(shown<QLineEdit>(picker)->text(), QStringLiteral("/b.wav"));
        QPushButton* clear = shown<QPushButton>(picker, [](QPushButton* b) { return b->text() == "지우기"; });
        // With row 1 selected just b.wav goes, and the store is updated at once, without the
        // picker being accepted.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(QSettings().value(QStringLiteral("inputSelect/recent/audioFile")).toStringList(),
                 (QStringList{QStringLiteral("/a.wav"), QStringLiteral("/c.wav")}));
        // With nothing selected, the same button empties the whole list.
        recent->clearSelection();
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(recent->count(), 0);
        QVERIFY(QSettings().value(QStringLiteral("inputSelect/recent/audioFile")).toStringList().isEmpty());
    }

    // The colour page: the chooser's colour with alpha, and the modes.
    void colourPage()
    {
        Picker picker(0, nullptr, nullptr);
        picker.selectType(Picker::Colour);
        picker.show();
        // The page has a value from the start, so OK is on without any choice. An opaque colour is
        // written without its alpha part.
        QCOMPARE(picker.addInputValue(), QStringLiteral("Colour|#000000"));
        QVERIFY(okButton(picker)->isEnabled());
        // Leaves solid colour on purpose, so that the check after the dialog can tell whether
        // picking a colour brings that mode back.
        picker.setColourMode(1);
        QCOMPARE(picker.addInputValue(), QStringLiteral("ColourBars"));

        QPushButton* pick = shown<QPushButton>(picker, [](QPushButton* b) { return b->toolTip() == "색 고르기"; });
        QVERIFY(pick);
        bool answered = false;
        // Queued before the click, since the colour dialog is modal and blocks there. answered
        // stays false if no colour dialog comes up or if its title or alpha option is wrong.
        QTimer::singleShot(0, this, [&answered] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answered = dialog->windowTitle() == QStringLiteral("색")
                    && dialog->testOption(QColorDialog::ShowAlphaChannel);
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56, 128));
            dialog->accept();
        });
        QTest::mouseClick(pick, Qt::LeftButton);
        QVERIFY(answered);
        // Picking a colour checks solid colour again.
        QCOMPARE(picker.addInputValue(), QStringLiteral("Colour|#80123456"));
        QLabel* swatch = shown<QLabel>(picker, [](QLabel* l) { return l->size() == QSize(32, 32); });
        QVERIFY(swatch);
        // The swatch shows the colour without its alpha, although the value above carries it.
        QCOMPARE(swatch->styleSheet(), QStringLiteral("background: #123456; border: 1px solid #c3c8ce;"));

        picker.setColourMode(2);
        QCOMPARE(picker.addInputValue(), QStringLiteral("Blank"));
        QAbstractButton* graphic = picker.findChild<QAbstractButton*>(QStringLiteral("colourModeGraphic"));
        QVERIFY(graphic);
        QTest::mouseClick(graphic, Qt::LeftButton);
        QCOMPARE(picker.addInputValue(), QStringLiteral("Graphic|") + graphics::specOf(graphics::defaults()));

        graphics::GraphicSettings look = graphics::defaults();
        look.primary = QColor(0x10, 0x20, 0x30);
        // The palette is derived from the two main colours, so it is computed again after primary
        // changes; otherwise the look would carry the palette of the default colour.
        look.palette = graphics::paletteFor(look.primary, look.secondary);
        // Goes back to solid colour first, so the checked button below proves that setGraphic()
        // switches the mode by itself.
        picker.setColourMode(0);
        picker.setGraphic(look);
        QVERIFY(graphic->isChecked());
        QCOMPARE(picker.addInputValue(), QStringLiteral("Graphic|") + graphics::specOf(look));
    }

    // Without an engine the instant replay page is a placeholder; with one
    // it is the page of the installed parts, whose changes reach OK.
    void replayPage()
    {
        {
            Picker picker(0, nullptr, nullptr);
            picker.selectType(Picker::InstantReplay);
            picker.show();
            QLabel* pending = shown<QLabel>(picker, [](QLabel* l) { return l->text().contains("단계"); });
            QVERIFY(pending);
            QCOMPARE(pending->text(), QStringLiteral("인스턴트 리플레이 입력은 1단계에서 구현합니다."));
        }
        // value and changed are declared outside the picker's block because the installed page
        // uses them by reference for as long as the picker lives.
        QString value;
        std::function<void()> changed;
        ui::AddInputParts parts;
        parts.replaySessionPage = [&](Engine&, QWidget* parent, std::function<void()> onChange) {
            // Keeps the callback the picker passes in, so the test can report a change as a real
            // page would. The returned ValuePage pairs the widget with the function that reads its
            // value.
            changed = std::move(onChange);
            return ui::ValuePage{new QLabel(QStringLiteral("session"), parent), [&value] { return value; }};
        };
        parts.youTubeIcon = [](QPainter& painter, const QRectF& rect, const QColor& colour) {
            // A plain filled rectangle makes the mark's place and colour checkable with single
            // pixels.
            painter.fillRect(rect, colour);
        };
        ui::installAddInputParts(parts);
        // Declared before the picker's block, so the engine outlives the picker that points to it.
        Engine engine;
        {
            Picker picker(0, nullptr, &engine);
            picker.selectType(Picker::InstantReplay);
            picker.show();
            QVERIFY(shown<QLabel>(picker, [](QLabel* l) { return l->text() == "session"; }));
            QVERIFY(!okButton(picker)->isEnabled());
            value = QStringLiteral("Replay|x");
            // The page has to report its change: this call makes the picker read the value again
            // and turn OK on.
            changed();
            QVERIFY(okButton(picker)->isEnabled());
            QCOMPARE(picker.addInputValue(), QStringLiteral("Replay|x"));
            // The YouTube row draws the installed mark into (2, 2, 20, 20).
            const QImage icon = typeList(picker)->item(5)->icon().pixmap(24, 24).toImage();
            // (12, 12) lies inside the mark's rectangle and has the white that the picker passed
            // in. (1, 1) lies outside it and must stay transparent.
            QCOMPARE(icon.pixelColor(12, 12), QColor(Qt::white));
            QCOMPARE(icon.pixelColor(1, 1).alpha(), 0);
        }
        ui::installAddInputParts({});
    }

    // exec runs the picker modally; Escape closes it without a value.
    void escapeRejects()
    {
        Picker picker(0, nullptr, nullptr);
        // Queued before exec(), which blocks until the dialog closes. Escape goes to whatever
        // modal widget is up at that moment.
        QTimer::singleShot(0, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(picker.exec(), int(QDialog::Rejected));
    }

    // addTo moves the new input only when the number is inside the list,
    // and never an instant replay.
    void addTo()
    {
        Engine engine;
        for (int i = 0; i < 5; ++i)
            QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#0000ff")).ok);
        // Created after the five inputs were added, so those calls are not in the record.
        QSignalSpy spy(&engine, &Engine::functionExecuted);

        // With 5 inputs present, 6 is the place the new one gets anyway, so no MoveInput follows.
        QVERIFY(Picker::addTo(engine, QStringLiteral("Colour|#ff0000"), 6).ok);
        QCOMPARE(calls(spy), QStringList{"AddInput Colour|#ff0000"});
        QCOMPARE(engine.state().inputs.last().key, engine.lastAddedKey());

        spy.clear();
        const FunctionResult moved = Picker::addTo(engine, QStringLiteral("Colour|#00ff00"), 2);
        QVERIFY2(moved.ok, qPrintable(moved.message));
        QCOMPARE(calls(spy), (QStringList{"AddInput Colour|#00ff00", "MoveInput 2"}));
        // The move names the input by its key, without braces, and not by its number, so it can't
        // hit a neighbour. Number 2 is index 1 in the state's list.
        QCOMPARE(spy.at(1).first().value<FunctionCall>().input,
                 engine.lastAddedKey().toString(QUuid::WithoutBraces));
        QCOMPARE(engine.state().inputs.at(1).key, engine.lastAddedKey());

        // A failed add is the answer, and nothing moves.
        spy.clear();
        QVERIFY(!Picker::addTo(engine, QStringLiteral("Nonsense|x"), 2).ok);
        // The failed AddInput is still reported by the signal; a count of 1 shows that no
        // MoveInput came after it.
        QCOMPARE(spy.count(), 1);

        // An instant replay that was added stays where the engine put it.
        const FunctionHandler add = engine.findRegistryEntry(QStringLiteral("addinput"))->handler;
        engine.reg(
            QStringLiteral("AddInput"),
            [add](const FunctionCall& call) {
                // Adds a colour input in place of a replay, so the test needs no replay session.
                // The change is made on a copy, and the signal still carries the Replay value that
                // addTo() was given.
                FunctionCall copy = call;
                if (call.value.startsWith(QStringLiteral("Replay|")))
                    copy.value = QStringLiteral("Colour|#123456");
                return add(copy);
            },
            false, FunctionTable::Replaces);
        spy.clear();
        // Number 1 is inside the list, so any other type would be moved there. The new input being
        // last shows that the value's type stopped the move.
        QVERIFY(Picker::addTo(engine, QStringLiteral("Replay|session"), 1).ok);
        QCOMPARE(calls(spy), QStringList{"AddInput Replay|session"});
        QCOMPARE(engine.state().inputs.last().key, engine.lastAddedKey());
    }

    void addSubChoice()
    {
        QWidget parent;
        auto* row = new QHBoxLayout(&parent);
        // One very short and one long label: even "a" must get the minimum width of 176. The ids
        // follow the order of the labels, and the first is checked from the start.
        QButtonGroup* group = ui::addSubChoice(row, {QStringLiteral("a"), QStringLiteral("긴 이름의 선택지 하나")}, &parent);
        QCOMPARE(group->buttons().size(), 2);
        QCOMPARE(group->checkedId(), 0);
        for (QAbstractButton* button : group->buttons()) {
            QVERIFY(button->width() >= 176);
            QCOMPARE(button->height(), 30);
            QVERIFY(button->styleSheet().contains(QStringLiteral("background: #7132f5")));
        }
    }

private:
    // Holds the media files; QTemporaryDir deletes the folder with its content when the test
    // object goes.
    QTemporaryDir dir_;
    QTemporaryDir settings_;
};

// Creates the QApplication that the widgets need before the test object is built. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(InputSelectTest)
#include "tst_inputselect.moc"
