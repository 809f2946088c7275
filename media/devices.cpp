#include "media/devices.h"

#include <QtMultimedia/QMediaDevices>

namespace tolv::media {

QCameraDevice findCamera(const QString& text)
{
    return findDevice(QMediaDevices::videoInputs(), QMediaDevices::defaultVideoInput(), text);
}

QAudioDevice findAudioInput(const QString& text)
{
    return findDevice(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), text);
}

} // namespace tolv::media
