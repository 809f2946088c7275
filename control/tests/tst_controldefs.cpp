// The automation vocabulary: which trigger events fire, carry a time or a
// meter threshold; the trigger query text both ways with its refusals and
// clamps; the PTZ and activator lists; scripts and activators as JSON.
#include "control/controldefs.h"

#include <QTest>

using namespace tolv;

// Registers the type with Qt's meta-type system, through which the "expected" column of
// readQuery_data is stored and fetched.
Q_DECLARE_METATYPE(tolv::InputTrigger)

class ControlDefsTest : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so a new case is a new row there.
    void eventKinds_data();
    void eventKinds();
    void readQuery_data();
    void readQuery();
    void writeQuery();
    void lists();
    void scriptsJson();
    void activatorsJson();
};

// A threshold of 0 stands for "no meter event"; the meter events give their number as a negative
// level, so OnAudioMeterDB12 must yield -12. These lookups compare names exactly: another case of
// a known event is unsupported and has no threshold.
void ControlDefsTest::eventKinds_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("hasTime");
    QTest::addColumn<int>("threshold");
    QTest::newRow("completion") << "OnCompletion" << true << false << 0;
    QTest::newRow("overlay in") << "OnOverlayIn" << true << false << 0;
    QTest::newRow("lower-case first letter") << "onOverlayIn" << false << false << 0;
    // The event is still a known name: the query reader accepts it (see the older event name row
    // of readQuery_data), although supported() answers false.
    QTest::newRow("call connected is not raised") << "OnCallConnected" << false << false << 0;
    QTest::newRow("replay events") << "OnReplayEventsCompleted" << false << false << 0;
    QTest::newRow("meter -6") << "OnAudioMeterDB6" << true << false << -6;
    QTest::newRow("meter -12") << "OnAudioMeterDB12" << true << false << -12;
    QTest::newRow("meter -18") << "OnAudioMeterDB18" << true << false << -18;
    QTest::newRow("meter in another case") << "onaudiometerdb6" << false << false << 0;
    QTest::newRow("playback time") << "OnPlaybackTime" << true << true << 0;
    QTest::newRow("playback remaining") << "OnPlaybackRemaining" << true << true << 0;
    QTest::newRow("countdown time") << "OnCountdownTime" << true << true << 0;
    QTest::newRow("countdown remaining") << "OnCountdownRemaining" << true << true << 0;
    QTest::newRow("countdown completed") << "OnCountdownCompleted" << true << false << 0;
}

void ControlDefsTest::eventKinds()
{
    QFETCH(QString, event);
    QFETCH(bool, supported);
    QFETCH(bool, hasTime);
    QFETCH(int, threshold);
    QCOMPARE(triggers::supported(event), supported);
    QCOMPARE(triggers::hasTime(event), hasTime);
    QCOMPARE(triggers::meterThresholdDb(event), threshold);
}

void ControlDefsTest::readQuery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("error");  // empty: read
    QTest::addColumn<InputTrigger>("expected");

    const InputTrigger none;
    InputTrigger t;
    QTest::newRow("empty query gives the default trigger") << "" << "" << none;

    t = InputTrigger();
    t.event = QStringLiteral("OnOverlayIn");
    t.function = QStringLiteral("Cut");
    t.input = QStringLiteral("3");
    t.mix = 2;
    t.enabled = false;
    // Function is decoded and then trimmed, so "%20Cut%20" becomes "Cut", and the event is stored
    // in the list's spelling whatever case the query used.
    QTest::newRow("every field, keys in any case")
        << "TRIGGER=onoverlayin&function=%20Cut%20&Input=3&mix=2&ENABLED=FALSE" << "" << t;

    t = InputTrigger();
    t.delay = 30000;
    t.duration = 0;
    // Out-of-range numbers are handled in two ways: a long delay or a negative duration is pulled
    // to its limit, 45000 to 30000 and -3 to 0, while a Mix of 0 or a negative Time further down
    // is refused.
    QTest::newRow("delay clamped, negative duration raised") << "Delay=45000&Duration=-3" << "" << t;

    t = InputTrigger();
    // Both ways of naming the preview end as the default trigger's empty input, so equal triggers
    // compare equal however they were written.
    QTest::newRow("Input=preview is the preview") << "Input=preview" << "" << t;
    QTest::newRow("Input=0 is the preview") << "Input=0" << "" << t;
    // Words other than a false value leave the trigger enabled; "no" isn't one of the false
    // values.
    QTest::newRow("Enabled=no is true") << "Enabled=no" << "" << t;

    t = InputTrigger();
    t.enabled = false;
    QTest::newRow("Enabled=0 is false") << "Enabled=0" << "" << t;

    t = InputTrigger();
    t.value = QStringLiteral(" a&b+ ");
    // Pairs are split before decoding, so the %26 becomes part of the value instead of ending it.
    // A plus sign stays a plus sign and isn't read as a blank.
    QTest::newRow("value decoded, untrimmed, plus kept") << "Value=%20a%26b+%20" << "" << t;

    t = InputTrigger();
    t.event = QStringLiteral("OnCallConnected");
    t.time = 1500;
    // OnVideoCallConnected is read as OnCallConnected, and the unknown key Other is passed over
    // without an error.
    QTest::newRow("older event name and a time") << "Trigger=OnVideoCallConnected&Time=1500&Other=1" << "" << t;

    QTest::newRow("unknown event") << "Trigger=OnSunrise" << "Unknown trigger: OnSunrise" << none;
    QTest::newRow("mix 0") << "Mix=0" << "Invalid trigger Mix: 0" << none;
    // The message repeats the key as typed, not in its usual spelling.
    QTest::newRow("negative time, key as written") << "tIME=-5" << "Invalid trigger tIME: -5" << none;
    QTest::newRow("duration not a number") << "Duration=abc" << "Invalid trigger Duration: abc" << none;
    QTest::newRow("the first failure ends the reading")
        << "Mix=0&Trigger=Nope" << "Invalid trigger Mix: 0" << none;
    QTest::newRow("blank function") << "Function=%20" << "Trigger Function is required." << none;
}

