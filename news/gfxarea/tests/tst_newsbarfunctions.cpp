// The news bar look, ticker, weather, clock and staging functions on a
// manual clock: what each stores and answers, what a failing call leaves,
// the stamps and revisions, the operator's edits of an on-air bar in the
// staged copy and the live ticker switches past it, applying and reverting
// the copy, queueing a headline; and the same functions over the HTTP API
// on loopback, read back from the state document.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/tests/enginefixture.h"
#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/newsbar.h"
#include "news/bars/weather.h"
#include "news/core/signwindow.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolv;

namespace {

using test::headline;

// A rig with the bar as its first input and a colour as its second. The members are initialised in
// this order, and call() addresses the bar by the number 1, so swapping the two lines would send
// each call to the colour input instead.
struct Bar : test::Rig {
    QUuid key = add(QStringLiteral("Bar"), InputType::NewsBar);
    QUuid other = add(QStringLiteral("Other"), InputType::Colour);

    // Writes the headlines straight into the stored settings with the ids h1, h2 and so on, past
    // the functions under test. The colour input takes both programme and preview, so the bar
    // starts off air and a test has to call onAir() to change that.
    explicit Bar(int headlines = 3)
    {
        for (int i = 0; i < headlines; ++i)
            live().items.append(headline(QStringLiteral("h%1").arg(i + 1), QStringLiteral("소식 %1").arg(i + 1)));
        state().program = other;
        state().preview = other;
    }

    news::NewsGfxArea& gfx() { return *news::newsGfxAreaOf(engine); }
    // A reference to the settings the engine itself holds, so tests can prepare state through it
    // and read results from it. A test that needs the state from before a call must copy it by
    // value, as the locals named before do.
    news::NewsBarSettings& live() { return item(key).newsBar; }
    // Null while the bar has no staged copy. Tests use that as a check in itself, and dereference
    // the pointer only where a copy is expected.
    const news::NewsBarSettings* staged() { return gfx().newsBarStaged(key); }
    // Only the programme changes; the preview keeps the colour input.
    void onAir() { state().program = key; }
    // Puts a prepared copy directly into the area's runtime, so a test can start from a staged
    // copy that differs from the live bar without going through the edit functions.
    void stage(const news::NewsBarSettings& copy) { gfx().runtime().stagedBars.insert(key, copy); }

    // The origin matters as much as the value. For an on-air bar an Operator edit of the look goes
    // into the staged copy, while an External one also changes the live bar. The default is
    // External, so tests of the windows must name Operator themselves.
    FunctionResult call(const QString& function, const QString& value = QString(), Origin origin = Origin::External,
                        const QString& selectedName = QString())
    {
        FunctionCall c;
        c.function = function;
        c.input = QStringLiteral("1");
        c.value = value;
        c.selectedName = selectedName;
        c.origin = origin;
        return engine.dispatch(c);
    }
};

// One character per flag, so that several flags can be joined into a compact text such as 101.
QString yes(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// One stored field of a bar as text, by a short name.
QString field(const news::NewsBarSettings& bar, const QString& name)
{
    if (name == QLatin1String("row"))
        return news::attachRowId(bar.row);
    // The digits stand for top, headline and ticker in that order, so 011 is a bar without its top
    // band.
    if (name == QLatin1String("parts"))
        return yes(bar.partTop) + yes(bar.partHeadline) + yes(bar.partTicker);
    // The prefix "colour:" is seven characters long, so mid(7) leaves the element name:
    // "colour:accent" asks for the colour of accent.
    if (name.startsWith(QLatin1String("colour:")))
        return news::newsBarColourValue(news::newsBarColour(bar.colours, name.mid(7)));
    // Style and placement are read together because one template call can change either or both,
    // and a row has to show which of them stayed.
    if (name == QLatin1String("look"))
        return news::barStyleId(bar.style) + QLatin1Char(' ') + news::placementId(bar.placement);
    if (name == QLatin1String("palette"))
        return news::barPaletteOf(bar.colours);
    if (name == QLatin1String("weatherSource"))
        return news::weatherSourceId(bar.weatherSource);
    if (name == QLatin1String("clockFormat"))
        return bar.clockFormat;
    // Both bugs are in one text, so a row for one of them also proves that the other stayed empty,
    // and blanks at either end remain visible.
    if (name == QLatin1String("bugs"))
        return bar.programBug + QLatin1Char('|') + bar.channelBug;
    if (name == QLatin1String("ticker")) {
        QStringList out;
        for (const news::TickerItem& item : bar.tickerItems)
            out.append(QString::number(int(item.kind)) + QLatin1Char(':') + item.text + item.url);
        return out.join(QLatin1Char(','));
    }
    if (name == QLatin1String("tickerMode"))
        return QString::number(bar.tickerMode);
    if (name == QLatin1String("clock"))
        return yes(bar.clock) + QLatin1Char(' ') + bar.clockTime;
    if (name == QLatin1String("topic"))
        return bar.topic;
    // No row expects this text, so a misspelt field name in the table makes its row fail instead
    // of passing unnoticed.
    return QStringLiteral("<unknown field>");
}

// Reads one attribute from the state document as a client would receive it. The match needs a
// newsGraphics element and cannot leave its opening tag, because [^>]* stops at the closing
// bracket.
QString stateAttribute(const QByteArray& document, const QString& name)
{
    // The blank before the name and the equals sign after it make the match exact: asking for
    // ticker does not find tickerMode, and asking for template does not find templateDrawn.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<newsGraphics[^>]* %1=\"([^\"]*)\"").arg(name)).match(QString::fromUtf8(document));
    // A missing attribute gets a text of its own, so it cannot be mistaken for one that is present
    // but empty.
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<absent>");
}

} // namespace

// Each slot builds its own rig, so no bar, clock time or revision carries over from one test or
// data row to the next. A function ending in _data fills the table for the slot that has the same
// name without the ending.
class NewsBarFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void topicSetStampsOnlyAChange();
    void tickerMotionAndSwitches();
    void weatherSetKeepsWhatItDoesNotName();
    void clockSetFlipsAndPins();
    void newsBarSetSteps_data();
    void newsBarSetSteps();
    void headlineInsertNext_data();
    void headlineInsertNext();
    void anOnAirBarFromTheWindows();
    void applyAndRevert();
    void overHttp();
    void barsOfCallersOnTheNetwork_data();
    void barsOfCallersOnTheNetwork();
};

