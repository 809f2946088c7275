/*
 * Turns the choices of a comment input into text and back, compares queues, and finds the video id
 * in what a user typed. The parsers report success by their return value and write through the
 * pointer only on a match, so a caller can pass a field that already holds a valid choice.
 * videoIdFromText tries the text as a bare id, then as a link, and passes both through isVideoId.
 */
#include "engine/model/commentsettings.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tolv {

// index is left out because it only maps ids to positions in items. The defaulted comparison of
// CommentSettings uses this operator for its queue.
bool CommentQueue::operator==(const CommentQueue& other) const
{
    return items == other.items && history == other.history && current == other.current
           && prunedBefore == other.prunedBefore && ids == other.ids;
}

// --- free functions ---------------------------------------------------------------

namespace comments {

QString modeName(CommentMode mode)
{
    return mode == CommentMode::Chat ? QStringLiteral("Chat") : QStringLiteral("SuperChat");
}

bool parseMode(const QString& text, CommentMode* mode)
{
    const QString t = text.trimmed();
    auto is = [&t](const char* word) { return t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("SuperChat") || is("SuperChats")) {
        *mode = CommentMode::SuperChat;
        return true;
    }
    if (is("Chat") || is("LiveChat")) {
        *mode = CommentMode::Chat;
        return true;
    }
    return false;
}

QString filterName(CommentFilter filter)
{
    switch (filter) {
    case CommentFilter::Major: return QStringLiteral("Major");
    case CommentFilter::SuperChat: return QStringLiteral("SuperChat");
    // All shares the return below with values outside the enum.
    case CommentFilter::All: break;
    }
    return QStringLiteral("All");
}

bool parseFilter(const QString& text, CommentFilter* filter)
{
    const QString t = text.trimmed();
    // Comparing against filterName keeps both directions in step: each name it writes is read back
    // as the same filter.
    for (CommentFilter f : {CommentFilter::All, CommentFilter::Major, CommentFilter::SuperChat}) {
        if (t.compare(filterName(f), Qt::CaseInsensitive) == 0) {
            *filter = f;
            return true;
        }
    }
    return false;
}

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

bool isVideoId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(text).hasMatch();
}

QString videoIdFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (isVideoId(trimmed))
        return trimmed;
    // fromUserInput supplies a missing scheme, so "youtu.be/abcdefghijk" still gets a host and a
    // path.
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (!url.isValid())
        return QString();
    const QString host = url.host().toLower();
    const QString path = url.path();
    const QLatin1String mainHost(kYouTubeMainHost);
    QString candidate;
    if (host == QLatin1String(kYouTubeShortHost)) {
        // mid(1) drops the leading slash and section keeps the first segment: "/abcdefghijk/x"
        // gives "abcdefghijk".
        candidate = path.mid(1).section(QLatin1Char('/'), 0, 0);
    } else if (host == mainHost || host.endsWith(QLatin1Char('.') + mainHost)) {
        candidate = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        if (candidate.isEmpty()) {
            for (const char* prefix : {"/live/", "/shorts/", "/embed/", "/v/"}) {
                const QLatin1String start(prefix);
                if (path.startsWith(start)) {
                    candidate = path.mid(start.size()).section(QLatin1Char('/'), 0, 0);
                    break;
                }
            }
        }
    }
    // Other hosts leave candidate empty, which fails the check like a malformed id does.
    return isVideoId(candidate) ? candidate : QString();
}

QStringList cardTemplateIds()
{
    // The first id must stay equal to the initial cardTemplate of CommentSettings.
    return {QStringLiteral("zevo.comment.card"), QStringLiteral("zevo.comment.bar"),
            QStringLiteral("zevo.comment.bubble")};
}

} // namespace comments

} // namespace tolv
