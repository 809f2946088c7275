// Audio routes and the delay line: routes built from layout texts for
// destinations of different channel counts, input routes, the disabled buses
// of a layout, and the delay line's output (silence first, then the input
// shifted by exactly the delay, whatever the block sizes) with its clamped
// channel count and delay.
#include "audio/audioroutes.h"
#include "audio/delayline.h"

#include <QTest>

#include <vector>

using namespace tolv::audio;

// QTest keeps table cells as QVariants and QFETCH takes them out again by type, so the lists of
// outputs, disabled buses and block sizes need a type the meta-type system knows.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Flags indexed by mixer output; every bus enabled but the listed ones.
std::array<bool, 8> busesEnabledBut(const QList<int>& disabled)
{
    std::array<bool, 8> enabled{};
    // Starting from true lets a list name the exceptions: {2, 3} clears the third and fourth flags
    // and leaves the other six set. The index is not range-checked, so listed outputs have to lie
    // in 0..7.
    enabled.fill(true);
    for (const int output : disabled)
        enabled[std::size_t(output)] = false;
    return enabled;
}

// Interleaved frames whose every sample is distinct and non-zero: frame f,
// channel c holds f * 100 + c + 1.
std::vector<float> numberedFrames(int frames, int channels)
{
    std::vector<float> out(std::size_t(frames) * std::size_t(channels));
    // Channel numbers stay below 100, so no two samples share a value: frame 2, channel 1 holds
    // 202. The largest value used here, 96003 * 100 + 16 = 9600316, is still below 2^24, so float
    // holds the numbers exactly and the tests may compare for equality.
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            out[std::size_t(f * channels + c)] = float(f * 100 + c + 1);
    }
    return out;
}

} // namespace

// A test slot with a _data partner runs once per row of that partner's table; Qt Test joins the
// two by name, so a rename has to touch both. The route tests compare plain values returned by
// free functions. The delay line tests send numbered frames through process, which rewrites the
// block in place, and then look for the frames at their new positions.
class TestAudioRoutes : public QObject {
    Q_OBJECT

private slots:
    void routeForLayout_data();
    void routeForLayout();
    void inputRouteTakesOneInput();
    void disabledBuses_data();
    void disabledBuses();

    void delayLineShiftsByTheDelay_data();
    void delayLineShiftsByTheDelay();
    void delayLineClampsItsShape_data();
    void delayLineClampsItsShape();
    void configureStartsAgainFromSilence();
};

void TestAudioRoutes::routeForLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("outputs");

    // Outputs are numbered 0 for M, 1 to 7 for A to G and 8 for the headphones. A route takes one
    // output per channel pair, from the start of the layout, and drops an odd channel: 9 channels
    // give 9 / 2 = 4 outputs. Below two channels one output is kept.
    QTest::newRow("MABCDEFG on 2 channels: the first pair") << "MABCDEFG" << 2 << QList<int>{0};
    QTest::newRow("MABCDEFG on 8 channels: four pairs") << "MABCDEFG" << 8 << QList<int>{0, 1, 2, 3};
    QTest::newRow("MABCDEFG on 16 channels: all eight") << "MABCDEFG" << 16 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("MABCDEFG on 9 channels: four pairs") << "MABCDEFG" << 9 << QList<int>{0, 1, 2, 3};
    QTest::newRow("MAB on 1 channel: one pair") << "MAB" << 1 << QList<int>{0};
    QTest::newRow("MAB on 0 channels: one pair") << "MAB" << 0 << QList<int>{0};
    QTest::newRow("MAB on -4 channels: one pair") << "MAB" << -4 << QList<int>{0};
    // The pairs are counted along the layout text, not along the output numbers, so four channels
    // of DEFG take D and E, outputs 4 and 5.
    QTest::newRow("DEFG on 4 channels") << "DEFG" << 4 << QList<int>{4, 5};
    QTest::newRow("Headphones") << "Headphones" << 2 << QList<int>{8};
    QTest::newRow("BusC") << "BusC" << 2 << QList<int>{3};
    QTest::newRow("Master") << "Master" << 16 << QList<int>{0};
    QTest::newRow("None") << "None" << 16 << QList<int>{};
    QTest::newRow("None in lower case with blanks") << "  none \t" << 2 << QList<int>{};
    QTest::newRow("NONE") << "NONE" << 2 << QList<int>{};
    // An unknown or empty text falls back to the master, while None, trimmed and in either case,
    // gives an empty route. The match is on the whole word, which is why Nonet lands on the
    // master.
    QTest::newRow("a text that names nothing: the master") << "Loud" << 16 << QList<int>{0};
    QTest::newRow("the empty text: the master") << "" << 2 << QList<int>{0};
    QTest::newRow("None with a letter more names nothing") << "Nonet" << 2 << QList<int>{0};
}

