// The one access check of the HTTP API port, on plain values: local network
// only, the cross-site refusal, the Host a request without the login must
// name, the login exemptions and the Basic login.
#include "api/gate/apiaccess.h"
#include "engine/settings/settings.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTest>

using namespace tolv;

// Lets QVariant carry an AccessVerdict, which the test tables need: addColumn, the rows and QFETCH
// pass each value through Qt's type system. The macro specialises a Qt template, so it has to
// stand at global scope, outside any namespace, and before the first use of the type in a table.
Q_DECLARE_METATYPE(tolv::AccessVerdict)

namespace {

// Encoded here by hand instead of with basicCredentials, so that the rows using it do not depend
// on that function. It carries the user name admin, and the tests that send it leave
// ApiAccess::username at its default, so it counts as a good login only while that default is
// admin and the row's password is s3cret.
const QByteArray kGoodLogin = "Basic " + QByteArray("admin:s3cret").toBase64();

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot once for each row of the
// slot with the same name plus _data. The pairing is by name alone: rename one without the other
// and the test runs without its table. Each run builds its own ApiAccess and AccessRequest, so no
// row depends on the settings of another.
class ApiAccessTest : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void theProgramIsNoLoopbackClient();
    void crossSite_data();
    void crossSite();
    void requestsWithoutLoginNeedThisComputersName_data();
    void requestsWithoutLoginNeedThisComputersName();
    void constantTimeEquals_data();
    void constantTimeEquals();
    void credentialsAreUtf8Base64();
    void fromSettings();
};

