// The updater's values and files: the version grammar and order, the
// manifest reader's checks and messages, the address rules, release notes
// and the decision; the session; download names and the file check; the
// relaunch file, the bundle swap with its roll-back, the leftover sweep and
// the stale disk image mounts.
#include "engine/settings/settings.h"
#include "update/downloader.h"
#include "update/manifest.h"
#include "update/pendinginstall.h"
#include "update/session.h"
#include "update/sha256.h"
#include "update/version.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tolv;
using namespace tolv::update;

// Registers Need as a metatype so that it can be a column in the table of the decide test.
Q_DECLARE_METATYPE(tolv::update::Need)

namespace {

// Passed to urlAllowed explicitly, so the address rows give the same results whatever update host
// the build was made with.
constexpr auto kHost = "updates.zevo.test";
// Has the shape of a SHA-256 in hexadecimal, which is what the manifest reader looks at; no file
// is hashed against it.
const QByteArray kSha = QByteArray(64, 'a');
// This text is not JSON, so it cannot be mistaken for a raw value that a test wants in the
// document. It keeps a missing key apart from a key whose value is null.
const QString kAbsent = QStringLiteral("<absent>");

// A manifest document from raw JSON texts per top-level key: the defaults
// of a valid manifest with the given keys replaced, or removed with kAbsent.
QByteArray manifestText(const QMap<QString, QString>& changes = {})
{
    // The values are raw JSON, so a test can give a key the wrong type: "1" becomes a number and
    // "\"1\"" a string. The default download lies on a loopback host over HTTP, which is why
    // callers must parse with the loopback flag on to have the document accepted.
    QMap<QString, QString> raw{
        {"schema", "1"},
        {"product", "\"ZEVO\""},
        {"latest", "\"0.2.0\""},
        {"minimum", "\"0.1.0\""},
        {"published", "\"2026-01-02\""},
        {"notes", "{\"en\": \"Fixes\", \"ko\": \"수정\"}"},
        {"platforms",
         "{\"linux\": {\"url\": \"http://127.0.0.1:8080/ZEVO-0.2.0.tar\", \"sha256\": \"" + QString::fromLatin1(kSha)
             + "\", \"size\": 1000}}"},
    };
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == kAbsent)
            raw.remove(it.key());
        else
            raw.insert(it.key(), it.value());
    }
    QStringList members;
    // QMap iterates by key, so the members come out in alphabetical order however the changes were
    // listed. The two-argument form of arg fills both places in one pass, so a percent sign inside
    // a value is not taken for another placeholder.
    for (auto it = raw.begin(); it != raw.end(); ++it)
        members.append(QStringLiteral("\"%1\": %2").arg(it.key(), it.value()));
    return ("{" + members.join(QStringLiteral(", ")) + "}").toUtf8();
}

// The size goes in without quotes, so the caller decides its JSON type: "10" is a number,
// "\"100\"" a string and "1.5" a fraction. The URL and the hash are quoted here.
QString platformsWith(const QString& url, const QString& sha, const QString& size)
{
    return QStringLiteral("{\"linux\": {\"url\": \"%1\", \"sha256\": \"%2\", \"size\": %3}}").arg(url, sha, size);
}

// Creates the parent folders, so a test can write "zevo/version" straight into an empty temporary
// folder. QVERIFY returns from this helper only: after a failed open the test is marked as failed,
// but the calling function goes on. The bytes are flushed when the QFile is destroyed at the end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both read as empty. Comparing the result with non-empty content
// therefore also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest runs each private slot as a test and calls the slot of the same name with _data first to
// fill its rows. Several tests bear the name of the function they check, which hides that function
// inside the class; they reach it as update::name. Tests that store process-wide values put the
// defaults back, since all tests share one process.
class UpdateTest : public QObject {
    Q_OBJECT

private slots:
    // --- versions ---

