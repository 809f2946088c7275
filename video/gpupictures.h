#pragma once
// tolv::RhiVideo: the per-input picture passes of the GPU compositor, the
// GPU counterpart of tolv::video::CpuPictures. Every frame the compositor
// hands it the scenes' looks, the mirrored inputs and a callback that answers
// each input's raw texture; it records the passes that give an input its
// look before the compositor's own passes, and the compositor draws each
// processed picture through the bindings `pictureSrb` gives in place of the
// raw texture.
//
// In this build the passes themselves are not made: the object starts on a
// device and answers no processed picture, so the compositor draws every
// input's raw texture.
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

    RhiVideo() = default;
    ~RhiVideo() { release(); }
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
    // That picture's revision, or 0.
    quint64 pictureRevision(const QUuid& key) const;
    // Passes built by the last prepare.
    int passCount() const;
    // Called before the compositor destroys one of its textures: drops
    // everything made from it.
    void forgetTexture(QRhiTexture* texture);

    bool isReady() const { return rhi_ != nullptr; }

private:
    QRhi* rhi_ = nullptr;
};

} // namespace tolv
