#pragma once
// Three-dimensional colour lookup tables of the LUT effect: reading them from
// .cube text files or from pictures that hold the table as a grid of square
// slices, laying a table out as the atlas picture the GPU LUT pass samples,
// and the process-wide cache of parsed tables that the CPU pixel pass uses.
//
// Threads: loadLut and lutAtlas have no shared state and run on any thread;
// lutFromCache may be called from any thread, one process-wide mutex guards
// the cache for the whole lookup including a load.

#include <QImage>
#include <QList>
#include <QString>

namespace tolv::video {

struct Lut3D {
    int size = 0;       // N, steps per channel; 0 for an empty table
    QList<float> data;  // 3 * N^3 values: output R, G, B of each entry

    // Entry (r, g, b) starts at this float index: red fastest, then green,
    // then blue.
    static constexpr int index(int r, int g, int b, int n) { return 3 * ((b * n + g) * n + r); }
    // N is at least 2 and data holds exactly 3 * N^3 values.
    bool isValid() const;
};

// Reads a table; a path ending in ".cube" (any case) is .cube text, any other
// path a picture grid. On failure returns an empty table and, when `error` is
// given, the message.
Lut3D loadLut(const QString& path, QString* error = nullptr);

// The table as an N*N x N picture in RGBA8888 byte order: entry (r, g, b) at
// x = b * N + r, y = g; null for a table that is not valid.
QImage lutAtlas(const Lut3D& table);

// The table to use for a file now: the cached one while the file's
// modification time is the one it was read at, else the file read again. A
// failed read is kept as an empty table until the file changes.
Lut3D lutFromCache(const QString& path);

} // namespace tolv::video
