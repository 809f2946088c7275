/*
 * Simulates a PTZ camera that is driven over UDP on the loopback address and films one artificial
 * subject. Datagrams either set a speed fraction for each axis or move the pose directly, and a
 * timer turns the speeds into motion through step(). The resulting pose feeds both render(), which
 * draws the picture, and project(), which computes where the subject appears in it; observe()
 * gives that second result late, as a real video path would. The clock and timer start only in
 * listen(), so before that the pose moves by itself only if step() is called.
 */
#include "ai/vision/ptzsimulator.h"

#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <algorithm>
#include <cmath>

namespace tolv::vision {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr quint16 kCommand = 0x0100;
constexpr quint16 kReply = 0x0111;
constexpr quint16 kControl = 0x0200;

double rad(double degrees)
{
    return degrees * kPi / 180.0;
}

quint8 byteAt(const QByteArray& m, int i)
{
    return quint8(m.at(i));
}

// Four low nibbles, most significant first.
quint16 nibbles(const QByteArray& m, int first)
{
    // Bytes 01 02 03 04 give 0x1234. Callers check the message length first, since four bytes are
    // read from the given position.
    quint16 v = 0;
    for (int i = 0; i < 4; ++i)
        v = quint16((v << 4) | (byteAt(m, first + i) & 0x0F));
    return v;
}

void appendNibbles(QByteArray& out, quint16 v)
{
    // The high half of each byte stays zero, so a value can never contain the 0xFF that ends an
    // answer.
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(char((v >> shift) & 0x0F));
}

// The nearest integer (halves away from zero) as 16-bit two's complement.
quint16 word(double v)
{
    // The detour through a signed integer matters because converting a negative double straight to
    // an unsigned type is undefined. -144.0 becomes 0xFF70.
    return quint16(qint64(std::round(v)) & 0xFFFF);
}

bool starts(const QByteArray& m, int size, quint8 b1, quint8 b2, quint8 b3)
{
    // The size test comes first so that the byte reads stay in range. The size must also cover
    // each byte the caller reads afterwards.
    return m.size() >= size && byteAt(m, 1) == b1 && byteAt(m, 2) == b2 && byteAt(m, 3) == b3;
}

} // namespace

PtzSimulator::PtzSimulator(QObject* parent) : QObject(parent), ticker_(new QTimer(this))
{
    ticker_->setInterval(10);
    connect(ticker_, &QTimer::timeout, this, &PtzSimulator::onTick);
}

PtzSimulator::~PtzSimulator() = default;

bool PtzSimulator::listen(quint16 port)
{
    // The socket is kept after a failed bind, so another attempt reuses it and does not connect
    // the signal twice.
    if (!socket_) {
        socket_ = new QUdpSocket(this);
        connect(socket_, &QUdpSocket::readyRead, this, &PtzSimulator::readDatagrams);
    }
    if (!socket_->bind(QHostAddress(QHostAddress::LocalHost), port))
        return false;
    // With port 0 the system picks a free port, so the real number is read back.
    port_ = socket_->localPort();
    clock_.start();
    lastTickMs_ = 0;
    ticker_->start();
    return true;
}

void PtzSimulator::setCommand(double p, double t, double z)
{
    // These are fractions of full speed. Nothing moves until step() applies them.
    commandPan = std::clamp(p, -1.0, 1.0);
    commandTilt = std::clamp(t, -1.0, 1.0);
    commandZoom = std::clamp(z, -1.0, 1.0);
}

double PtzSimulator::hfov() const
{
    // Zoom is geometric, so equal zoom steps narrow the view by equal factors. With a wide view of
    // 60 degrees and a ratio of 16, zoom 0.5 gives 60 / 4 = 15 degrees.
    return wideHfov / std::pow(std::max(zoomRatio, 1.0), std::clamp(zoom, 0.0, 1.0));
}

double PtzSimulator::vfov() const
{
    // The 16:9 ratio holds between the tangents of the half angles, not the angles: 60 degrees
    // across gives about 36 high.
    return 2.0 * std::atan(std::tan(rad(hfov()) / 2.0) * 9.0 / 16.0) * 180.0 / kPi;
}

