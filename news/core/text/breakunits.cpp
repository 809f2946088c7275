/*
 * Splits a text into pieces that a line break should not divide, each a range of positions in the
 * text with a flag for a forced break after it. The text is first cut into words at white space.
 * One pass then looks at each pair of neighbours and either extends the current piece over the
 * right-hand word or starts a new piece. Predicates on the two words decide this from marks,
 * numbers with units, dates and times. The date rule alone also depends on the pair before,
 * through a flag carried along the pass.
 */
#include "news/core/text/breakunits.h"

#include <QRegularExpression>

#include <algorithm>

namespace tolv::news {

namespace {

struct Word {
    int start = 0;
    int end = 0;
    bool hardBreak = false;
};

bool isSeparator(QChar c)
{
    // No-break and ideographic spaces are not listed, so the text on both sides of one stays a
    // single word.
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

QList<Word> splitWords(const QString& text)
{
    QList<Word> words;
    int i = 0;
    const int n = int(text.size());
    words.reserve(n / 4 + 1);
    while (i < n) {
        const QChar c = text.at(i);
        if (isSeparator(c)) {
            // The feed is recorded on the word before it, so feeds ahead of the first word vanish
            // and a run of feeds gives one break.
            if (c == u'\n' && !words.isEmpty())
                words.back().hardBreak = true;
            ++i;
            continue;
        }
        Word word;
        word.start = i;
        while (i < n && !isSeparator(text.at(i)))
            ++i;
        word.end = i;
        words.append(word);
    }
    // Feeds after the last word have nothing to separate, so their mark is taken back.
    if (!words.isEmpty())
        words.back().hardBreak = false;
    return words;
}

// Whether c may be one of the opening or closing marks: every one of them is
// ASCII, the middle dot, a quotation mark or ellipsis of U+2018..U+2026, or an
// angle or corner bracket of U+3008..U+3011.
bool mayBeMark(QChar c)
{
    // This is a cheap filter ahead of the list search in onlyOf. A mark added to the lists in
    // chunks() but outside these ranges would never match.
    const char16_t u = c.unicode();
    return u < 0x80 || u == 0x00B7 || (u >= 0x2018 && u <= 0x2026) || (u >= 0x3008 && u <= 0x3011);
}

bool onlyOf(QStringView word, QStringView marks)
{
    // all_of is true for an empty range, hence the separate test.
    return !word.isEmpty()
        && std::all_of(word.begin(), word.end(), [marks](QChar c) { return mayBeMark(c) && marks.contains(c); });
}

bool containsDigit(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

// The ASCII digits the word begins with.
int leadingDigits(QStringView word)
{
    int n = 0;
    while (n < word.size() && word.at(n) >= u'0' && word.at(n) <= u'9')
        ++n;
    return n;
}

// Whether the word begins with from..to ASCII digits and mark follows them.
bool digitsThen(QStringView word, int digits, int from, int to, QChar mark)
{
    // The count covers the whole run of digits, so "12345." is not taken for a year. The size test
    // must come before at().
    return digits >= from && digits <= to && digits < word.size() && word.at(digits) == mark;
}

bool endsLarge(QStringView word)
{
    return !word.isEmpty() && QStringView(u"만억천조").contains(word.back());
}

// A counter or unit that stays with the number before it.
bool isUnit(QStringView word)
{
    static const QRegularExpression units(
        QStringLiteral("^(kg|km|cm|mm|m|g|t|GB|MB|TB|kW|MW|GW|ha|mL|L)([^A-Za-z].*)?$"));
    // The limit keeps a long word that merely starts like a counter apart: "명이" passes, "명입니다만은"
    // with six syllables does not.
    if (word.isEmpty() || syllables(word) > 4)
        return false;
    if (QStringView(u"명개원년월일시분초건곳호채대척배위차회번살세쪽장권톤평").contains(word.front()))
        return true;
    for (QStringView prefix : {QStringView(u"달러"), QStringView(u"마리"), QStringView(u"그루"), QStringView(u"유로"),
                               QStringView(u"위안"), QStringView(u"엔"), QStringView(u"퍼센트"), QStringView(u"도")}) {
        if (word.startsWith(prefix))
            return true;
    }
    if (QStringView(u"%°℃‰").contains(word.front()))
        return true;
    // Only a word that begins as one of the symbols can match them.
    return QStringView(u"kcmgtGMThL").contains(word.front()) && units.match(word).hasMatch();
}

bool matches(const QRegularExpression& pattern, QStringView word)
{
    return pattern.match(word).hasMatch();
}

// Whether the current word joins the previous one as the next part of a date.
bool joinsDate(QStringView previous, QStringView current, bool chain)
{
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}\\.$"));
    static const QRegularExpression monthStart(QStringLiteral("^[0-9]{1,2}\\."));
    static const QRegularExpression part(QStringLiteral("^[0-9]{1,2}\\.$"));
    static const QRegularExpression day(QStringLiteral("^[0-9]{1,2}\\.?(\\(\\S{1,3}\\))?$"));
    static const QRegularExpression yearWord(QStringLiteral("^[0-9]{4}년$"));
    static const QRegularExpression monthWordStart(QStringLiteral("^[0-9]{1,2}월"));
    static const QRegularExpression monthWord(QStringLiteral("^[0-9]{1,2}월$"));
    static const QRegularExpression dayWordStart(QStringLiteral("^[0-9]{1,2}일"));
    // Each pattern runs only on a word that begins as it does (its digits and
    // the mark after them), so most words meet no pattern at all.
    const int p = leadingDigits(previous);
    const int c = leadingDigits(current);
    if (p == 0 || c == 0)
        return false;
    // A year followed by a month starts a dotted date. Two short dotted numbers join only within a
    // chain, so "3. 15." alone stays split. The forms with 년, 월 and 일 need no chain, as their
    // suffixes identify them.
    return (digitsThen(previous, p, 4, 4, u'.') && digitsThen(current, c, 1, 2, u'.') && matches(year, previous)
            && matches(monthStart, current))
        || (chain && digitsThen(previous, p, 1, 2, u'.') && c <= 2 && matches(part, previous)
            && matches(day, current))
        || (digitsThen(previous, p, 4, 4, u'년') && digitsThen(current, c, 1, 2, u'월') && matches(yearWord, previous)
            && matches(monthWordStart, current))
        || (digitsThen(previous, p, 1, 2, u'월') && digitsThen(current, c, 1, 2, u'일')
            && matches(monthWord, previous) && matches(dayWordStart, current));
}

} // namespace

int syllables(QStringView text)
{
    // Counts UTF-16 units that are letters or numbers; spaces and punctuation add nothing.
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }));
}

