/*
 * Builds a row of tool, colour, width, undo, freeze and fade controls for one live pen input, and
 * paints their icons from vector shapes. A click does not change the buttons' state for good: it
 * goes through call(), which names an engine function and passes the pen's key, and refresh() then
 * reads the real state back from the input, the runtime and its document. rebuild() creates the
 * widgets and gives them object names, and refresh() uses those names to decide what each button
 * shows, so the two must change together. Engine and runtime signals also lead to refresh(), which
 * keeps the row in step with changes made elsewhere.
 */
#include "ui/livepen/toolbar.h"

#include "engine/engine.h"
#include "livepen/livepenarea.h"
#include "ui/kit/callfunction.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSlider>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace tolv::ui::livepenui {

namespace {

const QColor kIconColour(0xe8, 0xea, 0xed);
// The property that tells what a button's icon shows (tool kind + 1, or a
// colour's rgba), so that a refresh paints no icon that did not change.
constexpr char kShownIcon[] = "zevoShownIcon";

// Looks the text up at run time in the "LivePen" translation context. With no matching translation
// installed, Qt hands back the source text itself.
QString livePenText(const char* text)
{
    return QCoreApplication::translate("LivePen", text);
}

// The shortcut letters of the tools, in tool order.
const char kToolKeys[] = "PHANOREL";

// Must agree with the eight letters of kToolKeys and with the tool values 0 to 7: the loops in
// rebuild() use one index for the tool, its letter and its icon.
constexpr int kTools = 8;

// A plain cast with no range check, so the index has to stay within 0 to kTools - 1. It relies on
// the enum's values running in the order of kToolKeys.
livepen::Tool toolAt(int index)
{
    return livepen::Tool(index);
}

// The side is in device pixels, while the paint callback works in logical units: side 40 at ratio
// 2 gives a 20 by 20 canvas. The ratio is set before the painter opens so that the painter picks
// it up, and the fill is needed because a new pixmap's content is undefined.
QPixmap iconPixmap(int side, qreal ratio, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter);
    return pixmap;
}

// Coordinates are on the 20 by 20 icon grid. Stroke and fill come from the painter's current pen
// and brush, which the caller has set.
void drawPen(QPainter& p)
{
    p.drawPolygon(QPolygonF{{4, 16}, {5, 12.5}, {13.5, 4}, {16, 6.5}, {7.5, 15}});
    p.drawLine(QPointF(11.5, 6), QPointF(14, 8.5));
}

// Strokes the curved tail with the current pen, then fills the arrow head without an outline. The
// save and restore pair gives the stroke pen back to the caller.
void drawUndo(QPainter& p, const QColor& colour)
{
    QPainterPath path(QPointF(5.5, 8));
    path.cubicTo(QPointF(9, 4), QPointF(17, 5), QPointF(16, 11.5));
    path.cubicTo(QPointF(15.5, 15), QPointF(12, 16), QPointF(9, 15.5));
    p.drawPath(path);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{{3, 4.5}, {4, 10.5}, {9, 7.5}});
    p.restore();
}

} // namespace

// Icon kinds are the tool's number plus one, because kind 0 belongs to the draw toggle. Tool 3
// gives kind 4; a value outside 1 to 7, including 0, gives kind 1.
int iconKind(livepen::Tool tool)
{
    const int number = int(tool);
    return number >= 1 && number <= 7 ? number + 1 : 1;
}

