#pragma once
// The inside of tolv::RhiVideo (gpupictures.h): its device resources, the
// per-frame driver and the composition (gpupictures.cpp), and the pixel stage
// with the textures made from LUT and mask files (gpupixelstage.cpp). Tests
// read the recorded passes through it.
//
// Threads: GUI thread only, as RhiVideo.

#include "engine/model/inputvideo.h"
#include "video/gpu/gpupictures.h"
#include "video/placement.h"
#include "video/gpu/rhi.h"
#include "video/gpu/rhiquad.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSize>
#include <QUuid>

#include <array>

namespace tolv {

struct RhiVideo::Impl {
    static constexpr int kMaxDraws = 512;
    static constexpr int kBlockBytes = 320; // clip-space matrix and 16 vectors
    static constexpr int kVertexBytes = kQuadVertexBytes;
    static constexpr int kVectors = 16;
    static constexpr quint64 kUnusedFrames = 300;
    static constexpr quint64 kFirstRevision = quint64(1) << 48;
    static constexpr quint64 kPlaceholderRevision = 1;

    using Vectors = std::array<std::array<float, 4>, kVectors>;

    using Vertex = QuadVertex;

    // A render target of this object: its texture and render target, both
    // owned.
    struct Target {
        QRhiTexture* texture = nullptr;
        QRhiTextureRenderTarget* renderTarget = nullptr;
    };

    struct GpuPicture {
        QRhiTexture* texture = nullptr;
        quint64 revision = 0;
        bool processed = false; // the texture is a target of this object
    };

    struct Draw {
        QRhiShaderResourceBindings* bindings = nullptr;
        quint32 uniformOffset = 0; // bytes
        quint32 firstVertex = 0;
    };

    struct Pass {
        QRhiTextureRenderTarget* renderTarget = nullptr;
        QRhiGraphicsPipeline* pipeline = nullptr;
        QSize size;
        QList<Draw> draws;
        // Its mipmaps are made after the pass; null when nothing reads them.
        QRhiTexture* mipTexture = nullptr;
    };

    struct StageEntry {
        Target a, b;
        QRhiTexture* result = nullptr;
        QRhiTexture* rawTexture = nullptr;
        quint64 rawRevision = 0;
        quint64 keyFillRevision = 0;
        QList<quint64> effectRevisions;
        InputLook look;
        quint64 revision = 0; // 0: no result yet, or its last recording lost a draw
        quint64 lastUse = 0;
    };

    // One picture drawn inside an input's composition: its underlay or a
    // layer.
    struct SubPicture {
        GpuPicture picture;
        VideoLayer layer;
        bool mirror = false;
    };

    struct ComposeEntry {
        Target target;
        QRhiTexture* sourceTexture = nullptr;
        quint64 sourceRevision = 0;
        VideoPosition position;
        QList<quint64> subRevisions;
        QList<VideoLayer> subLayers;
        QByteArray mirrors;
        AspectMode aspectMode = AspectMode::Source;
        QRectF contentRect;
        bool underlay = false;
        quint64 revision = 0; // 0: not composed yet, or a draw was refused
        quint64 lastUse = 0;
    };

    struct FileTexture {
        QRhiTexture* texture = nullptr; // null when the file gave no picture
        int lutSize = 0; // N of a LUT file
        int lutColumns = 0; // slices per row of its atlas
        QDateTime modified; // mask pictures
        quint64 lutRead = 0; // revision of the LUT read it was made from
        quint64 revision = 0;
        quint64 lastUse = 0;
    };

    struct Result {
        QRhiTexture* texture = nullptr;
        quint64 revision = 0;
    };

    // gpupictures.cpp
    bool init(QRhi* device, QRhiBuffer* buffer, unsigned blockSize, QRhiSampler* sampler, QString* error);
    void release();
    void prepare(QRhiResourceUpdateBatch* batch, const QHash<QUuid, InputLook>& looks, const QList<QUuid>& mirrored,
                 const RawPicture& raw, QSize masterSize);
    void record(QRhiCommandBuffer* cb);
    void forgetTexture(QRhiTexture* texture);

