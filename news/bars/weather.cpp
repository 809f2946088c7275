/*
 * Maps weather icons, sources and languages to their ids and words, and turns coordinates and
 * forecast answers into values a ticker can show. Lookups by language go through wordsOf, where a
 * null result stands for the Korean text. kmaGrid projects a position and inKmaGrid judges
 * coverage by it, while parseMetNo reads a forecast and leaves its symbol code to metNoSymbol.
 * newsBarStarter joins the starter names with the city table to build a new bar's JSON.
 */
#include "news/bars/weather.h"

#include "news/core/aliases.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace tolv::news {

namespace {

struct IconWords {
    WeatherIcon icon;
    const char* id;
    const char* word;
};

// Indexed by the icon's numeric value in weatherIconId and weatherWord, so the rows must stay in
// the order of the enum values 0 to 3.
constexpr IconWords kIcons[] = {
    {WeatherIcon::Sun, "sun", "맑음"},
    {WeatherIcon::Cloud, "cloud", "구름"},
    {WeatherIcon::Rain, "rain", "비"},
    {WeatherIcon::Snow, "snow", "눈"},
};

// The object at a path of keys; empty where one is missing.
QJsonObject at(QJsonObject object, std::initializer_list<const char*> path)
{
    // A missing key or a value that is not an object yields an empty object, so the walk goes on
    // without a check at each step and ends empty.
    for (const char* key : path)
        object = object.value(QLatin1String(key)).toObject();
    return object;
}

// A Korean bar's breaking word and rank.
constexpr const char* kBreaking = "속보";
constexpr const char* kRank = "%1위";

// The words of the languages a bar can draw in besides Korean: the weather
// words in icon order, the breaking word and the rank ("%1" the number).
// A rank form not known for sure for a language is the English one.
struct LanguageWords {
    // Compared exactly by wordsOf, so it must be spelled just as newsBarLanguage returns it, which
    // is this same string.
    const char* code;
    std::array<const char*, 4> words;
    const char* breaking;
    const char* rank;
};

constexpr LanguageWords kLanguageWords[] = {
    {"en", {"Clear", "Clouds", "Rain", "Snow"}, "Breaking", "#%1"},
    {"ja", {"晴れ", "くもり", "雨", "雪"}, "速報", "%1位"},
    {"zh_CN", {"晴", "多云", "雨", "雪"}, "突发", "第%1名"},
    {"de", {"Sonnig", "Bewölkt", "Regen", "Schnee"}, "Eilmeldung", "Platz %1"},
    {"fr", {"Ensoleillé", "Nuageux", "Pluie", "Neige"}, "Dernière minute", "#%1"},
    {"es", {"Despejado", "Nublado", "Lluvia", "Nieve"}, "Última hora", "#%1"},
};

// The match respects case and takes only the stored form: "zh_CN" is found, "zh-cn" is not until
// newsBarLanguage has normalised it. Callers must read null as Korean, not as an error.
const LanguageWords* wordsOf(const QString& language)
{
    if (language.isEmpty())
        return nullptr;
    for (const LanguageWords& entry : kLanguageWords) {
        if (language == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

} // namespace

QString newsBarLanguage(const QString& code)
{
    QString normal = code.trimmed();
    normal.replace(u'-', u'_');
    // The table's own spelling is returned, not the input: " zh-cn " becomes "zh_CN". Only whole
    // codes match, so "en-US" turns into "en_US", finds no row and gives the empty string, which
    // means Korean.
    for (const LanguageWords& entry : kLanguageWords) {
        if (normal.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.code);
    }
    return QString();
}

QString breakingWord(const QString& language)
{
    const LanguageWords* own = wordsOf(language);
    // The words are UTF-8 literals, so they need fromUtf8; fromLatin1 would garble the letters
    // outside ASCII.
    return QString::fromUtf8(own ? own->breaking : kBreaking);
}

QString rankFormat(const QString& language)
{
    const LanguageWords* own = wordsOf(language);
    // The "%1" is left in place for the caller to fill with the number.
    return QString::fromUtf8(own ? own->rank : kRank);
}

QString weatherIconId(WeatherIcon icon)
{
    const int n = int(icon);
    // Values outside 1 to 3 fall back to row 0, so the index stays inside the table for any icon
    // value.
    return QString::fromLatin1(kIcons[n >= 1 && n <= 3 ? n : 0].id);
}

QString weatherWord(WeatherIcon icon, const QString& language)
{
    const int n = int(icon);
    // Guards both tables below, which hold four words each; unlike weatherIconId, an unknown icon
    // gives no word rather than the first one.
    if (n < 0 || n > 3)
        return QString();
    const LanguageWords* own = wordsOf(language);
    return QString::fromUtf8(own ? own->words[size_t(n)] : kIcons[n].word);
}

bool parseWeatherIcon(const QString& text, WeatherIcon* out)
{
    return parseAlias<WeatherIcon>(text,
                                   {{"sun", WeatherIcon::Sun},
                                    {"clear", WeatherIcon::Sun},
                                    {"맑음", WeatherIcon::Sun},
                                    {"cloud", WeatherIcon::Cloud},
                                    {"cloudy", WeatherIcon::Cloud},
                                    {"구름", WeatherIcon::Cloud},
                                    {"흐림", WeatherIcon::Cloud},
                                    {"rain", WeatherIcon::Rain},
                                    {"비", WeatherIcon::Rain},
                                    {"snow", WeatherIcon::Snow},
                                    {"눈", WeatherIcon::Snow}},
                                   out);
}

QString weatherSourceId(WeatherSource source)
{
    switch (source) {
    case WeatherSource::MetNo:
        return QStringLiteral("metno");
    case WeatherSource::Kma:
        return QStringLiteral("kma");
    default:
        return QStringLiteral("manual");
    }
}

bool parseWeatherSource(const QString& text, WeatherSource* out)
{
    // Several spellings lead to one source, so the way back through weatherSourceId is not exact:
    // "auto" is read as Kma and written as "kma".
    return parseAlias<WeatherSource>(text,
                                     {{"manual", WeatherSource::Manual},
                                      {"typed", WeatherSource::Manual},
                                      {"metno", WeatherSource::MetNo},
                                      {"met", WeatherSource::MetNo},
                                      {"kma", WeatherSource::Kma},
                                      {"기상청", WeatherSource::Kma},
                                      {"auto", WeatherSource::Kma}},
                                     out);
}

QString weatherLine(const WeatherCity& city, const QString& language)
{
    // The single arg call fills the three places at once, so a "%2" inside a city's name stays
    // plain text; chained calls would replace it with the weather word.
    return QStringLiteral("%1 %2 %3\u00B0")
        .arg(city.name, city.text.isEmpty() ? weatherWord(city.icon, language) : city.text,
             QString::number(city.temperature));
}

const QList<KnownCity>& knownCities()
{
    // Each name is a string literal, so the pointers stay valid for the whole run. The macro only
    // marks the name for translation and leaves the Korean text, which newsBarStarter compares
    // against.
    static const QList<KnownCity> cities{
        {QT_TRANSLATE_NOOP("NewsCities", "서울"), 37.5665, 126.978},
        {QT_TRANSLATE_NOOP("NewsCities", "부산"), 35.1796, 129.0756},
        {QT_TRANSLATE_NOOP("NewsCities", "대구"), 35.8714, 128.6014},
        {QT_TRANSLATE_NOOP("NewsCities", "인천"), 37.4563, 126.7052},
        {QT_TRANSLATE_NOOP("NewsCities", "광주"), 35.1595, 126.8526},
        {QT_TRANSLATE_NOOP("NewsCities", "대전"), 36.3504, 127.3845},
        {QT_TRANSLATE_NOOP("NewsCities", "울산"), 35.5384, 129.3114},
        {QT_TRANSLATE_NOOP("NewsCities", "세종"), 36.48, 127.289},
        {QT_TRANSLATE_NOOP("NewsCities", "수원"), 37.2636, 127.0286},
        {QT_TRANSLATE_NOOP("NewsCities", "춘천"), 37.8813, 127.7298},
        {QT_TRANSLATE_NOOP("NewsCities", "강릉"), 37.7519, 128.8761},
        {QT_TRANSLATE_NOOP("NewsCities", "청주"), 36.6424, 127.489},
        {QT_TRANSLATE_NOOP("NewsCities", "전주"), 35.8242, 127.148},
        {QT_TRANSLATE_NOOP("NewsCities", "포항"), 36.019, 129.3435},
        {QT_TRANSLATE_NOOP("NewsCities", "창원"), 35.228, 128.6811},
        {QT_TRANSLATE_NOOP("NewsCities", "제주"), 33.4996, 126.5312}};
    return cities;
}

QString knownCityName(const KnownCity& city)
{
    // The context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
    // no translation and returns the Korean source text.
    return QCoreApplication::translate("NewsCities", city.name);
}

QStringList starterCities()
{
    // These names must match entries of knownCities exactly, since newsBarStarter takes the
    // coordinates from there and leaves out a name it can't find.
    return {QStringLiteral("서울"), QStringLiteral("인천"), QStringLiteral("대전"), QStringLiteral("대구"),
            QStringLiteral("광주"), QStringLiteral("부산"), QStringLiteral("제주")};
}

QPoint kmaGrid(double latitude, double longitude)
{
    constexpr double pi = std::numbers::pi;
    constexpr double degree = pi / 180.0;
    // With the radius divided by 5 km, all distances below come out in grid cells, about 1274.2
    // for the radius.
    constexpr double radius = 6371.00877 / 5.0; // the earth in grid units
    const double lat1 = 30.0 * degree;
    const double lat2 = 60.0 * degree;
    // The cone constant from the two standard parallels, 30 and 60 degrees north, about 0.7156; it
    // scales both the distance from the pole and the angle.
    const double n = std::log(std::cos(lat1) / std::cos(lat2))
        / std::log(std::tan(pi / 4.0 + lat2 / 2.0) / std::tan(pi / 4.0 + lat1 / 2.0));
    const double f = std::pow(std::tan(pi / 4.0 + lat1 / 2.0), n) * std::cos(lat1) / n;
    // The distance of the origin's parallel, 38 north, from the cone's apex; y is measured against
    // it.
    const double rho0 = radius * f / std::pow(std::tan(pi / 4.0 + 38.0 * degree / 2.0), n);
    const double rho = radius * f / std::pow(std::tan(pi / 4.0 + latitude * degree / 2.0), n);
    // The angle from the central meridian, 126 east, brought into -pi to pi before scaling so that
    // a longitude across the date line takes the short way round.
    double theta = longitude * degree - 126.0 * degree;
    if (theta > pi)
        theta -= 2.0 * pi;
    if (theta < -pi)
        theta += 2.0 * pi;
    theta *= n;
    // The origin, 38 north and 126 east, lands on (43, 136), and adding 0.5 before floor rounds to
    // the nearest cell. For 37.5665, 126.978 x is about 59.8 before rounding, and the point is
    // (60, 127).
    const double x = std::floor(rho * std::sin(theta) + 43.0 + 0.5);
    const double y = std::floor(rho0 - rho * std::cos(theta) + 136.0 + 0.5);
    // Converting a double that is not finite or does not fit an int is undefined, so such values
    // become the lowest int or are clamped first.
    auto toInt = [](double v) {
        return std::isfinite(v) ? int(std::clamp(v, -1e9, 1e9)) : std::numeric_limits<int>::min();
    };
    return QPoint(toInt(x), toInt(y));
}

bool inKmaGrid(double latitude, double longitude)
{
    // Written as a negated range so that NaN, which fails every comparison, is turned away too.
    if (!(latitude >= 30.0 && latitude <= 44.0 && longitude >= 120.0 && longitude <= 135.0))
        return false;
    // The degree box is only a coarse first test; its corners can still project outside the grid,
    // whose cells count from 1.
    const QPoint grid = kmaGrid(latitude, longitude);
    return grid.x() >= 1 && grid.x() <= 149 && grid.y() >= 1 && grid.y() <= 253;
}

WeatherIcon kmaIcon(const QString& code)
{
    if (code == QLatin1String("clear"))
        return WeatherIcon::Sun;
    // Tested before rain, so a code naming both, such as "rain_snow", shows snow. The rain codes
    // below match only as whole words.
    if (code.contains(QLatin1String("snow")))
        return WeatherIcon::Snow;
    if (code == QLatin1String("rain") || code == QLatin1String("shower") || code == QLatin1String("drizzle"))
        return WeatherIcon::Rain;
    return WeatherIcon::Cloud;
}

QString weatherKey(double latitude, double longitude)
{
    // Fixed decimals make equal positions give equal text, which resolveTicker needs to find a
    // reading; positions that differ only beyond the fourth decimal usually share one key.
    return QString::number(latitude, 'f', 4) + u',' + QString::number(longitude, 'f', 4);
}

bool metNoSymbol(const QString& code, WeatherIcon* icon)
{
    QString word = code.trimmed().toLower();
    // The day and night variants share an icon, so the suffix goes first; the exact comparisons
    // below would miss "clearsky_night" otherwise.
    for (const char* variant : {"_day", "_night", "_polartwilight"}) {
        if (word.endsWith(QLatin1String(variant)))
            word.chop(qsizetype(std::strlen(variant)));
    }
    if (word.isEmpty())
        return false;
    auto found = [icon](WeatherIcon value) {
        *icon = value;
        return true;
    };
    if (word == QLatin1String("fair") || word == QLatin1String("clearsky"))
        return found(WeatherIcon::Sun);
    // Must come before the rain words: "sleetshowersandthunder" also contains "showers" and
    // "thunder" and would become rain. A code like "lightrainshowers" passes this test and matches
    // "rain" below.
    if (word.contains(QLatin1String("snow")) || word.contains(QLatin1String("sleet")))
        return found(WeatherIcon::Snow);
    for (const char* rain : {"rain", "drizzle", "thunder", "showers"}) {
        if (word.contains(QLatin1String(rain)))
            return found(WeatherIcon::Rain);
    }
    if (word == QLatin1String("fog") || word == QLatin1String("cloudy") || word == QLatin1String("partlycloudy"))
        return found(WeatherIcon::Cloud);
    return false;
}

bool parseMetNo(const QByteArray& answer, WeatherNow* out)
{
    const QJsonObject root = QJsonDocument::fromJson(answer).object();
    const QJsonArray series = root.value(QLatin1String("properties")).toObject().value(QLatin1String("timeseries")).toArray();
    // Bytes that are not valid JSON also end here, since a failed parse gives an empty object and
    // so an empty series.
    if (series.isEmpty())
        return false;
    const QJsonObject data = series.first().toObject().value(QLatin1String("data")).toObject();
    const QJsonValue temperature = at(data, {"instant", "details"}).value(QLatin1String("air_temperature"));
    if (!temperature.isDouble())
        return false;
    WeatherNow reading;
    reading.ok = true;
    const double rounded = std::round(temperature.toDouble()); // halves away from zero
    // Clamped while still a double, because casting a value beyond the int range is undefined. A
    // temperature of -0.5 becomes -1 and 2.5 becomes 3.
    reading.temperature = int(std::clamp(rounded, double(std::numeric_limits<int>::min()),
                                         double(std::numeric_limits<int>::max())));
    // Shortest period first; the first one with a symbol wins, and with none the symbol stays
    // empty.
    for (const char* period : {"next_1_hours", "next_6_hours", "next_12_hours"}) {
        const QString symbol = at(data, {period, "summary"}).value(QLatin1String("symbol_code")).toString();
        if (!symbol.isEmpty()) {
            reading.symbol = symbol;
            break;
        }
    }
    // Set beforehand because metNoSymbol leaves the icon alone for an empty or unknown code; its
    // result can then be ignored, and the reading still counts as ok with its temperature.
    reading.icon = WeatherIcon::Cloud;
    metNoSymbol(reading.symbol, &reading.icon);
    *out = std::move(reading);
    return true;
}

QJsonObject newsBarStarter()
{
    QJsonArray cities;
    for (const QString& name : starterCities()) {
        const auto& table = knownCities();
        // Compares with the untranslated Korean name, so the result does not depend on the
        // interface language.
        const auto city = std::find_if(table.cbegin(), table.cend(),
                                       [&name](const KnownCity& c) { return name == QString::fromUtf8(c.name); });
        if (city != table.cend())
            cities.append(QJsonArray{name, QStringLiteral("sun"), 20, city->latitude, city->longitude});
    }
    // The "sun" and 20 in each city's array are starting values; resolveTicker replaces them once
    // an ok reading for the city's coordinates is there.
    const QJsonObject weather{
        {QStringLiteral("source"), QStringLiteral("kma")}, {QStringLiteral("refresh"), 20}, {QStringLiteral("cities"), cities}};
    const QJsonObject ticker{{QStringLiteral("items"), QJsonArray{QStringLiteral("시각|{clock}"), QStringLiteral("오늘|{date}"),
                                                                  QStringLiteral("날씨|{weather}")}},
                             {QStringLiteral("clock"), true},
                             {QStringLiteral("weather"), weather}};
    return QJsonObject{{QStringLiteral("placement"), QStringLiteral("attached")},
                       {QStringLiteral("row"), QStringLiteral("A")},
                       {QStringLiteral("ticker"), ticker}};
}

} // namespace tolv::news
