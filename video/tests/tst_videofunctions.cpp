// The video functions of the look (colour correction, adjustment and key) and
// the Mix inputs: the value readers, every function's checks and messages,
// what a call changes and raises, AddInput's Mix kind, the calls sent with a
// Mix number on a manual clock, the preset round trip of what the functions
// set and the picture that comes out.
#include "engine/tests/enginefixture.h"
#include "engine/valuetext.h"
#include "video/cpupictures.h"
#include "video/tests/fakeframesource.h"
#include "video/tests/videocalls.h"
#include "video/videoarea.h"
#include "video/functions/videofunctions.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tolv;
using test::Check;
using test::Desk;
using test::kNoCheck;
using test::kNothing;
using test::Setup;
using test::videoOf;
using test::Rig;

namespace {

// An area after the video area that takes every call sent with Mix 7.
class MixSeven final : public Area {
public:
    QString name() const override { return QStringLiteral("mixseven"); }
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override
    {
        // The number is compared after trimming, so " 7 " is taken as well. For other numbers the
        // empty answer leaves the call to the areas that were installed before this one.
        if (call.mix.trimmed() == QLatin1String("7"))
            return FunctionResult::success(QStringLiteral("taken"));
        return std::nullopt;
    }
};

// Engines made here get the video area, as the application makes them, and
// an area after it.
void installTestAreas()
{
    // The order matters: the video area comes first and MixSeven second.
    // laterAreaSeesMixCallsFirst relies on it, because it expects MixSeven to answer a call for
    // Mix 7 before the video area can refuse it.
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); },
                  [](AreaContext&) { return std::make_unique<MixSeven>(); }});
}

// These three helpers hand out references into the desk's own input, so a row's setup can write
// through them and its check reads what the call left behind.
ColourCorrection& cc(Desk& d, const QUuid& key) { return d.item(key).video.colourCorrection; }
ColourKey& keyOf(Desk& d, const QUuid& key) { return d.item(key).video.key; }
ColourAdjust& adjustOf(Desk& d, const QUuid& key) { return d.item(key).video.adjust; }

using Ch = ColourCorrection::Channels;

} // namespace

class VideoFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void realText_data();
    void realText();
    void readers();
    void colourText_data();
    void colourText();
    void calls_data();
    void calls();
    void emptyInputWithoutPreview();
    void addMixInputs();
    void addInputOtherKindsUnchanged();
    void mixCalls_data();
    void mixCalls();
    void mixTransitionRunsOnTheClock();
    void activeInputFinishesRunningTransition();
    void failingSwitchStillFinishesTransition();
    void laterAreaSeesMixCallsFirst();
    void presetKeepsWhatFunctionsSet();
    void gainShowsInThePicture();
};

// --- value readers --------------------------------------------------------------

void VideoFunctionsTest::realText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "0.25" << true << 0.25;
    QTest::newRow("blanks around") << "  -1 " << true << -1.0;
    // A single comma stands for the decimal point, so "0,25" reads as 0.25 whatever the locale of
    // the machine.
    QTest::newRow("decimal comma") << "0,25" << true << 0.25;
    QTest::newRow("exponent") << "2.5e-1" << true << 0.25;
    // A comma next to a stop, or a second comma, could only be a thousands separator. Such text is
    // refused as a whole instead of being read as 1.0 or 1000.5.
    QTest::newRow("comma and stop") << "1,000.5" << false << 0.0;
    QTest::newRow("two commas") << "1,000,000" << false << 0.0;
    QTest::newRow("infinite") << "inf" << false << 0.0;
    QTest::newRow("not a number") << "nan" << false << 0.0;
    QTest::newRow("word") << "half" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void VideoFunctionsTest::realText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> v = video::parseRealText(text);
    QCOMPARE(v.has_value(), ok);
    // The value is read only for rows that expect one; dereferencing an empty optional would be
    // undefined behaviour.
    if (ok)
        QCOMPARE(*v, value);
}

void VideoFunctionsTest::readers()
{
    // Integers: 32 bits signed, blanks around allowed.
    QCOMPARE(video::parseIntText(QStringLiteral(" 128 ")), std::optional<int>(128));
    // Both ends of the 32-bit range are covered: -2147483648 is the smallest int and is accepted,
    // while 2147483648 is one more than the largest and must be refused, not wrapped.
    QCOMPARE(video::parseIntText(QStringLiteral("-2147483648")), std::optional<int>(INT_MIN));
    QVERIFY(!video::parseIntText(QStringLiteral("2147483648")));
    QVERIFY(!video::parseIntText(QStringLiteral("1.5")));
    QVERIFY(!video::parseIntText(QString()));

    // Property and value: split at the first comma, both trimmed.
    const std::optional<video::PropertyValue> pv = video::splitPropertyValue(QStringLiteral(" Colour , #fff,x "));
    // QVERIFY leaves the test function on failure, which protects the dereferences below. In this
    // text the second comma belongs to the value, so the split gives "Colour" and "#fff,x".
    QVERIFY(pv);
    QCOMPARE(pv->property, QStringLiteral("Colour"));
    QCOMPARE(pv->value, QStringLiteral("#fff,x"));
    QVERIFY(!video::splitPropertyValue(QStringLiteral("Colour")));
    QVERIFY(!video::splitPropertyValue(QString()));
    // A lone comma is still a valid pair with an empty property. The functions therefore get past
    // their format check with such text and answer with an unknown property, as the row "adjust
    // empty property" shows.
    QCOMPARE(video::splitPropertyValue(QStringLiteral(",")).value().property, QString());

    // Truth values; a failure leaves the value alone.
    const std::pair<const char*, bool> truths[] = {{"True", true}, {" on ", true}, {"1", true},
                                                   {"FALSE", false}, {"off", false}, {"0", false}};
    for (const auto& [text, expected] : truths) {
        // The value starts as the opposite of what is expected, so a reader that reports success
        // without writing anything is caught.
        bool value = !expected;
        QVERIFY2(parseBoolText(QLatin1String(text), value), text);
        QCOMPARE(value, expected);
    }
    for (const char* text : {"yes", "", "2", "Onn"}) {
        // Starting from true shows a reader that writes false before it reports the failure.
        bool value = true;
        QVERIFY2(!parseBoolText(QLatin1String(text), value), text);
        QVERIFY(value);
    }

    // The range failure names the function and both bounds as plain decimals.
    double v = 7.0;
    // The value 2.5 is above the upper bound 2. The target keeps its 7.0, so a caller may pass a
    // live field without having it damaged by a refused value.
    const FunctionResult r = video::parseRangedValue(QStringLiteral("2.5"), QStringLiteral("SetCCGainR"), 0, 2, v);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("SetCCGainR must be 0 to 2."));
    QCOMPARE(v, 7.0);
    // The bounds belong to the range: -1 passes for -1 to 1 and is written to v.
    QVERIFY(video::parseRangedValue(QStringLiteral("-1"), QStringLiteral("X"), -1, 1, v).ok);
    QCOMPARE(v, -1.0);
}

