#include "ui/titles/titleui.h"

#include <QCoreApplication>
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

void titleui::addTitleMenu(QMenu* menu, PanelContext&, QWidget*, std::function<void()> more)
{
    QMenu* titles = menu->addMenu(QCoreApplication::translate("QObject", "타이틀"));
    QObject::connect(titles->addAction(QCoreApplication::translate("QObject", "더 보기...")), &QAction::triggered,
                     titles, [more] {
                         if (more)
                             more();
                     });
}

void titleui::afterInputAdded(PanelContext&, const QString&, QWidget*) {}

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