double PtzSimulator::pictureRate() const
{
    // Picture widths crossed per second at full pan speed: 100 degrees per second in a 50 degree
    // view is 2.
    return maxPanSpeed / std::max(hfov(), 0.1);
}

void PtzSimulator::step(double dt)
{
    // Written as a negation so that NaN is refused too.
    if (!(dt > 0.0))
        return;
    // After a stall the camera moves on by at most a quarter of a second instead of leaping.
    dt = std::min(dt, 0.25);
    // The exponential makes the approach to the commanded speed independent of how time is cut
    // into steps. When dt equals the lag, about 63% of the gap closes.
    const double a = 1.0 - std::exp(-dt / std::max(lag, 0.001));
    panVelocity += a * (commandPan * maxPanSpeed - panVelocity);
    tiltVelocity += a * (commandTilt * maxTiltSpeed - tiltVelocity);
    zoomVelocity += a * (commandZoom * zoomSpeed - zoomVelocity);
    pan = std::clamp(pan + panVelocity * dt, -panLimit, panLimit);
    tilt = std::clamp(tilt + tiltVelocity * dt, -tiltLimit, tiltLimit);
    zoom = std::clamp(zoom + zoomVelocity * dt, 0.0, 1.0);
    time += dt;
    Sample sample;
    sample.time = time;
    // Misses are recorded as well, so that observe() can report a disappearance with the same
    // delay.
    sample.seen = project(&sample.subject);
    history.push_back(sample);
    // Two seconds of samples are kept, which bounds the delay observe() can reproduce.
    while (!history.empty() && history.front().time < time - 2.0)
        history.pop_front();
}

bool PtzSimulator::project(Subject* out) const
{
    if (!subjectPresent)
        return false;
    const double dPan = subjectPan - pan;
    const double dTilt = subjectTilt - tilt;
    // Keeps the angles well away from 90 degrees, where the tangent explodes and changes sign.
    if (std::abs(dPan) > 80.0 || std::abs(dTilt) > 80.0)
        return false;
    const double h = vfov();
    // Perspective projection to 0..1 across the picture. In a 60 degree view, a subject 15 degrees
    // to the right lands at 0.73, not 0.75.
    const double x = std::tan(rad(dPan)) / (2.0 * std::tan(rad(hfov()) / 2.0)) + 0.5;
    const double y = 0.5 - std::tan(rad(dTilt)) / (2.0 * std::tan(rad(h) / 2.0));
    if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0)
        return false;
    const double fh = faceDegrees / h;
    // The face is 0.8 as wide as high; 9/16 converts a fraction of picture height into one of
    // width.
    const double fw = fh * 0.8 * 9.0 / 16.0;
    const double e = 0.4 * fw;
    Subject s;
    s.id = 1;
    s.hasFace = true;
    s.score = 0.9f;
    s.faceScore = 0.95f;
    // The box starts 0.4 of its height above y, which puts the eye landmarks exactly on the
    // projected point.
    s.face = QRectF(x - fw / 2.0, y - 0.4 * fh, fw, fh);
    const double yaw = std::clamp(subjectYaw, -1.0, 1.0);
    s.landmarks = {QPointF(x - e / 2.0, y), QPointF(x + e / 2.0, y), QPointF(x + yaw * 0.6 * e, y + 0.2 * fh),
                   QPointF(x - e / 2.5, y + 0.45 * fh), QPointF(x + e / 2.5, y + 0.45 * fh)};
    s.person = QRectF(x - 1.4 * fw, y - 0.75 * fh, 2.8 * fw, 7.5 * fh).intersected(QRectF(0, 0, 1, 1));
    Tracker::measure(s);
    if (out)
        *out = s;
    return true;
}

