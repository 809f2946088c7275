/*
 * Paints the whole strip in one pass and keeps the rectangles of that pass, which the tooltip,
 * press and move handlers use for their hit tests. The left texts come first because their end
 * bounds the room for the chips; the network group is then placed from the right edge, the stream
 * group against it, and the message gets the gap left over. A one-second timer runs sample(),
 * which hands its readings to addSample() for the counts behind the alert. The frame rate, render
 * time and GPU figures are read again at paint time, so a repaint can show newer ones than the
 * last sample.
 */
#include "ui/shell/statusbarview.h"

#include "render/renderengine.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace tolv::ui {

namespace {

// Both limits are exclusive: an average of exactly 30.0 ms, or a load of exactly 75.0 %, still
// counts as good.
constexpr double kSlowRenderMs = 30.0;
constexpr double kHighLoad = 75.0;
constexpr int kBadSamples = 4;  // an alert shows from the sample after these
const QColor kFormat(0x3c, 0xd2, 0x6e);
const QColor kAlert(0xff, 0x45, 0x3a);
const QColor kRecording(0xff, 0x2d, 0x3d);
const QColor kMessage(0xee, 0x88, 0x0e);

// Draws text left-aligned and vertically centred from x, and moves x on by
// its advance.
void run(QPainter& painter, int& x, int height, const QString& text, bool bold, const QColor& colour)
{
    // The 400 pixels only bound the drawing; x moves by the measured width, so the next run
    // follows directly and the callers add their own gaps.
    const QFont font = theme::uiFont(12, bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(x, 1, 400, height - 1), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += QFontMetrics(font).horizontalAdvance(text);
}

// Gives the first rectangle that holds the point, or -1. The index is only meaningful together
// with the chip list of the same paint.
int indexAt(const QList<QRect>& rects, const QPoint& point)
{
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point))
            return int(i);
    }
    return -1;
}

QPoint rounded(const QPointF& point)
{
    // Rounds to the nearest pixel instead of cutting off, so 9.6 becomes 10.
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

} // namespace

StatusBarView::StatusBarView(RenderEngine& renderEngine, const QString& formatText, QWidget* parent)
    : QWidget(parent)
    , renderEngine_(renderEngine)
    , formatText_(formatText)
{
    setFixedHeight(22);
    // Without tracking, move events would come only while a button is held, and neither the hover
    // highlight nor the hand cursor would follow the pointer.
    setMouseTracking(true);
    rendererText_ = tr("렌더러: %1").arg(renderEngine_.compositor().name());
    connect(&sampleTimer_, &QTimer::timeout, this, &StatusBarView::sample);
    sampleTimer_.start(1000);
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, this, [this] {
        // showMessage() starts the timer for an empty text too; there is then nothing to clear or
        // repaint.
        if (message_.isEmpty())
            return;
        message_.clear();
        update();
    });
    // The first sample only sets the monitor's baseline (and counts the cpus).
    cpus_ = cpuMonitor_.sample().cpus;
}

// The two parts are independent, so both can show at once. With counts of 5 and 5, 41.6 ms and
// 88.2 %, the parts end in "42 ms" and "88 %"; with a count of 4 the part is left out, and with
// neither the result is empty.
QString StatusBarView::alertText(int slowRenderCount, double renderMs, int highCpuCount, double load)
{
    QStringList parts;
    if (slowRenderCount > kBadSamples)
        parts << tr("GPU 경고: 렌더 시간 %1 ms").arg(std::lround(renderMs));
    if (highCpuCount > kBadSamples)
        parts << tr("CPU 경고: %1 %").arg(std::lround(load));
    return parts.join(QStringLiteral("  "));
}

QList<StatusBarView::Figure> StatusBarView::figures(double fps, double renderMs, double gpuMs, const GpuStats& gpu,
                                                    double processCpu, double totalCpu, int cpus)
{
    QList<Figure> out;
    out.append({QStringLiteral("FPS:"), QString::number(std::lround(fps))});
    // One decimal below 1 ms, none from there on: 0.42 gives "0.4 ms" and 12.6 gives "13 ms".
    out.append({tr("렌더 시간:"), QStringLiteral("%1 ms").arg(renderMs, 0, 'f', renderMs < 1.0 ? 1 : 0)});
    if (gpuMs >= 0.0)
        out.append({QStringLiteral("GPU:"), QStringLiteral("%1 ms").arg(gpuMs, 0, 'f', 1)});
    QString memory = QStringLiteral("-");
    // A negative usage or a budget below 1 leaves the dash, which also keeps the division below
    // away from zero.
    if (gpu.memoryUsed >= 0 && gpu.memoryBudget >= 1) {
        // The share is never shown below 1 %: 2 of 1000 units is 0.2, rounds to 0 and is raised to
        // 1. The product is formed in double, so large byte counts cannot overflow an integer.
        const qint64 share = std::max<qint64>(std::llround(double(gpu.memoryUsed) * 100.0 / double(gpu.memoryBudget)), 1);
        memory = QStringLiteral("%1%").arg(share);
    }
    out.append({tr("GPU 메모리:"), memory});
    out.append({QStringLiteral("CPU ZEVO:"), platform::cpuShareText(processCpu, cpus)});
    out.append({tr("전체:"), QStringLiteral("%1 %").arg(std::lround(totalCpu))});
    return out;
}

