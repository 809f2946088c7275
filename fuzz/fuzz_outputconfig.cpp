// The output configuration JSON, as found in settings, presets and
// streaming profiles. Reading and writing it may reach the secret store,
// which here lives in a temporary folder.

#include "fuzz/fuzzsupport.h"
#include "engine/settings/outputconfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const OutputConfig config = OutputConfig::fromJson(fuzz::text(data, size));
    // The stored form of what was read reads back to the same stored form.
    const QString written = config.toJson();
    fuzz::check(OutputConfig::fromJson(written).toJson() == written, "writing is not stable");
    return 0;
}
