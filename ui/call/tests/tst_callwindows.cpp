// The video-call windows offscreen with real clicks and keys over an engine
// with the calls area: the add-input form's values, return sources and
// heading on a light page, the
// guest link's status lines over a call service on loopback, the call
// manager's cards and chat with their join codes from a relay the test
// plays, the call settings page's load and apply, and the call input menu
// with its advanced dialog.
#include "call/callservice.h"
#include "call/callwindows.h"
#include "call/joincodewindows.h"
#include "call/tests/callrig.h"
#include "call/tests/fakewebhost.h"
#include "call/tests/remoterig.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/settings/contrast.h"
#include "engine/settings/settings.h"
#include "ui/call/callsettingspages.h"
#include "ui/call/callui.h"
#include "ui/kit/parts/inputform.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/serviceregistry.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

using namespace tolv;
using test::CallDesk;

namespace {

// Searches the whole tree below root by type and object name. Callers mostly use the result
// without a null check, so the warning is what names the missing widget when a test breaks.
template <class T> T* named(QWidget* root, const QString& name)
{
    T* widget = root->findChild<T*>(name);
    if (!widget)
        qWarning("no %s", qPrintable(name));
    return widget;
}

// Matches the whole visible label and returns the first hit, so a reworded label makes the lookup
// fail. Null, with a warning, when nothing matches.
template <class T> T* withText(QWidget* root, const QString& text)
{
    for (T* widget : root->findChildren<T*>())
        if (widget->text() == text)
            return widget;
    qWarning("no widget reading %s", qPrintable(text));
    return nullptr;
}

// A click on a check box's indicator.
void clickBox(QCheckBox* box)
{
    // Without a point mouseClick aims at the widget's centre. On a box stretched by its layout
    // that can lie right of the label, where a click does not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The stored values behind the entries, in order. Tests compare these apart from the labels,
// because these are what goes into an input's value.
QStringList itemData(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i).toString();
    return out;
}

// The labels the user reads, in the same order as itemData.
QStringList itemTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Separators are left out, so the expected lists name entries only and do not depend on how the
// menu is grouped.
QStringList actionTexts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            out << action->text();
    return out;
}

