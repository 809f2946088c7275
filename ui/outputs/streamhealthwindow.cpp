/*
 * Shows the last minute of one stream in a modeless dialog, with a tab per slot, a painted header
 * with cards and a bitrate graph, and a text log of events. Each updated signal of the monitor
 * runs refresh, which settles the shown slot, brings the tabs and the log up to date and asks the
 * view to repaint. The view keeps no data: it asks the window for the slot and the cards and reads
 * the rest from the monitor while painting. Both sides depend on slot_, which is negative until a
 * stream is there to show.
 */
#include "ui/outputs/streamhealthwindow.h"

#include "platform/net/networkmonitor.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamchips.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

using streamhealth::Health;
using streamhealth::Issue;

namespace {

const QColor kGreen(0x3c, 0xd2, 0x6e);
const QColor kOrange(0xee, 0x88, 0x0e);
const QColor kRed(0xff, 0x2d, 0x3d);
const QColor kTabAccent(0x71, 0x32, 0xf5);

QColor badColour()
{
    return kRed.lighter(135);
}

QString dot()
{
    return QStringLiteral(" · ");
}

// A stopped slot gets the Off colour whatever verdict it still holds.
QColor dotColour(const StreamMonitor::Slot& slot)
{
    return StreamStatusPanel::healthColour(slot.status == StreamStatus::Off ? Health::Off : slot.verdict.health);
}

QIcon dotIcon(const QColor& colour)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    // The painter has to let go of the image before it is converted to a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

QFont tabularFont(int px)
{
    // Qt 6.4 cannot switch "tnum" on; the bold UI font is used as it is.
    return theme::uiFont(px, true);
}

} // namespace

// ---- view

StreamHealthView::StreamHealthView(StreamMonitor& monitor, StreamHealthWindow& window, QWidget* parent)
    : QWidget(parent)
    , monitor_(monitor)
    , window_(window)
{
}

// The graph's upper end in kb/s: 25% above the target or 15% above the highest sample, whichever
// is more. A target of 6000 gives 7500, and a sample of 7000 raises that to 8050. The floor of 500
// also keeps yOf in paintGraph from dividing by zero.
double StreamHealthView::topScale(const StreamMonitor::Slot& slot)
{
    double top = std::max(500.0, 1.25 * slot.targetKbps);
    for (const StreamMonitor::Sample& sample : slot.samples)
        top = std::max(top, 1.15 * sample.kbps);
    return top;
}

// Grows with the logarithm so that one lost frame is visible and a burst does not cover the curve:
// 1 frame gives 11 px, 7 give 17, and from 63 on it stays at 26. The caller passes only positive
// counts.
int StreamHealthView::tickHeight(qint64 dropped)
{
    return int(std::min(8.0 + 3.0 * std::log2(double(dropped) + 1.0), 26.0));
}

