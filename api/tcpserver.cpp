#include "api/tcpserver.h"

#include "api/callpacer.h"
#include "api/gate/apilistener.h"
#include "api/gate/apiquery.h"
#include "api/gate/enginequeue.h"
#include "api/gate/httpreply.h"
#include "api/state/statecache.h"
#include "api/state/statexml.h"
#include "api/state/xpath.h"
#include "api/state/tcpreplay.h"
#include "engine/engine.h"
#include "platform/descriptors.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcTcpApi, "tolv.api.tcp")

// The line before a framed document: the word and the document's length
// with the CR LF after it.
QByteArray documentHead(const QByteArray& word, const QByteArray& bytes)
{
    return word + ' ' + QByteArray::number(bytes.size() + 2) + "\r\n";
}

// The version the greeting and VERSION answer.
QString versionOf(const Engine& engine)
{
    const QString& reported = engine.settings().reportedVersion;
    return reported.isEmpty() ? Settings::appVersion() : reported;
}

// Each connection's number, unique in the process (a server that starts
// again keeps none of the numbers before).
quint64 nextConnectionId()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

QByteArray unknownCommand(const QString& word)
{
    return tcp::replyLine(word + QLatin1String(" ER Unknown Command"));
}

// The answer of an XMLTEXT line's query over the document, without its
// line end.
QString xmlTextAnswer(const StateDocument& document, const QString& arguments)
{
    const XPathTextResult result = document.evaluate(arguments.trimmed());
    if (result.status == 0)
        return QLatin1String("XMLTEXT OK ") + result.value;
    if (result.status == 1)
        return QStringLiteral("XMLTEXT ER XML Entry Not Found");
    return QLatin1String("XMLTEXT ER ") + result.error;
}

} // namespace

