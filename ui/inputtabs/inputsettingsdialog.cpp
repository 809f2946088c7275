/*
 * Shows and edits the settings of one input in a non-modal window: a list of tabs, a stack of
 * pages and a repeating preview. Choosing a row runs switchTo(), which shows the page and then
 * lets fitPages() share out the height. Controls on the General page send their values through
 * setInputProperty(); the engine's inputsChanged comes back through refresh(), which mutes the
 * controls while it fills them. The name is the exception, sent only when the window closes. Row
 * numbers tie the tab names, the page list and the layout rules together, and the last chosen row
 * is shared by all the windows.
 */
#include "ui/inputtabs/inputsettingsdialog.h"

#include "ui/kit/pagestack.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "media/files/fileprobe.h"
#include "platform/files.h"
#include "render/mediacache.h"
#include "ui/inputtabs/aicameratab.h"
#include "ui/inputtabs/colourcorrectiontab.h"
#include "ui/inputtabs/colourtabs.h"
#include "ui/inputtabs/copyfromdialog.h"
#include "ui/inputtabs/effectstab.h"
#include "ui/inputtabs/graphictab.h"
#include "ui/inputtabs/layerstab.h"
#include "ui/inputtabs/positiontab.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/categories.h"
#include "ui/kit/dialog.h"
#include "ui/kit/parts/inputsettingsparts.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"
#include "video/cpupictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tolv::ui {

namespace {

constexpr int kPageHeight = 310;
// Rows count from 0 in the order of tabNames(), so the layers tab is row 6 and the last of the
// thirteen names is row 12. A tab inserted or moved has to be followed here, in the page list of
// the constructor and in the plain row numbers used below.
constexpr int kLayersRow = 6;
constexpr int kLastRow = 12;
const char* const kLayersHeightKey = "inputSettings/layersHeight";
// An image whose size the window reads stops at this many bytes.
constexpr qint64 kImageCap = qint64(1) << 30;

// arg() replaces every occurrence of %1, so a sheet may use the accent more than once. The sheet
// itself must be Latin-1 text.
QString accentSheet(const char* sheet)
{
    return QString::fromLatin1(sheet).arg(QStringLiteral("#7132f5"));
}

// Category 0 means none and has its own text; Categories::name() is asked only for the others.
QString categoryTip(int category)
{
    return category == 0 ? QCoreApplication::translate("tolv::ui::InputSettingsDialog", "카테고리 없음")
                         : Categories::name(category);
}

// An image file's pixel size from its header, without decoding it; empty
// when it is no readable regular file.
QSize imageFileSize(const QString& path)
{
    QFile file;
    if (path.isEmpty() || !platform::files::openRegular(path, kImageCap, &file))
        return {};
    // A format that cannot tell its size gives an invalid QSize, the same as a file that did not
    // open, and refresh() shows "-" for both.
    return QImageReader(&file).size();
}

} // namespace

// One category choice of the General page.
class Swatch : public QWidget {
public:
    Swatch(int category, std::function<void(int)> chosen, QWidget* parent)
        : QWidget(parent)
        , category_(category)
        , chosen_(std::move(chosen))
    {
        setObjectName(QStringLiteral("categorySwatch%1").arg(category));
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setToolTip(categoryTip(category));
    }

    int category() const { return category_; }
    bool checked() const { return checked_; }
    void setChecked(bool on)
    {
        // refresh() sets every swatch on each engine change, so only a swatch whose state differs
        // is repainted.
        if (on != checked_) {
            checked_ = on;
            update();
        }
    }

protected:
    // A press reports the category but does not tick the swatch: the tick follows from refresh()
    // once the engine holds the new category. The callback is called without a test and so must
    // not be empty.
    void mousePressEvent(QMouseEvent*) override { chosen_(category_); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect square = rect().adjusted(3, 3, -3, -3);
        if (category_ == 0) {
            painter.fillRect(square, QColor(0x2a, 0x2f, 0x36));
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(QColor(0x8d, 0x95, 0x9e), 1.4));
            painter.drawLine(QPointF(5, height() - 5), QPointF(width() - 5, 5));
            // Smoothing is wanted for the slanted line only; the frame drawn below should keep
            // hard edges.
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            painter.fillRect(square, theme::category(category_));
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(checked_ ? QPen(QColor(0x1d, 0x21, 0x26), 2) : QPen(QColor(0xc3, 0xc8, 0xce), 1));
        // drawRect() puts its right and bottom lines one pixel beyond the rectangle. In the
        // 24-pixel swatch the rectangle runs from 1 to 21, so a thin frame lies on pixels 1 and
        // 22, with one pixel free on each side.
        painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 3, height() - 3)));
    }

