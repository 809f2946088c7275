// The audio windows offscreen, measured in the built-in fonts: the mixer
// panel's layout, strip geometry and refresh policy over an engine on a
// manual clock; its painting (meter zones, mute, peak holds, ticks, scale,
// chips and badges); the level meter pair; the audio engine status dialog
// over test output devices.
#include "ui/audio/tests/audiorig.h"

#include "ai/aiwindows.h"
#include "audio/audioarea.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "i18n/fonts.h"
#include "ui/audio/audiodialogs.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/audio/levelmeterpair.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QScrollBar>

using namespace tolv;
using Panel = ui::AudioMixerPanel;

namespace {

// The AI strip text as the AI audio windows give it, with a known accent.
class FakeAiStrips final : public ui::AiAudioStrips {
public:
    QString stripText(const InputItem& input) const override
    {
        // Only an input under AI mixing gets a text, so the strips of the other inputs are drawn
        // as they are without the AI windows.
        return input.aiAudio ? QStringLiteral("AI -3.0 dB") : QString();
    }
    QColor accent() const override { return QColor(0x80, 0x40, 0xff); }
    void fillRoleMenu(QMenu*, Engine&, const QUuid&) override {}
    // The page belongs to the parent passed in, which deletes it.
    QWidget* inputPage(Engine&, const QUuid&, QWidget* parent) override { return new QWidget(parent); }
};

// The common rig with the AI strip texts provided.
struct Rig : audiotest::AudioRig {
    // The context is given a bare pointer to this member, so it stays part of the rig and is not a
    // temporary of the constructor.
    FakeAiStrips strips;

    // Provided before any test calls show, so the panel finds the service when it is built.
    Rig() { context.provide<ui::AiAudioStrips>(&strips); }

