// YouTube lists and the values the add-input and edit forms write: the time
// text, the AddInput values of single inputs and lists and how they read
// back, the player's error texts, the entries of a list and the shown entry,
// the AddInput kind "YouTubeList" of the comments area, and lists in preset
// files and the state document.
#include "api/state/statexml.h"
#include "comments/commentsarea.h"
#include "youtube/youtubearea.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubepreset.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "xmlattributes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

// The addInputValue and playerOptionsValue tables carry whole Params values in a column; QTest
// stores column values by their meta type, so addColumn and QFETCH need the type declared here.
Q_DECLARE_METATYPE(tolv::youtube::Params)

namespace {

// Three distinct videos, so that an entry read in the wrong place or order shows up as a different
// id. Each id has 11 characters; the bare id row of parseEntry expects such a text to be read as a
// video without a link around it.
const QString kA = QStringLiteral("dQw4w9WgXcQ");
const QString kB = QStringLiteral("9bZkp7q19f0");
const QString kC = QStringLiteral("kJQP7kiw5Fk");
const QString kList = QStringLiteral("PLabcdefgh12");
// Compared word for word with what parseEntries, fillListInput and the AddInput dispatch report,
// so a change of the wording has to be made here too.
const QString kListMessage = QStringLiteral("A YouTube list needs at least one video link.");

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

// The form that parseEntry is expected to give a bare id as its url, which is why tests can
// compare entries typed as an id with watch(id).
QString watch(const QString& id)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + id;
}

// The link goes at the end as the parser holds it, that is without the blanks around the typed
// text.
QString playlistMessage(const QString& link)
{
    return QStringLiteral("A YouTube list takes videos; this is a playlist link (add it as a YouTube input of its "
                          "own): ")
           + link;
}

// The url is derived from the id, so the two agree as they do after parsing. The author and the
// live flag keep their defaults; showAndKeepEntry sets them by hand where it needs them.
youtube::Entry entryOf(const QString& id, const QString& title, qint32 start = 0, qint32 end = 0)
{
    youtube::Entry entry;
    entry.url = watch(id);
    entry.videoId = id;
    entry.start = start;
    entry.end = end;
    entry.title = title;
    return entry;
}

// A "youtubeEntry" element of the n-th made-up video.
QXmlStreamAttributes presetEntry(int n, const QByteArray& extra = {})
{
    // Padding to eight digits makes an id of 11 characters: n = 2 gives "vid00000002". The title
    // "T2" carries the same number, which lets a test tell from the shown title which entry was
    // taken.
    const QByteArray id = QByteArray("vid") + QByteArray::number(n).rightJustified(8, '0');
    return test::attributesOf("<youtubeEntry videoId=\"" + id + "\" title=\"T" + QByteArray::number(n) + "\" "
                                  + extra + "/>",
                              "youtubeEntry");
}

// Takes the whole way through the engine's dispatch, kind name included, while the tests that call
// fillInput or fillListInput pass the value without its "YouTube|" or "YouTubeList|" prefix.
FunctionResult addInput(Engine& engine, const QString& value)
{
    return engine.dispatch(QStringLiteral("AddInput"), QString(), value);
}

} // namespace

// QTest pairs a slot with the one of the same name plus "_data": the data slot fills the table
// first, then the test slot runs once per row. Slots without a partner run once. Renaming one of a
// pair breaks the link between them.
class YouTubeListTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void formatTime_data();
    void formatTime();
    void addInputValue_data();
    void addInputValue();
    void playerOptionsValue_data();
    void playerOptionsValue();
    void errorName_data();
    void errorName();
    void parseEntry_data();
    void parseEntry();
    void parseEntries_data();
    void parseEntries();
    void fillListInput_data();
    void fillListInput();
    void autoNextOnlyInLists();
    void listAddInputValue();
    void showAndKeepEntry();
    void presetEntryTakeover_data();
    void presetEntryTakeover();
    void presetEntryTimes_data();
    void presetEntryTimes();
    void addInputKind();
    void presetThroughTheEngine();
};