private:
    int category_;
    std::function<void(int)> chosen_;
    bool checked_ = false;
};

// --- the picture ----------------------------------------------------------

InputPreviewView::InputPreviewView(Engine& engine, MediaCache* cache, const QUuid& key, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , cache_(cache)
    , key_(key)
    , timer_(new QTimer(this))
{
    setMinimumHeight(240);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The view asks for a repaint five times a second whether or not anything changed, as no
    // signal tells it about new pictures.
    timer_->start(200);
}

InputPreviewView::~InputPreviewView() = default;

void InputPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::palette().bar);
    if (!cache_)
        return;
    const QSize master = cache_->masterSize();
    // The picture keeps a margin of 4 pixels on each side, so a view of 8 pixels or less would
    // leave it no area.
    if (master.isEmpty() || width() <= 8 || height() <= 8)
        return;
    // With a 1920x1080 master and a view of 800x408, the room is 792x400 and the picture becomes
    // 711x400, placed at x 44 and y 4.
    const QSize fitted = master.scaled(size() - QSize(8, 8), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.save();
    // The 12-pixel squares start at the top left corner and may overrun the right and bottom
    // edges; the clip cuts them off there.
    painter.setClipRect(target);
    for (int y = target.top(), row = 0; y <= target.bottom(); y += 12, ++row) {
        for (int x = target.left(), column = 0; x <= target.right(); x += 12, ++column)
            painter.fillRect(x, y, 12, 12, (row + column) % 2 ? QColor(0xc8, 0xc8, 0xc8) : QColor(0xf4, 0xf4, 0xf4));
    }
    painter.restore();
    // Made on the first paint that has a cache and a usable size, then reused by the later paints.
    if (!pictures_)
        pictures_ = std::make_unique<video::CpuPictures>(*cache_);
    pictures_->setMasterSize(master);
    const Scene scene = engine_.previewScene();
    const QImage picture = pictures_->pictureOrSource(key_, scene.looks, scene.mirrored, fitted);
    // Without a picture the chequered ground stays visible, as it does behind the transparent
    // parts of a picture.
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, picture);
    }
}

// --- the window -----------------------------------------------------------

QList<QPointer<InputSettingsDialog>> InputSettingsDialog::s_open;
// Shared by all the windows and kept for the run of the program only: switchTo() writes it, and a
// new window starts from it.
int InputSettingsDialog::s_lastTab = 0;

QStringList InputSettingsDialog::tabNames()
{
    // The position of a name is its row number, so this order must match the page list in the
    // constructor.
    return {tr("일반"),   tr("컬러 조정"), tr("컬러 키"),   tr("색상 보정"), tr("효과"),
            tr("위치"),   tr("레이어"),    tr("트리거"),    tr("탈리 조명"), QStringLiteral("PTZ"),
            tr("고급"),   tr("AI 카메라"), tr("출처·가림")};
}