    GpuPicture picture(const QUuid& key, int depth);
    bool ensureTarget(Target& target, QSize size);
    void releaseTarget(Target& target);
    // Drops every binding set and result of this frame that samples the
    // texture.
    void dropBindings(const QRhiTexture* texture);
    // Drops the texture's binding sets, then the texture.
    void releaseTexture(QRhiTexture*& texture);
    QRhiShaderResourceBindings* pairBindings(QRhiTexture* texture, QRhiTexture* aux);
    QRhiShaderResourceBindings* pictureBindings(QRhiTexture* texture);
    // Appends one quad of `pass` with its vectors; false, recording nothing,
    // once 512 draws were recorded in this frame.
    bool recordDraw(Pass& pass, QRhiShaderResourceBindings* bindings, const video::PlacedQuad& quad,
                    const Vectors& vectors);
    // 1 when the texture is a render target stored with its top row last.
    float turned(const QRhiTexture* texture) const;
    quint64 nextRevision() { return kFirstRevision + revisionCounter++; }
    // A quad over a whole target showing the whole source.
    static video::PlacedQuad fullQuad();
    Pass newPass(const Target& target, QRhiGraphicsPipeline* pipeline);
    void layerDraw(Pass& pass, const GpuPicture& picture, const VideoPosition& position, bool mirror, bool& refused);
    void freeUnused();

    // gpupixelstage.cpp
    GpuPicture pixelStage(const QUuid& key, const InputLook& look, const Raw& raw);
    // The path's texture, made or refreshed this frame; null for an empty
    // path.
    FileTexture* fileTexture(const QString& path, bool isLut);
    void releaseFileTexture(FileTexture& file);

    QRhi* rhi = nullptr;
    QRhiBuffer* compositorBuffer = nullptr;
    unsigned compositorBlockSize = 96;
    QRhiSampler* compositorSampler = nullptr;
    QRhiSampler* mipSampler = nullptr;
    QRhiSampler* plainSampler = nullptr;
    QRhiTexture* dummy = nullptr;
    QRhiTexture* placeholder = nullptr;
    bool placeholderFilled = false;
    Target formatTarget;
    QRhiRenderPassDescriptor* passDescriptor = nullptr;
    QRhiShaderResourceBindings* layout = nullptr;
    QRhiBuffer* uniformBuffer = nullptr;
    QRhiBuffer* vertexBuffer = nullptr;
    int stride = 512;
    // The process and effect programmes, each also in a variant with parts
    // left out: a software rasteriser pays for every branch of a programme.
    QRhiGraphicsPipeline* processPipeline = nullptr;
    QRhiGraphicsPipeline* plainProcessPipeline = nullptr; // no neighbourhood, no key fill
    QRhiGraphicsPipeline* effectPipeline = nullptr; // alpha mask, mosaic, solid
    QRhiGraphicsPipeline* blurPipeline = nullptr; // the blur only
    QRhiGraphicsPipeline* lutPipeline = nullptr; // the LUT only
    QRhiGraphicsPipeline* layerPipeline = nullptr;
    QHash<QPair<QRhiTexture*, QRhiTexture*>, QRhiShaderResourceBindings*> pairs;
    QHash<QRhiTexture*, QRhiShaderResourceBindings*> pictures;
    QHash<QUuid, StageEntry> stages;
    QHash<QUuid, ComposeEntry> compositions[3];
    QHash<QString, FileTexture> files;
    QHash<QUuid, Result> results;

    // The frame's arguments, for the length of prepare.
    const QHash<QUuid, InputLook>* looks = nullptr;
    const QList<QUuid>* mirrored = nullptr;
    const RawPicture* raw = nullptr;
    QRhiResourceUpdateBatch* batch = nullptr;
    QSize master;

    QList<Pass> passes;
    QList<Vertex> vertices;
    QByteArray uniformBytes;
    int drawCount = 0;
    int passCount = 0;
    quint64 frameCounter = 0;
    quint64 revisionCounter = 1;
};

} // namespace tolv
