#pragma once
// The update session: decided once at start, from the `update-url` option,
// the environment and the way the program is installed, it says where the
// manifest lies, whether loopback addresses may be fetched and whether the
// check at start runs. And the one form of request the updater sends, for
// the manifest and for downloads alike.
//
// - ZEVO_NO_UPDATE_CHECK "1" (blanks around allowed) turns the check off.
// - A copy that is not installed checks only with an `update-url`.
// - An `update-url` on a loopback host allows loopback addresses (HTTP too)
//   in the manifest, its downloads and redirects.
//
// Threads: GUI thread only (start-up stores the session before the settings
// load; everything later only reads it).

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QNetworkReply;
class QNetworkRequest;
class QObject;

namespace tolv::update {

struct Session {
    QUrl manifestUrl;
    bool overridden = false; // the address came from `update-url`
    bool allowLoopback = false; // only for an overriding address on a loopback host
    bool enabled = true; // the check at start runs
    QString disabledReason; // English; empty while enabled
    bool installed = false; // the running copy is an installed one
    QString installDescription; // the running copy as the installer words it
    int timeoutMs = 5000; // the check at start
};

Session makeSession(const QString& overrideUrl, bool overrideGiven, bool installed, const QString& installDescription,
                    const QByteArray& noUpdateCheck);
void setSession(const Session& session);
// The stored session; the defaults above until one is stored.
const Session& session();

// "ZEVO/<version> (<platform key>; <CPU architecture>)".
QString userAgent();

// A GET of the address with the updater's User-Agent, every redirect left
// to the owner to allow (QNetworkReply::redirected, then redirectAllowed),
// never served from or kept in a cache ("Cache-Control: no-cache"), and
// cancelled when no data moves for timeoutMs (0: never; for an owner whose
// own timer bounds the transfer).
QNetworkRequest updateRequest(const QUrl& url, int timeoutMs);
// Lets go of a running reply without hearing from it again: disconnected
// from the owner, aborted and deleted later; *reply becomes null.
void dropReply(QPointer<QNetworkReply>* reply, QObject* owner);

} // namespace tolv::update
