// Stand-in: takes no call (see mixoverlay.h).
#include "extras/mixoverlay.h"

namespace tolv::extras {

bool mixOverlayCall(AreaContext&, const FunctionCall&, FunctionResult&)
{
    return false;
}

} // namespace tolv::extras