// Maps a fixed 20 by 20 grid onto the rectangle, so the shapes below use grid units whatever the
// target size. Line widths scale too: the 1.8 pen is 3.6 wide in a 40 by 40 rectangle, and a
// rectangle that is not square stretches the icon. An unknown kind paints nothing, and the outer
// save and restore leave the caller's painter state as it was.
void paintLivePenIcon(QPainter& p, int kind, const QRectF& rect, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / 20.0, rect.height() / 20.0);
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto filled = [&](const QPolygonF& polygon, const QColor& fill) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(polygon);
        p.restore();
    };
    switch (kind) {
    case 0:
        drawPen(p);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(3, 14.6, 2.4, 2.4));
        p.restore();
        break;
    case 1: drawPen(p); break;
    case 2: {
        p.drawPolygon(QPolygonF{{5, 13}, {12, 4}, {16, 7}, {9, 16}});
        p.drawLine(QPointF(5, 13), QPointF(3.5, 16));
        // The strip keeps the icon's colour but at alpha 120 of 255, so it looks fainter than the
        // outline above it.
        QColor bar = colour;
        bar.setAlpha(120);
        p.fillRect(QRectF(2.5, 16.8, 15, 2.6), bar);
        break;
    }
    case 3:
        p.drawLine(QPointF(4, 16), QPointF(14, 6));
        filled(QPolygonF{{16.5, 3.5}, {9.5, 5.5}, {14.5, 10.5}}, colour);
        break;
    case 4: p.drawLine(QPointF(4, 16), QPointF(16, 4)); break;
    case 5: p.drawEllipse(QRectF(2.5, 5, 15, 10)); break;
    case 6:
        // The painter holds its own copy of the pen, so a changed join style takes effect only
        // after setPen() is called again.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawRect(QRectF(3.5, 5, 13, 10));
        break;
    case 7:
        p.drawPolygon(QPolygonF{{3, 12}, {10, 5}, {16.5, 11.5}, {11, 17}, {8, 17}});
        p.drawLine(QPointF(6.5, 8.5), QPointF(13, 15));
        p.drawLine(QPointF(8, 17), QPointF(17, 17));
        break;
    case 8: {
        // White at the centre turns into the icon's colour at 0.4 of the radius, 2.4 units out,
        // and fades to nothing at the edge. The last stop is the same colour with alpha 0, so the
        // fade changes only the opacity and not the hue.
        QRadialGradient glow(QPointF(10, 10), 6);
        QColor clear = colour;
        clear.setAlpha(0);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(0.4, colour);
        glow.setColorAt(1, clear);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(4, 4, 12, 12));
        p.restore();
        // Four short diagonal rays, each from 7 to 8.5 units off the centre, so they start outside
        // the glow's radius of 6.
        for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
            const double a = degrees * M_PI / 180.0;
            const QPointF direction(std::cos(a), std::sin(a));
            p.drawLine(QPointF(10, 10) + direction * 7, QPointF(10, 10) + direction * 8.5);
        }
        break;
    }
    case 9: drawUndo(p, colour); break;
    case 10:
        // Mirrors the undo arrow: with this order of translate and scale, x becomes 20 - x, so the
        // curve's start at 5.5 lands on 14.5. The restore at the end of the function takes the
        // mirroring away.
        p.translate(20, 0);
        p.scale(-1, 1);
        drawUndo(p, colour);
        break;
    case 11:
        p.drawLine(QPointF(3.5, 5.5), QPointF(16.5, 5.5));
        p.drawLine(QPointF(8, 5.5), QPointF(8.5, 3));
        p.drawLine(QPointF(8.5, 3), QPointF(11.5, 3));
        p.drawLine(QPointF(11.5, 3), QPointF(12, 5.5));
        p.drawRoundedRect(QRectF(5, 7, 10, 10.5), 1.5, 1.5);
        p.drawLine(QPointF(8.3, 9.5), QPointF(8.3, 15));
        p.drawLine(QPointF(11.7, 9.5), QPointF(11.7, 15));
        break;
    case 12:
        p.drawRoundedRect(QRectF(2.5, 4, 15, 12), 2, 2);
        // Flat caps end the two bars exactly at 7.5 and 12.5; the round caps set earlier would add
        // half the pen width, 1.2 units, at both ends.
        pen.setWidthF(2.4);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(8.2, 7.5), QPointF(8.2, 12.5));
        p.drawLine(QPointF(11.8, 7.5), QPointF(11.8, 12.5));
        break;
    case 13:
        p.drawEllipse(QRectF(3.5, 4.5, 13, 13));
        p.drawLine(QPointF(10, 11), QPointF(10, 7));
        p.drawLine(QPointF(10, 11), QPointF(13, 12.5));
        p.drawLine(QPointF(8, 2.5), QPointF(12, 2.5));
        break;
    case 14:
        p.drawRoundedRect(QRectF(2.5, 3.5, 15, 13), 1.5, 1.5);
        p.drawLine(QPointF(2.5, 6.5), QPointF(17.5, 6.5));
        p.drawLine(QPointF(6.5, 14), QPointF(12.5, 9));
        break;
    default: break;
    }
    p.restore();
}

