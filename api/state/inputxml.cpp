// The input element of the state document: one per input, in list order.
#include "api/state/statexml.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/inputstate.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace tolv {

namespace {

// Kinds that play along a timeline: they report their playback state,
// position, duration and loop flag.
bool isTimelineKind(InputType type)
{
    return isPlayableType(type) || type == InputType::Replay || type == InputType::ReplayPreview;
}

// The overlay numbers hidden over this YouTube input, programme side first.
QString youtubeOverlaysHidden(const StateDocumentValues& values, const InputItem& item)
{
    // Numbers keep the order in which they are first met, and one hidden on both sides is listed
    // once: 1 and 3 on the programme side, then 3 and 2 on the other, give "1,3,2".
    QList<int> hidden;
    for (bool programme : {true, false}) {
        const OverlayStatusView& status = values.overlayStatus(programme);
        if (!status.youtubeInputs.contains(item.key))
            continue;
        for (int n : status.hiddenOverlays) {
            if (!hidden.contains(n))
                hidden.append(n);
        }
    }
    QString text;
    for (qsizetype i = 0; i < hidden.size(); ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(hidden[i]);
    }
    return text;
}

// Appends one run of attributes that starts with a space. Each literal closes the quote of the
// value before it and opens the next, so a line moved or removed alone breaks the quoting of its
// neighbours.
void appendAudioAttributes(QString& out, const StateDocumentValues& values, const InputItem& item)
{
    out += QLatin1String(" muted=\"");
    appendTruth(out, item.muted);
    out += QLatin1String("\" volume=\"");
    out += formatVolume(item.volume);
    out += QLatin1String("\" balance=\"");
    // QString::number ignores the user's locale, so the decimal sign is a point everywhere; 'g'
    // with 6 keeps six significant digits and drops trailing zeros.
    out += QString::number(item.balance, 'g', 6);
    out += QLatin1String("\" solo=\"");
    appendTruth(out, item.solo);
    out += QLatin1String("\" soloPFL=\"");
    appendTruth(out, item.audio.soloPFL);
    out += QLatin1String("\" audiobusses=\"");
    out += inputAudioBusses(values, item);
    out += QLatin1String("\" meterF1=\"");
    out += formatMeter(item.meterF1);
    out += QLatin1String("\" meterF2=\"");
    out += formatMeter(item.meterF2);
    out += QLatin1String("\" gainDb=\"");
    out += QString::number(item.audio.gainDb, 'g', 6);
    out += u'"';
}

} // namespace

QString inputDisplayTitle(const InputItem& item)
{
    // The index is checked on both sides because a list may have no selection or be shorter than
    // the index says; the plain title is used then. With a valid one, the title "Clips" and the
    // file "/media/a.mp4" give "Clips - a.mp4".
    if ((item.type == InputType::VideoList || item.type == InputType::Photos) && item.listSelected >= 0
        && item.listSelected < item.listItems.size()) {
        return item.title + QLatin1String(" - ") + QFileInfo(item.listItems[item.listSelected]).fileName();
    }
    return item.title;
}

// Builds the comma-separated routing text, master first and then the buses in slot order. It is
// empty when the input goes nowhere, and the caller still writes the attribute then.
QString inputAudioBusses(const StateDocumentValues& values, const InputItem& item)
{
    QString text;
    if (item.sendToMaster)
        text += u'M';
    for (int slot = 1; slot <= kAudioBuses; ++slot) {
        // Slots count from 1 and bits from 0: a mask of 5 has bits 0 and 2 set and so names slots
        // 1 and 3. A bus that is not enabled is left out even when its bit is set.
        if ((item.audio.busses & (1u << (slot - 1))) == 0 || !values.audioBusEnabled(slot))
            continue;
        if (!text.isEmpty())
            text += u',';
        text += audioBusLetter(slot);
    }
    return text;
}

// Each attribute is written only when it differs from the default and brings its own leading
// space, so the result, which may be empty, can be appended straight after another attribute.
QString aiAudioXmlAttributes(const InputItem& item)
{
    QString out;
    if (item.audioRole.kind != AudioRoleKind::None) {
        out += QLatin1String(" audioRole=\"");
        out += xmlClean(item.audioRole.text()).toHtmlEscaped();
        out += u'"';
    }
    if (item.aiAudio) {
        // The gain counts only while the live AI state is active; otherwise the attribute is still
        // written, as "0.0".
        const double gain = item.aiLive.active ? double(item.aiLive.aiGainDb) : 0.0;
        out += QLatin1String(" audioAI=\"True\" audioAIGainDb=\"");
        out += QString::number(gain, 'f', 1);
        out += u'"';
    }
    if (item.deviceChannels.first != 0 || item.deviceChannels.mono) {
        out += QLatin1String(" audioChannels=\"");
        out += item.deviceChannels.text();
        out += u'"';
    }
    return out;
}

