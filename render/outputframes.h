#pragma once
// tolv::OutputFrames: the CPU pictures that outputs send somewhere other than
// the programme monitor - the numbered outputs (recordings, streams, the
// external output, the replay recorder), the two full-screen outputs, single
// inputs and arbitrary output routes - and the multiviews among them.
//
// Every receiver registers a sink and gets one frame per frame tick. A sink
// whose route is the plain programme (source Output with every overlay
// channel) gets the render engine's own programme frame; every other route is
// composed here, once per tick and distinct route, by an own CPU compositor.
// Mix inputs are composed first in every tick (and before any picture made
// outside a tick), so that routes, multiview tiles and input pictures that
// show a Mix input show its composed picture.
//
// A tick the render engine draws inside a window's job, or rides out
// after a hold (its catchUpTick), composes only the routes of one input's
// picture, as a full tick does, and holds each sink's frame, with the
// tick's frame number and time (RenderEngine::tickNs), until the next full tick hands them on, in order, before its own:
// such a sink gets every frame. The routes drawn from the scenes (preview,
// multiview, the programme with fewer overlays, Mix, replay) get the
// newest picture at the next full tick; the plain programme's sinks get the
// render engine's own frames of those ticks, in order.
//
// Threads: GUI thread only - registration, removal, the frame tick and the
// programme frames. Callbacks run synchronously inside onTick and
// onProgramFrame and may remove sinks, their own included.

#include "engine/model/outputstate.h"
#include "render/compositor.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>

class QPainter;

namespace tolv {

class CpuCompositor;
class Engine;
class MediaCache;
class RenderEngine;

class OutputFrames : public QObject {
    Q_OBJECT

public:
    using FrameCallback = std::function<void(const CpuFrame&)>;
    using ReplayPainter = std::function<void(QImage&)>;
    using AlertText = std::function<QString()>;

    enum Kind { Output = 0, Fullscreen = 1, Input = 2, Route = 3 };

    struct Sink {
        int kind = Output;
        int number = 0;  // output 1 to 4, full-screen output 1 or 2, else 0
        QUuid input;     // of an Input sink
        FrameCallback callback;
        OutputRoute route;  // of a Route sink; the plain programme for the others
    };

    // Builds the compositor at the settings' output frame size and follows
    // the render engine's frame tick.
    OutputFrames(Engine& engine, MediaCache& cache, RenderEngine& render, QObject* parent = nullptr);
    ~OutputFrames() override;

    // Sink ids count up from 1 and are never reused.
    int addOutputSink(int n, FrameCallback callback);      // n clamped to 1..4
    int addFullscreenSink(int n, FrameCallback callback);  // 1 when n < 2, else 2
    int addInputSink(const QUuid& key, FrameCallback callback);
    int addRouteSink(const OutputRoute& route, FrameCallback callback);
    // An id that is not registered changes nothing.
    void removeSink(int id);

    // The route a sink shows now; outputs and full-screen outputs read the
    // engine's current routing on every use.
    OutputRoute routeOf(const Sink& sink) const;
    static bool isPlainProgramme(const OutputRoute& route);

    // The picture of one route now, at the output frame size.
    QImage composite(const OutputRoute& route);
    QImage render(const OutputRoute& route) { return composite(route); }

    // The frame machinery: the render engine's frame tick, its programme
    // frames, and the registration of this object's own programme sink.
    void onTick();
    // A tick drawn inside a window's job: the input routes' frames, held.
    void onCatchUpTick();
    void onProgramFrame(const CpuFrame& frame);
    // Registers this object's programme sink while a sink shows the plain
    // programme, and asks the render engine for the ticks drawn inside a
    // window's job while a sink shows one input (keepEveryTick).
    void updateProgramSink();
    int programSinkId() const { return programSinkId_; }

    // --- multiviews (multiview.cpp); `multiview` above 0 is MultiView2 -----
    // The five layout names, layouts 0 to 4.
    static QStringList multiViewLayoutNames();
    // The tiles of a layout as normalised rectangles, in tile order; the flag
    // does not change the result.
    static QList<QRectF> multiViewTiles(int layout, bool inputsOnly = false);
    // The input numbers of `count` input tiles; 0 = empty tile.
    QList<int> multiViewInputs(int multiview, int count) const;
    // The input number shown at a normalised point; 0 = none.
    int multiViewInputAt(int multiview, const QPointF& point) const;
    // Paints the multiview into `image`, whatever its size.
    void renderMultiView(QImage& image, int multiview);

    // Paints the replay engine's picture into an image of the output size;
    // installed by the replay engine, empty = Replay routes are black.
    ReplayPainter replayPicture;
    // The production alert the programme tile of multiviews shows ("볼륨
    // 낮음", ...); installed by the area that keeps the alerts, empty = none.
    AlertText alertText;

private:
    int addSink(Sink sink);
    // One text per distinct route: routes with equal keys share a picture.
    static QString routeKey(const OutputRoute& route);
    // Composes the Mix inputs once per tick, or for every picture made
    // outside a tick.
    void ensureMixes();
    // Paints the route into `image`, which is reused when it has the output
    // size and nobody else holds it.
    void compositeInto(const OutputRoute& route, QImage& image);
    void drawMeters(QPainter& painter, const QRectF& r) const;

    Engine& engine_;
    RenderEngine& render_;
    std::unique_ptr<CpuCompositor> compositor_;
    QHash<int, Sink> sinks_;
    int nextSinkId_ = 1;
    int programSinkId_ = 0;
    bool keepsEveryTick_ = false; // asked the render engine for every tick (input routes)
    bool inTick_ = false;
    bool mixesReady_ = false;
    // The pictures of the routes of the last tick, by route key, drawn again
    // in place when no receiver kept them; and the two head tiles of
    // multiviews.
    QHash<QString, QImage> routePictures_;
    QImage tilePictures_[2];
    // The frames of ticks drawn inside a window's job, by sink, oldest
    // first, until the next full tick.
    QHash<int, std::deque<CpuFrame>> held_;
};

} // namespace tolv
