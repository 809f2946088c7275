// The YouTube account store against fake OAuth and Data API endpoints on
// loopback: the account list and destination links, access tokens and their
// shared refresh, the daily re-check with its 30-day rule, revocation with
// its pending secrets, and the sign-in through a browser that the test
// plays itself with a plain socket to the redirect listener.
#include "youtube/consent.h"
#include "youtube/youtubeapi.h"
#include "youtube/youtubeauth.h"
#include "platform/secrets.h"

#include "youtube/tests/fakehttp.h"
#include "media/tests/loglines.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace tolv;
using comments::YouTubeAccount;
using comments::YouTubeAuth;
using test::FakeHttp;

namespace {

constexpr qint64 kHour = 3600000;
constexpr qint64 kDay = 24 * kHour;

const QString kIds = QStringLiteral("comments/youtube/accountIds");
const QString kTitles = QStringLiteral("comments/youtube/accountTitles");
const QString kChecked = QStringLiteral("comments/youtube/accountChecked");
const QString kChannel = QStringLiteral("UCa1b2c3d4e5f6g7h8i9j0kL");
const QString kClientSecret = QStringLiteral("client-secret-xyz");
const QString kAccessToken = QStringLiteral("ya29.access-token-abc");
const QString kRefreshToken = QStringLiteral("1//refresh-token-def");

const QString kNoLogin = QStringLiteral("이 채널의 로그인 정보가 없습니다. 다시 로그인하세요.");
const QString kExpired = QStringLiteral("YouTube 로그인이 만료되었습니다. 다시 로그인하세요.");

QString destination(int n)
{
    return QStringLiteral("comments/youtube/destination%1").arg(n);
}

QStringList stored(const QString& key)
{
    return QSettings().value(key).toStringList();
}

FakeHttp::Reply json(const QByteArray& body, const QByteArray& status = "200 OK")
{
    return {status, "application/json", body, {}};
}

FakeHttp::Reply tokenAnswer(const QString& access, int expiresIn)
{
    return json(QStringLiteral(R"({"access_token":"%1","expires_in":%2,"token_type":"Bearer"})")
                    .arg(access)
                    .arg(expiresIn)
                    .toUtf8());
}

FakeHttp::Reply channelAnswer(const QString& id, const QString& title)
{
    return json(QStringLiteral(R"({"kind":"youtube#channelListResponse","items":[{"id":"%1","snippet":{"title":"%2"}}]})")
                    .arg(id, title)
                    .toUtf8());
}

QList<std::pair<QString, QString>> formOf(const QByteArray& body)
{
    QList<std::pair<QString, QString>> fields;
    for (const auto& [key, value] : QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        fields.append({key, value});
    return fields;
}

QStringList keysOf(const QList<std::pair<QString, QString>>& fields)
{
    QStringList keys;
    for (const auto& field : fields)
        keys.append(field.first);
    return keys;
}

QString valueOf(const QList<std::pair<QString, QString>>& fields, const QString& key)
{
    for (const auto& field : fields) {
        if (field.first == key)
            return field.second;
    }
    return {};
}

// What a token callback received.
struct Answer {
    bool called = false;
    QString token;
    QString error;
};

// A browser's request to the redirect listener: the chunks are written one
// by one, each once the listener holds the bytes before it; returns the
// whole answer once the listener closed the connection.
QByteArray askListener(YouTubeAuth& auth, quint16 port, const QList<QByteArray>& chunks)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    const auto settled = [&] {
        return client.state() == QAbstractSocket::ConnectedState || client.state() == QAbstractSocket::UnconnectedState;
    };
    if (!QTest::qWaitFor(settled, 5000) || client.state() != QAbstractSocket::ConnectedState)
        return "not connected";
    QByteArray received;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
    qsizetype sent = 0;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        client.write(chunks.at(i));
        sent += chunks.at(i).size();
        if (i + 1 < chunks.size()) {
            const bool held = QTest::qWaitFor(
                [&] {
                    for (QTcpSocket* server : auth.findChildren<QTcpSocket*>()) {
                        if (server->property("zevoBuffer").toByteArray().size() == sent)
                            return true;
                    }
                    return false;
                },
                5000);
            if (!held || !received.isEmpty())
                return "answered early";
        }
    }
    if (!QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000))
        return "left open: " + received;
    return received + client.readAll();
}

QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: test\r\n\r\n";
}

// The text inside the first element of that name.
QString element(const QByteArray& answer, const QString& name)
{
    const QString text = QString::fromUtf8(answer);
    const QRegularExpression pattern(QStringLiteral("<%1>(.*?)</%1>").arg(name));
    return pattern.match(text).captured(1);
}

const QByteArray k404 = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

class YouTubeAuthTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Accounts and destinations.
    void accountList();
    void saveAccountPositions();
    void forgetUnknownAccount();
    void forgetDropsLinksAndToken();
    void linkedChannels();

    // Access tokens.
    void tokenRefreshedWithinAMinute();
    void waitersShareOneRefresh();
    void tokenWithoutRefreshToken();
    void tokenFailures_data();
    void tokenFailures();
    void forgottenWhileRefreshing();

    // Re-checks.
    void recheckRules_data();
    void recheckRules();
    void invalidGrantForgottenAtNextCheck();

    // Revocation.
    void revocationConfirmed();
    void revocationPendingThenRetried();
    void retryDropsEmptyPending();
    void removeWithoutToken();
    void removeAllAccounts();

    // Sign-in.
    void signInRefusals();
    void consentAddress();
    void browserDoesNotOpen();
    void otherRequestsGet404_data();
    void otherRequestsGet404();
    void headSplitOverReads();
    void longHeadWithoutBlankLine_data();
    void longHeadWithoutBlankLine();
    void redirectFailures_data();
    void redirectFailures();
    void tokenAnswerFailures_data();
    void tokenAnswerFailures();
    void channelAnswerFailures_data();
    void channelAnswerFailures();
    void signInTimesOut();
    void signInSucceeds();
    void lateAnswerAfterTimeout();
    void lateAnswerAfterCancel();
    void lateFailureLeavesNewerSignIn();

private:
    void makeAccounts(const QStringList& ids, const QStringList& titles, const QStringList& checked);
    void storeToken(const QString& id, const QByteArray& token);
    platform::secrets::SecretStore store() const { return platform::secrets::SecretStore(secrets_->path()); }
    // Starts a sign-in that opens nothing; the consent address it would open.
    QUrl startSignIn();
    quint16 redirectPort() const;
    QString state() const;
    QByteArray redirect(const QString& code);

    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> secrets_;
    std::unique_ptr<FakeHttp> fake_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<YouTubeAuth> auth_;
    QUrl opened_;
};