// Rows on who the caller is and what login it brings. The requests built from them carry no Host,
// Origin or Sec-Fetch-Site, so the cross-site and Host rules stay out of the way and the verdict
// comes from address, area and login.
void ApiAccessTest::check_data()
{
    // The columns must be declared in the order in which the rows stream their values, and with
    // the types that check() fetches; Qt Test tests both at run time, not when compiling.
    QTest::addColumn<bool>("lanOnly");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("localWithoutLogin");
    QTest::addColumn<QStringList>("noLogin");
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("useList");
    // A plain string literal streamed into a row is stored as a QString, so the peers can be
    // written bare. The QByteArray columns need their values wrapped explicitly.
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<AccessVerdict>("verdict");

    const QString pw = QStringLiteral("s3cret");
    const QStringList none;
    const QString api = QStringLiteral("API");
    using V = AccessVerdict;

    QTest::newRow("outside LAN refused before login") << true << pw << true << none << api << true << "100.64.0.1"
                                                     << kGoodLogin << V::NotLocal;
    // Three ways in are open at once here (no password, the exempt area, useList), and none of
    // them outweighs lanOnly.
    QTest::newRow("outside LAN, exempt area still refused") << true << QString() << true << QStringList{"API"} << api
                                                           << true << "8.8.8.8" << QByteArray() << V::NotLocal;
    QTest::newRow("LAN with good login") << true << pw << true << none << api << true << "192.168.1.20" << kGoodLogin
                                         << V::Allowed;
    QTest::newRow("LAN without login") << true << pw << true << none << api << true << "192.168.1.20" << QByteArray()
                                       << V::LoginRequired;
    QTest::newRow("LAN with wrong login") << true << pw << true << none << api << true << "10.0.0.9"
                                          << QByteArray("Basic " + QByteArray("admin:wrong").toBase64())
                                          << V::LoginRequired;
    QTest::newRow("public allowed without lanOnly") << false << QString() << true << none << api << true << "8.8.8.8"
                                                    << QByteArray() << V::Allowed;
    // With an empty password the credentials are not compared at all, so a header that does not
    // match the configured user still passes. localWithoutLogin is false and the peer is not
    // loopback, which leaves the empty password as the one reason for Allowed.
    QTest::newRow("empty password lets any user in") << true << QString() << false << none << api << true
                                                     << "10.1.1.1" << QByteArray("Basic Zm9vOmJhcg==") << V::Allowed;
    QTest::newRow("loopback without login") << true << pw << true << none << api << true << "127.0.0.1" << QByteArray()
                                            << V::Allowed;
    QTest::newRow("v6 loopback without login") << true << pw << true << none << api << true << "::1" << QByteArray()
                                               << V::Allowed;
    QTest::newRow("mapped loopback without login") << true << pw << true << none << api << true << "::ffff:127.0.0.1"
                                                   << QByteArray() << V::Allowed;
    QTest::newRow("loopback must log in when cleared") << true << pw << false << none << api << true << "127.0.0.1"
                                                       << QByteArray() << V::LoginRequired;
    QTest::newRow("loopback logs in when cleared") << true << pw << false << none << api << true << "127.0.0.1"
                                                   << kGoodLogin << V::Allowed;
    // The list entry is api and the area asked for is API: the match ignores case. The next row
    // keeps everything but the entry, and the login is asked again.
    QTest::newRow("exempt area any case") << true << pw << false << QStringList{"api"} << api << true << "10.0.0.2"
                                          << QByteArray() << V::Allowed;
    QTest::newRow("other area not exempt") << true << pw << false << QStringList{"Tally"} << api << true << "10.0.0.2"
                                           << QByteArray() << V::LoginRequired;
    // The list would exempt the API area, but this row passes an empty area and IgnoreNoLoginList,
    // so the login is still required.
    QTest::newRow("replay ignores the list") << true << pw << false << QStringList{"api"} << QString() << false
                                             << "10.0.0.2" << QByteArray() << V::LoginRequired;
    // This row and those after it pin the login as a comparison of the whole header value, byte
    // for byte. A lower case scheme word, missing padding or one blank at the end is enough for
    // LoginRequired, even where the user and password inside are right.
    QTest::newRow("scheme word lower case") << true << pw << false << none << api << true << "10.0.0.2"
                                            << QByteArray("basic " + QByteArray("admin:s3cret").toBase64())
                                            << V::LoginRequired;
    QTest::newRow("base64 without padding") << true << QStringLiteral("pw") << false << none << api << true
                                            << "10.0.0.2" << QByteArray("Basic YWRtaW46cHc") << V::LoginRequired;
    QTest::newRow("base64 with padding") << true << QStringLiteral("pw") << false << none << api << true << "10.0.0.2"
                                         << QByteArray("Basic YWRtaW46cHc=") << V::Allowed;
    QTest::newRow("login with trailing blank") << true << pw << false << none << api << true << "10.0.0.2"
                                               << QByteArray(kGoodLogin + ' ') << V::LoginRequired;
}

void ApiAccessTest::check()
{
    QFETCH(bool, lanOnly);
    QFETCH(QString, password);
    QFETCH(bool, localWithoutLogin);
    QFETCH(QStringList, noLogin);
    QFETCH(QString, area);
    QFETCH(bool, useList);
    QFETCH(QString, peer);
    QFETCH(QByteArray, authorization);
    QFETCH(AccessVerdict, verdict);

    // Username is left at its default, as are the request's host, origin and site; the fields set
    // here are those the table varies.
    ApiAccess access;
    access.lanOnly = lanOnly;
    access.password = password;
    access.localWithoutLogin = localWithoutLogin;
    access.noLoginPages = noLogin;
    AccessRequest request;
    request.peer = QHostAddress(peer);
    request.authorization = authorization;
    // The bool of the table becomes the AreaRule here, which keeps a second enum out of the
    // columns and so needs no metatype of its own.
    QCOMPARE(checkAccess(access, request, area, useList ? AreaRule::UseNoLoginList : AreaRule::IgnoreNoLoginList),
             verdict);
}

