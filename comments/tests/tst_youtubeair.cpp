// The engine side of the YouTube on-air rules: which inputs show a player,
// when a player's picture is on air through others, the refusal of calls
// that would bring a player in direct control on air, the per-frame pass
// (sound held off air, direct control dropped, auto play, pause and restart
// through other inputs, play on preview), and the coverage and opacity
// tests of pictures with their cache.
#include "engine/tests/enginefixture.h"

#include "comments/tests/youtuberig.h"
#include "news/gfxarea/newsgfxarea.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// initMain() runs this before the application object exists, so it must not use anything that
// needs one.
void installTestAreas()
{
    installYouTubeAreas();
}

// How the root input shows the player in showsVisibly's table.
enum class Link { Layer, HiddenLayer, Virtual, QuoteUnderlay, QuoteTheme, MixActive, LivePen, Studio, Blurred, Chain };

// Only the function, the input and the value are filled in. The mix field stays at its default,
// and refusal() sets it on a copy when it wants a call aimed at a Mix input.
FunctionCall callOf(const QString& function, const QString& input = QString(), const QString& value = QString())
{
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.value = value;
    return call;
}

// %1 takes the number of the player in direct control, not of the input being put on air. Cutting
// a host that shows the player therefore gives the same text as cutting the player itself.
const QString kRefusal = QStringLiteral("Input %1 is in YouTube direct control (the player shows its own controls): "
                                        "close the direct-control window before putting it on air.");

} // namespace

// Needed by addColumn<Link>() and QFETCH, which carry the enum in a QVariant. It has to stand at
// global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Link)

class YouTubeAirTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void showsVisibly_data();
    void showsVisibly();
    void cyclesEnd();
    void onAirThroughOthers();
    void refusal_data();
    void refusal();
    void soundHeldAndDirectControlDropped();
    void playersShownThroughOthers();
    void playOnPreview();
    void coverage_data();
    void coverage();
    void opacity_data();
    void opacity();
    void answersAreCachedBy64();
    void rulesRunOnTheScenes();
};

// The hidden layer, the theme quote and the blurred layout refer to the player just as their
// visible counterparts do. They expect false, so a reference alone doesn't count: the picture has
// to be drawn as a picture.
void YouTubeAirTest::showsVisibly_data()
{
    QTest::addColumn<Link>("link");
    QTest::addColumn<bool>("shows");
    QTest::newRow("visible layer") << Link::Layer << true;
    QTest::newRow("hidden layer") << Link::HiddenLayer << false;
    QTest::newRow("virtual source") << Link::Virtual << true;
    QTest::newRow("quote over the input") << Link::QuoteUnderlay << true;
    QTest::newRow("quote on its theme") << Link::QuoteTheme << false;
    QTest::newRow("mix's active input") << Link::MixActive << true;
    QTest::newRow("live pen background") << Link::LivePen << true;
    QTest::newRow("layout studio background") << Link::Studio << true;
    QTest::newRow("layout blurred background") << Link::Blurred << false;
    QTest::newRow("through another input") << Link::Chain << true;
}

