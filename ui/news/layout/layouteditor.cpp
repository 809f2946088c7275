/*
 * Edits one layout input: the user picks a preset, a box and what the box shows, and each choice
 * goes out through apply() as a named function call with a text value. Nothing is stored here as
 * the truth; after a call, or a change from elsewhere, refresh() reads the engine's state back
 * into the controls. The applying_ flag separates the two directions, so filling a control does
 * not count as a user's choice. Preset tiles take their own path: inputs' pictures are collected
 * on the GUI thread, painted in batches off it, and set as icons back on it. A dialog wraps the
 * editor and is registered by input key.
 */
#include "ui/news/layout/layouteditor.h"

#include "engine/engine.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutpictures.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/layoutgrid.h"
#include "ui/kit/picturejobs.h"
#include "ui/news/layout/layoutboxmap.h"
#include "ui/news/layout/layoutoptions.h"
#include "ui/news/layout/layoutui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tolv::ui {

namespace {

constexpr QSize kTileIcon(100, 56);
constexpr QSize kTileGrid(116, 100);
constexpr QSize kInputIcon(64, 36);
constexpr QSize kPicture(192, 108);
constexpr int kGroupRole = Qt::UserRole + 2;

// Open windows by input key. The constructor adds an entry and the destructor removes it; QPointer
// makes an entry read as null once its window is gone.
QHash<QUuid, QPointer<LayoutWindow>>& windows()
{
    static QHash<QUuid, QPointer<LayoutWindow>> table;
    return table;
}

QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

// One preset tile to paint: what it shows, and which ask it answers.
struct LayoutEditor::PresetTile {
    int row = 0;
    QString text; // the item's "<preset>,<style value>"
    QString preset;
    news::PresetStyleGroup group;
    QList<QImage> pictures; // of its boxes in order, null for a placeholder
    bool chosen = false;
    news::Theme theme;
    QSize pixels;
    qreal ratio = 1.0;
    // The value of builds_ when the tile was asked for; a picture whose number no longer matches
    // belongs to a grid that has been cleared.
    int build = 0;
    QImage image;
};

// Any thread: the tile's picture, its boxes' pictures placed as on air and a
// frame in the accent when it is the current preset.
QImage LayoutEditor::paintPresetTile(const PresetTile& tile)
{
    QImage image(tile.pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QList<QImage>& shown = tile.pictures;
    // An index outside the list gives a null image, which is drawn as a placeholder. The list is
    // captured by reference, which holds because the provider is used only within this function.
    const news::BoxPictureProvider provider = [&shown](int i) {
        return i >= 0 && i < shown.size() ? shown.at(i) : QImage();
    };
    news::drawLayoutThumbnail(painter, QRectF(QPointF(0, 0), QSizeF(tile.pixels)), tile.preset, tile.group.style, 8,
                              tile.theme, provider, nullptr, tile.group.profile);
    if (tile.chosen) {
        QPen pen(tile.theme.accent);
        pen.setWidthF(4 * tile.ratio);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(2, 2, image.width() - 4, image.height() - 4));
    }
    painter.end();
    // Set only after painting, so the drawing above works in raw pixels. At a ratio of 2 a 100 x
    // 56 icon is painted on 200 x 112 pixels and then shown at 100 x 56.
    image.setDevicePixelRatio(tile.ratio);
    return image;
}

// --- the input list ----------------------------------------------------------------

QStringList InputDragList::mimeTypes() const
{
    return {QString::fromLatin1(kInputKeyMime)};
}

QMimeData* InputDragList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    // Only the first dragged item counts; its key is the one refreshInputs() stored under
    // Qt::UserRole. Without items the null result means no drag starts.
    return inputKeyData(items.first()->data(Qt::UserRole).toUuid());
}

// --- the editor ----------------------------------------------------------------------

LayoutEditor::LayoutEditor(Engine& engine, const QUuid& input, QWidget* parent)
    : QWidget(parent), engine_(engine), key_(input)
{
    // Comes before the connections and refresh(), which use the widgets made here.
    build();
    // Signals raised while apply() runs are skipped, because apply() refreshes by itself when its
    // call returns.
    const auto changedOutside = [this] {
        if (!applying_)
            queueRefresh();
    };
    connect(&engine_, &Engine::inputsChanged, this, changedOutside);
    if (news::NewsArea* area = news::newsAreaOf(engine_))
        connect(area, &news::NewsArea::newsChanged, this, changedOutside);
    // Keeps the moving pictures of the tiles and the map current, about two and a half times a
    // second and only while the editor is visible.
    timer_.setInterval(400);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (isVisible())
            tick();
    });
    timer_.start();
    refresh();
}

