#pragma once
// tolv::RhiCompositorImpl: the device layer of the GPU compositor
// (tolv::RhiCompositor owns it). It starts a QRhi device, loads the one quad
// shader programme, builds the normal and the additive blending pipeline, the
// shared vertex and uniform buffers and the two bus render targets; keeps one
// texture per input of the frame source; turns draw items of the scene
// composition into a draw list and records draw lists into render passes;
// reads the programme back for the programme frame callback and renders the
// input thumbnails (gpureadback.cpp); and presents its monitor windows
// (gpumonitor.h).
//
// Every texture a draw list samples (raw input textures, Mix targets, the
// processed pictures of tolv::RhiVideo) is bound through binding sets of one
// layout: binding 0 the uniform buffer with a dynamic offset (96 bytes),
// binding 1 the texture with the one sampler. They are interchangeable.
//
// Devices: Vulkan first, OpenGL second (both run on Mesa's software drivers
// under an X display); without a display neither starts. Both keep
// premultiplied RGBA8 pictures with the top row first when read back.
//
// Threads: GUI thread only; the device belongs to the thread that created it.

#include "render/compose.h"
#include "render/compositor.h"
#include "render/gpureadback.h"
#include "video/framesource.h"
#include "video/gpu/gpupictures.h"
#include "video/gpu/rhi.h"
#include "video/gpu/rhiquad.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QUuid>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QOffscreenSurface;
class QVulkanInstance;
class QWindow;

namespace tolv {

class RhiMonitorWindow;

// The QRhi back ends the GPU compositor can start on.
enum class RhiBackend { Vulkan, OpenGL, Null };

class RhiCompositorImpl {
public:
    static constexpr int kMaxDraws = 1024;
    static constexpr int kUniformBlockSize = 96;
    static constexpr int kVertexBytes = kQuadVertexBytes;
    static constexpr quint64 kFirstMixRevision = quint64(1) << 56;
    // A programme read-back that has not arrived this many frames after its
    // own frame is given up.
    static constexpr quint64 kReadbackPatience = 8;
    static constexpr quint64 kThumbnailInterval = tolv::kThumbnailInterval;

    // One vertex: clip-space position (x, y, z, w), texture coordinate (u, v).
    using Vertex = QuadVertex;

    // One entry of a draw list.
    struct Draw {
        QRhiShaderResourceBindings* bindings = nullptr; // not owned
        bool additive = false;
        QRhiScissor scissor; // pixels, origin bottom left
        quint32 uniformOffset = 0; // bytes into the uniform buffer
        quint32 firstVertex = 0; // into this frame's vertices
    };

    struct InputTexture {
        QRhiTexture* texture = nullptr; // owned
        QRhiShaderResourceBindings* bindings = nullptr; // owned
        quint64 revision = 0; // frame revision of the picture last uploaded
        quint64 uploads = 0;
    };

    struct MixTarget {
        QRhiTexture* texture = nullptr;
        QRhiTextureRenderTarget* renderTarget = nullptr;
        QRhiShaderResourceBindings* bindings = nullptr;
        quint64 revision = 0;
    };

    // One programme read-back in flight.
    struct ReadbackSlot {
        QRhiReadbackResult result;
        bool pending = false;
        bool ready = false;
        quint64 frameNumber = 0;
        qint64 timeNs = 0;
    };

    // One input's thumbnail: its render target and the last picture read
    // back from it. Its read-back result completes into this object, so it
    // stays at one address for its whole life.
    struct ThumbnailTarget {
        QRhiTexture* texture = nullptr; // owned
        QRhiTextureRenderTarget* renderTarget = nullptr; // owned
        QRhiReadbackResult result;
        quint64 revision = 0; // revision of the input picture it shows
        bool mirror = false; // drawn mirrored
        bool busy = false; // a read-back of it is in flight
        QImage picture; // null until the first read-back arrives
    };
    // A thumbnail to draw in this frame.
    struct ThumbnailPass {
        QUuid key;
        ThumbnailTarget* target = nullptr;
        QList<Draw> draws;
    };

