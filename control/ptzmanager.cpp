/*
 * Keeps one entry per PTZ camera, opened on first use, and turns commands, velocities and stored
 * positions into what the camera's protocol needs. Calls go through camera(), which finds or
 * creates the entry, and then to a UVC driver, an HTTP request or a ViscaLink. VISCA sockets live
 * on the outside-fetch thread; datagrams are posted to them and parsed positions are posted back
 * to tookReply, which checks the link number. Entries are dropped by prune when an input or its
 * PTZ settings change, and the next call opens a new one. Success means that a command was handed
 * over, not that a network camera carried it out.
 */
#include "control/ptzmanager.h"

#include "control/backends/devicebackends.h"
#include "control/devices/ptzprotocols.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <algorithm>
#include <cmath>

namespace tolv::control {

namespace {

// Default ports, handed to parseAddress along with the input's address: the first for plain VISCA
// over UDP, the second for VISCA over IP.
constexpr quint16 kViscaUdpPort = 1259;
constexpr quint16 kViscaIpPort = 52381;
// The position inquiry after a command that ends a motion.
constexpr int kInquiryDelayMs = 400;
// A camera that does not answer an HTTP command is given up after this.
constexpr int kHttpTimeoutMs = 5000;

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

// The two protocols share the link and the command bytes; VISCA over IP adds a header and a
// sequence number in sendVisca.
bool isVisca(const QString& protocol)
{
    return protocol == QLatin1String("visca-udp") || protocol == QLatin1String("visca-ip");
}

// Halves go away from zero, so equal steps in opposite directions cancel out: 12.5 gives 13 and
// -12.5 gives -13.
int roundAway(double v)
{
    return static_cast<int>(std::round(v));
}

int signOf(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// NaN and the infinities become 0, which stops the axis instead of driving it; 1.7 becomes 1.0.
double finiteUnit(double v)
{
    return std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
}

// Takes 64 bits so that a caller can add a step to an int zoom without overflow before the result
// is cut to 0 to 16384.
int clampZoom(qint64 z)
{
    return int(std::clamp<qint64>(z, 0, 16384));
}

} // namespace

// Shared by the manager and its links through shared_ptr, so a link that is still reading after
// the manager has gone finds a valid mutex and a null pointer.
struct PtzManager::Replies {
    QMutex mutex;
    PtzManager* manager = nullptr; // null once the manager goes
};

// One VISCA camera's UDP socket on the outside-fetch thread: it sends the
// datagrams the manager posts, in order, and reads every datagram that
// comes there, so that whatever reaches its port costs the GUI thread
// nothing. Only the camera's own replies (its address and port) are read
// on, unwrapped for VISCA over IP and parsed; a position reply's values go
// to the manager, tagged with the link's number.
//
// Threads: made on the GUI thread and moved to the outside-fetch thread
// before its socket opens; from then on everything runs there. The manager
// posts to it and ends it with deleteLater.
class ViscaLink : public QObject {
public:
    // Stores values only. The socket has to wait for open(), because this runs on the GUI thread.
    ViscaLink(const QUuid& input, quint64 id, const QHostAddress& host, quint16 port, bool overIp,
              std::shared_ptr<PtzManager::Replies> replies)
        : input_(input)
        , id_(id)
        , host_(host)
        , port_(port)
        , overIp_(overIp)
        , replies_(std::move(replies))
    {
    }

    // On the outside-fetch thread.
    void open()
    {
        // Created here so that the socket belongs to the thread that reads it; Qt sockets must be
        // used on their own thread.
        socket_ = new QUdpSocket(this);
        const bool v6 = host_.protocol() == QAbstractSocket::IPv6Protocol;
        QHostAddress local = v6 ? QHostAddress(QHostAddress::AnyIPv6) : QHostAddress(QHostAddress::AnyIPv4);
        // For a camera on this computer the socket listens on loopback alone and cannot be reached
        // from the network.
        if (host_.isLoopback())
            local = v6 ? QHostAddress(QHostAddress::LocalHostIPv6) : QHostAddress(QHostAddress::LocalHost);
        // Port 0 lets the system choose a free port, so several links can be open at once.
        socket_->bind(local, 0);
        connect(socket_, &QUdpSocket::readyRead, this, &ViscaLink::read);
    }

