// UVC camera control: the request layer byte for byte, the axis arithmetic,
// the PTZ driver over a fake device (its steps driven by hand, not by the
// timer) and the V4L2 device's node look-up over a sysfs tree of the test's
// own.
#include "control/backends/uvc_v4l2.h"
#include "control/devices/ptzprotocols.h"
#include "control/devices/uvc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <tuple>
#include <unistd.h>

using namespace tolv;
using namespace tolv::control;
using namespace tolv::control::uvc;

namespace {

// Spaces only group the bytes for the reader. QByteArray::fromHex skips characters that are not
// hex digits, so a mistyped digit shortens the result instead of raising an error.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A camera whose controls the test sets and whose writes it reads back.
struct FakeUvc : UvcDevice {
    // What ranges() reports. A default Axis in here stands for a control the camera lacks.
    Ranges axes;
    // Indexed by the axis constants Pan, Tilt, Zoom and Focus. read() and write() do no bounds
    // check, so an axis must be 0 to 3.
    qint64 values[4] = {};
    bool readsWork = true;
    bool writesWork = true;
    bool autoWorks = true;
    // Every attempt in call order, refused ones included, so a test can tell "tried and refused"
    // from "not tried".
    QList<QPair<int, qint64>> writes;
    // Only accepted requests are logged here, unlike writes.
    QList<bool> autos;

    bool open(const QString&, const QString&, QString*) override { return true; }
    Ranges ranges() const override { return axes; }
    // On failure *value is left as the caller had it.
    bool read(int axis, qint64* value) override
    {
        if (!readsWork)
            return false;
        *value = values[axis];
        return true;
    }
    // Logs first and decides afterwards. A refused write therefore shows up in writes, while
    // values keeps the old position.
    bool write(int axis, qint64 value) override
    {
        writes.append({axis, value});
        if (writesWork)
            values[axis] = value;
        return writesWork;
    }
    // Only focus has an automatic mode here. Clearing autoWorks makes the camera refuse it even
    // where the focus range claims it.
    bool setAuto(int axis, bool on) override
    {
        if (axis != Focus || !autoWorks)
            return false;
        autos.append(on);
        return true;
    }
};

// Pan and tilt over 360 resolution steps, zoom 0..1000, focus 0..250.
Ranges fullCamera()
{
    // The fields of an axis are minimum, maximum, resolution, default and whether an automatic
    // mode exists. Focus has resolution 5, so its steps must come out as multiples of 5.
    Ranges r;
    r.pan = {-180, 180, 1, 0, false};
    r.tilt = {-90, 90, 1, 0, false};
    r.zoom = {0, 1000, 1, 0, false};
    r.focus = {0, 250, 5, 100, true};
    return r;
}

// The minimum is 100 rather than 0, so that a zoom value of 0 from a failed read is visibly
// clamped.
Ranges zoomOnly()
{
    Ranges r;
    r.zoom = {100, 500, 1, 100, false};
    return r;
}

// Holds a driver and keeps a plain pointer to the fake inside it. The driver owns the fake through
// the unique_ptr, so device is valid only as long as the rig lives. device must stay declared
// before driver: members are initialised in declaration order, and makeDevice() uses the pointer
// while driver is being built.
struct DriverRig {
    FakeUvc* device;
    UvcPtzDriver driver;

