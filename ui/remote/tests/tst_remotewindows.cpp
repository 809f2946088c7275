// The remote source windows offscreen with real clicks over an engine with
// the calls area and, where a link, status or join code is needed, a call
// service on loopback whose relay the test plays: the QR label and the join
// code box, also as the window service the call windows use, the QR window,
// the remote input menu with the join code entries, the tile cells with
// their painting and the connection page.
#include "call/callmedia.h"
#include "call/callservice.h"
#include "call/joincodewindows.h"
#include "call/relayclient.h"
#include "call/tests/remoterig.h"
#include "engine/settings/settings.h"
#include "i18n/languages.h"
#include "ui/kit/picturejobs.h"
#include "ui/remote/remoteqrdialog.h"
#include "ui/remote/remoteui.h"
#include "ui/remote/remotewidgets.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using call::RelayClient;
using call::RelayJoinCode;
using test::Desk;
using test::FakeRelay;
using test::answerNextQuestion;
using test::button;
using test::keyText;
using test::named;

namespace {

// The rule line as the box must word it for an input whose code goes over the relay.
// joinCodeExpiry looks for it as a visible label, joinCodeCompactTip as the first line of the tool
// tip; a changed wording has to be changed here once.
const QString kRule = QStringLiteral("휴대폰 앱이나 relay.test/c 에서 이 코드를 입력하세요");

// Texts in menu order with separators left out, so grouping may change without touching the
// expected lists. A submenu counts too, since its title is the text of the action that opens it;
// that is how "화질" gets into the list of the input menu.
QStringList actionTexts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Looks among the direct entries and needs the full text to match; entries of submenus are not
// searched, so reach those through submenu() first. With no match the result is null and the
// missing text goes to the log, which tells a changed label from a real failure.
QAction* action(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    qWarning("no entry %s", qPrintable(text));
    return nullptr;
}

// Null both when no entry has the title and when the entry is there but opens no menu.
QMenu* submenu(const QMenu* menu, const QString& title)
{
    QAction* a = action(menu, title);
    return a ? a->menu() : nullptr;
}

// Ticks of this level alone: a ticked entry inside a submenu does not show up for the menu above
// it. menuReturn relies on that when it expects no tick at the top and one under "입력".
QStringList checked(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row of it. Tests build their own Desk, and it comes before the widgets that use its engine:
// locals are destroyed in reverse order, so the widgets go while the engine still exists.
class TestRemoteWindows : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void cleanup();
    void qrLabel();
    void qrScale_data();
    void qrScale();
    void joinCodeExpiry_data();
    void joinCodeExpiry();
    void joinCodeCompactTip();
    void joinCodeFollowsOwnInput();
    void joinCodeButtons();
    void joinCodeWithoutService();
    void joinCodeWindowService();
    void qrWindowRegistry();
    void qrWindowStatus_data();
    void qrWindowStatus();
    void qrWindowDevice();
    void qrWindowGuestCall();
    void qrWindowRenameAndCopy();
    void labels_data();
    void labels();
    void menuOnlyRemote();
    void menuQualities_data();
    void menuQualities();
    void menuCalls();
    void menuReturn_data();
    void menuReturn();
    void menuCodes();
    void cellsAndPage();
    void reconnectSymbol();
    void connectionPage();
    void downloadUrl_data();
    void downloadUrl();
    void pictures();
};

// Qt Test calls this after each test function and each data row. A QR window left open would break
// the next test that expects none, as cellsAndPage does, and would refer to the engine of a Desk
// that is gone. The language goes back to Korean because downloadUrl installs others, while the
// remaining tests compare Korean texts.
void TestRemoteWindows::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::RemoteQrDialog*>(w))
            delete w;
    i18n::install(QStringLiteral("ko"));
}

// The code decodes back to the modules with their quiet zone; the same
// link does not redraw; an empty link removes the code.
void TestRemoteWindows::qrLabel()
{
    ui::QrLabel label(150, nullptr);
    QCOMPARE(label.size(), QSize(150, 150));
    QVERIFY(label.text().isEmpty());
    const QString placeholder = QStringLiteral("링크가 준비되면 QR 코드가 나옵니다");
    label.setLink(QString());
    QCOMPARE(label.text(), placeholder);
    QVERIFY(label.image().isNull());

    const QString link = QStringLiteral("https://192.168.1.20:8098/cam?t=abcdefghijklmnopqrstuvwxyz");
    label.setLink(link);
    QVERIFY(label.text().isEmpty());
    // Drawn off the GUI thread: blank until it comes.
    QVERIFY(label.drawing());
    QVERIFY(label.image().isNull());
    // QTRY_VERIFY turns the event loop while it waits; without that the finished drawing could not
    // be delivered to the label.
    QTRY_VERIFY(!label.drawing());
    const QImage image = label.image();
    // The expected modules come from the same link through call::qrModules, so the test checks the
    // drawing and its scale, not the QR encoding itself.
    const QList<QList<bool>> modules = call::qrModules(link);
    const int n = int(modules.size());
    // 21 modules a side is the smallest QR code there is; a smaller result would mean that the
    // link was not encoded and the loops below would compare nothing useful.
    QVERIFY(n >= 21);
    const int scale = ui::QrLabel::scaleFor(150, label.devicePixelRatioF(), n);
    // Four modules of quiet zone on each side make the 8. With n = 33 and scale 3 the picture is
    // 41 × 3 = 123 pixels wide, which is less than the 150 of the label: whole pixels per module
    // count more than filling it.
    QCOMPARE(image.width(), (n + 8) * scale);
    QCOMPARE(image.height(), image.width());
    // Runs from -4 to n + 3, so the quiet zone is checked as well: there the range tests are
    // false, the modules are not read and light is expected.
    for (int y = -4; y < n + 4; ++y) {
        for (int x = -4; x < n + 4; ++x) {
            const bool dark = x >= 0 && y >= 0 && x < n && y < n && modules.at(y).at(x);
            // Every pixel of the module, corners included, has its colour.
            for (const QPoint corner : {QPoint(0, 0), QPoint(scale - 1, scale - 1)}) {
                // Adding 4 turns a module index into a picture position. At scale 3 module (0, 0)
                // covers pixels 12 to 14 both ways, and the two corners read are (12, 12) and (14,
                // 14).
                const QRgb pixel = image.pixel((4 + x) * scale + corner.x(), (4 + y) * scale + corner.y());
                QCOMPARE(qGray(pixel) < 128, dark);
            }
        }
    }
    // The cache key of a pixmap changes when its content is replaced, so an equal key after the
    // second setLink shows that the picture was kept, not drawn again to the same look.
    const qint64 shown = label.pixmap().cacheKey();
    label.setLink(link);
    QCOMPARE(label.pixmap().cacheKey(), shown);

    label.setLink(QString());
    QVERIFY(label.image().isNull());
    QVERIFY(label.pixmap().isNull());
    QCOMPARE(label.text(), placeholder);

    // A code that comes after its link was replaced is dropped.
    label.setLink(link);
    // Both calls come before the event loop turns, so the drawing for the first link is delivered
    // when the label has none any more. Waiting for picturesPending to reach 0 makes sure that it
    // had its chance to appear before the label is checked.
    label.setLink(QString());
    QTRY_COMPARE(ui::picturesPending(), 0);
    QVERIFY(label.image().isNull());
    QCOMPARE(label.text(), placeholder);
}

