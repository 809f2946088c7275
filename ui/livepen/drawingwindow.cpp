/*
 * Shows one pen input's drawing in its own window: a toolbar and key hints on top, and below them
 * a canvas that turns mouse and tablet input into strokes. The render engine's frame tick, or a
 * timer without one, drives the canvas, which compares the document's and the background's
 * revisions with the last ones seen and repaints only on a difference or an animation. Painting
 * goes from the background through the cached strokes to the frozen badge. A table by input key
 * keeps track of the open windows, so a second toggle closes the window the first one opened;
 * closing ends the strokes still being drawn.
 */
#include "ui/livepen/drawingwindow.h"

#include "engine/engine.h"
#include "livepen/livepenarea.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "ui/kit/panelcontext.h"
#include "ui/livepen/drawingcache.h"
#include "ui/livepen/monitortool.h"
#include "ui/livepen/toolbar.h"
#include "ui/theme/theme.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QResizeEvent>
#include <QScreen>
#include <QTabletEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace tolv::ui::livepenui {

namespace {

QString livePenText(const char* text)
{
    return QCoreApplication::translate("LivePen", text);
}

// The entries are guarded pointers that turn null when a window is destroyed, so a stale entry
// reads as no window.
QHash<QUuid, QPointer<DrawingWindow>>& openWindows()
{
    static QHash<QUuid, QPointer<DrawingWindow>> table;
    return table;
}

// Marks the revision of a frozen picture, so that frozen revision 5 and the media cache's frame
// revision 5 differ and going from one to the other counts as a background change.
constexpr quint64 kFrozenBit = quint64(1) << 62;

// The key hints: the row gives way to them first (so the window fits a
// 1280-pixel display); they keep one line where it has room and take a
// second beside the toolbar where it has not, never losing their end.
class KeyHints : public QLabel {
public:
    KeyHints(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        // Wrapping together with a minimum width of one pixel lets the layout squeeze the label
        // below its single-line size hint.
        setWordWrap(true);
        setMinimumWidth(1);
    }

    // The single line a label without wrapping asks for.
    QSize sizeHint() const override
    {
        // The alignment flags carry no word wrap, so the text is measured as one line inside the
        // large box.
        const QRect line = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), int(alignment()), text());
        return line.size().grownBy(contentsMargins());
    }

protected:
    // A window does not size itself by its contents' height for a width, so
    // the lines the hints take at their width become their minimum height:
    // the window then grows to hold them and the canvas below keeps its room.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const int lines = heightForWidth(event->size().width());
        // The comparison keeps a resize that needs no other height from setting off another round
        // of layout.
        if (lines > 0 && lines != minimumHeight())
            setMinimumHeight(lines);
    }
};

// Draws the picture and feeds the pen. Input handlers change the document through stroke_ and then
// call refresh, which updates the cache and schedules just the changed area; tick catches changes
// made elsewhere.
class CanvasView : public QWidget {
public:
    CanvasView(Engine& engine, MediaCache* cache, const QUuid& key, QWidget* parent)
        : QWidget(parent)
        , engine_(engine)
        , cache_(cache)
        , key_(key)
    {
        setObjectName(QStringLiteral("canvas"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TabletTracking);
        setMouseTracking(false);
        setMinimumSize(320, 180);
        setCursor(Qt::CrossCursor);
        // The cache only announces a finished rebuild. The refresh it sets off here collects the
        // changed area and, if the view was resized meanwhile, starts the next rebuild.
        connect(&drawing_, &DrawingCache::rebuilt, this, [this] { refresh(); });
    }

    const DrawingCache& drawing() const { return drawing_; }

    // Repaints on a drawing change or while the drawing moves by itself at
    // once, on a background change only every second tick.
    bool tick()
    {
        const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
        const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key_) : nullptr;
        const quint64 rev = doc ? doc->revision : 0;
        quint64 bgRev = 0;
        // Called for the revision alone; the picture itself is taken in paintEvent.
        if (cache_)
            backgroundFor(engine_, *cache_, key_, &bgRev);
        const bool anim = doc && doc->animating(engine_.clock()->now());
        const quint64 c = ticks_++;
        // A new output size moves the drawing within the same canvas.
        if (target() != lastTarget_)
            refresh();
        // With a background that changes at every tick, ticks 0 and 2 pass and ticks 1 and 3
        // repaint, which halves the cost of a moving picture beneath. The drawing does not wait
        // for the odd tick.
        if (rev != lastRevision_ || anim || (bgRev != lastBackground_ && (c & 1))) {
            // Also reached on an even tick when the drawing changed. The whole target has to be
            // repainted here, because paintEvent takes a new background only when the region
            // covers the whole picture, and the revision is marked as seen just below.
            if (bgRev != lastBackground_)
                update(target().toAlignedRect());
            lastRevision_ = rev;
            lastBackground_ = bgRev;
            refresh();
            return true;
        }
        return false;
    }

