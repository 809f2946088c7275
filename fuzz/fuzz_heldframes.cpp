// What the held-page process sends the program on their socket pair: the
// bytes after the first cut into reads of the length the first byte gives,
// taken as frames by tolv::platform::web::takeHeldFrame, each message read
// written out the same and read back the same (no socket).

#include "fuzz/fuzzsupport.h"
#include "platform/web/heldchannel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::platform::web;
    QByteArray sent;
    const QList<QByteArray> reads = tolv::fuzz::readsOf(tolv::fuzz::bytes(data, size), &sent);
    QByteArray pending;
    QByteArray taken;
    bool broken = false;
    for (const QByteArray& read : reads) {
        pending += read;
        for (;;) {
            HeldMessage message{HeldType::Back, 7, {"kept"}};
            bool carries = false;
            const QByteArray before = pending;
            const HeldFrame frame = takeHeldFrame(pending, &message, &carries);
            if (frame == HeldFrame::Partial) {
                tolv::fuzz::check(pending == before, "a part of a frame was taken");
                tolv::fuzz::check(message.page == 7 && message.fields == QList<QByteArray>{"kept"},
                                  "a part of a frame changed the message");
                break;
            }
            if (frame == HeldFrame::Broken) {
                broken = true;
                break;
            }
            tolv::fuzz::check(message.fields.size() <= kMaxHeldFields, "more fields than a message holds");
            const QByteArray again = heldFrame(message, carries);
            tolv::fuzz::check(before.startsWith(again), "a frame does not write out as it came");
            tolv::fuzz::check(pending == before.mid(again.size()), "the rest is not what followed the frame");
            HeldMessage back;
            tolv::fuzz::check(readHeldMessage(writeHeldMessage(message), &back) && back.type == message.type
                                  && back.page == message.page && back.fields == message.fields,
                              "a message does not read back the same");
            taken += again;
        }
        if (broken)
            break;
    }
    if (!broken)
        tolv::fuzz::check(taken + pending == sent, "bytes went missing between frames");
    return 0;
}
