#pragma once
// The title functions that act on a title as a whole: title presets (rows of
// field values stepped on air: select, next, previous, add, remove, clear,
// import from comma-separated lines), guests (a person of the production's
// people list fills the title's name, affiliation and title fields),
// pausing and resuming the redraw, the in and out animation on demand, and
// taking in the fields the template defines that the input lacks.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include <QList>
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

// The records of a title presets file, one preset each: the text is cut at
// every line feed outside double quotes (a quoted value may span lines), an
// empty record is skipped, and every other one is trimmed of surrounding
// white space (a carriage return too) and read by readCsvRow.
QList<QStringList> readPresetRecords(const QString& text);
// The presets as such a file: one record per preset, each ending in CR LF;
// a value holding a comma, a double quote or a line feed is written between
// double quotes with its double quotes doubled, every other one as it is.
QString writePresetRecords(const QList<QStringList>& presets);

// SelectTitlePreset to TitleReload, in their order.
void addWholeTitleFunctions(TitlesArea& area, FunctionTable& table);

} // namespace titles
} // namespace tolv
