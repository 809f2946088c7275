/*
 * Answers two questions about an input: whether it draws anything inside a rectangle, and whether
 * it fully covers what lies beneath. Both try the cheap evidence first, the scene's look and the
 * input's kind, and only then ask the provider for the picture and scan its alpha. Without a
 * picture the first answers true, and the second false except for some cards. Only scan results
 * are cached, in one mutex-guarded list shared by both questions; look and kind are judged anew at
 * each call.
 */
#include "youtube/youtubepictures.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "news/gfxarea/newsgfxarea.h"

#include <QMutex>

#include <cmath>
#include <functional>
#include <optional>

namespace tolv::youtube {

struct PictureTests::Cache {
    // The key is the image's cacheKey(), which changes when the pixels do; an outdated entry is
    // therefore no longer matched and leaves by age.
    struct Entry {
        QUuid input;
        qint64 pictureKey = 0;
        QRect rect;  // null for an opacity answer
        bool answer = false;
    };

    QMutex mutex;
    QList<Entry> entries;  // oldest first

    std::optional<bool> find(const QUuid& input, qint64 pictureKey, const QRect& rect)
    {
        QMutexLocker lock(&mutex);
        for (const Entry& entry : std::as_const(entries)) {
            if (entry.pictureKey == pictureKey && entry.rect == rect && entry.input == input)
                return entry.answer;
        }
        return std::nullopt;
    }

    void store(const QUuid& input, qint64 pictureKey, const QRect& rect, bool answer)
    {
        QMutexLocker lock(&mutex);
        // The scan runs between find() and store() without the lock, so two threads may add the
        // same entry twice; both hold the same answer.
        entries.append({input, pictureKey, rect, answer});
        if (entries.size() > kCacheEntries)
            entries.remove(0, entries.size() - kCacheEntries);
    }
};

namespace {

bool scannable(const QImage& image)
{
    // Both formats keep alpha in the top byte of a 32-bit pixel, and premultiplying leaves alpha
    // as it is, so the scans treat them alike.
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The pixels of a row combined with op, in four lanes so that the compiler
// keeps them in vector registers.
template <class Op>
quint32 combined(const quint32* row, int width, quint32 start, Op op)
{
    // Merging lanes needs an op whose order does not matter and a neutral start: 0 for "or", all
    // ones for "and". A width of 10 takes two rounds of four, then pixels 8 and 9 singly.
    quint32 lanes[4] = {start, start, start, start};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = op(lanes[lane], row[x + lane]);
    }
    quint32 all = op(op(lanes[0], lanes[1]), op(lanes[2], lanes[3]));
    for (; x < width; ++x)
        all = op(all, row[x]);
    return all;
}

// Some pixel of the rectangle has an alpha above 0.
bool anyVisible(const QImage& picture, const QRect& rect)
{
    QImage part;
    QRect area = rect & picture.rect();
    if (!scannable(picture)) {
        // Only the tested part is converted.
        part = picture.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // copy() moves the part to the origin, so the scan must use the part's own coordinates.
        area = part.rect();
    }
    const QImage& image = part.isNull() ? picture : part;
    const int width = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y)) + area.left();
        // Above 0xFFFFFF means that some alpha bit is set: one pixel of alpha 1 gives at least
        // 0x01000000, while colour left under alpha 0 stays at or below 0x00FFFFFF.
        if (combined(row, width, 0u, std::bit_or<quint32>()) > 0xFFFFFFu)
            return true;
    }
    return false;
}

// Every pixel has alpha 255.
bool allOpaque(const QImage& picture)
{
    const QImage converted = scannable(picture) ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& image = converted.isNull() ? picture : converted;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // One pixel of alpha 254 clears the lowest alpha bit, so the row's "and" is at most
        // 0xFEFFFFFF; a row with alpha 255 throughout gives at least 0xFF000000.
        if (combined(row, width, 0xFFFFFFFFu, std::bit_and<quint32>()) <= 0xFEFFFFFFu)
            return false;
    }
    return true;
}

// The pointer leads into the scene's own table and holds only while that table is unchanged.
const InputLook* lookIn(const Scene& scene, const QUuid& key)
{
    const auto found = scene.looks.constFind(key);
    return found == scene.looks.constEnd() ? nullptr : &found.value();
}

} // namespace

PictureTests::PictureTests(const Engine& engine) : engine_(engine), cache_(std::make_shared<Cache>()) {}

PictureTests::~PictureTests() = default;

