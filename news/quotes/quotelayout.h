#pragma once
// The quote card layout result: a resolution-independent description of one
// card (chrome text runs, shapes, pictures, pages of body text with their
// lines, pull-out boxes) with its reveal steps, and the lookups that find a
// step again from a reveal position (anchor = the start of the step's page,
// stage = the step's number within it) after the card was laid out anew.
// The card builders compose a layout through quotelayout::Builder: fitted
// text runs that record when they were squeezed, shapes, pictures, the body
// text paged into the card with its highlights, and pull-out boxes fitted
// and stacked beside the body page by page. Before a card is laid out, the
// people it names and its outlet are resolved into QuotePeople.
//
// Threads: plain values and functions that keep no state; any thread (the
// measurer's own rule aside). The system lays cards out on the GUI thread.

#include "engine/model/news/quotecard.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/quotes/quotepages.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>

namespace tolv::news {

class TextMeasurer;

// What a quote card is laid out against.
struct QuoteGeometry {
    bool boxed = false; // shown inside a layout box rather than full frame
    QRectF region{96, 128, 1728, 756}; // the card region on the 1920x1080 frame when not boxed
    double canvasWidth = 1184; // the box size when boxed
    double canvasHeight = 666;
    double bottomLimit = -1; // when boxed: where the visible part of the box ends, from its top; -1 none

    // The region and canvas fuzzily (relative 1e-12), the rest exactly.
    bool operator==(const QuoteGeometry& other) const;
};

enum class QuoteShapeKind : qint32 { Rect = 0, Ellipse = 1, Icon = 2 };

enum class QuotePictureKind : qint32 {
    Photo = 0, // round photo of speaker index
    PosterPhoto = 1,
    QuoteBadge = 2,
    VerifiedBadge = 3,
    OutletLogo = 4, // in rect, or round at centre when rect is empty
    Dot = 5,
    PhotoRect = 6,
    Image = 7, // the card's picture
    Avatar = 8,
};

enum class QuoteIcon : qint32 {
    None = 0,
    Heart = 1,
    Comment = 2,
    Repost = 3,
    Share = 4,
    Bookmark = 5,
    ThumbsUp = 6,
    Chart = 7,
    Calendar = 8,
    Clock = 9,
    Pin = 10,
    Person = 11,
    Phone = 12,
    Info = 13,
    Check = 14,
    Cross = 15,
    Question = 16,
    Half = 17,
    Picture = 18,
    Back = 19,
    More = 20,
    Search = 21,
};

// One chrome text run; y is its baseline.
struct QuoteText {
    QString text;
    double x = 0.0; // left end after alignment
    double y = 0.0;
    int px = 24;
    int weight = 500;
    double scale = 1.0; // horizontal squeeze the fitter applied
    QuoteRole role = QuoteRole::CardInk2;
    int layer = 0; // 0 or 1
    double spacing = 0.0;
    int item = -1; // the data row it belongs to; -1 for chrome
    QColor colour; // only with the custom role

    bool operator==(const QuoteText&) const = default;
};

struct QuotePulloutBox {
    int index = 0; // in the article's pullouts
    QRectF rect;
    QList<QuoteLine> lines;

    bool operator==(const QuotePulloutBox&) const = default;
};

struct QuoteShape {
    QuoteShapeKind kind = QuoteShapeKind::Rect;
    QRectF rect;
    double radius = 0.0; // negative: the theme's corner radius
    QuoteRole role = QuoteRole::CardInk;
    bool shadow = false;
    int layer = 0;
    int item = -1;
    QColor colour; // only with the custom role
    double stroke = 0.0; // above 0: an outline of that width
    QuoteIcon icon = QuoteIcon::None;

    bool operator==(const QuoteShape&) const = default;
};

struct QuotePicture {
    QuotePictureKind kind = QuotePictureKind::Photo;
    QPointF centre;
    double radius = 0.0; // of the circle, or the corner radius of a rectangle
    QRectF rect; // empty for round pictures
    int index = 0; // speaker, or the avatar's colour seed
    bool muted = false;
    int layer = 0;
    int item = -1;

