// The replay exporter on small recordings written by the storage writers:
// the cameras of an event in order (camera 1 without bits), the pictures
// copied unchanged into AVI files, sound per picture at 59.94 and its
// channels and sources, file names with and without `separate` and the
// counter, names that could leave the folder, black pictures without
// recordings, the MP4 encoder configuration and an MP4 file, refusals and a
// second start, and the files a failure leaves.
#include "media/encode/encodeconfig.h"
#include "replay/recordings/replayexporter.h"
#include "replay/recordings/replaystorage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <vector>

using namespace tolv;
using namespace tolv::replay;

namespace {

// The common zero point, in milliseconds, of the recorded segments and the events; tests give
// offsets from it.
constexpr qint64 kStart = 1'700'000'000'000;
const QSize kSize(64, 36);
// About 16.68 ms per picture.
const double kFrameMs = 1000.0 / 59.94;

QByteArray jpegOf(QColor colour)
{
    QImage image(kSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(colour);
    return encodeJpeg(image, 90);
}

// The chunks of an AVI file's movi list, in order.
struct Avi {
    QByteArray bytes;
    QList<QByteArray> pictures;
    QList<QByteArray> sound;
    // Where the movi list starts: 212 with a picture stream alone, 314 when a sound stream
    // description of 102 bytes comes first. It stays 0 if the file cannot be opened.
    int headerBytes = 0;

    explicit Avi(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bytes = file.readAll();
        // At 212 there is a LIST in both cases, so the type at 220 decides: "strl" describes the
        // sound stream, otherwise this is already the movi list.
        headerBytes = bytes.mid(212, 4) == "LIST" && bytes.mid(220, 4) == "strl" ? 314 : 212;
        // A RIFF size does not count the chunk's own id and size field, hence the 8 added here.
        const qsizetype moviEnd = headerBytes + 8 + qFromLittleEndian<quint32>(bytes.constData() + headerBytes + 4);
        // The 12 skips the word LIST, the size and the list type. The loop goes on while a whole
        // 8-byte chunk header fits before the end of the list.
        for (qsizetype at = headerBytes + 12; at + 8 <= moviEnd;) {
            const QByteArray id = bytes.mid(at, 4);
            const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
            (id == "00dc" ? pictures : sound).append(bytes.mid(at + 8, size));
            // RIFF chunks begin at even offsets and the padding byte is not part of the size: a
            // chunk of 7 bytes takes 8 + 7 + 1 = 16.
            at += 8 + size + (size % 2);
        }
    }
    // The sound format block starts at 296 with a 2-byte format tag, and the channel count follows
    // at 298. Without a sound stream the answer is 0.
    int channels() const { return headerBytes == 314 ? qFromLittleEndian<quint16>(bytes.constData() + 298) : 0; }
};

// A session folder with 2 s of pictures of cameras 1, 2 and 5 at 59.94,
// each camera in a colour of its own, the master's stereo sound at 0.5 and
// -0.25 and camera 2's mono sound at 0.75.
struct Session {
    // Must be declared before folder, whose initial value uses its path. The directory is deleted
    // with the session, so exported files have to be read while the session still exists.
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/s");
    // The one picture of each camera, by camera number, to compare exported pictures with byte by
    // byte.
    QMap<int, QByteArray> jpegs;

    explicit Session(bool sound = true)
    {
        const QMap<int, QColor> colours{{1, Qt::red}, {2, Qt::green}, {5, Qt::blue}};
        for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
            jpegs[it.key()] = jpegOf(it.value());
            const QString base = segmentBaseName(kStart, it.key());
            VideoSegmentWriter writer;
            writer.open(folder + u'/' + base + QStringLiteral(".mjpg"),
                        dataFolder(folder) + u'/' + base + QStringLiteral(".mjpg.vidx"), kSize, 59.94, nullptr);
            // Only the first picture carries data; the empty ones after it stand for the same
            // picture again, which is how the exports below find it in every frame. Times are
            // computed from the index, so rounding to whole milliseconds does not add up.
            for (int i = 0; i < 120; ++i)
                writer.append(kStart + std::llround(i * kFrameMs), i == 0 ? jpegs[it.key()] : QByteArray());
        }
        if (!sound)
            return;
        // Camera 2 gets sound of its own below, while cameras 1 and 5 get none, so that the
        // fallback to the master can be tested.
        writeSound(kMasterSoundNumber, 2, {0.5f, -0.25f});
        writeSound(2, 1, {0.75f});
    }
    // The frame holds one sample per channel, so its length must equal the channel count.
    void writeSound(int number, int channels, const std::vector<float>& frame)
    {
        const QString base = segmentBaseName(kStart, number);
        AudioSegmentWriter writer;
        writer.open(folder + u'/' + base + QStringLiteral(".wav"),
                    dataFolder(folder) + u'/' + base + QStringLiteral(".wav.aidx"), channels, nullptr);
        std::vector<float> block;
        for (int i = 0; i < 480; ++i)
            block.insert(block.end(), frame.begin(), frame.end());
        // Writes 2 s in blocks of 480 frames. At 48 frames per millisecond the second block is
        // stamped 10 ms after the first.
        for (int done = 0; done < 2 * kSoundRate; done += 480)
            writer.append(block.data(), 480, double(kStart) + done / 48.0);
    }
    ReplayExporter::Job job(QList<ReplayEvent> events, const QString& quality = QStringLiteral("Avi")) const
    {
        // Folder, name, separate files, digits and channel count keep the defaults of Job; tests
        // set them where they matter.
        ReplayExporter::Job j;
        j.sessionFolder = folder;
        j.config.width = kSize.width();
        j.config.height = kSize.height();
        j.config.frameRate = QStringLiteral("59.94p");
        j.events = std::move(events);
        j.quality = quality;
        j.audioSource = QStringLiteral("Master");
        return j;
    }
    QString exportFolder() const { return ReplayExporter::defaultFolder(folder); }
    // Sorted by name, so that lists of files can be compared directly.
    QStringList exported() const { return QDir(exportFolder()).entryList(QDir::Files, QDir::Name); }
};

// Bit n - 1 of cameras stands for camera n: 1u << 1 is camera 2 and 1u << 4 is camera 5.
ReplayEvent makeEvent(int id, qint64 inOffset, qint64 outOffset, quint32 cameras = 0)
{
    ReplayEvent e;
    e.id = id;
    e.inMs = kStart + inOffset;
    e.outMs = kStart + outOffset;
    e.cameras = cameras;
    return e;
}

struct Result {
    bool ok = false;
    QString message;
    QStringList files;
    QList<QPair<int, int>> progress;
};

// Runs one export to its end. A refused start and a failed export both come back with ok false and
// the text in message; after a timeout the message is empty.
Result runExport(const ReplayExporter::Job& job)
{
    Result result;
    ReplayExporter exporter;
    // The lambda writes into result, which is declared before the exporter and so outlives it.
    QObject::connect(&exporter, &ReplayExporter::progress,
                     [&result](int done, int total) { result.progress.append({done, total}); });
    QSignalSpy finished(&exporter, &ReplayExporter::finished);
    QString error;
    if (!exporter.start(job, &error)) {
        result.message = error;
        return result;
    }
    // wait() runs the event loop and counts only a signal that arrives during the call, so
    // finished() has to come after start() has returned.
    if (!finished.wait(30000))
        return result;
    result.ok = finished.at(0).at(0).toBool();
    result.message = finished.at(0).at(1).toString();
    result.files = finished.at(0).at(2).toStringList();
    return result;
}

} // namespace

