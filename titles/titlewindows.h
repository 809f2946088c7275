#pragma once
// The title windows (ui/titles: titleui) build the context menus of the
// inputs they serve for the input tile through this.
//
// Threads: GUI thread only.

#include <memory>

class QMenu;
class QWidget;

namespace tolv {

struct InputItem;

namespace ui {

class PanelContext;

// The title windows' context menus of the inputs they serve (ui/titles:
// titleui::inputMenu): builds the whole menu into menu and answers true, or
// answers false and leaves menu as it is. The menus reach other folders'
// windows through context's services.
class TitleInputMenu {
public:
    virtual ~TitleInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, PanelContext& context, const InputItem& input, std::unique_ptr<QMenu>& menu) = 0;
};

} // namespace ui
} // namespace tolv
