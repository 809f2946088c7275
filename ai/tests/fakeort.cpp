// Stand-ins for the ONNX Runtime library that the loader's tests put in a
// candidate folder, one build of this file each:
// - FAKE_ORT_NO_ENTRY: a library without OrtGetApiBase;
// - FAKE_ORT_NO_API: OrtGetApiBase whose GetApi offers no table;
// - FAKE_ORT_NO_ENV: a table whose environment cannot be made.
// Like the real library it knows nothing of the loader's declarations: its
// table is an array with entries at the runtime's documented places, so the
// loader reaching the wrong place shows here too.

#include <cstdint>

#if defined(FAKE_ORT_NO_ENTRY)

extern "C" __attribute__((visibility("default"))) int fakeOrtSomethingElse()
{
    return 1;
}

#else

namespace {

// Places in the function table of API version 24 (first entry 0).
constexpr int kGetErrorMessage = 2;
constexpr int kCreateEnvWithCustomLogger = 4;
constexpr int kReleaseStatus = 93;
constexpr int kEntries = 217;
constexpr uint32_t kApiVersion = 24;

struct Status {
    const char* message;
};

Status envFailure{"no environment in this build"};

const char* errorMessage(const Status* status)
{
    return status->message;
}

void releaseStatus(Status*) {}

Status* createEnv(void*, void*, int, const char*, void**)
{
    return &envFailure;
}

const void* getApi(uint32_t version)
{
#if defined(FAKE_ORT_NO_API)
    (void)version;
    return nullptr;
#else
    static void* table[kEntries] = {};
    table[kGetErrorMessage] = reinterpret_cast<void*>(errorMessage);
    table[kCreateEnvWithCustomLogger] = reinterpret_cast<void*>(createEnv);
    table[kReleaseStatus] = reinterpret_cast<void*>(releaseStatus);
    return version == kApiVersion ? table : nullptr;
#endif
}

const char* versionString()
{
    return "0.0-test";
}

struct ApiBase {
    const void* (*getApi)(uint32_t);
    const char* (*getVersionString)();
};

const ApiBase base{getApi, versionString};

} // namespace

extern "C" __attribute__((visibility("default"))) const ApiBase* OrtGetApiBase()
{
    return &base;
}

#endif
