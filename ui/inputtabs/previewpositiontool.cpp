/*
 * Lets the user drag pictures into place directly on the preview monitor. attach hangs a Tool on a
 * monitor that does not show the programme; event filters on the monitor widget and its picture
 * window feed the mouse to pointer, which leads to press, dragTo and endDrag. dragTo sends new pan
 * values to the engine through apply. Engine signals, pointer moves and notes all end in refresh,
 * which works out the target, the drawing and the cursor again. A picture whose owner is seen on
 * the programme is locked, and a drag stops when that begins.
 */
#include "ui/inputtabs/previewpositiontool.h"

#include "api/state/statexml.h"
#include "engine/engine.h"
#include "livepen/livepenwindows.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace tolv::ui::positiontool {

namespace {

// Gives the free functions here the translation context of the Tool class, so their texts are
// looked up under one name.
QString toolText(const char* text)
{
    return QCoreApplication::translate("tolv::ui::positiontool::Tool", text);
}

// This name identifies the icon in the monitor's click signal, in its lit state and in the
// rectangle used for the tooltip.
const QString kIcon = QStringLiteral("position");

// Escape anywhere in the application while the tool is on.
class EscFilter : public QObject {
public:
    EscFilter(std::function<bool()> callback, QObject* parent)
        : QObject(parent)
        , callback_(std::move(callback))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored because escape works in two stages: one press cancels a drag, and
        // a key held down would go on to switch the tool off.
        if (key->key() != Qt::Key_Escape || key->isAutoRepeat())
            return false;
        // True swallows the key for the whole application, so escape returns false when the key
        // belongs to someone else.
        return callback_();
    }

private:
    std::function<bool()> callback_;
};

