// The comment service with a real engine and a loopback fake of the Data
// API: one shared source per target, inputs joining and leaving, the reasons
// an input does not read, the state files of super chat queues (saving,
// restoring, the end of a chat, the purge), removing an account, deleting
// every stored datum, the destinations of the stream slots and the writes
// that the destructor must not lose.
#include "comments/commentqueue.h"
#include "comments/commentservice.h"

#include "comments/commentsarea.h"
#include "comments/tests/chatrig.h"
#include "comments/youtubechatsource.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/outputconfig.h"

#include "platform/files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using namespace tolv;
using comments::CommentDestination;
using comments::CommentService;
using test::FakeHttp;

namespace {

// Engines pick up the area list when they are constructed, so this has to run before init() builds
// the first one.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
}

// Milliseconds in a day, held in 64 bits because the multiples used below need them: 31 * 86400000
// is 2678400000, beyond the 2147483647 of a 32-bit int.
constexpr qint64 kDay = 86400000;
const QString kVideo = QStringLiteral("dQw4w9WgXcQ");
const QString kOtherVideo = QStringLiteral("9bZkp7q19f0");
const QString kChannelA = QStringLiteral("UCaaaaaaaaaaaaaaaaaaaaaa");
const QString kChannelB = QStringLiteral("UCbbbbbbbbbbbbbbbbbbbbbb");
// Path under which the fake both answers and counts the page requests, so count(kMessages) tells
// how often the chat was polled.
const QByteArray kMessages = "/liveChat/messages";
const QString kConsent = QStringLiteral("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의해야 댓글을 읽습니다.");
const QString kNotReady = QStringLiteral("YouTube 연결 준비 중");

// A super chat published `offset` ms after a minute ago.
CommentMessage superChat(const QString& id, qint64 offset)
{
    // The time is taken anew at each call: offset 1000 gives 59 seconds ago, 5000 gives 55 seconds
    // ago. Offsets below 60000 keep the message in the past, and a larger offset within one batch
    // makes a later message.
    CommentMessage m;
    m.id = id;
    m.published = QDateTime::currentMSecsSinceEpoch() - 60000 + offset;
    m.kind = CommentMessage::Kind::SuperChat;
    m.author = QStringLiteral("Viewer ") + id;
    m.text = QStringLiteral("text ") + id;
    m.amount = QStringLiteral("$5.00");
    return m;
}

// An unreadable file gives an empty object, which looks the same as a file holding {}. A check
// that a key is absent therefore says something about the content only if the file is known to be
// readable.
QJsonObject readJson(const QString& path)
{
    bool readable = false;
    const QJsonObject object = comments::readStateJson(path, &readable);
    return readable ? object : QJsonObject();
}

} // namespace

// Fixture whose engine, fake server, folder and service are built anew for every test by init()
// and taken down by cleanup(). Tests drive the service in two ways: through the fake's answers and
// the event loop, or by calling onStatus() and onMessages() directly in the place of a source.
class CommentServiceTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inputsShareOneSource();
    void secondInputJoinsRunningSource();
    void changedLinkMovesSource();
    void noConsent();
    void destinationWithoutChannel_data();
    void destinationWithoutChannel();
    void linkedChannelIsRead();
    void syncTwiceReportsNothing();
    void chatInputsNeverSaved();
    void savesCoalesced();
    void chatMovesToAnother();
    void foreignOrUnreadableFileNotRestored();
    void purgeRules();
    void unwritableFolder();
    void accountRemoved();
    void clearAllData();
    void destinations();
    void destructorWritesPendingSaves();

private:
    QUuid add(const QString& fields);
    // Looks the input up on every call, so a test sees the present state. The key must belong to
    // an existing input, since the lookup's result is dereferenced unchecked.
    const CommentSettings& of(const QUuid& key) const { return engine_->input(key)->comments; }
    bool setProperty(const QUuid& key, const QString& value);
    // Destination 0 without a video, as a preset may hold it.
    void clearVideo(const QUuid& key)
    {
        // Goes round SetCommentProperty and edits the model directly, so the engine has to be told
        // through inputsDirty(); that is what makes the service look at the input again.
        engine_->mutableInput(key)->comments.video.clear();
        engine_->inputsDirty();
    }
    // A SuperChat input of the video, connected to the chat "chat1" through
    // the fake, its queue holding the page's super chats m1 and m2.
    QUuid connectedInput(const QString& mode = QStringLiteral("SuperChat"));
    QStringList stateFiles() const;
    // A state file as the service writes it.
    void writeState(const QString& chat, const QJsonObject& extra, const CommentQueue& queue = CommentQueue());

    // Lasts for the whole program, while folder_ is replaced for every test.
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakeHttp> fake_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Engine> engine_;
    // Built on *engine_, so it stands after engine_: members are destroyed in reverse order, and
    // the service must go first even when cleanup() has not run.
    std::unique_ptr<CommentService> service_;
};

void CommentServiceTest::initTestCase()
{
    QVERIFY(home_.isValid());
    test::keepToHome(home_);
}

