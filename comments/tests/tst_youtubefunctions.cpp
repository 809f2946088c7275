// The YouTube player functions: SetYouTubeProperty's properties and
// messages, the start and end rule, loading a link, replacing a list; the
// list wrappers (stepping, selecting, adding, removing, shuffling, moving,
// AutoNext) and their hand-over of other inputs; the sound rule of AudioOn
// and Audio; AddInput's flags; the end of a list; YouTubeWithGraphics; the
// player's reports of titles.
#include "engine/tests/enginefixture.h"

#include "comments/tests/youtuberig.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubereports.h"
#include "youtube/youtuberules.h"
#include "video/positionmath.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Counts the input events the areas hear.
class EventProbe final : public Area {
public:
    // The context goes unused: the parameter is there because the area factory hands one to each
    // area it builds.
    explicit EventProbe(AreaContext&) {}
    QString name() const override { return QStringLiteral("probe"); }
    // Stores the event name, a blank and the input's key as one string, so a test can check both
    // which event came and for which input with a single comparison.
    void inputEvent(const QUuid& key, const QString& event) override { events << event + u' ' + key.toString(); }
    // Static because the probe is built inside a factory and the tests hold no pointer to it. The
    // list outlives each rig, so a test has to clear it before it counts events.
    static inline QStringList events;
};

// Passes one factory, which gives ownership of a fresh probe to the caller. The probe hears the
// events only if this has run before the areas are built.
void installTestAreas()
{
    installYouTubeAreas({[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<EventProbe>(c); }});
}

// The refusal that soundOnlyOnAir compares word for word, for AudioOn and Audio alike. A change to
// the function's wording has to be made here too.
const QString kSound = QStringLiteral(
    "A YouTube input's sound plays only while its picture is on air (YouTube API policy). With AudioAuto on it comes "
    "on when the input goes on air; with AudioAuto off, turn it on while the input is on air.");

// Shortens a list to the last character of each video id. The rig's ids end in their number, so
// the entries 3, 2, 1 read as "3", "2", "1" and an order can be checked at a glance. This works
// for single digits only.
QStringList videoIds(const youtube::Params& p)
{
    // The entries are read in list order, which is what the order checks rely on.
    QStringList out;
    for (const youtube::Entry& e : p.entries)
        out << e.videoId.right(1);
    return out;
}

} // namespace

// Each test builds its own YouTubeRig, so inputs and settings do not carry over; only EventProbe's
// list does. In a new rig input 1 is a Blank input, and the first one a test adds is number 2,
// which is why most calls name "2".
class YouTubeFunctionsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void propertyFailures_data();
    void propertyFailures();
    void propertiesChangeThePlayer();
    void startAndEnd();
    void urlLoadsAVideo();
    void listReplacementKeepsThePlayingVideo();
    void listProperties();
    void steppingAtTheEnds();
    void selectingAddingRemoving();
    void moveItem_data();
    void moveItem();
    void shuffleKeepsTheCurrentVideo();
    void otherInputsGoToTheWrappedHandler();
    void soundOnlyOnAir();
    void addInputFlagsStopAtTitle();
    void listEnd();
    void withGraphics();
    void reportsOfTitles();
};

// Each row is a value that must be refused. The list column chooses the kind of input, since some
// properties exist for lists only and some messages differ between the two kinds.
void YouTubeFunctionsTest::propertyFailures_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // The answer for both list-only properties, AutoNext and List, when the input is a single
    // video. Their values are valid, so the kind of input is the only reason to refuse.
    const QString single = QStringLiteral("Input 2 is a single YouTube video, not a YouTube list.");
    QTest::newRow("Mute alone") << false << "Mute" << "Mute must be True or False.";
    QTest::newRow("Mute maybe") << false << "Mute,maybe" << "Mute must be True or False.";
    QTest::newRow("Volume 101") << false << "Volume,101" << "Volume must be 0-100.";
    // The name is matched without regard to case, and this message still says "Volume". The Start
    // row written in lower case below differs: there the message repeats the name as it was typed.
    QTest::newRow("Volume -1") << false << "volume,-1" << "Volume must be 0-100.";
    QTest::newRow("Volume loud") << true << "Volume,loud" << "Volume must be 0-100.";
    QTest::newRow("PlayOnPreview") << false << "PlayOnPreview,2" << "PlayOnPreview must be True or False.";
    QTest::newRow("AutoNext of a single video") << false << "AutoNext,True" << single;
    QTest::newRow("AutoNext") << true << "AutoNext,sometimes" << "AutoNext must be True or False.";
    QTest::newRow("List of a single video") << false << "List,https://youtu.be/9bZkp7q19f0" << single;
    // Blank parts between the bars are dropped. Here both parts are blank, so no link is left and
    // the list would be empty.
    QTest::newRow("List empty") << true << "List, | " << "A YouTube list needs at least one video link.";
    QTest::newRow("Captions") << false << "Captions,not a language"
                              << "Captions must be Off, On or a language code (ko, en, ja...).";
    QTest::newRow("DirectControl") << false << "DirectControl,maybe" << "DirectControl must be On or Off.";
    QTest::newRow("Size") << false << "Size,4k" << "Size must be 720 or 1080.";
    // The unknown name comes back as typed, without the value after the comma.
    QTest::newRow("unknown") << false << "Colour,red" << "Unknown YouTube property: Colour";
    // An empty Start is an error, while an empty End is accepted in startAndEnd and means no end.
    QTest::newRow("Start empty") << false << "Start," << "Start must be a time (90, 1m30s or 1:30).";
    QTest::newRow("start as written") << true << "start,soon" << "start must be a time (90, 1m30s or 1:30).";
    QTest::newRow("End") << false << "End,late" << "End must be a time (90, 1m30s or 1:30).";
    // The expected text comes from parseLink itself, so this row checks that the parser's error is
    // passed on unchanged and does not fix its wording here.
    QTest::newRow("Url") << false << "Url,https://example.com/watch?v=dQw4w9WgXcQ"
                         << youtube::parseLink(QStringLiteral("https://example.com/watch?v=dQw4w9WgXcQ")).error;
    // A playlist link is a valid link, but a list entry has to be one video. The message ends with
    // the link, so the operator can see which one was refused.
    QTest::newRow("Url of a list entry") << true << "Url,https://www.youtube.com/playlist?list=PLabcdefgh12"
                                         << "A YouTube list takes videos; this is a playlist link (add it as a "
                                            "YouTube input of its own): https://www.youtube.com/playlist?list=PLabcdefgh12";
}

