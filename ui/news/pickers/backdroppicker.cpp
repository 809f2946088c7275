/*
 * Lets the operator choose a backdrop from a gallery of samples and adjust its colours, photo,
 * text tone or underlying input. Data goes round in a circle: a control sends a small JSON patch
 * through emitPatch, and the picker changes nothing of its own until the owner calls setBackdrop
 * with the result, which redraws every control. While setBackdrop or setUnderlayChoices fills the
 * controls, updating_ holds back the patches their signals would cause. Gallery cells are tied to
 * backdrops by the id in IdRole, and their pictures arrive later from a cache shared by all
 * pickers.
 */
#include "ui/news/pickers/backdroppicker.h"

#include "graphics/catalogue.h"
#include "graphics/graphicpickers.h"
#include "news/backdrops/backdroppaint.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/graphicbackdrops.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/pickers/thumbnailicon.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStandardItemModel>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// Holds the cell's id, which is what clicks, selection, group filtering and late thumbnails go by;
// the visible text is translated and not used for that.
constexpr int IdRole = Qt::UserRole;
const QSize IconSize(96, 54);
// A gallery cell: the sample's picture over one line of its name.
const QSize GridSize(112, 92);
const char* const Amber = "color: #ffb74d;";
const char* const Grey = "color: #8b949e;";

// The form in which colours go into patches: lower-case #rrggbb without alpha, so QColor(0xF4,
// 0xF4, 0xF4) becomes "#f4f4f4".
QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toLower();
}

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(14, 14);
    // An unset colour gives an empty swatch; filling with the invalid colour itself would look
    // like a chosen black.
    pixmap.fill(colour.isValid() ? colour : QColor(Qt::transparent));
    return QIcon(pixmap);
}

QPixmap checkerIcon()
{
    QPixmap pixmap(IconSize);
    QPainter painter(&pixmap);
    // A new QPixmap has undefined content, which is fine here because the squares cover all of it:
    // at 96 by 54 with cells of 8 that is 12 columns and 7 rows, the last row cut off by the clip.
    paintCheckerboard(painter, pixmap.rect(), 8);
    return pixmap;
}

// A card lying on two stacked layers.
QPixmap underlayIcon()
{
    QPixmap pixmap(IconSize);
    pixmap.fill(QColor(0x1b, 0x22, 0x2c));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x8b, 0x94, 0x9e), 1));
    painter.setBrush(QColor(0x3a, 0x4a, 0x60));
    // Painted from back to front, each sheet 6 to the left of and 7 above the one before it, so
    // that the white card ends up on top.
    painter.drawRoundedRect(QRectF(26, 20, 56, 28), 3, 3);
    painter.setBrush(QColor(0x4f, 0x6a, 0x8c));
    painter.drawRoundedRect(QRectF(20, 13, 56, 28), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    painter.drawRoundedRect(QRectF(14, 6, 56, 28), 3, 3);
    painter.setBrush(QColor(0x30, 0x36, 0x3d));
    painter.drawRect(QRectF(20, 13, 34, 3));
    painter.drawRect(QRectF(20, 20, 44, 3));
    return pixmap;
}

QListWidgetItem* addEntry(QListWidget* list, const QString& text, const QString& id, const QString& tip)
{
    // Giving the list to the constructor appends the item and makes the list its owner, so
    // gallery_->clear() also deletes it.
    auto* item = new QListWidgetItem(text, list);
    item->setData(IdRole, id);
    if (!tip.isEmpty())
        item->setToolTip(tip);
    return item;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* push = new QPushButton(text, parent);
    push->setObjectName(QLatin1String(name));
    // In a dialog, an auto-default button could be pressed by Enter typed in some other field.
    push->setAutoDefault(false);
    return push;
}

QSlider* slider(int maximum, const char* name, QWidget* parent)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, maximum);
    return bar;
}

} // namespace

