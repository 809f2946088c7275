#pragma once
// tolv::CpuDraw: draws the draw items of a scene into a premultiplied ARGB
// picture. Each picture item covers the pixels QPainter's raster engine
// would cover for it (smooth pixmap transform, no antialiasing) and is
// sampled and blended with the same arithmetic, so that the result matches
// a QPainter drawing within one step of rounding per channel; but the work
// runs in horizontal bands on the global thread pool, each band owning its
// rows of the target, with the vectorised row loops of video/cpublend.h:
// pictures drawn 1:1 or moved, scaled (bilinear, fixed point) or seen in
// perspective (bilinear, per-pixel projection of a scanline).
//
// Solid polygons, rotated or sheared pictures, pictures in other formats and
// the rare cases QPainter treats specially are drawn by QPainter itself
// between the bands; they are cheap or seldom.
//
// A scaled picture that is drawn the same way in consecutive calls (the
// same pixels, the same transform and area: a picture-in-picture overlay)
// keeps its sampled pixels from the second call on, so that later calls
// only blend them; the memory of samples no call draws any more serves the
// next picture's (a playing video's, each drawn by the programme and the
// preview call), and goes once no scaled picture is drawn. A picture drawn 1:1 over others in consecutive calls (a
// full-frame overlay) keeps a map of its transparent and opaque runs from
// the second call on, so that later calls neither read its transparent
// parts nor blend its opaque ones.
//
// Threads: one thread at a time per object (the compositor's frame worker,
// a monitor's GUI thread); `draw` waits for its bands. An object made with
// Threads::Caller draws every band on the calling thread instead: for a
// small picture drawn while the pool is busy with a frame, where waiting for
// pool threads costs more than the drawing.

#include "render/compose.h"

#include <QImage>
#include <QList>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>

namespace tolv {

class CpuDraw {
public:
    // The picture of an input, or a null image when it has none.
    using PictureLookup = std::function<QImage(const QUuid&)>;

    enum class Threads { Pool, Caller };

    explicit CpuDraw(Threads threads = Threads::Pool);
    ~CpuDraw();
    CpuDraw(const CpuDraw&) = delete;
    CpuDraw& operator=(const CpuDraw&) = delete;

    // Fills `image` (Format_ARGB32_Premultiplied) black and draws `items`
    // over it in order. `copy`, when given (Format_RGBA8888_Premultiplied,
    // the image's size, held by nobody else), receives the finished picture
    // too, each band converted while its rows are still in the cache.
    void draw(QImage& image, const QList<fx::DrawItem>& items, const PictureLookup& pictureOf, QImage* copy = nullptr);

    // Draws one item with QPainter the way the compositor has always drawn
    // it: the reference for every item and the path for the rare ones.
    static void paintItem(QPainter& painter, const fx::DrawItem& item, const QImage& picture, QSize size);
    // Writes the RGBA copy of an ARGB picture into `copy` (of its size) in
    // bands, as draw makes it; true when every pixel of the picture is
    // opaque, so that the picture drawn onto black is the picture itself.
    bool copyIfOpaque(const QImage& picture, QImage& copy) const;
    // The same answer without the copy.
    bool isOpaque(const QImage& picture) const;

    // What the last draw drew over a picture shown whole: when its first
    // item was a picture of the image's size drawn 1:1 over all of it at
    // full opacity (source-over), that picture, and the rows [top, bottom)
    // the later items may have written (empty when they wrote none). Every
    // other row of the image is the picture's row drawn onto black: the
    // row itself when the picture is opaque. Else (also when the later items
    // may have written every row) a null picture.
    struct Base {
        QImage picture;
        int top = 0;
        int bottom = 0;
    };
    const Base& lastBase() const { return base_; }

    // How many blocks of memory the kept samples of scaled pictures have
    // taken so far; a block taken over for the next picture does not count.
    int sampleBlocks() const { return sampleBlocks_; }

    struct Op;
    struct Sampled;
    struct Coverage;

private:
    // fn over [0, count) in bands: on the pool, or at once on this thread.
    void bands(int count, int minBand, const std::function<void(int, int)>& fn) const;
    bool plan(Op& op, const fx::DrawItem& item, const QImage& picture, int width, int height);
    void useSampled(Op& op);
    void useCoverage(Op& op);
    void drawBands(QImage& image, int first, int last, bool clear, QImage* copy);
    // lastBase of the ops just planned, for an image w x h.
    Base baseOf(int w, int h) const;

    std::vector<std::unique_ptr<Op>> ops_; // reused from call to call
    int count_ = 0;
    std::vector<QImage> faded_; // scratch pictures of additive items below full opacity seen in perspective
    std::vector<std::unique_ptr<Sampled>> sampled_; // scaled pictures seen in recent calls
    // The kept pixels of scaled pictures no call draws any more, for the
    // next picture's (a playing video's pictures, one after another).
    std::vector<std::vector<std::uint32_t>> sparePixels_;
    static constexpr std::size_t kSparePixels = 2;
    int sampleBlocks_ = 0;
    std::vector<std::unique_ptr<Coverage>> coverage_; // pictures drawn 1:1 in recent calls
    quint64 calls_ = 0;
    Base base_;
    Threads threads_ = Threads::Pool;
};

} // namespace tolv