void YouTubeAuthTest::initTestCase()
{
    QVERIFY(home_.isValid());
    // Settings and the default secret folder stay in this run's own folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
    qputenv("ZEVO_SETTINGS_DIR", QFile::encodeName(home_.filePath("settings")));
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_.filePath("settings"));
    QVERIFY(QSettings().fileName().startsWith(home_.path()));
    test::keepLines();
}

void YouTubeAuthTest::cleanupTestCase()
{
    test::restoreLog();
}

void YouTubeAuthTest::init()
{
    QSettings().clear();
    youtubeconsent::accept();
    secrets_ = std::make_unique<QTemporaryDir>();
    QVERIFY(secrets_->isValid());
    fake_ = std::make_unique<FakeHttp>();
    QVERIFY(comments::youtube::overrideEndpointsForTests(QUrl(fake_->base() + "/youtube/v3"),
                                                         QUrl(fake_->base() + "/o/oauth2/v2/auth"),
                                                         QUrl(fake_->base() + "/token")));
    comments::youtube::setConfigForTests({QStringLiteral("123456789012-test.apps.example"), kClientSecret, QString()});
    network_ = std::make_unique<QNetworkAccessManager>();
    auth_ = std::make_unique<YouTubeAuth>(network_.get(), secrets_->path());
    opened_ = QUrl();
    auth_->openUrl = [this](const QUrl& url) {
        opened_ = url;
        return true;
    };
}

void YouTubeAuthTest::cleanup()
{
    auth_.reset();
    network_.reset();
    fake_.reset();
    comments::youtube::resetEndpoints();
    comments::youtube::resetConfigForTests();
    // No secret ever reaches the log.
    for (const QString& secret : {kClientSecret, kAccessToken, kRefreshToken})
        QVERIFY2(test::linesWith(secret).isEmpty(), qPrintable(test::linesWith(secret).join('\n')));
}

void YouTubeAuthTest::makeAccounts(const QStringList& ids, const QStringList& titles, const QStringList& checked)
{
    QSettings settings;
    settings.setValue(kIds, ids);
    settings.setValue(kTitles, titles);
    settings.setValue(kChecked, checked);
}

void YouTubeAuthTest::storeToken(const QString& id, const QByteArray& token)
{
    QString error;
    QVERIFY2(store().write(YouTubeAuth::secretName(id), token, &error), qPrintable(error));
}

QUrl YouTubeAuthTest::startSignIn()
{
    QString error;
    if (!auth_->signIn(&error)) {
        qWarning("signIn: %s", qUtf8Printable(error));
        return {};
    }
    return opened_;
}

quint16 YouTubeAuthTest::redirectPort() const
{
    return quint16(QUrl(QUrlQuery(opened_).queryItemValue("redirect_uri", QUrl::FullyDecoded)).port());
}

QString YouTubeAuthTest::state() const
{
    return QUrlQuery(opened_).queryItemValue("state", QUrl::FullyDecoded);
}

QByteArray YouTubeAuthTest::redirect(const QString& code)
{
    return askListener(*auth_, redirectPort(),
                       {get("/?state=" + state().toLatin1() + "&code=" + QUrl::toPercentEncoding(code)
                            + "&scope=https://www.googleapis.com/auth/youtube.readonly")});
}

// --- Accounts and destinations

void YouTubeAuthTest::accountList()
{
    QVERIFY(auth_->accounts().isEmpty());
    makeAccounts({"UCone", "UCtwo", "UCthree"}, {"First, with a comma"}, {"1700000000000", "soon"});
    const QList<YouTubeAccount> accounts = auth_->accounts();
    QCOMPARE(accounts.size(), 3);
    QCOMPARE(accounts.at(0), (YouTubeAccount{"UCone", "First, with a comma"}));
    QCOMPARE(accounts.at(1), (YouTubeAccount{"UCtwo", "UCtwo"}));
    QCOMPARE(accounts.at(2), (YouTubeAccount{"UCthree", "UCthree"}));
    QCOMPARE(auth_->account("UCtwo"), (YouTubeAccount{"UCtwo", "UCtwo"}));
    QVERIFY(auth_->account("uctwo").isEmpty());  // ids are exact
    QCOMPARE(auth_->accountCheckedMs("UCone"), qint64(1700000000000));
    QCOMPARE(auth_->accountCheckedMs("UCtwo"), qint64(0));    // unreadable
    QCOMPARE(auth_->accountCheckedMs("UCthree"), qint64(0));  // missing
    QCOMPARE(auth_->accountCheckedMs("UCnone"), qint64(0));
}

void YouTubeAuthTest::saveAccountPositions()
{
    makeAccounts({"UCa", "UCb", "UCc"}, {"A"}, {});
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    auth_->saveAccount({"UCb", "Bee"});
    QCOMPARE(stored(kIds), (QStringList{"UCa", "UCb", "UCc"}));
    QCOMPARE(stored(kTitles), (QStringList{"A", "Bee", ""}));
    QStringList checked = stored(kChecked);
    QCOMPARE(checked.size(), 3);
    QVERIFY(checked.at(0).isEmpty() && checked.at(2).isEmpty());
    QVERIFY(auth_->accountCheckedMs("UCb") >= before);
    QVERIFY(auth_->accountCheckedMs("UCb") <= QDateTime::currentMSecsSinceEpoch());

    auth_->saveAccount({"UCd", "Dee, Inc."});
    QCOMPARE(stored(kIds), (QStringList{"UCa", "UCb", "UCc", "UCd"}));
    QCOMPARE(stored(kTitles), (QStringList{"A", "Bee", "", "Dee, Inc."}));
    QCOMPARE(stored(kChecked).size(), 4);
    QVERIFY(auth_->accountCheckedMs("UCd") >= before);
    QCOMPARE(auth_->account("UCd").title, QStringLiteral("Dee, Inc."));

    // One account alone, with a comma in its title, reads back the same.
    QSettings().clear();
    auth_->saveAccount({"UCx", "Seoul, Korea"});
    QCOMPARE(auth_->accounts(), (QList<YouTubeAccount>{{"UCx", "Seoul, Korea"}}));
}

