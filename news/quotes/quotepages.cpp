#include "news/quotes/quotepages.h"

#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

namespace tolv::news {

int roundHalfAway(double value)
{
    return int(std::lround(value));
}

namespace {

constexpr int kMaxPages = 10000;

bool isWhite(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xAC00 && u <= 0xD7A3)
        return false; // a Hangul syllable, by far the most common character here
    return (u >= 9 && u <= 13) || u == 32 || u == 133 || u == 160 || c.isSpace();
}

bool isCloser(QChar c)
{
    switch (c.unicode()) {
    case 0x201D:
    case 0x2019:
    case u'"':
    case u'\'':
    case u')':
    case u']':
    case 0x300D:
    case 0x300F:
    case 0x300B:
    case 0x3009:
    case 0x3011:
        return true;
    default:
        return false;
    }
}

bool isTerminator(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'!':
    case u'?':
    case 0x2026:
    case 0x3002:
    case 0xFF01:
    case 0xFF1F:
        return true;
    default:
        return false;
    }
}

int skipWhite(const QString& text, int from)
{
    while (from < text.size() && isWhite(text.at(from)))
        ++from;
    return from;
}

// Whether the white space run that begins at pos holds two or more line feeds.
bool paragraphBreakAt(const QString& text, int pos)
{
    int feeds = 0;
    for (int i = pos; i < text.size() && isWhite(text.at(i)); ++i) {
        if (text.at(i) == QLatin1Char('\n') && ++feeds >= 2)
            return true;
    }
    return false;
}

// Pages one text: the word ends are the break candidates; a bound over the
// words' widths keeps trial pages from breaking far past what a page holds.
class Pager {
public:
    // With stopBeyondRoom the words are measured only until they are more
    // than one page holds (beyondOnePage then tells), for a caller that only
    // asks whether the text fits one page.
    Pager(const QString& text, const PageSpec& spec, const TextMeasurer& measurer, bool stopBeyondRoom = false)
        : text_(text)
        , spec_(spec)
        , measurer_(measurer)
    {
        const int length = int(text.size());
        const double width = std::max(spec.width, 0.0);
        const int fullLines = std::max(1, int(std::floor((spec.maxHeight + 0.5) / std::max(spec.lineStep, 1))));
        // Each line of a page holds at most width of its words (a piece wider
        // than the line stands alone): more than this never fits. The slack
        // covers kerning between a word's break units.
        // Without a line step every page fits; no bound then.
        room_ = spec.lineStep > 0 ? fullLines * width * 1.02 + 1.0 : std::numeric_limits<double>::infinity();
        minLines_ = std::max(1, (fullLines + 1) / 2);
        double sum = 0.0;
        int wordStart = -1;
        for (int i = 0; i < length; ++i) {
            const bool white = isWhite(text.at(i));
            if (!white && wordStart < 0)
                wordStart = i;
            if (!white && (i + 1 == length || isWhite(text.at(i + 1)))) {
                const double w = measurer.advance(QStringView(text).sliced(wordStart, i + 1 - wordStart), spec.px,
                                                  spec.weight, spec.spacing);
                sum += std::min(w, width);
                ends_.push_back(i + 1);
                starts_.push_back(wordStart);
                clamped_.push_back(sum);
                wordStart = -1;
                if (stopBeyondRoom && sum > room_) {
                    beyondOnePage_ = true;
                    break;
                }
            }
        }
    }

    bool beyondOnePage() const { return beyondOnePage_; }

