// The replay value readers and the property setter, row by row: what each
// reads, what it sets, its messages, and that a refusal changes nothing.
#include "engine/model/replaytext.h"
#include "engine/tests/enginefixture.h"
#include "replay/replayproperty.h"
#include "replay/replayvalues.h"

#include <QTest>

using namespace tolv;

namespace {

// A production with a camera as input 1 and a title as input 2.
struct Rig : test::Rig {
    // Members are built in the order they are declared, so the camera is added first and becomes
    // input 1. The rows that use "1" and "2" as input numbers depend on this; swapping these two
    // lines, or adding an input above them, would make those rows point at other inputs.
    QUuid camera = add(QStringLiteral("Cam 1"), InputType::Camera);
    QUuid title = add(QStringLiteral("Lower third"), InputType::Title);
};

// Writes a transition in the same effect,duration shape the reader accepts, such as Merge,700, so
// that one string in a row can check both parts at once.
QString transitionText(const ReplayTransition& t)
{
    return t.effect + u',' + QString::number(t.durationMs);
}

// Spelled with a capital to match the expected strings in the property rows, which are compared
// letter for letter.
QString truthText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The text of one field of the state, by a short name.
QString fieldText(const ReplayState& s, const QString& name)
{
    const ReplaySessionConfig& c = s.config;
    if (name == QLatin1String("folder"))
        return c.folder;
    if (name == QLatin1String("resolution"))
        return QStringLiteral("%1x%2").arg(c.width).arg(c.height);
    if (name == QLatin1String("frameRate"))
        return c.frameRate;
    if (name == QLatin1String("quality"))
        return c.quality;
    if (name == QLatin1String("buffer"))
        return QString::number(c.buffer);
    if (name == QLatin1String("autoDelete"))
        return truthText(c.autoDelete);
    // The number after the prefix counts from 1 and the array from 0, so camera3 reads cameras[2].
    // Text that is no number gives 0 from toInt() and would index far outside the array; a row
    // must therefore carry a valid number, 1-8 for cameras.
    if (name.startsWith(QLatin1String("camera")))
        return replay::cameraSourceText(c.cameras[size_t(name.mid(6).toInt() - 1)]);
    if (name.startsWith(QLatin1String("storage")))
        return c.storage[size_t(name.mid(7).toInt() - 1)];
    // Joins the configured source and the current one, so a row can show what setting the first
    // does to the second.
    if (name == QLatin1String("audioSource"))
        return c.audioSource + u'/' + s.currentAudioSource;
    if (name == QLatin1String("masterChannels"))
        return c.masterChannels;
    // All three transitions are given together, in the order in, out, event. A setter that wrote
    // to the wrong one would show up, which reading a single transition could miss.
    if (name == QLatin1String("transitions"))
        return transitionText(c.inTransition) + u' ' + transitionText(c.outTransition) + u' '
            + transitionText(c.eventTransition);
    if (name == QLatin1String("matchSpeed"))
        return truthText(c.matchSpeed);
    if (name == QLatin1String("rolls"))
        return QStringLiteral("%1/%2").arg(s.preRoll).arg(s.postRoll);
    // The position in this list is what the switch rows rely on: doubleClickPlay is first, music
    // is tenth. Adding or moving a flag means changing kAllOff and the expected text of each
    // switch row as well.
    if (name == QLatin1String("switches"))
        return QStringList{truthText(s.doubleClickPlay), truthText(s.autoSort), truthText(s.continuePlayback),
                           truthText(s.playEventsToOutput), truthText(s.showLiveSources),
                           truthText(s.previewAllAngles), truthText(s.audioBelow100),
                           truthText(s.onlyVideoOnMultiView), truthText(s.loop), truthText(s.music)}
            .join(u' ');
    if (name == QLatin1String("idDigits"))
        return QString::number(s.idDigits);
    // The prefix has four letters, so list20 takes "20" and reads listNames[19].
    if (name.startsWith(QLatin1String("list")))
        return s.listNames[size_t(name.mid(4).toInt() - 1)];
    if (name == QLatin1String("musicFile"))
        return s.musicFile;
    if (name == QLatin1String("tags"))
        return s.tags.join(u';');
    if (name == QLatin1String("export")) {
        const ReplayExportOptions& e = s.exportOptions;
        // The name comes first, so when it is empty the text begins with a blank, as in " Avi
        // Master 2 True". The three texts go in through one arg() call, which keeps a % sign
        // inside the name from being taken for a later placeholder.
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(e.name, e.quality, e.audioSource)
            .arg(e.audioChannels)
            .arg(truthText(e.separate));
    }
    // A misspelled field in a success row ends here, and the row fails on the comparison instead
    // of passing unnoticed.
    return QStringLiteral("no such field");
}

// The switches as a default-constructed state has them, in the order of fieldText(). Three are on:
// autoSort (second), playEventsToOutput (fourth) and audioBelow100 (seventh).
const QString kAllOff = QStringLiteral("False True False True False False True False False False");

} // namespace

