/*
 * Keeps all bus devices in one "|"-joined settings text that each call splits afresh, so no parsed
 * copy can go stale. Reads and writes both go through busEntries, whose padding to seven entries
 * makes slot - 1 a valid index once the slot check has passed.
 */
#include "engine/model/audiobuses.h"

#include "engine/model/audiotypes.h"
#include "engine/settings/settings.h"

#include <QtCore/QStringList>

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
    // busEntries pads but doesn't shorten, so mid drops entries past the seventh here.
    QStringList entries = busEntries(settings).mid(0, kBuses);
    entries[slot - 1] = device.trimmed();
    settings.audio.busDevices = entries.join(QLatin1Char('|'));
}

bool audioBusEnabled(const Settings& settings, int slot)
{
    const QString device = audioBusDevice(settings, slot);
    return !device.isEmpty() && device.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

int defaultAudioBusSlot(const Settings& settings)
{
    // A negative slot becomes 0, which audioBusEnabled reports as off.
    return std::max(audioBusSlot(settings.audio.defaultBus), 0);
}

} // namespace tolv