// Holds a 20 pixel and a 40 pixel rendering of the same 20 by 20 logical drawing, so Qt can choose
// the sharper one on a high-density screen instead of enlarging the small one.
QIcon makeToolIcon(int kind, const QColor& colour)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(iconPixmap(20 * scale, scale, [&](QPainter& painter) {
            paintLivePenIcon(painter, kind, QRectF(0, 0, 20, 20), colour);
        }));
    }
    return icon;
}

// A marked swatch has an opaque white ring 2 wide, an unmarked one a faint ring 1 wide. Both
// resolutions are painted, as for the tool icons.
QIcon makeSwatchIcon(const QColor& colour, bool marked)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(iconPixmap(20 * scale, scale, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(colour);
            QColor ring(Qt::white);
            ring.setAlpha(marked ? 255 : 90);
            painter.setPen(QPen(ring, marked ? 2 : 1));
            painter.drawEllipse(QRectF(3, 3, 14, 14));
        }));
    }
    return icon;
}

// The engine is held by reference and has to outlive the toolbar. The layout must be in place
// before rebuild(), which fills it, and the controls stay disabled until setPen() gives a key the
// engine knows.
Toolbar::Toolbar(Engine& engine, QWidget* parent, bool compact, bool monitor)
    : QWidget(parent)
    , engine_(engine)
    , compact_(compact)
    , monitor_(monitor)
{
    // Tells Qt not to clear the background first, which obliges paintEvent() to cover the whole
    // widget. With no focus policy here or on the buttons, a click leaves the keyboard focus where
    // it was.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(2);
    setStyleSheet(QStringLiteral(
        "QToolButton { background: transparent; color: #e8eaed; border: none; border-radius: 4px; padding: 2px; }"
        "QToolButton:hover { background: #2b3038; }"
        "QToolButton:checked { background: #7132f5; }"
        "QToolButton[swatch=\"true\"]:checked { background: #2b3038; }"
        "QToolButton:disabled { color: #6a6f78; }"
        "QToolButton::menu-indicator { image: none; width: 0px; }"));
    connect(&engine_, &Engine::stateChanged, this, &Toolbar::refresh);
    // Without a runtime the toolbar follows only the engine's stateChanged. The handlers compare
    // against pen_ when the signal arrives, so setPen() can switch to another input without
    // reconnecting anything.
    if (livepen::Runtime* runtime = livepen::runtimeOf(engine_)) {
        connect(runtime, &livepen::Runtime::changed, this, [this](const QUuid& key) {
            if (key == pen_)
                refresh();
        });
        connect(runtime, &livepen::Runtime::drawingModeChanged, this, [this](const QUuid& key, bool) {
            if (key == pen_)
                refresh();
        });
    }
    rebuild();
}

// The widgets do not depend on the pen, so a refresh is enough and no rebuild is needed; the click
// handlers read pen_ at the time of the click. A null key disables the whole row.
void Toolbar::setPen(const QUuid& key)
{
    if (key == pen_)
        return;
    pen_ = key;
    refresh();
}

// Compact and full rows consist of different widgets, so this replaces them all. Pointers to
// earlier buttons are invalid afterwards.
void Toolbar::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    rebuild();
}

// The common path from a control to the engine: the function name, the pen's key as text without
// braces, and an optional value, such as "LivePenWidth" with "12". Without a pen it does nothing.
void Toolbar::call(const QString& function, const QString& value)
{
    if (pen_.isNull())
        return;
    callFunction(engine_, function, pen_.toString(QUuid::WithoutBraces), value);
    // A call that changed nothing emits no signal: the button a click
    // toggled shows the input's state again.
    refresh();
}

