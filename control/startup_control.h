#pragma once
// The control services start-up builds that are stand-ins until their
// devices land: the web controller adds no page. The platform backends of
// control/devicebackends.h are stand-ins too (startup_control.cpp): the
// MIDI backend lists no source or destination and sends nothing, no game
// pad is ever found, and there is no UVC control device, so a "UVC PTZ"
// camera answers "UVC PTZ is not available on this system.".
//
// Threads: GUI thread only.

#include <QImage>
#include <QObject>
#include <QUuid>
#include <functional>

namespace tolv {

class ApiServer;

namespace control {

class WebController : public QObject {
    Q_OBJECT

public:
    explicit WebController(ApiServer& server, QObject* parent = nullptr);
    ~WebController() override;

    // An input's picture by key, for the thumbnail page.
    std::function<QImage(const QUuid&)> pictureProvider;
};

} // namespace control
} // namespace tolv
