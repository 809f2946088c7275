/*
 * Holds the table of layout presets and computes from it where boxes lie and how pictures and
 * faces sit in them. An id is looked up in the table, presetRects picks the geometry for the
 * style, and presetBoxes joins the rectangles with the preset's roles. From there sizeTarget gives
 * the place and size of a face, and boxPosition turns a box and a target point into zoom, pan and
 * crop. Rectangles are in 1920x1080 pixels and positions in fractions of the frame. The tables are
 * constant once built, and unknown ids give empty or fallback results.
 */
#include "news/core/layout/layoutpresets.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

constexpr double kWidth = 1920.0;
constexpr double kHeight = 1080.0;
const QRectF kFrame(0.0, 0.0, kWidth, kHeight);
// The area inset cards keep to.
const QRectF kCardArea(96.0, 128.0, 1728.0, 756.0);
// The margins band: its top and its standard and tall heights.
constexpr double kBandTop = 116.0;
// With the top at 116 the band ends at 828 or, when tall, at 904.
constexpr double kBandStandard = 712.0;
constexpr double kBandTall = 788.0;
// The face line of a full-height box and the height the framing refers to.
constexpr double kFaceLine = 403.0;
// The framing area runs from 128 to 892, and the face line at 403 lies 0.36 of the way down it.
constexpr double kFramingTop = 128.0;
constexpr double kFramingHeight = 764.0;
// A box counts as full height from 0.9 of the frame, as band height from 0.9
// of the framing height.
constexpr double kFullHeight = 972.0;
// Both band heights, 712 and 788, lie between the two limits, which is how sizeTarget recognises a
// box that fills the band. Changing a band height needs a look at these limits.
constexpr double kBandHeight = 687.6;

// Has to equal the context in the QT_TRANSLATE_NOOP entries below; with another one the lookup
// finds nothing and the source text is shown.
const char* const kContext = "tolv::news::Layout";

QString translated(const QString& name)
{
    return QCoreApplication::translate(kContext, name.toUtf8().constData());
}

// Halves away from zero.
double roundAway(double v)
{
    return std::round(v);
}

// Splits an area into columns x rows cells, gap apart, row by row.
QList<QRectF> grid(const QRectF& area, int columns, int rows, int gap)
{
    // Three columns on 1920 with gap 8 have a pitch of 642.67 and give 0 to 635, 643 to 1277 and
    // 1285 to 1920. The widths differ by a pixel, but the gaps are exact and the last cell ends on
    // the area's edge.
    QList<QRectF> cells;
    if (columns < 1 || rows < 1)
        return cells;
    // Adding one gap to the width lets every cell own a gap on its right; the last one falls
    // outside the area.
    const double pitchX = (area.width() + gap) / columns;
    const double pitchY = (area.height() + gap) / rows;
    for (int r = 0; r < rows; ++r) {
        // A cell's end and the next one's start come from the same rounded product, so rounding
        // neither adds up nor changes the gap.
        const double y0 = area.y() + roundAway(pitchY * r);
        const double y1 = area.y() + roundAway(pitchY * (r + 1)) - gap;
        for (int c = 0; c < columns; ++c) {
            const double x0 = area.x() + roundAway(pitchX * c);
            const double x1 = area.x() + roundAway(pitchX * (c + 1)) - gap;
            cells.append(QRectF(x0, y0, x1 - x0, y1 - y0));
        }
    }
    return cells;
}

