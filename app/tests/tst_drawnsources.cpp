// The virtual set, comment and live pen sources: an unknown set is reported
// once and shows nothing; comment cards render once and again only when
// their content changes; the live pen keeps the document's aspect on an
// output of zero height, hands over its first picture, then nothing while
// its canvas reports no change, then each drawn change, and installs the
// grabber of an input's current picture.
#include "comments/commentsource.h"
#include "engine/tests/enginefixture.h"
#include "extras/virtualsetsource.h"
#include "livepen/livepenarea.h"
#include "livepen/livepensource.h"
#include "render/mediacache.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace tolv;

namespace {

const QSize kOutput(160, 90);

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<livepen::LivePenArea>(context); }});
}

struct Desk {
    test::Rig rig;
    QUuid key;
    MediaCache cache{rig.engine, kOutput};

    explicit Desk(InputType type)
    {
        key = rig.add(QStringLiteral("Drawn"), type);
        cache.sync();
    }
    media::MediaContext context(QSize output = kOutput) { return {&rig.engine, &cache, nullptr, output}; }
    InputItem& item() { return rig.item(key); }
    std::optional<QImage> poll()
    {
        const quint64 before = cache.frameRevision(key);
        cache.pollLiveFrames();
        if (cache.frameRevision(key) == before)
            return std::nullopt;
        return cache.frame(key);
    }
};

// Whether any pixel of the picture is not fully transparent.
bool drawsSomething(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

class DrawnSourcesTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void anUnknownVirtualSetIsReported();
    void commentsRenderOnlyWhenTheirContentChanges();
    void livePenKeepsTheAspectOnAZeroHeightOutput_data();
    void livePenKeepsTheAspectOnAZeroHeightOutput();
    void livePenInstallsTheFrameGrabber();
};

void DrawnSourcesTest::anUnknownVirtualSetIsReported()
{
    Desk desk(InputType::VirtualSet);
    desk.item().virtualSet = QStringLiteral("studio.blue");
    std::unique_ptr<media::ExtraSource> source(media::createVirtualSetSource(desk.item(), desk.context(), nullptr));
    QVERIFY(source);
    QCOMPARE(desk.item().mediaError, QStringLiteral("가상 세트를 찾을 수 없습니다: studio.blue"));
    QVERIFY(!desk.poll());
    source->update(desk.item());
    QVERIFY(!desk.poll());
}

void DrawnSourcesTest::commentsRenderOnlyWhenTheirContentChanges()
{
    Desk desk(InputType::Comments);
    CommentSettings& comments = desk.item().comments;
    comments.showing = true;
    comments.onAir.id = QStringLiteral("m1");
    comments.onAir.author = QStringLiteral("Ana");
    comments.onAir.text = QStringLiteral("Hello");
    std::unique_ptr<media::ExtraSource> source(media::createCommentSource(desk.item(), desk.context(), nullptr));
    const std::optional<QImage> first = desk.poll();
    QVERIFY(first); // rendered at construction
    QVERIFY(drawsSomething(*first));
    for (qint64 ms : {16, 33, 5000}) {
        desk.rig.clock->set(ms);
        source->update(desk.item());
        QVERIFY(!desk.poll()); // nothing new: not rendered again
    }
    // Every change of the comment state raises its revision, as the engine
    // does.
    comments.onAir.text = QStringLiteral("Hello again");
    ++comments.revision;
    source->update(desk.item());
    QVERIFY(desk.poll());
    comments.showing = false;
    ++comments.revision;
    source->update(desk.item());
    const std::optional<QImage> gone = desk.poll();
    QVERIFY(gone);
    QVERIFY(!drawsSomething(*gone));
}

void DrawnSourcesTest::livePenKeepsTheAspectOnAZeroHeightOutput_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<double>("aspect");
    QTest::newRow("zero height") << QSize(160, 0) << 3.0;
    QTest::newRow("wide") << QSize(160, 40) << 4.0;
}

void DrawnSourcesTest::livePenKeepsTheAspectOnAZeroHeightOutput()
{
    QFETCH(QSize, output);
    Desk desk(InputType::LivePen);
    livepen::Runtime* runtime = livepen::runtimeOf(desk.rig.engine);
    QVERIFY(runtime);
    runtime->document(desk.key)->setAspect(3.0);
    std::unique_ptr<media::ExtraSource> source(media::createLivePenSource(desk.item(), desk.context(output), nullptr));
    source->update(desk.item());
    QTEST(runtime->document(desk.key)->aspect, "aspect");
    // The picture is painted off the frame step: a later update hands it
    // to the media cache.
    std::optional<QImage> polled;
    const auto handedOn = [&] {
        return QTest::qWaitFor(
            [&] {
                source->update(desk.item());
                polled = desk.poll();
                return polled.has_value();
            },
            30000);
    };
    // The empty drawing's transparent picture first; a canvas without a
    // change then hands nothing to the media cache.
    QVERIFY(handedOn());
    QVERIFY(!drawsSomething(*polled));
    desk.rig.clock->set(17);
    source->update(desk.item());
    QVERIFY(!desk.poll());
    // A stroke reaches the cache once painted.
    livepen::Settings pen;
    pen.width = 40;
    QVERIFY(runtime->document(desk.key)->addStroke(pen, {{0.5f, 0.5f, -1, 0}}, 17));
    desk.rig.clock->set(34);
    QVERIFY(handedOn());
    QVERIFY(drawsSomething(*polled));
}

void DrawnSourcesTest::livePenInstallsTheFrameGrabber()
{
    Desk desk(InputType::LivePen);
    const QUuid camera = desk.rig.add(QStringLiteral("Camera"), InputType::Video);
    desk.cache.sync();
    QImage red(kOutput, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    desk.cache.setLiveFrame(camera, red);
    desk.cache.pollLiveFrames();
    livepen::Runtime* runtime = livepen::runtimeOf(desk.rig.engine);
    QVERIFY(runtime && !runtime->frameGrabber);
    std::unique_ptr<media::ExtraSource> source(media::createLivePenSource(desk.item(), desk.context(), nullptr));
    QVERIFY(runtime->frameGrabber);
    const QImage picture = runtime->frameGrabber(camera);
    QCOMPARE(picture.size(), desk.cache.masterSize());
    QCOMPARE(QColor(picture.pixel(80, 45)), QColor(Qt::red));
    source.reset(); // the grabber stays installed
    QVERIFY(runtime->frameGrabber);
}

QTEST_MAIN(DrawnSourcesTest)
#include "tst_drawnsources.moc"
