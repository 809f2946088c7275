// The YouTube link grammar and input values, the terms consent record, the
// AddInput kind "YouTube" of the comments area and the player's reports into
// the engine, and YouTube inputs in preset files.
#include "comments/commentsarea.h"
#include "youtube/youtubearea.h"
#include "youtube/consent.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubepreset.h"
#include "youtube/youtubereports.h"
#include "engine/preset/presetxml.h"
#include "api/state/statexml.h"
#include "engine/engine.h"
#include "i18n/languages.h"
#include "xmlattributes.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

// Eleven characters, the one length taken as a bare id: parseLink_data refuses text of ten and of
// twelve.
const QString kId = QStringLiteral("dQw4w9WgXcQ");
const QString kList = QStringLiteral("PLabcdefgh12");

// Both areas have to be installed together: CommentsArea makes the input, and YouTubeArea handles
// general options such as AutoPlay that addInputKind checks on the finished input.
void installTestAreas()
{
    // The comments area adds YouTube inputs; the YouTube area's AddInput
    // gives them their own flags.
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<comments::CommentsArea>(context);
                  },
                  [](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<youtube::YouTubeArea>(context);
                  }});
}

// Adds an input the way a caller of the engine would, through dispatch. A refused add gives a null
// key without asking lastAddedKey(), so callers test isNull() to see whether it worked.
QUuid addInput(Engine& engine, const QString& value, QString* message = nullptr)
{
    const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    // Written on success as well, so a text left from an earlier refused call does not survive the
    // next one.
    if (message)
        *message = r.message;
    return r.ok ? engine.lastAddedKey() : QUuid();
}

} // namespace

// Qt Test runs the slots in the order declared here and feeds each slot that has a "_data" partner
// once per row. Engines and items are built inside each test, but two things outlast a test: the
// "youtube" group in QSettings, which the consent tests clear before use, and the installed
// language. privacyPage ends with the empty language code installed, and the message checks in
// addInputKind run after it.
class YouTubeLinkTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void parseLink_data();
    void parseLink();
    void parseTime_data();
    void parseTime();
    void parseCaptions_data();
    void parseCaptions();
    void fillInput_data();
    void fillInput();
    void failedFillLeavesItem();
    void derivedValues();
    void sourceSignature();
    void consentVersion_data();
    void consentVersion();
    void consentAcceptAndWithdraw();
    void privacyPage();
    void addInputKind();
    void statusReport();
    void entryInfoReport();
    void presetRoundTrip();
    void presetReadRules_data();
    void presetReadRules();
    void presetListEntries();
    void presetThroughTheEngine();
    void stateDocument();
};

