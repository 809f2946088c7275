// Comment inputs in the engine: AddInput of the comment kinds with its
// options and refusals, the comment service's report operations, the nine
// comment functions with their messages and card transitions, the "comments"
// element of presets and the comment attributes of the state document.
#include "api/state/statexml.h"
#include "comments/commentinput.h"
#include "comments/commentqueue.h"
#include "comments/commentsarea.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetxml.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "xmlattributes.h"

using namespace tolv;

namespace {

// Installs the factory that gives an engine its comments area. It has to run before the first Rig
// is built, because Rig dereferences the result of CommentsArea::of(engine) while its members are
// being initialised.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
}

// A video id of eleven characters, the length that the refusal of the Video option names. The
// tests use it bare and inside links.
const QString kVideo = QStringLiteral("dQw4w9WgXcQ");

// Builds a message whose author and text are derived from its id, so that tests can predict them:
// id "b" gives the text "text b", which the banned words "TEXT B" match later on. By default it is
// a super chat published at 1000.
CommentMessage message(const QString& id, qint64 published = 1000,
                       CommentMessage::Kind kind = CommentMessage::Kind::SuperChat)
{
    CommentMessage m;
    m.id = id;
    m.published = published;
    m.kind = kind;
    m.author = QStringLiteral("author ") + id;
    m.text = QStringLiteral("text ") + id;
    return m;
}

// An engine on a manual clock with the comments area, and spies on its
// change signals.
struct Rig {
    // The order of these members matters, since C++ initialises them as declared: the engine takes
    // the clock, the area is looked up in the engine, and the spies connect to it last. Because of
    // that the spies see nothing emitted while the engine is being built.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};
    comments::CommentsArea& area = *comments::CommentsArea::of(engine);
    QSignalSpy commentsChanged{&engine, &Engine::commentsChanged};
    QSignalSpy inputsChanged{&engine, &Engine::inputsChanged};
    QSignalSpy stateChanged{&engine, &Engine::stateChanged};

    // Runs a function by name as a caller of the engine would. An empty input leaves the choice to
    // the engine, which takes the input in Preview; tests with a single input rely on this.
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // Adds an input from an AddInput value and returns its key, or a null key when it is refused.
    // The message is handed out in both cases.
    QUuid add(const QString& value, QString* message = nullptr)
    {
        const FunctionResult r = call(QStringLiteral("AddInput"), QString(), value);
        if (message)
            *message = r.message;
        // The key is read only after success; after a refusal the engine's last added key would
        // not belong to this call.
        return r.ok ? engine.lastAddedKey() : QUuid();
    }
    // The key must belong to an existing input, as the result is dereferenced unchecked. The
    // return value is a reference, not a copy, so a test that needs the old settings has to copy
    // them first.
    const InputItem& item(const QUuid& key) { return *engine.input(key); }
    const CommentSettings& comments(const QUuid& key) { return item(key).comments; }
    // Sets the signal counts back to zero after a test's preparation, so that later counts cover
    // only the calls under test. Revisions are not affected.
    void clearSpies()
    {
        commentsChanged.clear();
        inputsChanged.clear();
        stateChanged.clear();
    }
    // A SuperChat input (number 1, the preview) whose queue holds a, b and c.
    QUuid superChats()
    {
        const QUuid key = add(QStringLiteral("Comments"));
        // The chat id is reported before the messages because a report of another chat empties the
        // queue. These two reports also raise the revision from 1 to 3, which later revision
        // checks count in.
        area.reportCommentStatus(key, CommentStatus::Connected, QString(), QStringLiteral("chat1"), QString());
        area.reportComments(key, {message(QStringLiteral("a"), 1), message(QStringLiteral("b"), 2),
                                  message(QStringLiteral("c"), 3)});
        clearSpies();
        return key;
    }
};

using test::attributesOf;

// The card of a comment input in one line: "on" or "off", the message on
// it, the animation and its start, and the leaving message.
QString card(const CommentSettings& c)
{
    // An example is "on b t3@200 out:a": b is on the card, swapped in at 200, while a leaves. In
    // the tests 0 stands for a steady card, 1 for coming in, 2 for going out and 3 for a swap. The
    // arguments are filled in one after another, so ids must not contain a percent sign with a
    // digit.
    return QStringLiteral("%1 %2 t%3@%4 out:%5")
        .arg(c.showing ? QStringLiteral("on") : QStringLiteral("off"), c.onAir.id)
        .arg(c.transition)
        .arg(c.transitionStart)
        .arg(c.outgoing.id);
}

} // namespace

// Each test that needs an engine builds its own Rig, so inputs, clock and signal counts do not
// carry over from one test or data row to the next.
class CommentsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row.
    void addInput_data();
    void addInput();
    void addInputKeepsVideoAsGiven();
    void reportStatus();
    void reportChatLines();
    void reportSuperChats();
    void restoreQueue();
    void expireKeepsCardAndCurrent();
    void resetData();
    void functionsNeedACommentInput();
    void nextPreviousAndCard();
    void showAndHide();
    void skipFunction();
    void hideMessage();
    void filterFunction();
    void setCommentProperty_data();
    void setCommentProperty();
    void setCommentPropertyTitlesAndNotices();
    void presetRoundTrip();
    void presetReadClamps_data();
    void presetReadClamps();
    void presetThroughTheEngine();
    void stateAttributes();
};