// A row describes either a success or a failure. With an empty message, field and expected tell
// what to read back from the bar; with a message, those two are left empty and the whole bar must
// be unchanged.
void NewsBarFunctionsTest::edits_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("selectedName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // of the field after a success

    const QString colourMessage = QStringLiteral("Value must be #RRGGBB or default.");
    // The names are listed in the same order and letter case as the answer gives them, since the
    // whole message is compared.
    const QString elementMessage = QStringLiteral("SelectedName must be one of %1.")
                                       .arg(QStringLiteral("headlineFill, headlineText, accent, chip, tickerFill, "
                                                           "tickerText, tickerChip, clock, programBugFill, "
                                                           "programBugText, topicFill, topicText, channelBugText, "
                                                           "channelBugOutline, liveChipFill, liveChipText"));
    const QString templateMessage =
        QStringLiteral("Value must be box or one of classic, slant, kicker, gradient, rule, block, pill, band, ribbon, "
                       "glass, inline, split, underline, twodeck, frame, wedge, flag, column, edge.");
    const QString formatMessage = QStringLiteral("Value must be a time format (HH:mm, HH:mm:ss, ap h:mm).");
    const QString partsMessage = QStringLiteral("Value must list top, headline, ticker (or none).");
    const QString clockMessage = QStringLiteral("Value must be On, Off or HH:MM.");

    // The fixture's bar: row B, top band off, headline and ticker on, the
    // accent overridden, placement tag, classic style, clock on, one ticker
    // line.
    QTest::newRow("row a") << "NewsBarRow" << "" << "a" << "" << "row" << "A";
    // Blanks, letter case and a leading "Type" are all accepted for the row, and the stored row is
    // still A.
    QTest::newRow("row type a with blanks") << "NewsBarRow" << "" << " Type A " << "" << "row" << "A";
    QTest::newRow("row c") << "NewsBarRow" << "" << "c" << "Value must be A or B." << "" << "";
    // The first digit stays 0 in these three rows, because the fixture switched the top band off
    // and the composition concerns only headline and ticker. Even "all" gives 011, not 111.
    QTest::newRow("composition ticker") << "NewsBarComposition" << "" << "ticker" << "" << "parts" << "001";
    QTest::newRow("composition headline only") << "NewsBarComposition" << "" << "Headline Only" << "" << "parts" << "010";
    QTest::newRow("composition both") << "NewsBarComposition" << "" << "all" << "" << "parts" << "011";
    QTest::newRow("composition bad") << "NewsBarComposition" << "" << "neither"
                                     << "Value must be both, headline or ticker." << "" << "";
    // The element name may have blanks round it but must match in letter case: " clock " is taken
    // here, while "Clock" is refused further down.
    QTest::newRow("colour clock") << "NewsBarColour" << " clock " << "#112233" << "" << "colour:clock" << "#112233";
    QTest::newRow("colour default") << "NewsBarColour" << "accent" << "default" << "" << "colour:accent" << "default";
    // Only the outline is shown to accept none. The clock refuses the same value, and the two
    // failure messages differ in just that word.
    QTest::newRow("outline none") << "NewsBarColour" << "channelBugOutline" << "none" << "" << "colour:channelBugOutline"
                                  << "none";
    QTest::newRow("clock none") << "NewsBarColour" << "clock" << "none" << colourMessage << "" << "";
    QTest::newRow("outline bad") << "NewsBarColour" << "channelBugOutline" << "blue!"
                                 << "Value must be #RRGGBB, none or default." << "" << "";
    QTest::newRow("element case") << "NewsBarColour" << "Clock" << "#112233" << elementMessage << "" << "";
    // Element and colour are both wrong here, and the answer is about the element, which fixes the
    // order in which the two are checked.
    QTest::newRow("element before colour") << "NewsBarColour" << "glow" << "blue!" << elementMessage << "" << "";
    // The fixture's bar is classic in tag placement. Choosing a style changes both parts, to pill
    // and attached, whereas box and bottom change only the placement and leave classic stored,
    // ready for a later return to it.
    QTest::newRow("template pill from tag") << "NewsBarTemplate" << "" << " pill " << "" << "look" << "pill attached";
    QTest::newRow("template box keeps style") << "NewsBarTemplate" << "" << "BOX" << "" << "look" << "classic bottom";
    QTest::newRow("template bottom") << "NewsBarTemplate" << "" << "Bottom" << "" << "look" << "classic bottom";
    // The placement called tag exists, as the fixture uses it, but it is not a value this function
    // takes.
    QTest::newRow("template bad") << "NewsBarTemplate" << "" << "tag" << templateMessage << "" << "";
    QTest::newRow("palette navy") << "NewsBarPalette" << "" << "Navy" << "" << "palette" << "navy";
    QTest::newRow("palette theme") << "NewsBarPalette" << "" << "theme" << "" << "palette" << "theme";
    QTest::newRow("palette bad") << "NewsBarPalette" << "" << "plaid"
                                 << QStringLiteral("Value must be theme or one of %1.")
                                        .arg(news::barPaletteIds().join(QStringLiteral(", ")))
                                 << "" << "";
    QTest::newRow("colours default") << "NewsBarColoursDefault" << "" << "" << "" << "palette" << "theme";
    // A short form is accepted, and what is read back is the full id metno.
    QTest::newRow("weather source met") << "WeatherSource" << "" << "met" << "" << "weatherSource" << "metno";
    QTest::newRow("weather source bad") << "WeatherSource" << "" << "radar"
                                        << "Value must be manual, kma or metno." << "" << "";
    // The format is trimmed before it is stored, and 40 characters is the longest accepted. The
    // rows with a run of the letter h show that the limit is on length: 40 of them pass, 41 do
    // not.
    QTest::newRow("clock format trimmed") << "ClockFormat" << "" << " HH:mm:ss " << "" << "clockFormat" << "HH:mm:ss";
    QTest::newRow("clock format 40") << "ClockFormat" << "" << QString(40, u'h') << "" << "clockFormat"
                                     << QString(40, u'h');
    QTest::newRow("clock format 41") << "ClockFormat" << "" << QString(41, u'h') << formatMessage << "" << "";
    QTest::newRow("clock format blank") << "ClockFormat" << "" << "   " << formatMessage << "" << "";
    // Unlike the clock format, the bug texts are stored exactly as given, with leading and
    // trailing blanks.
    QTest::newRow("programme bug as given") << "ProgramBugSet" << "" << " 9시 뉴스 " << "" << "bugs" << " 9시 뉴스 |";
    QTest::newRow("channel bug as given") << "ChannelBugSet" << "" << "KTV " << "" << "bugs" << "|KTV ";
    // The part before the bar character does not end up in the text: the new line reads 글 and
    // follows the fixture's own line, so TickerAdd appends and does not replace.
    QTest::newRow("ticker text") << "TickerAdd" << "" << "속보|글" << "" << "ticker" << "0:처음,0:글";
    QTest::newRow("ticker https feed") << "TickerAdd" << "" << "{feed:https://example.org/rss}" << "" << "ticker"
                                       << "0:처음,4:https://example.org/rss";
    // A feed is refused for a scheme other than http or https, and in the next row for an address
    // that has the right scheme but no host.
    QTest::newRow("ticker ftp feed") << "TickerAdd" << "" << "{feed:ftp://x}"
                                     << "A feed needs an http:// or https:// address." << "" << "";
    QTest::newRow("ticker feed without host") << "TickerAdd" << "" << "{feed:http://}"
                                              << "A feed needs an http:// or https:// address." << "" << "";
    QTest::newRow("ticker blank") << "TickerAdd" << "" << "  " << "Value must be \"분류|글\" or the text." << "" << "";
    QTest::newRow("ticker clear") << "TickerClear" << "" << "" << "" << "ticker" << "";
    QTest::newRow("mode scroll") << "TickerMode" << "" << " Scroll " << "" << "tickerMode" << "1";
    QTest::newRow("mode flip") << "TickerMode" << "" << "FLIP" << "" << "tickerMode" << "0";
    QTest::newRow("mode roll") << "TickerMode" << "" << "roll" << "Value must be flip or scroll." << "" << "";
    // The time is stored as written apart from outer blanks, so 7:05 and 07:05 stay different
    // texts. Setting a time leaves the clock on, and switching it off leaves no time behind.
    QTest::newRow("clock 7:05") << "ClockSet" << "" << "7:05" << "" << "clock" << "1 7:05";
    QTest::newRow("clock 07:05") << "ClockSet" << "" << " 07:05 " << "" << "clock" << "1 07:05";
    QTest::newRow("clock off") << "ClockSet" << "" << "Off" << "" << "clock" << "0 ";
    // The hour must be below 24 and the minutes need two digits, so 24:00 and 7:5 both fail.
    QTest::newRow("clock 24:00") << "ClockSet" << "" << "24:00" << clockMessage << "" << "";
    QTest::newRow("clock 7:5") << "ClockSet" << "" << "7:5" << clockMessage << "" << "";
    // The list replaces the whole set of parts. The fixture starts at 011, so naming top and
    // ticker gives 101: the headline goes off because it is not named.
    QTest::newRow("parts top and ticker") << "NewsBarParts" << "" << "Top, Ticker" << "" << "parts" << "101";
    // An empty entry between commas is skipped, and a wholly empty value means the same as none.
    QTest::newRow("parts double comma") << "NewsBarParts" << "" << "top,,headline" << "" << "parts" << "110";
    QTest::newRow("parts none") << "NewsBarParts" << "" << "none" << "" << "parts" << "000";
    QTest::newRow("parts empty") << "NewsBarParts" << "" << "" << "" << "parts" << "000";
    // One unknown name fails the whole call; the valid "top" before it is not applied.
    QTest::newRow("parts bogus") << "NewsBarParts" << "" << "top,bogus" << partsMessage << "" << "";
    // Two keys in one object count as a single edit, since the slot expects the revision to rise
    // by exactly one.
    QTest::newRow("set topic") << "NewsBarSet" << "" << R"( {"topic":"정치","row":"A"} )" << "" << "topic" << "정치";
    QTest::newRow("set an array") << "NewsBarSet" << "" << "[]" << "Value must be a JSON object (not an object)."
                                  << "" << "";
    // The topic is valid and the placement is not. The slot then expects the bar as it was, so the
    // object is taken as a whole or not at all.
    QTest::newRow("set a bad key") << "NewsBarSet" << "" << R"({"topic":"정치","placement":"moon"})"
                                   << "placement must be bottom, attached or tag." << "" << "";
}