void StreamHealthView::paintGraph(QPainter& painter, const QRect& R, const StreamMonitor::Slot& slot, qint64 now)
{
    const theme::Palette& colours = theme::palette();
    painter.save();
    painter.fillRect(R, colours.menu);
    painter.setPen(QPen(colours.line, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(R).adjusted(0.5, 0.5, -0.5, -0.5));

    // The plot lies inside the 1 px frame and leaves 16 px at the top for the scale label.
    const double left = R.x() + 1;
    const double m = R.width() - 2;
    const double right = left + m;
    const double top = R.y() + 16;
    const double h = R.height() - 18;
    const double bottom = top + h;
    const double scale = topScale(slot);
    // The right edge is now and the left edge 60 s earlier, so a sample 30 s old lies in the
    // middle. Older samples fall left of the plot, which is why the loops below test x.
    const auto xOf = [&](qint64 t) { return right - m * double(now - t) / 60000.0; };
    // Clamped to the plot, so a value outside the scale is drawn on its edge.
    const auto yOf = [&](double b) { return bottom - std::clamp(b / scale, 0.0, 1.0) * h; };

    painter.setPen(QPen(QColor(255, 255, 255, 18), 1));
    painter.drawLine(QPointF(left, yOf(scale / 2)), QPointF(right, yOf(scale / 2)));

    const std::deque<StreamMonitor::Sample>& samples = slot.samples;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].down)
            continue;
        const double x = xOf(samples[i].atMs);
        if (x <= left)
            continue;
        // A down sample shades the time since the sample before it. The first one has no
        // predecessor and is given 1000 ms. The start is cut at the left edge, and the minimum
        // width of 1 px keeps a very short outage visible.
        const double from = std::max(left, i == 0 ? xOf(samples[i].atMs - 1000) : xOf(samples[i - 1].atMs));
        painter.fillRect(QRectF(from, top, std::max(1.0, x - from), h), QColor(0xff, 0x2d, 0x3d, 46));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    if (slot.targetKbps > 0) {
        // topScale is at least 1.25 times the target, so this line is at most 80% of the way up
        // and leaves room for its label above.
        const double y = yOf(slot.targetKbps);
        QPen dash(colours.textDim, 1.2, Qt::DashLine);
        painter.setPen(dash);
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.setFont(theme::uiFont(10));
        painter.drawText(QRectF(left + 4, y - 15, m - 8, 14), Qt::AlignRight | Qt::AlignVCenter,
                         StreamHealthWindow::tr("목표 %1").arg(StreamStatusPanel::bitrateText(slot.targetKbps)));
    }

    QList<QPolygonF> runs;
    QPolygonF run;
    for (const StreamMonitor::Sample& sample : samples) {
        const double x = xOf(sample.atMs);
        // A negative rate or a sample beyond the left edge ends the current run, so the curve
        // shows a gap instead of a drop to zero or a line across the missing time. Rates of 3000,
        // 3100, -1, 2900 give a run of two points and a run of one.
        if (sample.kbps < 0 || x < left - 1) {
            if (!run.isEmpty())
                runs << run;
            run.clear();
            continue;
        }
        run << QPointF(x, yOf(sample.kbps));
    }
    if (!run.isEmpty())
        runs << run;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3c, 0xd2, 0x6e, 45));
    for (const QPolygonF& line : runs) {
        QPolygonF area = line;
        // Closes the run along the baseline to make a fillable shape. Only non-empty runs are
        // collected, so first() and last() are valid.
        area << QPointF(line.last().x(), bottom) << QPointF(line.first().x(), bottom);
        painter.drawPolygon(area);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGreen, 1.6));
    for (const QPolygonF& line : runs)
        painter.drawPolyline(line);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kRed, 2));
    for (const StreamMonitor::Sample& sample : samples) {
        const double x = xOf(sample.atMs);
        if (sample.droppedDelta <= 0 || x < left)
            continue;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom - tickHeight(sample.droppedDelta)));
    }

    painter.setFont(theme::uiFont(10));
    painter.setPen(colours.textDim);
    painter.drawText(R.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignTop, StreamStatusPanel::bitrateText(scale));
    // The captions lie below R, down to 18 px under it, so the caller must leave that space free.
    const QRect band(R.x(), R.bottom() + 4, R.width(), 14);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, StreamHealthWindow::tr("60초 전"));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, StreamHealthWindow::tr("지금"));
    painter.setPen(kRed);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, StreamHealthWindow::tr("빨간 눈금 = 끊긴 프레임"));
    painter.restore();
}

