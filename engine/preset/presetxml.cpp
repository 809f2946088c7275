/*
 * Turns a whole production into preset XML and back. write emits the elements in a fixed order,
 * lets the sections add theirs to each input and to the production, and has the output secrets
 * stored along the way. read bounds the document's shape, checks root and version, then walks the
 * start elements in one flat loop that dispatches by name; the caller's data is replaced only
 * after the walk ended without an error. Attribute names and defaults are paired by hand between
 * the write and read helpers, so a change to one side needs the same change on the other.
 */
#include "engine/preset/presetxml.h"

#include "engine/model/effects.h"
#include "engine/model/functioncall.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetaudio.h"
#include "engine/preset/presetoutputs.h"
#include "engine/preset/presetvalues.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tolv::preset {
namespace {

const QString kRoot = QStringLiteral("zevoPreset");
// Accepted by read but never written, so a file with this root gets kRoot at its next save.
const QString kLegacyRoot = QStringLiteral("tolvPreset");
// read takes exactly this number. Raising it without more work there would refuse the files
// written so far.
constexpr int kVersion = 1;
constexpr int kCategories = 7;  // 1 to 7; 0 = none

// One row serves both directions: extraTypeName looks for the type and parseExtraType for the
// word. The words are part of the file format; a file with a word no longer known is refused as a
// whole.
struct ExtraWord {
    InputType type;
    const char* word;
};

// The type words of the extra input kinds.
constexpr ExtraWord kExtraWords[] = {
    {InputType::Title, "Title"},
    {InputType::ColourBars, "ColourBars"},
    {InputType::VideoList, "VideoList"},
    {InputType::Photos, "Photos"},
    {InputType::ImageSequence, "ImageSequence"},
    {InputType::DesktopCapture, "DesktopCapture"},
    {InputType::Stream, "Stream"},
    {InputType::VideoDelay, "VideoDelay"},
    {InputType::PowerPoint, "PowerPoint"},
    {InputType::Browser, "Browser"},
    {InputType::VirtualSet, "VirtualSet"},
    {InputType::OMT, "OMT"},
    {InputType::NDI, "NDI"},
};

// ---------------------------------------------------------------------------
// Writing


QString typeWord(InputType type)
{
    // The table goes first here, while read asks inputTypeFromPresetName first. A word must
    // therefore not stand for different types in the two.
    const QString extra = extraTypeName(type);
    return extra.isEmpty() ? inputTypePresetName(type) : extra;
}

// The stream writer takes attributes only right after a start element, so the input's own
// attributes all come before "audio" and the sections' elements.
void writeInputElement(QXmlStreamWriter& w, const InputItem& item, const Sections& sections)
{
    w.writeStartElement(QStringLiteral("input"));
    attr(w, "key", keyText(item.key));
    attr(w, "type", typeWord(item.type));
    attr(w, "title", presetInputTitle(item));
    // Category 0 is left out; a missing category reads as 0.
    if (item.category > 0)
        attr(w, "category", QString::number(item.category));
    // A Colour input carries its alpha only when it is not opaque: alpha 255 gives #rrggbb and
    // alpha 128 gives #80rrggbb. A Graphic input writes its primary colour without alpha.
    if (item.type == InputType::Colour)
        attr(w, "colour", colourText(item.colour, item.colour.alpha() < 255));
    else if (item.type == InputType::Graphic)
        attr(w, "colour", colourText(item.graphic.primary, false));
    if (item.type == InputType::Camera || item.type == InputType::AudioInput) {
        attr(w, "deviceId", item.deviceId);
        attr(w, "deviceName", item.deviceName);
    }
    if (item.type == InputType::Image || item.type == InputType::Video)
        attr(w, "file", pathText(item.file));
    if (item.type == InputType::Video) {
        attr(w, "position", QString::number(item.position));
        attr(w, "duration", QString::number(item.duration));
        attr(w, "loop", truthText(item.loop));
        attr(w, "rate", realText(item.rate));
    }
    if (item.type == InputType::Camera) {
        // Written as "1920x1080". With either side negative the attribute is left out, and reading
        // then keeps the defaults of InputItem.
        if (item.width >= 0 && item.height >= 0)
            attr(w, "size", QStringLiteral("%1x%2").arg(item.width).arg(item.height));
        // A rate of 0 or less is left out and reads back as 0.
        if (item.fps > 0)
            attr(w, "fps", realText(item.fps));
        if (!item.audioDeviceId.isEmpty())
            attr(w, "audioDeviceId", item.audioDeviceId);
    }
    attr(w, "clickAction", item.clickAction);
    attr(w, "goAction", item.goAction);
    attr(w, "aspectRatio", item.aspectRatio);
    attr(w, "audioAuto", truthText(item.audioAuto));
    attr(w, "mirror", truthText(item.mirror));
    attr(w, "sharpen", truthText(item.sharpen));
    attr(w, "deinterlaceBlend", truthText(item.deinterlaceBlend));
    attr(w, "flattenLayers", truthText(item.flattenLayers));
    attr(w, "autoPlay", truthText(item.autoPlay));
    attr(w, "autoRestart", truthText(item.autoRestart));
    attr(w, "autoPause", truthText(item.autoPause));
    // This flag and the next are written only when true, since a missing one reads as false.
    if (item.collapsed)
        attr(w, "collapsed", truthText(true));
    if (item.elsewhereOnly)
        attr(w, "elsewhereOnly", truthText(true));

    // hasAudio itself is not stored: readInputAttributes works it out again from the type and the
    // audio device.
    if (item.hasAudio) {
        w.writeStartElement(QStringLiteral("audio"));
        attr(w, "volume", realText(item.volume));
        attr(w, "balance", realText(item.balance));
        attr(w, "muted", truthText(item.muted));
        // The same value as audioAuto on the input. readAudioElement runs later than
        // readInputAttributes, so this one wins where both exist; an input without audio has only
        // the other.
        attr(w, "auto", truthText(item.audioAuto));
        attr(w, "busses", inputBussesText(item));
        attr(w, "solo", truthText(item.solo));
        writeInputAudio(w, item);
        w.writeEndElement();
    }

    for (const Section* section : sections)
        section->writeInput(w, item);
    for (const Section* section : sections)
        section->writeInputTail(w, item);
    w.writeEndElement();  // input
}

void writeOverlay(QXmlStreamWriter& w, int number, const OverlaySettings& o)
{
    w.writeStartElement(QStringLiteral("overlay"));
    attr(w, "number", QString::number(number));
    // Any type but 1 is written as Fullscreen, and readOverlay maps any other word to 0.
    attr(w, "type", o.type == 1 ? QStringLiteral("PictureInPicture") : QStringLiteral("Fullscreen"));
    attr(w, "effect", o.effect);
    attr(w, "effectDuration", QString::number(o.effectDuration));
    attr(w, "autoOff", QString::number(o.autoOff));
    attr(w, "zoom", realText(o.zoom));
    attr(w, "zoomX", realText(o.zoomX));
    attr(w, "zoomY", realText(o.zoomY));
    attr(w, "borderRadius", realText(o.borderRadius));
    attr(w, "panX", realText(o.panX));
    attr(w, "panY", realText(o.panY));
    attr(w, "cropLeft", realText(o.cropLeft));
    attr(w, "cropTop", realText(o.cropTop));
    attr(w, "cropRight", realText(o.cropRight));
    attr(w, "cropBottom", realText(o.cropBottom));
    attr(w, "borderColour", colourText(o.borderColour, true));
    attr(w, "borderThickness", realText(o.borderThickness));
    attr(w, "alpha", realText(o.alpha));
    // The three angles are written together or not at all; missing ones read as 0.
    if (o.rotateX != 0 || o.rotateY != 0 || o.rotateZ != 0) {
        attr(w, "rotateX", realText(o.rotateX));
        attr(w, "rotateY", realText(o.rotateY));
        attr(w, "rotateZ", realText(o.rotateZ));
    }
    // Only channels above kSwitchedOverlays carry stinger settings. For the others readOverlay
    // finds no attributes and sets a null key, 0 and false.
    if (number > kSwitchedOverlays) {
        attr(w, "stingerInput", keyText(o.stingerInput));
        attr(w, "stingerCutPoint", QString::number(o.stingerCutPoint));
        attr(w, "stingerUnderOverlays", truthText(o.stingerUnderOverlays));
    }
    w.writeEndElement();
}

// ---------------------------------------------------------------------------
// Reading

QString damagedMessage(const QString& what, qint64 line)
{
    // Both values go into one arg call, so a "%2" inside the parser's text is not taken for the
    // place of the line number.
    return QCoreApplication::translate("tolv::preset", "Preset file is damaged: %1 (line %2)")
        .arg(what, QString::number(line));
}

QString damagedMessage(const QXmlStreamReader& r)
{
    return damagedMessage(r.errorString(), r.lineNumber());
}

// Where a document's markup first breaks the bounds of its shape: the
// offset and line of the first start tag that lies deeper than `depthLimit`
// elements or is element number `elementLimit` + 1, and which bound it
// breaks. A scan of the markup only (comments, CDATA sections, processing
// instructions and declarations passed over, quoted attribute values too),
// far cheaper than a parse and stopped at the first tag past a bound, so a
// file nested a million deep or of millions of sibling elements is refused
// at once, before the parser walks it; a document that is not well formed
// is left to the parser. The loops look each byte up in a table of the few
// that matter and stop at the NUL an array keeps after its bytes: tags and
// the text between them are short, and a search call or a bounds test a
// byte would cost the scan half again.
struct ShapeBreak {
    qsizetype at = -1; // -1: within both bounds
    // Counted from 1; the line on which the offending tag starts.
    qsizetype line = 1;
    // With at set, false means that the element count was exceeded.
    bool tooDeep = false;
};

// Walks the bytes once with p and returns a default ShapeBreak when the end comes first. With a
// depthLimit of 2, three nested one-letter start tags break it at the third: depth is then 3 and
// at is 6, after two tags of 3 bytes each.
ShapeBreak shapeBreak(const QByteArray& document, int depthLimit, qsizetype elementLimit)
{
    enum : uchar { Plain, Newline, Open, Close, Quote, Nul };
    // Bytes not set below stay 0, which is Plain, so Plain must remain the first enumerator.
    static const std::array<uchar, 256> kinds = [] {
        std::array<uchar, 256> table{};
        table[uchar('\n')] = Newline;
        table[uchar('<')] = Open;
        table[uchar('>')] = Close;
        table[uchar('"')] = Quote;
        table[uchar('\'')] = Quote;
        table[0] = Nul;
        return table;
    }();
    // Bytes the array does not hold alone may be a view of other memory with
    // no NUL after them: those are copied first.
    const QByteArray bytes = document.isDetached() ? document : QByteArray(document.constData(), document.size());
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    qsizetype line = 1;
    // Past the end of `mark` from `from` (the end when it is missing), with
    // the lines passed over.
    const auto past = [end, &line](const char* from, std::string_view mark) {
        const char* at = std::search(from, end, mark.begin(), mark.end());
        const char* after = at == end ? end : at + mark.size();
        line += std::count(from, after, '\n');
        return after;
    };
    // The view is cut at the end of the bytes: with two bytes left it cannot equal "!--", and
    // nothing past the end is read.
    const auto startsWith = [end](const char* at, std::string_view mark) {
        return std::string_view(at, size_t(std::min<qsizetype>(end - at, qsizetype(mark.size())))) == mark;
    };
    // A stray end tag takes this below 0. Such a document is not well formed, and the parser
    // reports it.
    int depth = 0;
    qsizetype elements = 0;
    const char* p = begin;
    for (;;) {
        // Text, to the next '<'.
        uchar kind;
        while ((kind = kinds[uchar(*p)]) != Open) {
            // A NUL ends the scan only at the real end; one inside the document is stepped over
            // like text.
            if (kind == Nul && p == end)
                return {};
            line += kind == Newline;
            ++p;
        }
        // An opening bracket as the last byte has no next byte to tell what it starts.
        if (end - p < 2)
            return {};
        // Kept so that a break reports the offset of the tag's first byte; p goes on to the byte
        // that tells the kind of markup.
        const char* const open = p++;
        if (*p == '/') {
            --depth;
            p = past(p, ">");
        } else if (*p == '?') {
            p = past(p, "?>");
        } else if (*p == '!') {
            if (startsWith(p, "!--"))
                p = past(p + 3, "-->");
            else if (startsWith(p, "![CDATA["))
                p = past(p + 8, "]]>");
            else
                p = past(p, ">");
        } else {
            // A start tag, to its '>' outside quoted values; "/>" ends it empty.
            if (++elements > elementLimit)
                return {open - begin, line, false};
            // A tag may span several lines. The count moves on with its attributes, so the
            // starting line is kept for the depth message.
            const qsizetype tagLine = line;
            for (;;) {
                // An opening bracket inside a tag is passed over like any plain byte, for only a
                // quote or the closing bracket matters here.
                while ((kind = kinds[uchar(*p)]) == Plain || kind == Open)
                    ++p;
                if (kind == Close || p == end)
                    break;
                ++p;
                if (kind == Newline) {
                    ++line;
                } else if (kind == Quote) {
                    // The value runs to the same kind of quote, so a closing bracket or the other
                    // quote inside it does not end the tag. An unterminated value leaves p at the
                    // end, where the loop stops.
                    const char quote = p[-1];
                    while (p < end && *p != quote)
                        line += *p++ == '\n';
                    if (p < end)
                        ++p;
                }
            }
            // p stands on the closing bracket, so the byte before it tells an empty element, which
            // opens no level and has no end tag to lower depth again.
            const bool empty = p < end && p[-1] == '/';
            if (!empty && ++depth > depthLimit)
                return {open - begin, tagLine, true};
            if (p < end)
                ++p;
        }
    }
}

// item.type must be set before the call, because hasAudio is derived from it. Nothing here fails:
// a missing or unusable value takes its default.
void readInputAttributes(const QXmlStreamAttributes& a, InputItem& item)
{
    item.key = readKey(a, "key");
    // An input without a usable key gets a new one, which differs at each reading of the same
    // file.
    if (item.key.isNull())
        item.key = QUuid::createUuid();
    // A longer name than a caller may give loads cut.
    item.title = cutName(readText(a, "title"));
    const int category = readInt(a, "category", 0);
    // A category outside 0 to 7 becomes 0: 9 gives 0.
    item.category = category >= 0 && category <= kCategories ? category : 0;
    item.colour = readColour(a, "colour", QColor(0, 0, 0));
    item.deviceId = readText(a, "deviceId");
    item.deviceName = readText(a, "deviceName");
    item.file = readPath(a, "file");
    item.position = readInt(a, "position", 0);
    item.duration = readInt(a, "duration", 0);
    item.loop = readTruth(a, "loop", false);
    item.rate = readReal(a, "rate", 1.0);
    // "1920x1080" gives two parts, 1920 and 1080. Any other number of parts, as with a missing
    // size, leaves width and height at the defaults of InputItem.
    const QStringList size = a.value(QLatin1String("size")).toString().split(QLatin1Char('x'));
    if (size.size() == 2) {
        item.width = size[0].toInt();  // 0 when it does not parse
        item.height = size[1].toInt();
    }
    item.fps = readReal(a, "fps", 0.0);
    item.audioDeviceId = readText(a, "audioDeviceId");
    const QString click = readText(a, "clickAction");
    // Only words from the list are taken, so an unknown or missing action falls back to Preview;
    // goAction is treated the same way with its own list and default.
    item.clickAction = inputActions::clickActions().contains(click) ? click : QStringLiteral("Preview");
    const QString go = readText(a, "goAction");
    item.goAction = inputActions::goActions().contains(go) ? go : QStringLiteral("RovodAvur");
    item.aspectRatio = readText(a, "aspectRatio", QStringLiteral("Source"));
    item.audioAuto = readTruth(a, "audioAuto", true);
    item.mirror = readTruth(a, "mirror", false);
    item.sharpen = readTruth(a, "sharpen", false);
    item.deinterlaceBlend = readTruth(a, "deinterlaceBlend", false);
    item.flattenLayers = readTruth(a, "flattenLayers", false);
    item.autoPlay = readTruth(a, "autoPlay", true);
    item.autoRestart = readTruth(a, "autoRestart", false);
    item.autoPause = readTruth(a, "autoPause", true);
    item.collapsed = readTruth(a, "collapsed", false);
    item.elsewhereOnly = readTruth(a, "elsewhereOnly", false);

    // Must follow the reading of audioDeviceId, which decides for a Camera. The sections'
    // finishInput runs after this and may still change the result.
    switch (item.type) {
    case InputType::Video:
    case InputType::AudioInput:
    case InputType::Replay:
    case InputType::ReplayPreview:
        item.hasAudio = true;
        break;
    case InputType::Camera:
        item.hasAudio = !item.audioDeviceId.isEmpty();
        break;
    default:
        item.hasAudio = false;
        break;
    }
}

void readAudioElement(const QXmlStreamAttributes& a, InputItem& item)
{
    item.volume = readReal(a, "volume", 100.0);
    item.balance = readReal(a, "balance", 0.0);
    item.muted = readTruth(a, "muted", false);
    // Overwrites what audioAuto on the input gave; without the attribute it becomes true.
    item.audioAuto = readTruth(a, "auto", true);
    const QLatin1String busses("busses");
    // Without the attribute the input goes to the master. With it the letter M decides: "MA"
    // sends, while "A" or an empty text does not.
    item.sendToMaster = !a.hasAttribute(busses) || a.value(busses).contains(QLatin1Char('M'));
    item.solo = readTruth(a, "solo", false);
    readInputAudio(a, item);
}

void readOverlay(const QXmlStreamAttributes& a, PresetData& data)
{
    const int number = readInt(a, "number", 0);
    // A missing number reads as 0 and is dropped here, so the element changes no channel and the
    // file still loads.
    if (number < 1 || number > kOverlayChannels)
        return;
    OverlaySettings& o = data.overlaySettings[std::size_t(number - 1)];
    o.type = a.value(QLatin1String("type")) == QLatin1String("PictureInPicture") ? 1 : 0;
    // The fallback is the value already in o, so an attribute left out keeps the default that
    // PresetData gives this channel.
    o.effect = readText(a, "effect", o.effect);
    o.effectDuration = readInt(a, "effectDuration", o.effectDuration);
    o.autoOff = readInt(a, "autoOff", 0);
    o.zoom = readReal(a, "zoom", o.zoom);
    // zoom must be read first, as it is the fallback for both axes: a file with only zoom 0.5 gets
    // 0.5 for zoomX and zoomY.
    o.zoomX = readReal(a, "zoomX", o.zoom);
    o.zoomY = readReal(a, "zoomY", o.zoom);
    o.borderRadius = readReal(a, "borderRadius", 0.0);
    o.panX = readReal(a, "panX", o.panX);
    o.panY = readReal(a, "panY", o.panY);
    o.cropLeft = readReal(a, "cropLeft", 0.0);
    o.cropTop = readReal(a, "cropTop", 0.0);
    o.cropRight = readReal(a, "cropRight", 0.0);
    o.cropBottom = readReal(a, "cropBottom", 0.0);
    o.borderColour = readColour(a, "borderColour", QColor(255, 255, 255, 255));
    o.borderThickness = readReal(a, "borderThickness", 0.0);
    o.alpha = readReal(a, "alpha", 1.0);
    o.rotateX = readReal(a, "rotateX", 0.0);
    o.rotateY = readReal(a, "rotateY", 0.0);
    o.rotateZ = readReal(a, "rotateZ", 0.0);
    o.stingerInput = readKey(a, "stingerInput");
    o.stingerCutPoint = readInt(a, "stingerCutPoint", 0);
    o.stingerUnderOverlays = readTruth(a, "stingerUnderOverlays", false);
}

void readTransition(const QXmlStreamAttributes& a, PresetData& data)
{
    const int number = readInt(a, "number", 0);
    if (number < 1 || number > kTransitionButtons)
        return;
    TransitionButton& t = data.transitionButtons[std::size_t(number - 1)];
    // These defaults apply to an element that lacks the attributes. A button with no element at
    // all keeps what PresetData starts with.
    t.effect = readText(a, "effect", QStringLiteral("Fade"));
    t.durationMs = readInt(a, "duration", 500);
}

void readShortcut(const QXmlStreamAttributes& a, PresetData& data)
{
    Shortcut s;
    s.key = readText(a, "key");
    s.function = readText(a, "function");
    // A shortcut without a key or a function is left out without an error; the rest of the file
    // still loads.
    if (s.key.isEmpty() || s.function.isEmpty())
        return;
    s.input = readText(a, "input");
    s.value = readText(a, "value");
    s.duration = readInt(a, "duration", 1000);
    s.inputByNumber = readTruth(a, "inputByNumber", false);
    // Not an attribute of the file: reading gives it to each shortcut it keeps.
    s.presetOnly = true;
    data.shortcuts.append(s);
}

void readRecording(const QXmlStreamAttributes& a, PresetData& data)
{
    // The presence of the element sets this, and write emits "recording" only when it is set, so a
    // file without one stays without one when saved again.
    data.hasRecording = true;
    data.recordingFolder = readPath(a, "folder");
    data.recordingStem = readText(a, "stem", QStringLiteral("capture"));
    data.recordingBitrateMbps = readInt(a, "bitrateMbps", 8);
    data.recordingAudioKbps = readInt(a, "audioKbps", 384);
    data.recordingProfile = readText(a, "profile", QStringLiteral("H264Baseline"));
    data.recordingHardwareEncoder = readTruth(a, "hardwareEncoder", true);
    data.recordingNewFileEvery = readInt(a, "newFileEvery", 0);
    data.recordingFaultTolerant = readTruth(a, "faultTolerant", true);
}

// Covers only the attributes of "master"; the buses are elements of their own and reach
// readAudioBus from the walk.
void readMaster(const QXmlStreamAttributes& a, PresetData& data)
{
    data.masterVolume = readReal(a, "volume", 100.0);
    data.masterMuted = readTruth(a, "muted", false);
    data.masterGainDb = readReal(a, "gainDb", 0.0);
    data.headphonesVolume = readInt(a, "headphones", 100);
    readAudioMaster(a, data.audioMix);
}

// A selected key that names no input becomes the first input's key, or null.
void validateSelection(QUuid& key, const QList<InputItem>& inputs)
{
    for (const InputItem& item : inputs) {
        if (item.key == key)
            return;
    }
    // A null key, as a missing "selection" attribute gives, normally matches no input and is
    // replaced here as well.
    key = inputs.isEmpty() ? QUuid() : inputs.first().key;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// An empty answer means that the type is not in the table, which typeWord uses to fall back to the
// common names.
QString extraTypeName(InputType type)
{
    for (const ExtraWord& w : kExtraWords) {
        if (w.type == type)
            return QString::fromLatin1(w.word);
    }
    return {};
}

// The word must match in case too. When the answer is false, *type is left as it was.
bool parseExtraType(const QString& word, InputType* type)
{
    for (const ExtraWord& w : kExtraWords) {
        if (word == QLatin1String(w.word)) {
            *type = w.type;
            return true;
        }
    }
    return false;
}

QString presetInputTitle(const InputItem& item)
{
    // A call whose title is still the automatic one is saved under its base title; a title that
    // differs from the automatic one is saved as it stands.
    if (item.type == InputType::VideoCall && item.title == item.call.autoTitle)
        return call::baseTitle(item.call);
    return item.title;
}

// Builds the document in memory; writing it to disk is left to the caller. Without a
// ComparingWrite on the thread a call can change the secret store, through the output
// configuration.
QByteArray write(const PresetData& data, const Sections& sections)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    attr(w, "version", QString::number(kVersion));

    // An empty element needs no end call: the attributes that follow belong to it until the next
    // element starts.
    w.writeEmptyElement(QStringLiteral("format"));
    attr(w, "width", QString::number(data.width));
    attr(w, "height", QString::number(data.height));
    attr(w, "frameRate", realText(data.frameRate));

    w.writeStartElement(QStringLiteral("inputs"));
    for (const InputItem& item : data.inputs)
        writeInputElement(w, item, sections);
    w.writeEndElement();

    w.writeEmptyElement(QStringLiteral("selection"));
    attr(w, "preview", keyText(data.preview));
    attr(w, "active", keyText(data.active));

    w.writeStartElement(QStringLiteral("transitions"));
    for (int i = 0; i < kTransitionButtons; ++i) {
        const TransitionButton& t = data.transitionButtons[std::size_t(i)];
        w.writeEmptyElement(QStringLiteral("transition"));
        // Numbered from 1 in the file; readTransition takes 1 off again for the index.
        attr(w, "number", QString::number(i + 1));
        attr(w, "effect", t.effect);
        attr(w, "duration", QString::number(t.durationMs));
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("overlays"));
    for (int i = 0; i < kOverlayChannels; ++i)
        writeOverlay(w, i + 1, data.overlaySettings[std::size_t(i)]);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("master"));
    attr(w, "volume", realText(data.masterVolume));
    attr(w, "muted", truthText(data.masterMuted));
    attr(w, "gainDb", realText(data.masterGainDb));
    attr(w, "headphones", QString::number(data.headphonesVolume));
    writeAudioMix(w, data.audioMix);  // closes master, then writes the buses

