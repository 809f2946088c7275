#include "ui/outputs/streammonitor.h"

namespace tolv::ui {

StreamMonitor::StreamMonitor(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
}

} // namespace tolv::ui

#include "moc_streammonitor.cpp"
