/*
 * Builds the page where the ten layers of one input are filled, reordered, hidden, placed and laid
 * out from templates. User actions leave as named calls through call(), and refresh() reads the
 * engine's input back into the controls; the refreshing flag and signal blockers keep a control
 * set that way from sending a call again. Template cells carry a key, "builtin:<i>", "user:<j>" or
 * "news:<preset>,<style>", which buildTemplates() writes and applyTemplate(), refresh() and
 * removeTemplate() read. The selected layer is shared with the overlay on the live picture, which
 * sets it through selectLayer().
 */
#include "ui/inputtabs/layerstab.h"

#include "engine/engine.h"
#include "news/core/layout/layoutpresets.h"
#include "platform/files.h"
#include "ui/inputtabs/layerdesigner.h"
#include "ui/kit/dialog.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/kit/parts/inputsettingsparts.h"
#include "ui/kit/layoutgrid.h"
#include "ui/kit/materialdrops.h"
#include "ui/kit/picturejobs.h"
#include "ui/theme/theme.h"
#include "video/placement.h"
#include "video/positionmath.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::ui {

namespace {

// The data under this format is the layer number as decimal text, such as "3".
const char* const kLayerMime = "application/x-tolv-layer";
constexpr QSize kIconSize(158, 89);
// A cell is 8 pixels wider and 7 higher than the icon. comfortableHeight() counts two rows of this
// height.
constexpr QSize kGridSize(166, 96);
// A user template file or an imported positions file stops at this size.
constexpr qint64 kFileCap = qint64(1) << 20;

// Matched by position: entry i names template i of video::builtinLayerTemplates(), and a template
// past the end shows its own name. A template inserted or moved in that list needs the same change
// here. The macro only marks the texts; tr() translates them when the list is filled.
const char* const kBuiltinNames[] = {
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "전체 화면"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "2분할"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "상자 2개"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "위아래 2개"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "기울인 2개 (좌우)"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "기울인 2개 (위아래)"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "PiP 왼쪽 위"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "PiP 오른쪽 위"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "PiP 왼쪽 아래"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "PiP 오른쪽 아래"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "2x2"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "2x2 상자"),
    QT_TRANSLATE_NOOP("tolv::ui::LayersTab", "3x3"),
};

QString newsTemplateKey(const QString& preset, int group)
{
    // applyTemplate() sends the part after "news:" unchanged as the value of LayoutSet, so this
    // form is both the cell's key and the call's argument. The group must be a valid index;
    // refresh() tests for a negative one before it asks.
    return QStringLiteral("news:%1,%2").arg(preset, news::presetStyleGroups().at(group).styleValue());
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The layer number label: drags its number onto another label, which asks
// for the two layers to be swapped.
class LayerNumber : public QLabel {
public:
    // The label does not know the page: it reports the dragged number and its own through move,
    // which may be empty.
    LayerNumber(int layer, std::function<void(int from, int to)> move, QWidget* parent)
        : QLabel(QString::number(layer), parent)
        , layer_(layer)
        , move_(std::move(move))
    {
    }
    ~LayerNumber() override = default;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        press_ = event->position().toPoint();
        QLabel::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint d = event->position().toPoint() - press_;
        // Travel is counted as across plus down, so a slightly shaky click starts no drag: 3 and 2
        // make 5 and are ignored, 4 and 2 make 6 and start one.
        if (std::abs(d.x()) + std::abs(d.y()) < 6)
            return;
        // Neither object is freed here: the drag owns its mime data, and Qt deletes the drag when
        // it has ended.
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kLayerMime), QByteArray::number(layer_));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(QString::fromLatin1(kLayerMime)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        // toInt() gives 0 for missing or unreadable data, which the test below refuses along with
        // a drop on the label the drag came from.
        const int from = event->mimeData()->data(QString::fromLatin1(kLayerMime)).toInt();
        if (from > 0 && from != layer_ && move_)
            move_(from, layer_);
        event->acceptProposedAction();
    }

private:
    int layer_;
    QPoint press_;
    std::function<void(int, int)> move_;
};

} // namespace

// --- LayersTab ---------------------------------------------------------------

