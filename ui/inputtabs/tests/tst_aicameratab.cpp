// The AI camera page offscreen over the AI camera functions, driven by
// clicks and keys: which inputs can use it and its note, the values it
// sends (percent and seconds conversions, headroom's -1), stored values not
// in its lists, the analysis choices in the settings store, refreshes that
// send nothing, the resume button, and every status line.
#include "ai/aicameraarea.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/aicameratab.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/tests/loadinputs.h"
#include "video/videoarea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

using namespace tolv;
using ui::AiCameraTab;
using Status = vision::AiCameraManager::Status;

namespace {

// Every function call in these tests names its input by this form, the UUID without its curly
// brackets.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The spin box of the tab whose suffix and range match, in layout order.
QList<QSpinBox*> spins(AiCameraTab& tab)
{
    // Returns every QSpinBox below the tab, whatever its suffix or range. The response box is not
    // among them, because QDoubleSpinBox does not derive from QSpinBox. The tests pick boxes by
    // index, so a spin box added to the page in between shifts the numbers they use.
    return tab.findChildren<QSpinBox*>();
}

// An engine with the given inputs and a log of the functions it executed. keys[i] belongs to the
// i-th entry of the list passed in. The logging lambda holds this, so a Desk has to stay where it
// was built and must not be copied or moved.
struct Desk {
    explicit Desk(const QList<std::pair<InputType, QString>>& inputs)
    {
        engine.newProduction();
        keys = loadInputs(engine, inputs);
        // Connected after the inputs are loaded, so the log starts empty whatever loading does.
        QObject::connect(&engine, &Engine::functionExecuted, [this](const FunctionCall& c, const FunctionResult&) {
            // A function without a value is logged with a trailing space, which is why the tests
            // expect "AICameraOn " and "AICameraResume ".
            calls << c.function + QLatin1Char(' ') + c.value;
        });
    }
    void set(int input, const QString& value)
    {
        // QVERIFY returns from set() alone: after a failed call the test is marked as failed, but
        // its caller goes on with the next line.
        QVERIFY(ui::callFunction(engine, QStringLiteral("SetAICamera"), keyText(keys[input]), value).ok);
    }
    const AiCameraSettings& ai(int input) const { return engine.input(keys[input])->aiCamera; }

