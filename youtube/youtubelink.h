#pragma once
// The stateless helpers that every YouTube feature shares: the link grammar
// (watch, short, live, shorts, embed and playlist links, or a bare id), the
// id, time and captions grammars, the AddInput values of a single YouTube
// input ("YouTube|...") and of a YouTube list ("YouTubeList|...") in both
// directions, the entries of a list, and small derived values of an
// input's YouTube record (render size, default title, the player-source
// signature, the oEmbed request, the names of player states and errors).
// Failures come back as English messages; nothing here logs or throws.
//
// Threads: pure functions; any thread.

#include "engine/model/youtubeparams.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace tolv {

struct InputItem;

namespace youtube {

// A parsed link.
struct Link {
    bool ok = false;
    QString error;    // the English message when not ok
    QString videoId;  // 11 characters, or empty for a playlist-only link
    QString list;     // the playlist id of the query key "list"
    qint32 index = 0; // the query key "index"; 0 when absent or not a number
    qint32 start = 0; // seconds
    bool live = false;
    bool shorts = false;
    QString url;      // the canonical page address (pageUrl)
};

// A title and author as the service reports them.
struct Info {
    QString title;
    QString author;
};

// Exactly 11 letters, digits, "_" or "-".
bool isVideoId(const QString& text);
// 2 to 64 letters, digits, "_" or "-".
bool isPlaylistId(const QString& text);
// 90, 90.5, 90s, 1h2m3s, 1:30 or 1:02:03 as seconds (0 to 360000); -1 with
// ok false otherwise.
qint32 parseTime(const QString& text, bool* ok = nullptr);
// Milliseconds as m:ss below one hour, else h:mm:ss; negative counts as 0.
QString formatTime(qint64 ms);
Link parseLink(const QString& text);
// The service's watch page of the video (with "&list=" when a list is
// given), or its playlist page when there is no video id.
QString pageUrl(const QString& videoId, const QString& list);
// endpoint + "?url=" + the link's address percent-encoded + "&format=json".
QString oembedUrl(const Link& link, const QString& endpoint);
// 1920x1080 for a height above 1079, else 1280x720.
QSize renderSize(const Params& params);
// The trimmed title, else "YouTube " and the video id or the list id, else "YouTube".
QString defaultTitle(const Params& params);
// "Off", "On" or the language code.
QString captionsValue(const Params& params);
// Off or a false flag, On or a true flag, or a language code such as ko or
// pt_BR (turned into pt-BR); false leaves on and language unchanged.
bool parseCaptions(const QString& text, bool& on, QString& language);
// Changes exactly when the player page must be loaded anew.
QString sourceSignature(const Params& params);
// A list input: its entries are not empty.
bool isList(const Params& params);
// Makes entry `index` (clamped to the list) the shown one: its values go to
// the single-video fields, the playlist id is cleared and the index set to
// 0. Nothing happens for an empty list.
void showEntry(Params& params, int index);
// The trimmed title of a list entry, else "YouTube " and its video id.
QString entryTitle(const Entry& entry);
// Reads one video link of a list: a playlist-only link is refused; a
// playlist id or index the link also carries is dropped.
bool parseEntry(const QString& text, Entry* entry = nullptr, QString* error = nullptr);
// Reads links separated by "|" (blank parts skipped); true when at least
// one was read and none failed. On failure entries is left as it was.
bool parseEntries(const QString& text, QList<Entry>* entries, QString* error);
// Stores the shown fields back into entry `entry` (clamped to the list and
// stored so). Nothing happens for an empty list.
void keepEntry(Params& params);
// The English word of a player state: "ended", "playing", "paused",
// "buffering", "unstarted" or "cued"; "unstarted" for any other value.
QString stateName(int state);

// One option of a YouTube value: 1 applied, 0 not a known option (or not
// one for this kind of input), -1 a bad value with its message in error.
int applyOption(const QString& name, const QString& value, Params& params, bool& loop, bool list,
                QString& error);
// Reads the AddInput value after "YouTube|" into item (type, YouTube
// record, loop, page size and switches, title). On failure item is left as
// it was and error says why.
bool fillInput(const QString& value, InputItem& item, QString* error = nullptr);
// Reads the AddInput value after "YouTubeList|": video links and options
// in any order ("Loop", "Mute", "PlayOnPreview", "AutoNext", "Size",
// "Volume", "Captions" and the general flags). The first entry is shown. On
// failure item is left as it was and error says why.
bool fillListInput(const QString& value, InputItem& item, QString* error = nullptr);
// "YouTube|" and the link ("|" written as "%7C"), then Start, End, Loop,
// the player options, Author ("|" turned into "/") and Title, each only
// when set.
QString addInputValue(const QString& link, const Params& params, bool loop);
// "YouTubeList", each link ("|" written as "%7C"), then Loop, AutoNext and
// the player options, each only when not the default.
QString listAddInputValue(const QStringList& links, const Params& params, bool loop);
// The options shared by both values, each only when not the default:
// "|Mute=True", "|PlayOnPreview=True", "|Size=1080", "|Volume=%1",
// "|Captions=" and the language or "On".
QString playerOptionsValue(const Params& params);
// The English text of a player error code; empty for 0.
QString errorName(int code);
// Applies the general options "AutoPlay", "AutoPause" and "AutoRestart" of
// an AddInput value (after "YouTube|" or "YouTubeList|", read up to an
// option "Title") to the input's own flags; fillInput and fillListInput
// have checked them already.
void applyInputFlags(const QString& value, InputItem& item);

} // namespace youtube
} // namespace tolv
