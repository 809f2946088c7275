#pragma once
// The news bar functions besides the headline ones, in their table order.
// The look: NewsBarRow, NewsBarComposition, NewsBarColour, NewsBarTemplate,
// NewsBarPalette, NewsBarColoursDefault, WeatherSource, ClockFormat,
// TopicSet, ProgramBugSet, ChannelBugSet. The ticker, weather and clock:
// TickerAdd, TickerClear, TickerOn, TickerOff, TickerOnOff, TickerMode,
// WeatherSet, WeatherClear, ClockSet. The bar as a whole and its staged
// copy: NewsBarParts, NewsBarSet, NewsBarApply, NewsBarRevert,
// HeadlineInsertNext.
//
// They run in the news bar frame (newsbarframe.h). The ticker switches act
// on air at once and always commit; NewsBarApply and NewsBarRevert work on
// the staged copy itself; HeadlineInsertNext queues a headline after the
// current one on the live bar and on its staged copy. Every other function
// is routed, so the operator's edits of a bar on the programme wait in its
// staged copy. None is queued behind a transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the news graphics group, in the order above.
void registerNewsBarFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
