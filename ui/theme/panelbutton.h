#pragma once
// tolv::ui::PanelButton: the flat, self-painted push button of the bars and
// columns. It can be lit in a colour (the programme red while something is
// on air), tinted, shown as blocked with an orange hatch, carry a vector
// icon, and carry an arrow area at its right end that reports its own click
// (arrowClicked) and never a click of the button. tolv::ui::FileMenuButton:
// the top bar's first button, the product mark and word with a drop-down
// arrow. Both paint with the theme's colours and fonts and never take the
// keyboard focus.
//
// The members are public and set by the owner once after construction
// (followed by update()); the lit colour and the blocked flag change at run
// time through their setters, which repaint.
//
// Threads: GUI thread only.

#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QColor>

namespace tolv::ui {

class PanelButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelButton(const QString& text = QString(), QWidget* parent = nullptr);

    icons::Icon icon = icons::Icon::None;  // left of the text, or centred without one
    int arrow = 0;             // 0 no arrow area, 1 one with a down triangle, else an up triangle
    QColor litColor;           // valid: the button is lit in it
    QColor faceColor;          // valid (and not lit): the face is tinted
    QColor textColor;          // valid: text and icon colour
    bool bold = false;
    bool flat = false;         // no resting face or outline
    bool bare = false;         // text and icon only
    bool blocked = false;      // the orange hatch and frame
    bool hovered = false;
    bool arrowPressed = false; // a left press started in the arrow area
    int fontPixelSize = 12;

    // Repaint only when the value changes; an invalid colour unlights.
    void setLitColor(const QColor& colour);
    void setBlocked(bool on);

    // The blocked hatch and frame over any rectangle (input tiles use it too).
    static void paintBlockedMarks(QPainter& painter, const QRect& rect);

    // The width the whole text needs: 0 without text; else its advance + 12,
    // + 15 with an arrow area, + height + 2 with an icon.
    int fullTextWidth() const;
    // The width the text is drawn in: the face less the arrow area and the
    // icon; a longer text is elided.
    int textRoom() const;
    // The rightmost 14 pixels over the full height; null without an arrow.
    QRect arrowRect() const;

signals:
    void arrowClicked();
    void rightClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

class FileMenuButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FileMenuButton(QWidget* parent = nullptr);

    bool hovered = false;
    bool menuOpen = false;

    QSize sizeHint() const override;
    // Where the mark is drawn: 14 × 14 at x 7, vertically centred.
    QRect markRect() const;
    void setMenuOpen(bool open);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolv::ui