namespace tcp {

QByteArray replyLine(const QString& text)
{
    return (text + QLatin1String("\r\n")).toUtf8();
}

QByteArray Reply::joined() const
{
    if (document.isNull())
        return bytes;
    return bytes + document + "\r\n";
}

namespace {

// The characters of an HTTP token (a method, a header field name).
bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/" and a version: digits, optionally a dot and digits.
bool isHttpVersion(QByteArrayView text)
{
    if (!text.startsWith("HTTP/"))
        return false;
    text = text.sliced(5);
    qsizetype i = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' || i + 1 == text.size())
        return false;
    for (++i; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

bool isRequestLine(QByteArrayView line)
{
    static constexpr const char* kMethods[] = {"GET",     "HEAD",  "POST",  "PUT", "DELETE",
                                               "OPTIONS", "PATCH", "TRACE", "CONNECT", "PRI"};
    const qsizetype first = line.indexOf(' ');
    if (first <= 0)
        return false;
    const QByteArrayView method = line.first(first);
    if (std::none_of(std::begin(kMethods), std::end(kMethods), [&](const char* m) { return method == m; }))
        return false;
    const QByteArrayView rest = line.sliced(first + 1);
    const qsizetype second = rest.indexOf(' ');
    return second > 0 && isHttpVersion(rest.sliced(second + 1));
}

bool isHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    return std::all_of(line.begin(), line.begin() + colon, isTokenChar);
}

} // namespace

bool looksLikeHttp(QByteArrayView line, bool commandSeen)
{
    return isRequestLine(line) || (!commandSeen && isHeaderLine(line));
}

LineKind lineKind(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return LineKind::Blank;
    // As the session splits it: the word before the first blank.
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView word = space < 0 ? line : line.first(space);
    if (word == "XML" || word == "XMLTEXT")
        return LineKind::Document;
    if (word == "VERSION")
        return LineKind::Version;
    if (word == "QUIT")
        return LineKind::Quit;
    if (word == "FUNCTION" || word == "TALLY" || word == "ACTS" || word == "SUBSCRIBE" || word == "UNSUBSCRIBE"
        || word.startsWith("REPLAY"))
        return LineKind::Engine;
    return LineKind::Unknown;
}

void LineReader::append(const QByteArray& data)
{
    // Lines taken are dropped once they are most of the buffer, so that a
    // long run of lines costs no move of the rest per line.
    if (taken_ > 0 && taken_ >= buffer_.size() / 2) {
        buffer_.remove(0, taken_);
        searched_ -= taken_;
        taken_ = 0;
    }
    buffer_ += data;
}

bool LineReader::nextLine(QByteArray* line)
{
    const qsizetype lf = buffer_.indexOf('\n', std::max(taken_, searched_));
    if (lf < 0) {
        searched_ = buffer_.size();
        return false;
    }
    qsizetype end = lf;
    if (end > taken_ && buffer_[end - 1] == '\r')
        --end;
    *line = buffer_.mid(taken_, end - taken_);
    taken_ = lf + 1;
    searched_ = taken_;
    if (taken_ == buffer_.size()) {
        buffer_.clear();
        taken_ = 0;
        searched_ = 0;
    }
    return true;
}

Session::Session(Engine& engine, SharedStateDocument* shared)
    : engine_(engine)
    , shared_(shared)
{
}

void Session::setPeer(const QHostAddress& address, bool thisProgram)
{
    peer_ = address.toString();
    untrustedPeer_ = thisProgram || !address.isLoopback();
}

QString Session::versionText() const
{
    return versionOf(engine_);
}

QByteArray Session::greeting() const
{
    return replyLine(QLatin1String("VERSION OK ") + versionText());
}

QList<QByteArray> Session::takeLines(const QByteArray& data)
{
    append(data);
    QList<QByteArray> lines;
    QByteArray line;
    while (nextLine(&line))
        lines.append(line);
    return lines;
}

QByteArray Session::subscription(const QString& word, const QString& arguments)
{
    const bool subscribe = word == QLatin1String("SUBSCRIBE");
    const QString trimmed = arguments.trimmed();
    const QString target = trimmed.left(trimmed.indexOf(u' '));
    QString reply;
    if (target == QLatin1String("ACTS")) {
        activators_ = subscribe;
        reply = QStringLiteral("%1 OK ACTS %2");
    } else if (target == QLatin1String("TALLY")) {
        tally_ = subscribe;
        reply = QStringLiteral("%1 OK TALLY %2");
    } else {
        return unknownCommand(word);
    }
    reply = reply.arg(word, subscribe ? QStringLiteral("Subscribed") : QStringLiteral("Unsubscribed"));
    if (subscribe && target == QLatin1String("TALLY"))
        reply += QLatin1String("\r\nTALLY OK ") + tallyString(engine_);
    return replyLine(reply);
}

QByteArray Session::handle(const QByteArray& line, bool* quit)
{
    return respond(line, quit).joined();
}

Reply Session::respond(const QByteArray& line, bool* quit)
{
    if (quit)
        *quit = false;
    if (sawHttp_)
        return Reply();
    if (looksLikeHttp(line, commandSeen_)) {
        sawHttp_ = true;
        return Reply();
    }
    return answerLine(line, quit);
}

Reply Session::answerLine(const QByteArray& line, bool* quit, bool* known)
{
    if (quit)
        *quit = false;
    if (known)
        *known = false;
    const QString text = QString::fromUtf8(line);
    if (text.trimmed().isEmpty())
        return Reply();
    const qsizetype space = text.indexOf(u' ');
    const QString word = space < 0 ? text : text.left(space);
    const QString arguments = space < 0 ? QString() : text.mid(space + 1);
    std::optional<Reply> reply = answer(word, arguments, quit);
    if (!reply)
        return Reply{unknownCommand(word), QByteArray()};
    commandSeen_ = true;
    if (known)
        *known = true;
    return *std::move(reply);
}

FunctionCall Session::callOf(const QString& arguments) const
{
    const qsizetype split = arguments.indexOf(u' ');
    const QString name = split < 0 ? arguments : arguments.left(split);
    const QString query = split < 0 ? QString() : arguments.mid(split + 1);
    FunctionCall call = functionCallFromQuery(query);
    call.function = name;
    call.origin = Origin::External;
    call.untrustedPeer = untrustedPeer_;
    call.peer = peer_;
    return call;
}

std::optional<FunctionCall> Session::functionCallOf(const QByteArray& line) const
{
    // A FUNCTION line is neither HTTP nor blank.
    if (sawHttp_ || !line.startsWith("FUNCTION ") || looksLikeHttp(line, commandSeen_))
        return std::nullopt;
    return callOf(QString::fromUtf8(line).mid(9));
}

std::shared_ptr<PendingResult> Session::takePending()
{
    return std::exchange(pending_, nullptr);
}

void Session::tookFunction()
{
    commandSeen_ = true;
    burst_.reset();
}

QByteArray Session::functionReply(const FunctionResult& result)
{
    return replyLine(result.ok ? QStringLiteral("FUNCTION OK Completed") : QLatin1String("FUNCTION ER ") + result.message);
}

void Session::endBurst()
{
    burst_.reset();
}

std::shared_ptr<const StateDocument> Session::burst()
{
    // Nothing runs between the lines of a burst but their own commands; the
    // revisions guard a session whose owner changes the state between
    // lines without ending the burst.
    if (!burst_ || burst_->stateRevision != engine_.stateRevision()
        || burst_->renderRevision != engine_.renderRevision()) {
        burst_ = std::make_unique<Burst>();
        burst_->stateRevision = engine_.stateRevision();
        burst_->renderRevision = engine_.renderRevision();
        burst_->document = shared_ ? shared_->now() : std::make_shared<const StateDocument>(buildStateXml(engine_).toUtf8());
    }
    return burst_->document;
}

std::optional<Reply> Session::answer(const QString& word, const QString& arguments, bool* quit)
{
    const bool query = word == QLatin1String("XML") || word == QLatin1String("XMLTEXT");
    if (!query)
        burst_.reset();
    if (word == QLatin1String("XML")) {
        const QByteArray bytes = burst()->bytes();
        return Reply{documentHead(QByteArrayLiteral("XML"), bytes), bytes};
    }
    if (word == QLatin1String("XMLTEXT"))
        return replyLine(xmlTextAnswer(*burst(), arguments));
    if (word == QLatin1String("TALLY"))
        return replyLine(QLatin1String("TALLY OK ") + tallyString(engine_));
    if (word == QLatin1String("FUNCTION")) {
        const FunctionResult result = engine_.dispatch(callOf(arguments));
        pending_ = result.pending;
        return functionReply(result);
    }
    if (word == QLatin1String("ACTS"))
        return replyLine(actsQuery(engine_, arguments));
    if (word == QLatin1String("SUBSCRIBE") || word == QLatin1String("UNSUBSCRIBE"))
        return subscription(word, arguments);
    if (word == QLatin1String("VERSION"))
        return replyLine(QLatin1String("VERSION OK ") + versionText());
    if (word == QLatin1String("QUIT")) {
        if (quit)
            *quit = true;
        return replyLine(QStringLiteral("QUIT OK Bye"));
    }
    if (word.startsWith(QLatin1String("REPLAY"))) {
        bool handled = false;
        const QByteArray reply = replayCommand(engine_, word, arguments, &handled);
        if (handled)
            return reply;
    }
    return std::nullopt;
}

} // namespace tcp

std::shared_ptr<ReplyBudget> TcpApiServer::sharedInputBudget()
{
    static const std::shared_ptr<ReplyBudget> budget
        = std::make_shared<ReplyBudget>(kUnreadInputCap, QStringLiteral("unread lines"));
    return budget;
}

// --- the network side ----------------------------------------------------------

// The connections of the server: its listener, sockets, lines, budgets and
// writes. Lives on the network thread once the server started with one,
// else on the server's own thread.
class TcpApiServer::Front : public QObject {
public:
    struct Connection {
        QTcpSocket* socket = nullptr;
        quint64 id = 0;
        tcp::LineReader lines;
        QHostAddress peer; // the client address (IPv4 inside IPv6 as IPv4)
        bool own = false; // the program itself at the other end
        bool untrusted = false; // off this computer, or the program's own
        qint64 lineBegun = -1; // engine time when the unfinished line began; -1 when none
        qint64 lastLine = 0; // engine time it came, or a line of it was last taken
        bool tookLine = false; // a line of it was taken
        bool passQueued = false; // a batch of this connection waits for the next pass
        bool paused = false; // its lines wait for its answers to be taken or for room in the budget
        qint64 charge = 0; // what it holds of the reply budget: its unsent answers
        qint64 unsentSeen = 0; // its unsent bytes (socket and system) at the last look
        qint64 waitingSince = -1; // engine time since when its answers wait untaken; -1 when none wait
        // The state document being written, what of it went to the socket,
        // its hold on the budget and the lines pushed meanwhile, written
        // after it.
        QByteArray document;
        qint64 documentSent = 0;
        ReplyBudget::SharedHold documentHold;
        QByteArray afterDocument;
        qint64 inputCharge = 0; // what its unread lines hold of the unread-input budget
        bool waitsForInputRoom = false; // its next bytes did not fit in that budget
        // When the watch looks at it next (on watchClock_), and how long it
        // waits after a look that found nothing moved.
        qint64 nextLook = 0;
        qint64 lookInterval = kWatchIntervalMs;
        qsizetype watchIndex = -1; // its place among the watched; -1 when not there
        // What its lines wait for off this thread: the engine's answers of
        // the lines sent to it, or the state document for an XML or XMLTEXT
        // line (stashed, answered once it came).
        enum class Waits { Nothing, Engine, Document };
        Waits waits = Waits::Nothing;
        std::optional<QByteArray> stashed;
        // The document the XML and XMLTEXT lines of this burst share.
        std::shared_ptr<const StateDocument> burst;
        bool commandSeen = false; // a line was one of the protocol's commands
        bool engineSide = false;  // the engine keeps a side of it (it sent lines there)
        bool subscribed = false;  // to the tally or the activators
    };

    Front(TcpApiServer& owner, Engine& engine, std::shared_ptr<ReplyBudget> budget,
          std::shared_ptr<ReplyBudget> inputBudget)
        : server(&owner)
        , queue(&EngineQueue::of(engine))
        , clock(engine.clock())
        , budget_(std::move(budget))
        , inputBudget_(std::move(inputBudget))
    {
        sweep_ = new QTimer(this);
        sweep_->setInterval(1000);
        connect(sweep_, &QTimer::timeout, this, &Front::expireConnections);
        watch_ = new QTimer(this);
        watch_->setInterval(kWatchIntervalMs);
        connect(watch_, &QTimer::timeout, this, &Front::watchAnswers);
        // Asked on the thread this front lives on then: its connections'.
        reclaimer_ = budget_->addReclaimer([this](const QHostAddress& holder) { return reclaim(holder); }, this);
        inputReclaimer_
            = inputBudget_->addReclaimer([this](const QHostAddress& holder) { return reclaimInput(holder); }, this);
    }