void YouTubeFunctionsTest::propertyFailures()
{
    QFETCH(bool, list);
    QFETCH(QString, value);
    QFETCH(QString, message);
    YouTubeRig rig;
    // Either kind becomes input 2 in the new rig, so the call below can use the same number for
    // every row.
    const QUuid key = list ? rig.addList(3) : rig.addYouTube();
    QVERIFY(!key.isNull());
    // A copy of the whole item, not a reference. Comparing it after the call shows that a refused
    // value changed nothing at all, not even a field the property does not name.
    const InputItem before = rig.item(key);
    const FunctionResult result = rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), value);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QCOMPARE(rig.item(key), before);
}

void YouTubeFunctionsTest::propertiesChangeThePlayer()
{
    YouTubeRig rig;
    const QUuid key = rig.addYouTube();
    // A reference into the engine's item, so the checks below read what each call has just
    // written.
    const youtube::Params& p = rig.item(key).youtube;
    // The spies start after the input was added, so the signals of adding it are not counted.
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    QSignalSpy state(&rig.engine, &Engine::stateChanged);
    const auto set = [&](const QString& value) {
        return rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), value);
    };

    // The names and values are matched without regard to case, and 1 counts as True. Mute goes on,
    // off and on again, so each call is a real change.
    QVERIFY(set(QStringLiteral("mute,1")).ok);
    QVERIFY(p.playerMuted);
    QVERIFY(set(QStringLiteral("MUTE,false")).ok);
    QVERIFY(set(QStringLiteral("MUTE,true")).ok);
    QVERIFY(p.playerMuted);
    // The blank before the number is trimmed, and both ends of the range, 100 and 0, are allowed.
    QVERIFY(set(QStringLiteral("Volume, 100")).ok);
    QVERIFY(set(QStringLiteral("Volume,0")).ok);
    QCOMPARE(p.playerVolume, 0);
    QVERIFY(set(QStringLiteral("PlayOnPreview,True")).ok);
    QVERIFY(p.playOnPreview);
    // The player's switches change the state, not the input.
    QCOMPARE(inputs.size(), 0);
    // One signal for each call so far: three for Mute, two for Volume and one for PlayOnPreview.
    QCOMPARE(state.size(), 6);

    // A language code does two things: it turns the captions on and stores the language. Unlike
    // the player's switches, this counts as a change of the input and raises inputsChanged.
    QCOMPARE(set(QStringLiteral("Captions,ko")).message, QStringLiteral("Function completed successfully."));
    QVERIFY(p.captions);
    QCOMPARE(p.captionsLanguage, QStringLiteral("ko"));
    QCOMPARE(inputs.size(), 1);
    QVERIFY(set(QStringLiteral("Captions,ko")).ok);
    QCOMPARE(inputs.size(), 1);  // the same setting changes nothing
    // Off has to be recognised before the value is taken as a language code.
    QVERIFY(set(QStringLiteral("Captions,Off")).ok);
    QVERIFY(!p.captions);

    // Size accepts more than the bare height: "1080p" and "1280X720" work too. It sets the
    // browser's width and height along with the player's height, so 1080 gives a width of 1920.
    QVERIFY(set(QStringLiteral("Size,1080p")).ok);
    QCOMPARE(p.height, 1080);
    QCOMPARE(rig.item(key).browserWidth, 1920);
    QVERIFY(set(QStringLiteral("Size,1280X720")).ok);
    QCOMPARE(rig.item(key).browserHeight, 720);

    // Direct control only off air; on again changes nothing.
    QVERIFY(set(QStringLiteral("DirectControl,On")).ok);
    QVERIFY(p.directControl);
    // The count is taken after the first On, so it covers the captions and size changes as well,
    // and only the repeated call is measured.
    const int before = int(inputs.size());
    QVERIFY(set(QStringLiteral("DirectControl,on")).ok);
    QCOMPARE(inputs.size(), before);
    QVERIFY(set(QStringLiteral("DirectControl,Off")).ok);
    // The state is set directly, without a transition. Direct control was turned off just before,
    // so the next call really asks for a change and cannot pass as a repeated setting.
    rig.state().program = key;
    // True is understood as On here: the answer is the on-air refusal, not the message about On or
    // Off.
    const FunctionResult onAir = set(QStringLiteral("DirectControl,True"));
    QVERIFY(!onAir.ok);
    QCOMPARE(onAir.message,
             QStringLiteral("Input 2 is on air: the player's own controls can be shown only while it is off air."));
    QVERIFY(!p.directControl);

    // The target: the preview when no Input is given; it must be a YouTube input.
    rig.state().preview = key;
    // First 40 by number, then 41 without an Input. Only the second call can produce 41, so the
    // check proves that the preview input was the target.
    QVERIFY(set(QStringLiteral("Volume,40")).ok);
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QString(), QStringLiteral("Volume,41")).ok);
    QCOMPARE(p.playerVolume, 41);
    // Input 1 exists but is of another type, and input 9 does not exist. The two cases have
    // different messages.
    QCOMPARE(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("1"), QStringLiteral("Mute,1")).message,
             QStringLiteral("Input 1 is not a YouTube input."));
    QCOMPARE(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("9"), QStringLiteral("Mute,1")).message,
             QStringLiteral("Input not found: 9"));
}

