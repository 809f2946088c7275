#pragma once
// The per-input picture settings and the look built from them.
//
// tolv::InputVideo is what every input item carries and copies by value:
// colour adjustment, colour correction, colour key, the input's own
// placement, ten layers, up to 32 effects, a virtual input's source and a Mix
// input's own switching state. tolv::InputLook is the same record plus the few
// input-item switches and derived values that the picture stages need; the
// engine puts one look per drawn input into every scene, and the picture
// stages and compositors read only looks.
//
// The ranges in the comments are the widest the model holds (the preset reader
// enforces them); the video functions apply their own limits.
//
// All records are plain values without bases or virtual members. Equality
// compares every field (reals exactly, colours as values, rectangles and
// points with Qt's fuzzy comparison): the render engine's skip test relies on
// it.
//
// Threads: plain values; any thread may use its own copy.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>

namespace tolv {

constexpr int kVideoLayers = 10;      // numbered 1 to 10 outside, 0 to 9 inside
constexpr int kMaxInputEffects = 32;

// Colour adjustment; field names are the preset attribute names.
struct ColourAdjust {
    int red = 0;            // -255 to 255
    int green = 0;          // -255 to 255
    int blue = 0;           // -255 to 255
    int saturation = 0;     // -100 to 400
    int blackStretch = 0;   // 0 to 255
    int whiteStretch = 255; // 0 to 255
    int alpha = 255;        // 0 to 255
    bool premultiplied = false;
    bool rec601to709 = false;

    bool isIdentity() const;
    bool operator==(const ColourAdjust&) const = default;
};

// Lift, gamma and gain per channel R, G, B plus Y, the master ("bar") of the
// three channels. Y is always (min + max) / 2 of R, G and B; the operations
// below keep it so.
struct ColourCorrection {
    using Channels = std::array<double, 4>;  // R, G, B, Y

    bool enabled = true;
    Channels lift{0.0, 0.0, 0.0, 0.0};   // -3 to 3
    Channels gamma{0.0, 0.0, 0.0, 0.0};  // -3 to 3
    Channels gain{1.0, 1.0, 1.0, 1.0};   // -2 to 4
    double hue = 0.0;                    // -1 to 1
    double saturation = 0.0;             // -1 to 1

    // (min + max) / 2 of the first three elements.
    static double barOf(const Channels& a);
    // Index 0 to 2 sets that channel, 3 sets all four to the value, any other
    // index moves the three channels together so that their bar becomes the
    // value; Y follows in every case.
    static void setValue(Channels& a, int index, double value);
    void updateBars();
    // Ignores `enabled`.
    bool isNeutral() const;
    bool operator==(const ColourCorrection&) const = default;
};

// Colour key; the record is `key` of the input.
struct ColourKey {
    bool enabled = false;
    QColor colour = QColor(Qt::black);
    int toleranceR = 0;  // 0 to 255
    int toleranceG = 0;
    int toleranceB = 0;
    int chroma = 0;      // 0 to 100
    bool chromaFilter = false;
    int chromaFilterAmount = 0;  // 0 to 100
    bool antiAliasing = false;
    int antiAliasingLevel = 0;   // 0 to 2
    int lumaKey = 0;             // 0 to 255
    QUuid keyFillInput;          // input whose picture fills the keyed areas
    bool operator==(const ColourKey&) const = default;
};

// Where a picture is placed in its frame. Normalised frame units: 0 to 1 in
// both directions, origin top left, y downwards; pan is in half frames with y
// upwards. Field names are also the preset attribute and JSON keys.
struct VideoPosition {
    double zoomX = 1.0;   // 0 to 5, box width as a fraction of the frame width
    double zoomY = 1.0;   // 0 to 5
    double panX = 0.0;    // -2 to 2, positive to the right
    double panY = 0.0;    // -2 to 2, positive upwards
    double rotateX = 0.0; // -360 to 360 degrees
    double rotateY = 0.0;
    double rotateZ = 0.0;
    double rotateOriginX = 0.0;  // -2 to 2
    double rotateOriginY = 0.0;
    double cropX1 = 0.0;  // 0 to 1, fractions of the source
    double cropY1 = 0.0;
    double cropX2 = 1.0;
    double cropY2 = 1.0;
    bool crop = true;     // true for an input's own position, false for layers
    int sourceRotation = 0;  // 0, 90, 180, 270; an input's own position only
    bool border = false;     // layers only
    QColor borderColour = QColor(Qt::white);
    double borderThickness = 0.0;  // pixels of the master output size
    double borderRadius = 0.0;

    // The placed rectangle: centre (0.5 + panX / 2, 0.5 - panY / 2), size zoom.
    QRectF box() const;
    // The shown part of the source; (0, 0, 1, 1) unless the crop is on and cuts.
    QRectF cropRect() const;
    // Ignores the rotation origin.
    bool isIdentity() const;
    bool operator==(const VideoPosition&) const = default;
};

namespace video {

// The default position with the crop switch off.
inline VideoPosition defaultLayerPosition()
{
    VideoPosition p;
    p.crop = false;
    return p;
}

} // namespace video

enum class InputEffectType : int { GaussianBlur = 0, LUT = 1, AlphaMask = 2 };

struct InputEffect {
    InputEffectType type = InputEffectType::GaussianBlur;
    QString name = QStringLiteral("GaussianBlur");  // shown name
    bool enabled = true;
    double strength = 0.1;  // 0 to 1
    QString file;           // LUT file or mask picture
    double cropX1 = 0.0;    // the part of the picture the effect applies to
    double cropY1 = 0.0;
    double cropX2 = 1.0;
    double cropY2 = 1.0;

