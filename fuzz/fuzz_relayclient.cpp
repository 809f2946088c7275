// What a relay sends this computer: the input is cut into lines, each one
// text message of the relay to `tolv::call::RelayClient::onText` (welcomes,
// guests, guest messages, leaves, ICE lists, join codes, errors and the
// device messages), on a client with two wanted rooms, one of them with a
// join code. The client keeps its promises: a guest is admitted only to a
// wanted room with a number above 0, messages and leaves come only for
// admitted guests, join codes exist only for code rooms and are trimmed and
// upper-case, and renewals fall within a day.

#include "call/relayclient.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QString text = fuzz::text(data, size);
    const QDateTime clock(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

    call::RelayClient client;
    client.setTimeSource([&clock] { return clock; });
    client.setCodeRooms({{QStringLiteral("room1"), QStringLiteral("call")}});
    client.setRooms({{QStringLiteral("room1"), QStringLiteral("pass1")}, {QStringLiteral("room2"), QStringLiteral("pass2")}});

    QSet<int> present;
    QObject::connect(&client, &call::RelayClient::guestJoined, [&](const call::RelayGuest& guest) {
        fuzz::check(guest.id > 0, "a guest numbered 0 or below");
        fuzz::check(guest.room == QLatin1String("room1") || guest.room == QLatin1String("room2"),
                    "a guest admitted to a room nobody wants");
        present.insert(guest.id);
    });
    QObject::connect(&client, &call::RelayClient::guestMessage, [&](int id, const QJsonObject&) {
        fuzz::check(present.contains(id), "a message for a guest that is not admitted");
    });
    QObject::connect(&client, &call::RelayClient::guestLeft, [&](int id) {
        fuzz::check(present.remove(id), "a leave for a guest that is not admitted");
    });

    for (const QString& line : text.split(QLatin1Char('\n'))) {
        client.onText(line);
        for (auto it = client.codes().cbegin(); it != client.codes().cend(); ++it) {
            fuzz::check(it.key() == QLatin1String("room1"), "a join code for a room without codes");
            const QString& code = it.value().code;
            fuzz::check(code == code.trimmed().toUpper(), "a join code not trimmed and upper-case");
        }
        const int delay = client.codeTimerMs();
        fuzz::check(delay <= 86400000, "a code renewal more than a day away");
    }
    return 0;
}
