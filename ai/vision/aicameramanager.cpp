/*
 * Keeps one record for each input the AI frames and moves its picture or its camera towards the
 * detected subjects. A frame step brings the records in step with the engine, polls the vision
 * service and then takes each record down one of two paths: the digital one eases a crop window,
 * the PTZ one turns the subject's offset from the goal into speeds. Targets change when a new
 * analysis result arrives, while the movement towards them goes on between results. What must last
 * from one frame to the next, such as the tracked id, the target and the last command sent, is
 * held in the record. Signals sent on the way can lead back into the records, so loops run over
 * copied key lists and look records up by key.
 */
#include "ai/vision/aicameramanager.h"

#include "ai/aicameraarea.h"
#include "ai/vision/ptzdriver.h"
#include "ai/vision/visionservice.h"
#include "engine/engine.h"
#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"

#include <QtCore/QSettings>
#include <algorithm>
#include <cmath>

namespace tolv::vision {

namespace {

// Set by a constructor that finds it null and cleared when that same manager goes. A second
// manager that already exists then does not move up; the next one constructed does.
AiCameraManager* firstManager = nullptr;

// How long a tracked id outlives the last picture in which its subject was really seen.
constexpr qint64 kSubjectMemoryMs = 1500;
// PTZ speeds are computed at most this often, however fast frames are rendered.
constexpr qint64 kCommandIntervalMs = 100;
// From this age on, a result no longer counts as showing a subject to the PTZ follower.
constexpr qint64 kStalePictureMs = 600;

double clampFps(double fps)
{
    // The finite test has to come first: std::clamp hands a NaN through unchanged. Infinity also
    // becomes 10 and not 30, while 60 becomes 30 and 0 becomes 2.
    return std::isfinite(fps) ? std::clamp(fps, 2.0, 30.0) : 10.0;
}

bool isZero(const PtzFollow::Command& c)
{
    return c.pan == 0.0 && c.tilt == 0.0 && c.zoom == 0.0;
}

bool differs(const PtzFollow::Command& a, const PtzFollow::Command& b)
{
    // Compared exactly, so the smallest change of a speed makes a new command.
    return a.pan != b.pan || a.tilt != b.tilt || a.zoom != b.zoom;
}

const InputItem* findInput(const SwitcherState& state, const QUuid& key)
{
    for (const InputItem& item : state.inputs) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

// Whether x, at this nesting depth below a root, shows the input.
bool shows(const SwitcherState& state, const QUuid& x, const QUuid& input, int depth)
{
    if (x.isNull())
        return false;
    // Tested before the depth limit, so an input exactly four levels below a root is still found.
    if (x == input)
        return true;
    // Also ends the recursion where inputs show one another in a circle through layers or mixes.
    if (depth >= 4)
        return false;
    const InputItem* item = findInput(state, x);
    if (!item)
        return false;
    // These two links are compared but not followed: the source of a virtual source is not
    // searched any further.
    if (item->video.virtualSource == input || item->ptzVirtualOf == input)
        return true;
    for (const VideoLayer& layer : item->video.layers) {
        if (layer.visible && !layer.input.isNull() && shows(state, layer.input, input, depth + 1))
            return true;
    }
    return item->type == InputType::Mix && shows(state, item->video.mixActive, input, depth + 1);
}

// The framer as a new record has it.
void resetFramer(DigitalFramer& framer)
{
    framer = DigitalFramer();
}

qint32 framedState(bool haveTarget, bool onAir, AiOnAir rule)
{
    // A missing target outranks the hold rule, so an input on air without a subject reports
    // Searching and not Holding.
    if (!haveTarget)
        return AiCameraManager::Status::Searching;
    return onAir && rule == AiOnAir::Hold ? AiCameraManager::Status::Holding : AiCameraManager::Status::Tracking;
}

} // namespace

bool visibleOnProgram(const SwitcherState& state, const QUuid& input)
{
    if (input.isNull())
        return false;
    // Both ends of a running transition count as roots. An input may be listed twice, which costs
    // time but does not change the answer.
    QList<QUuid> roots{state.program};
    if (state.transition.running) {
        roots.append(state.transition.from);
        roots.append(state.transition.to);
    }
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On && channel.progress > 0.0)
            roots.append(channel.key);
    }
    return std::any_of(roots.cbegin(), roots.cend(),
                       [&](const QUuid& root) { return shows(state, root, input, 0); });
}