void YouTubeAuthTest::forgetUnknownAccount()
{
    makeAccounts({"UCa", "UCb"}, {"A", "B"}, {"1", "2"});
    QSignalSpy removed(auth_.get(), &YouTubeAuth::accountRemoved);
    QSignalSpy changed(auth_.get(), &YouTubeAuth::accountsChanged);
    auth_->forgetAccount("UCnone");
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().first().toString(), QStringLiteral("UCnone"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(stored(kIds), (QStringList{"UCa", "UCb"}));
    QCOMPARE(stored(kTitles), (QStringList{"A", "B"}));
    QCOMPARE(stored(kChecked), (QStringList{"1", "2"}));
    QVERIFY(!test::linesWith("YouTube: a channel was forgotten (token, name, links)").isEmpty());
}

void YouTubeAuthTest::forgetDropsLinksAndToken()
{
    makeAccounts({"UCa", "UCb", "UCc"}, {"A", "B"}, {"1", "2", "3"});
    storeToken("UCb", "refresh-b");
    storeToken("UCa", "refresh-a");
    auth_->setLinkedChannel(1, "UCa");
    auth_->setLinkedChannel(3, "UCb");
    auth_->setLinkedChannel(5, "UCb");
    QSignalSpy removed(auth_.get(), &YouTubeAuth::accountRemoved);
    auth_->forgetAccount("UCb");
    QCOMPARE(removed.size(), 1);
    QCOMPARE(stored(kIds), (QStringList{"UCa", "UCc"}));
    QCOMPARE(stored(kTitles), (QStringList{"A"}));
    QCOMPARE(stored(kChecked), (QStringList{"1", "3"}));
    QCOMPARE(auth_->linkedChannel(1), QStringLiteral("UCa"));
    QVERIFY(!QSettings().contains(destination(3)));
    QVERIFY(!QSettings().contains(destination(5)));
    QVERIFY(!store().contains(YouTubeAuth::secretName("UCb")));
    QCOMPARE(store().read(YouTubeAuth::secretName("UCa")), QByteArray("refresh-a"));
    QCOMPARE(auth_->accounts(), (QList<YouTubeAccount>{{"UCa", "A"}, {"UCc", "UCc"}}));
}

void YouTubeAuthTest::linkedChannels()
{
    QSignalSpy changed(auth_.get(), &YouTubeAuth::accountsChanged);
    QVERIFY(auth_->linkedChannel(2).isEmpty());
    auth_->setLinkedChannel(2, "UCa");
    QCOMPARE(auth_->linkedChannel(2), QStringLiteral("UCa"));
    QCOMPARE(QSettings().value(destination(2)).toString(), QStringLiteral("UCa"));
    auth_->setLinkedChannel(2, QString());
    QVERIFY(!QSettings().contains(destination(2)));
    QCOMPARE(changed.size(), 2);

    // The secret names: "youtube-" and 24 digits of SHA-256 over the id.
    const QString name = YouTubeAuth::secretName(kChannel);
    QCOMPARE(name, "youtube-" + QCryptographicHash::hash(kChannel.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    QCOMPARE(name.size(), 32);
    QVERIFY(platform::secrets::SecretStore::validName(name));
}

// --- Access tokens

void YouTubeAuthTest::tokenRefreshedWithinAMinute()
{
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->queue("/token", tokenAnswer("short-lived", 59));
    fake_->queue("/token", tokenAnswer(kAccessToken, 3600));
    Answer first;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { first = {true, token, error}; });
    QVERIFY(!first.called);
    QTRY_VERIFY(first.called);
    QCOMPARE(first.token, QStringLiteral("short-lived"));
    QVERIFY(first.error.isEmpty());

    const QByteArray head = fake_->lastHead("/token");
    QVERIFY(head.startsWith("POST /token "));
    QVERIFY(head.toLower().contains("content-type: application/x-www-form-urlencoded"));
    const auto form = formOf(fake_->lastBody("/token"));
    QCOMPARE(keysOf(form), (QStringList{"client_id", "client_secret", "refresh_token", "grant_type"}));
    QCOMPARE(valueOf(form, "client_id"), QStringLiteral("123456789012-test.apps.example"));
    QCOMPARE(valueOf(form, "client_secret"), kClientSecret);
    QCOMPARE(valueOf(form, "refresh_token"), kRefreshToken);  // "/" survives the form encoding
    QCOMPARE(valueOf(form, "grant_type"), QStringLiteral("refresh_token"));

    // Valid for 59 s only: not handed out again, a refresh is sent.
    Answer second;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { second = {true, token, error}; });
    QVERIFY(!second.called);
    QTRY_VERIFY(second.called);
    QCOMPARE(second.token, kAccessToken);
    QCOMPARE(fake_->count("/token"), 2);

    // Valid for an hour: handed out at once, before accessToken returns.
    Answer third;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { third = {true, token, error}; });
    QVERIFY(third.called);
    QCOMPARE(third.token, kAccessToken);
    QCOMPARE(fake_->count("/token"), 2);

    // Invalidated: refreshed again; without a client secret none is sent.
    comments::youtube::setConfigForTests({QStringLiteral("public-client"), QString(), QString()});
    fake_->queue("/token", tokenAnswer("renewed", 3600));
    auth_->invalidateAccessToken(kChannel);
    Answer fourth;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { fourth = {true, token, error}; });
    QVERIFY(!fourth.called);
    QTRY_VERIFY(fourth.called);
    QCOMPARE(fourth.token, QStringLiteral("renewed"));
    QCOMPARE(keysOf(formOf(fake_->lastBody("/token"))), (QStringList{"client_id", "refresh_token", "grant_type"}));
}

void YouTubeAuthTest::waitersShareOneRefresh()
{
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->hold("/token");
    fake_->set("/token", json(R"({"access_token":"shared-token"})"));  // no expires_in: an hour
    QStringList calls;
    for (int i = 1; i <= 3; ++i) {
        auth_->accessToken(kChannel, [&calls, i](const QString& token, const QString& error) {
            calls.append(QStringLiteral("%1:%2:%3").arg(i).arg(token, error));
        });
    }
    QTRY_COMPARE(fake_->count("/token"), 1);
    QVERIFY(calls.isEmpty());
    fake_->release("/token");
    QTRY_COMPARE(calls.size(), 3);
    QCOMPARE(calls, (QStringList{"1:shared-token:", "2:shared-token:", "3:shared-token:"}));
    QCOMPARE(fake_->count("/token"), 1);

    // Cached for the hour that a missing expires_in stands for.
    QString later;
    auth_->accessToken(kChannel, [&](const QString& token, const QString&) { later = token; });
    QCOMPARE(later, QStringLiteral("shared-token"));
}

void YouTubeAuthTest::tokenWithoutRefreshToken()
{
    Answer answer;
    auth_->accessToken("UCnobody", [&](const QString& token, const QString& error) { answer = {true, token, error}; });
    QVERIFY(answer.called);
    QVERIFY(answer.token.isEmpty());
    QCOMPARE(answer.error, kNoLogin);
    QCOMPARE(fake_->count("/token"), 0);
}

