/*
 * Maps a type's key address to an untyped pointer it does not own. A second registration replaces
 * the first, and a withdrawn service reads as null, like one never registered.
 */
#include "ui/kit/serviceregistry.h"

#include <QHash>

namespace tolv::ui::detail {

namespace {

QHash<const void*, void*>& registry()
{
    static QHash<const void*, void*> services;
    return services;
}

} // namespace

void setWindowService(const void* key, void* service)
{
    if (service)
        registry().insert(key, service);
    else
        registry().remove(key);
}

void* windowServiceAt(const void* key)
{
    return registry().value(key, nullptr);
}

} // namespace tolv::ui::detail
