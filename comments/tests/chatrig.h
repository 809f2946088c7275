#pragma once
// What the chat source and comment service tests share: a process whose
// settings and data stay in its own folder, a loopback fake of the Data API
// and the OAuth token endpoint, signed-in accounts with refresh tokens in a
// private secret folder, and the answers the fake gives (broadcasts, videos,
// chat pages, API errors).
//
// Threads: GUI thread only.

#include "youtube/tests/fakehttp.h"
#include "youtube/consent.h"
#include "youtube/youtubeapi.h"
#include "youtube/youtubeauth.h"
#include "media/tests/loglines.h"
#include "platform/secrets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace tolv::test {

inline const QString kAccessToken = QStringLiteral("ya29.chat-access-token");
inline const QString kRefreshToken = QStringLiteral("1//chat-refresh-token");
inline const QString kApiKey = QStringLiteral("AIzaTestKey+/=123");
inline const QString kClientId = QStringLiteral("123456789012-test.apps.example");

// Settings, data and the default secret folder in `home`, for the whole run.
inline void keepToHome(const QTemporaryDir& home)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    qputenv("ZEVO_SETTINGS_DIR", QFile::encodeName(home.filePath("settings")));
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("settings"));
    keepLines();
}

inline FakeHttp::Reply json(const QJsonObject& object, const QByteArray& status = "200 OK")
{
    return {status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), {}};
}

// An API error answer with one reason.
inline FakeHttp::Reply apiError(int status, const QString& reason, const QString& message = QStringLiteral("denied"))
{
    const QJsonObject error{{"code", status},
                            {"message", message},
                            {"errors", QJsonArray{QJsonObject{{"reason", reason}, {"message", message}}}}};
    return json({{"error", error}}, QByteArray::number(status) + " Error");
}

// A "videos" answer: one item with the chat id (none when empty), or no item.
inline FakeHttp::Reply videoAnswer(const QString& chat, const QString& channelTitle = QStringLiteral("Video Channel"),
                                   bool found = true)
{
    QJsonArray items;
    if (found) {
        QJsonObject details;
        if (!chat.isEmpty())
            details.insert("activeLiveChatId", chat);
        items.append(QJsonObject{{"id", "dQw4w9WgXcQ"},
                                 {"snippet", QJsonObject{{"channelTitle", channelTitle}}},
                                 {"liveStreamingDetails", details}});
    }
    return json({{"kind", "youtube#videoListResponse"}, {"items", items}});
}

// A "liveBroadcasts" answer with one broadcast per chat id (an empty id: none).
inline FakeHttp::Reply broadcastAnswer(const QStringList& chats)
{
    QJsonArray items;
    for (const QString& chat : chats) {
        QJsonObject snippet{{"title", "Live"}};
        if (!chat.isEmpty())
            snippet.insert("liveChatId", chat);
        items.append(QJsonObject{{"id", "b" + chat}, {"snippet", snippet}});
    }
    return json({{"items", items}});
}

// One chat message of the page.
inline QJsonObject chatItem(const QString& id, const QString& type = QStringLiteral("superChatEvent"),
                            QString publishedAt = QString())
{
    if (publishedAt.isEmpty())
        publishedAt = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate);
    QJsonObject snippet{{"type", type}, {"publishedAt", publishedAt}, {"displayMessage", "hello " + id}};
    if (type == QLatin1String("superChatEvent")) {
        snippet.insert("superChatDetails", QJsonObject{{"amountMicros", "5000000"},
                                                       {"currency", "USD"},
                                                       {"amountDisplayString", "$5.00"},
                                                       {"userComment", "comment " + id},
                                                       {"tier", 2}});
    } else if (type == QLatin1String("textMessageEvent")) {
        snippet.insert("textMessageDetails", QJsonObject{{"messageText", "text " + id}});
    }
    return {{"id", id},
            {"snippet", snippet},
            {"authorDetails", QJsonObject{{"displayName", "Viewer " + id}, {"channelId", "UCviewer"}}}};
}

// A chat page; `interval` below 0 leaves "pollingIntervalMillis" out.
inline FakeHttp::Reply page(const QJsonArray& items, int interval = 3000, const QString& next = QStringLiteral("next"),
                            bool offline = false)
{
    QJsonObject object{{"items", items}};
    if (interval >= 0)
        object.insert("pollingIntervalMillis", interval);
    if (!next.isEmpty())
        object.insert("nextPageToken", next);
    if (offline)
        object.insert("offlineAt", "2026-12-27T11:00:00Z");
    return json(object);
}

inline FakeHttp::Reply tokenAnswer(const QString& access = kAccessToken)
{
    return json({{"access_token", access}, {"expires_in", 3600}, {"token_type", "Bearer"}});
}

// The fake's API and token addresses in effect; the configuration with a
// client id and, when given, an API key; consent given.
inline bool useFake(const FakeHttp& fake, const QString& apiKey = QString(), const QString& clientId = kClientId)
{
    comments::youtube::setConfigForTests({clientId, QString(), apiKey});
    return comments::youtube::overrideEndpointsForTests(QUrl(fake.base()), QUrl(fake.base() + "/auth"),
                                                        QUrl(fake.base() + "/token"));
}

// A signed-in account with its refresh token in `secrets`.
inline void signIn(comments::YouTubeAuth& auth, const QString& secrets, const QString& id, const QString& title)
{
    auth.saveAccount({id, title});
    platform::secrets::SecretStore(secrets).write(comments::YouTubeAuth::secretName(id), kRefreshToken.toUtf8());
}

// No secret reached the log.
inline QStringList leakedSecrets()
{
    QStringList leaked;
    for (const QString& secret : {kAccessToken, kRefreshToken, kApiKey}) {
        leaked += linesWith(secret);
        leaked += linesWith(QString::fromLatin1(QUrl::toPercentEncoding(secret)));
    }
    return leaked;
}

} // namespace tolv::test
