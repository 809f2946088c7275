/*
 * Makes the small bar pictures and runs the two pickers that show them. Swatches are painted
 * directly from a palette's colours, while thumbnails go through the real bar renderer and a
 * shared icon cache, keyed by a text of what alters the picture. Each picker's setBase() compares
 * such a key with the one it kept, renews icons only when they differ, and sets the checked button
 * on every call. Clicks only emit a signal; the settings change elsewhere and come back through
 * setBase().
 */
#include "ui/news/pickers/newsbarpickers.h"

#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/newsbarstills.h"
#include "news/core/newslook.h"
#include "news/layouts/themesample.h"
#include "ui/news/pickers/thumbnailicon.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace tolv::ui {

namespace {

constexpr int kCacheLimit = 400; // a miss that finds more empties the cache
const QSize kPaletteIconSize(56, 30);

ThumbnailCache& barThumbnails()
{
    static ThumbnailCache* const cache = newThumbnailCache();
    return *cache;
}

const QImage& sampleBackground()
{
    // Made on first use and constant afterwards, so renders on several threads can read it
    // together. C++ runs the initialisation of a local static once even if threads arrive at the
    // same time.
    static const QImage background = news::samplePicture(QSize(960, 540), 0);
    return background;
}

} // namespace

QString lookButtonStyle()
{
    // The checked rule stands after the hover rule: both are equally specific and the later one
    // wins, so a checked button keeps its blue border under the mouse.
    return QStringLiteral("QToolButton { border: 2px solid #3a3f47; border-radius: 4px; padding: 3px; background: "
                          "#1d2026; }QToolButton:hover { border-color: #6b7380; }QToolButton:checked { border: 3px "
                          "solid #3d8bff; background: #1f3559; font-weight: bold; }");
}

QIcon paintBarSwatch(const news::BarPalette& palette, QSize size)
{
    const double w = size.width();
    const double h = size.height();
    // The pixmap has twice the pixels and a ratio of 2, so the painting below works in logical
    // units: a size of 56x30 has 112x60 pixels but is drawn as 56 by 30.
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At a height of 30 the headline band takes 19.2 and the ticker the remaining 10.8. The text
    // bars are centred in their bands: 0.36 + 0.28 + 0.36 and 0.38 + 0.24 + 0.38 both make 1.
    const double band = 0.64 * h;
    painter.fillRect(QRectF(0, 0, w, band), palette.headlineFill);
    painter.fillRect(QRectF(0, 0, 0.24 * w, band), palette.chipFill);
    painter.fillRect(QRectF(0.32 * w, 0.36 * band, 0.52 * w, 0.28 * band), palette.headlineText);
    const double b = h - band;
    painter.fillRect(QRectF(0, band, w, b), palette.tickerFill);
    painter.fillRect(QRectF(0, band, 0.24 * w, b), palette.clockFill);
    painter.fillRect(QRectF(0.32 * w, band + 0.38 * b, 0.4 * w, 0.24 * b), palette.tickerText);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // The half-unit inset centres the 1-wide pen inside the edge; on the edge itself, half of the
    // line would be cut off.
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    painter.end();
    return QIcon(pixmap);
}

QIcon newsBarPaletteSwatch(const QString& paletteId, const news::Theme& theme, QSize size)
{
    news::NewsBarColours colours;
    news::barPaletteColours(paletteId, &colours); // an unknown id leaves every slot to the theme
    return paintBarSwatch(news::barPalette(theme, colours), size);
}

QString newsBarThumbnailKey(const news::NewsBarSettings& settings, const news::Theme& theme)
{
    const QJsonObject design = news::barDesignToJson(news::barDesignOf(settings, true));
    auto digit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    // QJsonObject keeps its keys sorted, so equal designs give the same text whatever order their
    // fields were set in.
    QString key = QString::fromUtf8(QJsonDocument(design).toJson(QJsonDocument::Compact));
    key += QLatin1Char('|');
    // The order of the digits is part of the key: with only the ticker off they read 1101. A new
    // setting that alters the picture must be added to this key, or the cache returns an outdated
    // thumbnail.
    key += digit(settings.partTop);
    key += digit(settings.partHeadline);
    key += digit(settings.partTicker);
    key += digit(settings.clock);
    key += settings.language;
    key += QLatin1Char('|');
    key += theme.id;
    key += theme.accent.name(QColor::HexRgb);
    return key;
}

