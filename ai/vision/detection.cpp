/*
 * Turns a picture into the planar float tensors the two models take, and their raw outputs back
 * into scored boxes as fractions of the picture. On the way in, the picture is fitted, split into
 * colour planes and its scale reported. That scale and the picture's size must reach the matching
 * decode, which divides by them to undo the fit. Both decoders collect candidates in parallel
 * lists, let nms pick indexes into them, and only then drop boxes without area.
 */
#include "ai/vision/detection.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace tolv::vision {

namespace {

// The rectangle cut to the unit square; a width or height of 0 or less
// where nothing of it lies inside.
QRectF clipUnit(double x, double y, double w, double h)
{
    const double left = std::max(x, 0.0);
    const double top = std::max(y, 0.0);
    const double right = std::min(x + w, 1.0);
    // A box from 1.1 to 1.3 gets left 1.1 and right 1.0, so a width of -0.1. Such a box suppresses
    // nothing in nms, because iou gives 0 for it, and hasArea drops it afterwards.
    const double bottom = std::min(y + h, 1.0);
    return QRectF(left, top, right - left, bottom - top);
}

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

// The picture scaled to fit W × H (enlarged or shrunk), and the scale.
QImage letterbox(const QImage& picture, int W, int H, double* scale)
{
    // The smaller ratio lets both sides fit: 1920 × 1080 into 640 × 384 compares 0.333 with 0.356
    // and gives 640 × 360, leaving 24 rows of padding below.
    const double s = std::min(double(W) / picture.width(), double(H) / picture.height());
    *scale = s;
    if (std::abs(s - 1.0) < 1e-9) {
        // Read as 32-bit words below: a picture of another depth is
        // converted first rather than read past its rows.
        if (picture.depth() != 32)
            return picture.convertToFormat(QImage::Format_RGB32);
        return picture;
    }
    // A very thin picture would round to no pixels: 2000 × 2 into 416 × 416 has a height of 0.4,
    // raised to 1 here. The reported scale stays the unrounded one.
    const int w = std::clamp(int(std::lround(s * picture.width())), 1, W);
    const int h = std::clamp(int(std::lround(s * picture.height())), 1, H);
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

std::vector<float> toTensor(const QImage& picture, int W, int H, float pad)
{
    std::vector<float> tensor(size_t(3) * W * H, pad);
    const size_t plane = size_t(W) * H;
    const int rows = std::min(H, picture.height());
    const int columns = std::min(W, picture.width());
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        float* blue = tensor.data() + size_t(y) * W;
        float* green = blue + plane;
        float* red = green + plane;
        for (int x = 0; x < columns; ++x) {
            // The lowest byte is blue: 0x00FF8040 gives blue 64, green 128 and red 255, stored
            // unnormalised.
            const quint32 px = line[x];
            blue[x] = float(px & 0xff);
            green[x] = float((px >> 8) & 0xff);
            red[x] = float((px >> 16) & 0xff);
        }
    }
    return tensor;
}

std::vector<float> modelInput(const QImage& picture, int W, int H, float pad, double* scale)
{
    // Stays 0 for a null picture; both decoders answer a scale of 0 with an empty list.
    double s = 0;
    std::vector<float> tensor;
    if (picture.isNull())
        tensor.assign(size_t(3) * W * H, pad);
    else
        tensor = toTensor(letterbox(picture, W, H, &s), W, H, pad);
    if (scale)
        *scale = s;
    return tensor;
}

} // namespace

QList<ModelInfo> models()
{
    return {
        {QStringLiteral("YOLOX-Nano"), QStringLiteral("person detection (COCO class 0), 416x416"),
         QStringLiteral("yolox_nano.onnx"), QStringLiteral("Apache-2.0"),
         QStringLiteral("https://github.com/Megvii-BaseDetection/YOLOX/releases/download/0.1.1rc0/yolox_nano.onnx"),
         QStringLiteral("c789161ed43c8269fcd4e67c67eeeb4e80c622da2eb296a20bc6007bd18a0b7d")},
        {QStringLiteral("YuNet 2026may"), QStringLiteral("face detection with 5 landmarks, 640x384"),
         QStringLiteral("face_detection_yunet_2026may.onnx"), QStringLiteral("MIT"),
         QStringLiteral("https://github.com/opencv/opencv_zoo/tree/main/models/face_detection_yunet"),
         QStringLiteral("ebafce4e3c118d6554634be5c27ab333b4c047a9a8c3faf1d7cf93101c22f0f0")},
    };
}

