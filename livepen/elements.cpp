/*
 * Translates a live pen input between its settings in memory and XML, in two separate forms.
 * writePreset and readPreset are the saved form: what one writes the other reads back, with
 * unusable attributes replaced by defaults or brought into range. stateXml is a one-way report
 * that mixes the item's settings with the live Document found through the engine's Runtime. All
 * three check the item's type first, since the livePen settings are used for that type alone.
 */
#include "livepen/elements.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/xmltext.h"
#include "livepen/livepenarea.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

namespace {

QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Six significant digits without trailing zeros: 6.0 gives "6", 12.3456789 gives "12.3457".
QString widthText(double width)
{
    return QString::number(width, 'g', 6);
}

// Missing or empty gives the default; otherwise true only for "True".
bool readFlag(const QXmlStreamAttributes& attributes, QLatin1StringView name, bool fallback)
{
    const QStringView value = attributes.value(name);
    if (value.isEmpty())
        return fallback;
    // Case is ignored, so "true" counts as well; other text such as "1" is false even when the
    // fallback is true.
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// A missing or malformed key becomes the null id, which matches writePreset leaving null ids out.
QUuid readKey(const QXmlStreamAttributes& attributes, QLatin1StringView name)
{
    return QUuid::fromString(attributes.value(name));
}

} // namespace

void writePreset(QXmlStreamWriter& writer, const InputItem& item)
{
    if (item.type != InputType::LivePen)
        return;
    const Settings& pen = item.livePen;
    writer.writeStartElement(QStringLiteral("livePen"));
    writer.writeAttribute(QStringLiteral("tool"), toolName(pen.tool));
    writer.writeAttribute(QStringLiteral("lastTool"), toolName(pen.lastTool));
    writer.writeAttribute(QStringLiteral("colour"),
                          pen.colour.name(pen.colour.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb));
    writer.writeAttribute(QStringLiteral("width"), widthText(pen.width));
    writer.writeAttribute(QStringLiteral("fade"), QString::number(pen.fade));
    writer.writeAttribute(QStringLiteral("pressure"), truth(pen.pressure));
    writer.writeAttribute(QStringLiteral("smoothing"), truth(pen.smoothing));
    if (!pen.background.isNull())
        writer.writeAttribute(QStringLiteral("background"), pen.background.toString(QUuid::WithoutBraces));
    if (!pen.freezeSource.isNull())
        writer.writeAttribute(QStringLiteral("freezeSource"), pen.freezeSource.toString(QUuid::WithoutBraces));
    // The last attribute: the writer accepts none once the drawing's characters have been written.
    writer.writeAttribute(QStringLiteral("saveDrawing"), truth(pen.saveDrawing));
    if (pen.saveDrawing && !pen.drawing.isEmpty())
        writer.writeCharacters(pen.drawing);
    writer.writeEndElement();
}

void readPreset(QXmlStreamReader& reader, InputItem& item)
{
    // Skipping consumes the element to its end tag, so the caller's reader stays in step.
    if (item.type != InputType::LivePen) {
        reader.skipCurrentElement();
        return;
    }
    // Copied now, because readElementText below moves the reader off the start tag.
    const QXmlStreamAttributes attributes = reader.attributes();
    Settings pen;

    if (!parseTool(attributes.value(QLatin1String("tool")).toString(), &pen.tool))
        pen.tool = Tool::Pen;
    // The fallback comes from the tool just read, with Pen standing in for Eraser and Laser, so it
    // must follow that parse.
    pen.lastTool = pen.tool == Tool::Eraser || pen.tool == Tool::Laser ? Tool::Pen : pen.tool;
    parseTool(attributes.value(QLatin1String("lastTool")).toString(), &pen.lastTool);

    const QColor colour = QColor::fromString(attributes.value(QLatin1String("colour")));
    if (colour.isValid())
        pen.colour = colour;

    bool ok = false;
    // The text "nan" converts successfully and would pass through the clamp unchanged, hence the
    // finite test. A width of 200 becomes 64; an unreadable one keeps the default.
    const double width = attributes.value(QLatin1String("width")).toDouble(&ok);
    if (ok && std::isfinite(width))
        pen.width = std::clamp(width, 1.0, 64.0);

    // Whole numbers only: "90" becomes 60, while "2.5" fails to convert and gives 0.
    const int fade = attributes.value(QLatin1String("fade")).toInt(&ok);
    pen.fade = ok ? std::clamp(fade, 0, 60) : 0;

    pen.pressure = readFlag(attributes, QLatin1StringView("pressure"), true);
    pen.smoothing = readFlag(attributes, QLatin1StringView("smoothing"), true);
    pen.background = readKey(attributes, QLatin1StringView("background"));
    pen.freezeSource = readKey(attributes, QLatin1StringView("freezeSource"));
    pen.saveDrawing = readFlag(attributes, QLatin1StringView("saveDrawing"), false);

    // Read even when the drawing is not kept, since this also takes the reader to the end tag.
    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    if (pen.saveDrawing)
        pen.drawing = text;
    pen.frozen = false;
    // Replaces the settings whole, so an absent attribute gives a default, not the item's earlier
    // value.
    item.livePen = pen;
}

QString stateXml(const Engine& engine, const InputItem& item)
{
    if (item.type != InputType::LivePen)
        return QString();
    const Settings& pen = item.livePen;
    const Runtime* runtime = runtimeOf(engine);
    // Both the runtime and the drawing may be null; each use below tests for that and reports an
    // empty drawing.
    const std::shared_ptr<Document> drawing = runtime ? runtime->find(item.key) : nullptr;
    // The flag alone is not enough: without a picture in the document the mode is reported as
    // Live.
    const bool freeze = pen.frozen && drawing && !drawing->frozen.isNull();

    QString out = QStringLiteral("<livePen");
    appendAttribute(out, QLatin1StringView("tool"), toolName(pen.tool));
    // Alpha is dropped here, unlike in the preset.
    appendAttribute(out, QLatin1StringView("colour"), pen.colour.name(QColor::HexRgb).toUpper());
    appendAttribute(out, QLatin1StringView("width"), widthText(pen.width));
    appendAttribute(out, QLatin1StringView("fade"), QString::number(pen.fade));
    appendAttribute(out, QLatin1StringView("mode"), freeze ? QStringLiteral("Freeze") : QStringLiteral("Live"));
    appendAttribute(out, QLatin1StringView("background"), QString::number(engine.numberOf(pen.background)));
    if (freeze)
        appendAttribute(out, QLatin1StringView("freezeSource"), QString::number(engine.numberOf(pen.freezeSource)));
    appendAttribute(out, QLatin1StringView("strokes"), QString::number(drawing ? drawing->strokeCount() : 0));
    // Counts erasers and unfinished laser trails too, so a lone laser being drawn gives strokes 0
    // with drawingNow True.
    appendAttribute(out, QLatin1StringView("drawingNow"), truth(drawing && drawing->activeCount() > 0));
    appendAttribute(out, QLatin1StringView("undo"), truth(drawing && !drawing->undoStack.isEmpty()));
    appendAttribute(out, QLatin1StringView("redo"), truth(drawing && !drawing->redoStack.isEmpty()));
    appendAttribute(out, QLatin1StringView("drawingMode"), truth(runtime && runtime->inDrawingMode(item.key)));
    appendAttribute(out, QLatin1StringView("pressure"), truth(pen.pressure));
    appendAttribute(out, QLatin1StringView("saveDrawing"), truth(pen.saveDrawing));
    out += QLatin1StringView(" />");
    return out;
}

} // namespace tolv::livepen