void NewsBarFunctionsTest::edits()
{
    QFETCH(QString, function);
    QFETCH(QString, selectedName);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // The bar is off air and the caller is External, so each edit lands on the live bar and can be
    // read back from there. The staged copy has tests of its own.
    Bar bar;
    news::NewsBarSettings& live = bar.live();
    live.partTop = false;
    live.colours.accent = QColor(Qt::red);
    live.placement = news::HeadlinePlacement::Tag;
    live.tickerItems.append(news::TickerItem());
    live.tickerItems.last().text = QStringLiteral("처음");
    // A copy by value, taken after the fixture's own changes. The name live is a reference to the
    // engine's settings and would change along with them.
    const news::NewsBarSettings before = live;
    const quint64 state = bar.engine.stateRevision();

    const FunctionResult result = bar.call(function, value, Origin::External, selectedName);
    // A success carries a message of its own, so it is mapped to an empty text before the
    // comparison. Comparing the message ahead of the flag makes an unexpected failure print its
    // reason.
    QCOMPARE(result.ok ? QString() : result.message, message);
    QCOMPARE(result.ok, message.isEmpty());
    if (message.isEmpty()) {
        // The colons are needed because QFETCH has declared a local string named field, which
        // hides the function of that name.
        QCOMPARE(::field(bar.live(), field), expected);
        QCOMPARE(bar.live().revision, before.revision + 1);
        QVERIFY(bar.engine.stateRevision() > state);
    } else {
        // The revision is compared separately as well, so the check holds whether or not the
        // comparison of two bars takes it into account. A refused call must not count as an edit
        // in the bar or in the engine.
        QVERIFY(bar.live() == before);
        QCOMPARE(bar.live().revision, before.revision);
        QCOMPARE(bar.engine.stateRevision(), state);
    }
}

