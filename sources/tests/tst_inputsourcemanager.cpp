// The input source manager and the list source: sources made per kind with
// their signature, rebuilt exactly when it changes, deleted with their input
// or when the type moves to the media manager (whose new source keeps the
// input's sound), seeks and items reaching them; a list shows its selected
// entry through a file source under the list's key, a picture entry fitted
// on a transparent frame, an index past the end as a transparent frame, and
// keeps the running file when the same path is selected again; the
// pictures a playing clip queued ahead of their time never show after the
// entry that follows it.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "comments/commentsource.h"
#include "engine/tests/enginefixture.h"
#include "media/files/playclock.h"
#include "media/inputsourcemanager.h"
#include "media/sourcekinds.h"
#include "render/mediacache.h"
#include "sources/filesource.h"
#include "sources/imagesequencesource.h"
#include "sources/listsource.h"
#include "sources/mediamanager.h"
#include "sources/photosource.h"
#include "sources/sourcekinds.h"
#include "sources/tests/testmedia.h"
#include "sources/videodelaysource.h"
#include "titles/titlesource.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The input kinds of sources/ with those of title and comment inputs, as the
// application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds()
                                    << tolv::titles::titleSourceKind() << tolv::comments::commentSourceKind());
}

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;

namespace {

const QSize kOutput(64, 36);

Settings outputSettings()
{
    Settings settings;
    settings.display.outputSize = kOutput;
    return settings;
}

// Both managers on one engine, made in the start-up's order.
struct Desk {
    test::Rig rig{outputSettings()};
    Engine& engine = rig.engine;
    MediaCache cache{engine, kOutput};
    AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    std::shared_ptr<ManualPlayClock> playClock = std::make_shared<ManualPlayClock>();
    MediaManager media{engine, cache, audio, outputSettings(), playClock};
    InputSourceManager manager{engine, cache, audio, nullptr, outputSettings(), playClock};

    Desk()
    {
        cache.setLiveClock([clock = playClock] { return clock->nowUs(); });
        cache.sync();
    }
    // Appends an input and tells the managers.
    QUuid add(InputType type, const std::function<void(InputItem&)>& fill = {})
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = QStringLiteral("In %1").arg(rig.state().inputs.size() + 1);
        if (fill)
            fill(item);
        rig.state().inputs.append(item);
        engine.inputsDirty();
        return item.key;
    }
    InputItem& item(const QUuid& key) { return rig.item(key); }
    void edit(const QUuid& key, const std::function<void(InputItem&)>& change, bool inputs = true)
    {
        change(item(key));
        if (inputs)
            engine.inputsDirty();
        else
            engine.changed(true);
    }
    ListSource* list(const QUuid& key) { return qobject_cast<ListSource*>(manager.source(key)); }
    QImage shown(const QUuid& key)
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
};

} // namespace

class InputSourceManagerTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void initTestCase();
    void sourcesPerKind();
    void titlesRebuildOnlyForANewTemplate();
    void typeChangesMoveTheSourceWithItsSound_data();
    void typeChangesMoveTheSourceWithItsSound();
    void seeksAndItemsReachTheirSources();
    void sourcesOfRemovedInputsAreSkippedThenDeleted();
    void aListPlaysItsSelectedEntry();
    void aListShowsPicturesAndNothingPastItsEnd();
    void anEntryAfterAPlayingClipShowsAtOnce_data();
    void anEntryAfterAPlayingClipShowsAtOnce();

private:
    QTemporaryDir dir_;
    QString clip_; // 2 s of red pictures with a tone
    QString wide_; // a 2:1 blue picture
};

void InputSourceManagerTest::initTestCase()
{
    clip_ = dir_.filePath(QStringLiteral("a.mp4"));
    QString error;
    QVERIFY2(test::makeMedia(clip_, {QStringLiteral("color=c=red:s=64x36:r=25:d=2"), test::toneGraph(2)}, &error),
             qPrintable(error));
    wide_ = dir_.filePath(QStringLiteral("wide.PNG"));
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(wide_, "png"));
}

void InputSourceManagerTest::sourcesPerKind()
{
    Desk desk;
    const QUuid title = desk.add(InputType::Title);
    const QUuid list = desk.add(InputType::VideoList);
    const QUuid delay = desk.add(InputType::VideoDelay);
    const QUuid video = desk.add(InputType::Video, [this](InputItem& i) { i.file = clip_; });
    const QUuid colour = desk.add(InputType::Colour);
    const QUuid photos = desk.add(InputType::Photos, [this](InputItem& i) { i.listItems = {wide_}; });
    const QUuid sequence = desk.add(InputType::ImageSequence, [this](InputItem& i) { i.listItems = {wide_}; });
    const QUuid comments = desk.add(InputType::Comments);
    QVERIFY(qobject_cast<TitleSource*>(desk.manager.source(title)));
    QVERIFY(qobject_cast<PhotosSource*>(desk.manager.source(photos)));
    QVERIFY(qobject_cast<ImageSequenceSource*>(desk.manager.source(sequence)));
    QVERIFY(desk.manager.source(comments));
    QVERIFY(desk.list(list));
    QVERIFY(qobject_cast<VideoDelaySource*>(desk.manager.source(delay)));
    // Media files are the media manager's; colours need no source.
    QVERIFY(!desk.manager.source(video));
    QVERIFY(desk.media.source(video));
    QVERIFY(!desk.manager.source(colour));
    QCOMPARE(desk.manager.sourceCount(), 6);
    QCOMPARE(desk.manager.source(title)->property("tolvSource").toString(), extras::sourceSignature(desk.item(title)));
    QCOMPARE(desk.manager.source(title)->parent(), &desk.manager);
    // Without a render engine the delay says it cannot start.
    QCOMPARE(desk.item(delay).mediaError, QStringLiteral("렌더러가 없어 비디오 지연을 시작할 수 없습니다"));
}