void CommentServiceTest::init()
{
    // Settings left by the test before are dropped, and consent is given again because noConsent()
    // ends with it withdrawn. Without consent no input would be attached to a source.
    QSettings().clear();
    youtubeconsent::accept();
    folder_ = std::make_unique<QTemporaryDir>();
    fake_ = std::make_unique<FakeHttp>();
    // The fake has to be in place before the service exists, so that no request can go to the real
    // endpoints. The answers set below are defaults; a test that needs others replaces them before
    // the step that triggers the request.
    QVERIFY(test::useFake(*fake_, test::kApiKey));
    fake_->set("/token", test::tokenAnswer());
    fake_->set("/videos", test::videoAnswer("chat1"));
    // Pages ask for a minute, so each source reads one page in a test.
    fake_->set(kMessages, test::page({test::chatItem("m1"), test::chatItem("m2")}, 60000));
    // Engine time stands still at 1000, as no test here advances it. The waits in these tests run
    // on the event loop's real time instead.
    clock_ = std::make_shared<ManualClock>(1000);
    engine_ = std::make_unique<Engine>(clock_);
    // The state path is merely named here: unwritableFolder() relies on it being still free after
    // the constructor, to put a plain file in its place.
    service_ = std::make_unique<CommentService>(*engine_, folder_->filePath("state"), folder_->filePath("secrets"));
    QCOMPARE(CommentService::instance(), service_.get());
}

void CommentServiceTest::cleanup()
{
    // The service goes before the engine it refers to, and the fake outlives both, so requests
    // still open during the teardown have their server. The endpoints are put back last.
    service_.reset();
    QCOMPARE(CommentService::instance(), nullptr);
    engine_.reset();
    fake_.reset();
    comments::youtube::resetEndpoints();
    comments::youtube::resetConfigForTests();
    // Looked up after the teardown, so that what the destructors leave behind is covered as well.
    const QStringList leaked = test::leakedSecrets();
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join('\n')));
}

// The fields follow the input type: "SuperChat|Video=abc" becomes "Comments|SuperChat|Video=abc",
// and the mode may be left out. A refused command gives a null key, so a stale lastAddedKey() is
// not mistaken for the new input.
QUuid CommentServiceTest::add(const QString& fields)
{
    const FunctionResult result = engine_->dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Comments|") + fields);
    return result.ok ? engine_->lastAddedKey() : QUuid();
}

bool CommentServiceTest::setProperty(const QUuid& key, const QString& value)
{
    return engine_->dispatch(QStringLiteral("SetCommentProperty"), key.toString(QUuid::WithoutBraces), value).ok;
}

// Waits in two steps, first for the chat id and a page request, then for the page's two messages
// to arrive. Failure is reported as a null key that the caller must check, because a QVERIFY in
// here would leave just this helper and let the test go on.
QUuid CommentServiceTest::connectedInput(const QString& mode)
{
    const QUuid key = add(QStringLiteral("%1|Video=https://youtu.be/%2").arg(mode, kVideo));
    if (!QTest::qWaitFor([&] { return of(key).liveChatId == QLatin1String("chat1") && fake_->count(kMessages) > 0; }))
        return {};
    // The sum covers both kinds of input: a SuperChat input has 2 in the queue and 0 in the chat
    // list, a Chat input has 0 and 2.
    if (!QTest::qWaitFor([&] { return of(key).queue.items.size() + of(key).chat.size() == 2; }))
        return {};
    return key;
}

// The name filter leaves out files such as other.json and keep.txt, and a folder that does not
// exist yet gives an empty list.
QStringList CommentServiceTest::stateFiles() const
{
    return QDir(service_->stateFolder()).entryList({QStringLiteral("youtube-*.json")}, QDir::Files, QDir::Name);
}

// Writes straight to the path that the service derives from the chat id, without the service's own
// saving. Callers do not see a failed QVERIFY in here as a return value, but the test is still
// marked as failed.
void CommentServiceTest::writeState(const QString& chat, const QJsonObject& extra, const CommentQueue& queue)
{
    QJsonObject object{{"version", 2},
                       {"liveChatId", chat},
                       {"account", QString()},
                       {"savedAt", QString::number(QDateTime::currentMSecsSinceEpoch())},
                       {"queue", commentqueue::toJson(queue, 0, true)}};
    // insert() replaces a key that is already there, so the extra fields win over the defaults.
    // With chat "Y" and {"liveChatId", "Z"} the file lies at Y's path but names Z.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    QVERIFY(comments::writeStateJson(service_->stateFile(chat), object));
}

