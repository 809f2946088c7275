// The HTTP API's request framing: the bytes a client sends on one
// connection, cut into reads. Only the framer runs; no server is started and
// no socket opened.

#include "api/gate/httpframer.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QStringList>

namespace {

using namespace tolv::http;

// The events of the framer over the reads, as the connection gate takes
// them: H head, C complete, U upgrade, R and the status for a refusal.
QStringList events(const QList<QByteArray>& reads)
{
    RequestFramer framer;
    QStringList names;
    for (const QByteArray& read : reads) {
        qsizetype offset = 0;
        for (;;) {
            const RequestFramer::Step step = framer.feed(QByteArrayView(read).sliced(offset));
            tolv::fuzz::check(step.used >= 0 && offset + step.used <= read.size(), "used past the end of a read");
            offset += step.used;
            if (step.event == RequestFramer::Event::NeedMore) {
                tolv::fuzz::check(offset == read.size(), "bytes left over without an event");
                break;
            }
            if (step.event == RequestFramer::Event::Head) {
                const RequestHead& head = framer.head();
                tolv::fuzz::check(!head.method.isEmpty() && !head.target.isEmpty(), "a head without method or target");
                tolv::fuzz::check(head.contentLength >= 0 && head.contentLength <= FramerLimits().maxBodyBytes,
                                  "a head with a length past the limit");
                tolv::fuzz::check(!(head.chunked && head.contentLength > 0), "a head both chunked and with a length");
                names << QStringLiteral("H");
            } else if (step.event == RequestFramer::Event::Complete) {
                names << QStringLiteral("C");
            } else if (step.event == RequestFramer::Event::Upgrade) {
                names << QStringLiteral("U");
                return names;
            } else {
                const int status = framer.refusalStatus();
                tolv::fuzz::check(status == 400 || status == 413 || status == 431 || status == 501,
                                  "a refusal without its status");
                tolv::fuzz::check(framer.feed(QByteArrayView("x")).event == RequestFramer::Event::Refused,
                                  "framing goes on after a refusal");
                names << QStringLiteral("R%1").arg(status);
                return names;
            }
        }
    }
    return names;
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
    const QList<QByteArray> reads = tolv::fuzz::readsOf(input, &sent);
    // The same events however the bytes are cut into reads.
    tolv::fuzz::check(events(reads) == events({sent}), "events depend on how the bytes were read");
    return 0;
}
