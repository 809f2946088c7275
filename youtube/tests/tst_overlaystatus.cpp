// The overlay status of the two buses: the active channels of each, the
// channels the YouTube rules hold back and the players that caused it, the
// layer that covers the picture (the topmost, of channels 1 to 8, or a
// staged quote card on preview), the cache that a state change or 200 ms
// renews, the signal from the tick's settled step only when a status
// differs, a status given for a bus, and the status in the state document.
#include "api/state/statexml.h"
#include "youtube/overlaystatus.h"
#include "youtube/youtubearea.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "video/videoarea.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QSignalSpy changed{&engine, &Engine::overlayStatusChanged};
    QHash<QUuid, QImage> pictures;
    Rig()
    {
        engine.newProduction();
        if (youtube::YouTubeArea* youtube = youtube::YouTubeArea::of(engine))
            youtube->setPictureProvider([this](const QUuid& key) { return pictures.value(key); });
    }

    QString firstKey() const { return engine.state().inputs.first().key.toString(QUuid::WithoutBraces); }
    const OverlayStatus& status(bool programme) const { return tolv::overlayStatus(engine, programme); }
    youtube::OverlayStatusArea& area() { return *engine.area<youtube::OverlayStatusArea>(); }
    SwitcherState& state() { return EngineTestAccess::state(engine); }
    QUuid add(InputType type, const QColor& colour = QColor())
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.colour = colour;
        state().inputs.append(item);
        engine.inputsDirty();
        return item.key;
    }
    void overlay(int channel, const QUuid& key, int on = OverlayChannel::On, double progress = 1.0)
    {
        OverlayChannel& ch = state().overlays[std::size_t(channel - 1)];
        ch.key = key;
        ch.state = on;
        ch.progress = progress;
        engine.changed(true);
    }
};

OverlayStatus covered(QList<int> channels, int cover, const QUuid& input)
{
    OverlayStatus status;
    status.channels = channels;
    status.coverChannel = cover;
    status.coverInput = input;
    return status;
}

} // namespace

class OverlayStatusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // In the application's order.
        installAreas({[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<video::VideoArea>(c); },
                      [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<youtube::YouTubeArea>(c); },
                      [](AreaContext& c) -> std::unique_ptr<Area> {
                          return std::make_unique<youtube::OverlayStatusArea>(c);
                      },
                      [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<news::NewsGfxArea>(c); },
                      [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<news::NewsArea>(c); }});
    }
    void channelsOfEachBus();
    void signalOnlyWhenAStatusDiffers();
    void cachedUntilTheStateChangesOr200ms();
    void aGivenStatusStands();
    void emptyWithoutTheArea();
    void coveringLayers();
    void heldChannelsAndPlayers();
    void aStagedQuoteCoversThePreview();
    void picturesAreLookedAtAgainAfter200ms();
};

void OverlayStatusTest::channelsOfEachBus()
{
    Rig rig;
    QVERIFY(rig.status(true).channels.isEmpty());
    QCOMPARE(rig.status(true).coverChannel, -1);

    // Channel 3 on air, channel 1 on preview, channel 12 (a stinger slot) never counts.
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput3In"), rig.firstKey()).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput1"), rig.firstKey()).ok);
    QCOMPARE(rig.status(true).channels, QList<int>{3});
    QCOMPARE(rig.status(false).channels, QList<int>{1});
    QVERIFY(rig.status(true).heldChannels.isEmpty());
    QVERIFY(rig.status(true).protectedPlayers.isEmpty());
    QCOMPARE(rig.status(false).coverChannel, -1);
    QVERIFY(rig.status(false).coverInput.isNull());
}

void OverlayStatusTest::signalOnlyWhenAStatusDiffers()
{
    Rig rig;
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 0);  // nothing on: the first statuses are empty as reported

    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2In"), rig.firstKey()).ok);
    QCOMPARE(rig.changed.size(), 0);  // reported by the tick, not by the call
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);

    // Both buses change in one call: one signal.
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput4"), rig.firstKey()).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2Off")).ok);
    rig.clock->advance(1000);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 2);
}

