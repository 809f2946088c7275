#pragma once
// The AI camera record of an input item: whether and how the AI camera frames
// the input. Two records are equal when all sixteen fields are equal.
//
// Threads: a plain value; any thread.

#include <QtGlobal>

namespace tolv {

enum class AiCameraMode : qint32 { Auto = 0, Digital = 1, PTZ = 2 };
enum class AiShot : qint32 { CloseUp = 0, Bust = 1, Medium = 2, Full = 3, Custom = 4 };
enum class AiSubject : qint32 { Largest = 0, Centre = 1, Group = 2 };
enum class AiOnAir : qint32 { Hold = 0, Slow = 1 };

struct AiCameraSettings {
    bool enabled = false;
    AiCameraMode mode = AiCameraMode::Auto;
    AiShot shot = AiShot::Bust;
    double headroom = -1.0;  // -1 = the shot's own headroom
    double leadRoom = 0.1;
    double maxZoom = 0.0;    // 0 = automatic
    double deadZone = 0.06;
    double response = 1.0;   // seconds
    AiSubject subject = AiSubject::Largest;
    AiOnAir onAir = AiOnAir::Slow;
    qint32 autoResume = 0;   // seconds, 0 = stays paused
    double targetHead = 0.3;
    double targetEyeLine = 0.36;
    double targetCentreX = 0.5;
    double targetLookRoom = 0.0;
    qint32 targetLookSide = 0;  // -1 left, 0 either, 1 right

    bool operator==(const AiCameraSettings&) const = default;
};

} // namespace tolv
