// The ticker of news bars: ticker items in their line syntax both ways, the
// Korean clock and date texts, weather (icons, sources, lines, the Korean
// forecast grid, MET Norway symbols and answers, the starter settings), feed
// titles and their filter, and the live news service's address, answers and
// ticker texts, with one request to a server on the loopback address.
#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace tolv::news;

namespace {

// Flattens an item into one string, so a table row can state the expected fields as plain text and
// a mismatch prints the whole item.
QString describe(const TickerItem& item)
{
    // The first arg() fills %1 to %6 in a single pass; each later call takes the lowest marker
    // still open, so the order of the calls must follow the numbers. A row's text should hold no
    // percent sign followed by a digit, since a later call would take it for a marker.
    return QStringLiteral("%1 [%2] text=%3 format=%4 url=%5 filter=%6 max=%7 refresh=%8 sort=%9 section=%10 press=%11")
        .arg(tickerKindId(item.kind), item.section, item.text, item.format, item.url, item.filter)
        .arg(item.max)
        .arg(item.refresh)
        .arg(item.sort, item.newsSection)
        .arg(item.press ? 1 : 0);
}

// Wraps one data object in the envelope around a forecast: one Feature whose series has a single
// entry. The argument must be a complete object with its own braces, because the tail closes just
// the entry, the array, the properties and the Feature.
QByteArray metNo(const char* data)
{
    return QByteArray(R"({"type":"Feature","properties":{"timeseries":[{"time":"2024-01-01T00:00:00Z","data":)") + data
        + "}]}}";
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
class NewsTickerTest : public QObject {
    Q_OBJECT

private slots:
    void tickerLines_data();
    void tickerLines();
    void canonicalLines_data();
    void canonicalLines();
    void clockAndDate_data();
    void clockAndDate();
    void weatherWords();
    void weatherLines();
    void kmaGrid_data();
    // Inside the class this name hides the free function kmaGrid, so the body has to call it with
    // its full namespace.
    void kmaGrid();
    void kmaIcons();
    void metNoSymbols_data();
    void metNoSymbols();
    void metNoAnswers_data();
    void metNoAnswers();
    void starter();
    void feedTitles_data();
    void feedTitles();
    void feedFilter_data();
    void feedFilter();
    void liveNewsAddresses_data();
    void liveNewsAddresses();
    void liveNewsAnswers();
    void liveNewsTexts();
    void liveNewsOverTheNetwork();
};

// The item column is spelled as describe() prints it. Rows that set no number show the defaults:
// max 5 and refresh 15, but max 10 and refresh 5 for news.
void NewsTickerTest::tickerLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("item");
    QTest::newRow("text") << "  속보입니다 "
                          << "text [] text=속보입니다 format= url= filter= max=5 refresh=15 sort= section= press=1";
    QTest::newRow("a section and a clock") << "시각|{clock}"
                                           << "clock [시각] text= format= url= filter= max=5 refresh=15 sort= section= press=1";
    // The keyword is trimmed and read in any case. The colons after the first belong to the
    // format, so HH:mm:ss arrives whole.
    QTest::newRow("only the first colon splits") << "{ Clock : HH:mm:ss }"
                                                 << "clock [] text= format=HH:mm:ss url= filter= max=5 refresh=15 sort= section= press=1";
    QTest::newRow("a date in Korean") << "오늘 | {날짜:M월 d일}"
                                      << "date [오늘] text= format=M월 d일 url= filter= max=5 refresh=15 sort= section= press=1";
    // Weather takes no argument from its line: the city after the colon is accepted and dropped.
    QTest::newRow("weather with an argument") << "{날씨:서울}"
                                              << "weather [] text= format= url= filter= max=5 refresh=15 sort= section= press=1";
    // Braces with nothing between them name no keyword, so the line stays text, braces included.
    QTest::newRow("a short body") << "{}"
                                  << "text [] text={} format= url= filter= max=5 refresh=15 sort= section= press=1";
    // An unknown keyword is no failure: the whole line is shown as it was typed.
    QTest::newRow("an unknown keyword") << "{stock:KOSPI}"
                                        << "text [] text={stock:KOSPI} format= url= filter= max=5 refresh=15 sort= section= press=1";
    // Feed numbers are pulled into range rather than refused: max 50 becomes 20, refresh 1 becomes
    // 5.
    QTest::newRow("a feed, clamped") << "{feed:https://a.b/x|max=50|refresh=1}"
                                     << "feed [] text= format= url=https://a.b/x filter= max=20 refresh=5 sort= section= press=1";
    // The upper and lower ends with Korean keys: a max that is no number ends at the floor of 1,
    // not at the default 5, and refresh 300 comes down to 240. Blanks around keys and values go,
    // the comma stays inside the filter because parts are split at bars, and the unknown key x is
    // ignored.
    QTest::newRow("a feed with Korean keys") << "{피드: https://a.b/x | 필터 = 경제, 증시 | 최대=abc | 갱신=300 | x=1}"
                                             << "feed [] text= format= url=https://a.b/x filter=경제, 증시 max=1 refresh=240 sort= section= press=1";
    // The bar stands at index 9, one past the last place where it can end a section. The line then
    // starts with no brace, so {clock} is plain text too.
    QTest::newRow("a bar at 9 is no section") << "123456789|{clock}"
                                              << "text [] text=123456789|{clock} format= url= filter= max=5 refresh=15 sort= section= press=1";
    // The bar at index 2 would be early enough, but a brace comes before it, so it belongs to the
    // body. That body has no known keyword, which leaves the line as text.
    QTest::newRow("a bar after a brace is no section") << "{a|b}"
                                                       << "text [] text={a|b} format= url= filter= max=5 refresh=15 sort= section= press=1";
    // Index 8 is the last place for the bar, so a section has at most eight characters. The
    // address is taken as typed: u is kept without a check.
    QTest::newRow("a bar at 8 is a section") << "12345678|{rss:u}"
                                             << "feed [12345678] text= format= url=u filter= max=5 refresh=15 sort= section= press=1";
    // Bare words are told apart by what they are: one is a section, the other a sort. Sorting by
    // comments is the default and is stored as an empty sort.
    QTest::newRow("news: section and comments") << "{news:정치|comments}"
                                                << "news [] text= format= url= filter= max=10 refresh=5 sort= section=정치 press=1";
    // A section outside the four of liveNewsSections() is dropped, while the rest of the line
    // still counts.
    QTest::newRow("news: latest, no such section") << "{기사:최신순|section=연예}"
                                                   << "news [] text= format= url= filter= max=10 refresh=5 sort=latest section= press=1";
    QTest::newRow("news: press off") << "{news:press=OFF}"
                                     << "news [] text= format= url= filter= max=10 refresh=5 sort= section= press=0";
    // An empty part between two bars is skipped. Max 99 comes down to 10, and a refresh that is no
    // number ends at the floor of 2, not at the default 5.
    QTest::newRow("news: clamped numbers") << "{실시간기사:sort=LATEST||분야=세계|최대=99|갱신=x|언론사=yes}"
                                           << "news [] text= format= url= filter= max=10 refresh=2 sort=latest section=세계 press=1";
    // A bare sort word is read in any case as well, and max 0 is raised to 1.
    QTest::newRow("news: a section case counts") << "{news:Latest|max=0}"
                                                 << "news [] text= format= url= filter= max=1 refresh=5 sort=latest section= press=1";
}

// Parses the row's line and compares the flattened item, then checks the one input that is
// refused, a blank line.
void NewsTickerTest::tickerLines()
{
    QFETCH(QString, line);
    TickerItem item;
    QVERIFY(parseTickerLine(line, &item));
    QTEST(describe(item), "item");
    // A marker that the refused parse below has to leave in place: a failed call must not touch
    // the caller's item.
    item.text = QStringLiteral("kept");
    QVERIFY(!parseTickerLine(QStringLiteral("   "), &item));
    QCOMPARE(item.text, QStringLiteral("kept"));
}

// The canonical form uses the English keywords, drops blanks around the section and leaves out
// values equal to the defaults.
void NewsTickerTest::canonicalLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("text") << "hello"
                          << "hello";
    QTest::newRow("clock") << "{clock}"
                           << "{clock}";
    QTest::newRow("clock with a format and section") << "시각 | {시계:ap h:mm}"
                                                     << "시각|{clock:ap h:mm}";
    QTest::newRow("date") << "{date:yyyy}"
                          << "{date:yyyy}";
    // The argument x was not kept by the parser, so it can't come back here.
    QTest::newRow("weather") << "날씨|{weather:x}"
                             << "날씨|{weather}";
    QTest::newRow("a default feed") << "{feed:https://a.b/x}"
                                    << "{feed:https://a.b/x}";
    // Options are written in the fixed order filter, max, refresh, whatever order they were typed
    // in, and rss becomes feed.
    QTest::newRow("a feed") << "{rss:u|refresh=30|filter=a,b|max=3}"
                            << "{feed:u|filter=a,b|max=3|refresh=30}";
    // The sort is empty in the item but written out as comments. Reading that back gives an empty
    // sort again, so the round trip still ends in an equal item.
    QTest::newRow("a default news item") << "{news}"
                                         << "{news:comments}";
    // The sort comes first, then section, max, press and refresh. Press is written here because it
    // is off; when on, as in the row above, it is left out.
    QTest::newRow("news") << "{news:경제|latest|press=0|max=3|refresh=9}"
                          << "{news:latest|section=경제|max=3|press=0|refresh=9}";
}

