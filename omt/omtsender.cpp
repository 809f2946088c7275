/*
 * Serves video, audio and metadata frames over TCP to the receivers that subscribed to them.
 * OmtSender's send calls build a frame on the caller's thread and post it to SenderNet, which
 * lives on its own thread with the server, the sockets and a record per receiver. Bytes from a
 * receiver pass through takeRequests into its ReceiverRequests; recompute then sums the records
 * into the owner's atomics, which the video and audio calls read to refuse work nobody wants.
 * Sends do nothing until start has succeeded, and stop takes the video and audio mutexes before it
 * tears the worker down.
 */
#include "omt/omtsender.h"

#include "api/gate/apilistener.h"
#include "omt/omtdiscovery.h"
#include "omt/omtframe.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolv::omt {

namespace {

// The process's monotonic clock, started on first use.
qint64 processNs()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // they all measure from the same zero.
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed();
}

// Packs both flags into one integer, so that a single atomic exchange swaps them together and
// shows whether either changed: program alone gives 2, both give 3.
int tallyBits(const Tally& tally)
{
    return (tally.preview ? 1 : 0) | (tally.program ? 2 : 0);
}

Tally tallyOfBits(int bits)
{
    return Tally{(bits & 1) != 0, (bits & 2) != 0};
}

// A receiver's backlog past which it gets no video frame of this size.
qint64 videoBacklog(qint64 frameBytes)
{
    // The floor decides for small frames, the frame size for large ones: 200000 bytes give
    // 1048576, 400000 bytes give 1200000.
    return qMax(3 * frameBytes, kVideoBacklogFloor);
}

} // namespace

// Subscriptions only gain bits, while preview, tally and quality each keep the latest value
// received. Asking for preview does not subscribe to video by itself.
bool ReceiverRequests::apply(const QString& text)
{
    if (text == QLatin1String(cmd::SubscribeVideo)) {
        subscriptions |= quint32(FrameType::Video);
    } else if (text == QLatin1String(cmd::SubscribeAudio)) {
        subscriptions |= quint32(FrameType::Audio);
    } else if (text == QLatin1String(cmd::SubscribeMetadata)) {
        subscriptions |= quint32(FrameType::Metadata);
    } else if (text == QLatin1String(cmd::PreviewOn)) {
        preview = true;
    } else if (text == QLatin1String(cmd::PreviewOff)) {
        preview = false;
    } else {
        // The parsers fill locals and a member is set only on success, so a text that is refused
        // leaves the earlier requests as they were.
        Tally parsed;
        Quality suggested = Quality::Default;
        if (parseTally(text, &parsed))
            tally = parsed;
        else if (parseQuality(text, &suggested))
            quality = int(suggested);
        else
            return false;
    }
    return true;
}

// Applies the whole metadata frames the reader yields and leaves an unfinished tail in it for the
// next call, so the same reader must be passed for the life of a connection. Broken and TooLong
// take precedence over Understood, though texts applied before them stay in requests.
RequestRead takeRequests(FrameReader& reader, ReceiverRequests& requests, const char* bytes, qint64 length)
{
    reader.feed(bytes, length);
    FrameReader::Frame frame;
    bool understood = false;
    while (reader.next(&frame)) {
        if (frame.type == quint8(FrameType::Metadata) && requests.apply(metadataText(frame.data)))
            understood = true;
    }
    if (!reader.error.isEmpty())
        return RequestRead::Broken;
    // Measured after the loop, so only the unfinished frame counts. With 60000 bytes waiting, a
    // read of 32768 that completes nothing makes 92768, which is above 65536.
    if (reader.pendingSize() > kMaxRequestBytes)
        return RequestRead::TooLong;
    return understood ? RequestRead::Understood : RequestRead::Nothing;
}

// The network side of one sender, on the sender's thread: the server, the
// receivers' records, their requests, the broadcast of frames.
class SenderNet final : public QObject {
public:
    // Passes no parent to QObject, because an object with a parent cannot be moved to another
    // thread.
    explicit SenderNet(OmtSender* owner)
        : owner_(owner)
    {
    }