// An empty error column marks a link that must parse. An index or start of 0 means the link gave
// no usable one.
void YouTubeLinkTest::parseLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("url");

    const QString watch = QStringLiteral("https://www.youtube.com/watch?v=") + kId;
    const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=") + kList;
    auto ok = [&](const char* name, const QString& text, const QString& id, const QString& list, int index,
                  int start, bool live, const QString& url) {
        QTest::newRow(name) << text << QString() << id << list << index << start << live << url;
    };
    // A refused link must leave the other fields empty or zero, even where part of it was
    // readable, as in "bad list id", whose video id is valid.
    auto bad = [](const char* name, const QString& text, const QString& error) {
        QTest::newRow(name) << text << error << QString() << QString() << 0 << 0 << false << QString();
    };
    // Blanks around the pasted text are ignored. isVideoId does not do this, as derivedValues
    // shows, so the trimming belongs to parseLink.
    ok("bare id", QStringLiteral("  %1 ").arg(kId), kId, QString(), 0, 0, false, watch);
    ok("short link with time", QStringLiteral("https://youtu.be/%1?t=90").arg(kId), kId, QString(), 0, 90, false,
       watch);
    ok("www short host", QStringLiteral("www.youtu.be/%1").arg(kId), kId, QString(), 0, 0, false, watch);
    ok("music host", QStringLiteral("https://music.youtube.com/watch?v=%1").arg(kId), kId, QString(), 0, 0, false,
       watch);
    // The rebuilt address keeps the list but not the index, which is found only in its own field.
    ok("mobile host with list and index",
       QStringLiteral("https://m.youtube.com/watch?v=%1&list=%2&index=4").arg(kId, kList), kId, kList, 4, 0, false,
       watch + QStringLiteral("&list=") + kList);
    // Without a video id the address takes the playlist form instead of the watch form.
    ok("list without video", QStringLiteral("https://www.youtube.com/watch?list=%1").arg(kList), QString(), kList, 0,
       0, false, playlist);
    // "videoseries" has eleven letters, the same length as a video id, so a length and character
    // check alone would take it for a video. It has to be recognised as the playlist embed first.
    ok("playlist embed", QStringLiteral("https://www.youtube-nocookie.com/embed/videoseries?list=%1").arg(kList),
       QString(), kList, 0, 0, false, playlist);
    ok("embed with id", QStringLiteral("https://www.youtube.com/embed/%1").arg(kId), kId, QString(), 0, 0, false,
       watch);
    // The scheme may be left out. The live flag is the only trace of the "/live/" path, because
    // the url becomes the watch form.
    ok("live link", QStringLiteral("youtube.com/live/%1").arg(kId), kId, QString(), 0, 0, true, watch);
    // An unreadable start does not fail the link or hide a later time: "soon" is passed over and
    // t=1m30s gives 60 + 30 = 90.
    ok("start not a time, t is", QStringLiteral("https://www.youtube.com/watch?v=%1&start=soon&t=1m30s").arg(kId),
       kId, QString(), 0, 90, false, watch);
    ok("fragment time", QStringLiteral("https://www.youtube.com/watch?v=%1#t=45").arg(kId), kId, QString(), 0, 45,
       false, watch);
    // A negative index is brought to 0 and the link stays valid.
    ok("negative index", QStringLiteral("https://www.youtube.com/watch?v=%1&list=%2&index=-3").arg(kId, kList), kId,
       kList, 0, 0, false, watch + QStringLiteral("&list=") + kList);

    bad("empty", QStringLiteral("   "), QStringLiteral("Paste a YouTube link."));
    bad("ten characters", QStringLiteral("abcdefghij"), QStringLiteral("Not a YouTube link: abcdefghij"));
    bad("twelve characters", QStringLiteral("abcdefghijkl"), QStringLiteral("Not a YouTube link: abcdefghijkl"));
    // The scheme is judged before the host: the host here is a good one, yet the link is refused,
    // and the message quotes the whole link instead of the host.
    bad("other scheme", QStringLiteral("ftp://youtube.com/watch?v=%1").arg(kId),
        QStringLiteral("Not a web link: ftp://youtube.com/watch?v=%1").arg(kId));
    bad("doubled prefix", QStringLiteral("https://www.m.youtube.com/watch?v=%1").arg(kId),
        QStringLiteral("Not a YouTube link: www.m.youtube.com"));
    bad("other site", QStringLiteral("https://example.com/watch?v=%1").arg(kId),
        QStringLiteral("Not a YouTube link: example.com"));
    // A link leads only to YouTube's own hosts, never to this computer.
    bad("this computer", QStringLiteral("http://127.0.0.1:8088/watch?v=%1").arg(kId),
        QStringLiteral("Not a YouTube link: 127.0.0.1"));
    bad("this computer by name", QStringLiteral("http://localhost/embed/%1").arg(kId),
        QStringLiteral("Not a YouTube link: localhost"));
    // The host in the message comes without the brackets and the port, so "[::]:8088" is reported
    // as "::".
    bad("the unspecified address", QStringLiteral("http://[::]:8088/watch?v=%1").arg(kId),
        QStringLiteral("Not a YouTube link: ::"));
    bad("no path", QStringLiteral("youtube.com"), QStringLiteral("The link has no video: youtube.com"));
    // Known pages that hold no single video get an explanation of what to paste, while an unknown
    // page such as "/about" gets the general refusal with the link in it.
    bad("channel", QStringLiteral("https://www.youtube.com/@someone"),
        QStringLiteral("Channel, search and feed pages are not videos: paste a video, live or playlist link."));
    bad("unknown page", QStringLiteral("https://www.youtube.com/about"),
        QStringLiteral("Not a YouTube video, live or playlist link: https://www.youtube.com/about"));
    bad("bad video id", QStringLiteral("https://youtu.be/short"),
        QStringLiteral("Not a valid YouTube video id: short"));
    // A valid video id does not rescue a bad list id: the whole link is refused instead of the
    // list being dropped.
    bad("bad list id", QStringLiteral("https://www.youtube.com/watch?v=%1&list=x").arg(kId),
        QStringLiteral("Not a valid YouTube playlist id: x"));
    bad("watch without anything", QStringLiteral("https://www.youtube.com/watch"),
        QStringLiteral("The link has no video: https://www.youtube.com/watch"));
}

// One body serves good and bad rows, so a refused link is held to its empty fields as strictly as
// a good one to its values.
void YouTubeLinkTest::parseLink()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const youtube::Link link = youtube::parseLink(text);
    QCOMPARE(link.error, error);
    // ok and error must agree: a link is good exactly when it has no error text.
    QCOMPARE(link.ok, error.isEmpty());
    QTEST(link.videoId, "videoId");
    QTEST(link.list, "list");
    // QTEST needs the same type on both sides, so the numbers are cast to match the int columns.
    QTEST(int(link.index), "index");
    QTEST(int(link.start), "start");
    QTEST(link.live, "live");
    QTEST(link.url, "url");
}

// The value -1 stands for text that is not a time. With colons, the leading part may pass 59 but
// the later ones may not: "75:30" is 75 * 60 + 30 = 4530, while "1:75:30" and "1:60" fail. The
// upper limit is 360000 seconds, or 100 hours, and is itself allowed. "101h" would be 363600 and
// fails. A fraction is cut off, so "90.5" gives 90.
void YouTubeLinkTest::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    const QList<QPair<const char*, int>> rows{
        {"90", 90},       {"90.5", 90},   {"90S", 90},       {"1h2m3s", 3723},     {"1m30s", 90},
        {"45s", 45},      {"75:30", 4530}, {"1:02:03", 3723}, {"1:75:30", -1},      {"1:60", -1},
        {"360000", 360000}, {"360001", -1}, {"101h", -1},     {"soon", -1},         {"", -1},
    };
    // Empty text gets a readable row name, so that a failure can be found in the test output.
    for (const auto& [text, seconds] : rows)
        QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text) << seconds;
}

void YouTubeLinkTest::parseTime()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    // Starts as true, so the failing rows pass only if parseTime clears it.
    bool ok = true;
    QCOMPARE(int(youtube::parseTime(text, &ok)), seconds);
    QCOMPARE(ok, seconds >= 0);
}