// Checks the written form, then that reading it back gives an equal item. The writer and the
// parser must therefore change together: a new option known to one of them alone breaks this round
// trip.
void NewsTickerTest::canonicalLines()
{
    QFETCH(QString, line);
    TickerItem item;
    QVERIFY(parseTickerLine(line, &item));
    QTEST(tickerLine(item), "canonical");
    TickerItem back;
    QVERIFY(parseTickerLine(tickerLine(item), &back));
    QCOMPARE(back, item);
}

// A row fills either the time or the date and leaves the other null, which is how the test knows
// which formatter to call. An empty format asks for the default, an empty language for Korean.
void NewsTickerTest::clockAndDate_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    // With ap in the format the hour counts to twelve, so 13:05 becomes 1:05, with the Korean word
    // for afternoon where ap stood.
    QTest::newRow("afternoon") << QTime(13, 5) << QDate() << "ap h:mm" << ""
                               << "오후 1:05";
    QTest::newRow("morning, seconds") << QTime(9, 5, 7) << QDate() << "ap hh:mm:ss" << ""
                                      << "오전 09:05:07";
    QTest::newRow("the default clock") << QTime(13, 5) << QDate() << "" << ""
                                       << "13:05";
    // 10 November 2026 is a Tuesday. The default is the first entry of dateFormats(), with the
    // short day name in brackets.
    QTest::newRow("the default date") << QTime() << QDate(2026, 11, 10) << "" << ""
                                      << "11월 10일 (화)";
    QTest::newRow("a long weekday") << QTime() << QDate(2026, 11, 10) << "M월 d일 dddd" << ""
                                    << "11월 10일 화요일";
    QTest::newRow("a dotted date") << QTime() << QDate(2024, 3, 5) << "yyyy.MM.dd (ddd)" << ""
                                   << "2024.03.05 (화)";
    // A bar in another language: its own day names and default date.
    QTest::newRow("English afternoon") << QTime(13, 5) << QDate() << "ap h:mm" << "en"
                                       << "pm 1:05";
    // With no format the language decides the order of the parts too, not just the names.
    QTest::newRow("English default date") << QTime() << QDate(2026, 11, 10) << "" << "en"
                                          << "Tue, Nov 10";
    // A format that is given keeps its layout in another language; only the day name changes.
    QTest::newRow("English dotted date") << QTime() << QDate(2024, 3, 5) << "yyyy.MM.dd (ddd)" << "en"
                                         << "2024.03.05 (Tue)";
    QTest::newRow("German default date") << QTime() << QDate(2026, 11, 10) << "" << "de"
                                         << "Di., 10. Nov.";
    QTest::newRow("Japanese default date") << QTime() << QDate(2026, 11, 10) << "" << "ja"
                                           << "11月10日 (火)";
}

