/*
 * Implements the camera device layer on Qt Multimedia and keeps the process's current layer. A
 * device is handed out as a plain CameraDevice value; open() later finds the matching Qt device by
 * its id and wraps it in a capture. Frames pass from the capture's sink directly to the handler
 * under a mutex, while errors and device list changes are relayed as signals. The current layer
 * sits in one shared pointer that is filled on demand and can be replaced.
 */
#include "media/cameradevices.h"

#include <QtCore/QCoreApplication>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QCameraDevice>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoSink>

#include <mutex>

namespace tolv::media {

namespace {

// A null camera gives a default CameraDevice, whose empty id makes isNull() true. Formats keep the
// order of videoFormats(), which setFormat relies on when it takes an index.
CameraDevice deviceOf(const QCameraDevice& camera)
{
    CameraDevice device;
    if (camera.isNull())
        return device;
    device.deviceId = camera.id();
    device.name = camera.description();
    const QList<QCameraFormat> formats = camera.videoFormats();
    for (const QCameraFormat& format : formats)
        device.formats.append(
            {format.resolution(), format.minFrameRate(), format.maxFrameRate(), format.pixelFormat()});
    return device;
}

// A camera through Qt Multimedia: the camera and a video sink in one
// capture session. The sink's frames go straight to the handler on the
// thread that delivers them.
class QtCameraCapture final : public CameraCapture {
public:
    explicit QtCameraCapture(const QCameraDevice& device)
        : device_(device)
        , camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // The direct connection runs the lambda on the emitting thread instead of queueing it to
        // this object's thread. The mutex stays locked while the handler runs, so a handler must
        // not call setFrameHandler or destroy the capture: either would lock the same mutex again.
        connect(
            &sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) {
                std::lock_guard lock(handlerMutex_);
                if (handler_)
                    handler_(frame);
            },
            Qt::DirectConnection);
        connect(&camera_, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString& text) { emit errorOccurred(text); });
    }
    // Delivery has to end in this body: members are destroyed in reverse order, so handler_ and
    // handlerMutex_ go before sink_, which calls into them. Clearing the handler also waits for
    // one still running.
    ~QtCameraCapture() override
    {
        camera_.stop();
        setFrameHandler(nullptr);
        session_.setVideoSink(nullptr);
        session_.setCamera(nullptr);
    }

    // Waits for a frame being handled now: once this returns, the old
    // handler is not called again.
    void setFrameHandler(FrameHandler handler) override
    {
        std::lock_guard lock(handlerMutex_);
        handler_ = std::move(handler);
    }
    void setFormat(int index) override
    {
        // The index counts in the same list that deviceOf copied. An index outside it, such as -1,
        // leaves the camera's format as it was.
        const QList<QCameraFormat> formats = device_.videoFormats();
        if (index >= 0 && index < formats.size())
            camera_.setCameraFormat(formats.at(index));
    }
    void start() override { camera_.start(); }
    void stop() override { camera_.stop(); }

private:
    QCameraDevice device_;
    QCamera camera_;
    QVideoSink sink_;
    // Declared after the camera and the sink it points to, so it is destroyed before them.
    QMediaCaptureSession session_;
    std::mutex handlerMutex_;
    FrameHandler handler_; // guarded by handlerMutex_
};

class QtCameraDevices final : public CameraDevices {
public:
    QtCameraDevices()
    {
        connect(&devices_, &QMediaDevices::videoInputsChanged, this, &CameraDevices::videoInputsChanged);
    }

    QList<CameraDevice> videoInputs() const override
    {
        QList<CameraDevice> list;
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        for (const QCameraDevice& camera : cameras)
            list.append(deviceOf(camera));
        return list;
    }
    CameraDevice defaultVideoInput() const override { return deviceOf(QMediaDevices::defaultVideoInput()); }
    std::unique_ptr<CameraCapture> open(const CameraDevice& device) override
    {
        // The list is read afresh, so a device that has been unplugged since the caller got its
        // CameraDevice is not found and gives null.
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        for (const QCameraDevice& camera : cameras) {
            if (camera.id() == device.deviceId)
                return std::make_unique<QtCameraCapture>(camera);
        }
        return nullptr;
    }

private:
    // Kept for its change signal; the lists themselves come from static functions.
    QMediaDevices devices_;
};

// Returns a reference, so callers can assign to or reset the one stored pointer.
std::shared_ptr<CameraDevices>& current()
{
    static std::shared_ptr<CameraDevices> devices;
    return devices;
}

} // namespace

std::shared_ptr<CameraDevices> cameraDevices()
{
    std::shared_ptr<CameraDevices>& devices = current();
    if (!devices) {
        devices = std::make_shared<QtCameraDevices>();
        // Let go of Qt Multimedia's device list while the application still exists.
        static const bool released = [] {
            // The static initializer registers this once, even if the layer is made again after a
            // null was set. It resets whichever layer is current when the application object is
            // destroyed; a layer that others still hold lives on until they let go.
            qAddPostRoutine([] { current().reset(); });
            return true;
        }();
        Q_UNUSED(released);
    }
    return devices;
}

// Replaces just the stored pointer and emits nothing. After a null, the next cameraDevices() call
// makes a new platform layer.
void setCameraDevices(std::shared_ptr<CameraDevices> devices)
{
    current() = std::move(devices);
}

} // namespace tolv::media

#include "moc_cameradevices.cpp"