// Looks at the direct entries only. An ordinary action with the same text is passed over, because
// it has no menu.
QMenu* submenu(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Compares the full text, including a password shown in it. Null when there is no such entry,
// without a warning.
QAction* action(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

const QString kRule = QStringLiteral("휴대폰 앱이나 relay.test/c 에서 이 코드를 입력하세요");

// The remote sources' menu as the call menu meets it in the window's
// context: one entry for a remote camera or screen input, nothing for the
// others. It lives as long as the program, as the real one does.
class RemoteMenu final : public ui::RemoteInputMenu {
public:
    bool inputMenu(QWidget* parent, Engine&, const InputItem& input, ui::MenuSlot& menu) override
    {
        // Answering false leaves the slot alone, the same contract menuEntries checks for
        // callui::inputMenu.
        if (input.call.remote.isEmpty())
            return false;
        menu.reset(new QMenu(parent));
        menu->addAction(QStringLiteral("Remote menu"));
        return true;
    }
};

RemoteMenu remoteMenu;

// A desk with buses A and C on, the video-call windows installed on it and,
// on request, a call service with a guest server on loopback.
struct Desk {
    // Members are destroyed from the bottom up: the service goes before the engine in desk that it
    // was built on, and the context before it too.
    CallDesk desk;
    ui::PanelContext context{desk.engine};
    QWidget window;
    std::unique_ptr<call::CallService> service;

    Desk()
    {
        // setSettings takes a whole Settings value, so the desk starts from the engine's own and
        // alters only what the tests depend on.
        Settings s = desk.engine.settings();
        // Indexes 1 and 3 come out as BusA and BusC in the audio lists the tests expect.
        setAudioBusDevice(s, 1, QStringLiteral("enabled"));
        setAudioBusDevice(s, 3, QStringLiteral("enabled"));
        setAudioBusDevice(s, 4, QString());
        // By socket convention port 0 asks the system for any free port, so a test does not depend
        // on a fixed one being unused.
        s.call.port = 0;
        desk.engine.setSettings(s);
        // Must come before install, which takes the remote sources' menu from the context at that
        // moment.
        context.provide<ui::RemoteInputMenu>(&remoteMenu);
        ui::callui::install(&window, context);
    }
    // Runs before any member is destroyed, so a manager left open by the toggle goes while the
    // engine, the service and its parent window still exist.
    ~Desk()
    {
        if (QDialog* open = ui::callui::openCallManager())
            delete open;
    }
    // Tests that never call this run without a call service, which several of them want. Call it
    // after the desk is set up and before building the windows that should see the service.
    call::CallService& startService()
    {
        call::ServiceParts parts;
        // The fake host takes the place of the web host the service would otherwise use.
        parts.makeWebHost = [](QObject* parent) { return new test::FakeWebHost(parent); };
        // Even with the local network enabled the server then listens on loopback only, so no
        // other device can reach a test run.
        parts.lanListenAddress = QHostAddress::LocalHost;
        service = std::make_unique<call::CallService>(desk.engine, nullptr, nullptr, nullptr, nullptr, parts);
        service->start();
        return *service;
    }
    // Edits a copy and hands the whole value back through setSettings, so the change reaches the
    // engine by its normal entry point rather than behind its back.
    void change(const std::function<void(Settings::Call&)>& edit)
    {
        Settings s = desk.engine.settings();
        edit(s.call);
        desk.engine.setSettings(s);
    }
    // Changes the engine's input in place, for states no function call in these tests produces,
    // such as a remote camera. The key must exist, since the pointer is used unchecked, and
    // inputsDirty has to follow so that open windows notice.
    void edit(const QUuid& key, const std::function<void(InputItem&)>& change)
    {
        change(*desk.context.mutableInput(key));
        desk.context.inputsDirty();
    }
    // extra comes after the two default sources, and a repeated field takes its last value: with
    // "|AudioSource=BusC" appended the call ends up on BusC although Master stands earlier.
    // menuEntries depends on this.
    QUuid host(const QString& extra = QString())
    {
        QString message;
        const QUuid key
            = desk.add(QStringLiteral("VideoCall|VideoSource=Output1|AudioSource=Master") + extra, &message);
        // A refused add gives a null key. The engine's reason is printed here, because the later
        // failure on that key would not show it.
        if (key.isNull())
            qWarning("AddInput refused: %s", qPrintable(message));
        return key;
    }
    // The counterpart to host: an input of the connecting kind, with a complete address, password
    // and name so that the engine accepts it.
    QUuid connectCall()
    {
        return desk.add(QStringLiteral("VideoCall|Connect|Address=https://192.168.1.5:8098/|Password=abcdefgh|Name=A"));
    }
};

// The join code box and entries of the remote source windows, which these
// tests do not link: a named frame per box and one entry per call, each
// recording the input and form it was made for.
class FakeJoinCodes final : public call::JoinCodeWindows {
public:
    // One line for each box in order of creation. managerCodes reads it to see for which input and
    // in which form a box was requested.
    QStringList made;
    QWidget* createBox(Engine&, const QUuid& key, QWidget* parent, bool compact) override
    {
        auto* box = new QFrame(parent);
        // The name lets a test count the boxes in a window; the frame itself belongs to parent and
        // goes with it.
        box->setObjectName(QStringLiteral("fakeJoinCodeBox"));
        made << QStringLiteral("box %1 %2").arg(test::keyText(key), compact ? "compact" : "full");
        return box;
    }
    void addCodeActions(QMenu* menu, QWidget*, Engine&, const InputItem& input) override
    {
        // The key in the text ties the entry to its input, so a menu filled for the wrong call
        // would not match.
        menu->addAction(QStringLiteral("codes ") + test::keyText(input.key));
    }
};

// The tail the form adds after the password or connection fields when nothing was changed. Order
// matters, since tests compare whole strings; both the host and the connect value end with it.
const QString kHostDefaults = QStringLiteral(
    "|VideoSource=Output1|AudioSource=Master|Bandwidth=Default|P2POnly=False|DebugLogging=False|LowLatency=False");

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// the one with the matching name. Each test builds its own desk or page, but the callui
// registrations, window services and the cards' display mode belong to the process and outlast a
// test.
class TestCallWindows : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    // Before the settings window builds it, the page gives what it writes built.
    void settingsPageCarry()
    {
        // The fields get values of their own so that one left out of carry shows up as a
        // difference. roomSecret is the opposite case: neither apply nor carry may touch it.
        Settings off;
        off.call.port = 9001;
        off.call.lanEnabled = true;
        off.call.https = false;
        off.call.hostAddress = QStringLiteral("10.0.0.9");
        off.call.certificate = QStringLiteral("/keys/cert.pem");
        off.call.privateKey = QStringLiteral("/keys/key.pem");
        off.call.iceServers = QStringLiteral("[]");
        off.call.relayUrl = QStringLiteral("https://relay.example.net");
        off.call.relayKey = QStringLiteral("key");
        off.call.relayPins = QStringList{QStringLiteral("ab https://relay.example.net")};
        off.call.roomSecret = QStringLiteral("no field of the page");
        ui::CallSettingsPage page;
        // The helper gets the page's load and apply as one route and carry as the other; a null
        // result means that they agree, otherwise the text names the mismatch.
        const char* mismatch = test::carryMismatch(
            off, [&page](const Settings& s) { page.load(s); }, [&page](Settings& s) { page.apply(s); },
            &ui::CallSettingsPage::carry);
        QVERIFY2(!mismatch, mismatch);
        // The second round covers the relay branch, in which lanEnabled is not written by either
        // route.
        off.call.relay = true;
        mismatch = test::carryMismatch(
            off, [&page](const Settings& s) { page.load(s); }, [&page](Settings& s) { page.apply(s); },
            &ui::CallSettingsPage::carry);
        QVERIFY2(!mismatch, mismatch);
    }
    void formHostValue();
    void formConnectValue_data();
    void formConnectValue();
    void formReturnSources();
    void formModes();
    void formHeadingOnALightPage();
    void formLinkStatus();
    void managerCards();
    void managerDisplayMode();
    void managerChat();
    void managerToggle();
    void settingsLoadApply();
    void settingsPortOfThisRun();
    void settingsEnabledStates();
    void settingsValues();
    void menuEntries();
    void menuCalls();
    void managerCodes();
    void advancedDialog();
};

void TestCallWindows::formHostValue()
{
    // The desk has to exist before the form: its constructor installs the engine the form reads.
    Desk d;
    std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
    const QString value = form->addInputValue();
    const QString password = named<QLineEdit>(form.get(), QStringLiteral("hostPassword"))->text();
    // Ten digits with no leading zero.
    QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{9}$")).match(password).hasMatch());
    // With nothing touched the value consists of the generated password and the default tail, so
    // this also fixes the order of the fields.
    QCOMPARE(value, QStringLiteral("VideoCall|Password=") + password + kHostDefaults);
    // The value runs through the engine as a hosted call.
    const QUuid key = d.desk.add(value);
    QVERIFY(!key.isNull());
    // The password the form shows must be the one the engine stores, otherwise the guest link
    // would not fit the call.
    QCOMPARE(d.desk.of(key).call.password, password);

    // "재생성" gives a new password and the value follows; the ticks go in.
    form->show();
    // The form is shown first because the click positions come from laid-out widget sizes.
    QTest::mouseClick(withText<QPushButton>(form.get(), QStringLiteral("비밀번호 다시 만들기")), Qt::LeftButton);
    QVERIFY(named<QLineEdit>(form.get(), QStringLiteral("hostPassword"))->text() != password);
    clickBox(withText<QCheckBox>(form.get(), QStringLiteral("직접 피어 투 피어 연결만 허용")));
    // Only the ticked option turns to True; the two after it keep their place and value.
    QVERIFY(form->addInputValue().endsWith(QStringLiteral("|P2POnly=True|DebugLogging=False|LowLatency=False")));
}

void TestCallWindows::formConnectValue_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // Address, Password, Name fields; empty for no value
    // Spaces around the address go, and the password is taken from the link's fragment because its
    // own field is empty. The address keeps the fragment.
    QTest::newRow("relay link, #p=") << QStringLiteral("  https://relay.example.net/j/ABC123#p=abcd1234  ") << QString()
                                     << QStringLiteral("Studio")
                                     << QStringLiteral("Address=https://relay.example.net/j/ABC123#p=abcd1234|"
                                                       "Password=abcd1234|Name=Studio");
    // The query form of the same rule: p is read from "?p=" as well as from "#p=".
    QTest::newRow("local link, ?p=") << QStringLiteral("https://192.168.0.4:8098/?p=5566778899") << QString()
                                     << QStringLiteral("B")
                                     << QStringLiteral("Address=https://192.168.0.4:8098/?p=5566778899|"
                                                       "Password=5566778899|Name=B");
    // A typed password beats the one in the link and is trimmed, from " Secret12 " to "Secret12".
    // An empty name is accepted and stays as an empty field.
    QTest::newRow("typed password wins") << QStringLiteral("https://192.168.0.4:8098/?p=5566778899")
                                         << QStringLiteral(" Secret12 ") << QString()
                                         << QStringLiteral("Address=https://192.168.0.4:8098/?p=5566778899|"
                                                           "Password=Secret12|Name=");
    // The bar separates the fields of the value, so it is dropped from a name: " a|b|c " becomes
    // "abc".
    QTest::newRow("name without |") << QStringLiteral("192.168.0.4") << QStringLiteral("abcdefgh")
                                    << QStringLiteral(" a|b|c ")
                                    << QStringLiteral("Address=192.168.0.4|Password=abcdefgh|Name=abc");
    // Seven characters give no value, while the eight of "abcdefgh" in the row above are enough.
    QTest::newRow("seven characters") << QStringLiteral("192.168.0.4") << QStringLiteral("abcdefg")
                                      << QStringLiteral("x") << QString();
    // This one is eight characters long, so it is refused for the é and not for its length.
    QTest::newRow("not ASCII") << QStringLiteral("192.168.0.4") << QStringLiteral("abcdefgé") << QStringLiteral("x")
                               << QString();
    // In an address the bar is not dropped, as it is in a name; the whole value is refused.
    QTest::newRow("| in address") << QStringLiteral("192.168.0.4|x") << QStringLiteral("abcdefgh")
                                  << QStringLiteral("x") << QString();
    QTest::newRow("no address") << QString() << QStringLiteral("abcdefgh") << QStringLiteral("x") << QString();
    // A link that carries no password, with none typed, counts as a missing password.
    QTest::newRow("link without p") << QStringLiteral("https://relay.example.net/j/ABC123") << QString()
                                    << QStringLiteral("x") << QString();
}

