/*
 * Shows a modal picker for a new input and turns the choice into one text value for the AddInput
 * function. A list row leads through rowEntry_ to an index into the menu table, and from there to
 * a page whose form is built on first use. Forms report changes to updateOk(), which enables the
 * OK button when addInputValue() returns text; accept() checks the same value before closing. The
 * maps of forms and file fields fill as pages are built, so the setters have a form built before
 * they write to it. Rows, table entries and pages are added in one order and must stay in step.
 */
#include "ui/inputs/inputselectdialog.h"

#include "ui/kit/pagestack.h"

#include "engine/engine.h"
#include "graphics/catalogue.h"
#include "graphics/graphicpickers.h"
#include "livepen/livepenarea.h"
#include "ui/inputs/devicedialogs.h"
#include "ui/inputs/inputforms.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/materialdrops.h"
#include "ui/kit/serviceregistry.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

using Type = InputSelectDialog::Type;

// What the file page of a type takes.
PathWants fileWants(int type)
{
    // Any type other than the two named here gets VideoOrPicture, so the video page accepts a
    // still picture as well.
    return type == Type::AudioFile ? PathWants::Sound : type == Type::Image ? PathWants::Picture : PathWants::VideoOrPicture;
}

const QColor accent(0x71, 0x32, 0xf5);
// The limit applies to each type's stored list separately.
constexpr int recentLimit = 30;

// The colour's AddInput text: #rrggbb, or #aarrggbb while it is not opaque.
QString colourText(const QColor& colour)
{
    // Red at alpha 128 gives #80ff0000, with the alpha first, while opaque red gives #ff0000.
    return colour.alpha() < 255 ? colour.name(QColor::HexArgb) : colour.name(QColor::HexRgb);
}

QString swatchStyle(const QColor& colour)
{
    // The alpha is dropped here, so a translucent colour shows in the swatch as its opaque
    // version.
    return QStringLiteral("background: %1; border: 1px solid #c3c8ce;").arg(colour.name(QColor::HexRgb));
}

// Lays an embedded dialog out on its plain page, shown.
void holdShown(QWidget* page, QWidget* dialog)
{
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(dialog);
    dialog->show();
}

// The nine-square colour icon of the colour button.
QIcon colourButtonIcon()
{
    static const QColor colours[9] = {
        QColor(0xd9, 0x30, 0x30), QColor(0x30, 0xa0, 0x40), QColor(0x30, 0x60, 0xd0),
        QColor(0xe0, 0xb0, 0x20), QColor(0x90, 0x30, 0xb0), QColor(0x20, 0xa0, 0xc0),
        QColor(0x40, 0x40, 0x40), QColor(0xe0, 0x70, 0x20), QColor(0xa0, 0xa0, 0xa0),
    };
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Squares of 4 pixels sit 5 apart from an offset of 1: the third column starts at 11 and ends
    // at 15, which leaves the same 1-pixel margin on both sides of the 16-pixel icon.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.fillRect(1 + column * 5, 1 + row * 5, 4, 4, colours[row * 3 + column]);
    }
    return QIcon(pixmap);
}

void drawShared(QPainter& painter, icons::Icon icon)
{
    // The 20 x 20 area leaves a margin of 2 on each side of the 24 x 24 row picture; the lettered
    // icons use the same area.
    icons::draw(painter, icon, QRectF(2, 2, 20, 20), Qt::white);
}

void drawLetters(QPainter& painter, const QString& text, int pixelSize)
{
    painter.setFont(theme::uiFont(pixelSize, true));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, text);
}