    void versionGrammar_data()
    {
        // The column written is the expected toString and numeric the expected numeric form. A
        // rejected text gives an empty string and "0.0.0". The numeric form has at least three
        // positions, so "007.1" is written "7.1" but reads "7.1.0" there, while four numbers stay
        // four.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("numeric");
        QTest::newRow("spaces around") << " 1.2.3 " << true << "1.2.3"
                                       << "1.2.3";
        QTest::newRow("leading v") << "v1.2.3" << false << ""
                                   << "0.0.0";
        QTest::newRow("five numbers") << "1.2.3.4.5" << false << ""
                                      << "0.0.0";
        QTest::newRow("four numbers") << "1.2.3.4" << true << "1.2.3.4"
                                      << "1.2.3.4";
        // The grammar is narrower than Semantic Versioning, which allows build data after a plus
        // sign and hyphens inside identifiers. Both are refused here, so "1.0.0-rc.1" passes and
        // "1.0.0-rc-1" does not.
        QTest::newRow("build data") << "1.0.0+build.5" << false << ""
                                    << "0.0.0";
        QTest::newRow("empty component") << "1..2" << false << ""
                                         << "0.0.0";
        QTest::newRow("bare hyphen") << "1.0-" << false << ""
                                     << "0.0.0";
        QTest::newRow("hyphen in identifier") << "1.0.0-rc-1" << false << ""
                                              << "0.0.0";
        // 1234567890 would still fit a signed 32-bit integer, whose largest value is 2147483647.
        // The row thus expects a refusal that does not depend on overflow.
        QTest::newRow("ten digits") << "1234567890" << false << ""
                                    << "0.0.0";
        QTest::newRow("leading zeros") << "007.1" << true << "7.1"
                                       << "7.1.0";
        QTest::newRow("pre-release") << "1.0.0-rc.1" << true << "1.0.0-rc.1"
                                     << "1.0.0";
        QTest::newRow("empty") << "" << false << ""
                               << "0.0.0";
    }
    void versionGrammar()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        QFETCH(QString, numeric);
        const Version version = Version::parse(text);
        QCOMPARE(version.valid, valid);
        QCOMPARE(version.toString(), written);
        QCOMPARE(version.numeric(), numeric);
        // A refused text must not leave the pieces read before the error behind: "1..2" may not
        // keep its leading 1.
        if (!valid) {
            QVERIFY(version.parts.isEmpty());
            QVERIFY(version.preRelease.isEmpty());
        }
    }

    void versionOrder_data()
    {
        // The column order is the expected result for a against b: -1 when a is older, 0 when they
        // are equal and 1 when a is newer.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("missing positions") << "1.2"
                                           << "1.2.0.0" << 0;
        QTest::newRow("letter case") << "1.0.0-RC.1"
                                     << "1.0.0-rc.1" << 0;
        // As text "10" would sort before "2"; identifiers made of digits must be compared as
        // numbers, which puts alpha.2 below alpha.10.
        QTest::newRow("numeric identifiers") << "1.0.0-alpha.2"
                                             << "1.0.0-alpha.10" << -1;
        QTest::newRow("number below word") << "1.0.0-1"
                                           << "1.0.0-a" << -1;
        QTest::newRow("release above pre-release") << "1.0.0"
                                                   << "1.0.0-rc.1" << 1;
        // The second position decides, 10 against 9, before the missing third number or the
        // pre-release is looked at.
        QTest::newRow("numbers first") << "1.10"
                                       << "1.9.9-zz" << 1;
        // Texts that are not versions still have a place in the order: below every valid version
        // and equal to each other. "abc" against "v2" therefore gives 0 although the texts differ.
        QTest::newRow("invalid below valid") << "abc"
                                             << "1.0" << -1;
        QTest::newRow("valid above invalid") << "1.0"
                                             << "abc" << 1;
        QTest::newRow("two invalid") << "abc"
                                     << "v2" << 0;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // QCOMPARE asks for the exact number, so a comparison that returned some other negative
        // value than -1 would fail. The swapped call checks that both directions agree; for equal
        // versions both must be 0.
        QCOMPARE(compareVersions(a, b), order);
        QCOMPARE(compareVersions(b, a), -order);
    }

    void versionsAscend()
    {
        // Each entry is compared with each other one and with itself, 8 times 8 or 64 comparisons,
        // not just with its neighbour. For beta.2 at index 4 and beta.11 at index 5 the expected
        // result is -1, the swapped pair gives 1 and the diagonal 0.
        const QStringList ascending{"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                                    "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0"};
        for (qsizetype i = 0; i < ascending.size(); ++i) {
            for (qsizetype j = 0; j < ascending.size(); ++j)
                QCOMPARE(compareVersions(Version::parse(ascending[i]), Version::parse(ascending[j])),
                         i < j ? -1 : (i > j ? 1 : 0));
        }
    }

    // --- the manifest ---

    void readsAWholeManifest()
    {
        Manifest manifest;
        QString error;
        // The last argument allows loopback addresses, without which the default download would be
        // refused. On failure QVERIFY2 prints the reader's own message.
        QVERIFY2(parseManifest(manifestText(), &manifest, &error, true), qPrintable(error));
        QCOMPARE(manifest.schema, 1);
        QCOMPARE(manifest.latest, QStringLiteral("0.2.0"));
        QCOMPARE(manifest.minimum, QStringLiteral("0.1.0"));
        QCOMPARE(manifest.published, QStringLiteral("2026-01-02"));
        QCOMPARE(manifest.notes.value("ko"), QStringLiteral("수정"));
        QCOMPARE(manifest.platforms.size(), 1);
        const Asset asset = manifest.platforms.value("linux");
        QCOMPARE(asset.url, QUrl("http://127.0.0.1:8080/ZEVO-0.2.0.tar"));
        QCOMPARE(asset.sha256, kSha);
        QCOMPARE(asset.size, 1000);
    }

    void manifestChecks_data()
    {
        // An empty error means that the document must be accepted. Messages are compared as a
        // whole, so rewording one in the reader means changing its rows here.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: read
        const QString upper = QString(64, QLatin1Char('A'));
        // A schema of the wrong type is reported just like an absent one. JSON has a single number
        // type, so 1.0 further down is the same as 1 and passes, while 1.5 is refused.
        QTest::newRow("schema as a string")
            << manifestText({{"schema", "\"1\""}}) << "schema missing not supported (this ZEVO reads 1)";
        QTest::newRow("schema missing") << manifestText({{"schema", kAbsent}})
                                        << "schema missing not supported (this ZEVO reads 1)";
        QTest::newRow("schema 1.0") << manifestText({{"schema", "1.0"}}) << "";
        QTest::newRow("schema 2") << manifestText({{"schema", "2"}}) << "schema 2 not supported (this ZEVO reads 1)";
        QTest::newRow("schema 1.5") << manifestText({{"schema", "1.5"}})
                                    << "schema 1.5 not supported (this ZEVO reads 1)";
        QTest::newRow("schema 1e10") << manifestText({{"schema", "1e10"}})
                                     << "schema 1e+10 not supported (this ZEVO reads 1)";
        QTest::newRow("product case") << manifestText({{"product", "\"zevo\""}}) << "product is not ZEVO";
        // The message quotes the text without its surrounding blanks, " v1 " as 'v1'. In the next
        // row the value is a number, not a string, and the quotes stay empty.
        QTest::newRow("latest not a version")
            << manifestText({{"latest", "\" v1 \""}}) << "latest 'v1' is not a version";
        QTest::newRow("latest a number") << manifestText({{"latest", "2"}}) << "latest '' is not a version";
        // The minimum may equal the latest version but not exceed it. Null passes like a missing
        // minimum, while a number is an error, so null is the one other type let through.
        QTest::newRow("minimum = latest") << manifestText({{"minimum", "\"0.2.0\""}}) << "";
        QTest::newRow("minimum null") << manifestText({{"minimum", "null"}}) << "";
        QTest::newRow("minimum a number") << manifestText({{"minimum", "1"}}) << "minimum '' is not a version";
        QTest::newRow("minimum above latest")
            << manifestText({{"minimum", "\"0.3.0\""}}) << "minimum 0.3.0 is above latest 0.2.0";
        // An empty object is a valid set of notes, but null is not: here null does not stand for
        // absent, unlike for minimum.
        QTest::newRow("notes empty") << manifestText({{"notes", "{}"}}) << "";
        QTest::newRow("notes null") << manifestText({{"notes", "null"}}) << "notes is not an object";
        QTest::newRow("notes not strings")
            << manifestText({{"notes", "{\"de\": 5, \"en\": 1}"}}) << "notes.de is not a string";
        QTest::newRow("platforms missing") << manifestText({{"platforms", kAbsent}}) << "platforms missing";
        QTest::newRow("platforms a list") << manifestText({{"platforms", "[]"}}) << "platforms missing";
        QTest::newRow("platforms empty") << manifestText({{"platforms", "{}"}}) << "";
        // Both entries are wrong and b comes first in the text, yet a is the one reported. The
        // message thus follows the order of names, not of the document.
        QTest::newRow("first bad platform by name")
            << manifestText({{"platforms", "{\"b\": 1, \"a\": 2}"}}) << "platforms.a is not an object";
        QTest::newRow("url of another host")
            << manifestText({{"platforms", platformsWith("http://example.com/z.tar", kSha, "10")}})
            << "platforms.linux.url not allowed: http://example.com/z.tar";
        QTest::newRow("sha256 short") << manifestText(
            {{"platforms", platformsWith("http://127.0.0.1/z", kSha.left(63), "10")}})
                                      << "platforms.linux.sha256 is not 64 hex characters";
        // The blank and 63 digits make 64 characters, so this text passes a check of the length
        // alone and must fail on the alphabet.
        QTest::newRow("sha256 with a blank")
            << manifestText({{"platforms", platformsWith("http://127.0.0.1/z", " " + kSha.left(63), "10")}})
            << "platforms.linux.sha256 is not 64 hex characters";
        QTest::newRow("sha256 upper case")
            << manifestText({{"platforms", platformsWith("http://127.0.0.1/z", upper, "10")}}) << "";
        // 4294967296, which is 2 to the power of 32, is the largest size accepted. The loop below
        // holds the next number up, 4294967297, which must be refused along with zero, a fraction,
        // a string and a negative number.
        QTest::newRow("size 4294967296") << manifestText(
            {{"platforms", platformsWith("http://127.0.0.1/z", kSha, "4294967296")}})
                                         << "";
        for (const char* size : {"0", "4294967297", "1.5", "\"100\"", "-3"})
            QTest::addRow("size %s", size)
                << manifestText({{"platforms", platformsWith("http://127.0.0.1/z", kSha, QString::fromLatin1(size))}})
                << "platforms.linux.size is not a byte count";
        // The signature is filled in as raw JSON, so the rows supply their own quotes and can also
        // pass null or a number. The trailing underscore is there because signed is a C++ keyword.
        const QString signed_ = QStringLiteral(
            "{\"linux\": {\"url\": \"http://127.0.0.1/z\", \"sha256\": \"%1\", \"size\": 10, \"signature\": %2}}");
        QTest::newRow("signature upper case")
            << manifestText({{"platforms", signed_.arg(QString::fromLatin1(kSha), "\"" + QString(128, 'F') + "\"")}})
            << "";
        // A signature that is present must be right; null does not count as leaving it out. The
        // first twelve characters keep the row names short and still differ: a quote with eleven
        // a's, a quote with eleven g's, null and 12.
        for (const QString& signature : {"\"" + QString(127, 'a') + "\"", "\"" + QString(128, 'g') + "\"",
                                         QStringLiteral("null"), QStringLiteral("12")})
            QTest::addRow("signature %s", qPrintable(signature.left(12)))
                << manifestText({{"platforms", signed_.arg(QString::fromLatin1(kSha), signature)}})
                << "platforms.linux.signature is not 128 hex characters";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "bad JSON: not an object";
        // JSON allows blanks after the document, so padding brings it to the exact limit without
        // changing its meaning. The same bytes with one more blank must then be refused for their
        // size alone.
        QByteArray exact = manifestText();
        exact.append(QByteArray(kManifestMaxBytes - exact.size(), ' '));
        QTest::newRow("262144 bytes") << exact << "";
        QTest::newRow("262145 bytes") << exact + ' ' << "manifest larger than 262144 bytes";
    }
    void manifestChecks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Manifest manifest;
        // Both out-values start with recognisable text. After a refusal the manifest must still
        // hold "untouched" and its default schema 0, which shows that the reader fills the
        // caller's manifest only once the whole document has passed.
        manifest.latest = QStringLiteral("untouched");
        QString message = QStringLiteral("unset");
        const bool read = parseManifest(body, &manifest, &message, true);
        if (error.isEmpty()) {
            QVERIFY2(read, qPrintable(message));
            QCOMPARE(manifest.schema, 1);
        } else {
            QVERIFY(!read);
            QCOMPARE(message, error);
            QCOMPARE(manifest.latest, QStringLiteral("untouched"));
            QCOMPARE(manifest.schema, 0);
        }
    }

    void manifestStoresWhatItChecked()
    {
        Manifest manifest;
        // A null minimum is stored as the latest version, 0.2.0. The language names "EN" and "en"
        // fall together in lower case, and the text of the second one is expected to remain.
        QVERIFY(parseManifest(manifestText({{"minimum", "null"}, {"notes", "{\"EN\": \"old\", \"en\": \"new\"}"}}),
                              &manifest, nullptr, true));
        QCOMPARE(manifest.minimum, QStringLiteral("0.2.0"));
        QCOMPARE(manifest.notes, (QMap<QString, QString>{{"en", "new"}}));
        // The hash is given in upper case and must be stored in lower case, the form that
        // Sha256::hex produces, so that the two can be compared byte by byte.
        QVERIFY(parseManifest(manifestText({{"platforms", platformsWith("http://127.0.0.1/z", QString(64, 'F'), "7")}}),
                              &manifest, nullptr, true));
        QCOMPARE(manifest.platforms.value("linux").sha256, QByteArray(64, 'f'));
        QCOMPARE(manifest.platforms.value("linux").size, 7);
        // A missing signature is accepted and stored as empty. The document after this one mixes
        // 64 upper-case and 64 lower-case digits and expects all 128 in lower case.
        QVERIFY(manifest.platforms.value("linux").signature.isEmpty());
        QVERIFY(parseManifest(manifestText({{"platforms", "{\"linux\": {\"url\": \"http://127.0.0.1/z\", \"sha256\": \""
                                                              + QString::fromLatin1(kSha) + "\", \"size\": 7, \"signature\": \""
                                                              + QString(64, 'A') + QString(64, 'b') + "\"}}"}}),
                              &manifest, nullptr, true));
        QCOMPARE(manifest.platforms.value("linux").signature, QByteArray(64, 'a') + QByteArray(64, 'b'));
        // The same loopback download is refused without the loopback flag.
        QString error;
        QVERIFY(!parseManifest(manifestText(), &manifest, &error, false));
        QCOMPARE(error, QStringLiteral("platforms.linux.url not allowed: http://127.0.0.1:8080/ZEVO-0.2.0.tar"));
        // Bad JSON names the reader's error and where it stopped; null
        // out-values are allowed.
        QVERIFY(!parseManifest("{\"schema\": ", nullptr, &error, true));
        QVERIFY2(error.startsWith(QLatin1String("bad JSON: ")) && error.contains(QLatin1String(" at ")),
                 qPrintable(error));
        QVERIFY(parseManifest(manifestText(), nullptr, nullptr, true));
    }

    void addressRules_data()
    {
        // The column plain is the answer with loopback addresses off and withLoopback the answer
        // with them on. The flag only ever adds addresses: no row is allowed without it and
        // refused with it.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("withLoopback");
        QTest::newRow("update host") << "https://updates.zevo.test/downloads/latest.json" << true << true;
        // The standard HTTPS port may be written out, but another port on the same host is
        // refused. Loopback addresses are not bound to a port, as the rows with 8080 and 9 show.
        QTest::newRow("port 443") << "https://updates.zevo.test:443/x" << true << true;
        QTest::newRow("port 8443") << "https://updates.zevo.test:8443/x" << false << false;
        QTest::newRow("user name") << "https://me@updates.zevo.test/x" << false << false;
        QTest::newRow("password") << "https://me:pw@updates.zevo.test/x" << false << false;
        QTest::newRow("plain HTTP") << "http://updates.zevo.test/x" << false << false;
        // A subdomain passes because a dot stands before the update host. "evilupdates.zevo.test"
        // also ends with the host's text, but without that dot, and
        // "updates.zevo.test.example.com" merely begins with it; both belong to other domains and
        // must be refused.
        QTest::newRow("subdomain") << "https://cdn.updates.zevo.test/x" << true << true;
        QTest::newRow("letter case") << "HTTPS://Updates.ZEVO.test/x" << true << true;
        QTest::newRow("ends without a dot") << "https://evilupdates.zevo.test/x" << false << false;
        QTest::newRow("host as a prefix") << "https://updates.zevo.test.example.com/x" << false << false;
        QTest::newRow("localhost HTTP 8080") << "http://localhost:8080/m.json" << false << true;
        QTest::newRow("127.0.0.1 HTTPS") << "https://127.0.0.1/m.json" << false << true;
        QTest::newRow("127.5.6.7") << "http://127.5.6.7:9/m.json" << false << true;
        QTest::newRow("IPv6 loopback") << "http://[::1]:9/m.json" << false << true;
        QTest::newRow("private address") << "http://10.0.0.1/m.json" << false << false;
        QTest::newRow("loopback-looking name") << "http://127.0.0.1.example.com/m.json" << false << false;
        // Loopback lifts the demand for HTTPS but no other rule: the scheme must still be HTTP or
        // HTTPS, and a user name is refused here as well.
        QTest::newRow("loopback over FTP") << "ftp://localhost/m.json" << false << false;
        QTest::newRow("loopback with a user") << "http://me@localhost/m.json" << false << false;
        QTest::newRow("relative") << "/downloads/latest.json" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void addressRules()
    {
        QFETCH(QString, url);
        QFETCH(bool, plain);
        QFETCH(bool, withLoopback);
        // Strict mode keeps Qt from repairing a malformed address before the rules see it.
        const QUrl address(url, QUrl::StrictMode);
        QCOMPARE(urlAllowed(address, false, kHost), plain);
        QCOMPARE(urlAllowed(address, true, kHost), withLoopback);
        // Without an update host only loopback addresses can pass.
        QCOMPARE(urlAllowed(address, true, QString()), withLoopback && isLoopbackUrl(address));
    }

    void defaultManifestFollowsTheBuildsHost()
    {
        // The host belongs to the build, so the test holds for builds with and without one.
        // Without a host the default address must be invalid; with one it is HTTPS on that host
        // and must pass the address rules without the loopback flag.
        const QString host = updateHost();
        QCOMPARE(defaultManifestUrl().isValid(), !host.isEmpty());
        if (!host.isEmpty()) {
            QCOMPARE(defaultManifestUrl(), QUrl(QStringLiteral("https://%1/downloads/latest.json").arg(host)));
            QVERIFY(urlAllowed(defaultManifestUrl(), false));
        }
        // Says something only for a build without an update host: its invalid default address must
        // be refused even when loopback is allowed. With a host the right side is true and the
        // line holds by itself.
        QVERIFY(!urlAllowed(defaultManifestUrl(), true) || !host.isEmpty());
        QCOMPARE(platformKey(), QStringLiteral("linux"));
    }

    void pickNotes_data()
    {
        // The rows follow the order of choice: the whole language code, its part before the
        // separator, English, Korean and then the first name in the map. Both "_" and "-" separate
        // the parts. The names are in lower case, as the manifest reader stores them, so "zh_CN"
        // has to find "zh_cn".
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("picked");
        QTest::newRow("zh_CN takes zh") << QStringList{"en", "zh"} << "zh_CN"
                                        << "zh";
        QTest::newRow("whole code first") << QStringList{"zh", "zh_cn"} << "zh_CN"
                                          << "zh_cn";
        QTest::newRow("pt-BR takes pt") << QStringList{"en", "pt"} << "pt-BR"
                                        << "pt";
        QTest::newRow("English next") << QStringList{"en", "ko"} << "ja"
                                      << "en";
        QTest::newRow("Korean then") << QStringList{"ja", "ko"} << "de"
                                     << "ko";
        QTest::newRow("first by name") << QStringList{"ja", "fr"} << "de"
                                       << "fr";
        QTest::newRow("none") << QStringList{} << "de"
                              << "";
    }
    void pickNotes()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, language);
        QFETCH(QString, picked);
        QMap<QString, QString> notes;
        // Each note's text is its own language name, so the picked text tells which entry was
        // chosen.
        for (const QString& name : names)
            notes.insert(name, name);
        QCOMPARE(update::pickNotes(notes, language), picked);
    }

    void decide_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("minimum"); // absent: not in the document
        QTest::addColumn<Need>("need");
        // Without a minimum the reader takes the latest version, 0.2.0, in its place. 0.1.29 lies
        // below that, so leaving the key out makes the update mandatory for every older version.
        QTest::newRow("no minimum") << "0.1.29" << kAbsent << Need::Mandatory;
        // 0.1.29 lies between the minimum 0.1.0 and the latest 0.2.0, so the update may be
        // declined. In the next row 0.0.9 is below the minimum and may not.
        QTest::newRow("minimum below") << "0.1.29"
                                       << "\"0.1.0\"" << Need::Optional;
        QTest::newRow("below the minimum") << "0.0.9"
                                           << "\"0.1.0\"" << Need::Mandatory;
        QTest::newRow("latest") << "0.2.0" << kAbsent << Need::None;
        QTest::newRow("newer") << "0.3.0" << kAbsent << Need::None;
        // An invalid version compares below every valid one, which by order alone would make this
        // update mandatory. The expected None shows that decide treats such a version apart.
        QTest::newRow("unparsable running version") << "dev"
                                                    << "\"0.1.0\"" << Need::None;
    }
    void decide()
    {
        QFETCH(QString, running);
        QFETCH(QString, minimum);
        QFETCH(Need, need);
        Manifest manifest;
        // The manifest comes from the reader rather than being filled by hand, because the rule
        // for a missing minimum is applied there and not in decide.
        QVERIFY(parseManifest(manifestText({{"minimum", minimum}}), &manifest, nullptr, true));
        QCOMPARE(update::decide(running, manifest), need);
    }

    void needNames()
    {
        QCOMPARE(needName(Need::None), QStringLiteral("none"));
        QCOMPARE(needName(Need::Optional), QStringLiteral("optional"));
        QCOMPARE(needName(Need::Mandatory), QStringLiteral("mandatory"));
        // A number outside the enumeration must still give a name, and it is the harmless "none".
        QCOMPARE(needName(Need(7)), QStringLiteral("none"));
    }

    // --- the session ---

    void makeSession_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("noCheck");
        QTest::addColumn<QString>("reason"); // empty: enabled
        QTest::addColumn<bool>("loopback");
        const QString loopback = QStringLiteral("http://127.0.0.1:9/latest.json");
        // The copy is installed and has an address of its own, so the environment variable is the
        // one thing that can turn the check off. The loopback flag is still set, since it follows
        // from the address alone.
        QTest::newRow("no check 1 with spaces")
            << loopback << true << true << QByteArray(" 1 ") << "ZEVO_NO_UPDATE_CHECK=1" << true;
        QTest::newRow("no check 0") << loopback << true << false << QByteArray("0") << "" << true;
        QTest::newRow("no check yes") << loopback << true << false << QByteArray("yes") << "" << true;
        QTest::newRow("no check 11") << loopback << true << false << QByteArray("11") << "" << true;
        // Without an address a copy that is not installed has its check turned off, and the
        // description appears in brackets in the reason. The next row is the same copy with an
        // address given, and that alone turns the check on.
        QTest::newRow("development copy")
            << "" << false << false << QByteArray() << "not an installed ZEVO (dev here)" << false;
        QTest::newRow("development copy with update-url") << loopback << true << false << QByteArray() << "" << true;
        QTest::newRow("installed copy") << "" << false << true << QByteArray() << "" << false;
        QTest::newRow("localhost") << "http://localhost:8080/m.json" << true << false << QByteArray() << "" << true;
        QTest::newRow("another host") << "https://mirror.example.com/m.json" << true << false << QByteArray() << ""
                                      << false;
    }
    void makeSession()
    {
        QFETCH(QString, url);
        QFETCH(bool, given);
        QFETCH(bool, installed);
        QFETCH(QByteArray, noCheck);
        QFETCH(QString, reason);
        QFETCH(bool, loopback);
        const Session session = update::makeSession(url, given, installed, QStringLiteral("dev here"), noCheck);
        QCOMPARE(session.enabled, reason.isEmpty());
        QCOMPARE(session.disabledReason, reason);
        QCOMPARE(session.overridden, given);
        QCOMPARE(session.allowLoopback, loopback);
        QCOMPARE(session.installed, installed);
        QCOMPARE(session.installDescription, QStringLiteral("dev here"));
        QCOMPARE(session.timeoutMs, 5000);
        // Comparing with a plain QUrl works because the given addresses in the table carry a
        // scheme. Input without one is changed by fromUserInput and has its own check in
        // sessionIsProcessWide.
        QCOMPARE(session.manifestUrl, given ? QUrl(url) : defaultManifestUrl());
    }

    void sessionIsProcessWide()
    {
        // Needs the defaults as they are before anything is stored, so a test that calls
        // setSession must not run earlier without restoring them. The makeSession rows do not
        // disturb this: they build values and store none.
        QCOMPARE(session().enabled, true);
        QCOMPARE(session().timeoutMs, 5000);
        QVERIFY(session().manifestUrl.isEmpty());
        // A bare host name reads as an HTTP address.
        setSession(update::makeSession(QStringLiteral("mirror.example.com/m.json"), true, false, QString(), {}));
        QCOMPARE(session().manifestUrl, QUrl("http://mirror.example.com/m.json"));
        QVERIFY(session().overridden);
        QVERIFY(!session().allowLoopback);
        // Puts the defaults back for the tests that follow in the same process.
        setSession(Session());
    }

    void userAgentNamesVersionPlatformAndArchitecture()
    {
        QCOMPARE(userAgent(),
                 QStringLiteral("ZEVO/%1 (linux; %2)").arg(Settings::appVersion(), QSysInfo::currentCpuArchitecture()));
    }

    // --- download names and the file check ---

    void safeFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://h/dl/ZEVO-0.2.0.tar.gz"
                               << "ZEVO-0.2.0.tar.gz";
        // With no last path segment there is nothing to name the file after, so a fixed name is
        // used. The same name is expected when removing the dots leaves nothing, as for "...".
        QTest::newRow("path ends in /") << "https://h/dl/"
                                        << "ZEVO-update.bin";
        QTest::newRow("no path") << "https://h"
                                 << "ZEVO-update.bin";
        QTest::newRow("leading dots") << "https://h/dl/..hidden.tar"
                                      << "hidden.tar";
        // The escapes are decoded before leading dots are removed: "%2E%2E%2Erun" becomes "...run"
        // and then "run". In the other order the dots would survive in the name.
        QTest::newRow("encoded dots") << "https://h/dl/%2E%2E%2Erun"
                                      << "run";
        QTest::newRow("only dots") << "https://h/dl/..."
                                   << "ZEVO-update.bin";
        QTest::newRow("encoded space") << "https://h/dl/ZEVO%200.2.tar"
                                       << "ZEVO_0.2.tar";
        // Decodes to "a/../b", of which only the part after the last slash may remain. An encoded
        // slash thus cannot lead the download out of its folder.
        QTest::newRow("encoded slash") << "https://h/dl/a%2F..%2Fb"
                                       << "b";
        // Each é is two bytes in the address but gives a single underscore, so characters are
        // replaced after decoding, not bytes.
        QTest::newRow("not ASCII") << "https://h/dl/%C3%A9t%C3%A9.tar"
                                   << "_t_.tar";
        QTest::newRow("query not in the name") << "https://h/dl/z.tar?x=1"
                                               << "z.tar";
    }
    void safeFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(update::safeFileName(QUrl(url)), name);
    }

    void verifyFileChecksSizeAndHash()
    {
        QTemporaryDir folder;
        const QByteArray bytes = "the package";
        // The expected values describe the 11 bytes of "the package". The hash comes from Qt's own
        // implementation, so the check does not rest on the Sha256 class agreeing with itself.
        const Asset asset{QUrl("http://127.0.0.1/p"),
                          QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), bytes.size()};
        const QString path = folder.filePath("p");
        QString error;
        QVERIFY(!verifyFile(path, asset, &error));
        QCOMPARE(error, QStringLiteral("cannot read %1").arg(path));

        writeFile(path, bytes);
        QVERIFY2(verifyFile(path, asset, &error), qPrintable(error));
        QVERIFY(QFile::exists(path));

        // One byte more gives "size 12 bytes, expected 11": the size is what gets reported,
        // although the hash would differ too. A file that fails is deleted, so the test has to
        // write it again for the next case.
        writeFile(path, bytes + "!");
        QVERIFY(!verifyFile(path, asset, &error));
        QCOMPARE(error, QStringLiteral("size %1 bytes, expected %2").arg(bytes.size() + 1).arg(bytes.size()));
        QVERIFY(!QFile::exists(path));

        // Changing the first letter keeps the length at 11, so the size check passes and the hash
        // has to find the difference.
        QByteArray other = bytes;
        other[0] = 'T';
        writeFile(path, other);
        QVERIFY(!verifyFile(path, asset, &error));
        QCOMPARE(error,
                 QStringLiteral("SHA-256 %1, expected %2")
                     .arg(QString::fromLatin1(QCryptographicHash::hash(other, QCryptographicHash::Sha256).toHex()),
                          QString::fromLatin1(asset.sha256)));
        QVERIFY(!QFile::exists(path));
    }

    void sha256InPieces()
    {
        // The published digests of "abc" and of no bytes at all serve as fixed points that depend
        // on no other code in the test.
        QCOMPARE(Sha256::hex("abc"), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(Sha256::hex(QByteArray()),
                 QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
        // 3 MiB and 5 bytes are 3145733 bytes. Pieces of 65537 bytes, one more than 64 KiB, make
        // 48 calls, the last with 65494 bytes. Each piece therefore starts at another offset
        // within the hash's 64-byte blocks, which exercises the carry-over between calls.
        QByteArray bytes(3 * 1024 * 1024 + 5, Qt::Uninitialized);
        // The buffer starts uninitialised, so every byte has to be set. The part i / 1000 keeps
        // the pattern from simply repeating every 256 bytes.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 1000);
        Sha256 pieces;
        for (qsizetype at = 0; at < bytes.size(); at += 65537)
            pieces.add(bytes.constData() + at, qMin<qsizetype>(65537, bytes.size() - at));
        const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        QCOMPARE(pieces.hex(), expected);
        // A finished hash starts again.
        pieces.add(QByteArray("abc"));
        QCOMPARE(pieces.hex(), Sha256::hex("abc"));
    }

    // --- the relaunch file ---

    void argumentsToCarry_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("carried");
        // The first entry is the program itself and is dropped, as is each "--updated", wherever
        // it stands. In the next row "--updated=1" is a different text and stays, and "a b"
        // remains one argument.
        QTest::newRow("preset between") << QStringList{"/opt/zevo/zevo", "--updated", "show.zevo", "--updated"}
                                        << QStringList{"show.zevo"};
        QTest::newRow("options kept in order") << QStringList{"zevo", "--api-port", "9000", "--updated=1", "a b"}
                                               << QStringList{"--api-port", "9000", "--updated=1", "a b"};
        QTest::newRow("program only") << QStringList{"zevo"} << QStringList{};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void argumentsToCarry()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, carried);
        QCOMPARE(update::argumentsToCarry(arguments), carried);
    }

    void relaunchAge_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("arguments");
        // Counts back from the same moment that relaunchAge passes as the current time; the two
        // must be changed together. A negative number gives a time in the future: -60 becomes
        // 03:05:05.
        auto written = [](int secondsBefore) {
            const QDateTime at = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC).addSecs(-secondsBefore);
            QJsonObject object{{"from", "0.1.28"},
                               {"to", "0.1.29"},
                               {"args", QJsonArray{"--api-port", "9000"}},
                               {"written", at.toString(Qt::ISODate)}};
            return QJsonDocument(object).toJson(QJsonDocument::Compact);
        };
        const QStringList carried{"--api-port", "9000"};
        // The limit itself is still fresh: 1800 seconds before 03:04:05 is 02:34:05, and one
        // second earlier is too old. For a stale file both out-values must keep their "unset".
        QTest::newRow("1800 s old") << written(1800) << true << "0.1.28" << carried;
        QTest::newRow("1801 s old") << written(1801) << false << "unset" << QStringList{"unset"};
        // A time slightly ahead is tolerated, as may happen when the clock was set back in
        // between; 60 seconds still pass and 61 do not.
        QTest::newRow("60 s ahead") << written(-60) << true << "0.1.28" << carried;
        QTest::newRow("61 s ahead") << written(-61) << false << "unset" << QStringList{"unset"};
        // Without a readable time the age cannot be judged, and the file then counts as fresh.
        // Even content that is not JSON does, with an empty version and no arguments, so the mere
        // presence of the file is enough for a true result.
        QTest::newRow("no written") << QByteArray(R"({"from":"0.1.27","args":["a"]})") << true << "0.1.27"
                                    << QStringList{"a"};
        QTest::newRow("unreadable written")
            << QByteArray(R"({"from":"0.1.27","written":"soon"})") << true << "0.1.27" << QStringList{};
        QTest::newRow("not JSON") << QByteArray("not json") << true << "" << QStringList{};
    }
    void relaunchAge()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fresh);
        QFETCH(QString, from);
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QString path = folder.filePath("update/relaunch.json");
        writeFile(path, content);
        QString version = QStringLiteral("unset");
        QStringList carried{QStringLiteral("unset")};
        // The current time is passed in, so the rows at the edge of the limit do not depend on the
        // clock or on how long the test takes.
        const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        QCOMPARE(takeRelaunch(path, 1800, &version, &carried, now), fresh);
        QCOMPARE(version, from);
        QCOMPARE(carried, arguments);
        // The file must be gone in every row, fresh or stale, readable or not. It can be taken
        // only once, so a leftover cannot affect a later start.
        QVERIFY(!QFile::exists(path));
    }

    void relaunchWrittenAndTaken()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("deep/update/relaunch.json");
        // A missing file gives false, and null out-values are allowed. The folders "deep/update"
        // do not exist yet either, so the write below has to create them.
        QVERIFY(!takeRelaunch(path, 1800, nullptr, nullptr));
        const QStringList arguments{"--api-port", "9000", "show 1.zevo"};
        QVERIFY(writeRelaunch(path, "0.1.28", "0.1.29", arguments));
        const QJsonObject object = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(object.value("to").toString(), QStringLiteral("0.1.29"));
        QVERIFY(QDateTime::fromString(object.value("written").toString(), Qt::ISODate).isValid());
        // The closing Z marks the time as UTC, so a change of time zone between writing and taking
        // does not alter the age.
        QVERIFY(object.value("written").toString().endsWith(QLatin1Char('Z')));
        QVERIFY(!readFile(path).contains('\n'));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask keeps the nine permission bits and drops the file type. 0600 lets only the
        // owner read and write the file, which holds the program's arguments.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QString from;
        QStringList carried;
        QVERIFY(takeRelaunch(path, 1800, &from, &carried));
        QCOMPARE(from, QStringLiteral("0.1.28"));
        QCOMPARE(carried, arguments);
        QVERIFY(!QFile::exists(path));
        // A folder in the file's place is not a relaunch file and stays.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!takeRelaunch(path, 1800, &from, &carried));
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(!writeRelaunch(path, "0.1.28", "0.1.29", arguments));
    }

    void relaunchFileIsInTheLocalDataFolder()
    {
        QCOMPARE(relaunchFile(),
                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                     + QStringLiteral("/update/relaunch.json"));
        // On Linux Qt takes this location from XDG_DATA_HOME when it is set, so a test run can
        // keep its files apart from the user's own.
        QVERIFY(relaunchFile().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    }

    void pendingInstallIsProcessWide()
    {
        // An empty image path means that nothing is staged; finishPendingInstall uses the same
        // test. It holds here only as long as no earlier test leaves an install set.
        QVERIFY(pendingInstall().imagePath.isEmpty());
        PendingInstall pending;
        pending.fromVersion = QStringLiteral("0.1.29");
        pending.toVersion = QStringLiteral("0.2.0");
        pending.imagePath = QStringLiteral("/tmp/ZEVO-0.2.0.tar");
        pending.mode = InstallMode::AppBundle;
        setPendingInstall(pending);
        QCOMPARE(pendingInstall().toVersion, QStringLiteral("0.2.0"));
        QCOMPARE(pendingInstall().mode, InstallMode::AppBundle);
        clearPendingInstall();
        QVERIFY(pendingInstall().imagePath.isEmpty());
        // Clearing resets the whole value, not just the path, so the mode is back at its default
        // too.
        QCOMPARE(pendingInstall().mode, InstallMode::NotInstalled);
        QCOMPARE(installModeName(InstallMode::NotInstalled), QStringLiteral("not installed"));
        QCOMPARE(installModeName(InstallMode::CurrentUser), QStringLiteral("current user"));
        QCOMPARE(installModeName(InstallMode::AllUsers), QStringLiteral("all users"));
        QCOMPARE(installModeName(InstallMode::AppBundle), QStringLiteral("app bundle"));
        QCOMPARE(installModeName(InstallMode(9)), QStringLiteral("not installed"));
    }

    // --- the bundle swap ---

    void swapRefusals()
    {
        QTemporaryDir folder;
        const QString running = folder.filePath("apps/zevo");
        writeFile(running + "/version", "old");
        QString old = QStringLiteral("unset");
        QString error;
        QVERIFY(!swapBundle(running, folder.filePath("apps/.zevo-0.2.0-new"), &old, &error));
        QCOMPARE(error, QStringLiteral("new bundle missing: %1").arg(folder.filePath("apps/.zevo-0.2.0-new")));
        // Here the new copy exists but lies in another folder. Both must be in the same one,
        // because a rename within a folder stays on one file system, while a move across file
        // systems cannot be a plain rename.
        const QString elsewhere = folder.filePath("other/.zevo-0.2.0-new");
        writeFile(elsewhere + "/version", "new");
        QVERIFY(!swapBundle(running, elsewhere, &old, &error));
        QCOMPARE(error, QStringLiteral("new bundle is not next to the running one"));
        // A refusal must come before anything is moved: both copies are where they were, and the
        // out-value for the old copy was not written.
        QCOMPARE(readFile(running + "/version"), QByteArray("old"));
        QCOMPARE(readFile(elsewhere + "/version"), QByteArray("new"));
        QCOMPARE(old, QStringLiteral("unset"));
    }

    void swapMovesTheOldCopyAside()
    {
        QTemporaryDir folder;
        const QString running = folder.filePath("zevo");
        const QString staged = folder.filePath(".zevo-0.2.0-new");
        // The name carries the process id, so the test has to build the expected path from its
        // own.
        const QString aside = folder.filePath(QStringLiteral(".zevo-old-%1").arg(QCoreApplication::applicationPid()));
        writeFile(running + "/version", "old");
        writeFile(staged + "/version", "new");
        // An aside folder of an earlier attempt of this process id goes first.
        writeFile(aside + "/stale", "stale");
        QString old;
        QString error;
        QVERIFY2(swapBundle(running, staged, &old, &error), qPrintable(error));
        QCOMPARE(old, aside);
        QCOMPARE(readFile(running + "/version"), QByteArray("new"));
        QCOMPARE(readFile(aside + "/version"), QByteArray("old"));
        QVERIFY(!QFile::exists(aside + "/stale"));
        QVERIFY(!QFileInfo::exists(staged));

        // Without a running copy the staged one just takes its place.
        QVERIFY(QDir(running).removeRecursively());
        writeFile(staged + "/version", "newer");
        // The out-value still holds the path from the first swap. It must come back empty, or the
        // caller would take that path for a copy moved aside by this one.
        QVERIFY(swapBundle(running, staged, &old, &error));
        QVERIFY(old.isEmpty());
        QCOMPARE(readFile(running + "/version"), QByteArray("newer"));
    }

    void swapRollsBack()
    {
        QTemporaryDir folder;
        const QString running = folder.filePath("zevo");
        const QString staged = folder.filePath(".zevo-0.2.0-new");
        writeFile(running + "/version", "old");
        writeFile(staged + "/version", "new");
        QString error;
        // The first move (the running copy aside) fails: nothing moves.
        auto failFirst = [](const QString&, const QString&) { return false; };
        // The last argument replaces the function that moves folders, which lets the test fail a
        // chosen step without touching permissions. The out-value for the old copy may be null.
        QVERIFY(!swapBundle(running, staged, nullptr, &error, failFirst));
        QCOMPARE(error, QStringLiteral("cannot move %1 aside").arg(running));
        // The second move (the staged copy in) fails: the running copy comes back.
        int moves = 0;
        // The counter is compared before the rename, so the second call moves nothing and reports
        // failure, while the others really rename. The calls are the running copy aside, the
        // staged copy in, and the old copy back.
        auto failSecond
            = [&moves](const QString& from, const QString& to) { return ++moves != 2 && QDir().rename(from, to); };
        QVERIFY(!swapBundle(running, staged, nullptr, &error, failSecond));
        // The third call is the roll-back; with only two the program's folder would be missing.
        // The message names the move that failed, not the one that repaired it.
        QCOMPARE(moves, 3);
        QCOMPARE(error, QStringLiteral("cannot move %1 to %2").arg(staged, running));
        QCOMPARE(readFile(running + "/version"), QByteArray("old"));
        QCOMPARE(readFile(staged + "/version"), QByteArray("new"));
    }

    void leftoversSwept()
    {
        QTemporaryDir folder;
        QTemporaryDir outside;
        writeFile(outside.filePath("keep"), "kept");
        const QString running = folder.filePath("zevo");
        writeFile(running + "/version", "running");
        // For a program folder named "zevo" the leftovers are ".zevo-…-new" and ".zevo-old-…". The
        // last name has nothing between the hyphens and still has to go, as does the plain file
        // made below, so the match is by name and not by type.
        for (const char* name : {".zevo-0.2.0-new", ".zevo-old-123", ".zevo--new"})
            writeFile(folder.filePath(QString::fromLatin1(name)) + "/version", "left");
        writeFile(folder.filePath(".zevo-old-9"), "a file");
        QVERIFY(QFile::link(outside.path(), folder.filePath(".zevo-old-7")));
        // Each name misses the patterns by one detail: another program's name, no version part, a
        // longer program name, no leading dot, and something after "-new". They may belong to
        // others and must stay.
        const QStringList kept{".other-old-1", ".zevo-new", ".zevox-1-new", "zevo-old-1", ".zevo-0.2.0-new.bak"};
        for (const QString& name : kept)
            writeFile(folder.filePath(name) + "/version", "other");
        cleanupBundleLeftovers(running);
        // Hidden is needed for names that begin with a dot, and System also lists links whose
        // target is gone, so nothing that remains can escape the comparison.
        QStringList left
            = QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QStringList expected = kept;
        expected.append("zevo");
        expected.sort();
        QCOMPARE(left, expected);
        // The link went, not what it pointed at.
        QCOMPARE(readFile(outside.filePath("keep")), QByteArray("kept"));
    }

    // --- stale disk image mounts ---

    void staleUpdateMounts()
    {
        // The text has the layout that macOS's hdiutil info prints. An image-path line applies to
        // the device lines after it until a line of equals signs, which is why "No image path" is
        // not expected. The mount point is the third column between tabs; lines where it is
        // missing or empty are passed over. An image-path line without a colon ends the earlier
        // image, so "After no colon" is left out too.
        const QString info
            = QStringLiteral("framework       : 671.60.4\n"
                             "driver          : 671.60.4\n"
                             "================================================\n"
                             "image-path      : /private/var/folders/ab/T/ZEVO-update-501/ZEVO-0.2.0.dmg\n"
                             "shadow-path     : <none>\n"
                             "/dev/disk4\tGUID_partition_scheme\t\n"
                             "/dev/disk4s1\tApple_HFS\t/Volumes/ZEVO 0.2.0\n"
                             "/dev/disk4s2\tshort\n"
                             "================================================\n"
                             "image-path      : /Users/me/Downloads/Other.dmg\n"
                             "/dev/disk5s1\tApple_HFS\t/Volumes/Other\n"
                             "================================================\n"
                             "/dev/disk8s1\tApple_HFS\t/Volumes/No image path\n"
                             "image-path      : /var/folders/ab/T/ZEVO-update-501/./sub/../ZEVO-0.1.dmg\n"
                             "/dev/disk6s1\tApple_HFS\t/Volumes/ZEVO 0.2.0\n"
                             "/dev/disk7s1\tApple_HFS\t/Volumes/Running\n"
                             "/dev/disk9s1\tApple_HFS\t/Volumes/Second  \n"
                             "image-path      /var/folders/ab/T/ZEVO-update-501/no-colon.dmg\n"
                             "/dev/disk10s1\tApple_HFS\t/Volumes/After no colon\n");
        // "ZEVO 0.2.0" occurs under two devices but is listed once. "Running" is left out because
        // the running program lies on it, and "Second" loses its trailing blanks. The first image
        // matches although its path begins with /private, and the second although its path goes
        // through "./sub/..".
        QCOMPARE(update::staleUpdateMounts(info, QStringLiteral("/var/folders/ab/T/ZEVO-update-501/"),
                                           QStringLiteral("/Volumes/Running/ZEVO.app")),
                 (QStringList{"/Volumes/ZEVO 0.2.0", "/Volumes/Second"}));
        // A download folder given under /private matches the same images.
        QCOMPARE(update::staleUpdateMounts(info, QStringLiteral("/private/var/folders/ab/T/ZEVO-update-501"),
                                           QStringLiteral("/Applications/ZEVO.app")),
                 (QStringList{"/Volumes/ZEVO 0.2.0", "/Volumes/Running", "/Volumes/Second"}));
        // Images outside the given download folder are left alone, whatever they are called, so
        // another folder gives an empty list.
        QVERIFY(update::staleUpdateMounts(info, QStringLiteral("/tmp/elsewhere"), QString()).isEmpty());
    }
};

// Runs the tests with a QCoreApplication and no GUI, so they need no display.
QTEST_GUILESS_MAIN(UpdateTest)
#include "tst_update.moc"