// Each row builds a fresh rig with a player and a Blank root, then turns the root into the kind of
// input that the row names.
void YouTubeAirTest::showsVisibly()
{
    QFETCH(Link, link);
    QFETCH(bool, shows);
    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    const QUuid root = rig.raw(InputType::Blank);
    // This reference is used before any further input is created. The Chain case, which adds one,
    // doesn't touch it afterwards.
    InputItem& r = rig.item(root);
    switch (link) {
    case Link::Layer:
        rig.show(root, player);
        break;
    case Link::HiddenLayer:
        // The third argument adds the layer switched off, so the reference exists but nothing is
        // drawn.
        rig.show(root, player, false);
        break;
    case Link::Virtual:
        r.video.virtualSource = player;
        break;
    case Link::QuoteUnderlay:
    case Link::QuoteTheme:
        // Both quote rows store the player as backdrop input. The backdrop kind is the one
        // difference, so a leftover input key under a theme backdrop must not count as showing it.
        r.type = InputType::Quote;
        r.quote.backdrop.kind = link == Link::QuoteUnderlay ? news::BackdropKind::Input : news::BackdropKind::Theme;
        r.quote.backdrop.input = player;
        break;
    case Link::MixActive:
        r.type = InputType::Mix;
        r.video.mixActive = player;
        break;
    case Link::LivePen:
        r.type = InputType::LivePen;
        r.livePen.background = player;
        break;
    case Link::Studio:
    case Link::Blurred:
        // The input stays Blank here and the layout alone carries the background. Studio shows the
        // player as it is, while Blur uses the same key and expects false.
        r.news.layout.preset = QStringLiteral("two");
        r.news.layout.background = link == Link::Studio ? news::LayoutBackground::Studio : news::LayoutBackground::Blur;
        r.news.layout.backgroundInput = player;
        break;
    case Link::Chain: {
        // The root has no direct reference to the player, only root to middle to player, so a
        // search that looks one level deep fails this row.
        const QUuid middle = rig.raw(InputType::Blank);
        rig.show(root, middle);
        rig.show(middle, player);
        break;
    }
    }
    QCOMPARE(rig.youtube().showsVisibly(root, player), shows);
    // Showing has a direction: whatever link the root has to the player, the player doesn't show
    // the root.
    QVERIFY(!rig.youtube().showsVisibly(player, root));
}

// a and b show each other, so a search that doesn't remember where it has been would run forever.
// The first question has no match to stop it early and must visit the whole loop.
void YouTubeAirTest::cyclesEnd()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    const QUuid a = rig.raw(InputType::Blank);
    const QUuid b = rig.raw(InputType::Blank);
    rig.show(a, b);
    rig.show(b, a);
    rig.show(b, QUuid::createUuid());  // a key that names no input
    QVERIFY(!rig.youtube().showsVisibly(a, player));
    // An input counts as showing itself, even when it also sits in a loop.
    QVERIFY(rig.youtube().showsVisibly(a, a));
    // The player is added behind both the loop back to a and the unknown key. Finding it proves
    // that neither of them ends the search too soon.
    rig.show(b, player);
    QVERIFY(rig.youtube().showsVisibly(a, player));
}

// One host with one player layer goes through every step, and between checks only the switcher
// state or the layer's visibility changes. The steps build on each other, so their order matters.
void YouTubeAirTest::onAirThroughOthers()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    const QUuid host = rig.raw(InputType::Blank);
    youtube::YouTubeArea& yt = rig.youtube();

    // On programme by itself: on air, not shown by others.
    rig.state().program = player;
    // The two questions differ here: the picture is on air, but no other input carries it. The
    // per-frame pass relies on that difference to leave directly switched players alone.
    QVERIFY(yt.youtubePictureOnAir(player));
    QVERIFY(!yt.youtubeShownByOthers(player));

    // A visible layer of the programme input.
    rig.state().program = host;
    rig.show(host, player);
    QVERIFY(yt.youtubeShownByOthers(player));
    QVERIFY(yt.youtubePictureOnAir(player));
    // Index 0 is the layer that show() just added. Hiding it takes the player off air although the
    // host stays on programme.
    rig.item(host).video.layers[0].visible = false;
    QVERIFY(!yt.youtubeShownByOthers(player));
    QVERIFY(!yt.youtubePictureOnAir(player));
    rig.item(host).video.layers[0].visible = true;

    // The target of a running transition, an overlay that is on; never one on preview.
    rig.state().program = rig.blank;
    // The layer is visible again, but its host is now on no bus, so the answer has to come from
    // the bus and not from the layer alone.
    QVERIFY(!yt.youtubeShownByOthers(player));
    rig.state().transition.running = true;
    // The target of a running transition counts as on air while programme still holds the blank
    // input.
    rig.state().transition.to = host;
    QVERIFY(yt.youtubeShownByOthers(player));
    // The transition is reset first, otherwise it would still make the answer true and hide what
    // the overlay does.
    rig.state().transition = RunningTransition();
    rig.overlay(12, host, OverlayChannel::Preview);
    QVERIFY(!yt.youtubeShownByOthers(player));
    // The same overlay and the same host as in the step before, now without the preview channel.
    // That alone turns the answer to true.
    rig.overlay(12, host);
    QVERIFY(yt.youtubeShownByOthers(player));
    // The engine's switching asks through its hook.
    QVERIFY(yt.shownElsewhere(player));
    // A null key names no player and gives false, even while the host is on air.
    QVERIFY(!yt.youtubeShownByOthers(QUuid()));
}

