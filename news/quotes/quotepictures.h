#pragma once
// The painters of a quote card's elements, in the card's canvas units on a
// painter whose transform the caller set: the colour of each role against
// the news theme, shapes (plates, rules, badges, bars, with the theme's
// soft shadow), the 21 line icons, round photos and cover photos cropped
// around a face. A missing photo or picture draws a placeholder, so a card
// never shows a hole. The renderer's own pictures are drawn by
// QuoteRenderer::drawPicture (defined with these painters). Each painter
// saves and restores the painter state it changes.
//
// Threads: free functions keeping no state; any thread that may paint.

#include "news/core/newslook.h"
#include "news/quotes/quotelayout.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace tolv::news {

// Whether the theme's card is light (relative luminance above 0.5).
bool lightCard(const Theme& theme);
// The colour of a role; Custom falls back to cardInk here (an element with
// its own valid colour uses that instead).
QColor quoteRoleColour(QuoteRole role, const Theme& theme);

void drawQuoteShape(QPainter& painter, const QuoteShape& shape, const Theme& theme);
// Icon number icon (1..21; others draw nothing) in the largest square
// centred in rect, stroked in colour.
void drawQuoteIcon(QPainter& painter, int icon, const QRectF& rect, const QColor& colour);
// A photo stretched into the circle, the silhouette without one; empty
// draws the muted empty circle instead.
void drawRoundPhoto(QPainter& painter, QPointF centre, double radius, const QImage& photo, const Theme& theme,
                    bool empty);
// The part of a photo of photoSize that fills a frame of frameSize keeping
// the focus point (fractions) in view, 40 % from the top of what shows.
QRectF coverSource(QSizeF photoSize, QSizeF frameSize, double focusX, double focusY);
// The photo's cover part in the rounded rectangle.
void drawCoverPhoto(QPainter& painter, const QRectF& rect, const QImage& photo, double radius, double focusX,
                    double focusY);
// The head and shoulders of a missing round photo, in brush.
void drawSilhouette(QPainter& painter, QPointF centre, double radius, const QColor& brush);

} // namespace tolv::news
