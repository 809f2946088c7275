// The YouTube player functions of the YouTube area (youtubearea.h): its own
// SetYouTubeProperty and YouTubeWithGraphics, and the wrappers that give the
// list, AddInput and audio functions their meaning for YouTube inputs.
#include "youtube/youtubearea.h"

#include "youtube/youtubelink.h"
#include "youtube/youtuberules.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/valuetext.h"
#include "video/positionmath.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <random>

namespace tolv::youtube {

namespace {

using Wrapped = FunctionHandler;

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

bool isWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Brings a stored index into the list: with 5 entries, 7 becomes 4. The inner max keeps the upper
// bound from falling below 0 for an empty list, which std::clamp does not allow. The result is
// then 0, so callers that index the entries need at least one.
int currentEntry(const Params& p)
{
    return std::clamp(int(p.entry), 0, std::max(int(p.entries.size()) - 1, 0));
}

// A whole number 1 to count, else 0.
int videoNumber(const QString& text, int count)
{
    // toInt() rejects text with anything besides the number, so with 5 videos " 3 " gives 3, while
    // "3x", "0" and "6" give 0. Zero can mean failure because the numbering starts at 1.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= count ? n : 0;
}

FunctionResult notAList(const AreaContext& c, const InputItem& item)
{
    return fail(QStringLiteral("Input %1 is a single YouTube video, not a YouTube list.")
                    .arg(c.engine().numberOf(item.key)));
}

FunctionResult badVideoNumber(const Params& p)
{
    return fail(QStringLiteral("Value must be a video number 1-%1.").arg(p.entries.size()));
}

// The input of SetYouTubeProperty and YouTubeWithGraphics: the call's
// Input, else the preview, which must be a YouTube input.
InputItem* youtubeTarget(AreaContext& c, const FunctionCall& call, QString& error)
{
    const Engine& engine = c.engine();
    // When no key is found, the caller reports whatever text resolveOrPreview() left in error.
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull())
        return nullptr;
    InputItem* item = c.mutableInput(key);
    if (!item || item->type != InputType::YouTube) {
        error = QStringLiteral("Input %1 is not a YouTube input.").arg(engine.numberOf(key));
        return nullptr;
    }
    return item;
}

// The YouTube input a list wrapper acts on; null leaves the call to the
// wrapped handler.
InputItem* listTarget(AreaContext& c, const FunctionCall& call)
{
    // Unlike youtubeTarget(), this does not fall back to the preview: a call without an Input is
    // left to the wrapped handler.
    if (call.input.trimmed().isEmpty())
        return nullptr;
    InputItem* item = c.mutableInput(c.resolveInput(call.input));
    return item && item->type == InputType::YouTube ? item : nullptr;
}

// The title follows the video when it was the video's default title.
class TitleRule {
public:
    // Must be built before the video's fields change, since it compares the title with the default
    // for the old video; apply() belongs after the last change. A title that differs from the
    // default is kept.
    explicit TitleRule(const InputItem& item) : kept_(item.title == defaultTitle(item.youtube)) {}
    void apply(InputItem& item) const
    {
        if (kept_)
            item.title = defaultTitle(item.youtube);
    }

private:
    bool kept_;
};

// --- SetYouTubeProperty ------------------------------------------------------------

// Start or End of the video (single) or of the current entry (list).
FunctionResult setTime(YouTubeArea& area, AreaContext& c, InputItem& item, const QString& name,
                       const QString& value, bool start)
{
    // An empty End is allowed and stays 0, which means no end. An empty Start must still get
    // through parseTime().
    qint32 seconds = 0;
    if (start || !value.isEmpty()) {
        bool ok = false;
        seconds = parseTime(value, &ok);
        if (!ok)
            return fail(QStringLiteral("%1 must be a time (90, 1m30s or 1:30).").arg(name));
    }
    Params& p = item.youtube;
    const bool list = isList(p);
    const int current = currentEntry(p);
    // The time that is not being set comes from the place it will be written back to, so the pair
    // is checked together before either is stored.
    const qint32 s = start ? seconds : (list ? p.entries.at(current).start : p.start);
    const qint32 e = start ? (list ? p.entries.at(current).end : p.end) : std::max(seconds, 0);
    // An end of 0 skips this check. With a start of 90, an End of 1:00 gives 60 and is refused,
    // and the old times stay.
    if (e > 0 && s >= e)
        return fail(QStringLiteral("End must be after Start."));
    if (list) {
        // The edit reaches only the entry inside the list; selecting that entry again hands the
        // new times to the area.
        p.entries[current].start = s;
        p.entries[current].end = e;
        area.selectYouTubeEntry(item, current);
    } else {
        p.start = s;
        p.end = e;
        c.inputsDirty();
    }
    return FunctionResult::success();
}

// In a list only the current entry is replaced. A single video is replaced together with the
// names, status and playback values of the old one. Both paths parse into a local first, so a bad
// link changes nothing.
FunctionResult setUrl(YouTubeArea& area, AreaContext& c, InputItem& item, const QString& value)
{
    Params& p = item.youtube;
    if (isList(p)) {
        Entry entry;
        QString error;
        if (!parseEntry(value, &entry, &error))
            return fail(error);
        const int current = currentEntry(p);
        p.entries[current] = entry;
        area.selectYouTubeEntry(item, current);
        return FunctionResult::success();
    }
    const Link link = parseLink(value);
    if (!link.ok)
        return fail(link.error);
    const TitleRule title(item);
    // A bare video id is stored as the url that parseLink() gives for it; other text is stored as
    // it came.
    p.url = isVideoId(value) ? link.url : value;
    p.videoId = link.videoId;
    p.list = link.list;
    p.index = link.index;
    p.start = link.start;
    // The old end could lie before the new start, so it is not carried over.
    p.end = 0;
    p.liveHint = link.live;
    // The old names go before title.apply(), so that the default title is worked out from the new
    // video's fields alone.
    p.videoTitle.clear();
    p.author.clear();
    p.status = Status();
    title.apply(item);
    // These values describe the playback of the old video and would otherwise be taken for the new
    // one's.
    item.completed = false;
    item.position = 0;
    item.duration = 0;
    item.mediaError.clear();
    c.inputsDirty();
    return FunctionResult::success();
}

// A new list that keeps the video on the player when it is still in it.
FunctionResult replaceList(YouTubeArea& area, AreaContext& c, InputItem& item, const QString& value)
{
    QList<Entry> entries;
    QString error;
    if (!parseEntries(value, &entries, &error))
        return fail(error);
    Params& p = item.youtube;
    const Entry current = p.entries.at(currentEntry(p));
    // The match ignores the end, which is carried over further down, but a different start counts
    // as a different entry. When a video appears twice, the first match wins.
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.videoId == current.videoId && e.url == current.url && e.start == current.start;
    });
    const int kept = same == entries.end() ? -1 : int(same - entries.begin());
    // An entry without a title takes title and author from an old entry of the same video. An old
    // entry whose own title is empty does not end the search, because the title is tested again
    // before each candidate.
    for (Entry& entry : entries) {
        for (const Entry& old : std::as_const(p.entries)) {
            if (!entry.title.isEmpty())
                break;
            if (old.videoId == entry.videoId) {
                entry.title = old.title;
                entry.author = old.author;
            }
        }
    }
    // The current video is not in the new list, so there is nothing to keep and the selection
    // moves to the first entry.
    if (kept < 0) {
        p.entries = entries;
        area.selectYouTubeEntry(item, 0);
        return FunctionResult::success();
    }
    // The end of the current entry overrides the one in the new list, so the playing video keeps
    // its limit.
    entries[kept].end = current.end;
    const TitleRule title(item);
    p.entries = entries;
    // The video on the player goes on playing: no reload.
    showEntry(p, kept);
    title.apply(item);
    c.inputsDirty();
    return FunctionResult::success();
}

