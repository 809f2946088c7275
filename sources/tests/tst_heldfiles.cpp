// What a held input opens (one a caller on the network without the API
// password named): real files made by the test (a clip and a tone made with
// FFmpeg, pictures, a deck) against files that are not what the input
// shows (text files and a key, a PDF, a Word document, a subtitle file, a
// concat list and an HLS playlist naming the clip, a text picture format
// named ".png"). At the call, on every road that sets a held input's file
// (AddInput, ChangeInputSource, ListAdd, a preset such a caller opens), and
// where the sources open the file (the decoder, the list, photos and image
// sources, the media cache), so that a file swapped after the call shows
// nothing either. The operator's own inputs open all of them as before.
#include "callers/heldinputs.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "media/files/filedecoder.h"
#include "media/files/fileprobe.h"
#include "platform/files.h"
#include "platform/tests/deckfiles.h"
#include "render/mediacache.h"
#include "sources/filesource.h"
#include "sources/listsource.h"
#include "sources/photosource.h"
#include "sources/tests/testmedia.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tolv;

namespace {

const QSize kOutput(64, 36);

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

// The pixel in the middle of an input's picture; transparent when none.
QRgb middle(const QImage& picture)
{
    return picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 2);
}

} // namespace

class HeldFilesTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theDecoderOpensOnlyMedia_data();
    void theDecoderOpensOnlyMedia();
    void picturesByTheirBytes_data();
    void picturesByTheirBytes();
    void aCallerOnTheNetworkAddsOnlyWhatItsKindShows_data();
    void aCallerOnTheNetworkAddsOnlyWhatItsKindShows();
    void aPhotoFolderKeepsItsPictures();
    void everyOtherRoadToAHeldInputsFile();
    void aPresetSuchACallerOpensReadsTheOthersAsMissing();
    void theSourcesJudgeTheFileTheyOpen_data();
    void theSourcesJudgeTheFileTheyOpen();

private:
    QString path(const QString& name) const { return dir_.filePath(name); }
    FunctionResult add(test::Rig& rig, const QString& value, bool network)
    {
        FunctionCall call;
        call.function = QStringLiteral("AddInput");
        call.value = value;
        call.untrustedPeer = network;
        return rig.engine.dispatch(call);
    }

    QTemporaryDir dir_;
};

void HeldFilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QString error;
    QVERIFY2(test::makeMedia(path(QStringLiteral("clip.mp4")),
                             {QStringLiteral("color=c=red:s=160x120:r=25:d=1"), test::toneGraph(1)}, &error),
             qPrintable(error));
    QVERIFY2(test::makeMedia(path(QStringLiteral("clip.ts")), {QStringLiteral("color=c=red:s=160x120:r=25:d=1"), {}},
                             &error),
             qPrintable(error));
    QVERIFY2(test::makeMedia(path(QStringLiteral("tone.wav")), {{}, test::toneGraph(1)}, &error), qPrintable(error));
    QImage red(64, 36, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(path(QStringLiteral("photo.png"))));
    QVERIFY(red.save(path(QStringLiteral("photo.jpg"))));
    QVERIFY(red.save(path(QStringLiteral("frame001.png"))));
    QVERIFY(red.save(path(QStringLiteral("frame002.png"))));
    // A picture that is a text file: "P3" pixels, written out in digits.
    QByteArray ppm = "P3\n4 4\n255\n";
    for (int i = 0; i < 16; ++i)
        ppm += "255 0 0\n";
    QVERIFY(test::writeBytes(path(QStringLiteral("text.png")), ppm));
    QVERIFY(test::writeBytes(path(QStringLiteral("sheet001.png")), ppm));
    const QByteArray secret = "SECRET-LINE-1 the quick brown fox\nSECRET-LINE-2 private notes\n";
    QVERIFY(test::writeBytes(path(QStringLiteral("notes.nfo")), secret));
    QVERIFY(test::writeBytes(path(QStringLiteral("notes.txt")), secret));
    QVERIFY(test::writeBytes(path(QStringLiteral("notes.png")), secret));
    QVERIFY(test::writeBytes(path(QStringLiteral("key.asc")),
                             "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlQOYBF0AAAAB\n-----END PGP PRIVATE KEY BLOCK-----\n"));
    QVERIFY(test::writeBytes(path(QStringLiteral("subs.srt")), "1\n00:00:00,000 --> 00:00:01,000\nSECRET\n"));
    QVERIFY(test::writeBytes(path(QStringLiteral("list.ffconcat")),
                             "ffconcat version 1.0\nfile '" + QFile::encodeName(path(QStringLiteral("clip.mp4"))) + "'\n"));
    QVERIFY(test::writeBytes(path(QStringLiteral("show.m3u8")),
                             "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n"
                                 + QFile::encodeName(path(QStringLiteral("clip.ts"))) + "\n#EXT-X-ENDLIST\n"));
    QVERIFY(test::writeBytes(path(QStringLiteral("statement.pdf")), test::pdf()));
    QVERIFY(test::writeBytes(path(QStringLiteral("talk.pptx")), test::pptx()));
    QVERIFY(test::writeBytes(path(QStringLiteral("report.docx")),
                             test::zipOf({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}})));
    QVERIFY(test::writeBytes(path(QStringLiteral("notes.pptx")), secret));
    // Held media are what the media files' decoder opens under its held rule.
    installHeldMediaCheck(media::isHeldMedia);
}

