#pragma once
// tolv::comments::YouTubeAuth: the YouTube channels the operator signed in
// with, their links to the five comment destinations, access tokens for the
// chat sources, revocation at the service when a channel is removed, and the
// sign-in through the desktop browser (OAuth 2.0 for installed applications
// with PKCE and a one-shot listener on 127.0.0.1).
//
// Stored: the account list and the destination links in the settings store
// ("comments/youtube/accountIds", "accountTitles", "accountChecked",
// "destination1" to "destination5"), read anew by every operation; each
// channel's refresh token in the secret store under secretName(id), and a
// token whose revocation is not confirmed yet under "youtube-revoke-" and the
// same digits, sent again by retryRevocations(). Access tokens live only in
// memory. No token is ever logged.
//
// Threads: GUI thread only. Network answers arrive as reply signals; token
// callbacks run on the GUI thread, inside accessToken() when a cached token
// is valid or no refresh token exists, else when the refresh answer arrives.

#include "platform/secrets.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;
class QTimer;
class QUrl;

namespace tolv::comments {

struct YouTubeAccount {
    QString id;
    QString title;  // the id when no title is known
    bool isEmpty() const { return id.isEmpty() && title.isEmpty(); }
    bool operator==(const YouTubeAccount&) const = default;
};

class YouTubeAuth : public QObject {
    Q_OBJECT

public:
    // Exactly one of the two texts is non-empty.
    using TokenCallback = std::function<void(const QString& token, const QString& error)>;

    // `network` sends every request and must outlive this object; an empty
    // `secretsFolder` is the secret store's default folder.
    YouTubeAuth(QNetworkAccessManager* network, const QString& secretsFolder, QObject* parent = nullptr);
    // Cancels a running sign-in; requests in flight are abandoned.
    ~YouTubeAuth() override;

    // Opens the consent page; the desktop's URL opener unless replaced.
    std::function<bool(const QUrl&)> openUrl;
    int signInTimeoutMs = 300000;

    // "youtube-" and the first 24 hexadecimal digits of SHA-256 over the id.
    static QString secretName(const QString& id);

    // --- Accounts and destination links
    QList<YouTubeAccount> accounts() const;
    // An empty record when the id is not saved.
    YouTubeAccount account(const QString& id) const;
    // Adds or updates the account, confirmed now.
    void saveAccount(const YouTubeAccount& account);
    // When the account was saved or confirmed last (ms since the epoch); 0 when unknown.
    qint64 accountCheckedMs(const QString& id) const;
    // Removes the account, its links, its refresh token and cached token.
    void forgetAccount(const QString& id);
    // The channel linked to destination 1 to 5; empty when none.
    QString linkedChannel(int destination) const;
    // Links a channel, or unlinks with an empty id.
    void setLinkedChannel(int destination, const QString& id);
    // Revokes the refresh token at the service (without waiting), then forgets the account.
    void removeAccount(const QString& id);
    // Asks the service to revoke a token; until it confirms, the token waits
    // under `pendingName` for retryRevocations().
    void revokeToken(const QString& refreshToken, const QString& pendingName);
    // Sends every pending revocation again.
    void retryRevocations();
    // Removes every account and every destination link.
    void removeAllAccounts();
    // Re-checks every account not confirmed for minAgeMs: confirmed again
    // when the channel still answers, forgotten when the service refused its
    // refresh token or it has not been confirmed for 30 days.
    void refreshAccounts(qint64 minAgeMs);

    // --- Access tokens
    // A token valid for at least another minute, now or when the refresh
    // answers; calls for one account share one refresh.
    void accessToken(const QString& id, TokenCallback callback);
    // The next accessToken() refreshes (after an HTTP 401, say).
    void invalidateAccessToken(const QString& id);

    // --- Sign-in
    // A client id is configured.
    bool canSignIn() const;
    // Starts a sign-in; true when the browser was asked to open the consent
    // page, otherwise false with the reason in *error. A running sign-in is
    // dropped silently.
    bool signIn(QString* error = nullptr);
    // A sign-in was started and has not ended yet (waiting for the browser's
    // answer, or exchanging its code for the channel).
    bool isSigningIn() const;
    // Ends a running sign-in without reporting anything.
    void cancelSignIn();
    // Ends a running sign-in and reports `message` (when non-empty) through signInFailed.
    void finishSignIn(const QString& message);

signals:
    void signedIn(const tolv::comments::YouTubeAccount& account);
    void signInFailed(const QString& message);
    void accountsChanged();
    void accountRemoved(const QString& id);
    void revocationFinished(bool confirmed);

private:
    struct CachedToken {
        QString token;
        qint64 expiresAtMs = 0;
    };

    void onRedirect();
    void readRedirect(QTcpSocket* socket, quint64 serial);
    void exchangeCode(const QString& code);
    void fetchChannel(const QString& accessToken, const QString& refreshToken, qint64 expiresAtMs, quint64 serial);
    // finishSignIn for the sign-in numbered `serial` only: an answer of an
    // earlier sign-in never ends a newer one.
    void failSignIn(quint64 serial, const QString& message);
    void checkAccount(const QString& id, const QString& token);

    QNetworkAccessManager* network_;
    platform::secrets::SecretStore store_;

    QPointer<QTcpServer> listener_;
    QTimer* signInTimer_ = nullptr;
    QString codeVerifier_;
    QString signInState_;
    QString redirectUri_;
    quint64 signInSerial_ = 0;  // raised by every signIn()

    QHash<QString, CachedToken> tokenCache_;
    QHash<QString, QList<TokenCallback>> tokenWaiters_;
    QSet<QString> invalidGrants_;
};

} // namespace tolv::comments