class ReplayExporterTest : public QObject {
    Q_OBJECT

private slots:
    void camerasInOrder();
    void noCameraBitsPlaysCamera1();
    void soundPerPicture();
    void soundSources_data();
    void soundSources();
    void noSoundNoStream();
    void names_data();
    void names();
    void counter();
    void blackWithoutRecordings();
    void emptySegments();
    void rates_data();
    void rates();
    void mp4Config_data();
    void mp4Config();
    void mp4File();
    void refusals();
    void secondStartRefused();
    void failureLeavesEarlierFiles();
};

void ReplayExporterTest::camerasInOrder()
{
    Session s;
    // 500 ms at 59.94: 30 pictures per camera.
    const Result r = runExport(s.job({makeEvent(3, 100, 600, (1u << 1) | (1u << 4))}));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.files.size(), 1);
    const Avi avi(r.files.first());
    QCOMPARE(avi.pictures.size(), 60);
    // Camera 2 fills the first 30 pictures and camera 5 the next 30, in order of camera number.
    // Equal bytes show that the JPEGs were not encoded again.
    for (int i = 0; i < 60; ++i)
        QCOMPARE(avi.pictures.at(i), s.jpegs[i < 30 ? 2 : 5]);
    QCOMPARE(r.message, QStringLiteral("1 file(s) exported to %1").arg(QDir::toNativeSeparators(s.exportFolder())));
    // Progress every 15 pictures, and once at the end.
    QCOMPARE(r.progress, (QList<QPair<int, int>>{{15, 60}, {30, 60}, {45, 60}, {60, 60}, {60, 60}}));
}