void TestCallWindows::formConnectValue()
{
    QFETCH(QString, address);
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Desk d;
    std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
    form->show();
    QSignalSpy changed(form.get(), &ui::InputForm::changed);
    QTest::mouseClick(withText<QPushButton>(form.get(), QStringLiteral("통화에 연결")), Qt::LeftButton);
    // Switching the page must report a change once, so that the owner of the form reads the value
    // again.
    QCOMPARE(changed.size(), 1);
    auto* nameEdit = named<QLineEdit>(form.get(), QStringLiteral("connectName"));
    QCOMPARE(nameEdit->text(), QStringLiteral("ZEVO"));
    // The name starts filled, and keyClicks would append to it.
    nameEdit->clear();
    QTest::keyClicks(nameEdit, name);
    QTest::keyClicks(named<QLineEdit>(form.get(), QStringLiteral("connectAddress")), address);
    named<QLineEdit>(form.get(), QStringLiteral("connectPassword"))->setText(password);
    // Editing the fields has to report further changes beyond the one for the switch.
    QVERIFY(changed.size() > 1);
    const QString value = form->addInputValue();
    // An empty expectation stands for input the form must refuse. Refusal is an empty value, so
    // there is no default tail to compare.
    if (expected.isEmpty()) {
        QCOMPARE(value, QString());
        return;
    }
    // The host page's defaults follow the connection fields here too.
    QCOMPARE(value, QStringLiteral("VideoCall|Connect|") + expected + kHostDefaults);
}

void TestCallWindows::formReturnSources()
{
    Desk d;
    {
        std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
        auto* hostVideo = named<QComboBox>(form.get(), QStringLiteral("hostVideo"));
        // Hosting may send no picture back, so None is offered; the connect page below has the
        // four outputs alone.
        QCOMPARE(itemData(hostVideo), (QStringList{"Output1", "Output2", "Output3", "Output4", "None"}));
        QCOMPARE(hostVideo->itemText(4), QStringLiteral("없음 (반송 피드 없음)"));
        QCOMPARE(itemData(named<QComboBox>(form.get(), QStringLiteral("connectVideo"))),
                 (QStringList{"Output1", "Output2", "Output3", "Output4"}));
        auto* audio = named<QComboBox>(form.get(), QStringLiteral("hostAudio"));
        // Only the buses switched on in the desk follow the two fixed sources: A and C, but not B.
        QCOMPARE(itemData(audio), (QStringList{"Master", "Headphones", "BusA", "BusC"}));
        QCOMPARE(itemTexts(audio), (QStringList{"마스터", "헤드폰", "버스 A", "버스 C"}));
        auto* bandwidth = named<QComboBox>(form.get(), QStringLiteral("hostBandwidth"));
        QCOMPARE(itemData(bandwidth), (QStringList{"Default", "Mobile", "Low", "Medium", "High", "High1080"}));
        QCOMPARE(bandwidth->currentText(), QStringLiteral("Default 720p 1200 Kbps"));
    }
    // A remote camera input does not decide; the first hosted call does.
    const QUuid remote = d.host();
    // This input comes first in the list and is set to Low. A form that simply took the first
    // call-like input would start with Low instead of High.
    d.edit(remote, [](InputItem& item) {
        item.call.remote = QStringLiteral("Camera");
        item.call.bandwidth = QStringLiteral("Low");
    });
    const QUuid call = d.host(QStringLiteral("|Bandwidth=High"));
    QCOMPARE(d.desk.of(call).call.bandwidth, QStringLiteral("High"));
    // Built anew, because the starting bandwidth is checked on a form made after the calls exist.
    std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
    QCOMPARE(named<QComboBox>(form.get(), QStringLiteral("hostBandwidth"))->currentText(),
             QStringLiteral("High 720p 2000 Kbps"));
    // The choice reaches both pages, not just the one for hosting.
    QCOMPARE(named<QComboBox>(form.get(), QStringLiteral("connectBandwidth"))->currentData().toString(),
             QStringLiteral("High"));
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Bandwidth=High|")));
}

void TestCallWindows::formModes()
{
    Desk d;
    std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
    form->show();
    auto* advanced = withText<QCheckBox>(form.get(), QStringLiteral("고급 옵션 표시"));
    auto* lowLatency = withText<QCheckBox>(form.get(), QStringLiteral("저지연 모드"));
    // Low latency belongs to the advanced options and stays hidden until they are shown.
    QVERIFY(!lowLatency->isVisible());
    form->setValue(QStringLiteral("connect"));
    QVERIFY(named<QLineEdit>(form.get(), QStringLiteral("connectAddress"))->isVisible());
    // "advanced" ticks the box and leaves the page alone: the form was on connect and remains
    // there.
    form->setValue(QStringLiteral("advanced"));
    QVERIFY(advanced->isChecked());
    QVERIFY(named<QLineEdit>(form.get(), QStringLiteral("connectAddress"))->isVisible());
    QVERIFY(withText<QPushButton>(form.get(), QStringLiteral("통화에 연결"))->isChecked());
    // The host page's ticks go with the connect value too.
    form->setValue(QString());
    // The advanced tick survives the change of page, so the option is visible now on the host
    // page.
    QVERIFY(lowLatency->isVisible());
    clickBox(lowLatency);
    form->setValue(QStringLiteral("connect"));
    named<QLineEdit>(form.get(), QStringLiteral("connectAddress"))->setText(QStringLiteral("10.0.0.2"));
    named<QLineEdit>(form.get(), QStringLiteral("connectPassword"))->setText(QStringLiteral("abcdefgh"));
    QVERIFY(form->addInputValue().endsWith(QStringLiteral("|LowLatency=True")));
    // A value the form does not know selects the host page, as the empty one does.
    form->setValue(QStringLiteral("anything"));
    QVERIFY(form->addInputValue().startsWith(QStringLiteral("VideoCall|Password=")));
}

// The heading's product name reads on the light page the add-input picker
// shows its forms on: in the page's dark text, not white on white.
void TestCallWindows::formHeadingOnALightPage()
{
    QWidget page;
    // Applied before the form is created, so the form is built on a page that already has its
    // light colours.
    theme::applyLightPane(&page);
    auto* layout = new QVBoxLayout(&page);
    ui::InputForm* form = ui::callui::createForm(&page);
    layout->addWidget(form);
    page.resize(900, 640);
    page.show();
    // Layout and style are settled once the window is exposed; before that the heading's position
    // and size could not be relied on.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* heading = form->findChild<QLabel*>(QStringLiteral("callBrand"));
    QVERIFY(heading);
    // Mapped into the page and grabbed from there, so that the picture contains the page's own
    // background behind the text.
    const QRect area(heading->mapTo(&page, QPoint(0, 0)), heading->size());
    const QImage picture = page.grab(area).toImage();
    // The corner pixel serves as the background that the text is measured against.
    const QColor background = picture.pixelColor(0, 0);
    // The name is the heading's first word: the part of the picture left of
    // where its width ends.
    const int nameWidth = QFontMetrics(heading->font()).horizontalAdvance(QCoreApplication::applicationName());
    // Guards the measurement: an empty application name would have no width and leave no pixels to
    // compare, and a name wider than the picture would read outside it.
    QVERIFY(nameWidth > 10 && nameWidth < picture.width());
    // 1 is the contrast of a colour with itself. Smoothed letter edges are paler than the strokes,
    // so the strongest pixel counts and not the average.
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < nameWidth; ++x)
            best = std::max(best, contrastRatio(picture.pixelColor(x, y), background));
    // At least one pixel of the name has to reach 4.5; white on white would stay at 1. On failure
    // the measured ratio is printed.
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
}

