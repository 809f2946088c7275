/*
 * Offers titleui::inputMenu as a TitleInputMenu object: a stateless adapter forwards each call,
 * and all callers share one static instance.
 */
#include "titles/titlewindows.h"
#include "ui/titles/titleui.h"

#include <QMenu>

namespace tolv::ui {

namespace {

class Menus final : public TitleInputMenu {
public:
    bool inputMenu(QWidget* parent, PanelContext& context, const InputItem& input, MenuSlot& menu) override
    {
        return titleui::inputMenu(parent, context, input, menu);
    }
};

} // namespace

TitleInputMenu& titleui::inputMenus()
{
    static Menus menus;
    return menus;
}

} // namespace tolv::ui
