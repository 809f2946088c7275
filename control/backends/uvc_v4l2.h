#pragma once
// The Linux UVC device: the camera's controls through its V4L2 capture node
// (the kernel's uvcvideo driver holds the USB interface, so the camera
// terminal is reached through V4L2's camera controls rather than raw class
// requests). The node is the capture device id itself when it names one
// ("/dev/video0"), otherwise the first capture node of the USB device whose
// vendor and product a "0x..." camera id carries, otherwise the first whose
// USB product or V4L2 name equals the capture device's name.
//
// Threads: GUI thread only.

#include "control/devices/uvc.h"

#include <QtCore/QString>

namespace tolv::control {

class V4l2Uvc final : public UvcDevice {
public:
    // The roots are "/sys" and "/dev" on the system; tests give a tree of their own.
    explicit V4l2Uvc(QString sysRoot = QStringLiteral("/sys"), QString devRoot = QStringLiteral("/dev"));
    ~V4l2Uvc() override;

    bool open(const QString& deviceId, const QString& deviceName, QString* error) override;
    uvc::Ranges ranges() const override { return ranges_; }
    bool read(int axis, qint64* value) override;
    bool write(int axis, qint64 value) override;
    bool setAuto(int axis, bool on) override;

    // The V4L2 node of a capture device, or empty when none matches.
    QString findNode(const QString& deviceId, const QString& deviceName) const;

private:
    QString sysRoot_;
    QString devRoot_;
    int fd_ = -1;
    uvc::Ranges ranges_;
    // Per axis: the control can only be written (its value is then the one
    // last written, from the default on).
    bool writeOnly_[4] = {};
    qint64 written_[4] = {};
};

} // namespace tolv::control