// Qt Test pairs slots by name: truths_data() fills the table, then truths() runs once for each
// row. A table and its test must keep matching names, and the column names and types must agree
// with the QFETCH lines.
class ReplayValuesTest : public QObject {
    Q_OBJECT

private slots:
    void numbers();
    void truths_data();
    void truths();
    void cameraSources_data();
    void cameraSources();
    void transitions_data();
    void transitions();
    void properties_data();
    void properties();
};

// One variable is carried through all the calls of each reader, so the value left by the last
// success is also the check that the refusals after it wrote nothing.
void ReplayValuesTest::numbers()
{
    // Starts at a value that none of the texts gives, so the first comparison proves the reader
    // wrote to it.
    double d = -1.0;
    QVERIFY(parseReplayNumber(QStringLiteral(" 12.5 "), d));
    QCOMPARE(d, 12.5);
    QVERIFY(parseReplayNumber(QStringLiteral("1e3"), d));
    QCOMPARE(d, 1000.0);
    // The texts inf and nan are refused although a double can hold them, and a decimal comma is
    // refused too. The text is passed on as the failure message, so a failing run tells which one
    // was accepted.
    for (const char* text : {"inf", "-inf", "nan", "", "12,5", "x"})
        QVERIFY2(!parseReplayNumber(QString::fromLatin1(text), d), text);
    QCOMPARE(d, 1000.0);

    int n = 5;
    QVERIFY(parseReplayInt(QStringLiteral("-7"), n));
    QCOMPARE(n, -7);
    // The largest value a 32-bit int holds, here with blanks around it that the reader must drop.
    QVERIFY(parseReplayInt(QStringLiteral(" 2147483647 "), n));
    QCOMPARE(n, 2147483647);
    // The first two catch a reader that converts to a wider type and then cuts down: 4294967296 is
    // 2^32, whose low 32 bits are 0, and 2147483648 is one above the largest int. 12.0 and 1e3
    // show that a whole value is not enough; it must be written as an integer.
    for (const char* text : {"4294967296", "2147483648", "12.0", "1e3", "", "ten"})
        QVERIFY2(!parseReplayInt(QString::fromLatin1(text), n), text);
    QCOMPARE(n, 2147483647);
}

void ReplayValuesTest::truths_data()
{
    // The value column counts only where ok is true. In refused rows it is a filler, because
    // truths() then expects the flag it started with.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("value");
    QTest::newRow("True") << "True" << true << true;
    QTest::newRow("tRUE with blanks") << " tRUE " << true << true;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("false") << "false" << true << false;
    QTest::newRow("0") << "0" << true << false;
    // On, yes and 2 mark the limit of what is read as a truth: the words True and False in any
    // case, and the digits 1 and 0.
    QTest::newRow("On") << "On" << false << false;
    QTest::newRow("yes") << "yes" << false << false;
    QTest::newRow("2") << "2" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void ReplayValuesTest::truths()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, value);
    // Each text is tried from both starting values. With one start, "false" read into a flag that
    // was already false would pass even if nothing were written, and a refusal that reset the flag
    // to false would go unseen.
    for (const bool before : {false, true}) {
        bool flag = before;
        QString error;
        // The second argument is the name the message begins with; the reader puts it in front of
        // "must be True or False."
        QCOMPARE(parseReplayTruth(text, QStringLiteral("Loop"), flag, error), ok);
        QCOMPARE(flag, ok ? value : before);
        // On success the error string must still be empty, so the reader may not leave text there
        // for an accepted value.
        QCOMPARE(error, ok ? QString() : QStringLiteral("Loop must be True or False."));
    }
}

