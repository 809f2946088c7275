// Engine hooks of video calls.
// Stand-in until this feature area is built: it registers no functions and
// changes nothing, so calls for the area answer "No suitable Function could be found.".
#include "engine/engine.h"

namespace tolv {

void Engine::registerCallFunctions() {}

// Call and remote source inputs are not built yet: the kind is not taken.
bool Engine::addInputCall(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    Q_UNUSED(kind);
    Q_UNUSED(fields);
    Q_UNUSED(item);
    Q_UNUSED(error);
    return false;
}

} // namespace tolv