// Used for the rectangle in the painter key. Five decimals are about 0.02 pixels on a frame 1920
// pixels wide, so a smaller shift does not replace the painter.
QString fixed5(double value)
{
    return QString::number(value, 'f', 5);
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// What the painter draws; copies only, so the monitor may keep it.
struct Drawing {
    // The tool's name and the key hint, separated by a line break at which paintDrawing splits
    // them.
    QString title;
    QRectF rect;
    QString label;
    bool dragging = false;
    bool onProgram = false;
    Snap snap;
    QString note;
};

void paintDrawing(QPainter& painter, const QRect& frameRect, const Drawing& d)
{
    const QRectF F(frameRect);
    const QColor accent = d.onProgram ? QColor(255, 45, 61) : theme::preview();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (d.dragging)
        paintGuides(painter, F, d.snap);

    // Banner: the tool's name, then its keys.
    const QFont bold = theme::uiFont(12, true);
    const QFont regular = theme::uiFont(12, false);
    const QString first = d.title.section(QLatin1Char('\n'), 0, 0);
    const QString hint = d.title.section(QLatin1Char('\n'), 1);
    const double titleWidth = QFontMetricsF(bold).horizontalAdvance(first);
    const double hintWidth = QFontMetricsF(regular).horizontalAdvance(hint);
    const double bx = F.left() + 8;
    const double by = F.top() + 8;
    // The 32 covers the left inset, the gap and the right margin. A name of 70 and a hint of 300
    // pixels give a banner of 402 and a hintRoom of 304, so the hint fits uncut; on a narrower
    // frame the hint is elided.
    const double bw = std::min(titleWidth + hintWidth + 32, std::max(F.width() - 16, 60.0));
    const QRectF banner(bx, by, bw, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 12, 15, 200));
    painter.drawRoundedRect(banner, 4, 4);
    painter.fillRect(QRectF(bx, by, 4, 24), theme::preview());
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(bx + 12, by, std::max(banner.right() - (bx + 12), 0.0), 24),
                     Qt::AlignLeft | Qt::AlignVCenter, first);
    const double hintX = bx + 12 + titleWidth + 10;
    const double hintRoom = std::max(banner.right() - (bx + 12 + titleWidth) - 16, 0.0);
    painter.setFont(regular);
    painter.setPen(QColor(201, 209, 217));
    painter.drawText(QRectF(hintX, by, hintRoom, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(regular).elidedText(hint, Qt::ElideRight, hintRoom));

    // The picture's outline and label.
    bool box = false;
    QRectF outline;
    // A rect with both sizes zero stands for no target, so neither outline nor label is drawn.
    if (d.rect.width() != 0 || d.rect.height() != 0) {
        box = true;
        outline = QRectF(F.left() + d.rect.x() * F.width() - 3, F.top() + d.rect.y() * F.height() - 3,
                         d.rect.width() * F.width() + 6, d.rect.height() * F.height() + 6);
        QColor fill = accent;
        fill.setAlpha(d.dragging ? 22 : 34);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(outline);
        painter.setBrush(Qt::NoBrush);
        // The wider dark line goes first and shows on both sides of the accent line, which keeps
        // the outline readable over bright pictures.
        painter.setPen(QPen(QColor(0, 0, 0, 150), 4, Qt::SolidLine));
        painter.drawRect(outline);
        // A dashed line means the picture can be picked up; a solid one means it is being dragged
        // or is locked.
        painter.setPen(QPen(accent, 2, d.dragging || d.onProgram ? Qt::SolidLine : Qt::DashLine));
        painter.drawRect(outline);
    }
    if (box && !d.label.isEmpty()) {
        const QFontMetricsF metrics(bold);
        const double k = std::min(metrics.horizontalAdvance(d.label) + 16, F.width() - 8);
        // The label sits above the outline unless it would reach the banner, which ends 32 pixels
        // below the frame's top. An outline starting at 40 would put the label at 16, less than
        // 36, so it moves below the picture.
        double y = outline.top() - 24;
        if (y < F.top() + 36)
            y = outline.bottom() + 2;
        // std::clamp needs a lower bound that is not above the upper one; the inner max ensures
        // that.
        const double x = std::clamp(outline.left(), F.left() + 4, std::max(F.left() + 4, F.left() + F.width() - k - 4));
        const QRectF chip(x, y, k, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(chip, 3, 3);
        painter.setFont(bold);
        painter.setPen(d.onProgram ? QColor(Qt::white) : theme::previewText());
        painter.drawText(chip, Qt::AlignCenter, metrics.elidedText(d.label, Qt::ElideRight, k - 8));
    }

    // The note, away from the picture it is about.
    if (!d.note.isEmpty()) {
        const double k = std::min(F.width() - 32, 560.0);
        const QFont noteFont = theme::uiFont(14, true);
        const QFontMetricsF metrics(noteFont);
        // The 28 here and the 22 added to the height equal twice the insets 14 and 11 used for
        // drawing, so the text wraps as it was measured.
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, k - 28, 400),
                                                    Qt::AlignCenter | Qt::TextWordWrap, d.note);
        const double h = wrapped.height() + 22;
        const double x = F.left() + F.width() / 2 - k / 2;
        // below describes the picture, not the note. A picture at y 0.6 with height 0.3 has its
        // centre at 0.75, so the note goes to 0.16, near the top; without a picture it goes to
        // 0.62.
        const bool below = d.rect.y() + d.rect.height() / 2 > 0.5 && !d.rect.isNull();
        const double y = F.top() + (below ? 0.16 : 0.62) * F.height();
        const QRectF noteBox(x, y, k, h);
        painter.setPen(QPen(QColor(255, 45, 61), 2));
        painter.setBrush(QColor(20, 6, 8, 225));
        painter.drawRoundedRect(noteBox, 6, 6);
        painter.setFont(noteFont);
        painter.setPen(Qt::white);
        painter.drawText(noteBox.adjusted(14, 11, -14, -11), Qt::AlignCenter | Qt::TextWordWrap, d.note);
    }
    painter.restore();
}

} // namespace

void attach(QWidget* previewMonitor, PanelContext& context)
{
    auto* surface = dynamic_cast<MonitorSurface*>(previewMonitor);
    if (!surface || surface->showsProgramme())
        return;
    // The monitor is the parent and deletes the tool, so the pointer is not kept. The live pen
    // service may be null; penDrawing tests for that.
    new Tool(surface, context.engine(), context.service<LivePenDrawing>(), previewMonitor);
}

Tool::Tool(MonitorSurface* monitor, Engine& engine, const LivePenDrawing* livePen, QObject* parent)
    : QObject(parent)
    , view_(monitor ? monitor->monitorWidget() : nullptr)
    , surface_(monitor)
    , pictureWindow_(monitor ? monitor->pictureWindow() : nullptr)
    , engine_(engine)
    , livePen_(livePen)
{
    if (QWidget* widget = view_.data()) {
        widget->installEventFilter(this);
        // Connected by name because the monitor is held as a plain QWidget, which does not declare
        // this signal. A changed name or signature would show up at run time and not when
        // building.
        connect(widget, SIGNAL(headerIconClicked(QString)), this, SLOT(headerIconClicked(QString)));
    }
    if (QWindow* window = pictureWindow_.data())
        window->installEventFilter(this);
    // An engine change can move, lock or remove the picture under a resting pointer, so hover and
    // drag are checked again without a mouse event.
    connect(&engine_, &Engine::stateChanged, this, &Tool::refresh);
    connect(&engine_, &Engine::inputsChanged, this, &Tool::refresh);
}

