#pragma once
// The arithmetic of the AI camera: the framing goal an input's settings ask
// for (head size, eye line, face position), the subject to follow, the window
// that frames it or a whole group, the conversions between a window and an
// input's zoom and pan, and the two controllers that move the shot towards
// the window: DigitalFramer moves a crop window inside the picture,
// PtzFollow turns the subject's offset into pan, tilt and zoom speeds for a
// motorised camera.
//
// Every position is a fraction 0 to 1 of the analysed picture, x to the right
// and y downward. A window keeps the picture's aspect ratio, so its size
// gives both its width and its height as fractions of the picture's; size 1
// is the whole picture and 1/z a zoom by z.
//
// Threads: free functions and small values without locks or global state;
// the AI camera manager calls them on the GUI thread.

#include "ai/vision/tracker.h"
#include "engine/model/aicamerasettings.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSize>

namespace tolv::vision {

struct Window {
    double x = 0.5; // centre
    double y = 0.5;
    double size = 1.0;
};

struct FramingGoal {
    double head = 0.3;     // head height (crown to chin) as a share of the window height
    double eyeLine = 0.0;  // the eyes' distance below the window's top, share of its height
    double centreX = 0.5;  // where the face goes across the window
    double lookRoom = 0.0; // how far the face moves away from the side it looks to
    int lookSide = 0;      // -1 expected to look left, 1 right, 0 either way
    bool fitBody = false;  // frame the whole body instead of the head
    double bodyHeight = 0.86;
    double bodyTop = 0.06;
};

// The zoom and pan of an input's own position that show a window.
struct MainPosition {
    double zoom = 1.0;
    double panX = 0.0;
    double panY = 0.0;
};

// Head height and headroom of a fixed shot; Custom and unknown values give Bust's.
double shotHead(AiShot shot);
double shotHeadroom(AiShot shot);

FramingGoal goalFor(const AiCameraSettings& settings);
// The x at which the face should stand for a head turn yaw (-1..1): a
// subject looking right is placed left of the goal.
double faceX(const FramingGoal& goal, double yaw);
// The largest zoom: a setting of 1 or more (at most 4), else (0, automatic)
// the source height over the output height, 1.5 to 4.
double maxZoomFor(double setting, QSize source, QSize output);
// The window made finite, at most maxZoom deep and inside the picture.
Window clampWindow(Window window, double maxZoom);
// The window that frames the subject as the goal asks; *limited (when given)
// tells that the shot could not be made (zoom limit or picture edge).
Window windowFor(const Subject& subject, const FramingGoal& goal, double maxZoom, bool* limited);
// The window around every visible subject.
Window windowForGroup(const QList<Subject>& subjects, const FramingGoal& goal, double maxZoom, bool* limited);
// The index of the subject to follow, -1 for none: the locked id when a
// subject has it, else the largest (or most central) visible subject.
int pickSubject(const QList<Subject>& subjects, AiSubject mode, int lockedId);

MainPosition mainPositionFor(const Window& window);
Window windowFromMain(double zoom, double panX, double panY);
// A picture point in the window's coordinates (0..1 across the window).
QPointF inPicture(const Window& window, const QPointF& point);

// One input's crop window, moved as a critically damped spring that settles
// in about `response` seconds, with hysteresis on position and size.
struct DigitalFramer {
    struct Params {
        double deadZone = 0.06;   // in window sizes
        double response = 1.0;    // seconds
        double maxSpeed = 0.5;    // windows per second
        double maxZoomSpeed = 0.6; // natural-log units per second
        double maxZoom = 4.0;
        bool onAir = false;
        AiOnAir onAirMode = AiOnAir::Slow;
    };

    double x = 0.5;
    double y = 0.5;
    double size = 1.0;
    double vx = 0.0; // picture fractions per second
    double vy = 0.0;
    double vz = 0.0; // rate of ln(size) per second
    bool moving = false;
    bool zooming = false;
    bool initialised = false;

    void reset(const Window& window);
    // Windows per second.
    double speed() const;
    // Moves dt seconds (at most 0.1) towards the target; without one, or on
    // air with Hold, the window coasts to a stop.
    Window step(const Window* target, double dt, const Params& params);
};

// One PTZ camera's follower: a proportional controller with a latency
// correction, a speed floor, an acceleration limit that brakes twice as fast
// as it speeds up, and hysteresis on position and zoom.
struct PtzFollow {
    struct Params {
        double deadZone = 0.06;
        double response = 1.0;
        double maxSpeed = 0.7;
        double minSpeed = 0.05;
        double zoomDeadZone = 0.15;
        double maxZoomSpeed = 0.5;
        double latency = 0.05; // seconds
        double accel = 3.0;    // speed units per second
        double gain = 1.0;     // picture fractions per second at full speed
        bool onAir = false;
        AiOnAir onAirMode = AiOnAir::Slow;
        double onAirMaxSpeed = 0.1;
    };
    // Fractions of the camera's full speed, -1 to 1.
    struct Command {
        double pan = 0.0;  // positive turns right
        double tilt = 0.0; // positive turns up
        double zoom = 0.0; // positive zooms in
    };

    double pan = 0.0;
    double tilt = 0.0;
    double zoom = 0.0;
    bool moving = false;
    bool zooming = false;

    void reset();
    // ex, ey: the subject's offset from its goal (positive: right of, or
    // below, where it should be); ez: ln(wanted size / current size).
    Command update(bool have, double ex, double ey, double ez, double dt, const Params& params);
};

} // namespace tolv::vision