    ~Front() override
    {
        budget_->removeReclaimer(reclaimer_);
        inputBudget_->removeReclaimer(inputReclaimer_);
        stop();
    }

    qint64 now() const { return clock->now(); }

    bool start(const QString& host, quint16 port, QString* error, const PeerAddressSource& peerSource)
    {
        stop();
        listener_ = new ApiListener(this);
        listener_->setPeerAddressSource(peerSource);
        peerAddressSource_ = peerSource;
        listener_->setAdmission([this](const QHostAddress& peer) { return admits(peer); });
        listener_->setEvictor([this](QTcpSocket* socket) { return evict(socket); });
        listener_->setStandingOf([this](const QTcpSocket* socket) { return standing(socket); });
        listener_->setSendBufferBytes(ApiListener::kSendBufferBytes);
        listener_->setKeepsRoomForThisComputer(true);
        listener_->setFindsOwnConnections(findsOwn);
        const QHostAddress address = host.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(host);
        if (!listener_->start(address, port)) {
            if (error)
                *error = listener_->startError();
            delete listener_;
            listener_ = nullptr;
            return false;
        }
        connect(listener_, &QTcpServer::newConnection, this, &Front::onNewConnection);
        sweep_->start();
        return true;
    }

    void stop()
    {
        for (const auto& [socket, connection] : connections_) {
            disconnect(connection->socket, nullptr, this, nullptr);
            connection->socket->abort();
            connection->socket->deleteLater();
            budget_->charge(connection->peer, -connection->charge);
            inputBudget_->charge(connection->peer, -connection->inputCharge);
        }
        connections_.clear();
        inputHolders_.clear();
        watched_.clear();
        byId_.clear();
        count = 0;
        watch_->stop();
        // Deleting the listener closes it (and deletes the sockets it made).
        delete listener_;
        listener_ = nullptr;
        sweep_->stop();
    }

    quint16 listeningPort() const { return listener_ ? listener_->serverPort() : 0; }
    bool listening() const { return listener_ && listener_->isListening(); }
    int pausedCount() const
    {
        return int(std::count_if(connections_.begin(), connections_.end(),
                                 [](const auto& entry) { return entry.second->paused; }));
    }

    // --- what the engine answers -----------------------------------------

    // A reply to the next line of the connection's batch.
    void replied(quint64 id, const QByteArray& bytes)
    {
        if (Connection* c = findId(id); c && !bytes.isEmpty())
            answer(*c, bytes);
    }
    // A pushed tally or activator line.
    void pushed(quint64 id, const QByteArray& bytes)
    {
        if (Connection* c = findId(id))
            push(c->socket, bytes);
    }
    // The connection's batch is answered; its next lines go on.
    void batchDone(quint64 id, bool commandSeen, bool subscribed)
    {
        Connection* c = findId(id);
        if (!c || c->waits != Connection::Waits::Engine)
            return;
        c->waits = Connection::Waits::Nothing;
        c->commandSeen = c->commandSeen || commandSeen;
        c->subscribed = subscribed;
        c->lastLine = now();
        resume(c->socket);
    }
    void documentCame(quint64 id, std::shared_ptr<const StateDocument> document)
    {
        Connection* c = findId(id);
        if (!c || c->waits != Connection::Waits::Document)
            return;
        c->waits = Connection::Waits::Nothing;
        c->burst = std::move(document);
        resume(c->socket);
    }

    // --- the connections ------------------------------------------------

    void onNewConnection()
    {
        // The listener has served only the clients admits lets in.
        while (QTcpSocket* socket = listener_->nextPendingConnection()) {
            const bool own = listener_->isOwnConnection(socket);
            if (own && passwordSet) {
                // Served only as a caller on this computer, which it is not.
                qCWarning(lcTcpApi).noquote() << QStringLiteral(
                    "refused a connection the program made to itself: an API password is set, and the TCP API "
                    "has no login, so it serves this computer's other programs only");
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto connection = std::make_unique<Connection>();
            connection->socket = socket;
            connection->id = nextConnectionId();
            connection->peer = plainAddress(peerAddressSource_ ? peerAddressSource_(*socket) : socket->peerAddress());
            connection->own = own;
            connection->untrusted = own || !connection->peer.isLoopback();
            connection->lastLine = now();
            Connection& made = *connection;
            byId_.insert(made.id, socket);
            connections_[socket] = std::move(connection);
            ++count;
            socket->setReadBufferSize(kReadBufferBytes);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onWritten(socket); });
            QString version;
            {
                QMutexLocker lock(&versionMutex);
                version = versionText;
            }
            answer(made, tcp::replyLine(QLatin1String("VERSION OK ") + version));
            // Handed to the system now: a crowd of newcomers costs no turn of
            // the write watch each.
            socket->flush();
        }
    }

    void onReadyRead(QTcpSocket* socket)
    {
        Connection* connection = find(socket);
        // A batch still waits for its pass: it takes the new bytes in turn.
        if (!connection || connection->passQueued)
            return;
        resume(socket);
    }

    void resume(QTcpSocket* socket)
    {
        Connection* connection = find(socket);
        if (!connection || connection->passQueued)
            return;
        serve(socket);
    }

    void serve(QTcpSocket* socket)
    {
        Connection* connection = find(socket);
        if (!connection)
            return;
        connection->passQueued = false;
        if (!serveLines(socket, kLinesPerPass, now() + kPassMs))
            return;
        // More may wait: the next batch after the event loop has run.
        if (Connection* more = find(socket)) {
            more->passQueued = true;
            QTimer::singleShot(0, socket, [this, socket] { serve(socket); });
        }
    }

    // Sends the connection's lines that need the engine; its next lines
    // wait for their answers.
    void sendToEngine(Connection& c, QList<QByteArray> lines)
    {
        c.waits = Connection::Waits::Engine;
        c.engineSide = true;
        // What waits of a begun line waits for us now, not for the client.
        c.lineBegun = -1;
        // A function may change the state: the burst's document goes.
        c.burst.reset();
        const int weight = int(lines.size());
        queue->post(!c.untrusted, ReplyBudget::holderOf(c.peer),
                    [server = server, id = c.id, peer = c.peer, own = c.own, lines = std::move(lines)]() mutable {
                        if (server)
                            server->takeBatch(id, peer, own, std::move(lines));
                    },
                    weight);
    }

    // Asks the engine for the state document of this moment.
    void askDocument(Connection& c)
    {
        c.waits = Connection::Waits::Document;
        c.lineBegun = -1;
        // The server stops its front only while the GUI thread waits, so a
        // front that is still there on the GUI thread stays for the post.
        queue->post(!c.untrusted, ReplyBudget::holderOf(c.peer),
                    [server = server, front = QPointer<Front>(this), id = c.id] {
                        if (!server)
                            return;
                        server->stateDocument_.whenReady([front, id](std::shared_ptr<const StateDocument> document) {
                            if (Front* alive = front.data())
                                QMetaObject::invokeMethod(
                                    alive, [alive, id, document] { alive->documentCame(id, document); },
                                    Qt::QueuedConnection);
                        });
                    });
    }

