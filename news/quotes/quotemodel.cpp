/*
 * Fixed tables describe the card templates, their groups, the verdicts and the warnings, and most
 * lookups turn an enum value straight into a row index, so the row order is part of the contract.
 * Parsers trim and lower-case a text, compare it with the ids or aliases and write their result
 * only on a match. The rest works on values the caller passes in: item rows to and from text
 * lines, highlight spans that follow edited text, the checks of a card's content, and the
 * switching of articles. While a quote holds several articles, the active one lives in the
 * settings themselves and its list entry may be older until syncArticle writes it back.
 */
#include "news/quotes/quotemodel.h"

#include "news/core/library/pictures.h"
#include "platform/textcut.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>

namespace tolv::news {

namespace {

// Sizes both kTemplates and kPickerOrder. A std::array with too few initialisers still compiles: a
// missing template row would have null texts, and a missing picker entry would become value 0, a
// second speech card. Raise it together with both tables.
constexpr int kTemplateCount = 19;
constexpr int kPictureSide = 1600;
constexpr int kPictureQuality = 88;

// The texts are UTF-8 source strings, translated at lookup time and not here, so a change of
// language takes effect on the next call.
struct TemplateRow {
    const char* id;
    const char* name; // source texts of the context "NewsQuote"
    QuoteTemplateGroup group;
    const char* description;
    bool bodyText;
    bool pullouts;
    bool items;
    // The default for revealing rows one by one; a content's own itemSteps of 0 or 1 overrides it
    // in quoteItemSteps.
    bool itemSteps;
    bool articleList;
    // 0 means no limit, which quoteWarnings tests for before it compares.
    int maxItems;
};

using G = QuoteTemplateGroup;

// The row index is the QuoteTemplate value, so rows may not be reordered or inserted in the
// middle. The numbers in kTemplateAliases count on the same order: "poll" gives 14, the bars row.
const std::array<TemplateRow, kTemplateCount> kTemplates{{
    {"speech", QT_TRANSLATE_NOOP("NewsQuote", "발언 카드 1인"), G::Speech,
     QT_TRANSLATE_NOOP("NewsQuote", "한 사람의 발언: 사진, 이름·직함, 발언, 맥락"), false, false, false, false, false, 0},
    {"speech2", QT_TRANSLATE_NOOP("NewsQuote", "발언 카드 2인"), G::Speech,
     QT_TRANSLATE_NOOP("NewsQuote", "두 사람의 발언을 지그재그로 (같은 크기·같은 색)"), false, false, false, false, false, 0},
    {"article", QT_TRANSLATE_NOOP("NewsQuote", "기사 인용"), G::Article,
     QT_TRANSLATE_NOOP("NewsQuote", "매체·제목·기자와 발췌 원문, 형광과 뽑아낸 상자"), true, true, false, false, true, 0},
    {"sns", QT_TRANSLATE_NOOP("NewsQuote", "SNS 카드"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "게시자와 글 (긴 글은 쪽으로)"), true, true, false, false, false, 0},
    {"tablet", QT_TRANSLATE_NOOP("NewsQuote", "SNS 태블릿"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "태블릿 화면의 게시물과 뽑아낸 상자"), true, true, false, false, false, 0},
    {"phone", QT_TRANSLATE_NOOP("NewsQuote", "SNS 휴대폰"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "휴대폰 화면의 게시물과 뽑아낸 상자"), true, true, false, false, false, 0},
    {"headline", QT_TRANSLATE_NOOP("NewsQuote", "기사 제목 카드"), G::Article,
     QT_TRANSLATE_NOOP("NewsQuote", "언론사 이름과 큰 헤드라인 (운영자의 줄 그대로)"), false, false, false, false, true, 0},
    {"portrait", QT_TRANSLATE_NOOP("NewsQuote", "인물 발언 (큰 사진)"), G::Speech,
     QT_TRANSLATE_NOOP("NewsQuote", "인물 목록의 사진을 크게, 그 옆에 발언"), false, false, false, false, false, 0},
    {"document", QT_TRANSLATE_NOOP("NewsQuote", "문서 발췌"), G::Article,
     QT_TRANSLATE_NOOP("NewsQuote", "공문·판결문·보도자료 같은 문서 면과 형광 줄"), true, true, false, false, true, 0},
    {"post", QT_TRANSLATE_NOOP("NewsQuote", "짧은 글 게시물"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "짧은 글 SNS 게시물: 계정, 글, 시각, 반응 수"), true, true, false, false, false, 0},
    {"photopost", QT_TRANSLATE_NOOP("NewsQuote", "사진 게시물"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "사진 중심 SNS 게시물: 사진, 좋아요, 설명 글"), true, false, false, false, false, 0},
    {"comments", QT_TRANSLATE_NOOP("NewsQuote", "영상 댓글"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "영상 댓글 목록: 이름(가리기 가능), 시각, 댓글, 좋아요"), false, false, true, true, false, 8},
    {"chat", QT_TRANSLATE_NOOP("NewsQuote", "메신저 대화"), G::Social,
     QT_TRANSLATE_NOOP("NewsQuote", "두 사람의 메신저·문자 대화 말풍선"), false, false, true, true, false, 12},
    {"number", QT_TRANSLATE_NOOP("NewsQuote", "숫자 강조"), G::Data,
     QT_TRANSLATE_NOOP("NewsQuote", "큰 숫자 하나나 둘과 단위·설명"), false, false, true, false, true, 2},
    {"bars", QT_TRANSLATE_NOOP("NewsQuote", "비교 막대"), G::Data,
     QT_TRANSLATE_NOOP("NewsQuote", "여론조사·비교 막대 2–5개, 조사 개요와 출처"), false, false, true, false, true, 5},
    {"timeline", QT_TRANSLATE_NOOP("NewsQuote", "타임라인"), G::Data,
     QT_TRANSLATE_NOOP("NewsQuote", "날짜가 있는 3–6단계 경과"), false, false, true, false, true, 6},
    {"factcheck", QT_TRANSLATE_NOOP("NewsQuote", "팩트체크"), G::Data,
     QT_TRANSLATE_NOOP("NewsQuote", "주장과 판정 (사실 … 거짓), 근거 출처"), true, false, false, true, true, 0},
    {"versus", QT_TRANSLATE_NOOP("NewsQuote", "A vs B 비교"), G::Other,
     QT_TRANSLATE_NOOP("NewsQuote", "두 쪽의 이름·사진·요점을 나란히 (같은 크기·같은 색)"), false, false, false, false, false, 0},
    {"notice", QT_TRANSLATE_NOOP("NewsQuote", "일정·공지"), G::Other,
     QT_TRANSLATE_NOOP("NewsQuote", "제목과 일시·장소 같은 항목, 아래 안내 줄"), false, false, true, false, true, 6},
}};

// One alias shape serves several enums; parseAliases casts value to the enum the caller asks for,
// so a wrong number here is not caught by the compiler.
struct Alias {
    const char* text;
    qint32 value;
};

// Aliases of the templates, compared with the text lower-cased.
constexpr Alias kTemplateAliases[] = {
    {"quote1", 0},      {"speech1", 0},    {"quote2", 1},   {"zigzag", 1},   {"flat", 3},       {"card", 3},
    {"snsflat", 3},     {"title", 6},      {"headlinecard", 6}, {"articletitle", 6}, {"fact", 16}, {"fact-check", 16},
    {"numbers", 13},    {"bignumber", 13}, {"poll", 14},    {"bar", 14},     {"vs", 17},        {"compare", 17},
    {"doc", 8},         {"messenger", 12}, {"sms", 12},     {"comment", 11}, {"photo", 10},     {"speechphoto", 7},
    {"schedule", 18},   {"microblog", 9}};

// The order in which templates are offered, separate from the enum values: portrait is value 7 but
// comes third, next to the other speech cards. A template left out here would be absent from
// quoteTemplatesIn although it still parses.
constexpr std::array<QuoteTemplate, kTemplateCount> kPickerOrder{
    QuoteTemplate::Speech,   QuoteTemplate::Speech2,   QuoteTemplate::Portrait, QuoteTemplate::Article,
    QuoteTemplate::Headline, QuoteTemplate::Document,  QuoteTemplate::Sns,      QuoteTemplate::Tablet,
    QuoteTemplate::Phone,    QuoteTemplate::Post,      QuoteTemplate::PhotoPost, QuoteTemplate::Comments,
    QuoteTemplate::Chat,     QuoteTemplate::Number,    QuoteTemplate::Bars,     QuoteTemplate::Timeline,
    QuoteTemplate::FactCheck, QuoteTemplate::Versus,   QuoteTemplate::Notice};

// Indexed by the QuoteTemplateGroup value, so the names must stay in the enum's order.
constexpr std::array<const char*, 5> kGroupNames{
    QT_TRANSLATE_NOOP("NewsQuote", "발언"), QT_TRANSLATE_NOOP("NewsQuote", "기사"),
    QT_TRANSLATE_NOOP("NewsQuote", "SNS·메신저"), QT_TRANSLATE_NOOP("NewsQuote", "데이터"),
    QT_TRANSLATE_NOOP("NewsQuote", "기타")};

// The one range check for template values. It returns null for a number outside the table, and the
// lookups below each choose their own fallback for that.
const TemplateRow* rowOf(QuoteTemplate t)
{
    const int i = int(t);
    return i >= 0 && i < kTemplateCount ? &kTemplates[std::size_t(i)] : nullptr;
}

// Takes the flag as a pointer to member, so the uses... functions share one null check; an unknown
// template has no capability.
bool capability(QuoteTemplate t, bool TemplateRow::*flag)
{
    const TemplateRow* row = rowOf(t);
    return row && row->*flag;
}

struct VerdictRow {
    const char* id;
    const char* word; // on the card, never translated
    const char* name; // source text of the context "NewsQuote"
    // Position from true (0) to false (4); -1 marks a verdict that has no place on that scale.
    int scale;
};

// Indexed by the QuoteVerdict value. The word and the name start from the same Korean text, but
// only the name goes through translation, so the card reads the same in any interface language.
const std::array<VerdictRow, 6> kVerdicts{{
    {"true", "사실", QT_TRANSLATE_NOOP("NewsQuote", "사실"), 0},
    {"mostlytrue", "대체로 사실", QT_TRANSLATE_NOOP("NewsQuote", "대체로 사실"), 1},
    {"half", "절반의 사실", QT_TRANSLATE_NOOP("NewsQuote", "절반의 사실"), 2},
    {"mostlyfalse", "대체로 거짓", QT_TRANSLATE_NOOP("NewsQuote", "대체로 거짓"), 3},
    {"false", "거짓", QT_TRANSLATE_NOOP("NewsQuote", "거짓"), 4},
    {"unproven", "판단 유보", QT_TRANSLATE_NOOP("NewsQuote", "판단 유보"), -1},
}};

const VerdictRow* verdictOf(QuoteVerdict v)
{
    const int i = int(v);
    return i >= 0 && i < int(kVerdicts.size()) ? &kVerdicts[std::size_t(i)] : nullptr;
}

// Table entries must be written trimmed and in lower case, because only the input is normalised.
// Spaces inside the text are kept, which is why the two-word width alias has its own entry. On
// failure out is left untouched.
template <typename T, std::size_t N>
bool parseAliases(const Alias (&table)[N], const QString& text, T* out)
{
    const QString wanted = text.trimmed().toLower();
    for (const Alias& alias : table) {
        if (wanted == QString::fromUtf8(alias.text)) {
            *out = T(alias.value);
            return true;
        }
    }
    return false;
}

constexpr Alias kSizeAliases[] = {{"auto", 0},    {"자동", 0},    {"basic", 1},    {"default", 1}, {"margins", 1},
                                  {"기본", 1},    {"full", 2},    {"fill", 2},     {"fullsize", 2}, {"풀사이즈", 2}};
// "full" means the wide headline here, while in the size table the same word picks the full card;
// the two tables cannot be merged.
constexpr Alias kWidthAliases[] = {{"auto", 0}, {"자동", 0}, {"safe", 1}, {"안전", 1},
                                   {"안전 폭", 1}, {"wide", 2}, {"full", 2}, {"넓게", 2}};
// The numbers are enum values and not positions from top to bottom: middle is 0, top 1 and bottom
// 2.
constexpr Alias kVAlignAliases[] = {{"top", 1},    {"위", 1},      {"middle", 0}, {"centre", 0},
                                    {"center", 0}, {"가운데", 0}, {"bottom", 2}, {"아래", 2}};

// Text of nothing but white space counts as missing, so a stray space cannot silence a warning or
// make a row appear.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

struct WarningRow {
    const char* name;
    const char* text; // source text of the context "NewsQuote"
};

// Indexed by the QuoteWarning value for both the name and the text, so a new warning needs its row
// at the matching place.
const std::array<WarningRow, 9> kWarnings{{
    {"NoProvider", QT_TRANSLATE_NOOP("NewsQuote", "출처(매체·계정·발언 자리)가 없습니다. 송출 전에 채우세요.")},
    {"GenericSnsName", QT_TRANSLATE_NOOP("NewsQuote", "\"SNS 캡처\" 같은 이름 대신 계정의 정식 명칭을 쓰세요.")},
    {"NoPerson", QT_TRANSLATE_NOOP("NewsQuote", "발언한 사람을 고르세요.")},
    {"NoText", QT_TRANSLATE_NOOP("NewsQuote", "인용할 글이 비어 있습니다.")},
    {"NoHeadline", QT_TRANSLATE_NOOP("NewsQuote", "기사 제목이 비어 있습니다.")},
    {"HeadlineLines", QT_TRANSLATE_NOOP("NewsQuote", "헤드라인은 3줄까지입니다. 줄을 합치거나 줄이세요.")},
    {"NoItems", QT_TRANSLATE_NOOP("NewsQuote", "항목이 비어 있습니다. 내용 탭의 항목 표에 넣으세요.")},
    {"BadValue", QT_TRANSLATE_NOOP("NewsQuote", "막대 값이 숫자가 아닙니다 (예: 42.5).")},
    {"TooManyItems",
     QT_TRANSLATE_NOOP("NewsQuote", "이 모양이 보여 주는 것보다 항목이 많습니다. 넘는 항목은 나가지 않습니다.")},
}};

// The occurrence of needle in haystack whose start is nearest to near (the
// earlier on a tie); -1 when there is none.
int nearestOccurrence(const QString& haystack, QStringView needle, int near)
{
    int best = -1;
    // Searching on from at + 1 rather than past the match also finds overlapping occurrences: "aa"
    // in "aaa" is found at 0 and 1. Both callers pass a needle of at least one character.
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        // The strict comparison keeps the earlier match on a tie: with matches at 2 and 10 and
        // near 6, both are 4 away and 2 stays.
        if (best < 0 || std::abs(int(at) - near) < std::abs(best - near))
            best = int(at);
    }
    return best;
}

} // namespace