// The scale is the number of whole device pixels a module gets: side × ratio / (modules + 8),
// rounded down, and at least 1. 150 at ratio 2 gives 300 / 41 = 7.3, so 7; 180 at 1.5 gives 270 /
// 41 = 6.6, so 6. With side 20 the division gives 0 and the lower bound makes it 1.
void TestRemoteWindows::qrScale_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("modules");
    QTest::addColumn<int>("scale");
    QTest::newRow("150 at 2") << 150 << 2.0 << 33 << 7;
    QTest::newRow("150 at 1") << 150 << 1.0 << 33 << 3;
    QTest::newRow("380 at 2") << 380 << 2.0 << 33 << 18;
    QTest::newRow("180 at 1.5") << 180 << 1.5 << 33 << 6;
    QTest::newRow("too small: one pixel a module") << 20 << 1.0 << 33 << 1;
}

void TestRemoteWindows::qrScale()
{
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    QFETCH(int, modules);
    QFETCH(int, scale);
    QCOMPARE(ui::QrLabel::scaleFor(side, ratio, modules), scale);
}

// The other day is two days ahead, not one: should midnight pass during the test, the expiry is
// still not today and the long form stays right. The renewing row has a usable expiry as well, so
// it shows that the note takes the place of the line.
void TestRemoteWindows::joinCodeExpiry_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("pending");
    QTest::newRow("today: time alone") << 0 << false;
    QTest::newRow("another day: date and time") << 2 << false;
    QTest::newRow("renewing: the note, no expiry line") << 0 << true;
}

void TestRemoteWindows::joinCodeExpiry()
{
    QFETCH(int, days);
    QFETCH(bool, pending);
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    d.start();
    // One minute before midnight keeps the row with 0 days in the future for nearly any time of
    // day at which the test runs.
    const QDateTime expiry(QDate::currentDate().addDays(days), QTime(23, 59));
    // Put in before the box is built, so what the box shows comes from its constructor and not
    // from a signal.
    d.setCode(key, QStringLiteral("ABC123"), expiry, pending);
    ui::JoinCodeBox box(d.desk.engine, key, nullptr, false);
    box.show();
    // Six characters are shown in two groups of three: "ABC123" becomes "ABC 123". codeShown() and
    // the label must agree, as the first is what other tests read.
    QCOMPARE(box.codeShown(), QStringLiteral("ABC 123"));
    QCOMPARE(named<QLabel>(&box, QStringLiteral("joinCode"))->text(), QStringLiteral("ABC 123"));
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    // Asks for visibility too, since a label that holds the text but is hidden does not count as
    // shown. That needs box.show() above: a child of a window that is not shown is not visible
    // either.
    auto shows = [&](const QString& text) {
        return std::any_of(labels.cbegin(), labels.cend(),
                           [&](const QLabel* l) { return l->isVisible() && l->text() == text; });
    };
    QVERIFY(shows(kRule));
    // The expected time is formatted with the locale of the installed language and not with that
    // of the system, so the line is the same on a machine set to another language.
    const QLocale locale(i18n::currentBcp47());
    const QString when = days == 0 ? locale.toString(expiry.time(), QLocale::ShortFormat)
                                   : locale.toString(expiry, QLocale::ShortFormat);
    const QString line = QStringLiteral("%1까지 쓸 수 있습니다. 그 전에 새 코드로 저절로 바뀝니다.").arg(when);
    // Exactly one of the two lines is there. In the renewing row the expiry line must be missing
    // although its text can be built from the same expiry.
    QCOMPARE(shows(line), !pending);
    QCOMPARE(shows(QStringLiteral("새 코드를 받는 중…")), pending);
    // Renewal in progress does not lock the box: the old code can still be copied and a new one
    // asked for, so both checks hold in all three rows.
    QVERIFY(named<QPushButton>(&box, QStringLiteral("joinCodeCopy"))->isEnabled());
    QVERIFY(named<QPushButton>(&box, QStringLiteral("joinCodeRenew"))->isEnabled());
}

// In the compact form the rule and the status move to the tool tip, two lines when a code exists.
// An input on the local network has no code: the service's note is then the whole tip, without the
// rule and without a line break, and both buttons are off.
void TestRemoteWindows::joinCodeCompactTip()
{
    Desk d;
    const QUuid relayed = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    const QUuid lan = d.desk.add(QStringLiteral("RemoteScreen|Token=tok67890|Network=Lan"));
    d.start();
    // An invalid expiry is enough here, because with the renewing flag set the status is the note
    // and no time is written.
    d.setCode(relayed, QStringLiteral("XYZ789"), QDateTime(), true);
    ui::JoinCodeBox relayBox(d.desk.engine, relayed, nullptr, true);
    QCOMPARE(relayBox.toolTip(), kRule + QStringLiteral("\n새 코드를 받는 중…"));
    ui::JoinCodeBox lanBox(d.desk.engine, lan, nullptr, true);
    QCOMPARE(lanBox.toolTip(), d.service->joinCode(lan).note);
    QVERIFY(!lanBox.toolTip().contains(QLatin1Char('\n')));
    // The tip was compared with what the service says, and two empty texts would pass that; this
    // line demands that there is a reason to read.
    QVERIFY(!lanBox.toolTip().isEmpty());
    QVERIFY(!named<QPushButton>(&lanBox, QStringLiteral("joinCodeRenew"))->isEnabled());
    QVERIFY(!named<QPushButton>(&lanBox, QStringLiteral("joinCodeCopy"))->isEnabled());
}

// A box reads its code again at callChanged of its own input and at joinCodesChanged, which names
// no input. Three different codes are used so that each check tells which signal caused the
// refresh.
void TestRemoteWindows::joinCodeFollowsOwnInput()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    const QUuid other = d.desk.add(QStringLiteral("RemoteScreen|Token=tok67890|Network=External"));
    d.start();
    d.setCode(key, QStringLiteral("AAA111"), QDateTime::currentDateTime().addSecs(600));
    ui::JoinCodeBox box(d.desk.engine, key, nullptr, false);
    QCOMPARE(box.codeShown(), QStringLiteral("AAA 111"));
    d.setCode(key, QStringLiteral("BBB222"), QDateTime::currentDateTime().addSecs(600));
    emit d.service->callChanged(other);
    // The service already holds BBB222 here and the box still shows the old code: neither the
    // change itself nor the signal of another input makes it read again.
    QCOMPARE(box.codeShown(), QStringLiteral("AAA 111"));
    emit d.service->callChanged(key);
    QCOMPARE(box.codeShown(), QStringLiteral("BBB 222"));
    d.setCode(key, QStringLiteral("CCC333"), QDateTime::currentDateTime().addSecs(600));
    emit d.service->joinCodesChanged();
    QCOMPARE(box.codeShown(), QStringLiteral("CCC 333"));
}

