/*
 * Turns YouTube links and bar-separated option texts into input settings, and writes such settings
 * back as text. parseLink is the common entry: fillInput uses it for a single video or playlist,
 * and parseEntry uses it for the videos of a list. Both fill functions pass options through
 * applyOption into a local Params and hand it to becomeYouTube last, so a refused value leaves the
 * input item as it was. For a list, showEntry copies one entry into the flat fields of Params and
 * keepEntry copies them back, so edits to the shown entry need keepEntry before the next
 * showEntry. applyInputFlags is a separate pass over the same text.
 */
#include "youtube/youtubelink.h"

#include "engine/model/commentsettings.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace tolv::youtube {

namespace {

constexpr auto kShortHost = comments::kYouTubeShortHost;
constexpr auto kMainHost = comments::kYouTubeMainHost;
constexpr auto kEmbedHost = "youtube-nocookie.com";
// In seconds and inclusive. parseTime also uses it to bound hours and minutes before multiplying
// them.
constexpr qint32 kLongestTime = 360000; // 100 hours

// match() searches anywhere in the text, so the pattern has to bring its own anchors.
bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

// Leaves ok at its default; parseLink sets it to true on its success paths, and callers test it
// before they use the other fields.
Link failed(const QString& message)
{
    Link link;
    link.error = message;
    return link;
}

// A whole number of the text, or -1 when it is none or out of range.
qint64 wholeNumber(const QString& digits)
{
    // An empty text counts as 0, so a group that took no part in a match, such as the hours of
    // "1m30s", adds nothing to the sum.
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The callers pass digits, so a failed conversion here means a number too large for 64 bits;
    // the -1 makes parseTime refuse it.
    return ok ? value : -1;
}

// The first of the query keys that is present and reads as a time.
qint32 startOf(const QUrlQuery& query, const QUrlQuery& fragment)
{
    // The order sets the priority, and a key whose value does not read as a time is passed over:
    // "start=abc&t=90" gives 90.
    for (const char* key : {"start", "t", "time_continue"}) {
        if (!query.hasQueryItem(QLatin1String(key)))
            continue;
        bool ok = false;
        const qint32 seconds = parseTime(query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded), &ok);
        if (ok)
            return seconds;
    }
    // Links may also carry the time after the hash, as in "#t=1m30s"; it counts when the query
    // gave no readable time.
    if (fragment.hasQueryItem(QStringLiteral("t"))) {
        bool ok = false;
        const qint32 seconds = parseTime(fragment.queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), &ok);
        if (ok)
            return seconds;
    }
    // No time at all means from the beginning, which is not an error.
    return 0;
}

bool flagOption(const QString& name, const QString& value, bool& target, QString& error)
{
    if (parseBoolText(value, target))
        return true;
    error = QStringLiteral("%1 must be True or False.").arg(name);
    return false;
}

bool isName(const QString& name, const char* word)
{
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// One "Name=value" part of a value, both trimmed; the value is empty without "=".
struct OptionPart {
    QString name;
    QString value;
};

OptionPart optionPart(const QString& part)
{
    // The first "=" splits the part, so a value may hold more of them: "Title=a=b" gives the name
    // "Title" and the value "a=b".
    const qsizetype equals = part.indexOf(QLatin1Char('='));
    return {(equals < 0 ? part : part.left(equals)).trimmed(), equals < 0 ? QString() : part.mid(equals + 1).trimmed()};
}

// The message into error when one is asked for; always false.
bool refuse(QString* error, const QString& message)
{
    if (error)
        *error = message;
    // The fixed result lets a caller report and leave in one statement, as in "return
    // refuse(error, message)".
    return false;
}

// A link inside a "|"-separated value: its bars are written as "%7C".
QString barFree(const QString& link)
{
    // The readers split a value at every bar, so a raw one inside a link would cut it into two
    // parts.
    return QString(link.trimmed()).replace(QLatin1Char('|'), QLatin1String("%7C"));
}

// What a read value makes of the input item: a YouTube input with sound,
// the player page sized for the render size, keyboard off and mouse on,
// and the default title.
void becomeYouTube(InputItem& item, const Params& params, bool loop)
{
    // Called once everything has been read and checked. The autoPlay, autoPause and autoRestart
    // flags are not touched here; applyInputFlags sets them.
    item.type = InputType::YouTube;
    item.hasAudio = true;
    item.loop = loop;
    item.youtube = params;
    // Both the page size and the title are derived from params, so its height, videoTitle and ids
    // must be final by now.
    const QSize size = renderSize(params);
    item.browserWidth = size.width();
    item.browserHeight = size.height();
    item.keyboard = false;
    item.mouse = true;
    item.title = defaultTitle(params);
}

} // namespace