    // Answers at most maxLines of the connection's lines, until passEnds
    // (engine clock); answers whether lines may still wait (the batch ran
    // out before they did).
    bool serveLines(QTcpSocket* socket, int maxLines, qint64 passEnds)
    {
        Connection* connection = find(socket);
        if (!connection || connection->waits != Connection::Waits::Nothing)
            return false;
        // The engine's lines of this read, sent together.
        QList<QByteArray> batch;
        const int batchMost = connection->untrusted ? kLinesPerTurn : kLinesPerPass;
        const auto sendBatch = [&]() -> bool {
            if (batch.isEmpty())
                return false;
            rechargeInput(*connection);
            sendToEngine(*connection, std::exchange(batch, {}));
            return true;
        };
        int answered = 0;
        bool passUsedUp = false;
        QByteArray line;
        while (!passUsedUp) {
            if (!mayAnswer(*connection)) {
                sendBatch();
                pause(*connection);
                return false;
            }
            if (connection->stashed) {
                line = *std::exchange(connection->stashed, std::nullopt);
            } else if (!connection->lines.nextLine(&line)) {
                // The lines read are used up: read on, or wait for more.
                rechargeInput(*connection);
                if (socket->bytesAvailable() == 0 || connection->lines.bufferedBytes() > kMaxLineBytes
                    || !readInput(*connection))
                    break;
                continue;
            }
            ++answered;
            connection->lastLine = now();
            connection->tookLine = true;
            const tcp::LineKind kind = tcp::lineKind(line);
            const bool http = tcp::looksLikeHttp(line, connection->commandSeen);
            if (http || kind != tcp::LineKind::Engine) {
                // What the engine answers of the lines before comes first.
                if (!batch.isEmpty()) {
                    connection->stashed = line;
                    sendBatch();
                    return false;
                }
            }
            if (http) {
                refuseHttp(socket);
                return false;
            }
            switch (kind) {
            case tcp::LineKind::Blank:
                break;
            case tcp::LineKind::Engine:
                batch.append(line);
                // A word the engine may not know leaves whether a command came
                // open until it answered.
                if (batch.size() >= batchMost || (!connection->commandSeen && line.startsWith("REPLAY"))) {
                    sendBatch();
                    return false;
                }
                break;
            case tcp::LineKind::Document:
                if (!connection->burst) {
                    connection->stashed = line;
                    askDocument(*connection);
                    return false;
                }
                connection->commandSeen = true;
                if (line.startsWith("XMLTEXT")) {
                    const QString text = QString::fromUtf8(line);
                    const qsizetype space = text.indexOf(u' ');
                    answer(*connection, tcp::replyLine(xmlTextAnswer(*connection->burst,
                                                                     space < 0 ? QString() : text.mid(space + 1))));
                } else {
                    const QByteArray& bytes = connection->burst->bytes();
                    answer(*connection, tcp::Reply{documentHead(QByteArrayLiteral("XML"), bytes), bytes});
                }
                break;
            case tcp::LineKind::Version: {
                connection->commandSeen = true;
                QMutexLocker lock(&versionMutex);
                const QString version = versionText;
                lock.unlock();
                answer(*connection, tcp::replyLine(QLatin1String("VERSION OK ") + version));
                break;
            }
            case tcp::LineKind::Quit:
                connection->commandSeen = true;
                answer(*connection, tcp::replyLine(QStringLiteral("QUIT OK Bye")));
                // The rest of this read, and anything after it, is not answered.
                disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
                socket->flush();
                socket->disconnectFromHost();
                return false;
            case tcp::LineKind::Unknown: {
                const QString text = QString::fromUtf8(line);
                const qsizetype space = text.indexOf(u' ');
                answer(*connection, unknownCommand(space < 0 ? text : text.left(space)));
                break;
            }
            }
            connection = find(socket);
            if (!connection)
                return false;
            passUsedUp = answered >= maxLines || now() >= passEnds;
        }
        if (sendBatch())
            return false;
        rechargeInput(*connection);
        if (passUsedUp)
            return true;
        // The lines a client sent together are through: their document goes.
        connection->burst.reset();
        if (connection->lines.bufferedBytes() == 0)
            connection->lineBegun = -1;
        else if (connection->lineBegun < 0)
            connection->lineBegun = now();
        if (connection->waitsForInputRoom) {
            watch(*connection);
            if (!watch_->isActive())
                watch_->start();
        }
        if (connection->lines.bufferedBytes() > kMaxLineBytes) {
            qCWarning(lcTcpApi).noquote() << QStringLiteral("dropped %1: more than %2 bytes without a line feed")
                                                 .arg(socket->peerAddress().toString(), QString::number(kMaxLineBytes));
            abortConnection(socket);
        }
        return false;
    }
    bool reclaim(const QHostAddress& holder)
    {
        Connection* largest = nullptr;
        const auto held = [](const Connection& c) { return c.charge + c.documentHold.part(); };
        for (const auto& [socket, connection] : connections_) {
            if (held(*connection) > 0 && ReplyBudget::holderOf(connection->peer) == holder && (!largest || held(*connection) > held(*largest)))
                largest = connection.get();
        }
        if (!largest)
            return false;
        // What the system still holds for it goes with it.
        platform::discardOnClose(largest->socket->socketDescriptor());
        abortConnection(largest->socket);
        return true;
    }

    bool reclaimInput(const QHostAddress& holder)
    {
        // The holder's connection whose unread lines hold the most.
        const auto of = inputHolders_.constFind(holder);
        if (of == inputHolders_.cend() || of->empty())
            return false;
        Connection* largest = of->rbegin()->second;
        // Told once a sweep for all, with the last address: a crowd's would
        // be thousands of lines a second.
        droppedForInput_.note(largest->peer);
        abortConnection(largest->socket);
        return true;
    }

    bool admits(const QHostAddress& peer) const
    {
        const QHostAddress address = plainAddress(peer);
        if (passwordSet && !address.isLoopback()) {
            qCWarning(lcTcpApi).noquote() << QStringLiteral(
                "refused %1: an API password is set, and the TCP API has no login, so it serves this computer only")
                                                 .arg(address.toString());
            return false;
        }
        return !lanOnly || isLanAddress(address);
    }

    void refuseHttp(QTcpSocket* socket)
    {
        const Connection* connection = find(socket);
        const QHostAddress peer = connection ? connection->peer : QHostAddress();
        const qint64 now = this->now();
        // Once a minute per address: a page that keeps sending could fill the log.
        for (auto it = httpLogged_.begin(); it != httpLogged_.end();) {
            if (now - it.value() >= kHttpLogIntervalMs)
                it = httpLogged_.erase(it);
            else
                ++it;
        }
        if (!httpLogged_.contains(peer)) {
            httpLogged_.insert(peer, now);
            qCWarning(lcTcpApi).noquote()
                << QStringLiteral("closed %1: it sent HTTP, which is no command here (a web page may have sent it); "
                                  "nothing after it was run")
                       .arg(peer.toString());
        }
        abortConnection(socket);
    }

    Connection* find(QTcpSocket* socket)
    {
        const auto it = connections_.find(socket);
        return it == connections_.end() ? nullptr : it->second.get();
    }