    explicit DriverRig(const Ranges& ranges) : device(new FakeUvc), driver(makeDevice(device, ranges)) {}
    static std::unique_ptr<UvcDevice> makeDevice(FakeUvc* device, const Ranges& ranges)
    {
        // Set before the driver receives the device, so the ranges are right even if they are read
        // during construction.
        device->axes = ranges;
        return std::unique_ptr<UvcDevice>(device);
    }
    // Looks the timer up as a QObject child of the driver, so the driver must keep it as its
    // child; without one findChild returns null and this would crash. The tests run no event loop,
    // so the timer is started and stopped but does not fire on its own.
    bool timerRunning() const { return driver.findChild<QTimer*>()->isActive(); }
};

// Creates missing parent directories too. A failing QVERIFY in a helper marks the test as failed
// but returns only from the helper, so the caller carries on. The bytes reach the disk when f is
// destroyed at the end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A configuration descriptor laid out as a webcam's: configuration,
// interface association, video control interface 0 with its header, the
// camera terminal (given), a processing unit, then video streaming
// interface 1.
QByteArray webcamDescriptor(const QByteArray& terminal, int controlInterface = 0, int controlSubclass = 1)
{
    QByteArray d;
    d += hex("09 02 00 00 02 01 00 80 fa");                       // configuration
    d += hex("08 0b 00 02 0e 03 00 00");                          // interface association
    // Offset 2 is the interface number and offset 6 the subclass: 1 is video control, 2 video
    // streaming. These two are patched below so that rows can move or disguise the interface.
    QByteArray iface = hex("09 04 00 00 01 0e 01 00 00");         // video control interface
    iface[2] = char(controlInterface);
    iface[6] = char(controlSubclass);
    d += iface;
    d += hex("0d 24 01 00 01 4d 00 80 c3 c9 01 01 01");           // class header
    d += terminal;
    // Shares the class-specific type 0x24 with the camera terminal but has subtype 05, so a walk
    // that checks only the type would stop at the wrong unit.
    d += hex("0b 24 05 02 01 00 00 02 7f 17 00");                 // processing unit
    d += hex("09 04 01 00 00 0e 02 00 00");                       // video streaming interface
    // Low byte of the total length, filled in last because the terminal varies in size. With the
    // usual 18-byte terminal it is 9 + 8 + 9 + 13 + 18 + 11 + 9 = 77. The high byte stays 0, so
    // the whole must remain below 256 bytes.
    d[2] = char(d.size());
    return d;
}

// A camera terminal, id 1, bControlSize 3: focus absolute, zoom absolute,
// pan-tilt absolute and focus auto among its controls.
const char* kCameraTerminal = "12 24 02 01 01 02 00 00 00 00 00 00 00 00 03 2a 0a 02";

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for its namesake. The tests share no members: each builds its own rig or temporary tree, so
// they can also be run singly.
class UvcTest : public QObject {
    Q_OBJECT

private slots:
    void setupPackets_data();
    void setupPackets();
    void payloads();
    void cameraTerminal_data();
    void cameraTerminal();
    void cameraIds_data();
    void cameraIds();
    void axisArithmetic();
    void moveSteps_data();
    void moveSteps();
    void commandResults_data();
    void commandResults();
    void drivesStepAndStop();
    void focusDrive();
    void homeAndPositions();
    void refusedWrites();
    void v4l2Nodes_data();
    void v4l2Nodes();
    void v4l2OpenErrors();
};

// Each packet is the 8-byte USB setup: request type, request, then value, index and length as
// little-endian words. The selector sits in the high byte of the value; the index holds the
// interface in its low byte and the terminal in its high byte.
void UvcTest::setupPackets_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<int>("interfaceNumber");
    QTest::addColumn<QByteArray>("packet");
    QTest::newRow("GET_MIN zoom, terminal 1, interface 0") << int(req::GetMin) << int(req::ZoomAbsolute) << 1 << 0
                                                          << hex("a1 82 00 0b 00 01 02 00");
    // SET_CUR goes from host to device, hence request type 21 instead of a1. Terminal 2 and
    // interface 1 differ, so swapping the two index bytes would show.
    QTest::newRow("SET_CUR pan-tilt") << int(req::SetCur) << int(req::PanTiltAbsolute) << 2 << 1
                                      << hex("21 01 00 0d 01 02 08 00");
    QTest::newRow("GET_CUR focus auto") << int(req::GetCur) << int(req::FocusAuto) << 1 << 0
                                        << hex("a1 81 00 08 00 01 01 00");
    QTest::newRow("GET_MAX focus absolute") << int(req::GetMax) << int(req::FocusAbsolute) << 3 << 2
                                            << hex("a1 83 00 06 02 03 02 00");
    QTest::newRow("GET_RES zoom") << int(req::GetRes) << int(req::ZoomAbsolute) << 1 << 0
                                  << hex("a1 84 00 0b 00 01 02 00");
    QTest::newRow("GET_DEF pan-tilt") << int(req::GetDef) << int(req::PanTiltAbsolute) << 1 << 0
                                      << hex("a1 87 00 0d 00 01 08 00");
    // Selectors without a supported payload still give a packet, with length 0.
    QTest::newRow("focus relative has no payload") << int(req::GetCur) << int(req::FocusRelative) << 1 << 0
                                                   << hex("a1 81 00 07 00 01 00 00");
    QTest::newRow("iris absolute") << int(req::GetMin) << int(req::IrisAbsolute) << 1 << 0
                                   << hex("a1 82 00 09 00 01 00 00");
    QTest::newRow("iris relative") << int(req::SetCur) << int(req::IrisRelative) << 1 << 0
                                   << hex("21 01 00 0a 00 01 00 00");
    QTest::newRow("zoom relative") << int(req::GetCur) << int(req::ZoomRelative) << 1 << 0
                                   << hex("a1 81 00 0c 00 01 00 00");
    // 0x1ff becomes ff and 0x102 becomes 02. Without the masking the extra bits would spill into
    // the neighbouring byte or be lost unpredictably.
    QTest::newRow("ids taken as 8-bit") << int(req::SetCur) << int(req::ZoomAbsolute) << 0x1ff << 0x102
                                        << hex("21 01 00 0b 02 ff 02 00");
}

void UvcTest::setupPackets()
{
    QFETCH(int, request);
    QFETCH(int, selector);
    QFETCH(int, terminal);
    QFETCH(int, interfaceNumber);
    QFETCH(QByteArray, packet);
    // Compared as hex text so that a mismatch prints readably.
    QCOMPARE(req::setup(req::Request(request), selector, terminal, interfaceNumber).toHex(' '), packet.toHex(' '));
}

