#pragma once
// The tile grid helpers the news layout lists share (the layers tab's
// template list, the layout editor's preset grid): how many tile columns
// an icon-mode list holds, the picture of a style group's label tile and
// the one-line description of each style group.
//
// Threads: GUI thread only (they paint and read widgets).

#include <QIcon>
#include <QSize>
#include <QString>

class QListWidget;

namespace tolv::ui::layoutui {

// (viewport width - 1 - spacing) / grid width, a grid width below 1 counting
// as 1; at least 1.
int gridColumns(const QListWidget* list);

// A label tile of the size: a dark ground with a blue bar at the left, the
// title (when not empty) above and the group name below in the largest bold
// size that fits. *fits, when given, tells whether both texts fitted. The
// disabled mode holds the same picture, so disabled label cells keep their
// colours.
QIcon groupLabelIcon(const QString& title, const QString& name, QSize size, bool* fits = nullptr);

// The translated description of style group 0 to 3; empty for others.
QString styleGroupAbout(int group);

} // namespace tolv::ui::layoutui