void HeldFilesTest::cleanupTestCase()
{
    installHeldMediaCheck(nullptr);
}

void HeldFilesTest::theDecoderOpensOnlyMedia_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("held");  // opens for a held input
    QTest::addColumn<bool>("own");   // opens for the operator's
    QTest::newRow("a clip") << "clip.mp4" << true << true;
    QTest::newRow("a transport stream") << "clip.ts" << true << true;
    QTest::newRow("a sound file") << "tone.wav" << true << true;
    QTest::newRow("a picture") << "photo.png" << true << true;
    QTest::newRow("a JPEG picture") << "photo.jpg" << true << true;
    // FFmpeg draws these as pictures of their text.
    QTest::newRow("a text file") << "notes.nfo" << false << true;
    QTest::newRow("a key") << "key.asc" << false << true;
    QTest::newRow("a text file named .txt") << "notes.txt" << false << false;
    // These name the clip beside them (FFmpeg's concat demuxer refuses its
    // absolute name, its HLS demuxer plays it).
    QTest::newRow("a concat list") << "list.ffconcat" << false << false;
    QTest::newRow("an HLS playlist") << "show.m3u8" << false << true;
    QTest::newRow("subtitles") << "subs.srt" << false << false;
    QTest::newRow("a PDF") << "statement.pdf" << false << false;
}

void HeldFilesTest::theDecoderOpensOnlyMedia()
{
    QFETCH(QString, file);
    QFETCH(bool, held);
    QFETCH(bool, own);
    QString error;
    media::FileDecoder heldDecoder;
    QCOMPARE(heldDecoder.open(path(file), &error, true), held);
    QCOMPARE(error.isEmpty(), held);
    media::FileDecoder ownDecoder;
    QCOMPARE(ownDecoder.open(path(file), &error), own);
    QCOMPARE(media::isHeldMedia(path(file)), held);
    QCOMPARE(heldFileOpens(path(file), HeldFile::Media), held);
    if (held) {
        QCOMPARE(heldDecoder.hasVideo(), ownDecoder.hasVideo());
        QCOMPARE(heldDecoder.hasAudio(), ownDecoder.hasAudio());
    }
}

void HeldFilesTest::picturesByTheirBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("own");
    QTest::newRow("a PNG") << "photo.png" << true << true;
    QTest::newRow("a JPEG") << "photo.jpg" << true << true;
    QTest::newRow("a text picture named .png") << "text.png" << false << true;
    QTest::newRow("a text file named .png") << "notes.png" << false << false;
    QTest::newRow("a PDF") << "statement.pdf" << false << false;
    QTest::newRow("a clip") << "clip.mp4" << false << false;
}