    void expireConnections()
    {
        const qint64 now = this->now();
        QList<QTcpSocket*> late;
        QList<QTcpSocket*> stalled;
        for (const auto& [socket, connection] : connections_) {
            // A paused connection's lines wait for its answers, and a held
            // one's for its turn, not for the client.
            if (!connection->paused && connection->waits == Connection::Waits::Nothing && connection->lineBegun >= 0
                && now - connection->lineBegun >= kLineTimeoutMs)
                late.append(connection->socket);
            // Nothing to send, nothing waits: no need to ask the system.
            if (connection->charge > 0 || connection->socket->bytesToWrite() > 0)
                noteUnsent(*connection);
            else
                connection->waitingSince = -1;
            if (connection->waitingSince >= 0 && now - connection->waitingSince >= kStallTimeoutMs)
                stalled.append(connection->socket);
        }
        if (!late.isEmpty())
            qCInfo(lcTcpApi).noquote() << QStringLiteral("dropped %1 (%2 connections in all): a line begun %3 ms ago or "
                                                         "more has not ended")
                                              .arg(late.first()->peerAddress().toString(), QString::number(late.size()),
                                                   QString::number(kLineTimeoutMs));
        for (QTcpSocket* socket : std::as_const(late))
            abortConnection(socket);
        droppedForInput_.tell(QStringLiteral("its unread lines held more than its share of what the unread lines of "
                                             "all connections may hold"));
        droppedForRoom_.tell(QStringLiteral("to make room for a connection from another address"));
        for (QTcpSocket* socket : std::as_const(stalled)) {
            const Connection* connection = find(socket);
            if (!connection)
                continue;
            qCWarning(lcTcpApi).noquote()
                << QStringLiteral("dropped %1: %2 bytes of answers waited %3 ms or more, and the client took none of them")
                       .arg(connection->peer.toString(), QString::number(unsentBytes(*connection)),
                            QString::number(kStallTimeoutMs));
            // What the system still holds for it goes with it.
            platform::discardOnClose(socket->socketDescriptor());
            abortConnection(socket);
        }
    }

    ApiListener::Standing standing(const QTcpSocket* socket) const
    {
        using Kind = ApiListener::Standing::Kind;
        const auto it = connections_.find(socket);
        if (it == connections_.end())
            return {Kind::Busy, 0};
        const Connection& c = *it->second;
        // A line waiting for its turn or its answer and a subscriber waiting
        // for what is pushed are busy.
        if (c.waits != Connection::Waits::Nothing || c.subscribed)
            return {Kind::Busy, c.lastLine};
        // One that has sent no whole line is unfinished, whatever of its
        // greeting the system still holds, once bytes of it came (read, or
        // waiting for room in the budget). One that has sent nothing yet is
        // idle since it came: a control client that connects and waits
        // keeps its place, the newest idle going first.
        if (!c.tookLine) {
            if (c.lineBegun >= 0)
                return {Kind::Unfinished, c.lineBegun};
            if (c.waitsForInputRoom || c.lines.bufferedBytes() > 0 || socket->bytesAvailable() > 0)
                return {Kind::Unfinished, c.lastLine};
            return {Kind::Idle, c.lastLine};
        }
        // Answers still to be taken are busy.
        if (c.paused || c.charge > 0 || !c.document.isEmpty())
            return {Kind::Busy, c.lastLine};
        if (c.lineBegun >= 0)
            return {Kind::Unfinished, c.lineBegun};
        return {Kind::Idle, c.lastLine};
    }

    bool evict(QTcpSocket* socket)
    {
        if (!find(socket))
            return false;
        droppedForRoom_.note(find(socket)->peer);
        abortConnection(socket);
        return true;
    }

    void drop(QTcpSocket* socket)
    {
        const auto it = connections_.find(socket);
        if (it == connections_.end())
            return;
        // The engine forgets its side of it.
        if (it->second->engineSide) {
            QMetaObject::invokeMethod(
                server.data(), [server = server, id = it->second->id] {
                    if (server)
                        server->forgetSide(id);
                },
                Qt::QueuedConnection);
        }
        byId_.remove(it->second->id);
        --count;
        budget_->charge(it->second->peer, -it->second->charge);
        inputBudget_->charge(it->second->peer, -it->second->inputCharge);
        indexInput(*it->second, 0);
        unwatch(*it->second);
        socket->deleteLater();
        connections_.erase(it);
    }

    void abortConnection(QTcpSocket* socket)
    {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        drop(socket);
    }

    qint64 unsentBytes(const Connection& connection) const
    {
        const qint64 system = platform::unsentBytes(connection.socket->socketDescriptor());
        return connection.socket->bytesToWrite() + connection.afterDocument.size() + std::max<qint64>(0, system);
    }

    qint64 documentToCome(const Connection& connection, qint64 unsent) const
    {
        if (connection.document.isNull())
            return 0;
        // The socket keeps about a piece of it, the system what its send buffer
        // takes (the system doubles what it is given).
        const qint64 most = kDocumentPiece + 2 * ApiListener::kSendBufferBytes;
        return std::clamp<qint64>(most - unsent, 0, connection.document.size() - connection.documentSent);
    }

    void recharge(Connection& connection)
    {
        const qint64 unsent = unsentBytes(connection);
        const qint64 held = unsent + documentToCome(connection, unsent);
        budget_->charge(connection.peer, held - connection.charge);
        connection.charge = held;
        // What the system holds drains without a signal: it is looked at.
        if (held > 0) {
            watch(connection);
            if (!watch_->isActive())
                watch_->start();
        }
    }

    void noteUnsent(Connection& connection)
    {
        // What is on its way to the client is not waiting for it.
        const qint64 unsent = connection.socket->bytesToWrite()
            + std::max<qint64>(0, platform::bytesNotSent(connection.socket->socketDescriptor()));
        if (unsent == 0)
            connection.waitingSince = -1;
        else if (connection.waitingSince < 0 || unsent < connection.unsentSeen)
            connection.waitingSince = now();
        connection.unsentSeen = unsent;
    }

    bool mayAnswer(Connection& connection)
    {
        return connection.document.isNull() && unsentBytes(connection) <= kReplyWindow
            && budget_->makeRoom(connection.peer, 1);
    }

    bool readInput(Connection& connection)
    {
        const qint64 take = std::min<qint64>(kReadBytes, connection.socket->bytesAvailable());
        // Room for the lines with what it takes (the buffer may hold more: it is
        // charged as it grows).
        const qint64 needed = std::max<qint64>(0, connection.lines.bufferedBytes() + take - connection.inputCharge);
        if (!inputBudget_->makeRoom(connection.peer, needed)) {
            connection.waitsForInputRoom = true;
            watch(connection);
            return false;
        }
        connection.waitsForInputRoom = false;
        connection.lines.append(connection.socket->read(take));
        rechargeInput(connection);
        return true;
    }

    void rechargeInput(Connection& connection)
    {
        const qint64 held = connection.lines.heldBytes();
        if (held == connection.inputCharge)
            return;
        inputBudget_->charge(connection.peer, held - connection.inputCharge);
        indexInput(connection, held);
        connection.inputCharge = held;
    }

    // Keeps the connection among its holder's by what its unread lines hold
    // (held after the change): the one to drop for room is found without a
    // look at every connection.
    void indexInput(Connection& connection, qint64 held)
    {
        const QHostAddress holder = ReplyBudget::holderOf(connection.peer);
        auto& of = inputHolders_[holder];
        if (connection.inputCharge > 0)
            of.erase({connection.inputCharge, &connection});
        if (held > 0)
            of.insert({held, &connection});
        if (of.empty())
            inputHolders_.remove(holder);
    }

