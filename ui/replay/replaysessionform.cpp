#include "ui/replay/replaysessionform.h"

#include "ui/theme/addinputparts.h"

#include <QCoreApplication>
#include <QPointer>

namespace tolv::replay {

ReplaySessionForm::ReplaySessionForm(Engine&, Mode mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
{
}

QString ReplaySessionForm::apply(Engine&) const
{
    return QString();
}

QString audioSourceLabel(const QString& id)
{
    if (id.startsWith(QLatin1String("Camera")))
        return QCoreApplication::translate("Replay", "카메라 %1").arg(id.mid(6));
    if (id == QLatin1String("Master"))
        return QCoreApplication::translate("Replay", "마스터");
    if (id == QLatin1String("Follow"))
        return QCoreApplication::translate("Replay", "앵글 따라가기");
    return id;
}

QString masterChannelsLabel(const QString& id)
{
    if (id == QLatin1String("MA"))
        return QCoreApplication::translate("Replay", "마스터 + 버스 A");
    if (id == QLatin1String("Master"))
        return QCoreApplication::translate("Replay", "마스터");
    if (id.startsWith(QLatin1String("Bus")))
        return QCoreApplication::translate("Replay", "버스 %1").arg(id.mid(3));
    if (id.size() == 2)
        return QCoreApplication::translate("Replay", "버스 %1 + %2").arg(id.at(0)).arg(id.at(1));
    return id;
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
