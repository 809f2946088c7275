#pragma once
// Pure questions and conversions of an input's AI camera record: the text ids
// of its four enumerations, which inputs can be framed, when the AI camera
// works on an input and when it moves the input's PTZ camera instead of
// cropping, the side a placed picture's person should look to, the two
// conversions of a layout box's size target into fractions of the picture,
// and the properties through which SetAICamera and the settings tab change
// the record. Also the video settings a preset stores for an input: its own
// position in place of one the AI camera drives.
//
// Threads: pure functions; any thread.

#include "engine/model/aicamerasettings.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tolv {

struct InputItem;
struct InputVideo;
struct VideoPosition;

namespace aicam {

// A custom framing target in fractions of the camera picture.
struct SizeTarget {
    double head = 0.3;      // head height, 0.02..0.9
    double eyeLine = 0.36;  // eye line from the top, 0..0.95
    double centreX = 0.5;   // face centre, 0.05..0.95
    double lookRoom = 0.0;  // 0..0.3
    int lookSide = 0;       // -1 look left, 0 either, 1 look right
    bool operator==(const SizeTarget&) const = default;
};

// The text ids: "Auto" "Digital" "PTZ"; "CloseUp" "Bust" "Medium" "Full"
// "Custom"; "Largest" "Centre" "Group"; "Hold" "Slow". A value outside its
// enumeration gives the id of value 0.
QString modeName(AiCameraMode mode);
QString shotName(AiShot shot);
QString subjectName(AiSubject subject);
QString onAirName(AiOnAir onAir);

// The text, trimmed and in any case, as one of the ids above ("Close-Up" is
// also CloseUp, "Center" also Centre): true and the value written; otherwise
// false and the output untouched.
bool parseMode(const QString& text, AiCameraMode* mode);
bool parseShot(const QString& text, AiShot* shot);
bool parseSubject(const QString& text, AiSubject* subject);
bool parseOnAir(const QString& text, AiOnAir* onAir);

// The input's kind has a picture the AI camera can frame.
bool canFrame(const InputItem& input);
// The AI camera works on this input now: a frameable input that is no PTZ
// virtual input, switched on, or a live camera-like input filed in the AI
// Track category (7).
bool active(const InputItem& input);
// The framing moves the input's PTZ camera instead of cropping: mode PTZ, or
// mode Auto with a PTZ device type other than empty and "None".
bool usesPtz(const InputItem& input);
// 1 when the visible picture's centre stands left of 0.45 of the frame, -1
// right of 0.55, else 0.
int lookSideOf(const VideoPosition& position);
// A target in fractions of a layer's box (head height, eye line from the box
// top, face centre from the box left, look room) as fractions of the picture
// the layer shows through its crop.
SizeTarget targetForLayer(const VideoPosition& layerPosition, double head, double eyeLine, double centreX,
                          double lookRoom);
// A target in pixels of the output frame (eye line y, head height, face
// centre x, look room) as fractions of the picture placed with position.
SizeTarget targetForOutput(const VideoPosition& position, QSizeF outputSize, double eyeY, double headHeight,
                           double faceX, double lookRoom);

// The sixteen property names in their order: "Mode" ... "TargetLookSide",
// "Target".
QStringList propertyNames();
// Sets one property (name trimmed, any case) from text. On failure the
// record stays as it was, false is answered and the message goes to *error
// when given. "Target" takes two to five numbers and makes the shot Custom.
bool setProperty(AiCameraSettings& settings, const QString& name, const QString& value, QString* error);

} // namespace aicam

namespace preset {

// The input's video settings as a preset stores them: while the AI camera
// frames the input digitally, the position saved before it took over stands
// in place of the framed one.
InputVideo videoForPreset(const InputItem& input);

} // namespace preset
} // namespace tolv