// In the rows with valid false, "on" and "language" hold the starting values set in parseCaptions:
// refused text must leave both outputs alone.
void YouTubeLinkTest::parseCaptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("language");
    // Turning captions off also empties the language, and so does a plain "on", so a language
    // chosen earlier does not linger.
    QTest::newRow("off") << "off" << true << false << "";
    QTest::newRow("false flag") << "0" << true << false << "";
    QTest::newRow("on") << "ON" << true << true << "";
    QTest::newRow("true flag") << "True" << true << true << "";
    // An underscore becomes a hyphen and the language part goes to lower case, but the part after
    // it keeps its letters as typed: "EN_us" gives "en-us" and "pt_BR" gives "pt-BR".
    QTest::newRow("lower region") << "zh_hant" << true << true << "zh-hant";
    QTest::newRow("upper language") << "EN_us" << true << true << "en-us";
    QTest::newRow("region kept") << "pt_BR" << true << true << "pt-BR";
    QTest::newRow("plain") << "KO" << true << true << "ko";
    // "Yes" and "no" look like language codes by their length and letters, so they need a refusal
    // of their own. Otherwise a "no" meant as off would switch captions on.
    QTest::newRow("yes") << "Yes" << false << true << "kept";
    QTest::newRow("no") << "no" << false << true << "kept";
    QTest::newRow("empty") << "" << false << true << "kept";
}

void YouTubeLinkTest::parseCaptions()
{
    QFETCH(QString, text);
    // Both start with values a successful "off" would change, which makes an unwanted write
    // visible in the refused rows.
    bool on = true;
    QString language = QStringLiteral("kept");
    QTEST(youtube::parseCaptions(text, on, language), "valid");
    QTEST(on, "on");
    QTEST(language, "language");
}

// Values are the video id followed by options, each after a bar. The good rows also fix the
// defaults: volume 100, height 720 and no loop.
void YouTubeLinkTest::fillInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("loop");

    const QString id = kId;
    auto ok = [&](const char* name, const QString& options, const QString& title, int volume, int height, bool loop) {
        QTest::newRow(name) << id + options << QString() << title << volume << height << loop;
    };
    auto bad = [&](const char* name, const QString& options, const QString& error) {
        QTest::newRow(name) << id + options << error << QString() << 0 << 0 << false;
    };
    ok("plain", QString(), QStringLiteral("YouTube ") + id, 100, 720, false);
    ok("title with a bar", QStringLiteral("|Title=A|B"), QStringLiteral("A|B"), 100, 720, false);
    // Title takes the rest of the value, so it has to be the last option: Volume=5 ends up in the
    // title and the volume stays 100. The blanks on both sides of X are removed.
    ok("title swallows options", QStringLiteral("|Title= X |Volume=5"), QStringLiteral("X|Volume=5"), 100, 720,
       false);
    // Option names and values ignore case, the size may end in P, and empty or blank parts between
    // bars are skipped. End=0 is accepted although Start is 0 too, because 0 means no end.
    ok("options", QStringLiteral("|volume=40|Size=1080P|Loop=on|Mute=1|AutoPlay=False|Captions=ko|| |End=0"),
       QStringLiteral("YouTube ") + id, 40, 1080, true);
    // Both times come to 90 seconds, written in two ways. The end must lie strictly after the
    // start, so equal times are refused.
    bad("end at start", QStringLiteral("|Start=90|End=1:30"), QStringLiteral("End must be after Start."));
    bad("volume above", QStringLiteral("|Volume=101"), QStringLiteral("Volume must be 0-100."));
    bad("volume below", QStringLiteral("|Volume=-1"), QStringLiteral("Volume must be 0-100."));
    bad("size", QStringLiteral("|Size=4k"), QStringLiteral("Size must be 720 or 1080."));
    bad("flag", QStringLiteral("|Loop=maybe"), QStringLiteral("Loop must be True or False."));
    bad("time", QStringLiteral("|Start=soon"), QStringLiteral("Start must be a time (90, 1m30s or 1:30)."));
    bad("captions", QStringLiteral("|Captions=Yes"),
        QStringLiteral("Captions must be Off, On or a language code (ko, en, ja...)."));
    // AutoNext is meaningful only for a list, and for a single video it is reported just like a
    // misspelt name.
    bad("list option on a single video", QStringLiteral("|AutoNext=True"),
        QStringLiteral("Unknown YouTube option: AutoNext"));
    bad("unknown", QStringLiteral("|Foo"), QStringLiteral("Unknown YouTube option: Foo"));
    // Written out in full because the helpers put the valid id in front of the options, and here
    // the link itself has to be wrong.
    QTest::newRow("bad link") << QStringLiteral("https://example.com/x|Title=A")
                              << QStringLiteral("Not a YouTube link: example.com") << QString() << 0 << 0 << false;
}

void YouTubeLinkTest::fillInput()
{
    QFETCH(QString, value);
    QFETCH(QString, error);
    InputItem item;
    QString message;
    QCOMPARE(youtube::fillInput(value, item, &message), error.isEmpty());
    QCOMPARE(message, error);
    // A refused value has no expected item in its row. What happens to the item then is checked in
    // failedFillLeavesItem.
    if (!error.isEmpty())
        return;
    QCOMPARE(item.type, InputType::YouTube);
    QVERIFY(item.hasAudio);
    QTEST(item.title, "title");
    QTEST(int(item.youtube.playerVolume), "volume");
    QTEST(int(item.youtube.height), "height");
    QTEST(item.loop, "loop");
    // The size of the rendered page is derived from the chosen height, so the two must not drift
    // apart.
    QCOMPARE(QSize(item.browserWidth, item.browserHeight), youtube::renderSize(item.youtube));
    // The input takes mouse events but no keyboard events by default. The same pair is expected
    // after reading a preset in presetRoundTrip.
    QVERIFY(!item.keyboard);
    QVERIFY(item.mouse);
    QCOMPARE(item.youtube.videoId, kId);
    QCOMPARE(item.youtube.url, QStringLiteral("https://www.youtube.com/watch?v=") + kId);
}