// The 24 x 24 white picture of a type's row.
QIcon rowIcon(Type type)
{
    // The constructor asks for the picture of an entry's first type, since that type stands for
    // the whole row.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const AddInputParts& parts = addInputParts();
    switch (type) {
    case Type::Camera:
    case Type::MobileCamera: drawShared(painter, icons::Icon::Camera); break;
    case Type::Video: drawShared(painter, icons::Icon::Play); break;
    case Type::List: drawShared(painter, icons::Icon::Menu); break;
    case Type::Image:
    case Type::VirtualSet: drawShared(painter, icons::Icon::SafeArea); break;
    case Type::Photos:
    case Type::ImageSequence: drawShared(painter, icons::Icon::Grid); break;
    case Type::WebBrowser:
    case Type::PowerPoint:
    case Type::DisplayCapture:
    case Type::PcCapture: drawShared(painter, icons::Icon::Display); break;
    case Type::VideoCall:
    case Type::AudioDevice: drawShared(painter, icons::Icon::Headphones); break;
    case Type::AudioFile: drawShared(painter, icons::Icon::Audio); break;
    case Type::InstantReplay: drawShared(painter, icons::Icon::Undo); break;
    case Type::VideoDelay: drawShared(painter, icons::Icon::Loop); break;
    case Type::LivePen: drawShared(painter, icons::Icon::Stand); break;
    case Type::Colour: drawShared(painter, icons::Icon::ColourBars); break;
    // A triangle outline with a filled dot at each corner. The dots are drawn last so that they
    // cover the line joints.
    case Type::NetworkSource: {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(6, 17), QPointF(18, 17)}));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (const QPointF& centre : {QPointF(12, 6), QPointF(5.5, 17.5), QPointF(18.5, 17.5)})
            painter.drawEllipse(centre, 2.8, 2.8);
        break;
    }
    case Type::YouTube:
    case Type::YouTubeList:
        // This drawing function is optional. Without it the pixmap stays transparent and the row
        // shows its text beside an empty icon.
        if (parts.youTubeIcon)
            parts.youTubeIcon(painter, QRectF(2, 2, 20, 20), Qt::white);
        break;
    case Type::Stream: drawLetters(painter, QStringLiteral("SRT"), 10); break;
    case Type::Zoom: drawLetters(painter, QStringLiteral("Z"), 10); break;
    case Type::Title: drawLetters(painter, QStringLiteral("T"), 17); break;
    case Type::Comments: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 18, 12.5), 4, 4);
        QPainterPath tail;
        // The tail starts at y 15.5, inside the bubble, which ends at 4 + 12.5 = 16.5. The overlap
        // lets united() give a single outline with no line between bubble and tail.
        tail.addPolygon(QPolygonF({QPointF(7, 15.5), QPointF(6, 20.5), QPointF(11.5, 15.5)}));
        tail.closeSubpath();
        painter.setPen(QPen(Qt::white, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(bubble.united(tail));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // With a width of 2.4 the dots centre on x 8, 12 and 16 and on y 10.25, the middle of the
        // bubble without its tail.
        for (const qreal x : {6.8, 10.8, 14.8})
            painter.drawEllipse(QRectF(x, 9.05, 2.4, 2.4));
        break;
    }
    case Type::Quote:
    case Type::NewsBar:
        // Optional like the YouTube drawing; the flag tells the function which of the two types to
        // draw.
        if (parts.newsTypeIcon)
            painter.drawImage(QPointF(0, 0), parts.newsTypeIcon(type == Type::NewsBar, Qt::white));
        break;
    case Type::MobileCapture:
        painter.setPen(QPen(Qt::white, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(7.5, 2.5, 9, 19), 2, 2);
        painter.fillRect(QRectF(9.5, 5, 5, 12), QColor(255, 255, 255, 150));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(11.1, 18.3, 1.8, 1.8));
        break;
    }
    // Painting ends before the pixmap goes into the icon, so the icon takes a finished picture.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// --- the type table ---

const QList<QList<Type>>& InputSelectDialog::menuEntries()
{
    // An inner list is one row of the picker. An empty one is a separator, and one with several
    // types shares a page with sub-choices, whose row takes its name and icon from the first type.
    // The index here is the entry number that keys subChoices_ and subPages_, and the order inside
    // a list sets the sub-page numbers. A type must appear once at most, because entryOf() stops
    // at the first match.
    static const QList<QList<Type>> entries{
        {Camera},
        {Video, List},
        {Image, Photos, ImageSequence},
        {DisplayCapture},
        {WebBrowser},
        {YouTube, YouTubeList},
        {},
        {VideoCall},
        {MobileCamera},
        {PcCapture},
        {MobileCapture},
        {},
        {NetworkSource},
        {Stream},
        {PowerPoint},
        {Zoom},
        {},
        {AudioFile},
        {AudioDevice},
        {},
        {InstantReplay},
        {VideoDelay},
        {LivePen},
        {},
        {Title},
        {Comments},
        {Quote},
        {NewsBar},
        {},
        {Colour},
        {VirtualSet},
    };
    return entries;
}

// Video and List both give 1, because they share the second entry. A type found in no entry gives
// -1, which callers must check before using the result as an index.
int InputSelectDialog::entryOf(int type)
{
    const QList<QList<Type>>& entries = menuEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).contains(static_cast<Type>(type)))
            return i;
    }
    return -1;
}

QString InputSelectDialog::typeName(int type)
{
    // The application name is read on each call, so it has to be set before the picker is built,
    // because the constructor copies the names into the rows. An unknown type gives an empty
    // string.
    const QString app = QCoreApplication::applicationName();
    switch (type) {
    case Camera: return tr("카메라");
    case Video: return tr("비디오");
    case List: return tr("목록");
    case Image: return tr("이미지");
    case Photos: return tr("사진");
    case ImageSequence: return tr("이미지 시퀀스 / 스팅어");
    case NetworkSource: return QStringLiteral("NDI / OMT");
    case WebBrowser: return tr("웹 브라우저");
    case YouTube: return QStringLiteral("YouTube");
    case Stream: return tr("스트림 / SRT");
    case PowerPoint: return tr("파워포인트 / Keynote");
    case VideoCall: return tr("%1 영상 통화").arg(app);
    case MobileCamera: return tr("%1 모바일 카메라").arg(app);
    case Zoom: return QStringLiteral("Zoom");
    case AudioFile: return tr("오디오 파일");
    case AudioDevice: return tr("오디오 장치");
    case InstantReplay: return tr("인스턴트 리플레이");
    case VideoDelay: return tr("비디오 지연");
    case LivePen: return livepen::displayName();
    case Title: return tr("타이틀");
    case Comments: return tr("댓글");
    case Quote: return tr("인용");
    case NewsBar: return tr("뉴스 바");
    case Colour: return tr("색");
    case VirtualSet: return tr("가상 세트");
    case DisplayCapture: return tr("디스플레이 캡처");
    case YouTubeList: return tr("YouTube 목록");
    case PcCapture: return tr("%1 PC 캡처").arg(app);
    case MobileCapture: return tr("%1 모바일 캡처").arg(app);
    default: return QString();
    }
}