    QUuid addSilent()
    {
        // A colour input has no sound and gets no strip in the mixer. A new input is appended, so
        // its key is the last one.
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour"));
        return engine.state().inputs.last().key;
    }
    // Lets the pending paints run.
    void flush()
    {
        // One pass may not be enough: handling a posted layout can post a repaint of its own. Five
        // rounds, each with a short wait, let such chains run out before paint counters or pixels
        // are read.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    // Meter levels for every input, the master and the buses.
    void meters(float level, const QList<QUuid>& keys)
    {
        // All four values of an input are equal, so a test doesn't depend on which of them the
        // strip draws. The level is linear: 1.0 is 0 dB and 0.1 is -20 dB. Inputs not in the keys
        // get no entry.
        AudioMeterSnapshot snapshot;
        for (const QUuid& key : keys)
            snapshot.inputs.insert(key, {level, level, level, level});
        snapshot.master = {level, level};
        snapshot.busLeft.fill(level);
        snapshot.busRight.fill(level);
        engine.updateAudioMeters(snapshot);
    }
};

QImage picture(QWidget& widget)
{
    // grab paints the widget at once into a picture, so level changes can be checked without first
    // running the event loop.
    return widget.grab().toImage();
}

// The x range a horizontal bar row is filled in the colour, or -1, -1.
std::pair<int, int> span(const QImage& image, int y, int from, int to, const QColor& colour)
{
    int first = -1;
    int last = -1;
    for (int x = from; x <= to; ++x) {
        // Keeps the first and the last match. Pixels of another colour in between don't end the
        // range, and a single peak mark gives the same x twice.
        if (image.pixelColor(x, y) == colour) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

// Each test function, and each data row, builds its own Rig with its own engine and clock, so
// strips, folds and peak holds start anew. Only the fonts, the theme and the installed audio
// functions are shared, and initTestCase sets those up.
class AudioUiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void columnsFollowTheWidth_data();
    void columnsFollowTheWidth();
    void wideStripGeometry();
    void narrowStripGeometry();
    void sectionsAndPlaceholder();
    void busButtons();
    void recordingStrip();
    void categoryFilter();
    void collapsedStrips();
    void metersRepaintOnlyTheMeters();
    void recordingLevel_data();
    void recordingLevel();

    void meterBars_data();
    void meterBars();
    void stripMeters();
    void peakHoldJumpsAfterTwoSeconds();
    void dbText_data();
    void dbText();
    void ticksAndScale();
    void chipsAndBadges();

    void levelMeterPair();

    void engineDialog();
};

void AudioUiTest::initTestCase()
{
    // The pixel numbers below hold only for the bundled fonts, and dispatches such as AudioAI need
    // the audio area. A failure here ends the run before any Rig is made.
    QVERIFY(audiotest::initAudioTests());
}

void AudioUiTest::columnsFollowTheWidth_data()
{
    // The strips get the panel's width less 20, and two columns also lose 8 between them. At 528
    // that is (528 - 28) / 2 = 250 each, at 527 just one of 507. Wide strips start at 720: 740 -
    // 20 is enough for one, and (1468 - 28) / 2 for two, while 1467 would give 719. The strip
    // sizes in the 209 row are not compared.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<int>("stripHeight");
    QTest::newRow("209 nothing") << 209 << 0 << false << -1 << 0;
    QTest::newRow("527 one narrow") << 527 << 1 << false << 507 << 52;
    QTest::newRow("528 two narrow") << 528 << 2 << false << 250 << 52;
    QTest::newRow("739 two narrow") << 739 << 2 << false << 355 << 52;
    QTest::newRow("740 one wide") << 740 << 1 << true << 720 << 32;
    QTest::newRow("1467 one wide") << 1467 << 1 << true << 1447 << 32;
    QTest::newRow("1468 two wide") << 1468 << 2 << true << 720 << 32;
}

void AudioUiTest::columnsFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(bool, wide);
    QFETCH(int, stripWidth);
    QFETCH(int, stripHeight);
    Rig rig;
    rig.enableBuses(QStringLiteral("default"));
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp4"));
    QVERIFY(!a.isNull() && !b.isNull());
    Panel& panel = rig.show(width);
    // Too narrow for a strip, the panel drops all its items and hides its child widget rather than
    // squeezing the layout. The rectangles below would have nothing to measure, so the row ends
    // here.
    if (columns == 0) {
        QVERIFY(panel.items().isEmpty());
        QVERIFY(panel.stripsForTest().isEmpty());
        QVERIFY(panel.findChild<QWidget*>()->isHidden());
        return;
    }
    // The pairs are kind and number: 0 the master, 2 a bus, 1 the recording, 3 an input. The
    // sounds are inputs 3 and 4 because a new production already holds two Blank ones. The
    // recording comes after the buses although its kind is lower.
    QCOMPARE(panel.stripsForTest(), (QList<std::pair<int, int>>{{0, 0}, {2, 1}, {1, 0}, {3, 3}, {3, 4}}));
    QCOMPARE(panel.columns(), columns);
    QCOMPARE(panel.wide(), wide);
    const QRect master = panel.stripRectForTest(QStringLiteral("master"));
    const QRect bus = panel.stripRectForTest(QStringLiteral("busA"));
    QCOMPARE(master, QRect(6, 30, stripWidth, stripHeight));
    QCOMPARE(panel.stripWidthForTest(rig.id(a)), stripWidth);
    // Two columns share a grid row; one column stacks with 3 pixels between.
    if (columns == 2)
        QCOMPARE(bus, QRect(6 + stripWidth + 8, 30, stripWidth, stripHeight));
    else
        QCOMPARE(bus, QRect(6, 30 + stripHeight + 3, stripWidth, stripHeight));
    // The input header follows the outputs' last row (the master, bus A and
    // the recording), the inputs 22 below it.
    const int headerY = 30 + (columns == 2 ? 2 : 3) * (stripHeight + 3);
    // Items 0 to 2 are the outputs, so the header is item 3. At 528 the three outputs fill two
    // rows: the header is at 30 + 2 * 55 = 140 and the inputs start at 162. At 740 they fill three
    // rows of 35, giving 135 and 157.
    QCOMPARE(panel.items().at(3).kind, int(Panel::InputHeader));
    QCOMPARE(panel.items().at(3).rect, QRect(QPoint(6, headerY), QPoint(width - 15, headerY + 19)));
    QCOMPARE(panel.stripRectForTest(rig.id(a)).top(), headerY + 22);
}

void AudioUiTest::wideStripGeometry()
{
    Rig rig;
    rig.enableBuses(QStringLiteral("default|default"));
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    // One 1000-pixel column with three bus slots: M, A and B.
    Panel& panel = rig.show(1020);
    QCOMPARE(panel.stripWidthForTest(rig.id(a)), 1000);
    // The bus buttons are 20 wide with 2 between them: 3 * 22 - 2 = 64, which is also the span 807
    // to 870 checked below.
    QCOMPARE(panel.busAreaWidth(), 64);
    const QRect strip = panel.stripRectForTest(rig.id(a));
    const int top = strip.top();
    auto x = [&](const char* control) {
        // Offsets from the strip's left edge at 6. Both ends are inclusive, as QRect counts them,
        // so the fader from 426 to 665 is 240 pixels wide.
        const QRect r = panel.controlRectForTest(rig.id(a), QLatin1String(control));
        return std::pair<int, int>{r.left() - 6, r.right() - 6};
    };
    QCOMPARE(x("name"), (std::pair<int, int>{28, 177}));
    QCOMPARE(x("meter"), (std::pair<int, int>{188, 404}));
    QCOMPARE(x("fader"), (std::pair<int, int>{426, 665}));
    QCOMPARE(x("db"), (std::pair<int, int>{679, 734}));
    QCOMPARE(x("balance"), (std::pair<int, int>{743, 796}));
    QCOMPARE(x("buses"), (std::pair<int, int>{807, 870}));
    QCOMPARE(x("speaker"), (std::pair<int, int>{881, 902}));
    QCOMPARE(x("solo"), (std::pair<int, int>{905, 924}));
    QCOMPARE(x("follow"), (std::pair<int, int>{927, 946}));
    QCOMPARE(x("ai"), (std::pair<int, int>{951, 972}));
    QCOMPARE(x("gear"), (std::pair<int, int>{975, 994}));
    // The control line is 18 pixels, centred; the meter 9 tall, the fader 4.
    QCOMPARE(panel.controlRectForTest(rig.id(a), QStringLiteral("speaker")).top(), top + 7);
    QCOMPARE(panel.controlRectForTest(rig.id(a), QStringLiteral("speaker")).height(), 18);
    QCOMPARE(panel.controlRectForTest(rig.id(a), QStringLiteral("speaker")),
             Panel::speakerRect(strip));
    QCOMPARE(panel.controlRectForTest(rig.id(a), QStringLiteral("meter")).height(), 9);
    QCOMPARE(panel.controlRectForTest(rig.id(a), QStringLiteral("fader")).height(), 4);
    // The info button and the knob belong to the master strip. A control that a strip lacks is
    // reported as a null rectangle.
    QVERIFY(panel.controlRectForTest(rig.id(a), QStringLiteral("info")).isNull());
    QVERIFY(panel.controlRectForTest(rig.id(a), QStringLiteral("knob")).isNull());
    // The handle sits at the volume; the position under an x is the inverse.
    const QRect fader = panel.controlRectForTest(rig.id(a), QStringLiteral("fader"));
    rig.engine.dispatch(QStringLiteral("SetVolume"), rig.id(a), QStringLiteral("50"));
    // Read after the dispatch, since the handle follows the volume: 50 of 100 on the 240-pixel
    // fader puts its middle, 5 into its 10 pixels, at 120.
    const QRect handle = panel.controlRectForTest(rig.id(a), QStringLiteral("handle"));
    QCOMPARE(handle.size(), QSize(10, 16));
    QCOMPARE(handle.left() + 5, fader.left() + 120);
    QCOMPARE(Panel::volumeAt(fader, fader.left() + 120), 50);
    // A drag may leave the fader at either end, so positions outside it are held at 0 and 100.
    QCOMPARE(Panel::volumeAt(fader, fader.left() - 30), 0);
    QCOMPARE(Panel::volumeAt(fader, fader.right() + 30), 100);
    // The master: no balance or bus buttons, the headphones and the knob.
    QVERIFY(panel.controlRectForTest(QStringLiteral("master"), QStringLiteral("balance")).isNull());
    // The master uses the free places of an input strip: its headphones button starts at 807 where
    // the bus buttons do, and its info button at 951 where the AI button does.
    QCOMPARE(panel.controlRectForTest(QStringLiteral("master"), QStringLiteral("hp")).left() - 6, 807);
    QCOMPARE(panel.controlRectForTest(QStringLiteral("master"), QStringLiteral("knob")).left() - 6, 839 - 8);
    QCOMPARE(panel.controlRectForTest(QStringLiteral("master"), QStringLiteral("info")).left() - 6, 951);
    // The itemAt of a point in the band is none, of a strip that strip.
    QVERIFY(!panel.itemAt(QPoint(100, 25)));
    QCOMPARE(panel.itemAt(strip.center())->key, a);
}

void AudioUiTest::narrowStripGeometry()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(320); // one 300-pixel column at 6
    const QString id = rig.id(a);
    const QRect strip = panel.stripRectForTest(id);
    QCOMPARE(strip.width(), 300);
    // l is the strip's top and m its right edge. The 52 pixels hold three lines: name and speaker
    // from l + 3, meter and balance from about l + 24, dB text and buses from l + 34. Most
    // controls hang on m, so a wider column stretches the name and the meter.
    const int l = strip.top();
    const int m = strip.right();
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("name")), QRect(QPoint(34, l + 3), QPoint(m - 125, l + 20)));
    // With m at 305 the right end is 6 + 27 + 177 = 210, which makes the meter 177 wide. The 42 in
    // the sum is the bus area, so more bus buttons shorten the meter.
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("meter")),
             QRect(QPoint(34, l + 24), QPoint(6 + 27 + (m - 42 - 52 - 34), l + 30)));
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("balance")), QRect(QPoint(m - 76, l + 23), QPoint(m - 5, l + 32)));
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("db")), QRect(QPoint(m - 86, l + 34), QPoint(m - 51, l + 49)));
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("buses")), QRect(QPoint(m - 46, l + 34), QPoint(m - 5, l + 49)));
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("speaker")), Panel::speakerRect(strip));
    QCOMPARE(Panel::speakerRect(strip), QRect(QPoint(m - 118, l + 3), QPoint(m - 97, l + 20)));
}