    // Listens as the options say: the port, or 0 with *error.
    quint16 listenOnPorts(const SenderOptions& options, QString* error);
    void closeAll();
    void broadcast(FrameType type, const QByteArray& full, const QByteArray& preview);
    void sendToMetadataSubscribers(const QString& text);

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        // Keeps the start of a frame whose rest has not arrived yet.
        FrameReader reader;
        ReceiverRequests requests;
        bool spoke = false; // sent a text the sender understood
        bool tallyOwed = false; // the combined tally waits for the backlog to drain
    };

    void onNewConnection();
    void onReceiverMessages(QTcpSocket* socket);
    void onReceiverClosed(QTcpSocket* socket);
    void onBytesWritten(QTcpSocket* socket);
    void dropClient(QTcpSocket* socket, const QString& why);
    Client* clientOf(QTcpSocket* socket);
    void recompute();
    // Writes a metadata text unless the receiver is backed up; false then.
    bool writeMetadata(Client& client, const QString& text);
    qint64 metadataBacklog() const;

    OmtSender* owner_;
    ApiListener* server_ = nullptr;
    // Held by pointer, so a Client stays at its address while others are added or removed; only
    // its own removal makes a Client* invalid.
    std::vector<std::unique_ptr<Client>> clients_;
    // The sender's description, built once while starting and sent to each new receiver; empty
    // when the options name no product, manufacturer or version.
    QString info_;
    // The count last announced, so that connectionsChanged is emitted here only when it differs.
    int connections_ = 0;
    // Size of the latest full video frame, even for receivers that take previews; the metadata
    // limit is derived from it.
    qint64 lastFrameBytes_ = 0;
};

quint16 SenderNet::listenOnPorts(const SenderOptions& options, QString* error)
{
    // Created here rather than in the constructor: start runs this function on the network thread,
    // so the server and its sockets belong to that thread.
    server_ = new ApiListener(this);
    server_->setMaxPendingConnections(16);
    connect(server_, &QTcpServer::newConnection, this, &SenderNet::onNewConnection);
    bool listening = false;
    if (options.portFirst > 0) {
        // A last port below the first is raised to it, so 6410 to 6400 tries 6410 alone. Both ends
        // are capped at 65535, which keeps the cast to quint16 exact.
        const int last = qMin(qMax(options.portFirst, options.portLast), 65535);
        for (int port = qMin(options.portFirst, 65535);; ++port) {
            if (server_->start(options.address, quint16(port))) {
                listening = true;
                break;
            }
            // Only a port already in use moves the search on; a different error ends it and is
            // reported with its own text.
            if (server_->serverError() != QAbstractSocket::AddressInUseError) {
                *error = server_->startError();
                break;
            }
            if (port >= last) {
                *error = QStringLiteral("no free port in %1-%2").arg(options.portFirst).arg(options.portLast);
                break;
            }
        }
    } else {
        listening = server_->start(options.address, 0);
        if (!listening)
            *error = server_->startError();
    }
    if (!listening)
        return 0;
    const SenderInfo& info = options.info;
    if (!info.productName.isEmpty() || !info.manufacturer.isEmpty() || !info.version.isEmpty())
        info_ = senderInfoXml(info);
    // Asked of the server, since with a requested port of 0 the real number is known only once it
    // listens.
    return server_->serverPort();
}

// Returns null once the record has been removed, which callers must expect: a signal or timer can
// still name a socket that waits for deletion.
SenderNet::Client* SenderNet::clientOf(QTcpSocket* socket)
{
    for (const auto& client : clients_) {
        if (client->socket == socket)
            return client.get();
    }
    return nullptr;
}

void SenderNet::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket)
            break;
        // Sends small frames at once instead of holding them back to be joined with later data.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // Requests are read in small pieces, so an oversized one is caught
        // before it is held whole.
        socket->setReadBufferSize(kMaxRequestBytes / 2);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        // The record is stored before the signals are connected, so that each handler can find it
        // through clientOf.
        clients_.push_back(std::move(client));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReceiverMessages(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onReceiverClosed(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { onReceiverClosed(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onBytesWritten(socket); });
        // A receiver says what it wants at once; a silent one only holds a
        // place. Precise, so that no receiver is dropped before its time.
        QTimer::singleShot(owner_->requestTimeoutMs_, Qt::PreciseTimer, socket, [this, socket] {
            // The socket is the timer's context, so deleting it cancels the timeout. Before that
            // deletion a closed connection is already without a record and is passed over here.
            Client* client = clientOf(socket);
            if (client && !client->spoke)
                dropClient(socket, QStringLiteral("no request within %1 ms").arg(owner_->requestTimeoutMs_));
        });

        // The description and the current tally go to each newcomer before it has subscribed to
        // anything. They are written directly, without the backlog test, because nothing is queued
        // on a new socket yet.
        const qint64 now = owner_->clockTicks();
        if (!info_.isEmpty())
            socket->write(encodeMetadataFrame(info_, now));
        socket->write(encodeMetadataFrame(tallyCommand(tallyOfBits(owner_->tally_.load())), now));
        qInfo("OMT sender %s: connection from %s:%u", qUtf8Printable(owner_->fullName_),
              qUtf8Printable(socket->peerAddress().toString()), unsigned(socket->peerPort()));
        recompute();
    }
}