    bool operator==(const QuotePicture&) const = default;
};

struct QuotePage {
    int start = 0; // the anchor: the first source character, or the page number on the two-speaker card
    QList<QuoteLine> lines; // all columns
    bool continued = false;
    bool continues = false;
    bool hasHighlights = false;
    QList<int> pullouts; // pull-out indices shown on the page
    int chars = 0; // characters of its lines
    QList<int> items; // data rows shown on the page

    bool operator==(const QuotePage&) const = default;
};

struct QuoteStep {
    int page = 0;
    int stage = 0; // within the page
    bool highlight = false;
    int pullouts = 0; // how many of the page's pull-outs are shown
    int items = 0; // how many of the page's items are shown

    bool operator==(const QuoteStep&) const = default;
};

struct QuoteLayout {
    QuoteGeometry geometry;
    QuoteTemplate cardTemplate = QuoteTemplate::Sns;
    QSizeF canvas{1920, 1080};
    QList<QuoteShape> shapes;
    QList<QuotePicture> pictures;
    QList<QuoteText> texts;
    QList<QuotePage> pages;
    QRectF textArea;
    QList<QRectF> regions; // the body text blocks
    QList<QuotePulloutBox> pullouts;
    QList<QuoteStep> steps;
    QPointF counterAt; // right end of the page counter's baseline
    QPointF dotsAt; // centre of the page dots; (0, 0) = none
    int counterPx = 22;
    QuoteRole counterRole = QuoteRole::CardInk2;
    std::array<double, 2> layerDelays{0.0, 300.0}; // ms
    bool squeezed = false;
    QStringList flags; // names of the squeezed texts, each once
    QuoteSize size = QuoteSize::Basic;
    bool placed = false;
    int itemsAtStart = 1;
    bool slowItems = false;
    QRectF cardRect;

    // The last page whose start is at most anchor; 0 without one.
    int pageOf(int anchor) const;
    // The first step of the page; 0 without one.
    int firstStepOf(int page) const;
    // The page's steps, at least 1.
    int stagesOf(int page) const;
    // The step of a reveal position, its stage clamped into its page; 0
    // without steps.
    int stepIndexFor(int anchor, int stage) const;

    bool operator==(const QuoteLayout&) const = default;
};

// Speech, speech2 and portrait: the cards that quote what a speaker said.
bool speechLike(QuoteTemplate cardTemplate);

// The people and outlet a card shows, resolved.
struct QuotePeople {
    QString name;
    QString name2;
    QString title;
    QString title2;
    bool hasPhoto = false;
    bool hasPhoto2 = false;
    QString outlet;
    bool hasLogo = false;
    bool roundLogo = true;
    double logoAspect = 1.0; // width / height
    bool safeWidth = false; // set by the caller

    bool operator==(const QuotePeople&) const = default;
};

// The speakers from the people (the last of several with one id), or their
// own name and title.
QuotePeople resolveQuotePeople(const QuoteSettings& settings, const QList<Person>& people);
// The outlet's shown name and logo, or the source label's provider.
void resolveQuoteOutlet(const QuoteSettings& settings, const QList<Outlet>& outlets, QuotePeople* result);
QuotePeople resolveQuotePeople(const QuoteSettings& settings, const QList<Person>& people,
                               const QList<Outlet>& outlets);

namespace quotelayout {

// max(minimum, round(value x scale)), half away from zero.
int scaled(double value, double scale, int minimum);
// The marks to put around a quotation: empty when it brings its own.
QString openMark(const QString& text);
QString closeMark(const QString& text);
// handle · posted · platform, the empty ones left out.
QString snsSecondLine(const QuoteSettings& settings);
// The account, else the first speaker's resolved name.
QString snsName(const QuoteSettings& settings, const QuotePeople& people);

// How one card fits and stacks its pull-out boxes.
struct PulloutScheme {
    int px = 56; // P
    int min1 = 52; // smallest size of the one-line try
    int min2 = 52; // of the two-line try
    double left = 0.0; // the edges that bound the text width
    double right = 0.0;
    bool topDown = false; // else bottom-up
    double x = 0.0; // bottom-up: the boxes' right edge; top-down: their left edge
    double y = 0.0; // bottom-up: the bottom edge; top-down: the first box's top
    double gap = 24.0; // top-down only (bottom-up stacks 24 apart)
    double overflow = 0.0; // top-down: boxes below this raise "pullout"
};

// The card frame every data card is laid out in: the card rectangle, the
// factor for every length of the card (0.3..1.8), its inner margin, and
// whether it is full size, boxed, or narrow (narrower than 1.3 x its
// height; only full or boxed frames).
struct Frame {
    QRectF rect;
    double scale = 1.0;
    double margin = 56.0;
    bool full = false;
    bool boxed = false;
    bool narrow = false;