// A request of the program itself from loopback goes where a caller on the
// network goes: with the login, or without a password.
void ApiAccessTest::theProgramIsNoLoopbackClient()
{
    // One access and one request are changed step by step, so each verdict differs from the one
    // before by the field just set, and the order of the steps matters.
    ApiAccess access;
    access.password = QStringLiteral("s3cret");
    AccessRequest request;
    request.peer = QHostAddress(QStringLiteral("::ffff:127.0.0.1"));
    QCOMPARE(checkAccess(access, request, QStringLiteral("API")), AccessVerdict::Allowed);
    // Same peer, same settings: this flag alone takes the loopback exemption away, and Allowed
    // turns into LoginRequired.
    request.thisProgram = true;
    QCOMPARE(checkAccess(access, request, QStringLiteral("API")), AccessVerdict::LoginRequired);
    // Built from the fields of access itself, so this step holds whatever the default user name
    // is.
    request.authorization = basicCredentials(access.username, access.password);
    QCOMPARE(checkAccess(access, request, QStringLiteral("API")), AccessVerdict::Allowed);
    // Both are cleared together: with the password gone there is nothing to log in with, and the
    // program passes without a header although the flag is still set.
    request.authorization.clear();
    access.password.clear();
    QCOMPARE(checkAccess(access, request, QStringLiteral("API")), AccessVerdict::Allowed);
}

// Rows on the three headers that tell a browser's request from another site. An Origin must match
// the Host in both name and port; Sec-Fetch-Site can refuse a request on its own when no Origin is
// there.
void ApiAccessTest::crossSite_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QByteArray>("site");
    QTest::addColumn<bool>("crossSite");
    // Clients that are not browsers send neither header and must not be refused for it.
    QTest::newRow("no browser headers") << QByteArray("127.0.0.1:8088") << QByteArray() << QByteArray() << false;
    QTest::newRow("sec-fetch cross-site") << QByteArray("127.0.0.1:8088") << QByteArray() << QByteArray("cross-site")
                                          << true;
    QTest::newRow("sec-fetch same-origin") << QByteArray("127.0.0.1:8088") << QByteArray()
                                           << QByteArray("same-origin") << false;
    QTest::newRow("sec-fetch none (typed address)") << QByteArray("127.0.0.1:8088") << QByteArray()
                                                    << QByteArray("none") << false;
    QTest::newRow("same origin") << QByteArray("127.0.0.1:8088") << QByteArray("http://127.0.0.1:8088")
                                 << QByteArray("same-origin") << false;
    QTest::newRow("host name case") << QByteArray("LocalHost:8088") << QByteArray("http://localhost:8088")
                                    << QByteArray() << false;
    QTest::newRow("other host") << QByteArray("127.0.0.1:8088") << QByteArray("https://example.com") << QByteArray()
                                << true;
    // The port is part of an origin, so a page served by another program on this same computer is
    // cross-site, although browsers call it same-site.
    QTest::newRow("other port") << QByteArray("127.0.0.1:8088") << QByteArray("http://127.0.0.1:3000")
                                << QByteArray("same-site") << true;
    // Without an Origin there is no port to compare, so same-site is refused as well; same-origin
    // and none are the values that pass in this table. The next row shows that blanks and case in
    // the value do not change this.
    QTest::newRow("same-site without origin") << QByteArray("127.0.0.1:8088") << QByteArray()
                                              << QByteArray("same-site") << true;
    QTest::newRow("same-site without origin, any case") << QByteArray("127.0.0.1:8088") << QByteArray()
                                                        << QByteArray(" Same-Site") << true;
    // Neither side names a port, so the two match as they stand.
    QTest::newRow("default ports") << QByteArray("switcher.lan") << QByteArray("http://switcher.lan") << QByteArray()
                                   << false;
    QTest::newRow("v6 literal") << QByteArray("[::1]:8088") << QByteArray("http://[::1]:8088") << QByteArray()
                                << false;
    // Browsers send the word null for an origin they will not name, such as a sandboxed frame. It
    // matches no Host and is refused.
    QTest::newRow("opaque origin") << QByteArray("127.0.0.1:8088") << QByteArray("null") << QByteArray() << true;
    // An Origin with no Host to hold it against cannot be shown to be the same, so it counts as
    // cross-site.
    QTest::newRow("origin without host header") << QByteArray() << QByteArray("http://127.0.0.1:8088")
                                                << QByteArray() << true;
}

