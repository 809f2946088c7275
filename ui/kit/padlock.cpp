/*
 * Hands out a reference to one static flag, initially unlocked.
 */
#include "ui/kit/padlock.h"

namespace tolv::ui {

bool& padlock()
{
    static bool locked = false;
    return locked;
}

} // namespace tolv::ui
