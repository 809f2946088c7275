// The audio windows driven offscreen with real mouse, wheel and key events
// over an engine on a manual clock: the mixer panel's clicks, drags, double
// clicks, wheel, menus and tool tips; the per-input and master audio windows
// with their pages; the bus assignment dialog. Every check reads what the
// windows sent to the engine (the operator's calls) and what the engine
// then holds.
#include "ui/audio/tests/audiorig.h"

#include "ai/aiwindows.h"
#include "audio/audioarea.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "i18n/fonts.h"
#include "ui/audio/audiodialogs.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/audio/audiowindow.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tolv;
using Panel = ui::AudioMixerPanel;
using Window = ui::AudioSettingsWindow;

namespace {

// The AI role menu as the AI audio windows fill it: one marked entry.
class FakeAi final : public ui::AiAudioStrips {
public:
    QString stripText(const InputItem&) const override { return QString(); }
    QColor accent() const override { return QColor(0x80, 0x40, 0xff); }
    // The single entry is what switchesAndSignals() looks for after a right click on the AI
    // button: finding exactly "role" shows that the menu was filled through this interface.
    void fillRoleMenu(QMenu* menu, Engine&, const QUuid&) override { menu->addAction(QStringLiteral("role")); }
    // The page is created under the given parent, which owns it from then on. Its object name lets
    // windowRegistry() recognise it as the last tab of an input's window.
    QWidget* inputPage(Engine&, const QUuid&, QWidget* parent) override
    {
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("aiPage"));
        return page;
    }
};

// The common rig recording the operator's calls, with a host for windows.
struct Rig : audiotest::AudioRig {
    // The context keeps a bare pointer to this object, so it has to outlive the panel and the
    // windows; ~Rig() sees to that.
    FakeAi ai;
    // Parent of every window a test opens, so they go with the rig.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // One entry per recorded call, as function|input|value. Functions without an input leave the
    // middle part empty, as in "SetMasterVolume||50".
    QStringList calls;

    // The AI provider is registered here, before a test shows the panel or opens a window, so that
    // both can find it in the context.
    Rig()
    {
        context.provide<ui::AiAudioStrips>(&ai);
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             // Calls that a test makes itself through engine.dispatch() have
                             // another origin and are left out. That is why a window echoing an
                             // engine change back as an operator's call would show up in take(),
                             // while the change itself does not.
                             if (call.origin == Origin::Operator)
                                 calls.append(call.function + QLatin1Char('|') + call.input + QLatin1Char('|') + call.value);
                         });
    }
    // The destructor body runs before the members and the base are destroyed, so the panel and the
    // windows go while the fake AI, the call list and the engine still exist. Left to the default
    // order, the fake AI would be destroyed before the base's panel that was given it.
    ~Rig()
    {
        panel.reset();
        host.reset();
    }

    // The key is read from the end of the engine's input list, so this relies on AddInput
    // appending. If the call added nothing, the key of the input that was last before would come
    // back.
    QUuid add(const QString& value)
    {
        engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        return engine.state().inputs.last().key;
    }
    // The rectangle is in panel coordinates and holds for the current layout only. The panel must
    // have been shown first, and a test asks again after collapsing, scrolling or enabling buses.
    QRect rect(const QString& strip, const char* control) const
    {
        return panel->controlRectForTest(strip, QLatin1String(control));
    }
    // The engine's pointer is dereferenced unchecked, so the key must belong to an input that
    // still exists.
    const InputItem& input(const QUuid& key) const { return *engine.input(key); }
    // Joins the recorded calls with semicolons and empties the list, so a check covers just what
    // happened since the previous take(). An empty string means that nothing was sent.
    QString take()
    {
        const QString joined = calls.join(QLatin1Char(';'));
        calls.clear();
        return joined;
    }
    // Gives null for an unknown key or an input without sound, as windowRegistry() checks.
    Window* open(const QUuid& key) { return Window::openFor(context, key, host.get()); }
};

// Runs fn on the next popup menu once it shows, then closes it.
void onPopup(const std::function<void(QMenu*)>& fn)
{
    // A menu run by a click keeps its own event loop going inside that click, so the test's next
    // statement is not reached until the menu closes. The timer fires within that loop. It
    // therefore has to be started before the click, and it goes on polling until a popup appears.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before fn runs, since triggering an entry may process events and a second
            // timeout would then call fn again. The timer is released with deleteLater() because
            // the lambda now running, with its captured fn, belongs to the timer's connection.
            timer->stop();
            timer->deleteLater();
            fn(menu);
            // Closing the menu ends its event loop and lets the simulated click return to the
            // test.
            menu->close();
        }
    });
    timer->start();
}

// Separators are written as "-", so that one list comparison covers the order, the texts and the
// dividing lines.
QStringList actionTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
        out.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

void dragSlider(QSlider* slider, int value)
{
    // While the slider is down, setValue() emits sliderMoved as well as valueChanged, and letting
    // go emits sliderReleased: the signals of a drag by hand, without needing the handle's place
    // on screen. A value the slider already has emits no change, and one out of range is clamped.
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
}

} // namespace

// Every test builds its own Rig, so no engine state passes from one to the next and they can be
// run singly. wheel_data() supplies the rows for wheel() through the matching name.
class AudioWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void faderJumpAndDrag();
    void balanceStepsAndCentre();
    void doubleClickRestoresFaders();
    void wheel_data();
    void wheel();
    void soloExclusiveAndAdded();
    void collapseAndExpand();
    void switchesAndSignals();
    void headphones();
    void busMenu();
    void toolTips();

    void windowRegistry();
    void windowFollowsTheEngine();
    void generalPageSends();
    void masterWindow();
    void processingPages();
    void busMixerRows();

    void busDialog();
};

void AudioWindowsTest::initTestCase()
{
    // A failure here makes Qt Test skip all the other tests.
    QVERIFY(audiotest::initAudioTests());
}

