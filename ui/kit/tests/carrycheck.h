#pragma once
// The check of a settings page's carry (ui/kit/parts/settingspages.h): a page the
// settings window has not built gives through its carry what it writes
// once built and loaded, and nothing more. Both ways: a value off the
// factory settings loaded over the factory ones, and the reverse.

#include "engine/settings/settings.h"

#include <functional>

namespace tolv::test {

// Empty when the carry matches; else which way it did not.
inline const char* carryMismatch(const Settings& off, const std::function<void(const Settings&)>& load,
                                 const std::function<void(Settings&)>& apply,
                                 const std::function<void(const Settings&, Settings&)>& carry)
{
    const Settings factory;
    const std::pair<const Settings*, const Settings*> ways[] = {{&off, &factory}, {&factory, &off}};
    for (const auto& [from, to] : ways) {
        load(*from);
        Settings built = *to;
        apply(built);
        Settings carried = *to;
        carry(*from, carried);
        if (!(built == carried))
            return from == &off ? "edited values over factory ones" : "factory values over edited ones";
    }
    return nullptr;
}

} // namespace tolv::test
