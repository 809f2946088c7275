/*
 * Moves a camera's pan, tilt, zoom and focus by writing absolute positions, either in small timed
 * steps or straight to a target. The uvc functions compute steps and positions from the ranges a
 * device reports; those in req build and read USB control request bytes and find the camera
 * terminal in a descriptor. In UvcPtzDriver, command() records a direction and speed,
 * startOrStop() runs the timer, and stepNow() reads the current value, adds a step and writes it
 * back. Home and stored positions go through writeAll(), after the pan/tilt and zoom drives are
 * cancelled.
 */
#include "control/devices/uvc.h"

#include "control/devices/ptzprotocols.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace tolv::control {

namespace uvc {

// An unusable axis has no limits to apply, so its value comes back unchanged; callers that write
// check usable() themselves.
qint64 Axis::clamp(qint64 v) const
{
    return usable() ? std::clamp(v, min, max) : v;
}

qint64 Axis::home() const
{
    if (!usable())
        return 0;
    if (def >= min && def <= max)
        return def;
    // A default outside the limits is replaced by the middle: 10 to 20 with default 0 gives 15.
    return min + (max - min) / 2;
}

// The step is a share of the range, 0.25 % at speed 0 up to 4 % at speed 1, rounded to whole
// multiples of the resolution. For -180000 to 180000 with resolution 3600, speed 1 gives 14400 /
// 3600 = 4 units, so 14400. Speed 0 gives 0.25 units, raised to one, so 3600; without that minimum
// a slow drive would never move.
qint64 stepFor(const Axis& axis, double speed)
{
    if (!axis.usable())
        return 0;
    const qint64 r = std::max<qint64>(axis.res, 1);
    // Negative speeds and NaN both fail the comparison and get the slowest share.
    const double f = speed >= 0 ? 0.0025 + 0.0375 * std::min(speed, 1.0) : 0.0025;
    const qint64 n = std::llround(f * double(axis.max - axis.min) / double(r));
    return r * std::max<qint64>(n, 1);
}

// At the end of the range the clamp returns the current value, which stepNow() takes as nothing to
// write.
qint64 axisStep(const Axis& axis, int direction, double speed, qint64 current)
{
    if (direction == 0 || !axis.usable())
        return current;
    const qint64 step = stepFor(axis, speed);
    return axis.clamp(direction > 0 ? current + step : current - step);
}

// Both axes take the same share of their own range, so a diagonal crosses each in about the same
// time even if the ranges differ.
void moveStep(const Ranges& ranges, ptz::Move move, double speed, qint64* pan, qint64* tilt)
{
    if (move == ptz::Move::Stop)
        return;
    *pan = axisStep(ranges.pan, ptz::panSign(move), speed, *pan);
    *tilt = axisStep(ranges.tilt, ptz::tiltSign(move), speed, *tilt);
}

PtzPosition toPosition(const Ranges& ranges, qint64 pan, qint64 tilt, qint64 zoom)
{
    // The position fields are 32-bit, so a value beyond that range is limited before the cast
    // instead of wrapping.
    auto fit = [](const Axis& axis, qint64 v) {
        return qint32(std::clamp<qint64>(axis.clamp(v), INT32_MIN, INT32_MAX));
    };
    PtzPosition p;
    p.valid = ranges.pan.usable() || ranges.tilt.usable() || ranges.zoom.usable();
    p.pan = fit(ranges.pan, pan);
    p.tilt = fit(ranges.tilt, tilt);
    p.zoom = fit(ranges.zoom, zoom);
    return p;
}

namespace req {

namespace {

// char may be signed: without the cast, 0xF4 would widen to -12 and spoil lengths and shifts. The
// index is not checked here; callers do that.
quint8 byteAt(const QByteArray& bytes, qsizetype i)
{
    return quint8(bytes.at(i));
}

// Writes the low byte first, so 0x0201 becomes 01 02.
void putLe(QByteArray* out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->append(char((v >> (8 * i)) & 0xFF));
}

quint64 getLe(const QByteArray& bytes, qsizetype at, int count)
{
    quint64 v = 0;
    for (int i = 0; i < count; ++i)
        v |= quint64(byteAt(bytes, at + i)) << (8 * i);
    return v;
}

} // namespace

// 0 marks a selector that is not handled; setCurTransfer() then refuses any payload that is not
// empty.
int lengthOf(int selector)
{
    switch (selector) {
    case FocusAbsolute:
    case ZoomAbsolute:
        return 2;
    case FocusAuto:
        return 1;
    case PanTiltAbsolute:
        return 8;
    default:
        return 0;
    }
}

// Builds the eight-byte USB setup packet. The first byte gives the direction, 0x21 towards the
// device and 0xA1 back from it. The selector sits in the high byte of its field, and the terminal
// sits above the interface: terminal 1 on interface 0 is 0x0100, sent as 00 01.
QByteArray setup(Request request, int selector, int terminalId, int interfaceNumber)
{
    QByteArray packet;
    packet.append(char(request == SetCur ? 0x21 : 0xA1));
    packet.append(char(request));
    putLe(&packet, quint64(selector & 0xFF) << 8, 2);
    putLe(&packet, (quint64(terminalId & 0xFF) << 8) | quint64(interfaceNumber & 0xFF), 2);
    putLe(&packet, quint64(lengthOf(selector)), 2);
    return packet;
}

// The packet announces a fixed length, so a payload of another size is refused and out stays
// untouched.
bool setCurTransfer(int selector, int terminalId, int interfaceNumber, const QByteArray& payload, QByteArray* out)
{
    if (payload.size() != lengthOf(selector))
        return false;
    *out = setup(SetCur, selector, terminalId, interfaceNumber) + payload;
    return true;
}

QByteArray panTilt(qint32 pan, qint32 tilt)
{
    QByteArray bytes;
    putLe(&bytes, quint32(pan), 4);
    putLe(&bytes, quint32(tilt), 4);
    return bytes;
}

bool readPanTilt(const QByteArray& bytes, qint32* pan, qint32* tilt)
{
    if (bytes.size() < 8)
        return false;
    *pan = qint32(quint32(getLe(bytes, 0, 4)));
    *tilt = qint32(quint32(getLe(bytes, 4, 4)));
    return true;
}

// Limits the value first, since keeping just the low two bytes would turn 70000 into 4464.
QByteArray word(qint64 value)
{
    QByteArray bytes;
    putLe(&bytes, quint64(std::clamp<qint64>(value, 0, 65535)), 2);
    return bytes;
}

bool readWord(const QByteArray& bytes, quint16* value)
{
    if (bytes.size() < 2)
        return false;
    *value = quint16(getLe(bytes, 0, 2));
    return true;
}

// Walks the chained descriptors, each starting with its length and type, and returns the first
// camera terminal found inside a video control interface. Without one the result is a default
// CameraTerminal.
CameraTerminal findCameraTerminal(const QByteArray& descriptor)
{
    const qsizetype size = descriptor.size();
    qsizetype pos = 0;
    int interfaceNumber = -1;
    bool videoControl = false;
    while (size - pos >= 2) {
        const int length = byteAt(descriptor, pos);
        const int type = byteAt(descriptor, pos + 1);
        // A length below 2 cannot cover its own header, and 0 would keep the loop in place for
        // ever. A descriptor running past the end stops the walk, so the reads below stay in
        // bounds.
        if (length < 2 || pos + length > size)
            break;
        // Every interface descriptor sets the state anew. Type 0x24 is also used by interfaces of
        // other classes, so such descriptors count only while the last interface was video (14)
        // with subclass control (1).
        if (type == 4 && length >= 9) {
            interfaceNumber = byteAt(descriptor, pos + 2);
            videoControl = byteAt(descriptor, pos + 5) == 14 && byteAt(descriptor, pos + 6) == 1;
        } else if (videoControl && type == 0x24 && length >= 15 && byteAt(descriptor, pos + 2) == 2
                   && getLe(descriptor, pos + 4, 2) == 0x0201) {
            CameraTerminal terminal;
            terminal.interfaceNumber = interfaceNumber;
            terminal.terminalId = byteAt(descriptor, pos + 3);
            // The stated size of the control bitmap is not taken at face value: it is cut to the
            // four bytes that fit in controls and to what the descriptor holds. Length 18 with a
            // stated size of 8 reads 3 bytes.
            const int count = std::min({int(byteAt(descriptor, pos + 14)), 4, length - 15});
            terminal.controls = quint32(getLe(descriptor, pos + 15, count));
            return terminal;
        }
        pos += length;
    }
    return {};
}

// The last eight hex digits are vendor and product, and the one to eight before them are the
// location: "0x112345678" gives location 1, vendor 0x1234 and product 0x5678. The outputs are
// written only once everything has parsed.
bool parseCameraId(const QString& text, quint32* location, quint16* vendor, quint16* product)
{
    if (text.size() < 2 || text.at(0) != QLatin1Char('0') || (text.at(1) != QLatin1Char('x') && text.at(1) != QLatin1Char('X')))
        return false;
    const QStringView digits = QStringView(text).mid(2);
    if (digits.size() < 9 || digits.size() > 16)
        return false;
    // The number conversions would also accept a sign, blanks or a second 0x, so those are ruled
    // out first.
    for (QChar c : digits) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    bool okLocation = false;
    bool okVendor = false;
    bool okProduct = false;
    const qsizetype locationDigits = digits.size() - 8;
    const quint32 l = digits.left(locationDigits).toUInt(&okLocation, 16);
    const quint16 v = digits.mid(locationDigits, 4).toUShort(&okVendor, 16);
    const quint16 p = digits.right(4).toUShort(&okProduct, 16);
    if (!okLocation || !okVendor || !okProduct)
        return false;
    *location = l;
    *vendor = v;
    *product = p;
    return true;
}

} // namespace req
} // namespace uvc