namespace {

QString thumbnailKey(const news::NewsBarSettings& settings, const news::Theme& theme, QSize size)
{
    // The cache serves several sizes, so the size belongs in its key, as in "|160x90". The row
    // picker compares keys without it because its icon size is fixed at construction.
    return newsBarThumbnailKey(settings, theme) + QStringLiteral("|%1x%2").arg(size.width()).arg(size.height());
}

// Twice the size; on any thread.
QImage renderThumbnail(const news::NewsBarSettings& settings, const news::Theme& theme, QSize size)
{
    // Returns a QImage, not a QPixmap, because pixmaps belong to the GUI thread and this also runs
    // off it.
    return news::renderNewsBarFrame(news::newsBarSample(settings), {}, theme, size * 2, sampleBackground(),
                                    news::SafeProfile::Online);
}

} // namespace

QIcon newsBarThumbnail(const news::NewsBarSettings& settings, const news::Theme& theme, QSize size)
{
    const QString key = thumbnailKey(settings, theme, size);
    ThumbnailCache& cache = barThumbnails();
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return found.value();
    // Checked only after the lookup failed, so a hit never empties the cache. With 401 icons held,
    // a miss clears them all and leaves just the new one; at 400 it is simply added. Buttons hold
    // their own QIcon and keep their picture.
    if (cache.size() > kCacheLimit)
        cache.clear();
    const QIcon icon = twoScaleIcon(renderThumbnail(settings, theme, size), size);
    cache.insert(key, icon);
    return icon;
}

void setNewsBarThumbnailLater(QAbstractButton* button, const news::NewsBarSettings& settings,
                              const news::Theme& theme, QSize size)
{
    const QString key = thumbnailKey(settings, theme, size);
    ThumbnailCache& cache = barThumbnails();
    // Without the contains() test, a full cache would be emptied just before the icon it already
    // holds is asked for.
    if (cache.size() > kCacheLimit && !cache.contains(key))
        cache.clear();
    // Settings, theme and size are captured by value, because the render may run after the
    // caller's references have ended.
    setIconLater(button, cache, key, size, [settings, theme, size] { return renderThumbnail(settings, theme, size); });
}

