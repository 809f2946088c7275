// Everything that leaves the GPU compositor as a CPU picture: the programme
// read-backs in frame order, the input thumbnails and the synchronous grab
// of a bus.
#include "render/gpureadback.h"

#include "render/gpudevice.h"

#include <algorithm>

namespace tolv {

struct RhiAsyncReadback::Private {
    QRhi* rhi = nullptr;
};

RhiAsyncReadback::RhiAsyncReadback(QRhi* rhi)
    : d_(std::make_unique<Private>())
{
    d_->rhi = rhi;
}

RhiAsyncReadback::~RhiAsyncReadback() = default;

bool RhiAsyncReadback::available() const
{
    return false;
}

// Refuses each request and drops the `Done` function uncalled. requestAsyncReadbacks() reads the
// false as the sign to free the programme slot or thumbnail target at once, so neither waits for
// bytes that will not come.
bool RhiAsyncReadback::request(QRhiTexture*, Done)
{
    return false;
}

void RhiAsyncReadback::poll(bool) { }

int RhiAsyncReadback::pending() const
{
    return 0;
}

// The switch between the two read-back routes. requestProgrammeReadback(), recordThumbnailPasses()
// and requestAsyncReadbacks() all ask it, and one frame needs the same answer each time: on true
// the first two only mark the slot or target, and the last starts the reading.
bool RhiCompositorImpl::asyncAvailable() const
{
    return asyncReadback && asyncReadback->available();
}

// Takes the bytes out of `result`, which is left empty on each path. With `copy` false the image
// may stand on the read-back's own buffer.
QImage RhiCompositorImpl::readbackImage(QRhiReadbackResult& result, bool copy) const
{
    const QSize size = result.pixelSize;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    // A failed or short read-back becomes a null image. At 1920 x 1080 a line takes 7680 bytes, so
    // fewer than 8294400 bytes are refused rather than read past their end.
    if (size.isEmpty() || result.data.size() < bytesPerLine * size.height()) {
        result.data = QByteArray();
        return QImage();
    }
    // The image owns the bytes: a programme frame reaches its sinks without
    // a copy.
    auto* bytes = new QByteArray(std::move(result.data));
    result.data = QByteArray();
    // The pixels belong to the heap QByteArray, and the cleanup function deletes it when the last
    // QImage sharing them goes. The lines are packed, hence the explicit bytes per line.
    QImage image(
        reinterpret_cast<uchar*>(bytes->data()), size.width(), size.height(), bytesPerLine,
        QImage::Format_RGBA8888_Premultiplied, [](void* data) { delete static_cast<QByteArray*>(data); }, bytes);
    // Where the framebuffer's first row is the bottom one, the picture is turned over. mirrored()
    // makes new pixels, so `copy` makes no difference here.
    if (rhi && rhi->isYUpInFramebuffer())
        return image.mirrored();
    return copy ? image.copy() : image;
}

// Reserves a slot for this frame's picture. Null means that nobody listens or that all slots are
// still pending; the frame then goes undelivered instead of holding up rendering.
RhiCompositorImpl::ReadbackSlot* RhiCompositorImpl::requestProgrammeReadback(QRhiResourceUpdateBatch* batch,
                                                                             qint64 timeNs)
{
    if (!programFrameCallback)
        return nullptr;
    const auto free = std::find_if(readbackSlots.begin(), readbackSlots.end(),
                                   [](const ReadbackSlot& slot) { return !slot.pending; });
    if (free == readbackSlots.end())
        return nullptr;
    ReadbackSlot* slot = &*free;
    slot->pending = true;
    slot->ready = false;
    // The frame number serves twice: it orders the deliveries, and it tells a late completion
    // whether the slot is still its own.
    slot->frameNumber = frameNumber;
    slot->timeNs = timeNs;
    // Bytes left from an earlier frame must go, since deliverReadbacks() takes an empty result as
    // a failed read-back.
    slot->result.data = QByteArray();
    if (!asyncAvailable()) {
        // A completion that comes after its slot was given up and taken by a
        // later frame must not mark that frame ready.
        const quint64 frame = frameNumber;
        // The slot is captured by address, so the elements of readbackSlots must not move while a
        // read-back is under way. `arrive` holds copies of what it needs, so a gate may keep it
        // and run it later.
        slot->result.completed = [this, slot, frame] {
            const auto arrive = [slot, frame] {
                if (slot->pending && slot->frameNumber == frame)
                    slot->ready = true;
            };
            if (readbackGate)
                readbackGate(arrive);
            else
                arrive();
        };
        batch->readBackTexture(QRhiReadbackDescription(busTextures[0]), &slot->result);
    }
    return slot;
}

// Hands finished frames to the callback, oldest first. If frame 10 is unfinished and frame 11 is
// ready, 11 waits until 10 arrives or is given up. Each round frees one slot or returns.
void RhiCompositorImpl::deliverReadbacks()
{
    for (;;) {
        ReadbackSlot* next = nullptr;
        for (ReadbackSlot& slot : readbackSlots) {
            if ((slot.pending || slot.ready) && (!next || slot.frameNumber < next->frameNumber))
                next = &slot;
        }
        if (!next)
            return;
        if (!next->ready) {
            // A frame may hold up the newer ones only until frameNumber is kReadbackPatience past
            // it; then its slot is freed and the search goes on.
            if (frameNumber < next->frameNumber + kReadbackPatience)
                return;
            next->pending = false;
            continue;
        }
        // The slot is freed before the callback runs, and readbackImage() moves the bytes out, so
        // reusing the slot cannot touch the picture delivered.
        next->pending = false;
        next->ready = false;
        if (!programFrameCallback || next->result.data.isEmpty()) {
            next->result.data = QByteArray();
            continue;
        }
        const QImage image = readbackImage(next->result, false);
        // A copy: a receiver may replace the callback while it runs.
        if (const ProgramFrameCallback callback = programFrameCallback)
            callback(CpuFrame{image, next->frameNumber, next->timeNs});
    }
}

// Makes the target at its first use, in the thumbnailSize of that moment. The map holds pointers,
// so the reference stays valid while other keys are added.
RhiCompositorImpl::ThumbnailTarget& RhiCompositorImpl::thumbnailTarget(const QUuid& key)
{
    std::unique_ptr<ThumbnailTarget>& slot = thumbnails[key];
    if (slot)
        return *slot;
    slot = std::make_unique<ThumbnailTarget>();
    ThumbnailTarget* target = slot.get();
    target->texture = rhi->newTexture(QRhiTexture::RGBA8, thumbnailSize, 1,
                                      QRhiTexture::RenderTarget | QRhiTexture::UsedAsTransferSource);
    target->texture->create();
    target->renderTarget = rhi->newTextureRenderTarget({QRhiColorAttachment(target->texture)});
    // The pass descriptor has to be set before create(). It is shared by all targets, so
    // destroyThumbnail() leaves it alone.
    target->renderTarget->setRenderPassDescriptor(passDescriptor);
    target->renderTarget->create();
    target->result.completed = [this, target] { storeThumbnail(*target); };
    return *target;
}

void RhiCompositorImpl::storeThumbnail(ThumbnailTarget& target)
{
    // A read-back without bytes frees the target for the next due frame and
    // keeps the picture it had.
    target.busy = false;
    if (target.result.data.isEmpty())
        return;
    target.picture = readbackImage(target.result, true);
    ++thumbnailRevision;
}

void RhiCompositorImpl::destroyThumbnail(ThumbnailTarget& target)
{
    // The completion holds a bare pointer to the target, so it is cleared first. The render target
    // goes before the texture it refers to. A ThumbnailPass that names this target must not be
    // recorded afterwards.
    target.result.completed = nullptr;
    delete target.renderTarget;
    target.renderTarget = nullptr;
    delete target.texture;
    target.texture = nullptr;
}

bool RhiCompositorImpl::removeThumbnail(const QUuid& key)
{
    const auto it = thumbnails.find(key);
    if (it == thumbnails.end())
        return false;
    destroyThumbnail(*it->second);
    thumbnails.erase(it);
    return true;
}

void RhiCompositorImpl::setThumbnailSize(QSize size)
{
    if (size == thumbnailSize)
        return;
    thumbnailSize = size;
    for (auto& entry : thumbnails)
        destroyThumbnail(*entry.second);
    thumbnails.clear();
    ++thumbnailRevision;
    // Asynchronous results still on their way carry the old generation and are dropped. The key
    // alone would not tell, as it may have a new target of the new size by then.
    ++thumbnailGeneration;
}

QList<RhiCompositorImpl::ThumbnailPass> RhiCompositorImpl::buildThumbnailPasses(const QList<QUuid>& mirrored)
{
    QList<ThumbnailPass> passes;
    // Thumbnails are drawn on one frame in kThumbnailInterval; an empty size turns them off.
    if (thumbnailSize.width() < 1 || thumbnailSize.height() <= 0 || frameNumber % kThumbnailInterval != 0)
        return passes;
    for (auto it = inputTextures.cbegin(); it != inputTextures.cend(); ++it) {
        if (!it->texture)
            continue;
        const QUuid& key = it.key();
        ThumbnailTarget& target = thumbnailTarget(key);
        const bool mirror = mirrored.contains(key);
        quint64 revision = video.pictureRevision(key);
        // A revision of 0 sends the question on to the mix target of the key, and without one to
        // the input's texture.
        if (revision == 0) {
            const auto mix = mixTargets.constFind(key);
            revision = mix != mixTargets.constEnd() ? mix->revision : it->revision;
        }
        // A busy target still waits for its bytes and must not be drawn over. A change of
        // mirroring alone is enough for a new drawing.
        if (target.busy || (target.revision == revision && target.mirror == mirror))
            continue;
        fx::DrawItem item;
        item.input = key;
        if (mirror)
            item.corners = {QVector3D(1.0f, 0.0f, 1.0f), QVector3D(0.0f, 0.0f, 1.0f), QVector3D(0.0f, 1.0f, 1.0f),
                            QVector3D(1.0f, 1.0f, 1.0f)};
        QList<Draw> draws;
        // Budget spent: the target stays as it is and is tried again on the
        // next due frame.
        if (!addDraw(item, thumbnailSize, draws))
            continue;
        target.revision = revision;
        target.mirror = mirror;
        passes.append(ThumbnailPass{key, &target, draws});
    }
    return passes;
}

void RhiCompositorImpl::recordThumbnailPasses(QRhiCommandBuffer* cb, const QList<ThumbnailPass>& passes)
{
    const bool async = asyncAvailable();
    for (const ThumbnailPass& pass : passes) {
        cb->beginPass(pass.target->renderTarget, QColor(Qt::black), QRhiDepthStencilClearValue(1.0f, 0));
        record(cb, pass.draws, thumbnailSize);
        // Stays set until storeThumbnail() runs or the asynchronous service refuses the request.
        pass.target->busy = true;
        QRhiResourceUpdateBatch* end = nullptr;
        if (!async) {
            end = rhi->nextResourceUpdateBatch();
            end->readBackTexture(QRhiReadbackDescription(pass.target->texture), &pass.target->result);
        }
        cb->endPass(end);
    }
}

// Runs after the frame that drew the textures. A programme slot is captured by address, a
// thumbnail by key and generation, because its target can be destroyed before the bytes come.
void RhiCompositorImpl::requestAsyncReadbacks(ReadbackSlot* programme, const QList<ThumbnailPass>& passes)
{
    if (!asyncAvailable())
        return;
    if (programme) {
        const quint64 frame = programme->frameNumber;
        const bool requested = asyncReadback->request(busTextures[0], [programme, frame](QByteArray bytes, QSize size) {
            // Late bytes of a frame given up do not belong to the
            // frame that took its slot since.
            if (!programme->pending || programme->frameNumber != frame)
                return;
            programme->result.data = std::move(bytes);
            programme->result.pixelSize = size;
            programme->ready = true;
        });
        if (!requested)
            programme->pending = false;
    }
    for (const ThumbnailPass& pass : passes) {
        const QUuid key = pass.key;
        const quint64 generation = thumbnailGeneration;
        const bool requested
            = asyncReadback->request(pass.target->texture, [this, key, generation](QByteArray bytes, QSize size) {
                  const auto it = thumbnails.find(key);
                  if (generation != thumbnailGeneration || it == thumbnails.end())
                      return;
                  ThumbnailTarget& target = *it->second;
                  target.result.data = std::move(bytes);
                  target.result.pixelSize = size;
                  storeThumbnail(target);
              });
        if (!requested)
            pass.target->busy = false;
    }
}

void RhiCompositorImpl::flushReadbacks()
{
    if (!asyncAvailable())
        return;
    asyncReadback->poll(true);
    // The completions run by poll() only mark programme slots as ready; handing the pictures over
    // takes this second step.
    deliverReadbacks();
}

QImage RhiCompositorImpl::grab(Bus bus)
{
    if (!rhi)
        return QImage();
    QRhiCommandBuffer* cb = nullptr;
    if (beginFrame(&cb) != QRhi::FrameOpSuccess)
        return QImage();
    QRhiReadbackResult result;
    QRhiResourceUpdateBatch* batch = rhi->nextResourceUpdateBatch();
    batch->readBackTexture(QRhiReadbackDescription(busTextures[bus == Bus::Programme ? 0 : 1]), &result);
    cb->resourceUpdate(batch);
    // Ending the offscreen frame completes the read-back, which is why `result` can live on the
    // stack and be read right after.
    rhi->endOffscreenFrame();
    return readbackImage(result, true);
}

} // namespace tolv