// The rectangles of the margins style on a preset that fits it.
QList<QRectF> marginsRects(const LayoutPreset& preset, MarginsProfile p)
{
    // The layout's own gap plays no part in this style; the spacing comes from marginsGap.
    const double h = resolvedProfile(preset.id, p) == MarginsProfile::Tall ? kBandTall : kBandStandard;
    const double e = marginsGap(preset.id);
    const QRectF band(0.0, kBandTop, kWidth, h);
    if (preset.columns > 0)
        return grid(band, preset.columns, preset.rows, int(e));
    const QString& id = preset.id;
    // Here the two boxes become equal halves, 0 to 959 and 961 to 1920, unlike the uneven pair in
    // fixedRects.
    if (id == QLatin1String("remote11"))
        return grid(band, 2, 1, int(e));
    // With three roles the gap is 4: the first box ends at 768, the others start at 772. In the
    // standard band they are 354 high each, at 116 and 474.
    if (id == QLatin1String("remote12"))
        return QList<QRectF>{QRectF(0.0, kBandTop, 768.0, h)}
            + grid(QRectF(768.0 + e, kBandTop, 1152.0 - e, h), 1, 2, int(e));
    // In the four mixed presets the person's column gives up the gap and the material keeps its
    // full width. For pm30 the person gets 574 and the material 1344, from 576 on.
    if (id == QLatin1String("pm30"))
        return {QRectF(0.0, kBandTop, 576.0 - e, h), QRectF(576.0, kBandTop, 1344.0, h)};
    if (id == QLatin1String("pm40"))
        return {QRectF(0.0, kBandTop, 768.0 - e, h), QRectF(768.0, kBandTop, 1152.0, h)};
    if (id == QLatin1String("mp70"))
        return {QRectF(0.0, kBandTop, 1344.0, h), QRectF(1344.0 + e, kBandTop, 576.0 - e, h)};
    if (id == QLatin1String("mp60"))
        return {QRectF(0.0, kBandTop, 1152.0, h), QRectF(1152.0 + e, kBandTop, 768.0 - e, h)};
    return {};
}

// The fixed rectangles of the presets that are no grid.
QList<QRectF> fixedRects(const QString& id)
{
    // The order of the rectangles has to follow the roles in layoutPresets, as presetBoxes joins
    // them by index. In mp70 and mp60 the material therefore comes first.
    if (id == QLatin1String("single"))
        return {kFrame};
    if (id == QLatin1String("pm30"))
        return {QRectF(0, 0, 576, 1080), QRectF(640, 173, 1184, 666)};
    if (id == QLatin1String("pm40"))
        return {QRectF(0, 0, 768, 1080), QRectF(800, 218, 1024, 576)};
    if (id == QLatin1String("mp70"))
        return {QRectF(96, 173, 1184, 666), QRectF(1344, 0, 576, 1080)};
    if (id == QLatin1String("mp60"))
        return {QRectF(96, 218, 1024, 576), QRectF(1152, 0, 768, 1080)};
    if (id == QLatin1String("pip"))
        return {kFrame, QRectF(1248, 128, 576, 324)};
    if (id == QLatin1String("remote11"))
        return {QRectF(0, 0, 956, 1080), QRectF(1012, 278, 812, 457)};
    if (id == QLatin1String("remote12"))
        return {QRectF(0, 0, 768, 1080), QRectF(832, 150, 992, 320), QRectF(832, 494, 992, 320)};
    // Grid presets end here too; presetRects handles them before it asks for fixed rectangles.
    return {};
}

} // namespace

// Gives a text in the form parseStyleValue reads. Only margins carries a profile, since the parser
// refuses one after another style.
QString PresetStyleGroup::styleValue() const
{
    switch (style) {
    case BoxStyle::Card:
        return QStringLiteral("card");
    case BoxStyle::Margins:
        return QStringLiteral("margins,") + marginsProfileId(profile);
    default:
        return QStringLiteral("bleed");
    }
}