    void endStrokes()
    {
        if (stroke_.isOpen())
            stroke_.release(engine_);
    }

protected:
    QRectF target() const { return letterbox(QRectF(rect()), frameSizeOf(engine_)); }

    // Brings the cached drawing up to date and repaints what it changed.
    void refresh()
    {
        const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
        const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key_) : nullptr;
        // Recorded here as well as in tick, so a stroke change already handled by an input event
        // is not taken for a new one at the next tick.
        lastRevision_ = doc ? doc->revision : 0;
        lastTarget_ = target();
        const QRegion changed = drawing_.refresh(doc.get(), size(), lastTarget_, engine_.clock()->now());
        if (!changed.isEmpty())
            update(changed);
    }

    // The canvas point in drawing coordinates; (0, 0) for an empty target.
    QPointF toDrawing(const QPointF& p, bool* inside) const
    {
        const QRectF t = target();
        if (t.width() <= 0 || t.height() <= 0) {
            *inside = false;
            return QPointF(0, 0);
        }
        // For a target at (0, 30) of 1280 by 720, the point (640, 390) becomes (0.5, 0.5). Points
        // outside the target are still mapped, to values below 0 or above 1, and only the flag
        // tells them apart; the edges count as inside.
        const QPointF mapped((p.x() - t.left()) / t.width(), (p.y() - t.top()) / t.height());
        *inside = mapped.x() >= 0 && mapped.x() <= 1 && mapped.y() >= 0 && mapped.y() <= 1;
        return mapped;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // While the tablet pen is down the stroke belongs to tabletEvent, and mouse events
        // arriving along with it must not open or move a second one.
        if (tabletActive_)
            return;
        bool inside = false;
        const QPointF point = toDrawing(event->position(), &inside);
        if (!inside)
            return;
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
            // The mouse has no pressure, so -1.0 stands where tabletEvent passes the pen's own.
            // The right button takes the place of the eraser end.
            stroke_.press(engine_, key_, point, -1.0, event->button() == Qt::RightButton);
            refresh();
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (tabletActive_ || !stroke_.isOpen())
            return;
        bool inside = false;
        // The inside flag is not looked at: a stroke begun on the picture goes on when the pointer
        // leaves it, with coordinates outside 0 to 1.
        stroke_.move(engine_, toDrawing(event->position(), &inside), -1.0);
        refresh();
    }

    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (tabletActive_ || !stroke_.isOpen())
            return;
        stroke_.release(engine_);
        refresh();
    }

    void tabletEvent(QTabletEvent* event) override
    {
        bool inside = false;
        const QPointF point = toDrawing(event->position(), &inside);
        switch (event->type()) {
        case QEvent::TabletPress: {
            if (!inside) {
                // A press beside the picture opens no stroke and leaves tabletActive_ unset. Qt
                // may then offer it as a mouse press, which the inside check in mousePressEvent
                // turns away too.
                event->ignore();
                return;
            }
            tabletActive_ = true;
            const bool eraser = event->pointingDevice() &&
                                event->pointingDevice()->pointerType() == QPointingDevice::PointerType::Eraser;
            stroke_.press(engine_, key_, point, event->pressure(), eraser);
            break;
        }
        case QEvent::TabletMove:
            stroke_.move(engine_, point, event->pressure());
            break;
        case QEvent::TabletRelease:
            stroke_.release(engine_);
            // Cleared wherever the pen is lifted, inside the picture or not; otherwise the mouse
            // would stay shut out.
            tabletActive_ = false;
            break;
        default: break;
        }
        event->accept();
        refresh();
    }

    // The picture under the drawing drawn into the target on a transparent
    // picture of the canvas's size, kept while the picture and the target
    // stay: a repaint of part of the canvas copies its pixels, where the
    // picture scaled again inside a smaller clip would come out a step or
    // two off the whole picture's in places.
    const QImage& placed(const QImage& bg, quint64 revision, const QRectF& t)
    {
        // Revision 0 means that the picture has no identity to compare, so it is placed anew each
        // time. The other conditions catch a new picture, a moved or resized target and a new
        // canvas size.
        if (revision == 0 || revision != placedRevision_ || t != placedTarget_ || placed_.size() != size()) {
            if (placed_.size() != size())
                placed_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            placed_.fill(Qt::transparent);
            QPainter painter(&placed_);
            // A width within one pixel of the picture's own is drawn without smoothing, which
            // would only blur it.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(t.width() - bg.width()) > 1);
            painter.drawImage(t, bg, QRectF(bg.rect()));
            placedRevision_ = revision;
            placedTarget_ = t;
        }
        return placed_;
    }

    // A new size repaints everything, with the cache made for it (or on its way).
    void resizeEvent(QResizeEvent*) override { refresh(); }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0e));
        const QRectF t = target();
        // A repaint of the whole picture takes the picture beneath as it is
        // now; one of a part of it (a stroke's area) shows the same picture
        // as the rest around it.
        if (!backgroundTaken_ || (QRegion(t.toAlignedRect()) - event->region()).isEmpty()) {
            // The picture and its revision are taken together, as placed() relies on the revision
            // to tell whether its copy still shows this picture. Without a media cache the picture
            // is null and the grid below is drawn.
            background_ = cache_ ? backgroundFor(engine_, *cache_, key_, &backgroundRevision_) : QImage();
            backgroundTaken_ = true;
        }
        const QImage& bg = background_;
        if (bg.isNull()) {
            painter.fillRect(t, QColor(0x1b, 0x1e, 0x24));
            painter.setPen(QPen(QColor(0x26, 0x2a, 0x31), 1));
            // Fifteen lines make 16 columns and the eight below make 9 rows; on a 1280 by 720
            // target both steps are 80 pixels, so the cells are square.
            for (int k = 1; k <= 15; ++k) {
                const double x = t.x() + t.width() * k / 16.0;
                painter.drawLine(QPointF(x, t.top()), QPointF(x, t.bottom()));
            }
            for (int k = 1; k <= 8; ++k) {
                const double y = t.y() + t.height() * k / 9.0;
                painter.drawLine(QPointF(t.left(), y), QPointF(t.right(), y));
            }
        } else if (t.size() == QSizeF(bg.size()) && t.topLeft() == QPointF(t.topLeft().toPoint())) {
            // A picture that fits pixel for pixel at a whole position needs no placed copy.
            // Emptying it frees the memory, and its size no longer matches, so a later call to
            // placed() builds it again.
            placed_ = QImage();
            painter.drawImage(t.topLeft().toPoint(), bg);
        } else {
            painter.drawImage(QPoint(0, 0), placed(bg, backgroundRevision_, t));
        }
        // The drawing, from the cache of its strokes at the canvas's size.
        painter.setClipRect(t);
        drawing_.paint(painter, size(), t);
        painter.setClipping(false);
        const InputItem* input = engine_.input(key_);
        if (input && input->livePen.frozen) {
            const QString text = livePenText("정지 화면");
            const QFont font = theme::uiFont(12, true);
            painter.setFont(font);
            const int tw = QFontMetrics(font).horizontalAdvance(text);
            // The badge ends 8 pixels short of the picture's right edge: text 50 wide starts it 76
            // pixels before the edge and makes it 68 wide, 9 pixels of margin on each side of the
            // text.
            const QRectF badge(t.x() + t.width() - tw - 26, t.y() + 8, tw + 18, 22);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 34, 43, 220));
            painter.drawRoundedRect(badge, 4, 4);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, text);
        }
    }

