#include "ui/outputs/streamalerts.h"

#include "ui/theme/panelcontext.h"
#include "ui/theme/panels.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QPainter>

namespace tolv::ui {

namespace {

constexpr int kToastMs = 6000;
constexpr int kPadX = 14;
constexpr int kPadY = 8;

QFont toastFont()
{
    return theme::uiFont(12, true);
}

} // namespace

StreamAlerts::StreamAlerts(StreamMonitor& monitor, QObject* parent)
    : QObject(parent)
    , monitor_(monitor)
{
}

StreamAlertBand::StreamAlertBand(StreamAlerts& alerts, QWidget* parent)
    : QWidget(parent)
    , alerts_(alerts)
{
    hide();
}

StreamToast::StreamToast(QWidget* parent)
    : QWidget(parent)
{
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kToastMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void StreamToast::showText(const QString& text)
{
    text_ = text;
    resize(sizeHint());
    show();
    raise();
    update();
    hideTimer_.start();
}

QSize StreamToast::sizeHint() const
{
    const QFontMetrics metrics(toastFont());
    return {metrics.horizontalAdvance(text_) + 2 * kPadX, metrics.height() + 2 * kPadY};
}

void StreamToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::Palette& colours = theme::palette();
    painter.setPen(colours.border);
    painter.setBrush(colours.menu);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setFont(toastFont());
    painter.setPen(colours.text);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

PanelKind streamAlertBandPanelKind()
{
    return {QStringLiteral("streamAlertBand"), QCoreApplication::translate("tolv::ui::StreamAlertBand", "송출 경고"),
            [](PanelContext& context, QWidget* parent) -> QWidget* {
                StreamAlerts* alerts = context.service<StreamAlerts>();
                return alerts ? new StreamAlertBand(*alerts, parent) : nullptr;
            }};
}

PanelKind streamToastPanelKind()
{
    return {QStringLiteral("streamToast"), QCoreApplication::translate("tolv::ui::StreamToast", "송출 복구 알림"),
            [](PanelContext&, QWidget* parent) -> QWidget* { return new StreamToast(parent); }};
}

} // namespace tolv::ui

#include "moc_streamalerts.cpp"
