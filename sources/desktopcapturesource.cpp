/*
 * Lists the named windows of the X display over a short-lived xcb connection, and grabs one window
 * or screen through FFmpeg on a separate thread. The constructor turns the target text into a grab
 * address and options and calls start, or reports an error and leaves capture_ null. The thread
 * opens the device, then reads, decodes, converts and delivers frames until the stop flag is set
 * or a call fails. That flag is the state both threads share; the destructor sets it before it
 * joins.
 */
#include "sources/desktopcapturesource.h"

#include "engine/model/inputitem.h"
#include "media/libav.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tolv::media {

namespace {

constexpr const char* kContext = "tolv::media::DesktopCaptureSource";
// Frames grabbed a second: enough for a screen's pictures, and the grab
// costs the machine in proportion.
constexpr const char* kFrameRate = "30";

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 1 asks for the atom only if it already exists, so an unknown name gives XCB_ATOM_NONE
    // instead of creating it.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The property's bytes; empty when it is not set.
QByteArray property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
    // The length limit counts 32-bit units, so 1 << 16 allows 262144 bytes and a longer value is
    // cut there. When a type is given, a property of another type comes back with no bytes and
    // reads as unset.
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1 << 16), nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

} // namespace

QList<CapturableWindow> capturableWindows()
{
    QList<CapturableWindow> windows;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return windows;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb hands back a connection object even when connecting fails, and it still has to be
    // released.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return windows;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The number comes from the display string: ":0.1" gives 1, so the iterator moves on once from
    // screen 0.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");

    QList<xcb_window_t> candidates;
    const QByteArray clients = property(connection, root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!clients.isEmpty()) {
        const auto* ids = reinterpret_cast<const xcb_window_t*>(clients.constData());
        for (qsizetype i = 0; i < clients.size() / qsizetype(sizeof(xcb_window_t)); ++i)
            candidates.append(ids[i]);
    } else if (xcb_query_tree_reply_t* tree
               = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            // A window destroyed since the tree was read gives no attributes and is passed over.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                candidates.append(children[i]);
            std::free(attributes);
        }
        std::free(tree);
    }
    for (xcb_window_t window : std::as_const(candidates)) {
        QString name = QString::fromUtf8(property(connection, window, netName, utf8));
        if (name.isEmpty())
            name = QString::fromLatin1(property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        if (!name.isEmpty())
            windows.append({window, name});
    }
    xcb_disconnect(connection);
    return windows;
}

struct DesktopCaptureSource::Capture {
    std::atomic<bool> stop{false};
    std::thread thread;
};