Tool::~Tool()
{
    QWidget* widget = view();
    // When the tool is off, setOn has already given back mouse tracking, cursor and painter.
    if (!widget || !on_)
        return;
    widget->setMouseTracking(savedMouseTracking_);
    if (cursorSet_)
        widget->unsetCursor();
    // As a child of a monitor being destroyed the tool goes while only the
    // widget part of the monitor is left: the cast then finds no surface,
    // and the monitor's own members are not touched.
    if (MonitorSurface* surface = dynamic_cast<MonitorSurface*>(widget)) {
        surface->setToolPainter({}, QString());
        surface->setHeaderIconLit(kIcon, false);
    }
}

// Null once the monitor widget is gone. The methods here test it before they use surface_, which
// refers to the same monitor.
QWidget* Tool::view() const
{
    return view_.data();
}

void Tool::headerIconClicked(const QString& name)
{
    if (name == kIcon)
        setOn(!on_);
}

void Tool::setOn(bool on)
{
    if (on == on_)
        return;
    // Switching off in mid-drag keeps the pan reached so far; going back to the start takes
    // finish(true). This runs while on_ is still true, so refresh still takes its active branch.
    if (!on && dragging_) {
        endDrag();
        refresh();
    }
    on_ = on;
    QWidget* widget = view();
    if (widget)
        surface_->setHeaderIconLit(kIcon, on);
    if (on) {
        if (widget) {
            // Without mouse tracking a widget gets move events only while a button is down, and
            // hovering would find nothing. The old setting is kept so that switching off can put
            // it back.
            savedMouseTracking_ = widget->hasMouseTracking();
            widget->setMouseTracking(true);
        }
        if (!escFilter_)
            escFilter_ = new EscFilter([this] { return escape(); }, this);
        // Installed on the application because the keyboard focus may be on a widget other than
        // the monitor.
        qApp->installEventFilter(escFilter_);
    } else {
        if (widget)
            widget->setMouseTracking(savedMouseTracking_);
        if (escFilter_) {
            qApp->removeEventFilter(escFilter_);
            // Escape reaches this point from inside the filter's own callback, so the object must
            // outlive the call and is deleted later.
            escFilter_->deleteLater();
            escFilter_ = nullptr;
        }
    }
    hover_ = Target();
    note_.clear();
    // Taking the cursor's present place marks the picture under it at once, before the mouse
    // moves.
    if (on && widget)
        hoverPoint_ = widget->mapFromGlobal(QCursor::pos());
    refresh();
    emit toggled(on);
}

