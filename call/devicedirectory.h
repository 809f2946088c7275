#pragma once
// tolv::call::DeviceDirectory: the paired phones and computers as one view
// per device, built on the relay client.
//
// Stand-in: this build has no device directory yet. Nobody watches it, it
// knows no device and probes none.
//
// Threads: GUI thread only.

#include <QObject>
#include <QSet>
#include <QString>

namespace tolv::call {

class RelayClient;

class DeviceDirectory : public QObject {
    Q_OBJECT

public:
    // Built on the relay client, whose device records it will merge.
    explicit DeviceDirectory(RelayClient* relay, QObject* parent = nullptr);
    ~DeviceDirectory() override;

    // Whether any window watches the directory.
    bool watching() const { return false; }
    // The devices to probe for a LAN address even when nobody watches.
    void setAlwaysProbe(const QSet<QString>& devices) { alwaysProbe_ = devices; }

signals:
    void watchingChanged(bool watching);
    void changed();

private:
    QSet<QString> alwaysProbe_;
};

} // namespace tolv::call