void AudioWindowsTest::faderJumpAndDrag()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QRect fader = rig.rect(rig.id(a), "fader");
    // An empty rectangle would make the points computed below meaningless, so the test stops here
    // if the control is not laid out.
    QVERIFY(!fader.isEmpty());
    // A press on the track away from the handle (at 100) jumps there.
    const QPoint quarter(fader.left() + fader.width() / 4, fader.center().y());
    QTest::mousePress(&panel, Qt::LeftButton, {}, quarter);
    // The call is expected before the button is released: the press alone sets the volume. A
    // quarter of the width gives 25.
    QCOMPARE(rig.take(), QStringLiteral("SetVolume|%1|25").arg(rig.id(a)));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, quarter);
    QCOMPARE(rig.input(a).volume, 25.0);

    // A press on the handle grabs it without a call; moving by a tenth of
    // the fader's width moves the volume by exactly 10.
    const QRect handle = rig.rect(rig.id(a), "handle");
    // Two pixels off the handle's centre, so the steps below come out exact only if the drag
    // counts the distance from the grab point and does not snap the handle to the pointer.
    const QPoint grab(handle.center().x() + 2, fader.center().y());
    QTest::mousePress(&panel, Qt::LeftButton, {}, grab);
    // Also covers the release of the first press, which must not have sent the volume a second
    // time.
    QCOMPARE(rig.take(), QString());
    // Less than a whole step: nothing sent.
    QTest::mouseMove(&panel, grab + QPoint(1, 3));
    // One pixel sideways is less than a whole volume step on a fader this wide, and the three
    // pixels downwards play no part.
    QCOMPARE(rig.take(), QString());
    // Distance counts from the grab point and not from the previous move: the volume was 25 there,
    // and a tenth of the width adds 10, giving 35.
    QTest::mouseMove(&panel, grab + QPoint(fader.width() / 10, 0));
    QCOMPARE(rig.take(), QStringLiteral("SetVolume|%1|35").arg(rig.id(a)));
    // Far to the right ends at 100; far to the left at 0.
    QTest::mouseMove(&panel, grab + QPoint(5000, 0));
    // Both moves end at the limit of 100, but the second changes nothing, so only one call is
    // expected for the two.
    QTest::mouseMove(&panel, grab + QPoint(6000, 0));
    QCOMPARE(rig.take(), QStringLiteral("SetVolume|%1|100").arg(rig.id(a)));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, grab + QPoint(6000, 0));
    // After the release moves do nothing.
    QTest::mouseMove(&panel, quarter);
    QCOMPARE(rig.take(), QString());

    // The master and a bus fader send their own functions.
    rig.enableBuses(QStringLiteral("default"));
    // Read after the buses were enabled, since the bus strip exists only from then on and may
    // shift the others.
    const QRect master = rig.rect(QStringLiteral("master"), "fader");
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(master.left() + master.width() / 2, master.center().y()));
    const QRect bus = rig.rect(QStringLiteral("busA"), "fader");
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(bus.left(), bus.center().y()));
    // Neither function carries an input. The bus is named in the function itself, and buses[0] is
    // bus A.
    QCOMPARE(rig.take(), QStringLiteral("SetMasterVolume||50;SetBusAVolume||0"));
    QCOMPARE(rig.engine.state().masterVolume, 50.0);
    QCOMPARE(rig.engine.state().audioMix.buses[0].volume, 0.0);
}

void AudioWindowsTest::balanceStepsAndCentre()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QRect balance = rig.rect(rig.id(a), "balance");
    const int w = balance.width();
    // A click at a point sets the balance there, in steps of 0.05.
    const QPoint at(balance.left() + int(w * 0.33), balance.center().y());
    QTest::mousePress(&panel, Qt::LeftButton, {}, at);
    // Maps the pointer's offset from 0..w to -1..1 and rounds to twentieths. With w = 100 and an
    // offset of 33 that is 0.66 - 1 = -0.34, times 20 is -6.8, rounded to -7, so -0.35. It starts
    // from at.x() and not from 0.33, because the point was already cut to a whole pixel.
    const double expected = std::round(((at.x() - balance.left()) * 2.0 / w - 1.0) * 20.0) / 20.0;
    QCOMPARE(rig.input(a).balance, expected);
    // Confirms that the value is a multiple of 0.05. The tiny addition handles products that land
    // just under a whole number: 6.9999999999 would otherwise leave a remainder close to 1 instead
    // of close to 0.
    QCOMPARE(std::fmod(std::abs(expected) * 20.0 + 1e-9, 1.0) < 1e-6, true);
    QCOMPARE(rig.take(), QStringLiteral("SetBalance|%1|%2").arg(rig.id(a), QString::number(expected, 'g', 6)));
    // Dragging to the far right ends at 1.
    QTest::mouseMove(&panel, QPoint(balance.right() + 50, at.y()));
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(balance.right() + 50, at.y()));
    QCOMPARE(rig.input(a).balance, 1.0);
    // Drops the calls of the drag, as their number does not matter here.
    rig.take();
    // A double click in its zone centres it.
    QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(balance.left() + 3, balance.center().y()));
    // Only the last call is compared: the simulated double click also delivers an ordinary press
    // first, which sets the balance near the left end before the second click centres it.
    QVERIFY(rig.calls.last() == QStringLiteral("SetBalance|%1|0").arg(rig.id(a)));
    QCOMPARE(rig.input(a).balance, 0.0);
}

void AudioWindowsTest::doubleClickRestoresFaders()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    rig.enableBuses(QStringLiteral("default"));
    Panel& panel = rig.show(1020);
    // The three levels are moved away from 100 beforehand, so that ending at 100 can only come
    // from the double clicks.
    rig.engine.dispatch(QStringLiteral("SetVolume"), rig.id(a), QStringLiteral("50"));
    rig.engine.dispatch(QStringLiteral("SetMasterVolume"), QString(), QStringLiteral("30"));
    rig.engine.dispatch(QStringLiteral("SetBusAVolume"), QString(), QStringLiteral("20"));
    for (const QString& strip : {rig.id(a), QStringLiteral("master"), QStringLiteral("busA")}) {
        const QRect fader = rig.rect(strip, "fader");
        // Ten pixels from the left is close to zero volume. The ordinary press that comes before
        // the double click may jump there, and the final level must still be 100.
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(fader.left() + 10, fader.center().y()));
    }
    QCOMPARE(rig.input(a).volume, 100.0);
    QCOMPARE(rig.engine.state().masterVolume, 100.0);
    QCOMPARE(rig.engine.state().audioMix.buses[0].volume, 100.0);
    // contains() is used because the presses may have sent other levels in between. The bus strip
    // is last in the loop, so its restoring call must be the very last one.
    QVERIFY(rig.calls.contains(QStringLiteral("SetVolume|%1|100").arg(rig.id(a))));
    QVERIFY(rig.calls.contains(QStringLiteral("SetMasterVolume||100")));
    QCOMPARE(rig.calls.last(), QStringLiteral("SetBusAVolume||100"));
}