void SenderNet::onReceiverMessages(QTcpSocket* socket)
{
    Client* client = clientOf(socket);
    if (!client)
        return;
    const QByteArray bytes = socket->readAll();
    switch (takeRequests(client->reader, client->requests, bytes.constData(), bytes.size())) {
    case RequestRead::Nothing:
        break;
    case RequestRead::Understood:
        client->spoke = true;
        recompute();
        break;
    case RequestRead::Broken:
        // Logged before the abort, because abort can emit disconnected at once; onReceiverClosed
        // then frees the client, and its reader with it.
        qWarning("OMT sender %s: %s", qUtf8Printable(owner_->fullName_), qUtf8Printable(client->reader.error));
        socket->abort();
        // Needed when abort emits no signal; if it did, the record is already gone and this call
        // returns without effect.
        onReceiverClosed(socket);
        break;
    case RequestRead::TooLong:
        dropClient(socket, QStringLiteral("more than %1 bytes of requests").arg(kMaxRequestBytes));
        break;
    }
}

void SenderNet::dropClient(QTcpSocket* socket, const QString& why)
{
    // The peer's address and port are read first, as closing the socket clears them.
    qWarning("OMT sender %s: %s:%u dropped: %s", qUtf8Printable(owner_->fullName_),
             qUtf8Printable(socket->peerAddress().toString()), unsigned(socket->peerPort()), qUtf8Printable(why));
    socket->abort();
    onReceiverClosed(socket);
}

void SenderNet::onReceiverClosed(QTcpSocket* socket)
{
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const std::unique_ptr<Client>& client) { return client->socket == socket; });
    // An error and the disconnection that follows it both lead here, so the second call finds no
    // record and must do nothing.
    if (it == clients_.end())
        return;
    clients_.erase(it);
    disconnect(socket, nullptr, this, nullptr);
    // Deletion is deferred because this often runs inside one of the socket's own signals.
    socket->deleteLater();
    qInfo("OMT sender %s: connection closed", qUtf8Printable(owner_->fullName_));
    recompute();
}

qint64 SenderNet::metadataBacklog() const
{
    // Above what a receiver may hold of video, so that a slow receiver
    // still gets every text.
    return 2 * videoBacklog(lastFrameBytes_) + kAudioBacklog;
}

// Stamps the text with the clock at the moment of writing. False means nothing was queued, and the
// caller decides whether the text is still owed.
bool SenderNet::writeMetadata(Client& client, const QString& text)
{
    if (pastWriteLimit(*client.socket, metadataBacklog()))
        return false;
    const QByteArray frame = encodeMetadataFrame(text, owner_->clockTicks());
    client.socket->write(frame);
    return true;
}

void SenderNet::onBytesWritten(QTcpSocket* socket)
{
    Client* client = clientOf(socket);
    // Uses the same limit as writeMetadata, so the write below is not refused again for the
    // backlog that delayed it. The tally is read afresh: several changes missed meanwhile end in
    // one text with the latest state.
    if (client && client->tallyOwed && socket->bytesToWrite() <= metadataBacklog()) {
        client->tallyOwed = false;
        writeMetadata(*client, tallyCommand(tallyOfBits(owner_->tally_.load())));
    }
}