void StatusBarView::sample()
{
    const platform::CpuSample load = cpuMonitor_.sample();
    addSample(renderEngine_.averageRenderMs(), load.processPercent, load.systemPercent, load.cpus);
}

void StatusBarView::addSample(double renderMs, double processCpu, double totalCpu, int cpus)
{
    processCpu_ = processCpu;
    cpus_ = cpus;
    totalCpu_ = totalCpu;
    renderMs_ = renderMs;
    // One good sample sets the count back to 0. At one sample a second an alert therefore needs
    // about five bad seconds in a row. The counts run on while alerts are switched off, so
    // switching them on can show one at once.
    slowRenderCount_ = renderMs_ > kSlowRenderMs ? slowRenderCount_ + 1 : 0;
    highCpuCount_ = totalCpu_ > kHighLoad ? highCpuCount_ + 1 : 0;
    update();
}

void StatusBarView::showMessage(const QString& text, int ms)
{
    message_ = text;
    // Starting a running timer restarts it, so a second message gets its full time and is not cut
    // short by the first one's.
    messageTimer_.start(ms);
    update();
}

void StatusBarView::setRecordingText(const QString& text)
{
    if (text == recordingText_)
        return;
    recordingText_ = text;
    update();
}

void StatusBarView::setAlertsEnabled(bool on)
{
    alertsEnabled_ = on;
    update();
}

void StatusBarView::setNetworkVisible(bool on)
{
    if (on == networkVisible_)
        return;
    networkVisible_ = on;
    // The monitor is told at once, without waiting for a show or hide event, because switching the
    // chips does not change the bar's own visibility.
    updateNetworkDemand();
    update();
}

void StatusBarView::setNetworkMonitor(platform::net::NetworkMonitor* monitor)
{
    if (monitor == networkMonitor_)
        return;
    if (networkMonitor_) {
        // The old monitor's demand is withdrawn while it is still known here; after the assignment
        // below nothing would take it back, and it would go on working for a bar that no longer
        // listens.
        networkMonitor_->setDemand(platform::net::NetworkMonitor::Demand::Links, false);
        // Ends only the connections from this monitor to this bar; its other listeners keep
        // theirs.
        disconnect(networkMonitor_, nullptr, this, nullptr);
    }
    networkMonitor_ = monitor;
    // update() is overloaded; qOverload<>() picks the one without arguments. The pointer is a
    // QPointer, so a monitor destroyed elsewhere reads as null and the next paint shows no network
    // chips.
    if (monitor)
        connect(monitor, &platform::net::NetworkMonitor::updated, this, qOverload<>(&QWidget::update));
    updateNetworkDemand();
    update();
}

void StatusBarView::setStreamMonitor(StreamMonitor* monitor)
{
    if (monitor == streamMonitor_)
        return;
    if (streamMonitor_)
        disconnect(streamMonitor_, nullptr, this, nullptr);
    streamMonitor_ = monitor;
    if (monitor)
        connect(monitor, &StreamMonitor::updated, this, qOverload<>(&QWidget::update));
    update();
}

void StatusBarView::updateNetworkDemand()
{
    // Both conditions must hold. isVisible() is also false while a parent is hidden, and it
    // already has the new value when the show and hide events arrive, so both handlers can simply
    // call this.
    if (networkMonitor_)
        networkMonitor_->setDemand(platform::net::NetworkMonitor::Demand::Links, networkVisible_ && isVisible());
}

void StatusBarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateNetworkDemand();
}

void StatusBarView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateNetworkDemand();
}

int StatusBarView::chipAt(const QPoint& point) const
{
    return indexAt(netChipRects_, point);
}

int StatusBarView::streamChipAt(const QPoint& point) const
{
    return indexAt(streamChipRects_, point);
}

void StatusBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const theme::Palette& colours = theme::palette();
    painter.fillRect(rect(), colours.statusBar);
    painter.setPen(colours.statusLine);
    painter.drawLine(0, 0, W - 1, 0);

    // x is the running left edge: each left text starts where the one before ended, plus a gap, so
    // texts that are absent take no room.
    int x = 10;
    run(painter, x, H, formatText_, true, kFormat);
    x += 16;
    const QList<Figure> shown = figures(renderEngine_.measuredFps(), renderEngine_.averageRenderMs(),
                                        renderEngine_.averageGpuMs(), renderEngine_.compositor().gpuStats(),
                                        processCpu_, totalCpu_, cpus_);
    for (const Figure& figure : shown) {
        run(painter, x, H, figure.label + QLatin1Char(' '), true, colours.text);
        run(painter, x, H, figure.value, false, colours.text);
        x += 10;
    }
    const QString alert = alertText(slowRenderCount_, renderMs_, highCpuCount_, totalCpu_);
    if (alertsEnabled_ && !alert.isEmpty()) {
        x += 6;
        run(painter, x, H, alert, true, kAlert);
        x += 10;
    }
    if (!recordingText_.isEmpty()) {
        x += 6;
        run(painter, x, H, QStringLiteral("● ") + recordingText_, true, kRecording.lighter(140));
        x += 10;
    }
    // X is fixed from here on: the chips and the message may use only what lies to its right.
    const int X = x;
    leftTextsEnd_ = X;

    streamChips_.clear();
    if (streamMonitor_)
        streamChips_ = StreamChips::chipsFor(*streamMonitor_, networkMonitor_.data());
    // Room kept free for the stream chips before the network chips are laid out, so that at least
    // their summary still fits. With a summary 60 wide, reserve is 95 and the network group gets
    // at most W - X - 96; its left edge is then at X + 86 or further right, and the stream layout
    // below gets that minus X minus 26, which is 60.
    const int reserve = streamChips_.isEmpty() ? 25 : StreamChips::groupWidth(streamChips_, StreamChips::Level::Summary) + 35;

    // Everything the last paint left is cleared first, so that a group not drawn this time can no
    // longer be hit by the pointer.
    netChips_.clear();
    netChipRects_.clear();
    netLayout_ = netui::ChipLayout();
    networkRect_ = QRect();
    unitRect_ = QRect();
    if (networkMonitor_ && networkVisible_) {
        const qint64 last = networkMonitor_->tracker.lastUpdate;
        // Before the monitor's first update there is no time to measure from, so the present
        // monotonic time stands in.
        const qint64 t = last >= 1 ? last : platform::net::monotonicMsecs();
        for (const netui::Chip& chip : netui::chipsFor(networkMonitor_->tracker.links, networkMonitor_->slotMap, t)) {
            // Inactive chips are dropped before the layout, so the chip list, the layout and the
            // rectangles share one index.
            if (chip.active)
                netChips_.append(chip);
        }
        netLayout_ = netui::layoutChips(int(netChips_.size()), W - 1 - X - reserve, H,
                                        QFontMetrics(netui::labelFont()), QFontMetrics(netui::digitFont()),
                                        lastNetLevel_);
        // Hidden is not stored as the last level, so the next layout is given the last level that
        // was really shown.
        if (netLayout_.level == netui::Level::Hidden) {
            netChips_.clear();
        } else {
            lastNetLevel_ = netLayout_.level;
            // The layout starts at 0 and is moved right as a whole, ending 10 pixels before the
            // edge. With W 1280 and a width of 300, O is 970 and the group covers 970 to 1269.
            const int O = W - 10 - netLayout_.width;
            for (qsizetype i = 0; i < netLayout_.chips.size() && i < netChips_.size(); ++i) {
                const QRect chipRect = netLayout_.chips[i].translated(O, 0);
                netui::paintChip(painter, netChips_[i], chipRect, netLayout_.level, i == hoveredNetChip_);
                netChipRects_.append(chipRect);
            }
            if (netLayout_.unit.isValid()) {
                unitRect_ = netLayout_.unit.translated(O, 0);
                netui::paintUnit(painter, unitRect_);
            }
            // A QRect made of two points includes both, hence the - 1. The group starts at y 1,
            // below the separator line, and includes the gaps between its chips.
            networkRect_ = QRect(QPoint(O, 1), QPoint(O + netLayout_.width - 1, H - 1));
        }
    }

    streamChipRects_.clear();
    streamLayout_ = StreamChips::Layout();
    streamRect_ = QRect();
    if (!streamChips_.isEmpty()) {
        // The stream group ends against the network group, or against the window's edge when that
        // is not shown; this is why the network group has to be placed first.
        const int E = networkRect_.isNull() ? W : networkRect_.left();
        streamLayout_ = StreamChips::layout(streamChips_, E - X - 26, H, lastStreamLevel_);
        if (streamLayout_.level != StreamChips::Level::Hidden) {
            lastStreamLevel_ = streamLayout_.level;
            const int P = E - 10 - streamLayout_.width;
            for (qsizetype i = 0; i < streamLayout_.rects.size(); ++i) {
                const QRect chipRect = streamLayout_.rects[i].translated(P, 0);
                streamChipRects_.append(chipRect);
                // In the summary level the chips are painted as one, from the whole list.
                if (streamLayout_.level == StreamChips::Level::Summary)
                    StreamChips::paintSummary(painter, streamChips_, chipRect, i == hoveredStreamChip_);
                else if (i < streamChips_.size())
                    StreamChips::paint(painter, streamChips_[i], chipRect, streamLayout_.level,
                                       i == hoveredStreamChip_);
            }
            streamRect_ = QRect(QPoint(P, 1), QPoint(P + streamLayout_.width - 1, H - 1));
        }
    }

    messageRect_ = QRect();
    if (!message_.isEmpty()) {
        // The message ends 10 pixels before the leftmost group shown, or 30 before the edge when
        // there is none. With W 1280, X 900 and no groups, M is 1250 and S is 330.
        const int M = !streamRect_.isNull()    ? streamRect_.left() - 10
                      : !networkRect_.isNull() ? networkRect_.left() - 10
                                               : W - 30;
        const int S = M - (X + 20);
        // With less than 21 pixels the message is not drawn and messageRect_ stays null; a longer
        // text than the room is cut with an ellipsis.
        if (S >= 21) {
            const QFont font = theme::uiFont(12, true);
            painter.setFont(font);
            painter.setPen(kMessage);
            messageRect_ = QRect(X + 20, 1, S, H - 1);
            painter.drawText(messageRect_, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(font).elidedText(message_, Qt::ElideRight, S));
        }
    }
}