void NewsTickerTest::clockAndDate()
{
    QFETCH(QTime, time);
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, language);
    // A null QTime is not valid, so the rows that carry a date fall through to the date formatter.
    QTEST(time.isValid() ? formatTickerClock(time, format, language) : formatTickerDate(date, format, language),
          "text");
    // A null time or date gives an empty text whatever the row's format, so a caller gets nothing
    // to show rather than a made-up value.
    QCOMPARE(formatTickerClock(QTime(), format), QString());
    QCOMPARE(formatTickerDate(QDate(), format), QString());
    // The extra brackets around the list keep the macro from splitting it at its commas.
    QCOMPARE(clockFormats(), (QStringList{"HH:mm", "HH:mm:ss", "ap h:mm"}));
    QCOMPARE(dateFormats().first(), QStringLiteral("M월 d일 (ddd)"));
    QCOMPARE(dateFormats().size(), 4);
}

// Each parse starts from a value other than the one expected, so a call that returned true without
// setting its result would be caught.
void NewsTickerTest::weatherWords()
{
    WeatherIcon icon = WeatherIcon::Sun;
    QVERIFY(parseWeatherIcon(QStringLiteral(" Cloudy "), &icon));
    QCOMPARE(icon, WeatherIcon::Cloud);
    QVERIFY(parseWeatherIcon(QStringLiteral("흐림"), &icon));
    QCOMPARE(icon, WeatherIcon::Cloud);
    QVERIFY(parseWeatherIcon(QStringLiteral("CLEAR"), &icon));
    QCOMPARE(icon, WeatherIcon::Sun);
    QVERIFY(parseWeatherIcon(QStringLiteral("눈"), &icon));
    QCOMPARE(icon, WeatherIcon::Snow);
    // A refused word leaves the icon as it was, here still Snow from the call before.
    QVERIFY(!parseWeatherIcon(QStringLiteral("fog"), &icon));
    QCOMPARE(icon, WeatherIcon::Snow);
    QCOMPARE(weatherIconId(WeatherIcon::Rain), QStringLiteral("rain"));
    // For a value that is none of the icons the two lookups differ: the id falls back to sun,
    // while the word is empty.
    QCOMPARE(weatherIconId(WeatherIcon(9)), QStringLiteral("sun"));
    QCOMPARE(weatherWord(WeatherIcon::Cloud), QStringLiteral("구름"));
    QCOMPARE(weatherWord(WeatherIcon(9)), QString());
    // A bar's own language; Korean for an unknown one.
    QCOMPARE(weatherWord(WeatherIcon::Sun, QStringLiteral("en")), QStringLiteral("Clear"));
    QCOMPARE(weatherWord(WeatherIcon::Snow, QStringLiteral("fr")), QStringLiteral("Neige"));
    // An unknown language gives the Korean word, not an empty one.
    QCOMPARE(weatherWord(WeatherIcon::Rain, QStringLiteral("xx")), QStringLiteral("비"));
    QCOMPARE(weatherWord(WeatherIcon(9), QStringLiteral("en")), QString());
    // Language codes are trimmed and brought to one spelling, so zh-cn becomes zh_CN. Korean and
    // unknown codes both become the empty string, which the formatters read as Korean.
    QCOMPARE(newsBarLanguage(QStringLiteral(" EN ")), QStringLiteral("en"));
    QCOMPARE(newsBarLanguage(QStringLiteral("zh-cn")), QStringLiteral("zh_CN"));
    QCOMPARE(newsBarLanguage(QStringLiteral("ko")), QString());
    QCOMPARE(newsBarLanguage(QStringLiteral("klingon")), QString());

    WeatherSource source = WeatherSource::Manual;
    QVERIFY(parseWeatherSource(QStringLiteral(" 기상청 "), &source));
    QCOMPARE(source, WeatherSource::Kma);
    QVERIFY(parseWeatherSource(QStringLiteral("MET"), &source));
    QCOMPARE(source, WeatherSource::MetNo);
    // The source is MetNo at this point, so the change back to Manual is a real result of the
    // parse.
    QVERIFY(parseWeatherSource(QStringLiteral("typed"), &source));
    QCOMPARE(source, WeatherSource::Manual);
    QVERIFY(!parseWeatherSource(QStringLiteral("yr"), &source));
    QCOMPARE(weatherSourceId(WeatherSource::Kma), QStringLiteral("kma"));
    // An unknown source value falls back to manual.
    QCOMPARE(weatherSourceId(WeatherSource(7)), QStringLiteral("manual"));
}

