/*
 * Finds a USB camera's video node through sysfs and drives its pan, tilt, zoom and focus with V4L2
 * control ioctls. open() has to succeed first: it resolves the node with findNode(), keeps the
 * descriptor in fd_ and asks the driver for the range of each axis. read(), write() and setAuto()
 * then work on that descriptor and return false while none is open. The axis numbers 0 to 3 index
 * kControls, writeOnly_ and written_ alike, so the order must stay the same in all of them.
 */
#include "control/backends/uvc_v4l2.h"

#include "platform/files.h"

#include <QtCore/QCollator>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tolv::control {

namespace {

QString notFound()
{
    return QCoreApplication::translate("UvcPtz", "UVC 카메라를 찾을 수 없습니다 (USB 카메라가 아니거나 연결되어 있지 않음)");
}

// The V4L2 control of each axis: pan, tilt, zoom, focus.
constexpr quint32 kControls[4] = {V4L2_CID_PAN_ABSOLUTE, V4L2_CID_TILT_ABSOLUTE, V4L2_CID_ZOOM_ABSOLUTE,
                                  V4L2_CID_FOCUS_ABSOLUTE};

// Repeats the ioctl while a signal interrupts it, so callers see a negative result just for real
// failures, with errno still set by the last attempt.
int xioctl(int fd, unsigned long request, void* arg)
{
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r < 0 && errno == EINTR);
    return r;
}

// A short sysfs attribute, trimmed; empty when missing.
QString attribute(const QString& path)
{
    QByteArray bytes;
    if (!platform::files::readRegular(path, 4096, &bytes))
        return {};
    return QString::fromUtf8(bytes).trimmed();
}

// Whether the control exists and is enabled; fills its range.
bool query(int fd, quint32 id, qint32* min, qint32* max, qint32* step, qint32* def, quint32* flags)
{
    // Zeroed first, because the kernel expects the reserved fields of its structures to be clear.
    // The outputs are written after the check, so a false result leaves the caller's values as
    // they were.
    v4l2_queryctrl q{};
    q.id = id;
    if (xioctl(fd, VIDIOC_QUERYCTRL, &q) < 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED))
        return false;
    *min = q.minimum;
    *max = q.maximum;
    *step = q.step;
    *def = q.default_value;
    *flags = q.flags;
    return true;
}

} // namespace

std::unique_ptr<UvcDevice> createUvcDevice()
{
    return std::make_unique<V4l2Uvc>();
}

V4l2Uvc::V4l2Uvc(QString sysRoot, QString devRoot) : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

