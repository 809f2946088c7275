#pragma once
// tolv::ui::AudioMixerPanel: the on-screen audio mixer, which the main
// window shows in its side panel or hands to the detached mixer window. One
// custom-painted widget (its only child a vertical scroll bar) with a strip
// for the master, each enabled bus, the recording (in its place whether or
// not one runs, so no strip moves when it starts; its chip lit while it
// runs) and every input that has sound and shows in the mixer: a colour chip, the name with its
// tally badge, a two-channel meter with peak hold, and by kind a fader with
// its dB value, balance, bus buttons and switches. In one or two columns,
// narrow (three lines a strip) below 740 pixels, wide (one line) from there.
//
// It keeps no audio state: every refresh reads the engine. The engine's
// state changes (once for a burst, ui::followState), inputsChanged and
// settingsChanged, a resize, the scroll bar, the category filter and
// collapsing lay it out again; the widget is
// repainted in full only when the view key (every value a strip shows but
// the meters) changed. metersChanged repaints only the meter region (the
// meters, and the names of inputs under AI mixing), so the meters move at
// the frame rate and nothing else is drawn for them. The peak holds run on
// the engine's clock.
//
// Every click, drag, double click and wheel step on a strip sends a named
// function through the window call (the fader at most once per whole-number
// step); the panel changes nothing itself and follows the engine's change
// signals. Right clicks collapse and expand strips and open the bus and AI
// role menus; tool tips come from toolTipAt.
//
// The main window makes the panel through the kit's panel registry
// (audioMixerPanelKind, id "audioMixer"); the other window folders draw the
// level bar through the kit's MeterPainter (meterPainter()).
//
// Threads: GUI thread only.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <utility>

class QMenu;
class QPainter;
class QScrollBar;

namespace tolv {
struct InputItem;
} // namespace tolv

namespace tolv::ui {

class MeterPainter;
class PanelContext;
struct PanelKind;

class AudioMixerPanel : public QWidget {
    Q_OBJECT

public:
    enum Kind { InputHeader = 0, Placeholder = 1, Master = 2, Recording = 3, Bus = 4, Input = 5 };

    // One strip or section line, in display order.
    struct Item {
        int kind = InputHeader;
        QRect rect;    // in widget coordinates, scroll offset applied
        QUuid key;     // an input strip's input
        int number = 0; // bus 1 to 7; input strips under the header
        bool collapsed = false;
    };

    // The rectangles of one strip's controls; null for a control it lacks.
    struct RowGeo {
        QRect chip, name, meter, fader, db, balance, buses, speaker, solo, follow, ai, gear, info, hp, sendMaster;
        QPointF knob; // the headphones knob's centre; (0, 0) without one
    };

    explicit AudioMixerPanel(PanelContext& context, QWidget* parent = nullptr);

    int categoryFilter() const { return categoryFilter_; }
    void setStripCollapsed(const QString& stripId, bool collapsed);
    // Into the engine's settings and the settings store.
    void setShowAllBusButtons(bool show);

    // The strip area below the band.
    QRect viewport() const;
    // Bus slots with a button on input strips: 0 (the master route) always,
    // A and B when enabled, C to G when enabled and all buttons are shown.
    QList<int> shownBusSlots() const;
    int busAreaWidth() const;
    // The item list for the current width; either pointer may be null.
    QList<Item> layoutItems(int* contentHeight, int* inputHeaderY) const;
    void relayout();
    // A strip's control rectangles (the widget's own geometry() stays).
    using QWidget::geometry;
    RowGeo geometry(const Item& item) const;
    double faderValue(const Item& item) const;
    static QRect handleRect(const QRect& fader, double position);
    static int volumeAt(const QRect& fader, int x);
    QList<std::pair<int, QRect>> busButtons(const QRect& stripRect, const InputItem& input) const;
    static QRect speakerRect(const QRect& stripRect);
    const Item* itemAt(const QPoint& point) const;
    QString name(const Item& item) const;
    QString bandText() const;
    // The levels and mute of the mix the recording takes.
    void recordingLevel(float* left, float* right, bool* muted) const;
    QList<quint64> viewKeys(const QList<Item>& items) const;
    // Sends a strip's volume, the position clamped to 0 to 100: "SetVolume"
    // for an input, "SetBus<letter>Volume" for a bus, "SetMasterVolume" for
    // the master; nothing for other kinds.
    void fader(const Item& item, int position);
    // The context menu of an input's bus button slot (0 = M); the caller
    // owns it.
    QMenu* createBusMenu(const QUuid& input, int slot);
    // The tool tip at a point; empty where there is none.
    QString toolTipAt(const QPoint& point) const;
    // "master", "recording", "busA" .. "busG", an input's key without
    // braces; empty for section lines.
    static QString stripId(const Item& item);

