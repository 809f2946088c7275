#pragma once
// The fifteen headline functions of news bars, under sixteen names: stepping
// (HeadlineNext and HeadlinePrevious, which wrap, with the alias
// HeadlinePrev; HeadlineSelect), the headline list (HeadlineSetText,
// HeadlineAdd, HeadlinesSet, HeadlineRemove, HeadlineClear), in and out
// (HeadlineIn, HeadlineOut, HeadlineInOut), breaking (HeadlineBreakingOn,
// HeadlineBreakingOff, HeadlineBreakingOnOff) and HeadlinePlacement.
//
// They run in the news bar frame (newsbarframe.h). Stepping, in and out and
// breaking act on air at once; list and placement edits are routed, so the
// operator's edits of a bar on the programme wait in its staged copy.
// HeadlineSelect and HeadlineRemove count headlines from 1,
// HeadlineSetText's SelectedIndex from 0. A step to the headline shown, or a
// switch to the state it has, changes nothing. None is queued behind a
// transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the news graphics group, in the order above.
void registerHeadlineFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
