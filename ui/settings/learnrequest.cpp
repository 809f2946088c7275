/*
 * Hands the hub a callback that holds the only lasting reference to a token, so the weak pointer
 * expires with the callback and shows whether the request still waits.
 */
#include "ui/settings/learnrequest.h"

#include "control/controlhub.h"

namespace tolv::ui {

bool LearnRequest::start(std::function<void(const QString& key)> onKey)
{
    control::ControlHub* hub = control::ControlHub::instance();
    if (!hub)
        return false;
    auto token = std::make_shared<int>(0);
    waiting_ = token;
    hub->learnNext([token, onKey = std::move(onKey)](const QString& key) { onKey(key); });
    return true;
}

void LearnRequest::withdraw()
{
    if (waiting_.expired())
        return;
    // Cleared before the hub is called, so waiting() is already false when the callback goes.
    waiting_.reset();
    if (control::ControlHub* hub = control::ControlHub::instance())
        hub->learnNext(nullptr);
}

} // namespace tolv::ui