void TestRemoteWindows::joinCodeButtons()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    d.start();
    d.setCode(key, QStringLiteral("ABC123"), QDateTime::currentDateTime().addSecs(600));
    ui::JoinCodeBox box(d.desk.engine, key, nullptr, false);
    box.show();
    // Emptied first, so the text found after the click can only come from the button and not from
    // an earlier test.
    QGuiApplication::clipboard()->clear();
    auto* copy = named<QPushButton>(&box, QStringLiteral("joinCodeCopy"));
    QTest::mouseClick(copy, Qt::LeftButton);
    // The copy has the space between the groups, the same text as on the label, not the bare
    // "ABC123" that was stored.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABC 123"));
    QVERIFY(copy->text().contains(QStringLiteral("복사했습니다")));

    auto* renew = named<QPushButton>(&box, QStringLiteral("joinCodeRenew"));
    QTest::mouseClick(renew, Qt::LeftButton);
    QCOMPARE(d.last().function, QStringLiteral("VideoCallResetCode"));
    // The renewal goes through the engine as a function call with the input's key as text; the
    // Desk records such calls and last() gives the latest.
    QCOMPARE(d.last().input, keyText(key));
    QVERIFY(renew->text().contains(QStringLiteral("새로 만들었습니다")));

    // A refusal shows its message in the status line until the next refresh.
    ui::JoinCodeBox second(d.desk.engine, key, nullptr, false);
    second.show();
    d.relay->renewOk = false;
    QTest::mouseClick(named<QPushButton>(&second, QStringLiteral("joinCodeRenew")), Qt::LeftButton);
    QVERIFY(!d.last().function.isEmpty());
    const QList<QLabel*> labels = second.findChildren<QLabel*>();
    QString refusal;
    {
        // Asks the service directly for the same refusal to learn its message, so the test does
        // not repeat the wording. It works because renewOk is still false and the refusal reads
        // the same each time.
        QString error;
        QVERIFY(!d.service->resetJoinCode(key, error));
        refusal = error;
    }
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* l) { return l->text() == refusal; }));
    // A refused renewal takes nothing away: the code in use stays on show.
    QCOMPARE(second.codeShown(), QStringLiteral("ABC 123"));
}

// No d.start() here, so the engine has no call service. The box must still build, show dashes and
// the reason, and keep both buttons off.
void TestRemoteWindows::joinCodeWithoutService()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    ui::JoinCodeBox box(d.desk.engine, key, nullptr, false);
    box.show();
    auto* code = named<QLabel>(&box, QStringLiteral("joinCode"));
    QCOMPARE(code->text(), QStringLiteral("— — —"));
    QVERIFY(!code->isEnabled());
    // The dashes are on the label alone. codeShown() stays empty, so code that asks for it cannot
    // take the placeholder for a join code.
    QVERIFY(box.codeShown().isEmpty());
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                        [](const QLabel* l) { return l->isVisible() && l->text() == QStringLiteral("통화 서버 없음"); }));
    QVERIFY(!named<QPushButton>(&box, QStringLiteral("joinCodeCopy"))->isEnabled());
    QVERIFY(!named<QPushButton>(&box, QStringLiteral("joinCodeRenew"))->isEnabled());
    // A known text on the clipboard tells "nothing copied" from "an empty text copied", which an
    // empty clipboard could not. Qt does not deliver the click to a disabled button, so the text
    // has to survive.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::mouseClick(named<QPushButton>(&box, QStringLiteral("joinCodeCopy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// The box and the entries as the call windows get them: the same box, in
// the form asked, under the parent; the same two entries.
void TestRemoteWindows::joinCodeWindowService()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("VideoCall|Password=1234567890"));
    d.start();
    d.setCode(key, QStringLiteral("QWE456"), QDateTime::currentDateTime().addSecs(600));
    // Reached through the interface that the call windows know, so the cast below is what ties it
    // to the box of this folder. The parent owns the boxes; it is declared after the Desk and so
    // takes them down before the engine goes.
    call::JoinCodeWindows& service = ui::remoteui::joinCodes();
    QWidget parent;
    for (bool compact : {true, false}) {
        auto* box = qobject_cast<ui::JoinCodeBox*>(service.createBox(d.desk.engine, key, &parent, compact));
        QVERIFY(box);
        QCOMPARE(box->parent(), &parent);
        QCOMPARE(box->codeShown(), QStringLiteral("QWE 456"));
        // Only the compact form carries its rule and status as the tool tip.
        QCOMPARE(box->toolTip().isEmpty(), !compact);
    }
    QMenu menu;
    service.addCodeActions(&menu, nullptr, d.desk.engine, d.desk.of(key));
    QCOMPARE(actionTexts(&menu), (QStringList{"식별 코드 복사 (QWE 456)", "새 식별 코드"}));
    // The positions count from the raw action list, so this also fails if a separator were put
    // before or between the two entries.
    QVERIFY(menu.actions().at(0)->isEnabled() && menu.actions().at(1)->isEnabled());
}

// One window for each input: showQr gives back the open one or makes a new one. The tests below
// use this to find out whether some click has opened the window.
void TestRemoteWindows::qrWindowRegistry()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345"));
    QWidget parent;
    ui::RemoteQrDialog* first = ui::remoteui::showQr(&parent, d.desk.engine, key);
    QVERIFY(first->isVisible());
    // Asked with another parent, the open window is returned and keeps the parent it was made
    // with; the null given here is not taken over.
    QCOMPARE(ui::remoteui::showQr(nullptr, d.desk.engine, key), first);
    QCOMPARE(first->parentWidget(), &parent);
    // A QPointer turns null when its object is destroyed, which may happen a turn of the event
    // loop after the click, hence QTRY_VERIFY. The second window is not compared with the address
    // of the first, since a new object may get the same one.
    QPointer<ui::RemoteQrDialog> gone = first;
    QTest::mouseClick(button(first, QStringLiteral("닫기")), Qt::LeftButton);
    QTRY_VERIFY(!gone);
    ui::RemoteQrDialog* second = ui::remoteui::showQr(&parent, d.desk.engine, key);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    // The input going closes its window.
    QPointer<ui::RemoteQrDialog> open = second;
    d.desk.run(QStringLiteral("RemoveInput"), keyText(key));
    QTRY_VERIFY(!open);
}