// The setup column is a comma-separated list of words that refusal() turns into switcher state. An
// empty input column means that the call names no input and the function falls back to its own
// target.
void YouTubeAirTest::refusal_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");  // "player", "host" (shows the player), "blank" or empty
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("refused");

    QTest::newRow("Cut the player") << "Cut" << "player" << "" << "" << true;
    // The lower-case name checks two things at once: function names match without regard to case,
    // and a host showing the player is refused like the player itself.
    QTest::newRow("Cut an input showing it") << "cut" << "host" << "" << "" << true;
    QTest::newRow("Cut another input") << "Cut" << "blank" << "" << "" << false;
    QTest::newRow("Cut the preview") << "Cut" << "" << "" << "preview" << true;
    // Preview holds the player and the running transition leads to the host. Cut without an input
    // is still let through in that state, while naming the player, or using Fade without an input,
    // is refused.
    QTest::newRow("Cut without Input in a transition") << "Cut" << "" << "" << "preview,transition" << false;
    QTest::newRow("Cut with Input in a transition") << "Cut" << "player" << "" << "transition" << true;
    QTest::newRow("Fade without Input in a transition") << "Fade" << "" << "" << "preview,transition" << true;
    // The input being cut doesn't show the player. The refusal comes from the overlay on preview
    // that holds it.
    QTest::newRow("Cut with the player on a preview overlay") << "Cut" << "blank" << "" << "overlay preview" << true;
    // The fader rows mark the boundary: position 0 leaves the preview off air, and 1 already mixes
    // it in. During a transition the target is asked about instead of preview, so the 200 row
    // needs no preview set.
    QTest::newRow("SetFader 0") << "SetFader" << "" << "0" << "preview" << false;
    QTest::newRow("SetFader 1") << "SetFader" << "" << "1" << "preview" << true;
    QTest::newRow("SetFader to the transition's target") << "SetFader" << "" << "200" << "transition" << true;
    QTest::newRow("OverlayInput1 in") << "OverlayInput1" << "player" << "" << "" << true;
    // The plain function toggles. With the player already on overlay 1 the call would take it off,
    // so there is nothing to refuse, whereas the In form is refused in the same state.
    QTest::newRow("OverlayInput1 toggling it off") << "OverlayInput1" << "player" << "" << "overlay on" << false;
    QTest::newRow("OverlayInput1In while on") << "OverlayInput1In" << "player" << "" << "overlay on" << true;
    // The Last rows bring back the overlay's last input, here the host. An overlay that is on
    // would be switched off and passes, but one already animating out counts as off, so the call
    // would bring the host in.
    QTest::newRow("OverlayInput1Last off") << "OverlayInput1Last" << "" << "" << "last" << true;
    QTest::newRow("OverlayInput1Last on") << "OverlayInput1Last" << "" << "" << "last,overlay blank" << false;
    QTest::newRow("OverlayInput1Last going out") << "OverlayInput1Last" << "" << "" << "last,overlay blank,out"
                                                 << true;
    // Putting the player on preview doesn't put it on air, so direct control may go on there.
    QTest::newRow("PreviewInput") << "PreviewInput" << "player" << "" << "" << false;
    QTest::newRow("unknown function") << "NoSuchFunction" << "player" << "" << "" << false;
}

