#pragma once
// tolv::media::StressRun: the load test. Started from the command line in
// place of the operator window, it drives the real engine through its named
// functions the way an operator would: a news bar, a super chat card and a
// chat column on overlays over the programme (comment inputs that read no
// chat: every two seconds the run reports a new super chat, which it puts
// on the card, and a new chat line, as the comment service would), then
// stage by stage more looping video inputs, the preview cycling and a
// transition every two seconds, optionally the programme recorded and
// streamed. For every stage it measures how well the frame clock keeps up
// (frame rate, dropped ticks, per-frame CPU and GPU times, CPU load, memory,
// recording and stream health, the process's minor page faults a second)
// and writes one tab-separated row with a verdict "OK", "STRAINED" or
// "FAIL" to the log and the result file. The run ends when the frame
// rate collapses, when all stages are done, or after the soak minutes.
//
// The row and verdict arithmetic is a pure function of the window's figures
// (StressRun::row), so that it can be checked without running stages.
//
// Threads: GUI thread only - construction, start, the timers, the render
// engine's frameRendered signal, every dispatch and every counter read.

#include "render/renderengine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace tolv {
class Engine;
struct FunctionResult;
namespace platform {
class CpuMonitor;
}
} // namespace tolv

namespace tolv::media {

class Recorder;
class OutputManager;

struct StressOptions {
    QString video;                                     // the clip every video input plays
    QList<int> steps{1, 2, 4, 6, 8, 10, 12, 16, 20, 24}; // video inputs of each stage
    int stageSeconds = 30;                             // length of a measuring window
    int warmupSeconds = 8;                             // wait before a stage is measured
    QStringList streamUrls;                            // one stream slot each, at most five used
    bool record = true;                                // record the programme during the run
    int soakMinutes = 0;                               // minutes of soak after the last stage
    double minFpsRatio = 0.85;                         // share of the master rate: stop and STRAINED/FAIL line
    QString resultFile;                                // ".tsv" appended when missing; empty: only logged
};

// What one measuring window saw, as the row is computed from it. Counters
// are differences over the window.
struct StageFigures {
    QString stage;                  // "1", "2" ... or "soak1", "soak2" ...
    int videos = 0;
    double seconds = 0;             // length of the window
    double masterFps = 0;           // the master frame rate of the settings
    double minFpsRatio = 0.85;
    qint64 frames = 0;              // frame ticks
    double fpsMin1s = 1e9;          // lowest one-second rate; 1e9 when no second was sampled
    qint64 renderDrops = 0;         // ticks skipped because the clock fell behind, or that drew no frame
                                    // because the one before was still drawing
    QList<double> cpuMs;            // per-frame CPU times
    QList<double> gpuMs;            // per-frame GPU times
    QList<double> memoryMb;         // one footprint a second, -1 when unreadable
    double processPercent = 0;      // this process, share of `cpus` processors
    int cpus = 1;
    double systemPercent = 0;
    qint64 gpuMemoryBytes = -1;     // negative: not known
    bool recording = false;         // a recorder exists and records
    qint64 recFrames = 0;
    qint64 recDrops = 0;
    QString recEncoder;
    int streamUrls = 0;             // stream URLs of the run
    struct Stream {
        qint64 frames = 0;
        qint64 drops = 0;
        double kbps = 0;
        QString encoder;
        bool off = false;           // the slot's status is Off
        QString statusText;
    };
    QList<Stream> streams;          // empty without an output manager
    double threadCpuMs = -1;        // GUI thread CPU time; negative when a reading failed
    FrameTimings timings;           // frame timing sums and their tick count
    double gpuWaitMs = 0;           // the compositor's GPU wait sum and count
    qint64 gpuWaits = 0;
    qint64 minorFaults = -1;        // the process's minor page faults; negative when a reading failed
};

struct StageRow {
    QString line;    // the 23 tab-separated columns
    QString verdict; // "OK", "STRAINED" or "FAIL"
    double fps = 0;  // the window's frame rate
};

class StressRun : public QObject {
    Q_OBJECT

public:
    StressRun(Engine& engine, RenderEngine& render, Recorder* recorder, OutputManager* outputs,
              const StressOptions& options, QObject* parent = nullptr);
    ~StressRun() override;

    // Writes the head of the result, sets up the streams and the news bar
    // and starts the first stage.
    void start();
    // Inputs from the first video input on; 0 before it exists.
    int videoCount() const;

    // The result file for a path named by the caller: it keeps to ".tsv"
    // (any case) and gets it appended otherwise.
    static QString resultPath(const QString& path);
    // The header row: the 23 column names joined by tabs.
    static QString headerRow();
    // The row and verdict of a measuring window.
    static StageRow row(const StageFigures& figures);
    // Why the run stops when a stage ran below the share of the master rate.
    static QString frameClockReason(double minFpsRatio, double masterFps);
    // A stream URL as a slot takes it: the address up to its last "/" and
    // the key after it; a URL without "/" is both.
    static QPair<QString, QString> splitStreamUrl(const QString& url);

signals:
    void finished();

private:
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString(),
                        const QString& duration = QString());
    void setUpStreams();
    void startStage();
    void beginMeasure();
    void endStage();
    qint64 renderDrops() const;
    void step();
    void sampleSecond();
    void finish(const QString& reason);
    void writeLine(const QString& line);
    qint64 recorderDrops() const;

    Engine& engine_;
    RenderEngine& render_;
    Recorder* recorder_;
    OutputManager* outputs_;
    StressOptions options_;
    std::unique_ptr<platform::CpuMonitor> cpu_;
    QTimer stepTimer_;
    QTimer sampleTimer_;
    QTimer phaseTimer_; // outside a window: the warm-up wait; inside: the window's end
    QElapsedTimer elapsed_;

    int stageIndex_ = -1;
    bool measuring_ = false;
    bool soak_ = false;
    bool done_ = false;
    int soakCount_ = 0;
    int previewCounter_ = 0;
    int transitionCounter_ = 0;
    int firstVideoInput_ = 0;
    QString newsBarInput_;
    QUuid cardInput_; // the comment inputs: a super chat card and a chat column
    QUuid chatInput_;
    int commentCounter_ = 0;

    QList<double> cpuMs_;
    QList<double> gpuMs_;
    QList<double> memoryMb_;
    qint64 framesAtStart_ = 0;
    qint64 lastFrames_ = 0;
    qint64 dropsAtStart_ = 0;
    qint64 recFramesAtStart_ = 0;
    qint64 recDropsAtStart_ = 0;
    QList<qint64> streamFramesAtStart_;
    QList<qint64> streamDropsAtStart_;
    double fpsMin1s_ = 1e9;
    FrameTimings timingsAtStart_;
    double gpuWaitAtStart_ = 0;
    qint64 gpuWaitsAtStart_ = 0;
    double threadCpuAtStart_ = -1;
    qint64 faultsAtStart_ = -1;
    QByteArray written_; // the result file's lines so far
};

} // namespace tolv::media
