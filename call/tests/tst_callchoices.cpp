// The call vocabulary: the normalisers of every call choice, the bandwidth
// and remote quality tables, return references against an input list,
// passwords and tokens, join codes, device kinds and the state names.
#include "call/area/callchoices.h"
#include "engine/model/inputitem.h"

#include <QTest>

using namespace tolv;
using namespace tolv::call;

// Checks pure text and table functions against literal expected values. QtTest runs a slot ending
// in _data first and then the slot of the same name once per row, where QFETCH picks the columns
// by name, so names and types must match on both sides. The slots without a data partner run once
// and carry their steps in order. The class has no fields: each run builds its own settings,
// inputs and keys, so rows and slots do not depend on each other.
class CallChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void bandwidth_data();
    void bandwidth();
    void normalisers_data();
    void normalisers();
    void remoteQuality_data();
    void remoteQuality();
    void remoteReturn_data();
    void remoteReturn();
    void effectiveReturn();
    void passwords_data();
    void passwords();
    void generatedSecrets();
    void codesAndKinds();
};

// An empty name column means that findBandwidth must find nothing. The rows cover both accepted
// forms, the bare name and the whole label.
void CallChoicesTest::bandwidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("name, any case, spaces") << " high "
                                            << "High";
    QTest::newRow("label") << "High 720p 2000 Kbps"
                           << "High";
    QTest::newRow("label, lower case") << "mobile 240p 300 kbps"
                                       << "Mobile";
    // The text starts with "High", which is a preset of its own, so matching by prefix would
    // return the wrong one.
    QTest::newRow("High1080 is not High") << "HIGH1080"
                                          << "High1080";
    QTest::newRow("neither") << "Ultra"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void CallChoicesTest::bandwidth()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const BandwidthPreset* preset = findBandwidth(text);
    // A null preset is turned into an empty string so that one comparison serves both the hits and
    // the misses.
    QCOMPARE(preset ? preset->name : QString(), name);

    // The checks from here on do not use the row; they repeat unchanged for each one.
    const QList<BandwidthPreset>& table = bandwidthPresets();
    QCOMPARE(table.size(), 6);
    QStringList names;
    for (const BandwidthPreset& p : table)
        names << p.name;
    // The order is part of the contract: the checks below read Mobile at index 1, High1080 at 5
    // and Default at 0.
    QCOMPARE(names, QStringList({"Default", "Mobile", "Low", "Medium", "High", "High1080"}));
    QCOMPARE(table.at(1).width, 426);
    QCOMPARE(table.at(5).kbps, 4000);
    QCOMPARE(table.at(0).label, QStringLiteral("Default 720p 1200 Kbps"));
}

// One row: which normaliser, its text, what it gives.
void CallChoicesTest::normalisers_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Builds the row's name from its content, for example "video(Output1)", so a failure names the
    // normaliser and the text. An empty result means that the text is refused.
    auto row = [](const char* function, const char* text, const char* result) {
        QTest::addRow("%s(%s)", function, text) << function << text << result;
    };
    // Outputs run from 1 to 4, with 0 and 5 as the refused neighbours. Case, outer blanks, a blank
    // before the number and leading zeros are forgiven: "  output 3 " gives Output3 and
    // "Output004" gives Output4.
    row("video", "Output1", "Output1");
    row("video", "  output 3 ", "Output3");
    row("video", "2", "Output2");
    row("video", "Output004", "Output4");
    row("video", "0", "");
    row("video", "5", "");
    row("video", "Output", "");
    row("video", "Output-1", "");
    // None is refused here but accepted by the "videoNone" rows, which call the same function with
    // its second argument true.
    row("video", "None", "");
    row("videoNone", "none", "None");
    row("videoNone", "Output4", "Output4");
    row("audio", "m", "Master");
    row("audio", " master ", "Master");
    row("audio", "HEADPHONES", "Headphones");
    // A single letter from A to G means that bus, while "m" means Master.
    row("audio", "g", "BusG");
    row("audio", "bus c", "BusC");
    row("audio", "BusA", "BusA");
    row("audio", "BusH", "");
    // The short form does not combine with the prefix: "m" is Master, but "BusM" is nothing.
    // Likewise "H" below is neither a bus nor Headphones.
    row("audio", "BusM", "");
    row("audio", "Bus1", "");
    row("audio", "BusAB", "");
    row("audio", "H", "");
    row("audio", "1", "");
    row("kind", "cam", "Camera");
    row("kind", "PhoneCamera", "Camera");
    row("kind", "pcscreen", "Screen");
    row("kind", "PCScreen", "Screen");
    row("kind", "phonescreen", "PhoneScreen");
    row("kind", "Webcam", "");
    row("network", "auto", "Auto");
    row("network", "LanOnly", "Lan");
    row("network", "local", "Lan");
    row("network", "Relay", "External");
    row("network", "internet", "External");
    row("network", "Wifi", "");
    row("return", "pgm", "Program");
    row("return", "Output", "Program");
    row("return", "PVW", "Preview");
    row("return", "input", "Input");
    row("return", "off", "None");
    row("return", "False", "None");
    // This normaliser takes the bare word and no reference after a colon; references are the
    // business of resolveRemoteReturn.
    row("return", "Program:1", "");
}