bool isVideoId(const QString& text)
{
    return comments::isVideoId(text);
}

bool isPlaylistId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{2,64}$"));
    return matchesWhole(pattern, text);
}

// Takes plain seconds, units or a clock form and returns whole seconds from 0 to kLongestTime. A
// failure gives -1 and sets ok to false; ok may be null.
qint32 parseTime(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return -1;
    // A fraction is accepted but dropped: "90", "90s" and "90.7" all give 90.
    static const QRegularExpression plain(QStringLiteral("^(\\d+)(?:\\.\\d+)?s?$"));
    // Each unit is optional but their order is fixed: "1h2m3s" gives 3600 + 120 + 3 = 3723.
    static const QRegularExpression units(QStringLiteral("^(?:(\\d+)h)?(?:(\\d+)m)?(?:(\\d+)s)?$"));
    // Two numbers are minutes and seconds, three are hours, minutes and seconds: "1:30" gives 90
    // and "1:02:03" gives 3723.
    static const QRegularExpression clock(QStringLiteral("^(?:(\\d+):)?(\\d{1,2}):(\\d{1,2})$"));
    qint64 seconds = -1;
    if (const QRegularExpressionMatch m = plain.match(t); m.hasMatch()) {
        seconds = wholeNumber(m.captured(1));
    } else if (const QRegularExpressionMatch m = units.match(t); m.hasMatch() && !m.captured(0).isEmpty()) {
        const qint64 h = wholeNumber(m.captured(1));
        const qint64 min = wholeNumber(m.captured(2));
        const qint64 s = wholeNumber(m.captured(3));
        // Minutes may pass 59 in this form, so "90m" gives 5400. The bounds on hours and minutes
        // keep their products small.
        if (h >= 0 && min >= 0 && s >= 0 && h <= kLongestTime && min <= kLongestTime * 60)
            seconds = h * 3600 + min * 60 + s;
    } else if (const QRegularExpressionMatch m = clock.match(t); m.hasMatch()) {
        const bool hasHours = !m.captured(1).isEmpty();
        const qint64 h = wholeNumber(m.captured(1));
        const qint64 min = wholeNumber(m.captured(2));
        const qint64 s = wholeNumber(m.captured(3));
        // Minutes are held to 59 only when hours stand before them: "90:00" is 5400 seconds, while
        // "1:90:00" is refused.
        if (h >= 0 && h <= kLongestTime && s <= 59 && (!hasHours || min <= 59))
            seconds = h * 3600 + min * 60 + s;
    }
    // Catches both a text that fitted no form, where seconds is still -1, and a time above the
    // limit; 360000 itself passes.
    if (seconds < 0 || seconds > kLongestTime)
        return -1;
    if (ok)
        *ok = true;
    return qint32(seconds);
}