void NewsBarFunctionsTest::topicSetStampsOnlyAChange()
{
    Bar bar;
    // The rig's clock moves only when a test sets it, so each stamp can be compared with an exact
    // number.
    bar.clock->set(100);
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QStringLiteral("경제")).ok);
    QCOMPARE(bar.live().topic, QStringLiteral("경제"));
    QCOMPARE(bar.live().previousTopic, QString());
    QCOMPARE(bar.live().topicChangedMs, qint64(100));
    // Taken after the first change; the last check of this test counts from here.
    const quint64 revision = bar.live().revision;

    // The same topic again: success, nothing stamped, nothing committed.
    bar.clock->set(200);
    // Read again just before the repeated call, so that any commit it made would show as a
    // difference.
    const quint64 state = bar.engine.stateRevision();
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QStringLiteral("경제")).ok);
    QCOMPARE(bar.live().topicChangedMs, qint64(100));
    QCOMPARE(bar.live().revision, revision);
    QCOMPARE(bar.engine.stateRevision(), state);

    // Letter case counts; an empty topic clears and keeps the old one.
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QStringLiteral("Economy")).ok);
    bar.clock->set(300);
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QStringLiteral("ECONOMY")).ok);
    QCOMPARE(bar.live().previousTopic, QStringLiteral("Economy"));
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QString()).ok);
    QCOMPARE(bar.live().topic, QString());
    QCOMPARE(bar.live().previousTopic, QStringLiteral("ECONOMY"));
    // Three edits since the revision was noted: Economy, ECONOMY and the empty topic. The repeated
    // 경제 adds nothing, otherwise this would be four.
    QCOMPARE(bar.live().revision, revision + 3);
}

void NewsBarFunctionsTest::tickerMotionAndSwitches()
{
    Bar bar;
    // An old start that differs from every clock time used below. The first line must overwrite it
    // with 100, which shows that the stamp depends on the list being empty and not on the start
    // being unset.
    bar.live().tickerStartMs = 5;
    bar.clock->set(100);
    QVERIFY(bar.call(QStringLiteral("TickerAdd"), QStringLiteral("첫 줄")).ok);
    QCOMPARE(bar.live().tickerStartMs, qint64(100)); // started from empty
    bar.clock->set(200);
    QVERIFY(bar.call(QStringLiteral("TickerAdd"), QStringLiteral("둘째 줄")).ok);
    // Still 100 although the clock is at 200: a line added to a ticker that already has one must
    // not restart its motion.
    QCOMPARE(bar.live().tickerStartMs, qint64(100));
    bar.clock->set(300);
    QVERIFY(bar.call(QStringLiteral("TickerMode"), QStringLiteral("scroll")).ok);
    QCOMPARE(bar.live().tickerStartMs, qint64(300)); // every time
    bar.clock->set(400);
    // The mode is already scroll, yet the start moves from 300 to 400. This differs from TopicSet,
    // which stamps nothing when the value is the same.
    QVERIFY(bar.call(QStringLiteral("TickerMode"), QStringLiteral("scroll")).ok);
    QCOMPARE(bar.live().tickerStartMs, qint64(400));
    // Clearing takes only the lines away. The start and the scroll mode remain, so the next line
    // added finds an empty list and starts the motion anew.
    QVERIFY(bar.call(QStringLiteral("TickerClear")).ok);
    QVERIFY(bar.live().tickerItems.isEmpty());
    QCOMPARE(bar.live().tickerStartMs, qint64(400));
    QCOMPARE(bar.live().tickerMode, 1);

    // The switches commit also when the part already has that state, and
    // stamp nothing.
    bar.clock->set(900);
    const news::NewsBarSettings before = bar.live();
    QVERIFY(bar.live().partTicker);
    QVERIFY(bar.call(QStringLiteral("TickerOn")).ok);
    QVERIFY(bar.live().partTicker);
    QCOMPARE(bar.live().revision, before.revision + 1);
    QVERIFY(bar.call(QStringLiteral("TickerOnOff")).ok);
    QVERIFY(!bar.live().partTicker);
    QVERIFY(bar.call(QStringLiteral("TickerOnOff")).ok);
    QVERIFY(bar.live().partTicker);
    QVERIFY(bar.call(QStringLiteral("TickerOff")).ok);
    QVERIFY(bar.call(QStringLiteral("TickerOff")).ok);
    QVERIFY(!bar.live().partTicker);
    // Five calls since the copy was taken: on, two flips and two offs. The first on and the last
    // off found the part already in that state and count all the same.
    QCOMPARE(bar.live().revision, before.revision + 5);
    QCOMPARE(bar.live().tickerStartMs, before.tickerStartMs);
    QCOMPARE(bar.live().headlineInChangedMs, before.headlineInChangedMs);
    QCOMPARE(bar.live().lookChangedMs, before.lookChangedMs);
}

void NewsBarFunctionsTest::weatherSetKeepsWhatItDoesNotName()
{
    Bar bar;
    news::NewsBarSettings& live = bar.live();
    // Values put in beforehand in fields that the calls below do not name. If WeatherSet rebuilt
    // the settings from scratch instead of changing them, these would be lost.
    live.weatherSource = news::WeatherSource::Kma;
    live.weatherSeconds = 9;
    live.weatherRefresh = 30;
    live.tickerStartMs = 77;
    live.current = 2;
    live.topic = QStringLiteral("그대로");

    // The bare array form can carry cities only, so source, seconds and refresh have to come
    // through unchanged.
    QVERIFY(bar.call(QStringLiteral("WeatherSet"), QStringLiteral(R"( [["서울","rain",21],["부산","sun",25]] )")).ok);
    QCOMPARE(bar.live().cities.size(), 2);
    QCOMPARE(bar.live().cities.at(1).name, QStringLiteral("부산"));
    QCOMPARE(bar.live().cities.at(0).icon, news::WeatherIcon::Rain);
    QCOMPARE(bar.live().weatherSource, news::WeatherSource::Kma);
    QCOMPARE(bar.live().weatherSeconds, 9);
    QCOMPARE(bar.live().weatherRefresh, 30);
    QCOMPARE(bar.live().tickerStartMs, qint64(77));
    QCOMPARE(bar.live().current, 2);
    QCOMPARE(bar.live().topic, QStringLiteral("그대로"));

    // An object naming only the source changes only the source.
    QVERIFY(bar.call(QStringLiteral("WeatherSet"), QStringLiteral(R"({"source":"metno"})")).ok);
    QCOMPARE(bar.live().weatherSource, news::WeatherSource::MetNo);
    QCOMPARE(bar.live().cities.size(), 2);
    QCOMPARE(bar.live().weatherSeconds, 9);

    const news::NewsBarSettings before = bar.live();
    const QString jsonMessage = QStringLiteral("Value must be JSON: [[\"한빛\",\"sun\",21],…] or {\"cities\":[…]}.");
    // Three different kinds of wrong input give one and the same answer: valid JSON that is
    // neither array nor object, text that is not JSON, and nothing at all.
    for (const QString& value : {QStringLiteral("42"), QStringLiteral("맑음"), QString()}) {
        const FunctionResult result = bar.call(QStringLiteral("WeatherSet"), value);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, jsonMessage);
    }
    // Once the outer form is right, the answer names the part that is wrong, here the icon, and
    // below it the source.
    FunctionResult result = bar.call(QStringLiteral("WeatherSet"), QStringLiteral(R"([["서울","fog",21]])"));
    QCOMPARE(result.message, QStringLiteral("weather icon must be sun, cloud, rain or snow."));
    result = bar.call(QStringLiteral("WeatherSet"), QStringLiteral(R"({"source":"radar"})"));
    QCOMPARE(result.message, QStringLiteral("weather source must be manual, kma or metno."));
    QVERIFY(bar.live() == before);
    QCOMPARE(bar.live().revision, before.revision);

    // Only the cities go. The source is still MetNo from the earlier call, not the Kma the test
    // began with.
    QVERIFY(bar.call(QStringLiteral("WeatherClear")).ok);
    QVERIFY(bar.live().cities.isEmpty());
    QCOMPARE(bar.live().weatherSource, news::WeatherSource::MetNo);
    QCOMPARE(bar.live().weatherSeconds, 9);
    QCOMPARE(bar.live().weatherRefresh, 30);
}