// The status is a chain joined by " · ": state, guest, video, route, message, with empty parts
// left out. So an empty video with route "lan" and a message gives "연결됨 · Mina · 경로: 직접 · 약한 신호".
// An error shows its message instead of the guest. Waiting leaves the message "x" out, while
// Disconnected has the same waiting text and adds it.
void TestRemoteWindows::qrWindowStatus_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("connected over the relay")
        << int(CallState::Connected) << "1920x1080 30fps" << "relay" << ""
        << "연결됨 · Mina · 1920x1080 30fps · 경로: 중계(TURN)";
    QTest::newRow("connected direct with a message")
        << int(CallState::Connected) << "" << "lan" << "약한 신호" << "연결됨 · Mina · 경로: 직접 · 약한 신호";
    QTest::newRow("connecting") << int(CallState::Connecting) << "" << "" << "" << "연결하는 중 · Mina";
    QTest::newRow("error") << int(CallState::Error) << "" << "" << "카메라 없음" << "오류: 카메라 없음";
    QTest::newRow("waiting, message not added")
        << int(CallState::Waiting) << "" << "" << "x" << "기다리는 중: 휴대폰(또는 PC)으로 QR 코드를 찍거나 링크를 여세요.";
    QTest::newRow("disconnected with a message")
        << int(CallState::Disconnected) << "" << "" << "끊김"
        << "기다리는 중: 휴대폰(또는 PC)으로 QR 코드를 찍거나 링크를 여세요. · 끊김";
}

void TestRemoteWindows::qrWindowStatus()
{
    QFETCH(int, state);
    QFETCH(QString, video);
    QFETCH(QString, route);
    QFETCH(QString, message);
    QFETCH(QString, status);
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=Lan"));
    d.start(false);
    ui::RemoteQrDialog dialog(d.desk.engine, key, nullptr);
    dialog.show();
    // Changed after the window was built and shown, so the text checked next comes from a refresh.
    // The guest is set in every row, also where the expected status leaves the name out.
    d.edit(key, [&](InputItem& item) {
        item.call.runtime.state = CallState(state);
        item.call.runtime.guest = QStringLiteral("Mina");
        item.call.runtime.video = video;
        item.call.runtime.route = route;
        item.call.runtime.statusText = message;
    });
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrStatus"))->text(), status);
    auto* detail = named<QLabel>(&dialog, QStringLiteral("remoteQrDetail"));
    QVERIFY(detail->isVisible());
    // Two lines: the input's own settings, then what the service says about that kind of network.
    // The second part is taken from the service because it depends on what the service found when
    // it started.
    QCOMPARE(detail->text(), QStringLiteral("연결 방식: 같은 네트워크만 (인터넷 없이) · 화질: 1080p · 30fps\n")
                                 + d.service->remoteStatus(QStringLiteral("Lan")));
    // The hint about the certificate belongs to links that lead straight to this computer, so it
    // is visible exactly when the service answers "lan" for the route.
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrCertificate"))->isVisible(),
             d.service->remoteRoute(QStringLiteral("Lan")) == QLatin1String("lan"));
    QVERIFY(button(&dialog, QStringLiteral("링크 새로 만들기"))->isVisible());
    const QString link = d.service->remoteLink(key);
    QVERIFY(!link.isEmpty());
    QCOMPARE(dialog.link(), link);
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrLink"))->text(), link);
}

// An input tied to a known device shows the state of that device in place of the general waiting
// text, as long as no connection is under way; once the call is connecting, the state of the call
// comes first.
void TestRemoteWindows::qrWindowDevice()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    d.edit(key, [](InputItem& item) {
        item.call.remoteDevice = QStringLiteral("pd_abcdefgh12");
        item.call.remoteDeviceName = QStringLiteral("Mina's phone");
    });
    d.start();
    ui::RemoteQrDialog dialog(d.desk.engine, key, nullptr);
    const QString device = d.service->deviceStatus(key);
    // Makes sure that the service's text is the one with the device name; otherwise the comparison
    // below could pass with a text that says nothing about the device.
    QVERIFY(device.contains(QStringLiteral("Mina's phone")));
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrStatus"))->text(), device);
    // Callchanged of another input leaves the window as it was.
    const QUuid other = d.desk.add(QStringLiteral("Colour|#102030"));
    // Written straight into the engine's state, so the window has not been told. This gives the
    // next two checks their meaning: the signal of the other input must leave the old text
    // although new data is there, and its own signal must bring it.
    d.desk.context.mutableInput(key)->call.runtime.state = CallState::Connecting;
    emit d.service->callChanged(other);
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrStatus"))->text(), device);
    emit d.service->callChanged(key);
    QVERIFY(named<QLabel>(&dialog, QStringLiteral("remoteQrStatus"))->text().startsWith(QStringLiteral("연결하는 중")));
}

// For a guest call the same window drops what belongs to remote sources: details, certificate hint
// and link renewal stay hidden in both states. The waiting text names the password, as the guest
// has to type it.
void TestRemoteWindows::qrWindowGuestCall()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("VideoCall|Password=1234567890"));
    d.start(false);
    ui::RemoteQrDialog dialog(d.desk.engine, key, nullptr);
    dialog.show();
    auto* status = named<QLabel>(&dialog, QStringLiteral("remoteQrStatus"));
    // Disconnected comes first, with a guest name already set, to show that the name is not
    // written while waiting; it appears with Connecting.
    for (const CallState state : {CallState::Disconnected, CallState::Connecting}) {
        d.edit(key, [&](InputItem& item) {
            item.call.runtime.state = state;
            item.call.runtime.guest = QStringLiteral("Jun");
        });
        QCOMPARE(status->text(), state == CallState::Connecting
                     ? QStringLiteral("연결하는 중 · Jun")
                     : QStringLiteral("기다리는 중: 게스트가 QR 코드를 찍거나 링크를 열고 비밀번호 1234567890로 참가합니다."));
        QVERIFY(!named<QLabel>(&dialog, QStringLiteral("remoteQrDetail"))->isVisible());
        QVERIFY(!named<QLabel>(&dialog, QStringLiteral("remoteQrCertificate"))->isVisible());
        QVERIFY(!button(&dialog, QStringLiteral("링크 새로 만들기"))->isVisible());
    }
    // Guest calls take their link from guestLink, remote sources in the tests above from
    // remoteLink.
    QCOMPARE(dialog.link(), d.service->guestLink(key));
}

