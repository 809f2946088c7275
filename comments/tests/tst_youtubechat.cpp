// The YouTube chat source against a loopback fake of the Data API: finding
// the chat of a channel or a video, the pace of polling, the end of a chat,
// every error kind with its wait and status, the credentials it picks, its
// status reports, stop() with a request in flight and the encoding of the
// query. The source runs with its real waits; the test reads the wait it
// scheduled and then runs the step itself, so nothing sleeps. The source's
// requests run on the outside-fetch thread, the fake and the answers read
// on the test's thread.
#include "comments/youtubechatsource.h"

#include "comments/tests/chatrig.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrlQuery>

#include <memory>

using namespace tolv;
using comments::ChatTarget;
using comments::PollTimings;
using comments::YouTubeChatSource;
using Step = YouTubeChatSource::Step;
using test::FakeHttp;

// Lets the status travel in a QVariant, both as a column of the data tables and as an argument
// recorded by the signal spies.
Q_DECLARE_METATYPE(tolv::CommentStatus)

namespace {

const QString kChannel = QStringLiteral("UCchannel0000000000000001");
const QString kVideo = QStringLiteral("dQw4w9WgXcQ");
// Used both to queue answers in the fake and to count the polls that reached it.
const QByteArray kMessages = "/liveChat/messages";

// These texts are compared in full with what the source reports, so a change of wording there has
// to be made here too.
const QString kWaiting = QStringLiteral("라이브 방송을 기다리는 중");
const QString kEnded = QStringLiteral("라이브 방송이 끝났습니다. 다음 방송을 기다리는 중");
const QString kExpired = QStringLiteral("YouTube 로그인이 만료되었습니다. 다시 로그인하세요.");

// The query items of a request target, decoded.
QUrlQuery queryOf(const QByteArray& target)
{
    // The target is only a path with a query, so a host is put in front to make it a whole URL.
    // The query stays encoded until an item is read, otherwise an encoded "&" or "=" inside a
    // value would split it.
    return QUrlQuery(QUrl::fromEncoded("http://x" + target).query(QUrl::FullyEncoded));
}

} // namespace

class YouTubeChatTest : public QObject {
    Q_OBJECT

private slots:
    // initTestCase() runs once, while init() and cleanup() surround each test and each row of a
    // data table, so rows don't share a fake or a source.
    void initTestCase();
    void init();
    void cleanup();

    void channelFirstBroadcastWithChat();
    void channelWithoutChatWaits();
    void videoWithoutItems();
    void pagesAndIntervals_data();
    void pagesAndIntervals();
    void chatEnds_data();
    void chatEnds();
    void unauthorisedTwice();
    void successResetsTokenRetry();
    void rateLimitWaits();
    void networkWaits();
    void quotaKeepsChat();
    void chatDisabled();
    void forbidden();
    void credentialsChosen();
    void missingCredentials_data();
    void missingCredentials();
    void statusOnlyOnChange();
    void stopDropsReplyInFlight();
    void pageTokenEncoded();
    void errorTextsWithoutKey();
    void pacedPolling();

private:
    std::unique_ptr<YouTubeChatSource> make(const ChatTarget& target, const PollTimings& timings = PollTimings());
    // Waits until the source scheduled its next step after an answer.
    bool settled(int ms = 5000);
    // Runs the scheduled step at once and waits for the next.
    bool step();
    // Connected to a video's chat "chat1" and polling.
    bool connectVideo();

    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> secrets_;
    std::unique_ptr<FakeHttp> fake_;
    std::unique_ptr<QNetworkAccessManager> network_;
    // The source holds a raw pointer to this object, and this one holds a raw pointer to the
    // network manager. Each must outlive its user, which both the member order and the resets in
    // cleanup() respect.
    std::unique_ptr<comments::YouTubeAuth> auth_;
    std::unique_ptr<YouTubeChatSource> source_;
    std::unique_ptr<QSignalSpy> status_;
    std::unique_ptr<QSignalSpy> messages_;
};

void YouTubeChatTest::initTestCase()
{
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
}

void YouTubeChatTest::init()
{
    // Removes the settings left by the test before, so that each test starts without them.
    QSettings().clear();
    secrets_ = std::make_unique<QTemporaryDir>();
    fake_ = std::make_unique<FakeHttp>();
    QVERIFY(test::useFake(*fake_));
    // A standing answer for token requests. Tests that sign in can count these requests to see how
    // often the source needed a new token.
    fake_->set("/token", test::tokenAnswer());
    network_ = std::make_unique<QNetworkAccessManager>();
    auth_ = std::make_unique<comments::YouTubeAuth>(network_.get(), secrets_->path());
}

