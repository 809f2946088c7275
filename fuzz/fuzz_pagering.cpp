// The audio ring messages a web page sends to the program ("id:sent:n:base64").

#include "fuzz/fuzzsupport.h"
#include "platform/web/webbridge.h"

#include <cstring>

// Offers the input as one ring message to three fresh buffers, then checks which memory changed.
// Buffers are rebuilt for each input, so no counter carries over from an earlier run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using tolv::platform::web::SharedBuffers;
    SharedBuffers buffers;
    // Ids 1 (the program's ring), 2 (the page's ring of 8 frames), 3 (a plain
    // page-writable buffer).
    buffers.create(64 + 8 * 8, QStringLiteral("{\"frames\":8}"), false);
    void* page = buffers.create(64 + 8 * 8, QStringLiteral("{\"frames\":8}"), true)->memory;
    void* plain = buffers.create(64 + 8 * 8, QString(), true)->memory;
    // A deep copy of all 64 + 8 * 8 = 128 bytes, compared after accepted and refused messages
    // alike.
    const QByteArray before(static_cast<const char*>(plain), 128);
    const QString message = tolv::fuzz::text(data, size);
    const bool accepted = buffers.acceptPageRing(message);
    tolv::fuzz::check(std::memcmp(before.constData(), plain, 128) == 0, "a plain buffer was written");
    if (accepted) {
        const QStringList parts = message.split(QLatin1Char(':'));
        tolv::fuzz::check(parts.size() == 4 && parts[0].toInt() == 2, "a message for another buffer was taken");
        tolv::fuzz::check(parts[2].toUInt() <= 8, "more frames than the ring holds were taken");
        // The counter ends at sent plus n: 100 and 8 give 108. The sum is unsigned and wraps, so
        // 4294967295 and 2 give 1.
        tolv::fuzz::check(tolv::platform::web::ringCounter(page) == parts[1].toUInt() + parts[2].toUInt(),
                          "the counter does not follow the frames");
    }
    return 0;
}
