/*
 * Connects live pen inputs to the rest of the UI: the form that adds one, its context menu, the
 * badges on its tile, its monitor tools and its tablet address. The menu and the badges read the
 * engine's state and the live pen runtime at the moment they are built or painted, and keep
 * nothing afterwards. Changes chosen in the menu go back to the engine as named function calls,
 * with the input addressed by its key. Requests for a drawing window, from a monitor tool or from
 * the runtime, end in DrawingWindow::toggle once attach has connected them. The runtime may be
 * absent, so each function that asks for it copes with null.
 */
#include "ui/livepen/livepenui.h"

#include "engine/engine.h"
#include "livepen/livepenarea.h"
#include "livepen/livepenwindows.h"
#include "livepen/model.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/parts/inputform.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/livepen/drawingwindow.h"
#include "ui/livepen/monitortool.h"
#include "ui/livepen/toolbar.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui::livepenui {

namespace {

// Gives the free functions the LivePen translation context. The QT_TRANSLATE_NOOP texts in
// inputMenu are marked with the same context name, and a lookup under another name would not find
// them.
QString tr(const char* text)
{
    return QCoreApplication::translate("LivePen", text);
}

// The one spelling of an input key used for function calls and for the tablet address. Leaving out
// the braces lets it stand in a URL query without escaping.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

const QColor kMenuIcon(0xe8, 0xea, 0xed);

// The settings for a new live pen input. The widgets themselves hold the choices; addInputValue
// turns them into one text value, and setValue fills in the background from outside.
class LivePenForm final : public InputForm {
public:
    explicit LivePenForm(QWidget* parent) : InputForm(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 10, 10);
        auto* intro = new QLabel(tr("%1: 출력 해상도의 투명한 그림판입니다. 오버레이로 다른 입력 위에 올리거나, "
                                    "배경 입력을 정해 그 위에 그립니다.")
                                     .arg(livepen::displayName()),
                                 this);
        intro->setWordWrap(true);
        intro->setMinimumHeight(36);
        intro->setContentsMargins(6, 4, 6, 4);
        intro->setStyleSheet(QStringLiteral("background: #0e1114; color: #e8eaed;"));
        layout->addWidget(intro);
        layout->addSpacing(10);

        auto* grid = new QGridLayout;
        grid->setContentsMargins(24, 0, 10, 0);
        grid->setHorizontalSpacing(14);
        grid->setVerticalSpacing(10);
        const auto label = [&](int row, const QString& text) {
            auto* l = new QLabel(text, this);
            grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        };

        label(0, tr("배경:"));
        auto* background = new QVBoxLayout;
        transparent_ = new QRadioButton(tr("투명 (오버레이로 다른 입력 위에)"), this);
        transparent_->setObjectName(QStringLiteral("transparent"));
        // Set before the signals are connected at the end of the constructor, so this starting
        // choice does not emit changed. Both radio buttons have the form as parent, which makes
        // them exclude each other without a button group.
        transparent_->setChecked(true);
        background->addWidget(transparent_);
        auto* overRow = new QHBoxLayout;
        over_ = new QRadioButton(tr("이 입력 위에 그리기:"), this);
        over_->setObjectName(QStringLiteral("drawOver"));
        number_ = new QSpinBox(this);
        number_->setObjectName(QStringLiteral("backgroundNumber"));
        number_->setRange(1, 1000);
        number_->setPrefix(tr("입력 "));
        // Matches the starting choice of a transparent background; from then on the toggled signal
        // of over_ enables and disables it.
        number_->setEnabled(false);
        overRow->addWidget(over_);
        overRow->addWidget(number_);
        overRow->addStretch();
        background->addLayout(overRow);
        grid->addLayout(background, 0, 1);

