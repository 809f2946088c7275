#include "call/devicedirectory.h"

namespace tolv::call {

DeviceDirectory::DeviceDirectory(RelayClient* relay, QObject* parent)
    : QObject(parent)
    , relay_(relay)
{
}

DeviceDirectory::~DeviceDirectory() = default;

} // namespace tolv::call

#include "moc_devicedirectory.cpp"
