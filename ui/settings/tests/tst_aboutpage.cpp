// The About page and its boxes offscreen: the component table and list,
// the notices shown for a row (joined, missing, none), the update box's
// setting, and the file association box over a platform that supports
// registration (status texts, the user-choice hint, both buttons, the
// failure box and the log lines) and over this platform's, which does not.
#include "ai/vision/detection.h"
#include "engine/settings/settings.h"
#include "ui/kit/tests/carrycheck.h"
#include "i18n/fonts.h"
#include "ui/settings/aboutpage.h"
#include "ui/settings/fileassociationbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

extern "C" {
#include <libavutil/avutil.h>
}

using namespace tolv;
using ui::AboutSettingsPage;
using ui::FileAssociationBox;

namespace {

// The page puts this text between the notice files of one component, so a row with two files holds
// it once. The tests rebuild a whole notice text with it and count it to see how many files were
// joined.
constexpr char kSeparator[] = "\n\n----------\n\n";

// Finds a component by name, so that a test survives a change in the order of the rows. The index
// fits the page's list widget too, which has one item per component in table order. The first
// match wins; an unknown name gives -1.
int rowOf(const QList<AboutSettingsPage::Component>& table, const QString& name)
{
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).name == name)
            return i;
    }
    return -1;
}

// A platform whose registration is what the test sets, counting the calls.
class FakePlatform final : public FileAssociationBox::Platform {
public:
    // The fields are setup and state in one: a test fills them before it builds the box, and a
    // successful call below changes registeredTo and command, so that the box reads the new state
    // back from the same object.
    bool supports = true;
    QString registeredTo;
    QString command;
    QString choice;
    QString refusal; // not empty: both calls fail with it
    // A refused call is listed too, because both methods add their entry before they look at the
    // refusal.
    QStringList calls;

    bool supported() const override { return supports; }
    bool isRegisteredTo(const QString& executable) const override
    {
        // Without the first test an unregistered platform would match an empty executable path,
        // since two empty strings compare equal.
        return !registeredTo.isEmpty() && registeredTo == executable;
    }
    QString registeredCommand() const override { return command; }
    QString userChoice() const override { return choice; }
    bool registerForUser(const QString& executable, const QString& description, QString* error) override
    {
        calls << QStringLiteral("register %1 %2").arg(executable, description);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        registeredTo = executable;
        // The two-argument arg() fills both places in one pass, so the "%1" handed in as text
        // stays as it is: for /a/zevo the command becomes "/a/zevo" "%1", with the quotes.
        command = QStringLiteral("\"%1\" \"%2\"").arg(executable, QStringLiteral("%1"));
        return true;
    }
    bool unregisterForUser(const QString& executable, QString* error) override
    {
        // The path is recorded but not compared with registeredTo: a call that is not refused
        // clears the registration whatever path it gets. The test checks the path through this
        // entry.
        calls << QStringLiteral("unregister %1").arg(executable);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        registeredTo.clear();
        command.clear();
        return true;
    }
};

