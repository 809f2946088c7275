/*
 * Answers the call hooks with a note form and no menus, and forwards the kit's interface to them
 * through one shared stateless object.
 */
#include "ui/youtube/callui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui {

namespace {

class Menus final : public CallInputMenu {
public:
    bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) override
    {
        return callui::inputMenu(parent, engine, input, menu);
    }
};

} // namespace

void callui::install(QWidget*, PanelContext&) {}

void callui::grab(const QString&, PanelContext&, QWidget*) {}

InputForm* callui::createForm(QWidget* parent)
{
    const QString name
        = QCoreApplication::translate("tolv::ui::callui", "%1 영상 통화").arg(QCoreApplication::applicationName());
    // Filled in two steps: for an application named Demo the note reads "Demo 영상 통화: 준비 중".
    return makeNoteForm(QCoreApplication::translate("tolv::ui::callui", "%1: 준비 중").arg(name), parent);
}

// The slot is left untouched, so whatever menu it held stays.
bool callui::inputMenu(QWidget*, Engine&, const InputItem&, MenuSlot&)
{
    return false;
}

CallInputMenu& callui::inputMenus()
{
    static Menus menus;
    return menus;
}

} // namespace tolv::ui
