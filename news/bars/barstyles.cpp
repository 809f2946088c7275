/*
 * Holds one table of the bar styles with their ids and texts, from which listing, parsing and
 * naming are answered, and separate rules for where a style puts its headline and how large it
 * sets it. Text becomes a style through parseBarStyle and goes back through barStyleId. For a
 * headline, deckHeadline decides whether the text stands beneath a kicker line; if so,
 * fitStyledHeadline uses its own smaller sizes, and deckBaseline has the matching baselines.
 */
#include "news/bars/barstyles.h"

#include "news/bars/headlines.h"
#include "news/bars/weather.h"
#include "news/core/aliases.h"
#include "news/core/newsgrid.h"

#include <QCoreApplication>

#include <array>

namespace tolv::news {

namespace {

// The texts are only marked for translation in the table and get translated on each call, so they
// follow the translator installed at that time.
struct StyleEntry {
    BarStyle style;
    const char* id;
    const char* name; // translated in "NewsBar"
    const char* hint; // translated in "NewsBar"
};

// In value order.
const std::array<StyleEntry, 19> kStyles{{
    {BarStyle::Classic, "classic", QT_TRANSLATE_NOOP("NewsBar", "기본형"),
     QT_TRANSLATE_NOOP("NewsBar", "칩 열과 왼쪽 강조 띠, 네모난 바 (A형·B형)")},
    {BarStyle::Slant, "slant", QT_TRANSLATE_NOOP("NewsBar", "사선형"),
     QT_TRANSLATE_NOOP("NewsBar", "칩과 시계 칸이 한 사선으로 이어짐")},
    {BarStyle::Kicker, "kicker", QT_TRANSLATE_NOOP("NewsBar", "머리표형"),
     QT_TRANSLATE_NOOP("NewsBar", "칩이 헤드라인 위 작은 머리표로")},
    {BarStyle::Gradient, "gradient", QT_TRANSLATE_NOOP("NewsBar", "그라데이션형"),
     QT_TRANSLATE_NOOP("NewsBar", "강조색에서 바 색으로 번지는 면, 윗면 광택")},
    {BarStyle::Rule, "rule", QT_TRANSLATE_NOOP("NewsBar", "이중선형"),
     QT_TRANSLATE_NOOP("NewsBar", "바 위의 굵은 선과 가는 선, 테두리 분류 칩")},
    {BarStyle::Block, "block", QT_TRANSLATE_NOOP("NewsBar", "블록형"),
     QT_TRANSLATE_NOOP("NewsBar", "칩·시계·분류·날씨가 바 높이만 한 블록")},
    {BarStyle::Pill, "pill", QT_TRANSLATE_NOOP("NewsBar", "알약형"),
     QT_TRANSLATE_NOOP("NewsBar", "둥근 칩·시계·분류, 날씨 테두리")},
    {BarStyle::Band, "band", QT_TRANSLATE_NOOP("NewsBar", "띠강조형"),
     QT_TRANSLATE_NOOP("NewsBar", "헤드라인 아래 강조 띠, 네모 점 분류")},
    {BarStyle::Ribbon, "ribbon", QT_TRANSLATE_NOOP("NewsBar", "리본형"),
     QT_TRANSLATE_NOOP("NewsBar", "화살표 끝 칩·시계 칸·분류 칩")},
    {BarStyle::Glass, "glass", QT_TRANSLATE_NOOP("NewsBar", "반투명형"),
     QT_TRANSLATE_NOOP("NewsBar", "화면이 살짝 비치는 바, 윗선 강조")},
    {BarStyle::Inline, "inline", QT_TRANSLATE_NOOP("NewsBar", "인라인 칩형"),
     QT_TRANSLATE_NOOP("NewsBar", "칩이 글 앞 상자로, 티커 위 강조선")},
    {BarStyle::Split, "split", QT_TRANSLATE_NOOP("NewsBar", "투톤 태그형"),
     QT_TRANSLATE_NOOP("NewsBar", "넓은 태그 블록, 아래가 다른 톤인 두 톤 바")},
    {BarStyle::Underline, "underline", QT_TRANSLATE_NOOP("NewsBar", "밑줄형"),
     QT_TRANSLATE_NOOP("NewsBar", "상자 없이 글 아래 강조 밑줄, 칩은 색 글자로")},
    {BarStyle::TwoDeck, "twodeck", QT_TRANSLATE_NOOP("NewsBar", "2단형"),
     QT_TRANSLATE_NOOP("NewsBar", "위 칸 띠에 머리표, 아래 칸에 헤드라인")},
    {BarStyle::Frame, "frame", QT_TRANSLATE_NOOP("NewsBar", "테두리형"),
     QT_TRANSLATE_NOOP("NewsBar", "안쪽 테두리와 네 모서리 강조, 안에 든 칩")},
    {BarStyle::Wedge, "wedge", QT_TRANSLATE_NOOP("NewsBar", "쐐기형"),
     QT_TRANSLATE_NOOP("NewsBar", "넓은 사선 쐐기가 강조색에서 바 색으로 번짐")},
    {BarStyle::Flag, "flag", QT_TRANSLATE_NOOP("NewsBar", "깃발형"),
     QT_TRANSLATE_NOOP("NewsBar", "티커 분류가 띠 높이만 한 깃발, 칩 끝이 제비꼬리")},
    {BarStyle::Column, "column", QT_TRANSLATE_NOOP("NewsBar", "세로 태그형"),
     QT_TRANSLATE_NOOP("NewsBar", "왼쪽의 좁은 세로 태그 기둥, 글자는 세로로 쌓음")},
    {BarStyle::Edge, "edge", QT_TRANSLATE_NOOP("NewsBar", "글래스 엣지형"),
     QT_TRANSLATE_NOOP("NewsBar", "반투명 바와 윤기, 왼쪽 강조 모서리와 아래 빛선")},
}};

// The row of a value; classic outside the table.
const StyleEntry& entryOf(BarStyle style)
{
    // The value is used directly as the array index, so a new style must stand at the position of
    // its value. Values such as -1 or 19 give the first row instead of reading outside the array.
    const int value = int(style);
    return value >= 1 && value < int(kStyles.size()) ? kStyles[std::size_t(value)] : kStyles.front();
}

} // namespace

QList<BarStyle> barStyles()
{
    QList<BarStyle> styles;
    for (const StyleEntry& entry : kStyles)
        styles.append(entry.style);
    return styles;
}

QString barStyleId(BarStyle style)
{
    return QLatin1String(entryOf(style).id);
}

bool parseBarStyle(const QString& text, BarStyle* out)
{
    // Trimming and lower-casing come first, so ids and aliases must be written in lower case to be
    // found.
    const QString word = text.trimmed().toLower();
    for (const StyleEntry& entry : kStyles) {
        if (word == QLatin1String(entry.id)) {
            *out = entry.style;
            return true;
        }
    }
    // Aliases are tried only after the ids and are not kept: "deck" reads as TwoDeck, which
    // barStyleId writes back as "twodeck".
    return parseAlias<BarStyle>(word,
                                {{"a", BarStyle::Classic},
                                 {"b", BarStyle::Classic},
                                 {"default", BarStyle::Classic},
                                 {"standard", BarStyle::Classic},
                                 {"double", BarStyle::Rule},
                                 {"doublerule", BarStyle::Rule},
                                 {"deck", BarStyle::TwoDeck},
                                 {"two-deck", BarStyle::TwoDeck},
                                 {"doubledeck", BarStyle::TwoDeck}},
                                out);
}

QString barStyleName(BarStyle style)
{
    return QCoreApplication::translate("NewsBar", entryOf(style).name);
}

QString barStyleHint(BarStyle style)
{
    return QCoreApplication::translate("NewsBar", entryOf(style).hint);
}

// Where paintKickerPlate draws a chip at the left, the text starts 24 units after its right edge:
// Split 292 + 24 = 316, Ribbon 248 + 24 = 272, and Wedge 232 + 24 = 256 at a band height of 156.
// Changing a chip's width means changing the number here. Without a kicker, Pill and Column start
// further right to clear their dot and bar.
double styledTextLeft(BarStyle style, bool kicker)
{
    switch (style) {
    case BarStyle::Slant:
        return kicker ? 264 : 120;
    case BarStyle::Kicker:
    case BarStyle::TwoDeck:
        return 120; // the kicker stands above the text
    case BarStyle::Block:
        return kicker ? 254 : 120;
    case BarStyle::Pill:
        return kicker ? 240 : 132;
    case BarStyle::Ribbon:
        return kicker ? 272 : 120;
    case BarStyle::Inline:
        return kicker ? 312 : 120;
    case BarStyle::Split:
        return kicker ? 316 : 120;
    case BarStyle::Underline:
        return kicker ? 310 : 120;
    case BarStyle::Wedge:
        return kicker ? 256 : 120;
    case BarStyle::Flag:
        return kicker ? 260 : 120;
    case BarStyle::Column:
        return kicker ? 200 : 128;
    default:
        return kicker ? 240 : 120;
    }
}

bool deckHeadline(BarStyle style, bool kicker)
{
    // TwoDeck keeps its upper deck even when empty, whereas Kicker without a kicker is laid out
    // like an ordinary headline.
    return style == BarStyle::TwoDeck || (style == BarStyle::Kicker && kicker);
}

double deckBaseline(BarStyle style, int lines, int index)
{
    // lines must be the number of lines actually set, as anything but 1 takes the two-line places:
    // 92 and 136 for TwoDeck, 98 and 142 for Kicker. The step of 44 has to agree with the line
    // height of the two-line tier in fitStyledHeadline.
    if (style == BarStyle::TwoDeck)
        return lines == 1 ? 121 : 92 + 44 * index;
    return lines == 1 ? 128 : 98 + 44 * index;
}

FitResult fitStyledHeadline(BarStyle style, const HeadlineText& text, double width, int lines, bool kicker,
                            const TextMeasurer& measurer)
{
    if (!deckHeadline(style, kicker))
        return fitAttachedHeadline(text, width, lines, measurer);
    FitSpec spec = FitSpec::headline(width, lines != 1);
    // The standard tiers are replaced by smaller ones. lines = 1 gives two one-line tiers, 2 only
    // the two-line tier, and 0 the larger one-line tier followed by the two-line one, so the text
    // wraps only if it does not fit on one line. The list is never empty, which the at(last) below
    // relies on.
    spec.tiers.clear();
    if (lines != 2)
        spec.tiers.append(FitTier{1, 62, 54, 0});
    if (lines == 1)
        spec.tiers.append(FitTier{1, 52, 44, 0});
    if (lines != 1)
        spec.tiers.append(FitTier{2, 40, 36, 44});
    const TypeStyle role = typeStyle(TextRole::Headline);
    spec.weight = role.weight;
    spec.tracking = role.tracking;
    spec.maxSqueeze = 0.08;
    spec.keepTogether = text.keepTogether;
    const FitResult result = fit(text.text, spec, measurer);
    const int last = int(spec.tiers.size()) - 1;
    // The two-line tier is appended last whenever lines is not 1, so with lines = 0 landing on the
    // last tier means that the text was wrapped and its lines need balancing.
    if (lines == 2 || (lines == 0 && result.tier == last)) {
        const int lineHeight = spec.tiers.at(last).lineHeight > 0 ? spec.tiers.at(last).lineHeight : result.lineHeight;
        return balanceHeadline(text, spec, result, lineHeight, measurer);
    }
    return result;
}

QString kickerLabel(const HeadlineItem& item, bool breaking, const QString& language)
{
    // Breaking news wins over whatever chip the item carries. An empty result means that there is
    // no label to show.
    if (breaking)
        return breakingWord(language);
    switch (item.chip) {
    case HeadlineChip::Rank:
        return rankFormat(language).arg(item.rank);
    case HeadlineChip::Topic:
        // The outer trim removes the joining space when one part is blank: "A" and "" give "A",
        // and two blank parts give an empty label.
        return (item.topic[0].trimmed() + QLatin1Char(' ') + item.topic[1].trimmed()).trimmed();
    case HeadlineChip::Breaking:
        return breakingWord(language);
    default:
        return QString();
    }
}

} // namespace tolv::news
