// Layer positions JSON: the layers tab's import, layer templates and the
// SetLayerPositions function's value.

#include "fuzz/fuzzsupport.h"
#include "video/layerpositions.h"

// Feeds arbitrary text to the layer positions reader and checks both outcomes: a refusal must
// leave the caller's list alone and give a reason, while an accepted list must keep its limits and
// survive being written and read again.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::video;
    // Starts with an entry for layer 3, not empty, so a refused read that cleared the list would
    // be noticed.
    const NumberedPositions before{{3, defaultLayerPosition()}};
    NumberedPositions list = before;
    QString error;
    if (!positionsFromJson(fuzz::text(data, size), &list, &error)) {
        fuzz::check(list == before, "a failed read changed the list");
        fuzz::check(!error.isEmpty(), "a failed read gave no reason");
        return 0;
    }
    // An empty list passes straight through to the round trip below.
    for (const auto& [layer, position] : list) {
        fuzz::check(layer >= 1 && layer <= 10, "layer number out of range");
        fuzz::check(position.zoomX >= 0 && position.zoomX <= 5 && position.zoomY >= 0
                        && position.zoomY <= 5,
                    "zoom out of range");
        fuzz::check(position.cropX1 >= 0 && position.cropX2 <= 1, "crop out of range");
        fuzz::check(position.borderThickness >= 0 && position.borderRadius >= 0,
                    "negative border");
    }

    // What was read writes out and reads back to the same text.
    const QString written = positionsToJson(list);
    NumberedPositions again;
    fuzz::check(positionsFromJson(written, &again), "written positions do not read back");
    fuzz::check(again.size() == list.size(), "read back a different number of layers");
    // Compares text, not positions, so a value the first write rounds is accepted if the second
    // write repeats it.
    fuzz::check(positionsToJson(again) == written, "writing is not stable");
    return 0;
}