// Follows one city through the line it shows, then the key for its place and the built-in city
// lists.
void NewsTickerTest::weatherLines()
{
    WeatherCity seoul;
    seoul.name = QStringLiteral("서울");
    seoul.icon = WeatherIcon::Rain;
    seoul.temperature = -3;
    QCOMPARE(weatherLine(seoul), QStringLiteral("서울 비 -3\u00B0"));
    QCOMPARE(weatherLine(seoul, QStringLiteral("en")), QStringLiteral("서울 Rain -3\u00B0"));
    // A text of the city's own replaces the icon's word and is not translated: the English line
    // shows it unchanged.
    seoul.text = QStringLiteral("소나기");
    QCOMPARE(weatherLine(seoul), QStringLiteral("서울 소나기 -3\u00B0"));
    QCOMPARE(weatherLine(seoul, QStringLiteral("en")), QStringLiteral("서울 소나기 -3\u00B0"));
    // The key has four decimals, so 126.978 is padded to 126.9780.
    QCOMPARE(weatherKey(37.5665, 126.978), QStringLiteral("37.5665,126.9780"));
    // Digits beyond the fourth decimal are rounded off, so readings for nearly equal coordinates
    // share one key.
    QCOMPARE(weatherKey(37.56654, 126.97801), weatherKey(37.5665, 126.978));
    QCOMPARE(knownCities().size(), 16);
    // Names in the table are UTF-8 bytes and have to be decoded before they are compared.
    QCOMPARE(QString::fromUtf8(knownCities().first().name), QStringLiteral("서울"));
    QCOMPARE(QString::fromUtf8(knownCities().last().name), QStringLiteral("제주"));
    // The order matters, not just the set: starter() expects 서울 first and 제주 last.
    QCOMPARE(starterCities(), (QStringList{"서울", "인천", "대전", "대구", "광주", "부산", "제주"}));
}

// Rows with a cell check the projection itself; the others check the limits, latitude 30 to 44 and
// longitude 120 to 135.
void NewsTickerTest::kmaGrid_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QPoint>("grid"); // null: not looked at
    QTest::addColumn<bool>("inside");
    QTest::newRow("central Seoul") << 37.5665 << 126.978 << QPoint(60, 127) << true;
    QTest::newRow("the origin") << 38.0 << 126.0 << QPoint(43, 136) << true;
    QTest::newRow("제주") << 33.4996 << 126.5312 << QPoint(53, 38) << true;
    // Both coordinates lie within the limits, yet the projected column is -58. A check of latitude
    // and longitude alone would let this place through.
    QTest::newRow("inside the ranges, off the grid") << 33.0 << 120.5 << QPoint() << false;
    // This row and the next three step over one limit by a hundredth of a degree while the other
    // coordinate stays inside.
    QTest::newRow("south of 30") << 29.99 << 126.0 << QPoint() << false;
    QTest::newRow("north of 44") << 44.01 << 126.0 << QPoint() << false;
    QTest::newRow("west of 120") << 37.0 << 119.99 << QPoint() << false;
    QTest::newRow("east of 135") << 37.0 << 135.01 << QPoint() << false;
}

void NewsTickerTest::kmaGrid()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QPoint, grid);
    // A default QPoint is (0, 0), which isNull() reports as null. A row can therefore not ask for
    // cell 0, 0: it would be skipped.
    if (!grid.isNull())
        QCOMPARE(tolv::news::kmaGrid(latitude, longitude), grid);
    QTEST(inKmaGrid(latitude, longitude), "inside");
    // Independent of the row: pins down the negative column that makes the off-grid row an outside
    // place.
    QCOMPARE(tolv::news::kmaGrid(33.0, 120.5).x(), -58);
}