// Tears down from the user to the used: spies, source, sign-in, network and then the fake. The
// leak check comes last, so what is written during the teardown is covered as well.
void YouTubeChatTest::cleanup()
{
    status_.reset();
    messages_.reset();
    source_.reset();
    auth_.reset();
    network_.reset();
    fake_.reset();
    comments::youtube::resetEndpoints();
    comments::youtube::resetConfigForTests();
    const QStringList leaked = test::leakedSecrets();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

// Replaces the two spies as well as building the source, so the caller has to store the result in
// source_. From then on status_ and messages_ describe the new source alone.
std::unique_ptr<YouTubeChatSource> YouTubeChatTest::make(const ChatTarget& target, const PollTimings& timings)
{
    auto source = std::make_unique<YouTubeChatSource>(auth_.get(), target, timings);
    // The spies are connected before start() is called, otherwise the first Connecting report
    // would be lost.
    status_ = std::make_unique<QSignalSpy>(source.get(), &YouTubeChatSource::statusChanged);
    messages_ = std::make_unique<QSignalSpy>(source.get(), &YouTubeChatSource::messagesArrived);
    return source;
}

bool YouTubeChatTest::settled(int ms)
{
    // A delay of 0 is a step due at once, and -1 means that none is scheduled. Neither counts, so
    // the wait runs on through resolving and the first poll until the source really rests.
    return QTest::qWaitFor([this] { return !source_->requestInFlight() && source_->scheduledMs() > 0; }, ms);
}

// Brings the scheduled step forward instead of waiting out its delay. A step that leads straight
// to another, such as resolving followed by a poll, is covered by one call.
bool YouTubeChatTest::step()
{
    source_->run();
    return settled();
}

// Needs a key or a signed-in account to be set up first. The page it queues has no messages, the
// interval 3000 and the token "p1", which later checks build on.
bool YouTubeChatTest::connectVideo()
{
    // Counts from the polls already made, because credentialsChosen() calls this twice on the same
    // fake.
    const int polls = fake_->count(kMessages);
    fake_->queue("/videos", test::videoAnswer("chat1"));
    fake_->queue(kMessages, test::page({}, 3000, "p1"));
    source_ = make({QString(), kVideo});
    source_->start();
    return settled() && source_->liveChatId() == QLatin1String("chat1") && fake_->count(kMessages) == polls + 1;
}

void YouTubeChatTest::channelFirstBroadcastWithChat()
{
    test::signIn(*auth_, secrets_->path(), kChannel, QStringLiteral("My Channel"));
    // The first broadcast has no chat and must be skipped. Of the other two the earlier one,
    // chatB, is taken.
    fake_->queue("/liveBroadcasts", test::broadcastAnswer({QString(), "chatB", "chatC"}));
    fake_->queue(kMessages, test::page({test::chatItem("m1"), test::chatItem("m2", "textMessageEvent")}, 4000));
    // With both a channel and a video given, the channel decides, which is why /videos must not be
    // asked at all.
    source_ = make({kChannel, kVideo});
    QCOMPARE(source_->platform(), QStringLiteral("YouTube"));
    source_->start();
    QVERIFY(settled());

    // The channel's broadcasts are asked for in this order, with the token.
    QCOMPARE(fake_->paths.value(1), QByteArray("/liveBroadcasts?part=snippet&broadcastStatus=active&broadcastType=all&maxResults=5"));
    // The token request came first, so the broadcast request is the second path the fake saw.
    QVERIFY(fake_->lastHead("/liveBroadcasts").contains("Authorization: Bearer " + test::kAccessToken.toUtf8()));
    QCOMPARE(fake_->count("/videos"), 0);
    QCOMPARE(source_->authAccount(), kChannel);

    QCOMPARE(source_->liveChatId(), QStringLiteral("chatB"));
    // Exactly two reports, Connecting and then Connected. The fields after the status are the
    // text, the chat id and the channel's title.
    QCOMPARE(status_->size(), 2);
    QCOMPARE(status_->at(0).at(0).value<CommentStatus>(), CommentStatus::Connecting);
    QCOMPARE(status_->at(0).at(1).toString(), QStringLiteral("라이브 채팅을 찾는 중"));
    QCOMPARE(status_->at(1).at(0).value<CommentStatus>(), CommentStatus::Connected);
    QCOMPARE(status_->at(1).at(1).toString(), QString());
    QCOMPARE(status_->at(1).at(2).toString(), QStringLiteral("chatB"));
    QCOMPARE(status_->at(1).at(3).toString(), QStringLiteral("My Channel"));

    // The page: its query, its messages, and the interval it asked for.
    const QUrlQuery query = queryOf(fake_->paths.last());
    QCOMPARE(query.queryItemValue("liveChatId"), QStringLiteral("chatB"));
    QCOMPARE(query.queryItemValue("part", QUrl::FullyDecoded), QStringLiteral("snippet,authorDetails"));
    QCOMPARE(query.queryItemValue("profileImageSize"), QStringLiteral("88"));
    QVERIFY(query.hasQueryItem("hl"));
    // The first page has no token to continue from, and a signed-in request carries its token in
    // the header instead of a key in the query.
    QVERIFY(!query.hasQueryItem("pageToken"));
    QVERIFY(!query.hasQueryItem("key"));
    QCOMPARE(messages_->size(), 1);
    const auto batch = messages_->at(0).at(0).value<QList<CommentMessage>>();
    // Both items of the page arrive in a single signal, in the order of the page.
    QCOMPARE(batch.size(), 2);
    QCOMPARE(batch.at(0).id, QStringLiteral("m1"));
    QCOMPARE(batch.at(0).kind, CommentMessage::Kind::SuperChat);
    QCOMPARE(batch.at(1).kind, CommentMessage::Kind::Text);
    QCOMPARE(source_->scheduledStep(), Step::Poll);
    QCOMPARE(source_->scheduledMs(), 4000);
    QCOMPARE(source_->pageToken(), QStringLiteral("next"));

    // The next page carries the page token; an empty page emits no batch.
    fake_->queue(kMessages, test::page({}, 4000, QString()));
    QVERIFY(step());
    QCOMPARE(queryOf(fake_->paths.last()).queryItemValue("pageToken"), QStringLiteral("next"));
    QCOMPARE(messages_->size(), 1);
    // The answer had no page token. The source keeps the one it had, so the next poll goes on from
    // the same place instead of starting over.
    QCOMPARE(source_->pageToken(), QStringLiteral("next"));
    QCOMPARE(status_->size(), 2);
}

// Both broadcasts lack a chat, so there is nothing to poll. The source stays with Resolve and
// looks again after a minute.
void YouTubeChatTest::channelWithoutChatWaits()
{
    test::signIn(*auth_, secrets_->path(), kChannel, QStringLiteral("My Channel"));
    fake_->set("/liveBroadcasts", test::broadcastAnswer({QString(), QString()}));
    source_ = make({kChannel, QString()});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(source_->status(), CommentStatus::WaitingForLive);
    QCOMPARE(source_->statusText(), kWaiting);
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);
    QCOMPARE(fake_->count(kMessages), 0);

    // Looking again keeps the status: no Connecting in between.
    const qsizetype reports = status_->size();
    // The count was taken before this step. The second look finds the same state and therefore
    // must not report anything.
    QVERIFY(step());
    QCOMPARE(fake_->count("/liveBroadcasts"), 2);
    QCOMPARE(status_->size(), reports);
    QCOMPARE(source_->scheduledMs(), 60000);
}