// Each row asks the area first and then executes the same call through the engine, so both the
// answer and its effect on the switcher are checked.
void YouTubeAirTest::refusal()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, setup);
    QFETCH(bool, refused);

    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    const QUuid host = rig.raw(InputType::Blank);
    rig.show(host, player);
    // The flag is set straight on the item and no tick is run before the question. In the "overlay
    // on" rows the player is on air with its controls, a state that the per-frame pass would end.
    rig.item(player).youtube.directControl = true;
    // Whole entries are compared, so "last,overlay blank,out" gives three steps, and a space after
    // a comma would make an entry go unnoticed. An empty setup gives no steps.
    const QStringList steps = setup.split(u',', Qt::SkipEmptyParts);
    if (steps.contains(QLatin1String("preview")))
        rig.state().preview = player;
    if (steps.contains(QLatin1String("transition"))) {
        // Coming from the blank input to the host, the player is reached through the transition's
        // target alone.
        rig.state().transition.running = true;
        rig.state().transition.from = rig.blank;
        rig.state().transition.to = host;
    }
    if (steps.contains(QLatin1String("overlay preview")))
        rig.overlay(5, player, OverlayChannel::Preview);
    if (steps.contains(QLatin1String("overlay on")))
        rig.overlay(1, player);
    if (steps.contains(QLatin1String("overlay blank")))
        rig.overlay(1, rig.blank);
    // Overlays are numbered from 1 in function names and from 0 in the state, so index 0 belongs
    // to OverlayInput1.
    if (steps.contains(QLatin1String("last")))
        rig.state().overlays[0].lastKey = host;
    if (steps.contains(QLatin1String("out")))
        rig.state().overlays[0].anim = OverlayAnim::Out;

    // Calls name inputs by number as text. The empty string for the remaining rows is what makes
    // the function choose its own target.
    const QString text = input == QLatin1String("player") ? rig.number(player)
                         : input == QLatin1String("host") ? rig.number(host)
                         : input == QLatin1String("blank") ? rig.number(rig.blank)
                                                           : QString();
    const FunctionCall call = callOf(function, text, value);
    const QString answer = rig.youtube().youtubeDirectRefusal(call);
    QCOMPARE(answer, refused ? kRefusal.arg(rig.number(player)) : QString());

    // A refused call fails with the text and runs nothing.
    const SwitcherState before = rig.state();
    const FunctionResult result = rig.engine.execute(call);
    if (refused) {
        QVERIFY(!result.ok);
        QCOMPARE(result.message, answer);
        QCOMPARE(rig.state().program, before.program);
        QCOMPARE(rig.state().preview, before.preview);
        QVERIFY(rig.state().overlays == before.overlays);
        QVERIFY(rig.state().transition == before.transition);
    } else {
        // An allowed call may still fail for another reason, as the unknown function does, so only
        // the refusal text is ruled out here.
        QVERIFY(result.message != kRefusal.arg(rig.number(player)));
    }
    // Without direct control nothing is refused; a call aimed at a Mix input is not asked.
    rig.item(player).youtube.directControl = false;
    QVERIFY(rig.youtube().youtubeDirectRefusal(call).isEmpty());
    // Direct control goes back on first. The Mix call is then passed over because of its mix field
    // and not because nothing could be refused.
    rig.item(player).youtube.directControl = true;
    FunctionCall mix = call;
    mix.mix = QStringLiteral("1");
    QVERIFY(!rig.youtube().routeCall(mix));
}

// The state is written directly instead of through calls, which skips the refusal and leaves the
// per-frame pass as the one thing that can mute the player or drop its controls.
void YouTubeAirTest::soundHeldAndDirectControlDropped()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    QVERIFY(rig.item(player).hasAudio);
    // Sound switched on off air by hand, automatic audio off: held at the next frame.
    rig.item(player).muted = false;
    // With automatic audio off, the mute at the next frame has to come from the off-air rule and
    // not from the audio follow.
    rig.item(player).audioAuto = false;
    rig.item(player).youtube.directControl = true;
    rig.tick();
    QVERIFY(rig.item(player).muted);
    QVERIFY(rig.item(player).youtube.directControl);  // off air it may keep its controls

    // On air through another input: the controls go.
    const QUuid host = rig.raw(InputType::Blank);
    rig.show(host, player);
    rig.state().program = host;
    // Created after the setup, so it counts the signals of the next tick alone. Dropping the
    // controls has to report the change exactly once.
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    rig.tick();
    QVERIFY(!rig.item(player).youtube.directControl);
    QCOMPARE(inputs.size(), 1);
    // An operator may switch its sound on while it is on air.
    rig.item(player).muted = false;
    rig.tick();
    QVERIFY(!rig.item(player).muted);
}

