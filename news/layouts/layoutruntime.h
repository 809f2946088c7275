#pragma once
// The runtime state of the layout inputs: what is not part of a layout's
// saved settings but animates and draws it. Per layout input the pictures
// leaving the screen, when each box finished moving, the name-tag timers, the
// background cross-fade and the drawing state the layout painters read; for
// the whole production the size guides switch, the placement counter and the
// measurer of the name tags. Nothing here is saved: after a restart every
// layout input starts from the initial values.
//
// Threads: plain values, owned by the layout area on the GUI thread.

#include "engine/model/inputvideo.h"
#include "engine/model/news/newsinput.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/text/textmeasure.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QUuid>

#include <array>

namespace tolv::news {

constexpr int kLayoutSlots = 10;

// The switch and timing of one box's name tag.
struct NameTagTimer {
    bool on = false;
    qint64 since = -1; // ms of the last switch
    int inMs = 320;
    int outMs = 160;
    bool operator==(const NameTagTimer&) const = default;
};

// A picture leaving the screen.
struct LeavingBox {
    QUuid input;
    VideoPosition from;
    VideoPosition to;
    qint64 start = 0; // ms
    int durationMs = 0;
    bool fade = false; // it fades out while it moves
    LayerCurve curve = LayerCurve::EaseInOut;
    bool operator==(const LeavingBox&) const = default;
};

// One name tag to paint, in reference pixels.
struct NameTagDraw {
    int box = 0; // 0-based
    QRectF rect;
    NameTagLayout tag;
    double opacity = 0.0;
    double barReveal = 1.0;
    double panelReveal = 1.0;
    double textReveal = 1.0;
    bool operator==(const NameTagDraw&) const = default;
};

// What the layout pictures of one input show.
struct LayoutDraw {
    QList<NameTagDraw> tags; // in box order
    QRectF tagBounds; // union of the tags' rectangles
    bool animating = false;
    LayoutBackground background = LayoutBackground::Graphic;
    LayoutBackground oldBackground = LayoutBackground::None; // while a cross-fade runs
    QColor colour; // the layout's background colour; invalid = none
    bool crossfading = false;
    bool divider = false;
    QList<QRectF> boxRects; // per claimed box
    QList<SizeTarget> targets; // per claimed box

    // Every field, floating-point values exactly.
    bool operator==(const LayoutDraw&) const = default;
};

// What a box's name tag was last fitted from.
struct TagFit {
    QString name;
    QString title;
    QString shortTitle;
    double room = -1.0; // the width it had; -1 = never fitted
    bool operator==(const TagFit&) const = default;
};

// The record of one layout input.
struct LayoutInputState {
    QList<LeavingBox> leaving;
    std::array<qint64, kLayoutSlots> moveEnds{}; // ms, per box
    std::array<bool, kLayoutSlots> hiddenByMove{};
    std::array<double, kLayoutSlots> grantLevels{};
    int tagOutAfterMoveMs = 120;
    int tagInAfterMoveMs = 200;
    std::array<NameTagTimer, kLayoutSlots> tagTimers{};
    std::array<QUuid, kLayoutSlots> lastInputs{};
    std::array<QString, kLayoutSlots> lastPersons{};
    std::array<NameTagLayout, kLayoutSlots> tagLayouts{};
    std::array<TagFit, kLayoutSlots> tagFits{}; // what tagLayouts were fitted from
    qint64 tagsSince = -1; // ms; -1 = not set
    bool wasOnAir = false;
    LayoutBackground oldBackground = LayoutBackground::None;
    QUuid oldBackgroundInput;
    QUuid oldBlurSource;
    qint64 backgroundFadeStart = -1; // ms; -1 = no cross-fade
    int backgroundFadeMs = 0;
    QString themeKey; // accent and radius the borders were last made with
    LayoutDraw draw;
};

// The kinds of layout picture.
enum class LayoutPart : int { Graphic = 0, Solid = 1, Tint = 2, Tags = 3, Guides = 4 };

// The layout runtime of an engine.
struct LayoutRuntime {
    QHash<QUuid, LayoutInputState> states;
    bool sizeGuides = false;
    qint64 batch = 1; // placement counter
    FontMeasurer measurer;
    qint64 drawRevision = 0;
    bool drawDirty = false;

    // The input's record, made with the initial values when there is none.
    LayoutInputState& stateFor(const QUuid& input) { return states[input]; }
};

} // namespace tolv::news
