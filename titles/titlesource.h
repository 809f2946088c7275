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
// What a title keeps in the media cache is bounded by what it draws and by
// what shows it (MediaCache::demand):
// - Whole: the whole frame as drawn, while something shows the title (the
//   programme or preview scene, through a layer, an overlay or a Mix input
//   too; a multiview, an output, a recording) and for kLingerMs after;
// - Drawn: only the part of the frame it draws, at full size, for a title
//   nothing shows, while all titles' kept pictures fit kKeptBudgetBytes;
// - Small: that part at kSmallScale (larger when a thumbnail of it is asked
//   for larger), for a title nothing shows past that budget. A title that
//   goes past it while kept Drawn is made Small, those shown least lately
//   first; while all titles kept Small still pass it, they are drawn at
//   half that scale, down to kSmallestScale (a thousand titles over the
//   whole frame), and larger again once that leaves room.
// A change of form draws the title again, as it was last drawn: a paused
// title keeps the picture it had, at any size. A title kept Small (or not
// drawn yet) that a scene takes is drawn on the frame tick, at once, so
// that the tick shows it whole (a Drawn one the cache makes whole itself);
// every other drawing runs off the tick.
//
// The picture is drawn off the frame tick, on the title renderers' threads
// (one render of a source at a time): the tick hands over a copy of the
// title as it is, and the picture reaches the media cache when it is drawn,
// so however much a template asks to draw, the frame clock does not wait
// for it. A render asked for while the one before still runs replaces any
// that waits, so only the newest title is drawn next; until it is, the last
// picture stays (a picture asked for before another already handed over is
// let go). A title drawn whole at every tick draws over the memory of a
// picture of its own that the media cache and the frames in flight let go
// of, so that it takes no new frame of memory (and page faults) each tick;
// it keeps them for kKeepCanvasesMs after it last asked for a whole
// picture (a lower third going in and out every few seconds draws every
// animation over the same memory), then lets go of them. A picture field whose new file is still being decoded is
// drawn with the picture the field showed before (titlepictures.h). The
// pictures the title shows are held in the picture store (holdPictures)
// from each render on, until the source goes.
//
// Threads: made, updated and destroyed on the GUI thread (the shared
// budget's accounting too); the rendering runs on the renderers' threads,
// and a render under way when the source goes hands its picture to no one.

#include "engine/model/titles/titledata.h"
#include "media/extrasource.h"
#include "media/sourcekinds.h"

#include <QDateTime>
#include <QHash>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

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

    // What of its picture the title keeps in the media cache (see above).
    enum class Kept { None, Whole, Drawn, Small };
    // The kept pictures of all title sources, in all.
    static constexpr qint64 kKeptBudgetBytes = qint64(128) << 20;
    static constexpr double kSmallScale = 0.25;
    static constexpr double kSmallestScale = 0.0625;
    static constexpr qint64 kLingerMs = 2000;
    static constexpr qint64 kKeepCanvasesMs = 5000;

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
    // The form of the picture asked for last.
    Kept kept() const { return kept_; }
    // Waits until no render of this source runs or waits (tests).
    void waitForRenders();
    // The bytes of the pictures all title sources handed to the media cache
    // and keep there now (tests, benchmarks).
    static qint64 keptBytes();

private:
    struct Renders;
    struct Share;

    // The form the title's picture is to have now, and its scale.
    struct Form {
        Kept kept = Kept::None;
        double scale = 1.0;
        bool now = false; // drawn on this tick: a scene takes it and the cache holds no whole picture of it
    };
    // For the title as it is drawn (its template and data: the size of its
    // drawn part while none was drawn yet).
    Form wantedForm(const TitleTemplate* tpl, const TitleData& data);
    // Draws the title as asked, in that form: off the tick, or at once.
    void ask(TitleData data, const TitleTemplate* tpl, qint64 timeMs, const QDateTime& wallClock, const Form& form);
    // The last title drawn again in a new form, when the form changed.
    void reform(const Form& form);
    // No whole picture asked for kKeepCanvasesMs: no whole picture kept to
    // draw over.
    void letGoOfCanvases();
    // What the renders handed over, into the shared budget; and the titles
    // kept Drawn made Small, shown least lately first, while all of them
    // take more than the budget.
    void account();
    static void keepWithinBudget(qint64 now);
    // What the title's drawn part takes at full size: as last seen, else
    // as its elements' boxes say.
    qint64 drawnEstimate(const TitleTemplate* tpl, const TitleData& data) const;
    // The engine clock's ms (0 without one).
    qint64 clockMs() const;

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
    // What was drawn last, to draw it again in another form.
    struct Last {
        const TitleTemplate* tpl = nullptr;
        TitleData data;
        qint64 timeMs = 0;
        QDateTime wallClock;
    };
    std::optional<Last> last_;
    Kept kept_ = Kept::None;      // the form asked for last
    bool mayKeepCanvases_ = false; // a whole picture was asked for since the canvases were let go of
    qint64 wholeAskedMs_ = 0;      // the engine clock's ms when one was asked for last
    double keptScale_ = 1.0;
    quint64 askedSequence_ = 0;   // of the render asked for last
    // As of the last look at the renders: the form of the picture handed
    // over last, and the bytes of the title's drawn part at full size (-1
    // while none is known).
    Kept handedKept_ = Kept::None;
    qint64 drawnBytes_ = -1;
    quint64 accountedCount_ = 0; // the renders' hand-overs seen so far
    std::unique_ptr<Share> share_;
    std::shared_ptr<Renders> work_;
};

} // namespace tolv::media

namespace tolv::titles {

// The source kind of title inputs: a TitleSource at the master frame rate,
// rebuilt for a new template.
media::SourceKind titleSourceKind();

} // namespace tolv::titles
