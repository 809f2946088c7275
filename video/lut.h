#pragma once
// Three-dimensional colour lookup tables of the LUT effect: reading them from
// .cube text files or from pictures that hold the table as a grid of square
// slices, laying a table out as the atlas picture the GPU LUT pass samples,
// and the process-wide cache of parsed tables that both render paths use.
//
// A table of 256 steps is a .cube text of some 350 MB: the cache never reads
// a file on the caller's thread (the frame clock's), it starts the read on a
// thread pool of its own and answers what it has until the read is done.
//
// Threads: loadLut and lutAtlas have no shared state and run on any thread;
// lutFromCache and waitForLutReads may be called from any thread, one
// process-wide mutex guards the cache (never held while a file is read).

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

// Slices per row of the atlas of an N-step table: the smallest number whose
// square is at least N, so that the atlas of 256 steps is 4096 x 4096 pixels
// (a single row of slices would be 65536 pixels wide, more than a texture may
// be).
int lutAtlasColumns(int n);

// The table as a picture of N x N slices, one per blue step, in a grid of
// lutAtlasColumns(N) columns and as many rows as the slices need, in RGBA8888
// byte order: entry (r, g, b) at x = (b mod columns) * N + r,
// y = (b div columns) * N + g, its colour bytes the nearest of the clamped
// values, alpha 255. Null for a table that is not valid.
QImage lutAtlas(const Lut3D& table);

// One completed read of a LUT file.
struct LutRead {
    Lut3D table;     // empty when the file was not a valid table
    QImage atlas;    // lutAtlas of the table
    quint64 revision = 0;  // new for every completed read; 0 before the first
};

// The table to use for a file now, without waiting: the read of the file's
// current modification time once it is done. When the cache holds no read of
// that time (a new file, or a file changed or touched since), a read starts
// on the cache's thread pool and the answer is the previous read of the path,
// or an empty one with revision 0. A failed read is kept as an empty table
// until the file changes.
LutRead lutFromCache(const QString& path);

// Waits until every read the cache has started is done (for tests and
// benchmarks, which want the table at once).
void waitForLutReads();

} // namespace tolv::video
