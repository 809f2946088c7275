#include "sources/listsource.h"

#include "engine/engine.h"
#include "sources/filesource.h"
#include "sources/inputextras.h"

#include <QTimer>

#include <limits>

namespace tolv::media {

ListSource::ListSource(const InputItem& item, const MediaContext& context, QObject* parent,
                       std::shared_ptr<PlayClock> clock)
    : ExtraSource(item.key, context, parent)
    , clock_(std::move(clock))
{
    apply(item);
}

QString ListSource::wantedPath(const InputItem& item)
{
    const int index = item.listSelected;
    return index >= 0 && index < item.listItems.size() ? item.listItems.at(index) : QString();
}

void ListSource::apply(const InputItem& item)
{
    show(item, true);
}

void ListSource::show(const InputItem& item, bool deferAfterEnd)
{
    const QString wanted = wantedPath(item);
    if (wanted != currentPath_) {
        if (deferAfterEnd && player_ && player_->player()->mediaStatus() == FilePlayer::Status::EndOfMedia) {
            // Possibly inside the file source's own end report: change from the event loop.
            showLater();
            return;
        }
        // The next file plays on the thread of the one before, so a quick
        // run of entries opens one file at a time (the newest).
        std::unique_ptr<FileSource> previous(player_);
        player_ = nullptr;
        currentPath_ = wanted;
        if (wanted.isEmpty() || inputextras::isImageFile(wanted)) {
            // The file's player stops first; the pictures it queued ahead of
            // their time would otherwise be drawn after the still.
            previous.reset();
            withdrawPictures(std::numeric_limits<qint64>::min());
            deliverImage(wanted.isEmpty() ? QImage()
                                          : loadFittedImage(wanted, context().outputSize, item.elsewhereOnly));
        } else {
            InputItem entry = item;
            entry.file = wanted;
            entry.loop = false;
            player_ = new FileSource(entry, context(), clock_, this, previous.get());
        }
    }
    if (player_) {
        InputItem entry = item;
        entry.file = currentPath_;
        entry.loop = false;
        player_->apply(entry);
    }
}

void ListSource::showLater()
{
    if (changeQueued_)
        return;
    changeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        changeQueued_ = false;
        const Engine* engine = context().engine;
        if (const InputItem* item = engine ? engine->input(key()) : nullptr)
            show(*item, false);
    });
}

void ListSource::seek(qint64 ms)
{
    if (player_)
        player_->seek(ms);
}

} // namespace tolv::media

#include "moc_listsource.cpp"
