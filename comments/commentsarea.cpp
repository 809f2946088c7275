#include "comments/commentsarea.h"

#include "comments/youtube/youtubelink.h"
#include "comments/youtube/youtubepreset.h"
#include "engine/model/inputitem.h"

#include <QtCore/QXmlStreamReader>

namespace tolv::comments {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    youtube::writePreset(writer, item);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    if (!item)
        return false;
    if (reader.name() == QLatin1String("youtube"))
        return youtube::readPreset(reader.attributes(), *item);
    if (reader.name() == QLatin1String("youtubeEntry"))
        return youtube::readPresetEntry(reader.attributes(), *item);
    return false;
}

void CommentsArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (!item)
        return;
    if (place == StatePlace::InputAttributes)
        out += youtube::xmlAttributes(*item);
    else if (place == StatePlace::InputChildren)
        out += youtube::xmlChildren(*item);
}

bool CommentsArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (kind.compare(QLatin1String("YouTube"), Qt::CaseInsensitive) != 0)
        return false;
    if (!youtube::fillInput(fields, item, &error) && error.isEmpty())
        error = QStringLiteral("Paste a YouTube link.");
    return true;
}

} // namespace tolv::comments