        label(1, tr("색:"));
        auto* colours = new QHBoxLayout;
        colours->setSpacing(4);
        colours_ = new QButtonGroup(this);
        colours_->setExclusive(true);
        const QList<QColor>& palette = livepen::palette();
        for (int i = 0; i < palette.size(); ++i) {
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("colour-%1").arg(i + 1));
            button->setCheckable(true);
            button->setIcon(makeSwatchIcon(palette[i], false));
            button->setIconSize(QSize(20, 20));
            button->setToolTip(QStringLiteral("%1 (%2)").arg(livepen::colourLabel(i)).arg(i + 1));
            button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 4px; "
                                                 "background: #23262c; }QToolButton:checked { border: 2px solid "
                                                 "#7132f5; }"));
            button->setChecked(i == 0);
            // The button's id is its palette index, which addInputValue reads back through
            // checkedId. Object names and tooltips count from 1 instead, so id 0 is shown as 1.
            colours_->addButton(button, i);
            colours->addWidget(button);
        }
        colours->addStretch();
        grid->addLayout(colours, 1, 1);

        label(2, tr("굵기:"));
        auto* widthRow = new QHBoxLayout;
        width_ = new QSpinBox(this);
        width_->setObjectName(QStringLiteral("width"));
        width_->setRange(1, 64);
        width_->setValue(6);
        width_->setSuffix(QStringLiteral(" px"));
        width_->setToolTip(tr("1080줄 화면의 픽셀. 출력 해상도에 맞춰 커집니다."));
        widthRow->addWidget(width_);
        widthRow->addStretch();
        grid->addLayout(widthRow, 2, 1);

        label(3, tr("자동 지움:"));
        auto* fadeRow = new QHBoxLayout;
        fade_ = new QComboBox(this);
        fade_->setObjectName(QStringLiteral("fade"));
        // The label is for the user and the seconds travel as item data, so addInputValue need not
        // parse text. A choice of 0 means no fading.
        for (int seconds : livepen::fadeChoices())
            fade_->addItem(seconds == 0 ? tr("끔 (지울 때까지 남음)") : tr("%1초 뒤 지움").arg(seconds), seconds);
        fadeRow->addWidget(fade_);
        fadeRow->addStretch();
        grid->addLayout(fadeRow, 3, 1);

        save_ = new QCheckBox(tr("그림을 프리셋에 저장"), this);
        save_->setObjectName(QStringLiteral("saveDrawing"));
        save_->setToolTip(tr("끄면(기본) 프리셋에는 이 입력의 설정만 저장되고 그림은 저장되지 않습니다."));
        grid->addWidget(save_, 4, 1);
        // An empty third column takes up the spare width, which keeps the labels and fields
        // together on the left.
        grid->setColumnStretch(2, 1);
        layout->addLayout(grid);

        layout->addSpacing(14);
        auto* help = new QLabel(tr("그리는 곳: Preview·Output 모니터(모니터 위 막대의 그리기 단추), 그리기 창(입력 "
                                   "메뉴, 다른 화면에서 전체 화면), 태블릿 브라우저(웹 컨트롤러의 %1 페이지: 펜으로 "
                                   "그리고 손가락으로 이동·확대).")
                                    .arg(livepen::displayName()),
                                this);
        help->setWordWrap(true);
        help->setContentsMargins(24, 0, 10, 0);
        QPalette helpPalette = help->palette();
        // Borrows the palette's placeholder colour, so the help text looks subdued and still
        // follows the palette in use.
        helpPalette.setColor(QPalette::WindowText, helpPalette.color(QPalette::PlaceholderText));
        help->setPalette(helpPalette);
        layout->addWidget(help);
        layout->addStretch();

        connect(over_, &QRadioButton::toggled, number_, &QSpinBox::setEnabled);
        // Switching from one radio button to the other toggles both, so changed goes out twice for
        // one click and its receivers must bear the repeat.
        connect(over_, &QRadioButton::toggled, this, &InputForm::changed);
        connect(transparent_, &QRadioButton::toggled, this, &InputForm::changed);
    }

    // Joins the type and the Name=value fields with bars; optional fields appear only when
    // switched on. Drawing over input 3 at width 6, without fading or saving, gives the type, then
    // Background=3, the Colour field as #rrggbb and Width=6. An untouched form gives only type,
    // colour and width.
    QString addInputValue() const override
    {
        QStringList fields{QString(livepen::kApiType)};
        if (over_->isChecked())
            fields << QStringLiteral("Background=%1").arg(number_->value());
        const QList<QColor>& palette = livepen::palette();
        const int index = colours_->checkedId();
        // checkedId is -1 when no button is checked, which falls back to the first colour. value()
        // also copes with an empty palette by returning a default colour, where an index operator
        // would read out of range.
        const QColor colour = palette.value(index >= 0 ? index : 0);
        fields << QStringLiteral("Colour=") + colour.name(QColor::HexRgb);
        fields << QStringLiteral("Width=%1").arg(width_->value());
        const int fade = fade_->currentData().toInt();
        if (fade > 0)
            fields << QStringLiteral("Fade=%1").arg(fade);
        if (save_->isChecked())
            fields << QStringLiteral("SaveDrawing=True");
        return fields.join(u'|');
    }

    // The picker's file path: an input number to draw over.
    void setValue(const QString& text) override
    {
        bool ok = false;
        const int number = text.toInt(&ok);
        // Text that is not a whole number, such as a real file path, and numbers below 1 leave the
        // form as it was. The spin box limits the upper end: 1500 becomes 1000.
        if (!ok || number < 1)
            return;
        over_->setChecked(true);
        number_->setValue(number);
    }

