#pragma once
// tolv::Bench: the render benchmark. It sets up a fixed, demanding
// production through the engine's named functions (four full-HD pictures, a
// full-frame overlay with transparency, a picture-in-picture overlay),
// runs the menu transitions back to back, samples the render engine's
// per-frame timings while a transition runs and at the end writes a
// plain-text report to the log and, when asked, to a file. More inputs
// (colours) can fill the input strip, so that a run with the main window
// shown (on a display) and one headless measure the same production. Over
// the measurement it also finds the longest stall of the GUI thread (the
// widest gap between ticks of a 1 ms timer, less that millisecond) and the
// process's CPU use in cores; on a compositor that draws off the GUI thread,
// how long its frames took to draw there and how many ticks dropped a frame
// because the one before was still being drawn.
//
// Threads: GUI thread only - construction, start, the timers, the sample
// collector and the readback sink (called by the render engine on the GUI
// thread), finish and destruction.

#include "render/compositor.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace tolv {

class Engine;
class RenderEngine;

namespace platform {
class CpuMonitor;
}

struct BenchOptions {
    int seconds = 20;       // length of the measurement, at least 1
    QString out;            // report file; empty = log only
    bool upload = false;    // every input counts as changed at every tick
    bool readback = false;  // a programme sink receives every programme frame
    int inputs = 4;         // inputs of the production, at least the 4 pictures
};

// Average, median, 95th percentile and largest of a list of samples; each
// is -1 for an empty list.
struct BenchStats {
    qsizetype n = 0;
    double avg = -1.0;
    double p50 = -1.0;
    double p95 = -1.0;
    double max = -1.0;
};
BenchStats benchStats(QList<double> samples);

// Everything the report is made of.
struct BenchResult {
    QDateTime when;
    QString renderer;
    bool upload = false;
    bool readback = false;
    double seconds = 0.0;
    quint64 frames = 0;
    QList<double> cpuSamples;
    QList<double> gpuSamples;
    QList<double> drawSamples;     // off the GUI thread; empty when not measured
    quint64 dropped = 0;           // ticks that found the frame before still drawing
    GpuStats gpu;
    int delivered = 0;
    double sinkMsTotal = 0.0;
    int inputs = 4;
    double longestStallMs = -1.0;  // negative: not measured
    double processCores = -1.0;    // negative: not measured
};
// The report file for a path named by the caller: it keeps to ".txt" (any
// case) and gets it appended otherwise.
QString reportPath(const QString& path);
// The report text, one line per figure, each ending in "\n"; the stall,
// CPU and off-thread drawing lines only for the figures that were measured.
QString benchReport(const BenchResult& result);

class Bench : public QObject {
    Q_OBJECT

public:
    Bench(Engine& engine, RenderEngine& renderEngine, const BenchOptions& options, QObject* parent = nullptr);
    ~Bench() override;

    // Paints and adds the pictures, sets up the production and begins the
    // measurement one second later.
    void start();
    // Starts the measurement at once: the clock, the frame count, the first
    // transition and the timers. `start` calls it after its settling second.
    void beginMeasurement();
    // Starts the next menu transition, 1000 ms long.
    void nextTransition();
    // Ends the measurement, logs the report and writes it to the report file.
    void finish();

    // The report file was asked for and could not be written.
    bool reportFailed() const { return reportFailed_; }
    // The report of the last finish; empty before.
    const QString& report() const { return report_; }
    // The folder of the production's pictures, made by start (a fresh one
    // of this bench's own in the temporary folder, removed with the bench).
    QString scratchPath() const { return scratch_ ? scratch_->path() : QString(); }

signals:
    void finished();

private:
    void collect(double cpuMs, double gpuMs);
    void stallTick();

    Engine& engine_;
    RenderEngine& renderEngine_;
    BenchOptions options_;
    std::unique_ptr<QTemporaryDir> scratch_;
    QTimer timer_;
    QTimer endTimer_;
    QElapsedTimer clock_;
    bool measuring_ = false;
    int transitionCount_ = 0;
    quint64 startFrame_ = 0;
    QList<double> cpuSamples_;
    QList<double> gpuSamples_;
    QList<double> drawSamples_;
    quint64 startDropped_ = 0;
    int sinkId_ = 0;
    int delivered_ = 0;
    double sinkMsTotal_ = 0.0;
    QTimer stallTimer_;
    QElapsedTimer stallClock_;
    qint64 lastTickNs_ = 0;
    qint64 widestGapNs_ = 0;
    std::unique_ptr<platform::CpuMonitor> cpu_;
    bool reportFailed_ = false;
    QString report_;
};

} // namespace tolv