// Rebuilds the totals from all records rather than adjusting them, so call it after each change to
// clients_ or to a receiver's requests. Its signals are emitted on the network thread.
void SenderNet::recompute()
{
    int video = 0;
    int audio = 0;
    int previews = 0;
    int quality = 0;
    Tally combined;
    for (const auto& client : clients_) {
        const ReceiverRequests& requests = client->requests;
        if (requests.subscriptions & quint32(FrameType::Video)) {
            ++video;
            if (requests.preview)
                ++previews;
            // The highest suggestion among video subscribers wins: 50 and 100 give 100. A receiver
            // without a video subscription has no say.
            quality = qMax(quality, requests.quality);
        }
        if (requests.subscriptions & quint32(FrameType::Audio))
            ++audio;
        // Tallies count from every receiver, including those that subscribed to nothing.
        combined.preview = combined.preview || requests.tally.preview;
        combined.program = combined.program || requests.tally.program;
    }
    owner_->videoSubscribers_.store(video);
    owner_->audioSubscribers_.store(audio);
    owner_->previewRequests_.store(previews);
    owner_->suggestedQuality_.store(quality);

    const int count = int(clients_.size());
    owner_->connections_.store(count);
    if (count != connections_) {
        connections_ = count;
        emit owner_->connectionsChanged(count);
    }
    const int bits = tallyBits(combined);
    // The exchange publishes the new state and compares it with the old one, so an unchanged tally
    // causes neither texts nor a signal.
    if (owner_->tally_.exchange(bits) != bits) {
        const QString text = tallyCommand(combined);
        for (const auto& client : clients_) {
            if (client->socket->state() != QAbstractSocket::ConnectedState
                || !(client->requests.subscriptions & quint32(FrameType::Metadata)))
                continue;
            // A refused write marks the tally as owed for onBytesWritten; a successful one clears
            // an older debt, since this text replaces it.
            client->tallyOwed = !writeMetadata(*client, text);
        }
        emit owner_->tallyChanged(combined.preview, combined.program);
    }
}

void SenderNet::sendToMetadataSubscribers(const QString& text)
{
    // A refusal by writeMetadata is passed over here: unlike a tally, this text is not sent again
    // later.
    for (const auto& client : clients_) {
        if (client->socket->state() == QAbstractSocket::ConnectedState
            && (client->requests.subscriptions & quint32(FrameType::Metadata)))
            writeMetadata(*client, text);
    }
}

// Queues a frame whole or not at all for each receiver, so a skipped one cannot leave a cut frame
// in the stream.
void SenderNet::broadcast(FrameType type, const QByteArray& full, const QByteArray& preview)
{
    if (type == FrameType::Video)
        lastFrameBytes_ = full.size();
    qint64 written = 0;
    qint64 skipped = 0;
    bool reached = false;
    for (const auto& client : clients_) {
        QTcpSocket& socket = *client->socket;
        if (socket.state() != QAbstractSocket::ConnectedState || !(client->requests.subscriptions & quint32(type)))
            continue;
        // A receiver that asked for previews gets the full frame when none was made, for instance
        // because its request came after the picture was packed.
        const QByteArray& frame
            = type == FrameType::Video && client->requests.preview && !preview.isEmpty() ? preview : full;
        // Measured on the frame this receiver would get, so a preview is judged by its own size.
        const qint64 limit = type == FrameType::Video ? videoBacklog(frame.size()) : kAudioBacklog;
        if (pastWriteLimit(socket, limit)) {
            ++skipped;
            continue;
        }
        socket.write(frame);
        written += frame.size();
        reached = true;
    }
    // Frames count once, sends and bytes per receiver: a 1000-byte video frame for three
    // subscribers, one of them backed up, adds 1 frame, 2000 bytes and 1 skipped send.
    QMutexLocker lock(&owner_->statsMutex_);
    SenderStats& stats = owner_->stats_;
    if (reached)
        ++(type == FrameType::Video ? stats.videoFramesSent : stats.audioFramesSent);
    stats.skippedSends += skipped;
    stats.bytesSent += written;
}

void SenderNet::closeAll()
{
    for (const auto& client : clients_) {
        // Disconnected before the abort, or the resulting signal would run onReceiverClosed and
        // erase from clients_ during this loop.
        disconnect(client->socket, nullptr, this, nullptr);
        client->socket->abort();
        client->socket->deleteLater();
    }
    clients_.clear();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    // With no records left this sets the totals to zero and announces the change where there was
    // one.
    recompute();
}

OmtSender::OmtSender(QObject* parent)
    : QObject(parent)
{
}

OmtSender::~OmtSender()
{
    stop();
}

