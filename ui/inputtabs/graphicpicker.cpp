/*
 * Offers graphic styles as a gallery filtered by group tabs, and a colour pair from palette
 * swatches or a colour dialog. User choices are written to settings_ first and announced by
 * signals afterwards. Thumbnails depend on the colours: colourKey_ names the pair they should
 * show, each gallery item remembers the pair it was drawn and last asked in, and pictures that
 * arrive for an outdated pair are dropped. setting_ marks changes made by code, so that the click
 * handlers ignore them. The adapter at the end exposes the widget through the graphics interface
 * by plain QWidget pointers.
 */
#include "ui/inputtabs/graphicpicker.h"

#include "ui/kit/picturejobs.h"

#include "graphics/catalogue.h"
#include "graphics/graphicpickers.h"
#include "graphics/renderer.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// Item data in the gallery: the style's key, and the colour key its present picture was drawn in,
// which is empty while the placeholder shows.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kDrawnRole = Qt::UserRole + 1;
constexpr int kAskedRole = Qt::UserRole + 2; // the colours a thumbnail was last asked in

QString pickerText(const char* text)
{
    return QCoreApplication::translate("tolv::ui::GraphicPicker", text);
}

// The checked rule stands last, so it wins over the hover rule and a checked swatch keeps its dark
// border under the mouse.
const char* const kSwatchStyle =
    "QToolButton { border: 1px solid transparent; border-radius: 5px; background: transparent; padding: 0; }"
    "QToolButton:hover { border-color: #9aa1a9; }"
    "QToolButton:checked { border: 2px solid #1d2126; background: #ffffff; }";

} // namespace

// The pixmap has twice the pixels and a device pixel ratio of 2, so all drawing below is in
// logical units: size 20 gives 40 by 40 pixels, with the square running from 1 to 19.
QIcon graphicui::paletteIcon(const QColor& primary, const QColor& secondary, int size)
{
    QPixmap pixmap(2 * size, 2 * size);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(1, 1, size - 2, size - 2);
    QPainterPath outline;
    outline.addRoundedRect(square, 4, 4);
    // The rounded clip applies to the two fills only; restore() removes it before the border is
    // drawn.
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(square, primary);
    // The triangle below the diagonal from top right to bottom left, painted in the secondary
    // colour over the primary one.
    QPainterPath lower;
    lower.moveTo(square.topRight());
    lower.lineTo(square.bottomRight());
    lower.lineTo(square.bottomLeft());
    lower.closeSubpath();
    painter.fillPath(lower, secondary);
    painter.restore();
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one unit wide is centred on its line, so an offset of 1.5 makes the border cover
    // exactly the strip from 1 to 2.
    painter.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 4, 4);
    painter.end();
    return QIcon(pixmap);
}

QIcon graphicui::colourIcon(const QColor& colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(0, 0, 12, 12);
    painter.end();
    return QIcon(pixmap);
}

