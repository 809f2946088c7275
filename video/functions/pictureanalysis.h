#pragma once
// Measuring an input's picture for the automatic colour functions: level
// histograms and channel sums of a grid of samples, the percentile levels the
// stretches use, the values each analysis sets, and the key colour taken from
// the picture's border.
//
// The work is bounded whatever the picture size: the statistics visit about
// 270 samples along the shorter side, the border about 135 rows. Only the
// sampled pixels are read (and converted when the picture is in another
// format than premultiplied ARGB32), never the whole picture.
//
// Threads: pure functions; any thread.

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>

namespace tolv::video {

// Levels are straight (not premultiplied) 8-bit values.
struct PictureStats {
    std::array<int, 256> histR{};
    std::array<int, 256> histG{};
    std::array<int, 256> histB{};
    std::array<int, 256> histY{}; // BT.709 luma
    double sumR = 0.0;
    double sumG = 0.0;
    double sumB = 0.0;
    int count = 0; // samples with an alpha of 128 or more

    bool operator==(const PictureStats&) const = default;
};

// The fewest samples an analysis works from.
constexpr int kMinSamples = 16;

// Every step-th pixel of every step-th row, step = shorter side / 270 (at
// least 1); pixels with an alpha below 128 are passed over.
PictureStats measurePicture(const QImage& picture);

// The element at index size / 2 of the values sorted ascending (the upper
// middle of an even count), found by selection; 0 for no values.
int medianOf(QList<int> values);

// The first level whose running total reaches count * fraction.
int percentileLevel(const std::array<int, 256>& histogram, int count, double fraction);
constexpr double kLowFraction = 0.005;
constexpr double kHighFraction = 0.995;

// Lift and gain per channel R, G, B that take each channel's low level to 0
// and its high level to 1, rounded to three decimals.
struct LiftGain {
    std::array<double, 3> lift{};
    std::array<double, 3> gain{};
};
LiftGain autoLiftGain(const PictureStats& stats);

// Black and white stretch from the luma levels.
struct Stretch {
    int black = 0;
    int white = 255;
};
Stretch autoStretch(const PictureStats& stats);

// Red, green and blue offsets that move each channel's mean to the grey of
// the three means, -255 to 255.
std::array<int, 3> autoWhiteBalance(const PictureStats& stats);

// The median colour of the opaque pixels (alpha 200 or more) in a band of
// height / 20 along the four edges, sampled every height / 135 pixels;
// opaque pure green when no such pixel is found.
QColor borderKeyColour(const QImage& picture);

} // namespace tolv::video