void paintCheckerboard(QPainter& painter, const QRect& rect, int cell)
{
    // A cell of 0 would never get past the edge, and the loops below would not end.
    if (cell <= 0 || rect.isEmpty())
        return;
    painter.save();
    // The squares in the last row and column may reach past rect; the clip cuts them there and
    // still respects a clip the caller has set.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    // QRect's bottom and right are the last pixels inside, hence <= here and in the column loop.
    for (int row = 0; rect.top() + row * cell <= rect.bottom(); ++row) {
        for (int column = 0; rect.left() + column * cell <= rect.right(); ++column) {
            painter.setBrush((row + column) % 2 == 0 ? QColor(0xf4, 0xf4, 0xf4) : QColor(0xc8, 0xc8, 0xc8));
            painter.drawRect(rect.left() + column * cell, rect.top() + row * cell, cell, cell);
        }
    }
    painter.restore();
}

BackdropPicker::BackdropPicker(QWidget* parent, graphics::GraphicPickers* graphics)
    : QWidget(parent)
    , graphics_(graphics)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    groups_ = new QTabBar(this);
    groups_->setObjectName(QStringLiteral("backdropGroups"));
    groups_->setDrawBase(false);
    groups_->setExpanding(false);
    // Every group's tab on show: where a translation makes them wider than
    // the column, the column widens rather than hiding tabs behind arrows.
    groups_->setUsesScrollButtons(false);
    // Tab 0 shows everything and tab n shows group n - 1, so group 2 is on tab 3. setBackdrop and
    // applyGroup count on this shift.
    groups_->addTab(tr("전체"));
    for (int group = 0; group < 5; ++group)
        groups_->addTab(news::backdropGroupName(static_cast<news::BackdropGroup>(group)));
    // Connected only after the tabs are in: the first tab added becomes current and emits
    // currentChanged, and applyGroup would then reach for the gallery before it is made.
    connect(groups_, &QTabBar::currentChanged, this, [this] { applyGroup(); });
    layout->addWidget(groups_);

    gallery_ = new QListWidget(this);
    gallery_->setObjectName(QStringLiteral("backdropGallery"));
    gallery_->setViewMode(QListView::IconMode);
    gallery_->setIconSize(IconSize);
    gallery_->setGridSize(GridSize);
    gallery_->setResizeMode(QListView::Adjust);
    gallery_->setMovement(QListView::Static);
    gallery_->setWordWrap(true);
    gallery_->setMinimumHeight(200);
    gallery_->setToolTip(tr("배경 견본: 누르면 바로 바뀝니다. 색과 무늬 진하기는 아래에서 고칩니다."));
    // itemClicked comes from the mouse only, so the selection setBackdrop makes is not taken for a
    // choice, while a click on the cell already selected sends its patch again.
    connect(gallery_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickSample(item->data(IdRole).toString()); });
    layout->addWidget(gallery_, 1);

    // Without graphics there is no style picker, but the gallery still has its graphic cell; code
    // that uses graphicPicker_ has to test it first.
    if (graphics_) {
        const QString type = QStringLiteral("type");
        const QString graphic = QStringLiteral("graphic");
        graphics::GraphicPickers::Choices choices;
        // Each of these patches names the type as well as the changed value, so it says by itself
        // that the backdrop is a graphic one.
        choices.styleClicked = [this, type, graphic](const QString& style) {
            emitPatch({{type, graphic}, {QStringLiteral("style"), style}});
        };
        choices.paletteClicked = [this, type, graphic](const QString& palette) {
            emitPatch({{type, graphic}, {QStringLiteral("palette"), palette}});
        };
        choices.colourPicked = [this, type, graphic](bool secondary, const QColor& colour) {
            emitPatch({{type, graphic},
                       {secondary ? QStringLiteral("secondary") : QStringLiteral("primary"), colourText(colour)}});
        };
        graphicPicker_ = graphics_->create(this, IconSize, 90, 170, std::move(choices));
        graphicPicker_->setObjectName(QStringLiteral("backdropGraphics"));
        graphicPicker_->hide();
        layout->addWidget(graphicPicker_);
    }

    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    base_ = button(tr("바탕색..."), "backdropBase", this);
    ink_ = button(tr("무늬색..."), "backdropInk", this);
    // The maximum is in hundredths: 60 allows an opacity up to 0.6. The dim slider's 90 works the
    // same way, while the blur slider's 40 is sent as it stands.
    opacity_ = slider(60, "backdropOpacity", this);
    grid->addWidget(base_, 0, 0);
    grid->addWidget(ink_, 0, 1);
    grid->addWidget(new QLabel(tr("무늬 진하기"), this), 0, 2);
    grid->addWidget(opacity_, 0, 3);

    articlePhoto_ = button(tr("기사 사진 가져오기"), "backdropArticlePhoto", this);
    articlePhoto_->setToolTip(tr("누를 때 한 번, 기사 페이지가 알려 준 대표 사진(og:image)을 받아 배경으로 씁니다."));
    photoFile_ = button(tr("사진 파일..."), "backdropPhotoFile", this);
    photoState_ = new QLabel(this);
    photoState_->setObjectName(QStringLiteral("backdropPhotoState"));
    grid->addWidget(articlePhoto_, 1, 0);
    grid->addWidget(photoFile_, 1, 1);
    grid->addWidget(photoState_, 1, 2, 1, 2);

    dim_ = slider(90, "backdropDim", this);
    blur_ = slider(40, "backdropBlur", this);
    auto* dimRow = new QHBoxLayout;
    dimRow->addWidget(new QLabel(tr("사진 어둡게"), this));
    dimRow->addWidget(dim_, 1);
    auto* blurRow = new QHBoxLayout;
    blurRow->addWidget(new QLabel(tr("흐림"), this));
    blurRow->addWidget(blur_, 1);
    grid->addLayout(dimRow, 2, 0, 1, 2);
    grid->addLayout(blurRow, 2, 2, 1, 2);

    tone_ = new QComboBox(this);
    tone_->setObjectName(QStringLiteral("backdropTone"));
    // The item data are the ids sent as "tone" and also what setBackdrop looks up with textToneId,
    // so both sides have to keep the same spelling.
    tone_->addItem(tr("자동 (배경 밝기대로)"), QStringLiteral("auto"));
    tone_->addItem(tr("흰색"), QStringLiteral("light"));
    tone_->addItem(tr("검정"), QStringLiteral("dark"));
    tone_->addItem(tr("직접 고르기..."), QStringLiteral("custom"));
    grid->addWidget(new QLabel(tr("글자색"), this), 3, 0);
    grid->addWidget(tone_, 3, 1, 1, 3);

    underlay_ = new QComboBox(this);
    underlay_->setObjectName(QStringLiteral("backdropUnderlay"));
    underlay_->setToolTip(tr("고른 입력(빈 화면, 색, 그래픽, 사진, 영상 …)의 지금 화면을 인용 아래, 레이어 0 자리에 깝니다."));
    // The null id marks the entry for no choice. It has to stay at index 0, where selectUnderlay
    // falls back to.
    underlay_->addItem(tr("(입력 고르기)"), QUuid());
    grid->addWidget(new QLabel(tr("배경 입력"), this), 4, 0);
    grid->addWidget(underlay_, 4, 1, 1, 3);
    underlayState_ = new QLabel(this);
    underlayState_->setObjectName(QStringLiteral("backdropUnderlayState"));
    underlayState_->setWordWrap(true);
    grid->addWidget(underlayState_, 5, 0, 1, 4);

    themeLabel_ = new QLabel(tr("테마 배경 색"), this);
    themePrimary_ = button(tr("주 색..."), "backdropThemePrimary", this);
    themePrimary_->setToolTip(tr("테마 배경의 바탕색"));
    themeSecondary_ = button(tr("보조 색..."), "backdropThemeSecondary", this);
    themeSecondary_->setToolTip(tr("테마 배경의 비스듬한 면 색"));
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(themePrimary_);
    themeRow->addWidget(themeSecondary_);
    themeRow->addStretch(1);
    grid->addWidget(themeLabel_, 6, 0);
    grid->addLayout(themeRow, 6, 1, 1, 3);
    layout->addLayout(grid);

    notice_ = new QLabel(news::backdropRightsNotice(), this);
    notice_->setObjectName(QStringLiteral("backdropNotice"));
    notice_->setWordWrap(true);
    notice_->setStyleSheet(QLatin1String(Amber));
    notice_->hide();
    layout->addWidget(notice_);

    // The number says which colour is meant; chooseColour lists the four.
    connect(base_, &QPushButton::clicked, this, [this] { chooseColour(0); });
    connect(ink_, &QPushButton::clicked, this, [this] { chooseColour(1); });
    connect(themePrimary_, &QPushButton::clicked, this, [this] { chooseColour(2); });
    connect(themeSecondary_, &QPushButton::clicked, this, [this] { chooseColour(3); });
    connect(articlePhoto_, &QPushButton::clicked, this, &BackdropPicker::articlePhotoRequested);
    connect(photoFile_, &QPushButton::clicked, this, &BackdropPicker::choosePhotoFile);
    connect(tone_, &QComboBox::activated, this, &BackdropPicker::chooseTone);
    // activated comes only from the user, also when the same entry is chosen again.
    // currentIndexChanged would answer selectUnderlay as well.
    connect(underlay_, &QComboBox::activated, this,
            [this](int index) { pickUnderlay(underlay_->itemData(index).toUuid()); });

    // A slider sends its value when released after a drag and on every
    // change made without dragging (keys, wheel, a click on the groove).
    const auto follow = [this](QSlider* bar, const QString& key, double scale) {
        const auto send = [this, bar, key, scale] {
            // The bar counts whole steps and the patch carries the real value: 35 on the opacity
            // bar goes out as 0.35, and 12 on the blur bar as the integer 12.
            emitPatch({{key, scale == 1.0 ? QJsonValue(bar->value()) : QJsonValue(bar->value() / scale)}});
        };
        connect(bar, &QSlider::sliderReleased, this, send);
        // setValue in setBackdrop ends up here too; the patch is then stopped in emitPatch by
        // updating_, not by this test.
        connect(bar, &QSlider::valueChanged, this, [bar, send] {
            if (!bar->isSliderDown())
                send();
        });
    };
    follow(opacity_, QStringLiteral("opacity"), 100.0);
    follow(dim_, QStringLiteral("dim"), 100.0);
    follow(blur_, QStringLiteral("blur"), 1.0);
}

