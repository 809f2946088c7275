#pragma once
// tolv::control::ptz: the wire forms of the PTZ camera protocols. VISCA
// commands and inquiries (sent raw over UDP or framed as VISCA over IP),
// Panasonic HTTP commands and Sony CGI addresses, VISCA position replies,
// camera addresses and the protocol behind each PTZ device type. The PTZ
// manager owns the sockets and decides what to send.
//
// Speeds are 0 to 1 (a value below 0 or not a number counts as 0); a
// direction given as a number is its sign (> 0, < 0, 0 stops). Rounding is
// to the nearest integer, halves away from zero.
//
// Threads: free functions without state; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QHostAddress;

namespace tolv::control::ptz {

enum class Move : int { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight, Stop };

// The direction of a move function name ("PTZMoveUpLeft", any case); false
// and *out untouched for other names.
bool moveOf(const QString& name, Move* out);
// The signs of a direction: pan -1 left, +1 right; tilt +1 up, -1 down.
int panSign(Move move);
int tiltSign(Move move);

// "visca-udp", "visca-ip", "panasonic", "sony-cgi", "uvc", "test", or empty
// for a device type no protocol drives (exact, case-sensitive).
QString protocolOf(const QString& deviceType);

// A camera address: "10.0.0.5", "10.0.0.5:5000", "visca://10.0.0.5:5000/x",
// "fe80::1" (several colons: no port). The host must be a numeric address
// (no name look-up); the port 1 to 65535. Outputs are written only on success.
bool parseAddress(const QString& text, quint16 defaultPort, QHostAddress* host, quint16* port);

namespace visca {

int panSpeed(double speed);   // 1 to 24
int tiltSpeed(double speed);  // 1 to 20

QByteArray panTilt(Move move, double speed);
// Continuous drive, each axis -1 to 1 (its magnitude is the speed).
QByteArray panTiltDrive(double pan, double tilt);
QByteArray home();
// An absolute move; only the low 16 bits of each position go out.
QByteArray absolute(int pan, int tilt, double speed);
QByteArray zoom(int direction, double speed);
// A direct zoom position, limited to 0 to 16384.
QByteArray zoomDirect(int position);
QByteArray focus(int direction, double speed);
QByteArray focusMode(bool automatic);
QByteArray panTiltInquiry();
QByteArray zoomInquiry();

// The position replies; false with the outputs untouched for anything else.
bool parsePanTiltReply(const QByteArray& reply, int* pan, int* tilt);
bool parseZoomReply(const QByteArray& reply, int* zoom);

} // namespace visca

// VISCA over IP: the 8-byte header (payload type, payload length, sequence
// number, all big-endian) before the payload.
constexpr quint16 kViscaCommand = 0x0100;
constexpr quint16 kViscaInquiry = 0x0110;
constexpr quint16 kControlCommand = 0x0200;
QByteArray viscaOverIp(const QByteArray& payload, quint32 sequence, quint16 type);
QByteArray viscaOverIpResetSequence(quint32 sequence);
// The payload of a received message; empty when its framing does not match.
QByteArray viscaOverIpPayload(const QByteArray& message);

namespace panasonic {

QString panTiltCommand(Move move, double speed);
// Continuous speeds, each -1 to 1.
QString panTiltSpeeds(double pan, double tilt);
QString zoomCommand(int direction, double speed);
QString focusCommand(int direction, double speed);
QString homeCommand();
QString absoluteCommand(int pan, int tilt);
// "http://<address>/cgi-bin/aw_ptz?cmd=<command>&res=1".
QUrl url(const QString& address, const QString& command);

} // namespace panasonic

namespace sonycgi {

// "http://<address>/command/ptzf.cgi?<query>".
QUrl commandUrl(const QString& address, const QString& query);
QUrl moveUrl(const QString& address, Move move, double speed);
QUrl zoomUrl(const QString& address, int direction, double speed);
QUrl homeUrl(const QString& address);

} // namespace sonycgi

} // namespace tolv::control::ptz