AiCameraManager::AiCameraManager(Engine& engine, VisionService& vision, QObject* parent)
    : QObject(parent), engine_(engine), vision_(vision)
{
    if (!firstManager)
        firstManager = this;
    // A stored text that is not a number reads as 0 and so ends up at 2, not at the default of 10.
    fps_ = clampFps(QSettings().value(QStringLiteral("ai/visionFps"), 10.0).toDouble());
    connect(&engine_, &Engine::aiCameraChanged, this, &AiCameraManager::onAiCameraChanged);
    connect(&vision_, &VisionService::stateChanged, this, &AiCameraManager::onVisionStateChanged);
    // Must run before the first onFrame, which reads the elapsed time without checking that the
    // timer was started.
    frameTimer_.start();
}

AiCameraManager::~AiCameraManager()
{
    // Forced, because an unforced stop is dropped when the last command was already zero. The
    // driver is called here, so one that is set must outlive this manager.
    for (auto it = cams_.begin(); it != cams_.end(); ++it) {
        if (it->ptzActive)
            sendPtz(it.key(), *it, PtzFollow::Command{}, true);
    }
    if (firstManager == this)
        firstManager = nullptr;
}

AiCameraManager* AiCameraManager::instance()
{
    return firstManager;
}

void AiCameraManager::setAnalysisFps(double fps)
{
    fps_ = clampFps(fps);
    for (auto it = cams_.cbegin(); it != cams_.cend(); ++it)
        vision_.setAnalysed(it.key(), fps_);
}

AiCameraManager::Status AiCameraManager::status(const QUuid& input) const
{
    const auto it = cams_.constFind(input);
    return it == cams_.cend() ? Status() : it->status;
}

Window AiCameraManager::window(const QUuid& input) const
{
    const auto it = cams_.constFind(input);
    if (it == cams_.cend())
        return Window{};
    return Window{it->framer.x, it->framer.y, it->framer.size};
}

void AiCameraManager::onFrame()
{
    // After a stall of two seconds the framer still gets 0.1 s, so the picture takes one larger
    // step and does not leap to the target.
    const double dt = std::clamp(double(frameTimer_.nsecsElapsed()) / 1e9, 0.0, 0.1);
    frameTimer_.restart();
    tick(dt);
}

void AiCameraManager::sync()
{
    QList<QUuid> active;
    for (const InputItem& item : engine_.state().inputs) {
        if (aicam::active(item))
            active.append(item.key);
    }
    // Collected first and removed in a second loop, because removing from the hash during this one
    // would invalidate its iterator.
    QList<QUuid> gone;
    for (auto it = cams_.cbegin(); it != cams_.cend(); ++it) {
        if (!active.contains(it.key()))
            gone.append(it.key());
    }
    ai::AiCameraArea* area = ai::aiCameraAreaOf(engine_);
    for (const QUuid& key : std::as_const(gone)) {
        Cam& cam = cams_[key];
        // The stop must go out while the record still exists, since sendPtz compares with it and
        // writes to it.
        if (cam.ptzActive)
            sendPtz(key, cam, PtzFollow::Command{}, true);
        if (area)
            area->releaseAiFraming(key, true);
        vision_.setAnalysed(key, 0);
        // Ends the life of the record that cam refers to, so nothing below may touch cam. The
        // signal comes after it, and a handler asking for the status then gets the default one,
        // Off.
        cams_.remove(key);
        emit statusChanged(key);
    }
    for (const QUuid& key : std::as_const(active)) {
        if (cams_.contains(key))
            continue;
        cams_.insert(key, Cam());
        vision_.setAnalysed(key, fps_);
        emit statusChanged(key);
    }
}

