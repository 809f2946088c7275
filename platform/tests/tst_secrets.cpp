// Tests of the secret store: the name rule, private files in a private
// folder, atomic replacement, and failures that leave the earlier secret.
#include "platform/secrets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolv::platform::secrets;

namespace {

// Permission bits of `path`, with the set-id and sticky bits kept by the 07777 mask, so an
// unexpected special bit fails a comparison with 0600 or 0700 too. A failed stat gives -1, which
// equals no real mode, so a missing file cannot pass as a private one.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Reads past the store, straight from disk. A file that cannot be opened gives the same empty
// array as an empty file, so the result only proves something when compared with non-empty
// content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The temporary a write of `name` goes through in this process.
QString temporaryOf(const SecretStore &store, const QString &name)
{
    // With the store in /x, the name n and process 42 this is /x/n.token.tmp-42. The failure and
    // leftover tests plant something at this path before a write, so it must stay equal to the
    // name the store itself uses; otherwise those writes would simply succeed or never meet the
    // leftover.
    return store.pathOf(name) + QStringLiteral(".tmp-%1").arg(::getpid());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each test the rows of
// its `_data` slot. The tests that write make a temporary folder of their own, removed when they
// return, so none depends on what another left behind.
class TestSecrets : public QObject
{
    Q_OBJECT

private slots:
    void validName_data();
    void validName();
    void writeAndRead();
    void privatePermissions();
    void emptySecret();
    void replaceLeavesOneFile();
    void remove();
    void keptForADestination();
    void destinationTexts_data();
    void destinationTexts();
    void invalidNamesNeverReachDisk();
    void failedWriteKeepsEarlierSecret();
    void folderFailure();
    void leftoverTemporaryIsReplaced();
    void folders();
};

void TestSecrets::validName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a") << QStringLiteral("a") << true;
    QTest::newRow("0") << QStringLiteral("0") << true;
    QTest::newRow("youtube-api-key") << QStringLiteral("youtube-api-key") << true;
    QTest::newRow("trailing hyphen") << QStringLiteral("a-") << true;
    // The longest name allowed; the row with 65 characters is the first length refused, so the two
    // pin the limit from both sides.
    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("-x") << QStringLiteral("-x") << false;
    QTest::newRow("Key") << QStringLiteral("Key") << false;
    QTest::newRow("a_b") << QStringLiteral("a_b") << false;
    QTest::newRow("a.b") << QStringLiteral("a.b") << false;
    QTest::newRow("../x") << QStringLiteral("../x") << false;
    QTest::newRow("a/b") << QStringLiteral("a/b") << false;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
    // A pattern ending in `$` also matches before a final line feed, so a rule written that way
    // would let this name through.
    QTest::newRow("trailing line feed") << QStringLiteral("a\n") << false;
    QTest::newRow("blank") << QStringLiteral("a b") << false;
    // A lower-case letter by Unicode, so a check built on QChar's letter tests instead of on a-z
    // would accept it.
    QTest::newRow("non-ASCII letter") << QStringLiteral("\u00e4") << false;
}

void TestSecrets::validName()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(SecretStore::validName(name), valid);
}

void TestSecrets::writeAndRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // None of the three folders exists yet, so the write has to make the parents as well.
    SecretStore store(dir.filePath(QStringLiteral("a/b/secrets")));
    // The length is given because the value holds a zero byte: 4 + 2 (the two-byte é) + 1 + 1 + 1
    // + 3 = 12. Without it the array would end at that zero, after 8 bytes, and the test would no
    // longer show that binary content survives.
    const QByteArray value("s3cr\xc3\xa9t\n\0end", 12);
    QString error;
    QVERIFY2(store.write(QStringLiteral("api-password"), value, &error), qPrintable(error));
    QVERIFY(store.contains(QStringLiteral("api-password")));
    QCOMPARE(store.read(QStringLiteral("api-password")), value);
    // The file holds exactly the bytes: no header, no line end added.
    QCOMPARE(store.pathOf(QStringLiteral("api-password")),
             dir.filePath(QStringLiteral("a/b/secrets/api-password.token")));
    QCOMPARE(contentOf(store.pathOf(QStringLiteral("api-password"))), value);
    // A missing secret reads empty.
    QVERIFY(!store.contains(QStringLiteral("other")));
    QVERIFY(store.read(QStringLiteral("other")).isEmpty());
}

void TestSecrets::privatePermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("secrets"));
    QVERIFY(QDir().mkpath(folder));
    // The folder already exists and is open to others, so the 0700 expected below can only come
    // from the store tightening a folder it did not make.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    // With no mask the kernel takes nothing away from a requested mode, so the 0600 must be the
    // store's own doing. The mask belongs to the whole process: the result is kept in `written`
    // and checked after the mask is restored, because a failing QVERIFY returns at once and would
    // leave it at 0 for the later tests.
    const mode_t before = ::umask(0);
    SecretStore store(folder);
    const bool written = store.write(QStringLiteral("youtube-api-key"), "k");
    ::umask(before);
    QVERIFY(written);
    QCOMPARE(modeOf(store.pathOf(QStringLiteral("youtube-api-key"))), 0600);
    QCOMPARE(modeOf(folder), 0700);
}

