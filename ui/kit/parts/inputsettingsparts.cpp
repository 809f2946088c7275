/*
 * Holds the one installed set, whose functions are all empty before the first install; installing
 * replaces every member, including those left empty.
 */
#include "ui/kit/parts/inputsettingsparts.h"

namespace tolv::ui {

static InputSettingsParts s_inputSettingsParts;

void installInputSettingsParts(InputSettingsParts parts)
{
    s_inputSettingsParts = std::move(parts);
}

const InputSettingsParts& inputSettingsParts()
{
    return s_inputSettingsParts;
}

} // namespace tolv::ui