void AudioUiTest::sectionsAndPlaceholder()
{
    Rig rig;
    rig.addSilent();
    Panel& panel = rig.show(400);
    // Only the master and the recording; the header counts no inputs and the
    // placeholder follows.
    QCOMPARE(panel.stripsForTest(), (QList<std::pair<int, int>>{{0, 0}, {1, 0}}));
    // Four items for two strips: the header and the placeholder count as items but not as strips,
    // and the colour input appears in neither list.
    QCOMPARE(panel.items().size(), 4);
    QCOMPARE(panel.items().at(2).kind, int(Panel::InputHeader));
    QCOMPARE(panel.items().at(2).number, 0);
    QCOMPARE(panel.items().at(3).kind, int(Panel::Placeholder));
    QCOMPARE(panel.items().at(3).rect.height(), 28);
    QCOMPARE(panel.bandText(), QStringLiteral("출력  2"));

    // An input hidden from the mixer does not count either.
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    // The panel lays its strips out again at the next pass of the event loop.
    rig.engine.dispatch(QStringLiteral("SetInputAudioProperty"), rig.id(a), QStringLiteral("VisibleInMixer,False"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.items().last().kind, int(Panel::Placeholder));
    rig.engine.dispatch(QStringLiteral("SetInputAudioProperty"), rig.id(a), QStringLiteral("VisibleInMixer,True"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.items().at(2).number, 1);
    QCOMPARE(panel.items().last().kind, int(Panel::Input));

    // Scrolled past the header, the band names the inputs.
    for (int i = 0; i < 12; ++i)
        rig.addSound(QStringLiteral("more%1.mp4").arg(i));
    // The 13 inputs don't fit into 200 pixels, which brings up the scroll bar. It starts under the
    // 26-pixel band, so it is 200 - 26 = 174 tall.
    rig.show(400, 200);
    QScrollBar* bar = panel.findChild<QScrollBar*>();
    QVERIFY(bar && !bar->isHidden());
    QCOMPARE(bar->geometry(), QRect(390, 26, 10, 174));
    QCOMPARE(panel.bandText(), QStringLiteral("출력  2"));
    bar->setValue(200);
    // The header lies at 30 + 2 * 55 = 140, so scrolling by 200 takes it out of view and the band
    // changes from outputs ("출력") to inputs ("입력").
    QCOMPARE(panel.bandText(), QStringLiteral("입력  13"));
    // Strip rectangles are relative to the panel, not to the scrolled content, so a strip above
    // the view has a negative top.
    QCOMPARE(panel.stripRectForTest(QStringLiteral("master")).top(), 30 - 200);
}

void AudioUiTest::busButtons()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const InputItem& input = *rig.engine.input(a);
    const QRect strip = panel.stripRectForTest(rig.id(a));
    // No bus: only "M", the area still 42 wide.
    QCOMPARE(panel.shownBusSlots(), QList<int>{0});
    // 42 is the smallest bus area. It holds two 20-pixel buttons with their gap, though only one
    // is shown here.
    QCOMPARE(panel.busAreaWidth(), 42);
    QList<std::pair<int, QRect>> buttons = panel.busButtons(strip, input);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.at(0).second.width(), 20);

    // Buses A to E: A and B get buttons; showing all adds C to E at 15 / 17.
    rig.enableBuses(QStringLiteral("default|none|x|enabled|default"));
    // Bus B is off through "none", while the unknown text "x" turns bus C on. By default the
    // buttons offered are M and bus A, although C, D and E have strips too.
    QCOMPARE(panel.shownBusSlots(), (QList<int>{0, 1}));
    QCOMPARE(panel.stripsForTest(), (QList<std::pair<int, int>>{{0, 0}, {2, 1}, {2, 3}, {2, 4}, {2, 5}, {1, 0}, {3, 3}}));
    QCOMPARE(panel.controlRectForTest(QStringLiteral("busC"), QStringLiteral("sendMaster")).width(), 20);
    // Removes the key first, so the true read back below must have been written by
    // setShowAllBusButtons.
    QSettings().remove(QStringLiteral("audio/showAllBusButtons"));
    panel.setShowAllBusButtons(true);
    QVERIFY(rig.engine.settings().audio.showAllBusButtons);
    QCOMPARE(QSettings().value(QStringLiteral("audio/showAllBusButtons")).toBool(), true);
    QCOMPARE(panel.shownBusSlots(), (QList<int>{0, 1, 3, 4, 5}));
    // All buttons switch to the small size: 15 wide with a gap of 2, five slots giving 5 * 17 - 2
    // = 83. A bus strip's own send button shrinks with them.
    QCOMPARE(panel.busAreaWidth(), 5 * 17 - 2);
    buttons = panel.busButtons(panel.stripRectForTest(rig.id(a)), input);
    QCOMPARE(buttons.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(buttons.at(i).second.width(), 15);
        QCOMPARE(buttons.at(i).second.left() - buttons.at(0).second.left(), 17 * i);
    }
    QCOMPARE(panel.controlRectForTest(QStringLiteral("busC"), QStringLiteral("sendMaster")).width(), 15);
    panel.setShowAllBusButtons(false);
    QCOMPARE(QSettings().value(QStringLiteral("audio/showAllBusButtons")).toBool(), false);
    QCOMPARE(panel.shownBusSlots(), (QList<int>{0, 1}));
}