// The order of the steps matters: the stack and the preview exist before the pages that take them,
// the tab signal is connected before the first row is chosen, and the General widgets are there
// before refresh() fills them. The engine and the context must outlive the window.
InputSettingsDialog::InputSettingsDialog(PanelContext& context, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , context_(context)
    , engine_(context.engine())
    , cache_(context.service<MediaCache>())
    , key_(key)
{
    const InputSettingsParts& parts = inputSettingsParts();
    const InputItem* input = engine_.input(key_);
    setModal(false);
    resize(1123, 674);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The content page of the inputs that have one, with its button text.
    QString contentText;
    // At most one content page is chosen, and the graphic case comes first. The functions read
    // stack_ only when they run, since the stack is made further down. When no case fits,
    // makeContent stays empty, and the window has neither the button nor the page.
    std::function<QWidget*()> makeContent;
    if (input && input->type == InputType::Graphic) {
        contentText = tr("그래픽");
        makeContent = [this] { return new GraphicTab(engine_, key_, stack_); };
    } else if (input && input->type == InputType::VideoCall && parts.hasConnectionPage
               && parts.hasConnectionPage(*input)) {
        contentText = tr("연결", "Input Settings page (a noun): the QR code, the join code and the link");
        // The capture refers to the object inputSettingsParts() returned, not to the local name,
        // and the stack holds on to this function, so that object must live as long as the window.
        makeContent = [this, &parts]() -> QWidget* {
            QWidget* page = parts.connectionPage ? parts.connectionPage(engine_, key_, nullptr, stack_) : nullptr;
            // The caller sets a height on the result, so a maker that yields nothing is replaced
            // by an empty widget.
            return page ? page : new QWidget(stack_);
        };
    } else if (parts.hasContentEditor && parts.hasContentEditor(engine_, key_)) {
        contentText = tr("내용");
        const bool newsBar = input && input->type == InputType::NewsBar;
        makeContent = [this, newsBar] { return contentNotePage(newsBar); };
    }

    auto* column = new QWidget(this);
    column->setStyleSheet(QStringLiteral("background: #0e1013;"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    if (makeContent) {
        contentButton_ = new QPushButton(contentText, column);
        contentButton_->setObjectName(QStringLiteral("inputSettingsContent"));
        contentButton_->setCheckable(true);
        contentButton_->setFlat(true);
        contentButton_->setMinimumHeight(30);
        contentButton_->setStyleSheet(
            accentSheet("QPushButton { text-align: left; padding-left: 8px; color: #e8eaed; font-size: 13px; "
                        "border: none; }QPushButton:checked { background: %1; color: white; }"));
        connect(contentButton_, &QPushButton::clicked, this, &InputSettingsDialog::showContentPage);
        columnLayout->addWidget(contentButton_);
    }
    tabs_ = new QListWidget(column);
    tabs_->setObjectName(QStringLiteral("inputSettingsTabs"));
    tabs_->setStyleSheet(accentSheet("QListWidget { background: #0e1013; border: none; color: #e8eaed; font-size: 13px; "
                                     "}QListWidget::item { height: 30px; padding-left: 8px; }QListWidget::item:selected { "
                                     "background: %1; color: white; }"));
    tabs_->addItems(tabNames());
    columnLayout->addWidget(tabs_, 1);
    auto* copy = new QPushButton(tr("다른 입력에서 복사..."), column);
    copy->setMinimumHeight(34);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter as a click.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &InputSettingsDialog::copyFrom);
    columnLayout->addWidget(copy);
    QFont listFont = tabs_->font();
    // The style sheet draws the list at 13 pixels, so the names are measured in that size rather
    // than in the widget's own font. A name 150 pixels wide asks for 174; the column takes the
    // widest need and is never under 160.
    listFont.setPixelSize(13);
    const QFontMetrics listMetrics(listFont);
    int columnWidth = std::max(160, copy->sizeHint().width() + 8);
    for (const QString& name : tabNames())
        columnWidth = std::max(columnWidth, listMetrics.horizontalAdvance(name) + 24);
    column->setFixedWidth(columnWidth);
    root->addWidget(column);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("inputNameBand"));
    band_->setFixedHeight(36);
    band_->setStyleSheet(QStringLiteral("background: #1d2126;"));
    auto* bandLayout = new QHBoxLayout(band_);
    bandLayout->setContentsMargins(12, 0, 0, 0);
    bandTitle_ = new QLabel(band_);
    bandTitle_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    bandLayout->addWidget(bandTitle_, 1);
    auto* change = new QPushButton(tr("변경"), band_);
    change->setObjectName(QStringLiteral("inputSettingsChange"));
    change->setFixedSize(138, 36);
    change->setToolTip(tr("설정을 유지한 채 소스 바꾸기"));
    change->setAutoDefault(false);
    // Without a registered function the button is disabled; the click handler looks the function
    // up again and tests it as well.
    change->setEnabled(bool(parts.changeInputSource));
    connect(change, &QPushButton::clicked, this, [this] {
        if (const auto& changeSource = inputSettingsParts().changeInputSource)
            changeSource(engine_, key_, this);
    });
    bandLayout->addWidget(change);
    right->addWidget(band_);

    // Every page but General (which refresh() fills) is built when its tab
    // is first chosen; the stack takes its look first, so each page is
    // styled once.
    stack_ = new PageStack(this);
    theme::applyLightPane(stack_);
    // Made before the page list, because the list's last entry copies this pointer at once; made
    // later, that page would be given a stale value.
    preview_ = new InputPreviewView(engine_, cache_, key_, this);
    // General is built now and not on demand, since refresh() writes to its widgets at the end of
    // this constructor even when another tab is shown first.
    QWidget* general = pageGeneral();
    stack_->addPage([general] { return general; });
    stack_->page(0);
    // Wraps one maker of the parts, named by a pointer to member, as a page function. The maker is
    // looked up when the page is built, and an unset one or a null result gives an empty page, so
    // the rows after it keep their numbers.
    const auto part = [this](InputSettingsParts::Page InputSettingsParts::*page, QWidget* pictureView) {
        return [this, page, pictureView]() -> QWidget* {
            const InputSettingsParts::Page& make = inputSettingsParts().*page;
            QWidget* made = make ? make(engine_, key_, pictureView, stack_) : nullptr;
            return made ? made : new QWidget(stack_);
        };
    };
    const QList<std::function<QWidget*()>> pages{
        [this] { return new ColourAdjustTab(engine_, key_, stack_); },
        [this] { return new ColourKeyTab(engine_, cache_, key_, stack_); },
        [this] { return new ColourCorrectionTab(engine_, key_, stack_); },
        [this] { return new EffectsTab(engine_, key_, stack_); },
        [this] {
            positionTab_ = new PositionTab(engine_, key_, preview_);
            return positionTab_;
        },
        [this] {
            layersTab_ = new LayersTab(engine_, key_, preview_, stack_);
            layersTab_->setMinimumHeight(kPageHeight);
            connect(layersTab_, &LayersTab::editLayer, this, [this](int layer) {
                // Row 5 is the position tab. It is chosen first because switchTo() then has its
                // page shown, and positionTab_ is set only when that page is built.
                tabs_->setCurrentRow(5);
                positionTab_->selectTarget(layer);
            });
            return layersTab_;
        },
        part(&InputSettingsParts::triggersTab, nullptr),
        part(&InputSettingsParts::tallyTab, nullptr),
        part(&InputSettingsParts::ptzTab, nullptr),
        [this] { return pageLater(tr("고급 탭(입력별 프레임 지연·오디오 지연 등)은 2단계에서 구현합니다.")); },
        [this] { return new AiCameraTab(engine_, key_, stack_); },
        part(&InputSettingsParts::newsSourceTab, preview_),
    };
    // General is not in the list, so row 6 takes entry 5, the layers page. The list must hold
    // exactly kLastRow entries. Rows 1 to 5 are pinned to the common height, while the layers page
    // has to stay free to grow with the splitter.
    for (int row = 1; row <= kLastRow; ++row) {
        stack_->addPage([make = pages.at(row - 1), row] {
            QWidget* page = make();
            if (row <= 5)
                page->setFixedHeight(kPageHeight);
            return page;
        });
    }
    if (makeContent) {
        // Added after all the tab rows, so it has no row in the list and is reached through its
        // own button.
        contentIndex_ = stack_->addPage([this, makeContent] {
            contentPage_ = makeContent();
            contentPage_->setFixedHeight(kPageHeight);
            return contentPage_;
        });
    }
    stack_->setFixedHeight(kPageHeight);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("inputSettingsSplit"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(0);
    splitter_->setStyleSheet(QStringLiteral(
        "QSplitter#inputSettingsSplit::handle { background: #1d2126; border-top: 1px solid #30363d; "
        "}QSplitter#inputSettingsSplit::handle:hover { background: #2b3138; }"));
    splitter_->addWidget(stack_);
    splitter_->addWidget(preview_);
    // Extra window height goes to the preview; the pages keep theirs.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // Only a drag on the layers tab is remembered. The setSizes() call in fitPages() does not emit
    // this signal, so a height squeezed by a small window does not replace the one the operator
    // chose.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (tabs_->currentRow() == kLayersRow)
            QSettings().setValue(QLatin1String(kLayersHeightKey), splitter_->sizes().value(0, 0));
    });
    right->addWidget(splitter_, 1);
    root->addLayout(right, 1);

    connect(tabs_, &QListWidget::currentRowChanged, this, &InputSettingsDialog::switchTo);
    // This runs switchTo() for the first row. The clamp is needed because openOnTab() stores the
    // number it is given unchecked: 20 would become 12.
    tabs_->setCurrentRow(std::clamp(s_lastTab, 0, kLastRow));
    // An input with a content page opens on that page, whatever tab was used last.
    if (contentIndex_ >= 0)
        showContentPage();
    // A window whose input has been removed closes itself; applyName() then finds no input and
    // sends nothing.
    connect(&engine_, &Engine::inputsChanged, this, [this] {
        if (engine_.input(key_))
            refresh();
        else
            close();
    });
    refresh();
}