void TestRemoteWindows::qrWindowRenameAndCopy()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=Lan"));
    {
        // Without a call service there is no link, so nothing is copied
        // and nothing confirms a copy.
        ui::RemoteQrDialog dialog(d.desk.engine, key, nullptr);
        dialog.show();
        QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrLink"))->text(), QStringLiteral("(링크 없음)"));
        QVERIFY(!named<QLabel>(&dialog, QStringLiteral("remoteQrCertificate"))->isVisible());
        QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrDetail"))->text(),
                 QStringLiteral("연결 방식: 같은 네트워크만 (인터넷 없이) · 화질: 1080p · 30fps"));
        QPushButton* copy = button(&dialog, QStringLiteral("링크 복사"));
        QVERIFY(!copy->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(copy->text(), QStringLiteral("링크 복사"));
    }
    d.start(false);
    ui::RemoteQrDialog dialog(d.desk.engine, key, nullptr);
    dialog.show();
    // Renamed while the window is open: the title and the heading must both follow, the title with
    // the name alone and the heading with the input's number before it.
    d.desk.run(QStringLiteral("SetInputName"), keyText(key), QStringLiteral("Stage cam"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QR 크게 보기 - Stage cam"));
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                        [](const QLabel* l) { return l->text() == QStringLiteral("1. Stage cam"); }));
    QPushButton* copy = button(&dialog, QStringLiteral("링크 복사"));
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), d.service->remoteLink(key));
    QVERIFY(copy->text().contains(QStringLiteral("복사했습니다")));

    // A new link: No is the default answer and sends nothing; Yes renews.
    const QString before = d.desk.of(key).call.password;
    // Starts as NoButton, so the check for No below cannot pass by itself if no question was
    // shown.
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    // Has to be prepared before the click: the question is modal, and mouseClick does not return
    // until it has been answered.
    answerNextQuestion(QMessageBox::No, &shownDefault);
    QTest::mouseClick(button(&dialog, QStringLiteral("링크 새로 만들기")), Qt::LeftButton);
    QCOMPARE(shownDefault, QMessageBox::No);
    QCOMPARE(d.desk.of(key).call.password, before);
    answerNextQuestion(QMessageBox::Yes);
    QTest::mouseClick(button(&dialog, QStringLiteral("링크 새로 만들기")), Qt::LeftButton);
    QCOMPARE(d.last().function, QStringLiteral("VideoCallResetPassword"));
    // The link on show must follow the new value too, which the next line checks with the link the
    // service gives now.
    QVERIFY(d.desk.of(key).call.password != before);
    QCOMPARE(named<QLabel>(&dialog, QStringLiteral("remoteQrLink"))->text(), d.service->remoteLink(key));
}

// Ids are compared exactly, case included. What is not known falls back to the first choice: "lan"
// and "EXTERNAL" read as automatic, "4k" and "1080P60" as 1080p at 30 frames. "1080p" and
// "1080p30" are different ids; the second adds the hint about text and screens.
void TestRemoteWindows::labels_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("networkText");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("qualityText");
    QTest::newRow("Auto") << "Auto" << "자동 (권장)" << "720p" << "720p · 30fps";
    QTest::newRow("lan in lower case") << "lan" << "자동 (권장)" << "1080p" << "1080p · 30fps";
    QTest::newRow("Lan") << "Lan" << "같은 네트워크만 (인터넷 없이)" << "1080p60" << "1080p · 60fps (움직임이 많을 때)";
    QTest::newRow("External") << "External" << "외부 네트워크" << "1080p30" << "1080p · 30fps (글자·화면에 좋음)";
    QTest::newRow("unknown ids") << "Relay" << "자동 (권장)" << "4k" << "1080p · 30fps (글자·화면에 좋음)";
    QTest::newRow("other case") << "EXTERNAL" << "자동 (권장)" << "1080P60" << "1080p · 30fps (글자·화면에 좋음)";
}

void TestRemoteWindows::labels()
{
    QFETCH(QString, network);
    QFETCH(QString, networkText);
    QFETCH(QString, quality);
    QFETCH(QString, qualityText);
    QCOMPARE(ui::remoteui::networkLabel(network), networkText);
    QCOMPARE(ui::remoteui::qualityLabel(quality), qualityText);
}

// inputMenu fills the slot and returns true for remote sources. For other inputs it returns false
// and leaves the slot alone, so a caller may put in a menu of its own before or after asking.
void TestRemoteWindows::menuOnlyRemote()
{
    Desk d;
    QWidget parent;
    // Declared after the parent, so the slot lets go of its menu while the widget that the menu
    // ends up under still exists.
    ui::MenuSlot menu(new QMenu);
    QMenu* held = menu.get();
    for (const QString& value : {QStringLiteral("VideoCall"), QStringLiteral("Colour|#102030")}) {
        const QUuid key = d.desk.add(value);
        QVERIFY(!ui::remoteui::inputMenu(&parent, d.desk.engine, d.desk.of(key), menu));
        // The same menu object as before, not merely an equal one: a refusal must not replace what
        // the caller has put there.
        QCOMPARE(menu.get(), held);
    }
    const QUuid remote = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345"));
    QVERIFY(ui::remoteui::inputMenu(&parent, d.desk.engine, d.desk.of(remote), menu));
    QCOMPARE(menu->parent(), &parent);
    // The whole list in order. There is no call service here, so the copy entry shows a dash for
    // the missing code; the entry stays in its place instead of going away.
    QCOMPARE(actionTexts(menu.get()),
             (QStringList{"QR 크게 보기", "링크 복사", "링크 새로 만들기", "식별 코드 복사 (—)", "새 식별 코드",
                          "연결 방식", "화질", "휴대폰 마이크 소리 받기", "카메라맨에게 보여 주기", "연결 끊기",
                          "다시 연결"}));
    QVERIFY(submenu(menu.get(), QStringLiteral("카메라맨에게 보여 주기"))->objectName() == "remoteReturnMenu");
    QCOMPARE(actionTexts(submenu(menu.get(), QStringLiteral("연결 방식"))),
             (QStringList{"자동 (권장)", "같은 네트워크만 (인터넷 없이)", "외부 네트워크"}));
    // An input made without a Network option is on automatic, and that is the one entry ticked.
    QCOMPARE(checked(submenu(menu.get(), QStringLiteral("연결 방식"))), QStringList{"자동 (권장)"});
    // The large QR entry opens the window of the input.
    action(menu.get(), QStringLiteral("QR 크게 보기"))->trigger();
    // If the entry had opened nothing, this call would make a new window with a null parent. The
    // parent check below therefore shows that the window was there already and that the entry
    // passed its own parent on.
    ui::RemoteQrDialog* open = ui::remoteui::showQr(nullptr, d.desk.engine, remote);
    QCOMPARE(open->parentWidget(), &parent);
}

// Cameras choose between 720p and 1080p, screens between 30 and 60 frames at 1080p. A stored
// quality that is not offered ticks nothing: the phone screen with "720p" has an empty list,
// unlike qualityLabel, which falls back to a default. The text of the sound entry depends on the
// kind as well.
void TestRemoteWindows::menuQualities_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("sound");
    QTest::newRow("camera") << "RemoteCamera" << "720p" << QStringList{"720p · 30fps", "1080p · 30fps"}
                            << QStringList{"720p · 30fps"} << "휴대폰 마이크 소리 받기";
    QTest::newRow("screen") << "RemoteScreen" << "1080p60"
                            << QStringList{"1080p · 30fps (글자·화면에 좋음)", "1080p · 60fps (움직임이 많을 때)"}
                            << QStringList{"1080p · 60fps (움직임이 많을 때)"} << "소리도 받기 (브라우저가 줄 때)";
    QTest::newRow("phone screen, stored quality outside")
        << "RemotePhoneScreen" << "720p"
        << QStringList{"1080p · 30fps (글자·화면에 좋음)", "1080p · 60fps (움직임이 많을 때)"} << QStringList{}
        << "소리도 받기 (브라우저가 줄 때)";
}

