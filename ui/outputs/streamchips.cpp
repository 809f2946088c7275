/*
 * Turns the stream monitor's slots into chips for a strip of the status bar, decides how much of
 * each chip fits a given width, and paints the result. chipsFor takes a snapshot of texts and
 * figures, layout measures it and returns a level with rectangles, and paint or paintSummary draws
 * into those rectangles at that level. Measuring and painting share partsOf and Parts::at, so a
 * changed gap or part has to change in Parts::width and in paint together. Nothing is remembered
 * between calls; the caller passes the previous level back into layout.
 */
#include "ui/outputs/streamchips.h"

#include "platform/net/networkmonitor.h"
#include "ui/outputs/netchips.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tolv::ui {

using streamhealth::Health;
using streamhealth::Issue;

namespace {

const QColor kAmber(0xee, 0x88, 0x0e);
const QColor kRed(0xff, 0x2d, 0x3d);

QFont badgeFont()
{
    return theme::uiFont(9, true);
}

// Measured by partsOf and drawn by paint, so both must take the word from here to agree in every
// translation.
QString dropsWord()
{
    return StreamChips::tr("끊김");
}

// The fonts' metrics of one measuring or painting pass.
struct Metrics {
    QFontMetrics name{StreamChips::nameFont()};
    QFontMetrics digit{StreamChips::digitFont()};
    QFontMetrics badge{badgeFont()};
};

// The widths of a chip's parts at a level; 0 for a part it leaves out.
struct Parts {
    int badge = 0;
    int name = 0;
    int state = 0;
    int bitrate = 0;
    int drops = 0;
    int elapsed = 0;

    // The parts a leaner level keeps.
    Parts at(StreamChips::Level level) const
    {
        // Summary and Hidden also end up without time and bitrate here; groupWidthOf handles those
        // two levels before it asks for parts.
        Parts p = *this;
        if (level != StreamChips::Level::Full)
            p.elapsed = 0;
        if (level != StreamChips::Level::Full && level != StreamChips::Level::NoElapsed)
            p.bitrate = 0;
        return p;
    }
    int width() const
    {
        // The dot takes 18 px, a badge adds its width and a 5 px gap, each further part brings 8
        // px before it, and 6 px close the chip. A badge of 30, a name of 60 and drops of 50 give
        // 53 + 60 + 58 + 6 = 177.
        return (badge > 0 ? badge + 23 : 18) + name + (state > 0 ? state + 8 : 0) + (bitrate > 0 ? bitrate + 8 : 0) +
               (drops > 0 ? drops + 8 : 0) + (elapsed > 0 ? elapsed + 8 : 0) + 6;
    }
};

// Every part of the chip, as the richest level shows it.
Parts partsOf(const StreamChips::Chip& chip, const Metrics& m)
{
    Parts parts;
    const bool live = chip.status == StreamStatus::Live;
    parts.name = m.name.horizontalAdvance(chip.name);
    parts.state = netui::tabularAdvance(m.name, chip.stateText);
    // A slot that is not Live has no badge, rate, drops or time, so its chip is just dot, name and
    // state.
    if (live) {
        parts.badge = m.badge.horizontalAdvance(QStringLiteral("LIVE")) + 6;
        // Room is kept for the wider of two sample texts instead of the current rate, so the chip
        // keeps its width while the rate changes.
        parts.bitrate = std::max(netui::tabularAdvance(m.digit, QStringLiteral("00.0 Mb/s")),
                                 netui::tabularAdvance(m.digit, QStringLiteral("000 kb/s")));
        // Counts up to 9999 share four digit cells, so the chips to the right stay put as drops
        // add up; 12345 widens the chip to five cells.
        const QString count = QString::number(chip.droppedTotal);
        parts.drops = m.digit.horizontalAdvance(dropsWord()) +
                      netui::tabularAdvance(m.digit, count.size() > 4 ? count : QStringLiteral("0000")) + 3;
        parts.elapsed =
            netui::tabularAdvance(m.digit, chip.longElapsed ? QStringLiteral("0:00:00") : QStringLiteral("00:00"));
    }
    return parts;
}

int groupWidthOf(const QList<StreamChips::Chip>& chips, const QList<Parts>& parts, StreamChips::Level level,
                 const Metrics& m)
{
    if (level == StreamChips::Level::Hidden || chips.isEmpty())
        return 0;
    // The 24 px are the 18 px dot area and the 6 px right margin, as in Parts::width.
    if (level == StreamChips::Level::Summary)
        return m.name.horizontalAdvance(StreamChips::summaryText(chips)) + 24;
    // One gap of 4 px between neighbours, the same step layout uses: three chips of 100 px take
    // 308 px.
    int width = 4 * int(chips.size() - 1);
    for (const Parts& p : parts)
        width += p.at(level).width();
    return width;
}

QList<Parts> partsOf(const QList<StreamChips::Chip>& chips, const Metrics& m)
{
    QList<Parts> parts;
    parts.reserve(chips.size());
    for (const StreamChips::Chip& chip : chips)
        parts.append(partsOf(chip, m));
    return parts;
}

// Any value outside 1 to 3 counts as 0. worst takes the maximum and casts it back to Health, so
// larger numbers must stand for worse states.
int rank(Health health)
{
    const int h = int(health);
    return h >= 1 && h <= 3 ? h : 0;
}

// A warning alarms only on a Live stream, so one that is still connecting gets no amber frame; Bad
// alarms in any status.
bool alarmed(Health health, StreamStatus status)
{
    return health == Health::Bad || (health == Health::Warning && status == StreamStatus::Live);
}

void paintBackground(QPainter& painter, const QRect& rect, Health health, bool alarm, bool hovered)
{
    // The half pixel puts the 1 px outline on pixel centres, which keeps it sharp under
    // antialiasing.
    const QRectF frame = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (health == Health::Bad && alarm) {
        QColor fill = kRed;
        fill.setAlpha(hovered ? 60 : 38);
        painter.setBrush(fill);
        painter.setPen(QPen(kRed, 1));
    } else {
        painter.setBrush(QColor(255, 255, 255, hovered ? 26 : 12));
        painter.setPen(alarm ? QPen(kAmber, 1) : QPen(Qt::NoPen));
    }
    painter.drawRoundedRect(frame, 2, 2);
}

void paintDot(QPainter& painter, int left, int cy, Health health)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StreamStatusPanel::healthColour(health));
    painter.drawEllipse(QRectF(left + 6, cy - 3.5, 7, 7));
}

} // namespace