void StreamHealthView::paintEvent(QPaintEvent*)
{
    const theme::Palette& colours = theme::palette();
    QPainter painter(this);
    const int W = width();
    painter.fillRect(rect(), colours.window);
    // With no slot chosen just the background is painted; a negative number must not reach
    // monitor_.slot.
    const int n = window_.selectedSlot();
    if (n < 0)
        return;
    const StreamMonitor::Slot& slot = monitor_.slot(n);

    // Header.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour(slot));
    painter.drawEllipse(QRectF(2, 13, 12, 12));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont nameFont = theme::uiFont(16, true);
    const QFont stateFont = theme::uiFont(13, true);
    const QFont detailFont = theme::uiFont(12);
    const QString name = slot.name();
    const int nameW = QFontMetrics(nameFont).horizontalAdvance(name);
    painter.setFont(nameFont);
    painter.setPen(colours.text);
    painter.drawText(QRect(22, 4, W - 22, 30), Qt::AlignLeft | Qt::AlignVCenter, name);
    const QString state = StreamHealthWindow::stateText(slot);
    const int stateW = QFontMetrics(stateFont).horizontalAdvance(state);
    QColor stateColour = kGreen;
    // Off is tested first so that a verdict left on a stopped slot does not colour the text. A
    // warning that only means connecting has severity 0 and stays green.
    if (slot.status == StreamStatus::Off)
        stateColour = colours.textDim;
    else if (slot.verdict.health == Health::Bad)
        stateColour = badColour();
    else if (StreamAlerts::severity(slot) == 1)
        stateColour = kOrange;
    painter.setFont(stateFont);
    painter.setPen(stateColour);
    painter.drawText(QRect(nameW + 34, 4, std::max(0, W - nameW - 34), 30), Qt::AlignLeft | Qt::AlignVCenter, state);
    QString detail = StreamHealthWindow::tr("송출 %1").arg(slot.index + 1);
    const QUrl url(slot.info.url);
    // Just the scheme and host are shown; path, query, user info and port stay off the screen,
    // since stream addresses often carry a key there.
    if (url.isValid() && !url.host().isEmpty())
        detail += dot() + url.scheme() + QStringLiteral("://") + url.host();
    // Follows the state text, which starts at nameW + 34, with a 16 px gap. The widths here are
    // held at 0 or more because a long name can use up the whole row.
    const int detailX = nameW + stateW + 50;
    const int detailW = std::max(0, W - detailX);
    painter.setFont(detailFont);
    painter.setPen(colours.textDim);
    painter.drawText(QRect(detailX, 4, detailW, 30), Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetrics(detailFont).elidedText(detail, Qt::ElideLeft, detailW));

    // Cards.
    const QList<StreamHealthWindow::Card> cards = window_.cards();
    // Three columns with two gaps of 8 px: 640 px gives cards of 208 px at x 0, 216 and 432. The
    // six cards fill two rows that end at y 180; a third row would start at 188 and run into the
    // graph's heading at 192.
    const int w = (W - 16) / 3;
    const QFont titleFont = theme::uiFont(11, true);
    const QFont valueFont = tabularFont(18);
    const QFont noteFont = theme::uiFont(11);
    for (int i = 0; i < cards.size(); ++i) {
        const StreamHealthWindow::Card& card = cards[i];
        const int x = (w + 8) * (i % 3);
        const int y = 44 + 72 * (i / 3);
        const int r = x + w;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours.line, 1));
        painter.setBrush(colours.bar);
        painter.drawRoundedRect(QRectF(x, y, w, 64).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(titleFont);
        painter.setPen(colours.textDim);
        painter.drawText(QRect(QPoint(x + 10, y + 6), QPoint(r - 10, y + 20)), Qt::AlignLeft | Qt::AlignVCenter,
                         card.title);
        painter.setFont(valueFont);
        // An invalid colour in a card means the normal text colour.
        painter.setPen(card.colour.isValid() ? card.colour : colours.text);
        painter.drawText(QRect(QPoint(x + 10, y + 21), QPoint(r - 10, y + 44)), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(valueFont).elidedText(card.value, Qt::ElideRight, w - 20));
        painter.setFont(noteFont);
        painter.setPen(colours.textDim);
        painter.drawText(QRect(QPoint(x + 10, y + 45), QPoint(r - 10, y + 58)), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(noteFont).elidedText(card.note, Qt::ElideRight, w - 20));
    }

    painter.setFont(theme::uiFont(12, true));
    painter.setPen(colours.text);
    painter.drawText(QRect(0, 192, W, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     StreamHealthWindow::tr("비트레이트 (최근 60초)"));
    // nowFor and not the clock gives the right edge, so a stopped stream's graph stands still.
    paintGraph(painter, QRect(0, 214, W, 150), slot, StreamHealthWindow::nowFor(monitor_, slot));
}

// ---- window