void ControlDefsTest::readQuery()
{
    QFETCH(QString, query);
    QFETCH(QString, error);
    QFETCH(InputTrigger, expected);

    InputTrigger out;
    // The marker serves both outcomes: a successful read must overwrite it, since the whole
    // trigger is compared, and a failed one must leave it alone.
    out.function = QStringLiteral("Untouched");
    QString message;
    const bool ok = triggers::fromQuery(query, &out, &message);
    QCOMPARE(ok, error.isEmpty());
    if (ok) {
        QCOMPARE(out, expected);
    } else {
        QCOMPARE(message, error);
        QCOMPARE(out.function, QStringLiteral("Untouched"));
        // The error text is optional: a refusal with a null pointer must still return false.
        QVERIFY(!triggers::fromQuery(query, &out, nullptr));
    }
}

void ControlDefsTest::writeQuery()
{
    InputTrigger t;
    // Every field but Time is written even at its default; Time is left out here and comes last
    // once it is set.
    QCOMPARE(triggers::toQuery(t),
             QStringLiteral("Trigger=OnCompletion&Function=Fade&Input=&Duration=500&Delay=0&Value=&Mix=1&Enabled=True"));

    t.value = QStringLiteral("a&b 한");
    t.input = QStringLiteral("Cam 1");
    t.time = 1500;
    t.enabled = false;
    const QString q = triggers::toQuery(t);
    // The ampersand must be escaped or it would end the value on reading, and the blank is %20
    // because the reader keeps a plus as it is. The Korean letter takes three UTF-8 bytes, hence
    // three escapes.
    QVERIFY2(q.contains(QLatin1String("&Value=a%26b%20%ED%95%9C&")), qPrintable(q));
    QVERIFY2(q.contains(QLatin1String("&Input=Cam%201&")), qPrintable(q));
    QVERIFY2(q.endsWith(QLatin1String("&Enabled=False&Time=1500")), qPrintable(q));

    InputTrigger back;
    QVERIFY(triggers::fromQuery(q, &back, nullptr));
    QCOMPARE(back, t);
}

void ControlDefsTest::lists()
{
    QCOMPARE(triggers::events().size(), 19);
    QCOMPARE(ptz::deviceTypes().size(), 10);
    QCOMPARE(ptz::deviceTypes().first(), QStringLiteral("None"));
    QCOMPARE(ptz::deviceTypes().last(), QStringLiteral("PTZ Optics ZCAM"));
    QCOMPARE(activators::types().size(), 14);
    QCOMPARE(activators::types().at(1), QStringLiteral("Button LED"));

    const QStringList& events = activators::events();
    QCOMPARE(events.size(), 87);
    // The positions are fixed as well as the sizes, so inserting or reordering a name fails here.
    // The preview block, for example, runs from 18 to 33, sixteen entries for sixteen mixes.
    QCOMPARE(events.mid(0, 4), (QStringList{"None", "Default", "Input", "InputMix2"}));
    QCOMPARE(events.at(18), QStringLiteral("InputPreview"));
    QCOMPARE(events.at(33), QStringLiteral("InputPreviewMix16"));
    QCOMPARE(events.at(40), QStringLiteral("InputBusAAudio"));
    QCOMPARE(events.at(51), QStringLiteral("Overlay1"));
    QCOMPARE(events.at(62), QStringLiteral("BusAVolume"));
    QCOMPARE(events.at(69), QStringLiteral("BusAAudio"));
    QCOMPARE(events.last(), QStringLiteral("ReplayQuadMode"));

    QVERIFY(activators::isInputEvent(QStringLiteral("Overlay3")));
    QVERIFY(activators::isInputEvent(QStringLiteral("InputBusCAudio")));
    QVERIFY(!activators::isInputEvent(QStringLiteral("MasterAudio")));
    QVERIFY(!activators::isInputEvent(QStringLiteral("input")));
}

