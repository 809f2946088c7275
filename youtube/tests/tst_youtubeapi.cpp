// The YouTube Data API helpers: the classification of answers, live chat
// pages into comment messages, the time parser, the "hl" code, the endpoint
// override and its refusals, the configuration in effect with its
// environment variables and the stored API key.
#include "youtube/youtubeapi.h"
#include "platform/secrets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::comments::youtube;
using Kind = ApiError::Kind;
using MessageKind = CommentMessage::Kind;

// Lets CommentMessage travel in a QVariant, which is how the test data table holds the "expected"
// column. The macro specialises a Qt template and so has to stand outside any namespace.
Q_DECLARE_METATYPE(tolv::CommentMessage)

namespace {

// Wraps comma-separated JSON items in brackets to make the array of a chat page. Text that does
// not parse gives an empty array, so a typing slip in a test row shows up as a wrong number of
// messages and not as a JSON error.
QJsonArray page(const QByteArray& items)
{
    return QJsonDocument::fromJson("[" + items + "]").array();
}

// Builds an error answer of the form
// {"error":{"message":...,"errors":[{"reason":...,"domain":"youtube"}]}}. An empty argument leaves
// its part out altogether, so a row can test a message without a reason or a reason without a
// message.
QByteArray errorBody(const QByteArray& reason, const QByteArray& message = {})
{
    QJsonObject error;
    if (!message.isEmpty())
        error.insert("message", QString::fromUtf8(message));
    if (!reason.isEmpty())
        error.insert("errors", QJsonArray{QJsonObject{{"reason", QString::fromUtf8(reason)}, {"domain", "youtube"}}});
    return QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact);
}

} // namespace

// Most tests are pairs of a _data function that fills a table and a function that runs once per
// row. Endpoints, configuration, environment variables and the stored key belong to the whole
// process, so a test that changes one of them puts it back at its end or sets its own starting
// point first.
class YouTubeApiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void classifyAnswers_data();
    void classifyAnswers();
    void parseMessageKinds_data();
    void parseMessageKinds();
    void parsePages();
    void parseTimes_data();
    void parseTimes();
    void hlCodes_data();
    void hlCodes();
    void endpointOverride_data();
    void endpointOverride();
    void builtInEndpoints();
    void configInEffect();
    void userApiKeyBlanks();

private:
    // Stands in for the user's data home. The folder is removed with the test object, and a key
    // stored by a test goes with it.
    QTemporaryDir data_;
};