QFont StreamChips::nameFont()
{
    return theme::uiFont(12, true);
}

QFont StreamChips::digitFont()
{
    return netui::digitFont();
}

QString StreamChips::linkLabel(const platform::net::NetworkMonitor* net, QString* sendRate)
{
    // Cleared before any return, so a caller that reuses its string does not show the rate of an
    // earlier link.
    if (sendRate)
        sendRate->clear();
    if (!net)
        return {};
    for (const platform::net::Link& link : net->tracker.links) {
        if (!link.present || link.state != platform::net::LinkState::Up || !link.isDefaultRoute)
            continue;
        // A negative rate leaves the string empty, and chipsFor then writes the link without a
        // send rate.
        if (sendRate && link.txRate >= 0)
            *sendRate = platform::net::singleRateText(link.txRate);
        return netui::labelFor(link.id, net->slotMap, link);
    }
    return {};
}

QList<StreamChips::Chip> StreamChips::chipsFor(const StreamMonitor& monitor, const platform::net::NetworkMonitor* net)
{
    // Down times and the one-minute drop count are measured up to the monitor's last refresh and
    // not the current clock, so they belong to the same moment as the slot data.
    const qint64 now = monitor.lastRefreshAt();
    QString sendRate;
    const QString link = linkLabel(net, &sendRate);
    QString linkLine;
    if (link.isEmpty())
        linkLine = tr("회선: -");
    else if (sendRate.isEmpty())
        linkLine = tr("회선: %1").arg(link);
    else
        linkLine = tr("회선: %1 (보내기 %2)").arg(link, sendRate);

    QList<Chip> chips;
    for (int n : monitor.activeSlots()) {
        const StreamMonitor::Slot& slot = monitor.slot(n);
        Chip chip;
        chip.slot = n;
        chip.health = slot.verdict.health;
        chip.status = slot.status;
        chip.name = slot.name();
        switch (slot.status) {
        case StreamStatus::Connecting:
            chip.stateText = tr("연결 중");
            break;
        case StreamStatus::Live:
            if (slot.verdict.health == Health::Warning && slot.verdict.issue != Issue::Connecting)
                chip.stateText = tr("불안정");
            break;
        case StreamStatus::Reconnecting:
            // A negative downSince means no start is known, and the time then counts as 0.
            chip.stateText = tr("다시 연결 중 %1")
                                 .arg(StreamMonitor::durationText(slot.downSince < 0 ? 0 : now - slot.downSince));
            break;
        case StreamStatus::Error:
            chip.stateText = tr("오류로 멈춤");
            break;
        case StreamStatus::Off:
            break;
        }
        chip.rateText = StreamStatusPanel::bitrateText(slot.info.kbps);
        chip.droppedTotal = slot.droppedTotal;
        chip.timeText = StreamStatusPanel::elapsedText(slot.info.elapsedMs);
        chip.longElapsed = slot.info.elapsedMs >= 3600000;

        QStringList lines;
        lines << tr("송출 %1 · %2").arg(n + 1).arg(chip.name);
        lines << tr("상태: %1").arg(StreamStatusPanel::issueText(slot.verdict.issue));
        if (slot.status == StreamStatus::Live)
            lines << tr("전송률 %1 / 목표 %2")
                         .arg(StreamStatusPanel::bitrateText(slot.info.kbps),
                              StreamStatusPanel::bitrateText(slot.targetKbps));
        lines << tr("끊긴 프레임 %1 (최근 1분 %2)").arg(slot.droppedTotal).arg(slot.droppedWithin(now, 60000));
        lines << tr("대기열 %1/%2").arg(slot.info.queuedFrames).arg(10);
        lines << linkLine;
        lines << tr("다시 연결: %1번").arg(slot.info.reconnects);
        // The error text is listed only while the health is Bad, so a lastError still held in
        // other states stays out of the tooltip.
        if (slot.verdict.health == Health::Bad && !slot.info.lastError.isEmpty())
            lines << tr("마지막 오류: %1").arg(slot.info.lastError);
        lines << tr("클릭: 송출 상태 창");
        chip.tooltip = lines.join(QLatin1Char('\n'));
        chips.append(chip);
    }
    return chips;
}