void AudioUiTest::recordingStrip()
{
    Rig rig;
    // The empty second entry keeps bus B off, so the strips are master, A, C and recording, the
    // four that the band counts.
    rig.enableBuses(QStringLiteral("default||default"));
    rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(400);
    // The recording strip keeps its place after the last bus whether or not
    // a recording runs, so no strip moves when one starts or stops; its chip
    // is lit while one runs.
    const QList<std::pair<int, int>> strips{{0, 0}, {2, 1}, {2, 3}, {1, 0}, {3, 3}};
    QCOMPARE(panel.stripsForTest(), strips);
    const QRect input = panel.stripRectForTest(rig.id(rig.engine.state().inputs.last().key));
    const QRect chip = panel.controlRectForTest(QStringLiteral("recording"), QStringLiteral("chip"));
    // Takes a new picture on each call but keeps the chip's rectangle. That works because the
    // strips stay in place when a recording starts.
    const auto chipColour = [&] { return panel.grab().toImage().pixelColor(chip.center() + QPoint(0, 7)); };
    QCOMPARE(chipColour(), theme::palette().strip);
    rig.engine.setRecordingStatus(true, QString());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.stripsForTest(), strips);
    QCOMPARE(panel.stripRectForTest(rig.id(rig.engine.state().inputs.last().key)), input);
    QCOMPARE(chipColour(), QColor(0xff, 0x2d, 0x3d));
    QCOMPARE(panel.bandText(), QStringLiteral("출력  4"));
    // The recording strip has a meter to the right end, no fader.
    const QRect strip = panel.stripRectForTest(QStringLiteral("recording"));
    // Without a fader and the controls after it, the meter can run on to 5 pixels before the
    // strip's right edge.
    QCOMPARE(panel.controlRectForTest(QStringLiteral("recording"), QStringLiteral("meter")).right(), strip.right() - 5);
    QVERIFY(panel.controlRectForTest(QStringLiteral("recording"), QStringLiteral("fader")).isNull());
    rig.engine.setRecordingStatus(false, QString());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(panel.stripsForTest(), strips);
    QCOMPARE(chipColour(), theme::palette().strip);
}

void AudioUiTest::categoryFilter()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp4"));
    // Written straight into the engine's item, which sends no change notice, so it is done before
    // the panel exists and reads the inputs.
    const_cast<InputItem*>(rig.engine.input(b))->category = 2;
    Panel& panel = rig.show(400);
    const QList<std::pair<int, int>> both{{0, 0}, {1, 0}, {3, 3}, {3, 4}};
    panel.setCategoryFilter(2);
    QCOMPARE(panel.stripsForTest(), both); // hide-by-category is off
    // The filter was set while the option was off. Turning the option on applies it at once,
    // without passing the category again.
    rig.set([](Settings& s) { s.audio.hideMixersByCategory = true; });
    QCOMPARE(panel.stripsForTest(), (QList<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 4}}));
    panel.setCategoryFilter(3);
    // No input has category 3, so the placeholder appears. The master and the recording are not
    // subject to the filter.
    QCOMPARE(panel.stripsForTest(), (QList<std::pair<int, int>>{{0, 0}, {1, 0}}));
    QCOMPARE(panel.items().last().kind, int(Panel::Placeholder));
    // Category 0 is no filter and brings both inputs back, with the option still on.
    panel.setCategoryFilter(0);
    QCOMPARE(panel.stripsForTest(), both);
    Q_UNUSED(a);
}

void AudioUiTest::collapsedStrips()
{
    Rig rig;
    rig.enableBuses(QStringLiteral("default"));
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QString id = rig.id(a);
    // Folds are kept by strip id, the input's key or a name such as "busA", not by place in the
    // list. That is why they survive the new layouts further down.
    panel.setStripCollapsed(id, true);
    panel.setStripCollapsed(QStringLiteral("busA"), true);
    QCOMPARE(panel.stripRectForTest(id).height(), 22);
    QCOMPARE(panel.stripRectForTest(QStringLiteral("busA")).height(), 22);
    // Chip, name and a thin meter only.
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("name")).width(), 150);
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("meter")).height(), 7);
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("meter")).left(), 6 + 36 + 150);
    for (const char* control : {"fader", "db", "balance", "speaker", "gear", "handle"})
        QVERIFY2(panel.controlRectForTest(id, QLatin1String(control)).isNull(), control);
    // The next grid row starts 25 below a collapsed one.
    QCOMPARE(panel.stripRectForTest(QStringLiteral("busA")).top(), 30 + 32 + 3);
    // Engine changes lay out again; the fold stays.
    rig.engine.dispatch(QStringLiteral("SetVolume"), id, QStringLiteral("40"));
    rig.addSound(QStringLiteral("b.mp4"));
    rig.show(400);
    QCOMPARE(panel.stripRectForTest(id).height(), 22);
    // The column is now 380 wide. Two fifths of 347 would be 138, so the limit of 110 applies.
    QCOMPARE(panel.controlRectForTest(id, QStringLiteral("name")).width(), std::min(2 * (380 - 33) / 5, 110));
    panel.setStripCollapsed(id, false);
    // Unfolded in the panel as it is now, so it takes the narrow height of 52 and not the 32 it
    // had when it was folded.
    QCOMPARE(panel.stripRectForTest(id).height(), 52);
}

void AudioUiTest::metersRepaintOnlyTheMeters()
{
    Rig rig;
    rig.enableBuses(QStringLiteral("default|default"));
    QList<QUuid> keys;
    for (int i = 0; i < 6; ++i)
        keys.append(rig.addSound(QStringLiteral("in%1.mp4").arg(i)));
    Panel& panel = rig.show(1600, 900);
    rig.flush();
    QVERIFY(panel.fullPaints() >= 1);
    // The meter region holds the meters of the visible strips.
    const QRect meter = panel.controlRectForTest(rig.id(keys[0]), QStringLiteral("meter"));
    // QRegion::contains with a rectangle is true on any overlap. The negated checks, for the fader
    // here and for the name below, therefore prove that no pixel of them belongs to the region.
    QVERIFY(panel.meterRegion().contains(meter));
    QVERIFY(!panel.meterRegion().contains(panel.controlRectForTest(rig.id(keys[0]), QStringLiteral("fader"))));

    const int full = panel.fullPaints();
    const int meters = panel.meterPaints();
    for (int tick = 0; tick < 120; ++tick) {
        // Each tick moves the clock 17 ms and changes the level, from 0.1 to 1.0 in tenths, so
        // each one has something new to draw. Over 120 ticks that is 2040 ms.
        rig.clock->advance(17);
        rig.meters(float((tick % 10) + 1) / 10.0f, keys);
        rig.flush();
    }
    // Not one full repaint is allowed. The meter paints need to reach only 100 for 120 ticks, as
    // Qt may merge updates that are pending together.
    QCOMPARE(panel.fullPaints(), full);
    QVERIFY(panel.meterPaints() >= meters + 100);

    // A volume change is a new view: one full repaint.
    rig.engine.dispatch(QStringLiteral("SetVolume"), rig.id(keys[1]), QStringLiteral("30"));
    rig.flush();
    QVERIFY(panel.fullPaints() > full);
    // An input under AI mixing adds its name to the meter region.
    const QRect name = panel.controlRectForTest(rig.id(keys[2]), QStringLiteral("name"));
    QVERIFY(!panel.meterRegion().contains(name));
    rig.engine.dispatch(QStringLiteral("AudioAI"), rig.id(keys[2]));
    // The region is worked out with the layout, which the panel puts off to the next pass of
    // posted events.
    QCoreApplication::sendPostedEvents();
    QVERIFY(panel.meterRegion().contains(name));
}

