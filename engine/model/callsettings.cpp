#include "engine/model/callsettings.h"

namespace tolv::call {

QString stateName(CallState state)
{
    switch (state) {
    case CallState::Idle: return QStringLiteral("Idle");
    case CallState::Waiting: return QStringLiteral("Waiting");
    case CallState::Connecting: return QStringLiteral("Connecting");
    case CallState::Connected: return QStringLiteral("Connected");
    case CallState::Disconnected: return QStringLiteral("Disconnected");
    case CallState::Error: return QStringLiteral("Error");
    }
    return QString();
}

QString qualityName(CallQuality quality)
{
    switch (quality) {
    case CallQuality::Green: return QStringLiteral("Green");
    case CallQuality::Amber: return QStringLiteral("Amber");
    case CallQuality::Red: return QStringLiteral("Red");
    case CallQuality::Unrated: break;
    }
    return QString();
}

} // namespace tolv::call
