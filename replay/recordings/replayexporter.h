#pragma once
// tolv::replay::ReplayExporter: writes replay events to video files on a
// worker thread while the production goes on. Each event plays as the
// recorder stored it, frame by frame at the session's rate, one camera after
// the other (the cameras of its bits in order, camera 1 without bits), with
// the chosen sound: the master's, a camera's, or the shown camera's
// ("Follow"); a camera without sound falls back to the master's.
//
// - "Avi": the recorded JPEG pictures copied unchanged into AVI files
//   (aviwriter.h) with 16-bit PCM sound of 2 or 4 channels;
// - "MP4High", "MP4Medium", "MP4Low": H.264 (profile High) and AAC at
//   192 kbit/s through the FFmpeg output, at 10000, 5000 or 2500 kbit/s per
//   megapixel, archive encoding (not the live low-latency settings).
//
// Files: one per event with `separate` ("<name> <id>" or "Event <id>"),
// else one for all ("<name>", or "Events <yyyy-MM-dd HHmmss>"), in the
// destination folder (the session's "export" folder by default), with
// " (2)", " (3)", ... before the extension while the name is taken. The
// name loses the characters \ / : * ? " < > | (each becomes "_"), control
// characters and leading dots, so it can make no hidden file and cannot
// leave the folder. Each file is written under a temporary name beside it
// and takes its name only when complete; a file that fails is removed, so
// `finished` lists complete files only.
//
// A missing picture becomes a black frame, missing sound silence. An error
// ends the whole export; the files completed before it stay. Destroying the
// exporter cancels a running export after its current frame.
//
// Threads: start, the constructor and the destructor on the GUI thread;
// the export runs on the exporter's own thread with its own reader and
// writer, lowered like the low-priority pools (platform/lowpriority.h) so
// that it yields to the frame clock on a busy machine; progress and
// finished are posted to the exporter's thread.

#include "engine/model/replaystate.h"

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <atomic>
#include <thread>

namespace tolv::media {
struct EncodeConfig;
}

namespace tolv::replay {

class ReplayExporter : public QObject {
    Q_OBJECT

public:
    struct Job {
        QString sessionFolder;       // its recordings are read
        ReplaySessionConfig config;  // width, height and frameRate are used
        QList<ReplayEvent> events;   // in this order
        QString folder;              // empty: defaultFolder(sessionFolder)
        QString name;                // base file name; may be empty
        QString quality;             // "Avi", "MP4High", "MP4Medium", "MP4Low"
        QString audioSource;         // "Follow", "Camera1".."Camera8", "Master"
        int audioChannels = 2;       // 2 or 4 (AVI only)
        bool separate = true;        // one file per event
        int idDigits = 4;            // digits of event id texts
        // A caller on the network without the password asked: each file
        // counts among what such callers leave, and one past their caps is
        // not begun (callers/callerwrites.h).
        bool fromNetwork = false;
        // Its network (platform::net::callerNetwork), whose part the files take.
        QString network;
    };

    explicit ReplayExporter(QObject* parent = nullptr);
    // Cancels a running export and waits for its thread.
    ~ReplayExporter() override;

    // The sub-folder "export" of the session folder.
    static QString defaultFolder(const QString& sessionFolder);
    // "Avi", "MP4High", "MP4Medium", "MP4Low".
    static const QStringList& qualities();
    // The frame rate of a rate text as a fraction: n x 1000 / 1001 for the
    // NTSC rates, else thousandths.
    static void rateFraction(const QString& frameRate, int* num, int* den);
    // The name with the characters a file name cannot hold replaced, control
    // characters and leading dots dropped, trimmed.
    static QString cleanName(const QString& name);
    // The encoder configuration of an MP4 file of the job at path.
    static media::EncodeConfig mp4Config(const Job& job, const QString& path, int channels);

    // Starts the export on the worker thread; false with *error when one is
    // running ("An export is already running."), there are no events ("There
    // are no events to export.") or MP4 is asked for without FFmpeg ("MP4
    // export needs the FFmpeg (LGPL) libraries.").
    bool start(const Job& job, QString* error);
    bool isRunning() const { return running_.load(); }
    // Asks a running export to stop after its current frame; it then
    // finishes with "Export cancelled.".
    void cancel() { cancel_.store(true); }

signals:
    void progress(int done, int total);
    void finished(bool ok, const QString& message, const QStringList& files);

private:
    void run(Job job);

    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
};

} // namespace tolv::replay