QRectF Tool::frameRect() const
{
    if (!view())
        return QRectF(0, 0, 0, 0);
    const QRect area = surface_->pictureArea();
    const QSize output = engine_.settings().display.outputSize;
    if (area.isEmpty() || output.width() < 1 || output.height() < 1)
        return QRectF(0, 0, 0, 0);
    // Fits the output's shape into the picture area and centres it. An area of 800 by 600 with a
    // 1920 by 1080 output gives 800 by 450, placed 75 pixels below the area's top.
    const QSizeF fitted = QSizeF(output).scaled(QSizeF(area.size()), Qt::KeepAspectRatio);
    return QRectF(area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

QPointF Tool::toFrame(const QPointF& point) const
{
    const QRectF frame = frameRect();
    if (frame.isEmpty())
        return QPointF(-1, -1);
    return QPointF((point.x() - frame.x()) / frame.width(), (point.y() - frame.y()) / frame.height());
}

bool Tool::insidePicture(const QPointF& point) const
{
    // The top 24 pixels of the widget, and the strip while the playback bar is shown, stay with
    // the monitor, so a press there starts no drag. An empty frame contains no point.
    if (!frameRect().contains(point) || point.y() < 24)
        return false;
    return !(view() && surface_->playbackBarShown() && QRectF(surface_->stripRect()).contains(point));
}

bool Tool::penDrawing() const
{
    return livePen_ && livePen_->drawingOn(engine_, false);
}

QString Tool::title() const
{
    // The modifier alone comes out with a trailing plus sign, as in "Ctrl+", which is removed for
    // the hint.
    QString control = QKeySequence(Qt::CTRL).toString(QKeySequence::NativeText);
    control.remove(QLatin1Char('+'));
    return toolText("위치 조정") + QLatin1Char('\n') +
           toolText("끌어서 옮기기 · Shift 한 방향 · %1 자석 끄기 · Esc 끄기").arg(control);
}

void Tool::setNote(const QString& text)
{
    note_ = text;
    // Each note moves the deadline, so the timer of an older note does not wipe a newer one. With
    // a second note after 2 seconds the deadline is at 6, and the first timer, due at about 4.1,
    // leaves the text alone.
    noteUntil_ = QDateTime::currentMSecsSinceEpoch() + 4000;
    QTimer::singleShot(4100, Qt::CoarseTimer, this, [this] {
        if (QDateTime::currentMSecsSinceEpoch() >= noteUntil_)
            note_.clear();
        refresh();
    });
    refresh();
}

void Tool::hoverAt(const QPointF& point)
{
    hoverPoint_ = point;
    refresh();
}

// Forgets the drag without touching the engine: the pan stays as last sent. Callers refresh
// afterwards to update drawing and cursor.
void Tool::endDrag()
{
    dragging_ = false;
    dragged_ = Target();
    snap_ = Snap();
}

void Tool::clearPainter()
{
    // An empty key means that no painter is installed, so repeated calls do not reach the monitor.
    if (painterKey_.isEmpty())
        return;
    painterKey_.clear();
    if (view())
        surface_->setToolPainter({}, QString());
}

void Tool::refresh()
{
    if (on_ && view()) {
        Target current;
        // The owner can go on air in mid-drag, so this is checked on every refresh. endDrag has to
        // come before setNote: setNote calls refresh again, and with dragging_ still set that call
        // would land here once more without end.
        if (dragging_ && seenOnProgram(engine_, dragged_.owner)) {
            endDrag();
            setNote(toolText("송출 화면에 나가기 시작해 옮기기를 멈췄습니다."));
            return;
        }
        if (dragging_) {
            bool found = false;
            // The dragged picture is looked up again because its rect follows the pan. If its
            // overlay, layer or preview input is no longer listed, the drag ends and the position
            // stays as it is.
            for (const Target& target : targetsOnPreview(engine_)) {
                if (target.owner == dragged_.owner && target.layer == dragged_.layer &&
                    target.overlay == dragged_.overlay) {
                    current = target;
                    found = true;
                }
            }
            if (!found)
                endDrag();
        }
        if (!dragging_) {
            // hover_ is left alone during a drag and follows the pointer otherwise. While the live
            // pen draws, nothing is picked, so the pen keeps the mouse.
            hover_ = insidePicture(hoverPoint_) && !penDrawing() ? targetAt(engine_, toFrame(hoverPoint_)) : Target();
            current = hover_;
        }

        label_.clear();
        if (!current.owner.isNull()) {
            QString name;
            if (const InputItem* shown = engine_.input(current.shown))
                name = QStringLiteral("%1 %2").arg(engine_.numberOf(shown->key)).arg(inputDisplayTitle(*shown));
            if (current.overlay >= 1)
                label_ = toolText("오버레이 %1 · %2").arg(current.overlay).arg(name);
            else if (current.layer >= 1)
                label_ = toolText("레이어 %1 · %2").arg(current.layer).arg(name);
            else
                label_ = name;
            if (current.onProgram)
                label_ = toolText("%1 · 송출 중이라 옮길 수 없음").arg(label_);
        }

        Drawing drawing{title(), current.rect, label_, dragging_, current.onProgram, snap_, note_};
        // The key has to hold each value that paintDrawing uses, or a change to it would not show.
        // snap.delta is left out because only the two lines are painted.
        const QString key = drawing.title + QLatin1Char('|') + fixed5(drawing.rect.x()) + QLatin1Char(',') +
                            fixed5(drawing.rect.y()) + QLatin1Char(',') + fixed5(drawing.rect.width()) +
                            QLatin1Char(',') + fixed5(drawing.rect.height()) + QLatin1Char('|') + drawing.label +
                            QLatin1Char('|') + QString::number(int(drawing.dragging)) +
                            QString::number(int(drawing.onProgram)) + QLatin1Char('|') +
                            shortest(drawing.snap.lineX) + QLatin1Char(',') + shortest(drawing.snap.lineY) +
                            QLatin1Char('|') + drawing.note;
        if (key != painterKey_) {
            painterKey_ = key;
            // The painter captures a copy of the drawing, so it can run later without reading the
            // tool or the engine.
            surface_->setToolPainter(
                [drawing](QPainter& painter, const QRect& frame) { paintDrawing(painter, frame, drawing); }, key);
        }
    } else {
        clearPainter();
    }
    updateCursor();
}

bool Tool::press(const QPointF& point)
{
    if (penDrawing() || !insidePicture(point))
        return false;
    hoverPoint_ = point;
    // Recomputes hover_ for the exact press point, since the last move may be older than a change
    // in the engine. False lets the press go on to the monitor.
    refresh();
    if (hover_.owner.isNull())
        return false;
    if (hover_.onProgram) {
        setNote(toolText("송출 화면에도 나오고 있어 PVW에서는 옮기지 않습니다. 송출에서 내린 뒤 옮기거나, 입력 "
                         "설정 > 위치에서 옮기세요."));
        // The press on a locked picture is swallowed, so the user gets the note and the monitor
        // does not act on the click.
        return true;
    }
    const VideoPosition* position = positionOf(engine_, hover_);
    if (!position)
        return false;
    // Position, press point and target are stored as they were at the press. Later moves are
    // measured from these and not from the previous step, so rounding does not add up and finish
    // can restore the start.
    dragged_ = hover_;
    startPosition_ = *position;
    pressPoint_ = toFrame(point);
    snap_ = Snap();
    dragging_ = true;
    note_.clear();
    refresh();
    return true;
}

void Tool::dragTo(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    hoverPoint_ = point;
    if (!dragging_)
        return;
    QPointF d = toFrame(point) - pressPoint_;
    if (modifiers & Qt::ShiftModifier)
        d = lockAxis(d);
    if (modifiers & Qt::ControlModifier) {
        // Lines of -1 tell paintGuides that nothing was snapped to; the move is used as it is.
        snap_ = Snap{d, -1, -1};
    } else {
        const QRectF frame = frameRect();
        // The magnet reaches 8 screen pixels whatever the monitor's size. On a frame 800 pixels
        // wide that is 0.01.
        const QPointF threshold(8 / std::max(frame.width(), 1.0), 8 / std::max(frame.height(), 1.0));
        snap_ = snapMove(dragged_.rect, d, threshold);
    }
    d = snap_.delta;
    VideoPosition position = startPosition_;
    // Dividing by the target's scale turns a move on the output into one in the owner's own frame,
    // which matters for picture-in-picture overlays; elsewhere the scale is 1. With a scale of
    // 0.5, a move of 0.1 to the right is 0.2 there and adds 0.4 to panX. The small minimum covers
    // a channel zoomed to 0.
    position.panX = std::clamp(startPosition_.panX + 2 * d.x() / std::max(dragged_.scale.x(), 0.000001), -2.0, 2.0);
    position.panY = std::clamp(startPosition_.panY - 2 * d.y() / std::max(dragged_.scale.y(), 0.000001), -2.0, 2.0);
    apply(position);
    refresh();
}

void Tool::apply(const VideoPosition& position)
{
    const VideoPosition* current = positionOf(engine_, dragged_);
    if (!current)
        return;
    // The calls refresh the engine's inputs, so the current values are read
    // before the first one.
    const double panX = current->panX;
    const double panY = current->panY;
    // Owner and layer are copied too: a refresh set off by the first call may end the drag and
    // empty dragged_ before the second call.
    const QString owner = dragged_.owner.toString(QUuid::WithoutBraces);
    const int layer = dragged_.layer;
    // Only an axis that differs is sent, so a pointer resting on a snap line causes no further
    // calls.
    if (position.panX != panX)
        callFunction(engine_, QStringLiteral("SetInputPosition"), owner,
                     QStringLiteral("%1,PanX,%2").arg(layer).arg(position.panX, 0, 'g', 12));
    if (position.panY != panY)
        callFunction(engine_, QStringLiteral("SetInputPosition"), owner,
                     QStringLiteral("%1,PanY,%2").arg(layer).arg(position.panY, 0, 'g', 12));
}

void Tool::finish(bool restore)
{
    if (!dragging_)
        return;
    // The restore has to come before endDrag, because apply finds its input and layer through
    // dragged_.
    if (restore)
        apply(startPosition_);
    endDrag();
    refresh();
}

// The caller has to pass a mouse event, with the point already in the monitor widget's
// coordinates. True means the event is used up here.
bool Tool::pointer(QEvent* event, const QPointF& point)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click, so it is treated as a press;
    // otherwise a drag begun that way would not start.
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton)
            return press(point);
        // Other buttons are swallowed during a drag, so the monitor does not react to them in the
        // middle of it.
        return dragging_;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && dragging_) {
            // The release point is applied as a last move, so the picture ends where the button
            // came up, with the modifiers held at that moment.
            dragTo(point, mouse->modifiers());
            endDrag();
            refresh();
            return true;
        }
        return false;
    case QEvent::MouseMove:
        if (dragging_) {
            dragTo(point, mouse->modifiers());
            return true;
        }
        // QPointF compares fuzzily (relative precision 1e-12).
        if (point != hoverPoint_) {
            hoverPoint_ = point;
            refresh();
        }
        // Hovering does not use up the event, so the monitor still receives its moves.
        return false;
    default:
        return false;
    }
}

