// The effect functions: every check and message, which of a bad input and a
// bad value is reported, what a call changes and raises, the file test of an
// effect's File, a LUT effect in the programme picture, switched-off effects
// that cost no pixel pass, and the preset round trip of what they set.
#include "engine/tests/enginefixture.h"
#include "platform/files.h"
#include "video/cpupictures.h"
#include "video/lut.h"
#include "video/tests/fakeframesource.h"
#include "video/tests/videocalls.h"
#include "video/videoarea.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

using namespace tolv;
using test::Check;
using test::Desk;
using test::kNoCheck;
using test::kNothing;
using test::Rig;
using test::Setup;
using test::videoOf;

namespace {

// Must run before the first Desk is built, since what is registered here is a factory and not an
// area: it gets a context and returns a new VideoArea owned by the caller.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

// B is the preview input, the target of calls with an empty Input.
QList<InputEffect>& effects(Desk& d)
{
    // Returns the live list, not a copy. Setups write through it directly, without the checks of a
    // function call, and the checks after a call read the same list.
    return d.item(d.b).video.effects;
}

// An effect told apart from the others by its name.
InputEffect named(const QString& name, InputEffectType type = InputEffectType::GaussianBlur)
{
    InputEffect e(type);
    e.name = name;
    return e;
}

// Keeps the list's order, so comparing two name lists checks count and order in one step.
QStringList namesOf(const QList<InputEffect>& list)
{
    QStringList names;
    for (const InputEffect& e : list)
        names.append(e.name);
    return names;
}

// B holds effects "e1" to "e<n>".
Setup withEffects(int n)
{
    // The count is captured by value because the setup runs long after this function has returned.
    // Names count from 1 like the effect numbers in the calls, so "e1" sits at index 0 and is
    // effect 1.
    return [n](Desk& d) {
        for (int i = 1; i <= n; ++i)
            effects(d).append(named(QStringLiteral("e%1").arg(i)));
    };
}

Check namesAre(const QStringList& expected)
{
    // A failing QCOMPARE leaves only this lambda, but Qt Test still records the failure against
    // the running row.
    return [expected](Desk& d) { QCOMPARE(namesOf(effects(d)), expected); };
}

// A .cube table of size 2 that turns every colour into its complement.
QByteArray invertingCube()
{
    QByteArray text = "LUT_3D_SIZE 2\n";
    // Red runs fastest in a .cube table and blue slowest, so red has to be the inner loop. The
    // first line, for black, is "1 1 1"; the second, for pure red, is "0 1 1", which is cyan. With
    // two points per axis, everything between is interpolated along a straight line from 1 to 0.
    for (int b = 0; b < 2; ++b) {
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < 2; ++r)
                text += QByteArray::number(1 - r) + ' ' + QByteArray::number(1 - g) + ' ' + QByteArray::number(1 - b)
                    + '\n';
        }
    }
    return text;
}

QTemporaryDir& files()
{
    // Made at the first call and deleted with its contents at program exit. There is a single
    // instance, so the paths put into the data rows are those of the files initTestCase made.
    static QTemporaryDir dir;
    return dir;
}

QString fileAt(const char* name)
{
    // Only builds the path and does not look at the disk; the row for "missing.cube" relies on
    // that.
    return files().filePath(QLatin1String(name));
}

} // namespace

// Tests the effect functions through calls by name, on a Desk that each test function builds anew,
// so no production state passes from one to the next. What they share is the temporary folder
// filled by initTestCase. The larger tests follow the effects further, into the programme scene,
// through CpuPictures to pixels, and through a saved preset into a second engine.
class EffectFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Qt Test knows this name and runs it once before the test functions; if it fails, none of
    // them runs.
    void initTestCase();
    // Tied to calls() by the suffix _data: Qt Test runs it first and then calls() once for each
    // row it added.
    void calls_data();
    void calls();
    void thirtyTwoEffects();
    void lutShowsInTheProgramme();
    void switchedOffEffectsCostNothing();
    void presetKeepsEffects();
};

