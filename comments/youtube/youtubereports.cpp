/*
 * Puts what was learnt about a video into its input's YouTube record, and marks the engine changed
 * only when a stored value really differed. One function takes the player's status with optional
 * video info, the other fills in titles for list entries. Both ignore a key whose input is gone or
 * of another type.
 */
#include "comments/youtube/youtubereports.h"

#include "engine/engine.h"

namespace tolv::youtube {

void reportYouTubeStatus(Engine& engine, const QUuid& key, const Status& status, const Info* info)
{
    InputItem* item = engine.mutableInput(key);
    if (!item || item->type != InputType::YouTube)
        return;
    bool changed = false;
    Params& params = item->youtube;
    if (params.status != status) {
        params.status = status;
        changed = true;
    }
    if (info && (!info->title.isEmpty() || !info->author.isEmpty())) {
        // Asked before the record changes, because the default title is made from it. A title that
        // differs from the default is kept.
        const bool defaultMade = item->title == defaultTitle(params);
        if (params.videoTitle != info->title || params.author != info->author) {
            params.videoTitle = info->title;
            params.author = info->author;
            changed = true;
        }
        if (isList(params)) {
            // The shown entry keeps the reported title and author.
            const QList<Entry> entries = params.entries;
            const qint32 entry = params.entry;
            keepEntry(params);
            changed = changed || params.entries != entries || params.entry != entry;
        }
        if (defaultMade && item->title != defaultTitle(params)) {
            item->title = defaultTitle(params);
            changed = true;
        }
    }
    if (changed)
        engine.changed(true);
}

void reportYouTubeEntryInfo(Engine& engine, const QUuid& key, const QString& videoId, const Info& info)
{
    InputItem* item = engine.mutableInput(key);
    if (!item || item->type != InputType::YouTube || !isList(item->youtube))
        return;
    bool changed = false;
    for (Entry& entry : item->youtube.entries) {
        // Entries already titled stay as they are; a video listed twice gets both untitled entries
        // filled.
        if (entry.videoId != videoId || !entry.title.isEmpty())
            continue;
        entry.title = info.title;
        entry.author = info.author;
        changed = true;
    }
    if (changed)
        engine.changed(true);
}

} // namespace tolv::youtube
