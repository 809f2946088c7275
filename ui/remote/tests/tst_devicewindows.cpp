// The registered device windows offscreen with real clicks over an engine
// with the calls area and a call service on loopback whose relay the test
// plays: the account's devices come from a JSON fixture answered by the
// directory's account request, their reach from probes answered by a
// loopback listener. The device page of the remote form (tiles, tool tips,
// choosability, painting, values, selection), the remote source add form
// (sub-pages, link values, returns, certificate hint, links, setValue, the
// QR window watch) and the devices settings page (PIN, rows, current row,
// new PIN, revoke, notes), and the registration notice.
#include "call/devicedirectory.h"
#include "call/deviceprobe.h"
#include "call/tests/remoterig.h"
#include "engine/model/callsettings.h"
#include "i18n/languages.h"
#include "ui/kit/parts/inputform.h"
#include "ui/remote/devicepage.h"
#include "ui/remote/remoteqrdialog.h"
#include "ui/remote/remoteui.h"
#include "ui/remote/remotewidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocumentFragment>
#include <QTreeWidget>

using namespace tolv;
using call::DeviceDirectory;
using call::DeviceInfo;
using call::DeviceReach;
using call::RelayClient;
using call::RelayDevice;
using test::answerNextQuestion;
using test::button;
using test::named;

namespace {

const QString kProbeId = QStringLiteral("probe-studio-1");

QJsonObject record(const QString& id, const QString& name, const QString& kind, const QString& app = QString(),
                   qint64 lastSeen = 0)
{
    return QJsonObject{{"id", id}, {"name", name}, {"kind", kind}, {"app", app}, {"last_seen_at", lastSeen}};
}

RelayDevice online(const QString& id, const QString& name, const QString& kind)
{
    RelayDevice device;
    device.id = id;
    device.name = name;
    device.kind = kind;
    return device;
}

// The text a tool tip shows.
QString shownTip(const QString& tip)
{
    return QTextDocumentFragment::fromHtml(tip).toPlainText();
}

QStringList shownLabels(QWidget* root)
{
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            out << label->text();
    return out;
}

// An engine, a call service with an Online relay, the directory's account
// answered from a fixture, and a loopback listener that greets probes as
// the studio PC does.
struct Devices : test::Desk {
    QJsonArray account;
    QString pin = QStringLiteral("abcd2345");
    QStringList requests;
    DeviceDirectory* directory = nullptr;
    QTcpServer probes;
    QObject watcher;
    QWidget window;

    Devices()
    {
        account = {record("pd_abcdefgh", "Studio PC", "screen", "Sender X", 1700000000),
                   record("pd_camera001", "Phone A", "camera", "CamApp"),
                   record("pd_closed001", "Phone Closed", "camera", QString(), 1700000500),
                   record("pd_nolast001", "Phone Never", "camera")};
        probes.listen(QHostAddress::LocalHost);
        QObject::connect(&probes, &QTcpServer::newConnection, &probes, [this] {
            while (QTcpSocket* socket = probes.nextPendingConnection())
                socket->write(("ZEVOPROBE1 " + kProbeId + "\n").toUtf8());
        });
        call::DeviceProbe::allowLoopbackForTests(true);
    }
    ~Devices() { call::DeviceProbe::allowLoopbackForTests(false); }

    // The service with the relay, the windows' engine and the account.
    void open(bool withRelay = true)
    {
        start(withRelay);
        directory = service->deviceDirectory();
        directory->setKnownStore([] { return QStringList(); }, [](const QStringList&) {});
        directory->accountRequest = [this](const QString& path, const QJsonObject&,
                                           DeviceDirectory::AccountDone done) {
            requests << path;
            if (path.endsWith(QLatin1String("/revoke"))) {
                const QString id = path.section(QLatin1Char('/'), -2, -2);
                for (int i = 0; i < account.size(); ++i)
                    if (account.at(i).toObject().value("id").toString() == id)
                        account.removeAt(i--);
            } else if (path.endsWith(QLatin1String("/pin"))) {
                pin = QStringLiteral("wxyz6789");
            }
            done(200, QString(), QJsonObject{{"pin", pin}, {"devices", account}});
        };
        ui::remoteui::install(&window, desk.engine);
        ui::devicesui::install(&window, desk.engine);
        directory->refresh();
    }
    // The studio PC (local by its probe), an external PC, the camera app
    // open, and the devices bound to inputs.
    void goOnline()
    {
        RelayDevice studio = online("pd_abcdefgh", "Studio PC", "screen");
        studio.omtName = QStringLiteral("HOST (Cam)");
        studio.probePort = probes.serverPort();
        studio.probeAddrs = {QStringLiteral("127.0.0.1")};
        studio.probeId = kProbeId;
        RelayDevice far = online("pd_farpc0001", "Far PC", "screen");
        RelayDevice camera = online("pd_camera001", "Phone A", "camera");
        camera.battery = 80;
        camera.app = QStringLiteral("CamApp 2");
        relay->list({studio, far, camera});
        directory->watch(&watcher, true);
        QTRY_COMPARE(directory->device("pd_abcdefgh").reach, DeviceReach::Local);
        QCOMPARE(directory->device("pd_farpc0001").reach, DeviceReach::External);
    }
};

QListWidgetItem* tile(ui::DevicePage& page, const QString& id)
{
    auto* grid = page.findChild<QListWidget*>(QStringLiteral("deviceGrid"));
    for (int i = 0; grid && i < grid->count(); ++i)
        if (grid->item(i)->data(Qt::UserRole).toString() == id)
            return grid->item(i);
    qWarning("no tile %s", qPrintable(id));
    return nullptr;
}

QColor at(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

bool near(const QColor& a, const QColor& b, int slack = 3)
{
    return qAbs(a.red() - b.red()) <= slack && qAbs(a.green() - b.green()) <= slack
           && qAbs(a.blue() - b.blue()) <= slack;
}

// Whether any pixel of the battery's row has that colour.
bool batteryFill(const QPixmap& pixmap, const QColor& colour)
{
    const QImage image = pixmap.toImage();
    for (int x = 120; x < 216; ++x)
        if (image.pixelColor(x, 18) == colour)
            return true;
    return false;
}

ui::InputForm* formOf(std::unique_ptr<ui::InputForm>& holder, int kind)
{
    holder.reset(ui::remoteui::createForm(nullptr, kind));
    // Tall enough that every control is in view for real clicks.
    holder->resize(900, 1800);
    holder->show();
    return holder.get();
}

QList<ui::RemoteQrDialog*> qrWindows()
{
    QList<ui::RemoteQrDialog*> out;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ui::RemoteQrDialog*>(widget); dialog && dialog->isVisible())
            out << dialog;
    return out;
}

} // namespace

