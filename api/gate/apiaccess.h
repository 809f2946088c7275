#pragma once
// Who may use the pages of the HTTP API port: the access record and the one
// access check that every page, replay document and WebSocket upgrade passes.
//
// The check works on plain values (the client address and a few request
// headers), so that it can be applied to an HTTP request as well as to the
// request a WebSocket was opened with.
//
// Threads: plain values and functions; any thread. namesThisComputer reads
// the computer's names and addresses through a cache shared under a lock.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QHostAddress>

namespace tolv {

struct Settings;

// The access settings of the HTTP API.
struct ApiAccess {
    bool lanOnly = true;                       // only clients on the local network
    QString username = QStringLiteral("admin");
    QString password;                          // empty: no login is asked
    bool localWithoutLogin = true;             // loopback clients skip the login
    QStringList noLoginPages;                  // areas whose pages skip the login

    bool operator==(const ApiAccess&) const = default;
};

// The access record of the settings' "api" group: "api/noLoginPages" is split
// at "|", empty parts skipped, parts not trimmed.
ApiAccess apiAccessFromSettings(const Settings& settings);

// What the check looks at in one request.
struct AccessRequest {
    QHostAddress peer;
    QByteArray authorization; // the Authorization header
    QByteArray host;          // the Host header
    QByteArray origin;        // the Origin header
    QByteArray secFetchSite;  // the Sec-Fetch-Site header
    // The program itself is at the other end (ApiListener::isOwnConnection):
    // a request it makes for someone else is never a loopback client's.
    bool thisProgram = false;
};

enum class AccessVerdict {
    Allowed,
    NotLocal,      // 403 "Access is restricted to the local network."
    CrossSite,     // 403: a browser sent the request from another site
    LoginRequired, // 401 "Login required." with WWW-Authenticate
};

// The area exemption: with an area the no-login list is consulted; without
// one (the replay documents) it is not.
enum class AreaRule { UseNoLoginList, IgnoreNoLoginList };

// The access check:
// 1. with lanOnly, a client outside the local network is refused (NotLocal);
// 2. a request a browser marks as sent from another site is refused
//    (CrossSite): Sec-Fetch-Site "cross-site", Sec-Fetch-Site "same-site"
//    without an Origin, or an Origin whose host and port differ from the Host
//    header's;
// 3. a request that presents the login (the Authorization header equals
//    "Basic " and the Base64 of "user:password" byte for byte, compared in
//    constant time) goes through;
// 4. any other request must name this computer in its Host header
//    (namesThisComputer), from whatever address it comes: a page of another
//    site whose name was pointed at one of this computer's addresses (DNS
//    rebinding) is refused (CrossSite);
// 5. an area in the no-login list (any case, areaListed), an empty password, or a
//    loopback client while localWithoutLogin is set goes through; any other
//    request needs the login (LoginRequired). A request of the program
//    itself (thisProgram) is no loopback client's.
AccessVerdict checkAccess(const ApiAccess& access, const AccessRequest& request, const QString& area,
                          AreaRule rule = AreaRule::UseNoLoginList);

// Whether the no-login list names the area (any case). A page that belongs
// to several areas names them joined by "|" (the list's own separator, so
// no area name holds one), and is listed when one of them is.
bool areaListed(const QStringList& noLoginPages, const QString& area);

// True when the Host header ("name", "name:port", "[v6]:port") names this
// computer (platform::net::isThisComputer: a loopback address, "localhost"
// and its sub-names, the computer's host name, also with its domain or
// ".local", or one of its own addresses); also true without a Host header,
// which every browser sends.
bool namesThisComputer(const QByteArray& host);

// True when a browser marks the request as sent from another site.
bool isCrossSiteRequest(const QByteArray& host, const QByteArray& origin, const QByteArray& secFetchSite);

// Compares two byte strings in a time that depends on neither their contents
// nor where they first differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

// "Basic " followed by the Base64 of the UTF-8 "user:password".
QByteArray basicCredentials(const QString& username, const QString& password);

// What a refused request is answered: the status, the text
// ("text/plain; charset=utf-8") and whether the login challenge
// (WWW-Authenticate) goes with it. Status 0 for Allowed.
struct AccessRefusal {
    int status = 0;
    QString text;
    bool challenge = false;
};
AccessRefusal refusalOf(AccessVerdict verdict);

// The answers of a refusal.
QString notLocalMessage();  // "Access is restricted to the local network."
QString crossSiteMessage(); // "Cross-site requests are not allowed."
QString loginMessage();     // "Login required."
QByteArray authenticateChallenge(); // Basic realm="ZEVO"

} // namespace tolv
