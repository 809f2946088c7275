// The vision status page: the document without a service or manager, its
// keys, values and rounding for framed and merely analysed inputs, the
// subjects with and without a face, the states, and the page on the HTTP
// API with its access check.
#include "ai/aicameraarea.h"
#include "ai/tests/visionfakes.h"
#include "ai/vision/visionpage.h"
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/tests/enginefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tolv;
using namespace tolv::vision;
using namespace tolv::vision::test;

namespace {

void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); },
    });
}

// QJsonObject keeps its keys sorted, so the compact bytes are the same for equal documents and can
// be compared with a literal. Whole numbers print without decimals: 0.0 comes out as 0.
QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A missing key or a value that is no object gives an empty list. The names come back in
// alphabetical order, so the expected lists below must be written that way too.
QStringList keysOf(const QJsonValue& v)
{
    return v.toObject().keys();
}

// A person without a face at (0.123456, 0.000025), and one with a face.
Detections twoPeople()
{
    // The face's box starts at x 0.71 once shifted, right of the first body's edge at 0.123456 +
    // 0.3 = 0.423456. It can therefore belong to the second person only, and the first stays
    // faceless.
    Detections d;
    d.persons.append(Person{QRectF(0.123456, 2.5e-5, 0.3, 0.6), 0.9f});
    const Detections face = shifted(faceLeft(), 0.45);
    d.persons.append(face.persons.first());
    d.faces.append(face.faces.first());
    return d;
}

// Inputs 1 "Cam" (AI camera on), 2 "Still" (analysed by hand, AI camera
// off) and 3 "Other" (neither); the service, the manager and the page.
struct Rig : tolv::test::Rig {
    // Shared with the analyser factory, so a test can still set detections and durations after the
    // service has been given the factory.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    // The three inputs are added in the order of these members, which gives them the numbers 1, 2
    // and 3 that the tests and the dispatched commands use.
    QUuid cam = add(QStringLiteral("Cam"), InputType::Image);
    QUuid still = add(QStringLiteral("Still"), InputType::Image);
    QUuid other = add(QStringLiteral("Other"), InputType::Image);
    // Declared before the manager, which is built on a reference to it and has to be destroyed
    // first.
    VisionService service;
    std::unique_ptr<AiCameraManager> manager;
    // Read by the frame source at each request; once false, the source hands out null images and
    // no further analysis starts.
    bool pictures = true;

    Rig()
    {
        // The clock is held before anything is queued, so ages and durations come out as exact
        // numbers. The hold is static, not part of this rig's service, so the destructor has to
        // lift it or it would reach into the next test.
        VisionService::holdClock(1000);
        service.setAnalyzerFactory(scriptedFactory(script));
        service.setFrameSource([this](const QUuid&) { return pictures ? picture(640, 360) : QImage(); }, nullptr);
        item(cam).aiCamera.enabled = true;
        manager = std::make_unique<AiCameraManager>(engine, service);
    }
    ~Rig()
    {
        // The manager refers to both the engine and the service, so it goes while they still
        // exist.
        manager.reset();
        VisionService::holdClock(-1);
    }
    // Both inputs analysed once (taking 7 ms), read 250 ms later; no
    // picture comes after that.
    void analyse()
    {
        // Detections and durations are set before the first tick, since that tick already queues
        // the pictures. There is one duration for each of the two analyses.
        script->set(twoPeople());
        script->setTook({7, 7});
        // The manager asks for analyses of "Cam" because its AI camera is on; "Still" has to be
        // registered by hand.
        service.setAnalysed(still, 5);
        AiCameraManagerTest::tick(*manager, 0.1);
        QVERIFY(service.waitIdle(5000));
        // Switched off after the wait and before the next tick. Another picture would be analysed
        // too, and the frame's sequence would no longer be 1.
        pictures = false;
        // Counted from the clock's present value, as the two analyses have moved it on from 1000
        // to 1014; the reading is then at 1264.
        VisionService::holdClock(VisionService::nowMs() + 250);
        // The first tick ran before there were results; this one lets the manager act on them and
        // reach "Tracking".
        AiCameraManagerTest::tick(*manager, 0.1);
    }
    QJsonObject doc() const { return visionJson(engine, &service, manager.get()); }
};