void AiCameraManager::tick(double dt)
{
    sync();
    vision_.poll();
    const VisionService::State visionState = vision_.state();
    // A copy of the keys, since handlers reached during the loop may change the hash. A key whose
    // record or input has gone by its turn is skipped.
    const QList<QUuid> keys = cams_.keys();
    for (const QUuid& key : keys) {
        const auto it = cams_.find(key);
        const InputItem* item = engine_.input(key);
        if (it == cams_.end() || !item)
            continue;
        Cam& cam = *it;
        const bool ptz = aicam::usesPtz(*item);
        // Switching between crop and PTZ stops a camera that was being driven and drops the state
        // of both methods, so neither goes on from old values. A new record starts with ptzActive
        // false, so a PTZ input passes here on its first tick without a stop being sent.
        if (ptz != cam.ptzActive) {
            if (cam.ptzActive)
                sendPtz(key, cam, PtzFollow::Command{}, true);
            cam.ptzActive = ptz;
            cam.follow.reset();
            resetFramer(cam.framer);
            cam.hasTarget = false;
        }
        // Starts from the last published status, so fields that no branch below writes keep their
        // values, such as the head height between two results.
        Status status = cam.status;
        status.ptz = ptz;
        status.onAir = visibleOnProgram(engine_.state(), key);
        status.text.clear();
        // Tested before the vision state, so a pause is shown even when there is no runtime. No
        // stop is sent here; onAiCameraChanged deals with that once, when the pause begins.
        if (item->aiPaused) {
            status.state = Status::Paused;
            status.text = item->aiPauseReason;
            setStatus(key, cam, status);
            continue;
        }
        // Without analysis no new error can arrive, so a moving camera is stopped. The stop makes
        // lastCommand zero, which keeps the following ticks from sending it again.
        if (visionState == VisionService::Unavailable) {
            if (cam.ptzActive && !isZero(cam.lastCommand))
                sendPtz(key, cam, PtzFollow::Command{}, true);
            status.state = Status::NoRuntime;
            setStatus(key, cam, status);
            continue;
        }
        const FrameResult result = vision_.result(key);
        if (!result.ok) {
            status.state = Status::Starting;
            setStatus(key, cam, status);
            continue;
        }
        // The same result is read on several ticks when rendering is faster than analysis: at 60
        // frames and 10 analyses a second, about six times. The flag lets the paths below tell a
        // new result from a repeated one.
        const bool fresh = result.sequence != cam.lastSequence;
        cam.lastSequence = result.sequence;
        if (ptz)
            runPtz(key, cam, *item, result, fresh, status);
        else
            runDigital(key, cam, *item, result, fresh, dt, status);
        // The framing may have changed the engine's inputs: look the record
        // up again before publishing.
        const auto again = cams_.find(key);
        if (again != cams_.end())
            setStatus(key, *again, status);
    }
}