void YouTubeChatTest::videoWithoutItems()
{
    // The last argument leaves the answer without items, which means an unknown video and not one
    // that has no chat yet. It is an Error, but the source still tries again after a minute.
    fake_->set("/videos", test::videoAnswer(QString(), QString(), false));
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(source_->status(), CommentStatus::Error);
    QCOMPARE(source_->statusText(), QStringLiteral("동영상을 찾을 수 없습니다: %1").arg(kVideo));
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);
    const QUrlQuery query = queryOf(fake_->paths.last());
    QCOMPARE(query.queryItemValue("part", QUrl::FullyDecoded), QStringLiteral("snippet,liveStreamingDetails"));
    QCOMPARE(query.queryItemValue("id"), kVideo);
    // The key is the last parameter and is percent-encoded, so the part after the last "&" has to
    // equal it exactly.
    QCOMPARE(fake_->paths.last().split('&').last(), "key=" + QUrl::toPercentEncoding(test::kApiKey));
}

void YouTubeChatTest::pagesAndIntervals_data()
{
    // An interval of -1 makes a page that asks for none. The source then takes 5000 ms, while a
    // given interval is raised to 3000 when it is smaller and kept when it is larger.
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("wait");
    QTest::newRow("none gives 5000") << -1 << 5000;
    QTest::newRow("1000 gives the least 3000") << 1000 << 3000;
    QTest::newRow("3000") << 3000 << 3000;
    QTest::newRow("12000") << 12000 << 12000;
}