void HeldFilesTest::picturesByTheirBytes()
{
    QFETCH(QString, file);
    QFETCH(bool, held);
    QFETCH(bool, own);
    const qint64 cap = qint64(1) << 26;
    QCOMPARE(platform::files::isHeldPicture(path(file), cap), held);
    QCOMPARE(heldFileOpens(path(file), HeldFile::Picture), held);
    QCOMPARE(!platform::files::readPicture(path(file), cap, true).isNull(), held);
    QCOMPARE(!platform::files::readPicture(path(file), cap).isNull(), own);
    QCOMPARE(qAlpha(middle(media::loadFittedImage(path(file), kOutput, true))) > 0, held);
    QCOMPARE(qAlpha(middle(media::loadFittedImage(path(file), kOutput))) > 0, own);
}

void HeldFilesTest::aCallerOnTheNetworkAddsOnlyWhatItsKindShows_data()
{
    QTest::addColumn<QString>("value"); // %D is the test's folder
    QTest::addColumn<QString>("message"); // empty: added for such a caller too
    QTest::newRow("a clip") << "Video|%D/clip.mp4" << "";
    QTest::newRow("a sound file") << "AudioFile|%D/tone.wav" << "";
    QTest::newRow("a picture as a video") << "Video|%D/photo.png" << "";
    QTest::newRow("a text file") << "Video|%D/notes.nfo" << "Media file not found: %D/notes.nfo";
    QTest::newRow("a key") << "Video|%D/key.asc" << "Media file not found: %D/key.asc";
    QTest::newRow("a concat list") << "Video|%D/list.ffconcat" << "Media file not found: %D/list.ffconcat";
    QTest::newRow("an HLS playlist") << "Video|%D/show.m3u8" << "Media file not found: %D/show.m3u8";
    QTest::newRow("a PDF as sound") << "AudioFile|%D/statement.pdf" << "Media file not found: %D/statement.pdf";
    QTest::newRow("a picture") << "Image|%D/photo.png" << "";
    QTest::newRow("a text picture") << "Image|%D/text.png" << "Image file not found: %D/text.png";
    QTest::newRow("a clip as a picture") << "Image|%D/clip.mp4" << "Image file not found: %D/clip.mp4";
    QTest::newRow("a list of a clip and a picture") << "VideoList|%D/clip.mp4|%D/photo.png" << "";
    QTest::newRow("a list with a text file") << "VideoList|%D/clip.mp4|%D/notes.nfo"
                                             << "List file not found: %D/notes.nfo";
    QTest::newRow("an image sequence") << "ImageSequence|%D/frame001.png" << "";
    QTest::newRow("a sequence of text pictures") << "ImageSequence|%D/sheet001.png"
                                                 << "Image file not found: %D/sheet001.png";
    QTest::newRow("a presentation") << "PowerPoint|%D/talk.pptx" << "";
    QTest::newRow("a PDF as slides") << "PowerPoint|%D/statement.pdf" << "PowerPoint file not found: %D/statement.pdf";
    QTest::newRow("a Word document") << "PowerPoint|%D/report.docx" << "PowerPoint file not found: %D/report.docx";
    QTest::newRow("text named .pptx") << "PowerPoint|%D/notes.pptx" << "PowerPoint file not found: %D/notes.pptx";
}

void HeldFilesTest::aCallerOnTheNetworkAddsOnlyWhatItsKindShows()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    value.replace(QLatin1String("%D"), dir_.path());
    message.replace(QLatin1String("%D"), dir_.path());
    test::Rig network;
    const FunctionResult r = add(network, value, true);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(network.state().inputs.size(), 1);
        QVERIFY(network.state().inputs.first().elsewhereOnly);
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QVERIFY(network.state().inputs.isEmpty());
    }
    // The operator's own call adds every one of them, as before.
    test::Rig own;
    const FunctionResult trusted = add(own, value, false);
    QVERIFY2(trusted.ok, qPrintable(trusted.message));
    QCOMPARE(own.state().inputs.size(), 1);
}

