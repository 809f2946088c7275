// The output vocabulary (presets, destinations, choice lists, extensions,
// source and status names) and the update rules of the engine's output block.
#include "engine/settings/outputchoices.h"
#include "engine/model/outputstate.h"

#include <QTest>

using namespace tolv;

// Every slot that needs an OutputState builds its own, so the cases do not depend on the order
// they run in. Times are passed in as plain millisecond numbers, which keeps the duration checks
// exact and free of any real clock.
class OutputStateTest : public QObject {
    Q_OBJECT

private slots:
    void qualityPresets();
    void destinations();
    void defaultUrlsAndLogins();
    void choiceLists();
    // Qt Test pairs this slot with the one of the same name without _data: it fills the table
    // first, then the partner runs once per row.
    void recordingExtension_data();
    void recordingExtension();
    void sourceAndStatusNames();
    void parseSource_data();
    void parseSource();

    void streamStatusKeepsMessageAndStart();
    void streamStatusSignalsOnlyChanges();
    void streamStatusOffClearsMessage();
    void errorNeverStampsAndStopsTheClock();
    void outOfRangeSlotsChangeNothing();
    void srtReportsAlwaysSignal();
    void razuzOvurovAndExternal();
    void recording2KeepsLastPath();
    void anyStreamingActive();
    void fullscreenSourceFollowsRoute();
};

void OutputStateTest::qualityPresets()
{
    const QList<StreamQuality>& list = outputs::qualityPresets();
    QCOMPARE(list.size(), 35);
    // Equal addresses show that repeated calls return the same list object, so callers may hold
    // the reference instead of copying 35 entries.
    QVERIFY(&list == &outputs::qualityPresets());
    QCOMPARE(list.first(), StreamQuality());  // entry 1 is every slot's default
    // Checks by position pin the order of the list as well as its content; inserting an entry
    // earlier would shift these indexes and the vertical range below.
    QCOMPARE(list[17].name, QStringLiteral("Twitch H264 1080p30 4.5mbps High AAC 128kbps"));
    QCOMPARE(list[17].maxFps, 30);
    QCOMPARE(list[17].level, QStringLiteral("4.1"));
    QCOMPARE(list[25].width, 1080);
    QCOMPARE(list[25].height, 1920);
    for (int i = 0; i < list.size(); ++i) {
        // Entries 23 to 26 are the portrait presets, such as 25 with 1080x1920. All others must
        // keep the original crop.
        const bool vertical = i >= 23 && i <= 26;
        QCOMPARE(list[i].crop, vertical ? QStringLiteral("Vertical (9:16)") : QStringLiteral("Original"));
        QCOMPARE(list[i].preset, QStringLiteral("Low Latency HQ"));
        QCOMPARE(list[i].source, 1);
    }
    // Two positions hold equal presets, so a preset's index cannot be recovered from its value: a
    // search from the front never gets as far as 34.
    QCOMPARE(list[31], list[34]);
    QCOMPARE(list[34].name, QStringLiteral("Custom H264 720p 1.5mbps AAC 96kbps"));
}

void OutputStateTest::destinations()
{
    // The argument is a slot index. Slot 0 gets the shorter list without the Stream 1
    // Multi-Bitrate entry, a negative index is treated like slot 0, and an index past the end like
    // a later slot.
    const QStringList first = outputs::destinations(0);
    QCOMPARE(first.size(), 25);
    QVERIFY(!first.contains(QStringLiteral("Stream 1 Multi-Bitrate")));
    QCOMPARE(outputs::destinations(-1), first);
    const QStringList later = outputs::destinations(4);
    QCOMPARE(later.size(), 27);
    QCOMPARE(outputs::destinations(9), later);
    QCOMPARE(later.mid(0, 5), QStringList({"Custom RTMP Server", "Custom SRT Server", "None", "Stream 1 Multi-Bitrate",
                                           "Custom Multi-Bitrate"}));
    QCOMPARE(later.last(), QStringLiteral("YouTube Live RTMPS"));
    // A missing name cannot pass by accident: indexOf would give -1 for ScaleEngine, which would
    // need Twitch at index 2, and that place is already pinned to None.
    QCOMPARE(later.indexOf(QStringLiteral("Twitch")) - later.indexOf(QStringLiteral("ScaleEngine")), 3);
}