void YouTubeListTest::formatTime_data()
{
    // The streamed values must have exactly the column's type, hence the qint64 casts in the rows;
    // a plain int would be a type mismatch. String literals are fine for a QString column, as
    // QTest converts them.
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-5) << "0:00";
    QTest::newRow("zero") << qint64(0) << "0:00";
    // Part seconds are cut off, not rounded: 1999 ms is 1 s, and 3599999 ms further down stays at
    // 59:59 instead of turning into 1:00:00.
    QTest::newRow("milliseconds truncated") << qint64(1999) << "0:01";
    QTest::newRow("seconds padded") << qint64(307000) << "5:07";
    QTest::newRow("last below an hour") << qint64(3599999) << "59:59";
    QTest::newRow("one hour") << qint64(3600000) << "1:00:00";
    // 3723 s is 1 * 3600 + 2 * 60 + 3. Minutes get a leading zero only once there is an hour
    // before them; compare 5:07 above.
    QTest::newRow("minutes padded") << qint64(3723000) << "1:02:03";
    // Hours run on past a day without a separate day part. 360000 s is also the upper bound that
    // presetEntryTimes expects for an entry's end.
    QTest::newRow("hundred hours") << qint64(360000000) << "100:00:00";
}

void YouTubeListTest::formatTime()
{
    QFETCH(qint64, ms);
    QTEST(youtube::formatTime(ms), "text");
}

void YouTubeListTest::addInputValue_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<youtube::Params>("params");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("value");

    const youtube::Params defaults;
    // Blanks around the link are trimmed, and options at their default are not written, so the
    // value is just the kind and the link.
    QTest::newRow("plain") << QStringLiteral("  %1 ").arg(watch(kA)) << defaults << false
                           << QStringLiteral("YouTube|") + watch(kA);

    // A bar separates the parts of a value, so one inside a part would split it on reading. In the
    // link it becomes %7C, which keeps the link's meaning; in the author it becomes a slash. The
    // author is trimmed as well.
    youtube::Params barred;
    barred.author = QStringLiteral(" Band|Friends ");
    QTest::newRow("bars in the link and the author")
        << QStringLiteral("https://youtu.be/%1?x=a|b").arg(kA) << barred << false
        << QStringLiteral("YouTube|https://youtu.be/%1?x=a%7Cb|Author=Band/Friends").arg(kA);

    // The title is the one part that keeps its bar: "Song|Live" is written as it is. That works
    // only because Title comes last and the reader takes everything after it as the title. An
    // option written behind Title would end up in the title.
    youtube::Params all;
    all.start = 90;
    all.end = 120;
    all.playerMuted = true;
    all.playOnPreview = true;
    all.height = 1080;
    all.playerVolume = 40;
    all.captions = true;
    all.captionsLanguage = QStringLiteral("ko");
    all.author = QStringLiteral("Band");
    all.videoTitle = QStringLiteral(" Song|Live ");
    QTest::newRow("every option, title last")
        << watch(kA) << all << true
        << QStringLiteral("YouTube|%1|Start=90|End=120|Loop=True|Mute=True|PlayOnPreview=True|Size=1080|Volume=40|"
                          "Captions=ko|Author=Band|Title=Song|Live")
               .arg(watch(kA));

    // Text of blanks only counts as not given; otherwise the value would hold "Author=" with
    // nothing behind it.
    youtube::Params blank;
    blank.author = QStringLiteral("   ");
    blank.videoTitle = QStringLiteral(" ");
    QTest::newRow("blank author and title left out") << watch(kA) << blank << false
                                                     << QStringLiteral("YouTube|") + watch(kA);
}

void YouTubeListTest::addInputValue()
{
    QFETCH(QString, link);
    QFETCH(youtube::Params, params);
    QFETCH(bool, loop);
    QFETCH(QString, value);
    QCOMPARE(youtube::addInputValue(link, params, loop), value);

    // What the value reads back as writes the same value again.
    InputItem item;
    // The round trip compares the written text and not the Params, since writing normalizes: the
    // author " Band|Friends " comes back as "Band/Friends", which differs from the row's params
    // but writes the same value. Loop is passed on its own because it belongs to the InputItem and
    // not to the Params.
    QString error;
    QVERIFY2(youtube::fillInput(value.mid(int(qstrlen("YouTube|"))), item, &error), qPrintable(error));
    QCOMPARE(item.loop, loop);
    QCOMPARE(youtube::addInputValue(item.youtube.url, item.youtube, item.loop), value);
}