// Gives the first input of that title, or an empty object when the page does not list it, so
// isEmpty() serves as the test for absence.
QJsonObject inputNamed(const QJsonObject& doc, const QString& title)
{
    for (const QJsonValue& v : doc.value("inputs").toArray()) {
        if (v.toObject().value("title").toString() == title)
            return v.toObject();
    }
    return QJsonObject();
}

} // namespace

class TestVisionPage : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase() { }
    void emptyDocument();
    void keysValuesAndRounding();
    void states();
    void serviceStates();
    void overHttp();
};

// An input with its AI camera off and no analyses is not listed, and there is no "error" key as
// long as nothing has failed. The same bytes are expected with and without a service, so an idle
// service reports itself as not available.
void TestVisionPage::emptyDocument()
{
    const QByteArray empty = R"({"available":false,"backend":"","busyPercent":0,"cpuPercent":0,"inputs":[],"msPerFrame":0})";
    tolv::test::Rig bare;
    bare.add(QStringLiteral("Blank"));
    QCOMPARE(compact(visionJson(bare.engine, nullptr, nullptr)), empty);
    // With a service and a manager that have nothing to do yet.
    VisionService service;
    AiCameraManager manager(bare.engine, service);
    QCOMPARE(compact(visionJson(bare.engine, &service, &manager)), empty);
}

