// bench_livepen: the live pen's hot paths on one core, each the median of
// five runs. Prints
//   livepen eraseAlong 2000x100: <us> us per move
//   livepen serialise 200000 points: <ms> ms
//   livepen deserialise 200000 points: <ms> ms
//   livepen samples 20000 points: <ms> ms
// The erase: a drawing of 2,000 finished pen strokes of 100 points each, one
// in every cell of a 50 x 40 grid over a 1920x1080 frame, and an eraser
// dragged across the whole frame in 10-pixel steps along a gap between two
// rows, touching nothing. The text: 2,000 strokes of 100 points with
// pressure. The samples: one smoothed pen stroke of 20,000 points on a
// 1920x1080 geometry, spacing 1. Exits with 0 when every figure meets its
// goal (2000 us, 200 ms, 200 ms, 20 ms), else 1.
#include "bench/benchcore.h"
#include "livepen/document.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace tolv;
using namespace tolv::livepen;

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr int kPointsPerStroke = 100;

// Milliseconds of the median of five runs.
double median(const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(2);
}

// 2,000 finished strokes: in each cell a wavy line 30 pixels long and 2
// pixels high near the cell's top, leaving a gap of 24 pixels below it.
Document grid(bool pressure)
{
    Document document(1920.0 / 1080.0);
    const double cellWidth = 1920.0 / kColumns;
    const double cellHeight = 1080.0 / kRows;
    quint32 id = 1;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Stroke stroke;
            stroke.id = id++;
            stroke.tool = Tool::Pen;
            stroke.colour = palette().at(id % 9);
            stroke.width = 6;
            stroke.pressure = pressure;
            stroke.finished = true;
            stroke.points.reserve(kPointsPerStroke);
            for (int i = 0; i < kPointsPerStroke; ++i) {
                const double x = column * cellWidth + 4 + 30.0 * i / (kPointsPerStroke - 1);
                const double y = row * cellHeight + 2 + std::sin(i * 0.4);
                stroke.points.append({float(x / 1920), float(y / 1080), float(0.3 + 0.5 * (i % 7) / 7.0), 0});
            }
            document.strokes.append(stroke);
        }
    }
    document.nextId = id;
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::pinToOneCore();
    bool ok = true;

    {
        Document document = grid(false);
        Settings eraser;
        eraser.tool = Tool::Eraser;
        // Halfway down the gap under row 20: 12 pixels from either row.
        const double y = (20 * 1080.0 / kRows + 15) / 1080;
        int moves = 0;
        const double ms = median([&] {
            const quint32 id = document.begin(eraser, QPointF(0, y), -1, 0, QString());
            moves = 0;
            for (int x = 10; x <= 1920; x += 10, ++moves)
                document.extend(id, QPointF(x / 1920.0, y), -1, 0);
            document.end(id, 0);
        });
        if (document.strokes.size() != kRows * kColumns) {
            std::fprintf(stderr, "the eraser touched a stroke\n");
            return 1;
        }
        const double us = ms * 1000 / moves;
        std::printf("livepen eraseAlong 2000x100: %.1f us per move\n", us);
        ok = ok && us <= 2000;
    }

    {
        const Document document = grid(true);
        QString text;
        const double write = median([&] { text = document.serialise(); });
        std::printf("livepen serialise 200000 points: %.1f ms\n", write);
        Document back;
        bool read = false;
        const double load = median([&] { read = back.deserialise(text); });
        if (!read || back.strokes.size() != kRows * kColumns || back.serialise() != text) {
            std::fprintf(stderr, "the drawing text did not read back\n");
            return 1;
        }
        std::printf("livepen deserialise 200000 points: %.1f ms\n", load);
        ok = ok && write <= 200 && load <= 200;
    }

    {
        Stroke stroke;
        stroke.id = 1;
        stroke.colour = palette().constFirst();
        stroke.smoothing = true;
        stroke.finished = true;
        // A spiral whose points lie about 2 pixels apart.
        for (int i = 0; i < 20000; ++i) {
            const double angle = i * 0.004;
            const double radius = 100 + i * 0.02;
            stroke.points.append({float((960 + radius * std::cos(angle)) / 1920),
                                  float((540 + radius * std::sin(angle) * 0.9) / 1080), -1, 0});
        }
        qsizetype count = 0;
        const double ms = median([&] { count = samples(stroke, Geometry{1920, 1080, 0, 0}, 1).size(); });
        if (count < stroke.points.size()) {
            std::fprintf(stderr, "too few samples\n");
            return 1;
        }
        std::printf("livepen samples 20000 points: %.2f ms\n", ms);
        ok = ok && ms <= 20;
    }
    return ok ? 0 : 1;
}
