/*
 * Shows one bus, programme or preview, with its header, frame, overlays and playback bar. The
 * constructor settles how: if the compositor supplies a monitor window, that window shows the
 * picture and updateOverlay hands it the marks as an image. Otherwise each frame goes through
 * askPicture to a scaling thread, returns through takePicture and is drawn by paintEvent, with the
 * marks painted on top. Both ways share paintOverlays and a header kept as an image, which is
 * redrawn when its signature changes. Widget state is touched on the GUI thread; the worker gets
 * copies and shared handles.
 */
#include "ui/desk/monitorview.h"

#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/overlaystatus.h"
#include "render/cpudraw.h"
#include "render/renderengine.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QToolTip>
#include <QWindow>

#include <cmath>
#include <utility>

namespace tolv::ui {

namespace {

constexpr int kHeaderHeight = 24;
constexpr int kStripHeight = 28;
// The one picture the CPU path draws, as its draw item names it.
const QUuid kBusPicture(0x6d6f6e69, 0x746f, 0x7200, 0x62, 0x75, 0x73, 0x70, 0x69, 0x63, 0x74, 0x31);

QPoint rounded(const QPointF& point)
{
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

// size scaled into area keeping its aspect ratio, centred (integer halves).
QRect fitted(QSize size, const QRect& area)
{
    // A 16:9 size in an area of 396 by 272 becomes 396 by 222 and starts (272 - 222) / 2 = 25 rows
    // down.
    const QSize scaled = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.topLeft() + QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2),
                 scaled);
}

// Draws picture into target (area's size, Format_ARGB32_Premultiplied),
// black around imageRect, scaled into imageRect (widget coordinates).
void drawScaled(CpuDraw& draw, QImage& target, const QImage& picture, const QRect& area, const QRect& imageRect)
{
    // The corners are given as fractions of the area, so it must not be empty; both callers check
    // that. In an area 400 high, a picture 200 high that starts at row 100 gets 0.25 and 0.75 for
    // top and bottom.
    const QRectF r = QRectF(imageRect.translated(-area.topLeft()));
    const float left = float(r.left() / area.width());
    const float top = float(r.top() / area.height());
    const float right = float((r.left() + r.width()) / area.width());
    const float bottom = float((r.top() + r.height()) / area.height());
    fx::DrawItem item;
    item.input = kBusPicture;
    item.corners = {QVector3D(left, top, 1.0f), QVector3D(right, top, 1.0f), QVector3D(right, bottom, 1.0f),
                    QVector3D(left, bottom, 1.0f)};
    draw.draw(target, {item}, [&picture](const QUuid&) { return picture; });
}

// The monitors' scaling thread: at normal priority (the operator watches
// the monitors), apart from the compositor's pool, whose bands a frame
// keeps busy. Emptied before the application object goes.
QThreadPool& scalingPool()
{
    static QThreadPool pool;
    // Initialising a static makes the setup run once, on first use. With a single thread the jobs
    // run one after another, so a view's workerDraw_ is not used by two at a time; the negative
    // expiry keeps that thread alive between frames.
    static const bool made = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        qAddPostRoutine([] { pool.waitForDone(); });
        return true;
    }();
    Q_UNUSED(made);
    return pool;
}

} // namespace