void AudioUiTest::recordingLevel_data()
{
    QTest::addColumn<QString>("mix");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("source"); // -1 none, 0 master, n bus n
    // The first letter decides. "AB" is read as bus A and "CD" as bus C, while "MAB" and "Master"
    // mean the master, as does an empty text. Case and surrounding spaces don't matter.
    QTest::newRow("BusA") << "BusA" << true << 1;
    QTest::newRow("AB") << "AB" << true << 1;
    QTest::newRow("CD") << "CD" << true << 3;
    QTest::newRow("MAB") << "MAB" << true << 0;
    QTest::newRow("Master") << "Master" << true << 0;
    QTest::newRow("busg lower case") << " busg " << true << 7;
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("audio off") << "BusA" << false << -1;
}

void AudioUiTest::recordingLevel()
{
    QFETCH(QString, mix);
    QFETCH(bool, on);
    QFETCH(int, source);
    Rig rig;
    rig.set([&](Settings& s) {
        s.outputs.config.recordingAudio = mix;
        s.outputs.config.recordingAudioOn = on;
    });
    AudioMeterSnapshot snapshot;
    // Each source has its own pair of levels, so the result shows which one was read: the master
    // 0.9 and 0.8, bus C 0.3 and 0.15, bus G 0.7 and 0.35.
    snapshot.master = {0.9f, 0.8f};
    for (int bus = 0; bus < kAudioBuses; ++bus) {
        snapshot.busLeft[std::size_t(bus)] = 0.1f * float(bus + 1);
        snapshot.busRight[std::size_t(bus)] = 0.05f * float(bus + 1);
    }
    rig.engine.updateAudioMeters(snapshot);
    rig.enableBuses(QStringLiteral("default|default|default|default|default|default|default"));
    // Mutes bus C alone, so only the "CD" row expects muted to be true. Its level is still
    // reported in full.
    QVERIFY(rig.engine.dispatch(QStringLiteral("BusXAudio"), QString(), QStringLiteral("C")).ok);
    Panel& panel = rig.show(400);
    // Starting values that no row expects for the levels, and the opposite of what most rows
    // expect for muted, so an output left unwritten fails the comparison.
    float left = -1.0f;
    float right = -1.0f;
    bool muted = true;
    panel.recordingLevel(&left, &right, &muted);
    // With the recording's audio off, the result is silence and not muted, even though the mix
    // names a bus.
    if (source < 0) {
        QCOMPARE(left, 0.0f);
        QCOMPARE(right, 0.0f);
        QCOMPARE(muted, false);
    } else if (source == 0) {
        QCOMPARE(left, 0.9f);
        QCOMPARE(right, 0.8f);
        QCOMPARE(muted, false);
    } else {
        QCOMPARE(left, 0.1f * float(source));
        QCOMPARE(right, 0.05f * float(source));
        QCOMPARE(muted, source == 3);
    }
}

void AudioUiTest::meterBars_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("empty") << 0.0 << false << true;
    QTest::newRow("green only") << 0.5 << false << true;
    QTest::newRow("full") << 1.0 << false << true;
    QTest::newRow("beyond") << 3.0 << false << true;
    QTest::newRow("muted") << 0.8 << true << true;
    QTest::newRow("horizontal full") << 1.0 << false << false;
    QTest::newRow("horizontal muted") << 0.5 << true << false;
    QTest::newRow("horizontal zero") << -1.0 << false << false;
}

void AudioUiTest::meterBars()
{
    QFETCH(double, fraction);
    QFETCH(bool, muted);
    QFETCH(bool, vertical);
    // Each pair is the share at which a zone ends and its colour. The colour goes with the
    // position in the bar, not with the level, so a full bar shows all five.
    const QList<std::pair<double, QColor>> zones{{0.6, QColor(0x2f, 0xb3, 0x4f)},
                                                 {0.75, QColor(0x8b, 0xd1, 0x3c)},
                                                 {0.85, QColor(0xe8, 0xc5, 0x1a)},
                                                 {0.95, QColor(0xf0, 0x8c, 0x1a)},
                                                 {1.0, QColor(0xd9, 0x3a, 0x2f)}};
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    // Magenta is in neither the bar nor its ground, so a pixel painted outside the rectangle
    // shows.
    image.fill(Qt::magenta);
    // The bar is 100 pixels long, so one pixel is one percent.
    const QRect bar = vertical ? QRect(2, 10, 4, 100) : QRect(10, 2, 100, 4);
    {
        // The painter lives in its own block, so it has finished with the image before the pixels
        // are read.
        QPainter painter(&image);
        if (vertical) // through the kit's interface, as the other window folders draw it
            ui::AudioMixerPanel::meterPainter().paintMeterBar(painter, bar, fraction, muted);
        else
            ui::AudioMixerPanel::paintMeterBarH(painter, bar, fraction, muted);
    }
    const QColor ground = vertical ? QColor(0x0b, 0x0d, 0x0f) : theme::mixerColours().track;
    // Fractions out of range are held: 3.0 draws a full bar and -1.0 an empty one.
    const double share = std::clamp(fraction, 0.0, 1.0);
    for (int i = 0; i < 100; ++i) {
        // Cell i from the empty end: bottom up, or left to right.
        const QColor pixel = vertical ? image.pixelColor(3, 109 - i) : image.pixelColor(10 + i, 3);
        // Judged at the middle of each cell, which avoids ties at the borders. For 0.5, cell 49 at
        // 0.495 is lit and cell 50 at 0.505 is ground.
        const double at = (i + 0.5) / 100.0;
        QColor expected = ground;
        if (at < share) {
            // A muted bar is as long as an unmuted one but blue throughout, without zones.
            expected = QColor(0x2a, 0x7c, 0xdc);
            if (!muted) {
                for (const auto& [end, colour] : zones) {
                    if (at < end) {
                        expected = colour;
                        break;
                    }
                }
            }
        }
        QCOMPARE(pixel, expected);
    }
    // Nothing outside the rectangle.
    QCOMPARE(image.pixelColor(bar.left() - 1, bar.top()), QColor(Qt::magenta));
    QCOMPARE(image.pixelColor(bar.left(), bar.top() - 1), QColor(Qt::magenta));
}

