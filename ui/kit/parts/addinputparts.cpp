/*
 * Keeps one set of parts in a function-local static, empty until installed; an install overwrites
 * it in place, so references handed out earlier see the new set.
 */
#include "ui/kit/parts/addinputparts.h"

namespace tolv::ui {

namespace {

AddInputParts& installed()
{
    static AddInputParts parts;
    return parts;
}

} // namespace

void installAddInputParts(AddInputParts parts)
{
    installed() = std::move(parts);
}

const AddInputParts& addInputParts()
{
    return installed();
}

} // namespace tolv::ui