// Unlike parseWeatherIcon(), this lookup is case-sensitive and can't fail: whatever it doesn't
// know becomes Cloud.
void NewsTickerTest::kmaIcons()
{
    QCOMPARE(kmaIcon(QStringLiteral("clear")), WeatherIcon::Sun);
    QCOMPARE(kmaIcon(QStringLiteral("heavysnow")), WeatherIcon::Snow);
    QCOMPARE(kmaIcon(QStringLiteral("shower")), WeatherIcon::Rain);
    QCOMPARE(kmaIcon(QStringLiteral("drizzle")), WeatherIcon::Rain);
    // The capital alone turns rain into an unknown word, hence Cloud.
    QCOMPARE(kmaIcon(QStringLiteral("Rain")), WeatherIcon::Cloud);
    QCOMPARE(kmaIcon(QStringLiteral("Clear")), WeatherIcon::Cloud);
    QCOMPARE(kmaIcon(QString()), WeatherIcon::Cloud);
}

// The unknown rows expect Snow because that is the value the test puts in before the call.
void NewsTickerTest::metNoSymbols_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("known");
    QTest::addColumn<WeatherIcon>("icon");
    QTest::newRow("clearsky by day") << "clearsky_day" << true << WeatherIcon::Sun;
    // Blanks, case and the part naming the time of day are all disregarded before the lookup.
    QTest::newRow("fair") << " Fair_Night " << true << WeatherIcon::Sun;
    QTest::newRow("light rain showers at night") << "lightrainshowers_night" << true << WeatherIcon::Rain;
    // Sleet counts as snow, and the thunder added to it does not change that.
    QTest::newRow("heavy sleet and thunder") << "heavysleetandthunder" << true << WeatherIcon::Snow;
    QTest::newRow("thunder") << "rainandthunder" << true << WeatherIcon::Rain;
    QTest::newRow("partly cloudy, polar twilight") << "partlycloudy_polartwilight" << true << WeatherIcon::Cloud;
    QTest::newRow("fog") << "fog" << true << WeatherIcon::Cloud;
    QTest::newRow("unknown") << "volcano" << false << WeatherIcon::Snow;
    // Once the variant is taken off nothing is left, and an empty code is unknown.
    QTest::newRow("only a variant") << "_day" << false << WeatherIcon::Snow;
}

void NewsTickerTest::metNoSymbols()
{
    QFETCH(QString, code);
    // The start value shows up again in the icon column when the code is refused, which proves
    // that a failed lookup writes nothing.
    WeatherIcon icon = WeatherIcon::Snow;
    QTEST(metNoSymbol(code, &icon), "known");
    QTEST(icon, "icon");
}

// Refused answers expect 0, an empty symbol and Sun, the values of a fresh WeatherNow, because a
// failed parse leaves the reading alone.
void NewsTickerTest::metNoAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<WeatherIcon>("icon");
    // Halves round away from zero: 2.5 becomes 3 here and -2.5 becomes -3 in the next row.
    QTest::newRow("2.5 rounds up") << metNo(R"({"instant":{"details":{"air_temperature":2.5}},)"
                                            R"("next_1_hours":{"summary":{"symbol_code":"rain"}}})")
                                   << true << 3 << "rain" << WeatherIcon::Rain;
    // A temperature is enough for a reading. Without any symbol the icon is Cloud and the symbol
    // stays empty.
    QTest::newRow("-2.5 rounds down") << metNo(R"({"instant":{"details":{"air_temperature":-2.5}}})") << true << -3 << ""
                                      << WeatherIcon::Cloud;
    // The nearest period with a symbol wins: the empty one for the next hour is passed over, and
    // the six hours come before the twelve. Hence clearsky_day and Sun, not snow.
    QTest::newRow("the next six hours") << metNo(R"({"instant":{"details":{"air_temperature":10.4}},)"
                                                 R"("next_1_hours":{"summary":{"symbol_code":""}},)"
                                                 R"("next_6_hours":{"summary":{"symbol_code":"clearsky_day"}},)"
                                                 R"("next_12_hours":{"summary":{"symbol_code":"snow"}}})")
                                        << true << 10 << "clearsky_day" << WeatherIcon::Sun;
    // The unknown code is kept as it came, and just the icon falls back. A temperature of 0 is a
    // valid reading here, so ok must be used to tell it from a failure.
    QTest::newRow("an unknown symbol is cloud") << metNo(R"({"instant":{"details":{"air_temperature":0}},)"
                                                         R"("next_12_hours":{"summary":{"symbol_code":"x"}}})")
                                                << true << 0 << "x" << WeatherIcon::Cloud;
    // The temperature has to be a JSON number; a string that looks like one is refused.
    QTest::newRow("no number") << metNo(R"({"instant":{"details":{"air_temperature":"5"}}})") << false << 0 << ""
                               << WeatherIcon::Sun;
    QTest::newRow("no series") << QByteArray(R"({"properties":{"timeseries":[]}})") << false << 0 << ""
                               << WeatherIcon::Sun;
    QTest::newRow("not JSON") << QByteArray("<html>") << false << 0 << "" << WeatherIcon::Sun;
}

void NewsTickerTest::metNoAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, ok);
    WeatherNow reading;
    // Marks the reading. A good answer replaces it as a whole, so the source comes back empty; a
    // bad one leaves the mark.
    reading.source = QStringLiteral("kept");
    QCOMPARE(parseMetNo(answer, &reading), ok);
    QTEST(reading.temperature, "temperature");
    QTEST(reading.symbol, "symbol");
    QTEST(reading.icon, "icon");
    QCOMPARE(reading.ok, ok);
    QCOMPARE(reading.source, ok ? QString() : QStringLiteral("kept"));
}