// Prepares one usable table and two paths that exist without being regular files, a folder and a
// named pipe. A plain blocking open of the pipe for reading would wait for a writer that never
// comes, so a file test that simply opened the path would hang here.
void EffectFunctionsTest::initTestCase()
{
    QVERIFY(files().isValid());
    QFile lut(fileAt("invert.cube"));
    QVERIFY(lut.open(QIODevice::WriteOnly));
    lut.write(invertingCube());
    // Closing flushes the buffered text, so later readers find the whole table.
    lut.close();
    QVERIFY(QDir(files().path()).mkdir(QStringLiteral("folder")));
    // mkfifo wants the path as bytes in the file system's encoding and returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(fileAt("pipe")).constData(), 0600), 0);
}

// Each row: the production change before the call, the call, its answer and
// what it changed. Desk: A on programme, B in preview, C.
void EffectFunctionsTest::calls_data()
{
    // The columns have to exist before the first row is added.
    test::addVideoCallColumns();
    const auto& row = test::addVideoCallRow;
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    const QString noSuchFile = QStringLiteral("/nonexistent/mask.png");

    // AddInputEffect.
    row("add blur in lower case", kNothing, "AddInputEffect", "", text(" blur "), "", [](Desk& d) {
        // Blanks around the type and its letter case don't matter, and "blur" is enough for
        // GaussianBlur. The name comes from the type, not from the text as typed.
        QCOMPARE(effects(d).size(), 1);
        const InputEffect& e = effects(d).first();
        QCOMPARE(e.type, InputEffectType::GaussianBlur);
        QCOMPARE(e.name, QStringLiteral("Gaussian Blur"));
        QVERIFY(e.enabled);
        // A blur starts at 0.1, while the rows below show a mask and a LUT starting at 1.
        QCOMPARE(e.strength, 0.1);
        QCOMPARE(e.file, QString());
        // QRectF only serves to compare four numbers at once here: its width and height carry X2
        // and Y2. The default crop is the whole picture.
        QCOMPARE(QRectF(e.cropX1, e.cropY1, e.cropX2, e.cropY2), QRectF(0, 0, 1, 1));
    });
    // Adding takes an absolute path whose file is not there, while SetInputEffect refuses one. The
    // one effect already present shows that a new effect goes to the end of the list.
    row("add a mask whose file does not exist", withEffects(1), "AddInputEffect", "",
        QStringLiteral("Mask, ") + noSuchFile, "", [noSuchFile](Desk& d) {
            QCOMPARE(effects(d).size(), 2);
            const InputEffect& e = effects(d).last();
            QCOMPARE(e.type, InputEffectType::AlphaMask);
            QCOMPARE(e.name, QStringLiteral("Alpha Mask"));
            QCOMPARE(e.strength, 1.0);
            QCOMPARE(e.file, noSuchFile);
        });
    // Blanks inside the type are ignored too. Input "3" is C, as input numbers count from 1.
    row("add a LUT by a name with blanks", kNothing, "AddInputEffect", "3", text("l u t"), "", [](Desk& d) {
        QCOMPARE(d.item(d.c).video.effects.first().name, QStringLiteral("LUT"));
        QCOMPARE(d.item(d.c).video.effects.first().strength, 1.0);
    });
    // A relative path is stored in full, resolved against the documents folder.
    row("add with a relative file", kNothing, "AddInputEffect", "", text("LUT,looks/warm.cube"), "", [](Desk& d) {
        QCOMPARE(effects(d).first().file, platform::files::documentsFolder() + QStringLiteral("/looks/warm.cube"));
    });
    // The escape \x takes every hex digit that follows, so the letter after it must not be one:
    // "\x01z" ends at the z, but "\x01b" would be a single character. The message repeats the text
    // as it was given.
    row("add with a file text that names no file", kNothing, "AddInputEffect", "", QStringLiteral("LUT,a\x01z"),
        "File not found: a\x01z", kNoCheck);
    row("add an unknown type", kNothing, "AddInputEffect", "", text("Sharpen"),
        "Effect must be GaussianBlur, LUT or AlphaMask.", kNoCheck);
    row("add without a type", kNothing, "AddInputEffect", "", text(",x.cube"),
        "Effect must be GaussianBlur, LUT or AlphaMask.", kNoCheck);
    // Type and input are both wrong; the message shows that the type is checked first.
    row("add checks the type before the input", kNothing, "AddInputEffect", "99", text("Sharpen"),
        "Effect must be GaussianBlur, LUT or AlphaMask.", kNoCheck);
    row("add to a missing input", kNothing, "AddInputEffect", "99", text("Blur"), "Input not found: 99", kNoCheck);

    // The numbered switches and strengths.
    row("effect 3 on with two", withEffects(2), "Effect3On", "", QString(), "Input has no effect 3.", kNoCheck);
    row("effect 1 toggles", withEffects(1), "Effect1", "", text("ignored"), "",
        [](Desk& d) { QVERIFY(!effects(d).first().enabled); });
    // The first toggle is part of the setup, so the call under test is the second one and has to
    // bring the effect back on.
    row(
        "effect 1 toggled twice",
        [](Desk& d) {
            withEffects(1)(d);
            QVERIFY(d.call(QStringLiteral("Effect1")).ok);
        },
        "effect1", "", QString(), "", [](Desk& d) { QVERIFY(effects(d).first().enabled); });
    row("effect 4 off", withEffects(4), "Effect4Off", "", QString(), "", [](Desk& d) {
        // Effect 4 is index 3. Its neighbour is checked as well, to catch a switch that reaches
        // the wrong effect.
        QCOMPARE(effects(d).at(3).enabled, false);
        QCOMPARE(effects(d).at(2).enabled, true);
    });
    row(
        "effect 2 on",
        [](Desk& d) {
            withEffects(2)(d);
            // Effects start switched on, so without this line the call would have nothing to
            // change.
            effects(d)[1].enabled = false;
        },
        "EFFECT2ON", "", QString(), "", [](Desk& d) { QVERIFY(effects(d).at(1).enabled); });
    row("effect 1 of a missing input", kNothing, "Effect1", "Nobody", QString(), "Input not found: Nobody", kNoCheck);
    row("strength with a decimal comma", withEffects(2), "SetEffect2Strength", "", text("0,5"), "",
        [](Desk& d) { QCOMPARE(effects(d).at(1).strength, 0.5); });
    // Strength and input are both wrong, and the strength is reported.
    row("strength checked before the input", kNothing, "SetEffect2Strength", "99", text("1.5"),
        "Strength must be 0 to 1.", kNoCheck);
    row("strength no number", withEffects(2), "SetEffect1Strength", "", text("half"), "Strength must be 0 to 1.",
        kNoCheck);
    row("strength of a missing effect", kNothing, "SetEffect1Strength", "", text("1"), "Input has no effect 1.",
        kNoCheck);

    // RemoveInputEffect.
    row("remove the second", withEffects(3), "RemoveInputEffect", "", text(" 2 "), "", namesAre({"e1", "e3"}));
    row("remove 0", withEffects(3), "RemoveInputEffect", "", text("0"), "Input has no effect 0.", kNoCheck);
    row("remove past the end", withEffects(3), "RemoveInputEffect", "", text("4"), "Input has no effect 4.", kNoCheck);
    // The value is not a number and the input does not exist; the form of the value is checked
    // first.
    row("remove by a word", withEffects(3), "RemoveInputEffect", "99", text("top"),
        "Value must be the effect number (1 = top of the list).", kNoCheck);

    // MoveInputEffect.
    const char* moveMessage = "Value must be \"<n>,Up|Down|<position>\".";
    // A move past either end succeeds and leaves the order as it was, here at the bottom and in
    // the next row at the top.
    row("move the last down", withEffects(3), "MoveInputEffect", "", text("3,Down"), "", namesAre({"e1", "e2", "e3"}));
    row("move the top up", withEffects(3), "MoveInputEffect", "", text("1,up"), "", namesAre({"e1", "e2", "e3"}));
    row("move the last up", withEffects(3), "MoveInputEffect", "", text("3, UP "), "", namesAre({"e1", "e3", "e2"}));
    // A position beyond the list is brought to its nearest end: with three effects 99 becomes 3,
    // so e1 goes last, and in the next row -5 becomes 1, so e3 goes first.
    row("move the first to 99", withEffects(3), "MoveInputEffect", "", text("1,99"), "", namesAre({"e2", "e3", "e1"}));
    row("move to -5", withEffects(3), "MoveInputEffect", "", text("3,-5"), "", namesAre({"e3", "e1", "e2"}));
    row("move left", withEffects(3), "MoveInputEffect", "", text("1,Left"), moveMessage, kNoCheck);
    row("move without a comma", withEffects(3), "MoveInputEffect", "99", text("1"), moveMessage, kNoCheck);
    row("move a word", withEffects(3), "MoveInputEffect", "", text("first,Down"), moveMessage, kNoCheck);
    // Both parts are wrong: there is no effect 4 and "Left" is no direction. The missing effect is
    // reported, whereas "1,Left" above gets the message about the form.
    row("move a missing effect", withEffects(3), "MoveInputEffect", "", text("4,Left"), "Input has no effect 4.",
        kNoCheck);

    // SetInputEffect.
    const char* setMessage = "Value must be \"<n>,<Property>,<value>\".";
    // The second comma is there, so the value counts as given but empty. Without that comma, as in
    // "1,Name" below, the form itself is wrong.
    row("set an empty name", withEffects(1), "SetInputEffect", "", text("1,Name,"), "Name must not be empty.",
        kNoCheck);
    // Only the first two commas separate; the rest is the value, commas included, with the blanks
    // around it removed.
    row("set a name with commas", withEffects(1), "SetInputEffect", "", text("1,name, warm, soft "), "",
        namesAre({"warm, soft"}));
    row("set enabled in upper case", withEffects(1), "SetInputEffect", "", text("1,ENABLED,off"), "",
        [](Desk& d) { QVERIFY(!effects(d).first().enabled); });
    row("set enabled to a word", withEffects(1), "SetInputEffect", "", text("1,Enabled,no"),
        "Enabled must be True or False.", kNoCheck);
    // The value is all that follows the second comma, "0,25", and its comma is then read as a
    // decimal comma, giving 0.25.
    row("set strength", withEffects(1), "SetInputEffect", "", text("1,Strength,0,25"), "",
        [](Desk& d) { QCOMPARE(effects(d).first().strength, 0.25); });
    row("set strength 2", withEffects(1), "SetInputEffect", "", text("1,strength,2"), "Strength must be 0 to 1.",
        kNoCheck);
    row("set crop Y1", withEffects(1), "SetInputEffect", "", text("1,CropY1,0.75"), "",
        [](Desk& d) { QCOMPARE(effects(d).first().cropY1, 0.75); });
    // Each crop edge is checked by itself against 0 to 1 and not against the opposite edge, so X2
    // may end up below X1 and X1 stays as it was.
    row(
        "set crop X2 below X1",
        [](Desk& d) {
            withEffects(1)(d);
            effects(d)[0].cropX1 = 0.5;
        },
        "SetInputEffect", "", text("1,CropX2,0.25"), "",
        [](Desk& d) {
            QCOMPARE(effects(d).first().cropX1, 0.5);
            QCOMPARE(effects(d).first().cropX2, 0.25);
        });
    // The message names the property in the letter case of the call, not in that of the documented
    // name.
    row("set crop as written", withEffects(1), "SetInputEffect", "", text("1,cropx2,2"), "cropx2 must be 0 to 1.",
        kNoCheck);
    row("set an unknown property", withEffects(1), "SetInputEffect", "", text("1,Opacity,1"),
        "Unknown effect property: Opacity", kNoCheck);
    row("set without a value", withEffects(1), "SetInputEffect", "", text("1,Name"), setMessage, kNoCheck);
    row("set with an empty rest", withEffects(1), "SetInputEffect", "", text("1,"), setMessage, kNoCheck);
    row("set a number that is none", withEffects(1), "SetInputEffect", "99", text("one,Name,x"), setMessage, kNoCheck);
    row("set a missing effect", withEffects(1), "SetInputEffect", "", text("2,Name,x"), "Input has no effect 2.",
        kNoCheck);
    // Together with the next row this fixes the order: a value of the wrong form is reported
    // before a missing input, and a well-formed one lets the input's message through.
    row("set the value before the input", kNothing, "SetInputEffect", "99", text("1,Name"), setMessage, kNoCheck);
    row("set on a missing input", kNothing, "SetInputEffect", "99", text("1,Name,x"), "Input not found: 99", kNoCheck);

    // The file of an effect: a readable regular file, or nothing.
    const QString lut = fileAt("invert.cube");
    row("set an existing file", withEffects(1), "SetInputEffect", "", QStringLiteral("1,File, ") + lut, "",
        [lut](Desk& d) { QCOMPARE(effects(d).first().file, lut); });
    // An empty value removes the file instead of being tested as a path. The second effect is
    // used, so the number has to be honoured too.
    row(
        "clear the file",
        [](Desk& d) {
            withEffects(2)(d);
            effects(d)[1].file = QStringLiteral("/x.cube");
        },
        "SetInputEffect", "", text("2,File,"), "", [](Desk& d) { QCOMPARE(effects(d).at(1).file, QString()); });
    // One path with nothing there, one directory and one named pipe: all three get the same
    // message, as none is a regular file.
    for (const char* name : {"missing.cube", "folder", "pipe"}) {
        const QString path = fileAt(name);
        // Streamed by hand because name and message are put together at run time. The values must
        // follow the order of the columns: setup, function, input, value, message, check.
        QTest::newRow(qPrintable(QStringLiteral("file %1").arg(QLatin1String(name))))
            << withEffects(1) << QStringLiteral("SetInputEffect") << QString() << QStringLiteral("1,File,") + path
            << QStringLiteral("File not found: ") + path << kNoCheck;
    }
    // The trailing slash makes this a folder's path. The message gives the text as typed, not the
    // path resolved against the documents folder.
    row("file text that names no file", withEffects(1), "SetInputEffect", "", text("1,File,looks/"),
        "File not found: looks/", kNoCheck);
}

