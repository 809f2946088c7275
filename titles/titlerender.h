#pragma once
// tolv::titlerender: a title template and one title input's values drawn
// into one transparent picture, at any size and time.
//
// Every element is drawn in template order inside its own painter state:
// shapes (rectangles, ellipses, polygons, with vertical gradients), texts
// (titles/titletextdraw.h: fonts, one-line and
// wrapped fits, outlines, hard and soft shadows, side bars), pictures from
// files and the web (titles/titlepictures.h, a placeholder until they
// arrive), tickers and QR codes; each moves in and out with the title
// through its own animation. Elements bound to a field take its text,
// colour and font; a hidden field hides them.
//
// Threads: every function may be called from any thread and from several at
// once; the picture store, the soft-shadow cache and the areas the pictures
// drawn last were drawn in carry their own locks.
// Callers keep the template and the title data unchanged during a call.

#include "engine/model/titles/titledata.h"
#include "titles/titlepictures.h"
#include "titles/titletemplate.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

namespace tolv::titlerender {

// 0 while the title animates in or out, or while a visible ticker with text
// moves; else the smallest clock period in ms among the visible texts, or -1
// when nothing in the picture changes with time.
int refreshInterval(const TitleTemplate& tpl, const TitleData& data);

// The title at `size` (premultiplied ARGB32, transparent where nothing is
// drawn) at engine time timeMs, with `now` for the clocks; fps of 1 or less
// counts as 59.94 (tickers move a speed's worth of canvas units a frame).
QImage render(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs, const QDateTime& now,
              double fps);
// The same drawn into `picture`, whose memory is drawn over when it has
// that size and format and nothing else holds it (a title drawn at every
// tick then takes no new frame of memory each time); else it becomes a new
// picture. The drawing keeps to the area its elements may reach at that
// moment (drawnArea); a picture drawn over that is unchanged since it was
// drawn here has only its last such area cleared, not the whole frame.
void renderInto(QImage& picture, const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                const QDateTime& now, double fps);
// Draws into `picture` at `size` with `draw`, clipped to `area` (device
// pixels): the picture's memory is drawn over when it has that size and
// format and nothing else holds it, else it becomes a new picture; one
// drawn over that is unchanged since a drawing here has only that drawing's
// area cleared, else the whole of it. The areas are noted for the last
// pictures drawn (a few), by their cacheKey.
void drawWithin(QImage& picture, QSize size, const QRect& area, const std::function<void(QPainter&)>& draw);
// The device pixels of a picture of `size` that the elements shown at
// timeMs may reach (their boxes moved as their animations move them, with
// room around texts for their glyphs, outlines and shadows), outside which
// renderInto draws nothing.
QRect drawnArea(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs);

// How the picture of an image element is drawn in the title's picture of
// `size`: into (or covering) the element's box at that size, at most the
// picture itself; no particular use for an empty canvas or size.
PictureUse pictureUse(const TitleTemplate& tpl, const TitleElement& e, QSize size);
// The same for a picture field: the largest box of the image elements it
// fills (a box of one pixel when none does).
PictureUse fieldPictureUse(const TitleTemplate& tpl, const QString& field, QSize size);

// The template drawn with its default fields, now, without animation.
QImage previewImage(const TitleTemplate& tpl, QSize size);

// How a text fits its element.
struct TextFit {
    double scale = 1;     // fitted pixel size / requested pixel size
    bool elided = false;  // a single line was cut with an ellipsis
    bool overflow = false; // wrapped text, or a placeholder, is still too tall (or wide)
    int lines = 1;
};

// The element's font: family, pixel size (at least 4), weight (100 to 900),
// italic, underline and strike-out, with the field's overrides.
QFont fontOf(const TitleElement& element, const TitleField* field);
// How `text` would fit the element (an image element: its placeholder).
TextFit fitText(const TitleElement& element, const TitleField* field, const QString& text);
// Calls `fill` (a fill within `bounds`, in the painter's units) once for
// every band of at most 16 device rows, clipped to it, when the bounds are
// at most 256 device rows high; else once. The raster engine hands a fill
// with many spans to its thread pool; for the small fills of titles those
// hand-overs cost more than the fill and stall frames on a busy machine.
void fillInBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& fill);

// The union of the boxes the visible elements draw into, in canvas units,
// without animation, shadows or outlines; empty when nothing draws.
QRectF contentBounds(const TitleTemplate& tpl, const TitleData& data, const QDateTime& now);

} // namespace tolv::titlerender