void CallChoicesTest::normalisers()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(QString, result);
    // The last branch takes every function name not matched before it, so a new normaliser needs
    // its own branch ahead of it, or its rows would be run through canonicalRemoteReturn.
    QString got;
    if (function == QLatin1String("video"))
        got = canonicalVideoSource(text, false);
    else if (function == QLatin1String("videoNone"))
        got = canonicalVideoSource(text, true);
    else if (function == QLatin1String("audio"))
        got = canonicalAudioSource(text);
    else if (function == QLatin1String("kind"))
        got = canonicalRemoteKind(text);
    else if (function == QLatin1String("network"))
        got = canonicalNetwork(text);
    else
        got = canonicalRemoteReturn(text);
    QCOMPARE(got, result);
    // QCOMPARE treats a null and an empty string as equal, so this separate check demands that a
    // refusal is null and an accepted text is not.
    QCOMPARE(got.isNull(), result.isEmpty());

    // The output numbers follow the canonical texts.
    if (function == QLatin1String("videoNone"))
        QCOMPARE(videoSourceOutput(text), result == QLatin1String("None") ? 0 : result.mid(6).toInt());
    if (function == QLatin1String("audio")) {
        // Master is 0, the buses count from 1 and Headphones is 8. For "BusC" the character at
        // index 3 is 'C', which gives 3; "BusG" gives 7. Empty, Master and Headphones must be
        // sorted out first, because the last case assumes a bus name.
        const int expected = result.isEmpty()       ? -1
            : result == QLatin1String("Master")     ? 0
            : result == QLatin1String("Headphones") ? 8
                                                    : result.at(3).unicode() - 'A' + 1;
        QCOMPARE(audioSourceOutput(text), expected);
    }
}

// The kind decides what a short text means: "1080" is 1080p for a camera, and "1080P" is 1080p30
// for a screen.
void CallChoicesTest::remoteQuality_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quality");
    QTest::newRow("camera default") << "Camera"
                                    << " "
                                    << "1080p";
    QTest::newRow("camera 720") << "Camera"
                                << "720"
                                << "720p";
    QTest::newRow("camera 720p30") << "Camera"
                                   << "720P30"
                                   << "720p";
    QTest::newRow("camera 1080") << "Camera"
                                 << "1080"
                                 << "1080p";
    QTest::newRow("camera 1080p60") << "Camera"
                                    << "1080p60"
                                    << "";
    QTest::newRow("screen default") << "Screen"
                                    << ""
                                    << "1080p30";
    QTest::newRow("screen 1080P") << "Screen"
                                  << "1080P"
                                  << "1080p30";
    // For a screen a bare 60 or 30 is a frame rate, and the size is 1080p either way.
    QTest::newRow("screen 60") << "Screen"
                               << "60"
                               << "1080p60";
    QTest::newRow("screen 720p") << "Screen"
                                 << "720p"
                                 << "";
    QTest::newRow("phone screen 30") << "PhoneScreen"
                                     << "30"
                                     << "1080p30";
}