// A success raises the render and state revisions by one each and emits
// stateChanged once; a failure changes no input and raises nothing.
void EffectFunctionsTest::calls()
{
    // A new Desk for each row, so a row sees only its own setup.
    Desk d;
    test::runVideoCall(d);
}

// Fills one input to the limit through the function itself, then checks that one more is refused
// without a trace. The refused effect is a LUT among blurs, so it would show at the end of the
// list even if the count were right.
void EffectFunctionsTest::thirtyTwoEffects()
{
    Desk d;
    for (int i = 1; i <= kMaxInputEffects; ++i)
        QVERIFY2(d.call(QStringLiteral("AddInputEffect"), QString(), QStringLiteral("Blur")).ok,
                 qPrintable(QString::number(i)));
    // Read after the filling, which raises the revision itself; from here on it has to stand
    // still.
    const quint64 state = d.engine.stateRevision();
    const FunctionResult r = d.call(QStringLiteral("AddInputEffect"), QString(), QStringLiteral("LUT"));
    QCOMPARE(r.message, QStringLiteral("Too many effects on one input."));
    QVERIFY(!r.ok);
    QCOMPARE(effects(d).size(), kMaxInputEffects);
    QCOMPARE(effects(d).last().type, InputEffectType::GaussianBlur);
    QCOMPARE(d.engine.stateRevision(), state);
    // The numbered names reach the first four only; SetInputEffect any.
    QVERIFY(d.call(QStringLiteral("SetInputEffect"), QString(), QStringLiteral("32,Name,last")).ok);
    // Effect 32 being the last one ties the number in the call to kMaxInputEffects: with another
    // limit this line fails.
    QCOMPARE(effects(d).last().name, QStringLiteral("last"));
    // The input does have a fifth effect; it is the function name that does not exist.
    QCOMPARE(d.call(QStringLiteral("Effect5")).message, QStringLiteral("No suitable Function could be found."));
}

