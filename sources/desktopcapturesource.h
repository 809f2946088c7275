#pragma once
// tolv::media::DesktopCaptureSource: captures a whole display or one
// application window of the X display and shows it as the input's picture.
//
// The target decides what: "Window:" (any case) and a window name captures
// the first capturable window whose description equals the name exactly
// (the named top-level windows: _NET_CLIENT_LIST where a window manager
// keeps it, else the mapped children of the root window, described by
// _NET_WM_NAME or WM_NAME); "Display" and a number n of at least 2 captures
// the application's screen n; any other target the first screen. A missing
// window or screen is reported once, at construction, and nothing shows.
// The target is part of the source signature: a new target builds a new
// source. Frames are grabbed through FFmpeg's x11grab device on a thread of
// the source's own and handed to the media cache from there; an error of the
// capture itself (no X display, say) becomes the input's message with the
// text FFmpeg gives.
//
// Threads: made and destroyed on the GUI thread (the destructor stops and
// joins the capture thread). The capture thread touches only its own FFmpeg
// objects and hands pictures over through deliverPicture; errors reach the
// GUI thread through the event loop.

#include "media/extrasource.h"

#include <QStringList>

#include <memory>

namespace tolv::media {

// The capturable windows of the X display named by the environment (empty
// without one): each window's X id and description, in the display's order.
struct CapturableWindow {
    quint32 id = 0;
    QString description;
};
QList<CapturableWindow> capturableWindows();

class DesktopCaptureSource : public ExtraSource {
    Q_OBJECT

public:
    DesktopCaptureSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    ~DesktopCaptureSource() override;

private:
    struct Capture;
    // Starts grabbing url (an X display, with "+x,y" for a screen's offset)
    // with the given x11grab options.
    void start(const QString& url, const QList<std::pair<QByteArray, QByteArray>>& options);

    std::unique_ptr<Capture> capture_;
};

} // namespace tolv::media