void YouTubeChatTest::pagesAndIntervals()
{
    QFETCH(int, interval);
    QFETCH(int, wait);
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->queue("/videos", test::videoAnswer("chat1"));
    fake_->queue(kMessages, test::page({test::chatItem("m1")}, interval));
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(source_->scheduledStep(), Step::Poll);
    QCOMPARE(source_->scheduledMs(), wait);
    // No account is involved here, so the title comes from the video's own answer.
    QCOMPARE(source_->channelTitle(), QStringLiteral("Video Channel"));
}

// A chat can end in two ways: the page says since when it is offline, or it contains an end event.
// Both must lead to the same state.
void YouTubeChatTest::chatEnds_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("offlineAt") << true;
    QTest::newRow("chatEndedEvent") << false;
}

void YouTubeChatTest::chatEnds()
{
    QFETCH(bool, offline);
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    const QJsonArray items = offline ? QJsonArray{test::chatItem("m9")}
                                     : QJsonArray{test::chatItem("m9"), test::chatItem("end", "chatEndedEvent")};
    fake_->queue(kMessages, test::page(items, 3000, "p2", offline));
    QVERIFY(step());
    // The last page's message is still delivered. The end event itself is not passed on, so both
    // rows give one message, and the empty page from connectVideo() gave none.
    QCOMPARE(messages_->size(), 1);
    QCOMPARE(messages_->last().at(0).value<QList<CommentMessage>>().size(), 1);
    // The chat id and the page token go together: a token kept from the old chat would be sent
    // with the next one.
    QCOMPARE(source_->liveChatId(), QString());
    QCOMPARE(source_->pageToken(), QString());
    QCOMPARE(status_->last().at(0).value<CommentStatus>(), CommentStatus::WaitingForLive);
    QCOMPARE(status_->last().at(1).toString(), kEnded);
    QCOMPARE(status_->last().at(2).toString(), QString());
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);
}

// Both 401 answers are used up in one step, because the repeat follows at once and settled()
// doesn't stop between them.
void YouTubeChatTest::unauthorisedTwice()
{
    test::signIn(*auth_, secrets_->path(), kChannel, QStringLiteral("My Channel"));
    fake_->queue("/liveBroadcasts", test::broadcastAnswer({"chat1"}));
    fake_->queue(kMessages, test::page({}, 3000));
    source_ = make({kChannel, QString()});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(fake_->count("/token"), 1);

    // The first 401 invalidates the token and repeats the poll at once with
    // a new one; the second reports the expired sign-in.
    fake_->queue(kMessages, test::apiError(401, "authError"));
    fake_->queue(kMessages, test::apiError(401, "authError"));
    QVERIFY(step());
    // One poll from the start, one refused and one repeated make 3. The token was fetched at the
    // start and once more after the first 401.
    QCOMPARE(fake_->count(kMessages), 3);
    QCOMPARE(fake_->count("/token"), 2);
    QCOMPARE(source_->status(), CommentStatus::NotConnected);
    QCOMPARE(source_->statusText(), kExpired);
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);
}

// The right to repeat once has to come back after a good page, otherwise the second expiry in a
// long broadcast would be reported as a lost sign-in.
void YouTubeChatTest::successResetsTokenRetry()
{
    test::signIn(*auth_, secrets_->path(), kChannel, QStringLiteral("My Channel"));
    fake_->queue("/liveBroadcasts", test::broadcastAnswer({"chat1"}));
    fake_->queue(kMessages, test::page({}, 3000));
    fake_->queue(kMessages, test::apiError(401, "authError"));
    fake_->queue(kMessages, test::page({}, 3000));
    source_ = make({kChannel, QString()});
    source_->start();
    QVERIFY(settled());
    QVERIFY(step());  // 401, retried at once, then a page
    QCOMPARE(fake_->count(kMessages), 3);
    QCOMPARE(source_->status(), CommentStatus::Connected);

    // After the success a 401 is retried again rather than reported.
    fake_->queue(kMessages, test::apiError(401, "authError"));
    fake_->queue(kMessages, test::page({}, 3000));
    QVERIFY(step());
    // Polls: 1 from the start, 2 in the first step, 2 in the second. Tokens: 1 from the start and
    // 1 for each of the two refusals.
    QCOMPARE(fake_->count(kMessages), 5);
    QCOMPARE(fake_->count("/token"), 3);
    QCOMPARE(source_->status(), CommentStatus::Connected);
    QCOMPARE(source_->scheduledMs(), 3000);
}

