#pragma once
// tolv::RhiVideo: the per-input picture passes of the GPU compositor, the
// GPU counterpart of tolv::video::CpuPictures. Every frame the compositor
// hands it the scenes' looks, the mirrored inputs and a callback that answers
// each input's raw texture; it records the passes that give an input its
// look before the compositor's own passes, and the compositor draws each
// processed picture through the bindings `pictureSrb` gives in place of the
// raw texture.
//
// Per input: the pixel stage (one process pass of the per-pixel operations of
// tolv::video::PixelParams, then the effect and news mask passes, ping-ponging
// between two targets of the raw picture's size), then a composition pass
// that places the picture by its position and aspect mode over its underlay
// and under its layers, at the master size. Results are cached per input and
// recorded again only when something that feeds them changed; everything not
// used for 300 frames is freed. At most 512 draws a frame.
//
// The targets of this object are render targets: on a device whose
// framebuffer y axis points up they hold their top row last, as the
// compositor's Mix targets do; every pass samples such a texture turned over.
//
// Threads: GUI thread only, called by the compositor inside its frame.

#include "engine/model/inputvideo.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

class QRhi;
class QRhiBuffer;
class QRhiCommandBuffer;
class QRhiResourceUpdateBatch;
class QRhiSampler;
class QRhiShaderResourceBindings;
class QRhiTexture;

namespace tolv {

class RhiVideo {
public:
    // An input's raw picture as the compositor holds it.
    struct Raw {
        QRhiTexture* texture = nullptr; // null when the input has none
        quint64 revision = 0;
        QRectF contentRect{0.0, 0.0, 1.0, 1.0}; // normalised
    };
    using RawPicture = std::function<Raw(const QUuid& key)>;

    RhiVideo();
    ~RhiVideo();
    RhiVideo(const RhiVideo&) = delete;
    RhiVideo& operator=(const RhiVideo&) = delete;

    // Starts on `rhi`; the compositor's uniform buffer, block size and
    // sampler serve the bindings through which the compositor draws the
    // processed pictures. False with the reason in *error on failure.
    bool init(QRhi* rhi, QRhiBuffer* compositorBuffer, unsigned blockSize, QRhiSampler* compositorSampler,
              QString* error = nullptr);
    // Frees everything made on the device and forgets it.
    void release();

    // Builds this frame's passes; uploads go into `batch`. Called once per
    // frame before the compositor builds its draws.
    void prepare(QRhiResourceUpdateBatch* batch, const QHash<QUuid, InputLook>& looks, const QList<QUuid>& mirrored,
                 const RawPicture& raw, QSize masterSize);
    // Records this frame's passes, outside any other pass.
    void record(QRhiCommandBuffer* cb);

    // Bindings in the compositor's layout of the key's processed picture of
    // this frame, or null.
    QRhiShaderResourceBindings* pictureSrb(const QUuid& key) const;
    // That picture's texture, or null.
    QRhiTexture* pictureTexture(const QUuid& key) const;
    // That picture's revision, or 0.
    quint64 pictureRevision(const QUuid& key) const;
    // Passes built by the last prepare.
    int passCount() const;
    // Called before the compositor destroys one of its textures: drops
    // everything made from it.
    void forgetTexture(QRhiTexture* texture);

    bool isReady() const;

    struct Impl;
    // The inside (video/gpu/gpustage.h), for tests that read the recorded passes.
    Impl& impl() { return *d_; }

private:
    std::unique_ptr<Impl> d_;
};

} // namespace tolv