    void watch(Connection& connection)
    {
        if (connection.watchIndex >= 0)
            return;
        connection.watchIndex = qsizetype(watched_.size());
        watched_.push_back(&connection);
    }

    void unwatch(Connection& connection)
    {
        if (connection.watchIndex < 0)
            return;
        Connection* last = watched_.back();
        watched_[size_t(connection.watchIndex)] = last;
        last->watchIndex = connection.watchIndex;
        watched_.pop_back();
        connection.watchIndex = -1;
    }

    void pause(Connection& connection)
    {
        watch(connection);
        if (!connection.paused) {
            connection.paused = true;
            // What waits of a begun line waits for us now, not for the client.
            connection.lineBegun = -1;
            noteUnsent(connection);
        }
        if (!watch_->isActive())
            watch_->start();
    }

    void watchAnswers()
    {
        QList<QTcpSocket*> paused;
        bool watching = false;
        if (!watchClock_.isValid())
            watchClock_.start();
        const qint64 now = watchClock_.elapsed();
        // Only the connections with answers unsent or that wait: a crowd of
        // quiet ones costs no look. From the last, so that one that leaves
        // the watch (its place taken by the last) is not passed over.
        for (qsizetype i = qsizetype(watched_.size()) - 1; i >= 0; --i) {
            if (i >= qsizetype(watched_.size()))
                continue;
            Connection* connection = watched_[size_t(i)];
            Connection& c = *connection;
            const bool waits = c.paused || c.waitsForInputRoom;
            if (c.charge <= 0 && !waits) {
                unwatch(c);
                continue;
            }
            watching = true;
            // Its socket's signals drive one whose socket holds some answers,
            // unless it waits to go on.
            if (now < c.nextLook || (!waits && c.socket->bytesToWrite() > 0))
                continue;
            const qint64 held = c.charge;
            const qint64 unsent = c.unsentSeen;
            if (c.charge > 0)
                recharge(c);
            if (waits) {
                // Only a connection paused for its answers waits for the
                // client; one waiting for room for its lines does not.
                if (c.paused)
                    noteUnsent(c);
                paused.append(c.socket);
            }
            const bool moved = c.charge != held || c.unsentSeen != unsent;
            c.lookInterval = moved ? kWatchIntervalMs : std::min(2 * c.lookInterval, kLongestLookMs);
            c.nextLook = now + c.lookInterval;
            if (c.charge <= 0 && !waits)
                unwatch(c);
        }
        // Asked apart from the walk: finding room may drop other connections.
        QList<QTcpSocket*> ready;
        for (QTcpSocket* socket : std::as_const(paused)) {
            Connection* connection = find(socket);
            if (!connection)
                continue;
            const bool roomForInput = !connection->waitsForInputRoom
                || inputBudget_->makeRoom(connection->peer,
                                          std::max<qint64>(0, connection->lines.bufferedBytes()
                                                                  + std::min<qint64>(kReadBytes, socket->bytesAvailable())
                                                                  - connection->inputCharge));
            // Finding room may have dropped other connections, not this one.
            if (roomForInput && mayAnswer(*connection))
                ready.append(socket);
            else
                watching = true;
        }
        if (!watching)
            watch_->stop();
        for (QTcpSocket* socket : std::as_const(ready)) {
            Connection* connection = find(socket);
            if (!connection || !(connection->paused || connection->waitsForInputRoom))
                continue;
            connection->paused = false;
            connection->waitsForInputRoom = false;
            resume(socket);
        }
    }

    void onWritten(QTcpSocket* socket)
    {
        Connection* connection = find(socket);
        if (!connection)
            return;
        pumpDocument(*connection);
        recharge(*connection);
        // The system took some: the client is reading, and is looked at again soon.
        connection->lookInterval = kWatchIntervalMs;
        connection->nextLook = 0;
        connection->waitingSince = -1;
        noteUnsent(*connection);
        if (connection->paused && mayAnswer(*connection)) {
            connection->paused = false;
            // Not from here: a write of the connection's own pass may have got
            // here.
            if (!connection->passQueued) {
                connection->passQueued = true;
                QTimer::singleShot(0, socket, [this, socket] { serve(socket); });
            }
        }
    }

    void answer(Connection& connection, const QByteArray& bytes)
    {
        if (!connection.document.isNull()) {
            // After the document being written.
            connection.afterDocument += bytes;
            return;
        }
        connection.socket->write(bytes);
        recharge(connection);
        if (connection.waitingSince < 0)
            noteUnsent(connection);
    }

    void answer(Connection& connection, const tcp::Reply& reply)
    {
        answer(connection, reply.bytes);
        if (reply.document.isNull())
            return;
        if (reply.document.isEmpty()) {
            answer(connection, QByteArrayLiteral("\r\n"));
            return;
        }
        connection.document = reply.document;
        connection.documentSent = 0;
        connection.documentHold = budget_->holdShared(connection.peer, reply.document);
        pumpDocument(connection);
        // Charged with what it will still copy, written now or not.
        recharge(connection);
    }

    void pumpDocument(Connection& connection)
    {
        if (connection.document.isNull())
            return;
        QTcpSocket& socket = *connection.socket;
        const qint64 size = connection.document.size();
        const qint64 sentBefore = connection.documentSent;
        while (connection.documentSent < size) {
            const qint64 piece = std::min(kDocumentPiece, size - connection.documentSent);
            // A copy of the piece: the socket holds at most about a piece of
            // the document, the system the rest of what it took.
            const qint64 waiting = socket.bytesToWrite();
            if (waiting > 0 && waiting + piece > kDocumentPiece)
                break;
            socket.write(connection.document.constData() + connection.documentSent, piece);
            connection.documentSent += piece;
        }
        if (connection.documentSent == size) {
            connection.document = QByteArray();
            connection.documentSent = 0;
            connection.documentHold.reset();
            socket.write("\r\n" + std::exchange(connection.afterDocument, QByteArray()));
        } else if (connection.documentSent == sentBefore) {
            return;
        }
        recharge(connection);
        if (connection.waitingSince < 0)
            noteUnsent(connection);
    }

    bool push(QTcpSocket* socket, const QByteArray& bytes)
    {
        Connection* connection = find(socket);
        if (!connection)
            return false;
        const qint64 queued = connection->afterDocument.size() + connection->document.size() - connection->documentSent;
        if (budget_->makeRoom(connection->peer, bytes.size())
            && !pastWriteLimit(*socket, writeLimit_ - bytes.size() - queued)) {
            answer(*connection, bytes);
            return true;
        }
        qCWarning(lcTcpApi).noquote()
            << QStringLiteral("dropped %1: %2 bytes waiting to be sent, and no room for more (the client does not read)")
                   .arg(connection->peer.toString(), QString::number(unsentBytes(*connection)));
        platform::discardOnClose(socket->socketDescriptor());
        abortConnection(socket);
        return false;
    }



    Connection* findId(quint64 id)
    {
        QTcpSocket* socket = byId_.value(id);
        return socket ? find(socket) : nullptr;
    }

    // --- what the GUI thread sets and reads --------------------------------