// Names for the buttons of an entry with several types, where a shorter or more exact word than
// the row's name fits. Types without a special name fall back to typeName().
QString InputSelectDialog::branchName(int type)
{
    switch (type) {
    case Video: return tr("단일 비디오");
    case List: return tr("목록");
    case Image: return tr("단일 이미지");
    case Photos: return tr("폴더 (사진)");
    case ImageSequence: return tr("시퀀스 / 스팅어");
    case YouTube: return tr("단일 동영상");
    case YouTubeList: return tr("목록");
    default: return typeName(type);
    }
}

// The number goes into the text of pendingForm(). It does not decide whether a type can be chosen.
int InputSelectDialog::typePhase(int type)
{
    switch (type) {
    case Camera:
    case Video:
    case Image:
    case AudioFile:
    case AudioDevice:
    case InstantReplay:
    case Colour: return 1;
    case List:
    case Photos:
    case Title: return 2;
    default: return 3;
    }
}

// Zoom is also tested by name in the constructor, which disables its row, and in formFor(), which
// gives it a pending page. A change of availability has to be made in those places too.
bool InputSelectDialog::typeAvailable(int type)
{
    return type != Zoom;
}

// The keys are fixed words rather than type numbers, so reordering the enum does not mix up stored
// lists. Renaming a key would make the user's stored list unreachable. An empty result means that
// the type keeps no list, and rememberFile() then stores nothing.
QString InputSelectDialog::recentSettingsKey(int type)
{
    switch (type) {
    case Video: return QStringLiteral("inputSelect/recent/video");
    case Image: return QStringLiteral("inputSelect/recent/image");
    case Photos: return QStringLiteral("inputSelect/recent/photos");
    case ImageSequence: return QStringLiteral("inputSelect/recent/imageSequence");
    case PowerPoint: return QStringLiteral("inputSelect/recent/powerPoint");
    case AudioFile: return QStringLiteral("inputSelect/recent/audioFile");
    default: return QString();
    }
}

void InputSelectDialog::migrateSettings(QSettings& store)
{
    const QString version = QStringLiteral("inputSelect/recentVersion");
    // A missing version reads as 0, so the move runs on a fresh or old store and is skipped once 2
    // has been written.
    if (store.value(version).toInt() > 1)
        return;
    // The earlier layout numbered the lists by the types of that time.
    static const QList<std::pair<int, Type>> earlier{{0, Video},       {7, ImageSequence}, {9, Image},
                                                     {10, Photos},     {11, PowerPoint},   {13, AudioFile}};
    for (const auto& [number, type] : earlier) {
        const QString old = QStringLiteral("inputSelect/recent%1").arg(number);
        if (!store.contains(old))
            continue;
        const QString key = recentSettingsKey(type);
        // A list already present under the new key wins. The old one is removed in either case.
        if (!store.contains(key))
            store.setValue(key, store.value(old).toStringList());
        store.remove(old);
    }
    // Written last, so a run cut short before this point starts again and passes over the lists
    // that were already moved and removed.
    store.setValue(version, 2);
}

void InputSelectDialog::rememberFile(int type, const QString& path)
{
    const QString key = recentSettingsKey(type);
    if (key.isEmpty())
        return;
    QSettings store;
    // The old lists must be moved before the new key is written. Otherwise the key would already
    // exist at the next migration, and the older list would be dropped instead of moved.
    migrateSettings(store);
    QStringList recent = store.value(key).toStringList();
    const QString native = QDir::toNativeSeparators(path);
    // Removing the path before putting it in front moves a known file to the top without a
    // duplicate. With A, B, C stored, choosing C gives C, A, B.
    recent.removeAll(native);
    recent.prepend(native);
    while (recent.size() > recentLimit)
        recent.removeLast();
    store.setValue(key, recent);
}

// --- values ---

QString InputSelectDialog::addInputValueForFile(const QString& path)
{
    // The ui:: qualifier is needed: the member hides the free function of the same name, and
    // without it this would call itself without end.
    return ui::addInputValueForFile(path);
}

// Adds the input, then moves it to the wanted place. When a move is made, the result is that of
// MoveInput, so a failure reported then concerns the position and the input has already been
// added.
FunctionResult InputSelectDialog::addTo(Engine& engine, const QString& value, int number)
{
    const FunctionResult added = callFunction(engine, QStringLiteral("AddInput"), QString(), value);
    const QUuid key = engine.lastAddedKey();
    // The input stays where AddInput put it if adding failed, the value is a replay, there is no
    // key to name it by, or the number is outside 1 to size - 1. With four inputs after adding, 2
    // causes a move, while 4 does not.
    if (!added.ok || value.startsWith(QStringLiteral("Replay|")) || number <= 0
        || number >= engine.state().inputs.size() || key.isNull())
        return added;
    return callFunction(engine, QStringLiteral("MoveInput"), key.toString(QUuid::WithoutBraces),
                        QString::number(number));
}

// --- the window ---

namespace {

// A page in a frameless scroll area that fits it to the stack's width: a page
// taller than the stack scrolls instead of making the picker taller.
QWidget* scrolling(QWidget* page)
{
    // The page's parent is read before setWidget() makes the scroll area the new parent and owner
    // of the page. The area thus takes the page's place in the stack.
    auto* area = new QScrollArea(page->parentWidget());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(page);
    return area;
}

} // namespace

