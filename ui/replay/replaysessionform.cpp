#include "ui/replay/replaysessionform.h"

#include "ui/theme/addinputparts.h"

#include <QPointer>

namespace tolv::replay {

ReplaySessionForm::ReplaySessionForm(Engine&, Mode mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
{
}

ui::ValuePage addInputPage(Engine& engine, QWidget* parent, std::function<void()> changed)
{
    auto* form = new ReplaySessionForm(engine, ReplaySessionForm::Mode::AddInputPage, parent);
    QObject::connect(form, &ReplaySessionForm::changed, form, std::move(changed));
    const QPointer<ReplaySessionForm> guard(form);
    return {form, [guard] { return guard ? guard->addInputValue() : QString(); }};
}

} // namespace tolv::replay

#include "moc_replaysessionform.cpp"