void CallChoicesTest::remoteQuality()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, quality);
    QCOMPARE(canonicalRemoteQuality(kind, text), quality);
    QCOMPARE(defaultRemoteQuality(kind),
             kind == QLatin1String("Camera") ? QStringLiteral("1080p") : QStringLiteral("1080p30"));

    struct Row {
        const char* quality;
        int width, height, fps, kbps;
    };
    // The "4k" row is an unknown quality: it must fall back to the figures of 1080p at 30 frames,
    // not to zeros.
    for (const Row& r :
         {Row{"720p", 1280, 720, 30, 2500}, Row{"1080p", 1920, 1080, 30, 5000}, Row{"1080p30", 1920, 1080, 30, 5000},
          Row{"1080p60", 1920, 1080, 60, 8000}, Row{"4k", 1920, 1080, 30, 5000}}) {
        const QString q = QLatin1String(r.quality);
        QCOMPARE(remoteWidth(q), r.width);
        QCOMPARE(remoteHeight(q), r.height);
        QCOMPARE(remoteFps(q), r.fps);
        QCOMPARE(remoteKbps(q), r.kbps);
    }
    QCOMPARE(remotePagePath(QStringLiteral("Camera")), QStringLiteral("cam"));
    QCOMPARE(remotePagePath(QStringLiteral("PhoneScreen")), QStringLiteral("screen"));
}

void CallChoicesTest::remoteReturn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("input"); // 1-based position of the return input, 0 = null key

    // The list: 1 "Studio", 2 "3", 3 "9", 4 the text of a key no input has.
    QTest::newRow("program") << " PGM " << true << "Program" << 0;
    QTest::newRow("none") << "None" << true << "None" << 0;
    QTest::newRow("input by number") << "input:2" << true << "Input" << 2;
    // The input titled "3" is second in the list, yet the third is expected, so a valid position
    // wins over a title.
    QTest::newRow("number before title") << "Input:3" << true << "Input" << 3;
    // The list has four inputs, so 9 cannot be a position and the input titled "9", the third, is
    // taken. The blanks around the colon are ignored.
    QTest::newRow("number past the list reads as a title") << "Input : 9 " << true << "Input" << 3;
    QTest::newRow("title any case") << "Input:studio" << true << "Input" << 1;
    QTest::newRow("key with braces") << "Input:{key3}" << true << "Input" << 3;
    QTest::newRow("key without braces") << "Input:key1" << true << "Input" << 1;
    // The fourth input's title is exactly this key's text, so falling back to titles would find
    // it. The refusal shows that a text in key form is looked up as a key alone.
    QTest::newRow("unknown key, no title tried") << "Input:gone" << false << "" << 0;
    QTest::newRow("99 with no such title") << "Input:99" << false << "" << 0;
    QTest::newRow("input alone") << "Input" << false << "" << 0;
    QTest::newRow("input colon") << "Input:" << false << "" << 0;
    QTest::newRow("program with input") << "Program:1" << false << "" << 0;
    QTest::newRow("unknown name") << "Multiview" << false << "" << 0;
}

void CallChoicesTest::remoteReturn()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(int, input);

    const QUuid gone = QUuid::createUuid();
    QList<InputItem> inputs(4);
    const QString titles[]
        = {QStringLiteral("Studio"), QStringLiteral("3"), QStringLiteral("9"), gone.toString(QUuid::WithoutBraces)};
    for (int i = 0; i < 4; ++i) {
        inputs[i].key = QUuid::createUuid();
        inputs[i].title = titles[i];
    }
    // The keys are random and made in this run, so the rows hold placeholders. Key texts consist
    // of hexadecimal digits, hyphens and braces, so no replacement can create or damage another
    // placeholder.
    text.replace(QLatin1String("{key3}"), inputs[2].key.toString());
    text.replace(QLatin1String("key1"), inputs[0].key.toString(QUuid::WithoutBraces));
    text.replace(QLatin1String("gone"), gone.toString(QUuid::WithoutBraces));

    // Both outputs start with values that no row expects, so a success that forgets to write one
    // of them fails, including the null key expected for Program and None.
    QString gotName = QStringLiteral("unset");
    QUuid gotKey = QUuid::createUuid();
    QCOMPARE(resolveRemoteReturn(inputs, text, gotName, gotKey), ok);
    if (!ok)
        return;
    QCOMPARE(gotName, name);
    QCOMPARE(gotKey, input == 0 ? QUuid() : inputs.at(input - 1).key);
}

// One settings object is carried through all steps, so each check depends on the assignments
// before it.
void CallChoicesTest::effectiveReturn()
{
    CallSettings s;
    s.remoteReturn = QStringLiteral("Program");
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("None")); // a plain call
    s.remote = QStringLiteral("Camera");
    s.remoteReturn.clear();
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("Program"));
    s.remote = QStringLiteral("Screen");
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("None"));
    s.remoteReturn = QStringLiteral("Input");
    // Input without a key has nothing to return, so it counts as None until the key is set below.
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("None"));
    s.remoteReturnInput = QUuid::createUuid();
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("Input"));
    s.remoteReturn = QStringLiteral("Preview");
    QCOMPARE(effectiveRemoteReturn(s), QStringLiteral("Preview"));
}

