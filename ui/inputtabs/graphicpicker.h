#pragma once
// tolv::ui::GraphicPicker: the widget with which the operator chooses a
// graphic input's look: a palette row (one swatch per catalogue palette and
// the two colour buttons), a tab bar of the catalogue's groups and a gallery
// of live thumbnails, one per style. It holds a GraphicSettings value, shows
// it and announces each change the operator makes by signals; it sends
// nothing to the engine (its owner decides what a change means).
//
// Thumbnails are painted by graphics::render on the picture pool
// (ui/kit/picturejobs.h), only while the picker is visible, the items in
// view first, each set when it comes back in the colours it was asked for.
// A thumbnail depends on the colours only, so a style click redraws
// nothing.
//
// Texts are translated in the context "tolv::ui::GraphicPicker". The graphic
// tab shows one; other window folders make theirs through the window
// service graphics::GraphicPickers (graphics/graphicpickers.h), which
// graphicui::pickers implements.
//
// Threads: GUI thread only.

#include "engine/model/graphicsettings.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabBar;
class QToolButton;
class QPushButton;

namespace tolv::graphics {
class GraphicPickers;
}

namespace tolv::ui {

class GraphicPicker : public QWidget {
    Q_OBJECT

public:
    // Ends with setSettings(graphics::defaults()).
    GraphicPicker(QWidget* parent, QSize thumbnailSize);

    const graphics::GraphicSettings& settings() const { return settings_; }
    // Shows the settings and selects their style (switching to the all tab
    // when the group filter hides it; an unknown style keeps the selection);
    // emits nothing.
    void setSettings(const graphics::GraphicSettings& settings);
    // The current tab's group id; empty for the all tab.
    QString group() const;
    // Makes the tab of that group id current; an unknown id changes nothing.
    void setGroup(const QString& id);
    // Clears the gallery's selection and current row; emits nothing.
    void clearStyleSelection();
    bool styleSelected() const;
    QSize thumbnailSize() const { return thumbnailSize_; }
    // Gallery items whose thumbnail is not drawn for the current colours.
    int thumbnailsPending() const;
    // Draws every stale thumbnail at once (documentation pictures).
    void finishThumbnails();

signals:
    void styleClicked(const QString& styleKey);
    void paletteClicked(const QString& paletteKey);
    void colourPicked(bool secondary, const QColor& colour);
    // After each of the three above.
    void changed();
    // A gallery item was double-clicked.
    void activated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pickColour(bool secondary);
    void refreshSwatches();
    void refreshThumbnails();
    void applyGroup();
    // The thumbnails not drawn in the current colours, asked of the
    // picture pool (ui/kit/picturejobs.h); drawThumbnail draws one here.
    void drawThumbnails();
    void drawThumbnail(QListWidgetItem* item, const QSize& pixelSize, double ratio);
    void setThumbnail(QListWidgetItem* item, const QImage& picture, double ratio);
    QString colourKey() const;

    graphics::GraphicSettings settings_;
    QSize thumbnailSize_;
    QString colourKey_;
    bool setting_ = false;
    QLabel* paletteLabel_ = nullptr;
    QList<QToolButton*> swatches_;
    QPushButton* primaryButton_ = nullptr;
    QPushButton* secondaryButton_ = nullptr;
    QTabBar* groups_ = nullptr;
    QListWidget* gallery_ = nullptr;
};

namespace graphicui {
// The two-colour icon of a palette, side size logical pixels (drawn at
// pixel ratio 2): the primary colour with the lower-right half secondary.
QIcon paletteIcon(const QColor& primary, const QColor& secondary, int size);
// A colour button's icon: 14 × 14 filled with the colour, thinly outlined.
QIcon colourIcon(const QColor& colour);
// GraphicPicker as the window service graphics::GraphicPickers.
graphics::GraphicPickers& pickers();
} // namespace graphicui

} // namespace tolv::ui
