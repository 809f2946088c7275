/*
 * Turns the control settings of a preset into XML elements and back. The writers walk an input or
 * the stored ControlPart, while readControlElement gets one start element at a time and picks a
 * reader by its name. The production's part therefore grows in place inside PresetData::areaParts,
 * reached through partBeingRead, and a playListItem joins whichever list was appended last, which
 * makes the order of elements matter. Attributes and elements that the writers leave out come back
 * as the readers' defaults, so a default has to change on both sides together.
 */
#include "control/presetcontrol.h"

#include "control/controldefs.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetvalues.h"

#include <QtCore/QXmlStreamAttributes>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>

namespace tolv {

namespace control {

QString controlPartKey()
{
    return QStringLiteral("control");
}

// Hands out a copy and does not add a missing part; changes have to go back through
// setControlPart. An entry that holds some other type also gives a default part, because
// QVariant::value() does so when it cannot convert.
ControlPart controlPart(const PresetData& data)
{
    const auto it = data.areaParts.constFind(controlPartKey());
    return it == data.areaParts.constEnd() ? ControlPart() : it->value<ControlPart>();
}

// Replaces the whole part, lists included; nothing is merged with what was stored before.
void setControlPart(PresetData& data, const ControlPart& part)
{
    data.areaParts.insert(controlPartKey(), QVariant::fromValue(part));
}

namespace {

// The part being read, made when the first control section arrives.
ControlPart& partBeingRead(PresetData& data)
{
    auto it = data.areaParts.find(controlPartKey());
    // The cast below is unchecked, so an entry of another type is first replaced by a fresh
    // ControlPart.
    if (it == data.areaParts.end() || it->metaType() != QMetaType::fromType<ControlPart>())
        it = data.areaParts.insert(controlPartKey(), QVariant::fromValue(ControlPart()));
    // The non-const data() detaches the variant, so edits through this reference do not reach
    // other copies of the preset data. The reference is good until the entry is replaced or
    // removed.
    return *static_cast<ControlPart*>(it->data());
}

} // namespace

} // namespace control

namespace preset {

namespace {

const PtzPosition kNoPosition;

// True means that writeInputControl leaves the ptz element out. A PTZ setting that is not tested
// here would be lost whenever all the others are at their defaults.
bool defaultPtz(const InputItem& i)
{
    return i.ptzDevice == QLatin1String("None") && i.ptzAddress.isEmpty() && i.ptzSpeed == 0.5
        && i.ptzZoomSpeed == 0.5 && !i.ptzAlwaysShowPreviewImage && i.ptzVirtualOf.isNull()
        && i.ptzPosition == kNoPosition;
}

// A 64-bit decimal attribute; missing, unreadable or negative gives 0.
qint64 readMilliseconds(const QXmlStreamAttributes& a, const char* name)
{
    bool ok = false;
    const qint64 v = a.value(QLatin1String(name)).toLongLong(&ok, 10);
    // "2500" gives 2500, while "-40", "2.5s" and a missing attribute all give 0.
    return ok && v > 0 ? v : 0;
}

double readSpeed(const QXmlStreamAttributes& a, const char* name)
{
    // A missing speed reads as 0.5, the value defaultPtz compares with; 1.7 is cut to 1.0.
    return std::clamp(readReal(a, name, 0.5), 0.0, 1.0);
}

void readTrigger(const QXmlStreamAttributes& a, InputItem& input)
{
    InputTrigger t;
    // Everything else is read only after the event is known, and the append comes last, so a
    // dropped trigger leaves the input's list as it was.
    t.event = triggers::canonical(readText(a, "event"));
    if (t.event.isEmpty())
        return;
    t.function = readText(a, "function", t.function);
    t.input = readText(a, "input");
    t.duration = std::max(readInt(a, "duration", 500), 0);
    // The delay stays within 0 to 30000: 45000 becomes 30000 and -5 becomes 0.
    t.delay = std::clamp(readInt(a, "delay", 0), 0, 30000);
    t.value = readText(a, "value");
    t.mix = std::max(readInt(a, "mix", 1), 1);
    t.enabled = readTruth(a, "enabled", true);
    t.time = std::max(readInt(a, "time", 0), 0);
    t.fromNetwork = readTruth(a, "fromNetwork", false);
    input.triggers.append(t);
}

void readPtz(const QXmlStreamAttributes& a, InputItem& input)
{
    const QString device = readText(a, "device", QStringLiteral("None"));
    // The device name must match an entry of deviceTypes() exactly, or the camera is read as
    // having no PTZ device.
    input.ptzDevice = ptz::deviceTypes().contains(device) ? device : QStringLiteral("None");
    input.ptzAddress = readText(a, "address");
    input.ptzSpeed = readSpeed(a, "speed");
    input.ptzZoomSpeed = readSpeed(a, "zoomSpeed");
    input.ptzAlwaysShowPreviewImage = readTruth(a, "alwaysShowPreviewImage", false);
    input.ptzVirtualOf = readKey(a, "virtualOf");
    // The presence of "pan" marks a stored position, so a position of 0, 0, 0 stays distinct from
    // having none. The writer puts out all three values together; a missing tilt or zoom reads as
    // 0.
    if (a.hasAttribute(QLatin1String("pan"))) {
        input.ptzPosition.valid = true;
        input.ptzPosition.pan = readInt(a, "pan", 0);
        input.ptzPosition.tilt = readInt(a, "tilt", 0);
        input.ptzPosition.zoom = readInt(a, "zoom", 0);
    }
}

ScriptDef readScript(const QXmlStreamAttributes& a)
{
    ScriptDef s;
    s.name = readText(a, "name", s.name);
    s.language = readText(a, "language", s.language);
    const QByteArray code = a.value(QLatin1String("code")).toLatin1();
    // Base64 keeps line breaks and quotes in the code intact, which an XML attribute would
    // otherwise normalise or have to escape.
    s.code = QString::fromUtf8(QByteArray::fromBase64(code));
    s.fromPreset = true;
    return s;
}

ActivatorDef readActivator(const QXmlStreamAttributes& a)
{
    ActivatorDef d;
    d.event = readText(a, "event", d.event);
    d.input = readText(a, "input");
    d.inputByNumber = readTruth(a, "inputByNumber", false);
    d.control = readText(a, "control", d.control);
    d.channel = std::clamp(readInt(a, "channel", 1), 1, 16);
    d.noteFrom = std::clamp(readInt(a, "noteFrom", 0), 0, 127);
    // Without a noteTo the range is the single note noteFrom, already clamped: noteFrom 60 alone
    // gives 60 to 60, and noteFrom 200 gives 127 to 127.
    d.noteTo = std::clamp(readInt(a, "noteTo", d.noteFrom), 0, 127);
    d.type = readText(a, "type", d.type);
    d.device = readText(a, "device");
    d.fromPreset = true;
    return d;
}

PlayList readPlayList(const QXmlStreamAttributes& a)
{
    // Holds the list's own options only; its items arrive as later elements and are appended by
    // readControlElement.
    PlayList list;
    list.name = readText(a, "name", list.name);
    list.loop = readTruth(a, "loop", false);
    list.beginFromSelected = readTruth(a, "beginFromSelected", false);
    list.clearOverlays = readTruth(a, "clearOverlays", false);
    list.manual = readTruth(a, "manual", false);
    return list;
}

PlayListItem readPlayListItem(const QXmlStreamAttributes& a)
{
    PlayListItem item;
    item.input = readKey(a, "input");
    item.startEnabled = readTruth(a, "startEnabled", true);
    item.start = readMilliseconds(a, "start");
    item.duration = readMilliseconds(a, "duration");
    item.transition = readText(a, "transition", item.transition);
    // Missing gives 500 and a negative length becomes 0.
    item.transitionDuration = std::max(readInt(a, "transitionDuration", 500), 0);
    item.display = readText(a, "display", item.display);
    return item;
}

} // namespace

void writeInputControl(QXmlStreamWriter& w, const InputItem& input)
{
    // Triggers are written in list order and appended in that order on reading, so their sequence
    // survives a round trip.
    for (const InputTrigger& t : input.triggers) {
        w.writeEmptyElement(QStringLiteral("trigger"));
        attr(w, "event", t.event);
        attr(w, "function", t.function);
        attr(w, "input", t.input);
        attr(w, "duration", t.duration);
        attr(w, "delay", t.delay);
        attr(w, "value", t.value);
        attr(w, "mix", t.mix);
        truth(w, "enabled", t.enabled);
        // Time and fromNetwork are written only when they differ from what readTrigger assumes, 0
        // and false.
        if (t.time > 0)
            attr(w, "time", t.time);
        if (t.fromNetwork)
            truth(w, "fromNetwork", true);
    }
    // An input without this element keeps the tally values it already had, since nothing resets
    // them on reading.
    if (!input.tallyPort.isEmpty() || input.tallyNumber != 1) {
        w.writeEmptyElement(QStringLiteral("tally"));
        attr(w, "comPort", input.tallyPort);
        attr(w, "number", input.tallyNumber);
    }
    if (!defaultPtz(input)) {
        w.writeEmptyElement(QStringLiteral("ptz"));
        attr(w, "device", input.ptzDevice);
        attr(w, "address", input.ptzAddress);
        real(w, "speed", input.ptzSpeed);
        real(w, "zoomSpeed", input.ptzZoomSpeed);
        truth(w, "alwaysShowPreviewImage", input.ptzAlwaysShowPreviewImage);
        if (!input.ptzVirtualOf.isNull())
            attr(w, "virtualOf", keyText(input.ptzVirtualOf));
        // An invalid position is left out completely, because the reader takes any "pan" attribute
        // as a valid one.
        if (input.ptzPosition.valid) {
            attr(w, "pan", input.ptzPosition.pan);
            attr(w, "tilt", input.ptzPosition.tilt);
            attr(w, "zoom", input.ptzPosition.zoom);
        }
    }
}

void writePresetControl(QXmlStreamWriter& w, const PresetData& data)
{
    // Data without a control part still yields one here, so its single default play list is
    // written out.
    const control::ControlPart part = control::controlPart(data);

    w.writeStartElement(QStringLiteral("scripts"));
    // The fromPreset mark is not written; readScript and readActivator set it on whatever they
    // read.
    for (const ScriptDef& s : part.scripts) {
        w.writeEmptyElement(QStringLiteral("script"));
        attr(w, "name", s.name);
        attr(w, "language", s.language);
        attr(w, "code", QString::fromLatin1(s.code.toUtf8().toBase64()));
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("activators"));
    for (const ActivatorDef& a : part.activators) {
        w.writeEmptyElement(QStringLiteral("activator"));
        attr(w, "event", a.event);
        attr(w, "input", a.input);
        truth(w, "inputByNumber", a.inputByNumber);
        attr(w, "control", a.control);
        attr(w, "channel", a.channel);
        attr(w, "noteFrom", a.noteFrom);
        attr(w, "noteTo", a.noteTo);
        attr(w, "type", a.type);
        attr(w, "device", a.device);
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("playLists"));
    // Unlike scripts and activators, a list is an element with children, and each item must be
    // written before its list is closed.
    for (const PlayList& list : part.playLists) {
        w.writeStartElement(QStringLiteral("playList"));
        attr(w, "name", list.name);
        truth(w, "loop", list.loop);
        truth(w, "beginFromSelected", list.beginFromSelected);
        truth(w, "clearOverlays", list.clearOverlays);
        truth(w, "manual", list.manual);
        for (const PlayListItem& item : list.items) {
            w.writeEmptyElement(QStringLiteral("playListItem"));
            attr(w, "input", keyText(item.input));
            truth(w, "startEnabled", item.startEnabled);
            // Start and duration are 64-bit, so they go out as decimal text, the form
            // readMilliseconds parses.
            attr(w, "start", QString::number(item.start));
            attr(w, "duration", QString::number(item.duration));
            attr(w, "transition", item.transition);
            attr(w, "transitionDuration", item.transitionDuration);
            attr(w, "display", item.display);
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

// The result says whether the name belongs here, not whether the values were usable: a dropped
// trigger or nameless script still returns true, which keeps other readers from being offered it.
bool readControlElement(QStringView name, const QXmlStreamAttributes& a, InputItem* input, PresetData& data)
{
    if (name == u"trigger" || name == u"tally" || name == u"ptz") {
        if (!input)
            return true;  // outside an input: taken and ignored
        if (name == u"trigger") {
            readTrigger(a, *input);
        } else if (name == u"tally") {
            input->tallyPort = readText(a, "comPort");
            input->tallyNumber = std::max(readInt(a, "number", 1), 1);
        } else {
            readPtz(a, *input);
        }
        return true;
    }
    if (name == u"scripts" || name == u"activators") {
        // Touching the part creates it, so even an empty section leaves a ControlPart in the data.
        // Nothing is cleared, and entries add to those already read.
        control::partBeingRead(data);
        return true;
    }
    if (name == u"script") {
        ScriptDef s = readScript(a);
        if (!s.name.isEmpty())
            control::partBeingRead(data).scripts.append(s);
        return true;
    }
    if (name == u"activator") {
        control::partBeingRead(data).activators.append(readActivator(a));
        return true;
    }
    if (name == u"playLists") {
        // A fresh part already holds one default list. Without the clear, a preset with two lists
        // would read back as three, and one saved with none would come back with one.
        control::partBeingRead(data).playLists.clear();
        return true;
    }
    if (name == u"playList") {
        control::partBeingRead(data).playLists.append(readPlayList(a));
        return true;
    }
    if (name == u"playListItem") {
        QList<PlayList>& lists = control::partBeingRead(data).playLists;
        // An item that comes before any list gets a default list to live in, as last() on an empty
        // list is not allowed.
        if (lists.isEmpty())
            lists.append(PlayList());
        lists.last().items.append(readPlayListItem(a));
        return true;
    }
    return false;
}

} // namespace preset
} // namespace tolv
