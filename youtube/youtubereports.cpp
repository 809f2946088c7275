/*
 * Stores what the player and the video service report in the input's record and tells the engine
 * only if something was stored. Both functions look the input up by key on each call and drop the
 * report if it is gone or of another type. A title made by default follows the new details; one
 * that differs from the default is kept.
 */
#include "youtube/youtubereports.h"

#include "engine/engine.h"

#include <algorithm>

namespace tolv::youtube {

void reportYouTubeStatus(Engine& engine, const QUuid& key, const Status& status, const Info* info)
{
    InputItem* item = engine.mutableInput(key);
    if (!item || item->type != InputType::YouTube)
        return;
    bool changed = false;
    Params& params = item->youtube;
    // The player link reports on nearly every event, so an equal status must not count as a
    // change.
    if (params.status != status) {
        params.status = status;
        changed = true;
    }
    if (info && (!info->title.isEmpty() || !info->author.isEmpty())) {
        // A part the service left empty keeps what is stored.
        const QString title = info->title.isEmpty() ? params.videoTitle : info->title;
        const QString author = info->author.isEmpty() ? params.author : info->author;
        if (title != params.videoTitle || author != params.author) {
            // Asked before the record changes, because defaultTitle is built from it; afterwards
            // the old default could no longer be recognised.
            const bool defaultMade = item->title == defaultTitle(params);
            params.videoTitle = title;
            params.author = author;
            // The shown entry of a list keeps them.
            keepEntry(params);
            if (defaultMade)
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
    if (!item || item->type != InputType::YouTube || !isList(item->youtube)
        || (info.title.isEmpty() && info.author.isEmpty()))
        return;
    Params& params = item->youtube;
    bool taken = false;
    for (Entry& entry : params.entries) {
        // A video may stand in the list more than once: each untitled copy is filled, and titled
        // ones keep their text.
        if (entry.videoId != videoId || !entry.title.isEmpty())
            continue;
        entry.title = info.title;
        entry.author = info.author;
        taken = true;
    }
    if (!taken)
        return;
    // An entry was taken above, so the list is not empty and the clamped index is valid.
    const Entry& shown = params.entries.at(std::clamp(int(params.entry), 0, int(params.entries.size()) - 1));
    if (shown.videoId == videoId && params.videoTitle.isEmpty()) {
        const bool defaultMade = item->title == defaultTitle(params);
        params.videoTitle = shown.title;
        params.author = shown.author;
        if (defaultMade)
            item->title = defaultTitle(params);
    }
    engine.changed(true);
}

} // namespace tolv::youtube