void VideoFunctionsTest::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("argb");  // empty: invalid
    QTest::newRow("six digits") << "00ff00" << "#ff00ff00";
    QTest::newRow("hash") << " #00FF00 " << "#ff00ff00";
    // Eight digits are read as alpha, red, green, blue, so "80ff0000" is red with alpha 0x80 and
    // not a colour ending in alpha.
    QTest::newRow("eight digits, alpha first") << "80ff0000" << "#80ff0000";
    QTest::newRow("three digits") << "#f00" << "#ffff0000";
    // The name "green" is the SVG colour with green at 128, not the full 255 that "00ff00" gives.
    QTest::newRow("name") << "green" << "#ff008000";
    // Names as long as a digit form must still be found as names: "yellow" has six characters and
    // "lavender" eight, but neither consists of hex digits.
    QTest::newRow("name of six letters") << "yellow" << "#ffffff00";
    QTest::newRow("name of eight letters") << "lavender" << "#ffe6e6fa";
    QTest::newRow("nonsense") << "nonsense" << "";
    QTest::newRow("five digits") << "12345" << "";
    QTest::newRow("empty") << "" << "";
}

void VideoFunctionsTest::colourText()
{
    QFETCH(QString, text);
    QFETCH(QString, argb);
    const QColor c = video::parseColourText(text);
    // An empty expected text stands for an invalid colour, so one column carries both the verdict
    // and the value.
    QCOMPARE(c.isValid(), !argb.isEmpty());
    if (c.isValid())
        QCOMPARE(c.name(QColor::HexArgb), argb);
}

// --- the functions --------------------------------------------------------------