// Defaulted here, where PresetTile is a complete type, because destroying the vector of waiting
// tiles needs its full definition.
LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::build()
{
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(10);

    auto* inputColumn = new QVBoxLayout;
    inputColumn->addWidget(new QLabel(tr("입력 (상자에 끌어 놓기)"), this));
    inputs_ = new InputDragList(this);
    inputs_->setObjectName(QStringLiteral("layoutInputs"));
    inputs_->setDragEnabled(true);
    inputs_->setDragDropMode(QAbstractItemView::DragOnly);
    inputs_->setIconSize(kInputIcon);
    inputs_->setFixedWidth(200);
    inputColumn->addWidget(inputs_, 1);
    columns->addLayout(inputColumn, 0);

    auto* centre = new QVBoxLayout;
    presets_ = new QListWidget(this);
    presets_->setObjectName(QStringLiteral("layoutPresets"));
    presets_->setViewMode(QListView::IconMode);
    presets_->setIconSize(kTileIcon);
    presets_->setGridSize(kTileGrid);
    presets_->setResizeMode(QListView::Adjust);
    presets_->setMovement(QListView::Static);
    presets_->setWordWrap(true);
    // Equal minimum and maximum fix the list at three rows: 3 * 100 + 8 = 308 pixels.
    presets_->setMinimumHeight(3 * kTileGrid.height() + 8);
    presets_->setMaximumHeight(3 * kTileGrid.height() + 8);
    presets_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport is watched rather than the list, as its width decides how many tiles fit in a
    // row; see eventFilter().
    presets_->viewport()->installEventFilter(this);
    // Group labels and padding items carry no text under Qt::UserRole, so a click on one chooses
    // nothing.
    connect(presets_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString text = item->data(Qt::UserRole).toString();
        if (!text.isEmpty())
            choosePreset(text);
    });
    centre->addWidget(presets_);
    map_ = new LayoutBoxMap(this);
    map_->setObjectName(QStringLiteral("layoutBoxMap"));
    centre->addWidget(map_, 1);
    auto* hint = new QLabel(tr("상자를 누르면 오른쪽에서 고칩니다. 입력 목록이나 입력 타일을 상자에 끌어 놓으면 그 "
                               "상자에 들어갑니다."),
                            this);
    hint->setWordWrap(true);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, grey.color(QPalette::PlaceholderText));
    hint->setPalette(grey);
    centre->addWidget(hint);
    columns->addLayout(centre, 1);

    auto* right = new QWidget(this);
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* rightColumn = new QVBoxLayout(right);
    auto* boxGroup = new QGroupBox(tr("상자"), right);
    auto* boxForm = new QFormLayout(boxGroup);
    boxForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    caption_ = new QLabel(boxGroup);
    boxForm->addRow(caption_);
    boxInput_ = new QComboBox(boxGroup);
    boxInput_->setObjectName(QStringLiteral("layoutBoxInput"));
    boxForm->addRow(tr("입력"), boxInput_);
    person_ = new QComboBox(boxGroup);
    person_->setObjectName(QStringLiteral("layoutBoxPerson"));
    boxForm->addRow(tr("인물"), person_);
    tag_ = new QCheckBox(tr("이 상자의 이름표"), boxGroup);
    tag_->setObjectName(QStringLiteral("layoutBoxTag"));
    boxForm->addRow(tag_);
    focus_ = new QComboBox(boxGroup);
    focus_->addItem(tr("얼굴"), QStringLiteral("face"));
    focus_->addItem(tr("가운데"), QStringLiteral("centre"));
    boxForm->addRow(tr("초점"), focus_);
    rightColumn->addWidget(boxGroup);
    auto* layoutGroup = new QGroupBox(tr("화면 구성"), right);
    auto* layoutBox = new QVBoxLayout(layoutGroup);
    options_ = new LayoutOptions(engine_, key_, false, layoutGroup);
    layoutBox->addWidget(options_);
    rightColumn->addWidget(layoutGroup);
    rightColumn->addStretch();
    // An empty spacer 320 wide keeps this column from getting narrower when its texts are short.
    rightColumn->addSpacerItem(new QSpacerItem(320, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    columns->addWidget(right, 0);

    // These four handlers run also when refreshBox() fills the controls; the applying_ test keeps
    // that from being sent back as an edit. Boxes count from 0 here and from 1 in the function
    // values, so a person chosen for box 0 is sent as "1,<id>".
    connect(boxInput_, &QComboBox::currentIndexChanged, this, [this] {
        if (!applying_)
            assign(selected_, boxInput_->currentData().toUuid());
    });
    connect(person_, &QComboBox::currentIndexChanged, this, [this] {
        if (!applying_)
            apply(QStringLiteral("LayoutBoxPerson"),
                  QStringLiteral("%1,%2").arg(selected_ + 1).arg(person_->currentData().toString()));
    });
    connect(tag_, &QCheckBox::toggled, this, [this](bool on) {
        if (!applying_)
            apply(on ? QStringLiteral("LayoutNameTagsOn") : QStringLiteral("LayoutNameTagsOff"),
                  QString::number(selected_ + 1));
    });
    connect(focus_, &QComboBox::currentIndexChanged, this, [this] {
        if (!applying_)
            apply(QStringLiteral("LayoutBoxFocus"),
                  QStringLiteral("%1,%2").arg(selected_ + 1).arg(focus_->currentData().toString()));
    });

    // Last, because it fills and measures the list made above.
    buildPresets();
}

news::LayoutSettings LayoutEditor::settings() const
{
    // Returns a copy, and default settings once the input is gone, so callers need no check of
    // their own.
    const InputItem* item = engine_.input(key_);
    return item ? item->news.layout : news::LayoutSettings();
}

QUuid LayoutEditor::boxInput(int box) const
{
    const InputItem* item = engine_.input(key_);
    // Box i shows the input on layer i, and only indexes 0 to 9 are looked up; others give a null
    // key, as does a missing input.
    if (!item || box < 0 || box > 9)
        return QUuid();
    return item->video.layers[std::size_t(box)].input;
}

QString LayoutEditor::inputName(const QUuid& key) const
{
    return layoutui::inputLabel(engine_, key);
}

void LayoutEditor::apply(const QString& function, const QString& value)
{
    // The flag covers only the call itself. Change signals emitted during it then queue no second
    // refresh, and the one below shows the result at once, before listeners hear changed().
    applying_ = true;
    callFunction(engine_, function, bare(key_), value);
    applying_ = false;
    refresh();
    emit changed();
}

void LayoutEditor::choosePreset(const QString& text)
{
    // Only the part before the first comma is checked against the known presets; the whole text,
    // style included, is passed on.
    if (news::layoutPreset(text.section(u',', 0, 0)))
        apply(QStringLiteral("LayoutSet"), text);
}

void LayoutEditor::assign(int box, const QUuid& key)
{
    // The box count is read at the moment of use, since the layout may have changed after the
    // control or drop was set up. A null key for box 2 is sent as "3,None", which empties it.
    if (box < 0 || box >= settings().boxes.size())
        return;
    apply(QStringLiteral("LayoutSetBox"),
          QStringLiteral("%1,%2").arg(box + 1).arg(key.isNull() ? QStringLiteral("None") : bare(key)));
}

void LayoutEditor::selectBox(int box)
{
    if (box < 0 || box >= settings().boxes.size())
        return;
    // Selection lives only in the editor: no function is called, and just the box controls and the
    // map follow.
    selected_ = box;
    refreshBox();
    map_->update();
}

void LayoutEditor::queueRefresh()
{
    // Many signals in one turn of the event loop collapse into one refresh. The flag is cleared
    // before refresh() runs, so a change that arrives during it can queue another.
    if (queued_)
        return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        refresh();
    });
}