    // Does nothing until open() has made the socket. The manager posts open() first, and posted
    // calls run in order, so its datagrams come after it.
    void send(const QByteArray& datagram)
    {
        if (socket_)
            socket_->writeDatagram(datagram, host_, port_);
    }

    // Posts work to the link's thread (any thread).
    static void post(ViscaLink* link, std::function<void(ViscaLink&)> work)
    {
        // The link is the context object: the call runs on its thread, and Qt discards it if the
        // link is deleted first.
        QMetaObject::invokeMethod(link, [link, work = std::move(work)] { work(*link); }, Qt::QueuedConnection);
    }

private:
    void read()
    {
        // Everything waiting is drained, because readyRead is not signalled again while an earlier
        // datagram remains unread.
        while (socket_->hasPendingDatagrams()) {
            // Address and port must both match. The conversion lets an IPv4 camera match when its
            // sender address arrives in IPv4-mapped IPv6 form.
            const QNetworkDatagram datagram = socket_->receiveDatagram();
            // Only the camera itself may change the position its stored inputs recall.
            if (datagram.senderPort() != port_
                || !datagram.senderAddress().isEqual(host_, QHostAddress::ConvertV4MappedToIPv4))
                continue;
            const QByteArray reply = overIp_ ? ptz::viscaOverIpPayload(datagram.data()) : datagram.data();
            int pan = 0;
            int tilt = 0;
            int zoom = 0;
            bool zoomReply = false;
            // A reply carries either zoom or pan and tilt. Anything else, such as a plain
            // acknowledgement, is skipped.
            if (ptz::visca::parseZoomReply(reply, &zoom))
                zoomReply = true;
            else if (!ptz::visca::parsePanTiltReply(reply, &pan, &tilt))
                continue;
            // Held until the call is posted. The manager's destructor takes the same mutex to
            // clear the pointer, so a manager found here cannot be destroyed before invokeMethod
            // returns. Qt discards a call still queued when the manager goes later.
            QMutexLocker lock(&replies_->mutex);
            PtzManager* manager = replies_->manager;
            if (!manager)
                return;
            QMetaObject::invokeMethod(
                manager,
                [manager, input = input_, id = id_, zoomReply, pan, tilt, zoom] {
                    manager->tookReply(input, id, zoomReply, pan, tilt, zoom);
                },
                Qt::QueuedConnection);
        }
    }