namespace {

// At 20 steps a second, full speed crosses a range in 25 steps or 1.25 seconds, and the slowest in
// 400 steps or 20 seconds, rounding to the resolution aside.
constexpr int kStepMs = 50;

FunctionResult notAvailable()
{
    return FunctionResult::failure(QStringLiteral("UVC PTZ is not available on this system."));
}

FunctionResult refusedMove()
{
    return FunctionResult::failure(QCoreApplication::translate("UvcPtz", "The camera did not accept the move."));
}

} // namespace

UvcPtzDriver::UvcPtzDriver(std::unique_ptr<UvcDevice> device, QObject* parent)
    : QObject(parent), device_(std::move(device)), move_(ptz::Move::Stop), timer_(new QTimer(this))
{
    // The ranges are read once and kept; later steps and checks use this copy.
    if (device_)
        ranges_ = device_->ranges();
    timer_->setInterval(kStepMs);
    connect(timer_, &QTimer::timeout, this, &UvcPtzDriver::stepNow);
}

UvcPtzDriver::~UvcPtzDriver() = default;

bool UvcPtzDriver::driving() const
{
    return move_ != ptz::Move::Stop || zoomDirection_ != 0 || focusDirection_ != 0;
}

void UvcPtzDriver::startOrStop()
{
    if (!driving()) {
        timer_->stop();
        return;
    }
    // The first step is taken at once, so a command does not wait for a tick. With the timer
    // already running, a new direction or speed applies at the next tick; stepping here too would
    // make repeated commands speed up the drive.
    if (!timer_->isActive()) {
        stepNow();
        if (driving() && device_)
            timer_->start();
    }
}