MonitorView::MonitorView(Role role, PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , role_(role)
    , context_(context)
    , engine_(context.engine())
    , renderEngine_(context.service<RenderEngine>())
    , bar_(role == Program ? PlaybackBar::Program : PlaybackBar::Preview, engine_)
{
    // Qt erases nothing beforehand with this attribute, so the header, the frame and the picture
    // have to fill the widget between them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Needed for the hover events from which event() finds the icon under the pointer.
    setAttribute(Qt::WA_Hover);

    connect(&engine_, &Engine::playbackProgress, this, [this] {
        updateOverlay();
        // The programme's header shows the remaining time, so progress can change it. The
        // preview's does not, and there the strip needs repainting when no picture window carries
        // it.
        if (role_ == Program)
            repaintHeader();
        else if (!container_)
            repaintStrip();
    });

    if (Compositor* compositor = this->compositor())
        pictureWindow_ = compositor->createMonitorWindow(bus());
    if (pictureWindow_) {
        // Every mouse event reaches the monitor (and the tools' filters on
        // the picture window), never the embedded window itself.
        pictureWindow_->setFlag(Qt::WindowTransparentForInput);
        // The container takes ownership of the window and becomes a child of this widget, so
        // neither is deleted here.
        container_ = QWidget::createWindowContainer(pictureWindow_, this);
        container_->setAttribute(Qt::WA_TransparentForMouseEvents);
        container_->setFocusPolicy(Qt::NoFocus);
        container_->setGeometry(pictureArea());
    } else if (renderEngine_) {
        // A frame changes the picture: the header and the frame stay unless
        // what the header shows moved with it.
        connect(renderEngine_, &RenderEngine::framesReady, this, [this] {
            // While the frame clock runs late the picture waits a frame or
            // two: the clock shares this thread and may not skip a tick.
            if (renderEngine_->lastTickLateMs() > renderEngine_->intervalMs() / 2
                && skippedFrames_ < kMaxSkippedFrames) {
                ++skippedFrames_;
                return;
            }
            // Reaching this point ends a run of skipped frames, which kMaxSkippedFrames bounds so
            // that the picture cannot stand still for good. fedByFrames_ tells paintPicture that
            // new pictures are announced, so it may show the previous one in the meantime.
            skippedFrames_ = 0;
            fedByFrames_ = true;
            repaintHeader();
            askPicture();
        });
    }

    // The picture's overlay follows each change; the header, whose check
    // builds its whole text, once for all the changes before the next pass
    // of the event loop.
    connect(&engine_, &Engine::stateChanged, this, &MonitorView::updateOverlay);
    followState(engine_, this, [this] { repaintHeader(); });
    connect(&engine_, &Engine::inputsChanged, this, qOverload<>(&QWidget::update));
    connect(&engine_, &Engine::overlayStatusChanged, this, [this] {
        updateOverlay();
        update();
    });

    if (role_ == Program) {
        if (const MonitorAlerts* alerts = context_.service<MonitorAlerts>()) {
            alerts->watch(engine_, this, [this](const QString& text) {
                alertText_ = text;
                updateOverlay();
                update();
            });
        }
    }
}

MonitorView::~MonitorView() = default;

Bus MonitorView::bus() const
{
    return role_ == Program ? Bus::Programme : Bus::Preview;
}

// Null without a render engine, which callers have to expect.
Compositor* MonitorView::compositor() const
{
    return renderEngine_ ? &renderEngine_->compositor() : nullptr;
}

// Leaves the header and a two pixel frame on every side, hence 24 + 2 + 2 = 28 off the height. A
// widget of 400 by 300 gives 396 by 272 at (2, 26); the minimums make a tiny widget end at zero
// size and not below.
QRect MonitorView::pictureArea() const
{
    const int w = std::max(width(), 4);
    const int h = std::max(height(), kHeaderHeight + 4);
    return QRect(2, kHeaderHeight + 2, w - 4, h - 28);
}

// The last 28 rows of the picture: in a widget 300 high the area ends at row 297 and the strip
// spans 270 to 297. Below a height of 56 the strip is the whole picture area.
QRect MonitorView::stripRect() const
{
    const QRect area = pictureArea();
    if (height() < 2 * kStripHeight)
        return area;
    return QRect(area.left(), area.bottom() - kStripHeight + 1, area.width(), kStripHeight);
}

QRect MonitorView::frameRect() const
{
    return fitted(QSize(16, 9), pictureArea());
}

QRect MonitorView::frameBand() const
{
    return QRect(0, kHeaderHeight, width(), std::max(height() - kHeaderHeight, 0));
}

QColor MonitorView::tallyColour() const
{
    return role_ == Program ? theme::program() : theme::preview();
}

const OverlayStatus& MonitorView::overlayStatus() const
{
    return tolv::overlayStatus(engine_, role_ == Program);
}

bool MonitorView::fadeToBlackShown() const
{
    return role_ == Program && engine_.state().fadeToBlack;
}

// key stands for what the painter draws. With a picture window the overlay is rebuilt only when
// its inputs differ, so a tool whose drawing changes has to pass another key. An empty painter
// removes the tool and its key.
void MonitorView::setToolPainter(ToolPainter painter, const QString& key)
{
    toolPainter_ = std::move(painter);
    toolKey_ = toolPainter_ ? key : QString();
    updateOverlay();
    if (!container_)
        update(pictureArea());
}

// The same strip as stripRect, but measured from the corner of the picture area, as the overlay
// image needs it. For a height of 300 it starts at 300 - 56 = 244, which is 270 - 26.
QRect MonitorView::overlayStrip() const
{
    const QRect area = pictureArea();
    const int h = area.height() + 28;
    return QRect(0, std::max(h - 2 * kStripHeight, 0), area.width(), std::min(area.height(), kStripHeight));
}

// Collects what the overlay image depends on, so that updateOverlay can compare it with the last
// set. Anything new that paintOverlays draws from needs a field here, or the picture window keeps
// an old overlay.
MonitorView::OverlayInputs MonitorView::overlayInputs() const
{
    OverlayInputs in;
    in.fadeToBlack = fadeToBlackShown();
    const QSize area = pictureArea().size();
    const double ratio = container_ ? container_->devicePixelRatioF() : 1.0;
    // In device pixels: a width of 396 at a ratio of 1.5 gives 594.
    in.pixelSize = QSize(int(std::lround(area.width() * ratio)), int(std::lround(area.height() * ratio)));
    in.safeArea = safeArea_;
    in.alert = alertText_;
    in.bar = bar_.signature(overlayStrip());
    in.mark = markSignature();
    const QRect frame(QPoint(0, 0), QSize(16, 9).scaled(area, Qt::KeepAspectRatio));
    // The channel count is added because the second button appears from two channels up while the
    // text stays the same.
    if (!coverBandIn(frame).isNull())
        in.cover = coverText() + QString::number(overlayStatus().channels.size());
    in.tool = toolKey_;
    return in;
}

void MonitorView::updateOverlay()
{
    // Without a picture window there is nothing to hand over; paintEvent draws the marks itself.
    if (!pictureWindow_)
        return;
    Compositor* compositor = this->compositor();
    const OverlayInputs in = overlayInputs();
    // This runs on every state change and progress step, so unchanged inputs must end here, before
    // an image is allocated and painted.
    if (in == cached_)
        return;
    cached_ = in;

    const bool nothing = !in.fadeToBlack && !safeAreaShown() && in.alert.isEmpty() && in.bar.isEmpty()
                         && in.mark.isEmpty() && in.cover.isEmpty() && !toolPainter_;
    if (nothing || in.pixelSize.width() < 1 || in.pixelSize.height() < 1) {
        compositor->setMonitorOverlay(pictureWindow_, QImage());
        return;
    }
    QImage image(in.pixelSize, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painting code keeps working in widget units although the image has
    // device pixels.
    image.setDevicePixelRatio(container_->devicePixelRatioF());
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is passed on, as an image should not be
        // shared while it is still being painted.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRect area(QPoint(0, 0), pictureArea().size());
        paintOverlays(painter, fitted(QSize(16, 9), area));
        bar_.paint(painter, overlayStrip());
    }
    compositor->setMonitorOverlay(pictureWindow_, image);
}

// Later marks cover earlier ones, so the tool ends on top. frame is in overlay image coordinates
// when called from updateOverlay and in widget coordinates from paintEvent, so the marks must be
// placed by it alone.
void MonitorView::paintOverlays(QPainter& painter, const QRect& frame) const
{
    if (fadeToBlackShown())
        paintFtbMarks(painter, frame);
    if (safeAreaShown())
        paintSafeArea(painter, frame);
    if (role_ == Program) {
        if (const MonitorAlerts* alerts = context_.service<MonitorAlerts>())
            alerts->paint(painter, frame, alertText_);
    }
    paintMark(painter, frame);
    paintCover(painter, frame);
    if (toolPainter_) {
        // The tool may leave the painter in any state, and the playback bar is painted next with
        // the same one.
        painter.save();
        toolPainter_(painter, frame);
        painter.restore();
    }
}

void MonitorView::paintFrame(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    if (h <= kHeaderHeight)
        return;
    // With a single row left under the header, the bars shrink to one pixel and do not run into
    // it.
    const int bar = std::min(h - kHeaderHeight, 2);
    const QColor colour = tallyColour();
    painter.fillRect(QRect(0, kHeaderHeight, w, bar), colour);
    painter.fillRect(QRect(0, h - bar, w, bar), colour);
    painter.fillRect(QRect(0, kHeaderHeight, 2, h - kHeaderHeight), colour);
    painter.fillRect(QRect(w - 2, kHeaderHeight, 2, h - kHeaderHeight), colour);
}

void MonitorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& region = event->region();
    if (region.intersects(QRect(0, 0, width(), kHeaderHeight)))
        paintCachedHeader(painter);
    paintFrame(painter);
    // The embedded window shows the picture and its overlay, so the rest is for the CPU path.
    if (container_)
        return;

    const QRect area = pictureArea();
    if (!region.intersects(area))
        return;
    QRect imageRect = area;
    const Compositor* compositor = this->compositor();
    const QImage* image = compositor ? compositor->busImage(bus()) : nullptr;
    if (image && !image->isNull() && area.height() >= 1) {
        imageRect = fitted(image->size(), area);
        paintPicture(painter, *image, area, imageRect);
    } else {
        painter.fillRect(area, Qt::black);
    }
    // Keeps marks and bar off the frame and the header.
    painter.setClipRect(area);
    paintOverlays(painter, imageRect);
    bar_.paint(painter, stripRect());
}