// A photo folder of such a caller keeps its pictures and drops what only
// looks like one; a folder of none is refused as an empty one is.
void HeldFilesTest::aPhotoFolderKeepsItsPictures()
{
    QTemporaryDir photos;
    QVERIFY(QFile::copy(path(QStringLiteral("photo.png")), photos.filePath(QStringLiteral("a.png"))));
    QVERIFY(QFile::copy(path(QStringLiteral("text.png")), photos.filePath(QStringLiteral("b.png"))));
    QVERIFY(QFile::copy(path(QStringLiteral("notes.png")), photos.filePath(QStringLiteral("c.jpg"))));
    test::Rig network;
    QVERIFY(add(network, QStringLiteral("Photos|") + photos.path(), true).ok);
    const InputItem& held = network.state().inputs.first();
    QCOMPARE(held.listItems, QStringList{photos.filePath(QStringLiteral("a.png"))});
    QCOMPARE(held.listEnabled, QList<bool>{true});
    QCOMPARE(held.duration, 0);
    test::Rig own;
    QVERIFY(add(own, QStringLiteral("Photos|") + photos.path(), false).ok);
    QCOMPARE(own.state().inputs.first().listItems.size(), 3);

    QVERIFY(QFile::remove(photos.filePath(QStringLiteral("a.png"))));
    test::Rig none;
    const FunctionResult r = add(none, QStringLiteral("Photos|") + photos.path(), true);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No pictures in folder: %1").arg(photos.path()));
}

// ChangeInputSource and ListAdd of such a caller judge the file as AddInput does.
void HeldFilesTest::everyOtherRoadToAHeldInputsFile()
{
    test::Rig rig;
    QVERIFY(add(rig, QStringLiteral("Video|") + path(QStringLiteral("clip.mp4")), true).ok);
    const QUuid video = rig.state().inputs.last().key;
    FunctionCall change;
    change.function = QStringLiteral("ChangeInputSource");
    change.input = video.toString();
    change.untrustedPeer = true;
    change.value = QStringLiteral("Video|") + path(QStringLiteral("notes.nfo"));
    FunctionResult r = rig.engine.dispatch(change);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Media file not found: %1").arg(path(QStringLiteral("notes.nfo"))));
    QCOMPARE(rig.item(video).file, path(QStringLiteral("clip.mp4")));
    change.value = path(QStringLiteral("tone.wav"));
    QVERIFY(rig.engine.dispatch(change).ok);
    QCOMPARE(rig.item(video).file, path(QStringLiteral("tone.wav")));

    QVERIFY(add(rig, QStringLiteral("VideoList|") + path(QStringLiteral("clip.mp4")), true).ok);
    const QUuid list = rig.state().inputs.last().key;
    QVERIFY(add(rig, QStringLiteral("Photos|") + dir_.path(), true).ok);
    const QUuid photos = rig.state().inputs.last().key;
    // A list's playlist adds the entries it names, each judged (the HLS
    // playlist names the transport stream).
    const QList<std::tuple<QUuid, QString, bool>> table{
        {list, QStringLiteral("notes.nfo"), false}, {list, QStringLiteral("show.m3u8"), true},
        {list, QStringLiteral("photo.png"), true},  {list, QStringLiteral("tone.wav"), true},
        {photos, QStringLiteral("clip.mp4"), false}, {photos, QStringLiteral("text.png"), false},
        {photos, QStringLiteral("photo.jpg"), true}};
    for (const auto& [key, name, added] : table) {
        FunctionCall listAdd;
        listAdd.function = QStringLiteral("ListAdd");
        listAdd.input = key.toString();
        listAdd.value = path(name);
        listAdd.untrustedPeer = true;
        const qsizetype before = rig.item(key).listItems.size();
        r = rig.engine.dispatch(listAdd);
        QVERIFY2(r.ok == added, qPrintable(name + QLatin1Char(' ') + r.message));
        if (!added)
            QCOMPARE(r.message, QStringLiteral("File not found: %1").arg(path(name)));
        QCOMPARE(rig.item(key).listItems.size(), before + (added ? 1 : 0));
        // The operator adds it, as before.
        listAdd.untrustedPeer = false;
        QVERIFY(rig.engine.dispatch(listAdd).ok);
    }
}

