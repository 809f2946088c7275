#pragma once
// The twenty news functions: the production's look (ThemeSet, AccentSet,
// SafeProfile), the sign-language window (SignOn, SignOff, SignOnOff,
// SignInput, SignSize, SignShape, SignMode), the people (PersonAdd,
// PersonUpdate, PersonRemove, PersonAssign), an input's source label
// (SourceSet, SourceClear), the preview guides (NewsGuides,
// NewsGuidePlaceholders), the broadcast day (NewsDate) and the production
// settings as JSON (NewsSettings). None is queued behind a transition.
//
// Every success finishes through NewsArea::newsDirty (production values, or
// an input's news settings); a failure changes nothing.
//
// Threads: GUI thread only, inside the engine's dispatch.

class QJsonObject;
class QString;

namespace tolv {

class FunctionTable;

namespace news {

class NewsArea;

// Registers the functions in the news group, in the order above.
void registerNewsFunctions(NewsArea& area, FunctionTable& table);

// The trimmed text as a JSON object; false with "Value must be a JSON object
// (...)." in *error. Every news function that takes a JSON object as its
// Value reads it with this.
bool valueJsonObject(const QString& text, QJsonObject* out, QString* error);

} // namespace news
} // namespace tolv