// Milliseconds are cut down to whole seconds, not rounded, and a negative time shows as "0:00".
// 59999 gives "0:59", and 3661000 gives "1:01:01" because hours appear from 3600 seconds on.
QString formatTime(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    const QLatin1Char zero('0');
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

// Accepts a bare video id or a web address. On success at least one of videoId and list is filled,
// and each filled one has passed its check.
Link parseLink(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return failed(QStringLiteral("Paste a YouTube link."));
    if (isVideoId(trimmed)) {
        Link link;
        link.ok = true;
        link.videoId = trimmed;
        link.url = pageUrl(trimmed, QString());
        return link;
    }

    // People often paste links without a scheme; QUrl would then take the host for part of the
    // path.
    const QString address = trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("https://") + trimmed;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return failed(QStringLiteral("Not a web link: %1").arg(trimmed));

    QString host = url.host().toLower();
    for (const char* prefix : {"www.", "m.", "music.", "gaming."}) {
        if (host.startsWith(QLatin1String(prefix))) {
            host = host.mid(qsizetype(qstrlen(prefix)));
            break;
        }
    }
    const bool shortHost = host == QLatin1String(kShortHost);
    if (!shortHost && host != QLatin1String(kMainHost) && host != QLatin1String(kEmbedHost))
        return failed(QStringLiteral("Not a YouTube link: %1").arg(url.host()));

    // Empty parts are skipped, so doubled or trailing slashes do not shift the positions read
    // below.
    const QStringList path = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QUrlQuery query(url);
    Link link;
    QString candidate;
    if (shortHost) {
        // The id is the first path part on the short host. value() gives an empty text when there
        // is none, and the checks below decide whether a list makes up for it.
        candidate = path.value(0);
    } else {
        if (path.isEmpty())
            return failed(QStringLiteral("The link has no video: %1").arg(trimmed));
        const QString first = path.first().toLower();
        if (first == QLatin1String("watch")) {
            candidate = query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        } else if (first == QLatin1String("playlist")) {
            // A playlist page has no video of its own.
        } else if (first == QLatin1String("v") || first == QLatin1String("e") || first == QLatin1String("embed")
                   || first == QLatin1String("live") || first == QLatin1String("shorts")) {
            // Here the id follows the page word, as in "/shorts/ID". A missing id gives an empty
            // candidate instead of an out-of-range access.
            candidate = path.value(1);
            link.live = first == QLatin1String("live");
            link.shorts = first == QLatin1String("shorts");
            // "/embed/videoseries?list=..." embeds a playlist, so the word is not an id. Clearing
            // it leaves the list to carry the link.
            if (first == QLatin1String("embed") && candidate == QLatin1String("videoseries"))
                candidate.clear();
        } else if (first.startsWith(QLatin1Char('@')) || first == QLatin1String("c") || first == QLatin1String("user")
                   || first == QLatin1String("feed") || first == QLatin1String("channel")
                   || first == QLatin1String("results") || first == QLatin1String("hashtag")) {
            return failed(QStringLiteral(
                "Channel, search and feed pages are not videos: paste a video, live or playlist link."));
        } else {
            return failed(QStringLiteral("Not a YouTube video, live or playlist link: %1").arg(trimmed));
        }
    }

    const QString list = query.queryItemValue(QStringLiteral("list"), QUrl::FullyDecoded);
    // An empty candidate is no fault yet, since a playlist link has none; a candidate that is
    // present but malformed is refused even when the list is good.
    if (!candidate.isEmpty() && !isVideoId(candidate))
        return failed(QStringLiteral("Not a valid YouTube video id: %1").arg(candidate));
    if (!list.isEmpty() && !isPlaylistId(list))
        return failed(QStringLiteral("Not a valid YouTube playlist id: %1").arg(list));
    if (candidate.isEmpty() && list.isEmpty())
        return failed(QStringLiteral("The link has no video: %1").arg(trimmed));

    link.ok = true;
    link.videoId = candidate;
    link.list = list;
    bool indexOk = false;
    const int index = query.queryItemValue(QStringLiteral("index")).toInt(&indexOk);
    // A missing, unreadable or negative index becomes 0.
    link.index = indexOk && index >= 0 ? index : 0;
    // The fragment is parsed like a query, which is what lets startOf look up "t" in it.
    link.start = startOf(query, QUrlQuery(url.fragment(QUrl::FullyDecoded)));
    // The address is rebuilt from the checked ids, so the time, the index and other query items
    // are not in it. Callers that want the link as typed keep their own text.
    link.url = pageUrl(link.videoId, link.list);
    return link;
}

// Without a video id the result is the playlist page, so one of the two must be filled. Both are
// inserted unescaped, which is why parseLink checks them first.
QString pageUrl(const QString& videoId, const QString& list)
{
    if (videoId.isEmpty())
        return QStringLiteral("https://www.youtube.com/playlist?list=") + list;
    QString url = QStringLiteral("https://www.youtube.com/watch?v=") + videoId;
    if (!list.isEmpty())
        url += QStringLiteral("&list=") + list;
    return url;
}

// The page address is percent-encoded as a whole; otherwise its own "?" and "&" would mix with the
// outer query, and a "&list=" would become a parameter of the endpoint.
QString oembedUrl(const Link& link, const QString& endpoint)
{
    return endpoint + QStringLiteral("?url=") + QString::fromLatin1(QUrl::toPercentEncoding(link.url))
           + QStringLiteral("&format=json");
}

// There are just two sizes, split at a height of 1080: 1079 still gives 1280x720.
// playerOptionsValue uses the same limit, so the two have to change together.
QSize renderSize(const Params& params)
{
    return params.height > 1079 ? QSize(1920, 1080) : QSize(1280, 720);
}

QString defaultTitle(const Params& params)
{
    const QString title = params.videoTitle.trimmed();
    if (!title.isEmpty())
        return title;
    if (!params.videoId.isEmpty())
        return QStringLiteral("YouTube ") + params.videoId;
    if (!params.list.isEmpty())
        return QStringLiteral("YouTube ") + params.list;
    return QStringLiteral("YouTube");
}

// The text is one that the Captions option takes. When captions are off the language is not
// written, so it does not survive a round trip.
QString captionsValue(const Params& params)
{
    if (!params.captions)
        return QStringLiteral("Off");
    return params.captionsLanguage.isEmpty() ? QStringLiteral("On") : params.captionsLanguage;
}

// On failure both on and language keep their values. A flag clears the language, so "On" means
// captions without a chosen language.
bool parseCaptions(const QString& text, bool& on, QString& language)
{
    const QString t = text.trimmed();
    bool flag = false;
    if (parseBoolText(t, flag)) {
        on = flag;
        language.clear();
        return true;
    }
    // "Yes" and "No" are flags this grammar does not take, never languages.
    static const QRegularExpression code(QStringLiteral("^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})?$"));
    if (!code.match(t).hasMatch() || isName(t, "Yes") || isName(t, "No"))
        return false;
    QString joined = t;
    joined.replace(QLatin1Char('_'), QLatin1Char('-'));
    const qsizetype dash = joined.indexOf(QLatin1Char('-'));
    on = true;
    // Only the language part is lowered; the rest keeps its case: "EN_US" becomes "en-US".
    language = dash < 0 ? joined.toLower() : joined.left(dash).toLower() + joined.mid(dash);
    return true;
}

// Joins the settings that tell one source from another; volume and mute are left out. A list
// leaves out its videos too, so showing another entry keeps the text the same. A list at height
// 1080 with captions off and directControl set gives "list|1080|Off|controls".
QString sourceSignature(const Params& params)
{
    const QString controls = params.directControl ? QStringLiteral("|controls") : QString();
    if (isList(params))
        return QStringLiteral("list|%1|%2%3").arg(params.height).arg(captionsValue(params), controls);
    return QStringList{params.videoId,
                       params.list,
                       QString::number(params.index),
                       QString::number(params.height),
                       QString::number(params.start),
                       QString::number(params.end),
                       captionsValue(params)}
               .join(QLatin1Char('|'))
           + controls;
}

// The entries alone decide this. params.list holds a playlist id and does not make the input a
// list in this sense.
bool isList(const Params& params)
{
    return !params.entries.isEmpty();
}

QString entryTitle(const Entry& entry)
{
    const QString title = entry.title.trimmed();
    return title.isEmpty() ? QStringLiteral("YouTube ") + entry.videoId : title;
}

// The positive cases are codes of the YouTube player itself, while -1 and -2 stand for a player
// that never loaded or never answered. Code 0 means no error and gives an empty text.
QString errorName(int code)
{
    switch (code) {
    case 0:
        return QString();
    case 2:
        return QStringLiteral("Invalid parameter (error 2)");
    case 5:
        return QStringLiteral("HTML5 player error (error 5)");
    case 100:
        return QStringLiteral("Video not found: removed or private (error 100)");
    case 101:
    case 150:
        return QStringLiteral("The owner does not allow embedding (error %1)").arg(code);
    case 153:
        return QStringLiteral("Player configuration error: no referrer (error 153)");
    case -1:
        return QStringLiteral("The player did not load (network)");
    case -2:
        return QStringLiteral("The player did not answer (network, or YouTube error 153)");
    default:
        return QStringLiteral("Player error %1").arg(code);
    }
}

// The numbers are the player states of the YouTube IFrame API. Its -1 has no case of its own and,
// like any unknown number, ends up as "unstarted".
QString stateName(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("ended");
    case 1:
        return QStringLiteral("playing");
    case 2:
        return QStringLiteral("paused");
    case 3:
        return QStringLiteral("buffering");
    case 5:
        return QStringLiteral("cued");
    default:
        return QStringLiteral("unstarted");
    }
}

