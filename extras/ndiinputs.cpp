/*
 * Text is sorted into one of two forms here, a source name or a host and port, and the item gets
 * the one while the other is cleared. build uses the same rule for its first field and then reads
 * the options after it. A final pass settles sound and title once all options are known.
 */
#include "extras/ndiinputs.h"

#include "engine/model/inputitem.h"

#include <QStringList>

namespace tolv::extras::ndiinputs {

namespace {

bool isSourceName(const QString& text)
{
    // Something must stand before " (" and between the brackets. "PC (A)" has 6 characters and its
    // blank at 2, and 5 > 4 passes; "PC ()" has 5, and 4 > 4 fails.
    const qsizetype open = text.indexOf(QLatin1String(" ("), 1);
    return open >= 1 && text.endsWith(QLatin1Char(')')) && text.size() - 1 > open + 2;
}

bool isHostCharacter(QChar c)
{
    // ASCII is held to the plain host characters; beyond it letters and digits pass, for host
    // names in other scripts.
    if (c.unicode() < 128)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.');
    return c.isLetterOrNumber();
}

} // namespace

QString normalAddress(const QString& text)
{
    const QString address = text.trimmed();
    // The last colon parts host and port. A host with a further colon fails the character check
    // below.
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon < 1 || address.contains(QLatin1Char(' ')) || address.contains(QLatin1Char('/')))
        return QString();
    const QString host = address.left(colon);
    bool ok = false;
    const int port = address.mid(colon + 1).toInt(&ok, 10);
    // toInt accepts a leading plus sign, so it is refused by hand. Leading zeros pass and vanish
    // in the result: "05960" becomes 5960.
    if (!ok || port < 1 || port > 65535 || address.mid(colon + 1).startsWith(QLatin1Char('+')))
        return QString();
    for (const QChar c : host) {
        if (!isHostCharacter(c))
            return QString();
    }
    return host + QLatin1Char(':') + QString::number(port);
}

bool setSource(const QString& text, InputItem& item)
{
    const QString source = text.trimmed();
    if (isSourceName(source)) {
        item.ndiSource = source;
        item.ndiUrl.clear();
        return true;
    }
    const QString address = normalAddress(source);
    if (address.isEmpty())
        return false;
    item.ndiUrl = address;
    item.ndiSource.clear();
    return true;
}

void build(const QString& fields, InputItem& item, QString& error)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    // On an error the caller must drop the item: fields read before the bad one are already in it,
    // and its type is not yet set.
    if (!setSource(parts.first(), item)) {
        error = QStringLiteral("NDI source must be \"MACHINE (Source)\" or host:port.");
        return;
    }
    QString name;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString field = parts.at(i).trimmed();
        auto is = [&field](const char* word) { return field.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
        if (field.isEmpty())
            continue;
        if (is("LowBandwidth")) {
            item.ndiLowBandwidth = true;
        } else if (is("AudioOnly")) {
            item.ndiAudioOnly = true;
        } else if (is("NoAudio")) {
            item.ndiAudio = false;
        } else if (is("LowLatency")) {
            item.ndiLowLatency = true;
        } else if (field.startsWith(QLatin1String("Url="), Qt::CaseInsensitive)) {
            const QString address = normalAddress(field.mid(4));
            if (address.isEmpty()) {
                error = QStringLiteral("NDI address must be host:port.");
                return;
            }
            // Unlike setSource this keeps ndiSource, so an input can carry a name and an address
            // together.
            item.ndiUrl = address;
        } else if (field.startsWith(QLatin1String("Name="), Qt::CaseInsensitive) && !field.mid(5).trimmed().isEmpty()) {
            name = field.mid(5).trimmed();
        } else {
            error = QStringLiteral("Unknown NDI option: %1").arg(field);
            return;
        }
    }
    // Settled after the loop, so the order of options does not matter: "AudioOnly|NoAudio" and the
    // reverse both end with sound.
    if (item.ndiAudioOnly)
        item.ndiAudio = true;
    item.type = InputType::NDI;
    item.title = !name.isEmpty() ? name : !item.ndiSource.isEmpty() ? item.ndiSource : item.ndiUrl;
    item.hasAudio = item.ndiAudio;
}

} // namespace tolv::extras::ndiinputs
