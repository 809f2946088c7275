// The installer and the updater at start and exit, all in a temporary
// folder: the running copy's description, staging a package beside an
// installed layout (its signature, identifier and version checks, the
// unpack folder, fake tools that fail a step), the install at exit with its
// relaunch file, swap and start of the new copy, the tidy-up, the tool
// runner and the signature check; the check at start against loopback
// servers with a stand-in dialog, and the install at exit running once.
#include "engine/settings/settings.h"
#include "platform/net/tests/loopbackpeers.h"
#include "update/downloader.h"
#include "update/installer.h"
#include "update/pendinginstall.h"
#include "update/session.h"
#include "update/signature.h"
#include "update/startupcheck.h"
#include "update/tests/installlayout.h"
#include "update/tests/loopbackserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>

#include <memory>

#include <sys/stat.h>
#include <utime.h>

using namespace tolv;
using namespace tolv::update;
using namespace tolv::update::test;
using tolv::platform::net::test::closedPort;
namespace install = tolv::platform::updateinstall;

Q_DECLARE_METATYPE(tolv::update::Need)

namespace {

// An Ed25519 key pair of the test's own.
class TestKey {
public:
    // EVP_PKEY_Q_keygen gives null when it fails, and the object is built all the same.
    // publicHex() and signHex() then return empty text, which initTestCase() catches for the
    // shared key before any test signs with it.
    TestKey()
        : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"))
    {
    }
    ~TestKey() { EVP_PKEY_free(key_); }
    // The object owns key_ and frees it in its destructor, so a copy would free the same key
    // twice.
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // An Ed25519 public key is 32 raw bytes, so this gives 64 lower-case hex characters, the
    // length that verifySignature() asks of a key. A missing or unreadable key gives empty text.
    QByteArray publicHex() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        if (!key_ || EVP_PKEY_get_raw_public_key(key_, raw, &size) != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(raw), int(size)).toHex();
    }
    // Signs the whole of the bytes in one call. Ed25519 does its own hashing, so no digest is
    // named and the streaming EVP calls do not apply. The 64-byte signature comes back as 128 hex
    // characters; on any failure the result is empty text.
    QByteArray signHex(const QByteArray& bytes) const
    {
        unsigned char signature[64];
        size_t size = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        const bool signedOk = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_) == 1
            && EVP_DigestSign(context, signature, &size, reinterpret_cast<const unsigned char*>(bytes.constData()),
                              size_t(bytes.size()))
                == 1;
        // Reached on failure too: the && chain above stops at a null context, and freeing null
        // does nothing.
        EVP_MD_CTX_free(context);
        return signedOk ? QByteArray(reinterpret_cast<const char*>(signature), int(size)).toHex() : QByteArray();
    }

private:
    EVP_PKEY* key_;
};

// Backdates a file so that a test can give it an age without waiting. Access and modification time
// get the same value, counted back from now in whole seconds.
void setModified(const QString& path, qint64 secondsAgo)
{
    struct utimbuf times;
    times.actime = times.modtime = time_t(QDateTime::currentSecsSinceEpoch() - secondsAgo);
    ::utime(QFile::encodeName(path).constData(), &times);
}

// A session that checks the given address under the name "test copy". The last argument is the
// text of ZEVO_NO_UPDATE_CHECK, as the log line in skippedCheckStillTidiesUp() shows; left empty
// here, it lets the check run.
Session loopbackSession(const QByteArray& url)
{
    return makeSession(QString::fromLatin1(url), true, false, QStringLiteral("test copy"), QByteArray());
}

} // namespace