void ApiAccessTest::crossSite()
{
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, origin);
    QFETCH(QByteArray, site);
    QFETCH(bool, crossSite);
    QCOMPARE(isCrossSiteRequest(host, origin, site), crossSite);

    // The refusal stands before every exemption: loopback without login and
    // an empty password do not let a cross-site request in (nor a loopback
    // client that calls this computer by another name).
    ApiAccess open;
    // Opens the area as well, on top of the loopback peer, so that a refusal below can come only
    // from the cross-site or the Host rule.
    open.noLoginPages = {QStringLiteral("API")};
    // The fields are filled by position: peer, authorization, host, origin, site. Host, origin and
    // site are all QByteArray, so a swapped pair would still compile.
    AccessRequest request{QHostAddress(QHostAddress::LocalHost), QByteArray(), host, origin, site};
    // The Host rule can refuse a row that isCrossSiteRequest lets pass. For the row "default
    // ports", crossSite is false, but switcher.lan is not normally a name of the computer running
    // the test, so the verdict is CrossSite. Asking namesThisComputer keeps the expectation right
    // on a machine that does bear that name.
    QCOMPARE(checkAccess(open, request, QStringLiteral("API")),
             crossSite || !namesThisComputer(host) ? AccessVerdict::CrossSite : AccessVerdict::Allowed);
}