// Overwrites the flat fields without saving them first. Does nothing when there are no entries.
void showEntry(Params& params, int index)
{
    if (params.entries.isEmpty())
        return;
    // An index outside the list goes to the nearest end: with three entries, 7 shows entry 2 and
    // -1 shows entry 0.
    params.entry = std::clamp(index, 0, int(params.entries.size()) - 1);
    const Entry& shown = params.entries.at(params.entry);
    params.url = shown.url;
    params.videoId = shown.videoId;
    params.start = shown.start;
    params.end = shown.end;
    params.liveHint = shown.live;
    params.videoTitle = shown.title;
    params.author = shown.author;
    // An entry is a single video, so a playlist id and position left from earlier must not stay
    // beside it.
    params.list.clear();
    params.index = 0;
}

// The reverse of showEntry, for the same seven fields: a field added to one has to be added to the
// other, or it is lost when the shown entry changes.
void keepEntry(Params& params)
{
    if (params.entries.isEmpty())
        return;
    // Clamped before use, because indexing a QList outside its range is not allowed.
    params.entry = std::clamp(params.entry, 0, int(params.entries.size()) - 1);
    Entry& kept = params.entries[params.entry];
    kept.url = params.url;
    kept.videoId = params.videoId;
    kept.start = params.start;
    kept.end = params.end;
    kept.live = params.liveHint;
    kept.title = params.videoTitle;
    kept.author = params.author;
}

