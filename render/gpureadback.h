#pragma once
// tolv::RhiAsyncReadback: a read-back service for a device that delivers
// texture contents asynchronously, outside the frame that recorded them.
// The GPU compositor asks it at fixed points of its frame (before the frame,
// after the frame, when flushing); while it reports itself unavailable every
// read-back goes through QRhi's own texture read-back, which the Vulkan and
// OpenGL back ends complete when the offscreen frame ends. No device of this
// platform has such a service: this one is never available. Tests derive
// from it to stand for a device that has one.
//
// Threads: GUI thread only, like the compositor that owns it; completion
// functions run on that thread inside `poll`.

#include <QByteArray>
#include <QSize>
#include <functional>
#include <memory>

class QRhi;
class QRhiTexture;

namespace tolv {

class RhiAsyncReadback {
public:
    // Receives the texture's bytes (RGBA8, top row first, width x 4 bytes a
    // line) and its pixel size.
    using Done = std::function<void(QByteArray bytes, QSize size)>;

    explicit RhiAsyncReadback(QRhi* rhi);
    virtual ~RhiAsyncReadback();
    RhiAsyncReadback(const RhiAsyncReadback&) = delete;
    RhiAsyncReadback& operator=(const RhiAsyncReadback&) = delete;

    // Whether the device reads textures back asynchronously.
    virtual bool available() const;
    // Starts reading the texture back; false when refused (`done` is then
    // never called).
    virtual bool request(QRhiTexture* texture, Done done);
    // Calls the completion functions of the read-backs that have finished;
    // with `wait`, waits for every outstanding one first.
    virtual void poll(bool wait);
    // Read-backs requested and not yet completed.
    virtual int pending() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace tolv
