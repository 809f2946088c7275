/*
 * Finds people and faces in a picture with two ONNX models. The factories make both sessions or
 * return null, so an analyzer from them has the two it needs. A picture is prepared once, and both
 * detectors work on that same image, each building its input tensor, running its session and
 * decoding the output with the scale and picture size. The input buffers are members that each
 * call overwrites, so one object can serve one call at a time.
 */
#include "ai/vision/analyzer.h"

#include "ai/vision/ort.h"

#include <QtCore/QHash>
#include <QtGui/QImage>

namespace tolv::vision {

namespace {

// Least score and overlap limit handed to each decoder; a face must score twice as high as a
// person to be kept.
constexpr float kPersonScore = 0.35f;
constexpr float kPersonOverlap = 0.45f;
constexpr float kFaceScore = 0.7f;
constexpr float kFaceOverlap = 0.3f;

} // namespace

std::unique_ptr<OnnxAnalyzer> OnnxAnalyzer::create(bool preferGpu, QString* error)
{
    const QByteArray person = embeddedModel(QStringLiteral("yolox_nano.onnx"));
    const QByteArray face = embeddedModel(QStringLiteral("face_detection_yunet_2026may.onnx"));
    if (person.isEmpty() || face.isEmpty()) {
        if (error)
            *error = QStringLiteral("this ZEVO was built without the AI vision models (third_party/ai-models)");
        return nullptr;
    }
    return create(person, face, preferGpu, error);
}

std::unique_ptr<OnnxAnalyzer> OnnxAnalyzer::create(const QByteArray& personModel, const QByteArray& faceModel,
                                                   bool preferGpu, QString* error)
{
    ort::SessionOptions options;
    options.preferGpu = preferGpu;
    options.threads = 1;
    auto person = ort::Session::create(personModel, options, error);
    if (!person)
        return nullptr;
    // Set after the person session is made, because the options are shared and these named sizes
    // belong to the face model.
    options.freeDimensions = {{QByteArrayLiteral("height"), yunet::kHeight}, {QByteArrayLiteral("width"), yunet::kWidth}};
    auto face = ort::Session::create(faceModel, options, error);
    if (!face)
        return nullptr;
    return std::make_unique<OnnxAnalyzer>(std::move(person), std::move(face));
}

OnnxAnalyzer::OnnxAnalyzer(std::unique_ptr<ort::Session> person, std::unique_ptr<ort::Session> face)
    : person_(std::move(person)), face_(std::move(face))
{
}

OnnxAnalyzer::~OnnxAnalyzer() = default;

bool OnnxAnalyzer::analyse(const QImage& picture, Detections* out, QString* error)
{
    const QImage p = analysisImage(picture, 640);
    if (p.isNull()) {
        if (error)
            *error = QStringLiteral("no picture");
        return false;
    }
    // Cleared once the picture is known to be usable, so a null picture leaves the caller's lists
    // as they were.
    out->persons.clear();
    out->faces.clear();
    // A failure with persons skips the faces. If the faces fail, the persons are already filled
    // in, so the lists are complete only when this returns true.
    return detectPersons(p, &out->persons, error) && detectFaces(p, &out->faces, error);
}

bool OnnxAnalyzer::detectPersons(const QImage& picture, QList<Person>* out, QString* error)
{
    double scale = 0;
    personInput_ = yolox::input(picture, &scale);
    QList<ort::Session::Output> outputs;
    if (!person_->run(personInput_.data(), {1, 3, yolox::kSide, yolox::kSide}, &outputs, error))
        return false;
    // The three dimensions are read as batch, rows and columns; other shapes end in the error
    // below.
    if (!outputs.isEmpty() && outputs.first().shape.size() == 3) {
        const ort::Session::Output& first = outputs.first();
        const qint64 rows = first.shape[1];
        const qint64 columns = first.shape[2];
        // The decoder reads rows × columns values: an output shorter than
        // its shape says is not read.
        if (rows >= 0 && columns >= 0 && qint64(first.data.size()) >= rows * columns) {
            *out = yolox::decode(first.data.data(), rows, columns, scale, picture.size(), kPersonScore,
                                 kPersonOverlap);
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("unexpected YOLOX output");
    return false;
}

bool OnnxAnalyzer::detectFaces(const QImage& picture, QList<Face>* out, QString* error)
{
    double scale = 0;
    faceInput_ = yunet::input(picture, &scale);
    QList<ort::Session::Output> outputs;
    if (!face_->run(faceInput_.data(), {1, 3, yunet::kHeight, yunet::kWidth}, &outputs, error))
        return false;
    // Holds pointers into outputs, so it may be used only while that list lives unchanged;
    // decoding finishes before the return.
    QHash<QString, const std::vector<float>*> byName;
    const QList<ort::Session::TensorInfo>& infos = face_->outputs();
    // Names and outputs are paired by position, up to the shorter list. A name that is not there
    // reaches the decoder as a null pointer.
    for (qsizetype i = 0; i < std::min(infos.size(), outputs.size()); ++i)
        byName.insert(infos[i].name, &outputs[i].data);
    *out = yunet::decode([&byName](const QString& name) { return byName.value(name, nullptr); }, scale,
                         picture.size(), kFaceScore, kFaceOverlap);
    return true;
}

QString OnnxAnalyzer::backend() const
{
    if (!person_ || !face_)
        return QString();
    // One name when both sessions run on the same backend, otherwise both, the person model's
    // first.
    if (person_->backend() == face_->backend())
        return ort::backendName(person_->backend());
    return QStringLiteral("%1 + %2").arg(ort::backendName(person_->backend()), ort::backendName(face_->backend()));
}

QString OnnxAnalyzer::note() const
{
    QStringList parts;
    if (person_ && !person_->note().isEmpty())
        parts << QStringLiteral("YOLOX: %1").arg(person_->note());
    if (face_ && !face_->note().isEmpty())
        parts << QStringLiteral("YuNet: %1").arg(face_->note());
    return parts.join(QStringLiteral("; "));
}

} // namespace tolv::vision