void YouTubeFunctionsTest::startAndEnd()
{
    YouTubeRig rig;
    // The end is given on creation: 1:30 is 60 + 30 = 90 seconds, and Start is left at 0.
    const QUuid key = rig.addYouTube(QStringLiteral("|End=1:30"));
    const youtube::Params& p = rig.item(key).youtube;
    const auto set = [&](const QString& value) {
        return rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), value);
    };
    QCOMPARE(p.end, 90);
    // 2:00 is 120 seconds, which lies after the end at 90. The refusal must leave both times as
    // they were.
    QCOMPARE(set(QStringLiteral("Start,2:00")).message, QStringLiteral("End must be after Start."));
    QCOMPARE(p.start, 0);
    QCOMPARE(p.end, 90);
    // 90 against 90: an equal start is refused as well, since nothing would be left to play.
    QCOMPARE(set(QStringLiteral("Start,1:30")).message, QStringLiteral("End must be after Start."));
    QVERIFY(set(QStringLiteral("Start,1m")).ok);
    QCOMPARE(p.start, 60);
    // The rule holds from the other side too: the start is now 60, so an end at 30 is refused.
    QCOMPARE(set(QStringLiteral("End,30")).message, QStringLiteral("End must be after Start."));
    // An empty End removes the end, and it is stored as 0. The start rule therefore has to treat 0
    // as no end, or the next call with 120 would fail.
    QVERIFY(set(QStringLiteral("End,")).ok);
    QCOMPARE(p.end, 0);
    QVERIFY(set(QStringLiteral("Start,2:00")).ok);  // no end: any start
    QCOMPARE(p.start, 120);

    // On a list the current entry's times, and the entry is loaded again.
    const QUuid list = rig.addList(2);
    const youtube::Params& l = rig.item(list).youtube;
    const int loads = l.loadCount;
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), rig.number(list), QStringLiteral("End,90")).ok);
    // The time is written to the current entry and also to the input's own fields, which describe
    // the video on the player. The two have to agree.
    QCOMPARE(l.entries.at(0).end, 90);
    QCOMPARE(l.end, 90);
    QCOMPARE(l.loadCount, loads + 1);
    // 100 is refused because the entry's end is 90 by now. The start stays 0.
    QCOMPARE(rig.call(QStringLiteral("SetYouTubeProperty"), rig.number(list), QStringLiteral("Start,100")).message,
             QStringLiteral("End must be after Start."));
    QCOMPARE(l.entries.at(0).start, 0);
}

void YouTubeFunctionsTest::urlLoadsAVideo()
{
    YouTubeRig rig;
    const QUuid key = rig.addYouTube();
    InputItem& item = rig.item(key);
    // Every field that belongs to the old video gets a value first, so a field the loading forgot
    // to reset would show up below.
    item.youtube.videoTitle = QStringLiteral("Old");
    // The title is made the default one for the current video, which marks it as not chosen by the
    // operator. The video title has to be set before this, as the default is worked out from these
    // fields.
    item.title = youtube::defaultTitle(item.youtube);
    item.youtube.author = QStringLiteral("Someone");
    item.youtube.status.ready = true;
    item.youtube.end = 30;
    item.position = 4000;
    item.completed = true;
    item.mediaError = QStringLiteral("broken");
    // A bare video id is accepted in place of a link, with blanks around it.
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), QStringLiteral("Url, 9bZkp7q19f0 ")).ok);
    const InputItem& after = rig.item(key);
    QCOMPARE(after.youtube.videoId, QStringLiteral("9bZkp7q19f0"));
    // With a bare id there is no link to keep, so the address is the one parseLink builds.
    QCOMPARE(after.youtube.url, youtube::parseLink(QStringLiteral("9bZkp7q19f0")).url);
    QCOMPARE(after.youtube.end, 0);
    QVERIFY(after.youtube.videoTitle.isEmpty());
    QVERIFY(after.youtube.author.isEmpty());
    // The old player's status, including its ready flag, is back to the initial one, so the new
    // video does not count as ready too early.
    QCOMPARE(after.youtube.status, youtube::Status());
    QCOMPARE(after.title, QStringLiteral("YouTube 9bZkp7q19f0"));  // the default title follows
    QCOMPARE(after.position, 0);
    QVERIFY(!after.completed);
    QVERIFY(after.mediaError.isEmpty());

    // A link as written, with its start and playlist; a title of the operator's stays.
    rig.item(key).title = QStringLiteral("Mine");
    // One link with three parts: the video, the playlist, and t=42, which becomes a start at 42
    // seconds.
    const QString link = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLabcdefgh12&t=42");
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), QStringLiteral("URL,") + link).ok);
    QCOMPARE(rig.item(key).youtube.url, link);
    QCOMPARE(rig.item(key).youtube.start, 42);
    QCOMPARE(rig.item(key).youtube.list, QStringLiteral("PLabcdefgh12"));
    QCOMPARE(rig.item(key).title, QStringLiteral("Mine"));
}

