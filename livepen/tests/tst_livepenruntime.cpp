// The live pen runtime and the live pen area on an engine: drawings made on
// first use and forgotten, the drawing-mode signals, the "livePen" element
// of presets (attributes, defaults of unreadable values, the drawing text
// only when the input saves its drawing) with a production saved and opened
// again, and the element in the XML state document.
#include "api/state/statexml.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "livepen/elements.h"
#include "livepen/livepenarea.h"

#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace tolv;
using namespace tolv::livepen;
using PenSettings = tolv::livepen::Settings;

namespace {

// Kept in exactly the form serialise() writes, since savedDrawingComesBack compares the two texts
// for equality. It holds no <, > or &, so it also stands unescaped in a preset and can be searched
// for there as it is. It loads as two strokes, the count the state test expects.
const QString kExample = QStringLiteral("ZEVOPEN 1\n"
                                        "Pen;#ffff3b47;6;p;s;0.25,0.5,0.8\n"
                                        "Arrow;#ff20e6ff;8;-;s;0.1,0.1 0.4,0.3");

// An engine with two inputs, the camera first and the board second; the order matters because the
// state element gives inputs by number, so the camera reads as 1. Tests reach the board through
// its key each time, which still finds the right item after open() has loaded the production anew.
struct Studio : test::Rig {
    QUuid camera = add(QStringLiteral("Camera"));
    QUuid board = add(QStringLiteral("Board"), InputType::LivePen);

    // Needs an engine that has the live pen area, so installTestAreas() must have run before the
    // rig is built.
    Runtime& runtime() { return *runtimeOf(engine); }
    PenSettings& pen() { return item(board).livePen; }
    // Asking makes the drawing if there is none yet. A test about a missing drawing has to use
    // runtime().find() instead.
    std::shared_ptr<Document> drawing() { return runtime().document(board); }

    // A finished pen stroke in the board's drawing.
    void draw(double x)
    {
        // The id from begin() ties the later calls to this stroke; until end() the drawing counts
        // as being drawn on. Default settings make it a pen stroke, which adds one to the stroke
        // count and one step to undo.
        const quint32 id = drawing()->begin(PenSettings(), QPointF(x, 0.5), -1, 0, QString());
        drawing()->extend(id, QPointF(x, 0.6), -1, 10);
        drawing()->end(id, 20);
    }

    // Reading and writing both go through this one section, so what save() puts in the livePen
    // element is what open() takes out of it.
    preset::Sections sections() const { return {engine.area<LivePenArea>()->presetSection()}; }
    QByteArray save() const { return preset::write(engine.presetData(), sections()); }

    // Opens a preset document as the production.
    bool open(const QByteArray& bytes)
    {
        // Parsing goes into a local value first, so a document that cannot be read leaves the
        // production as it was and only prints the reason.
        PresetData data;
        QString error;
        if (!preset::read(bytes, &data, &error, sections())) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        engine.loadPresetData(data, QString());
        return true;
    }

    QString state() { return stateXml(engine, item(board)); }
};

// The text of the first livePen element in a preset document.
QString presetElement(const QByteArray& bytes)
{
    // Cuts the element out as raw bytes, so that tests compare the exact text with its attribute
    // order and escapes. An empty result means there is no such element.
    const qsizetype from = bytes.indexOf("<livePen");
    if (from < 0)
        return QString();
    const qsizetype open = bytes.indexOf('>', from);
    // A slash before the first > means the element has no text and ends there. Otherwise it runs
    // to the end of the closing tag, whose length is the 10 added here.
    const qsizetype to = bytes.at(open - 1) == '/' ? open + 1 : bytes.indexOf("</livePen>", from) + 10;
    return QString::fromUtf8(bytes.mid(from, to - from));
}

// Only the tool differs from the defaults; lastTool stays Pen whichever tool is asked for.
PenSettings tool(Tool tool)
{
    PenSettings settings;
    settings.tool = tool;
    return settings;
}

// A preset document whose one input is a live pen input with this element.
QByteArray presetWith(const QString& element)
{
    // The element goes in unescaped, so callers must pass well-formed XML. The key is fixed and
    // tests look the input up by it; it is not the key of a Studio's board, so opening this
    // replaces both Studio inputs with this one.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\"><inputs>"
                          "<input key=\"{00000000-0000-4000-8000-000000000007}\" type=\"LivePen\" title=\"Pen\">%1"
                          "</input></inputs></zevoPreset>")
        .arg(element)
        .toUtf8();
}

