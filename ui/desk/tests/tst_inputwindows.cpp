// The per-input windows of the desk over an engine with the video and
// extras areas: the mix controls dialog, the browser control window over a
// web host that records what it is sent, the stream settings dialog, the
// source change and the virtual set page and menu. Modal dialogs are
// answered from zero-time timers.
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "ui/desk/mixcontrolsdialog.h"
#include "ui/desk/tests/deskrig.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tolv;

namespace {

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// An engine whose list is exactly the given inputs (type and title each).
struct Rig {
    explicit Rig(const QList<QPair<InputType, QString>>& inputs)
    {
        PresetData data = rig.engine.presetData();
        data.inputs.clear();
        for (const auto& [type, title] : inputs) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = type;
            item.title = title;
            data.inputs.append(item);
            keys << item.key;
        }
        rig.engine.loadPresetData(data, QString());
    }
    // The windows go before the engine they follow.
    ~Rig()
    {
        QList<QPointer<QWidget>> windows;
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
        PresetData data = rig.engine.presetData();
        for (InputItem& item : data.inputs) {
            if (item.key == keys[i])
                f(item);
        }
        rig.engine.loadPresetData(data, QString());
    }
    const InputItem& input(int i) { return *rig.engine.input(keys[i]); }
    // Each call the engine ran, as "function|input|value|mix".
    QStringList calls() const
    {
        QStringList out;
        for (const QList<QVariant>& args : spy) {
            const auto call = args.first().value<FunctionCall>();
            out << QStringList{call.function, call.input, call.value, call.mix}.join(QLatin1Char('|'));
        }
        return out;
    }

