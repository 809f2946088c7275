#pragma once
// The quote card model (engine/model/news/quotecard.h): the 19 templates with
// their ids, aliases, groups, names and capabilities; data card items with
// their columns and line form; verdicts, sizes and the headline card's
// options; highlight spans that follow text edits; card pictures (JPEG of
// quality 88, at most 1600 pixels); the article list of a card; the pre-air
// warnings, the poster taken from a person and the page time of automatic
// paging. Translated texts use the context "NewsQuote".
//
// Threads: pure functions, any thread; the tables are constant.

#include "engine/model/news/quotecard.h"
#include "news/core/library/people.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolv::news {

// Templates.
enum class QuoteTemplateGroup : qint32 { Speech = 0, Article = 1, Social = 2, Data = 3, Other = 4 };

QList<QuoteTemplate> quoteTemplates();
// The id; a value outside the table gives "sns".
QString quoteTemplateId(QuoteTemplate t);
// The ids and their aliases, trimmed and in any case; false (out untouched)
// for any other text.
bool parseQuoteTemplate(const QString& text, QuoteTemplate* out);
// "speech, speech2, … versus or notice", for messages.
QString quoteTemplateIdList();
QList<QuoteTemplateGroup> quoteTemplateGroups();
// The template's group; other for a value outside the table.
QuoteTemplateGroup quoteTemplateGroup(QuoteTemplate t);
// The group's templates in picker order.
QList<QuoteTemplate> quoteTemplatesIn(QuoteTemplateGroup group);
// Translated; empty outside the tables.
QString quoteTemplateGroupName(QuoteTemplateGroup group);
QString quoteTemplateDisplayName(QuoteTemplate t);
QString quoteTemplateDescription(QuoteTemplate t);
// Capabilities; false outside the table.
bool usesBodyText(QuoteTemplate t);
bool usesPullouts(QuoteTemplate t);
bool usesItems(QuoteTemplate t);
bool usesArticleList(QuoteTemplate t);
bool isDataCard(QuoteTemplate t);
bool templateItemSteps(QuoteTemplate t);
// The most items the template shows; 0 for templates without items.
int maxQuoteItems(QuoteTemplate t);
// Whether the article reveals its items one step at a time.
bool quoteItemSteps(const QuoteContent& content);

// Items.
// "label", "value", "unit", "text", "note", "side" as the template uses them.
QStringList quoteItemColumns(QuoteTemplate t);
// The text field of that column; null for "side" and any other name.
QString* quoteItemField(QuoteItem& item, const QString& column);
// A chat row's side word ("1", "r", "me", "right", "나", "오른쪽", in any
// case and trimmed: 1, the right side); 0 for any other text.
int quoteItemSide(const QString& word);
// The item of one "|"-separated line over base.
QuoteItem quoteItemFromLine(QuoteTemplate t, const QString& line, const QuoteItem& base);
QString quoteItemLine(QuoteTemplate t, const QuoteItem& item);
// Whether the item has enough to appear on the card.
bool quoteItemShown(QuoteTemplate t, const QuoteItem& item);
// The number of an item value ("1,234.5 %" is 1234.5; "." is the decimal
// point in any language); false (out untouched) when it is none or not finite.
bool quoteItemNumber(const QString& text, double* out);

// Verdicts, sizes and the headline card's options: ids and parsers (trimmed,
// any case, with their aliases; false leaves *out untouched).
QList<QuoteVerdict> quoteVerdicts();
QString quoteVerdictId(QuoteVerdict v);
bool parseQuoteVerdict(const QString& text, QuoteVerdict* out);
// The word printed on the card (never translated).
QString quoteVerdictWord(QuoteVerdict v);
// The editor's name, translated.
QString quoteVerdictUiName(QuoteVerdict v);
// 0 (true) to 4 (false); -1 for unproven and outside the table.
int quoteVerdictScale(QuoteVerdict v);
QString quoteSizeId(QuoteSize s);
bool parseQuoteSize(const QString& text, QuoteSize* out);
QString headlineWidthId(HeadlineWidth w);
bool parseHeadlineWidth(const QString& text, HeadlineWidth* out);
QString headlineVAlignId(HeadlineVAlign a);
bool parseHeadlineVAlign(const QString& text, HeadlineVAlign* out);
// The operator's lines of a headline card, trailing blank lines removed.
QStringList headlineCardLines(const QString& text);

// Spans.
// Inside 0..length, sorted, with overlapping and touching spans merged.
QList<TextSpan> normalisedSpans(const QList<TextSpan>& spans, int length);
// Each span moved to the nearest occurrence of its passage in the new text
// (the earlier on a tie); spans whose passage is gone are dropped.
QList<TextSpan> remapSpans(const QList<TextSpan>& spans, const QString& oldText, const QString& newText);
// A position moved to the edited text by the window of text that follows it.
int remapPosition(int position, const QString& oldText, const QString& newText, int window);
// "3,7;10,12"; false (out untouched) for any malformed part.
bool parseSpans(const QString& text, QList<TextSpan>* out);
QString spansText(const QList<TextSpan>& spans);

// A card picture as stored: JPEG of quality 88 on white, at most 1600
// pixels on the longer side; empty when the bytes are no picture.
QByteArray normalizeQuoteImage(const QByteArray& bytes);

// The article list.
QuoteContent currentArticle(const QuoteSettings& settings);
// The list as stored: the current article written into its entry, or a
// list of the current article alone.
QList<QuoteContent> quoteArticles(const QuoteSettings& settings);
// Restores the list's invariant after an edit; one article or none empties it.
void syncArticle(QuoteSettings& settings);
// Makes entry index (clamped) the current article, at the reveal's start.
void loadArticle(QuoteSettings& settings, int index);
QuoteSettings quoteOfItem(const QuoteContent& content);
// A fresh article with the look of content (a photo backdrop that showed
// content's own photo loses its picture).
QuoteContent quoteItemStyle(const QuoteContent& content);

// Pre-air warnings.
enum class QuoteWarning : qint32 {
    NoProvider = 0,
    GenericSnsName = 1,
    NoPerson = 2,
    NoText = 3,
    NoHeadline = 4,
    HeadlineLines = 5,
    NoItems = 6,
    BadValue = 7,
    TooManyItems = 8,
};

// The warnings of the article, without repeats, in the order first raised.
QList<QuoteWarning> quoteWarnings(const QuoteContent& content);
// Translated; empty for a value outside the table.
QString quoteWarningText(QuoteWarning warning);
// The name of the warning in the state document ("NoProvider" …).
QString quoteWarningName(QuoteWarning warning);
// Whether a name is a generic label such as "SNS 캡처" instead of an account's.
bool isGenericSnsName(const QString& name);

// The person's "snsAccount" trimmed, else the person's name.
QString personPosterName(const Person& person);
// Fills the current article's poster from the person.
void applyPoster(const Person& person, QuoteSettings& settings, bool keepPosted);
// One page's display time: 125 ms a character, 5 to 15 seconds.
int autoPageMs(int characters);

} // namespace tolv::news
