// What guests send the call service: the input is cut into lines, each a
// guest's message as JSON text; the line's first character picks the guest
// ("1" to "4" guests of the guest server, "-" the relay's guest 1, "r" the
// relay admitting its guest 2 to the first call's room with the rest as its
// name, "x" guest 1 leaving). The service, on an engine with two calls
// (the second shares the first's password), a remote camera on the LAN and
// one on the relay, sessions on web hosts without a web engine and a relay
// that sends nothing, keeps its promises: a guest is admitted only to a
// session whose guest it is, every name holds at most 40 characters and is
// never blank, every chat line at most 2000 and one line (no control
// character or line break), the history at most 500, and every admitted
// guest's session exists.

#include "call/callservice.h"
#include "call/callsession.h"
#include "call/relayclient.h"
#include "call/tests/callrig.h"
#include "call/tests/fakewebhost.h"
#include "engine/model/inputitem.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::test::installCallsArea();
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QString text = fuzz::text(data, size);

    test::CallDesk desk;
    Settings settings = desk.engine.settings();
    settings.call.lanEnabled = true;
    desk.engine.setSettings(settings);
    call::ServiceParts parts;
    parts.makeWebHost = [](QObject* parent) { return new test::FakeWebHost(parent); };
    call::CallService service(desk.engine, nullptr, nullptr, nullptr, nullptr, parts);
    const QUuid first = desk.add(QStringLiteral("VideoCall|Password=abcd1234"));
    const QUuid second = desk.add(QStringLiteral("VideoCall|Password=efgh5678"));
    if (InputItem* item = desk.context.mutableInput(second)) {
        item->call.password = QStringLiteral("abcd1234");
        desk.context.inputsDirty();
    }
    desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=Lan"));
    desk.add(QStringLiteral("RemoteScreen|Token=tok67890|Network=External"));
    fuzz::check(service.sessionCount() == 4, "a call input without a session");

    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        const QChar pick = line.at(0);
        const QString rest = line.mid(1);
        const QJsonObject message = QJsonDocument::fromJson(rest.toUtf8()).object();
        if (pick >= QLatin1Char('1') && pick <= QLatin1Char('4')) {
            service.onGuestMessage(pick.digitValue(), message);
        } else if (pick == QLatin1Char('-')) {
            service.onGuestMessage(-1, message);
        } else if (pick == QLatin1Char('r')) {
            call::RelayGuest guest;
            guest.id = 2;
            guest.room = service.rooms().key(first);
            guest.name = rest;
            guest.resumed = rest.startsWith(QLatin1Char('~'));
            service.onRelayGuest(guest);
        } else if (pick == QLatin1Char('x')) {
            service.onGuestLeft(1);
        }
        for (auto it = service.admittedGuests().cbegin(); it != service.admittedGuests().cend(); ++it) {
            const call::CallSession* session = service.session(it.value());
            fuzz::check(session != nullptr, "a guest admitted to no session");
            fuzz::check(session->guestId() == it.key(), "a guest admitted that is not its session's guest");
            const QString name = service.guestName(it.key());
            fuzz::check(!name.trimmed().isEmpty() && name.size() <= 40, "a guest name out of bounds");
        }
        fuzz::check(service.chatHistory().size() <= call::CallService::kMaxChatLines, "a chat history too long");
        for (const call::ChatLine& chat : service.chatHistory()) {
            fuzz::check(chat.notice || chat.text.size() <= call::CallService::kMaxChatText, "a chat line too long");
            fuzz::check(call::CallService::oneLine(chat.text) == chat.text
                            && call::CallService::oneLine(chat.sender) == chat.sender,
                        "a chat line of more than one line");
        }
    }
    return 0;
}