FunctionResult UvcPtzDriver::command(const QString& name, double speed)
{
    if (!device_)
        return notAvailable();
    const QString lower = name.toLower();
    auto is = [&lower](const char* function) { return lower == QLatin1String(function); };

    ptz::Move move = ptz::Move::Stop;
    if (ptz::moveOf(lower, &move)) {
        if (move != ptz::Move::Stop && !ranges_.pan.usable() && !ranges_.tilt.usable())
            return FunctionResult::failure(QStringLiteral("This camera has no pan / tilt control."));
        move_ = move;
        moveSpeed_ = speed;
    } else if (is("ptzhome")) {
        // The drives are cancelled before the write, or the next tick would move the camera away
        // from home again. Zoom stops but keeps its value, as only pan and tilt are written.
        move_ = ptz::Move::Stop;
        zoomDirection_ = 0;
        startOrStop();
        const bool accepted = writeAll({{uvc::Pan, ranges_.pan.home()}, {uvc::Tilt, ranges_.tilt.home()}});
        return accepted ? FunctionResult::success() : refusedMove();
    } else if (is("ptzzoomin") || is("ptzzoomout")) {
        if (!ranges_.zoom.usable())
            return FunctionResult::failure(QStringLiteral("This camera has no zoom control."));
        zoomDirection_ = is("ptzzoomin") ? 1 : -1;
        zoomSpeed_ = speed;
    } else if (is("ptzzoomstop")) {
        zoomDirection_ = 0;
    } else if (is("ptzfocusfar") || is("ptzfocusnear")) {
        if (!ranges_.focus.usable())
            return FunctionResult::failure(QStringLiteral("This camera has no focus control."));
        // The result is ignored, so a camera that refuses the switch can still be driven.
        device_->setAuto(uvc::Focus, false);
        focusDirection_ = is("ptzfocusfar") ? 1 : -1;
        focusSpeed_ = speed;
    } else if (is("ptzfocusstop")) {
        focusDirection_ = 0;
    } else if (is("ptzfocusauto") || is("ptzfocusmanual")) {
        if (ranges_.focus.usable() && device_->setAuto(uvc::Focus, is("ptzfocusauto")))
            return FunctionResult::success();
        return FunctionResult::failure(QStringLiteral("This camera has no automatic focus control."));
    } else {
        return FunctionResult::failure(QStringLiteral("Unknown PTZ function: %1").arg(name));
    }
    startOrStop();
    return FunctionResult::success();
}

