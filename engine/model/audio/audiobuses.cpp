/*
 * Reads and writes single bus entries inside two "|"-joined setting texts. Each read splits the
 * whole text again and pads it to seven entries, so a short or empty setting still yields an entry
 * for each bus. The setters split the same way, cut to seven, replace one entry and join the list
 * back into the caller's settings. Nothing is cached between calls.
 */
#include "engine/model/audio/audiobuses.h"

#include "engine/model/audio/audiotypes.h"
#include "engine/settings/settings.h"

#include <algorithm>

namespace tolv {

namespace {

const QString& stereoPair()
{
    static const QString pair = QStringLiteral("1 + 2");
    return pair;
}

// The entries of a per-bus list, padded with empty entries to seven; entries
// after the seventh are kept (readers ignore them, writers cut them).
QStringList busEntries(const QString& text)
{
    // Splitting an empty text gives one empty entry, so six more are appended.
    QStringList entries = text.split(QLatin1Char('|'));
    while (entries.size() < kAudioBuses)
        entries.append(QString());
    return entries;
}

QString busEntry(const QString& text, int slot)
{
    if (slot < 1 || slot > kAudioBuses)
        return QString();
    return busEntries(text).at(slot - 1).trimmed();
}

} // namespace

QString audioBusDevice(const Settings& settings, int slot)
{
    return busEntry(settings.audio.busDevices, slot);
}

void setAudioBusDevice(Settings& settings, int slot, const QString& device)
{
    if (slot < 1 || slot > kAudioBuses)
        return;
    // The cut drops surplus entries for good; the other entries are written back untrimmed.
    QStringList entries = busEntries(settings.audio.busDevices).mid(0, kAudioBuses);
    entries[slot - 1] = device.trimmed();
    settings.audio.busDevices = entries.join(QLatin1Char('|'));
}

QString audioBusChannels(const Settings& settings, int slot)
{
    const QString channels = busEntry(settings.audio.busChannels, slot);
    return channels.isEmpty() ? stereoPair() : channels;
}

void setAudioBusChannels(Settings& settings, int slot, const QString& channels)
{
    if (slot < 1 || slot > kAudioBuses)
        return;
    QStringList entries = busEntries(settings.audio.busChannels).mid(0, kAudioBuses);
    // Blanks are filled before the slot itself is written, so an empty text given for this slot
    // stays empty and reads back as "1 + 2".
    for (QString& entry : entries) {
        if (entry.trimmed().isEmpty())
            entry = stereoPair();
    }
    entries[slot - 1] = channels.trimmed();
    settings.audio.busChannels = entries.join(QLatin1Char('|'));
}

bool audioBusEnabled(const Settings& settings, int slot)
{
    const QString device = audioBusDevice(settings, slot);
    return !device.isEmpty() && device.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

int defaultAudioBusSlot(const Settings& settings)
{
    // An unknown name gives -1, which is raised to 0, the master.
    return std::max(audioBusSlot(settings.audio.defaultBus), 0);
}

QStringList audioOutputChannelChoices()
{
    constexpr int kChannels = 32;
    QStringList choices;
    choices.reserve(kChannels / 2 + kChannels);
    for (int first = 1; first < kChannels; first += 2)
        choices.append(QStringLiteral("%1 + %2").arg(first).arg(first + 1));
    for (int channel = 1; channel <= kChannels; ++channel)
        choices.append(QString::number(channel));
    return choices;
}

} // namespace tolv