void YouTubeAuthTest::tokenFailures_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");  // a prefix

    QTest::newRow("invalid_grant") << QByteArray("400 Bad Request")
                                   << QByteArray(R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})")
                                   << kExpired;
    QTest::newRow("error with description")
        << QByteArray("401 Unauthorized") << QByteArray(R"({"error":"invalid_client","error_description":"Unauthorized"})")
        << QStringLiteral("토큰을 새로 받지 못했습니다: invalid_client (Unauthorized)");
    QTest::newRow("error alone") << QByteArray("400 Bad Request") << QByteArray(R"({"error":"unsupported_grant_type"})")
                                 << QStringLiteral("토큰을 새로 받지 못했습니다: unsupported_grant_type");
    QTest::newRow("error with an empty description")
        << QByteArray("400 Bad Request") << QByteArray(R"({"error":"invalid_request","error_description":""})")
        << QStringLiteral("토큰을 새로 받지 못했습니다: invalid_request");
    QTest::newRow("no OAuth error: the reply's text") << QByteArray("503 Service Unavailable") << QByteArray("busy")
                                                      << QStringLiteral("토큰을 새로 받지 못했습니다: Error transferring");
    QTest::newRow("200 without a token") << QByteArray("200 OK") << QByteArray(R"({"token_type":"Bearer"})")
                                         << QStringLiteral("토큰을 새로 받지 못했습니다: ");
}

void YouTubeAuthTest::tokenFailures()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    makeAccounts({kChannel}, {"Chan"}, {QString::number(QDateTime::currentMSecsSinceEpoch())});
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->set("/token", json(body, status));
    QList<Answer> answers;
    for (int i = 0; i < 2; ++i)
        auth_->accessToken(kChannel, [&](const QString& token, const QString& e) { answers.append({true, token, e}); });
    QTRY_COMPARE(answers.size(), 2);
    for (const Answer& answer : answers) {
        QVERIFY(answer.token.isEmpty());
        QVERIFY2(answer.error.startsWith(error), qPrintable(answer.error));
    }
    // A failed refresh forgets nothing by itself.
    QCOMPARE(auth_->accounts().size(), 1);
    QVERIFY(store().contains(YouTubeAuth::secretName(kChannel)));
}

void YouTubeAuthTest::forgottenWhileRefreshing()
{
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->hold("/token");
    fake_->set("/token", tokenAnswer(kAccessToken, 3600));
    Answer answer;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { answer = {true, token, error}; });
    QTRY_COMPARE(fake_->count("/token"), 1);
    auth_->forgetAccount(kChannel);
    // The waiting caller is told at once.
    QVERIFY(answer.called);
    QCOMPARE(answer.error, kNoLogin);
    fake_->release("/token");
    QTRY_VERIFY(network_->findChildren<QNetworkReply*>().isEmpty());
    // The late answer cached nothing for the forgotten channel.
    storeToken(kChannel, "another-refresh");
    fake_->set("/token", tokenAnswer("fresh", 3600));
    Answer again;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { again = {true, token, error}; });
    QVERIFY(!again.called);
    QTRY_COMPARE(again.token, QStringLiteral("fresh"));
}

// --- Re-checks

void YouTubeAuthTest::recheckRules_data()
{
    QTest::addColumn<QString>("checked");  // "-" for a missing entry, else hours ago
    QTest::addColumn<QByteArray>("tokenStatus");
    QTest::addColumn<QByteArray>("channels");  // the id the channel answer names
    QTest::addColumn<int>("tokenRequests");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("confirmed");  // the confirmation time was renewed

    const QByteArray ok = "200 OK";
    const QByteArray busy = "503 Service Unavailable";
    const QByteArray same = kChannel.toUtf8();
    QTest::newRow("23 hours: skipped") << "23" << ok << same << 0 << true << "Old title" << false;
    QTest::newRow("25 hours: confirmed with the new title") << "25" << ok << same << 1 << true << "New title" << true;
    QTest::newRow("never confirmed: checked") << "-" << ok << same << 1 << true << "New title" << true;
    QTest::newRow("another channel answers: nothing changes")
        << "25" << ok << QByteArray("UCsomeoneelse") << 1 << true << "Old title" << false;
    QTest::newRow("29 days, refresh fails: kept") << QString::number(29 * 24) << busy << same << 1 << true
                                                  << "Old title" << false;
    QTest::newRow("31 days, refresh fails: forgotten") << QString::number(31 * 24) << busy << same << 1 << false
                                                       << QString() << false;
    QTest::newRow("never confirmed, refresh fails: forgotten") << "-" << busy << same << 1 << false << QString()
                                                                << false;
}

void YouTubeAuthTest::recheckRules()
{
    QFETCH(QString, checked);
    QFETCH(QByteArray, tokenStatus);
    QFETCH(QByteArray, channels);
    QFETCH(int, tokenRequests);
    QFETCH(bool, kept);
    QFETCH(QString, title);
    QFETCH(bool, confirmed);

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 at = checked == "-" ? 0 : now - checked.toLongLong() * kHour;
    makeAccounts({"UCfresh", kChannel}, {"Fresh", "Old title"},
                 checked == "-" ? QStringList{QString::number(now)} : QStringList{QString::number(now), QString::number(at)});
    storeToken(kChannel, kRefreshToken.toUtf8());
    storeToken("UCfresh", "fresh-refresh");
    fake_->set("/token", tokenStatus == "200 OK" ? tokenAnswer(kAccessToken, 3600) : json("{}", tokenStatus));
    fake_->set("/youtube/v3/channels", channelAnswer(QString::fromUtf8(channels), "New title"));
    QSignalSpy removed(auth_.get(), &YouTubeAuth::accountRemoved);
    QSignalSpy changed(auth_.get(), &YouTubeAuth::accountsChanged);

    auth_->refreshAccounts(kDay);
    if (tokenRequests > 0) {
        QTRY_COMPARE(fake_->count("/token"), tokenRequests);
        if (tokenStatus == "200 OK")
            QTRY_COMPARE(fake_->count("/youtube/v3/channels"), 1);
    }
    QTRY_VERIFY(network_->findChildren<QNetworkReply*>().isEmpty());
    QCOMPARE(fake_->count("/token"), tokenRequests);  // the fresh account was skipped

    QCOMPARE(auth_->account(kChannel).isEmpty(), !kept);
    QCOMPARE(removed.size(), kept ? 0 : 1);
    QCOMPARE(store().contains(YouTubeAuth::secretName(kChannel)), kept);
    QCOMPARE(auth_->account("UCfresh").title, QStringLiteral("Fresh"));
    if (kept) {
        QCOMPARE(auth_->account(kChannel).title, title);
        QCOMPARE(auth_->accountCheckedMs(kChannel) >= now, confirmed);
        QCOMPARE(changed.size(), confirmed ? 1 : 0);
    } else {
        QVERIFY(!test::linesWith("YouTube: a channel is no longer authorised (토큰을 새로 받지 못했습니다: ").isEmpty());
    }
    if (fake_->count("/youtube/v3/channels") > 0) {
        const QByteArray head = fake_->lastHead("/youtube/v3/channels");
        QVERIFY(head.startsWith("GET /youtube/v3/channels?part=snippet&mine=true "));
        QVERIFY(head.contains("\r\nAuthorization: Bearer " + kAccessToken.toUtf8()));
    }
}

