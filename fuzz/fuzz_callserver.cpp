// What a browser sends the guest web server besides the HTTP framing (which
// the httpframer target covers): the text of a guest's WebSocket message,
// read as JSON, and a request path, looked up among the built-in pages. A
// message is either one JSON object or nothing; a path names a page only
// when it is one of the routed paths.

#include "call/callserver.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QByteArray input = fuzz::bytes(data, size);

    QJsonObject message{{QStringLiteral("untouched"), true}};
    if (call::CallServer::readGuestMessage(input, &message)) {
        fuzz::check(QJsonDocument::fromJson(input).isObject(), "a message read that is no object");
        const QByteArray written = QJsonDocument(message).toJson(QJsonDocument::Compact);
        QJsonObject again;
        fuzz::check(call::CallServer::readGuestMessage(written, &again) && again == message,
                    "a message that does not read back");
    } else {
        fuzz::check(message.value(QStringLiteral("untouched")).toBool() && message.size() == 1,
                    "a refused message changed the output");
    }

    const QString path = fuzz::text(data, size);
    QString type = QStringLiteral("none");
    const QByteArray body = call::CallServer::page(path, &type);
    if (body.isEmpty()) {
        fuzz::check(type == QLatin1String("none"), "a type for a page that does not exist");
    } else {
        fuzz::check(path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1String("..")), "a page off the routes");
        fuzz::check(!type.isEmpty() && type != QLatin1String("none"), "a page without a type");
    }
    return 0;
}