void YouTubeFunctionsTest::listReplacementKeepsThePlayingVideo()
{
    YouTubeRig rig;
    const QUuid key = rig.addList(3);
    youtube::Params& p = rig.item(key).youtube;
    // Numbers in the functions count from 1 and entry counts from 0, so video 2 is entries[1].
    QVERIFY(rig.call(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("2")).ok);
    // A title and an end that the links below do not contain. If they are still there afterwards,
    // they were carried over from the old entry with the same video.
    p.entries[1].title = QStringLiteral("Second");
    p.entries[1].end = 50;
    p.videoTitle = QStringLiteral("Second");
    rig.item(key).playing = true;
    rig.item(key).position = 7000;
    const int loads = p.loadCount;

    // The same three videos in reverse order. Video 2 is in the middle both before and after, so
    // its index stays 1 while its neighbours change places.
    const QString same = QStringLiteral("List,https://youtu.be/%1|https://youtu.be/%2|https://youtu.be/%3")
                             .arg(YouTubeRig::videoId(3), YouTubeRig::videoId(2), YouTubeRig::videoId(1));
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), same).ok);
    QCOMPARE(videoIds(p), (QStringList{"3", "2", "1"}));
    QCOMPARE(p.entry, 1);
    QCOMPARE(p.loadCount, loads);  // the video plays on
    QCOMPARE(p.entries.at(1).title, QStringLiteral("Second"));  // the title carried over
    QCOMPARE(p.entries.at(1).end, 50);
    QCOMPARE(rig.item(key).position, 7000);
    QVERIFY(rig.item(key).playing);

    // Without the current video: the first entry, loaded.
    const QString other = QStringLiteral("List,https://youtu.be/%1|  |https://youtu.be/%2")
                              .arg(YouTubeRig::videoId(7), YouTubeRig::videoId(8));
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), other).ok);
    QCOMPARE(videoIds(p), (QStringList{"7", "8"}));
    QCOMPARE(p.entry, 0);
    QCOMPARE(p.videoId, YouTubeRig::videoId(7));
    // Exactly one load for the whole replacement, and the position starts again from 0.
    QCOMPARE(p.loadCount, loads + 1);
    QCOMPARE(rig.item(key).position, 0);
}

void YouTubeFunctionsTest::listProperties()
{
    YouTubeRig rig;
    const QUuid key = rig.addList(2);
    const youtube::Params& p = rig.item(key).youtube;
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), QStringLiteral("AutoNext,False")).ok);
    QVERIFY(!p.autoNext);
    // SetListProperty reaches the same autoNext field as SetYouTubeProperty. Blanks around the
    // name and the value are trimmed, and the case does not matter.
    QVERIFY(rig.call(QStringLiteral("SetListProperty"), QStringLiteral("2"), QStringLiteral(" autonext , 1")).ok);
    QVERIFY(p.autoNext);
    // Another property, a missing value and a value that is not a truth value all get the same
    // answer.
    for (const char* bad : {"Loop,True", "AutoNext", "AutoNext,maybe"}) {
        QCOMPARE(rig.call(QStringLiteral("SetListProperty"), QStringLiteral("2"), QLatin1String(bad)).message,
                 QStringLiteral("Value must be \"AutoNext,True|False\" for a YouTube list."));
    }
    // Url on a list replaces the current entry and loads it.
    const int loads = p.loadCount;
    QVERIFY(rig.call(QStringLiteral("SetYouTubeProperty"), QStringLiteral("2"), QStringLiteral("Url,9bZkp7q19f0")).ok);
    QCOMPARE(p.entries.at(0).videoId, QStringLiteral("9bZkp7q19f0"));
    QCOMPARE(p.videoId, QStringLiteral("9bZkp7q19f0"));
    QCOMPARE(p.loadCount, loads + 1);
}

void YouTubeFunctionsTest::steppingAtTheEnds()
{
    YouTubeRig rig;
    const QUuid key = rig.addList(3);
    const youtube::Params& p = rig.item(key).youtube;
    const auto next = [&](const char* function) { return rig.call(QLatin1String(function), QStringLiteral("2")); };
    // From entry 0 to 1 to 2, the last of the three.
    QVERIFY(next("NextItem").ok);
    QVERIFY(next("NextItem").ok);
    QCOMPARE(p.entry, 2);
    const int loads = p.loadCount;
    // The call still succeeds, but the load count must not move: a reload would start the last
    // video again from its beginning.
    QVERIFY(next("NextItem").ok);  // stays on the last without loop
    QCOMPARE(p.entry, 2);
    QCOMPARE(p.loadCount, loads);
    // The loop flag belongs to the input, not to its YouTube parameters. With it set, stepping
    // wraps both ways: from 2 to 0, then back from 0 to 2.
    rig.item(key).loop = true;
    QVERIFY(next("NextItem").ok);
    QCOMPARE(p.entry, 0);
    QVERIFY(next("PreviousItem").ok);
    QCOMPARE(p.entry, 2);
    rig.item(key).loop = false;
    // Back to the first video without loop, so that PreviousItem has nowhere to go and entry stays
    // 0.
    QVERIFY(rig.call(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("1")).ok);
    QVERIFY(next("PreviousItem").ok);
    QCOMPARE(p.entry, 0);

    // A single video steps its YouTube playlist through the player.
    const QUuid playlist = rig.add(QStringLiteral("YouTube|https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLabcdefgh12"));
    QVERIFY(rig.call(QStringLiteral("NextItem"), rig.number(playlist)).ok);
    QVERIFY(rig.call(QStringLiteral("PreviousItem"), rig.number(playlist)).ok);
    QVERIFY(rig.call(QStringLiteral("NextItem"), rig.number(playlist)).ok);
    QCOMPARE(rig.item(playlist).youtube.nextRequests, 2);
    QCOMPARE(rig.item(playlist).youtube.previousRequests, 1);
    // A video without a playlist has nothing to step through, so the call is refused instead of
    // being ignored.
    const QUuid single = rig.addYouTube();
    QCOMPARE(rig.call(QStringLiteral("NextItem"), rig.number(single)).message,
             QStringLiteral("Input %1 is not a YouTube playlist or list.").arg(rig.number(single)));
}

