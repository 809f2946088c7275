// The encoder configuration of file recordings and the exact frame rate
// every encoder configuration carries.
#include "outputs/outputmanager.h"

#include <QTest>

using namespace tolv;
using media::EncodeConfig;
using media::OutputManager;

// Checks static functions of OutputManager by value, without creating a manager, so no state
// passes from one test to the next. Qt Test runs a slot ending in _data first and then repeats the
// slot of the same name for each row, so the two names must stay in step. fileConfig() covers what
// varies with format, codec and quality, fileConfigCommonFields() the remaining fields.
class RecordingConfigTest : public QObject {
    Q_OBJECT

private slots:
    void fpsFraction_data();
    void fpsFraction();
    void fileConfig_data();
    void fileConfig();
    void fileConfigCommonFields();
};

void RecordingConfigTest::fpsFraction_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::newRow("59.94") << 59.94 << 60000 << 1001;
    // 60000/1001 is 59.94006, so 59.945 is off by about 0.005 and still gets the exact NTSC
    // fraction.
    QTest::newRow("59.945 within 0.01") << 59.945 << 60000 << 1001;
    QTest::newRow("29.97") << 29.97 << 30000 << 1001;
    QTest::newRow("23.976") << 23.976 << 24000 << 1001;
    QTest::newRow("119.88") << 119.88 << 120000 << 1001;
    // About 0.02 away from 60000/1001, which is too far, so the general form applies: the rate
    // times 1000 over 1000.
    QTest::newRow("59.92 is not NTSC") << 59.92 << 59920 << 1000;
    QTest::newRow("50") << 50.0 << 50000 << 1000;
    // 25.0004 times 1000 is 25000.4, and the numerator is the whole number 25000.
    QTest::newRow("25.0004") << 25.0004 << 25000 << 1000;
    QTest::newRow("60") << 60.0 << 60000 << 1000;
}

void RecordingConfigTest::fpsFraction()
{
    QFETCH(double, fps);
    // No row expects 0, so a call that left either output untouched would fail.
    int num = 0;
    int den = 0;
    OutputManager::fpsFraction(fps, &num, &den);
    QTEST(num, "num");
    QTEST(den, "den");
}

void RecordingConfigTest::fileConfig_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<int>("mbps");
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<bool>("hardware");
    // container, codec, hardware, kb/s, profile, audio codec, quality
    QTest::addColumn<QString>("expected");

    QTest::newRow("MP4") << "MP4" << "" << "HQ" << 8 << "H264Baseline" << true
                         << "mp4 H264 true 8000 Baseline aac HQ";
    QTest::newRow("MP4 without hardware") << "MP4" << "" << "SQ" << 8 << "H264High" << false
                                          << "mp4 H264 false 8000 High aac SQ";
    // The rate is given in Mb/s and stored in kb/s, so 8 becomes 8000; 0 is raised to 1000 instead
    // of giving a rate of zero.
    QTest::newRow("MP4 bit rate 0") << "MP4" << "" << "HQ" << 0 << "H264Main" << true
                                    << "mp4 H264 true 1000 Main aac HQ";
    // The profile text holds codec and profile in one: HEVCMain splits into HEVC and Main.
    QTest::newRow("unknown format is MP4") << "MOV" << "" << "HQ" << 3 << "HEVCMain" << true
                                           << "mp4 HEVC true 3000 Main aac HQ";
    QTest::newRow("HEVC, main in small letters") << "MKV" << "" << "HQ" << 8 << "HEVCmain" << true
                                                 << "matroska HEVC true 8000 Main aac HQ";
    // Only the profile part ignores case. HEVCmain above still gives HEVC, while hevcMain is not
    // recognised as HEVC and falls back to H264.
    QTest::newRow("hevc in small letters is H264") << "MKV" << "" << "HQ" << 8 << "hevcMain" << true
                                                   << "matroska H264 true 8000 Main aac HQ";
    QTest::newRow("high in small letters") << "MKV" << "" << "HQ" << 8 << "H264high" << false
                                           << "matroska H264 false 8000 High aac HQ";
    // AVI ignores the caller's rate, profile and hardware flag: 8 Mb/s becomes 2500 kb/s and false
    // becomes true. LQ also turns into HQ here, whereas the HQAVI row keeps LQ.
    QTest::newRow("AVI") << "AVI" << "" << "LQ" << 8 << "H264High" << false
                         << "avi MJPEG true 2500 Baseline pcm_s16le HQ";
    QTest::newRow("HQAVI") << "HQAVI" << "" << "LQ" << 8 << "H264High" << false
                           << "avi MJPEG true 2500 Baseline pcm_s16le LQ";
    QTest::newRow("FFMPEG MPEG-2") << "FFMPEG" << "MPEG-2" << "HQ" << 6 << "H264High" << false
                                   << "mpegts MPEG-2 true 6000 Baseline aac HQ";
    // An empty codec gives the same container and codec as MPEG-2, and the lower limit of 1000
    // kb/s holds here too.
    QTest::newRow("FFMPEG empty codec") << "FFMPEG" << "" << "HQ" << 0 << "H264High" << false
                                        << "mpegts MPEG-2 true 1000 Baseline aac HQ";
    QTest::newRow("FFMPEG ProRes") << "FFMPEG" << "ProRes" << "LT" << 6 << "H264High" << false
                                   << "mov ProRes true 2500 LT pcm_s16le LT";
    // For ProRes the quality doubles as the profile, as LT does above. Without one the profile is
    // Proxy but the quality stays empty, so the expected text must end in a space.
    QTest::newRow("FFMPEG ProRes, no quality") << "FFMPEG" << "ProRes" << "" << 6 << "H264High" << false
                                               << "mov ProRes true 2500 Proxy pcm_s16le ";
    // FFMPEG takes codec and hardware from the codec text, not from the profile text or the flag:
    // HEVCMain and false still give H264, High and true.
    QTest::newRow("FFMPEG MP4 NVENC") << "FFMPEG" << "MP4 NVENC AAC" << "HQ" << 5 << "HEVCMain" << false
                                      << "mp4 H264 true 5000 High aac HQ";
    QTest::newRow("FFMPEG other codec") << "FFMPEG" << "MP4 x264 AAC" << "HQ" << 5 << "HEVCMain" << false
                                        << "mp4 H264 false 5000 High aac HQ";
    QTest::newRow("format is case-sensitive") << "mkv" << "" << "HQ" << 2 << "H264Baseline" << true
                                              << "mp4 H264 true 2000 Baseline aac HQ";
}