void TestCallWindows::formLinkStatus()
{
    // These sentences are compared word for word, so rewording one in the form means changing it
    // here too.
    const QString off = QStringLiteral("통화 서버가 꺼져 있습니다: 설정 > 영상 통화를 확인하세요.");
    const QString localOnly = QStringLiteral("지금은 이 컴퓨터에서만 열 수 있습니다. 다른 기기의 게스트를 받으려면 "
                                             "설정 > 영상 통화에서 로컬 네트워크를 켜세요.");
    const QString badRelay = QStringLiteral("중계 서버 주소가 올바르지 않습니다: 설정 > 영상 통화를 확인하세요.");
    auto status = [](ui::InputForm& form) { return named<QLabel>(&form, QStringLiteral("hostLinkStatus")); };
    auto link = [](ui::InputForm& form) { return named<QLineEdit>(&form, QStringLiteral("hostLink"))->text(); };
    Desk d;
    {
        std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
        // No service has been started yet, so there is an explanation and no link.
        QCOMPARE(status(*form)->text(), off);
        QCOMPARE(link(*form), QString());
    }
    // The settings still have the local network switched off, which leaves a working server with a
    // link for this computer only.
    d.startService();
    {
        std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
        form->show();
        QCOMPARE(status(*form)->text(), localOnly);
        QVERIFY(status(*form)->isVisible());
        const QString password = named<QLineEdit>(form.get(), QStringLiteral("hostPassword"))->text();
        QVERIFY(link(*form).startsWith(QStringLiteral("http")));
        // The link carries the password, so a guest who opens it does not have to type one.
        QVERIFY(link(*form).contains(password));
    }
    d.change([](Settings::Call& c) { c.lanEnabled = true; });
    {
        std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
        form->show();
        // With nothing to explain the status is empty and its label hidden, so it takes no room in
        // the form.
        QCOMPARE(status(*form)->text(), QString());
        QVERIFY(!status(*form)->isVisible());
    }
    // lanEnabled is still true from the step before. The relay takes precedence, and its unusable
    // address gives no link instead of falling back to the local one.
    d.change([](Settings::Call& c) {
        c.relay = true;
        c.relayUrl = QStringLiteral("not a relay");
    });
    {
        std::unique_ptr<ui::InputForm> form(ui::callui::createForm(nullptr));
        QCOMPARE(status(*form)->text(), badRelay);
        QCOMPARE(link(*form), QString());
    }
}

void TestCallWindows::managerCards()
{
    Desk d;
    std::unique_ptr<QDialog> window(ui::callui::makeCallManager(d.desk.engine, nullptr));
    window->show();
    // Cards have no object name, so they are recognised by their width of 230. QLabel and other
    // widgets derive from QFrame and turn up in the search as well; the width and the empty name
    // sort them out.
    auto cards = [&] {
        QList<QFrame*> out;
        for (QFrame* f : window->findChild<QWidget*>(QStringLiteral("callCards"))->findChildren<QFrame*>())
            if (f->metaObject() == &QFrame::staticMetaObject || f->inherits("QFrame"))
                if (f->objectName().isEmpty() && f->width() == 230)
                    out << f;
        return out;
    };
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("callPlaceholder")));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("callPlaceholder"))->text(),
             QStringLiteral("영상 통화 입력이 없습니다. 입력 추가 > ZEVO 영상 통화(으)로 만드세요."));
    QCOMPARE(named<QLabel>(window.get(), QStringLiteral("callManagerServer"))->text(),
             QStringLiteral("통화 서버 없음"));
    QVERIFY(named<QLabel>(window.get(), QStringLiteral("callManagerCodeRule"))
                ->text()
                .startsWith(QStringLiteral("식별 코드는")));

    const QUuid hosted = d.host();
    // Lets the event loop run once, so that work the window puts off until then is finished before
    // the checks.
    QTest::qWait(0);
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("callPlaceholder")));
    QCOMPARE(cards().size(), 1);
    // Hosted cards are 168 high and connected ones 112, which is how the tests tell the two kinds
    // apart.
    QCOMPARE(cards().at(0)->height(), 168);

    const QUuid remote = d.host();
    // The input is added as an ordinary call and becomes a remote screen afterwards, so the open
    // window must drop the card it no longer deserves.
    d.edit(remote, [](InputItem& item) { item.call.remote = QStringLiteral("Screen"); });
    QCOMPARE(cards().size(), 1);
    d.connectCall();
    QCOMPARE(cards().size(), 2);
    QCOMPARE(cards().at(1)->height(), 112);

    d.desk.run(QStringLiteral("RemoveInput"), hosted.toString(QUuid::WithoutBraces));
    d.desk.run(QStringLiteral("RemoveInput"), remote.toString(QUuid::WithoutBraces));
    // With the two hosted inputs gone, the connected call has moved up to number 1.
    d.desk.run(QStringLiteral("RemoveInput"), QStringLiteral("1"));
    QVERIFY(d.desk.engine.state().inputs.isEmpty());
    // The placeholder must return when the last card goes, not just appear in a new window.
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("callPlaceholder")));
    QCOMPARE(cards().size(), 0);
}