// Each row: the production change before the call, the call, its answer and
// what it changed. Desk: A on programme, B in preview, C.
void VideoFunctionsTest::calls_data()
{
    test::addVideoCallColumns();
    const auto& row = test::addVideoCallRow;

    // Colour correction.
    row("lift R on the preview input", kNothing, "SetCCLiftR", "", "0.5", "", [](Desk& d) {
        // An empty input means the one in preview, here B. The fourth value follows the other
        // three: with 0.5, 0 and 0 it becomes 0.25, halfway between the largest and the smallest.
        QCOMPARE(cc(d, d.b).lift, (Ch{0.5, 0.0, 0.0, 0.25}));
    });
    row("name in lower case, decimal comma", kNothing, "setccliftr", "", "0,5", "", [](Desk& d) {
        QCOMPARE(cc(d, d.b).lift, (Ch{0.5, 0.0, 0.0, 0.25}));
    });
    row("gamma RGB in upper case", kNothing, "SETCCGAMMARGB", "3", "0.2", "", [](Desk& d) {
        // The text "3" is an input number counted from one, so it reaches C. The one value lands
        // in the three channels and in the fourth value too.
        QCOMPARE(cc(d, d.c).gamma, (Ch{0.2, 0.2, 0.2, 0.2}));
    });
    row("gain Y moves the three channels", kNothing, "SetCCGainY", "-1", "1.5", "", [](Desk& d) {
        // The input text "-1" stands for the programme input, which is A on this desk. All
        // channels started at 1.0, so moving them together gives 1.5 throughout.
        QCOMPARE(cc(d, d.a).gain, (Ch{1.5, 1.5, 1.5, 1.5}));
    });
    row("gain B by title", kNothing, "SetCCGainB", "C", "0", "", [](Desk& d) {
        // Gain starts at 1.0, so taking one channel to 0 leaves 1, 1 and 0. The fourth value
        // becomes 0.5, halfway between 1 and 0, where an average would give 0.67.
        QCOMPARE(cc(d, d.c).gain, (Ch{1.0, 1.0, 0.0, 0.5}));
    });
    row("lift at its bounds", kNothing, "SetCCLiftG", "", "-1", "", [](Desk& d) { QCOMPARE(cc(d, d.b).lift[1], -1.0); });
    row("gain above its range", kNothing, "SetCCGainR", "", "2.5", "SetCCGainR must be 0 to 2.", kNoCheck);
    row("gain below its range", kNothing, "SetCCGainR", "", "-0.5", "SetCCGainR must be 0 to 2.", kNoCheck);
    row("gamma range names the function", kNothing, "SetCCGammaY", "", "1.01", "SetCCGammaY must be -1 to 1.",
        kNoCheck);
    // Both the value and the input are wrong here, and the value's message wins. The row fixes
    // that order; swapping the two checks would answer "Input not found: 99".
    row("value checked before the input", kNothing, "SetCCLiftR", "99", "2", "SetCCLiftR must be -1 to 1.",
        kNoCheck);
    row("input not found", kNothing, "SetCCLiftR", "99", "0.1", "Input not found: 99", kNoCheck);
    // Text that is no number gets the same message as a number outside the range, so callers see
    // one answer for both.
    row("hue that is no number", kNothing, "SetCCHue", "", "warm", "SetCCHue must be -1 to 1.", kNoCheck);
    row("hue", kNothing, "SetCCHue", "", "-0.25", "", [](Desk& d) { QCOMPARE(cc(d, d.b).hue, -0.25); });
    row("saturation", kNothing, "SetCCSaturation", "", "1", "", [](Desk& d) { QCOMPARE(cc(d, d.b).saturation, 1.0); });
    row("saturation infinite", kNothing, "SetCCSaturation", "", "inf", "SetCCSaturation must be -1 to 1.", kNoCheck);
    // Every part of the correction is moved away from neutral, so a reset that forgets one of them
    // fails the neutral check.
    const Setup disabledAndMoved = [](Desk& d) {
        ColourCorrection& c = cc(d, d.b);
        c.enabled = false;
        ColourCorrection::setValue(c.lift, 0, 0.3);
        ColourCorrection::setValue(c.gamma, 4, -0.2);
        ColourCorrection::setValue(c.gain, 3, 1.8);
        c.hue = 0.5;
        c.saturation = -0.5;
    };
    // isNeutral has to hold while the correction is switched off, so it looks at the values and
    // not at the switch. The second line shows that a reset leaves the switch as it was.
    const Check neutralAndDisabled = [](Desk& d) {
        QVERIFY(cc(d, d.b).isNeutral());
        QVERIFY(!cc(d, d.b).enabled);
    };
    // The reset takes no value: the text "ignored" neither fails nor changes the result.
    row("reset keeps the switch", disabledAndMoved, "ColourCorrectionReset", "", "ignored", "", neutralAndDisabled);
    row("reset, American spelling", disabledAndMoved, "ColorCorrectionReset", "", "", "", neutralAndDisabled);
    row("reset of a missing input", kNothing, "ColourCorrectionReset", "Nobody", "", "Input not found: Nobody",
        kNoCheck);
    // Property and value are trimmed and compared without regard to case, so blanks around the
    // comma do no harm.
    row("correction off", kNothing, "SetColourCorrection", "", "enabled , OFF", "", [](Desk& d) {
        QVERIFY(!cc(d, d.b).enabled);
    });
    row("correction on", [](Desk& d) { cc(d, d.b).enabled = false; }, "SetColourCorrection", "", "Enabled,1", "",
        [](Desk& d) { QVERIFY(cc(d, d.b).enabled); });
    // Input 99 does not exist either, yet the answer is about the format: the comma is looked for
    // before the input.
    row("correction without a comma", kNothing, "SetColourCorrection", "99", "Enabled",
        "Value must be \"Enabled,True|False\".", kNoCheck);
    row("correction property", kNothing, "SetColourCorrection", "", "Mode,True",
        "Unknown colour correction property: Mode", kNoCheck);
    // The words for truth values are True, False, On, Off, 1 and 0 in any case; "yes" is not one
    // of them.
    row("correction truth", kNothing, "SetColourCorrection", "", "Enabled,yes", "Enabled must be True or False.",
        kNoCheck);

    // Colour adjustment.
    row("alpha with blanks", kNothing, "SetAlpha", "", " 128 ", "", [](Desk& d) { QCOMPARE(adjustOf(d, d.b).alpha, 128); });
    row("alpha 256", kNothing, "SetAlpha", "", "256", "SetAlpha Value must be 0-255.", kNoCheck);
    row("alpha -1", kNothing, "SetAlpha", "", "-1", "SetAlpha Value must be 0-255.", kNoCheck);
    // The fraction is refused, not rounded, and before the missing input 99 is noticed.
    row("alpha 1.5", kNothing, "SetAlpha", "99", "1.5", "SetAlpha Value must be 0-255.", kNoCheck);
    // The message repeats the property as the caller typed it, here in lower case. Saturation
    // below differs: typed "saturation", it is answered as "Saturation".
    row("adjust red as written", kNothing, "SetColourAdjust", "", "red,300", "red must be -255 to 255.", kNoCheck);
    row("adjust blue", kNothing, "SetColourAdjust", "", "Blue,-255", "", [](Desk& d) {
        QCOMPARE(adjustOf(d, d.b).blue, -255);
    });
    row("adjust saturation 400", kNothing, "SetColourAdjust", "", "Saturation,400", "", [](Desk& d) {
        QCOMPARE(adjustOf(d, d.b).saturation, 400);
    });
    row("adjust saturation 401", kNothing, "SetColourAdjust", "", "saturation,401",
        "Saturation must be -100 to 400.", kNoCheck);
    row("adjust black stretch", kNothing, "SetColourAdjust", "", "blackstretch,256",
        "blackstretch must be 0 to 255.", kNoCheck);
    row("adjust white stretch below black", kNothing, "SetColourAdjust", "", "WhiteStretch,0", "", [](Desk& d) {
        QCOMPARE(adjustOf(d, d.b).whiteStretch, 0);
    });
    row("adjust premultiplied", kNothing, "SetColourAdjust", "", "Premultiplied,on", "", [](Desk& d) {
        QVERIFY(adjustOf(d, d.b).premultiplied);
    });
    row("adjust truth", kNothing, "SetColourAdjust", "", "Rec601To709,yes", "Rec601To709 must be True or False.",
        kNoCheck);
    // One property fills two fields: "16-235" sets the black stretch to 16 and the white stretch
    // to 235.
    row("adjust range", kNothing, "SetColourAdjust", "", "Range,16-235", "", [](Desk& d) {
        QCOMPARE(adjustOf(d, d.b).blackStretch, 16);
        QCOMPARE(adjustOf(d, d.b).whiteStretch, 235);
    });
    // Range is matched as a fixed text, not parsed as two numbers, so blanks around the dash are
    // enough to refuse it.
    row("adjust range with blanks", kNothing, "SetColourAdjust", "", "Range,16 - 235",
        "Range must be 0-255 or 16-235.", kNoCheck);
    // The text ",5" splits into an empty property and "5", so nothing follows the blank after the
    // colon in the message.
    row("adjust empty property", kNothing, "SetColourAdjust", "", ",5", "Unknown colour adjust property: ", kNoCheck);
    row("adjust without a comma", kNothing, "SetColourAdjust", "99", "Red",
        "Value must be \"<Property>,<value>\".", kNoCheck);
    // Together with the row above this fixes the order of the checks: first the comma, then the
    // input, then the property. Here the unknown property "Bogus" is never reported.
    row("adjust input before property", kNothing, "SetColourAdjust", "99", "Bogus,1", "Input not found: 99",
        kNoCheck);
    // All nine fields get values of their own first, so a field that the reset leaves out would
    // break isIdentity.
    row("adjust reset", [](Desk& d) { adjustOf(d, d.b) = ColourAdjust{1, 2, 3, 4, 5, 6, 7, true, true}; },
        "ColourAdjustReset", "", "", "", [](Desk& d) { QVERIFY(adjustOf(d, d.b).isIdentity()); });

    // Colour key.
    const auto keyColour = [](QColor expected) {
        // The expected colour is captured by value because the check runs later, when the table is
        // worked through and this helper's parameter is long gone.
        return Check([expected](Desk& d) { QCOMPARE(keyOf(d, d.b).colour, expected); });
    };
    row("key colour digits", kNothing, "SetColourKey", "", "Colour,00ff00", "", keyColour(QColor(0, 255, 0)));
    row("key colour hash", kNothing, "SetColourKey", "", "colour,#00FF00", "", keyColour(QColor(0, 255, 0)));
    row("key colour name", kNothing, "SetColourKey", "", "Color,green", "", keyColour(QColor(0, 128, 0)));
    // The alpha digits 80 are read but not stored: the key colour comes out as opaque red.
    // QColor's comparison includes alpha, so a kept 0x80 would fail here.
    row("key colour drops alpha", kNothing, "SetColourKey", "", "Colour,80ff0000", "", keyColour(QColor(255, 0, 0)));
    row("key colour nonsense", kNothing, "SetColourKey", "", "Colour,nonsense", "Invalid colour: nonsense", kNoCheck);
    row("key tolerance sets three", kNothing, "SetColourKey", "", "Tolerance,40", "", [](Desk& d) {
        const ColourKey& k = keyOf(d, d.b);
        // The sum of 120 stands for 40 in each of the three channels, given that they all start at
        // 0. Setting a tolerance must not switch the key on either.
        QCOMPARE(k.toleranceR + k.toleranceG + k.toleranceB, 120);
        QVERIFY(!k.enabled);
    });
    // The 9 is put in beforehand so that a refused 256 has something to damage; the runner's check
    // that a failure changes no input then covers it.
    row("key tolerance G range", [](Desk& d) { keyOf(d, d.b).toleranceG = 9; }, "SetColourKey", "",
        "ToleranceG,256", "ToleranceG must be 0 to 255.", kNoCheck);
    row("key chroma range", kNothing, "SetColourKey", "", "Chroma,101", "Chroma must be 0 to 100.", kNoCheck);
    row("key filter amount", kNothing, "SetColourKey", "", "ChromaFilterAmount,100", "", [](Desk& d) {
        QCOMPARE(keyOf(d, d.b).chromaFilterAmount, 100);
    });
    row("key filter truth", kNothing, "SetColourKey", "", "chromafilter,maybe", "chromafilter must be True or False.",
        kNoCheck);
    row("key on", kNothing, "SetColourKey", "", "Enabled,True", "", [](Desk& d) { QVERIFY(keyOf(d, d.b).enabled); });
    row("key level by name", kNothing, "SetColourKey", "", "AntiAliasingLevel,medium", "", [](Desk& d) {
        // The names and the numbers share one scale, with Medium as 1. Choosing a level leaves the
        // separate anti-aliasing switch off.
        QCOMPARE(keyOf(d, d.b).antiAliasingLevel, 1);
        QVERIFY(!keyOf(d, d.b).antiAliasing);
    });
    row("key level by number", kNothing, "SetColourKey", "", "AntiAliasingLevel,2", "", [](Desk& d) {
        QCOMPARE(keyOf(d, d.b).antiAliasingLevel, 2);
    });
    row("key level 3", kNothing, "SetColourKey", "", "AntiAliasingLevel,3",
        "AntiAliasingLevel must be Low, Medium or High.", kNoCheck);
    row("key luma", kNothing, "SetColourKey", "", "lumakey,256", "LumaKey must be 0 to 255.", kNoCheck);
    // The fill input is set beforehand, because a key without one would pass the next two rows
    // even if the call did nothing.
    const Setup filled = [](Desk& d) { keyOf(d, d.b).keyFillInput = d.c; };
    const Check noFill = [](Desk& d) { QVERIFY(keyOf(d, d.b).keyFillInput.isNull()); };
    row("key fill none", filled, "SetColourKey", "", "KeyFillInput,None", "", noFill);
    // An empty value clears the fill input. It does not fall back to the preview input, as an
    // empty input parameter does.
    row("key fill empty", filled, "SetColourKey", "", "KeyFillInput,", "", noFill);
    row("key fill by title", kNothing, "SetColourKey", "", "KeyFillInput,C", "", [](Desk& d) {
        QCOMPARE(keyOf(d, d.b).keyFillInput, d.c);
    });
    // The value "0" resolves to the preview input B, which is also the target of the call, so the
    // input would fill its own key and is refused.
    row("key fill by itself", kNothing, "SetColourKey", "", "KeyFillInput,0", "An input cannot be its own key.",
        kNoCheck);
    row("key fill not found", kNothing, "SetColourKey", "", "KeyFillInput,Nope", "Input not found: Nope", kNoCheck);
    row("key property", kNothing, "SetColourKey", "", "Wrong,1", "Unknown colour key property: Wrong", kNoCheck);
    row("key input before property", kNothing, "SetColourKey", "99", "Wrong,1", "Input not found: 99", kNoCheck);
    row("key without a comma", kNothing, "SetColourKey", "", "Colour", "Value must be \"<Property>,<value>\".",
        kNoCheck);
    row("key reset", [](Desk& d) {
        ColourKey& k = keyOf(d, d.b);
        // Every field gets a value that differs from its reset state, so the check below can tell
        // what was cleared from what was kept.
        k = ColourKey{true, QColor(0, 255, 0), 10, 20, 30, 40, true, 50, true, 2, 30, d.c};
    }, "ColourKeyReset", "", "", "", [](Desk& d) {
        // The reset is partial: the first two values, the 30 and the fill input stay, and the
        // eight values between the colour and the 30 go back to 0 or false.
        QCOMPARE(keyOf(d, d.b), (ColourKey{true, QColor(0, 255, 0), 0, 0, 0, 0, false, 0, false, 0, 30, d.c}));
    });
}