// Filling is all or nothing. Callers may pass an item already in use and rely on it being
// unchanged after a refusal.
void YouTubeLinkTest::failedFillLeavesItem()
{
    InputItem item;
    item.title = QStringLiteral("before");
    const InputItem before = item;
    // The valid Mute stands before the bad Volume on purpose: options applied to the item one by
    // one would leave it half changed.
    QVERIFY(!youtube::fillInput(kId + QStringLiteral("|Mute=True|Volume=300"), item));
    QCOMPARE(item, before);

    // A link as written stays as written; live links hint the player.
    QVERIFY(youtube::fillInput(QStringLiteral("https://youtu.be/%1?t=1m|Author=Someone").arg(kId), item));
    QCOMPARE(item.youtube.url, QStringLiteral("https://youtu.be/%1?t=1m").arg(kId));
    // The time in the link sets the start just as a Start option would: 1m is 60 seconds.
    QCOMPARE(item.youtube.start, 60);
    QCOMPARE(item.youtube.author, QStringLiteral("Someone"));
    QVERIFY(youtube::fillInput(QStringLiteral("youtube.com/live/%1").arg(kId), item));
    QVERIFY(item.youtube.liveHint);
}

// The steps build on one Params, so their order matters: each added field outranks those set
// before it.
void YouTubeLinkTest::derivedValues()
{
    youtube::Params p;
    QCOMPARE(youtube::renderSize(p), QSize(1280, 720));
    // Only two sizes exist and 1080 is the threshold: 1079 still renders as 1280 x 720 and is not
    // rounded up.
    p.height = 1079;
    QCOMPARE(youtube::renderSize(p), QSize(1280, 720));
    p.height = 1080;
    QCOMPARE(youtube::renderSize(p), QSize(1920, 1080));

    // The title comes from the first of these that is present: the video title with outer blanks
    // removed, the video id, the list id, and finally the bare word.
    QCOMPARE(youtube::defaultTitle(p), QStringLiteral("YouTube"));
    p.list = kList;
    QCOMPARE(youtube::defaultTitle(p), QStringLiteral("YouTube ") + kList);
    p.videoId = kId;
    QCOMPARE(youtube::defaultTitle(p), QStringLiteral("YouTube ") + kId);
    p.videoTitle = QStringLiteral("  Song  ");
    QCOMPARE(youtube::defaultTitle(p), QStringLiteral("Song"));

    // Strict check without trimming: a blank in front or a character outside the id's alphabet
    // makes it fail, even with the length right.
    QVERIFY(youtube::isVideoId(kId));
    QVERIFY(!youtube::isVideoId(QStringLiteral(" ") + kId));
    QVERIFY(!youtube::isVideoId(QStringLiteral("dQw4w9WgXc!")));

    // The video address travels as one query value, so its own ":", "/", "?" and "=" are
    // percent-encoded. Left plain, an "&" in it would end the value early.
    const youtube::Link link = youtube::parseLink(kId);
    QCOMPARE(youtube::oembedUrl(link, QStringLiteral("https://www.youtube.com/oembed")),
             QStringLiteral("https://www.youtube.com/oembed?url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D") + kId
                 + QStringLiteral("&format=json"));

    // A playlist id alone, which p has by now, does not make a list input. Having entries does.
    QVERIFY(!youtube::isList(p));
    p.entries.append(youtube::Entry{});
    QVERIFY(youtube::isList(p));
}

// The signature covers what decides the source shown, so comparing two of them tells whether the
// source differs. Things that change during playback must stay out of it, or an ordinary volume
// change would look like a new source.
void YouTubeLinkTest::sourceSignature()
{
    youtube::Params p;
    p.videoId = kId;
    p.start = 30;
    p.captions = true;
    p.captionsLanguage = QStringLiteral("ko");
    QCOMPARE(youtube::sourceSignature(p), QStringLiteral("%1||0|720|30|0|ko").arg(kId));
    const QString before = youtube::sourceSignature(p);
    // Volume, mute, title and reported status are all changed at once, and the text must stay the
    // same.
    p.playerVolume = 10;
    p.playerMuted = true;
    p.videoTitle = QStringLiteral("other");
    p.status.state = 1;
    QCOMPARE(youtube::sourceSignature(p), before);
    // Direct control adds a part at the end and adds nothing when off, so signatures without it
    // keep their form.
    p.directControl = true;
    QCOMPARE(youtube::sourceSignature(p), before + QStringLiteral("|controls"));

    // With entries the signature changes to a list form that drops the video id and the start.
    // Captions without a language appear as "On".
    p.entries.append(youtube::Entry{});
    p.captionsLanguage.clear();
    QCOMPARE(youtube::sourceSignature(p), QStringLiteral("list|720|On|controls"));
    // The video id follows the entry being shown, so moving through the list must not change the
    // signature.
    p.videoId = QStringLiteral("otherId0000");
    QCOMPARE(youtube::sourceSignature(p), QStringLiteral("list|720|On|controls"));
}

// Consent counts only if the stored version equals the current one exactly. An older version means
// the terms must be accepted again, and surrounding blanks are not forgiven.
void YouTubeLinkTest::consentVersion_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("accepted");
    // An invalid QVariant stands for no stored value at all, unlike the "empty" row, which stores
    // an empty string.
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("the day before") << QVariant(QStringLiteral("2026-11-09")) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("with blanks") << QVariant(QStringLiteral(" 2026-11-10 ")) << false;
    QTest::newRow("current") << QVariant(QStringLiteral("2026-11-10")) << true;
}

void YouTubeLinkTest::consentVersion()
{
    QFETCH(QVariant, stored);
    {
        QSettings store;
        // The whole group goes first, so a row without a stored value does not see what the row
        // before it left.
        store.remove(QStringLiteral("youtube"));
        if (stored.isValid())
            store.setValue(QStringLiteral("youtube/consentVersion"), stored);
    }
    QTEST(youtubeconsent::accepted(), "accepted");
}