void BackdropPicker::rebuildGallery()
{
    // Thumbnails still on the way for the old cells carry the earlier number and leave the new
    // cells alone when they arrive.
    ++galleryGeneration_;
    // The theme as compact JSON is part of the cache key, so equal themes share their pictures and
    // a changed colour gets new ones.
    themeKey_ = QString::fromUtf8(QJsonDocument(news::themeToJson(theme_)).toJson(QJsonDocument::Compact));
    gallery_->clear();
    // The graphic cell is about to be made anew without a picture; the empty signature makes
    // setBackdrop paint one for it.
    graphicSignature_.clear();
    const QString transparentTip =
        tr("투명: 카드와 글자만 그립니다. 아래에 있는 화면(레이어, 오버레이, 화면 구성 상자)이 비칩니다.");
    const QPixmap checker = checkerIcon();
    // These kinds have no picture of their own to show, so they all get the checkerboard, and they
    // are listed ahead of the rest.
    const auto clear = [](const news::BackdropSample& sample) {
        return sample.backdrop.kind == news::BackdropKind::Transparent
            || sample.backdrop.kind == news::BackdropKind::Input;
    };
    for (const news::BackdropSample& sample : news::backdropSamples()) {
        if (clear(sample))
            addEntry(gallery_, news::backdropSampleName(sample), sample.id, transparentTip)->setIcon(checker);
    }
    addEntry(gallery_, tr("배경 입력 (레이어 0)"), QStringLiteral("input"),
             tr("다른 입력(미리 만든 빈 화면·그래픽 배경 등)을 인용 아래에 깝니다. 아래 \"배경 입력\"에서 고릅니다."))
        ->setIcon(underlayIcon());
    bool graphicAdded = false;
    for (const news::BackdropSample& sample : news::backdropSamples()) {
        if (clear(sample))
            continue;
        // The graphic cell goes in front of the first remaining sample that is not a theme one, so
        // its place follows from the order of backdropSamples.
        if (!graphicAdded && sample.backdrop.kind != news::BackdropKind::Theme) {
            addEntry(gallery_, tr("그래픽 배경"), QStringLiteral("graphic"),
                     tr("그래픽 배경: 22가지 그래픽(스튜디오 조명, 유리 띠 …)을 고른 색으로 그립니다. 모양과 색은 아래에서 고릅니다."));
            graphicAdded = true;
        }
        setThumbnailLater(addEntry(gallery_, news::backdropSampleName(sample), sample.id, QString()),
                          sample.backdrop);
    }
    // The photo cell is not one of the samples: its picture is that of a photo backdrop with no
    // image set, and pickSample handles its id separately.
    news::Backdrop photo;
    photo.kind = news::BackdropKind::Photo;
    setThumbnailLater(addEntry(gallery_, tr("사진"), QStringLiteral("photo"), QString()), photo);
    // Measures the names, so it has to come after the last cell is added.
    fitGrid();
}

