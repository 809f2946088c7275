#pragma once
// The cameras of the platform as the camera source and the device look-up
// see them: a list of devices (id, description, capture formats) with a
// change signal, the default device, and captures that deliver a device's
// frames and errors.
//
// tolv::media::cameraDevices() answers the process's device layer: Qt
// Multimedia's (QMediaDevices, QCamera in a QMediaCaptureSession with a
// QVideoSink) unless a test put one of its own in place with
// setCameraDevices.
//
// Threads: the device layer and every capture are made, called and
// destroyed on the GUI thread, where errorOccurred and videoInputsChanged
// are emitted. A capture's frame handler runs on the thread that delivers
// the frames (the multimedia framework's own).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtMultimedia/QVideoFrameFormat>

#include <functional>
#include <memory>

class QVideoFrame;

namespace tolv::media {

// One capture format of a device: its size, frame rates and pixels.
struct CameraFormat {
    QSize resolution;
    float minFrameRate = 0.0f;
    float maxFrameRate = 0.0f;
    QVideoFrameFormat::PixelFormat pixelFormat = QVideoFrameFormat::Format_Invalid;
};

// One camera; an empty id is no device.
struct CameraDevice {
    QByteArray deviceId;
    QString name;
    QList<CameraFormat> formats; // in the platform's order

    QByteArray id() const { return deviceId; }
    QString description() const { return name; }
    bool isNull() const { return deviceId.isEmpty(); }
};

// One opened camera. It delivers nothing until started.
class CameraCapture : public QObject {
    Q_OBJECT

public:
    using FrameHandler = std::function<void(const QVideoFrame&)>;

    using QObject::QObject;
    ~CameraCapture() override = default;

    // Called for every frame on the delivering thread. Once a new handler
    // is set (null for none), the old one is not running and never runs again.
    virtual void setFrameHandler(FrameHandler handler) = 0;
    // One of the device's formats, by its place in CameraDevice::formats.
    virtual void setFormat(int index) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    // The camera reported a problem; the text is the platform's own.
    void errorOccurred(const QString& text);
};

class CameraDevices : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~CameraDevices() override = default;

    virtual QList<CameraDevice> videoInputs() const = 0;
    virtual CameraDevice defaultVideoInput() const = 0;
    // A capture of the device; null when the device cannot be opened.
    virtual std::unique_ptr<CameraCapture> open(const CameraDevice& device) = 0;

signals:
    void videoInputsChanged();
};

// The device layer in use; the platform's is made on first use. GUI thread.
std::shared_ptr<CameraDevices> cameraDevices();
// Puts another device layer in place (tests); null goes back to the
// platform's. Sources made before keep the layer they were made with.
void setCameraDevices(std::shared_ptr<CameraDevices> devices);

} // namespace tolv::media
