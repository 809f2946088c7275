// The "그래픽과 함께 쓰기" dialog (youtubeui.h, youtubegraphics.h).
#include "ui/youtube/youtubegraphics.h"

#include "youtube/youtuberules.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/kit/callfunction.h"
#include "ui/theme/theme.h"
#include "ui/youtube/youtubeui.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>

namespace tolv::ui::youtubeui {

using youtube::GraphicsArea;

namespace {

// Marks the radio buttons that stand for an area and holds the area's id. The two buttons for what
// happens afterwards lack it, which is how graphicsValue tells the groups apart when it walks all
// radio buttons of the dialog.
const char* const kAreaProperty = "zevoArea";
const QString kSettingsKey = QStringLiteral("youtube/graphicsArea");

QString tx(const char* text)
{
    return QCoreApplication::translate("YouTubeUi", text);
}

// The parse result is not checked. The area is set beforehand, so a parse that writes nothing
// leaves AboveRowA as the choice.
GraphicsArea rememberedArea()
{
    GraphicsArea area = GraphicsArea::AboveRowA;
    youtube::parseGraphicsArea(QSettings().value(kSettingsKey).toString(), area);
    return area;
}

} // namespace

// 352 by 198 is exactly 16:9, the shape of the 1920x1080 frame drawn inside.
GraphicsAreaView::GraphicsAreaView(QWidget* parent) : QWidget(parent), area_(GraphicsArea::AboveRowA)
{
    setObjectName(QStringLiteral("youtubeGraphicsView"));
    setFixedSize(352, 198);
}

void GraphicsAreaView::setArea(GraphicsArea area)
{
    area_ = area;
    update();
}

// All positions are given in 1920x1080 frame coordinates, and the two lambdas map them to the
// widget. The inset frame is 351 wide, so the scale is 351 / 1920, about 0.183, and y 829 lands
// near 152. One scale serves both axes, which keeps the proportions.
void GraphicsAreaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the frame's edges on pixel centres, so thin antialiased lines
    // there do not smear over two pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double s = frame.width() / 1920.0;
    const auto at = [&](double x, double y) { return QPointF(frame.left() + s * x, frame.top() + s * y); };
    const auto box = [&](double x, double y, double w, double h) { return QRectF(at(x, y), QSizeF(s * w, s * h)); };
    const QColor blue(0x7f, 0xb3, 0xff);