void OutputStateTest::defaultUrlsAndLogins()
{
    // Only the scheme and the tail of each address are checked, so a host can change without
    // touching this test.
    QVERIFY(outputs::defaultUrl(QStringLiteral("YouTube Live")).startsWith(QLatin1String("rtmp://")));
    QVERIFY(outputs::defaultUrl(QStringLiteral("YouTube Live")).endsWith(QLatin1String("/live2")));
    QVERIFY(outputs::defaultUrl(QStringLiteral("YouTube Live RTMPS")).endsWith(QLatin1String(":443/live2")));
    QVERIFY(outputs::defaultUrl(QStringLiteral("Facebook Stream Key")).startsWith(QLatin1String("rtmps://")));
    QVERIFY(outputs::defaultUrl(QStringLiteral("Twitch")).endsWith(QLatin1String("/app")));
    QVERIFY(outputs::defaultUrl(QStringLiteral("Restream")).endsWith(QLatin1String("/live")));
    // The lookup is case sensitive, and a name without a default address gives an empty string.
    // Custom servers belong to that group because the user supplies the address.
    QCOMPARE(outputs::defaultUrl(QStringLiteral("youtube live")), QString());
    QCOMPARE(outputs::defaultUrl(QStringLiteral("Custom RTMP Server")), QString());

    QVERIFY(outputs::needsLogin(QStringLiteral("Facebook")));
    QVERIFY(outputs::needsLogin(QStringLiteral("Custom Multi-Bitrate")));
    // The whole name has to match: sharing the Facebook prefix is not enough, and neither is a
    // different case.
    QVERIFY(!outputs::needsLogin(QStringLiteral("Facebook Stream Key")));
    QVERIFY(!outputs::needsLogin(QStringLiteral("facebook")));
}

void OutputStateTest::choiceLists()
{
    QCOMPARE(outputs::videoBitrates().size(), 24);
    QCOMPARE(outputs::audioBitrates().first(), QStringLiteral("320"));
    QCOMPARE(outputs::levels().at(1), QStringLiteral("1b"));
    QCOMPARE(outputs::levels().size(), 16);
    QCOMPARE(outputs::nvencPresets().size(), 8);
    QCOMPARE(outputs::x264Presets().last(), QStringLiteral("medium"));
    QCOMPARE(outputs::streamDelays().size(), 14);
    // These choices are strings, and the first is a fraction, so code that reads them has to parse
    // a decimal number; an integer conversion would fail on 0.5.
    QCOMPARE(outputs::keyframeChoices(), QStringList({"0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    QCOMPARE(outputs::ffmpegCodecs().size(), 5);
    QCOMPARE(outputs::mp3Bitrates(), QList<int>({128, 192, 256, 320}));
}

void OutputStateTest::recordingExtension_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("extension");
    QTest::newRow("HQAVI") << "HQAVI" << "" << "avi";
    QTest::newRow("MKV") << "MKV" << "" << "mkv";
    QTest::newRow("mp3 small") << "mp3" << "" << "mp3";
    QTest::newRow("mp4 small") << "mp4" << "" << "mp4";
    // With FFMPEG the codec decides: an empty codec and MPEG-2 both give ts, ProRes gives mov, and
    // the NVENC entry gives mp4.
    QTest::newRow("ffmpeg empty codec") << "FFMPEG" << "" << "ts";
    QTest::newRow("ffmpeg mpeg-2") << "FFMPEG" << "MPEG-2" << "ts";
    QTest::newRow("ffmpeg prores") << "FFMPEG" << "ProRes" << "mov";
    QTest::newRow("ffmpeg nvenc") << "FFMPEG" << "MP4 NVENC AAC" << "mp4";
    // The format is matched with case. Lower-case ffmpeg misses the codec branch and ends at the
    // mp4 fallback, although the same codec gives mov under FFMPEG.
    QTest::newRow("ffmpeg small prores") << "ffmpeg" << "ProRes" << "mp4";
    QTest::newRow("unknown") << "WMV" << "" << "mp4";
}

void OutputStateTest::recordingExtension()
{
    QFETCH(QString, format);
    QFETCH(QString, codec);
    QFETCH(QString, extension);
    QCOMPARE(outputs::recordingExtension(format, codec), extension);
}

void OutputStateTest::sourceAndStatusNames()
{
    QCOMPARE(outputs::sourceName(OutputSource::Output), QStringLiteral("Output"));
    // Values outside the named range fall back to the first name instead of giving an empty
    // string; the status names do the same with Off.
    QCOMPARE(outputs::sourceName(OutputSource(7)), QStringLiteral("Output"));
    QCOMPARE(outputs::sourceName(OutputSource(-1)), QStringLiteral("Output"));
    QCOMPARE(outputs::sourceName(OutputSource::MultiView2), QStringLiteral("MultiView2"));
    QCOMPARE(outputs::statusName(StreamStatus::Off), QStringLiteral("Off"));
    QCOMPARE(outputs::statusName(StreamStatus(5)), QStringLiteral("Off"));
    QCOMPARE(outputs::statusName(StreamStatus(-1)), QStringLiteral("Off"));
    QCOMPARE(outputs::statusName(StreamStatus::Live), QStringLiteral("Live"));
}

void OutputStateTest::parseSource_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    // Kept apart from the result because a failed parse may still have filled both out parameters.
    // Callers must therefore check the return value before using them.
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("number");
    QTest::newRow("Output") << "Output" << true << true << 0 << 0;
    QTest::newRow("mix 2") << "mix 2" << true << true << 5 << 2;
    QTest::newRow("Input 12 with blanks") << "  Input 12  " << true << true << 6 << 12;
    // Matching ignores case, and the 2 here is part of the name, so the source is 3 and the number
    // stays 0.
    QTest::newRow("MULTIVIEW2") << "MULTIVIEW2" << true << true << 3 << 0;
    // With a blank before the digit, the text reads as source 2 followed by number 2. Both are
    // written, then the call returns false because this source takes no number.
    QTest::newRow("MultiView 2") << "MultiView 2" << false << true << 2 << 2;
    QTest::newRow("Output 3") << "Output 3" << false << true << 0 << 3;
    QTest::newRow("Replay") << "Replay" << true << true << 4 << 0;
    QTest::newRow("Replay 1") << "Replay 1" << false << true << 4 << 1;
    // The number does not fit an int, so it is reported as 0 while the parse still succeeds.
    QTest::newRow("too large") << "Input 99999999999" << true << true << 6 << 0;
    QTest::newRow("Camera 1") << "Camera 1" << false << false << -1 << -1;
}

void OutputStateTest::parseSource()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(bool, written);
    QFETCH(int, source);
    QFETCH(int, number);
    // Both start at -1, which no successful row expects, so an untouched out parameter can be told
    // from one written as 0.
    OutputSource parsed = OutputSource(-1);
    int n = -1;
    QCOMPARE(outputs::parseSource(text, &parsed, &n), result);
    QCOMPARE(int(parsed), written ? source : -1);
    QCOMPARE(n, written ? number : -1);
}