class TestDeviceWindows : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void init() { QCoreApplication::setApplicationName(QStringLiteral("ZEVO")); }
    void cleanup()
    {
        for (ui::RemoteQrDialog* dialog : qrWindows())
            delete dialog;
    }

    // ---- the device page ----
    void tiles_data();
    void tiles();
    void screensWithoutRelaySupport();
    void battery_data();
    void battery();
    void values_data();
    void values();
    void selectionKeptAcrossRebuild();
    void withoutCallServer();
    void plainNames();

    // ---- the add form ----
    void formKinds_data();
    void formKinds();
    void linkValues_data();
    void linkValues();
    void returnChoice();
    void certificateHint();
    void newLinkAndCopy();
    void setValueCases();
    void returnListSkipsNullKeys();
    void watchOpensOnlyItsWindow();
    void watchRefused();

    // ---- the devices settings page ----
    void settingsPin();
    void settingsRows();
    void settingsCurrentAndRevoke();
    void settingsNewPinAndNotes();
    void settingsNewPinWithoutSignIn();
};

// ---------------------------------------------------------------------------

void TestDeviceWindows::tiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("choosable");
    QTest::addColumn<int>("dim");

    QTest::newRow("bound") << "camera" << "pd_camera001" << "Phone A · CamApp 2\n이미 입력 1입니다." << false << 0;
    QTest::newRow("closed app") << "camera" << "pd_closed001"
                                << "Phone Closed · ZEVO Camera\n앱이 열려 있지 않습니다. 입력을 만들어 두면 앱을 "
                                   "열 때 바로 송출합니다."
                                << true << 90;
    QTest::newRow("local screen") << "screen" << "pd_abcdefgh"
                                  << "Studio PC · ZEVO 화면 보내기\n로컬: 이 컴퓨터와 같은 네트워크에 있습니다. 화면은 "
                                     "그 PC에서 바로 옵니다 (OMT)."
                                  << true << 0;
    QTest::newRow("screen elsewhere") << "screen" << "pd_farpc0001"
                                      << "Far PC · ZEVO 화면 보내기\n같은 네트워크에서만 됩니다 (인터넷 너머는 곧 지원)"
                                      << false << 130;
}

void TestDeviceWindows::tiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, tip);
    QFETCH(bool, choosable);
    QFETCH(int, dim);

    Devices d;
    d.open();
    d.goOnline();
    QVERIFY(!d.desk.add(QStringLiteral("RemoteCamera|Device=pd_camera001|DeviceName=Phone A")).isNull());
    ui::DevicePage page(kind, nullptr);
    QListWidgetItem* item = tile(page, id);
    QVERIFY(item);
    QCOMPARE(shownTip(item->toolTip()), tip);
    QCOMPARE(bool(item->flags() & Qt::ItemIsSelectable), choosable);
    page.selectDevice(id);
    QCOMPARE(page.selectedDevice().isEmpty(), !choosable);
    QCOMPARE(page.addInputValue().isEmpty(), !choosable);

    // A white picture, so that the dimming shows clearly.
    DeviceInfo device = d.directory->device(id);
    QImage white(224, 126, QImage::Format_RGB32);
    white.fill(Qt::white);
    device.previewImage = white;
    const QString bound = page.boundInput(id);
    const QPixmap drawn = ui::DevicePage::tilePixmap(device, bound, 1.0);
    // The same tile undimmed: online, reached locally.
    DeviceInfo plain = device;
    plain.online = true;
    plain.reach = DeviceReach::Local;
    const QColor base = at(ui::DevicePage::tilePixmap(plain, bound, 1.0), 20, 60);
    const QColor dark(0x0b, 0x0d, 0x10);
    const auto blend = [&](int a) {
        return QColor((base.red() * (255 - a) + dark.red() * a) / 255, (base.green() * (255 - a) + dark.green() * a) / 255,
                      (base.blue() * (255 - a) + dark.blue() * a) / 255);
    };
    QVERIFY2(near(at(drawn, 20, 60), blend(dim)), qPrintable(at(drawn, 20, 60).name()));
    // The band: "입력 1" on black, "앱이 닫혀 있음" on black, none for the PCs.
    const QColor band = at(drawn, 2, 114);
    if (!bound.isEmpty() || !device.online)
        QVERIFY2(band.red() < 100, qPrintable(band.name()));
    else
        QVERIFY2(band.red() > 100, qPrintable(band.name()));
    if (id == QLatin1String("pd_farpc0001"))
        QVERIFY(d.directory && page.findChild<QLabel*>(QStringLiteral("devicePageNote"))->text()
                                   == QStringLiteral("같은 네트워크에서만 됩니다 (인터넷 너머는 곧 지원)"));

    // Sending: the red band in place of "입력 1".
    if (id == QLatin1String("pd_camera001")) {
        DeviceInfo sending = device;
        sending.sending = QStringLiteral("live");
        QCOMPARE(at(ui::DevicePage::tilePixmap(sending, bound, 1.0), 2, 114), QColor(0xc8, 0x22, 0x2b));
        QVERIFY(at(drawn, 2, 114) != QColor(0xc8, 0x22, 0x2b));
    }
}

