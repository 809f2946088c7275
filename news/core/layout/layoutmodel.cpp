/*
 * Turns a layout into JSON and back, and derives three things from layouts: which old box a new
 * one continues, how a name tag fits its width, and which screen areas a layout input occupies.
 * Reading fills a local value and hands it over only when everything has parsed, so a failed read
 * changes nothing for the caller. Writing and reading share the id tables and the key helpers,
 * which have to stay in step. Boxes, layers and box states belong together by index alone, so list
 * order carries meaning. The functions keep no state between calls.
 */
#include "news/core/layout/layoutmodel.h"

#include "engine/model/inputitem.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/text/textmeasure.h"
#include "video/positionmath.h"

#include <QJsonArray>

#include <algorithm>

namespace tolv::news {

namespace {

// Enforced on reading only; layoutToJson writes as many boxes as the layout holds.
constexpr int kMaxBoxes = 10;

// A null key becomes an empty text, which keyOf turns back into a null key, so unassigned places
// survive a round trip.
QString keyText(const QUuid& key)
{
    return key.isNull() ? QString() : key.toString(QUuid::WithoutBraces);
}

// An entry that is no key reads as the null key, so positions are kept.
QUuid keyOf(const QJsonValue& value)
{
    return QUuid::fromString(value.toString());
}

// Writes one entry per key, null keys included, so an entry's index stays the same in the JSON.
QJsonArray keysToJson(const QList<QUuid>& keys)
{
    QJsonArray array;
    for (const QUuid& key : keys)
        array.append(keyText(key));
    return array;
}

// A missing value or one that is no array counts as an empty array and gives an empty list.
QList<QUuid> keysFromJson(const QJsonValue& value)
{
    QList<QUuid> keys;
    for (const QJsonValue& entry : value.toArray())
        keys.append(keyOf(entry));
    return keys;
}

// Decides whether a list of lists is worth writing. Three empty lists count as nothing, so they
// come back from JSON as no lists at all.
bool anyNonEmpty(const QList<QList<QUuid>>& lists)
{
    return std::any_of(lists.cbegin(), lists.cend(), [](const QList<QUuid>& l) { return !l.isEmpty(); });
}

// An empty inner list is written as an empty array, which keeps the lists after it at their index.
QJsonArray listsToJson(const QList<QList<QUuid>>& lists)
{
    QJsonArray array;
    for (const QList<QUuid>& list : lists)
        array.append(keysToJson(list));
    return array;
}

QList<QList<QUuid>> listsFromJson(const QJsonValue& value)
{
    QList<QList<QUuid>> lists;
    for (const QJsonValue& entry : value.toArray())
        lists.append(keysFromJson(entry));
    return lists;
}

// The ids of the enumerations that only the JSON names.
const char* const kFitIds[] = {"cover", "contain"};
// The order in these tables is part of the code: jsonId and jsonEnum use an enumerator's numeric
// value as the index, so a new enumerator needs its id at the same place.
const char* const kFocusIds[] = {"face", "centre", "custom"};
const char* const kEnterIds[] = {"grow", "slide"};
const char* const kExitIds[] = {"shrink", "slide"};

template <typename Enum, std::size_t N>
QString jsonId(const char* const (&ids)[N], Enum value)
{
    // A value outside the table, negative ones included after the conversion to an unsigned type,
    // is written as the first id.
    const auto i = std::size_t(value);
    return QLatin1String(i < N ? ids[i] : ids[0]);
}

// The value whose id the trimmed text names in any case; value 0 otherwise.
template <typename Enum, std::size_t N>
Enum jsonEnum(const char* const (&ids)[N], const QJsonValue& value)
{
    // A value that is no string gives an empty text, which matches no id and so ends as value 0.
    const QString text = value.toString().trimmed();
    for (std::size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(ids[i]), Qt::CaseInsensitive) == 0)
            return Enum(i);
    }
    return Enum(0);
}

// The fallback stands in for a missing value, a non-number and a number with a fraction; limits
// apply afterwards. For tagSeconds (8, 1 to 600), 900 becomes 600, while 7.5 and the text "12"
// both become 8.
int boundedInt(const QJsonValue& value, int fallback, int low, int high)
{
    return std::clamp(value.toInt(fallback), low, high);
}