void AudioUiTest::stripMeters()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    // Off air an input's sound follows its automatic mix; take it off.
    rig.engine.dispatch(QStringLiteral("AudioAuto"), rig.id(a));
    // "Audio" toggles, so it is sent only when the input is muted. Sent regardless, it could mute
    // the input this test needs open.
    if (rig.engine.input(a)->muted)
        rig.engine.dispatch(QStringLiteral("Audio"), rig.id(a));
    QVERIFY(!rig.engine.input(a)->muted);
    Panel& panel = rig.show(1020);
    const QRect meter = panel.controlRectForTest(rig.id(a), QStringLiteral("meter"));
    const QColor track = theme::mixerColours().track;
    const QColor red(0xd9, 0x3a, 0x2f);
    const QColor green(0x2f, 0xb3, 0x4f);
    const QColor blue(0x2a, 0x7c, 0xdc);
    const QColor mark(0xe8, 0xea, 0xed);
    // Level 0: two empty bars; the 9-pixel meter holds two 4-pixel bars.
    rig.meters(0.0f, {a});
    QImage image = picture(panel);
    // Full-width track in every row also proves that a level of 0 leaves no peak mark.
    for (int y = meter.top(); y <= meter.bottom(); ++y)
        QCOMPARE(span(image, y, meter.left(), meter.right(), track), (std::pair<int, int>{meter.left(), meter.right()}));

    // Level 1.0 fills both bars, the last 5 % red; the gap row stays track.
    rig.meters(1.0f, {a});
    image = picture(panel);
    // The upper bar takes rows 0 to 3 of the meter and the lower one rows 5 to 8. These are the
    // outer rows of both, with row 4 as the gap.
    for (const int y : {meter.top(), meter.top() + 3, meter.top() + 5, meter.top() + 8}) {
        QCOMPARE(image.pixelColor(meter.left(), y), green);
        // The last pixel belongs to the peak mark, so the red zone is probed two pixels before it.
        QCOMPARE(image.pixelColor(meter.right() - 2, y), red);
        QCOMPARE(image.pixelColor(meter.right(), y), mark); // the peak hold at the end
    }
    QCOMPARE(image.pixelColor(meter.left() + 10, meter.top() + 4), track);

    // Muted: the level in blue, the peak mark still drawn.
    rig.engine.dispatch(QStringLiteral("Audio"), rig.id(a));
    rig.flush();
    QVERIFY(rig.engine.input(a)->muted);
    rig.meters(0.1f, {a}); // -20 dB: two thirds
    image = picture(panel);
    // The meter covers 60 dB, so -20 dB fills (60 - 20) / 60 of it: two thirds of 217 pixels,
    // rounded to 145.
    const int filled = int(std::lround(2.0 / 3.0 * meter.width()));
    QCOMPARE(span(image, meter.top() + 1, meter.left(), meter.right(), blue),
             (std::pair<int, int>{meter.left(), meter.left() + filled - 1}));
    // The clock has not moved since the level was 1.0, so the mark is still held at the right end
    // while the bar has dropped.
    QCOMPARE(image.pixelColor(meter.right(), meter.top() + 1), mark);
}

void AudioUiTest::peakHoldJumpsAfterTwoSeconds()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    Panel& panel = rig.show(1020);
    const QRect meter = panel.controlRectForTest(rig.id(a), QStringLiteral("meter"));
    const QColor mark(0xe8, 0xea, 0xed);
    const int y = meter.top() + 1;
    // Only the mark's first x is needed. The picture is taken anew on each call because the hold
    // runs out when painting compares it with the clock.
    auto markAt = [&] {
        const QImage image = picture(panel);
        return span(image, y, meter.left(), meter.right(), mark).first;
    };
    rig.meters(1.0f, {a});
    QCOMPARE(markAt(), meter.right());
    rig.meters(0.1f, {a});
    // The rig's clock moves only when told to, so the test can check the limit to the millisecond
    // without waiting.
    rig.clock->advance(1000);
    QCOMPARE(markAt(), meter.right());
    rig.clock->advance(1000);
    QCOMPARE(markAt(), meter.right()); // exactly 2000 ms: still held
    rig.clock->advance(1);
    // When the hold ends, the mark does not slide down. It jumps to the last filled pixel of the
    // present level, two thirds of the meter for 0.1.
    const int twoThirds = meter.left() + int(std::lround(2.0 / 3.0 * meter.width())) - 1;
    QCOMPARE(markAt(), twoThirds);
    // A new maximum takes the hold at once.
    rig.meters(0.5f, {a});
    // 0.5 is about -6 dB and fills nine tenths, more than the held two thirds, so it replaces the
    // mark without waiting for the hold to end.
    QVERIFY(markAt() > twoThirds);
}

void AudioUiTest::dbText_data()
{
    // The expected texts follow 80 * log10(position / 100): 50 gives -24.1, 75 gives -10.0 and 1
    // gives -160.0. Zero and below are minus infinity, and positions above 100 are held at 0. The
    // minus is U+2212, not a hyphen, and a value that rounds to zero has no sign.
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << QStringLiteral("\u2212\u221e");
    QTest::newRow("negative") << -5.0 << QStringLiteral("\u2212\u221e");
    QTest::newRow("1") << 1.0 << QStringLiteral("\u2212160.0");
    QTest::newRow("50") << 50.0 << QStringLiteral("\u221224.1");
    QTest::newRow("75") << 75.0 << QStringLiteral("\u221210.0");
    QTest::newRow("100") << 100.0 << QStringLiteral("0.0");
    QTest::newRow("99.99 rounds to 0.0") << 99.99 << QStringLiteral("0.0");
    QTest::newRow("above 100") << 150.0 << QStringLiteral("0.0");
}

void AudioUiTest::dbText()
{
    QFETCH(double, position);
    QFETCH(QString, text);
    QCOMPARE(Panel::dbText(position, false), text);
    // The second argument adds the unit and leaves the number alone.
    QCOMPARE(Panel::dbText(position, true), text + QStringLiteral(" dB"));
}

void AudioUiTest::ticksAndScale()
{
    Rig rig;
    rig.enableBuses(QStringLiteral("default|default|default|default|default"));
    rig.set([](Settings& s) { s.audio.showAllBusButtons = true; });
    const QUuid a = rig.addSound(QStringLiteral("a.mp4"));
    const theme::MixerColours colours = theme::mixerColours();
    // The tick colour lies 45 % of the way from the label colour to the row colour. It is worked
    // out here per channel and compared as rgb(), which leaves fractions of a step aside.
    const QColor tick = QColor::fromRgbF(
        float(colours.label.redF() + (colours.row.redF() - colours.label.redF()) * 0.45),
        float(colours.label.greenF() + (colours.row.greenF() - colours.label.greenF()) * 0.45),
        float(colours.label.blueF() + (colours.row.blueF() - colours.label.blueF()) * 0.45));

    // A 230-pixel column with six bus slots: a 49-pixel meter gets ticks but no scale.
    Panel& panel = rig.show(250);
    QRect meter = panel.controlRectForTest(rig.id(a), QStringLiteral("meter"));
    // The bus area takes 6 * 17 - 2 = 100 pixels of the 230-pixel column, which leaves 49 for the
    // meter.
    QCOMPARE(meter.width(), 49);
    QImage image = picture(panel);
    // A tick's offset is its share of the 60 dB range. -48 dB is at 0.2 * 49, rounded to 10, and
    // -12 dB at 0.8 * 49, rounded to 39. The tick for 0 dB is kept inside the meter at 48.
    for (const int at : {10, 20, 29, 39, 44, 48})
        QCOMPARE(image.pixelColor(meter.left() + at, meter.bottom() + 2).rgb(), tick.rgb());
    // The scale would stand above the strips. This stretch of the band, right of its text, has to
    // be plain panel colour.
    for (int x = 90; x < 250 - 12; ++x) {
        for (int y = 0; y < 22; ++y)
            QCOMPARE(image.pixelColor(x, y), colours.panel);
    }

    // Seven slots leave a 15-pixel meter: no ticks.
    rig.enableBuses(QStringLiteral("default|default|default|default|default|default|default"));
    // Two more buses take 2 * 17 = 34 further pixels, and 49 - 34 = 15.
    meter = panel.controlRectForTest(rig.id(a), QStringLiteral("meter"));
    QVERIFY(meter.width() < 40);
    image = picture(panel);
    for (int x = meter.left(); x <= meter.right(); ++x)
        QVERIFY(image.pixelColor(x, meter.bottom() + 2).rgb() != tick.rgb());

    // A wide panel labels -48 to 0 over the meters, with 1 x 3 ticks.
    rig.enableBuses(QString());
    panel.resize(1020, 600);
    meter = panel.controlRectForTest(rig.id(a), QStringLiteral("meter"));
    image = picture(panel);
    // The 0 dB tick sits on the meter's last pixel, not one past it. The other probe, at 0.6 of
    // the width, is -24 dB on the 60 dB scale.
    const int zero = meter.left() + meter.width() - 1;
    QCOMPARE(image.pixelColor(zero, 23), colours.label);
    QCOMPARE(image.pixelColor(meter.left() + int(std::lround(0.6 * meter.width())), 23), colours.label);
}