void TestDeviceWindows::screensWithoutRelaySupport()
{
    Devices d;
    d.open();
    d.goOnline();
    d.relay->omt = false;
    ui::DevicePage page(QStringLiteral("screen"), nullptr);
    for (const QString& id : {QStringLiteral("pd_abcdefgh"), QStringLiteral("pd_farpc0001")})
        QVERIFY(!(tile(page, id)->flags() & Qt::ItemIsSelectable));
    QVERIFY(shownLabels(&page).contains(
        QStringLiteral("중계 서버가 아직 PC의 [내 기기]를 지원하지 않습니다. 서버를 업데이트하면 고를 수 있습니다.")));
    page.selectDevice(QStringLiteral("pd_abcdefgh"));
    QVERIFY(page.addInputValue().isEmpty());
    // Cameras are not the PC screens' business.
    ui::DevicePage cameras(QStringLiteral("camera"), nullptr);
    QVERIFY(tile(cameras, QStringLiteral("pd_camera001"))->flags() & Qt::ItemIsSelectable);
}

void TestDeviceWindows::battery_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QColor>("fill"); // invalid: no badge

    QTest::newRow("19") << 19 << false << true << QColor(0xe5, 0x24, 0x2b);
    QTest::newRow("20") << 20 << false << true << QColor(0x1f, 0xb3, 0x5a);
    QTest::newRow("charging") << 10 << true << true << QColor(0x4f, 0xc3, 0xf7);
    QTest::newRow("unknown") << -1 << false << true << QColor();
    QTest::newRow("offline") << 80 << false << false << QColor();
}

void TestDeviceWindows::battery()
{
    QFETCH(int, level);
    QFETCH(bool, charging);
    QFETCH(bool, online);
    QFETCH(QColor, fill);
    DeviceInfo device;
    device.id = QStringLiteral("pd_battery01");
    device.kind = QStringLiteral("camera");
    device.online = online;
    device.battery = level;
    device.charging = charging;
    const QPixmap drawn = ui::DevicePage::tilePixmap(device, QString(), 1.0);
    QCOMPARE(drawn.size(), QSize(224, 126));
    DeviceInfo none = device;
    none.battery = -1;
    const QImage without = ui::DevicePage::tilePixmap(none, QString(), 1.0).toImage();
    if (!fill.isValid()) {
        QCOMPARE(drawn.toImage(), without);
        return;
    }
    QVERIFY(drawn.toImage() != without);
    QVERIFY(batteryFill(drawn, fill));
    for (const QColor& other : {QColor(0xe5, 0x24, 0x2b), QColor(0x1f, 0xb3, 0x5a), QColor(0x4f, 0xc3, 0xf7)})
        if (other != fill)
            QVERIFY(!batteryFill(drawn, other));
    // Twice the pixels at ratio 2.
    QCOMPARE(ui::DevicePage::tilePixmap(device, QString(), 2.0).size(), QSize(448, 252));
}

void TestDeviceWindows::values_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("omt");
    QTest::addColumn<QString>("value");

    const QString name40 = QString(20, QLatin1Char('A')) + QLatin1Char('|') + QString(19, QLatin1Char('B'));
    QTest::newRow("fixture screen") << "screen" << "pd_abcdefgh" << "Studio PC" << "HOST (Cam)"
                                    << "OMT|HOST (Cam)|Device=pd_abcdefgh|DeviceName=Studio PC|Quality=Medium";
    QTest::newRow("source with bar") << "screen" << "pd_abcdefgh" << "Studio PC" << "HO|ST (Cam)"
                                     << "OMT|Device=pd_abcdefgh|DeviceName=Studio PC|Quality=Medium";
    QTest::newRow("source without )") << "screen" << "pd_abcdefgh" << "Studio PC" << "HOST"
                                      << "OMT|Device=pd_abcdefgh|DeviceName=Studio PC|Quality=Medium";
    QTest::newRow("camera") << "camera" << "pd_camera001" << "Phone  A " << ""
                            << "RemoteCamera|Network=Auto|Quality=1080p|Device=pd_camera001|DeviceName=Phone A";
    QTest::newRow("40 with bar") << "phonescreen" << "pd_phone0001" << name40 << ""
                                 << "RemotePhoneScreen|Network=Auto|Device=pd_phone0001|DeviceName="
                                        + QString(20, QLatin1Char('A')) + QString(19, QLatin1Char('B'));
    QTest::newRow("other kind as camera") << "anything" << "pd_camera001" << "Phone A" << ""
                                          << "RemoteCamera|Network=Auto|Quality=1080p|Device=pd_camera001|DeviceName=Phone A";
}