    test::DeskRig rig;
    QList<QUuid> keys;
    QSignalSpy spy{&rig.engine, &Engine::functionExecuted};
};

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
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class InputWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::prepareDesk());
        installAreas({
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<video::VideoArea>(context); },
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(context); },
        });
    }

    // --- mix controls ---------------------------------------------------------

    void mixOpensOnlyForMixInputsAndOnce()
    {
        Rig r({{InputType::Mix, "Mix A"}, {InputType::Colour, "Red"}, {InputType::Mix, "Mix B"}, {InputType::Colour, "Blue"}});
        ui::MixControlsDialog::openFor(r.engine(), r.keys[1], nullptr);
        ui::MixControlsDialog::openFor(r.engine(), QUuid::createUuid(), nullptr);
        QCOMPARE(dialogsOf<ui::MixControlsDialog>().size(), 0);
        ui::MixControlsDialog::openFor(r.engine(), r.keys[2], nullptr);
        ui::MixControlsDialog::openFor(r.engine(), r.keys[2], nullptr);
        QCOMPARE(dialogsOf<ui::MixControlsDialog>().size(), 1);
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
        QCOMPARE(dialog.mixNumber(), QStringLiteral("2"));
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
        QComboBox* preview = boxes[0];
        QComboBox* output = boxes[1];
        QComboBox* effect = boxes[2];
        const QStringList listed{"없음", "1 Mix A", "2 Red", "4 Blue"};
        QCOMPARE(itemTexts(preview), listed);
        QCOMPARE(itemTexts(output), listed);
        QCOMPARE(effect->count(), 19);
        QCOMPARE(effect->currentData().toString(), QStringLiteral("Fade"));
        QVERIFY(r.spy.isEmpty());

        preview->setCurrentIndex(2);
        QCOMPARE(r.calls(), QStringList{"PreviewInput|" + keyText(r.keys[1]) + "||2"});
        QCOMPARE(r.input(2).video.mixPreview, r.keys[1]);
        QCOMPARE(preview->currentText(), QStringLiteral("2 Red"));
        // "None" sends nothing; the next refresh shows the mix's input again.
        preview->setCurrentIndex(0);
        QCOMPARE(r.spy.size(), 1);
        dialog.refresh();
        QCOMPARE(preview->currentText(), QStringLiteral("2 Red"));

        output->setCurrentIndex(3);
        effect->setCurrentIndex(effect->findData(QStringLiteral("Wipe")));
        QSpinBox* duration = dialog.findChild<QSpinBox*>();
        duration->setValue(1200);
        emit duration->editingFinished();
        QTest::mouseClick(buttonOf(&dialog, "컷"), Qt::LeftButton);
        QCOMPARE(r.calls().mid(1), (QStringList{"ActiveInput|" + keyText(r.keys[3]) + "||2",
                                                 "SetTransitionEffect1||Wipe|2", "SetTransitionDuration1||1200|2",
                                                 "Cut|||2"}));
        QCOMPARE(r.input(2).video.mixEffect, QStringLiteral("Wipe"));
        QCOMPARE(r.input(2).video.mixDuration, 1200);
        // The cut swapped the mix's preview and output; the boxes follow.
        QCOMPARE(r.input(2).video.mixActive, r.keys[1]);
        QCOMPARE(output->currentText(), QStringLiteral("2 Red"));
        QCOMPARE(preview->currentText(), QStringLiteral("4 Blue"));
        // Nothing reached the main programme.
        QVERIFY(r.engine().state().program != r.keys[1] && r.engine().state().program != r.keys[3]);
        QVERIFY(r.engine().state().preview != r.keys[1] && r.engine().state().preview != r.keys[3]);
    }

    void mixRefusalBecomesToolTip()
    {
        Rig r({{InputType::Colour, "Red"}, {InputType::Mix, "Mix"}});
        ui::MixControlsDialog dialog(r.engine(), r.keys[1], nullptr);
        QTest::mouseClick(buttonOf(&dialog, "전환"), Qt::LeftButton);
        QCOMPARE(r.calls(), QStringList{"Transition1|||1"});
        QCOMPARE(dialog.toolTip(), QStringLiteral("No input in the Mix Preview."));
        dialog.findChildren<QComboBox*>()[0]->setCurrentIndex(1);
        QCOMPARE(dialog.toolTip(), QString());
    }

    void mixUnknownEffectShowsFirstAndSendsNothing()
    {
        Rig r({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        r.change(0, [&](InputItem& item) {
            item.video.mixEffect = QStringLiteral("Stinger3");
            item.video.mixPreview = r.keys[1];
            item.video.mixActive = QUuid::createUuid();  // gone
        });
        ui::MixControlsDialog dialog(r.engine(), r.keys[0], nullptr);
        const QList<QComboBox*> boxes = dialog.findChildren<QComboBox*>();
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
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSpinBox* duration = dialog->findChild<QSpinBox*>();
        duration->setFocus();
        QVERIFY(duration->hasFocus());
        duration->setValue(700);
        r.engine().dispatch(QStringLiteral("SetInputName"), keyText(r.keys[1]), QStringLiteral("Rouge"));
        QCOMPARE(duration->value(), 700);
        QCOMPARE(dialog->findChildren<QComboBox*>()[0]->itemText(1), QStringLiteral("2 Rouge"));
    }

    void mixClosesWithoutSendingWhenItsInputGoes()
    {
        Rig r({{InputType::Mix, "Mix"}, {InputType::Colour, "Red"}});
        ui::MixControlsDialog::openFor(r.engine(), r.keys[0], nullptr);
        QPointer<ui::MixControlsDialog> dialog = dialogsOf<ui::MixControlsDialog>().first();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSpinBox* duration = dialog->findChild<QSpinBox*>();
        duration->setFocus();
        duration->setValue(900);
        r.spy.clear();
        r.engine().dispatch(QStringLiteral("RemoveInput"), keyText(r.keys[0]));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        QCOMPARE(r.calls(), QStringList{"RemoveInput|" + keyText(r.keys[0]) + "||"});
    }
};

QTEST_MAIN(InputWindowsTest)
#include "tst_inputwindows.moc"
