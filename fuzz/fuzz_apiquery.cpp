// The function query of the HTTP and TCP APIs: the text after "?". Only the
// parser runs; no server is started and no socket opened.

#include "api/gate/apiquery.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    bool hasFunction = true;
    const FunctionCall call = functionCallFromQuery(fuzz::text(data, size), &hasFunction);
    fuzz::check(call.origin == Origin::External, "origin is not External");
    fuzz::check(hasFunction || call.function.isEmpty(), "function set without a function key");
    return 0;
}
