#pragma once
// The colour adjust and colour key pages of the input settings window.
//
// tolv::ui::ColourAdjustTab: per-channel offsets, saturation, black and
// white stretch and alpha (SetColourAdjust "Property,value"), the source
// format switches, the engine's automatic white balance and stretch and the
// reset.
//
// tolv::ui::ColourKeyTab: the chroma key (on, colour from the colour dialog
// or picked from the input's picture, tolerances, chroma, spill filter, edge
// smoothing, automatic presets, reset), the luma key and the key/fill input
// (SetColourKey "Property,value").
//
// tolv::ui::PickDialog: the modal picker of a key colour over a copy of the
// picture drawn at 800 x 450, with a 30-pixel hint strip below; a click on
// the picture picks that pixel's opaque colour and accepts.
//
// Both pages are VideoTabs: they show the input's values and send named
// functions only.
//
// Threads: GUI thread only.

#include "ui/inputtabs/videotab.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tolv {

class MediaCache;

namespace ui {

class ColourAdjustTab : public VideoTab {
    Q_OBJECT

public:
    ColourAdjustTab(Engine& engine, const QUuid& input, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QList<ValueSlider*> sliders_;  // red, green, blue, saturation, black, white, alpha
    QCheckBox* premultiplied_ = nullptr;
    QCheckBox* rec601_ = nullptr;
};

class ColourKeyTab : public VideoTab {
    Q_OBJECT

public:
    // cache gives the input's current picture to pick from (null: none).
    ColourKeyTab(Engine& engine, MediaCache* cache, const QUuid& input, QWidget* parent = nullptr);

    // Opens the colour dialog at the key colour; a chosen colour switches
    // the key on first when it is off, then becomes the key colour.
    void chooseColour();
    // Opens PickDialog over the input's picture (nothing without one).
    void pickFromPicture();

protected:
    void refresh() override;

private:
    void sendColour(const QColor& colour);

    MediaCache* cache_;
    QCheckBox* enabled_ = nullptr;
    QPushButton* swatch_ = nullptr;
    QWidget* keyGroup_ = nullptr;
    QWidget* lumaGroup_ = nullptr;
    ValueSlider* chroma_ = nullptr;
    QCheckBox* filter_ = nullptr;
    ValueSlider* filterAmount_ = nullptr;
    QList<ValueSlider*> tolerances_;  // red, green, blue
    QCheckBox* smoothing_ = nullptr;
    QComboBox* level_ = nullptr;
    ValueSlider* luma_ = nullptr;
    QComboBox* keyFill_ = nullptr;
};

class PickDialog : public QDialog {
    Q_OBJECT

public:
    PickDialog(const QImage& picture, QWidget* parent);

    // The colour under a dialog position: the pixel scaled from 800 x 450,
    // opaque; invalid in the hint strip or without a picture.
    QColor colourAt(const QPointF& position) const;
    // Invalid until a click hits the picture.
    QColor picked() const { return picked_; }
    QColor hover() const { return hover_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QColor picked_;
    QColor hover_ = QColor(Qt::black);
};

} // namespace ui
} // namespace tolv
