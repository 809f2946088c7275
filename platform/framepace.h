#pragma once
// tolv::platform::runInPieces: GUI-thread work that the frame clock cannot
// ride out inside, run in pieces between its ticks. The clock shares the GUI
// thread with everything else and catches up inside a long job only where
// the job delivers an event; some library calls hold the thread for tens of
// milliseconds without one (the web engine's start, its first page). Each
// such call is a piece of its own: the pieces run one after the other, each
// right after a frame step, one a step, so that each has the whole interval
// before the next tick is due and the clock draws between any two.
//
// The frame clock's owner says when a step ran (frameStepped) and, from the
// first step on, that it does (setFramePaced). Without a clock (before it
// starts, in tests, after it stopped) each piece is a queued call of its own.
//
// Threads: GUI thread only.

#include <QtCore/QObject>

#include <functional>
#include <vector>

namespace tolv::platform {

// Runs pieces in order on context's thread; the first after the next frame
// step, each further one after a step following the one before. Pieces left
// when context is destroyed never run.
void runInPieces(QObject* context, std::vector<std::function<void()>> pieces);

// A frame step ran: the next waiting piece runs once the step is over.
void frameStepped();
// Whether frame steps come (the clock runs). Off: the waiting pieces and
// every later one run as queued calls.
void setFramePaced(bool paced);
// Pieces waiting for a frame step; for tests.
int piecesWaiting();

} // namespace tolv::platform