void YouTubeAuthTest::invalidGrantForgottenAtNextCheck()
{
    const qint64 twoDaysAgo = QDateTime::currentMSecsSinceEpoch() - 2 * kDay;
    makeAccounts({kChannel}, {"Chan"}, {QString::number(twoDaysAgo)});
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));

    // A chat source's refresh is refused: its caller hears so, the account stays.
    Answer answer;
    auth_->accessToken(kChannel, [&](const QString& token, const QString& error) { answer = {true, token, error}; });
    QTRY_VERIFY(answer.called);
    QCOMPARE(answer.error, kExpired);
    QCOMPARE(auth_->accounts().size(), 1);

    // The next re-check of that account forgets it, though it is two days young.
    QSignalSpy removed(auth_.get(), &YouTubeAuth::accountRemoved);
    auth_->refreshAccounts(kDay);
    QTRY_COMPARE(removed.size(), 1);
    QVERIFY(auth_->accounts().isEmpty());
    QVERIFY(!test::linesWith(QStringLiteral("YouTube: a channel is no longer authorised (%1)").arg(kExpired)).isEmpty());

    // The same age with a passing failure keeps the account.
    makeAccounts({kChannel}, {"Chan"}, {QString::number(twoDaysAgo)});
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->set("/token", json("{}", "503 Service Unavailable"));
    auth_->refreshAccounts(kDay);
    QTRY_COMPARE(fake_->count("/token"), 3);
    QTRY_VERIFY(network_->findChildren<QNetworkReply*>().isEmpty());
    QCOMPARE(removed.size(), 1);
    QCOMPARE(auth_->accounts().size(), 1);
}

// --- Revocation

void YouTubeAuthTest::revocationConfirmed()
{
    makeAccounts({kChannel}, {"Chan"}, {"1"});
    storeToken(kChannel, kRefreshToken.toUtf8());
    auth_->setLinkedChannel(4, kChannel);
    fake_->set("/revoke", json(R"({"error":"invalid_token"})", "400 Bad Request"));
    QSignalSpy finished(auth_.get(), &YouTubeAuth::revocationFinished);
    auth_->removeAccount(kChannel);
    // Forgotten at once, without waiting for the service.
    QVERIFY(auth_->accounts().isEmpty());
    QVERIFY(auth_->linkedChannel(4).isEmpty());
    QVERIFY(!store().contains(YouTubeAuth::secretName(kChannel)));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(formOf(fake_->lastBody("/revoke")), (QList<std::pair<QString, QString>>{{"token", kRefreshToken}}));
    QVERIFY(fake_->lastHead("/revoke").toLower().contains("content-type: application/x-www-form-urlencoded"));
    QVERIFY(QDir(secrets_->path()).entryList({"youtube-revoke-*"}, QDir::Files).isEmpty());
    QVERIFY(!test::linesWith("YouTube: token revoked at Google (HTTP 400)").isEmpty());
}

void YouTubeAuthTest::revocationPendingThenRetried()
{
    makeAccounts({kChannel}, {"Chan"}, {"1"});
    storeToken(kChannel, kRefreshToken.toUtf8());
    fake_->set("/revoke", json("{}", "503 Service Unavailable"));
    QSignalSpy finished(auth_.get(), &YouTubeAuth::revocationFinished);
    auth_->removeAccount(kChannel);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    const QString pending = "youtube-revoke-" + YouTubeAuth::secretName(kChannel).mid(8);
    QCOMPARE(pending.size(), 39);
    QCOMPARE(store().read(pending), kRefreshToken.toUtf8());
    QCOMPARE(QDir(secrets_->path()).entryList({"youtube-*"}, QDir::Files), QStringList{pending + ".token"});
    QVERIFY(!test::linesWith("YouTube: revocation not confirmed (HTTP 503 ").isEmpty());

    // The next run sends it again, from a new store on the same folder.
    auth_ = std::make_unique<YouTubeAuth>(network_.get(), secrets_->path());
    QSignalSpy again(auth_.get(), &YouTubeAuth::revocationFinished);
    fake_->set("/revoke", json("{}"));
    auth_->retryRevocations();
    QTRY_COMPARE(again.size(), 1);
    QCOMPARE(again.first().first().toBool(), true);
    QCOMPARE(fake_->count("/revoke"), 2);
    QCOMPARE(formOf(fake_->lastBody("/revoke")), (QList<std::pair<QString, QString>>{{"token", kRefreshToken}}));
    QVERIFY(!store().contains(pending));
}

void YouTubeAuthTest::retryDropsEmptyPending()
{
    const QString empty = "youtube-revoke-" + QString(24, QLatin1Char('0'));
    const QString full = "youtube-revoke-" + QString(24, QLatin1Char('a'));
    QVERIFY(store().write(empty, QByteArray()));
    QVERIFY(store().write(full, "token-a"));
    QVERIFY(store().write("youtube-api-key", "not a revocation"));
    fake_->set("/revoke", json("{}"));
    QSignalSpy finished(auth_.get(), &YouTubeAuth::revocationFinished);
    auth_->retryRevocations();
    QVERIFY(!store().contains(empty));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(fake_->count("/revoke"), 1);
    QCOMPARE(formOf(fake_->lastBody("/revoke")), (QList<std::pair<QString, QString>>{{"token", "token-a"}}));
    QVERIFY(!store().contains(full));
    QVERIFY(store().contains("youtube-api-key"));
}