void AiCameraManager::runDigital(const QUuid& key, Cam& cam, const InputItem& item, const FrameResult& result,
                                 bool fresh, double dt, Status& status)
{
    // Everything of the input is read before the framing is applied.
    const AiCameraSettings settings = item.aiCamera;
    const FramingGoal goal = goalFor(settings);
    const double zoomLimit = maxZoomFor(settings.maxZoom, result.size, engine_.settings().display.outputSize);
    // The first window is taken from the position the input already has, so framing starts without
    // a jump. The smaller of the two zooms is used, but at least 1, and the result is kept within
    // the zoom limit.
    if (!cam.framer.initialised) {
        const VideoPosition& p = item.video.position;
        const Window start = windowFromMain(std::max(std::min(p.zoomX, p.zoomY), 1.0), p.panX, p.panY);
        cam.framer.reset(clampWindow(start, zoomLimit));
    }
    const qint64 now = VisionService::nowMs();
    const QList<Subject>& subjects = result.subjects;
    const Subject* followed = nullptr;

    // Three cases. Changed settings drop the old target, so the next one is taken whole. A
    // repeated result with a known target keeps that target and just finds the subject again for
    // the status figures. Otherwise a target is worked out, which for a repeated result without a
    // target happens again on each tick.
    bool newTarget = true;
    if (!(cam.settings == settings)) {
        cam.settings = settings;
        cam.hasTarget = false;
    } else if (!fresh && cam.hasTarget) {
        newTarget = false;
        if (cam.trackedId >= 1) {
            for (const Subject& s : subjects) {
                if (s.id == cam.trackedId) {
                    followed = &s;
                    break;
                }
            }
        }
    }

    if (newTarget) {
        status.people = qint32(subjects.size());
        status.limited = false;
        bool limited = false;
        bool haveTarget = false;
        Window target;
        if (settings.subject == AiSubject::Group) {
            status.trackId = 0;
            // A group needs at least one member seen in this very picture. Given that, the window
            // is computed from the full list, including members that were missed.
            const bool seen
                = std::any_of(subjects.cbegin(), subjects.cend(), [](const Subject& s) { return s.missed == 0; });
            if (seen) {
                target = windowForGroup(subjects, goal, zoomLimit, &limited);
                haveTarget = true;
            } else {
                cam.hasTarget = false;
            }
        } else {
            // After 1.5 s without a real sighting the id is forgotten, and pickSubject chooses
            // with 0 as the tracked id.
            if (cam.trackedId >= 1 && now - cam.lastSeenMs > kSubjectMemoryMs)
                cam.trackedId = 0;
            const int i = pickSubject(subjects, settings.subject, cam.trackedId);
            if (i < 0) {
                cam.hasTarget = false;
                status.trackId = 0;
            } else {
                const Subject& s = subjects.at(i);
                // Subjects carried over from earlier pictures do not renew the time, otherwise the
                // memory would never run out while they stay listed.
                if (s.missed == 0)
                    cam.lastSeenMs = now;
                cam.trackedId = status.trackId = s.id;
                target = windowFor(s, goal, zoomLimit, &limited);
                haveTarget = true;
                followed = &s;
            }
        }
        if (haveTarget) {
            // Averaging halves the jitter of single detections. The first target after a loss or a
            // change of settings has nothing to average with and is taken as it is.
            if (cam.hasTarget) {
                // Half way from the known target to the new one.
                target.x = (cam.target.x + target.x) / 2.0;
                target.y = (cam.target.y + target.y) / 2.0;
                // The mean is taken of the logarithms, so zooming in and out weigh the same: sizes
                // 0.25 and 1 give 0.5, where a plain mean gives 0.625.
                target.size = std::exp((std::log(cam.target.size) + std::log(target.size)) / 2.0);
            }
            cam.target = target;
            cam.hasTarget = true;
            status.limited = limited;
        }
    }

    DigitalFramer::Params params;
    params.deadZone = settings.deadZone;
    params.response = settings.response;
    params.maxSpeed = 0.5;
    params.maxZoomSpeed = 0.6;
    params.maxZoom = zoomLimit;
    params.onAir = status.onAir;
    params.onAirMode = settings.onAir;
    // Runs on every call, with or without a new target, so the window moves at the rendering rate.
    // A null target tells the framer that there is nobody to follow.
    const Window window = cam.framer.step(cam.hasTarget ? &cam.target : nullptr, dt, params);
    const MainPosition position = mainPositionFor(window);
    status.zoom = position.zoom;
    if (followed) {
        // Converts from the whole picture to the shown crop: a head of 0.1 in a window of size 0.5
        // fills 0.2 of what is seen. The lower bound keeps the division away from zero.
        status.headHeight = followed->headHeight / std::max(window.size, 0.000001);
        const QPointF p = inPicture(window, QPointF(followed->centreX, followed->eyeLine));
        status.centreX = p.x();
        status.eyeLine = p.y();
    }
    status.state = framedState(cam.hasTarget, status.onAir, settings.onAir);
    // Last: applying may emit the engine's signals, whose handlers reach the
    // records.
    if (ai::AiCameraArea* area = ai::aiCameraAreaOf(engine_))
        area->applyAiFraming(key, position.zoom, position.panX, position.panY);
}

