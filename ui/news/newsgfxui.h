#pragma once
// tolv::ui::newsgfxui: the news editors' pieces other windows show. In its
// least form until the quote card and news bar editors are built: the type
// icon is a plain rounded square. The add-input picker reaches it through
// the kit's add-input parts.
//
// Threads: GUI thread only.

#include <QColor>
#include <QImage>

namespace tolv::ui::newsgfxui {

// The 24 x 24 picture of the quote card kind (newsBar false) or of the
// news bar kind (true) in the colour, on a transparent ground.
QImage typeIcon(bool newsBar, const QColor& colour);

} // namespace tolv::ui::newsgfxui
