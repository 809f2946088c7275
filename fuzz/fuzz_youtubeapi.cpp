// YouTube Data API answers as the service sends them: the input is a live
// chat page (an object with "items", or the items array itself) read into
// comment messages, and the body of an answer classified under a status
// and transport flag that the first byte picks. Every message read has an
// id and a known kind; only a success is classified None, every failure
// with an HTTP status carries a message.

#include "youtube/youtubeapi.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    tolv::fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::comments::youtube;
    const QByteArray input = fuzz::bytes(data, size);

    const QJsonDocument document = QJsonDocument::fromJson(input);
    const QJsonArray items =
        document.isArray() ? document.array() : document.object().value(QLatin1String("items")).toArray();
    bool ended = false;
    const QList<CommentMessage> messages = parseMessages(items, &ended);
    fuzz::check(messages.size() <= items.size(), "more messages than items");
    for (const CommentMessage& message : messages) {
        fuzz::check(!message.id.isEmpty(), "a message without an id");
        fuzz::check(message.kind != CommentMessage::Kind::Other, "a message of no known kind");
    }
    bool again = !ended;
    fuzz::check(parseMessages(items, &again) == messages && again == ended, "a page read twice reads differently");

    static const int statuses[] = {0, 200, 204, 401, 403, 404, 429, 500, 503};
    const quint8 first = input.isEmpty() ? 0 : quint8(input.at(0));
    const int status = statuses[first % (sizeof(statuses) / sizeof(statuses[0]))];
    const bool transport = (first & 0x80) != 0;
    const ApiError error = classify(status, input.mid(1), transport, transport ? QStringLiteral("transport") : QString());
    fuzz::check(error.httpStatus == status, "another status");
    fuzz::check((error.kind == ApiError::Kind::None) == (status >= 200 && status <= 299 && !transport),
                "a failure classified as success or the reverse");
    fuzz::check(status != 0 || error.kind == ApiError::Kind::None || error.kind == ApiError::Kind::Network,
                "no answer classified as an HTTP failure");
    fuzz::check(error.kind == ApiError::Kind::None || status == 0 || !error.message.isEmpty(),
                "a failure without a message");

    const QString text = fuzz::text(data, size);
    const qint64 time = parseTime(text);
    fuzz::check(time == 0 || parseTime(QDateTime::fromMSecsSinceEpoch(time, Qt::UTC).toString(Qt::ISODateWithMs)) == time,
                "a time that does not read back");
    fuzz::check(!hlFor(text).isEmpty(), "an empty language code");
    return 0;
}