void TestSecrets::emptySecret()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    QVERIFY(store.write(QStringLiteral("e"), QByteArray()));
    // Reading gives an empty array both for an empty secret and for a missing one; only `contains`
    // tells them apart.
    QVERIFY(store.contains(QStringLiteral("e")));
    QVERIFY(store.read(QStringLiteral("e")).isEmpty());
    QCOMPARE(QFileInfo(store.pathOf(QStringLiteral("e"))).size(), 0);
}

void TestSecrets::replaceLeavesOneFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    // The first value is the longer one, so a file overwritten in place without being cut would
    // still show its tail after "second".
    QVERIFY(store.write(QStringLiteral("k"), "first, longer value"));
    QVERIFY(store.write(QStringLiteral("k"), "second"));
    QCOMPARE(store.read(QStringLiteral("k")), QByteArray("second"));
    // Hidden entries and folders are listed too, so a leftover temporary of any kind would break
    // the equality.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("k.token")});
}

void TestSecrets::remove()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    // Removing what is not there counts as success, while a name that breaks the rule is refused,
    // as the last check shows.
    QVERIFY(store.remove(QStringLiteral("never-written")));
    QVERIFY(store.write(QStringLiteral("k"), "v"));
    QVERIFY(store.remove(QStringLiteral("k")));
    QVERIFY(!store.contains(QStringLiteral("k")));
    QVERIFY(!QFile::exists(store.pathOf(QStringLiteral("k"))));
    QVERIFY(!store.remove(QStringLiteral("Bad")));
}

// A secret kept for a destination keeps it beside itself, privately; a new
// secret or destination replaces it, a plain write or a removal takes it
// away, and a failed write leaves the secret kept for none rather than the
// earlier destination's.
void TestSecrets::keptForADestination()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    const QString name = QStringLiteral("stream-1-key");
    const QString place = QDir(dir.path()).filePath(destinationFileName(name));
    QCOMPARE(store.destinationOf(name), QString());
    QVERIFY(store.writeFor(name, "k1", QStringLiteral("rtmp://a.example:1935")));
    QCOMPARE(store.read(name), QByteArray("k1"));
    QCOMPARE(store.destinationOf(name), QStringLiteral("rtmp://a.example:1935"));
    QCOMPARE(modeOf(place), 0600);
    // The same secret with another destination: the change must be stored even though the secret's
    // bytes stay equal.
    QVERIFY(store.writeFor(name, "k1", QStringLiteral("rtmp://b.example")));
    QCOMPARE(store.destinationOf(name), QStringLiteral("rtmp://b.example"));
    QVERIFY(store.writeFor(name, "k2", QStringLiteral("rtmp://b.example")));
    QCOMPARE(store.read(name), QByteArray("k2"));
    QCOMPARE(store.destinationOf(name), QStringLiteral("rtmp://b.example"));
    // The secret and its destination, with no further file from three writes.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // A plain write keeps it for none; so does an empty destination.
    QVERIFY(store.write(name, "k3"));
    QCOMPARE(store.destinationOf(name), QString());
    QVERIFY(!QFile::exists(place));
    // Gives the secret a destination again, so that the empty one in the next call has something
    // to take away.
    QVERIFY(store.writeFor(name, "k3", QStringLiteral("rtmp://c.example")));
    QVERIFY(store.writeFor(name, "k3", QString()));
    QCOMPARE(store.destinationOf(name), QString());
    QVERIFY(store.writeFor(name, "k3", QStringLiteral("rtmp://c.example")));
    QVERIFY(store.remove(name));
    QVERIFY(!QFile::exists(place));
    QCOMPARE(store.destinationOf(name), QString());

    // The secret cannot be written: the earlier destination is gone with it.
    QVERIFY(store.writeFor(name, "old", QStringLiteral("rtmp://a.example")));
    // A folder at the temporary's path makes the secret's own write fail, while the path of the
    // destination's file stays free.
    QVERIFY(QDir().mkdir(temporaryOf(store, name)));
    QVERIFY(!store.writeFor(name, "new", QStringLiteral("rtmp://b.example")));
    QCOMPARE(store.read(name), QByteArray("old"));
    QCOMPARE(store.destinationOf(name), QString());
    QVERIFY(QDir().rmdir(temporaryOf(store, name)));
    QVERIFY(!store.writeFor(QStringLiteral("../x"), "v", QStringLiteral("rtmp://a.example")));
}