InputSettingsDialog::~InputSettingsDialog() = default;

// Keeps to one visible window per input: an unknown key does nothing, and a window already showing
// the key is used again instead of making a second one.
void InputSettingsDialog::openFor(PanelContext& context, const QUuid& key, QWidget* parent)
{
    if (!context.engine().input(key))
        return;
    // A QPointer turns null when its window is deleted, so the list is swept here before it is
    // searched.
    s_open.removeAll(nullptr);
    QPointer<QWidget> shown;
    for (InputSettingsDialog* open : std::as_const(s_open)) {
        // A closed window waits for its deletion; it is not raised again.
        if (open->key_ == key && !open->isHidden()) {
            shown = open;
            break;
        }
    }
    // A new window becomes the active one as well: shown alone it would
    // leave the keys with the window that had them (the People window, say),
    // and Escape would close that one first.
    showOnce(shown, [&]() -> QWidget* {
        auto* window = new InputSettingsDialog(context, key, parent);
        s_open.append(window);
        return window;
    });
}

void InputSettingsDialog::openOnTab(PanelContext& context, const QUuid& key, int tab, QWidget* parent)
{
    // Stored first, so a new window starts on this tab. The loop below is for a window that was
    // already open, and for a new one that ended on its content page: its list has no current row
    // then, so choosing the row counts as a change and leads to the tab.
    s_lastTab = tab;
    openFor(context, key, parent);
    for (InputSettingsDialog* open : openWindows()) {
        if (open->key_ == key)
            open->tabs_->setCurrentRow(tab);
    }
}

