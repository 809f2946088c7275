/*
 * Maps between recorded time and horizontal pixels, in one direction to paint and in the other to
 * seek. The setters store what the panel pushes and schedule a repaint; viewRange then gives
 * painting and seeking the same window, so a click lands on the time drawn there. Seeking only
 * reports a time through onSeek: the white line moves when setPosition is called.
 */
#include "ui/replay/replayscrubbar.h"

#include "ui/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {
constexpr qint64 kZoomMs = 120000; // the last two minutes
const QColor kRecorded(44, 74, 46);
const QColor kEvent(59, 125, 216);
} // namespace

ReplayScrubBar::ReplayScrubBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(18);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("클릭하거나 끌어서 위치 이동"));
}

void ReplayScrubBar::setRange(qint64 first, qint64 last)
{
    if (first == rangeStart_ && last == rangeEnd_)
        return;
    rangeStart_ = first;
    rangeEnd_ = last;
    update();
}

void ReplayScrubBar::setPosition(qint64 ms)
{
    if (ms == position_)
        return;
    position_ = ms;
    update();
}

void ReplayScrubBar::setEvents(const QList<Span>& spans)
{
    if (spans == events_)
        return;
    events_ = spans;
    update();
}

void ReplayScrubBar::setZoom(bool on)
{
    zoom_ = on;
    update();
}

void ReplayScrubBar::viewRange(qint64* start, qint64* end) const
{
    // Keeps the window at least 1 ms long, so dividing by its span is never a division by zero.
    const qint64 e = std::max(rangeEnd_, rangeStart_ + 1);
    qint64 s = rangeStart_;
    // With a range of 0 to 300000 the zoomed window starts at 180000; a recording shorter than two
    // minutes still starts at its own beginning.
    if (zoom_)
        s = std::max(rangeStart_, e - kZoomMs);
    if (start)
        *start = s;
    if (end)
        *end = e;
}

void ReplayScrubBar::mousePressEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void ReplayScrubBar::mouseMoveEvent(QMouseEvent* event)
{
    // Tests buttons(), the held state, because button() is empty in move events.
    if (!(event->buttons() & Qt::LeftButton) || !rangeValid() || !onSeek)
        return;
    qint64 start = 0;
    viewRange(&start, nullptr);
    const qint64 end = rangeEnd_;
    // The track is inset by one pixel on each side. At width 202, x = 101 gives 0.5, and a drag
    // past either edge stops at that end.
    const double fraction = std::clamp((event->position().x() - 1.0) / std::max(width() - 2, 1), 0.0, 1.0);
    onSeek(start + qint64(std::llround(fraction * double(end - start))));
}

void ReplayScrubBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const theme::Palette& colours = theme::palette();
    const double w = width();
    const double h = height();
    p.fillRect(QRectF(0, 0, w, h), colours.bar);
    const QRectF track(1, 3, w - 2, h - 6);
    if (!rangeValid()) {
        p.fillRect(track, colours.buttonDown);
        return;
    }
    p.fillRect(track, kRecorded);
    qint64 start = 0;
    qint64 end = 0;
    viewRange(&start, &end);
    const double span = double(end - start);
    const double inner = w - 2;
    for (const Span& e : std::as_const(events_)) {
        if (e.second < start || e.first > end)
            continue;
        const double left = 1 + inner * double(std::max<qint64>(0, e.first - start)) / span;
        double right = 1 + inner * double(std::min(end, e.second) - start) / span;
        // Keeps very short events visible: 600 ms in a 120000 ms window over 200 pixels would be
        // one pixel wide.
        if (right - left < 2)
            right = left + 2;
        p.fillRect(QRectF(left, 3, right - left, h - 6), kEvent);
    }
    // A position outside the window is drawn at the nearer edge.
    const qint64 offset = position_ < start ? 0 : std::min(end, position_) - start;
    const double x = 1 + inner * double(offset) / span;
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPointF(x, 0), QPointF(x, h));
}

} // namespace tolv::replay

#include "moc_replayscrubbar.cpp"
