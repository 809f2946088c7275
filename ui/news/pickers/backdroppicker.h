#pragma once
// tolv::ui::BackdropPicker: the widget with which the operator chooses what
// lies behind a quote card: a gallery of samples grouped by kind (the
// theme background and its palette variants, solid colours, patterns and
// textures, transparent), another input laid under the card as layer 0
// (the underlay), a painted graphic background or a photo, with the base
// and pattern colours, pattern strength, photo darkening and blur, the text
// colour and the theme background's two colours.
//
// The picker never changes a card: setBackdrop shows a backdrop and emits
// nothing; every choice of the operator leaves as a small JSON patch of the
// card's backdrop (patch), switching the background off as backgroundOff and
// the article photo request as articlePhotoRequested. While it shows a
// backdrop or takes a new underlay list no patch leaves it.
//
// The graphic style controls under the gallery are the graphic inputs'
// style picker, made through the window service graphics::GraphicPickers
// (graphics/graphicpickers.h); without the
// service they are absent and the "그래픽 배경" entry still chooses a
// graphic backdrop.
//
// Texts are translated in the context "tolv::ui::BackdropPicker".
//
// Threads: GUI thread only; the gallery's sample thumbnails are painted on
// the picture pool (ui/kit/picturejobs.h) and set when they come.

#include "engine/model/news/quotebackdrop.h"
#include "news/core/newslook.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QPushButton;
class QRect;
class QSlider;
class QTabBar;

namespace tolv::graphics {
class GraphicPickers;
}

namespace tolv::ui {

// One input that could lie under the card: its key, the text shown for it
// and, when it cannot be chosen, why not.
struct UnderlayChoice {
    QUuid input;
    QString label;
    QString problem;

    bool operator==(const UnderlayChoice&) const = default;
};

// Fills rect with square cells of cell pixels from its top-left corner:
// #f4f4f4 where column + row is even, #c8c8c8 where odd.
void paintCheckerboard(QPainter& painter, const QRect& rect, int cell);


class BackdropPicker : public QWidget {
    Q_OBJECT

public:
    // graphics makes the graphic style controls (null: none).
    explicit BackdropPicker(QWidget* parent = nullptr, graphics::GraphicPickers* graphics = nullptr);

    // Shows the backdrop (on false: the card's background is off) under the
    // theme; the gallery is rebuilt only for a new theme. Emits nothing.
    void setBackdrop(const news::Backdrop& backdrop, bool on, const news::Theme& theme);
    // The inputs that may lie under the card; the same list again only puts
    // the combo box back on the stored input. Emits nothing.
    void setUnderlayChoices(const QList<UnderlayChoice>& choices);
    // The underlay status line, amber for a warning, grey otherwise.
    void setUnderlayState(const QString& text, bool warning);
    void setArticlePhotoAvailable(bool available, const QString& reason);
    // As a click on the gallery entry with this id ("none": background off).
    void pickSample(const QString& id);
    // As choosing this input in the underlay combo box.
    void pickUnderlay(const QUuid& input);
    // Puts the underlay combo box on the stored backdrop's input.
    void selectUnderlay();
    // Filters the gallery by the current group tab.
    void applyGroup();
    // Emits patch unless the picker is showing a backdrop.
    void emitPatch(const QJsonObject& patch);
    // True while the underlay combo box's list is open.
    bool underlayListOpen() const;
    // The graphic style controls; null when no service made them.
    QWidget* graphicControls() const { return graphicPicker_; }

signals:
    void patch(const QJsonObject& backdropPatch);
    void backgroundOff(bool off);
    void articlePhotoRequested();

private:
    void rebuildGallery();
    // The sample's thumbnail: from the process-wide cache, else black until
    // it is painted off the GUI thread.
    void setThumbnailLater(QListWidgetItem* item, const news::Backdrop& backdrop);
    // Sets the gallery's grid for the names it lists.
    void fitGrid();
    void chooseColour(int which);
    void chooseTone(int index);
    void choosePhotoFile();

    news::Backdrop backdrop_;
    news::Theme theme_;
    QString themeKey_; // of the gallery's thumbnails
    int galleryGeneration_ = 0;
    bool themeShown_ = false;
    QList<UnderlayChoice> choices_;
    QString graphicSignature_;
    bool updating_ = false;

    QTabBar* groups_ = nullptr;
    QListWidget* gallery_ = nullptr;
    graphics::GraphicPickers* graphics_ = nullptr;
    QWidget* graphicPicker_ = nullptr;
    QPushButton* base_ = nullptr;
    QPushButton* ink_ = nullptr;
    QSlider* opacity_ = nullptr;
    QPushButton* articlePhoto_ = nullptr;
    QPushButton* photoFile_ = nullptr;
    QLabel* photoState_ = nullptr;
    QSlider* dim_ = nullptr;
    QSlider* blur_ = nullptr;
    QComboBox* tone_ = nullptr;
    QComboBox* underlay_ = nullptr;
    QLabel* underlayState_ = nullptr;
    QLabel* themeLabel_ = nullptr;
    QPushButton* themePrimary_ = nullptr;
    QPushButton* themeSecondary_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace tolv::ui