private:
    // The widgets below are children of the form, so Qt deletes them with it. Each is set in the
    // constructor and stays valid for the form's lifetime.
    QRadioButton* transparent_ = nullptr;
    QRadioButton* over_ = nullptr;
    QSpinBox* number_ = nullptr;
    QButtonGroup* colours_ = nullptr;
    QSpinBox* width_ = nullptr;
    QComboBox* fade_ = nullptr;
    QCheckBox* save_ = nullptr;
};

// Adds an entry that calls an engine function when clicked, and returns it so that the caller can
// add an icon, a check mark or an enabled state. The texts are captured by value because the
// caller's strings are gone by the time of the click; the engine is captured by reference and must
// outlive the menu.
QAction* addCall(QMenu* menu, const QString& text, Engine& engine, const QString& function, const QString& input,
                 const QString& value = QString())
{
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, menu,
                     [&engine, function, input, value] { callFunction(engine, function, input, value); });
    return action;
}

// Lists the other inputs as values for a function called on self. The number shown is the position
// in the engine's list, so leaving out self leaves a gap: for a pen at position 2 of 3 the entries
// read 1 and 3. The call carries the key and not the number, so a choice still names the same
// input if the list is reordered while the menu is open.
void addInputChoices(QMenu* menu, Engine& engine, const QString& function, const InputItem& self, const QUuid& checked,
                     bool checkable)
{
    const QList<InputItem>& inputs = engine.state().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (inputs[i].key == self.key)
            continue;
        QAction* action = addCall(menu, QStringLiteral("%1  %2").arg(i + 1).arg(inputs[i].title), engine, function,
                                  keyText(self.key), keyText(inputs[i].key));
        if (checkable) {
            action->setCheckable(true);
            action->setChecked(inputs[i].key == checked);
        }
    }
}

// Hands the interface's calls on to the free functions below. It has no state, since the engine
// and the input come with each call, so one shared object serves all tiles.
class TileServices final : public LivePenTileStatus {
public:
    void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine,
                         const InputItem& input) const override
    {
        // The namespace is required here: the bare name would find this method itself and recurse
        // without end.
        livepenui::paintTileStatus(painter, thumbnail, engine, input);
    }
    QMenu* livePenMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        return livepenui::inputMenu(parent, engine, input);
    }
};

} // namespace