// A LUT effect added to the programme input by function draws its picture
// through the table: red becomes cyan.
void EffectFunctionsTest::lutShowsInTheProgramme()
{
    // Input "-1" in the calls below is the programme input, which on this Desk is A.
    Desk d;
    QVERIFY(
        d.call(QStringLiteral("AddInputEffect"), QStringLiteral("-1"), QStringLiteral("LUT,") + fileAt("invert.cube"))
            .ok);
    const Scene scene = d.engine.programScene();
    QCOMPARE(scene.base, d.a);
    QVERIFY(scene.looks.contains(d.a));

    // Declared before the pictures that read their frames from it, so that it outlives them.
    test::FakeFrameSource frames;
    const QSize size(64, 36);
    frames.set(d.a, test::solid(size, Qt::red));
    video::CpuPictures pictures(frames);
    // The table is read off the frame path: the first picture goes without
    // it, the one after the read is made again with it.
    QVERIFY(pictures.picture(d.a, scene.looks, scene.mirrored, size));
    // Without this wait the next picture could be drawn before the table has arrived, and would
    // still be red.
    video::waitForLutReads();
    const QImage* picture = pictures.picture(d.a, scene.looks, scene.mirrored, size);
    QVERIFY(picture);
    COMPARE_PIXEL_WITHIN(picture->pixel(32, 18), qRgb(0, 255, 255), 1);

    // At half strength the table is mixed half with the picture.
    QVERIFY(d.call(QStringLiteral("SetEffect1Strength"), QStringLiteral("-1"), QStringLiteral("0.5")).ok);
    // The scene has to be fetched again, as the one above still carries the look at full strength.
    // Red is 255 in the picture and 0 in the table, green and blue the reverse, so half of each
    // gives 127.5 in every channel, a grey of about 128.
    const Scene half = d.engine.programScene();
    COMPARE_PIXEL_WITHIN(pictures.picture(d.a, half.looks, half.mirrored, size)->pixel(32, 18), qRgb(128, 128, 128), 2);
}

