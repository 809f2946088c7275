// The footer's output buttons offscreen, driven with real clicks on the
// buttons' bodies and arrows and with the menus they open: the lights from
// the engine's stream states, the streaming, external output and display
// menus and the calls their entries send, the stop confirmation (lock,
// "options/confirmRecording", the question answered through askStop), the
// multi-recorder's start or dialog, and the output manager's messages.
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "outputs/outputmanager.h"
#include "outputs/outputsarea.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "ui/kit/padlock.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/streamingsettingsdialog.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/tests/modalanswer.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;

namespace {

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<media::OutputsArea>(context); }});
}

// The calls of the engine, as "function input value".
QStringList callLines(const QSignalSpy& spy)
{
    QStringList lines;
    for (const QList<QVariant>& args : spy) {
        const auto call = args.first().value<FunctionCall>();
        lines << QStringList{call.function, call.input, call.value}.join(QLatin1Char(' ')).trimmed();
    }
    return lines;
}

// A menu's entries, a submenu's indented by two spaces, separators left
// out; " (off)" after a disabled entry, " [x]" after a checked one.
QStringList entriesOf(const QMenu* menu, const QString& indent = QString())
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << indent + action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"))
                       + (action->isChecked() ? QStringLiteral(" [x]") : QString());
        if (action->menu())
            entries << entriesOf(action->menu(), indent + QStringLiteral("  "));
    }
    return entries;
}

// Runs open, which opens a modal menu; notes the menu's entries and where
// it opened, triggers the entry at path (a submenu's title, then its
// entry) when one is given, and closes the menu.
struct MenuProbe {
    QStringList entries;
    QPoint bottomLeft;
    QPoint topLeft;
    void run(const std::function<void()>& open, const QStringList& path = {})
    {
        entries.clear();
        QTimer::singleShot(0, [this, path] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            entries = entriesOf(menu);
            bottomLeft = menu->geometry().bottomLeft() + QPoint(0, 1);
            topLeft = menu->geometry().topLeft();
            const QMenu* at = menu;
            for (int i = 0; i < path.size(); ++i) {
                QAction* found = nullptr;
                for (QAction* action : at->actions()) {
                    if (action->text() == path[i])
                        found = action;
                }
                QVERIFY2(found, qPrintable(path[i]));
                if (i + 1 < path.size())
                    at = found->menu();
                else
                    found->trigger();
            }
            menu->close();
        });
        open();
    }
};

struct Buttons {
    QWidget window;
    ui::PanelButton* streaming = new ui::PanelButton(QStringLiteral("송출"), &window);
    ui::PanelButton* razuzOvurov = new ui::PanelButton(QStringLiteral("멀티코더"), &window);
    ui::PanelButton* external = new ui::PanelButton(QStringLiteral("외부 출력"), &window);
    Buttons()
    {
        // Room above and below on the offscreen screen for every menu.
        window.setGeometry(100, 300, 400, 100);
        int x = 0;
        for (ui::PanelButton* button : {streaming, razuzOvurov, external}) {
            button->arrow = 2;
            button->setGeometry(x, 60, 100, 30);
            x += 110;
        }
        window.show();
    }
};

// An engine on a manual clock with the outputs area (no output manager, so
// nothing really streams), the footer's three buttons in a window, and the
// controller over them with its stop questions counted and answered.
struct Rig {
    Engine engine{std::make_shared<ManualClock>(1000000), Settings::load()};
    Buttons buttons;
    ui::OutputUi outputs{engine, nullptr, nullptr,
                         {buttons.streaming, buttons.razuzOvurov, buttons.external}, &buttons.window};
    QSignalSpy calls{&engine, &Engine::functionExecuted};
    QSignalSpy messages{&outputs, &ui::OutputUi::statusMessage};
    QStringList questions;
    bool answer = true;
    MenuProbe menu;