// Answers the next message box with OK, keeping its title and text.
void answerBox(QString* title, QString* text)
{
    // Must be called before the click that opens the box: the click returns only once the box is
    // closed, so nothing after it could press OK. With an interval of 0 the timer ticks whenever
    // the event loop is free, including the loop the modal box runs.
    auto* timer = new QTimer;
    timer->setInterval(0);
    // Both string pointers are written on a later tick, not during answerBox(), so the caller's
    // strings have to live until the box has been answered.
    QObject::connect(timer, &QTimer::timeout, [timer, title, text] {
        // A tick may come before the box is open, or while another kind of modal widget is active.
        // The cast gives null then, and the timer goes on trying.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that no later tick answers a second box. The timer is in
        // the middle of its own signal here, so it is released with deleteLater() and not deleted
        // directly.
        timer->stop();
        timer->deleteLater();
        *title = box->windowTitle();
        *text = box->text();
        // The last step, because the click closes the box; its title and text have been copied by
        // then.
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the function of the same name. initTestCase() runs before the others wherever it is
// declared, and if it fails they are not run.
class AboutPageTest : public QObject {
    Q_OBJECT

private slots:
    // Before the settings window builds it, the page gives what it writes built.
    void pageCarry()
    {
        Settings off;
        off.update.checkOnStartup = false;
        AboutSettingsPage page;
        // Compares what a built page writes after load() and apply() with what carry gives. Null
        // means that they agree; otherwise the string says what differs and becomes the failure
        // message.
        const char* mismatch = test::carryMismatch(
            off, [&page](const Settings& s) { page.load(s); }, [&page](Settings& s) { page.apply(s); },
            &AboutSettingsPage::carry);
        QVERIFY2(!mismatch, mismatch);
    }
    void initTestCase()
    {
        // The expected texts below contain this name, so it is set before a test builds a page or
        // a box.
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY(fonts::ensureBundled());
    }

    void theTable();
    void theListAndTheFirstNotices();
    void noticesOfARow_data();
    void noticesOfARow();
    void theUpdateSetting();
    void statusTexts_data();
    void statusTexts();
    void registering();
    void aRefusedRegistration();
    void thisPlatformHasNoBox();
};

// 16 rows, 17 with NDI; versions where the libraries report them.
void AboutPageTest::theTable()
{
    // The argument decides whether the NDI row is in the table, so both forms are checked whatever
    // this build contains. The page itself is compared with components() without an argument.
    const QList<AboutSettingsPage::Component> table = AboutSettingsPage::components(false);
    QCOMPARE(table.size(), 16);
    const QList<AboutSettingsPage::Component> withNdi = AboutSettingsPage::components(true);
    QCOMPARE(withNdi.size(), 17);
    QCOMPARE(withNdi.last().name, QStringLiteral("NDI®"));
    // No NDI licence texts are built in, so the row has no notice file.
    QVERIFY(withNdi.last().noticeFiles.isEmpty());
    QVERIFY(withNdi.last().role.contains(QStringLiteral("libndi.so.6")));
    QVERIFY(withNdi.last().role.contains(QStringLiteral("NDI® is a registered trademark of Vizrt NDI AB.")));

    QStringList names;
    for (const AboutSettingsPage::Component& component : table)
        names << component.name;
    // This comparison also guards the fixed indexes below: if a row is added or moved, the test
    // stops here instead of comparing the wrong component. Row 12 is YOLOX-Nano and row 13 is
    // YuNet.
    QCOMPARE(
        names,
        (QStringList{"Qt", "FFmpeg", "FFmpeg (Qt Multimedia)", "LAME", "SRT (libsrt)", "Mbed TLS", "V4L2 · PulseAudio",
                     "speexdsp", "Noto Sans KR", "MET Norway Locationforecast", "기상청 단기예보 조회서비스",
                     "ONNX Runtime", "YOLOX-Nano", "YuNet", "QR Code generator", "Open Media Transport (VMX)"}));
    QCOMPARE(table.at(0).version, QString::fromLatin1(qVersion()));
    // The expected versions come from the libraries at run time, so a newer Qt or FFmpeg needs no
    // change here. Both FFmpeg rows report the same libavutil.
    QCOMPARE(table.at(1).version, QString::fromLatin1(av_version_info()));
    QCOMPARE(table.at(2).version, QString::fromLatin1(av_version_info()));
    QCOMPARE(table.at(2).role, QStringLiteral("Qt Multimedia의 FFmpeg 백엔드로 미디어 파일 디코드·MP4 녹화"));
    QVERIFY(table.at(3).role.contains(QStringLiteral("libmp3lame.so.0")));
    QCOMPARE(table.at(6).licence, QStringLiteral("Linux 구성요소"));
    // The vision rows name the models of the catalogue.
    const QList<vision::ModelInfo> models = vision::models();
    // Makes at(0) and at(1) valid. The order of the catalogue counts as well: its first model
    // belongs to row 12, its second to row 13.
    QCOMPARE(models.size(), 2);
    QCOMPARE(table.at(12).role,
             QStringLiteral("AI 비전: 사람 찾기 모델 (Megvii, ZEVO 안에 그대로 포함). SHA-256 %1. 출처: %2")
                 .arg(models.at(0).sha256, models.at(0).source));
    QVERIFY(table.at(13).role.contains(models.at(1).sha256));
    QVERIFY(table.at(13).role.contains(models.at(1).source));
    // Every notice file the table names but one is built in; the missing
    // one shows as missing.
    for (const AboutSettingsPage::Component& component : table) {
        for (const QString& path : component.noticeFiles) {
            // The excepted file belongs to the ONNX Runtime row; noticesOfARow() checks the line
            // the page shows in its place.
            if (path != QLatin1String(":/licenses/ONNXRuntime-ThirdPartyNotices.txt"))
                QVERIFY2(!AboutSettingsPage::licenceText(path).isEmpty(), qPrintable(path));
        }
    }
    // The counterpart to the loop above: a path that is not built in gives an empty text, so a
    // text that is not empty proves that the file was found.
    QVERIFY(AboutSettingsPage::licenceText(QStringLiteral(":/licenses/none.txt")).isEmpty());
}

// One item per component ("name version — licence"); right after building,
// the Qt notices show.
void AboutPageTest::theListAndTheFirstNotices()
{
    AboutSettingsPage page;
    const QList<AboutSettingsPage::Component> table = AboutSettingsPage::components();
    // The cast is needed because QCOMPARE wants the same type on both sides, and size() of a QList
    // is not an int in Qt 6.
    QCOMPARE(page.componentCount(), int(table.size()));
    auto* list = page.findChild<QListWidget*>();
    QCOMPARE(list->item(0)->text(), QStringLiteral("Qt %1 — LGPL v3").arg(QString::fromLatin1(qVersion())));
    QCOMPARE(list->currentRow(), 0);
    // The Qt row has two files, the LGPL before the GPL, joined with no heading of their own. The
    // whole text is compared, so a change in order or separator fails.
    const QString qt = AboutSettingsPage::licenceText(QStringLiteral(":/licenses/LGPL-3.0.txt"))
        + QLatin1String(kSeparator) + AboutSettingsPage::licenceText(QStringLiteral(":/licenses/GPL-3.0.txt"));
    QCOMPARE(page.shownText(), qt);
    // Shows that the comparison above was not between two empty texts, and that the indent of the
    // licence's first line is kept.
    QVERIFY(page.shownText().startsWith(QStringLiteral("                   GNU LESSER GENERAL PUBLIC LICENSE")));
    // A click on another row shows its notices; a row outside does nothing.
    list->setCurrentRow(rowOf(table, QStringLiteral("QR Code generator")));
    QVERIFY(page.shownText().contains(QStringLiteral("Project Nayuki")));
    // The row count is one past the last row: with 16 components the rows are 0 to 15, and 16 must
    // leave the QR Code notices in place.
    page.showComponent(int(table.size()));
    QVERIFY(page.shownText().contains(QStringLiteral("Project Nayuki")));
}

void AboutPageTest::noticesOfARow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");
    // Used as start and as end, since a row without a notice file shows this sentence alone.
    const QString none = QStringLiteral("운영체제 구성요소: 별도 라이선스 파일 없음");
    QTest::newRow("system services") << "V4L2 · PulseAudio" << none << none;
    QTest::newRow("weather") << "MET Norway Locationforecast" << none << none;
    QTest::newRow("Korean weather") << "기상청 단기예보 조회서비스" << none << none;
    // This row has two notice files, of which the second is not built in. The page names the
    // missing path where its text would stand, and the separator still comes between the two
    // parts.
    QTest::newRow("a missing file") << "ONNX Runtime"
                                    << "ONNX Runtime"
                                    << "(라이선스 파일을 찾을 수 없음: :/licenses/ONNXRuntime-ThirdPartyNotices.txt)";
    // Each text ends with an empty string, so the empty end lets this row check the start alone.
    QTest::newRow("the font") << "Noto Sans KR"
                              << "Noto Sans KR"
                              << "";
    // The line break at the end is part of the check: the page must not trim the notice file.
    QTest::newRow("speech detection") << "speexdsp"
                                      << "speexdsp"
                                      << "SUCH DAMAGE.\n";
}

void AboutPageTest::noticesOfARow()
{
    QFETCH(QString, name);
    QFETCH(QString, starts);
    QFETCH(QString, ends);
    AboutSettingsPage page;
    const int row = rowOf(AboutSettingsPage::components(), name);
    // Stops at a renamed component; setCurrentRow(-1) would merely clear the selection and leave a
    // confusing text failure.
    QVERIFY(row >= 0);
    page.findChild<QListWidget*>()->setCurrentRow(row);
    // The notices can run to many pages, so a failure prints just the 80 characters at the end
    // that was checked.
    QVERIFY2(page.shownText().startsWith(starts), qPrintable(page.shownText().left(80)));
    QVERIFY2(page.shownText().endsWith(ends), qPrintable(page.shownText().right(80)));
    if (name == QLatin1String("ONNX Runtime"))
        QCOMPARE(page.shownText().count(QLatin1String(kSeparator)), 1);
}

// The update box edits "update/checkOnStartup" and nothing else.
void AboutPageTest::theUpdateSetting()
{
    AboutSettingsPage page;
    auto* check = page.findChild<QCheckBox*>(QStringLiteral("checkOnStartup"));
    QVERIFY(check);
    Settings value;
    value.update.checkOnStartup = false;
    page.load(value);
    QVERIFY(!check->isChecked());
    check->setChecked(true);
    Settings out = value;
    page.apply(out);
    QVERIFY(out.update.checkOnStartup);
    // With the one edited field put back, equality with the starting value proves that apply()
    // changed no other setting.
    out.update.checkOnStartup = false;
    QVERIFY(out == value);
}

void AboutPageTest::statusTexts_data()
{
    // The path of the test program itself plays the part of "this copy", since the box asks the
    // platform about the running executable.
    const QString me = QCoreApplication::applicationFilePath();
    const QString mine
        = QStringLiteral("이 PC에서 .zevo 파일은 이 ZEVO(%1)로 열립니다.").arg(QDir::toNativeSeparators(me));
    // The %1 here is no placeholder but the end of the reported command, which the box shows
    // unchanged. An arg() call on this text would replace it.
    const QString other
        = QStringLiteral("설치하지 않은 복사본입니다. 지금 .zevo 파일은 다른 곳의 프로그램으로 열립니다: "
                         "/opt/zevo/zevo %1");
    const QString none
        = QStringLiteral("설치하지 않은 복사본이라 .zevo 파일이 아직 ZEVO와 연결되어 있지 않습니다. 설치한 "
                         "ZEVO는 설치 프로그램이 연결합니다.");
    // Begins with a line break because it is appended to any of the three status texts as a line
    // of its own.
    const QString hint = QStringLiteral("\nWindows에서 .zevo 파일을 다른 앱으로 항상 열도록 골라 두었습니다. 파일을 "
                                        "오른쪽 클릭 > 연결 프로그램에서 ZEVO를 고르세요.");
    QTest::addColumn<QString>("registeredTo");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("registerShown");
    // The three rows for this copy differ in the user's choice alone: an empty choice and
    // "ZEVO.Preset" give no hint, "Other.App" adds it. The button to register stays hidden in all
    // three.
    QTest::newRow("this copy") << me << me << "" << mine << false;
    QTest::newRow("this copy, chosen elsewhere") << me << me << "Other.App" << mine + hint << false;
    QTest::newRow("this copy, chosen here") << me << me << "ZEVO.Preset" << mine << false;
    QTest::newRow("another program") << "/opt/zevo/zevo"
                                     << "/opt/zevo/zevo %1"
                                     << "" << other << true;
    QTest::newRow("another, chosen elsewhere") << "/opt/zevo/zevo"
                                               << "/opt/zevo/zevo %1"
                                               << "Other.App" << other + hint << true;
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << none << true;
    QTest::newRow("nothing, chosen elsewhere") << ""
                                               << ""
                                               << "zevo.preset" << none + hint << true;
}

// The status follows what the platform reports; one of the two buttons shows.
void AboutPageTest::statusTexts()
{
    QFETCH(QString, registeredTo);
    QFETCH(QString, command);
    QFETCH(QString, choice);
    QFETCH(QString, text);
    QFETCH(bool, registerShown);
    FakePlatform platform;
    platform.registeredTo = registeredTo;
    platform.command = command;
    platform.choice = choice;
    // The box uses the fake through a pointer, so the platform is declared first and outlives it.
    // Its fields are filled before this line because the status is read without a refresh() in
    // between.
    FileAssociationBox box(nullptr, &platform);
    QCOMPARE(box.objectName(), QStringLiteral("fileAssociationBox"));
    QCOMPARE(box.statusText(), text);
    // The box is never shown here, so isVisible() would be false for both buttons. isHidden()
    // tells whether the box itself has hidden a button.
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("registerZevo"))->isHidden(), !registerShown);
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("unregisterZevo"))->isHidden(), registerShown);
    // Building the box and reading its status may query the platform but must not register or
    // remove anything.
    QVERIFY(platform.calls.isEmpty());
}

