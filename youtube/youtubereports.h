#pragma once
// What the YouTube player reports into the production: the player's status,
// and the titles and authors the service gives for a video or for the
// entries of a list input. Each marks the engine changed when something
// changed, and nothing otherwise.
//
// Threads: GUI thread only, with the engine.

#include "youtube/youtubelink.h"

#include <QUuid>

namespace tolv {

class Engine;

namespace youtube {

// For a YouTube input: stores the status when any field differs; with an
// info whose title or author is not empty stores them (an empty one keeps
// the stored value) as the video's and the shown list entry's title and
// author, and renews an input title that was the default title.
void reportYouTubeStatus(Engine& engine, const QUuid& key, const Status& status, const Info* info = nullptr);
// For a YouTube list input and an info with a title or an author: every
// entry with that video id and no title yet gets them; when the shown entry
// is one of them and the video has no title yet, the video takes them too
// (renewing a default input title).
void reportYouTubeEntryInfo(Engine& engine, const QUuid& key, const QString& videoId, const Info& info);

} // namespace youtube
} // namespace tolv