    InputEffect() = default;
    // The defaults of an effect of that type: its id text as name, strength
    // 0.1 for the blur and 1 otherwise.
    explicit InputEffect(InputEffectType t);

    // "LUT" for 1, "AlphaMask" for 2, "GaussianBlur" for any other number.
    static QString typeName(int type);
    static QString typeName(InputEffectType type) { return typeName(int(type)); }
    // Trims, removes spaces, compares without case: "GaussianBlur"/"Blur",
    // "LUT", "AlphaMask"/"Mask". False leaves *type unchanged.
    static bool parseType(const QString& text, InputEffectType* type);

    bool operator==(const InputEffect&) const = default;
};

// One of an input's layers: another input drawn inside this input's frame.
struct VideoLayer {
    QUuid input;  // null = empty layer
    bool visible = true;
    VideoPosition position = video::defaultLayerPosition();
    // The position the last applied set of layer positions gave this layer.
    std::optional<VideoPosition> templatePosition;

    bool operator==(const VideoLayer&) const = default;
};

using VideoLayers = std::array<VideoLayer, kVideoLayers>;

struct InputVideo {
    ColourAdjust adjust;
    ColourCorrection colourCorrection;
    ColourKey key;
    VideoPosition position;  // crop on
    VideoLayers layers{};
    QList<InputEffect> effects;  // at most kMaxInputEffects
    QUuid virtualSource;  // a virtual input's source
    QUuid mixPreview;     // a Mix input's own preview input
    QUuid mixActive;      // a Mix input's own active input
    QString mixEffect = QStringLiteral("Fade");
    int mixDuration = 500;  // ms, 0 or more

    // True when at least one layer has an input and is visible.
    bool hasLayers() const;
    bool operator==(const InputVideo&) const = default;
};

// The forced picture aspect of an input.
enum class AspectMode : int { Source = 0, Normal = 1, Widescreen = 2, Anamorphic = 3 };

// From the input item's aspect ratio text, compared exactly: "Normal",
// "Widescreen", "Anamorphic"; any other text is Source.
AspectMode aspectModeFromText(const QString& text);

// One area hidden by a news source mask.
struct LookMask {
    QRectF rect;  // normalised
    bool ellipse = false;
    int style = 0;   // 0 blur, 1 mosaic, 2 solid
    int amount = 0;  // pixels of a 1080-line picture
    QColor colour;   // of the solid style
    bool operator==(const LookMask&) const = default;
};

// An input's look in a scene: every field of InputVideo in its order, then
// the input-item values the picture stages need. A key without a look in a
// scene is drawn with the default look.
struct InputLook {
    ColourAdjust adjust;
    ColourCorrection colourCorrection;
    ColourKey key;
    VideoPosition position;
    VideoLayers layers{};
    QList<InputEffect> effects;
    QUuid virtualSource;
    QUuid mixPreview;
    QUuid mixActive;
    QString mixEffect = QStringLiteral("Fade");
    int mixDuration = 500;

    bool sharpen = false;
    bool deinterlaceBlend = false;
    AspectMode aspectMode = AspectMode::Source;
    QUuid liveVirtualSource;  // virtualSource when that input exists
    QList<LookMask> newsMasks;
    QUuid quoteUnderlay;      // a quote card's underlay input

    InputLook() = default;
    // A default look with the video settings copied in.
    explicit InputLook(const InputVideo& video);

    bool hasLayers() const;
    // Whether any per-pixel operation applies; without one the source frame
    // is drawn directly.
    bool hasPixelOps() const;
    // Whether the input is drawn otherwise than its plain frame (pixel
    // operations, aspect, position, layers, an underlay, a virtual source):
    // only such looks are stored in a scene.
    bool changesPicture() const;
    bool operator==(const InputLook&) const = default;
};

enum class LayerCurve : int { Linear = 0, EaseInOut = 1, EaseOut = 2, EaseIn = 3 };

// One running animation of one layer; the engine keeps a list of them. The
// layer's current position is the end point.
struct LayerAnimation {
    QUuid input;
    int layer = 0;           // 0 to 9
    VideoPosition from;
    qint64 start = 0;        // engine clock, ms
    int duration = 0;        // ms; 0 or less jumps at the end of the delay
    LayerCurve curve = LayerCurve::Linear;
    int delay = 0;           // ms after start
    QPointF morphPoint{-1.0, -1.0};  // x below 0: plain interpolation
    double fromOpacity = 1.0;        // 1 or more: fully opaque throughout
    qint64 batch = 0;                // the layout placement that started it; 0 for none
    bool operator==(const LayerAnimation&) const = default;
};

} // namespace tolv