// Returns a list of its own, so callers can loop over it while windows open or close; entries
// already deleted are left out.
QList<InputSettingsDialog*> InputSettingsDialog::openWindows()
{
    QList<InputSettingsDialog*> windows;
    for (const QPointer<InputSettingsDialog>& open : std::as_const(s_open)) {
        if (open)
            windows.append(open);
    }
    return windows;
}

void InputSettingsDialog::switchTo(int row)
{
    // The list reports -1 when no row is current, which names no page.
    if (row < 0)
        return;
    if (contentButton_)
        contentButton_->setChecked(false);
    stack_->showPage(row);
    s_lastTab = row;
    // The band with the title and the source button belongs to General alone. The triggers and
    // tally tabs, rows 7 and 8, do without the preview.
    band_->setVisible(row == 0);
    preview_->setVisible(row != 7 && row != 8);
    // Comes last, since the heights depend on whether the preview was just shown or hidden.
    fitPages();
}

void InputSettingsDialog::showContentPage()
{
    if (contentIndex_ < 0)
        return;
    contentButton_->setFocus();
    // A click on the button while it is checked unchecks it, so the mark is set again here.
    contentButton_->setChecked(true);
    {
        const QSignalBlocker blocker(tabs_);
        // With no current row, a click on any tab is a change, even on the tab shown before;
        // otherwise that tab could not be reached from the content page.
        tabs_->setCurrentRow(-1);
    }
    stack_->showPage(contentIndex_);
    band_->hide();
    preview_->show();
    fitPages();
}

// Shares the height between the page and the preview. On all but the layers tab the stack is fixed
// and the splitter handle has no width, so nothing can be dragged; on the layers tab the limits
// are lifted and the operator's stored height is used.
void InputSettingsDialog::fitPages()
{
    if (tabs_->currentRow() != kLayersRow) {
        splitter_->setHandleWidth(0);
        stack_->setFixedHeight(kPageHeight);
        return;
    }
    splitter_->setHandleWidth(6);
    stack_->setMinimumHeight(0);
    stack_->setMaximumHeight(QWIDGETSIZE_MAX);
    // The splitter's height counts the picture only once the layout took
    // in its last show or hide.
    layout()->activate();
    // 0 stands for nothing stored yet and leads to the height the layers page itself finds
    // comfortable. The page exists by now, because switchTo() shows it before it calls this
    // function.
    int wanted = QSettings().value(QLatin1String(kLayersHeightKey), 0).toInt();
    if (wanted < 1)
        wanted = layersTab_->comfortableHeight();
    // A stored height may be too small for the layers page, so it is raised to the page's minimum,
    // but the stored value stays as it is.
    wanted = std::max(wanted, layersTab_->minimumSizeHint().height());
    const int room = splitter_->height() - splitter_->handleWidth();
    // Before the layout has given the splitter a height there is nothing to share; showEvent()
    // calls again.
    if (room < 1)
        return;
    // With a splitter 674 high and a 6-pixel handle the room is 668, so a wanted height of 400
    // leaves 268 for the preview. When the page wants all the room, the preview still asks for 1.
    splitter_->setSizes({wanted, std::max(room - wanted, 1)});
}

void InputSettingsDialog::copyFrom()
{
    CopyFromDialog::run(engine_, key_, this);
}