void AudioWindowsTest::wheel_data()
{
    // Each row starts from volume 50 and a scroll position of 100. "volume" is the level expected
    // afterwards and "scrolled" the expected change of the position. A full notch is a delta of
    // 120, worth one volume step or 40 pixels of scrolling.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("scrolled");
    QTest::newRow("up over the fader") << "fader" << 120 << false << 51 << 0;
    // Two notches down take two steps off: 50 - 2 = 48.
    QTest::newRow("two notches down") << "fader" << -240 << false << 48 << 0;
    // Half a notch makes no whole volume step, so it scrolls even over the fader, by half of 40
    // pixels.
    QTest::newRow("small delta scrolls") << "fader" << -60 << false << 50 << 20;
    QTest::newRow("setting: always scroll") << "fader" << -120 << true << 50 << 40;
    QTest::newRow("on the name scrolls") << "name" << -120 << false << 50 << 40;
    QTest::newRow("collapsed strip scrolls") << "collapsed" << -120 << false << 50 << 40;
}

void AudioWindowsTest::wheel()
{
    QFETCH(QString, where);
    QFETCH(int, delta);
    QFETCH(bool, disabled);
    QFETCH(int, volume);
    QFETCH(int, scrolled);
    Rig rig;
    QList<QUuid> keys;
    // Twelve strips are more than a panel 200 pixels high can show, so the scroll bar appears.
    for (int i = 0; i < 12; ++i)
        keys.append(rig.addSound(QStringLiteral("s%1.mp4").arg(i)));
    Settings settings = rig.engine.settings();
    settings.audio.disableMixerScrollWheel = disabled;
    rig.engine.setSettings(settings);
    // The fifth input's strip stays in view with the strips scrolled by 100.
    const QUuid a = keys.at(4);
    // Set to 50 to leave room for a change both ways; the handle position also matches no limit
    // that could hide a wrong step.
    rig.engine.dispatch(QStringLiteral("SetVolume"), rig.id(a), QStringLiteral("50"));
    Panel& panel = rig.show(1020, 200);
    QScrollBar* bar = panel.findChild<QScrollBar*>();
    QVERIFY(bar && bar->isVisible());
    // Away from the top, so that a wheel event scrolling the wrong way would show as well.
    bar->setValue(100);
    if (where == QLatin1String("collapsed"))
        panel.setStripCollapsed(rig.id(a), true);
    // Looked up after the scrolling and the collapsing, because both move the controls.
    QPoint at = rig.rect(rig.id(a), where == QLatin1String("name") ? "name" : "fader").center();
    if (where == QLatin1String("collapsed"))
        at = QPoint(rig.rect(rig.id(a), "chip").right() + 200, rig.rect(rig.id(a), "chip").center().y());
    // Makes sure that the point lies on a strip. Otherwise an unchanged volume would prove
    // nothing.
    QVERIFY(panel.itemAt(at));
    // Built by hand to give exact angle deltas such as -60. The pixel delta is left empty, so the
    // panel has to work from the angle delta.
    QWheelEvent event(at, panel.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent() delivers at once, so the results can be checked without waiting.
    QApplication::sendEvent(&panel, &event);
    QCOMPARE(rig.input(a).volume, double(volume));
    QCOMPARE(bar->value(), 100 + scrolled);
}

void AudioWindowsTest::soloExclusiveAndAdded()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp4"));
    const QUuid c = rig.addSound(QStringLiteral("c.mp4"));
    Panel& panel = rig.show(1020);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(rig.id(a), "solo").center());
    // A right click adds b to the soloed group.
    QTest::mouseClick(&panel, Qt::RightButton, {}, rig.rect(rig.id(b), "solo").center());
    QVERIFY(rig.input(a).solo && rig.input(b).solo);
    // Forgets the calls that built the group, leaving just those of the next click.
    rig.take();
    // A left click on c turns the others off first, then solos c.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(rig.id(c), "solo").center());
    // The others are switched off with the explicit SoloOff, in input order, and only then is Solo
    // sent for c. In the other order three inputs would be soloed for a moment.
    QCOMPARE(rig.take(), QStringLiteral("SoloOff|%1|;SoloOff|%2|;Solo|%3|").arg(rig.id(a), rig.id(b), rig.id(c)));
    QVERIFY(!rig.input(a).solo && !rig.input(b).solo && rig.input(c).solo);
    // A left click on the soloed input only turns it off.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(rig.id(c), "solo").center());
    // Solo toggles: the same function that turned c on above turns it off here, and no SoloOff is
    // sent.
    QCOMPARE(rig.take(), QStringLiteral("Solo|%1|").arg(rig.id(c)));
    QVERIFY(!rig.input(c).solo);
}

void AudioWindowsTest::collapseAndExpand()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QString id = rig.id(a);
    // Remembered so that the expanded strip can be compared with its own earlier height instead of
    // a fixed number.
    const int full = panel.stripRectForTest(id).height();
    // A right click on the chip collapses; a left click on the collapsed
    // strip does nothing; a right click anywhere on it expands it.
    QTest::mouseClick(&panel, Qt::RightButton, {}, rig.rect(id, "chip").center());
    QCOMPARE(panel.stripRectForTest(id).height(), 22);
    // Taken from the collapsed rectangle, near its right end and so well away from the chip and
    // the name.
    const QPoint elsewhere(panel.stripRectForTest(id).right() - 30, panel.stripRectForTest(id).center().y());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, elsewhere);
    QCOMPARE(rig.take(), QString());
    QTest::mouseClick(&panel, Qt::RightButton, {}, elsewhere);
    QCOMPARE(panel.stripRectForTest(id).height(), full);
    // The name collapses as well, and so does the master's.
    QTest::mouseClick(&panel, Qt::RightButton, {}, rig.rect(id, "name").center());
    QTest::mouseClick(&panel, Qt::RightButton, {}, rig.rect(QStringLiteral("master"), "name").center());
    QCOMPARE(panel.stripRectForTest(id).height(), 22);
    QCOMPARE(panel.stripRectForTest(QStringLiteral("master")).height(), 22);
    // Collapsing belongs to the panel alone: none of the clicks in this test reaches the engine as
    // a call.
    QCOMPARE(rig.take(), QString());
}

