#pragma once
// The weather of a news bar's ticker: icons and sources with their ids and
// words (with the bar's other built-in words per language: breaking, rank),
// the weather line of a city ("서울 비 -3°"), the built-in cities and the
// starter cities of a new bar, the Korean forecast grid (a Lambert
// conformal conic projection onto its 5 km grid) that decides whether the
// product's own service can serve a city, the icons of that service's codes
// and of MET Norway's symbol codes, the reading of a MET Norway compact
// location forecast, the key a reading is kept under, and the starter
// settings of a new news bar.
//
// No fetching here: the ticker sources service fetches and hands the answer
// bytes to these readers.
//
// Threads: pure functions; any thread (the city table is made once, under
// the one-time guard of a function-local static).

#include "engine/model/news/newsbaritems.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace tolv::news {

// "sun", "cloud", "rain", "snow"; "sun" outside 1-3.
QString weatherIconId(WeatherIcon icon);
// The stored form of a news bar's language (NewsBarSettings::language):
// "en", "ja", "zh_CN", "de", "fr" or "es" as given (trimmed, any case; "-"
// for "_"); empty for Korean and for any other text.
QString newsBarLanguage(const QString& code);
// The on-air word of breaking news in a bar's language: "속보" for Korean
// (empty) and any language the table does not know, "Breaking" in English ...
QString breakingWord(const QString& language = QString());
// The on-air form of a rank in a bar's language, "%1" for the number:
// "%1위" for Korean, "#%1" in English, "%1位" in Japanese ...
QString rankFormat(const QString& language = QString());
// "맑음", "구름", "비", "눈" (in a bar's language other than Korean its own
// words: "Clear", "Clouds", "Rain", "Snow" ...); empty outside 0-3.
QString weatherWord(WeatherIcon icon, const QString& language = QString());
// The ids and their aliases ("clear", "cloudy", "흐림" ...), trimmed, any
// case; *out only on success.
bool parseWeatherIcon(const QString& text, WeatherIcon* out);

// "manual", "metno", "kma"; "manual" for any other value.
QString weatherSourceId(WeatherSource source);
// The ids and "typed", "met", "기상청", "auto"; *out only on success.
bool parseWeatherSource(const QString& text, WeatherSource* out);

// "%1 %2 %3°": the name, the city's text or its icon's word in the bar's
// language, the temperature.
QString weatherLine(const WeatherCity& city, const QString& language = QString());

struct KnownCity {
    const char* name; // UTF-8, Korean; translated in the context "NewsCities"
    double latitude;
    double longitude;
};
// The sixteen built-in cities, 서울 first.
const QList<KnownCity>& knownCities();
// A built-in city's name in the interface language where the catalogue
// has it, else in Korean.
QString knownCityName(const KnownCity& city);
// 서울, 인천, 대전, 대구, 광주, 부산, 제주.
QStringList starterCities();

// The grid point (x, y) of the Korean national forecast.
QPoint kmaGrid(double latitude, double longitude);
// Inside 30-44 N and 120-135 E and on the 149 x 253 grid.
bool inKmaGrid(double latitude, double longitude);
// The icon of the product service's code: "clear" sun, "snow" anywhere
// snow, "rain", "shower" or "drizzle" rain, else cloud (with case).
WeatherIcon kmaIcon(const QString& code);
// "37.5665,126.9780": both with four decimals.
QString weatherKey(double latitude, double longitude);

// The icon of a MET Norway symbol code (its _day, _night or _polartwilight
// variant too); false (and *icon untouched) for a code it does not name.
bool metNoSymbol(const QString& code, WeatherIcon* icon);
// The first reading of a compact location forecast: the air temperature
// rounded (halves away from zero) and the symbol of the next hour, else of
// the next 6 or 12 hours; false (and *out untouched) without a time series
// or a numeric temperature.
bool parseMetNo(const QByteArray& answer, WeatherNow* out);

// The JSON of a new news bar: attached in row A, a ticker of clock, date
// and weather with the starter cities from the Korean service.
QJsonObject newsBarStarter();

} // namespace tolv::news