void YouTubeChatTest::rateLimitWaits()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    const qsizetype reports = status_->size();
    // The wait is the least interval of 3000 plus a back-off that doubles: 2000, 4000 and 8000
    // give 5000, 7000 and 11000.
    for (int wait : {5000, 7000, 11000}) {
        fake_->queue(kMessages, test::apiError(403, "rateLimitExceeded"));
        QVERIFY(step());
        QCOMPARE(source_->scheduledStep(), Step::Poll);
        QCOMPARE(source_->scheduledMs(), wait);
    }
    QCOMPARE(status_->size(), reports);  // the status stays Connected
    QCOMPARE(source_->status(), CommentStatus::Connected);

    // A good page halves the back-off: 8000 becomes 4000, added to the interval.
    fake_->queue(kMessages, test::page({}, -1));
    QVERIFY(step());
    // The page asks for no interval, so the default of 5000 is used, and the halved back-off is
    // still added to it.
    QCOMPARE(source_->scheduledMs(), 4000 + 5000);
    // A 429 counts as a rate limit even without a reason in the answer. The back-off doubles from
    // 4000 back to 8000, and it is added to the least interval and not to the 5000 of the last
    // page.
    fake_->queue(kMessages, test::apiError(429, QString()));
    QVERIFY(step());
    QCOMPARE(source_->scheduledMs(), 3000 + 8000);
}

void YouTubeChatTest::networkWaits()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    // A loopback port that nobody listens on.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Its number has to be read before closing, and
    // after that a connection to it is refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    QVERIFY(comments::youtube::overrideEndpointsForTests(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                                         QUrl(fake_->base()), QUrl(fake_->base())));
    // The wait starts at 10000 and doubles, and 80000 is cut to the limit of 60000, where it
    // stays.
    for (int wait : {10000, 20000, 40000, 60000, 60000}) {
        QVERIFY(step());
        QCOMPARE(source_->scheduledStep(), Step::Poll);
        QCOMPARE(source_->scheduledMs(), wait);
        QCOMPARE(source_->status(), CommentStatus::Error);
        QVERIFY2(source_->statusText().startsWith(QStringLiteral("YouTube에 연결하지 못했습니다: ")),
                 qPrintable(source_->statusText()));
    }
    // A lost connection says nothing about the chat, so the id is kept and the source goes on
    // polling instead of resolving again.
    QCOMPARE(source_->liveChatId(), QStringLiteral("chat1"));
    QVERIFY(!test::linesWith(QStringLiteral("YouTube chat ")).isEmpty());

    // One success resets the wait.
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->queue(kMessages, test::page({}, 3000));
    QVERIFY(step());
    QCOMPARE(source_->status(), CommentStatus::Connected);
    QVERIFY(comments::youtube::overrideEndpointsForTests(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                                         QUrl(fake_->base()), QUrl(fake_->base())));
    // Without the reset by the good page this failure would wait 60000 again.
    QVERIFY(step());
    QCOMPARE(source_->scheduledMs(), 10000);
}

// Running out of quota doesn't end the chat. The id and the page token stay, so polling continues
// from "p1" once requests are accepted again.
void YouTubeChatTest::quotaKeepsChat()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    fake_->queue(kMessages, test::apiError(403, "quotaExceeded"));
    QVERIFY(step());
    QCOMPARE(source_->status(), CommentStatus::QuotaExceeded);
    QCOMPARE(source_->statusText(),
             QStringLiteral("오늘의 YouTube API 할당량을 다 썼습니다. 미국 태평양 시간 자정에 다시 채워집니다."));
    QCOMPARE(source_->liveChatId(), QStringLiteral("chat1"));
    QCOMPARE(source_->pageToken(), QStringLiteral("p1"));
    QCOMPARE(source_->scheduledStep(), Step::Poll);
    // 15 minutes. The status report still carries the chat id, unlike those sent when a chat is
    // given up.
    QCOMPARE(source_->scheduledMs(), 900000);
    QCOMPARE(status_->last().at(2).toString(), QStringLiteral("chat1"));
}