DesktopCaptureSource::DesktopCaptureSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : ExtraSource(item.key, context, parent)
{
    const QString target = item.captureTarget;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (target.startsWith(QLatin1String("Window:"), Qt::CaseInsensitive)) {
        // The 7 characters of the prefix are dropped and the rest is used untrimmed: "Window:
        // Editor" looks for " Editor" with its leading space.
        const QString name = target.mid(7);
        for (const CapturableWindow& window : capturableWindows()) {
            if (window.description == name) {
                start(display, {{"window_id", QByteArray::number(window.id)}});
                return;
            }
        }
        reportError(QCoreApplication::translate(kContext, "창을 찾을 수 없습니다: %1").arg(name));
        return;
    }
    int index = 0;
    if (target.startsWith(QLatin1String("Display"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = target.mid(7).trimmed().toInt(&ok, 10);
        // "Display 2" leaves "2" and gives index 1; "Display", "Display 1" and text that is no
        // number keep index 0.
        if (ok && n >= 2)
            index = n - 1;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index >= screens.size()) {
        reportError(QCoreApplication::translate(kContext, "디스플레이를 찾을 수 없습니다: %1").arg(target));
        return;
    }
    const QScreen* screen = screens.at(index);
    const QRect area = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    // Qt's geometry is in device-independent pixels, while the grab counts device pixels: 1280x720
    // at a ratio of 1.5 becomes 1920x1080.
    const QSize size(qRound(area.width() * ratio), qRound(area.height() * ratio));
    const QPoint origin(qRound(area.x() * ratio), qRound(area.y() * ratio));
    start(QStringLiteral("%1+%2,%3").arg(display, QString::number(origin.x()), QString::number(origin.y())),
          {{"video_size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toLatin1()}});
}

DesktopCaptureSource::~DesktopCaptureSource()
{
    // Null when the constructor found no target. Otherwise the thread must end here, since it
    // calls deliverPicture on this object and uses the Capture through a raw pointer.
    if (capture_) {
        capture_->stop = true;
        if (capture_->thread.joinable())
            capture_->thread.join();
    }
}

void DesktopCaptureSource::start(const QString& url, const QList<std::pair<QByteArray, QByteArray>>& options)
{
    static std::once_flag registered;
    // The x11grab lookup finds the device only after registration, which is needed once per
    // process.
    std::call_once(registered, [] { avdevice_register_all(); });
    capture_ = std::make_unique<Capture>();
    Capture* capture = capture_.get();
    QPointer<DesktopCaptureSource> self(this);
    // Errors go to the GUI thread, where the source may be gone by then.
    auto fail = [self](int code) {
        const QString text = libav::errorText(code);
        // Queued on the application object, so posting does not need the source. self is tested on
        // the GUI thread, where the source is destroyed, so it cannot vanish between test and
        // call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, text] {
                if (self)
                    self->reportError(text);
            },
            Qt::QueuedConnection);
    };
    // url and options are copied in because start returns, and its references end, while the
    // thread still runs.
    capture->thread = std::thread([this, capture, url = url.toLocal8Bit(), options, fail] {
        AVDictionary* dictionary = nullptr;
        av_dict_set(&dictionary, "framerate", kFrameRate, 0);
        for (const auto& [name, value] : options)
            av_dict_set(&dictionary, name.constData(), value.constData(), 0);
        // Allocated by hand so that the interrupt callback is in place during the open itself; a
        // nonzero return makes FFmpeg abandon a blocking call.
        AVFormatContext* format = avformat_alloc_context();
        format->interrupt_callback.callback
            = [](void* opaque) -> int { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; };
        format->interrupt_callback.opaque = &capture->stop;
        int code = avformat_open_input(&format, url.constData(), av_find_input_format("x11grab"), &dictionary);
        av_dict_free(&dictionary);
        // A failed open has already freed the format context, so there is nothing left to release.
        if (code < 0) {
            fail(code);
            return;
        }
        AVCodecContext* decoder = nullptr;
        const AVStream* stream = format->nb_streams > 0 ? format->streams[0] : nullptr;
        const AVCodec* codec = stream ? avcodec_find_decoder(stream->codecpar->codec_id) : nullptr;
        if (codec) {
            decoder = avcodec_alloc_context3(codec);
            code = avcodec_parameters_to_context(decoder, stream->codecpar);
            if (code >= 0)
                code = avcodec_open2(decoder, codec, nullptr);
        } else {
            code = AVERROR_DECODER_NOT_FOUND;
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* scaler = nullptr;
        while (code >= 0 && !capture->stop) {
            code = av_read_frame(format, packet);
            // No frame is ready yet. The code is reset so the loop goes on and looks at stop
            // again.
            if (code == AVERROR(EAGAIN)) {
                code = 0;
                continue;
            }
            if (code < 0)
                break;
            code = avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            // The result of receive is not kept in code: running out of frames ends this inner
            // loop only.
            while (code >= 0 && avcodec_receive_frame(decoder, frame) >= 0) {
                // A new image for each frame, so a picture already handed over is not written to
                // again.
                QImage picture(frame->width, frame->height, QImage::Format_RGB32);
                // Source and target sizes are equal, so this only changes the pixel format. The
                // context is reused until size or format changes. BGRA is how Format_RGB32 lies in
                // memory on a little-endian machine.
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                              frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr,
                                              nullptr);
                if (scaler && !picture.isNull()) {
                    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
                    const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
                    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                    deliverPicture(picture);
                }
                av_frame_unref(frame);
            }
        }
        // A requested stop can also end calls with an error, AVERROR_EXIT among them; that is no
        // failure to show.
        if (code < 0 && code != AVERROR_EXIT && !capture->stop)
            fail(code);
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    });
}

} // namespace tolv::media

#include "moc_desktopcapturesource.cpp"