// The settings readPreset makes of one element.
PenSettings readElement(const QString& element, InputType type = InputType::LivePen)
{
    // The type is set before the read because readPreset looks at it: for an input that is not a
    // live pen the settings stay as they are here, width 33 included.
    InputItem item;
    item.type = type;
    item.livePen.width = 33;  // a stand-in value that a read replaces
    QXmlStreamReader reader(element);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    // The reader has to stand on the start tag before this call and on the matching end tag after
    // it, so that code reading a whole preset can go on with the next element.
    readPreset(reader, item);
    if (!reader.isEndElement() || reader.name() != QLatin1String("livePen"))
        qWarning("the reader is not on the end tag");
    return item.livePen;
}

// The writer has no auto-formatting, so the result is one run of text that can be compared
// exactly. For inputs of other types it is empty.
QString writeElement(const InputItem& item)
{
    QString out;
    QXmlStreamWriter writer(&out);
    writePreset(writer, item);
    return out;
}

// Hands over a factory, not an area: each engine calls it with its own context and gets a
// LivePenArea of its own.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
}

} // namespace

// Tests that need a runtime or an engine build their own, so no drawings or drawing modes pass
// from one to the next. Only the installed areas are shared, and Qt Test calls initMain before it
// creates the application object and runs the tests.
class LivePenRuntimeTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void drawingsOnFirstUse();
    void drawingModeSignals();
    void writesThePresetElement();
    void readsThePresetElement_data();
    void readsThePresetElement();
    void otherInputsHaveNoElement();
    void savingWithoutSaveDrawingWritesAnEmptyElement();
    void savedDrawingComesBack();
    void onlyLaserTrailsWriteNoText();
    void textWithoutSaveDrawingLoadsNoStrokes();
    void refusedTextLoadsAnEmptyDrawing();
    void neverOpensFrozen();
    void freshStateElement();
    void stateElementFollowsTheDrawing();
    void freezeModeOnlyWithAFrozenPicture();
    void stateDocumentPlacesTheElement();
};

void LivePenRuntimeTest::drawingsOnFirstUse()
{
    Runtime runtime;
    const QUuid key = QUuid::createUuid();
    // find() only looks and may return null, while document() below makes what is missing. This
    // check has to come before the first document() call for the key.
    QVERIFY(!runtime.find(key));
    QVERIFY(!runtime.drawingNow(key));
    const std::shared_ptr<Document> drawing = runtime.document(key);
    QVERIFY(drawing);
    QCOMPARE(drawing->aspect, 16.0 / 9.0);
    // The same shared object comes back, not a copy, so strokes added through one holder are seen
    // by the others.
    QCOMPARE(runtime.document(key), drawing);
    QCOMPARE(runtime.find(key), drawing);
    QVERIFY(!runtime.drawingNow(key));
    const quint32 id = drawing->begin(PenSettings(), QPointF(0.5, 0.5), -1, 0, QString());
    QVERIFY(runtime.drawingNow(key));
    drawing->end(id, 0);
    QVERIFY(!runtime.drawingNow(key));
    // An eraser counts as drawing while it is down, though it leaves no stroke. It goes down at
    // 0.9,0.9, away from the pen stroke at 0.5,0.5, so that stroke survives and the count below is
    // 1.
    const quint32 eraser = drawing->begin(tool(Tool::Eraser), QPointF(0.9, 0.9), -1, 0, QString());
    QVERIFY(runtime.drawingNow(key));
    drawing->end(eraser, 0);

    // Forgetting drops the runtime's own reference and its entry in documents(), no more.
    runtime.forget(key);
    QVERIFY(!runtime.find(key));
    QVERIFY(runtime.documents().isEmpty());
    // A holder of the drawing keeps it alive.
    QCOMPARE(drawing->strokes.size(), 1);
    // The key is unknown by now; forgetting it again must simply do nothing.
    runtime.forget(key);
}

