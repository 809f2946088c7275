/*
 * Breaks a text into lines that fit a width and picks the size to draw them at. The text is cut
 * into units once, and their widths and gaps are measured for each size tried; a line's width is
 * then a sum of these numbers. A greedy pass finds the fewest lines and decides whether a size
 * fits, and a second pass may even out the same number of lines. fit walks through tiers and
 * sizes, then tries a squeeze, then settles for an overflow, while breakLines goes paragraph by
 * paragraph at one size. FitCache stores the answers of fit.
 */
#include "news/core/text/textfit.h"

#include "news/core/text/textmeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tolv::news {

namespace {

// Room for rounding in sums of doubles, so a line whose pieces add up to just the width still
// fits.
constexpr double kSlack = 1e-6;
constexpr double kInfinite = std::numeric_limits<double>::infinity();

// A text cut into its break units, with the running count of its letters and
// digits for the tail rule.
struct Units {
    // A reference, so the source text must outlive the Units built on it.
    const QString& text;
    QList<TextChunk> chunks;
    std::vector<int> letters; // letters[i]: letters and digits before code unit i

    Units(const QString& source, const QList<TextRange>& keepTogether)
        : text(source)
        , chunks(news::chunks(source, keepTogether))
        , letters(std::size_t(source.size()) + 1, 0)
    {
        // The running count has one entry more than the text: "a 12" gives 0, 1, 1, 2, 3, and a
        // range's count is the difference of two entries.
        for (qsizetype i = 0; i < source.size(); ++i)
            letters[std::size_t(i) + 1] = letters[std::size_t(i)] + (source.at(i).isLetterOrNumber() ? 1 : 0);
    }
    int count() const { return int(chunks.size()); }
    bool hard(int i) const { return chunks.at(i).hardBreak; }
    int lettersOf(int first, int last) const
    {
        return letters[std::size_t(chunks.at(last).end)] - letters[std::size_t(chunks.at(first).start)];
    }
    int hardBreaks() const
    {
        return int(std::count_if(chunks.cbegin(), chunks.cend(), [](const TextChunk& c) { return c.hardBreak; }));
    }
};

// The advance of each unit and of the white space after it (0 after the last
// unit and after a hard break).
struct Metrics {
    std::vector<double> widths;
    std::vector<double> gaps;

    double total() const
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < widths.size(); ++i)
            sum += widths[i] + gaps[i];
        return sum;
    }
};

Metrics measureChunks(const Units& units, int size, int weight, double tracking, const TextMeasurer& measurer)
{
    Metrics m;
    const int n = units.count();
    m.widths.resize(std::size_t(n));
    m.gaps.resize(std::size_t(n));
    const QStringView text(units.text);
    for (int i = 0; i < n; ++i) {
        const TextChunk& c = units.chunks.at(i);
        m.widths[std::size_t(i)] = measurer.advance(text.sliced(c.start, c.end - c.start), size, weight, tracking);
        if (i + 1 < n && !c.hardBreak) {
            const int next = units.chunks.at(i + 1).start;
            m.gaps[std::size_t(i)] = measurer.advance(text.sliced(c.end, next - c.end), size, weight, tracking);
        }
    }
    return m;
}

double widthOf(const Metrics& m, int first, int last)
{
    // The gap after the last unit is left out, as assembleLines cuts the white space there.
    double width = m.widths[std::size_t(last)];
    for (int i = first; i < last; ++i)
        width += m.widths[std::size_t(i)] + m.gaps[std::size_t(i)];
    return width;
}

struct Breaks {
    QList<int> ends; // the last unit of each line
    bool failed = false; // some line's first unit alone is wider than the width
};