// Runs before the other tests, and a failed check here stops them from running. That matters for
// the check on the default folder: without the redirected data home the key tests would write to
// and delete from the real store of whoever runs them.
void YouTubeApiTest::initTestCase()
{
    // The secret store's default folder lives under the data home.
    QVERIFY(data_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QVERIFY(platform::secrets::SecretStore::defaultFolder().startsWith(data_.path()));
    // Variables set in the shell that starts the test would otherwise already be part of the
    // configuration that configInEffect() takes as its baseline.
    for (const char* name : {"ZEVO_YOUTUBE_CLIENT_ID", "ZEVO_YOUTUBE_CLIENT_SECRET", "ZEVO_YOUTUBE_API_KEY"})
        qunsetenv(name);
}

// The "transport" column says whether the network layer reported an error and "transportText" is
// its wording. The expected message follows one order across the rows: the message in the body,
// then the transport text, then "HTTP" with the status. Status 0 has no such last resort and
// leaves the message empty.
void YouTubeApiTest::classifyAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("transport");
    QTest::addColumn<QString>("transportText");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");

    const QByteArray chat = R"({"kind":"youtube#liveChatMessageListResponse","items":[{"id":"m1"}]})";
    QTest::newRow("200 chat page") << 200 << chat << false << QString() << Kind::None << QString() << QString();
    // Success gives no error kind, but a reason and message found in the body are still handed on.
    QTest::newRow("204 keeps what the body says")
        << 204 << errorBody("odd", "note") << false << QString() << Kind::None << "odd" << "note";
    // A status did arrive, so the failure is Other and not Network, which these rows expect for
    // status 0.
    QTest::newRow("200 with a transport error")
        << 200 << QByteArray() << true << "cut" << Kind::Other << QString() << "cut";
    QTest::newRow("0 with transport text")
        << 0 << QByteArray() << true << "Connection refused" << Kind::Network << QString() << "Connection refused";
    QTest::newRow("0 without transport text")
        << 0 << QByteArray() << true << QString() << Kind::Network << QString() << QString();
    // The kind comes from the status 0 while the text still prefers the body, so "from body" wins
    // over "refused".
    QTest::newRow("0 keeps the body's message")
        << 0 << errorBody({}, "from body") << true << "refused" << Kind::Network << QString() << "from body";
    // Status 401 is decided before the reason is looked at: the same quotaExceeded that means
    // QuotaExceeded under 403 gives Unauthorized here. The reason is still reported unchanged.
    QTest::newRow("401 over quotaExceeded")
        << 401 << errorBody("quotaExceeded") << false << QString() << Kind::Unauthorized << "quotaExceeded"
        << "HTTP 401";
    QTest::newRow("401 over liveChatEnded with transport text")
        << 401 << errorBody("liveChatEnded") << true << "Host requires authentication" << Kind::Unauthorized
        << "liveChatEnded" << "Host requires authentication";
    QTest::newRow("401 without body")
        << 401 << QByteArray() << true << QString() << Kind::Unauthorized << QString() << "HTTP 401";
    QTest::newRow("403 quotaExceeded")
        << 403 << errorBody("quotaExceeded", "The request cannot be completed") << true << "Forbidden"
        << Kind::QuotaExceeded << "quotaExceeded" << "The request cannot be completed";
    QTest::newRow("403 dailyLimitExceeded")
        << 403 << errorBody("dailyLimitExceeded") << false << QString() << Kind::QuotaExceeded
        << "dailyLimitExceeded" << "HTTP 403";
    // With 429 a daily limit reason is looked at first and gives quota. Other answers with 429,
    // with a different reason or none, count as rate limiting, as the rows "429 without reason"
    // and "429 liveChatEnded is rate" show.
    QTest::newRow("429 dailyLimitExceeded is quota")
        << 429 << errorBody("dailyLimitExceeded") << false << QString() << Kind::QuotaExceeded
        << "dailyLimitExceeded" << "HTTP 429";
    QTest::newRow("403 rateLimitExceeded")
        << 403 << errorBody("rateLimitExceeded") << false << QString() << Kind::RateLimited << "rateLimitExceeded"
        << "HTTP 403";
    QTest::newRow("403 userRateLimitExceeded")
        << 403 << errorBody("userRateLimitExceeded") << false << QString() << Kind::RateLimited
        << "userRateLimitExceeded" << "HTTP 403";
    QTest::newRow("429 without reason")
        << 429 << QByteArray() << true << "Too Many Requests" << Kind::RateLimited << QString()
        << "Too Many Requests";
    QTest::newRow("429 liveChatEnded is rate")
        << 429 << errorBody("liveChatEnded") << false << QString() << Kind::RateLimited << "liveChatEnded"
        << "HTTP 429";
    QTest::newRow("403 liveChatEnded")
        << 403 << errorBody("liveChatEnded", "The live chat is no longer live.") << false << QString()
        << Kind::ChatEnded << "liveChatEnded" << "The live chat is no longer live.";
    QTest::newRow("404 liveChatNotFound")
        << 404 << errorBody("liveChatNotFound") << false << QString() << Kind::ChatNotFound << "liveChatNotFound"
        << "HTTP 404";
    QTest::newRow("403 liveChatDisabled")
        << 403 << errorBody("liveChatDisabled") << false << QString() << Kind::ChatDisabled << "liveChatDisabled"
        << "HTTP 403";
    // A 404 counts as a missing chat when no reason is given, with or without a message. A reason
    // that names something else, such as videoNotFound below, makes it Other.
    QTest::newRow("404 without body")
        << 404 << QByteArray() << false << QString() << Kind::ChatNotFound << QString() << "HTTP 404";
    QTest::newRow("404 with a message and no reason")
        << 404 << errorBody({}, "Not Found") << false << QString() << Kind::ChatNotFound << QString() << "Not Found";
    QTest::newRow("404 with another reason")
        << 404 << errorBody("videoNotFound") << false << QString() << Kind::Other << "videoNotFound" << "HTTP 404";
    QTest::newRow("403 forbidden")
        << 403 << errorBody("forbidden") << false << QString() << Kind::Forbidden << "forbidden" << "HTTP 403";
    QTest::newRow("403 insufficientPermissions")
        << 403 << errorBody("insufficientPermissions", "Request had insufficient authentication scopes.") << false
        << QString() << Kind::Forbidden << "insufficientPermissions"
        << "Request had insufficient authentication scopes.";
    QTest::newRow("403 insufficientLivePermissions")
        << 403 << errorBody("insufficientLivePermissions") << false << QString() << Kind::Forbidden
        << "insufficientLivePermissions" << "HTTP 403";
    // Reasons are compared with their exact case. A 403 whose reason is not recognised becomes
    // Other and does not fall back to Forbidden.
    QTest::newRow("403 QuotaExceeded in another case")
        << 403 << errorBody("QuotaExceeded") << false << QString() << Kind::Other << "QuotaExceeded" << "HTTP 403";
    QTest::newRow("403 LIVECHATENDED in another case")
        << 403 << errorBody("LIVECHATENDED") << false << QString() << Kind::Other << "LIVECHATENDED" << "HTTP 403";
    QTest::newRow("503 empty")
        << 503 << QByteArray() << false << QString() << Kind::Other << QString() << "HTTP 503";
    QTest::newRow("503 with a message")
        << 503 << errorBody("backendError", "Backend Error") << true << "Service Unavailable" << Kind::Other
        << "backendError" << "Backend Error";
    // The body is not JSON, so it yields neither reason nor message, and the transport text is the
    // next choice.
    QTest::newRow("503 with transport text")
        << 503 << QByteArray("<html>oops</html>") << true << "Service Unavailable" << Kind::Other << QString()
        << "Service Unavailable";
}