bool UvcPtzDriver::writeAll(std::initializer_list<std::pair<int, qint64>> values)
{
    // Indexed by the axis number, so the order has to match uvc::Pan, Tilt, Zoom and Focus.
    const uvc::Axis* axes[] = {&ranges_.pan, &ranges_.tilt, &ranges_.zoom, &ranges_.focus};
    bool tried = false;
    bool accepted = false;
    for (const auto& [axis, value] : values) {
        if (!axes[axis]->usable())
            continue;
        tried = true;
        // The write stands left of the || so that it runs for each usable axis; the other way
        // round, one accepted axis would skip the rest.
        accepted = device_->write(axis, axes[axis]->clamp(value)) || accepted;
    }
    // Having nothing to write counts as success, and one accepted axis is enough.
    return !tried || accepted;
}

FunctionResult UvcPtzDriver::moveTo(const PtzPosition& position)
{
    if (!device_)
        return notAvailable();
    if (!position.valid)
        return FunctionResult::failure(QStringLiteral("The PTZ virtual input has no stored position."));
    move_ = ptz::Move::Stop;
    zoomDirection_ = 0;
    timer_->stop();
    const bool accepted
        = writeAll({{uvc::Pan, position.pan}, {uvc::Tilt, position.tilt}, {uvc::Zoom, position.zoom}});
    return accepted ? FunctionResult::success() : refusedMove();
}

PtzPosition UvcPtzDriver::position() const
{
    if (!device_)
        return PtzPosition{};
    qint64 values[3] = {0, 0, 0};
    for (int axis = uvc::Pan; axis <= uvc::Zoom; ++axis) {
        // A failed read counts as 0 and is then fitted to the range, so an axis of 100 to 500
        // reports 100.
        if (!device_->read(axis, &values[axis]))
            values[axis] = 0;
    }
    return uvc::toPosition(ranges_, values[0], values[1], values[2]);
}

void UvcPtzDriver::stepNow()
{
    if (!device_) {
        timer_->stop();
        return;
    }
    // A drive whose current value cannot be read skips this tick rather than
    // moving from a guessed value; it goes on at the next one.
    if (move_ != ptz::Move::Stop) {
        qint64 pan = 0;
        qint64 tilt = 0;
        if (device_->read(uvc::Pan, &pan) && device_->read(uvc::Tilt, &tilt)) {
            qint64 newPan = pan;
            qint64 newTilt = tilt;
            uvc::moveStep(ranges_, move_, moveSpeed_, &newPan, &newTilt);
            // An axis that is unusable, at its limit or not part of the move keeps its value,
            // which saves a request.
            if (newPan != pan)
                device_->write(uvc::Pan, newPan);
            if (newTilt != tilt)
                device_->write(uvc::Tilt, newTilt);
        }
    }
    auto drive = [this](int axisIndex, const uvc::Axis& axis, int direction, double speed) {
        qint64 current = 0;
        if (direction == 0 || !axis.usable() || !device_->read(axisIndex, &current))
            return;
        const qint64 next = uvc::axisStep(axis, direction, speed, current);
        if (next != current)
            device_->write(axisIndex, next);
    };
    drive(uvc::Zoom, ranges_.zoom, zoomDirection_, zoomSpeed_);
    drive(uvc::Focus, ranges_.focus, focusDirection_, focusSpeed_);
    if (!driving())
        timer_->stop();
}

} // namespace tolv::control