QString StreamChips::summaryText(const QList<Chip>& chips)
{
    if (chips.size() == 1)
        return chips.first().name;
    return tr("송출 %1곳").arg(chips.size());
}

Health StreamChips::worst(const QList<Chip>& chips)
{
    // Starts at 0, which is also the result for an empty list.
    int best = 0;
    for (const Chip& chip : chips)
        best = std::max(best, rank(chip.health));
    return Health(best);
}

int StreamChips::chipWidth(const Chip& chip, Level level)
{
    return partsOf(chip, Metrics()).at(level).width();
}

int StreamChips::groupWidth(const QList<Chip>& chips, Level level)
{
    const Metrics m;
    return groupWidthOf(chips, partsOf(chips, m), level, m);
}

StreamChips::Layout StreamChips::layout(const QList<Chip>& chips, int width, int height, Level previous)
{
    Layout result;
    if (chips.isEmpty())
        return result;
    const Metrics m;
    const QList<Parts> parts = partsOf(chips, m);
    auto groupAt = [&](Level level) { return groupWidthOf(chips, parts, level, m); };
    Level fitting = Level::Hidden;
    // Goes from the richest level to the leanest and takes the first that fits; if even the
    // summary is too wide, the default Layout goes back: Hidden, no width, no rectangles.
    for (Level level : {Level::Full, Level::NoElapsed, Level::NoBitrate, Level::Summary}) {
        if (groupAt(level) <= width) {
            fitting = level;
            break;
        }
    }
    if (fitting == Level::Hidden)
        return result;
    Level chosen = fitting;
    // Keeps chips from flickering between levels while the width wobbles. If Full needs 300 px and
    // NoElapsed was shown, 320 px stays at NoElapsed and 340 px brings Full back. Falling to a
    // leaner level happens at once, and so does coming back from Hidden.
    if (int(previous) > int(fitting) && previous != Level::Hidden && width >= groupAt(previous) &&
        width < groupAt(fitting) + 40)
        chosen = previous;
    result.level = chosen;
    result.width = groupAt(chosen);
    // The last row of the chips, inclusive. A height of 24 gives rows 3 to 21; below 16 it stays
    // at 12, so chips are at least 10 px high.
    const int y2 = height < 16 ? 12 : height - 3;
    if (chosen == Level::Summary) {
        result.rects.append(QRect(QPoint(0, 3), QPoint(result.width - 1, y2)));
        return result;
    }
    int x = 0;
    for (const Parts& p : parts) {
        const int w = p.at(chosen).width();
        result.rects.append(QRect(x, 3, w, y2 - 3 + 1));
        x += w + 4;
    }
    return result;
}