void AudioWindowsTest::switchesAndSignals()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    rig.enableBuses(QStringLiteral("default"));
    Panel& panel = rig.show(1020);
    const QString id = rig.id(a);
    // The spies are connected before the first click, since they count only what is emitted after
    // they exist.
    QSignalSpy pin(&panel, &Panel::pinClicked);
    QSignalSpy engineDialog(&panel, &Panel::audioEngineRequested);
    QSignalSpy later(&panel, &Panel::notImplemented);

    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(pin.count(), 1);
    // The starting state is read and not assumed, so the check below just asks whether it was
    // flipped.
    const bool muted = rig.input(a).muted;
    for (const char* control : {"speaker", "follow", "ai"})
        QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(id, control).center());
    // Yields pairs of slot and rectangle. With one bus enabled these are slot 0 for the M button
    // and slot 1 for bus A.
    const auto buttons = panel.busButtons(panel.stripRectForTest(id), rig.input(a));
    QCOMPARE(buttons.size(), 2);
    for (const auto& [slot, rect] : buttons)
        QTest::mouseClick(&panel, Qt::LeftButton, {}, rect.center());
    // The calls follow the order of the clicks. For AudioBus the input is the strip's and the
    // value names the target, M or a bus letter.
    QCOMPARE(rig.take(), QStringLiteral("Audio|%1|;AudioAuto|%1|;AudioAI|%1|;AudioBus|%1|M;AudioBus|%1|A").arg(id));
    QCOMPARE(rig.input(a).muted, !muted);
    QVERIFY(!rig.input(a).sendToMaster);
    // A bit mask with bus A in bit 0, so A alone gives 1. M is not part of it and has its own
    // flag, sendToMaster.
    QCOMPARE(int(rig.input(a).audio.busses), 1);

    for (const char* control : {"speaker", "solo", "sendMaster", "gear"})
        QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(QStringLiteral("busA"), control).center());
    // Four clicks, three calls: the gear of a bus sends nothing and emits notImplemented instead.
    // These functions name the bus in the value, unlike SetBusAVolume, which has the letter in its
    // name.
    QCOMPARE(rig.take(), QStringLiteral("BusXAudio||A;BusXSolo||A;BusXSendToMaster||A"));
    QCOMPARE(later.count(), 1);
    QCOMPARE(later.first().first().toString(), QStringLiteral("버스 오디오 플러그인"));

    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(QStringLiteral("master"), "speaker").center());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(QStringLiteral("master"), "info").center());
    QCOMPARE(rig.take(), QStringLiteral("MasterAudio||"));
    // The info click shows up as a signal and not as a call, which is why take() above holds only
    // MasterAudio.
    QCOMPARE(engineDialog.count(), 1);
    QVERIFY(rig.engine.state().masterMuted);

    // The gears open the input's and the master's windows.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(id, "gear").center());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, rig.rect(QStringLiteral("master"), "gear").center());
    QStringList titles;
    // Windows opened by the gears are children of the panel, not of the rig's host, so they are
    // looked for there.
    for (Window* window : panel.findChildren<Window*>())
        titles.append(window->windowTitle());
    // Sorted so that the comparison does not depend on the order in which the children are found.
    titles.sort();
    QCOMPARE(titles, (QStringList{QStringLiteral("오디오 설정: 3 a.mp4"), QStringLiteral("오디오 설정: 마스터")}));
    QCOMPARE(rig.take(), QString());

    // The AI button's right click runs the role menu.
    QStringList entries;
    // Armed before the click, which returns only after the menu has closed. Capturing entries by
    // reference works because it outlives that click.
    onPopup([&](QMenu* menu) { entries = actionTexts(menu); });
    QTest::mouseClick(&panel, Qt::RightButton, {}, rig.rect(id, "ai").center());
    QCOMPARE(entries, QStringList{QStringLiteral("role")});
}

void AudioWindowsTest::headphones()
{
    Rig rig;
    rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QPoint hp = rig.rect(QStringLiteral("master"), "hp").center();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, hp);
    QCOMPARE(rig.engine.state().headphonesVolume, 0);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, hp);
    QCOMPARE(rig.engine.state().headphonesVolume, 100);
    // The first click silences the headphones and the second sends the full level; both go out as
    // ordinary volume calls.
    QCOMPARE(rig.take(), QStringLiteral("SetHeadphonesVolume||0;SetHeadphonesVolume||100"));

    // Starts the knob in the middle so that it can be turned both ways.
    rig.engine.dispatch(QStringLiteral("SetHeadphonesVolume"), QString(), QStringLiteral("50"));
    const QPoint knob = rig.rect(QStringLiteral("master"), "knob").center();
    QTest::mousePress(&panel, Qt::LeftButton, {}, knob);
    // Pressing the knob does not change the level; only movement does.
    QCOMPARE(rig.take(), QString());
    for (int dy = 5; dy <= 30; dy += 5)
        QTest::mouseMove(&panel, knob - QPoint(0, dy));
    // Upwards raises the level by one per pixel, measured from the press: 50 + 30 = 80. The six
    // moves send one call each.
    QCOMPARE(rig.engine.state().headphonesVolume, 80);
    QCOMPARE(rig.calls.size(), 6);
    // 500 pixels below the press would be 50 - 500, which is clamped to 0.
    QTest::mouseMove(&panel, knob + QPoint(0, 500));
    QCOMPARE(rig.engine.state().headphonesVolume, 0);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, knob + QPoint(0, 500));
}