// Handles the one property named at the start of the value. Each branch checks its value before it
// writes, so a failure leaves the input as it was.
FunctionResult setYouTubeProperty(YouTubeArea& area, AreaContext& c, const FunctionCall& call)
{
    QString error;
    InputItem* found = youtubeTarget(c, call, error);
    if (!found)
        return fail(error);
    InputItem& item = *found;
    Params& p = item.youtube;
    // "Start, 1m30s" splits into Start and 1m30s. Only the first comma counts, so the rest may
    // contain commas of its own. Without a comma the value is empty, which for End removes the
    // end.
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    const QString name = (comma < 0 ? call.value : call.value.left(comma)).trimmed();
    const QString value = comma < 0 ? QString() : call.value.mid(comma + 1).trimmed();

    // A truth value into a switch of the player; state changed.
    const auto flag = [&](bool& field, const char* message) {
        // Parsed into a local, so a word that is no truth value leaves the field alone.
        bool on = false;
        if (!parseBoolText(value, on))
            return fail(QLatin1String(message));
        field = on;
        c.changed(true);
        return FunctionResult::success();
    };

    if (isWord(name, "Url"))
        return setUrl(area, c, item, value);
    if (isWord(name, "Start") || isWord(name, "End"))
        return setTime(area, c, item, name, value, isWord(name, "Start"));
    if (isWord(name, "List")) {
        if (!isList(p))
            return notAList(c, item);
        return replaceList(area, c, item, value);
    }
    if (isWord(name, "AutoNext")) {
        if (!isList(p))
            return notAList(c, item);
        return flag(p.autoNext, "AutoNext must be True or False.");
    }
    if (isWord(name, "Mute"))
        return flag(p.playerMuted, "Mute must be True or False.");
    if (isWord(name, "PlayOnPreview"))
        return flag(p.playOnPreview, "PlayOnPreview must be True or False.");
    if (isWord(name, "Volume")) {
        bool ok = false;
        // Text that is no whole number is refused like a number outside the range; nothing is
        // clamped.
        const int volume = value.toInt(&ok);
        if (!ok || volume < 0 || volume > 100)
            return fail(QStringLiteral("Volume must be 0-100."));
        p.playerVolume = volume;
        c.changed(true);
        return FunctionResult::success();
    }
    if (isWord(name, "Captions")) {
        // Both start from the present settings, so whatever parseCaptions() does not set keeps its
        // value and the comparison below sees only real changes.
        bool on = p.captions;
        QString language = p.captionsLanguage;
        if (!parseCaptions(value, on, language))
            return fail(QStringLiteral("Captions must be Off, On or a language code (ko, en, ja...)."));
        if (on == p.captions && language == p.captionsLanguage)
            return FunctionResult::success();
        p.captions = on;
        p.captionsLanguage = language;
        c.inputsDirty();
        return FunctionResult::success();
    }
    if (isWord(name, "DirectControl")) {
        bool on = false;
        if (!parseBoolText(value, on))
            return fail(QStringLiteral("DirectControl must be On or Off."));
        // Tested before the on-air rule, so repeating On succeeds even on air when it is on
        // already. Turning it off is not tied to the on-air state.
        if (on == p.directControl)
            return FunctionResult::success();
        if (on && area.youtubePictureOnAir(item.key))
            return fail(QStringLiteral("Input %1 is on air: the player's own controls can be shown only while it "
                                       "is off air.")
                            .arg(c.engine().numberOf(item.key)));
        p.directControl = on;
        c.inputsDirty();
        return FunctionResult::success();
    }
    if (isWord(name, "Size")) {
        const QString size = value.toLower();
        int height = 0;
        if (isAnyWord(size, {"720", "720p", "1280x720"}))
            height = 720;
        else if (isAnyWord(size, {"1080", "1080p", "1920x1080"}))
            height = 1080;
        else
            return fail(QStringLiteral("Size must be 720 or 1080."));
        // The height must be set first, because renderSize() works from p; the browser size is
        // then brought to the same result.
        p.height = height;
        const QSize render = renderSize(p);
        item.browserWidth = render.width();
        item.browserHeight = render.height();
        c.inputsDirty();
        return FunctionResult::success();
    }
    return fail(QStringLiteral("Unknown YouTube property: %1").arg(name));
}