void LivePenRuntimeTest::drawingModeSignals()
{
    Runtime runtime;
    QSignalSpy spy(&runtime, &Runtime::drawingModeChanged);
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    runtime.setDrawingMode(a, true);
    // Setting the value it already has sends no signal. The same goes for switching off b below,
    // which was never on.
    runtime.setDrawingMode(a, true);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), (QVariantList{QVariant::fromValue(a), true}));
    runtime.setDrawingMode(b, false);
    QCOMPARE(spy.size(), 1);
    runtime.setDrawingMode(b, true);
    // The list follows the order in which the modes were switched on. The keys are random, so
    // their own order would not match reliably.
    QCOMPARE(runtime.drawingModes(), (QList<QUuid>{a, b}));
    runtime.setDrawingMode(b, false);
    // Signal 0 was a on, 1 was b on, and 2 is b off.
    QCOMPARE(spy.at(2), (QVariantList{QVariant::fromValue(b), false}));
    QCOMPARE(runtime.drawingModes(), (QList<QUuid>{a}));

    // Gives a a drawing as well as its drawing mode, so that forget() has both to drop and must
    // still send just one signal, with false.
    runtime.document(a);
    spy.clear();
    runtime.forget(a);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), (QVariantList{QVariant::fromValue(a), false}));
    QVERIFY(!runtime.inDrawingMode(a));
    runtime.forget(b);  // neither drawing nor drawing mode: nothing
    QCOMPARE(spy.size(), 1);
}

void LivePenRuntimeTest::writesThePresetElement()
{
    InputItem item;
    item.type = InputType::LivePen;
    // A null background or freezeSource is left out altogether, and an opaque colour is written
    // with six digits, without its alpha.
    QCOMPARE(writeElement(item), QStringLiteral("<livePen tool=\"Pen\" lastTool=\"Pen\" colour=\"#ff3b47\" width=\"6\" "
                                                "fade=\"0\" pressure=\"True\" smoothing=\"True\" "
                                                "saveDrawing=\"False\"/>"));
    PenSettings& pen = item.livePen;
    pen.tool = Tool::Rectangle;
    pen.lastTool = Tool::Arrow;
    pen.colour = QColor(255, 0, 0, 128);
    pen.width = 12.5;
    pen.fade = 10;
    pen.pressure = false;
    pen.smoothing = false;
    pen.background = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-00000000000a}"));
    pen.freezeSource = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-00000000000b}"));
    pen.frozen = true;
    pen.saveDrawing = true;
    pen.drawing = QStringLiteral("ZEVOPEN 1\nPen;#ffff0000;4;-;s;0.5,0.5 <&>");
    // Alpha 128 is hex 80 and comes first in the colour. The keys lose their braces, the line
    // break in the text stays, and <, & and > are escaped. The input is frozen here, yet no
    // attribute says so.
    QCOMPARE(writeElement(item),
             QStringLiteral("<livePen tool=\"Rectangle\" lastTool=\"Arrow\" colour=\"#80ff0000\" width=\"12.5\" "
                            "fade=\"10\" pressure=\"False\" smoothing=\"False\" "
                            "background=\"00000000-0000-4000-8000-00000000000a\" "
                            "freezeSource=\"00000000-0000-4000-8000-00000000000b\" saveDrawing=\"True\">"
                            "ZEVOPEN 1\nPen;#ffff0000;4;-;s;0.5,0.5 &lt;&amp;&gt;</livePen>"));
    // The text goes only with saveDrawing on.
    pen.saveDrawing = false;
    QVERIFY(writeElement(item).endsWith(QLatin1String("saveDrawing=\"False\"/>")));
    // Widths are written with six significant digits. The writer does not clamp: 0.333333 goes out
    // as it is, and the limit of 1 to 64 is applied on reading.
    pen.width = 1.0 / 3;
    QVERIFY(writeElement(item).contains(QLatin1String("width=\"0.333333\"")));
}