void YouTubeAuthTest::removeWithoutToken()
{
    makeAccounts({kChannel}, {"Chan"}, {"1"});
    QSignalSpy removed(auth_.get(), &YouTubeAuth::accountRemoved);
    auth_->removeAccount(kChannel);
    QCOMPARE(removed.size(), 1);
    QVERIFY(auth_->accounts().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(network_->findChildren<QNetworkReply*>().isEmpty());
    QCOMPARE(fake_->count("/revoke"), 0);
}

void YouTubeAuthTest::removeAllAccounts()
{
    makeAccounts({"UCa", "UCb"}, {"A", "B"}, {"1", "2"});
    storeToken("UCa", "refresh-a");
    storeToken("UCb", "refresh-b");
    const QStringList linked{"UCa", "UCb", "UCgone", "UCa", "UCb"};
    for (int n = 1; n <= 5; ++n)
        QSettings().setValue(destination(n), linked.at(n - 1));
    fake_->set("/revoke", json("{}"));
    QSignalSpy finished(auth_.get(), &YouTubeAuth::revocationFinished);
    auth_->removeAllAccounts();
    QVERIFY(auth_->accounts().isEmpty());
    for (int n = 1; n <= 5; ++n)
        QVERIFY2(!QSettings().contains(destination(n)), qPrintable(destination(n)));
    QTRY_COMPARE(finished.size(), 2);
    QStringList revoked;
    for (const QByteArray& body : fake_->bodies)
        revoked.append(valueOf(formOf(body), "token"));
    revoked.sort();
    QCOMPARE(revoked, (QStringList{"refresh-a", "refresh-b"}));
    QVERIFY(QDir(secrets_->path()).entryList({"youtube-*"}, QDir::Files).isEmpty());
}

// --- Sign-in

void YouTubeAuthTest::signInRefusals()
{
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    bool opened = false;
    auth_->openUrl = [&](const QUrl&) { return opened = true; };

    comments::youtube::setConfigForTests({QString(), kClientSecret, QString()});
    QVERIFY(!auth_->canSignIn());
    QString error;
    QVERIFY(!auth_->signIn(&error));
    QCOMPARE(error, QStringLiteral("YouTube 연결 준비 중"));
    QVERIFY(!auth_->signIn(nullptr));

    comments::youtube::setConfigForTests({QStringLiteral("client"), QString(), QString()});
    QVERIFY(auth_->canSignIn());
    youtubeconsent::withdraw();
    QVERIFY(!auth_->signIn(&error));
    QCOMPARE(error, QStringLiteral("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 먼저 동의하세요."));

    QVERIFY(!opened);
    QCOMPARE(failed.size(), 0);
    QVERIFY(auth_->findChildren<QTcpServer*>().isEmpty());
}

void YouTubeAuthTest::consentAddress()
{
    const QUrl consent = startSignIn();
    QVERIFY(consent.isValid());
    QCOMPARE(consent.adjusted(QUrl::RemoveQuery), QUrl(fake_->base() + "/o/oauth2/v2/auth"));
    const QList<std::pair<QString, QString>> items = QUrlQuery(consent).queryItems(QUrl::FullyDecoded);
    QCOMPARE(keysOf(items), (QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                         "code_challenge_method", "state", "access_type", "prompt"}));
    QCOMPARE(valueOf(items, "client_id"), QStringLiteral("123456789012-test.apps.example"));
    const quint16 port = redirectPort();
    QVERIFY(port > 0);
    QCOMPARE(valueOf(items, "redirect_uri"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    QCOMPARE(valueOf(items, "response_type"), QStringLiteral("code"));
    QCOMPARE(valueOf(items, "scope"), QStringLiteral("https://www.googleapis.com/auth/youtube.readonly"));
    QCOMPARE(valueOf(items, "code_challenge_method"), QStringLiteral("S256"));
    QCOMPARE(valueOf(items, "access_type"), QStringLiteral("offline"));
    QCOMPARE(valueOf(items, "prompt"), QStringLiteral("consent select_account"));
    const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9._~-]+$"));
    QCOMPARE(state().size(), 32);
    QVERIFY(alphabet.match(state()).hasMatch());
    QVERIFY(!test::linesWith(QStringLiteral("YouTube sign-in: waiting on 127.0.0.1:%1").arg(port)).isEmpty());

    // The listener is on the IPv4 loopback only.
    const QList<QTcpServer*> servers = auth_->findChildren<QTcpServer*>();
    QCOMPARE(servers.size(), 1);
    QCOMPARE(servers.first()->serverAddress(), QHostAddress(QHostAddress::LocalHost));

    // The challenge is S256 of the verifier that the exchange sends.
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(redirect("4/code").contains("200 OK"));
    QTRY_COMPARE(failed.size(), 1);
    const QString verifier = valueOf(formOf(fake_->lastBody("/token")), "code_verifier");
    QCOMPARE(verifier.size(), 64);
    QVERIFY(alphabet.match(verifier).hasMatch());
    QCOMPARE(valueOf(items, "code_challenge"),
             QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));

    // A second sign-in draws new texts.
    const QString first = state();
    QVERIFY(startSignIn().isValid());
    QVERIFY(state() != first);
}

void YouTubeAuthTest::browserDoesNotOpen()
{
    auth_->openUrl = [](const QUrl&) { return false; };
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QString error;
    QVERIFY(!auth_->signIn(&error));
    QCOMPARE(error, QStringLiteral("브라우저를 열 수 없습니다."));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), error);
    // The listener is closed again.
    for (QTcpServer* server : auth_->findChildren<QTcpServer*>())
        QVERIFY(!server->isListening());
}

void YouTubeAuthTest::otherRequestsGet404_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("icon") << get("/favicon.ico");
    QTest::newRow("other path with a code") << get("/callback?code=c&state=STATE");
    QTest::newRow("POST to / with code and state")
        << QByteArray("POST /?code=c&state=STATE HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n");
    QTest::newRow("neither code nor error") << get("/?state=STATE&scope=x");
    QTest::newRow("lower-case method") << QByteArray("get /?code=c&state=STATE HTTP/1.1\r\n\r\n");
    QTest::newRow("no target") << QByteArray("GET\r\n\r\n");
    QTest::newRow("not HTTP") << QByteArray("\r\n\r\n");
}

void YouTubeAuthTest::otherRequestsGet404()
{
    QFETCH(QByteArray, request);
    QVERIFY(startSignIn().isValid());
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    request.replace("STATE", state().toLatin1());
    QCOMPARE(askListener(*auth_, redirectPort(), {request}), k404);
    QCOMPARE(failed.size(), 0);

    // The sign-in still waits: the real redirect comes through afterwards.
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));
    QVERIFY(redirect("4/code").startsWith("HTTP/1.1 200 OK\r\n"));
    QTRY_COMPARE(failed.size(), 1);
}

void YouTubeAuthTest::headSplitOverReads()
{
    QVERIFY(startSignIn().isValid());
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    const QByteArray whole = get("/?state=" + state().toLatin1() + "&code=4%2Fsplit-code");
    const QByteArray answer = askListener(*auth_, redirectPort(), {whole.left(9), whole.mid(9, 30), whole.mid(39, 5),
                                                                   whole.mid(44, whole.size() - 46), whole.right(2)});
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
    QCOMPARE(element(answer, "h1"), QStringLiteral("YouTube 계정을 연결했습니다"));
    QTRY_COMPARE(fake_->count("/token"), 1);
    QCOMPARE(valueOf(formOf(fake_->lastBody("/token")), "code"), QStringLiteral("4/split-code"));
}

void YouTubeAuthTest::longHeadWithoutBlankLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("redirect");
    QTest::newRow("the redirect") << QByteArray("GET /?state=STATE&code=long HTTP/1.1\r\n") << true;
    QTest::newRow("another path") << QByteArray("GET /favicon.ico HTTP/1.1\r\n") << false;
}

