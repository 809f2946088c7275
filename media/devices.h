#pragma once
// The capture devices by name: cameras as the camera device layer lists
// them (media/cameradevices.h) and audio inputs as the multimedia framework
// does, looked up by the text an input or a call names them with.
//
// Threads: GUI thread (the device lists live there); findDevice itself
// keeps no state.

#include "media/cameradevices.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtMultimedia/QAudioDevice>

namespace tolv::media {

// The device a text names: empty or "default" (any case) give the system's
// default device; otherwise the first device, in list order, whose id as UTF-8
// text equals the trimmed text or whose description equals it without regard
// to case. A null device when none does.
CameraDevice findCamera(const QString& text);
QAudioDevice findAudioInput(const QString& text);

// The same look-up over any list of devices (values with id() and
// description()); a default-made Device when none matches.
template <class Device>
Device findDevice(const QList<Device>& devices, const Device& defaultDevice, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return defaultDevice;
    for (const Device& device : devices) {
        if (QString::fromUtf8(device.id()) == name || device.description().compare(name, Qt::CaseInsensitive) == 0)
            return device;
    }
    return Device();
}

} // namespace tolv::media