bool PictureTests::drawsIn(const QUuid& input, const QRectF& rect, const Scene& scene) const
{
    if (input.isNull() || rect.width() <= 0.0 || rect.height() <= 0.0)
        return false;
    if (const InputLook* look = lookIn(scene, input)) {
        // With any of these the rectangle no longer maps straight onto the picture's pixels, or
        // something else is drawn as well, so the answer is true without a scan. This comes before
        // the kind test: a Blank input with layers counts as drawing.
        if (!look->position.isIdentity() || look->aspectMode != AspectMode::Source
            || !look->liveVirtualSource.isNull() || look->hasLayers() || !look->quoteUnderlay.isNull())
            return true;
    }
    if (const InputItem* item = engine_.input(input)) {
        if (item->type == InputType::Blank)
            return false;
        if (item->type == InputType::Colour)
            return item->colour.alpha() > 0;
    }
    const QImage picture = provider_ ? provider_(input) : QImage();
    if (picture.isNull() || !picture.hasAlphaChannel())
        return true;

    const double W = picture.width();
    const double H = picture.height();
    // The rectangle is in fractions of the picture and grows to whole pixels. At width 1920, x
    // 0.25 and width 0.5 give 480 to 1440; the 0.001 keeps a product of 479.9999 at 480 and one of
    // 1440.0001 at 1440.
    const int x0 = std::max(int(std::floor(rect.x() * W + 0.001)), 0);
    const int y0 = std::max(int(std::floor(rect.y() * H + 0.001)), 0);
    const int x1 = std::min(int(std::ceil((rect.x() + rect.width()) * W - 0.001)), picture.width());
    const int y1 = std::min(int(std::ceil((rect.y() + rect.height()) * H - 0.001)), picture.height());
    if (x1 <= x0 || y1 <= y0)
        return false;
    // The corners of a QRect are inclusive, hence the -1: 480 to 1440 becomes 480 to 1439, which
    // is 960 pixels.
    const QRect pixels(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));

    if (const std::optional<bool> known = cache_->find(input, picture.cacheKey(), pixels))
        return *known;
    const bool answer = anyVisible(picture, pixels);
    cache_->store(input, picture.cacheKey(), pixels, answer);
    return answer;
}

bool PictureTests::opaque(const QUuid& input, const Scene& scene) const
{
    if (input.isNull())
        return false;
    if (const InputLook* look = lookIn(scene, input)) {
        // Keying, reduced alpha or a changed placement can let the picture beneath show, however
        // opaque the pixels are.
        if (look->key.enabled || look->key.lumaKey > 0 || !look->key.keyFillInput.isNull() || look->adjust.alpha < 255
            || !look->position.isIdentity() || look->aspectMode != AspectMode::Source
            || !look->liveVirtualSource.isNull())
            return false;
        for (const InputEffect& effect : look->effects) {
            if (effect.enabled && effect.type == InputEffectType::AlphaMask)
                return false;
        }
    }
    // A staged card or bar is judged by its owner's kind.
    const QUuid owner = news::stagedOwner(engine_, input);
    // The owner supplies only kind, colour and card settings; look, picture and cache entry stay
    // those of the input itself.
    const InputItem* item = engine_.input(owner.isNull() ? input : owner);
    if (item && item->type == InputType::Blank)
        return false;
    if (item && item->type == InputType::Colour)
        return item->colour.alpha() == 255;

    const QImage picture = provider_ ? provider_(input) : QImage();
    if (picture.isNull()) {
        // A card that is still being drawn covers what it stands on unless
        // its backdrop (the staged one for its staged picture) lets the
        // picture beneath through.
        if (!item || item->type != InputType::Quote)
            return false;
        const news::NewsGfxArea* gfx = owner.isNull() ? nullptr : news::newsGfxAreaOf(engine_);
        const news::QuoteSettings* staged = gfx ? gfx->quoteStaged(owner) : nullptr;
        // Without staged settings the owner's stored card decides, or the input's own card when
        // there is no owner.
        const news::BackdropKind kind = (staged ? *staged : item->quote).backdrop.kind;
        return kind != news::BackdropKind::Transparent && kind != news::BackdropKind::Input;
    }
    if (!picture.hasAlphaChannel())
        return true;
    // The null rectangle keeps opacity answers apart from those of drawsIn, whose rectangles hold
    // at least one pixel.
    if (const std::optional<bool> known = cache_->find(input, picture.cacheKey(), QRect()))
        return *known;
    const bool answer = allOpaque(picture);
    cache_->store(input, picture.cacheKey(), QRect(), answer);
    return answer;
}

} // namespace tolv::youtube