// The length limits 8 and 32 are both inclusive. The refused rows from "space" on have a permitted
// length, so it is their one odd character that fails them.
void CallChoicesTest::passwords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("8") << "abcD1234" << true;
    QTest::newRow("32") << QString(32, u'x') << true;
    QTest::newRow("7") << "abcD123" << false;
    QTest::newRow("33") << QString(33, u'x') << false;
    QTest::newRow("space") << "abcd 1234" << false;
    QTest::newRow("not trimmed") << " abcd1234" << false;
    QTest::newRow("new line") << "abcd1234\n" << false;
    QTest::newRow("non-ASCII") << QStringLiteral("abcd123\u00e9") << false;
}

void CallChoicesTest::passwords()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(validPassword(text), valid);
}

// Draws many secrets, because a wrong character or a leading zero may show up only now and then.
void CallChoicesTest::generatedSecrets()
{
    QSet<QString> seen;
    QSet<QChar> firstDigits;
    for (int i = 0; i < 2000; ++i) {
        const QString password = newPassword();
        QCOMPARE(password.size(), 10);
        QVERIFY2(validPassword(password), qPrintable(password));
        QVERIFY(password.at(0) != u'0');
        for (QChar c : password)
            QVERIFY(c.isDigit());
        firstDigits.insert(password.at(0));
        const QString token = newToken();
        QCOMPARE(token.size(), 26);
        // A token must also pass as a password: its 26 characters lie within 8 to 32.
        QVERIFY2(validPassword(token), qPrintable(token));
        for (QChar c : token)
            QVERIFY((c >= u'a' && c <= u'z') || (c >= u'2' && c <= u'7'));
        seen.insert(token);
    }
    QCOMPARE(seen.size(), 2000);
    // Zero is barred as a first digit, which leaves 1 to 9. With even draws, 2000 passwords all
    // but surely show all nine.
    QCOMPARE(firstDigits.size(), 9);
}

void CallChoicesTest::codesAndKinds()
{
    // Six characters are split three and three; another length is returned as it is. A device PIN
    // is split only at eight, so its six-character text stays whole.
    QCOMPARE(displayJoinCode(QStringLiteral("abc123")), QStringLiteral("abc 123"));
    QCOMPARE(displayJoinCode(QStringLiteral("abc12")), QStringLiteral("abc12"));
    QCOMPARE(displayDevicePin(QStringLiteral("12345678")), QStringLiteral("1234 5678"));
    QCOMPARE(displayDevicePin(QStringLiteral("123456")), QStringLiteral("123456"));

    for (const char* kind : {"Camera", "Screen", "PhoneScreen"}) {
        const QString k = QLatin1String(kind);
        QCOMPARE(remoteKindOfDevice(deviceKindOf(k)), k);
        QCOMPARE(deviceKindOf(k), k.toLower());
    }
    // Unlike canonicalRemoteKind, these two conversions are case-sensitive: each refuses the
    // spelling that belongs to the other side.
    QCOMPARE(deviceKindOf(QStringLiteral("camera")), QString());
    QCOMPARE(remoteKindOfDevice(QStringLiteral("Camera")), QString());

    CallSettings s;
    QCOMPARE(joinCodeKind(s), QStringLiteral("call"));
    s.remote = QStringLiteral("PhoneScreen");
    QCOMPARE(joinCodeKind(s), QStringLiteral("phonescreen"));
    s.remote = QStringLiteral("Tablet");
    QCOMPARE(joinCodeKind(s), QString());
    // The kind is made valid again first, so that the empty result below comes from the mode flag
    // and not from "Tablet".
    s.remote = QStringLiteral("Camera");
    s.mode = true;
    QCOMPARE(joinCodeKind(s), QString());

    QCOMPARE(stateName(CallState(6)), QString());
    QCOMPARE(qualityName(CallQuality::Unrated), QString());
}

// Starts the tests with a QCoreApplication, so no display is needed; a test using widgets could
// not run under it.
QTEST_GUILESS_MAIN(CallChoicesTest)
#include "tst_callchoices.moc"