void Tool::updateCursor()
{
    QWidget* widget = view();
    if (!widget)
        return;
    QWindow* window = pictureWindow_.data();
    if (on_ && !penDrawing()) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (dragging_)
            shape = Qt::ClosedHandCursor;
        else if (!hover_.owner.isNull() && hover_.onProgram)
            shape = Qt::ForbiddenCursor;
        else if (!hover_.owner.isNull())
            shape = Qt::OpenHandCursor;
        widget->setCursor(shape);
        // The picture window is a native window with a cursor of its own, so the widget's cursor
        // alone would not show over it.
        if (window)
            window->setCursor(shape);
        // Remembers that the cursor was set here, so a cursor set by others is not cleared while
        // the tool is off or the pen draws.
        cursorSet_ = true;
    } else if (cursorSet_) {
        widget->unsetCursor();
        if (window)
            window->unsetCursor();
        cursorSet_ = false;
    }
}

bool Tool::escape()
{
    QWidget* widget = view();
    // The filter sees Escape for every window of the application; the key counts only while the
    // monitor's own window is active.
    if (!on_ || !widget || QApplication::activeWindow() != widget->window())
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Text fields and spin boxes keep Escape for themselves while they have the focus.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QAbstractSpinBox*>(focus))
        return false;
    if (dragging_)
        finish(true);
    else
        setOn(false);
    return true;
}