void YouTubeListTest::playerOptionsValue_data()
{
    QTest::addColumn<youtube::Params>("params");
    QTest::addColumn<QString>("value");

    // Streaming into a row copies the value, so p and captions can be changed afterwards and
    // reused for the next row without touching the rows before.
    youtube::Params p;
    QTest::newRow("defaults") << p << QString();
    // Options that are not the player's are not in the tail.
    p.start = 5;
    p.end = 9;
    p.videoTitle = QStringLiteral("Song");
    p.author = QStringLiteral("Band");
    // AutoNext is an option of the list and not of the player; listAddInputValue writes it in
    // front of this tail.
    p.autoNext = false;
    QTest::newRow("no player option") << p << QString();
    youtube::Params muted;
    muted.playerMuted = true;
    QTest::newRow("muted") << muted << "|Mute=True";
    // 0 is a real volume and must not be mistaken for "not set". The value that is left out is the
    // default, which the fillListInput rows show to be 100.
    youtube::Params silent;
    silent.playerVolume = 0;
    QTest::newRow("volume 0") << silent << "|Volume=0";
    // Captions are switched by the flag, and the language only refines them: flag without language
    // writes On, flag with language writes the language, and a language without the flag writes
    // nothing.
    youtube::Params captions;
    captions.captions = true;
    QTest::newRow("captions without a language") << captions << "|Captions=On";
    captions.captionsLanguage = QStringLiteral("pt-BR");
    QTest::newRow("captions language") << captions << "|Captions=pt-BR";
    captions.captions = false;
    QTest::newRow("captions off, language kept") << captions << QString();
    // Each option brings its own leading bar, so the tail can be appended to a value directly and
    // is empty when there is nothing to say. The order is fixed; the round trips compare complete
    // strings and would fail on a reordering.
    youtube::Params all;
    all.playerMuted = true;
    all.playOnPreview = true;
    all.height = 1080;
    all.playerVolume = 5;
    all.captions = true;
    QTest::newRow("all in order") << all << "|Mute=True|PlayOnPreview=True|Size=1080|Volume=5|Captions=On";
}

void YouTubeListTest::playerOptionsValue()
{
    QFETCH(youtube::Params, params);
    QTEST(youtube::playerOptionsValue(params), "value");
}

// 0 means no error and gives an empty text. Codes 101 and 150 share one explanation and differ
// only in the number shown. The negative codes -1 and -2 stand for a player that did not load or
// did not answer; other codes, negative ones too, fall back to a text that quotes the number.
void YouTubeListTest::errorName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("2") << 2 << "Invalid parameter (error 2)";
    QTest::newRow("5") << 5 << "HTML5 player error (error 5)";
    QTest::newRow("100") << 100 << "Video not found: removed or private (error 100)";
    QTest::newRow("101") << 101 << "The owner does not allow embedding (error 101)";
    QTest::newRow("150") << 150 << "The owner does not allow embedding (error 150)";
    QTest::newRow("153") << 153 << "Player configuration error: no referrer (error 153)";
    QTest::newRow("-1") << -1 << "The player did not load (network)";
    QTest::newRow("-2") << -2 << "The player did not answer (network, or YouTube error 153)";
    QTest::newRow("unknown") << 7 << "Player error 7";
    QTest::newRow("unknown negative") << -3 << "Player error -3";
}

void YouTubeListTest::errorName()
{
    QFETCH(int, code);
    QTEST(youtube::errorName(code), "text");
}

// An empty error column marks a row that must be accepted; for the others the remaining columns
// are fillers that the test does not look at.
void YouTubeListTest::parseEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("live");

    const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=") + kList;
    QTest::newRow("playlist link") << QStringLiteral(" %1 ").arg(playlist) << playlistMessage(playlist) << QString()
                                   << QString() << 0 << false;
    // The video id decides: a watch link that also names a list is one video, and its list and
    // index are not used. The url is kept as typed, while t=30 is read into the start.
    const QString listed = QStringLiteral("https://www.youtube.com/watch?v=%1&list=%2&index=3&t=30").arg(kA, kList);
    QTest::newRow("watch link with a list id") << listed << QString() << listed << kA << 30 << false;
    QTest::newRow("bare id") << QStringLiteral("  %1 ").arg(kA) << QString() << watch(kA) << kA << 0 << false;
    QTest::newRow("live link") << QStringLiteral("youtube.com/live/%1").arg(kB) << QString()
                               << QStringLiteral("youtube.com/live/%1").arg(kB) << kB << 0 << true;
    // The message names the host only, without the path.
    QTest::newRow("not a link") << QStringLiteral("https://example.com/x")
                                << QStringLiteral("Not a YouTube link: example.com") << QString() << QString() << 0
                                << false;
}