// --- YouTubeWithGraphics ------------------------------------------------------------

FunctionResult withGraphics(AreaContext& c, const FunctionCall& call)
{
    // Adds a Blank input whose first layer shows the player inside the chosen graphics area, then
    // puts it on preview, on program or nowhere. The player's own input is not changed.
    QString error;
    const InputItem* player = youtubeTarget(c, call, error);
    if (!player)
        return fail(error);
    // Key and title are copied because AddInput changes the inputs; the pointer is not used after
    // it.
    const QUuid playerKey = player->key;
    const QString title = QCoreApplication::translate("YouTubeInput", "%1 · 그래픽과 함께").arg(player->title);

    // Missing sections read as empty: no area gives AboveRowA and no mode gives Preview.
    // "Margins,Program" sets both, and anything after a second comma is ignored.
    const QStringList sections = call.value.split(QLatin1Char(','));
    const QString areaText = sections.value(0).trimmed();
    const QString mode = sections.value(1).trimmed().toLower();
    GraphicsArea area = GraphicsArea::AboveRowA;
    const bool areaRead = areaText.isEmpty() || parseGraphicsArea(areaText, area);
    // Area and mode are both checked before AddInput runs, so a wrong word leaves no stray input
    // behind.
    if (!areaRead || !isAnyWord(mode, {"", "none", "preview", "program"}))
        return fail(QStringLiteral("Value must be \"<AboveRowA|AboveRowB|Margins|MarginsTall|Centre>"
                                   "[,Preview|Program|None]\"."));

    Engine& engine = c.engine();
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = QStringLiteral("Blank");
    add.origin = call.origin;
    const FunctionResult added = engine.execute(add);
    if (!added.ok)
        return added;
    // Read directly after the add, before another added input could take its place.
    const QUuid key = engine.lastAddedKey();
    InputItem* blank = c.mutableInput(key);
    if (!blank)
        return fail(QStringLiteral("The Blank input could not be added."));

    blank->title = title;
    VideoLayer& layer = blank->video.layers[0];
    layer.input = playerKey;
    layer.visible = true;
    layer.position = video::defaultLayerPosition();
    const QSize output = c.settings().display.outputSize;
    const double W = output.width();
    const double H = output.height();
    // The area is given for a 1920x1080 picture and scaled to the output: at 1280x720 a left edge
    // of 240 becomes 160. QRect's right() is left + width - 1, hence the + 1; without it the layer
    // would come out one unit short in each direction.
    const QRect box = graphicsAreaRect(area);
    video::setPixelRect(layer.position,
                        QRectF(box.left() * W / 1920.0, box.top() * H / 1080.0,
                               (box.right() - box.left() + 1) * W / 1920.0, (box.bottom() - box.top() + 1) * H / 1080.0),
                        W, H);
    // Marked before the mode is handled, because the program branch returns directly with the
    // result of the cut. If that cut fails, the new input stays.
    c.inputsDirty();
    if (mode.isEmpty() || mode == QLatin1String("preview")) {
        c.mutableState().preview = key;
        c.changed(true);
    } else if (mode == QLatin1String("program")) {
        return engine.cutTo(key);
    }
    return FunctionResult::success();
}