void AiCameraManager::runPtz(const QUuid& key, Cam& cam, const InputItem& item, const FrameResult& result,
                             bool fresh, Status& status)
{
    const AiCameraSettings settings = item.aiCamera;
    const FramingGoal goal = goalFor(settings);
    const qint64 now = VisionService::nowMs();
    // Must be compared before the next line overwrites the stored settings.
    const bool sameSettings = cam.settings == settings;
    cam.settings = settings;

    if (fresh || !sameSettings) {
        const QList<Subject>& subjects = result.subjects;
        status.people = qint32(subjects.size());
        // New settings can shift the goal and with it the error, though the camera has not moved.
        // Dropping the time keeps that jump out of the gain estimate below.
        if (!sameSettings)
            cam.lastErrorMs = -1;
        if (cam.trackedId >= 1 && now - cam.lastSeenMs > kSubjectMemoryMs)
            cam.trackedId = 0;
        // A group is not framed by PTZ; the largest subject stands in for it.
        const AiSubject choice = settings.subject == AiSubject::Group ? AiSubject::Largest : settings.subject;
        const int i = pickSubject(subjects, choice, cam.trackedId);
        // Stricter than the digital path: a subject missed in this picture gives no error to steer
        // by. Its id is kept, so it can be picked up again within the memory time.
        if (i < 0 || subjects.at(i).missed != 0) {
            cam.haveSubject = false;
            cam.lastErrorMs = -1;
            status.trackId = 0;
        } else {
            const Subject& s = subjects.at(i);
            cam.trackedId = status.trackId = s.id;
            cam.lastSeenMs = now;
            const double fx = faceX(goal, s.yaw);
            const QRectF& body = s.person;
            if (goal.fitBody && body.width() > 0.0 && body.height() > 0.0) {
                // Errors are the measured place minus the wanted one, so a subject to the right of
                // its goal gives a positive pan error.
                cam.errorPan = body.center().x() - fx;
                cam.errorTilt = body.top() - goal.bodyTop;
                // The logarithm of wanted over measured height: 0 when they match, positive when
                // the body is too small. A goal of 0.8 with a body of 0.4 gives about 0.69.
                cam.errorZoom = std::log(goal.bodyHeight / std::max(body.height(), 0.02));
            } else if (s.hasFace && s.headHeight > 0.0) {
                cam.errorPan = s.centreX - fx;
                cam.errorTilt = s.eyeLine - goal.eyeLine;
                cam.errorZoom = std::log(goal.head / s.headHeight);
                status.headHeight = s.headHeight;
                status.eyeLine = s.eyeLine;
                status.centreX = s.centreX;
            } else {
                // Without a usable head there is no measure for height or size, so just the pan is
                // corrected, by the body box or, failing that, the face box.
                const QRectF box = body.width() > 0.0 && body.height() > 0.0 ? body : s.face;
                cam.errorPan = box.center().x() - fx;
                cam.errorTilt = 0.0;
                cam.errorZoom = 0.0;
            }
            // How fast the pan error answers the pan speed sent.
            const double lastPan = cam.lastCommand.pan;
            // Learns from the camera's own movement and needs an earlier error to compare with.
            // Slow pans are left out, because dividing by a small speed would blow up the noise.
            if (cam.lastErrorMs >= 0 && std::abs(lastPan) >= 0.15) {
                const double t = double(result.frameMs - cam.lastErrorMs) / 1000.0;
                if (t > 0.03) {
                    // An error falling from 0.20 to 0.10 in 0.2 s at pan speed 0.5 gives 1.0,
                    // which moves a gain of 0.5 to 0.6.
                    const double g = -(cam.errorPan - cam.previousErrorPan) / (lastPan * t);
                    // An error that grew despite the pan, as when the subject walks away faster,
                    // gives a negative value and is ignored.
                    if (g > 0.02 && g < 5.0)
                        cam.gain = 0.8 * cam.gain + 0.2 * g;
                }
            }
            // Stored after the estimate, which still needs the values of the previous picture.
            cam.previousErrorPan = cam.errorPan;
            cam.lastErrorMs = result.frameMs;
            cam.haveSubject = true;
        }
    }

    if (cam.lastCommandMs < 0 || now - cam.lastCommandMs >= kCommandIntervalMs) {
        // The first command has no predecessor to measure from and assumes 0.1 s.
        const double step = cam.lastCommandMs < 0 ? 0.1 : double(now - cam.lastCommandMs) / 1000.0;
        cam.lastCommandMs = now;
        // The age of the picture plus 50 ms: a result 120 ms old gives 0.17 s.
        const double latency = std::clamp(double(now - result.frameMs) / 1000.0 + 0.05, 0.05, 0.5);
        // haveSubject changes only with a new result or new settings, so if results stop coming it
        // would stay true; the age test covers that.
        const bool have = cam.haveSubject && now - result.frameMs < kStalePictureMs;
        PtzFollow::Params params;
        params.deadZone = settings.deadZone;
        params.response = settings.response;
        params.maxSpeed = 0.7;
        params.minSpeed = 0.05;
        params.zoomDeadZone = 0.15;
        params.maxZoomSpeed = 0.5;
        params.latency = latency;
        params.accel = 3.0;
        params.gain = cam.gain;
        params.onAir = status.onAir;
        params.onAirMode = settings.onAir;
        params.onAirMaxSpeed = 0.1;
        const PtzFollow::Command command
            = cam.follow.update(have, cam.errorPan, cam.errorTilt, cam.errorZoom, step, params);
        sendPtz(key, cam, command, false);
        status.pan = command.pan;
        status.tilt = command.tilt;
        status.zoomSpeed = command.zoom;
    }
    status.state = framedState(cam.haveSubject, status.onAir, settings.onAir);
}

