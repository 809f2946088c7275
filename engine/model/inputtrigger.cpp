/*
 * Keeps one shared list of event names and maps typed names onto its spelling, so that callers can
 * compare the result exactly.
 */
#include "engine/model/inputtrigger.h"

namespace tolv::triggers {

const QStringList& events()
{
    // Built on the first call, which C++ makes safe between threads; the returned reference stays
    // valid until the program ends.
    static const QStringList names = {
        QStringLiteral("OnCompletion"),
        QStringLiteral("OnTransitionIn"),
        QStringLiteral("OnTransitionOut"),
        QStringLiteral("OnOverlayIn"),
        QStringLiteral("OnOverlayOut"),
        QStringLiteral("OnAudioMeterDB6"),
        QStringLiteral("OnAudioMeterDB12"),
        QStringLiteral("OnAudioMeterDB18"),
        QStringLiteral("OnCountdownCompleted"),
        QStringLiteral("OnCountdownTime"),
        QStringLiteral("OnCountdownRemaining"),
        QStringLiteral("OnCallConnected"),
        QStringLiteral("OnCallDisconnected"),
        QStringLiteral("OnZoomActiveSpeaker"),
        QStringLiteral("OnZoomActiveSpeakerWhileInOutput"),
        QStringLiteral("OnZoomActiveSpeakerSelf"),
        QStringLiteral("OnPlaybackTime"),
        QStringLiteral("OnPlaybackRemaining"),
        QStringLiteral("OnReplayEventsCompleted"),
    };
    return names;
}

QString canonical(const QString& name)
{
    const QString t = name.trimmed();
    // The two older names are not in events(), so the loop below would miss them. For example, "
    // onvideocallconnected " becomes "OnCallConnected".
    if (t.compare(QLatin1String("OnVideoCallConnected"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("OnCallConnected");
    if (t.compare(QLatin1String("OnVideoCallDisconnected"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("OnCallDisconnected");
    for (const QString& e : events()) {
        if (t.compare(e, Qt::CaseInsensitive) == 0)
            return e;
    }
    // Reached by empty and unknown names; callers test the result with isEmpty().
    return QString();
}

} // namespace tolv::triggers