void ControlDefsTest::scriptsJson()
{
    ScriptDef own;
    own.name = QStringLiteral("Intro");
    own.code = QStringLiteral("API.Function(\"Cut\")\n// 한글");
    ScriptDef line;
    line.name = QStringLiteral("Steps");
    line.language = QStringLiteral("WebScripting");
    line.code = QStringLiteral("Function=Cut\nSleep 500");
    ScriptDef preset;
    preset.name = QStringLiteral("FromTheShow");
    preset.fromPreset = true;

    // Preset scripts are left out of the text, and when nothing remains the result is an empty
    // string, not "[]".
    QCOMPARE(scriptsToJson({preset}), QString());
    const QString json = scriptsToJson({own, preset, line});
    QVERIFY(json.startsWith(QLatin1String("[{")));
    QVERIFY(!json.contains(QLatin1Char('\n')));  // compact, one line
    QCOMPARE(scriptsFromJson(json), (QList<ScriptDef>{own, line}));

    // Five entries give two scripts: the ones without a name or with an empty one are dropped, and
    // so is the plain string. A stays, with its numeric language replaced by the default.
    const QList<ScriptDef> read = scriptsFromJson(
        QStringLiteral(R"([{"code":"x"},{"name":"A","language":7},"text",{"name":""},{"name":"B","code":"y"}])"));
    QCOMPARE(read.size(), 2);
    QCOMPARE(read[0].name, QStringLiteral("A"));
    QCOMPARE(read[0].language, QStringLiteral("JavaScript"));
    QCOMPARE(read[1].code, QStringLiteral("y"));
    QVERIFY(!read[1].fromPreset);
    // The top level must be an array; a single object, even a well-formed script, gives an empty
    // list.
    QVERIFY(scriptsFromJson(QStringLiteral("{\"name\":\"A\"}")).isEmpty());
    QVERIFY(scriptsFromJson(QStringLiteral("not json")).isEmpty());
}

void ControlDefsTest::activatorsJson()
{
    ActivatorDef a;
    a.event = QStringLiteral("Overlay2");
    a.input = QStringLiteral("4");
    a.inputByNumber = true;
    a.control = QStringLiteral("CC");
    a.channel = 10;
    a.noteFrom = 36;
    a.noteTo = 43;
    a.type = QStringLiteral("Fader");
    a.device = QStringLiteral("APC mini");
    ActivatorDef preset;
    preset.fromPreset = true;

    QCOMPARE(activatorsToJson({preset}), QString());
    QCOMPARE(activatorsFromJson(activatorsToJson({a, preset})), QList<ActivatorDef>{a});

    // Unlike scripts, an entry that is no object isn't dropped: the 3 becomes a default activator.
    // Numbers are clamped, channel 0 to 1 and 99 to 16, noteFrom 200 to 127, noteTo -4 to 0, and
    // an event of the wrong type falls back to "Input".
    const QList<ActivatorDef> read = activatorsFromJson(QStringLiteral(
        R"([3,{"channel":0,"noteFrom":200},{"channel":99,"noteFrom":5,"noteTo":-4,"event":true}])"));
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[0], ActivatorDef());
    QCOMPARE(read[1].channel, 1);
    QCOMPARE(read[1].noteFrom, 127);
    QCOMPARE(read[1].noteTo, 127);
    QCOMPARE(read[2].channel, 16);
    QCOMPARE(read[2].noteTo, 0);
    QCOMPARE(read[2].event, QStringLiteral("Input"));
    QVERIFY(activatorsFromJson(QStringLiteral("[")).isEmpty());
}

QTEST_GUILESS_MAIN(ControlDefsTest)
#include "tst_controldefs.moc"