// A success raises the render and state revisions by one each and emits
// stateChanged once; a failure changes no input and raises nothing.
void VideoFunctionsTest::calls()
{
    Desk d;
    test::runVideoCall(d);
}

void VideoFunctionsTest::emptyInputWithoutPreview()
{
    Desk d;
    d.state().preview = QUuid();
    const quint64 state = d.engine.stateRevision();
    // Each value here is valid for its function. That matters because some functions check the
    // value first, and a bad one would hide the message about the empty preview.
    const std::pair<const char*, const char*> calls[] = {
        {"SetCCLiftR", "0.1"}, {"ColourKeyReset", ""}, {"SetColourKey", "Tolerance,0"}, {"SetAlpha", "1"}};
    for (const auto& [function, value] : calls) {
        const FunctionResult r = d.call(QLatin1String(function), QString(), QLatin1String(value));
        QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    }
    // One comparison after the loop covers all four calls, since any of them raising the revision
    // would leave it higher.
    QCOMPARE(d.engine.stateRevision(), state);
}

// --- Mix inputs ---------------------------------------------------------------

void VideoFunctionsTest::addMixInputs()
{
    Settings settings;
    // The automatic options are switched on so that the test can show a Mix input ignores them;
    // with the defaults the flags checked below might be off anyway.
    settings.options.autoPlayActive = true;
    settings.options.autoPausePreview = true;
    settings.audio.autoMixing = true;
    Rig rig(settings);
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    const quint64 render = rig.engine.renderRevision();
    const quint64 stateBefore = rig.engine.stateRevision();

    // The first input of an empty production goes to programme and preview.
    QVERIFY(rig.engine.dispatch(QStringLiteral("addinput"), QString(), QStringLiteral(" mix |ignored")).ok);
    QCOMPARE(rig.engine.renderRevision(), render + 1);
    QCOMPARE(rig.engine.stateRevision(), stateBefore + 1);
    // This is a copy on purpose: the list of inputs grows further down, and a reference into it
    // could dangle.
    const InputItem first = rig.state().inputs.at(0);
    QCOMPARE(first.type, InputType::Mix);
    // The title is one above the Mix number: Mix 1 is titled "Mix2", and the fifteenth ends up as
    // "Mix16".
    QCOMPARE(first.title, QStringLiteral("Mix2"));
    QCOMPARE(rig.engine.lastAddedKey(), first.key);
    QCOMPARE(rig.state().program, first.key);
    QCOMPARE(rig.state().preview, first.key);
    QVERIFY(!first.autoPlay && !first.autoRestart && !first.autoPause && !first.audioAuto);
    QCOMPARE(first.video, InputVideo());
    QCOMPARE(inputs.size(), 1);

    // An input of another kind goes in between to show that titles count Mix inputs only: the next
    // one is still "Mix3".
    rig.add(QStringLiteral("Camera"));
    // The loop adds 14 inputs, titled Mix3 to Mix16. With the first one that makes 15, the highest
    // number allowed.
    for (int n = 3; n <= 16; ++n) {
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix")).ok);
        QCOMPARE(rig.state().inputs.last().title, QStringLiteral("Mix%1").arg(n));
    }
    QCOMPARE(rig.state().program, first.key);

    // The sixteenth is refused and changes nothing.
    const qsizetype count = rig.state().inputs.size();
    const quint64 state = rig.engine.stateRevision();
    const FunctionResult refused = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix"));
    QCOMPARE(refused.message, QStringLiteral("At most 15 Mix inputs."));
    QVERIFY(!refused.ok);
    QCOMPARE(rig.state().inputs.size(), count);
    QCOMPARE(rig.engine.stateRevision(), state);
}