// Creates the drawing tools for the surfaces given, skipping a null one, and routes window
// requests to DrawingWindow::toggle. The window is the context object of each connection, so they
// end when it is destroyed. The panel context is captured by reference and must live at least that
// long.
void attach(QWidget* window, PanelContext& context, MonitorSurface* preview, MonitorSurface* program)
{
    // Becomes null when the window is destroyed, so the lambda cannot pass on a dangling parent.
    QPointer<QWidget> parent(window);
    auto open = [&context, parent](const QUuid& key) { DrawingWindow::toggle(context, key, parent.data()); };
    QList<MonitorTool*> tools;
    if (preview)
        tools << new MonitorTool(preview, preview == program, context.engine(), preview->monitorWidget());
    if (program)
        tools << new MonitorTool(program, true, context.engine(), program->monitorWidget());
    for (MonitorTool* tool : std::as_const(tools))
        QObject::connect(tool, &MonitorTool::windowRequested, window, open);
    // Lets a request that reaches the runtime, and not a monitor tool, open or close a window in
    // the same way.
    if (livepen::Runtime* runtime = livepen::runtimeOf(context.engine()))
        QObject::connect(runtime, &livepen::Runtime::windowToggleRequested, window, open);
}

InputForm* createForm(QWidget* parent)
{
    return new LivePenForm(parent);
}

