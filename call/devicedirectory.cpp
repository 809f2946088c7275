#include "call/devicedirectory.h"

namespace tolv::call {

DeviceDirectory::DeviceDirectory(RelayClient*, QObject* parent)
    : QObject(parent)
{
}

DeviceDirectory::~DeviceDirectory() = default;

} // namespace tolv::call

#include "moc_devicedirectory.cpp"
