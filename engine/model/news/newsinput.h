#pragma once
// The news records of an input item: the per-input news settings (person,
// source label, multi-box layout). The quote card record is
// engine/model/news/quotecard.h, the news bar settings
// engine/model/news/newsbarsettings.h (its words in engine/model/news/newsbaritems.h).
//
// Threads: plain values and pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

namespace tolv::news {

enum class LayoutBackground : qint32 { None = 0, Graphic = 1, Blur = 2, Studio = 3, Solid = 4 };
enum class BoxRole : qint32 { Person = 0, Material = 1, Remote = 2 };
enum class BoxStyle : qint32 { Bleed = 0, Card = 1, Margins = 2 };
enum class MarginsProfile : qint32 { Auto = 0, Standard = 1, Tall = 2 };
enum class LayoutFraming : qint32 { MCU = 0, MS = 1, CU = 2 };
enum class NameTagRule : qint32 { Auto = 0, Always = 1, Timed = 2 };
enum class BoxFit : qint32 { Cover = 0, Contain = 1 };
enum class BoxFocus : qint32 { Face = 0, Centre = 1, Custom = 2 };

enum class LayoutEnter : qint32 { Grow = 0, Slide = 1 };
enum class LayoutExit : qint32 { Shrink = 0, Slide = 1 };

// The short ASCII ids of the layout enumerations; an out-of-range value
// gives the id of value 0. The parse functions trim the text, compare it with
// the ids without regard to case and, on a match, write the value and return
// true; any other text returns false and leaves *out alone.
QString backgroundId(LayoutBackground value);
bool parseBackground(const QString& text, LayoutBackground* out);
QString boxRoleId(BoxRole value);
bool parseBoxRole(const QString& text, BoxRole* out);
QString boxStyleId(BoxStyle value);
bool parseBoxStyle(const QString& text, BoxStyle* out);
QString marginsProfileId(MarginsProfile value);
bool parseMarginsProfile(const QString& text, MarginsProfile* out);
QString framingId(LayoutFraming value);
bool parseFraming(const QString& text, LayoutFraming* out);
QString nameTagRuleId(NameTagRule value);
bool parseNameTagRule(const QString& text, NameTagRule* out);

// One box of a multi-box layout, in 1920x1080 reference pixels. Equality
// compares the rectangle and the focus point fuzzily (QRectF and QPointF).
struct LayoutBox {
    BoxRole role = BoxRole::Person;
    QRectF rect;
    BoxFit fit = BoxFit::Cover;
    BoxFocus focus = BoxFocus::Face;
    QPointF focusPoint = QPointF(0.5, 403.0 / 1080.0);
    QString person;
    bool nameTag = true;
    bool border = false;

    // The focus point in use: (0.5, 0.5) for centre, the custom point
    // limited to 0..1 for custom, (0.5, 403/1080) for face.
    QPointF focusIn() const;
    bool operator==(const LayoutBox&) const = default;
};

// Per-box on-air state written by the layout frame tick; never saved.
struct BoxState {
    bool nameTagOn = false;
    double nameTagWidth = 0.0;
    bool nameTagStacked = false;
    bool sourceLabelOn = false;
    double sourceLabelWidth = 0.0;
    bool operator==(const BoxState&) const = default;
};

// The multi-box layout of one input; an empty preset means no layout.
struct LayoutSettings {
    QString preset;
    BoxStyle style = BoxStyle::Bleed;
    MarginsProfile marginsProfile = MarginsProfile::Auto;
    int gap = 8;
    LayoutBackground background = LayoutBackground::Graphic;
    QUuid backgroundInput;
    QColor backgroundColour;  // invalid = none set
    LayoutFraming framing = LayoutFraming::MCU;
    bool nameTags = true;
    NameTagRule tagRule = NameTagRule::Auto;
    int tagSeconds = 8;
    bool divider = false;
    LayoutEnter enter = LayoutEnter::Grow;
    LayoutExit exit = LayoutExit::Shrink;
    int duration = 600;  // ms
    QList<LayoutBox> boxes;  // at most 10
    QList<QUuid> people;
    QList<QUuid> material;
    QList<QList<QUuid>> peopleLists;
    QList<QList<QUuid>> materialLists;
    int materialFade = 300;  // ms
    QList<BoxState> boxStates;  // runtime only; not compared