void YouTubeAuthTest::longHeadWithoutBlankLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, redirect);
    QVERIFY(startSignIn().isValid());
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));
    line.replace("STATE", state().toLatin1());
    // 16383 bytes wait for more; the 16384th has the head handled from its first line.
    QByteArray head = line + "X-Padding: ";
    head += QByteArray(16383 - head.size(), 'a');
    const QByteArray answer = askListener(*auth_, redirectPort(), {head, "b"});
    if (redirect) {
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(200).constData());
        QTRY_COMPARE(fake_->count("/token"), 1);
    } else {
        QCOMPARE(answer, k404);
    }
}

void YouTubeAuthTest::redirectFailures_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("text");     // of the page
    QTest::addColumn<QString>("failure");  // signalled

    const QString mismatch = QStringLiteral("요청이 맞지 않습니다. ZEVO에서 다시 시도하세요.");
    const QString notThis = QStringLiteral("로그인 응답이 이 요청의 것이 아닙니다 (state).");
    QTest::newRow("other state") << QByteArray("state=someone-else&code=c") << mismatch << notThis;
    QTest::newRow("no state") << QByteArray("code=c") << mismatch << notThis;
    QTest::newRow("empty state") << QByteArray("state=&code=c") << mismatch << notThis;
    QTest::newRow("access denied") << QByteArray("state=STATE&error=access_denied")
                                   << QStringLiteral("Google이 연결을 허락하지 않았습니다: access_denied")
                                   << QStringLiteral("YouTube 연결을 취소했습니다.");
    QTest::newRow("other error") << QByteArray("state=STATE&error=server_error&code=c")
                                 << QStringLiteral("Google이 연결을 허락하지 않았습니다: server_error")
                                 << QStringLiteral("Google 오류: server_error");
    QTest::newRow("error with markup") << QByteArray("state=STATE&error=%3Cscript%3Ex%3C%2Fscript%3E")
                                       << QStringLiteral("Google이 연결을 허락하지 않았습니다: &lt;script&gt;x&lt;/script&gt;")
                                       << QStringLiteral("Google 오류: <script>x</script>");
    QTest::newRow("empty code") << QByteArray("state=STATE&code=")
                                << QStringLiteral("Google이 연결을 허락하지 않았습니다: ") << QStringLiteral("Google 오류: ");
}

void YouTubeAuthTest::redirectFailures()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, text);
    QFETCH(QString, failure);
    QVERIFY(startSignIn().isValid());
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    query.replace("STATE", state().toLatin1());
    const QByteArray answer = askListener(*auth_, redirectPort(), {get("/?" + query)});
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                               "Connection: close\r\nContent-Length: "),
             answer.constData());
    const qsizetype bodyAt = answer.indexOf("\r\n\r\n") + 4;
    QCOMPARE(answer.mid(answer.indexOf("Content-Length: ") + 16).split('\r').first().toLongLong(),
             answer.size() - bodyAt);
    QCOMPARE(element(answer, "h1"), QStringLiteral("연결하지 못했습니다"));
    QCOMPARE(element(answer, "p"), text);
    QCOMPARE(element(answer, "title"), QStringLiteral("ZEVO"));
    QVERIFY(answer.contains("<html lang=\""));
    QVERIFY(answer.contains("charset=\"utf-8\""));
    QVERIFY(answer.contains("body{font-family:'Noto Sans KR',"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), failure);
    QCOMPARE(fake_->count("/token"), 0);
    QVERIFY(!test::linesWith("YouTube sign-in failed: " + failure).isEmpty());

    // Ended: the port is closed, nothing more is signalled.
    QCOMPARE(askListener(*auth_, redirectPort(), {get("/?" + query)}), QByteArray("not connected"));
    QCOMPARE(failed.size(), 1);
}

void YouTubeAuthTest::tokenAnswerFailures_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");  // a prefix

    QTest::newRow("no refresh token") << QByteArray("200 OK")
                                      << QByteArray(R"({"access_token":"ya29.access-token-abc","expires_in":3599})")
                                      << QStringLiteral("Google이 새로 고침 토큰을 주지 않았습니다. 다시 시도하세요.");
    QTest::newRow("error and description")
        << QByteArray("400 Bad Request") << QByteArray(R"({"error":"invalid_grant","error_description":"Bad Request"})")
        << QStringLiteral("토큰을 받지 못했습니다: invalid_grant (Bad Request)");
    QTest::newRow("error alone") << QByteArray("400 Bad Request") << QByteArray(R"({"error":"redirect_uri_mismatch"})")
                                 << QStringLiteral("토큰을 받지 못했습니다: redirect_uri_mismatch");
    QTest::newRow("neither: the reply's text") << QByteArray("500 Internal Server Error") << QByteArray("<html/>")
                                               << QStringLiteral("토큰을 받지 못했습니다: Error transferring");
    QTest::newRow("no access token") << QByteArray("200 OK") << QByteArray(R"({"refresh_token":"1//refresh-token-def"})")
                                     << QStringLiteral("토큰을 받지 못했습니다: ");
}