    bool operator==(const Frame&) const = default;
};

// A data card footer's source line: label + ": " + the trimmed provider
// (the provider alone when it holds a colon or the label is empty), then
// " · " and the absolute date when a year is set; empty without a provider.
QString sourceLine(const QuoteSettings& settings, const QString& label);

// Fills one layout from a card's settings, its people, geometry and measurer.
class Builder {
public:
    Builder(const QuoteSettings& settings, const QuotePeople& people, const QuoteGeometry& geometry,
            const TextMeasurer& measurer, QuoteLayout* layout)
        : settings(settings)
        , people(people)
        , geometry(geometry)
        , measurer(measurer)
        , layout(layout)
    {
    }

    // The reveal steps, derived from the pages.
    void steps();
    // A card rectangle kept inside the geometry's region.
    QRectF fitCard(QRectF rect) const;

    // A text run fitted to maxWidth (down to minPx, squeezed at most 8 %);
    // its drawn width, 0 and nothing added for an empty text.
    double text(int layer, const QString& text, QPointF pos, int px, int weight, QuoteRole role,
                Qt::Alignment align, double maxWidth, int minPx, const char* flagName);
    // Records that the text of that name was squeezed.
    void flag(const char* name);
    void shape(int layer, QRectF rect, QuoteRole role, double radius, bool shadow,
               QuoteShapeKind kind = QuoteShapeKind::Rect);
    void picture(int layer, QuotePictureKind kind, QPointF centre, double radius, int index, bool muted);
    // Adds the highlight ranges of spans (over the paged text) to the line.
    void mark(QuoteLine& line, const QList<TextSpan>& spans) const;
    // The settings' text paged into the layout at (x, top); always leaves a page.
    void bodyPages(const PageSpec& spec, double x, double top, QuoteRole role);
    // The article's first three pull-outs given to pages, fitted and stacked.
    void placePullouts(const PulloutScheme& scheme);
    // Bottom-up inside card, P from the card's shorter side.
    void fullPullouts(const QRectF& card, double side, double margin);

    // The card builders (news/quotes/quotecards.cpp): each appends one card
    // to the layout; layoutQuote picks one by template and size.
    void speech1();
    void speech2();
    void article();
    void sns();
    void device(bool tablet);
    void headlineCard(bool full);
    void speech1Full();
    void speech2Full();
    void articleFull();
    void snsFull();
    void deviceFull(bool tablet);
    // The data cards (templates 7 to 18, news/quotes/quotedatablocks.cpp): the
    // template's card box made into a frame and its card laid out in it;
    // always leaves a page.
    void library();