void OverlayStatusTest::cachedUntilTheStateChangesOr200ms()
{
    Rig rig;
    QVERIFY(rig.status(true).channels.isEmpty());
    // A channel put on air behind the state revision's back (as a picture
    // changes without a state change) shows once the status is 200 ms old.
    OverlayChannel& channel = EngineTestAccess::state(rig.engine).overlays[4];
    channel.key = rig.engine.state().inputs.first().key;
    channel.state = OverlayChannel::On;
    rig.clock->advance(199);
    QVERIFY(rig.status(true).channels.isEmpty());
    rig.clock->advance(1);
    QCOMPARE(rig.status(true).channels, QList<int>{5});

    // A state change renews it at once; so does a clock that ran backwards.
    channel.state = OverlayChannel::Off;
    QVERIFY(rig.status(true).channels == QList<int>{5});
    rig.engine.changed(true);
    QVERIFY(rig.status(true).channels.isEmpty());
    channel.state = OverlayChannel::On;
    rig.clock->set(rig.clock->now() - 10);
    QCOMPARE(rig.status(true).channels, QList<int>{5});
}

void OverlayStatusTest::aGivenStatusStands()
{
    Rig rig;
    const QUuid key = rig.engine.state().inputs.first().key;
    OverlayStatus given;
    given.channels = {1, 3};
    given.coverChannel = 3;
    given.coverInput = key;
    rig.area().overrideStatus(false, given);
    QCOMPARE(rig.status(false), given);
    QVERIFY(rig.status(true).channels.isEmpty());
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);

    rig.area().overrideStatus(false, std::nullopt);
    QVERIFY(rig.status(false).channels.isEmpty());
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 2);
}

void OverlayStatusTest::emptyWithoutTheArea()
{
    installAreas({});
    Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput1In"), rig.firstKey()).ok);
    QVERIFY(tolv::overlayStatus(rig.engine, true).channels.isEmpty());
    initTestCase();
}

void OverlayStatusTest::coveringLayers()
{
    Rig rig;
    const QUuid red = rig.add(InputType::Colour, QColor(255, 0, 0));
    const QUuid blue = rig.add(InputType::Colour, QColor(0, 0, 255));
    const QUuid glass = rig.add(InputType::Colour, QColor(0, 0, 255, 254));

    rig.overlay(2, red);
    QCOMPARE(rig.status(true), covered({2}, 2, red));
    // The topmost of two covering channels.
    rig.overlay(5, blue);
    QCOMPARE(rig.status(true), covered({2, 5}, 5, blue));
    // A layer that is not opaque, not fully in or not full frame covers nothing.
    rig.overlay(7, glass);
    QCOMPARE(rig.status(true).coverChannel, 5);
    rig.overlay(5, blue, OverlayChannel::On, 0.5);
    QCOMPARE(rig.status(true), covered({2, 5, 7}, 2, red));
    rig.overlay(5, blue);
    rig.state().overlaySettings[4].type = 1;  // picture in picture
    rig.engine.changed(true);
    QCOMPARE(rig.status(true).coverChannel, 2);
    // Channels 9 to 16 are never listed and never cover.
    rig.overlay(12, blue);
    QCOMPARE(rig.status(true), covered({2, 5, 7}, 2, red));

    // The preview bus has its own channels.
    QCOMPARE(rig.status(false), OverlayStatus());
    rig.overlay(3, blue, OverlayChannel::Preview);
    QCOMPARE(rig.status(false), covered({3}, 3, blue));

    // The state document marks the covering channel on each bus.
    const QString doc = buildStateXml(rig.engine);
    QVERIFY(doc.contains(QStringLiteral("<overlay number=\"2\" coversPicture=\"True\">")));
    QVERIFY(doc.contains(QStringLiteral("<overlay number=\"3\" preview=\"True\" coversPicture=\"True\">")));
    QVERIFY(doc.contains(QStringLiteral("<overlay number=\"5\">")));
}

