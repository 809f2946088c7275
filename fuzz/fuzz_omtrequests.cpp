// What an OMT sender reads from one receiver (tolv::omt::takeRequests): the
// bytes cut into reads, every whole frame's control text applied to the
// receiver's requests. Checks that the subscriptions only grow, the
// quality is one the texts can name, nothing is taken after the stream
// broke or ran past the cap, the bytes held stay within the cap and one
// read, and the requests do not depend on how the bytes were read. No
// socket is opened.

#include "fuzz/fuzzsupport.h"
#include "omt/omtsender.h"

namespace {

using tolv::fuzz::check;
using namespace tolv::omt;

struct Outcome {
    ReceiverRequests requests;
    RequestRead last = RequestRead::Nothing;
};

Outcome readAll(const QList<QByteArray>& reads)
{
    Outcome outcome;
    FrameReader reader;
    for (const QByteArray& read : reads) {
        const quint32 before = outcome.requests.subscriptions;
        outcome.last = takeRequests(reader, outcome.requests, read.constData(), read.size());
        const quint32 after = outcome.requests.subscriptions;
        check((after & before) == before && (after & ~7u) == 0, "subscriptions lost or out of range");
        const int quality = outcome.requests.quality;
        check(quality == 0 || quality == 1 || quality == 50 || quality == 100, "a quality no text names");
        check(reader.pendingSize() <= kMaxRequestBytes + read.size(), "more held than the cap and one read");
        // The sender closes the connection here; nothing more is read.
        if (outcome.last == RequestRead::Broken || outcome.last == RequestRead::TooLong)
            break;
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = tolv::fuzz::bytes(data, size);
    if (input.isEmpty())
        return 0;
    QByteArray sent;
    const Outcome cut = readAll(tolv::fuzz::readsOf(input, &sent));
    const Outcome whole = readAll({sent});
    // The cap may end a stream that is read in pieces sooner; otherwise the
    // same requests however the bytes came.
    if (cut.last != RequestRead::TooLong && whole.last != RequestRead::TooLong) {
        check(cut.requests.subscriptions == whole.requests.subscriptions && cut.requests.preview == whole.requests.preview
                  && cut.requests.tally == whole.requests.tally && cut.requests.quality == whole.requests.quality,
              "the requests depend on the reads");
    }
    return 0;
}