// Fills each line while the next unit fits, never across a hard break.
Breaks greedyBreaks(const Units& units, const Metrics& m, int from, int to, double width)
{
    Breaks breaks;
    int start = from;
    while (start < to) {
        double line = m.widths[std::size_t(start)];
        // A unit that is too wide still gets a line, so start moves on in each round and the loop
        // ends; the caller decides what failed means.
        if (line > width + kSlack)
            breaks.failed = true;
        int last = start;
        // With width 100, units of 30 and gaps of 5, three units make exactly 100 and a fourth
        // starts the next line.
        while (last + 1 < to && !units.hard(last)
               && line + m.gaps[std::size_t(last)] + m.widths[std::size_t(last) + 1] <= width + kSlack) {
            line += m.gaps[std::size_t(last)] + m.widths[std::size_t(last) + 1];
            ++last;
        }
        breaks.ends.append(last);
        start = last + 1;
    }
    return breaks;
}

// Exactly lineCount lines over the units [from, to) with the least sum of
// squared slack; empty when there is no such breaking.
QList<int> balancedBreaks(const Units& units, const Metrics& m, int from, int to, int lineCount, double width,
                          int minTail)
{
    const int n = to - from;
    if (lineCount <= 0 || lineCount > n)
        return {};
    const auto columns = std::size_t(n) + 1;
    // cost at (k, j) is the least sum for the range's first j units in exactly k lines, and back
    // is the number of units before the last of those lines. Infinity marks a pair that cannot be
    // reached.
    std::vector<double> cost(std::size_t(lineCount + 1) * columns, kInfinite);
    std::vector<int> back(cost.size(), -1);
    auto at = [columns](int k, int j) { return std::size_t(k) * columns + std::size_t(j); };
    cost[at(0, 0)] = 0.0;
    for (int k = 1; k <= lineCount; ++k) {
        for (int j = 1; j <= n; ++j) {
            const int last = from + j - 1;
            double line = 0.0;
            for (int i = j - 1; i >= 0; --i) {
                const int first = from + i;
                if (i == j - 1) {
                    line = m.widths[std::size_t(last)];
                } else {
                    // The line grows backwards from its last unit, so the hard break to look for
                    // is the one after the unit about to be added.
                    if (units.hard(first))
                        break; // the line would cross a hard break
                    line += m.widths[std::size_t(first)] + m.gaps[std::size_t(first)];
                }
                if (line > width + kSlack)
                    break; // a longer line only gets wider
                const double before = cost[at(k - 1, i)];
                if (before == kInfinite)
                    continue;
                if (minTail >= 1) {
                    // The tail rule covers a paragraph's last line unless it is also its first, so
                    // a one-line paragraph may be short. With minTail 3 a last line "a b" is
                    // refused and "2026" passes.
                    const bool endsParagraph = j == n || units.hard(last);
                    const bool startsParagraph = first == 0 || units.hard(first - 1);
                    if (endsParagraph && !startsParagraph && units.lettersOf(first, last) < minTail)
                        continue;
                }
                // Squaring makes one very short line dearer than two slightly short ones: four
                // units of 30 with gaps of 5 in width 100 cost 0 + 4900 as three and one, but 1225
                // + 1225 as two and two.
                const double candidate = before + (width - line) * (width - line);
                if (candidate < cost[at(k, j)]) {
                    cost[at(k, j)] = candidate;
                    back[at(k, j)] = i;
                }
            }
        }
    }
    if (cost[at(lineCount, n)] == kInfinite)
        return {};
    QList<int> ends;
    // Walks back from the last line. For four units split two and two, back is 2 at (2, 4) and 0
    // at (1, 2), so with from 0 the ends are 3, then 1 put in front.
    int j = n;
    for (int k = lineCount; k >= 1; --k) {
        ends.prepend(from + j - 1);
        j = back[at(k, j)];
    }
    return ends;
}

// Balanced with the tail rule, then without it, then greedy.
QList<int> balancedOrGreedy(const Units& units, const Metrics& m, int from, int to, int lineCount, double width,
                            int minTail, const QList<int>& greedy)
{
    QList<int> ends = balancedBreaks(units, m, from, to, lineCount, width, minTail);
    if (ends.isEmpty())
        ends = balancedBreaks(units, m, from, to, lineCount, width, 0);
    return ends.isEmpty() ? greedy : ends;
}

