#pragma once
// What the tests of the vision service, the AI camera manager and the vision
// status page share: a scripted analyser in place of the models (it answers
// the detections the test sets, can be held inside an analysis, can fail,
// and can move the held vision clock as if an analysis took time), the
// detections of one person whose face stands left of centre, and the
// manager's private steps.

#include "ai/vision/aicameramanager.h"
#include "ai/vision/analyzer.h"
#include "ai/vision/visionservice.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <memory>

namespace tolv::vision {

// Reaches the manager's frame step and records.
struct AiCameraManagerTest {
    static void tick(AiCameraManager& m, double dt) { m.tick(dt); }
    static void setState(AiCameraManager& m, const QUuid& key, qint32 state) { m.cams_[key].status.state = state; }
    static void send(AiCameraManager& m, const QUuid& key, const PtzFollow::Command& command, bool force)
    {
        m.sendPtz(key, m.cams_[key], command, force);
    }
};

namespace test {

// What a scripted analyser does, shared between the test and the worker.
struct Script {
    QMutex mutex;
    Detections detections;    // what every analysis finds
    QList<QSize> seen;        // the sizes of the pictures analysed, in order
    QList<qint64> tookMs;     // each analysis moves the held clock by the next of these
    bool fail = false;        // analyses fail with "scripted failure"
    bool hold = false;        // analyses wait for release() once they began
    QSemaphore began;
    QSemaphore released;

    void setHold(bool on)
    {
        QMutexLocker lock(&mutex);
        hold = on;
    }
    void setTook(const QList<qint64>& ms)
    {
        QMutexLocker lock(&mutex);
        tookMs = ms;
    }
    void setFail(bool on)
    {
        QMutexLocker lock(&mutex);
        fail = on;
    }
    void set(const Detections& d)
    {
        QMutexLocker lock(&mutex);
        detections = d;
    }
    QList<QSize> pictures()
    {
        QMutexLocker lock(&mutex);
        return seen;
    }
    // Waits until an analysis began (true) or 5 s passed.
    bool waitBegan() { return began.tryAcquire(1, 5000); }
    void release() { released.release(); }
};

class ScriptedAnalyzer final : public Analyzer {
public:
    explicit ScriptedAnalyzer(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    bool analyse(const QImage& picture, Detections* out, QString* error) override
    {
        bool hold = false;
        {
            QMutexLocker lock(&script_->mutex);
            script_->seen.append(picture.size());
            hold = script_->hold;
        }
        if (hold) {
            script_->began.release();
            script_->released.acquire();
        }
        QMutexLocker lock(&script_->mutex);
        if (!script_->tookMs.isEmpty())
            VisionService::holdClock(VisionService::nowMs() + script_->tookMs.takeFirst());
        if (script_->fail) {
            *error = QStringLiteral("scripted failure");
            return false;
        }
        *out = script_->detections;
        return true;
    }
    QString backend() const override { return QStringLiteral("Scripted"); }
    QString note() const override { return QString(); }

private:
    std::shared_ptr<Script> script_;
};

inline VisionService::AnalyzerFactory scriptedFactory(const std::shared_ptr<Script>& script)
{
    return [script](QString*) { return std::make_unique<ScriptedAnalyzer>(script); };
}

// One person with a face whose centre stands at x 0.30, eyes at y 0.27.
inline Detections faceLeft()
{
    Detections d;
    d.persons.append(Person{QRectF(0.2, 0.2, 0.2, 0.7), 0.9f});
    Face face;
    face.box = QRectF(0.26, 0.22, 0.08, 0.14);
    face.landmarks = {QPointF(0.28, 0.27), QPointF(0.32, 0.27), QPointF(0.30, 0.30), QPointF(0.285, 0.32),
                      QPointF(0.315, 0.32)};
    face.score = 0.9f;
    d.faces.append(face);
    return d;
}

// The same person moved across by dx.
inline Detections shifted(Detections d, double dx)
{
    for (Person& p : d.persons)
        p.box.translate(dx, 0);
    for (Face& f : d.faces) {
        f.box.translate(dx, 0);
        for (QPointF& p : f.landmarks)
            p.rx() += dx;
    }
    return d;
}

inline QImage picture(int width = 1920, int height = 1080)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 60, 80));
    return image;
}

} // namespace test
} // namespace tolv::vision
