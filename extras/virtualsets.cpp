#include "extras/virtualsets.h"

namespace tolv::virtualsets {

const VirtualSetDef* find(const QString&)
{
    return nullptr;
}

} // namespace tolv::virtualsets