void ReplayExporterTest::noCameraBitsPlaysCamera1()
{
    Session s;
    const Result r = runExport(s.job({makeEvent(1, 0, 100)}));
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    // 100 ms at 59.94 is 5.994 pictures, rounded to 6.
    QCOMPARE(avi.pictures.size(), 6);
    for (const QByteArray& picture : avi.pictures)
        QCOMPARE(picture, s.jpegs[1]);
}

void ReplayExporterTest::soundPerPicture()
{
    Session s;
    const Result r = runExport(s.job({makeEvent(1, 0, 1000)}));
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    QCOMPARE(avi.channels(), 2);
    QCOMPARE(avi.pictures.size(), 60);
    QCOMPARE(avi.sound.size(), 60);
    // Sound up to round((f + 1) x 800.8) frames after picture f: 800 or 801 each.
    qint64 written = 0;
    for (int f = 0; f < 60; ++f) {
        // Rounding the running total keeps sound and picture together: the totals 801, 1602 and
        // 2402 give blocks of 801, 801 and 800 frames.
        const qint64 target = std::llround((f + 1) * 800.8);
        // A stereo frame of 16-bit samples takes 4 bytes.
        QCOMPARE(avi.sound.at(f).size(), (target - written) * 4);
        written = target;
    }
    // The master's stereo sound, as 16 bits truncated toward zero.
    const QByteArray& first = avi.sound.first();
    // 0.5 x 32767 is 16383.5 and -0.25 x 32767 is -8191.75; rounding to nearest would give 16384
    // and -8192.
    QCOMPARE(qFromLittleEndian<qint16>(first.constData()), qint16(16383));
    QCOMPARE(qFromLittleEndian<qint16>(first.constData() + 2), qint16(-8191));
}

void ReplayExporterTest::soundSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("samples"); // of the first frame

    // Camera 2 has mono sound at 0.75, camera 5 none (so the master's).
    QTest::newRow("master, 4 channels") << "Master" << 4 << QList<int>{16383, -8191, 0, 0};
    // The master has two channels, and those beyond it are silent.
    QTest::newRow("3 channels") << "Master" << 3 << QList<int>{16383, -8191, 0};
    QTest::newRow("below 2 is 2") << "Master" << 1 << QList<int>{16383, -8191};
    // Mono sound fills the first channel and leaves the second silent: 0.75 x 32767 is 24575.25,
    // cut to 24575. The leading space and the lower-case letter are accepted.
    QTest::newRow("camera 2") << " camera2" << 2 << QList<int>{24575, 0};
    // Takes the sound of the camera that the event shows, here camera 2.
    QTest::newRow("follow camera 2") << "follow" << 4 << QList<int>{24575, 0, 0, 0};
    QTest::newRow("camera without sound") << "Camera5" << 2 << QList<int>{16383, -8191};
    // A source whose number cannot be read falls back to the master, like a camera without sound.
    QTest::newRow("camera not a number") << "CameraX" << 2 << QList<int>{16383, -8191};
}

