#pragma once
// The six look functions of quote cards, first in the quote card group:
// QuoteBackground, QuoteSize, QuoteHeadlineWidth, QuoteHeadlineVAlign,
// QuoteOutlet and QuotePoster. Each finds its card through the quote card
// frame (withQuoteInput, quotefunctions.h) and edits the look of the
// current article of the live card only; a staged copy keeps its own look.
//
// QuoteBackground takes none or off, graphic or on (the backdrop kept),
// "graphic:" and a graphic spec, "input:" and an input, a backdrop object in
// JSON, a backdrop sample id, or the path of a picture file (absolute, or
// relative with a picture suffix). Every path that cannot be read as a
// picture, missing files included, gets the same answer, so the call tells
// nothing about which files exist; a caller from the network without a
// password opens no file at all. A value that changes nothing succeeds and
// raises no revision. QuoteOutlet sets the outlet and its name as the
// source even when they are set already.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the quote card group, in the order above.
void registerQuoteLookFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