// Follows one player through an input that goes on and off air, with auto play, restart, pause and
// audio switched on. The pass acts on the change between two ticks, so each state change is
// followed by a tick.
void YouTubeAirTest::playersShownThroughOthers()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube();
    const QUuid host = rig.raw(InputType::Blank);
    rig.show(host, player);
    InputItem& p = rig.item(player);
    p.autoPlay = true;
    p.autoRestart = true;
    p.autoPause = true;
    p.audioAuto = true;
    // A position other than 0, so that the restart shows up in the value as well as in the seek
    // signal.
    p.position = 5000;
    // Without this tick the player would first be seen already on air and get no auto play, as the
    // player added at the end of this test shows.
    rig.tick();  // the pass knows the player now
    QVERIFY(!rig.item(player).playing);

    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    rig.state().program = host;
    rig.tick();
    QVERIFY(rig.item(player).playing);
    // Restart has two halves: the stored position goes to 0, and one seek request tells whoever
    // plays the media.
    QCOMPARE(rig.item(player).position, 0);
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().at(0).value<QUuid>(), player);
    QVERIFY(!rig.item(player).muted);
    rig.tick();
    QCOMPARE(seeks.size(), 1);  // only when it comes on air

    rig.state().program = rig.blank;
    // Leaving air applies auto pause and closes the sound again in the same tick.
    rig.tick();
    QVERIFY(!rig.item(player).playing);
    QVERIFY(rig.item(player).muted);

    // On air by itself: the switching's business, not the pass's.
    rig.state().program = player;
    // Programme is written by hand, so the engine's switching never ran. The player stays stopped,
    // which shows that the pass leaves a player alone when it is the programme input itself.
    rig.tick();
    QVERIFY(!rig.item(player).playing);

    // A player added inside an input already on air gets nothing at its first frame.
    rig.state().program = host;
    // The host is on programme before this player exists, so there is no earlier off-air frame to
    // compare with and no arrival on air to react to.
    const QUuid late = rig.addYouTube();
    rig.show(host, late);
    rig.item(late).autoPlay = true;
    rig.tick();
    QVERIFY(!rig.item(late).playing);
}

// The option is given in the text passed to addYouTube(). autoPlay isn't set here, so playing can
// be traced to the preview rule.
void YouTubeAirTest::playOnPreview()
{
    YouTubeRig rig;
    const QUuid player = rig.addYouTube(QStringLiteral("|PlayOnPreview=True"));
    rig.item(player).autoPause = true;
    // Lets the pass see the player off preview first, so that the next tick sees it arrive.
    rig.tick();
    rig.state().preview = player;
    rig.tick();
    QVERIFY(rig.item(player).playing);
    QVERIFY(rig.item(player).muted);  // never heard off air

    rig.state().preview = rig.blank;
    rig.tick();
    QVERIFY(!rig.item(player).playing);

    // Without auto pause it plays on.
    rig.item(player).autoPause = false;
    // The player was stopped above, so it has to start on preview again for the last check to
    // pass. Leaving preview then changes nothing because auto pause is off.
    rig.state().preview = player;
    rig.tick();
    rig.state().preview = rig.blank;
    rig.tick();
    QVERIFY(rig.item(player).playing);
}

