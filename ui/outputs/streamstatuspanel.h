#pragma once
// tolv::ui::StreamStatusPanel: the painted panel below the transition
// column's T-bar. One row per stream slot that is not Off (health dot,
// destination name, status badge, time on air, bitrate), folding into
// compact rows, one summary row or nothing as its height shrinks; every row
// has a detailed tooltip and a left click emits streamClicked(slot), which
// the main window answers with the streaming settings at that slot. The
// column makes it through the panel registry (streamStatusPanelKind, id
// "streamStatus") and gives it its geometry.
//
// It reads a stream monitor: the one the main window hands over, or until
// then (or when given none) a private one on the same engine.
//
// The static text and colour functions are the vocabulary of every stream
// health view. Figures use the 10 px regular UI font, measured and drawn in
// fixed digit cells with netui::tabularAdvance and netui::drawTabular (Qt
// 6.4 has no font feature switch for tabular figures).
//
// Threads: GUI thread only.

#include "ui/outputs/streammonitor.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tolv {

struct StreamDestination;

namespace ui {

struct PanelKind;

class StreamStatusPanel : public QWidget {
    Q_OBJECT

public:
    struct Row {
        int slot = 0;
        streamhealth::Health health = streamhealth::Health::Off;
        streamhealth::Issue issue = streamhealth::Issue::None;
        StreamStatus status = StreamStatus::Off;
        QString service;
        QString label;
        qint64 elapsedMs = 0;
        double kbps = -1.0;
        qint64 droppedFrames = 0;
        QString tooltip;
    };

    enum class Density : int { None = 0, Summary = 1, Compact = 2, Full = 3 };

    StreamStatusPanel(Engine& engine, QWidget* parent = nullptr);

    // Follows that monitor; none: a private monitor of the panel's own.
    void setMonitor(StreamMonitor* monitor);
    StreamMonitor* monitor() const;
    void setInfoSource(StreamMonitor::InfoSource source);
    void refreshNow(qint64 now = -1);
    void rebuildRows();

    const QList<Row>& rows() const { return rows_; }
    Density density() const;
    int neededHeight(Density density) const;
    QRect rowRect(int index, Density density) const;
    // The row under a point for the current density; -1 for none.
    int rowAt(const QPoint& point) const;
    QString tooltipFor(int slot, const StreamMonitor::Info& info, const streamhealth::Verdict& verdict,
                       const StreamDestination& destination) const;

    // "-" below 0, "N kb/s" below 999.5, else "N.N Mb/s" (no decimal from 99,950).
    static QString bitrateText(double kbps);
    // "mm:ss" below an hour, "h:mm:ss" from one.
    static QString elapsedText(qint64 ms);
    static QColor healthColour(streamhealth::Health health);
    static QString issueText(streamhealth::Issue issue);

signals:
    void streamClicked(int slot);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFull(QPainter& painter, const Row& row, const QRect& rect) const;
    void paintCompact(QPainter& painter, const Row& row, const QRect& rect) const;
    void paintSummary(QPainter& painter, const QRect& rect) const;

    Engine& engine_;
    StreamMonitor* private_ = nullptr;
    QPointer<StreamMonitor> monitor_;
    QList<Row> rows_;
    int hovered_ = -1;
};

// The panel as the registry's kind "streamStatus".
PanelKind streamStatusPanelKind();

} // namespace ui
} // namespace tolv