// The first input gives the video as a link and the second as a bare id. Both come down to the
// target key "v:" plus the id, and that key is what makes them share a source.
void CommentServiceTest::inputsShareOneSource()
{
    service_->start();
    const QUuid first = connectedInput();
    QVERIFY(!first.isNull());
    // The save is forced now because the second input takes its queue from the file, not from the
    // first input.
    service_->saveDue();
    const QUuid second = add(QStringLiteral("Video=") + kVideo);
    QCOMPARE(of(second).liveChatId, QStringLiteral("chat1"));
    QCOMPARE(of(second).queue.items.size(), 2);  // restored from the first's file
    QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("v:") + kVideo});
    QCOMPARE(service_->sourceOf(first), service_->sourceOf(second));
    // The counts are still 1 after the second input joined: it caused neither a video lookup nor a
    // page request of its own.
    QCOMPARE(fake_->count("/videos"), 1);
    QCOMPARE(fake_->count(kMessages), 1);

    // The next page reaches both inputs from the one request.
    service_->sourceOf(first)->run();
    QTRY_COMPARE(fake_->count(kMessages), 2);
    // The second answer must be done with before the fake's page is replaced, otherwise m3 could
    // not be tied to the third request.
    QTRY_VERIFY(!service_->sourceOf(first)->requestInFlight());
    fake_->set(kMessages, test::page({test::chatItem("m3")}, 60000));
    service_->sourceOf(first)->run();
    QTRY_COMPARE(of(second).queue.items.size(), 3);
    QCOMPARE(of(first).queue.items.size(), 3);
    QCOMPARE(fake_->count(kMessages), 3);

    // Deleting one keeps the source; deleting both deletes it.
    QPointer<comments::YouTubeChatSource> source = service_->sourceOf(first);
    QVERIFY(engine_->dispatch(QStringLiteral("RemoveInput"), first.toString(QUuid::WithoutBraces)).ok);
    QCOMPARE(service_->targetKeys().size(), 1);
    QVERIFY(source && source->isRunning());
    QVERIFY(engine_->dispatch(QStringLiteral("RemoveInput"), second.toString(QUuid::WithoutBraces)).ok);
    QVERIFY(service_->targetKeys().isEmpty());
    // Right after the removal the object may still exist while its deletion waits for the event
    // loop, so a stopped source is accepted here and the QPointer is given time to become null
    // below.
    QVERIFY(!source || !source->isRunning());
    QTRY_VERIFY(source.isNull());
}

// Joining has two cases. A source that already has a chat makes the newcomer Connected with that
// chat's saved queue; a source that has failed hands over its error and text, with no chat id.
void CommentServiceTest::secondInputJoinsRunningSource()
{
    service_->start();
    const QUuid first = connectedInput();
    QVERIFY(!first.isNull());
    QCOMPARE(of(first).status, CommentStatus::Connected);
    QCOMPARE(of(first).channelTitle, QStringLiteral("Video Channel"));
    // Without this write there would be no file yet from which the second input could restore its
    // queue.
    service_->saveDue();
    QCOMPARE(stateFiles().size(), 1);

    // The newcomer is Connected at once, without waiting for the source, and
    // gets the queue of chat1's file.
    const QUuid second = add(QStringLiteral("SuperChat|Video=") + kVideo);
    QCOMPARE(of(second).status, CommentStatus::Connected);
    QCOMPARE(of(second).statusText, QString());
    QCOMPARE(of(second).liveChatId, QStringLiteral("chat1"));
    // The title is not handed to a newcomer at the moment it joins, although the first input has
    // it.
    QCOMPARE(of(second).channelTitle, QString());
    QCOMPARE(of(second).queue.items.size(), 2);
    QCOMPARE(of(second).queue.items.at(0).message.id, QStringLiteral("m1"));
    QCOMPARE(fake_->count("/videos"), 1);

    // One that joins a source without a chat takes the source's status as it stands.
    fake_->set("/videos", test::apiError(500, "backendError", QStringLiteral("Backend Error")));
    const QUuid failing = add(QStringLiteral("Video=") + kOtherVideo);
    QTRY_COMPARE(of(failing).status, CommentStatus::Error);
    const QUuid late = add(QStringLiteral("Video=") + kOtherVideo);
    QCOMPARE(of(late).status, CommentStatus::Error);
    QCOMPARE(of(late).statusText, QStringLiteral("YouTube에 연결하지 못했습니다: Backend Error"));
    QCOMPARE(of(late).liveChatId, QString());
    // One lookup for each of the two videos: the input that joined the failing source did not make
    // it ask again.
    QCOMPARE(fake_->count("/videos"), 2);
}

void CommentServiceTest::changedLinkMovesSource()
{
    service_->start();
    const QUuid key = connectedInput();
    QVERIFY(!key.isNull());
    QPointer<comments::YouTubeChatSource> old = service_->sourceOf(key);
    // Set before the link changes, because the new source may ask as soon as it is attached. An
    // answer of "chat2" then proves that the chat id comes from the new source.
    fake_->set("/videos", test::videoAnswer("chat2"));
    QVERIFY(setProperty(key, QStringLiteral("Video,https://www.youtube.com/watch?v=") + kOtherVideo));
    QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("v:") + kOtherVideo});
    QVERIFY(service_->sourceOf(key) != old);
    // The old source had this input as its sole user, so it must be destroyed once the input has
    // moved, not just left behind.
    QTRY_VERIFY(old.isNull());
    QTRY_COMPARE(of(key).liveChatId, QStringLiteral("chat2"));
    QVERIFY(fake_->lastHead("/videos").contains("id=" + kOtherVideo.toUtf8()));
}