void YouTubeApiTest::classifyAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, transport);
    QFETCH(QString, transportText);
    const ApiError error = classify(status, body, transport, transportText);
    QTEST(error.kind, "kind");
    // The status is passed through as received, also when it is 0 or a success.
    QCOMPARE(error.httpStatus, status);
    QTEST(error.reason, "reason");
    QTEST(error.message, "message");
}

// Each expected message starts as a copy of "base" or of an earlier case and changes the fields
// that differ, so a row shows what its event adds. A change to an earlier case therefore reaches
// the copies made from it.
void YouTubeApiTest::parseMessageKinds_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<CommentMessage>("expected");

    // Shared author part of the items. The sponsor flag is expected as "member" and the owner flag
    // as "owner"; the moderator flag is false and so leaves its field at the default.
    const QByteArray author =
        R"("authorDetails":{"displayName":"Kim","channelId":"UCkim","profileImageUrl":"https://yt3.example/a.jpg",
            "isChatOwner":true,"isChatModerator":false,"isChatSponsor":true,"isVerified":true})";
    CommentMessage base;
    base.id = "m1";
    // Includes a quarter of a second, so a parser that dropped the fraction would fail the
    // "published" comparison.
    base.published = QDateTime::fromString("2026-03-01T10:00:00.250Z", Qt::ISODateWithMs).toMSecsSinceEpoch();
    base.author = "Kim";
    base.channel = "UCkim";
    base.avatar = "https://yt3.example/a.jpg";
    base.owner = true;
    base.member = true;
    base.verified = true;
    // Completes an item from the inside of its snippet: id, author and time come first, the given
    // fields follow, and the closing "}}" ends the snippet and the item. The argument must
    // therefore be bare fields without braces around them.
    const auto item = [&author](const QByteArray& snippet) {
        return R"({"id":"m1",)" + author + R"(,"snippet":{"publishedAt":"2026-03-01T10:00:00.250Z",)" + snippet + "}}";
    };

    CommentMessage text = base;
    text.text = "안녕하세요";
    QTest::newRow("text") << item(R"("type":"textMessageEvent","displayMessage":"shown",
                                    "textMessageDetails":{"messageText":"안녕하세요"})")
                          << text;
    // Here messageText is the number 7 and not a string, so it does not count as text and the
    // display message is used.
    CommentMessage display = base;
    display.text = "shown";
    QTest::newRow("text from the display message")
        << item(R"("type":"textMessageEvent","displayMessage":"shown","textMessageDetails":{"messageText":7})")
        << display;

    // Micros are millionths of the currency unit: 10,000 won times 1,000,000 is 10,000,000,000,
    // which does not fit in 32 bits. The text is the viewer's own comment and not the display
    // message, which repeats amount and name.
    CommentMessage superChat = base;
    superChat.kind = MessageKind::SuperChat;
    superChat.text = "응원해요";
    superChat.amount = "₩10,000";
    superChat.micros = 10000000000;
    superChat.currency = "KRW";
    superChat.tier = 4;
    QTest::newRow("super chat, micros as a number")
        << item(R"("type":"superChatEvent","displayMessage":"₩10,000 from Kim: 응원해요",
                  "superChatDetails":{"amountMicros":10000000000,"currency":"KRW","amountDisplayString":"₩10,000",
                  "userComment":"응원해요","tier":4})")
        << superChat;
    // The service's amount may also come as a string: "5000000" is 5.00 dollars. Without a comment
    // the text stays empty, with no fallback to the display message, and a missing tier reads as
    // 0.
    CommentMessage quiet = superChat;
    quiet.text.clear();
    quiet.micros = 5000000;
    quiet.amount = "$5.00";
    quiet.currency = "USD";
    quiet.tier = 0;
    QTest::newRow("super chat, micros as a string, no comment, no tier")
        << item(R"("type":"superChatEvent","displayMessage":"$5.00 from Kim",
                  "superChatDetails":{"amountMicros":"5000000","currency":"USD","amountDisplayString":"$5.00"})")
        << quiet;
    // "5e6x" is no whole number, so micros become 0. The message is kept all the same, with its
    // amount text and currency intact.
    CommentMessage unreadable = quiet;
    unreadable.micros = 0;
    QTest::newRow("super chat, unreadable micros")
        << item(R"("type":"superChatEvent","superChatDetails":{"amountMicros":"5e6x","currency":"USD",
                  "amountDisplayString":"$5.00"})")
        << unreadable;

    // A sticker has no comment, so its alternative text becomes the message text. Yen have no
    // smaller unit in use, but micros are counted the same way: 500 times 1,000,000 is
    // 500,000,000.
    CommentMessage sticker = base;
    sticker.kind = MessageKind::SuperSticker;
    sticker.text = "Thumbs up";
    sticker.amount = "¥500";
    sticker.micros = 500000000;
    sticker.currency = "JPY";
    sticker.tier = 2;
    QTest::newRow("super sticker")
        << item(R"("type":"superStickerEvent","displayMessage":"sticker",
                  "superStickerDetails":{"superStickerMetadata":{"stickerId":"s1","altText":"Thumbs up"},
                  "amountMicros":"500000000","currency":"JPY","amountDisplayString":"¥500","tier":2})")
        << sticker;
    // Without sticker metadata there is no alternative text, and the display message takes its
    // place. This differs from a super chat, where a missing comment leaves the text empty.
    CommentMessage stickerDisplay = sticker;
    stickerDisplay.text = "sticker";
    QTest::newRow("super sticker from the display message")
        << item(R"("type":"superStickerEvent","displayMessage":"sticker",
                  "superStickerDetails":{"amountMicros":500000000,"currency":"JPY","amountDisplayString":"¥500",
                  "tier":2})")
        << stickerDisplay;

    // For memberships the "amount" field carries the level name and no money; micros, currency and
    // tier stay at their defaults.
    CommentMessage sponsor = base;
    sponsor.kind = MessageKind::Membership;
    sponsor.text = "Welcome to Gold!";
    sponsor.amount = "Gold";
    QTest::newRow("new member")
        << item(R"("type":"newSponsorEvent","displayMessage":"Welcome to Gold!",
                  "newSponsorDetails":{"memberLevelName":"Gold","isUpgrade":false})")
        << sponsor;

    // Here "amount" is the number of months written as text, 12 becoming "12". The text is the
    // member's comment and not the display message "x".
    CommentMessage milestone = base;
    milestone.kind = MessageKind::Milestone;
    milestone.text = "1년!";
    milestone.amount = "12";
    QTest::newRow("milestone")
        << item(R"("type":"memberMilestoneChatEvent","displayMessage":"x",
                  "memberMilestoneChatDetails":{"userComment":"1년!","memberMonth":12})")
        << milestone;
    // An empty details object still gives a milestone: the month falls to "0" and the text stays
    // empty although a display message is present.
    CommentMessage bareMilestone = milestone;
    bareMilestone.text.clear();
    bareMilestone.amount = "0";
    QTest::newRow("milestone without month or comment")
        << item(R"("type":"memberMilestoneChatEvent","displayMessage":"x","memberMilestoneChatDetails":{})")
        << bareMilestone;

    // The count of gifted memberships goes into "amount" as text. The level name in the details is
    // not expected in any field.
    CommentMessage gift = base;
    gift.kind = MessageKind::Gift;
    gift.text = "Kim gifted 5 memberships";
    gift.amount = "5";
    QTest::newRow("gift")
        << item(R"("type":"membershipGiftingEvent","displayMessage":"Kim gifted 5 memberships",
                  "membershipGiftingDetails":{"giftMembershipsCount":5,"giftMembershipsLevelName":"Gold"})")
        << gift;
    // With no details at all the count is taken as "1", since a gift is at least one membership; a
    // milestone without a month gives "0" instead.
    CommentMessage oneGift = gift;
    oneGift.text = "Kim gifted";
    oneGift.amount = "1";
    QTest::newRow("gift without a count")
        << item(R"("type":"membershipGiftingEvent","displayMessage":"Kim gifted")") << oneGift;

    // Starts from an empty message and not from "base", so the author fields must keep their
    // defaults. The channel comes from the snippet's authorChannelId, and an unreadable time does
    // not cost the message.
    CommentMessage bare;
    bare.id = "m2";
    bare.channel = "UCsnippet";
    bare.text = "hi";
    QTest::newRow("no author details: defaults, channel from the snippet")
        << QByteArray(R"({"id":"m2","snippet":{"type":"textMessageEvent","authorChannelId":"UCsnippet",
                        "publishedAt":"not a time","textMessageDetails":{"messageText":"hi"}}})")
        << bare;
}