// entry is written only on success and may be null when the text just needs checking.
bool parseEntry(const QString& text, Entry* entry, QString* error)
{
    const QString trimmed = text.trimmed();
    const Link link = parseLink(trimmed);
    if (!link.ok)
        return refuse(error, link.error);
    // A link with both a video and a playlist passes, but the entry takes the video and drops the
    // playlist.
    if (link.videoId.isEmpty())
        return refuse(error, QStringLiteral("A YouTube list takes videos; this is a playlist link (add it as a "
                                            "YouTube input of its own): %1")
                                 .arg(trimmed));
    if (entry) {
        // Starting from a fresh Entry keeps an old end, title or author of the target from
        // surviving.
        Entry read;
        // A typed link is kept as it is, with its time and other query items; a bare id is
        // replaced by its page address.
        read.url = isVideoId(trimmed) ? link.url : trimmed;
        read.videoId = link.videoId;
        read.start = link.start;
        read.live = link.live;
        *entry = read;
    }
    return true;
}

// All or nothing: the first bad link ends the reading, and entries keeps its old content. Blank
// parts between bars are ignored.
bool parseEntries(const QString& text, QList<Entry>* entries, QString* error)
{
    QList<Entry> read;
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        Entry entry;
        if (!parseEntry(part, &entry, error))
            return false;
        read.append(entry);
    }
    if (read.isEmpty())
        return refuse(error, QStringLiteral("A YouTube list needs at least one video link."));
    if (entries)
        *entries = read;
    return true;
}

