#pragma once
// tolv::media::InputSourceManager: the sources of the input kinds that the
// media manager does not serve. So far title inputs (TitleSource), video
// lists (ListSource), photos (PhotosSource), image sequences
// (ImageSequenceSource), desktop captures (DesktopCaptureSource), video
// delays (VideoDelaySource), virtual sets, comments and live pen drawings
// (drawnsources.h), browser pages (BrowserSource), network streams
// (streamdecoder.h), OMT and NDI sources (netvideosource.h), presentations
// (PowerPointSource), quote cards and news bars (newsgfxsource.h), and the
// kinds whose sources an upper folder builds and adds with addKind (YouTube
// players); inputs of the other kinds that need a source get none yet.
//
// It follows the engine: on inputsChanged (and once at construction) sync
// creates, keeps or replaces sources by each input's source signature
// (extras/sourcesignature.h, kept on every source in the property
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

#include "engine/model/inputitem.h"

#include <QHash>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
struct InputItem;
struct Settings;

namespace media {

class AudioEngine;
class ExtraSource;
class PlayClock;

// An input kind whose source is built outside this folder.
struct SourceKind {
    // A new source under parent; null leaves the input without one for now.
    std::function<ExtraSource*(const InputItem& item, const MediaContext& context, QObject* parent)> create;
    // What the kind adds to the input's source signature (after "|").
    std::function<QString(const InputItem& item)> signature;
};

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
    ExtraSource* source(const QUuid& key) const { return sources_.value(key); }
    qsizetype sourceCount() const { return sources_.size(); }

    // Serves inputs of the type with the kind's sources from now on (replacing
    // an earlier kind of that type), then syncs.
    void addKind(InputType type, SourceKind kind);
    // The signature a source of the item carries.
    QString signatureOf(const InputItem& item) const;

public slots:
    // Brings the sources in line with the engine's input list, then apply().
    void sync();
    // Hands every source its input item as the engine holds it now.
    void apply();
    // One frame tick: every source's update with its input item.
    void onFrame();

private:
    void seek(const QUuid& key, qint64 ms);
    // A new source for the input; null for a kind without one here (yet).
    ExtraSource* create(const InputItem& item);

    Engine& engine_;
    MediaContext context_;
    RenderEngine* render_ = nullptr;
    double frameRate_ = 59.94;
    std::shared_ptr<PlayClock> playClock_;
    QHash<QUuid, ExtraSource*> sources_; // owned; also children of the manager
    QHash<int, SourceKind> kinds_; // by input type
};

} // namespace media
} // namespace tolv