QJsonObject boxToJson(const LayoutBox& box, int slot)
{
    QJsonObject json;
    // Written counting from 1 and not read back: boxFromJson ignores it, and the order of the
    // array alone places a box.
    json.insert(QStringLiteral("slot"), slot);
    json.insert(QStringLiteral("role"), boxRoleId(box.role));
    json.insert(QStringLiteral("rect"),
                QJsonArray{box.rect.x(), box.rect.y(), box.rect.width(), box.rect.height()});
    json.insert(QStringLiteral("fit"), jsonId(kFitIds, box.fit));
    json.insert(QStringLiteral("focus"), jsonId(kFocusIds, box.focus));
    // The point is kept only for a custom focus; with another focus it is not written and reads
    // back as the LayoutBox default.
    if (box.focus == BoxFocus::Custom)
        json.insert(QStringLiteral("focusPoint"), QJsonArray{box.focusPoint.x(), box.focusPoint.y()});
    if (!box.person.isEmpty())
        json.insert(QStringLiteral("person"), box.person);
    json.insert(QStringLiteral("nameTag"), box.nameTag);
    if (box.border)
        json.insert(QStringLiteral("border"), true);
    return json;
}

// Reads one box into a local and assigns *out only at the end. Unlike layoutFromJson it writes
// *error without a null check, so the caller has to pass a real string.
bool boxFromJson(const QJsonObject& json, LayoutBox* out, QString* error)
{
    LayoutBox box;
    // A role that is missing or no text counts as "person"; a text that parseBoxRole rejects fails
    // the box.
    const QJsonValue role = json.value(QLatin1String("role"));
    if (!parseBoxRole(role.isString() ? role.toString() : QStringLiteral("person"), &box.role)) {
        *error = QStringLiteral("Box role must be person, material or remote.");
        return false;
    }
    const QJsonArray rect = json.value(QLatin1String("rect")).toArray();
    if (rect.size() == 4)
        box.rect = QRectF(rect.at(0).toDouble(), rect.at(1).toDouble(), rect.at(2).toDouble(), rect.at(3).toDouble());
    // The negated comparisons refuse zero, negative and NaN sizes. An entry that is no number
    // reads as 0, so it fails as a width or height but passes as x or y. The position is not
    // limited to the frame.
    if (rect.size() != 4 || !(box.rect.width() > 0.0) || !(box.rect.height() > 0.0)) {
        *error = QStringLiteral("A box needs \"rect\": [x, y, w, h] in 1920x1080 pixels.");
        return false;
    }
    box.fit = jsonEnum<BoxFit>(kFitIds, json.value(QLatin1String("fit")));
    box.focus = jsonEnum<BoxFocus>(kFocusIds, json.value(QLatin1String("focus")));
    // Read whatever the focus is. Each coordinate is limited to 0 to 1, and an array of another
    // length leaves the default point.
    const QJsonArray point = json.value(QLatin1String("focusPoint")).toArray();
    if (point.size() == 2)
        box.focusPoint = QPointF(std::clamp(point.at(0).toDouble(), 0.0, 1.0), std::clamp(point.at(1).toDouble(), 0.0, 1.0));
    box.person = json.value(QLatin1String("person")).toString();
    // The default depends on the role, so the role has to be parsed first: a material box has no
    // tag unless the JSON asks for one, as in presetBoxes.
    box.nameTag = json.value(QLatin1String("nameTag")).toBool(box.role != BoxRole::Material);
    box.border = json.value(QLatin1String("border")).toBool(false);
    *out = std::move(box);
    return true;
}

