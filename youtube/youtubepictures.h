#pragma once
// tolv::youtube::PictureTests: the two picture tests of the YouTube rules.
//
// drawsIn (the coverage test) answers whether an input's picture puts a
// visible pixel inside a rectangle of that picture (frame units 0 to 1);
// the player rules ask it before they drop a layer that overlaps a player.
// opaque answers whether an input's picture is fully opaque; the overlay
// status asks it of a layer that fills the frame. The input's look in the
// scene answers first (a look that moves, reshapes or keys the picture
// draws, and is not opaque); then Blank and Colour inputs by their kind;
// then the current picture, which the picture provider gives (start-up
// installs the media cache's). Without a provider, or without a picture,
// a picture draws and is not opaque: the rules err on the side of holding
// graphics back, never of claiming full cover. A staged quote card's or
// news bar's picture is judged by its owner's kind.
//
// Answers of pictures are cached by input, picture cache key and pixel
// rectangle (opacity under the null rectangle), 64 entries, the oldest
// dropped first. A changed picture has a new cache key, so it is tested
// again. The row scans stop at the first row that decides.
//
// Threads: the tests may be called from any thread that may read the
// engine; the cache has its own mutex, held only around each look-up and
// insertion, never during a scan (two scans of one picture may both insert
// their answer). The provider is set on the GUI thread before scenes are
// built and must be callable where the tests are.

#include <QImage>
#include <QRect>
#include <QUuid>

#include <functional>
#include <memory>

namespace tolv {

class Engine;
struct Scene;

namespace youtube {

class PictureTests {
public:
    // An input's current picture, or a null picture.
    using Provider = std::function<QImage(const QUuid& input)>;

    static constexpr int kCacheEntries = 64;

    explicit PictureTests(const Engine& engine);
    ~PictureTests();

    void setProvider(Provider provider) { provider_ = std::move(provider); }

    bool drawsIn(const QUuid& input, const QRectF& rect, const Scene& scene) const;
    bool opaque(const QUuid& input, const Scene& scene) const;

private:
    struct Cache;

    const Engine& engine_;
    Provider provider_;
    std::shared_ptr<Cache> cache_;
};

} // namespace youtube
} // namespace tolv