// Each row names one field and the value it must have after the read. Tools are held as int,
// because the test compares through QVariant.
void LivePenRuntimeTest::readsThePresetElement_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    const auto row = [](const char* name, const QString& attributes, const char* field, const QVariant& value) {
        QTest::newRow(name) << QStringLiteral("<livePen %1/>").arg(attributes) << QString::fromLatin1(field) << value;
    };
    // Fade is clamped to 0 to 60, so 600 gives 60 and -3 gives 0.
    row("fade 600 reads 60", "fade=\"600\"", "fade", 60);
    row("fade -3 reads 0", "fade=\"-3\"", "fade", 0);
    row("fade abc reads 0", "fade=\"abc\"", "fade", 0);
    // This is more than an int holds (2147483647), so the conversion fails and the value counts as
    // unreadable: 0, not the upper limit of 60.
    row("fade beyond int reads 0", "fade=\"99999999999\"", "fade", 0);
    row("fade 5", "fade=\"5\"", "fade", 5);
    row("tool alias", "tool=\"rect\"", "tool", int(Tool::Rectangle));
    row("unknown tool is Pen", "tool=\"brush\"", "tool", int(Tool::Pen));
    // A missing or unreadable lastTool takes the value of tool, except that Laser and Eraser give
    // Pen. One that can be read wins, as in the Laser row with highlighter below.
    row("missing lastTool after Laser is Pen", "tool=\"Laser\"", "lastTool", int(Tool::Pen));
    row("missing lastTool after Eraser is Pen", "tool=\"Eraser\"", "lastTool", int(Tool::Pen));
    row("missing lastTool is the tool", "tool=\"Arrow\"", "lastTool", int(Tool::Arrow));
    row("unreadable lastTool is the tool", "tool=\"Line\" lastTool=\"x\"", "lastTool", int(Tool::Line));
    row("lastTool", "tool=\"Laser\" lastTool=\"highlighter\"", "lastTool", int(Tool::Highlighter));
    row("colour with alpha", "colour=\"#80ff0000\"", "colour", QColor(255, 0, 0, 128));
    row("colour name", "colour=\"blue\"", "colour", QColor(0, 0, 255));
    // Five digits are no colour form, so the default stays.
    row("unreadable colour", "colour=\"#12345\"", "colour", QColor(0xFF3B47));
    row("width clamped high", "width=\"100\"", "width", 64.0);
    row("width clamped low", "width=\"0\"", "width", 1.0);
    // Text that is no number gives the default 6, while a number out of range goes to the nearer
    // limit: 0 gives 1 and 100 gives 64.
    row("width not a number", "width=\"wide\"", "width", 6.0);
    row("width 12.5", "width=\"12.5\"", "width", 12.5);
    // Missing and empty both mean the default, which is true for pressure. Any other text is true
    // only if it spells true, in upper or lower case, so yes reads as false.
    row("missing pressure", "", "pressure", true);
    row("empty pressure", "pressure=\"\"", "pressure", true);
    row("pressure true", "pressure=\"TRUE\"", "pressure", true);
    row("pressure other", "pressure=\"yes\"", "pressure", false);
    row("smoothing false", "smoothing=\"False\"", "smoothing", false);
    row("missing saveDrawing", "", "saveDrawing", false);
    row("saveDrawing true", "saveDrawing=\"true\"", "saveDrawing", true);
    row("background with braces", "background=\"{00000000-0000-4000-8000-00000000000a}\"", "background",
        QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000a")));
    row("background without braces", "background=\"00000000-0000-4000-8000-00000000000a\"", "background",
        QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000a")));
    // An unreadable key becomes the null key, which means no background.
    row("background unreadable", "background=\"3\"", "background", QUuid());
    row("freezeSource", "freezeSource=\"00000000-0000-4000-8000-00000000000b\"", "freezeSource",
        QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-00000000000b")));
    // The text is trimmed at both ends and the child element is skipped with its content, so only
    // the header line remains.
    QTest::newRow("text with saveDrawing")
        << QStringLiteral("<livePen saveDrawing=\"True\">\n  ZEVOPEN 1\n<x>skipped</x>  </livePen>")
        << QStringLiteral("drawing") << QVariant(QStringLiteral("ZEVOPEN 1"));
    QTest::newRow("text without saveDrawing")
        << QStringLiteral("<livePen saveDrawing=\"False\">ZEVOPEN 1</livePen>") << QStringLiteral("drawing")
        << QVariant(QString());
    QTest::newRow("never frozen") << QStringLiteral("<livePen frozen=\"True\"/>") << QStringLiteral("frozen")
                                  << QVariant(false);
}

void LivePenRuntimeTest::readsThePresetElement()
{
    QFETCH(QString, element);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    const PenSettings pen = readElement(element);
    const QHash<QString, QVariant> fields{
        {"tool", int(pen.tool)},
        {"lastTool", int(pen.lastTool)},
        {"colour", pen.colour},
        {"width", pen.width},
        {"fade", pen.fade},
        {"pressure", pen.pressure},
        {"smoothing", pen.smoothing},
        {"background", pen.background},
        {"freezeSource", pen.freezeSource},
        {"saveDrawing", pen.saveDrawing},
        {"drawing", pen.drawing},
        {"frozen", pen.frozen},
    };
    // A row with a mistyped field name stops here, rather than at a comparison with an invalid
    // QVariant that would not show the cause.
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), value);
}