    Rig()
    {
        outputs.askStop = [this](QWidget* parent, const QString& title, const QString& text) {
            questions << (parent == &buttons.window ? QString() : QStringLiteral("(unparented) ")) + title + u'|'
                             + text;
            return answer;
        };
    }
    void configure(const std::function<void(OutputConfig&)>& change)
    {
        OutputConfig config = engine.settings().outputs.config;
        change(config);
        engine.setOutputConfig(config);
    }
    void setConfirm(bool on)
    {
        Settings settings = engine.settings();
        settings.options.confirmRecording = on;
        engine.setSettings(settings);
    }
    static void click(ui::PanelButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 15)); }
    void arrow(ui::PanelButton* button)
    {
        menu.run([button] { QTest::mouseClick(button, Qt::LeftButton, {}, button->arrowRect().center()); });
    }
    void arrow(ui::PanelButton* button, const QStringList& path)
    {
        menu.run([button] { QTest::mouseClick(button, Qt::LeftButton, {}, button->arrowRect().center()); }, path);
    }
    QStringList takeCalls()
    {
        const QStringList lines = callLines(calls);
        calls.clear();
        return lines;
    }
    QStringList addInputs(const QList<std::pair<InputType, QString>>& inputs)
    {
        PresetData data = engine.presetData();
        QStringList keys;
        for (const auto& [type, title] : inputs) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = type;
            item.title = title;
            data.inputs.append(item);
            keys << item.key.toString(QUuid::WithoutBraces);
        }
        engine.loadPresetData(data, QString());
        return keys;
    }
};

void useSlots(Rig& rig, int count)
{
    rig.configure([count](OutputConfig& config) {
        for (int slot = 0; slot < count; ++slot) {
            config.streaming.streamSlots[size_t(slot)].destination = QStringLiteral("Custom RTMP");
            config.streaming.streamSlots[size_t(slot)].url = QStringLiteral("rtmp://127.0.0.1:1/live%1").arg(slot);
        }
    });
}

} // namespace

class OutputButtonsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        fonts::ensureBundled();
        theme::apply(*qApp);
    }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->filePath(QStringLiteral("settings")));
        ui::padlock() = false;
    }
    void cleanup()
    {
        ui::padlock() = false;
        dir_.reset();
    }

    // The lights and the streaming menu follow the five slots' states; a
    // slot in Error counts as stopped; the per-slot entries list only used
    // slots and only while one is active.
    void lightsAndStreamMenu_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("live");
        QTest::addColumn<QStringList>("entries");
        const QStringList idle{"송출 설정...", "모든 송출 시작"};
        QTest::newRow("all off") << QList<int>{0, 0, 0, 0, 0} << QColor() << 0 << idle;
        QTest::newRow("error only") << QList<int>{0, 4, 0, 0, 0} << QColor() << 0 << idle;
        QTest::newRow("live and reconnecting")
            << QList<int>{2, 0, 3, 0, 0} << QColor(0xe0, 0x8a, 0x1a) << 1
            << QStringList{"송출 설정...", "모든 송출 정지", "송출 1 정지", "송출 2 시작", "송출 3 정지", "송출 4 시작"};
        QTest::newRow("live beside error")
            << QList<int>{0, 4, 0, 2, 0} << QColor(0xff, 0x2d, 0x3d) << 1
            << QStringList{"송출 설정...", "모든 송출 정지", "송출 1 시작", "송출 2 시작", "송출 3 시작", "송출 4 정지"};
        QTest::newRow("connecting only")
            << QList<int>{1, 0, 0, 0, 0} << QColor(0xe0, 0x8a, 0x1a) << 0
            << QStringList{"송출 설정...", "모든 송출 정지", "송출 1 정지", "송출 2 시작", "송출 3 시작", "송출 4 시작"};
    }
    void lightsAndStreamMenu()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QColor, colour);
        QFETCH(int, live);
        QFETCH(QStringList, entries);
        Rig rig;
        useSlots(rig, 4); // slot 5 stays "None"
        QSignalSpy lights(&rig.outputs, &ui::OutputUi::footerStatus);
        for (int slot = 0; slot < 5; ++slot)
            rig.engine.setStreamStatus(slot, StreamStatus(statuses[slot]), QString());
        rig.engine.setExternalStatus(true);
        QVERIFY(!lights.isEmpty());
        const QList<QVariant> last = lights.last();
        QCOMPARE(last.at(0).value<QColor>(), colour);
        QCOMPARE(last.at(1).toInt(), live);
        QCOMPARE(last.at(2).toBool(), false);
        QCOMPARE(last.at(3).toBool(), true);
        rig.arrow(rig.buttons.streaming);
        QCOMPARE(rig.menu.entries, entries);
        // Above the button, its corner 14 px left of the button's right edge.
        QCOMPARE(rig.menu.bottomLeft, rig.buttons.streaming->mapToGlobal(QPoint(100 - 14, 0)));
        QVERIFY(rig.questions.isEmpty());
    }

    // What each entry of the streaming menu sends: a start at once, a stop
    // only after its question; slot n's entries name slot n - 1.
    void streamMenuCalls()
    {
        Rig rig;
        useSlots(rig, 4);
        rig.arrow(rig.buttons.streaming, {"모든 송출 시작"});
        QCOMPARE(rig.takeCalls(), QStringList{"StartStreaming"});
        rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
        rig.engine.setStreamStatus(2, StreamStatus::Live, QString());
        rig.arrow(rig.buttons.streaming, {"송출 3 정지"});
        QCOMPARE(rig.questions, QStringList{"송출|송출 3을(를) 중지할까요?"});
        QCOMPARE(rig.takeCalls(), QStringList{"StopStreaming  2"});
        rig.arrow(rig.buttons.streaming, {"송출 2 시작"});
        QCOMPARE(rig.questions.size(), 1);
        QCOMPARE(rig.takeCalls(), QStringList{"StartStreaming  1"});
        rig.answer = false;
        rig.arrow(rig.buttons.streaming, {"모든 송출 정지"});
        QCOMPARE(rig.questions.last(), QStringLiteral("송출|모든 송출을 중지할까요?"));
        QVERIFY(rig.takeCalls().isEmpty());
        rig.answer = true;
        rig.arrow(rig.buttons.streaming, {"모든 송출 정지"});
        QCOMPARE(rig.takeCalls(), QStringList{"StopStreaming"});
        QVERIFY(rig.engine.state().outputs.streams[0].status == StreamStatus::Off);
        // The settings entry opens the streaming settings at stream 1.
        rig.arrow(rig.buttons.streaming, {"송출 설정..."});
        QVERIFY(rig.outputs.streamingSettings());
        QCOMPARE(rig.outputs.streamingSettings()->shownSlot(), 0);
        rig.outputs.streamingSettings()->close();
    }

    // The streaming button's body: the settings at stream 1 while stream 1
    // has no address, else a start of every slot; a stop of all after the
    // question while any slot is active.
    void streamingButtonBody()
    {
        Rig rig;
        Rig::click(rig.buttons.streaming);
        QVERIFY(rig.takeCalls().isEmpty());
        QPointer<ui::StreamingSettingsDialog> dialog = rig.outputs.streamingSettings();
        QVERIFY(dialog);
        QCOMPARE(dialog->shownSlot(), 0);
        dialog->close();
        QTRY_VERIFY(!dialog);
        // A destination with its own server address needs no URL.
        rig.configure([](OutputConfig& config) {
            config.streaming.streamSlots[0].destination = QStringLiteral("Twitch");
        });
        QVERIFY(!outputs::defaultUrl(QStringLiteral("Twitch")).isEmpty());
        Rig::click(rig.buttons.streaming);
        QCOMPARE(rig.takeCalls(), QStringList{"StartStreaming"});
        QVERIFY(!rig.outputs.streamingSettings());
        rig.engine.setStreamStatus(3, StreamStatus::Reconnecting, QString());
        Rig::click(rig.buttons.streaming);
        QCOMPARE(rig.questions, QStringList{"송출|송출을 중지할까요?"});
        QCOMPARE(rig.takeCalls(), QStringList{"StopStreaming"});
    }

    // Every stop passes the lock, then the confirmation setting, then the
    // question; starts pass neither.
    void stopsAreConfirmed_data()
    {
        QTest::addColumn<int>("output"); // 0 streams, 1 multi-recorder, 2 external output
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("asked");
        for (int output = 0; output < 3; ++output) {
            const char* name[] = {"streams", "multi-recorder", "external"};
            QTest::addRow("%s yes", name[output]) << output << false << true << true << true << 1;
            QTest::addRow("%s no", name[output]) << output << false << true << false << false << 1;
            QTest::addRow("%s unconfirmed", name[output]) << output << false << false << false << true << 0;
            QTest::addRow("%s locked", name[output]) << output << true << true << true << false << 0;
            QTest::addRow("%s locked unconfirmed", name[output]) << output << true << false << true << false << 0;
        }
    }
    void stopsAreConfirmed()
    {
        QFETCH(int, output);
        QFETCH(bool, locked);
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        QFETCH(bool, stopped);
        QFETCH(int, asked);
        Rig rig;
        rig.setConfirm(confirm);
        rig.answer = answer;
        const QString title[] = {"송출", "멀티코더", "외부 출력"};
        const QString text[] = {"송출을 중지할까요?", "멀티코더를 중지할까요?", "외부 출력을 중지할까요?"};
        const QString stop[] = {"StopStreaming", "StopRazuzOvurov", "StopExternal"};
        ui::PanelButton* button[] = {rig.buttons.streaming, rig.buttons.razuzOvurov, rig.buttons.external};
        if (output == 0)
            rig.engine.setStreamStatus(1, StreamStatus::Live, QString());
        else if (output == 1)
            rig.engine.setRazuzOvurovStatus(true);
        else
            rig.engine.setExternalStatus(true);
        ui::padlock() = locked;
        Rig::click(button[output]);
        QCOMPARE(rig.takeCalls(), stopped ? QStringList{stop[output]} : QStringList());
        QCOMPARE(rig.questions.size(), asked);
        if (asked)
            QCOMPARE(rig.questions.first(), title[output] + u'|' + text[output]);
        if (locked) {
            QCOMPARE(rig.messages.size(), 1);
            QCOMPARE(rig.messages.first().first().toString(),
                     QStringLiteral("잠금 상태에서는 %1을(를) 멈출 수 없습니다").arg(title[output]));
        } else {
            QVERIFY(rig.messages.isEmpty());
        }
    }

    // The lock never keeps an output from starting.
    void startsIgnoreTheLock()
    {
        Rig rig;
        useSlots(rig, 1);
        rig.configure([](OutputConfig& config) { config.razuzOvurov.sources = {QStringLiteral("Output1")}; });
        ui::padlock() = true;
        Rig::click(rig.buttons.streaming);
        Rig::click(rig.buttons.razuzOvurov);
        Rig::click(rig.buttons.external);
        QCOMPARE(rig.takeCalls(), (QStringList{"StartStreaming", "StartRazuzOvurov", "StartExternal"}));
        QVERIFY(rig.messages.isEmpty());
    }

    // stopStream: nothing for a slot that is Off or out of range; a slot in
    // Error without a question; an active slot after its question.
    void stopOneStream()
    {
        Rig rig;
        rig.outputs.stopStream(1);
        rig.outputs.stopStream(-1);
        rig.outputs.stopStream(5);
        QVERIFY(rig.takeCalls().isEmpty());
        rig.engine.setStreamStatus(4, StreamStatus::Error, QStringLiteral("refused"));
        rig.outputs.stopStream(4);
        QVERIFY(rig.questions.isEmpty());
        QCOMPARE(rig.takeCalls(), QStringList{"StopStreaming  4"});
        rig.engine.setStreamStatus(1, StreamStatus::Connecting, QString());
        rig.answer = false;
        rig.outputs.stopStream(1);
        QVERIFY(rig.takeCalls().isEmpty());
        rig.answer = true;
        rig.outputs.stopStream(1);
        QCOMPARE(rig.questions, (QStringList{"송출|송출 2을(를) 중지할까요?", "송출|송출 2을(를) 중지할까요?"}));
        QCOMPARE(rig.takeCalls(), QStringList{"StopStreaming  1"});
        ui::padlock() = true;
        rig.engine.setStreamStatus(1, StreamStatus::Live, QString());
        rig.outputs.stopStream(1);
        QVERIFY(rig.takeCalls().isEmpty());
    }

    // Without a chosen source the multi-recorder button opens the dialog
    // (once, whichever way); its arrow opens it too.
    void multiRecorderButton()
    {
        Rig rig;
        Rig::click(rig.buttons.razuzOvurov);
        QVERIFY(rig.takeCalls().isEmpty());
        QPointer<ui::RazuzOvurovDialog> dialog = rig.outputs.razuzOvurov();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &rig.buttons.window);
        QTest::mouseClick(rig.buttons.razuzOvurov, Qt::LeftButton, {}, rig.buttons.razuzOvurov->arrowRect().center());
        QCOMPARE(rig.outputs.razuzOvurov(), dialog.data());
        dialog->close();
        QTRY_VERIFY(!dialog);
        QTest::mouseClick(rig.buttons.razuzOvurov, Qt::LeftButton, {}, rig.buttons.razuzOvurov->arrowRect().center());
        QVERIFY(rig.outputs.razuzOvurov());
        QVERIFY(rig.takeCalls().isEmpty());
        rig.outputs.razuzOvurov()->close();
    }

    // The dialog opens as the active window, whichever way it is opened and
    // also when it is open already behind the window the operator works in,
    // so Escape typed next reaches it and closes it, as it closes the other
    // tool windows. The key goes where the keyboard is, not to the dialog.
    void multiRecorderEscape_data()
    {
        QTest::addColumn<bool>("arrow");
        QTest::addColumn<bool>("again");
        QTest::newRow("body") << false << false;
        QTest::newRow("arrow") << true << false;
        QTest::newRow("arrow, open already") << true << true;
    }
    void multiRecorderEscape()
    {
        QFETCH(bool, arrow);
        QFETCH(bool, again);
        Rig rig;
        const auto open = [&rig, arrow] {
            if (arrow)
                QTest::mouseClick(rig.buttons.razuzOvurov, Qt::LeftButton, {},
                                  rig.buttons.razuzOvurov->arrowRect().center());
            else
                Rig::click(rig.buttons.razuzOvurov);
        };
        if (again) {
            open();
            QVERIFY(rig.outputs.razuzOvurov());
        }
        rig.buttons.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.buttons.window));
        open();
        QPointer<ui::RazuzOvurovDialog> dialog = rig.outputs.razuzOvurov();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(keys, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QVERIFY(rig.takeCalls().isEmpty());
    }

    // The external output menu: its two settings pages, the routes of
    // outputs 2 to 4 and the SRT outputs' states.
    void externalMenu()
    {
        Rig rig;
        const QStringList keys = rig.addInputs({{InputType::Camera, QStringLiteral("Cam")},
                                                {InputType::Video, QStringLiteral("Clip")}});
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetOutput3"), QStringLiteral("2"), QStringLiteral("Input")).ok);
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetOutput4"), QString(), QStringLiteral("MultiView2")).ok);
        rig.engine.setSrtOutputStatus(1, true, QStringLiteral("listening"));
        rig.takeCalls();
        QSignalSpy tabs(&rig.outputs, &ui::OutputUi::openSettingsTab);
        rig.arrow(rig.buttons.external, {"Output 3", "Input1  Cam"});
        const QStringList routes{"  Output", "  Preview", "  MultiView", "  MultiView2", "  Replay (off)", "  Mix1"};
        QStringList expected{"외부 출력 설정", "Output 2"};
        expected << routes << "  Input1  Cam" << "  Input2  Clip";
        expected[2] += " [x]";
        expected << "Output 3" << routes << "  Input1  Cam" << "  Input2  Clip [x]";
        expected << "Output 4" << routes << "  Input1  Cam" << "  Input2  Clip";
        expected[expected.indexOf("Output 4") + 4] += " [x]";
        expected << "SRT" << "  1 (사용 안 함) (off)" << "  2 (사용 중) listening (off)" << "  3 (사용 안 함) (off)"
                 << "  4 (사용 안 함) (off)" << "출력 / NDI / OMT / SRT 설정";
        QCOMPARE(rig.menu.entries, expected);
        QCOMPARE(rig.menu.bottomLeft, rig.buttons.external->mapToGlobal(QPoint(100 - 14, 0)));
        QCOMPARE(rig.takeCalls(), QStringList{"SetOutput3 1 Input"});
        QCOMPARE(rig.engine.state().outputs.outputRoutes[2].input.toString(QUuid::WithoutBraces), keys[0]);
        rig.arrow(rig.buttons.external, {"Output 2", "Mix1"});
        QCOMPARE(rig.takeCalls(), QStringList{"SetOutput2  Mix"});
        rig.arrow(rig.buttons.external, {"외부 출력 설정"});
        rig.arrow(rig.buttons.external, {"출력 / NDI / OMT / SRT 설정"});
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.at(0).first().toInt(), 6);
        QCOMPARE(tabs.at(1).first().toInt(), 1);
    }

    // The display menu: full-screen output 1 on the display given, the
    // second one only while its display number is 0 ("자동") or more; an
    // Input route checks the entry of the same key whatever its number;
    // Replay needs a replay input.
    void displayMenu_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("title");
        QTest::newRow("off") << -1 << QString();
        QTest::newRow("automatic") << 0 << QStringLiteral("디스플레이 자동 (전체 화면 2)");
        QTest::newRow("display 2") << 2 << QStringLiteral("디스플레이 2 (전체 화면 2)");
    }
    void displayMenu()
    {
        QFETCH(int, second);
        QFETCH(QString, title);
        Rig rig;
        rig.configure([second](OutputConfig& config) { config.fullscreen2.display = second; });
        const QStringList keys = rig.addInputs({{InputType::Camera, QStringLiteral("Cam")},
                                                {InputType::Replay, QStringLiteral("Replay A")}});
        // A new first input moves Cam to number 2; its key still marks it.
        PresetData data = rig.engine.presetData();
        InputItem front;
        front.key = QUuid::createUuid();
        front.type = InputType::Colour;
        front.title = QStringLiteral("Red");
        data.inputs.prepend(front);
        rig.engine.loadPresetData(data, QString());
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetOutputFullscreen2"), keys[0], QStringLiteral("Input")).ok);
        rig.takeCalls();
        int settingsOpened = 0;
        rig.menu.run([&] { rig.outputs.showFullscreenMenu(rig.buttons.streaming, 3, [&] { ++settingsOpened; }); },
                     {"디스플레이 3", "Preview"});
        const QStringList inputs{"  Input1  Red", "  Input2  Cam", "  Input3  Replay A"};
        QStringList expected{"디스플레이 3", "  Output [x]", "  Preview", "  MultiView", "  MultiView2", "  Replay", "  Mix1"};
        expected << inputs;
        if (second >= 0) {
            expected << title << "  Output" << "  Preview" << "  MultiView" << "  MultiView2" << "  Replay" << "  Mix1"
                     << inputs;
            expected[expected.size() - 2] += " [x]";
        }
        expected << "디스플레이 설정...";
        QCOMPARE(rig.menu.entries, expected);
        QCOMPARE(rig.menu.topLeft, rig.buttons.streaming->mapToGlobal(QPoint(0, 30)));
        QCOMPARE(rig.takeCalls(), QStringList{"SetOutputFullscreen  Preview"});
        QCOMPARE(rig.engine.state().fullscreenSource, QStringLiteral("Preview"));
        rig.menu.run([&] { rig.outputs.showFullscreenMenu(nullptr, 1, [&] { ++settingsOpened; }); },
                     {"디스플레이 설정..."});
        QCOMPARE(settingsOpened, 1);
    }

    // A streaming settings dialog built again after a close still gets the
    // status window opener installed before.
    void rebuiltSettingsKeepTheOpener()
    {
        Rig rig;
        int opened = -1;
        rig.outputs.setStatusWindowOpener([&opened](int slot) { opened = slot; });
        rig.arrow(rig.buttons.streaming, {"송출 설정..."});
        QPointer<ui::StreamingSettingsDialog> dialog = rig.outputs.streamingSettings();
        QVERIFY(dialog);
        dialog->close();
        QTRY_VERIFY(!dialog);
        rig.arrow(rig.buttons.streaming, {"송출 설정..."});
        dialog = rig.outputs.streamingSettings();
        QVERIFY(dialog);
        auto* status = dialog->findChild<QAbstractButton*>(QStringLiteral("showStatus"));
        QVERIFY(status);
        QTest::mouseClick(status, Qt::LeftButton);
        QCOMPARE(opened, 0);
        dialog->close();
    }

    // The output manager's messages reach the status bar; once the manager
    // is gone, dialogs open without it.
    void managerMessages()
    {
        const QSize master{64, 36};
        Engine engine{std::make_shared<ManualClock>(1000000), Settings::load()};
        MediaCache cache{engine, master};
        CpuCompositor compositor{cache, master};
        RenderEngine render{engine, cache, compositor, 60000.0 / 1001.0};
        OutputFrames frames{engine, cache, render};
        test::ManualBlockClock blocks;
        media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), blocks.function()};
        audio.outputsDisabled = true;
        auto manager = std::make_unique<media::OutputManager>(engine, render, audio, frames);
        QWidget window;
        ui::OutputUi outputs(engine, manager.get(), &frames, {}, &window);
        QSignalSpy messages(&outputs, &ui::OutputUi::statusMessage);
        emit manager->message(QStringLiteral("Stream 1 could not connect"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("Stream 1 could not connect"));
        manager.reset();
        outputs.openRazuzOvurov();
        QVERIFY(outputs.razuzOvurov());
        outputs.razuzOvurov()->close();
    }

    // Every stop question answers Yes or No, in each language: its Yes
    // button is no other text that reads "예" in Korean.
    void stopQuestionButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::newRow("Korean") << "ko" << "예" << "아니요";
        QTest::newRow("English") << "en" << "Yes" << "No";
    }
    void stopQuestionButtons()
    {
        QFETCH(QString, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QVERIFY(i18n::install(language));
        QString shown;
        ui::probes::onNextModal([&shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shown = box->button(QMessageBox::Yes)->text() + u'|' + box->button(QMessageBox::No)->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        const bool answered = ui::OutputUi::questionBox(nullptr, QStringLiteral("Stream"), QStringLiteral("Stop?"));
        QVERIFY(i18n::install(QStringLiteral("ko")));
        QVERIFY(answered);
        QCOMPARE(shown, yes + u'|' + no);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(OutputButtonsTest)
#include "tst_outputbuttons.moc"