void UvcTest::payloads()
{
    // Selector numbers are written out here rather than taken from the enum, so a changed enum
    // value is noticed. 2 and 14 lie just outside the known selectors and must give 0.
    const QList<QPair<int, int>> lengths = {{6, 2}, {7, 0}, {8, 1}, {9, 0}, {10, 0}, {11, 2}, {12, 0}, {13, 8}, {2, 0}, {14, 0}};
    for (const auto& [selector, length] : lengths)
        QCOMPARE(req::lengthOf(selector), length);

    // Pan comes first, then tilt, each as a signed 32-bit little-endian number.
    QCOMPARE(req::panTilt(-1, 0x12345678), hex("ff ff ff ff 78 56 34 12"));
    qint32 pan = 7;
    qint32 tilt = 7;
    // Seven bytes are one too few for the pair, and pan must then keep its 7.
    QVERIFY(!req::readPanTilt(hex("ff ff ff ff 78 56 34"), &pan, &tilt));
    QCOMPARE(pan, 7);
    // The ninth byte is ignored. 00 00 f6 ff reads as 0xfff60000, which is -655360 when signed; 10
    // 27 00 00 is 0x2710, or 10000.
    QVERIFY(req::readPanTilt(hex("00 00 f6 ff 10 27 00 00 aa"), &pan, &tilt));
    QCOMPARE(pan, -655360);
    QCOMPARE(tilt, 10000);

    QCOMPARE(req::word(0x1234), hex("34 12"));
    // Values outside 16 bits are held at the ends. Plain truncation would turn 70000 into 4464 and
    // send the camera somewhere else entirely.
    QCOMPARE(req::word(-5), hex("00 00"));
    QCOMPARE(req::word(70000), hex("ff ff"));
    quint16 w = 9;
    QVERIFY(!req::readWord(hex("01"), &w));
    QCOMPARE(w, quint16(9));
    QVERIFY(req::readWord(hex("fe ff 00"), &w));
    QCOMPARE(w, quint16(0xfffe));

    // A SET_CUR payload must have the selector's length exactly.
    QByteArray transfer = "untouched";
    QVERIFY(!req::setCurTransfer(req::ZoomAbsolute, 1, 0, hex("01 02 03"), &transfer));
    QCOMPARE(transfer, QByteArray("untouched"));
    // A two-byte word is refused for pan-tilt, which needs eight bytes.
    QVERIFY(!req::setCurTransfer(req::PanTiltAbsolute, 1, 0, req::word(3), &transfer));
    QVERIFY(req::setCurTransfer(req::ZoomAbsolute, 1, 0, req::word(300), &transfer));
    // The setup packet followed directly by the payload: 300 is 0x012c, sent as 2c 01.
    QCOMPARE(transfer, hex("21 01 00 0b 00 01 02 00 2c 01"));
    QVERIFY(req::setCurTransfer(req::FocusAuto, 3, 1, hex("01"), &transfer));
    QCOMPARE(transfer, hex("21 01 00 08 01 03 01 00 01"));
}

// A terminal of -1 with interface -1 and no controls means nothing was found. Controls are read
// little-endian, so the bytes 2a 0a 02 give 0x020a2a.
void UvcTest::cameraTerminal_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("interfaceNumber");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<quint32>("controls");
    QTest::newRow("webcam") << webcamDescriptor(hex(kCameraTerminal)) << 0 << 1 << quint32(0x020a2a);
    QTest::newRow("control interface 2") << webcamDescriptor(hex(kCameraTerminal), 2) << 2 << 1 << quint32(0x020a2a);
    // Only the terminal type differs: 01 01 is 0x0101, whereas a camera terminal has 0x0201.
    QTest::newRow("no camera terminal (streaming terminal type)")
        << webcamDescriptor(hex("12 24 02 01 01 01 00 00 00 00 00 00 00 00 03 2a 0a 02")) << -1 << -1 << quint32(0);
    QTest::newRow("output terminal subtype")
        << webcamDescriptor(hex("12 24 03 01 01 02 00 00 00 00 00 00 00 00 03 2a 0a 02")) << -1 << -1 << quint32(0);
    QTest::newRow("terminal outside a video control interface")
        << webcamDescriptor(hex(kCameraTerminal), 0, 2) << -1 << -1 << quint32(0);
    // The fifth control byte, ff, does not fit in the 32-bit result and is dropped. Terminal id 7
    // shows that the id comes from the descriptor.
    QTest::newRow("control size 5 read as 4 bytes")
        << webcamDescriptor(hex("14 24 02 07 01 02 00 00 00 00 00 00 00 00 05 2a 0a 02 81 ff")) << 0 << 7
        << quint32(0x81020a2a);
    // The descriptor is 16 bytes long and claims three control bytes, but only the one at offset
    // 15 belongs to it. Reading all three would take in bytes of the processing unit that follows.
    QTest::newRow("control size beyond the descriptor")
        << webcamDescriptor(hex("10 24 02 04 01 02 00 00 00 00 00 00 00 00 03 2a")) << 0 << 4 << quint32(0x2a);
    // The control size sits at offset 14, so a 14-byte terminal has none to read.
    QTest::newRow("terminal shorter than 15 bytes")
        << webcamDescriptor(hex("0e 24 02 01 01 02 00 00 00 00 00 00 00 00")) << -1 << -1 << quint32(0);
    // The first 26 bytes are the configuration, association and control interface (9 + 8 + 9). The
    // terminal then claims 18 bytes with only 8 present.
    QTest::newRow("descriptor running past the end")
        << webcamDescriptor(QByteArray()).left(26) + hex("12 24 02 01 01 02 00 00") << -1 << -1 << quint32(0);
    // A length of 0 gives no way to advance, so the walk must end there or loop forever. The valid
    // terminal behind it stays unreached.
    QTest::newRow("zero length stops the walk")
        << hex("09 04 00 00 01 0e 01 00 00 00 24") + hex(kCameraTerminal) << -1 << -1 << quint32(0);
    QTest::newRow("empty") << QByteArray() << -1 << -1 << quint32(0);
}