    painter.fillRect(frame, QColor(0x10, 0x13, 0x16));
    // The bands and row lines are painted first and the player box after them, so where the box
    // reaches into a band it visibly covers it. The lower band is 251 high because 829 + 251 =
    // 1080, the bottom of the frame.
    painter.fillRect(box(0, 0, 1920, 116), QColor(141, 149, 158, 60));
    painter.fillRect(box(0, 829, 1920, 251), QColor(42, 107, 214, 90));
    painter.setPen(QPen(blue, 1, Qt::DashLine));
    for (const int y : {829, 868})
        painter.drawLine(at(0, y), at(1920, y));
    painter.setFont(theme::uiFont(9, true));
    painter.setPen(blue);
    painter.drawText(box(16, 829, 400, 80), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("A 829"));
    painter.drawText(box(1500, 868, 404, 80), Qt::AlignRight | Qt::AlignTop, QStringLiteral("B 868"));
    painter.setPen(QColor(0xc8, 0xcd, 0xd2));
    painter.drawText(box(16, 0, 900, 116), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0–116"));

    // The box comes from the same graphicsAreaRect that graphicsAreaSize reads, so picture and
    // text agree.
    const QRect area = youtube::graphicsAreaRect(area_);
    const QRectF player = box(area.left(), area.top(), area.width(), area.height());
    painter.fillRect(player, QColor(0x3a, 0x3f, 0x45));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(player);
    QRectF icon(0, 0, 36, 36);
    icon.moveCenter(player.center());
    drawIcon(painter, icon, QColor(0xe8, 0xea, 0xed));
    painter.setFont(theme::uiFont(9, false));
    painter.setPen(Qt::white);
    painter.drawText(player.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("YouTube %1×%2").arg(area.width()).arg(area.height()));
}

// The numbers are the enum's underlying values, so reordering GraphicsArea would attach names to
// the wrong areas. graphicsAreaHint depends on the same order, and a new area needs a case in
// both. An unknown value gives an empty name.
QString graphicsAreaName(GraphicsArea area)
{
    switch (int(area)) {
    case 0: return tx("뉴스 바 A 줄 위");
    case 1: return tx("뉴스 바 B 줄 위");
    case 2: return tx("위아래 여백 · 표준");
    case 3: return tx("위아래 여백 · 높은형");
    case 4: return tx("가운데 작게 (아래 자막 자리)");
    default: return QString();
    }
}

// QRect::bottom() is top + height - 1, so the second y is the last row inside the box: a box at y
// 0 with height 829 would read "y 0–828".
QString graphicsAreaSize(GraphicsArea area)
{
    const QRect r = youtube::graphicsAreaRect(area);
    return QStringLiteral("%1×%2, y %3–%4").arg(r.width()).arg(r.height()).arg(r.top()).arg(r.bottom());
}

// Each translated sentence must keep its %1, which receives the size text. An area without a case
// still gets its size as the hint.
QString graphicsAreaHint(GraphicsArea area)
{
    const QString size = graphicsAreaSize(area);
    switch (int(area)) {
    case 0: return tx("%1. 헤드라인이 y 829부터인 A 줄 뉴스 바와 함께.").arg(size);
    case 1: return tx("%1. 헤드라인이 y 868부터인 B 줄(맨 아래에 붙은) 뉴스 바와 함께.").arg(size);
    case 2: return tx("%1. 위쪽 띠(프로그램 로고·주제 태그)와 A 줄 뉴스 바를 함께 쓸 때.").arg(size);
    case 3: return tx("%1. 위쪽 띠와 높은형 헤드라인(y 908부터)을 함께 쓸 때.").arg(size);
    case 4: return tx("%1. 아래에 자막(로어서드)·뉴스 바 자리가 넉넉합니다.").arg(size);
    default: return size;
    }
}

// Builds the dialog without running it, and returns null if the key names no input or one that is
// not YouTube. The caller receives the pointer and decides its lifetime. The engine and the input
// are read only while building, so the title and the preselected action show the state at that
// moment.
QDialog* graphicsDialog(QWidget* parent, Engine& engine, const QUuid& key)
{
    const InputItem* input = engine.input(key);
    if (!input || input->type != InputType::YouTube)
        return nullptr;
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(tx("그래픽과 함께 쓰기 - %1").arg(input->title));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);