void OverlayStatusTest::heldChannelsAndPlayers()
{
    Rig rig;
    const QUuid player = rig.add(InputType::YouTube);
    const QUuid clip = rig.add(InputType::Video);  // no picture yet: it draws
    rig.state().program = player;
    rig.overlay(1, clip);
    rig.overlay(3, rig.engine.state().inputs.first().key);  // a Blank input draws nothing
    rig.overlay(10, clip);
    const OverlayStatus& status = rig.status(true);
    QCOMPARE(status.channels, (QList<int>{1, 3}));
    QCOMPARE(status.heldChannels, QList<int>{1});
    QCOMPARE(status.protectedPlayers, QList<QUuid>{player});
    QCOMPARE(status.coverChannel, -1);

    const QString doc = buildStateXml(rig.engine);
    QVERIFY(doc.contains(QStringLiteral("<overlay number=\"1\" youtubeHidden=\"True\">")));
    QVERIFY(doc.contains(QStringLiteral("<overlay number=\"3\">")));
    QVERIFY(doc.contains(QStringLiteral("youtubeOverlaysHidden=\"1\"")));

    // Off the programme the player protects nothing.
    rig.state().program = clip;
    rig.engine.changed(true);
    QVERIFY(rig.status(true).heldChannels.isEmpty());
    QVERIFY(rig.status(true).protectedPlayers.isEmpty());
}

void OverlayStatusTest::aStagedQuoteCoversThePreview()
{
    Rig rig;
    const QUuid card = rig.add(InputType::Quote);
    rig.state().inputs.last().quote.text = QStringLiteral("live");
    rig.state().program = card;
    rig.engine.changed(true);
    rig.clock->advance(10);
    rig.engine.tick();
    QVERIFY(rig.status(false).channels.isEmpty());
    QCOMPARE(rig.status(false).coverChannel, -1);

    // Staged while on the programme: its picture (still being drawn) stands
    // over the whole preview as channel 0.
    QVERIFY(rig.engine.dispatch(QStringLiteral("QuoteStage"), card.toString(), QStringLiteral(R"({"text":"x"})")).ok);
    QVERIFY(news::newsGfxAreaOf(rig.engine)->quoteStaged(card));
    QCOMPARE(rig.status(false), covered({}, 0, card));
    QVERIFY(rig.status(true).channels.isEmpty());
    // A transparent staged backdrop covers nothing.
    QVERIFY(rig.engine.dispatch(QStringLiteral("QuoteStage"), card.toString(),
                                QStringLiteral(R"({"backdrop":{"type":"transparent"}})")).ok);
    QCOMPARE(news::newsGfxAreaOf(rig.engine)->quoteStaged(card)->backdrop.kind, news::BackdropKind::Transparent);
    QCOMPARE(rig.status(false).coverChannel, -1);
}

void OverlayStatusTest::picturesAreLookedAtAgainAfter200ms()
{
    Rig rig;
    const QUuid still = rig.add(InputType::Image);
    QImage clear(32, 18, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    rig.pictures.insert(still, clear);
    rig.overlay(1, still);
    rig.engine.tick();
    QCOMPARE(rig.status(true).coverChannel, -1);
    rig.changed.clear();

    // The picture turns opaque without a state change.
    QImage solid(32, 18, QImage::Format_ARGB32_Premultiplied);
    solid.fill(Qt::white);
    rig.pictures.insert(still, solid);
    rig.clock->advance(150);
    rig.engine.tick();
    QCOMPARE(rig.status(true).coverChannel, -1);
    QCOMPARE(rig.changed.size(), 0);
    rig.clock->advance(50);
    rig.engine.tick();
    QCOMPARE(rig.status(true), covered({1}, 1, still));
    QCOMPARE(rig.changed.size(), 1);
}

QTEST_GUILESS_MAIN(OverlayStatusTest)
#include "tst_overlaystatus.moc"