// Rows on the Host a request must name when it brings no valid login. Origin and Sec-Fetch-Site
// stay empty throughout, so every CrossSite here comes from the Host alone.
void ApiAccessTest::requestsWithoutLoginNeedThisComputersName_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("localWithoutLogin");
    QTest::addColumn<QStringList>("noLogin");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<AccessVerdict>("verdict");

    const QString pw = QStringLiteral("s3cret");
    const QStringList none;
    const QString loop = QStringLiteral("127.0.0.1");
    using V = AccessVerdict;

    // A page on a name pointed at 127.0.0.1 sends that name as its Host.
    QTest::newRow("rebound name") << pw << true << none << loop << QByteArray("evil.example:8088") << QByteArray()
                                  << V::CrossSite;
    QTest::newRow("rebound name without port") << pw << true << none << loop << QByteArray("evil.example")
                                               << QByteArray() << V::CrossSite;
    QTest::newRow("name that spells an address") << pw << true << none << loop << QByteArray("127.0.0.1.nip.io:8088")
                                                 << QByteArray() << V::CrossSite;
    QTest::newRow("rebound name from v6 loopback") << pw << true << none << "::1" << QByteArray("evil.example:8088")
                                                   << QByteArray() << V::CrossSite;
    QTest::newRow("rebound name, empty password") << QString() << true << none << loop
                                                  << QByteArray("evil.example:8088") << QByteArray() << V::CrossSite;
    QTest::newRow("rebound name, exempt area") << pw << false << QStringList{"API"} << loop
                                               << QByteArray("evil.example:8088") << QByteArray() << V::CrossSite;
    // The right login lifts the Host rule, so a computer reached by a name it does not know itself
    // stays usable for those who log in.
    QTest::newRow("rebound name with the login") << pw << true << none << loop << QByteArray("evil.example:8088")
                                                 << kGoodLogin << V::Allowed;
    // Without the login a rebound name is refused before the login is asked.
    QTest::newRow("rebound name, login asked of loopback") << pw << false << none << loop
                                                           << QByteArray("evil.example:8088") << QByteArray()
                                                           << V::CrossSite;
    // The host part is fine, but a port that does not parse makes the whole Host count as foreign.
    QTest::newRow("port that is no number") << pw << true << none << loop << QByteArray("localhost:80x")
                                            << QByteArray() << V::CrossSite;
    // A page whose name was pointed at this computer's LAN address reaches
    // it from the LAN address of the browser (or from this very computer);
    // only the login lets a request by another name in.
    QTest::newRow("LAN client by another name") << QString() << true << none << "192.168.1.20"
                                                << QByteArray("studio.example:8088") << QByteArray() << V::CrossSite;
    QTest::newRow("LAN client by another name, exempt area") << pw << true << QStringList{"API"} << "192.168.1.20"
                                                             << QByteArray("evil.example:8088") << QByteArray()
                                                             << V::CrossSite;
    // A wrong login is treated like none: the Host is refused first, giving CrossSite where the
    // same caller without a Host header would get LoginRequired.
    QTest::newRow("LAN client by another name, wrong login") << pw << true << none << "192.168.1.20"
                                                             << QByteArray("evil.example:8088")
                                                             << QByteArray("Basic d3Jvbmc=") << V::CrossSite;
    QTest::newRow("LAN client by another name with the login") << pw << true << none << "192.168.1.20"
                                                               << QByteArray("studio.example:8088") << kGoodLogin
                                                               << V::Allowed;

    QTest::newRow("localhost") << pw << true << none << loop << QByteArray("localhost:8088") << QByteArray()
                               << V::Allowed;
    // The final dot marks a fully qualified DNS name and means the same host, so it is dropped
    // before the comparison, which ignores case.
    QTest::newRow("localhost, any case, final dot") << pw << true << none << loop << QByteArray("LocalHost.:8088")
                                                    << QByteArray() << V::Allowed;
    QTest::newRow("loopback address") << pw << true << none << loop << QByteArray("127.0.0.1:8088") << QByteArray()
                                      << V::Allowed;
    QTest::newRow("other loopback address") << pw << true << none << loop << QByteArray("127.4.5.6") << QByteArray()
                                            << V::Allowed;
    QTest::newRow("v6 loopback") << pw << true << none << "::1" << QByteArray("[::1]:8088") << QByteArray()
                                 << V::Allowed;
    // The loopback Host texts above are remembered; other texts are still read.
    QTest::newRow("rebound name after loopback ones")
        << pw << true << none << loop << QByteArray("127.0.0.1.nip.io:8088") << QByteArray() << V::CrossSite;
    // Browsers always send a Host, so a request without one does not come from a page on a rebound
    // name and is let through.
    QTest::newRow("no Host header") << pw << true << none << loop << QByteArray() << QByteArray() << V::Allowed;
    // Taken from the running system, so the expected names fit whatever machine runs the test.
    const QByteArray name = QHostInfo::localHostName().toLatin1();
    QTest::newRow("this computer's name") << pw << true << none << loop << name + ":8088" << QByteArray()
                                          << V::Allowed;
    // Upper case, the .local ending and the missing port are tried in one row; the plain name with
    // a port is the row before.
    QTest::newRow("this computer's mDNS name") << pw << true << none << loop << name.toUpper() + ".local"
                                               << QByteArray() << V::Allowed;
    // Which addresses exist depends on the machine. One without an IPv4 address beyond loopback
    // simply gets neither of these two rows, and the test still passes.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            QTest::newRow("this computer's address") << pw << true << none << loop
                                                     << address.toString().toLatin1() + ":8088" << QByteArray()
                                                     << V::Allowed;
            QTest::newRow("this computer's address, from the LAN")
                << QString() << true << none << "192.168.1.20" << address.toString().toLatin1() + ":8088"
                << QByteArray() << V::Allowed;
            // One address is enough, and stopping here keeps the row names unique.
            break;
        }
    }
}

void ApiAccessTest::requestsWithoutLoginNeedThisComputersName()
{
    QFETCH(QString, password);
    QFETCH(bool, localWithoutLogin);
    QFETCH(QStringList, noLogin);
    QFETCH(QString, peer);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, authorization);
    QFETCH(AccessVerdict, verdict);

    ApiAccess access;
    access.password = password;
    access.localWithoutLogin = localWithoutLogin;
    access.noLoginPages = noLogin;
    // lanOnly is not set here and keeps its default; the peers of the table are loopback or
    // private addresses, so that rule does not decide any row.
    const AccessRequest request{QHostAddress(peer), authorization, host, QByteArray(), QByteArray()};
    QCOMPARE(checkAccess(access, request, QStringLiteral("API")), verdict);
}

