#include "comments/commentsarea.h"

#include "comments/youtube/youtubelink.h"
#include "comments/youtube/youtubepreset.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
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

void CommentsArea::afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid&, const QUuid&)
{
    if (!result.ok || call.function.trimmed().compare(QLatin1String("AddInput"), Qt::CaseInsensitive) != 0)
        return;
    const qsizetype bar = call.value.indexOf(QLatin1Char('|'));
    const QString kind = (bar < 0 ? call.value : call.value.left(bar)).trimmed();
    if (kind.compare(QLatin1String("YouTube"), Qt::CaseInsensitive) != 0)
        return;
    InputItem* added = context_.mutableInput(context_.engine().lastAddedKey());
    if (!added || added->type != InputType::YouTube)
        return;
    // The new input has AddInput's defaults by now; the value's own flags
    // take their place.
    youtube::applyInputFlags(call.value.mid(bar + 1), *added);
    context_.inputsDirty();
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