// Checks the settings a new bar begins with against what the parsers read: the lines of the ticker
// and the cities of its weather.
void NewsTickerTest::starter()
{
    const QJsonObject json = newsBarStarter();
    QCOMPARE(json.value(QLatin1String("placement")).toString(), QStringLiteral("attached"));
    QCOMPARE(json.value(QLatin1String("row")).toString(), QStringLiteral("A"));
    const QJsonObject ticker = json.value(QLatin1String("ticker")).toObject();
    QCOMPARE(ticker.value(QLatin1String("items")).toArray(),
             (QJsonArray{QStringLiteral("시각|{clock}"), QStringLiteral("오늘|{date}"), QStringLiteral("날씨|{weather}")}));
    // Compared as a JSON value, so a number or a string in place of the boolean would fail.
    QCOMPARE(ticker.value(QLatin1String("clock")), QJsonValue(true));
    const QJsonObject weather = ticker.value(QLatin1String("weather")).toObject();
    QCOMPARE(weather.value(QLatin1String("source")).toString(), QStringLiteral("kma"));
    QCOMPARE(weather.value(QLatin1String("refresh")).toInt(), 20);
    const QJsonArray cities = weather.value(QLatin1String("cities")).toArray();
    QCOMPARE(cities.size(), 7);
    // A city is stored as an array by position: name, icon id, temperature, latitude, longitude. A
    // change in that order would change what saved settings mean.
    QCOMPARE(cities.at(0).toArray(), (QJsonArray{QStringLiteral("서울"), QStringLiteral("sun"), 20, 37.5665, 126.978}));
    QCOMPARE(cities.at(6).toArray().at(0).toString(), QStringLiteral("제주"));
    // Every starter line reads as the kind it names.
    TickerItem item;
    // Index 2 is the weather line. It goes through the real parser, so a change to the keyword or
    // the section rule shows up here.
    QVERIFY(parseTickerLine(ticker.value(QLatin1String("items")).toArray().at(2).toString(), &item));
    QCOMPARE(item.kind, TickerKind::Weather);
}

void NewsTickerTest::feedTitles_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("error");
    // A title counts when it sits directly in an item. The channel's own title and the one nested
    // in a description are both passed over, and blanks at the ends are trimmed.
    QTest::newRow("RSS: the channel's title is no item's")
        << QByteArray("<rss><channel><title>Channel</title><item><title> One </title></item>"
                      "<item><title>Two</title><description><title>deeper</title></description></item></channel></rss>")
        << QStringList{"One", "Two"} << "";
    // Text inside nested markup is joined to the title, and runs of blanks and line breaks shrink
    // to one space.
    QTest::newRow("Atom with inline markup")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Feed</title><entry><title type=\"xhtml\">"
                      "<div xmlns=\"http://www.w3.org/1999/xhtml\">Big <b>news</b>\n  today</div></title></entry></feed>")
        << QStringList{"Big news today"} << "";
    // The document ends in the middle of a tag, which is an XML error. Titles already read are
    // kept, and no error is reported as long as there are some.
    QTest::newRow("broken off after the second item")
        << QByteArray("<rss><channel><item><title>A</title></item><item><title>B</title></item><item><tit")
        << QStringList{"A", "B"} << "";
    QTest::newRow("no items") << QByteArray("<rss><channel><title>Only</title></channel></rss>") << QStringList()
                              << "no titles";
    // The items stand directly under rss here, so a channel is not required.
    QTest::newRow("empty titles are skipped")
        << QByteArray("<rss><item><title>  </title></item><item><title>C</title></item></rss>") << QStringList{"C"}
        << "";
    // The question mark is a sign to the test, not an expected message: the wording comes from the
    // XML reader and may differ between Qt versions.
    QTest::newRow("not XML") << QByteArray("{\"json\":true}") << QStringList() << "?";
}

void NewsTickerTest::feedTitles()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, error);
    QString found;
    QTEST(parseFeedTitles(document, &found), "titles");
    if (error == QLatin1String("?"))
        QVERIFY(!found.isEmpty() && found != QLatin1String("no titles")); // the reader's own message
    else
        QCOMPARE(found, error);
    // The error pointer is optional; this call has to get through without one.
    parseFeedTitles(document, nullptr);
}

// The rows are cut from the same three titles, which stand in the test below.
void NewsTickerTest::feedFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("no words") << "" << 2 << QStringList{"Stocks rise", "Rain today"};
    // A filter that holds no word after splitting and trimming acts like an empty one and lets all
    // titles pass.
    QTest::newRow("commas and blanks only") << " , ,, " << 5 << QStringList{"Stocks rise", "Rain today", "STOCKS fall"};
    QTest::newRow("a word in capitals") << "STOCKS" << 5 << QStringList{"Stocks rise", "STOCKS fall"};
    // All three titles match one of the two words, so the single result comes from the limit: 0 is
    // raised to 1 and the first match is taken.
    QTest::newRow("max 0 takes one") << "stocks, rain" << 0 << QStringList{"Stocks rise"};
}