// Draws the scaled copy in scaled_, which matches when its size, image rectangle and source key
// all agree. If only the key is old and frames are being announced, the old copy is shown and a
// new one requested. After a resize, or with no frame feed, the copy is made here at once, so that
// the geometry is right in this very paint.
void MonitorView::paintPicture(QPainter& painter, const QImage& picture, const QRect& area, const QRect& imageRect)
{
    if (area.isEmpty())
        return;
    const bool fits = scaled_.size() == area.size() && scaledRect_ == imageRect;
    if (fits && scaledKey_ != picture.cacheKey() && fedByFrames_) {
        // A frame behind: shown as it is; the current one is asked for.
        if (!scaling_)
            askPicture();
    } else if (!fits || scaledKey_ != picture.cacheKey()) {
        // Nothing handed back fits (or no frame announces pictures): drawn
        // here, on this thread alone, as the pool is busy with a frame.
        if (!draw_)
            draw_ = std::make_unique<CpuDraw>(CpuDraw::Threads::Caller);
        // Writing into an image whose data is shared would copy all of it first, only to overwrite
        // it; a new one avoids that.
        if (scaled_.size() != area.size() || !scaled_.isDetached())
            scaled_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        drawScaled(*draw_, scaled_, picture, area, imageRect);
        scaledKey_ = picture.cacheKey();
        scaledRect_ = imageRect;
    }
    // The picture was drawn over black, so it is opaque: a plain copy.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), scaled_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Has the current bus picture scaled in the background, with at most one job per view on its way.
// It ends in takePicture, or in a plain repaint when there is no picture or the scaled one is
// already current.
void MonitorView::askPicture()
{
    const QRect area = pictureArea();
    const Compositor* compositor = this->compositor();
    const QImage* image = compositor ? compositor->busImage(bus()) : nullptr;
    if (!image || image->isNull() || area.isEmpty()) {
        update(area);
        return;
    }
    const QRect imageRect = fitted(image->size(), area);
    const qint64 key = image->cacheKey();
    if (scaling_) {
        // Any number of newer frames during a job lead to one further request, which then takes
        // the latest picture.
        if (key != scalingKey_)
            askAgain_ = true;
        return;
    }
    if (key == scaledKey_ && imageRect == scaledRect_ && scaled_.size() == area.size()) {
        update(area);
        return;
    }
    scaling_ = true;
    scalingKey_ = key;
    if (!workerDraw_)
        workerDraw_ = std::make_shared<CpuDraw>(CpuDraw::Threads::Caller);
    // Two buffers take turns: the one replaced last time is reused when its size still fits.
    // Otherwise the worker allocates a new one, off the GUI thread.
    QImage target = std::exchange(spare_, QImage());
    if (target.size() != area.size())
        target = QImage();
    // The view may be deleted while the job runs. The guard is therefore tested in the queued call
    // on the GUI thread, and that call goes to the application object, not to the view. The shared
    // draw object likewise outlives the view for as long as the job needs it.
    QPointer<MonitorView> guard(this);
    scalingPool().start([guard, draw = workerDraw_, source = *image, target = std::move(target), area, imageRect,
                         key]() mutable {
        if (target.isNull())
            target = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        drawScaled(*draw, target, source, area, imageRect);
        // The compositor reuses the memory of pictures nobody holds.
        source = QImage();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [guard, target = std::move(target), key, imageRect]() mutable {
                if (guard)
                    guard->takePicture(std::move(target), key, imageRect);
            },
            Qt::QueuedConnection);
    });
}