// ends must rise and finish with the last unit, or text is lost. The lists are cleared first
// because fit passes the same result in for several sizes.
void assembleLines(const Units& units, const Metrics& m, const QList<int>& ends, FitResult* result)
{
    result->lines.clear();
    result->ranges.clear();
    result->lineWidths.clear();
    int first = 0;
    for (int last : ends) {
        const int start = units.chunks.at(first).start;
        const int end = units.chunks.at(last).end;
        result->lines.append(units.text.mid(start, end - start));
        result->ranges.append({start, end});
        result->lineWidths.append(widthOf(m, first, last));
        first = last + 1;
    }
}

// The text laid out within width in at most maxLines lines; false when it
// does not fit.
bool layoutWithin(const Units& units, const Metrics& m, double width, int maxLines, bool balance, int minTail,
                  FitResult* result)
{
    // Greedy breaking needs the fewest lines, so when it takes too many no other breaking would
    // do, and result stays untouched.
    const Breaks greedy = greedyBreaks(units, m, 0, units.count(), width);
    const int lineCount = int(greedy.ends.size());
    if (greedy.failed || lineCount > maxLines)
        return false;
    QList<int> ends = greedy.ends;
    // With one line per paragraph there is nothing to even out. Otherwise each paragraph keeps its
    // own line count, since the total is the sum of the smallest counts.
    if (balance && lineCount > 1 + units.hardBreaks())
        ends = balancedOrGreedy(units, m, 0, units.count(), lineCount, width, minTail, greedy.ends);
    assembleLines(units, m, ends, result);
    return true;
}

int roundedLineHeight(int size)
{
    return int(std::lround(size * 1.35));
}

int lineHeightAt(const FitTier& tier, int size)
{
    // A given line height shrinks with the size, rounded down but not below the size: 64 at size
    // 50 becomes 58 at size 46 (2944 / 50). Multiplying first matters, as 46 / 50 in whole numbers
    // is 0.
    if (tier.lineHeight < 1)
        return roundedLineHeight(size);
    return std::max(size, tier.lineHeight * size / std::max(tier.size, 1));
}

// Reads result.lineHeight, so that must be set for the current size before the call. Up to half a
// pixel too much is let through.
bool tooTall(const FitSpec& spec, const FitResult& result)
{
    return spec.maxHeight > 0.0 && double(result.lines.size()) * result.lineHeight > spec.maxHeight + 0.5;
}

int minimumOf(const TypeStyle& style)
{
    return style.minSize > 0 ? style.minSize : style.size;
}

} // namespace

FitSpec FitSpec::singleLine(double width, const TypeStyle& style)
{
    FitSpec spec;
    spec.width = width;
    spec.tiers = {FitTier{1, style.size, minimumOf(style), style.lineHeight}};
    spec.weight = style.weight;
    spec.tracking = style.tracking;
    return spec;
}

FitSpec FitSpec::shrinkThenWrap(double width, const TypeStyle& style, int lines)
{
    FitSpec spec = singleLine(width, style);
    // The second tier starts again at the full size, so the text wraps after one line has failed
    // at each size down to the smallest.
    if (lines > 1)
        spec.tiers.append(FitTier{lines, style.size, minimumOf(style), style.lineHeight});
    return spec;
}

FitSpec FitSpec::headline(double width, bool twoLines)
{
    FitSpec spec;
    spec.width = width;
    spec.weight = 800;
    spec.tracking = -1.0;
    spec.tiers = {FitTier{1, 58, 50, 0}, twoLines ? FitTier{2, 50, 44, 64} : FitTier{1, 50, 44, 0}};
    return spec;
}

double FitResult::widest() const
{
    return lineWidths.isEmpty() ? 0.0 : *std::max_element(lineWidths.cbegin(), lineWidths.cend());
}

