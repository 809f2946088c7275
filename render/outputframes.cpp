/*
 * Delivers pictures to registered sinks on the ticks of the render engine. A sink is resolved to a
 * route at each use; plain programme routes get the engine's own programme frame through
 * onProgramFrame, the others are composed here in onTick, once per distinct route. Catch-up ticks
 * compose only routes that show one input and hold the frames back, and the next onTick hands
 * these out before its own. Callbacks may remove sinks, so the delivering loops walk a sorted copy
 * of the ids and look each sink up again.
 */
#include "render/outputframes.h"

#include "engine/engine.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QSet>

#include <algorithm>

namespace tolv {

namespace {

// One bit for each overlay channel. Compared as an exact value: it is also what makes an Output
// route a plain programme.
constexpr quint32 kAllOverlays = 0xffff;

// Keeps only the overlay channel layers the mask includes; feature layers
// (channel outside 1..16) go too, unless the mask includes every channel.
void reduceToOverlays(Scene& scene, quint32 mask)
{
    if (mask == kAllOverlays)
        return;
    // Bit 0 stands for channel 1, so mask 0x0005 keeps channels 1 and 3. The range tests come
    // first so that the shift count is valid.
    scene.layers.removeIf([mask](const SceneLayer& layer) {
        return layer.channel < 1 || layer.channel > kOverlayChannels || !(mask & (1u << (layer.channel - 1)));
    });
}

// Ids are handed out in rising order, so sinks are served in the order they were added. The list
// is a copy and stays valid when a callback changes the hash.
QList<int> sortedIds(const QHash<int, OutputFrames::Sink>& sinks)
{
    QList<int> ids = sinks.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

OutputFrames::OutputFrames(Engine& engine, MediaCache& cache, RenderEngine& render, QObject* parent)
    : QObject(parent),
      engine_(engine),
      render_(render),
      compositor_(std::make_unique<CpuCompositor>(cache, engine.settings().display.outputSize))
{
    connect(&render_, &RenderEngine::frameTick, this, &OutputFrames::onTick);
    connect(&render_, &RenderEngine::catchUpTick, this, &OutputFrames::onCatchUpTick);
}

// The programme sink's callback captures this, so it has to be withdrawn before the members go.
// The replay painter and the sinks' callbacks are released while the compositor still exists.
OutputFrames::~OutputFrames()
{
    if (programSinkId_ != 0)
        render_.removeProgramSink(programSinkId_);
    programSinkId_ = 0;
    if (keepsEveryTick_)
        render_.keepEveryTick(false);
    replayPicture = ReplayPainter();
    sinks_.clear();
    compositor_.reset();
}

// The sink must be in the hash before updateProgramSink runs, since that scans the hash to decide
// what to ask of the render engine.
int OutputFrames::addSink(Sink sink)
{
    const int id = nextSinkId_++;
    sinks_.insert(id, std::move(sink));
    updateProgramSink();
    return id;
}

int OutputFrames::addOutputSink(int n, FrameCallback callback)
{
    Sink sink;
    sink.kind = Output;
    // Numbers outside 1 to 4 go to the nearest output. Just the number is stored; routeOf reads
    // the route from the engine's state each time, so a changed route takes effect without adding
    // the sink again.
    sink.number = std::clamp(n, 1, 4);
    sink.callback = std::move(callback);
    return addSink(std::move(sink));
}

int OutputFrames::addFullscreenSink(int n, FrameCallback callback)
{
    Sink sink;
    sink.kind = Fullscreen;
    sink.number = n < 2 ? 1 : 2;
    sink.callback = std::move(callback);
    return addSink(std::move(sink));
}

int OutputFrames::addInputSink(const QUuid& key, FrameCallback callback)
{
    Sink sink;
    sink.kind = Input;
    sink.input = key;
    sink.callback = std::move(callback);
    return addSink(std::move(sink));
}

// Keeps its own copy of the route, so unlike output and fullscreen sinks it does not follow
// changes in the engine's state.
int OutputFrames::addRouteSink(const OutputRoute& route, FrameCallback callback)
{
    Sink sink;
    sink.kind = Route;
    sink.route = route;
    sink.callback = std::move(callback);
    return addSink(std::move(sink));
}

void OutputFrames::removeSink(int id)
{
    sinks_.remove(id);
    // Frames held for this sink are dropped with it and are not delivered later.
    held_.remove(id);
    updateProgramSink();
}

// Turns any kind of sink into a route, so that the rest of the code need not tell the kinds apart
// when composing.
OutputRoute OutputFrames::routeOf(const Sink& sink) const
{
    const auto& routes = engine_.state().outputs.outputRoutes;
    switch (sink.kind) {
    case Output:
        return routes[std::size_t(std::clamp(sink.number, 1, 4) - 1)];
    case Fullscreen:
        return routes[std::size_t(sink.number < 2 ? kFullscreenRoute1 : kFullscreenRoute2)];
    case Input: {
        OutputRoute route;
        route.source = OutputSource::Input;
        route.mix = 1;
        route.input = sink.input;
        return route;
    }
    case Route:
        return sink.route;
    default:
        return OutputRoute();
    }
}

// True for the whole programme with every overlay, the picture the render engine delivers itself.
// A single missing overlay bit means the route is composed here.
bool OutputFrames::isPlainProgramme(const OutputRoute& route)
{
    return route.source == OutputSource::Output && route.overlays == kAllOverlays;
}

// Brings the two requests to the render engine in line with the present sinks. Runs when sinks
// change and also at every onTick with sinks, because routes in the engine's state can change
// without a call here. Both requests are made only on a change, so repeated calls cost no more
// than the scans.
void OutputFrames::updateProgramSink()
{
    // A sink of one input's picture takes the ticks drawn inside a window's
    // job too, with or without a programme sink on air.
    const bool inputs = std::any_of(sinks_.cbegin(), sinks_.cend(),
                                    [this](const Sink& sink) { return routeOf(sink).source == OutputSource::Input; });
    if (inputs != keepsEveryTick_) {
        keepsEveryTick_ = inputs;
        render_.keepEveryTick(inputs);
    }
    const bool needed = std::any_of(sinks_.cbegin(), sinks_.cend(), [this](const Sink& sink) {
        return sink.kind != Input && isPlainProgramme(routeOf(sink));
    });
    if (needed && programSinkId_ == 0) {
        programSinkId_ = render_.addProgramSink([this](const CpuFrame& frame) { onProgramFrame(frame); });
    } else if (!needed && programSinkId_ != 0) {
        render_.removeProgramSink(programSinkId_);
        programSinkId_ = 0;
    }
}

void OutputFrames::onProgramFrame(const CpuFrame& frame)
{
    for (const int id : sortedIds(sinks_)) {
        // An earlier callback in this loop may have removed this sink or changed the routes, so
        // both are checked again.
        const auto it = sinks_.constFind(id);
        if (it == sinks_.constEnd() || it->kind == Input || !isPlainProgramme(routeOf(*it)))
            continue;
        // A copy: the callback may remove its own sink.
        const FrameCallback callback = it->callback;
        callback(frame);
    }
}

// Sinks whose routes give the same key share one composed picture per tick; every field that
// changes the picture has to be part of it.
QString OutputFrames::routeKey(const OutputRoute& route)
{
    return QStringLiteral("%1/%2/%3/%4").arg(int(route.source)).arg(route.mix).arg(route.input.toString()).arg(route.overlays);
}

// Composes input pictures now, with this tick's number and time, and queues them without calling
// any callback; onTick delivers them later. As no callback runs, the hash can be walked directly.
void OutputFrames::onCatchUpTick()
{
    if (sinks_.isEmpty())
        return;
    const quint64 frameNumber = render_.frameNumber();
    const qint64 timeNs = render_.tickNs();
    QHash<QString, QImage> drawn; // this tick's pictures, by route key
    inTick_ = true;
    mixesReady_ = false;
    for (auto it = sinks_.cbegin(); it != sinks_.cend(); ++it) {
        const OutputRoute route = routeOf(*it);
        if (route.source != OutputSource::Input)
            continue;
        const QString key = routeKey(route);
        auto picture = drawn.find(key);
        if (picture == drawn.end())
            picture = drawn.insert(key, composite(route));
        std::deque<CpuFrame>& frames = held_[it.key()];
        frames.push_back(CpuFrame{*picture, frameNumber, timeNs});
        // Beyond the limit the oldest frames go first, which bounds the memory a sink can take up
        // before the next onTick.
        while (int(frames.size()) > RenderEngine::kMaxDeferredFrames)
            frames.pop_front();
    }
    inTick_ = false;
    mixesReady_ = false;
}

void OutputFrames::onTick()
{
    if (sinks_.isEmpty())
        return;
    updateProgramSink();
    // The frames of the ticks drawn inside a window's job go first.
    if (!held_.isEmpty()) {
        // Swapping empties held_ before any callback runs, so the loop reads a local copy that
        // removals or new held frames cannot disturb.
        QHash<int, std::deque<CpuFrame>> held;
        held.swap(held_);
        for (const int id : sortedIds(sinks_)) {
            const auto frames = held.constFind(id);
            if (frames == held.constEnd())
                continue;
            for (const CpuFrame& frame : *frames) {
                // Looked up for each frame: if the callback removes the sink at its first held
                // frame, the remaining ones are skipped.
                const auto it = sinks_.constFind(id);
                if (it == sinks_.constEnd())
                    break;
                // A copy: the callback may remove its own sink.
                const FrameCallback callback = it->callback;
                callback(frame);
            }
        }
    }
    const quint64 frameNumber = render_.frameNumber();
    const qint64 timeNs = render_.tickNs();
    QSet<QString> drawn;  // route keys composed in this tick
    // While inTick_ is set, ensureMixes composes once and later routes of this tick reuse the
    // result. Both flags are cleared after the loop, so the next tick starts with fresh mixes.
    inTick_ = true;
    mixesReady_ = false;
    for (const int id : sortedIds(sinks_)) {
        const auto it = sinks_.constFind(id);
        if (it == sinks_.constEnd())
            continue;
        const OutputRoute route = routeOf(*it);
        if (it->kind != Input && isPlainProgramme(route))
            continue;  // served by onProgramFrame
        const QString key = routeKey(route);
        if (!drawn.contains(key)) {
            drawn.insert(key);
            // Hands in the picture of the previous tick, if there is one, so that its memory can
            // be used again.
            compositeInto(route, routePictures_[key]);
        }
        // A copy: a callback may remove sinks and so change the hash.
        const QImage picture = routePictures_.value(key);
        const FrameCallback callback = it->callback;
        callback(CpuFrame{picture, frameNumber, timeNs});
    }
    inTick_ = false;
    mixesReady_ = false;
    // Pictures of routes not composed in this tick are released, for example after a sink was
    // removed or rerouted.
    for (auto it = routePictures_.begin(); it != routePictures_.end();)
        it = drawn.contains(it.key()) ? std::next(it) : routePictures_.erase(it);
}

// Outside a tick the flag stays false, so each call composes again; inside one, the first call
// serves the whole tick.
void OutputFrames::ensureMixes()
{
    if (mixesReady_)
        return;
    compositor_->composeMixes(engine_.programScene());
    mixesReady_ = inTick_;
}

// Starts from a null image, so each call yields its own picture. The result is null when an image
// of the output size cannot be created.
QImage OutputFrames::composite(const OutputRoute& route)
{
    QImage image;
    compositeInto(route, image);
    return image;
}

void OutputFrames::compositeInto(const OutputRoute& route, QImage& image)
{
    const QSize size = engine_.settings().display.outputSize;
    // The old image is reused only if size and format fit and nobody else holds it; writing to a
    // shared QImage would first copy pixels that are about to be replaced.
    if (image.size() != size || image.format() != QImage::Format_RGBA8888_Premultiplied || !image.isDetached())
        image = QImage(size, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return;
    ensureMixes();
    switch (route.source) {
    case OutputSource::Output:
    case OutputSource::Mix: {
        // A Mix route shows the programme like an Output route.
        Scene scene = engine_.programScene();
        reduceToOverlays(scene, route.overlays);
        compositor_->renderScene(scene, image);
        break;
    }
    case OutputSource::Preview: {
        Scene scene = engine_.previewScene();
        reduceToOverlays(scene, route.overlays);
        compositor_->renderScene(scene, image);
        break;
    }
    case OutputSource::MultiView:
        renderMultiView(image, 0);
        break;
    case OutputSource::MultiView2:
        renderMultiView(image, 1);
        break;
    case OutputSource::Input: {
        // The input's picture as the cache holds it, without its look.
        Scene scene;
        scene.base = route.input;
        const InputItem* item = engine_.input(route.input);
        // The scene has no layers, but the input's mirroring still has to be passed on through the
        // scene's list.
        if (item && item->mirror)
            scene.mirrored.append(route.input);
        compositor_->renderScene(scene, image);
        break;
    }
    case OutputSource::Replay:
    default:
        // Black comes first: it is what remains when no replay painter is set or the source is
        // unknown, and the background the painter draws on.
        image.fill(Qt::black);
        if (route.source == OutputSource::Replay && replayPicture)
            replayPicture(image);
        break;
    }
}

} // namespace tolv

#include "moc_outputframes.cpp"