bool OmtSender::start(const SenderOptions& options, QString* error)
{
    stop();
    options_ = options;
    // The start time and the name are set before the thread runs, because the worker reads both as
    // soon as a receiver connects.
    startNs_.store(processNs());
    fullName_ = omt::fullName(options.machine.isEmpty() ? machineName() : options.machine,
                              options.name.isEmpty() ? QStringLiteral("ZEVO") : options.name);

    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("OMT sender"));
    worker_ = new SenderNet(this);
    worker_->moveToThread(thread_);
    thread_->start();

    SenderNet* worker = worker_;
    quint16 port = 0;
    QString failure;
    // Blocks until the worker has finished, which is why the lambda may hold references to locals.
    // Called on the network thread itself, this would wait for ever.
    QMetaObject::invokeMethod(
        worker, [worker, &options, &port, &failure] { port = worker->listenOnPorts(options, &failure); },
        Qt::BlockingQueuedConnection);
    if (port == 0) {
        if (error)
            *error = failure;
        closeAllOnWorker();
        endThread();
        return false;
    }

    port_.store(port);
    {
        QMutexLocker lock(&statsMutex_);
        // Counters outlive stop and return to zero only here, at the next successful start.
        stats_ = SenderStats();
    }
    // Set after the worker is in place and listening, so a send that sees true finds a worker to
    // post to.
    running_.store(true);
    if (options.advertise) {
        QMap<QString, QString> txt = options.txt;
        // An entry "n" supplied by the caller is kept; otherwise it carries the full name.
        if (!txt.contains(QStringLiteral("n")))
            txt.insert(QStringLiteral("n"), fullName_);
        registration_ = OmtDiscovery::instance()->registerSource(fullName_, port, txt);
    }
    qInfo("OMT sender \"%s\" listening on %s:%u%s", qUtf8Printable(fullName_),
          qUtf8Printable(options.address.toString()), unsigned(port), options.advertise ? " (advertised)" : "");
    return true;
}

// The server and sockets must be closed on the thread they live on, so this has to come before
// endThread, while that thread still handles events.
void OmtSender::closeAllOnWorker()
{
    SenderNet* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] { worker->closeAll(); }, Qt::BlockingQueuedConnection);
}

void OmtSender::endThread()
{
    thread_->quit();
    // The worker is deleted only after the thread has ended, when no event can still be running in
    // it.
    thread_->wait();
    delete worker_;
    worker_ = nullptr;
    delete thread_;
    thread_ = nullptr;
}

void OmtSender::stop()
{
    // The advertisement is withdrawn first, so that discovery stops offering a port that is about
    // to close.
    if (registration_ != 0) {
        OmtDiscovery::instance()->unregisterSource(registration_);
        registration_ = 0;
    }
    if (!thread_)
        return;
    // Cleared before the mutexes are taken, so sends that are waiting for them turn back as soon
    // as they get in.
    running_.store(false);
    {
        // No send is in progress past these, and none begins.
        QMutexLocker video(&videoMutex_);
        QMutexLocker audio(&audioMutex_);
        // This thread holds both send mutexes while it waits, so nothing that closeAll runs may
        // take either of them.
        closeAllOnWorker();
        QMutexLocker waiting(&waitingMutex_);
        // A picture left marked as pending would keep deliverLocked from posting a task after the
        // next start.
        waiting_ = WaitingVideo();
    }
    endThread();
    port_.store(0);

    connections_.store(0);
    videoSubscribers_.store(0);
    audioSubscribers_.store(0);
    previewRequests_.store(0);
    // closeAll has usually cleared the tally already; the exchange keeps the signal from being
    // emitted twice.
    if (tally_.exchange(0) != 0)
        emit tallyChanged(false, false);
    emit connectionsChanged(0);
}

qint64 OmtSender::clockTicks() const
{
    // Nanoseconds divided by 100: 2.5 ms after start, 2500000 ns give 25000 ticks.
    return (processNs() - startNs_.load()) / 100;
}

QString OmtSender::localUrl() const
{
    return makeUrl(QStringLiteral("127.0.0.1"), port());
}

QString OmtSender::fullName() const
{
    return fullName_;
}

Tally OmtSender::tally() const
{
    return tallyOfBits(tally_.load());
}

Quality OmtSender::encodeQuality() const
{
    if (options_.quality != Quality::Default)
        return options_.quality;
    // Maps the suggestion downwards to a level: 75 gives Medium, 49 gives Low, and 0, when nobody
    // suggested one, gives Default.
    const int suggested = suggestedQuality_.load();
    if (suggested >= 100)
        return Quality::High;
    if (suggested >= 50)
        return Quality::Medium;
    if (suggested >= 1)
        return Quality::Low;
    return Quality::Default;
}

