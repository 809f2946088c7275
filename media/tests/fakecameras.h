#pragma once
// Cameras for tests: a device list the test fills and changes, and captures
// that record what the camera source asks of them and deliver the frames
// and errors the test makes, on the test's thread.

#include "media/cameradevices.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoFrameFormat>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tolv::test {

class FakeCameraCapture final : public media::CameraCapture {
public:
    FakeCameraCapture(QByteArray id, std::function<void()> closed)
        : id(std::move(id))
        , closed_(std::move(closed))
    {
    }
    ~FakeCameraCapture() override { closed_(); }

    void setFrameHandler(FrameHandler handler) override { handler_ = std::move(handler); }
    void setFormat(int index) override { format = index; }
    void start() override
    {
        ++starts;
        running = true;
    }
    void stop() override
    {
        ++stops;
        running = false;
    }

    // One frame of a solid colour, as the platform would deliver it; an
    // empty size delivers an invalid frame.
    void deliver(QSize size = QSize(64, 36), QColor colour = Qt::red)
    {
        if (size.isEmpty()) {
            if (handler_)
                handler_(QVideoFrame());
            return;
        }
        QImage picture(size, QImage::Format_RGBA8888);
        picture.fill(colour);
        QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_RGBA8888));
        if (frame.map(QVideoFrame::WriteOnly)) {
            for (int y = 0; y < size.height(); ++y)
                std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y),
                            size_t(size.width()) * 4);
            frame.unmap();
        }
        if (handler_)
            handler_(frame);
    }
    void fail(const QString& text) { emit errorOccurred(text); }

    QByteArray id;
    int format = -1; // the index set; -1 = none
    int starts = 0;
    int stops = 0;
    bool running = false;

private:
    FrameHandler handler_;
    std::function<void()> closed_;
};

class FakeCameraDevices final : public media::CameraDevices {
public:
    // The first device added is the default one.
    void add(const QByteArray& id, const QString& description, QList<media::CameraFormat> formats = {})
    {
        devices_.append({id, description, std::move(formats)});
    }
    // Unplugs (or plugs in again) and tells whoever listens.
    void remove(const QByteArray& id)
    {
        devices_.removeIf([&](const media::CameraDevice& d) { return d.deviceId == id; });
        emit videoInputsChanged();
    }
    void plugIn(const QByteArray& id, const QString& description)
    {
        add(id, description);
        emit videoInputsChanged();
    }

    QList<media::CameraDevice> videoInputs() const override { return devices_; }
    media::CameraDevice defaultVideoInput() const override
    {
        return devices_.isEmpty() ? media::CameraDevice() : devices_.first();
    }
    std::unique_ptr<media::CameraCapture> open(const media::CameraDevice& device) override
    {
        auto capture = std::make_unique<FakeCameraCapture>(device.deviceId, [this] { --openNow; });
        last = capture.get();
        ++opened;
        mostOpen = std::max(mostOpen, ++openNow);
        return capture;
    }

    // The capture opened last, while it exists.
    QPointer<FakeCameraCapture> last;
    int opened = 0; // captures opened in all
    int openNow = 0; // captures that exist now
    int mostOpen = 0; // the most that existed at one time

private:
    QList<media::CameraDevice> devices_;
};

} // namespace tolv::test
