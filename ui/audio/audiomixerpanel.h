#pragma once
// tolv::ui::AudioMixerPanel: the on-screen audio mixer. So far only its
// meter bar, in its least form: the dark trough and the level from the
// bottom up in one colour (the level zones come with the mixer). The other
// window folders draw it through the kit's MeterPainter (meterPainter()).
//
// Threads: GUI thread only.

class QPainter;
class QRect;

namespace tolv::ui {

class MeterPainter;

class AudioMixerPanel {
public:
    // Fills rect with the trough colour and draws fraction (0 to 1) of its
    // height from the bottom up: the meter colour, or the dim text colour
    // when muted; nothing above the trough when that rounds to 0 px.
    static void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted);
    // The meter bar as the kit's MeterPainter, for the window's context.
    static MeterPainter& meterPainter();
};

} // namespace tolv::ui