// Consent is checked before the other reasons: the input of destination 2 has no channel either,
// yet it first reports NeedsConsent and turns to NotConnected once consent is given.
void CommentServiceTest::noConsent()
{
    youtubeconsent::withdraw();
    service_->start();
    const QUuid a = add(QStringLiteral("Video=") + kVideo);
    const QUuid b = add(QStringLiteral("Destination=2"));
    for (const QUuid& key : {a, b}) {
        QCOMPARE(of(key).status, CommentStatus::NeedsConsent);
        QCOMPARE(of(key).statusText, kConsent);
    }
    QVERIFY(service_->targetKeys().isEmpty());
    // Lets the event loop run for a moment, so that a request started by mistake would reach the
    // fake and show up in its paths.
    QTest::qWait(20);
    QVERIFY(fake_->paths.isEmpty());

    // Consent given: the notifier attaches them.
    youtubeconsent::accept();
    // Checked without waiting and without a call to sync(): accept() and withdraw() take effect on
    // the inputs before they return.
    QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("v:") + kVideo});
    QCOMPARE(of(b).status, CommentStatus::NotConnected);
    QCOMPARE(of(b).statusText, QStringLiteral("송출 2에 연결한 YouTube 채널이 없습니다."));
    QTRY_COMPARE(of(a).liveChatId, QStringLiteral("chat1"));

    // Withdrawn again: the source goes and the inputs say why.
    youtubeconsent::withdraw();
    QVERIFY(service_->targetKeys().isEmpty());
    QCOMPARE(of(a).status, CommentStatus::NeedsConsent);
}

// A channel has to be signed in to, which takes a client id. So an API key alone still leaves a
// destination NotConfigured, though it is enough to read a video.
void CommentServiceTest::destinationWithoutChannel_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<CommentStatus>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("client id") << test::kClientId << QString() << CommentStatus::NotConnected
                               << QStringLiteral("송출 3에 연결한 YouTube 채널이 없습니다.");
    QTest::newRow("no client id") << QString() << QString() << CommentStatus::NotConfigured << kNotReady;
    QTest::newRow("only a key") << QString() << test::kApiKey << CommentStatus::NotConfigured << kNotReady;
}

void CommentServiceTest::destinationWithoutChannel()
{
    QFETCH(QString, clientId);
    QFETCH(QString, apiKey);
    QFETCH(CommentStatus, status);
    QFETCH(QString, text);
    // Replaces the configuration that init() chose, before start() looks at it. The test function
    // runs once per row, each time with a fresh fixture.
    QVERIFY(test::useFake(*fake_, apiKey, clientId));
    service_->start();
    const QUuid key = add(QStringLiteral("Destination=3"));
    QCOMPARE(of(key).status, status);
    QCOMPARE(of(key).statusText, text);
    QVERIFY(service_->targetKeys().isEmpty());
    QCOMPARE(service_->sourceOf(key), nullptr);

    // A good video link needs a key or a client id.
    const QUuid video = add(QStringLiteral("Video=") + kVideo);
    // True for the row "no client id" alone. The rows "client id" and "only a key" each have one
    // of the two values, so the video gets a source.
    if (clientId.isEmpty() && apiKey.isEmpty()) {
        QCOMPARE(of(video).status, CommentStatus::NotConfigured);
        QCOMPARE(of(video).statusText, kNotReady);
        QVERIFY(service_->targetKeys().isEmpty());
    } else {
        QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("v:") + kVideo});
    }

    // Without a video (a preset may hold one) it says so whatever is
    // configured, and its source goes.
    clearVideo(video);
    // A missing video outranks a missing configuration: in the row "no client id" the status goes
    // from NotConfigured to NotConnected.
    QCOMPARE(of(video).status, CommentStatus::NotConnected);
    QCOMPARE(of(video).statusText, QStringLiteral("라이브 주소나 동영상 ID를 넣으세요."));
    QVERIFY(service_->targetKeys().isEmpty());
}

// Follows an input from having no channel to reading one. The target key starts with "c:" and the
// channel id instead of "v:" and a video id, the chat is found among the channel's broadcasts, and
// the title comes from the account's name.
void CommentServiceTest::linkedChannelIsRead()
{
    service_->start();
    const QUuid key = add(QStringLiteral("Destination=3"));
    QCOMPARE(of(key).status, CommentStatus::NotConnected);
    // The answer has to be ready before the channel is linked, since linking is what attaches the
    // input and starts the lookup.
    fake_->set("/liveBroadcasts", test::broadcastAnswer({"chatC"}));
    test::signIn(*service_->auth(), folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    service_->auth()->setLinkedChannel(3, kChannelA);  // accountsChanged: attached
    QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("c:") + kChannelA});
    QTRY_COMPARE(of(key).liveChatId, QStringLiteral("chatC"));
    QCOMPARE(of(key).channelTitle, QStringLiteral("Channel A"));
    QCOMPARE(service_->sourceOf(key)->authAccount(), kChannelA);
}

// The three inputs stand for three reasons not to read: a destination, a video that was cleared
// and a video with nothing configured. Their statuses are settled before the spy exists, so a sync
// that finds the same reasons must not announce a change.
void CommentServiceTest::syncTwiceReportsNothing()
{
    QVERIFY(test::useFake(*fake_, QString(), QString()));
    service_->start();
    add(QStringLiteral("Destination=1"));
    clearVideo(add(QStringLiteral("Video=") + kVideo));
    add(QStringLiteral("Video=") + kVideo);
    QSignalSpy changes(engine_.get(), &Engine::commentsChanged);
    service_->sync();
    QCOMPARE(changes.size(), 0);
    service_->sync();
    QCOMPARE(changes.size(), 0);
}