void VideoFunctionsTest::addInputOtherKindsUnchanged()
{
    Rig rig;
    const FunctionResult colour = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|ff0000"));
    QVERIFY2(colour.ok, qPrintable(colour.message));
    QCOMPARE(rig.state().inputs.last().type, InputType::Colour);
    QVERIFY(rig.state().inputs.last().autoPlay);
    // The kind is compared as a whole word, so "Mixer" is not taken for "Mix" plus some extra
    // text.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Mixer")).message,
             QStringLiteral("Input type not supported yet: Mixer"));
}

// A production of A, B, C, then Mix input M (Mix 1, input 4) whose preview is
// B and active input A.
struct MixDesk : Desk {
    QUuid m;
    MixDesk()
    {
        // The Mix input is added last, so the keys a, b and c keep the numbers 1 to 3 and M
        // becomes input 4. The rows of mixCalls_data depend on these numbers.
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix"));
        m = engine.lastAddedKey();
        // The two sides are written straight into the state, without a call, so no transition is
        // started and every test begins with the same pair.
        item(m).video.mixPreview = b;
        item(m).video.mixActive = a;
    }
    // Calls go to M unless a test names another Mix, since mixText defaults to "1". Pass "0" to
    // reach the main switcher instead.
    FunctionResult mix(const QString& function, const QString& input = QString(), const QString& value = QString(),
                       const QString& duration = QString(), const QString& mixText = QStringLiteral("1"))
    {
        return engine.dispatch(function, input, value, duration, QString(), mixText);
    }
    InputVideo& video() { return item(m).video; }
    // Running transitions belong to the video area and not to the input. Comparing InputVideo
    // alone would therefore miss one that was started by mistake.
    QList<MixTransition>& transitions() { return engine.area<video::VideoArea>()->mixTransitions(); }
};

