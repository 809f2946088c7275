// The virtual set, comment and live pen sources: an unknown set is reported
// once and shows nothing; comment cards render once and again only when
// their content changes, and a card or chat moving on the programme for
// many ticks draws into the few frames its source keeps (no new frame of
// memory a tick), letting go of them once it stood still; the live pen keeps the document's aspect on an
// output of zero height, hands over its first picture, then nothing while
// its canvas reports no change, then each drawn change, and installs the
// grabber of an input's current picture.
#include "comments/commentsource.h"
#include "engine/tests/enginefixture.h"
#include "extras/virtualsetsource.h"
#include "livepen/livepenarea.h"
#include "livepen/livepensource.h"
#include "render/mediacache.h"
#include "video/framepool.h"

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
    void movingCommentsDrawIntoKeptFrames_data();
    void movingCommentsDrawIntoKeptFrames();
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

void DrawnSourcesTest::movingCommentsDrawIntoKeptFrames_data()
{
    QTest::addColumn<bool>("chat");
    QTest::newRow("a card coming in again and again") << false;
    QTest::newRow("chat lines coming in") << true;
}

void DrawnSourcesTest::movingCommentsDrawIntoKeptFrames()
{
    QFETCH(bool, chat);
    constexpr double kTickMs = 1000.0 / 59.94;
    Desk desk(InputType::Comments);
    CommentSettings& comments = desk.item().comments;
    CommentMessage message;
    message.id = QStringLiteral("m1");
    message.author = QStringLiteral("Ana");
    message.text = QStringLiteral("Hello");
    message.kind = CommentMessage::Kind::SuperChat;
    message.amount = QStringLiteral("10,000");
    if (chat) {
        comments.mode = CommentMode::Chat;
        comments.chat.append(CommentLine{message, 0, false});
    } else {
        comments.onAir = message;
        comments.showing = true;
        comments.transition = 1;
    }
    std::unique_ptr<media::ExtraSource> source(media::createCommentSource(desk.item(), desk.context(), nullptr));
    // What holds the source's pictures as the program runs: the media cache
    // (its current picture) and the programme frames in flight (the last two
    // the cache gave out).
    QList<QImage> inFlight;
    int drawn = 0;
    const auto tick = [&](int i) {
        desk.rig.clock->set(qint64(i * kTickMs));
        source->update(desk.item());
        if (desk.poll())
            ++drawn;
        inFlight.append(desk.cache.frame(desk.key));
        if (inFlight.size() > 2)
            inFlight.removeFirst();
    };
    // 600 ticks (10 s), the card or a new line coming in every 0.5 s.
    for (int i = 0; i < 600; ++i) {
        if (i % 30 == 0) {
            const qint64 now = qint64(i * kTickMs);
            if (chat) {
                message.id = QStringLiteral("m%1").arg(i);
                comments.chat.append(CommentLine{message, now, false});
            } else {
                comments.transitionStart = now;
            }
            ++comments.revision;
        }
        tick(i);
    }
    QVERIFY2(drawn >= 300, qPrintable(QString::number(drawn)));
    QVERIFY(drawsSomething(desk.cache.frame(desk.key)));
    const int allocations = media::commentFrameAllocations(source.get());
    QVERIFY2(allocations >= 1 && allocations <= FramePool::kSlots, qPrintable(QString::number(allocations)));

    // Still for more than 5 s: the kept frames go, so the next move takes
    // new ones, and the picture on show stays.
    int i = 600;
    for (; i < 600 + 120; ++i)
        tick(i);
    const QImage shown = desk.cache.frame(desk.key);
    for (; i < 600 + 480; ++i)
        tick(i);
    QCOMPARE(desk.cache.frame(desk.key), shown);
    QCOMPARE(media::commentFrameAllocations(source.get()), allocations);
    if (chat) {
        message.id = QStringLiteral("last");
        comments.chat.append(CommentLine{message, qint64(i * kTickMs), false});
    } else {
        comments.transitionStart = qint64(i * kTickMs);
    }
    ++comments.revision;
    tick(i);
    QCOMPARE(media::commentFrameAllocations(source.get()), allocations + 1);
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