void AiCameraManager::sendPtz(const QUuid& key, Cam& cam, const PtzFollow::Command& command, bool force)
{
    // Leaves before anything is recorded, so commands dropped for want of a driver do not count as
    // sent.
    if (!ptz_)
        return;
    const qint64 now = VisionService::nowMs();
    const bool changed = differs(command, cam.lastCommand);
    const bool zero = isZero(command);
    // An unchanged movement is sent again after 500 ms.
    const bool refresh = !zero && cam.lastSentMs >= 0 && now - cam.lastSentMs >= 500;
    // An unchanged stop is repeated once, at least 150 ms later: the first sets stopRepeats to 1
    // and the repeat takes it to 0.
    const bool repeatStop = zero && cam.stopRepeats >= 1 && now - cam.lastSentMs >= 150;
    if (!force && !changed && !refresh && !repeatStop)
        return;
    QString error;
    // Failures are logged for changed commands and not for refreshes, so an unreachable camera
    // does not fill the log twice a second.
    if (!ptz_->velocity(key, &error, command.pan, command.tilt, command.zoom) && changed)
        qWarning("AI camera: PTZ input %d: %s", engine_.numberOf(key), qPrintable(error));
    if (!zero)
        cam.stopRepeats = 0;
    else if (force || changed)
        cam.stopRepeats = 1;
    else
        cam.stopRepeats = std::max(cam.stopRepeats - 1, 0);
    // Recorded even when the driver reported a failure, so the next attempt comes with a refresh,
    // a repeated stop or a different command.
    cam.lastCommand = command;
    cam.lastSentMs = now;
}

void AiCameraManager::setStatus(const QUuid& key, Cam& cam, const Status& status)
{
    Status& old = cam.status;
    // Zoom, speeds and head figures may change with each frame and are left out of the comparison.
    // They are stored without a signal, for readers of status().
    const bool same = old.state == status.state && old.text == status.text && old.ptz == status.ptz
                      && old.onAir == status.onAir && old.people == status.people && old.trackId == status.trackId;
    const bool limitedChanged = old.limited != status.limited;
    // Stored before the signal, so a handler that asks for the status gets the new one.
    old = status;
    if (!same || limitedChanged)
        emit statusChanged(key);
}

void AiCameraManager::onAiCameraChanged(const QUuid& key)
{
    const InputItem* item = engine_.input(key);
    const auto it = cams_.find(key);
    if (item && it != cams_.end()) {
        Cam& cam = *it;
        const int number = engine_.numberOf(key);
        // The signal can come for other changes too. The record's own flag picks out the moment
        // the pause begins or ends, so each message is given once.
        if (item->aiPaused && !cam.paused) {
            cam.paused = true;
            const QString reason = item->aiPauseReason;
            if (cam.ptzActive && !item->aiPausedForRecall)
                sendPtz(key, cam, PtzFollow::Command{}, true);
            cam.follow.reset();
            emit message(tr("입력 %1: AI 일시정지 (%2)").arg(QString::number(number), reason));
        } else if (!item->aiPaused && cam.paused) {
            cam.paused = false;
            // With the framer as new, the digital path starts again from the position the input
            // has now, which may have been changed during the pause.
            resetFramer(cam.framer);
            cam.hasTarget = false;
            // Switching the AI camera off also ends its pause: that is no
            // restart, and the next frame drops the record.
            if (aicam::active(*item))
                emit message(tr("입력 %1: AI 카메라 다시 시작").arg(number));
        }
    }
    emit statusChanged(key);
}

void AiCameraManager::onVisionStateChanged()
{
    // Just tells the listeners; the statuses themselves are worked out again at the next tick.
    const QList<QUuid> keys = cams_.keys();
    for (const QUuid& key : keys)
        emit statusChanged(key);
}

} // namespace tolv::vision

#include "moc_aicameramanager.cpp"
