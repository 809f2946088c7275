/*
 * Keeps a receive link to one sender alive: OmtReceiver is the side its owner calls, and
 * ReceiverNet is the worker that holds the sockets and timers on the network thread. start posts
 * begin to the worker, which gathers candidate hosts, tries them in turn and, when they run out or
 * a link breaks, waits and gathers afresh. Bytes pass from a socket through its FrameReader to the
 * metadata, audio and video handlers, and on into the sinks, signals and statistics. The two sides
 * share the values under mutex_ and the atomic connected_, while the setters reach the worker as
 * queued calls. stop has the worker halt on its own thread before that thread ends and both are
 * deleted.
 */
#include "omt/omtreceiver.h"

#include "omt/omtdiscovery.h"
#include "omt/vmxcodec.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <utility>
#include <vector>

namespace tolv::omt {

// The network side of one receiver, on the receiver's thread: finds the
// sender, keeps the link of one or two connections, reads and decodes, and
// sends the receiver's control messages.
class ReceiverNet final : public QObject {
public:
    explicit ReceiverNet(OmtReceiver* owner)
        : owner_(owner)
    {
    }

    void begin(const ReceiverOptions& options);
    void halt();
    void setTally(const Tally& tally);
    void setQuality(Quality quality);
    void setPreview(bool preview);

private:
    // The values index sockets_ and readers_, so they must stay 0 and 1.
    enum Kind { VideoLink = 0, AudioLink = 1 };

    void resolveAndConnect();
    void holdNextHost();
    void tryNextAddress();
    void openConnection(Kind kind);
    void onConnected(Kind kind);
    void onReadyRead(Kind kind);
    void onConnectionLost(QTcpSocket* socket);
    void dropConnections();
    void waitToRetry();
    void sendControl(QTcpSocket* socket, const QString& text);
    // The video connection, else the audio connection.
    QTcpSocket* controlSocket() const { return sockets_[VideoLink] ? sockets_[VideoLink] : sockets_[AudioLink]; }
    void handleMetadata(const QString& text);
    void handleAudio(const FrameReader::Frame& frame);
    void handleVideo(const FrameReader::Frame& frame);
    void setStatus(const QString& status);
    void setConnected(bool connected);