// A preset such a caller opens holds its inputs; a file that such an input
// may not open reads as a missing one. The operator's opening is as before.
void HeldFilesTest::aPresetSuchACallerOpensReadsTheOthersAsMissing()
{
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString file = documents.filePath(QStringLiteral("held-%1.zevo").arg(QUuid::createUuid().toString(QUuid::Id128)));
    {
        test::Rig rig;
        for (const char* name : {"clip.mp4", "notes.nfo", "key.asc"})
            QVERIFY(add(rig, QStringLiteral("Video|") + path(QString::fromLatin1(name)), false).ok);
        QVERIFY(add(rig, QStringLiteral("Image|") + path(QStringLiteral("text.png")), false).ok);
        QVERIFY(rig.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    test::Rig own;
    FunctionResult r = own.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file);
    QCOMPARE(r.message, successMessage());
    for (const InputItem& item : own.state().inputs)
        QVERIFY(!item.fileMissing);
    test::Rig held;
    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = file;
    open.untrustedPeer = true;
    r = held.engine.dispatch(open);
    QFile::remove(file);
    QCOMPARE(r.message, QStringLiteral("Preset opened; 3 missing file(s) are offline."));
    QList<bool> missing;
    for (const InputItem& item : held.state().inputs)
        missing.append(item.fileMissing);
    QCOMPARE(missing, (QList<bool>{false, true, true, true}));
}

void HeldFilesTest::theSourcesJudgeTheFileTheyOpen_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("the operator's") << false;
    QTest::newRow("a held input's") << true;
}

// Files put straight into held inputs (as a file swapped after the call
// would be): the text file is not played, the text picture not shown, by
// the file source, a list, a photos input and an Image input alike.
void HeldFilesTest::theSourcesJudgeTheFileTheyOpen()
{
    QFETCH(bool, held);
    test::Rig rig;
    MediaCache cache(rig.engine, kOutput);
    const media::MediaContext context{&rig.engine, &cache, nullptr, kOutput};
    const auto input = [&](InputType type, const QString& file, bool listed) {
        const QUuid key = rig.add(QStringLiteral("held"), type);
        InputItem& item = rig.item(key);
        item.elsewhereOnly = held;
        if (listed)
            item.listItems = {file};
        else
            item.file = file;
        return key;
    };
    const QUuid video = input(InputType::Video, path(QStringLiteral("notes.nfo")), false);
    const QUuid photos = input(InputType::Photos, path(QStringLiteral("text.png")), true);
    const QUuid list = input(InputType::VideoList, path(QStringLiteral("text.png")), true);
    const QUuid image = input(InputType::Image, path(QStringLiteral("text.png")), false);
    cache.sync();
    // The file source: the text file plays for the operator, not at all held.
    auto clock = std::make_shared<media::ManualPlayClock>();
    media::FileSource file(rig.item(video), context, clock);
    const auto status = [&file] { return file.player()->mediaStatus(); };
    QTRY_VERIFY(status() != media::FilePlayer::Status::Loading);
    QCOMPARE(status(), held ? media::FilePlayer::Status::Invalid : media::FilePlayer::Status::Loaded);
    // The stills: red for the operator, transparent held.
    media::PhotosSource photo(rig.item(photos), context);
    media::ListSource entry(rig.item(list), context, nullptr, clock);
    cache.pollLiveFrames();
    for (const QUuid& key : {photos, list, image})
        QCOMPARE(QColor::fromRgba(middle(cache.frame(key))), held ? QColor(Qt::transparent) : QColor(Qt::red));
}

QTEST_MAIN(HeldFilesTest)
#include "tst_heldfiles.moc"