// A chat that is switched off is dropped like one that ended, but with its own text. The source
// goes back to resolving, so a later broadcast is found.
void YouTubeChatTest::chatDisabled()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    fake_->queue(kMessages, test::apiError(403, "liveChatDisabled"));
    QVERIFY(step());
    QCOMPARE(source_->status(), CommentStatus::WaitingForLive);
    QCOMPARE(source_->statusText(), QStringLiteral("이 방송은 채팅이 꺼져 있습니다."));
    QCOMPARE(source_->liveChatId(), QString());
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);

    // Not found while resolving keeps the waiting text, and the chat found next is read.
    fake_->queue("/videos", test::apiError(404, "liveChatNotFound"));
    QVERIFY(step());
    QCOMPARE(source_->statusText(), kWaiting);
    fake_->queue("/videos", test::videoAnswer("chat2"));
    fake_->queue(kMessages, test::page({}, 3000));
    // One step covers both queued answers: resolving finds chat2, and its first page is polled
    // straight away.
    QVERIFY(step());
    QCOMPARE(source_->liveChatId(), QStringLiteral("chat2"));
    QCOMPARE(source_->status(), CommentStatus::Connected);
}

// The message of the API's answer is appended to the source's own text. The source keeps polling
// the same chat, at one try a minute, instead of looking for another.
void YouTubeChatTest::forbidden()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    QVERIFY(connectVideo());
    fake_->queue(kMessages, test::apiError(403, "forbidden", QStringLiteral("The chat is private")));
    QVERIFY(step());
    QCOMPARE(source_->status(), CommentStatus::Error);
    QCOMPARE(source_->statusText(), QStringLiteral("이 채팅을 읽을 권한이 없습니다: The chat is private"));
    QCOMPARE(source_->scheduledStep(), Step::Poll);
    QCOMPARE(source_->scheduledMs(), 60000);
}

void YouTubeChatTest::credentialsChosen()
{
    // An account and a key are both present from here on, so each check shows which one the target
    // prefers.
    test::signIn(*auth_, secrets_->path(), kChannel, QStringLiteral("My Channel"));
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    // A video uses the API key even with an account signed in.
    QVERIFY(connectVideo());
    // No token was even requested, and the account the source reports is empty because none was
    // used.
    QCOMPARE(fake_->count("/token"), 0);
    QVERIFY(!fake_->lastHead("/videos").contains("Authorization"));
    QVERIFY(queryOf(fake_->paths.last()).hasQueryItem("key"));
    QCOMPARE(source_->authAccount(), QString());

    // A channel uses its account's token even with a key.
    fake_->queue("/liveBroadcasts", test::broadcastAnswer({"chat7"}));
    fake_->queue(kMessages, test::page({}, 3000));
    // The earlier source is replaced while its next poll is still scheduled, so from here on the
    // requests come from the new one.
    source_ = make({kChannel, QString()});
    source_->start();
    QVERIFY(settled());
    QVERIFY(fake_->lastHead(kMessages).contains("Authorization: Bearer " + test::kAccessToken.toUtf8()));
    QVERIFY(!queryOf(fake_->paths.last()).hasQueryItem("key"));
    QCOMPARE(source_->authAccount(), kChannel);

    // Without a key a video reads with the first account's token.
    QVERIFY(test::useFake(*fake_));
    QVERIFY(connectVideo());
    // The video has no account of its own, so the signed-in one is borrowed and reported as the
    // account in use.
    QVERIFY(fake_->lastHead("/videos").contains("Authorization: Bearer"));
    QCOMPARE(source_->authAccount(), kChannel);
}

// The client id decides the wording. With one, the user can sign in or enter a key; without one,
// the connection isn't set up at all.
void YouTubeChatTest::missingCredentials_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<CommentStatus>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("client id") << test::kClientId << CommentStatus::NotConnected
                               << QStringLiteral("YouTube 계정으로 로그인하거나 API 키를 넣으세요.");
    QTest::newRow("nothing") << QString() << CommentStatus::NotConfigured << QStringLiteral("YouTube 연결 준비 중");
}