    // The pages, at most maxPages of them.
    QList<PageText> run(int maxPages = kMaxPages)
    {
        QList<PageText> pages;
        const int length = int(text_.size());
        int start = skipWhite(text_, 0);
        bool carry = false;
        while (start < length && pages.size() < maxPages) {
            const bool first = pages.isEmpty();
            const int firstWord = wordAt(start);
            const int lastWord = int(ends_.size()) - 1;
            if (!beyondRoom(firstWord, lastWord)) {
                if (fits(count(start, length, carry, false, first, true))) {
                    pages.append(build(start, length, carry, false, first, true, spec_.balance));
                    break;
                }
            }
            // Bisection for the last fitting word end, within the bound.
            trials_.clear();
            int lo = firstWord;
            int hi = firstWord;
            while (hi + 1 <= lastWord && !beyondRoom(firstWord, hi + 1))
                ++hi;
            int best = -1;
            while (lo <= hi) {
                const int mid = lo + (hi - lo) / 2;
                if (fits(trial(start, mid, carry, first))) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            best = std::max(best, firstWord);
            int chosen = best;
            bool preferred = false;
            for (int k = best; k >= firstWord; --k) {
                const int c = ends_[std::size_t(k)];
                if (c >= length || paragraphBreakAt(text_, c) || skipWhite(text_, c) >= length) {
                    if (trial(start, k, carry, first).lines >= minLines_) {
                        chosen = k;
                        preferred = true;
                    }
                    break;
                }
            }
            if (!preferred) {
                for (int k = best; k >= firstWord; --k) {
                    if (isSentenceEnd(text_, ends_[std::size_t(k)])) {
                        if (trial(start, k, carry, first).lines >= minLines_)
                            chosen = k;
                        break;
                    }
                }
            }
            const int c = ends_[std::size_t(chosen)];
            const bool last = skipWhite(text_, c) >= length;
            const bool continues = continuesAt(c, last);
            pages.append(build(start, c, carry, continues, first, last, spec_.balance));
            carry = continues;
            start = skipWhite(text_, c);
        }
        return pages;
    }

private:
    // What a trial page needs: its line count and height.
    struct Extent {
        int lines = 0;
        double height = 0.0;
    };

    // A paragraph of a page as broken: its source range and the marks
    // around it.
    struct ParagraphKey {
        int start = 0;
        int end = 0;
        QString prefix;
        QString suffix;

        bool operator<(const ParagraphKey& other) const
        {
            return std::tie(start, end, prefix, suffix)
                < std::tie(other.start, other.end, other.prefix, other.suffix);
        }
    };

    bool fits(const Extent& page) const { return page.height <= spec_.maxHeight + 0.5 || page.lines < 2; }

    // The index of the word that begins at pos.
    int wordAt(int pos) const
    {
        return int(std::lower_bound(starts_.cbegin(), starts_.cend(), pos) - starts_.cbegin());
    }

    bool beyondRoom(int firstWord, int lastWord) const
    {
        const double before = firstWord > 0 ? clamped_[std::size_t(firstWord) - 1] : 0.0;
        return clamped_[std::size_t(lastWord)] - before > room_;
    }

    bool continuesAt(int c, bool last) const
    {
        if (last || !spec_.ellipsis || paragraphBreakAt(text_, c))
            return false;
        return !isSentenceEnd(text_, c);
    }

    // The trial page up to word k's end.
    const Extent& trial(int start, int k, bool carry, bool first)
    {
        auto found = trials_.constFind(k);
        if (found != trials_.cend())
            return *found;
        const int c = ends_[std::size_t(k)];
        const bool last = skipWhite(text_, c) >= text_.size();
        return *trials_.insert(k, count(start, c, carry, continuesAt(c, last), first, last));
    }

    QString prefixOf(bool first, bool continued) const
    {
        QString prefix;
        if (first && !spec_.openMark.isEmpty())
            prefix += spec_.openMark;
        if (continued)
            prefix += kContinuationMark;
        return prefix;
    }

    QString suffixOf(bool continues, bool last) const
    {
        QString suffix;
        if (continues)
            suffix += kContinuationMark;
        if (last && !spec_.closeMark.isEmpty())
            suffix += spec_.closeMark;
        return suffix;
    }

    // Paragraphs: ranges split at white space runs with two line feeds.
    std::vector<std::pair<int, int>> paragraphsOf(int start, int end) const
    {
        std::vector<std::pair<int, int>> paragraphs;
        int ps = skipWhite(text_, start);
        while (ps < end) {
            int pe = ps;
            int next = end;
            while (pe < end) {
                if (isWhite(text_.at(pe)) && paragraphBreakAt(text_, pe)) {
                    next = skipWhite(text_, pe);
                    break;
                }
                ++pe;
            }
            int trimmed = std::min(pe, end);
            while (trimmed > ps && isWhite(text_.at(trimmed - 1)))
                --trimmed;
            if (trimmed > ps)
                paragraphs.emplace_back(ps, trimmed);
            ps = next;
        }
        return paragraphs;
    }

    // The line count and height of the page build would make. Line counts
    // do not depend on balancing, and the pages tried from one start share
    // their whole paragraphs, so each paragraph with its marks is broken
    // once.
    Extent count(int start, int end, bool continued, bool continues, bool first, bool last)
    {
        const QString prefix = prefixOf(first, continued);
        const QString suffix = suffixOf(continues, last);
        const std::vector<std::pair<int, int>> paragraphs = paragraphsOf(start, end);
        Extent extent;
        double running = 0.0;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const auto [pStart, pEnd] = paragraphs[p];
            const bool final = p + 1 == paragraphs.size();
            ParagraphKey key{pStart, pEnd, p == 0 ? prefix : QString(), final ? suffix : QString()};
            const auto found = paragraphLines_.find(key);
            int lines = 0;
            if (found != paragraphLines_.end()) {
                lines = found->second;
            } else {
                QString line = key.prefix;
                line += QStringView(text_).sliced(pStart, pEnd - pStart);
                line += key.suffix;
                lines = int(breakLines(line, spec_.width, spec_.px, spec_.weight, spec_.spacing, measurer_, false)
                                .lines.size());
                // A page's last paragraph is mostly cut at the trial's end and
                // met again only by the same trial: only whole ones are kept.
                if (!final)
                    paragraphLines_.emplace(std::move(key), lines);
            }
            for (int i = 0; i < lines; ++i)
                running += spec_.lineStep;
            extent.lines += lines;
            if (p + 1 < paragraphs.size())
                running += spec_.paragraphGap;
        }
        extent.height = running;
        return extent;
    }

