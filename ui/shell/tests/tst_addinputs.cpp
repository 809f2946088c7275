// Adding inputs from the main window, offscreen: the drops of files and
// links (supported files, unsupported ones counted, other links dropped,
// YouTube links only with the consent), the paste of a YouTube link and its
// consent question, the quick menu's entries, the
// colour quick add, the picker from the footer, the search prompt and the
// not-built notice.
#include "youtube/consent.h"
#include "engine/engine.h"
#include "media/tests/fakecameras.h"
#include "sources/tests/testmedia.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/kit/panels.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/replay/replaypanel.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"
#include "ui/theme/panelbutton.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace tolv;

namespace {

// While it lives, every modal dialog that opens is rejected and its title
// kept (the YouTube consent dialog of a drop or a paste).
class ModalAnswer {
public:
    // A modal dialog blocks its caller in an event loop of its own, and this timer keeps firing in
    // that loop. The object must therefore exist before the event that may open a dialog is sent.
    ModalAnswer()
    {
        // An interval of 0 fires whenever the event loop has nothing else to do, so a dialog is
        // answered soon after it opens.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                titles.append(dialog->windowTitle());
                // Rejecting ends the dialog's loop and lets the blocked caller go on; the title
                // has to be read before that.
                dialog->reject();
            }
        });
        timer_.start();
    }
    QStringList titles;

private:
    // Declared after titles and so destroyed before it: the timer cannot fire into a list that is
    // gone.
    QTimer timer_;
};

const QString kConsentTitle = QStringLiteral("YouTube 약관 동의");
const QString kWatchLink = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");

// The AddInput calls the engine ran.
QStringList addInputValues(const QSignalSpy& calls)
{
    // Takes the values in the order of the calls and whatever their result; dropValues() looks at
    // the results as well.
    QStringList values;
    for (const QList<QVariant>& args : calls) {
        const FunctionCall call = args.first().value<FunctionCall>();
        if (call.function == "AddInput")
            values.append(call.value);
    }
    return values;
}

} // namespace