// Builds the menu as a snapshot: check marks, enabled states and the tablet address are read now
// and not updated later, so build a new one for each showing. The menu is a child of parent and is
// not deleted on closing by anything here.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input)
{
    const QString key = keyText(input.key);
    const livepen::Runtime* runtime = livepen::runtimeOf(engine);
    // Null without a runtime or when the runtime has no document for this input; undo, redo and
    // clear are then disabled. The shared pointer keeps the document alive while the menu is being
    // built.
    const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(input.key) : nullptr;
    const livepen::Settings& pen = input.livePen;
    auto* menu = new QMenu(parent);

    addCall(menu, tr("그리기 창 열기/닫기"), engine, QStringLiteral("LivePenWindowShowHide"), key)
        ->setIcon(makeToolIcon(14, kMenuIcon));
    QAction* drawing = addCall(menu, tr("모니터에서 그리기"), engine, QStringLiteral("LivePenDrawingOnOff"), key);
    drawing->setIcon(makeToolIcon(0, kMenuIcon));
    drawing->setCheckable(true);
    drawing->setChecked(runtime && runtime->inDrawingMode(input.key));
    // Worked out once and captured by value, so the address copied is the very one the tooltip
    // shows.
    const QString address = tabletAddress(engine, input.key);
    QAction* copy = menu->addAction(tr("태블릿 주소 복사"));
    copy->setToolTip(address);
    QObject::connect(copy, &QAction::triggered, menu, [address] { QGuiApplication::clipboard()->setText(address); });
    // Qt menus do not show the tooltips of their actions unless told to; without this the address
    // would stay hidden.
    menu->setToolTipsVisible(true);
    menu->addSeparator();

    QAction* undo = addCall(menu, tr("실행 취소"), engine, QStringLiteral("LivePenUndo"), key);
    undo->setIcon(makeToolIcon(9, kMenuIcon));
    undo->setEnabled(doc && !doc->undoStack.isEmpty());
    QAction* redo = addCall(menu, tr("다시 실행"), engine, QStringLiteral("LivePenRedo"), key);
    redo->setIcon(makeToolIcon(10, kMenuIcon));
    redo->setEnabled(doc && !doc->redoStack.isEmpty());
    QAction* clear = addCall(menu, tr("모두 지우기"), engine, QStringLiteral("LivePenClear"), key);
    clear->setIcon(makeToolIcon(11, kMenuIcon));
    clear->setEnabled(doc && doc->strokeCount() > 0);
    menu->addSeparator();

    QAction* freeze = addCall(menu, tr("정지 화면"), engine, QStringLiteral("LivePenFreezeToggle"), key);
    freeze->setIcon(makeToolIcon(12, kMenuIcon));
    freeze->setCheckable(true);
    freeze->setChecked(pen.frozen);
    QMenu* freezeOf = menu->addMenu(tr("이 입력을 정지 화면으로"));
    freezeOf->setObjectName(QStringLiteral("freezeOf"));
    // Freezing an input is a one-time action and not a lasting choice, so these entries have no
    // check marks and the null key goes unused.
    addInputChoices(freezeOf, engine, QStringLiteral("LivePenFreeze"), input, QUuid(), false);
    QMenu* background = menu->addMenu(tr("배경 입력"));
    background->setObjectName(QStringLiteral("background"));
    QAction* none = addCall(background, tr("없음 (투명)"), engine, QStringLiteral("LivePenBackground"), key,
                            QStringLiteral("None"));
    none->setCheckable(true);
    // A null background key means transparent. The entries added below compare against the same
    // key, so the mark moves from here to an input once one is set.
    none->setChecked(pen.background.isNull());
    background->addSeparator();
    addInputChoices(background, engine, QStringLiteral("LivePenBackground"), input, pen.background, true);
    QMenu* fade = menu->addMenu(tr("자동 지움"));
    fade->setIcon(makeToolIcon(13, kMenuIcon));
    for (int seconds : livepen::fadeChoices()) {
        QAction* action = addCall(fade, seconds == 0 ? tr("끔") : tr("%1초 뒤 지움").arg(seconds), engine,
                                  QStringLiteral("LivePenFade"), key, QString::number(seconds));
        action->setCheckable(true);
        // A fade time that is not among the offered choices leaves every entry unchecked.
        action->setChecked(seconds == pen.fade);
    }
    menu->addSeparator();

    // A setting with an explicit on or off value. The text is stored untranslated, marked for the
    // translation tools, and translated only when its entry is made.
    struct Switch {
        const char* text;
        const char* function;
        bool on;
    };
    for (const Switch& s :
         {Switch{QT_TRANSLATE_NOOP("LivePen", "펜 압력으로 굵기 바꾸기"), "LivePenPressure", pen.pressure},
          Switch{QT_TRANSLATE_NOOP("LivePen", "선을 부드럽게"), "LivePenSmoothing", pen.smoothing},
          Switch{QT_TRANSLATE_NOOP("LivePen", "그림을 프리셋에 저장"), "LivePenSaveDrawing", pen.saveDrawing}}) {
        // Sends the opposite of the state at building time: with pressure on, the entry is checked
        // and a click sends False. The value is fixed, so a second click on the same menu repeats
        // it and does not toggle back.
        QAction* action = addCall(menu, tr(s.text), engine, QString::fromLatin1(s.function), key,
                                  s.on ? QStringLiteral("False") : QStringLiteral("True"));
        action->setCheckable(true);
        action->setChecked(s.on);
    }
    return menu;
}