// --- the list wrappers ------------------------------------------------------------------

FunctionResult step(YouTubeArea& area, AreaContext& c, InputItem& item, int by)
{
    Params& p = item.youtube;
    if (isList(p)) {
        // A step past either end wraps when the input loops and otherwise stops at the edge. With
        // 3 videos and index 2 current, Next computes 3 and ends at 0 or at 2.
        const int count = int(p.entries.size());
        int target = currentEntry(p) + by;
        if (target >= count)
            target = item.loop ? 0 : count - 1;
        else if (target < 0)
            target = item.loop ? count - 1 : 0;
        // At the edge without looping, the target is the video already current, which is then left
        // alone instead of being selected again.
        if (p.entry != target)
            area.selectYouTubeEntry(item, target);
        return FunctionResult::success();
    }
    // A single video can be stepped only when its link named a playlist. The position in that
    // playlist is not tracked here; a request counter is raised instead.
    if (p.list.isEmpty())
        return fail(
            QStringLiteral("Input %1 is not a YouTube playlist or list.").arg(c.engine().numberOf(item.key)));
    // The player page steps the playlist when it sees the counter change.
    ++(by > 0 ? p.nextRequests : p.previousRequests);
    c.changed(true);
    return FunctionResult::success();
}

// Numbers in the call count from 1 and p.entry from 0, so "3" selects index 2. Choosing the video
// that is already current succeeds without selecting it again.
FunctionResult selectIndex(YouTubeArea& area, InputItem& item, const FunctionCall& call)
{
    const Params& p = item.youtube;
    const int n = videoNumber(call.value, int(p.entries.size()));
    if (n == 0)
        return badVideoNumber(p);
    if (n != p.entry + 1)
        area.selectYouTubeEntry(item, n - 1);
    return FunctionResult::success();
}