void YouTubeApiTest::parseMessageKinds()
{
    QFETCH(QByteArray, item);
    // Starts as true so that the check below proves that parseMessages clears the flag itself and
    // does not merely leave it alone.
    bool ended = true;
    const QList<CommentMessage> messages = parseMessages(page(item), &ended);
    QVERIFY(!ended);
    QCOMPARE(messages.size(), 1);
    QFETCH(CommentMessage, expected);
    const CommentMessage& got = messages.first();
    // The fields are compared one at a time first, so a failure names the field and both values.
    // The equality at the end covers what is not listed, such as the author's name, the avatar and
    // the role flags.
    QCOMPARE(got.id, expected.id);
    QCOMPARE(got.kind, expected.kind);
    QCOMPARE(got.text, expected.text);
    QCOMPARE(got.amount, expected.amount);
    QCOMPARE(got.micros, expected.micros);
    QCOMPARE(got.currency, expected.currency);
    QCOMPARE(got.tier, expected.tier);
    QCOMPARE(got.published, expected.published);
    QCOMPARE(got.channel, expected.channel);
    QVERIFY(got == expected);
}

void YouTubeApiTest::parsePages()
{
    // The flag starts as true here too: an empty page must clear it.
    bool ended = true;
    QVERIFY(parseMessages(QJsonArray(), &ended).isEmpty());
    QVERIFY(!ended);

    QVERIFY(parseMessages(page(R"({"id":"e","snippet":{"type":"chatEndedEvent"}})"), &ended).isEmpty());
    QVERIFY(ended);
    // Without a flag to set the end is simply passed over.
    QVERIFY(parseMessages(page(R"({"id":"e","snippet":{"type":"chatEndedEvent"}})"), nullptr).isEmpty());

    // Missing ids and unknown types produce nothing; what follows is still read, in order.
    const QJsonArray items = page(R"(
        {"id":"a","snippet":{"type":"textMessageEvent","displayMessage":"first"}},
        {"snippet":{"type":"textMessageEvent","displayMessage":"no id"}},
        {"id":"","snippet":{"type":"superChatEvent"}},
        {"id":"d","snippet":{"type":"messageDeletedEvent","messageDeletedDetails":{"deletedMessageId":"a"}}},
        {"id":"b","snippet":{"type":"userBannedEvent"}},
        {"id":"t","snippet":{"type":"tombstone"}},
        {"id":"c","snippet":{"type":"newSponsorEvent","displayMessage":"welcome"}},
        "not an object",
        {"id":"x","snippet":{"type":"chatEndedEvent"}},
        {"id":"z","snippet":{"type":"textMessageEvent","displayMessage":"last"}})");
    // Of the ten items "a", "c" and "z" give messages. The end event sets the flag but does not
    // stop the loop, so "z" after it is still delivered, and the string among the objects is
    // skipped.
    const QList<CommentMessage> messages = parseMessages(items, &ended);
    QVERIFY(ended);
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.at(0).id, QStringLiteral("a"));
    QCOMPARE(messages.at(0).text, QStringLiteral("first"));
    QCOMPARE(messages.at(1).id, QStringLiteral("c"));
    QCOMPARE(messages.at(1).kind, MessageKind::Membership);
    QCOMPARE(messages.at(2).id, QStringLiteral("z"));
}