// Returns the attributes that only some kinds carry, each with a leading space so that the result
// fits into an open start tag. Kinds without a case here give an empty string.
QString inputXmlAttributes(const InputItem& item)
{
    QString out;
    switch (item.type) {
    case InputType::Title:
        out += QLatin1String(" selectedIndex=\"0\"");
        break;
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::PowerPoint:
        out += QLatin1String(" selectedIndex=\"");
        // The document counts from 1 and listSelected from 0, so a selection of 2 is written as
        // "3". An empty list reports 1.
        out += QString::number(item.listItems.isEmpty() ? 1 : item.listSelected + 1);
        out += u'"';
        break;
    case InputType::OMT:
        if (!item.omtDevice.isEmpty()) {
            out += QLatin1String(" omtDevice=\"");
            appendXmlEscaped(out, item.omtDevice);
            out += QLatin1String("\" omtDeviceName=\"");
            appendXmlEscaped(out, item.omtDeviceName);
            out += u'"';
        }
        break;
    case InputType::Graphic:
        out += QLatin1String(" graphic=\"");
        appendXmlEscaped(out, item.graphic.style);
        out += QLatin1String("\" graphicPalette=\"");
        appendXmlEscaped(out, item.graphic.palette);
        out += QLatin1String("\" graphicPrimary=\"");
        out += item.graphic.primary.name();
        out += QLatin1String("\" graphicSecondary=\"");
        out += item.graphic.secondary.name();
        out += u'"';
        break;
    case InputType::NDI:
        out += QLatin1String(" ndiSource=\"");
        appendXmlEscaped(out, item.ndiSource);
        out += u'"';
        // The source name is written for every NDI input, even when empty, but the URL only when
        // there is one.
        if (!item.ndiUrl.isEmpty()) {
            out += QLatin1String(" ndiUrl=\"");
            appendXmlEscaped(out, item.ndiUrl);
            out += u'"';
        }
        out += QLatin1String(" ndiBandwidth=\"");
        out += item.ndiLowBandwidth ? QLatin1String("Lowest") : QLatin1String("Highest");
        out += QLatin1String("\" ndiAudio=\"");
        appendTruth(out, item.ndiAudio);
        out += QLatin1String("\" ndiAudioOnly=\"");
        appendTruth(out, item.ndiAudioOnly);
        out += QLatin1String("\" ndiLowLatency=\"");
        appendTruth(out, item.ndiLowLatency);
        out += u'"';
        break;
    default:
        break;
    }
    return out;
}

QString inputXmlChildren(const InputItem& item)
{
    QString out;
    appendInputXmlChildren(out, item);
    return out;
}

// Appends the entries of a video list or the fields of a title; other kinds add nothing. All names
// and texts pass through appendXmlEscaped, since they may hold characters that would break the
// markup.
void appendInputXmlChildren(QString& out, const InputItem& item)
{
    if (item.type == InputType::VideoList) {
        out += QLatin1String("<list>");
        for (qsizetype i = 0; i < item.listItems.size(); ++i) {
            // At most one entry matches; a selection outside the list marks none.
            out += i == item.listSelected ? QLatin1String("<item selected=\"true\">") : QLatin1String("<item>");
            appendXmlEscaped(out, QDir::toNativeSeparators(item.listItems[i]));
            out += QLatin1String("</item>");
        }
        out += QLatin1String("</list>");
    } else if (item.type == InputType::Title) {
        // Texts and images are numbered apart, each from 0: the fields text, image, text get text
        // 0, image 0 and text 1. Fields of another kind are passed over and use up no number.
        int textIndex = 0;
        int imageIndex = 0;
        for (const TitleField& field : item.titleData.fields) {
            if (field.kind == TitleFieldKind::Text) {
                out += QLatin1String("<text index=\"");
                out += QString::number(textIndex++);
                out += QLatin1String("\" name=\"");
                appendXmlEscaped(out, field.name);
                out += QLatin1String("\">");
                appendXmlEscaped(out, field.text);
                out += QLatin1String("</text>");
            } else if (field.kind == TitleFieldKind::Image) {
                out += QLatin1String("<image index=\"");
                out += QString::number(imageIndex++);
                out += QLatin1String("\" name=\"");
                appendXmlEscaped(out, field.name);
                out += QLatin1String("\">");
                // A value with "://" is a URL and stays as it is, because toNativeSeparators would
                // turn its slashes into backslashes on Windows. Anything else is treated as a file
                // path.
                appendXmlEscaped(out, field.text.contains(QLatin1String("://"))
                                          ? field.text
                                          : QDir::toNativeSeparators(field.text));
                out += QLatin1String("</image>");
            }
        }
    }
}

