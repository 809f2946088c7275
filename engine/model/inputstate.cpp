/*
 * Picks the word from the field that matters for the item's type: playback flags, the title's run
 * flag or the comment connection. Live types are constantly Running.
 */
#include "engine/model/inputstate.h"

#include "engine/model/inputitem.h"

namespace tolv {

QLatin1StringView inputStateWord(const InputItem& item)
{
    static constexpr QLatin1StringView running("Running");
    static constexpr QLatin1StringView paused("Paused");
    static constexpr QLatin1StringView completed("Completed");
    if (isPlayableType(item.type) || item.type == InputType::Replay || item.type == InputType::ReplayPreview) {
        // playing is tested first, so an item with both playing and completed set reads Running.
        if (item.playing)
            return running;
        return item.completed ? completed : paused;
    }
    if (isLiveType(item.type))
        return running;
    switch (item.type) {
    case InputType::Title:
        return item.titleData.running ? running : paused;
    case InputType::Comments:
        return item.comments.status == CommentStatus::Connected ? running : paused;
    default:
        return paused;
    }
}

} // namespace tolv
