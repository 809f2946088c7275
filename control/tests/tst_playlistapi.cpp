// The play list driven over the HTTP API, as other programs drive it: the
// real server on loopback on a free port, an engine with the control area.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "control/controlarea.h"
#include "engine/tests/enginefixture.h"

#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Starts a real ApiServer on an engine in the same process, sends the play list functions as HTTP
// requests and checks both the reply and the engine state behind it. Served builds each request
// and waits for its reply, and the test then reads the engine directly. The steps of overHttp
// build on one another: a refused start, an item added, a running list that refuses a new one,
// then a stop after which the new list is accepted.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

struct Served : Rig {
    // Built after the Rig base that holds the engine and destroyed before it, so the server never
    // outlives its engine.
    ApiServer server{engine};

    Reply call(const QString& function, const QString& value = QString(), const QString& input = QString())
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        if (!input.isEmpty())
            query.addQueryItem(QStringLiteral("Input"), input);
        // Value is sent even when empty, while an empty Input is left out of the query.
        query.addQueryItem(QStringLiteral("Value"), value);
        return httpRequest(server.port(), "/api/?" + query.toString(QUrl::FullyEncoded).toUtf8());
    }
};

} // namespace

class PlayListApiTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void overHttp()
    {
        Served s;
        QString error;
        QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
        QVERIFY(s.server.port() != 0);
        const QUuid colour = s.add(QStringLiteral("Colour"), InputType::Colour);

        Reply reply = s.call(QStringLiteral("StartPlayList"));
        // A refusal comes back as status 500 with the engine's message as the plain body.
        QCOMPARE(reply.status, 500);
        QCOMPARE(reply.body, QByteArray("The play list is empty."));
        QCOMPARE(s.engine.state().playLists.size(), 1);
        QCOMPARE(s.engine.state().playLists[0].name, QStringLiteral("Default"));

        reply = s.call(QStringLiteral("PlayListAddItem"), QString(), colour.toString(QUuid::WithoutBraces));
        QCOMPARE(reply.status, 200);
        reply = s.call(QStringLiteral("StartPlayList"));
        QCOMPARE(reply.status, 200);
        QVERIFY(s.engine.state().playListRunning);
        QCOMPARE(s.engine.state().program, colour);
        reply = s.call(QStringLiteral("PlayListNew"));
        QCOMPARE(reply.status, 500);
        QCOMPARE(reply.body, QByteArray("The play list is running."));
        QCOMPARE(s.engine.state().playLists.size(), 1);

        QCOMPARE(s.call(QStringLiteral("StopPlayList")).status, 200);
        QVERIFY(!s.engine.state().playListRunning);
        reply = s.call(QStringLiteral("PlayListNew"));
        QCOMPARE(reply.status, 200);
        QCOMPARE(s.engine.state().playLists.size(), 2);
        // A new list becomes the current one at once; its generated name counts the one list
        // already there, hence PlayList2.
        QCOMPARE(s.engine.state().currentPlayList, 1);
        QCOMPARE(s.engine.state().playLists[1].name, QStringLiteral("PlayList2"));
    }
};

QTEST_GUILESS_MAIN(PlayListApiTest)
#include "tst_playlistapi.moc"
