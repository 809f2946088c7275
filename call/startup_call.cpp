#include "call/startup_call.h"

namespace tolv::call {

CallTestGuest::CallTestGuest(QObject* parent)
    : QObject(parent)
{
}

CallTestGuest::~CallTestGuest() = default;

void CallTestGuest::start(const QString&, QSize, bool) { }

} // namespace tolv::call

#include "moc_startup_call.cpp"