void UvcTest::cameraTerminal()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, interfaceNumber);
    QFETCH(int, terminal);
    QFETCH(quint32, controls);
    const req::CameraTerminal found = req::findCameraTerminal(descriptor);
    QCOMPARE(found.interfaceNumber, interfaceNumber);
    QCOMPARE(found.terminalId, terminal);
    QCOMPARE(found.controls, controls);
}

// The last eight hex digits are vendor and product, four each; the one to eight digits before them
// are the location. Rows that are refused carry zeros that the test does not compare.
void UvcTest::cameraIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("location");
    QTest::addColumn<quint16>("vendor");
    QTest::addColumn<quint16>("product");
    QTest::newRow("16 digits") << "0x14100000046d0825" << true << quint32(0x14100000) << quint16(0x046d) << quint16(0x0825);
    QTest::newRow("upper X, mixed case") << "0X1a2B3c4D046D085e" << true << quint32(0x1a2b3c4d) << quint16(0x046d)
                                         << quint16(0x085e);
    // The shortest valid form: 1 is the location, then 046d and 0825.
    QTest::newRow("9 digits") << "0x1046d0825" << true << quint32(1) << quint16(0x046d) << quint16(0x0825);
    // Vendor and product use up all eight digits and leave none for the location.
    QTest::newRow("8 digits are too few") << "0x046d0825" << false << quint32(0) << quint16(0) << quint16(0);
    QTest::newRow("17 digits") << "0x114100000046d0825" << false << quint32(0) << quint16(0) << quint16(0);
    QTest::newRow("not hexadecimal") << "0x14100000046d08g5" << false << quint32(0) << quint16(0) << quint16(0);
    QTest::newRow("no prefix") << "14100000046d0825" << false << quint32(0) << quint16(0) << quint16(0);
    QTest::newRow("a device path") << "/dev/video0" << false << quint32(0) << quint16(0) << quint16(0);
}

void UvcTest::cameraIds()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, location);
    QFETCH(quint16, vendor);
    QFETCH(quint16, product);
    // Outputs stay untouched when the text is refused.
    quint32 l = 0xdead;
    quint16 v = 0xbe;
    quint16 p = 0xef;
    QCOMPARE(req::parseCameraId(text, &l, &v, &p), ok);
    QCOMPARE(l, ok ? location : quint32(0xdead));
    QCOMPARE(v, ok ? vendor : quint16(0xbe));
    QCOMPARE(p, ok ? product : quint16(0xef));
}

void UvcTest::axisArithmetic()
{
    // Speed runs from 0 to 1 and is clamped to that, so -1.0 acts as 0 and 5.0 as 1. At full speed
    // a step is 4 % of the range, 14.4 rounded to 14; at speed 0 it is 0.25 %, 0.9 rounded to 1.
    const Axis pan360{0, 360, 1, 0, false};
    QCOMPARE(stepFor(pan360, 1.0), qint64(14));
    QCOMPARE(stepFor(pan360, 0.0), qint64(1));
    QCOMPARE(stepFor(pan360, -1.0), qint64(1));
    QCOMPARE(stepFor(pan360, 5.0), qint64(14));
    // 360 resolution steps of 10: whole steps of the resolution.
    const Axis coarse{-1800, 1800, 10, 0, false};
    // 4 % of 3600 is 144, or 14.4 resolution steps, which rounds to 14 steps of 10.
    QCOMPARE(stepFor(coarse, 1.0), qint64(140));
    QCOMPARE(stepFor(coarse, 0.0), qint64(10));
    // An axis the camera lacks has step 0, so it cannot be driven.
    QCOMPARE(stepFor(Axis{}, 1.0), qint64(0));

    // The default 150 lies outside 0..100, so home falls back to the middle. A default exactly on
    // a limit, as two lines below, is still used.
    QCOMPARE((Axis{0, 100, 1, 150, false}.home()), qint64(50));
    QCOMPARE((Axis{-100, 100, 1, 30, false}.home()), qint64(30));
    QCOMPARE((Axis{-100, 100, 1, 100, false}.home()), qint64(100));
    // Minimum equal to maximum counts as no axis at all, so even the in-range default 5 is not
    // used.
    QCOMPARE((Axis{5, 5, 1, 5, false}.home()), qint64(0));
    QCOMPARE((Axis{0, 100, 1, 0, false}.clamp(130)), qint64(100));
    QCOMPARE((Axis{0, 100, 1, 0, false}.clamp(-3)), qint64(0));
    // Without a range there is nothing to clamp to, and the value passes through unchanged.
    QCOMPARE(Axis{}.clamp(-3), qint64(-3));

    // 350 + 14 would be 364, so the step ends at the limit 360.
    QCOMPARE(axisStep(pan360, 1, 1.0, 350), qint64(360));
    QCOMPARE(axisStep(pan360, -1, 0.0, 10), qint64(9));
    QCOMPARE(axisStep(pan360, 0, 1.0, 10), qint64(10));
    QCOMPARE(axisStep(Axis{}, 1, 1.0, 10), qint64(10));

    // Focus is not part of a position, so a camera with only focus yields an invalid one.
    Ranges onlyFocus;
    onlyFocus.focus = {0, 10, 1, 0, true};
    QVERIFY(!toPosition(onlyFocus, 1, 2, 3).valid);
    QCOMPARE(toPosition(fullCamera(), 500, -500, 2000), (PtzPosition{true, 180, -90, 1000}));
    // Pan 7 and tilt 8 pass through because those axes are absent; zoom 50 is raised to the
    // minimum 100.
    QCOMPARE(toPosition(zoomOnly(), 7, 8, 50), (PtzPosition{true, 7, 8, 100}));
}