// The number sets how many positions are offered. The engine may be null, in which case the replay
// type gets a pending page; otherwise it must outlive the dialog, because pages built later still
// use the pointer.
InputSelectDialog::InputSelectDialog(int number, QWidget* parent, Engine* engine)
    : QDialog(parent)
    , graphicLook_(graphics::defaults())
{
    setWindowTitle(tr("입력 선택"));
    setModal(true);
    resize(1083, 642);
    {
        // Runs before any page is built, so that file pages find their recent lists under the new
        // keys.
        QSettings store;
        migrateSettings(store);
    }

    list_ = new QListWidget(this);
    list_->setIconSize(QSize(24, 24));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new TypeListDelegate(list_));
    list_->setStyleSheet(QStringLiteral("QListWidget { background: #0e1114; color: #e8eaed; outline: none; }"
                                        "QListWidget::item { padding-left: 4px; }"
                                        "QListWidget::item:selected { background: %1; color: white; }"
                                        "QListWidget::item:disabled { color: #6b737c; }"
                                        "QListWidget::item:hover:!selected:enabled { background: #1f252b; }")
                             .arg(accent.name(QColor::HexRgb)));
    const QList<QList<Type>>& entries = menuEntries();
    int listWidth = 200;
    // The 52 pixels are added to the text width to leave room for the icon and margins. Separators
    // have no first type and must be skipped.
    for (const QList<Type>& entry : entries) {
        if (!entry.isEmpty())
            listWidth = std::max(listWidth, list_->fontMetrics().horizontalAdvance(typeName(entry.first())) + 52);
    }
    list_->setFixedWidth(listWidth);

    // Each type's page is built when it is first shown (pageOf, formOf).
    pages_ = new PageStack(this);
    theme::applyLightPane(pages_);

    // Every entry gets a row and a rowEntry_ value, but separators get -1 and no page. pageOf()
    // relies on pages being added in this order for the non-empty entries alone.
    for (int index = 0; index < entries.size(); ++index) {
        const QList<Type>& entry = entries.at(index);
        auto* item = new QListWidgetItem(list_);
        if (entry.isEmpty()) {
            item->setFlags(Qt::NoItemFlags);
            item->setData(TypeListDelegate::SeparatorRole, true);
            item->setSizeHint(QSize(listWidth, 13));
            rowEntry_.append(-1);
            continue;
        }
        rowEntry_.append(index);
        item->setIcon(rowIcon(entry.first()));
        item->setText(typeName(entry.first()));
        item->setSizeHint(QSize(listWidth, 30));
        // A disabled row still gets a page below; leaving it out would shift the page numbers of
        // the entries after it.
        if (entry.first() == Zoom) {
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(tr("준비 중"));
        }
        // The index is captured by value, because the function runs long after the loop has ended,
        // when the page is first needed.
        pages_->addPage([this, index, engine] { return entryPage(index, engine); });
    }
    if (pages_->count() == 0)
        pages_->addPage({});

    auto* footer = new QWidget(this);
    // The name limits the style to this widget, so the background does not carry over to the label
    // and buttons inside it.
    footer->setObjectName(QStringLiteral("inputSelectFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#inputSelectFooter { background: #1a1e23; }"));
    footer->setFixedHeight(52);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 12, 0);
    footerRow->addStretch();
    footerRow->addWidget(new QLabel(tr("번호"), footer));
    number_ = new QComboBox(footer);
    number_->setFixedWidth(76);
    // With three existing inputs the box offers 1 to 4 and preselects 4, which places the new
    // input at the end. A negative count is treated as 0 and leaves just 1.
    for (int n = 1; n <= std::max(number, 0) + 1; ++n)
        number_->addItem(QString::number(n), n);
    number_->setCurrentIndex(number_->count() - 1);
    footerRow->addWidget(number_);
    footerRow->addSpacing(20);
    ok_ = new QPushButton(tr("확인"), footer);
    ok_->setFixedSize(110, 32);
    ok_->setDefault(true);
    footerRow->addWidget(ok_);
    footerRow->addSpacing(8);
    auto* cancel = new QPushButton(tr("취소"), footer);
    cancel->setFixedSize(148, 32);
    footerRow->addWidget(cancel);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pages_, 1);
    right->addWidget(footer);
    layout->addLayout(right, 1);

    connect(ok_, &QPushButton::clicked, this, &InputSelectDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &InputSelectDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &InputSelectDialog::rowChanged);

    // This must follow the connections and the creation of the OK button: changing the row shows
    // the page through rowChanged(), and that in turn sets the button's state.
    selectType(Video);
}

InputSelectDialog::~InputSelectDialog()
{
    // Pages torn down after this must reach nothing of the picker.
    hide();
    // The base class deletes the child widgets after this class's own members are gone. A signal
    // from a dying child, such as a text change, would otherwise run a slot on maps that no longer
    // exist.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // Callbacks handed over as plain functions, like the one for the replay page, are not Qt
    // connections and survive the loop above. The null pointer makes updateOk() return before it
    // asks a form for its value.
    ok_ = nullptr;
}

