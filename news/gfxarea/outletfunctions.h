#pragma once
// The production's outlet functions: OutletAdd (an outlet's JSON form; a
// new "o_" id when it names none), OutletUpdate (the outlet its "id" names,
// read over its present values) and OutletRemove (by id, name or short
// name). They take no Input: they change the production's outlet list, and
// the quote cards whose article shown names the outlet follow (a new name
// becomes their source text; a removed outlet leaves them without one).
// The other articles of those cards and their staged copies keep theirs.
// None is held back by a transition.
//
// Threads: GUI thread only, inside the engine's dispatch.

namespace tolv {

class FunctionTable;

namespace news {

class NewsGfxArea;

// Registers the functions in the quote card group, in the order above.
void registerOutletFunctions(NewsGfxArea& area, FunctionTable& table);

} // namespace news
} // namespace tolv