void LayoutEditor::refresh()
{
    const news::LayoutSettings layout = settings();
    // Keeps the selection on a box that exists. With box 3 selected and a new preset of two boxes
    // it becomes min(3, 1) = 1; with no boxes it becomes 0, which refreshBox() then treats as
    // nothing selected.
    if (selected_ < 0)
        selected_ = 0;
    else
        selected_ = std::min(selected_, int(std::max<qsizetype>(layout.boxes.size(), 1)) - 1);
    options_->setEnabled(!layout.preset.isEmpty());
    options_->refresh();
    refreshInputs();
    refreshPresets(false);
    refreshBox();
    map_->update();
}

void LayoutEditor::tick()
{
    // Tiles scrolled out of view are left out, as this runs at each timer tick.
    refreshPresets(true);
    map_->update();
}

void LayoutEditor::refreshInputs()
{
    const QSignalBlocker blocker(inputs_);
    inputs_->clear();
    for (const InputItem& other : engine_.state().inputs) {
        // The layout itself and other inputs that hold a layout are not offered as content for a
        // box; refreshBox() filters its list the same way.
        if (other.key == key_ || !other.news.layout.preset.isEmpty())
            continue;
        auto* item = new QListWidgetItem(inputName(other.key), inputs_);
        item->setData(Qt::UserRole, other.key);
        // The small pictures are taken when the list is refilled; tick() does not renew them.
        const QImage picture = layoutui::thumbnail(other.key, kInputIcon);
        if (!picture.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

void LayoutEditor::buildPresets()
{
    // Marks tiles still being painted for the old grid as outdated before its items are deleted.
    ++builds_;
    {
        const QSignalBlocker blocker(presets_);
        presets_->clear();
        const int columns = layoutui::gridColumns(presets_);
        // Remembered so that eventFilter() can tell whether a resize changes the number of
        // columns.
        columns_ = columns;
        QPixmap placeholder(presets_->iconSize());
        placeholder.fill(Qt::transparent);
        const QIcon empty(placeholder);
        const QList<news::PresetStyleGroup>& groups = news::presetStyleGroups();
        for (int g = 0; g < groups.size(); ++g) {
            // Fills up the last row so that each group starts on a new one. With 5 columns and 8
            // items so far, (5 - 3) % 5 gives 2 pads; with 10 items the outer remainder turns 5
            // into 0.
            const int pads = (columns - presets_->count() % columns) % columns;
            for (int i = 0; i < pads; ++i) {
                auto* pad = new QListWidgetItem(presets_);
                pad->setFlags(Qt::NoItemFlags);
            }
            const QString name = news::presetStyleGroupName(g);
            auto* label = new QListWidgetItem(layoutui::groupLabelIcon(QString(), name, presets_->iconSize()),
                                              QString(), presets_);
            label->setFlags(Qt::NoItemFlags);
            label->setToolTip(name + u'\n' + layoutui::styleGroupAbout(g));
            // The label's name is drawn into its icon and its text is empty, so the name is given
            // separately for screen readers.
            label->setData(Qt::AccessibleTextRole, name);
            const QString style = groups.at(g).styleValue();
            for (const QString& preset : news::presetStyleGroupPresets(g)) {
                auto* tile = new QListWidgetItem(empty, news::layoutPresetName(preset), presets_);
                tile->setData(Qt::UserRole, preset + u',' + style);
                tile->setData(kGroupRole, g);
                tile->setToolTip(QStringLiteral("%1 · %2").arg(news::layoutPresetName(preset), name));
            }
        }
    }
    // Forgets the last preset scrolled to, so the refresh below brings the current one into view
    // again in the new grid.
    presetKey_.clear();
    refreshPresets(false);
}

void LayoutEditor::refreshPresets(bool onScreenOnly)
{
    const news::LayoutSettings layout = settings();
    QList<QUuid> material;
    QList<QUuid> others;
    // Sorts the inputs now in the boxes into material and the rest, so a tile can show them in
    // boxes of the matching kind. If the layout has person A, material B and person C, a preset
    // whose boxes are material then person previews B and A.
    for (int i = 0; i < layout.boxes.size(); ++i)
        (layout.boxes.at(i).role == news::BoxRole::Material ? material : others).append(boxInput(i));

    const news::Theme theme = news::newsTheme(engine_);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(presets_->iconSize().width() * ratio), qRound(presets_->iconSize().height() * ratio));
    QString current;
    // Built in the same "<preset>,<style value>" form as the tiles' data, so a plain comparison
    // finds the current tile. Settings that match no style group leave it empty, and no tile is
    // marked.
    if (!layout.preset.isEmpty()) {
        const int group = news::presetStyleGroupOf(layout.preset, layout.style, layout.marginsProfile);
        if (group >= 0)
            current = layout.preset + u',' + news::presetStyleGroups().at(group).styleValue();
    }

    // The tiles to paint, each with the inputs of its boxes in order; the
    // pictures of those inputs are asked here, once a pass, on this thread.
    const QRect viewport = presets_->viewport()->rect();
    const QList<news::PresetStyleGroup>& groups = news::presetStyleGroups();
    QListWidgetItem* selected = nullptr;
    QHash<QUuid, QImage> pictures;
    std::vector<PresetTile> tiles;
    for (int row = 0; row < presets_->count(); ++row) {
        QListWidgetItem* item = presets_->item(row);
        const QString text = item->data(Qt::UserRole).toString();
        if (text.isEmpty())
            continue;
        const bool chosen = text == current;
        // Done before the on-screen test, so a tile out of view also gains or loses its mark.
        item->setSelected(chosen);
        if (chosen)
            selected = item;
        if (onScreenOnly && !presets_->visualItemRect(item).intersects(viewport))
            continue;
        PresetTile tile;
        tile.row = row;
        tile.text = text;
        tile.preset = text.section(u',', 0, 0);
        tile.group = groups.at(std::clamp(item->data(kGroupRole).toInt(), 0, 3));
        tile.chosen = chosen;
        int nextMaterial = 0;
        int nextOther = 0;
        // Asked with the same style, gap of 8 and profile that paintPresetTile() draws with, so
        // the pictures line up with the boxes by index.
        for (const news::LayoutBox& box : news::presetBoxes(tile.preset, tile.group.style, 8, tile.group.profile)) {
            const bool isMaterial = box.role == news::BoxRole::Material;
            const QList<QUuid>& list = isMaterial ? material : others;
            int& next = isMaterial ? nextMaterial : nextOther;
            // A preset with more boxes of a kind than the layout has inputs for gets a null key
            // for the extra ones. The key also serves the cache below, so an input shown in many
            // tiles is fetched once.
            const QUuid key = next < list.size() ? list.at(next) : QUuid();
            ++next;
            if (!pictures.contains(key))
                pictures.insert(key, layoutui::thumbnail(key, kPicture));
            tile.pictures.append(pictures.value(key));
        }
        tile.theme = theme;
        tile.pixels = pixels;
        tile.ratio = ratio;
        tiles.push_back(std::move(tile));
    }

    // Scrolls only when the current preset changes; doing it at each tick would pull the list back
    // while the user scrolls through it.
    if (current != presetKey_) {
        presetKey_ = current;
        if (selected)
            presets_->scrollToItem(selected);
    }

    // The tiles are painted off the GUI thread, which the frame clock shares
    // (a whole grid took tens of milliseconds), one batch at a time: tiles
    // asked meanwhile wait for the batch on its way, the newest ask of a tile
    // replacing an older one.
    for (PresetTile& tile : tiles) {
        tile.build = builds_;
        const auto same = std::find_if(waitingTiles_.begin(), waitingTiles_.end(),
                                       [&tile](const PresetTile& waiting) { return waiting.row == tile.row; });
        if (same != waitingTiles_.end())
            *same = std::move(tile);
        else
            waitingTiles_.push_back(std::move(tile));
    }
    paintWaitingTiles();
}

void LayoutEditor::paintWaitingTiles()
{
    if (painting_ || waitingTiles_.empty())
        return;
    painting_ = true;
    // Takes the waiting tiles and leaves the list empty for new asks. Both functions below share
    // the batch: the first writes the images, the second reads them afterwards, so the pointer
    // must outlive this call.
    auto batch = std::make_shared<std::vector<PresetTile>>(std::exchange(waitingTiles_, {}));
    runOffGuiThread(
        this, [batch] {
            for (PresetTile& tile : *batch)
                tile.image = paintPresetTile(tile);
        },
        [this, batch] {
            painting_ = false;
            for (const PresetTile& tile : *batch) {
                // A grid made again meanwhile has other items. Batches land
                // in the order asked, so a tile asked again comes later.
                if (tile.build != builds_ || tile.row >= presets_->count())
                    continue;
                QListWidgetItem* item = presets_->item(tile.row);
                // The row alone is not proof enough; the item must still stand for the same preset
                // and style.
                if (item->data(Qt::UserRole).toString() != tile.text)
                    continue;
                // The worker hands back a QImage because QPixmap belongs to the GUI thread; the
                // conversion is made here.
                item->setIcon(QIcon(QPixmap::fromImage(tile.image)));
            }
            // Starts the next batch with tiles that came in meanwhile, and ends when none are
            // waiting.
            paintWaitingTiles();
        });
}

void LayoutEditor::refreshBox()
{
    // Clearing and refilling the combo boxes changes their index. Without the flag boxInput_ would
    // answer by assigning "none" and empty the box being shown. The earlier value is put back
    // instead of false, so a call made while the flag was set leaves it set.
    const bool was = applying_;
    applying_ = true;
    const news::LayoutSettings layout = settings();
    const bool valid = selected_ >= 0 && selected_ < layout.boxes.size();
    for (QWidget* control : std::initializer_list<QWidget*>{boxInput_, person_, tag_, focus_})
        control->setEnabled(valid);
    if (!valid) {
        caption_->setText(tr("상자를 고르세요"));
        applying_ = was;
        return;
    }
    const news::LayoutBox& box = layout.boxes.at(selected_);
    const QString role = box.role == news::BoxRole::Material ? tr("자료")
        : box.role == news::BoxRole::Remote                  ? tr("원격")
                                                             : tr("사람", "layout box role");
    caption_->setText(tr("상자 %1 · %2").arg(selected_ + 1).arg(role));

    const QUuid shown = boxInput(selected_);
    boxInput_->clear();
    boxInput_->addItem(tr("없음"), QUuid());
    for (const InputItem& other : engine_.state().inputs) {
        if (other.key == key_ || !other.news.layout.preset.isEmpty())
            continue;
        boxInput_->addItem(inputName(other.key), other.key);
    }
    // findData() gives -1 for an input that is not in the list, and the max turns that into entry
    // 0, "none".
    boxInput_->setCurrentIndex(std::max(boxInput_->findData(shown), 0));

    person_->clear();
    person_->addItem(tr("입력의 출연자 (기본)"), QString());
    for (const news::Person& person : news::newsPeople(engine_))
        person_->addItem(person.name + QStringLiteral(" · ") + person.displayText(), person.id);
    // Works the same way: a person no longer in the list shows as the default entry.
    person_->setCurrentIndex(std::max(person_->findData(box.person), 0));

    tag_->setChecked(box.nameTag);
    // A name tag cannot be switched on for a material box, but one that is already on can still be
    // switched off.
    tag_->setEnabled(box.role != news::BoxRole::Material || box.nameTag);
    // The indexes follow the order in which build() added the entries: 0 is the face, 1 the
    // centre.
    focus_->setCurrentIndex(box.focus == news::BoxFocus::Centre ? 1 : 0);
    applying_ = was;
}

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The grid is rebuilt only when the column count changes, and from the event loop, not in the
    // middle of the list's own resize. One rebuild is queued at a time, and the count is compared
    // again then, as the width may have gone back. The event itself is passed on.
    if (watched == presets_->viewport() && event->type() == QEvent::Resize && !rebuildQueued_
        && layoutui::gridColumns(presets_) != columns_) {
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            if (layoutui::gridColumns(presets_) != columns_)
                buildPresets();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// --- the window ------------------------------------------------------------------------

LayoutWindow::LayoutWindow(Engine& engine, const QUuid& input, QWidget* parent)
    : QDialog(parent), engine_(engine), key_(input)
{
    const InputItem* item = engine.input(input);
    setWindowTitle(tr("화면 구성 - %1").arg(item ? item->title : QString()));
    resize(1180, 680);
    auto* layout = new QVBoxLayout(this);
    editor_ = new LayoutEditor(engine, input, this);
    layout->addWidget(editor_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* closeButton = new QPushButton(tr("닫기"), this);
    // Keeps Enter, pressed in one of the editor's fields, from closing the dialog.
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(closeButton);
    layout->addLayout(row);
    // A second window for the same input takes over the entry; the destructor allows for that.
    windows().insert(input, this);
    // Closes the window once its input has been removed from the engine.
    connect(&engine_, &Engine::inputsChanged, this, [this] {
        if (!engine_.input(key_))
            close();
    });
}

LayoutWindow::~LayoutWindow()
{
    auto& table = windows();
    const auto found = table.constFind(key_);
    // Removes the entry only if it is this window's own or already null, so an older window going
    // away does not unregister a newer one for the same input.
    if (found != table.constEnd() && (found->isNull() || found->data() == this))
        table.remove(key_);
}

LayoutWindow* LayoutWindow::find(const QUuid& input)
{
    // A key without an entry yields an empty QPointer, so the result is null both for a window
    // never opened and for one destroyed.
    return windows().value(input).data();
}

} // namespace tolv::ui

#include "moc_layouteditor.cpp"