QList<TextChunk> chunks(const QString& text, const QList<TextRange>& keepTogether)
{
    const QList<Word> words = splitWords(text);
    QList<TextChunk> result;
    if (words.isEmpty())
        return result;
    result.reserve(words.size());
    auto view = [&text](const Word& word) { return QStringView(text).sliced(word.start, word.end - word.start); };
    result.append({words.front().start, words.front().end, words.front().hardBreak});
    bool dateChain = false;
    for (qsizetype w = 1; w < words.size(); ++w) {
        const Word& previousWord = words.at(w - 1);
        const Word& currentWord = words.at(w);
        const QStringView previous = view(previousWord);
        const QStringView current = view(currentWord);
        bool join = false;
        bool date = false;
        // Tested first, so no later rule, not even a keep-together range, can join across a forced
        // break.
        if (previousWord.hardBreak) {
            join = false;
        } else if (std::any_of(keepTogether.cbegin(), keepTogether.cend(), [&](const TextRange& range) {
                       // True when the range overlaps the gap between the two words. With words at
                       // 0-3, 4-7 and 8-11, the range 0-7 joins the first two but not the third.
                       return range.first < currentWord.start && previousWord.end < range.second;
                   })) {
            join = true;
        } else if (onlyOf(previous, u"\u201C\u2018\"'([{<「『《〈【")) {
            // Straight quotes are in both lists, so one standing alone joins the words on both
            // sides.
            join = true;
        } else if (onlyOf(current, u"\u201D\u2019\"')]}>」』》〉】,.!?…:;\u00B7")) {
            join = true;
        } else if (current.startsWith(u"…") || current.startsWith(u"...")) {
            join = true;
        } else if (containsDigit(previous) && (previous.back().isDigit() || endsLarge(previous))
                   && ((current.front().isDigit() && endsLarge(previous)) || isUnit(current))) {
            // In "3억 5천만 원" the first gap joins because a digit follows a large-number ending, the
            // second because 원 is a unit. "10 20" meets neither condition and stays split.
            join = true;
        } else if (joinsDate(previous, current, dateChain)) {
            join = true;
            date = true;
        } else if ((previous == u"오전" || previous == u"오후") && current.front().isDigit()) {
            join = true;
        }
        // A join by any other rule, or no join, ends the chain.
        dateChain = date;
        if (join) {
            // The piece grows over the white space between the words and takes the break flag of
            // its new last word.
            result.back().end = currentWord.end;
            result.back().hardBreak = currentWord.hardBreak;
        } else {
            result.append({currentWord.start, currentWord.end, currentWord.hardBreak});
        }
    }
    return result;
}

} // namespace tolv::news
