#pragma once
// The on-air coordinator: several news elements share one screen (the top
// band with programme bug, topic tag, channel bug and the picture's source
// label; the headline in one of three placements; the ticker and its floor;
// speech and live captions; a comment card; a full-frame quote card; the
// sign-language window; and per box of a multi-box layout or boxed quote card
// a name tag, a source label and a text box). coordinate is one pure
// function from what is on air on a bus (OnAirState) to where each element
// goes on the 1920x1080 reference frame (RegionMap), so that none collides
// with another.
//
// GraphicsDirector moves the programme's map from the old result to a new
// one over time (rectangles glide, new regions fade in where they will
// stand, vanishing ones fade out where they stood) and holds the map of the
// moment for the painters.
//
// All rectangles are (x, y, w, h) in reference pixels, y downwards; "empty"
// is (0, 0, 0, 0).
//
// Threads: plain values and pure functions, any thread; a director belongs
// to one thread (the engine's news runtime, on the GUI thread).

#include "engine/model/news/newsinput.h"
#include "news/core/newsgrid.h"
#include "news/core/signwindow.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace tolv {

struct InputItem;

namespace news {

// How an input shows on the bus being coordinated.
struct ClaimContext {
    double weight = 0.0; // how much of it is seen, 0 to 1; 0 or less: not on air
    bool fullFrame = false;
    QRectF rect; // where its picture is when it does not fill the frame
    bool program = false; // the bus is the programme (else the preview)

    bool operator==(const ClaimContext&) const = default;
};

// A box on screen that asks for its own name tag, source label and text box.
struct Claim {
    int box = -1; // the layout box it stands for (0-based); -1 for other claims
    QRectF rect;
    BoxRole role = BoxRole::Person;
    BoxStyle style = BoxStyle::Bleed;
    bool nameTag = false;
    double nameTagWidth = 0.0; // 0 = as wide as the box allows
    bool tallNameTag = false; // two lines, 88 pixels high instead of 60
    bool textBox = false;
    bool sourceLabel = false;
    double sourceLabelWidth = 0.0; // the laid-out label's width; 0 = 240
    QUuid input;

    bool operator==(const Claim&) const = default;
};

// What is on air on one bus.
struct OnAirState {
    SafeProfile safeProfile = SafeProfile::Online;
    bool ticker = false;
    bool programmeBug = false;
    bool topicTag = false;
    bool channelBug = false;
    double programmeBugWidth = 200.0;
    double channelBugWidth = 160.0;
    double topicWidth = 0.0; // 0 = as wide as there is room
    int headline = 0; // 0 none, 1 one line, 2 two lines
    HeadlinePlacement headlinePlacement = HeadlinePlacement::Bottom;
    AttachRow headlineRow = AttachRow::B;
    bool tickerAttached = false;
    AttachRow tickerRow = AttachRow::B;
    bool quoteHidesHeadline = false;
    bool caption = false;
    int captionLines = 2;
    bool liveCaption = false;
    SignSettings sign;
    bool quote = false;
    bool comment = false;
    QSizeF commentSize{640.0, 160.0};
    QList<Claim> claims;
    bool sourceLabel = false; // a full-frame picture shows a source label
    double sourceLabelWidth = 0.0; // the widest such label
    bool breaking = false;
    bool quoteMorePages = false; // a quote card on the programme has pages left

    bool operator==(const OnAirState&) const = default;
};

// One element's place. The rectangle is kept while invisible, so that the
// element can fade and move from there.
struct Region {
    bool visible = false;
    QRectF rect;
    int layer = 0; // stacking order, higher on top
    double opacity = 0.0;
    QList<QRectF> cutouts; // areas its graphic leaves clear (the sign window)

    bool operator==(const Region&) const = default;
};

struct RegionMap {
    double bottomLine = 0.0; // the line the lowest graphics rest on
    QRectF contentArea; // free for other content, above the headline
    Region programmeBug; // layer 10
    Region topicTag; // 10
    Region channelBug; // 10
    Region sourceLabel; // 10: the label of the full-frame picture
    Region headline; // 7
    Region collapsedHeadline; // 7: the one-line form at the top left while captions show
    Region ticker; // 8
    Region floor; // 8: the band under the ticker
    Region speechCaption; // 6
    Region liveCaption; // 6
    Region sign; // 9
    double signRadius = 0.0; // half the width for a circle, else 0
    bool signCircle = false;
    Region commentCard; // 5
    Region quote; // 4: the area of a full-frame quote card
    QList<Region> nameTags; // 3, one per claim
    QList<Region> sourceLabels; // 2, one per claim
    QList<Region> textBoxes; // 1, one per claim
    QList<QRectF> occupied; // the top band, the bottom band and the sign window
    bool headlineCollapsed = false;
    bool breaking = false;
    bool settled = true; // false while a quote card on the programme has pages left

    bool operator==(const RegionMap&) const = default;
};

// Adds what one visible input asks for: its layout's boxes (mapped into its
// place unless it fills the frame), then a news bar's or a quote card's
// claims. Nothing when the context's weight is 0 or less. The claims only
// ever add to a state, so the claims of several inputs add up.
void addInputClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// A visible news bar's claims: its ticker, the top band's programme bug,
// topic and channel bug (the live chip counts as a channel bug) with their
// measured widths, the headline (when in, and on the programme only when
// approved) with its lines, placement and row, and its breaking state.
void addNewsBarClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// A visible quote card's claims: the full-frame quote, or its box as a text
// box region; on the programme, whether steps are still to come.
void addQuoteClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);

// "headline1", "headline2", "caption1", "caption2", "livecaption", "ticker",
// "nametag", "comment", "quote", "topic", "bug", "breaking".
const QStringList& placeholderNames();
// The guide placeholders as on-air elements; names are trimmed and
// lower-cased, unknown ones are passed over.
void addPlaceholderClaims(const QStringList& names, OnAirState& state);

RegionMap coordinate(const OnAirState& state);

// The source label rectangle of a box: at its upper right, 16 inside, below
// the top band for boxes that start above y 128.
QRectF boxLabelRect(const QRectF& box, double width);

// Moves the shown map towards the newest target.
class GraphicsDirector {
public:
    // The first target shows at once; one equal to the current target
    // changes nothing (not even the durations); any other starts a movement
    // from the map of the moment. Negative durations count as 0.
    void setTarget(const RegionMap& map, qint64 now, int moveMs, int fadeMs);
    // Steps the movement to now; true when the map moved on this step, the
    // step that lands on the target included (animating() says whether it
    // still moves).
    bool update(qint64 now);
    // Ends any movement at the target.
    void snap();

    const RegionMap& current() const { return current_; }
    const RegionMap& target() const { return to_; }
    bool animating() const { return animating_; }
    bool hasTarget() const { return hasTarget_; }
    int moveMs() const { return moveMs_; }
    int fadeMs() const { return fadeMs_; }

private:
    RegionMap from_;
    RegionMap to_;
    RegionMap current_;
    qint64 start_ = 0;
    int moveMs_ = 0;
    int fadeMs_ = 0;
    bool animating_ = false;
    bool hasTarget_ = false;
};

} // namespace news
} // namespace tolv