FitResult fit(const QString& text, const FitSpec& spec, const TextMeasurer& measurer)
{
    FitResult result;
    result.weight = spec.weight;
    result.tracking = spec.tracking;
    if (spec.tiers.isEmpty())
        return result;
    const Units units(text, spec.keepTogether);
    if (units.count() == 0) {
        // A text without units has no lines but still gets the first tier's size and line height.
        result.size = spec.tiers.front().size;
        result.lineHeight = lineHeightAt(spec.tiers.front(), result.size);
        result.tier = 0;
        return result;
    }
    const double width = std::max(spec.width, 1.0);
    const int step = std::max(spec.step, 1);
    for (int t = 0; t < spec.tiers.size(); ++t) {
        const FitTier& tier = spec.tiers.at(t);
        const int smallest = std::min(tier.size, tier.minSize);
        std::vector<int> sizes;
        for (int u = tier.size; u > smallest; u -= step)
            sizes.push_back(u);
        // The smallest size is added by itself, so it is tried even when the steps jump over it:
        // 58 down to 50 by 3 gives 58, 55, 52, 50.
        sizes.push_back(smallest);
        for (int u : sizes) {
            const Metrics m = measureChunks(units, u, spec.weight, spec.tracking, measurer);
            if (!layoutWithin(units, m, width, tier.lines, spec.balance, spec.minTail, &result))
                continue;
            result.size = u;
            result.lineHeight = lineHeightAt(tier, u);
            if (tooTall(spec, result))
                continue;
            result.tier = t;
            return result;
        }
    }

    // The last tier's smallest size, squeezed a little.
    const FitTier& last = spec.tiers.back();
    const int smallest = std::min(last.size, last.minSize);
    const Metrics m = measureChunks(units, smallest, spec.weight, spec.tracking, measurer);
    // A maxSqueeze of 0.08 gives 0.92, so a width of 1000 admits lines up to about 1087 before the
    // squeeze.
    const double squeeze = std::clamp(1.0 - spec.maxSqueeze, 0.5, 1.0);
    result.size = smallest;
    result.lineHeight = lineHeightAt(last, smallest);
    if (layoutWithin(units, m, width / squeeze, last.lines, spec.balance, spec.minTail, &result)
        && !tooTall(spec, result)) {
        result.tier = int(spec.tiers.size()) - 1;
        const double widest = result.widest();
        double scale = std::max(std::min(width / std::max(widest, 1e-6), 1.0), squeeze);
        // The scale rounded up to a thousandth stays only if the widest line still fits. For width
        // 1000 and a line of 1050, 0.95238 becomes 0.953, which gives 1000.65, so the exact
        // quotient is used instead.
        scale = std::ceil(scale * 1000.0 - 1e-9) / 1000.0;
        if (scale * widest > width + kSlack)
            scale = std::max(width / widest, squeeze);
        result.scale = scale;
        return result;
    }

    // Overflow: the narrowest width that holds the text in the last tier's
    // lines, for the painter to show as it sees fit.
    result.scale = squeeze;
    result.overflow = true;
    result.tier = -1;
    const int n = units.count();
    auto holds = [&](double w) {
        const Breaks b = greedyBreaks(units, m, 0, n, w);
        return !b.failed && b.ends.size() <= last.lines;
    };
    const double widestUnit = *std::max_element(m.widths.cbegin(), m.widths.cend());
    // At this width all units fit on one line, so holds can fail here only through hard breaks.
    // With more of those than the tier has lines no width helps, and the limit of 40 ends the
    // doubling.
    double upper = width / squeeze + m.total();
    for (int i = 0; i < 40 && !holds(upper) && widestUnit <= upper; ++i)
        upper *= 2.0;
    double lower = width / squeeze;
    for (int i = 0; i < 40; ++i) {
        // Greedy breaking never needs more lines at a larger width, so halving works: upper moves
        // down to widths that hold, lower up to those that do not. Forty rounds shrink a span of
        // 1000 to about 1e-9.
        const double middle = (lower + upper) / 2.0;
        (holds(middle) ? upper : lower) = middle;
    }
    // Takes upper, the end of the span that was found to hold, and grants each paragraph at least
    // one line. Plain greedy lines remain as the last answer, so an overflow still carries the
    // whole text.
    if (!layoutWithin(units, m, upper, std::max(last.lines, 1 + units.hardBreaks()), spec.balance, spec.minTail,
                      &result))
        assembleLines(units, m, greedyBreaks(units, m, 0, n, upper).ends, &result);
    return result;
}