// "draws" is the expected answer, and "fetched" tells whether the test had to ask for the picture
// to reach it. When nothing can be known, as with no picture, the answer is that it does draw.
void YouTubeAirTest::coverage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<bool>("fetched");

    // Rectangles are fractions of the picture. On the 100 by 100 image this one covers pixels 0 to
    // 19 both ways, so it holds the drawn pixel at (10, 10), while the rectangle starting at 0.5
    // begins at pixel 50.
    const QRectF corner(0.0, 0.0, 0.2, 0.2);
    QTest::newRow("empty rectangle") << "dot" << QRectF(0.1, 0.1, 0.0, 0.2) << false << false;
    QTest::newRow("outside the picture") << "dot" << QRectF(1.2, 0.0, 0.5, 0.5) << false << true;
    QTest::newRow("the drawn pixel") << "dot" << corner << true << true;
    QTest::newRow("beside the drawn pixel") << "dot" << QRectF(0.5, 0.5, 0.5, 0.5) << false << true;
    QTest::newRow("transparent") << "clear" << QRectF(0, 0, 1, 1) << false << true;
    QTest::newRow("no alpha channel") << "rgb" << corner << true << true;
    QTest::newRow("another format") << "argb4444" << corner << true << true;
    QTest::newRow("no picture") << "none" << corner << true << true;
    // Blank and colour inputs are decided from the input itself. The colour's alpha is enough: 1
    // draws and 0 doesn't.
    QTest::newRow("blank") << "blank" << corner << false << false;
    QTest::newRow("colour") << "colour 1" << corner << true << false;
    QTest::newRow("transparent colour") << "colour 0" << corner << false << false;
    // Once a look moves the picture or puts layers on it, the rectangle no longer maps straight
    // onto its pixels. The answer is then true without a fetch.
    QTest::newRow("placed by its look") << "zoomed" << corner << true << false;
    QTest::newRow("with layers") << "layered" << corner << true << false;
}

void YouTubeAirTest::coverage()
{
    QFETCH(QString, kind);
    QFETCH(QRectF, rect);
    QFETCH(bool, draws);
    QFETCH(bool, fetched);

    YouTubeRig rig;
    Scene scene;
    // Kinds other than blank and colour are Image inputs, and what differs between them is the
    // picture or the look given below.
    const QUuid key = kind == QLatin1String("blank")              ? rig.raw(InputType::Blank)
                      : kind.startsWith(QLatin1String("colour")) ? rig.raw(InputType::Colour)
                                                                  : rig.raw(InputType::Image);
    rig.item(key).colour = QColor(255, 0, 0, kind.endsWith(QLatin1Char('1')) ? 1 : 0);
    QImage dot = filled(0, QSize(100, 100));
    // One pixel with the lowest alpha above 0. A test with a threshold, or one that samples the
    // picture, would miss it.
    dot.setPixelColor(10, 10, QColor(255, 255, 255, 1));
    if (kind == QLatin1String("dot") || kind == QLatin1String("zoomed") || kind == QLatin1String("layered"))
        rig.pictures.insert(key, dot);
    if (kind == QLatin1String("clear"))
        rig.pictures.insert(key, filled(0));
    if (kind == QLatin1String("rgb"))
        rig.pictures.insert(key, filled(0xFF000000, QSize(64, 36), QImage::Format_RGB32));
    if (kind == QLatin1String("argb4444")) {
        // A pixel in the corner, in a format that is scanned after conversion.
        QImage small = filled(0, QSize(100, 100), QImage::Format_ARGB4444_Premultiplied);
        // Opaque black leaves the colour channels at 0, so only alpha can reveal the pixel. Alpha
        // 1, as used for the dot, would be lost in a format with four bits per channel.
        small.setPixelColor(5, 5, QColor(0, 0, 0, 255));
        rig.pictures.insert(key, small);
    }
    if (kind == QLatin1String("zoomed")) {
        InputLook look;
        look.position.zoomX = 0.5;
        scene.looks.insert(key, look);
    }
    if (kind == QLatin1String("layered")) {
        InputLook look;
        look.layers[3].input = rig.blank;
        scene.looks.insert(key, look);
    }
    QCOMPARE(rig.youtube().pictureDrawsIn(key, rect, scene), draws);
    // Read before the null key is asked about, so the count belongs to the one question above.
    QCOMPARE(rig.pictureCalls > 0, fetched);
    QVERIFY(!rig.youtube().pictureDrawsIn(QUuid(), rect, scene));
}

