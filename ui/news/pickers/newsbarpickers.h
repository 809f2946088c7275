#pragma once
// Small pictures and the two simplest pickers of the news bar editors:
// newsBarPaletteSwatch paints a schematic bar in a named palette;
// newsBarThumbnail renders a real, cached miniature of a bar in a look
// (through one process-wide cache of at most 401 icons, emptied whole when
// a miss finds it fuller than 400); NewsBarRowPicker offers the rows A and
// B of an attached bar as thumbnails of the bar being edited;
// NewsBarPalettePicker offers the theme's colours and the named palettes.
// The pickers keep no settings: the owner hands them the bar's settings and
// theme (setBase) after every change and applies what they signal.
//
// Threads: GUI thread only (the cache is created once even on concurrent
// first use, and only touched from the GUI thread).

#include "engine/model/news/newsbarsettings.h"

#include <QHash>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QToolButton;

namespace tolv::news {
struct BarPalette;
struct Theme;
} // namespace tolv::news

namespace tolv::ui {

// The look buttons' style sheet, shared by the pickers and the gallery.
QString lookButtonStyle();
// A schematic bar (headline band over a ticker band, chip, clock and text
// bars, a faint outline) at size, drawn at twice the size.
QIcon paintBarSwatch(const news::BarPalette& palette, QSize size);
// The named palette (an id naming none: the theme's own colours) resolved
// against theme.
QIcon newsBarPaletteSwatch(const QString& paletteId, const news::Theme& theme, QSize size);
// Everything of settings and theme that changes a thumbnail: the design
// with its row, the part and clock switches, the theme's id and accent.
QString newsBarThumbnailKey(const news::NewsBarSettings& settings, const news::Theme& theme);
// The bar of settings with sample content over the sample picture, cached
// by key and size; a 1x and a 2x pixmap.
QIcon newsBarThumbnail(const news::NewsBarSettings& settings, const news::Theme& theme, QSize size);
// The same thumbnail as the button's icon, rendered off the GUI thread when
// the cache does not hold it (thumbnailicon.h: setIconLater).
void setNewsBarThumbnailLater(QAbstractButton* button, const news::NewsBarSettings& settings,
                              const news::Theme& theme, QSize size);
// A checkable look button child of parent: text under the icon, the look
// style, fixed height.
QToolButton* makeLookButton(QWidget* parent, QSize iconSize, const QString& objectName);
// Unchecks every button of an exclusive group, which stays exclusive.
void uncheckAllButtons(QButtonGroup* group);

// The rows an attached bar can sit on, each a thumbnail of the bar there.
class NewsBarRowPicker : public QWidget {
    Q_OBJECT

public:
    explicit NewsBarRowPicker(QSize iconSize, QWidget* parent = nullptr);

    // Renders the two thumbnails when their key changed and checks the row
    // of an attached bar (none for another placement).
    void setBase(const news::NewsBarSettings& settings, const news::Theme& theme);
    QToolButton* button(news::AttachRow row) const;

signals:
    // Also when the row's button was checked already.
    void rowChosen(tolv::news::AttachRow row);

private:
    QToolButton* buttonA = nullptr;
    QToolButton* buttonB = nullptr;
    QSize iconSize;
    QString lastKey;
};

// "theme" and the named palettes as swatch buttons in a grid.
class NewsBarPalettePicker : public QWidget {
    Q_OBJECT

public:
    explicit NewsBarPalettePicker(int columns, QWidget* parent = nullptr);

    // Repaints the "theme" swatch when the theme's id or accent changed and
    // checks the palette the colours equal (none for custom colours).
    void setBase(const news::NewsBarSettings& settings, const news::Theme& theme);
    QToolButton* button(const QString& paletteId) const;

signals:
    void paletteChosen(const QString& paletteId);

private:
    QButtonGroup* group = nullptr;
    QHash<QString, QToolButton*> buttons;
    QString lastThemeKey;
};

} // namespace tolv::ui
