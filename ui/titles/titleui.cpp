#include "ui/titles/titleui.h"

#include <QMenu>

#include <memory>
#include <unordered_map>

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
    // One per context: a context made later at the same address gets the
    // same object, which then serves it; others are never reached again.
    static std::unordered_map<const PanelContext*, std::unique_ptr<Menus>> menus;
    std::unique_ptr<Menus>& entry = menus[&context];
    if (!entry)
        entry = std::make_unique<Menus>(context);
    return *entry;
}

} // namespace tolv::ui
