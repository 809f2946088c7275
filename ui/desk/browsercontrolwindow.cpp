/*
 * Shows the newest frame of a web page and turns mouse and key events over it into calls on the
 * page's host. Frames come in through attach(), which runs once in the constructor and then from a
 * timer; setFrame() stores what arrives and asks for a repaint. pictureRect() serves both
 * paintEvent() and pagePoint(), so clicks are mapped through the same rectangle the page is drawn
 * in. Windows from openFor() are registered by input key in one shared hash, while views from
 * createView() are not.
 */
#include "ui/desk/browsercontrolwindow.h"

#include "engine/engine.h"
#include "platform/web/webhost.h"
#include "sources/browsersource.h"
#include "ui/kit/windowservices.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

namespace tolv::ui {

namespace {

constexpr int kStripHeight = 24;

// The pointers are weak, so the hash never keeps a window alive; the destructor takes the window's
// own entry out.
QHash<QUuid, QPointer<BrowserControlWindow>>& openWindows()
{
    static QHash<QUuid, QPointer<BrowserControlWindow>> windows;
    return windows;
}

QString switchText(bool on)
{
    return on ? BrowserControlWindow::tr("켜짐") : BrowserControlWindow::tr("꺼짐");
}

class Controls final : public BrowserControls {
public:
    void openFor(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        BrowserControlWindow::openFor(engine, key, parent);
    }
    QWidget* createView(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        auto* view = new BrowserControlWindow(engine, key, parent);
        // The constructor asks for a top-level window, and these flags turn it into a child of the
        // parent. WA_DeleteOnClose is not set here, so when the input is removed close() hides the
        // view without deleting it.
        view->setWindowFlags(Qt::Widget);
        return view;
    }
};

} // namespace

BrowserControls& BrowserControlWindow::controls()
{
    static Controls controls;
    return controls;
}

BrowserControlWindow* BrowserControlWindow::openFor(Engine& engine, const QUuid& key, QWidget* parent)
{
    // operator[] inserts a null pointer for a new key, so a first use and a destroyed window both
    // take the branch below. When a window is already open, engine and parent go unused.
    QPointer<BrowserControlWindow>& entry = openWindows()[key];
    if (!entry) {
        entry = new BrowserControlWindow(engine, key, parent);
        entry->setAttribute(Qt::WA_DeleteOnClose);
    }
    BrowserControlWindow* window = entry.data();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

BrowserControlWindow::BrowserControlWindow(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , engine_(engine)
    , key_(key)
{
    const InputItem* item = engine.input(key);
    setWindowTitle(tr("웹 브라우저 조작 - %1").arg(item ? item->title : QString()));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this set, so paintEvent() has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A 1920 x 1080 page gives a 960 x 540 picture and a 960 x 564 window; a 1080 x 1920 page
    // gives a 303 x 540 picture.
    const QSize picture = pageSize().scaled(960, 540, Qt::KeepAspectRatio);
    resize(picture.width(), picture.height() + kStripHeight);

    attach();
    auto* poll = new QTimer(this);
    poll->setInterval(500);
    connect(poll, &QTimer::timeout, this, &BrowserControlWindow::attach);
    poll->start();

    connect(&engine_, &Engine::inputsChanged, this, [this] {
        if (!engine_.input(key_))
            close();
    });
    // The strip reads the switches while painting, so a changed switch needs this repaint to show.
    connect(&engine_, &Engine::stateChanged, this, qOverload<>(&QWidget::update));
}

BrowserControlWindow::~BrowserControlWindow()
{
    auto& windows = openWindows();
    const auto it = windows.constFind(key_);
    // A child view can share its key with an open window; the comparison with this keeps the
    // view's end from unregistering that window.
    if (it != windows.constEnd() && (it->isNull() || it->data() == this))
        windows.erase(it);
}

QSize BrowserControlWindow::pageSize() const
{
    if (!frame_.isNull())
        return frame_.size();
    if (const InputItem* item = engine_.input(key_))
        return QSize(item->browserWidth, item->browserHeight);
    return QSize(1920, 1080);
}

void BrowserControlWindow::attach()
{
    platform::WebHost* page = media::browserPage(key_);
    if (!page || page == page_.data())
        return;
    // An old page that is still alive would otherwise go on delivering frames beside the new one.
    // frame_ is kept, so the old picture stays until the new page supplies one.
    if (page_)
        disconnect(page_.data(), nullptr, this, nullptr);
    page_ = page;
    connect(page, &platform::WebHost::frameReady, this, &BrowserControlWindow::setFrame);
    // A page that no longer changes sends no frame: start from its newest
    // one (a frame sent meanwhile is queued and comes after it).
    const QImage latest = page->latestFrame();
    if (!latest.isNull())
        setFrame(latest);
}

void BrowserControlWindow::setFrame(const QImage& frame)
{
    frame_ = frame;
    update();
}

QRect BrowserControlWindow::pictureRect() const
{
    const int w = width();
    // Keeps the height at 1 or more when the window is no taller than the strip. A 1000 x 564
    // window leaves 1000 x 540, where a 1920 x 1080 page is drawn 960 x 540 at x = 20.
    const int h = height() > kStripHeight + 1 ? height() - kStripHeight : 1;
    const QSize scaled = pageSize().scaled(w, h, Qt::KeepAspectRatio);
    return QRect((w - scaled.width()) / 2, (h - scaled.height()) / 2, scaled.width(), scaled.height());
}

QPoint BrowserControlWindow::pagePoint(const QPoint& point) const
{
    const QRect rect = pictureRect();
    // The empty test also guards the divisions below: a tall page scaled into a height of 1 can
    // come out 0 wide.
    if (rect.isEmpty() || !rect.contains(point))
        return QPoint(-1, -1);
    const QSize page = pageSize();
    // With a 1920 wide page drawn 960 wide from x = 20, window x 500 gives 1920 * 480 / 960 = 960.
    // The last column, 979, gives 1918, so the result stays below the page width.
    const double x = double(page.width()) * (point.x() - rect.left()) / rect.width();
    const double y = double(page.height()) * (point.y() - rect.top()) / rect.height();
    return QPoint(int(x), int(y));
}

bool BrowserControlWindow::mouseOn() const
{
    const InputItem* item = engine_.input(key_);
    return item && item->mouse;
}

bool BrowserControlWindow::keyboardOn() const
{
    const InputItem* item = engine_.input(key_);
    return item && item->keyboard;
}

platform::WebHost* BrowserControlWindow::mousePage() const
{
    // page_ turns null by itself when the host is destroyed; nothing is sent from then until
    // attach() finds another.
    return page_ && mouseOn() ? page_.data() : nullptr;
}

bool BrowserControlWindow::sendMouse(int kind, const QPoint& point, const QMouseEvent* event)
{
    platform::WebHost* page = mousePage();
    if (!page || point.x() < 0)
        return false;
    page->sendMouse(kind, point, event->buttons(), event->modifiers(), 0);
    return true;
}

void BrowserControlWindow::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    const int kind = event->button() == Qt::RightButton ? 3 : event->button() == Qt::MiddleButton ? 5 : 1;
    // The mark is set only when the press was delivered. A press on the bars clears it, so its
    // release is not pulled onto the page.
    if (sendMouse(kind, pagePoint(event->position().toPoint()), event))
        pressedOnPage_ |= event->button();
    else
        pressedOnPage_ &= ~event->button();
}

void BrowserControlWindow::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint point = pagePoint(event->position().toPoint());
    const bool pressed = pressedOnPage_.testFlag(event->button());
    pressedOnPage_ &= ~event->button();
    if (point.x() < 0 && pressed) {
        // A drag that ends outside the picture lets go at its nearest edge.
        const QRect rect = pictureRect();
        // right() and bottom() are the last pixels inside the rectangle, so the clamped point
        // passes pagePoint(). With a 960 x 540 picture at the origin and a 1920 x 1080 page, a
        // release at (1100, 300) becomes (959, 300), page point (1918, 600).
        const QPoint at(std::clamp(int(event->position().x()), rect.left(), rect.right()),
                        std::clamp(int(event->position().y()), rect.top(), rect.bottom()));
        point = pagePoint(at);
    }
    const int kind = event->button() == Qt::RightButton ? 4 : event->button() == Qt::MiddleButton ? 6 : 2;
    sendMouse(kind, point, event);
}

void BrowserControlWindow::mouseMoveEvent(QMouseEvent* event)
{
    sendMouse(0, pagePoint(event->position().toPoint()), event);
}

void BrowserControlWindow::wheelEvent(QWheelEvent* event)
{
    // Accepted even when nothing is forwarded, so the wheel does not go on to the parent of an
    // embedded view.
    event->accept();
    platform::WebHost* page = mousePage();
    const QPoint point = pagePoint(event->position().toPoint());
    if (page && point.x() >= 0)
        page->sendMouse(7, point, event->buttons(), event->modifiers(), event->angleDelta().y());
}

void BrowserControlWindow::keyPressEvent(QKeyEvent* event)
{
    if (!page_ || !keyboardOn()) {
        QWidget::keyPressEvent(event);
        return;
    }
    page_->sendKey(true, platform::nativeKeyOfQt(event->key()), event->text(), event->modifiers(),
                   event->isAutoRepeat());
    event->accept();
}

void BrowserControlWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!page_ || !keyboardOn()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    page_->sendKey(false, platform::nativeKeyOfQt(event->key()), QString(), event->modifiers(),
                   event->isAutoRepeat());
    event->accept();
}