bool PtzSimulator::observe(Subject* out) const
{
    // Searching from the newest sample finds the latest one at least videoDelay old. At time 5.0
    // with a delay of 0.2, that is the last one up to 4.8.
    const double shown = time - videoDelay;
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (it->time <= shown) {
            if (it->seen && out)
                *out = it->subject;
            return it->seen;
        }
    }
    // Until a sample is old enough, the current view stands in.
    return project(out);
}

QImage PtzSimulator::render(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const double W = size.width();
    const double H = size.height();
    const double tx = 2.0 * std::tan(rad(hfov()) / 2.0);
    const double ty = 2.0 * std::tan(rad(vfov()) / 2.0);
    // Same projection as project(), in pixels, so the scenery and the subject move together.
    const auto column = [&](double t) { return (std::tan(rad(t - pan)) / tx + 0.5) * W; };
    const auto row = [&](double t) { return (0.5 - std::tan(rad(t - tilt)) / ty) * H; };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(29, 42, 58));
    sky.setColorAt(1, QColor(11, 16, 22));
    painter.fillRect(QRectF(0, 0, W, H), sky);

    painter.setPen(QPen(QColor(58, 72, 88), 2));
    for (int a = -170; a <= 170; a += 10) {
        if (std::abs(a - pan) > 70.0)
            continue;
        const double c = column(a);
        painter.drawLine(QPointF(c, row(25)), QPointF(c, row(-25)));
        painter.drawText(QPointF(c + 4, row(-22)), QString::number(a));
    }
    const double floorTop = row(-12);
    painter.fillRect(QRectF(0, floorTop, W, H - floorTop), QColor(34, 38, 44));

    Subject s;
    if (project(&s)) {
        const QRectF f(s.face.x() * W, s.face.y() * H, s.face.width() * W, s.face.height() * H);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(47, 93, 156));
        painter.drawRoundedRect(QRectF(f.center().x() - 1.4 * f.width(), f.bottom() + 0.15 * f.height(),
                                       2.8 * f.width(), 5.5 * f.height()),
                                0.6 * f.width(), 0.6 * f.width());
        // Painted before the smaller face ellipse, which leaves a rim of this colour visible.
        painter.setBrush(QColor(59, 42, 32));
        painter.drawEllipse(
            QRectF(f.left() - 0.1 * f.width(), f.top() - 0.35 * f.height(), 1.2 * f.width(), 1.4 * f.height()));
        painter.setBrush(QColor(224, 184, 150));
        painter.drawEllipse(
            QRectF(f.left() + 0.05 * f.width(), f.top() + 0.08 * f.height(), 0.9 * f.width(), 0.92 * f.height()));
        const double r = std::max(0.06 * f.width(), 1.5);
        const auto at = [&](int i) { return QPointF(s.landmarks[std::size_t(i)].x() * W, s.landmarks[std::size_t(i)].y() * H); };
        painter.setBrush(QColor(32, 32, 32));
        painter.drawEllipse(at(0), r, r);
        painter.drawEllipse(at(1), r, r);
        painter.setBrush(QColor(176, 112, 96));
        painter.drawEllipse(at(2), 0.8 * r, 0.8 * r);
    }

    painter.setPen(QColor(154, 164, 176));
    painter.drawText(QRectF(8, 6, W - 16, 20), Qt::AlignLeft,
                     QStringLiteral("PTZ simulator  pan %1  tilt %2  zoom %3")
                         .arg(pan, 0, 'f', 1)
                         .arg(tilt, 0, 'f', 1)
                         .arg(zoom, 0, 'f', 2));
    return image;
}

