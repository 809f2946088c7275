#pragma once
// Text fitting and line breaking of news texts: the break units of a text
// (news/core/text/breakunits.h) are measured with a TextMeasurer and either broken into
// lines at one size (breakLines) or fitted into a box by a search over sizes
// and line counts (fit), with balanced lines that end no paragraph on a
// stray syllable and, as a last resort, a slight horizontal squeeze. Every
// news painter draws a FitResult at its size and weight, scaled horizontally
// by its scale.
//
// Threads: fit and breakLines keep no state (what the measurer caches aside);
// a FitCache is not locked. The system calls them on the GUI thread.

#include "news/core/text/breakunits.h"
#include "news/core/newsgrid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolv::news {

class TextMeasurer;

// One stage of the size search.
struct FitTier {
    int lines = 1; // most lines allowed
    int size = 0; // starting pixel size
    int minSize = 0; // smallest pixel size
    int lineHeight = 0; // at size; below 1 = automatic (1.35 x size)

    bool operator==(const FitTier&) const = default;
};

// What a text may try.
struct FitSpec {
    double width = 1.0; // reference pixels; below 1 counts as 1
    double maxHeight = 0.0; // 0 or less: no height limit
    QList<FitTier> tiers; // tried in order
    int step = 2; // pixels per shrink step; below 2 steps by 1
    int weight = 800;
    double tracking = -1.0;
    double maxSqueeze = 0.08; // largest horizontal squeeze, a fraction
    bool balance = true;
    int minTail = 3; // fewest letters or digits on a paragraph's last line
    QList<TextRange> keepTogether;

    // One line of the style, shrinking down to its minimum.
    static FitSpec singleLine(double width, const TypeStyle& style);
    // One line first, then up to lines lines, each shrinking.
    static FitSpec shrinkThenWrap(double width, const TypeStyle& style, int lines);
    // The news bar headline: one line 58 down to 50, then two lines of 50
    // down to 44 (line height 64) or one line of 50 down to 44.
    static FitSpec headline(double width, bool twoLines);
};

struct FitResult {
    QStringList lines; // as typed, from the first unit's start to the last unit's end
    QList<TextRange> ranges; // of each line in the text
    QList<double> lineWidths; // at size, before scale
    int size = 0;
    int lineHeight = 0;
    int weight = 0;
    double tracking = 0.0;
    double scale = 1.0; // horizontal, 1 down to 1 - maxSqueeze (never below 0.5)
    int tier = -1; // the tier that fitted; -1 for none
    bool overflow = false;

    double widest() const;
    bool operator==(const FitResult&) const = default;
};

FitResult fit(const QString& text, const FitSpec& spec, const TextMeasurer& measurer);
// Lines at one size: each paragraph broken on its own, balanced when asked.
FitResult breakLines(const QString& text, double width, int size, int weight, double tracking,
                     const TextMeasurer& measurer, bool balance, const QList<TextRange>& keepTogether = {});

// Remembers fit answers for one measurer; emptied whenever a miss finds it
// holding capacity entries (below 1 it keeps only the latest).
class FitCache {
public:
    explicit FitCache(int capacity) : capacity_(capacity) { }

    // fit through the cache; the reference stays valid until the next call.
    const FitResult& fit(const QString& text, const FitSpec& spec, const TextMeasurer& measurer);
    int size() const { return int(results_.size()); }
    int capacity() const { return capacity_; }
    // The text, U+001F, then the spec in text.
    static QString key(const QString& text, const FitSpec& spec);

private:
    int capacity_;
    QHash<QString, FitResult> results_;
};

} // namespace tolv::news