// Registering and removing go to the platform with this executable, log a
// line and show the new state.
void AboutPageTest::registering()
{
    FakePlatform platform;
    FileAssociationBox box(nullptr, &platform);
    // Needed for the isVisible() checks below, which hold only when the parent is shown too.
    box.show();
    const QString me = QCoreApplication::applicationFilePath();
    auto* registerButton = box.findChild<QPushButton*>(QStringLiteral("registerZevo"));
    auto* unregisterButton = box.findChild<QPushButton*>(QStringLiteral("unregisterZevo"));
    // Has to stand before the click. Qt Test fails the function if the announced message does not
    // come, so this checks the log line as well as keeping it out of the output.
    QTest::ignoreMessage(QtInfoMsg,
                         qPrintable(QStringLiteral("File association: .zevo registered for this user to %1")
                                        .arg(QDir::toNativeSeparators(me))));
    QTest::mouseClick(registerButton, Qt::LeftButton);
    // The platform gets the path as Qt writes it, with forward slashes; native separators are for
    // the log line and the status text.
    QCOMPARE(platform.calls, QStringList{QStringLiteral("register %1 ZEVO 프리셋").arg(me)});
    QVERIFY(box.statusText().startsWith(QStringLiteral("이 PC에서 .zevo 파일은 이 ZEVO(")));
    QVERIFY(registerButton->isHidden());
    QVERIFY(unregisterButton->isVisible());
    QTest::ignoreMessage(QtInfoMsg, "File association: .zevo registration of this copy removed");
    QTest::mouseClick(unregisterButton, Qt::LeftButton);
    QCOMPARE(platform.calls.last(), QStringLiteral("unregister %1").arg(me));
    QVERIFY(box.statusText().startsWith(QStringLiteral("설치하지 않은 복사본이라")));
    QVERIFY(registerButton->isVisible());
}