void ReplayExporterTest::soundSources()
{
    QFETCH(QString, source);
    QFETCH(int, channels);
    QFETCH(QList<int>, samples);
    Session s;
    ReplayExporter::Job job = s.job({makeEvent(1, 0, 100, 1u << 1)});
    job.audioSource = source;
    job.audioChannels = channels;
    const Result r = runExport(job);
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    // The number of samples in the row is also the expected channel count, which is how the
    // request for 1 channel is checked to give 2.
    QCOMPARE(avi.channels(), samples.size());
    const QByteArray& first = avi.sound.first();
    for (qsizetype k = 0; k < samples.size(); ++k)
        QCOMPARE(int(qFromLittleEndian<qint16>(first.constData() + 2 * k)), samples.at(k));
}

void ReplayExporterTest::noSoundNoStream()
{
    Session s(false);
    const Result r = runExport(s.job({makeEvent(1, 0, 100)}));
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    // With no sound in the session the file has no sound stream at all, rather than a silent one.
    QCOMPARE(avi.headerBytes, 212);
    QCOMPARE(avi.pictures.size(), 6);
    QVERIFY(avi.sound.isEmpty());
}

void ReplayExporterTest::names_data()
{
    QTest::addColumn<bool>("separate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("pattern"); // the files, joined by "|", as a pattern

    // The characters / and : each become an underscore, and the event id is filled with zeros to
    // the given number of digits.
    QTest::newRow("separate with a name") << true << "a/b:c" << 4 << "a_b_c 0007\\.avi|a_b_c 0012\\.avi";
    QTest::newRow("separate, 3 digits") << true << "Goal" << 3 << "Goal 007\\.avi|Goal 012\\.avi";
    QTest::newRow("separate without a name") << true << "  " << 4 << "Event 0007\\.avi|Event 0012\\.avi";
    QTest::newRow("one file with a name") << false << " Game " << 4 << "Game\\.avi";
    // The default name holds the date and time of the export, so only its shape can be checked.
    QTest::newRow("one file without a name") << false << "" << 4 << "Events \\d{4}-\\d\\d-\\d\\d \\d{6}\\.avi";
    QTest::newRow("the nine characters") << false << "1\\2/3:4*5?6\"7<8>9|" << 4 << "1_2_3_4_5_6_7_8_9_\\.avi";
    QTest::newRow("no hidden file") << false << "..hidden" << 4 << "hidden\\.avi";
    // The slashes become underscores first, giving .._.._etc, and then the leading dots go,
    // leaving _.._etc. The dots inside may stay, as no separator is left.
    QTest::newRow("no way out of the folder") << false << "../../etc" << 4 << "_\\.\\._etc\\.avi";
    QTest::newRow("control characters dropped") << false << "a\tb\nc\x7f" << 4 << "abc\\.avi";
    // Nothing remains once the leading dots are gone, so the default name is used as for an empty
    // one.
    QTest::newRow("only dots") << false << "..." << 4 << "Events \\d{4}-\\d\\d-\\d\\d \\d{6}\\.avi";
    // The name must not be read as a pattern with place markers, or %1 would be replaced by the
    // id.
    QTest::newRow("percent signs kept") << true << "%1 %2" << 4 << "%1 %2 0007\\.avi|%1 %2 0012\\.avi";
}

void ReplayExporterTest::names()
{
    QFETCH(bool, separate);
    QFETCH(QString, name);
    QFETCH(int, digits);
    QFETCH(QString, pattern);
    Session s;
    ReplayExporter::Job job = s.job({makeEvent(7, 0, 50), makeEvent(12, 100, 150)});
    job.name = name;
    job.separate = separate;
    job.idDigits = digits;
    const Result r = runExport(job);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QStringList expected = pattern.split(u'|');
    QCOMPARE(r.files.size(), expected.size());
    // The folder is counted as well as the reported list, so an extra file left there would show.
    QCOMPARE(s.exported().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QFileInfo file(r.files.at(i));
        // Catches a name that leads into another folder, which the file name alone would not
        // reveal.
        QCOMPARE(file.absolutePath(), s.exportFolder());
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected.at(i))).match(file.fileName()).hasMatch(),
                 qPrintable(file.fileName()));
    }
    // One file holds both events.
    if (!separate)
        QCOMPARE(Avi(r.files.first()).pictures.size(), 6);
}

