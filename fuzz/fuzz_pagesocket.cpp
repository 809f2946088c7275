// What a page (or anything else on loopback) sends the web hosts' socket:
// the request head of an upgrade, then client frames and the reads they
// carry. The first byte chooses which part the rest goes to.

#include "fuzz/fuzzsupport.h"
#include "platform/web/pagesocket.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::platform::web;
    if (size < 1)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        SocketRequest request;
        if (parseSocketRequest(bytes, &request)) {
            const QByteArray token = upgradeToken(request);
            tolv::fuzz::check(token.isEmpty() || token.size() == 32, "a token of another length");
            tolv::fuzz::check(token.isEmpty() || request.method == "GET", "an upgrade that is no GET");
            hostNamesLoopback(request.host, 8080);
        }
        return 0;
    }
    // Frames fed in two pieces at a point the second byte chooses.
    SocketFrames frames;
    std::vector<SocketFrames::Message> messages;
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(uchar(bytes.at(0))) % (bytes.size() + 1);
    const bool first = frames.feed(bytes.first(cut), &messages);
    const bool second = frames.feed(bytes.sliced(cut), &messages);
    tolv::fuzz::check(first || !second, "frames read after a refused one");
    for (const SocketFrames::Message& message : messages) {
        tolv::fuzz::check(message.payload.size() <= 125, "a payload over the bound");
        SocketRead read;
        if (message.opcode == 1 && parseSocketRead(message.payload, &read))
            tolv::fuzz::check(read.id >= 0 && read.offset >= 0 && read.length >= 0, "a negative read");
    }
    return 0;
}