    RhiCompositorImpl(const FrameSource& source, QSize outputSize, QList<RhiBackend> backends);
    ~RhiCompositorImpl();
    RhiCompositorImpl(const RhiCompositorImpl&) = delete;
    RhiCompositorImpl& operator=(const RhiCompositorImpl&) = delete;

    // Creates the device and everything above; false with the reason in
    // *error, leaving what was made for release.
    bool init(QString* error = nullptr);
    // Refreshes the memory figures (known only on Metal devices).
    void pollMemory();
    // Frees every GPU resource and the device.
    void release();

    // Brings the input textures in step with the frame source; `drawn` holds
    // the inputs this frame's scenes draw. Uploads go into `batch`.
    void syncInputs(QRhiResourceUpdateBatch* batch, const QSet<QUuid>& drawn);
    // Appends one draw for a target of `target` pixels; false when nothing
    // was added (budget spent, transparent, nothing to draw from, empty clip).
    bool addDraw(const fx::DrawItem& item, QSize target, QList<Draw>& draws);
    QList<Draw> addDraws(const QList<fx::DrawItem>& items, QSize target);
    // Records the draws into the pass open on `cb`.
    void record(QRhiCommandBuffer* cb, const QList<Draw>& draws, QSize target);
    // Hands every deliverable programme read-back to the callback, in frame
    // order.
    void deliverReadbacks();
    // Whether the asynchronous read-back service takes the read-backs.
    bool asyncAvailable() const;
    // Claims a read-back slot for this frame's programme when a callback is
    // set and a slot is free; without the asynchronous service the read-back
    // goes into `batch`, which ends the programme pass. Null when the frame
    // is not read back.
    ReadbackSlot* requestProgrammeReadback(QRhiResourceUpdateBatch* batch, qint64 timeNs);
    // The thumbnails due in this frame, with their draws added (for the
    // thumbnail size); `mirrored` is the programme scene's list.
    QList<ThumbnailPass> buildThumbnailPasses(const QList<QUuid>& mirrored);
    // Records the thumbnail passes, each ending with its read-back unless the
    // asynchronous service takes them.
    void recordThumbnailPasses(QRhiCommandBuffer* cb, const QList<ThumbnailPass>& passes);
    // After the frame: asks the asynchronous service for this frame's
    // read-backs (`programme` may be null).
    void requestAsyncReadbacks(ReadbackSlot* programme, const QList<ThumbnailPass>& passes);
    // With the asynchronous service: waits for its read-backs and delivers
    // them; otherwise nothing.
    void flushReadbacks();
    // Stores a new thumbnail size; a new size drops every thumbnail.
    void setThumbnailSize(QSize size);
    // Drops the key's thumbnail; true when it had one.
    bool removeThumbnail(const QUuid& key);

    // A new monitor window for the bus; null without a device.
    QWindow* createMonitorWindow(Bus bus);
    void setMonitorOverlay(QWindow* window, const QImage& overlay);
    // Presents every live monitor window, in the order of creation.
    void presentMonitorWindows();
    // Whether a live monitor window shows the bus: only such a window reads
    // the bus texture's lower mip levels, which cost a software driver about
    // as much as a full-screen draw to make on every frame.
    bool monitorShows(Bus bus) const;
    // The Vulkan instance of a Vulkan device, else null.
    QVulkanInstance* vulkanInstance() const { return vulkan_.get(); }
    // Starts this frame's draw data: no vertices, no draws.
    void beginDraws();
    // Bindings of the compositor's layout for a texture, with the
    // compositor's uniform buffer or `buffer`.
    QRhiShaderResourceBindings* makeBindings(QRhiTexture* texture, QRhiBuffer* buffer = nullptr) const;
    // Frees a Mix target's resources, after the picture stage forgot them.
    void destroyMixTarget(MixTarget& target);

    // The bus texture's content read back at once; null without a device or
    // when the device refuses a frame.
    QImage grab(Bus bus);