// Builds the page of one table entry when the stack first needs it. For an entry with several
// types it also fills subChoices_ and subPages_, which other methods look up only after this page
// has been built.
QWidget* InputSelectDialog::entryPage(int index, Engine* engine)
{
    const QList<Type>& entry = menuEntries().at(index);
    if (entry.size() == 1)
        return scrolling(formFor(entry.first(), engine, pages_));
    auto* page = new QWidget(pages_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 10, 0);
    QList<QString> labels;
    for (const Type type : entry)
        labels << branchName(type);
    // The button ids are used as positions in the entry, here and in selectType(), so the labels
    // must keep the order of the types.
    QButtonGroup* choices = addSubChoice(row, labels, page);
    // The sub-choices' forms, each built when first chosen too.
    auto* subPages = new PageStack(page);
    for (const Type type : entry)
        subPages->addPage([this, type, engine, subPages] { return formFor(type, engine, subPages); });
    // Builds the first type's form at once, so the page opens with a form in place; the others
    // wait until they are chosen.
    subPages->showPage(0);
    column->addLayout(row);
    column->addWidget(subPages, 1);
    subChoices_.insert(index, choices);
    subPages_.insert(index, subPages);
    // idClicked comes from user clicks and not from setChecked(), which is why selectType() has to
    // switch the sub-page itself.
    connect(choices, &QButtonGroup::idClicked, this, [this, subPages](int id) {
        subPages->showPage(id);
        updateOk();
    });
    return scrolling(page);
}

// Counts the non-empty entries before this one. Entry 7, the video call, has six of them and one
// separator in front, so its page is 6. The entry must be a valid index and not a separator.
int InputSelectDialog::pageOf(int entry) const
{
    const QList<QList<Type>>& entries = menuEntries();
    return static_cast<int>(
        std::count_if(entries.cbegin(), entries.cbegin() + entry, [](const QList<Type>& e) { return !e.isEmpty(); }));
}

// Has a type's form built even if its page has never been shown. The setters call it first,
// because files_, forms_ and the colour widgets are filled as a side effect of building.
void InputSelectDialog::formOf(Type type)
{
    const int entry = entryOf(type);
    if (entry < 0)
        return;
    pages_->page(pageOf(entry));
    // Entries with a single type have no inner stack; the lookup then gives null and the outer
    // page is enough.
    if (PageStack* subPages = subPages_.value(entry))
        subPages->page(int(menuEntries().at(entry).indexOf(type)));
}

// Creates the form and records what addInputValue() later reads from: the file map, the colour
// widgets, the replay function, the camera or audio dialog, or forms_. A type without a case of
// its own goes to createInputForm(), and one that yields no form gets a pending page.
QWidget* InputSelectDialog::formFor(Type type, Engine* engine, QWidget* parent)
{
    switch (type) {
    case Video:
        return fileForm(type, tr("열 비디오 파일을 고르세요."),
                        tr("비디오 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts);;모든 파일 (*)"), true,
                        parent);
    case Image:
        return fileForm(type, tr("JPEG·PNG·BMP 같은 이미지 한 장을 입력으로 씁니다."),
                        tr("이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)"), false, parent);
    case AudioFile:
        return fileForm(type, tr("MP3·WAV 같은 오디오 파일을 고르세요."),
                        tr("오디오 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;모든 파일 (*)"), false, parent);
    case Colour: return colourForm(parent);
    case InstantReplay: {
        const AddInputParts& parts = addInputParts();
        if (!engine || !parts.replaySessionPage)
            return pendingForm(type, parent);
        ValuePage page = parts.replaySessionPage(*engine, parent, [this] { updateOk(); });
        if (!page.widget)
            return pendingForm(type, parent);
        // Stored once a page really exists. Until then the function is empty and the replay type
        // gives no value, which keeps OK disabled.
        replayValue_ = std::move(page.value);
        return page.widget;
    }
    case Camera: {
        auto* page = new QWidget(parent);
        camera_ = new CameraInputDialog(page, true);
        holdShown(page, camera_);
        return page;
    }
    case AudioDevice: {
        auto* page = new QWidget(parent);
        audio_ = new AudioInputDialog(page, true);
        holdShown(page, audio_);
        // A change of device can make the value appear or vanish, so the OK button is worked out
        // again.
        connect(audio_, &AudioInputDialog::deviceChanged, this, &InputSelectDialog::updateOk);
        return page;
    }
    case Zoom: return pendingForm(type, parent);
    default: break;
    }
    InputForm* form = createInputForm(type, parent);
    if (!form)
        return pendingForm(type, parent);
    // Forms stored here are reached through the InputForm interface by accept(), setFilePath() and
    // addInputValue(), without further cases for their types.
    forms_.insert(type, form);
    connect(form, &InputForm::changed, this, &InputSelectDialog::updateOk);
    connect(form, &InputForm::activated, this, &InputSelectDialog::accept);
    return form;
}

// A pending page is a label that supplies no value, so OK stays disabled while it is shown.
QWidget* InputSelectDialog::pendingForm(Type type, QWidget* parent)
{
    const QString text = type == Zoom ? tr("%1: 준비 중").arg(typeName(type))
                                      : tr("%1 입력은 %2단계에서 구현합니다.").arg(typeName(type)).arg(typePhase(type));
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // The palette colour is written out with its alpha, because a style sheet needs literal
    // numbers and the placeholder colour may be translucent.
    const QColor colour = label->palette().color(QPalette::PlaceholderText);
    label->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, %4);")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue())
                             .arg(colour.alpha()));
    return label;
}

