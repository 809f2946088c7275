#pragma once
// The title functions that act on a title as a whole: title presets (rows of
// field values stepped on air: select, next, previous, add, remove, clear,
// import from comma-separated lines), guests (a person of the production's
// people list fills the title's name, affiliation and title fields),
// pausing and resuming the redraw, the in and out animation on demand, and
// taking in the fields the template defines that the input lacks.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include <QString>
#include <QStringList>

namespace tolv {

class FunctionTable;

namespace titles {

class TitlesArea;

// One row of comma-separated values: double quotes enclose a value that may
// hold commas, two double quotes inside them stand for one; values are kept
// as written, the last one also when it is empty.
QStringList readCsvRow(const QString& line);

// SelectTitlePreset to TitleReload, in their order.
void addWholeTitleFunctions(TitlesArea& area, FunctionTable& table);

} // namespace titles
} // namespace tolv
