#pragma once
// tolv::ui::Categories: the fixed set of input categories. An input's
// category is 0 (none; as a chip, every input), 1 to 6 (the operator's own,
// which take custom names) or 7 (AI Track, placed by the AI features). This
// is the one place that knows their numbers, chip order, colours, default
// names (translated at every call) and the operator's custom names with the
// rules that clean them. The custom names are one process-wide list of six
// texts (entry i names category i + 1; empty = the default name), empty
// until first set; the main window persists it as "ui/categoryNames".
//
// Threads: GUI thread only.

#include <QColor>
#include <QList>
#include <QString>

namespace tolv::ui::Categories {

// 0, 7, 1, 2, 3, 4, 5, 6.
QList<int> chipOrder();
// tolv::theme::category(n): white for 0 and any number outside 1 to 7.
QColor colour(int n);
// True for 1 to 6.
bool renamable(int n);
// The translated default name; empty for a number outside 0 to 7.
QString defaultName(int n);
// The custom name of 1 to 6 when one is set, else the default name.
QString name(int n);
bool isCustom(int n);
bool anyCustom();
// Replaces the list: entry i becomes cleanName(i + 1, names[i]) for i 0 to
// 5 (a missing element counts as empty); elements after the sixth are
// ignored.
void setCustomNames(const QList<QString>& names);
// The cleaned name: whitespace simplified, control, format and
// noncharacter code units dropped, cut at 8 name units, trimmed; empty when
// nothing is left or it equals the default name.
QString cleanName(int n, const QString& text);
// The stored list, padded to six entries.
QList<QString> customNames();
// customNames() with entry n - 1 replaced by cleanName(n, text) (n 1 to 6;
// unchanged otherwise). The stored list is not changed.
QList<QString> withName(int n, const QString& text);
// The width of a text in name units: East Asian wide code units count 2,
// the second half of a surrogate pair 0, the others 1.
int nameUnits(const QString& text);

} // namespace tolv::ui::Categories