// The tests that need an engine build their own rig, so inputs do not carry over. The YouTube
// consent, the camera devices, the clipboard and the settings are shared by the process; a test
// that depends on one sets it first.
class AddInputsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Must come before any window is made, because windows read and write the settings; the
        // store then lies in the temporary folder and not in the user's.
        test::useTestLocations(dir_.filePath(QStringLiteral("settings")));
        QVERIFY(test::prepareDesk());
        ui::installPanels({ui::categoryBarPanelKind(), ui::inputBarPanelKind(), ui::audioMixerPanelKind()});
        // The files stay empty: the drop rows expect them to be added by their names alone. The
        // upper-case suffix of b.MOV covers a comparison that ignores case.
        for (const char* name : {"a.mp4", "b.MOV", "c.pdf", "d.png", "e.wav"}) {
            QFile file(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The picker takes only a file it can play.
        QString error;
        // A real clip of 160 x 90 pixels, 0.2 s at 25 frames a second and so 5 frames, for
        // thePickerFromTheFooter().
        QVERIFY2(test::makeMedia(dir_.filePath(QStringLiteral("clip.mp4")),
                                 {QStringLiteral("color=c=green:s=160x90:r=25:d=0.2"), QString()}, &error),
                 qPrintable(error));
    }

    void dropValues_data()
    {
        // The columns are what is dropped, whether the drag is accepted on entering, how many
        // AddInput calls succeed and the status text afterwards.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<QString>("status");
        // The rows hold the URLs as text; dropValues() parses them back.
        const auto file = [this](const char* name) {
            return QUrl::fromLocalFile(dir_.filePath(QString::fromLatin1(name))).toString();
        };
        // Of three files two are added and the PDF is counted as skipped in the status.
        QTest::newRow("two videos and a PDF") << QStringList{file("a.mp4"), file("b.MOV"), file("c.pdf")} << true << 2
                                              << "입력 2개를 추가했습니다 (지원하지 않는 파일 1개는 건너뜀)";
        QTest::newRow("an image and a sound") << QStringList{file("d.png"), file("e.wav")} << true << 2
                                              << "입력 2개를 추가했습니다";
        // A folder is treated like an unsupported file. With nothing usable in it the drag is
        // refused and no status appears.
        QTest::newRow("only unsupported") << QStringList{file("c.pdf"), QUrl::fromLocalFile(dir_.path()).toString()}
                                          << false << 0 << "";
        // Only the video counts: the link is neither added nor mentioned as skipped, so the status
        // has no note in brackets.
        QTest::newRow("a web link is dropped uncounted")
            << QStringList{QStringLiteral("https://example.com/page"), file("a.mp4")} << true << 1
            << "입력 1개를 추가했습니다";
        // The drag is accepted although the consent is lacking, since the question comes only with
        // the drop. Once refused, the status reports 0 inputs.
        QTest::newRow("a YouTube link without consent")
            << QStringList{kWatchLink} << true << 0 << "입력 0개를 추가했습니다";
    }
    void dropValues()
    {
        QFETCH(QStringList, urls);
        QFETCH(bool, taken);
        QFETCH(int, inputs);
        QFETCH(QString, status);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        // Made after the window, so calls from building the rig and the window are not counted.
        QSignalSpy calls(&rig.engine, &Engine::functionExecuted);
        QMimeData data;
        QList<QUrl> list;
        for (const QString& url : urls)
            list << QUrl(url);
        data.setUrls(list);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main, &enter);
        QCOMPARE(enter.isAccepted(), taken);
        // The drop is sent even where the drag was refused, so the row with only unsupported files
        // also checks that the drop itself adds nothing.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The consent outlives a single row, so it is withdrawn before each drop to make the
        // question certain.
        youtubeconsent::withdraw();
        ModalAnswer answer;
        QApplication::sendEvent(&main, &drop);
        // Only a YouTube link asks for the terms (refused here).
        QCOMPARE(answer.titles, urls.contains(kWatchLink) ? QStringList{kConsentTitle} : QStringList());
        int added = 0;
        // Each successful AddInput adds 1 through the bool; failed ones and other functions add 0.
        for (const QList<QVariant>& args : calls)
            added += args.first().value<FunctionCall>().function == "AddInput" && args.at(1).value<FunctionResult>().ok;
        QCOMPARE(added, inputs);
        QCOMPARE(main.lastStatusMessage(), status);
    }

    void theLinkValue_data()
    {
        // An empty value means that the text is not taken as a YouTube link.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        // The blanks around the link are removed before it goes into the value.
        QTest::newRow("watch link") << " https://www.youtube.com/watch?v=dQw4w9WgXcQ "
                                    << "YouTube|https://www.youtube.com/watch?v=dQw4w9WgXcQ";
        // The bar separates the kind from the rest of an AddInput value, so one inside the link
        // has to be escaped as %7C.
        QTest::newRow("bar escaped") << "https://youtu.be/dQw4w9WgXcQ?x=a|b" << "YouTube|https://youtu.be/dQw4w9WgXcQ?x=a%7Cb";
        // An id alone is not enough, although the same id within a link is accepted above.
        QTest::newRow("bare id") << "dQw4w9WgXcQ" << "";
        // Text of more than one line is refused as a whole; the link in its first line is not
        // picked out.
        QTest::newRow("two lines") << "https://youtu.be/dQw4w9WgXcQ\nmore" << "";
        QTest::newRow("other site") << "https://example.com/" << "";
        QTest::newRow("empty") << "  " << "";
    }
    // A YouTube link dropped or pasted on the main window asks for the
    // terms once when they are not accepted (refused: nothing is added) and
    // goes straight to AddInput when they are; a paste into a text field
    // stays the field's.
    void youTubeLinkAsksForConsent_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("consent");
        QTest::newRow("drop without consent") << false << false;
        QTest::newRow("drop with consent") << false << true;
        QTest::newRow("paste without consent") << true << false;
        QTest::newRow("paste with consent") << true << true;
    }
    void youTubeLinkAsksForConsent()
    {
        QFETCH(bool, paste);
        QFETCH(bool, consent);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        main.show();
        main.activateWindow();
        // Keyboard focus and shortcuts depend on an active window, so the test waits for it before
        // sending Ctrl+V.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Puts the focus on the window itself; with a text field focused the paste would go to the
        // field, which is the case checked further down.
        main.setFocus();
        QSignalSpy calls(&rig.engine, &Engine::functionExecuted);
        // Both cases are set explicitly, so the outcome does not depend on which row or test ran
        // before.
        if (consent)
            youtubeconsent::accept();
        else
            youtubeconsent::withdraw();
        ModalAnswer answer;
        if (paste) {
            // The blanks must not reach the engine: the value compared below holds the bare link.
            QGuiApplication::clipboard()->setText(QStringLiteral(" ") + kWatchLink + QStringLiteral(" "));
            QTest::keyClick(&main, Qt::Key_V, Qt::ControlModifier);
        } else {
            QMimeData data;
            data.setUrls({QUrl(kWatchLink)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&main, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&main, &drop);
        }
        QCOMPARE(answer.titles, consent ? QStringList() : QStringList{kConsentTitle});
        QCOMPARE(addInputValues(calls), consent ? QStringList{"YouTube|" + kWatchLink} : QStringList());
        // Refusing the question must not leave the consent accepted, nor may using the link take
        // an accepted one back.
        QCOMPARE(youtubeconsent::accepted(), consent);

        // Pasted into a text field, the link stays the field's.
        if (paste) {
            calls.clear();
            // The window is its parent and deletes it.
            auto* field = new QLineEdit(&main);
            field->show();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral(" ") + kWatchLink + QStringLiteral(" "));
            QVERIFY(addInputValues(calls).isEmpty());
            // Still the one question from the first paste when there was no consent: the paste
            // into the field asked nothing.
            QCOMPARE(answer.titles.size(), consent ? 0 : 1);
        }
        youtubeconsent::withdraw();
    }

    void theLinkValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(ui::youtubeui::linkInputValue(text), value);
    }

    // The quick menu as built: the entries not ready yet cannot be chosen.
    void theQuickMenu()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        QStringList texts;
        QStringList disabled;
        // Queued before the menu opens, because showAddInputMenu() returns only after the menu has
        // closed; the lambda runs inside the menu's own loop. If no menu appeared, the lists stay
        // empty and the comparison below fails.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                texts << action->text();
                if (!action->isEnabled()) {
                    disabled << action->text();
                    QCOMPARE(action->toolTip(), QStringLiteral("준비 중"));
                }
            }
            // Closing the menu lets showAddInputMenu() return without an entry chosen.
            menu->close();
        });
        main.showAddInputMenu();
        QCOMPARE(texts, (QStringList{"카메라...", "비디오...", "목록...", "이미지...", "사진...", "파워포인트 / Keynote...",
                                     "Zoom", "오디오 파일...", "오디오 장치...", "타이틀", "댓글...", "단색...", "그래픽",
                                     "컬러 바", "빈 입력", "믹스", "출력", "미리보기", "더 보기..."}));
        QCOMPARE(disabled, (QStringList{"Zoom", "출력", "미리보기"}));
    }

    void quickAddsAndPrompts()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        QSignalSpy calls(&rig.engine, &Engine::functionExecuted);
        // A default QColor is invalid, which stands for a cancelled colour dialog in the first
        // call below.
        QColor answer;
        // Takes the place of the real colour dialog, so nothing blocks; it also checks the colour
        // and title the window passes.
        main.dialogs.colour = [&answer](QWidget*, const QColor& initial, const QString& title) {
            // A failing QCOMPARE runs a plain return, which does not compile in a function that
            // returns a colour; the inner lambda returns nothing and so can hold the checks.
            [&] {
                QCOMPARE(initial, QColor(32, 96, 192));
                QCOMPARE(title, QStringLiteral("단색 입력 추가"));
            }();
            return answer;
        };
        main.addColourInput(); // cancelled
        QCOMPARE(calls.count(), 0);
        answer = QColor(0xff, 0x80, 0x00);
        main.addColourInput();
        // The components ff, 80 and 00 arrive as "#ff8000", and the cancelled call before has left
        // no entry.
        QCOMPARE(test::callValues(calls, QStringLiteral("AddInput")), QStringList{"Colour|#ff8000"});
        // No camera: OK stays disabled, so Return leaves the dialog open;
        // Escape closes it and nothing is sent.
        media::setCameraDevices(std::make_shared<test::FakeCameraDevices>());
        QString title;
        bool openAfterReturn = false;
        // Runs inside the dialog's loop while addCameraInput() is blocked. Return comes first and
        // the visibility is noted before Escape closes the dialog.
        QTimer::singleShot(0, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            title = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Return);
            openAfterReturn = modal->isVisible();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        main.addCameraInput();
        // The fake devices are taken away before the checks, since a failing check leaves the
        // function at once and later tests would still see them.
        media::setCameraDevices(nullptr);
        QCOMPARE(title, QStringLiteral("입력 추가 - 카메라"));
        QVERIFY(openAfterReturn);
        // Still only the call from the colour above.
        QCOMPARE(calls.count(), 1);

        // Reports OK only for the expected label, so a different prompt counts as cancelled and
        // the search checks below fail.
        main.dialogs.text = [](QWidget*, const QString&, const QString& label, const QString&, bool* ok) {
            *ok = label == QStringLiteral("제목에 포함된 글자:");
            // The blanks check the trimming: "  cam " has to arrive as "cam" both in the input bar
            // and in the category bar.
            return QStringLiteral("  cam ");
        };
        main.askSearch();
        QCOMPARE(main.inputBar()->search(), QStringLiteral("cam"));
        QCOMPARE(main.categoryBar()->searchText(), QStringLiteral("cam"));

        // Emits the bar's signal directly, since only the window's answer to it is of interest:
        // the name is put in front of the notice.
        emit main.inputBar()->notImplemented(QStringLiteral("파형"));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("파형: 아직 구현되지 않았습니다 (다음 마일스톤)"));
    }

    // addTo moves a new input to the number asked for.
    void addToMovesTheNewInput()
    {
        test::DeskRig rig;
        for (int i = 0; i < 2; ++i)
            QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#0000ff")).ok);
        const int count = rig.engine.state().inputs.size();
        // Numbers count from 1, so 1 asks for the first place in the list.
        const FunctionResult result = ui::InputSelectDialog::addTo(rig.engine, QStringLiteral("Colour|#00ff00"), 1);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(rig.engine.state().inputs.size() <= count + 1); // or in a placeholder's place
        // Compared by key, because the number of an input changes when it is moved.
        QCOMPARE(rig.engine.state().inputs.first().key, rig.engine.lastAddedKey());
        // An unknown kind must come back as a failure.
        QVERIFY(!ui::InputSelectDialog::addTo(rig.engine, QStringLiteral("Nonsense|x"), 1).ok);
        QCOMPARE(ui::InputSelectDialog::typeName(23), QStringLiteral("색"));
        QCOMPARE(ui::InputSelectDialog::typeName(29), QString());
    }

    // The footer's add-input button runs the picker over the window: a
    // video file typed and Return adds it at the chosen number; Escape adds
    // nothing.
    void thePickerFromTheFooter()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        for (int i = 0; i < 2; ++i)
            QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#0000ff")).ok);
        QSignalSpy calls(&rig.engine, &Engine::functionExecuted);
        const QString clip = dir_.filePath(QStringLiteral("clip.mp4"));
        QString title;
        // The click on the footer button returns only once the picker has closed, so the typing is
        // queued beforehand and runs in the picker's loop.
        QTimer::singleShot(0, this, [&] {
            auto* picker = qobject_cast<ui::InputSelectDialog*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            title = picker->windowTitle();
            // The number box is recognised by being visible and having "1" as its first entry, as
            // the picker may hold other combo boxes; index 0 then chooses number 1.
            for (QComboBox* numbers : picker->findChildren<QComboBox*>()) {
                if (numbers->isVisible() && numbers->itemText(0) == QLatin1String("1"))
                    numbers->setCurrentIndex(0); // the footer's number box
            }
            for (QLineEdit* path : picker->findChildren<QLineEdit*>()) {
                if (path->isVisible()) {
                    QTest::keyClicks(path, clip);
                    QTest::keyClick(path, Qt::Key_Return);
                    // Only the first visible field is used, and the search stops there because
                    // Return accepts the picker.
                    break;
                }
            }
        });
        ui::PanelButton* add = main.footerBar()->addInputButton;
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(10, add->height() / 2));
        QCOMPARE(title, QStringLiteral("입력 선택"));
        // The new input is added first and then moved: one AddInput with the path, then one
        // MoveInput to 1, which puts it ahead of the two colours.
        QCOMPARE(test::callValues(calls, QStringLiteral("AddInput")), QStringList{QStringLiteral("Video|") + clip});
        QCOMPARE(test::callValues(calls, QStringLiteral("MoveInput")), QStringList{"1"});
        QCOMPARE(rig.engine.state().inputs.first().file, clip);
        // The accepted file is the first recent entry, kept with the platform's own separators.
        // QSettings() reads the store that initTestCase() set up.
        QCOMPARE(QSettings().value(QStringLiteral("inputSelect/recent/video")).toStringList().value(0),
                 QDir::toNativeSeparators(clip));

        // Empties the spy, so that the count after Escape covers the second opening only.
        calls.clear();
        QTimer::singleShot(0, this, [] {
            if (QWidget* picker = QApplication::activeModalWidget())
                QTest::keyClick(picker, Qt::Key_Escape);
        });
        QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(10, add->height() / 2));
        QCOMPARE(calls.count(), 0);
    }

private:
    // Lives as long as the test object, so the files and the settings store are there for all
    // tests; its destructor removes the folder.
    QTemporaryDir dir_;
};

QTEST_MAIN(AddInputsTest)
#include "tst_addinputs.moc"
