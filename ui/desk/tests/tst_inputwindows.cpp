// The per-input windows of the desk over an engine with the video and
// extras areas: the mix controls dialog, the browser control window over a
// web host that records what it is sent, the stream settings dialog, the
// source change and the virtual set page and menu. Modal dialogs are
// answered from zero-time timers.
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "extras/extrasarea.h"
#include "platform/web/webhost.h"
#include "sources/browsersource.h"
#include "ui/desk/browsercontrolwindow.h"
#include "ui/desk/changesource.h"
#include "ui/desk/mixcontrolsdialog.h"
#include "ui/desk/streamsettingsdialog.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/desk/virtualsetform.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/parts/inputform.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tolv;

namespace {

QString keyText(const QUuid& key)
{
    // Calls name an input by its key in this form. The expected call texts below are built with it
    // and would not match the default form with braces.
    return key.toString(QUuid::WithoutBraces);
}

// An engine whose list is exactly the given inputs (type and title each).
struct Rig {
    explicit Rig(const QList<QPair<InputType, QString>>& inputs)
    {
        // The engine's own preset is reloaded with an emptied list, which drops the inputs it
        // started with. The given inputs then get the numbers 1, 2 and so on, so keys[i] belongs
        // to number i + 1.
        PresetData data = rig.engine.presetData();
        data.inputs.clear();
        rig.engine.loadPresetData(data, QString());
        for (const auto& [type, title] : inputs)
            keys << rig.addInput(type, title);
    }
    // The windows go before the engine they follow.
    ~Rig()
    {
        // Deleting one window can take another of the list with it. The QPointer is null by then,
        // and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        // This list also holds windows that have a parent, such as dialogs opened over another
        // one. They are left out, because their parent deletes them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->parentWidget())
                windows << widget;
        }
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
    }
    Engine& engine() { return rig.engine; }
    // Changes an input as an opened preset would (before any window opens:
    // loading a production takes every input away first).
    template <class F>
    void change(int i, F&& f)
    {
        // Edits a copy of the whole production and loads it again. The keys in the items are kept,
        // so keys[i] still finds the same input afterwards.
        PresetData data = rig.engine.presetData();
        for (InputItem& item : data.inputs) {
            if (item.key == keys[i])
                f(item);
        }
        rig.engine.loadPresetData(data, QString());
    }
    // The lookup is dereferenced at once, so the input must still be in the engine's list.
    const InputItem& input(int i) { return *rig.engine.input(keys[i]); }
    // Each call the engine ran, as "function|input|value|mix".
    QStringList calls() const
    {
        // Empty parts keep their bars: a Cut in mix 2 without input and value reads "Cut|||2".
        // Calls the engine refused are listed as well.
        QStringList out;
        for (const QList<QVariant>& args : spy) {
            const auto call = args.first().value<FunctionCall>();
            out << QStringList{call.function, call.input, call.value, call.mix}.join(QLatin1Char('|'));
        }
        return out;
    }

    // Declared first because the spy below connects to its engine when it is built. It is also
    // destroyed last of the three.
    test::DeskRig rig;
    QList<QUuid> keys;
    // Listens before the constructor's body runs. Tests that do something first and then count
    // calls clear it in between.
    QSignalSpy spy{&rig.engine, &Engine::functionExecuted};
};

// Finds the open dialogs through the application, since openFor is also called where its result is
// not kept. Hidden ones count too, and so does one that waits for its deferred deletion.
template <class T>
QList<T*> dialogsOf()
{
    QList<T*> out;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(widget))
            out << dialog;
    }
    return out;
}

