#include "ui/titles/titleui.h"

#include <QMenu>

namespace tolv::ui {

namespace {

class Menus final : public TitleInputMenu {
public:
    bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) override
    {
        return titleui::inputMenu(parent, engine, input, menu);
    }
};

} // namespace

void titleui::grab(const QString&, PanelContext&, QWidget*) {}

bool titleui::inputMenu(QWidget*, Engine&, const InputItem&, MenuSlot&)
{
    return false;
}

TitleInputMenu& titleui::inputMenus()
{
    static Menus menus;
    return menus;
}

} // namespace tolv::ui
