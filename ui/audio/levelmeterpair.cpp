/*
 * Paints a labelled dB scale and four bars from levels fetched at paint time; ticks and bars both
 * go through AudioMixerPanel::meterFraction, so they stay on one curve.
 */
#include "ui/audio/levelmeterpair.h"

#include "ui/audio/audiomixerpanel.h"
#include "ui/theme/theme.h"

#include <QPainter>

#include <cmath>

namespace tolv::ui {

LevelMeterPair::LevelMeterPair(Levels levels, Muted muted, QWidget* parent)
    : QWidget(parent)
    , levels_(std::move(levels))
    , muted_(std::move(muted))
{
    setFixedWidth(92);
    setMinimumHeight(200);
}

void LevelMeterPair::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const int m = (w - 34) / 2;
    const theme::Palette& palette = theme::palette();
    QPainter painter(this);
    painter.fillRect(rect(), palette.bar);

    const std::array<float, 4> levels = levels_ ? levels_() : std::array<float, 4>{};
    const bool muted = muted_ ? muted_() : false;

    painter.setFont(theme::uiFont(10));
    painter.setPen(palette.textDim);
    for (const int mark : {0, -6, -12, -20, -30, -40, -50, -60}) {
        // Marks become linear amplitudes first, as the bars' levels are: -20 gives 0.1.
        const double fraction = AudioMixerPanel::meterFraction(std::pow(10.0, mark / 20.0));
        // Must match the bar rectangle below, whose last row is h - 9: at height 200, fraction 0
        // lands on 191 and fraction 1 on 21, just above the bar's top row, 22.
        const int y = (h - 9) - int(std::lround(fraction * (h - 30)));
        painter.drawText(QRect(0, y - 7, 26, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
        painter.drawLine(27, y, 29, y);
    }

    painter.setPen(palette.text);
    painter.drawText(QRect(30, 2, m, 18), Qt::AlignCenter, tr("프리"));
    painter.drawText(QRect(30 + m, 2, m, 18), Qt::AlignCenter, tr("포스트"));

    const int barHeight = h - 30;
    // The second pair is the first shifted by m: at width 92, m is 29, giving 34, 43, 63 and 72.
    const std::array<int, 4> lefts{34, 43, m + 34, m + 43};
    for (std::size_t i = 0; i < 4; ++i)
        AudioMixerPanel::paintMeterBar(painter, QRect(lefts[i], 22, 7, barHeight),
                                       AudioMixerPanel::meterFraction(levels[i]), i >= 2 && muted);
}

} // namespace tolv::ui

#include "moc_levelmeterpair.cpp"