// AddInput of the comment kinds: the options, the Destination and Video
// rule and every refusal's message.
void CommentsTest::addInput_data()
{
    // A non-empty error marks a row that must be refused; its other columns are then fillers. The
    // values streamed into a row must follow the order and the types of these columns.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("delay");

    // The defaults of 8 lines and no delay are themselves under test: a row that omits them
    // expects a new input to have these values.
    auto ok = [](const char* name, const QString& value, const char* title, int destination, int lines = 8,
                 int delay = 0) {
        QTest::newRow(name) << value << QString() << QString::fromUtf8(title) << destination << lines << delay;
    };
    // Builds a refused row. Only the value and the exact message count, and addInput returns
    // before it would look at the fillers.
    auto bad = [](const char* name, const QString& value, const QString& error) {
        QTest::newRow(name) << value << error << QString() << 0 << 0 << 0;
    };
    // With neither Destination nor Video the input takes destination 1.
    ok("bare kind", QStringLiteral("Comments"), "YouTube Super Chats", 1);
    ok("kind in any case", QStringLiteral("youtubechat"), "YouTube Super Chats", 1);
    ok("singular kind", QStringLiteral("Comment|"), "YouTube Super Chats", 1);
    // A piece without an equals sign is read as the mode, so "Chat" alone does the work of
    // Mode=Chat.
    ok("bare word is the mode", QStringLiteral("Comments|Chat|Destination=1|Lines=10|Delay=5"), "YouTube Live Chat",
       1, 10, 5);
    // A video given alone moves the destination from its default of 1 to 0, which stands for the
    // video.
    ok("video without destination", QStringLiteral("YouTubeChat|Video=https://www.youtube.com/live/%1").arg(kVideo),
       "YouTube Super Chats", 0);
    // An explicit destination wins over that rule: 3 stays 3 although a video is given too.
    ok("destination with video", QStringLiteral("Comments|Destination=3|Video=%1").arg(kVideo), "YouTube Super Chats",
       3);
    // Destination 0 is accepted here only because a video comes with it. The lower-case option
    // name shows that case does not matter.
    ok("destination 0 with video", QStringLiteral("Comments|destination=0|Video=%1").arg(kVideo),
       "YouTube Super Chats", 0);
    // Empty and blank pieces between the bars are skipped, not refused, and LiveChat is another
    // word for the Chat mode.
    ok("blank pieces", QStringLiteral("Comments| |Mode=LiveChat||"), "YouTube Live Chat", 1);
    // The upper bounds are themselves allowed values.
    ok("bounds", QStringLiteral("Comments|Lines=30|Width=1920|Delay=30"), "YouTube Super Chats", 1, 30, 30);

    // 0 lies within the range of Destination, so this is refused by the rule across both options,
    // with a message other than the one for 6.
    bad("destination 0 alone", QStringLiteral("Comments|Destination=0"),
        QStringLiteral("Comments need Destination=1-5 or Video=<live URL or video id>."));
    bad("mode", QStringLiteral("Comments|Mode=Chats"), QStringLiteral("Mode must be SuperChat or Chat."));
    // A bare word is taken for a mode, so it gets the message about modes and not the one about
    // unknown options.
    bad("bare word not a mode", QStringLiteral("Comments|Stream"), QStringLiteral("Mode must be SuperChat or Chat."));
    bad("destination 6", QStringLiteral("Comments|Destination=6"),
        QStringLiteral("Destination must be 0-5 (1-5 = Stream 1-5, 0 = Video)."));
    bad("video", QStringLiteral("Comments|Video=https://example.com/x"),
        QStringLiteral("Video must be a YouTube live URL or an 11-character video id."));
    bad("template", QStringLiteral("Comments|Template=Card"),
        QStringLiteral("Unknown card template: Card (zevo.comment.card, zevo.comment.bar, zevo.comment.bubble)."));
    bad("filter", QStringLiteral("Comments|Filter=Some"), QStringLiteral("Filter must be All, Major or SuperChat."));
    bad("lines 31", QStringLiteral("Comments|Lines=31"), QStringLiteral("Lines must be 1-30."));
    bad("lines 0", QStringLiteral("Comments|Lines=0"), QStringLiteral("Lines must be 1-30."));
    bad("width abc", QStringLiteral("Comments|Width=abc"), QStringLiteral("Width must be 200-1920."));
    bad("width 199", QStringLiteral("Comments|Width=199"), QStringLiteral("Width must be 200-1920."));
    bad("delay", QStringLiteral("Comments|Delay=31"), QStringLiteral("Delay must be 0-30 (seconds)."));
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, a permitted
    // delay, so this row catches a conversion that loses the upper bits.
    bad("delay beyond 32 bits", QStringLiteral("Comments|Delay=4294967296"),
        QStringLiteral("Delay must be 0-30 (seconds)."));
    // A word that is not a switch value makes the whole piece an unknown option. TRUE, 1 and false
    // are accepted in addInputKeepsVideoAsGiven.
    bad("switch word", QStringLiteral("Comments|Stickers=yes"), QStringLiteral("Unknown comments option: Stickers=yes"));
    bad("switch on", QStringLiteral("Comments|Avatars=On"), QStringLiteral("Unknown comments option: Avatars=On"));
    // The message repeats the piece whole, including the second equals sign.
    bad("unknown name", QStringLiteral("Comments|Colour=red=dark"),
        QStringLiteral("Unknown comments option: Colour=red=dark"));
    // Both values are out of range, but the message reports just Lines, which stands first.
    bad("first refusal wins", QStringLiteral("Comments|Lines=99|Width=1"), QStringLiteral("Lines must be 1-30."));
}

// Runs one row on a new engine. A refusal must give the exact message and leave no input behind;
// otherwise the new input's settings are compared with the row.
void CommentsTest::addInput()
{
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QString, title);
    QFETCH(int, destination);
    QFETCH(int, lines);
    QFETCH(int, delay);
    Rig rig;
    QString message;
    const QUuid key = rig.add(value, &message);
    if (!error.isEmpty()) {
        QVERIFY(key.isNull());
        QCOMPARE(message, error);
        QVERIFY(rig.engine.state().inputs.isEmpty());
        // The remaining columns of a refused row are fillers, and there is no input to look up
        // with the null key.
        return;
    }
    QVERIFY2(!key.isNull(), qPrintable(message));
    const InputItem& item = rig.item(key);
    QCOMPARE(item.type, InputType::Comments);
    QCOMPARE(item.title, title);
    const CommentSettings& c = item.comments;
    // The table has no column for the mode. It is derived from the title, since each of the two
    // default titles belongs to one mode.
    QCOMPARE(c.mode, title == QLatin1String("YouTube Live Chat") ? CommentMode::Chat : CommentMode::SuperChat);
    QCOMPARE(c.destination, destination);
    QCOMPARE(c.lines, lines);
    QCOMPARE(c.delay, delay);
    // A new input starts unconnected; a connection shows only once a status has been reported.
    QCOMPARE(c.status, CommentStatus::NotConnected);
    QCOMPARE(c.platform, QStringLiteral("YouTube"));
    QCOMPARE(c.cardTemplate, QStringLiteral("zevo.comment.card"));
}

void CommentsTest::addInputKeepsVideoAsGiven()
{
    Rig rig;
    const QString link = QStringLiteral("https://youtu.be/%1?si=x").arg(kVideo);
    // The spaces around the link test the trimming, and its "?si=x" tests that only the first
    // equals sign parts name from value. TRUE and 1 are two ways to turn a switch on.
    const QUuid key = rig.add(QStringLiteral(
        "Comments|Video= %1 |Template=zevo.comment.bubble|Stickers=TRUE|Memberships=1|Avatars=false|Filter=major|"
        "Banned=spam; Spam, scam|Width=800").arg(link));
    QVERIFY(!key.isNull());
    const CommentSettings& c = rig.comments(key);
    // The link is stored as typed, not reduced to the video id within it.
    QCOMPARE(c.video, link);
    QCOMPARE(c.cardTemplate, QStringLiteral("zevo.comment.bubble"));
    QVERIFY(c.stickers);
    QVERIFY(c.memberships);
    QVERIFY(!c.avatars);
    QCOMPARE(c.filter, CommentFilter::Major);
    // Semicolons and commas both separate words, spaces are trimmed, and repeats are dropped
    // without regard to case. "spam; Spam, scam" therefore leaves two words, the first in its
    // first spelling.
    QCOMPARE(c.banned, (QStringList{"spam", "scam"}));
    QCOMPARE(c.width, 800);
}