void AudioWindowsTest::busMenu()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    // A, B, D and F enabled.
    rig.enableBuses(QStringLiteral("default|default||default||default"));
    Panel& panel = rig.show(1020);
    // Bus D is switched on for the input before the menu is built, so the check marks below have
    // one entry of either state.
    rig.engine.dispatch(QStringLiteral("AudioBusOn"), rig.id(a), QStringLiteral("D"));
    // The caller owns the menu that createBusMenu() returns. The second argument is a slot: 0 is
    // M, 1 is bus A, and so on.
    std::unique_ptr<QMenu> menu(panel.createBusMenu(a, 1));
    // A and B already have buttons in the strip, so the menu offers just the enabled buses without
    // one, D and F. C and E are disabled and left out.
    QCOMPARE(actionTexts(menu.get()),
             (QStringList{QStringLiteral("버스 D"), QStringLiteral("버스 F"), QStringLiteral("-"),
                          QStringLiteral("모든 버스 버튼 표시")}));
    QVERIFY(menu->actions().at(0)->isChecked());
    QVERIFY(!menu->actions().at(1)->isChecked());
    menu->actions().at(1)->trigger();
    QCOMPARE(rig.take(), QStringLiteral("AudioBus|%1|F").arg(rig.id(a)));
    // Bit 5 is bus F, counting from A in bit 0. The mask therefore runs one behind the slots,
    // where F is 6.
    QVERIFY(rig.input(a).audio.busses & (1 << 5));
    // The M button's menu holds only the show-all entry.
    std::unique_ptr<QMenu> masterMenu(panel.createBusMenu(a, 0));
    QCOMPARE(actionTexts(masterMenu.get()), QStringList{QStringLiteral("모든 버스 버튼 표시")});

    // A right click on the B button runs the menu; its show-all entry
    // shows every bus button.
    const auto buttons = panel.busButtons(panel.stripRectForTest(rig.id(a)), rig.input(a));
    // Checks that the third button really is slot 2, bus B, before its rectangle is clicked.
    QCOMPARE(buttons.at(2).first, 2);
    QStringList entries;
    onPopup([&](QMenu* shown) {
        entries = actionTexts(shown);
        // The show-all entry is last in the menu. Triggering it here, while the menu is still
        // open, changes the engine's settings, which are checked after the click.
        shown->actions().last()->trigger();
    });
    QTest::mouseClick(&panel, Qt::RightButton, {}, buttons.at(2).second.center());
    // D, F, the separator and the show-all entry.
    QCOMPARE(entries.size(), 4);
    QVERIFY(rig.engine.settings().audio.showAllBusButtons);
    // Slots of M, A, B, D and F. The disabled buses C (3) and E (5) get no button even when all
    // are shown.
    QCOMPARE(panel.shownBusSlots(), (QList<int>{0, 1, 2, 4, 6}));
    std::unique_ptr<QMenu> allShown(panel.createBusMenu(a, 1));
    // Once each enabled bus has its own button there is nothing left to list, and the separator
    // goes too.
    QCOMPARE(actionTexts(allShown.get()), QStringList{QStringLiteral("모든 버스 버튼 표시")});
    QVERIFY(allShown->actions().first()->isChecked());
}

void AudioWindowsTest::toolTips()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QString id = rig.id(a);
    // A level other than 100, so that the tool tip has a real decibel value to show.
    rig.engine.dispatch(QStringLiteral("SetVolume"), id, QStringLiteral("50"));
    QCOMPARE(panel.toolTipAt(rig.rect(id, "name").center()),
             QStringLiteral("a.mp4\n오른쪽 클릭: 이 줄 접기/펴기"));
    // Volume 50 reads 24.1 dB below full. That is what a fourth-power curve gives: 0.5 to the
    // fourth is 0.0625, and 20 times its base-10 logarithm is -24.08. The sign is the typographic
    // minus, U+2212, not a hyphen.
    QCOMPARE(panel.toolTipAt(rig.rect(id, "fader").center()),
             QStringLiteral("볼륨 \u221224.1 dB · 끌기 또는 마우스 휠, 두 번 클릭: 0 dB"));
    QCOMPARE(panel.toolTipAt(rig.rect(id, "speaker").center()), QStringLiteral("이 입력 소리 켜기/끄기"));
    QCOMPARE(panel.toolTipAt(rig.rect(id, "solo").center()),
             QStringLiteral("솔로: 이 입력만 헤드폰으로 듣기 (오른쪽 클릭: 여러 입력 함께)"));
    QCOMPARE(panel.toolTipAt(rig.rect(id, "balance").center()), QStringLiteral("밸런스 (두 번 클릭: 가운데)"));
    // A point in the panel's header, above the strips, has no tip. Neither do the master's speaker
    // nor the empty part of a collapsed strip.
    QCOMPARE(panel.toolTipAt(QPoint(100, 10)), QString());
    QCOMPARE(panel.toolTipAt(rig.rect(QStringLiteral("master"), "speaker").center()), QString());
    panel.setStripCollapsed(id, true);
    QCOMPARE(panel.toolTipAt(QPoint(panel.stripRectForTest(id).right() - 30, panel.stripRectForTest(id).center().y())),
             QString());
}

void AudioWindowsTest::windowRegistry()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    // A colour input has no sound, so no audio window can be opened for it.
    const QUuid silent = rig.add(QStringLiteral("Colour"));
    QVERIFY(!rig.open(silent));
    QVERIFY(!rig.open(QUuid::createUuid()));
    Window* first = rig.open(a);
    QVERIFY(first);
    // A second request for the same key returns the window that is already open. The same holds
    // for the master, so the four successful requests leave two windows.
    QCOMPARE(rig.open(a), first);
    Window* master = Window::openMaster(rig.context, rig.host.get());
    QVERIFY(master && master != first);
    QCOMPARE(Window::openMaster(rig.context, rig.host.get()), master);
    QCOMPARE(rig.host->findChildren<Window*>().size(), 2);
    QCOMPARE(first->size(), QSize(760, 470));
    QCOMPARE(first->windowTitle(), QStringLiteral("오디오 설정: 3 a.mp4"));
    QCOMPARE(first->tabs()->count(), 9);
    // Index 8 is the last of the nine tabs and comes from FakeAi::inputPage().
    QCOMPARE(first->tabs()->widget(8)->objectName(), QStringLiteral("aiPage"));
    // "닫기" closes and deletes it; the next open makes a new one.
    QPointer<Window> closing = first;
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("close")), Qt::LeftButton);
    // Waits with a timeout, because the deletion may happen only when the event loop runs again.
    QTRY_VERIFY(!closing);
    // Opening again must not hand out the closed window. Only non-null is checked, since a new
    // object may well get the old address.
    QVERIFY(rig.open(a));
}