// Counts the notifier's signals along with the stored values, since listeners learn of a change
// only through the signal.
void YouTubeLinkTest::consentAcceptAndWithdraw()
{
    QSettings().remove(QStringLiteral("youtube"));
    QSignalSpy changed(youtubeconsent::notifier(), &youtubeconsent::Notifier::changed);
    // Withdrawing with nothing stored still sends the signal, so a listener cannot take it as
    // proof that the answer changed.
    youtubeconsent::withdraw();
    QCOMPARE(changed.size(), 1);
    QVERIFY(!youtubeconsent::accepted());

    // The stored time has whole seconds only, so it can lie up to a second before the real moment.
    // One second is taken off to keep the comparison below from failing by chance.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    youtubeconsent::accept();
    QCOMPARE(changed.size(), 2);
    QVERIFY(youtubeconsent::accepted());
    const QString at = QSettings().value(QStringLiteral("youtube/consentAt")).toString();
    // The form is UTC in ISO format without fractions: 10 characters of date, a "T", 8 of time and
    // a "Z" make 20.
    QVERIFY2(at.endsWith(QLatin1Char('Z')) && at.size() == 20, qPrintable(at));
    QVERIFY(QDateTime::fromString(at, Qt::ISODate) >= before);

    youtubeconsent::withdraw();
    QCOMPARE(changed.size(), 3);
    QVERIFY(!youtubeconsent::accepted());
    // Withdrawing removes the time of consent as well as ending the consent, so no record of it
    // stays behind.
    QVERIFY(!QSettings().contains(QStringLiteral("youtube/consentAt")));
}

// Only the exact code "ko" leads to the Korean page. "ko-KR", like any code tried here besides it,
// gives the address without a language part.
void YouTubeLinkTest::privacyPage()
{
    i18n::install(QStringLiteral("ko"));
    QCOMPARE(youtubeconsent::zevoPrivacyUrl(), QStringLiteral("https://zevo.app/ko/privacy#youtube"));
    for (const char* code : {"ko-KR", "en", ""}) {
        i18n::install(QString::fromLatin1(code));
        QCOMPARE(youtubeconsent::zevoPrivacyUrl(), QStringLiteral("https://zevo.app/privacy#youtube"));
    }
}

void YouTubeLinkTest::addInputKind()
{
    Engine engine(std::make_shared<ManualClock>());
    // The kind before the first bar is matched without regard to case: "youtube" here and
    // "YouTube" below both work.
    const QUuid key = addInput(engine, QStringLiteral("youtube|%1|Volume=70|Title=Morning").arg(kId));
    QVERIFY(!key.isNull());
    const InputItem* item = engine.input(key);
    QCOMPARE(item->type, InputType::YouTube);
    QCOMPARE(item->title, QStringLiteral("Morning"));
    QCOMPARE(item->youtube.playerVolume, 70);
    // The general options go to the input's own flags; after "Title" every
    // part belongs to the title.
    QVERIFY(item->autoPlay);
    // Three general options are set before Title and one after it. If the last were still read as
    // an option, autoPlay would end up true.
    const QUuid flags = addInput(engine, QStringLiteral("YouTube|%1|AutoPlay=False|autorestart=on|AutoPause=0|"
                                                        "Title=Late|AutoPlay=True").arg(kId));
    QVERIFY(!flags.isNull());
    QVERIFY(!engine.input(flags)->autoPlay);
    QVERIFY(engine.input(flags)->autoRestart);
    QVERIFY(!engine.input(flags)->autoPause);
    QCOMPARE(engine.input(flags)->title, QStringLiteral("Late|AutoPlay=True"));

    QString message;
    QVERIFY(addInput(engine, QStringLiteral("YouTube|%1|Volume=300").arg(kId), &message).isNull());
    QCOMPARE(message, QStringLiteral("Volume must be 0-100."));
    // With the kind alone the link is empty, so the answer is the same prompt parseLink gives for
    // blank text.
    QVERIFY(addInput(engine, QStringLiteral("YouTube"), &message).isNull());
    QCOMPARE(message, QStringLiteral("Paste a YouTube link."));
    // Only the two good adds count: a refused one must not leave an unfinished input behind.
    QCOMPARE(engine.state().inputs.size(), 2);
}

// Two inputs show the same video, one with its default title and one renamed, so a single report
// can be compared on both.
void YouTubeLinkTest::statusReport()
{
    Engine engine(std::make_shared<ManualClock>());
    const QUuid key = addInput(engine, QStringLiteral("YouTube|") + kId);
    const QUuid named = addInput(engine, QStringLiteral("YouTube|") + kId);
    QVERIFY(engine.dispatch(QStringLiteral("SetInputName"), named.toString(), QStringLiteral("Mine")).ok);

    youtube::Status status;
    status.ready = true;
    status.state = 1;
    // The state revision must rise when a report changes something and stay put when the same
    // report is repeated. A player that reports often would otherwise mark the state as changed
    // each time.
    const quint64 revision = engine.stateRevision();
    youtube::reportYouTubeStatus(engine, key, status);
    QCOMPARE(engine.input(key)->youtube.status, status);
    QVERIFY(engine.stateRevision() > revision);
    const quint64 after = engine.stateRevision();
    youtube::reportYouTubeStatus(engine, key, status);
    QCOMPARE(engine.stateRevision(), after);

    // A reported title renews a default title, never the operator's.
    const youtube::Info info{QStringLiteral("Song"), QStringLiteral("Band")};
    youtube::reportYouTubeStatus(engine, key, status, &info);
    youtube::reportYouTubeStatus(engine, named, status, &info);
    QCOMPARE(engine.input(key)->title, QStringLiteral("Song"));
    QCOMPARE(engine.input(key)->youtube.author, QStringLiteral("Band"));
    QCOMPARE(engine.input(named)->title, QStringLiteral("Mine"));
    // The service's title is still stored on the renamed input. Only the displayed title is
    // protected.
    QCOMPARE(engine.input(named)->youtube.videoTitle, QStringLiteral("Song"));
}