private:
    Engine& engine_;
    MediaCache* cache_;
    QUuid key_;
    PenStroke stroke_;
    bool tabletActive_ = false;
    quint64 lastRevision_ = 0;
    quint64 lastBackground_ = 0;
    quint64 ticks_ = 0;
    QRectF lastTarget_;  // the target of the last refresh
    QImage background_;  // the picture beneath, as the last whole repaint took it
    quint64 backgroundRevision_ = 0;
    // False until the first paint, so that even a first repaint of just a part has a picture to
    // show.
    bool backgroundTaken_ = false;
    QImage placed_;      // see placed()
    quint64 placedRevision_ = 0;
    QRectF placedTarget_;
    DrawingCache drawing_;
};

} // namespace

// Picks the picture beneath a pen's drawing, in this order: its frozen picture, its chosen
// background while that input exists, then the programme or preview source. The revision is set to
// 0 first, so each return without a picture leaves it at 0.
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision)
{
    if (revision)
        *revision = 0;
    const InputItem* input = key.isNull() ? nullptr : engine.input(key);
    if (!input)
        return QImage();
    if (input->livePen.frozen) {
        const livepen::Runtime* runtime = livepen::runtimeOf(engine);
        const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key) : nullptr;
        // An input marked frozen whose document holds no frozen picture yet falls through to the
        // live choice below.
        if (doc && !doc->frozen.isNull()) {
            if (revision)
                *revision = doc->frozenRevision | kFrozenBit;
            return doc->frozen;
        }
    }
    const SwitcherState& state = engine.state();
    QUuid source;
    if (!input->livePen.background.isNull() && engine.input(input->livePen.background)) {
        source = input->livePen.background;
    } else if (penOnBus(engine, true) == key) {
        // A pen that is itself the bus's source gets no background, as it would otherwise appear
        // beneath its own drawing.
        if (state.program == key)
            return QImage();
        source = state.program;
    } else if (penOnBus(engine, false) == key) {
        if (state.preview == key)
            return QImage();
        source = state.preview;
    } else {
        source = state.program;
    }
    if (source.isNull())
        return QImage();
    if (revision)
        *revision = cache.frameRevision(source);
    return cache.frame(source);
}