    // "−∞" at 0 or below, else the fader's gain with one decimal ("−24.1"),
    // with " dB" when asked.
    static QString dbText(double position, bool withUnit);
    // 0 for a level of 0 or below, else its place on the -60 to 0 dB scale.
    static double meterFraction(double level);
    // One level bar in the meter zones (muted: one blue), filled from the
    // bottom (vertical) or from the left (horizontal).
    static void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted);
    static void paintMeterBarH(QPainter& painter, const QRect& rect, double fraction, bool muted);
    // The vertical bar as the kit's MeterPainter, for the window's context.
    static MeterPainter& meterPainter();

    // Test accessors, from the current item list: strips as (kind code,
    // number) with master (0, 0), recording (1, 0), bus (2, n), input (3,
    // input number); a strip's width (-1 unknown) and rectangle; a control's
    // rectangle by name (the RowGeo names, "knob" a 16 x 16 square on the
    // knob, "handle" the fader handle); counts of full and meter-only paints.
    QList<std::pair<int, int>> stripsForTest() const;
    int stripWidthForTest(const QString& id) const;
    QRect stripRectForTest(const QString& id) const;
    QRect controlRectForTest(const QString& id, const QString& control) const;
    const QList<Item>& items() const { return items_; }
    bool wide() const { return wide_; }
    int columns() const { return columns_; }
    QRegion meterRegion() const { return meterRegion_; }
    int fullPaints() const { return fullPaints_; }
    int meterPaints() const { return meterPaints_; }

public slots:
    void setCategoryFilter(int category);

signals:
    // The pin: detach the mixer into its own window, or dock it back.
    void pinClicked();
    void notImplemented(const QString& feature);
    void audioEngineRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum DragMode { NoDrag = 0, MasterFader = 1, InputFader = 2, InputBalance = 3, BusFader = 4, HeadphonesKnob = 5 };
    struct Drag {
        int mode = NoDrag;
        QUuid key;
        int bus = 0;
        QRect rect;
        int grab = 0;
        int startY = 0;
        int startValue = 0;
    };

    struct PeakHold {
        float level = 0.0f;
        qint64 setMs = 0;
    };

    const InputItem* inputOf(const Item& item) const;
    const Item* findStrip(const QString& id) const;
    void meterTick();
    qint64 nowMs() const;
    QString aiText(const InputItem& input) const;
    QColor aiAccent() const;
    bool heldOffAir(const InputItem& input) const;
    QString soundRuleText() const;
    void send(const QString& function, const QString& input = QString(), const QString& value = QString());
    void leftPress(const Item& item, const RowGeo& geo, const QPoint& p, const QPoint& global);
    void rightPress(const Item& item, const RowGeo& geo, const QPoint& p, const QPoint& global);
    void faderPress(int mode, const Item& item, const RowGeo& geo, const QPoint& p);
    void dragTo(const QPoint& p);

    void paintBand(QPainter& painter);
    void paintHeader(QPainter& painter, const Item& item);
    void paintRowBase(QPainter& painter, const Item& item, const RowGeo& geo);
    void paintName(QPainter& painter, const Item& item, const RowGeo& geo);
    void paintMaster(QPainter& painter, const Item& item, const RowGeo& geo);
    void paintRecording(QPainter& painter, const Item& item, const RowGeo& geo);
    void paintBus(QPainter& painter, const Item& item, const RowGeo& geo, int bus);
    void paintInput(QPainter& painter, const Item& item, const RowGeo& geo, const InputItem& input);
    void paintStripMeters(QPainter& painter, const Item& item, const RowGeo& geo);
    void paintMeters(QPainter& painter, const QRect& rect, float left, float right, bool muted, const QString& meterId);
    void paintTicks(QPainter& painter, const Item& item, const QRect& meter);
    void paintFader(QPainter& painter, const QRect& rect, double position, bool muted);
    void paintDb(QPainter& painter, const QRect& rect, double position);
    void paintBalance(QPainter& painter, const QRect& rect, double balance);

    PanelContext& context_;
    QScrollBar* scrollBar_ = nullptr;
    QList<Item> items_;
    bool wide_ = false;
    int columns_ = 1;
    int inputHeaderY_ = 0;
    int inputStrips_ = 0;
    int outputStrips_ = 0;
    QRegion meterRegion_;
    // The bus slots and the show-all switch as the last layout saw them.
    QList<int> busSlots_{0};
    bool allBusButtons_ = false;
    QList<quint64> viewKeys_;
    bool laying_ = false;
    int categoryFilter_ = 0;
    Drag drag_;
    QSet<QString> collapsed_;
    QHash<QString, PeakHold> peaks_;
    int fullPaints_ = 0;
    int meterPaints_ = 0;
};

// The panel as the registry's kind "audioMixer".
PanelKind audioMixerPanelKind();

} // namespace tolv::ui
