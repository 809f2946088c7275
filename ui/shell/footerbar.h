#pragma once
// tolv::ui::FooterBar: the 30-pixel strip along the bottom of the main
// window. At its left the add-input button, a divider, the small label
// "출력" and the five output buttons (record, external output, stream,
// multi-recorder, play list); at its right end the overlay button and the
// five icon buttons (tools, statistics, shortcuts, snapshot, lock). In
// basic mode only add-input and lock remain, over the plain bar.
//
// It only presents: its owners reach the public buttons and connect their
// clicked and arrowClicked; the bar lays them out, paints, and shows the
// output states it is given through its status setters. Status changes
// never lay the bar out again: each output button's status samples reserve
// the room its status text needs.
//
// The record button is lit red while recording, in the warning colour
// #ee880e with the count while the recording lost pictures or sound in the
// last 10 s, and dim #8c1f28 with "마무리 N초" while a stopped recording's
// file is still being written.
//
// tolv::ui::OutputButton: a panel button with a menu arrow area at its
// right end (its own tool tip there), a bold label and, while lit, a status
// dot and a short status text beside the label; its tool tip adds a status
// detail line while lit.
//
// Threads: GUI thread only.

#include "ui/theme/panelbutton.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tolv::ui {

class OutputButton : public PanelButton {
    Q_OBJECT

public:
    explicit OutputButton(const QString& label, QWidget* parent = nullptr);

    QString statusText;        // shown after the label while lit
    QString statusDetail;      // extra tool tip line while lit
    QString arrowToolTip;      // tool tip of the arrow area
    QStringList statusSamples; // the widest reserves room in the width

    // Stores both and repaints, only when one of them changes.
    void setStatus(const QString& text, const QString& detail);
    // The width that fits the label and the widest status sample.
    int neededWidth() const;
    // The arrow area's tip over the rightmost 14 pixels; else the button's
    // tip, with the detail on a second line while lit.
    QString toolTipAt(const QPoint& pos) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class FooterBar : public QWidget {
    Q_OBJECT

public:
    explicit FooterBar(QWidget* parent = nullptr);

    PanelButton* addInputButton = nullptr;
    OutputButton* recordButton = nullptr;
    OutputButton* externalButton = nullptr;
    OutputButton* streamButton = nullptr;
    OutputButton* razuzOvurovButton = nullptr; // the multi-recorder
    OutputButton* playListButton = nullptr;
    PanelButton* overlayButton = nullptr;
    PanelButton* toolsButton = nullptr;
    PanelButton* statisticsButton = nullptr;
    PanelButton* shortcutsButton = nullptr;
    PanelButton* snapshotButton = nullptr;
    PanelButton* lockButton = nullptr;
    // Hidden in basic mode: the output buttons, overlay and the first four
    // icon buttons.
    QList<QWidget*> advancedWidgets;

    void setBasicMode(bool on);
    // The record button lit while recording; the first word of text (the
    // time) beside its label; detail, or from a text of three words
    // "녹화 중 <time> · <fps> fps · 드롭 프레임 <dropped>", as its tool tip line.
    // The same flag and texts again change nothing.
    void setRecordingStatus(bool recording, const QString& text, const QString& detail);
    // While recording with losses (pictures and sound gaps of the last
    // 10 s) above 0: the record button in the warning colour #ee880e, the
    // time and the count after the label, "%1 손실 %2", and detail as its
    // tool tip line. 0 takes it back.
    void setRecordingLosses(qint64 losses, const QString& detail);
    // While not recording and seconds is 0 or more, a stopped recording's
    // file is still being written: the record button lit #8c1f28 with
    // "마무리 %1초" (the seconds of pictures left) and detail as its tool
    // tip line. -1 takes it back.
    void setRecordingFinishing(int seconds, const QString& detail);
    // The stream button lit in the colour ("연결 중" with no live stream,
    // else "LIVE N곳"); an invalid colour unlights it and clears the text.
    void setStreamingStatus(const QColor& colour, int liveCount);
    // Lit in #ff2d3d while running.
    void setRazuzOvurovStatus(bool running);
    void setExternalStatus(bool running);
    void relayout();

    bool recording() const { return recording_; }
    bool recordingFinishing() const { return finishing_ >= 0; }
    bool basicMode() const { return basicMode_; }
    QRect outputsLabelRect() const { return outputsLabelRect_; }
    int dividerX() const { return dividerX_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The record button from the recording status, its losses and a
    // finishing file.
    void showRecording();

    bool recording_ = false;
    qint64 losses_ = 0;
    QString lossDetail_;
    int finishing_ = -1;
    QString finishingDetail_;
    bool basicMode_ = false;
    QString recordingText_;
    QString recordingDetail_;
    QRect outputsLabelRect_;
    int dividerX_ = 0;
};

} // namespace tolv::ui