    // Set before the link changes threads and constant from then on, so they need no lock.
    const QUuid input_;
    const quint64 id_;
    const QHostAddress host_;
    const quint16 port_;
    const bool overIp_;
    std::shared_ptr<PtzManager::Replies> replies_;
    QUdpSocket* socket_ = nullptr;
};

PtzManager::PtzManager(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , replies_(std::make_shared<Replies>())
{
    // Set before any link exists, so no link can find the pointer still unset.
    replies_->manager = this;
    connect(&engine_, &Engine::inputsChanged, this, &PtzManager::prune);
}

PtzManager::~PtzManager()
{
    {
        // The pointer is cleared before the links are closed, because a link may go on reading on
        // its own thread until its deletion is processed there.
        QMutexLocker lock(&replies_->mutex);
        replies_->manager = nullptr;
    }
    for (Camera& camera : cameras_)
        closeLink(camera);
}

// The link belongs to another thread and must not be deleted directly; deleteLater leaves that to
// its own event loop. Clearing the pointer stops further posts to it.
void PtzManager::closeLink(Camera& camera)
{
    if (camera.link)
        camera.link->deleteLater();
    camera.link = nullptr;
}

// Finds the camera's entry or opens one. The pointer leads into cameras_, so use it at once and do
// not keep it across calls that may add or drop entries. On failure it returns null, fills error
// if given and stores nothing, which means that the next call tries again.
PtzManager::Camera* PtzManager::camera(const QUuid& key, QString* error)
{
    auto failed = [error](const QString& message) -> Camera* {
        if (error)
            *error = message;
        return nullptr;
    };
    // The input and its device type are checked before the stored entry, so a closed input fails
    // even if its entry has not been pruned yet.
    const InputItem* item = engine_.input(key);
    if (!item)
        return failed(QStringLiteral("Input not found."));
    const QString protocol = ptz::protocolOf(item->ptzDevice);
    if (protocol.isEmpty()) {
        if (item->ptzDevice == QLatin1String("None"))
            return failed(QStringLiteral("No PTZ device."));
        return failed(QStringLiteral("PTZ device type \"%1\" is not supported yet.").arg(item->ptzDevice));
    }
    if (auto it = cameras_.find(key); it != cameras_.end())
        return &it.value();

    // Built as a local value and inserted only when every check has passed. Address, device and
    // held are kept as they were at opening, for prune to compare.
    Camera camera;
    camera.device = item->ptzDevice;
    camera.address = item->ptzAddress;
    camera.protocol = protocol;
    camera.held = item->elsewhereOnly;
    if (isVisca(protocol)) {
        const quint16 defaultPort = protocol == QLatin1String("visca-ip") ? kViscaIpPort : kViscaUdpPort;
        if (!ptz::parseAddress(item->ptzAddress, defaultPort, &camera.host, &camera.port))
            return failed(QStringLiteral("PTZ address is not an IP address: %1").arg(item->ptzAddress));
        // A held input's camera is sent nothing at an address of this computer.
        if (camera.held && !platform::net::isElsewhereAddress(camera.host))
            return failed(thisComputerMessage());
        // A fresh number for each link lets tookReply tell replies of this link from late ones of
        // an earlier link for the same input.
        camera.linkId = ++nextLink_;
        auto* link = new ViscaLink(key, camera.linkId, camera.host, camera.port,
                                   protocol == QLatin1String("visca-ip"), replies_);
        // The move comes before the first post, so that open() already runs on the outside-fetch
        // thread.
        link->moveToThread(platform::net::outsideThread());
        ViscaLink::post(link, [](ViscaLink& l) { l.open(); });
        camera.link = link;
    } else if (protocol == QLatin1String("panasonic") || protocol == QLatin1String("sony-cgi")) {
        // HTTP cameras hold no connection; a non-blank address is all that is checked here, and
        // each command makes its own request.
        if (item->ptzAddress.trimmed().isEmpty())
            return failed(QStringLiteral("PTZ address is empty."));
    } else if (protocol == QLatin1String("uvc")) {
        // The device is opened before the entry is stored, so a UVC entry always has an open
        // driver, which then owns the device.
        std::unique_ptr<UvcDevice> device = createUvcDevice();
        if (!device)
            return failed(QStringLiteral("UVC PTZ is not available on this system."));
        if (item->type != InputType::Camera)
            return failed(QStringLiteral("UVC PTZ needs a camera input."));
        QString openError;
        if (!device->open(item->deviceId, item->deviceName, &openError))
            return failed(openError);
        camera.uvc = std::make_shared<UvcPtzDriver>(std::move(device));
    }

    Camera& inserted = cameras_.insert(key, std::move(camera)).value();
    // The camera is asked to restart its sequence count before the first command. The reset uses
    // up a number itself, hence the increment after it.
    if (protocol == QLatin1String("visca-ip") && inserted.link) {
        const QByteArray reset = ptz::viscaOverIpResetSequence(inserted.sequence);
        ViscaLink::post(inserted.link, [reset](ViscaLink& l) { l.send(reset); });
        ++inserted.sequence;
    }
    emit connectionChanged(key);
    return &inserted;
}

// Opens the camera if needed. With a VISCA link it also asks for the position at once, which
// arrives later through tookReply.
FunctionResult PtzManager::connectInput(const QUuid& key)
{
    QString error;
    Camera* cam = camera(key, &error);
    if (!cam)
        return fail(error);
    if (cam->link)
        inquire(*cam);
    return FunctionResult::success();
}

// Tells whether an entry exists. UDP and HTTP cameras are not asked for an answer first, so true
// does not prove that the camera is reachable.
bool PtzManager::isConnected(const QUuid& key) const
{
    return cameras_.contains(key);
}

// Carries out one named function, in any letter case. A negative value stands for the speed stored
// in the input; the branches below each serve one protocol and return, with VISCA last.
FunctionResult PtzManager::command(const QUuid& key, const QString& name, double value)
{
    QString error;
    Camera* cam = camera(key, &error);
    if (!cam)
        return fail(error);
    // Not tested for null, since camera() has just found this input.
    const InputItem* item = engine_.input(key);
    const QString lower = name.toLower();
    double v = value;
    // Written as a negated test so that NaN is caught along with negative values. With value -1
    // and a stored zoom speed of 0.3, "PTZZoomIn" runs at 0.3; focus uses the zoom speed too.
    if (!(v >= 0.0)) {
        const bool zoomOrFocus = lower.startsWith(QLatin1String("ptzzoom")) || lower.startsWith(QLatin1String("ptzfocus"));
        v = zoomOrFocus ? item->ptzZoomSpeed : item->ptzSpeed;
    }
    if (cam->uvc) {
        log(name.toUtf8());
        return cam->uvc->command(name, v);
    }

    ptz::Move move = ptz::Move::Stop;
    const bool isMove = ptz::moveOf(name, &move);
    const QString& protocol = cam->protocol;
    auto is = [&lower](const char* function) { return lower == QLatin1String(function); };
    auto unknown = [&name] { return fail(QStringLiteral("Unknown PTZ function: %1").arg(name)); };

    // Sends nothing: moves and zooms change the stored position directly. A zoom in at 0.25 adds
    // 250, a move at 0.5 steps by 50 for each axis it uses. Other names are logged and succeed
    // without effect.
    if (protocol == QLatin1String("test")) {
        log(name.toUtf8());
        PtzPosition& p = cam->position;
        if (isMove) {
            p.pan += roundAway(v * ptz::panSign(move) * 100);
            p.tilt += roundAway(v * ptz::tiltSign(move) * 100);
            p.valid = true;
        } else if (is("ptzzoomin") || is("ptzzoomout")) {
            const int step = roundAway(v * 1000);
            // The sum is made in 64 bits and then clamped, so repeated zooming stops at the ends
            // of the range.
            p.zoom = clampZoom(qint64(p.zoom) + (is("ptzzoomin") ? step : -step));
            p.valid = true;
        } else if (is("ptzhome")) {
            p.pan = 0;
            p.tilt = 0;
            p.valid = true;
        }
        return FunctionResult::success();
    }

    // Focus functions have no request here and end in the failure below, before anything is sent.
    if (protocol == QLatin1String("sony-cgi")) {
        QUrl url;
        if (isMove)
            url = ptz::sonycgi::moveUrl(cam->address, move, v);
        else if (is("ptzzoomin"))
            url = ptz::sonycgi::zoomUrl(cam->address, 1, v);
        else if (is("ptzzoomout"))
            url = ptz::sonycgi::zoomUrl(cam->address, -1, v);
        else if (is("ptzzoomstop"))
            url = ptz::sonycgi::zoomUrl(cam->address, 0, v);
        else if (is("ptzhome"))
            url = ptz::sonycgi::homeUrl(cam->address);
        else
            return fail(QStringLiteral("%1 is not available for Sony CGI cameras yet.").arg(name));
        sendHttp(*cam, url);
        return FunctionResult::success();
    }

    if (protocol == QLatin1String("panasonic")) {
        QString text;
        // Direction is passed as a sign: 1 for in or far, -1 for out or near, 0 for stop.
        if (isMove)
            text = ptz::panasonic::panTiltCommand(move, v);
        else if (is("ptzzoomin") || is("ptzzoomout") || is("ptzzoomstop"))
            text = ptz::panasonic::zoomCommand(is("ptzzoomin") ? 1 : is("ptzzoomout") ? -1 : 0, v);
        else if (is("ptzfocusfar") || is("ptzfocusnear") || is("ptzfocusstop"))
            text = ptz::panasonic::focusCommand(is("ptzfocusfar") ? 1 : is("ptzfocusnear") ? -1 : 0, v);
        else if (is("ptzfocusauto"))
            text = QStringLiteral("#D11");
        else if (is("ptzfocusmanual"))
            text = QStringLiteral("#D10");
        else if (is("ptzhome"))
            text = ptz::panasonic::homeCommand();
        else
            return unknown();
        sendHttp(*cam, ptz::panasonic::url(cam->address, text));
        return FunctionResult::success();
    }

    // VISCA and VISCA over IP.
    QByteArray bytes;
    // Command bytes are built without any VISCA over IP header; sendVisca adds it where the
    // protocol needs one.
    if (isMove)
        bytes = ptz::visca::panTilt(move, v);
    else if (is("ptzzoomin") || is("ptzzoomout") || is("ptzzoomstop"))
        bytes = ptz::visca::zoom(is("ptzzoomin") ? 1 : is("ptzzoomout") ? -1 : 0, v);
    else if (is("ptzfocusfar") || is("ptzfocusnear") || is("ptzfocusstop"))
        bytes = ptz::visca::focus(is("ptzfocusfar") ? 1 : is("ptzfocusnear") ? -1 : 0, v);
    else if (is("ptzfocusauto") || is("ptzfocusmanual"))
        bytes = ptz::visca::focusMode(is("ptzfocusauto"));
    else if (is("ptzhome"))
        bytes = ptz::visca::home();
    else
        return unknown();
    sendVisca(*cam, bytes, false);
    // A command that ends a motion (a stop, home, zoom, focus) is followed by
    // a position inquiry once the camera has settled.
    if (move == ptz::Move::Stop || lower.endsWith(QLatin1String("stop")) || is("ptzhome")) {
        // The key is captured, not the entry, because the camera may be pruned during the 400 ms;
        // the lookup then finds nothing and no inquiry is sent. With this as context, the timer
        // also ends with the manager.
        QTimer::singleShot(kInquiryDelayMs, this, [this, key] {
            if (auto it = cameras_.find(key); it != cameras_.end())
                inquire(it.value());
        });
    }
    return FunctionResult::success();
}

// Drives all three axes at once, with the sign as direction and the size as speed. VISCA and
// Panasonic take pan and tilt speeds separately; UVC and Sony CGI get the nearest of eight
// directions at the larger speed.
FunctionResult PtzManager::velocity(const QUuid& key, double pan, double tilt, double zoom)
{
    QString error;
    Camera* cam = camera(key, &error);
    if (!cam)
        return fail(error);
    pan = finiteUnit(pan);
    tilt = finiteUnit(tilt);
    zoom = finiteUnit(zoom);

    // Eight directions: an axis counts from 40 % of the larger one.
    const double m = std::max(std::abs(pan), std::abs(tilt));
    // Gives 0 for negative, 1 for idle and 2 for positive. The test for zero matters when both
    // axes rest: m is then 0 and the 40 % test alone would pass.
    auto index = [m](double v) { return (v != 0.0 && std::abs(v) >= 0.4 * m) ? (v < 0 ? 0 : 2) : 1; };
    // Rows run left, none, right for pan and columns down, none, up for tilt. kNames must keep the
    // same order, as one index serves both.
    static constexpr ptz::Move kDirections[] = {
        ptz::Move::DownLeft, ptz::Move::Left,      ptz::Move::UpLeft, ptz::Move::Down,   ptz::Move::Stop,
        ptz::Move::Up,       ptz::Move::DownRight, ptz::Move::Right,  ptz::Move::UpRight,
    };
    static constexpr const char* kNames[] = {
        "PTZMoveDownLeft", "PTZMoveLeft",      "PTZMoveUpLeft", "PTZMoveDown",   "PTZMoveStop",
        "PTZMoveUp",       "PTZMoveDownRight", "PTZMoveRight",  "PTZMoveUpRight",
    };
    // Pan 1.0 with tilt 0.3 gives 2 * 3 + 1 = 7, Right, since 0.3 is under 40 %. Pan -0.5 with
    // tilt 0.5 gives 0 * 3 + 2 = 2, UpLeft. Both at rest give 4, Stop.
    const int direction = index(pan) * 3 + index(tilt);

    const QString& protocol = cam->protocol;
    if (cam->uvc) {
        // Two commands are needed, and if the pan and tilt one fails its answer is returned and
        // the zoom is not tried.
        const FunctionResult moved = cam->uvc->command(QString::fromLatin1(kNames[direction]), m);
        if (!moved.ok)
            return moved;
        const char* zoomName = zoom > 0 ? "PTZZoomIn" : zoom < 0 ? "PTZZoomOut" : "PTZZoomStop";
        return cam->uvc->command(QString::fromLatin1(zoomName), std::abs(zoom));
    }
    if (isVisca(protocol)) {
        // Pan/tilt and zoom are separate VISCA commands. Both are sent even at zero, so releasing
        // one axis stops it while another goes on.
        sendVisca(*cam, ptz::visca::panTiltDrive(pan, tilt), false);
        sendVisca(*cam, ptz::visca::zoom(signOf(zoom), std::abs(zoom)), false);
    } else if (protocol == QLatin1String("panasonic")) {
        sendHttp(*cam, ptz::panasonic::url(cam->address, ptz::panasonic::panTiltSpeeds(pan, tilt)));
        sendHttp(*cam, ptz::panasonic::url(cam->address, ptz::panasonic::zoomCommand(signOf(zoom), std::abs(zoom))));
    } else if (protocol == QLatin1String("test")) {
        PtzPosition& p = cam->position;
        p.valid = true;
        // Each call counts as one step: pan 0.5 adds 50, zoom 0.5 adds 500.
        p.pan += roundAway(pan * 100);
        p.tilt += roundAway(tilt * 100);
        p.zoom = clampZoom(qint64(p.zoom) + roundAway(zoom * 1000));
        log(QByteArrayLiteral("Velocity"));
    } else if (protocol == QLatin1String("sony-cgi")) {
        sendHttp(*cam, ptz::sonycgi::moveUrl(cam->address, kDirections[direction], m));
        sendHttp(*cam, ptz::sonycgi::zoomUrl(cam->address, signOf(zoom), std::abs(zoom)));
    }
    return FunctionResult::success();
}

// Does not open a camera or ask it anything. Without an entry the result is a default position; a
// UVC driver answers for itself, and for the others it is the last position replied, recalled or
// simulated.
PtzPosition PtzManager::position(const QUuid& key) const
{
    const auto it = cameras_.constFind(key);
    if (it == cameras_.cend())
        return PtzPosition{};
    if (it->uvc)
        return it->uvc->position();
    return it->position;
}

// Recalls a stored position. A position not marked valid is refused before the camera is opened.
FunctionResult PtzManager::moveTo(const QUuid& key, const PtzPosition& p)
{
    if (!p.valid)
        return fail(QStringLiteral("The PTZ virtual input has no stored position."));
    QString error;
    Camera* cam = camera(key, &error);
    if (!cam)
        return fail(error);
    if (cam->uvc) {
        const FunctionResult result = cam->uvc->moveTo(p);
        if (result.ok)
            cam->position = p;
        return result;
    }
    const QString& protocol = cam->protocol;
    if (isVisca(protocol)) {
        const InputItem* item = engine_.input(key);
        // Pan and tilt travel at the input's stored speed, while zoom goes out as its own command
        // without a speed.
        sendVisca(*cam, ptz::visca::absolute(p.pan, p.tilt, item->ptzSpeed), false);
        sendVisca(*cam, ptz::visca::zoomDirect(p.zoom), false);
    } else if (protocol == QLatin1String("panasonic")) {
        sendHttp(*cam, ptz::panasonic::url(cam->address, ptz::panasonic::absoluteCommand(p.pan, p.tilt)));
    } else if (protocol == QLatin1String("test")) {
        log(QByteArrayLiteral("MoveTo"));
    } else {
        return fail(QStringLiteral("Stored positions are not available for %1 yet.").arg(cam->device));
    }
    // Position() gives the target from here on, though the camera may still be travelling; a later
    // VISCA reply overwrites it.
    cam->position = p;
    return FunctionResult::success();
}

// Every VISCA command and inquiry passes through here, except the sequence reset that camera()
// posts itself.
void PtzManager::sendVisca(Camera& cam, const QByteArray& bytes, bool inquiry)
{
    if (!cam.link)
        return;
    QByteArray datagram = bytes;
    if (cam.protocol == QLatin1String("visca-ip")) {
        // The header tells inquiries from commands and carries the sequence number, which goes up
        // by one per datagram, so both kinds share one count.
        datagram = ptz::viscaOverIp(bytes, cam.sequence, inquiry ? ptz::kViscaInquiry : ptz::kViscaCommand);
        ++cam.sequence;
    }
    // The datagram is captured by value, as it is sent later on the other thread.
    ViscaLink::post(cam.link, [datagram](ViscaLink& l) { l.send(datagram); });
    log(datagram);
}

// Sends the request and returns without waiting. The result handlers are empty, so a refused or
// timed-out request is not reported to the caller.
void PtzManager::sendHttp(const Camera& cam, const QUrl& url)
{
    log(url.toString(QUrl::FullyEncoded).toUtf8());
    // The answer is read on the outside-fetch thread, at most its first
    // 64 KiB, and dropped there.
    platform::net::OutsideLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.cutAtMax = true;
    limits.timeoutMs = kHttpTimeoutMs;
    // The two ways differ in where the request may go: a held input's camera gets no redirects and
    // only addresses outside this computer.
    if (cam.held) {
        // The camera's name is looked up once and judged there, and the
        // command sent to the address judged (platform/net/outsidefetch.h).
        limits.maxRedirects = 0;
        limits.elsewhereOnly = true;
        platform::net::fetchOutside({url, {}}, limits, this, [](const platform::net::OutsideResult&) {});
        return;
    }
    // The operator's own camera, at whatever address the operator gave.
    limits.noLessSafeRedirects = true;
    platform::net::fetchOwnAddress({url, {}}, limits, this, [](const platform::net::OutsideResult&) {});
}

// Position takes two questions, and their replies arrive separately, each updating its own part in
// tookReply.
void PtzManager::inquire(Camera& cam)
{
    sendVisca(cam, ptz::visca::panTiltInquiry(), true);
    sendVisca(cam, ptz::visca::zoomInquiry(), true);
}

// Runs on the GUI thread, queued by a link, so the entry may have changed since the reply was
// read.
void PtzManager::tookReply(const QUuid& key, quint64 linkId, bool zoomReply, int pan, int tilt, int zoom)
{
    const auto it = cameras_.find(key);
    // A reply of a link since closed (the camera changed or went) is no one's.
    if (it == cameras_.end() || !it->link || it->linkId != linkId)
        return;
    Camera& cam = it.value();
    // Only the values this reply carried are stored; the others arrive as zeros and would
    // overwrite good ones.
    if (zoomReply) {
        cam.position.zoom = zoom;
    } else {
        cam.position.pan = pan;
        cam.position.tilt = tilt;
    }
    cam.position.valid = true;
}

void PtzManager::log(const QByteArray& bytes)
{
    // Appending first and then trimming from the front keeps the newest kLogCap entries.
    log_.append(bytes);
    while (log_.size() > kLogCap)
        log_.removeFirst();
}

// Runs whenever the engine's inputs change. An entry survives only if its input still exists with
// the same device, address and held state; otherwise it is closed, and the next call opens the
// camera with the new settings.
void PtzManager::prune()
{
    QList<QUuid> dropped;
    for (auto it = cameras_.begin(); it != cameras_.end();) {
        const InputItem* item = engine_.input(it.key());
        if (item && item->ptzDevice == it->device && item->ptzAddress == it->address && item->elsewhereOnly == it->held) {
            ++it;
            continue;
        }
        closeLink(it.value());
        dropped.append(it.key());
        // Erase returns the next entry, which is why the loop header does not advance the
        // iterator.
        it = cameras_.erase(it);
    }
    // Signalled after the loop because a receiver may call back into the manager and change
    // cameras_, which could invalidate the iterator.
    for (const QUuid& key : dropped)
        emit connectionChanged(key);
}

} // namespace tolv::control

#include "moc_ptzmanager.cpp"