// The counterpart of coverage, with the doubt resolved the other way: an input without a picture
// counts as drawing there, but not as opaque here.
void YouTubeAirTest::opacity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("colour 255") << "colour 255" << true;
    QTest::newRow("colour 254") << "colour 254" << false;
    QTest::newRow("blank") << "blank" << false;
    QTest::newRow("opaque picture") << "full" << true;
    QTest::newRow("one pixel 254") << "hole" << false;
    QTest::newRow("no alpha channel") << "rgb" << true;
    QTest::newRow("no picture") << "none" << false;
    // No picture is stored for the quotes, so their answer comes from the backdrop kind: a theme
    // fills the frame, while a transparent or input backdrop doesn't vouch for it.
    QTest::newRow("quote still drawing") << "quote theme" << true;
    QTest::newRow("transparent quote still drawing") << "quote transparent" << false;
    QTest::newRow("quote over an input still drawing") << "quote input" << false;
    QTest::newRow("staged quote still drawing") << "staged" << true;
    // These looks are laid over an opaque picture. Alpha, a key, a mask or a shifted position can
    // each let something through, while a blur leaves it opaque.
    QTest::newRow("look with alpha") << "alpha" << false;
    QTest::newRow("look with a key") << "keyed" << false;
    QTest::newRow("look with an alpha mask") << "masked" << false;
    QTest::newRow("look with a blur") << "blurred" << true;
    QTest::newRow("look placed") << "zoomed" << false;
}

void YouTubeAirTest::opacity()
{
    QFETCH(QString, kind);
    QFETCH(bool, opaque);

    YouTubeRig rig;
    Scene scene;
    QUuid key;
    if (kind.startsWith(QLatin1String("colour"))) {
        key = rig.raw(InputType::Colour);
        // "colour " is seven characters long, so "colour 254" gives alpha 254, one step short of
        // opaque.
        rig.item(key).colour = QColor(0, 0, 255, kind.mid(7).toInt());
    } else if (kind == QLatin1String("blank")) {
        key = rig.raw(InputType::Blank);
    } else if (kind.startsWith(QLatin1String("quote")) || kind == QLatin1String("staged")) {
        const QUuid quote = rig.raw(InputType::Quote);
        news::BackdropKind& backdrop = rig.item(quote).quote.backdrop.kind;
        backdrop = kind.endsWith(QLatin1String("transparent")) ? news::BackdropKind::Transparent
                   : kind.endsWith(QLatin1String("input"))     ? news::BackdropKind::Input
                                                               : news::BackdropKind::Theme;
        // The staged key is derived from the quote's key and isn't an input that the rig added.
        // The test has to lead it back to the quote to find the backdrop.
        key = kind == QLatin1String("staged") ? news::quoteStagedKey(quote) : quote;
    } else {
        key = rig.raw(InputType::Image);
        QImage picture = filled(0xFF204060);
        // The one pixel that isn't opaque lies far from the top-left corner, so a scan that stops
        // after the first rows would miss it.
        if (kind == QLatin1String("hole"))
            picture.setPixelColor(63, 35, QColor(0, 0, 0, 254));
        if (kind == QLatin1String("rgb"))
            picture = filled(0xFF000000, QSize(8, 8), QImage::Format_RGB32);
        if (kind != QLatin1String("none"))
            rig.pictures.insert(key, picture);
        InputLook look;
        if (kind == QLatin1String("alpha"))
            look.adjust.alpha = 254;
        if (kind == QLatin1String("keyed"))
            look.key.lumaKey = 10;
        if (kind == QLatin1String("masked"))
            look.effects.append(InputEffect(InputEffectType::AlphaMask));
        if (kind == QLatin1String("blurred"))
            look.effects.append(InputEffect(InputEffectType::GaussianBlur));
        if (kind == QLatin1String("zoomed"))
            look.position.panX = 0.1;
        // Effects are asked about separately from changesPicture(). The plain picture kinds leave
        // the look untouched and get no entry in the scene, so they also cover a key without a
        // look.
        if (look.changesPicture() || !look.effects.isEmpty())
            scene.looks.insert(key, look);
    }
    QCOMPARE(rig.youtube().pictureOpaque(key, scene), opaque);
    QVERIFY(!rig.youtube().pictureOpaque(QUuid(), scene));
}