// Makes and connects the controls but leaves their values to refresh(). Columns 0 and 1 hold what
// can be set, column 2 is a gap, and columns 3 and 4 hold the actions and the facts about the
// source.
QWidget* InputSettingsDialog::pageGeneral()
{
    const InputItem* input = engine_.input(key_);
    auto* page = new QWidget;
    page->setFixedHeight(kPageHeight);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setVerticalSpacing(4);
    const auto label = [page](const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
        auto* made = new QLabel(text, page);
        made->setAlignment(alignment);
        return made;
    };

    // The field has no connection of its own: applyName() reads it when the window closes.
    name_ = new QLineEdit(page);
    name_->setToolTip(tr("창을 닫을 때 적용됩니다"));
    grid->addWidget(label(tr("이름")), 0, 0);
    grid->addWidget(name_, 0, 1);

    aspect_ = new QComboBox(page);
    // These texts are also the values sent to the engine and matched by refresh(), so they are not
    // translated.
    aspect_->addItems({QStringLiteral("Normal"), QStringLiteral("Widescreen"), QStringLiteral("Anamorphic"),
                       QStringLiteral("Source")});
    aspect_->setToolTip(tr("Normal = 4:3, Widescreen·Anamorphic = 16:9로 보여 줍니다. Source = 원본 비율"));
    // Connected after the items are in: the first item added to an empty combo box becomes current
    // and would be sent as if the operator had chosen it. The two action boxes below keep the same
    // order.
    connect(aspect_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { setInputProperty(QStringLiteral("AspectRatio"), text); });
    grid->addWidget(label(tr("화면 비율")), 1, 0);
    grid->addWidget(aspect_, 1, 1);

    auto* categories = new QWidget(page);
    auto* categoryRow = new QHBoxLayout(categories);
    categoryRow->setContentsMargins(0, 0, 0, 0);
    for (int category : Categories::chipOrder()) {
        auto* swatch = new Swatch(
            category, [this](int chosen) { setInputProperty(QStringLiteral("Category"), QString::number(chosen)); },
            categories);
        swatches_.append(swatch);
        categoryRow->addWidget(swatch);
    }
    categoryRow->addSpacing(6);
    categoryName_ = new QLabel(categories);
    categoryName_->setObjectName(QStringLiteral("categoryName"));
    categoryRow->addWidget(categoryName_);
    categoryRow->addStretch(1);
    grid->addWidget(label(tr("카테고리"), Qt::AlignRight | Qt::AlignTop), 2, 0);
    grid->addWidget(categories, 2, 1);
    grid->setRowMinimumHeight(3, 10);

    // Makes one box, stores it through the address of its member and connects it. The property
    // name is captured by value, since the parameter is gone when the box is toggled. Ticking the
    // mirror box sends "Mirror,True".
    const auto check = [this, page, grid](QCheckBox** box, const QString& text, const QString& property, int row) {
        *box = new QCheckBox(text, page);
        connect(*box, &QCheckBox::toggled, this, [this, property](bool on) {
            setInputProperty(property, on ? QStringLiteral("True") : QStringLiteral("False"));
        });
        grid->addWidget(*box, row, 1);
    };
    check(&deinterlaceBlend_, tr("디인터레이스 혼합"), QStringLiteral("DeinterlaceBlend"), 4);
    check(&sharpen_, tr("선명하게"), QStringLiteral("Sharpen"), 5);
    check(&mirror_, tr("좌우 반전"), QStringLiteral("Mirror"), 6);
    check(&flattenLayers_, tr("레이어 하나로 합치기"), QStringLiteral("FlattenLayers"), 7);
    flattenLayers_->setToolTip(tr("저장됩니다. 처리는 2단계"));
    grid->setRowMinimumHeight(8, 6);
    check(&audioAuto_, tr("오디오 자동 믹스"), QStringLiteral("AudioAuto"), 9);
    check(&autoPlay_, tr("전환할 때 자동 재생"), QStringLiteral("AutoPlay"), 10);
    check(&autoRestart_, tr("전환할 때 처음부터 재생"), QStringLiteral("AutoRestart"), 11);
    check(&autoPause_, tr("전환 뒤 자동 일시정지"), QStringLiteral("AutoPause"), 12);
    grid->setRowStretch(13, 1);

    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    auto* actions = new QWidget(page);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    clickAction_ = new QComboBox(actions);
    clickAction_->addItems(inputActions::clickActions());
    connect(clickAction_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { setInputProperty(QStringLiteral("ClickAction"), text); });
    goAction_ = new QComboBox(actions);
    goAction_->addItems(inputActions::goActions());
    connect(goAction_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { setInputProperty(QStringLiteral("GoAction"), text); });
    auto* shortcut = new QPushButton(QStringLiteral("✎"), actions);
    shortcut->setFixedWidth(26);
    shortcut->setEnabled(false);
    shortcut->setToolTip(tr("GO 동작 = 단축키일 때 단축키 지정 (3단계)"));
    actionRow->addWidget(new QLabel(tr("마우스 클릭 동작"), actions));
    actionRow->addWidget(clickAction_);
    actionRow->addSpacing(16);
    actionRow->addWidget(new QLabel(tr("GO 동작"), actions));
    actionRow->addWidget(goAction_);
    actionRow->addWidget(shortcut);
    actionRow->addStretch(1);
    grid->addWidget(actions, 0, 3, 1, 2);

    // Adds one read-only row on the right: a caption in column 3 and, in column 4, an empty label
    // that refresh() fills.
    const auto value = [page, grid, &label](QLabel** shown, const QString& text, int row) {
        *shown = new QLabel(page);
        (*shown)->setMinimumWidth(180);
        grid->addWidget(label(text), row, 3);
        grid->addWidget(*shown, row, 4);
    };
    value(&originalAspect_, tr("원본 화면 비율"), 1);
    value(&resolution_, tr("해상도"), 4);
    value(&frameRate_, tr("프레임 속도"), 5);
    value(&deinterlacing_, tr("디인터레이싱"), 6);

    auto* audio = new QPushButton(tr("오디오 설정"), page);
    audio->setObjectName(QStringLiteral("inputSettingsAudio"));
    audio->setMinimumHeight(30);
    audio->setAutoDefault(false);
    audio->setEnabled(input && input->hasAudio);
    audio->setToolTip(tr("입력 오디오 설정 창(게인·EQ·압축기·버스)"));
    connect(audio, &QPushButton::clicked, this, [this] {
        // The audio window is given this window's parent, where the source change and the content
        // editor are given this window itself.
        if (const auto& open = inputSettingsParts().openAudioSettings)
            open(context_, key_, parentWidget());
    });
    grid->addWidget(audio, 7, 4, 2, 1);
    auto* virtualInput = new QPushButton(tr("가상 입력 만들기"), page);
    virtualInput->setObjectName(QStringLiteral("inputSettingsVirtual"));
    virtualInput->setMinimumHeight(30);
    virtualInput->setAutoDefault(false);
    virtualInput->setToolTip(tr("이 입력의 소스와 설정(레이어·색·위치)을 그대로 가진 새 입력을 만듭니다"));
    connect(virtualInput, &QPushButton::clicked, this, [this] {
        callFunction(engine_, QStringLiteral("CreateVirtualInput"), key_.toString(QUuid::WithoutBraces), QString());
    });
    grid->addWidget(virtualInput, 9, 4, 2, 1);
    return page;
}

