#pragma once
// The quote card functions of the news graphics area and the frame they
// share. Every handler finds its card through withQuoteInput: the Input
// named (its number, name or key), or without one the first quote card of
// the preview, the programme, the overlay channels that are on (16 down to
// 1) and then the input list. The staging functions: QuoteStage writes the
// staged copy from a quote card JSON read over the staged copy (else the
// live card) and drops it when it comes out equal to the live card;
// QuoteApply puts it on air ("Nothing staged." without one); QuoteRevert
// drops it. None is held back by a transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include "engine/model/functioncall.h"
#include "engine/model/news/quotecard.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <initializer_list>

namespace tolv {

class FunctionTable;
enum class FunctionGroup : int;
struct InputItem;

namespace news {

class NewsGfxArea;

// The longest source label text an outlet's name gives a card.
inline constexpr int kQuoteProviderLength = 16;

// Runs edit on the call's quote card; the reason as a failure when the call
// finds none, without running edit.
FunctionResult withQuoteInput(NewsGfxArea& area, const FunctionCall& call,
                              const std::function<FunctionResult(InputItem&)>& edit);
// Whether two cards show the same: current article, article list entry by
// entry, article index and reveal position.
bool sameQuoteCard(const QuoteSettings& a, const QuoteSettings& b);
// One edit of the article list, made on the live card and on its staged
// copy (which gets a new revision and goes when it then equals the live
// card), each with its list made explicit first; the live card is then
// synchronised, its revision raised and refreshed, the engine marked changed.
void editLiveAndStaged(NewsGfxArea& area, InputItem& quote, const std::function<void(QuoteSettings&)>& edit);
// A 1-based article number of the card (up to its article count plus
// extraPlaces) as a 0-based index; an empty text gives defaultIndex.
bool parseItemNumber(const InputItem& quote, const QString& text, int defaultIndex, int extraPlaces, int* out);
// Trimmed, lower-cased and without blanks: how a typed name meets a person's.
QString personMatchKey(const QString& text);
// After an edit of the live card alone: its revision raised, laid out and
// refreshed again, the engine marked changed; success.
FunctionResult finishQuoteEdit(NewsGfxArea& area, InputItem& quote);

// A quote card function: the edit it makes of the card its call found.
using QuoteHandler = FunctionResult (*)(NewsGfxArea& area, const FunctionCall& call, InputItem& quote);
struct QuoteFunctionRow {
    const char* name;
    QuoteHandler handler;
    quint8 value = 0; // what its Value carries (engine/model/functioncall.h)
};
// Registers each row's name in the group, in order, its handler running
// inside withQuoteInput.
void addQuoteFunctions(NewsGfxArea& area, FunctionTable& table, FunctionGroup group,
                       std::initializer_list<QuoteFunctionRow> rows);

// Says of the function name, whose Value is quote card JSON, which of its
// fields name a file or an address (callers/heldcalls.h): the card's picture
// and its backdrop's picture files, which a caller on the network without
// the password names only as text and never has read, and the article's
// web address, which the quote editor fetches; with articles, the same of
// each entry of its article list.
void declareQuoteFields(FunctionTable& table, const char* name, bool articles);

// Connects the pruning of staged copies to input list changes, then
// registers the quote card functions in their group, in their order.
void registerQuoteCardFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