void YouTubeListTest::parseEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    youtube::Entry entry;
    // A title that differs from the default makes both outcomes visible: a refused text must leave
    // the entry as it was, and an accepted one must replace it whole, which clears the title.
    entry.title = QStringLiteral("before");
    const youtube::Entry before = entry;
    QString message;
    QCOMPARE(youtube::parseEntry(text, &entry, &message), error.isEmpty());
    // Both output pointers may be left out, so the function also serves as a plain check of a
    // text.
    QCOMPARE(youtube::parseEntry(text), error.isEmpty());
    QCOMPARE(message, error);
    if (!error.isEmpty()) {
        QCOMPARE(entry, before);
        return;
    }
    QTEST(entry.url, "url");
    QTEST(entry.videoId, "videoId");
    QTEST(int(entry.start), "start");
    QTEST(entry.live, "live");
    QCOMPARE(entry.end, 0);
    QVERIFY(entry.title.isEmpty());
    QVERIFY(entry.author.isEmpty());
}

// Empty and blank parts between bars are skipped, but at least one link has to remain. One part
// that is refused fails the whole text, even with valid links before and after it.
void YouTubeListTest::parseEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("empty parts") << QStringLiteral("|%1|| |https://youtu.be/%2 |").arg(kA, kB) << QString()
                                 << QStringList{kA, kB};
    QTest::newRow("nothing") << QString() << kListMessage << QStringList();
    QTest::newRow("only bars and blanks") << QStringLiteral("| |  |") << kListMessage << QStringList();
    // The list property takes links only: an option is read as a link.
    QTest::newRow("only options") << QStringLiteral("Loop=True") << QStringLiteral("Not a web link: Loop=True")
                                  << QStringList();
    const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=") + kList;
    QTest::newRow("a playlist among videos") << QStringLiteral("%1|%2|%3").arg(kA, playlist, kB)
                                             << playlistMessage(playlist) << QStringList();
}

void YouTubeListTest::parseEntries()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, ids);
    // The entry already in the list covers both outcomes: after an error it must still be there
    // alone, and after a success it must be gone, since the links read replace the list and are
    // not appended to it.
    QList<youtube::Entry> entries{entryOf(kC, QStringLiteral("kept"))};
    const QList<youtube::Entry> before = entries;
    QString message;
    QCOMPARE(youtube::parseEntries(text, &entries, &message), error.isEmpty());
    QCOMPARE(message, error);
    if (!error.isEmpty()) {
        QCOMPARE(entries, before);
        return;
    }
    QStringList read;
    for (const youtube::Entry& entry : std::as_const(entries))
        read.append(entry.videoId);
    QCOMPARE(read, ids);
}

// The value is the text behind "YouTubeList|". Links and options may be mixed in any order; the
// order of the links alone gives the order of the entries.
void YouTubeListTest::fillListInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<int>("volume");

    auto ok = [](const char* name, const QString& value, const QStringList& ids, int start, bool loop, bool autoNext,
                 int volume) { QTest::newRow(name) << value << QString() << ids << start << loop << autoNext << volume; };
    // The columns after the error only have to be filled to complete the row; the test returns
    // before it reads them.
    auto bad = [](const char* name, const QString& value, const QString& error) {
        QTest::newRow(name) << value << error << QStringList() << 0 << false << true << 100;
    };
    ok("three links", QStringLiteral("%1|https://youtu.be/%2| %3 ").arg(kA, kB, watch(kC)), {kA, kB, kC}, 0, false,
       true, 100);
    // A watch link holds "=" but is no option of a list.
    ok("watch link looks like an option", watch(kA), {kA}, 0, false, true, 100);
    // 1m30s is 60 + 30 = 90 seconds. The input's start is that of the shown entry, here the first
    // one.
    ok("first entry's start", QStringLiteral("%1&t=1m30s|%2").arg(watch(kA), kB), {kA, kB}, 90, false, true, 100);
    // Option names are matched without regard to case, blanks around "=" are allowed, and flags
    // take 1 as well as True. AutoPlay has to be accepted here, though its effect is checked in
    // addInputKind.
    ok("options among links",
       QStringLiteral("Loop=True|%1|autonext = false|Volume=40|%2|Mute=1|AutoPlay=False|Captions=ko|Size=1080")
           .arg(kA, kB),
       {kA, kB}, 0, true, false, 40);
    ok("blank parts", QStringLiteral("|| %1 | |").arg(kA), {kA}, 0, false, true, 100);
    bad("only options", QStringLiteral("Loop=True|Mute=True"), kListMessage);
    bad("nothing", QString(), kListMessage);
    // Start belongs to single inputs, because in a list each entry has a start of its own, given
    // in its link. An option name that the list does not know is treated as a link and refused as
    // such.
    bad("a single input's option is read as a link", QStringLiteral("%1|Start=10").arg(kA),
        QStringLiteral("Not a web link: Start=10"));
    bad("bad volume", QStringLiteral("%1|Volume=300").arg(kA), QStringLiteral("Volume must be 0-100."));
    bad("bad flag", QStringLiteral("%1|AutoNext=maybe").arg(kA), QStringLiteral("AutoNext must be True or False."));
    const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=") + kList;
    bad("a playlist among videos", QStringLiteral("%1|%2|%3").arg(kA, playlist, kB), playlistMessage(playlist));
}

