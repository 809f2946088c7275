/*
 * Both look-ups ask for the device list and the default device at each call and leave the matching
 * to findDevice, keeping nothing in between.
 */
#include "media/devices.h"

#include <QtMultimedia/QMediaDevices>

namespace tolv::media {

CameraDevice findCamera(const QString& text)
{
    const std::shared_ptr<CameraDevices> devices = cameraDevices();
    return findDevice(devices->videoInputs(), devices->defaultVideoInput(), text);
}

QAudioDevice findAudioInput(const QString& text)
{
    return findDevice(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), text);
}

} // namespace tolv::media