void TestSecrets::destinationTexts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    // User, password, path, query and fragment all go; scheme, host and port stay.
    QTest::newRow("the origin only") << "rtmp://u:pw@live.example:1935/app/key?x=1#f" << "rtmp://live.example:1935";
    // The port is left out rather than filled in with the scheme's default.
    QTest::newRow("no port written") << "rtsp://cam.example/live" << "rtsp://cam.example";
    // The blanks around the address are trimmed along with the query.
    QTest::newRow("srt with a passphrase") << " srt://10.0.0.5:9000?passphrase=p&mode=caller " << "srt://10.0.0.5:9000";
    QTest::newRow("IPv6") << "srt://[fd00::5]:9000" << "srt://[fd00::5]:9000";
    // Text without a scheme comes back whole.
    QTest::newRow("a file") << "/home/me/sheet.xlsx" << "/home/me/sheet.xlsx";
    QTest::newRow("nothing") << "" << "";
}

void TestSecrets::destinationTexts()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QCOMPARE(destinationText(address), text);
}

void TestSecrets::invalidNamesNeverReachDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only named here, not made, so its absence at the end shows that no refused call created it.
    const QString folder = dir.filePath(QStringLiteral("secrets"));
    SecretStore store(folder);
    // A file that a name leaving the folder would reach.
    QFile outside(dir.filePath(QStringLiteral("x.token")));
    // In this folder the name ../x would lead to secrets/../x.token, which is this file. Its
    // content is compared after the write and the removal have been refused.
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();

    QString error;
    QVERIFY(!store.write(QStringLiteral("../x"), "v", &error));
    QCOMPARE(error, QStringLiteral("invalid secret name"));
    QVERIFY(store.read(QStringLiteral("../x")).isEmpty());
    QVERIFY(!store.contains(QStringLiteral("../x")));
    QVERIFY(!store.remove(QStringLiteral("../x")));
    QCOMPARE(contentOf(outside.fileName()), QByteArray("outside"));
    QVERIFY(!QFileInfo::exists(folder)); // nothing was made
}

void TestSecrets::failedWriteKeepsEarlierSecret()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    QVERIFY(store.write(QStringLiteral("api-password"), "old"));
    // Something that is no leftover file stands where the temporary goes:
    // the temporary cannot be made.
    QVERIFY(QDir().mkpath(temporaryOf(store, QStringLiteral("api-password"))));
    QString error;
    QVERIFY(!store.write(QStringLiteral("api-password"), "new", &error));
    QVERIFY2(error.startsWith(QStringLiteral("open: ")), qPrintable(error));
    // The prefix "open: " is 6 characters long, so a longer message must carry a reason after it.
    QVERIFY(error.size() > 6);
    QCOMPARE(store.read(QStringLiteral("api-password")), QByteArray("old"));

    // A target that cannot be replaced: the rename fails and the temporary goes.
    QVERIFY(QDir().mkpath(store.pathOf(QStringLiteral("blocked"))));
    // A folder stands at the target, and a file cannot be renamed over a folder, so this write
    // fails only at its last step, with the temporary already made. `error` still holds the
    // earlier "open: " message, so the new prefix also shows that it is overwritten.
    QVERIFY(!store.write(QStringLiteral("blocked"), "v", &error));
    QVERIFY2(error.startsWith(QStringLiteral("rename: ")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(temporaryOf(store, QStringLiteral("blocked"))));
}

void TestSecrets::folderFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file used as a parent folder fails for every user, root included, which taking away
    // permissions would not.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SecretStore store(dir.filePath(QStringLiteral("file/secrets")));
    QString error;
    QVERIFY(!store.write(QStringLiteral("k"), "v", &error));
    QVERIFY2(error.startsWith(QStringLiteral("folder: ")), qPrintable(error));
    QVERIFY(!makePrivateFolder(dir.filePath(QStringLiteral("file/secrets"))));
    QVERIFY(!makePrivateFolder(QString()));
}

void TestSecrets::leftoverTemporaryIsReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SecretStore store(dir.path());
    // The name carries this process's own number, as if the number had been used again after a
    // crash. A plain file here must give way, unlike the folder in failedWriteKeepsEarlierSecret.
    QFile leftover(temporaryOf(store, QStringLiteral("k")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("half-written by a crashed run");
    leftover.close();
    QVERIFY(store.write(QStringLiteral("k"), "v"));
    QCOMPARE(store.read(QStringLiteral("k")), QByteArray("v"));
    QVERIFY(!QFileInfo::exists(leftover.fileName()));
}

void TestSecrets::folders()
{
    QCOMPARE(SecretStore().folder(), SecretStore::defaultFolder());
    QVERIFY(SecretStore::defaultFolder().endsWith(QStringLiteral("/secrets")));
    QCOMPARE(SecretStore(QStringLiteral("/x")).pathOf(QStringLiteral("n")), QStringLiteral("/x/n.token"));
    QCOMPARE(secretFileName(QStringLiteral("n")), QStringLiteral("n.token"));

    QByteArray out;
    // On this platform both calls hand the bytes through unchanged. `out` is used again on
    // purpose: "xyz" and not "abcxyz" shows that the result replaces the earlier content.
    QVERIFY(protectSecret("abc", &out, "label"));
    QCOMPARE(out, QByteArray("abc"));
    QVERIFY(unprotectSecret("xyz", &out, "label"));
    QCOMPARE(out, QByteArray("xyz"));
}

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
