/*
 * Draws the transition lever and turns mouse drags into SetFader calls with values from 0 to 255.
 * The position is not stored here: mouse handlers compute a value, send() passes it to the engine,
 * and painting reads the fader back from the engine's state. The widget itself keeps only the
 * drag, the grab offset, the hover and whether the last painting showed an automatic transition.
 * During such a transition the track shows its progress while the handle stays at the fader, and
 * frameTicked() has to be called regularly to keep that moving.
 */
#include "ui/desk/tbar.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/kit/callfunction.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tolv::ui {

namespace {

QPoint rounded(const QPointF& point)
{
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

int faderValue(double raw)
{
    // Points beyond either end of the track are normal while dragging and land on 0 or 255.
    return std::clamp(int(std::lround(raw)), 0, 255);
}

} // namespace

TBar::TBar(Engine& engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
{
    setToolTip(tr("T-바: 첫 번째 전환 버튼의 효과로 수동 전환"));
    // Without tracking, moves arrive only while a button is held, and the hover highlight would
    // not follow the mouse.
    setMouseTracking(true);
    connect(&engine_, &Engine::stateChanged, this, qOverload<>(&QWidget::update));
}

QRect TBar::trackRect() const
{
    return QRect(QPoint(13, 26), QPoint(width() - 14, 33));
}

QRect TBar::handleRect(int value) const
{
    // Value 0 puts the handle at x 2 to 23 and 255 puts it travel() pixels further right. A QRect
    // built from two points includes both, so it is 22 wide and 34 high.
    const int p = int(std::lround(double(value) * travel() / 255.0));
    return QRect(QPoint(p + 2, 12), QPoint(p + 23, 45));
}

int TBar::valueAt(int x) const
{
    // With a travel() of 510, x = 268 gives 127.5 and thus 128. The max() avoids a division by
    // zero on a very narrow widget.
    return faderValue(double(x - 13) * 255.0 / std::max(travel(), 1));
}

// Mixes the preview and programme colours by hue, saturation and value. The ends return the theme
// colours themselves, free of conversion error.
QColor TBar::blend(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const QColor from = theme::preview();
    const QColor to = theme::program();
    if (t <= 0.0)
        return from;
    if (t >= 1.0)
        return to;
    float h1, s1, v1, h2, s2, v2;
    from.getHsvF(&h1, &s1, &v1);
    to.getHsvF(&h2, &s2, &v2);
    double a = std::max(double(h1), 0.0);  // achromatic colours count as hue 0
    double b = std::max(double(h2), 0.0);
    // Takes the shorter way round the hue circle by lifting the smaller hue one turn. From 0.9 to
    // 0.1, the target becomes 1.1, halfway is 1.0, and the floor below brings that back to 0.
    if (b - a > 0.5)
        a += 1.0;
    else if (a - b > 0.5)
        b += 1.0;
    double hue = a + (b - a) * t;
    hue -= std::floor(hue);
    return QColor::fromHsvF(float(hue), float(s1 + (s2 - s1) * t), float(v1 + (v2 - v1) * t));
}

bool TBar::automatic() const
{
    const RunningTransition& t = engine_.state().transition;
    return t.running && !t.manual;
}

QString TBar::labelText() const
{
    const RunningTransition& t = engine_.state().transition;
    if (automatic())
        return QStringLiteral("%1 %2%").arg(effects::label(t.effect)).arg(std::lround(t.progress * 100));
    const int fader = engine_.state().fader;
    // While dragging, "0%" is shown too; at rest at zero there is no label. A fader of 128 reads
    // 50%.
    if (fader > 0 || dragging_)
        return QStringLiteral("%1%").arg(std::lround(fader * 100.0 / 255.0));
    return QString();
}

void TBar::send(int value)
{
    // Many mouse moves round to the value already set; these make no call.
    if (engine_.state().fader == value)
        return;
    callFunction(engine_, QStringLiteral("SetFader"), QString(), QString::number(value));
    if (value > 254)
        dragging_ = false; // a completed transition is not restarted by further moves
}

void TBar::frameTicked()
{
    // The second condition gives one more repaint after an automatic transition has ended, which
    // clears its last progress from the track.
    if (automatic() || paintedAutomatic_)
        update();
}

void TBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = rounded(event->position());
    // Set before send(), which clears it again when the press lands at 255. Setting it afterwards
    // would restart the drag.
    dragging_ = true;
    const QRect handle = handleRect(engine_.state().fader);
    if (handle.contains(pos)) {
        // Remembers how far from its middle the handle was taken, so that it does not jump to the
        // pointer. At value 0 the middle is 12, so a press at 20 stores 8, which dragValue()
        // subtracts again.
        grabOffset_ = pos.x() - (handle.left() + handle.right()) / 2;
    } else {
        grabOffset_ = 0;
        send(valueAt(pos.x()));
    }
    update();
}

int TBar::dragValue(int x) const
{
    return faderValue(double(x - grabOffset_ - 13) * 255.0 / std::max(travel(), 1));
}

void TBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = rounded(event->position());
    if (dragging_) {
        send(dragValue(pos.x()));
        return;
    }
    const bool over = handleRect(engine_.state().fader).contains(pos);
    if (over != hover_) {
        hover_ = over;
        update();
    }
}

void TBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The lever stays where it is let go, even where the moves on the way
    // came too seldom to get there (a loaded machine delivers few); let go
    // with the grabbed point at the programme end of the track (its last
    // pixel, where a drag's value is still short of 255, or beyond), it
    // finishes the transition.
    if (dragging_ && event->button() == Qt::LeftButton) {
        const int x = rounded(event->position()).x();
        send(x - grabOffset_ >= trackRect().right() ? 255 : dragValue(x));
    }
    dragging_ = false;
    update();
}

void TBar::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void TBar::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    const RunningTransition& running = engine_.state().transition;
    const int fader = engine_.state().fader;
    const int w = width();
    const int span = travel();
    const bool autoRun = automatic();
    // Kept for frameTicked(), which compares what was painted with what runs now.
    paintedAutomatic_ = autoRun;
    const double f = autoRun ? running.progress : fader / 255.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Top band: the running transition, or the two ends and the fader.
    const QString label = labelText();
    if (autoRun) {
        const QFont font = theme::uiFont(10, true);
        painter.setFont(font);
        painter.setPen(pal.text);
        painter.drawText(QRect(QPoint(0, 0), QPoint(w - 1, 13)), Qt::AlignCenter,
                         QFontMetrics(font).elidedText(label, Qt::ElideMiddle, w - 4));
    } else {
        painter.setFont(theme::uiFont(9, true));
        painter.setPen(theme::preview());
        painter.drawText(QRect(QPoint(7, 0), QPoint(46, 13)), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("PVW"));
        painter.setPen(theme::program());
        painter.drawText(QRect(QPoint(w - 48, 0), QPoint(w - 9, 13)), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("PGM"));
        if (!label.isEmpty()) {
            const QFont font = theme::uiFont(10, true);
            painter.setFont(font);
            painter.setPen(blend(fader / 255.0).lighter(115));
            painter.drawText(QRect(QPoint(35, 0), QPoint(w - 36, 13)), Qt::AlignCenter,
                             QFontMetrics(font).elidedText(label, Qt::ElideRight, w - 70));
        }
    }

    // Track.
    painter.setBrush(QColor(0x0b, 0x0d, 0x0f));
    painter.setPen(QPen(autoRun ? blend(running.progress) : QColor(0x3a, 0x41, 0x48), 1));
    painter.drawRoundedRect(QRectF(13.5, 26.5, w - 27, 7), 4, 4);

    // Fill up to the fader or the progress.
    if (f > 0) {
        // The gradient spans the whole track and the clip below uncovers part of it, so a point
        // keeps its colour as the fill grows. Five stops are set because a gradient between two
        // would miss the hues blend() passes through.
        QLinearGradient gradient(13, 0, w - 14, 0);
        for (const double stop : {0.0, 0.25, 0.5, 0.75, 1.0})
            gradient.setColorAt(stop, blend(stop));
        painter.save();
        painter.setClipRect(QRectF(13, 26, f * span, 8));
        painter.setOpacity(autoRun ? 0.75 : 0.95);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(14.5, 27.5, w - 29, 5), 3, 3);
        painter.restore();
    }

    // Scale marks at the quarters.
    painter.setPen(QPen(pal.textDim, 1));
    for (int k = 0; k <= 4; ++k) {
        // Marks at 0, 50 and 100 percent are longer than those at the quarters between.
        const double x = 13 + k * span / 4.0;
        painter.drawLine(QPointF(x, 38), QPointF(x, k % 2 == 0 ? 43 : 41));
    }

    if (autoRun) {
        painter.setPen(QPen(Qt::white, 1.5));
        const double x = 13 + running.progress * span;
        painter.drawLine(QPointF(x, 24), QPointF(x, 35));
    }

    // The handle, at the fader value whatever runs.
    const QRect handle = handleRect(fader);
    // Half a pixel in and one pixel smaller than the handle's 22 x 34, so that the 1 pixel outline
    // falls exactly on its outer pixels.
    const QRectF face(handle.left() + 0.5, handle.top() + 0.5, 21, 33);
    QLinearGradient shade(0, 12.5, 0, 45.5);
    const bool lit = hover_ || dragging_;
    shade.setColorAt(0, lit ? QColor(0x6b, 0x75, 0x80) : QColor(0x5a, 0x63, 0x6d));
    shade.setColorAt(1, lit ? QColor(64, 72, 80) : QColor(0x33, 0x3a, 0x41));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(0x14, 0x17, 0x1a), 1));
    painter.drawRoundedRect(face, 4, 4);

    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.drawLine(QPointF(face.left() + 3, face.top() + 1.5), QPointF(face.right() - 3, face.top() + 1.5));
    painter.setPen(QPen(QColor(0, 0, 0, 120), 1));
    const double centre = face.center().x();
    for (const double dx : {-6.0, -3.5, 3.5, 6.0})
        painter.drawLine(QPointF(centre + dx, face.top() + 6), QPointF(centre + dx, face.bottom() - 6));
    painter.setPen(Qt::NoPen);
    // The middle stripe takes the colour for the fader's value, even while the track shows another
    // progress.
    painter.setBrush(blend(fader / 255.0));
    painter.drawRoundedRect(QRectF(centre - 1.5, face.top() + 4, 3, 25), 1.5, 1.5);
}

} // namespace tolv::ui

#include "moc_tbar.cpp"
