#pragma once
// The comment windows (ui/comments: commentui) give the input tile a Comments
// input's badge and comment entries through this.
//
// Threads: GUI thread only.

#include <QString>

class QColor;
class QMenu;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The badge of a Comments input on its tile and the comment entries of its
// context menu (ui/comments: commentui::tileBadge, commentui::inputMenu): the
// badge text, with its text colour written to colour; a new menu under
// parent, which the caller takes over.
class CommentTileBadge {
public:
    virtual ~CommentTileBadge() = default;
    virtual QString tileBadge(const InputItem& input, QColor* colour) const = 0;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

} // namespace ui
} // namespace tolv
