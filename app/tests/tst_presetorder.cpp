// The feature elements of an input in a preset, in the order the
// application's areas write them: the video elements, the call element, the
// YouTube elements, the AI camera's, the news element.
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;

namespace {

// The names of each input's child elements that are among `wanted`, input by input.
QList<QStringList> elementsOf(const QByteArray& preset, const QStringList& wanted)
{
    QXmlStreamReader r(preset);
    QList<QStringList> inputs;
    bool inInput = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("input")) {
            inInput = true;
            inputs.append(QStringList());
        } else if (r.isEndElement() && r.name() == QLatin1String("input")) {
            inInput = false;
        } else if (r.isStartElement() && inInput && wanted.contains(r.name().toString())) {
            inputs.last() << r.name().toString();
        }
    }
    return inputs;
}

} // namespace

class TestPresetOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installStandardAreas(); }
    void inputElementsInOrder();
};

void TestPresetOrder::inputElementsInOrder()
{
    Engine engine;
    engine.newProduction();
    // A YouTube input and a call input with every element these areas write.
    QVERIFY(engine.dispatch("AddInput", QString(), "YouTube|dQw4w9WgXcQ").ok);
    InputItem* youtube = engine.mutableInput(engine.lastAddedKey());
    QVERIFY(youtube && youtube->type == InputType::YouTube);
    youtube->video.position.zoomX = 0.5;
    youtube->aiCamera.shot = AiShot::Medium;
    youtube->news.person = QStringLiteral("someone");
    QVERIFY(engine.dispatch("AddInput", QString(), "Blank").ok);
    InputItem* call = engine.mutableInput(engine.lastAddedKey());
    QVERIFY(call);
    call->type = InputType::VideoCall;
    call->video.position.panX = 0.5;
    call->aiCamera.enabled = true;
    call->news.person = QStringLiteral("guest");

    const QList<QStringList> inputs = elementsOf(
        engine.presetContent(), {"videoPosition", "call", "youtube", "aiCamera", "comments", "newsGraphics"});
    QCOMPARE(inputs.size(), 4);
    QCOMPARE(inputs.at(2), (QStringList{"videoPosition", "youtube", "aiCamera", "newsGraphics"}));
    QCOMPARE(inputs.at(3), (QStringList{"videoPosition", "call", "aiCamera", "newsGraphics"}));
}

QTEST_GUILESS_MAIN(TestPresetOrder)
#include "tst_presetorder.moc"
