#pragma once
// tolv::livepen::Runtime: the drawings of all live pen inputs, one Document
// per input made on first use, the inputs whose drawing mode is on, the
// frame grabber that the freeze function takes an input's current picture
// from, and the pace of the drawing that comes from outside the program
// (inkBounds). It belongs to the engine's live pen area (runtimeOf). Views
// redraw on changed; drawing mode and the drawing windows follow only
// drawingModeChanged and windowToggleRequested.
//
// Threads: GUI thread only; no locking.

#include "livepen/document.h"
#include "livepen/inkbounds.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace tolv::livepen {

class Runtime : public QObject {
    Q_OBJECT

public:
    explicit Runtime(QObject* parent = nullptr);

    // An input's current picture; empty until a live pen source installs one
    // (each new source replaces the one before).
    std::function<QImage(const QUuid& input)> frameGrabber;

    // The input's drawing; a new empty one (aspect 16 / 9) when there is none.
    std::shared_ptr<Document> document(const QUuid& input);
    // The input's drawing, or null; never makes one.
    std::shared_ptr<Document> find(const QUuid& input) const;
    // Drops the input's drawing; an input in drawing mode leaves it.
    void forget(const QUuid& input);
    const QHash<QUuid, std::shared_ptr<Document>>& documents() const { return documents_; }

    // In the order they were switched on, each once.
    const QList<QUuid>& drawingModes() const { return drawingModes_; }
    bool inDrawingMode(const QUuid& input) const { return drawingModes_.contains(input); }
    void setDrawingMode(const QUuid& input, bool on);
    // Someone is drawing or erasing in the input's drawing.
    bool drawingNow(const QUuid& input) const;

    // The one pace of the live pen pages and of LivePenDraw's untrusted
    // callers.
    InkBounds& inkBounds() { return inkBounds_; }

signals:
    void drawingModeChanged(const QUuid& input, bool on);
    // Asks the user interface to open or close the input's drawing window.
    void windowToggleRequested(const QUuid& input);
    // The input's drawing changed.
    void changed(const QUuid& input);

private:
    QHash<QUuid, std::shared_ptr<Document>> documents_;
    QList<QUuid> drawingModes_;
    InkBounds inkBounds_;
};

} // namespace tolv::livepen