// Returns the answer to an inquiry, or empty bytes for a command or an unknown message. Inquiries
// leave lastCommand alone.
QByteArray PtzSimulator::handleVisca(const QByteArray& m)
{
    if (m.size() < 2 || byteAt(m, 0) != 0x81)
        return {};
    if (starts(m, 9, 0x01, 0x06, 0x01)) {
        lastCommand = m;
        // A speed byte of 0 counts as 1, because stopping is expressed by the direction bytes.
        // Speed 12 with pan direction 0x02 gives 0.5.
        const int vv = std::clamp(int(byteAt(m, 4)), 1, 24);
        const int ww = std::clamp(int(byteAt(m, 5)), 1, 20);
        const quint8 pp = byteAt(m, 6);
        const quint8 tt = byteAt(m, 7);
        const double p = pp == 0x02 ? vv / 24.0 : pp == 0x01 ? -vv / 24.0 : 0.0;
        const double t = tt == 0x01 ? ww / 20.0 : tt == 0x02 ? -ww / 20.0 : 0.0;
        setCommand(p, t, commandZoom);
        return {};
    }
    if (starts(m, 6, 0x01, 0x04, 0x07)) {
        lastCommand = m;
        const quint8 zz = byteAt(m, 4);
        const int p = zz & 0x0F;
        // The high nibble picks the direction and the low one the speed: 0x23 gives 4/8 = 0.5.
        // setCommand() caps results beyond 1.
        const double z = (zz >> 4) == 0x2 ? (p + 1) / 8.0 : (zz >> 4) == 0x3 ? -(p + 1) / 8.0 : 0.0;
        setCommand(commandPan, commandTilt, z);
        return {};
    }
    if (starts(m, 4, 0x01, 0x06, 0x04)) {
        lastCommand = m;
        pan = 0;
        tilt = 0;
        return {};
    }
    if (starts(m, 15, 0x01, 0x06, 0x02)) {
        lastCommand = m;
        // The cast restores the sign: 0xFF70 is -144, or -10 degrees. The pose jumps at once, and
        // the next step() applies the limits.
        pan = qint16(nibbles(m, 6)) / 14.4;
        tilt = qint16(nibbles(m, 10)) / 14.4;
        return {};
    }
    if (starts(m, 9, 0x01, 0x04, 0x47)) {
        lastCommand = m;
        zoom = std::min(nibbles(m, 4) / 16384.0, 1.0);
        return {};
    }
    if (starts(m, 4, 0x09, 0x06, 0x12)) {
        QByteArray answer("\x90\x50", 2);
        appendNibbles(answer, word(pan * 14.4));
        appendNibbles(answer, word(tilt * 14.4));
        answer.append(char(0xFF));
        return answer;
    }
    if (starts(m, 4, 0x09, 0x04, 0x47)) {
        QByteArray answer("\x90\x50", 2);
        appendNibbles(answer, word(zoom * 16384.0));
        answer.append(char(0xFF));
        return answer;
    }
    return {};
}

void PtzSimulator::readDatagrams()
{
    // Drains the queue, since readyRead is not signalled again for datagrams left waiting.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        ++datagrams;
        const QByteArray data = datagram.data();
        // Eight header bytes and at least one of payload are needed.
        if (data.size() < 9)
            continue;
        const quint16 type = qFromBigEndian<quint16>(data.constData());
        if (type == kControl)
            continue;
        // Echoed in each reply so that the sender can match it to its request.
        const QByteArray sequence = data.mid(4, 4);
        const auto reply = [&](const QByteArray& answer) {
            QByteArray out(8, '\0');
            qToBigEndian<quint16>(kReply, out.data());
            qToBigEndian<quint16>(quint16(answer.size()), out.data() + 2);
            out.replace(4, 4, sequence);
            out.append(answer);
            socket_->writeDatagram(out, datagram.senderAddress(), quint16(datagram.senderPort()));
        };
        const QByteArray answer = handleVisca(data.mid(8));
        if (!answer.isEmpty()) {
            reply(answer);
        } else if (type == kCommand) {
            // A command gets both replies immediately, without waiting for the motion.
            reply(QByteArray("\x90\x41\xFF", 3));
            reply(QByteArray("\x90\x51\xFF", 3));
        }
    }
}

void PtzSimulator::onTick()
{
    // Measures real elapsed time because timer ticks can come late; reading it once loses no time
    // between ticks.
    const qint64 e = clock_.elapsed();
    step(double(e - lastTickMs_) / 1000.0);
    lastTickMs_ = e;
}

} // namespace tolv::vision

#include "moc_ptzsimulator.cpp"