void YouTubeAuthTest::tokenAnswerFailures()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QVERIFY(startSignIn().isValid());
    fake_->set("/token", json(body, status));
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(redirect("4/code").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY2(failed.first().first().toString().startsWith(failure), qPrintable(failed.first().first().toString()));
    QCOMPARE(fake_->count("/youtube/v3/channels"), 0);
    QVERIFY(QDir(secrets_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(auth_->accounts().isEmpty());
}

void YouTubeAuthTest::channelAnswerFailures_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");  // a prefix

    QTest::newRow("no items") << QByteArray("200 OK") << QByteArray(R"({"kind":"youtube#channelListResponse","items":[]})")
                              << QStringLiteral("이 Google 계정에는 YouTube 채널이 없습니다.");
    QTest::newRow("items absent") << QByteArray("200 OK") << QByteArray(R"({"pageInfo":{"totalResults":0}})")
                                  << QStringLiteral("이 Google 계정에는 YouTube 채널이 없습니다.");
    QTest::newRow("refused") << QByteArray("403 Forbidden") << QByteArray(R"({"items":[{"id":"UCx"}]})")
                             << QStringLiteral("채널 정보를 읽지 못했습니다: Error transferring");
    QTest::newRow("an item without id") << QByteArray("200 OK") << QByteArray(R"({"items":[{"snippet":{"title":"T"}}]})")
                                        << QStringLiteral("로그인 정보를 저장하지 못했습니다: ");
}

void YouTubeAuthTest::channelAnswerFailures()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QVERIFY(startSignIn().isValid());
    fake_->set("/token", json(R"({"access_token":"ya29.access-token-abc","refresh_token":"1//refresh-token-def"})"));
    fake_->set("/youtube/v3/channels", json(body, status));
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QSignalSpy signedIn(auth_.get(), &YouTubeAuth::signedIn);
    QVERIFY(redirect("4/code").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY2(failed.first().first().toString().startsWith(failure), qPrintable(failed.first().first().toString()));
    QCOMPARE(signedIn.size(), 0);
    QVERIFY(QDir(secrets_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(auth_->accounts().isEmpty());
}

void YouTubeAuthTest::signInTimesOut()
{
    auth_->signInTimeoutMs = 50;
    QVERIFY(startSignIn().isValid());
    const quint16 port = redirectPort();
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().first().toString(), QStringLiteral("로그인 시간이 지났습니다. 다시 시도하세요."));
    // The port is closed.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QCOMPARE(client.error(), QAbstractSocket::ConnectionRefusedError);
    QCOMPARE(failed.size(), 1);
}

void YouTubeAuthTest::signInSucceeds()
{
    fake_->set("/token", json(R"({"access_token":"ya29.access-token-abc","refresh_token":"1//refresh-token-def",
                                  "expires_in":3599,"scope":"https://www.googleapis.com/auth/youtube.readonly"})"));
    fake_->set("/youtube/v3/channels", channelAnswer(kChannel, "My Channel"));
    QSignalSpy signedIn(auth_.get(), &YouTubeAuth::signedIn);
    QSignalSpy changed(auth_.get(), &YouTubeAuth::accountsChanged);
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(startSignIn().isValid());
    const quint16 port = redirectPort();

    const QByteArray answer = redirect("4/0Abc+de/f");
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
    QCOMPARE(element(answer, "h1"), QStringLiteral("YouTube 계정을 연결했습니다"));
    QCOMPARE(element(answer, "p"), QStringLiteral("이 창을 닫고 ZEVO로 돌아가세요."));
    QTRY_COMPARE(signedIn.size(), 1);
    QCOMPARE(signedIn.first().first().value<YouTubeAccount>(), (YouTubeAccount{kChannel, "My Channel"}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(failed.size(), 0);

    // The exchange: the fields in order, the code as the browser brought it.
    const auto form = formOf(fake_->lastBody("/token"));
    QCOMPARE(keysOf(form), (QStringList{"code", "client_id", "client_secret", "redirect_uri", "grant_type",
                                        "code_verifier"}));
    QCOMPARE(valueOf(form, "code"), QStringLiteral("4/0Abc+de/f"));
    QCOMPARE(valueOf(form, "redirect_uri"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    QCOMPARE(valueOf(form, "grant_type"), QStringLiteral("authorization_code"));
    // The channel request carries the new access token.
    QVERIFY(fake_->lastHead("/youtube/v3/channels").contains("\r\nAuthorization: Bearer ya29.access-token-abc"));

    // Stored: the refresh token in its own file, the account in the list.
    const QString file = secrets_->filePath(YouTubeAuth::secretName(kChannel) + ".token");
    QVERIFY(QRegularExpression("/youtube-[0-9a-f]{24}\\.token$").match(file).hasMatch());
    QFile secret(file);
    QVERIFY(secret.open(QIODevice::ReadOnly));
    QCOMPARE(secret.readAll(), kRefreshToken.toUtf8());
    QCOMPARE(auth_->accounts(), (QList<YouTubeAccount>{{kChannel, "My Channel"}}));
    QVERIFY(auth_->accountCheckedMs(kChannel) > 0);
    // The access token is cached: handed out at once.
    QString token;
    auth_->accessToken(kChannel, [&](const QString& t, const QString&) { token = t; });
    QCOMPARE(token, kAccessToken);
    QCOMPARE(fake_->count("/token"), 1);

    // The sign-in is over: the port is closed.
    QVERIFY(auth_->findChildren<QTcpServer*>().isEmpty() || !auth_->findChildren<QTcpServer*>().first()->isListening());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(!test::linesWith("YouTube sign-in: a channel was linked").isEmpty());
}

void YouTubeAuthTest::lateAnswerAfterTimeout()
{
    fake_->hold("/token");
    fake_->set("/token", json(R"({"access_token":"ya29.access-token-abc","refresh_token":"1//refresh-token-def"})"));
    fake_->set("/youtube/v3/channels", channelAnswer(kChannel, "Late"));
    QSignalSpy signedIn(auth_.get(), &YouTubeAuth::signedIn);
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    auth_->signInTimeoutMs = 1500;
    QVERIFY(startSignIn().isValid());
    QVERIFY(redirect("4/code").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(fake_->count("/token"), 1);
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().first().toString(), QStringLiteral("로그인 시간이 지났습니다. 다시 시도하세요."));

    fake_->release("/token");
    QTRY_COMPARE(signedIn.size(), 1);
    QCOMPARE(auth_->account(kChannel).title, QStringLiteral("Late"));
    QVERIFY(store().contains(YouTubeAuth::secretName(kChannel)));
    QCOMPARE(failed.size(), 1);
}

void YouTubeAuthTest::lateAnswerAfterCancel()
{
    fake_->hold("/youtube/v3/channels");
    fake_->set("/token", json(R"({"access_token":"ya29.access-token-abc","refresh_token":"1//refresh-token-def"})"));
    fake_->set("/youtube/v3/channels", channelAnswer(kChannel, "After cancel"));
    QSignalSpy signedIn(auth_.get(), &YouTubeAuth::signedIn);
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(startSignIn().isValid());
    QVERIFY(redirect("4/code").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(fake_->count("/youtube/v3/channels"), 1);
    auth_->cancelSignIn();
    fake_->release("/youtube/v3/channels");
    QTRY_COMPARE(signedIn.size(), 1);
    QCOMPARE(auth_->account(kChannel).title, QStringLiteral("After cancel"));
    QCOMPARE(failed.size(), 0);
}

void YouTubeAuthTest::lateFailureLeavesNewerSignIn()
{
    fake_->hold("/token");
    fake_->set("/token", json(R"({"error":"invalid_grant"})", "400 Bad Request"));
    QSignalSpy failed(auth_.get(), &YouTubeAuth::signInFailed);
    QVERIFY(startSignIn().isValid());
    QVERIFY(redirect("4/old").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(fake_->count("/token"), 1);

    // A new sign-in replaces the one whose exchange is still out.
    QVERIFY(startSignIn().isValid());
    fake_->release("/token");
    QTRY_VERIFY(network_->findChildren<QNetworkReply*>().isEmpty());
    QCOMPARE(failed.size(), 0);
    // The newer one goes on and ends by its own answer.
    fake_->set("/token", json(R"({"error":"access_denied"})", "400 Bad Request"));
    QVERIFY(redirect("4/new").startsWith("HTTP/1.1 200 OK"));
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("토큰을 받지 못했습니다: access_denied"));
}

QTEST_GUILESS_MAIN(YouTubeAuthTest)
#include "tst_youtubeauth.moc"