void OutputStateTest::streamStatusKeepsMessageAndStart()
{
    OutputState s;
    QVERIFY(s.setStreamStatus(2, StreamStatus::Connecting, QStringLiteral("Using x264"), 1000));
    // Going from Connecting to Live is the same session: the empty message keeps the old text and
    // the start stays at 1000. At 3999 that makes 2999 ms, cut down to 2 whole seconds.
    QVERIFY(s.setStreamStatus(2, StreamStatus::Live, QString(), 4000));
    QCOMPARE(s.streams[2].message, QStringLiteral("Using x264"));
    QCOMPARE(s.streams[2].startedMs, qint64(1000));
    QCOMPARE(s.streamSeconds(2, 3999), qint64(2));
    QVERIFY(s.setStreamStatus(2, StreamStatus::Reconnecting, QString(), 9000));
    QCOMPARE(s.streams[2].startedMs, qint64(1000));
}

void OutputStateTest::streamStatusSignalsOnlyChanges()
{
    OutputState s;
    QVERIFY(s.setStreamStatus(0, StreamStatus::Live, QStringLiteral("ok"), 0));
    // The later time alone is no change; status and message are what is compared.
    QVERIFY(!s.setStreamStatus(0, StreamStatus::Live, QStringLiteral("ok"), 10));
    // An empty message differs from the stored one, so it signals, but keeps it.
    QVERIFY(s.setStreamStatus(0, StreamStatus::Live, QString(), 20));
    QCOMPARE(s.streams[0].message, QStringLiteral("ok"));
}

void OutputStateTest::streamStatusOffClearsMessage()
{
    OutputState s;
    s.setStreamStatus(1, StreamStatus::Error, QStringLiteral("refused"), 0);
    // Off is the exception to the rule that an empty message keeps the stored one, so an old error
    // text does not outlive the stream.
    QVERIFY(s.setStreamStatus(1, StreamStatus::Off, QString(), 0));
    QCOMPARE(s.streams[1].message, QString());
    QCOMPARE(s.streams[1].status, StreamStatus::Off);
}