void NewsBarFunctionsTest::clockSetFlipsAndPins()
{
    Bar bar;
    QVERIFY(bar.call(QStringLiteral("ClockSet"), QStringLiteral("9:30")).ok);
    QCOMPARE(::field(bar.live(), QStringLiteral("clock")), QStringLiteral("1 9:30"));
    // Empty flips, and a switched clock runs again.
    QVERIFY(bar.call(QStringLiteral("ClockSet"), QString()).ok);
    QCOMPARE(::field(bar.live(), QStringLiteral("clock")), QStringLiteral("0 "));
    // Pins a time once more, so the toggle that follows has a time to remove as well as a clock to
    // switch off.
    QVERIFY(bar.call(QStringLiteral("ClockSet"), QStringLiteral("21:45")).ok);
    QVERIFY(bar.call(QStringLiteral("ClockSet"), QStringLiteral(" toggle ")).ok);
    QCOMPARE(::field(bar.live(), QStringLiteral("clock")), QStringLiteral("0 "));
    // On in another spelling. The time stays empty, so the clock is on without being pinned to
    // 21:45.
    QVERIFY(bar.call(QStringLiteral("ClockSet"), QStringLiteral("TRUE")).ok);
    QCOMPARE(::field(bar.live(), QStringLiteral("clock")), QStringLiteral("1 "));
    // The reader's own message never reaches the caller.
    QCOMPARE(bar.call(QStringLiteral("ClockSet"), QStringLiteral("yes")).message,
             QStringLiteral("Value must be On, Off or HH:MM."));
}

// Every row starts from headline 1 of five. A previousItem of -1 with direction 0 means that no
// step was recorded.
void NewsBarFunctionsTest::newsBarSetSteps_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previousItem");
    QTest::addColumn<int>("itemDirection");
    QTest::addColumn<bool>("onAir"); // from the windows: the staged copy takes it

    QTest::newRow("forward") << R"({"current":3})" << 3 << 1 << 1 << false;
    QTest::newRow("forward on air") << R"({"current":3})" << 3 << 1 << 1 << true;
    QTest::newRow("back") << R"({"current":0})" << 0 << 1 << -1 << false;
    // Five headlines have the indexes 0 to 4, so 40 ends at 4, and the step from 1 is still
    // recorded as a forward one.
    QTest::newRow("clamped") << R"({"current":40})" << 4 << 1 << 1 << false;
    // Naming the headline that is already current is not a step: nothing is recorded, although the
    // topic in the same object is an edit.
    QTest::newRow("unchanged") << R"({"current":1,"topic":"x"})" << 1 << -1 << 0 << false;
    QTest::newRow("absent") << R"({"topic":"x"})" << 1 << -1 << 0 << false;
}

void NewsBarFunctionsTest::newsBarSetSteps()
{
    QFETCH(QString, json);
    QFETCH(int, current);
    QFETCH(int, previousItem);
    QFETCH(int, itemDirection);
    QFETCH(bool, onAir);
    Bar bar(5);
    news::NewsBarSettings& live = bar.live();
    live.current = 1;
    // Three stamps and an old topic, each with a value of its own, so a field that NewsBarSet
    // reset or mixed up with another can be told from the rest.
    live.itemChangedMs = 55;
    live.tickerStartMs = 66;
    live.topicChangedMs = 77;
    live.previousTopic = QStringLiteral("옛 주제");
    const quint64 revision = live.revision;
    if (onAir)
        bar.onAir();

    // The origin goes together with being on air: the on-air row is an edit from the windows,
    // which the live bar must not show until it is applied.
    QVERIFY(bar.call(QStringLiteral("NewsBarSet"), json, onAir ? Origin::Operator : Origin::External).ok);
    if (onAir) {
        QCOMPARE(bar.live().current, 1);
        QCOMPARE(bar.live().revision, revision);
        QVERIFY(bar.staged());
    }
    // From here on, the same checks serve both cases, on whichever copy took the edit.
    const news::NewsBarSettings& edited = onAir ? *bar.staged() : bar.live();
    QCOMPARE(edited.current, current);
    QCOMPARE(edited.previousItem, previousItem);
    QCOMPARE(edited.itemDirection, itemDirection);
    // The runtime fields stay the bar's own.
    QCOMPARE(edited.itemChangedMs, qint64(55));
    QCOMPARE(edited.tickerStartMs, qint64(66));
    QCOMPARE(edited.topicChangedMs, qint64(77));
    QCOMPARE(edited.previousTopic, QStringLiteral("옛 주제"));
    // Holds for a staged copy too: it begins with the live bar's revision and counts its own edit
    // on top, while the live revision stays put.
    QCOMPARE(edited.revision, revision + 1);
    QCOMPARE(edited.items.size(), 5);
}

void NewsBarFunctionsTest::headlineInsertNext_data()
{
    // The column at is the index the new headline must have in the live list, and stagedAt its
    // index in the staged one, with -1 where no staged copy is expected.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("stagedCurrent"); // -2: no staged copy
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("stagedAt");
    QTest::addColumn<bool>("onAir"); // the live bar takes it all the same

    QTest::newRow("after the current one") << 3 << 1 << -2 << 2 << -1 << false;
    QTest::newRow("after the current one, on air") << 3 << 1 << -2 << 2 << -1 << true;
    // The usual place is one after the current headline, but never past the end. With no headlines
    // that is index 0, and with three headlines and a current of 7 it is index 3.
    QTest::newRow("empty list") << 0 << 0 << -2 << 0 << -1 << false;
    // A current of -1 counts as the first headline, so the new one goes to index 1 and not to the
    // top of the list.
    QTest::newRow("current before the list") << 2 << -1 << -2 << 1 << -1 << false;
    QTest::newRow("current past the list") << 3 << 7 << -2 << 3 << -1 << false;
    QTest::newRow("after the last one") << 3 << 2 << -2 << 3 << -1 << false;
    // Each list goes by its own current. The live bar inserts after 1, at index 2; the staged copy
    // holds four headlines with 3 current, so there the new one goes to the end, at index 4.
    QTest::newRow("staged copy, its own current") << 3 << 1 << 3 << 2 << 4 << true;
    QTest::newRow("staged copy at its start") << 3 << 2 << 0 << 3 << 1 << false;
}