// Gives the cell its picture from the cache at once, or else a black one until the painted
// thumbnail comes back. Needs themeKey_ and theme_ to belong together, which rebuildGallery sees
// to.
void BackdropPicker::setThumbnailLater(QListWidgetItem* item, const news::Backdrop& backdrop)
{
    // The samples are painted off the GUI thread, which the frame clock
    // shares (a gallery of them took tens of milliseconds), and kept for
    // every picker of the process by sample and theme.
    static ThumbnailCache* const cache = newThumbnailCache();
    const QString id = item->data(IdRole).toString();
    const QString key = id + u'|' + themeKey_;
    const auto found = cache->constFind(key);
    if (found != cache->constEnd()) {
        item->setIcon(found.value());
        return;
    }
    QPixmap blank(IconSize);
    blank.fill(Qt::black);
    item->setIcon(blank);
    const int generation = galleryGeneration_;
    // The painting function gets copies of the backdrop and the theme, so it touches no member
    // that setBackdrop may be changing on the GUI thread.
    makePicture(
        gallery_, [backdrop, theme = theme_] { return news::backdropThumbnail(backdrop, theme, IconSize); },
        [this, key, id, generation](const QImage& picture) {
            // Another picker may have asked for the same key and been served first; its icon is
            // then used. The picture is cached before the generation test because it stays right
            // for its key even if this gallery has moved on.
            auto at = cache->constFind(key);
            if (at == cache->constEnd())
                at = cache->insert(key, QIcon(QPixmap::fromImage(picture)));
            if (generation != galleryGeneration_)
                return; // the gallery was made again meanwhile, with its own pictures on the way
            // The cell is looked up by id and not through the item pointer, which would dangle
            // once the gallery has been cleared.
            for (int row = 0; row < gallery_->count(); ++row) {
                if (gallery_->item(row)->data(IdRole).toString() == id)
                    gallery_->item(row)->setIcon(at.value());
            }
        });
}

