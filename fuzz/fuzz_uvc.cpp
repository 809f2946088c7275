// What a USB camera and a camera input hand the UVC control: a configuration
// descriptor through `tolv::control::uvc::req::findCameraTerminal` (either
// no terminal at all, or 8-bit interface and terminal ids), the same bytes
// as control payloads (`readPanTilt`, `readWord`: refused below their
// length with the outputs left alone, else the bytes they read written out
// the same) and as a SET_CUR payload (sent only with the selector's length);
// the same text as a camera id (`parseCameraId`: refused ids leave the
// outputs alone, accepted ones written out read back the same).

#include "control/devices/uvc.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::control::uvc;
    const QByteArray bytes = tolv::fuzz::bytes(data, size);

    const req::CameraTerminal terminal = req::findCameraTerminal(bytes);
    if (terminal.terminalId < 0)
        tolv::fuzz::check(terminal.interfaceNumber == -1 && terminal.controls == 0, "a terminal without id");
    else
        tolv::fuzz::check(terminal.terminalId <= 255 && terminal.interfaceNumber >= 0
                              && terminal.interfaceNumber <= 255,
                          "terminal or interface beyond 8 bits");

    qint32 pan = 7;
    qint32 tilt = 9;
    if (req::readPanTilt(bytes, &pan, &tilt))
        tolv::fuzz::check(req::panTilt(pan, tilt) == bytes.left(8), "pan-tilt read and written differ");
    else
        tolv::fuzz::check(bytes.size() < 8 && pan == 7 && tilt == 9, "a refused pan-tilt payload");
    quint16 value = 5;
    if (req::readWord(bytes, &value))
        tolv::fuzz::check(req::word(value) == bytes.left(2), "word read and written differ");
    else
        tolv::fuzz::check(bytes.size() < 2 && value == 5, "a refused word");

    if (!bytes.isEmpty()) {
        const int selector = quint8(bytes.at(0));
        const QByteArray payload = bytes.mid(1);
        QByteArray transfer = "none";
        if (req::setCurTransfer(selector, 1, 0, payload, &transfer))
            tolv::fuzz::check(payload.size() == req::lengthOf(selector) && transfer.size() == 8 + payload.size(),
                              "a SET_CUR payload of the wrong length");
        else
            tolv::fuzz::check(payload.size() != req::lengthOf(selector) && transfer == "none",
                              "a refused SET_CUR transfer");
    }

    const QString text = tolv::fuzz::text(data, size);
    quint32 location = 1;
    quint16 vendor = 2;
    quint16 product = 3;
    if (req::parseCameraId(text, &location, &vendor, &product)) {
        const QString again = QStringLiteral("0x%1%2%3")
                                  .arg(location, 1, 16)
                                  .arg(vendor, 4, 16, QLatin1Char('0'))
                                  .arg(product, 4, 16, QLatin1Char('0'));
        quint32 l = 0;
        quint16 v = 0;
        quint16 p = 0;
        tolv::fuzz::check(req::parseCameraId(again, &l, &v, &p) && l == location && v == vendor && p == product,
                          "a camera id written out reads back differently");
    } else {
        tolv::fuzz::check(location == 1 && vendor == 2 && product == 3, "a refused camera id wrote its outputs");
    }
    return 0;
}