// Follows one document through its levels: the page, the framed input, its frame and its subjects.
// Then the same rig is read without the manager and without the service, to show which part
// supplies which keys.
void TestVisionPage::keysValuesAndRounding()
{
    Rig rig;
    rig.analyse();
    const QJsonObject doc = rig.doc();
    QCOMPARE(keysOf(doc), (QStringList{"available", "backend", "busyPercent", "cpuPercent", "inputs", "msPerFrame"}));
    QCOMPARE(doc.value("available").toBool(), true);
    QCOMPARE(doc.value("backend").toString(), QStringLiteral("Scripted"));
    const QJsonArray inputs = doc.value("inputs").toArray();
    QCOMPARE(inputs.size(), 2);

    const QJsonObject cam = inputs.at(0).toObject();
    QCOMPARE(keysOf(cam), (QStringList{"aiCamera", "frame", "key", "number", "subjects", "title"}));
    QCOMPARE(cam.value("number").toInt(), 1);
    QCOMPARE(cam.value("key").toString(), rig.cam.toString(QUuid::WithoutBraces));
    QCOMPARE(cam.value("title").toString(), QStringLiteral("Cam"));
    const QJsonObject camera = cam.value("aiCamera").toObject();
    QCOMPARE(keysOf(camera), (QStringList{"active", "enabled", "limited", "mode", "onAir", "paused", "reason", "shot",
                                          "state", "trackId", "zoom"}));
    QCOMPARE(camera.value("active").toBool(), true);
    QCOMPARE(camera.value("enabled").toBool(), true);
    QCOMPARE(camera.value("mode").toString(), QStringLiteral("Digital"));
    QCOMPARE(camera.value("shot").toString(), QStringLiteral("Bust"));
    QCOMPARE(camera.value("state").toString(), QStringLiteral("Tracking"));
    QCOMPARE(camera.value("paused").toBool(), false);
    QCOMPARE(camera.value("reason").toString(), QString());
    QCOMPARE(camera.value("onAir").toBool(), false);
    // Track ids start at 1. Which of the two people is followed is left open here.
    QVERIFY(camera.value("trackId").toInt() >= 1);
    const double zoom = camera.value("zoom").toDouble();
    // The zoom depends on the framing, so the expected value is taken from the manager and rounded
    // to four decimals, as 1.23456 would become 1.2346.
    QCOMPARE(zoom, std::round(rig.manager->status(rig.cam).zoom * 10000) / 10000);

    const QJsonObject frame = cam.value("frame").toObject();
    QCOMPARE(keysOf(frame), (QStringList{"ageMs", "height", "inferenceMs", "sequence", "width"}));
    // One picture was analysed: the second tick found the source empty.
    QCOMPARE(frame.value("sequence").toInt(), 1);
    QCOMPARE(frame.value("width").toInt(), 640);
    QCOMPARE(frame.value("height").toInt(), 360);
    QCOMPARE(frame.value("inferenceMs").toDouble(), 7.0);
    // Queued at 1000 ms, read at 1264 (two analyses of 7 ms, then 250 ms).
    QCOMPARE(frame.value("ageMs").toInteger(), 264);

    const QJsonArray subjects = cam.value("subjects").toArray();
    QCOMPARE(subjects.size(), 2);
    // The subjects are told apart by their face array and not by position, so their order in the
    // document does not matter to the checks.
    QJsonObject faceless;
    QJsonObject withFace;
    for (const QJsonValue& v : subjects)
        (v.toObject().value("face").toArray().isEmpty() ? faceless : withFace) = v.toObject();
    // Without a face "face" stays as an empty array, while "landmarks" is left out altogether.
    QCOMPARE(keysOf(faceless), (QStringList{"centreX", "eyeLine", "face", "headHeight", "id", "missed", "person", "yaw"}));
    // Four decimals turn 0.123456 into 0.1235 and 0.000025 into 0. The array is wrapped in an
    // object because compact() takes nothing else.
    QCOMPARE(compact(QJsonObject{{"p", faceless.value("person")}}), QByteArray(R"({"p":[0.1235,0,0.3,0.6]})"));
    QCOMPARE(faceless.value("face").toArray(), QJsonArray());
    QCOMPARE(faceless.value("headHeight").toDouble(), 0.0);
    // The eye line of a body without a face lies at 0.06 of its height: 0.06 * 0.6 = 0.036, and
    // the sum 0.036025 rounds back to 0.036.
    QCOMPARE(faceless.value("eyeLine").toDouble(), 0.036); // 0.000025 + 0.036
    QCOMPARE(faceless.value("centreX").toDouble(), 0.2735); // 0.273456
    QCOMPARE(faceless.value("missed").toInt(), 0);
    QCOMPARE(keysOf(withFace), (QStringList{"centreX", "eyeLine", "face", "headHeight", "id", "landmarks", "missed",
                                            "person", "yaw"}));
    QCOMPARE(compact(QJsonObject{{"f", withFace.value("face")}}), QByteArray(R"({"f":[0.71,0.22,0.08,0.14]})"));
    const QJsonArray landmarks = withFace.value("landmarks").toArray();
    QCOMPARE(landmarks.size(), 5);
    QCOMPARE(landmarks.at(2).toArray(), (QJsonArray{0.75, 0.3}));
    // The head is 1.4 times the face's height: 1.4 * 0.14 = 0.196.
    QCOMPARE(withFace.value("headHeight").toDouble(), 0.196);

    // Analysed but not framed: listed, inactive, Off.
    const QJsonObject still = inputs.at(1).toObject();
    QCOMPARE(still.value("number").toInt(), 2);
    QCOMPARE(still.value("aiCamera").toObject().value("active").toBool(), false);
    QCOMPARE(still.value("aiCamera").toObject().value("enabled").toBool(), false);
    QCOMPARE(still.value("aiCamera").toObject().value("state").toString(), QStringLiteral("Off"));
    QCOMPARE(still.value("aiCamera").toObject().value("zoom").toDouble(), 1.0);
    QVERIFY(still.contains("frame"));
    QVERIFY(inputNamed(doc, QStringLiteral("Other")).isEmpty());

    // Without the manager the status keys are left out.
    const QJsonObject bare = visionJson(rig.engine, &rig.service, nullptr);
    // What remains does not need the manager; "limited", "onAir", "state", "trackId" and "zoom"
    // do.
    QCOMPARE(keysOf(bare.value("inputs").toArray().at(0).toObject().value("aiCamera")),
             (QStringList{"active", "enabled", "mode", "paused", "reason", "shot"}));
    // Without the service nothing of the analyses shows.
    const QJsonObject noService = visionJson(rig.engine, nullptr, rig.manager.get());
    // "Cam" stays because its AI camera is on. "Still" was listed for its analyses alone and goes
    // with the service.
    QCOMPARE(noService.value("inputs").toArray().size(), 1);
    QVERIFY(!noService.value("inputs").toArray().at(0).toObject().contains("frame"));
    QVERIFY(!noService.value("inputs").toArray().at(0).toObject().contains("subjects"));
    QCOMPARE(noService.value("available").toBool(), false);
}