void LivePenRuntimeTest::otherInputsHaveNoElement()
{
    InputItem item;
    item.type = InputType::Colour;
    item.livePen.saveDrawing = true;
    item.livePen.drawing = kExample;
    // The input's type decides, even though saveDrawing is on and there is text to write.
    QCOMPARE(writeElement(item), QString());
    // Read, the element leaves such an input alone.
    const PenSettings pen = readElement(QStringLiteral("<livePen tool=\"Arrow\" width=\"9\"/>"), InputType::Colour);
    QCOMPARE(pen.width, 33.0);
    QCOMPARE(pen.tool, Tool::Pen);

    Studio studio;
    QCOMPARE(stateXml(studio.engine, studio.item(studio.camera)), QString());
}

void LivePenRuntimeTest::savingWithoutSaveDrawingWritesAnEmptyElement()
{
    Studio studio;
    studio.draw(0.2);
    studio.draw(0.4);
    const QByteArray bytes = studio.save();
    QVERIFY(presetElement(bytes).endsWith(QLatin1String("saveDrawing=\"False\"/>")));
    QVERIFY(!bytes.contains("ZEVOPEN"));
    // The engine's own items keep no text.
    QVERIFY(studio.pen().drawing.isEmpty());
    // The board has two strokes at this point. Loading an element without text must empty the
    // drawing, and without an undo step that could bring the old strokes back.
    QVERIFY(studio.open(bytes));
    QCOMPARE(studio.drawing()->strokeCount(), 0);
    QVERIFY(studio.drawing()->undoStack.isEmpty());
}

void LivePenRuntimeTest::savedDrawingComesBack()
{
    Studio studio;
    studio.pen().saveDrawing = true;
    studio.pen().colour = QColor(255, 0, 0, 128);
    studio.pen().tool = Tool::Rectangle;
    QVERIFY(studio.drawing()->deserialise(kExample));
    const QByteArray bytes = studio.save();
    QCOMPARE(presetElement(bytes),
             QStringLiteral("<livePen tool=\"Rectangle\" lastTool=\"Pen\" colour=\"#80ff0000\" width=\"6\" fade=\"0\" "
                            "pressure=\"True\" smoothing=\"True\" saveDrawing=\"True\">")
                 + kExample + QStringLiteral("</livePen>"));

    // Opened again, over a drawing that has moved on meanwhile.
    studio.drawing()->clear();
    // Leaves a stroke and undo history behind, so the checks below prove that loading replaces
    // both.
    studio.draw(0.9);
    // Made after the clear and the stroke, so that it counts only the signals of the load: one,
    // carrying the board's key.
    QSignalSpy changed(&studio.runtime(), &Runtime::changed);
    QVERIFY(studio.open(bytes));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QUuid>(), studio.board);
    QCOMPARE(studio.drawing()->serialise(), kExample);
    QVERIFY(studio.drawing()->undoStack.isEmpty() && studio.drawing()->redoStack.isEmpty());
    // The text in the settings only carries the drawing into the load. It is emptied once the
    // strokes are made, so the drawing itself stays the one place that holds them.
    QVERIFY(studio.pen().drawing.isEmpty());
    QCOMPARE(studio.pen().colour, QColor(255, 0, 0, 128));
    QCOMPARE(studio.pen().tool, Tool::Rectangle);
    // Saving again writes the same element.
    QCOMPARE(presetElement(studio.save()), presetElement(bytes));
}