// Appending leaves the existing indexes as they are, so the current video needs neither a
// correction nor a new selection.
FunctionResult listAdd(AreaContext& c, InputItem& item, const FunctionCall& call)
{
    Entry entry;
    QString error;
    if (!parseEntry(call.value, &entry, &error))
        return fail(error);
    item.youtube.entries.append(entry);
    c.inputsDirty();
    return FunctionResult::success();
}

FunctionResult listRemove(YouTubeArea& area, AreaContext& c, InputItem& item, const FunctionCall& call)
{
    Params& p = item.youtube;
    const int n = videoNumber(call.value, int(p.entries.size()));
    if (n == 0)
        return badVideoNumber(p);
    // The last video is never removed, because currentEntry() has no valid index to give for an
    // empty list.
    if (p.entries.size() == 1)
        return fail(QStringLiteral("A YouTube list keeps at least one video (remove the input, or replace the list: "
                                   "SetYouTubeProperty List,<links>)."));
    // Worked out before the removal, since the clamp depends on the size of the list.
    const int current = currentEntry(p);
    const int removed = n - 1;
    p.entries.removeAt(removed);
    // With 4 videos and index 3 current, removing video 4 leaves 3, and min(3, 2) selects index 2.
    // Anywhere else the index stays the same and now names the next video.
    if (removed == current) {
        // The following video takes the removed one's place.
        area.selectYouTubeEntry(item, std::min(current, int(p.entries.size()) - 1));
        return FunctionResult::success();
    }
    // Videos behind the removed one move up by one. With index 2 current, removing video 1 makes
    // the same video index 1, so only the number changes and nothing is selected anew.
    if (removed < current)
        p.entry = current - 1;
    c.inputsDirty();
    return FunctionResult::success();
}

// The entries in a new order; the current video stays current without a reload.
void reorder(AreaContext& c, Params& p, const QList<int>& order)
{
    // order[i] is the old index of the video that goes to place i, and it must hold every old
    // index once. With index 0 current, {1, 2, 0} makes the new index 2. If the current index were
    // missing, indexOf() would give -1.
    const int current = currentEntry(p);
    QList<Entry> entries;
    entries.reserve(order.size());
    for (int from : order)
        entries.append(p.entries.at(from));
    p.entries = entries;
    p.entry = int(order.indexOf(current));
    c.inputsDirty();
}

FunctionResult listShuffle(AreaContext& c, InputItem& item)
{
    Params& p = item.youtube;
    QList<int> order(p.entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::random_device source;
    std::mt19937 random(source());
    // A Fisher-Yates shuffle: place i receives a random pick from the videos not placed yet, i
    // itself included, so no order is favoured. The last place needs no draw. Indexes are shuffled
    // instead of entries, so that reorder() can follow the current video.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        std::uniform_int_distribution<qsizetype> pick(i, order.size() - 1);
        std::swap(order[i], order[pick(random)]);
    }
    reorder(c, p, order);
    return FunctionResult::success();
}

