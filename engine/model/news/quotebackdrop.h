#pragma once
// The backdrop of a quote card: what lies behind the card (the news theme's
// two planes or a palette's, a solid colour, a pattern or gradient, a photo,
// nothing, another input, or a painted graphic style), as a plain value of
// the quote input's record. Its samples, colours against the theme, pictures
// and JSON form are the news backdrops' (news/backdrops/backdrops.h).
//
// Threads: a plain value; any thread.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QUuid>

namespace tolv::news {

enum class BackdropKind : qint32 { Theme = 0, Solid = 1, Pattern = 2, Photo = 3, Transparent = 4, Input = 5, Graphic = 6 };

// "radial" and "linear" are gradients from base (outside) toward ink; the
// others are textures drawn in ink over base.
enum class BackdropPattern : qint32 {
    Diagonal = 0,
    Dots = 1,
    Grid = 2,
    Radial = 3,
    Linear = 4,
    World = 5,
    Paper = 6,
    MapLines = 7,
    Contour = 8,
    Desk = 9,
    Halftone = 10,
    Ruled = 11,
};

// How the text ink over the backdrop is chosen.
enum class TextTone : qint32 { Auto = 0, Light = 1, Dark = 2, Custom = 3 };

struct Backdrop {
    BackdropKind kind = BackdropKind::Theme;
    QColor base = QColor(0x0E, 0x26, 0x50); // solid fill; outer colour of the gradients
    BackdropPattern pattern = BackdropPattern::Diagonal;
    QColor ink = QColor(0xFF, 0xFF, 0xFF); // pattern lines and dots; inner lean of the gradients
    double opacity = 0.1; // 0..0.6: the ink's alpha, or its share in a gradient
    QByteArray imageData; // the photo's picture bytes
    QString imageFile; // the file the picture was read from
    QString imageUrl; // the web address it came from
    bool articlePhoto = false; // the article's own photo (the outlet's work)
    double dim = 0.55; // 0..0.9: darkening over a photo
    double blur = 0.0; // 0..40 pixels of blur of a photo
    TextTone tone = TextTone::Auto;
    QColor text; // the ink of tone Custom; invalid = unset
    QUuid input; // the input shown under the card; kind Input only
    QString palette; // a graphics palette id or "custom"; kinds Theme and Graphic only
    QColor primary; // the palette's colours; invalid = unset
    QColor secondary;
    QString style; // graphic style key; kind Graphic only

    bool operator==(const Backdrop&) const = default;
};

} // namespace tolv::news