// Lets a reader report and return false in one statement; a null error pointer drops the message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QJsonObject layoutToJson(const LayoutSettings& layout)
{
    // Needed only for "speakers" and "role" below. An unknown preset is still written under its
    // own id, with 1 speaker and the role "talk", though layoutFromJson would refuse it.
    const LayoutPreset* preset = layoutPreset(layout.preset);
    QJsonObject json;
    json.insert(QStringLiteral("preset"), layout.preset);
    json.insert(QStringLiteral("style"), boxStyleId(layout.style));
    if (layout.marginsProfile != MarginsProfile::Auto)
        json.insert(QStringLiteral("marginsProfile"), marginsProfileId(layout.marginsProfile));
    json.insert(QStringLiteral("gap"), layout.gap);
    QJsonObject background{{QStringLiteral("type"), backgroundId(layout.background)}};
    if (!layout.backgroundInput.isNull())
        background.insert(QStringLiteral("input"), keyText(layout.backgroundInput));
    // Only red, green and blue are written; the reader rebuilds the colour from the same three, so
    // transparency does not survive.
    if (layout.backgroundColour.isValid())
        background.insert(QStringLiteral("colour"), layout.backgroundColour.name(QColor::HexRgb));
    json.insert(QStringLiteral("background"), background);
    json.insert(QStringLiteral("framing"), framingId(layout.framing));
    json.insert(QStringLiteral("nameTags"), layout.nameTags);
    json.insert(QStringLiteral("tagRule"), nameTagRuleId(layout.tagRule));
    json.insert(QStringLiteral("tagSeconds"), layout.tagSeconds);
    json.insert(QStringLiteral("divider"), layout.divider);
    json.insert(QStringLiteral("enter"), jsonId(kEnterIds, layout.enter));
    json.insert(QStringLiteral("exit"), jsonId(kExitIds, layout.exit));
    json.insert(QStringLiteral("duration"), layout.duration);
    // These two are derived from the preset for readers of the JSON; layoutFromJson ignores them.
    // For example pm30 gives 1 and "material", t11 gives 2 and "talk".
    json.insert(QStringLiteral("speakers"), preset ? preset->speakers : 1);
    json.insert(QStringLiteral("role"), preset && !preset->talk ? QStringLiteral("material") : QStringLiteral("talk"));
    QJsonArray boxes;
    for (qsizetype i = 0; i < layout.boxes.size(); ++i)
        boxes.append(boxToJson(layout.boxes.at(i), int(i) + 1));
    json.insert(QStringLiteral("boxes"), boxes);
    json.insert(QStringLiteral("people"), keysToJson(layout.people));
    json.insert(QStringLiteral("material"), keysToJson(layout.material));
    if (anyNonEmpty(layout.peopleLists))
        json.insert(QStringLiteral("peopleLists"), listsToJson(layout.peopleLists));
    if (anyNonEmpty(layout.materialLists))
        json.insert(QStringLiteral("materialLists"), listsToJson(layout.materialLists));
    // 300 is also the fallback in layoutFromJson. If one changes without the other, an omitted
    // fade reads back as a different value.
    if (layout.materialFade != 300)
        json.insert(QStringLiteral("materialFade"), layout.materialFade);
    return json;
}

bool layoutFromJson(const QJsonObject& json, LayoutSettings* out, QString* error)
{
    LayoutSettings layout;
    // The preset comes first because it is the one required key and supplies the default
    // background.
    const QString presetText = json.value(QLatin1String("preset")).toString();
    const LayoutPreset* preset = layoutPreset(presetText);
    if (!preset)
        return fail(error, QStringLiteral("Unknown layout preset: %1").arg(presetText));
    // Stores the table's spelling, not the given text: layoutPreset trims and ignores case, so "
    // PM30 " is kept as "pm30".
    layout.preset = preset->id;

    // The pattern for style, marginsProfile, framing and tagRule: an absent key keeps the default,
    // while a present one has to parse or the whole read fails.
    if (json.contains(QLatin1String("style"))
        && !parseBoxStyle(json.value(QLatin1String("style")).toString(), &layout.style))
        return fail(error, QStringLiteral("Layout style must be bleed, card or margins."));
    if (json.contains(QLatin1String("marginsProfile"))
        && !parseMarginsProfile(json.value(QLatin1String("marginsProfile")).toString(), &layout.marginsProfile))
        return fail(error, QStringLiteral("marginsProfile must be auto, standard or tall."));
    // The gap is checked, not clamped: a missing one becomes 8, but 5 is an error rather than
    // being moved to 4.
    layout.gap = json.value(QLatin1String("gap")).toInt(8);
    if (!validGap(layout.gap))
        return fail(error, QStringLiteral("Layout gap must be 0, 4, 8 or 16."));

    // Accepts an object with a "type" or the bare type as text. With neither, the type is empty
    // and the preset's background stays.
    const QJsonValue background = json.value(QLatin1String("background"));
    const QString type = (background.isObject() ? background.toObject().value(QLatin1String("type")) : background)
                             .toString()
                             .trimmed();
    layout.background = preset->background;
    if (!type.isEmpty() && !parseBackground(type, &layout.background))
        return fail(error, QStringLiteral("Unknown layout background: %1").arg(type));
    if (background.isObject()) {
        const QJsonObject object = background.toObject();
        layout.backgroundInput = keyOf(object.value(QLatin1String("input")));
        // An invalid or missing colour leaves the layout's default in place.
        const QColor colour = QColor::fromString(object.value(QLatin1String("colour")).toString());
        if (colour.isValid())
            layout.backgroundColour = QColor(colour.red(), colour.green(), colour.blue());
    }

    if (json.contains(QLatin1String("framing"))
        && !parseFraming(json.value(QLatin1String("framing")).toString(), &layout.framing))
        return fail(error, QStringLiteral("Framing must be MCU, MS or CU."));
    layout.nameTags = json.value(QLatin1String("nameTags")).toBool(true);
    if (json.contains(QLatin1String("tagRule"))
        && !parseNameTagRule(json.value(QLatin1String("tagRule")).toString(), &layout.tagRule))
        return fail(error, QStringLiteral("tagRule must be auto, always or timed."));
    layout.tagSeconds = boundedInt(json.value(QLatin1String("tagSeconds")), 8, 1, 600);
    layout.divider = json.value(QLatin1String("divider")).toBool(false);
    layout.enter = jsonEnum<LayoutEnter>(kEnterIds, json.value(QLatin1String("enter")));
    layout.exit = jsonEnum<LayoutExit>(kExitIds, json.value(QLatin1String("exit")));
    layout.duration = boundedInt(json.value(QLatin1String("duration")), 600, 0, 10000);

    const QJsonArray boxes = json.value(QLatin1String("boxes")).toArray();
    if (boxes.size() > kMaxBoxes)
        return fail(error, QStringLiteral("A layout has at most %1 boxes.").arg(kMaxBoxes));
    // The first bad box fails the whole layout. An entry that is no object reads as an empty one
    // and fails for its missing "rect". The number of boxes is not compared with the preset's.
    for (const QJsonValue& entry : boxes) {
        LayoutBox box;
        QString message;
        if (!boxFromJson(entry.toObject(), &box, &message))
            return fail(error, message);
        layout.boxes.append(box);
    }

    layout.people = keysFromJson(json.value(QLatin1String("people")));
    layout.material = keysFromJson(json.value(QLatin1String("material")));
    layout.peopleLists = listsFromJson(json.value(QLatin1String("peopleLists")));
    layout.materialLists = listsFromJson(json.value(QLatin1String("materialLists")));
    layout.materialFade = boundedInt(json.value(QLatin1String("materialFade")), 300, 0, 10000);
    *out = std::move(layout);
    return true;
}

