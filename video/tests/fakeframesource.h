#pragma once
// A frame source for tests: pictures set by hand, each set giving the key a
// new revision and, when given, the region it changed; and the pixel
// comparison the picture tests share.

#include "video/framesource.h"

#include <QColor>
#include <QHash>
#include <QTest>

#include <cstdlib>
#include <utility>

namespace tolv::test {

class FakeFrameSource final : public FrameSource {
public:
    void set(const QUuid& key, const QImage& picture, const QRectF& content = QRectF(0.0, 0.0, 1.0, 1.0))
    {
        pictures[key] = picture;
        revisions[key] = ++counter;
        contents[key] = content;
        changed.remove(key);
    }
    // A new picture of which only `region` changed since the last one.
    void change(const QUuid& key, const QImage& picture, const QRegion& region)
    {
        const quint64 before = revisions.value(key);
        set(key, picture, contents.value(key, QRectF(0.0, 0.0, 1.0, 1.0)));
        changed[key] = {before, region};
    }
    void remove(const QUuid& key)
    {
        pictures.remove(key);
        revisions.remove(key);
        contents.remove(key);
        changed.remove(key);
    }

    const QImage& frame(const QUuid& key) const override
    {
        static const QImage none;
        const auto it = pictures.constFind(key);
        return it == pictures.constEnd() ? none : it.value();
    }
    quint64 frameRevision(const QUuid& key) const override { return revisions.value(key); }
    QList<QUuid> keys() const override { return pictures.keys(); }
    QRectF contentRect(const QUuid& key) const override { return contents.value(key, QRectF(0.0, 0.0, 1.0, 1.0)); }
    // The region given to `change` when asked about the revision before it;
    // else empty (the whole picture).
    QRegion changedSince(const QUuid& key, quint64 revision) const override
    {
        const auto it = changed.constFind(key);
        return it != changed.constEnd() && it->first == revision ? it->second : QRegion();
    }

private:
    QHash<QUuid, QImage> pictures;
    QHash<QUuid, quint64> revisions;
    QHash<QUuid, QRectF> contents;
    QHash<QUuid, std::pair<quint64, QRegion>> changed;
    quint64 counter = 0;
};

inline QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Two pixels are near when every channel differs by at most the tolerance.
inline bool near(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace tolv::test

// Compares two pixels within the tolerance and names both colours on failure.
#define COMPARE_PIXEL_WITHIN(actual, expected, tolerance)                                                 \
    QVERIFY2(tolv::test::near(actual, expected, tolerance),                                               \
             qPrintable(QStringLiteral("got %1 expected %2")                                              \
                            .arg(QColor::fromRgba(actual).name(QColor::HexArgb),                          \
                                 QColor::fromRgba(expected).name(QColor::HexArgb))))