void ReplayExporterTest::counter()
{
    Session s;
    ReplayExporter::Job job = s.job({makeEvent(1, 0, 50)});
    job.name = QStringLiteral("Goal");
    job.separate = false;
    // Neither of these two folder levels exists yet; the export has to make both.
    job.folder = s.dir.path() + QStringLiteral("/elsewhere/deeper");
    // Each pass finds the files of the earlier ones. They are kept, and the number in brackets
    // starts at 2.
    for (const char* expected : {"Goal.avi", "Goal (2).avi", "Goal (3).avi"}) {
        const Result r = runExport(job);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.files, QStringList{job.folder + u'/' + QLatin1String(expected)});
    }
    QCOMPARE(QDir(job.folder).entryList(QDir::Files, QDir::Name),
             (QStringList{"Goal (2).avi", "Goal (3).avi", "Goal.avi"}));
}

void ReplayExporterTest::blackWithoutRecordings()
{
    QTemporaryDir dir;
    ReplayExporter::Job job;
    job.sessionFolder = dir.path();
    job.config.width = 32;
    job.config.height = 16;
    job.config.frameRate = QStringLiteral("25p");
    job.events = {makeEvent(1, 0, 200)};
    job.quality = QStringLiteral("Avi");
    const Result r = runExport(job);
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    QCOMPARE(avi.headerBytes, 212);
    QCOMPARE(avi.pictures.size(), 5);
    QImage picture;
    QVERIFY(picture.loadFromData(avi.pictures.first(), "jpeg"));
    QCOMPARE(picture.size(), QSize(32, 16));
    // JPEG is lossy, so black is accepted as nearly black.
    QVERIFY(qGray(picture.pixel(16, 8)) < 8);
}

void ReplayExporterTest::emptySegments()
{
    Session s;
    // An event whose out point is not after its in point gives no pictures.
    ReplayExporter::Job job = s.job({makeEvent(1, 500, 500), makeEvent(2, 900, 100), makeEvent(3, 0, 30, 1u << 4)});
    job.separate = false;
    job.name = QStringLiteral("x");
    const Result r = runExport(job);
    QVERIFY2(r.ok, qPrintable(r.message));
    const Avi avi(r.files.first());
    // The first two events have lengths of 0 and -800 ms and add nothing. The third gives 30 ms x
    // 59.94, about 1.8, so 2 pictures, and the file starts with camera 5.
    QCOMPARE(avi.pictures.size(), 2);
    QCOMPARE(avi.pictures.at(0), s.jpegs[5]);
}

void ReplayExporterTest::rates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::newRow("59.94p") << "59.94p" << 60000 << 1001;
    QTest::newRow("29.97p") << "29.97p" << 30000 << 1001;
    // Interlaced rates count fields, two to a frame, so 59.94i gives the same fraction as 29.97p.
    QTest::newRow("59.94i") << "59.94i" << 30000 << 1001;
    QTest::newRow("25p") << "25p" << 25000 << 1000;
    QTest::newRow("50i") << "50i" << 25000 << 1000;
    QTest::newRow("120p") << "120p" << 120000 << 1000;
}

void ReplayExporterTest::rates()
{
    QFETCH(QString, rate);
    QFETCH(int, num);
    QFETCH(int, den);
    int n = 0;
    int d = 0;
    ReplayExporter::rateFraction(rate, &n, &d);
    QCOMPARE(n, num);
    QCOMPARE(d, den);
}