void TestCallWindows::managerDisplayMode()
{
    Desk d;
    const QUuid key = d.host();
    d.edit(key, [](InputItem& item) { item.title = QStringLiteral("Guest title"); });
    // The hosted card is found by its fixed size. Both returns need the same type for the lambda,
    // hence the cast of the null pointer.
    auto cardOf = [](QDialog& window) {
        for (QFrame* f : window.findChildren<QFrame*>())
            if (f->width() == 230 && f->height() == 168)
                return f;
        return static_cast<QFrame*>(nullptr);
    };
    std::unique_ptr<QDialog> window(ui::callui::makeCallManager(d.desk.engine, nullptr));
    window->show();
    QFrame* card = cardOf(*window);
    QVERIFY(card);
    // The mode has no accessor, so it is observed through the picture of the card.
    const QImage mode0 = card->grab().toImage();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    const QImage mode1 = card->grab().toImage();
    QVERIFY(mode1 != mode0);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    // There are three modes and a click moves to the next one: this second click leaves mode 1,
    // and the third arrives back at the first picture.
    QVERIFY(card->grab().toImage() != mode1);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(card->grab().toImage(), mode0);
    // A new window shows the mode last chosen.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    // The old window is deleted here and card with it, so the card is looked up again from now on.
    window.reset(ui::callui::makeCallManager(d.desk.engine, nullptr));
    window->show();
    QCOMPARE(cardOf(*window)->grab().toImage(), mode1);
    // Two more clicks take mode 1 through the last mode to the first, so the remembered choice is
    // left as the test found it.
    QTest::mouseClick(cardOf(*window), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(cardOf(*window), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(cardOf(*window)->grab().toImage(), mode0);
}

void TestCallWindows::managerChat()
{
    Desk d;
    {
        // Without a call service the engine refuses: the tooltip says why,
        // the text stays.
        std::unique_ptr<QDialog> window(ui::callui::makeCallManager(d.desk.engine, nullptr));
        window->show();
        auto* edit = named<QLineEdit>(window.get(), QStringLiteral("callMessage"));
        QTest::keyClicks(edit, QStringLiteral("hello"));
        // Return in the field sends, as the button does further down.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("hello"));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Video calls are not available (no call service)."));
        // Hidden so that a tooltip still showing cannot be taken for one from a later step.
        QToolTip::hideText();
    }
    call::CallService& service = d.startService();
    call::ChatLine notice;
    // A fixed time makes the [09:05] prefix of the lines predictable.
    notice.time = QDateTime(QDate(2026, 1, 2), QTime(9, 5));
    notice.sender = QStringLiteral("Kim");
    notice.text = QStringLiteral("Kim 님이 들어왔습니다");
    notice.notice = true;
    // Both lines are added before the window exists, so it has to take them from the service's
    // history.
    service.addChat(notice);
    call::ChatLine guest = notice;
    guest.notice = false;
    guest.text = QStringLiteral("hi");
    service.addChat(guest);

    std::unique_ptr<QDialog> window(ui::callui::makeCallManager(d.desk.engine, nullptr));
    window->show();
    auto* chat = named<QListWidget>(window.get(), QStringLiteral("callChat"));
    QCOMPARE(chat->count(), 2);
    // A notice shows its text alone, since the name is already part of it; a guest's line gets the
    // sender in front. The notice is also set apart by its colour.
    QCOMPARE(chat->item(0)->text(), QStringLiteral("[09:05] Kim 님이 들어왔습니다"));
    QCOMPARE(chat->item(1)->text(), QStringLiteral("[09:05] Kim: hi"));
    QCOMPARE(chat->item(0)->foreground().color(), QColor(QStringLiteral("#8d959e")));
    QVERIFY(named<QLabel>(window.get(), QStringLiteral("callManagerServer"))
                ->text()
                .startsWith(QStringLiteral("통화 서버: ")));

    auto* edit = named<QLineEdit>(window.get(), QStringLiteral("callMessage"));
    QTest::keyClicks(edit, QStringLiteral("   "));
    QTest::keyClick(edit, Qt::Key_Return);
    // A message of blanks is not sent and, like a refused one, stays in the field.
    QCOMPARE(edit->text(), QStringLiteral("   "));
    QCOMPARE(chat->count(), 2);
    edit->clear();
    edit->insert(QStringLiteral("  안녕하세요 "));
    QTest::mouseClick(withText<QPushButton>(window.get(), QStringLiteral("보내기")), Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(chat->count(), 3);
    // The line arrives trimmed. Its time is the real one of sending, so only the part after the
    // bracket is compared.
    QVERIFY(chat->item(2)->text().endsWith(QStringLiteral("] ZEVO: 안녕하세요")));

    // The list keeps the last 500 lines and ends scrolled to the newest.
    for (int i = 0; i < 600; ++i) {
        guest.text = QStringLiteral("line %1").arg(i);
        service.addChat(guest);
    }
    QCOMPARE(chat->count(), call::CallService::kMaxChatLines);
    QCOMPARE(chat->item(0)->text(), QStringLiteral("[09:05] Kim: line 100"));
    QCOMPARE(chat->item(chat->count() - 1)->text(), QStringLiteral("[09:05] Kim: line 599"));
    QScrollBar* bar = chat->verticalScrollBar();
    // The scroll range is worked out when the list is laid out, which happens later in the event
    // loop; hence the retrying checks.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
}

void TestCallWindows::managerToggle()
{
    Desk d;
    call::CallService& service = d.startService();
    call::ChatLine line;
    line.time = QDateTime::currentDateTime();
    line.sender = QStringLiteral("Lee");
    line.text = QStringLiteral("one");
    service.addChat(line);
    QVERIFY(!ui::callui::openCallManager());
    // Goes through the engine's function rather than the toggle, which proves that install
    // connected the engine's signal.
    QVERIFY(d.desk.run(QStringLiteral("CallManagerShowHide")).ok);
    // A QPointer turns null when the dialog is deleted, and the test uses this to see that closing
    // destroys the window.
    QPointer<QDialog> first = ui::callui::openCallManager();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("통화 관리자"));
    QCOMPARE(first->parentWidget(), &d.window);
    line.text = QStringLiteral("two");
    service.addChat(line);
    // One line came from the history and one while the window was open.
    QCOMPARE(named<QListWidget>(first, QStringLiteral("callChat"))->count(), 2);
    QVERIFY(d.desk.run(QStringLiteral("CallManagerShowHide")).ok);
    // Deletion may wait for the event loop, so this check retries.
    QTRY_VERIFY(!first);
    QVERIFY(!ui::callui::openCallManager());
    ui::callui::toggleCallManager(&d.window, d.desk.engine);
    QDialog* second = ui::callui::openCallManager();
    QVERIFY(second && second->isVisible());
    // A reopened window rebuilds the chat from the service, with neither a lost nor a doubled
    // line.
    QCOMPARE(named<QListWidget>(second, QStringLiteral("callChat"))->count(), 2);
}

void TestCallWindows::settingsLoadApply()
{
    Settings stored;
    // Both flags are set on purpose: the relay must be the one shown, while the other must survive
    // apply.
    stored.call.relay = true;
    stored.call.lanEnabled = true;
    stored.call.relayUrl = QStringLiteral("https://relay.example.net");
    stored.call.relayPins = QStringList{QStringLiteral("ab https://relay.example.net")};
    stored.call.port = 9000;
    ui::CallSettingsPage page;
    page.load(stored);
    page.show();
    QVERIFY(withText<QRadioButton>(&page, QStringLiteral("중계 서버 (인터넷 어디서나)"))->isChecked());
    Settings out = stored;
    page.apply(out);
    QVERIFY(out.call.relay);
    // The local network button is off in relay mode, yet the stored choice is kept for when the
    // relay is given up.
    QVERIFY(out.call.lanEnabled);
    QCOMPARE(out.call.port, 9000);
    // Nothing entered anew: the trusted certificates stay.
    QCOMPARE(out.call.relayPins, stored.call.relayPins);
    QCOMPARE(out.call.relayUrl, QStringLiteral("https://relay.example.net"));

    QTest::mouseClick(withText<QRadioButton>(&page, QStringLiteral("이 컴퓨터만 (127.0.0.1)")), Qt::LeftButton);
    // Starting from stored each time keeps the result of one apply from hiding what the next one
    // does or fails to do.
    out = stored;
    page.apply(out);
    QVERIFY(!out.call.relay);
    // Once a mode without the relay is chosen the page decides lanEnabled, and the stored true is
    // overwritten.
    QVERIFY(!out.call.lanEnabled);
    QTest::mouseClick(withText<QRadioButton>(&page, QStringLiteral("로컬 네트워크 (같은 공유기·사내망)")),
                      Qt::LeftButton);
    out = stored;
    page.apply(out);
    QVERIFY(!out.call.relay);
    QVERIFY(out.call.lanEnabled);

    // Typing the relay address again, even the same one, forgets the pins;
    // an empty address stores the default.
    auto* url = named<QLineEdit>(&page, QStringLiteral("callRelayUrl"));
    // Selecting first makes the typing replace the text. It ends up identical, so only the edit's
    // modified flag can tell apply that it was entered again.
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("https://relay.example.net"));
    out = stored;
    page.apply(out);
    QCOMPARE(out.call.relayPins, QStringList());
    url->selectAll();
    QTest::keyClick(url, Qt::Key_Delete);
    out = stored;
    page.apply(out);
    QCOMPARE(out.call.relayUrl, Settings().call.relayUrl);
    QCOMPARE(out.call.relayPins, QStringList());
}

// The page shows the stored port, which apply writes; beside it, the port
// this run's call server takes when that is another (a command line's).
void TestCallWindows::settingsPortOfThisRun()
{
    // Its constructor installs an engine, which load asks for the port of this run.
    Desk desk;
    Settings run = desk.desk.engine.settings();
    // The run uses 9098 while the stored value below is 8098, as when a port is given for one run
    // only.
    run.call.port = 9098;
    desk.desk.engine.setSettings(run);
    Settings stored;
    stored.call.port = 8098;
    ui::CallSettingsPage page;
    page.load(stored);
    page.show();
    QCOMPARE(page.findChild<QSpinBox*>()->value(), 8098);
    auto* note = named<QLabel>(&page, QStringLiteral("callPortInUse"));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("이번 실행은 포트 9098을(를) 씁니다"));
    Settings out = stored;
    page.apply(out);
    // Saving must not make the port of this run permanent.
    QCOMPARE(out.call.port, 8098);
    // With both ports equal there is nothing to point out, and loading again has to take the note
    // away.
    stored.call.port = 9098;
    page.load(stored);
    QVERIFY(!note->isVisible());
}