void YouTubeApiTest::parseTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");
    // The base instant, 09:30:00 UTC, from which the expected values below are counted in
    // milliseconds.
    const qint64 whole = QDateTime(QDate(2026, 11, 10), QTime(9, 30), Qt::UTC).toMSecsSinceEpoch();
    QTest::newRow("with milliseconds") << "2026-11-10T09:30:00.123Z" << whole + 123;
    QTest::newRow("without milliseconds") << "2026-11-10T09:30:00Z" << whole;
    // 18:30 at nine hours ahead of UTC is 09:30 UTC, and the single digit .5 means 500 ms, not 5.
    QTest::newRow("with an offset") << "2026-11-10T18:30:00.5+09:00" << whole + 500;
    // Digits beyond milliseconds are cut off: .123456 gives 123.
    QTest::newRow("microseconds, as the service writes them") << "2026-11-10T09:30:00.123456+00:00" << whole + 123;
    // Text that cannot be read gives 0, as do the next two rows, so callers see no separate error.
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("not a time") << "yesterday" << qint64(0);
    QTest::newRow("no time of day") << "2026-11-10T" << qint64(0);
}

void YouTubeApiTest::parseTimes()
{
    QFETCH(QString, text);
    QTEST(parseTime(text), "ms");
}

// An empty language falls back to English. Among these rows zh_CN is the one code that is
// rewritten; the rest pass through, so a general replacement of underscores by hyphens would break
// the zh_TW row.
void YouTubeApiTest::hlCodes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hl");
    QTest::newRow("none") << QString() << "en";
    QTest::newRow("simplified Chinese") << "zh_CN" << "zh-CN";
    QTest::newRow("traditional Chinese keeps its underscore") << "zh_TW" << "zh_TW";
    QTest::newRow("ko") << "ko" << "ko";
    QTest::newRow("ja") << "ja" << "ja";
    QTest::newRow("de") << "de" << "de";
}

