// The live pen drawing text (a live pen input's drawing as presets carry
// it): a refused text leaves the document exactly as it was; a read drawing
// keeps its limits (at most 2,000 strokes of 1 to 20,000 points, shapes of
// two, points within -0.5 ... 1.5, widths 1 ... 64, no eraser or laser), and
// once written and read again it reads back the same and writes out the same.

#include "fuzz/fuzzsupport.h"
#include "livepen/document.h"

#include <QtCore/QCoreApplication>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::livepen;

    // What the document held: a finished stroke, one being drawn, history.
    Document document;
    Settings pen;
    const quint32 kept = document.begin(pen, QPointF(0.2, 0.2), 0.5, 0, QString());
    document.extend(kept, QPointF(0.4, 0.3), 0.7, 10);
    document.end(kept, 20);
    document.begin(pen, QPointF(0.6, 0.6), -1, 30, QStringLiteral("web"));
    const Document before = document;

    if (!document.deserialise(fuzz::text(data, size))) {
        fuzz::check(document.strokes == before.strokes && document.nextId == before.nextId
                        && document.revision == before.revision && document.undoStack.size() == before.undoStack.size(),
                    "a refused text changed the drawing");
        return 0;
    }
    fuzz::check(document.strokes.size() <= Document::kMaxStrokes, "more than 2,000 strokes");
    fuzz::check(document.undoStack.isEmpty() && document.redoStack.isEmpty(), "history kept");
    fuzz::check(document.activeCount() == 0, "a stroke still being drawn");
    for (const Stroke& stroke : std::as_const(document.strokes)) {
        fuzz::check(stroke.tool != Tool::Eraser && stroke.tool != Tool::Laser, "an eraser or laser stroke");
        fuzz::check(!stroke.points.isEmpty() && stroke.points.size() <= Document::kMaxPoints, "a point count beyond 1 to 20,000");
        fuzz::check(!isShape(stroke.tool) || stroke.points.size() == 2, "a shape without two points");
        fuzz::check(stroke.width >= 1 && stroke.width <= 64, "a width beyond 1 to 64");
        fuzz::check(stroke.colour.isValid(), "an invalid colour");
        for (const Point& point : stroke.points)
            fuzz::check(point.x >= -0.5f && point.x <= 1.5f && point.y >= -0.5f && point.y <= 1.5f,
                        "a point beyond -0.5 ... 1.5");
    }

    const QString written = document.serialise();
    Document again;
    fuzz::check(again.deserialise(written), "a written drawing is refused");
    const QString rewritten = again.serialise();
    fuzz::check(rewritten == written, "writing is not stable");
    Document third;
    fuzz::check(third.deserialise(rewritten), "a rewritten drawing is refused");
    fuzz::check(third.strokes == again.strokes, "a written drawing reads back different");
    return 0;
}