    auto* intro = new QLabel(
        tx("YouTube 정책상 플레이어 앞에는 오버레이·그래픽을 둘 수 없습니다. 플레이어를 줄여 옆에 그래픽 자리를 둔 새 "
           "입력(빈 입력 + 레이어 1 = 이 YouTube)을 만듭니다. 뉴스 바·자막은 플레이어 상자 밖에 있으면 그대로 "
           "나갑니다."),
        dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* view = new GraphicsAreaView(dialog);
    auto* hint = new QLabel(dialog);
    hint->setObjectName(QStringLiteral("youtubeGraphicsHint"));
    hint->setWordWrap(true);
    // Radio buttons under one parent exclude each other by default. The areas and the actions
    // share the dialog as parent, so each set needs its own group, or picking an action would
    // clear the chosen area.
    auto* areas = new QButtonGroup(dialog);
    areas->setExclusive(true);
    const GraphicsArea remembered = rememberedArea();
    for (const GraphicsArea area : youtube::graphicsAreas()) {
        auto* button = new QRadioButton(graphicsAreaName(area), dialog);
        button->setToolTip(graphicsAreaHint(area));
        button->setProperty(kAreaProperty, youtube::graphicsAreaId(area));
        areas->addButton(button);
        column->addWidget(button);
        // toggled also fires for the button being switched off, so only the newly checked one
        // updates the picture and the hint.
        QObject::connect(button, &QRadioButton::toggled, dialog, [view, hint, area](bool on) {
            if (!on)
                return;
            view->setArea(area);
            hint->setText(graphicsAreaHint(area));
        });
        // This has to follow the connect above: checking the button fires toggled, and that is
        // what first fills the hint and sets the picture.
        if (area == remembered)
            button->setChecked(true);
    }
    // Covers a remembered area that is not in the offered list, so the dialog opens with a choice
    // whenever there is one to offer.
    if (!areas->checkedButton() && !areas->buttons().isEmpty())
        areas->buttons().first()->setChecked(true);
    column->addStretch();
    row->addLayout(column, 1);
    row->addWidget(view, 0, Qt::AlignTop);
    layout->addLayout(row);
    layout->addWidget(hint);

    auto* note = new QLabel(
        tx("플레이어는 자르지 않고 16:9 그대로 줄입니다(200×200 이상). 위쪽 띠(프로그램 로고·주제 태그)를 쓰는 뉴스 "
           "바는 '위아래 여백'을 고르세요: 맨 위부터 시작하는 상자는 위쪽 띠와 겹쳐 그 뉴스 바가 나가지 않습니다."),
        dialog);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #c8cdd2;"));
    layout->addWidget(note);

    auto* after = new QHBoxLayout;
    after->addWidget(new QLabel(tx("만든 뒤:"), dialog));
    auto* preview = new QRadioButton(tx("미리보기(PVW)에 올리기"), dialog);
    preview->setObjectName(QStringLiteral("youtubeGraphicsPreview"));
    auto* program = new QRadioButton(tx("바로 송출(PGM)로 바꾸기 (컷)"), dialog);
    program->setObjectName(QStringLiteral("youtubeGraphicsProgram"));
    program->setToolTip(
        tx("지금 송출 중인 YouTube 화면이 이 화면으로 바로 바뀝니다. 영상은 끊기지 않고 이어 재생됩니다."));
    // The default action depends on where the input is now: if it is on program, switching program
    // is preselected, otherwise preview.
    auto* then = new QButtonGroup(dialog);
    then->addButton(preview);
    then->addButton(program);
    (engine.state().program == key ? program : preview)->setChecked(true);
    after->addWidget(preview);
    after->addWidget(program);
    after->addStretch();
    layout->addLayout(after);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tx("만들기"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // The width is fixed at 720, and the height starts from the layout's minimum.
    dialog->resize(720, dialog->minimumSizeHint().height());
    return dialog;
}

// Reads the choice from the widgets as "area,action", for example "AboveRowA,Program". If no area
// button is checked the area stays AboveRowA, and without a checked program button the action is
// Preview.
QString graphicsValue(const QDialog* dialog)
{
    QString area = QStringLiteral("AboveRowA");
    for (const QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
        const QVariant id = button->property(kAreaProperty);
        // Filled only to test that the id parses; the returned text is the id itself.
        GraphicsArea parsed;
        if (button->isChecked() && id.isValid() && youtube::parseGraphicsArea(id.toString(), parsed))
            area = id.toString();
    }
    const auto* program = dialog->findChild<QRadioButton*>(QStringLiteral("youtubeGraphicsProgram"));
    return area + (program && program->isChecked() ? QStringLiteral(",Program") : QStringLiteral(",Preview"));
}

// Makes a choice from code as a click would: checking a button unchecks the others of its group,
// and an area button also updates picture and hint through its toggled connection. An area with no
// button leaves the area choice unchanged.
void setGraphicsChoice(QDialog* dialog, GraphicsArea area, bool program)
{
    const QString id = youtube::graphicsAreaId(area);
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
        if (button->property(kAreaProperty).toString() == id)
            button->setChecked(true);
    }
    const QString name = program ? QStringLiteral("youtubeGraphicsProgram") : QStringLiteral("youtubeGraphicsPreview");
    if (auto* button = dialog->findChild<QRadioButton*>(name))
        button->setChecked(true);
}

// Runs the dialog and makes the new input through the engine function. False covers a null dialog,
// a cancel and a failed call alike; only the failed call shows a message.
bool openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& key)
{
    std::unique_ptr<QDialog> dialog(graphicsDialog(parent, engine, key));
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return false;
    const QString value = graphicsValue(dialog.get());
    // Stored before the call, so the area is remembered even when the call fails. section keeps
    // the part before the comma: "AboveRowA,Program" is saved as "AboveRowA".
    QSettings().setValue(kSettingsKey, value.section(QLatin1Char(','), 0, 0));
    const FunctionResult result = callFunction(engine, QStringLiteral("YouTubeWithGraphics"),
                                               key.toString(QUuid::WithoutBraces), value);
    if (result.ok) {
        // The new input is looked up only to name it in the status text, and a missing one gives
        // an empty title.
        const InputItem* added = engine.input(engine.lastAddedKey());
        showStatus(tx("%1 입력을 만들었습니다: 플레이어 상자 밖의 뉴스 바·자막은 그대로 나갑니다.")
                       .arg(added ? added->title : QString()),
                   8000);
    } else {
        // exec has returned, but the unique_ptr still holds the dialog, so it can serve as the
        // message's parent.
        QMessageBox::warning(dialog.get(), tx("그래픽과 함께 쓰기"), result.message, QMessageBox::Ok);
    }
    return result.ok;
}

} // namespace tolv::ui::youtubeui

#include "moc_youtubegraphics.cpp"