// Follows the status reports for one input: which are ignored, which count as a change, and what a
// change of chat clears. Changes are recognised by the revision and by the number of notices.
void CommentsTest::reportStatus()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments"));
    const QUuid other = rig.add(QStringLiteral("Colour"));
    rig.clearSpies();

    // Reports for an input of another kind, or for a key that no input has, are dropped without a
    // notice.
    rig.area.reportCommentStatus(other, CommentStatus::Connected, QString(), QStringLiteral("x"), QString());
    rig.area.reportCommentStatus(QUuid::createUuid(), CommentStatus::Connected, QString(), QString(), QString());
    QCOMPARE(rig.commentsChanged.count(), 0);

    rig.area.reportCommentStatus(key, CommentStatus::Connected, QStringLiteral("ok"), QStringLiteral("chat1"),
                                 QStringLiteral("Channel"));
    QCOMPARE(rig.commentsChanged.count(), 1);
    QCOMPARE(rig.commentsChanged.first().first().toUuid(), key);
    QCOMPARE(rig.stateChanged.count(), 1);
    // A status is part of the state but not of the input list, so listeners to the list are not
    // told.
    QCOMPARE(rig.inputsChanged.count(), 0);
    const qint64 revision = rig.comments(key).revision;
    // A new input has revision 1, and this first change makes it 2.
    QCOMPARE(revision, qint64(2));
    QCOMPARE(rig.comments(key).liveChatId, QStringLiteral("chat1"));
    QCOMPARE(rig.comments(key).channelTitle, QStringLiteral("Channel"));

    // The same status again, with an empty or the same title: nothing.
    rig.area.reportCommentStatus(key, CommentStatus::Connected, QStringLiteral("ok"), QStringLiteral("chat1"), QString());
    // An empty chat id means that none was given. It neither clears the stored "chat1" nor counts
    // as a change.
    rig.area.reportCommentStatus(key, CommentStatus::Connected, QStringLiteral("ok"), QString(),
                                 QStringLiteral("Channel"));
    QCOMPARE(rig.commentsChanged.count(), 1);
    QCOMPARE(rig.comments(key).revision, revision);

    // A new title alone is a change; an empty one keeps the stored title.
    rig.area.reportCommentStatus(key, CommentStatus::Connected, QStringLiteral("ok"), QString(), QStringLiteral("New"));
    QCOMPARE(rig.comments(key).channelTitle, QStringLiteral("New"));
    rig.area.reportCommentStatus(key, CommentStatus::Error, QStringLiteral("lost"), QString(), QString());
    QCOMPARE(rig.comments(key).channelTitle, QStringLiteral("New"));
    QCOMPARE(rig.comments(key).status, CommentStatus::Error);
    // Three notices in all: the first report, the new title and the error. The two repeated
    // reports added none.
    QCOMPARE(rig.commentsChanged.count(), 3);

    // Another chat empties the queue and the chat lines; the card's message stays.
    rig.area.reportComments(key, {message(QStringLiteral("a"))});
    // Showing works although the status is Error, and the shown message stays in the queue as an
    // entry.
    QCOMPARE(rig.call(QStringLiteral("CommentNext"), QStringLiteral("1")).ok, true);
    QCOMPARE(rig.comments(key).queue.items.size(), 1);
    // Status and text are as before, so the new chat id is the only reason for this report to take
    // effect.
    rig.area.reportCommentStatus(key, CommentStatus::Error, QStringLiteral("lost"), QStringLiteral("chat2"), QString());
    const CommentSettings& c = rig.comments(key);
    QCOMPARE(c.liveChatId, QStringLiteral("chat2"));
    QVERIFY(c.queue.items.isEmpty());
    QVERIFY(c.queue.history.isEmpty());
    // The card holds its own message, not a reference into the queue, so emptying the queue does
    // not take it off the air.
    QCOMPARE(c.onAir.id, QStringLiteral("a"));
    QVERIFY(c.showing);
}

// Checks the line list of a live chat input: lines without an id and repeats are left out, the
// list holds 200 lines, and a line's arrival time comes from the engine's clock.
void CommentsTest::reportChatLines()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments|Chat"));
    // Differs from every publishing time in the batch, so a line stamped with the published time
    // would be noticed.
    rig.clock->set(500);
    QList<CommentMessage> first;
    for (int i = 0; i < 200; ++i)
        first.append(message(QStringLiteral("m%1").arg(i), i, CommentMessage::Kind::Text));
    first.append(message(QString()));  // no id: no line
    first.append(message(QStringLiteral("m5")));  // a repeat within the batch
    rig.clearSpies();
    rig.area.reportComments(key, first);
    // The batch has 202 messages: m0 to m199, one without an id and the repeated m5. The last two
    // add no line, which leaves 200.
    QCOMPARE(rig.comments(key).chat.size(), 200);
    QCOMPARE(rig.comments(key).chat.first().arrived, qint64(500));
    // A batch gives one notice, however many lines it adds.
    QCOMPARE(rig.commentsChanged.count(), 1);

    // Ids already shown as lines change nothing.
    const qint64 revision = rig.comments(key).revision;
    // The first and the last line's ids are tried, so the search for repeats has to cover the
    // whole list. The empty batch after it must also leave the revision alone.
    rig.area.reportComments(key, {message(QStringLiteral("m0")), message(QStringLiteral("m199"))});
    rig.area.reportComments(key, {});
    QCOMPARE(rig.comments(key).revision, revision);
    QCOMPARE(rig.commentsChanged.count(), 1);

    // The 201st line pushes the oldest out.
    rig.clock->set(900);
    rig.area.reportComments(key, {message(QStringLiteral("new"), 9, CommentMessage::Kind::Text)});
    const CommentSettings& c = rig.comments(key);
    // With 200 lines present, one more drops m0, so the size stays and m1 becomes the first.
    QCOMPARE(c.chat.size(), 200);
    QCOMPARE(c.chat.first().message.id, QStringLiteral("m1"));
    // "new" was published at 9, earlier than most lines, yet it stands last: lines keep the order
    // of arrival and are not sorted by publishing time.
    QCOMPARE(c.chat.last().message.id, QStringLiteral("new"));
    QCOMPARE(c.chat.last().arrived, qint64(900));
    QVERIFY(c.queue.items.isEmpty());
    QCOMPARE(rig.commentsChanged.count(), 2);
}