void YouTubeChatTest::missingCredentials()
{
    QFETCH(QString, clientId);
    QFETCH(CommentStatus, status);
    QFETCH(QString, text);
    QVERIFY(test::useFake(*fake_, QString(), clientId));
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(source_->status(), status);
    QCOMPARE(source_->statusText(), text);
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    QCOMPARE(source_->scheduledMs(), 60000);
    // With no credentials the source must not send a request. It reaches its next scheduled step
    // without the network.
    QVERIFY(fake_->paths.isEmpty());

    // A channel without a stored sign-in says so and looks again later.
    source_ = make({kChannel, QString()});
    source_->start();
    QVERIFY(settled());
    // The same for both rows: a channel needs its own account's sign-in, so the client id makes no
    // difference.
    QCOMPARE(source_->status(), CommentStatus::NotConnected);
    QCOMPARE(source_->statusText(), QStringLiteral("이 채널의 로그인 정보가 없습니다. 다시 로그인하세요."));
    QCOMPARE(source_->scheduledMs(), 60000);
    QVERIFY(fake_->paths.isEmpty());
}

// Goes through a whole course of errors, chats and waiting and then compares the complete list of
// reports. A repeated or skipped report fails the test even when the final status is right.
void YouTubeChatTest::statusOnlyOnChange()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->queue("/videos", test::apiError(500, "backendError", QStringLiteral("Backend Error")));
    fake_->queue("/videos", test::apiError(500, "backendError", QStringLiteral("Backend Error")));
    fake_->queue("/videos", test::videoAnswer("chatA"));
    fake_->queue(kMessages, test::page({}, 3000));
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    QVERIFY(step());  // the same error again: nothing new
    QVERIFY(step());  // chat A
    fake_->queue(kMessages, test::page({}, 3000));
    QVERIFY(step());  // a page while Connected: nothing new
    // An error that says the chat has ended gives the plain waiting text, not the text used when a
    // page announces the end. That is why the empty look that follows adds no report.
    fake_->queue(kMessages, test::apiError(404, "liveChatEnded"));
    QVERIFY(step());  // the chat ended: waiting, without a chat id
    fake_->queue("/videos", test::videoAnswer(QString()));
    QVERIFY(step());  // still nothing live: the same three values
    fake_->queue("/videos", test::videoAnswer("chatB"));
    fake_->queue(kMessages, test::page({}, 3000));
    QVERIFY(step());

    // Status, text and chat id are compared. The channel title, the fourth argument, is left out.
    QList<std::tuple<CommentStatus, QString, QString>> got;
    for (const QList<QVariant>& report : std::as_const(*status_))
        got.append({report.at(0).value<CommentStatus>(), report.at(1).toString(), report.at(2).toString()});
    const QString error = QStringLiteral("YouTube에 연결하지 못했습니다: Backend Error");
    const QList<std::tuple<CommentStatus, QString, QString>> expected{
        {CommentStatus::Connecting, QStringLiteral("라이브 채팅을 찾는 중"), QString()},
        {CommentStatus::Error, error, QString()},
        {CommentStatus::Connected, QString(), QStringLiteral("chatA")},
        {CommentStatus::WaitingForLive, kWaiting, QString()},
        {CommentStatus::Connected, QString(), QStringLiteral("chatB")},
    };
    // Eight steps give five reports: the second error, the second page of chatA and the look that
    // finds nothing add none. Connecting doesn't come back after an error or a wait.
    QCOMPARE(got, expected);
}

void YouTubeChatTest::stopDropsReplyInFlight()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    // The answer is held before the source starts, so the request is certain to be open when
    // stop() is called.
    fake_->hold("/videos");
    fake_->set("/videos", test::videoAnswer("chat1"));
    fake_->set(kMessages, test::page({test::chatItem("m1")}, 3000));
    source_ = make({QString(), kVideo});
    source_->start();
    // Requests run on another thread, so the test waits until this one has reached the fake.
    // Stopping earlier might cancel it before it was sent.
    QTRY_COMPARE(fake_->count("/videos"), 1);
    QVERIFY(source_->requestInFlight());
    const qsizetype reports = status_->size();
    source_->stop();
    QVERIFY(!source_->requestInFlight());
    QVERIFY(!source_->isRunning());
    fake_->release("/videos");
    // Gives the released answer time to arrive and be handled. Without running the event loop the
    // checks below would pass whatever the source did with it.
    QTest::qWait(50);
    QCOMPARE(status_->size(), reports);
    QCOMPARE(messages_->size(), 0);
    QCOMPARE(source_->scheduledStep(), Step::None);
    QCOMPARE(fake_->count(kMessages), 0);

    // Started again it resolves after 0 ms.
    source_->start();
    QCOMPARE(source_->scheduledStep(), Step::Resolve);
    // The delay is 0 here, which settled() doesn't accept, so the wait below lasts until the first
    // page has been read.
    QCOMPARE(source_->scheduledMs(), 0);
    QVERIFY(settled());
    QCOMPARE(source_->liveChatId(), QStringLiteral("chat1"));
    // One batch in total, from the restart. The answer dropped by stop() has added nothing.
    QCOMPARE(messages_->size(), 1);
}