void AudioUiTest::chipsAndBadges()
{
    Rig rig;
    const QUuid a = rig.addSound(QStringLiteral("a long title for the strip.mp4"));
    const QUuid b = rig.addSound(QStringLiteral("b.mp4"));
    // Set before the panel is built, as no notice goes out for a direct write.
    const_cast<InputItem*>(rig.engine.input(a))->category = 3;
    rig.engine.dispatch(QStringLiteral("Cut"), rig.id(a));
    // The input has to be on air for the badge. If the Cut with an input did not put it there, it
    // goes through the preview first.
    if (rig.engine.state().program != a) {
        rig.engine.dispatch(QStringLiteral("PreviewInput"), rig.id(a));
        rig.engine.dispatch(QStringLiteral("Cut"));
    }
    QCOMPARE(rig.engine.state().program, a);
    // The name rectangle of a narrow strip is the column width - 153 wide;
    // the badge needs its own width, 4 pixels and 44 for the name.
    const int badge = QFontMetrics(theme::uiFont(9, true)).horizontalAdvance(QStringLiteral("PGM")) + 8;
    const int fits = badge + 4 + 44;
    // A panel is 20 wider than its column, and the column 153 wider than the name, so 173 more
    // than the wanted name width makes the badge fit exactly.
    Panel& panel = rig.show(fits + 173);
    QRect chip = panel.controlRectForTest(rig.id(a), QStringLiteral("chip"));
    QImage image = picture(panel);
    // The programme colour with the category square in the 52-pixel strip.
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.top() + 25), theme::program());
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.bottom() - 10), theme::category(3));
    // The master chip is teal.
    const QRect masterChip = panel.controlRectForTest(QStringLiteral("master"), QStringLiteral("chip"));
    QCOMPARE(image.pixelColor(masterChip.left() + 3, masterChip.top() + 25), QColor(0x2e, 0xc4, 0xb6));
    // The badge just fits: "PGM" in the programme colour.
    QRect name = panel.controlRectForTest(rig.id(a), QStringLiteral("name"));
    QCOMPARE(name.width(), fits);
    // The badge stands at the right end of the name's rectangle, so a pixel just inside that end
    // tells whether it was drawn.
    QCOMPARE(image.pixelColor(name.right() - 1, name.top() + 8), theme::program());

    // One pixel less would squeeze the name below 44: left out.
    rig.show(fits + 172);
    name = panel.controlRectForTest(rig.id(a), QStringLiteral("name"));
    QCOMPARE(name.width(), fits - 1);
    image = picture(panel);
    // The badge gives way before the title does: at one pixel less it is dropped whole and the
    // name gets the full width.
    QVERIFY(image.pixelColor(name.right() - 1, name.top() + 8) != theme::program());

    // Off air and off preview: the category colour in the whole chip.
    rig.engine.dispatch(QStringLiteral("PreviewInput"), rig.id(b));
    rig.engine.dispatch(QStringLiteral("Cut"));
    // Preview is handed to input 1, one of the two Blanks, so that the first sound is neither on
    // air nor on preview and its chip falls back to the category colour.
    rig.engine.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("1"));
    QCOMPARE(rig.engine.state().program, b);
    QVERIFY(rig.engine.state().preview != a);
    image = picture(panel);
    chip = panel.controlRectForTest(rig.id(a), QStringLiteral("chip"));
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.top() + 25), theme::category(3));
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.bottom() - 10), theme::category(3));
    // On preview in a wide strip: the badge "PVW" and a category bar.
    rig.engine.dispatch(QStringLiteral("PreviewInput"), rig.id(a));
    rig.show(1020);
    image = picture(panel);
    name = panel.controlRectForTest(rig.id(a), QStringLiteral("name"));
    chip = panel.controlRectForTest(rig.id(a), QStringLiteral("chip"));
    QCOMPARE(image.pixelColor(name.right() - 1, name.center().y()), theme::preview());
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.top() + 8), theme::preview());
    QCOMPARE(image.pixelColor(chip.left() + 10, chip.bottom() - 2), theme::category(3));
}

