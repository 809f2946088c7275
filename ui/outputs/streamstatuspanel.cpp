/*
 * Draws one row for each stream slot that is not off, with a health dot, name, badge, rate and
 * running time, and reports clicks on it. The figures come from a StreamMonitor, either one handed
 * in or a private one the panel makes for itself. Each updated() signal rebuilds rows_, and
 * painting, tooltips and hit tests then work from those copies. The widget's height and the number
 * of rows select one of four densities, and rowRect gives the geometry that both drawing and mouse
 * handling use, so the two cannot drift apart.
 */
#include "ui/outputs/streamstatuspanel.h"

#include "engine/engine.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/outputs/netchips.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

using streamhealth::Health;
using streamhealth::Issue;

namespace {

// Shared by dots, badges and the dropped-frame mark. Red is also the face of the LIVE badge, so
// the dot, not the badge, tells whether a stream is healthy.
const QColor kGood(0x3c, 0xd2, 0x6e);
const QColor kAmber(0xee, 0x88, 0x0e);
const QColor kRed(0xff, 0x2d, 0x3d);
const QColor kDarkText(0x0b, 0x0d, 0x0f);

QFont nameFont()
{
    return theme::uiFont(11, true);
}

QFont numberFont()
{
    return theme::uiFont(10);
}

QFont badgeFont()
{
    return theme::uiFont(9, true);
}

// The badge of a running status: text, face and text colour.
struct Badge {
    QString text;
    QColor face;
    QColor ink;
};

// Off yields an empty badge; paintFull checks the text before drawing, so no empty box appears.
Badge badgeFor(StreamStatus status)
{
    switch (status) {
    case StreamStatus::Connecting:
        return {StreamStatusPanel::tr("연결 중"), kAmber, kDarkText};
    case StreamStatus::Reconnecting:
        return {StreamStatusPanel::tr("재연결"), kAmber, kDarkText};
    case StreamStatus::Live:
        return {QStringLiteral("LIVE"), kRed, Qt::white};
    case StreamStatus::Error:
        return {StreamStatusPanel::tr("오류"), kRed, Qt::white};
    case StreamStatus::Off:
        break;
    }
    return {};
}

// Service and label in one string for the compact row, which elides them together; the full row
// draws them separately in two fonts.
QString rowName(const StreamStatusPanel::Row& row)
{
    return row.label.isEmpty() ? row.service : QStringLiteral("%1 %2").arg(row.service, row.label);
}

// Leaves the painter without a pen and with this brush, so callers must set a pen before drawing
// text.
void drawDot(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(rect);
}

// A frame rate with no decimals when whole, else two.
QString rateText(double fps)
{
    // The tolerance absorbs floating-point noise: 60.0000001 prints as "60", while 59.94 keeps its
    // decimals.
    if (std::abs(fps - std::round(fps)) < 1e-6)
        return QString::number(qint64(std::round(fps)));
    return QString::number(fps, 'f', 2);
}

} // namespace

