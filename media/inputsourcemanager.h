#pragma once
// tolv::media::InputSourceManager: the sources of the input kinds that the
// media manager does not keep: every installed kind (media/sourcekinds.h)
// whose keeper is the input source manager (titles, lists, photos, image
// sequences, desktop captures, video delays, streams, browser pages,
// presentations, network receivers, news graphics, virtual sets, comments,
// live pen drawings, YouTube players, ...). Inputs of a kind without an
// installed factory get none.
//
// It follows the engine: on inputsChanged (and once at construction) sync
// creates, keeps or replaces sources by each input's source signature
// (tolv::extras::sourceSignature, kept on every source in the property
// "tolvSource": a source is rebuilt exactly when the text changes, the old
// object deleted before the new one is made) and deletes those whose input
// went or no longer needs a source here, then hands every source its item;
// on stateChanged every source gets its input's item (apply); at every frame
// tick every source updates itself (onFrame, connected by the start-up to
// the render engine's frame tick); the engine's seek requests reach the
// input's source, and are ignored for an input without one here.
//
// Threads: GUI thread only, with the engine. The sources' own threads hand
// their results to the media cache or back to the GUI thread themselves.

#include "media/mediasource.h"

#include <QHash>
#include <QObject>
#include <QUuid>

#include <memory>

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
struct InputItem;
struct Settings;

namespace media {

class AudioEngine;
class PlayClock;

class InputSourceManager : public QObject {
    Q_OBJECT

public:
    // render may be null: video delay inputs then report that they cannot
    // start. settings: the output size and frame rate every source is given.
    InputSourceManager(Engine& engine, MediaCache& cache, AudioEngine& audio, RenderEngine* render,
                       const Settings& settings, QObject* parent = nullptr);
    // The same with the files of video lists paced by the given clock (tests, tools).
    InputSourceManager(Engine& engine, MediaCache& cache, AudioEngine& audio, RenderEngine* render,
                       const Settings& settings, std::shared_ptr<PlayClock> playClock, QObject* parent = nullptr);
    // Deletes every source.
    ~InputSourceManager() override;

    // The source of an input; null when it has none here.
    MediaSource* source(const QUuid& key) const { return sources_.value(key); }
    qsizetype sourceCount() const { return sources_.size(); }

public slots:
    // Brings the sources in line with the engine's input list, then apply().
    void sync();
    // Hands every source its input item as the engine holds it now.
    void apply();
    // One frame tick: every source's update with its input item.
    void onFrame();

private:
    void seek(const QUuid& key, qint64 ms);
    // A new source for the input; null for a kind without one here.
    MediaSource* create(const InputItem& item);

    Engine& engine_;
    MediaContext context_;
    QHash<QUuid, MediaSource*> sources_; // owned; also children of the manager
};

} // namespace media
} // namespace tolv