// Tilt spans 180, and 4 % of that is 7.2, rounded to 7. Up and right are the positive directions.
void UvcTest::moveSteps_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<qint64>("pan");
    QTest::addColumn<qint64>("tilt");
    // From pan 0 and tilt 0 at speed 1 on the full camera: pan steps 14, tilt 7.
    QTest::newRow("up") << int(ptz::Move::Up) << qint64(0) << qint64(7);
    QTest::newRow("down") << int(ptz::Move::Down) << qint64(0) << qint64(-7);
    QTest::newRow("left") << int(ptz::Move::Left) << qint64(-14) << qint64(0);
    QTest::newRow("right") << int(ptz::Move::Right) << qint64(14) << qint64(0);
    QTest::newRow("up left") << int(ptz::Move::UpLeft) << qint64(-14) << qint64(7);
    QTest::newRow("up right") << int(ptz::Move::UpRight) << qint64(14) << qint64(7);
    QTest::newRow("down left") << int(ptz::Move::DownLeft) << qint64(-14) << qint64(-7);
    QTest::newRow("down right") << int(ptz::Move::DownRight) << qint64(14) << qint64(-7);
    QTest::newRow("stop") << int(ptz::Move::Stop) << qint64(0) << qint64(0);
}

void UvcTest::moveSteps()
{
    QFETCH(int, move);
    QFETCH(qint64, pan);
    QFETCH(qint64, tilt);
    qint64 p = 0;
    qint64 t = 0;
    moveStep(fullCamera(), ptz::Move(move), 1.0, &p, &t);
    QCOMPARE(p, pan);
    QCOMPARE(t, tilt);
    // Without a tilt axis only pan moves.
    Ranges panOnly = fullCamera();
    panOnly.tilt = Axis{};
    p = 0;
    // Starts at 3 rather than 0, so a tilt that is reset instead of left alone would be noticed.
    t = 3;
    moveStep(panOnly, ptz::Move(move), 1.0, &p, &t);
    QCOMPARE(p, pan);
    QCOMPARE(t, qint64(3));
}

// The camera column names a setup that commandResults() builds. Function names match in any case,
// and stop commands succeed even where the axis is missing, since there is nothing left to stop.
void UvcTest::commandResults_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: success
    const QString noPanTilt = QStringLiteral("This camera has no pan / tilt control.");
    QTest::newRow("move up, zoom only") << "zoom" << "PTZMoveUp" << noPanTilt;
    QTest::newRow("move down right, zoom only") << "zoom" << "ptzmovedownright" << noPanTilt;
    QTest::newRow("move stop, zoom only") << "zoom" << "ptzmovestop" << "";
    QTest::newRow("zoom stop, no zoom") << "none" << "PTZZoomStop" << "";
    QTest::newRow("focus stop, no focus") << "zoom" << "PTZFocusStop" << "";
    QTest::newRow("zoom in, no zoom") << "none" << "PTZZoomIn" << "This camera has no zoom control.";
    QTest::newRow("focus near, no focus") << "zoom" << "PTZFocusNear" << "This camera has no focus control.";
    QTest::newRow("focus auto, no focus") << "zoom" << "PTZFocusAuto"
                                          << "This camera has no automatic focus control.";
    // The ranges promise automatic focus but the device refuses the switch. The caller gets the
    // same message as for a camera without it.
    QTest::newRow("focus manual, auto refused") << "refusing" << "PTZFocusManual"
                                                << "This camera has no automatic focus control.";
    QTest::newRow("focus auto") << "full" << "ptzfocusauto" << "";
    QTest::newRow("home") << "full" << "PTZHome" << "";
    QTest::newRow("home, zoom only") << "zoom" << "PTZHome" << "";
    // The message repeats the name as it was given.
    QTest::newRow("unknown") << "full" << "PTZWobble" << "Unknown PTZ function: PTZWobble";
    QTest::newRow("no device") << "null" << "PTZMoveLeft" << "UVC PTZ is not available on this system.";
}