QToolButton* makeLookButton(QWidget* parent, QSize iconSize, const QString& objectName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setStyleSheet(lookButtonStyle());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(iconSize);
    // 12 is the 3 px padding plus the 3 px checked border of the look style, on both sides: 2 * (3
    // + 3). A change to those widths in lookButtonStyle() should be matched here.
    button->setMinimumWidth(iconSize.width() + 12);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

void uncheckAllButtons(QButtonGroup* group)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop. setChecked() emits toggled() but not clicked(), so the pickers signal no choice.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

// --- row picker ------------------------------------------------------------------

NewsBarRowPicker::NewsBarRowPicker(QSize iconSize, QWidget* parent) : QWidget(parent), iconSize(iconSize)
{
    setObjectName(QStringLiteral("newsBarRowPicker"));
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    buttonA = makeLookButton(this, iconSize, QStringLiteral("newsBarRow_A"));
    buttonA->setText(tr("A · 39 px 위"));
    buttonA->setToolTip(tr("화면 구성 바로 아래: 헤드라인 829-985 + 티커 985-1041, 아래 39 px는 화면이 보입니다"));
    buttonB = makeLookButton(this, iconSize, QStringLiteral("newsBarRow_B"));
    buttonB->setText(tr("B · 맨 아래"));
    // Row B is row A moved down by 39 px: 829 + 39 = 868 and 1041 + 39 = 1080, the bottom of the
    // picture.
    buttonB->setToolTip(tr("화면 아래 끝: 헤드라인 868-1024 + 티커 1024-1080"));
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(buttonA);
    group->addButton(buttonB);
    layout->addWidget(buttonA);
    layout->addWidget(buttonB);
    layout->addStretch();
    // Uses clicked(), which setChecked() does not emit; with toggled(), setBase() would report its
    // own update as a choice of the user.
    connect(buttonA, &QToolButton::clicked, this, [this] { emit rowChosen(news::AttachRow::A); });
    connect(buttonB, &QToolButton::clicked, this, [this] { emit rowChosen(news::AttachRow::B); });
}

void NewsBarRowPicker::setBase(const news::NewsBarSettings& settings, const news::Theme& theme)
{
    news::NewsBarSettings rowA = settings;
    // Placement and row are overridden, so both thumbnails show the bar attached even while it is
    // placed elsewhere.
    rowA.placement = news::HeadlinePlacement::Attached;
    rowA.row = news::AttachRow::A;
    news::NewsBarSettings rowB = rowA;
    rowB.row = news::AttachRow::B;
    // Row B's settings differ from row A's only in the row, so A's key
    // also tells when B's thumbnail must change.
    const QString key = newsBarThumbnailKey(rowA, theme);
    if (key != lastKey) {
        lastKey = key;
        setNewsBarThumbnailLater(buttonA, rowA, theme, iconSize);
        setNewsBarThumbnailLater(buttonB, rowB, theme, iconSize);
    }
    // Outside the key test on purpose: the key is built from rowA, so moving the bar from A to B
    // leaves it unchanged, yet the checked button must follow.
    if (settings.placement != news::HeadlinePlacement::Attached)
        uncheckAllButtons(buttonA->group());
    else
        button(settings.row)->setChecked(true);
}

QToolButton* NewsBarRowPicker::button(news::AttachRow row) const
{
    return row == news::AttachRow::B ? buttonB : buttonA;
}

// --- palette picker --------------------------------------------------------------

NewsBarPalettePicker::NewsBarPalettePicker(int columns, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newsBarPalettes"));
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    const news::Theme navy = news::builtinTheme(QStringLiteral("navy"));
    const QStringList ids = QStringList{QStringLiteral("theme")} + news::barPaletteIds();
    for (int i = 0; i < ids.size(); ++i) {
        const QString& id = ids[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("newsBarPalette_") + id);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(kPaletteIconSize);
        button->setStyleSheet(lookButtonStyle());
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setText(news::barPaletteName(id));
        // The theme button gets no icon here because its colours are known only once setBase()
        // supplies a theme.
        if (id == QLatin1String("theme")) {
            button->setToolTip(tr("테마 색: 모든 칸을 테마 기본값으로"));
        } else {
            button->setToolTip(tr("%1: 모든 색 칸을 한 번에").arg(news::barPaletteName(id)));
            // Named palettes always show against the built-in navy theme,
            // so they do not change with the production's theme.
            button->setIcon(newsBarPaletteSwatch(id, navy, kPaletteIconSize));
        }
        group->addButton(button);
        buttons.insert(id, button);
        // Fills row by row: with 4 columns, button 6 lands in row 1, column 2. columns must be
        // above zero, as it divides.
        grid->addWidget(button, i / columns, i % columns);
        // id is captured by value, since the list it refers to ends with the constructor.
        connect(button, &QToolButton::clicked, this, [this, id] { emit paletteChosen(id); });
    }
}

void NewsBarPalettePicker::setBase(const news::NewsBarSettings& settings, const news::Theme& theme)
{
    // The key always contains the accent as "#rrggbb", so it never equals the initial empty
    // lastThemeKey and the first call always paints the swatch.
    const QString themeKey = theme.id + theme.accent.name(QColor::HexRgb);
    if (themeKey != lastThemeKey) {
        lastThemeKey = themeKey;
        buttons.value(QStringLiteral("theme"))
            ->setIcon(paintBarSwatch(news::barPalette(theme, news::NewsBarColours()), kPaletteIconSize));
    }
    // The lookup gives null when no button has the returned id, and then no button stays checked.
    if (QToolButton* current = buttons.value(news::barPaletteOf(settings.colours)))
        current->setChecked(true);
    else
        uncheckAllButtons(group);
}

QToolButton* NewsBarPalettePicker::button(const QString& paletteId) const
{
    return buttons.value(paletteId);
}

} // namespace tolv::ui

#include "moc_newsbarpickers.cpp"
