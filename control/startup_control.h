#pragma once
// The control services the start-up builds, as stand-ins until control
// devices land: the control hub drives no device (its PTZ manager refuses
// with "PTZ control is not available."), the MIDI backend sees no port and
// the web controller adds no page. None implements the engine's control
// devices interface yet, so the engine keeps answering that control devices
// are not available.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QImage>
#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>

namespace tolv {

class ApiServer;
class Engine;
struct Settings;

namespace control {

namespace midi {

class Backend {
public:
    virtual ~Backend() = default;
};

// The MIDI backend over the system's MIDI service; owned by the receiver.
std::unique_ptr<Backend> createBackend();

} // namespace midi

class PtzManager {
public:
    FunctionResult velocity(const QUuid& key, double pan, double tilt, double zoom);
};

class ControlHub : public QObject {
    Q_OBJECT

public:
    ControlHub(Engine& engine, const Settings& settings, std::unique_ptr<midi::Backend> midi,
               QObject* parent = nullptr);
    ~ControlHub() override;

    PtzManager& ptzManager() { return ptz_; }

private:
    std::unique_ptr<midi::Backend> midi_;
    PtzManager ptz_;
};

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