// A refusal is logged and shown in a warning box, and the box keeps the
// state the platform reports.
void AboutPageTest::aRefusedRegistration()
{
    FakePlatform platform;
    platform.refusal = QStringLiteral("access denied");
    FileAssociationBox box(nullptr, &platform);
    box.show();
    const QString before = box.statusText();
    QString title;
    QString text;
    // Installed before the click, and once for each expected box, because the timer stops after
    // its first answer.
    answerBox(&title, &text);
    QTest::ignoreMessage(QtWarningMsg, "File association: access denied");
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("registerZevo")), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("파일 연결"));
    QCOMPARE(text, QStringLiteral(".zevo 파일을 연결하지 못했습니다: access denied"));
    QCOMPARE(box.statusText(), before);

    // The box is not told when the fake's fields change; refresh() makes it read the platform
    // again. Now this copy counts as registered, which brings up the button to remove it.
    platform.registeredTo = QCoreApplication::applicationFilePath();
    box.refresh();
    answerBox(&title, &text);
    QTest::ignoreMessage(QtWarningMsg, "File association: access denied");
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("unregisterZevo")), Qt::LeftButton);
    QCOMPARE(text, QStringLiteral(".zevo 파일 연결을 해제하지 못했습니다: access denied"));
    // The refused call left registeredTo as it was, so the copy still counts as registered and the
    // same button has to stay.
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("unregisterZevo"))->isVisible());
}

// The box is wanted only where registration is supported and this copy
// carries no frameworks of its own; this platform supports none, so the
// About page has no such section, and a registration fails.
void AboutPageTest::thisPlatformHasNoBox()
{
    FakePlatform platform;
    // The second argument says whether this copy carries its own frameworks. Both conditions are
    // tried one at a time, so each is seen to rule out the box by itself.
    QVERIFY(FileAssociationBox::wanted(platform, false));
    QVERIFY(!FileAssociationBox::wanted(platform, true));
    platform.supports = false;
    QVERIFY(!FileAssociationBox::wanted(platform, false));
    QVERIFY(!FileAssociationBox::wanted());
    AboutSettingsPage page;
    QVERIFY(!page.findChild<FileAssociationBox*>());
    QString error;
    // Called directly, since no box leads to it here. The call must report failure with a reason
    // and not pass for a registration.
    QVERIFY(!FileAssociationBox::systemPlatform().registerForUser(QCoreApplication::applicationFilePath(),
                                                                  QStringLiteral("ZEVO 프리셋"), &error));
    QCOMPARE(error, QStringLiteral("not supported on this platform"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AboutPageTest)
#include "tst_aboutpage.moc"