LayersTab::LayersTab(Engine& engine, const QUuid& input, QWidget* host, QWidget* parent)
    : VideoTab(engine, input, parent)
{
    setObjectName(QStringLiteral("darkTab"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // names.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(videoDarkSheet()
                  + QStringLiteral("QSpinBox { background: #0e1013; color: #e8eaed; border: 1px solid #30363d; }"));

    outer_ = new QHBoxLayout(this);
    outer_->setContentsMargins(6, 4, 6, 4);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // Tight rows keep the page inside the settings window's first width.
    grid->setHorizontalSpacing(4);
    for (int n = 1; n <= 10; ++n) {
        Row& row = rows_.at(n - 1);
        // Dropping number 2 on number 5 sends MoveLayer with "2,5".
        row.number = new LayerNumber(
            n, [this](int from, int to) { call(QStringLiteral("MoveLayer"), QStringLiteral("%1,%2").arg(from).arg(to)); },
            this);
        row.number->setObjectName(QStringLiteral("layerNumber%1").arg(n));
        row.number->setFixedSize(26, 22);
        row.number->setAlignment(Qt::AlignCenter);
        row.number->setStyleSheet(QStringLiteral("QLabel { background: #000000; color: white; font-weight: bold; }"));
        // Widgets refuse drops by default; without this the label's dragEnterEvent() and
        // dropEvent() would not be called.
        row.number->setAcceptDrops(true);
        row.number->setCursor(Qt::OpenHandCursor);
        row.number->setToolTip(QObject::tr("끌어서 다른 번호에 놓으면 레이어 순서가 바뀝니다"));

        row.visible = new QCheckBox(this);
        row.visible->setObjectName(QStringLiteral("layerVisible%1").arg(n));
        row.visible->setToolTip(tr("레이어 보이기 / 숨기기 (설정은 유지)"));
        connect(row.visible, &QCheckBox::toggled, this, [this, n](bool on) {
            if (!refreshing)
                call(on ? QStringLiteral("LayerOn") : QStringLiteral("LayerOff"), QString::number(n));
        });

        row.picker = new QComboBox(this);
        row.picker->setObjectName(QStringLiteral("layerInput%1").arg(n));
        row.picker->setMinimumWidth(250);
        row.picker->setAcceptDrops(true);
        // Sends the picker's drag and drop events through eventFilter() to pickerEvent(), ahead of
        // the combo box's own handling.
        row.picker->installEventFilter(this);
        connect(row.picker, &QComboBox::currentIndexChanged, this, [this, n](int index) {
            // The signal also comes while fillInputs() rebuilds the entries during a refresh, and
            // with -1 when no entry is current; neither is a choice by the user.
            if (refreshing || index < 0)
                return;
            const QString key = rows_.at(n - 1).picker->itemData(index).toString();
            // An entry without a key means an empty layer: for layer 3 the call gets "3,None",
            // otherwise "3," and the key.
            call(QStringLiteral("SetLayer"),
                 QStringLiteral("%1,%2").arg(n).arg(key.isEmpty() ? QStringLiteral("None") : key));
            // The layer just filled becomes the selected one, and emptying a layer clears the
            // selection. This follows the call because refresh() drops a selection whose layer
            // holds no input.
            selectedLayer_ = key.isEmpty() ? 0 : n;
            doRefresh();
            if (designer_)
                designer_->update();
        });

        row.edit = new QPushButton(QStringLiteral("Edit"), this);
        row.edit->setObjectName(QStringLiteral("layerEdit%1").arg(n));
        row.edit->setToolTip(tr("위치 탭에서 이 레이어의 위치·자르기·테두리 편집"));
        connect(row.edit, &QPushButton::clicked, this, [this, n] { emit editLayer(n); });

        grid->addWidget(row.number, n - 1, 0);
        grid->addWidget(row.visible, n - 1, 1);
        grid->addWidget(row.picker, n - 1, 2);
        grid->addWidget(row.edit, n - 1, 3);
    }
    // Row 10 is empty and takes the spare height, which keeps the ten layer rows packed at the
    // top.
    grid->setRowStretch(10, 1);
    outer_->addLayout(grid);
    outer_->addSpacing(10);

    column_ = new QVBoxLayout;
    templates_ = new QListWidget(this);
    templates_->setObjectName(QStringLiteral("layerTemplates"));
    templates_->setViewMode(QListView::IconMode);
    templates_->setIconSize(kIconSize);
    templates_->setGridSize(kGridSize);
    templates_->setResizeMode(QListView::Adjust);
    templates_->setMovement(QListView::Static);
    // With the bar always there, the viewport keeps its width when the number of cells changes. A
    // bar that came and went could change the column count and set off another rebuild in
    // eventFilter().
    templates_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    templates_->setMinimumHeight(kGridSize.height() + 6);
    templates_->setStyleSheet(QStringLiteral("QListWidget { background: #ffffff; border: 1px solid #30363d; }"));
    templates_->setToolTip(tr("템플릿: 누르면 레이어 10개 모두의 배치가 바뀝니다. 템플릿에 없는 레이어는 전체 화면으로 "
                              "돌아가고, 자르기·회전·테두리·숨김은 풀립니다 (입력은 그대로)"));
    // The padding before the news groups depends on the number of columns, so eventFilter() has to
    // see the viewport's resizes.
    templates_->viewport()->installEventFilter(this);
    // itemClicked comes from the mouse, not from setCurrentRow(), so marking a cell in refresh()
    // applies nothing.
    connect(templates_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { applyTemplate(templates_->row(item)); });
    column_->addWidget(templates_, 1);

    const InputSettingsParts& parts = inputSettingsParts();
    // The parts table may lack this function, and the function may return null. An empty widget
    // takes the panel's place then, so the layout below needs no special case.
    newsPanel_ = parts.layoutLayersPanel ? parts.layoutLayersPanel(engine, input, nullptr, this) : nullptr;
    if (!newsPanel_)
        newsPanel_ = new QWidget(this);
    column_->addWidget(newsPanel_, 0);

    buttonRow_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, buttons](const QString& text, const QString& tip, void (LayersTab::*slot)()) {
        auto* b = new QPushButton(text, buttonRow_);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(tr("가져오기"), tr("레이어 10개의 위치·테두리·자르기를 파일에서 불러옵니다"), &LayersTab::importPositions);
    button(tr("내보내기"), tr("레이어 10개의 위치·테두리·자르기를 파일로 저장합니다"), &LayersTab::exportPositions);
    buttons->addStretch();
    // Handled like the news panel above. The stretches on both sides keep the bar between the two
    // pairs of buttons.
    materialBar_ = parts.materialBar ? parts.materialBar(engine, input, nullptr, buttonRow_) : nullptr;
    if (!materialBar_)
        materialBar_ = new QWidget(buttonRow_);
    buttons->addWidget(materialBar_);
    buttons->addStretch();
    button(tr("추가"), tr("지금 배치를 템플릿 목록에 추가합니다"), &LayersTab::addTemplate);
    button(tr("제거"), tr("고른 사용자 템플릿을 지웁니다 (기본 템플릿은 지울 수 없음)"), &LayersTab::removeTemplate);
    column_->addWidget(buttonRow_);

    rectRow_ = new QWidget(this);
    auto* rect = new QHBoxLayout(rectRow_);
    rect->setContentsMargins(0, 0, 0, 0);
    rect->setSpacing(4);
    rectLabel_ = new QLabel(rectRow_);
    rectLabel_->setObjectName(QStringLiteral("layerRectLabel"));
    rectLabel_->setMinimumWidth(150);
    rect->addWidget(rectLabel_);
    // The first text is the label shown, the second the name sent by setRect() and used in the
    // object name, so the second stays untranslated. refresh() fills the fields by index and
    // relies on the order X, Y, width, height.
    const QList<std::pair<QString, QString>> fieldNames{{QStringLiteral("X"), QStringLiteral("X")},
                                                        {QStringLiteral("Y"), QStringLiteral("Y")},
                                                        {tr("폭"), QStringLiteral("Width")},
                                                        {tr("높이"), QStringLiteral("Height")}};
    for (int i = 0; i < 4; ++i) {
        const QString key = fieldNames.at(i).second;
        rect->addWidget(new QLabel(fieldNames.at(i).first, rectRow_));
        auto* field = new QSpinBox(rectRow_);
        field->setObjectName(QStringLiteral("layer") + key);
        // Negative values are allowed because a layer may begin left of or above the output.
        field->setRange(-4096, 4096);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Wide enough for the longest value of the range in the current font, and at least 48
        // pixels, plus 24 more.
        field->setFixedWidth(std::max(48, field->fontMetrics().horizontalAdvance(QStringLiteral("-4096"))) + 24);
        // editingFinished comes on Enter or when the field loses the focus, so typing 640 sends
        // one call and not three.
        connect(field, &QSpinBox::editingFinished, this, [this, key, field] {
            if (selectedLayer_ >= 1 && !refreshing)
                setRect(key, field->value());
        });
        fields_.at(i) = field;
        rect->addWidget(field);
    }
    reset_ = new QPushButton(tr("재설정"), rectRow_);
    reset_->setObjectName(QStringLiteral("layerReset"));
    connect(reset_, &QPushButton::clicked, this, [this] {
        // Without a selection the number would be 0, which names no layer.
        if (selectedLayer_ >= 1)
            call(QStringLiteral("SetInputPosition"), QStringLiteral("%1,Reset").arg(selectedLayer_));
    });
    rect->addWidget(reset_);
    rect->addStretch();
    column_->addWidget(rectRow_);
    outer_->addLayout(column_, 1);

    buildTemplates();
    // Without a host there is no overlay, which is why the methods below test designer_ before
    // they use it.
    if (host)
        designer_ = new LayerDesigner(this, host);
}

LayersTab::~LayersTab()
{
    // The overlay is a child of the host, not of this page, yet it calls the page on every paint
    // and press, so it has to go when the page goes. Without an overlay delete gets null and does
    // nothing.
    delete designer_.data();
}

LayerDesigner* LayersTab::designer() const
{
    return designer_.data();
}

void LayersTab::selectLayer(int layer)
{
    // Takes 1 to 10, or 0 to clear. The number is not checked here: refresh() sets it back to 0
    // when it is out of range or its layer has no input.
    selectedLayer_ = layer;
    doRefresh();
    if (designer_)
        designer_->update();
}

void LayersTab::setRect(const QString& key, int value)
{
    // Sends one side at a time: a width of 640 on layer 2 becomes "2,Width,640". Callers make sure
    // a layer is selected.
    call(QStringLiteral("SetInputPosition"), QStringLiteral("%1,%2,%3").arg(selectedLayer_).arg(key).arg(value));
}

void LayersTab::reportFailure(const QString& message)
{
    // The message is shown only as the page's tool tip, where it stays until another failure
    // replaces it.
    setToolTip(message);
}

// --- refresh -----------------------------------------------------------------

void LayersTab::refresh()
{
    const InputItem* input = engine().input(key());
    const VideoLayers& layers = input->video.layers;
    for (int n = 1; n <= 10; ++n) {
        const Row& row = rows_.at(n - 1);
        const VideoLayer& layer = layers.at(n - 1);
        {
            // setChecked() emits toggled when the state changes; blocked, reading the state does
            // not send LayerOn or LayerOff.
            const QSignalBlocker blocker(row.visible);
            row.visible->setChecked(layer.visible);
        }
        // An open list is left alone, since refilling it would change the entries while the user
        // is choosing. A refresh after it has closed brings it up to date.
        if (!row.picker->view()->isVisible())
            fillInputs(row.picker, layer.input, false);
    }

    // The selection falls away when its layer loses its input, for instance after "3,None". The
    // range tests stand first because they guard the index.
    if (selectedLayer_ < 1 || selectedLayer_ > 10 || layers.at(selectedLayer_ - 1).input.isNull())
        selectedLayer_ = 0;
    const bool selected = selectedLayer_ > 0;
    for (QSpinBox* field : fields_)
        field->setEnabled(selected);
    if (selected) {
        const VideoLayer& layer = layers.at(selectedLayer_ - 1);
        // A layer can still name an input the engine no longer has; the text for none is shown
        // then.
        const InputItem* shown = engine().input(layer.input);
        rectLabel_->setText(QStringLiteral("%1 - %2").arg(selectedLayer_).arg(shown ? shown->title : tr("없음")));
        const QSize output = engine().settings().display.outputSize;
        // The fields show output pixels, the same conversion the overlay uses for the start of a
        // drag.
        const QRectF r = video::pixelRect(layer.position, output.width(), output.height());
        const std::array<double, 4> values{r.x(), r.y(), r.width(), r.height()};
        for (int i = 0; i < 4; ++i) {
            QSpinBox* field = fields_.at(i);
            // The field the user is typing in keeps its text, while the other three go on
            // following the layer.
            if (field->hasFocus())
                continue;
            const QSignalBlocker blocker(field);
            field->setValue(int(std::lround(values.at(i))));
        }
    } else {
        rectLabel_->setText(tr("레이어를 고르세요"));
        // Raised to fit this text and not lowered again, so the fields do not shift left when a
        // shorter layer title replaces it.
        rectLabel_->setMinimumWidth(std::max(rectLabel_->minimumWidth(), rectLabel_->minimumSizeHint().width()));
    }

    const news::LayoutSettings& layout = input->news.layout;
    // Stays empty when the input has no news layout, or when its style and margins belong to none
    // of the style groups; no news cell is marked in either case.
    QString newsKey;
    if (!layout.preset.isEmpty()) {
        const int group = news::presetStyleGroupOf(layout.preset, layout.style, layout.marginsProfile);
        if (group >= 0)
            newsKey = newsTemplateKey(layout.preset, group);
    }
    const QString current = currentTemplateKey();
    {
        const QSignalBlocker blocker(templates_);
        // Only a news cell loses the mark when the layout is gone. A builtin or user cell stays
        // current, which removeTemplate() needs to know what to remove.
        if (newsKey.isEmpty() && current.startsWith(QLatin1String("news:"))) {
            templates_->clearSelection();
            templates_->setCurrentItem(nullptr);
        } else if (!newsKey.isEmpty() && newsKey != current) {
            for (int row = 0; row < templates_->count(); ++row) {
                if (templates_->item(row)->data(Qt::UserRole).toString() == newsKey) {
                    templates_->setCurrentRow(row);
                    break;
                }
            }
        }
    }
    // Scrolling is tied to a change of the key, so an ordinary refresh does not pull the list away
    // from where the user has scrolled it.
    if (newsKey != lastNewsKey_) {
        lastNewsKey_ = newsKey;
        if (!newsKey.isEmpty() && templates_->currentItem()) {
            // Runs from the event loop once this refresh is over. The current cell is looked up
            // again there, since the list may have been filled anew by then.
            QTimer::singleShot(0, this, [this] {
                if (QListWidgetItem* item = templates_->currentItem())
                    templates_->scrollToItem(item, QAbstractItemView::EnsureVisible);
            });
        }
    }
    if (designer_)
        designer_->update();
}

QString LayersTab::currentTemplateKey() const
{
    const QListWidgetItem* item = templates_->currentItem();
    // Empty without a current cell and also for a cell that has no key, so callers only test the
    // prefix.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// --- templates ---------------------------------------------------------------

QImage LayersTab::templateIcon(const video::LayerTemplate& layers, QSize size)
{
    static const QColor kColours[] = {QColor(0x2A, 0x6D, 0xC0), QColor(0xC0, 0x39, 0x2B), QColor(0x3B, 0xB0, 0x4F),
                                      QColor(0xE8, 0xA3, 0x2C)};
    const int w = size.width();
    const int h = size.height();
    // A QImage and not a QPixmap, because this function is run on the picture pool and pixmaps
    // belong to the GUI thread. It uses nothing of the page for the same reason.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sixth of the height but at least 9: an icon 89 high gets 14.
    painter.setFont(theme::uiFont(std::max(h / 6, 9), true));
    const QRectF whole(0, 0, 1, 1);
    for (const video::NumberedPosition& pair : layers.positions) {
        // The same mapping as LayerDesigner::layerQuad(), with the whole image as the frame, so a
        // thumbnail shows the layers where the overlay would outline them.
        const video::PlacedQuad quad = video::place(pair.second, double(w) / std::max(h, 1), false, whole, whole);
        QPolygonF polygon;
        for (const QVector3D& c : quad.corners) {
            const double cw = std::abs(c.z()) < 1e-9 ? 1e-9 : c.z();
            polygon << QPointF(c.x() / cw * w, c.y() / cw * h);
        }
        painter.setPen(Qt::NoPen);
        // Four colours repeat: layers 1, 5 and 9 share the first. The added 4 keeps the index from
        // going negative for number 0, which gets (0 - 1 + 4) % 4 = 3.
        painter.setBrush(kColours[(pair.first - 1 + 4) % 4]);
        painter.drawPolygon(polygon);
        const QRectF bound = polygon.boundingRect();
        painter.setPen(Qt::white);
        painter.drawText(QRectF(bound.x() + 4, bound.y() + 2, bound.width() - 4, bound.height() - 2),
                         Qt::AlignLeft | Qt::AlignTop, QString::number(pair.first));
    }
    return image;
}

void LayersTab::buildTemplates()
{
    templates_->clear();
    // Rows are used again by the next fill, so a picture that comes late could land on another
    // template's cell. The number tells the fills apart.
    const int fill = ++templatesFill_;
    // A transparent icon of full size holds the cell's place until its thumbnail comes, and serves
    // the fillers further down.
    QImage blank(kIconSize, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    const QIcon blankIcon(QPixmap::fromImage(blank));
    // Each cell's thumbnail is drawn on the picture pool and set when it
    // comes, unless the list was filled again meanwhile.
    const auto addCell = [this, fill, &blankIcon](const video::LayerTemplate& layers, const QString& tip,
                                                   const QString& key) {
        auto* item = new QListWidgetItem(blankIcon, QString());
        item->setToolTip(tip);
        item->setData(Qt::UserRole, key);
        templates_->addItem(item);
        const int row = templates_->count() - 1;
        ++thumbnailsPending_;
        // The drawing function takes its own copy of the template, because the one passed in may
        // be gone by the time the pool gets to it.
        makePicture(
            templates_, [layers] { return templateIcon(layers, kIconSize); },
            [this, fill, row](const QImage& icon) {
                // Counted down before the fill is compared, so a picture that is dropped counts as
                // arrived too.
                --thumbnailsPending_;
                if (fill != templatesFill_)
                    return;
                if (QListWidgetItem* cell = templates_->item(row))
                    cell->setIcon(QIcon(QPixmap::fromImage(icon)));
            });
        return item;
    };
    const QList<video::LayerTemplate>& builtins = video::builtinLayerTemplates();
    for (int i = 0; i < builtins.size(); ++i) {
        const QString name = i < int(std::size(kBuiltinNames)) ? tr(kBuiltinNames[i]) : builtins.at(i).name;
        addCell(builtins.at(i), name, QStringLiteral("builtin:%1").arg(i));
    }
    builtinCount_ = int(builtins.size());
    const QList<video::LayerTemplate> users = loadUserTemplates();
    // j counts the entries loadUserTemplates() returns, not those in the file, where unusable ones
    // are skipped. applyTemplate() and removeTemplate() load the list the same way, so the number
    // means the same there.
    for (int j = 0; j < users.size(); ++j)
        addCell(users.at(j), users.at(j).name, QStringLiteral("user:%1").arg(j));

    // Remembered so that eventFilter() can tell whether the padding computed from it still fits
    // the list's width.
    templateColumns_ = layoutui::gridColumns(templates_);
    const QList<news::PresetStyleGroup>& groups = news::presetStyleGroups();
    for (int g = 0; g < groups.size(); ++g) {
        const int k = templateColumns_;
        // Fillers complete the last row so that each news group starts on a new one. With 4
        // columns, 14 cells need (4 - 2) % 4 = 2 fillers; 16 cells give 4 % 4 = 0, where the outer
        // remainder saves a whole empty row.
        const int pad = (k - templates_->count() % k) % k;
        for (int i = 0; i < pad; ++i) {
            auto* filler = new QListWidgetItem(blankIcon, QString());
            // Without flags the cell is disabled and cannot be selected. It has no key either, so
            // applyTemplate() finds nothing to do for it.
            filler->setFlags(Qt::NoItemFlags);
            templates_->addItem(filler);
        }
        const QString groupName = news::presetStyleGroupName(g);
        auto* label = new QListWidgetItem(layoutui::groupLabelIcon(tr("뉴스 화면 구성"), groupName, kIconSize), QString());
        label->setFlags(Qt::NoItemFlags);
        label->setToolTip(groupName + QLatin1Char('\n') + layoutui::styleGroupAbout(g) + QLatin1Char('\n')
                          + tr("상자에 이름표·배경·인물 크기 맞춤이 붙는 뉴스 화면 구성. 누르면 이 입력의 레이어가 그 "
                               "구성과 상자 모양이 되고, 아래에 뉴스 화면 구성 옵션이 나옵니다."));
        // The label's words exist only inside its icon, so the text for screen readers is set
        // separately.
        label->setData(Qt::AccessibleTextRole, tr("뉴스 화면 구성: %1").arg(groupName));
        templates_->addItem(label);
        for (const QString& preset : news::presetStyleGroupPresets(g)) {
            const video::LayerTemplate layers
                = news::presetTemplate(preset, groups.at(g).style, groups.at(g).profile);
            addCell(layers, tr("뉴스 화면 구성: %1 · %2").arg(news::layoutPresetName(preset), groupName),
                    newsTemplateKey(preset, g));
        }
    }
}

void LayersTab::applyTemplate(int row)
{
    const QListWidgetItem* item = templates_->item(row);
    // item() gives null for a row outside the list.
    if (!item)
        return;
    const QString key = item->data(Qt::UserRole).toString();
    if (key.startsWith(QLatin1String("news:"))) {
        // mid(5) cuts off "news:" and leaves the preset and style as the value. The other kinds of
        // template send their positions as JSON instead.
        call(QStringLiteral("LayoutSet"), key.mid(5));
        return;
    }
    bool ok = false;
    if (key.startsWith(QLatin1String("builtin:"))) {
        const int i = key.mid(8).toInt(&ok);
        if (ok && i >= 0 && i < builtinCount_ && i < video::builtinLayerTemplates().size())
            call(QStringLiteral("SetLayerPositions"),
                 video::positionsToJson(video::builtinLayerTemplates().at(i).positions));
    } else if (key.startsWith(QLatin1String("user:"))) {
        const int j = key.mid(5).toInt(&ok);
        // Read from the file again rather than kept from the last fill; if the list has become
        // shorter since, j is out of range and nothing is sent.
        const QList<video::LayerTemplate> users = loadUserTemplates();
        if (ok && j >= 0 && j < users.size())
            call(QStringLiteral("SetLayerPositions"), video::positionsToJson(users.at(j).positions));
    }
}

// --- user templates ----------------------------------------------------------

QString LayersTab::userTemplatePath()
{
    // The path does not depend on the input, so the settings windows of all inputs use one list of
    // user templates.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/LayerTemplates.json");
}

QList<video::LayerTemplate> LayersTab::loadUserTemplates()
{
    QList<video::LayerTemplate> list;
    QByteArray bytes;
    // A failed read, as before the first template was saved, counts as an empty list.
    if (!platform::files::readRegular(userTemplatePath(), kFileCap, &bytes))
        return list;
    // Text that is no JSON, or holds no array at the top, gives an empty array here and with it an
    // empty list.
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        video::LayerTemplate entry;
        entry.name = object.value(QLatin1String("name")).toString();
        // positionsFromJson() takes text, so the inner array is written out again on its own.
        const QByteArray positions = QJsonDocument(object.value(QLatin1String("positions")).toArray()).toJson();
        // An entry whose positions are missing or do not parse is left out, and the rest still
        // load.
        if (!object.value(QLatin1String("positions")).isArray()
            || !video::positionsFromJson(QString::fromUtf8(positions), &entry.positions))
            continue;
        list.append(entry);
    }
    return list;
}

bool LayersTab::saveUserTemplates(const QList<video::LayerTemplate>& list, QString* error)
{
    QJsonArray array;
    for (const video::LayerTemplate& entry : list) {
        QJsonObject object;
        object.insert(QStringLiteral("name"), entry.name);
        // Parsed back from text so that the file holds a nested array and not a quoted string;
        // loadUserTemplates() skips entries whose positions are no array.
        object.insert(QStringLiteral("positions"),
                      QJsonDocument::fromJson(video::positionsToJson(entry.positions).toUtf8()).array());
        array.append(object);
    }
    const QString path = userTemplatePath();
    // The folder may not exist before the first save; mkpath() does nothing harmful when it does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::files::writeAtomic(path, QJsonDocument(array).toJson(QJsonDocument::Indented), error);
}

void LayersTab::addTemplate()
{
    const InputItem* input = engine().input(key());
    if (!input)
        return;
    video::NumberedPositions pairs;
    for (int n = 1; n <= 10; ++n) {
        const VideoLayer& layer = input->video.layers.at(n - 1);
        // Hidden layers are taken too, since only the input counts. Numbers are kept: with inputs
        // on layers 1 and 4, the pairs are numbered 1 and 4.
        if (!layer.input.isNull())
            pairs.append({n, layer.position});
    }
    // With no layer filled there is nothing to store, so no name is asked for.
    if (pairs.isEmpty())
        return;
    bool ok = false;
    const QString name
        = QInputDialog::getText(this, tr("템플릿 추가"), tr("이름"), QLineEdit::Normal, tr("내 템플릿"), &ok);
    // Tells Cancel from an empty name, which is accepted.
    if (!ok)
        return;
    QList<video::LayerTemplate> users = loadUserTemplates();
    users.append({name, pairs});
    QString error;
    if (!saveUserTemplates(users, &error))
        reportFailure(error);
    // Fills the list from the file and not from users, so a template that could not be saved does
    // not show up.
    buildTemplates();
    // Filling the list dropped the current cell; the refresh marks the news cell again if the
    // input has such a layout.
    doRefresh();
}

void LayersTab::removeTemplate()
{
    const QString current = currentTemplateKey();
    // Builtin and news cells end here, as does a list without a current cell.
    if (!current.startsWith(QLatin1String("user:")))
        return;
    bool ok = false;
    const int j = current.mid(5).toInt(&ok);
    QList<video::LayerTemplate> users = loadUserTemplates();
    if (!ok || j < 0 || j >= users.size())
        return;
    // Later templates move up by one, so their "user:<j>" keys are out of step until
    // buildTemplates() numbers the cells again.
    users.removeAt(j);
    QString error;
    if (!saveUserTemplates(users, &error))
        reportFailure(error);
    buildTemplates();
    doRefresh();
}

// --- import and export -------------------------------------------------------

void LayersTab::importPositions()
{
    const QString path
        = QFileDialog::getOpenFileName(this, tr("레이어 위치 가져오기"), QString(), tr("레이어 위치 (*.json)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (!platform::files::readRegular(path, kFileCap, &bytes))
        return;
    // The text is passed on as read; whether it holds usable positions is decided behind the call,
    // not here.
    call(QStringLiteral("SetLayerPositions"), QString::fromUtf8(bytes));
}

void LayersTab::exportPositions()
{
    const QString title = tr("레이어 위치 내보내기");
    // ".json" added to a name without it is asked about like the name itself.
    const QString path = withSaveSuffix(
        this, title, QFileDialog::getSaveFileName(this, title, QString(), tr("레이어 위치 (*.json)")), {".json"});
    if (path.isEmpty())
        return;
    const InputItem* input = engine().input(key());
    if (!input)
        return;
    video::NumberedPositions pairs;
    // Unlike addTemplate(), this takes all ten layers, with or without an input, so the file
    // describes the complete arrangement.
    for (int n = 1; n <= 10; ++n)
        pairs.append({n, input->video.layers.at(n - 1).position});
    // Parsed and written again only to get indented text.
    const QByteArray text
        = QJsonDocument::fromJson(video::positionsToJson(pairs).toUtf8()).toJson(QJsonDocument::Indented);
    QString error;
    if (!platform::files::writeAtomic(path, text, &error))
        reportFailure(error);
}

// --- drops ---------------------------------------------------------------------

bool LayersTab::dropOnLayer(int index, const QMimeData* data, const QPoint& globalPos)
{
    const InputItem* input = engine().input(key());
    // index counts from 0 while the calls count layers from 1. False means that the drop was not
    // used.
    if (index < 0 || index > 9 || !input || !materialui::canDropOnBox(data))
        return false;
    const news::LayoutSettings& layout = input->news.layout;
    // Under a news layout the first layers are its boxes, and a drop there goes to the boxes' own
    // handler. With 3 boxes, index 2 is handled here and index 3 goes on below like a plain layer.
    if (!layout.preset.isEmpty() && index < layout.boxes.size()) {
        const InputSettingsParts& parts = inputSettingsParts();
        if (!parts.dropOnBox)
            return false;
        QList<QUuid> created;
        const bool done = parts.dropOnBox(engine(), key(), index, data, &created, nullptr);
        // Depends on new inputs having been made and the page being on screen, not on whether the
        // drop itself succeeded.
        if (!created.isEmpty() && isVisible() && parts.offerSource)
            parts.offerSource(engine(), created, this, globalPos);
        return done;
    }
    QUuid shown = QUuid::fromString(QString::fromLatin1(data->data(QString::fromLatin1(kInputKeyMime))));
    // Without an input key in the data, or with one that does not parse, the id is null and the
    // drop is tried as files.
    if (shown.isNull()) {
        const QStringList files = materialui::droppedFiles(data);
        if (files.isEmpty())
            return false;
        // Only the first file is used. It has to become an input before it can fill a layer.
        const FunctionResult added
            = engine().dispatch(QStringLiteral("AddInput"), QString(),
                                addInputValueForFile(files.first()), QString(), QString(),
                                QString(), Origin::External);
        if (!added.ok)
            return false;
        // Must directly follow the AddInput call, since another input added in between would
        // change the answer.
        shown = engine().lastAddedKey();
    }
    // An input is not made a layer of itself.
    if (shown == key() || shown.isNull())
        return false;
    call(QStringLiteral("SetLayer"), QStringLiteral("%1,%2").arg(index + 1).arg(keyText(shown)));
    return true;
}

bool LayersTab::pickerEvent(int index, QEvent* event)
{
    QComboBox* picker = rows_.at(index).picker;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast holds for both event types, because QDragEnterEvent derives from
        // QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!materialui::canDropOnBox(drag->mimeData()))
            return false;
        // The coloured border marks the layer that would receive the drop; DragLeave and Drop each
        // take it off again.
        picker->setStyleSheet(QStringLiteral("QComboBox { border: 2px solid %1; }").arg(theme::preview().name()));
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        picker->setStyleSheet(QString());
        // False lets the combo box handle the leave event as well.
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        picker->setStyleSheet(QString());
        if (!materialui::canDropOnBox(drop->mimeData()))
            return false;
        dropOnLayer(index, drop->mimeData(), picker->mapToGlobal(drop->position().toPoint()));
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool LayersTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == templates_->viewport()) {
        if (event->type() == QEvent::Resize && layoutui::gridColumns(templates_) != templateColumns_) {
            // Put off until the resize has been handled. Several resizes can queue several of
            // these; the first one rebuilds the list, and the others find the column count equal
            // and stop.
            QTimer::singleShot(0, this, [this] {
                if (layoutui::gridColumns(templates_) == templateColumns_)
                    return;
                buildTemplates();
                doRefresh();
            });
        }
        // The viewport still needs the event itself to lay out its cells.
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        if (watched == rows_.at(i).picker)
            return pickerEvent(i, event);
    }
    return VideoTab::eventFilter(watched, event);
}

void LayersTab::showEvent(QShowEvent* event)
{
    VideoTab::showEvent(event);
    if (designer_) {
        // The overlay lies on the host and not in this page, so Qt does not show and hide it along
        // with the page. raise() puts it above the host's other children, where it is seen and
        // gets the mouse.
        designer_->show();
        designer_->raise();
    }
}

void LayersTab::hideEvent(QHideEvent* event)
{
    VideoTab::hideEvent(event);
    // With another tab in front, the picture is free of outlines and presses reach it again.
    if (designer_)
        designer_->hide();
}

int LayersTab::comfortableHeight() const
{
    const QMargins margins = outer_->contentsMargins();
    const InputSettingsParts& parts = inputSettingsParts();
    // The news panel is counted at its expanded height, so opening it does not squeeze the
    // template list.
    const int panel = parts.layoutPanelExpandedHeight ? parts.layoutPanelExpandedHeight(newsPanel_) : 0;
    // Three spacings separate the column's four parts. Two template rows are counted with the
    // list's frame above and below: a frame 1 pixel wide gives 2 * (96 + 1) = 194.
    const int height = margins.top() + margins.bottom() + 3 * std::max(column_->spacing(), 0)
        + 2 * (templates_->gridSize().height() + templates_->frameWidth()) + panel
        + buttonRow_->sizeHint().height() + rectRow_->sizeHint().height() + 4;
    // Never less than the 310 pixels the other pages get, nor than the layout's own minimum.
    return std::max({height, 310, minimumSizeHint().height()});
}

} // namespace tolv::ui

#include "moc_layerstab.cpp"