void AudioUiTest::levelMeterPair()
{
    // The first two levels are the bars on the left, the last two the post-fader bars. 0.0009 is
    // about -61 dB, just under the bottom of the scale, and has to give an empty bar.
    std::array<float, 4> levels{1.0f, 0.5f, 1.0f, 0.0009f};
    bool muted = false;
    int asked = 0;
    // Both functions capture by reference, so a later change of muted reaches the widget at its
    // next painting without a setter.
    ui::LevelMeterPair pair(
        [&] {
            ++asked;
            return levels;
        },
        [&] { return muted; });
    pair.resize(92, 200);
    QCOMPARE(pair.width(), 92);
    QCOMPARE(pair.minimumHeight(), 200);
    QImage image = picture(pair);
    // The levels are fetched once per painting, so the four bars come from the same reading.
    QCOMPARE(asked, 1);
    const theme::Palette& palette = theme::palette();
    // The scale's ticks: 0 dB at 21, -60 dB at 191.
    for (const auto& [db, y] : QList<std::pair<int, int>>{{0, 21}, {-6, 38}, {-12, 55}, {-20, 78}, {-30, 106},
                                                            {-40, 134}, {-50, 163}, {-60, 191}}) {
        // The scale is 170 pixels for 60 dB, counted from y 21: -20 dB is 21 + 56.7, rounded to
        // 78. Two pixels above each tick the background has to show again.
        QVERIFY2(image.pixelColor(28, y) == palette.textDim, qPrintable(QString::number(db)));
        QCOMPARE(image.pixelColor(28, y - 2), palette.bar);
    }
    // The four bars at 34, 43, 63 and 72, from y 22 over 170 rows.
    const QColor red(0xd9, 0x3a, 0x2f);
    const QColor green(0x2f, 0xb3, 0x4f);
    const QColor ground(0x0b, 0x0d, 0x0f);
    const QColor blue(0x2a, 0x7c, 0xdc);
    QCOMPARE(image.pixelColor(34, 22), red);
    QCOMPARE(image.pixelColor(40, 191), green);
    QCOMPARE(image.pixelColor(41, 100), palette.bar);
    // 0.5 is -6 dB, and 0.9 * 170 gives 153 rows filled from the bottom. The probes lie on either
    // side of the top of the bar: row 38 is empty and row 40 is in the orange zone.
    QCOMPARE(image.pixelColor(43, 22 + 170 - 153 - 1), ground); // -6 dB fills about nine tenths
    QCOMPARE(image.pixelColor(43, 22 + 170 - 153 + 1), QColor(0xf0, 0x8c, 0x1a));
    QCOMPARE(image.pixelColor(63, 22), red);
    QCOMPARE(image.pixelColor(72, 191), ground); // below -60 dB: empty

    // Muted: only the post-fader bars turn blue.
    muted = true;
    image = picture(pair);
    QCOMPARE(image.pixelColor(34, 22), red);
    // Blue replaces the red of the same spot and runs down to the last row, while the pre-fader
    // bar beside it keeps its zones.
    QCOMPARE(image.pixelColor(63, 22), blue);
    QCOMPARE(image.pixelColor(63, 191), blue);

    // Empty functions: zeros and not muted, the scale still there.
    ui::LevelMeterPair empty({}, {});
    // Both functions may be left empty. The widget then has to paint without calling them.
    empty.resize(92, 200);
    image = picture(empty);
    for (const int x : {34, 43, 63, 72})
        QCOMPARE(image.pixelColor(x, 190), ground);
    QCOMPARE(image.pixelColor(28, 21), palette.textDim);
}

void AudioUiTest::engineDialog()
{
    auto devices = std::make_shared<test::FakeOutputs>();
    devices->addDevice("dev-a", QStringLiteral("Desk A"));
    // A clock the test controls, so the engine's figures don't depend on how long the run takes.
    test::ManualBlockClock clock;
    media::AudioEngine audio(devices, clock.function());
    audio.mixer().addSource(QUuid::createUuid(), QStringLiteral("tone"));
    audio.mixer().addSource(QUuid::createUuid(), QStringLiteral("voice"));

    auto texts = [](QTableWidget* table) {
        // Reads the table as plain texts. Each cell must hold an item, as the lambda uses the
        // pointer without asking.
        QList<QStringList> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells.append(table->item(row, column)->text());
            rows.append(cells);
        }
        return rows;
    };

    // Stopped: "멈춤" in red; the mixer, no device and the sources.
    ui::AudioEngineDialog dialog(audio);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("오디오 엔진"));
    QCOMPARE(dialog.size(), QSize(640, 360));
    QCOMPARE(dialog.stateLabel()->text(), QStringLiteral("멈춤"));
    QVERIFY(dialog.stateLabel()->styleSheet().contains(QStringLiteral("#ff2d3d")));
    QTableWidget* table = dialog.table();
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("버린 샘플 (읽기 / 쓰기)"));
    QList<QStringList> rows = texts(table);
    // One row for the mixer, one for the output and one for each source. The output row is there
    // even with no device ("장치 없음").
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("믹서"), QStringLiteral("0"), QStringLiteral("0 / 0"),
                                     QStringLiteral("0 ms")}));
    QCOMPARE(rows.at(1), (QStringList{QStringLiteral("출력 (장치 없음)"), QStringLiteral("0"), QStringLiteral("0 / 0"),
                                     QStringLiteral("0 ms")}));
    QCOMPARE(rows.at(2).at(0), QStringLiteral("tone"));
    QCOMPARE(rows.at(3).at(0), QStringLiteral("voice"));
    QCOMPARE(table->item(2, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(table->item(2, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // The pointer is kept to compare by identity later. Refreshing has to rewrite the items in
    // place, not replace them.
    QTableWidgetItem* kept = table->item(0, 0);

    // Running with the master and bus A on one device: renamed feeds.
    audio.start(QStringLiteral("none"));
    test::AudioThreadDriver driver(audio);
    audio::OutputRouting routing;
    // Entry 0 is the master and entry 1 is bus A. They share a device on different channel pairs,
    // so the dialog has to show one output row naming both, not two rows.
    routing[0] = {QStringLiteral("dev-a"), QStringLiteral("1 + 2")};
    routing[1] = {QStringLiteral("dev-a"), QStringLiteral("3 + 4")};
    audio.setOutputRouting(routing);
    // The new routing has to have taken effect before the refresh, or the dialog would still list
    // the old output.
    driver.settle();
    dialog.refresh();
    QCOMPARE(dialog.stateLabel()->text(), QStringLiteral("실행 중"));
    QVERIFY(dialog.stateLabel()->styleSheet().contains(QStringLiteral("#3cd26e")));
    rows = texts(table);
    QCOMPARE(rows.at(1).at(0), QStringLiteral("출력: 마스터 + 버스 A (Desk A)"));
    QCOMPARE(rows.at(1).at(2), QStringLiteral("0 / 0"));
    // The delay depends on the run, so only its unit is checked.
    QVERIFY(rows.at(1).at(3).endsWith(QStringLiteral(" ms")));
    QCOMPARE(table->item(0, 0), kept); // the items are reused

    // Sources that go leave the table at the next refresh.
    audio.stop();
    // The key of each source comes from the statistics, since the random ids given to addSource
    // were not kept.
    for (const auto& source : audio.mixer().sourceStats())
        audio.mixer().removeSource(source.key);
    // A removed source leaves the statistics when a block is mixed. The engine is stopped, so the
    // test mixes that block itself.
    audio.mixer().mixAll(audio::kMixBlockFrames);
    QVERIFY(audio.mixer().sourceStats().isEmpty());
    // The dialog's own timer refreshes once a second.
    QTimer* timer = dialog.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // Fires the timer's signal directly, which tests its connection to the refresh without waiting
    // a second.
    QMetaObject::invokeMethod(timer, "timeout");
    rows = texts(table);
    // The mixer and the output remain. The rows of both sources are gone, and the mixer's item is
    // still the same object.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("믹서"));
    QCOMPARE(table->item(0, 0), kept);
}

QTEST_MAIN(AudioUiTest)
#include "tst_audioui.moc"