// Checks what a super chat input takes into its queue. Kinds that are switched off leave no trace,
// while banned messages are kept and marked.
void CommentsTest::reportSuperChats()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments|Banned=spam"));
    rig.clearSpies();
    using K = CommentMessage::Kind;
    // Text messages and, without their switches, stickers and memberships
    // are not queue material.
    rig.area.reportComments(key, {message(QStringLiteral("t"), 1, K::Text), message(QStringLiteral("s"), 2, K::SuperSticker),
                                  message(QStringLiteral("g"), 3, K::Gift)});
    QVERIFY(rig.comments(key).queue.items.isEmpty());
    QVERIFY(rig.comments(key).chat.isEmpty());
    // Still the revision from creation, as a batch in which nothing is accepted is no change.
    QCOMPARE(rig.comments(key).revision, qint64(1));
    QCOMPARE(rig.commentsChanged.count(), 0);

    CommentMessage spam = message(QStringLiteral("p"), 5);
    // The input bans "spam" in lower case, so the match must ignore case and find the word within
    // a longer text.
    spam.text = QStringLiteral("SPAM here");
    rig.area.reportComments(key, {message(QStringLiteral("a"), 4), spam, message(QStringLiteral("t2"), 6, K::Text)});
    const CommentSettings& c = rig.comments(key);
    // The entries are a and p. The text message t2 is left out even when it arrives together with
    // accepted ones.
    QCOMPARE(c.queue.items.size(), 2);
    QVERIFY(commentqueue::find(c.queue, QStringLiteral("p"))->banned);
    // The banned p stays in the queue but does not count as waiting, which leaves only a.
    QCOMPARE(commentqueue::pendingCount(c.queue), 1);
    QCOMPARE(rig.commentsChanged.count(), 1);
    rig.area.reportComments(key, {message(QStringLiteral("a"), 4)});
    QCOMPARE(rig.commentsChanged.count(), 1);

    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("Stickers,True")).ok);
    // This sticker was turned away above. It can enter now because its id was not remembered then.
    rig.area.reportComments(key, {message(QStringLiteral("s"), 2, K::SuperSticker)});
    QVERIFY(commentqueue::find(rig.comments(key).queue, QStringLiteral("s")));
}

// Builds a stored queue by hand, passes it through JSON and merges it into an input that has
// already received messages. The two sides overlap in a, which the store knows only by id and the
// input knows with its content.
void CommentsTest::restoreQueue()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments|Banned=bad"));
    rig.area.reportCommentStatus(key, CommentStatus::Connected, QString(), QStringLiteral("chat1"), QString());
    // What arrived before the stored queue came back.
    rig.area.reportComments(key, {message(QStringLiteral("a"), 10), message(QStringLiteral("c"), 30)});

    CommentQueue stored;
    CommentMessage b = message(QStringLiteral("b"), 20);
    b.text = QStringLiteral("bad words");
    commentqueue::add(stored, {message(QStringLiteral("a"), 10), b}, {});
    // Gives a the state Shown in the stored queue and makes it the current message; the state is
    // what the merge has to bring back.
    commentqueue::show(stored, QStringLiteral("a"));
    // a was published at 10, before the limit of 15, but the current message keeps its content.
    QCOMPARE(commentqueue::forgetContentBefore(stored, 15), 0);  // a is current
    stored.current.clear();
    // With no current message left, a loses its content, while b, published at 20, is newer than
    // the limit and stays.
    QCOMPARE(commentqueue::forgetContentBefore(stored, 15), 1);
    const CommentQueue fromFile = commentqueue::fromJson(commentqueue::toJson(stored, 0, true));
    // The id outlives the content, also through the file form, so a message that comes again can
    // still be recognised.
    QVERIFY(fromFile.ids.contains(QStringLiteral("a")));

    rig.clearSpies();
    // A stored queue is taken only when its chat id equals the input's "chat1". Another id and an
    // empty one are both ignored without a notice.
    rig.area.restoreCommentQueue(key, QStringLiteral("other"), fromFile);
    rig.area.restoreCommentQueue(key, QString(), fromFile);
    QCOMPARE(rig.commentsChanged.count(), 0);

    rig.area.restoreCommentQueue(key, QStringLiteral("chat1"), fromFile);
    QCOMPARE(rig.commentsChanged.count(), 1);
    const CommentQueue& q = rig.comments(key).queue;
    QStringList order;
    for (const CommentQueue::Entry& e : q.items)
        order.append(e.message.id);
    // a appears once although both sides know it, and the order follows the publishing times 10,
    // 20 and 30 rather than which side an entry came from.
    QCOMPARE(order, (QStringList{"a", "b", "c"}));
    // a has its content back with its stored state; b is banned by the input's words.
    QCOMPARE(commentqueue::find(q, QStringLiteral("a"))->state, CommentQueue::State::Shown);
    // The text comes from the live message, as the stored side had already forgotten it.
    QCOMPARE(commentqueue::find(q, QStringLiteral("a"))->message.text, QStringLiteral("text a"));
    QVERIFY(commentqueue::find(q, QStringLiteral("b"))->banned);
    // The bare id is given up once a is a full entry again; otherwise a would be held twice.
    QVERIFY(q.ids.isEmpty());
    // Only c waits: a has been shown and b is banned.
    QCOMPARE(commentqueue::pendingCount(q), 1);
}

// Expires old content on a super chat input and a chat input together. Their messages were
// published between 1 and 50, so the limit of 100 covers all of them and whatever remains is there
// by an exception.
void CommentsTest::expireKeepsCardAndCurrent()
{
    Rig rig;
    const QUuid super = rig.superChats();
    const QUuid chat = rig.add(QStringLiteral("Comments|Chat"));
    rig.area.reportComments(chat, {message(QStringLiteral("x"), 1, CommentMessage::Kind::Text),
                                   message(QStringLiteral("y"), 50, CommentMessage::Kind::Text)});
    QVERIFY(rig.call(QStringLiteral("CommentNext"), QStringLiteral("1")).ok);  // a on air
    QVERIFY(rig.call(QStringLiteral("CommentNext"), QStringLiteral("1")).ok);  // swap to b, a leaving
    QCOMPARE(rig.comments(super).outgoing.id, QStringLiteral("a"));
    rig.clearSpies();

    // While the card shows, the leaving message stays.
    rig.area.expireCommentData(100);
    // One notice for each input that changed: the super chat input and the chat input.
    QCOMPARE(rig.commentsChanged.count(), 2);
    {
        const CommentSettings& c = rig.comments(super);
        // Only the current b keeps its entry. a and c shrink to bare ids, which gives the two ids
        // checked below.
        QCOMPARE(c.queue.items.size(), 1);
        QCOMPARE(c.queue.items.first().message.id, QStringLiteral("b"));
        QCOMPARE(c.queue.ids.size(), 2);
        QCOMPARE(c.onAir.id, QStringLiteral("b"));
        QCOMPARE(c.outgoing.id, QStringLiteral("a"));
        // Chat lines have no such exception, so both x and y go.
        QCOMPARE(rig.comments(chat).chat.size(), 0);
    }
    // Nothing older is left: no notice.
    rig.area.expireCommentData(100);
    QCOMPARE(rig.commentsChanged.count(), 2);

    QVERIFY(rig.call(QStringLiteral("CommentHide"), QStringLiteral("1")).ok);
    rig.clearSpies();
    // With the card off, the leaving message has no more use and is dropped as well.
    rig.area.expireCommentData(100);
    // Only the super chat input changes this time, since the chat input is already empty.
    QCOMPARE(rig.commentsChanged.count(), 1);
    const CommentSettings& c = rig.comments(super);
    QVERIFY(c.outgoing.id.isEmpty());
    // The card's own message is kept even while the card is off, so CommentShow can bring it back.
    QCOMPARE(c.onAir.id, QStringLiteral("b"));
    QCOMPARE(c.queue.current, QStringLiteral("b"));
    QCOMPARE(c.queue.items.size(), 1);
}