void BackdropPicker::fitGrid()
{
    // The cells keep their size where every name takes one line and grow
    // by what the further lines of the longest wrapped name take, so that
    // no name loses its end.
    const QFontMetrics metrics(gallery_->font());
    // The margin an item view's delegate leaves on each side of the text, so that names are
    // wrapped here at the width at which they are drawn.
    const int margin = gallery_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, gallery_) + 1;
    const QRect room(0, 0, GridSize.width() - 2 * margin, 1000);
    int extra = 0;
    for (int row = 0; row < gallery_->count(); ++row) {
        const QString name = gallery_->item(row)->text();
        const int wrapped = metrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, name).height();
        extra = std::max(extra, wrapped - metrics.boundingRect(name).height());
    }
    // Starts from the constant and not from the present grid size, so repeated rebuilds do not add
    // up.
    gallery_->setGridSize(GridSize + QSize(0, extra));
}

// The one place where backdrop_ and theme_ change. Shows the given state in all controls without
// sending a patch; with on false the gallery shows "transparent" whatever the backdrop's kind is.
void BackdropPicker::setBackdrop(const news::Backdrop& backdrop, bool on, const news::Theme& theme)
{
    // The earlier value is put back at the end instead of false, so a call made while another
    // update is running does not let patches out early.
    const bool wasUpdating = updating_;
    updating_ = true;
    // themeShown_ makes the first call count as a new theme even if it equals the default that
    // theme_ starts with.
    const bool newTheme = !themeShown_ || !(theme == theme_);
    backdrop_ = backdrop;
    theme_ = theme;
    themeShown_ = true;
    if (newTheme || gallery_->count() == 0)
        rebuildGallery();

    using news::BackdropKind;
    const BackdropKind kind = backdrop.kind;
    // Photo, input and graphic each have one cell for all their variants; other kinds are matched
    // to a sample. An empty id selects no cell.
    QString shown;
    if (!on)
        shown = QStringLiteral("transparent");
    else if (kind == BackdropKind::Photo)
        shown = QStringLiteral("photo");
    else if (kind == BackdropKind::Input)
        shown = QStringLiteral("input");
    else if (kind == BackdropKind::Graphic)
        shown = QStringLiteral("graphic");
    else
        shown = news::backdropSampleId(backdrop);

    // For any other kind the graphic cell shows the default graphic.
    const graphics::GraphicSettings graphic =
        kind == BackdropKind::Graphic ? news::backdropGraphic(backdrop) : graphics::defaults();
    const QString signature = graphics::signature(graphic);
    QListWidgetItem* current = nullptr;
    for (int row = 0; row < gallery_->count(); ++row) {
        QListWidgetItem* item = gallery_->item(row);
        const QString id = item->data(IdRole).toString();
        // This picture is painted right here on the calling thread, so it is redone only when the
        // graphic's signature differs from the one on show.
        if (id == QLatin1String("graphic") && signature != graphicSignature_) {
            graphicSignature_ = signature;
            item->setIcon(QPixmap::fromImage(news::graphicBackdropNow(graphic, IconSize)));
        }
        if (!current && !shown.isEmpty() && id == shown)
            current = item;
    }

    if (graphicPicker_) {
        const bool graphicShown = on && kind == BackdropKind::Graphic;
        graphicPicker_->setVisible(graphicShown);
        // Settings that already match are not set again, so a choice made in the style picker that
        // comes back unchanged leaves it as it is.
        if (graphicShown && !(graphics_->settings(graphicPicker_) == graphic))
            graphics_->setSettings(graphicPicker_, graphic);
    }

    const bool themeRow = on && kind == BackdropKind::Theme;
    themeLabel_->setVisible(themeRow);
    themePrimary_->setVisible(themeRow);
    themeSecondary_->setVisible(themeRow);
    themePrimary_->setIcon(swatch(news::backdropPlaneA(backdrop, theme)));
    themeSecondary_->setIcon(swatch(news::backdropPlaneB(backdrop, theme)));

    gallery_->clearSelection();
    gallery_->setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    // Without a matching cell the current row is dropped too, or the earlier one would remain the
    // current cell.
    if (!current)
        gallery_->setCurrentRow(-1, QItemSelectionModel::Clear);
    // On a group tab, moves to the group of the backdrop shown, since its cell would otherwise be
    // hidden. The tab for everything is left as it is.
    if (groups_->currentIndex() != 0 && !shown.isEmpty()) {
        const int tab = static_cast<int>(news::backdropGroupOf(shown)) + 1;
        if (groups_->currentIndex() != tab)
            groups_->setCurrentIndex(tab);
    }
    // Needed even when the tab did not change, because cells that rebuildGallery has just made
    // start out visible.
    applyGroup();

    base_->setIcon(swatch(backdrop.base));
    ink_->setIcon(swatch(backdrop.ink));
    // Only the controls that the kind makes use of can be operated: the base colour for solid and
    // pattern, ink and opacity for pattern, dim and blur for photo.
    base_->setEnabled(kind == BackdropKind::Solid || kind == BackdropKind::Pattern);
    ink_->setEnabled(kind == BackdropKind::Pattern);
    opacity_->setEnabled(kind == BackdropKind::Pattern);
    dim_->setEnabled(kind == BackdropKind::Photo);
    blur_->setEnabled(kind == BackdropKind::Photo);
    // Rounded, because a plain cast cuts off: in double arithmetic 0.29 * 100 falls just below 29
    // and would put the slider at 28.
    opacity_->setValue(static_cast<int>(std::lround(backdrop.opacity * 100)));
    dim_->setValue(static_cast<int>(std::lround(backdrop.dim * 100)));
    blur_->setValue(static_cast<int>(std::lround(backdrop.blur)));

    if (kind != BackdropKind::Photo)
        photoState_->clear();
    else if (backdrop.imageData.isEmpty())
        photoState_->setText(tr("사진을 고르세요"));
    else
        photoState_->setText(backdrop.articlePhoto ? tr("기사 사진") : tr("사진 파일"));
    notice_->setVisible(kind == BackdropKind::Photo && backdrop.articlePhoto);

    const int tone = tone_->findData(news::textToneId(backdrop.tone));
    // A tone id the list lacks is shown as automatic, the first entry.
    tone_->setCurrentIndex(tone < 0 ? 0 : tone);
    selectUnderlay();
    updating_ = wasUpdating;
}