void YouTubeFunctionsTest::selectingAddingRemoving()
{
    YouTubeRig rig;
    const QUuid key = rig.addList(3);
    const youtube::Params& p = rig.item(key).youtube;
    const auto call = [&](const char* function, const QString& value = QString()) {
        return rig.call(QLatin1String(function), QStringLiteral("2"), value);
    };

    // Video 2 becomes current, at index 1. The load count taken next is the base for all the
    // checks down to the removal of the current video.
    QVERIFY(call("SelectIndex", QStringLiteral("2")).ok);
    const int loads = p.loadCount;
    QVERIFY(call("SelectIndex", QStringLiteral(" 2 ")).ok);
    QCOMPARE(p.loadCount, loads);  // the current one: no reload
    // With three videos 0 and 4 lie just outside the range. A word and an empty value get the same
    // message.
    for (const char* bad : {"0", "4", "two", ""})
        QCOMPARE(call("SelectIndex", QLatin1String(bad)).message, QStringLiteral("Value must be a video number 1-3."));

    // Added at the end; the current entry stays.
    QVERIFY(call("ListAdd", QStringLiteral("https://youtu.be/") + YouTubeRig::videoId(4)).ok);
    QCOMPARE(videoIds(p), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(p.entry, 1);
    const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=PLabcdefgh12");
    QCOMPARE(call("ListAdd", playlist).message,
             QStringLiteral("A YouTube list takes videos; this is a playlist link (add it as a YouTube input of its "
                            "own): ") + playlist);

    // Removing an entry before the current one keeps the video on the player.
    QVERIFY(call("ListRemove", QStringLiteral("1")).ok);
    QCOMPARE(videoIds(p), (QStringList{"2", "3", "4"}));
    QCOMPARE(p.entry, 0);
    QCOMPARE(p.loadCount, loads);
    // Removing the current one: the following video takes its place.
    QVERIFY(call("ListRemove", QStringLiteral("1")).ok);
    QCOMPARE(videoIds(p), (QStringList{"3", "4"}));
    QCOMPARE(p.videoId, YouTubeRig::videoId(3));
    QCOMPARE(p.loadCount, loads + 1);
    // Removing the current last one: the new last one.
    QVERIFY(call("SelectIndex", QStringLiteral("2")).ok);
    QVERIFY(call("ListRemove", QStringLiteral("2")).ok);
    QCOMPARE(p.videoId, YouTubeRig::videoId(3));
    QCOMPARE(p.entry, 0);
    // The number is checked against the present size before the rule about the last video applies:
    // 2 is out of range, while 1 is a valid number that may not be removed.
    QCOMPARE(call("ListRemove", QStringLiteral("2")).message, QStringLiteral("Value must be a video number 1-1."));
    QCOMPARE(call("ListRemove", QStringLiteral("1")).message,
             QStringLiteral("A YouTube list keeps at least one video (remove the input, or replace the list: "
                            "SetYouTubeProperty List,<links>)."));
    QCOMPARE(call("ListRemoveAll").message, QStringLiteral("A YouTube list keeps at least one video: replace it with "
                                                           "SetYouTubeProperty List,<link>|<link>..."));
    // None of the refused removals took the last video away.
    QCOMPARE(p.entries.size(), 1);

    // A single video is no list.
    const QUuid single = rig.addYouTube();
    QCOMPARE(rig.call(QStringLiteral("ListShuffle"), rig.number(single)).message,
             QStringLiteral("Input %1 is a single YouTube video, not a YouTube list.").arg(rig.number(single)));
}

// Every row starts from the order 1234 with video 2 current, at index 1. The last column is the
// index, counted from 0, at which video 2 must be afterwards.
void YouTubeFunctionsTest::moveItem_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("order");  // empty: refused
    QTest::addColumn<int>("current");

    QTest::newRow("2,2") << "2,2" << "1234" << 1;
    // The video is taken out first and then put in at its new place: 1234 becomes 234, then 2341.
    // Video 2 moves up from index 1 to 0.
    QTest::newRow("1,4") << "1,4" << "2341" << 0;
    // The other way round, video 4 goes to the front and pushes video 2 from index 1 to 2. The
    // blanks check that both numbers are trimmed.
    QTest::newRow("4,1") << " 4 , 1 " << "4123" << 2;
    QTest::newRow("the current one") << "2,3" << "1324" << 2;
    // The remaining rows are refused: a number below 1, too few or too many numbers, and an empty
    // second one. The order and the current index stay as they were.
    QTest::newRow("0,1") << "0,1" << "" << 1;
    QTest::newRow("one number") << "2" << "" << 1;
    QTest::newRow("three numbers") << "1,2,3" << "" << 1;
    QTest::newRow("an empty part") << "1," << "" << 1;
}

