// The feature elements of one input in a preset, in the order the
// application's areas write them: the video elements, the YouTube elements,
// the AI camera's, the news element.
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;

class TestPresetOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installStandardAreas(); }
    void inputElementsInOrder();
};

void TestPresetOrder::inputElementsInOrder()
{
    Engine engine;
    QVERIFY(engine.dispatch("AddInput", QString(), "YouTube|dQw4w9WgXcQ").ok);
    InputItem* item = engine.mutableInput(engine.lastAddedKey());
    QVERIFY(item);
    QCOMPARE(item->type, InputType::YouTube);
    // Every element an input can carry for these areas.
    item->video.position.zoomX = 0.5;
    item->aiCamera.shot = AiShot::Medium;
    item->news.person = QStringLiteral("someone");

    QXmlStreamReader r(engine.presetContent());
    QStringList order;
    bool inInput = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("input"))
            inInput = true;
        else if (r.isEndElement() && r.name() == QLatin1String("input"))
            inInput = false;
        else if (r.isStartElement() && inInput)
            order << r.name().toString();
    }
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    const QStringList wanted{"videoPosition", "youtube", "aiCamera", "newsGraphics"};
    QStringList seen;
    for (const QString& name : std::as_const(order)) {
        if (wanted.contains(name))
            seen << name;
    }
    QCOMPARE(seen, wanted);
}

QTEST_GUILESS_MAIN(TestPresetOrder)
#include "tst_presetorder.moc"