void BackdropPicker::setUnderlayChoices(const QList<UnderlayChoice>& choices)
{
    // An unchanged list is not filled again, so a popup the user has open is not emptied under the
    // mouse.
    if (choices == choices_) {
        selectUnderlay();
        return;
    }
    const bool wasUpdating = updating_;
    updating_ = true;
    choices_ = choices;
    underlay_->clear();
    underlay_->addItem(tr("(입력 고르기)"), QUuid());
    // Disabling single entries needs the item model that a QComboBox has by default; with another
    // model the entries would stay selectable, and pickUnderlay would turn them down.
    auto* model = qobject_cast<QStandardItemModel*>(underlay_->model());
    for (const UnderlayChoice& choice : choices) {
        underlay_->addItem(choice.problem.isEmpty() ? choice.label : tr("%1 (고를 수 없음)").arg(choice.label),
                           choice.input);
        if (!choice.problem.isEmpty() && model) {
            // The entry just added is the last one, which also takes account of the extra first
            // entry.
            QStandardItem* item = model->item(underlay_->count() - 1);
            item->setEnabled(false);
            item->setToolTip(choice.problem);
        }
    }
    selectUnderlay();
    updating_ = wasUpdating;
}

void BackdropPicker::setUnderlayState(const QString& text, bool warning)
{
    underlayState_->setText(text);
    underlayState_->setStyleSheet(QLatin1String(warning ? Amber : Grey));
}

