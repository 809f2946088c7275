// Stand-ins for the ONNX Runtime library that the loader's tests put in a
// candidate folder, one build of this file each:
// - FAKE_ORT_NO_ENTRY: a library without OrtGetApiBase;
// - FAKE_ORT_NO_API: OrtGetApiBase whose GetApi offers no table;
// - FAKE_ORT_NO_ENV: a table whose environment cannot be made.

#include "ai/vision/ortapi.h"

using namespace tolv::vision::ort::abi;

#if defined(FAKE_ORT_NO_ENTRY)

extern "C" __attribute__((visibility("default"))) int fakeOrtSomethingElse()
{
    return 1;
}

#else

// The status is the library's own type: here just its message.
struct tolv::vision::ort::abi::OrtStatus {
    const char* message;
};

namespace {

OrtStatus envFailure{"no environment in this build"};

const char* errorMessage(const OrtStatus* status)
{
    return status->message;
}

void releaseStatus(OrtStatus*) {}

Status createEnv(OrtLoggingFunction, void*, OrtLoggingLevel, const char*, OrtEnv**)
{
    return &envFailure;
}

const OrtApi* getApi(uint32_t version)
{
#if defined(FAKE_ORT_NO_API)
    (void)version;
    return nullptr;
#else
    static OrtApi table{};
    table.GetErrorMessage = errorMessage;
    table.ReleaseStatus = releaseStatus;
    table.CreateEnvWithCustomLogger = createEnv;
    return version == kApiVersion ? &table : nullptr;
#endif
}

const char* versionString()
{
    return "0.0-test";
}

const OrtApiBase base{getApi, versionString};

} // namespace

extern "C" __attribute__((visibility("default"))) const OrtApiBase* OrtGetApiBase()
{
    return &base;
}

#endif