    bool operator==(const LayoutSettings& o) const
    {
        return preset == o.preset && style == o.style && marginsProfile == o.marginsProfile
            && gap == o.gap && background == o.background && backgroundInput == o.backgroundInput
            && backgroundColour == o.backgroundColour && framing == o.framing
            && nameTags == o.nameTags && tagRule == o.tagRule && tagSeconds == o.tagSeconds
            && divider == o.divider && enter == o.enter && exit == o.exit
            && duration == o.duration && boxes == o.boxes && people == o.people
            && material == o.material && peopleLists == o.peopleLists
            && materialLists == o.materialLists && materialFade == o.materialFade;
    }
};

// What a box continues from an earlier layout: its input and its person.
struct PairKey {
    QUuid input;
    QString person;
    bool operator==(const PairKey&) const = default;
};

// What a source label says the pictures are. The ids, words and the order
// of the kinds are the news source labels' (news/core/sourcelabel.h).
enum class SourceKind : qint32 {
    None = 0,
    Footage = 1,
    Courtesy = 2,
    Source = 3,
    Reenactment = 4,
    Staged = 5,
    Ai = 6, // its label shows unless hiding it was confirmed
    Cctv = 7,
    Viewer = 8,
};

enum class DateStyle : qint32 { Absolute = 0, Relative = 1, Hidden = 2, Custom = 3 };

// A partial date; 0 marks a part that is not given.
struct SourceDate {
    int year = 0; // 1900..2999; 0 = no date
    int month = 0; // 1..12; 0 = year only
    int day = 0; // 1..31 with a month; 0 = year and month only

    bool operator==(const SourceDate&) const = default;
};

enum class MaskShape : qint32 { Rect = 0, Ellipse = 1 };
enum class MaskStyle : qint32 { Gaussian = 0, Mosaic = 1, Solid = 2 };

// An area of the input's picture hidden by blur, mosaic or a fill.
struct SourceMask {
    MaskShape shape = MaskShape::Rect;
    MaskStyle style = MaskStyle::Mosaic;
    double x = 0.4; // fractions of the picture, inside it
    double y = 0.4;
    double w = 0.2;
    double h = 0.2;
    double amount = 0.0; // 0..200; 0 = the style's default
    QColor colour = QColor(0, 0, 0); // of a Solid mask
    bool enabled = true;
    QString name; // at most 24

    bool operator==(const SourceMask&) const = default;
};

enum class LabelMode : qint32 {
    Auto = 0, // shown when a kind is set
    Show = 1, // shown when anything is set
    Hide = 2,
};

// The source label and masks of an input. Lengths in UTF-16 code units.
struct SourceInfo {
    SourceKind kind = SourceKind::None;
    QString provider; // trimmed, at most 16
    SourceDate date;
    DateStyle dateStyle = DateStyle::Absolute;
    QString dateText; // shown for the Custom date style; trimmed, at most 24
    QString author; // trimmed, at most 20; stored, not shown
    QString url; // trimmed; stored, not shown
    QList<SourceMask> masks; // at most 16
    LabelMode label = LabelMode::Auto;
    bool aiHideConfirmed = false; // only ever true for an Ai kind with label Hide

    bool operator==(const SourceInfo&) const = default;
};

struct InputNews {
    QString person;  // id of a person of the production
    SourceInfo source;
    LayoutSettings layout;
    bool operator==(const InputNews&) const = default;
};

// True for every role but material.
bool boxIsPersonLike(BoxRole role);
// The number of boxes before box i of the same kind (material or
// person-like); 0 when i is 0 or negative. i must lie inside the list.
int boxCastIndex(const QList<LayoutBox>& boxes, int i);
// A copy of the prepared source list of box i; empty when i is outside the
// boxes or the list has no entry for it.
QList<QUuid> boxList(const LayoutSettings& layout, int i);
// The prepared source list of box i, for changing; the outer list is first
// extended with empty lists up to the box's entry. i must lie inside the
// boxes.
QList<QUuid>& boxListRef(LayoutSettings& layout, int i);
// The index of the last rectangle that contains p, or -1.
int boxAt(const QList<QRectF>& rects, QPointF p);
// True exactly for the gaps 0, 4, 8 and 16.
bool validGap(int gap);
// The head height in reference pixels a person box aims for at full height:
// 0.30 (MCU), 0.22 (MS) or 0.40 (CU) of 764.
double framingHead(LayoutFraming framing);

} // namespace tolv::news