void TestAudioRoutes::routeForLayout()
{
    QFETCH(QString, layout);
    QFETCH(int, channels);
    QFETCH(QList<int>, outputs);

    const AudioRoute route = audioRouteFor(layout, channels);
    QCOMPARE(route.outputs, outputs);
    QVERIFY(route.input.isNull());
    QCOMPARE(route.delayMs, 0);
    QCOMPARE(route.isEmpty(), outputs.isEmpty());
}

void TestAudioRoutes::inputRouteTakesOneInput()
{
    const QUuid key = QUuid::createUuid();
    const AudioRoute route = inputRoute(key, InputTapPoint::PostMute);
    QVERIFY(route.outputs.isEmpty());
    QCOMPARE(route.input, key);
    QCOMPARE(route.point, InputTapPoint::PostMute);
    QCOMPARE(route.delayMs, 0);
    // isEmpty has to look at the input as well: this route has no outputs but still carries an
    // input, and with a null key it has neither.
    QVERIFY(!route.isEmpty());
    QVERIFY(inputRoute(QUuid(), InputTapPoint::PreFader).isEmpty());
}

void TestAudioRoutes::disabledBuses_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<int>>("disabled");
    QTest::addColumn<QString>("letters");

    QTest::newRow("ABCD, B and C off") << "ABCD" << QList<int>{2, 3} << "B, C";
    QTest::newRow("ABCD, all on") << "ABCD" << QList<int>{} << "";
    QTest::newRow("ABCD, E and F off: not in the layout") << "ABCD" << QList<int>{5, 6} << "";
    // The flags are indexed by mixer output, so 7, 1 and 4 are G, A and D. The text follows the
    // layout's order, not the order in which the buses are listed here.
    QTest::newRow("MABCDEFG, G, A and D off: layout order") << "MABCDEFG" << QList<int>{7, 1, 4} << "A, D, G";
    QTest::newRow("BusE off") << " buse " << QList<int>{5} << "E";
    QTest::newRow("the master's flag is not a bus") << "Master" << QList<int>{0} << "";
    QTest::newRow("Headphones take no bus") << "Headphones" << QList<int>{1, 2, 3, 4, 5, 6, 7} << "";
    QTest::newRow("None takes no bus") << "None" << QList<int>{1, 2} << "";
}

void TestAudioRoutes::disabledBuses()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, disabled);
    QFETCH(QString, letters);

    QCOMPARE(disabledBusesOf(layout, busesEnabledBut(disabled)), letters);
}

void TestAudioRoutes::delayLineShiftsByTheDelay_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("blocks"); // block sizes, repeated until the input is used up

    QTest::newRow("2 channels, 480 frames, blocks of 480") << 2 << 480 << QList<int>{480};
    QTest::newRow("2 channels, 480 frames, blocks of 1") << 2 << 480 << QList<int>{1};
    QTest::newRow("2 channels, 480 frames, blocks of 7, 480, 1000, 0, 3") << 2 << 480 << QList<int>{7, 480, 1000, 0, 3};
    QTest::newRow("2 channels, 480 frames, one block of 2000") << 2 << 480 << QList<int>{2000};
    QTest::newRow("16 channels, 37 frames, blocks of 480") << 16 << 37 << QList<int>{480};
    QTest::newRow("1 channel, 1 frame, blocks of 5 and 2") << 1 << 1 << QList<int>{5, 2};
    QTest::newRow("3 channels, 480 frames, blocks of 479 and 481") << 3 << 480 << QList<int>{479, 481};
    QTest::newRow("2 channels, no delay: untouched") << 2 << 0 << QList<int>{333};
}

