#pragma once
// tolv::ui::StatisticsDialog ("통계"): a live, read-only view of the running
// production, rebuilt once a second whether or not it is shown: the frame
// clock and the video file inputs with their audio buffers ("개요"), the
// SRT connections, every encoder (the programme recording, the stream
// slots, the multi-recorder, the SRT outputs), an OMT table that stays
// empty, and the AI vision. The render engine, the audio engine and the
// recorder come through the window's context (each may be absent); the
// output manager comes with setOutputs. A video file input's row counts
// the pictures of the file the frame clock never showed ("소스 드롭") and
// the ticks that had no new picture of it ("렌더러 드롭"), both beyond what
// a rate conversion makes, and the pictures waiting in its queue ("대기열").
// A call input's row counts the guest's pictures lost on the way: those the
// call's page never showed ("소스 드롭") and those it showed that the frame
// clock never took in ("렌더러 드롭").
// "초기화" only rebases the audio drop counters the window shows.
//
// What it reads are snapshots the services take under their own locks
// (the mixer's source statistics, the recorder's and the output manager's
// figures, the vision service's statistics); the window takes no lock.
//
// Threads: GUI thread only.

#include "ai/vision/visionservice.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "platform/sysinfo.h"
#include "ui/kit/dialog.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <functional>

class QLabel;
class QTableWidget;

namespace tolv {

struct InputItem;
struct OutputNetConfig;
struct StreamQuality;

namespace ui {

class StatisticsDialog : public Dialog {
    Q_OBJECT

public:
    using Row = QStringList;
    // What the window reads of the outputs: a stream slot's figures (0 to
    // 4) and the multi-recorder's rows. setOutputs fills it from the output
    // manager (empty without one); tests and benchmarks give their own.
    struct OutputFeeds {
        std::function<media::OutputManager::StreamInfo(int slot)> streamInfo;
        std::function<QList<media::OutputManager::McRow>()> razuzOvurovRows;
        std::function<QList<media::OutputManager::ExternalRow>()> externalRows;
    };

    explicit StatisticsDialog(PanelContext& context, QWidget* parent = nullptr);

    // Reads the outputs from the output manager (may be null) and
    // refreshes at once.
    void setOutputs(media::OutputManager* outputs);
    void setOutputFeeds(OutputFeeds feeds);

    // Rebuilds every table, the vision summary and the program's processor
    // share ("CPU ZEVO: 11 % of 15 cores", as the status bar shows it) from
    // fresh figures.
    void refresh();
    // Takes a new audio baseline (the mixer's drop counters now), then
    // refreshes.
    void reset();
    // Appends the stream slots', the multi-recorder's and the SRT outputs'
    // encoder rows and the SRT rows; nothing without outputs.
    void refreshOutputs(QList<Row>& encoderRows, QList<Row>& srtRows) const;
    // Rebuilds the vision summary and table.
    void refreshVision();

    // The programme recording's encoder row from its figures.
    static Row recordingRow(const media::Recorder::Stats& stats, const QSize& outputSize);
    // The overview row of a call input (number is 1-based): the guest's
    // pictures lost before the call's page showed them, those it showed
    // that no frame took in, and while connected what the page's receiver
    // took in with the freezes, and the sound's figures.
    static Row callRow(int number, const InputItem& input);
    // An output's dropped pictures: the total, and when there are any, by
    // cause (the render engine's read-back and timing, the encoder queue
    // the rest).
    static QString droppedText(qint64 total, qint64 readback, qint64 timing);
    // A stream slot's encoder row and, for an SRT address (any case), its
    // SRT row; slot is 0-based.
    static void streamRows(int slot, const media::OutputManager::StreamInfo& info, const StreamQuality& quality,
                           QList<Row>& encoderRows, QList<Row>& srtRows);
    // SRT output n's (1 to 4) encoder and SRT rows.
    static void srtOutputRows(int n, const OutputNetConfig& config, const QSize& masterSize,
                              QList<Row>& encoderRows, QList<Row>& srtRows);
    // The vision summary for a service state (0 to 3) and its statistics;
    // cpus: the machine's logical CPUs its processor share is of.
    static QString visionSummaryText(int state, const vision::VisionService::Stats& stats, int cpus);
    // "CPU ZEVO: 11 % of 15 cores".
    static QString processCpuText(const platform::CpuSample& load);
    // The AI camera status word of a state (0 to 6), empty for others.
    static QString aiStatusText(int state);

    // True when the encoder or codec name denotes a hardware encoder.
    static bool isHardwareEncoder(const QString& name);
    // "-" for an empty name, else "<name> (GPU)" or "<name> (CPU)".
    static QString codecLabel(const QString& name);

    int overviewRowCount() const;
    int encoderRowCount() const;
    int srtRowCount() const;
    int visionRowCount() const;
    int omtRowCount() const;
    QString visionSummary() const;
    QString processCpuShown() const;
    // A cell's text of a table (0 overview, 1 SRT, 2 encoder, 3 OMT, 4
    // vision); empty outside it.
    QString cellText(int table, int row, int column) const;

private:
    struct Counters {
        qint64 underrun = 0;
        qint64 dropped = 0;
    };

    void fill(QTableWidget* table, const QList<Row>& rows);

    OutputFeeds feeds_;
    QList<QTableWidget*> tables_;
    QLabel* visionSummary_ = nullptr;
    QLabel* processCpu_ = nullptr;
    platform::CpuMonitor cpuMonitor_;
    int cpus_ = 1;
    QTimer timer_;
    QHash<QUuid, Counters> baseline_;
};

} // namespace ui
} // namespace tolv