// Information about a video is matched to entries by video id, not by position. It fills every
// entry with that id that has no title yet, so duplicates are filled together.
void YouTubeLinkTest::entryInfoReport()
{
    Engine engine(std::make_shared<ManualClock>());
    const QUuid key = addInput(engine, QStringLiteral("YouTube|") + kId);
    InputItem* item = engine.mutableInput(key);
    youtube::Entry a;
    a.videoId = kId;
    youtube::Entry b = a;
    youtube::Entry titled = a;
    titled.title = QStringLiteral("Kept");
    youtube::Entry other;
    other.videoId = QStringLiteral("otherId0000");
    // The titled entry stands between the two untitled ones, so stopping at the first match or at
    // a titled one would leave b empty.
    item->youtube.entries = {a, titled, b, other};

    youtube::reportYouTubeEntryInfo(engine, key, kId, {QStringLiteral("Song"), QStringLiteral("Band")});
    const QList<youtube::Entry>& entries = engine.input(key)->youtube.entries;
    QCOMPARE(entries.at(0).title, QStringLiteral("Song"));
    QCOMPARE(entries.at(0).author, QStringLiteral("Band"));
    QCOMPARE(entries.at(1).title, QStringLiteral("Kept"));
    QCOMPARE(entries.at(2).title, QStringLiteral("Song"));
    QVERIFY(entries.at(3).title.isEmpty());
}

namespace {

using test::attributesOf;

// A bare input of the right type for the preset readers. The type has to be set beforehand,
// because readPresetEntry refuses other inputs.
InputItem youtubeInput()
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::YouTube;
    return item;
}

} // namespace

// The fields get values away from their defaults, such as volume 35 instead of 100 and height 1080
// instead of 720. A field lost on writing or reading would otherwise come back as its default
// unnoticed.
void YouTubeLinkTest::presetRoundTrip()
{
    InputItem item = youtubeInput();
    youtube::Params& p = item.youtube;
    p.url = QStringLiteral("https://www.youtube.com/watch?v=%1&list=%2").arg(kId, kList);
    p.videoId = kId;
    p.list = kList;
    p.index = 4;
    p.start = 15;
    p.end = 90;
    p.playerMuted = true;
    p.playerVolume = 35;
    p.playOnPreview = true;
    p.height = 1080;
    p.captions = true;
    p.captionsLanguage = QStringLiteral("pt-BR");
    p.liveHint = true;
    // The ampersand and the quotes need escaping inside an XML attribute, so this title also tests
    // that both directions agree.
    p.videoTitle = QStringLiteral("News & \"Views\"");
    p.author = QStringLiteral("Channel");
    item.loop = true;

    const comments::PresetSection section;
    PresetData data;
    data.inputs.append(item);
    // The section is handed to the writer and again to the reader, since it is what carries the
    // YouTube element in both directions.
    const QByteArray bytes = preset::write(data, {&section});
    PresetData back;
    QString error;
    QVERIFY2(preset::read(bytes, &back, &error, {&section}), qPrintable(error));
    const InputItem& read = back.inputs.first();
    QCOMPARE(read.type, InputType::YouTube);
    QVERIFY(read.youtube == item.youtube);
    QVERIFY(read.loop);
    // Audio, page size and input flags were not set on the item that was written: the reader
    // derives them from the type and the height.
    QVERIFY(read.hasAudio);
    QCOMPARE(QSize(read.browserWidth, read.browserHeight), QSize(1920, 1080));
    QVERIFY(!read.keyboard);
    QVERIFY(read.mouse);
    // A single input carries no list attributes.
    const QXmlStreamAttributes written = attributesOf(bytes, "youtube");
    QVERIFY(!written.hasAttribute(QLatin1String("entry")));
    QVERIFY(!written.hasAttribute(QLatin1String("autoNext")));
    // One attribute holds both caption fields: a language code stands for captions on in that
    // language.
    QCOMPARE(written.value(QLatin1String("captions")), QLatin1String("pt-BR"));
    QVERIFY(!bytes.contains("youtubeEntry"));
}

// Reading a preset is more lenient than fillInput: a value out of range is moved to the nearest
// limit and an unreadable one becomes the default, so a damaged file still opens. Volume 150
// becomes 100 here, while the option Volume=101 is refused.
void YouTubeLinkTest::presetReadRules_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("captions");

    const QByteArray watch = "https://www.youtube.com/watch?v=" + kId.toLatin1();
    // The url serves as a fallback when the stored id is not valid.
    QTest::newRow("damaged id, from the url") << "<youtube url=\"" + watch + "\" videoId=\"bad\"/>" << kId << 0 << 0
                                              << 100 << 720 << false;
    // A valid id is enough by itself, so a url that cannot be parsed does no harm.
    QTest::newRow("valid id, url not parsed")
        << "<youtube url=\"not a link\" videoId=\"" + kId.toLatin1() + "\"/>" << kId << 0 << 0 << 100 << 720 << false;
    // The upper limit is the same 360000 seconds that parseTime allows.
    QTest::newRow("times clamped") << "<youtube videoId=\"" + kId.toLatin1() + "\" start=\"-5\" end=\"400000\"/>"
                                   << kId << 0 << 360000 << 100 << 720 << false;
    QTest::newRow("volume above") << "<youtube videoId=\"" + kId.toLatin1() + "\" playerVolume=\"150\"/>" << kId << 0
                                  << 0 << 100 << 720 << false;
    QTest::newRow("volume below") << "<youtube videoId=\"" + kId.toLatin1() + "\" playerVolume=\"-3\"/>" << kId << 0
                                  << 0 << 0 << 720 << false;
    // A height above 1080 comes down to 1080, one of the two supported sizes.
    QTest::newRow("height and captions")
        << "<youtube videoId=\"" + kId.toLatin1() + "\" height=\"1200\" captions=\"On\"/>" << kId << 0 << 0 << 100
        << 1080 << true;
    QTest::newRow("bad height and captions")
        << "<youtube videoId=\"" + kId.toLatin1() + "\" height=\"tall\" captions=\"Yes\"/>" << kId << 0 << 0 << 100
        << 720 << false;
}