void ReplayExporterTest::mp4Config_data()
{
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("kbps");
    // Low is 2.5 bits per pixel of one picture: 1280 x 720 x 2.5 is 2304000, or 2304 kbps. Medium
    // uses 5 and high 10.
    QTest::newRow("low 720p") << "MP4Low" << QSize(1280, 720) << 2304;
    QTest::newRow("low 1080p") << "MP4Low" << QSize(1920, 1080) << 5184;
    QTest::newRow("medium 1080p") << "MP4Medium" << QSize(1920, 1080) << 10368;
    QTest::newRow("high 1080p") << "MP4High" << QSize(1920, 1080) << 20736;
    // The quality names are case-sensitive, and one that does not match gets the high rate.
    QTest::newRow("lower-case low is high") << "mp4low" << QSize(1920, 1080) << 20736;
}

void ReplayExporterTest::mp4Config()
{
    QFETCH(QString, quality);
    QFETCH(QSize, size);
    QFETCH(int, kbps);
    ReplayExporter::Job job;
    job.quality = quality;
    job.config.width = size.width();
    job.config.height = size.height();
    job.config.frameRate = QStringLiteral("59.94p");
    // Having no sound turns audioOn off and changes nothing else: the codec, bit rate and channel
    // count of 2 stay filled in.
    for (const int channels : {0, 2}) {
        const media::EncodeConfig c = ReplayExporter::mp4Config(job, QStringLiteral("/x/y.mp4"), channels);
        QCOMPARE(c.videoKbps, kbps);
        QCOMPARE(c.url, QStringLiteral("/x/y.mp4"));
        QCOMPARE(c.format, QStringLiteral("mp4"));
        QCOMPARE(c.videoCodec, QStringLiteral("H264"));
        QCOMPARE(c.profile, QStringLiteral("High"));
        QCOMPARE(QSize(c.width, c.height), size);
        QCOMPARE(QSize(c.outWidth, c.outHeight), size);
        QCOMPARE(c.fpsNum, 60000);
        QCOMPARE(c.fpsDen, 1001);
        QCOMPARE(c.audioOn, channels > 0);
        QCOMPARE(c.audioKbps, 192);
        QCOMPARE(c.audioCodec, QStringLiteral("aac"));
        QCOMPARE(c.audioChannels, 2);
        QCOMPARE(c.crop, QStringLiteral("Original"));
        QVERIFY(!c.realtime);
        QVERIFY(c.options.isEmpty());
    }
}