void BackdropPicker::setArticlePhotoAvailable(bool available, const QString& reason)
{
    articlePhoto_->setEnabled(available);
    articlePhoto_->setToolTip(
        available ? tr("누를 때 한 번, 기사 페이지가 알려 준 대표 사진(og:image)을 받아 배경으로 씁니다.") : reason);
}

// Turns a clicked cell's id into a patch. The ids tested by name are special cells; anything else
// is passed on as a sample id.
void BackdropPicker::pickSample(const QString& id)
{
    if (updating_)
        return;
    if (id == QLatin1String("graphic")) {
        emitPatch({{QStringLiteral("type"), QStringLiteral("graphic")}});
    } else if (id == QLatin1String("none")) {
        emit backgroundOff(true);
    } else if (id == QLatin1String("input")) {
        const QUuid shown = underlay_->currentData().toUuid();
        const UnderlayChoice* chosen = nullptr;
        // Takes the input shown in the combo box if it has no problem, else the first one without
        // a problem. With A barred and B and C free, C is taken when the box shows C, and B when
        // it shows A or nothing.
        for (const UnderlayChoice& choice : choices_) {
            if (!choice.problem.isEmpty())
                continue;
            if (!chosen || (choice.input == shown && !shown.isNull()))
                chosen = &choice;
            if (choice.input == shown && !shown.isNull())
                break;
        }
        if (!chosen) {
            setUnderlayState(tr("깔 입력이 없습니다. 빈 화면·색·그래픽 입력을 먼저 추가하세요."), true);
            return;
        }
        pickUnderlay(chosen->input);
    } else if (id == QLatin1String("photo")) {
        emitPatch({{QStringLiteral("type"), QStringLiteral("photo")}});
    } else {
        emitPatch({{QStringLiteral("sample"), id}});
    }
}

void BackdropPicker::pickUnderlay(const QUuid& input)
{
    if (updating_)
        return;
    const UnderlayChoice* found = nullptr;
    for (const UnderlayChoice& choice : choices_) {
        // A null id matches nothing, so choosing the first entry only sets the box back to the
        // backdrop's present input.
        if (!input.isNull() && choice.input == input) {
            found = &choice;
            break;
        }
    }
    if (!found) {
        selectUnderlay();
        return;
    }
    if (!found->problem.isEmpty()) {
        setUnderlayState(found->problem, true);
        // The box already shows the refused entry, so it is put back while the reason stays in the
        // state line.
        selectUnderlay();
        return;
    }
    emitPatch({{QStringLiteral("type"), QStringLiteral("input")},
               {QStringLiteral("input"), input.toString(QUuid::WithoutBraces)}});
}