QWidget* InputSettingsDialog::pageLater(const QString& text)
{
    auto* page = new QWidget(stack_);
    page->setFixedHeight(kPageHeight);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 18, 24, 18);
    auto* note = new QLabel(text, page);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #8d959e;"));
    layout->addWidget(note);
    layout->addStretch(1);
    return page;
}

// This page edits nothing itself: it explains where the content is edited and opens that editor.
// newsBar chooses the text only; the button does the same in both cases.
QWidget* InputSettingsDialog::contentNotePage(bool newsBar)
{
    auto* page = new QWidget(stack_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 18, 24, 18);
    auto* note = new QLabel(newsBar ? tr("뉴스 바의 헤드라인·티커·상단 띠는 뉴스 바 편집 창에서 고칩니다. 이 창의 다른 탭은 "
                                         "모든 입력에 공통인 설정입니다.")
                                    : tr("인용의 글·형광·뽑아낸 상자·언론사·게시자·배경·크기는 인용 편집 창에서 고칩니다. "
                                         "이 창의 다른 탭은 모든 입력에 공통인 설정입니다."),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* edit = new QPushButton(tr("내용 편집..."), page);
    edit->setObjectName(QStringLiteral("inputSettingsContentEdit"));
    edit->setMinimumSize(220, 48);
    edit->setAutoDefault(false);
    QFont bold = edit->font();
    bold.setWeight(QFont::Bold);
    edit->setFont(bold);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (const auto& open = inputSettingsParts().openContentEditor)
            open(engine_, key_, this);
    });
    layout->addWidget(edit, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

// Sends one property as "name,value", for example "AspectRatio,Source". Combo and check boxes also
// signal when refresh() sets them, and without the test those values would go back to the engine
// as if the operator had chosen them.
void InputSettingsDialog::setInputProperty(const QString& name, const QString& value)
{
    if (refreshing_)
        return;
    callFunction(engine_, QStringLiteral("SetInputProperty"), key_.toString(QUuid::WithoutBraces),
                 name + QLatin1Char(',') + value);
}

void InputSettingsDialog::applyName()
{
    // Spaces around the name are dropped, so "  Cam 2 " becomes "Cam 2", and a field left empty
    // keeps the old title. One closing may come here twice, from closeEvent() and from done();
    // once the engine holds the new title, the second call finds no difference.
    const QString text = name_->text().trimmed();
    const InputItem* input = engine_.input(key_);
    if (!input || text.isEmpty() || text == input->title)
        return;
    callFunction(engine_, QStringLiteral("SetInputName"), key_.toString(QUuid::WithoutBraces), text);
}

// Fills the window title, the band and the General page from the engine's item. It runs at the end
// of the constructor and on each engine change, whichever tab is shown.
void InputSettingsDialog::refresh()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    // Stays set until the last line of this function. A return added in between would leave it
    // set, and the controls would then send nothing any more.
    refreshing_ = true;
    setWindowTitle(tr("Input: %1 %2").arg(engine_.numberOf(key_)).arg(input->title));
    bandTitle_->setText(input->title);
    // A name being typed, or typed and not yet applied, is left alone; otherwise any engine change
    // would wipe it out. setText() clears the modified mark, so an untouched field keeps following
    // the title.
    if (!name_->hasFocus() && !name_->isModified())
        name_->setText(input->title);
    // On a box that cannot be edited, a text that matches no item leaves the current item as it
    // is.
    aspect_->setCurrentText(input->aspectRatio);
    clickAction_->setCurrentText(input->clickAction);
    goAction_->setCurrentText(input->goAction);
    for (Swatch* swatch : std::as_const(swatches_))
        swatch->setChecked(swatch->category() == input->category);
    categoryName_->setText(categoryTip(input->category));
    deinterlaceBlend_->setChecked(input->deinterlaceBlend);
    sharpen_->setChecked(input->sharpen);
    mirror_->setChecked(input->mirror);
    flattenLayers_->setChecked(input->flattenLayers);
    audioAuto_->setChecked(input->audioAuto);
    autoPlay_->setChecked(input->autoPlay);
    autoRestart_->setChecked(input->autoRestart);
    autoPause_->setChecked(input->autoPause);

    const Settings& settings = engine_.settings();
    originalAspect_->setText(settings.display.aspect);
    const InputType type = input->type;
    const bool still = type == InputType::Blank || type == InputType::Colour || type == InputType::Graphic;
    QSize size;
    double fps = 0.0;
    // Blank, colour and graphic inputs have no size of their own, so the master size is shown.
    // Without a cache none of the other branches fits them either, and the row shows "-".
    if (still && cache_) {
        size = cache_->masterSize();
    } else if (type == InputType::Image) {
        size = imageFileSize(input->sourceFile);
    } else if (type == InputType::Camera && input->width >= 0 && input->height >= 0) {
        size = QSize(input->width, input->height);
        fps = input->fps;
    } else if (type == InputType::Video) {
        // What the clip's file holds, once it opens.
        const media::MediaFileFacts facts = media::probeMediaFile(input->file);
        size = facts.size;
        fps = facts.fps;
    }
    // A QSize that was never set is invalid, so a type without a branch above ends as "-".
    resolution_->setText(size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                                        : QStringLiteral("-"));
    QString rate = QStringLiteral("-");
    if (still || type == InputType::Image) {
        const QString label = settings.formatLabel();
        const int p = int(label.indexOf(QLatin1Char('p')));
        // Takes what follows the first p in the format label and moves the p to the end:
        // "1080p59.94" gives "59.94p". A label without a p leaves "-".
        if (p >= 0)
            rate = label.mid(p + 1) + QLatin1Char('p');
    } else if (fps > 0) {
        // Rounded to three decimals, and the 'g' format drops trailing zeros: 60000/1001 gives
        // "59.94p" and 25.0 gives "25p".
        rate = QString::number(std::round(fps * 1000.0) / 1000.0, 'g', 8) + QLatin1Char('p');
    }
    frameRate_->setText(rate);
    deinterlacing_->setText(QStringLiteral("None"));
    refreshing_ = false;
}

void InputSettingsDialog::refreshCategoryNames()
{
    // The tooltips are set when the swatches are made and refresh() does not touch them, so
    // renamed categories are carried over here; refresh() then renews the name beside the
    // swatches.
    for (Swatch* swatch : std::as_const(swatches_))
        swatch->setToolTip(categoryTip(swatch->category()));
    refresh();
}

QString InputSettingsDialog::categoryNameShown() const
{
    return categoryName_ ? categoryName_->text() : QString();
}

void InputSettingsDialog::closeEvent(QCloseEvent* event)
{
    applyName();
    QDialog::closeEvent(event);
}

void InputSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Plain Enter is consumed here, so QDialog cannot press a default button with it while a name
    // is typed. The keypad's Enter carries KeypadModifier, which is masked out so that both keys
    // act alike. Other keys, Escape among them, go on to QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InputSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In the constructor the splitter has no final height yet, so the sharing is done again once
    // the window is shown.
    fitPages();
}

void InputSettingsDialog::done(int result)
{
    // Escape ends the dialog through here and not first through closeEvent(), so the name is
    // applied in both places.
    applyName();
    QDialog::done(result);
}

} // namespace tolv::ui

#include "moc_inputsettingsdialog.cpp"