    QPointer<TcpApiServer> server;
    EngineQueue* queue = nullptr;
    std::shared_ptr<Clock> clock;
    std::atomic<bool> passwordSet{false};
    bool lanOnly = true;
    bool findsOwn = false;
    qint64 writeLimit_ = kDefaultWriteLimit;
    // The version the greeting and VERSION answer, as the settings say.
    QMutex versionMutex;
    QString versionText;
    // Connections held now.
    std::atomic<int> count{0};

private:
    ApiListener* listener_ = nullptr;
    QTimer* sweep_ = nullptr;
    QTimer* watch_ = nullptr;
    QElapsedTimer watchClock_;
    std::shared_ptr<ReplyBudget> budget_;
    quint64 reclaimer_ = 0;
    std::shared_ptr<ReplyBudget> inputBudget_;
    quint64 inputReclaimer_ = 0;
    std::unordered_map<const QTcpSocket*, std::unique_ptr<Connection>> connections_;
    QHash<quint64, QTcpSocket*> byId_;
    // Connections dropped since the last sweep for one reason, told then in
    // one line (with the last address).
    struct Dropped {
        int count = 0;
        QHostAddress last;
        void note(const QHostAddress& peer)
        {
            ++count;
            last = peer;
        }
        void tell(const QString& why)
        {
            if (count == 0)
                return;
            qCDebug(lcTcpApi).noquote() << QStringLiteral("dropped %1 (%2 connections in all): %3")
                                               .arg(last.toString(), QString::number(count), why);
            count = 0;
        }
    };
    Dropped droppedForInput_;
    Dropped droppedForRoom_;
    // The connections the watch looks at: answers unsent, paused, or waiting
    // for room for their lines (each knows its place here).
    std::vector<Connection*> watched_;
    // The connections holding unread lines, by holder, least to most.
    QHash<QHostAddress, std::set<std::pair<qint64, Connection*>>> inputHolders_;
    PeerAddressSource peerAddressSource_;
    // When a connection of each address was last logged for sending HTTP.
    QHash<QHostAddress, qint64> httpLogged_;
};

// --- the engine's side -----------------------------------------------------

// What the engine keeps of a connection that sent it lines: its session
// (subscriptions, the function calls' peer), the lines it runs now and the
// one held back for its turn or its answer.
struct TcpApiServer::EngineSide {
    quint64 id = 0;
    std::unique_ptr<tcp::Session> session;
    QHostAddress holder;
    QList<QByteArray> lines;
    qsizetype next = 0; // the next line of lines to answer
    bool commandSeen = false; // a line of the batch was a command here
    // A FUNCTION line of an untrusted client held back for its turn
    // (tolv::CallPacer) or for its preset to be read off the GUI thread:
    // its call, its turn, when it may run (engine clock) and whether what
    // it waits for off the GUI thread is done; or any client's FUNCTION
    // line that ran and whose answer comes later. The batch waits behind
    // it.
    struct Held {
        FunctionCall call;
        quint64 ticket = 0;
        qint64 due = 0;
        bool ready = false;
        // Ran already, its answer still to come (FunctionResult::pending).
        std::shared_ptr<PendingResult> pending;
    };
    std::optional<Held> held;
    bool subscribed() const { return session->tallySubscribed() || session->activatorsSubscribed(); }
};

TcpApiServer::TcpApiServer(Engine& engine, QObject* parent, std::shared_ptr<ReplyBudget> budget,
                           std::shared_ptr<ReplyBudget> inputBudget)
    : QObject(parent)
    , engine_(engine)
    , queue_(EngineQueue::of(engine))
    , stateDocument_(SharedStateDocument::of(engine))
    , budget_(budget ? std::move(budget) : ReplyBudget::shared())
    , inputBudget_(inputBudget ? std::move(inputBudget) : sharedInputBudget())
    , pacer_(engine.area<CallPacer>())
{
    connect(&engine_, &Engine::stateChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::inputsChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::recordingChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::functionExecuted, this, &TcpApiServer::onFunctionExecuted);
    // The greeting and VERSION say the version the settings report.
    connect(&engine_, &Engine::settingsChanged, this, [this] {
        toFront([version = versionOf(engine_)](Front& front) {
            QMutexLocker lock(&front.versionMutex);
            front.versionText = version;
        });
    });
    watch_ = new QTimer(this);
    watch_->setInterval(kWatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, &TcpApiServer::runHeldCalls);
}

TcpApiServer::~TcpApiServer()
{
    stop();
}

void TcpApiServer::toFront(std::function<void(Front&)> work)
{
    Front* front = front_;
    if (!front)
        return;
    if (front->thread() == QThread::currentThread()) {
        work(*front);
        return;
    }
    QMetaObject::invokeMethod(front, [front, work = std::move(work)] { work(*front); }, Qt::QueuedConnection);
}

namespace {

// Runs work on the object's thread and waits for it (at once when it is
// this thread).
template <class Work> void onThreadOf(QObject* object, Work work)
{
    if (object->thread() == QThread::currentThread() || !object->thread()->isRunning())
        work();
    else
        QMetaObject::invokeMethod(object, std::move(work), Qt::BlockingQueuedConnection);
}

} // namespace

bool TcpApiServer::start(const QString& host, quint16 port, bool lanOnly, QString* error)
{
    stop();
    front_ = new Front(*this, engine_, budget_, inputBudget_);
    front_->lanOnly = lanOnly;
    front_->findsOwn = findsOwn_;
    front_->passwordSet = passwordSet_;
    front_->versionText = versionOf(engine_);
    if (networkThread_)
        front_->moveToThread(networkThread_);
    bool started = false;
    quint16 listening = 0;
    Front* front = front_;
    onThreadOf(front, [&] {
        started = front->start(host, port, error, peerAddressSource_);
        listening = front->listeningPort();
    });
    if (!started) {
        stop();
        return false;
    }
    port_ = listening;
    tracker_.forget();
    return true;
}

void TcpApiServer::stop()
{
    if (Front* front = std::exchange(front_, nullptr))
        onThreadOf(front, [front] { delete front; });
    for (const auto& [id, side] : sides_) {
        if (side->held && pacer_)
            pacer_->release(side->held->ticket);
    }
    sides_.clear();
    activatorSubscribers_ = 0;
    tallySubscribers_ = 0;
    tracker_.forget();
    watch_->stop();
    port_ = 0;
}

bool TcpApiServer::isListening() const
{
    return front_ && port_ != 0;
}

void TcpApiServer::setPasswordSet(bool set)
{
    passwordSet_ = set;
    if (front_)
        front_->passwordSet = set;
}

void TcpApiServer::setWriteLimit(qint64 bytes)
{
    toFront([bytes](Front& front) { front.writeLimit_ = bytes; });
}

int TcpApiServer::connectionCount() const
{
    return front_ ? front_->count.load() : 0;
}

int TcpApiServer::pausedCount() const
{
    int paused = 0;
    if (Front* front = front_)
        onThreadOf(front, [&] { paused = front->pausedCount(); });
    return paused;
}

void TcpApiServer::expireConnections()
{
    if (Front* front = front_)
        onThreadOf(front, [front] { front->expireConnections(); });
}

void TcpApiServer::scheduleFlush()
{
    if (activatorSubscribers_ == 0 && tallySubscribers_ == 0) {
        tracker_.forget();
        return;
    }
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        flushEvents();
    });
}

void TcpApiServer::onFunctionExecuted(const FunctionCall&, const FunctionResult& result)
{
    if (!result.ok)
        return;
    tracker_.forceTally();
    scheduleFlush();
}