void YouTubeApiTest::hlCodes()
{
    QFETCH(QString, language);
    QTEST(hlFor(language), "hl");
}

// The override takes plain http addresses on the loopback interface. An empty "revoke" is allowed
// and leads to an address derived from the token's; the last column holds the result and is left
// empty for refused rows, which do not read it.
void YouTubeApiTest::endpointOverride_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("revoke");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("revokeInEffect");

    // The derived address keeps scheme, host and port of the token address and replaces the path:
    // port 4001 with /token becomes port 4001 with /revoke.
    QTest::newRow("loopback, revocation from the token address")
        << "http://127.0.0.1:4000/youtube/v3" << "http://127.0.0.1:4001/token" << QString() << true
        << "http://127.0.0.1:4001/revoke";
    // A given revocation address is used as it is, and here it also shows that the IPv6 loopback
    // address is accepted.
    QTest::newRow("revocation given") << "http://127.0.0.1:4000/v3" << "http://localhost:4001/oauth/token"
                                      << "http://[::1]:4002/r" << true << "http://[::1]:4002/r";
    QTest::newRow("another loopback address and LOCALHOST")
        << "http://127.8.0.1:1/v3" << "http://LOCALHOST:2/t" << QString() << true << "http://localhost:2/revoke";
    QTest::newRow("https refused") << "https://127.0.0.1:4000/v3" << "http://127.0.0.1:4001/token" << QString()
                                   << false << QString();
    // One unsuitable address refuses the whole call, even when it is the optional one.
    QTest::newRow("https revocation refused") << "http://127.0.0.1:4000/v3" << "http://127.0.0.1:4001/token"
                                              << "https://127.0.0.1:4001/revoke" << false << QString();
    QTest::newRow("private address refused") << "http://192.168.1.20:4000/v3" << "http://127.0.0.1:4001/token"
                                             << QString() << false << QString();
    // The name begins with "localhost" but is a different host, so a comparison of the beginning
    // alone would wrongly let it through.
    QTest::newRow("host name refused") << "http://127.0.0.1:4000/v3" << "http://localhost.example:4001/token"
                                       << QString() << false << QString();
    QTest::newRow("any address refused") << "http://0.0.0.0:4000/v3" << "http://127.0.0.1:4001/token" << QString()
                                         << false << QString();
    // The port is above 65535, so QUrl treats the address as invalid.
    QTest::newRow("invalid address refused") << "http://127.0.0.1:99999999/v3" << "http://127.0.0.1:4001/token"
                                             << QString() << false << QString();
    // Unlike the revocation address, the token address has nothing it could be derived from.
    QTest::newRow("empty token refused") << "http://127.0.0.1:4000/v3" << QString() << QString() << false
                                         << QString();
}

