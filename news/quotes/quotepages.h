#pragma once
// Quote card body text in pages: a text is broken into pages of lines that
// fit a height, preferring a paragraph break, then a sentence end, and only
// then a cut inside a sentence, which "…" marks at both sides (with
// ellipsis on). The first page opens with the opening mark, the last closes
// with the closing mark. Lines keep the source range they show, so the card
// builders can highlight passages and the engine can keep the reveal at a
// character position across layouts. Lines are broken by the news fitter's
// breakLines (Korean-aware break units) with the measurer given.
//
// Threads: pure functions; any thread (the measurer's own rule aside). The
// system calls them on the GUI thread whenever a card is laid out.

#include <QList>
#include <QPair>
#include <QString>

namespace tolv::news {

class TextMeasurer;

// round(value), halves away from zero: the pixel sizes of the quote layouts.
int roundHalfAway(double value);

// A colour role of a quote card element; the painter maps it to a colour of
// the news theme.
enum class QuoteRole : qint32 {
    CardInk = 0,
    CardInk2 = 1,
    CardAccentText = 2,
    Accent = 3,
    AccentInk = 4,
    Pullout = 5,
    PulloutInk = 6,
    CardRule = 7,
    Card = 8,
    CardLine = 9,
    CardAlt = 10,
    CardLineSoft = 11,
    CardInk2Soft = 12,
    Ink = 13,
    Ink2 = 14,
    CardTint = 15,
    CardShade = 16,
    AccentSoft = 17,
    Paper = 18,
    Night = 19,
    Slate = 20,
    Sand = 21,
    Custom = 22, // the element's own colour
};

// One line of body text as shown.
struct QuoteLine {
    QString text; // with any part of the marks or "…" that falls on it
    int start = 0; // source range [start, end) in the paged text
    int end = 0;
    int offset = 0; // leading characters of text that are not source characters
    int column = 0; // the speaker column (set by the builders)
    double x = 0.0; // left end (set by the builders)
    double y = 0.0; // baseline; from pagination, the offset from the page's first baseline
    int px = 0;
    int weight = 0;
    double spacing = 0.0;
    double scale = 1.0; // horizontal squeeze
    double width = 0.0; // natural width as the breaker measured it
    QuoteRole role = QuoteRole::CardInk;
    QList<QPair<double, double>> highlights; // (x0, x1) relative to x

    bool operator==(const QuoteLine&) const = default;
};

// How a text is paged.
struct PageSpec {
    double width = 0.0;
    int px = 0;
    int weight = 500;
    double spacing = 0.0;
    int lineStep = 0; // baseline to baseline
    double maxHeight = 0.0;
    double paragraphGap = 0.0; // extra space between two paragraphs of a page
    bool ellipsis = false; // mark sentences cut by a page break with "…"
    QString openMark; // before the first line of the first page
    QString closeMark; // after the last line of the last page
    bool balance = false; // even out the lines of a paragraph
};

// One page of the result.
struct PageText {
    int start = 0; // first non-white-space character
    int end = 0; // the break position
    bool continued = false; // begins inside a sentence
    bool continues = false; // ends inside a sentence
    QList<QuoteLine> lines;
    double height = 0.0; // lines x lineStep + (paragraphs - 1) x paragraphGap
    bool squeezed = false; // the breaker had to cut a piece wider than the line

    bool operator==(const PageText&) const = default;
};

// The continuation mark.
inline constexpr QChar kContinuationMark(0x2026);

// Whether a sentence ends at pos (between pos - 1 and pos): white space or
// the end follows, and before it, closing quotes and brackets skipped, stands
// a terminator (. ! ? … 。 ！ ？).
bool isSentenceEnd(const QString& text, int pos);
// The pages of text; none when it holds no character but white space.
QList<PageText> paginate(const QString& text, const PageSpec& spec, const TextMeasurer& measurer);
// The source rebuilt from the pages' line ranges (a consistency aid).
QString pageSource(const QString& text, const QList<PageText>& pages);

namespace quotelayout {

// A quotation in pages of at most lines lines, the type shrunk by 2 pixels
// at a time (down to minPx, the line step in proportion) until it fits on
// one page; several pages at the spec's size when it never does.
QList<PageText> speakerPages(const QString& text, PageSpec spec, int minPx, int lines, const TextMeasurer& measurer);
// Whether the text fits on one page that is not squeezed (a text of white
// space only does); pages only the first page.
bool fitsOnePage(const QString& text, const PageSpec& spec, const TextMeasurer& measurer);

} // namespace quotelayout

} // namespace tolv::news