QWidget* InputSelectDialog::fileForm(Type type, const QString& hint, const QString& filter, bool videoOptions,
                                     QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(6, 6, 10, 10);
    column->addWidget(makeNoteLabel(hint, page));
    column->addSpacing(8);
    const PathParts parts = addPathParts(column, page, recentSettingsKey(type), staticMetaObject.className());
    if (videoOptions) {
        // Counting up from 0 puts the two options in reading order ahead of what the bottom row
        // already holds.
        int at = 0;
        for (const QString& text : {tr("비디오 알파 채널 포함"), tr("인터레이스 비디오")}) {
            auto* option = new QCheckBox(text, page);
            option->setEnabled(false);
            option->setToolTip(tr("2단계에서 구현합니다"));
            parts.bottom->insertWidget(at++, option);
        }
    }
    QLineEdit* path = parts.path;
    // The map holds plain pointers to widgets owned by the page. An entry also tells the other
    // methods that this type works with a file path.
    files_.insert(type, {path, parts.recent, parts.reason});

    // The chooser opens in the folder of the path already typed, or in the user's folder for the
    // kind of media if the field is empty. A cancelled chooser returns an empty name and leaves
    // the field alone.
    connect(parts.browse, &QPushButton::clicked, this, [this, type, path, filter] {
        const QString now = path->text().trimmed();
        const QStandardPaths::StandardLocation location = type == Video ? QStandardPaths::MoviesLocation
                                                          : type == Image ? QStandardPaths::PicturesLocation
                                                                          : QStandardPaths::MusicLocation;
        const QString start = now.isEmpty() ? userFolder(location) : QFileInfo(now).absolutePath();
        const QString chosen
            = QFileDialog::getOpenFileName(this, tr("%1 파일 열기").arg(typeName(type)), start, filter);
        if (!chosen.isEmpty())
            path->setText(QDir::toNativeSeparators(chosen));
    });
    QLabel* reason = parts.reason;
    // Typing, browsing and setFilePath() all change the text of this field, so one connection
    // keeps both the message and the OK button up to date.
    connect(path, &QLineEdit::textChanged, this, [this, type, reason](const QString& text) {
        showPathProblem(reason, pathProblem(text, fileWants(type)));
        updateOk();
    });
    // A double-click bypasses the OK button, so it depends on accept() to refuse a path that gives
    // no value.
    connect(parts.recent, &QListWidget::itemDoubleClicked, this, &InputSelectDialog::accept);
    return page;
}

QWidget* InputSelectDialog::colourForm(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(44, 20, 20, 12);
    grid->setHorizontalSpacing(30);
    grid->setVerticalSpacing(10);

    colourModes_ = new QButtonGroup(page);
    const QStringList names{tr("단색"), tr("컬러 바"), tr("투명"), tr("그래픽")};
    // The position in the list becomes the button id, which addInputValue() and setColourMode()
    // use as the mode: 0 solid, 1 bars, 2 transparent, 3 graphic. Reordering the names would
    // change what each mode produces.
    for (int mode = 0; mode < names.size(); ++mode) {
        auto* button = new QRadioButton(names.at(mode), page);
        colourModes_->addButton(button, mode);
        grid->addWidget(button, mode, 0);
    }
    QAbstractButton* graphic = colourModes_->button(3);
    graphic->setObjectName(QStringLiteral("colourModeGraphic"));
    graphic->setToolTip(tr("ZEVO가 그리는 방송용 배경: 아래에서 그림과 테마 색을 고릅니다."));
    colourModes_->button(0)->setChecked(true);

    auto* swatchRow = new QHBoxLayout;
    swatch_ = new QLabel(page);
    swatch_->setFixedSize(32, 32);
    swatch_->setStyleSheet(swatchStyle(colour_));
    auto* pick = new QPushButton(page);
    pick->setFixedSize(30, 30);
    pick->setToolTip(tr("색 고르기"));
    pick->setIcon(colourButtonIcon());
    swatchRow->addWidget(swatch_);
    swatchRow->addSpacing(6);
    swatchRow->addWidget(pick);
    swatchRow->addStretch();
    grid->addLayout(swatchRow, 0, 1);

    // The service may be absent. The graphic mode can then still be selected and uses the stored
    // look, but there is no picker to change it with.
    graphics::GraphicPickers* pickers = windowService<graphics::GraphicPickers>();
    if (pickers) {
        graphics::GraphicPickers::Choices choices;
        choices.changed = [this, pickers] {
            // The look is stored before the button is checked. Checking it runs the toggled
            // handler, which writes the stored look back to the picker if no style is selected,
            // and an old look would undo the change.
            graphicLook_ = pickers->settings(graphicPicker_);
            colourModes_->button(3)->setChecked(true);
            updateOk();
        };
        choices.activated = [this] { accept(); };
        graphicPicker_ = pickers->create(page, QSize(136, 76), 0, QWIDGETSIZE_MAX, std::move(choices));
        // The page starts in solid mode, so no graphic style may look chosen yet.
        pickers->clearStyleSelection(graphicPicker_);
        grid->addWidget(graphicPicker_, 4, 0, 1, 3);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);

    connect(pick, &QPushButton::clicked, this, &InputSelectDialog::pickColour);
    // Leaving the graphic mode clears the picker's selection but keeps graphicLook_. Coming back
    // restores that look, unless a style is already selected because the user clicked it to get
    // here.
    connect(graphic, &QAbstractButton::toggled, this, [this, pickers](bool on) {
        if (graphicPicker_ && on && !pickers->styleSelected(graphicPicker_))
            pickers->setSettings(graphicPicker_, graphicLook_);
        else if (graphicPicker_ && !on)
            pickers->clearStyleSelection(graphicPicker_);
        updateOk();
    });
    return page;
}

