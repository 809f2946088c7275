#pragma once
// tolv::ui::StatusBarView: the 22-pixel strip along the bottom of the main
// window. From the left: the output format, the render figures of the last
// second (frames per second, render time, GPU time, GPU memory, this
// program's and the whole system's processor load), an alert about a slow
// renderer or a busy processor (from the fifth bad sample in a row until the
// first good one), the recording text and a transient message; from the
// right the network chips and, left of them, the stream chips. A left click
// on the network group emits networkClicked, on a stream chip
// streamClicked with its slot.
//
// It samples the processor load itself once a second and reads what the
// render engine publishes; the chips, their layout and their painting come
// from the outputs windows (ui/outputs), the bar only places and addresses
// them. The network monitor works for the bar only while the bar is shown
// and the chips are wanted.
//
// Threads: GUI thread only.

#include "platform/net/networkmonitor.h"
#include "platform/sysinfo.h"
#include "ui/outputs/netchips.h"
#include "ui/outputs/streamchips.h"
#include "ui/outputs/streammonitor.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tolv {

class RenderEngine;
struct GpuStats;

namespace ui {

class StatusBarView : public QWidget {
    Q_OBJECT

public:
    // One label and its value, as the bar shows the render figures.
    struct Figure {
        QString label;
        QString value;
        bool operator==(const Figure&) const = default;
    };

    StatusBarView(RenderEngine& renderEngine, const QString& formatText, QWidget* parent = nullptr);

    // "GPU 경고: 렌더 시간 %1 ms" from the fifth slow sample on, "CPU 경고:
    // %1 %" from the fifth busy one on, joined with two spaces.
    static QString alertText(int slowRenderCount, double renderMs, int highCpuCount, double load);
    // The render figures in their order; "GPU:" only with a GPU time of 0
    // or more. processCpu is this program's share of all cpus together,
    // shown as such ("CPU ZEVO: 11 % of 15 cores").
    static QList<Figure> figures(double fps, double renderMs, double gpuMs, const GpuStats& gpu, double processCpu,
                                 double totalCpu, int cpus);

    // Reads the processor load and the render time; once a second.
    void sample();
    // What one sample found: counts the slow and busy samples and repaints.
    void addSample(double renderMs, double processCpu, double totalCpu, int cpus);

    void showMessage(const QString& text, int ms);
    QString message() const { return message_; }
    QString recordingText() const { return recordingText_; }
    void setRecordingText(const QString& text);
    void setAlertsEnabled(bool on);
    void setNetworkVisible(bool on);
    void setNetworkMonitor(platform::net::NetworkMonitor* monitor);
    void setStreamMonitor(StreamMonitor* monitor);
    void updateNetworkDemand();
    int chipAt(const QPoint& point) const;
    int streamChipAt(const QPoint& point) const;

    QString rendererText() const { return rendererText_; }
    // As the last paint left them: where the left texts end (before the
    // message), where the message went (null when it was not drawn), the
    // network and stream groups (null when not shown).
    int leftTextsEnd() const { return leftTextsEnd_; }
    QRect messageRect() const { return messageRect_; }
    QRect networkRect() const { return networkRect_; }
    QRect streamRect() const { return streamRect_; }

signals:
    void networkClicked();
    void streamClicked(int slot);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RenderEngine& renderEngine_;
    QString formatText_;
    platform::CpuMonitor cpuMonitor_;
    double processCpu_ = 0.0;
    int cpus_ = 1;
    double totalCpu_ = 0.0;
    QTimer sampleTimer_;
    QTimer messageTimer_;
    QString message_;
    QString recordingText_;
    QString rendererText_;
    bool alertsEnabled_ = false;
    int slowRenderCount_ = 0;
    int highCpuCount_ = 0;
    double renderMs_ = 0.0;
    QPointer<platform::net::NetworkMonitor> networkMonitor_;
    bool networkVisible_ = true;
    QList<netui::Chip> netChips_;
    netui::ChipLayout netLayout_;
    QList<QRect> netChipRects_;
    QRect networkRect_;
    QRect unitRect_;
    netui::Level lastNetLevel_ = netui::Level::Full;
    int hoveredNetChip_ = -1;
    QPointer<StreamMonitor> streamMonitor_;
    QList<StreamChips::Chip> streamChips_;
    StreamChips::Layout streamLayout_;
    StreamChips::Level lastStreamLevel_ = StreamChips::Level::Full;
    QList<QRect> streamChipRects_;
    QRect streamRect_;
    int hoveredStreamChip_ = -1;
    int leftTextsEnd_ = 0;
    QRect messageRect_;
};

} // namespace ui
} // namespace tolv