void ReplayValuesTest::cameraSources_data()
{
    QTest::addColumn<QString>("text");
    // This column holds three kinds of entry, told apart in cameraSources(): the word camera
    // stands for the rig's camera input, a text with a blank in it is a message, and anything else
    // is the source text expected back.
    QTest::addColumn<QString>("source"); // the source text, or the message
    QTest::newRow("Output4") << "Output4" << "Output4";
    QTest::newRow("output 1") << " output 1 " << "Output1";
    QTest::newRow("Clips") << "clips" << "Clips";
    QTest::newRow("None") << "NONE" << "None";
    QTest::newRow("empty") << "" << "None";
    QTest::newRow("camera by number") << "1" << "camera";
    QTest::newRow("camera by title") << "Cam 1" << "camera";
    // A placeholder. The key belongs to an input that exists only once the rig is built, so the
    // test puts the real key in its place.
    QTest::newRow("camera by key") << "camera key" << "camera";
    QTest::newRow("camera on programme") << "-1" << "camera";
    QTest::newRow("title input") << "2" << "Input 2 cannot be a replay camera (live inputs and Output 1-4 only).";
    // Output stops at 4. Output5 is not reported as a bad output number but looked up as an input,
    // and so gets the message for an input that was not found.
    QTest::newRow("Output5 is an input reference") << "Output5" << "Input not found: Output5";
    QTest::newRow("no input 9") << "9" << "Input not found: 9";
    QTest::newRow("preview empty") << "0" << "No input in Preview.";
}

void ReplayValuesTest::cameraSources()
{
    QFETCH(QString, text);
    QFETCH(QString, source);
    Rig rig;
    // Gives the row with "-1" a programme input to resolve to. Preview is not set here, which is
    // what the row with "0" relies on for its message.
    rig.state().program = rig.camera;
    if (text == QLatin1String("camera key"))
        text = rig.camera.toString();
    // Differs from the expected camera source in all three members, kind, key and number, so the
    // comparison below fails if the reader leaves one of them unwritten.
    const ReplayCameraSource before{ReplayCameraSource::Output, QUuid(), 3};
    ReplayCameraSource read = before;
    QString error;
    const bool ok = parseReplayCameraSource(text, rig.engine, read, error);
    // This test comes first because the word camera has no blank in it and would otherwise be
    // compared as a source text. A new expected source text containing a blank would be taken for
    // a message.
    if (source == QLatin1String("camera")) {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(read, (ReplayCameraSource{ReplayCameraSource::Input, rig.camera, 1}));
    } else if (source.contains(u' ')) {
        QVERIFY(!ok);
        QCOMPARE(error, source);
        QCOMPARE(read, before);
    } else {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(replay::cameraSourceText(read), source);
    }
}

void ReplayValuesTest::transitions_data()
{
    QTest::addColumn<QString>("text");
    // No ok column is needed: a message can never equal an effect,duration text, so a row that
    // succeeds when it should be refused, or the reverse, fails on the comparison.
    QTest::addColumn<QString>("result"); // effect,duration or the message
    QTest::newRow("effect alone keeps the duration") << "Merge" << "Merge,700";
    QTest::newRow("effect and duration") << "merge,800" << "Merge,800";
    QTest::newRow("third piece ignored") << "Wipe,800,9" << "Wipe,800";
    QTest::newRow("stinger with 0") << "Stinger2,0" << "Stinger2,0";
    // The highest duration accepted, with blanks around the number; the next row is one above it.
    QTest::newRow("60000") << "Cut, 60000 " << "Cut,60000";
    QTest::newRow("60001") << "Merge,60001" << "Transition duration must be 0-60000 ms.";
    QTest::newRow("negative") << "Merge,-1" << "Transition duration must be 0-60000 ms.";
    QTest::newRow("not whole") << "Merge,1.5" << "Transition duration must be 0-60000 ms.";
    // A comma with nothing after it is an error, unlike the first row, where no comma at all
    // leaves the duration as it was.
    QTest::newRow("empty duration") << "Merge," << "Transition duration must be 0-60000 ms.";
    QTest::newRow("unknown effect") << "Dissolve,500" << "Unknown transition effect: Dissolve";
    QTest::newRow("Stinger9") << "Stinger9" << "Unknown transition effect: Stinger9";
    QTest::newRow("empty") << "" << "Unknown transition effect: ";
}