// Built on the first call and constant afterwards, so pointers into the list stay valid while the
// program runs. Names are kept as source text and translated when asked for, so they can follow a
// change of language.
const QList<LayoutPreset>& layoutPresets()
{
    using R = BoxRole;
    using B = LayoutBackground;
    constexpr R P = R::Person;
    constexpr R M = R::Material;
    constexpr R X = R::Remote;
    // After the background come columns, rows, speakers and the talk flag. Columns of 0 mean that
    // the preset is no grid and needs its rectangles in fixedRects and, if it takes margins, in
    // marginsRects.
    static const QList<LayoutPreset> presets{
        {QStringLiteral("single"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "단독")), {P}, B::None, 0, 0, 1, true},
        {QStringLiteral("pm30"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "사람 + 자료 30/70")), {P, M}, B::Graphic, 0, 0, 1, false},
        {QStringLiteral("pm40"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "사람 + 자료 40/60")), {P, M}, B::Graphic, 0, 0, 1, false},
        {QStringLiteral("mp70"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "자료 + 사람 70/30")), {M, P}, B::Graphic, 0, 0, 1, false},
        {QStringLiteral("mp60"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "자료 + 사람 60/40")), {M, P}, B::Graphic, 0, 0, 1, false},
        {QStringLiteral("t11"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "1:1")), {P, P}, B::Solid, 2, 1, 2, true},
        {QStringLiteral("t111"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "1:1:1")), {P, P, P}, B::Solid, 3, 1, 3, true},
        {QStringLiteral("t1111"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "1:1:1:1")), {P, P, P, P}, B::Solid, 4, 1, 4, true},
        {QStringLiteral("g22"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "2×2")), {P, P, P, P}, B::Solid, 2, 2, 4, true},
        {QStringLiteral("pip"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "PiP")), {P, X}, B::None, 0, 0, 2, true},
        {QStringLiteral("remote11"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "스튜디오 + 원격")), {P, X}, B::Graphic, 0, 0, 2, true},
        {QStringLiteral("remote12"), QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "스튜디오 + 원격 2")), {P, X, X}, B::Graphic, 0, 0, 3, true},
    };
    return presets;
}

// Finds a preset by id, ignoring case and outer spaces; null for an unknown id. The caller does
// not own the result.
const LayoutPreset* layoutPreset(const QString& id)
{
    const QString key = id.trimmed();
    for (const LayoutPreset& preset : layoutPresets()) {
        if (preset.id.compare(key, Qt::CaseInsensitive) == 0)
            return &preset;
    }
    return nullptr;
}

// An unknown id is returned as it is, so there is still something to show.
QString layoutPresetName(const QString& id)
{
    const LayoutPreset* preset = layoutPreset(id);
    return preset ? translated(preset->name) : id;
}

// An explicit profile wins. Auto means tall for t11 and standard for the rest, unknown ids
// included.
MarginsProfile resolvedProfile(const QString& id, MarginsProfile p)
{
    if (p != MarginsProfile::Auto)
        return p;
    const LayoutPreset* preset = layoutPreset(id);
    return preset && preset->id == QLatin1String("t11") ? MarginsProfile::Tall : MarginsProfile::Standard;
}

bool styleFits(const QString& id, BoxStyle s)
{
    const LayoutPreset* preset = layoutPreset(id);
    if (!preset)
        return false;
    if (s != BoxStyle::Margins)
        return true;
    // These two contain a box that fills the whole frame, and marginsRects has no rectangles for
    // them.
    return preset->id != QLatin1String("single") && preset->id != QLatin1String("pip");
}

// Two pixels for presets with one or two boxes, four from three boxes on; an unknown id also gets
// four.
int marginsGap(const QString& id)
{
    const LayoutPreset* preset = layoutPreset(id);
    return preset && preset->roles.size() < 3 ? 2 : 4;
}

// Reads "card" or "margins,tall" and writes the outputs only on success. "margins" alone gives
// Auto, while "card,tall" fails. For a style other than margins *profile is left alone, so the
// caller's value stays; profile may be null, style may not.
bool parseStyleValue(const QString& text, BoxStyle* style, MarginsProfile* profile)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString head = comma < 0 ? text : text.left(comma);
    const QString rest = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
    BoxStyle s = BoxStyle::Bleed;
    if (!parseBoxStyle(head, &s))
        return false;
    MarginsProfile p = MarginsProfile::Auto;
    if (!rest.isEmpty() && (s != BoxStyle::Margins || !parseMarginsProfile(rest, &p)))
        return false;
    *style = s;
    if (profile && s == BoxStyle::Margins)
        *profile = p;
    return true;
}

