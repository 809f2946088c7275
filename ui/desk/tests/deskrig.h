#pragma once
// What the desk's tests (and its benchmark) stand on: a compositor that
// hands out plain pictures of each bus and, when asked to, plain windows as
// its monitor windows, recording the overlays it is given; a rig of an
// engine on a manual clock (with the overlay status area), a media cache, a
// render engine over that compositor and a window context that provides
// the render engine; the set-up before the first test and the values of
// the calls an engine ran.
//
// Threads: GUI thread only.

#include "youtube/overlaystatus.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "render/compositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QWindow>

#include <memory>

namespace tolv::test {

// A picture of one colour.
inline QImage solidPicture(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class FakeCompositor final : public Compositor {
public:
    // With windows true it hands out a plain window per monitor (the GPU
    // path); else none (the CPU path).
    explicit FakeCompositor(bool windows = false) : windows_(windows) {}
    ~FakeCompositor() override
    {
        for (const QPointer<QWindow>& window : made_)
            delete window.data();
    }

    QString name() const override { return windows_ ? QStringLiteral("Fake GPU") : QStringLiteral("Fake CPU"); }
    bool isGpu() const override { return windows_; }
    void render(const Scene&, const Scene&, quint64, qint64) override {}
    void present() override {}
    const QImage* busImage(Bus bus) const override { return windows_ ? nullptr : &images[int(bus)]; }
    QWindow* createMonitorWindow(Bus bus) override
    {
        if (!windows_)
            return nullptr;
        auto* window = new QWindow;
        made_.append(window);
        windowBus.insert(window, bus);
        return window;
    }
    void setMonitorOverlay(QWindow* window, const QImage& overlay) override
    {
        ++overlayCalls[window];
        overlays[window] = overlay;
    }
    void setProgramFrameCallback(ProgramFrameCallback) override {}
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return 0; }
    GpuStats gpuStats() const override { return stats; }

    // Fills both buses' pictures with a colour.
    void fill(const QColor& colour, QSize size = QSize(1920, 1080))
    {
        for (QImage& image : images)
            image = solidPicture(size, colour);
    }

    QImage images[2];
    GpuStats stats;
    QHash<QWindow*, Bus> windowBus;
    QHash<QWindow*, int> overlayCalls;
    QHash<QWindow*, QImage> overlays;

private:
    bool windows_ = false;
    // Windows a container did not take over (a monitor never built one).
    QList<QPointer<QWindow>> made_;
};

// The overlay status area for every engine made from now on.
inline void installOverlayStatus()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
        return std::make_unique<youtube::OverlayStatusArea>(context);
    }});
}

// Before the first test: the built-in faces, the theme and the overlay
// status area.
inline bool prepareDesk()
{
    if (!fonts::ensureBundled())
        return false;
    theme::apply(*qApp);
    installOverlayStatus();
    return true;
}

// The values of one function's calls that a spy on Engine::functionExecuted
// saw, in order.
inline QStringList callValues(const QSignalSpy& spy, const QString& function)
{
    QStringList out;
    for (const QList<QVariant>& args : spy) {
        const auto call = args.first().value<FunctionCall>();
        if (call.function == function)
            out << call.value;
    }
    return out;
}

// Every call a spy on Engine::functionExecuted saw, as "function value".
inline QStringList callLines(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy) {
        const auto call = args.first().value<FunctionCall>();
        out << call.function + QLatin1Char(' ') + call.value;
    }
    return out;
}

struct DeskRig {
    explicit DeskRig(bool gpu = false)
        : compositor(gpu)
    {
        engine.newProduction();
        context.provide(&render);
    }

    youtube::OverlayStatusArea& overlayStatus() { return *engine.area<youtube::OverlayStatusArea>(); }

    enum class Put { Nowhere, Preview, Programme };
    // Appends an input of that type and title (as an opened preset holds
    // it), optionally in preview or on programme.
    QUuid addInput(InputType type, const QString& title, Put put = Put::Nowhere)
    {
        PresetData data = engine.presetData();
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = title;
        data.inputs.append(item);
        if (put == Put::Preview)
            data.preview = item.key;
        else if (put == Put::Programme)
            data.active = item.key;
        engine.loadPresetData(data, QString());
        return item.key;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    FakeCompositor compositor;
    MediaCache cache{engine, QSize(1920, 1080)};
    RenderEngine render{engine, cache, compositor, 60.0};
    ui::PanelContext context{engine};
};

} // namespace tolv::test