void MonitorView::takePicture(QImage scaled, qint64 key, const QRect& imageRect)
{
    // Has to be cleared before the askPicture below, which would otherwise take the job as still
    // running.
    scaling_ = false;
    const QRect area = pictureArea();
    // After a resize during the job the result no longer fits and is dropped; the repaint that the
    // resize brings scales the picture itself.
    if (scaled.size() == area.size()) {
        // The picture shown so far becomes the spare buffer for the next job.
        spare_ = std::exchange(scaled_, std::move(scaled));
        scaledKey_ = key;
        scaledRect_ = imageRect;
        update(area);
    }
    if (std::exchange(askAgain_, false))
        askPicture();
}

void MonitorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (container_)
        container_->setGeometry(pictureArea());
    updateOverlay();
}

void MonitorView::repaintHeader()
{
    // headerKey_ changes when the header is painted, not here, so a change keeps asking for a
    // repaint until one has happened.
    if (headerSignature() != headerKey_)
        update(QRect(0, 0, width(), kHeaderHeight));
}

void MonitorView::paintCachedHeader(QPainter& painter)
{
    const qreal ratio = devicePixelRatioF();
    // Device pixels again: at a ratio of 1.25 a header 400 wide needs 500 by 30. A move to a
    // screen with another ratio shows up as a different size and forces a redraw.
    const QSize size(int(std::lround(width() * ratio)), int(std::lround(kHeaderHeight * ratio)));
    const QString key = headerSignature();
    if (key != headerKey_ || headerImage_.size() != size) {
        // Opaque like the window it is copied to, so that text is drawn the
        // same way in both.
        if (headerImage_.size() != size)
            headerImage_ = QImage(size, QImage::Format_RGB32);
        headerImage_.setDevicePixelRatio(ratio);
        QPainter header(&headerImage_);
        paintHeader(header);
        headerKey_ = key;
    }
    painter.drawImage(QPoint(0, 0), headerImage_);
}