void LivePenRuntimeTest::onlyLaserTrailsWriteNoText()
{
    Studio studio;
    studio.pen().saveDrawing = true;
    // The laser stroke is still under way when the preset is saved. Trails are not part of the
    // saved text, and with nothing else drawn the element closes without any, though saveDrawing
    // is on.
    const quint32 laser = studio.drawing()->begin(tool(Tool::Laser), QPointF(0.5, 0.5), -1, 0, QString());
    studio.drawing()->extend(laser, QPointF(0.7, 0.5), -1, 10);
    QVERIFY(presetElement(studio.save()).endsWith(QLatin1String("saveDrawing=\"True\"/>")));
    // A live pen input without a drawing writes none either.
    studio.runtime().forget(studio.board);
    QVERIFY(presetElement(studio.save()).endsWith(QLatin1String("saveDrawing=\"True\"/>")));
}

void LivePenRuntimeTest::textWithoutSaveDrawingLoadsNoStrokes()
{
    Studio studio;
    studio.draw(0.3);
    QVERIFY(studio.open(presetWith(QStringLiteral("<livePen saveDrawing=\"False\">") + kExample
                                   + QStringLiteral("</livePen>"))));
    const QUuid key = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000007}"));
    // The loaded text is valid, so the count of 0 comes from saveDrawing being off and not from a
    // refusal.
    QCOMPARE(studio.runtime().document(key)->strokeCount(), 0);
    QVERIFY(studio.engine.input(key)->livePen.drawing.isEmpty());
}

void LivePenRuntimeTest::refusedTextLoadsAnEmptyDrawing()
{
    Studio studio;
    const QUuid key = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000007}"));
    // Puts two strokes under the very key the preset uses, so the test can tell an emptied drawing
    // from one left as it was.
    studio.runtime().document(key)->deserialise(kExample);
    // The two lines of the example are good and only the added Laser line is not accepted. The
    // text is taken whole or not at all: the result is 0 strokes, not 2.
    QVERIFY(studio.open(presetWith(QStringLiteral("<livePen saveDrawing=\"True\">")
                                   + kExample + QStringLiteral("\nLaser;#ffff0000;4;-;s;0.5,0.5</livePen>"))));
    QCOMPARE(studio.runtime().document(key)->strokes.size(), 0);
    QVERIFY(studio.runtime().document(key)->undoStack.isEmpty());
    QVERIFY(studio.engine.input(key)->livePen.drawing.isEmpty());
}

void LivePenRuntimeTest::neverOpensFrozen()
{
    Studio studio;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Being frozen takes both a picture in the drawing and the flag in the settings, so both are
    // set here and both must be gone after the load.
    studio.drawing()->setFrozen(picture);
    studio.pen().frozen = true;
    studio.pen().freezeSource = studio.camera;
    const QByteArray bytes = studio.save();
    // Searches the whole document. The freezeSource attribute does not contain this word, and it
    // is saved and comes back.
    QVERIFY(!bytes.contains("frozen"));
    QVERIFY(studio.pen().frozen);  // the production itself stays frozen
    QVERIFY(studio.open(bytes));
    QVERIFY(!studio.pen().frozen);
    QVERIFY(studio.drawing()->frozen.isNull());
    QCOMPARE(studio.pen().freezeSource, studio.camera);
}

void LivePenRuntimeTest::freshStateElement()
{
    Studio studio;
    // This form differs from the preset's: the colour is in capitals, background is an input
    // number with 0 for none, and there is a space before the closing slash.
    QCOMPARE(studio.state(),
             QStringLiteral("<livePen tool=\"Pen\" colour=\"#FF3B47\" width=\"6\" fade=\"0\" mode=\"Live\" "
                            "background=\"0\" strokes=\"0\" drawingNow=\"False\" undo=\"False\" redo=\"False\" "
                            "drawingMode=\"False\" pressure=\"True\" saveDrawing=\"False\" />"));
    // Asking for the state makes no drawing.
    QVERIFY(!studio.runtime().find(studio.board));
}

