// The preset file reader: a preset document as shared between machines, read
// with the sections of the areas the application has (video, extras, data
// sources, calls, the AI camera, live pen).
// A refused document leaves the caller's production as it was and says why;
// a read production written out reads back and writes out the same.
// Writing an output configuration or a data source's key reaches the secret
// store, which here lives in a temporary folder.

#include "ai/aipreset.h"
#include "call/area/callsarea.h"
#include "datasources/presetdatasources.h"
#include "engine/preset/presetxml.h"
#include "extras/extrasarea.h"
#include "fuzz/fuzzsupport.h"
#include "livepen/livepenarea.h"
#include "video/videopreset.h"

#include <QtCore/QCoreApplication>

namespace {

using namespace tolv;

// What the caller held before the read: not the default production, so a
// reader that resets its output on failure is caught.
PresetData* before = nullptr;

const video::PresetSection videoSection;
const extras::PresetSection extrasSection;
const datasources::PresetSection dataSourcesSection;
const call::PresetSection callSection;
const ai::PresetSection aiSection;
const livepen::PresetSection livePenSection;
const preset::Sections sections{&videoSection, &extrasSection, &dataSourcesSection, &callSection, &aiSection,
                                &livePenSection};

bool knownRefusal(const QString& error)
{
    return error == QLatin1String("Not an ZEVO preset file.")
        || error.startsWith(QLatin1String("Unsupported preset version "))
        || error.startsWith(QLatin1String("Unknown input type: "))
        || error.startsWith(QLatin1String("Preset file is damaged: "));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    before = new PresetData;
    before->width = 1280;
    before->height = 720;
    before->frameRate = 50;
    InputItem item;
    item.key = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    item.type = InputType::Colour;
    item.title = QStringLiteral("Backdrop");
    before->inputs.append(item);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PresetData read = *before;
    QString error;
    if (!preset::read(fuzz::bytes(data, size), &read, &error, sections)) {
        fuzz::check(read == *before, "a refused document changed the production");
        fuzz::check(knownRefusal(error), "a refusal without one of its messages");
        return 0;
    }
    // The reader takes some attributes for every input that the writer keeps
    // only for the types that use them, so the first round may drop values
    // the production never uses; from then on the value stays as it is.
    const QByteArray written = preset::write(read, sections);
    PresetData again = *before;
    fuzz::check(preset::read(written, &again, &error, sections), "a written production is refused");
    const QByteArray rewritten = preset::write(again, sections);
    fuzz::check(rewritten == written, "writing is not stable");
    PresetData third = *before;
    fuzz::check(preset::read(rewritten, &third, &error, sections), "a rewritten production is refused");
    fuzz::check(third == again, "a written production reads back different");
    return 0;
}