void YouTubeListTest::fillListInput()
{
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QStringList, ids);
    InputItem item;
    // Set to a recognizable title so that the comparison with `before` catches any field changed
    // by a refused value: the item is filled completely or not at all.
    item.title = QStringLiteral("before");
    const InputItem before = item;
    QString message;
    QCOMPARE(youtube::fillListInput(value, item, &message), error.isEmpty());
    QCOMPARE(message, error);
    if (!error.isEmpty()) {
        QCOMPARE(item, before);
        return;
    }
    const youtube::Params& p = item.youtube;
    QStringList read;
    for (const youtube::Entry& entry : p.entries)
        read.append(entry.videoId);
    QCOMPARE(read, ids);
    QCOMPARE(item.type, InputType::YouTube);
    QVERIFY(item.hasAudio);
    QTEST(item.loop, "loop");
    QTEST(p.autoNext, "autoNext");
    QTEST(int(p.playerVolume), "volume");
    // The first entry is shown.
    QCOMPARE(p.entry, 0);
    // Besides the entries, the params hold a copy of the shown entry's fields. These checks make
    // sure that a new list starts with the two in step.
    QCOMPARE(p.videoId, ids.first());
    QCOMPARE(p.url, p.entries.first().url);
    QTEST(int(p.start), "start");
    QVERIFY(p.list.isEmpty());
    // With no video title known yet, the input is named after the first id.
    QCOMPARE(item.title, QStringLiteral("YouTube ") + ids.first());
    // The page size follows from the params, so it has to be computed after the options are read;
    // the row with Size=1080 covers a height other than the default.
    QCOMPARE(QSize(item.browserWidth, item.browserHeight), youtube::renderSize(p));
    QVERIFY(!item.keyboard);
    QVERIFY(item.mouse);
}

// One text, two readers: the option is unknown to the single input's fillInput and accepted by
// fillListInput, since there is no next entry to go to without a list.
void YouTubeListTest::autoNextOnlyInLists()
{
    InputItem item;
    QString error;
    QVERIFY(!youtube::fillInput(kA + QStringLiteral("|AutoNext=False"), item, &error));
    QCOMPARE(error, QStringLiteral("Unknown YouTube option: AutoNext"));
    QVERIFY(youtube::fillListInput(kA + QStringLiteral("|AutoNext=False"), item, &error));
    QVERIFY(!item.youtube.autoNext);
}

void YouTubeListTest::listAddInputValue()
{
    // A bare id is written as it was given, without being expanded to a watch link, and AutoNext
    // is left out at its default of True.
    QCOMPARE(youtube::listAddInputValue({kA}, youtube::Params(), false), QStringLiteral("YouTubeList|") + kA);

    // The fixed order is links, Loop, AutoNext, then the player options as playerOptionsValue
    // writes them. Links get the same treatment as in a single value: trimmed, with a bar written
    // as %7C.
    youtube::Params p;
    p.autoNext = false;
    p.playerVolume = 40;
    p.captions = true;
    const QStringList links{QStringLiteral(" %1 ").arg(watch(kA)), QStringLiteral("https://youtu.be/%1?x=a|b").arg(kB)};
    const QString value = youtube::listAddInputValue(links, p, true);
    QCOMPARE(value, QStringLiteral("YouTubeList|%1|https://youtu.be/%2?x=a%7Cb|Loop=True|AutoNext=False|Volume=40|"
                                   "Captions=On")
                        .arg(watch(kA), kB));

    // Read back, the list writes the same value again.
    InputItem item;
    QString error;
    QVERIFY2(youtube::fillListInput(value.mid(int(qstrlen("YouTubeList|"))), item, &error), qPrintable(error));
    // The links must come from the entries; item.youtube.url is only the shown one and would lose
    // the rest of the list.
    QStringList urls;
    for (const youtube::Entry& entry : std::as_const(item.youtube.entries))
        urls.append(entry.url);
    QCOMPARE(youtube::listAddInputValue(urls, item.youtube, item.loop), value);
}