// The order matters: presetStyleGroupOf returns these positions as plain numbers, so moving or
// inserting a group means changing it too.
const QList<PresetStyleGroup>& presetStyleGroups()
{
    static const QList<PresetStyleGroup> groups{
        {BoxStyle::Bleed, MarginsProfile::Auto, QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "꽉 채움"))},
        {BoxStyle::Card, MarginsProfile::Auto, QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "카드형"))},
        {BoxStyle::Margins, MarginsProfile::Standard,
         QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "위아래 여백 · 표준"))},
        {BoxStyle::Margins, MarginsProfile::Tall,
         QString::fromUtf8(QT_TRANSLATE_NOOP("tolv::news::Layout", "위아래 여백 · 높은형"))},
    };
    return groups;
}

QString presetStyleGroupName(int i)
{
    const QList<PresetStyleGroup>& groups = presetStyleGroups();
    // An index out of range gives an empty name, so the -1 of presetStyleGroupOf can be passed in.
    return i >= 0 && i < groups.size() ? translated(groups.at(i).name) : QString();
}

QStringList presetStyleGroupPresets(int i)
{
    const QList<PresetStyleGroup>& groups = presetStyleGroups();
    QStringList ids;
    if (i < 0 || i >= groups.size())
        return ids;
    // Keeps table order. Both margins groups leave out single and pip and so list ten of the
    // twelve presets.
    for (const LayoutPreset& preset : layoutPresets()) {
        if (styleFits(preset.id, groups.at(i).style))
            ids.append(preset.id);
    }
    return ids;
}

int presetStyleGroupOf(const QString& id, BoxStyle s, MarginsProfile p)
{
    if (!layoutPreset(id))
        return -1;
    if (s == BoxStyle::Card)
        return 1;
    // Margins on a preset that cannot take it falls through to group 0, in line with presetRects,
    // which then uses the full-frame geometry. With Auto, t11 lands in group 3 and other fitting
    // presets in 2.
    if (s == BoxStyle::Margins && styleFits(id, s))
        return resolvedProfile(id, p) == MarginsProfile::Tall ? 3 : 2;
    return 0;
}

// The gap matters only for grid presets in the bleed and card styles; margins has its own, and
// fixed rectangles have theirs built in.
QList<QRectF> presetRects(const QString& id, BoxStyle s, int gap, MarginsProfile p)
{
    const LayoutPreset* preset = layoutPreset(id);
    if (!preset)
        return {};
    if (s == BoxStyle::Margins && styleFits(id, s))
        return marginsRects(*preset, p);
    // A negative gap counts as 0, since it would make the cells overlap.
    if (preset->columns > 0)
        return grid(s == BoxStyle::Card ? kCardArea : kFrame, preset->columns, preset->rows, std::max(gap, 0));
    QList<QRectF> rects = fixedRects(preset->id);
    // Cutting to the card area trims only what reaches outside it. In pm30 the person's box
    // becomes 480x756 at (96, 128), while the material at (640, 173) already lies inside and
    // stays.
    if (s == BoxStyle::Card) {
        for (QRectF& r : rects)
            r = r.intersected(kCardArea);
    }
    return rects;
}