GraphicPicker::GraphicPicker(QWidget* parent, QSize thumbnailSize)
    : QWidget(parent)
    , thumbnailSize_(thumbnailSize)
{
    setObjectName(QStringLiteral("graphicPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* paletteRow = new QHBoxLayout;
    paletteRow->setSpacing(3);
    paletteLabel_ = new QLabel(pickerText("테마 색"), this);
    paletteLabel_->setObjectName(QStringLiteral("graphicPaletteLabel"));
    paletteRow->addWidget(paletteLabel_);
    paletteRow->addSpacing(6);
    for (const graphics::Palette& palette : graphics::palettes()) {
        auto* swatch = new QToolButton(this);
        swatch->setObjectName(QStringLiteral("graphicPalette_") + palette.key);
        // refreshSwatches() finds out through this property which palette a button stands for.
        swatch->setProperty("graphicPaletteId", palette.key);
        swatch->setCheckable(true);
        swatch->setAutoRaise(false);
        swatch->setFixedSize(28, 28);
        swatch->setIcon(graphicui::paletteIcon(palette.primary, palette.secondary, 20));
        swatch->setIconSize(QSize(20, 20));
        swatch->setToolTip(graphics::paletteName(palette.key));
        swatch->setStyleSheet(QString::fromLatin1(kSwatchStyle));
        const QString key = palette.key;
        connect(swatch, &QToolButton::clicked, this, [this, key] {
            if (setting_)
                return;
            const graphics::Palette* chosen = graphics::findPalette(key);
            if (!chosen)
                return;
            settings_.palette = key;
            settings_.primary = chosen->primary;
            settings_.secondary = chosen->secondary;
            // A click on the checkable swatch toggles it, so clicking the current one would leave
            // it unchecked; this sets the check marks again from the colours.
            refreshSwatches();
            refreshThumbnails();
            // The signals come last, so a listener finds settings_, swatches and colour key
            // already updated.
            emit paletteClicked(key);
            emit changed();
        });
        swatches_.append(swatch);
        paletteRow->addWidget(swatch);
    }
    paletteRow->addStretch(1);
    primaryButton_ = new QPushButton(pickerText("주 색..."), this);
    primaryButton_->setObjectName(QStringLiteral("graphicPrimary"));
    primaryButton_->setToolTip(pickerText("바탕의 색: 그래픽의 어두운 면과 중간 톤이 이 색에서 나옵니다."));
    secondaryButton_ = new QPushButton(pickerText("보조 색..."), this);
    secondaryButton_->setObjectName(QStringLiteral("graphicSecondary"));
    secondaryButton_->setToolTip(pickerText("강조색: 빛, 선, 두 번째 팀·출연자 쪽에 쓰입니다."));
    for (QPushButton* button : {primaryButton_, secondaryButton_}) {
        // Push buttons in a dialog are auto-default, and Enter could otherwise open a colour
        // dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
        paletteRow->addWidget(button);
    }
    connect(primaryButton_, &QPushButton::clicked, this, [this] { pickColour(false); });
    connect(secondaryButton_, &QPushButton::clicked, this, [this] { pickColour(true); });
    layout->addLayout(paletteRow);

    groups_ = new QTabBar(this);
    groups_->setObjectName(QStringLiteral("graphicGroups"));
    groups_->setDocumentMode(true);
    groups_->setDrawBase(false);
    groups_->setExpanding(false);
    groups_->setUsesScrollButtons(true);
    groups_->setElideMode(Qt::ElideNone);
    groups_->setFocusPolicy(Qt::TabFocus);
    const int all = groups_->addTab(pickerText("전체"));
    // An empty id means no filter in applyGroup(). This tab must stay at index 0, because
    // setSettings() selects it by that index.
    groups_->setTabData(all, QString());
    const int styleCount = int(graphics::styles().size());
    groups_->setTabToolTip(all, QCoreApplication::translate("tolv::ui::GraphicPicker", "그래픽 %n개 모두", nullptr, styleCount));
    for (graphics::Group group : graphics::groups()) {
        const int tab = groups_->addTab(graphics::groupName(group));
        groups_->setTabData(tab, graphics::groupId(group));
        const int inGroup = int(graphics::stylesIn(group).size());
        // translate() replaces %n with the count, and arg() then fills %1 with the group's name.
        groups_->setTabToolTip(tab, QCoreApplication::translate("tolv::ui::GraphicPicker", "%1: 그래픽 %n개", nullptr, inGroup)
                                        .arg(graphics::groupName(group)));
    }
    layout->addWidget(groups_);

    gallery_ = new QListWidget(this);
    gallery_->setObjectName(QStringLiteral("graphicGallery"));
    gallery_->setViewMode(QListView::IconMode);
    gallery_->setIconSize(thumbnailSize_);
    // Each cell is larger than the picture, which leaves a gap at the sides and room for the title
    // below.
    gallery_->setGridSize(thumbnailSize_ + QSize(16, 26));
    gallery_->setFlow(QListView::LeftToRight);
    gallery_->setWrapping(true);
    gallery_->setResizeMode(QListView::Adjust);
    gallery_->setMovement(QListView::Static);
    gallery_->setUniformItemSizes(true);
    gallery_->setWordWrap(false);
    gallery_->setTextElideMode(Qt::ElideRight);
    gallery_->setSelectionMode(QAbstractItemView::SingleSelection);
    gallery_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The placeholder has the thumbnail's size, so the layout does not shift when the real
    // pictures arrive.
    QPixmap placeholder(thumbnailSize_);
    placeholder.fill(QColor(0x2a, 0x2e, 0x34));
    const QIcon placeholderIcon(placeholder);
    for (const graphics::Style& style : graphics::styles()) {
        // Passing the gallery as parent appends the item. One item per style is made here and
        // kept; the group tabs only hide and show them.
        auto* item = new QListWidgetItem(placeholderIcon, graphics::styleName(style.key), gallery_);
        item->setToolTip(QStringLiteral("%1\n%2").arg(graphics::styleName(style.key), graphics::styleUse(style.key)));
        item->setData(kKeyRole, style.key);
    }
    layout->addWidget(gallery_, 1);

    // Follows clicks rather than changes of the current row, so selecting a row from code does not
    // count as a choice.
    connect(gallery_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (setting_ || !item)
            return;
        const QString key = item->data(kKeyRole).toString();
        settings_.style = key;
        emit styleClicked(key);
        emit changed();
    });
    connect(gallery_, &QListWidget::itemDoubleClicked, this, [this] { emit activated(); });
    // Connected only after the tabs and the gallery are filled, because adding the first tab
    // already changes the current index.
    connect(groups_, &QTabBar::currentChanged, this, [this] { applyGroup(); });

    // Must come last, since it updates the swatches, buttons, tabs and gallery created above.
    setSettings(graphics::defaults());
}

QString GraphicPicker::colourKey() const
{
    // name() gives "#rrggbb" without alpha, so a key looks like "#102030#ffffff".
    return settings_.primary.name() + settings_.secondary.name();
}

// Takes over the settings without emitting the picker's own choice signals. A style key that is
// not in the gallery leaves the selection as it was.
void GraphicPicker::setSettings(const graphics::GraphicSettings& settings)
{
    setting_ = true;
    settings_ = settings;
    refreshSwatches();
    refreshThumbnails();
    for (int row = 0; row < gallery_->count(); ++row) {
        QListWidgetItem* item = gallery_->item(row);
        if (item->data(kKeyRole).toString() != settings.style)
            continue;
        // The wanted style may be filtered out by the current group. Going to the first tab runs
        // applyGroup() through the signal, so the item is visible again before it is selected and
        // scrolled to.
        if (item->isHidden())
            groups_->setCurrentIndex(0);
        gallery_->setCurrentRow(row);
        gallery_->scrollToItem(item);
        break;
    }
    setting_ = false;
}

QString GraphicPicker::group() const
{
    return groups_->tabData(groups_->currentIndex()).toString();
}

// An empty id selects the tab with all styles; an unknown id changes nothing.
void GraphicPicker::setGroup(const QString& id)
{
    for (int tab = 0; tab < groups_->count(); ++tab) {
        if (groups_->tabData(tab).toString() == id) {
            groups_->setCurrentIndex(tab);
            return;
        }
    }
}

void GraphicPicker::clearStyleSelection()
{
    setting_ = true;
    // clearSelection() leaves the current item in place, so that is reset separately.
    // settings_.style keeps its value, and styleSelected() tells whether a style is marked.
    gallery_->clearSelection();
    gallery_->setCurrentItem(nullptr);
    setting_ = false;
}

bool GraphicPicker::styleSelected() const
{
    return !gallery_->selectedItems().isEmpty();
}

// Counts the items whose picture is not in the present colours, including those hidden by the
// group filter.
int GraphicPicker::thumbnailsPending() const
{
    int pending = 0;
    for (int row = 0; row < gallery_->count(); ++row) {
        if (gallery_->item(row)->data(kDrawnRole).toString() != colourKey_)
            ++pending;
    }
    return pending;
}

// Draws all outdated thumbnails at once in the calling thread, whether or not the widget is
// visible. A pool job still under way for the same colours simply sets its picture again.
void GraphicPicker::finishThumbnails()
{
    const double ratio = std::max(1.0, devicePixelRatioF());
    // Renders in device pixels: a 160 by 90 thumbnail at a ratio of 1.5 is drawn as 240 by 135.
    const QSize pixels(qRound(thumbnailSize_.width() * ratio), qRound(thumbnailSize_.height() * ratio));
    for (int row = 0; row < gallery_->count(); ++row) {
        QListWidgetItem* item = gallery_->item(row);
        if (item->data(kDrawnRole).toString() != colourKey_)
            drawThumbnail(item, pixels, ratio);
    }
}

// drawThumbnails() does nothing while the widget is hidden, so the work put off until now starts
// here.
void GraphicPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    drawThumbnails();
}

