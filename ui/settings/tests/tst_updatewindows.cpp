// The update dialog and the About page's update box, offscreen, against
// loopback servers: the dialog's state table per state and context, its
// texts, downloads that fail or are cancelled, staging on the worker (a
// stand-in staging where the test needs one, the installer's own for a
// development copy), Escape in each state, the release notes and the
// language they are picked for, the start-up dialog without a display; the
// box's check results, its switch, the live-activity refusal and the
// install that closes the windows or is cancelled by a main window that
// stays open.
#include "engine/settings/settings.h"
#include "i18n/languages.h"
#include "platform/net/tests/loopbackpeers.h"
#include "ui/settings/aboutupdatebox.h"
#include "ui/settings/updatedialog.h"
#include "update/installer.h"
#include "update/manifestfetcher.h"
#include "update/pendinginstall.h"
#include "update/session.h"
#include "update/tests/installlayout.h"
#include "update/tests/loopbackserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolv;
using namespace tolv::update;
using namespace tolv::update::test;
using tolv::platform::net::test::closedPort;
namespace install = tolv::platform::updateinstall;

// QVariant carries these enums through the data columns, QFETCH and the signal spies. The macro
// specialises a Qt template, so it has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(tolv::update::Need)
Q_DECLARE_METATYPE(tolv::update::UpdateDialog::Context)
Q_DECLARE_METATYPE(tolv::update::UpdateDialog::State)

namespace {

// The expected texts are spelled out in Korean, the language init() installs, and compared whole.
// A change of wording in the dialog or in the Korean catalogue has to be repeated here.
const QString kPrompt = QStringLiteral(
    "[지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 새 버전으로 다시 엽니다. [나중에]를 누르면 지금 버전으로 "
    "시작합니다.");
const QString kPromptMandatory = QStringLiteral(
    "이 업데이트를 설치해야 ZEVO를 쓸 수 있습니다. [지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 새 버전으로 "
    "다시 엽니다.");
const QString kPromptSettings
    = QStringLiteral("내려받아 확인한 다음 ZEVO를 닫고 설치합니다. 설치가 끝나면 새 버전이 열립니다.");
// Begins with a space because it is appended straight to kPromptSettings in the row for a
// mandatory update from the settings.
const QString kMandatoryNext = QStringLiteral(" 다음에 시작할 때는 이 업데이트를 꼭 설치해야 합니다.");
const QString kPreparing = QStringLiteral("내려받은 파일을 확인했습니다(크기·SHA-256). 설치를 준비하는 중...");
const QString kReady
    = QStringLiteral("준비가 끝났습니다. [닫고 설치]를 누르면 ZEVO를 닫고 설치한 뒤 새 버전으로 다시 엽니다.");
const QString kManual = QStringLiteral(
    "ZEVO를 자동으로 바꾸지 못했습니다(폴더 권한 또는 설치하지 않은 복사본). 내려받은 패키지가 있는 폴더를 열었습니다: "
    "패키지를 풀어 그 안의 \"ZEVO\" 폴더를 설치한 ZEVO 폴더 위에 덮어쓴 뒤 ZEVO를 다시 여세요.");

// Not a real package, just bytes with a known size and hash. 300000 / 1048576 is 0.286, which the
// dialog shows as "0.3 MB".
const QByteArray kPackage(300000, 'p');

// Lower-case hex, 64 characters, in the form both the Manifest struct and the served JSON carry.
QByteArray sha256Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A manifest of 0.2.0 whose linux download is the package on the server.
Manifest manifestOn(const LoopbackServer& server, const QByteArray& path = "/ZEVO-0.2.0.tar")
{
    // The address comes from the running server, so the server must be listening before this is
    // called. Size and hash describe kPackage whatever the path, which lets a test point at
    // /short.tar or /missing.tar and get a mismatch or a 404.
    Manifest manifest;
    manifest.schema = 1;
    manifest.latest = QStringLiteral("0.2.0");
    manifest.minimum = QStringLiteral("0.1.0");
    manifest.notes = {{QStringLiteral("en"), QStringLiteral("Fixes")}, {QStringLiteral("ko"), QStringLiteral("수정")}};
    Asset asset;
    asset.url = QUrl(QString::fromLatin1(server.url(path)));
    asset.sha256 = sha256Of(kPackage);
    asset.size = kPackage.size();
    manifest.platforms.insert(QStringLiteral("linux"), asset);
    return manifest;
}

// Found by object name, so the name is part of what the tests rely on: a renamed button gives null
// here and the callers use the result without a check. Click it again after a state change and it
// does what its new text says.
QPushButton* primaryOf(QWidget& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("updatePrimary"));
}

QPushButton* secondaryOf(QWidget& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("updateSecondary"));
}

// Reads the text whether or not the label is visible; stateTable() checks the visibility.
QString detailOf(QWidget& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("updateDetail"))->text();
}

// A successful staging that touches no disk. The downloaded file's path is passed through as
// imagePath, so a test can follow it from the download to the pending install; the /apps paths are
// merely compared.
install::Prepared stagedResult(const QString& path)
{
    install::Prepared prepared;
    prepared.ok = true;
    prepared.fromVersion = QStringLiteral("0.1.29");
    prepared.toVersion = QStringLiteral("0.2.0");
    prepared.imagePath = path;
    prepared.stagedBundle = QStringLiteral("/apps/.ZEVO-0.2.0-new");
    prepared.bundlePath = QStringLiteral("/apps/ZEVO");
    prepared.mode = InstallMode::AppBundle;
    return prepared;
}

// A main window that refuses to close while locked, and takes a close but
// waits while files are still being written, as the shell's does.
class MainStandIn : public QMainWindow {
public:
    // Refuses every close for as long as it is set, and wins over writing.
    bool locked = false;
    // Puts the close off: the test clears it and closes the window again, as if the files were
    // done.
    bool writing = false;

protected:
    // Both refusals ignore the event in the same way, so the closeWaiting property is what tells
    // them apart. It is true for a close put off by writing and false when the window is locked or
    // the close is accepted. It is set on each attempt, so an old value does not linger.
    void closeEvent(QCloseEvent* event) override
    {
        setProperty("closeWaiting", !locked && writing);
        if (locked || writing)
            event->ignore();
        else
            event->accept();
    }
};

} // namespace