void YouTubeFunctionsTest::moveItem()
{
    QFETCH(QString, value);
    QFETCH(QString, order);
    QFETCH(int, current);
    YouTubeRig rig;
    const QUuid key = rig.addList(4);
    QVERIFY(rig.call(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("2")).ok);
    const youtube::Params& p = rig.item(key).youtube;
    const int loads = p.loadCount;
    const FunctionResult result = rig.call(QStringLiteral("ListMoveItem"), QStringLiteral("2"), value);
    if (order.isEmpty()) {
        QCOMPARE(result.message, QStringLiteral("Value must be \"<from>,<to>\" video numbers 1-4."));
        QCOMPARE(videoIds(p).join(QString()), QStringLiteral("1234"));
    } else {
        QVERIFY(result.ok);
        QCOMPARE(videoIds(p).join(QString()), order);
    }
    QCOMPARE(p.entry, current);
    // Whatever moved, video 2 is still the one on the player and was not loaded again. Only its
    // index may change.
    QCOMPARE(p.videoId, YouTubeRig::videoId(2));
    QCOMPARE(p.loadCount, loads);
}

void YouTubeFunctionsTest::shuffleKeepsTheCurrentVideo()
{
    YouTubeRig rig;
    const QUuid key = rig.addList(3);
    QVERIFY(rig.call(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("3")).ok);
    const youtube::Params& p = rig.item(key).youtube;
    const int loads = p.loadCount;
    QHash<QString, int> seen;
    // Three videos have 3 x 2 x 1 = 6 orders, so 600 runs give about 100 for each. One run could
    // not tell a fair shuffle from a biased one.
    for (int i = 0; i < 600; ++i) {
        QVERIFY(rig.call(QStringLiteral("ListShuffle"), QStringLiteral("2")).ok);
        // The index is looked up anew each time, since the current video may land anywhere in the
        // list.
        QCOMPARE(p.entries.at(p.entry).videoId, YouTubeRig::videoId(3));
        QCOMPARE(p.videoId, YouTubeRig::videoId(3));
        QStringList sorted = videoIds(p);
        // The order is counted before the sort below, which destroys it. The sorted copy then
        // shows that no video was lost or doubled.
        ++seen[sorted.join(QString())];
        sorted.sort();
        QCOMPARE(sorted, (QStringList{"1", "2", "3"}));
    }
    QCOMPARE(p.loadCount, loads);
    // Every order comes up, about as often as the others.
    QCOMPARE(seen.size(), 6);
    // The spread around 100 is about 9, so an even shuffle practically never falls to 50, while a
    // clearly uneven one does. The const view keeps the loop from detaching the hash.
    for (int count : std::as_const(seen))
        QVERIFY2(count > 50, qPrintable(QString::number(count)));
}

void YouTubeFunctionsTest::otherInputsGoToTheWrappedHandler()
{
    YouTubeRig rig;
    rig.addList(2);
    // A Blank input gets the list functions' own answer; so does a call
    // without Input, even with a YouTube list in preview.
    const QString notAList = QStringLiteral("Input 1 is not a List, Photos or PowerPoint input.");
    // The list functions are wrapped for YouTube lists only. For another input the call has to go
    // on to the handler underneath, and its message, not one about YouTube, must come back.
    for (const char* function : {"NextItem", "SelectIndex", "ListAdd", "ListRemoveAll", "ListMoveItem"})
        QCOMPARE(rig.call(QLatin1String(function), QStringLiteral("1"), QStringLiteral("1")).message, notAList);
    QCOMPARE(rig.call(QStringLiteral("NextItem")).message, notAList);
    QCOMPARE(rig.call(QStringLiteral("ListRemove"), QStringLiteral("9"), QStringLiteral("1")).message,
             QStringLiteral("Input not found: 9"));
    // AudioOn of an input without sound.
    QCOMPARE(rig.call(QStringLiteral("AudioOn"), QStringLiteral("1")).message, QStringLiteral("Input 1 has no audio."));
}

void YouTubeFunctionsTest::soundOnlyOnAir()
{
    YouTubeRig rig;
    const QUuid key = rig.addYouTube();
    QVERIFY(rig.item(key).muted);  // added off air
    QCOMPARE(rig.call(QStringLiteral("AudioOn"), QStringLiteral("2")).message, kSound);
    // Audio toggles. The input is muted, so this call would turn the sound on and meets the same
    // refusal as AudioOn.
    QCOMPARE(rig.call(QStringLiteral("Audio"), QStringLiteral("2")).message, kSound);
    QVERIFY(rig.item(key).muted);
    rig.state().preview = key;
    QCOMPARE(rig.call(QStringLiteral("AudioOn")).message, kSound);  // the preview input

    // Switching it off is the wrapped handler's.
    rig.item(key).muted = false;
    QVERIFY(rig.call(QStringLiteral("Audio"), QStringLiteral("2")).ok);
    QVERIFY(rig.item(key).muted);

    // On air, directly or through another input, its sound may come on.
    const QUuid host = rig.raw(InputType::Blank);
    rig.show(host, key);
    rig.state().program = host;
    QVERIFY(rig.call(QStringLiteral("AudioOn"), QStringLiteral("2")).ok);
    QVERIFY(!rig.item(key).muted);
    // Muted again, so that the toggle below turns the sound on and does not switch it off.
    rig.item(key).muted = true;
    rig.state().program = key;
    QVERIFY(rig.call(QStringLiteral("Audio"), QStringLiteral("2")).ok);
    QVERIFY(!rig.item(key).muted);
}

