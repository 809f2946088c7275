// The AI vision path on one core: the analysed picture and both models'
// tensors of a 1920x1080 picture, the two decoders with 100 rows or cells
// above their thresholds, a tracker update with 8 persons, 8 faces and 8
// tracks (each time the median of 11 runs), and a session of the stand-in
// person model made with preferGpu. Then the vision service's poll with 8
// registered inputs and a cached picture, the AI camera manager's frame step
// for 8 digitally framed inputs with fresh results every third step, and the
// vision status document of 8 inputs with 4 subjects each. The goals: each
// decode at most 500 us, the tracker update at most 50 us, the poll at most
// 500 us, the manager's step at most 200 us, the document at most 2000 us.
#include "ai/aicameraarea.h"
#include "ai/vision/aicameramanager.h"
#include "ai/vision/analyzer.h"
#include "ai/vision/detection.h"
#include "ai/vision/ort.h"
#include "ai/vision/tracker.h"
#include "ai/vision/visionpage.h"
#include "ai/vision/visionservice.h"
#include "bench/benchcore.h"
#include "engine/engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

using namespace tolv;
using namespace tolv::vision;

namespace {

// Microseconds per call: the median of 11 runs of `repeat` calls each.
template <typename F> double medianMicros(int repeat, F&& call)
{
    std::vector<double> runs;
    for (int run = 0; run < 11; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; ++i)
            call();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        runs.push_back(took.count() / repeat);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The picture's size in a tensor: the extent of values other than the pad.
QSize placed(const std::vector<float>& tensor, int W, int H, float pad)
{
    int w = 0;
    int h = 0;
    while (w < W && tensor[w] != pad)
        ++w;
    while (h < H && tensor[size_t(h) * W] != pad)
        ++h;
    return QSize(w, h);
}

volatile qsizetype sink = 0;

// Answers the same detections at once: the work measured is the service's
// and the manager's, not the models'.
class FixedAnalyzer final : public Analyzer {
public:
    explicit FixedAnalyzer(Detections d) : detections_(std::move(d)) {}
    bool analyse(const QImage&, Detections* out, QString*) override
    {
        *out = detections_;
        return true;
    }
    QString backend() const override { return QStringLiteral("fixed"); }
    QString note() const override { return QString(); }

private:
    Detections detections_;
};

// count persons (at most 8) side by side, each with its face.
Detections people(int count)
{
    Detections d;
    for (int k = 0; k < count; ++k) {
        const double x = 0.02 + k * 0.12;
        d.persons.append(Person{QRectF(x, 0.2, 0.1, 0.7), 0.9f});
        Face face;
        face.box = QRectF(x + 0.03, 0.22, 0.04, 0.07);
        face.landmarks = {QPointF(x + 0.04, 0.24), QPointF(x + 0.06, 0.24), QPointF(x + 0.05, 0.26),
                          QPointF(x + 0.042, 0.275), QPointF(x + 0.058, 0.275)};
        face.score = 0.9f;
        d.faces.append(face);
    }
    return d;
}

VisionService::AnalyzerFactory fixedFactory(int persons)
{
    return [persons](QString*) { return std::make_unique<FixedAnalyzer>(people(persons)); };
}

// The service, the manager and the status document of 8 framed inputs.
void aiCamera()
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(qRgb(90, 60, 30));

    {
        // poll: 8 inputs at 10 analyses a second, a frame every 17 ms.
        VisionService service;
        service.setAnalyzerFactory(fixedFactory(1));
        int fetched = 0;
        service.setFrameSource(
            [&picture, &fetched](const QUuid&) {
                ++fetched;
                return picture;
            },
            nullptr);
        for (int i = 0; i < 8; ++i)
            service.setAnalysed(QUuid::createUuid(), 10);
        qint64 now = 1000;
        const double pollUs = medianMicros(600, [&] {
            now += 17;
            VisionService::holdClock(now);
            service.poll();
        });
        VisionService::holdClock(-1);
        service.waitIdle(5000);
        std::printf("vision poll 8 inputs: %g us (%.2f pictures a poll, %lld dropped)\n", pollUs,
                    fetched / (11.0 * 600.0), static_cast<long long>(service.stats().dropped));
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("camera.png"));
    picture.save(file);
    installAreas({[](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); }});
    Engine engine(std::make_shared<ManualClock>());
    QList<QUuid> keys;
    for (int i = 0; i < 8; ++i) {
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Image|") + file);
        keys.append(engine.lastAddedKey());
        engine.dispatch(QStringLiteral("AICameraOn"), keys.last().toString(QUuid::WithoutBraces));
    }

    {
        // The manager's step: digital framing, fresh results every third step.
        VisionService service;
        service.setAnalyzerFactory(fixedFactory(1));
        vision::AiCameraManager manager(engine, service);
        manager.onFrame();
        std::vector<double> runs;
        for (int run = 0; run < 11; ++run) {
            std::chrono::duration<double, std::micro> spent{0};
            constexpr int kTicks = 300;
            for (int i = 0; i < kTicks; ++i) {
                if (i % 3 == 0) {
                    for (const QUuid& key : std::as_const(keys))
                        service.submit(key, picture);
                    service.waitIdle(5000);
                }
                const auto start = std::chrono::steady_clock::now();
                manager.onFrame();
                spent += std::chrono::steady_clock::now() - start;
            }
            runs.push_back(spent.count() / kTicks);
        }
        std::sort(runs.begin(), runs.end());
        const vision::AiCameraManager::Status status = manager.status(keys.first());
        std::printf("ai camera manager tick 8 inputs: %g us (state %d, zoom %.2f)\n", runs[runs.size() / 2],
                    status.state, status.zoom);
    }

