#pragma once
// Persons and faces in a picture: the detection types the tracker, the vision
// service, framing and the vision status page share, the catalogue of the
// built-in models, and the pure steps around the two models (the analysed
// picture, each model's input tensor, the decoders, overlap and
// non-maximum suppression). Every rectangle and point is a fraction 0 to 1 of
// the analysed picture's width and height, x to the right, y downward.
//
// Threads: plain values and functions without state; any thread.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <array>
#include <functional>
#include <vector>

class QImage;

namespace tolv::vision {

struct Person {
    QRectF box;        // clipped to the unit square, width and height above 0
    float score = 0.f; // objectness × probability of the person class
};

struct Face {
    QRectF box;
    // The two eyes, the nose tip, the two mouth corners; not clipped.
    std::array<QPointF, 5> landmarks{};
    float score = 0.f; // √(class score × objectness)
};

// Each list by descending score.
struct Detections {
    QList<Person> persons;
    QList<Face> faces;
};

struct ModelInfo {
    QString name;
    QString purpose;
    QString file;
    QString licence;
    QString source;
    QString sha256; // of the file as built in; shown, not checked at run time
};

// The two built-in models, always the same entries.
QList<ModelInfo> models();

// The whole resource ":/vision/models/<file>", empty when it cannot be opened.
QByteArray embeddedModel(const QString& file);

// The picture the analyser looks at: at most maxSide on its long side (never
// enlarged), as 32-bit RGB; null for a null picture.
QImage analysisImage(const QImage& picture, int maxSide);

float iou(const QRectF& a, const QRectF& b);
// Indexes kept, by descending score; a box overlapping a kept one by more
// than the threshold is dropped (by exactly the threshold, kept).
QList<int> nms(const QList<QRectF>& boxes, const QList<float>& scores, float threshold);

namespace yolox {
inline constexpr int kSide = 416;
inline constexpr float kPad = 114.f;
// Planar blue, green, red tensor of 3 × 416 × 416, the picture fitted into
// the top-left corner at *scale, the rest 114.
std::vector<float> input(const QImage& picture, double* scale);
// Rows of centre x, centre y, width, height, objectness, class
// probabilities: 3549 rows are the raw grids of strides 8, 16 and 32, any
// other count boxes in input pixels.
QList<Person> decode(const float* data, qint64 rows, qint64 columns, double scale, QSize pictureSize,
                     float scoreThreshold, float nmsThreshold);
} // namespace yolox

namespace yunet {
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 384;
// Planar blue, green, red tensor of 3 × 384 × 640, the picture fitted into
// the top-left corner at *scale, the rest 0.
std::vector<float> input(const QImage& picture, double* scale);
// An output by name ("cls_8" ... "kps_32"), or null when there is none.
using OutputLookup = std::function<const std::vector<float>*(const QString& name)>;
// The faces of the twelve outputs of strides 8, 16 and 32; a stride whose
// outputs are missing or short adds nothing.
QList<Face> decode(const OutputLookup& output, double scale, QSize pictureSize, float scoreThreshold,
                   float nmsThreshold);
} // namespace yunet

} // namespace tolv::vision
