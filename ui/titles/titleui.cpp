#include "ui/titles/titleui.h"

#include <QMenu>

namespace tolv::ui {

namespace {

class Menus final : public TitleInputMenu {
public:
    explicit Menus(PanelContext& context)
        : context_(context)
    {
    }
    bool inputMenu(QWidget* parent, Engine&, const InputItem& input, MenuSlot& menu) override
    {
        return titleui::inputMenu(parent, context_, input, menu);
    }

private:
    PanelContext& context_;
};

} // namespace

TitleInputMenu& titleui::inputMenus(PanelContext& context)
{
    static Menus menus(context);
    return menus;
}

} // namespace tolv::ui
