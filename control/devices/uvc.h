#pragma once
// UVC camera control: pan, tilt, zoom and focus of a USB video class camera.
// - tolv::control::uvc::req: setup packets and payloads of the camera
//   terminal's class requests, the descriptor walk that finds the camera
//   terminal, and the "0x" + location + vendor + product camera id;
// - tolv::control::uvc: axis ranges, clamping, home values and step sizes;
// - UvcDevice: one camera's control interface (createUvcDevice makes the
//   system's, control/backends/uvc_v4l2.h);
// - UvcPtzDriver: the PTZ functions, stored positions and position reads of
//   one camera input over its device, driving moves in 50 ms steps.
//
// Threads: the free functions have no state (any thread); devices and the
// driver are used on the GUI thread only.

#include "engine/model/functioncall.h"
#include "engine/model/ptzposition.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class QTimer;

namespace tolv::control {

namespace ptz {
enum class Move : int;
}

namespace uvc {

// One control's range. Usable only when min < max.
struct Axis {
    qint64 min = 0;
    qint64 max = 0;
    qint64 res = 1;  // resolution, at least 1
    qint64 def = 0;
    bool autoSupported = false;  // focus only

    bool usable() const { return min < max; }
    // v limited to min..max when usable, else v.
    qint64 clamp(qint64 v) const;
    // 0 when not usable; def when within the range, else the middle.
    qint64 home() const;
};

struct Ranges {
    Axis pan;
    Axis tilt;
    Axis zoom;
    Axis focus;
};

// Axis indexes of the device operations.
enum AxisIndex : int { Pan = 0, Tilt = 1, Zoom = 2, Focus = 3 };

// One step at a speed (0 to 1, a negative speed as 0): 0.25 % to 4 % of the
// range, in whole resolution steps and at least one; 0 when not usable.
qint64 stepFor(const Axis& axis, double speed);
// current moved one step in the direction's sign and clamped; unchanged
// for direction 0 or an unusable axis.
qint64 axisStep(const Axis& axis, int direction, double speed, qint64 current);
// One step of a pan-tilt move on every usable axis; Stop changes nothing.
void moveStep(const Ranges& ranges, ptz::Move move, double speed, qint64* pan, qint64* tilt);
// The position record of the values, each clamped by its axis; valid when
// pan, tilt or zoom is usable.
PtzPosition toPosition(const Ranges& ranges, qint64 pan, qint64 tilt, qint64 zoom);

namespace req {

enum Request : quint8 {
    SetCur = 0x01,
    GetCur = 0x81,
    GetMin = 0x82,
    GetMax = 0x83,
    GetRes = 0x84,
    GetDef = 0x87,
};

// Camera terminal control selectors.
enum Selector : quint8 {
    FocusAbsolute = 6,
    FocusRelative = 7,
    FocusAuto = 8,
    IrisAbsolute = 9,
    IrisRelative = 10,
    ZoomAbsolute = 11,
    ZoomRelative = 12,
    PanTiltAbsolute = 13,
};

// Bits of the camera terminal's bmControls.
enum ControlBit : quint32 {
    FocusAbsoluteBit = 1u << 5,
    ZoomAbsoluteBit = 1u << 9,
    PanTiltAbsoluteBit = 1u << 11,
    FocusAutoBit = 1u << 17,
};

// The payload length of a selector; 0 for selectors not used.
int lengthOf(int selector);
// The 8-byte setup packet (bmRequestType, bRequest, wValue, wIndex, wLength,
// little-endian) of a request to the terminal on that interface.
QByteArray setup(Request request, int selector, int terminalId, int interfaceNumber);

// The setup packet and payload of a SET_CUR transfer; false, and nothing to
// send, when the payload's length is not the selector's.
bool setCurTransfer(int selector, int terminalId, int interfaceNumber, const QByteArray& payload, QByteArray* out);

// Pan then tilt, each signed 32-bit little-endian.
QByteArray panTilt(qint32 pan, qint32 tilt);
bool readPanTilt(const QByteArray& bytes, qint32* pan, qint32* tilt);
// The value limited to 0..65535, little-endian.
QByteArray word(qint64 value);
bool readWord(const QByteArray& bytes, quint16* value);

struct CameraTerminal {
    int interfaceNumber = -1;
    int terminalId = -1;
    quint32 controls = 0;
};

// The first camera input terminal of a video control interface in a
// configuration descriptor; -1 ids when there is none.
CameraTerminal findCameraTerminal(const QByteArray& descriptor);
// "0x" followed by 9 to 16 hex digits: location, then 4 digits of vendor and
// 4 of product. The outputs are written only when all three parse.
bool parseCameraId(const QString& text, quint32* location, quint16* vendor, quint16* product);

} // namespace req
} // namespace uvc

// The control interface of one camera.
class UvcDevice {
public:
    virtual ~UvcDevice() = default;
    // Opens the camera of that capture device (id and name as the camera
    // input keeps them); false with an operator text.
    virtual bool open(const QString& deviceId, const QString& deviceName, QString* error) = 0;
    virtual uvc::Ranges ranges() const = 0;
    virtual bool read(int axis, qint64* value) = 0;
    virtual bool write(int axis, qint64 value) = 0;
    virtual bool setAuto(int axis, bool on) = 0;
};

// A new, unopened device of the system's kind.
std::unique_ptr<UvcDevice> createUvcDevice();

// The PTZ functions of one camera over its device (owned, may be null).
class UvcPtzDriver : public QObject {
public:
    explicit UvcPtzDriver(std::unique_ptr<UvcDevice> device, QObject* parent = nullptr);
    ~UvcPtzDriver() override;

    // A PTZ function by name (any case), speed 0 to 1.
    FunctionResult command(const QString& name, double speed);
    FunctionResult moveTo(const PtzPosition& position);
    PtzPosition position() const;
    // One step of every running drive; stops the step timer when none runs.
    void stepNow();

private:
    bool driving() const;
    void startOrStop();
    // Writes each value tried; true when none was tried or one was accepted.
    bool writeAll(std::initializer_list<std::pair<int, qint64>> values);

    std::unique_ptr<UvcDevice> device_;
    uvc::Ranges ranges_;
    ptz::Move move_;
    double moveSpeed_ = 0.5;
    int zoomDirection_ = 0;
    double zoomSpeed_ = 0.5;
    int focusDirection_ = 0;
    double focusSpeed_ = 0.5;
    QTimer* timer_ = nullptr;
};

} // namespace tolv::control