StreamStatusPanel::StreamStatusPanel(Engine& engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
{
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // highlight rows.
    setMouseTracking(true);
    setMonitor(nullptr);
}

// Null selects the private monitor, which is created on first need as a child of the panel.
// Handing in another monitor deletes the private one, so that it does not go on polling beside it;
// handing in the private one keeps it. A monitor from outside is neither reparented nor deleted
// here.
void StreamStatusPanel::setMonitor(StreamMonitor* monitor)
{
    // Has to come before the delete below, because monitor_ may be the private monitor that is
    // about to go.
    if (monitor_)
        disconnect(monitor_, nullptr, this, nullptr);
    if (monitor) {
        if (private_ && private_ != monitor) {
            delete private_;
            private_ = nullptr;
        }
        monitor_ = monitor;
    } else {
        if (!private_)
            private_ = new StreamMonitor(engine_, this);
        monitor_ = private_;
    }
    connect(monitor_, &StreamMonitor::updated, this, &StreamStatusPanel::rebuildRows);
    // The new monitor may not emit updated() for a while, so the rows are filled from its present
    // state at once.
    rebuildRows();
}

StreamMonitor* StreamStatusPanel::monitor() const
{
    return monitor_;
}

// Goes to whichever monitor is in use, so with a shared monitor it changes the figures for all of
// that monitor's readers.
void StreamStatusPanel::setInfoSource(StreamMonitor::InfoSource source)
{
    if (monitor_)
        monitor_->setInfoSource(std::move(source));
}

void StreamStatusPanel::refreshNow(qint64 now)
{
    if (monitor_)
        monitor_->refreshNow(now);
}

// Copies what the rows need out of the monitor, tooltips included, so the later paint and mouse
// events do not depend on the monitor's slots.
void StreamStatusPanel::rebuildRows()
{
    QList<Row> rows;
    if (monitor_) {
        const StreamingConfig& streaming = engine_.settings().outputs.config.streaming;
        for (int n : monitor_->activeSlots()) {
            const StreamMonitor::Slot& slot = monitor_->slot(n);
            Row row;
            row.slot = n;
            row.health = slot.verdict.health;
            row.issue = slot.verdict.issue;
            row.status = slot.status;
            row.service = slot.service;
            row.label = slot.label;
            row.elapsedMs = slot.info.elapsedMs;
            row.kbps = slot.info.kbps;
            // The total of the whole run, so the number does not fall back when a reconnect
            // restarts the connection's own counter. The tooltip shows that counter instead, and
            // the two can differ.
            row.droppedFrames = slot.droppedTotal;
            row.tooltip = tooltipFor(n, slot.info, slot.verdict, streaming.streamSlots[size_t(n)]);
            rows.append(row);
        }
    }
    rows_ = rows;
    // The list may have become shorter under the pointer; an index past its end would highlight a
    // row that is gone.
    if (hovered_ >= rows_.size())
        hovered_ = -1;
    update();
}

// Takes the roomiest layout that fits. Three rows need 96 pixels for Full and 52 for Compact, so a
// height of 60 gives Compact, 20 gives Summary and 15 draws nothing.
StreamStatusPanel::Density StreamStatusPanel::density() const
{
    if (rows_.isEmpty())
        return Density::None;
    const int h = height();
    if (h >= neededHeight(Density::Full))
        return Density::Full;
    if (h >= neededHeight(Density::Compact))
        return Density::Compact;
    if (h >= 16)
        return Density::Summary;
    return Density::None;
}

// Row heights plus the gaps between them, 2 pixels in Compact and 3 in Full. The gaps must match
// the strides of 18 and 33 in rowRect, or the last row would not end at this height. The lower
// bounds cover an empty list, where the sums turn negative.
int StreamStatusPanel::neededHeight(Density density) const
{
    const int n = int(rows_.size());
    switch (density) {
    case Density::Summary:
        return 16;
    case Density::Compact:
        return std::max(16, 16 * n + 2 * (n - 1));
    case Density::Full:
        return std::max(30, 30 * n + 3 * (n - 1));
    case Density::None:
        break;
    }
    return 0;
}

// Summary has a single line for all rows and ignores the index. In Full, row 2 starts at 66 and
// takes 30 pixels, which ends at the 96 that neededHeight gives for three rows.
QRect StreamStatusPanel::rowRect(int index, Density density) const
{
    switch (density) {
    case Density::Summary:
        return QRect(0, 0, width(), 16);
    case Density::Compact:
        return QRect(0, 18 * index, width(), 16);
    case Density::Full:
        return QRect(0, 33 * index, width(), 30);
    case Density::None:
        break;
    }
    return {};
}

// Answers -1 in the gaps too: in Full, y = 31 lies below row 0 (0 to 29) and above row 1 (from
// 33). In Summary the one line is index 0, whatever the number of streams.
int StreamStatusPanel::rowAt(const QPoint& point) const
{
    const Density d = density();
    if (d == Density::None)
        return -1;
    const int count = d == Density::Summary ? 1 : int(rows_.size());
    for (int i = 0; i < count; ++i) {
        if (rowRect(i, d).contains(point))
            return i;
    }
    return -1;
}

QString StreamStatusPanel::tooltipFor(int slot, const StreamMonitor::Info& info, const streamhealth::Verdict& verdict,
                                      const StreamDestination& destination) const
{
    QStringList lines;
    const QString target = destination.label.isEmpty()
                               ? destination.destination
                               : QStringLiteral("%1 · %2").arg(destination.destination, destination.label);
    // Slots count from 0 inside the program and from 1 in the text.
    lines << tr("송출 %1: %2").arg(slot + 1).arg(target);
    lines << tr("상태: %1").arg(issueText(verdict.issue));

    // Only where the stream goes: scheme, host and port; never the path,
    // the stream key, the query or credentials.
    const QUrl url(info.url.isEmpty() ? destination.url : info.url);
    // An address that cannot be parsed or has no host gets no line at all, rather than being shown
    // raw with whatever it contains.
    if (url.isValid() && !url.host().isEmpty()) {
        // QUrl::host() returns an IPv6 address without its brackets; they are put back so that the
        // port stays distinguishable, "::1" becoming "[::1]".
        const QString host = url.host().contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(url.host()) : url.host();
        QString address = url.scheme() + QStringLiteral("://") + host;
        // QUrl::port() is -1 when the address names no port, and then none is shown.
        if (url.port() >= 1)
            address += QStringLiteral(":%1").arg(url.port());
        lines << tr("주소: %1").arg(address);
    }
    if (!info.encoder.isEmpty())
        lines << tr("인코더: %1").arg(info.encoder);

    const StreamQuality& quality = engine_.settings().outputs.config.streaming.effectiveQuality(slot);
    double fps = engine_.settings().display.frameRate;
    // With a cap of 30 a display rate of 60 is shown as 30. The margin of 1 keeps a rate just
    // above the cap from being halved, and a cap of 0 leaves the rate alone.
    if (quality.maxFps > 0 && fps > quality.maxFps + 1)
        fps /= 2;
    lines << tr("화면: %1x%2, %3 fps, 목표 %4 kb/s (영상 %5 + 오디오 %6)")
                 .arg(quality.width)
                 .arg(quality.height)
                 .arg(rateText(fps))
                 .arg(quality.videoKbps + quality.audioKbps)
                 .arg(quality.videoKbps)
                 .arg(quality.audioKbps);
    // tr() fills %n from queuedFrames and picks the plural form by it; the numbered places are
    // filled by the arg calls afterwards.
    lines << tr("전송률: %1 · 버린 프레임: %2 · 대기열: %n프레임", nullptr, info.queuedFrames)
                 .arg(bitrateText(info.kbps))
                 .arg(info.droppedFrames);
    lines << tr("재연결: %1번").arg(info.reconnects);
    if (!info.lastError.isEmpty())
        lines << tr("마지막 오류: %1").arg(info.lastError);
    lines << tr("클릭: 송출 설정 열기");
    return lines.join(QLatin1Char('\n'));
}

QString StreamStatusPanel::bitrateText(double kbps)
{
    if (kbps < 0)
        return QStringLiteral("-");
    if (kbps < 999.5)
        return QStringLiteral("%1 kb/s").arg(qint64(kbps + 0.5));
    return QStringLiteral("%1 Mb/s").arg(kbps / 1000.0, 0, 'f', kbps < 99950 ? 1 : 0);
}

// Pads the minutes below an hour, so 307000 is "05:07" where durationText gives "5:07"; the width
// then stays the same for the whole first hour. From 3600000 on both give the same text.
QString StreamStatusPanel::elapsedText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2")
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return StreamMonitor::durationText(ms);
}