QStringList itemTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QPushButton* buttonOf(QWidget* parent, const QString& text)
{
    // The text must match exactly. Without a match the result is null, which the callers do not
    // test, so a renamed button stops the test there.
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The field of a form row by its label text; in a row of several fields
// the first of type T.
template <class T>
T* formField(QWidget* dialog, const QString& label)
{
    auto* form = dialog->findChild<QFormLayout*>();
    for (int row = 0; row < form->rowCount(); ++row) {
        // A row need not have a label. A check box that spans both columns carries its text
        // itself, so there the spanning item is read in place of the field.
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto* text = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        QLayoutItem* fieldItem = form->itemAt(row, text ? QFormLayout::FieldRole : QFormLayout::SpanningRole);
        // A row of several fields holds a layout and no widget. If none of its widgets is a T, the
        // next test matches the label too and gives null, because a layout item has no widget.
        if (text && text->text() == label && fieldItem->layout()) {
            for (int i = 0; i < fieldItem->layout()->count(); ++i) {
                if (auto* field = qobject_cast<T*>(fieldItem->layout()->itemAt(i)->widget()))
                    return field;
            }
        }
        if (text && text->text() == label)
            return qobject_cast<T*>(fieldItem->widget());
        // Reached for rows without a label: the text of the check box stands in for it.
        if (!text && fieldItem) {
            auto* check = qobject_cast<QCheckBox*>(fieldItem->widget());
            if (check && check->text() == label)
                return qobject_cast<T*>(check);
        }
    }
    // The label is printed because callers use the result at once, and a null pointer alone would
    // not tell which row was missing.
    qWarning("no row %s", qPrintable(label));
    return nullptr;
}

void clickOk(QWidget* dialog)
{
    // The button is found by its visible text, so this works for a standard button and for one
    // with a text of its own. If no button has that text, nothing is clicked.
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        if (button->text() == QStringLiteral("확인"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Answers the next message box with OK, keeping its title and text.
void answerMessageBox(QString* title, QString* text)
{
    // Has to be called before the code that opens the box. The opening call blocks in its own
    // event loop, and the zero-time timer fires inside that loop. Both strings must live until
    // then.
    QTimer::singleShot(0, [title, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no message box open the strings stay empty, and the comparison in the test reports
        // it.
        if (!box)
            return;
        *title = box->windowTitle();
        *text = box->text();
        // The click ends the box's event loop, so the blocked call returns to the test.
        box->button(QMessageBox::Ok)->click();
    });
}

// Answers the next text dialog with text (Cancel when null), keeping its
// title.
void answerText(const QString& text, QString* title)
{
    // Queued before the dialog opens and run by the dialog's own event loop, in the same way as
    // for a message box.
    QTimer::singleShot(0, [text, title] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        // Null and empty are different answers here. QString() cancels the dialog, while a text of
        // blanks is accepted and left to the caller to judge.
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    });
}

void touch(const QString& path)
{
    // Leaves an empty file at the path. The tests need a file that exists, not one that plays.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The entries of a menu, a checked one marked "[x] ".
QStringList entries(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions()) {
        // Separators are skipped, so a test can list the entries alone. An entry that cannot be
        // checked looks the same as an unchecked one.
        if (!action->isSeparator())
            out << (action->isChecked() ? "[x] " : "") + action->text();
    }
    return out;
}

QAction* entry(const QMenu* menu, const QString& text)
{
    // Looks at this menu alone and not into its submenus; submenu() is used to go down a level.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    qWarning("no entry %s", qPrintable(text));
    return nullptr;
}

QMenu* submenu(const QMenu* menu, const QString& text)
{
    QAction* action = entry(menu, text);
    // Null both for a missing entry and for an entry without a submenu. The warning from entry()
    // tells the two apart.
    return action ? action->menu() : nullptr;
}

// A web host that records the mouse and key events it is sent, one line
// each: "mouse <kind> <x>,<y> <delta>" and "key <press|release> <code> <text>".
class RecordingHost final : public platform::WebHost {
public:
    // Nothing is loaded or drawn: the calls that would drive a page do nothing, and frames come
    // from the tests, either through latest or by emitting frameReady.
    void start(const QSize&, const QString&, const QString&) override {}
    void navigate(const QString&) override {}
    void goBack() override {}
    void goForward() override {}
    void reload() override {}
    void resize(const QSize&) override {}
    void runScript(const QString&, int) override {}
    void postMessage(const QString&) override {}
    double framesPerSecond() const override { return 0.0; }
    QImage latestFrame() const override { return latest; }
    // Buttons and modifiers are not recorded, as the kind already says which button it was. In the
    // tests below 1 and 2 are press and release of the left button, 3 and 4 of the right, 5 and 6
    // of the middle one, and 7 is the wheel.
    void sendMouse(int kind, const QPoint& point, Qt::MouseButtons, Qt::KeyboardModifiers, int delta) override
    {
        sent << QStringLiteral("mouse %1 %2,%3 %4").arg(kind).arg(point.x()).arg(point.y()).arg(delta);
    }
    void sendKey(bool pressed, quint32 code, const QString& text, Qt::KeyboardModifiers, bool) override
    {
        // The text comes last, so a release without text leaves a blank at the end of its line.
        // The expected lines below keep that blank.
        sent << QStringLiteral("key %1 %2 %3").arg(pressed ? "press" : "release").arg(code).arg(text);
    }
    QStringList kinds() const
    {
        // Takes the second word of each line: "mouse 7 960,540 120" gives "7", and a key line
        // would give "press" or "release".
        QStringList out;
        for (const QString& line : sent)
            out << line.section(QLatin1Char(' '), 1, 1);
        return out;
    }

    QStringList sent;
    QImage latest; // the frame it delivered last, if any
};

// A browser input with its page registered, and its control window.
struct Browser {
    // A page that delivered `latest` before the window opened.
    explicit Browser(bool withPage = true, const QImage& latest = QImage())
    {
        // Set before the page is registered and the window opened, so that the window finds the
        // frame when it first asks.
        host.latest = latest;
        if (withPage)
            media::registerBrowserPage(r.keys[0], &host);
        window = ui::BrowserControlWindow::openFor(r.engine(), r.keys[0], nullptr);
    }
    // Runs while host still exists, as the members go after this body. The window is not deleted
    // here but by the destructor of r, which is the last member to go.
    ~Browser() { media::unregisterBrowserPage(r.keys[0], &host); }
    // Pixels of the placeholder's text colour in the picture area.
    int placeholderPixels() const
    {
        // The bottom 24 rows are left out, since they lie below the picture: the window opens at
        // 564 rows, of which the picture takes 540. Only pixels of exactly this colour count, so
        // the blended edges of the letters do not.
        const QImage image = window->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height() - 24; ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == QColor(0x8d, 0x95, 0x9e);
        }
        return count;
    }

    // Built first, because the page is registered and the window opened for its input key.
    Rig r{{{InputType::Browser, "Page"}}};
    RecordingHost host;
    QPointer<ui::BrowserControlWindow> window;
};

} // namespace

class InputWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::prepareDesk());
        // The areas are installed once, before a test builds its first engine. They supply the
        // video and extras functions that the windows call.
        installAreas({
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<video::VideoArea>(context); },
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(context); },
        });
    }

    // --- mix controls ---------------------------------------------------------

    void mixOpensOnlyForMixInputsAndOnce()
    {
        Rig r({{InputType::Mix, "Mix A"}, {InputType::Colour, "Red"}, {InputType::Mix, "Mix B"}, {InputType::Colour, "Blue"}});
        // A Colour input and a key that belongs to no input are both turned down without a dialog.
        ui::MixControlsDialog::openFor(r.engine(), r.keys[1], nullptr);
        ui::MixControlsDialog::openFor(r.engine(), QUuid::createUuid(), nullptr);
        QCOMPARE(dialogsOf<ui::MixControlsDialog>().size(), 0);
        ui::MixControlsDialog::openFor(r.engine(), r.keys[2], nullptr);
        // The second call for the same mix finds the open dialog. Without that, two dialogs would
        // control one mix.
        ui::MixControlsDialog::openFor(r.engine(), r.keys[2], nullptr);
        QCOMPARE(dialogsOf<ui::MixControlsDialog>().size(), 1);
        // One dialog per mix, not one in total: another mix gets its own next to it.
        ui::MixControlsDialog::openFor(r.engine(), r.keys[0], nullptr);
        QCOMPARE(dialogsOf<ui::MixControlsDialog>().size(), 2);
        ui::MixControlsDialog* dialog = dialogsOf<ui::MixControlsDialog>().first();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
    }

    void mixListsOtherInputsAndSendsToItsNumber()
    {
        // The dialog's mix is the second Mix input, at position 3 of four.
        Rig r({{InputType::Mix, "Mix A"}, {InputType::Colour, "Red"}, {InputType::Mix, "Mix B"}, {InputType::Colour, "Blue"}});
        ui::MixControlsDialog dialog(r.engine(), r.keys[2], nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("믹스 제어 - Mix B"));
        // Mixes are counted among themselves: Mix A is 1 and Mix B is 2, although Mix B is input
        // 3. This number goes into the last part of the calls.
        QCOMPARE(dialog.mixNumber(), QStringLiteral("2"));
        // findChildren gives the boxes in the order in which they were added to the dialog:
        // preview, output, effect. A new box in front of them would shift these indexes.
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        QComboBox* preview = boxes[0];
        QComboBox* output = boxes[1];
        QComboBox* effect = boxes[2];
        // The mix itself is left out, as it cannot show itself. From there on the row and the
        // input number differ: "4 Blue" is row 3.
        const QStringList listed{"없음", "1 Mix A", "2 Red", "4 Blue"};
        QCOMPARE(itemTexts(preview), listed);
        QCOMPARE(itemTexts(output), listed);
        QCOMPARE(effect->count(), effects::menuEffects().size());  // every effect but Cut
        QCOMPARE(effect->currentData().toString(), QStringLiteral("Fade"));
        // Filling the boxes changes their current row, but that must not be taken for a choice by
        // the user.
        QVERIFY(r.spy.isEmpty());

        preview->setCurrentIndex(2);
        QCOMPARE(r.calls(), QStringList{"PreviewInput|" + keyText(r.keys[1]) + "||2"});
        QCOMPARE(r.input(2).video.mixPreview, r.keys[1]);
        QCOMPARE(preview->currentText(), QStringLiteral("2 Red"));
        // "None" sends nothing; the next refresh shows the mix's input again.
        preview->setCurrentIndex(0);
        // Still the one call from before. The box shows "none" for the moment, while the mix keeps
        // its input.
        QCOMPARE(r.spy.size(), 1);
        dialog.refresh();
        QCOMPARE(preview->currentText(), QStringLiteral("2 Red"));

        output->setCurrentIndex(3);
        effect->setCurrentIndex(effect->findData(QStringLiteral("Wipe")));
        QSpinBox* duration = dialog.findChild<QSpinBox*>();
        duration->setValue(1200);
        // Emitted by hand, because setValue does not send editingFinished. The dialog sends the
        // duration when editing ends and not with each step.
        emit duration->editingFinished();
        QTest::mouseClick(buttonOf(&dialog, "컷"), Qt::LeftButton);
        // mid(1) skips the PreviewInput checked above. The rest must come in the order of the
        // actions, each with mix 2 at the end.
        QCOMPARE(r.calls().mid(1), (QStringList{"ActiveInput|" + keyText(r.keys[3]) + "||2",
                                                 "SetTransitionEffect1||Wipe|2", "SetTransitionDuration1||1200|2",
                                                 "Cut|||2"}));
        QCOMPARE(r.input(2).video.mixEffect, QStringLiteral("Wipe"));
        QCOMPARE(r.input(2).video.mixDuration, 1200);
        // The cut swapped the mix's preview and output; the boxes follow.
        QCOMPARE(r.input(2).video.mixActive, r.keys[1]);
        // Before the cut Red was in the preview and Blue in the output, so the two boxes have
        // changed places without a call to refresh here.
        QCOMPARE(output->currentText(), QStringLiteral("2 Red"));
        QCOMPARE(preview->currentText(), QStringLiteral("4 Blue"));
        // Nothing reached the main programme.
        QVERIFY(r.engine().state().program != r.keys[1] && r.engine().state().program != r.keys[3]);
        // A call that lost its mix number would have changed the main programme or preview
        // instead, which these two checks would show.
        QVERIFY(r.engine().state().preview != r.keys[1] && r.engine().state().preview != r.keys[3]);
    }

    void mixRefusalBecomesToolTip()
    {
        Rig r({{InputType::Colour, "Red"}, {InputType::Mix, "Mix"}});
        ui::MixControlsDialog dialog(r.engine(), r.keys[1], nullptr);
        // The mix has nothing in its preview. The engine still reports the call before the refusal
        // is checked, so calls() lists it although no transition ran.
        QTest::mouseClick(buttonOf(&dialog, "전환"), Qt::LeftButton);
        QCOMPARE(r.calls(), QStringList{"Transition1|||1"});
        QCOMPARE(dialog.toolTip(), QStringLiteral("No input in the Mix Preview."));
        // Row 1 is "1 Red". A call that succeeds clears the text, so an old refusal does not stay
        // on the dialog.
        dialog.findChildren<QComboBox*>()[0]->setCurrentIndex(1);
        QCOMPARE(dialog.toolTip(), QString());
    }

    void mixUnknownEffectShowsFirstAndSendsNothing()
    {
        Rig r({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        // Such values can come with a loaded production: an effect that the box does not list, and
        // the key of an input that no longer exists.
        r.change(0, [&](InputItem& item) {
            item.video.mixEffect = QStringLiteral("Stinger3");
            item.video.mixPreview = r.keys[1];
            item.video.mixActive = QUuid::createUuid();  // gone
        });
        ui::MixControlsDialog dialog(r.engine(), r.keys[0], nullptr);
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        // The unknown effect falls back to the first row for display alone. As no call is sent,
        // the mix keeps its stored effect until the user picks another.
        QCOMPARE(boxes[2]->currentIndex(), 0);
        QCOMPARE(boxes[0]->currentText(), QStringLiteral("2 Red"));
        QCOMPARE(boxes[1]->currentText(), QStringLiteral("없음"));
        QVERIFY(r.spy.isEmpty());
    }

    void mixDurationKeptWhileTyping()
    {
        Rig r({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        ui::MixControlsDialog::openFor(r.engine(), r.keys[0], nullptr);
        ui::MixControlsDialog* dialog = dialogsOf<ui::MixControlsDialog>().first();
        // A widget gets the focus only in an active window, and the behaviour tested here depends
        // on the focus.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSpinBox* duration = dialog->findChild<QSpinBox*>();
        duration->setFocus();
        QVERIFY(duration->hasFocus());
        // Typed but not finished: no editingFinished is sent, so the engine still holds the old
        // duration.
        duration->setValue(700);
        // Renaming an input makes the dialog refresh. That refresh would write the old duration
        // back if it ignored the focus.
        r.engine().dispatch(QStringLiteral("SetInputName"), keyText(r.keys[1]), QStringLiteral("Rouge"));
        QCOMPARE(duration->value(), 700);
        // Shows that the refresh did take place, so the kept 700 is not just the result of nothing
        // having happened.
        QCOMPARE(dialog->findChildren<QComboBox*>()[0]->itemText(1), QStringLiteral("2 Rouge"));
    }

    void mixClosesWithoutSendingWhenItsInputGoes()
    {
        Rig r({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        ui::MixControlsDialog::openFor(r.engine(), r.keys[0], nullptr);
        QPointer<ui::MixControlsDialog> dialog = dialogsOf<ui::MixControlsDialog>().first();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSpinBox* duration = dialog->findChild<QSpinBox*>();
        // A spin box ends its editing when it loses the focus, and a closing window takes the
        // focus away. The pending 900 must not be sent to an input that is gone.
        duration->setFocus();
        duration->setValue(900);
        r.spy.clear();
        r.engine().dispatch(QStringLiteral("RemoveInput"), keyText(r.keys[0]));
        // The dialog deletes itself later. No event loop runs here, so the deferred deletion is
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        QCOMPARE(r.calls(), QStringList{"RemoveInput|" + keyText(r.keys[0]) + "||"});
    }

    // --- stream settings ----------------------------------------------------

    void streamUntouchedOkSendsNothing_data()
    {
        // The first three columns are stored in the input, the last two are the texts the boxes
        // must show for them. Track 0 is shown as a word, as it stands for all tracks.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("keyLength");
        QTest::addColumn<int>("audioTrack");
        QTest::addColumn<QString>("shownKeyLength");
        QTest::addColumn<QString>("shownTrack");
        QTest::newRow("defaults") << "RTSP over UDP" << 32 << 0 << "32" << "전체";
        QTest::newRow("srt") << "SRT (Listener)" << 24 << 8 << "24" << "8";
        // The stored 20 and 6 are shown as they are. If the boxes fell back to another entry,
        // pressing OK would silently replace them.
        QTest::newRow("VLC, key length 20, track 6") << "VLC" << 20 << 6 << "20" << "6";
    }
    void streamUntouchedOkSendsNothing()
    {
        QFETCH(QString, type);
        QFETCH(int, keyLength);
        QFETCH(int, audioTrack);
        QFETCH(QString, shownKeyLength);
        QFETCH(QString, shownTrack);
        Rig r({{InputType::Stream, "Feed"}});
        r.change(0, [&](InputItem& item) {
            item.sourceParams.streamType = type;
            item.sourceParams.url = QStringLiteral("rtsp://camera.local/live");
            item.sourceParams.srtKeyLength = keyLength;
            item.sourceParams.audioTrack = audioTrack;
            item.sourceParams.srtPassphrase = QStringLiteral("a secret phrase");
        });
        // A copy, compared as a whole after OK, so a change in a field that the dialog does not
        // show would be noticed as well.
        const SourceParams before = r.input(0).sourceParams;
        ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("스트림 설정 - Feed"));
        QCOMPARE(formField<QComboBox>(&dialog, "스트림 유형")->currentText(), type);
        QCOMPARE(formField<QComboBox>(&dialog, "키 길이")->currentText(), shownKeyLength);
        QCOMPARE(formField<QComboBox>(&dialog, "오디오 트랙")->currentText(), shownTrack);
        QCOMPARE(formField<QLineEdit>(&dialog, "암호")->echoMode(), QLineEdit::Password);
        clickOk(&dialog);
        QCOMPARE(r.calls(), QStringList());
        QCOMPARE(r.input(0).sourceParams, before);
        // OK closes the dialog as accepted even when there was nothing to send.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void streamSendsOnlyChangedFieldsInOrder()
    {
        Rig r({{InputType::Stream, "Feed"}});
        r.change(0, [](InputItem& item) { item.sourceParams.streamType = QStringLiteral("SRT (Caller)"); });
        const QString key = keyText(r.keys[0]);
        {
            ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
            formField<QSpinBox>(&dialog, "포트")->setValue(9000);
            clickOk(&dialog);
            // One changed field gives one call. The value is the property's name and its new value
            // with a comma between them.
            QCOMPARE(r.calls(), QStringList{"SetStreamProperty|" + key + "|Port,9000|"});
        }
        r.spy.clear();
        {
            // Cancel sends nothing.
            ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
            formField<QSpinBox>(&dialog, "포트")->setValue(9100);
            // The changed port is thrown away with the dialog, since fields are read when OK is
            // pressed and not while they are edited.
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            QCOMPARE(r.calls(), QStringList());
        }
        // Back to the defaults, so that each field set below differs from what is stored and has
        // to be sent.
        r.change(0, [](InputItem& item) { item.sourceParams = SourceParams(); });
        ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
        formField<QComboBox>(&dialog, "스트림 유형")->setCurrentText(QStringLiteral("SRT (Caller)"));
        // Blanks are treated by field. Around the host and the bind address they are cut off; in
        // the stream ID and the passphrase they can be part of the value and are kept.
        formField<QLineEdit>(&dialog, "호스트")->setText(QStringLiteral("  srt.example.org "));
        formField<QLineEdit>(&dialog, "스트림 ID")->setText(QStringLiteral(" live/1"));
        formField<QLineEdit>(&dialog, "암호")->setText(QStringLiteral("passphrase12 "));
        formField<QLineEdit>(&dialog, "수신 주소")->setText(QStringLiteral(" 127.0.0.1 "));
        formField<QCheckBox>(&dialog, "하드웨어 디코더 사용")->setChecked(false);
        clickOk(&dialog);
        // The order comes from the dialog and not from the order of the edits: HardwareDecoder
        // goes before BindAddress, although the address was filled in first.
        QCOMPARE(r.calls(), (QStringList{
                                "SetStreamProperty|" + key + "|StreamType,SRT (Caller)|",
                                "SetStreamProperty|" + key + "|Host,srt.example.org|",
                                "SetStreamProperty|" + key + "|StreamId, live/1|",
                                "SetStreamProperty|" + key + "|Passphrase,passphrase12 |",
                                "SetStreamProperty|" + key + "|HardwareDecoder,False|",
                                "SetStreamProperty|" + key + "|BindAddress,127.0.0.1|",
                            }));
        QCOMPARE(r.input(0).sourceParams.streamType, QStringLiteral("SRT (Caller)"));
        QCOMPARE(r.input(0).sourceParams.srtHost, QStringLiteral("srt.example.org"));
    }

    void streamRefusalsInOneWarning()
    {
        Rig r({{InputType::Stream, "Feed"}});
        // A stored URL makes the blanks below a change. With an empty one there would be nothing
        // to send and so nothing to refuse.
        r.change(0, [](InputItem& item) { item.sourceParams.url = QStringLiteral("rtsp://camera.local/live"); });
        ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
        formField<QLineEdit>(&dialog, "URL")->setText(QStringLiteral("   "));
        formField<QSpinBox>(&dialog, "버퍼")->setValue(900);
        // Five characters, where at least ten are asked for.
        formField<QLineEdit>(&dialog, "암호")->setText(QStringLiteral("short"));
        formField<QLineEdit>(&dialog, "수신 주소")->setText(QStringLiteral("not an address"));
        QString title, text;
        // Queued before the click, because the warning opens inside clickOk and blocks it until it
        // is answered.
        answerMessageBox(&title, &text);
        clickOk(&dialog);
        // Four fields were changed and four calls made: a refusal does not stop the ones after it.
        // Three were refused, which gives the three lines checked below.
        QCOMPARE(r.calls().size(), 4);
        QCOMPARE(title, QStringLiteral("스트림 설정 - Feed"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("An SRT passphrase has 10-79 characters."));
        QCOMPARE(lines[2], QStringLiteral("BindAddress must be an IP address (empty = every adapter)."));
        // The accepted field stays; the refused ones changed nothing.
        QCOMPARE(r.input(0).sourceParams.bufferMs, 900);
        QCOMPARE(r.input(0).sourceParams.url, QStringLiteral("rtsp://camera.local/live"));
        // The dialog closes all the same; the warning is the one place where the refusals are
        // told.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void streamRowsFollowType_data()
    {
        // srt says whether the SRT rows replace the URL and the buffer, listen whether the address
        // to receive on has a meaning for the type. SRT (Listener) has both.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("srt");
        QTest::addColumn<bool>("listen");
        QTest::newRow("RTSP over TCP") << "RTSP over TCP" << false << false;
        QTest::newRow("TS over UDP") << "Transport Stream over UDP" << false << true;
        QTest::newRow("TS over TCP") << "Transport Stream over TCP" << false << true;
        QTest::newRow("SRT caller") << "SRT (Caller)" << true << false;
        QTest::newRow("SRT listener") << "SRT (Listener)" << true << true;
    }
    void streamRowsFollowType()
    {
        QFETCH(QString, type);
        QFETCH(bool, srt);
        QFETCH(bool, listen);
        Rig r({{InputType::Stream, "Feed"}});
        ui::StreamSettingsDialog dialog(r.engine(), r.keys[0], nullptr);
        // Chosen in the box and not stored in the input, so the rows must follow the open dialog
        // and not wait for OK.
        formField<QComboBox>(&dialog, "스트림 유형")->setCurrentText(type);
        auto* form = dialog.findChild<QFormLayout*>();
        QCOMPARE(form->isRowVisible(formField<QWidget>(&dialog, "수신 주소")), listen);
        QCOMPARE(form->isRowVisible(formField<QWidget>(&dialog, "URL")), !srt);
        // The dialog is not shown in this test, so isVisible would be false for each field.
        // isVisibleTo asks whether the field would show together with the dialog.
        QCOMPARE(formField<QSpinBox>(&dialog, "버퍼")->isVisibleTo(&dialog), !srt);
        // This row and the last two do not depend on the type and have to stay for each of them.
        QVERIFY(form->isRowVisible(formField<QWidget>(&dialog, "저지연 모드")));
        QCOMPARE(form->isRowVisible(formField<QWidget>(&dialog, "포트")), srt);
        QCOMPARE(form->isRowVisible(formField<QWidget>(&dialog, "키 길이")), srt);
        QVERIFY(form->isRowVisible(formField<QWidget>(&dialog, "오디오 트랙")));
        QVERIFY(form->isRowVisible(formField<QWidget>(&dialog, "하드웨어 디코더 사용")));
    }

    // --- change source ----------------------------------------------------------

    void changeSourceOfAVideoToAnotherFile()
    {
        QTemporaryDir folder;
        const QString old = folder.filePath("old.mp4");
        const QString clip = folder.filePath("clip.mp4");
        touch(old);
        touch(clip);
        Rig r({{InputType::Colour, "Red"}, {InputType::Video, "Old"}});
        r.change(1, [&](InputItem& item) { item.file = old; });
        QString startedIn, caption;
        // The timer fires inside the file dialog's event loop, which runs within changeInputSource
        // below. A QVERIFY that fails in here leaves the lambda and not the test.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            startedIn = dialog->directory().absolutePath();
            dialog->selectFile(clip);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QVERIFY(ui::changeInputSource(r.engine(), r.keys[1], nullptr));
        QCOMPARE(caption, QStringLiteral("소스 바꾸기"));
        // The dialog opens in the folder of the present file, so a neighbouring clip is at hand.
        QCOMPARE(startedIn, QDir(folder.path()).absolutePath());
        QCOMPARE(r.calls(), QStringList{"ChangeInputSource|" + keyText(r.keys[1]) + "|Video|" + clip + "|"});
        // The input is changed in place: it keeps its key and its number 2, so whatever refers to
        // it still does.
        QCOMPARE(r.engine().numberOf(r.keys[1]), 2);
        QCOMPARE(r.input(1).file, clip);

        // A closed file dialog sends nothing.
        r.spy.clear();
        // Closing the dialog counts as choosing nothing, and the function then returns false.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(!ui::changeInputSource(r.engine(), r.keys[1], nullptr));
        QVERIFY(r.spy.isEmpty());
        // An unknown key returns before a dialog opens. No timer is waiting here, so an open
        // dialog would block the test.
        QVERIFY(!ui::changeInputSource(r.engine(), QUuid::createUuid(), nullptr));
    }

    void changeSourceAsText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("sent");
        // A null answer makes the helper cancel. A null text in the second column means that no
        // call is expected.
        QTest::newRow("cancelled") << QString() << QString();
        QTest::newRow("blanks") << "   " << QString();
        QTest::newRow("trimmed") << "  Browser|https://example.org  " << "Browser|https://example.org";
    }
    void changeSourceAsText()
    {
        QFETCH(QString, answer);
        QFETCH(QString, sent);
        Rig r({{InputType::Browser, "Page"}});
        QString title;
        answerText(answer, &title);
        const bool changed = ui::changeInputSource(r.engine(), r.keys[0], nullptr);
        QCOMPARE(title, QStringLiteral("소스 바꾸기"));
        // The value holds a bar of its own, so the call text has five parts: the function, the
        // key, "Browser", the address and an empty mix.
        QCOMPARE(r.calls(), sent.isEmpty() ? QStringList() : QStringList{"ChangeInputSource|" + keyText(r.keys[0]) + "|" + sent + "|"});
        QCOMPARE(changed, !sent.isEmpty());
    }

    void changeSourceOfAMixIsRefusedInAWarning()
    {
        Rig r({{InputType::Colour, "Red"}, {InputType::Mix, "Mix"}});
        QString title, boxTitle, boxText;
        // Two timers are queued and run in this order in the text dialog's loop. The first accepts
        // the dialog. The second only queues another timer, which then fires in the loop of the
        // warning; asked for at once, it would still find the text dialog.
        answerText(QStringLiteral("Video|/tmp/x.mp4"), &title);
        // The warning follows the text dialog.
        QTimer::singleShot(0, [&] { answerMessageBox(&boxTitle, &boxText); });
        QVERIFY(!ui::changeInputSource(r.engine(), r.keys[1], nullptr));
        QCOMPARE(title, QStringLiteral("소스 바꾸기"));
        QCOMPARE(boxTitle, QStringLiteral("소스 바꾸기"));
        // The engine's own refusal is shown, and it names the input by its number in the list.
        QCOMPARE(boxText, QStringLiteral("Input 2 has no source to change."));
    }

    void changeSourceOfACameraAsksTheAddInputDialogs()
    {
        QTemporaryDir folder;
        const QString clip = folder.filePath("clip.mp4");
        touch(clip);
        Rig r({{InputType::Camera, "Cam"}, {InputType::Colour, "Red"}});
        QStringList asked;
        ui::AddInputParts parts;
        QString answer;
        // Takes the place of the real dialogs and notes who was asked and with which caption.
        // answer is captured by reference, so setting it further down changes what the second call
        // returns.
        parts.sourceDialog = [&](Engine&, const InputItem& input, const QString& caption, QWidget*) {
            asked << input.title + QLatin1Char(' ') + caption;
            return answer;
        };
        ui::installAddInputParts(parts);
        // Nothing chosen: nothing sent.
        QVERIFY(!ui::changeInputSource(r.engine(), r.keys[0], nullptr));
        QVERIFY(r.spy.isEmpty());
        answer = QStringLiteral("Video|") + clip;
        QVERIFY(ui::changeInputSource(r.engine(), r.keys[0], nullptr));
        // The parts are shared by the whole program. They are reset because the lambda refers to
        // locals of this test, which later tests must not reach.
        ui::installAddInputParts({});
        // Asked twice, once per call: the empty answer of the first round sends nothing and is not
        // remembered.
        QCOMPARE(asked, (QStringList{"Cam 소스 바꾸기", "Cam 소스 바꾸기"}));
        QCOMPARE(r.calls(), QStringList{"ChangeInputSource|" + keyText(r.keys[0]) + "|Video|" + clip + "|"});
    }

    // --- virtual sets -----------------------------------------------------------

    void virtualSetPageChoosesASet()
    {
        QWidget parent;
        parent.resize(800, 600);
        ui::InputForm* form = ui::createVirtualSetForm(&parent);
        form->resize(800, 600);
        // The list lays out its items when it is shown; the click position below is taken from
        // that layout.
        parent.show();
        QSignalSpy changed(form, &ui::InputForm::changed);
        QSignalSpy activated(form, &ui::InputForm::activated);
        auto* list = form->findChild<QListWidget*>();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QStringLiteral("뉴스 데스크"));
        QVERIFY(!list->item(0)->icon().isNull());
        // No set is chosen at first, and an empty value means that there is nothing to add yet.
        QCOMPARE(form->addInputValue(), QString());

        // The middle of the second item, in the coordinates of the viewport. The clicks go to the
        // viewport too, since that is the widget which receives the mouse in an item view.
        const QPoint news = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, news);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(form->addInputValue(), QStringLiteral("VirtualSet|tolv.news"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, news);
        // A double click is the short way to choose and confirm in one go, reported apart from a
        // change of the choice.
        QCOMPARE(activated.size(), 1);

        // A set that is not in the list leaves the choice as it was, here the news desk.
        form->setValue(QStringLiteral("tolv.nowhere"));
        QCOMPARE(form->addInputValue(), QStringLiteral("VirtualSet|tolv.news"));
        form->setValue(QStringLiteral("tolv.round"));
        QCOMPARE(form->addInputValue(), QStringLiteral("VirtualSet|tolv.round"));
    }

    void virtualSetMenuDrivesShotsSpeedAndLayers()
    {
        Rig r({{InputType::Colour, "Cam"}, {InputType::VirtualSet, "Set"}, {InputType::Video, "Clip"}});
        // Stored before the menu is built, because the shots and layers listed in the menu are
        // those of this set.
        r.change(1, [](InputItem& item) { item.virtualSet = QStringLiteral("tolv.studio"); });
        const QString set = keyText(r.keys[1]);
        // The menu gets no parent, so the caller has to delete it.
        std::unique_ptr<QMenu> menu(ui::virtualSetMenu(nullptr, r.engine(), r.input(1)));
        QCOMPARE(entries(menu.get()), (QStringList{"[x] 카메라 1 - 전체", "카메라 2 - 진행자", "카메라 3 - 화면",
                                                    "카메라 4 - 두 사람", "이동 속도", "설정"}));
        QCOMPARE(entries(submenu(menu.get(), "이동 속도")),
                 (QStringList{"F (빠르게, 1초)", "M (보통, 2초)", "[x] S (느리게, 4초)", "C (바로 바꾸기)"}));
        QMenu* settings = submenu(menu.get(), "설정");
        QCOMPARE(entries(settings), (QStringList{"Background", "Screen", "Frame", "Talent"}));
        // The inputs to choose from leave out the virtual set itself, so number 2 is missing
        // between 1 and 3. Two entries are checked because the input and the visibility are
        // separate settings.
        QCOMPARE(entries(submenu(settings, "Screen")), (QStringList{"[x] 없음", "1 Cam", "3 Clip", "[x] 보이기"}));
        // Frame takes no input, so it offers its visibility alone.
        QCOMPARE(entries(submenu(settings, "Frame")), QStringList{"[x] 보이기"});

        entry(menu.get(), "카메라 2 - 진행자")->trigger();
        entry(submenu(menu.get(), "이동 속도"), "C (바로 바꾸기)")->trigger();
        // The entry shows the number, but the call carries the key, so it still means the same
        // input if the list changes in the meantime.
        entry(submenu(settings, "Talent"), "1 Cam")->trigger();
        entry(submenu(settings, "Frame"), "보이기")->trigger();
        // Shots count from 1, so the second camera is SelectIndex 2. The property calls join name,
        // layer and value with commas.
        QCOMPARE(r.calls(), (QStringList{"SelectIndex|" + set + "|2|", "SetVirtualSetProperty|" + set + "|Speed,C|",
                                         "SetVirtualSetProperty|" + set + "|Input,Talent," + keyText(r.keys[0]) + "|",
                                         "SetVirtualSetProperty|" + set + "|Visible,Frame,False|"}));

        // The next menu shows what the engine holds now.
        menu.reset(ui::virtualSetMenu(nullptr, r.engine(), r.input(1)));
        QCOMPARE(entries(menu.get()).mid(0, 2), (QStringList{"카메라 1 - 전체", "[x] 카메라 2 - 진행자"}));
        QCOMPARE(entries(submenu(menu.get(), "이동 속도")).last(), QStringLiteral("[x] C (바로 바꾸기)"));
        // The old submenu went with the menu that was just replaced, so this pointer has to be
        // fetched again.
        settings = submenu(menu.get(), "설정");
        QCOMPARE(entries(submenu(settings, "Talent")), (QStringList{"없음", "[x] 1 Cam", "3 Clip", "[x] 보이기"}));
        QCOMPARE(entries(submenu(settings, "Frame")), QStringList{"보이기"});
        r.spy.clear();
        // The entry is a switch: the layer is hidden now, so the same entry sends True where it
        // sent False before.
        entry(submenu(settings, "Frame"), "보이기")->trigger();
        entry(submenu(settings, "Talent"), "없음")->trigger();
        // The choice of no input is sent as the word None and not as an empty value or the
        // translated text of the entry.
        QCOMPARE(r.calls(), (QStringList{"SetVirtualSetProperty|" + set + "|Visible,Frame,True|",
                                         "SetVirtualSetProperty|" + set + "|Input,Talent,None|"}));
    }

    void virtualSetMenuOfAnUnknownSetIsEmpty()
    {
        Rig r({{InputType::VirtualSet, "Set"}});
        r.change(0, [](InputItem& item) { item.virtualSet = QStringLiteral("tolv.nowhere"); });
        std::unique_ptr<QMenu> menu(ui::virtualSetMenu(nullptr, r.engine(), r.input(0)));
        // An unknown set still gives a menu, one without entries, so the caller has no null
        // pointer to handle.
        QVERIFY(menu->actions().isEmpty());
    }

    // --- browser control ----------------------------------------------------------

    void browserOpensAtThePageSizeOnce()
    {
        Browser b;
        // Half of a 1920 x 1080 page is 960 x 540, and the strip below the picture adds 24.
        QCOMPARE(b.window->size(), QSize(960, 564));
        QCOMPARE(b.window->windowTitle(), QStringLiteral("웹 브라우저 조작 - Page"));
        // Opening it again returns the same window and does not make a second one.
        QCOMPARE(ui::BrowserControlWindow::openFor(b.r.engine(), b.r.keys[0], nullptr), b.window.data());
        QCOMPARE(b.window->pictureRect(), QRect(0, 0, 960, 540));
        b.window->resize(300, 25);
        // 25 rows less the strip of 24 leave one row. The picture stays at least that high, so
        // mapping a point has something to divide by.
        QCOMPARE(b.window->pictureRect().height(), 1);
    }

    void browserMapsClicksOntoThePage()
    {
        Browser b;
        // The click in the bar below is expected to give the window the focus, which needs an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(b.window));
        // 1200 wide: the 960 x 540 picture has bars of 120 on either side.
        b.window->resize(1200, 564);
        QCOMPARE(b.window->pictureRect(), QRect(120, 0, 960, 540));
        // The page is twice the size of the picture, so the last picture point 959, 539 becomes
        // 1918, 1078. The bar's 120 is taken off before scaling.
        QCOMPARE(b.window->pagePoint(QPoint(120 + 959, 539)), QPoint(1918, 1078));
        // A point in the bar next to the picture maps to -1, -1, which marks it as not on the
        // page.
        QCOMPARE(b.window->pagePoint(QPoint(119, 10)), QPoint(-1, -1));

        // x 60 lies in the left bar. The page gets nothing, but the window still takes the focus
        // so that typing can follow.
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(60, 100));
        QCOMPARE(b.host.sent, QStringList());
        QVERIFY(b.window->hasFocus());

        // 600 less the bar of 120 is 480, which doubles to 960; 270 doubles to 540.
        QTest::mousePress(b.window, Qt::LeftButton, {}, QPoint(600, 270));
        // The release is outside the picture. It is moved to the nearest picture point, 959, 539,
        // and still sent, because a page that saw the press would otherwise believe that the
        // button is held.
        QTest::mouseRelease(b.window, Qt::LeftButton, {}, QPoint(1190, 600));
        QCOMPARE(b.host.sent, (QStringList{"mouse 1 960,540 0", "mouse 2 1918,1078 0"}));

        b.host.sent.clear();
        QTest::mouseClick(b.window, Qt::RightButton, {}, QPoint(600, 270));
        QTest::mouseClick(b.window, Qt::MiddleButton, {}, QPoint(600, 270));
        // A double click as the toolkit delivers it: a click, then the
        // double click in place of the second press, and its release.
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(600, 270));
        QTest::mouseDClick(b.window, Qt::LeftButton, {}, QPoint(600, 270));
        QTest::mouseRelease(b.window, Qt::LeftButton, {}, QPoint(600, 270));
        // The double click arrives as another press, kind 1, so the page sees two full clicks and
        // can recognise the double click itself.
        QCOMPARE(b.host.kinds(), (QStringList{"3", "4", "5", "6", "1", "2", "1", "2"}));
    }

    void browserSwitchesDecideWhatIsForwarded()
    {
        Browser b;
        b.window->setFocus();
        // The keyboard switch is off for a new input: keys stay with the window.
        QTest::keyClick(b.window, Qt::Key_A, {}, 0);
        QCOMPARE(b.host.sent, QStringList());
        // The switch is changed in the engine while the window is open, and the next key already
        // follows it.
        b.r.engine().dispatch(QStringLiteral("BrowserKeyboardEnabled"), keyText(b.r.keys[0]));
        QTest::keyClick(b.window, Qt::Key_A);
        QTest::keyClick(b.window, Qt::Key_Return);
        // Text goes along with the press alone; the releases carry none.
        QCOMPARE(b.host.sent, (QStringList{"key press 0 a", "key release 0 ", "key press 36 \r", "key release 36 "}));

        b.host.sent.clear();
        // The wheel event is built by hand at the middle of the picture, which maps to 960,540 on
        // the page. Its angle of 120 is passed on as the delta.
        QWheelEvent turn(QPointF(480, 270), b.window->mapToGlobal(QPointF(480, 270)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b.window, &turn);
        QCOMPARE(b.host.sent, QStringList{"mouse 7 960,540 120"});
        b.host.sent.clear();
        b.r.engine().dispatch(QStringLiteral("BrowserMouseDisabled"), keyText(b.r.keys[0]));
        QWheelEvent swallowed(QPointF(480, 270), b.window->mapToGlobal(QPointF(480, 270)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The flag is cleared first, so that the check below does not just read the state the
        // event was created in.
        swallowed.ignore();
        QApplication::sendEvent(b.window, &swallowed);
        // With the mouse switched off the wheel is not sent to the page, yet it is accepted, so it
        // is not handed on to a widget behind the window.
        QVERIFY(swallowed.isAccepted());
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(480, 270));
        QCOMPARE(b.host.sent, QStringList());
    }

    void browserWaitsForAPageAndFollowsANewOne()
    {
        Browser b(false);
        // The number of text pixels serves as a mark of which placeholder text is shown, without
        // tying the test to its wording.
        const int none = b.placeholderPixels();
        QVERIFY(none > 0);
        // There is no page to send to. The click must be dropped and not kept: after the page has
        // come, the host lists the second click alone.
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(480, 270));

        // The page starts later: the poll picks it up.
        auto* poll = b.window->findChild<QTimer*>();
        QVERIFY(poll && poll->isActive());
        QCOMPARE(poll->interval(), 500);
        media::registerBrowserPage(b.r.keys[0], &b.host);
        // The timer's signal is raised directly, so the test does not have to wait for the 500 ms.
        QMetaObject::invokeMethod(poll, "timeout");
        const int waiting = b.placeholderPixels();
        // There is a page now but no picture of it yet, and the window says so with a different
        // text.
        QVERIFY(waiting > 0 && waiting != none);
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(480, 270));
        QCOMPARE(b.host.kinds(), (QStringList{"1", "2"}));

        // A frame replaces the placeholder and sets the page size.
        emit b.host.frameReady(test::solidPicture(QSize(1280, 720), Qt::red));
        // Lets the frame through if it is delivered by way of the event loop, before the window is
        // looked at.
        QCoreApplication::processEvents();
        QCOMPARE(b.window->pageSize(), QSize(1280, 720));
        QCOMPARE(b.placeholderPixels(), 0);
        QCOMPARE(b.window->grab().toImage().pixelColor(480, 270), QColor(Qt::red));

        // The source restarts with a new host: frames of the old one no longer count.
        RecordingHost next;
        // Registering under the same key replaces the host. The window learns of it at its next
        // poll, raised here at once.
        media::registerBrowserPage(b.r.keys[0], &next);
        QMetaObject::invokeMethod(poll, "timeout");
        // The old host still exists and can emit. If the window were still connected to it, this
        // blue frame would be drawn.
        emit b.host.frameReady(test::solidPicture(QSize(640, 360), Qt::blue));
        emit next.frameReady(test::solidPicture(QSize(800, 450), Qt::green));
        QCoreApplication::processEvents();
        QCOMPARE(b.window->pageSize(), QSize(800, 450));
        QTest::mouseClick(b.window, Qt::LeftButton, {}, QPoint(480, 270));
        QCOMPARE(next.kinds(), (QStringList{"1", "2"}));
        // next is a local of this test and goes before b does, so it must not stay registered.
        media::unregisterBrowserPage(b.r.keys[0], &next);
    }

    // A page that does not change sends no more frames: the window shows
    // the one it delivered before the window came, and a new page's too.
    void browserShowsAStillPage()
    {
        Browser b(true, test::solidPicture(QSize(1280, 720), Qt::red));
        // The picture is there without a poll or a new frame, taken from what the page delivered
        // earlier.
        QCOMPARE(b.placeholderPixels(), 0);
        QCOMPARE(b.window->pageSize(), QSize(1280, 720));
        QCOMPARE(b.window->grab().toImage().pixelColor(480, 270), QColor(Qt::red));

        // A new page with nothing drawn yet leaves the last frame up; one
        // that has drawn shows at the poll.
        auto* poll = b.window->findChild<QTimer*>();
        QVERIFY(poll);
        RecordingHost blank;
        media::registerBrowserPage(b.r.keys[0], &blank);
        QMetaObject::invokeMethod(poll, "timeout");
        // The new page has no frame yet, so its latest image is null. The last picture stays up,
        // as that is better than going back to the placeholder.
        QCOMPARE(b.window->grab().toImage().pixelColor(480, 270), QColor(Qt::red));
        RecordingHost drawn;
        drawn.latest = test::solidPicture(QSize(800, 450), Qt::green);
        media::registerBrowserPage(b.r.keys[0], &drawn);
        QMetaObject::invokeMethod(poll, "timeout");
        QCOMPARE(b.window->pageSize(), QSize(800, 450));
        QCOMPARE(b.window->grab().toImage().pixelColor(480, 270), QColor(Qt::green));
        // Both hosts are destroyed before b, so neither may stay registered under its key.
        media::unregisterBrowserPage(b.r.keys[0], &drawn);
        media::unregisterBrowserPage(b.r.keys[0], &blank);
    }

    void browserClosesWithItsInput()
    {
        Browser b;
        b.r.engine().dispatch(QStringLiteral("RemoveInput"), keyText(b.r.keys[0]));
        // As with the mix dialog, the window is deleted later, and the deletion is delivered by
        // hand because no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(b.window.isNull());
    }
};

// Starts the program with a QApplication, which the widgets need. The moc output is included
// below, as the test class is declared in this .cpp file.
QTEST_MAIN(InputWindowsTest)
#include "tst_inputwindows.moc"