void YouTubeListTest::showAndKeepEntry()
{
    youtube::Params p;
    p.list = kList;
    p.index = 3;
    // Without entries there is nothing to show or store, so both calls must leave the params
    // alone. In particular list and index survive, which showEntry clears as soon as there is an
    // entry to show.
    youtube::Params empty = p;
    youtube::showEntry(empty, 1);
    youtube::keepEntry(empty);
    QCOMPARE(empty, p);

    p.entries = {entryOf(kA, QStringLiteral("A"), 5, 50), entryOf(kB, QStringLiteral("B")),
                 entryOf(kC, QStringLiteral("C"), 7)};
    p.entries[2].live = true;
    p.entries[2].author = QStringLiteral("Band");
    // An index outside the list is clamped to the nearest end: -1 shows entry 0, and 9 with three
    // entries shows entry 2.
    youtube::showEntry(p, -1);
    QCOMPARE(p.entry, 0);
    QCOMPARE(p.videoId, kA);
    QCOMPARE(p.start, 5);
    QCOMPARE(p.end, 50);
    // A playlist id and index left from before would contradict the single video now shown, so
    // showing an entry resets both.
    QVERIFY(p.list.isEmpty());
    QCOMPARE(p.index, 0);
    youtube::showEntry(p, 9);
    QCOMPARE(p.entry, 2);
    QCOMPARE(p.url, watch(kC));
    QCOMPARE(p.videoTitle, QStringLiteral("C"));
    QCOMPARE(p.author, QStringLiteral("Band"));
    QCOMPARE(p.start, 7);
    // Entry 2 has no end of its own. The 50 of the entry shown before must not linger, so each
    // shown field is overwritten, defaults included.
    QCOMPARE(p.end, 0);
    QVERIFY(p.liveHint);

    // The shown fields go back into the entry that `entry` names, clamped.
    const QList<youtube::Entry> entries = p.entries;
    p.videoTitle = QStringLiteral("Reported");
    p.entry = 7;
    youtube::keepEntry(p);
    QCOMPARE(p.entry, 2);
    QCOMPARE(p.entries.at(2).title, QStringLiteral("Reported"));
    QCOMPARE(p.entries.at(2).videoId, kC);
    QVERIFY(p.entries.at(2).live);
    QCOMPARE(p.entries.mid(0, 2), entries.mid(0, 2));
    // keepEntry stores the shown fields under whatever `entry` says and does not check that they
    // came from there. Entry 2 is still shown here, so entry 0 now gets its id too. Code that
    // moves to another entry has to go through showEntry, and call keepEntry before it if the
    // shown values are to be kept.
    p.entry = -1;
    youtube::keepEntry(p);
    QCOMPARE(p.entry, 0);
    QCOMPARE(p.entries.at(0).title, QStringLiteral("Reported"));
    QCOMPARE(p.entries.at(0).videoId, kC);
}

// shown.at(n) is the index of the entry whose fields are shown once entry n is read. That is the
// smaller of n and saved: with saved 2 the first three entries are shown in turn, then the third
// one stays. With saved 4 of three, the last one read remains.
void YouTubeListTest::presetEntryTakeover_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("saved 2 of five") << 2 << 5 << QList<int>{0, 1, 2, 2, 2};
    QTest::newRow("saved 0") << 0 << 3 << QList<int>{0, 0, 0};
    QTest::newRow("saved 4 of three") << 4 << 3 << QList<int>{0, 1, 2};
}