void CommentServiceTest::chatInputsNeverSaved()
{
    service_->start();
    const QUuid key = connectedInput(QStringLiteral("Chat"));
    QVERIFY(!key.isNull());
    QCOMPARE(of(key).chat.size(), 2);
    QVERIFY(of(key).queue.items.isEmpty());
    // Neither the forced save nor the housekeeping may create a file for a Chat input, although it
    // holds two messages.
    service_->saveDue();
    service_->housekeeping();
    QVERIFY(stateFiles().isEmpty());

    // A stored queue of chat1 that a Chat input must not take.
    CommentQueue stored;
    commentqueue::add(stored, {superChat(QStringLiteral("old"), 500)}, {});
    writeState(QStringLiteral("chat1"), {}, stored);
    const QString file = service_->stateFile(QStringLiteral("chat1"));
    // The exact bytes are kept, so the comparison at the end also notices a rewrite that would
    // hold the same queue but, say, another "savedAt".
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QUuid second = add(QStringLiteral("Chat|Video=") + kVideo);
    QCOMPARE(of(second).liveChatId, QStringLiteral("chat1"));
    QVERIFY(of(second).queue.items.isEmpty());
    // Asked for directly as well, to show that the refusal lies in restoreQueue() itself and not
    // just in the way an input joins.
    service_->restoreQueue(second, QStringLiteral("chat1"));
    QVERIFY(of(second).queue.items.isEmpty());
    service_->saveDue();
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void CommentServiceTest::savesCoalesced()
{
    service_->start();
    const QUuid key = connectedInput();
    QVERIFY(!key.isNull());
    const QString key1 = QStringLiteral("v:") + kVideo;
    // Writes the save still pending for m1 and m2. Otherwise its timer could bring the file back
    // after the removal and be taken for the burst's save.
    service_->saveDue();
    QVERIFY(QFile::remove(service_->stateFile(QStringLiteral("chat1"))));
    // A burst of changes is written once, after the timer.
    for (int i = 0; i < 5; ++i)
        service_->onMessages(key1, {superChat(QStringLiteral("x%1").arg(i), 2000 + i)});
    // The event loop has not run since the burst, so a timer cannot have fired; a file found here
    // would mean that messages are written at once.
    QVERIFY(stateFiles().isEmpty());
    QTRY_COMPARE(stateFiles().size(), 1);
    const QJsonObject state = readJson(service_->stateFile(QStringLiteral("chat1")));
    QCOMPARE(state.value("version").toInt(), 2);
    QCOMPARE(state.value("liveChatId").toString(), QStringLiteral("chat1"));
    QCOMPARE(state.value("account").toString(), QString());
    const qint64 saved = state.value("savedAt").toString().toLongLong();
    QVERIFY(qAbs(saved - QDateTime::currentMSecsSinceEpoch()) < 60000);
    QVERIFY(!state.contains("endedAt"));
    const CommentQueue queue = commentqueue::fromJson(state.value("queue").toObject());
    // m1 and m2 from the page plus x0 to x4 from the burst make 7.
    QCOMPARE(queue.items.size(), 7);
    QCOMPARE(commentqueue::find(queue, QStringLiteral("x4"))->message.text, QStringLiteral("text x4"));
    // The file name is 32 digits of the chat id's SHA-256.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash("chat1", QCryptographicHash::Sha256).toHex().left(32));
    QCOMPARE(stateFiles(), QStringList{QStringLiteral("youtube-%1.json").arg(digest)});
}

// Plays the source by hand through onStatus() and onMessages(), going X, Y, X and then no chat.
// Leaving a chat marks its file with "endedAt" and strips the text; entering one restores its
// queue and withdraws the mark.
void CommentServiceTest::chatMovesToAnother()
{
    fake_->hold("/videos");  // the source reports nothing by itself
    service_->start();
    const QUuid key = add(QStringLiteral("SuperChat|Video=") + kVideo);
    const QString target = QStringLiteral("v:") + kVideo;
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("X"), QStringLiteral("Title"));
    QCOMPARE(of(key).liveChatId, QStringLiteral("X"));
    service_->onMessages(target, {superChat(QStringLiteral("a"), 1000), superChat(QStringLiteral("b"), 1001)});
    service_->saveDue();
    QVERIFY(readJson(service_->stateFile("X")).value("queue").toObject() != QJsonObject());

    CommentQueue y;
    commentqueue::add(y, {superChat(QStringLiteral("y1"), 5000)}, {});
    // Y's file must exist before the move to Y, because the queue is restored while the new chat
    // id is being taken over.
    writeState(QStringLiteral("Y"), {}, y);

    // X to Y: X's file is marked ended without content, Y's queue comes back.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("Y"), QString());
    const QJsonObject x = readJson(service_->stateFile("X"));
    const qint64 ended = x.value("endedAt").toString().toLongLong();
    // The end time is the moment of the move, so it must lie between the times read before and
    // after the call.
    QVERIFY(ended >= before && ended <= QDateTime::currentMSecsSinceEpoch());
    QVERIFY(!QJsonDocument(x).toJson().contains("text a"));
    const CommentQueue kept = commentqueue::fromJson(x.value("queue").toObject());
    // The comments' text is gone from an ended chat's file, but their ids remain, so those
    // messages can still be recognised.
    QVERIFY(kept.ids.contains(QStringLiteral("a")));
    QCOMPARE(of(key).liveChatId, QStringLiteral("Y"));
    QCOMPARE(of(key).queue.items.size(), 1);
    QCOMPARE(of(key).queue.items.at(0).message.id, QStringLiteral("y1"));

    // The same chat reported again restores nothing over the live queue.
    service_->onMessages(target, {superChat(QStringLiteral("y2"), 5001)});
    // The stored queue of Y holds y1 alone. A restore here would throw away y2, which has not been
    // saved yet, and leave 1 item instead of 2.
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("Y"), QString());
    QCOMPARE(of(key).queue.items.size(), 2);

    // X live again: its end record goes, so its next save has no "endedAt".
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("X"), QString());
    QCOMPARE(of(key).liveChatId, QStringLiteral("X"));
    QVERIFY(readJson(service_->stateFile("Y")).contains("endedAt"));
    // A new message is needed to bring about a save; it is that save which must come out without
    // the end mark.
    service_->onMessages(target, {superChat(QStringLiteral("c"), 1002)});
    service_->saveDue();
    QVERIFY(!readJson(service_->stateFile("X")).contains("endedAt"));

    // An end without a new chat also marks the file.
    service_->onStatus(target, CommentStatus::WaitingForLive, QStringLiteral("…"), QString(), QString());
    QVERIFY(readJson(service_->stateFile("X")).contains("endedAt"));
    // Saves of an ended chat keep its end and drop the content.
    service_->scheduleSave(key);
    service_->saveDue();
    const QJsonObject ended2 = readJson(service_->stateFile("X"));
    QVERIFY(ended2.contains("endedAt"));
    QVERIFY(!QJsonDocument(ended2).toJson().contains("text c"));
    fake_->release("/videos");
}

