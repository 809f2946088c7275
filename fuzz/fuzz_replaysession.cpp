// The replay session file "replay-events.xml", as found in a session folder,
// and the same bytes as a preset file with the replay element's section.
// A refused file leaves the caller's session as it was and says why; a read
// session written out reads back and writes out the same.

#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "fuzz/fuzzsupport.h"
#include "replay/replaypreset.h"
#include "replay/sessionfile.h"

#include <QtCore/QCoreApplication>

#include <limits>

namespace {

using namespace tolv;

// What the caller held before the read: not the defaults, so a reader that
// resets its output on failure is caught.
ReplayState* before = nullptr;

const replay::PresetSection replaySection;
const preset::Sections sections{&replaySection};

bool knownRefusal(const QString& error)
{
    return error == QLatin1String("Not a replay session file.")
        || error.startsWith(QLatin1String("Replay session file is damaged: "));
}

void checkSessionFile(const QByteArray& bytes)
{
    ReplayState read = *before;
    QString error;
    if (!replay::readSessionFile(bytes, read, &error)) {
        fuzz::check(read == *before, "a refused session file changed the session");
        fuzz::check(knownRefusal(error), "a refusal without one of its messages");
        return;
    }
    fuzz::check(read.config == before->config, "reading a session file changed the configuration");
    fuzz::check(read.idDigits == 3 || read.idDigits == 4, "id digits outside 3 and 4");
    fuzz::check(read.preRoll >= 0 && read.preRoll <= 60 && read.postRoll >= 0 && read.postRoll <= 60,
                "a roll outside 0 to 60 seconds");
    for (const ReplayEventList& list : read.lists) {
        fuzz::check(list.selected.isEmpty(), "a selection was read");
        for (const ReplayEvent& event : list.events) {
            fuzz::check(event.speed <= 1.0, "a speed above 1");
            fuzz::check(event.id < read.nextEventId || event.id == std::numeric_limits<int>::max(),
                        "an event id not below the next id");
        }
    }
    // Speeds are written with six digits, so the first round may round
    // them; from then on the session stays as it is.
    const QByteArray written = replay::writeSessionFile(read);
    ReplayState again = *before;
    fuzz::check(replay::readSessionFile(written, again, &error), "a written session file is refused");
    const QByteArray rewritten = replay::writeSessionFile(again);
    fuzz::check(rewritten == written, "writing is not stable");
    ReplayState third = *before;
    fuzz::check(replay::readSessionFile(rewritten, third, &error), "a rewritten session file is refused");
    fuzz::check(third == again, "a written session file reads back different");
}

void checkPreset(const QByteArray& bytes)
{
    PresetData read;
    QString error;
    if (!preset::read(bytes, &read, &error, sections))
        return;
    const ReplayPresetPart part = replay::presetPart(read);
    if (part.hasReplay) {
        fuzz::check(part.channelMode == QLatin1String("A") || part.channelMode == QLatin1String("B")
                        || part.channelMode == QLatin1String("AB"),
                    "a channel mode outside A, B and AB");
        for (int camera : part.cameras)
            fuzz::check(camera >= 1 && camera <= kReplayCameras, "a channel camera outside 1 to 8");
        fuzz::check(part.config.buffer >= 1 && part.config.buffer <= 8, "a buffer outside 1 to 8 seconds");
    }
    const QByteArray written = preset::write(read, sections);
    PresetData again;
    fuzz::check(preset::read(written, &again, &error, sections), "a written preset is refused");
    fuzz::check(replay::presetPart(again) == part, "the replay element reads back different");
    fuzz::check(preset::write(again, sections) == written, "writing the preset is not stable");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    before = new ReplayState;
    before->active = true;
    before->config.folder = QStringLiteral("/session");
    before->nextEventId = 3;
    before->tags = {QStringLiteral("earlier")};
    before->lists[2].events.append(ReplayEvent{});
    before->lists[2].selected = {0};
    before->preRoll = 2;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    checkSessionFile(bytes);
    checkPreset(bytes);
    return 0;
}
