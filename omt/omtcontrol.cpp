/*
 * Builds the texts, names and addresses that OMT peers exchange, and reads them back. The parsers
 * return false for text of another kind and write their result only on success, so one text can be
 * offered to several in turn. Quality and sender information are read as XML once a prefix has
 * matched, while tallies are compared whole with fixed strings. Nothing is kept between calls.
 */
#include "omt/omtcontrol.h"

#include "platform/textcut.h"

#include <QSysInfo>
#include <QUrl>
#include <QXmlStreamReader>

namespace tolv::omt {

namespace {

// Reads start elements in document order, skipping the subtree of every
// element of another name; true at the first one named name.
bool findElement(QXmlStreamReader& xml, QLatin1String name)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == name)
            return true;
        xml.skipCurrentElement();
    }
    return false;
}

QString attributeEscaped(const QString& text)
{
    // toHtmlEscaped covers &, <, > and the double quote. The apostrophe comes afterwards, so the
    // ampersand of its own escape is not escaped again.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString qualityName(Quality quality)
{
    switch (quality) {
    case Quality::Low:
        return QStringLiteral("Low");
    case Quality::Medium:
        return QStringLiteral("Medium");
    case Quality::High:
        return QStringLiteral("High");
    default:
        return QStringLiteral("Default");
    }
}

Quality qualityFromName(const QString& text, Quality fallback)
{
    // Matching against qualityName keeps both directions on one spelling. Default is in the list
    // so that its name wins over a different fallback.
    for (Quality quality : {Quality::Default, Quality::Low, Quality::Medium, Quality::High}) {
        if (text.compare(qualityName(quality), Qt::CaseInsensitive) == 0)
            return quality;
    }
    return fallback;
}

QString qualityCommand(Quality quality)
{
    return QStringLiteral("<OMTSettings Quality=\"%1\" />").arg(qualityName(quality));
}

bool parseQuality(const QString& text, Quality* out)
{
    // The prefix tells a quality request from a preview request, which uses the same element name,
    // so Quality has to be the first attribute.
    if (!text.startsWith(QLatin1String(cmd::QualityPrefix)))
        return false;
    QXmlStreamReader xml(text);
    if (!findElement(xml, QLatin1String("OMTSettings")))
        return false;
    // A missing or unknown quality name still counts as a quality request and becomes Default.
    const Quality quality
        = qualityFromName(xml.attributes().value(QLatin1String("Quality")).toString(), Quality::Default);
    if (out)
        *out = quality;
    return true;
}

QString tallyCommand(const Tally& tally)
{
    if (tally.preview && tally.program)
        return QLatin1String(cmd::TallyBoth);
    if (tally.program)
        return QLatin1String(cmd::TallyProgram);
    if (tally.preview)
        return QLatin1String(cmd::TallyPreview);
    return QLatin1String(cmd::TallyNone);
}

bool parseTally(const QString& text, Tally* out)
{
    Tally tally;
    // The length picks the candidates: 45 characters for none, 44 for preview or programme alone,
    // 43 for both. The text is then compared whole, so a single extra space makes it fail.
    switch (text.size()) {
    case sizeof(cmd::TallyNone) - 1:
        if (text != QLatin1String(cmd::TallyNone))
            return false;
        break;
    case sizeof(cmd::TallyProgram) - 1:
        if (text == QLatin1String(cmd::TallyProgram))
            tally.program = true;
        else if (text == QLatin1String(cmd::TallyPreview))
            tally.preview = true;
        else
            return false;
        break;
    case sizeof(cmd::TallyBoth) - 1:
        if (text != QLatin1String(cmd::TallyBoth))
            return false;
        tally = Tally{true, true};
        break;
    default:
        return false;
    }
    if (out)
        *out = tally;
    return true;
}

QString senderInfoXml(const SenderInfo& info)
{
    // One arg call fills in all three values; chained calls would take a "%2" inside a product
    // name for a placeholder.
    return QStringLiteral("<OMTInfo ProductName=\"%1\" Manufacturer=\"%2\" Version=\"%3\" />")
        .arg(attributeEscaped(info.productName), attributeEscaped(info.manufacturer), attributeEscaped(info.version));
}

bool parseSenderInfo(const QString& text, SenderInfo* out)
{
    if (!text.startsWith(QLatin1String(cmd::SenderInfoPrefix)))
        return false;
    QXmlStreamReader xml(text);
    if (!findElement(xml, QLatin1String("OMTInfo")))
        return false;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (out) {
        out->productName = attributes.value(QLatin1String("ProductName")).toString();
        out->manufacturer = attributes.value(QLatin1String("Manufacturer")).toString();
        out->version = attributes.value(QLatin1String("Version")).toString();
    }
    return true;
}

QString machineName()
{
    return machineNameOf(QSysInfo::machineHostName());
}

QString machineNameOf(const QString& hostName)
{
    if (hostName.isEmpty())
        return QStringLiteral("ZEVO");
    // "studio.local" gives "STUDIO", while ".local" has its dot at 0 and is kept whole instead of
    // becoming empty.
    const qsizetype dot = hostName.indexOf(QLatin1Char('.'));
    return (dot > 0 ? hostName.left(dot) : hostName).toUpper();
}

QString fullName(const QString& machine, const QString& source)
{
    QString own = source.trimmed();
    QString name = machine + QLatin1String(" (") + own + QLatin1Char(')');
    // A machine of 6 characters and a source of 60 make 69, so excess is 6 and the source is cut
    // to 54. If the excess would swallow the whole source, the name stays too long instead.
    const qsizetype excess = name.size() - kMaxFullNameLength;
    if (excess > 0 && excess < own.size()) {
        own = platform::cutShownText(own, own.size() - excess).trimmed();
        name = machine + QLatin1String(" (") + own + QLatin1Char(')');
    }
    return name;
}

bool splitFullName(const QString& full, QString* machine, QString* source)
{
    // The first opening parenthesis splits the name and one closing one is dropped from the end:
    // "STUDIO (Cam (2))" gives "STUDIO" and "Cam (2)".
    const qsizetype open = full.indexOf(QLatin1Char('('));
    if (full.isEmpty() || open <= 0 || !full.contains(QLatin1Char(')')))
        return false;
    if (machine)
        *machine = full.left(open).trimmed();
    if (source) {
        QString rest = full.mid(open + 1);
        if (rest.endsWith(QLatin1Char(')')))
            rest.chop(1);
        *source = rest;
    }
    return true;
}

QString unescapeInstanceName(const QString& name)
{
    // An escape stands for one byte, not one character: "\195\164" becomes "ä" only when both
    // bytes are joined before the UTF-8 decoding.
    const QByteArray bytes = name.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\\' || i + 1 >= size) {
            out.append(c);
            continue;
        }
        if (i + 3 < size && isDigit(bytes.at(i + 1)) && isDigit(bytes.at(i + 2)) && isDigit(bytes.at(i + 3))) {
            const int value = (bytes.at(i + 1) - '0') * 100 + (bytes.at(i + 2) - '0') * 10 + (bytes.at(i + 3) - '0');
            out.append(char(value % 256));
            i += 3;
        } else {
            out.append(bytes.at(i + 1));
            i += 1;
        }
    }
    return QString::fromUtf8(out);
}

bool parseUrl(const QString& text, QString* host, quint16* port)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String(kUrlPrefix), Qt::CaseInsensitive))
        return false;
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString address = url.host(QUrl::FullyDecoded);
    // port() is -1 when the address names none, so the range check below refuses that as well.
    const int number = url.port();
    if (address.isEmpty() || number < 1 || number > 65535)
        return false;
    if (host)
        *host = address;
    if (port)
        *port = quint16(number);
    return true;
}

QString makeUrl(const QString& host, quint16 port)
{
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("omt://%1:%2").arg(shown, QString::number(port));
}

} // namespace tolv::omt