    {
        // The document: 8 framed inputs, 4 subjects each.
        VisionService service;
        service.setAnalyzerFactory(fixedFactory(4));
        vision::AiCameraManager manager(engine, service);
        manager.onFrame();
        for (const QUuid& key : std::as_const(keys))
            service.submit(key, picture);
        service.waitIdle(5000);
        manager.onFrame();
        const double jsonUs
            = medianMicros(50, [&] { sink = sink + visionJson(engine, &service, &manager).size(); });
        std::printf("visionJson 8 inputs 4 subjects: %g us (%d subjects of input 1)\n", jsonUs,
                    int(service.result(keys.first()).subjects.size()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tolv::bench::pinToOneCore();

    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(qRgb(90, 60, 30));
    const QImage analysed = analysisImage(picture, 640);
    std::printf("analysisImage 1920x1080: %dx%d\n", analysed.width(), analysed.height());
    double scale = 0;
    const std::vector<float> yoloxTensor = yolox::input(analysed, &scale);
    QSize inner = placed(yoloxTensor, yolox::kSide, yolox::kSide, yolox::kPad);
    std::printf("yolox input 1920x1080: scale %g, picture %dx%d in 416x416, pad %g\n", scale, inner.width(),
                inner.height(), double(yolox::kPad));
    const std::vector<float> yunetTensor = yunet::input(analysed, &scale);
    inner = placed(yunetTensor, yunet::kWidth, yunet::kHeight, 0.f);
    std::printf("yunet input 1920x1080: scale %g, picture %dx%d in 640x384, pad %g\n", scale, inner.width(),
                inner.height(), 0.0);

    // 100 of the 3549 grid rows above the threshold, spread over the grids.
    std::vector<float> rows(size_t(3549) * 85, 0.f);
    for (int k = 0; k < 100; ++k) {
        float* row = rows.data() + size_t(k) * 35 * 85;
        row[0] = 0.5f;
        row[1] = 0.5f;
        row[2] = std::log(2.f);
        row[3] = std::log(3.f);
        row[4] = 1.f;
        row[5] = 0.5f + k * 0.004f;
    }
    const double yoloxUs = medianMicros(50, [&] {
        sink = sink + yolox::decode(rows.data(), 3549, 85, 0.65, QSize(640, 360), 0.35f, 0.45f).size();
    });
    std::printf("yolox decode 3549 rows: %g us\n", yoloxUs);

    // 100 cells above the threshold, among the three strides.
    QHash<QString, std::vector<float>> outputs;
    for (const int s : {8, 16, 32}) {
        const size_t n = size_t(640 / s) * (384 / s);
        outputs.insert(QStringLiteral("cls_%1").arg(s), std::vector<float>(n));
        outputs.insert(QStringLiteral("obj_%1").arg(s), std::vector<float>(n));
        outputs.insert(QStringLiteral("bbox_%1").arg(s), std::vector<float>(4 * n));
        outputs.insert(QStringLiteral("kps_%1").arg(s), std::vector<float>(10 * n, 0.5f));
    }
    for (int k = 0; k < 100; ++k) {
        const int s = k < 70 ? 8 : k < 90 ? 16 : 32;
        const size_t n = size_t(640 / s) * (384 / s);
        const size_t i = (size_t(k) * 37) % n;
        outputs[QStringLiteral("cls_%1").arg(s)][i] = 0.9f;
        outputs[QStringLiteral("obj_%1").arg(s)][i] = 0.95f;
    }
    const yunet::OutputLookup lookup = [&outputs](const QString& name) -> const std::vector<float>* {
        auto it = outputs.constFind(name);
        return it == outputs.cend() ? nullptr : &it.value();
    };
    const double yunetUs = medianMicros(
        50, [&] { sink = sink + yunet::decode(lookup, 1.0, QSize(640, 360), 0.7f, 0.3f).size(); });
    std::printf("yunet decode 3 strides: %g us\n", yunetUs);

    // 8 persons side by side, each with its face; the tracker holds 8 tracks.
    const Detections detections = people(8);
    Tracker tracker;
    for (int i = 0; i < 3; ++i)
        tracker.update(detections, 0.1);
    int step = 0;
    const double trackerUs = medianMicros(200, [&] {
        // A small sway, so that the filters and the smoothing have work.
        Detections moved = detections;
        const double dx = 0.002 * ((step++ % 5) - 2);
        for (Person& p : moved.persons)
            p.box.translate(dx, 0);
        for (Face& f : moved.faces)
            f.box.translate(dx, 0);
        sink = sink + tracker.update(moved, 0.1).size();
    });
    std::printf("tracker update 8 persons 8 faces: %g us\n", trackerUs);
    if (tracker.tracks.size() != 8)
        std::fprintf(stderr, "tracker holds %d tracks, not 8\n", int(tracker.tracks.size()));

    QFile model(QStringLiteral(ZEVO_VISION_TEST_MODELS "/person.onnx"));
    ort::SessionOptions options;
    options.preferGpu = true;
    QString error;
    const auto session =
        ort::Session::create(model.open(QIODevice::ReadOnly) ? model.readAll() : QByteArray(), options, &error);
    if (session)
        std::printf("session preferGpu: backend %s, note %s\n", qPrintable(ort::backendName(session->backend())),
                    qPrintable(session->note()));
    else
        std::printf("session preferGpu: none, %s\n", qPrintable(error));

    aiCamera();
    return 0;
}