void NewsBarFunctionsTest::headlineInsertNext()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, stagedCurrent);
    QFETCH(int, at);
    QFETCH(int, stagedAt);
    QFETCH(bool, onAir);
    Bar bar(count);
    bar.live().current = current;
    if (onAir)
        bar.onAir();
    // The mark for no staged copy is -2 because -1 is itself a position that the current column
    // tests.
    if (stagedCurrent != -2) {
        // A staged copy of four headlines, h9 among them.
        news::NewsBarSettings copy = bar.live();
        copy.items.append(headline(QStringLiteral("h9"), QStringLiteral("준비")));
        copy.current = stagedCurrent;
        bar.stage(copy);
    }
    // The ids from before the call, needed to show that the inserted headline did not reuse one of
    // them.
    const QStringList ids = [&] {
        QStringList out;
        for (const news::HeadlineItem& item : bar.live().items)
            out.append(item.id);
        return out;
    }();

    // Sent as the operator even for the on-air rows: queueing a headline reaches the live bar at
    // once, unlike the look edits from the same origin, which are staged.
    QVERIFY(bar.call(QStringLiteral("HeadlineInsertNext"), QStringLiteral("속보|새 소식"), Origin::Operator).ok);
    const news::NewsBarSettings& live = bar.live();
    QCOMPARE(live.items.size(), count + 1);
    QCOMPARE(live.items.at(at).text, QStringLiteral("새 소식"));
    QCOMPARE(live.items.at(at).chip, news::HeadlineChip::Breaking);
    QVERIFY(!ids.contains(live.items.at(at).id));
    // The current headline does not move, so what is shown stays the same and the new one is
    // merely next in line.
    QCOMPARE(live.current, current);
    if (stagedAt >= 0) {
        const news::NewsBarSettings* staged = bar.staged();
        QVERIFY(staged);
        // The staged copy had one headline more than the live bar, h9, and gains the new one,
        // hence count + 2.
        QCOMPARE(staged->items.size(), count + 2);
        QCOMPARE(staged->items.at(stagedAt).text, QStringLiteral("새 소식"));
        QSet<QString> stagedIds;
        for (const news::HeadlineItem& item : staged->items)
            stagedIds.insert(item.id);
        // A set keeps equal ids once, so a duplicate would make it smaller than the list. This
        // covers h9, which the live list does not hold.
        QCOMPARE(stagedIds.size(), staged->items.size()); // an id new to that list
    } else {
        QVERIFY(!bar.staged());
    }

    // Taken after the successful insert, so that the blank headline can be shown to change nothing
    // further.
    const news::NewsBarSettings before = bar.live();
    const FunctionResult result = bar.call(QStringLiteral("HeadlineInsertNext"), QStringLiteral("   "));
    QCOMPARE(result.message,
             QStringLiteral("Value must be a headline (\"4|글\", \"@이름|발언\", \"속보|글\" or plain text)."));
    QVERIFY(bar.live() == before);
}

void NewsBarFunctionsTest::anOnAirBarFromTheWindows()
{
    Bar bar;
    bar.onAir();
    // The first look edit on air creates the staged copy from the live bar; the ticker line after
    // it joins that same copy.
    QVERIFY(bar.call(QStringLiteral("NewsBarPalette"), QStringLiteral("navy"), Origin::Operator).ok);
    QVERIFY(bar.staged());
    QCOMPARE(news::barPaletteOf(bar.staged()->colours), QStringLiteral("navy"));
    QVERIFY(bar.live().colours.isDefault());
    QVERIFY(bar.call(QStringLiteral("TickerAdd"), QStringLiteral("대기 줄"), Origin::Operator).ok);
    QCOMPARE(bar.staged()->tickerItems.size(), 1);
    QVERIFY(bar.live().tickerItems.isEmpty());

    // The ticker switch acts on air at once and leaves the staged copy's own.
    QVERIFY(bar.call(QStringLiteral("TickerOff"), QString(), Origin::Operator).ok);
    QVERIFY(!bar.live().partTicker);
    QVERIFY(bar.staged()->partTicker);

    // A failing look edit leaves both untouched.
    const news::NewsBarSettings stagedBefore = *bar.staged();
    QVERIFY(!bar.call(QStringLiteral("NewsBarRow"), QStringLiteral("c"), Origin::Operator).ok);
    QVERIFY(*bar.staged() == stagedBefore);

    // From the APIs the live bar takes the edit, and the staged copy too.
    QVERIFY(bar.call(QStringLiteral("TopicSet"), QStringLiteral("속보")).ok);
    QCOMPARE(bar.live().topic, QStringLiteral("속보"));
    QCOMPARE(bar.staged()->topic, QStringLiteral("속보"));

    // Applying the copy brings its palette, its ticker line and its ticker on air.
    QVERIFY(bar.call(QStringLiteral("NewsBarApply"), QString(), Origin::Operator).ok);
    QVERIFY(!bar.staged());
    QCOMPARE(news::barPaletteOf(bar.live().colours), QStringLiteral("navy"));
    QCOMPARE(bar.live().tickerItems.size(), 1);
    QVERIFY(bar.live().partTicker);
    // The topic outlives the apply because TopicSet had written it to both bars. In the live bar
    // alone, it would have been overwritten by the staged copy's older topic.
    QCOMPARE(bar.live().topic, QStringLiteral("속보"));
}