    PageText build(int start, int end, bool continued, bool continues, bool first, bool last, bool balance) const
    {
        PageText page;
        page.start = start;
        page.end = end;
        page.continued = continued;
        page.continues = continues;
        const QString prefix = prefixOf(first, continued);
        const QString suffix = suffixOf(continues, last);
        const std::vector<std::pair<int, int>> paragraphs = paragraphsOf(start, end);

        double running = 0.0;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const auto [pStart, pEnd] = paragraphs[p];
            const int n = pEnd - pStart;
            const int m = p == 0 ? int(prefix.size()) : 0;
            QString line = p == 0 ? prefix : QString();
            line += QStringView(text_).sliced(pStart, n);
            if (p + 1 == paragraphs.size())
                line += suffix;
            const FitResult broken = breakLines(line, spec_.width, spec_.px, spec_.weight, spec_.spacing, measurer_,
                                                balance);
            if (broken.overflow)
                page.squeezed = true;
            for (qsizetype i = 0; i < broken.lines.size(); ++i) {
                const int s = broken.ranges.at(i).first;
                const int e = broken.ranges.at(i).second;
                QuoteLine out;
                out.text = broken.lines.at(i);
                out.offset = s > m ? 0 : std::min(e - s, m - s);
                out.start = pStart + std::clamp(s - m, 0, n);
                out.end = pStart + std::clamp(e - m, 0, n);
                out.y = running;
                out.px = spec_.px;
                out.weight = spec_.weight;
                out.spacing = spec_.spacing;
                out.width = broken.lineWidths.at(i);
                page.lines.append(out);
                running += spec_.lineStep;
            }
            if (p + 1 < paragraphs.size())
                running += spec_.paragraphGap;
        }
        page.height = running;
        return page;
    }

    const QString& text_;
    const PageSpec& spec_;
    const TextMeasurer& measurer_;
    std::vector<int> starts_; // of each word
    std::vector<int> ends_; // of each word: the break candidates
    std::vector<double> clamped_; // running sum of the words' widths, each at most the line width
    double room_ = 0.0;
    int minLines_ = 1;
    bool beyondOnePage_ = false;
    QHash<int, Extent> trials_;
    std::map<ParagraphKey, int> paragraphLines_; // line counts of the paragraphs broken so far
};

} // namespace

bool isSentenceEnd(const QString& text, int pos)
{
    if (pos <= 0 || pos > text.size())
        return false;
    if (pos < text.size() && !isWhite(text.at(pos)))
        return false;
    for (int i = pos - 1; i >= 0; --i) {
        if (!isCloser(text.at(i)))
            return isTerminator(text.at(i));
    }
    return false;
}

QList<PageText> paginate(const QString& text, const PageSpec& spec, const TextMeasurer& measurer)
{
    if (skipWhite(text, 0) >= text.size())
        return {};
    return Pager(text, spec, measurer).run();
}

QString pageSource(const QString& text, const QList<PageText>& pages)
{
    QString out;
    int c = 0;
    for (const PageText& page : pages) {
        for (const QuoteLine& line : page.lines) {
            out += QStringView(text).sliced(c, std::max(line.start - c, 0));
            out += QStringView(text).sliced(line.start, line.end - line.start);
            c = line.end;
        }
    }
    out += QStringView(text).sliced(c);
    return out;
}

namespace quotelayout {

bool fitsOnePage(const QString& text, const PageSpec& spec, const TextMeasurer& measurer)
{
    if (skipWhite(text, 0) >= text.size())
        return true;
    Pager pager(text, spec, measurer, true);
    if (pager.beyondOnePage())
        return false;
    const QList<PageText> first = pager.run(1);
    return !first.front().squeezed && skipWhite(text, first.front().end) >= text.size();
}

QList<PageText> speakerPages(const QString& text, PageSpec spec, int minPx, int lines, const TextMeasurer& measurer)
{
    const int p = spec.px;
    const int s = spec.lineStep;
    // Only the first page is paged at each size until one holds it all.
    for (int px = p; px >= minPx; px -= 2) {
        spec.px = px;
        spec.lineStep = roundHalfAway(double(s) * px / std::max(p, 1));
        spec.maxHeight = double(lines) * spec.lineStep;
        if (fitsOnePage(text, spec, measurer))
            return paginate(text, spec, measurer);
    }
    spec.px = p;
    spec.lineStep = s;
    spec.maxHeight = double(lines) * s;
    return paginate(text, spec, measurer);
}

} // namespace quotelayout

} // namespace tolv::news