void TestDeviceWindows::values()
{
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, omt);
    QFETCH(QString, value);

    Devices d;
    d.open();
    d.goOnline();
    const QString deviceKind = kind == QLatin1String("anything") ? QStringLiteral("camera") : kind;
    RelayDevice device = d.relay->deviceTable.value(id, online(id, name, deviceKind));
    device.name = name;
    device.omtName = omt;
    d.relay->deviceTable.insert(id, device);
    emit d.relay->devicesChanged();
    QTRY_COMPARE(d.directory->device(id).reach, id == QLatin1String("pd_abcdefgh") ? DeviceReach::Local
                                                                                  : DeviceReach::External);
    ui::DevicePage page(kind, nullptr);
    QSignalSpy changed(&page, &ui::DevicePage::changed);
    QVERIFY(page.addInputValue().isEmpty());
    QListWidgetItem* item = tile(page, id);
    QVERIFY(item);
    item->setSelected(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.addInputValue(), value);
    // The value adds exactly that input, whose device is then bound.
    if (kind != QLatin1String("screen")) {
        QVERIFY(!d.desk.add(value).isNull());
        QCOMPARE(page.boundInput(id), QStringLiteral("1"));
        QVERIFY(page.addInputValue().isEmpty());
    }
}

void TestDeviceWindows::selectionKeptAcrossRebuild()
{
    Devices d;
    d.open();
    d.goOnline();
    ui::DevicePage page(QStringLiteral("camera"), nullptr);
    page.selectDevice(QStringLiteral("pd_closed001"));
    QCOMPARE(page.selectedDevice(), QStringLiteral("pd_closed001"));
    QSignalSpy changed(&page, &ui::DevicePage::changed);
    page.rebuild();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.selectedDevice(), QStringLiteral("pd_closed001"));
    // Bound meanwhile: no longer choosable, so no longer selected.
    QVERIFY(!d.desk.add(QStringLiteral("RemoteCamera|Device=pd_closed001")).isNull());
    QVERIFY(page.selectedDevice().isEmpty());
    QCOMPARE(shownTip(tile(page, QStringLiteral("pd_closed001"))->toolTip()).section('\n', 1),
             QStringLiteral("이미 입력 1입니다."));
    // A double click on a tile that cannot be chosen does nothing.
    QSignalSpy activated(&page, &ui::DevicePage::activated);
    auto* grid = page.findChild<QListWidget*>(QStringLiteral("deviceGrid"));
    emit grid->itemDoubleClicked(tile(page, QStringLiteral("pd_closed001")));
    QCOMPARE(activated.count(), 0);
    emit grid->itemDoubleClicked(tile(page, QStringLiteral("pd_nolast001")));
    QCOMPARE(activated.count(), 1);
}

void TestDeviceWindows::withoutCallServer()
{
    test::Desk d;
    QWidget window;
    ui::devicesui::install(&window, d.desk.engine);
    QVERIFY(!DeviceDirectory::instance());
    ui::DevicePage page(QStringLiteral("screen"), nullptr);
    QCOMPARE(page.findChild<QListWidget*>(QStringLiteral("deviceGrid"))->count(), 0);
    QVERIFY(page.findChild<QLabel*>(QStringLiteral("devicePagePin"))->isHidden());
    const auto* empty = page.findChild<QLabel*>(QStringLiteral("devicePageEmpty"));
    QVERIFY(!empty->isHidden());
    QVERIFY(empty->text().contains(ui::remoteui::senderDownloadUrl()));
    QVERIFY(shownLabels(&page).contains(QStringLiteral("통화 서버 없음")));
    QVERIFY(page.addInputValue().isEmpty());
}

void TestDeviceWindows::plainNames()
{
    Devices d;
    d.open();
    const QString name = QStringLiteral("<img src=x><b>Bold</b>");
    d.relay->list({online("pd_markup001", name, "camera")});
    ui::DevicePage page(QStringLiteral("camera"), nullptr);
    QListWidgetItem* item = tile(page, QStringLiteral("pd_markup001"));
    QVERIFY(item);
    QCOMPARE(item->text(), name);
    QVERIFY(shownTip(item->toolTip()).startsWith(name + QStringLiteral(" · ")));
    // The registration notice shows the name as it is.
    QMessageBox* notice = nullptr;
    for (QMessageBox* box : d.window.findChildren<QMessageBox*>())
        if (box->text() == ui::devicesui::registeredText(name))
            notice = box;
    QVERIFY(notice);
    QCOMPARE(notice->textFormat(), Qt::PlainText);
    QCOMPARE(notice->windowTitle(), QStringLiteral("내 기기"));
    QCOMPARE(notice->text(), QStringLiteral("새 기기가 등록되었습니다: ") + name);
    QVERIFY(!notice->isModal());
    // And so does the settings page, in its row and its question.
    d.account.append(record("pd_markup001", name, "camera"));
    d.directory->refresh();
    ui::DevicesSettingsPage settings;
    auto* table = settings.findChild<QTreeWidget*>(QStringLiteral("pairedDevices"));
    QTreeWidgetItem* row = table->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(row);
    table->setCurrentItem(row);
    QString question;
    QTimer::singleShot(0, [&question] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            question = box->textFormat() == Qt::PlainText ? box->text() : QString();
            box->reject();
        }
    });
    QTest::mouseClick(named<QPushButton>(&settings, QStringLiteral("revokeDevice")), Qt::LeftButton);
    QVERIFY(question.startsWith(name + QStringLiteral("을(를)")));
}

// ---------------------------------------------------------------------------