// Mode, shot and pause are changed by commands on input 1, then states are forced that have no
// name.
void TestVisionPage::states()
{
    Rig rig;
    rig.analyse();
    QVERIFY(rig.engine.dispatch(QStringLiteral("AICameraPause"), QStringLiteral("1")).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetAICamera"), QStringLiteral("1"), QStringLiteral("Mode,PTZ")).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetAICamera"), QStringLiteral("1"), QStringLiteral("Shot,Full")).ok);
    // The state comes from the manager, which takes up the pause at its next tick.
    AiCameraManagerTest::tick(*rig.manager, 0.1);
    QJsonObject camera = inputNamed(rig.doc(), QStringLiteral("Cam")).value("aiCamera").toObject();
    QCOMPARE(camera.value("state").toString(), QStringLiteral("Paused"));
    QCOMPARE(camera.value("paused").toBool(), true);
    QCOMPARE(camera.value("reason").toString(), QStringLiteral("AICameraPause"));
    QCOMPARE(camera.value("mode").toString(), QStringLiteral("PTZ"));
    QCOMPARE(camera.value("shot").toString(), QStringLiteral("Full"));

    for (const qint32 unknown : {7, -1, 42}) {
        AiCameraManagerTest::setState(*rig.manager, rig.cam, unknown);
        camera = inputNamed(rig.doc(), QStringLiteral("Cam")).value("aiCamera").toObject();
        // Checked on its own because toString() on a missing key would give an empty string as
        // well. An unknown state keeps its key and loses only its name.
        QVERIFY(camera.contains("state"));
        QCOMPARE(camera.value("state").toString(), QString());
    }
}

void TestVisionPage::serviceStates()
{
    Rig rig;
    // Replaces the rig's scripted factory before the first tick, while no analyser has been made
    // yet. A factory reports failure with a null pointer and the reason in *error.
    rig.service.setAnalyzerFactory([](QString* error) {
        *error = QStringLiteral("this ZEVO was built without the AI vision models (third_party/ai-models)");
        return std::unique_ptr<Analyzer>();
    });
    // Registered ahead of the tick that causes the warning; the test also fails if the message
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, "AI vision unavailable: this ZEVO was built without the AI vision models "
                                       "(third_party/ai-models)");
    AiCameraManagerTest::tick(*rig.manager, 0.1);
    QVERIFY(rig.service.waitIdle(5000));
    // The failure happens during the wait, after the first tick, so the manager needs another one
    // to show "NoRuntime".
    AiCameraManagerTest::tick(*rig.manager, 0.1);
    const QJsonObject doc = rig.doc();
    QCOMPARE(keysOf(doc),
             (QStringList{"available", "backend", "busyPercent", "cpuPercent", "error", "inputs", "msPerFrame"}));
    QCOMPARE(doc.value("available").toBool(), false);
    QCOMPARE(doc.value("backend").toString(), QString());
    QCOMPARE(doc.value("error").toString(),
             QStringLiteral("this ZEVO was built without the AI vision models (third_party/ai-models)"));
    const QJsonObject cam = inputNamed(doc, QStringLiteral("Cam"));
    QCOMPARE(cam.value("aiCamera").toObject().value("state").toString(), QStringLiteral("NoRuntime"));
    QVERIFY(!cam.contains("frame"));
}

// The page must deliver the same document that visionJson() builds directly, for GET and POST
// alike, and nothing of it before the login.
void TestVisionPage::overHttp()
{
    Rig rig;
    rig.analyse();
    ApiServer server(rig.engine);
    installVisionApi(server, &rig.service, rig.manager.get());
    // Port 0 lets the system pick a free one; server.port() tells the requests which.
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    for (const QByteArray& method : {QByteArrayLiteral("GET"), QByteArrayLiteral("POST")}) {
        const tolv::test::Reply reply = tolv::test::httpRequest(server.port(), "/api/vision", {}, method);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("Content-Type"), QByteArray("application/json"));
        // Two separately built documents can be equal to the byte because the clock is held and no
        // tick runs between them: the age stays at 264.
        QCOMPARE(reply.body, compact(rig.doc()));
    }
    // The access check comes first.
    ApiAccess access;
    access.password = QStringLiteral("s3cret");
    // The client connects over the loopback address, so local access without a login has to be off
    // for the check to apply.
    access.localWithoutLogin = false;
    server.setAccess(access);
    const tolv::test::Reply refused = tolv::test::httpRequest(server.port(), "/api/vision");
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.body, QByteArray("Login required."));
    const tolv::test::Reply allowed = tolv::test::httpRequest(
        server.port(), "/api/vision", {{"Authorization", "Basic " + QByteArray("admin:s3cret").toBase64()}});
    QCOMPARE(allowed.status, 200);
    QCOMPARE(allowed.body, compact(rig.doc()));
}

QTEST_GUILESS_MAIN(TestVisionPage)
#include "tst_visionpage.moc"
