#pragma once
// tolv::ui::makePicture: a picture a window shows but need not have at once
// (the thumbnail of a template, a look, a style) made off the GUI thread on
// a low-priority pool (platform/lowpriority.h) and handed to `done` on the
// GUI thread, unless `context` is gone by then. The GUI thread, which the
// frame clock shares, never waits for such a picture: a window that opens
// with twenty thumbnails opens at once and fills them as they come.
//
// Threads: makePicture, runOffGuiThread and picturesPending on the GUI
// thread; `make` and `work` run on a pool thread and may only paint into
// images of their own (QPainter on a QImage, fonts included) or touch what
// says it may be used from any thread; `done` runs on the GUI thread. Text
// on a pool thread shares Qt's font database lock with the GUI thread's
// text: a thread's first text in a face makes a face of its own under it,
// which the built-in faces keep short (they are registered from their bytes,
// i18n/fonts.h), and work asked for while a GUI-thread job is at work (a
// window opening asks for its thumbnails) starts only when the GUI thread's
// loop is about to wait (GuiWatchdog::setIdle), after the window's layout
// and first paint, or a quarter of a second later at most; with no
// watchdog (tests without WatchedApplication) at once.

#include <QImage>

#include <functional>

class QObject;

namespace tolv::ui {

void makePicture(QObject* context, std::function<QImage()> make, std::function<void(const QImage&)> done);
// Any such work (a measurement, a table built once): work on the pool, then
// done (when given) on the GUI thread unless context is gone.
void runOffGuiThread(QObject* context, std::function<void()> work, std::function<void()> done = {});
// Work asked for and not handed back yet (tests and the development
// pictures wait for none).
int picturesPending();
// Of those, the ones asked for while a GUI-thread job was at work that have
// not started yet; for tests.
int picturesHeld();

} // namespace tolv::ui
