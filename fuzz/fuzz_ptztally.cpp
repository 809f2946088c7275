// What PTZ cameras answer and the camera and tally texts: VISCA position
// replies, raw and framed as VISCA over IP (a refused reply leaves the
// outputs alone; a pan or tilt is a signed 16-bit value, a zoom an unsigned
// one); the same bytes as a camera address (a refused address leaves the
// outputs alone; a port is never 0) and as a tally pin text (always 16
// pairs of pins 0 to 69, written out and read back the same).

#include "control/devices/ptzprotocols.h"
#include "control/devices/tally.h"
#include "fuzz/fuzzsupport.h"

#include <QtNetwork/QHostAddress>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

namespace {

void reply(const QByteArray& bytes)
{
    using namespace tolv::control::ptz;
    int pan = 70000;
    int tilt = 70000;
    if (visca::parsePanTiltReply(bytes, &pan, &tilt))
        tolv::fuzz::check(pan >= -32768 && pan <= 32767 && tilt >= -32768 && tilt <= 32767, "pan or tilt out of range");
    else
        tolv::fuzz::check(pan == 70000 && tilt == 70000, "a refused pan/tilt reply wrote its outputs");
    int zoom = -1;
    if (visca::parseZoomReply(bytes, &zoom))
        tolv::fuzz::check(zoom >= 0 && zoom <= 65535, "zoom out of range");
    else
        tolv::fuzz::check(zoom == -1, "a refused zoom reply wrote its output");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv::control;
    const QByteArray bytes = tolv::fuzz::bytes(data, size);
    reply(bytes);
    const QByteArray payload = ptz::viscaOverIpPayload(bytes);
    if (!payload.isEmpty()) {
        tolv::fuzz::check(payload.size() == bytes.size() - 8, "payload length differs from its header");
        reply(payload);
    }

    const QString text = tolv::fuzz::text(data, size);
    const QHostAddress before(QStringLiteral("192.0.2.1"));
    QHostAddress host = before;
    quint16 port = 7;
    if (ptz::parseAddress(text, 1259, &host, &port))
        tolv::fuzz::check(!host.isNull() && port != 0, "an address without host or port");
    else
        tolv::fuzz::check(host == before && port == 7, "a refused address wrote its outputs");

    const QList<tally::PinPair> pins = tally::parsePins(text);
    tolv::fuzz::check(pins.size() == tally::kPinPairs, "not 16 pin pairs");
    for (const tally::PinPair& p : pins)
        tolv::fuzz::check(p.preview >= 0 && p.preview <= 69 && p.active >= 0 && p.active <= 69, "pin out of range");
    tolv::fuzz::check(tally::parsePins(tally::pinsToString(pins)) == pins, "pin text reads back differently");
    return 0;
}