// A reset clears what came from the chat, including the card, the chat id and the channel title,
// but leaves the reported status and its text.
void CommentsTest::resetData()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    rig.area.reportCommentStatus(key, CommentStatus::Connected, QStringLiteral("ok"), QString(), QStringLiteral("Ch"));
    rig.clearSpies();
    rig.area.resetCommentData(key);
    const CommentSettings& c = rig.comments(key);
    // Compared whole with a new queue, so that entries left over would show.
    QVERIFY(c.queue == CommentQueue());
    QVERIFY(c.onAir.id.isEmpty());
    QVERIFY(!c.showing);
    QCOMPARE(c.transition, 0);
    QVERIFY(c.liveChatId.isEmpty());
    QVERIFY(c.channelTitle.isEmpty());
    QCOMPARE(c.status, CommentStatus::Connected);
    QCOMPARE(c.statusText, QStringLiteral("ok"));
    QCOMPARE(rig.commentsChanged.count(), 1);
}

// The common steps: the input to act on, and the SuperChat-only functions.
void CommentsTest::functionsNeedACommentInput()
{
    Rig rig;
    QCOMPARE(rig.call(QStringLiteral("CommentNext")).message, QStringLiteral("No input in Preview."));
    // The two Colour inputs take the numbers 1 and 2, which makes the chat input number 3 in the
    // calls below.
    rig.add(QStringLiteral("Colour"));
    rig.add(QStringLiteral("Colour"));
    const QUuid chat = rig.add(QStringLiteral("Comments|Chat"));
    rig.area.reportComments(chat, {message(QStringLiteral("m"), 1, CommentMessage::Kind::Text)});
    QCOMPARE(rig.call(QStringLiteral("CommentNext"), QStringLiteral("2")).message,
             QStringLiteral("Input 2 is not a comments input."));
    QCOMPARE(rig.call(QStringLiteral("CommentHideMessage"), QStringLiteral("9"), QStringLiteral("m")).message,
             QStringLiteral("Input not found: 9"));
    // The message gives the name as it was typed, so the lower-case "commentprevious" comes back
    // in lower case although the function was found.
    for (const char* name : {"CommentNext", "commentprevious", "CommentShow", "CommentHide", "CommentSkip"}) {
        const FunctionResult r = rig.call(QLatin1String(name), QStringLiteral("3"));
        QVERIFY(!r.ok);
        QCOMPARE(r.message,
                 QStringLiteral("Input 3 shows the live chat; %1 is for super chat inputs.").arg(QLatin1String(name)));
    }
    // Unlike the five functions above, this one works on live chat inputs too. It marks the line
    // as hidden and leaves it in the list.
    const FunctionResult hide = rig.call(QStringLiteral("CommentHideMessage"), QStringLiteral("3"), QStringLiteral("m"));
    QVERIFY(hide.ok);
    QCOMPARE(hide.message, QStringLiteral("Function completed successfully."));
    QVERIFY(rig.comments(chat).chat.first().hidden);
}

// Walks through the queue with the clock moved before most steps, so that the start time in the
// card line shows which step set it.
void CommentsTest::nextPreviousAndCard()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QCOMPARE(rig.call(QStringLiteral("CommentPrevious")).message,
             QStringLiteral("There is no earlier super chat to show."));

    rig.clock->set(100);
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    // The card was empty, so a comes in and nothing leaves.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on a t1@100 out:"));
    QCOMPARE(rig.commentsChanged.count(), 1);
    QCOMPARE(rig.stateChanged.count(), 1);

    rig.clock->set(200);
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    // The card was already on, so this is a swap: b arrives, a becomes the leaving message, and
    // the start moves to 200.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on b t3@200 out:a"));

    rig.clock->set(300);
    QVERIFY(rig.call(QStringLiteral("CommentPrevious")).ok);
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on a t3@300 out:b"));
    QCOMPARE(rig.comments(key).queue.current, QStringLiteral("a"));
    // Goes on to c, not back to b: b has been shown and no longer waits. That is why the skip and
    // the next call that follow find nothing waiting.
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentSkip")).message.startsWith(QLatin1String("No super chat")));
    QCOMPARE(rig.call(QStringLiteral("CommentNext")).message, QStringLiteral("No super chat is waiting."));
    QCOMPARE(rig.comments(key).revision, qint64(1 + 2 + 4));  // created, status, batch; four moves
}

// Follows the card through hiding and showing, with and without an id, and checks when the
// animation restarts and when its start is kept.
void CommentsTest::showAndHide()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QCOMPARE(rig.call(QStringLiteral("CommentShow")).message,
             QStringLiteral("Nothing to show yet (CommentNext shows the first super chat)."));
    // The id is trimmed before the search, as the message shows it without its spaces.
    QCOMPARE(rig.call(QStringLiteral("CommentShow"), QString(), QStringLiteral(" zz ")).message,
             QStringLiteral("No super chat with id zz."));
    // Hiding an empty card succeeds and changes nothing.
    QVERIFY(rig.call(QStringLiteral("CommentHide")).ok);
    QCOMPARE(rig.commentsChanged.count(), 0);

    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);  // b on, swap
    rig.clock->set(1000);
    QVERIFY(rig.call(QStringLiteral("CommentHide")).ok);
    // Hiding changes the animation and its start but keeps both messages, so a is still named as
    // leaving.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("off b t2@1000 out:a"));
    rig.clock->set(2000);
    QVERIFY(rig.call(QStringLiteral("CommentShow")).ok);
    // Showing again brings back b with a new start and clears a, which is no longer on its way
    // out.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on b t1@2000 out:"));
    // Shown already: success without a change.
    const qint64 revision = rig.comments(key).revision;
    rig.clearSpies();
    QVERIFY(rig.call(QStringLiteral("CommentShow")).ok);
    QCOMPARE(rig.comments(key).revision, revision);
    QCOMPARE(rig.commentsChanged.count(), 0);

    // The message on the card by id: steady, the start kept.
    rig.clock->set(3000);
    QVERIFY(rig.call(QStringLiteral("CommentShow"), QString(), QStringLiteral("b")).ok);
    // The clock stands at 3000, yet the start remains 2000: the message is already visible and
    // must not animate in again.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on b t0@2000 out:"));
    // The count is 2 from CommentNext and the show by id. Bringing the card back without an id did
    // not count as another showing.
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("b"))->shown, 2);
    // The same while the card is off: in from now.
    QVERIFY(rig.call(QStringLiteral("CommentHide")).ok);
    rig.clock->set(4000);
    QVERIFY(rig.call(QStringLiteral("CommentShow"), QString(), QStringLiteral("b")).ok);
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on b t1@4000 out:"));
    // A skipped, blocked message can still be shown by id.
    QVERIFY(rig.call(QStringLiteral("CommentSkip"), QString(), QStringLiteral("c")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), QString(), QStringLiteral("c")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentShow"), QString(), QStringLiteral("c")).ok);
    // The clock has not moved since the last step, so the swap also starts at 4000.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("on c t3@4000 out:b"));
}