void AudioWindowsTest::windowFollowsTheEngine()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp4"));
    Window* window = rig.open(b);
    QCOMPARE(window->windowTitle(), QStringLiteral("오디오 설정: 4 b.mp4"));
    rig.engine.dispatch(QStringLiteral("SetInputName"), rig.id(b), QStringLiteral("Guest"));
    // Removing a moves b up from number 4 to 3. The title must follow both the new name and the
    // new number while the window stays open.
    rig.engine.dispatch(QStringLiteral("RemoveInput"), rig.id(a));
    QCOMPARE(window->windowTitle(), QStringLiteral("오디오 설정: 3 Guest"));
    // An API change moves the controls without a call back.
    rig.engine.dispatch(QStringLiteral("SetGain"), rig.id(b), QStringLiteral("6.5"));
    // The gain slider counts tenths of a decibel, so 6.5 dB is position 65.
    QCOMPARE(window->findChild<QSlider*>(QStringLiteral("gain"))->value(), 65);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gainLabel"))->text(), QStringLiteral("6.5 dB"));
    rig.engine.dispatch(QStringLiteral("SetInputAudioProperty"), rig.id(b), QStringLiteral("Delay,120"));
    QCOMPARE(window->findChild<QSpinBox*>(QStringLiteral("delaySpin"))->value(), 120);
    // The important check: moving the controls to the engine's values must not send those values
    // back as operator's calls.
    QCOMPARE(rig.take(), QString());
    // Removing the input closes the window.
    QPointer<Window> watched = window;
    rig.engine.dispatch(QStringLiteral("RemoveInput"), rig.id(b));
    QTRY_VERIFY(!watched);
}

void AudioWindowsTest::generalPageSends()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Window* window = rig.open(a);
    const QString id = rig.id(a);
    auto* gain = window->findChild<QSlider*>(QStringLiteral("gain"));
    dragSlider(gain, 125);
    // The whole drag, from press to release, results in a single call. Position 125 in tenths is
    // 12.5 dB.
    QCOMPARE(rig.take(), QStringLiteral("SetGain|%1|12.5").arg(id));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gainLabel"))->text(), QStringLiteral("12.5 dB"));
    QCOMPARE(rig.input(a).audio.gainDb, 12.5);

    // The spin box at 350 moves the slider and sends once.
    auto* spin = window->findChild<QSpinBox*>(QStringLiteral("delaySpin"));
    auto* delay = window->findChild<QSlider*>(QStringLiteral("delay"));
    window->tabs()->setCurrentIndex(0);
    // The spin box and the slider mirror each other. If either answered the other's update with a
    // call of its own, two calls would be recorded instead of one.
    spin->setValue(350);
    QCOMPARE(delay->value(), 350);
    QCOMPARE(rig.take(), QStringLiteral("SetInputAudioProperty|%1|Delay,350").arg(id));
    dragSlider(delay, 400);
    QCOMPARE(spin->value(), 400);
    QCOMPARE(rig.take(), QStringLiteral("SetInputAudioProperty|%1|Delay,400").arg(id));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("delayReset")), Qt::LeftButton);
    QCOMPARE(rig.take(), QStringLiteral("SetInputAudioProperty|%1|Delay,0").arg(id));

    // Separate mono shows the channel group; its sliders send their own.
    auto* mode = window->findChild<QComboBox*>(QStringLiteral("channelMode"));
    // isHidden() is used because the window has not been shown yet: isVisible() would be false for
    // all its children, whatever their own state.
    QVERIFY(window->findChild<QWidget*>(QStringLiteral("channelGroup"))->isHidden());
    mode->setCurrentIndex(1);
    QCOMPARE(rig.take(), QStringLiteral("SetInputAudioProperty|%1|ChannelMode,SeparateMono").arg(id));
    QVERIFY(!window->findChild<QWidget*>(QStringLiteral("channelGroup"))->isHidden());
    dragSlider(window->findChild<QSlider*>(QStringLiteral("channelVolume2")), 40);
    dragSlider(window->findChild<QSlider*>(QStringLiteral("channelGain1")), 35);
    QCOMPARE(rig.take(),
             QStringLiteral("SetVolumeChannel2|%1|40;SetGainChannel1|%1|3.5").arg(id));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("channelGainLabel1"))->text(), QStringLiteral("3.5 dB"));

    // The bottom bar.
    window->show();
    QTest::mouseClick(window->findChild<QCheckBox*>(QStringLiteral("soloPfl")), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QCheckBox*>(QStringLiteral("visibleInMixer")), Qt::LeftButton);
    // The two boxes send the wanted state and do not toggle: SoloPFLOn for the one, and False for
    // the other, which starts checked.
    QCOMPARE(rig.take(), QStringLiteral("SoloPFLOn|%1|;SetInputAudioProperty|%1|VisibleInMixer,False").arg(id));
    QVERIFY(rig.input(a).audio.soloPFL);
    auto* dial = window->findChild<QDial*>(QStringLiteral("headphones"));
    QCOMPARE(dial->size(), QSize(40, 40));
    dial->setFocus();
    // One arrow key is one step, from 100 down to 99.
    QTest::keyClick(dial, Qt::Key_Down);
    QCOMPARE(rig.take(), QStringLiteral("SetInputAudioProperty|%1|HeadphonesVolume,99").arg(id));
}