DrawingWindow::DrawingWindow(PanelContext& context, const QUuid& key, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , context_(context)
    , key_(key)
{
    Engine& engine = context.engine();
    setAttribute(Qt::WA_DeleteOnClose);
    const InputItem* input = engine.input(key);
    setWindowTitle(livePenText("%1 그리기 창 - %2").arg(livepen::displayName(), input ? input->title : QString()));
    resize(1280, 780);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QWidget(this);
    QPalette topPalette = top->palette();
    topPalette.setColor(QPalette::All, QPalette::Window, QColor(0x11, 0x12, 0x16));
    top->setPalette(topPalette);
    top->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(6, 6, 6, 6);
    toolbar_ = new Toolbar(engine, top, false, false);
    toolbar_->setPen(key);
    row->addWidget(toolbar_);
    row->addStretch();
    auto* keys = new KeyHints(livePenText("1-9 색 · Z 실행 취소 · Y 다시 실행 · C 모두 지우기 · L 레이저 · F 정지 화면 · Esc 창으로"), top);
    keys->setStyleSheet(QStringLiteral("color: #8c9099;"));
    row->addWidget(keys);
    column->addWidget(top);
    canvas_ = new CanvasView(engine, context.service<MediaCache>(), key, this);
    column->addWidget(canvas_, 1);

    connect(toolbar_, &Toolbar::windowRequested, this, &DrawingWindow::showDisplayMenu);
    // Both services may be absent. Without a render engine a 16 ms timer, about 60 ticks a second,
    // takes the place of its frame tick.
    if (RenderEngine* render = context.service<RenderEngine>()) {
        connect(render, &RenderEngine::frameTick, this, &DrawingWindow::tick);
    } else {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &DrawingWindow::tick);
        timer->start(16);
    }
    connect(&engine, &Engine::inputsChanged, this, [this] {
        // The signal tells of a change to the inputs, not which one, so the window looks up its
        // own key and closes only when that input is gone.
        if (!context_.engine().input(key_))
            close();
    });
    openWindows().insert(key_, this);
}