void TestCallWindows::settingsEnabledStates()
{
    ui::CallSettingsPage page;
    // Default settings select this computer only, the starting point for the states below.
    Settings s;
    page.load(s);
    page.show();
    auto* port = page.findChild<QSpinBox*>();
    auto* https = withText<QCheckBox>(&page, QStringLiteral("HTTPS 사용 (로컬 네트워크)"));
    // The certificate and key edits have no object names; their common placeholder identifies the
    // pair.
    QList<QLineEdit*> edits;
    for (QLineEdit* e : page.findChildren<QLineEdit*>())
        if (e->placeholderText() == QStringLiteral("비우면 자체 서명 인증서를 만들어 씁니다"))
            edits << e;
    QCOMPARE(edits.size(), 2);
    auto* hint = named<QLabel>(&page, QStringLiteral("callHint"));
    QVERIFY(port->isEnabled());
    QVERIFY(!https->isEnabled());
    QVERIFY(!edits[0]->isEnabled() && !edits[1]->isEnabled());
    QVERIFY(hint->text().startsWith(QStringLiteral("게스트 페이지는 이 컴퓨터(127.0.0.1)에서만")));
    // This test starts no call service, and the page must cope with that.
    QCOMPARE(named<QLabel>(&page, QStringLiteral("callServerStatus"))->text(), QStringLiteral("통화 서버 없음"));
    for (QPushButton* b : page.findChildren<QPushButton*>())
        QVERIFY(b->isEnabled()); // "찾아보기" stays enabled

    QTest::mouseClick(withText<QRadioButton>(&page, QStringLiteral("로컬 네트워크 (같은 공유기·사내망)")),
                      Qt::LeftButton);
    // HTTPS is ticked by default, so choosing the local network is enough to open both path
    // fields.
    QVERIFY(port->isEnabled() && https->isEnabled() && https->isChecked());
    QVERIFY(edits[0]->isEnabled() && edits[1]->isEnabled());
    QVERIFY(hint->text().startsWith(QStringLiteral("같은 네트워크의 휴대폰·PC")));
    clickBox(https);
    QVERIFY(!edits[0]->isEnabled() && !edits[1]->isEnabled());

    QTest::mouseClick(withText<QRadioButton>(&page, QStringLiteral("중계 서버 (인터넷 어디서나)")), Qt::LeftButton);
    // In relay mode this computer connects outwards and opens no port to guests, so the port has
    // no effect.
    QVERIFY(!port->isEnabled());
    QVERIFY(!https->isEnabled());
    QVERIFY(named<QLineEdit>(&page, QStringLiteral("callRelayUrl"))->isEnabled());
    QVERIFY(hint->text().startsWith(QStringLiteral("게스트는 인터넷 어디서나")));
}

void TestCallWindows::settingsValues()
{
    Settings stored;
    stored.call.iceServers = QStringLiteral(R"([{"urls":"stun:a:3478"}])");
    // A size the list does not offer, to see what the page makes of it.
    stored.call.guestResolution = QStringLiteral("800x600");
    stored.call.relayKey = QStringLiteral("operator-secret");
    stored.call.relayPins = QStringList{QStringLiteral("cd https://r")};
    ui::CallSettingsPage page;
    page.load(stored);
    page.show();
    auto* key = named<QLineEdit>(&page, QStringLiteral("callRelayKey"));
    QVERIFY(withText<QCheckBox>(&page, QStringLiteral("고급: 서버 관리자·시험용 설정 보기"))->isChecked());
    QVERIFY(key->isVisible());
    // Showing the row does not show the key; that takes the separate box next to it.
    QCOMPARE(key->echoMode(), QLineEdit::Password);
    clickBox(withText<QCheckBox>(&page, QStringLiteral("보기")));
    QCOMPARE(key->echoMode(), QLineEdit::Normal);
    clickBox(withText<QCheckBox>(&page, QStringLiteral("보기")));
    QCOMPARE(key->echoMode(), QLineEdit::Password);
    QCOMPARE(page.findChild<QComboBox*>()->currentText(), QStringLiteral("1280 x 720"));

    Settings out = stored;
    page.apply(out);
    // The unknown size is not preserved: the first entry was shown, so the first entry is stored.
    QCOMPARE(out.call.guestResolution, QStringLiteral("1280x720"));
    QCOMPARE(out.call.relayKey, QStringLiteral("operator-secret"));
    // The key was loaded and not typed, and toggling its display does not count as an edit.
    QCOMPARE(out.call.relayPins, stored.call.relayPins);

    // A new operator key forgets the pins.
    key->selectAll();
    // The blanks around the typed key check that apply trims it before storing and comparing.
    QTest::keyClicks(key, QStringLiteral(" other-key "));
    out = stored;
    page.apply(out);
    QCOMPARE(out.call.relayKey, QStringLiteral("other-key"));
    QCOMPARE(out.call.relayPins, QStringList());

    // Each row gives the text in the field and what must be stored afterwards. A lone object and
    // plain text keep the old list, an array replaces it without the outer blanks, and blanks
    // alone clear it.
    const struct {
        QString text;
        QString stored;
    } ice[] = {
        {QStringLiteral(R"({"urls":"stun:b:3478"})"), stored.call.iceServers},
        {QStringLiteral("stun:b:3478"), stored.call.iceServers},
        {QStringLiteral(R"(  [{"urls":"turn:c:3478"}] )"), QStringLiteral(R"([{"urls":"turn:c:3478"}])")},
        {QStringLiteral("   "), QString()},
    };
    auto* box = page.findChild<QPlainTextEdit*>();
    for (const auto& row : ice) {
        box->setPlainText(row.text);
        out = stored;
        page.apply(out);
        QCOMPARE(out.call.iceServers, row.stored);
    }

    // Without an operator key the key row stays hidden.
    ui::CallSettingsPage plain;
    plain.load(Settings());
    plain.show();
    QVERIFY(!named<QLineEdit>(&plain, QStringLiteral("callRelayKey"))->isVisible());
}