void AudioWindowsTest::masterWindow()
{
    Rig rig;
    Window* window = Window::openMaster(rig.context, rig.host.get());
    QCOMPARE(window->windowTitle(), QStringLiteral("오디오 설정: 마스터"));
    QStringList tabs;
    for (int i = 0; i < window->tabs()->count(); ++i)
        tabs.append(window->tabs()->tabText(i));
    // The master has only the first five pages, in the same order as an input's window.
    QCOMPARE(tabs, Window::tabNames().mid(0, 5));
    // The controls that make sense for a single input must not exist at all for the master, not
    // merely be hidden.
    QVERIFY(!window->findChild<QSlider*>(QStringLiteral("delay")));
    QVERIFY(!window->findChild<QComboBox*>(QStringLiteral("channelMode")));
    QVERIFY(!window->findChild<QDial*>(QStringLiteral("headphones")));
    QCOMPARE(window->findChildren<QCheckBox*>(QStringLiteral("headphonesPostMaster")).size(), 1);
    QVERIFY(!window->findChild<QCheckBox*>(QStringLiteral("soloPfl")));
    dragSlider(window->findChild<QSlider*>(QStringLiteral("gain")), 125);
    // The same slider as in an input's window, but it sends the master's own function and no
    // input.
    QCOMPARE(rig.take(), QStringLiteral("SetMasterGain||12.5"));
    QCOMPARE(rig.engine.state().masterGainDb, 12.5);
    window->show();
    QTest::mouseClick(window->findChild<QCheckBox*>(QStringLiteral("headphonesPostMaster")), Qt::LeftButton);
    QCOMPARE(rig.take(), QStringLiteral("SetMasterAudioProperty||HeadphonesPostMasterFader,True"));
    QVERIFY(rig.engine.state().audioMix.headphonesPostMaster);
    // An API change of the master gain moves the slider without a call.
    rig.engine.dispatch(QStringLiteral("SetMasterGain"), QString(), QStringLiteral("3"));
    QCOMPARE(window->findChild<QSlider*>(QStringLiteral("gain"))->value(), 30);
    // As with inputs, a change made by the engine is shown without being sent back.
    QCOMPARE(rig.take(), QString());
    // The processing pages send the master's property.
    dragSlider(window->findChild<QSlider*>(QStringLiteral("eqBand1")), -35);
    QCOMPARE(rig.take(), QStringLiteral("SetMasterAudioProperty||EQBand1,-3.5"));
    // Bands are numbered from 1 in the names and from 0 in the array, so EQBand1 is eqDb[0].
    // Position -35 is -3.5 dB.
    QCOMPARE(rig.engine.state().audioMix.master.eqDb[0], -3.5);
}

void AudioWindowsTest::processingPages()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Window* window = rig.open(a);
    const QString id = rig.id(a);
    // Shared beginning of the calls expected in this test; the property's name and value are added
    // to it.
    const QString prop = QStringLiteral("SetInputAudioProperty|%1|").arg(id);
    auto* band10 = window->findChild<QSlider*>(QStringLiteral("eqBand10"));
    dragSlider(band10, band10->maximum());
    // The call carries the plain number 12 while the label keeps one decimal, 12.0.
    QCOMPARE(rig.take(), prop + QStringLiteral("EQBand10,12"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("eqLabel10"))->text(), QStringLiteral("12.0"));
    QCOMPARE(rig.input(a).audio.eqDb[9], 12.0);
    // The reset sends one call; the sliders follow the engine silently.
    window->show();
    window->tabs()->setCurrentIndex(2);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("eqReset")), Qt::LeftButton);
    // One call resets the whole equaliser. If the sliders sent their own changes on the way back
    // to zero, band calls would follow it.
    QCOMPARE(rig.take(), prop + QStringLiteral("EQReset,1"));
    QCOMPARE(band10->value(), 0);

    window->tabs()->setCurrentIndex(3);
    // Lets the newly chosen page be laid out before its buttons are clicked.
    QCoreApplication::processEvents();
    auto* ratio = window->findChild<QSlider*>(QStringLiteral("compressorRatio"));
    dragSlider(ratio, 40);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("compressorRatioLabel"))->text(), QStringLiteral("4.0:1"));
    rig.take();
    auto* ratioReset = window->findChild<QPushButton*>(QStringLiteral("compressorRatioReset"));
    QTest::mouseClick(ratioReset, Qt::LeftButton);
    QTest::mouseClick(ratioReset, Qt::LeftButton);
    // Two clicks, one call: the second finds the ratio already at 1 and sends nothing.
    QCOMPARE(rig.take(), prop + QStringLiteral("CompressorRatio,1"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("compressorThresholdReset")), Qt::LeftButton);
    QCOMPARE(rig.take(), QString()); // already at -18 dB
    dragSlider(window->findChild<QSlider*>(QStringLiteral("compressorThreshold")), -245);
    // On its box: the stretched check box takes clicks only there and on its text.
    auto* compressorOn = window->findChild<QCheckBox*>(QStringLiteral("compressorOn"));
    // Eight pixels from the left and half way down falls on the box itself; the middle of the wide
    // widget could miss both box and text.
    QTest::mouseClick(compressorOn, Qt::LeftButton, {}, QPoint(8, compressorOn->height() / 2));
    QCOMPARE(rig.take(), prop + QStringLiteral("CompressorThreshold,-24.5;") + prop + QStringLiteral("Compressor,True"));
    QCOMPARE(rig.input(a).audio.compressorThresholdDb, -24.5);

    window->tabs()->setCurrentIndex(4);
    auto* gate = window->findChild<QSlider*>(QStringLiteral("gateThreshold"));
    // Tenths of a decibel again: -1000 stands for -100.0 dB, which is also the value that the
    // reset button returns to.
    QCOMPARE(gate->value(), -1000);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gateThresholdLabel"))->text(), QStringLiteral("-100.0 dB"));
    dragSlider(gate, -400);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("gateThresholdReset")), Qt::LeftButton);
    QCOMPARE(rig.take(), prop + QStringLiteral("GateThreshold,-40;") + prop + QStringLiteral("GateThreshold,-100"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("gateThresholdLabel"))->text(), QStringLiteral("-100.0 dB"));
}

