// The feature elements of an input in a preset, in the order the
// application's areas write them: the video elements, the call element, the
// YouTube elements, the AI camera's, then the comment, live pen and news
// elements, although the comments area comes before the AI camera's.
#include "app/areas.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QTest>
#include <QXmlStreamReader>

#include <functional>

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
    // A YouTube input, a call input, and a comment and a live pen input with
    // AI camera settings (a hand-edited preset can give them any), each with
    // every element these areas write.
    const auto add = [&engine](const QString& kind, InputType type, const std::function<void(AiCameraSettings&)>& ai) {
        if (!engine.dispatch("AddInput", QString(), kind).ok)
            return false;
        InputItem* item = engine.mutableInput(engine.lastAddedKey());
        if (!item)
            return false;
        // A Blank input stands for the kinds AddInput does not build here.
        if (item->type == InputType::Blank)
            item->type = type;
        item->video.position.zoomX = 0.5;
        item->news.person = QStringLiteral("someone");
        ai(item->aiCamera);
        return item->type == type;
    };
    QVERIFY(add("YouTube|dQw4w9WgXcQ", InputType::YouTube, [](AiCameraSettings& s) { s.shot = AiShot::Medium; }));
    QVERIFY(add("Blank", InputType::VideoCall, [](AiCameraSettings& s) { s.enabled = true; }));
    QVERIFY(add("Comments", InputType::Comments, [](AiCameraSettings& s) { s.shot = AiShot::Full; }));
    QVERIFY(add("Blank", InputType::LivePen, [](AiCameraSettings& s) { s.headroom = 0.2; }));

    const QList<QStringList> inputs
        = elementsOf(engine.presetContent(),
                     {"videoPosition", "call", "youtube", "aiCamera", "comments", "livePen", "newsGraphics"});
    QCOMPARE(inputs.size(), 6);
    QCOMPARE(inputs.at(2), (QStringList{"videoPosition", "youtube", "aiCamera", "newsGraphics"}));
    QCOMPARE(inputs.at(3), (QStringList{"videoPosition", "call", "aiCamera", "newsGraphics"}));
    // Their own elements follow the AI camera's, although the comments area
    // comes before the AI camera's.
    QCOMPARE(inputs.at(4), (QStringList{"videoPosition", "aiCamera", "comments", "newsGraphics"}));
    QCOMPARE(inputs.at(5), (QStringList{"videoPosition", "aiCamera", "livePen", "newsGraphics"}));
}

QTEST_GUILESS_MAIN(TestPresetOrder)
#include "tst_presetorder.moc"
