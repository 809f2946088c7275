#pragma once
// tolv::livepen::Document: one live pen input's drawing. The strokes in
// drawing order, the erasers being dragged now, the undo and redo history,
// the frozen background picture and the aspect ratio of the frame it covers.
// Several hands draw at once (the drawing windows, web clients, the API),
// each addressing its own stroke or eraser by id. The document only records;
// renderers read its members directly and redraw from the revisions.
//
// Limits: 2,000 strokes other than laser trails, 20,000 points a stroke, 200
// undo steps; freehand points closer than half a reference pixel to the last
// one are not kept. Points given to begin and extend, and points read from a
// drawing text, are clamped to -0.5 ... 1.5.
//
// The drawing text (serialise, deserialise; drawingtext.cpp): the header
// "ZEVOPEN 1", then one line per finished stroke,
// tool;#aarrggbb;width;p|-;s|-;x,y[,pressure] x,y[,pressure] ...
// Reading is all or nothing.
//
// Threads: GUI thread only; no locking.

#include "livepen/model.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>

namespace tolv::livepen {

class Document {
public:
    // The most strokes a drawing holds, laser trails not counted.
    static constexpr int kMaxStrokes = 2000;
    static constexpr int kMaxPoints = 20000;
    static constexpr int kMaxUndo = 200;

    // A stroke with the position it had in the list.
    struct Placed {
        int index = 0;
        Stroke stroke;
    };

    // One undoable step.
    struct Action {
        enum Kind : qint32 { Add = 0, Erase = 1, Clear = 2 };
        Kind kind = Add;
        // Add: exactly one; Erase and Clear: the removed strokes in the order
        // they were removed (descending positions).
        QList<Placed> strokes;
    };

    // One eraser drag.
    struct Eraser {
        QPointF last;        // normalised
        double radius = 7.5; // reference pixels
        Action action{Action::Erase, {}};
    };

    explicit Document(double aspect = 16.0 / 9.0);

    double aspect = 16.0 / 9.0;
    QList<Stroke> strokes;
    QHash<quint32, Eraser> erasers;
    QList<Action> undoStack;  // oldest first
    QList<Action> redoStack;  // most recently undone last
    quint32 nextId = 1;
    quint64 revision = 1;
    QImage frozen;
    quint64 frozenRevision = 0;

    // Takes a finite ratio between 0.05 and 20 (both excluded); keeps the old
    // one otherwise. The revision stays.
    void setAspect(double ratio);

    int indexOf(quint32 id) const;
    // Strokes that are not laser trails.
    int strokeCount() const;
    // Erasers plus unfinished strokes (lasers included): above 0 someone draws.
    int activeCount() const;
    bool isActive(quint32 id) const;
    // The first unfinished stroke of that source; 0 for an empty source or none.
    quint32 idOfSource(const QString& source) const;

    // A new stroke, or an eraser for the Eraser tool; its id, or 0 when the
    // drawing is full (or the point is not a number). An eraser's work is
    // bounded by *work as in eraseAlong.
    quint32 begin(const Settings& settings, QPointF point, double pressure, qint64 time, const QString& source,
                  qint64* work = nullptr);
    // Adds a point to an unfinished stroke, or moves an eraser (its work
    // bounded by *work as in eraseAlong); a point that is not a number is
    // dropped.
    void extend(quint32 id, QPointF point, double pressure, qint64 time, qint64* work = nullptr);
    // Removes the finished strokes that the eraser's move from its last point
    // to point touches. Only the segments near the move are tested (each
    // stroke keeps the boxes of its runs of points); with work given, at
    // most *work strokes and segments are looked at, each taken from it, and
    // a stroke left untested once it is spent stays.
    void eraseAlong(Eraser& eraser, QPointF point, qint64* work = nullptr);
    // Finishes a stroke or an eraser drag and records it for undo.
    void end(quint32 id, qint64 time);
    void endAll(qint64 time);
    // A whole stroke at once (not the Eraser or the Laser); its id, or 0.
    quint32 addStroke(const Settings& settings, const QList<Point>& points, qint64 time);

    void push(Action action);
    bool undo();
    bool redo();
    // Removes every finished stroke that is not a laser trail, as one step.
    bool clear();
    // Forgets the Add steps of one stroke.
    void dropHistoryOf(quint32 id);
    // Removes what has expired by now and shortens laser tails.
    bool prune(qint64 now);
    // The picture still changes with time alone.
    bool animating(qint64 now) const;
    void setFrozen(const QImage& image);

    QString serialise() const;
    // False, and nothing changed, when the text is refused.
    bool deserialise(const QString& text);

private:
    // The boxes of a finished stroke's points, normalised: of them all and
    // of every run of kRun segments, made once a stroke revision.
    struct Box {
        float lowX = 0, highX = 0, lowY = 0, highY = 0;
    };
    struct PointBoxes {
        quint32 revision = 0;
        Box all;
        QList<Box> runs;
    };
    static constexpr int kRun = 32;
    const PointBoxes& boxesOf(const Stroke& stroke);
    QHash<quint32, PointBoxes> boxes_; // by stroke id

    Stroke* unfinished(quint32 id);
    // nextId, which then moves on (past 0 when it wraps).
    quint32 takeId();
};

} // namespace tolv::livepen
