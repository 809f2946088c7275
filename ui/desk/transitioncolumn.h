#pragma once
// tolv::ui::TransitionColumn: the narrow column between the monitors that
// holds the operator's switching controls: quick play, cut, fade to black,
// the four transition buttons with their effect and duration menu, the
// buttons of overlay channels 1 to 8, the T-bar, the stream status panel
// and a two-bar master level meter. Every press becomes a named function
// through the window function call; the column keeps no switching state and
// repaints its buttons from the switcher state on overlayStatusChanged and
// once after a burst of state changes (ui::followState).
//
// 230 px wide, 130 px in basic mode (quick play alone). Its layout follows
// its height and the display options: the button stack holds a row of quick
// play and FTB, then [cut], [transition 1, 2], [transition 3, 4], or only
// [cut, transition 1] when transitions 2 to 4 are hidden or do not fit
// (below stackHeight(true) + 69); the overlay buttons, T-bar and stream
// status panel follow below; the meter takes a 16 px strip at the right.
//
// It reaches the engine through its window context, makes the stream
// status panel through the kit's panel registry ("streamStatus"), draws its
// meter through the kit's MeterPainter and asks the kit's YouTubeNotices
// which overlay channels the YouTube rule holds back; without them there
// is no panel, no meter bar and no channel is held. The render engine's
// frame tick, when the context provides it, reaches the T-bar, which
// follows automatic transitions frame by frame.
//
// Threads: GUI thread only.

#include <QList>
#include <QTimer>
#include <QWidget>

#include <array>

namespace tolv {

class Engine;

namespace ui {

class PanelButton;
class PanelContext;
class TBar;

class TransitionColumn : public QWidget {
    Q_OBJECT

public:
    TransitionColumn(PanelContext& context, QWidget* parent = nullptr);

    void setBasicMode(bool on);
    bool basicMode() const { return basic_; }
    void setDisplayOptions(bool showRovodAvur, bool showTransitions24, bool showFtb, bool showOverlayButtons,
                           bool showTBar);
    void setMasterMeterVisible(bool visible);
    bool masterMeterVisible() const { return meterVisible_; }
    bool compact() const { return compact_; }

    // Lights, labels and tool tips of the buttons from the switcher state.
    void refresh();
    // Visibility and geometry of every child.
    void layoutItems();
    void applyVisibility() { layoutItems(); }
    int stackHeight(bool wide) const;
    QList<QList<QWidget*>> buttonRows(bool wide) const;
    QRect masterMeterRect() const;
    // "rovodAvur", "cut", "ftb" or "transition1" to "transition4"; else null.
    PanelButton* button(const QString& id) const;
    PanelButton* overlayButton(int channel) const;
    TBar* tBar() const { return tbar_; }
    // The stream status panel; null when the registry has none.
    QWidget* streamStatusPanel() const { return streamStatus_; }
    // The effect and duration menu of transition button index + 1.
    void showEffectMenu(int index);

    // A master level as the meter's fraction: 0 at -60 dB and below, 1 at
    // 0 dB and above.
    static double meterFraction(double level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelButton* makeButton(const QString& text, const QString& function);
    bool transitionLit(const QString& source, int button) const;

    bool compact_ = false;
    int meterTop_ = 8;
    int meterBottom_ = 282;
    PanelContext& context_;
    Engine& engine_;
    PanelButton* rovodAvur_ = nullptr;
    PanelButton* cut_ = nullptr;
    std::array<PanelButton*, 4> transitions_{};
    PanelButton* ftb_ = nullptr;
    std::array<PanelButton*, 8> overlays_{};
    TBar* tbar_ = nullptr;
    QWidget* streamStatus_ = nullptr;
    bool basic_ = false;
    bool meterVisible_ = true;
    QTimer meterTimer_;
    bool showRovodAvur_ = true;
    bool showTransitions24_ = true;
    bool showFtb_ = true;
    bool showOverlayButtons_ = true;
    bool showTBar_ = true;
};

} // namespace ui
} // namespace tolv