void InputSelectDialog::pickColour()
{
    const QColor chosen = QColorDialog::getColor(colour_, this, tr("색"), QColorDialog::ShowAlphaChannel);
    // A cancelled colour dialog returns an invalid colour, and the current colour and mode stay as
    // they were.
    if (!chosen.isValid())
        return;
    colour_ = chosen;
    swatch_->setStyleSheet(swatchStyle(colour_));
    // Picking a colour also switches to solid mode. The explicit update below is still needed,
    // because checking a button that is already checked sends no signal.
    colourModes_->button(0)->setChecked(true);
    updateOk();
}

// Gives -1 both for a row out of range and for a separator, so callers need a single test.
int InputSelectDialog::entryAt(int row) const
{
    return row >= 0 && row < rowEntry_.size() ? rowEntry_.at(row) : -1;
}

// Handles a row becoming current, and moves on if it is disabled. With lastRow_ at 14, landing on
// the disabled row 15 steps down past the separator at 16 to row 17; landing on 16 from 17 steps
// up past 15 to row 14.
void InputSelectDialog::rowChanged(int row)
{
    if (row < 0 || row >= rowEntry_.size())
        return;
    if (!(list_->item(row)->flags() & Qt::ItemIsEnabled)) {
        const int step = row < lastRow_ ? -1 : 1;
        int target = row;
        for (;;) {
            target += step;
            // No enabled row lies further in this direction, so the last shown row is taken again.
            // If that is negative, there is nothing to go back to and the method returns below.
            if (target < 0 || target >= list_->count()) {
                target = lastRow_;
                break;
            }
            if (list_->item(target)->flags() & Qt::ItemIsEnabled)
                break;
        }
        if (target < 0)
            return;
        // The signal is blocked so that moving the selection does not enter this method again; the
        // final row is shown directly at the end.
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(target);
        row = target;
    }
    showEntry(row);
}

void InputSelectDialog::showEntry(int row)
{
    const int entry = entryAt(row);
    if (entry < 0 || menuEntries().at(entry).isEmpty())
        return;
    // Remembered as the point from which rowChanged() works out the direction and to which it
    // falls back.
    lastRow_ = row;
    // The page comes before the OK update, because showing it may build the very form whose value
    // decides the button's state.
    pages_->showPage(pageOf(entry));
    updateOk();
}

void InputSelectDialog::updateOk()
{
    // The value is worked out afresh on each call, so the button follows the same rule that
    // accept() applies.
    if (ok_)
        ok_->setEnabled(!addInputValue().isEmpty());
}

// Selects a type from code. A type without a row or with a disabled one, such as Zoom, is ignored
// and the present selection stays.
void InputSelectDialog::selectType(Type type)
{
    const int entry = entryOf(type);
    if (entry < 0)
        return;
    const int row = rowEntry_.indexOf(entry);
    if (row < 0 || !(list_->item(row)->flags() & Qt::ItemIsEnabled))
        return;
    const QList<Type>& types = menuEntries().at(entry);
    if (types.size() > 1) {
        // The page must be built first: entryPage() fills the two maps read below, and without it
        // the lookups would give null.
        pages_->page(pageOf(entry));
        const int position = int(types.indexOf(type));
        if (QAbstractButton* button = subChoices_.value(entry)->button(position))
            button->setChecked(true);
        subPages_.value(entry)->showPage(position);
    }
    // Setting the row that is already current sends no signal, so the page is refreshed directly
    // in that case.
    if (list_->currentRow() == row)
        showEntry(row);
    else
        list_->setCurrentRow(row);
}

// Falls back to Video when no usable row is current. For an entry with several types the inner
// stack decides, and it must exist by now; showEntry() ensures this by showing the page before it
// asks for the value.
InputSelectDialog::Type InputSelectDialog::currentType() const
{
    const int entry = entryAt(list_->currentRow());
    if (entry < 0 || menuEntries().at(entry).isEmpty())
        return Video;
    const QList<Type>& types = menuEntries().at(entry);
    if (types.size() == 1)
        return types.first();
    const int index = subPages_.value(entry)->currentIndex();
    return index >= 0 && index < types.size() ? types.at(index) : types.first();
}

int InputSelectDialog::number() const
{
    return number_->currentData().toInt();
}