QByteArray embeddedModel(const QString& file)
{
    QFile resource(QStringLiteral(":/vision/models/") + file);
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    return resource.readAll();
}

QImage analysisImage(const QImage& picture, int maxSide)
{
    if (picture.isNull())
        return QImage();
    // 1920 × 1080 with maxSide 640 gives 1/3 and becomes 640 × 360; at 1 or above only the pixel
    // format changes.
    const double s = double(maxSide) / std::max(picture.width(), picture.height());
    QImage result = picture;
    if (s < 1) {
        const int w = std::max(1, int(std::lround(s * picture.width())));
        const int h = std::max(1, int(std::lround(s * picture.height())));
        result = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return result.convertToFormat(QImage::Format_RGB32);
}

float iou(const QRectF& a, const QRectF& b)
{
    const double left = std::max(a.left(), b.left());
    const double top = std::max(a.top(), b.top());
    const double w = std::min(a.x() + a.width(), b.x() + b.width()) - left;
    const double h = std::min(a.y() + a.height(), b.y() + b.height()) - top;
    if (w <= 0 || h <= 0)
        return 0.f;
    const double intersection = w * h;
    // Two 0.2 × 0.2 squares shifted by 0.1 along one side share 0.02 of a union of 0.06, so the
    // result is 1/3.
    const double united = a.width() * a.height() + b.width() * b.height() - intersection;
    return united > 0 ? float(intersection / united) : 0.f;
}

QList<int> nms(const QList<QRectF>& boxes, const QList<float>& scores, float threshold)
{
    QList<int> order(std::min(boxes.size(), scores.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&scores](int a, int b) { return scores[a] > scores[b]; });
    QList<int> kept;
    for (const int index : std::as_const(order)) {
        // Only kept boxes suppress others. If A overlaps B and B overlaps C, but A does not
        // overlap C, then with scores falling from A to C both A and C stay.
        const bool overlaps = std::any_of(kept.cbegin(), kept.cend(), [&](int k) {
            return iou(boxes[index], boxes[k]) > threshold;
        });
        if (!overlaps)
            kept.append(index);
    }
    return kept;
}

namespace yolox {

std::vector<float> input(const QImage& picture, double* scale)
{
    return modelInput(picture, kSide, kSide, kPad, scale);
}

QList<Person> decode(const float* data, qint64 rows, qint64 columns, double scale, QSize pictureSize,
                     float scoreThreshold, float nmsThreshold)
{
    // Each row is read up to index 5, hence at least 6 columns; further class columns are ignored.
    // The caller must supply rows × columns floats.
    if (!data || columns < 6 || scale <= 0 || rows <= 0)
        return {};
    const double pw = std::max(1, pictureSize.width());
    const double ph = std::max(1, pictureSize.height());
    QList<QRectF> boxes;
    QList<float> scores;
    auto add = [&](double cx, double cy, double w, double h, float score) {
        // From centre to corner, then from input pixels to picture pixels to a fraction. A
        // 1280-wide picture at scale 0.325 with cx 208 and w 104 gives x = 156 / 0.325 / 1280 =
        // 0.375 and a width of 0.25.
        const double x = (cx - w / 2) / scale / pw;
        const double y = (cy - h / 2) / scale / ph;
        boxes.append(clipUnit(x, y, w / scale / pw, h / scale / ph));
        scores.append(score);
    };
    // 52² + 26² + 13² = 3549 cells. The loops must follow the row order: stride 8 first, each grid
    // row by row. The pointer advances in the loop header, so skipped cells still consume their
    // row.
    if (rows == 3549) {
        const float* row = data;
        for (const int stride : {8, 16, 32}) {
            const int side = kSide / stride;
            for (int gy = 0; gy < side; ++gy) {
                for (int gx = 0; gx < side; ++gx, row += columns) {
                    const float score = row[4] * row[5];
                    if (score < scoreThreshold)
                        continue;
                    // Centres are offsets from the cell in strides, sizes are logarithms: at
                    // stride 16, cell 10 with offset 0.5 has its centre at 168, and a size value
                    // of 0 means 16 pixels. The cap of 10 keeps the exponential finite.
                    add((gx + row[0]) * double(stride), (gy + row[1]) * double(stride),
                        std::exp(std::min(row[2], 10.f)) * double(stride),
                        std::exp(std::min(row[3], 10.f)) * double(stride), score);
                }
            }
        }
    } else {
        for (qint64 r = 0; r < rows; ++r) {
            const float* row = data + r * columns;
            const float score = row[4] * row[5];
            if (score < scoreThreshold)
                continue;
            add(row[0], row[1], row[2], row[3], score);
        }
    }
    QList<Person> persons;
    for (const int index : nms(boxes, scores, nmsThreshold)) {
        if (hasArea(boxes[index]))
            persons.append(Person{boxes[index], scores[index]});
    }
    return persons;
}

} // namespace yolox

namespace yunet {

std::vector<float> input(const QImage& picture, double* scale)
{
    return modelInput(picture, kWidth, kHeight, 0.f, scale);
}

QList<Face> decode(const OutputLookup& output, double scale, QSize pictureSize, float scoreThreshold,
                   float nmsThreshold)
{
    if (scale <= 0 || !output)
        return {};
    const double pw = std::max(1, pictureSize.width());
    const double ph = std::max(1, pictureSize.height());
    QList<QRectF> boxes;
    QList<float> scores;
    QList<std::array<QPointF, 5>> landmarks;
    for (const int stride : {8, 16, 32}) {
        const QString suffix = QString::number(stride);
        const std::vector<float>* cls = output(QStringLiteral("cls_") + suffix);
        const std::vector<float>* obj = output(QStringLiteral("obj_") + suffix);
        const std::vector<float>* bbox = output(QStringLiteral("bbox_") + suffix);
        const std::vector<float>* kps = output(QStringLiteral("kps_") + suffix);
        const int columns = kWidth / stride;
        const int rows = kHeight / stride;
        const size_t n = size_t(columns) * rows;
        // Stride 8 has 80 × 48 = 3840 cells, so bbox needs 15360 values and kps 38400. Checking
        // before the loop keeps every index below inside its buffer.
        if (!cls || !obj || !bbox || !kps || cls->size() < n || obj->size() < n || bbox->size() < 4 * n
            || kps->size() < 10 * n)
            continue;
        const double s = stride;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const size_t i = size_t(y) * columns + x;
                // Clamping both factors first keeps negative values out of the root: 0.9 and 0.4
                // give 0.6.
                const float score =
                    std::sqrt(std::clamp((*cls)[i], 0.f, 1.f) * std::clamp((*obj)[i], 0.f, 1.f));
                if (score < scoreThreshold)
                    continue;
                const float* b = bbox->data() + 4 * i;
                const double cx = (x + b[0]) * s;
                const double cy = (y + b[1]) * s;
                const double w = std::exp(std::min(b[2], 10.f)) * s;
                const double h = std::exp(std::min(b[3], 10.f)) * s;
                boxes.append(clipUnit((cx - w / 2) / scale / pw, (cy - h / 2) / scale / ph, w / scale / pw,
                                      h / scale / ph));
                scores.append(score);
                const float* k = kps->data() + 10 * i;
                std::array<QPointF, 5> points;
                for (int p = 0; p < 5; ++p)
                    points[p] = QPointF((x + k[2 * p]) * s / scale / pw, (y + k[2 * p + 1]) * s / scale / ph);
                // Must be appended for exactly the cells that add a box and a score, because one
                // index from nms addresses all three lists.
                landmarks.append(points);
            }
        }
    }
    QList<Face> faces;
    // A single pass over the candidates of all strides, so a face found on two grids with enough
    // overlap is reported once.
    for (const int index : nms(boxes, scores, nmsThreshold)) {
        if (hasArea(boxes[index]))
            faces.append(Face{boxes[index], landmarks[index], scores[index]});
    }
    return faces;
}

} // namespace yunet

} // namespace tolv::vision
