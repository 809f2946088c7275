#include "comments/commentsarea.h"

#include "comments/youtube/youtubelink.h"
#include "engine/model/inputitem.h"

namespace tolv::comments {

bool CommentsArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (kind.compare(QLatin1String("YouTube"), Qt::CaseInsensitive) != 0)
        return false;
    if (!youtube::fillInput(fields, item, &error) && error.isEmpty())
        error = QStringLiteral("Paste a YouTube link.");
    return true;
}

} // namespace tolv::comments
