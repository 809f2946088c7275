/*
 * Answers how wide a text is, either from a table of em widths or from the real font. FontMeasurer
 * chooses once, when it is made, and with the font looks up each width by style and text before it
 * measures. The style packed into one integer keys both of its caches, the font metrics and the
 * finished widths. Its const advance fills these caches through impl_.
 */
#include "news/core/text/textmeasure.h"

#include "news/core/newsgrid.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>

#include <cmath>
#include <unordered_map>

namespace tolv::news {

namespace {

constexpr int kAdvanceCacheLimit = 4096;

bool inRange(char16_t c, char16_t from, char16_t to)
{
    return c >= from && c <= to;
}

// The style in 64 bits: size above bit 40, weight above bit 24, and the
// tracking in hundredths of a percent in the low 24 bits.
quint64 styleKey(int pixelSize, int weight, double tracking)
{
    const quint64 key = (quint64(qint64(pixelSize)) << 40) ^ (quint64(qint64(weight)) << 24);
    // A negative tracking such as -1.0 becomes -100, whose upper bits are all ones; the mask below
    // keeps them out of size and weight. Trackings that round to the same hundredth share a key.
    const auto hundredths = quint64(qint64(std::llround(tracking * 100.0)));
    return (key & ~quint64(0xFFFFFF)) | (hundredths & 0xFFFFFF);
}

} // namespace

// Works on single code units, so a character stored as a surrogate pair falls to the default twice
// and counts 1.2.
double ModelMeasurer::emWidth(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c == u'\t' || c == u' ' || c == 0x00A0)
        return 0.26;
    if (inRange(c, u'0', u'9'))
        return 0.58;
    if (inRange(c, 0x3130, 0x318F) || inRange(c, 0xAC00, 0xD7A3) || inRange(c, 0x1100, 0x11FF))
        return 0.965;
    if (inRange(c, 0xFF00, 0xFFEF) || inRange(c, 0x4E00, 0x9FFF) || inRange(c, 0x3040, 0x30FF))
        return 1.0;
    if (inRange(c, u'A', u'Z'))
        return 0.66;
    if (inRange(c, u'a', u'z'))
        return 0.54;
    if (c == 0x2026)
        return 1.0;
    switch (c) {
    case 0x00B7:
    case u'.':
    case u',':
    case u':':
    case 0x201C:
    case 0x201D:
    case 0x2018:
    case 0x2019:
    case u'"':
    case u'\'':
        return 0.3;
    default:
        return 0.6;
    }
}

double ModelMeasurer::advance(QStringView text, int pixelSize, int, double tracking) const
{
    if (text.isEmpty())
        return 0.0;
    double em = 0.0;
    for (QChar c : text)
        em += emWidth(c);
    // "AB 12" sums to 2.74 em, which is 137 at size 50; a tracking of -1 takes off 5 x 50 / 100 =
    // 2.5 and leaves 134.5.
    return em * pixelSize + tracking * double(text.size()) * pixelSize / 100.0;
}

namespace {

// A cached advance's key: the style and the text. Lookups go by a view of
// the text, so a hit copies nothing.
struct AdvanceKey {
    quint64 style = 0;
    QString text;
};

struct AdvanceProbe {
    quint64 style = 0;
    QStringView text;
};

struct AdvanceHash {
    using is_transparent = void;
    std::size_t operator()(const AdvanceProbe& key) const { return qHash(key.text, std::size_t(key.style)); }
    // Goes through the probe's hash, because a stored key and a view of the same text must hash
    // alike or lookups would miss.
    std::size_t operator()(const AdvanceKey& key) const { return (*this)(AdvanceProbe{key.style, key.text}); }
};

struct AdvanceEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const
    {
        return a.style == b.style && QStringView(a.text) == QStringView(b.text);
    }
};

} // namespace

struct FontMeasurer::Impl {
    bool withFont = false;
    ModelMeasurer model;
    std::unordered_map<quint64, QFontMetricsF> metrics; // never shrinks
    std::unordered_map<AdvanceKey, double, AdvanceHash, AdvanceEqual> advances;
};

FontMeasurer::FontMeasurer() : impl_(std::make_unique<Impl>())
{
    // The cast gives null without an application and also with one that is not graphical. An
    // application made later does not change the choice.
    impl_->withFont = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (impl_->withFont)
        ensureFonts();
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
FontMeasurer::~FontMeasurer() = default;

QString FontMeasurer::family()
{
    return QStringLiteral("Noto Sans KR");
}

bool FontMeasurer::usesFont() const
{
    return impl_->withFont;
}

int FontMeasurer::cachedAdvances() const
{
    return int(impl_->advances.size());
}

double FontMeasurer::advance(QStringView text, int pixelSize, int weight, double tracking) const
{
    if (!impl_->withFont)
        return impl_->model.advance(text, pixelSize, weight, tracking);
    if (text.isEmpty())
        return 0.0;
    const quint64 style = styleKey(pixelSize, weight, tracking);
    const auto cached = impl_->advances.find(AdvanceProbe{style, text});
    if (cached != impl_->advances.end())
        return cached->second;
    auto found = impl_->metrics.find(style);
    if (found == impl_->metrics.end())
        found = impl_->metrics.emplace(style, QFontMetricsF(newsFont(pixelSize, weight, tracking))).first;
    QString copy = text.toString();
    const double width = found->second.horizontalAdvance(copy);
    // The check comes before the store, so up to 4097 widths are held. The metrics live in their
    // own map and survive the clearing.
    if (impl_->advances.size() > kAdvanceCacheLimit)
        impl_->advances.clear();
    // The text is moved into the key only after it was measured; the key owns its text, since the
    // caller's view may not last.
    impl_->advances.emplace(AdvanceKey{style, std::move(copy)}, width);
    return width;
}

} // namespace tolv::news
