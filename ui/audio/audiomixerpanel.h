#pragma once
// tolv::ui::AudioMixerPanel: the on-screen audio mixer, which the main
// window shows in its side panel or hands to the detached mixer window. In
// its least form until the mixer is built: a panel filled with the mixer's
// panel colour, without channels, that keeps its category filter and never
// emits its signals; and its meter bar, the dark trough and the level from
// the bottom up in one colour (the level zones come with the mixer). The
// main window makes the panel through the kit's panel registry
// (audioMixerPanelKind, id "audioMixer"); the other window folders draw the
// meter bar through the kit's MeterPainter (meterPainter()).
//
// Threads: GUI thread only.

#include <QWidget>

class QPainter;
class QRect;

namespace tolv::ui {

class MeterPainter;
class PanelContext;
struct PanelKind;

class AudioMixerPanel : public QWidget {
    Q_OBJECT

public:
    explicit AudioMixerPanel(PanelContext& context, QWidget* parent = nullptr);

    int categoryFilter() const { return categoryFilter_; }

    // Fills rect with the trough colour and draws fraction (0 to 1) of its
    // height from the bottom up: the meter colour, or the dim text colour
    // when muted; nothing above the trough when that rounds to 0 px.
    static void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted);
    // The meter bar as the kit's MeterPainter, for the window's context.
    static MeterPainter& meterPainter();

public slots:
    void setCategoryFilter(int category) { categoryFilter_ = category; }

signals:
    // The pin: detach the mixer into its own window, or dock it back.
    void pinClicked();
    void notImplemented(const QString& feature);
    void audioEngineRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int categoryFilter_ = 0;
};

// The panel as the registry's kind "audioMixer".
PanelKind audioMixerPanelKind();

} // namespace tolv::ui
