#pragma once
// tolv::ui::StreamHealthWindow: the non-modal "송출 상태" window, one stream
// slot at a time chosen with a row of tabs (one per slot the stream monitor
// has seen, plus the selected one): a header line, six figure cards, the
// bitrate of the last 60 seconds with the dropped frames marked, the slot's
// event log, a note for SRT destinations, and buttons that ask the main
// window for the streaming settings or the streaming log of that slot. It
// repaints on every updated() of the monitor; the network monitor, which
// may be absent or go away, only feeds the link card.
// tolv::ui::StreamHealthView paints the header, cards and graph.
//
// Threads: GUI thread only.

#include "ui/outputs/streammonitor.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;

namespace tolv {
namespace platform::net {
class NetworkMonitor;
}
namespace ui {

class StreamHealthWindow;

class StreamHealthView : public QWidget {
    Q_OBJECT

public:
    StreamHealthView(StreamMonitor& monitor, StreamHealthWindow& window, QWidget* parent = nullptr);

    // The graph of a slot in rect at time now (the window's own graph).
    static void paintGraph(QPainter& painter, const QRect& rect, const StreamMonitor::Slot& slot, qint64 now);
    // Largest of 500, 1.25 x target and 1.15 x every sample.
    static double topScale(const StreamMonitor::Slot& slot);
    // Height of a drop tick for d dropped frames.
    static int tickHeight(qint64 dropped);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StreamMonitor& monitor_;
    StreamHealthWindow& window_;
};

class StreamHealthWindow : public QDialog {
    Q_OBJECT

public:
    struct Card {
        QString title;
        QString value;
        QString note;
        QColor colour;   // invalid: the palette's text colour
    };

    StreamHealthWindow(StreamMonitor& monitor, platform::net::NetworkMonitor* network, QWidget* parent = nullptr);

    void refresh();
    // Clamped to 0..4.
    void selectSlot(int slot);
    int selectedSlot() const { return slot_; }
    static QString stateText(const StreamMonitor::Slot& slot);
    // The six cards of a slot; empty outside 0..4. net may be null.
    static QList<Card> cardsFor(const StreamMonitor& monitor, int slot, const platform::net::NetworkMonitor* net);
    // The time the cards and the graph of a slot read.
    static qint64 nowFor(const StreamMonitor& monitor, const StreamMonitor::Slot& slot);
    QList<Card> cards() const;
    QList<QString> eventLines() const;
    bool srtNoteShown() const;
    void rebuildTabs();

    const QList<QPushButton*>& tabButtons() const { return tabs_; }
    QPushButton* settingsButton() const { return settingsButton_; }
    QPushButton* logButton() const { return logButton_; }
    QLabel* emptyLabel() const { return empty_; }
    StreamHealthView* view() const { return view_; }
    QPlainTextEdit* logBox() const { return log_; }
    const platform::net::NetworkMonitor* network() const { return network_.data(); }

signals:
    void settingsRequested(int slot);
    void logRequested(int slot);

private:
    StreamMonitor& monitor_;
    QPointer<platform::net::NetworkMonitor> network_;
    QHBoxLayout* tabRow_ = nullptr;
    QList<int> tabSlots_;
    QList<QString> tabNames_;
    QList<QPushButton*> tabs_;
    QLabel* empty_ = nullptr;
    StreamHealthView* view_ = nullptr;
    QLabel* srtNote_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QPushButton* logButton_ = nullptr;
    int slot_ = -1;
    int logCount_ = -1;
    int logSlot_ = -1;
    qint64 logNewest_ = -1;
};

} // namespace ui
} // namespace tolv