using MixCheck = std::function<void(MixDesk&)>;
// QTest stores table cells as QVariant, so the function type must be known to the meta-type system
// before it can be used in addColumn and QFETCH.
Q_DECLARE_METATYPE(MixCheck)

void VideoFunctionsTest::mixCalls_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("mix");
    QTest::addColumn<QString>("message");  // empty: success
    QTest::addColumn<MixCheck>("check");
    const MixCheck none = [](MixDesk&) {};
    const auto shows = [](int preview, int active) {
        // The sides are compared as input numbers, which keeps the rows short: A is 1, B is 2, C
        // is 3 and M is 4. The numbers are captured by value because the check outlives this
        // helper.
        return MixCheck([preview, active](MixDesk& d) {
            QCOMPARE(d.engine.numberOf(d.video().mixPreview), preview);
            QCOMPARE(d.engine.numberOf(d.video().mixActive), active);
            QVERIFY(d.transitions().isEmpty());
        });
    };

    QTest::newRow("preview") << "previewinput" << "3" << "" << "" << "1" << "" << shows(3, 1);
    // ActiveInput replaces only the active side; the preview stays at 2. The number of the Mix may
    // have blanks around it.
    QTest::newRow("active") << "ActiveInput" << "C" << "" << "" << " 1 " << "" << shows(2, 3);
    // CutDirect leaves the preview alone, so B ends up on both sides. Cut without an input swaps
    // them instead and gives 1 and 2.
    QTest::newRow("cut direct") << "CutDirect" << "2" << "" << "" << "1" << "" << shows(2, 2);
    QTest::newRow("active needs an input") << "ActiveInput" << "" << "" << "" << "1"
                                           << "Input parameter is required." << none;
    QTest::newRow("cut to the preview") << "Cut" << "" << "" << "" << "1" << "" << shows(1, 2);
    // Input 4 is M, the Mix that the call is sent to.
    QTest::newRow("cut to itself") << "Cut" << "4" << "" << "" << "1" << "A Mix cannot show itself." << none;
    QTest::newRow("cut to nobody") << "Cut" << "9" << "" << "" << "1" << "Input not found: 9" << none;
    // Without a duration the Mix's own is used, 500 ms here. The transition is only recorded: the
    // active input stays A until the clock reaches the end.
    QTest::newRow("fade without duration") << "fade" << "3" << "" << "" << "1" << ""
                                           << MixCheck([](MixDesk& d) {
                                                  QCOMPARE(d.transitions().size(), 1);
                                                  const MixTransition& t = d.transitions().first();
                                                  QCOMPARE(t.effect, QStringLiteral("Fade"));
                                                  QCOMPARE(t.duration, 500);
                                                  QCOMPARE(t.base, d.a);
                                                  QCOMPARE(t.target, d.c);
                                                  QCOMPARE(d.video().mixActive, d.a);
                                              });
    // A duration of 0 finishes within the call, so the sides are already swapped and no transition
    // is left in the list.
    QTest::newRow("merge with zero duration") << "Merge" << "" << "" << "0" << "1" << "" << shows(1, 2);
    QTest::newRow("bad duration") << "Wipe" << "" << "" << "soon" << "1"
                                  << "Duration must be a number of milliseconds." << none;
    // The outcome depends on mixCalls setting the Mix's duration to 0 for this function name.
    // Without that the transition would still be running and A would still be active.
    QTest::newRow("transition button with duration 0") << "Transition1" << "" << "" << "" << "1" << ""
                                                       << MixCheck([](MixDesk& d) {
                                                              // mixDuration was set to 0 first (see mixCalls)
                                                              QCOMPARE(d.video().mixActive, d.b);
                                                          });
    QTest::newRow("stinger") << "Stinger1" << "" << "" << "" << "1"
                             << "Function Stinger1 is not available for Mix inputs." << none;
    QTest::newRow("other function") << "SetCCGainR" << "" << "0.5" << "" << "1"
                                    << "Function SetCCGainR is not available for Mix inputs." << none;
    // The effect is trimmed and matched without regard to case, but stored in its proper spelling,
    // "CubeZoom".
    QTest::newRow("effect") << "SetTransitionEffect1" << "" << " cubezoom " << "" << "1" << ""
                            << MixCheck([](MixDesk& d) { QCOMPARE(d.video().mixEffect, QStringLiteral("CubeZoom")); });
    QTest::newRow("stinger effect") << "SetTransitionEffect1" << "" << "Stinger2" << "" << "1"
                                    << "Unknown transition effect: Stinger2" << none;
    // The message quotes the value untrimmed, which is why it has two blanks after the colon.
    QTest::newRow("no effect") << "SetTransitionEffect1" << "" << " Dissolve" << "" << "1"
                               << "Unknown transition effect:  Dissolve" << none;
    QTest::newRow("duration") << "SetTransitionDuration1" << "" << "0" << "" << "1" << ""
                              << MixCheck([](MixDesk& d) { QCOMPARE(d.video().mixDuration, 0); });
    QTest::newRow("negative duration") << "SetTransitionDuration1" << "" << "-5" << "" << "1"
                                       << "Value must be a duration in milliseconds." << none;
    // Only the text "0" means the main switcher. "00" is also zero as a number, but it is refused
    // rather than sent there.
    QTest::newRow("two zeros") << "Cut" << "" << "" << "" << "00"
                               << "Mix must be 0 (main) or the number of a Mix input (1-15)." << none;
    QTest::newRow("no number") << "Cut" << "" << "" << "" << "two"
                               << "Mix must be 0 (main) or the number of a Mix input (1-15)." << none;
    QTest::newRow("second Mix") << "Cut" << "" << "" << "" << "2" << "Mix 2 not found." << none;
    // A number above 15 is not treated as malformed: it gets the same "not found" answer as a Mix
    // that has not been added.
    QTest::newRow("Mix 16") << "Cut" << "" << "" << "" << "16" << "Mix 16 not found." << none;
}

