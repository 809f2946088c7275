#include "audio/startup_audio.h"

#include "engine/settings/settings.h"

#include <QStringList>

namespace tolv {

namespace {
constexpr int kBuses = 7;

QStringList busEntries(const Settings& settings)
{
    QStringList entries = settings.audio.busDevices.split(QLatin1Char('|'));
    while (entries.size() < kBuses)
        entries.append(QString());
    return entries;
}
} // namespace

QString audioBusDevice(const Settings& settings, int slot)
{
    if (slot < 1 || slot > kBuses)
        return QString();
    return busEntries(settings).at(slot - 1).trimmed();
}

void setAudioBusDevice(Settings& settings, int slot, const QString& device)
{
    if (slot < 1 || slot > kBuses)
        return;
    QStringList entries = busEntries(settings).mid(0, kBuses);
    entries[slot - 1] = device.trimmed();
    settings.audio.busDevices = entries.join(QLatin1Char('|'));
}

namespace media {

AudioEngine::AudioEngine(QObject* parent) : QObject(parent) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::start(const QString& outputDevice)
{
    outputDevice_ = outputDevice;
}

} // namespace media
} // namespace tolv

#include "moc_startup_audio.cpp"