void LivePenRuntimeTest::stateElementFollowsTheDrawing()
{
    Studio studio;
    studio.pen().colour = QColor(255, 0, 0, 128);
    studio.pen().tool = Tool::Rectangle;
    studio.pen().width = 12.5;
    studio.pen().fade = 60;
    studio.pen().background = studio.camera;
    studio.pen().saveDrawing = true;
    studio.pen().pressure = false;
    QVERIFY(studio.drawing()->deserialise(kExample));
    // A stroke drawn and undone leaves the two strokes of the example and one step to redo. Undo
    // stays False because loading a text makes no undo step.
    studio.draw(0.6);
    QVERIFY(studio.drawing()->undo());
    // The laser is left under way to make drawingNow True. It must not add to the 2 strokes, nor
    // drop the redo step.
    studio.drawing()->begin(tool(Tool::Laser), QPointF(0.5, 0.5), -1, 0, QString());
    studio.runtime().setDrawingMode(studio.board, true);
    // The colour is given without its alpha, so 128 does not show here as it does in the preset.
    // The camera is the first input, hence background 1.
    QCOMPARE(studio.state(),
             QStringLiteral("<livePen tool=\"Rectangle\" colour=\"#FF0000\" width=\"12.5\" fade=\"60\" mode=\"Live\" "
                            "background=\"1\" strokes=\"2\" drawingNow=\"True\" undo=\"False\" redo=\"True\" "
                            "drawingMode=\"True\" pressure=\"False\" saveDrawing=\"True\" />"));
    // A background that is no longer an input reads 0.
    studio.pen().background = QUuid::createUuid();
    QVERIFY(studio.state().contains(QLatin1String(" background=\"0\" ")));
}

void LivePenRuntimeTest::freezeModeOnlyWithAFrozenPicture()
{
    Studio studio;
    studio.pen().frozen = true;
    studio.pen().freezeSource = studio.camera;
    // Frozen without a picture, or without a drawing, is still Live.
    QVERIFY(studio.state().contains(QLatin1String(" mode=\"Live\" ")));
    QVERIFY(!studio.state().contains(QLatin1String("freezeSource")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // With the flag already set, the picture is what turns the mode to Freeze, and only then does
    // freezeSource appear, as the camera's number.
    studio.drawing()->setFrozen(picture);
    QVERIFY(studio.state().contains(QLatin1String(" mode=\"Freeze\" background=\"0\" freezeSource=\"1\" strokes=")));
    studio.drawing()->setFrozen(QImage());
    QVERIFY(studio.state().contains(QLatin1String(" mode=\"Live\" ")));
    QVERIFY(!studio.state().contains(QLatin1String("freezeSource")));
    // A picture without the frozen setting is Live too.
    studio.drawing()->setFrozen(picture);
    // Now the other half is missing: the picture is there but the flag is off.
    studio.pen().frozen = false;
    QVERIFY(studio.state().contains(QLatin1String(" mode=\"Live\" ")));
}

void LivePenRuntimeTest::stateDocumentPlacesTheElement()
{
    Studio studio;
    const QString document = buildStateXml(studio.engine);
    const qsizetype element = document.indexOf(QLatin1String("<livePen tool=\"Pen\""));
    QVERIFY(element > 0);
    // There are two inputs but just one such element, since the camera writes none.
    QCOMPARE(document.indexOf(QLatin1String("<livePen"), element + 1), -1);
    // Inside the board's input element, just before it closes.
    const qsizetype board = document.indexOf(QLatin1String(">Board<"));
    QVERIFY(board > 0 && board < element);
    // The next closing input tag must start right where the element ends. That place is found by
    // adding the length of the element made on its own, which is the same text because nothing
    // changes in between.
    QCOMPARE(document.indexOf(QLatin1String("</input>"), element),
             element + stateXml(studio.engine, studio.item(studio.board)).size());
}

// Runs on a QCoreApplication without a window system; the QImage and QColor values used here do
// not need more.
QTEST_GUILESS_MAIN(LivePenRuntimeTest)
#include "tst_livepenruntime.moc"