void AudioWindowsTest::busMixerRows()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Window* window = rig.open(a);
    const QString id = rig.id(a);
    // With no bus enabled there is only the row for M, slot 0.
    QCOMPARE(window->busRows(), QList<int>{0});
    rig.enableBuses(QStringLiteral("default|default"));
    QCOMPARE(window->busRows(), (QList<int>{0, 1, 2}));
    // The guarded pointers tell below whether the rows were kept or rebuilt, as they turn null
    // when a row is deleted.
    QPointer<QPushButton> oldM = window->findChild<QPushButton*>(QStringLiteral("busButtonM"));
    QPointer<QSlider> oldB = window->findChild<QSlider*>(QStringLiteral("busSliderB"));
    QVERIFY(oldM && oldB);
    // A refresh with the same buses keeps every row object.
    window->refresh();
    rig.engine.dispatch(QStringLiteral("SetVolume"), id, QStringLiteral("40"));
    // Rebuilding on every refresh would delete a slider even while it is being dragged, so the
    // same button object must still be there after an unrelated change.
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("busButtonM")), oldM.data());
    // Bus C comes between the rows; every row is new.
    rig.enableBuses(QStringLiteral("default|default|enabled"));
    QCOMPARE(window->busRows(), (QList<int>{0, 1, 2, 3}));
    // Checked without waiting, so the old rows have to be deleted within the update itself. Two
    // sets of rows under the same object names would make findChild() ambiguous.
    QVERIFY(!oldM && !oldB);
    QCOMPARE(rig.take(), QString());

    window->show();
    window->tabs()->setCurrentIndex(7);
    auto* m = window->findChild<QPushButton*>(QStringLiteral("busButtonM"));
    QVERIFY(m->isChecked());
    QTest::mouseClick(m, Qt::LeftButton);
    // Unlike the panel's M button, which sends the toggling AudioBus, this one sends the state it
    // wants.
    QCOMPARE(rig.take(), QStringLiteral("AudioBusOff|%1|M").arg(id));
    QVERIFY(!rig.input(a).sendToMaster);
    auto* b = window->findChild<QSlider*>(QStringLiteral("busSliderB"));
    dragSlider(b, 80);
    QCOMPARE(rig.take(), QStringLiteral("SetVolumeBusMixerB|%1|80").arg(id));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("busLabelB"))->text(), QStringLiteral("80"));
    // busVolume is indexed by slot, so bus B is 2, although it is bit 1 in the busses mask.
    QCOMPARE(rig.input(a).audio.busVolume[2], 80.0);
    // Engine changes check the buttons and move the sliders silently.
    rig.engine.dispatch(QStringLiteral("AudioBusOn"), id, QStringLiteral("C"));
    rig.engine.dispatch(QStringLiteral("SetVolumeBusMixerC"), id, QStringLiteral("25"));
    QVERIFY(window->findChild<QPushButton*>(QStringLiteral("busButtonC"))->isChecked());
    QCOMPARE(window->findChild<QSlider*>(QStringLiteral("busSliderC"))->value(), 25);
    // Neither the checked button nor the moved slider has produced a call.
    QCOMPARE(rig.take(), QString());
    // The channel mixer's sliders send their whole-number levels.
    dragSlider(window->findChild<QSlider*>(QStringLiteral("channelMixer2")), 60);
    QCOMPARE(rig.take(), QStringLiteral("SetVolumeChannelMixer2|%1|60").arg(id));
}

void AudioWindowsTest::busDialog()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    rig.add(QStringLiteral("Colour"));
    // This camera is added with a microphone and the next one without, giving one camera with
    // sound and one silent one.
    const QUuid cam = rig.add(QStringLiteral("Camera|Cam|1280x720|29.97|Mic"));
    rig.add(QStringLiteral("Camera|Cam2"));
    // A precondition for the rest: without sound the camera would have no row.
    QVERIFY(rig.input(cam).hasAudio);
    // The host owns the dialog, so it is deleted along with the rig.
    auto* dialog = new ui::AudioBusManagerDialog(rig.context, rig.host.get());
    dialog->show();
    QTableWidget* table = dialog->table();
    // Reads the headers afresh on each call, since enabling a bus changes the columns. The last
    // column, with the gears, has an empty heading.
    auto headers = [&] {
        QStringList out;
        for (int c = 0; c < table->columnCount(); ++c)
            out.append(table->horizontalHeaderItem(c)->text());
        return out;
    };
    QCOMPARE(headers(), (QStringList{QStringLiteral("입력"), QStringLiteral("M"), QString()}));
    // Only the file and the first camera have sound. The colour input and the second camera get no
    // row, yet they still count in the numbering, so the camera is shown as 5.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("3  a.mp4"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("5  Cam"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("M"));

    // Empty fields leave A and B off, so C is the only bus and its column directly follows M.
    rig.enableBuses(QStringLiteral("||default"));
    QCOMPARE(headers(), (QStringList{QStringLiteral("입력"), QStringLiteral("M"), QStringLiteral("C"), QString()}));
    QCOMPARE(table->item(0, 2)->text(), QString());
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("⚙"));
    auto click = [&](int row, int column) {
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the table. The item is looked up at each click, in case the table has been filled
        // again.
        const QRect cell = table->visualItemRect(table->item(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(0, 2);
    QCOMPARE(rig.take(), QStringLiteral("AudioBus|%1|C").arg(rig.id(a)));
    // A cell that is on shows its letter on a coloured ground; the same cell was empty before the
    // click.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("C"));
    QCOMPARE(table->item(0, 2)->background().color(), QColor(46, 196, 182));
    click(0, 1);
    QCOMPARE(rig.take(), QStringLiteral("AudioBus|%1|M").arg(rig.id(a)));
    QVERIFY(!rig.input(a).sendToMaster);
    click(0, 0);
    // The name column takes no part in the assignment, so clicking it sends nothing.
    QCOMPARE(rig.take(), QString());

    // The camera filter lists the camera with sound under its number.
    dialog->filter()->setCurrentIndex(2);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("5  Cam"));

    // The gear opens the input's window on the bus mixer page.
    click(0, 3);
    Window* window = nullptr;
    // Picks the window by its key, which also proves that it belongs to the camera.
    for (Window* candidate : rig.host->findChildren<Window*>()) {
        if (candidate->key() == cam)
            window = candidate;
    }
    QVERIFY(window);
    QCOMPARE(window->tabs()->currentIndex(), 7);
    QCOMPARE(window->tabs()->tabText(7), QStringLiteral("버스 믹서"));
    // Opening a window is not an operator's call to the engine.
    QCOMPARE(rig.take(), QString());
}

// Supplies main() with the QApplication that widgets need and runs the slots in the order they are
// declared. The moc file is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(AudioWindowsTest)
#include "tst_audiowindows.moc"