DrawingWindow::~DrawingWindow()
{
    leaveTable();
}

// Runs when a close is accepted and again in the destructor, which also covers a window destroyed
// without being closed. Deletion follows the close later, and by then a new window may stand under
// the same key; the comparison with this keeps that entry.
void DrawingWindow::leaveTable()
{
    auto& table = openWindows();
    const auto it = table.constFind(key_);
    if (it != table.constEnd() && (it->isNull() || it->data() == this))
        table.remove(key_);
}

DrawingWindow* DrawingWindow::find(const QUuid& key)
{
    return openWindows().value(key).data();
}

void DrawingWindow::toggle(PanelContext& context, const QUuid& key, QWidget* parent)
{
    if (DrawingWindow* open = find(key)) {
        open->close();
        return;
    }
    if (key.isNull() || !context.engine().input(key))
        return;
    auto* window = new DrawingWindow(context, key, parent);
    window->show();
    window->raise();
    window->activateWindow();
}

bool DrawingWindow::tick()
{
    // The constructor puts a CanvasView into canvas_, which is what makes this cast valid here, in
    // drawingPending and in closeEvent.
    return static_cast<CanvasView*>(canvas_)->tick();
}

bool DrawingWindow::drawingPending() const
{
    return static_cast<const CanvasView*>(canvas_)->drawing().rebuilding();
}

void DrawingWindow::showDisplayMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* windowed = menu->addAction(livePenText("창으로 보기"));
    windowed->setCheckable(true);
    windowed->setChecked(!isFullScreen());
    connect(windowed, &QAction::triggered, this, [this] { showOnDisplay(-1); });
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens[i];
        QAction* action = menu->addAction(livePenText("전체 화면: 디스플레이 %1 (%2, %3x%4)")
                                              .arg(QString::number(i + 1), screen->name(),
                                                   QString::number(screen->geometry().width()),
                                                   QString::number(screen->geometry().height())));
        action->setCheckable(true);
        action->setChecked(isFullScreen() && this->screen() == screen);
        // The action keeps the index and not the screen pointer, because a display can be
        // unplugged while the menu is open; showOnDisplay checks the index against the list as it
        // is then.
        connect(action, &QAction::triggered, this, [this, i] { showOnDisplay(i); });
    }
    menu->popup(QCursor::pos());
}

void DrawingWindow::showOnDisplay(int index)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The menu's -1 for a plain window and the index of a display that has gone both end here.
    if (index < 0 || index >= screens.size()) {
        showNormal();
        return;
    }
    QScreen* screen = screens[index];
    // The native window may not exist before the first show. Screen and geometry are set before
    // going full screen, so that the window fills the chosen display and not the one it was on.
    if (QWindow* native = windowHandle())
        native->setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
}

void DrawingWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken here only in full screen; in a plain window it goes on to handleKey like
    // other keys.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        showNormal();
        return;
    }
    if (event->key() == Qt::Key_F11) {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
        return;
    }
    // Repeats of a held key skip the pen commands, so one press acts once however long it is held.
    if (!event->isAutoRepeat() && handleKey(context_.engine(), key_, event->key(), event->modifiers()))
        return;
    QWidget::keyPressEvent(event);
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    Engine& engine = context_.engine();
    // The window's own stroke is released first; what the document still counts as active after
    // that is ended below, and the runtime's signal is emitted for it.
    static_cast<CanvasView*>(canvas_)->endStrokes();
    // The window also closes because its input was removed, and then there is no drawing left to
    // finish.
    if (engine.input(key_)) {
        livepen::Runtime* runtime = livepen::runtimeOf(engine);
        if (const std::shared_ptr<livepen::Document> doc = runtime ? runtime->find(key_) : nullptr;
            doc && doc->activeCount() > 0) {
            doc->endAll(engine.clock()->now());
            emit runtime->changed(key_);
        }
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        leaveTable();
}

} // namespace tolv::ui::livepenui

#include "moc_drawingwindow.cpp"