void GraphicPicker::pickColour(bool secondary)
{
    const QColor initial = secondary ? settings_.secondary : settings_.primary;
    QColor colour = QColorDialog::getColor(initial, this, secondary ? pickerText("보조 색") : pickerText("주 색"));
    // Cancelling the colour dialog gives an invalid colour.
    if (!colour.isValid())
        return;
    // Forces the colour to be opaque; the colour key does not record alpha either.
    colour.setAlpha(255);
    (secondary ? settings_.secondary : settings_.primary) = colour;
    // The palette key is worked out again from the new pair, or it would still name the palette
    // clicked before.
    settings_.palette = graphics::paletteFor(settings_.primary, settings_.secondary);
    refreshSwatches();
    refreshThumbnails();
    emit colourPicked(secondary, colour);
    emit changed();
}

void GraphicPicker::refreshSwatches()
{
    // Derived from the colours, not read from settings_.palette, so the marked swatch matches the
    // colours in use. When the key matches no swatch, all are unchecked.
    const QString key = graphics::paletteFor(settings_.primary, settings_.secondary);
    for (QToolButton* swatch : swatches_)
        swatch->setChecked(swatch->property("graphicPaletteId").toString() == key);
    paletteLabel_->setToolTip(graphics::paletteName(key));
    primaryButton_->setIcon(graphicui::colourIcon(settings_.primary));
    secondaryButton_->setIcon(graphicui::colourIcon(settings_.secondary));
}