StreamHealthWindow::StreamHealthWindow(StreamMonitor& monitor, platform::net::NetworkMonitor* network, QWidget* parent)
    : QDialog(parent)
    , monitor_(monitor)
    , network_(network)
{
    const theme::Palette& colours = theme::palette();
    setWindowTitle(tr("송출 상태"));
    setModal(false);
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, colours.window);
    setPalette(own);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    tabRow_ = new QHBoxLayout;
    tabRow_->setSpacing(4);
    // The stretch stays last in the row; rebuildTabs inserts its buttons before it, which keeps
    // them at the left.
    tabRow_->addStretch(1);
    layout->addLayout(tabRow_);
    empty_ = new QLabel(tr("송출하고 있지 않습니다. 송출을 시작하면 목적지마다 탭이 생깁니다."), this);
    empty_->setStyleSheet(QStringLiteral("color: %1;").arg(colours.textDim.name()));
    layout->addWidget(empty_);
    view_ = new StreamHealthView(monitor, *this, this);
    // The height covers the fixed positions used in paintEvent: the graph ends at y 364 and its
    // captions at 381.
    view_->setMinimumSize(640, 386);
    layout->addWidget(view_);
    srtNote_ = new QLabel(tr("SRT 지연·손실 표시는 다음 단계"), this);
    srtNote_->setStyleSheet(QStringLiteral("color: %1;").arg(colours.textDisabled.name()));
    srtNote_->setToolTip(tr("ZEVO에 들어 있는 FFmpeg의 SRT는 지연·패킷 손실 통계를 내보내지 않아 아직 보여 줄 수 없습니다."));
    layout->addWidget(srtNote_);
    auto* heading = new QLabel(tr("기록"), this);
    heading->setFont(theme::uiFont(12, true));
    layout->addWidget(heading);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setMinimumHeight(110);
    log_->setFont(theme::uiFont(12));
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    settingsButton_ = new QPushButton(tr("송출 설정..."), this);
    logButton_ = new QPushButton(tr("송출 로그..."), this);
    logButton_->setToolTip(tr("이 송출의 연결·FFmpeg 기록 (로그 파일 폴더도 거기서 엽니다)"));
    auto* close = new QPushButton(tr("닫기"), this);
    buttons->addWidget(settingsButton_);
    buttons->addWidget(logButton_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The signal carries a valid slot number even while slot_ is negative.
    connect(settingsButton_, &QPushButton::clicked, this, [this] { emit settingsRequested(std::max(0, slot_)); });
    connect(logButton_, &QPushButton::clicked, this, [this] { emit logRequested(std::max(0, slot_)); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(&monitor, &StreamMonitor::updated, this, &StreamHealthWindow::refresh);
    resize(760, 680);
    // Comes last because refresh touches the label, view, log and buttons made above.
    refresh();
}

void StreamHealthWindow::selectSlot(int slot)
{
    // Out-of-range numbers go to the nearest slot, so -1 selects slot 0 and cannot bring back the
    // empty state.
    slot_ = std::clamp(slot, 0, StreamMonitor::kSlots - 1);
    refresh();
}

void StreamHealthWindow::refresh()
{
    // Picks a slot only while none is chosen: the first running one, else the first one seen.
    // Later refreshes leave the choice alone, so a stream that stops stays on screen with its last
    // minute.
    if (slot_ < 0) {
        const QList<int> active = monitor_.activeSlots();
        const QList<int> seen = monitor_.seenSlots();
        if (!active.isEmpty())
            slot_ = active.first();
        else if (!seen.isEmpty())
            slot_ = seen.first();
    }
    // Needs the settled slot_, because the chosen slot always gets a tab and is marked there.
    rebuildTabs();
    if (slot_ < 0) {
        empty_->show();
        view_->hide();
        settingsButton_->setEnabled(false);
        logButton_->setEnabled(false);
        srtNote_->hide();
        if (logCount_ != 0) {
            logCount_ = 0;
            log_->clear();
        }
    } else {
        const StreamMonitor::Slot& slot = monitor_.slot(slot_);
        empty_->hide();
        view_->show();
        settingsButton_->setEnabled(true);
        logButton_->setEnabled(true);
        srtNote_->setVisible(slot.destination == QLatin1String("Custom SRT Server")
                             || slot.info.url.startsWith(QLatin1String("srt://"), Qt::CaseSensitive));
        const int count = int(slot.events.size());
        const qint64 newest = slot.events.isEmpty() ? -1 : slot.events.last().atMs;
        // The count alone is not enough: another slot can have as many events, and an old event
        // can make way for a new one. The text is replaced only on a change because setPlainText
        // throws away the reader's selection and scroll position.
        if (count != logCount_ || slot_ != logSlot_ || newest != logNewest_) {
            logCount_ = count;
            logSlot_ = slot_;
            logNewest_ = newest;
            log_->setPlainText(eventLines().join(QLatin1Char('\n')));
        }
    }
    // Asked for on every refresh, since the graph moves on even when the log is unchanged.
    view_->update();
}

QList<QString> StreamHealthWindow::eventLines() const
{
    QList<QString> lines;
    if (slot_ < 0)
        return lines;
    const QList<StreamMonitor::Event>& events = monitor_.slot(slot_).events;
    // Events are stored with the newest last; walking backwards puts the newest line at the top of
    // the log.
    for (auto it = events.crbegin(); it != events.crend(); ++it)
        lines << QStringLiteral("%1  %2").arg(it->wall.toString(QStringLiteral("HH:mm:ss")), it->text);
    return lines;
}

bool StreamHealthWindow::srtNoteShown() const
{
    // isHidden reports the label's own state, so the answer is also right while the window itself
    // is not on screen, where isVisible would be false.
    return !srtNote_->isHidden();
}

QString StreamHealthWindow::stateText(const StreamMonitor::Slot& slot)
{
    switch (slot.status) {
    case StreamStatus::Off:
        return tr("꺼짐");
    case StreamStatus::Connecting:
        return tr("연결 중");
    case StreamStatus::Reconnecting: {
        QString text = tr("다시 연결 중 (%1번째 시도)").arg(slot.attempt());
        // Rounded up to whole seconds and at least 1: 4200 ms reads as 5, and 0 ms as 1. A
        // negative value means no retry time is known, and the text then ends after the attempt.
        if (slot.info.retryInMs >= 0)
            text += dot() + tr("%1초 뒤").arg(std::max<qint64>(1, (slot.info.retryInMs + 999) / 1000));
        return text;
    }
    case StreamStatus::Error:
        return StreamAlerts::plainIssue(Issue::Error);
    default:
        return StreamAlerts::severity(slot) == 1 ? tr("불안정 · %1").arg(StreamAlerts::plainIssue(slot.verdict.issue))
                                                 : tr("정상 · 송출 중");
    }
}

qint64 StreamHealthWindow::nowFor(const StreamMonitor& monitor, const StreamMonitor::Slot& slot)
{
    // For a stopped slot time ends at its last sample. With the running clock its curve and its
    // one-minute drop count would slide out of the window after 60 s.
    if (slot.status == StreamStatus::Off && !slot.samples.empty())
        return slot.samples.back().atMs;
    return monitor.lastRefreshAt();
}

QList<StreamHealthWindow::Card> StreamHealthWindow::cardsFor(const StreamMonitor& monitor, int n,
                                                             const platform::net::NetworkMonitor* net)
{
    QList<Card> cards;
    // cards() passes slot_ unchecked, so the negative number of the empty state is caught here.
    if (n < 0 || n >= StreamMonitor::kSlots)
        return cards;
    const StreamMonitor::Slot& slot = monitor.slot(n);
    const qint64 now = nowFor(monitor, slot);
    const bool live = slot.status == StreamStatus::Live;
    const bool off = slot.status == StreamStatus::Off;
    const Issue issue = slot.verdict.issue;

    // The rate is shown only while Live, but the target stays in the note in every state.
    Card rate{tr("지금 비트레이트"), live ? StreamStatusPanel::bitrateText(slot.info.kbps) : QStringLiteral("-"),
              tr("목표 %1").arg(StreamStatusPanel::bitrateText(slot.targetKbps)), QColor()};
    if (live && (issue == Issue::NoData || issue == Issue::LowBitrate))
        rate.colour = kOrange;
    cards << rate;

    const qint64 dropped = slot.droppedWithin(now, 60000);
    cards << Card{tr("끊긴 프레임 (최근 1분)"), QString::number(dropped), tr("이번 송출 전체 %1").arg(slot.droppedTotal),
                  dropped > 0 ? kOrange : QColor()};

    const int queued = off ? 0 : slot.info.queuedFrames;
    Card queue{tr("대기열"), QStringLiteral("%1/%2").arg(queued).arg(10), tr("보내기를 기다리는 프레임"), QColor()};
    // More than 7 waiting frames is red and 3 to 7 is orange. A Live stream whose verdict is
    // already a backlog turns orange with fewer, so the card agrees with the header.
    if (queued > 7)
        queue.colour = badColour();
    else if (queued > 2 || (live && (issue == Issue::Backlog || issue == Issue::EncoderBacklog)))
        queue.colour = kOrange;
    cards << queue;

    cards << Card{tr("다시 연결"), tr("%1번").arg(slot.info.reconnects),
                  slot.status == StreamStatus::Reconnecting ? stateText(slot) : tr("끊기면 5초마다 저절로 다시 연결"),
                  slot.verdict.health == Health::Bad && !off ? badColour() : QColor()};

    cards << Card{tr("송출 시간"), off ? QStringLiteral("-") : StreamStatusPanel::elapsedText(slot.info.elapsedMs),
                  slot.startedAt.isValid() ? tr("시작 %1").arg(slot.startedAt.toString(QStringLiteral("HH:mm:ss")))
                                           : QString(),
                  QColor()};

    QString send;
    // Also fills send, so it must run before the card is built. Without a network monitor or a
    // default link the label is empty and the card shows a dash.
    const QString label = StreamChips::linkLabel(net, &send);
    cards << Card{tr("회선"), label.isEmpty() ? QStringLiteral("-") : label,
                  label.isEmpty()  ? tr("네트워크 정보 없음")
                  : send.isEmpty() ? tr("보내기 -")
                                   : tr("보내기 %1").arg(send),
                  QColor()};
    return cards;
}

QList<StreamHealthWindow::Card> StreamHealthWindow::cards() const
{
    return cardsFor(monitor_, slot_, network_.data());
}

void StreamHealthWindow::rebuildTabs()
{
    QList<int> listed = monitor_.seenSlots();
    // selectSlot can choose a slot the monitor has not seen yet. It gets a tab too, sorted in by
    // slot number.
    if (slot_ >= 0 && !listed.contains(slot_)) {
        listed << slot_;
        std::sort(listed.begin(), listed.end());
    }
    QList<QString> names;
    for (int n : listed)
        names << monitor_.slot(n).name();
    // Buttons are made anew only when the slots or their names change; otherwise the existing ones
    // stay and just their icon, check mark and style are renewed below.
    if (listed != tabSlots_ || names != tabNames_) {
        qDeleteAll(tabs_);
        tabs_.clear();
        tabSlots_ = listed;
        tabNames_ = names;
        for (int i = 0; i < listed.size(); ++i) {
            const int n = listed[i];
            auto* tab = new QPushButton(names[i].isEmpty() ? tr("송출 %1").arg(n + 1) : names[i], this);
            tab->setCheckable(true);
            tab->setFixedHeight(28);
            tab->setFont(theme::uiFont(12, true));
            tab->setToolTip(tr("송출 %1").arg(n + 1));
            // Captures the slot number and not the tab's position, as the two differ when slots
            // are missing: slots 0 and 2 sit at positions 0 and 1.
            connect(tab, &QPushButton::clicked, this, [this, n] {
                slot_ = n;
                refresh();
            });
            tabRow_->insertWidget(i, tab);
            tabs_ << tab;
        }
    }
    // tabs_ and tabSlots_ are filled together above, so the same index means the same slot in
    // both.
    for (int i = 0; i < tabs_.size(); ++i) {
        const int n = tabSlots_[i];
        QPushButton* tab = tabs_[i];
        tab->setIcon(dotIcon(dotColour(monitor_.slot(n))));
        const bool checked = n == slot_;
        // A click on a checkable button flips its mark, so clicking the current tab would clear
        // it; setting it here on every refresh puts it back.
        tab->setChecked(checked);
        const QString sheet =
            checked ? QStringLiteral("QPushButton{background:%1;color:white;border:1px solid %1;border-radius:2px;"
                                     "padding:0 12px;}")
                          .arg(kTabAccent.name())
                    : QStringLiteral("QPushButton{border-radius:2px;padding:0 12px;}");
        // Setting a style sheet makes Qt style the button again, so an unchanged one is skipped on
        // the regular refreshes.
        if (tab->styleSheet() != sheet)
            tab->setStyleSheet(sheet);
    }
}

} // namespace tolv::ui

#include "moc_streamhealthwindow.cpp"