V4l2Uvc::~V4l2Uvc()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString V4l2Uvc::findNode(const QString& deviceId, const QString& deviceName) const
{
    // A node path is taken only when it is one of the system's video nodes.
    const QString devPrefix = QDir::cleanPath(devRoot_) + QStringLiteral("/video");
    // An id that begins with a slash but fails the prefix or existence test is not an error here;
    // the search goes on and may still match by name.
    if (deviceId.startsWith(QLatin1Char('/'))) {
        const QString path = QDir::cleanPath(deviceId);
        if (path.startsWith(devPrefix) && QFileInfo::exists(path))
            return path;
    }

    quint32 location = 0;
    quint16 vendor = 0;
    quint16 product = 0;
    const bool haveId = uvc::req::parseCameraId(deviceId, &location, &vendor, &product);
    const QString classDir = sysRoot_ + QStringLiteral("/class/video4linux");
    QStringList entries = QDir(classDir).entryList({QStringLiteral("video*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    // Numeric order puts video2 before video10, where plain text order would put it after. The
    // first match wins, so the order decides which node a camera with several gets.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(entries.begin(), entries.end(), numeric);

    QString byName;
    for (const QString& entry : entries) {
        const QString dir = classDir + QLatin1Char('/') + entry;
        // A UVC camera has a capture node (index 0) and a metadata node.
        const QString index = attribute(dir + QStringLiteral("/index"));
        // A missing index attribute reads as empty and lets the node through; another number than
        // 0 rules it out.
        if (!index.isEmpty() && index != QLatin1String("0"))
            continue;
        // Drops the five letters of "video" and keeps the number: entry "video2" gives
        // "/dev/video2" under the default root.
        const QString node = devPrefix + entry.mid(5);
        // "device" is the USB interface; its parent folder is the USB device.
        const QString usb = QFileInfo(QFileInfo(dir + QStringLiteral("/device")).canonicalFilePath()).path();
        if (haveId) {
            bool okVendor = false;
            bool okProduct = false;
            const uint v = attribute(usb + QStringLiteral("/idVendor")).toUInt(&okVendor, 16);
            const uint p = attribute(usb + QStringLiteral("/idProduct")).toUInt(&okProduct, 16);
            // A vendor and product match ends the search at once, even when an earlier node
            // already matched by name. The name match is just remembered in byName and used after
            // all nodes were tried.
            if (okVendor && okProduct && v == vendor && p == product)
                return node;
        }
        // The first name match is kept. An empty device name is skipped, since it would equal the
        // empty text of a missing attribute and pick an unrelated camera.
        if (byName.isEmpty() && !deviceName.isEmpty()) {
            const QString usbProduct = attribute(usb + QStringLiteral("/product"));
            const QString v4l2Name = attribute(dir + QStringLiteral("/name"));
            if (usbProduct.compare(deviceName, Qt::CaseInsensitive) == 0
                || v4l2Name.compare(deviceName, Qt::CaseInsensitive) == 0)
                byName = node;
        }
    }
    return byName;
}

bool V4l2Uvc::open(const QString& deviceId, const QString& deviceName, QString* error)
{
    // Common exit once a node was found: closes the descriptor and clears the ranges, so a failed
    // open leaves the object as if never opened. The texts arrive marked with QT_TRANSLATE_NOOP
    // and are translated here at run time.
    auto fail = [this, error](const char* text) {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        ranges_ = uvc::Ranges{};
        if (error)
            *error = QCoreApplication::translate("UvcPtz", text);
        return false;
    };
    // Reopening drops the previous camera before the search, so after a failure neither its
    // descriptor nor its ranges remain.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ranges_ = uvc::Ranges{};
    const QString node = findNode(deviceId, deviceName);
    if (node.isEmpty()) {
        if (error)
            *error = notFound();
        return false;
    }
    // Close-on-exec keeps the descriptor out of child processes, which would otherwise hold the
    // camera open after this object closed it.
    fd_ = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return fail(QT_TRANSLATE_NOOP("UvcPtz", "UVC 카메라의 USB 장치를 열 수 없습니다"));

    uvc::Axis* axes[4] = {&ranges_.pan, &ranges_.tilt, &ranges_.zoom, &ranges_.focus};
    bool anyControl = false;
    for (int i = 0; i < 4; ++i) {
        qint32 min = 0, max = 0, step = 0, def = 0;
        quint32 flags = 0;
        // A missing control is no failure by itself: the axis keeps the default range set above
        // and the loop tries the next one.
        if (!query(fd_, kControls[i], &min, &max, &step, &def, &flags))
            continue;
        anyControl = true;
        axes[i]->min = min;
        axes[i]->max = max;
        // A resolution of at least 1 keeps later step arithmetic away from zero: a reported step
        // of 0 becomes 1, a step of 3600 stays.
        axes[i]->res = step < 2 ? 1 : step;
        axes[i]->def = def;
        writeOnly_[i] = flags & V4L2_CTRL_FLAG_WRITE_ONLY;
        // Until the first write, read() answers with this default for a control that cannot be
        // read back.
        written_[i] = def;
    }
    qint32 min = 0, max = 0, step = 0, def = 0;
    quint32 flags = 0;
    // Autofocus is a separate switch in V4L2, so it is asked for apart from the four axes; its
    // range is not needed, just its presence.
    if (query(fd_, V4L2_CID_FOCUS_AUTO, &min, &max, &step, &def, &flags)) {
        anyControl = true;
        ranges_.focus.autoSupported = true;
    }
    if (!anyControl)
        return fail(QT_TRANSLATE_NOOP("UvcPtz", "이 카메라에는 UVC 카메라 제어(팬·틸트·줌)가 없습니다"));
    // Focus alone is not enough: a camera that offers focus or autofocus but none of the three
    // movement axes is refused with its own message.
    if (!ranges_.pan.usable() && !ranges_.tilt.usable() && !ranges_.zoom.usable())
        return fail(QT_TRANSLATE_NOOP("UvcPtz", "이 카메라는 팬·틸트·줌을 지원하지 않습니다"));
    return true;
}

bool V4l2Uvc::read(int axis, qint64* value)
{
    if (fd_ < 0 || axis < 0 || axis > 3)
        return false;
    // The driver cannot return a write-only control, so the remembered value stands in for it and
    // no ioctl is made.
    if (writeOnly_[axis]) {
        *value = written_[axis];
        return true;
    }
    v4l2_control c{};
    c.id = kControls[axis];
    if (xioctl(fd_, VIDIOC_G_CTRL, &c) < 0)
        return false;
    *value = c.value;
    return true;
}

bool V4l2Uvc::write(int axis, qint64 value)
{
    if (fd_ < 0 || axis < 0 || axis > 3)
        return false;
    v4l2_control c{};
    c.id = kControls[axis];
    // V4L2 control values are 32 bits wide. Clamping before the cast turns 3000000000 into
    // 2147483647, where the cast alone would give a negative number.
    c.value = qint32(std::clamp<qint64>(value, INT32_MIN, INT32_MAX));
    if (xioctl(fd_, VIDIOC_S_CTRL, &c) < 0)
        return false;
    // Recorded after the driver accepted the value, so a refused write does not change what read()
    // reports for a write-only axis.
    written_[axis] = c.value;
    return true;
}

// Focus is the one axis with an automatic mode; other axes, or a camera where open() found no
// autofocus control, get false without an ioctl.
bool V4l2Uvc::setAuto(int axis, bool on)
{
    if (fd_ < 0 || axis != uvc::Focus || !ranges_.focus.autoSupported)
        return false;
    v4l2_control c{};
    c.id = V4L2_CID_FOCUS_AUTO;
    c.value = on ? 1 : 0;
    return xioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
}

} // namespace tolv::control
