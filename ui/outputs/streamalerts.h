#pragma once
// The stream alerts of the main window, in their least forms until stream
// health is built:
// - tolv::ui::StreamAlerts evaluates the stream monitor into the band to
//   show; it evaluates nothing, so its band kind stays 0 (no band) unless
//   set, and it never reports a recovery.
// - tolv::ui::StreamAlertBand is the band under the top bar that tells of a
//   stream in trouble; with no band to show it stays hidden and never emits.
// - tolv::ui::StreamToast is the short note of a stream that recovered:
//   showText shows the text at its size hint and hides it after 6000 ms.
// The main window makes the band and the toast through the kit's panel
// registry (ids "streamAlertBand" and "streamToast"); the band's factory
// takes the StreamAlerts the main window provides to its context, and
// makes none without them.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace tolv::ui {

struct PanelKind;
class StreamMonitor;

class StreamAlerts : public QObject {
    Q_OBJECT

public:
    StreamAlerts(StreamMonitor& monitor, QObject* parent = nullptr);

    // The band the alerts ask for; 0 = none. Nothing evaluates the
    // monitor yet, so it changes only when set.
    int bandKind() const { return bandKind_; }
    void setBandKind(int kind) { bandKind_ = kind; }

signals:
    void recovered(int slot, const QString& text);

private:
    StreamMonitor& monitor_;
    int bandKind_ = 0;
};

class StreamAlertBand : public QWidget {
    Q_OBJECT

public:
    StreamAlertBand(StreamAlerts& alerts, QWidget* parent = nullptr);

signals:
    void shownChanged(bool shown);
    void detailsClicked(int slot);
    void lowerBitrateClicked(int slot);
    void stopClicked(int slot);

private:
    StreamAlerts& alerts_;
};

class StreamToast : public QWidget {
    Q_OBJECT

public:
    explicit StreamToast(QWidget* parent = nullptr);

    // Shows the text at the size hint, raised, and hides it after 6000 ms.
    void showText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    // The time until the toast hides (inactive while hidden).
    const QTimer& hideTimer() const { return hideTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer hideTimer_;
};

// The band and the toast as the registry's kinds.
PanelKind streamAlertBandPanelKind();
PanelKind streamToastPanelKind();

} // namespace tolv::ui