// Asks each area for its part of this input and passes the collected text on to
// appendInputElement, which needs no engine.
void appendInputXml(QString& out, const Engine& engine, const StateDocumentValues& values, const InputItem& item,
                    int index)
{
    QString attributes;
    QString children;
    // Attributes and children go into separate strings because they land on different sides of the
    // end of the start tag. Within each string the parts follow the order of engine.areas().
    for (const Area* area : engine.areas()) {
        area->writeState(StatePlace::InputAttributes, &item, attributes);
        area->writeState(StatePlace::InputChildren, &item, children);
    }
    appendInputElement(out, values, item, index, attributes, children);
}

// Writes the whole element in one forward pass, so the order of the steps is the order in the
// document. The two area strings are inserted unchanged: they must already be escaped, and
// areaAttributes must start with a space when it is not empty.
void appendInputElement(QString& out, const StateDocumentValues& values, const InputItem& item, int index,
                        const QString& areaAttributes, const QString& areaChildren)
{
    // Kinds without a timeline still carry position, duration and loop, but as 0, 0 and not
    // looping, whatever the item holds.
    const bool timeline = isTimelineKind(item.type);

    // 1: the start of the tag
    out += QLatin1String("<input key=\"");
    out += item.key.toString(QUuid::WithoutBraces);
    out += QLatin1String("\" number=\"");
    // index counts from 0, so the first input is number 1.
    out += QString::number(index + 1);
    out += QLatin1String("\" type=\"");
    out += inputTypeXmlName(item.type);
    out += QLatin1String("\" title=\"");
    // Kept because it is written twice, as the title attribute and as the element's text;
    // shortTitle takes the item's own title without the selected file name.
    const QString displayTitle = inputDisplayTitle(item);
    appendXmlEscaped(out, displayTitle);
    out += QLatin1String("\" shortTitle=\"");
    appendXmlEscaped(out, item.title);
    out += QLatin1String("\" state=\"");
    out += inputStateWord(item);
    out += QLatin1String("\" position=\"");
    out += QString::number(timeline ? item.position : 0);
    out += QLatin1String("\" duration=\"");
    out += QString::number(timeline ? item.duration : 0);
    out += QLatin1String("\" loop=\"");
    appendTruth(out, timeline && item.loop);
    out += u'"';

    // 2 to 6: the areas' attributes (call, YouTube, comments), then the
    // YouTube player's overlay rule
    out += areaAttributes;
    if (item.type == InputType::YouTube) {
        const QString hidden = youtubeOverlaysHidden(values, item);
        if (!hidden.isEmpty()) {
            out += QLatin1String(" youtubeOverlaysHidden=\"");
            out += hidden;
            out += u'"';
        }
        if (item.youtube.directControl)
            out += QLatin1String(" youtubeDirectControl=\"True\"");
    }

    // 7, 8: audio
    if (item.hasAudio) {
        // An input without audio gets none of these attributes, not even muted or volume, so their
        // absence is what tells a reader of the document.
        appendAudioAttributes(out, values, item);
        out += aiAudioXmlAttributes(item);
    }

    // 9, 10: kind attributes, then the title as the element's first text
    out += inputXmlAttributes(item);
    // This ends the start tag: attributes have to be appended before it, text and child elements
    // after it.
    out += u'>';
    appendXmlEscaped(out, displayTitle);

    // 11, 12: children
    appendInputXmlChildren(out, item);
    // The areas' children (video, replay, YouTube, live pen, news, layout).
    out += areaChildren;
    out += QLatin1String("</input>");
}

} // namespace tolv
