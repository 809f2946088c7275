/*
 * Polls the engine on a timer, turns its state into at most one alert text and paints that text
 * over a monitor picture. Each tick feeds the watch, and alertChanged goes out only when the text
 * differs from the last one. Other windows use the same code through a stateless adapter returned
 * by service(). The settings page edits the alert switches and threshold, which the monitor reads
 * afresh on each tick, so a change needs no restart of the timer.
 */
#include "ui/settings/alertsmonitor.h"

#include "engine/engine.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// Holds no state: each watch() call creates a monitor of its own, owned by the given parent. The
// monitor is also the connection's context, so the callback goes when it does.
class Alerts final : public MonitorAlerts {
public:
    void watch(Engine& engine, QObject* parent, std::function<void(const QString&)> changed) const override
    {
        auto* monitor = new AlertsMonitor(engine, parent);
        QObject::connect(monitor, &AlertsMonitor::alertChanged, monitor, std::move(changed));
    }
    void paint(QPainter& painter, const QRect& frame, const QString& text) const override
    {
        AlertsMonitor::paint(painter, frame, text);
    }
};

// The alert kind of a text (1 to 3), 0 for none.
int kindOf(const QString& text)
{
    for (int kind = 1; kind <= 3; ++kind) {
        if (!text.isEmpty() && text == extras::alertText(kind))
            return kind;
    }
    return 0;
}

} // namespace

AlertsMonitor::AlertsMonitor(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &AlertsMonitor::check);
    timer_.start();
}

void AlertsMonitor::check()
{
    // Runs on every tick, before the comparison below, because the low volume alert depends on how
    // long the level has been low.
    watch_.update(engine_.state(), engine_.settings().alerts, engine_.clock()->now());
    const QString picked = extras::alertText(watch_.alert());
    if (picked == text_)
        return;
    // Stored before the signal, so a slot that reads text() sees the new value.
    text_ = picked;
    emit alertChanged(text_);
}

// Works from its arguments alone, without the watch: the caller has already judged lowVolume, and
// the current text is turned back into its kind so that the alert on show can be kept.
QString AlertsMonitor::pick(const Settings& settings, bool lowVolume, bool fadeToBlack, bool recording,
                            const QString& current)
{
    const Settings::Alerts& on = settings.alerts;
    return extras::alertText(extras::pickAlert(on.volume, lowVolume, on.fadeToBlack, fadeToBlack, on.noRecording,
                                               recording, kindOf(current)));
}

void AlertsMonitor::paint(QPainter& painter, const QRect& pictureRect, const QString& text)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(theme::uiFont(20, true));
    // 24 pixels of room on each side of the text, but at least 10 pixels of picture left on each
    // side: a 400 pixel text on a 300 pixel picture gives a box of 280. The font must be set
    // first, as the metrics come from it.
    const int width = std::min(painter.fontMetrics().horizontalAdvance(text) + 48, pictureRect.width() - 20);
    const QRect box((pictureRect.left() + pictureRect.right()) / 2 - width / 2, pictureRect.top() + 12, width, 40);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 208, 64), 2, Qt::SolidLine));
    painter.setBrush(QColor(176, 30, 30, 225));
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

MonitorAlerts& AlertsMonitor::service()
{
    // Created on the first call and shared by all callers.
    static Alerts alerts;
    return alerts;
}

AlertsTab::AlertsTab(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    auto* title = new QLabel(tr("경고"));
    title->setFont(theme::uiFont(16, true));
    layout->addWidget(title);

    auto* volumeRow = new QHBoxLayout;
    volume_ = new QCheckBox(tr("볼륨 경고: 마스터가"));
    volumeDb_ = new QSpinBox;
    volumeDb_->setRange(-90, 0);
    volumeDb_->setSuffix(QStringLiteral(" dB"));
    volumeRow->addWidget(volume_);
    volumeRow->addWidget(volumeDb_);
    volumeRow->addWidget(new QLabel(tr("아래로 5초 이어지면 \"볼륨 낮음\"")));
    volumeRow->addStretch();
    layout->addLayout(volumeRow);

    fadeToBlack_ = new QCheckBox(tr("페이드 투 블랙 경고: FTB가 켜져 있으면 \"페이드 투 블랙\""));
    layout->addWidget(fadeToBlack_);
    noRecording_ = new QCheckBox(tr("녹화 안 함 경고: 녹화하고 있지 않으면 \"녹화 안 함\""));
    layout->addWidget(noRecording_);

    auto* note = new QLabel(tr("경고는 이 프로그램의 Output 모니터와 MultiView에만 보이고 송출·녹화에는 나가지 "
                               "않습니다. 여러 경고가 겹치면 하나씩 보입니다."));
    note->setWordWrap(true);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    note->setPalette(palette);
    layout->addWidget(note);
    layout->addStretch();
}

void AlertsTab::load(const Settings& settings)
{
    volume_->setChecked(settings.alerts.volume);
    // The spin box takes whole decibels, so -32.4 shows as -32; setValue also clamps to the range
    // -90 to 0.
    volumeDb_->setValue(int(std::lround(settings.alerts.volumeDb)));
    fadeToBlack_->setChecked(settings.alerts.fadeToBlack);
    noRecording_->setChecked(settings.alerts.noRecording);
}

void AlertsTab::store(Settings& settings) const
{
    settings.alerts.volume = volume_->isChecked();
    settings.alerts.volumeDb = volumeDb_->value();
    settings.alerts.fadeToBlack = fadeToBlack_->isChecked();
    settings.alerts.noRecording = noRecording_->isChecked();
}

void AlertsTab::carry(const Settings& from, Settings& to)
{
    to.alerts = from.alerts;
}

} // namespace tolv::ui

#include "moc_alertsmonitor.cpp"
