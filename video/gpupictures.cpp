/*
 * Holds a borrowed device pointer and nothing else: init stores it, release clears it without
 * deleting the device, and the frame calls record nothing.
 */
#include "video/gpupictures.h"

namespace tolv {

bool RhiVideo::init(QRhi* rhi, QRhiBuffer*, unsigned, QRhiSampler*, QString* error)
{
    // Releasing before the null check means a failed restart leaves the object not ready, instead
    // of keeping the previous device.
    release();
    if (!rhi) {
        if (error)
            *error = QStringLiteral("no device");
        return false;
    }
    rhi_ = rhi;
    return true;
}

void RhiVideo::release()
{
    rhi_ = nullptr;
}

void RhiVideo::prepare(QRhiResourceUpdateBatch*, const QHash<QUuid, InputLook>&, const QList<QUuid>&, const RawPicture&,
                       QSize)
{
}

void RhiVideo::record(QRhiCommandBuffer*) { }

QRhiShaderResourceBindings* RhiVideo::pictureSrb(const QUuid&) const
{
    return nullptr;
}

quint64 RhiVideo::pictureRevision(const QUuid&) const
{
    return 0;
}

int RhiVideo::passCount() const
{
    return 0;
}

void RhiVideo::forgetTexture(QRhiTexture*) { }

} // namespace tolv