// An input whose effects are all switched off is drawn from its source: it
// gets no look of its own, and with a look for its position it still gets no
// pixel pass.
void EffectFunctionsTest::switchedOffEffectsCostNothing()
{
    Desk d;
    test::FakeFrameSource frames;
    const QSize size(64, 36);
    // Kept for the cacheKey comparison below: copies of a QImage that share their pixels have the
    // same key.
    const QImage source = test::solid(size, Qt::red);
    frames.set(d.a, source);
    video::CpuPictures pictures(frames);

    // All three get the same .cube path, which is accepted for any type. No picture is asked for
    // until they are switched off, so the file's content plays no part.
    for (const char* type : {"Blur", "LUT", "Mask"}) {
        const QString file = QStringLiteral("%1,%2").arg(QLatin1String(type), fileAt("invert.cube"));
        QVERIFY(d.call(QStringLiteral("AddInputEffect"), QStringLiteral("1"), file).ok);
    }
    // Shows that these effects do ask for a pixel pass while on; without this the checks below
    // would pass even if the effects had never counted.
    QVERIFY(d.engine.programScene().looks.value(d.a).hasPixelOps());
    for (const char* name : {"Effect1Off", "Effect2Off", "Effect3Off"})
        QVERIFY(d.call(QLatin1String(name), QStringLiteral("1")).ok);

    Scene scene = d.engine.programScene();
    QVERIFY(!scene.looks.contains(d.a));
    const QImage drawn = pictures.pictureOrSource(d.a, scene.looks, scene.mirrored, size);
    // An equal key means that the source's own pixels were handed on, with no copy or pass
    // between. The frame has the size asked for, so no reduction comes in either.
    QCOMPARE(drawn.cacheKey(), source.cacheKey());

    // A zoom needs a look; the switched-off effects still add no pixel pass.
    QVERIFY(d.call(QStringLiteral("SetZoom"), QStringLiteral("1"), QStringLiteral("0.5")).ok);
    scene = d.engine.programScene();
    QVERIFY(scene.looks.contains(d.a));
    QVERIFY(!scene.looks.value(d.a).hasPixelOps());
    const QImage* zoomed = pictures.picture(d.a, scene.looks, scene.mirrored, size);
    QVERIFY(zoomed);
    // At zoom 0.5 the picture covers x 16 to 48 and y 9 to 27, so this is its centre. The
    // tolerance is 0 because plain red has to come through exactly.
    COMPARE_PIXEL_WITHIN(zoomed->pixel(32, 18), qRgb(255, 0, 0), 0);
}