void TestRemoteWindows::menuQualities()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, ticked);
    QFETCH(QString, sound);
    Desk d;
    const QUuid key = d.desk.add(kind + QStringLiteral("|Token=tok12345"));
    // Set directly in the item, since the last row needs a quality that the menu of its kind does
    // not offer.
    d.edit(key, [&](InputItem& item) { item.call.quality = stored; });
    ui::MenuSlot menu;
    QVERIFY(ui::remoteui::inputMenu(nullptr, d.desk.engine, d.desk.of(key), menu));
    QMenu* quality = submenu(menu.get(), QStringLiteral("화질"));
    QCOMPARE(actionTexts(quality), entries);
    QCOMPARE(checked(quality), ticked);
    QVERIFY(action(menu.get(), sound));
    // The last entry is the higher quality of both lists, so a camera sends "Quality,1080p" and
    // the screens send "Quality,1080p60".
    quality->actions().last()->trigger();
    QCOMPARE(d.last().function, QStringLiteral("SetCallProperty"));
    QCOMPARE(d.last().value, QStringLiteral("Quality,") + (kind == "RemoteCamera" ? "1080p" : "1080p60"));
}

// Each entry sends one function call with the input's key. The menu is built once and triggered
// several times, so the entries act on what they were built with.
void TestRemoteWindows::menuCalls()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Audio=True"));
    // The starting point of the first row: with sound on, the entry has to send
    // "RemoteAudio,False". If the option had not been taken over, it would be the other way round.
    QVERIFY(d.desk.of(key).call.remoteAudio);
    ui::MenuSlot menu;
    QVERIFY(ui::remoteui::inputMenu(nullptr, d.desk.engine, d.desk.of(key), menu));
    struct Row {
        QString entry;
        QString function;
        QString value;
    };
    const QList<Row> rows{
        {QStringLiteral("휴대폰 마이크 소리 받기"), QStringLiteral("SetCallProperty"), QStringLiteral("RemoteAudio,False")},
        {QStringLiteral("연결 끊기"), QStringLiteral("VideoCallDisconnect"), QString()},
        {QStringLiteral("다시 연결"), QStringLiteral("VideoCallReconnect"), QString()},
    };
    for (const Row& row : rows) {
        QAction* a = action(menu.get(), row.entry);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(d.last().function, row.function);
        QCOMPARE(d.last().input, keyText(key));
        QCOMPARE(d.last().value, row.value);
    }
    // The calls reach the engine and are not merely recorded, so the stored value can be read
    // back; the same is checked for the network below.
    QCOMPARE(d.desk.of(key).call.remoteAudio, false);
    action(submenu(menu.get(), QStringLiteral("연결 방식")), QStringLiteral("외부 네트워크"))->trigger();
    QCOMPARE(d.last().value, QStringLiteral("Network,External"));
    QCOMPARE(d.desk.of(key).call.network, QStringLiteral("External"));
}

// An empty stored value means the default of the kind: the programme picture for a camera, nothing
// for a screen. "Input" without a key has nothing to show and is ticked as off. With a key no
// entry is ticked at the top; the tick is on the chosen input in the submenu.
void TestRemoteWindows::menuReturn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("tickedInputs");
    QTest::newRow("camera default: PGM") << "RemoteCamera" << "" << false << QStringList{"PGM (방송 화면)"}
                                         << QStringList{};
    QTest::newRow("screen default: off") << "RemoteScreen" << "" << false << QStringList{"끔"} << QStringList{};
    QTest::newRow("preview") << "RemoteScreen" << "Preview" << false << QStringList{"PVW (프리뷰)"} << QStringList{};
    QTest::newRow("input without key counts as off")
        << "RemoteCamera" << "Input" << false << QStringList{"끔"} << QStringList{};
    QTest::newRow("input") << "RemoteCamera" << "Input" << true << QStringList{} << QStringList{"3. Slides"};
}

void TestRemoteWindows::menuReturn()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(bool, withKey);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, tickedInputs);
    Desk d;
    // The order of adding fixes the numbers: Backdrop is 1, the remote source 2 and Slides 3.
    const QUuid first = d.desk.add(QStringLiteral("Colour|#102030"));
    d.desk.run(QStringLiteral("SetInputName"), keyText(first), QStringLiteral("Backdrop"));
    const QUuid key = d.desk.add(kind + QStringLiteral("|Token=tok12345"));
    const QUuid slides = d.desk.add(QStringLiteral("Colour|#405060"));
    d.desk.run(QStringLiteral("SetInputName"), keyText(slides), QStringLiteral("Slides"));
    d.edit(key, [&](InputItem& item) {
        item.call.remoteReturn = stored;
        item.call.remoteReturnInput = withKey ? slides : QUuid();
    });
    ui::MenuSlot menu;
    QVERIFY(ui::remoteui::inputMenu(nullptr, d.desk.engine, d.desk.of(key), menu));
    QMenu* back = menu->findChild<QMenu*>(QStringLiteral("remoteReturnMenu"));
    QVERIFY(back);
    QCOMPARE(back->title(), kind == "RemoteCamera" ? QStringLiteral("카메라맨에게 보여 주기")
                                                   : QStringLiteral("보내는 쪽에 보여 주기"));
    QCOMPARE(actionTexts(back), (QStringList{"PGM (방송 화면)", "PVW (프리뷰)", "입력", "끔"}));
    QCOMPARE(checked(back), ticked);
    QMenu* inputs = submenu(back, QStringLiteral("입력"));
    // The source itself is not offered, as it cannot be shown its own picture, and the others keep
    // their numbers in the engine: the list goes from 1 to 3 instead of being counted anew.
    QCOMPARE(actionTexts(inputs), (QStringList{"1. Backdrop", "3. Slides"}));
    QCOMPARE(checked(inputs), tickedInputs);
    action(inputs, QStringLiteral("3. Slides"))->trigger();
    // The input is sent by key and not by number, so the choice still means the same input after
    // the order has changed.
    QCOMPARE(d.last().value, QStringLiteral("ReturnView,Input:") + keyText(slides));
    QCOMPARE(d.desk.of(key).call.remoteReturnInput, slides);
}