QList<LayoutBox> presetBoxes(const QString& id, BoxStyle s, int gap, MarginsProfile p)
{
    const LayoutPreset* preset = layoutPreset(id);
    if (!preset)
        return {};
    const QList<QRectF> rects = presetRects(id, s, gap, p);
    QList<LayoutBox> boxes;
    // Stops at the shorter list, so a preset without rectangles gives no boxes instead of reading
    // past the end.
    const qsizetype n = std::min(rects.size(), preset->roles.size());
    for (qsizetype i = 0; i < n; ++i) {
        LayoutBox box;
        box.role = preset->roles.at(i);
        box.rect = rects.at(i);
        // Role defaults: material is centred and untagged, people and remotes are placed by the
        // face and tagged, and only remotes get a border.
        box.focus = box.role == BoxRole::Material ? BoxFocus::Centre : BoxFocus::Face;
        box.nameTag = box.role != BoxRole::Material;
        box.border = box.role == BoxRole::Remote;
        boxes.append(box);
    }
    return boxes;
}

video::LayerTemplate presetTemplate(const QString& id, BoxStyle s, MarginsProfile p)
{
    const LayoutPreset* preset = layoutPreset(id);
    if (!preset)
        return {};
    video::LayerTemplate layers;
    layers.name = preset->id;
    // Uses a fixed gap of 8, the same as newLayout and the fallback in layoutFromJson.
    const QList<LayoutBox> boxes = presetBoxes(id, s, 8, p);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const LayoutBox& box = boxes.at(i);
        const QRectF& r = box.rect;
        // The point of the frame, in pixels, where the picture's focus should land; material keeps
        // the box centre.
        QPointF target = r.center();
        if (box.role != BoxRole::Material && box.focus != BoxFocus::Centre) {
            // The framing's face line, with the look room away from the
            // screen centre; the framing itself plays no part here.
            const SizeTarget t = sizeTarget(box.role, r, s, LayoutFraming::MCU, int(boxes.size()));
            // For the left box of t11 in bleed, 956 wide, the centre is 478 and the shift 57.36,
            // so the face goes to x 420.64 on the face line at 403.
            target = QPointF(t.centreX - t.direction * t.shift, t.faceY);
        }
        layers.positions.append({int(i) + 1, boxPosition(r, box.fit, box.focusIn(), target)});
    }
    return layers;
}

LayoutSettings newLayout(const QString& id)
{
    const LayoutPreset* preset = layoutPreset(id);
    // An unknown id falls back to pm30, so the result always has boxes. The second lookup is not
    // checked, so pm30 has to stay in the table.
    if (!preset)
        preset = layoutPreset(QStringLiteral("pm30"));
    LayoutSettings layout;
    layout.preset = preset->id;
    layout.background = preset->background;
    layout.boxes = presetBoxes(preset->id, BoxStyle::Bleed, 8, MarginsProfile::Auto);
    return layout;
}

// Works out where a face belongs in a box and how large it is. Three cases follow: a box filling
// the margins band, a box framed by its own size, and a full-height box. The order counts, because
// the second case would also catch the band boxes, being lower than the full-height limit.
SizeTarget sizeTarget(BoxRole role, const QRectF& box, BoxStyle s, LayoutFraming f, int boxCount)
{
    const double head = framingHead(f);
    const double h = box.height();
    SizeTarget t;
    t.personLike = boxIsPersonLike(role);
    t.centreX = box.x() + box.width() / 2.0;
    t.box = box;
    if (s == BoxStyle::Margins && role != BoxRole::Remote && h >= kBandHeight && h < kFullHeight) {
        // A box as tall as the margins band: the full-height framing scaled
        // to the box.
        t.faceY = box.y() + h * (kFaceLine - kFramingTop) / kFramingHeight;
        t.faceSize = head * h / kFramingHeight;
        t.frame = box;
    } else if (role == BoxRole::Remote || s == BoxStyle::Card || h < kFullHeight) {
        // Covers remotes, cards and low boxes, such as the cells of g22 in margins. For the remote
        // box of remote11, 457 high from 278, the face line is 451.7 and the face 0.68 of the head
        // size. Returning here leaves such boxes without look room.
        t.boxRelative = true;
        t.faceY = box.y() + 0.38 * h;
        t.faceSize = head * (0.34 * h) / 229.2;
        t.frame = box;
        return t;
    } else {
        t.faceY = kFaceLine;
        t.faceSize = head;
        t.frame = QRectF(box.x(), kFramingTop, box.width(), kFramingHeight);
    }
    // Look room: a face in a box off the screen centre looks into the frame.
    if (t.personLike && boxCount >= 2) {
        // Boxes centred within 96 pixels of the middle get no shift, such as the middle one of
        // t111. Direction is 1 left of the centre and -1 right of it; callers subtract direction
        // times shift, which moves the face outwards.
        const double d = t.centreX - kWidth / 2.0;
        if (std::abs(d) >= 96.0) {
            t.direction = d < 0.0 ? 1 : -1;
            t.shift = 0.06 * box.width();
        }
    }
    return t;
}

