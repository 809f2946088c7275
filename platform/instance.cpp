/*
 * Lets one process per name hold a lock file and serve a local socket, over which other processes
 * hand it requests. claim takes the lock first; only its holder clears a leftover socket and
 * starts the Listener on a thread of its own. Decoded requests come back to the Guard's thread as
 * queued signals. sendToRunning is the other side: it sends one JSON line and waits for one answer
 * line. The file association functions at the end only report that they are not supported.
 */
#include "platform/instance.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <atomic>
#include <functional>

namespace tolv::platform::instance {

namespace {

// Atomic because the listener thread loads it for each new connection while another thread may
// store it. A connection already open keeps the time it started with.
std::atomic<int> g_connectionCutMs{kConnectionCutMs};

// The user's runtime folder: private to the user (the framework checks the
// owner and the 0700 permissions of the XDG runtime folder, or makes a
// private one in its place). The system's temporary folder only when the
// framework can offer neither; the socket still admits only the same user.
QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

// The longest answer the sender waits for without a line feed.
constexpr qsizetype kMaxAnswerBytes = 4096;

} // namespace

// Serves the local socket on the listener thread: one request line per
// connection, answered "ok" or "error"; good requests go to `deliver`.
class Listener : public QObject
{
public:
    explicit Listener(std::function<void(const Request &)> deliver)
        : deliver_(std::move(deliver))
    {
    }

    // On the listener thread.
    bool listen(const QString &path, QString *error)
    {
        // Made here and not in the constructor, which runs on another thread: a parent and its
        // child must live on the same one.
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &Listener::acceptPending);
        if (server_->listen(path))
            return true;
        *error = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }

private:
    void acceptPending()
    {
        while (QLocalSocket *socket = server_->nextPendingConnection())
            serve(socket);
    }

    void serve(QLocalSocket *socket)
    {
        // Reads come in bounded chunks, so one client cannot pile up memory
        // before the line limit is checked.
        socket->setReadBufferSize(64 * 1024);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

        auto *cut = new QTimer(socket);
        cut->setSingleShot(true);
        connect(cut, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Counts from the moment the connection is served, not from the last byte, so a client
        // that trickles bytes is cut as well.
        cut->start(g_connectionCutMs.load());

        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, cut, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                // Covers a line that has not ended yet. One chunk can bring the excess together
                // with the line feed, so decode checks the length of the finished line again.
                if (buffer->size() > kMaxRequestBytes) {
                    socket->abort();
                    socket->deleteLater();
                }
                return;
            }
            Request request;
            const bool good = decode(buffer->left(end), &request);
            buffer->clear();
            cut->stop();
            // One request per connection: anything after the line is ignored.
            disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
            // The answer goes out before the delivery: "ok" tells the sender that the line was
            // decoded, not that the request was carried out.
            socket->write(good ? "ok\n" : "error\n");
            socket->flush();
            socket->disconnectFromServer();
            if (good)
                deliver_(request);
        });
    }

    // Called on the listener thread, so the callable itself has to pass the request on to any
    // other thread.
    std::function<void(const Request &)> deliver_;
    QLocalServer *server_ = nullptr;
};

QString currentUser()
{
    return QDir::cleanPath(QDir::homePath());
}

// Copies with the same user and settings folder get the same name and so meet; another settings
// folder gives a separate instance. The folder is made absolute and cleaned first, so "/a/b" and
// "/a/./b" agree. The result is 21 characters whatever the length of the input, which matters
// because Unix limits socket paths to about a hundred bytes.
QString serverName(const QString &user, const QString &settingsFolder)
{
    QString text = user;
    if (!settingsFolder.isEmpty())
        text += QStringLiteral("\nsettings:") + QDir::cleanPath(QDir(settingsFolder).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("ZEVO-") + QString::fromLatin1(digest.left(16));
}

QString lockFilePath(const QString &name)
{
    return runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

QString socketPath(const QString &name)
{
    return runtimeFolder() + QLatin1Char('/') + name;
}

// The closing line feed is the only raw one, since JSON escapes a line feed inside a file name;
// the listener can therefore cut at the first. Files "/a" and "/b" give
// {"zevo":1,"files":["/a","/b"]}.
QByteArray encode(const Request &request)
{
    // Written by hand to keep the members in their documented order.
    return QByteArrayLiteral("{\"zevo\":1,\"files\":")
        + QJsonDocument(QJsonArray::fromStringList(request.files)).toJson(QJsonDocument::Compact)
        + QByteArrayLiteral("}\n");
}

// One bad entry refuses the whole line, and *out is written only once everything has passed. An
// empty file list is accepted, other members are ignored, and a null out just checks the line.
bool decode(const QByteArray &line, Request *out)
{
    if (line.size() > kMaxRequestBytes)
        return false;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1String("zevo"));
    if (!version.isDouble() || version.toDouble() != 1.0)
        return false;
    const QJsonValue files = object.value(QLatin1String("files"));
    if (!files.isArray() || files.toArray().size() > kMaxFiles)
        return false;
    Request request;
    for (const QJsonValue &file : files.toArray()) {
        if (!file.isString() || file.toString().isEmpty())
            return false;
        request.files.append(file.toString());
    }
    if (out)
        *out = request;
    return true;
}

bool sendToRunning(const QString &name, const Request &request, int budgetMs, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    // Never below 1: a budget of 1000 ms at 1001 ms elapsed would give -1, which Qt's wait calls
    // take as no time limit.
    auto timeLeft = [&clock, budgetMs] { return int(qMax<qint64>(1, budgetMs - clock.elapsed())); };
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    const QString path = socketPath(name);
    QLocalSocket socket;
    // The other copy takes its lock before its socket listens, so a connection can fail although
    // that copy is running; hence the retries until the budget is spent. One attempt is made even
    // with a budget of 0.
    for (;;) {
        socket.connectToServer(path, QIODevice::ReadWrite);
        if (socket.waitForConnected(qMin(kAttemptMs, timeLeft())))
            break;
        const QString reason = socket.errorString();
        socket.abort();
        if (clock.elapsed() >= budgetMs)
            return fail(QStringLiteral("no answer on %1: %2").arg(name, reason));
        QThread::msleep(kRetryPauseMs);
    }

    socket.write(encode(request));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeLeft()))
            return fail(QStringLiteral("cannot send: %1").arg(socket.errorString()));
    }

    QByteArray answer = socket.readAll();
    while (!answer.contains('\n')) {
        if (answer.size() > kMaxAnswerBytes || !socket.waitForReadyRead(timeLeft())) {
            // A peer that answers and closes at once can make the wait fail with its bytes already
            // received, so they are read before giving up.
            answer += socket.readAll();
            if (answer.contains('\n'))
                break;
            return fail(QStringLiteral("no confirmation: %1").arg(socket.errorString()));
        }
        answer += socket.readAll();
    }
    const QByteArray line = answer.left(answer.indexOf('\n')).trimmed();
    socket.disconnectFromServer();
    if (line != "ok")
        return fail(QStringLiteral("refused: %1").arg(QString::fromUtf8(line)));
    return true;
}