void TestRemoteWindows::menuCodes()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    const QUuid lan = d.desk.add(QStringLiteral("RemoteScreen|Token=tok67890|Network=Lan"));
    d.start();
    d.setCode(key, QStringLiteral("ABC123"), QDateTime::currentDateTime().addSecs(600));
    QMenu menu;
    ui::remoteui::addCodeActions(&menu, nullptr, d.desk.engine, d.desk.of(key));
    QCOMPARE(actionTexts(&menu), (QStringList{"식별 코드 복사 (ABC 123)", "새 식별 코드"}));
    QVERIFY(menu.actions().at(0)->isEnabled());
    QVERIFY(menu.actions().at(1)->isEnabled());
    menu.actions().at(0)->trigger();
    // The clipboard gets the code alone, without the words of the entry that has it in brackets.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ABC 123"));
    menu.actions().at(1)->trigger();
    QCOMPARE(d.last().function, QStringLiteral("VideoCallResetCode"));
    QCOMPARE(d.last().input, keyText(key));

    // Not relayed: disabled, the copy entry tells why.
    QMenu other;
    ui::remoteui::addCodeActions(&other, nullptr, d.desk.engine, d.desk.of(lan));
    QCOMPARE(actionTexts(&other).first(), QStringLiteral("식별 코드 복사 (—)"));
    QVERIFY(!other.actions().at(0)->isEnabled());
    QVERIFY(!other.actions().at(1)->isEnabled());
    QCOMPARE(other.actions().at(0)->toolTip(), d.service->joinCode(lan).note);
}

// Cells, tips and clicks by kind of call input; the connection page only
// for calls hosted here.
void TestRemoteWindows::cellsAndPage()
{
    Desk d;
    const QUuid remote = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345"));
    const QUuid guest = d.desk.add(QStringLiteral("VideoCall"));
    const QUuid connect
        = d.desk.add(QStringLiteral("VideoCall|Connect|Address=https://192.168.1.5:8098/|Password=abcdefgh|Name=A"));
    const QUuid colour = d.desk.add(QStringLiteral("Colour|#102030"));
    // The address has to be accepted when the input is added; with a null key the row for the
    // joined call would test nothing.
    QVERIFY(!connect.isNull());
    struct Row {
        QUuid key;
        bool cell0;
        QString tip0;
        bool page;
    };
    const QList<Row> rows{
        {remote, true, QStringLiteral("QR 크게 보기: 휴대폰(또는 PC)으로 찍으면 이 입력이 됩니다"), true},
        {guest, true, QStringLiteral("QR 크게 보기: 게스트 링크 (복사할 수 있습니다)"), true},
        {connect, false, QString(), false},
    };
    for (const Row& row : rows) {
        const InputItem& input = d.desk.of(row.key);
        QCOMPARE(ui::remoteui::tileCell(input, 0), row.cell0);
        QVERIFY(ui::remoteui::tileCell(input, 1));
        QVERIFY(!ui::remoteui::tileCell(input, 2));
        QCOMPARE(ui::remoteui::tileTip(input, 0), row.tip0);
        QCOMPARE(ui::remoteui::tileTip(input, 1), QStringLiteral("다시 연결"));
        QCOMPARE(ui::remoteui::hasConnectionPage(input), row.page);
    }
    QVERIFY(!ui::remoteui::tileCell(d.desk.of(colour), 1));
    QVERIFY(ui::remoteui::tileTip(d.desk.of(colour), 1).isEmpty());
    QVERIFY(!ui::remoteui::hasConnectionPage(d.desk.of(colour)));

    QWidget tile;
    // Counted before the two clicks on cells that these inputs do not have. Neither may send a
    // function, and the loop below checks that no window opened either; cleanup has removed those
    // of earlier tests.
    const int before = d.calls.size();
    ui::remoteui::tileClick(&tile, d.desk.engine, d.desk.of(connect), 0);
    ui::remoteui::tileClick(&tile, d.desk.engine, d.desk.of(colour), 1);
    QCOMPARE(d.calls.size(), before);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ui::RemoteQrDialog*>(w));
    ui::remoteui::tileClick(&tile, d.desk.engine, d.desk.of(connect), 1);
    QCOMPARE(d.last().function, QStringLiteral("VideoCallReconnect"));
    QCOMPARE(d.last().input, keyText(connect));
    ui::remoteui::tileClick(&tile, d.desk.engine, d.desk.of(remote), 0);
    // Returns the window the click has opened, recognised by its parent: a window made by this
    // very call would have none.
    ui::RemoteQrDialog* open = ui::remoteui::showQr(nullptr, d.desk.engine, remote);
    QCOMPARE(open->parentWidget(), &tile);
}

// A 23 × 19 reconnect cell: a circle of side 12 around (11.5, 9.5), open
// from 350° to 60°, the arrow head at 60° filled; the painter comes back as
// it was given.
void TestRemoteWindows::reconnectSymbol()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345"));
    QImage image(23, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A pen that the symbol does not use, in colour and in width. It shows that the painter is
    // given back unchanged, and the colour check further down shows that the symbol takes the
    // theme's text colour and not the pen it finds.
    const QPen pen(Qt::red, 3);
    painter.setPen(pen);
    ui::remoteui::paintTileCell(painter, d.desk.of(key), 1, QRect(0, 0, 23, 19));
    QCOMPARE(painter.pen(), pen);
    QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    painter.end();
    const QColor text = theme::palette().text;
    // Opacity at a point given by angle and distance from the centre. Angles run anticlockwise
    // from three o'clock, so the sine is subtracted as y grows downwards. For 90° and radius 6 the
    // point is (11.5, 3.5), which is pixel (11, 3).
    auto alpha = [&](double angle, double radius) {
        const double a = qDegreesToRadians(angle);
        return qAlpha(image.pixel(int(11.5 + radius * std::cos(a)), int(9.5 - radius * std::sin(a))));
    };
    // Four points on the drawn part of the circle. The edge is smoothed and a pixel may be covered
    // in part, so more than 100 of 255 is asked for and not full opacity.
    for (double angle : {90.0, 180.0, 270.0, 330.0})
        QVERIFY2(alpha(angle, 6) > 100, qPrintable(QString::number(angle)));
    // 10° lies in the gap, which reaches over 0°; the two points after it are the centre and
    // halfway to the rim, to show that the circle is not filled.
    QCOMPARE(alpha(10, 6), 0);
    QCOMPARE(alpha(0, 0), 0);
    QCOMPARE(alpha(0, 3), 0);
    // The head's centre: P = (11.5 + 3, 9.5 - 5.196), moved by the mean of
    // its corners' offsets.
    const QRgb head = image.pixel(int(11.5 + 3 + 0.867), int(9.5 - 5.196 - 0.267));
    QCOMPARE(qAlpha(head), 255);
    QCOMPARE(QColor(head).rgb(), text.rgb());

    // The QR cell writes "QR"; the other cells and inputs paint nothing.
    QImage qr(23, 19, QImage::Format_ARGB32_Premultiplied);
    qr.fill(Qt::transparent);
    QPainter p2(&qr);
    ui::remoteui::paintTileCell(p2, d.desk.of(key), 0, QRect(0, 0, 23, 19));
    p2.end();
    QVERIFY(qr != QImage(23, 19, QImage::Format_ARGB32_Premultiplied));
    // The shape of the letters depends on the font of the machine, so one pixel that is not
    // transparent is enough.
    bool painted = false;
    for (int y = 0; y < 19 && !painted; ++y)
        for (int x = 0; x < 23 && !painted; ++x)
            painted = qAlpha(qr.pixel(x, y)) > 0;
    QVERIFY(painted);
    const QUuid connect
        = d.desk.add(QStringLiteral("VideoCall|Connect|Address=https://192.168.1.5:8098/|Password=abcdefgh|Name=A"));
    QImage none(23, 19, QImage::Format_ARGB32_Premultiplied);
    none.fill(Qt::transparent);
    QPainter p3(&none);
    // The same two cases for which tileCell says no: the QR cell of a joined call and an index
    // beyond the last cell. Painting has to agree with it, and each pixel must still be
    // transparent.
    ui::remoteui::paintTileCell(p3, d.desk.of(connect), 0, QRect(0, 0, 23, 19));
    ui::remoteui::paintTileCell(p3, d.desk.of(key), 2, QRect(0, 0, 23, 19));
    p3.end();
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 23; ++x)
            QCOMPARE(qAlpha(none.pixel(x, y)), 0);
}