void YouTubeListTest::presetEntryTakeover()
{
    QFETCH(int, saved);
    QFETCH(int, count);
    QFETCH(QList<int>, shown);
    InputItem item;
    item.type = InputType::YouTube;
    // The youtube element is read first, so the saved index is known before there is an entry it
    // could point at.
    QVERIFY(youtube::readPreset(
        test::attributesOf("<youtube url=\"\" entry=\"" + QByteArray::number(saved) + "\"/>", "youtube"), item));
    for (int n = 0; n < count; ++n) {
        // The start equals the entry's number, so title, id and start must each point at the same
        // entry.
        QVERIFY(youtube::readPresetEntry(presetEntry(n, "start=\"" + QByteArray::number(n) + "\""), item));
        const youtube::Params& p = item.youtube;
        // The saved index stays unclamped while entries are being read. Clamping it to the entries
        // read so far would forget a saved 2 after the first entry, and the third would not be
        // taken over.
        QCOMPARE(p.entry, saved);
        QCOMPARE(p.videoTitle, QStringLiteral("T%1").arg(shown.at(n)));
        QCOMPARE(p.videoId, p.entries.at(shown.at(n)).videoId);
        QCOMPARE(p.start, shown.at(n));
    }
    // Stored back, the shown fields land on the entry `entry` names (the
    // last one read when the saved entry was never read) and overwrite no
    // entry with another's values.
    const QList<youtube::Entry> entries = item.youtube.entries;
    youtube::keepEntry(item.youtube);
    QCOMPARE(item.youtube.entries, entries);
    // For saved 4 of three entries this is min(4, 2) = 2: the clamping happens when the shown
    // fields are stored.
    QCOMPARE(item.youtube.entry, qMin(saved, count - 1));
}

void YouTubeListTest::presetEntryTimes_data()
{
    QTest::addColumn<QByteArray>("times");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // An end counts only if it lies after the start; otherwise it becomes 0, which stands for no
    // end. 30 to 30 is dropped, 30 to 31 is kept.
    QTest::newRow("end before start") << QByteArray("start=\"30\" end=\"20\"") << 30 << 0;
    QTest::newRow("end at start") << QByteArray("start=\"30\" end=\"30\"") << 30 << 0;
    QTest::newRow("end after start") << QByteArray("start=\"30\" end=\"31\"") << 30 << 31;
    // Times from a file are brought into 0 to 360000 seconds, the hundred hours of the formatTime
    // table, and text that is no number reads as 0. The element is accepted in each of these
    // cases.
    QTest::newRow("clamped") << QByteArray("start=\"-5\" end=\"400000\"") << 0 << 360000;
    QTest::newRow("not numbers") << QByteArray("start=\"soon\" end=\"later\"") << 0 << 0;
}

void YouTubeListTest::presetEntryTimes()
{
    QFETCH(QByteArray, times);
    InputItem item;
    item.type = InputType::YouTube;
    QVERIFY(youtube::readPresetEntry(presetEntry(0, times), item));
    QCOMPARE(item.youtube.entries.size(), 1);
    QTEST(int(item.youtube.entries.first().start), "start");
    QTEST(int(item.youtube.entries.first().end), "end");
}