FunctionResult listMoveItem(AreaContext& c, InputItem& item, const FunctionCall& call)
{
    Params& p = item.youtube;
    const int count = int(p.entries.size());
    const QStringList parts = call.value.split(QLatin1Char(','));
    // A missing or extra part gives 0 and so ends in the same failure as a number outside the
    // list.
    const int from = parts.size() == 2 ? videoNumber(parts.at(0), count) : 0;
    const int to = parts.size() == 2 ? videoNumber(parts.at(1), count) : 0;
    if (from == 0 || to == 0)
        return fail(QStringLiteral("Value must be \"<from>,<to>\" video numbers 1-%1.").arg(count));
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // The second number is the place after the move: "1,3" with 4 videos turns {0, 1, 2, 3} into
    // {1, 2, 0, 3}. If video 1 was current, reorder() finds it again at index 2.
    order.move(from - 1, to - 1);
    reorder(c, p, order);
    return FunctionResult::success();
}

FunctionResult setListProperty(AreaContext& c, InputItem& item, const FunctionCall& call)
{
    // AutoNext is the one property accepted here, and it writes the same field as
    // SetYouTubeProperty AutoNext.
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    bool on = false;
    if (comma < 0 || !isWord(call.value.left(comma).trimmed(), "AutoNext")
        || !parseBoolText(call.value.mid(comma + 1), on))
        return fail(QStringLiteral("Value must be \"AutoNext,True|False\" for a YouTube list."));
    item.youtube.autoNext = on;
    c.changed(true);
    return FunctionResult::success();
}

const QString& soundPolicy()
{
    static const QString text = QStringLiteral(
        "A YouTube input's sound plays only while its picture is on air (YouTube API policy). With AudioAuto on it "
        "comes on when the input goes on air; with AudioAuto off, turn it on while the input is on air.");
    return text;
}

// The kind word of an AddInput value names a YouTube input or list.
bool addsYouTube(const QString& value)
{
    // The kind is the text before the first bar; without a bar it is the whole value.
    const QString kind = value.section(QLatin1Char('|'), 0, 0).trimmed();
    return isAnyWord(kind, {"YouTube", "YouTubeList"});
}

} // namespace