void CommentsTest::skipFunction()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);  // a shown
    // a has been shown and therefore no longer waits, so it gets the same refusal as an id that
    // does not exist.
    QCOMPARE(rig.call(QStringLiteral("CommentSkip"), QString(), QStringLiteral("a")).message,
             QStringLiteral("No waiting super chat with id a."));
    QCOMPARE(rig.call(QStringLiteral("CommentSkip"), QString(), QStringLiteral("zz")).message,
             QStringLiteral("No waiting super chat with id zz."));
    rig.clearSpies();
    // Without an id the first waiting entry is skipped, which is b now that a has been shown.
    QVERIFY(rig.call(QStringLiteral("CommentSkip")).ok);  // b
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("b"))->state, CommentQueue::State::Skipped);
    QCOMPARE(rig.commentsChanged.count(), 1);
    // Skipping never touches the card.
    QCOMPARE(rig.comments(key).onAir.id, QStringLiteral("a"));
    QVERIFY(rig.comments(key).showing);
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), QString(), QStringLiteral("c")).ok);
    // c is blocked and so does not count as waiting when no id is given.
    QCOMPARE(rig.call(QStringLiteral("CommentSkip")).message, QStringLiteral("No super chat is waiting."));
    // "all" reaches further than the plain call and also takes blocked entries.
    QVERIFY(rig.call(QStringLiteral("CommentSkip"), QString(), QStringLiteral("all")).ok);  // the blocked c
    QCOMPARE(commentqueue::find(rig.comments(key).queue, QStringLiteral("c"))->state, CommentQueue::State::Skipped);
    // The word is accepted in any case. It is refused because the previous call left nothing to
    // skip.
    QCOMPARE(rig.call(QStringLiteral("CommentSkip"), QString(), QStringLiteral("ALL")).message,
             QStringLiteral("No super chat is waiting."));
}

void CommentsTest::hideMessage()
{
    Rig rig;
    const QUuid key = rig.superChats();
    // A value of spaces only counts as missing.
    QCOMPARE(rig.call(QStringLiteral("CommentHideMessage"), QString(), QStringLiteral("  ")).message,
             QStringLiteral("Value (message id) is required."));
    QCOMPARE(rig.call(QStringLiteral("CommentUnhideMessage"), QString(), QStringLiteral("zz")).message,
             QStringLiteral("No message with id zz."));

    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);  // a on the card
    rig.clock->set(500);
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), QString(), QStringLiteral("b")).ok);
    QVERIFY(rig.comments(key).showing);  // another message: the card stays
    // Blocking the message on the card also takes the card off, with the same animation that
    // CommentHide would start.
    QVERIFY(rig.call(QStringLiteral("CommentHideMessage"), QString(), QStringLiteral("a")).ok);
    QVERIFY(commentqueue::find(rig.comments(key).queue, QStringLiteral("a"))->blocked);
    QCOMPARE(card(rig.comments(key)), QStringLiteral("off a t2@500 out:"));
    QVERIFY(rig.call(QStringLiteral("CommentUnhideMessage"), QString(), QStringLiteral("a")).ok);
    QVERIFY(!commentqueue::find(rig.comments(key).queue, QStringLiteral("a"))->blocked);
    // Unblocking removes the mark only; the card stays off until something shows it again.
    QCOMPARE(card(rig.comments(key)), QStringLiteral("off a t2@500 out:"));
    // b is blocked, so c comes next.
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    // a is unblocked but has already been shown, so it does not come up again either.
    QCOMPARE(rig.comments(key).onAir.id, QStringLiteral("c"));
}

void CommentsTest::filterFunction()
{
    Rig rig;
    // The value is checked before the input: no comment input is needed for this message.
    QCOMPARE(rig.call(QStringLiteral("CommentFilter"), QStringLiteral("7"), QStringLiteral("Everything")).message,
             QStringLiteral("Value must be All, Major or SuperChat."));
    const QUuid key = rig.add(QStringLiteral("Comments|Chat"));
    rig.clearSpies();
    // The value is trimmed and read in any case, and the function accepts a live chat input as
    // well.
    QVERIFY(rig.call(QStringLiteral("CommentFilter"), QString(), QStringLiteral(" superchat ")).ok);
    QCOMPARE(rig.comments(key).filter, CommentFilter::SuperChat);
    QCOMPARE(rig.commentsChanged.count(), 1);
    QCOMPARE(rig.inputsChanged.count(), 0);
}

void CommentsTest::setCommentProperty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("inputs");  // notified as an input-list change
    const QString pair = QStringLiteral("Value must be \"<Property>,<value>\".");
    QTest::newRow("no comma") << QStringLiteral("Lines") << pair << false;
    QTest::newRow("empty") << QString() << pair << false;
    // The property name is accepted in any case, and the space after the comma is trimmed.
    QTest::newRow("lines") << QStringLiteral("lines, 12") << QString() << false;
    // Only the first comma separates name from value, so the list "a,b" arrives whole.
    QTest::newRow("banned keeps its commas") << QStringLiteral("Banned,a,b") << QString() << false;
    QTest::newRow("refused value") << QStringLiteral("Lines,31") << QStringLiteral("Lines must be 1-30.") << false;
    // The refusal writes the pair as name=value, the form that AddInput uses for its options.
    QTest::newRow("unknown") << QStringLiteral("Speed,2") << QStringLiteral("Unknown comments option: Speed=2") << false;
    // The input has no video, so destination 0 would leave it without a source of comments.
    QTest::newRow("destination 0 without video")
        << QStringLiteral("Destination,0")
        << QStringLiteral("Comments need Destination=1-5 or Video=<live URL or video id>.") << false;
    // Video, destination and mode are the properties here whose change is also announced as a
    // change of the input list.
    QTest::newRow("video") << QStringLiteral("Video,%1").arg(kVideo) << QString() << true;
    QTest::newRow("destination") << QStringLiteral("Destination,2") << QString() << true;
    QTest::newRow("mode") << QStringLiteral("Mode,Chat") << QString() << true;
    // The mode is the one the input already has, so the list is not notified. The call still
    // succeeds and raises the revision like any other.
    QTest::newRow("same mode") << QStringLiteral("Mode,SuperChats") << QString() << false;
}

void CommentsTest::setCommentProperty()
{
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(bool, inputs);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Comments"));
    rig.clearSpies();
    // Taken as a copy on purpose: a reference could follow the change and would then be compared
    // with itself.
    const CommentSettings before = rig.comments(key);
    const FunctionResult r = rig.call(QStringLiteral("SetCommentProperty"), QString(), value);
    if (!error.isEmpty()) {
        QCOMPARE(r.message, error);
        QVERIFY(rig.comments(key) == before);
        QCOMPARE(rig.commentsChanged.count(), 0);
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.comments(key).revision, before.revision + 1);
    QCOMPARE(rig.commentsChanged.count(), 1);
    QCOMPARE(rig.inputsChanged.count(), inputs ? 1 : 0);
    // One state notice is expected even when the input list is notified too.
    QCOMPARE(rig.stateChanged.count(), 1);
    // The test is case-sensitive and matches only the row "lines, 12"; the refused rows have
    // already returned.
    if (value.startsWith(QLatin1String("lines")))
        QCOMPARE(rig.comments(key).lines, 12);
    if (value.startsWith(QLatin1String("Banned")))
        QCOMPARE(rig.comments(key).banned, (QStringList{"a", "b"}));
}