void TestDeviceWindows::formKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("notice");

    QTest::newRow("-1") << -1 << "ZEVO 모바일 카메라" << "RemoteCamera" << false << false;
    QTest::newRow("1") << 1 << "ZEVO PC 캡처" << "RemoteScreen" << true << false;
    QTest::newRow("7") << 7 << "ZEVO 모바일 캡처" << "RemotePhoneScreen" << false << true;
}

void TestDeviceWindows::formKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, brand);
    QFETCH(QString, type);
    QFETCH(bool, download);
    QFETCH(bool, notice);
    test::Desk d;
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, kind);
    QCOMPARE(named<QLabel>(form, QStringLiteral("remoteBrand"))->text(), brand);
    auto* pages = named<QStackedWidget>(form, QStringLiteral("remotePages"));
    QCOMPARE(pages->count(), 2);
    // "내 기기" first and current: no device chosen, no value.
    QVERIFY(qobject_cast<ui::DevicePage*>(pages->currentWidget()));
    QVERIFY(form->addInputValue().isEmpty());
    QVERIFY(!named<QWidget>(form, QStringLiteral("remotePageBar"))->isHidden());
    QVERIFY(named<QFrame>(form, QStringLiteral("remoteAppNeeded"))->isHidden());
    QCOMPARE(!named<QPushButton>(form, QStringLiteral("remoteSenderDownload"))->isHidden(), download);

    QSignalSpy changed(form, &ui::InputForm::changed);
    QTest::mouseClick(button(form, QStringLiteral("링크로 초대")), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("remoteLinkPage"));
    QVERIFY(form->addInputValue().startsWith(type + QStringLiteral("|Network=Auto|")));
    QCOMPARE(!named<QFrame>(form, QStringLiteral("remoteAppNeeded"))->isHidden(), notice);
    QTest::mouseClick(button(form, QStringLiteral("내 기기")), Qt::LeftButton);
    QVERIFY(form->addInputValue().isEmpty());
}

void TestDeviceWindows::linkValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("camera") << 0
                            << "^RemoteCamera\\|Network=Auto\\|Quality=1080p\\|Audio=True\\|Return=Program\\|Token=[a-z2-7]{26}$";
    QTest::newRow("screen") << 1
                            << "^RemoteScreen\\|Network=Auto\\|Quality=1080p30\\|Audio=False\\|Return=None\\|Token=[a-z2-7]{26}$";
    QTest::newRow("phone screen") << 2
                                  << "^RemotePhoneScreen\\|Network=Auto\\|Quality=1080p30\\|Audio=False\\|Return=None\\|"
                                     "Token=[a-z2-7]{26}$";
}

void TestDeviceWindows::linkValues()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    test::Desk d;
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, kind);
    form->setValue(QStringLiteral("link"));
    const QString value = form->addInputValue();
    QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(value));
    // Without a call service: no link, and the value all the same.
    QCOMPARE(form->findChild<ui::QrLabel*>()->link(), QString());
    QVERIFY(shownLabels(form).contains(QStringLiteral("(링크 없음)")));
    QVERIFY(shownLabels(form).contains(QStringLiteral("통화 서버 없음")));
    // The value adds the input with this very token.
    const QUuid key = d.desk.add(value);
    QVERIFY(!key.isNull());
    QCOMPARE(d.desk.of(key).call.password, value.section(QStringLiteral("Token="), 1));
}

void TestDeviceWindows::returnChoice()
{
    test::Desk d;
    const QUuid cam = d.desk.append(InputType::Colour, QStringLiteral("Cam 1"));
    ui::remoteui::install(nullptr, d.desk.engine);
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, 0);
    form->setValue(QStringLiteral("LINK"));
    auto* box = named<QCheckBox>(form, QStringLiteral("remoteReturn"));
    auto* view = named<QComboBox>(form, QStringLiteral("remoteReturnView"));
    QCOMPARE(view->count(), 3);
    QCOMPARE(view->itemText(2), QStringLiteral("1. Cam 1"));
    QVERIFY(box->isChecked());
    view->setCurrentIndex(2);
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Return=Input:") + test::keyText(cam) + QStringLiteral("|")));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!view->isEnabled());
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Return=None|")));
    // "pvw" picks PVW and leaves the box off.
    form->setValue(QStringLiteral("PVW"));
    QCOMPARE(view->currentIndex(), 1);
    QVERIFY(!box->isChecked());
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Return=None|")));
    form->setValue(QStringLiteral("pip"));
    QVERIFY(box->isChecked() && view->isEnabled());
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Return=Preview|")));
    form->setValue(QStringLiteral("NoPip"));
    QVERIFY(!box->isChecked());
    // Sound and quality go into the value as chosen.
    QTest::mouseClick(form->findChildren<QCheckBox*>().first(), Qt::LeftButton);
    auto* quality = form->findChildren<QComboBox*>().first();
    quality->setCurrentIndex(quality->findData(QStringLiteral("720p")));
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Quality=720p|")));
}

