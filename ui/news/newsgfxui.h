#pragma once
// tolv::ui::newsgfxui: the news editors' pieces other windows show. In its
// least form until the quote card and news bar editors are built: the type
// icon is a plain rounded square and the add-input forms of quote cards and
// news bars only name their kind (no value). The add-input picker reaches
// them through the kit's add-input parts.
//
// Threads: GUI thread only.

#include <QColor>
#include <QImage>

class QWidget;

namespace tolv::ui {
class InputForm;
}

namespace tolv::ui::newsgfxui {

// The 24 x 24 picture of the quote card kind (newsBar false) or of the
// news bar kind (true) in the colour, on a transparent ground.
QImage typeIcon(bool newsBar, const QColor& colour);

// The add-input forms of a quote card and of a news bar, parented to parent.
InputForm* createQuoteForm(QWidget* parent);
InputForm* createNewsBarForm(QWidget* parent);

} // namespace tolv::ui::newsgfxui
