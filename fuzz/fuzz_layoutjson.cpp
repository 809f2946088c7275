// The layout JSON reader (an input's layout as stored in presets): a refused
// object leaves the caller's layout as it was and gives one of the reader's
// messages; a read layout keeps its limits, and once written and read again
// it reads back the same and writes out the same.

#include "fuzz/fuzzsupport.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/layout/layoutpresets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>

namespace {

using namespace tolv::news;

bool knownRefusal(const QString& error)
{
    static const QStringList fixed{
        QStringLiteral("Layout style must be bleed, card or margins."),
        QStringLiteral("marginsProfile must be auto, standard or tall."),
        QStringLiteral("Layout gap must be 0, 4, 8 or 16."),
        QStringLiteral("Framing must be MCU, MS or CU."),
        QStringLiteral("tagRule must be auto, always or timed."),
        QStringLiteral("A layout has at most 10 boxes."),
        QStringLiteral("Box role must be person, material or remote."),
        QStringLiteral("A box needs \"rect\": [x, y, w, h] in 1920x1080 pixels."),
    };
    return fixed.contains(error) || error.startsWith(QLatin1String("Unknown layout preset: "))
        || error.startsWith(QLatin1String("Unknown layout background: "));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!document.isObject())
        return 0;
    // What the caller held: not the defaults, with box states of its own.
    LayoutSettings before = newLayout(QStringLiteral("remote12"));
    before.boxStates = {BoxState{true, 12.0, true, false, 0.0}};
    LayoutSettings read = before;
    QString error;
    if (!layoutFromJson(document.object(), &read, &error)) {
        fuzz::check(read == before && read.boxStates == before.boxStates, "a refused layout changed the layout");
        fuzz::check(knownRefusal(error), "a refusal without one of its messages");
        return 0;
    }
    fuzz::check(layoutPreset(read.preset) && layoutPreset(read.preset)->id == read.preset, "a preset not in its own form");
    fuzz::check(validGap(read.gap), "a gap that is not allowed");
    fuzz::check(read.tagSeconds >= 1 && read.tagSeconds <= 600, "tag seconds beyond 1 to 600");
    fuzz::check(read.duration >= 0 && read.duration <= 10000, "a duration beyond 0 to 10000");
    fuzz::check(read.materialFade >= 0 && read.materialFade <= 10000, "a material fade beyond 0 to 10000");
    fuzz::check(read.boxes.size() <= 10, "more than 10 boxes");
    fuzz::check(read.boxStates.isEmpty(), "box states kept");
    for (const LayoutBox& box : read.boxes) {
        fuzz::check(box.rect.width() > 0.0 && box.rect.height() > 0.0, "a box without an area");
        fuzz::check(box.focusPoint.x() >= 0.0 && box.focusPoint.x() <= 1.0 && box.focusPoint.y() >= 0.0
                        && box.focusPoint.y() <= 1.0,
                    "a focus point outside the picture");
    }
    fuzz::check(!read.backgroundColour.isValid() || read.backgroundColour.alpha() == 255, "a background colour not opaque");

    // A focus point of a box that does not use it is not written, so the
    // first write is the form that must hold from then on.
    const QJsonObject written = layoutToJson(read);
    LayoutSettings again;
    fuzz::check(layoutFromJson(written, &again, &error), "a written layout did not read");
    LayoutSettings third;
    fuzz::check(layoutFromJson(layoutToJson(again), &third, &error), "a rewritten layout did not read");
    fuzz::check(third == again, "a written layout read back otherwise");
    fuzz::check(layoutToJson(again) == written, "a written layout wrote out otherwise");
    return 0;
}