void CommentsTest::setCommentPropertyTitlesAndNotices()
{
    Rig rig;
    const QUuid key = rig.superChats();
    // The title was the default one for the old mode, so it changes along with the mode.
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("Mode,Chat")).ok);
    QCOMPARE(rig.item(key).title, QStringLiteral("YouTube Live Chat"));
    QVERIFY(rig.call(QStringLiteral("SetInputName"), QStringLiteral("1"), QStringLiteral("Fans")).ok);
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("mode,superchat")).ok);
    // A name given by hand is kept when the mode changes back.
    QCOMPARE(rig.item(key).title, QStringLiteral("Fans"));
    QCOMPARE(rig.comments(key).mode, CommentMode::SuperChat);

    // New banned words mark the waiting entries at once.
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("BannedWords,TEXT B")).ok);
    // "TEXT B" matches only "text b", so two of the three entries still wait. The queue has come
    // through both changes of mode.
    QCOMPARE(commentqueue::pendingCount(rig.comments(key).queue), 2);
    QVERIFY(commentqueue::find(rig.comments(key).queue, QStringLiteral("b"))->banned);
    // An empty value clears the words, and the mark on b goes with them, so all three wait again.
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("Banned,")).ok);
    QCOMPARE(commentqueue::pendingCount(rig.comments(key).queue), 3);
}

// Writes and reads an input without an engine. It sets the saved options to chosen values and also
// fills runtime fields, which must not reappear after reading.
void CommentsTest::presetRoundTrip()
{
    InputItem item;
    item.type = InputType::Comments;
    CommentSettings& c = item.comments;
    c.mode = CommentMode::Chat;
    c.platform = QStringLiteral("YouTube");
    c.destination = 0;
    // The ampersand and the quotation marks have to be escaped in an XML attribute, so an
    // unescaped write would not read back.
    c.video = QStringLiteral("https://youtu.be/%1?a=1&b=\"2\"").arg(kVideo);
    c.cardTemplate = QStringLiteral("zevo.comment.bar");
    c.stickers = true;
    c.memberships = true;
    c.filter = CommentFilter::Major;
    c.lines = 12;
    c.width = 900;
    c.avatars = false;
    c.delay = 7;
    c.banned = {QStringLiteral("spam"), QStringLiteral("two words"), QStringLiteral("Ähm")};
    // Runtime state does not travel.
    c.status = CommentStatus::Connected;
    c.liveChatId = QStringLiteral("chat");
    commentqueue::add(c.queue, {message(QStringLiteral("a"))}, {});
    c.chat.append({message(QStringLiteral("x")), 5, false});
    c.showing = true;
    c.onAir = message(QStringLiteral("a"));

    // Passed by address to the writer and the reader, so it has to outlive both calls.
    const comments::PresetSection section;
    PresetData data;
    data.inputs.append(item);
    const QByteArray bytes = preset::write(data, {&section});
    const QXmlStreamAttributes written = attributesOf(bytes, "comments");
    QStringList names;
    for (const QXmlStreamAttribute& a : written)
        names.append(a.name().toString());
    // Pins the names and the order of the attributes as written, so adding, dropping or moving one
    // fails here.
    QCOMPARE(names, (QStringList{"mode", "platform", "destination", "video", "template", "stickers", "memberships",
                                 "filter", "lines", "width", "avatars", "delay", "banned"}));
    // The words are separated by line breaks, which lets "two words" stay one entry. XML turns a
    // raw line break in an attribute into a space, so the breaks must be written as character
    // references to come back.
    QCOMPARE(written.value(QLatin1String("banned")), QStringLiteral("spam\ntwo words\nÄhm"));
    QCOMPARE(written.value(QLatin1String("avatars")), QLatin1String("False"));

    PresetData back;
    QString error;
    QVERIFY2(preset::read(bytes, &back, &error, {&section}), qPrintable(error));
    const CommentSettings& r = back.inputs.first().comments;
    // Starts from default settings and gets only the options that a preset keeps, so the
    // comparison also covers the fields that must have fallen back to their defaults.
    CommentSettings expected;
    for (CommentSettings* s : {&expected}) {
        s->mode = c.mode;
        s->destination = c.destination;
        s->video = c.video;
        s->cardTemplate = c.cardTemplate;
        s->stickers = true;
        s->memberships = true;
        s->filter = c.filter;
        s->lines = 12;
        s->width = 900;
        s->avatars = false;
        s->delay = 7;
        s->banned = c.banned;
    }
    QVERIFY(r == expected);
    QCOMPARE(r.status, CommentStatus::NotConnected);

    // Other inputs write no element and take none.
    InputItem colour;
    colour.type = InputType::Colour;
    PresetData colours;
    colours.inputs.append(colour);
    QVERIFY(attributesOf(preset::write(colours, {&section}), "comments").isEmpty());
    InputItem plain;
    plain.type = InputType::Colour;
    // Even when given valid attributes, an input of another kind keeps its default settings.
    preset::readInputComments(written, plain);
    QVERIFY(plain.comments == CommentSettings());
}