// Ids and tokens come from the server and may hold characters with a meaning in a query. An
// unencoded "+" would be read as a space, and the next page would be asked for with a wrong token.
void YouTubeChatTest::pageTokenEncoded()
{
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->queue("/videos", test::videoAnswer("chat=1"));
    fake_->queue(kMessages, test::page({}, 3000, QStringLiteral("a+b/c=d")));
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    // The first request has no page token, so a second poll is needed to see how it is written.
    fake_->queue(kMessages, test::page({}, 3000));
    QVERIFY(step());
    const QByteArray target = fake_->paths.last();
    QVERIFY2(target.contains("&pageToken=a%2Bb%2Fc%3Dd&"), target.constData());
    QVERIFY2(target.startsWith("/liveChat/messages?liveChatId=chat%3D1&part=snippet%2CauthorDetails&"),
             target.constData());
    // The key comes last, also encoded.
    QVERIFY2(target.endsWith("&key=" + QUrl::toPercentEncoding(test::kApiKey)), target.constData());
}

void YouTubeChatTest::errorTextsWithoutKey()
{
    // A plain-text failure makes Qt describe the transfer, address included.
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->set("/videos", {"502 Bad Gateway", "text/plain", "upstream down", {}});
    source_ = make({QString(), kVideo});
    source_->start();
    QVERIFY(settled());
    QCOMPARE(source_->status(), CommentStatus::Error);
    // The key is looked for both as it is and percent-encoded, because a URL quoted in an error
    // text would hold the encoded form.
    QVERIFY(!source_->statusText().contains(test::kApiKey));
    QVERIFY2(!source_->statusText().contains(QUrl::toPercentEncoding(test::kApiKey)),
             qPrintable(source_->statusText()));
}

void YouTubeChatTest::pacedPolling()
{
    // The chat asks for 1 ms between pages; the source waits its least
    // interval (long, so that only the test runs the steps).
    PollTimings timings;
    // Ten minutes, far above the 1 ms the page asks for, so the result can be told apart from both
    // the page's wish and the normal least interval.
    timings.minPollMs = 600000;
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->set("/videos", test::videoAnswer("chat1"));
    fake_->set(kMessages, test::page({}, 1));
    source_ = make({QString(), kVideo}, timings);
    source_->start();
    QVERIFY(settled());
    // start() made the first poll, and each pass checks the count before making the next. After
    // the loop four polls have been sent.
    for (int polls = 1; polls <= 3; ++polls) {
        QCOMPARE(fake_->count(kMessages), polls);
        QCOMPARE(source_->scheduledStep(), Step::Poll);
        QCOMPARE(source_->scheduledMs(), timings.minPollMs);
        QVERIFY(step());
    }
    // The chat was resolved once, and further pages don't look up the video again.
    QCOMPARE(fake_->count("/videos"), 1);

    // While a page is not answered nothing else is sent or scheduled,
    // however long it takes.
    fake_->hold(kMessages);
    const int sent = fake_->count(kMessages);
    // run() is called directly because step() would wait for the source to settle, which can't
    // happen while the answer is held.
    source_->run();
    QTRY_VERIFY(source_->requestInFlight());
    QCOMPARE(source_->scheduledStep(), Step::None);
    QCOMPARE(source_->scheduledMs(), -1);
    QTRY_COMPARE(fake_->count(kMessages), sent + 1);
    // Checked again now that the request has reached the fake, since a timer could also have been
    // started after sending.
    QCOMPARE(source_->scheduledStep(), Step::None);
    QCOMPARE(fake_->count("/videos"), 1);
    fake_->release(kMessages);
    QVERIFY(settled());
    QCOMPARE(source_->scheduledStep(), Step::Poll);
    QCOMPARE(source_->scheduledMs(), timings.minPollMs);
    // Once released, the held answer leads to the normal wait and not to a poll made up for the
    // lost time.
    QCOMPARE(fake_->count(kMessages), sent + 1);
}

QTEST_GUILESS_MAIN(YouTubeChatTest)
#include "tst_youtubechat.moc"