void RecordingConfigTest::fileConfig()
{
    QFETCH(QString, format);
    QFETCH(QString, codec);
    QFETCH(QString, quality);
    QFETCH(int, mbps);
    QFETCH(QString, profileText);
    QFETCH(bool, hardware);
    QFETCH(QString, expected);
    // The audio rate, audio switch, size and frame rate are the same for every row, and the
    // expected text leaves them out.
    const EncodeConfig c = OutputManager::fileConfig(format, codec, quality, mbps, profileText, hardware, 384,
                                                     true, QSize(1920, 1080), 59.94);
    // Each arg() call fills the lowest markers left, so the calls must follow the column order: %1
    // to %3, then %4, then %5 to %7.
    const QString actual = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                               .arg(c.format, c.videoCodec, c.hardwareEncoder ? QStringLiteral("true")
                                                                              : QStringLiteral("false"))
                               .arg(c.videoKbps)
                               .arg(c.profile, c.audioCodec, c.quality);
    QCOMPARE(actual, expected);
    // A file configuration carries neither a stream address nor extra encoder options, whatever
    // the format.
    QVERIFY(c.url.isEmpty());
    QVERIFY(c.options.isEmpty());
}

void RecordingConfigTest::fileConfigCommonFields()
{
    // Size, audio rate, audio switch and frame rate differ from those in fileConfig(), so values
    // fixed inside the function would show up.
    const EncodeConfig c = OutputManager::fileConfig(QStringLiteral("MKV"), QString(), QStringLiteral("HQ"), 8,
                                                     QStringLiteral("H264Main"), true, 256, false,
                                                     QSize(1280, 720), 25.0);
    QCOMPARE(c.width, 1280);
    QCOMPARE(c.height, 720);
    QCOMPARE(c.outWidth, 1280);
    QCOMPARE(c.outHeight, 720);
    QCOMPARE(c.fpsNum, 25000);
    QCOMPARE(c.fpsDen, 1000);
    QCOMPARE(c.realtime, false);
    QCOMPARE(c.audioOn, false);
    QCOMPARE(c.audioKbps, 256);
    QCOMPARE(c.keyframeSec, 2.0);
    QCOMPARE(c.frameStep, 1);
    QCOMPARE(c.crop, QStringLiteral("Original"));
    QCOMPARE(c.audioChannels, 2);
    // A file holds seconds of pictures its encoder cannot take yet.
    QCOMPARE(c.queueBytes, media::kFileQueueBytes);
    // Everything else as a fresh configuration has it.
    EncodeConfig rest = c;
    // The fields set by the arguments or checked above are put back to their defaults, and the
    // comparison covers what is left. A field that fileConfig() newly changes must therefore be
    // checked and reset here, or the test fails.
    const EncodeConfig fresh;
    // Both sizes take the one default, so the comparison needs a fresh configuration whose output
    // size equals its input size.
    rest.width = rest.outWidth = fresh.width;
    rest.height = rest.outHeight = fresh.height;
    rest.fpsNum = fresh.fpsNum;
    rest.fpsDen = fresh.fpsDen;
    rest.realtime = fresh.realtime;
    rest.audioOn = fresh.audioOn;
    rest.audioKbps = fresh.audioKbps;
    rest.quality = fresh.quality;
    rest.format = fresh.format;
    rest.videoKbps = fresh.videoKbps;
    rest.profile = fresh.profile;
    rest.queueBytes = fresh.queueBytes;
    QVERIFY(rest == fresh);
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(RecordingConfigTest)
#include "tst_recordingconfig.moc"
