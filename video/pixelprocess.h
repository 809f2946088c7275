#pragma once
// The per-pixel operations of an input look, shared by both render paths:
// tolv::video::PixelParams is what the CPU pass and the GPU process pass both
// derive from a look, and processPixels is the CPU pass itself. In order: the
// neighbourhood pass (deinterlace blend, sharpen), straight colour, colour
// key with chroma distance and spill filter, luma key, key fill, Rec. 601 to
// Rec. 709, colour adjustment, colour correction, output alpha; then the
// look's effects (gaussian blur, LUT, alpha mask) and news masks (blur,
// mosaic, solid) on the float picture, and the conversion back to 8-bit
// premultiplied ARGB.
//
// Rows are processed in parallel bands on the application's global thread
// pool; the caller blocks until the picture is done.
//
// Threads: free functions without state of their own; any thread. A
// PixelScratch serves one pass at a time (its owner's thread). The LUT
// cache and the alpha-mask picture cache are process-wide, each behind its
// own mutex.

#include "engine/model/inputvideo.h"

#include <QImage>
#include <QSize>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace tolv::platform {
class LowPriorityPool;
}

namespace tolv::video {

struct PixelParams {
    std::array<float, 2> texel{1.0f, 1.0f};  // 1 / width, 1 / height
    float sharpen = 0.0f;
    bool deinterlaceBlend = false;
    bool premultiplied = false;
    bool rec601to709 = false;
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows
    float black = 0.0f;
    float stretch = 1.0f;
    std::array<float, 3> offset{0.0f, 0.0f, 0.0f};
    float saturation = 1.0f;
    float alpha = 1.0f;
    bool correction = false;
    std::array<float, 3> lift{0.0f, 0.0f, 0.0f};
    std::array<float, 3> gammaExponent{1.0f, 1.0f, 1.0f};
    std::array<float, 3> gain{1.0f, 1.0f, 1.0f};
    std::array<float, 9> hueMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows
    float correctionSaturation = 1.0f;
    bool key = false;
    std::array<float, 3> keyColour{0.0f, 0.0f, 0.0f};
    std::array<float, 3> tolerance{0.0f, 0.0f, 0.0f};
    float softness = 0.0f;
    float chromaThreshold = 0.0f;
    float keyCb = 0.0f;
    float keyCr = 0.0f;
    float spill = 0.0f;
    int dominant = 0;  // 0 red, 1 green, 2 blue
    float lumaKey = 0.0f;
    bool keyFill = false;

    bool operator==(const PixelParams&) const = default;
};

// The parameters of `look` for a picture of `size`; `keyFillAvailable` says
// whether the caller has a picture of the key fill input.
PixelParams pixelParams(const InputLook& look, QSize size, bool keyFillAvailable);

// The 16 parameter vectors of the GPU process pass, in their order.
std::array<std::array<float, 4>, 16> pixelParamVectors(const PixelParams& params);

// Gaussian sigma in pixels of a blur effect of `strength` on a picture
// `height` lines high: strength 1 is sigma 60 on 1080 lines.
double blurSigma(double strength, int height);

// The float pictures the pass works in, four floats a pixel (about 33 MB
// each at 1920x1080): the source for the neighbourhood pass (deinterlace,
// sharpen), the picture the effects and news masks work on, and the two a
// blur takes. A caller that runs the pass at every frame keeps them from one
// frame to the next: taken anew each time, each is a mapping of its own
// (platform::mapLargeBlocks) that the kernel fills page by page. A pass
// writes every float it reads, so they are never cleared between passes.
class PixelScratch {
public:
    // The pictures taken by the passes since the last call count as used
    // at `nowMs`; those no pass took for kIdleMs are let go of.
    void settle(qint64 nowMs);
    // Lets go of all of them.
    void clear();
    // The bytes they hold.
    qint64 bytes() const;
    // How many times one of them took new memory.
    int allocations() const { return allocations_; }

    static constexpr qint64 kIdleMs = 5000;

private:
    friend struct PixelPass;
    struct Floats {
        std::vector<float> data;
        bool taken = false; // by a pass since the last settle
        qint64 usedMs = 0;
    };
    // `floats` sized n, its memory kept when it holds n already.
    std::vector<float>& take(Floats& floats, std::size_t n);

    Floats source_, picture_, blurA_, blurB_;
    int allocations_ = 0;
};

// The look applied to `source`; same size, 8-bit premultiplied ARGB. `keyFill`
// is the key fill input's current picture or a null image. A null source
// gives a null image.
QImage processPixels(const QImage& source, const InputLook& look, const QImage& keyFill);
// The same written into `out`, whose memory is kept when it has the size
// and nothing else holds it (a playing input's look then takes no new
// picture of memory at every frame); else it becomes a new picture. The
// float pictures are those of `scratch` (kept by the caller), else ones
// of its own for this pass.
void processPixelsInto(QImage& out, const QImage& source, const InputLook& look, const QImage& keyFill,
                       PixelScratch* scratch = nullptr);

// The picture in an alpha-mask file as read, through the process-wide mask
// cache that the CPU pass reads its masks from: read again only when the
// file's modification time or size changed, from a regular file of at most
// 256 MB only; a null image for an empty path or a file that gives no picture.
QImage maskFilePicture(const QString& path);

// Runs fn(first, last) over [0, count) in bands of at least `minBand` items
// on a band pool of the process (or the pool a BandPool set on this
// thread), the calling thread working through them too, and returns when
// every band is done; a job of a single band runs on the calling thread.
// Not on Qt's global pool, which the raster engine uses for the windows'
// large fills. Shared by the pixel pass, the CPU compositor and the
// encoders' conversion.
void forBands(int count, int minBand, const std::function<void(int, int)>& fn);

// While it lives, forBands on this thread spreads its bands over `pool` in
// place of the band pool, the calling thread working through them too;
// it never waits for a job of the pool that has not started (work of lower
// priority, such as the preview's, drawn on a thread of its own).
class BandPool {
public:
    explicit BandPool(platform::LowPriorityPool& pool);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

private:
    platform::LowPriorityPool* previous_;
};

} // namespace tolv::video