void TestDeviceWindows::certificateHint()
{
    test::Desk d;
    d.start();
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, 0);
    form->setValue(QStringLiteral("link"));
    const QString hint = QStringLiteral("휴대폰이 처음 한 번 인증서 경고를 보이면 [고급] → [계속]을 누르세요 (이 컴퓨터가 "
                                        "만든 인증서입니다).");
    const auto shown = [&] { return shownLabels(form).contains(hint); };
    const auto pick = [&](const QString& text) {
        for (QRadioButton* radio : form->findChildren<QRadioButton*>())
            if (radio->text() == text) // on its mark: a wide button takes clicks only there
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    };
    QVERIFY(!shown()); // Auto over the usable relay
    pick(QStringLiteral("같은 네트워크만 (인터넷 없이)"));
    QVERIFY(shown());
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Network=Lan|")));
    QVERIFY(form->findChild<ui::QrLabel*>()->link().startsWith(QStringLiteral("https://192.168.1.20:")));
    pick(QStringLiteral("외부 네트워크"));
    QVERIFY(!shown());
    QVERIFY(form->findChild<ui::QrLabel*>()->link().startsWith(QStringLiteral("https://relay.test")));
    form->setValue(QStringLiteral("auto"));
    QVERIFY(!shown());
    // The relay refuses: Auto takes this computer's page, with its
    // certificate.
    d.relay->putState(RelayClient::Refused, QStringLiteral("bad key"));
    QTRY_VERIFY(shown());
    QVERIFY(form->findChild<ui::QrLabel*>()->link().startsWith(QStringLiteral("https://192.168.1.20:")));
    // Without a call service the hint stays hidden on every choice.
    d.service.reset();
    std::unique_ptr<ui::InputForm> bare(ui::remoteui::createForm(nullptr, 0));
    bare->setValue(QStringLiteral("lan"));
    QVERIFY(!shownLabels(bare.get()).contains(hint));
}

void TestDeviceWindows::newLinkAndCopy()
{
    {
        // Without a link there is nothing to copy.
        test::Desk d;
        std::unique_ptr<ui::InputForm> holder;
        ui::InputForm* form = formOf(holder, 0);
        form->setValue(QStringLiteral("link"));
        QVERIFY(!button(form, QStringLiteral("링크 복사"))->isEnabled());
    }
    test::Desk d;
    d.start();
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, 1);
    form->setValue(QStringLiteral("link"));
    auto* qr = form->findChild<ui::QrLabel*>();
    QSet<QString> links{qr->link()};
    QSet<QString> tokens{form->addInputValue().section(QStringLiteral("Token="), 1)};
    QPushButton* renew = button(form, QStringLiteral("링크 새로 만들기"));
    for (int i = 0; i < 2; ++i) {
        QSignalSpy changed(form, &ui::InputForm::changed);
        QTest::mouseClick(renew, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        links.insert(qr->link());
        tokens.insert(form->addInputValue().section(QStringLiteral("Token="), 1));
    }
    QCOMPARE(links.size(), 3);
    QCOMPARE(tokens.size(), 3);
    for (const QString& token : tokens)
        QVERIFY(std::any_of(links.cbegin(), links.cend(), [&token](const QString& l) { return l.contains(token); }));
    QVERIFY(renew->text().contains(QStringLiteral("새로 만들었습니다")));
    QPushButton* copy = button(form, QStringLiteral("링크 복사"));
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), qr->link());
    QVERIFY(copy->text().contains(QStringLiteral("복사했습니다")));
    QVERIFY(shownLabels(form).contains(qr->link()));
}

void TestDeviceWindows::setValueCases()
{
    Devices d;
    d.open();
    d.goOnline();
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, 0);
    auto* pages = named<QStackedWidget>(form, QStringLiteral("remotePages"));
    auto* devices = qobject_cast<ui::DevicePage*>(pages->widget(0));
    QVERIFY(devices);
    for (const QString& link : {QStringLiteral("LINK"), QStringLiteral("Other")}) {
        form->setValue(QStringLiteral("Devices"));
        QCOMPARE(pages->currentIndex(), 0);
        form->setValue(link);
        QCOMPARE(pages->currentIndex(), 1);
    }
    // The id after "device:" keeps its letters as given.
    form->setValue(QStringLiteral("DEVICE:PD_NOLAST001"));
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(devices->selectedDevice().isEmpty());
    form->setValue(QStringLiteral("Device:pd_nolast001"));
    QCOMPARE(devices->selectedDevice(), QStringLiteral("pd_nolast001"));
    QCOMPARE(form->addInputValue(),
             QStringLiteral("RemoteCamera|Network=Auto|Quality=1080p|Device=pd_nolast001|DeviceName=Phone Never"));
    form->setValue(QStringLiteral("EXTERNAL"));
    QVERIFY(form->addInputValue().contains(QStringLiteral("|Network=External|")));
    // A double click on a device asks the picker to accept.
    QSignalSpy activated(form, &ui::InputForm::activated);
    form->setValue(QStringLiteral("devices"));
    auto* grid = devices->findChild<QListWidget*>(QStringLiteral("deviceGrid"));
    emit grid->itemDoubleClicked(tile(*devices, QStringLiteral("pd_nolast001")));
    QCOMPARE(activated.count(), 1);
}

void TestDeviceWindows::returnListSkipsNullKeys()
{
    test::Desk d;
    InputItem nameless;
    nameless.type = InputType::Colour;
    nameless.title = QStringLiteral("Nameless");
    d.desk.context.mutableState().inputs.append(nameless);
    const QUuid second = d.desk.append(InputType::Colour, QStringLiteral("Second"));
    d.desk.context.inputsDirty();
    ui::remoteui::install(nullptr, d.desk.engine);
    std::unique_ptr<ui::InputForm> holder;
    ui::InputForm* form = formOf(holder, 2);
    auto* view = named<QComboBox>(form, QStringLiteral("remoteReturnView"));
    QCOMPARE(view->count(), 3);
    QCOMPARE(view->itemText(0), QStringLiteral("PGM (방송 화면)"));
    QCOMPARE(view->itemText(1), QStringLiteral("PVW (프리뷰)"));
    QCOMPARE(view->itemText(2), QStringLiteral("2. Second"));
    QCOMPARE(view->itemData(2).toString(), QStringLiteral("Input:") + test::keyText(second));
}