void YouTubeFunctionsTest::addInputFlagsStopAtTitle()
{
    YouTubeRig rig;
    // The defaults for both flags are turned off first. A flag that is on afterwards can only have
    // come from the AddInput text.
    Settings settings = rig.engine.settings();
    settings.options.autoPlayActive = false;
    settings.options.autoPausePreview = false;
    rig.engine.setSettings(settings);
    // The flags are read up to Title, which takes the whole rest of the text. AutoPlay stands
    // before it and is read; AutoPause stands after it and becomes part of the title.
    const QUuid key = rig.addYouTube(QStringLiteral("|AutoPlay=True|Title=A|AutoPause=True"));
    QVERIFY(rig.item(key).autoPlay);
    QVERIFY(!rig.item(key).autoPause);  // as the creation set it
    QCOMPARE(rig.item(key).title, QStringLiteral("A|AutoPause=True"));

    // No Title here, so a flag is read wherever it stands, before the links or after them. It must
    // not be taken for a link.
    const QUuid list = rig.add(QStringLiteral("YouTubeList|AutoRestart=True|https://youtu.be/") + YouTubeRig::videoId(1)
                               + QStringLiteral("|AutoPause=1"));
    QVERIFY(rig.item(list).autoRestart);
    QVERIFY(rig.item(list).autoPause);
    QVERIFY(!rig.item(list).autoPlay);

    // A failed AddInput leaves the input added last alone.
    QVERIFY(!rig.call(QStringLiteral("AddInput"), QString(), QStringLiteral("YouTube|nope|AutoPlay=True")).ok);
    QCOMPARE(rig.engine.lastAddedKey(), list);
    QVERIFY(!rig.item(list).autoPlay);
}

void YouTubeFunctionsTest::listEnd()
{
    YouTubeRig rig;
    // AutoNext is off, so the list has to stop after its first video although a second one
    // follows.
    const QUuid key = rig.addList(2, QStringLiteral("|AutoNext=False"));
    EventProbe::events.clear();
    InputItem& item = rig.item(key);
    item.playing = true;
    item.duration = 9000;
    // Stands in for the player saying that the video is over. The input stops, counts as completed
    // and its position is set to the duration, 9000.
    rig.engine.reportMediaEnded(key);
    QVERIFY(!rig.item(key).playing);
    QVERIFY(rig.item(key).completed);
    QCOMPARE(rig.item(key).position, 9000);
    QCOMPARE(EventProbe::events, QStringList{QStringLiteral("OnCompletion ") + key.toString()});

    // With AutoNext it plays on with the next video, and at the end of a
    // looping list with the first.
    QVERIFY(rig.call(QStringLiteral("SetListProperty"), QStringLiteral("2"), QStringLiteral("AutoNext,True")).ok);
    // Cleared again, as the list still holds the completion from above. From here on it must stay
    // empty while the list plays on.
    EventProbe::events.clear();
    rig.engine.reportMediaEnded(key);
    // The end of entry 0 leads to entry 1, and the stopped, completed state from before is lifted
    // again.
    QCOMPARE(rig.item(key).youtube.entry, 1);
    QVERIFY(rig.item(key).playing);
    QVERIFY(!rig.item(key).completed);
    rig.item(key).loop = true;
    // Entry 1 is the last of two, and with loop the next one is entry 0.
    rig.engine.reportMediaEnded(key);
    QCOMPARE(rig.item(key).youtube.entry, 0);
    // OnCompletion belongs to the end of the whole list. Neither the step to the next video nor
    // the wrap to the first may raise it, or whatever reacts to it would run too early.
    QVERIFY(EventProbe::events.isEmpty());
    // Not looping, at the last video: the end.
    rig.item(key).loop = false;
    QVERIFY(rig.call(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("2")).ok);
    rig.engine.reportMediaEnded(key);
    QVERIFY(rig.item(key).completed);
    QCOMPARE(EventProbe::events.size(), 1);

    // A single video ends as any media does.
    const QUuid single = rig.addYouTube();
    // False says that this was not an end the list rule deals with, so the engine goes on to its
    // ordinary handling, which raises the one event counted below.
    QVERIFY(!rig.youtube().youtubeListEnded(rig.item(single)));
    EventProbe::events.clear();
    rig.engine.reportMediaEnded(single);
    QCOMPARE(EventProbe::events.size(), 1);
}