// Returns 1 when the option was taken, -1 when its value was refused, with the reason in error,
// and 0 when the name is unknown. Start, End and Author are unknown for a list and AutoNext is
// unknown for a single input, so callers decide what 0 means.
int applyOption(const QString& name, const QString& value, Params& params, bool& loop, bool list, QString& error)
{
    if (!list && (isName(name, "Start") || isName(name, "End"))) {
        bool ok = false;
        const qint32 seconds = parseTime(value, &ok);
        if (!ok) {
            error = QStringLiteral("%1 must be a time (90, 1m30s or 1:30).").arg(name);
            return -1;
        }
        (isName(name, "Start") ? params.start : params.end) = seconds;
        return 1;
    }
    if (isName(name, "Loop"))
        return flagOption(name, value, loop, error) ? 1 : -1;
    if (isName(name, "Mute"))
        return flagOption(name, value, params.playerMuted, error) ? 1 : -1;
    if (isName(name, "PlayOnPreview"))
        return flagOption(name, value, params.playOnPreview, error) ? 1 : -1;
    if (list && isName(name, "AutoNext"))
        return flagOption(name, value, params.autoNext, error) ? 1 : -1;
    if (isName(name, "Size")) {
        const QString v = value.trimmed();
        for (const char* word : {"720", "720p", "1280x720"}) {
            if (isName(v, word)) {
                params.height = 720;
                return 1;
            }
        }
        for (const char* word : {"1080", "1080p", "1920x1080"}) {
            if (isName(v, word)) {
                params.height = 1080;
                return 1;
            }
        }
        error = QStringLiteral("Size must be 720 or 1080.");
        return -1;
    }
    if (isName(name, "Volume")) {
        bool ok = false;
        const int volume = value.trimmed().toInt(&ok);
        // Checked before the assignment, so a refused volume leaves the earlier one in place; 0
        // and 100 are both allowed.
        if (!ok || volume < 0 || volume > 100) {
            error = QStringLiteral("Volume must be 0-100.");
            return -1;
        }
        params.playerVolume = volume;
        return 1;
    }
    if (isName(name, "Captions")) {
        if (parseCaptions(value, params.captions, params.captionsLanguage))
            return 1;
        error = QStringLiteral("Captions must be Off, On or a language code (ko, en, ja...).");
        return -1;
    }
    if (!list && isName(name, "Author")) {
        params.author = value;
        return 1;
    }
    if (isName(name, "AutoPlay") || isName(name, "AutoPause") || isName(name, "AutoRestart")) {
        // Read and checked here; the engine applies them to the new input.
        bool ignored = false;
        // The value goes into a throwaway flag, so a wrong one is still refused here;
        // applyInputFlags reads the same text again to set the item.
        return flagOption(name, value, ignored, error) ? 1 : -1;
    }
    return 0;
}

// The first part must be the link and options follow in any order: "link|Start=90|Title=a|b" gives
// a start of 90 and the title "a|b".
bool fillInput(const QString& value, InputItem& item, QString* error)
{
    const auto fail = [error](const QString& message) { return refuse(error, message); };
    const QStringList parts = value.split(QLatin1Char('|'));
    const QString linkText = parts.value(0).trimmed();
    const Link link = parseLink(linkText);
    if (!link.ok)
        return fail(link.error);

    Params params;
    params.url = isVideoId(linkText) ? link.url : linkText;
    params.videoId = link.videoId;
    params.list = link.list;
    params.index = link.index;
    // The time in the link is just the starting value; a Start option read below replaces it.
    params.start = link.start;
    params.liveHint = link.live;
    bool loop = false;

    for (qsizetype i = 1; i < parts.size(); ++i) {
        const auto [name, optionValue] = optionPart(parts.at(i));
        if (name.isEmpty())
            continue;
        // Handled here and not in applyOption, because it needs the parts that follow. Anything
        // after Title is title text, even if it looks like an option.
        if (isName(name, "Title")) {
            // The title takes the rest of the text, bars included.
            QStringList rest{optionValue};
            rest += parts.mid(i + 1);
            params.videoTitle = rest.join(QLatin1Char('|')).trimmed();
            break;
        }
        QString message;
        const int applied = applyOption(name, optionValue, params, loop, false, message);
        if (applied == 0)
            return fail(QStringLiteral("Unknown YouTube option: %1").arg(name));
        if (applied < 0)
            return fail(message);
    }
    // Tested after the loop, since Start and End may come in either order or Start from the link.
    // An end of 0 counts as no end; Start=90 with End=90 is refused.
    if (params.end >= 1 && params.start >= params.end)
        return fail(QStringLiteral("End must be after Start."));
    becomeYouTube(item, params, loop);
    return true;
}