// A file is taken only if it parses and its "liveChatId" matches the chat that was asked for; the
// file name alone does not decide.
void CommentServiceTest::foreignOrUnreadableFileNotRestored()
{
    fake_->hold("/videos");
    service_->start();
    const QUuid key = add(QStringLiteral("SuperChat|Video=") + kVideo);
    const QString target = QStringLiteral("v:") + kVideo;
    CommentQueue other;
    commentqueue::add(other, {superChat(QStringLiteral("z"), 100)}, {});
    // Y's file claims to be Z's.
    writeState(QStringLiteral("Y"), {{"liveChatId", "Z"}}, other);
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("Y"), QString());
    QVERIFY(of(key).queue.items.isEmpty());
    // W's file is not JSON; the chat's end writes nothing over it.
    QVERIFY(platform::files::writeAtomic(service_->stateFile("W"), "{not json"));
    service_->onStatus(target, CommentStatus::Connected, QString(), QStringLiteral("W"), QString());
    QVERIFY(of(key).queue.items.isEmpty());
    // An end would normally add "endedAt" to the chat's file. As this one cannot be parsed, its
    // bytes must stay exactly as they were.
    service_->onStatus(target, CommentStatus::WaitingForLive, QString(), QString(), QString());
    QFile w(service_->stateFile("W"));
    QVERIFY(w.open(QIODevice::ReadOnly));
    QCOMPARE(w.readAll(), QByteArray("{not json"));
    fake_->release("/videos");
}