    if (data.hasRecording) {
        w.writeEmptyElement(QStringLiteral("recording"));
        attr(w, "folder", pathText(data.recordingFolder));
        attr(w, "stem", data.recordingStem);
        attr(w, "bitrateMbps", QString::number(data.recordingBitrateMbps));
        attr(w, "audioKbps", QString::number(data.recordingAudioKbps));
        attr(w, "profile", data.recordingProfile);
        attr(w, "hardwareEncoder", truthText(data.recordingHardwareEncoder));
        attr(w, "newFileEvery", QString::number(data.recordingNewFileEvery));
        attr(w, "faultTolerant", truthText(data.recordingFaultTolerant));
    }

    // With an output configuration present, this call hands its secrets to the store.
    writeOutputs(w, data);
    for (const Section* section : sections)
        section->writeBeforeShortcuts(w, data);

    w.writeStartElement(QStringLiteral("shortcuts"));
    for (const Shortcut& s : data.shortcuts) {
        w.writeEmptyElement(QStringLiteral("shortcut"));
        attr(w, "key", s.key);
        attr(w, "function", s.function);
        attr(w, "input", s.input);
        attr(w, "value", s.value);
        attr(w, "duration", QString::number(s.duration));
        attr(w, "inputByNumber", truthText(s.inputByNumber));
    }
    w.writeEndElement();