void TcpApiServer::flushEvents()
{
    const tcp::EventBatch batch = tracker_.collect(engine_, activatorSubscribers_ > 0, tallySubscribers_ > 0);
    if (batch.changeLines.isEmpty() && !batch.tallyChanged)
        return;
    QByteArray activatorBytes;
    for (const QString& line : batch.changeLines)
        activatorBytes += tcp::replyLine(line);
    const QByteArray tallyBytes = tcp::replyLine(batch.tallyLine);
    // Each subscriber's lines, written on the network side in the order
    // they are made here, after the answers made before them.
    QList<std::pair<quint64, QByteArray>> pushes;
    for (const auto& [id, side] : sides_) {
        QByteArray bytes;
        if (side->session->activatorsSubscribed())
            bytes += activatorBytes;
        if (side->session->tallySubscribed() && batch.tallyChanged)
            bytes += tallyBytes;
        if (!bytes.isEmpty())
            pushes.append({id, bytes});
    }
    if (pushes.isEmpty())
        return;
    toFront([pushes](Front& front) {
        for (const auto& [id, bytes] : pushes)
            front.pushed(id, bytes);
    });
}

void TcpApiServer::takeBatch(quint64 id, const QHostAddress& peer, bool own, QList<QByteArray> lines)
{
    std::unique_ptr<EngineSide>& side = sides_[id];
    if (!side) {
        side = std::make_unique<EngineSide>();
        side->id = id;
        side->session = std::make_unique<tcp::Session>(engine_, &stateDocument_);
        side->session->setPeer(peer, own);
        side->holder = ReplyBudget::holderOf(peer);
    }
    side->lines = std::move(lines);
    side->next = 0;
    side->commandSeen = false;
    runBatch(id);
}

void TcpApiServer::continueBatch(EngineSide& side)
{
    queue_.post(!side.session->untrustedPeer(), side.holder, [server = QPointer<TcpApiServer>(this), id = side.id] {
        if (server)
            server->runBatch(id);
    }, int(std::max<qsizetype>(1, side.lines.size() - side.next)));
}

void TcpApiServer::answered(EngineSide& side, const QByteArray& reply)
{
    ++side.next;
    if (reply.isEmpty())
        return;
    toFront([id = side.id, reply](Front& front) { front.replied(id, reply); });
}

void TcpApiServer::runBatch(quint64 id)
{
    const auto found = sides_.find(id);
    if (found == sides_.end())
        return;
    EngineSide& side = *found->second;
    if (side.held)
        return;
    const qint64 passEnds = engine_.clock()->now() + kPassMs;
    while (side.next < side.lines.size()) {
        const QByteArray& line = side.lines[side.next];
        if (side.session->untrustedPeer()) {
            const std::optional<FunctionCall> call = side.session->functionCallOf(line);
            if (call && holdForTurn(side, *call))
                return;
        }
        const bool activators = side.session->activatorsSubscribed();
        const bool tally = side.session->tallySubscribed();
        bool known = false;
        const tcp::Reply reply = side.session->answerLine(line, nullptr, &known);
        side.commandSeen = side.commandSeen || known;
        activatorSubscribers_ += int(side.session->activatorsSubscribed()) - int(activators);
        tallySubscribers_ += int(side.session->tallySubscribed()) - int(tally);
        if (const std::shared_ptr<PendingResult> pending = side.session->takePending()) {
            holdForAnswer(side, pending);
            flushEvents();
            return;
        }
        answered(side, reply.joined());
        flushEvents();
        // The others after the event loop has run.
        if (side.next < side.lines.size() && engine_.clock()->now() >= passEnds) {
            continueBatch(side);
            return;
        }
    }
    side.lines.clear();
    side.next = 0;
    toFront([id, commandSeen = side.commandSeen, subscribed = side.subscribed()](Front& front) {
        front.batchDone(id, commandSeen, subscribed);
    });
}

bool TcpApiServer::holdForTurn(EngineSide& side, const FunctionCall& call)
{
    const CallPacer::Turn turn = pacer_ ? pacer_->reserve(call) : CallPacer::Turn{};
    // A call refused its turn runs now, and is refused there.
    if (turn.refused)
        return false;
    const bool readsAhead = call.function.trimmed().compare(QLatin1String("OpenPreset"), Qt::CaseInsensitive) == 0
        && !engine_.presetFileToOpen(call.value, true).isEmpty();
    if (turn.ticket == 0 && !readsAhead)
        return false;
    side.session->tookFunction();
    side.commandSeen = true;
    side.held = EngineSide::Held{call, turn.ticket, engine_.clock()->now() + turn.waitMs, !readsAhead, nullptr};
    if (readsAhead) {
        engine_.readPresetAhead(call, [server = QPointer<TcpApiServer>(this), id = side.id](const FunctionCall& read) {
            if (!server)
                return;
            const auto waiting = server->sides_.find(id);
            if (waiting == server->sides_.end() || !waiting->second->held)
                return;
            waiting->second->held->call = read;
            waiting->second->held->ready = true;
            server->runHeldCalls();
        });
    }
    if (!watch_->isActive())
        watch_->start();
    return true;
}

void TcpApiServer::holdForAnswer(EngineSide& side, const std::shared_ptr<PendingResult>& pending)
{
    side.held = EngineSide::Held{};
    side.held->pending = pending;
    // Known by its id only: what it calls back does not hold it.
    pending->whenDone(this, [this, id = side.id, awaited = pending.get()](const FunctionResult& result) {
        const auto waiting = sides_.find(id);
        if (waiting == sides_.end() || !waiting->second->held || waiting->second->held->pending.get() != awaited)
            return;
        EngineSide& side = *waiting->second;
        side.held.reset();
        answered(side, tcp::Session::functionReply(result));
        flushEvents();
        continueBatch(side);
    });
}

bool TcpApiServer::runHeldCalls()
{
    const qint64 now = engine_.clock()->now();
    QList<quint64> due;
    bool waiting = false;
    for (const auto& [id, side] : sides_) {
        // One whose answer comes later is answered when it comes.
        if (!side->held || side->held->pending)
            continue;
        if (side->held->ready && side->held->due <= now)
            due.append(id);
        else
            waiting = true;
    }
    for (const quint64 id : std::as_const(due)) {
        auto found = sides_.find(id);
        if (found == sides_.end() || !found->second->held)
            continue;
        const EngineSide::Held held = *std::exchange(found->second->held, std::nullopt);
        const FunctionResult result = held.ticket != 0 && pacer_ ? pacer_->run(held.call, held.ticket)
                                                                 : engine_.dispatch(held.call);
        found = sides_.find(id);
        if (found == sides_.end())
            continue;
        EngineSide& side = *found->second;
        if (result.pending) {
            holdForAnswer(side, result.pending);
            flushEvents();
            continue;
        }
        answered(side, tcp::Session::functionReply(result));
        flushEvents();
        continueBatch(side);
    }
    if (!waiting)
        watch_->stop();
    return waiting;
}

void TcpApiServer::forgetSide(quint64 id)
{
    const auto found = sides_.find(id);
    if (found == sides_.end())
        return;
    EngineSide& side = *found->second;
    if (side.held && side.held->ticket != 0 && pacer_)
        pacer_->release(side.held->ticket);
    activatorSubscribers_ -= side.session->activatorsSubscribed() ? 1 : 0;
    tallySubscribers_ -= side.session->tallySubscribed() ? 1 : 0;
    sides_.erase(found);
}

} // namespace tolv

#include "moc_tcpserver.cpp"
