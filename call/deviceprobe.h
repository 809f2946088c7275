#pragma once
// tolv::call::DeviceProbe: can this computer reach a paired device directly
// on the local network? It opens TCP connections to up to four of the
// device's private IPv4 addresses at once and waits for the device to greet
// one of them with "ZEVOPROBE1 " + the probe id + a line feed. The probe
// itself never sends anything. The first correct greeting reports
// `reached` and then `finished(true)`; the deadline or the failure of every
// address reports `finished(false)`.
//
// Threads: GUI thread only; the sockets and timers are children of the
// probe and report through its event loop.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpSocket;
class QTimer;

namespace tolv::call {

// How a paired device is reached (stored as a 32-bit integer).
enum class DeviceReach : int { Unknown = 0, Probing = 1, Local = 2, External = 3 };

// "unknown", "probing", "local", "external"; empty for any other value.
QString reachName(DeviceReach reach);

class DeviceProbe : public QObject {
    Q_OBJECT

public:
    explicit DeviceProbe(QObject* parent = nullptr);
    // Cancels every pending probe without a signal.
    ~DeviceProbe() override;

    // An IPv4 address text in 10/8, 172.16/12, 192.168/16 or 169.254/16;
    // 127/8 only while the loopback switch is on.
    static bool privateIPv4(const QString& address);
    // The process-wide loopback switch (off at start).
    static void allowLoopbackForTests(bool allow);

    // Starts a probe under the key `id`, ending an earlier one of the same
    // key silently. A probe that cannot start (port outside 1024..65535, no
    // private address, a probe id shorter than 8) reports finished(false)
    // through the event loop, never from inside this call.
    void probe(const QString& id, const QStringList& addresses, int port, const QString& probeId, int timeoutMs);
    // Ends the pending probe of `id` without a signal.
    void cancel(const QString& id);
    // Ends the pending probe of `id` and reports finished(id, ok).
    void finish(const QString& id, bool ok);
    // Gives up one socket of a pending probe; the last one failing ends it.
    void socketDone(const QString& id, QTcpSocket* socket);

signals:
    // The greeting arrived on `address`, as it stood in the probe's list.
    void reached(const QString& id, const QString& address);
    void finished(const QString& id, bool ok);

private:
    struct Pending {
        QList<QTcpSocket*> sockets;
        QTimer* timer = nullptr;
        QString probeId;
    };
    void check(const QString& id, QTcpSocket* socket, const QByteArray& expected, const QString& address);
    void release(QTcpSocket* socket);

    QHash<QString, Pending> pending_;
};

} // namespace tolv::call