void YouTubeLinkTest::presetReadRules()
{
    QFETCH(QByteArray, element);
    InputItem item = youtubeInput();
    // True for the damaged elements too: the result says that the element was taken, not that its
    // values were good.
    QVERIFY(youtube::readPreset(attributesOf(element, "youtube"), item));
    QFETCH(QString, videoId);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, volume);
    QFETCH(int, height);
    QFETCH(bool, captions);
    QCOMPARE(item.youtube.videoId, videoId);
    QCOMPARE(item.youtube.start, start);
    QCOMPARE(item.youtube.end, end);
    QCOMPARE(item.youtube.playerVolume, volume);
    QCOMPARE(item.youtube.height, height);
    QCOMPARE(item.youtube.captions, captions);
    QCOMPARE(item.browserHeight, height);
}

void YouTubeLinkTest::presetListEntries()
{
    // Builds one entry element from a number. "vid" and eight digits give a valid id of eleven
    // characters: 2 becomes "vid00000002" with the title "T2".
    const auto entry = [](int n, const char* extra = "") {
        const QByteArray id = QByteArray("vid") + QByteArray::number(n).rightJustified(8, '0');
        return attributesOf("<youtubeEntry videoId=\"" + id + "\" title=\"T" + QByteArray::number(n) + "\" " + extra
                                + "/>",
                            "youtubeEntry");
    };
    InputItem item = youtubeInput();
    // The saved position arrives before any entry exists, so it cannot be checked against the list
    // yet and has to be kept as it is.
    QVERIFY(youtube::readPreset(attributesOf("<youtube url=\"\" entry=\"2\" autoNext=\"False\"/>", "youtube"), item));
    QVERIFY(!item.youtube.autoNext);
    // The entry read last is shown until the saved one has been read, which
    // then stays shown.
    QVERIFY(youtube::readPresetEntry(entry(0, "start=\"30\" end=\"20\""), item));
    QCOMPARE(item.youtube.videoTitle, QStringLiteral("T0"));
    // The position must not follow the entry shown for the moment, or the saved one would be
    // forgotten before it is reached.
    QCOMPARE(item.youtube.entry, 2);
    // An end of 20 before a start of 30 cannot be played, so the end is reset to 0, which means
    // none.
    QCOMPARE(item.youtube.entries.first().end, 0);
    // The element had no url, so the entry gets one made from its id.
    QCOMPARE(item.youtube.entries.first().url, youtube::pageUrl(QStringLiteral("vid00000000"), QString()));
    QVERIFY(youtube::readPresetEntry(entry(1), item));
    QCOMPARE(item.youtube.videoTitle, QStringLiteral("T1"));
    QCOMPARE(item.youtube.entry, 2);
    // Positions count from 0, so the third entry is the saved one, and the main fields now take
    // its id and title.
    QVERIFY(youtube::readPresetEntry(entry(2), item));
    QCOMPARE(item.youtube.videoTitle, QStringLiteral("T2"));
    QCOMPARE(item.youtube.videoId, QStringLiteral("vid00000002"));
    QCOMPARE(item.youtube.entry, 2);
    // Later entries are added to the list but no longer change what is shown.
    QVERIFY(youtube::readPresetEntry(entry(3), item));
    QCOMPARE(item.youtube.videoTitle, QStringLiteral("T2"));
    // An entry without a usable id is passed over.
    QVERIFY(youtube::readPresetEntry(attributesOf("<youtubeEntry videoId=\"x\" url=\"nope\"/>", "youtubeEntry"), item));
    QCOMPARE(item.youtube.entries.size(), 4);

    // Written back: the list attributes and one element per entry.
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    youtube::writePreset(w, item);
    // The blank after the name limits the count to opening tags with attributes.
    QCOMPARE(bytes.count("<youtubeEntry "), 4);
    QCOMPARE(attributesOf(bytes, "youtube").value(QLatin1String("entry")), QLatin1String("2"));
    QCOMPARE(attributesOf(bytes, "youtube").value(QLatin1String("autoNext")), QLatin1String("False"));

    // A saved entry past the end of the list read: the last entry is shown,
    // and a report of the player's title goes into that entry and no other.
    Engine engine(std::make_shared<ManualClock>());
    const QUuid key = addInput(engine, QStringLiteral("YouTube|") + kId);
    InputItem& short3 = *engine.mutableInput(key);
    QVERIFY(youtube::readPreset(attributesOf("<youtube url=\"\" entry=\"9\"/>", "youtube"), short3));
    for (int n = 0; n < 3; ++n)
        QVERIFY(youtube::readPresetEntry(entry(n), short3));
    // With only positions 0 to 2 read, 9 is never reached, so the last entry read remains the one
    // shown.
    QCOMPARE(short3.youtube.videoId, QStringLiteral("vid00000002"));
    // Reading leaves the 9 in place. It is brought to 2 only when the report below needs to know
    // which entry it belongs to.
    QCOMPARE(short3.youtube.entry, 9);
    const youtube::Info reported{QStringLiteral("Reported"), QStringLiteral("Someone")};
    youtube::reportYouTubeStatus(engine, key, youtube::Status(), &reported);
    QCOMPARE(short3.youtube.videoTitle, QStringLiteral("Reported"));
    QCOMPARE(short3.youtube.entry, 2);
    QCOMPARE(short3.youtube.entries.at(2).title, QStringLiteral("Reported"));
    QCOMPARE(short3.youtube.entries.at(2).videoId, QStringLiteral("vid00000002"));
    QCOMPARE(short3.youtube.entries.at(1).title, QStringLiteral("T1"));
    QCOMPARE(short3.youtube.entries.at(0).title, QStringLiteral("T0"));

    // Not a YouTube input: not taken.
    InputItem other;
    other.type = InputType::Browser;
    // The type is checked before anything is stored, so the other input's list stays empty.
    QVERIFY(!youtube::readPresetEntry(entry(0), other));
    QVERIFY(other.youtube.entries.isEmpty());
}