QColor StreamStatusPanel::healthColour(Health health)
{
    switch (health) {
    case Health::Good:
        return kGood;
    case Health::Warning:
        return kAmber;
    case Health::Bad:
        return kRed;
    case Health::Off:
        break;
    }
    return theme::palette().textDisabled;
}

// StreamMonitor puts these texts into its Unstable events as well, so a change here shows up in
// the event log. The limits they name, such as 3 seconds, 16 kb/s and 80%, are plain words and do
// not follow a change of the tracker's limits.
QString StreamStatusPanel::issueText(Issue issue)
{
    switch (issue) {
    case Issue::None:
        return tr("정상");
    case Issue::Connecting:
        return tr("연결 중");
    case Issue::Backlog:
        return tr("보내는 속도가 만드는 속도를 못 따라감 (대기열이 3초 넘게 쌓임)");
    case Issue::EncoderBacklog:
        return tr("만드는 속도가 들어오는 프레임을 못 따라감 (대기열이 3초 넘게 쌓이고, 보내기에는 그 절반도 걸리지 않음)");
    case Issue::DroppedFrames:
        return tr("최근 5초 안에 버린 프레임이 있음");
    case Issue::NoData:
        return tr("데이터가 나가지 않음 (4초 넘게 16 kb/s 미만)");
    case Issue::LowBitrate:
        return tr("전송률이 목표의 80% 미만 (3초 넘게)");
    case Issue::Reconnecting:
        return tr("다시 연결하는 중");
    case Issue::Error:
        return tr("오류로 멈춤");
    }
    return {};
}

bool StreamStatusPanel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int i = rowAt(help->pos());
    // Between rows an open tooltip is taken down, and returning true keeps the base class from
    // handling the event again.
    if (i < 0 || i >= rows_.size()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QString text = rows_[i].tooltip;
    // The single summary line stands for every stream, so it shows all the tooltips, separated by
    // blank lines.
    if (density() == Density::Summary) {
        QStringList all;
        for (const Row& row : std::as_const(rows_))
            all << row.tooltip;
        text = all.join(QStringLiteral("\n\n"));
    }
    // Passing the row's rectangle makes Qt hide the tooltip once the pointer leaves that row.
    QToolTip::showText(help->globalPos(), text, this, rowRect(i, density()));
    return true;
}

void StreamStatusPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int i = rowAt(event->position().toPoint());
        if (i >= 0 && i < rows_.size()) {
            // Reports the slot number, not the row index, since inactive slots have no row: with
            // slots 1 and 3 active, a click on row 1 sends 3. Presses elsewhere go to the base
            // class.
            emit streamClicked(rows_[i].slot);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void StreamStatusPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int i = rowAt(event->position().toPoint());
    // Move events come in quick succession; cursor and repaint are touched only when the pointer
    // crosses into another row or a gap.
    if (i != hovered_) {
        hovered_ = i;
        setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void StreamStatusPanel::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the highlight has to be cleared here.
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void StreamStatusPanel::paintEvent(QPaintEvent*)
{
    const Density d = density();
    if (rows_.isEmpty() || d == Density::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const theme::Palette& colours = theme::palette();
    const int count = d == Density::Summary ? 1 : int(rows_.size());
    for (int i = 0; i < count; ++i) {
        const QRect rect = rowRect(i, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(i == hovered_ ? colours.buttonHover : colours.cell);
        painter.drawRoundedRect(rect, 3, 3);
        if (d == Density::Full)
            paintFull(painter, rows_[i], rect);
        else if (d == Density::Compact)
            paintCompact(painter, rows_[i], rect);
        else
            paintSummary(painter, rect);
    }
}

// The upper line is laid out from the right: the dropped-frame count takes its width first, then
// the service name gets what is left, then the label. The lower line holds the badge and, for a
// Live stream, the running time and the rate.
void StreamStatusPanel::paintFull(QPainter& painter, const Row& row, const QRect& rect) const
{
    const theme::Palette& colours = theme::palette();
    const int L = rect.left();
    const int T = rect.top();
    const int R = rect.right();
    drawDot(painter, QRectF(L + 5, T + 5.5, 7, 7), healthColour(row.health));

    const QFont numbers = numberFont();
    const QFontMetrics numberMetrics(numbers);
    // Right limit of the free space on the upper line; it moves left as the count and its mark are
    // placed.
    int end = R - 5;
    if (row.droppedFrames > 0) {
        const QString count = QString::number(row.droppedFrames);
        const int w = netui::tabularAdvance(numberMetrics, count);
        painter.setFont(numbers);
        painter.setPen(kAmber);
        // QRect includes its right edge, hence the + 1: the box from R - 6 - w + 1 to R - 6 is
        // exactly w pixels wide.
        netui::drawTabular(painter, QRect(QPoint(R - 6 - w + 1, T + 2), QPoint(R - 6, T + 14)), count);
        end -= w;
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAmber);
        // A small triangle pointing down, just left of the number; end has already been moved past
        // the digits, and the 12 pixels taken next cover the mark and its margin.
        painter.drawPolygon(QPolygonF({QPointF(end - 8, T + 6), QPointF(end - 2, T + 6), QPointF(end - 5, T + 11)}));
        end -= 12;
    }

    const QFont bold = nameFont();
    const QFontMetrics boldMetrics(bold);
    const int nameRoom = end - (L + 17);
    int nameWidth = 0;
    if (nameRoom > 0) {
        const QString name = boldMetrics.elidedText(row.service, Qt::ElideRight, nameRoom);
        nameWidth = boldMetrics.horizontalAdvance(name);
        painter.setFont(bold);
        painter.setPen(colours.text);
        painter.drawText(QRect(QPoint(L + 17, T + 2), QPoint(end, T + 14)), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    if (!row.label.isEmpty()) {
        const int x = L + 17 + nameWidth + 4;
        const int room = end - x;
        // In 10 pixels or less hardly more than an ellipsis would fit, so the label is left out. A
        // long service name can also make the room negative.
        if (room > 10) {
            const QFont regular = theme::uiFont(11);
            const QFontMetrics metrics(regular);
            painter.setFont(regular);
            painter.setPen(colours.textDim);
            painter.drawText(QRect(QPoint(x, T + 2), QPoint(end, T + 14)), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(row.label, Qt::ElideRight, room));
        }
    }

    const Badge badge = badgeFor(row.status);
    const QFont badgeText = badgeFont();
    const int textWidth = QFontMetrics(badgeText).horizontalAdvance(badge.text);
    if (!badge.text.isEmpty()) {
        const QRectF face(L + 5, T + 16, textWidth + 6, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge.face);
        painter.drawRoundedRect(face, 2, 2);
        painter.setFont(badgeText);
        painter.setPen(badge.ink);
        painter.drawText(face, Qt::AlignCenter, badge.text);
    }

    if (row.status != StreamStatus::Live)
        return;
    painter.setFont(numbers);
    // The badge ends at L + textWidth + 11; 4 more pixels are the gap before the time.
    const int S = L + textWidth + 15;
    int E = R - 5;
    // Measured from sample texts rather than the current value, so the columns stay put while the
    // digits change.
    const int box = std::max(netui::tabularAdvance(numberMetrics, QStringLiteral("00.0 Mb/s")),
                             netui::tabularAdvance(numberMetrics, QStringLiteral("000 kb/s")));
    // The rate has priority over the time. With L 0, R 119, a badge text of 20 and a box of 50, S
    // is 35 and the rate fits; E then drops to 60, and the 25 pixels left are too few for a time
    // box of 28. If the rate does not fit, E stays and the time may use the whole space.
    if (E - box >= S) {
        painter.setPen(colours.textDim);
        netui::drawTabular(painter, QRect(R - 6 - box + 1, T + 16, box, 12), bitrateText(row.kbps));
        E = R - box - 9;
    }
    const int timeBox = netui::tabularAdvance(
        numberMetrics, row.elapsedMs >= 3600000 ? QStringLiteral("0:00:00") : QStringLiteral("00:00"));
    if (E - S >= timeBox) {
        painter.setPen(colours.text);
        netui::drawTabular(painter, QRect(S, T + 16, timeBox, 12), elapsedText(row.elapsedMs));
    }
}

// The rate of a Live stream keeps its fixed box on the right and the name is elided into the rest;
// other states have no rate, so the name runs to the edge.
void StreamStatusPanel::paintCompact(QPainter& painter, const Row& row, const QRect& rect) const
{
    const theme::Palette& colours = theme::palette();
    const int L = rect.left();
    const int R = rect.right();
    drawDot(painter, QRectF(L + 5, rect.top() + (rect.height() - 7) / 2.0, 7, 7), healthColour(row.health));
    int nameEnd = R - 5;
    if (row.status == StreamStatus::Live) {
        const QFont numbers = numberFont();
        const int box = netui::tabularAdvance(QFontMetrics(numbers), QStringLiteral("00.0 Mb/s"));
        const QRect boxRect(R - 6 - box + 1, rect.top(), box, rect.height());
        painter.setFont(numbers);
        painter.setPen(colours.textDim);
        netui::drawTabular(painter, boxRect, bitrateText(row.kbps));
        nameEnd = boxRect.left() - 4;
    }
    const QFont bold = nameFont();
    const int room = nameEnd - (L + 17);
    if (room <= 0)
        return;
    painter.setFont(bold);
    painter.setPen(colours.text);
    painter.drawText(QRect(QPoint(L + 17, rect.top()), QPoint(nameEnd, rect.bottom())), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(rowName(row), Qt::ElideRight, room));
}

void StreamStatusPanel::paintSummary(QPainter& painter, const QRect& rect) const
{
    const theme::Palette& colours = theme::palette();
    // The largest health number wins, which relies on Health being numbered 1 to 3 in rising
    // severity. Other values are passed over, and with none in that range the dot is drawn for
    // Health(0).
    int worst = 0;
    for (const Row& row : rows_) {
        const int h = int(row.health);
        if (h >= 1 && h <= 3)
            worst = std::max(worst, h);
    }
    const int L = rect.left();
    drawDot(painter, QRectF(L + 5, rect.top() + (rect.height() - 7) / 2.0, 7, 7), healthColour(Health(worst)));
    const QFont bold = nameFont();
    // From the text's start at L + 17 to 5 pixels before the right edge, which makes 22 in all.
    const int room = rect.right() - L - 22;
    if (room <= 0)
        return;
    painter.setFont(bold);
    painter.setPen(colours.text);
    painter.drawText(QRect(L + 17, rect.top(), room, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(tr("송출 %n개", nullptr, int(rows_.size())), Qt::ElideRight, room));
}

PanelKind streamStatusPanelKind()
{
    // This is a free function without the class's tr(), so it names the translation context
    // itself; the string must match the class's full name or the title stays untranslated. A panel
    // made here starts on its private monitor until setMonitor is called.
    return {QStringLiteral("streamStatus"), QCoreApplication::translate("tolv::ui::StreamStatusPanel", "송출 상태"),
            [](PanelContext& context, QWidget* parent) -> QWidget* {
                return new StreamStatusPanel(context.engine(), parent);
            }};
}

} // namespace tolv::ui

#include "moc_streamstatuspanel.cpp"