void NewsBarFunctionsTest::applyAndRevert()
{
    Bar bar;
    bar.onAir();
    // With nothing staged, revert and apply both succeed and leave bar and state revision as they
    // are, so a caller need not check first whether a copy exists.
    const news::NewsBarSettings before = bar.live();
    quint64 state = bar.engine.stateRevision();
    FunctionResult result = bar.call(QStringLiteral("NewsBarRevert"), QString(), Origin::Operator);
    QVERIFY(result.ok);
    QCOMPARE(result.message, QStringLiteral("Function completed successfully."));
    QCOMPARE(bar.engine.stateRevision(), state);
    QVERIFY(bar.call(QStringLiteral("NewsBarApply"), QString(), Origin::Operator).ok);
    QVERIFY(bar.live() == before);
    QCOMPARE(bar.engine.stateRevision(), state);

    QVERIFY(bar.call(QStringLiteral("NewsBarTemplate"), QStringLiteral("wedge"), Origin::Operator).ok);
    QVERIFY(bar.staged());
    state = bar.engine.stateRevision();
    // Sent as External, although the copy came from the operator: the staged copy belongs to the
    // bar, not to whoever made it.
    QVERIFY(bar.call(QStringLiteral("NewsBarRevert")).ok);
    QVERIFY(!bar.staged());
    QVERIFY(bar.engine.stateRevision() > state);
    QVERIFY(bar.live() == before);

    // Both find their bar like every news bar function.
    result = bar.call(QStringLiteral("NewsBarApply"), QString(), Origin::Operator, QString());
    QVERIFY(result.ok);
    FunctionCall c;
    c.function = QStringLiteral("NewsBarRevert");
    // Input 2 is the fixture's colour, so the function finds an input there but of the wrong type.
    c.input = QStringLiteral("2");
    result = bar.engine.dispatch(c);
    QCOMPARE(result.message, QStringLiteral("Input 2 is not a News Bar input."));
}

