// The extras area: colour bars added by name, video lists that go on to
// their next entry when one ends, the extra kinds that carry sound in
// presets, and the ids of system and application sound captures.
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "extras/deviceids.h"
#include "extras/extrasarea.h"
#include "video/videoarea.h"

#include <QTest>

using namespace tolv;
using test::Rig;

namespace {

// Engines made here get the extras area, as the application makes them.
AreaFactory extrasFactory()
{
    return [](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); };
}

const bool kExtrasArea = [] {
    installAreas({extrasFactory()});
    return true;
}();

} // namespace

class ExtrasAreaTest : public QObject {
    Q_OBJECT

private slots:
    void colourBars_data();
    void colourBars();
    void videoListGoesOnToItsNextEntry_data();
    void videoListGoesOnToItsNextEntry();
    void presetInputsWithSound();
    void soundCaptureIds_data();
    void soundCaptureIds();
    void mixCallsReachTheMixInput();
};

void ExtrasAreaTest::colourBars_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("as a colour") << "Color|Colour Bars";
    QTest::newRow("any case") << "colour|colorbars";
    QTest::newRow("kind") << "ColourBars";
    QTest::newRow("kind with a blank") << "Colour Bars";
}

void ExtrasAreaTest::colourBars()
{
    QFETCH(QString, value);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.state().inputs.size(), 1);
    const InputItem& item = rig.state().inputs.first();
    QCOMPARE(item.type, InputType::ColourBars);
    QCOMPARE(item.title, QStringLiteral("Colour Bars"));
    QCOMPARE(rig.engine.lastAddedKey(), item.key);
    QVERIFY(!item.hasAudio);
    // New inputs get the defaults of new inputs.
    QVERIFY(item.sendToMaster);
}

void ExtrasAreaTest::videoListGoesOnToItsNextEntry_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<int>("next");  // -1: the list stops
    // Entries 0 to 3; entry 1 is disabled.
    QTest::newRow("skips a disabled entry") << 0 << false << true << 2;
    QTest::newRow("last entry stops") << 3 << false << true << -1;
    QTest::newRow("last entry loops to the first enabled") << 3 << true << true << 0;
    QTest::newRow("no automatic advance") << 0 << true << false << -1;
}

void ExtrasAreaTest::videoListGoesOnToItsNextEntry()
{
    QFETCH(int, selected);
    QFETCH(bool, loop);
    QFETCH(bool, autoNext);
    QFETCH(int, next);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("list"), InputType::VideoList);
    InputItem& item = rig.item(key);
    item.listItems = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    item.listEnabled = {true, false};  // entries without a flag count as enabled
    item.listSelected = selected;
    item.loop = loop;
    item.autoNext = autoNext;
    item.playing = true;
    item.duration = 8000;
    item.position = 7900;
    rig.clock->set(4242);
    const quint64 rev = rig.engine.stateRevision();
    rig.engine.reportMediaEnded(key);
    const InputItem& after = rig.item(key);
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
    if (next >= 0) {
        QCOMPARE(after.listSelected, next);
        QCOMPARE(after.listSelectedAt, 4242);
        QVERIFY(after.playing);
        QCOMPARE(after.position, 0);
        QCOMPARE(after.duration, 0);
    } else {
        QCOMPARE(after.listSelected, selected);
        QVERIFY(!after.playing);
        QVERIFY(after.completed);
        QCOMPARE(after.position, 8000);
    }
}

void ExtrasAreaTest::presetInputsWithSound()
{
    const extras::PresetSection section;
    for (int n = 0; n < kInputTypeCount; ++n) {
        const auto type = InputType(n);
        if (preset::extraTypeName(type).isEmpty())
            continue;
        PresetData d;
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        d.inputs.append(item);
        PresetData back;
        QString error;
        QVERIFY(preset::read(preset::write(d, {&section}), &back, &error, {&section}));
        const bool sound = type == InputType::VideoList || type == InputType::Stream || type == InputType::Browser
            || type == InputType::OMT;
        QCOMPARE(back.inputs.first().hasAudio, sound);
    }
}

void ExtrasAreaTest::soundCaptureIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("loopback");
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("application");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("name");
    QTest::newRow("system") << "loopback:system" << true << true << false << qint64(-1) << "";
    QTest::newRow("system, other case") << "Loopback:system" << false << false << false << qint64(-1) << "";
    QTest::newRow("system with more") << "loopback:system2" << true << false << false << qint64(-1) << "";
    QTest::newRow("application") << "loopback:app:4242" << true << false << true << qint64(4242) << "";
    QTest::newRow("application with name") << "loopback:app:17:Music: Live" << true << false << true << qint64(17)
                                           << "Music: Live";
    QTest::newRow("application, empty name") << "loopback:app:0:" << true << false << true << qint64(0) << "";
    QTest::newRow("negative process") << "loopback:app:-5" << true << false << false << qint64(-1) << "";
    QTest::newRow("signed process") << "loopback:app:+5" << true << false << false << qint64(-1) << "";
    QTest::newRow("no process") << "loopback:app::name" << true << false << false << qint64(-1) << "";
    QTest::newRow("letters") << "loopback:app:12ab" << true << false << false << qint64(-1) << "";
    QTest::newRow("too large") << "loopback:app:99999999999999999999" << true << false << false << qint64(-1) << "";
    QTest::newRow("device") << "alsa_input.usb-1" << false << false << false << qint64(-1) << "";
}

void ExtrasAreaTest::soundCaptureIds()
{
    QFETCH(QString, id);
    QFETCH(bool, loopback);
    QFETCH(bool, system);
    QFETCH(bool, application);
    QFETCH(qint64, pid);
    QFETCH(QString, name);
    QCOMPARE(extras::isLoopbackDevice(id), loopback);
    QCOMPARE(extras::isSystemAudioDevice(id), system);
    qint64 gotPid = -1;
    QString gotName = QStringLiteral("untouched");
    QCOMPARE(extras::parseApplicationDevice(id, &gotPid, &gotName), application);
    QCOMPARE(gotPid, pid);
    QCOMPARE(gotName, application ? name : QStringLiteral("untouched"));
}

// The extras take no call aimed at a Mix input's overlays yet: with the video
// area before them, as the application orders the areas, the Mix input's own
// switching answers.
void ExtrasAreaTest::mixCallsReachTheMixInput()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }, extrasFactory()});
    Rig rig;
    installAreas({extrasFactory()});
    rig.add(QStringLiteral("Mix2"), InputType::Mix);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("OverlayInput1In"), QStringLiteral("1"), QString(),
                                                 QString(), QString(), QStringLiteral("1"));
    QCOMPARE(r.message, QStringLiteral("Function OverlayInput1In is not available for Mix inputs."));
}

QTEST_GUILESS_MAIN(ExtrasAreaTest)
#include "tst_extrasarea.moc"