SenderStats OmtSender::stats() const
{
    QMutexLocker lock(&statsMutex_);
    return stats_;
}

bool OmtSender::sendImage(const QImage& image, int frameRateN, int frameRateD, long long timestamp)
{
    if (image.isNull())
        return false;
    QImage picture = image;
    bool alpha = false;
    switch (image.format()) {
    case QImage::Format_RGB32:
        break;
    case QImage::Format_ARGB32:
        alpha = true;
        break;
    case QImage::Format_ARGB32_Premultiplied:
        // The encoder call passes on plain alpha, so premultiplied colours are converted back
        // first.
        picture = image.convertToFormat(QImage::Format_ARGB32);
        alpha = true;
        break;
    default:
        alpha = image.hasAlphaChannel();
        picture = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    }
    // The local picture owns or shares the pixels and outlives this call, which has finished
    // encoding when it returns.
    return sendVideo(picture.constBits(), int(picture.bytesPerLine()), picture.width(), picture.height(), alpha,
                     frameRateN, frameRateD, timestamp);
}

namespace {

int encoderRate(int frameRateN, int frameRateD)
{
    // Rounds to the nearest whole rate: 30000/1001 becomes 30500 / 1001, which is 30. A
    // denominator of 0 or less gives 60 instead of a division by zero.
    return frameRateD > 0 ? (frameRateN + frameRateD / 2) / frameRateD : 60;
}

} // namespace

