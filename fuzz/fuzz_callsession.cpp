// What reaches a call session from its host page and its guest: the input
// after the first byte is cut into lines; a line starting "g" is a guest's
// status message, "s" a guest's signalling, "j" a guest joining with the
// rest as its name, "l" the guest leaving, any other line a text the page
// posts (tolv::call::readPageMessage on the session's page). The first byte
// picks a call or a remote camera input, debug logging and whether the page
// is ready. The session, on a web host without a web engine and an audio
// engine that is not started, keeps a valid state and light, counts
// exactly the guest sound frames the reader finds, posts only JSON objects
// with a kind to its page, pauses the return picture only of a remote
// input, and on its end tells a guest still present {"t":"ended"} once.

#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "call/callhostprotocol.h"
#include "call/callsession.h"
#include "call/tests/fakewebhost.h"
#include "engine/model/inputitem.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    if (size == 0)
        return 0;
    const quint8 flags = data[0];
    const QString text = fuzz::text(data + 1, size - 1);

    // An engine of its own each time: a mixer that never mixes keeps the
    // rings of removed sources until its next block.
    test::ManualBlockClock clock;
    media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), clock.function());

    InputItem input;
    input.key = QUuid::createUuid();
    input.type = InputType::VideoCall;
    input.title = QStringLiteral("Call");
    input.call.password = QStringLiteral("abcd1234");
    const bool remote = flags & 1;
    if (remote) {
        input.call.remote = QStringLiteral("Camera");
        input.call.quality = QStringLiteral("720p");
        input.call.videoSource = QStringLiteral("None");
    }
    input.call.debugLogging = flags & 2;

    test::FakeWebHost* host = nullptr;
    call::SessionContext context;
    context.audio = &audio;
    context.makeWebHost = [&host](QObject* parent) -> platform::WebHost* {
        host = new test::FakeWebHost(parent);
        return host;
    };
    auto session = std::make_unique<call::CallSession>(input, context);
    fuzz::check(host != nullptr, "no web host");
    int ended = 0;
    QObject::connect(session.get(), &call::CallSession::dropGuest, [&ended](int, const QJsonObject& last) {
        fuzz::check(last == call::endedMessage(), "a guest dropped without {\"t\":\"ended\"}");
        ++ended;
    });
    if (flags & 4)
        host->ready();

    quint64 frames = 0;
    std::vector<float> pcm;
    int nextGuest = 1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString rest = line.mid(1);
        if (line.startsWith(QLatin1Char('g'))) {
            session->guestStatus(QJsonDocument::fromJson(rest.toUtf8()).object());
        } else if (line.startsWith(QLatin1Char('s'))) {
            session->guestSignal(QJsonDocument::fromJson(rest.toUtf8()).object());
        } else if (line.startsWith(QLatin1Char('j'))) {
            session->guestJoined(nextGuest++, rest);
        } else if (line.startsWith(QLatin1Char('l'))) {
            session->guestLeft(session->guestId());
        } else {
            const call::PageMessage read = call::readPageMessage(line, pcm);
            if (read.kind == call::PageMessageKind::Pcm)
                frames += quint64(read.frames);
            host->page(line);
        }
        const CallRuntime& runtime = session->runtime();
        fuzz::check(int(runtime.state) >= 0 && int(runtime.state) <= 5, "a state out of range");
        fuzz::check(int(runtime.quality) >= 0 && int(runtime.quality) <= 3, "a light out of range");
        fuzz::check(runtime.state == CallState::Connected || (runtime.video.isEmpty() && runtime.rttMs == -1),
                    "statistics outside a connected call");
        fuzz::check(remote || !session->returnPaused(), "a call's return paused");
    }
    fuzz::check(session->framesReceived() == frames, "guest sound frames miscounted");
    for (const QString& posted : host->posted) {
        const QJsonDocument document = QJsonDocument::fromJson(posted.toUtf8());
        fuzz::check(document.isObject() && document.object().value(QLatin1String("t")).isString(),
                    "a page message without a kind");
    }
    QCoreApplication::processEvents();
    const bool guest = session->guestId() != 0;
    session.reset();
    fuzz::check(ended == (guest ? 1 : 0), "the end told the guest wrongly");
    return 0;
}