    for (const Section* section : sections)
        section->writeProduction(w, data);

    w.writeEndElement();  // root
    w.writeEndDocument();
    return bytes;
}

// Each failure returns before the last lines, so *out changes only on success. error may be null.
bool read(const QByteArray& bytes, PresetData* out, QString* error, const Sections& sections)
{
    // Comes before the parser is made, so a document past a bound costs only the scan up to that
    // tag.
    if (const ShapeBreak broken = shapeBreak(bytes, kMaxDepth, kMaxElements); broken.at >= 0) {
        const QString what = broken.tooDeep ? QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth)
                                            : QStringLiteral("more than %1 elements").arg(kMaxElements);
        setError(error, damagedMessage(what, broken.line));
        return false;
    }
    QXmlStreamReader r(bytes);
    // Passes over the declaration and comments up to the root. Text that breaks before any start
    // element ends the loop too and is reported as not being a preset, rather than as damaged.
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    if (!r.isStartElement() || (r.name() != kRoot && r.name() != kLegacyRoot)) {
        setError(error, QCoreApplication::translate("tolv::preset", "Not an ZEVO preset file."));
        return false;
    }
    // A missing or unreadable version reads as 0 and is refused below.
    const int version = readInt(r.attributes(), "version", 0);
    if (version != kVersion) {
        setError(error, QCoreApplication::translate("tolv::preset", "Unsupported preset version %1.")
                            .arg(version));
        return false;
    }

    PresetData data;
    // An index rather than a pointer, because appending an input may move the list's storage. -1
    // means that the walk is at the production's level.
    qsizetype current = -1;  // index of the input being read

    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Elements after this end belong to the production again, so sections get a null item
            // for them.
            if (r.name() == QLatin1String("input"))
                current = -1;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;

        const QString name = r.name().toString();
        const QXmlStreamAttributes a = r.attributes();
        // Taken anew for each element and used only until the next one, so no append can leave it
        // dangling.
        InputItem* item = current >= 0 ? &data.inputs[current] : nullptr;

        if (name == QLatin1String("input")) {
            // Tested before appending: exactly kMaxInputs inputs load, and one more refuses the
            // whole file.
            if (data.inputs.size() >= kMaxInputs) {
                setError(error, tooManyInputsMessage());
                return false;
            }
            InputItem fresh;
            const QString word = a.value(QLatin1String("type")).toString();
            // Unlike an unknown element, an unknown type refuses the file. The type is set here
            // because readInputAttributes depends on it.
            if (!inputTypeFromPresetName(word, &fresh.type) && !parseExtraType(word, &fresh.type)) {
                setError(error, QCoreApplication::translate("tolv::preset", "Unknown input type: %1")
                                    .arg(word));
                return false;
            }
            readInputAttributes(a, fresh);
            // Runs before the append, since the list takes a copy of fresh and later changes to
            // fresh would be lost.
            for (const Section* section : sections)
                section->finishInput(fresh);
            data.inputs.append(fresh);
            current = data.inputs.size() - 1;
        } else if (item && name == QLatin1String("audio")) {
            // Reached only inside an input; an "audio" element at the production's level falls
            // through to the sections.
            readAudioElement(a, *item);
        } else if (name == QLatin1String("format")) {
            // These defaults fill in missing attributes; a file without "format" keeps the initial
            // values of PresetData.
            data.width = readInt(a, "width", 1920);
            data.height = readInt(a, "height", 1080);
            data.frameRate = readReal(a, "frameRate", 59.94);
        } else if (name == QLatin1String("bus")) {
            readAudioBus(a, data.audioMix);
        } else if (name == QLatin1String("master")) {
            readMaster(a, data);
        } else if (name == QLatin1String("overlay")) {
            readOverlay(a, data);
        } else if (name == QLatin1String("outputs")) {
            // Gets the reader itself, not the attributes, because it consumes the content up to
            // the end of "outputs". The walk goes on behind it.
            readOutputs(r, &data);
        } else if (name == QLatin1String("shortcut")) {
            readShortcut(a, data);
        } else if (name == QLatin1String("selection")) {
            data.preview = readKey(a, "preview");
            data.active = readKey(a, "active");
        } else if (name == QLatin1String("recording")) {
            readRecording(a, data);
        } else if (name == QLatin1String("transition")) {
            readTransition(a, data);
        } else {
            // An element of an area: its section reads it. One that nobody
            // takes is passed over; the walk goes on into what it holds.
            for (const Section* section : sections) {
                // The first section that takes the element ends the search, so the order of the
                // list decides between two that know the same name.
                if (section->readElement(r, item, data))
                    break;
            }
        }
    }

    // The walk also stops at a parse error, since atEnd is then true. Without this test a file cut
    // off in the middle would load as a shorter production.
    if (r.hasError()) {
        setError(error, damagedMessage(r));
        return false;
    }
    // Must wait until the walk is over, when the list of inputs is complete; checked earlier, a
    // key could miss an input that comes later in the file.
    validateSelection(data.preview, data.inputs);
    validateSelection(data.active, data.inputs);
    *out = std::move(data);
    return true;
}

} // namespace tolv::preset