void NewsTickerTest::feedFilter()
{
    QFETCH(QString, filter);
    QFETCH(int, max);
    QTEST(filterFeedTitles({QStringLiteral("Stocks rise"), QStringLiteral("Rain today"), QStringLiteral("STOCKS fall")},
                           filter, max),
          "titles");
}

// The expected addresses are fully encoded, as they go out on the wire.
void NewsTickerTest::liveNewsAddresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("address");
    // The plus in the query is turned into a blank and sent as %20, the section is sent as UTF-8
    // in percent form, and limit 0 is raised to 1.
    QTest::newRow("limit 0, a plus as a blank")
        << "http://h/svc/" << "latest" << "정치" << "a+b" << 0
        << "http://h/svc/api/news?sort=latest&section=%EC%A0%95%EC%B9%98&q=a%20b&limit=1";
    // The old query of the base is dropped and its trailing slashes are reduced to one. An empty
    // section and a blank query are left out altogether, and limit 100 comes down to 60.
    QTest::newRow("comments, limit 100, trailing slashes")
        << "https://h:8443/a//?old=1" << "comments" << "" << "  " << 100 << "https://h:8443/a/api/news?sort=comments&limit=60";
    // The sort must match exactly here. The capital makes it unknown, and unknown means latest,
    // although ticker lines accept any case.
    QTest::newRow("any other sort is latest") << "http://h" << "Comments" << "" << "" << 10
                                              << "http://h/api/news?sort=latest&limit=10";
    QTest::newRow("a query cut to 40")
        << "http://h/" << "" << "" << QString(50, u'x') << 5
        << QStringLiteral("http://h/api/news?sort=latest&q=%1&limit=5").arg(QString(40, u'x'));
    // Characters with a meaning in an address are escaped so that they stay inside q. The percent
    // sign is escaped too: %41 goes out as %2541 and is decoded to %41 again, not to the letter A.
    QTest::newRow("delimiters in a query") << "http://h/" << "" << "" << "a&b=c%41 #" << 5
                                           << "http://h/api/news?sort=latest&q=a%26b%3Dc%2541%20%23&limit=5";
}

void NewsTickerTest::liveNewsAddresses()
{
    QFETCH(QString, base);
    QFETCH(QString, sort);
    QFETCH(QString, section);
    QFETCH(QString, query);
    QFETCH(int, limit);
    const QUrl url = liveNewsUrl(QUrl(base), sort, section, query, limit);
    // The default form of toString() decodes part of the address for reading, which would hide an
    // escaping mistake.
    QTEST(url.toString(QUrl::FullyEncoded), "address");
}

void NewsTickerTest::liveNewsAnswers()
{
    // Five entries, of which three are usable: the one with an empty title and the one that is no
    // object are left out.
    const QByteArray answer = QStringLiteral(
        R"({"sort":"latest","section":"정치","q":"x","total":12,"stale":true,"fetched_at":"2026-01-15 09:00",)"
        R"("items":[{"title":"  첫   기사 ","press":" 한국  일보 ","section":"정치","time":"2026-01-15 08:30:00+09:00 and more",)"
        R"("url":"https://news.example/1","comments":-4},{"title":""},{"title":"둘","url":"ftp://x/y","comments":7.9},)"
        R"("not an object",{"title":"셋","url":"not a url"}]})")
                                   .toUtf8();
    LiveNewsList list;
    QString error;
    QVERIFY2(parseLiveNews(answer, &list, &error), qPrintable(error));
    QCOMPARE(list.sort, QStringLiteral("latest"));
    QCOMPARE(list.section, QStringLiteral("정치"));
    QCOMPARE(list.query, QStringLiteral("x"));
    QCOMPARE(list.total, 12);
    QVERIFY(list.stale);
    QCOMPARE(list.fetchedAt, QStringLiteral("2026-01-15 09:00"));
    QCOMPARE(list.articles.size(), 3);
    const LiveArticle& first = list.articles.at(0);
    QCOMPARE(first.title, QStringLiteral("첫 기사"));
    QCOMPARE(first.press, QStringLiteral("한국 일보"));
    // The time is cut to its first 19 characters, which is a date, a blank and a time with
    // seconds; the offset and the words after it go.
    QCOMPARE(first.time, QStringLiteral("2026-01-15 08:30:00"));
    QCOMPARE(first.url, QStringLiteral("https://news.example/1"));
    // A negative count becomes 0.
    QCOMPARE(first.comments, 0);
    QCOMPARE(list.articles.at(1).url, QString()); // another scheme
    // Fractions are cut off, not rounded: 7.9 gives 7.
    QCOMPARE(list.articles.at(1).comments, 7);
    // An unusable address costs the article just its link; the title is still listed.
    QCOMPARE(list.articles.at(2).url, QString());

    // Lengths are cut.
    const QByteArray longOne = QStringLiteral(R"({"items":[{"title":"%1","press":"%2","section":"%3"}]})")
                                   .arg(QString(400, u't'), QString(50, u'p'), QString(20, u's'))
                                   .toUtf8();
    // The list still holds the answer above. Total going from 12 to 0 and stale going back to
    // false show that a good parse replaces everything rather than filling in what it finds. It
    // also runs without an error pointer.
    QVERIFY(parseLiveNews(longOne, &list, nullptr));
    QCOMPARE(list.articles.first().title.size(), 300);
    QCOMPARE(list.articles.first().press.size(), 40);
    QCOMPARE(list.articles.first().section.size(), 12);
    QCOMPARE(list.total, 0);
    QVERIFY(!list.stale);

    // Not the answer: the list stays.
    for (const QByteArray& bad : {QByteArray("[]"), QByteArray(R"({"items":{}})"), QByteArray("nope")}) {
        // Cleared in each round, so a message left by the previous bad answer can't pass for a new
        // one.
        error.clear();
        QVERIFY(!parseLiveNews(bad, &list, &error));
        QCOMPARE(error, QStringLiteral("not the news answer"));
        // The one article is that of the long answer above, untouched by the refused ones.
        QCOMPARE(list.articles.size(), 1);
    }
}

