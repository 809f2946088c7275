#include "media/devices.h"

#include <QtMultimedia/QMediaDevices>

namespace tolv::media {

namespace {

template <class Device>
Device findIn(const QList<Device>& devices, const Device& fallback, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return fallback;
    for (const Device& device : devices) {
        if (QString::fromUtf8(device.id()) == name || device.description().compare(name, Qt::CaseInsensitive) == 0)
            return device;
    }
    return Device();
}

} // namespace

QCameraDevice findCamera(const QString& text)
{
    return findIn(QMediaDevices::videoInputs(), QMediaDevices::defaultVideoInput(), text);
}

QAudioDevice findAudioInput(const QString& text)
{
    return findIn(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), text);
}

} // namespace tolv::media
