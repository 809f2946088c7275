#pragma once
// tolv::media::TitleSource: renders a title input's template with its
// current field values into the media cache, deciding at every frame tick
// whether a new picture is needed: on the first tick, on a new title
// revision, when a picture it shows changed (the picture store's stamps of
// its pictures: another title's picture draws nothing here), on every tick
// while the title animates (refresh interval 0), and once per period of its clocks
// (the wall clock's ms since the epoch divided by the interval). While the
// title's rendering is paused the last picture stays, once there is one. A
// template that cannot be found is reported once as the input's message.
//
// The picture is drawn off the frame tick, on the title renderers' threads
// (one render of a source at a time): the tick hands over a copy of the
// title as it is, and the picture reaches the media cache when it is drawn,
// so however much a template asks to draw, the frame clock does not wait
// for it. A render asked for while the one before still runs replaces any
// that waits, so only the newest title is drawn next; until it is, the last
// picture stays. A picture field whose new file is still being decoded is
// drawn with the picture the field showed before (titlepictures.h). The
// pictures the title shows are held in the picture store (holdPictures)
// from each render on, until the source goes.
//
// Threads: made, updated and destroyed on the GUI thread; the rendering runs
// on the renderers' threads, and a render under way when the source goes
// hands its picture to no one.

#include "engine/model/titles/titledata.h"
#include "media/extrasource.h"
#include "media/sourcekinds.h"

#include <QDateTime>
#include <QHash>
#include <QImage>

#include <functional>
#include <memory>

namespace tolv {
struct TitleTemplate;
}

namespace tolv::media {

class TitleSource : public ExtraSource {
    Q_OBJECT

public:
    using WallClock = std::function<QDateTime()>;
    // Draws a title: titlerender::render's arguments and picture.
    using Renderer = std::function<QImage(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                                          const QDateTime& now, double fps)>;

    // Renders nothing yet: the first frame tick does.
    TitleSource(const InputItem& item, const MediaContext& context, double frameRate, QObject* parent = nullptr);
    ~TitleSource() override;

    void update(const InputItem& item) override;

    // Replaces QDateTime::currentDateTime as the wall clock (tests).
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }
    // Replaces titlerender::render for the renders asked for from now on
    // (tests); it runs on the renderers' threads.
    void setRenderer(Renderer renderer) { renderer_ = std::move(renderer); }
    // Pictures asked for so far.
    quint64 renders() const { return renders_; }
    // Waits until no render of this source runs or waits (tests).
    void waitForRenders();

private:
    struct Renders;

    double frameRate_ = 59.94;
    quint64 lastRevision_ = 0;
    qint64 lastSlot_ = -1;
    bool rendered_ = false;
    bool errorReported_ = false;
    quint64 renders_ = 0;
    WallClock wallClock_;
    Renderer renderer_;
    // The picture each picture field was last drawn with, by field name.
    QHash<QString, QString> shownPictures_;
    // The pictures the last render drew (held in the store), and their
    // stamps then: a new stamp draws the title again.
    QStringList heldPictures_;
    QList<quint64> lastStamps_;
    std::shared_ptr<Renders> work_;
};

} // namespace tolv::media

namespace tolv::titles {

// The source kind of title inputs: a TitleSource at the master frame rate,
// rebuilt for a new template.
media::SourceKind titleSourceKind();

} // namespace tolv::titles