void InputSourceManagerTest::titlesRebuildOnlyForANewTemplate()
{
    Desk desk;
    const QUuid key = desk.add(InputType::Title, [](InputItem& i) {
        i.titleData.templateId = QStringLiteral("tolv.lowerthird.blue");
        TitleField headline;
        headline.name = QStringLiteral("Headline.Text");
        headline.text = QStringLiteral("One");
        i.titleData.fields = {headline};
    });
    QPointer<TitleSource> source = qobject_cast<TitleSource*>(desk.manager.source(key));
    QVERIFY(source);
    QCOMPARE(source->renders(), quint64(0));
    desk.manager.onFrame();
    QCOMPARE(source->renders(), quint64(1));
    // New text: the same source, which renders it at the next frame.
    desk.edit(key, [](InputItem& i) {
        i.titleData.fields[0].text = QStringLiteral("Two");
        ++i.titleData.revision;
    });
    QCOMPARE(desk.manager.source(key), source.data());
    desk.manager.onFrame();
    QCOMPARE(source->renders(), quint64(2));
    // A new template: a new source.
    desk.edit(key, [](InputItem& i) { i.titleData.templateId = QStringLiteral("TOLV.LOWERTHIRD.BLUE"); });
    QVERIFY(!source);
    QVERIFY(qobject_cast<TitleSource*>(desk.manager.source(key)));
}

void InputSourceManagerTest::typeChangesMoveTheSourceWithItsSound_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("list to video") << int(InputType::VideoList) << int(InputType::Video);
    QTest::newRow("video to list") << int(InputType::Video) << int(InputType::VideoList);
}

void InputSourceManagerTest::typeChangesMoveTheSourceWithItsSound()
{
    QFETCH(int, from);
    QFETCH(int, to);
    Desk desk;
    auto fill = [this](InputItem& i, int type) {
        i.type = InputType(type);
        i.file = type == int(InputType::Video) ? clip_ : QString();
        i.listItems = type == int(InputType::VideoList) ? QStringList{clip_} : QStringList();
        i.listSelected = 0;
        i.hasAudio = true;
    };
    const QUuid key = desk.add(InputType(from), [&](InputItem& i) { fill(i, from); });
    audio::AudioMixer& mixer = desk.audio.mixer();
    QVERIFY(mixer.hasSource(key));
    desk.edit(key, [&](InputItem& i) { fill(i, to); });
    // One manager built the new source, the other deleted the old one, in
    // either order: the input's sound stays in the mixer.
    QCOMPARE(desk.manager.source(key) != nullptr, to == int(InputType::VideoList));
    QCOMPARE(desk.media.source(key) != nullptr, to == int(InputType::Video));
    QVERIFY(mixer.hasSource(key));
    // Until the input goes.
    desk.rig.state().inputs.clear();
    desk.engine.inputsDirty();
    QVERIFY(!mixer.hasSource(key));
    QCOMPARE(desk.manager.sourceCount(), 0);
}

void InputSourceManagerTest::seeksAndItemsReachTheirSources()
{
    Desk desk;
    const QUuid list = desk.add(InputType::VideoList, [this](InputItem& i) { i.listItems = {clip_}; });
    const QUuid video = desk.add(InputType::Video, [this](InputItem& i) { i.file = clip_; });
    FileSource* file = desk.list(list)->player();
    QVERIFY(file);
    QTRY_COMPARE(desk.item(list).duration, qint64(2000)); // loaded, reported under the list's key
    emit desk.engine.mediaSeekRequested(list, 1200);
    QTRY_COMPARE(file->player()->position(), qint64(1200));
    // A seek for the media manager's input is not this manager's business.
    emit desk.engine.mediaSeekRequested(video, 500);
    QCOMPARE(file->player()->position(), qint64(1200));
    // Play state and rate reach the file; it never loops inside a list.
    desk.edit(
        list,
        [](InputItem& i) {
            i.playing = true;
            i.rate = 2.0;
            i.loop = true;
        },
        false);
    QCOMPARE(file->player()->playbackState(), FilePlayer::State::Playing);
    QCOMPARE(file->player()->playbackRate(), 2.0);
    QCOMPARE(file->player()->loops(), 1);
}