void VideoFunctionsTest::mixCalls()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, duration);
    QFETCH(QString, mix);
    QFETCH(QString, message);
    QFETCH(MixCheck, check);

    MixDesk d;
    // This happens before the snapshot and the revisions are taken, so the preparation is not
    // counted as a change made by the call.
    if (function == QLatin1String("Transition1"))
        d.video().mixDuration = 0;
    const QList<InputVideo> before = videoOf(d);
    const quint64 render = d.engine.renderRevision();
    const quint64 state = d.engine.stateRevision();
    const FunctionResult r = d.mix(function, input, value, duration, mix);
    const bool ok = message.isEmpty();
    QCOMPARE(r.message, ok ? successMessage() : message);
    QCOMPARE(r.ok, ok);
    // One call raises each revision by exactly one, even when it moves both sides of the Mix; a
    // refused call raises neither.
    QCOMPARE(d.engine.renderRevision(), render + (ok ? 1 : 0));
    QCOMPARE(d.engine.stateRevision(), state + (ok ? 1 : 0));
    if (ok) {
        check(d);
    } else {
        // A refusal must leave every input as it was, and the transition list, which is kept
        // outside the inputs, must stay empty too.
        QCOMPARE(videoOf(d), before);
        QVERIFY(d.transitions().isEmpty());
    }
    // The main switcher is never touched.
    QCOMPARE(d.state().program, d.a);
    QCOMPARE(d.state().preview, d.b);
}

void VideoFunctionsTest::mixTransitionRunsOnTheClock()
{
    MixDesk d;
    d.clock->set(1000);
    QVERIFY(d.mix(QStringLiteral("Transition1"), QString(), QString()).ok);  // Fade, 500 ms, to B

    // The transition started at 1000 and lasts 500 ms, so at 1250 it has run 250 of 500, a
    // progress of 0.5.
    d.tickAt(1250);
    Scene scene = d.engine.programScene();
    // The Mix is listed in the scene although the programme shows A and not M.
    QCOMPARE(scene.mixes.size(), 1);
    QCOMPARE(scene.mixes[0].base, d.a);
    QCOMPARE(scene.mixes[0].target, d.b);
    QCOMPARE(scene.mixes[0].progress, 0.5);
    QCOMPARE(scene.mixes[0].effect, QStringLiteral("Fade"));
    QCOMPARE(d.video().mixActive, d.a);

    // The spy is created after the start of the transition, so the single signal counted below
    // comes from its end.
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    // At 1500 exactly 500 ms have passed, and reaching the duration already counts as finished.
    // The sides swap: B becomes active and A goes to the preview.
    d.tickAt(1500);
    QCOMPARE(d.video().mixActive, d.b);
    QCOMPARE(d.video().mixPreview, d.a);
    QCOMPARE(inputs.size(), 1);
    scene = d.engine.programScene();
    QCOMPARE(scene.mixes[0].base, d.b);
    // An empty target tells the reader of the scene that only the base is to be drawn.
    QVERIFY(scene.mixes[0].target.isNull());
}

void VideoFunctionsTest::activeInputFinishesRunningTransition()
{
    MixDesk d;
    QVERIFY(d.mix(QStringLiteral("Fade"), QStringLiteral("3"), QString(), QStringLiteral("1000")).ok);
    // The fade to C is completed first, which makes C active and puts A in the preview. Then B
    // replaces C. Without that first step the preview would still be B.
    QVERIFY(d.mix(QStringLiteral("ActiveInput"), QStringLiteral("2")).ok);
    QVERIFY(d.transitions().isEmpty());
    QCOMPARE(d.video().mixActive, d.b);
    QCOMPARE(d.video().mixPreview, d.a);  // the finished transition's base
}

