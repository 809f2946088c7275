/*
 * Carries a YouTube input to and from preset elements and renders it for the state document.
 * writePreset and the two readers form a pair: a value left out on writing must equal the reader's
 * fallback. readPreset must run before readPresetEntry, because it replaces the whole record and
 * supplies the saved index that the entries are matched against. On the state side xmlAttributes
 * and xmlChildren agree on the shown entry through shownEntry, and free text passes through
 * escapeXml on its way out.
 */
#include "youtube/youtubepreset.h"

#include "api/state/statexml.h"
#include "youtube/youtubelink.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetvalues.h"
#include "engine/valuetext.h"

#include <QtCore/QXmlStreamAttributes>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>

namespace tolv::youtube {

namespace {

// 360000 seconds are 100 hours.
constexpr qint32 kLongestTime = 360000;  // seconds

using preset::attr;
using preset::truth;

// A missing attribute comes back as empty text, so the readers below treat missing and empty
// alike.
QString attribute(const QXmlStreamAttributes& a, const char* name)
{
    return a.value(QLatin1String(name)).toString();
}

// A flag in the engine's grammar; the default when missing or not a flag.
bool readFlag(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    bool value = fallback;
    return parseBoolText(attribute(a, name), value) ? value : fallback;
}

// A whole number, or the fallback when missing or not a number.
qint32 readNumber(const QXmlStreamAttributes& a, const char* name, qint32 fallback)
{
    bool ok = false;
    const qint32 value = attribute(a, name).trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

qint32 readTime(const QXmlStreamAttributes& a, const char* name)
{
    // "-5" and "abc" both give 0, and "400000" gives 360000.
    return std::clamp(readNumber(a, name, 0), 0, kLongestTime);
}

qint32 readIndex(const QXmlStreamAttributes& a, const char* name)
{
    // There is no upper limit here, since the entries have not been read yet; shownEntry clamps
    // when the index is used.
    return std::max(readNumber(a, name, 0), 0);
}

} // namespace

void writePreset(QXmlStreamWriter& w, const InputItem& item)
{
    if (item.type != InputType::YouTube)
        return;
    const Params& p = item.youtube;
    const bool list = isList(p);
    // The stream writer attaches attributes to the element begun last, so all attributes of
    // "youtube" must be written before the first "youtubeEntry".
    w.writeEmptyElement(QStringLiteral("youtube"));
    attr(w, "url", p.url);
    attr(w, "videoId", p.videoId);
    if (!p.list.isEmpty())
        attr(w, "list", p.list);
    // Left out at 0, which is also what readIndex gives for a missing attribute.
    if (p.index > 0)
        attr(w, "index", p.index);
    attr(w, "start", p.start);
    attr(w, "end", p.end);
    truth(w, "loop", item.loop);
    truth(w, "playerMuted", p.playerMuted);
    attr(w, "playerVolume", p.playerVolume);
    truth(w, "playOnPreview", p.playOnPreview);
    attr(w, "height", p.height);
    attr(w, "captions", captionsValue(p));
    if (p.liveHint)
        truth(w, "liveHint", true);
    if (!p.videoTitle.isEmpty())
        attr(w, "videoTitle", p.videoTitle);
    if (!p.author.isEmpty())
        attr(w, "author", p.author);
    if (list) {
        // The index stands on the element before the entries, so the reader knows it when the
        // first entry arrives.
        attr(w, "entry", p.entry);
        truth(w, "autoNext", p.autoNext);
    }
    for (const Entry& entry : p.entries) {
        w.writeEmptyElement(QStringLiteral("youtubeEntry"));
        attr(w, "url", entry.url);
        attr(w, "videoId", entry.videoId);
        attr(w, "start", entry.start);
        attr(w, "end", entry.end);
        if (entry.live)
            truth(w, "live", true);
        if (!entry.title.isEmpty())
            attr(w, "title", entry.title);
        if (!entry.author.isEmpty())
            attr(w, "author", entry.author);
    }
}

bool readPreset(const QXmlStreamAttributes& a, InputItem& item)
{
    // Starting from a new record drops the old entries, player status and request counts along
    // with the settings.
    Params p;
    p.url = attribute(a, "url");
    p.videoId = attribute(a, "videoId");
    p.list = attribute(a, "list");
    if (!isVideoId(p.videoId))
        p.videoId.clear();
    if (!isPlaylistId(p.list))
        p.list.clear();
    // The address is consulted only when neither id survived the checks; one usable id is enough
    // to leave the other empty.
    if (p.videoId.isEmpty() && p.list.isEmpty()) {
        const Link link = parseLink(p.url);
        if (link.ok) {
            p.videoId = link.videoId;
            p.list = link.list;
        }
    }
    p.index = readIndex(a, "index");
    p.start = readTime(a, "start");
    p.end = readTime(a, "end");
    p.playerMuted = readFlag(a, "playerMuted", false);
    p.playerVolume = std::clamp(readNumber(a, "playerVolume", 100), 0, 100);
    p.playOnPreview = readFlag(a, "playOnPreview", false);
    // Only two heights exist: 1080 and above give 1080, while 1079, a missing value or text that
    // is no number give 720.
    p.height = readNumber(a, "height", 720) > 1079 ? 1080 : 720;
    // Both fields are reset on failure, so nothing a failed parse may have stored is kept.
    if (!parseCaptions(attribute(a, "captions"), p.captions, p.captionsLanguage)) {
        p.captions = false;
        p.captionsLanguage.clear();
    }
    p.liveHint = readFlag(a, "liveHint", false);
    p.videoTitle = attribute(a, "videoTitle");
    p.author = attribute(a, "author");
    p.entry = readIndex(a, "entry");
    // On when missing: writePreset leaves it out for an input that is not a list.
    p.autoNext = readFlag(a, "autoNext", true);

    item.youtube = p;
    item.loop = readFlag(a, "loop", false);
    // The page size is worked out from the record just read, not taken from attributes of its own,
    // so it follows the height chosen above.
    const QSize size = renderSize(p);
    item.browserWidth = size.width();
    item.browserHeight = size.height();
    // These three are fixed for this type and overwrite whatever the input held before.
    item.keyboard = false;
    item.mouse = true;
    item.hasAudio = true;
    return true;
}

bool readPresetEntry(const QXmlStreamAttributes& a, InputItem& item)
{
    if (item.type != InputType::YouTube)
        return false;
    Entry entry;
    entry.url = attribute(a, "url");
    entry.videoId = attribute(a, "videoId");
    if (!isVideoId(entry.videoId))
        entry.videoId = parseLink(entry.url).videoId;
    // Checked a second time because the address may not yield an id either. True still tells the
    // caller that the element was dealt with, although no entry was added.
    if (!isVideoId(entry.videoId))
        return true;
    if (entry.url.isEmpty())
        entry.url = pageUrl(entry.videoId, QString());
    entry.start = readTime(a, "start");
    entry.end = readTime(a, "end");
    // An end at or before the start would leave nothing to play: start 90 with end 60 gets end 0,
    // the value a missing end has too.
    if (entry.end <= entry.start)
        entry.end = 0;
    entry.live = readFlag(a, "live", false);
    entry.title = attribute(a, "title");
    entry.author = attribute(a, "author");

    // The saved entry ("entry" of the "youtube" element) takes over once it
    // has been read. Until then the entry read last is shown while `entry`
    // keeps the saved index: a list that ends before the saved entry (an
    // element was passed over, or the file was edited) then shows the entry
    // that `entry` names once clamped to the list, so a later copy-back of
    // the shown fields (keepEntry) writes that entry's own values.
    Params& p = item.youtube;
    const qint32 saved = p.entry;
    p.entries.append(entry);
    const qsizetype count = p.entries.size();
    // With a saved index of 2, the first three entries are each shown in turn and the fourth
    // changes nothing. The sum is made in qsizetype because saved may be the largest 32-bit
    // number, where adding 1 would overflow.
    if (count <= qsizetype(saved) + 1) {
        showEntry(p, int(count) - 1);
        // Puts the saved index back in case showEntry moved it; the next entry is compared with it
        // again.
        p.entry = saved;
    }
    return true;
}

QString escapeXml(const QString& text)
{
    // Characters XML does not allow would leave the whole state document
    // unreadable: they are dropped first, as everywhere in that document.
    const QString clean = xmlClean(text);
    QString out;
    out.reserve(clean.size());
    // One pass over the source characters, so the ampersand of an escape just written is not
    // escaped again.
    for (const QChar c : clean) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// The shown entry of a list input, clamped to the list.
int shownEntry(const Params& p)
{
    // Needs at least one entry: with none the upper bound would be -1, below the lower one, which
    // std::clamp does not allow. Callers ask isList first. An index of 7 in a list of three gives
    // 2.
    return std::clamp(p.entry, 0, int(p.entries.size()) - 1);
}

void appendAttribute(QString& out, const char* name, const QString& value)
{
    // Escaping happens here, so callers pass plain text; text escaped beforehand would come out
    // escaped twice. The qualifier is needed because this function hides the outer one of the same
    // name.
    tolv::appendAttribute(out, QLatin1StringView(name), escapeXml(value));
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString xmlAttributes(const InputItem& item)
{
    if (item.type != InputType::YouTube)
        return {};
    const Params& p = item.youtube;
    QString out;
    appendAttribute(out, "youtubeVideoId", p.videoId);
    if (!p.list.isEmpty())
        appendAttribute(out, "youtubeList", p.list);
    appendAttribute(out, "youtubeState", stateName(p.status.state));
    // Live if either the stored hint or the player says so.
    appendAttribute(out, "youtubeLive", flagText(p.liveHint || p.status.live));
    appendAttribute(out, "youtubeBuffering", flagText(p.status.buffering));
    appendAttribute(out, "youtubeCaptions", captionsValue(p));
    if (p.status.error != 0)
        appendAttribute(out, "youtubeError", QString::number(p.status.error));
    if (isList(p)) {
        appendAttribute(out, "youtubeListCount", QString::number(p.entries.size()));
        // Counted from 1 here, while shownEntry counts from 0: the first entry is written as 1.
        appendAttribute(out, "selectedIndex", QString::number(shownEntry(p) + 1));
        appendAttribute(out, "youtubeAutoNext", flagText(p.autoNext));
    }
    return out;
}

QString xmlChildren(const InputItem& item)
{
    if (item.type != InputType::YouTube || !isList(item.youtube))
        return {};
    const Params& p = item.youtube;
    const int shown = shownEntry(p);
    QString out = QStringLiteral("<list>");
    for (int i = 0; i < p.entries.size(); ++i) {
        const Entry& entry = p.entries.at(i);
        out += QLatin1String("<item");
        // The index is clamped to the list, so one item is marked even if the stored index lies
        // beyond the end.
        if (i == shown)
            out += QLatin1String(" selected=\"true\"");
        out += QLatin1String(" title=\"") + escapeXml(entryTitle(entry)) + QLatin1String("\">");
        out += escapeXml(entry.url) + QLatin1String("</item>");
    }
    out += QLatin1String("</list>");
    return out;
}

} // namespace tolv::youtube