// Covers the limits from both sides: ended chats go between 6 and 8 days, even while read, and
// chats without an end go between 29 and 31 days after their last save, unless a source is reading
// them.
void CommentServiceTest::purgeRules()
{
    fake_->hold("/videos");
    service_->start();
    add(QStringLiteral("Video=") + kVideo);
    service_->onStatus(QStringLiteral("v:") + kVideo, CommentStatus::Connected, QString(), QStringLiteral("live"),
                       QString());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Counts back from the one fixed `now` that is also passed to the purge, so the ages do not
    // drift while the files are written.
    const auto at = [now](qint64 daysAgo) { return QString::number(now - daysAgo * kDay); };
    struct File {
        QString chat;
        QJsonObject extra;
        bool kept;
    };
    const QList<File> files{
        {"live", {{"endedAt", at(8)}}, false},           // ended 8 days ago, read now: deleted
        {"ended6", {{"endedAt", at(6)}}, true},          // ended 6 days ago
        {"old", {{"savedAt", at(31)}}, false},           // saved 31 days ago, not read
        {"recent", {{"savedAt", at(29)}}, true},         // saved 29 days ago
        {"oldNoTime", {{"savedAt", QJsonValue()}}, false}, // no "savedAt": the file's time, 31 days ago
        {"newNoTime", {{"savedAt", "x"}}, true},         // no readable "savedAt": the file's time, now
    };
    for (const File& file : files) {
        writeState(file.chat, file.extra);
        // True for "oldNoTime" alone, which gives an explicit JSON null. Rows that do not mention
        // "savedAt" yield an undefined value, for which isNull() is false, so they keep the
        // default time.
        if (file.extra.value("savedAt").isNull()) {
            QJsonObject object = readJson(service_->stateFile(file.chat));
            object.remove("savedAt");
            QVERIFY(comments::writeStateJson(service_->stateFile(file.chat), object));
        }
    }
    // A file of the chat that is read, saved 31 days ago: in use, kept.
    writeState("live2", {{"savedAt", at(31)}, {"liveChatId", "live"}});
    QFile old(service_->stateFile("oldNoTime"));
    QVERIFY(old.open(QIODevice::ReadWrite));
    // Done after the last write, which would set the modification time to now. Qt needs the file
    // open to change its time.
    QVERIFY(old.setFileTime(QDateTime::fromMSecsSinceEpoch(now - 31 * kDay), QFileDevice::FileModificationTime));
    old.close();
    QVERIFY(platform::files::writeAtomic(service_->stateFile("broken"), "[1, 2"));
    QVERIFY(platform::files::writeAtomic(service_->stateFile("array"), "[1, 2]"));
    QVERIFY(platform::files::writeAtomic(service_->stateFolder() + "/other.json", "{}"));
    // Six files from the table plus live2, broken and array; other.json does not match the name
    // pattern.
    QCOMPARE(stateFiles().size(), 9);

    // The five are live, old, oldNoTime, broken and array. A file that is not a JSON object counts
    // as expired whatever its age.
    QCOMPARE(service_->purgeStateFiles(now), 5);
    for (const File& file : files)
        QVERIFY2(QFile::exists(service_->stateFile(file.chat)) == file.kept, qPrintable(file.chat));
    QVERIFY(QFile::exists(service_->stateFile("live2")));
    QVERIFY(!QFile::exists(service_->stateFile("broken")));
    QVERIFY(!QFile::exists(service_->stateFile("array")));
    QVERIFY(QFile::exists(service_->stateFolder() + "/other.json"));
    QCOMPARE(test::linesWith(QStringLiteral("Comments: 5 expired chat state file(s) deleted")).size(), 1);
    QCOMPARE(service_->purgeStateFiles(now), 0);

    // Once no source reads "live", its 31-day-old file goes too.
    QVERIFY(engine_->dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
    // With 0 the purge goes by the current time. Taken literally, 0 would put live2's save in the
    // future and the file would stay.
    QCOMPARE(service_->purgeStateFiles(0), 1);
    QVERIFY(!QFile::exists(service_->stateFile("live2")));
    fake_->release("/videos");
}

void CommentServiceTest::unwritableFolder()
{
    // The state folder's place is taken by a file: nothing can be written.
    QVERIFY(platform::files::writeAtomic(folder_->filePath("state"), "x"));
    service_->start();
    const QUuid key = connectedInput();
    QVERIFY(!key.isNull());
    service_->saveDue();
    QVERIFY(!test::linesWith(QStringLiteral("Comments: cannot write youtube-")).isEmpty());
    // The failed write is logged and costs nothing in memory: both super chats are still in the
    // queue.
    QCOMPARE(of(key).queue.items.size(), 2);
}

// Removing an account deletes the state files that were read with it. That includes chat1, whose
// input names a video and no channel, because without an API key it was read with A's token and
// its file records A.
void CommentServiceTest::accountRemoved()
{
    QVERIFY(test::useFake(*fake_));  // no key: videos read with the first account's token
    comments::YouTubeAuth& auth = *service_->auth();
    test::signIn(auth, folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    test::signIn(auth, folder_->filePath("secrets"), kChannelB, QStringLiteral("Channel B"));
    auth.setLinkedChannel(1, kChannelA);
    fake_->set("/liveBroadcasts", test::broadcastAnswer({"chatA"}));
    service_->start();
    const QUuid channelInput = add(QStringLiteral("SuperChat|Destination=1"));
    const QUuid videoInput = connectedInput();
    QVERIFY(!videoInput.isNull());
    QTRY_COMPARE(of(channelInput).liveChatId, QStringLiteral("chatA"));
    QTRY_COMPARE(of(channelInput).queue.items.size(), 2);
    QCOMPARE(service_->sourceOf(videoInput)->authAccount(), kChannelA);
    service_->saveDue();
    QCOMPARE(stateFiles().size(), 2);
    // No input reads this chat. The file is there to show that the deletion goes by the account
    // recorded in it.
    writeState("chatB", {{"account", kChannelB}});

    auth.removeAccount(kChannelA);
    // A's files go, B's stays; the inputs that used A lost their chat.
    QVERIFY(!QFile::exists(service_->stateFile("chatA")));
    QVERIFY(!QFile::exists(service_->stateFile("chat1")));
    QVERIFY(QFile::exists(service_->stateFile("chatB")));
    QCOMPARE(of(channelInput).status, CommentStatus::NotConnected);
    QCOMPARE(of(channelInput).statusText, QStringLiteral("송출 1에 연결한 YouTube 채널이 없습니다."));
    QVERIFY(of(channelInput).queue.items.isEmpty());
    // The channel input has nothing left to read, as its link went with the account. The video
    // input can fall back on the remaining account and so keeps its target.
    QCOMPARE(service_->sourceOf(channelInput), nullptr);
    // The video input is attached again and reads with B's token.
    QVERIFY(service_->sourceOf(videoInput));
    QTRY_COMPARE(of(videoInput).liveChatId, QStringLiteral("chat1"));
    QCOMPARE(service_->sourceOf(videoInput)->authAccount(), kChannelB);
    QCOMPARE(service_->targetKeys(), QStringList{QStringLiteral("v:") + kVideo});
}

void CommentServiceTest::clearAllData()
{
    comments::YouTubeAuth& auth = *service_->auth();
    test::signIn(auth, folder_->filePath("secrets"), kChannelA, QStringLiteral("Channel A"));
    auth.setLinkedChannel(2, kChannelA);
    service_->start();
    const QUuid key = connectedInput();
    QVERIFY(!key.isNull());
    service_->saveDue();
    writeState("other", {});
    QVERIFY(platform::files::writeAtomic(service_->stateFolder() + "/keep.txt", "x"));
    QCOMPARE(stateFiles().size(), 2);

    bool attachedBeforeSignal = false;
    // The lambda runs while the signal is being emitted, so it records whether the inputs already
    // have their sources again at that moment. Listeners may rely on that order.
    connect(service_.get(), &CommentService::dataCleared, this,
            [&] { attachedBeforeSignal = service_->sourceOf(key) != nullptr; });
    QSignalSpy cleared(service_.get(), &CommentService::dataCleared);
    service_->clearAllData();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(attachedBeforeSignal);
    QVERIFY(auth.accounts().isEmpty());
    QCOMPARE(auth.linkedChannel(2), QString());
    QVERIFY(stateFiles().isEmpty());
    // Deletion is limited to the service's own files; others in the same folder stay.
    QVERIFY(QFile::exists(service_->stateFolder() + "/keep.txt"));
    QVERIFY(of(key).queue.items.isEmpty());
    // Still empty although the source is attached, since its first answer can arrive only through
    // the event loop.
    QCOMPARE(of(key).liveChatId, QString());
    QCOMPARE(test::linesWith(QStringLiteral("Comments: all stored YouTube data deleted")).size(), 1);
    // Attached anew: the chat comes back from the service.
    QTRY_COMPARE(of(key).liveChatId, QStringLiteral("chat1"));
}

// A slot counts as a YouTube destination by its name or by the host in its URL, both regardless of
// case. Destination numbers are the slot index plus 1, so leaving out the Twitch slot gives 1, 3
// and 4, not 1, 2 and 3.
void CommentServiceTest::destinations()
{
    service_->start();
    comments::YouTubeAuth& auth = *service_->auth();
    // Stored without a sign-in, as destinations() needs just the title. Channel B gets no account
    // at all.
    auth.saveAccount({kChannelA, QStringLiteral("Channel A")});
    auth.setLinkedChannel(1, kChannelA);
    auth.setLinkedChannel(2, kChannelB);  // linked, but to no stream slot that goes to YouTube

    QSignalSpy changed(service_.get(), &CommentService::destinationsChanged);
    OutputConfig config = engine_->settings().outputs.config;
    auto& streams = config.streaming.streamSlots;
    streams[0].destination = QStringLiteral("YouTube - RTMPS");
    streams[0].label = QStringLiteral("  Main  ");
    streams[1].destination = QStringLiteral("Twitch");
    streams[1].url = QStringLiteral("rtmp://live.twitch.tv/app");
    streams[2].destination = QStringLiteral("Custom");
    streams[2].url = QStringLiteral("rtmps://a.rtmp.YouTube.COM/live2");
    // A label of spaces counts as none, so the name stays without a suffix; "  Main  " above is
    // trimmed to "Main".
    streams[2].label = QStringLiteral("   ");
    streams[3].destination = QStringLiteral("youtube HLS");
    streams[3].label = QStringLiteral("Backup");
    engine_->setOutputConfig(config);
    // How many signals one change of the output configuration causes is left open, unlike the
    // single one required for a new link below.
    QVERIFY(changed.size() >= 1);

    const QList<CommentDestination> got = service_->destinations();
    const QList<CommentDestination> expected{
        {1, QStringLiteral("송출 1 · Main"), QStringLiteral("YouTube - RTMPS"), kChannelA, QStringLiteral("Channel A")},
        {3, QStringLiteral("송출 3"), QStringLiteral("Custom"), QString(), QString()},
        {4, QStringLiteral("송출 4 · Backup"), QStringLiteral("youtube HLS"), QString(), QString()},
    };
    QCOMPARE(got, expected);
    changed.clear();
    auth.setLinkedChannel(4, kChannelA);
    QCOMPARE(changed.size(), 1);
    // Index 2 is the third entry, destination 4, because slot 2 is not in the list.
    QCOMPARE(service_->destinations().at(2).channelId, kChannelA);
}

void CommentServiceTest::destructorWritesPendingSaves()
{
    service_->start();
    const QUuid key = connectedInput();
    QVERIFY(!key.isNull());
    const QString file = service_->stateFile(QStringLiteral("chat1"));
    // Settles the save for m1 and m2, so that the one still pending at the destructor belongs to
    // "late".
    service_->saveDue();
    QVERIFY(QFile::remove(file));
    service_->onMessages(QStringLiteral("v:") + kVideo, {superChat(QStringLiteral("late"), 3000)});
    QVERIFY(!QFile::exists(file));
    // The event loop has not run since the message, so the file can come only from the destructor.
    // cleanup() resets the pointer again, which does nothing on an empty one.
    service_.reset();
    const CommentQueue queue = commentqueue::fromJson(readJson(file).value("queue").toObject());
    QVERIFY(commentqueue::find(queue, QStringLiteral("late")));
    // The whole queue is written, m1, m2 and "late", not just what was new.
    QCOMPARE(queue.items.size(), 3);
}

// Supplies an application object without a GUI; its event loop is what the timers and the waits
// above run on.
QTEST_GUILESS_MAIN(CommentServiceTest)
#include "tst_commentservice.moc"