// Numbers are held within their bounds, unknown words give the defaults.
void CommentsTest::presetReadClamps_data()
{
    // Each row names one field and gives its expected value as text, so that numbers, switches and
    // names share one column.
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lines 99") << QStringLiteral("lines=\"99\"") << "lines" << "30";
    // Text that is no number gives the default of 8, whereas a number out of range, as in the rows
    // around it, moves to the nearest bound.
    QTest::newRow("lines not a number") << QStringLiteral("lines=\"many\"") << "lines" << "8";
    QTest::newRow("lines -4") << QStringLiteral("lines=\"-4\"") << "lines" << "1";
    QTest::newRow("width 50") << QStringLiteral("width=\"50\"") << "width" << "200";
    // This number does not fit into 32 bits and counts as unreadable, so the result is the default
    // of 560 and not the upper bound of 1920.
    QTest::newRow("width beyond 32 bits") << QStringLiteral("width=\"99999999999\"") << "width" << "560";
    QTest::newRow("destination 9") << QStringLiteral("destination=\"9\"") << "destination" << "5";
    QTest::newRow("destination absent") << QString() << "destination" << "1";
    QTest::newRow("delay 45") << QStringLiteral("delay=\"45\"") << "delay" << "30";
    QTest::newRow("template gone") << QStringLiteral("template=\"zevo.comment.old\"") << "template"
                                   << "zevo.comment.card";
    // Template names are compared with their case, so "BAR" is unknown and falls back to the card.
    QTest::newRow("template case") << QStringLiteral("template=\"zevo.comment.BAR\"") << "template"
                                   << "zevo.comment.card";
    QTest::newRow("avatars absent") << QString() << "avatars" << "1";
    QTest::newRow("avatars empty") << QStringLiteral("avatars=\"\"") << "avatars" << "1";
    QTest::newRow("avatars TRUE") << QStringLiteral("avatars=\"TRUE\"") << "avatars" << "1";
    // An absent or empty attribute leaves avatars on, but a word other than "true" turns them off.
    QTest::newRow("avatars yes") << QStringLiteral("avatars=\"yes\"") << "avatars" << "0";
    // The preset accepts only the word, unlike AddInput, where 1 also turns a switch on.
    QTest::newRow("stickers 1") << QStringLiteral("stickers=\"1\"") << "stickers" << "0";
    QTest::newRow("stickers true") << QStringLiteral("stickers=\"true\"") << "stickers" << "1";
    QTest::newRow("mode unknown") << QStringLiteral("mode=\"Radio\"") << "mode" << "SuperChat";
    QTest::newRow("mode live chat") << QStringLiteral("mode=\"LiveChat\"") << "mode" << "Chat";
    QTest::newRow("filter unknown") << QStringLiteral("filter=\"Some\"") << "filter" << "All";
    // The five lines are a, b, A, an empty one and c. The empty line and the repeat in another
    // case are dropped, which leaves three.
    QTest::newRow("banned lines") << QStringLiteral("banned=\"a&#10;b&#10;A&#10;&#10;c\"") << "banned" << "a|b|c";
    QTest::newRow("platform absent") << QString() << "platform" << "YouTube";
}

void CommentsTest::presetReadClamps()
{
    QFETCH(QString, attributes);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // The attributes are inserted as they are, so a row must hold valid XML, with line breaks as
    // character references.
    const QByteArray xml = QStringLiteral("<x><comments %1/></x>").arg(attributes).toUtf8();
    InputItem item;
    item.type = InputType::Comments;
    // The queue and the status are filled beforehand so that the last two checks can tell a reset
    // from fields that were empty from the start.
    commentqueue::add(item.comments.queue, {message(QStringLiteral("a"))}, {});
    item.comments.status = CommentStatus::Connected;
    preset::readInputComments(attributesOf(xml, "comments"), item);
    const CommentSettings& c = item.comments;
    // Turns the settings into text by field name. A field missing from this table would give an
    // empty string and fail the comparison.
    const QHash<QString, QString> values{
        {"lines", QString::number(c.lines)},
        {"width", QString::number(c.width)},
        {"destination", QString::number(c.destination)},
        {"delay", QString::number(c.delay)},
        {"template", c.cardTemplate},
        {"avatars", QString::number(c.avatars)},
        {"stickers", QString::number(c.stickers)},
        {"mode", comments::modeName(c.mode)},
        {"filter", comments::filterName(c.filter)},
        {"banned", c.banned.join(QLatin1Char('|'))},
        {"platform", c.platform},
    };
    QCOMPARE(values.value(field), expected);
    QCOMPARE(c.status, CommentStatus::NotConnected);
    QVERIFY(c.queue.items.isEmpty());
}

// SavePreset writes the element; a hand-edited file opens with its numbers held in bounds.
void CommentsTest::presetThroughTheEngine()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.zevo"));
    {
        // This engine lives only in the inner block, so the file is opened later by one that knows
        // nothing of the input.
        Rig rig;
        QVERIFY(!rig.add(QStringLiteral("Comments|Chat|Lines=12|Banned=a;b")).isNull());
        QVERIFY(rig.call(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QXmlStreamAttributes written = attributesOf(bytes, "comments");
    // The same thirteen attributes that presetRoundTrip lists by name, this time written through
    // the engine.
    QCOMPARE(written.size(), 13);
    QCOMPARE(written.value(QLatin1String("lines")), QLatin1String("12"));
    // Relies on the exact text in the file. If it did not match, nothing would be replaced and the
    // checks for 30 and 200 below would fail, as the input would still have 12 and 560.
    bytes.replace("lines=\"12\"", "lines=\"300\"");
    bytes.replace("width=\"560\"", "width=\"5\"");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Closing writes out the buffered bytes before the engine opens the file by its path.
    f.close();

    Rig rig;
    QVERIFY(rig.call(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(rig.engine.state().inputs.size(), 1);
    const InputItem& item = rig.engine.state().inputs.first();
    QCOMPARE(item.type, InputType::Comments);
    QCOMPARE(item.title, QStringLiteral("YouTube Live Chat"));
    QCOMPARE(item.comments.mode, CommentMode::Chat);
    // 300 comes down to the upper bound of 30, and the width of 5 goes up to the lower bound of
    // 200.
    QCOMPARE(item.comments.lines, 30);
    QCOMPARE(item.comments.width, 200);
    QCOMPARE(item.comments.banned, (QStringList{"a", "b"}));
}

void CommentsTest::stateAttributes()
{
    Rig rig;
    const QUuid key = rig.superChats();
    QString document = buildStateXml(rig.engine);
    // The text is matched in one piece, which pins the order of the attributes as well as their
    // values. All three super chats wait and none has been shown.
    QVERIFY2(document.contains(QLatin1String(
                 " state=\"Running\" position=\"0\" duration=\"0\" loop=\"False\" commentMode=\"SuperChat\" "
                 "commentStatus=\"Connected\" commentPending=\"3\" commentShown=\"0\" commentVisible=\"False\" "
                 "commentFilter=\"All\" commentDelay=\"0\">YouTube Super Chats")),
             qPrintable(document));
    QVERIFY(rig.call(QStringLiteral("CommentNext")).ok);
    QVERIFY(rig.call(QStringLiteral("SetCommentProperty"), QString(), QStringLiteral("Delay,4")).ok);
    QVERIFY(rig.call(QStringLiteral("CommentFilter"), QString(), QStringLiteral("Major")).ok);
    // The status 9 is given as a bare number; the document is expected to write it as Error.
    rig.area.reportCommentStatus(key, CommentStatus(9), QString(), QString(), QString());
    document = buildStateXml(rig.engine);
    // a has moved from waiting to shown, so the counts are 2 and 1. The filter Major does not
    // lower the number waiting.
    QVERIFY2(document.contains(QLatin1String(
                 " state=\"Paused\" position=\"0\" duration=\"0\" loop=\"False\" commentMode=\"SuperChat\" "
                 "commentStatus=\"Error\" commentPending=\"2\" commentShown=\"1\" commentVisible=\"True\" "
                 "commentFilter=\"Major\" commentDelay=\"4\">")),
             qPrintable(document));
    rig.add(QStringLiteral("Colour"));
    document = buildStateXml(rig.engine);
    // The Colour input adds no comment attributes, so the name still occurs once, for the comments
    // input.
    QCOMPARE(document.count(QLatin1String("commentMode=")), 1);
}

// Runs the tests without a graphical application. The moc file is included after it because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CommentsTest)
#include "tst_comments.moc"
