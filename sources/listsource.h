#pragma once
// tolv::media::ListSource: plays the selected entry of a video list input.
// A media file plays through a file source of its own under the list's key,
// so the list input shows and sounds like the entry; it follows the item's
// play flag and rate and never loops (at its end the engine's list logic
// selects the next entry, and the source follows). An image entry shows
// fitted into the output size on a transparent frame. The entries of a held
// list (InputItem::elsewhereOnly) open as a held input's: media through the
// file source's held rule, pictures only as held pictures
// (platform::files::holdPictureReader). An index outside the list shows a
// transparent frame; a picture or that frame shows at once after a playing
// file, whose player stops and whose pictures still queued in the media
// cache are withdrawn first. Selecting the same path again keeps the
// running file source and its position.
//
// Threads: GUI thread only. When the entry changes while the current file
// source has reached its end (the change then comes from inside that file
// source's own end report), the change is made from the event loop instead,
// so the file source is never deleted inside its own call.

#include "media/extrasource.h"

#include <QString>

#include <memory>

namespace tolv::media {

class FileSource;
class PlayClock;

class ListSource : public ExtraSource {
    Q_OBJECT

public:
    // Applies the item at once. clock paces the file sources (tests, tools);
    // null for the machine's steady clock.
    ListSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr,
               std::shared_ptr<PlayClock> clock = nullptr);

    void apply(const InputItem& item) override;
    void seek(qint64 ms) override;

    FileSource* player() const { return player_; }
    const QString& currentPath() const { return currentPath_; }

private:
    // The entry the item selects; empty for an index outside the list.
    static QString wantedPath(const InputItem& item);
    // Shows the selected entry and forwards play state and rate; with
    // deferAfterEnd a change away from a file source that has ended is left
    // to showLater.
    void show(const InputItem& item, bool deferAfterEnd);
    // Shows the engine's item of this input from the event loop, if the
    // input still exists then.
    void showLater();

    FileSource* player_ = nullptr; // child
    QString currentPath_;
    std::shared_ptr<PlayClock> clock_;
    bool changeQueued_ = false;
};

} // namespace tolv::media