// The name is the key refresh() looks for, so an unknown name gets no state of its own beyond
// enabled or disabled. A negative kind leaves the icon empty for the caller to set, as the colour
// and width buttons need. Call order is the order on screen, and the entry in widgets_ is what
// lets refresh() and rebuild() reach the button.
QToolButton* Toolbar::addButton(const QString& name, int kind, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    if (kind >= 0)
        button->setIcon(makeToolIcon(kind, kIconColour));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(28, 28);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // Shown at once (a child added to a visible toolbar would only show
    // later), so the size hint counts it right away.
    button->show();
    layout()->addWidget(button);
    widgets_.append(button);
    return button;
}

// The gap is a real widget kept in widgets_, so rebuild() deletes it with the buttons; refresh()
// passes over it because it is no QToolButton.
void Toolbar::addSpacer()
{
    auto* spacer = new QWidget(this);
    spacer->setFixedSize(9, 22);
    spacer->setStyleSheet(QStringLiteral("background: transparent;"));
    spacer->show();
    layout()->addWidget(spacer);
    widgets_.append(spacer);
}

// Throws the current widgets away and builds the row for the present compact_ and monitor_ values.
// Deletion is immediate, so this must not run from inside a signal of one of the buttons or their
// menus.
void Toolbar::rebuild()
{
    // Deleting a widget also takes its item out of the layout, so the loop below mainly clears the
    // plain spacing items, whose widget() is null. Menus are children of their buttons and go with
    // them.
    qDeleteAll(widgets_);
    widgets_.clear();
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    row->addSpacing(3);
    if (monitor_) {
        QToolButton* draw =
            addButton(QStringLiteral("draw"), 0, livePenText("모니터에서 그리기 켜기/끄기 (켜면 마우스·펜으로 이 화면에 그립니다)"));
        // A click flips a checkable button by itself before the handler runs; the refresh at the
        // end of call() then sets it to the mode the runtime really reports.
        draw->setCheckable(true);
        connect(draw, &QToolButton::clicked, this, [this] { call(QStringLiteral("LivePenDrawingOnOff"), QString()); });
        addSpacer();
    }

    // Tools.
    if (compact_) {
        QToolButton* tool = addButton(QStringLiteral("tool"), 1, livePenText("도구"));
        tool->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(tool);
        for (int i = 0; i < kTools; ++i) {
            const livepen::Tool t = toolAt(i);
            QAction* action = menu->addAction(makeToolIcon(i + 1, kIconColour),
                                              QStringLiteral("%1  (%2)").arg(livepen::toolLabel(t)).arg(QChar::fromLatin1(kToolKeys[i])));
            // The tool is captured by value because the loop variable is gone when the action
            // fires. The laser has a function of its own, and this entry sends "True" where the
            // full row's button sends an empty value, so the two handlers are not interchangeable.
            connect(action, &QAction::triggered, this, [this, t] {
                if (t == livepen::Tool::Laser)
                    call(QStringLiteral("LivePenLaser"), QStringLiteral("True"));
                else
                    call(QStringLiteral("LivePenTool"), livepen::toolName(t));
            });
        }
        tool->setMenu(menu);
    } else {
        for (int i = 0; i < kTools; ++i) {
            // toolName() forms the object name that refresh() compares with the pen's tool, while
            // toolLabel() is only for the tooltip.
            const livepen::Tool t = toolAt(i);
            QToolButton* button =
                addButton(QStringLiteral("tool-") + livepen::toolName(t), i + 1,
                          QStringLiteral("%1 (%2)").arg(livepen::toolLabel(t)).arg(QChar::fromLatin1(kToolKeys[i])));
            button->setCheckable(true);
            connect(button, &QToolButton::clicked, this, [this, t] {
                if (t == livepen::Tool::Laser)
                    call(QStringLiteral("LivePenLaser"), QString());
                else
                    call(QStringLiteral("LivePenTool"), livepen::toolName(t));
            });
        }
    }
    addSpacer();

    // Colour.
    const QList<QColor>& palette = livepen::palette();
    // The test differs from the one for the tools: a monitor toolbar that is not compact lists all
    // tools but still has a single colour button with a menu.
    if (compact_ || monitor_) {
        QToolButton* colour = addButton(QStringLiteral("colour"), -1, livePenText("색 (숫자 키 1-9)"));
        colour->setIcon(makeSwatchIcon(palette.value(0), true));
        colour->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(colour);
        for (int i = 0; i < palette.size(); ++i) {
            QAction* action = menu->addAction(makeSwatchIcon(palette[i], false),
                                              QStringLiteral("%1  (%2)").arg(livepen::colourLabel(i)).arg(i + 1));
            // The engine call and the object names count colours from 1, the palette from 0: index
            // 2 sends "3" and its button is "colour-3".
            connect(action, &QAction::triggered, this,
                    [this, i] { call(QStringLiteral("LivePenColour"), QString::number(i + 1)); });
        }
        colour->setMenu(menu);
    } else {
        for (int i = 0; i < palette.size(); ++i) {
            QToolButton* button = addButton(QStringLiteral("colour-%1").arg(i + 1), -1,
                                            QStringLiteral("%1 (%2)").arg(livepen::colourLabel(i)).arg(i + 1));
            button->setIcon(makeSwatchIcon(palette[i], false));
            button->setFixedSize(24, 28);
            button->setCheckable(true);
            button->setProperty("swatch", true);
            connect(button, &QToolButton::clicked, this,
                    [this, i] { call(QStringLiteral("LivePenColour"), QString::number(i + 1)); });
        }
    }

    // Width.
    {
        QToolButton* width = addButton(QStringLiteral("width"), -1, livePenText("굵기 ([ ] 키)"));
        width->setFixedSize(38, 28);
        width->setToolButtonStyle(Qt::ToolButtonTextOnly);
        width->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(width);
        auto* box = new QWidget(menu);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(10, 6, 10, 6);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QStringLiteral("widthSlider"));
        slider->setRange(1, 64);
        slider->setFixedWidth(180);
        auto* label = new QLabel(box);
        label->setMinimumWidth(24);
        boxRow->addWidget(slider);
        boxRow->addWidget(label);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(box);
        menu->addAction(action);
        // The slider is loaded from the input each time the menu opens. Signals are blocked so
        // that loading does not send the width back as a change, which is why the label has to be
        // set by hand. It shows the slider's own value, already held to 1 to 64: a width of 80
        // reads 64 here, and the input keeps 80 until the slider moves.
        connect(menu, &QMenu::aboutToShow, this, [this, slider, label] {
            const InputItem* input = engine_.input(pen_);
            const QSignalBlocker block(slider);
            slider->setValue(input ? int(std::lround(input->livePen.width)) : 6);
            label->setText(QString::number(slider->value()));
        });
        // Fires at each step of a drag, so the pen's width follows the slider live, and the
        // refresh inside call() updates the number on the button.
        connect(slider, &QSlider::valueChanged, this, [this, label](int value) {
            label->setText(QString::number(value));
            call(QStringLiteral("LivePenWidth"), QString::number(value));
        });
        width->setMenu(menu);
    }
    addSpacer();

    connect(addButton(QStringLiteral("undo"), 9, livePenText("실행 취소 (Z)")), &QToolButton::clicked, this,
            [this] { call(QStringLiteral("LivePenUndo"), QString()); });
    connect(addButton(QStringLiteral("redo"), 10, livePenText("다시 실행 (Y)")), &QToolButton::clicked, this,
            [this] { call(QStringLiteral("LivePenRedo"), QString()); });
    connect(addButton(QStringLiteral("clear"), 11, livePenText("모두 지우기 (C, 실행 취소 가능)")), &QToolButton::clicked,
            this, [this] { call(QStringLiteral("LivePenClear"), QString()); });
    addSpacer();

    // Freeze frame.
    {
        QToolButton* freeze =
            addButton(QStringLiteral("freeze"), 12, livePenText("정지 화면: 지금 그림을 멈추고 그 위에 그리기 (F)"));
        freeze->setCheckable(true);
        connect(freeze, &QToolButton::clicked, this,
                [this] { call(QStringLiteral("LivePenFreezeToggle"), QString()); });
        // The width is fixed to fit the longer of the two captions, so the row does not shift when
        // the state flips. With captions of 40 and 55 pixels the button is 55 + 34 = 89 wide; the
        // floor of 50 applies to shorter ones. Compact rows keep the 28 by 28 icon button.
        if (!compact_) {
            const QFontMetrics metrics(freeze->font());
            const int text = std::max({metrics.horizontalAdvance(livePenText("라이브")),
                                       metrics.horizontalAdvance(livePenText("정지 화면")), 50});
            freeze->setFixedSize(text + 34, 28);
            freeze->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            freeze->setIconSize(QSize(16, 16));
        }
    }

    // Auto-fade.
    {
        QToolButton* fade = addButton(QStringLiteral("fade"), 13, livePenText("자동 지움: 그린 뒤 몇 초가 지나면 사라짐"));
        fade->setPopupMode(QToolButton::InstantPopup);
        fade->setIconSize(QSize(16, 16));
        if (!compact_) {
            const QFontMetrics metrics(fade->font());
            // Measured with a two-digit number of seconds as the sample, so changing between such
            // choices does not move the buttons to the right.
            const int text =
                std::max({metrics.horizontalAdvance(livePenText("끔")), metrics.horizontalAdvance(livePenText("%1초").arg(10)), 20});
            fade->setFixedSize(text + 34, 28);
            fade->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        auto* menu = new QMenu(fade);
        QList<std::pair<QAction*, int>> entries;
        for (const int c : livepen::fadeChoices()) {
            QAction* action = menu->addAction(c == 0 ? livePenText("자동 지움 끔") : livePenText("%1초 뒤 지움").arg(c));
            action->setCheckable(true);
            entries.append({action, c});
            connect(action, &QAction::triggered, this,
                    [this, c] { call(QStringLiteral("LivePenFade"), QString::number(c)); });
        }
        // Choosing a checkable action toggles its mark, even when it was already the current
        // choice, so the marks are set anew from the input at each opening. setChecked() does not
        // emit triggered, hence no engine call results. The captured actions belong to this menu
        // and live as long as it does.
        connect(menu, &QMenu::aboutToShow, this, [this, entries] {
            const InputItem* input = engine_.input(pen_);
            for (const auto& [action, c] : entries)
                action->setChecked(input && input->livePen.fade == c);
        });
        fade->setMenu(menu);
    }
    addSpacer();

    // This button emits a signal of the toolbar instead of going through call(), leaving it to the
    // listener to open a window. It is still disabled with the others while there is no input.
    connect(addButton(QStringLiteral("window"), 14,
                      monitor_ ? livePenText("그리기 창 열기 (다른 화면에서 전체 화면 가능)")
                               : livePenText("전체 화면: 펜 디스플레이·터치 모니터에 크게")),
            &QToolButton::clicked, this, &Toolbar::windowRequested);
    row->addSpacing(2);

    // The new buttons have no state or caption yet, so they are filled in from the input before
    // the toolbar takes the size of its new content.
    refresh();
    resize(sizeHint());
}

