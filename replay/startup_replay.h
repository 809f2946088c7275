#pragma once
// tolv::replay::ReplayManager as a stand-in until the replay engine lands: it
// records nothing and does not implement tolv::ReplayControl yet, so the
// engine keeps answering that replay is not available.
//
// Threads: GUI thread only.

#include <QObject>

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;
class RenderEngine;

namespace media {
class AudioEngine;
}

namespace replay {

class ReplayManager : public QObject {
    Q_OBJECT

public:
    ReplayManager(Engine& engine, RenderEngine& render, MediaCache& cache, OutputFrames& frames,
                  media::AudioEngine& audio, QObject* parent = nullptr);
    ~ReplayManager() override;

    void stopReplayRecording() {}

signals:
    // A text for the operator (the stand-in never sends one).
    void message(const QString& text);
};

} // namespace replay
} // namespace tolv