// Links and options may be mixed in any order, so each part is judged on its own.
bool fillListInput(const QString& value, InputItem& item, QString* error)
{
    Params params;
    bool loop = false;
    for (const QString& raw : value.split(QLatin1Char('|'))) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        // The search begins at the second character, so a part needs some text before its "=" to
        // be tried as an option.
        if (part.indexOf(QLatin1Char('='), 1) > 0) {
            // An option of a list, or else a link (a watch link holds "=").
            const auto [name, optionValue] = optionPart(part);
            QString message;
            const int applied = applyOption(name, optionValue, params, loop, true, message);
            if (applied > 0)
                continue;
            if (applied < 0)
                return refuse(error, message);
        }
        Entry entry;
        if (!parseEntry(part, &entry, error))
            return false;
        params.entries.append(entry);
    }
    if (params.entries.isEmpty())
        return refuse(error, QStringLiteral("A YouTube list needs at least one video link."));
    // Must come before becomeYouTube, which takes the default title from the flat fields that this
    // fills from the first entry.
    showEntry(params, 0);
    becomeYouTube(item, params, loop);
    return true;
}

// Writes just the settings that differ from unmuted, no play on preview, 720, volume 100 and
// captions off. Each piece starts with its own bar, so the result can be appended directly and may
// be empty.
QString playerOptionsValue(const Params& params)
{
    QString out;
    if (params.playerMuted)
        out += QLatin1String("|Mute=True");
    if (params.playOnPreview)
        out += QLatin1String("|PlayOnPreview=True");
    if (params.height > 1079)
        out += QLatin1String("|Size=1080");
    if (params.playerVolume != 100)
        out += QStringLiteral("|Volume=%1").arg(params.playerVolume);
    if (params.captions)
        out += QLatin1String("|Captions=") + (params.captionsLanguage.isEmpty() ? QStringLiteral("On")
                                                                               : params.captionsLanguage);
    return out;
}

// A start of 90 with loop on gives "YouTube|link|Start=90|Loop=True". The leading word is not part
// of what fillInput reads, as that expects the link first.
QString addInputValue(const QString& link, const Params& params, bool loop)
{
    QString out = QLatin1String("YouTube|") + barFree(link);
    if (params.start > 0)
        out += QStringLiteral("|Start=%1").arg(params.start);
    if (params.end > 0)
        out += QStringLiteral("|End=%1").arg(params.end);
    if (loop)
        out += QLatin1String("|Loop=True");
    out += playerOptionsValue(params);
    const QString author = params.author.trimmed();
    // A bar in the author would end the option early on reading, so it becomes "/". The title
    // needs no such change because it comes last.
    if (!author.isEmpty())
        out += QLatin1String("|Author=") + QString(author).replace(QLatin1Char('|'), QLatin1Char('/')).trimmed();
    // Last: the reader gives the title the rest of the text.
    const QString title = params.videoTitle.trimmed();
    if (!title.isEmpty())
        out += QLatin1String("|Title=") + title;
    return out;
}

// Times, titles and authors of the entries are not written, so a start time is carried over only
// if the link itself holds it.
QString listAddInputValue(const QStringList& links, const Params& params, bool loop)
{
    QString out = QStringLiteral("YouTubeList");
    for (const QString& link : links)
        out += QLatin1Char('|') + barFree(link);
    if (loop)
        out += QLatin1String("|Loop=True");
    if (!params.autoNext)
        out += QLatin1String("|AutoNext=False");
    return out + playerOptionsValue(params);
}

// Changes just the flags that are named in the text; the others keep the value the item already
// has.
void applyInputFlags(const QString& value, InputItem& item)
{
    // From the first part on: a list may start with an option, and the link
    // that starts a single value never reads as one of these names.
    const QStringList parts = value.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto [name, flag] = optionPart(parts.at(i));
        // What follows belongs to the title, so "Title=x|AutoPlay=True" does not set autoPlay.
        if (isName(name, "Title"))
            break;
        // The result of the reading is not looked at here, since applyOption has the task of
        // refusing a bad flag value.
        if (isName(name, "AutoPlay"))
            parseBoolText(flag, item.autoPlay);
        else if (isName(name, "AutoPause"))
            parseBoolText(flag, item.autoPause);
        else if (isName(name, "AutoRestart"))
            parseBoolText(flag, item.autoRestart);
    }
}

} // namespace tolv::youtube
