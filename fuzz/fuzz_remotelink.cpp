// What the other system sends a Connect to Call input on its signalling
// WebSocket: each text message goes through tolv::call::readRemoteMessage
// on the link's thread, the one reading RemoteLink does before anything
// crosses to the GUI thread. The first byte picks the largest message read
// (small ones, so that the bound is reached, or the link's own 256 KiB);
// the rest, read as UTF-8 as the socket hands text over, is the message.
//
// A message read is within the bound, is the JSON object the text holds
// and has one of the signalling words as its "t"; written out it reads back
// the same. A text within the bound that is such an object is never
// refused.

#include "call/remotelink.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <limits>

namespace {

// The words Connect mode acts on, as the link's interface lists them.
bool signallingWord(const QJsonValue& type)
{
    static const char* const kWords[] = {"sdp", "ice", "chat", "joined", "error", "ended", "replaced"};
    if (!type.isString())
        return false;
    for (const char* word : kWords) {
        if (type.toString() == QLatin1String(word))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    if (size == 0)
        return 0;
    const quint8 first = data[0];
    const qint64 maxBytes = first >= 0x80 ? call::RemoteLink::Options{}.maxMessageBytes : qint64(first) * 8;
    const QString text = fuzz::text(data + 1, size - 1);
    const QByteArray utf8 = text.toUtf8();

    const std::optional<QJsonObject> message = call::readRemoteMessage(text, maxBytes);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    const bool signalling = error.error == QJsonParseError::NoError && document.isObject()
        && signallingWord(document.object().value(QLatin1String("t")));

    if (!message) {
        fuzz::check(qint64(utf8.size()) > maxBytes || !signalling, "a signalling message within the bound refused");
        return 0;
    }
    fuzz::check(qint64(utf8.size()) <= maxBytes, "a message read past the bound");
    fuzz::check(signalling, "a message read that is no signalling object");
    fuzz::check(*message == document.object(), "a message read that is not what the text holds");

    // Numbers may write out longer than they came, so the bound is lifted.
    const QString written = QString::fromUtf8(QJsonDocument(*message).toJson(QJsonDocument::Compact));
    const std::optional<QJsonObject> again = call::readRemoteMessage(written, std::numeric_limits<qint64>::max());
    fuzz::check(again && *again == *message, "a message that does not read back");
    return 0;
}
