/*
 * Turns the present state of the engine, the vision service and the camera manager into one JSON
 * document and serves it as a page. visionJson walks the engine's inputs, skips those neither
 * active nor analysed, and adds to each what the service and the manager report under its key. The
 * helpers above it fix the format of numbers, boxes, state names and subjects. Nothing is stored
 * between requests, and the values come from separate calls, so they can be moments apart.
 */
#include "ai/vision/visionpage.h"

#include "ai/vision/aicameramanager.h"
#include "ai/vision/visionservice.h"
#include "api/apiserver.h"
#include "engine/engine.h"
#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <cmath>

namespace tolv::vision {

namespace {

// Four decimals, halves away from zero; never a negative zero.
double round4(double v)
{
    // JSON has no notation for infinity or NaN, so such a value is reported as 0.
    if (!std::isfinite(v))
        return 0.0;
    // A value such as -0.00003 rounds to negative zero; adding positive zero turns that into plain
    // 0.
    return std::round(v * 10000.0) / 10000.0 + 0.0;
}

QJsonArray box(const QRectF& r)
{
    // A box without area becomes an empty array, so the key is present but a reader must check the
    // length before taking four numbers.
    if (r.width() <= 0.0 || r.height() <= 0.0)
        return QJsonArray();
    return QJsonArray{round4(r.x()), round4(r.y()), round4(r.width()), round4(r.height())};
}

QString stateName(qint32 state)
{
    // The position in this table is the numeric state, so the order must match the values of
    // status.state, and the bound below must match the number of names.
    static const char* const names[] = {"Off", "Starting", "NoRuntime", "Searching", "Tracking", "Holding", "Paused"};
    return state >= 0 && state < 7 ? QString::fromLatin1(names[state]) : QString();
}

QJsonObject subjectJson(const Subject& s)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), s.id);
    o.insert(QStringLiteral("person"), box(s.person));
    o.insert(QStringLiteral("face"), box(s.face));
    // The landmarks key is left out without a face, unlike face, which is then an empty array. The
    // tracker can leave old points in the subject, so hasFace decides.
    if (s.hasFace) {
        QJsonArray points;
        for (const QPointF& p : s.landmarks)
            points.append(QJsonArray{round4(p.x()), round4(p.y())});
        o.insert(QStringLiteral("landmarks"), points);
    }
    o.insert(QStringLiteral("headHeight"), round4(s.headHeight));
    o.insert(QStringLiteral("eyeLine"), round4(s.eyeLine));
    o.insert(QStringLiteral("centreX"), round4(s.centreX));
    o.insert(QStringLiteral("yaw"), round4(s.yaw));
    o.insert(QStringLiteral("missed"), s.missed);
    return o;
}

} // namespace

QJsonObject visionJson(const Engine& engine, const VisionService* vision, const AiCameraManager* cameras)
{
    const qint64 now = VisionService::nowMs();
    QJsonObject doc;
    VisionService::Stats stats;
    QList<QUuid> analysed;
    // Without a service the defaults of stats are reported and no input counts as analysed; active
    // inputs are still listed.
    if (vision) {
        stats = vision->stats();
        analysed = vision->analysedInputs();
    }
    // The state is read under a lock of its own, after stats, so for a moment it can be newer than
    // the backend and error beside it.
    doc.insert(QStringLiteral("available"), vision && vision->state() == VisionService::Ready);
    doc.insert(QStringLiteral("backend"), stats.backend);
    if (!stats.error.isEmpty())
        doc.insert(QStringLiteral("error"), stats.error);
    doc.insert(QStringLiteral("cpuPercent"), round4(stats.cpuPercent));
    doc.insert(QStringLiteral("busyPercent"), round4(stats.busyPercent));
    doc.insert(QStringLiteral("msPerFrame"), round4(stats.msPerFrame));

    QJsonArray inputs;
    const QList<InputItem>& items = engine.state().inputs;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const InputItem& item = items.at(i);
        const bool active = aicam::active(item);
        // An input that is analysed though its camera is not active is listed too, with active set
        // to false.
        if (!active && !analysed.contains(item.key))
            continue;
        QJsonObject camera;
        camera.insert(QStringLiteral("active"), active);
        camera.insert(QStringLiteral("enabled"), item.aiCamera.enabled);
        camera.insert(QStringLiteral("mode"), aicam::usesPtz(item) ? QStringLiteral("PTZ") : QStringLiteral("Digital"));
        camera.insert(QStringLiteral("shot"), aicam::shotName(item.aiCamera.shot));
        camera.insert(QStringLiteral("paused"), item.aiPaused);
        camera.insert(QStringLiteral("reason"), item.aiPauseReason);
        // Without a manager these keys are missing, while the settings above, which come from the
        // input itself, remain.
        if (cameras) {
            const AiCameraManager::Status status = cameras->status(item.key);
            camera.insert(QStringLiteral("state"), stateName(status.state));
            camera.insert(QStringLiteral("onAir"), status.onAir);
            camera.insert(QStringLiteral("zoom"), round4(status.zoom));
            camera.insert(QStringLiteral("trackId"), status.trackId);
            camera.insert(QStringLiteral("limited"), status.limited);
        }
        QJsonObject input;
        // The number is the place in the engine's whole list, counted from 1, so skipped inputs
        // leave gaps: if only the third is listed, it is number 3.
        input.insert(QStringLiteral("number"), int(i + 1));
        input.insert(QStringLiteral("key"), item.key.toString(QUuid::WithoutBraces));
        input.insert(QStringLiteral("title"), item.title);
        input.insert(QStringLiteral("aiCamera"), camera);
        if (vision) {
            const FrameResult result = vision->result(item.key);
            // After a failed analysis the input has neither frame nor subjects. An empty subjects
            // array therefore means that a picture was analysed and nobody was published.
            if (result.ok) {
                QJsonObject frame;
                frame.insert(QStringLiteral("sequence"), result.sequence);
                frame.insert(QStringLiteral("width"), result.size.width());
                frame.insert(QStringLiteral("height"), result.size.height());
                // The age counts from when the picture was queued, not from the end of its
                // analysis, so it includes waiting and inference.
                frame.insert(QStringLiteral("ageMs"), now - result.frameMs);
                frame.insert(QStringLiteral("inferenceMs"), round4(result.inferenceMs));
                input.insert(QStringLiteral("frame"), frame);
                QJsonArray subjects;
                for (const Subject& s : result.subjects)
                    subjects.append(subjectJson(s));
                input.insert(QStringLiteral("subjects"), subjects);
            }
        }
        inputs.append(input);
    }
    doc.insert(QStringLiteral("inputs"), inputs);
    return doc;
}

void installVisionApi(ApiServer& server, const VisionService* vision, const AiCameraManager* cameras)
{
    const Engine& engine = server.engine();
    server.addPage(QStringLiteral("/api/vision"), QStringLiteral("API"),
                   [&engine, vision, cameras](const PageRequest&) {
                       const QByteArray body
                           = QJsonDocument(visionJson(engine, vision, cameras)).toJson(QJsonDocument::Compact);
                       return QHttpServerResponse(QByteArrayLiteral("application/json"), body,
                                                  QHttpServerResponse::StatusCode::Ok);
                   });
}

} // namespace tolv::vision