void ReplayValuesTest::transitions()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    // The 700 is deliberately not the 500 that a new state's transitions have, so "Merge" giving
    // Merge,700 shows the duration was kept and not filled in from a default.
    const ReplayTransition before{QStringLiteral("Fade"), 700};
    ReplayTransition t = before;
    QString error;
    if (parseReplayTransition(text, t, error)) {
        QCOMPARE(transitionText(t), result);
    } else {
        QCOMPARE(error, result);
        // Matters most for rows such as Merge,60001, where the effect is good and the duration is
        // not: the effect must still be Fade, so nothing may be stored until both pieces have been
        // read.
        QCOMPARE(t, before);
    }
}

void ReplayValuesTest::properties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("creating");
    QTest::addColumn<bool>("recording");
    // The message decides how a row is checked. With one, the whole state is compared with its
    // copy from before the call, and the field and expected columns are not read.
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The gap takes the property name. Folder, Resolution and FrameRate are the properties tested
    // with it; each has a row with creating false that must be refused even though the value
    // itself is fine.
    const QString fixed = QStringLiteral("%1 cannot change after the replay session was created.");
    // Blanks around the path go and the one inside stays. The lower-case name shows that property
    // names are matched without regard to case.
    QTest::newRow("Folder") << "folder" << " /Media/Game 1 " << true << false << "" << "folder"
                            << "/Media/Game 1";
    QTest::newRow("Folder on an open session") << "Folder" << "/x" << false << false << fixed.arg("Folder")
                                               << "folder" << "";
    QTest::newRow("Resolution") << "Resolution" << " 1280x720 " << true << false << "" << "resolution"
                                << "1280x720";
    // The x must be a small letter, though names, qualities and frame rates are matched in any
    // case.
    QTest::newRow("Resolution capital X") << "Resolution" << "1920X1080" << true << false
                                          << "Unknown replay resolution: 1920X1080" << "resolution" << "";
    QTest::newRow("Resolution unlisted") << "Resolution" << "1000x1000" << true << false
                                         << "Unknown replay resolution: 1000x1000" << "resolution" << "";
    QTest::newRow("Resolution on an open session") << "Resolution" << "1280x720" << false << false
                                                   << fixed.arg("Resolution") << "resolution" << "";
    // What is stored is the plain listed form, 50i, without the leading word and with a small
    // letter.
    QTest::newRow("FrameRate") << "FrameRate" << "pal 50I" << true << false << "" << "frameRate" << "50i";
    QTest::newRow("FrameRate unknown") << "FrameRate" << "45p" << true << false
                                       << "Unknown replay frame rate: 45p" << "frameRate" << "";
    QTest::newRow("FrameRate on an open session") << "FrameRate" << "50p" << false << false
                                                  << fixed.arg("FrameRate") << "frameRate" << "";
    QTest::newRow("Quality lq") << "Quality" << "lq" << true << false << "" << "quality" << "LQ";
    // Unlike the three properties above, quality may still change once the session exists.
    QTest::newRow("Quality on an open session") << "QUALITY" << "sq" << false << false << "" << "quality" << "SQ";
    QTest::newRow("Quality unknown") << "Quality" << "MQ" << true << false << "Quality must be HQ, SQ or LQ."
                                     << "quality" << "";
    QTest::newRow("Buffer 8") << "Buffer" << "8" << true << false << "" << "buffer" << "8";
    QTest::newRow("Buffer 9") << "Buffer" << "9" << true << false << "Buffer must be 1-8 seconds." << "buffer"
                              << "";
    QTest::newRow("Buffer 0") << "Buffer" << "0" << true << false << "Buffer must be 1-8 seconds." << "buffer"
                              << "";
    QTest::newRow("AutoDelete") << "AutoDelete" << "True" << true << false << "" << "autoDelete" << "True";
    // The message repeats the name as the caller typed it, here in small letters. The POSTROLL row
    // further down checks the same.
    QTest::newRow("AutoDelete no truth") << "autodelete" << "yes" << true << false
                                         << "autodelete must be True or False." << "autoDelete" << "";
    QTest::newRow("Camera1 output") << "Camera1" << "Output4" << true << false << "" << "camera1" << "Output4";
    QTest::newRow("Camera8 none") << "camera8" << "None" << true << false << "" << "camera8" << "None";
    QTest::newRow("Camera2 empty") << "Camera2" << "" << true << false << "" << "camera2" << "None";
    // The value 1 names the rig's camera and would be accepted for a valid property, so these
    // three refusals come from the name alone: a number above the range, one below it, and no
    // number at all.
    QTest::newRow("Camera9") << "Camera9" << "1" << true << false << "Unknown replay property: Camera9 (cameras 1-8)."
                             << "camera1" << "";
    QTest::newRow("Camera0") << "Camera0" << "1" << true << false << "Unknown replay property: Camera0 (cameras 1-8)."
                             << "camera1" << "";
    QTest::newRow("Cameras") << "Cameras" << "1" << true << false << "Unknown replay property: Cameras (cameras 1-8)."
                             << "camera1" << "";
    QTest::newRow("Camera of a title") << "Camera3" << "2" << true << false
                                       << "Input 2 cannot be a replay camera (live inputs and Output 1-4 only)."
                                       << "camera3" << "";
    // Cameras are locked while recording, but the Storage1 row below, also with recording on, must
    // succeed.
    QTest::newRow("Camera while recording") << "Camera1" << "Output1" << false << true
                                            << "Stop the replay recording before changing cameras." << "camera1"
                                            << "";
    QTest::newRow("Storage2") << "Storage2" << " /Volumes/Fast " << true << false << "" << "storage2" << "/Volumes/Fast";
    QTest::newRow("Storage session") << "storage3" << "session" << true << false << "" << "storage3" << "";
    QTest::newRow("Storage while recording") << "Storage1" << "/f" << false << true << "" << "storage1" << "/f";
    QTest::newRow("Storage9") << "Storage9" << "/f" << true << false
                              << "Unknown replay property: Storage9 (cameras 1-8)." << "storage1" << "";
    // The state starts with Camera4 as its current audio source. Nothing after the slash means
    // that choosing a new source also clears the current one.
    QTest::newRow("AudioSource") << "AudioSource" << "follow" << false << false << "" << "audioSource"
                                 << "Follow/";
    QTest::newRow("AudioSource unknown") << "AudioSource" << "Camera9" << true << false
                                         << "Unknown replay audio source: Camera9" << "audioSource" << "";
    QTest::newRow("MasterChannels") << "MasterChannels" << "ma" << true << false << "" << "masterChannels" << "MA";
    QTest::newRow("MasterChannels unknown") << "MasterChannels" << "EF" << true << false
                                            << "Unknown master audio channels: EF" << "masterChannels" << "";
    QTest::newRow("MasterChannels while recording")
        << "MasterChannels" << "BusA" << false << true
        << "Stop the replay recording before changing the audio channels." << "masterChannels" << "";
    // Both the value and the moment are wrong here, and the message is about the value. This fixes
    // the order of the checks: the name of the channels first, then the recording.
    QTest::newRow("MasterChannels unknown while recording") << "MasterChannels" << "EF" << false << true
                                                            << "Unknown master audio channels: EF"
                                                            << "masterChannels" << "";
    // A new state has Fade,500 for all three transitions, so an effect given alone takes over the
    // 500 already there.
    QTest::newRow("InTransition") << "InTransition" << "Merge" << true << false << "" << "transitions"
                                  << "Merge,500 Fade,500 Fade,500";
    QTest::newRow("OutTransition") << "outtransition" << "Wipe,800" << false << false << "" << "transitions"
                                   << "Fade,500 Wipe,800 Fade,500";
    QTest::newRow("EventTransition stinger") << "EventTransition" << "Stinger2,0" << true << false << ""
                                             << "transitions" << "Fade,500 Fade,500 Stinger2,0";
    QTest::newRow("InTransition 60001") << "InTransition" << "Merge,60001" << true << false
                                        << "Transition duration must be 0-60000 ms." << "transitions" << "";
    QTest::newRow("InTransition unknown") << "InTransition" << "Dissolve" << true << false
                                          << "Unknown transition effect: Dissolve" << "transitions" << "";
    QTest::newRow("MatchSpeed") << "MatchSpeed" << "1" << true << false << "" << "matchSpeed" << "True";
    // 60 is the highest roll accepted and 61 below is refused. The other roll stays 0, which shows
    // the two are not mixed up.
    QTest::newRow("PreRoll") << "PreRoll" << "60" << false << false << "" << "rolls" << "60/0";
    QTest::newRow("PostRoll") << "postroll" << "5" << false << false << "" << "rolls" << "0/5";
    QTest::newRow("PreRoll 61") << "PreRoll" << "61" << false << false << "PreRoll must be 0-60 seconds." << "rolls"
                                << "";
    QTest::newRow("PostRoll -1") << "POSTROLL" << "-1" << false << false << "POSTROLL must be 0-60 seconds."
                                 << "rolls" << "";
    // Each success row from here to Music sets a switch to the opposite of its value in kAllOff,
    // so exactly one word differs from that text. A setter that did nothing, or changed a
    // neighbour, would fail.
    QTest::newRow("DoubleClickPlay") << "DoubleClickPlay" << "true" << false << false << "" << "switches"
                                     << "True True False True False False True False False False";
    QTest::newRow("AutoSort") << "AutoSort" << "False" << false << false << "" << "switches"
                              << "False False False True False False True False False False";
    QTest::newRow("ContinuePlayback") << "ContinuePlayback" << "1" << false << false << "" << "switches"
                                      << "False True True True False False True False False False";
    QTest::newRow("PlayEventsToOutput") << "PlayEventsToOutput" << "0" << false << false << "" << "switches"
                                        << "False True False False False False True False False False";
    QTest::newRow("ShowLiveSources") << "ShowLiveSources" << "True" << false << false << "" << "switches"
                                     << "False True False True True False True False False False";
    QTest::newRow("PreviewAllAngles") << "PreviewAllAngles" << "True" << false << false << "" << "switches"
                                      << "False True False True False True True False False False";
    QTest::newRow("AudioBelow100") << "AudioBelow100" << "False" << false << false << "" << "switches"
                                   << "False True False True False False False False False False";
    QTest::newRow("OnlyVideoOnMultiView") << "OnlyVideoOnMultiView" << "True" << false << false << "" << "switches"
                                          << "False True False True False False True True False False";
    QTest::newRow("Loop") << "Loop" << "True" << false << false << "" << "switches"
                          << "False True False True False False True False True False";
    QTest::newRow("Music") << "music" << "1" << false << false << "" << "switches"
                           << "False True False True False False True False False True";
    QTest::newRow("Loop no truth") << "Loop" << "On" << false << false << "Loop must be True or False."
                                   << "switches" << "";
    QTest::newRow("IdDigits 3") << "IdDigits" << "3" << false << false << "" << "idDigits" << "3";
    QTest::newRow("IdDigits 5") << "IdDigits" << "5" << false << false << "IdDigits must be 3 or 4." << "idDigits"
                                << "";
    // Event names keep their outer blanks, while paths, tags and the export name lose theirs.
    QTest::newRow("EventName3 untrimmed") << "EventName3" << "  Goals  " << false << false << "" << "list3"
                                          << "  Goals  ";
    QTest::newRow("EventName20") << "eventname20" << "Last" << true << false << "" << "list20" << "Last";
    QTest::newRow("EventName21") << "EventName21" << "x" << false << false
                                 << "Unknown replay property: EventName21 (event lists 1-20)." << "list1" << "";
    QTest::newRow("MusicFile") << "MusicFile" << " /Music/a b.mp3 " << false << false << "" << "musicFile"
                               << "/Music/a b.mp3";
    // A bar and a line break both separate tags. Each piece is trimmed and empty ones are dropped:
    // the text splits into a, b, nothing, c and a blank, which leaves a;b;c.
    QTest::newRow("Tags") << "Tags" << "a|b\n\nc| " << false << false << "" << "tags" << "a;b;c";
    // The carriage return before the line break is removed with the blanks, so text with Windows
    // line ends gives the same tags.
    QTest::newRow("Tags with returns") << "Tags" << " Goal \r\n Save " << false << false << "" << "tags"
                                       << "Goal;Save";
    QTest::newRow("Tags empty") << "Tags" << "||" << false << false << "" << "tags" << "";
    // The words after the name are the export defaults: MP4High, Master, 2 channels, separate
    // files on. The export rows below change one of them each.
    QTest::newRow("ExportName") << "ExportName" << " Highlights " << false << false << "" << "export"
                                << "Highlights MP4High Master 2 True";
    QTest::newRow("ExportQuality") << "ExportQuality" << "avi" << false << false << "" << "export"
                                   << " Avi Master 2 True";
    // The start of a listed quality is not enough; MP4 could mean three of them and is refused.
    QTest::newRow("ExportQuality unknown") << "ExportQuality" << "MP4" << false << false
                                           << "ExportQuality must be Avi, MP4High, MP4Medium or MP4Low." << "export"
                                           << "";
    QTest::newRow("ExportAudioSource") << "ExportAudioSource" << "camera2" << false << false << "" << "export"
                                       << " MP4High Camera2 2 True";
    QTest::newRow("ExportAudioSource unknown") << "ExportAudioSource" << "Bus" << false << false
                                               << "Unknown replay audio source: Bus" << "export" << "";
    QTest::newRow("ExportAudioChannels") << "ExportAudioChannels" << "4" << false << false << "" << "export"
                                         << " MP4High Master 4 True";
    QTest::newRow("ExportAudioChannels 3") << "ExportAudioChannels" << "3" << false << false
                                           << "ExportAudioChannels must be 2 or 4." << "export" << "";
    QTest::newRow("ExportSeparate") << "ExportSeparate" << "false" << false << false << "" << "export"
                                    << " MP4High Master 2 False";
    // A name with no known beginning gets the message without a range in brackets, unlike Camera9
    // or EventName21.
    QTest::newRow("unknown") << "Brightness" << "1" << true << false << "Unknown replay property: Brightness"
                             << "folder" << "";
}