void YouTubeApiTest::endpointOverride()
{
    QFETCH(QString, api);
    QFETCH(QString, token);
    QFETCH(QString, revoke);
    QFETCH(bool, accepted);
    QFETCH(QString, revokeInEffect);

    // Sets a known starting point that differs from the built-in addresses. After a refusal the
    // four addresses must still be these, which shows that nothing is half applied and nothing
    // falls back to the defaults.
    const QUrl earlier(QStringLiteral("http://127.0.0.1:9/earlier"));
    QVERIFY(overrideEndpointsForTests(earlier, earlier, earlier, earlier));
    QCOMPARE(overrideEndpointsForTests(QUrl(api), QUrl(QStringLiteral("http://127.0.0.1:4003/auth")), QUrl(token),
                                       QUrl(revoke)),
             accepted);
    const Endpoints now = endpoints();
    if (accepted) {
        QCOMPARE(now.api, QUrl(api));
        QCOMPARE(now.authorize, QUrl(QStringLiteral("http://127.0.0.1:4003/auth")));
        QCOMPARE(now.token, QUrl(token));
        // Compared with its own column, since an empty "revoke" turns into the derived address.
        QCOMPARE(now.revoke, QUrl(revokeInEffect));
    } else {
        for (const QUrl& url : {now.api, now.authorize, now.token, now.revoke})
            QCOMPARE(url, earlier);
    }
    // The override lasts for the whole process, so the built-in addresses are restored for the
    // tests that follow.
    resetEndpoints();
}

void YouTubeApiTest::builtInEndpoints()
{
    // Resets first and so does not depend on how an earlier row of endpointOverride() ended.
    resetEndpoints();
    const Endpoints built = endpoints();
    for (const QUrl& url : {built.api, built.authorize, built.token, built.revoke}) {
        QVERIFY2(url.isValid(), qPrintable(url.toString()));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
    }
    QCOMPARE(built.api.path(), QStringLiteral("/youtube/v3"));
    QCOMPARE(built.authorize.path(), QStringLiteral("/o/oauth2/v2/auth"));
    QCOMPARE(built.token.path(), QStringLiteral("/token"));
    QCOMPARE(built.revoke.path(), QStringLiteral("/revoke"));
    // The same relation as in the override, where a revocation address that is not given takes the
    // token's host.
    QCOMPARE(built.revoke.host(), built.token.host());
}