void VideoFunctionsTest::failingSwitchStillFinishesTransition()
{
    MixDesk d;
    QVERIFY(d.mix(QStringLiteral("Fade"), QStringLiteral("3"), QString(), QStringLiteral("1000")).ok);
    // The revision is read after the fade has started, so the difference below belongs to the
    // failing call alone.
    const quint64 state = d.engine.stateRevision();
    const FunctionResult r = d.mix(QStringLiteral("Cut"), QStringLiteral("4"));
    QCOMPARE(r.message, QStringLiteral("A Mix cannot show itself."));
    QVERIFY(d.transitions().isEmpty());
    // The cut is refused, yet C is active: the running fade was brought to its end before the
    // target was checked.
    QCOMPARE(d.video().mixActive, d.c);
    // What changed is reported, so readers of the state see it.
    QCOMPARE(d.engine.stateRevision(), state + 1);

    // A Mix preview that was removed is no preview.
    d.video().mixPreview = QUuid::createUuid();
    QCOMPARE(d.mix(QStringLiteral("Fade")).message, QStringLiteral("No input in the Mix Preview."));
}

void VideoFunctionsTest::laterAreaSeesMixCallsFirst()
{
    MixDesk d;
    // The video area would answer "Mix 7 not found." here, as only Mix 1 exists. Getting "taken"
    // proves that the area installed later was asked first.
    QCOMPARE(d.mix(QStringLiteral("Cut"), QString(), QString(), QString(), QStringLiteral("7")).message,
             QStringLiteral("taken"));
    QCOMPARE(d.mix(QStringLiteral("Cut"), QString(), QString(), QString(), QStringLiteral("6")).message,
             QStringLiteral("Mix 6 not found."));
    // Mix "0" and an empty Mix are the main switcher's.
    QVERIFY(d.mix(QStringLiteral("Cut"), QString(), QString(), QString(), QStringLiteral(" 0")).ok);
    // The main Cut brought its preview B to the programme, so the call went past the Mix handling.
    QCOMPARE(d.state().program, d.b);
}

// --- presets and pictures -----------------------------------------------------------

void VideoFunctionsTest::presetKeepsWhatFunctionsSet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("look.zevo"));

    MixDesk d;
    // Each entry holds function, input and value, and all of them go to input 2, which is B.
    // Together they move the correction, the adjustment and the key away from their defaults.
    const QStringList calls[] = {
        {"SetCCLiftR", "2", "0.5"}, {"SetCCGammaY", "2", "-0.3"}, {"SetCCGainRGB", "2", "1.25"},
        {"SetCCHue", "2", "0.1"}, {"SetColourCorrection", "2", "Enabled,False"}, {"SetAlpha", "2", "200"},
        {"SetColourAdjust", "2", "Range,16-235"}, {"SetColourAdjust", "2", "Red,-40"},
        {"SetColourKey", "2", "Colour,00ff00"}, {"SetColourKey", "2", "Tolerance,40"},
        {"SetColourKey", "2", "AntiAliasingLevel,High"}, {"SetColourKey", "2", "KeyFillInput,3"},
        {"SetColourKey", "2", "Enabled,On"},
    };
    for (const QStringList& c : calls)
        QVERIFY2(d.call(c[0], c[1], c[2]).ok, qPrintable(c.join(QLatin1Char(' '))));
    QVERIFY(d.mix(QStringLiteral("SetTransitionEffect1"), QString(), QStringLiteral("Wipe")).ok);
    QVERIFY(d.engine.savePreset(file).ok);

    Rig opened;
    QVERIFY(opened.engine.openPreset(file, Origin::External).ok);
    // The sizes are compared first because the loop uses the same index in both lists, and
    // QList::at must not go past the end.
    QCOMPARE(opened.state().inputs.size(), d.state().inputs.size());
    for (qsizetype i = 0; i < d.state().inputs.size(); ++i) {
        const InputVideo& got = opened.state().inputs.at(i).video;
        const InputVideo& want = d.state().inputs.at(i).video;
        QCOMPARE(got.colourCorrection, want.colourCorrection);
        QCOMPARE(got.adjust, want.adjust);
        QCOMPARE(got.key, want.key);
        QCOMPARE(got.mixEffect, want.mixEffect);
        // The Mix sides are stored as keys, so this holds only if the inputs keep their keys when
        // the preset is opened.
        QCOMPARE(got.mixActive, want.mixActive);
    }
    // The loop would also pass if both sides were empty; this line makes sure that the fill input
    // really is C.
    QCOMPARE(opened.state().inputs.at(1).video.key.keyFillInput, d.c);
    QCOMPARE(opened.state().inputs.at(3).type, InputType::Mix);
}

// A red input with the red gain at 0.5 is drawn about half red.
void VideoFunctionsTest::gainShowsInThePicture()
{
    Desk d;
    // "-1" addresses the programme input, so the gain lands on A, which is the base of the scene
    // taken next.
    QVERIFY(d.call(QStringLiteral("SetCCGainR"), QStringLiteral("-1"), QStringLiteral("0.5")).ok);
    const Scene scene = d.engine.programScene();
    QCOMPARE(scene.base, d.a);

    test::FakeFrameSource frames;
    const QSize size(64, 36);
    frames.set(d.a, test::solid(size, Qt::red));
    video::CpuPictures pictures(frames);
    const QImage* picture = pictures.picture(d.a, scene.looks, scene.mirrored, size);
    QVERIFY(picture);
    // Full red at gain 0.5 is 255 * 0.5 = 127.5. The tolerance of 1 lets it come out as 127 or
    // 128, so the test does not depend on the rounding.
    COMPARE_PIXEL_WITHIN(picture->pixel(32, 18), qRgb(128, 0, 0), 1);
}

// No GUI application is created: QColor and QImage work without one, so the test also runs on
// machines without a display.
QTEST_GUILESS_MAIN(VideoFunctionsTest)
#include "tst_videofunctions.moc"