// Draws the status badge at the tile's lower left and, while the pen is in use, a second one at
// the upper right. The caller's painter settings are saved first and restored at the end.
void paintTileStatus(QPainter& painter, const QRect& tile, const Engine& engine, const InputItem& input)
{
    const livepen::Runtime* runtime = livepen::runtimeOf(engine);
    const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(input.key) : nullptr;
    const livepen::Settings& pen = input.livePen;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(theme::uiFont(10, true));
    // Must follow setFont, since the badge widths are measured with the font that draws them.
    const QFontMetrics metrics(painter.font());

    // The setting alone is not enough: until the document holds a frozen picture, the badge goes
    // on reading as live.
    const bool frozen = pen.frozen && doc && !doc->frozen.isNull();
    QString text = frozen ? tr("정지 화면") : tr("라이브");
    if (pen.fade > 0)
        text += QStringLiteral(" · ") + tr("%1초").arg(pen.fade);
    // The parts are state, fade time if any, and stroke count. A live pen with a 5 second fade and
    // 12 strokes shows three parts ending in 12; without a document the count is 0.
    text += QStringLiteral(" · %1").arg(doc ? doc->strokeCount() : 0);

    // Text starts 33 pixels in, after the colour dot and the tool icon, and leaves 4 at the right,
    // so text width plus 40 fits with 3 to spare. Text 80 wide makes a badge of 120 on a wide
    // tile; on a tile 100 wide the badge stops at 92 and the text is cut to 55.
    const QRectF badge(tile.left() + 4, tile.bottom() - 21,
                       std::min(tile.width() - 8, metrics.horizontalAdvance(text) + 40), 17);
    painter.setPen(Qt::NoPen);
    painter.setBrush(frozen ? QColor(200, 34, 43, 225) : QColor(0, 0, 0, 175));
    painter.drawRoundedRect(badge, 3, 3);
    painter.setBrush(pen.colour);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
    painter.drawEllipse(QPointF(badge.left() + 9, badge.top() + 8.5), 4.5, 4.5);
    paintLivePenIcon(painter, iconKind(pen.tool), QRectF(badge.left() + 16, badge.top() + 1.5, 14, 14), Qt::white);
    painter.setPen(Qt::white);
    const QRectF textRect(badge.left() + 33, badge.top(), badge.width() - 37, 17);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, int(textRect.width())));

    // Either condition is enough: drawing mode may be on with no stroke under way, and the runtime
    // may report drawing outside that mode.
    if (runtime && (runtime->inDrawingMode(input.key) || runtime->drawingNow(input.key))) {
        const QString label = tr("그리기");
        const int tw = metrics.horizontalAdvance(label);
        // Placed from the right: a label 30 wide gives a badge of 56 whose right edge lies 8
        // pixels inside tile.right(). The text begins 20 in, past the icon, and has 33 pixels.
        const QRectF top(tile.right() - tw - 34, tile.top() + 4, tw + 26, 17);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 34, 43, 235));
        painter.drawRoundedRect(top, 3, 3);
        paintLivePenIcon(painter, 0, QRectF(top.left() + 4, top.top() + 1.5, 14, 14), Qt::white);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(top.left() + 20, top.top(), top.width() - 23, 17), Qt::AlignLeft | Qt::AlignVCenter,
                         label);
    }
    painter.restore();
}

// Takes the first IPv4 address that another device could use, so the order of the list decides
// between several network adapters. Given a loopback, a link-local and then an ordinary IPv4
// entry, it returns the third. With no match it falls back to loopback, which works only on this
// machine.
QString tabletHost(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

// Asks for the network addresses and the port on each call, so a change shows in the next address
// made but not in one already copied or held by an open menu.
QString tabletAddress(const Engine& engine, const QUuid& key)
{
    return QStringLiteral("http://%1:%2/livepen/?key=%3")
        .arg(tabletHost(QNetworkInterface::allAddresses()))
        .arg(engine.settings().api.port)
        .arg(keyText(key));
}

// Built on the first call and kept until the program ends; callers get a reference and must not
// delete it.
LivePenTileStatus& tileServices()
{
    static TileServices services;
    return services;
}

// Answers whether the pen input on a bus is in drawing mode, through one shared object without
// state, built on first use.
LivePenDrawing& drawing()
{
    class Drawing final : public LivePenDrawing {
    public:
        bool drawingOn(const Engine& engine, bool programme) const override
        {
            // A null key means there is no pen input to ask about on that bus, and the answer is
            // then false, as it is without a runtime.
            const QUuid key = penOnBus(engine, programme);
            const livepen::Runtime* runtime = livepen::runtimeOf(engine);
            return !key.isNull() && runtime && runtime->inDrawingMode(key);
        }
    };
    static Drawing drawing;
    return drawing;
}

} // namespace tolv::ui::livepenui