Guard::Guard(const QString &name, QObject *parent)
    : QObject(parent)
    , name_(name)
{
    qRegisterMetaType<Request>();
}

Guard::~Guard()
{
    release();
}

// Gives up an earlier claim first, so a repeated call leaves a moment in which another copy can
// take the lock. RunningElsewhere is not an error and leaves *error untouched; NotClaimed means
// that the lock file or the socket failed.
int Guard::claim(QString *error)
{
    release();
    auto lock = std::make_unique<QLockFile>(lockFilePath(name_));
    // Only a holder that no longer runs makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        // Must come after the lock is held, or it would take away the socket of a copy that is
        // running.
        QLocalServer::removeServer(socketPath(name_)); // left by a copy that crashed
        if (startServer(error)) {
            state_ = Listening;
        } else {
            // A lock without a listening socket would make other copies report RunningElsewhere
            // with nobody there to take their requests.
            lock_->unlock();
            lock_.reset();
            state_ = NotClaimed;
        }
    } else if (lock->error() == QLockFile::LockFailedError) {
        state_ = RunningElsewhere;
    } else {
        state_ = NotClaimed;
        if (error)
            *error = QStringLiteral("lock file %1: error %2").arg(name_, QString::number(int(lock->error())));
    }
    return state_;
}

bool Guard::startServer(QString *error)
{
    stopServer();
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("ZEVO instance"));
    Guard *guard = this;
    listener_ = new Listener([guard](const Request &request) {
        // The guard outlives the thread (stopping waits for it), and a
        // posted call to a guard that is gone is dropped with it.
        QMetaObject::invokeMethod(guard, [guard, request] { emit guard->requested(request); }, Qt::QueuedConnection);
    });
    listener_->moveToThread(thread_);
    // The deferred deletion is carried out as the thread ends, so the listener, its server and its
    // sockets are destroyed on their own thread before wait returns.
    connect(thread_, &QThread::finished, listener_, &QObject::deleteLater);
    thread_->start();

    bool listening = false;
    QString reason;
    Listener *listener = listener_;
    const QString path = socketPath(name_);
    // Blocking keeps the two locals captured by reference alive while the lambda runs, and has the
    // result ready on return. Called from the listener thread itself, this would deadlock.
    QMetaObject::invokeMethod(
        listener, [listener, path, &listening, &reason] { listening = listener->listen(path, &reason); },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        stopServer();
        if (error)
            *error = reason;
    }
    return listening;
}

// A QThread must not be destroyed while it runs, hence quit, wait, delete in this order. listener_
// is only cleared, because the finished connection has deleted the object.
void Guard::stopServer()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    listener_ = nullptr;
}

// The server stops before the lock goes; the other way round, a new copy could claim the name
// while this one still answers on its socket. Calling it with nothing claimed changes nothing.
void Guard::release()
{
    stopServer();
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
    state_ = NotClaimed;
}

namespace detail {

void setConnectionCutMs(int ms)
{
    g_connectionCutMs.store(ms);
}

} // namespace detail

} // namespace tolv::platform::instance

namespace tolv::platform::fileassoc {

namespace {

bool unsupported(QString *error)
{
    if (error)
        *error = QStringLiteral("not supported on this platform");
    return false;
}

} // namespace

// The rest of this namespace agrees with this answer: the queries give false or an empty string,
// and the two changes fail with a reason and touch nothing on the system.
bool supported()
{
    return false;
}

bool isRegisteredTo(const QString &)
{
    return false;
}

QString registeredCommand()
{
    return {};
}

QString userChoice()
{
    return {};
}

bool registerForUser(const QString &, const QString &, QString *error)
{
    return unsupported(error);
}

bool unregisterForUser(const QString &, QString *error)
{
    return unsupported(error);
}

} // namespace tolv::platform::fileassoc

#include "moc_instance.cpp"