    // The data cards' building blocks (news/quotes/quotedatablocks.cpp). Every
    // run, shape and picture they add lies on layer 0; item -1 = none.
    // The frame of a card box: fitted into the region (basic), or the
    // region or box itself (full or boxed) with its scale and margin.
    Frame frame(QRectF box, bool full) const;
    // The lowest y of a card's content: above the margin and, boxed, 16
    // above where the visible part of the box ends.
    double bottomLimit(const Frame& frame) const;
    // The card background (and cardRect): role and radius (-1 = the theme's)
    // on the card rectangle, with the soft shadow unless boxed.
    void openCard(const Frame& frame, QuoteRole role = QuoteRole::Card, double radius = -1.0);
    // text() on layer 0 given the item and colour; the run's width.
    double put(int item, const QString& text, QPointF at, int size, int weight, QuoteRole role, Qt::Alignment align,
               double maxWidth, int minSize, const char* flagName, const QColor& colour = QColor());
    // The height of the trimmed text fitted into width in at most maxLines
    // lines, size down to minSize: 1.18 p + (n - 1) x round(lineSpacing x p);
    // 0 for an empty text. sizeOut gets the chosen size p.
    double blockHeight(const QString& text, double width, int size, int minSize, int weight, double lineSpacing,
                       int maxLines, int* sizeOut = nullptr) const;
    // The same fit laid out as runs from top (first baseline top + 0.92 p),
    // aligned in the width; raises flagName when it still does not fit.
    double block(int item, const QString& text, double x, double top, double width, int size, int minSize, int weight,
                 double lineSpacing, int maxLines, QuoteRole role, Qt::Alignment align, const char* flagName,
                 int* sizeOut = nullptr);
    // A shape of the item without shadow; valid until the next shape.
    QuoteShape& shapeAt(int item, QRectF rect, QuoteRole role, double radius,
                        QuoteShapeKind kind = QuoteShapeKind::Rect);
    QuoteShape& icon(int item, QuoteIcon icon, QRectF rect, QuoteRole role, const QColor& colour = QColor());
    // The optional accent chip and the article's headline (with an accent
    // bar unless centred) from y; the y below them.
    double titleRow(const Frame& frame, double y, bool centred, const QString& chip, QuoteRole role);
    // The source line and the note (up to two lines) at the content bottom;
    // the y above them.
    double footer(const Frame& frame, const QString& source, const QString& note, QuoteRole role);
    // Paged text into the layout's pages at (x, top) with the highlights
    // marked and tag as the lines' column; always leaves a page.
    void textPages(const QList<PageText>& pages, double x, double top, QuoteRole role,
                   const QList<TextSpan>& highlights, int tag);
    // The article's items the template shows, at most its limit (beyond it
    // "items" is raised).
    QList<QuoteItem> shownItems();

    // The data cards (news/quotes/quotedatacards.cpp), each in its frame: a
    // speaker's portrait beside the quote, a document on paper, a social
    // post, a picture-led post, comments, a chat and one or two numbers.
    void portrait(const Frame& frame);
    void document(const Frame& frame);
    void post(const Frame& frame);
    void photoPost(const Frame& frame);
    void comments(const Frame& frame);
    void chat(const Frame& frame);
    void number(const Frame& frame);
    // The article's text paged into a column from its first baseline b0 down
    // to bottom (the post, photo post and document bodies).
    void bodyColumn(double left, double width, int px, int lineStep, double b0, double bottom, QuoteRole role);
    // The bars and timeline cards (news/quotes/quotechartcards.cpp), the fact
    // check, versus and notice cards (news/quotes/quotefactcards.cpp): each lays
    // its card out in the frame and appends its one page.
    void bars(const Frame& frame);
    void timeline(const Frame& frame);
    void factCheck(const Frame& frame);
    void versus(const Frame& frame);
    void notice(const Frame& frame);

    const QuoteSettings& settings;
    const QuotePeople& people;
    const QuoteGeometry& geometry;
    const TextMeasurer& measurer;
    QuoteLayout* layout;
};

} // namespace quotelayout

// A fact-check verdict's colour (unproven for any unknown value) and the ink
// for text on it: white where white reaches a contrast of 3, else #15181D.
QColor quoteVerdictColour(QuoteVerdict verdict);
QColor quoteVerdictInk(QuoteVerdict verdict);

} // namespace tolv::news