void ReplayExporterTest::mp4File()
{
    Session s;
    ReplayExporter::Job job = s.job({makeEvent(4, 0, 500, 1u << 1)}, QStringLiteral("MP4Low"));
    job.name = QStringLiteral("Clip");
    const Result r = runExport(job);
    QVERIFY2(r.ok, qPrintable(r.message));
    // The job sets neither separate nor the digits, so this also fixes their defaults: one file
    // per event and four digits.
    QCOMPARE(r.files, QStringList{s.exportFolder() + QStringLiteral("/Clip 0004.mp4")});
    // Only the finished file, no temporary beside it.
    QCOMPARE(s.exported(), QStringList{QStringLiteral("Clip 0004.mp4")});
    QFile file(r.files.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An MP4 file begins with a box whose first 4 bytes are its size and the next 4 its type,
    // ftyp.
    QCOMPARE(file.read(8).mid(4), QByteArray("ftyp"));
    QVERIFY(file.size() > 1000);
}

void ReplayExporterTest::refusals()
{
    Session s;
    ReplayExporter exporter;
    QString error;
    // Refused inside start() itself, so the error is there on return and nothing is left running.
    QVERIFY(!exporter.start(s.job({}), &error));
    QCOMPARE(error, QStringLiteral("There are no events to export."));
    QVERIFY(!exporter.isRunning());
    QCOMPARE(ReplayExporter::qualities(), (QStringList{"Avi", "MP4High", "MP4Medium", "MP4Low"}));
    QCOMPARE(ReplayExporter::defaultFolder(QStringLiteral("/a/b")), QStringLiteral("/a/b/export"));
}

void ReplayExporterTest::secondStartRefused()
{
    QTemporaryDir dir;
    ReplayExporter::Job job;
    job.sessionFolder = dir.path();
    job.config.width = 16;
    job.config.height = 16;
    job.quality = QStringLiteral("Avi");
    // An hour of black pictures: far longer than the test.
    job.events = {makeEvent(1, 0, 3'600'010)};
    {
        // The inner block destroys the exporter while it is still at work; the file can be
        // examined only after that.
        ReplayExporter exporter;
        QSignalSpy progress(&exporter, &ReplayExporter::progress);
        QString error;
        QVERIFY(exporter.start(job, &error));
        QVERIFY(exporter.isRunning());
        ReplayExporter::Job other = job;
        other.events = {makeEvent(2, 0, 10)};
        QVERIFY(!exporter.start(other, &error));
        QCOMPARE(error, QStringLiteral("An export is already running."));
        // The first export goes on untouched.
        QVERIFY(progress.wait(10000));
        // 3600010 ms x 59.94 / 1000 is 215784.6, rounded to 215785. The total is still that of the
        // first job, not of the refused one with 10 ms.
        QCOMPARE(progress.first().at(1).toInt(), 215785);
        // Destroyed while it runs: cancelled after the current frame.
    }
    // The file being written is closed as a whole file, short of the hour.
    const QString folder = ReplayExporter::defaultFolder(dir.path());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Event 0001.avi")});
    const Avi avi(folder + QStringLiteral("/Event 0001.avi"));
    // The first progress signal comes after 15 pictures, so at least that many were written before
    // the cancel.
    QVERIFY(avi.pictures.size() >= 15);
    QVERIFY(avi.pictures.size() < 215785);
    // Offset 48 is the total frame count in the main AVI header. It can match the pictures found
    // only if it was filled in when the file was closed.
    QCOMPARE(qFromLittleEndian<quint32>(avi.bytes.constData() + 48), quint32(avi.pictures.size()));
}

void ReplayExporterTest::failureLeavesEarlierFiles()
{
    Session s;
    // A name whose second file (a ten-digit id) cannot be made: the name of
    // its temporary file beside it is longer than a file name may be.
    ReplayExporter::Job job = s.job({makeEvent(1, 0, 50), makeEvent(1'000'000'000, 0, 50), makeEvent(3, 0, 50)},
                                    QStringLiteral("MP4Low"));
    // The first file name has 236 + 9 = 245 characters and the second 236 + 15 = 251. Both fit the
    // usual limit of 255, but the second leaves just 4 for what the temporary name adds.
    job.name = QString(236, u'n');
    const Result r = runExport(job);
    QVERIFY(!r.ok);
    const QString first = s.exportFolder() + u'/' + job.name + QStringLiteral(" 0001.mp4");
    const QString second = s.exportFolder() + u'/' + job.name + QStringLiteral(" 1000000000.mp4");
    // The message names the file the user would have got, not the temporary one.
    QCOMPARE(r.message, QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(second)));
    // The file before the error stays and is listed; the export stopped there.
    QCOMPARE(r.files, QStringList{first});
    // Neither a temporary file nor one for event 3 is in the folder.
    QCOMPARE(s.exported(), QStringList{QFileInfo(first).fileName()});

    // A destination that cannot be made.
    QFile file(s.dir.path() + QStringLiteral("/plain"));
    // An ordinary file now stands where the export would need a folder, so "plain/sub" cannot be
    // created.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    job.name = QStringLiteral("x");
    job.quality = QStringLiteral("Avi");
    job.folder = file.fileName() + QStringLiteral("/sub");
    const Result failed = runExport(job);
    QVERIFY(!failed.ok);
    QCOMPARE(failed.message,
             QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(job.folder + QStringLiteral("/x 0001.avi"))));
    // The failure came with the first file, so there is none to list.
    QVERIFY(failed.files.isEmpty());
}

QTEST_GUILESS_MAIN(ReplayExporterTest)
#include "tst_replayexporter.moc"