// Places a picture that would fill the frame at zoom 1. Here e and f are the box's corner and size
// as fractions of the frame, and m is the corner of the zoomed picture. One zoom serves both axes,
// so the picture is not distorted.
VideoPosition boxPosition(const QRectF& box, BoxFit fit, QPointF focus, QPointF target)
{
    VideoPosition pos = video::defaultLayerPosition();
    const QPointF e(box.x() / kWidth, box.y() / kHeight);
    const QPointF f(box.width() / kWidth, box.height() / kHeight);
    double zoom = 0.0;
    QPointF m;
    if (fit == BoxFit::Contain) {
        // Contain takes the smaller ratio and centres the whole picture, ignoring focus and
        // target. A 960x1080 box at the left edge gives zoom 0.5 and m at (0, 0.25).
        zoom = std::min(f.x(), f.y());
        if (zoom <= 0.0)
            return pos;
        m = e + f / 2.0 - QPointF(zoom, zoom) / 2.0;
    } else {
        zoom = std::max(f.x(), f.y());
        // A box without any size returns the default position, which also avoids dividing by zero
        // in the crop.
        if (zoom <= 0.0)
            return pos;
        // Solves m + zoom * focus = target. For a 956x1080 box at the origin, zoom is 1; focus
        // (0.5, 0.4) and target (420.64, 403) give u = (-0.281, -0.027). The horizontal value is
        // within its range of -0.502 to 0 and stays; the vertical one has no room and becomes 0,
        // so the face misses its line slightly rather than leaving a strip of the box empty.
        const QPointF u(target.x() / kWidth - zoom * focus.x(), target.y() / kHeight - zoom * focus.y());
        // Keep the picture over the whole box.
        m = QPointF(std::clamp(u.x(), e.x() + f.x() - zoom, e.x()), std::clamp(u.y(), e.y() + f.y() - zoom, e.y()));
        pos.crop = true;
        // The box's edges as fractions of the picture, so that nothing shows outside the box. In
        // the example above the crop runs from 0.281 to 0.779 across and from 0 to 1 down.
        pos.cropX1 = std::clamp((e.x() - m.x()) / zoom, 0.0, 1.0);
        pos.cropY1 = std::clamp((e.y() - m.y()) / zoom, 0.0, 1.0);
        pos.cropX2 = std::clamp((e.x() + f.x() - m.x()) / zoom, 0.0, 1.0);
        pos.cropY2 = std::clamp((e.y() + f.y() - m.y()) / zoom, 0.0, 1.0);
    }
    pos.zoomX = zoom;
    pos.zoomY = zoom;
    // Pan is twice the distance of the picture's centre from the frame's, so 1 moves it by half a
    // frame. The vertical sign is turned round: a positive panY moves the picture up, while m
    // counts downwards. In the example panX is 2 * (0.219 - 0.5) = -0.562.
    pos.panX = 2.0 * (m.x() + zoom / 2.0 - 0.5);
    pos.panY = 2.0 * (0.5 - (m.y() + zoom / 2.0));
    return pos;
}

} // namespace tolv::news