FitResult breakLines(const QString& text, double width, int size, int weight, double tracking,
                     const TextMeasurer& measurer, bool balance, const QList<TextRange>& keepTogether)
{
    FitResult result;
    result.size = size;
    result.lineHeight = roundedLineHeight(size);
    result.weight = weight;
    result.tracking = tracking;
    const Units units(text, keepTogether);
    if (units.count() == 0) {
        result.tier = 0;
        return result;
    }
    const Metrics m = measureChunks(units, size, weight, tracking, measurer);
    QList<int> ends;
    int from = 0;
    while (from < units.count()) {
        int to = from;
        // Stops at the paragraph's last unit: with five units and a hard break after unit 2, the
        // ranges are [0, 3) and [3, 5).
        while (to < units.count() - 1 && !units.hard(to))
            ++to;
        ++to; // one past the paragraph's last unit
        const Breaks greedy = greedyBreaks(units, m, from, to, width);
        // A unit wider than the line marks the whole result as overflow, but the other paragraphs
        // are still balanced. Nothing is squeezed here.
        if (greedy.failed) {
            result.overflow = true;
            ends += greedy.ends;
        } else if (balance && greedy.ends.size() >= 2) {
            ends += balancedOrGreedy(units, m, from, to, int(greedy.ends.size()), width, 3, greedy.ends);
        } else {
            ends += greedy.ends;
        }
        from = to;
    }
    assembleLines(units, m, ends, &result);
    result.tier = result.overflow ? -1 : 0;
    return result;
}

QString FitCache::key(const QString& text, const FitSpec& spec)
{
    // Each spec field that fit reads has to be in the key, or two specs would share an answer; a
    // new field must be added here. Widths that agree to two decimals count as equal. The measurer
    // is not part of the key.
    QString key = text;
    key += QChar(0x1F);
    key += QString::number(spec.width, 'f', 2) + QLatin1Char('/') + QString::number(spec.maxHeight, 'f', 1)
        + QLatin1Char('/') + QString::number(spec.step) + QLatin1Char('/') + QString::number(spec.weight)
        + QLatin1Char('/') + QString::number(spec.tracking, 'g', 6) + QLatin1Char('/')
        + QString::number(spec.maxSqueeze, 'g', 6) + QLatin1Char('/') + QLatin1Char(spec.balance ? '1' : '0')
        + QString::number(spec.minTail);
    for (const FitTier& tier : spec.tiers)
        key += QStringLiteral("|%1,%2,%3,%4").arg(tier.lines).arg(tier.size).arg(tier.minSize).arg(tier.lineHeight);
    for (const TextRange& range : spec.keepTogether)
        key += QStringLiteral("|k%1-%2").arg(range.first).arg(range.second);
    return key;
}

const FitResult& FitCache::fit(const QString& text, const FitSpec& spec, const TextMeasurer& measurer)
{
    const QString k = key(text, spec);
    const auto found = results_.constFind(k);
    if (found != results_.cend())
        return *found;
    // Clearing before the insert keeps the new entry, and with it the returned reference, alive.
    if (results_.size() >= capacity_)
        results_.clear();
    return *results_.insert(k, news::fit(text, spec, measurer));
}

} // namespace tolv::news
