/*
 * Chooses the service for recording 1 when a start is asked for, then adds the WAV companion and,
 * if enabled, recording 2. Stopping asks the output manager which file recordings run instead of
 * reading the configuration again, so a format changed meanwhile cannot misdirect it. The engine's
 * change signal leads to the same clean-up of the companions when recording 1 ends by itself.
 */
#include "outputs/recordingrouter.h"

#include "engine/engine.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"

#include <QtCore/QCoreApplication>

namespace tolv::media {

RecordingRouter::RecordingRouter(Engine& engine, Recorder& recorder, OutputManager& outputs)
    : engine_(engine)
    , recorder_(recorder)
    , outputs_(outputs)
{
    // The router is no QObject, so the engine is the context object and the destructor must cut
    // this connection; otherwise the lambda would run on a destroyed router.
    follow_ = QObject::connect(&engine_, &Engine::recordingChanged, &engine_, [this] { recordingChanged(); });
}

RecordingRouter::~RecordingRouter()
{
    QObject::disconnect(follow_);
}

bool RecordingRouter::usesMp4Recorder() const
{
    const OutputConfig& config = engine_.settings().outputs.config;
    return config.recordingFormat == QLatin1String("MP4") && config.recordingSource <= 1;
}

bool RecordingRouter::startRecording(QString* error)
{
    const bool ok = usesMp4Recorder() ? recorder_.startRecording(error) : outputs_.startFileRecording(1, error);
    if (!ok)
        return false;
    // The state is read only now, after recording 1 has started.
    outputs_.startWavRecording(1, engine_.state().recordingStatusText);
    if (!engine_.settings().outputs.config.recorder2.enabled)
        return true;
    QString why;
    if (outputs_.startFileRecording(2, &why)) {
        outputs_.startWavRecording(2, engine_.state().outputs.recording2File);
    } else {
        emit outputs_.message(QCoreApplication::translate("OutputManager", "녹화 2를 시작할 수 없습니다: %1").arg(why));
    }
    return true;
}

void RecordingRouter::stopRecording()
{
    if (outputs_.fileRecording(1))
        outputs_.stopFileRecording(1);
    else
        recorder_.stopRecording();
    if (outputs_.fileRecording(2))
        outputs_.stopFileRecording(2);
    outputs_.stopWavRecording(1);
    outputs_.stopWavRecording(2);
}

void RecordingRouter::recordingChanged()
{
    // The signal also arrives while recording 1 runs; its companions must then go on.
    if (engine_.state().recording)
        return;
    if (outputs_.fileRecording(2))
        outputs_.stopFileRecording(2);
    outputs_.stopWavRecording(1);
    outputs_.stopWavRecording(2);
}

} // namespace tolv::media