// The join code entries between the password entries and the advanced
// settings are the window service's (managerCodes), not registered here.
void TestCallWindows::menuEntries()
{
    Desk d;
    QWidget parent;
    // The fields repeat those host already sets, and the later values win.
    const QUuid hosted = d.host(QStringLiteral("|VideoSource=None|AudioSource=BusC|Bandwidth=Low"));
    ui::MenuSlot menu;
    QVERIFY(ui::callui::inputMenu(&parent, d.desk.engine, d.desk.of(hosted), menu));
    QVERIFY(menu);
    QCOMPARE(menu->parent(), &parent);
    const QString password = d.desk.of(hosted).call.password;
    // The menu shows the password inside its copy entry, so that text is made from the input's
    // current one.
    QCOMPARE(actionTexts(menu.get()),
             (QStringList{"통화 관리자 열기", "연결 끊기", "다시 연결", "비디오 소스", "오디오 소스",
                          "반송 비디오 대역폭 (게스트에게)", "게스트 링크 복사",
                          QStringLiteral("비밀번호 복사 (%1)").arg(password), "비밀번호 다시 만들기",
                          "고급 설정..."}));
    // The call was made without a return picture. Its submenu still lists the outputs but cannot
    // be opened, and None is not among them.
    QMenu* video = submenu(menu.get(), QStringLiteral("비디오 소스"));
    QVERIFY(!video->isEnabled());
    QCOMPARE(actionTexts(video), (QStringList{"Output 1", "Output 2", "Output 3", "Output 4"}));
    QMenu* audio = submenu(menu.get(), QStringLiteral("오디오 소스"));
    QCOMPARE(actionTexts(audio), (QStringList{"마스터", "헤드폰", "버스 A", "버스 C"}));
    QVERIFY(action(audio, QStringLiteral("버스 C"))->isChecked());
    QVERIFY(!action(audio, QStringLiteral("마스터"))->isChecked());
    QMenu* bandwidth = submenu(menu.get(), QStringLiteral("반송 비디오 대역폭 (게스트에게)"));
    QCOMPARE(bandwidth->actions().size(), 6);
    // Exactly the entry of the current bandwidth is ticked, recognised by the start of its label.
    for (QAction* a : bandwidth->actions())
        QCOMPARE(a->isChecked(), a->text().startsWith(QStringLiteral("Low ")));

    // A connect call has no link, password or code entries; its video
    // source menu is enabled.
    const QUuid connect = d.connectCall();
    // The slot is used again, and the menu in it gives way to the new one.
    QVERIFY(ui::callui::inputMenu(&parent, d.desk.engine, d.desk.of(connect), menu));
    QCOMPARE(actionTexts(menu.get()),
             (QStringList{"통화 관리자 열기", "연결 끊기", "다시 연결", "비디오 소스", "오디오 소스",
                          "반송 비디오 대역폭 (게스트에게)", "고급 설정..."}));
    QVERIFY(submenu(menu.get(), QStringLiteral("비디오 소스"))->isEnabled());

    // No menu for other inputs: the slot keeps what it held.
    QMenu* held = menu.get();
    const QUuid colour = d.desk.add(QStringLiteral("Colour|#102030"));
    QVERIFY(!ui::callui::inputMenu(&parent, d.desk.engine, d.desk.of(colour), menu));
    // A caller must go by the returned value: after false the slot may still hold the menu of
    // another input.
    QCOMPARE(menu.get(), held);
    const QUuid remote = d.host();
    d.edit(remote, [](InputItem& item) { item.call.remote = QStringLiteral("Camera"); });
    // A remote camera input gets the remote sources' menu of the context.
    QVERIFY(ui::callui::inputMenu(&parent, d.desk.engine, d.desk.of(remote), menu));
    QVERIFY(menu.get() != held);
    QCOMPARE(actionTexts(menu.get()), QStringList{QStringLiteral("Remote menu")});
}

void TestCallWindows::menuCalls()
{
    Desk d;
    QWidget parent;
    const QUuid key = d.host();
    const QString keyText = key.toString(QUuid::WithoutBraces);
    ui::MenuSlot menu;
    QVERIFY(ui::callui::inputMenu(&parent, d.desk.engine, d.desk.of(key), menu));
    // Created after the call was added, so the record starts with what the menu does.
    QSignalSpy calls(&d.desk.engine, &Engine::functionExecuted);
    auto last = [&] { return calls.last().at(0).value<FunctionCall>(); };

    // The third entry of Output 1 to Output 4. Both the call sent and its effect on the input are
    // checked.
    submenu(menu.get(), QStringLiteral("비디오 소스"))->actions().at(2)->trigger();
    QCOMPARE(last().function, QStringLiteral("VideoCallVideoSource"));
    QCOMPARE(last().input, keyText);
    QCOMPARE(last().value, QStringLiteral("Output3"));
    QCOMPARE(d.desk.of(key).call.videoSource, QStringLiteral("Output3"));

    action(submenu(menu.get(), QStringLiteral("오디오 소스")), QStringLiteral("버스 A"))->trigger();
    QCOMPARE(last().function, QStringLiteral("VideoCallAudioSource"));
    QCOMPARE(d.desk.of(key).call.audioSource, QStringLiteral("BusA"));

    // The bandwidth names no input: it is one for every guest.
    submenu(menu.get(), QStringLiteral("반송 비디오 대역폭 (게스트에게)"))->actions().at(4)->trigger();
    // Entry 4, counted from 0 in Default, Mobile, Low, Medium, High.
    QCOMPARE(last().function, QStringLiteral("VideoCallBandwidth"));
    QCOMPARE(last().input, QString());
    QCOMPARE(last().value, QStringLiteral("High"));

    action(menu.get(), QStringLiteral("연결 끊기"))->trigger();
    QCOMPARE(last().function, QStringLiteral("VideoCallDisconnect"));
    QCOMPARE(last().input, keyText);
    action(menu.get(), QStringLiteral("다시 연결"))->trigger();
    QCOMPARE(last().function, QStringLiteral("VideoCallReconnect"));

    const QString password = d.desk.of(key).call.password;
    action(menu.get(), QStringLiteral("비밀번호 복사 (%1)").arg(password))->trigger();
    // Copying happens on the clipboard; the next step compares what was put there with the input's
    // password.
    QCOMPARE(QGuiApplication::clipboard()->text(), password);

    // Regenerating asks first: No calls nothing, Yes resets the password.
    const qsizetype before = calls.size();
    // The message box blocks the trigger until it is answered. The click is therefore queued
    // beforehand and runs inside the box's own event loop, so answer must be called before each
    // trigger.
    auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    };
    answer(QMessageBox::No);
    action(menu.get(), QStringLiteral("비밀번호 다시 만들기"))->trigger();
    // The number of recorded calls has not moved, so No reached the engine with nothing.
    QCOMPARE(calls.size(), before);
    answer(QMessageBox::Yes);
    action(menu.get(), QStringLiteral("비밀번호 다시 만들기"))->trigger();
    QCOMPARE(last().function, QStringLiteral("VideoCallResetPassword"));
    QVERIFY(d.desk.of(key).call.password != password);

    action(menu.get(), QStringLiteral("통화 관리자 열기"))->trigger();
    // The manager stays open at the end; the desk's destructor deletes it.
    QVERIFY(ui::callui::openCallManager() && ui::callui::openCallManager()->isVisible());
}

