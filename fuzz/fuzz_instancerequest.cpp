// The single-instance request line a second start sends to the running copy.

#include "fuzz/fuzzsupport.h"
#include "platform/instance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    namespace instance = platform::instance;
    const QByteArray line = fuzz::bytes(data, size);
    instance::Request request;
    const bool valid = instance::decode(line, &request);
    fuzz::check(valid == instance::decode(line, nullptr), "decode depends on its output pointer");
    if (!valid) {
        fuzz::check(request.files.isEmpty(), "a refused line filled the request");
        return 0;
    }
    fuzz::check(request.files.size() <= instance::kMaxFiles, "too many files accepted");
    for (const QString& file : request.files)
        fuzz::check(!file.isEmpty(), "empty file name accepted");

    // What the sender writes for the request is read back as a request, and
    // writing that again gives the same line.
    const QByteArray encoded = instance::encode(request);
    fuzz::check(encoded.endsWith('\n'), "request line without its line feed");
    instance::Request again;
    fuzz::check(instance::decode(encoded.chopped(1), &again), "an encoded request is refused");
    fuzz::check(instance::encode(again) == encoded, "encoding is not stable");
    return 0;
}