QList<QuoteTemplate> quoteTemplates()
{
    // Lists the templates by value; quoteTemplatesIn gives the picker's order instead.
    QList<QuoteTemplate> all;
    for (int i = 0; i < kTemplateCount; ++i)
        all.append(QuoteTemplate(i));
    return all;
}

QString quoteTemplateId(QuoteTemplate t)
{
    const TemplateRow* row = rowOf(t);
    // An unknown value is written as "sns", so the result is always an id that parseQuoteTemplate
    // reads back.
    return QString::fromLatin1(row ? row->id : "sns");
}

bool parseQuoteTemplate(const QString& text, QuoteTemplate* out)
{
    const QString wanted = text.trimmed().toLower();
    // Ids are tried before aliases, so an alias can never shadow an id. " Poll " becomes "poll",
    // matches no id and is then found among the aliases as 14.
    for (int i = 0; i < kTemplateCount; ++i) {
        if (wanted == QLatin1String(kTemplates[std::size_t(i)].id)) {
            *out = QuoteTemplate(i);
            return true;
        }
    }
    return parseAliases(kTemplateAliases, wanted, out);
}

QString quoteTemplateIdList()
{
    QStringList ids;
    for (const TemplateRow& row : kTemplates)
        ids.append(QString::fromLatin1(row.id));
    // The last id is taken out so that it can be joined with "or": "speech, speech2, ... versus or
    // notice". takeLast needs a non-empty list, which the fixed table guarantees.
    const QString last = ids.takeLast();
    return ids.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QList<QuoteTemplateGroup> quoteTemplateGroups()
{
    return {G::Speech, G::Article, G::Social, G::Data, G::Other};
}

QuoteTemplateGroup quoteTemplateGroup(QuoteTemplate t)
{
    const TemplateRow* row = rowOf(t);
    return row ? row->group : G::Other;
}

QList<QuoteTemplate> quoteTemplatesIn(QuoteTemplateGroup group)
{
    QList<QuoteTemplate> list;
    // Walks the picker order and keeps the group's members, so the article group gives article,
    // headline, document.
    for (QuoteTemplate t : kPickerOrder) {
        if (quoteTemplateGroup(t) == group)
            list.append(t);
    }
    return list;
}

QString quoteTemplateGroupName(QuoteTemplateGroup group)
{
    const int i = int(group);
    if (i < 0 || i >= int(kGroupNames.size()))
        return QString();
    return QCoreApplication::translate("NewsQuote", kGroupNames[std::size_t(i)]);
}

QString quoteTemplateDisplayName(QuoteTemplate t)
{
    const TemplateRow* row = rowOf(t);
    return row ? QCoreApplication::translate("NewsQuote", row->name) : QString();
}

QString quoteTemplateDescription(QuoteTemplate t)
{
    const TemplateRow* row = rowOf(t);
    return row ? QCoreApplication::translate("NewsQuote", row->description) : QString();
}

bool usesBodyText(QuoteTemplate t)
{
    return capability(t, &TemplateRow::bodyText);
}

bool usesPullouts(QuoteTemplate t)
{
    return capability(t, &TemplateRow::pullouts);
}

bool usesItems(QuoteTemplate t)
{
    return capability(t, &TemplateRow::items);
}

bool usesArticleList(QuoteTemplate t)
{
    return capability(t, &TemplateRow::articleList);
}

bool isDataCard(QuoteTemplate t)
{
    // Relies on the data cards being the values from Portrait up to the end of the table; rowOf
    // shuts out numbers beyond it. A template of another kind appended at the end would be taken
    // for a data card.
    return rowOf(t) && int(t) >= int(QuoteTemplate::Portrait);
}

bool templateItemSteps(QuoteTemplate t)
{
    return capability(t, &TemplateRow::itemSteps);
}

int maxQuoteItems(QuoteTemplate t)
{
    const TemplateRow* row = rowOf(t);
    return row ? row->maxItems : 0;
}

bool quoteItemSteps(const QuoteContent& content)
{
    // Three states: 0 is off, 1 is on, and any other value leaves the choice to the template.
    if (content.itemSteps == 0 || content.itemSteps == 1)
        return content.itemSteps == 1;
    return templateItemSteps(content.cardTemplate);
}

// The column order is also the field order of an item's text line, read by quoteItemFromLine and
// written by quoteItemLine; changing it changes how existing lines are read. The templates listed
// are exactly those with the items flag in kTemplates.
QStringList quoteItemColumns(QuoteTemplate t)
{
    switch (t) {
    case QuoteTemplate::Comments:
        return {QStringLiteral("label"), QStringLiteral("text"), QStringLiteral("note"), QStringLiteral("value")};
    case QuoteTemplate::Chat:
        return {QStringLiteral("side"), QStringLiteral("text"), QStringLiteral("note")};
    case QuoteTemplate::Number:
        return {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("unit"), QStringLiteral("note"),
                QStringLiteral("text")};
    case QuoteTemplate::Bars:
        return {QStringLiteral("label"), QStringLiteral("value"), QStringLiteral("unit")};
    case QuoteTemplate::Timeline:
    case QuoteTemplate::Notice:
        return {QStringLiteral("label"), QStringLiteral("text")};
    default:
        return {};
    }
}

// The pointer leads into the caller's item and is valid no longer than that item. "side" gives
// null because it is a number and not a text, so callers handle it themselves.
QString* quoteItemField(QuoteItem& item, const QString& column)
{
    if (column == QLatin1String("label"))
        return &item.label;
    if (column == QLatin1String("value"))
        return &item.value;
    if (column == QLatin1String("unit"))
        return &item.unit;
    if (column == QLatin1String("text"))
        return &item.text;
    if (column == QLatin1String("note"))
        return &item.note;
    return nullptr;
}

int quoteItemSide(const QString& word)
{
    const QString side = word.trimmed().toLower();
    // Anything not listed, the empty word included, is side 0.
    return side == QLatin1String("1") || side == QLatin1String("r") || side == QStringLiteral("나")
                   || side == QLatin1String("me") || side == QStringLiteral("오른쪽") || side == QLatin1String("right")
               ? 1
               : 0;
}

QuoteItem quoteItemFromLine(QuoteTemplate t, const QString& line, const QuoteItem& base)
{
    QuoteItem item = base;
    const QStringList parts = line.split(QLatin1Char('|'));
    const QStringList columns = quoteItemColumns(t);
    // Stops at the shorter of the two lists: fields without a part keep the value from base, and
    // parts beyond the columns are dropped. For bars, "A|42.5" sets label and value and keeps
    // base's unit, while "A||" clears value and unit.
    for (qsizetype i = 0; i < columns.size() && i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        // Tested first because quoteItemField has no text field for this column and the part would
        // otherwise be skipped.
        if (columns.at(i) == QLatin1String("side")) {
            item.side = quoteItemSide(part);
        } else if (QString* field = quoteItemField(item, columns.at(i))) {
            *field = part;
        }
    }
    return item;
}

QString quoteItemLine(QuoteTemplate t, const QuoteItem& item)
{
    QStringList parts;
    // quoteItemField hands out a writable pointer and so needs a non-const item; the copy keeps
    // the caller's item const.
    QuoteItem copy = item;
    for (const QString& column : quoteItemColumns(t)) {
        const QString* field = quoteItemField(copy, column);
        // The only column without a text field is "side", written as its number; quoteItemSide
        // reads "1" back as 1.
        parts.append(field ? *field : QString::number(item.side));
    }
    return parts.join(QLatin1Char('|'));
}

// Decides by the field a row cannot do without on its card: a comment needs its text, a number its
// value, while a bar or timeline row is shown with either of its two fields.
bool quoteItemShown(QuoteTemplate t, const QuoteItem& item)
{
    switch (t) {
    case QuoteTemplate::Comments:
    case QuoteTemplate::Chat:
    case QuoteTemplate::Notice:
        return !blank(item.text);
    case QuoteTemplate::Number:
        return !blank(item.value);
    case QuoteTemplate::Bars:
        return !blank(item.label) || !blank(item.value);
    case QuoteTemplate::Timeline:
        return !blank(item.label) || !blank(item.text);
    default:
        return !blank(item.label) || !blank(item.value) || !blank(item.text);
    }
}

bool quoteItemNumber(const QString& text, double* out)
{
    QString digits = text.trimmed();
    // Drops digit grouping, percent signs and inner spaces, so "1,234.5 %" is read as 1234.5. A
    // comma is therefore never a decimal sign.
    digits.removeIf([](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('%') || c.isSpace(); });
    bool ok = false;
    // The C locale makes the decimal sign a dot whatever the system's language; an empty text
    // fails.
    const double value = QLocale::c().toDouble(digits, &ok);
    // The conversion accepts "inf" and "nan" as numbers, which have no usable size for a bar, so
    // they are refused here.
    if (!ok || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

QList<QuoteVerdict> quoteVerdicts()
{
    QList<QuoteVerdict> all;
    for (int i = 0; i < int(kVerdicts.size()); ++i)
        all.append(QuoteVerdict(i));
    return all;
}

QString quoteVerdictId(QuoteVerdict v)
{
    const VerdictRow* row = verdictOf(v);
    return QString::fromLatin1(row ? row->id : "true");
}

bool parseQuoteVerdict(const QString& text, QuoteVerdict* out)
{
    // Looser than parseAliases: inner spaces, hyphens and underscores go too, so "Mostly-True" and
    // "mostly_true" both match "mostlytrue".
    auto squeezed = [](QString s) {
        s = s.trimmed().toLower();
        s.removeIf([](QChar c) { return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_'); });
        return s;
    };
    const QString wanted = squeezed(text);
    for (int i = 0; i < int(kVerdicts.size()); ++i) {
        const VerdictRow& row = kVerdicts[std::size_t(i)];
        // The Korean word is squeezed as well, because some of them contain a space that the
        // wanted text has already lost.
        if (wanted == QLatin1String(row.id) || wanted == squeezed(QString::fromUtf8(row.word))) {
            *out = QuoteVerdict(i);
            return true;
        }
    }
    return false;
}

QString quoteVerdictWord(QuoteVerdict v)
{
    const VerdictRow* row = verdictOf(v);
    return row ? QString::fromUtf8(row->word) : QString();
}

QString quoteVerdictUiName(QuoteVerdict v)
{
    const VerdictRow* row = verdictOf(v);
    return row ? QCoreApplication::translate("NewsQuote", row->name) : QString();
}

int quoteVerdictScale(QuoteVerdict v)
{
    const VerdictRow* row = verdictOf(v);
    // An unknown value gives the same -1 as the unproven verdict.
    return row ? row->scale : -1;
}

QString quoteSizeId(QuoteSize s)
{
    return s == QuoteSize::Basic ? QStringLiteral("basic") : s == QuoteSize::Full ? QStringLiteral("full") : QStringLiteral("auto");
}

bool parseQuoteSize(const QString& text, QuoteSize* out)
{
    return parseAliases(kSizeAliases, text, out);
}

QString headlineWidthId(HeadlineWidth w)
{
    return w == HeadlineWidth::Wide ? QStringLiteral("wide") : w == HeadlineWidth::Safe ? QStringLiteral("safe") : QStringLiteral("auto");
}

bool parseHeadlineWidth(const QString& text, HeadlineWidth* out)
{
    return parseAliases(kWidthAliases, text, out);
}

QString headlineVAlignId(HeadlineVAlign a)
{
    return a == HeadlineVAlign::Top ? QStringLiteral("top") : a == HeadlineVAlign::Bottom ? QStringLiteral("bottom") : QStringLiteral("middle");
}

bool parseHeadlineVAlign(const QString& text, HeadlineVAlign* out)
{
    return parseAliases(kVAlignAliases, text, out);
}

// Windows line ends and the paragraph separator U+2029 are first turned into plain line feeds, so
// one split finds each kind of break.
QStringList headlineCardLines(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QChar(0x2029), QLatin1Char('\n'));
    QStringList lines = plain.split(QLatin1Char('\n'));
    // Only blank lines at the end go; leading and inner ones stay and count. "A\n\nB\n \n" gives
    // the three lines "A", "" and "B", and a blank text gives none.
    while (!lines.isEmpty() && blank(lines.last()))
        lines.removeLast();
    return lines;
}

// Returns spans that are inside the text, non-empty, sorted and apart from each other. With length
// 8, {5,9}, {0,3}, {3,6} are clamped to {5,8}, {0,3}, {3,6}, sorted, and merged into the single
// {0,8}.
QList<TextSpan> normalisedSpans(const QList<TextSpan>& spans, int length)
{
    // std::clamp needs its lower bound at or below the upper one, so a negative length has to
    // become 0 first.
    length = std::max(length, 0);
    QList<TextSpan> inside;
    for (TextSpan span : spans) {
        span.start = std::clamp(span.start, 0, length);
        span.end = std::clamp(span.end, 0, length);
        // Drops empty and reversed spans, and also those that lay wholly outside the text and
        // collapsed in the clamping.
        if (span.start < span.end)
            inside.append(span);
    }
    // Sorted by start, a span can only touch or overlap the last merged one, so a single pass is
    // enough.
    std::sort(inside.begin(), inside.end(), [](const TextSpan& a, const TextSpan& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    QList<TextSpan> merged;
    for (const TextSpan& span : inside) {
        // The >= also joins spans that merely touch. The maximum matters when a span lies inside
        // the previous one: {2,4} must not shorten {0,10}.
        if (!merged.isEmpty() && merged.last().end >= span.start)
            merged.last().end = std::max(merged.last().end, span.end);
        else
            merged.append(span);
    }
    return merged;
}

// Each span follows its own passage to the nearest place where the new text still has it: "def" at
// {4,7} in "abc def" moves to {7,10} in "xx abc def". A passage that was itself changed is not
// found and loses its span.
QList<TextSpan> remapSpans(const QList<TextSpan>& spans, const QString& oldText, const QString& newText)
{
    QList<TextSpan> moved;
    for (const TextSpan& span : spans) {
        // Spans that do not fit the old text name no passage to look for; skipping them also keeps
        // the cut below within range.
        if (span.start < 0 || span.start >= span.end || span.end > oldText.size())
            continue;
        const QStringView passage = QStringView(oldText).mid(span.start, span.end - span.start);
        const int at = nearestOccurrence(newText, passage, span.start);
        if (at >= 0)
            moved.append(TextSpan{at, at + int(passage.size())});
    }
    // Two spans may land on the same occurrence or out of order, so the result is normalised
    // against the new text.
    return normalisedSpans(moved, int(newText.size()));
}

// Finds the position again by the window of text that follows it. Position 2 in "abcdef" with
// window 3 looks for "cde", which "xxabcdef" has at 4, so the answer is 4.
int remapPosition(int position, const QString& oldText, const QString& newText, int window)
{
    if (position < 0)
        return -1;
    if (oldText == newText)
        return position;
    // A position at or behind the old end has no text after it to search for and stays at the end.
    if (position >= oldText.size())
        return int(newText.size());
    // At least one character, and no more than the old text still has from the position on.
    const int length = std::min(std::max(window, 1), int(oldText.size()) - position);
    const int at = nearestOccurrence(newText, QStringView(oldText).mid(position, length), position);
    // When the passage is gone, the same offset is kept, capped at the new end.
    return at >= 0 ? at : std::min(position, int(newText.size()));
}

bool parseSpans(const QString& text, QList<TextSpan>* out)
{
    QList<TextSpan> spans;
    // Skipping empty parts allows a closing semicolon and makes an empty text a valid, empty list.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char(','));
        if (ends.size() != 2)
            return false;
        bool startOk = false;
        bool endOk = false;
        const int start = ends.at(0).trimmed().toInt(&startOk);
        const int end = ends.at(1).trimmed().toInt(&endOk);
        // An empty span such as "5,5" is accepted. One bad part rejects the whole text and leaves
        // out unchanged, since the list is assigned at the end. Sorting and merging are left to
        // normalisedSpans.
        if (!startOk || !endOk || end < start)
            return false;
        spans.append(TextSpan{start, end});
    }
    *out = spans;
    return true;
}

QString spansText(const QList<TextSpan>& spans)
{
    QStringList parts;
    for (const TextSpan& span : spans)
        parts.append(QStringLiteral("%1,%2").arg(span.start).arg(span.end));
    return parts.join(QLatin1Char(';'));
}

QByteArray normalizeQuoteImage(const QByteArray& bytes)
{
    // Transparent parts become white.
    return jpegOn(decodePicture(bytes, kPictureSide), Qt::white, kPictureQuality);
}

QuoteContent currentArticle(const QuoteSettings& settings)
{
    // Copies just the content part of the settings, without the article list or the reveal
    // position.
    return static_cast<const QuoteContent&>(settings);
}

QList<QuoteContent> quoteArticles(const QuoteSettings& settings)
{
    // A quote with a single article keeps no list, so the settings' content stands in for it and
    // the result is never empty.
    if (settings.articles.isEmpty())
        return {currentArticle(settings)};
    QList<QuoteContent> list = settings.articles;
    // The stored entry of the active article may lag behind edits made in the settings, so the
    // live content replaces it in the copy. With an index outside the list the stored entries are
    // returned as they are.
    if (settings.article >= 0 && settings.article < list.size())
        list[settings.article] = currentArticle(settings);
    return list;
}

void syncArticle(QuoteSettings& settings)
{
    // A list of one would be a second copy of what the settings hold, so it is dropped and the
    // settings' own content is what remains.
    if (settings.articles.size() < 2) {
        settings.articles.clear();
        settings.article = 0;
        return;
    }
    settings.article = std::clamp(settings.article, 0, int(settings.articles.size()) - 1);
    const QuoteContent& current = settings;
    // Writing through the non-const operator[] detaches a QList that shares its data, so an
    // unchanged article is compared first and the list is left alone.
    if (!(settings.articles.at(settings.article) == current))
        settings.articles[settings.article] = current;
}

// Overwrites the settings' content without storing it first; call syncArticle before when edits to
// the current article are to be kept.
void loadArticle(QuoteSettings& settings, int index)
{
    if (settings.articles.isEmpty())
        return;
    index = std::clamp(index, 0, int(settings.articles.size()) - 1);
    static_cast<QuoteContent&>(settings) = settings.articles.at(index);
    settings.article = index;
    // The reveal position belongs to the pages of the article being left, so the new one starts
    // from its beginning.
    settings.anchor = 0;
    settings.stage = 0;
}

QuoteSettings quoteOfItem(const QuoteContent& content)
{
    QuoteSettings settings;
    // Replaces only the content part; what QuoteSettings adds keeps its defaults.
    static_cast<QuoteContent&>(settings) = content;
    return settings;
}

QuoteContent quoteItemStyle(const QuoteContent& c)
{
    // Starts from defaults and copies the look and behaviour field by field, so texts, speakers,
    // items and source do not carry over. A new style field has to be added here to be kept.
    QuoteContent style;
    style.cardTemplate = c.cardTemplate;
    style.highlightStep = c.highlightStep;
    style.autoPage = c.autoPage;
    style.autoSeconds = c.autoSeconds;
    style.background = c.background;
    style.backdrop = c.backdrop;
    style.size = c.size;
    style.outletMark = c.outletMark;
    style.headlineWidth = c.headlineWidth;
    style.headlineVAlign = c.headlineVAlign;
    style.animations = c.animations;
    style.continuation = c.continuation;
    style.itemSteps = c.itemSteps;
    // The article's photo belonged to that article.
    if (style.backdrop.kind == BackdropKind::Photo && style.backdrop.articlePhoto) {
        style.backdrop.imageData.clear();
        style.backdrop.imageUrl.clear();
    }
    return style;
}

QList<QuoteWarning> quoteWarnings(const QuoteContent& c)
{
    QList<QuoteWarning> warnings;
    // Reports each warning once however many rows or speakers cause it, in the order of first
    // discovery.
    auto add = [&warnings](QuoteWarning w) {
        if (!warnings.contains(w))
            warnings.append(w);
    };
    using T = QuoteTemplate;
    const T t = c.cardTemplate;
    const bool noProvider = blank(c.source.provider);
    // Narrower than isDataCard: portrait, document, post, photo post and fact check are judged by
    // speaker or text in the branches below. Values beyond the last template are treated as item
    // cards.
    const bool dataCard = t == T::Comments || t == T::Chat || t == T::Number || t == T::Bars || t == T::Timeline
        || t == T::Versus || t == T::Notice || int(t) > int(T::Notice);
    if (dataCard) {
        int shown = 0;
        for (const QuoteItem& item : c.items) {
            // Rows that the card would not show count neither as content nor towards the limit.
            if (!quoteItemShown(t, item))
                continue;
            ++shown;
            double number = 0;
            // A bar with a label and no value passes; the warning is for a value that is there but
            // cannot be read.
            if (t == T::Bars && !blank(item.value) && !quoteItemNumber(item.value, &number))
                add(QuoteWarning::BadValue);
        }
        if (t != T::Versus && shown == 0)
            add(QuoteWarning::NoItems);
        if (t == T::Versus) {
            for (qsizetype i = 0; i < c.speakers.size() && i < 2; ++i) {
                if (c.speakers.at(i).person.isEmpty() && blank(c.speakers.at(i).name))
                    add(QuoteWarning::NoPerson);
            }
        }
        const int limit = maxQuoteItems(t);
        // Comments and chat have limits in the table but raise no warning for passing them. For a
        // timeline, a seventh shown row does.
        if (limit > 0 && t != T::Comments && t != T::Chat && shown > limit)
            add(QuoteWarning::TooManyItems);
        if (t != T::Notice && noProvider)
            add(QuoteWarning::NoProvider);
    } else if (t == T::Speech || t == T::Speech2 || t == T::Portrait) {
        // Speech2 is judged by its first two speakers, the other speech cards by the first one;
        // further speakers in the content are ignored.
        const qsizetype considered = std::min<qsizetype>(c.speakers.size(), t == T::Speech2 ? 2 : 1);
        bool context = false;
        for (qsizetype i = 0; i < considered; ++i) {
            const QuoteSpeaker& speaker = c.speakers.at(i);
            if (speaker.person.isEmpty() && blank(speaker.name))
                add(QuoteWarning::NoPerson);
            if (blank(speaker.text))
                add(QuoteWarning::NoText);
            context = context || !blank(speaker.context);
        }
        // A context given for either considered speaker says where the words were spoken and
        // stands in for the provider.
        if (!context && noProvider)
            add(QuoteWarning::NoProvider);
    } else if (t == T::Headline) {
        if (blank(c.headline))
            add(QuoteWarning::NoHeadline);
        if (noProvider && blank(c.outlet))
            add(QuoteWarning::NoProvider);
        // The lines are counted as headlineCardLines cuts them, so an inner blank line uses up one
        // of the three.
        if (headlineCardLines(c.headline).size() > 3)
            add(QuoteWarning::HeadlineLines);
    } else {
        // A photo post may go without text because its picture leads the card.
        if (t != T::PhotoPost && blank(c.text))
            add(QuoteWarning::NoText);
        if (noProvider)
            add(QuoteWarning::NoProvider);
        if (t == T::Article && blank(c.headline))
            add(QuoteWarning::NoHeadline);
        if ((t == T::Sns || t == T::Tablet || t == T::Phone || t == T::Post || t == T::PhotoPost)
            && (isGenericSnsName(c.source.provider) || isGenericSnsName(c.platform) || isGenericSnsName(c.account)))
            add(QuoteWarning::GenericSnsName);
    }
    return warnings;
}

QString quoteWarningText(QuoteWarning warning)
{
    const int i = int(warning);
    if (i < 0 || i >= int(kWarnings.size()))
        return QString();
    return QCoreApplication::translate("NewsQuote", kWarnings[std::size_t(i)].text);
}

QString quoteWarningName(QuoteWarning warning)
{
    const int i = int(warning);
    return i >= 0 && i < int(kWarnings.size()) ? QString::fromLatin1(kWarnings[std::size_t(i)].name) : QString();
}

bool isGenericSnsName(const QString& name)
{
    static const QStringList generic{
        QStringLiteral("sns"),          QStringLiteral("sns캡처"),        QStringLiteral("sns캡쳐"),
        QStringLiteral("sns화면"),      QStringLiteral("인터넷캡처"),     QStringLiteral("인터넷캡쳐"),
        QStringLiteral("온라인커뮤니티"), QStringLiteral("커뮤니티캡처"), QStringLiteral("캡처"),
        QStringLiteral("캡쳐"),         QStringLiteral("인터넷")};
    // Lower case and no spaces, the form the list is written in: "SNS 캡처" becomes "sns캡처". The
    // whole name has to match, so a longer name that merely contains such a word is accepted.
    QString normal = name.trimmed().toLower();
    normal.remove(QLatin1Char(' '));
    return generic.contains(normal);
}

QString personPosterName(const Person& person)
{
    const QString account = person.snsAccount.trimmed();
    return account.isEmpty() ? person.name : account;
}

void applyPoster(const Person& person, QuoteSettings& settings, bool keepPosted)
{
    settings.person = person.id;
    settings.photo.clear();
    // Set before the provider is worked out below, which may use this account name in its text.
    settings.account = personPosterName(person);
    settings.platform = person.snsPlatform;
    settings.handle = person.snsHandle;
    settings.verified = person.snsVerified;
    // A posted time already entered survives only when the caller asks for it; an empty one is
    // filled in either case.
    if (!keepPosted || settings.posted.isEmpty())
        settings.posted = person.snsPosted;
    const QString sns = person.sns.trimmed();
    const QString platform = person.snsPlatform.trimmed();
    // The person's own sns text comes first, then a label made of platform and account; with
    // neither, the provider stays as it was. Both are cut to 16. Passing both values to one arg()
    // call keeps a "%2" inside the platform name from being replaced.
    if (!sns.isEmpty())
        settings.source.provider = tolv::platform::cutShownText(sns, 16);
    else if (!platform.isEmpty())
        settings.source.provider
            = tolv::platform::cutShownText(QStringLiteral("%1 %2 계정").arg(platform, settings.account), 16);
    settings.hideAccount = false;
}

int autoPageMs(int characters)
{
    // 125 ms a character, held between 5 and 15 seconds: up to 40 characters give 5000, 80 give
    // 10000, and from 120 on it stays at 15000.
    return int(std::clamp<qint64>(std::llround(double(characters) * 125.0), 5000, 15000));
}

} // namespace tolv::news
