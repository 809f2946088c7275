#pragma once
// tolv::vision::PtzDriver: how the AI camera manager moves PTZ cameras. The
// start-up plugs in a driver over the PTZ manager; the manager does not own
// it.
//
// Threads: called on the GUI thread by the AI camera manager.

#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv::vision {

class PtzDriver {
public:
    virtual ~PtzDriver() = default;
    // Drives the PTZ camera of the input at these speeds (each -1 to 1; 0
    // stops that axis); false on failure, with the reason in *error when
    // given.
    virtual bool velocity(const QUuid& input, QString* error, double pan, double tilt, double zoom) = 0;
};

} // namespace tolv::vision
