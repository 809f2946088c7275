#pragma once
// The fourteen quote stepping and text functions of the news graphics area,
// under seventeen names: stepping (QuoteNext with QuoteNextStep, QuotePrev with
// QuotePrevious and QuotePreviousStep, QuoteStep, QuoteSelectPage), the
// card's texts (QuoteSetText, QuoteSetTemplate, QuoteSet), highlights
// (QuoteSetHighlight, QuoteAddHighlight, QuoteClearHighlights), pull-out
// boxes (QuoteAddPullout, QuoteRemovePullout, QuoteClearPullouts) and
// QuoteAuto.
//
// Each finds its card through the quote card frame (withQuoteInput,
// quotefunctions.h) and edits the live card only; a staged copy keeps its
// own content. Manual stepping stops at both ends (the automatic stepping
// of the frame pass wraps); going to the step shown marks nothing changed,
// and a step raises no content revision. A text edit keeps highlights and
// pull-out anchors on their words. QuoteAuto switches automatic stepping
// and restarts its timer without laying the card out again. None is held
// back by a transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the news graphics group, in the order above.
void registerQuoteStepFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