void InputSourceManagerTest::sourcesOfRemovedInputsAreSkippedThenDeleted()
{
    Desk desk;
    const QUuid title = desk.add(InputType::Title,
                                 [](InputItem& i) { i.titleData.templateId = QStringLiteral("tolv.lowerthird.blue"); });
    QPointer<TitleSource> source = qobject_cast<TitleSource*>(desk.manager.source(title));
    // Gone from the list, not yet synced: skipped.
    desk.rig.state().inputs.clear();
    desk.manager.onFrame();
    desk.manager.apply();
    QCOMPARE(source->renders(), quint64(0));
    desk.manager.sync();
    QVERIFY(!source);
    QCOMPARE(desk.manager.sourceCount(), 0);
    desk.manager.onFrame();
}

void InputSourceManagerTest::aListPlaysItsSelectedEntry()
{
    Desk desk;
    const QUuid key = desk.add(InputType::VideoList, [this](InputItem& i) {
        i.listItems = {clip_, wide_, clip_};
        i.listSelected = 0;
    });
    QPointer<FileSource> file = desk.list(key)->player();
    QVERIFY(file);
    QCOMPARE(file->key(), key);
    QCOMPARE(file->parent(), desk.list(key));
    QTRY_COMPARE(desk.item(key).duration, qint64(2000));
    QTRY_VERIFY(qRed(desk.shown(key).pixel(32, 18)) > 200);
    emit desk.engine.mediaSeekRequested(key, 800);
    QTRY_COMPARE(file->player()->position(), qint64(800));
    // The same file at another index: the same file source, where it was.
    desk.edit(
        key, [](InputItem& i) { i.listSelected = 2; }, false);
    QCOMPARE(desk.list(key)->player(), file.data());
    QCOMPARE(file->player()->position(), qint64(800));
}

void InputSourceManagerTest::aListShowsPicturesAndNothingPastItsEnd()
{
    Desk desk;
    const QUuid key = desk.add(InputType::VideoList, [this](InputItem& i) {
        i.listItems = {clip_, wide_};
        i.listSelected = 1;
    });
    // A picture: no file source, fitted into 64x36 on a transparent frame.
    QVERIFY(!desk.list(key)->player());
    QImage picture = desk.shown(key);
    QCOMPARE(picture.size(), kOutput);
    QCOMPARE(qAlpha(picture.pixel(32, 0)), 0);
    QCOMPARE(picture.pixel(32, 18), qRgba(0, 0, 255, 255));
    QCOMPARE(qAlpha(picture.pixel(32, 35)), 0);

    desk.edit(
        key, [](InputItem& i) { i.listSelected = 0; }, false);
    QPointer<FileSource> file = desk.list(key)->player();
    QVERIFY(file);
    QVERIFY(desk.audio.mixer().hasSource(key));
    // Past the end (or before the start): the file stops, a transparent frame shows.
    for (int index : {2, -1}) {
        desk.edit(
            key, [index](InputItem& i) { i.listSelected = index; }, false);
        QVERIFY(!file);
        QVERIFY(!desk.list(key)->player());
        QVERIFY(!desk.audio.mixer().hasSource(key));
        picture = desk.shown(key);
        QCOMPARE(picture.size(), kOutput);
        QCOMPARE(qAlpha(picture.pixel(32, 18)), 0);
        desk.edit(
            key, [](InputItem& i) { i.listSelected = 0; }, false);
        file = desk.list(key)->player();
    }
}

void InputSourceManagerTest::anEntryAfterAPlayingClipShowsAtOnce_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("middle");
    QTest::newRow("a picture") << 1 << qRgba(0, 0, 255, 255);
    QTest::newRow("past the end") << 2 << QRgb(0);
    QTest::newRow("before the start") << -1 << QRgb(0);
}

void InputSourceManagerTest::anEntryAfterAPlayingClipShowsAtOnce()
{
    QFETCH(int, index);
    QFETCH(QRgb, middle);
    Desk desk;
    const QUuid key = desk.add(InputType::VideoList, [this](InputItem& i) {
        i.listItems = {clip_, wide_};
        i.listSelected = 0;
        i.playing = true;
    });
    // The clip plays: its pictures wait in the cache ahead of their time.
    QTRY_VERIFY(desk.cache.liveQueue(key).queued > 1);
    QTRY_VERIFY(qRed(desk.shown(key).pixel(32, 18)) > 200);

    desk.edit(
        key, [index](InputItem& i) { i.listSelected = index; }, false);
    QVERIFY(!desk.list(key)->player());
    QCOMPARE(desk.cache.liveQueue(key).queued, 0);
    QCOMPARE(desk.shown(key).pixel(32, 18), middle);
    // Once every picture the clip had queued is due, the entry still shows.
    desk.playClock->advance(2000000);
    QCOMPARE(desk.shown(key).pixel(32, 18), middle);
}

QTEST_MAIN(InputSourceManagerTest)
#include "tst_inputsourcemanager.moc"
