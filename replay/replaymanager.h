#pragma once
// tolv::replay::ReplayManager: the service side of the instant replay, which
// the start-up plugs into the engine as its ReplayControl. It owns the
// session's main reader, the recorder, the player and the exporter, and
// follows the engine's replay state:
//
// - a new session folder re-targets the reader, makes the folder's "data"
//   and "music" sub-folders and the session log "<yyyy-MM-dd HHmmss>.log"
//   (opened for appending, so reopening within a second keeps its lines; a
//   log that cannot be made is reported once);
// - every 500 ms of frame ticks the recorded range reaches the engine (while
//   recording the player refreshes the reader instead), every 2 s the disk
//   use is measured;
// - the session's background music is decoded on a thread of its own, at
//   most its first 600 seconds, and handed to the player;
// - the recorder's and exporter's reports become texts for the operator
//   (message), the export's progress and end are relayed;
// - the player's multiview paints the output routes of the kind Replay.
//
// Delete All removes the recordings of the session: files named
// "stream-*.mjpg" and "stream-*.wav" in the session folder, "stream-*" in
// its data folder, and in the cameras' storage folders (which sessions
// share) only the data files named after this session's own index files.
// Paths inside index headers are never used. The session file, logs, music
// and exports stay.
//
// Threads: GUI thread, for every member; the music is decoded on the
// manager's own pool and comes back as a queued call.

#include "engine/services.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;
class RenderEngine;

namespace media {
class AudioEngine;
}

namespace replay {

class ReplayExporter;
class ReplayPlayer;
class ReplayReader;
class ReplayRecorder;

class ReplayManager : public QObject, public ReplayControl {
    Q_OBJECT

public:
    // The longest music kept: 600 s of 48 kHz stereo, in floats.
    static constexpr qint64 kMusicFloats = 600LL * 48000 * 2;
    // The free bytes of the volume that holds a path; negative when unknown.
    using FreeSpace = std::function<qint64(const QString& path)>;

    ReplayManager(Engine& engine, RenderEngine& render, MediaCache& cache, OutputFrames& frames,
                  media::AudioEngine& audio, QObject* parent = nullptr);
    ~ReplayManager() override;

    // --- ReplayControl -------------------------------------------------------
    bool startReplayRecording(QString* error) override;
    void stopReplayRecording() override;
    bool exportReplayEvents(const QList<ReplayEvent>& events, const ReplayExportOptions& options,
                            QString* error, bool fromNetwork) override;
    bool deleteReplayRecordings(QString* error) override;

    // Deletes the recordings of a session folder (see above); the storage
    // roots of cameras 1 to 8 name their storage folders. False with "%1
    // recording file(s) could not be deleted." when some remain.
    static bool deleteRecordingsIn(const QString& folder, const std::array<QString, 8>& storageRoots,
                                   QString* error);
    // Recording seconds that fit on the volume of path (or of its nearest
    // existing parent) for cameras at mbps each; 0 when unknown.
    static qint64 estimateSeconds(const QString& path, int cameras, int mbps);
    // The seconds that bytes hold at mbps for each of the cameras.
    static qint64 secondsFor(qint64 bytes, int cameras, int mbps);
    // The sound of a music file as interleaved stereo floats at 48 kHz, at
    // most maxFloats of them; false with *error when it cannot be decoded.
    // Stops early when cancel becomes true.
    static bool decodeMusic(const QString& path, qint64 maxFloats, const std::atomic<bool>& cancel,
                            std::vector<float>* samples, QString* error);

    // Bytes available on the volume of the session folder; 0 without one.
    qint64 freeBytes() const;
    // Recording seconds left: at the recorder's measured rate, or before it
    // has one at 43 Mbit/s for each camera.
    qint64 remainingSeconds() const;
    // The session's recordings on disk, last measured.
    qint64 diskBytes() const { return diskBytes_; }
    QString folder() const { return folder_; }
    QString logPath() const { return logPath_; }

    ReplayReader& reader() { return *reader_; }
    ReplayRecorder& recorder() { return *recorder_; }
    ReplayPlayer& player() { return *player_; }
    ReplayExporter& exporter() { return *exporter_; }
    // The free-space look-up (default: the volume's, through QStorageInfo).
    void setFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }
    // Waits for a music file being decoded (for tests and shutdown).
    void waitForMusic();

signals:
    void message(const QString& text);
    void exportProgress(int done, int total);
    void exportFinished(bool ok, const QString& text);

public slots:
    void onReplayChanged();
    void onTick();

private:
    void loadMusic();
    void reportRange();

    Engine& engine_;
    OutputFrames& frames_;
    std::unique_ptr<ReplayReader> reader_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayExporter> exporter_;
    QThreadPool musicPool_;
    // The load running now; a new load sets it and the older one's flag.
    std::shared_ptr<std::atomic<bool>> musicCancel_;
    QString musicPath_;
    QString folder_;
    QString logPath_;
    qint64 reportedFirstMs_ = -1;
    qint64 reportedLastMs_ = -1;
    qint64 diskBytes_ = 0;
    qint64 tickMs_ = -1; // engine clock at the last tick work; -1: none yet
    int tickCount_ = 0;
    FreeSpace freeSpace_;
};

} // namespace replay
} // namespace tolv