// What the effect functions set is saved with the preset and read back.
void EffectFunctionsTest::presetKeepsEffects()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("effects.zevo"));

    Desk d;
    const QString lut = fileAt("invert.cube");
    // Function, input and value of each call. The order matters, as a number means the place in
    // the list at that moment: effect 3 is the mask, renamed and cropped there, and moving it up
    // makes it effect 2 and the LUT effect 3. Input 3 gains an effect and loses it again, so an
    // emptied list is saved as well.
    const QStringList calls[] = {
        {"AddInputEffect", "2", "Blur"},
        {"AddInputEffect", "2", "LUT," + lut},
        {"AddInputEffect", "2", "Mask,/nonexistent/mask.png"},
        {"SetEffect1Strength", "2", "0.35"},
        {"Effect2Off", "2", ""},
        {"SetInputEffect", "2", "3,Name,Frame"},
        {"SetInputEffect", "2", "3,CropX1,0.125"},
        {"SetInputEffect", "2", "3,CropY2,0.5"},
        {"MoveInputEffect", "2", "3,Up"},
        {"AddInputEffect", "3", "Blur"},
        {"RemoveInputEffect", "3", "1"},
    };
    for (const QStringList& c : calls)
        QVERIFY2(d.call(c[0], c[1], c[2]).ok, qPrintable(c.join(QLatin1Char(' '))));
    // Confirms the state before saving, so that a later difference can only come from the preset's
    // round trip.
    QCOMPARE(namesOf(effects(d)), (QStringList{"Gaussian Blur", "Frame", "LUT"}));
    QVERIFY(d.engine.savePreset(file).ok);

    // A second engine with its own state, so what it holds after opening was read from the file.
    Rig opened;
    QVERIFY(opened.engine.openPreset(file, Origin::External).ok);
    // Compared first because the loop below indexes both lists with the count of one.
    QCOMPARE(opened.state().inputs.size(), d.state().inputs.size());
    for (qsizetype i = 0; i < d.state().inputs.size(); ++i)
        QCOMPARE(opened.state().inputs.at(i).video.effects, d.state().inputs.at(i).video.effects);
}

// Guiless gives the test a QCoreApplication, so it runs without a display; drawing into a QImage
// needs none.
QTEST_GUILESS_MAIN(EffectFunctionsTest)
#include "tst_effectfunctions.moc"