// The tests share one server and one home folder, and they change state that belongs to the whole
// process: the session, the pending install, the installer's tools, the language and the download
// folder. init() resets what a test may leave behind, and a test that swaps the tools puts them
// back itself.
class UpdateWindowsTest : public QObject {
    Q_OBJECT

private:
    // Holds the temporary folder, the opener script, its record and the settings file; the
    // destructor removes it all.
    QTemporaryDir home_;
    std::unique_ptr<LoopbackServer> server_;
    // What the server answers for the manifest, and whether it answers
    // downloads at all.
    QByteArray manifestBody_;
    // Set before the click that starts a download, since the server's handler reads it per
    // request. init() turns it off again.
    bool silentDownloads_ = false;
    QString openerRecord_;

    // The package requests the server has had.
    int downloadRequests() const
    {
        // Counts since the server started, as init() does not clear its list; tests take a count
        // first and compare with that. The space after the name ends the match, so /latest.json,
        // /short.tar and /missing.tar do not count.
        int count = 0;
        for (const QByteArray& request : server_->requests())
            count += request.startsWith("GET /ZEVO-0.2.0.tar ") ? 1 : 0;
        return count;
    }
    // Points the manifest address at the test server and lets loopback downloads through. The "no
    // loopback" row of downloadFailures() shows the other side: with a plain Session() the same
    // download address is refused.
    void useLoopbackSession()
    {
        setSession(makeSession(QString::fromLatin1(server_->url("/latest.json")), true, false,
                               QStringLiteral("test copy"), QByteArray()));
    }
    // Without linux the same download is listed under macos, so the manifest stays well formed and
    // lacks nothing but this system's entry. The values are pasted in unescaped, so pass plain
    // version numbers.
    QByteArray manifestJson(const QByteArray& latest, const QByteArray& minimum, bool withLinux = true) const
    {
        return "{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"" + latest + "\", \"minimum\": \"" + minimum
            + "\", \"platforms\": {\"" + (withLinux ? "linux" : "macos") + "\": {\"url\": \""
            + server_->url("/ZEVO-0.2.0.tar") + "\", \"sha256\": \"" + sha256Of(kPackage) + "\", \"size\": "
            + QByteArray::number(kPackage.size()) + "}}}";
    }

private slots:
    // Runs once, before the first init(). The order matters: the home must exist before paths are
    // made in it, and the server must listen before init() asks it for its address.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Qt takes its temporary path from TMPDIR on Unix. Setting it first keeps temporary files
        // inside the test's home, and the folder has to be created because QTemporaryDir makes
        // just the top one.
        qputenv("TMPDIR", QFile::encodeName(home_.path() + QStringLiteral("/tmp")));
        QDir().mkpath(home_.path() + QStringLiteral("/tmp"));
        // The handler reads the members when a request arrives, so a test may set manifestBody_ or
        // silentDownloads_ after the server is up, as long as it does so before the request.
        server_ = std::make_unique<LoopbackServer>([this](const QByteArray& path) {
            if (path == "/latest.json")
                return Answer::ok(manifestBody_);
            if (path == "/ZEVO-0.2.0.tar") {
                Answer answer = Answer::ok(kPackage);
                // A silent answer leaves the request recorded but the download pending, which
                // gives the cancel tests time to act.
                answer.silent = silentDownloads_;
                return answer;
            }
            // 1000 bytes where the manifest promises 300000, for the size failure.
            if (path == "/short.tar")
                return Answer::ok(kPackage.left(1000));
            // Also what /missing.tar gets in downloadFailures().
            return Answer::status404();
        });
        QVERIFY(server_->listen());
        openerRecord_ = home_.path() + QStringLiteral("/opened.txt");
        // Replaces the program that opens folders with a script that records its arguments, so no
        // file manager starts during the run and the test can read what would have been opened.
        install::Tools tools;
        tools.opener = home_.path() + QStringLiteral("/tools/open");
        QVERIFY(writeScript(tools.opener, recordingProgram(openerRecord_)));
        install::setTools(tools);
    }
    // QtTest calls this before every test function and again before each data row, so rows do not
    // see each other's downloads or pending installs.
    void init()
    {
        QDir(downloadFolder()).removeRecursively();
        // The "disk" row puts a plain file where the folder belongs, and removeRecursively() does
        // not deal with that. On a real folder this call simply fails.
        QFile::remove(downloadFolder());
        QFile::remove(openerRecord_);
        silentDownloads_ = false;
        clearPendingInstall();
        // Needed again each time because downloadFailures() and boxCheck() set sessions of their
        // own.
        useLoopbackSession();
        // releaseNotes() changes the language, while the texts expected elsewhere are Korean.
        i18n::install(QStringLiteral("ko"));
    }

    // --- the dialog ---
    void stateTable_data()
    {
        // One row per look of the dialog. The later button depends on both need and context: a
        // mandatory update reads Quit at start but Later from the settings, where the program is
        // already running.
        QTest::addColumn<UpdateDialog::Context>("context");
        QTest::addColumn<Need>("need");
        QTest::addColumn<UpdateDialog::State>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("primary"); // empty: hidden
        QTest::addColumn<QString>("secondary"); // empty: hidden
        QTest::addColumn<QString>("shown"); // the other widgets shown: b(ar), p(rogress line), d(etail)
        using D = UpdateDialog;
        QTest::newRow("prompt, start, optional") << D::Startup << Need::Optional << D::Prompt << kPrompt
                                                 << "지금 업데이트" << "나중에" << "";
        QTest::newRow("prompt, start, mandatory") << D::Startup << Need::Mandatory << D::Prompt << kPromptMandatory
                                                  << "지금 업데이트" << "종료" << "";
        QTest::newRow("prompt, settings, optional") << D::SettingsPage << Need::Optional << D::Prompt
                                                    << kPromptSettings << "지금 업데이트" << "나중에" << "";
        // From the settings a mandatory update can still be put off, so the prompt adds that the
        // next start will insist on it.
        QTest::newRow("prompt, settings, mandatory") << D::SettingsPage << Need::Mandatory << D::Prompt
                                                     << kPromptSettings + kMandatoryNext << "지금 업데이트" << "나중에"
                                                     << "";
        QTest::newRow("downloading, start, optional")
            << D::Startup << Need::Optional << D::Downloading << "내려받는 중..." << "" << "취소" << "bp";
        QTest::newRow("downloading, start, mandatory")
            << D::Startup << Need::Mandatory << D::Downloading << "내려받는 중..." << "" << "취소하고 종료" << "bp";
        QTest::newRow("downloading, settings, mandatory")
            << D::SettingsPage << Need::Mandatory << D::Downloading << "내려받는 중..." << "" << "취소" << "bp";
        // Neither button is shown while preparing, as this step cannot be cancelled;
        // escapeWhilePreparingIsIgnored() checks the keyboard and the window's close.
        QTest::newRow("preparing") << D::Startup << Need::Optional << D::Preparing << kPreparing << "" << "" << "b";
        QTest::newRow("ready") << D::SettingsPage << Need::Mandatory << D::Ready << kReady << "닫고 설치" << "나중에"
                               << "";
        QTest::newRow("error, start, mandatory") << D::Startup << Need::Mandatory << D::Error << "the caller's"
                                                 << "다시 시도" << "종료" << "d";
        QTest::newRow("error, settings") << D::SettingsPage << Need::Optional << D::Error << "the caller's"
                                         << "다시 시도" << "나중에" << "d";
        QTest::newRow("manual") << D::Startup << Need::Optional << D::Manual << kManual << "확인" << "" << "d";
    }
    void stateTable()
    {
        QFETCH(UpdateDialog::Context, context);
        QFETCH(Need, need);
        QFETCH(UpdateDialog::State, state);
        QFETCH(QString, message);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, shown);
        UpdateDialog dialog(manifestOn(*server_), need, context);
        // Shown before the checks because isVisible() is false for every child of a hidden window,
        // which would make the rows with hidden widgets pass for the wrong reason.
        dialog.show();
        // Made after show(), so it counts just the change under test. The prompt rows expect one
        // signal as well, so setting the state sends it there too.
        QSignalSpy states(&dialog, &UpdateDialog::stateChanged);
        // Error carries a message and a detail from its caller, so it is entered through
        // showError() and not through setState().
        if (state == UpdateDialog::Error)
            dialog.showError(QStringLiteral("the caller's"), QStringLiteral("why"));
        else
            dialog.setState(state);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).value<UpdateDialog::State>(), state);
        QCOMPARE(dialog.state(), state);
        QCOMPARE(dialog.messageText(), message);
        QCOMPARE(primaryOf(dialog)->isVisible(), !primary.isEmpty());
        // Checked even where the button is hidden, so that it is usable as soon as a later state
        // shows it.
        QVERIFY(primaryOf(dialog)->isEnabled());
        if (!primary.isEmpty())
            QCOMPARE(primaryOf(dialog)->text(), primary);
        QCOMPARE(secondaryOf(dialog)->isVisible(), !secondary.isEmpty());
        if (!secondary.isEmpty())
            QCOMPARE(secondaryOf(dialog)->text(), secondary);
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("updateProgress"));
        QCOMPARE(bar->isVisible(), shown.contains(QLatin1Char('b')));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("updateProgressLine"))->isVisible(),
                 shown.contains(QLatin1Char('p')));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("updateDetail"))->isVisible(),
                 shown.contains(QLatin1Char('d')));
        // The total is known from the manifest before a byte has arrived, and no speed is shown
        // until showProgress() is called.
        if (state == UpdateDialog::Downloading) {
            QCOMPARE(dialog.progressText(), QStringLiteral("0.0 MB / 0.3 MB"));
            QCOMPARE(dialog.progressValue(), 0);
        }
        // A maximum of 0 is how QProgressBar shows work of unknown length.
        if (state == UpdateDialog::Preparing)
            QCOMPARE(bar->maximum(), 0); // busy
    }

    // The manifest names 0.2.0 and 0.1.0, so 0.1.29 is the running program's own version. These
    // rows, and the "up to date" row of boxCheck_data(), have to follow when it is raised.
    void headerLines_data()
    {
        QTest::addColumn<UpdateDialog::Context>("context");
        QTest::addColumn<Need>("need");
        QTest::addColumn<QString>("version");
        QTest::newRow("start, optional") << UpdateDialog::Startup << Need::Optional << "지금 버전 0.1.29 · 선택 업데이트";
        QTest::newRow("settings, mandatory")
            << UpdateDialog::SettingsPage << Need::Mandatory << "지금 버전 0.1.29 · 꼭 설치해야 하는 업데이트";
    }
    void headerLines()
    {
        QFETCH(UpdateDialog::Context, context);
        QFETCH(Need, need);
        QFETCH(QString, version);
        UpdateDialog dialog(manifestOn(*server_), need, context);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ZEVO 업데이트"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.minimumWidth(), 560);
        QCOMPARE(dialog.titleText(), QStringLiteral("ZEVO 0.2.0이(가) 나왔습니다"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("updateVersion"))->text(), version);
        // Enter starts the update. The later button must not be autoDefault, because QDialog would
        // otherwise make it the default as soon as it gets the focus, and Enter would then put the
        // update off.
        QVERIFY(primaryOf(dialog)->isDefault());
        QVERIFY(!secondaryOf(dialog)->autoDefault());
        // The outcome before any choice, so a dialog that ends without one lets the program go on.
        QCOMPARE(dialog.outcome(), int(UpdateDialog::Continue));
    }

    void noLinuxDownloadGoesToError()
    {
        Manifest manifest = manifestOn(*server_);
        // take() removes the linux entry as it hands it over, so the manifest still has a
        // download, but none for this system.
        manifest.platforms.insert(QStringLiteral("macos"), manifest.platforms.take(QStringLiteral("linux")));
        UpdateDialog dialog(manifest, Need::Mandatory, UpdateDialog::Startup);
        dialog.show();
        const int requests = downloadRequests();
        // The first click is Update Now, the second Try Again. Both must end in the same error, so
        // trying again looks the platform up anew and does not slip past the check.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
            QCOMPARE(dialog.state(), UpdateDialog::Error);
            QCOMPARE(dialog.messageText(), QStringLiteral("이 운영체제용 파일이 목록에 없습니다."));
            QCOMPARE(detailOf(dialog), QStringLiteral("linux"));
        }
        // The missing entry is noticed before anything is sent.
        QCOMPARE(downloadRequests(), requests);
        // Quit, as the later button reads for a mandatory update at start.
        QTest::mouseClick(secondaryOf(dialog), Qt::LeftButton);
        QCOMPARE(dialog.outcome(), int(UpdateDialog::Quit));
        QVERIFY(!dialog.isVisible());
    }

    void cancellingADownload_data()
    {
        QTest::addColumn<UpdateDialog::Context>("context");
        QTest::addColumn<Need>("need");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("quits");
        // Cancelling ends the program in one case, a mandatory update at start. In the others the
        // dialog goes back to its prompt and stays open. Escape must do the same as the button.
        QTest::newRow("optional at start") << UpdateDialog::Startup << Need::Optional << false << false;
        QTest::newRow("optional at start, Escape") << UpdateDialog::Startup << Need::Optional << true << false;
        QTest::newRow("mandatory from the settings") << UpdateDialog::SettingsPage << Need::Mandatory << false << false;
        QTest::newRow("mandatory at start") << UpdateDialog::Startup << Need::Mandatory << false << true;
        QTest::newRow("mandatory at start, Escape") << UpdateDialog::Startup << Need::Mandatory << true << true;
    }
    void cancellingADownload()
    {
        QFETCH(UpdateDialog::Context, context);
        QFETCH(Need, need);
        QFETCH(bool, byEscape);
        QFETCH(bool, quits);
        // Without this the small package could arrive before the cancel.
        silentDownloads_ = true;
        UpdateDialog dialog(manifestOn(*server_), need, context);
        dialog.show();
        const int requests = downloadRequests();
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QCOMPARE(dialog.state(), UpdateDialog::Downloading);
        // Waits until the server has the request, so the cancel hits a transfer under way and not
        // one still to be sent.
        QTRY_COMPARE(downloadRequests(), requests + 1);
        // Must be announced before the cancel. QtTest fails the test if the message does not come,
        // so this also checks that a cancel is logged.
        QTest::ignoreMessage(QtWarningMsg, "Update: download failed: cancelled");
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(secondaryOf(dialog), Qt::LeftButton);
        // Compared without waiting: the cancel takes effect within the key press or click itself.
        QCOMPARE(dialog.isVisible(), !quits);
        if (quits) {
            QCOMPARE(dialog.outcome(), int(UpdateDialog::Quit));
        } else {
            QCOMPARE(dialog.state(), UpdateDialog::Prompt);
            QCOMPARE(primaryOf(dialog)->text(), QStringLiteral("지금 업데이트"));
            QCOMPARE(dialog.outcome(), int(UpdateDialog::Continue));
        }
        // A cancelled download leaves no partial file behind.
        QVERIFY(entriesOf(downloadFolder()).isEmpty());
    }

    void progressAndSizes()
    {
        // A megabyte is 1048576 bytes here, shown with one decimal: 1572864 / 1048576 is 1.5.
        QCOMPARE(UpdateDialog::sizeText(1048576), QStringLiteral("1.0 MB"));
        QCOMPARE(UpdateDialog::sizeText(0), QStringLiteral("0.0 MB"));
        QCOMPARE(UpdateDialog::sizeText(1572864), QStringLiteral("1.5 MB"));
        UpdateDialog dialog(manifestOn(*server_), Need::Optional, UpdateDialog::Startup);
        dialog.setState(UpdateDialog::Downloading);
        // A total of 0 must leave the bar at 0 and not divide by it.
        dialog.showProgress(524288, 0, 0);
        QCOMPARE(dialog.progressValue(), 0);
        QCOMPARE(dialog.progressText(), QStringLiteral("0.5 MB / 0.0 MB · 0.0 MB/s"));
        // The bar counts in thousandths: 786432 / 1048576 is 0.75, so 750, while the text rounds
        // the same amount to 0.8 MB. The speed is a fraction of a byte above 1.5 MB/s and still
        // reads 1.5.
        dialog.showProgress(786432, 1048576, 1572864.9);
        QCOMPARE(dialog.progressValue(), 750);
        QCOMPARE(dialog.progressText(), QStringLiteral("0.8 MB / 1.0 MB · 1.5 MB/s"));
    }

    void stagingAtStartNeverShowsReady()
    {
        UpdateDialog dialog(manifestOn(*server_), Need::Mandatory, UpdateDialog::Startup);
        QStringList staged;
        // The list is written on the worker without a lock. That holds because exec() returns
        // after the dialog has taken the worker's result, and the test reads the list after that.
        dialog.setPrepare([&staged](const QString& path) {
            staged.append(path); // on the worker; read after the dialog has its result
            return stagedResult(path);
        });
        QSignalSpy states(&dialog, &UpdateDialog::stateChanged);
        // exec() blocks in its own event loop, so the click is queued beforehand and delivered
        // once that loop runs.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(primaryOf(dialog), Qt::LeftButton); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.outcome(), int(UpdateDialog::Install));
        QList<UpdateDialog::State> seen;
        for (const QList<QVariant>& signal : states)
            seen.append(signal.at(0).value<UpdateDialog::State>());
        // At start there is no window to close first, so the dialog accepts as soon as staging
        // succeeds and skips Ready.
        QCOMPARE(seen, (QList<UpdateDialog::State>{UpdateDialog::Downloading, UpdateDialog::Preparing}));
        const QString path = downloadFolder() + QStringLiteral("/ZEVO-0.2.0.tar");
        // Staged once, with the file name taken from the download address.
        QCOMPARE(staged, QStringList{path});
        // The package is still there after the dialog has closed, and the pending install refers
        // to it by this path.
        QCOMPARE(readBytes(path), kPackage);
        // Set by the time exec() returns, with each field taken over from the staging result.
        const PendingInstall pending = pendingInstall();
        QCOMPARE(pending.imagePath, path);
        QCOMPARE(pending.stagedBundle, QStringLiteral("/apps/.ZEVO-0.2.0-new"));
        QCOMPARE(pending.bundlePath, QStringLiteral("/apps/ZEVO"));
        QCOMPARE(pending.toVersion, QStringLiteral("0.2.0"));
        QCOMPARE(pending.mode, InstallMode::AppBundle);
    }

    void stagingFromTheSettingsIsReady()
    {
        UpdateDialog dialog(manifestOn(*server_), Need::Optional, UpdateDialog::SettingsPage);
        dialog.setPrepare([](const QString& path) { return stagedResult(path); });
        dialog.show();
        // From the settings the dialog stops at Ready, because the program has open windows and
        // the user decides when they close.
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QTRY_COMPARE(dialog.state(), UpdateDialog::Ready);
        QVERIFY(pendingInstall().imagePath.isEmpty()); // set only by Close and Install
        // Later clears it and goes on; Close and Install sets it.
        {
            UpdateDialog later(manifestOn(*server_), Need::Optional, UpdateDialog::SettingsPage);
            later.setPrepare([](const QString& path) { return stagedResult(path); });
            later.show();
            // Stands for an install left from before. Escape at Ready means Later and must clear
            // it, even though this dialog did not set it.
            PendingInstall earlier;
            earlier.imagePath = QStringLiteral("/earlier.tar");
            setPendingInstall(earlier);
            QTest::mouseClick(primaryOf(later), Qt::LeftButton);
            QTRY_COMPARE(later.state(), UpdateDialog::Ready);
            QTest::keyClick(&later, Qt::Key_Escape);
            QCOMPARE(later.outcome(), int(UpdateDialog::Continue));
            QVERIFY(pendingInstall().imagePath.isEmpty());
        }
        // The first dialog kept its own staging result while the second one cleared the shared
        // pending install, so Close and Install can still set it.
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QCOMPARE(dialog.outcome(), int(UpdateDialog::Install));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(pendingInstall().stagedBundle, QStringLiteral("/apps/.ZEVO-0.2.0-new"));
    }

    void escapeWhilePreparingIsIgnored()
    {
        UpdateDialog dialog(manifestOn(*server_), Need::Optional, UpdateDialog::Startup);
        // Shared between the test and the lambda, so the semaphore lives as long as either still
        // uses it, even if the test returns first.
        auto release = std::make_shared<QSemaphore>();
        // Holds the worker until the test lets it go, which keeps the dialog in Preparing for as
        // long as the checks need. It then reports a failure, since ok is not set.
        dialog.setPrepare([release](const QString&) {
            release->acquire();
            install::Prepared failed;
            failed.error = QStringLiteral("broken package");
            return failed;
        });
        dialog.show();
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QTRY_COMPARE(dialog.state(), UpdateDialog::Preparing);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Closing the window goes another way than Escape, so both are tried; neither may hide the
        // dialog while the worker is busy.
        dialog.close();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.state(), UpdateDialog::Preparing);
        // Announced before the release, as the failure may be logged as soon as the worker goes
        // on.
        QTest::ignoreMessage(QtWarningMsg, "Update: preparing failed: broken package");
        release->release();
        QTRY_COMPARE(dialog.state(), UpdateDialog::Error);
        QCOMPARE(dialog.messageText(), QStringLiteral("설치를 준비하지 못했습니다."));
        QCOMPARE(detailOf(dialog), QStringLiteral("broken package"));
        // Try Again downloads afresh.
        dialog.setPrepare([](const QString& path) { return stagedResult(path); });
        // The new staging function was set while the dialog stood at Error, and the retry must use
        // it. This is the start-up context, so success leads straight to Install.
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QTRY_COMPARE(dialog.outcome(), int(UpdateDialog::Install));
    }

    void downloadFailures_data()
    {
        QTest::addColumn<QByteArray>("path"); // on the server
        QTest::addColumn<QString>("change"); // "sha", "size", "no loopback", "folder"
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail"); // its start
        // Each row pairs a cause with its own message and the start of the detail. The rest of the
        // detail, such as the actual hash or the path, varies from run to run and is left out.
        QTest::newRow("hash") << QByteArray("/ZEVO-0.2.0.tar") << "sha"
                              << "내려받은 파일이 손상되었습니다(SHA-256이 맞지 않음). 파일을 지웠습니다."
                              << "SHA-256 ";
        // Here the server's file is shorter than the manifest says, and the detail shows that the
        // announced length already gives it away.
        QTest::newRow("size") << QByteArray("/short.tar") << ""
                              << "내려받은 파일의 크기가 맞지 않습니다. 파일을 지웠습니다." << "server sends 1000 bytes";
        // Any other answer than the file counts as a network failure to the user; the status goes
        // into the detail.
        QTest::newRow("network") << QByteArray("/missing.tar") << ""
                                 << "내려받지 못했습니다. 인터넷 연결을 확인하고 다시 시도하세요." << "HTTP 404";
        QTest::newRow("not allowed") << QByteArray("/ZEVO-0.2.0.tar") << "no loopback"
                                     << "허용되지 않은 주소입니다. " + updateHost() + "의 https 주소만 받습니다."
                                     << "download URL not allowed: ";
        QTest::newRow("disk") << QByteArray("/ZEVO-0.2.0.tar") << "folder" << "임시 폴더에 쓸 수 없습니다."
                              << "download folder ";
    }
    void downloadFailures()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        Manifest manifest = manifestOn(*server_, path);
        // The server still sends the right bytes, so the size matches and the hash check is what
        // fails.
        if (change == QLatin1String("sha"))
            manifest.platforms[QStringLiteral("linux")].sha256 = QByteArray(64, '0');
        // Replaces the session init() set up, so the loopback address is no longer accepted.
        // init() restores it for the next row.
        if (change == QLatin1String("no loopback"))
            setSession(Session());
        // A plain file under the folder's name keeps the folder from being created.
        if (change == QLatin1String("folder"))
            QVERIFY(writeBytes(downloadFolder(), "not a folder"));
        UpdateDialog dialog(manifest, Need::Optional, UpdateDialog::SettingsPage);
        dialog.show();
        // The pattern leaves the reason open because it differs by row; the detail check below
        // covers it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Update: download failed: ")));
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QTRY_COMPARE(dialog.state(), UpdateDialog::Error);
        QCOMPARE(dialog.messageText(), message);
        QVERIFY2(detailOf(dialog).startsWith(detail), qPrintable(detailOf(dialog)));
        QCOMPARE(primaryOf(dialog)->text(), QStringLiteral("다시 시도"));
        // A failed download must leave nothing in the folder. The "disk" row has a file there
        // instead of a folder, so there is nothing to list.
        if (change != QLatin1String("folder"))
            QVERIFY(entriesOf(downloadFolder()).isEmpty());
        QFile::remove(downloadFolder());
    }

    void releaseNotes_data()
    {
        QTest::addColumn<QString>("language");
        // A flat list of pairs, which keeps the rows short: {"en", "Fixes", "ko", "수정"} makes two
        // notes.
        QTest::addColumn<QStringList>("notes"); // language, text, ...
        QTest::addColumn<QString>("shown");
        // Blanks around the text are trimmed.
        QTest::newRow("Korean") << "ko" << QStringList{"en", "Fixes", "ko", "  수정  "} << "수정";
        QTest::newRow("Japanese catalogue") << "ja" << QStringList{"en", "Fixes", "ja", "修正"} << "修正";
        // The manifest's notes are keyed by the bare language, so zh_CN has to find "zh".
        QTest::newRow("Chinese takes zh") << "zh_CN" << QStringList{"en", "Fixes", "zh", "修复"} << "修复";
        // Without German notes English is taken, although Korean ones are there too.
        QTest::newRow("German falls back to English") << "de" << QStringList{"en", "Fixes", "ko", "수정"} << "Fixes";
        // The placeholder is in the language of the interface. Notes made of nothing but blanks
        // count as missing in the same way.
        QTest::newRow("no notes") << "ko" << QStringList{} << "(안내 없음)";
        QTest::newRow("only blanks") << "en" << QStringList{"en", " \n\t "} << "(no notes)";
    }
    void releaseNotes()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, notes);
        QFETCH(QString, shown);
        QVERIFY(i18n::install(language));
        QCOMPARE(UpdateDialog::uiLanguage(), language);
        Manifest manifest = manifestOn(*server_);
        manifest.notes.clear();
        // i + 1 keeps the last pair whole, and an empty list adds nothing.
        for (int i = 0; i + 1 < notes.size(); i += 2)
            manifest.notes.insert(notes.at(i), notes.at(i + 1));
        UpdateDialog dialog(manifest, Need::Optional, UpdateDialog::Startup);
        QCOMPARE(dialog.notesText(), shown);
    }

    // The notes are picked by this name, so each catalogue must report its own code. They are
    // installed one after another, which also shows that each replaces the one before.
    void everyCatalogueNamesItsLanguage()
    {
        for (const char* code : {"en", "ja", "zh_CN", "de", "fr", "es", "ko"}) {
            QVERIFY(i18n::install(QLatin1String(code)));
            QCOMPARE(UpdateDialog::uiLanguage(), QLatin1String(code));
        }
    }

    void developmentCopyWithAnOverrideEndsInManual_data()
    {
        QTest::addColumn<bool>("opener");
        QTest::newRow("package opened") << true;
        QTest::newRow("no opener") << false;
    }
    void developmentCopyWithAnOverrideEndsInManual()
    {
        QFETCH(bool, opener);
        // The tools belong to the whole process, so the original set is kept and put back once the
        // dialog has used it.
        const install::Tools tools = install::tools();
        if (!opener) {
            install::Tools missing = tools;
            missing.opener = home_.path() + QStringLiteral("/no-opener");
            install::setTools(missing);
        }
        // This test runs from the build tree: a development copy.
        QVERIFY(!install::current().installed);
        // No staging function is set here, so the installer's own runs, finds a development copy
        // and declines to replace it.
        UpdateDialog dialog(manifestOn(*server_), Need::Mandatory, UpdateDialog::Startup);
        dialog.show();
        if (!opener)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Update: cannot open %1").arg(downloadFolder())));
        QTest::mouseClick(primaryOf(dialog), Qt::LeftButton);
        QTRY_COMPARE(dialog.state(), UpdateDialog::Manual);
        install::setTools(tools);
        QCOMPARE(dialog.messageText(), kManual);
        const QString reason
            = QStringLiteral("%1 is a development bundle; not replaced").arg(install::current().bundlePath);
        // When the folder cannot be opened either, that is added to the reason and does not
        // replace it. The message stays the same in both rows.
        QCOMPARE(detailOf(dialog), opener ? reason : reason + QStringLiteral("; cannot open ") + downloadFolder());
        // The opener is a separate process, so its record may appear a little after the dialog has
        // changed state. It gets the download folder, not the package file.
        if (opener)
            QTRY_COMPARE(readBytes(openerRecord_), downloadFolder().toUtf8() + '\n');
        // OK ends the run for a mandatory update at start; so does Escape.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.outcome(), int(UpdateDialog::Quit));
        QVERIFY(!dialog.isVisible());
    }

    void startupDialogWithoutADisplay()
    {
        // Offscreen nothing is shown: an optional update goes on, a
        // mandatory one quits.
        const int requests = downloadRequests();
        // Both calls return without a click. The answer must depend on the need alone, since a
        // mandatory update that nobody can see must not let the old version start.
        QCOMPARE(UpdateDialog::runForStartup(manifestOn(*server_), Need::Optional, false), int(UpdateDialog::Continue));
        QCOMPARE(UpdateDialog::runForStartup(manifestOn(*server_), Need::Mandatory, false), int(UpdateDialog::Quit));
        QCOMPARE(downloadRequests(), requests);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // --- the About page's box ---
    void boxCheck_data()
    {
        QTest::addColumn<QString>("served"); // "none", "bad", or latest/minimum[/nolinux]
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("status"); // its start
        QTest::addColumn<int>("button"); // 0 hidden, 1 shown and disabled, 2 shown and enabled
        QTest::newRow("offline") << "none" << true << "" << "알 수 없음" << "127.0.0.1에 연결할 수 없습니다 (" << 0;
        QTest::newRow("bad manifest") << "bad" << true << "" << "알 수 없음"
                                      << "업데이트 목록을 읽을 수 없습니다 (product is not ZEVO)" << 0;
        // The running version is 0.1.29. A latest of 0.1.29 is up to date, 0.2.0 is new, and it
        // becomes mandatory when the minimum lies above 0.1.29, as 0.2.0 does and 0.1.0 does not.
        QTest::newRow("up to date") << "0.1.29/0.1.0" << true << "" << "0.1.29" << "최신 버전입니다." << 0;
        QTest::newRow("optional") << "0.2.0/0.1.0" << true << "" << "0.2.0" << "새 버전이 있습니다." << 2;
        QTest::newRow("mandatory") << "0.2.0/0.2.0" << true << "" << "0.2.0 (꼭 설치해야 함)" << "새 버전이 있습니다."
                                   << 2;
        QTest::newRow("no linux download") << "0.2.0/0.2.0/nolinux" << true << "" << "0.2.0 (꼭 설치해야 함)"
                                           << "이 운영체제용 파일이 아직 없습니다." << 0;
        // The version is still shown, but the box offers no install for a development build unless
        // the session is overridden.
        QTest::newRow("development build without override")
            << "0.2.0/0.1.0" << false << "" << "0.2.0"
            << "설치한 ZEVO가 아니라서(개발 빌드) 자동으로 바꾸지 않습니다. " + updateHost() + "에서 내려받으세요." << 0;
        // The button stays visible but disabled, to show that the update exists and merely has to
        // wait.
        QTest::newRow("recording running") << "0.2.0/0.1.0" << true << "녹화" << "0.2.0"
                                           << "녹화 중에는 설치할 수 없습니다. 끝낸 뒤 다시 확인하세요." << 1;
    }
    void boxCheck()
    {
        QFETCH(QString, served);
        QFETCH(bool, overridden);
        QFETCH(QString, live);
        QFETCH(QString, latest);
        QFETCH(QString, status);
        QFETCH(int, button);
        // "0.2.0/0.2.0/nolinux" splits into three parts, and the third one takes the linux entry
        // out. "none" has one part; a body is built for it too but not fetched, as the address is
        // replaced below.
        const QStringList parts = served.split(QLatin1Char('/'));
        manifestBody_ = served == QLatin1String("bad")
            ? QByteArray("{\"schema\": 1, \"product\": \"Other\"}")
            : manifestJson(parts.value(0).toUtf8(), parts.value(1).toUtf8(), parts.size() < 3);
        Session session = makeSession(QString::fromLatin1(server_->url("/latest.json")), true, false,
                                      QStringLiteral("test copy"), QByteArray(" 1 "));
        // Nothing listens on this port, so the connection is refused at once and the test needs no
        // timeout.
        if (served == QLatin1String("none"))
            session.manifestUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(closedPort()));
        session.overridden = overridden; // the box checks whatever the session's switch says
        setSession(session);

        AboutUpdateBox box;
        box.setLiveCheck([live] { return live; });
        box.show();
        auto* check = box.findChild<QPushButton*>(QStringLiteral("checkForUpdates"));
        auto* update = box.findChild<QPushButton*>(QStringLiteral("updateNow"));
        QCOMPARE(box.latestText(), QStringLiteral("확인 전"));
        QVERIFY(!update->isVisible());
        QTest::mouseClick(check, Qt::LeftButton);
        // The button is disabled within the click and enabled again when the result is in, so the
        // test can use it as the sign that the check has ended.
        QVERIFY(!check->isEnabled());
        QCOMPARE(box.statusText(), QStringLiteral("확인하는 중..."));
        QTRY_VERIFY(check->isEnabled());
        QCOMPARE(box.latestText(), latest);
        QVERIFY2(box.statusText().startsWith(status), qPrintable(box.statusText()));
        QCOMPARE(update->isVisible(), button > 0);
        // For a hidden button the enabled state means nothing and is not checked.
        if (button > 0)
            QCOMPARE(update->isEnabled(), button == 2);
    }

    void boxSwitchIsStoredUnderItsKey()
    {
        AboutUpdateBox box;
        box.show();
        auto* check = box.findChild<QCheckBox*>(QStringLiteral("checkOnStartup"));
        Settings settings;
        // On by default. The rest of the test depends on this: it switches the setting off, so a
        // false read back later cannot be the default.
        QVERIFY(settings.update.checkOnStartup);
        box.load(settings);
        QVERIFY(check->isChecked());
        QVERIFY(!check->toolTip().isEmpty());
        QTest::mouseClick(check, Qt::LeftButton);
        // A click changes just the box; the settings follow when apply() is called.
        box.apply(settings);
        QVERIFY(!settings.update.checkOnStartup);
        QSettings store(home_.path() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
        QVERIFY(settings.saveTo(store));
        store.sync();
        QCOMPARE(store.value(QStringLiteral("update/checkOnStartup")).toBool(), false);
        // toBool() on a missing key is false as well, so the value alone would not show that the
        // key was written.
        QVERIFY(store.contains(QStringLiteral("update/checkOnStartup")));
        QVERIFY(!Settings::loadFrom(store).update.checkOnStartup);
    }

    void boxRefusesWhenALiveActivityStarts()
    {
        manifestBody_ = manifestJson("0.2.0", "0.1.0");
        QString live;
        AboutUpdateBox box;
        // Captured by reference, so the box sees the change made after its check. It must ask
        // again at the moment of the click.
        box.setLiveCheck([&live] { return live; });
        box.show();
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("checkForUpdates")), Qt::LeftButton);
        auto* update = box.findChild<QPushButton*>(QStringLiteral("updateNow"));
        QTRY_VERIFY(update->isVisible());
        QVERIFY(update->isEnabled());
        live = QStringLiteral("녹화, 송출");
        QTest::mouseClick(update, Qt::LeftButton);
        // The refusal comes before the dialog is opened.
        QVERIFY(!QApplication::activeModalWidget());
        // Stays disabled until another check, as the status text says.
        QVERIFY(!update->isEnabled());
        QCOMPARE(box.statusText(), QStringLiteral("녹화, 송출 중에는 설치할 수 없습니다. 끝낸 뒤 다시 확인하세요."));
    }

    void installFromTheBox_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("writing");
        QTest::newRow("main window closes") << false << false;
        QTest::newRow("locked main window") << true << false;
        QTest::newRow("main window waits for recordings' files") << false << true;
    }
    void installFromTheBox()
    {
        QFETCH(bool, locked);
        QFETCH(bool, writing);
        manifestBody_ = manifestJson("0.2.0", "0.1.0");
        MainStandIn main;
        main.locked = locked;
        main.writing = writing;
        main.show();
        // Belongs to the main window and deletes itself when closed, box included. The pointers to
        // the window, the box and its button must not be used after the install begins.
        auto* settingsWindow = new QDialog(&main);
        settingsWindow->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new AboutUpdateBox(settingsWindow);
        int quits = 0;
        // Counts instead of ending the test's own application.
        box->setQuit([&quits] { ++quits; });
        settingsWindow->show();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("checkForUpdates")), Qt::LeftButton);
        auto* update = box->findChild<QPushButton*>(QStringLiteral("updateNow"));
        QTRY_VERIFY(update->isVisible() && update->isEnabled());

        // The dialog stages with a stand-in and is closed with Close and Install.
        QTimer::singleShot(0, this, [] {
            // Queued before the click below, because the dialog belongs to the box and can be
            // reached just as the active modal window. The staging function has to be replaced
            // before the first click, or the installer's own would run.
            auto* dialog = qobject_cast<UpdateDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setPrepare([](const QString& path) { return stagedResult(path); });
            // The click on Close and Install is put off to the next turn, so that the dialog has
            // finished changing to Ready before it is closed.
            connect(dialog, &UpdateDialog::stateChanged, dialog, [dialog](UpdateDialog::State state) {
                if (state == UpdateDialog::Ready)
                    QTimer::singleShot(0, dialog, [dialog] { QTest::mouseClick(primaryOf(*dialog), Qt::LeftButton); });
            });
            QTest::mouseClick(primaryOf(*dialog), Qt::LeftButton);
        });
        // Turns null when the window is deleted, which is how the test sees it go without touching
        // the dangling pointer.
        QPointer<QDialog> settingsGuard(settingsWindow);
        // Announced before the click, since the message can come while it is still being handled.
        // The row where the window closes expects neither message.
        if (locked)
            QTest::ignoreMessage(QtInfoMsg, "Update: the main window stays open, the update is not installed");
        if (writing)
            QTest::ignoreMessage(QtInfoMsg, "Update: the main window closes once the recordings' files are written, "
                                            "then the update is installed");
        QTest::mouseClick(update, Qt::LeftButton);
        // The settings window is closed at once, the main window asked on
        // the next turn.
        QTRY_VERIFY(!settingsGuard);
        if (writing) {
            // The install waits with the close ...
            QTRY_VERIFY(main.property("closeWaiting").toBool());
            // Gives a wrong early quit time to show itself before the checks that nothing has
            // happened yet.
            QTest::qWait(50);
            QVERIFY(main.isVisible());
            QCOMPARE(quits, 0);
            QCOMPARE(pendingInstall().stagedBundle, QStringLiteral("/apps/.ZEVO-0.2.0-new"));
            // ... and goes on when the files are written and the window
            // closes itself.
            main.writing = false;
            // The second close is accepted, and that alone must set off the quit; the box is
            // already gone by now.
            QVERIFY(main.close());
            QTRY_COMPARE(quits, 1);
            QCOMPARE(pendingInstall().stagedBundle, QStringLiteral("/apps/.ZEVO-0.2.0-new"));
        } else if (locked) {
            // The refusal cancels the install: the pending one is cleared and the program keeps
            // running.
            QTRY_VERIFY(pendingInstall().imagePath.isEmpty());
            QVERIFY(main.isVisible());
            QCOMPARE(quits, 0);
        } else {
            // The pending install must still be set when the quit is asked for.
            QTRY_COMPARE(quits, 1);
            QVERIFY(!main.isVisible());
            QCOMPARE(pendingInstall().stagedBundle, QStringLiteral("/apps/.ZEVO-0.2.0-new"));
        }
    }
};

// Creates the QApplication the widgets need and runs the private slots. The .moc file is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UpdateWindowsTest)
#include "tst_updatewindows.moc"
