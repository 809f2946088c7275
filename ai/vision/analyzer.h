#pragma once
// The person and face analyser: one picture in, the persons (YOLOX-Nano,
// 416×416) and the faces with five landmarks (YuNet, 640×384) out, run
// through ONNX Runtime on the built-in models.
//
// Threads: an analyser is used by one thread at a time (the vision worker);
// each call writes its stored input tensors, so calls never overlap.

#include "ai/vision/detection.h"

#include <QtCore/QByteArray>
#include <memory>
#include <vector>

class QImage;

namespace tolv::vision {

namespace ort {
class Session;
}

class Analyzer {
public:
    virtual ~Analyzer() = default;
    // The detections of one picture, normalised to the analysed picture;
    // false with the reason in *error when given.
    virtual bool analyse(const QImage& picture, Detections* out, QString* error) = 0;
    // The execution provider(s) the models run on.
    virtual QString backend() const = 0;
    // The providers that failed before the ones in use; empty when none did.
    virtual QString note() const = 0;
};

class OnnxAnalyzer : public Analyzer {
public:
    // An analyser of the built-in models; null with the reason when they are
    // not built in or no session can be made.
    static std::unique_ptr<OnnxAnalyzer> create(bool preferGpu, QString* error);
    // The same over the given model files' bytes (tests and the benchmark
    // run small stand-in models with the same inputs and outputs).
    static std::unique_ptr<OnnxAnalyzer> create(const QByteArray& personModel, const QByteArray& faceModel,
                                                bool preferGpu, QString* error);
    // Over two sessions made elsewhere; both must exist.
    OnnxAnalyzer(std::unique_ptr<ort::Session> person, std::unique_ptr<ort::Session> face);
    ~OnnxAnalyzer() override;

    bool analyse(const QImage& picture, Detections* out, QString* error) override;
    QString backend() const override;
    QString note() const override;

    bool detectPersons(const QImage& picture, QList<Person>* out, QString* error);
    bool detectFaces(const QImage& picture, QList<Face>* out, QString* error);

private:
    // Destroyed in reverse: the face session first, then the person session.
    std::unique_ptr<ort::Session> person_;
    std::unique_ptr<ort::Session> face_;
    std::vector<float> personInput_;
    std::vector<float> faceInput_;
};

} // namespace tolv::vision