void TestAudioRoutes::delayLineShiftsByTheDelay()
{
    QFETCH(int, channels);
    QFETCH(int, delay);
    QFETCH(QList<int>, blocks);

    constexpr int kTotal = 2000;
    const std::vector<float> input = numberedFrames(kTotal, channels);
    std::vector<float> output = input;

    AudioDelayLine line;
    line.configure(channels, delay);
    QCOMPARE(line.channels(), channels);
    QCOMPARE(line.delayFrames(), delay);
    int done = 0;
    // The last block is cut to what remains. With 7, 480, 1000, 0, 3 one round covers 1490 frames,
    // the next 7 and 480 reach 1977, and the 1000 shrinks to 23. A zero block adds nothing, so a
    // row needs at least one positive size or the loop would not end.
    for (int b = 0; done < kTotal; b = (b + 1) % int(blocks.size())) {
        const int frames = std::min(blocks[b], kTotal - done);
        line.process(output.data() + std::size_t(done) * std::size_t(channels), frames);
        done += frames;
    }

    for (int f = 0; f < kTotal; ++f) {
        for (int c = 0; c < channels; ++c) {
            // With a delay of 480, frame 480 must hold input frame 0. Since no input sample is
            // zero, early silence cannot be mistaken for shifted input.
            const float expected = f < delay ? 0.0f : input[std::size_t((f - delay) * channels + c)];
            if (output[std::size_t(f * channels + c)] != expected) {
                QFAIL(qPrintable(QStringLiteral("frame %1 channel %2: %3, expected %4")
                                     .arg(f)
                                     .arg(c)
                                     .arg(double(output[std::size_t(f * channels + c)]))
                                     .arg(double(expected))));
            }
        }
    }
}

void TestAudioRoutes::delayLineClampsItsShape_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("expectedChannels");
    QTest::addColumn<int>("expectedFrames");

    QTest::newRow("0, -5: one channel, no delay") << 0 << -5 << 1 << 0;
    QTest::newRow("32, 10: sixteen channels") << 32 << 10 << 16 << 10;
    QTest::newRow("-3, 0") << -3 << 0 << 1 << 0;
    QTest::newRow("16, 96000") << 16 << 96000 << 16 << 96000;
}

void TestAudioRoutes::delayLineClampsItsShape()
{
    QFETCH(int, channels);
    QFETCH(int, frames);
    QFETCH(int, expectedChannels);
    QFETCH(int, expectedFrames);

    AudioDelayLine line;
    line.configure(channels, frames);
    QCOMPARE(line.channels(), expectedChannels);
    QCOMPARE(line.delayFrames(), expectedFrames);

    // The clamped shape is the one used: a block of the clamped channel count
    // comes out delayed by the clamped delay.
    const int total = expectedFrames + 4;
    // Four frames beyond the delay leave something to compare: with 10 frames of delay, outputs 0
    // to 9 are silent and 10 to 13 repeat inputs 0 to 3.
    const std::vector<float> input = numberedFrames(total, expectedChannels);
    std::vector<float> output = input;
    line.process(output.data(), total);
    const std::size_t width = std::size_t(expectedChannels);
    for (std::size_t i = 0; i < std::size_t(expectedFrames) * width; ++i)
        QCOMPARE(output[i], 0.0f);
    for (std::size_t i = std::size_t(expectedFrames) * width; i < output.size(); ++i)
        QCOMPARE(output[i], input[i - std::size_t(expectedFrames) * width]);
}

void TestAudioRoutes::configureStartsAgainFromSilence()
{
    AudioDelayLine line;
    line.configure(2, 3);
    std::vector<float> block = numberedFrames(5, 2);
    line.process(block.data(), 5);
    // Frames 3 and 4 of the first block are still held; configure drops them.
    line.configure(2, 3);
    std::vector<float> next = numberedFrames(4, 2);
    line.process(next.data(), 4);
    // Three silent frames of two channels, then frame 0 of the new block. Sound left over from the
    // first block would show up in place of the zeros.
    const std::vector<float> expected{0, 0, 0, 0, 0, 0, 1, 2};
    QCOMPARE(next, expected);
    // A null block or a count below 1 leaves the line where it was.
    line.process(nullptr, 4);
    std::vector<float> empty = numberedFrames(1, 2);
    line.process(empty.data(), 0);
    std::vector<float> last = numberedFrames(1, 2);
    line.process(last.data(), 1);
    // The previous block put in four frames and got its frame 0 back, so its frame 1 is due now;
    // had the null call advanced the line, a different frame would appear. The extra parentheses
    // keep the comma in the braces from splitting the macro argument.
    QCOMPARE(last, (std::vector<float>{101, 102}));
}

QTEST_GUILESS_MAIN(TestAudioRoutes)
#include "tst_audioroutes.moc"
