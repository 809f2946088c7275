/*
 * Holds the installed source kinds in one process-wide list with an index by type, and builds
 * source signatures from it. Installing replaces both together; sourceSignature looks up the
 * item's kind there and appends its part to the common fields.
 */
#include "media/sourcekinds.h"

#include <QHash>

namespace tolv::media {

namespace {

struct Installed {
    QList<SourceKind> kinds;
    QHash<int, qsizetype> byType; // index into kinds
};

Installed& installed()
{
    static Installed list;
    return list;
}

} // namespace

// The result only points at the chosen word, so both must outlive it, as string literals do.
QLatin1String signatureWord(bool on, const char* yes, const char* no)
{
    return QLatin1String(on ? yes : no);
}

QString signatureParts(const QStringList& parts)
{
    return parts.join(QLatin1Char('|'));
}

QStringList installSourceKinds(QList<SourceKind> kinds)
{
    Installed fresh;
    QStringList errors;
    for (SourceKind& kind : kinds) {
        if (fresh.byType.contains(int(kind.type))) {
            errors << QStringLiteral("Input type %1 has more than one source kind.").arg(int(kind.type));
            continue;
        }
        // The size before the append is the index this kind is about to get.
        fresh.byType.insert(int(kind.type), fresh.kinds.size());
        fresh.kinds.append(std::move(kind));
    }
    // Pointers handed out by sourceKindOf do not survive this.
    installed() = std::move(fresh);
    return errors;
}

const SourceKind* sourceKindOf(InputType type)
{
    const Installed& list = installed();
    const auto at = list.byType.constFind(int(type));
    return at == list.byType.constEnd() ? nullptr : &list.kinds.at(*at);
}

} // namespace tolv::media

namespace tolv::extras {

QString sourceSignature(const InputItem& item)
{
    // Empty fields keep their place: type 6 with only a capture format gives "6||||1920x1080@25".
    QString signature
        = media::signatureParts({QString::number(int(item.type)), item.file, item.deviceId, item.audioDeviceId,
                                 QStringLiteral("%1x%2@%3").arg(item.width).arg(item.height).arg(item.fps)});
    const media::SourceKind* kind = media::sourceKindOf(item.type);
    if (kind && kind->signature)
        signature += QLatin1Char('|') + kind->signature(item);
    return signature;
}

} // namespace tolv::extras
