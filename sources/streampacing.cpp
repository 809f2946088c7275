/*
 * Does the arithmetic between decoding and presenting. PresentClock is the only part with state:
 * schedule asks dueAt for a due time and, when that lies too far from now, moves the anchor
 * through catchUp, so later timestamps follow the new mapping. The sound, size and colour
 * functions keep nothing between calls.
 */
#include "sources/streampacing.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace tolv::media {

void PresentClock::anchor(qint64 t, qint64 at)
{
    anchored_ = true;
    anchorTs_ = t;
    anchorAt_ = at;
}

qint64 PresentClock::dueAt(qint64 t, qint64 now)
{
    if (!anchored_ || t > lastTs_ + 5000 || t < lastTs_ - 1000) {
        anchor(t, now);
        // Needed for a jump back: after 90000 then 0, the maximum below would otherwise stay at
        // 90000 and each following timestamp would anchor again.
        lastTs_ = t;
    }
    lastTs_ = std::max(lastTs_, t);
    // With a delay of 300 and timestamp 1000 anchored at 50000, timestamp 1040 is due at 50340,
    // whatever now is.
    return anchorAt_ + (t - anchorTs_) + delay_;
}

void PresentClock::catchUp(qint64 t, qint64 now)
{
    // Anchoring one delay early cancels the delay dueAt adds, so t comes out as exactly now.
    anchor(t, now - delay_);
    lastTs_ = std::max(lastTs_, t);
}

qint64 PresentClock::schedule(qint64 t, qint64 now, bool* caughtUp)
{
    qint64 due = dueAt(t, now);
    // With a delay of 300 and now at 10000, due times from 9500 to 11800 are kept.
    const bool late = due < now - 500 || due > now + delay_ + 1500;
    if (late) {
        catchUp(t, now);
        due = now;
    }
    if (caughtUp)
        *caughtUp = late;
    return due;
}

namespace {

// Integers are divided by the size of their negative limit: Int16 -32768 gives -1 and 32767 just
// under 1. UInt8 is silent at 128.
float sampleAt(const quint8* plane, PcmFormat format, qint64 index)
{
    switch (format) {
    case PcmFormat::UInt8:
        return (float(plane[index]) - 128.0f) / 128.0f;
    case PcmFormat::Int16: {
        qint16 v;
        std::memcpy(&v, plane + index * 2, sizeof v);
        return float(v) / 32768.0f;
    }
    case PcmFormat::Int32: {
        qint32 v;
        std::memcpy(&v, plane + index * 4, sizeof v);
        return float(double(v) / 2147483648.0);
    }
    case PcmFormat::Float: {
        float v;
        std::memcpy(&v, plane + index * 4, sizeof v);
        return v;
    }
    case PcmFormat::Double: {
        double v;
        std::memcpy(&v, plane + index * 8, sizeof v);
        return float(v);
    }
    }
    return 0.0f;
}

} // namespace

bool interleavePcm(const quint8* const* planes, PcmFormat format, bool planar, int channels, int frames,
                   std::vector<float>& out)
{
    if (frames < 0 || !planes || channels < 1 || channels > 8)
        return false;
    // Checks the needed planes before anything is appended, which is what leaves out unchanged on
    // failure.
    for (int c = 0; c < (planar ? channels : 1); ++c) {
        if (!planes[c])
            return false;
    }
    out.reserve(out.size() + std::size_t(channels) * std::size_t(frames));
    for (int k = 0; k < frames; ++k) {
        for (int c = 0; c < channels; ++c) {
            // In packed stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7.
            out.push_back(planar ? sampleAt(planes[c], format, k)
                                 : sampleAt(planes[0], format, qint64(k) * channels + c));
        }
    }
    return true;
}

StreamFit fitStreamPicture(int width, int height, int sarNum, int sarDen, QSize master)
{
    const double aspect = sarNum < 1 || sarDen < 1 ? 1.0 : double(sarNum) / double(sarDen);
    double w = width * aspect;
    double h = height;
    if (w > master.width() || h > master.height()) {
        const double scale = std::min(master.width() / w, master.height() / h);
        w *= scale;
        h *= scale;
    }
    // Clearing the lowest bit rounds down to even: 853 becomes 852.
    const auto even = [](double v) { return std::max(2, int(std::lround(v)) & ~1); };
    StreamFit fit;
    fit.picture = QSize(even(w), even(h));
    const double target = double(master.width()) / double(master.height() < 2 ? 1 : master.height());
    const double own = double(fit.picture.width()) / double(fit.picture.height());
    fit.canvas = fit.picture;
    // A 640x480 picture for a 1920x1080 master is not enlarged; its canvas becomes 853x480 and x
    // is 106.
    if (std::abs(own - target) > 0.01) {
        if (own > target)
            fit.canvas = QSize(fit.picture.width(), int(std::lround(fit.picture.width() / target)));
        else
            fit.canvas = QSize(int(std::lround(target * fit.picture.height())), fit.picture.height());
    }
    fit.x = (fit.canvas.width() - fit.picture.width()) / 2;
    fit.y = (fit.canvas.height() - fit.picture.height()) / 2;
    return fit;
}

StreamColour streamColour(int colourSpace, int colourRange, int height)
{
    StreamColour colour;
    colour.bt709 = colourSpace == AVCOL_SPC_BT709 || (colourSpace == AVCOL_SPC_UNSPECIFIED && height > 576);
    colour.fullRange = colourRange == AVCOL_RANGE_JPEG;
    return colour;
}

} // namespace tolv::media