// Runs three passes over all of `to`, strongest match first, so a shared input anywhere wins
// before any match by person. With inputs A, B before and B, blank, A after, the result is 1, -1,
// 0: the blank box finds nothing unused.
QList<int> pairBoxes(const QList<PairKey>& from, const QList<PairKey>& to)
{
    QList<int> result(to.size(), -1);
    QList<bool> used(from.size(), false);
    // Each pass gives the entries still unpaired the first unused match.
    auto pass = [&](auto wants, auto matches) {
        for (qsizetype t = 0; t < to.size(); ++t) {
            if (result.at(t) >= 0 || !wants(to.at(t)))
                continue;
            // The lowest unused index wins, and marking it used keeps one old box from continuing
            // into two new ones. Two boxes with the same input therefore pair in order.
            for (qsizetype f = 0; f < from.size(); ++f) {
                if (!used.at(f) && matches(from.at(f), to.at(t))) {
                    result[t] = int(f);
                    used[f] = true;
                    break;
                }
            }
        }
    };
    // Null inputs are kept out of this pass, as they would all equal each other.
    pass([](const PairKey& k) { return !k.input.isNull(); },
         [](const PairKey& a, const PairKey& b) { return a.input == b.input; });
    pass([](const PairKey& k) { return !k.person.isEmpty(); },
         [](const PairKey& a, const PairKey& b) { return a.person == b.person; });
    // Also reached by a box that names a person but has no input and found no partner above; the
    // old box has to lack both.
    pass([](const PairKey& k) { return k.input.isNull(); },
         [](const PairKey& a, const PairKey&) { return a.input.isNull() && a.person.isEmpty(); });
    return result;
}

