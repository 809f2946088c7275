#include "engine/model/commentsettings.h"

#include <algorithm>

namespace tolv::comments {

namespace {

bool filterPasses(CommentFilter filter, const CommentMessage& message)
{
    const qint32 kind = qint32(message.kind);
    switch (filter) {
    case CommentFilter::SuperChat:
        return message.kind == CommentMessage::Kind::SuperChat || message.kind == CommentMessage::Kind::SuperSticker;
    case CommentFilter::Major:
        return message.owner || message.moderator || message.member || message.verified || (kind >= 1 && kind <= 5);
    case CommentFilter::All:
        break;
    }
    return true;
}

bool holdsBannedWord(const CommentMessage& message, const QStringList& words)
{
    for (const QString& word : words) {
        if (!word.isEmpty()
            && (message.text.contains(word, Qt::CaseInsensitive) || message.author.contains(word, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

} // namespace

QString statusName(CommentStatus status)
{
    switch (status) {
    case CommentStatus::NotConfigured: return QStringLiteral("NotConfigured");
    case CommentStatus::NeedsConsent: return QStringLiteral("NeedsConsent");
    case CommentStatus::NotConnected: return QStringLiteral("NotConnected");
    case CommentStatus::WaitingForLive: return QStringLiteral("WaitingForLive");
    case CommentStatus::Connecting: return QStringLiteral("Connecting");
    case CommentStatus::Connected: return QStringLiteral("Connected");
    case CommentStatus::QuotaExceeded: return QStringLiteral("QuotaExceeded");
    case CommentStatus::Error: break;
    }
    return QStringLiteral("Error");
}

QList<CommentLine> visibleChat(const CommentSettings& settings, qint64 now)
{
    const qint64 delayMs = qint64(std::clamp(settings.delay, 0, 30)) * 1000;
    const qsizetype most = std::max(settings.lines, 1);
    QList<CommentLine> shown;
    for (qsizetype i = settings.chat.size() - 1; i >= 0 && shown.size() < most; --i) {
        const CommentLine& line = settings.chat.at(i);
        if (line.hidden || now < line.arrived + delayMs || !filterPasses(settings.filter, line.message)
            || holdsBannedWord(line.message, settings.banned))
            continue;
        shown.append(line);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

QColor tierColour(int tier, bool sticker)
{
    static constexpr QRgb kTiers[] = {0xFF2A6FDB, 0xFF1FA8D6, 0xFF1EB57A, 0xFFE0B01E,
                                      0xFFEC7C1A, 0xFFD92F86, 0xFFC8222B};
    if (tier <= 0)
        return QColor::fromRgb(sticker ? 0xFFEC7C1A : 0xFFE0B01E);
    return QColor::fromRgb(kTiers[std::min(tier, 7) - 1]);
}

} // namespace tolv::comments
