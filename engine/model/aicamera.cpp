/*
 * Reads the AI camera's settings from text, decides which inputs can be and are being framed, and
 * turns a wanted head size and place into fractions of an input's own picture. Text enters through
 * setProperty, which finds the property, checks the value and writes the settings only once it is
 * accepted. The two target functions undo a layer's crop or an output box, clamp to the ranges
 * setProperty also accepts, and then settle the look side. No state is kept between calls.
 */
#include "engine/model/aicamera.h"

#include "engine/model/decimaltext.h"
#include "engine/model/inputitem.h"
#include "engine/model/inputvideo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tolv::aicam {

namespace {

constexpr int kAiTrackCategory = 7;

// An id's place in its array is the number of its enum value: idOf indexes by the value, and
// parseInto casts the place back. Reordering one without the other would swap meanings silently.
constexpr std::array kModeIds{"Auto", "Digital", "PTZ"};
constexpr std::array kShotIds{"CloseUp", "Bust", "Medium", "Full", "Custom"};
constexpr std::array kSubjectIds{"Largest", "Centre", "Group"};
constexpr std::array kOnAirIds{"Hold", "Slow"};

template <std::size_t N>
QString idOf(const std::array<const char*, N>& ids, qint32 value)
{
    // A value outside the array reads as the first id. The test for negatives comes before the
    // cast, which would otherwise turn -1 into a huge index.
    return QLatin1String(value >= 0 && std::size_t(value) < N ? ids[std::size_t(value)] : ids[0]);
}

// The index of the id the trimmed text names in any case, or of the alias; -1 for none.
template <std::size_t N>
int indexOf(const std::array<const char*, N>& ids, const QString& text, const char* alias = nullptr,
            int aliasIndex = -1)
{
    const QString t = text.trimmed();
    for (std::size_t i = 0; i < N; ++i) {
        if (t.compare(QLatin1String(ids[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    if (alias && t.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
        return aliasIndex;
    return -1;
}

// On a miss (-1) the target keeps its old value, so a refused word leaves the setting as it was.
template <class E>
bool parseInto(int index, E* out)
{
    if (index < 0)
        return false;
    *out = E(index);
    return true;
}

// The trimmed text as a base-10 integer that fits 32 bits.
std::optional<qint32> integerOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// Look room only towards a side: a box in the middle band gets none.
void settleLookSide(SizeTarget& t, const VideoPosition& position)
{
    // Afterwards the side is non-zero exactly when look room is above zero, so neither is left set
    // without the other.
    t.lookSide = 0;
    if (t.lookRoom > 0.0) {
        t.lookSide = lookSideOf(position);
        if (t.lookSide == 0)
            t.lookRoom = 0.0;
    }
}

// Returning false lets callers write "parse(...) || fail(...)", which sets the message only when
// the parse failed. The error pointer may be null.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// "Target": head, eye line, then optionally centre x, look room and look side.
bool setTarget(AiCameraSettings& s, const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 5)
        return false;
    // Parts left out take these defaults rather than the current settings: "0.3,0.4" also puts the
    // centre back to 0.5 and clears look room and side.
    std::array<double, 5> v{0.0, 0.0, 0.5, 0.0, 0.0};
    const std::array<std::pair<double, double>, 5> ranges{
        {{0.02, 0.9}, {0.0, 0.95}, {0.05, 0.95}, {0.0, 0.3}, {-1.0, 1.0}}};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto [lower, upper] = ranges[std::size_t(i)];
        const std::optional<double> n = parseDecimalIn(parts.at(i), lower, upper);
        if (!n)
            return false;
        v[std::size_t(i)] = *n;
    }
    // The side is read as a decimal, so 0.5 lies within its range and has to be refused here.
    if (v[4] != std::floor(v[4]))
        return false;
    // Writing starts only after every part has passed, so a refused text changes nothing. This
    // also selects the Custom shot, which setting TargetHead or its siblings singly does not do.
    s.targetHead = v[0];
    s.targetEyeLine = v[1];
    s.targetCentreX = v[2];
    s.targetLookRoom = v[3];
    s.targetLookSide = qint32(v[4]);
    s.shot = AiShot::Custom;
    return true;
}

} // namespace

QString modeName(AiCameraMode mode)
{
    return idOf(kModeIds, qint32(mode));
}

QString shotName(AiShot shot)
{
    return idOf(kShotIds, qint32(shot));
}

QString subjectName(AiSubject subject)
{
    return idOf(kSubjectIds, qint32(subject));
}

QString onAirName(AiOnAir onAir)
{
    return idOf(kOnAirIds, qint32(onAir));
}

bool parseMode(const QString& text, AiCameraMode* mode)
{
    return parseInto(indexOf(kModeIds, text), mode);
}

bool parseShot(const QString& text, AiShot* shot)
{
    return parseInto(indexOf(kShotIds, text, "Close-Up", int(AiShot::CloseUp)), shot);
}

bool parseSubject(const QString& text, AiSubject* subject)
{
    return parseInto(indexOf(kSubjectIds, text, "Center", int(AiSubject::Centre)), subject);
}

bool parseOnAir(const QString& text, AiOnAir* onAir)
{
    return parseInto(indexOf(kOnAirIds, text), onAir);
}

// A kind of input that is not listed cannot be framed, and active() then refuses it even with its
// switch on.
bool canFrame(const InputItem& input)
{
    switch (input.type) {
    case InputType::Image:
    case InputType::Video:
    case InputType::Camera:
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::ImageSequence:
    case InputType::DesktopCapture:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::Browser:
    case InputType::Replay:
    case InputType::ReplayPreview:
    case InputType::VideoCall:
    case InputType::OMT:
    case InputType::NDI:
        return true;
    default:
        return false;
    }
}

bool active(const InputItem& input)
{
    // An input with ptzVirtualOf set is not framed itself, whatever its own switch says.
    if (!canFrame(input) || !input.ptzVirtualOf.isNull())
        return false;
    if (input.aiCamera.enabled)
        return true;
    // With the switch off, the category alone turns framing on, but for fewer kinds than canFrame
    // allows: an Image in this category still needs the switch.
    if (input.category != kAiTrackCategory)
        return false;
    switch (input.type) {
    case InputType::Camera:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::OMT:
    case InputType::NDI:
        return true;
    case InputType::VideoCall:
        // An empty remote counts as "Camera"; a call showing something else is left alone.
        return input.call.remote.isEmpty() || input.call.remote == QLatin1String("Camera");
    default:
        return false;
    }
}

bool usesPtz(const InputItem& input)
{
    switch (input.aiCamera.mode) {
    case AiCameraMode::PTZ:
        return true;
    case AiCameraMode::Digital:
        return false;
    // Auto, and any value outside the enum, follows the input: PTZ when a device other than "None"
    // is set, digital otherwise.
    default:
        return !input.ptzDevice.isEmpty() && input.ptzDevice != QLatin1String("None");
    }
}

// Answers 1 (looking right) for a box on the left and -1 for one on the right, so the look room
// faces the middle. The crop's centre is what counts: a box from 0 to 0.5 with its crop on the
// right half gives 0.75 * 0.5 = 0.375, hence 1.
int lookSideOf(const VideoPosition& position)
{
    const QRectF box = position.box();
    const QRectF crop = position.cropRect();
    const double x = box.x() + (crop.x() + crop.width() / 2.0) * box.width();
    if (x < 0.45)
        return 1;
    if (x > 0.55)
        return -1;
    return 0;
}

// The wanted values are fractions of the visible crop, and the result is in fractions of the whole
// picture. With a crop starting at y 0.25 and 0.5 high, a head of 0.4 becomes 0.2 and an eye line
// of 0.4 becomes 0.25 + 0.2 = 0.45.
SizeTarget targetForLayer(const VideoPosition& layerPosition, double head, double eyeLine, double centreX,
                          double lookRoom)
{
    const QRectF c = layerPosition.cropRect();
    SizeTarget t;
    t.head = std::clamp(head * c.height(), 0.02, 0.9);
    t.eyeLine = std::clamp(c.y() + eyeLine * c.height(), 0.0, 0.95);
    t.centreX = std::clamp(c.x() + centreX * c.width(), 0.05, 0.95);
    t.lookRoom = std::clamp(lookRoom * c.width(), 0.0, 0.3);
    settleLookSide(t, layerPosition);
    return t;
}

// Here the values are in the units of outputSize, and only the box is undone, not the crop. On a
// 1920 wide output with a box from 0.5 to 1, a face at x 1440 is 0.75 of the output and (0.75 -
// 0.5) / 0.5 = 0.5 of the box.
SizeTarget targetForOutput(const VideoPosition& position, QSizeF outputSize, double eyeY, double headHeight,
                           double faceX, double lookRoom)
{
    // The lower bounds here and on the box keep an empty size from dividing by zero; the clamps
    // below then bring the outcome into range.
    const double w = std::max(outputSize.width(), 1.0);
    const double h = std::max(outputSize.height(), 1.0);
    const QRectF b = position.box();
    const double bw = std::max(b.width(), 0.000001);
    const double bh = std::max(b.height(), 0.000001);
    SizeTarget t;
    t.head = std::clamp((headHeight / h) / bh, 0.02, 0.9);
    t.eyeLine = std::clamp((eyeY / h - b.y()) / bh, 0.0, 0.95);
    t.centreX = std::clamp((faceX / w - b.x()) / bw, 0.05, 0.95);
    t.lookRoom = std::clamp((lookRoom / w) / bw, 0.0, 0.3);
    settleLookSide(t, position);
    return t;
}

// The unknown-property message lists these, so a property added to setProperty belongs here too.
// The alias TargetCenterX is accepted but not listed.
QStringList propertyNames()
{
    return {QStringLiteral("Mode"),          QStringLiteral("Shot"),           QStringLiteral("Headroom"),
            QStringLiteral("LeadRoom"),      QStringLiteral("MaxZoom"),        QStringLiteral("DeadZone"),
            QStringLiteral("Response"),      QStringLiteral("Subject"),        QStringLiteral("OnAir"),
            QStringLiteral("AutoResume"),    QStringLiteral("TargetHead"),     QStringLiteral("TargetEyeLine"),
            QStringLiteral("TargetCentreX"), QStringLiteral("TargetLookRoom"), QStringLiteral("TargetLookSide"),
            QStringLiteral("Target")};
}

bool setProperty(AiCameraSettings& s, const QString& name, const QString& value, QString* error)
{
    const QString n = name.trimmed();
    const auto is = [&n](const char* word) { return n.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };

    if (is("Mode")) {
        return parseMode(value, &s.mode) || fail(error, QStringLiteral("Mode must be Auto, Digital or PTZ."));
    }
    if (is("Shot")) {
        return parseShot(value, &s.shot)
            || fail(error, QStringLiteral("Shot must be CloseUp, Bust, Medium, Full or Custom."));
    }
    if (is("Subject")) {
        return parseSubject(value, &s.subject)
            || fail(error, QStringLiteral("Subject must be Largest, Centre or Group."));
    }
    if (is("OnAir"))
        return parseOnAir(value, &s.onAir) || fail(error, QStringLiteral("OnAir must be Hold or Slow."));

    if (is("Headroom")) {
        const std::optional<double> number = parseDecimalIn(value, -1.0, 0.4);
        if (!number) {
            return fail(error, QStringLiteral("Headroom must be 0 to 0.4 (fraction of the frame height), "
                                              "or -1 for the shot's own."));
        }
        // Any negative number in range is stored as exactly -1, so -0.3 also selects the shot's
        // own headroom.
        s.headroom = *number < 0.0 ? -1.0 : *number;
        return true;
    }
    if (is("MaxZoom")) {
        const std::optional<double> number = parseDecimalIn(value, 0.0, 4.0);
        // The range check alone would let 0.5 through; zero means auto, and the gap between it and
        // 1 is refused.
        if (!number || (*number > 0.0 && *number < 1.0))
            return fail(error, QStringLiteral("MaxZoom must be 0 (auto) or 1 to 4."));
        s.maxZoom = *number;
        return true;
    }
    // One row per plain decimal property: the member pointer tells the loop below which field to
    // write, so a new one needs only a row and its name in propertyNames.
    struct Real {
        const char* name;
        const char* alias;
        double AiCameraSettings::*field;
        double lower;
        double upper;
        const char* message;
    };
    static const Real reals[] = {
        {"LeadRoom", nullptr, &AiCameraSettings::leadRoom, 0.0, 0.3,
         "LeadRoom must be 0 to 0.3 (fraction of the frame width)."},
        {"DeadZone", nullptr, &AiCameraSettings::deadZone, 0.0, 0.3,
         "DeadZone must be 0 to 0.3 (fraction of the frame)."},
        {"Response", nullptr, &AiCameraSettings::response, 0.3, 4.0, "Response must be 0.3 to 4 seconds."},
        {"TargetHead", nullptr, &AiCameraSettings::targetHead, 0.02, 0.9,
         "TargetHead must be 0.02 to 0.9 (head height crown to chin / picture height)."},
        {"TargetEyeLine", nullptr, &AiCameraSettings::targetEyeLine, 0.0, 0.95,
         "TargetEyeLine must be 0 (from the headroom) to 0.95."},
        {"TargetCentreX", "TargetCenterX", &AiCameraSettings::targetCentreX, 0.05, 0.95,
         "TargetCentreX must be 0.05 to 0.95."},
        {"TargetLookRoom", nullptr, &AiCameraSettings::targetLookRoom, 0.0, 0.3,
         "TargetLookRoom must be 0 to 0.3 (fraction of the picture width)."},
    };
    for (const Real& r : reals) {
        if (!is(r.name) && !(r.alias && is(r.alias)))
            continue;
        const std::optional<double> number = parseDecimalIn(value, r.lower, r.upper);
        if (!number)
            return fail(error, QString::fromLatin1(r.message));
        s.*r.field = *number;
        return true;
    }

    // Parsed before the name is known. A failure does no harm to Target or an unknown name, since
    // only the two integer properties look at the result.
    const std::optional<qint32> integer = integerOf(value);
    if (is("AutoResume")) {
        if (!integer || *integer < 0 || *integer > 3600)
            return fail(error, QStringLiteral("AutoResume must be 0 (off) to 3600 seconds."));
        s.autoResume = *integer;
        return true;
    }
    if (is("TargetLookSide")) {
        if (!integer || *integer < -1 || *integer > 1) {
            return fail(error, QStringLiteral("TargetLookSide must be -1 (looking left), 0 (either way) or 1 "
                                              "(looking right)."));
        }
        s.targetLookSide = *integer;
        return true;
    }
    if (is("Target")) {
        return setTarget(s, value)
            || fail(error, QStringLiteral("Target must be \"<head 0.02-0.9>,<eye line 0-0.95>[,<centre x "
                                          "0.05-0.95>[,<look room 0-0.3>[,<look side -1|0|1>]]]\"."));
    }
    // Both texts go into one arg call, so a "%2" typed in the name is not itself replaced.
    return fail(error, QStringLiteral("Unknown AI camera property: %1 (%2)")
                           .arg(n, propertyNames().join(QLatin1String(", "))));
}

} // namespace tolv::aicam

namespace tolv::preset {

// While the input is framed, its current position is swapped for the saved one, so a preset does
// not store the framing as the input's own position. Only the copy changes; the input stays as it
// is.
InputVideo videoForPreset(const InputItem& input)
{
    InputVideo video = input.video;
    if (input.aiFramed)
        video.position = input.aiSavedPosition;
    return video;
}

} // namespace tolv::preset
