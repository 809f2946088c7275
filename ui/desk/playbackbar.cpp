/*
 * Lays out, paints and hit-tests the strip through the same rectangle functions, so a press
 * matches the drawing as long as the caller passes the same strip. stripInput() gates painting,
 * signature, tool tips, presses and moves, while remainingText() asks followed() directly and so
 * works for both roles. A press on the track starts a drag, moves update the drag position and
 * request throttled seeks, and the release sends the last position. Until then shownPosition()
 * prefers the drag position to the engine's, so fill and knob follow the pointer between seeks.
 */
#include "ui/desk/playbackbar.h"

#include "engine/engine.h"
#include "ui/kit/callfunction.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace tolv::ui {

namespace {

constexpr qint64 kSeekIntervalMs = 100;
constexpr qint64 kNearEndMs = 10000;
// Shared by timeRect(), which reserves room for the position / duration text, and paint(), which
// draws it; both must test the same limit or the text loses its room.
constexpr int kWideStrip = 360;

int mid(const QRect& strip)
{
    return (strip.top() + strip.bottom()) / 2;
}

// The advance of the remaining time at its widest.
// The advance of a fixed text in a font, measured once per font: the bar
// asks for its widths several times a frame on both monitors, and each
// measurement shapes the text again. GUI thread only.
int fixedAdvance(const QFont& font, const QString& text)
{
    static QHash<QString, int> advances;
    // The key joins font and text, so bold and regular measurements stay apart. Entries are never
    // removed, which suits the few constant texts passed here; changing texts would make the table
    // grow.
    const QString key = font.key() + QLatin1Char('\n') + text;
    const auto found = advances.constFind(key);
    if (found != advances.constEnd())
        return *found;
    return *advances.insert(key, QFontMetrics(font).horizontalAdvance(text));
}

int remainingAdvance()
{
    return fixedAdvance(theme::uiFont(12, true), QStringLiteral("-00:00:00"));
}

QString translated(const char* text)
{
    // The class is no QObject and has no tr() of its own, so the translation context is spelled
    // out; it has to match the context in the translation catalogue.
    return QCoreApplication::translate("tolv::ui::PlaybackBar", text);
}

} // namespace

PlaybackBar::PlaybackBar(Role role, Engine& engine)
    : role_(role)
    , engine_(engine)
    , lastSeekMs_(engine.clock()->now())
{
}

QString PlaybackBar::timeText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QUuid PlaybackBar::inputKey() const
{
    return role_ == Preview ? engine_.state().preview : engine_.state().program;
}

const InputItem* PlaybackBar::followed() const
{
    const InputItem* item = engine_.input(inputKey());
    return item && isPlayableType(item->type) ? item : nullptr;
}

const InputItem* PlaybackBar::stripInput() const
{
    return role_ == Preview ? followed() : nullptr;
}

QString PlaybackBar::remainingText(bool* nearEnd) const
{
    if (nearEnd)
        *nearEnd = false;
    const InputItem* item = followed();
    if (!item || item->duration <= 0)
        return QString();
    const qint64 left = item->duration - std::clamp<qint64>(item->position, 0, item->duration);
    // Compared in milliseconds, while the text drops the fraction: 10400 ms left reads -00:00:10
    // but is not yet near the end, 10000 ms is. The position here is the engine's, even during a
    // drag.
    if (nearEnd)
        *nearEnd = left <= kNearEndMs;
    return QLatin1Char('-') + timeText(left);
}

QRect PlaybackBar::playRect(const QRect& strip)
{
    return QRect(QPoint(strip.left() + 4, strip.top() + 3), QPoint(strip.left() + 29, strip.bottom() - 3));
}

QRect PlaybackBar::restartRect(const QRect& strip)
{
    return QRect(QPoint(strip.left() + 32, strip.top() + 3), QPoint(strip.left() + 57, strip.bottom() - 3));
}

