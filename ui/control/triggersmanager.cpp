#include "ui/control/triggersmanager.h"

namespace tolv::ui {

namespace {

TriggersManagerDialog::GoToHandler& handler()
{
    static TriggersManagerDialog::GoToHandler goTo;
    return goTo;
}

} // namespace

TriggersManagerDialog::TriggersManagerDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("트리거 관리자"));
}

void TriggersManagerDialog::setGoToHandler(GoToHandler goTo)
{
    handler() = std::move(goTo);
}

const TriggersManagerDialog::GoToHandler& TriggersManagerDialog::goToHandler()
{
    return handler();
}

} // namespace tolv::ui

#include "moc_triggersmanager.cpp"