// Sorted by latest, a text starts with the clock; sorted by comments, it starts with the rank. The
// press name follows in brackets when it is asked for.
void NewsTickerTest::liveNewsTexts()
{
    LiveArticle article;
    article.title = QStringLiteral("제목");
    article.press = QStringLiteral("일보");
    article.time = QStringLiteral("2026-01-15 08:30:00");
    QCOMPARE(liveNewsClock(article), QStringLiteral("08:30"));
    QCOMPARE(liveNewsTickerText(article, 2, QStringLiteral("latest"), true), QStringLiteral("08:30 제목 (일보)"));
    QCOMPARE(liveNewsTickerText(article, 2, QStringLiteral("comments"), false), QStringLiteral("2위 제목"));
    // An empty sort means comments, as it does in ticker items, so the rank is shown.
    QCOMPARE(liveNewsTickerText(article, 3, QString(), true), QStringLiteral("3위 제목 (일보)"));
    // The clock is read from a time with a blank after the date. With a T there it is empty.
    article.time = QStringLiteral("2026-01-15T08:30:00");
    QCOMPARE(liveNewsClock(article), QString());
    article.press.clear();
    // With neither clock nor press the title stands alone, without a leading blank or empty
    // brackets.
    QCOMPARE(liveNewsTickerText(article, 1, QStringLiteral("latest"), true), QStringLiteral("제목"));
    // Hour and minute need two digits each, so 8:3 gives no clock.
    article.time = QStringLiteral("2026-01-15 8:3");
    QCOMPARE(liveNewsClock(article), QString());
    // The key spells out the default sort, so an empty sort and comments lead to the same entry.
    // The bar stays even when the section is empty.
    QCOMPARE(liveNewsKey(QString(), QStringLiteral("정치")), QStringLiteral("comments|정치"));
    QCOMPARE(liveNewsKey(QStringLiteral("latest"), QString()), QStringLiteral("latest|"));
    QCOMPARE(liveNewsSections(), (QStringList{"정치", "경제", "사회", "세계"}));
}

// Sends a real request built by liveNewsUrl() and puts the reply through the parser and the ticker
// text. Server and client share this thread, so both advance while the test waits in the event
// loop.
void NewsTickerTest::liveNewsOverTheNetwork()
{
    QTcpServer server;
    // Port 0 lets the system pick a free one, so parallel runs don't collide; the address below
    // asks the server which it got.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray requestLine;
    const QByteArray body = QStringLiteral(R"({"sort":"latest","items":[{"title":"하나","press":"P","time":"2026-01-15 07:05"}]})")
                                .toUtf8();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The socket is captured by value because the outer lambda's variable is gone by the time
        // data arrives. The rest are locals of the test, which outlive the server's connections.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            // Peeking leaves the bytes in the socket. If the head arrives in pieces, the next
            // signal sees it from its start again.
            const QByteArray head = socket->peek(8192);
            if (!head.contains("\r\n\r\n"))
                return;
            socket->readAll();
            requestLine = head.left(head.indexOf("\r\n"));
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes after the pending bytes are written, so the answer is not cut short.
            socket->disconnectFromHost();
        });
    });
    const QUrl base(QStringLiteral("http://127.0.0.1:%1/svc/").arg(server.serverPort()));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(liveNewsUrl(base, QStringLiteral("latest"), QStringLiteral("정치"),
                                                                   QStringLiteral("a+b"), 0)));
    // Made before the event loop runs again, so the end of the request can't slip by unseen.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // Shows that the network layer sends the address as it was built, without encoding it a second
    // time or undoing the escapes.
    QCOMPARE(requestLine,
             QByteArray("GET /svc/api/news?sort=latest&section=%EC%A0%95%EC%B9%98&q=a%20b&limit=1 HTTP/1.1"));
    LiveNewsList list;
    QVERIFY(parseLiveNews(reply->readAll(), &list, nullptr));
    QCOMPARE(list.articles.size(), 1);
    // The time has no seconds here, and the clock still reads 07:05. The sort is taken from the
    // answer, as a bar with the parsed list would have it.
    QCOMPARE(liveNewsTickerText(list.articles.first(), 1, list.sort, true), QStringLiteral("07:05 하나 (P)"));
    // The reply is the caller's to release. If a check above ends the test early, the manager, its
    // parent, deletes it.
    reply->deleteLater();
}

// Runs with a core application: the network test needs an event loop, but nothing here needs a
// display.
QTEST_GUILESS_MAIN(NewsTickerTest)
#include "tst_newsticker.moc"