// The page is first built without a call service and then with one. Without it there is a
// placeholder instead of the link, no QR picture, and the copy button leaves the clipboard alone.
void TestRemoteWindows::connectionPage()
{
    Desk d;
    const QUuid key = d.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=Lan"));
    {
        // Has no parent, so the pointer owns the page and removes it at the end of the block,
        // before the service starts. The second page belongs to the window.
        std::unique_ptr<QWidget> page(ui::remoteui::connectionPage(d.desk.engine, key, nullptr));
        QCOMPARE(page->objectName(), QStringLiteral("inputConnectionPage"));
        QCOMPARE(named<QLabel>(page.get(), QStringLiteral("inputConnectionLink"))->text(),
                 QStringLiteral("(링크 없음)"));
        QVERIFY(page->findChild<ui::QrLabel*>()->image().isNull());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::mouseClick(button(page.get(), QStringLiteral("링크 복사")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }
    d.start(false);
    QWidget window;
    QWidget* page = ui::remoteui::connectionPage(d.desk.engine, key, &window);
    window.show();
    const QString link = d.service->guestLink(key);
    QVERIFY(!link.isEmpty());
    QCOMPARE(named<QLabel>(page, QStringLiteral("inputConnectionLink"))->text(), link);
    auto* qr = page->findChild<ui::QrLabel*>();
    QCOMPARE(qr->size(), QSize(180, 180));
    // The link is compared and not the picture, as the code may still be being drawn at this
    // point.
    QCOMPARE(qr->link(), link);
    QVERIFY(page->findChild<ui::JoinCodeBox*>());
    QPushButton* copy = button(page, QStringLiteral("링크 복사"));
    QVERIFY(copy->width() >= 90 && copy->height() >= 28);
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QVERIFY(copy->text().contains(QStringLiteral("복사했습니다")));
    // A new token changes the link on the page at the engine's signal.
    d.desk.run(QStringLiteral("VideoCallResetPassword"), keyText(key));
    // First that the link has really changed, then that the page has the new one. Without this
    // line a renewal that did nothing would pass the next check.
    QVERIFY(d.service->guestLink(key) != link);
    QCOMPARE(qr->link(), d.service->guestLink(key));
    QTest::mouseClick(button(page, QStringLiteral("QR 크게 보기")), Qt::LeftButton);
    // The QR window gets the top window as its parent and not the page or the button, so it does
    // not depend on the page staying there.
    QCOMPARE(ui::remoteui::showQr(nullptr, d.desk.engine, key)->parentWidget(), &window);
}

// Korean has its own address; the other languages share the English one, for which Japanese stands
// as the example.
void TestRemoteWindows::downloadUrl_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("url");
    QTest::newRow("ko") << "ko" << ZEVO_SENDER_DOWNLOAD_KO;
    QTest::newRow("en") << "en" << ZEVO_SENDER_DOWNLOAD_EN;
    QTest::newRow("ja") << "ja" << ZEVO_SENDER_DOWNLOAD_EN;
}

void TestRemoteWindows::downloadUrl()
{
    QFETCH(QString, language);
    QFETCH(QString, url);
    i18n::install(language);
    // Makes sure that the language was really installed. If it had stayed at another one, the
    // address could still match by chance.
    QVERIFY(i18n::currentBcp47().startsWith(language));
    QCOMPARE(ui::remoteui::senderDownloadUrl(), url);
    // With two equal addresses the rows could not tell which one was chosen.
    QVERIFY(QStringLiteral(ZEVO_SENDER_DOWNLOAD_KO) != QStringLiteral(ZEVO_SENDER_DOWNLOAD_EN));
}

// grab renders the windows and pages into files of the given folder, and the sizes checked are
// those of the pictures it writes. The temporary folder removes them at the end.
void TestRemoteWindows::pictures()
{
    Desk d;
    d.start(false);
    QTemporaryDir dir;
    QWidget parent;
    ui::remoteui::grab(dir.path(), d.desk.engine, &parent);
    for (const char* name : {"remote_qr.png", "menu_remote.png", "remote_connection.png"}) {
        const QImage picture(QDir(dir.path()).filePath(QLatin1String(name)));
        QVERIFY2(!picture.isNull(), name);
    }
    QCOMPARE(QImage(QDir(dir.path()).filePath(QStringLiteral("remote_connection.png"))).size(), QSize(720, 310));
    // A file that is missing or cannot be read gives a null image of size 0 × 0, so comparing the
    // size also checks that the picture is there.
    for (const char* name : {"remote_form_camera.png", "remote_form_screen.png", "remote_form_phonescreen.png"})
        QCOMPARE(QImage(QDir(dir.path()).filePath(QLatin1String(name))).size(), QSize(720, 640));
    QCOMPARE(QImage(QDir(dir.path()).filePath(QStringLiteral("settings_devices_page.png"))).size(), QSize(720, 520));
    // The pictures need inputs to show, and the engine was empty before. It has to be empty again
    // afterwards; the first recorded call, checked next, shows that a camera was worked with in
    // between.
    QVERIFY(d.desk.engine.state().inputs.isEmpty());
    QCOMPARE(d.calls.at(0).at(0).value<FunctionCall>().value, QStringLiteral("RemoteCamera"));
}

// Makes the main function, which calls initMain before it creates the application. The class with
// Q_OBJECT is defined in a .cpp and not in a header, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(TestRemoteWindows)
#include "tst_remotewindows.moc"