void UvcTest::commandResults()
{
    QFETCH(QString, camera);
    QFETCH(QString, name);
    QFETCH(QString, message);
    FunctionResult result;
    if (camera == QLatin1String("null")) {
        // A driver without a device must still answer every call: commands and moves with the same
        // message, position() with an invalid position.
        UvcPtzDriver driver(nullptr);
        result = driver.command(name, 0.5);
        QCOMPARE(driver.moveTo(PtzPosition{true, 1, 2, 3}).message, message);
        QCOMPARE(driver.position(), PtzPosition{});
    } else {
        // Any name other than "zoom" and "none" gets the full camera, "refusing" included.
        DriverRig rig(camera == QLatin1String("zoom") ? zoomOnly() : camera == QLatin1String("none") ? Ranges{} : fullCamera());
        rig.device->autoWorks = camera != QLatin1String("refusing");
        result = rig.driver.command(name, 0.5);
        // A failed command must not leave a drive ticking behind.
        if (!result.ok)
            QVERIFY(!rig.timerRunning());
    }
    QCOMPARE(result.ok, message.isEmpty());
    QCOMPARE(result.message, message.isEmpty() ? FunctionResult::success().message : message);
}

void UvcTest::drivesStepAndStop()
{
    DriverRig rig(fullCamera());
    // A move makes its first step at once and keeps the timer running.
    QVERIFY(rig.driver.command(QStringLiteral("PTZMoveUpRight"), 1.0).ok);
    QCOMPARE(rig.device->values[Pan], qint64(14));
    QCOMPARE(rig.device->values[Tilt], qint64(7));
    QVERIFY(rig.timerRunning());
    // Stands in for one timer tick. Tilt moves along with pan and is now at 14.
    rig.driver.stepNow();
    QCOMPARE(rig.device->values[Pan], qint64(28));

    // At the end of the range only the axis that can still move is written.
    rig.device->values[Pan] = 180;
    rig.device->writes.clear();
    rig.driver.stepNow();
    // Tilt went from 14 to 21. Pan already sits at 180, so its step would change nothing and is
    // not sent.
    QCOMPARE(rig.device->writes, (QList<QPair<int, qint64>>{{Tilt, 21}}));

    // Zoom runs beside the move; a zoom stop leaves the move going.
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomIn"), 0.0).ok);
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomStop"), 0.0).ok);
    QVERIFY(rig.timerRunning());
    // A failed read sends nothing.
    rig.device->readsWork = false;
    rig.device->writes.clear();
    // The next position is worked out from the one read back, so without a reading there is no
    // sensible value to send.
    rig.driver.stepNow();
    QVERIFY(rig.device->writes.isEmpty());
    rig.device->readsWork = true;

    QVERIFY(rig.driver.command(QStringLiteral("PTZMoveStop"), 0.0).ok);
    QVERIFY(!rig.timerRunning());
    rig.device->writes.clear();
    // Stepping by hand after the stop shows that the drive itself was cleared, not just the timer
    // halted.
    rig.driver.stepNow();
    QVERIFY(rig.device->writes.isEmpty());

    // Zoom out at speed 0: 0.25 % of 1000 rounds to 3.
    rig.device->values[Zoom] = 500;
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomOut"), 0.0).ok);
    // No drive was running, so the first step is made at once: 500 - 3.
    QCOMPARE(rig.device->values[Zoom], qint64(497));
    QVERIFY(rig.timerRunning());
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomStop"), 0.0).ok);
    QVERIFY(!rig.timerRunning());
}

void UvcTest::focusDrive()
{
    DriverRig rig(fullCamera());
    rig.device->values[Focus] = 100;
    // Driving focus switches automatic focus off first.
    QVERIFY(rig.driver.command(QStringLiteral("PTZFocusFar"), 1.0).ok);
    QCOMPARE(rig.device->autos, QList<bool>{false});
    // 4 % of 250 in steps of 5: two steps of 5.
    QCOMPARE(rig.device->values[Focus], qint64(110));
    // Replaces the far drive while it runs, and turns automatic focus off once more.
    QVERIFY(rig.driver.command(QStringLiteral("PTZFocusNear"), 0.0).ok);
    QCOMPARE(rig.device->values[Focus], qint64(110));  // the timer was running: no extra step
    rig.driver.stepNow();
    // 0.25 % of 250 is 0.625, less than one resolution step, so the step is raised to the minimum
    // of 5.
    QCOMPARE(rig.device->values[Focus], qint64(105));
    QVERIFY(rig.driver.command(QStringLiteral("PTZFocusStop"), 0.0).ok);
    QVERIFY(!rig.timerRunning());
    QVERIFY(rig.driver.command(QStringLiteral("PTZFocusAuto"), 0.0).ok);
    // One false for each of the two drives, then true from the explicit request.
    QCOMPARE(rig.device->autos, (QList<bool>{false, false, true}));
}

