// What a client on loopback sends the program's proxy: a request head, read
// by parseProxyRequest; what it reads is written on with originHead, and the
// same bytes as a target's answer head through closingAnswerHead.

#include "fuzz/fuzzsupport.h"
#include "platform/net/proxyrequest.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::platform::net;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ProxyRequest request;
    request.method = "untouched";
    if (parseProxyRequest(bytes, &request)) {
        tolv::fuzz::check(request.port >= 1, "a target without a port");
        tolv::fuzz::check(!request.host.isEmpty(), "a target without a host");
        tolv::fuzz::check(request.host == request.host.toLower(), "a host not in lower case");
        tolv::fuzz::check(request.version == "HTTP/1.1" || request.version == "HTTP/1.0", "another version");
        if (!request.tunnel) {
            tolv::fuzz::check(request.path.startsWith('/'), "a path not in origin form");
            const QByteArray head = originHead(request);
            tolv::fuzz::check(head.endsWith("Connection: close\r\n\r\n"), "a head sent on without its close");
            tolv::fuzz::check(head.count("\r\n\r\n") == 1, "a head sent on with a blank line inside");
            // Read again, what was sent on has no proxy header.
            ProxyRequest again;
            tolv::fuzz::check(!parseProxyRequest(head, &again) || !again.tunnel, "an origin head read as a tunnel");
        }
    } else {
        tolv::fuzz::check(request.method == "untouched", "a refused request changed the output");
    }
    const QByteArray answer = closingAnswerHead(bytes);
    tolv::fuzz::check(answer.isEmpty() || answer.endsWith("Connection: close\r\n\r\n"), "an answer without its close");
    tolv::fuzz::check(answer.isEmpty() || answer.count("\r\n\r\n") == 1, "an answer with a blank line inside");
    return 0;
}