bool StatusBarView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint p = help->pos();
    // Goes from the particular to the general: a chip, then the rest of the network group, then
    // the whole bar, whose tooltip names the renderer. The rectangle passed along makes Qt hide
    // the tooltip once the pointer leaves it.
    if (const int i = streamChipAt(p); i >= 0) {
        QString tip;
        if (streamLayout_.level == StreamChips::Level::Summary) {
            // The summary stands for all the streams, so its tooltip joins theirs with a blank
            // line between.
            QStringList tips;
            for (const StreamChips::Chip& chip : std::as_const(streamChips_))
                tips << chip.tooltip;
            tip = tips.join(QStringLiteral("\n\n"));
        } else if (i < streamChips_.size()) {
            tip = streamChips_[i].tooltip;
        }
        QToolTip::showText(help->globalPos(), tip, this, streamChipRects_[i]);
    } else if (const int n = chipAt(p); n >= 0 && n < netChips_.size()) {
        QToolTip::showText(help->globalPos(), netChips_[n].tooltip, this, netChipRects_[n]);
    } else if (networkRect_.contains(p)) {
        QToolTip::showText(help->globalPos(), tr("네트워크 상태 창 열기"), this, networkRect_);
    } else {
        QToolTip::showText(help->globalPos(), rendererText_, this, rect());
    }
    return true;
}

void StatusBarView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = rounded(event->position());
    if (event->button() == Qt::LeftButton) {
        if (const int i = streamChipAt(p); i >= 0) {
            // In the summary the index says nothing about a stream, so the slot is replaced by
            // that of the first chip with the worst health. Of two equally bad streams the one
            // earlier in the list is opened.
            int slot = i < streamChips_.size() ? streamChips_[i].slot : -1;
            if (streamLayout_.level == StreamChips::Level::Summary) {
                const streamhealth::Health worst = StreamChips::worst(streamChips_);
                for (const StreamChips::Chip& chip : std::as_const(streamChips_)) {
                    if (chip.health == worst) {
                        slot = chip.slot;
                        break;
                    }
                }
            }
            // A chip without a slot emits nothing, but the click is still used up and does not
            // reach the network group or the parent.
            if (slot >= 0)
                emit streamClicked(slot);
            event->accept();
            return;
        }
        if (networkRect_.contains(p)) {
            emit networkClicked();
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void StatusBarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = rounded(event->position());
    // The hand cursor covers the whole network group because a click anywhere in it counts, but
    // only a chip directly under the pointer is highlighted.
    const int net = networkRect_.contains(p) ? chipAt(p) : -1;
    const int stream = streamChipAt(p);
    setCursor(networkRect_.contains(p) || stream >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the highlighted chip changes, not on each move of the mouse.
    if (net != hoveredNetChip_ || stream != hoveredStreamChip_) {
        hoveredNetChip_ = net;
        hoveredStreamChip_ = stream;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void StatusBarView::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the highlight has to be taken back
    // here.
    if (hoveredNetChip_ != -1 || hoveredStreamChip_ != -1) {
        hoveredNetChip_ = -1;
        hoveredStreamChip_ = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

} // namespace tolv::ui

#include "moc_statusbarview.cpp"