QRect PlaybackBar::timeRect(const QRect& strip) const
{
    // Built from the right edge using the widest texts, not the current ones, so the track does
    // not change length as digits change. The widths allow for two-digit hours.
    int left = strip.right() - 10 - remainingAdvance();
    if (strip.width() >= kWideStrip)
        left -= 10 + fixedAdvance(theme::uiFont(12, false), QStringLiteral("00:00:00 / 00:00:00"));
    return QRect(QPoint(left, strip.top()), QPoint(strip.right() - 7, strip.bottom()));
}

int PlaybackBar::trackWidth(const QRect& strip) const
{
    // The track starts 67 px into the strip, so subtracting 79 leaves 12 px free before the time.
    // On a very narrow strip the minimum of 20 keeps the divisor in positionAt() positive, though
    // the track may then run into the time text.
    return std::max(timeRect(strip).left() - strip.left() - 79, 20);
}

QRect PlaybackBar::trackRect(const QRect& strip) const
{
    const int m = mid(strip);
    return QRect(QPoint(strip.left() + 67, m - 2), QPoint(strip.left() + 66 + trackWidth(strip), m + 1));
}

QRect PlaybackBar::trackHitRect(const QRect& strip) const
{
    const int m = mid(strip);
    // Reaches 8 px past both track ends and is 24 px high around the 4 px track. It starts 2 px
    // right of the restart button's last column, so the two zones do not overlap.
    return QRect(QPoint(strip.left() + 59, m - 12), QPoint(strip.left() + trackWidth(strip) + 74, m + 11));
}

qint64 PlaybackBar::shownPosition() const
{
    const InputItem* item = followed();
    if (!item)
        return 0;
    qint64 position = std::max<qint64>(dragging_ ? dragPosition_ : item->position, 0);
    if (item->duration > 0)
        position = std::min(position, item->duration);
    return position;
}

qint64 PlaybackBar::positionAt(int x, const QRect& strip, qint64 duration) const
{
    // Presses in the margin beside the track clamp to its ends. On a 200 px track with a 60000 ms
    // duration, 50 px from the track's left gives 0.25, so 15000 ms.
    const double fraction = std::clamp(double(x - strip.left() - 67) / trackWidth(strip), 0.0, 1.0);
    return qint64(fraction * double(duration));
}

int PlaybackBar::fillEnd(const QRect& strip) const
{
    const int left = trackRect(strip).left();
    const InputItem* item = followed();
    if (!item || item->duration < 1)
        return left;
    // The inverse of positionAt(), multiplied before dividing so the integer division keeps its
    // precision: 15000 * 200 / 60000 is 50 px. The test above also prevents a division by zero
    // when the duration is unknown.
    return left + int(shownPosition() * trackWidth(strip) / item->duration);
}