// Builds the text for AddInput from the current form. An empty string means that the choice is not
// complete; OK is then disabled and accept() refuses to close.
QString InputSelectDialog::addInputValue() const
{
    const Type type = currentType();
    switch (type) {
    case Video:
    case Image:
    case AudioFile: {
        // The page may not have been built yet, and then there is no field to read.
        if (!files_.contains(type))
            return QString();
        const QString path = files_.value(type).path->text().trimmed();
        if (path.isEmpty() || !pathProblem(path, fileWants(type)).isEmpty())
            return QString();
        const QString prefix = type == Video ? QStringLiteral("Video|")
                               : type == Image ? QStringLiteral("Image|")
                                               : QStringLiteral("AudioFile|");
        // The value uses forward slashes whatever the field shows, so C:\clips\a.mp4 on Windows
        // becomes Video|C:/clips/a.mp4.
        return prefix + QDir::fromNativeSeparators(path);
    }
    case Camera: return camera_ && camera_->hasCamera ? camera_->addInputValue() : QString();
    case AudioDevice: return audio_ && audio_->hasDevice() ? audio_->addInputValue() : QString();
    case InstantReplay: return replayValue_ ? replayValue_() : QString();
    case Colour:
        switch (colourModes_->checkedId()) {
        case 1: return QStringLiteral("ColourBars");
        case 2: return QStringLiteral("Blank");
        case 3: return QStringLiteral("Graphic|") + graphics::specOf(graphicLook_);
        // Solid mode, and also the case of no checked button. Half-transparent red gives
        // Colour|#80ff0000.
        default: return QStringLiteral("Colour|") + colourText(colour_);
        }
    default: {
        const InputForm* form = forms_.value(type);
        return form ? form->addInputValue() : QString();
    }
    }
}

// Double-clicks and form activation arrive here without passing the OK button, so the value is
// checked again and an incomplete choice keeps the dialog open.
void InputSelectDialog::accept()
{
    const QString value = addInputValue();
    if (value.isEmpty())
        return;
    const Type type = currentType();
    // The path is remembered once the choice is accepted, so files that were merely tried out do
    // not enter the recent list.
    if (files_.contains(type))
        rememberFile(type, files_.value(type).path->text().trimmed());
    // The form is told before the dialog closes, while its widgets still hold the accepted choice.
    if (InputForm* form = forms_.value(type))
        form->onAccepted();
    QDialog::accept();
}

// Fills a type's form without selecting its row, so callers that want it shown call selectType()
// as well. A file field checks the new text through its change signal; other forms receive the
// path unchanged.
void InputSelectDialog::setFilePath(Type type, const QString& path)
{
    formOf(type);
    if (files_.contains(type))
        files_.value(type).path->setText(QDir::toNativeSeparators(path));
    else if (InputForm* form = forms_.value(type))
        form->setValue(path);
}

void InputSelectDialog::setColourMode(int mode)
{
    formOf(Colour);
    if (!colourModes_)
        return;
    QAbstractButton* button = colourModes_->button(mode);
    // A number that matches no button gives null and leaves the mode as it is.
    if (button && button->isEnabled())
        button->setChecked(true);
    updateOk();
}

void InputSelectDialog::setGraphic(const graphics::GraphicSettings& settings)
{
    formOf(Colour);
    // The look is stored before mode 3 is set, because both the toggled handler and the value read
    // it. This also makes it count when there is no picker to display it.
    graphicLook_ = settings;
    if (graphics::GraphicPickers* pickers = windowService<graphics::GraphicPickers>(); pickers && graphicPicker_)
        pickers->setSettings(graphicPicker_, settings);
    setColourMode(3);
}

void TypeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Ordinary rows keep the standard painting. Separators skip it, so they get no selection or
    // hover background.
    if (!index.data(SeparatorRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect& r = option.rect;
    // QRect's bottom is top + height - 1, so the 1 restores the height. A 13-pixel row at top 100
    // gets its line at 100 + 6 = 106, the middle pixel.
    const int y = r.top() + (r.bottom() - r.top() + 1) / 2;
    painter->fillRect(QRect(r.left() + 10, y, r.width() - 20, 1), QColor(0x2e, 0x35, 0x3d));
}

// Asks for a replacement source of the same kind and returns it as AddInput text. The result is
// empty if the user cancels or the input's type is not handled here, so callers must treat empty
// as no change.
QString askNewSource(Engine& engine, const InputItem& input, const QString& caption, QWidget* parent)
{
    switch (input.type) {
    case InputType::Camera: {
        CameraInputDialog dialog(parent, false);
        return dialog.exec() == QDialog::Accepted ? dialog.addInputValue() : QString();
    }
    case InputType::AudioInput: {
        AudioInputDialog dialog(parent, false);
        // Accepting is not enough for audio: the dialog must also have a device, or the result is
        // empty.
        return dialog.exec() == QDialog::Accepted && dialog.hasDevice() ? dialog.addInputValue() : QString();
    }
    case InputType::Title:
    case InputType::Graphic: {
        InputSelectDialog dialog(int(engine.state().inputs.size()), parent, &engine);
        // The picker opens on the input's present source. The type is selected first to show the
        // page, and the setter then fills it and updates the OK button.
        if (input.type == InputType::Title) {
            dialog.selectType(InputSelectDialog::Title);
            dialog.setFilePath(InputSelectDialog::Title, QDir::toNativeSeparators(input.file));
        } else {
            dialog.selectType(InputSelectDialog::Colour);
            dialog.setGraphic(input.graphic);
        }
        // Replaces the title that the constructor set. The position chosen in the dialog is not
        // read here.
        dialog.setWindowTitle(caption);
        return dialog.exec() == QDialog::Accepted ? dialog.addInputValue() : QString();
    }
    default: return QString();
    }
}

} // namespace tolv::ui

#include "moc_inputselectdialog.cpp"