// The tests share process-wide state: the environment, the tools, the session, the pending install
// and the dialog. initTestCase() sets the environment once, and init() puts the rest back before
// each test and each data row, so a test may change any of it without restoring it. New global
// state in the update code needs a reset in init() as well.
class UpdateInstallTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and holds everything the tests write. work_ lies inside it
    // and is declared after it, so it is destroyed first.
    QTemporaryDir home_;
    // The folder of the current test or data row. init() replaces it, which also deletes the
    // previous one with its bundle, tools and records.
    std::unique_ptr<QTemporaryDir> work_;
    TestKey key_;

    // Holds the installed copy and whatever staging, swap or tidy-up puts beside it. Many tests
    // compare the full listing of this folder, so a helper file placed here would break them;
    // records and fake tools therefore go directly under work_.
    QString root() const { return work_->path() + QStringLiteral("/apps"); }
    QString bundle() const { return root() + QStringLiteral("/ZEVO"); }
    // The programs made by recordingProgram() write here when they start, so the lines tell which
    // arguments a started copy received, and an empty record tells that none was started.
    QString record() const { return work_->path() + QStringLiteral("/record.txt"); }
    QString toolRecord() const { return work_->path() + QStringLiteral("/tools.txt"); }
    // An installed copy of version 0.1.29 at bundle().
    install::Current installedCopy() const
    {
        if (!writeCopy(bundle(), QStringLiteral("zevo"), QStringLiteral("0.1.29"), recordingProgram(record())))
            return {};
        // describe() takes the folder of the executable, not the bundle, and works out the bundle
        // from it: .../apps/ZEVO/bin gives .../apps/ZEVO.
        return install::describe(bundle() + QStringLiteral("/bin"));
    }
    // The package of the new version in the download folder.
    QString packagePath() const { return downloadFolder() + QStringLiteral("/ZEVO-0.2.0.tar"); }
    // Tools that note each run in toolRecord() and then run the real ones.
    void recordingTools() const
    {
        // Each tool is a script whose first act is to append its own path and arguments as one
        // line. A run of tar is thus recorded as ".../tools/tar -x -f ...", the text that
        // stagingChecks() searches for.
        install::Tools tools;
        tools.tar = work_->path() + QStringLiteral("/tools/tar");
        tools.copy = work_->path() + QStringLiteral("/tools/cp");
        tools.opener = work_->path() + QStringLiteral("/tools/open");
        const QByteArray note = "echo \"$0 $@\" >> '" + QFile::encodeName(toolRecord()) + "'\n";
        QVERIFY(writeScript(tools.tar, note + "exec /usr/bin/tar \"$@\"\n"));
        // exec puts the real tool in the place of the shell, so its output and exit code reach the
        // caller unchanged.
        QVERIFY(writeScript(tools.copy, note + "exec /usr/bin/cp \"$@\"\n"));
        // The opener only takes its note and runs nothing after it, so no file manager appears on
        // the desktop of whoever runs the tests.
        QVERIFY(writeScript(tools.opener, note));
        install::setTools(tools);
    }
    // One entry for each tool run, in order. The tests that expect no tool to run rely on a record
    // that was never written giving an empty list.
    QStringList toolRuns() const
    {
        return QString::fromUtf8(readBytes(toolRecord())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList recordLines() const
    {
        return QString::fromUtf8(readBytes(record())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // Qt Test calls this once, before the first init(). That order matters: init() removes the
    // download folder with all it holds, so the data and temporary folders must point into home_
    // by then, not at those of the user.
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path() + QStringLiteral("/data")));
        qputenv("TMPDIR", QFile::encodeName(home_.path() + QStringLiteral("/tmp")));
        // A temporary folder named by TMPDIR is not created on demand, so it has to exist before
        // anything asks for a temporary file.
        QDir().mkpath(home_.path() + QStringLiteral("/tmp"));
        qunsetenv("ZEVO_UPDATE_TEST_ACCEPT");
        QVERIFY(!key_.publicHex().isEmpty());
    }
    // Runs before every test function and before every row of a data-driven one, so no row sees
    // the files or settings of the row before it.
    void init()
    {
        // The new folder is made before the assignment deletes the old one; the XXXXXX part gives
        // each a name of its own.
        work_ = std::make_unique<QTemporaryDir>(home_.path() + QStringLiteral("/work-XXXXXX"));
        QVERIFY(work_->isValid());
        QDir(downloadFolder()).removeRecursively();
        QDir().mkpath(downloadFolder());
        // Several tests read the absence of this file as proof that no install was begun, so one
        // left by an earlier test would mislead them.
        QFile::remove(relaunchFile());
        install::setTools(install::Tools());
        clearPendingInstall();
        setSession(Session());
        // An empty function means that there is no dialog at all, the state
        // withoutADialogNothingIsAsked() starts from.
        setStartupDialog({});
    }

    // --- the running copy ---
    void describesTheCopy_data()
    {
        // The last two rows both have an empty identifier and so write no copy; they differ only
        // in the raw marker text. The rows with an identifier get a marker from writeCopy(). The
        // match is exact: "zevo" counts as installed, "ZEVO" does not.
        QTest::addColumn<QString>("identifier"); // empty: no marker
        QTest::addColumn<QByteArray>("marker"); // raw marker text when not empty
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << "zevo" << QByteArray() << true;
        QTest::newRow("another product's marker") << "com.other" << QByteArray() << false;
        QTest::newRow("identifier in another case") << "ZEVO" << QByteArray() << false;
        QTest::newRow("no marker") << "" << QByteArray() << false;
        QTest::newRow("marker not JSON") << "" << QByteArray("identifier=zevo") << false;
    }
    void describesTheCopy()
    {
        QFETCH(QString, identifier);
        QFETCH(QByteArray, marker);
        QFETCH(bool, installed);
        // Made for the rows without a copy too, so that the path given to describe() exists and
        // its "/bin/../bin" detour can be resolved on disk.
        QDir().mkpath(bundle() + QStringLiteral("/bin"));
        if (!identifier.isEmpty())
            QVERIFY(writeCopy(bundle(), identifier, QStringLiteral("0.1.29"), "exit 0\n"));
        if (!marker.isEmpty())
            QVERIFY(writeBytes(bundle() + QStringLiteral("/zevo-install.json"), marker));
        // The executable's folder as the system names it, with a detour.
        const install::Current current = install::describe(bundle() + QStringLiteral("/bin/../bin"));
        // The path must come out without the detour, since the swap and the messages use
        // bundlePath as it stands.
        QCOMPARE(current.bundlePath, bundle());
        QCOMPARE(current.installed, installed);
        QCOMPARE(current.mode, installed ? InstallMode::AppBundle : InstallMode::NotInstalled);
        QCOMPARE(current.description, installed ? QStringLiteral("app bundle %1").arg(bundle())
                                                : QStringLiteral("%1 (development bundle)").arg(bundle()));
        QVERIFY(!current.unmoved);
    }

    // --- staging ---
    void developmentCopyIsRefusedWithoutATool()
    {
        recordingTools();
        QVERIFY(writeCopy(bundle(), QStringLiteral("com.other"), QStringLiteral("0.1.29"), "exit 0\n"));
        QVERIFY(writePackage(packagePath(), work_->path(), QStringLiteral("ZEVO"), QStringLiteral("zevo"),
                             QStringLiteral("0.2.0"), "exit 0\n"));
        install::Signing signing;
        // Unsigned packages are allowed here so that the missing signature cannot be the cause of
        // the refusal; what is left is the foreign marker of the running copy.
        signing.allowUnsigned = true;
        const install::Prepared prepared
            = install::prepare(packagePath(), QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), signing,
                               install::describe(bundle() + QStringLiteral("/bin")));
        QVERIFY(!prepared.ok);
        // manual sets this refusal apart from a staging that went wrong: the package may be fine,
        // but this copy cannot be replaced by the updater. Failed checks and failed tools leave it
        // false, as stagingChecks() and failingToolsLeaveNothing() verify.
        QVERIFY(prepared.manual);
        QCOMPARE(prepared.error, QStringLiteral("%1 is a development bundle; not replaced").arg(bundle()));
        QCOMPARE(prepared.bundlePath, bundle());
        QCOMPARE(prepared.mode, InstallMode::NotInstalled);
        QCOMPARE(prepared.imagePath, packagePath());
        // The recording tools were set before prepare(), so an empty record proves that the
        // refusal came before anything was unpacked or copied.
        QVERIFY(toolRuns().isEmpty());
        // A build without an update key stages nothing outside a loopback test.
        const install::Prepared unkeyed = install::prepare(packagePath(), QStringLiteral("0.1.29"),
                                                           QStringLiteral("0.2.0"), install::Signing(), installedCopy());
        // installedCopy() has by now rewritten the marker at the same bundle() path, so the copy
        // counts as installed and the only obstacle left is a Signing with neither a key nor
        // allowUnsigned.
        QVERIFY(unkeyed.manual && !unkeyed.ok);
        QCOMPARE(unkeyed.error, QStringLiteral("this build has no update key"));
        QVERIFY(toolRuns().isEmpty());
        QCOMPARE(entriesOf(root()), QStringList{"ZEVO"});
    }

    void stagingChecks_data()
    {
        // Each row pairs what the package says of itself with what the manifest promised. The
        // unpacked column fixes the order of the checks: a bad or missing signature must stop
        // staging before tar touches the package, while identifier, version and top folder can
        // only be read after unpacking.
        QTest::addColumn<QString>("top"); // the package's top folder
        QTest::addColumn<QString>("identifier"); // of the package's marker
        QTest::addColumn<QString>("version"); // of the package's marker
        QTest::addColumn<QString>("toVersion"); // the manifest's
        QTest::addColumn<QString>("signing"); // "unsigned", "signed", "foreign", "missing"
        QTest::addColumn<QString>("error"); // empty: staged
        QTest::addColumn<bool>("unpacked"); // tar ran
        QTest::newRow("unsigned loopback test") << "ZEVO" << "zevo" << "0.2.0" << "0.2.0" << "unsigned" << "" << true;
        QTest::newRow("signed") << "ZEVO" << "zevo" << "0.2.0" << "0.2.0" << "signed" << "" << true;
        // Versions are compared by value, not as text: the marker says 1.2.0, the manifest 1.2,
        // and both count as the same. The staged folder takes the manifest's form, .ZEVO-1.2-new,
        // while the log line gives the marker's, 1.2.0.
        QTest::newRow("1.2 equals 1.2.0") << "ZEVO" << "zevo" << "1.2.0" << "1.2" << "signed" << "" << true;
        QTest::newRow("another identifier")
            << "ZEVO" << "com.other" << "0.2.0" << "0.2.0" << "signed"
            << "the new bundle does not check out (id com.other, version 0.2.0, expected 0.2.0)" << true;
        QTest::newRow("another version")
            << "ZEVO" << "zevo" << "0.1.9" << "0.2.0" << "signed"
            << "the new bundle does not check out (id zevo, version 0.1.9, expected 0.2.0)" << true;
        QTest::newRow("signed by another key")
            << "ZEVO" << "zevo" << "0.2.0" << "0.2.0" << "foreign"
            << "the package's signature does not check out: the signature does not match the update key" << false;
        QTest::newRow("no signature") << "ZEVO" << "zevo" << "0.2.0" << "0.2.0" << "missing"
                                      << "the package is not signed" << false;
        QTest::newRow("no ZEVO folder") << "zevo-0.2.0" << "zevo" << "0.2.0" << "0.2.0" << "signed"
                                        << "copy failed: no ZEVO folder in the package" << true;
        // With no identifier or version to read, both places in the message stay blank and the
        // check fails like any other mismatch.
        QTest::newRow("only a note") << "ZEVO" << "" << "" << "0.2.0" << "signed"
                                     << "the new bundle does not check out (id , version , expected 0.2.0)" << true;
    }
    void stagingChecks()
    {
        QFETCH(QString, top);
        QFETCH(QString, identifier);
        QFETCH(QString, version);
        QFETCH(QString, toVersion);
        QFETCH(QString, signing);
        QFETCH(QString, error);
        QFETCH(bool, unpacked);
        recordingTools();
        const install::Current running = installedCopy();
        QVERIFY(running.installed);
        QVERIFY(writePackage(packagePath(), work_->path(), top, identifier, version, recordingProgram(record())));

        install::Signing check;
        if (signing == QLatin1String("unsigned")) {
            check.allowUnsigned = true;
        } else {
            // The update key is set for every row but the unsigned one. "missing" then leaves the
            // signature empty, and "foreign" signs the right bytes with a key made for that one
            // call, so only the key is wrong.
            check.publicKey = key_.publicHex();
            if (signing == QLatin1String("signed"))
                check.signature = key_.signHex(readBytes(packagePath()));
            else if (signing == QLatin1String("foreign"))
                check.signature = TestKey().signHex(readBytes(packagePath()));
        }
        const QString staged = root() + QStringLiteral("/.ZEVO-%1-new").arg(toVersion);
        // An expected message has to be announced before the call that logs it, and Qt Test fails
        // the test if it never comes. Only the rows that stage successfully expect one.
        if (error.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Update: staged %1 (version %2, signature %3)")
                                                           .arg(staged, version,
                                                                check.publicKey.isEmpty()
                                                                    ? "not checked: no update key, loopback test"
                                                                    : "ok")));
        const install::Prepared prepared
            = install::prepare(packagePath(), QStringLiteral("0.1.29"), toVersion, check, running);
        // Compared before ok, so that a row that fails unexpectedly prints the reason and not just
        // a false.
        QCOMPARE(prepared.error, error);
        QCOMPARE(prepared.ok, error.isEmpty());
        QVERIFY(!prepared.manual);
        // From here to the mode, the fields are filled in for failed rows as well, so a caller can
        // name the versions and the copy concerned when it reports the error.
        QCOMPARE(prepared.fromVersion, QStringLiteral("0.1.29"));
        QCOMPARE(prepared.toVersion, toVersion);
        QCOMPARE(prepared.bundlePath, bundle());
        QCOMPARE(prepared.mode, InstallMode::AppBundle);
        QCOMPARE(!toolRuns().filter(QStringLiteral("/tools/tar -x -f ")).isEmpty(), unpacked);
        if (prepared.ok) {
            QCOMPARE(prepared.stagedBundle, staged);
            // The staged copy is a hidden sibling of the running one, and its leading dot sorts it
            // before ZEVO in the listing.
            QCOMPARE(entriesOf(root()), (QStringList{QFileInfo(staged).fileName(), "ZEVO"}));
            // The execute permission has to survive both tar and the copy, or the new version
            // could not be started after the swap.
            QVERIFY(QFileInfo(staged + QStringLiteral("/bin/zevo")).isExecutable());
        } else {
            QVERIFY(prepared.stagedBundle.isEmpty());
            QCOMPARE(entriesOf(root()), QStringList{"ZEVO"});
        }
        // The unpack folder is gone whatever happened, the package stays,
        // and the running copy is as it was.
        QCOMPARE(entriesOf(downloadFolder()), QStringList{"ZEVO-0.2.0.tar"});
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.1.29"));
    }

    void failingToolsLeaveNothing_data()
    {
        // The messages carry the tool's own output. For tar the exit code is added as well: exit 2
        // with the echoed line gives "tar failed (2): tar: this does not look like a tar archive".
        QTest::addColumn<QString>("tool"); // "tar" or "cp"
        QTest::addColumn<QString>("error");
        QTest::newRow("unpacking fails") << "tar" << "tar failed (2): tar: this does not look like a tar archive";
        QTest::newRow("copying fails") << "cp" << "copy failed: cp: No space left on device";
    }
    void failingToolsLeaveNothing()
    {
        QFETCH(QString, tool);
        QFETCH(QString, error);
        // Only the tool under test is replaced; the other keeps its default, so the copying row
        // first goes through a real unpacking.
        install::Tools tools;
        const QString fake = work_->path() + QStringLiteral("/tools/") + tool;
        if (tool == QLatin1String("tar")) {
            QVERIFY(writeScript(fake, "echo 'tar: this does not look like a tar archive'\nexit 2\n"));
            tools.tar = fake;
        } else {
            // Leaves a half copy behind, as a full disk would.
            QVERIFY(writeScript(fake, "mkdir -p \"$3/bin\"\necho 'cp: No space left on device'\nexit 1\n"));
            // The script takes its third argument, $3, as the destination of the copy. A change in
            // how prepare() passes arguments to the copy tool would make the script leave its half
            // copy in another place.
            tools.copy = fake;
        }
        install::setTools(tools);
        QVERIFY(writePackage(packagePath(), work_->path(), QStringLiteral("ZEVO"), QStringLiteral("zevo"),
                             QStringLiteral("0.2.0"), "exit 0\n"));
        install::Signing signing;
        signing.allowUnsigned = true;
        const install::Prepared prepared = install::prepare(packagePath(), QStringLiteral("0.1.29"),
                                                            QStringLiteral("0.2.0"), signing, installedCopy());
        QVERIFY(!prepared.ok && !prepared.manual);
        QCOMPARE(prepared.error, error);
        // The half copy made by the fake cp must have been removed again, and the unpack folder in
        // the download folder below too.
        QCOMPARE(entriesOf(root()), QStringList{"ZEVO"});
        QCOMPARE(entriesOf(downloadFolder()), QStringList{"ZEVO-0.2.0.tar"});
    }

    // --- the install at exit ---
    void runWithNothingStaged()
    {
        // stagedBundle is left empty, which run() must notice before it writes the relaunch file.
        // The second call passes no error text: the pointer is optional, and the result alone must
        // still tell of the failure.
        PendingInstall pending;
        pending.imagePath = packagePath();
        pending.bundlePath = installedCopy().bundlePath;
        QString error;
        QVERIFY(!install::run(pending, &error));
        QCOMPARE(error, QStringLiteral("nothing staged"));
        QVERIFY(!QFileInfo::exists(relaunchFile()));
        QVERIFY(!install::run(pending, nullptr));
    }

    void runSwapsAndStartsTheNewCopy()
    {
        const install::Current running = installedCopy();
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new");
        // The staged copy is written directly, without prepare(), so that this test depends on the
        // swap and the start alone.
        QVERIFY(writeCopy(staged, QStringLiteral("zevo"), QStringLiteral("0.2.0"), recordingProgram(record())));
        PendingInstall pending{QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                               running.bundlePath, running.mode};
        // A filled text shows that success leaves the caller's string as it was, which an empty
        // one could not show.
        QString error = QStringLiteral("untouched");
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Update: %1 replaced, opening it").arg(bundle())));
        QVERIFY(install::run(pending, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.2.0"));
        QCOMPARE(entriesOf(root()), QStringList{"ZEVO"}); // no staged or aside copy left
        // The new copy is a process of its own and writes its record some time after run() has
        // returned, hence the retrying comparison. It gets --updated alone on its command line;
        // the carried arguments travel in the relaunch file.
        QTRY_COMPARE(recordLines(), QStringList{"--updated"});

        // The started program is only a recording script and does not consume the relaunch file,
        // so its content can still be read here.
        const QJsonObject relaunch = QJsonDocument::fromJson(readBytes(relaunchFile())).object();
        QCOMPARE(relaunch.value("from").toString(), QStringLiteral("0.1.29"));
        QCOMPARE(relaunch.value("to").toString(), QStringLiteral("0.2.0"));
        QCOMPARE(relaunch.value("args").toArray().toVariantList(),
                 QVariant(argumentsToCarry(QCoreApplication::arguments())).toList());
    }

    void relaunchFileThatCannotBeWritten()
    {
        // A file where the relaunch file's folder belongs.
        const QString folder = QFileInfo(relaunchFile()).absolutePath();
        // The real folder has to go first, since a file cannot be written under the name of an
        // existing folder.
        QDir(folder).removeRecursively();
        QVERIFY(writeBytes(folder, "in the way"));
        const install::Current running = installedCopy();
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new");
        QVERIFY(writeCopy(staged, QStringLiteral("zevo"), QStringLiteral("0.2.0"), recordingProgram(record())));
        const PendingInstall pending{QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                                     running.bundlePath, running.mode};
        // The failed write is a warning and no reason to stop: the swap and the start go ahead,
        // and only the arguments are lost.
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Update: cannot write %1 (ZEVO reopens without its arguments)").arg(relaunchFile())));
        // The result is kept and checked after the blocking file is removed. A QVERIFY around the
        // call would return from the test on failure and leave the file in the way of later tests
        // that need the relaunch file.
        const bool started = install::run(pending, nullptr);
        QFile::remove(folder);
        QVERIFY(started);
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.2.0"));
        QTRY_COMPARE(recordLines(), QStringList{"--updated"});
    }

    void swapSucceedsButTheStartFails()
    {
        const install::Current running = installedCopy();
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new");
        QVERIFY(writeCopy(staged, QStringLiteral("zevo"), QStringLiteral("0.2.0"), QByteArray())); // no bin/zevo
        const PendingInstall pending{QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                                     running.bundlePath, running.mode};
        QString error;
        // False does not mean that the old version is still in place: here the swap is complete
        // and only the start failed. A caller has to go by the error text to tell this from a
        // failed swap.
        QVERIFY(!install::run(pending, &error));
        QCOMPARE(error, QStringLiteral("cannot open %1").arg(bundle()));
        // The new copy stays in place, the old one is gone.
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.2.0"));
        QCOMPARE(entriesOf(root()), QStringList{"ZEVO"});
    }

    void failedSwapOpensThePackage()
    {
        recordingTools();
        const install::Current running = installedCopy();
        QVERIFY(writeBytes(packagePath(), "package"));
        // This folder is never created, so the swap fails at its first condition and the running
        // copy is not touched.
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new");
        const PendingInstall pending{QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                                     running.bundlePath, running.mode};
        QString error;
        QVERIFY(!install::run(pending, &error));
        QCOMPARE(error, QStringLiteral("new bundle missing: %1").arg(staged));
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.1.29"));
        // The opener is given the folder that holds the package, not the package itself. It runs
        // on its own, so its note may come after run() has returned.
        QTRY_COMPARE(toolRuns(), QStringList{work_->path() + QStringLiteral("/tools/open ") + downloadFolder()});
        QVERIFY(recordLines().isEmpty());
    }

    void manualInstallWithoutAnOpener()
    {
        install::Tools tools;
        // Only the opener is missing here. Since openManual() is itself the fallback for a failed
        // install, its failure is both logged and returned with the same folder named.
        tools.opener = work_->path() + QStringLiteral("/no-such-opener");
        install::setTools(tools);
        QString error;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Update: cannot open %1").arg(downloadFolder())));
        QVERIFY(!install::openManual(packagePath(), &error));
        QCOMPARE(error, QStringLiteral("cannot open %1").arg(downloadFolder()));
    }

    void cleanupRemovesLeftoversOfAnInstalledCopy()
    {
        const install::Current running = installedCopy();
        // Writing a file x inside each name creates the leftover as a folder that is not empty, so
        // the tidy-up has to remove it with its contents.
        for (const char* name : {".ZEVO-0.2.0-new", ".ZEVO-old-4242", ".ZEVO-rename-check-1"})
            QVERIFY(writeBytes(root() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("/x"), "x"));
        // The same copy marked as not installed: the tidy-up must then leave its surroundings
        // alone, so the listing still has the three leftovers and ZEVO, 4 entries.
        install::Current development = running;
        development.installed = false;
        install::cleanup(development);
        QCOMPARE(entriesOf(root()).size(), 4);
        install::cleanup(running);
        // The rename check's name is the running copy itself while it lasts.
        QCOMPARE(entriesOf(root()), (QStringList{".ZEVO-rename-check-1", "ZEVO"}));
    }

    // --- the tool runner and the signature ---
    void toolRunner_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: a program that does not exist
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        // The script writes " out " to one stream and "err" to the other. Joined they are " out
        // \nerr\n", and trimming takes only the outer blanks, which leaves "out \nerr" with the
        // inner blank kept.
        QTest::newRow("output merged and trimmed") << QByteArray("echo ' out '\necho err >&2\nexit 3\n") << 10000 << 3
                                                   << "out \nerr";
        // A program ended by a signal has no exit code of its own, so it is reported as -1, as a
        // time-out is; only the output tells the two apart.
        QTest::newRow("crash") << QByteArray("kill -SEGV $$\n") << 10000 << -1 << "";
        // With exec, sleep takes the place of the shell, so ending the tool ends the sleep itself
        // and no child is left running for the remaining seconds.
        QTest::newRow("time-out") << QByteArray("exec sleep 30\n") << 200 << -1 << "timed out";
    }
    void toolRunner()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, timeoutMs);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        const QString program = work_->path() + QStringLiteral("/tool");
        QVERIFY(writeScript(program, script));
        const install::ToolResult result = install::runTool(program, {}, timeoutMs);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.output, output);
    }
    void toolThatDoesNotStart()
    {
        const install::ToolResult result = install::runTool(work_->path() + QStringLiteral("/none"), {}, 1000);
        QCOMPARE(result.exitCode, -1);
        // Only the presence of a reason is checked, because its wording comes from the system and
        // may differ between machines.
        QVERIFY(!result.output.isEmpty());
    }

    void signatures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("change"); // what is done to the signature or key
        QTest::addColumn<QString>("error"); // empty: valid
        // The "byte" row changes index 5000, so the content needs to be longer than that.
        const QByteArray package(100000, 'z');
        QTest::newRow("valid") << package << "" << "";
        QTest::newRow("upper-case text") << package << "upper" << "";
        QTest::newRow("empty file") << QByteArray() << "" << "";
        QTest::newRow("one byte changed") << package << "byte" << "the signature does not match the update key";
        QTest::newRow("another key") << package << "key" << "the signature does not match the update key";
        QTest::newRow("short signature") << package << "short" << "the signature is not 128 hex characters";
        QTest::newRow("short key") << package << "short key" << "the update key is not 64 hex characters";
    }
    void signatures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, change);
        QFETCH(QString, error);
        const QString path = work_->path() + QStringLiteral("/package.tar");
        QVERIFY(writeBytes(path, bytes));
        // Signature and key are made from the original bytes first and then spoiled according to
        // the row. The "byte" row rewrites the file after the signing, so its signature is well
        // formed but belongs to other content.
        QByteArray signature = key_.signHex(bytes);
        QByteArray key = key_.publicHex();
        if (change == QLatin1String("upper")) {
            signature = signature.toUpper();
            key = key.toUpper();
        } else if (change == QLatin1String("byte")) {
            bytes[5000] = 'y';
            QVERIFY(writeBytes(path, bytes));
        } else if (change == QLatin1String("key")) {
            key = TestKey().publicHex();
        } else if (change == QLatin1String("short")) {
            // Two hex characters are one byte: 128 become 126 here, and the key in the next case
            // goes from 64 to 62. Both are refused for their length, with a message other than
            // that of a mismatch.
            signature.chop(2);
        } else if (change == QLatin1String("short key")) {
            key.chop(2);
        }
        QString message = QStringLiteral("untouched");
        QCOMPARE(verifySignature(path, signature, key, &message), error.isEmpty());
        QCOMPARE(message, error.isEmpty() ? QStringLiteral("untouched") : error);
        // Runs in every row, also with a valid signature and key, and without a place for the
        // message, which is therefore optional.
        QVERIFY(!verifySignature(work_->path(), signature, key, nullptr)); // a folder is no package
    }

    // --- the check at start ---
    void skippedCheckStillTidiesUp()
    {
        LoopbackServer server([](const QByteArray&) { return Answer::status404(); });
        QVERIFY(server.listen());
        // The blanks around the 1 are deliberate: the value has to be trimmed before it is judged,
        // and the log line then shows it as a plain 1.
        Session disabled = makeSession(QString::fromLatin1(server.url("/latest.json")), true, false,
                                       QStringLiteral("test copy"), QByteArray(" 1 "));
        setSession(disabled);
        const QString old = downloadFolder() + QStringLiteral("/ZEVO-0.1.0.tar");
        const QString fresh = downloadFolder() + QStringLiteral("/ZEVO-0.2.0.tar");
        QVERIFY(writeBytes(old, "old"));
        QVERIFY(writeBytes(fresh, "fresh"));
        // One file is just over ten minutes old and the other half a minute. The tidy-up removes
        // the first and keeps the second, even though the check itself is skipped.
        setModified(old, 601);
        setModified(fresh, 30);
        QTest::ignoreMessage(QtInfoMsg, "Update check skipped: ZEVO_NO_UPDATE_CHECK=1");
        // runAtStartup() returns true when the program has to quit and false when it may go on
        // starting, so a skipped check gives false.
        QVERIFY(!runAtStartup(Settings()));
        QCOMPARE(entriesOf(downloadFolder()), QStringList{"ZEVO-0.2.0.tar"});
        // The server would answer, so an empty list shows that no request was sent, not that one
        // failed.
        QVERIFY(server.requests().isEmpty());
    }

    void startupDecisions_data()
    {
        QTest::addColumn<QString>("served"); // "none" (nothing listens), "404", or the manifest's latest/minimum
        QTest::addColumn<bool>("withLinux");
        QTest::addColumn<bool>("checkOnStartup");
        QTest::addColumn<int>("outcome"); // of the stand-in dialog
        QTest::addColumn<int>("dialogNeed"); // -1: no dialog
        QTest::addColumn<bool>("quits");
        QTest::addColumn<QString>("line");
        QTest::newRow("no network") << "none" << true << true << 0 << -1 << false << "; starting normally";
        QTest::newRow("HTTP 404") << "404" << true << true << 0 << -1 << false
                                  << "Update check: http error (HTTP 404 ";
        QTest::newRow("running the latest")
            << "0.1.29/0.1.0" << true << true << 0 << -1 << false
            << "Update check: running 0.1.29, latest 0.1.29, minimum 0.1.0 -> none (";
        QTest::newRow("optional, switch off") << "0.2.0/0.1.0" << true << false << 0 << -1 << false
                                              << "Update check: optional update not shown (시작할 때 업데이트 확인 is off)";
        QTest::newRow("optional, switch on, later") << "0.2.0/0.1.0" << true << true << 0 << int(Need::Optional)
                                                    << false << "Update: 0.2.0 postponed, starting 0.1.29";
        // The start-up switch covers optional updates only. With the minimum at 0.2.0, the running
        // 0.1.29 is too old, so the dialog appears although the switch is off, and refusing it
        // ends the program.
        QTest::newRow("mandatory, switch off, refused")
            << "0.2.0/0.2.0" << true << false << 1 << int(Need::Mandatory) << true
            << "Update: mandatory update 0.2.0 not installed, ZEVO quits";
        QTest::newRow("mandatory, staged") << "0.2.0/0.2.0" << true << true << 2 << int(Need::Mandatory) << true
                                           << "Update: 0.2.0 ready, ZEVO closes to install it";
        // A mandatory update that offers nothing for this platform must not lock the user out: no
        // dialog, and the program starts.
        QTest::newRow("mandatory without a linux download")
            << "0.2.0/0.2.0" << false << true << 1 << -1 << false
            << "Update check: no linux download in the manifest; starting normally";
    }
    void startupDecisions()
    {
        QFETCH(QString, served);
        QFETCH(bool, withLinux);
        QFETCH(bool, checkOnStartup);
        QFETCH(int, outcome);
        QFETCH(int, dialogNeed);
        QFETCH(bool, quits);
        QFETCH(QString, line);
        // "0.2.0/0.1.0" gives latest 0.2.0 and minimum 0.1.0. For "404" and "none" there is no
        // second part, but those rows never get as far as the manifest.
        const QStringList versions = served.split(QLatin1Char('/'));
        LoopbackServer server([&](const QByteArray&) {
            if (served == QLatin1String("404"))
                return Answer::status404();
            const QByteArray platform = withLinux ? "linux" : "macos";
            return Answer::ok("{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"" + versions.value(0).toUtf8()
                              + "\", \"minimum\": \"" + versions.value(1).toUtf8() + "\", \"platforms\": {\""
                              + platform + "\": {\"url\": \"" + server.url("/ZEVO.tar") + "\", \"sha256\": \""
                              + QByteArray(64, '0') + "\", \"size\": 10}}}");
        });
        QVERIFY(server.listen());
        // A port that nothing listens on makes the connection fail at once, without depending on
        // the network of the machine.
        const QByteArray url = served == QLatin1String("none")
            ? "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/latest.json"
            : server.url("/latest.json");
        setSession(loopbackSession(url));
        QList<int> shown;
        // The row's outcome is given only if the dialog received the right manifest and no
        // automatic click; otherwise it is -1, which no row uses. The function refers to locals of
        // this test, and init() drops it before the next test runs.
        setStartupDialog([&](const Manifest& manifest, Need need, bool clickPrimary) {
            shown.append(int(need));
            return manifest.latest == QLatin1String("0.2.0") && !clickPrimary ? outcome : -1;
        });
        Settings settings;
        settings.update.checkOnStartup = checkOnStartup;
        // The text is escaped because it holds dots and brackets, and used as an expression so
        // that it may match anywhere in the message. A row can therefore give just a part, such as
        // "; starting normally".
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(line)));
        QCOMPARE(runAtStartup(settings), quits);
        QCOMPARE(shown, dialogNeed < 0 ? QList<int>{} : QList<int>{dialogNeed});
        // If no request came, value(0) is empty and the check fails, so this also proves that the
        // server was asked.
        if (served != QLatin1String("none"))
            QVERIFY(server.requests().value(0).contains("User-Agent: ZEVO/0.1.29 (linux; "));
    }

    void testAcceptanceNeedsALoopbackOverride_data()
    {
        // The variable counts only if it is 1 after trimming, and only in a session with an
        // overridden address. The last row has the right value but no override, so it must not
        // click.
        QTest::addColumn<QByteArray>("variable"); // empty: unset
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("1") << QByteArray("1") << true << true;
        QTest::newRow("1 with blanks") << QByteArray(" 1 ") << true << true;
        QTest::newRow("unset") << QByteArray() << true << false;
        QTest::newRow("yes") << QByteArray("yes") << true << false;
        QTest::newRow("2") << QByteArray("2") << true << false;
        QTest::newRow("not an override") << QByteArray("1") << false << false;
    }
    void testAcceptanceNeedsALoopbackOverride()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, overridden);
        QFETCH(bool, clicks);
        LoopbackServer server([&](const QByteArray&) {
            return Answer::ok("{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"0.2.0\", \"platforms\": {\"linux\": "
                              "{\"url\": \""
                              + server.url("/ZEVO.tar") + "\", \"sha256\": \"" + QByteArray(64, '0')
                              + "\", \"size\": 10}}}");
        });
        QVERIFY(server.listen());
        Session session = loopbackSession(server.url("/latest.json"));
        // Set by hand after the session is made, so that the address stays a loopback one in all
        // rows and the flag is the only difference.
        session.overridden = overridden;
        setSession(session);
        if (variable.isEmpty())
            qunsetenv("ZEVO_UPDATE_TEST_ACCEPT");
        else
            qputenv("ZEVO_UPDATE_TEST_ACCEPT", variable);
        QList<bool> clicked;
        setStartupDialog([&](const Manifest&, Need, bool clickPrimary) {
            clicked.append(clickPrimary);
            // Outcome 1 makes runAtStartup() return true here as well, though this manifest names
            // no minimum.
            return 1;
        });
        QVERIFY(runAtStartup(Settings()));
        // Removed before the last comparison, so that a mismatch there does not leave the variable
        // set for the tests that follow.
        qunsetenv("ZEVO_UPDATE_TEST_ACCEPT");
        QCOMPARE(clicked, QList<bool>{clicks});
    }

    void withoutADialogNothingIsAsked()
    {
        // One server plays both cases and picks the minimum by the path requested: 0.1.0 leaves
        // the running 0.1.29 acceptable, 0.2.0 does not.
        LoopbackServer server([&](const QByteArray& path) {
            const QByteArray minimum = path.contains("mandatory") ? "0.2.0" : "0.1.0";
            return Answer::ok("{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"0.2.0\", \"minimum\": \""
                              + minimum + "\", \"platforms\": {\"linux\": {\"url\": \"" + server.url("/ZEVO.tar")
                              + "\", \"sha256\": \"" + QByteArray(64, '0') + "\", \"size\": 10}}}");
        });
        QVERIFY(server.listen());
        setSession(loopbackSession(server.url("/optional.json")));
        // Without a dialog nobody can agree to the update. An optional one is then passed over and
        // the program starts, while a mandatory one below still makes it quit.
        QVERIFY(!runAtStartup(Settings()));
        setSession(loopbackSession(server.url("/mandatory.json")));
        QVERIFY(runAtStartup(Settings()));
    }

    void finishPendingInstallInstallsOnce()
    {
        finishPendingInstall(); // nothing pending: nothing happens
        QVERIFY(!QFileInfo::exists(relaunchFile()));
        const install::Current running = installedCopy();
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new");
        QVERIFY(writeCopy(staged, QStringLiteral("zevo"), QStringLiteral("0.2.0"), recordingProgram(record())));
        setPendingInstall({QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                           running.bundlePath, running.mode});
        finishPendingInstall();
        // The pending install is cleared by the call itself, which is what makes a second call
        // harmless.
        QVERIFY(pendingInstall().imagePath.isEmpty());
        // Checks that the first call wrote the file and at the same time removes it, so that its
        // return after the second call would show a second install.
        QVERIFY(QFile::remove(relaunchFile()));
        // The second call finds nothing: no relaunch file, no failed swap.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^Update: ")));
        finishPendingInstall();
        QVERIFY(!QFileInfo::exists(relaunchFile()));
        QTRY_COMPARE(recordLines(), QStringList{"--updated"});
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.2.0"));
    }

    void failedInstallAtExitIsLogged()
    {
        recordingTools();
        const install::Current running = installedCopy();
        const QString staged = root() + QStringLiteral("/.ZEVO-0.2.0-new"); // gone before the exit
        setPendingInstall({QStringLiteral("0.1.29"), QStringLiteral("0.2.0"), packagePath(), staged,
                           running.bundlePath, running.mode});
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Update: install of 0.2.0 failed: new bundle missing: %1")
                                            .arg(staged)));
        finishPendingInstall();
        // A failed install is cleared as well, so it is not tried again by a later call.
        QVERIFY(pendingInstall().imagePath.isEmpty());
        // The old copy runs on at its place and the package is opened for
        // an install by hand; nothing new is started.
        QVERIFY(readBytes(bundle() + QStringLiteral("/zevo-install.json")).contains("0.1.29"));
        QTRY_COMPARE(toolRuns(), QStringList{work_->path() + QStringLiteral("/tools/open ") + downloadFolder()});
        QVERIFY(recordLines().isEmpty());
    }
};

// Runs the tests with a QCoreApplication, which needs no display but gives the loopback servers an
// event loop and QCoreApplication::arguments() its content. The .moc file below is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UpdateInstallTest)
#include "tst_update_install.moc"