void TestDeviceWindows::watchOpensOnlyItsWindow()
{
    test::Desk d;
    d.start();
    ui::remoteui::install(nullptr, d.desk.engine);
    std::unique_ptr<ui::InputForm> first(ui::remoteui::createForm(nullptr, 0));
    std::unique_ptr<ui::InputForm> second(ui::remoteui::createForm(nullptr, 1));
    first->setValue(QStringLiteral("link"));
    second->setValue(QStringLiteral("link"));
    const QString value = first->addInputValue();
    first->onAccepted();
    first.reset(); // the picker closes the page; the watch goes on
    const QUuid other = d.desk.add(second->addInputValue());
    QVERIFY(!other.isNull());
    QCoreApplication::processEvents();
    QVERIFY(qrWindows().isEmpty());
    const QUuid mine = d.desk.add(value);
    QVERIFY(!mine.isNull());
    QVERIFY(qrWindows().isEmpty()); // on the next turn of the event loop
    QTRY_COMPARE(qrWindows().size(), 1);
    QVERIFY(qrWindows().first()->link().contains(d.desk.of(mine).call.password));
    // Once found, the watch is over.
    const QUuid again = d.desk.add(QStringLiteral("RemoteCamera|Token=") + d.desk.of(mine).call.password);
    QVERIFY(again.isNull());
    QCoreApplication::processEvents();
    QCOMPARE(qrWindows().size(), 1);

    // The device page's inputs are not watched.
    std::unique_ptr<ui::InputForm> devices(ui::remoteui::createForm(nullptr, 0));
    devices->onAccepted();
    QVERIFY(!d.desk.add(QStringLiteral("RemoteCamera")).isNull());
    QCoreApplication::processEvents();
    QCOMPARE(qrWindows().size(), 1);
}

void TestDeviceWindows::watchRefused()
{
    test::Desk d;
    ui::remoteui::install(nullptr, d.desk.engine);
    for (int i = 0; i < 8; ++i)
        QVERIFY(!d.desk.add(QStringLiteral("RemoteCamera")).isNull());
    std::unique_ptr<ui::InputForm> form(ui::remoteui::createForm(nullptr, 0));
    form->setValue(QStringLiteral("link"));
    form->onAccepted();
    QString message;
    QVERIFY(d.desk.add(form->addInputValue(), &message).isNull());
    QVERIFY(!message.isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(qrWindows().isEmpty());
}

// ---------------------------------------------------------------------------

void TestDeviceWindows::settingsPin()
{
    {
        test::Desk bare;
        ui::DevicesSettingsPage page;
        QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("—"));
        QVERIFY(!named<QPushButton>(&page, QStringLiteral("newPin"))->isEnabled());
        QVERIFY(!named<QPushButton>(&page, QStringLiteral("revokeDevice"))->isEnabled());
        QVERIFY(shownLabels(&page).contains(QStringLiteral("통화 서버 없음")));
        QVERIFY(shownLabels(&page).contains(QStringLiteral("연결된 기기 0대")));
    }
    Devices d;
    d.open();
    ui::DevicesSettingsPage page;
    QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("abcd 2345"));
    d.pin = QStringLiteral("abc12");
    d.directory->refresh();
    QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("abc12"));
    QVERIFY(shownLabels(&page).contains(QStringLiteral("연결된 기기 4대")));
    // The device page shows it too.
    d.pin = QStringLiteral("abcd2345");
    d.directory->refresh();
    ui::DevicePage devices(QStringLiteral("camera"), nullptr);
    QCOMPARE(named<QLabel>(&devices, QStringLiteral("devicePagePin"))->text(), QStringLiteral("기기 PIN: abcd 2345"));
}

void TestDeviceWindows::settingsRows()
{
    Devices d;
    d.open();
    d.goOnline();
    RelayDevice camera = d.relay->deviceTable.value(QStringLiteral("pd_camera001"));
    camera.sending = QStringLiteral("live");
    camera.name = QStringLiteral("Phone A now");
    d.relay->deviceTable.insert(camera.id, camera);
    emit d.relay->devicesChanged();
    ui::DevicesSettingsPage page;
    auto* table = named<QTreeWidget>(&page, QStringLiteral("pairedDevices"));
    QCOMPARE(table->topLevelItemCount(), 4);
    const auto row = [table](const QString& id) -> QStringList {
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = table->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toString() == id) {
                QStringList texts;
                for (int c = 0; c < 5; ++c)
                    texts << item->text(c);
                return texts;
            }
        }
        return {};
    };
    const QLocale locale(i18n::currentBcp47());
    QCOMPARE(row("pd_camera001"), (QStringList{"Phone A now", "휴대폰", "CamApp", "송출 중", "지금"}));
    QCOMPARE(row("pd_abcdefgh"), (QStringList{"Studio PC", "PC", "ZEVO 화면 보내기", "연결됨", "지금"}));
    QCOMPARE(row("pd_closed001"),
             (QStringList{"Phone Closed", "휴대폰", "ZEVO Camera", "앱이 닫혀 있음",
                          locale.toString(QDateTime::fromSecsSinceEpoch(1700000500), QLocale::ShortFormat)}));
    QCOMPARE(row("pd_nolast001"), (QStringList{"Phone Never", "휴대폰", "ZEVO Camera", "앱이 닫혀 있음", "—"}));
}