// The pairs differ at the last byte, at the first byte or in length, the places where a comparison
// that stops early or reads only the shorter length would go wrong. The rows check the result, not
// the time taken.
void ApiAccessTest::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("Basic YWRtaW46cHc=") << QByteArray("Basic YWRtaW46cHc=") << true;
    QTest::newRow("last byte") << QByteArray("Basic YWRtaW46cHc=") << QByteArray("Basic YWRtaW46cHc-") << false;
    QTest::newRow("first byte") << QByteArray("Basic YWRtaW46cHc=") << QByteArray("basic YWRtaW46cHc=") << false;
    // The first text is the second without its final =, so all the bytes they share are equal and
    // the length alone makes them differ.
    QTest::newRow("prefix") << QByteArray("Basic YWRtaW46cHc") << QByteArray("Basic YWRtaW46cHc=") << false;
    QTest::newRow("empty vs text") << QByteArray() << QByteArray("Basic ") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
}

void ApiAccessTest::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    // The tolv:: is needed: inside the class the plain name finds this test slot, which takes no
    // arguments and hides the function.
    QCOMPARE(tolv::constantTimeEquals(a, b), equal);
    // Swapped as well, so that for texts of unequal length both the longer and the shorter one
    // stand first once.
    QCOMPARE(tolv::constantTimeEquals(b, a), equal);
}

void ApiAccessTest::credentialsAreUtf8Base64()
{
    QCOMPARE(basicCredentials(QStringLiteral("admin"), QStringLiteral("pw")), QByteArray("Basic YWRtaW46cHc="));
    // Two syllables of three bytes each in UTF-8, which Latin-1 could not hold. With ":p:w" that
    // makes 10 bytes, or 16 characters of Base64.
    const QString user = QString::fromUtf8("\xEC\x9A\xB4\xEC\x98\x81");  // a Korean user name
    // The colon in the password goes in unescaped: in Basic credentials the first colon ends the
    // user name, and later ones belong to the password.
    QCOMPARE(basicCredentials(user, QStringLiteral("p:w")),
             QByteArray("Basic ") + (user + QStringLiteral(":p:w")).toUtf8().toBase64());
}

void ApiAccessTest::fromSettings()
{
    Settings settings;
    // The other tests start from a plain ApiAccess(), so this ties their starting point to what
    // fresh settings give. A default changed on one side alone fails here.
    QCOMPARE(apiAccessFromSettings(settings), ApiAccess());  // the defaults agree
    // Each value from here on differs from the one ApiAccess starts with, so a field that is not
    // copied shows up below.
    settings.api.lanOnly = false;
    settings.api.username = QStringLiteral("op");
    settings.api.password = QStringLiteral("pw");
    settings.api.localWithoutLogin = false;
    settings.api.noLoginPages = QStringLiteral("Tally||Controller | API|");
    const ApiAccess access = apiAccessFromSettings(settings);
    QVERIFY(!access.lanOnly);
    QCOMPARE(access.username, QStringLiteral("op"));
    QCOMPARE(access.password, QStringLiteral("pw"));
    QVERIFY(!access.localWithoutLogin);
    // The text is split at each bar and empty parts are dropped, so the double bar and the one at
    // the end add no entry. Blanks are kept: "Controller " and " API" come out with theirs.
    QCOMPARE(access.noLoginPages, QStringList({"Tally", "Controller ", " API"}));
}

// Runs the slots under a QCoreApplication, without a display. The .moc file is included after it
// because the Q_OBJECT class is defined in this .cpp, and its meta-object code needs the full
// class above.
QTEST_GUILESS_MAIN(ApiAccessTest)
#include "tst_apiaccess.moc"