void MonitorView::repaintStrip()
{
    update(stripRect());
}

void MonitorView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = rounded(event->position());
    // Header chips and cover buttons go first, then the icons, then the playback bar; the first
    // that takes the press ends the handling. The icons answer to any mouse button, the others to
    // the left one.
    if (event->button() == Qt::LeftButton && pressHeader(pos))
        return;
    const QStringList icons = iconNames();
    for (int i = 0; i < icons.size(); ++i) {
        if (iconHitRect(i).contains(pos)) {
            emit headerIconClicked(icons[i]);
            return;
        }
    }
    if (event->button() == Qt::LeftButton && bar_.mousePress(pos, stripRect())) {
        updateOverlay();
        repaintStrip();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MonitorView::mouseMoveEvent(QMouseEvent* event)
{
    // True when the bar has used the move. The overlay image and the strip are both refreshed,
    // since either may be the one that shows the bar.
    if (bar_.mouseMove(rounded(event->position()), stripRect())) {
        updateOverlay();
        repaintStrip();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MonitorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (bar_.mouseRelease()) {
        updateOverlay();
        repaintStrip();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool MonitorView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint pos = help->pos();
        if (const QString header = headerToolTipAt(pos); !header.isEmpty()) {
            QToolTip::showText(help->globalPos(), header, this);
        } else if (const QString tip = bar_.toolTipAt(pos, stripRect()); !tip.isEmpty()) {
            // The rectangle makes Qt hide the tip as soon as the pointer leaves the strip.
            QToolTip::showText(help->globalPos(), tip, this, stripRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const QPoint pos = rounded(static_cast<QHoverEvent*>(event)->position());
        QString hovered;
        const QStringList icons = iconNames();
        for (int i = 0; i < icons.size() && hovered.isEmpty(); ++i) {
            if (iconHitRect(i).contains(pos))
                hovered = icons[i];
        }
        // Also called with an empty name when no icon is under the pointer, which clears the
        // previous highlight.
        setHoverIcon(hovered);
        break;
    }
    case QEvent::HoverLeave:
        setHoverIcon(QString());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace tolv::ui

#include "moc_monitorview.cpp"
