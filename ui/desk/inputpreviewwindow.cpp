/*
 * Paints one input's cached picture and finds its window again through a shared table. A timer
 * compares the cache's frame revision with painted_, and paintEvent stores the new revision, so an
 * unchanged picture costs only the comparison. The table holds weak pointers and owns nothing:
 * forget takes a window out on closing and once more on destruction.
 */
#include "ui/desk/inputpreviewwindow.h"

#include "api/state/statexml.h"
#include "engine/engine.h"
#include "render/mediacache.h"
#include "ui/kit/display.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace tolv::ui {

namespace {

QHash<QUuid, QPointer<InputPreviewWindow>>& openWindows()
{
    static QHash<QUuid, QPointer<InputPreviewWindow>> windows;
    return windows;
}

} // namespace

InputPreviewWindow::InputPreviewWindow(PanelContext& context, const QUuid& input, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , context_(context)
    , cache_(context.service<MediaCache>())
    , input_(input)
{
    // Closing also deletes the window, so a pointer from toggle or find must not be kept past
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(640, 360);
    setMinimumSize(160, 90);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("클릭하면 닫힙니다"));
    if (const WindowMemory* memory = context.service<WindowMemory>())
        memory->track(this, QStringLiteral("InputPreviewWindow"));
    refreshTitle();

    poll_.setInterval(66);
    connect(&poll_, &QTimer::timeout, this, [this] {
        // Any difference counts, not just a higher revision. At 66 ms this is about 15 checks a
        // second.
        if (cache_ && cache_->frameRevision(input_) != painted_)
            update();
    });
    poll_.start();
    connect(&context.engine(), &Engine::inputsChanged, this, [this] {
        // The title holds the input's number and name, so it is renewed on list changes that leave
        // the input in place.
        if (context_.engine().input(input_))
            refreshTitle();
        else
            close();
    });
}

InputPreviewWindow::~InputPreviewWindow()
{
    // Covers a window destroyed without being closed, for instance by its parent.
    forget();
}

void InputPreviewWindow::forget()
{
    auto& windows = openWindows();
    auto it = windows.find(input_);
    // Deletion comes after closing, and by then toggle may have stored a new window for the same
    // input. Only an entry that is null or this very window is removed, so the late destructor
    // leaves the new one alone.
    if (it != windows.end() && (it.value().isNull() || it.value() == this))
        windows.erase(it);
}

InputPreviewWindow* InputPreviewWindow::toggle(PanelContext& context, const QUuid& input, QWidget* parent)
{
    if (InputPreviewWindow* open = find(input)) {
        // closeEvent takes the entry out before close returns, so the next toggle opens a fresh
        // window.
        open->close();
        return nullptr;
    }
    auto* window = new InputPreviewWindow(context, input, parent);
    openWindows().insert(input, window);
    // Headless it is built but not shown, like every window.
    if (hasDisplay()) {
        window->show();
        window->raise();
    }
    return window;
}

InputPreviewWindow* InputPreviewWindow::find(const QUuid& input)
{
    // A missing key gives a null QPointer, so an unknown input and a deleted window both answer
    // null.
    return openWindows().value(input).data();
}

void InputPreviewWindow::refreshTitle()
{
    const Engine& engine = context_.engine();
    if (const InputItem* item = engine.input(input_))
        setWindowTitle(tr("입력 미리보기: %1 %2").arg(engine.numberOf(input_)).arg(inputDisplayTitle(*item)));
    else
        setWindowTitle(tr("입력 미리보기"));
}

void InputPreviewWindow::closeEvent(QCloseEvent* event)
{
    // Closed, it counts as absent at once, though it is deleted later.
    forget();
    QWidget::closeEvent(event);
}

void InputPreviewWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void InputPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InputPreviewWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!cache_)
        return;
    const QImage& picture = cache_->frame(input_);
    // Stored even when the picture is null; otherwise the timer would ask for a repaint at every
    // tick.
    painted_ = cache_->frameRevision(input_);
    if (picture.isNull())
        return;
    // A 1920 x 1080 picture in a 640 x 480 window becomes 640 x 360 with its top at (480 - 360) /
    // 2 = 60.
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

} // namespace tolv::ui

#include "moc_inputpreviewwindow.cpp"
