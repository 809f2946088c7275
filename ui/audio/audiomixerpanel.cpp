#include "ui/audio/audiomixerpanel.h"

#include "ui/theme/panels.h"
#include "ui/theme/theme.h"
#include "ui/theme/windowservices.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace tolv::ui {

namespace {

// The level's one colour until the mixer brings its zones.
const QColor kLevel(0x2f, 0xd2, 0x6a);

class Bars final : public MeterPainter {
public:
    void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted) const override
    {
        AudioMixerPanel::paintMeterBar(painter, rect, fraction, muted);
    }
};

} // namespace

AudioMixerPanel::AudioMixerPanel(PanelContext&, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AudioMixerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::mixerColours().panel);
}

void AudioMixerPanel::paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted)
{
    painter.fillRect(rect, theme::mixerColours().track);
    const double share = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int filled = int(std::lround(share * rect.height()));
    if (filled < 1)
        return;
    painter.fillRect(QRect(rect.left(), rect.bottom() - filled + 1, rect.width(), filled),
                     muted ? theme::palette().textDim : kLevel);
}

MeterPainter& AudioMixerPanel::meterPainter()
{
    static Bars bars;
    return bars;
}

PanelKind audioMixerPanelKind()
{
    return {QStringLiteral("audioMixer"), QCoreApplication::translate("tolv::ui::AudioMixerPanel", "오디오 믹서"),
            [](PanelContext& context, QWidget* parent) -> QWidget* { return new AudioMixerPanel(context, parent); }};
}

} // namespace tolv::ui

#include "moc_audiomixerpanel.cpp"