void OutputStateTest::errorNeverStampsAndStopsTheClock()
{
    OutputState s;
    s.setStreamStatus(3, StreamStatus::Live, QString(), 500);
    s.setStreamStatus(3, StreamStatus::Error, QStringLiteral("lost"), 7000);
    QCOMPARE(s.streams[3].startedMs, qint64(500));
    // The start is still 500, yet the result is 0 and not 8, because the status is Error. Read the
    // duration through streamSeconds, not from startedMs.
    QCOMPARE(s.streamSeconds(3, 9000), qint64(0));
    // A restart from Error stamps a new start.
    s.setStreamStatus(3, StreamStatus::Connecting, QString(), 10000);
    QCOMPARE(s.streams[3].startedMs, qint64(10000));
    QCOMPARE(s.streamSeconds(3, 9000), qint64(0));  // a clock behind the start counts as 0
}

void OutputStateTest::outOfRangeSlotsChangeNothing()
{
    OutputState s;
    const OutputState before = s;
    // Stream slots end at 4 and SRT outputs at 3, so 5 and 4 are the first indexes refused.
    QVERIFY(!s.setStreamStatus(5, StreamStatus::Live, QStringLiteral("x"), 0));
    QVERIFY(!s.setStreamStatus(-1, StreamStatus::Live, QStringLiteral("x"), 0));
    QVERIFY(!s.setSrtOutputStatus(4, true, QStringLiteral("x")));
    QVERIFY(!s.setSrtOutputStatus(-1, true, QStringLiteral("x")));
    // Comparing the whole state also catches a stray write to a neighbouring slot or field.
    QCOMPARE(s, before);
    QCOMPARE(s.streamSeconds(7, 100000), qint64(0));
}

// Unlike stream slots, an SRT output signals even for an identical report, and an empty message
// replaces the stored one.
void OutputStateTest::srtReportsAlwaysSignal()
{
    OutputState s;
    QVERIFY(s.setSrtOutputStatus(0, true, QStringLiteral("listening")));
    QVERIFY(s.setSrtOutputStatus(0, true, QStringLiteral("listening")));
    QVERIFY(s.setSrtOutputStatus(0, true, QString()));
    QCOMPARE(s.srtOutputs[0].message, QString());
}

void OutputStateTest::razuzOvurovAndExternal()
{
    OutputState s;
    QVERIFY(!s.setRazuzOvurovStatus(false, 100));
    QVERIFY(s.setRazuzOvurovStatus(true, 2000));
    // A repeated on report neither signals nor moves the start. The time still counts from 2000,
    // so 4999 gives 2999 ms, or 2 whole seconds.
    QVERIFY(!s.setRazuzOvurovStatus(true, 5000));
    QCOMPARE(s.razuzOvurovStartedMs, qint64(2000));
    QCOMPARE(s.razuzOvurovSeconds(4999), qint64(2));
    QVERIFY(s.setRazuzOvurovStatus(false, 6000));
    QCOMPARE(s.razuzOvurovSeconds(9000), qint64(0));

    QVERIFY(!s.setExternalStatus(false));
    QVERIFY(s.setExternalStatus(true));
    QVERIFY(!s.setExternalStatus(true));
}

void OutputStateTest::recording2KeepsLastPath()
{
    OutputState s;
    s.setRecording2Status(true, QStringLiteral("/rec/b.mp4"));
    // Stopping passes an empty path, which leaves the stored one alone, so the last recorded file
    // can still be shown afterwards.
    s.setRecording2Status(false, QString());
    QCOMPARE(s.recording2File, QStringLiteral("/rec/b.mp4"));
    QVERIFY(!s.recording2On);
}

void OutputStateTest::anyStreamingActive()
{
    OutputState s;
    // The tolv:: prefix is required: inside this class the plain name finds the test slot, which
    // hides the free function.
    QVERIFY(!tolv::anyStreamingActive(s.streams));
    s.setStreamStatus(4, StreamStatus::Error, QString(), 0);
    QVERIFY(!tolv::anyStreamingActive(s.streams));
    // Reconnecting counts as active while Error, set on slot 4 above, does not. One active slot is
    // enough.
    s.setStreamStatus(1, StreamStatus::Reconnecting, QString(), 0);
    QVERIFY(tolv::anyStreamingActive(s.streams));
}

void OutputStateTest::fullscreenSourceFollowsRoute()
{
    OutputState s;
    QCOMPARE(s.fullscreenSource(), QStringLiteral("Output"));
    s.outputRoutes[kFullscreenRoute1].source = OutputSource::MultiView2;
    s.outputRoutes[kFullscreenRoute2].source = OutputSource::Preview;
    // With both fullscreen routes set to different sources, the first one decides the name.
    QCOMPARE(s.fullscreenSource(), QStringLiteral("MultiView2"));
    // Routes compare on all four fields.
    OutputRoute a, b;
    b.overlays = 1;
    QVERIFY(!(a == b));
}

// Runs the slots without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(OutputStateTest)
#include "tst_outputstate.moc"