void UvcTest::homeAndPositions()
{
    Ranges ranges = fullCamera();
    ranges.pan.def = 500;  // outside: home is the middle of the range
    ranges.tilt.def = 20;
    DriverRig rig(ranges);
    // Starts two drives, so that the stopped timer after PTZHome proves home ends both. Pan is at
    // -14 by now, so the 0 checked below must come from home.
    QVERIFY(rig.driver.command(QStringLiteral("PTZMoveLeft"), 1.0).ok);
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomIn"), 1.0).ok);
    QVERIFY(rig.driver.command(QStringLiteral("PTZHome"), 1.0).ok);
    QVERIFY(!rig.timerRunning());
    QCOMPARE(rig.device->values[Pan], qint64(0));
    QCOMPARE(rig.device->values[Tilt], qint64(20));

    // A default position is invalid and is refused before anything is sent.
    QCOMPARE(rig.driver.moveTo(PtzPosition{}).message, QStringLiteral("The PTZ virtual input has no stored position."));
    QVERIFY(rig.driver.command(QStringLiteral("PTZZoomIn"), 1.0).ok);
    rig.device->writes.clear();
    // Each value is clamped into its axis; the zoom drive ends.
    QVERIFY(rig.driver.moveTo(PtzPosition{true, 400, -30, 700}).ok);
    // Absolute moves are written in the order pan, tilt, zoom; 400 is cut to 180.
    QCOMPARE(rig.device->writes, (QList<QPair<int, qint64>>{{Pan, 180}, {Tilt, -30}, {Zoom, 700}}));
    QVERIFY(!rig.timerRunning());
    QCOMPARE(rig.driver.position(), (PtzPosition{true, 180, -30, 700}));

    // A zoom-only camera writes only zoom; a failed read counts as 0.
    DriverRig zoom(zoomOnly());
    zoom.device->values[Zoom] = 300;
    QVERIFY(zoom.driver.moveTo(PtzPosition{true, 5, 6, 250}).ok);
    // Pan 5 and tilt 6 are dropped without an error, since the camera has neither axis.
    QCOMPARE(zoom.device->writes, (QList<QPair<int, qint64>>{{Zoom, 250}}));
    zoom.device->readsWork = false;
    // The failed reads give 0 for each value. Zoom is then clamped to its minimum 100, and the
    // position still counts as valid.
    QCOMPARE(zoom.driver.position(), (PtzPosition{true, 0, 0, 100}));
}

void UvcTest::refusedWrites()
{
    // When every write of a home or stored-position move fails, the move is
    // not reported as done; one accepted write is enough.
    DriverRig rig(fullCamera());
    rig.device->writesWork = false;
    const QString refused = QStringLiteral("The camera did not accept the move.");
    QCOMPARE(rig.driver.command(QStringLiteral("PTZHome"), 1.0).message, refused);
    QCOMPARE(rig.driver.moveTo(PtzPosition{true, 1, 2, 3}).message, refused);
    // Two tries from home (pan and tilt) and three from moveTo (pan, tilt and zoom). One refused
    // write does not keep the rest from being tried.
    QCOMPARE(rig.device->writes.size(), 5);

    // Accepts zoom only. Because of the short circuit, pan and tilt writes do not reach FakeUvc
    // and are not logged either.
    struct HalfDevice final : FakeUvc {
        bool write(int axis, qint64 value) override { return axis == Zoom && FakeUvc::write(axis, value); }
    };
    auto* half = new HalfDevice;
    half->axes = fullCamera();
    // The braces matter: with round brackets this line would declare a function taking a parameter
    // called half. From here on the driver owns the device, and half only looks at it.
    UvcPtzDriver driver{std::unique_ptr<UvcDevice>(half)};
    QVERIFY(driver.moveTo(PtzPosition{true, 1, 2, 3}).ok);
    QCOMPARE(half->values[Zoom], qint64(3));
    // Home fails although zoom writes would be accepted, because home moves only pan and tilt on
    // this camera.
    QCOMPARE(driver.command(QStringLiteral("PTZHome"), 1.0).message, refused);
}