void TestCallWindows::advancedDialog()
{
    Desk d;
    QWidget parent;
    const QUuid key = d.host();
    // 1500 is not one of the usual steps, so the dialog has to find a way to show it.
    d.edit(key, [](InputItem& item) {
        item.title = QStringLiteral("Kim call");
        item.call.remoteBandwidth = 1500;
        item.call.lowLatency = true;
    });
    const QString keyText = key.toString(QUuid::WithoutBraces);
    QSignalSpy calls(&d.desk.engine, &Engine::functionExecuted);
    // openAdvanced blocks until the dialog closes, so act is queued first and works inside that
    // loop. act has to press a button that closes the dialog, otherwise the test hangs.
    auto run = [&](const std::function<void(QDialog&)>& act) {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w);
                    dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("callAdvanced"))
                    act(*dialog);
        });
        ui::callui::openAdvanced(&parent, d.desk.engine, key);
    };
    QStringList seen;
    run([&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("통화 고급 설정 - Kim call"));
        auto* box = dialog.findChild<QComboBox*>();
        // The unusual value is added at the end instead of being rounded to a neighbour, so
        // pressing OK does not alter it.
        QCOMPARE(itemTexts(box),
                 (QStringList{"자동", "300 Kbps", "500 Kbps", "800 Kbps", "1200 Kbps", "2000 Kbps", "4000 Kbps",
                              "1500 Kbps"}));
        QCOMPARE(box->currentText(), QStringLiteral("1500 Kbps"));
        QVERIFY(withText<QCheckBox>(&dialog, QStringLiteral("저지연 모드"))->isChecked());
        clickBox(withText<QCheckBox>(&dialog, QStringLiteral("연결이 끊기면 빈 화면 표시")));
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // OK sends one call per property, changed or not, in a fixed order and each naming this input.
    for (const QList<QVariant>& call : std::as_const(calls)) {
        const auto c = call.at(0).value<FunctionCall>();
        QCOMPARE(c.function, QStringLiteral("SetCallProperty"));
        QCOMPARE(c.input, keyText);
        seen << c.value;
    }
    QCOMPARE(seen,
             (QStringList{"RemoteBandwidth,1500", "P2POnly,False", "DebugLogging,False", "LowLatency,True",
                          "BlankOnDisconnect,True"}));
    QVERIFY(d.desk.of(key).call.blankOnDisconnect);

    // "자동" sends Auto; Cancel sends nothing.
    calls.clear();
    run([&](QDialog& dialog) {
        dialog.findChild<QComboBox*>()->setCurrentIndex(0);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // Again all five, although only the bandwidth was changed.
    QCOMPARE(calls.size(), 5);
    QCOMPARE(calls.first().at(0).value<FunctionCall>().value, QStringLiteral("RemoteBandwidth,Auto"));
    // Auto is stored as 0.
    QCOMPARE(d.desk.of(key).call.remoteBandwidth, 0);
    calls.clear();
    run([&](QDialog& dialog) {
        // A different entry, 800 Kbps, is chosen so that Cancel has a change to throw away.
        dialog.findChild<QComboBox*>()->setCurrentIndex(3);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(calls.size(), 0);
}

// A hosted call's card carries the compact join code box of the window
// service, a connected call's none; in relay mode the window names the rule
// for typing a code. The call menu of the hosted call holds the service's
// code entries after the password entries. Without the service neither is
// there and the rest stays.
void TestCallWindows::managerCodes()
{
    // The rig's Desk and not the one above: this one can set join codes on its service.
    test::Desk d;
    const QUuid key = d.desk.add(QStringLiteral("VideoCall|Password=1234567890"));
    d.desk.add(QStringLiteral("VideoCall|Connect|Address=https://192.168.1.5:8098/|Password=abcdefgh|Name=A"));
    d.start();
    // The code is valid for ten minutes, long enough not to run out during the test.
    d.setCode(key, QStringLiteral("QWE456"), QDateTime::currentDateTime().addSecs(600));
    // Sent by hand, because the code was put in place directly and listeners would not hear of it
    // otherwise.
    emit d.service->joinCodesChanged();
    // Static, since the registry holds its address; the record is cleared because a static would
    // keep earlier entries.
    static FakeJoinCodes codes;
    codes.made.clear();
    // Registered before the window is made, as the cards request their boxes while they are built.
    ui::provideWindowService<call::JoinCodeWindows>(&codes);
    std::unique_ptr<QDialog> window(ui::callui::makeCallManager(d.desk.engine, nullptr));
    window->show();
    // There are two cards but one box: the connected call has no code to give out.
    QCOMPARE(window->findChildren<QFrame*>(QStringLiteral("fakeJoinCodeBox")).size(), 1);
    QCOMPARE(codes.made, QStringList{QStringLiteral("box %1 compact").arg(test::keyText(key))});
    QCOMPARE(named<QLabel>(window.get(), QStringLiteral("callManagerCodeRule"))->text(),
             QStringLiteral("식별 코드: ") + kRule);
    ui::MenuSlot menu;
    QVERIFY(ui::callui::inputMenu(nullptr, d.desk.engine, d.desk.of(key), menu));
    const QStringList texts = actionTexts(menu.get());
    const int entries = int(texts.indexOf(QStringLiteral("codes ") + test::keyText(key)));
    // A missing code entry has index -1 and fails here too, so its presence needs no check of its
    // own.
    QVERIFY(entries > texts.indexOf(QStringLiteral("비밀번호 다시 만들기")));
    QCOMPARE(texts.at(entries + 1), QStringLiteral("고급 설정..."));

    // Registering null withdraws the service, which also leaves nothing behind for whatever runs
    // next.
    ui::provideWindowService<call::JoinCodeWindows>(nullptr);
    std::unique_ptr<QDialog> bare(ui::callui::makeCallManager(d.desk.engine, nullptr));
    bare->show();
    QVERIFY(bare->findChildren<QFrame*>(QStringLiteral("fakeJoinCodeBox")).isEmpty());
    // Still the one box from before: the second window did not reach the old service.
    QCOMPARE(codes.made.size(), 1);
    ui::MenuSlot plain;
    QVERIFY(ui::callui::inputMenu(nullptr, d.desk.engine, d.desk.of(key), plain));
    // The earlier list minus the code entry, so the check also proves that no other entry vanished
    // or moved.
    QStringList without = texts;
    without.removeAt(entries);
    QCOMPARE(actionTexts(plain.get()), without);
}

// Provides main, which calls initMain before it creates the application. The generated meta-object
// code has to follow the class, because that class is defined in a source file and not in a
// header.
QTEST_MAIN(TestCallWindows)
#include "tst_callwindows.moc"