// Shows that the cache drops answers in the order they were stored and that reading one doesn't
// renew it.
void YouTubeAirTest::answersAreCachedBy64()
{
    YouTubeRig rig;
    const QUuid key = rig.raw(InputType::Image);
    rig.pictures.insert(key, filled(0, QSize(128, 8)));
    const Scene scene;
    youtube::YouTubeArea& yt = rig.youtube();
    // The picture is 128 pixels wide, so 1/128 is exactly one pixel column and each column number
    // gives a different rectangle.
    const QRectF first(0.0, 0.0, 1.0 / 128.0, 1.0);
    QVERIFY(!yt.pictureDrawsIn(key, first, scene));
    QVERIFY(!yt.pictureOpaque(key, scene));

    // The same picture drawn behind the cache's back (its cache key stays):
    // the cached answers stand.
    const QImage& held = rig.pictures[key];
    const qint64 cacheKey = held.cacheKey();
    // constBits() is used because bits() would detach the image and change its cache key, and the
    // cache would then see a new picture.
    quint32* pixels = reinterpret_cast<quint32*>(const_cast<uchar*>(held.constBits()));
    // Rows of 32-bit pixels have no padding, so the 128 by 8 pixels can be filled in one run. They
    // become opaque black, which reverses both answers if they are worked out again.
    std::fill(pixels, pixels + held.width() * held.height(), 0xFF000000u);
    QCOMPARE(rig.pictures[key].cacheKey(), cacheKey);
    QVERIFY(!yt.pictureDrawsIn(key, first, scene));
    QVERIFY(!yt.pictureOpaque(key, scene));

    // 62 more rectangles fill the cache; the first answer is still there.
    const auto column = [](int n) { return QRectF(n / 128.0, 0.0, 1.0 / 128.0, 1.0); };
    // Starts at 1 because column 0 is the first rectangle. With that answer and the opacity one,
    // 62 more make 64.
    for (int n = 1; n <= 62; ++n)
        QVERIFY(yt.pictureDrawsIn(key, column(n), scene));
    QVERIFY(!yt.pictureDrawsIn(key, first, scene));
    // The 65th different test pushes it out; the opacity answer is the oldest then.
    QVERIFY(yt.pictureDrawsIn(key, column(63), scene));
    // Column 63 pushed out the first rectangle's answer, although it was read just before, and the
    // opacity answer is still the old one. Asking for the first rectangle again stores a new
    // answer and pushes the opacity out in turn, so these three checks can't be reordered.
    QVERIFY(!yt.pictureOpaque(key, scene));
    QVERIFY(yt.pictureDrawsIn(key, first, scene));
    QVERIFY(yt.pictureOpaque(key, scene));

    // A new picture is tested again at once.
    rig.pictures.insert(key, filled(0, QSize(128, 8)));
    QVERIFY(!yt.pictureDrawsIn(key, first, scene));
}

void YouTubeAirTest::rulesRunOnTheScenes()
{
    // The engine's scenes come with the rules applied, on both buses.
    YouTubeRig rig;
    // The same player is on both buses, while each bus has its own overlay of the opaque logo, 1
    // on programme and 2 on preview. The held channels below therefore tell which bus a scene was
    // built for.
    const QUuid player = rig.addYouTube();
    const QUuid logo = rig.raw(InputType::Image);
    rig.pictures.insert(logo, filled(0xFFFFFFFF));
    rig.state().program = player;
    rig.state().preview = player;
    rig.overlay(1, logo);
    rig.overlay(2, logo, OverlayChannel::Preview);
    const Scene programme = rig.engine.programScene();
    QVERIFY(programme.layers.isEmpty());
    // The overlay's layer is gone from the scene, and its channel number is listed as held
    // instead.
    QCOMPARE(programme.heldChannels, QList<int>{1});
    QCOMPARE(programme.protectedPlayers, QList<QUuid>{player});
    const Scene preview = rig.engine.previewScene();
    QVERIFY(preview.layers.isEmpty());
    QCOMPARE(preview.heldChannels, QList<int>{2});

    // A transparent logo stays.
    rig.pictures.insert(logo, filled(0));
    // The overlay is still on in the state. The rules took it out of the scene alone, so it comes
    // back as soon as its picture draws nothing over the player.
    QCOMPARE(rig.engine.programScene().layers.size(), 1);
}

QTEST_GUILESS_MAIN(YouTubeAirTest)
#include "tst_youtubeair.moc"