void BackdropPicker::selectUnderlay()
{
    int index = 0;
    // findData gives -1 for an input that is no longer in the list; max turns that into the first
    // entry.
    if (backdrop_.kind == news::BackdropKind::Input && !backdrop_.input.isNull())
        index = std::max(0, underlay_->findData(backdrop_.input));
    underlay_->setCurrentIndex(index);
}

void BackdropPicker::applyGroup()
{
    const int tab = groups_->currentIndex();
    for (int row = 0; row < gallery_->count(); ++row) {
        QListWidgetItem* item = gallery_->item(row);
        // Hides cells instead of removing them, so a change of tab costs no new thumbnails. On tab
        // 3 only cells of group 2 stay visible.
        item->setHidden(tab > 0
                        && static_cast<int>(news::backdropGroupOf(item->data(IdRole).toString())) != tab - 1);
    }
}

void BackdropPicker::emitPatch(const QJsonObject& backdropPatch)
{
    // All patches pass through here, so this one test keeps controls filled by code from echoing
    // their values to the owner.
    if (!updating_)
        emit patch(backdropPatch);
}

bool BackdropPicker::underlayListOpen() const
{
    // Tells whether the popup list is open, so that a caller can hold off changes to the choices
    // while the user is in it.
    return underlay_->view() && underlay_->view()->isVisible();
}

void BackdropPicker::chooseColour(int which)
{
    // 0 base, 1 pattern colour, 2 theme primary, 3 theme secondary.
    static const char* const titles[] = {"바탕색", "무늬색", "테마 주 색", "테마 보조 색"};
    // The theme colours actually drawn, worked out from backdrop and theme together, so that the
    // dialog starts from what is on show.
    const QColor planeA = news::backdropPlaneA(backdrop_, theme_);
    const QColor planeB = news::backdropPlaneB(backdrop_, theme_);
    const QColor start = which == 0 ? backdrop_.base : which == 1 ? backdrop_.ink : which == 2 ? planeA : planeB;
    const QColor colour = QColorDialog::getColor(start, this, tr(titles[which]));
    if (!colour.isValid())
        return;
    const QString text = colourText(colour);
    const QString type = QStringLiteral("type");
    if (which == 0) {
        // A new base colour keeps a pattern a pattern; with any other kind the result is a solid
        // backdrop.
        emitPatch({{type, backdrop_.kind == news::BackdropKind::Pattern ? QStringLiteral("pattern")
                                                                         : QStringLiteral("solid")},
                   {QStringLiteral("base"), text}});
    } else if (which == 1) {
        emitPatch({{type, QStringLiteral("pattern")}, {QStringLiteral("ink"), text}});
    } else {
        // Both theme colours are sent although one was chosen: the other goes along as it was
        // drawn before the dialog opened.
        emitPatch({{type, QStringLiteral("theme")},
                   {QStringLiteral("primary"), which == 2 ? text : colourText(planeA)},
                   {QStringLiteral("secondary"), which == 3 ? text : colourText(planeB)}});
    }
}

void BackdropPicker::chooseTone(int index)
{
    if (updating_)
        return;
    const QString tone = tone_->itemData(index).toString();
    // The fixed tones need nothing more; only the custom one has to ask for a colour.
    if (tone != QLatin1String("custom")) {
        emitPatch({{QStringLiteral("tone"), tone}});
        return;
    }
    const QColor start = backdrop_.text.isValid() ? backdrop_.text : QColor(Qt::white);
    const QColor colour = QColorDialog::getColor(start, this, tr("글자색"));
    if (!colour.isValid()) {
        // The combo box already stands on the custom entry when the dialog is cancelled; showing
        // the unchanged backdrop again puts it back.
        setBackdrop(backdrop_, true, theme_);
        return;
    }
    emitPatch({{QStringLiteral("tone"), QStringLiteral("custom")}, {QStringLiteral("text"), colourText(colour)}});
}

void BackdropPicker::choosePhotoFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("배경 사진"), QString(),
                                                      tr("그림 (*.png *.jpg *.jpeg *.webp *.bmp)"));
    // Cancelling gives an empty path and sends nothing. Only the path goes into the patch; the
    // file is not opened here.
    if (!path.isEmpty())
        emitPatch({{QStringLiteral("type"), QStringLiteral("photo")}, {QStringLiteral("imageFile"), path}});
}

} // namespace tolv::ui

#include "moc_backdroppicker.cpp"