// The functions wrapped here must be in the table already, because a name without a handler is
// skipped without a report. The stored handlers hold this object and its context by pointer, so
// the area must live as long as they can be called.
void YouTubeArea::registerFunctions(FunctionTable& table)
{
    AreaContext* c = &context_;
    // "Video,<link>", "List,<links>" among others: YouTube's own hosts only.
    table
        .add(FunctionGroup::YouTube, QStringLiteral("SetYouTubeProperty"),
             [this, c](const FunctionCall& call) { return setYouTubeProperty(*this, *c, call); })
        .carries(Parameter::Value, CarriesText)
        // Its links; Start and End take times ("1:30") of an address's shape.
        .carriesFor({QStringLiteral("Url"), QStringLiteral("List")}, Parameter::Value, CarriesAddress);
    table.add(FunctionGroup::YouTube, QStringLiteral("YouTubeWithGraphics"),
              [c](const FunctionCall& call) { return withGraphics(*c, call); });

    // Registers a wrapper over the handler of that name, when there is one.
    const auto wrap = [&table](const char* name, std::function<FunctionResult(const Wrapped&, const FunctionCall&)> body) {
        const FunctionEntry* entry = table.find(QString::fromLatin1(name).toLower());
        if (!entry || !entry->handler)
            return;
        // The old handler is copied into the new one and so stays callable after its entry is
        // replaced; body decides whether to call it.
        table.add(
            FunctionGroup::YouTube, entry->name,
            [held = entry->handler, body = std::move(body)](const FunctionCall& call) { return body(held, call); },
            false, FunctionTable::Replaces);
    };

    // The old handler runs first, since the input must exist before its flags can be set. A
    // failure or another kind of input passes through with its result untouched, as does the Blank
    // that withGraphics() adds.
    wrap("AddInput", [c](const Wrapped& previous, const FunctionCall& call) {
        const FunctionResult result = previous(call);
        if (!result.ok || !addsYouTube(call.value))
            return result;
        InputItem* added = c->mutableInput(c->engine().lastAddedKey());
        if (!added || added->type != InputType::YouTube)
            return result;
        // The new input has AddInput's defaults by now; the value's own
        // flags take their place.
        applyInputFlags(call.value.section(QLatin1Char('|'), 1), *added);
        c->inputsDirty();
        return result;
    });

    // A list function on a YouTube input: lists get body, single videos fail.
    using ListBody = std::function<FunctionResult(InputItem&, const FunctionCall&)>;
    // Another input, or none, goes to the old handler; a single YouTube video fails; a list
    // reaches body. body is moved into the handler because the handler outlives this call.
    const auto wrapList = [&wrap, c](const char* name, ListBody body) {
        wrap(name, [c, body = std::move(body)](const Wrapped& previous, const FunctionCall& call) {
            InputItem* item = listTarget(*c, call);
            if (!item)
                return previous(call);
            if (!isList(item->youtube))
                return notAList(*c, *item);
            return body(*item, call);
        });
    };
    // These two do not use wrapList, because step() also serves a single video whose link named a
    // playlist.
    for (const auto& [name, by] : {std::pair{"NextItem", 1}, std::pair{"PreviousItem", -1}}) {
        wrap(name, [this, c, by = by](const Wrapped& previous, const FunctionCall& call) {
            InputItem* item = listTarget(*c, call);
            return item ? step(*this, *c, *item, by) : previous(call);
        });
    }
    wrapList("SelectIndex", [this](InputItem& item, const FunctionCall& call) { return selectIndex(*this, item, call); });
    wrapList("ListAdd", [c](InputItem& item, const FunctionCall& call) { return listAdd(*c, item, call); });
    wrapList("ListRemove",
             [this, c](InputItem& item, const FunctionCall& call) { return listRemove(*this, *c, item, call); });
    // Refused for a list in line with listRemove(), which keeps the last video. Inputs of other
    // types still reach the old handler.
    wrapList("ListRemoveAll", [](InputItem&, const FunctionCall&) {
        return fail(QStringLiteral("A YouTube list keeps at least one video: replace it with SetYouTubeProperty "
                                   "List,<link>|<link>..."));
    });
    wrapList("ListShuffle", [c](InputItem& item, const FunctionCall&) { return listShuffle(*c, item); });
    wrapList("ListMoveItem", [c](InputItem& item, const FunctionCall& call) { return listMoveItem(*c, item, call); });
    wrapList("SetListProperty",
             [c](InputItem& item, const FunctionCall& call) { return setListProperty(*c, item, call); });

    // Sound on only while the picture is on air.
    for (const auto& [name, toggles] : {std::pair{"AudioOn", false}, std::pair{"Audio", true}}) {
        wrap(name, [this, c, toggles = toggles](const Wrapped& previous, const FunctionCall& call) {
            const InputItem* item = c->input(c->engine().resolveOrPreview(call.input));
            // AudioOn always means on, while Audio toggles and so means on only for a muted input.
            const bool switchesOn = item && (!toggles || item->muted);
            // Refused only when the sound would come on while the picture is neither on air itself
            // nor shown by others. For an off-air player, Audio fails while it is muted but passes
            // while it is not, since that call switches the sound off.
            if (item && item->type == InputType::YouTube && switchesOn && !inputOnAir(c->state(), item->key)
                && !youtubeShownByOthers(item->key))
                return fail(soundPolicy());
            return previous(call);
        });
    }
}

} // namespace tolv::youtube
