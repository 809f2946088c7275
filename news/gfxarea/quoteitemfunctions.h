#pragma once
// The quote card article functions: choosing the article shown
// (QuoteItemSelect, QuoteItemNext, QuoteItemPrevious and QuoteItemPrev),
// adding one (QuoteItemAdd from article JSON, QuoteItemNew from a
// template's starter, QuoteItemAddStaged from the staged copy's article),
// and copying, removing, moving and replacing one (QuoteItemDuplicate,
// QuoteItemRemove, QuoteItemMove, QuoteItemSet).
//
// Article numbers count from 1; a card holds 1 to 50 articles. Each edit is
// made on the live card and the same way on its staged copy (an article the
// copy lacks is left alone there), except QuoteItemSet of the article shown,
// which edits the live card only. A new article never becomes the one
// shown: the same article stays on screen. None is held back by a
// transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the quote card group, in the order above.
void registerQuoteItemFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
