#pragma once
// tolv::media::TitleSource: renders a title input's template with its
// current field values into the media cache, deciding at every frame tick
// whether a new picture is needed: on the first tick, on a new title
// revision, on a new remote picture generation, on every tick while the
// title animates (refresh interval 0), and once per period of its clocks
// (the wall clock's ms since the epoch divided by the interval). While the
// title's rendering is paused the last picture stays, once there is one. A
// template that cannot be found is reported once as the input's message.
//
// Threads: GUI thread only; the title is rendered in the frame tick.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

#include <QDateTime>

#include <functional>

namespace tolv::media {

class TitleSource : public ExtraSource {
    Q_OBJECT

public:
    using WallClock = std::function<QDateTime()>;

    // Renders nothing yet: the first frame tick does.
    TitleSource(const InputItem& item, const MediaContext& context, double frameRate, QObject* parent = nullptr);

    void update(const InputItem& item) override;

    // Replaces QDateTime::currentDateTime as the wall clock (tests).
    void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }
    // Pictures rendered so far.
    quint64 renders() const { return renders_; }

private:
    double frameRate_ = 59.94;
    quint64 lastRevision_ = 0;
    qint64 lastGeneration_ = 0;
    qint64 lastSlot_ = -1;
    bool rendered_ = false;
    bool errorReported_ = false;
    quint64 renders_ = 0;
    WallClock wallClock_;
};

} // namespace tolv::media

namespace tolv::titles {

// The source kind of title inputs: a TitleSource at the master frame rate,
// rebuilt for a new template.
media::SourceKind titleSourceKind();

} // namespace tolv::titles
