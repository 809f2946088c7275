#pragma once
// What the start-up uses of the video calls: the call service and the
// loop-back test guest as stand-ins until the calls land (no guest page is
// served, so no input has a guest link and no guest starts). The relay's
// self-signed rule is tolv::call::relayAllowsSelfSigned (call/calllinks.h);
// new tokens are tolv::call::newToken (engine/model/callsettings.h).
//
// Threads: the service and the guest live on the GUI thread.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;

namespace media {
class AudioEngine;
}

namespace call {

class CallService : public QObject {
    Q_OBJECT

public:
    CallService(Engine& engine, MediaCache& cache, media::AudioEngine& audio, OutputFrames& frames,
                QObject* parent = nullptr);
    ~CallService() override;

    // Starts the guest server; none exists in this build, so it fails with a
    // message that says so.
    bool start(QString* error = nullptr);
    // No guest page is served yet: every link is empty.
    QString guestLink(const QUuid& key) const;
    // The setting call/relay as of the last transport update.
    bool relay() const { return relay_; }

private:
    bool relay_ = false;
};

class CallTestGuest : public QObject {
    Q_OBJECT

public:
    explicit CallTestGuest(QObject* parent = nullptr);
    ~CallTestGuest() override;

    void start(const QString& address, QSize pictureSize, bool allowSelfSigned);
    double fps() const { return 0.0; }
    QImage lastFrame() const { return QImage(); }
    QString statsJson() const { return QStringLiteral("{}"); }
};

} // namespace call
} // namespace tolv