void StreamChips::paint(QPainter& painter, const Chip& chip, const QRect& rect, Level level, bool hovered)
{
    // Leaves before painter.save(), so the save below is always matched by its restore.
    if (level == Level::Summary || level == Level::Hidden)
        return;
    const theme::Palette& colours = theme::palette();
    const QFont name = nameFont();
    const QFont digit = digitFont();
    const Metrics m;
    // The level must be the one layout chose for this rectangle, otherwise the parts do not add up
    // to its width.
    const Parts p = partsOf(chip, m).at(level);
    painter.save();
    const int L = rect.left();
    const int cy = rect.top() + rect.height() / 2;
    paintBackground(painter, rect, chip.health, alarmed(chip.health, chip.status), hovered);
    paintDot(painter, L, cy, chip.health);

    int x = L + 18;
    if (p.badge > 0) {
        const QRectF face(x, cy - 6, p.badge, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRed);
        painter.drawRoundedRect(face, 2, 2);
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(face, Qt::AlignCenter, QStringLiteral("LIVE"));
        x = L + p.badge + 23;
    }
    // paintBackground and paintDot switched antialiasing on; the text below is drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int top = rect.top();
    const int h = rect.height();
    painter.setFont(name);
    painter.setPen(colours.text);
    painter.drawText(QRect(x, top, p.name, h), Qt::AlignLeft | Qt::AlignVCenter, chip.name);
    x += p.name;
    if (p.state > 0) {
        x += 8;
        painter.setPen(chip.health == Health::Bad ? kRed.lighter(135) : kAmber);
        netui::drawTabular(painter, QRect(x, top, p.state, h), chip.stateText);
        x += p.state;
    }
    painter.setFont(digit);
    if (p.bitrate > 0) {
        x += 8;
        painter.setPen(colours.text);
        netui::drawTabular(painter, QRect(x, top, p.bitrate, h), chip.rateText);
        x += p.bitrate;
    }
    if (p.drops > 0) {
        x += 8;
        const QString word = dropsWord();
        const int wordWidth = m.digit.horizontalAdvance(word);
        // The pen set here serves the word and the count, so both are dimmed at zero and amber
        // from the first drop.
        painter.setPen(chip.droppedTotal <= 0 ? colours.textDisabled : kAmber);
        painter.drawText(QRect(x, top, wordWidth, h), Qt::AlignLeft | Qt::AlignVCenter, word);
        const int countLeft = x + wordWidth + 4;
        netui::drawTabular(painter, QRect(QPoint(countLeft, top), QPoint(x + p.drops - 1, rect.bottom())),
                           QString::number(chip.droppedTotal));
        x += p.drops;
    }
    if (p.elapsed > 0) {
        x += 8;
        painter.setPen(colours.textDim);
        netui::drawTabular(painter, QRect(x, top, p.elapsed, h), chip.timeText);
    }
    painter.restore();
}

void StreamChips::paintSummary(QPainter& painter, const QList<Chip>& chips, const QRect& rect, bool hovered)
{
    const Health w = worst(chips);
    bool alarm = false;
    // The dot shows the worst health, while the frame needs one alarmed chip: a connecting stream
    // with a warning beside a healthy one colours the dot but draws no frame.
    for (const Chip& chip : chips)
        alarm = alarm || alarmed(chip.health, chip.status);
    painter.save();
    const int cy = rect.top() + rect.height() / 2;
    paintBackground(painter, rect, w, alarm, hovered);
    paintDot(painter, rect.left(), cy, w);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(nameFont());
    painter.setPen(theme::palette().text);
    painter.drawText(QRect(QPoint(rect.left() + 18, rect.top()), QPoint(rect.right() - 1, rect.bottom())),
                     Qt::AlignLeft | Qt::AlignVCenter, summaryText(chips));
    painter.restore();
}

} // namespace tolv::ui

#include "moc_streamchips.cpp"