void PlaybackBar::paint(QPainter& painter, const QRect& strip) const
{
    const InputItem* item = stripInput();
    if (!item)
        return;
    const qint64 duration = std::max<qint64>(item->duration, 0);
    const qint64 position = shownPosition();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(strip, QColor(0, 0, 0, 160));
    painter.fillRect(QRect(strip.left(), strip.top(), strip.width(), 1), QColor(255, 255, 255, 28));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 30));
    const QRect play = playRect(strip);
    const QRect restart = restartRect(strip);
    painter.drawRoundedRect(play, 3, 3);
    painter.drawRoundedRect(restart, 3, 3);
    icons::draw(painter, item->playing ? icons::Icon::Pause : icons::Icon::Play, play.adjusted(5, 2, -5, -2),
                Qt::white);
    icons::draw(painter, icons::Icon::ToStart, restart.adjusted(5, 2, -5, -2), Qt::white);

    const QRect track = trackRect(strip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(track, 2, 2);
    const int end = fillEnd(strip);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(QRect(track.left(), track.top(), std::max(end - track.left(), 0), 4), 2, 2);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.drawRoundedRect(QRect(end - 4, mid(strip) - 7, 8, 15), 2, 2);

    const QRect time = timeRect(strip);
    const int a = remainingAdvance();
    const qint64 left = std::max<qint64>(duration - position, 0);
    painter.setFont(theme::uiFont(12, true));
    // With an unknown duration the remaining time is 0, so the duration test keeps that zero in
    // white instead of the near-end colour.
    painter.setPen(item->duration >= 1 && left <= kNearEndMs ? QColor(238, 136, 14) : QColor(Qt::white));
    painter.drawText(QRect(QPoint(time.right() - a - 4, time.top()), QPoint(time.right() - 1, time.bottom())),
                     Qt::AlignRight | Qt::AlignVCenter, QLatin1Char('-') + timeText(left));
    if (strip.width() >= kWideStrip) {
        painter.setFont(theme::uiFont(12, false));
        painter.setPen(QColor(255, 255, 255, 200));
        // Ends 14 px plus the widest remaining time before the right edge of the time zone, which
        // leaves this column exactly the width timeRect() measured for it.
        painter.drawText(QRect(QPoint(time.left(), time.top()), QPoint(time.right() - a - 14, time.bottom())),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 / %2").arg(timeText(position), timeText(duration)));
    }
    painter.restore();
}

QString PlaybackBar::signature(const QRect& strip) const
{
    const InputItem* item = stripInput();
    if (!item)
        return QString();
    // Counted in pixels from the track's start, so position changes too small to move the fill
    // leave the signature alone unless the shown second changes. Drag positions count too, through
    // shownPosition().
    const int fill = item->duration < 1 ? 0 : std::max(fillEnd(strip) - trackRect(strip).left(), 0);
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(item->playing ? 1 : 0)
        .arg(fill)
        .arg(shownPosition() / 1000)
        .arg(std::max<qint64>(item->duration, 0) / 1000)
        .arg(strip.width())
        .arg(strip.height());
}

QString PlaybackBar::toolTipAt(const QPoint& point, const QRect& strip) const
{
    if (!stripInput() || !strip.contains(point))
        return QString();
    if (playRect(strip).contains(point))
        return translated("재생 / 일시 정지");
    if (restartRect(strip).contains(point))
        return translated("다시 시작");
    if (trackHitRect(strip).contains(point))
        return translated("재생 위치: 끌어서 이동");
    if (timeRect(strip).contains(point))
        return translated("위치 / 길이, 남은 시간");
    return QString();
}

QString PlaybackBar::keyText() const
{
    return inputKey().toString(QUuid::WithoutBraces);
}

void PlaybackBar::seekTo(qint64 ms, bool force)
{
    const qint64 now = engine_.clock()->now();
    // A seek that comes too early is dropped, not queued; the drag position is kept, so a later
    // move or the release makes up for it. After a seek at 1000 ms, one at 1050 is dropped and one
    // at 1100 goes out. Forced seeks restart the interval as well.
    if (!force && now - lastSeekMs_ < kSeekIntervalMs)
        return;
    lastSeekMs_ = now;
    callFunction(engine_, QStringLiteral("SetPosition"), keyText(), QString::number(ms));
}

bool PlaybackBar::mousePress(const QPoint& point, const QRect& strip)
{
    const InputItem* item = stripInput();
    if (!item || !strip.contains(point))
        return false;
    if (restartRect(strip).contains(point)) {
        callFunction(engine_, QStringLiteral("Restart"), keyText());
    } else if (playRect(strip).contains(point)) {
        // Sends a toggle and changes nothing here; the icon follows the engine's playing flag at
        // the next paint.
        callFunction(engine_, QStringLiteral("PlayPause"), keyText());
    } else if (trackHitRect(strip).contains(point) && item->duration > 0) {
        // Without a known duration a track position has no time to map to, so the press is taken
        // but starts no drag.
        dragging_ = true;
        dragPosition_ = positionAt(point.x(), strip, item->duration);
        seekTo(dragPosition_, true);
    }
    return true; // the whole strip belongs to the bar
}

bool PlaybackBar::mouseMove(const QPoint& point, const QRect& strip)
{
    const InputItem* item = stripInput();
    if (!dragging_ || !item)
        return false;
    dragPosition_ = positionAt(point.x(), strip, item->duration);
    seekTo(dragPosition_, false);
    return true;
}

bool PlaybackBar::mouseRelease()
{
    if (!dragging_)
        return false;
    dragging_ = false;
    // Forced, since the last move may have fallen inside the interval and never reached the
    // engine.
    seekTo(dragPosition_, true);
    return true;
}

} // namespace tolv::ui