void TestDeviceWindows::settingsCurrentAndRevoke()
{
    Devices d;
    d.open();
    ui::DevicesSettingsPage page;
    auto* table = named<QTreeWidget>(&page, QStringLiteral("pairedDevices"));
    auto* revoke = named<QPushButton>(&page, QStringLiteral("revokeDevice"));
    QVERIFY(!revoke->isEnabled());
    table->setCurrentItem(table->topLevelItem(1));
    const QString id = table->currentItem()->data(0, Qt::UserRole).toString();
    QVERIFY(revoke->isEnabled());
    d.directory->refresh();
    QCOMPARE(table->currentItem()->data(0, Qt::UserRole).toString(), id);
    QVERIFY(revoke->isEnabled());

    // No keeps the device.
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    answerNextQuestion(QMessageBox::No, &shownDefault);
    QTest::mouseClick(revoke, Qt::LeftButton);
    QCOMPARE(shownDefault, QMessageBox::No);
    QCOMPARE(table->topLevelItemCount(), 4);
    QVERIFY(!d.requests.last().endsWith(QLatin1String("/revoke")));

    answerNextQuestion(QMessageBox::Yes);
    QTest::mouseClick(revoke, Qt::LeftButton);
    QCOMPARE(d.requests.last(), QStringLiteral("/api/app/pairing/devices/%1/revoke").arg(id));
    QCOMPARE(table->topLevelItemCount(), 3);
    QVERIFY(!table->currentItem());
    QVERIFY(!revoke->isEnabled());
    QVERIFY(shownLabels(&page).contains(QStringLiteral("연결된 기기 3대")));

    // "새로 고침" reloads; so does showing the page.
    const qsizetype before = d.requests.size();
    QTest::mouseClick(button(&page, QStringLiteral("새로 고침")), Qt::LeftButton);
    QCOMPARE(d.requests.size(), before + 1);
    page.show();
    QCOMPARE(d.requests.size(), before + 2);
    QCOMPARE(d.requests.last(), QStringLiteral("/api/app/pairing"));
}

void TestDeviceWindows::settingsNewPinAndNotes()
{
    Devices d;
    d.open();
    ui::DevicesSettingsPage page;
    auto* newPin = named<QPushButton>(&page, QStringLiteral("newPin"));
    QVERIFY(newPin->isEnabled());
    answerNextQuestion(QMessageBox::No);
    QTest::mouseClick(newPin, Qt::LeftButton);
    QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("abcd 2345"));
    answerNextQuestion(QMessageBox::Yes);
    QTest::mouseClick(newPin, Qt::LeftButton);
    QCOMPARE(d.requests.last(), QStringLiteral("/api/app/pairing/pin"));
    QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("wxyz 6789"));

    // A request under way holds the button.
    DeviceDirectory::AccountDone held;
    d.directory->accountRequest = [&held](const QString&, const QJsonObject&, DeviceDirectory::AccountDone done) {
        held = std::move(done);
    };
    d.directory->refresh();
    QVERIFY(!newPin->isEnabled());
    held(429, QString(), QJsonObject());
    QVERIFY(newPin->isEnabled());
    QVERIFY(shownLabels(&page).contains(QStringLiteral("요청이 너무 많습니다. 잠시 뒤 다시 시도하세요.")));
    QCOMPARE(named<QLabel>(&page, QStringLiteral("devicePin"))->text(), QStringLiteral("wxyz 6789"));

    // The operator key note once the account's text is gone.
    const QString note = QStringLiteral("운영자 키로 중계 서버에 연결되어 있어 계정의 기기가 보이지 않습니다. 설정 > "
                                        "영상 통화 > 고급의 운영자 키를 비우면 로그인한 계정으로 연결됩니다.");
    d.relay->auth = QStringLiteral("operator");
    d.directory->accountRequest = [](const QString&, const QJsonObject&, DeviceDirectory::AccountDone done) {
        done(200, QString(), QJsonObject{{"pin", "wxyz6789"}});
    };
    d.directory->refresh();
    QVERIFY(shownLabels(&page).contains(note));
    ui::DevicePage devices(QStringLiteral("camera"), nullptr);
    QVERIFY(shownLabels(&devices).contains(note));
    d.relay->auth = QStringLiteral("account");
    page.rebuild();
    QVERIFY(!shownLabels(&page).contains(note));
}

// A computer not signed in (as every start of a build without sign-in
// answers the account): no PIN to replace, so "새 PIN 만들기" is disabled and
// says why, and no request is sent for it.
void TestDeviceWindows::settingsNewPinWithoutSignIn()
{
    Devices d;
    d.start(true);
    d.directory = d.service->deviceDirectory();
    d.directory->accountRequest = [&d](const QString& path, const QJsonObject&, DeviceDirectory::AccountDone done) {
        d.requests << path;
        done(401, QStringLiteral("not_signed_in"), QJsonObject());
    };
    ui::DevicesSettingsPage page;
    page.show();
    auto* newPin = named<QPushButton>(&page, QStringLiteral("newPin"));
    QVERIFY(d.requests.contains(QStringLiteral("/api/app/pairing")));
    const QStringList asked = d.requests;
    QVERIFY(!newPin->isEnabled());
    QCOMPARE(newPin->toolTip(),
             QStringLiteral("새 PIN은 이 컴퓨터가 ZEVO 계정에 로그인해 기기 PIN을 받은 뒤에 만들 수 있습니다."));
    QVERIFY(shownLabels(&page).contains(QStringLiteral("ZEVO 계정 로그인이 필요합니다.")));
    QTest::mouseClick(newPin, Qt::LeftButton);
    QCOMPARE(d.requests, asked);
}

QTEST_MAIN(TestDeviceWindows)
#include "tst_devicewindows.moc"
