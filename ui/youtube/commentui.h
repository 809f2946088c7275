#pragma once
// tolv::ui::commentui: the live comment inputs' windows and what they show
// on a Comments input's tile. In their least form until those windows are
// built: the add-input form only names its kind (no value) and the badge is
// empty. Other window folders reach the badge through the kit's
// CommentTileBadge (tileBadges()).
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

class QWidget;

namespace tolv::ui {

class InputForm;

namespace commentui {

// The add-input form of a live comments input, parented to parent.
InputForm* createForm(QWidget* parent);
// The badge text of a Comments input; its text colour goes to colour.
QString tileBadge(const InputItem& input, QColor* colour);
// tileBadge as the kit's CommentTileBadge, for the window's context.
CommentTileBadge& tileBadges();

} // namespace commentui

} // namespace tolv::ui