void GraphicPicker::refreshThumbnails()
{
    const QString key = colourKey();
    // Changing only the style does not affect the thumbnails, so an unchanged colour pair needs no
    // redraw.
    if (key == colourKey_)
        return;
    // Must be set before drawing, because drawThumbnails() compares and marks the items with it.
    colourKey_ = key;
    drawThumbnails();
}

void GraphicPicker::applyGroup()
{
    const QString id = group();
    for (int row = 0; row < gallery_->count(); ++row) {
        QListWidgetItem* item = gallery_->item(row);
        bool shown = id.isEmpty();
        if (!shown) {
            const graphics::Style* style = graphics::findStyle(item->data(kKeyRole).toString());
            // A style the catalogue does not know is hidden in every group but still appears under
            // the tab for all.
            shown = style && graphics::groupId(style->group) == id;
        }
        item->setHidden(!shown);
    }
    QListWidgetItem* current = gallery_->currentItem();
    // Keeps the selected style in view if the new group contains it, and otherwise starts at the
    // top.
    if (current && !current->isHidden())
        gallery_->scrollToItem(current);
    else
        gallery_->scrollToTop();
    drawThumbnails();
}

void GraphicPicker::drawThumbnails()
{
    // Returns before any item is marked as asked, so showEvent() still finds them all to do.
    if (!isVisible())
        return;
    const double ratio = std::max(1.0, devicePixelRatioF());
    const QSize pixels(qRound(thumbnailSize_.width() * ratio), qRound(thumbnailSize_.height() * ratio));
    const QRect viewport = gallery_->viewport()->rect();
    // Painted on the picture pool, the items in view first, then the hidden
    // and scrolled-away ones; each is set when it comes back in the colours
    // it was asked for.
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = 0; row < gallery_->count(); ++row) {
            QListWidgetItem* item = gallery_->item(row);
            // Skips items that are finished or already queued in these colours, so repeated calls
            // do not queue the same picture twice.
            if (item->data(kDrawnRole).toString() == colourKey_ || item->data(kAskedRole).toString() == colourKey_)
                continue;
            const bool inView = !item->isHidden() && gallery_->visualItemRect(item).intersects(viewport);
            // The first pass takes only items in view and the second the rest, which puts the
            // visible ones at the front of the queue.
            if (inView != (pass == 0))
                continue;
            item->setData(kAskedRole, colourKey_);
            // The job gets its own copy of the settings, so later changes to settings_ cannot
            // affect it.
            graphics::GraphicSettings look = settings_;
            look.style = item->data(kKeyRole).toString();
            makePicture(
                this, [look, pixels] { return graphics::render(look, pixels); },
                [this, style = look.style, key = colourKey_, ratio](const QImage& picture) {
                    // The item is looked up again by its style instead of being held by pointer.
                    // If the colours went from red to blue meanwhile, the red picture fails the
                    // key check and the one asked for in blue is used.
                    for (int at = 0; at < gallery_->count(); ++at) {
                        QListWidgetItem* drawn = gallery_->item(at);
                        if (drawn->data(kKeyRole).toString() == style && key == colourKey_)
                            setThumbnail(drawn, picture, ratio);
                    }
                });
        }
    }
}

