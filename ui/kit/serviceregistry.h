#pragma once
// The window services: what one window folder offers the others, looked up
// by its interface type. A window folder never includes another, so an
// offer is an interface declared in the library of the feature it belongs
// to (below the windows, where every window folder may include it); the
// window folder that implements it registers its object at start-up
// (app/panels.cpp) and withdraws it (null) before the object goes. The kit
// keeps the registry and knows none of the interfaces. A window takes a
// service with windowService<T>() or its context's service<T>(), and does
// without it when none is registered (a window folder's tests, a start-up
// without that folder).
//
// Threads: GUI thread only.

namespace tolv::ui {

namespace detail {
// One address per type in the whole program (a template's static is merged
// across the libraries), so no complete type is needed.
template <class T> const void* serviceKey()
{
    static const char key = 0;
    return &key;
}
void setWindowService(const void* key, void* service);
void* windowServiceAt(const void* key);
} // namespace detail

// Registers service as the one of interface T; null withdraws it.
template <class T> void provideWindowService(T* service)
{
    detail::setWindowService(detail::serviceKey<T>(), service);
}
// The service registered for interface T; null when there is none.
template <class T> T* windowService()
{
    return static_cast<T*>(detail::windowServiceAt(detail::serviceKey<T>()));
}

} // namespace tolv::ui