// Copies the engine's state into the widgets and never calls the engine to change anything.
// Without an input it disables the row and returns, leaving the last marks and captions in place.
// The document is looked up only when both input and runtime exist; with none, undo, redo and
// clear are disabled.
void Toolbar::refresh()
{
    const InputItem* input = pen_.isNull() ? nullptr : engine_.input(pen_);
    const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
    const std::shared_ptr<livepen::Document> doc = input && runtime ? runtime->find(pen_) : nullptr;
    // Runs before the loop below, which then disables undo, redo and clear again where there is
    // nothing to act on. In the other order this would switch them back on.
    for (QWidget* widget : std::as_const(widgets_))
        widget->setEnabled(input != nullptr);
    if (!input)
        return;
    const livepen::Settings& pen = input->livePen;
    for (QWidget* widget : std::as_const(widgets_)) {
        auto* button = qobject_cast<QToolButton*>(widget);
        if (!button)
            continue;
        // Keeps the toggled signal from going out while the state is only being displayed.
        const QSignalBlocker block(button);
        const QString name = button->objectName();
        if (name == QLatin1String("draw")) {
            button->setChecked(runtime && runtime->inDrawingMode(pen_));
        } else if (name.startsWith(QLatin1String("tool-"))) {
            button->setChecked(name.mid(5) == livepen::toolName(pen.tool));
        } else if (name == QLatin1String("tool")) {
            // Icons are painted again only when what they show changed: a
            // refresh runs at every change of the engine's state.
            const int kind = iconKind(pen.tool);
            // The stored number is the kind plus one. A property not yet set reads as 0 and
            // matches no kind, so the first refresh after a rebuild paints the icon and sets the
            // tooltip.
            if (button->property(kShownIcon).toInt() != kind + 1) {
                button->setProperty(kShownIcon, kind + 1);
                button->setIcon(makeToolIcon(kind, kIconColour));
                button->setToolTip(livePenText("도구: %1").arg(livepen::toolLabel(pen.tool)));
            }
        } else if (name == QLatin1String("colour")) {
            // An input without a valid colour is shown with the first palette colour.
            const QColor swatch = pen.colour.isValid() ? pen.colour : livepen::palette().value(0);
            if (button->property(kShownIcon).toUInt() != swatch.rgba() || button->icon().isNull()) {
                button->setProperty(kShownIcon, swatch.rgba());
                button->setIcon(makeSwatchIcon(swatch, true));
            }
        } else if (name.startsWith(QLatin1String("colour-"))) {
            // The text after "colour-" is the number counted from 1, so "colour-3" reads palette
            // entry 2. The comparison uses rgb() and so ignores alpha: a translucent pen colour
            // still marks its swatch.
            const QColor swatch = livepen::palette().value(name.mid(7).toInt() - 1);
            button->setChecked(swatch.rgb() == pen.colour.rgb());
        } else if (name == QLatin1String("undo")) {
            button->setEnabled(doc && !doc->undoStack.isEmpty());
        } else if (name == QLatin1String("redo")) {
            button->setEnabled(doc && !doc->redoStack.isEmpty());
        } else if (name == QLatin1String("clear")) {
            button->setEnabled(doc && doc->strokeCount() > 0);
        } else if (name == QLatin1String("freeze")) {
            // The input's flag alone is not enough: until the document holds a frozen picture, the
            // button stays unchecked and shows the live caption.
            const bool frozen = pen.frozen && doc && !doc->frozen.isNull();
            button->setChecked(frozen);
            if (!compact_)
                button->setText(frozen ? livePenText("정지 화면") : livePenText("라이브"));
        } else if (name == QLatin1String("fade")) {
            button->setChecked(false);
            if (!compact_)
                button->setText(pen.fade <= 0 ? livePenText("끔") : livePenText("%1초").arg(pen.fade));
        } else if (name == QLatin1String("width")) {
            // Rounds to the nearest whole number as the slider does, so a width of 2.5 shows as 3.
            button->setText(QString::number(std::lround(pen.width)));
        }
    }
}

// Takes the size from the layout, so it follows whichever set of buttons rebuild() has put there.
QSize Toolbar::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QWidget::sizeHint();
}

// The fill comes first because it has to cover the whole widget, then the border, then the 3 pixel
// stripe over the border's left side. The border rectangle is one pixel smaller each way because
// drawRect() with a thin pen reaches one pixel further: at width 100 it covers columns 0 to 99.
void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x16, 0x18, 0x1d));
    painter.setPen(QColor(0x2c, 0x30, 0x38));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(QRect(0, 0, 3, height()), QColor(0x71, 0x32, 0xf5));
}

} // namespace tolv::ui::livepenui

#include "moc_toolbar.cpp"
