#pragma once
// NDI video frames to pictures: toImage converts the pixel formats the
// runtime hands out (UYVY, UYVA, I420, YV12, NV12, RGBA, BGRA, RGBX, BGRX)
// into a QImage that owns its pixels, in one integer pass over the rows for
// the YUV formats (BT.601 below 720 lines, BT.709 from 720 lines, limited
// range), and scales pictures whose aspect ratio asks for other than square
// pixels.
//
// Threads: free functions without state; any thread.

#include "ndi/ndibackend.h"

#include <QImage>
#include <QString>

namespace tolv::ndi {

// The largest width and height toImage converts.
inline constexpr int kMaxFrameSide = 16384;

// The picture of a frame; null when the frame cannot be converted (no data,
// a side outside 1..16384, a stride shorter than one line, an unknown
// format).
QImage toImage(const VideoFrame& frame);
// Bytes a frame of the format occupies with the stride (0 or less: the
// format's default); 0 for an unknown format or an empty size.
qint64 frameBytes(quint32 fourcc, int width, int height, int stride);
// RGBA, BGRA and UYVA carry alpha.
bool hasAlpha(quint32 fourcc);
// The four letters (low byte first) when all are printable ASCII, else
// "0x" and eight hexadecimal digits.
QString fourccName(quint32 fourcc);

} // namespace tolv::ndi