void YouTubeListTest::addInputKind()
{
    Engine engine(std::make_shared<ManualClock>());
    const FunctionResult added = addInput(
        engine, QStringLiteral("YouTubeList|%1|https://youtu.be/%2|%3|AutoPlay=False|AutoRestart=True|Size=1080")
                    .arg(watch(kA), kB, kC));
    QVERIFY2(added.ok, qPrintable(added.message));
    QCOMPARE(engine.state().inputs.size(), 1);
    // The key of the last added input is looked up again after each successful AddInput below, so
    // the checks read the new input and not the one before.
    const InputItem* item = engine.input(engine.lastAddedKey());
    QCOMPARE(item->type, InputType::YouTube);
    QCOMPARE(item->title, QStringLiteral("YouTube ") + kA);
    QCOMPARE(item->youtube.entries.size(), 3);
    QCOMPARE(item->browserHeight, 1080);
    // The general flags of the value go to the input's own flags.
    QVERIFY(!item->autoPlay);
    QVERIFY(item->autoRestart);

    // The document gives the url of each entry as the item's text, exactly as it was added, and a
    // title made from the id while no real one is known. selectedIndex counts from 1, so entry 0
    // is written as 1.
    const QString document = buildStateXml(engine);
    QVERIFY2(document.contains(QStringLiteral(" youtubeVideoId=\"%1\" youtubeState=\"unstarted\"").arg(kA)),
             qPrintable(document));
    QVERIFY2(document.contains(
                 QLatin1String(" youtubeListCount=\"3\" selectedIndex=\"1\" youtubeAutoNext=\"True\"")),
             qPrintable(document));
    QVERIFY2(document.contains(QStringLiteral("<list><item selected=\"true\" title=\"YouTube %1\">%4</item>"
                                              "<item title=\"YouTube %2\">https://youtu.be/%2</item>"
                                              "<item title=\"YouTube %3\">%5</item></list>")
                                   .arg(kA, kB, kC, watch(kA), watch(kC))),
             qPrintable(document));

    // The kind name is matched without regard to case. AutoPlay is back at its default here, so
    // the False given for the first list did not carry over.
    QVERIFY(addInput(engine, QStringLiteral("youtubelist|") + kB).ok);
    QVERIFY(engine.input(engine.lastAddedKey())->autoPlay);
    // A list may start with its options.
    QVERIFY(addInput(engine, QStringLiteral("YouTubeList|AutoPause=False|AutoPlay=False|") + kC).ok);
    QVERIFY(!engine.input(engine.lastAddedKey())->autoPlay);
    QVERIFY(!engine.input(engine.lastAddedKey())->autoPause);
    // A list with options but no link and a kind without any value are refused with the same
    // message. Neither leaves an input behind: the count of 3 at the end is the three accepted
    // ones.
    const FunctionResult refused = addInput(engine, QStringLiteral("YouTubeList|Loop=True"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, kListMessage);
    QCOMPARE(addInput(engine, QStringLiteral("YouTubeList")).message, kListMessage);
    QCOMPARE(engine.state().inputs.size(), 3);
}

void YouTubeListTest::presetThroughTheEngine()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.zevo"));
    {
        // The block ends this engine before the file is edited, so what the second engine shows
        // can only come from the file.
        Engine engine(std::make_shared<ManualClock>());
        QVERIFY(addInput(engine, QStringLiteral("YouTubeList|%1|%2|%3|Volume=70").arg(kA, kB, kC)).ok);
        QVERIFY(engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    saved.close();
    // The blank after the name matters: without it the search would also count the three
    // youtubeEntry elements.
    QCOMPARE(bytes.count("<youtube "), 1);
    QCOMPARE(bytes.count("<youtubeEntry "), 3);
    const QXmlStreamAttributes written = test::attributesOf(bytes, "youtube");
    QCOMPARE(written.value(QLatin1String("entry")), QLatin1String("0"));
    QCOMPARE(written.value(QLatin1String("autoNext")), QLatin1String("True"));

    // Edited by hand: the second entry saved as the shown one, values out of
    // their bounds.
    bytes.replace(" entry=\"0\" autoNext", " entry=\"1\" autoNext");
    bytes.replace("playerVolume=\"70\"", "playerVolume=\"150\"");
    const QByteArray second = "videoId=\"" + kB.toLatin1() + "\" start=\"0\" end=\"0\"";
    // QByteArray::replace does nothing when the text is not found, so this makes sure the edit
    // really takes place. The two replacements above are covered by the checks at the end: without
    // them entry would be 0 and the volume 70.
    QVERIFY(bytes.contains(second));
    bytes.replace(second, "videoId=\"" + kB.toLatin1() + "\" start=\"-5\" end=\"400000\"");
    QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write(bytes);
    // Closing writes out the buffered bytes, which has to happen before OpenPreset reads the same
    // path.
    saved.close();

    Engine engine(std::make_shared<ManualClock>());
    const FunctionResult opened = engine.dispatch(QStringLiteral("OpenPreset"), QString(), file);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(engine.state().inputs.size(), 1);
    const youtube::Params& p = engine.state().inputs.first().youtube;
    QCOMPARE(p.entries.size(), 3);
    // The second entry is shown after loading, with its own values already within bounds: -5
    // became 0, 400000 became 360000, and the volume of 150 became 100. In the state document
    // entry 1 appears as selectedIndex 2.
    QCOMPARE(p.entry, 1);
    QCOMPARE(p.videoId, kB);
    QCOMPARE(p.start, 0);
    QCOMPARE(p.end, 360000);
    QCOMPARE(p.playerVolume, 100);
    QVERIFY(buildStateXml(engine).contains(QLatin1String(" youtubeListCount=\"3\" selectedIndex=\"2\"")));
}

// Runs with a QCoreApplication only, so the tests need no display. The generated main calls the
// static initMain before it creates the application and the test object, so the areas are
// installed before the first Engine is built.
QTEST_GUILESS_MAIN(YouTubeListTest)
#include "tst_youtubelist.moc"