    // Outlives the worker, because stop deletes the worker first. Its sinks are read here without
    // the lock.
    OmtReceiver* owner_;
    ReceiverOptions options_;
    QTimer* retryTimer_ = nullptr;
    QTimer* connectTimer_ = nullptr;
    // A null slot means that link is not wanted or has been dropped.
    QTcpSocket* sockets_[2] = {nullptr, nullptr};
    FrameReader readers_[2];
    FrameReader::Frame frame_; // the frame being taken
    FrameReader::Frame newest_; // the newest video frame of a read
    VmxDecoder decoder_;
    std::vector<float> samples_;
    QStringList hosts_;
    QStringList unjudged_; // a held receiver's hosts not yet looked up
    int lookUp_ = -1; // the running look-up of one of them
    // Index in hosts_ of the host to try next; host_ is the one being tried now.
    qsizetype next_ = 0;
    QString host_;
    quint16 port_ = 0;
    // Empty until the owner sets a tally, and until then none is sent on connecting. It outlasts
    // reconnects.
    std::optional<Tally> tally_;
    QString status_;
    bool stopped_ = false;
    bool vmxReported_ = false;
};

// The timers are made here and not in the constructor, which runs on the owner's thread: a QTimer
// must be started and stopped on the thread it lives on.
void ReceiverNet::begin(const ReceiverOptions& options)
{
    options_ = options;
    // Precise, so that neither delay ends before its floor.
    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    retryTimer_->setTimerType(Qt::PreciseTimer);
    connect(retryTimer_, &QTimer::timeout, this, &ReceiverNet::resolveAndConnect);
    connectTimer_ = new QTimer(this);
    connectTimer_->setSingleShot(true);
    connectTimer_->setTimerType(Qt::PreciseTimer);
    connect(connectTimer_, &QTimer::timeout, this, &ReceiverNet::tryNextAddress);
    resolveAndConnect();
}

void ReceiverNet::halt()
{
    // Set first, so that steps already queued, such as the deferred tryNextAddress, see it and
    // return instead of touching the deleted timers.
    stopped_ = true;
    platform::net::abortHostLookUp(std::exchange(lookUp_, -1));
    delete retryTimer_;
    retryTimer_ = nullptr;
    delete connectTimer_;
    connectTimer_ = nullptr;
    dropConnections();
    setConnected(false);
}

void ReceiverNet::setStatus(const QString& status)
{
    if (status == status_)
        return;
    status_ = status;
    emit owner_->statusChanged(status);
}

void ReceiverNet::setConnected(bool connected)
{
    // exchange returns the previous value, so the signal goes out only on a real change; halting a
    // link that never came up emits nothing.
    if (owner_->connected_.exchange(connected) != connected)
        emit owner_->connectedChanged(connected);
}

void ReceiverNet::waitToRetry()
{
    // Starting a running timer restarts it, so at most one attempt is pending. A retryMs of 0
    // waits 100 ms.
    if (!stopped_)
        retryTimer_->start(qMax(options_.retryMs, kMinRetryMs));
}

// Starts a whole attempt from nothing. The endpoint is worked out again each time, so a sender
// that came back at another address or port is found.
void ReceiverNet::resolveAndConnect()
{
    if (stopped_)
        return;
    dropConnections();
    platform::net::abortHostLookUp(std::exchange(lookUp_, -1));
    hosts_.clear();
    port_ = 0;

    QStringList endpointHosts;
    quint16 endpointPort = 0;
    QString urlHost;
    SourceInfo found;
    // The device's published endpoint goes first. Without one the source decides, as an address or
    // else as a discovery name; with no source either, the receiver waits for the device.
    if (!options_.device.isEmpty()
        && OmtDiscovery::instance()->deviceEndpoint(options_.device, &endpointHosts, &endpointPort)
        && endpointPort != 0 && !endpointHosts.isEmpty()) {
        hosts_ = endpointHosts;
        port_ = endpointPort;
    } else if (options_.source.isEmpty()) {
        setStatus(QStringLiteral("waiting for device %1 to send").arg(options_.device));
        waitToRetry();
        return;
    } else if (parseUrl(options_.source, &urlHost, &port_)) {
        hosts_ = {urlHost};
    } else if (!OmtDiscovery::instance()->lookup(options_.source, &found)) {
        setStatus(QStringLiteral("waiting for %1 on the network").arg(options_.source));
        waitToRetry();
        return;
    } else {
        // A sender of another process on this machine is nearest over loopback.
        if (!options_.elsewhereOnly && !found.local && found.machine.compare(machineName(), Qt::CaseInsensitive) == 0)
            hosts_.append(QStringLiteral("127.0.0.1"));
        for (const QHostAddress& address : std::as_const(found.addresses)) {
            // Comparing the text form keeps an address that is already listed, the loopback one
            // included, from being tried twice.
            const QString text = address.toString();
            if (!hosts_.contains(text))
                hosts_.append(text);
        }
        // The host name is a last resort, used only when neither loopback nor an address was
        // listed.
        if (hosts_.isEmpty() && !found.host.isEmpty())
            hosts_.append(found.host);
        port_ = found.port;
    }
    if (options_.elsewhereOnly) {
        // Empties hosts_, which holdNextHost refills with judged addresses only; an unjudged host
        // must never reach tryNextAddress in this mode.
        unjudged_ = std::exchange(hosts_, QStringList());
        holdNextHost();
        return;
    }
    next_ = 0;
    tryNextAddress();
}

// Works through unjudged_ one look-up at a time, each result calling this method again. Once the
// list is empty, connecting starts with what was collected in hosts_.
void ReceiverNet::holdNextHost()
{
    if (stopped_)
        return;
    if (unjudged_.isEmpty()) {
        if (hosts_.isEmpty()) {
            setStatus(QStringLiteral("cannot reach %1: it leads to this computer or is not found").arg(options_.source));
            waitToRetry();
            return;
        }
        next_ = 0;
        tryNextAddress();
        return;
    }
    const QString host = unjudged_.takeFirst();
    lookUp_ = platform::net::lookUpHost(host, this, [this](const QList<QHostAddress>& addresses) {
        // Cleared first, so that a later abort does not name a look-up that has already finished.
        lookUp_ = -1;
        // A host is tried only when every address it has lies elsewhere,
        // and then at exactly those addresses.
        const bool elsewhere = platform::net::allElsewhere(addresses);
        // With two addresses of which one is this computer's, neither is added. A look-up that
        // found nothing adds nothing.
        for (const QHostAddress& address : addresses) {
            if (elsewhere && !hosts_.contains(address.toString()))
                hosts_.append(address.toString());
        }
        holdNextHost();
    });
}

// Reached for the first host, after a failed set-up and when connectTimer_ runs out. With two
// hosts, next_ goes 0, 1, 2; the third call finds none left and falls back to the retry delay.
void ReceiverNet::tryNextAddress()
{
    connectTimer_->stop();
    dropConnections();
    if (next_ >= hosts_.size()) {
        setStatus(QStringLiteral("cannot reach %1").arg(options_.source));
        waitToRetry();
        return;
    }
    host_ = hosts_.at(next_++);
    // With neither video nor audio wanted, this link is still opened and carries metadata alone.
    if (options_.video || !options_.audio)
        openConnection(VideoLink);
    if (options_.audio)
        openConnection(AudioLink);
    // One time limit covers both connections: it is stopped only when each opened socket is
    // connected.
    connectTimer_->start(qMax(options_.connectTimeoutMs, kMinConnectTimeoutMs));
    setStatus(QStringLiteral("connecting to %1:%2").arg(host_, QString::number(port_)));
}

void ReceiverNet::openConnection(Kind kind)
{
    auto* socket = new QTcpSocket(this);
    socket->setReadBufferSize(0);
    sockets_[kind] = socket;
    connect(socket, &QTcpSocket::connected, this, [this, kind] { onConnected(kind); });
    connect(socket, &QTcpSocket::readyRead, this, [this, kind] { onReadyRead(kind); });
    // Captures the socket and not the kind, so that onConnectionLost can tell a current socket
    // from one already replaced.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onConnectionLost(socket); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { onConnectionLost(socket); });
    socket->connectToHost(host_, port_, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

// Text for a socket that is not yet connected is dropped, not queued. Tally and quality are not
// lost by this, since the setters store them and onConnected sends the stored values.
void ReceiverNet::sendControl(QTcpSocket* socket, const QString& text)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(encodeMetadataFrame(text, 0));
}

void ReceiverNet::onConnected(Kind kind)
{
    QTcpSocket* socket = sockets_[kind];
    if (!socket)
        return;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // Asks whether a video link is in use, not whether it is up. So an audio link that connects
    // first still leaves metadata and tally to the video link.
    const bool videoLink = sockets_[VideoLink] != nullptr;
    if (kind == VideoLink) {
        sendControl(socket, QLatin1String(cmd::SubscribeMetadata));
        if (options_.preview)
            sendControl(socket, QLatin1String(cmd::PreviewOn));
        if (options_.video) {
            sendControl(socket, QLatin1String(cmd::SubscribeVideo));
            sendControl(socket, qualityCommand(options_.quality));
        }
        if (tally_)
            sendControl(socket, tallyCommand(*tally_));
    } else {
        if (!videoLink)
            sendControl(socket, QLatin1String(cmd::SubscribeMetadata));
        sendControl(socket, QLatin1String(cmd::SubscribeAudio));
        if (!videoLink && tally_)
            sendControl(socket, tallyCommand(*tally_));
    }

    // The link counts as connected only when every opened socket is; the first of two to connect
    // returns here and the second goes on.
    for (QTcpSocket* open : sockets_) {
        if (open && open->state() != QAbstractSocket::ConnectedState)
            return;
    }
    connectTimer_->stop();
    {
        QMutexLocker lock(&owner_->mutex_);
        owner_->peer_ = QStringLiteral("%1:%2").arg(host_, QString::number(port_));
        ++owner_->stats_.connects;
    }
    setStatus(QStringLiteral("connected to %1 at %2:%3").arg(options_.source, host_, QString::number(port_)));
    setConnected(true);
}

// Takes everything that has arrived and cuts it into frames. Sound and metadata are handled in
// order as they come out, while video waits until the loop ends; an unfinished frame stays in the
// reader for the next read.
void ReceiverNet::onReadyRead(Kind kind)
{
    QTcpSocket* socket = sockets_[kind];
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    {
        QMutexLocker lock(&owner_->mutex_);
        owner_->stats_.bytesReceived += bytes.size();
    }
    FrameReader& reader = readers_[kind];
    reader.feed(bytes.constData(), bytes.size());
    bool haveVideo = false;
    qint64 dropped = 0;
    while (reader.next(&frame_)) {
        switch (FrameType(frame_.type)) {
        case FrameType::Metadata:
            // Only the connection that subscribed to metadata hears every
            // change; what the other one got at connecting may be stale.
            if (kind == VideoLink || !sockets_[VideoLink])
                handleMetadata(metadataText(frame_.data));
            break;
        case FrameType::Audio:
            handleAudio(frame_);
            break;
        case FrameType::Video:
            // Three video frames in one read give dropped = 2, and only the third is decoded.
            if (haveVideo)
                ++dropped;
            haveVideo = true;
            // Swapping hands the payload over without copying it; the older frame's contents land
            // in frame_, which serves as the target of the next call.
            std::swap(newest_, frame_);
            break;
        }
    }
    if (dropped) {
        QMutexLocker lock(&owner_->mutex_);
        owner_->stats_.droppedFrames += dropped;
    }
    // Sound and metadata ahead of the bad header have been handled by now, but a waiting picture
    // is not decoded. Losing the connection also clears the reader, which would otherwise stay
    // broken.
    if (!reader.error.isEmpty()) {
        setStatus(QStringLiteral("protocol error: %1").arg(reader.error));
        onConnectionLost(socket);
        return;
    }
    if (haveVideo)
        handleVideo(newest_);
}

void ReceiverNet::handleMetadata(const QString& text)
{
    Tally tally;
    SenderInfo info;
    if (parseTally(text, &tally)) {
        bool changed = false;
        {
            QMutexLocker lock(&owner_->mutex_);
            // An empty optional differs from any tally, so the first one after start is signalled
            // even if both its flags are off. A repeat after a reconnect is not, as the value is
            // kept.
            changed = owner_->senderTally_ != tally;
            owner_->senderTally_ = tally;
        }
        // Emitted after the lock is released: a directly connected slot may call senderTally(),
        // and mutex_ is not recursive.
        if (changed)
            emit owner_->senderTallyChanged(tally.preview, tally.program);
    } else if (parseSenderInfo(text, &info)) {
        {
            QMutexLocker lock(&owner_->mutex_);
            owner_->senderInfo_ = info;
        }
        emit owner_->senderInfoChanged();
    }
}

// Frames of another codec, or that decodeFpa1 refuses, are skipped without being counted.
void ReceiverNet::handleAudio(const FrameReader::Frame& frame)
{
    const AudioHeader& audio = frame.audio;
    if (audio.codec != kCodecFpa1
        || !decodeFpa1(frame.data, audio.channels, audio.samplesPerChannel, audio.activeChannels, &samples_))
        return;
    {
        QMutexLocker lock(&owner_->mutex_);
        ++owner_->stats_.audioFrames;
    }
    // samples_ is reused for the next frame, so the pointer is good only during the call. With 2
    // channels of 480 samples, the second channel starts at index 480.
    if (owner_->audioSink_)
        owner_->audioSink_(samples_.data(), audio.channels, audio.samplesPerChannel, audio.sampleRate,
                           frame.timestamp);
}

void ReceiverNet::handleVideo(const FrameReader::Frame& frame)
{
    const VideoHeader& video = frame.video;
    // Once the missing codec has been reported the check is skipped, so the status is not set
    // again for each picture, even after a reconnect.
    if (video.codec == kCodecVmx1 && !vmxReported_) {
        QString reason;
        if (!vmxAvailable(&reason)) {
            vmxReported_ = true;
            setStatus(QStringLiteral("VMX video cannot be decoded here: %1").arg(reason));
        }
    }
    QImage picture;
    QElapsedTimer timer;
    timer.start();
    // Any other codec leaves the picture null, which counts it as a bad frame below and keeps the
    // size, rate and decode time of the last good one.
    if (video.codec == kCodecVmx1)
        picture = decoder_.decode(frame.data, video);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    {
        QMutexLocker lock(&owner_->mutex_);
        ReceiverStats& stats = owner_->stats_;
        if (picture.isNull()) {
            ++stats.badFrames;
        } else {
            ++stats.videoFrames;
            stats.decodeMs = ms;
            stats.width = video.width;
            stats.height = video.height;
            stats.frameRateN = video.frameRateN;
            stats.frameRateD = video.frameRateD;
            stats.alpha = (video.flags & kVideoAlpha) != 0;
        }
    }
    // Called without the lock, so the sink may read stats() and a slow sink does not block other
    // threads that do.
    if (!picture.isNull() && owner_->videoSink_)
        owner_->videoSink_(picture, video, frame.timestamp);
}

void ReceiverNet::onConnectionLost(QTcpSocket* socket)
{
    // One failure can raise both errorOccurred and disconnected. The first call empties the slots,
    // so a later one for the same socket matches neither and ends here.
    if (socket != sockets_[VideoLink] && socket != sockets_[AudioLink])
        return;
    // An active connectTimer_ while not connected marks the set-up phase. The loss of either link
    // then gives up this address for both.
    if (!owner_->connected_.load() && connectTimer_->isActive()) {
        // Setting up at this address failed: the next one, at once.
        dropConnections();
        connectTimer_->stop();
        // Deferred to the event loop, so that the failed socket's signal handler returns before
        // new sockets are opened. halt may run in between, hence the check.
        QTimer::singleShot(0, this, [this] {
            if (!stopped_)
                tryNextAddress();
        });
        return;
    }
    // One lost link takes the other down too, so that both are always set up together against the
    // same host.
    dropConnections();
    setConnected(false);
    setStatus(QStringLiteral("%1 went away, reconnecting").arg(options_.source));
    waitToRetry();
}

void ReceiverNet::dropConnections()
{
    for (int kind : {VideoLink, AudioLink}) {
        QTcpSocket* socket = sockets_[kind];
        sockets_[kind] = nullptr;
        // Half a frame from the old connection must not be joined to the first bytes of the next
        // one.
        readers_[kind].clear();
        if (!socket)
            continue;
        // Disconnected before abort, which can itself emit disconnected and would lead back into
        // onConnectionLost.
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        // Not deleted at once, because this may be running inside one of the socket's own signals.
        socket->deleteLater();
    }
}

void ReceiverNet::setTally(const Tally& tally)
{
    tally_ = tally;
    sendControl(controlSocket(), tallyCommand(tally));
}

void ReceiverNet::setQuality(Quality quality)
{
    // Kept even while no video is wanted or connected; onConnected reads it for the next link.
    options_.quality = quality;
    if (options_.video)
        sendControl(sockets_[VideoLink], qualityCommand(quality));
}

void ReceiverNet::setPreview(bool preview)
{
    options_.preview = preview;
    sendControl(controlSocket(), QLatin1String(preview ? cmd::PreviewOn : cmd::PreviewOff));
}

OmtReceiver::OmtReceiver(QObject* parent)
    : QObject(parent)
{
}

OmtReceiver::~OmtReceiver()
{
    // Names the class because virtual calls in a destructor no longer reach a derived override. A
    // derived receiver has to end its own work in its own destructor.
    OmtReceiver::stop();
}

void OmtReceiver::start(const ReceiverOptions& options)
{
    // Bypasses an overridden stop(), and ends the old worker before the shared values below are
    // reset.
    OmtReceiver::stop();
    options_ = options;
    {
        QMutexLocker lock(&mutex_);
        stats_ = ReceiverStats();
        senderInfo_ = SenderInfo();
        senderTally_.reset();
        peer_.clear();
    }
    // Only a name needs discovery; parseUrl serves here purely as a test. The flag remembers the
    // use, so that stop releases exactly what start acquired.
    discoveryUse_ = !options.source.isEmpty() && !parseUrl(options.source, nullptr, nullptr);
    if (discoveryUse_)
        OmtDiscovery::instance()->acquire();

    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("OMT receiver"));
    // Made without a parent, since QObject refuses to move an object that has one to another
    // thread.
    worker_ = new ReceiverNet(this);
    worker_->moveToThread(thread_);
    thread_->start();
    ReceiverNet* worker = worker_;
    // Queued, so that begin runs on the network thread. Calls posted later arrive after it, which
    // matters because begin overwrites options_, including a quality or preview set earlier.
    QMetaObject::invokeMethod(worker, [worker, options] { worker->begin(options); }, Qt::QueuedConnection);
}

void OmtReceiver::stop()
{
    if (!thread_)
        return;
    ReceiverNet* worker = worker_;
    // Blocks until halt has run on the network thread, where the timers and sockets must be taken
    // down. begin was posted earlier to the same queue, so it has run by then even if stop follows
    // start at once.
    QMetaObject::invokeMethod(worker, [worker] { worker->halt(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    // Deleted only after wait(), when no event of the worker can still be running.
    delete worker_;
    worker_ = nullptr;
    delete thread_;
    thread_ = nullptr;
    // Released last, since the worker may ask discovery for the sender until its thread has ended.
    if (discoveryUse_) {
        discoveryUse_ = false;
        OmtDiscovery::instance()->release();
    }
}

void OmtReceiver::setTally(const Tally& tally)
{
    if (ReceiverNet* worker = worker_)
        QMetaObject::invokeMethod(worker, [worker, tally] { worker->setTally(tally); }, Qt::QueuedConnection);
}

void OmtReceiver::setSuggestedQuality(Quality quality)
{
    if (ReceiverNet* worker = worker_)
        QMetaObject::invokeMethod(worker, [worker, quality] { worker->setQuality(quality); }, Qt::QueuedConnection);
}

void OmtReceiver::setPreview(bool preview)
{
    if (ReceiverNet* worker = worker_)
        QMetaObject::invokeMethod(worker, [worker, preview] { worker->setPreview(preview); }, Qt::QueuedConnection);
}

SenderInfo OmtReceiver::senderInfo() const
{
    QMutexLocker lock(&mutex_);
    return senderInfo_;
}

Tally OmtReceiver::senderTally() const
{
    QMutexLocker lock(&mutex_);
    // Before the sender has told a tally, this gives a default one.
    return senderTally_.value_or(Tally());
}

QString OmtReceiver::peer() const
{
    QMutexLocker lock(&mutex_);
    return peer_;
}

ReceiverStats OmtReceiver::stats() const
{
    QMutexLocker lock(&mutex_);
    return stats_;
}

// For derived receivers, which have no worker to fill in the peer.
void OmtReceiver::setPeer(const QString& peer)
{
    QMutexLocker lock(&mutex_);
    peer_ = peer;
}

} // namespace tolv::omt

#include "moc_omtreceiver.cpp"