    // Has to stay declared before the engine: members are initialised in declaration order, and
    // the engine takes the clock in its initialiser.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QList<QUuid> keys;
    QStringList calls;
};

// Types into a spin box and presses Enter.
void typeInto(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    // Selecting the whole text makes the typed characters replace the old value instead of being
    // inserted into it. QAbstractSpinBox keeps lineEdit() protected, so the editor is looked up as
    // a child.
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// An input for statusLines(), made without an engine. Image is a type the page accepts, as the
// first row of usableAndNote shows, so the switch alone decides whether it counts as active.
InputItem frameable(bool active)
{
    InputItem input;
    input.type = InputType::Image;
    input.aiCamera.enabled = active;
    return input;
}

} // namespace

// Each test builds its own Desk and then a tab without a parent on the stack. The tab is declared
// second and so destroyed first, while the engine it was given still exists.
class TestAiCameraTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        // Done once for the run, before the first Desk creates an engine.
        installAreas({[](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
                      [](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); }});
        // statusWithoutManager() depends on this: the texts it expects are those shown while there
        // is no manager to ask.
        QVERIFY(!vision::AiCameraManager::instance());
    }
    // Runs before each test and each data row, so a rate or GPU choice stored by one test can't
    // become the starting value of the next.
    void init() { QSettings().clear(); }

    // Usable inputs enable the controls; others show the cannot-use note;
    // a camera in the AI track category shows the AI track note.
    void usableAndNote_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("note");  // empty: hidden
        const QString cannot = QStringLiteral("이 입력은 AI 카메라를 쓸 수 없습니다 (카메라·영상·이미지·스트림·통화 "
                                              "입력에서 동작).");
        const QString track = QStringLiteral("AI트랙 카테고리의 카메라 입력은 이 상자를 켜지 않아도 AI 카메라가 "
                                             "동작합니다.");
        QTest::newRow("image") << int(InputType::Image) << 0 << true << QString();
        QTest::newRow("audio") << int(InputType::AudioInput) << 0 << false << cannot;
        QTest::newRow("title") << int(InputType::Title) << 0 << false << cannot;
        QTest::newRow("colour") << int(InputType::Colour) << 0 << false << cannot;
        // Usable and yet with a note: the note is not simply the opposite of usable, so the two
        // columns are checked separately.
        QTest::newRow("AI track camera") << int(InputType::Camera) << 7 << true << track;
    }
    void usableAndNote()
    {
        QFETCH(int, type);
        QFETCH(int, category);
        QFETCH(bool, usable);
        QFETCH(QString, note);
        Desk desk({{InputType(type), "In"}});
        // Written straight into the item before the tab exists, so the tab finds the category when
        // it is built and needs no refresh.
        desk.engine.mutableInput(desk.keys[0])->category = category;
        AiCameraTab tab(desk.engine, desk.keys[0], nullptr);
        // isVisible() is false for a child of a window that is not shown, so the note check below
        // needs a shown tab.
        tab.show();
        QCOMPARE(tab.findChild<QCheckBox*>(QStringLiteral("aiCameraEnabled"))->isEnabled(), usable);
        for (QComboBox* box : tab.findChildren<QComboBox*>()) {
            // The analysis rate box is recognised by its contents, an item with data 5 and a first
            // text ending in "fps". It belongs to the settings store rather than to the input, so
            // it stays enabled even where the input can't use the AI camera.
            if (box->findData(5) >= 0 && box->itemText(0).endsWith(QStringLiteral("fps")))
                QVERIFY(box->isEnabled());  // the analysis rate serves every input
            else
                QCOMPARE(box->isEnabled(), usable);
        }
        for (QSpinBox* box : spins(tab))
            QCOMPARE(box->isEnabled(), usable);
        QCOMPARE(tab.findChild<QGroupBox*>()->isEnabled(), usable);
        QLabel* noteLabel = nullptr;
        // The note label is found by its style sheet and by sitting directly on the tab. A changed
        // note colour therefore fails at the check after the loop.
        for (QLabel* label : tab.findChildren<QLabel*>()) {
            if (label->styleSheet() == QLatin1String("color: #6b7480;") && label->parent() == &tab)
                noteLabel = label;
        }
        QVERIFY(noteLabel);
        QCOMPARE(noteLabel->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(noteLabel->text(), note);
    }

    // A new input's defaults, then what edits send: percent / 100, headroom's
    // -1, seconds, the zoom factor; the enable switch.
    void valuesSent()
    {
        Desk desk({{InputType::Image, "Cam"}});
        AiCameraTab tab(desk.engine, desk.keys[0], nullptr);
        tab.show();
        const QList<QSpinBox*> boxes = spins(tab);
        // The boxes are addressed by position from here on: 0 is headroom, 1 lead room, 2 the dead
        // zone and 4 the target eye line.
        QCOMPARE(boxes.size(), 7);
        QSpinBox* headroom = boxes[0];
        QSpinBox* leadRoom = boxes[1];
        // The stored default is -1, which the box shows as words instead of a percentage.
        QCOMPARE(headroom->text(), QStringLiteral("구도 기본값"));
        QCOMPARE(leadRoom->value(), 10);
        QCOMPARE(boxes[2]->value(), 6);
        QCOMPARE(boxes[3]->value(), 30);
        QCOMPARE(boxes[4]->value(), 36);
        QCOMPARE(boxes[5]->value(), 50);
        QCOMPARE(boxes[6]->value(), 0);
        QCOMPARE(boxes[6]->suffix(), QStringLiteral(" %"));
        auto* response = tab.findChild<QDoubleSpinBox*>();
        QCOMPARE(response->text(), QStringLiteral("1.0 초"));
        // Filling the controls while the tab was built and shown must not be mistaken for editing.
        QVERIFY(desk.calls.isEmpty());

        headroom->setFocus();
        // One step up from the special value is 0 %, a real headroom of zero; one step down
        // returns to the special value. That goes out as -1 itself, not divided by 100 as -0.01.
        QTest::keyClick(headroom, Qt::Key_Up);
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera Headroom,0"));
        QCOMPARE(desk.ai(0).headroom, 0.0);
        QTest::keyClick(headroom, Qt::Key_Down);
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera Headroom,-1"));
        QCOMPARE(desk.ai(0).headroom, -1.0);

        // Percent boxes divide by 100, so 12 becomes 0.12. The response box below sends its
        // seconds unchanged.
        typeInto(leadRoom, QStringLiteral("12"));
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera LeadRoom,0.12"));
        QCOMPARE(desk.ai(0).leadRoom, 0.12);
        typeInto(response, QStringLiteral("0.8"));
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera Response,0.8"));
        QCOMPARE(desk.ai(0).response, 0.8);
        // For the eye line it is 0 that has a text of its own, unlike headroom, where 0 is an
        // ordinary value and -1 the special one.
        typeInto(boxes[4], QStringLiteral("0"));
        QCOMPARE(boxes[4]->text(), QStringLiteral("헤드룸으로"));
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera TargetEyeLine,0"));

        QComboBox* maxZoom = nullptr;
        QComboBox* mode = nullptr;
        // Both boxes are recognised by their items: the zoom list by its first text, the mode list
        // by "Digital" as the data of its second item.
        for (QComboBox* box : tab.findChildren<QComboBox*>()) {
            if (box->itemText(0) == QStringLiteral("자동 (화질 유지)"))
                maxZoom = box;
            if (box->itemData(1).toString() == QLatin1String("Digital"))
                mode = box;
        }
        QVERIFY(maxZoom && mode);
        QCOMPARE(maxZoom->itemText(1), QStringLiteral("1.0×"));
        maxZoom->setFocus();
        // The list starts on the automatic entry, so two steps pass 1.0× and end on 1.5×. The call
        // carries the bare factor, without the sign shown in the list.
        QTest::keyClick(maxZoom, Qt::Key_Down);
        QTest::keyClick(maxZoom, Qt::Key_Down);
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera MaxZoom,1.5"));
        QCOMPARE(desk.ai(0).maxZoom, 1.5);
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(desk.calls.last(), QStringLiteral("SetAICamera Mode,Digital"));
        QCOMPARE(desk.ai(0).mode, AiCameraMode::Digital);

        auto* enable = tab.findChild<QCheckBox*>(QStringLiteral("aiCameraEnabled"));
        // Aimed at the check mark near the left edge: a check box reacts on its mark and text, so
        // the middle of a wide one can miss.
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QCOMPARE(desk.calls.last(), QStringLiteral("AICameraOn "));
        QVERIFY(desk.ai(0).enabled);
    }

    // Stored values not in the lists are appended and selected; refreshes
    // send nothing and write nothing.
    void storedValuesAppended()
    {
        Desk desk({{InputType::Image, "Cam"}});
        desk.set(0, QStringLiteral("AutoResume,120"));
        desk.set(0, QStringLiteral("MaxZoom,2.5"));
        QSettings().setValue(QStringLiteral("ai/visionFps"), 12);
        // Drops the two calls made above. The tab is built after this, so the count of one further
        // down also shows that building it sent nothing.
        desk.calls.clear();
        AiCameraTab tab(desk.engine, desk.keys[0], nullptr);
        QStringList shown;
        for (QComboBox* box : tab.findChildren<QComboBox*>())
            shown << box->currentText();
        QVERIFY2(shown.contains(QStringLiteral("120초 뒤 다시 시작")), qPrintable(shown.join(',')));
        QVERIFY(shown.contains(QStringLiteral("2.5×")));
        QVERIFY(shown.contains(QStringLiteral("5 fps")));  // 12 is no choice: unchanged
        // Reaches the tab as a refresh: the dead zone box goes to 0.2 × 100 = 20, and the log
        // still holds this one call because the box does not send the value back.
        desk.set(0, QStringLiteral("DeadZone,0.2"));
        QCOMPARE(desk.calls.size(), 1);
        QCOMPARE(spins(tab)[2]->value(), 20);
        // The rate box shows 5 fps although 12 is stored; showing it must not overwrite the stored
        // number.
        QCOMPARE(QSettings().value(QStringLiteral("ai/visionFps")).toInt(), 12);
        QVERIFY(!QSettings().contains(QStringLiteral("ai/preferGpu")));
    }

    // The analysis rate and the GPU choice go to the settings store.
    void analysisChoices()
    {
        Desk desk({{InputType::Image, "Cam"}});
        AiCameraTab tab(desk.engine, desk.keys[0], nullptr);
        tab.show();
        QComboBox* rate = nullptr;
        for (QComboBox* box : tab.findChildren<QComboBox*>()) {
            if (box->itemText(0) == QStringLiteral("5 fps"))
                rate = box;
        }
        QVERIFY(rate);
        // With an empty store the rate is 10 fps, so one step down the list gives 15.
        QCOMPARE(rate->currentText(), QStringLiteral("10 fps"));
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Down);
        QCOMPARE(QSettings().value(QStringLiteral("ai/visionFps")).toInt(), 15);
        QCheckBox* gpu = nullptr;
        for (QCheckBox* box : tab.findChildren<QCheckBox*>()) {
            if (box->text() == QStringLiteral("GPU로 분석"))
                gpu = box;
        }
        QVERIFY(gpu && gpu->isChecked());
        QTest::mouseClick(gpu, Qt::LeftButton, {}, QPoint(8, gpu->height() / 2));
        QCOMPARE(QSettings().value(QStringLiteral("ai/preferGpu")).toBool(), false);
        // Both choices belong to the program, not to an input, so the engine sees no call.
        QVERIFY(desk.calls.isEmpty());
    }

    // Without a manager: the preparing text when active; a paused input
    // shows the orange pause text and the resume button, which resumes.
    void statusWithoutManager()
    {
        Desk desk({{InputType::Image, "Cam"}});
        AiCameraTab tab(desk.engine, desk.keys[0], nullptr);
        tab.show();
        QCOMPARE(tab.statusText(), QStringLiteral("상태: 꺼짐"));
        // Called on the engine, not through the page; the status text has to follow without
        // refreshStatus().
        QVERIFY(ui::callFunction(desk.engine, QStringLiteral("AICameraOn"), keyText(desk.keys[0])).ok);
        QCOMPARE(tab.statusText(), QStringLiteral("상태: AI 비전을 준비하는 중…"));
        auto* resume = tab.findChild<QPushButton*>();
        QVERIFY(!resume->isVisible());
        // The pause is written into the item without a function call, so nothing tells the tab
        // about it and refreshStatus() is called by hand.
        InputItem* input = desk.engine.mutableInput(desk.keys[0]);
        input->aiPaused = true;
        input->aiPauseReason = QStringLiteral("PTZ");
        tab.refreshStatus();
        QCOMPARE(tab.statusText(), QStringLiteral("AI 일시정지 (수동 조작: PTZ)"));
        QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("aiCameraStatus"))->styleSheet(),
                 QStringLiteral("color: #c25e00;"));
        QVERIFY(resume->isVisible());
        desk.calls.clear();
        QTest::mouseClick(resume, Qt::LeftButton);
        // value(0) gives an empty string if nothing was logged, so a dead button fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(desk.calls.value(0), QStringLiteral("AICameraResume "));
    }

    // Every status row.
    void statusLines_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("ptz");
        QTest::addColumn<int>("people");
        QTest::addColumn<bool>("onAir");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<bool>("service");
        QTest::addColumn<int>("serviceState");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        const QString grey = QStringLiteral("#3a434e");
        // State 4 and a running service are set on purpose: a switched-off input wins over both,
        // and no analysis line is added.
        QTest::newRow("off") << false << false << 4 << false << 0 << false << false << true << 2
                             << "상태: 꺼짐" << grey;
        // The input's own pause flag also comes before the state, and its reason is the one shown.
        QTest::newRow("paused") << true << true << 4 << false << 0 << false << false << false << 0
                                << "AI 일시정지 (수동 조작: 줌)" << "#c25e00";
        QTest::newRow("off state") << true << false << 0 << false << 0 << false << false << false << 0
                                   << "상태: AI 비전을 준비하는 중…" << grey;
        QTest::newRow("starting") << true << false << 1 << false << 0 << false << false << false << 0
                                  << "상태: AI 비전을 준비하는 중…" << grey;
        QTest::newRow("unavailable") << true << false << 2 << false << 0 << false << false << true << 3
                                     << "상태: AI 비전을 쓸 수 없습니다 (no runtime)" << "#b00020";
        // The error text is set in every row, but it is used only when the service is present;
        // here the brackets stay empty.
        QTest::newRow("unavailable, no service") << true << false << 2 << false << 0 << false << false << false
                                                 << 0 << "상태: AI 비전을 쓸 수 없습니다 ()" << "#b00020";
        QTest::newRow("searching") << true << false << 3 << false << 0 << false << false << false << 0
                                   << "상태: 사람을 찾는 중 · 사람 0명" << grey;
        QTest::newRow("tracking PTZ") << true << false << 4 << true << 1 << false << false << false << 0
                                      << "상태: 따라가는 중 (PTZ) · 사람 1명" << "#1e7d32";
        // The zoom of 1.5 is written with two decimals. On air and zoom limit follow the number of
        // people, in that order.
        QTest::newRow("tracking digital") << true << false << 4 << false << 2 << true << false << false << 0
                                          << "상태: 구도 맞추는 중 (디지털, 1.50배) · 사람 2명 · 방송 중"
                                          << "#1e7d32";
        QTest::newRow("holding") << true << false << 5 << false << 3 << true << true << false << 0
                                 << "상태: 방송 중이라 움직이지 않음 · 사람 3명 · 방송 중 · 확대 한계" << grey;
        // A pause reported by the status rather than by the input: the reason comes from
        // status.text, not from aiPauseReason, and the line stays grey instead of orange.
        QTest::newRow("status paused") << true << false << 6 << false << 0 << false << false << false << 0
                                       << "AI 일시정지 (수동 조작: PTZ 위치)" << grey;
        // A state without a text of its own gives an empty line, without even the number of
        // people.
        QTest::newRow("other") << true << false << 9 << false << 0 << false << false << false << 0 << ""
                               << grey;
        // The second line appears with the service present in state 2, and 12.34 ms is cut to one
        // decimal.
        QTest::newRow("analysis") << true << false << 3 << false << 1 << false << true << true << 2
                                  << "상태: 사람을 찾는 중 · 사람 1명 · 확대 한계\n분석: CPU, 프레임당 12.3 ms"
                                  << grey;
    }
    void statusLines()
    {
        QFETCH(bool, active);
        QFETCH(bool, paused);
        QFETCH(int, state);
        QFETCH(bool, ptz);
        QFETCH(int, people);
        QFETCH(bool, onAir);
        QFETCH(bool, limited);
        QFETCH(bool, service);
        QFETCH(int, serviceState);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        InputItem input = frameable(active);
        input.aiPaused = paused;
        input.aiPauseReason = QStringLiteral("줌");
        Status status;
        status.state = state;
        status.ptz = ptz;
        status.people = people;
        status.onAir = onAir;
        status.limited = limited;
        status.zoom = 1.5;
        status.text = QStringLiteral("PTZ 위치");
        ui::aicameraui::VisionFacts facts;
        facts.present = service;
        facts.state = serviceState;
        facts.error = QStringLiteral("no runtime");
        facts.backend = QStringLiteral("CPU");
        facts.msPerFrame = 12.34;
        // Takes plain values and needs neither a tab nor an engine, so rows can combine states
        // that would be hard to bring about on a real page.
        const ui::aicameraui::StatusLine line = ui::aicameraui::statusLine(input, status, facts);
        QCOMPARE(line.text, text);
        QCOMPARE(line.colour, colour);
    }
};

QTEST_MAIN(TestAiCameraTab)
#include "tst_aicameratab.moc"
