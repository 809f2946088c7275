/*
 * Paints the two buttons and sorts their mouse input. PanelButton divides its face into a button
 * area and an optional arrow area: arrowRect() is the one boundary that hitButton(), the mouse
 * handlers and the painting share or match. The press handler notes an arrow press in arrowPressed
 * and the release handler turns it into arrowClicked, while other left clicks take
 * QAbstractButton's usual path. Painting reads the public members afresh each time, so a direct
 * change to one shows only after update(). FileMenuButton has no separate arrow area; its arrow is
 * only drawn.
 */
#include "ui/theme/panelbutton.h"

#include "ui/theme/brand.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace tolv::ui {

namespace {

// paintEvent() puts the separator line on the first of these pixels, and textRoom() subtracts the
// same amount.
constexpr int kArrowWidth = 14;

QColor blockedColour(int alpha)
{
    QColor colour(0xee, 0x88, 0x0e);
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

PanelButton::PanelButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void PanelButton::setLitColor(const QColor& colour)
{
    if (colour == litColor)
        return;
    litColor = colour;
    update();
}

void PanelButton::setBlocked(bool on)
{
    if (on == blocked)
        return;
    blocked = on;
    update();
}

void PanelButton::paintBlockedMarks(QPainter& painter, const QRect& r)
{
    painter.save();
    // The strokes begin left of the rectangle and one pixel below it, so they must be clipped.
    painter.setClipRect(r);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(blockedColour(200), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Strokes rise to the right, 6 pixels apart. For a rectangle 24 high at the origin s starts at
    // -23, and the first stroke runs from (-24, 24) to (1, 0), just touching the top left corner.
    for (int s = r.left() + r.top() - r.bottom(); s - 1 < r.height() + r.right(); s += 6)
        painter.drawLine(QPoint(s - 1, r.bottom() + 1), QPoint(s + r.height(), r.top()));
    // Without antialiasing the 2-pixel pen, set one pixel inside, covers exactly the two outermost
    // pixels of each side.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(blockedColour(255), 2));
    painter.drawRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
    painter.restore();
}

// Leaves slack over textRoom(): a button made this wide has room for the advance plus 8 pixels, or
// plus 9 with an arrow, so its text is not elided.
int PanelButton::fullTextWidth() const
{
    if (text().isEmpty())
        return 0;
    int width = QFontMetrics(theme::uiFont(fontPixelSize, bold)).horizontalAdvance(text()) + 12;
    if (arrow != 0)
        width += 15;
    if (icon != icons::Icon::None)
        width += height() + 2;
    return width;
}

int PanelButton::textRoom() const
{
    int room = arrow != 0 ? width() - kArrowWidth : width();
    if (icon != icons::Icon::None)
        room -= height() + 2;
    return room - 4;
}

QRect PanelButton::arrowRect() const
{
    if (arrow == 0)
        return QRect();
    return QRect(width() - kArrowWidth, 0, kArrowWidth, height());
}

// QAbstractButton asks this before it treats a press or release as its own. Leaving out the arrow
// area keeps clicked() from firing there; without an arrow the null rectangle contains no point.
bool PanelButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos) && !arrowRect().contains(pos);
}

void PanelButton::mousePressEvent(QMouseEvent* event)
{
    // Reported on the press, without waiting for the release.
    if (event->button() == Qt::RightButton && isEnabled()) {
        emit rightClicked();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint())) {
        arrowPressed = true;
        update();
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (arrowPressed) {
        // Cleared before the signal, so that a slot which opens a menu and blocks does not leave
        // the arrow drawn as pressed.
        arrowPressed = false;
        update();
        // Letting go outside the arrow area cancels the click.
        if (isEnabled() && arrowRect().contains(event->position().toPoint()))
            emit arrowClicked();
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void PanelButton::enterEvent(QEnterEvent* event)
{
    hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PanelButton::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Paints from back to front: face, outline, blocked marks, arrow area, icon, text. A lit face wins
// over a tint, and either wins over the palette; a lit button looks the same hovered or pressed.
// Disabled ink overrides every other text colour.
void PanelButton::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    const bool enabled = isEnabled();
    const bool down = isDown();
    const bool lit = litColor.isValid();
    const bool tinted = !lit && faceColor.isValid();
    const QRect r = rect();
    QPainter painter(this);

    if (!bare) {
        QColor face = flat ? QColor(Qt::transparent) : pal.button;
        if (lit) {
            face = litColor;
        } else if (tinted) {
            if (enabled && down)
                face = faceColor.darker(125);
            else if (enabled && hovered)
                face = faceColor.lighter(115);
            else
                face = faceColor;
        } else if (enabled && down) {
            face = pal.buttonDown;
        } else if (enabled && hovered) {
            face = flat ? pal.button : pal.buttonHover;
        }
        painter.fillRect(r, face);
        if (!flat) {
            const QColor outline = lit ? litColor.lighter(130) : tinted ? faceColor.lighter(125) : pal.border;
            painter.setPen(outline);
            painter.setBrush(Qt::NoBrush);
            // drawRect() with a one-pixel pen reaches one pixel past the given size, hence the
            // minus 1.
            painter.drawRect(0, 0, width() - 1, height() - 1);
        }
        if (blocked)
            paintBlockedMarks(painter, r);
    }

    QColor ink = textColor.isValid() ? textColor : pal.text;
    if (!textColor.isValid()) {
        if (lit)
            ink = theme::textOn(litColor);
        else if (tinted && !bare)
            ink = theme::textOn(faceColor);
    }
    if (!enabled)
        ink = pal.textDisabled;

    int textRight = width() - 1;
    if (arrow != 0) {
        const int a = width() - kArrowWidth;
        if (arrowPressed)
            painter.fillRect(QRect(QPoint(a + 1, 1), QPoint(width() - 2, height() - 2)), pal.buttonDown);
        painter.setPen(lit ? litColor.darker(130) : pal.border);
        painter.drawLine(a, 3, a, height() - 4);
        icons::draw(painter, arrow == 1 ? icons::Icon::ArrowDown : icons::Icon::ArrowUp,
                    QRectF(a + 3, 0, 8, height()), ink);
        // At a width of 100 the separator is at x 86 and the text area ends at 85.
        textRight = a - 1;
    }
    QRect textArea(QPoint(0, 0), QPoint(textRight, height() - 1));

    if (icon != icons::Icon::None) {
        if (text().isEmpty()) {
            // An icon alone is centred in what the arrow area leaves free, not in the whole
            // button.
            const int side = std::min(height(), textArea.width()) - 6;
            QRectF square(0, 0, side, side);
            square.moveCenter(QRectF(textArea).center());
            icons::draw(painter, icon, square, ink);
            return;
        }
        icons::draw(painter, icon, QRectF(6, 4, height() - 8, height() - 8), ink);
        textArea.setLeft(height() + 2);
    }

    const QFont font = theme::uiFont(fontPixelSize, bold);
    painter.setFont(font);
    painter.setPen(ink);
    // textRoom() is 4 less than the text area's width, which keeps about 2 pixels free on each
    // side of a centred, elided text.
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRoom());
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

FileMenuButton::FileMenuButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("ZEVO"));
    setFocusPolicy(Qt::NoFocus);
    setToolTip(tr("프리셋: 새로 만들기, 열기, 저장"));
    setAccessibleName(tr("ZEVO 메뉴"));
}

QSize FileMenuButton::sizeHint() const
{
    // The text starts at x 27 and ends 19 before the right edge, so 52 over its advance leaves it
    // 7 pixels to spare.
    return QSize(QFontMetrics(theme::uiFont(12, true)).horizontalAdvance(text()) + 52, 24);
}

QRect FileMenuButton::markRect() const
{
    return QRect(7, (height() - 14) / 2, 14, 14);
}

// Keeps the pressed look while the menu is open, when isDown() may already be false; the owner
// must call it again with false.
void FileMenuButton::setMenuOpen(bool open)
{
    menuOpen = open;
    update();
}

void FileMenuButton::enterEvent(QEnterEvent* event)
{
    hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FileMenuButton::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FileMenuButton::paintEvent(QPaintEvent*)
{
    const theme::Palette& pal = theme::palette();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), (menuOpen || isDown()) ? pal.buttonDown : hovered ? pal.buttonHover : pal.button);
    painter.setPen(QColor(0x2e, 0xc4, 0xb6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);
    brand::drawMark(painter, QRectF(markRect()));
    painter.setFont(theme::uiFont(12, true));
    painter.setPen(pal.text);
    // Below a width of 45 the right edge stays at 26, which makes the rectangle empty instead of
    // negative.
    painter.drawText(QRect(QPoint(27, 0), QPoint(std::max(w, 45) - 19, h - 1)), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    painter.setPen(pal.border);
    painter.drawLine(w - 16, 4, w - 16, h - 5);
    icons::draw(painter, icons::Icon::ArrowDown, QRectF(w - 12, 0, 9, h), pal.text);
}

} // namespace tolv::ui

#include "moc_panelbutton.cpp"
