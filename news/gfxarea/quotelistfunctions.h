#pragma once
// The quote list functions: the rows of the data card shown (QuoteRows
// replaces them from row lines, QuoteRowAdd, QuoteRowSet, QuoteRowRemove
// and QuoteRowMove edit one), whether they are revealed one step at a time
// (QuoteRowSteps), the fact-check verdict (QuoteVerdict) and the post
// picture (QuotePostImage, a picture file read here).
//
// A row is a "|"-separated line in the columns of the card's template (only
// the templates with rows take lines) or a JSON object of its fields (any
// template); a card has at most 24 rows. Rows count from 1. They edit the
// article shown of the live card only; a staged copy keeps its own. None is
// held back by a transition.
//
// Threads: GUI thread only, inside the engine's dispatch; QuotePostImage
// reads its file there (regular files only, refused above 64 MiB).

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the quote list group, in the order above.
void registerQuoteListFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