bool OmtSender::sendVideo(const uchar* bgra, int stride, int width, int height, bool alpha, int frameRateN,
                          int frameRateD, long long timestamp)
{
    // Held through encoding and delivery: the calls share one encoder, and stop cannot remove the
    // worker in between.
    QMutexLocker lock(&videoMutex_);
    if (!running_.load() || videoSubscribers_.load() == 0 || !bgra)
        return false;
    QElapsedTimer timer;
    timer.start();
    QByteArray encoded;
    int previewLength = 0;
    if (!encoder_.encodeBgra(bgra, stride, width, height, alpha, encodeQuality(), encoderRate(frameRateN, frameRateD),
                             &encoded, &previewLength))
        return false;
    {
        QMutexLocker stats(&statsMutex_);
        stats_.encodeMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return deliverLocked(encoded, previewLength, width, height, alpha, frameRateN, frameRateD, timestamp);
}

bool OmtSender::sendVideoNv12(const uchar* y, int yStride, const uchar* uv, int uvStride, int width, int height,
                              int frameRateN, int frameRateD, long long timestamp)
{
    QMutexLocker lock(&videoMutex_);
    // State is checked under the mutex, so it cannot go stale through a stop that runs during the
    // encoding.
    if (!running_.load() || videoSubscribers_.load() == 0 || !y || !uv)
        return false;
    QElapsedTimer timer;
    timer.start();
    QByteArray encoded;
    int previewLength = 0;
    if (!encoder_.encodeNv12(y, yStride, uv, uvStride, width, height, encodeQuality(),
                             encoderRate(frameRateN, frameRateD), &encoded, &previewLength))
        return false;
    {
        QMutexLocker stats(&statsMutex_);
        stats_.encodeMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return deliverLocked(encoded, previewLength, width, height, false, frameRateN, frameRateD, timestamp);
}

bool OmtSender::deliverVideo(const QByteArray& vmx, int previewLength, int width, int height, bool alpha,
                             int frameRateN, int frameRateD, long long timestamp)
{
    QMutexLocker lock(&videoMutex_);
    if (!running_.load() || videoSubscribers_.load() == 0)
        return false;
    return deliverLocked(vmx, previewLength, width, height, alpha, frameRateN, frameRateD, timestamp);
}

// The caller must hold videoMutex_. True means the picture was handed over; a newer one may still
// replace it, and receivers may still skip it.
bool OmtSender::deliverLocked(const QByteArray& vmx, int previewLength, int width, int height, bool alpha,
                              int frameRateN, int frameRateD, long long timestamp)
{
    // The whole frame must stay within what a reader takes.
    if (vmx.isEmpty() || width <= 0 || height <= 0 || vmx.size() > kMaxDataLength - 32)
        return false;
    VideoHeader header;
    header.codec = kCodecVmx1;
    header.width = width;
    header.height = height;
    header.frameRateN = frameRateN;
    header.frameRateD = qMax(frameRateD, 1);
    header.aspectRatio = float(width) / float(qMax(height, 1));
    header.flags = alpha ? kVideoAlpha : 0;
    header.colorSpace = 0;
    const qint64 time = timestamp < 0 ? clockTicks() : timestamp;

    const QByteArray full = encodeVideoFrame(header, time, vmx.constData(), int(vmx.size()), QByteArray());
    QByteArray preview;
    // The preview is the leading part of the same encoded data, so it costs a copy and no second
    // encoding. The size test keeps that copy within the buffer.
    if (previewLength > 0 && previewRequests_.load() > 0 && vmx.size() >= previewLength) {
        VideoHeader small = header;
        small.flags |= kVideoPreview;
        preview = encodeVideoFrame(small, time, vmx.constData(), previewLength, QByteArray());
    }
    {
        QMutexLocker stats(&statsMutex_);
        stats_.lastFrameBytes = qint32(full.size());
    }
    // One picture waits for the network thread at most: a newer one takes
    // the place of one it has not reached yet, so a network thread that
    // falls behind costs whole frames, never a queue of them.
    bool post = false;
    {
        QMutexLocker waiting(&waitingMutex_);
        if (waiting_.pending) {
            // Taken inside waitingMutex_; code that needs both must keep this order to avoid a
            // deadlock.
            QMutexLocker stats(&statsMutex_);
            stats_.skippedSends += videoSubscribers_.load();
        }
        // Read before waiting_ is overwritten. If A, B and C arrive before the network thread
        // runs, A posts the task, B and C only replace the picture, and that one task sends C.
        post = !waiting_.pending;
        waiting_ = WaitingVideo{full, preview, true};
    }
    if (post) {
        SenderNet* worker = worker_;
        QMetaObject::invokeMethod(
            worker,
            [this, worker] {
                WaitingVideo taken;
                {
                    QMutexLocker waiting(&waitingMutex_);
                    // The swap leaves waiting_ empty, so the next picture posts a new task. The
                    // lock ends before the broadcast, so senders do not wait for socket writes.
                    std::swap(taken, waiting_);
                }
                if (taken.pending)
                    worker->broadcast(FrameType::Video, taken.full, taken.preview);
            },
            Qt::QueuedConnection);
    }
    return true;
}

bool OmtSender::sendAudio(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                          long long timestamp)
{
    QMutexLocker lock(&audioMutex_);
    if (!running_.load() || audioSubscribers_.load() == 0 || !samples || sampleRate <= 0 || samplesPerChannel <= 0
        || channels < 1 || channels > 32 || qint64(channels) * samplesPerChannel > kMaxAudioSamples)
        return false;
    // Audio frames are posted one by one and none replaces another, since a gap in sound cannot be
    // made up by a later frame. The sample count was multiplied as qint64 above, so large
    // arguments cannot overflow past the limit: 2 x 131072 is the most for two channels.
    AudioHeader header;
    header.codec = kCodecFpa1;
    header.sampleRate = sampleRate;
    header.samplesPerChannel = samplesPerChannel;
    header.channels = channels;
    header.reserved = 0;
    unsigned active = 0;
    const QByteArray payload = encodeFpa1(samples, channels, samplesPerChannel, &active);
    header.activeChannels = active;
    const qint64 time = timestamp < 0 ? clockTicks() : timestamp;
    const QByteArray frame = encodeAudioFrame(header, time, payload.constData(), int(payload.size()), QByteArray());
    SenderNet* worker = worker_;
    // The lambda keeps its own reference to the frame data, so nothing depends on the caller's
    // buffer after the return.
    QMetaObject::invokeMethod(
        worker, [worker, frame] { worker->broadcast(FrameType::Audio, frame, QByteArray()); }, Qt::QueuedConnection);
    return true;
}

void OmtSender::sendMetadata(const QString& xml)
{
    // Under the audio mutex, which stop takes before the worker goes.
    QMutexLocker lock(&audioMutex_);
    if (!running_.load())
        return;
    SenderNet* worker = worker_;
    // Sharing the audio mutex also keeps texts and audio frames in the order of their calls.
    QMetaObject::invokeMethod(
        worker, [worker, xml] { worker->sendToMetadataSubscribers(xml); }, Qt::QueuedConnection);
}

} // namespace tolv::omt

#include "moc_omtsender.cpp"