void GraphicPicker::drawThumbnail(QListWidgetItem* item, const QSize& pixelSize, double ratio)
{
    graphics::GraphicSettings look = settings_;
    look.style = item->data(kKeyRole).toString();
    setThumbnail(item, graphics::render(look, pixelSize), ratio);
}

void GraphicPicker::setThumbnail(QListWidgetItem* item, const QImage& picture, double ratio)
{
    QPixmap pixmap = QPixmap::fromImage(picture);
    // The ratio turns device pixels back into logical size: 240 pixels at 1.5 show as 160.
    pixmap.setDevicePixelRatio(ratio);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // Without a picture of its own for the selected state, Qt would derive a tinted one and
    // falsify the colours.
    icon.addPixmap(pixmap, QIcon::Selected);
    item->setIcon(icon);
    // Records the present key, so callers must pass a picture drawn in the present colours; both
    // do.
    item->setData(kDrawnRole, colourKey_);
}

// Returns one shared adapter, created on the first call. It holds no state of its own, as
// everything is kept in the widgets it creates.
graphics::GraphicPickers& graphicui::pickers()
{
    class Pickers final : public graphics::GraphicPickers {
    public:
        QWidget* create(QWidget* parent, const QSize& thumbnailSize, int galleryMinHeight, int galleryMaxHeight,
                        Choices choices) override
        {
            auto* picker = new GraphicPicker(parent, thumbnailSize);
            // Finds the gallery by the object name given in the constructor; if the two names
            // differ, the height limits are silently not applied.
            if (auto* gallery = picker->findChild<QListWidget*>(QStringLiteral("graphicGallery"))) {
                gallery->setMinimumHeight(galleryMinHeight);
                gallery->setMaximumHeight(galleryMaxHeight);
            }
            // Callbacks left unset are not connected. The picker is also the context object, so
            // the connections end with it.
            if (choices.styleClicked)
                QObject::connect(picker, &GraphicPicker::styleClicked, picker, choices.styleClicked);
            if (choices.paletteClicked)
                QObject::connect(picker, &GraphicPicker::paletteClicked, picker, choices.paletteClicked);
            if (choices.colourPicked)
                QObject::connect(picker, &GraphicPicker::colourPicked, picker, choices.colourPicked);
            if (choices.changed)
                QObject::connect(picker, &GraphicPicker::changed, picker, choices.changed);
            if (choices.activated)
                QObject::connect(picker, &GraphicPicker::activated, picker, choices.activated);
            return picker;
        }
        graphics::GraphicSettings settings(const QWidget* picker) const override
        {
            // The cast gives null for a null pointer or another kind of widget. This method then
            // returns the defaults, the setters below do nothing, and styleSelected() reports
            // false.
            const auto* graphic = qobject_cast<const GraphicPicker*>(picker);
            return graphic ? graphic->settings() : graphics::defaults();
        }
        void setSettings(QWidget* picker, const graphics::GraphicSettings& settings) override
        {
            if (auto* graphic = qobject_cast<GraphicPicker*>(picker))
                graphic->setSettings(settings);
        }
        void clearStyleSelection(QWidget* picker) override
        {
            if (auto* graphic = qobject_cast<GraphicPicker*>(picker))
                graphic->clearStyleSelection();
        }
        bool styleSelected(const QWidget* picker) const override
        {
            const auto* graphic = qobject_cast<const GraphicPicker*>(picker);
            return graphic && graphic->styleSelected();
        }
    };
    static Pickers pickers;
    return pickers;
}

} // namespace tolv::ui

#include "moc_graphicpicker.cpp"