void YouTubeApiTest::configInEffect()
{
    // A stored key would win over both the build and the environment, so it has to go before the
    // baseline is read.
    platform::secrets::SecretStore().remove(QLatin1String(kApiKeySecret));
    resetConfigForTests();
    // Client id and secret depend on the build, so later checks compare with this copy and not
    // with fixed text.
    const Config built = config();
    QVERIFY(built.apiKey.isEmpty());  // the build has no API key

    // Blank variables change nothing; others replace after trimming.
    qputenv("ZEVO_YOUTUBE_CLIENT_ID", "   ");
    qputenv("ZEVO_YOUTUBE_CLIENT_SECRET", "");
    qputenv("ZEVO_YOUTUBE_API_KEY", " \t");
    // config() reads the environment again at each call: no reset stands between the changed
    // variables and these checks.
    QCOMPARE(config().clientId, built.clientId);
    QCOMPARE(config().clientSecret, built.clientSecret);
    QCOMPARE(config().apiKey, QString());
    qputenv("ZEVO_YOUTUBE_CLIENT_ID", " 123-abc.example ");
    qputenv("ZEVO_YOUTUBE_CLIENT_SECRET", " s3cret ");
    qputenv("ZEVO_YOUTUBE_API_KEY", " env-key ");
    // Surrounding blanks are removed from each of the three values, so " env-key " arrives as
    // "env-key".
    Config fromEnvironment = config();
    QCOMPARE(fromEnvironment.clientId, QStringLiteral("123-abc.example"));
    QCOMPARE(fromEnvironment.clientSecret, QStringLiteral("s3cret"));
    QCOMPARE(fromEnvironment.apiKey, QStringLiteral("env-key"));

    // The operator's stored key wins over the environment's.
    QVERIFY(setUserApiKey(QStringLiteral("stored-key")));
    QCOMPARE(config().apiKey, QStringLiteral("stored-key"));

    // An override is taken as it is: no environment, no stored key.
    setConfigForTests({QStringLiteral("test-id"), QString(), QString()});
    const Config overridden = config();
    QCOMPARE(overridden.clientId, QStringLiteral("test-id"));
    QVERIFY(overridden.clientSecret.isEmpty());
    QVERIFY(overridden.apiKey.isEmpty());
    // Values of an override keep their blanks, unlike those from the environment.
    setConfigForTests({QStringLiteral(" spaced "), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(config().clientId, QStringLiteral(" spaced "));
    QCOMPARE(config().apiKey, QStringLiteral("c"));
    // Ending the override brings back the stored key and the environment's client id: they were
    // hidden by it, not erased.
    resetConfigForTests();
    QCOMPARE(config().apiKey, QStringLiteral("stored-key"));
    QCOMPARE(config().clientId, QStringLiteral("123-abc.example"));

    for (const char* name : {"ZEVO_YOUTUBE_CLIENT_ID", "ZEVO_YOUTUBE_CLIENT_SECRET", "ZEVO_YOUTUBE_API_KEY"})
        qunsetenv(name);
    // An empty key removes the stored one. Together with the cleared variables this returns the
    // configuration to the baseline, which the last check confirms.
    QVERIFY(setUserApiKey(QString()));
    QCOMPARE(config().clientId, built.clientId);
}

void YouTubeApiTest::userApiKeyBlanks()
{
    const platform::secrets::SecretStore store;
    // The path of the file that holds this one secret, used below to see whether the key is really
    // gone from disk and not merely read as empty.
    const QString file = store.pathOf(QLatin1String(kApiKeySecret));
    QString error;
    QVERIFY(setUserApiKey(QStringLiteral("  AIza-key  \n"), &error));
    QVERIFY(error.isEmpty());
    // Read straight from the store, past userApiKey(), which trims as well: this proves that the
    // blanks were removed before writing.
    QCOMPARE(store.read(QLatin1String(kApiKeySecret)), QByteArray("AIza-key"));
    QCOMPARE(userApiKey(), QStringLiteral("AIza-key"));
    QVERIFY(QFile::exists(file));

    // Spaces only remove the stored key.
    QVERIFY(setUserApiKey(QStringLiteral("   \t "), &error));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(userApiKey(), QString());
    // Removing what is not there is no failure.
    QVERIFY(setUserApiKey(QString(), &error));

    // A stored key read back with blanks around it is trimmed.
    QVERIFY(platform::secrets::SecretStore().write(QLatin1String(kApiKeySecret), " padded \n"));
    QCOMPARE(userApiKey(), QStringLiteral("padded"));
    // Leaves no stored key behind, as one would take precedence in config().
    QVERIFY(setUserApiKey(QString()));
}

// Runs with a QCoreApplication and needs no display. The moc output is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(YouTubeApiTest)
#include "tst_youtubeapi.moc"