void BrowserControlWindow::leaveEvent(QEvent* event)
{
    // Bypasses sendMouse(), which needs a mouse event and a point on the picture.
    if (platform::WebHost* page = mousePage())
        page->sendMouse(8, QPoint(0, 0), Qt::NoButton, Qt::NoModifier, 0);
    QWidget::leaveEvent(event);
}

void BrowserControlWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x14, 0x16, 0x19));
    const QRect picture = pictureRect();
    if (frame_.isNull()) {
        painter.setPen(QColor(0x8d, 0x95, 0x9e));
        painter.drawText(picture, Qt::AlignCenter,
                         page_ ? tr("페이지를 기다리는 중...") : tr("이 입력의 페이지가 아직 없습니다"));
    } else {
        // A checkerboard behind the page: pages may be transparent.
        painter.save();
        painter.setClipRect(picture);
        // Tiles may run past the right and bottom edges, where the clip cuts them. x / 12 grows by
        // one per step whatever the offset (20, 32, 44 give 1, 2, 3), so the colours alternate.
        for (int y = picture.top(); y <= picture.bottom(); y += 12) {
            for (int x = picture.left(); x <= picture.right(); x += 12) {
                const bool even = (x / 12 + y / 12) % 2 == 0;
                painter.fillRect(QRect(x, y, 12, 12), even ? QColor(0x2b, 0x2e, 0x33) : QColor(0x3a, 0x3d, 0x42));
            }
        }
        // Ends the clip to the picture, which would keep the strip below from being painted.
        painter.restore();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, frame_);
    }
    const QRect strip(0, height() - kStripHeight, width(), kStripHeight);
    painter.fillRect(strip, QColor(0x1d, 0x21, 0x26));
    painter.setPen(QColor(0xc8, 0xcd, 0xd2));
    painter.drawText(strip.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("마우스: %1   키보드: %2   (입력 우클릭 메뉴에서 바꿈)")
                         .arg(switchText(mouseOn()), switchText(keyboardOn())));
}

} // namespace tolv::ui

#include "moc_browsercontrolwindow.cpp"
