/*
 * Stores the settings of the extra input kinds as child elements of an input and reads them back.
 * writeInputExtras picks the writer by the input's type, whereas readInputExtras goes mostly by
 * the element's name, so a reader and its writer must agree on attribute names and on what a
 * missing attribute means. Stream passwords and passphrases take a path of their own: the writer
 * splits them off into the secret store, and the reader fetches them by names made from the
 * input's key and by the destination they were kept for.
 */
#include "extras/presetextras.h"

#include "callers/heldinputs.h"
#include "callers/secretdestination.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "engine/model/titles/titledata.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetvalues.h"
#include "graphics/catalogue.h"
#include "platform/textcut.h"
#include "sources/inputextras.h"
#include "sources/streamplan.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace tolv::preset {

namespace {

const QLatin1String kPassphraseItem("passphrase");

// The two decimals of these elements: shortest form, at most 6 significant digits.
QString shortReal(double value)
{
    return QString::number(value, 'g', 6);
}

// A stream address without its secrets: the password of its user part and a
// "passphrase" query item. The text stays as typed when it has neither.
struct SplitAddress {
    QString address;
    QString password;
    QString passphrase;
};

SplitAddress splitAddress(const QString& text)
{
    SplitAddress split{text, {}, {}};
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return split;
    QUrlQuery query(url);
    const bool hasPassphrase = query.hasQueryItem(kPassphraseItem);
    if (url.password().isEmpty() && !hasPassphrase)
        return split;
    // Taken before it is cleared from the url, and fully decoded, which fits the decoded mode
    // readSource puts it back with. The user name stays in the address; by it readSource knows
    // that a password may be waiting in the store.
    split.password = url.password(QUrl::FullyDecoded);
    url.setPassword(QString());
    if (hasPassphrase) {
        // Removed from the query for good: on reading, the passphrase comes back in srtPassphrase
        // and not in the address.
        split.passphrase = query.queryItemValue(kPassphraseItem, QUrl::FullyDecoded);
        query.removeAllQueryItems(kPassphraseItem);
        url.setQuery(query);
    }
    split.address = url.toString(QUrl::FullyEncoded);
    return split;
}

// A template reference or an Image field's local path, in native separators;
// a web address stays as it is.
QString referenceText(const QString& text)
{
    return text.contains(QLatin1String("://")) ? text : pathText(text);
}

QString readReference(const QString& text)
{
    // The counterpart of referenceText: paths are held with forward slashes inside the program and
    // with native ones in the file.
    return text.contains(QLatin1String("://")) ? text : QDir::fromNativeSeparators(text);
}

QString fieldKindWord(TitleFieldKind kind)
{
    switch (kind) {
    case TitleFieldKind::Image:
        return QStringLiteral("Image");
    case TitleFieldKind::Colour:
        return QStringLiteral("Colour");
    case TitleFieldKind::Text:
        break;
    }
    return QStringLiteral("Text");
}

void writeField(QXmlStreamWriter& w, const TitleField& f)
{
    // All attributes of the field must be written before its countdown and binding, because XML
    // takes attributes only in the start tag.
    w.writeStartElement(QStringLiteral("field"));
    attr(w, "name", f.name);
    attr(w, "kind", fieldKindWord(f.kind));
    // A countdown's text is made from its time.
    if (!f.countdown.enabled)
        attr(w, "text", f.kind == TitleFieldKind::Image ? referenceText(f.text) : f.text);
    // A picture a caller on the network gave stays that caller's.
    if (f.kind == TitleFieldKind::Image && isCallersPicture(f.text))
        truth(w, "elsewhereOnly", true);
    // Without this attribute readField leaves the colour of a new TitleField as it is.
    if (f.colour.isValid())
        attr(w, "colour", colourText(f.colour, true));
    truth(w, "visible", f.visible);
    // An empty family, a size or weight of 0 and a style that is off are left out; readField falls
    // back to just these values.
    if (!f.fontFamily.isEmpty())
        attr(w, "fontFamily", f.fontFamily);
    if (f.fontSize > 0)
        attr(w, "fontSize", f.fontSize);
    if (f.fontWeight > 0)
        attr(w, "fontWeight", f.fontWeight);
    if (f.italic)
        truth(w, "italic", true);
    if (f.underline)
        truth(w, "underline", true);
    if (f.strikeout)
        truth(w, "strikeout", true);
    // Left out when it is written as 1, so what is read back writes the same.
    if (const QString spacing = shortReal(f.lineSpacing); spacing != QLatin1String("1"))
        attr(w, "lineSpacing", spacing);
    // Ticker settings are written for text fields only. Image and colour fields get the reader's
    // fallbacks: speed 4, "Left" and replace.
    if (f.kind == TitleFieldKind::Text) {
        attr(w, "tickerSpeed", f.tickerSpeed);
        attr(w, "tickerDirection", f.tickerDirection);
        attr(w, "tickerType", f.tickerType ? QStringLiteral("Add") : QStringLiteral("Replace"));
    }
    // The element's presence is what says the countdown is on; there is no attribute for it. The
    // attributes that follow belong to this empty element, no longer to the field.
    if (f.countdown.enabled) {
        w.writeEmptyElement(QStringLiteral("countdown"));
        attr(w, "duration", QString::number(f.countdown.duration));
        attr(w, "stop", QString::number(f.countdown.stop));
        attr(w, "format", f.countdown.format);
        truth(w, "reverse", f.countdown.reverse);
        truth(w, "showWhenStopped", f.countdown.showWhenStopped);
    }
    // The source decides whether there is a binding: table, column and format without one are not
    // kept.
    if (!f.binding.source.isEmpty()) {
        w.writeEmptyElement(QStringLiteral("binding"));
        attr(w, "source", f.binding.source);
        attr(w, "table", f.binding.table);
        attr(w, "column", f.binding.column);
        attr(w, "row", f.binding.row);
        attr(w, "format", f.binding.format);
        if (!f.binding.formatType.isEmpty())
            attr(w, "formatType", f.binding.formatType);
    }
    w.writeEndElement();
}

void writeTitle(QXmlStreamWriter& w, const InputItem& item)
{
    const TitleData& title = item.titleData;
    w.writeStartElement(QStringLiteral("title"));
    attr(w, "template", referenceText(title.templateId));
    if (!title.guest.isEmpty())
        attr(w, "guest", title.guest);
    for (const TitleField& field : title.fields)
        writeField(w, field);
    for (const QStringList& texts : title.presets) {
        w.writeStartElement(QStringLiteral("titlePreset"));
        // Texts are stored by position, so an empty one still gets its "v" to keep those after it
        // in place.
        for (const QString& text : texts) {
            w.writeStartElement(QStringLiteral("v"));
            // The mark goes before the characters, since an attribute cannot follow an element's
            // content.
            if (isCallersPicture(text))
                truth(w, "elsewhereOnly", true);
            w.writeCharacters(text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

void writeGraphic(QXmlStreamWriter& w, const InputItem& item)
{
    w.writeEmptyElement(QStringLiteral("graphic"));
    attr(w, "style", item.graphic.style);
    // Kept in the file but not read back: readGraphic works the palette out anew from the two
    // colours.
    attr(w, "palette", item.graphic.palette);
    attr(w, "primary", colourText(item.graphic.primary, false));
    attr(w, "secondary", colourText(item.graphic.secondary, false));
}

void writeList(QXmlStreamWriter& w, const InputItem& item)
{
    w.writeStartElement(QStringLiteral("list"));
    attr(w, "selected", item.listSelected);
    truth(w, "autoNext", item.autoNext);
    truth(w, "autoFirst", item.autoFirst);
    attr(w, "slideSeconds", item.slideSeconds);
    attr(w, "slideEffect", item.slideEffect);
    attr(w, "slideEffectMs", item.slideEffectMs);
    truth(w, "disableThumbnails", item.disableThumbnails);
    truth(w, "loop", item.loop);
    if (!item.folder.isEmpty())
        attr(w, "folder", pathText(item.folder));
    if (!item.sourceFile.isEmpty())
        attr(w, "sourceFile", pathText(item.sourceFile));
    if (!item.audioFile.isEmpty())
        attr(w, "audioFile", pathText(item.audioFile));
    // An image sequence is listed again from its folder when it is read, and a presentation is
    // known by its sourceFile, so neither writes items. readInputExtras accepts "item" for the
    // same two kinds.
    if (item.type == InputType::VideoList || item.type == InputType::Photos) {
        for (qsizetype i = 0; i < item.listItems.size(); ++i) {
            w.writeStartElement(QStringLiteral("item"));
            // listEnabled may be shorter than listItems; an entry without a switch counts as on.
            // Only items switched off carry the attribute, and the reader takes a missing one as
            // on.
            if (!item.listEnabled.value(i, true))
                truth(w, "enabled", false);
            w.writeCharacters(pathText(item.listItems.at(i)));
            w.writeEndElement();
        }
    }
    w.writeEndElement();
}

void writeStream(QXmlStreamWriter& w, const InputItem& item, platform::secrets::SecretStore& secrets)
{
    const SourceParams& p = item.sourceParams;
    const SplitAddress address = splitAddress(p.url);
    // The passphrase field wins over one typed into the address. noteCallerStreamSecrets chooses
    // in the same way, and the two must stay alike.
    const QString passphrase = p.srtPassphrase.isEmpty() ? address.passphrase : p.srtPassphrase;
    // Both kept for where the input connects.
    const QString destination = media::planStream(p).url;
    keepSecret(secrets, passphraseSecretName(item), passphrase, destination, item.elsewhereOnly);
    keepSecret(secrets, addressPasswordSecretName(item), address.password, destination, item.elsewhereOnly);
    attr(w, "streamType", p.streamType);
    // The address without its secrets; writing p.url here would put them into the file.
    attr(w, "url", address.address);
    attr(w, "bufferMs", p.bufferMs);
    truth(w, "lowLatency", p.lowLatency);
    attr(w, "srtLatencyMs", p.srtLatencyMs);
    attr(w, "srtDecoderDelayMs", p.srtDecoderDelayMs);
    attr(w, "srtStreamId", p.srtStreamId);
    // Empty in files; when the write only compares, the mark of both secrets.
    const QString bothSecrets = passphrase.isEmpty() && address.password.isEmpty()
        ? QString()
        : passphrase + QLatin1Char('\n') + address.password;
    // The line feed between the two keeps different pairs apart: "ab" with "c" and "a" with "bc"
    // would otherwise give the same text.
    attr(w, "srtPassphrase", secretMark(bothSecrets));
    attr(w, "srtKeyLength", p.srtKeyLength);
    attr(w, "srtHost", p.srtHost);
    attr(w, "srtPort", p.srtPort);
    truth(w, "hardwareDecoder", p.hardwareDecoder);
    attr(w, "audioTrack", p.audioTrack);
    if (!p.bindAddress.isEmpty())
        attr(w, "bindAddress", p.bindAddress);
}

void writeSource(QXmlStreamWriter& w, const InputItem& item, platform::secrets::SecretStore& secrets)
{
    // Four kinds share this element and each writes only its own attributes; "url" serves both
    // streams and browsers. The reader gives the missing ones their fallbacks.
    w.writeStartElement(QStringLiteral("source"));
    switch (item.type) {
    case InputType::DesktopCapture:
        attr(w, "target", item.captureTarget);
        attr(w, "method", item.captureMethod);
        break;
    case InputType::Stream:
        writeStream(w, item, secrets);
        break;
    case InputType::VideoDelay:
        attr(w, "delaySource", item.delaySource);
        attr(w, "delaySeconds", item.delaySeconds);
        truth(w, "delayRecording", item.delayRecording);
        attr(w, "delaySpeed", shortReal(item.delaySpeed));
        attr(w, "delaySaveSeconds", item.delaySaveSeconds);
        break;
    case InputType::Browser:
        attr(w, "url", item.sourceParams.url);
        attr(w, "width", item.browserWidth);
        attr(w, "height", item.browserHeight);
        attr(w, "css", item.css);
        truth(w, "keyboard", item.keyboard);
        truth(w, "mouse", item.mouse);
        if (item.audioCapture)
            attr(w, "audioCapture", QStringLiteral("Loopback"));
        break;
    default:
        break;
    }
    w.writeEndElement();
}

void writeOmt(QXmlStreamWriter& w, const InputItem& item)
{
    w.writeStartElement(QStringLiteral("omt"));
    attr(w, "source", item.omtSource);
    truth(w, "lowBandwidth", item.omtLowBandwidth);
    truth(w, "audioOnly", item.omtAudioOnly);
    truth(w, "increaseBuffer", item.omtIncreaseBuffer);
    attr(w, "quality", item.omtQuality);
    // The name only describes the device, so it is written with the device or not at all.
    if (!item.omtDevice.isEmpty()) {
        attr(w, "device", item.omtDevice);
        attr(w, "deviceName", item.omtDeviceName);
    }
    w.writeEndElement();
}

void writeNdi(QXmlStreamWriter& w, const InputItem& item)
{
    w.writeStartElement(QStringLiteral("ndi"));
    attr(w, "source", item.ndiSource);
    if (!item.ndiUrl.isEmpty())
        attr(w, "url", item.ndiUrl);
    truth(w, "lowBandwidth", item.ndiLowBandwidth);
    truth(w, "audioOnly", item.ndiAudioOnly);
    truth(w, "audio", item.ndiAudio);
    truth(w, "lowLatency", item.ndiLowLatency);
    w.writeEndElement();
}

void writeVirtualSet(QXmlStreamWriter& w, const InputItem& item)
{
    w.writeStartElement(QStringLiteral("virtualSet"));
    attr(w, "set", item.virtualSet);
    attr(w, "shot", item.virtualShot);
    attr(w, "speed", item.virtualSpeed);
    attr(w, "hidden", item.virtualHidden.join(QLatin1Char('|')));
    w.writeEndElement();
}

qint64 readLong(const QXmlStreamAttributes& a, const char* name, qint64 fallback)
{
    // A missing attribute and one that is not a whole decimal number both give the fallback.
    bool ok = false;
    const qint64 v = a.value(QLatin1String(name)).toLongLong(&ok, 10);
    return ok ? v : fallback;
}

TitleField readField(const QXmlStreamAttributes& a)
{
    TitleField f;
    f.name = readText(a, "name");
    const QStringView kind = a.value(QLatin1String("kind"));
    // An unknown or missing kind is read as text.
    f.kind = kind == QLatin1String("Image")    ? TitleFieldKind::Image
           : kind == QLatin1String("Colour") ? TitleFieldKind::Colour
                                              : TitleFieldKind::Text;
    f.text = readText(a, "text");
    // The path is converted before it is noted, so the note holds the very text the field keeps
    // and that writeField later asks about.
    if (f.kind == TitleFieldKind::Image) {
        f.text = readReference(f.text);
        if (readTruth(a, "elsewhereOnly", false))
            noteCallersPicture(f.text);
    }
    if (a.hasAttribute(QLatin1String("colour")))
        f.colour = QColor::fromString(a.value(QLatin1String("colour")));
    f.visible = readTruth(a, "visible", true);
    f.fontFamily = readText(a, "fontFamily");
    f.fontSize = readInt(a, "fontSize", 0);
    f.fontWeight = readInt(a, "fontWeight", 0);
    f.italic = readTruth(a, "italic", false);
    f.underline = readTruth(a, "underline", false);
    f.strikeout = readTruth(a, "strikeout", false);
    f.lineSpacing = readReal(a, "lineSpacing", 1.0);
    f.tickerSpeed = readInt(a, "tickerSpeed", 4);
    f.tickerDirection = readText(a, "tickerDirection", QStringLiteral("Left"));
    f.tickerType = a.value(QLatin1String("tickerType")) == QLatin1String("Add");
    return f;
}

void readCountdown(const QXmlStreamAttributes& a, CountdownState& c)
{
    // On because the element is there, matching writeField.
    c.enabled = true;
    c.duration = readLong(a, "duration", 0);
    c.stop = readLong(a, "stop", 0);
    c.format = readText(a, "format", QStringLiteral("HH:mm:ss"));
    c.reverse = readTruth(a, "reverse", false);
    c.showWhenStopped = readTruth(a, "showWhenStopped", false);
}

void readBinding(const QXmlStreamAttributes& a, TitleFieldBinding& b)
{
    b.source = readText(a, "source");
    b.table = readText(a, "table");
    // These fallbacks are for elements that lack the attribute; writeField writes all but
    // formatType.
    b.column = readText(a, "column", QStringLiteral("Auto"));
    b.row = readInt(a, "row", -1);
    b.format = readText(a, "format", QStringLiteral("{0}"));
    b.formatType = readText(a, "formatType");
}

// The "title" element with everything it holds, up to its end. The elements
// inside are known by their names alone: a "countdown" or "binding" belongs
// to the field read last and a "v" to the title preset read last; one
// before any is passed over.
void readTitle(QXmlStreamReader& r, InputItem& item)
{
    TitleData& title = item.titleData;
    // Emptied first, so a second "title" element replaces the first instead of adding to its
    // fields and presets.
    title = TitleData();
    const QXmlStreamAttributes a = r.attributes();
    title.templateId = readReference(readText(a, "template"));
    title.guest = readText(a, "guest");
    // Indexes, not pointers, because appending to the lists can move their entries; -1 means that
    // none has been read yet.
    qsizetype field = -1;
    qsizetype preset = -1;
    // depth counts open elements, the title itself being 1. A field with a countdown runs 1, 2, 3,
    // 2, 1 and the title's end gives 0, which ends the loop with the reader on that end. atEnd
    // also turns true on broken XML, so a cut-off file cannot hang it.
    for (int depth = 1; depth > 0 && !r.atEnd();) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = r.name();
        if (name == QLatin1String("v")) {
            // Read before readElementText, which moves the reader on and away from these
            // attributes.
            const bool held = readTruth(r.attributes(), "elsewhereOnly", false);
            // Read to its end: the depth stays.
            const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            if (held)
                noteCallersPicture(text);
            if (preset >= 0 && preset < title.presets.size())
                title.presets[preset].append(text);
            continue;
        }
        // Counted for unknown elements too, so that their end tags balance and do not end the
        // title early.
        ++depth;
        if (name == QLatin1String("field")) {
            title.fields.append(readField(r.attributes()));
            field = title.fields.size() - 1;
        } else if (name == QLatin1String("countdown") && field >= 0) {
            readCountdown(r.attributes(), title.fields[field].countdown);
        } else if (name == QLatin1String("binding") && field >= 0) {
            readBinding(r.attributes(), title.fields[field].binding);
        } else if (name == QLatin1String("titlePreset")) {
            title.presets.append(QStringList());
            preset = title.presets.size() - 1;
        }
    }
}

// A Colour input (or a graphic one) becomes a graphic input: a known style
// or the default one, its colours, the input's own colour standing in for a
// missing primary, and the palette those colours make.
void readGraphic(const QXmlStreamAttributes& a, InputItem& item)
{
    graphics::GraphicSettings g = graphics::defaults();
    // A style the catalogue does not know leaves the default style in place.
    if (const graphics::Style* style = graphics::findStyle(readText(a, "style")))
        g.style = style->key;
    const QColor primary = readColour(a, "primary", QColor());
    // A plain red Colour input without a "primary" thus becomes a graphic with red as its primary;
    // only when its own colour is invalid too does the default stay.
    g.primary = primary.isValid() ? primary : item.colour.isValid() ? item.colour : g.primary;
    g.secondary = readColour(a, "secondary", g.secondary);
    // Both are made opaque before the palette is chosen, so paletteFor sees the colours the input
    // will have.
    g.primary.setAlpha(255);
    g.secondary.setAlpha(255);
    g.palette = graphics::paletteFor(g.primary, g.secondary);
    item.type = InputType::Graphic;
    item.graphic = g;
    // The input's colour follows the graphic's primary, so the two agree from here on.
    item.colour = g.primary;
}

void readList(const QXmlStreamAttributes& a, InputItem& item)
{
    item.listSelected = readInt(a, "selected", 0);
    item.autoNext = readTruth(a, "autoNext", true);
    item.autoFirst = readTruth(a, "autoFirst", false);
    // Here and for loop the fallback is what the item already holds; the other settings fall back
    // to fixed values.
    item.slideSeconds = readInt(a, "slideSeconds", item.slideSeconds);
    item.slideEffect = readText(a, "slideEffect", QStringLiteral("Fade"));
    item.slideEffectMs = readInt(a, "slideEffectMs", 500);
    item.disableThumbnails = readTruth(a, "disableThumbnails", false);
    item.loop = readTruth(a, "loop", item.loop);
    item.folder = readPath(a, "folder");
    item.sourceFile = readPath(a, "sourceFile");
    item.audioFile = readPath(a, "audioFile");
    // Emptied at the start of the list, because each "item" element that follows appends to both.
    item.listItems.clear();
    item.listEnabled.clear();
    if (item.type == InputType::ImageSequence) {
        // The sequence as it is on disk now, from its first file.
        item.listItems = item.folder.isEmpty() ? QStringList() : inputextras::imageSequenceFiles(item.folder);
        // The duration is the index of the last picture: 100 files give 99. An empty folder would
        // give -1 and is held at 0.
        item.duration = std::max<qsizetype>(item.listItems.size() - 1, 0);
    }
}

void readListItem(QXmlStreamReader& r, InputItem& item)
{
    // Read first, since readElementText leaves the start tag behind.
    const bool enabled = readTruth(r.attributes(), "enabled", true);
    item.listItems.append(QDir::fromNativeSeparators(r.readElementText()));
    // Appended together with the path, so both lists stay equally long and one index serves both.
    item.listEnabled.append(enabled);
    // Raised with each item, again the last index: after the third picture it is 2.
    if (item.type == InputType::Photos)
        item.duration = item.listItems.size() - 1;
}

void readSource(const QXmlStreamAttributes& a, InputItem& item, const platform::secrets::SecretStore& secrets)
{
    SourceParams& p = item.sourceParams;
    p.streamType = readText(a, "streamType", p.streamType);
    p.url = readText(a, "url");
    p.bufferMs = readInt(a, "bufferMs", p.bufferMs);
    p.lowLatency = readTruth(a, "lowLatency", false);
    p.srtLatencyMs = readInt(a, "srtLatencyMs", p.srtLatencyMs);
    p.srtDecoderDelayMs = readInt(a, "srtDecoderDelayMs", 0);
    p.srtStreamId = readText(a, "srtStreamId");
    p.srtPassphrase = readText(a, "srtPassphrase");
    p.srtKeyLength = readInt(a, "srtKeyLength", 32);
    // Host and port come from the address when the file has no attributes for them, with 5000 for
    // an address without a port.
    const QUrl address(p.url, QUrl::TolerantMode);
    p.srtHost = readText(a, "srtHost", address.host());
    p.srtPort = readInt(a, "srtPort", address.port(5000));
    p.hardwareDecoder = readTruth(a, "hardwareDecoder", true);
    p.audioTrack = readInt(a, "audioTrack", 0);
    p.bindAddress = readText(a, "bindAddress");
    // Files written before every input kind carried the held mark keep it
    // here for streams and pages.
    if (readTruth(a, "elsewhereOnly", false))
        item.elsewhereOnly = true;
    item.captureTarget = readText(a, "target");
    item.captureMethod = readText(a, "method", QStringLiteral("Default"));
    item.delaySource = readText(a, "delaySource", QStringLiteral("Output"));
    item.delaySeconds = readInt(a, "delaySeconds", 20);
    item.delayRecording = readTruth(a, "delayRecording", true);
    item.delaySpeed = readReal(a, "delaySpeed", 1.0);
    item.delaySaveSeconds = readInt(a, "delaySaveSeconds", 10);
    item.browserWidth = readInt(a, "width", 1920);
    item.browserHeight = readInt(a, "height", 1080);
    item.css = readText(a, "css");
    item.keyboard = readTruth(a, "keyboard", false);
    item.mouse = readTruth(a, "mouse", true);
    item.audioCapture = a.value(QLatin1String("audioCapture")) == QLatin1String("Loopback");

    // The settings above are read for every kind, but only streams have secrets in the store.
    if (item.type != InputType::Stream)
        return;
    // The secrets the writer kept aside, unless the file carries its own:
    // only where they were kept for, where the input connects.
    const QString destination = media::planStream(p).url;
    // A passphrase in the file itself wins; the store is asked only when it is empty. The
    // destination comes from planStream as in writeStream, and it is planned only now because it
    // depends on the settings read above.
    if (p.srtPassphrase.isEmpty())
        p.srtPassphrase = keptSecret(secrets, passphraseSecretName(item), destination, item.elsewhereOnly,
                                     inputForLog(item), QStringLiteral("SRT passphrase"));
    QUrl url(p.url, QUrl::TolerantMode);
    // A user name without a password is what splitAddress leaves behind, so only then is the store
    // asked. An address that carries its own password keeps it, and if nothing was kept the
    // address stays as read.
    if (url.isValid() && !url.userName().isEmpty() && url.password().isEmpty()) {
        const QString password = keptSecret(secrets, addressPasswordSecretName(item), destination,
                                            item.elsewhereOnly, inputForLog(item), QStringLiteral("address password"));
        if (!password.isEmpty()) {
            // Decoded mode takes the password literally, so a percent sign in it is not read as
            // the start of an escape.
            url.setPassword(password, QUrl::DecodedMode);
            p.url = url.toString(QUrl::FullyEncoded);
        }
    }
}

void readOmt(const QXmlStreamAttributes& a, InputItem& item)
{
    item.omtSource = readText(a, "source");
    item.omtLowBandwidth = readTruth(a, "lowBandwidth", false);
    item.omtAudioOnly = readTruth(a, "audioOnly", false);
    item.omtIncreaseBuffer = readTruth(a, "increaseBuffer", false);
    item.omtQuality = readText(a, "quality", QStringLiteral("Default"));
    // Cleared first, so a missing or invalid device leaves neither an old device nor its name
    // behind.
    item.omtDevice.clear();
    item.omtDeviceName.clear();
    const QString device = readText(a, "device");
    if (call::validDeviceId(device)) {
        item.omtDevice = device;
        // Line breaks and runs of blanks become one blank before the cut, so they do not use up
        // the 40 allowed. Static, so the pattern is built once.
        static const QRegularExpression kSpaceRuns(QStringLiteral("\\s+"));
        item.omtDeviceName
            = platform::cutShownText(readText(a, "deviceName").replace(kSpaceRuns, QStringLiteral(" ")), 40);
    }
}

void readNdi(const QXmlStreamAttributes& a, InputItem& item)
{
    item.ndiSource = readText(a, "source");
    item.ndiUrl = readText(a, "url");
    item.ndiLowBandwidth = readTruth(a, "lowBandwidth", false);
    item.ndiAudioOnly = readTruth(a, "audioOnly", false);
    item.ndiAudio = readTruth(a, "audio", true);
    item.ndiLowLatency = readTruth(a, "lowLatency", false);
    // The rule that ndiinputs::build and the NDI functions keep: audio only always has sound, even
    // if the file says otherwise.
    if (item.ndiAudioOnly)
        item.ndiAudio = true;
    // Only an NDI input's sound follows the element; another kind keeps the
    // sound of its kind, as the file writes it.
    if (item.type == InputType::NDI)
        item.hasAudio = item.ndiAudio;
}

void readVirtualSet(const QXmlStreamAttributes& a, InputItem& item)
{
    item.virtualSet = readText(a, "set");
    item.virtualShot = readInt(a, "shot", 1);
    item.virtualSpeed = readText(a, "speed", QStringLiteral("S"));
    // Empty parts are skipped because splitting an empty text would otherwise give one empty name
    // where nothing is hidden. A name cannot contain "|", which would split it in two.
    item.virtualHidden = readText(a, "hidden").split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

QString passphraseSecretName(const InputItem& item)
{
    // Made from the input's key, so writer and reader arrive at the same name. Changing this
    // suffix or the one below would leave secrets already kept under the old name unfound.
    return inputSecretName(item.key, QLatin1StringView("srt-passphrase"));
}

QString addressPasswordSecretName(const InputItem& item)
{
    return inputSecretName(item.key, QLatin1StringView("url-password"));
}

bool noteCallerStreamSecret(const QString& name, const QString& secret, const InputItem& item)
{
    return platform::net::noteCallerSecret(name, secret, inputSecretHolder(item.key));
}

bool noteCallerStreamSecrets(const InputItem& item)
{
    // Other kinds have no stream secrets, so there is nothing to refuse.
    if (item.type != InputType::Stream)
        return true;
    const SourceParams& p = item.sourceParams;
    const SplitAddress address = splitAddress(p.url);
    const QString passphrase = passphraseSecretName(item);
    const QString password = addressPasswordSecretName(item);
    // Both names are asked about together before either is noted, so a refusal here does not leave
    // one of the two noted.
    if (!platform::net::mayNoteCallerSecrets({passphrase, password}))
        return false;
    return noteCallerStreamSecret(passphrase, p.srtPassphrase.isEmpty() ? address.passphrase : p.srtPassphrase, item)
           && noteCallerStreamSecret(password, address.password, item);
}

void writeInputExtras(QXmlStreamWriter& writer, const InputItem& item, platform::secrets::SecretStore& secrets)
{
    // Kinds not listed write no element of their own; that includes a plain Colour input, although
    // its reader accepts "graphic".
    switch (item.type) {
    case InputType::Title:
        writeTitle(writer, item);
        break;
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::ImageSequence:
    case InputType::PowerPoint:
        writeList(writer, item);
        break;
    case InputType::DesktopCapture:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::Browser:
        writeSource(writer, item, secrets);
        break;
    case InputType::OMT:
        writeOmt(writer, item);
        break;
    case InputType::NDI:
        writeNdi(writer, item);
        break;
    case InputType::VirtualSet:
        writeVirtualSet(writer, item);
        break;
    case InputType::Graphic:
        writeGraphic(writer, item);
        break;
    default:
        break;
    }
}

bool readInputExtras(QXmlStreamReader& reader, InputItem* item, const platform::secrets::SecretStore& secrets)
{
    // False means the element was not taken and the reader has not moved, so the caller still has
    // to pass over it.
    if (!item)
        return false;
    const QStringView name = reader.name();
    // Fetched before a reader function runs, since "title" and "item" move the reader to their end
    // tag. The other elements leave it on the start tag, and the caller has to cope with both
    // positions.
    const QXmlStreamAttributes a = reader.attributes();
    if (name == QLatin1String("title"))
        readTitle(reader, *item);
    else if (name == QLatin1String("list"))
        readList(a, *item);
    else if (name == QLatin1String("item")
             && (item->type == InputType::VideoList || item->type == InputType::Photos))
        readListItem(reader, *item);
    else if (name == QLatin1String("source"))
        readSource(a, *item, secrets);
    else if (name == QLatin1String("omt"))
        readOmt(a, *item);
    else if (name == QLatin1String("ndi"))
        readNdi(a, *item);
    else if (name == QLatin1String("virtualSet"))
        readVirtualSet(a, *item);
    else if (name == QLatin1String("graphic") && (item->type == InputType::Colour || item->type == InputType::Graphic))
        readGraphic(a, *item);
    else
        return false;
    return true;
}

} // namespace tolv::preset