    // The name of a device that rasterizes on the processor (Mesa's
    // llvmpipe, lavapipe or softpipe, SwiftShader, or any device Vulkan
    // reports as a CPU), else empty: such a device draws the production
    // slower than the CPU compositor and takes several cores for it.
    static QString softwareRasterizerName(const QRhiDriverInfo& info);
    // Tests may set `driverInfoSource` to stand in for the started device's
    // own adapter description.
    std::function<QRhiDriverInfo()> driverInfoSource;

    // Begins an offscreen frame. Tests may replace `frameGate` to have the
    // device refuse frames.
    QRhi::FrameOpResult beginFrame(QRhiCommandBuffer** cb);
    std::function<QRhi::FrameOpResult()> frameGate;
    // Tests may set `readbackGate` to hold the device's programme read-back
    // completions: each arrives as a function that completes it, to be
    // called in an order of the test's choosing (or never).
    std::function<void(std::function<void()> complete)> readbackGate;

    const FrameSource& frameSource;
    const QSize outputSize;
    const QList<RhiBackend> backends;

    QRhi* rhi = nullptr;
    QShader vertexShader;
    QShader fragmentShader;
    QRhiSampler* sampler = nullptr;
    QRhiTexture* blankTexture = nullptr;
    int uniformStride = 256;
    QRhiBuffer* vertexBuffer = nullptr;
    QRhiBuffer* uniformBuffer = nullptr;
    QRhiShaderResourceBindings* defaultBindings = nullptr;
    std::array<QRhiTexture*, 2> busTextures{};
    // Whether the last frame made the lower mip levels of each bus texture;
    // a monitor window presents only then.
    std::array<bool, 2> busMipsMade{};
    QRhiTextureRenderTarget* programTarget = nullptr;
    QRhiTextureRenderTarget* previewTarget = nullptr;
    QRhiRenderPassDescriptor* passDescriptor = nullptr;
    QRhiGraphicsPipeline* normalPipeline = nullptr;
    QRhiGraphicsPipeline* additivePipeline = nullptr;
    QHash<QUuid, InputTexture> inputTextures;
    RhiVideo video;
    QHash<QUuid, MixTarget> mixTargets;
    quint64 mixRevision = kFirstMixRevision;
    std::array<ReadbackSlot, 3> readbackSlots;
    ProgramFrameCallback programFrameCallback;
    std::map<QUuid, std::unique_ptr<ThumbnailTarget>> thumbnails;
    QSize thumbnailSize{-1, -1};
    quint64 thumbnailRevision = 0;
    quint64 thumbnailGeneration = 0;
    std::unique_ptr<RhiAsyncReadback> asyncReadback;
    QList<QPointer<RhiMonitorWindow>> monitorWindows;
    double gpuMs = -1.0;
    qint64 memoryUsed = -1;
    qint64 memoryBudget = -1;
    QString deviceName;
    QString softwareRasterizer; // softwareRasterizerName of the started device
    double submitMsTotal = 0.0;
    quint64 frames = 0;
    QElapsedTimer memoryTimer;
    quint64 frameNumber = 0;
    // The frame being drawn is the programme's alone (renderForSinks).
    bool programmeOnly = false;
    QList<Vertex> vertices;
    QByteArray uniformData;
    int drawCount = 0;

private:
    bool createDevice();
    QImage readbackImage(QRhiReadbackResult& result, bool copy) const;
    // The key's thumbnail target, made at the thumbnail size when missing.
    ThumbnailTarget& thumbnailTarget(const QUuid& key);
    // The completion of a thumbnail's read-back.
    void storeThumbnail(ThumbnailTarget& target);
    void destroyThumbnail(ThumbnailTarget& target);

    // What the back ends need besides the device: the Vulkan instance, the
    // OpenGL fallback surface. Both outlive the device.
    std::unique_ptr<QVulkanInstance> vulkan_;
    std::unique_ptr<QOffscreenSurface> surface_;
};

} // namespace tolv
