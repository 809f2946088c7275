#include "livepen/livepenarea.h"

#include "engine/engine.h"

#include <QCoreApplication>

namespace tolv::livepen {

QString displayName()
{
    return QCoreApplication::translate("LivePen", "라이브 펜");
}

Runtime* runtimeOf(const Engine& engine)
{
    LivePenArea* area = engine.area<LivePenArea>();
    return area ? &area->runtime() : nullptr;
}

} // namespace tolv::livepen