void ReplayValuesTest::properties()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, creating);
    QFETCH(bool, recording);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    Rig rig;
    ReplayState state;
    state.recording = recording;
    // Filled in so that the AudioSource row has something to clear.
    state.currentAudioSource = QStringLiteral("Camera4");
    // Gives the third camera a source of its own, so the refused Camera3 row would show a setter
    // that reset the camera before it found the title input unfit.
    state.config.cameras[2] = {ReplayCameraSource::Clips, QUuid(), 1};
    // Checks the starting point before each row. If a default switch changes, this line fails and
    // names the cause, instead of leaving the switch rows to fail one by one.
    QCOMPARE(fieldText(state, QStringLiteral("switches")), kAllOff);
    // Copied after the set-up and before the call, so the comparison on refusal covers the
    // recording flag, the audio source and the camera set above as well.
    const ReplayState before = state;
    QString error;
    const bool ok = applyReplayProperty(rig.engine, state, name, value, creating, error);
    if (message.isEmpty()) {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(fieldText(state, field), expected);
    } else {
        QVERIFY(!ok);
        QCOMPARE(error, message);
        // Compares the whole state and not just the row's field, so a refusal that touched some
        // other member is caught too, as far as the state's == compares it.
        QVERIFY(state == before);
    }
}

// Runs the tests with a core application and no GUI, so no display is needed. The moc include
// below it is required because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(ReplayValuesTest)
#include "tst_replayvalues.moc"