bool Tool::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* widget = view();
    // Handled before the on_ test below, because the icon needs its tooltip while the tool is off
    // as well.
    if (widget && watched == widget && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect icon = surface_->headerIconRect(kIcon).adjusted(-3, -3, 3, 3);
        if (!icon.contains(help->pos()))
            return false;
        const QString text =
            on_ ? toolText("위치 조정 켜짐: PVW 화면의 자막·레이어·입력을 끌어 옮깁니다. 송출 중인 것은 옮기지 "
                           "않습니다. 누르거나 Esc로 끕니다.")
                : toolText("위치 조정: 켜면 PVW 화면의 자막·레이어·입력을 끌어 옮깁니다 (송출 중인 것은 잠김).");
        QToolTip::showText(help->globalPos(), text, widget, icon);
        return true;
    }
    if (!on_ || !widget)
        return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (watched == widget) {
        if (type == QEvent::Leave && !dragging_) {
            // This point is outside the picture, so refresh drops the hover mark. During a drag
            // the Leave is ignored, because the pointer may pass the widget's edge with the button
            // held.
            hoverPoint_ = QPointF(-1, -1);
            refresh();
            return false;
        }
        if (mouse)
            return pointer(event, static_cast<QMouseEvent*>(event)->position());
        return false;
    }
    // The picture window counts from its own corner, so the area's top left is added to get widget
    // coordinates. With the area at (10, 30), a press at (5, 5) becomes (15, 35).
    if (watched == pictureWindow_.data() && mouse)
        return pointer(event, static_cast<QMouseEvent*>(event)->position() + QPointF(surface_->pictureArea().topLeft()));
    return false;
}

} // namespace tolv::ui::positiontool

#include "moc_previewpositiontool.cpp"