// The id is either a camera id or a node path, with @ standing for the temporary dev directory.
// The id is tried first and the name is the fallback.
void UvcTest::v4l2Nodes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("node");  // under the test's /dev; empty: none
    // video0 and video1 both belong to this USB device; the one with index 0 is the capture node
    // and must win.
    QTest::newRow("vendor and product") << "0x14100000046d0825" << "" << "video0";
    // The name fits video0, but vendor 1234 and product 5678 belong to video2.
    QTest::newRow("id wins over an earlier name") << "0x1000000012345678" << "HD Pro Webcam C920" << "video2";
    QTest::newRow("USB product name, any case") << "0x1000000011112222" << "hd pro webcam c920" << "video0";
    // The second camera has no product file, so only its V4L2 name can match.
    QTest::newRow("V4L2 name") << "" << "Other Cam" << "video2";
    QTest::newRow("node path") << "@/video2" << "" << "video2";
    QTest::newRow("missing node path, then the name") << "@/video9" << "Other Cam" << "video2";
    QTest::newRow("missing node path") << "@/video9" << "" << "";
    // A path is accepted only for a node under the dev directory, not for any file that exists.
    QTest::newRow("path outside the nodes") << "/etc/hostname" << "" << "";
    QTest::newRow("nothing matches") << "0x1000000011112222" << "Nobody" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void UvcTest::v4l2Nodes()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, node);
    QTemporaryDir root;
    const QString sys = root.filePath(QStringLiteral("sys"));
    const QString dev = root.filePath(QStringLiteral("dev"));
    // A webcam with its capture node video0 and metadata node video1, and
    // another camera at video2.
    const QString usb1 = sys + QStringLiteral("/devices/usb1/1-1");
    const QString usb2 = sys + QStringLiteral("/devices/usb1/1-2");
    writeFile(usb1 + QStringLiteral("/idVendor"), "046d\n");
    writeFile(usb1 + QStringLiteral("/idProduct"), "0825\n");
    writeFile(usb1 + QStringLiteral("/product"), "HD Pro Webcam C920\n");
    writeFile(usb2 + QStringLiteral("/idVendor"), "1234\n");
    writeFile(usb2 + QStringLiteral("/idProduct"), "5678\n");
    // The device links below point at these interface directories, while idVendor and idProduct
    // lie one level up. The look-up has to follow the link and then go to the parent.
    QDir().mkpath(usb1 + QStringLiteral("/1-1:1.0"));
    QDir().mkpath(usb2 + QStringLiteral("/1-2:1.0"));
    const QString cls = sys + QStringLiteral("/class/video4linux/");
    for (const auto& [entry, usb, index, v4l2Name] :
         {std::tuple{"video0", usb1 + "/1-1:1.0", "0", "HD Webcam"}, std::tuple{"video1", usb1 + "/1-1:1.0", "1", "HD Webcam"},
          std::tuple{"video2", usb2 + "/1-2:1.0", "0", "Other Cam"}}) {
        // Must come before the link: writeFile() creates the node's class directory, and
        // QFile::link does not create missing parents.
        writeFile(cls + entry + QStringLiteral("/index"), index);
        writeFile(cls + entry + QStringLiteral("/name"), v4l2Name);
        QVERIFY(QFile::link(usb, cls + entry + QStringLiteral("/device")));
        // Empty plain files are enough here, as finding a node does not need a working video
        // device.
        writeFile(dev + QStringLiteral("/") + entry, QByteArray());
    }
    V4l2Uvc device(sys, dev);
    // The temporary path is not known when the rows are built, so it is put in here.
    id.replace(QLatin1Char('@'), dev);
    QCOMPARE(device.findNode(id, name), node.isEmpty() ? QString() : dev + QLatin1Char('/') + node);
}

void UvcTest::v4l2OpenErrors()
{
    QTemporaryDir root;
    const QString dev = root.filePath(QStringLiteral("dev"));
    V4l2Uvc device(root.filePath(QStringLiteral("sys")), dev);
    QString error;
    // Neither directory exists yet, so both the path and the name lead nowhere. The message says
    // that no UVC camera was found.
    QVERIFY(!device.open(dev + QStringLiteral("/video0"), QStringLiteral("Cam"), &error));
    QCOMPARE(error, QStringLiteral("UVC 카메라를 찾을 수 없습니다 (USB 카메라가 아니거나 연결되어 있지 않음)"));
    // A node that is no V4L2 device offers no camera controls.
    writeFile(dev + QStringLiteral("/video0"), QByteArray());
    // The node now exists and can be opened, but a plain file answers no camera control queries.
    // The error changes to the one for missing pan, tilt and zoom controls.
    QVERIFY(!device.open(dev + QStringLiteral("/video0"), QString(), &error));
    QCOMPARE(error, QStringLiteral("이 카메라에는 UVC 카메라 제어(팬·틸트·줌)가 없습니다"));
    qint64 value = 0;
    // After a failed open the device must refuse every access rather than use a half-opened node.
    QVERIFY(!device.read(Zoom, &value));
    QVERIFY(!device.write(Zoom, 1));
    QVERIFY(!device.setAuto(Focus, true));
    // Root ignores permission bits, so the refused open can be provoked only as an ordinary user.
    if (::geteuid() != 0) {
        // With all permissions removed the node is still found but cannot be opened, which has a
        // message of its own.
        QFile::setPermissions(dev + QStringLiteral("/video0"), QFileDevice::Permissions());
        QVERIFY(!device.open(dev + QStringLiteral("/video0"), QString(), &error));
        QCOMPARE(error, QStringLiteral("UVC 카메라의 USB 장치를 열 수 없습니다"));
    }
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UvcTest)
#include "tst_uvc.moc"