void NewsBarFunctionsTest::overHttp()
{
    // A plain rig instead of the Bar fixture: here the bar is added over HTTP as well, so the
    // whole path is tested from its creation.
    test::Rig rig;
    ApiServer server{rig.engine};
    QString error;
    // Port 0 lets the system choose a free port, so parallel test runs do not collide. The
    // requests below therefore have to ask server.port() for the number.
    QVERIFY2(server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // The values hold Korean text, quotes, brackets and blanks, so they are percent-encoded before
    // they go into the request line. An empty value is left out of the address altogether.
    const auto http = [&](const QString& function, const QString& value = QString(),
                          const QString& selectedName = QString()) {
        QByteArray target = "/api/?Function=" + QUrl::toPercentEncoding(function) + "&Input=1";
        if (!value.isEmpty())
            target += "&Value=" + QUrl::toPercentEncoding(value);
        if (!selectedName.isEmpty())
            target += "&SelectedName=" + QUrl::toPercentEncoding(selectedName);
        return test::httpRequest(server.port(), target);
    };
    // The document is fetched anew for every attribute, so each check sees the state after the
    // call before it.
    const auto attribute = [&](const QString& name) {
        return stateAttribute(test::httpRequest(server.port(), "/api").body, name);
    };
    const auto failsWith = [&](const QString& function, const QString& value, const QString& selectedName,
                               const QByteArray& message) {
        // A function that fails answers with status 500, and the body is the bare message,
        // compared in full.
        const test::Reply reply = http(function, value, selectedName);
        return reply.status == 500 && reply.body == message;
    };
    const auto succeeds = [&](const QString& function, const QString& value = QString(),
                              const QString& selectedName = QString()) {
        const test::Reply reply = http(function, value, selectedName);
        return reply.status == 200 && reply.body == "Function completed successfully.";
    };

    // The bar becomes input 1, the number that the http helper sends with every call.
    QCOMPARE(http(QStringLiteral("AddInput"), QStringLiteral("NewsBar")).status, 200);

    QVERIFY(succeeds(QStringLiteral("NewsBarPalette"), QStringLiteral("navy")));
    QCOMPARE(attribute(QStringLiteral("palette")), QStringLiteral("navy"));
    // Choosing a palette counts as changing the colours, so this attribute no longer describes
    // them as the default.
    QCOMPARE(attribute(QStringLiteral("colours")), QStringLiteral("custom"));
    QVERIFY(failsWith(QStringLiteral("NewsBarColour"), QStringLiteral("none"), QStringLiteral("clock"),
                      "Value must be #RRGGBB or default."));
    QVERIFY(failsWith(QStringLiteral("NewsBarColour"), QStringLiteral("none"), QStringLiteral("Clock"),
                      "SelectedName must be one of headlineFill, headlineText, accent, chip, tickerFill, tickerText, "
                      "tickerChip, clock, programBugFill, programBugText, topicFill, topicText, channelBugText, "
                      "channelBugOutline, liveChipFill, liveChipText."));

    QVERIFY(succeeds(QStringLiteral("NewsBarTemplate"), QStringLiteral("pill")));
    QCOMPARE(attribute(QStringLiteral("template")), QStringLiteral("pill"));
    QCOMPARE(attribute(QStringLiteral("templateDrawn")), QStringLiteral("pill"));
    QCOMPARE(attribute(QStringLiteral("placement")), QStringLiteral("attached"));
    QVERIFY(succeeds(QStringLiteral("NewsBarTemplate"), QStringLiteral("BOX")));
    QCOMPARE(attribute(QStringLiteral("placement")), QStringLiteral("bottom"));
    // In box placement the chosen style and the drawn one part ways: pill stays stored for a later
    // return, while classic is what is drawn.
    QCOMPARE(attribute(QStringLiteral("template")), QStringLiteral("pill"));
    QCOMPARE(attribute(QStringLiteral("templateDrawn")), QStringLiteral("classic"));

    QVERIFY(succeeds(QStringLiteral("NewsBarRow"), QStringLiteral("a")));
    QCOMPARE(attribute(QStringLiteral("row")), QStringLiteral("A"));
    QVERIFY(succeeds(QStringLiteral("NewsBarRow"), QStringLiteral(" b ")));
    QCOMPARE(attribute(QStringLiteral("row")), QStringLiteral("B"));
    QVERIFY(failsWith(QStringLiteral("NewsBarRow"), QStringLiteral("c"), {}, "Value must be A or B."));
    QVERIFY(succeeds(QStringLiteral("NewsBarComposition"), QStringLiteral("ticker")));
    QCOMPARE(attribute(QStringLiteral("composition")), QStringLiteral("ticker"));
    // The composition is visible in two places, under its own name and in the switch of the part
    // it turned off.
    QCOMPARE(attribute(QStringLiteral("headlineIn")), QStringLiteral("False"));

    QVERIFY(failsWith(QStringLiteral("TickerAdd"), QStringLiteral("{feed:ftp://x}"), {},
                      "A feed needs an http:// or https:// address."));
    QVERIFY(succeeds(QStringLiteral("TickerAdd"), QStringLiteral("속보|{clock}")));
    QCOMPARE(attribute(QStringLiteral("tickerItems")), QStringLiteral("1"));
    QCOMPARE(attribute(QStringLiteral("tickerLines")), QStringLiteral("1"));
    QVERIFY(succeeds(QStringLiteral("TickerMode"), QStringLiteral(" Scroll ")));
    QCOMPARE(attribute(QStringLiteral("tickerMode")), QStringLiteral("scroll"));
    QVERIFY(failsWith(QStringLiteral("TickerMode"), QStringLiteral("roll"), {}, "Value must be flip or scroll."));
    QVERIFY(succeeds(QStringLiteral("TickerOff")));
    QCOMPARE(attribute(QStringLiteral("ticker")), QStringLiteral("False"));

    QVERIFY(succeeds(QStringLiteral("WeatherSet"), QStringLiteral(R"([["서울","rain",21]])")));
    QCOMPARE(attribute(QStringLiteral("weather")), QStringLiteral("1"));
    // The fourth value, 95, is no possible latitude, which ends at 90. The call is refused as a
    // whole, and the count read next still shows the one city set before.
    QVERIFY(failsWith(QStringLiteral("WeatherSet"), QStringLiteral(R"([["서울","rain",21,95,0]])"), {},
                      "weather lat / lon out of range."));
    QCOMPARE(attribute(QStringLiteral("weather")), QStringLiteral("1"));
    QVERIFY(succeeds(QStringLiteral("WeatherSource"), QStringLiteral("met")));
    QCOMPARE(attribute(QStringLiteral("weatherSource")), QStringLiteral("metno"));

    QVERIFY(failsWith(QStringLiteral("ClockSet"), QStringLiteral("24:00"), {}, "Value must be On, Off or HH:MM."));
    QVERIFY(succeeds(QStringLiteral("TopicSet"), QStringLiteral("경제")));
    QCOMPARE(attribute(QStringLiteral("topic")), QStringLiteral("경제"));

    QVERIFY(failsWith(QStringLiteral("NewsBarParts"), QStringLiteral("top,bogus"), {},
                      "Value must list top, headline, ticker (or none)."));
    // The list switches the ticker on again after the TickerOff above, and leaves the headline off
    // because it is not named.
    QVERIFY(succeeds(QStringLiteral("NewsBarParts"), QStringLiteral("Top, Ticker")));
    QCOMPARE(attribute(QStringLiteral("headlineIn")), QStringLiteral("False"));
    QCOMPARE(attribute(QStringLiteral("ticker")), QStringLiteral("True"));
    // Nothing is staged at this point, and applying still answers with success.
    QVERIFY(succeeds(QStringLiteral("NewsBarApply")));
    QCOMPARE(attribute(QStringLiteral("staged")), QStringLiteral("False"));
}

// The column taken tells whether a feed at this address is accepted from a caller marked as
// untrusted. The refused rows are different ways of writing an address of this computer, the last
// one a short form of 0.0.0.0.
void NewsBarFunctionsTest::barsOfCallersOnTheNetwork_data()
{
    QTest::addColumn<QString>("feed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("elsewhere") << "https://news.example/rss" << true;
    QTest::newRow("loopback") << "http://127.0.0.1:8088/api" << false;
    QTest::newRow("localhost") << "http://localhost/feed" << false;
    QTest::newRow("the unspecified address") << "http://0.0.0.0:8088/feed" << false;
    QTest::newRow("zero") << "http://0/feed" << false;
}

// A bar that a caller on the network without the password adds or edits is
// held (its feeds are fetched elsewhere only), and a feed of this computer
// it names, as a ticker line or in the bar's JSON, is refused at the call;
// the operator's bar is its own.
void NewsBarFunctionsTest::barsOfCallersOnTheNetwork()
{
    QFETCH(QString, feed);
    QFETCH(bool, taken);
    Bar bar;
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = QStringLiteral("NewsBar|Name=Held");
    // The mark on the call is what makes the difference: the second AddInput below comes without
    // it, and its input is not held.
    add.untrustedPeer = true;
    QVERIFY(bar.engine.dispatch(add).ok);
    QVERIFY(bar.state().inputs.last().elsewhereOnly);
    QVERIFY(bar.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("NewsBar|Name=Own")).ok);
    QVERIFY(!bar.state().inputs.last().elsewhereOnly);

    // Aimed at input 1, the bar the fixture made itself, which starts out as the operator's own.
    FunctionCall ticker;
    ticker.function = QStringLiteral("TickerAdd");
    ticker.input = QStringLiteral("1");
    ticker.value = QStringLiteral("{feed:%1}").arg(feed);
    ticker.untrustedPeer = true;
    const qsizetype before = bar.live().tickerItems.size();
    const FunctionResult added = bar.engine.dispatch(ticker);
    QCOMPARE(added.ok, taken);
    QCOMPARE(bar.live().tickerItems.size(), before + (taken ? 1 : 0));
    if (!taken)
        QCOMPARE(added.message, thisComputerMessage());
    // The operator's bar an edit from the network changed is held from then on.
    QCOMPARE(bar.item(bar.key).elsewhereOnly, taken);
    // A feed of the bar's JSON is held to the same rule at the call.
    FunctionCall set = ticker;
    set.function = QStringLiteral("NewsBarSet");
    // The plain line ahead of the feed is fine by itself. When the feed is refused, the list must
    // still equal the old one, so the plain line is not stored either.
    set.value = QStringLiteral(R"({"ticker":{"items":["Plain line",{"kind":"feed","url":"%1"}]}})").arg(feed);
    const QList<news::TickerItem> items = bar.live().tickerItems;
    const FunctionResult replaced = bar.engine.dispatch(set);
    QCOMPARE(replaced.ok, taken);
    if (!taken) {
        QCOMPARE(replaced.message, thisComputerMessage());
        QCOMPARE(bar.live().tickerItems, items);
    }
    // The same two calls without the mark succeed in every row, also for the addresses refused
    // above: the rule depends on who is calling, not on the address alone.
    set.untrustedPeer = false;
    QVERIFY(bar.engine.dispatch(set).ok);
    ticker.untrustedPeer = false;
    QVERIFY(bar.engine.dispatch(ticker).ok);
}

// The test class with its Q_OBJECT macro is defined in this source file and not in a header, so
// the moc output has to be included here; without it the class would have no meta-object and the
// program would not link.
QTEST_MAIN(NewsBarFunctionsTest)
#include "tst_newsbarfunctions.moc"