// Tries the variants in order of preference and returns the first that fits. All tag fields are
// set anew on each try, so after the loop the tag holds the last variant, which the squeeze below
// builds on.
NameTagLayout layoutNameTag(const QString& name, const QString& title, const QString& shortTitle, double maxWidth,
                            const TextMeasurer& measurer)
{
    // Left and right padding of the panel, and the space between name and
    // title on one line.
    constexpr double kPadding = 48.0;
    constexpr double kSpace = 14.0;
    NameTagLayout tag;
    if (name.isEmpty() && title.isEmpty())
        return tag;

    struct Variant {
        int nameSize;
        int titleSize;
        bool twoLines;
        bool shortTitle;
    };
    QList<Variant> variants;
    // Without a title only the name size can give way, from 34 to 28, always on one line.
    if (title.isEmpty()) {
        variants = {{34, 24, false, false}, {28, 24, false, false}};
    } else {
        variants = {{34, 24, false, false}, {34, 20, false, false}, {34, 22, true, false}, {28, 22, true, false}};
        // The short title comes after all four arrangements of the full one, so a smaller or
        // stacked full title is preferred to a shortened one.
        if (!shortTitle.isEmpty() && shortTitle != title) {
            for (qsizetype i = 0; i < 4; ++i) {
                // A copy, since append may move the list's storage. The bound 4 is the number of
                // full-title variants above.
                Variant v = variants.at(i);
                v.shortTitle = true;
                variants.append(v);
            }
        }
    }

    for (const Variant& v : variants) {
        tag.name = name;
        tag.title = v.shortTitle ? shortTitle : title;
        tag.nameSize = v.nameSize;
        tag.titleSize = v.titleSize;
        tag.shortTitle = v.shortTitle;
        tag.stacked = v.twoLines && !tag.title.isEmpty();
        tag.nameWidth = measurer.advance(name, v.nameSize, 700, 0.0);
        tag.titleWidth = tag.title.isEmpty() ? 0.0 : measurer.advance(tag.title, v.titleSize, 500, 0.0);
        // With a name 200 wide and a title 150 wide, one line needs 200 + 150 + 14 + 48 = 412, two
        // lines only 200 + 48 = 248.
        if (tag.stacked) {
            tag.width = std::max(tag.nameWidth, tag.titleWidth) + kPadding;
            tag.height = 88.0;
        } else {
            tag.width = tag.nameWidth + (tag.title.isEmpty() ? 0.0 : tag.titleWidth + kSpace) + kPadding;
            tag.height = 60.0;
        }
        // The small allowance keeps rounding in the measured widths from rejecting an exact fit.
        if (tag.width <= maxWidth + 0.01)
            return tag;
    }

    // Nothing fits: the last variant, squeezed.
    const double r = (maxWidth - kPadding) / std::max(tag.width - kPadding, 1.0);
    // Only the content shrinks, not the padding. For maxWidth 300 and a tag of 320, r is 252 / 272
    // = 0.926 and the width becomes 300. For a tag of 400, r is 0.716, so the scale stops at 0.92
    // and the width is about 372: a squeezed tag is wider than maxWidth.
    tag.squeezed = r < 0.92;
    tag.scale = tag.squeezed ? 0.92 : std::min(r, 1.0);
    tag.width = kPadding + (tag.width - kPadding) * tag.scale;
    return tag;
}

// visibleBox works in fractions of the frame; this scales them to the 1920x1080 pixels that box
// rectangles use.
QRectF positionRect(const VideoPosition& position)
{
    const QRectF v = video::visibleBox(position);
    return QRectF(v.x() * 1920.0, v.y() * 1080.0, v.width() * 1920.0, v.height() * 1080.0);
}

QList<Claim> layoutClaims(const InputItem& input)
{
    const LayoutSettings& layout = input.news.layout;
    QList<Claim> claims;
    if (layout.preset.isEmpty())
        return claims;
    // Layer i, box i and box state i describe the same place. There may be more layers than boxes,
    // or fewer states than layers, so both indexes are checked before use.
    for (int i = 0; i < int(input.video.layers.size()); ++i) {
        const VideoLayer& layer = input.video.layers.at(i);
        const bool inBoxes = i < layout.boxes.size();
        if (!layer.visible || (!inBoxes && layer.input.isNull()))
            continue;
        Claim claim;
        // The layer index counting from 0, unlike the "slot" in the JSON, which counts from 1.
        claim.box = i;
        claim.rect = positionRect(layer.position);
        // A layer beyond the layout's boxes has no role of its own and claims its area as a
        // person.
        claim.role = inBoxes ? layout.boxes.at(i).role : BoxRole::Person;
        claim.style = layout.style;
        if (i < layout.boxStates.size()) {
            const BoxState& state = layout.boxStates.at(i);
            // A tag counts only while the layer shows an input, even if its state is on. Without a
            // box state, the tag and label fields keep the Claim defaults.
            claim.nameTag = state.nameTagOn && !layer.input.isNull();
            claim.nameTagWidth = state.nameTagWidth;
            claim.tallNameTag = state.nameTagStacked;
            claim.sourceLabel = state.sourceLabelOn;
            claim.sourceLabelWidth = state.sourceLabelWidth;
        }
        claim.input = input.key;
        claims.append(claim);
    }
    return claims;
}

} // namespace tolv::news
