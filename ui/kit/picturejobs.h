#pragma once
// tolv::ui::makePicture: a picture a window shows but need not have at once
// (the thumbnail of a template, a look, a style) made off the GUI thread on
// a low-priority pool (platform/lowpriority.h) and handed to `done` on the
// GUI thread, unless `context` is gone by then. The GUI thread, which the
// frame clock shares, never waits for such a picture: a window that opens
// with twenty thumbnails opens at once and fills them as they come.
//
// Threads: makePicture and picturesPending on the GUI thread; `make` runs on
// a pool thread and may only paint into images of its own (QPainter on a
// QImage, fonts included); `done` runs on the GUI thread.

#include <QImage>

#include <functional>

class QObject;

namespace tolv::ui {

void makePicture(QObject* context, std::function<QImage()> make, std::function<void(const QImage&)> done);
// Pictures asked for and not handed back yet (tests and the development
// pictures wait for none).
int picturesPending();

} // namespace tolv::ui
