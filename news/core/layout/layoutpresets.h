#pragma once
// The twelve layout presets and their box geometry on the 1920x1080
// reference frame: the rectangles of a preset in a box style, gap and
// margins profile, the boxes and a new layout made from them, where a face
// belongs in a box (the size target the camera framing aims at) and the
// video position that puts a picture into a box.
//
// Threads: pure functions; the preset and style group tables are built once,
// thread-safe, and handed out read-only.

#include "engine/model/news/newsinput.h"
#include "video/layerpositions.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tolv::news {

struct LayoutPreset {
    QString id;
    QString name; // Korean; shown through the "tolv::news::Layout" catalogue
    QList<BoxRole> roles; // one per box
    LayoutBackground background = LayoutBackground::None; // a new layout's
    int columns = 0; // grid columns; 0 = fixed rectangles
    int rows = 0;
    int speakers = 0; // person-like boxes
    bool talk = false; // a talk layout rather than a material layout
};

// A box style with its margins profile, as the editors offer it.
struct PresetStyleGroup {
    BoxStyle style = BoxStyle::Bleed;
    MarginsProfile profile = MarginsProfile::Auto;
    QString name; // Korean; shown through the "tolv::news::Layout" catalogue

    // "bleed", "card" or "margins," followed by the profile id.
    QString styleValue() const;
};

// Where a face belongs in a box, in reference pixels.
struct SizeTarget {
    bool personLike = false;
    bool boxRelative = false; // the face line and head size follow the box
    double faceY = 0.0;
    double faceSize = 0.0; // target head height
    double centreX = 0.0; // the box centre
    double shift = 0.0; // look room away from the screen centre; 0 if none
    int direction = 0; // 1 (box left of centre), -1 (right of it) or 0
    QRectF box;
    QRectF frame; // the area the framing refers to

    bool operator==(const SizeTarget&) const = default;
};

// The presets in menu order.
const QList<LayoutPreset>& layoutPresets();
// The preset whose id equals the trimmed text in any case, or nullptr. Every
// function below that takes a preset id finds it this way.
const LayoutPreset* layoutPreset(const QString& id);
// The translated name, or the text itself for an unknown id.
QString layoutPresetName(const QString& id);
// p unless auto; auto is tall for "t11" and standard otherwise.
MarginsProfile resolvedProfile(const QString& id, MarginsProfile p);
// Bleed and card fit every preset; margins every one but "single" and "pip".
// False for an unknown id.
bool styleFits(const QString& id, BoxStyle s);
// The gap of the margins style: 2 under three boxes, else 4.
int marginsGap(const QString& id);
// Reads "bleed", "card", "margins" or "margins,<profile>". On success writes
// the style and, for margins when profile is given, the profile (auto when
// none is named); false writes nothing.
bool parseStyleValue(const QString& text, BoxStyle* style, MarginsProfile* profile);

const QList<PresetStyleGroup>& presetStyleGroups();
// The translated name of group i; empty outside 0..3.
QString presetStyleGroupName(int i);
// The ids of the presets that fit group i's style, in table order.
QStringList presetStyleGroupPresets(int i);
// The group a layout's style belongs to: -1 for an unknown preset, 1 card,
// 2 or 3 (tall) for margins on a preset that fits it, else 0.
int presetStyleGroupOf(const QString& id, BoxStyle s, MarginsProfile p);

// The box rectangles of a preset in box order; empty for an unknown id.
QList<QRectF> presetRects(const QString& id, BoxStyle s, int gap, MarginsProfile p);
// The rectangles with the preset's roles: cover, face focus (centre for
// material), a name tag but on material boxes, a border on remote boxes.
QList<LayoutBox> presetBoxes(const QString& id, BoxStyle s, int gap, MarginsProfile p);
// The layer positions of a preset's boxes for the layers tab (gap 8), named
// after the preset; empty for an unknown id.
video::LayerTemplate presetTemplate(const QString& id, BoxStyle s, MarginsProfile p);
// A layout of the preset (of "pm30" for an unknown id) with its default
// background and boxes, bleed, gap 8.
LayoutSettings newLayout(const QString& id);

SizeTarget sizeTarget(BoxRole role, const QRectF& box, BoxStyle s, LayoutFraming f, int boxCount);
// The position that fits a frame-shaped picture into a box: contained and
// centred, or covering it with the picture point `focus` (fractions) as near
// to `target` (reference pixels) as the box allows.
VideoPosition boxPosition(const QRectF& box, BoxFit fit, QPointF focus, QPointF target);

} // namespace tolv::news