// Goes through the SavePreset and OpenPreset functions and a real file, so it also covers how the
// installed areas hook into presets, which presetRoundTrip bypasses by naming the section itself.
void YouTubeLinkTest::presetThroughTheEngine()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.zevo"));
    {
        Engine engine(std::make_shared<ManualClock>());
        QVERIFY(!addInput(engine, QStringLiteral("YouTube|%1|Volume=70|Start=12|Title=Morning").arg(kId)).isNull());
        QVERIFY(engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    Engine engine(std::make_shared<ManualClock>());
    QVERIFY(engine.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(engine.state().inputs.size(), 1);
    const InputItem& item = engine.state().inputs.first();
    QCOMPARE(item.type, InputType::YouTube);
    QCOMPARE(item.youtube.videoId, kId);
    QCOMPARE(item.youtube.playerVolume, 70);
    QCOMPARE(item.youtube.start, 12);
    // A title given when adding is kept as the video title too, which is how it returns from the
    // YouTube element.
    QCOMPARE(item.youtube.videoTitle, QStringLiteral("Morning"));
    QVERIFY(item.hasAudio);
}

void YouTubeLinkTest::stateDocument()
{
    Engine engine(std::make_shared<ManualClock>());
    const QUuid single = addInput(engine, QStringLiteral("YouTube|https://www.youtube.com/watch?v=%1&list=%2").arg(kId, kList));
    QVERIFY(!single.isNull());
    InputItem& one = *engine.mutableInput(single);
    // State 1 is written as the word "playing", while the error is passed on as its plain number.
    one.youtube.status.state = 1;
    one.youtube.status.error = 150;
    QString document = buildStateXml(engine);
    // Compared as one unbroken run, so the order of the attributes and the blanks between them are
    // checked as well as the values.
    QVERIFY2(document.contains(QStringLiteral(" youtubeVideoId=\"%1\" youtubeList=\"%2\" youtubeState=\"playing\" "
                                              "youtubeLive=\"False\" youtubeBuffering=\"False\" youtubeCaptions=\"Off\" "
                                              "youtubeError=\"150\"")
                                   .arg(kId, kList)),
             qPrintable(document));
    // A single input with a playlist link has none of the list's parts.
    QVERIFY(!document.contains(QLatin1String("youtubeListCount")));
    QVERIFY(!document.contains(QLatin1String("<list>")));

    // A list input: the shown entry clamped to the list, titles escaped.
    InputItem list;
    list.type = InputType::YouTube;
    // The empty title in the middle must fall back to "YouTube" and the video id. The last one
    // holds every character that has to be escaped.
    for (const char* title : {"First", "", "News & \"Views\" <live>"}) {
        youtube::Entry entry;
        entry.videoId = kId;
        entry.url = QStringLiteral("https://www.youtube.com/watch?v=%1&t=1").arg(kId);
        entry.title = QLatin1String(title);
        list.youtube.entries.append(entry);
    }
    // Counted from 0 and past the end: 9 is clamped to 2, the last of three. The document counts
    // from 1, so selectedIndex is 3.
    list.youtube.entry = 9;
    list.youtube.autoNext = false;
    const QString attributes = youtube::xmlAttributes(list);
    QVERIFY(attributes.endsWith(QLatin1String(" youtubeListCount=\"3\" selectedIndex=\"3\" youtubeAutoNext=\"False\"")));
    // The "&" in each address is escaped as well, and only the clamped entry carries the selected
    // mark.
    QCOMPARE(youtube::xmlChildren(list),
             QStringLiteral("<list><item title=\"First\">https://www.youtube.com/watch?v=%1&amp;t=1</item>"
                            "<item title=\"YouTube %1\">https://www.youtube.com/watch?v=%1&amp;t=1</item>"
                            "<item selected=\"true\" title=\"News &amp; &quot;Views&quot; &lt;live&gt;\">"
                            "https://www.youtube.com/watch?v=%1&amp;t=1</item></list>")
                 .arg(kId));
    // An apostrophe can stay, because the attributes are enclosed in double quotes.
    QCOMPARE(youtube::escapeXml(QStringLiteral("it's")), QStringLiteral("it's"));
    // A character XML does not allow (from a title the service sent) would
    // spoil the whole document: it is dropped.
    QCOMPARE(youtube::escapeXml(QStringLiteral("a\x01" "b\x1f" "c")), QStringLiteral("abc"));
    InputItem other;
    // Inputs of other types add nothing to the document, so both functions can be called without
    // checking the type first.
    other.type = InputType::Browser;
    QVERIFY(youtube::xmlAttributes(other).isEmpty());
    QVERIFY(youtube::xmlChildren(other).isEmpty());
}

// Runs with a QCoreApplication and no window system. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(YouTubeLinkTest)
#include "tst_youtubelink.moc"
