#pragma once
// The stream alerts of the main window:
// - tolv::ui::StreamAlerts decides after every refresh of the stream
//   monitor and every word of the recording which single alert is current:
//   a stream that is down, else a recording that lost pictures or sound in
//   the last 10 s or is falling behind, else the worst unstable stream (the
//   lower slot winning ties unless the slot already shown keeps the band);
//   a call losing its guest's pictures on the way comes after the
//   recording and before an unstable stream.
//   It remembers the warnings the operator hid, and turns the monitor's
//   recoveries into short texts.
// - tolv::ui::StreamAlertBand is the band under the top bar: icon, title,
//   detail and up to four buttons (lower the bitrate, details, stop this
//   stream, hide the warning).
// - tolv::ui::StreamToast is the note of a stream that came back: shown by
//   showText for 6000 ms (restarting on a new text), closed by a click.
// The main window makes the band and the toast through the kit's panel
// registry (ids "streamAlertBand" and "streamToast"); the band's factory
// takes the StreamAlerts the main window provides to its context, and
// makes none without them.
//
// Threads: GUI thread only.

#include "outputs/streamhealth.h"
#include "ui/outputs/streammonitor.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

class QPushButton;

namespace tolv::ui {

struct PanelKind;

struct AlertBand {
    enum class Kind : qint32 { None = 0, Unstable = 1, Down = 2, Recording = 3, Call = 4 };
    Kind kind = Kind::None;
    int slot = -1;             // the stream slot; -1 for the recording and a call
    int others = 0;            // other slots of the same severity
    QString title;
    QString detail;
    QString tooltip;
    int recommendedKbps = 0;   // suggested video kb/s, Unstable only

    bool operator==(const AlertBand&) const = default;
};

// What the recording's alert is made of; the main window hands it over
// from the programme recorder's health.
struct RecordingAlert {
    bool recording = false;
    QString file;
    qint64 lostPictures = 0;  // in the last 10 s
    qint64 soundGaps = 0;     // in the last 10 s
    double queuedSeconds = 0; // pictures waiting for the encoder
    static constexpr double kBehindSeconds = 5.0;

    bool operator==(const RecordingAlert&) const = default;
};

// What a call's alert is made of: the guest's pictures lost on their way
// to the programme and the freezes, in the last 10 s (the call's runtime
// record counts them); the main window hands them over for every call.
struct CallAlert {
    QString name; // "<number> <title>"
    qint64 lostPictures = 0;
    int freezes = 0;
    static constexpr qint64 kLostPictures = 3; // this many make an alert, or one freeze

    bool operator==(const CallAlert&) const = default;
};

class StreamAlerts : public QObject {
    Q_OBJECT

public:
    StreamAlerts(StreamMonitor& monitor, QObject* parent = nullptr);

    // The recording's state; evaluates when it changed.
    void setRecording(const RecordingAlert& recording);
    const RecordingAlert& recording() const { return recording_; }
    // The calls' losses; evaluates when they changed.
    void setCalls(const QList<CallAlert>& calls);
    const QList<CallAlert>& calls() const { return calls_; }
    void evaluate();
    // Hides the current unstable warning until its slot turns Off or its
    // health changes; down alerts cannot be hidden.
    void dismiss();
    const AlertBand& band() const { return band_; }
    qint64 bandSince() const { return bandSince_; }

    static AlertBand compose(const StreamMonitor& monitor, int slot, int others);
    // The recording's band: empty unless it records and lost pictures or
    // sound or holds more than kBehindSeconds of pictures for the encoder.
    static AlertBand composeRecording(const RecordingAlert& recording);
    // The calls' band: empty unless a call lost at least
    // CallAlert::kLostPictures pictures or froze in the last 10 s; the one
    // that lost most is named, with the number of the others.
    static AlertBand composeCalls(const QList<CallAlert>& calls);
    // 0 Off or fine, 1 a warning other than connecting, 2 down.
    static int severity(const StreamMonitor::Slot& slot);
    // 75% of the video rate in steps of 500 kb/s, at least 500.
    static int lowerKbps(int videoKbps);
    static QString plainIssue(streamhealth::Issue issue);
    static QString recoveredText(const StreamMonitor::Slot& slot, qint64 downMs);

signals:
    void bandChanged();
    void recovered(int slot, const QString& text);

private:
    struct Dismissal {
        bool on = false;
        streamhealth::Health health = streamhealth::Health::Off;
    };
    int choiceSeverity(const StreamMonitor::Slot& slot) const;

    StreamMonitor& monitor_;
    RecordingAlert recording_;
    QList<CallAlert> calls_;
    AlertBand band_;
    qint64 bandSince_ = -1;
    std::array<Dismissal, StreamMonitor::kSlots> dismissed_{};
};

class StreamAlertBand : public QWidget {
    Q_OBJECT

public:
    StreamAlertBand(StreamAlerts& alerts, QWidget* parent = nullptr);

    void sync();
    void placeButtons();
    static QColor accent(AlertBand::Kind kind);
    // The band's fill for a kind: the window colour mixed towards the accent.
    static QColor tint(AlertBand::Kind kind);
    bool isShown() const { return shown_; }
    int textRight() const { return textRight_; }

signals:
    void shownChanged(bool shown);
    void lowerBitrateClicked(int slot);
    void detailsClicked(int slot);
    void stopClicked(int slot);
    // The details button of the recording's band.
    void recordingDetailsClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle(AlertBand::Kind kind);

    StreamAlerts& alerts_;
    QPushButton* lower_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* close_ = nullptr;
    int styledKind_ = -1;
    bool shown_ = false;
    int textRight_ = 0;
};

class StreamToast : public QWidget {
    Q_OBJECT

public:
    explicit StreamToast(QWidget* parent = nullptr);

    // Shows the text at the size hint, raised, and hides it after 6000 ms
    // (counted again from a later call).
    void showText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    // The time until the toast hides (inactive while hidden).
    const QTimer& hideTimer() const { return hideTimer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer hideTimer_;
};

// The band and the toast as the registry's kinds.
PanelKind streamAlertBandPanelKind();
PanelKind streamToastPanelKind();

} // namespace tolv::ui