void YouTubeFunctionsTest::withGraphics()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube(QStringLiteral("|Title=Talk"));
    rig.state().preview = player;
    // Layer 0 holds the player's picture. Its position is turned into pixels of a 1920 x 1080
    // output, so the boxes can be compared as plain rectangles.
    const auto boxOf = [&](const QUuid& key) {
        const VideoLayer& layer = rig.item(key).video.layers[0];
        return video::pixelRect(layer.position, 1920, 1080);
    };

    // An empty Value: above row A, into preview.
    QVERIFY(rig.call(QStringLiteral("YouTubeWithGraphics")).ok);
    const QUuid added = rig.engine.lastAddedKey();
    QCOMPARE(rig.item(added).type, InputType::Blank);
    QCOMPARE(rig.item(added).title, QStringLiteral("Talk · 그래픽과 함께"));
    // The player itself is not changed or copied: the new Blank input shows it through its first
    // layer.
    QCOMPARE(rig.item(added).video.layers[0].input, player);
    QVERIFY(rig.item(added).video.layers[0].visible);
    // Centred and 16:9: 224 + 1472 + 224 = 1920, and 1472 x 9 / 16 = 828.
    QCOMPARE(boxOf(added), QRectF(224, 0, 1472, 828));
    QCOMPARE(rig.state().preview, added);

    // The centre box, on programme at once.
    QVERIFY(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("2"), QStringLiteral("center, Program")).ok);
    const QUuid centre = rig.engine.lastAddedKey();
    QCOMPARE(boxOf(centre), QRectF(384, 96, 1152, 648));
    QCOMPARE(rig.state().program, centre);
    const QUuid preview = rig.state().preview;
    // With None the input is only added: the preview stays as it was. The box differs again: 328 +
    // 1264 + 328 = 1920 and 1264 x 9 / 16 = 711.
    QVERIFY(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("2"), QStringLiteral("Margins,none")).ok);
    QCOMPARE(rig.state().preview, preview);
    QCOMPARE(boxOf(rig.engine.lastAddedKey()), QRectF(328, 116, 1264, 711));

    // Scaled to the output size.
    Settings settings = rig.engine.settings();
    // The output shrinks to two thirds, and so does the centre box: 384, 96, 1152 and 648 become
    // 256, 64, 768 and 432.
    settings.display.outputSize = QSize(1280, 720);
    rig.engine.setSettings(settings);
    QVERIFY(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("2"), QStringLiteral("Centre")).ok);
    const VideoLayer& small = rig.item(rig.engine.lastAddedKey()).video.layers[0];
    QCOMPARE(video::pixelRect(small.position, 1280, 720), QRectF(256, 64, 768, 432));

    // Counted before the refused calls. Value and input have to be checked before anything is
    // created, or a refusal would leave an unused input behind.
    const qsizetype count = rig.state().inputs.size();
    const QString usage =
        QStringLiteral("Value must be \"<AboveRowA|AboveRowB|Margins|MarginsTall|Centre>[,Preview|Program|None]\".");
    QCOMPARE(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("2"), QStringLiteral("Middle")).message,
             usage);
    QCOMPARE(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("2"), QStringLiteral("Centre,Later")).message,
             usage);
    QCOMPARE(rig.call(QStringLiteral("YouTubeWithGraphics"), QStringLiteral("1")).message,
             QStringLiteral("Input 1 is not a YouTube input."));
    QCOMPARE(rig.state().inputs.size(), count);
}

void YouTubeFunctionsTest::reportsOfTitles()
{
    YouTubeRig rig;
    const QUuid key = rig.addYouTube();
    youtube::Info info{QStringLiteral("Song"), QString()};
    QSignalSpy state(&rig.engine, &Engine::stateChanged);
    // The status passed in is the one the input already has, so the signals counted here come from
    // the title and author alone.
    youtube::reportYouTubeStatus(rig.engine, key, rig.item(key).youtube.status, &info);
    QCOMPARE(rig.item(key).title, QStringLiteral("Song"));
    // An author alone keeps the title.
    info = {QString(), QStringLiteral("Singer")};
    youtube::reportYouTubeStatus(rig.engine, key, rig.item(key).youtube.status, &info);
    QCOMPARE(rig.item(key).youtube.videoTitle, QStringLiteral("Song"));
    QCOMPARE(rig.item(key).youtube.author, QStringLiteral("Singer"));
    QCOMPARE(state.size(), 2);
    // The same report again raises no signal, so a player that repeats itself does not keep the
    // listeners busy.
    youtube::reportYouTubeStatus(rig.engine, key, rig.item(key).youtube.status, &info);
    QCOMPARE(state.size(), 2);  // nothing new

    // Titles of list entries: the one on the player gives the video its title.
    const QUuid list = rig.addList(2);
    const youtube::Info first{QStringLiteral("First"), QStringLiteral("Me")};
    // Video 1 is the one on the player, so its title goes to three places: the entry, the video
    // title and the input's own title, which was still the default.
    youtube::reportYouTubeEntryInfo(rig.engine, list, YouTubeRig::videoId(1), first);
    QCOMPARE(rig.item(list).youtube.entries.at(0).title, QStringLiteral("First"));
    QCOMPARE(rig.item(list).youtube.videoTitle, QStringLiteral("First"));
    QCOMPARE(rig.item(list).title, QStringLiteral("First"));
    // Video 2 is not on the player. Only its entry gets the title, and the video title stays
    // "First".
    youtube::reportYouTubeEntryInfo(rig.engine, list, YouTubeRig::videoId(2), {QStringLiteral("Second"), QString()});
    QCOMPARE(rig.item(list).youtube.entries.at(1).title, QStringLiteral("Second"));
    QCOMPARE(rig.item(list).youtube.videoTitle, QStringLiteral("First"));
    const int before = int(state.size());
    // Neither call may raise a signal: the entry already has a title, and the second call names an
    // input that is no list.
    youtube::reportYouTubeEntryInfo(rig.engine, list, YouTubeRig::videoId(2), {QStringLiteral("Again"), QString()});
    youtube::reportYouTubeEntryInfo(rig.engine, key, kVideoId, first);  // not a list
    QCOMPARE(state.size(), before);
}

// Provides main with a QCoreApplication and no GUI, and calls initMain before creating it, so the
// areas are installed in time.
QTEST_GUILESS_MAIN(YouTubeFunctionsTest)
#include "tst_youtubefunctions.moc"
