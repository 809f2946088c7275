#include "api/tcpserver.h"

#include "api/apilistener.h"
#include "api/apiquery.h"
#include "api/callpacer.h"
#include "api/httpreply.h"
#include "api/statexml.h"
#include "api/tcpreplay.h"
#include "api/xpath.h"
#include "engine/engine.h"
#include "platform/descriptors.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <optional>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcTcpApi, "tolv.api.tcp")

// The line before a framed document: the word and the document's length
// with the CR LF after it.
QByteArray documentHead(const QByteArray& word, const QByteArray& bytes)
{
    return word + ' ' + QByteArray::number(bytes.size() + 2) + "\r\n";
}

QByteArray unknownCommand(const QString& word)
{
    return tcp::replyLine(word + QLatin1String(" ER Unknown Command"));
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
    const QString& reported = engine_.settings().reportedVersion;
    return reported.isEmpty() ? Settings::appVersion() : reported;
}

QByteArray Session::greeting() const
{
    return replyLine(QLatin1String("VERSION OK ") + versionText());
}

void Session::append(const QByteArray& data)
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

bool Session::nextLine(QByteArray* line)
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

Session::Burst& Session::burst()
{
    // Nothing runs between the lines of a burst but their own commands; the
    // revisions guard a session whose owner changes the state between
    // lines without ending the burst.
    if (!burst_ || burst_->stateRevision != engine_.stateRevision()
        || burst_->renderRevision != engine_.renderRevision()) {
        burst_ = std::make_unique<Burst>();
        burst_->stateRevision = engine_.stateRevision();
        burst_->renderRevision = engine_.renderRevision();
        if (!shared_)
            burst_->document = buildStateXml(engine_);
    }
    return *burst_;
}

const QByteArray& Session::stateBytes()
{
    Burst& b = burst();
    if (b.bytes.isNull())
        b.bytes = shared_ ? shared_->bytes() : b.document.toUtf8();
    return b.bytes;
}

XPathDocument& Session::stateQueries()
{
    Burst& b = burst();
    if (!b.queries)
        b.queries = shared_ ? shared_->queries() : std::make_shared<XPathDocument>(b.document);
    return *b.queries;
}

std::optional<Reply> Session::answer(const QString& word, const QString& arguments, bool* quit)
{
    const bool query = word == QLatin1String("XML") || word == QLatin1String("XMLTEXT");
    if (!query)
        burst_.reset();
    if (word == QLatin1String("XML")) {
        const QByteArray& bytes = stateBytes();
        return Reply{documentHead(QByteArrayLiteral("XML"), bytes), bytes};
    }
    if (word == QLatin1String("XMLTEXT")) {
        const XPathTextResult result = stateQueries().evaluate(arguments.trimmed());
        if (result.status == 0)
            return replyLine(QLatin1String("XMLTEXT OK ") + result.value);
        if (result.status == 1)
            return replyLine(QStringLiteral("XMLTEXT ER XML Entry Not Found"));
        return replyLine(QLatin1String("XMLTEXT ER ") + result.error);
    }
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

TcpApiServer::TcpApiServer(Engine& engine, QObject* parent, std::shared_ptr<ReplyBudget> budget,
                           std::shared_ptr<ReplyBudget> inputBudget)
    : QObject(parent)
    , engine_(engine)
    , budget_(budget ? std::move(budget) : ReplyBudget::shared())
    , inputBudget_(inputBudget ? std::move(inputBudget) : sharedInputBudget())
    , stateDocument_(SharedStateDocument::of(engine))
    , pacer_(engine.area<CallPacer>())
{
    connect(&engine_, &Engine::stateChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::inputsChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::recordingChanged, this, &TcpApiServer::scheduleFlush);
    connect(&engine_, &Engine::functionExecuted, this, &TcpApiServer::onFunctionExecuted);
    sweep_ = new QTimer(this);
    sweep_->setInterval(1000);
    connect(sweep_, &QTimer::timeout, this, &TcpApiServer::expireConnections);
    watch_ = new QTimer(this);
    watch_->setInterval(kWatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, &TcpApiServer::watchAnswers);
    reclaimer_ = budget_->addReclaimer([this](const QHostAddress& holder) { return reclaim(holder); });
    inputReclaimer_ = inputBudget_->addReclaimer([this](const QHostAddress& holder) { return reclaimInput(holder); });
}

TcpApiServer::~TcpApiServer()
{
    budget_->removeReclaimer(reclaimer_);
    inputBudget_->removeReclaimer(inputReclaimer_);
    stop();
}

bool TcpApiServer::reclaim(const QHostAddress& holder)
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

bool TcpApiServer::start(const QString& host, quint16 port, bool lanOnly, QString* error)
{
    stop();
    lanOnly_ = lanOnly;
    listener_ = new ApiListener(this);
    listener_->setPeerAddressSource(peerAddressSource_);
    listener_->setAdmission([this](const QHostAddress& peer) { return admits(peer); });
    listener_->setEvictor([this](QTcpSocket* socket) { return evict(socket); });
    listener_->setStandingOf([this](const QTcpSocket* socket) { return standing(socket); });
    listener_->setSendBufferBytes(ApiListener::kSendBufferBytes);
    listener_->setKeepsRoomForThisComputer(true);
    listener_->setFindsOwnConnections(findsOwn_);
    const QHostAddress address = host.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(host);
    if (!listener_->start(address, port)) {
        if (error)
            *error = listener_->startError();
        delete listener_;
        listener_ = nullptr;
        return false;
    }
    connect(listener_, &QTcpServer::newConnection, this, &TcpApiServer::onNewConnection);
    tracker_.forget();
    sweep_->start();
    return true;
}

bool TcpApiServer::reclaimInput(const QHostAddress& holder)
{
    Connection* largest = nullptr;
    for (const auto& [socket, connection] : connections_) {
        if (connection->inputCharge > 0 && ReplyBudget::holderOf(connection->peer) == holder
            && (!largest || connection->inputCharge > largest->inputCharge))
            largest = connection.get();
    }
    if (!largest)
        return false;
    qCDebug(lcTcpApi).noquote() << QStringLiteral("dropped %1: its unread lines held more than its share of what "
                                                  "the unread lines of all connections may hold")
                                       .arg(largest->peer.toString());
    abortConnection(largest->socket);
    return true;
}

void TcpApiServer::stop()
{
    for (const auto& [socket, connection] : connections_) {
        disconnect(connection->socket, nullptr, this, nullptr);
        connection->socket->abort();
        connection->socket->deleteLater();
        budget_->charge(connection->peer, -connection->charge);
        inputBudget_->charge(connection->peer, -connection->inputCharge);
        if (connection->held && pacer_)
            pacer_->release(connection->held->ticket);
    }
    connections_.clear();
    turnQueues_.clear();
    turnHolders_.clear();
    watch_->stop();
    activatorSubscribers_ = 0;
    tallySubscribers_ = 0;
    tracker_.forget();
    // Deleting the listener closes it (and deletes the sockets it made).
    delete listener_;
    listener_ = nullptr;
    sweep_->stop();
}

bool TcpApiServer::isListening() const
{
    return listener_ && listener_->isListening();
}

quint16 TcpApiServer::port() const
{
    return listener_ ? listener_->serverPort() : 0;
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

    // A write may drop a connection, so walk the sockets, not the records.
    QList<QTcpSocket*> sockets;
    sockets.reserve(qsizetype(connections_.size()));
    for (const auto& [socket, connection] : connections_) {
        if (connection->session->activatorsSubscribed() || connection->session->tallySubscribed())
            sockets.append(connection->socket);
    }
    for (QTcpSocket* socket : std::as_const(sockets)) {
        Connection* connection = find(socket);
        if (!connection)
            continue;
        const bool tally = connection->session->tallySubscribed();
        if (connection->session->activatorsSubscribed() && !activatorBytes.isEmpty() && !push(socket, activatorBytes))
            continue;
        if (tally && batch.tallyChanged)
            push(socket, tallyBytes);
    }
}

bool TcpApiServer::admits(const QHostAddress& peer) const
{
    const QHostAddress address = plainAddress(peer);
    if (passwordSet_ && !address.isLoopback()) {
        qCWarning(lcTcpApi).noquote() << QStringLiteral(
            "refused %1: an API password is set, and the TCP API has no login, so it serves this computer only")
                                             .arg(address.toString());
        return false;
    }
    return !lanOnly_ || isLanAddress(address);
}

void TcpApiServer::onNewConnection()
{
    // The listener has served only the clients admits lets in.
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        const bool own = listener_->isOwnConnection(socket);
        if (own && passwordSet_) {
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
        connection->session = std::make_unique<tcp::Session>(engine_, &stateDocument_);
        connection->peer = plainAddress(peerAddressSource_ ? peerAddressSource_(*socket) : socket->peerAddress());
        connection->session->setPeer(connection->peer, own);
        connection->lastLine = engine_.clock()->now();
        const QByteArray greeting = connection->session->greeting();
        connections_[socket] = std::move(connection);
        socket->setReadBufferSize(kReadBufferBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onWritten(socket); });
        answer(*connections_[socket], greeting);
    }
}

void TcpApiServer::onReadyRead(QTcpSocket* socket)
{
    Connection* connection = find(socket);
    // A batch still waits for its pass: it takes the new bytes in turn.
    if (!connection || connection->passQueued)
        return;
    resume(socket);
}

void TcpApiServer::resume(QTcpSocket* socket)
{
    Connection* connection = find(socket);
    if (!connection || connection->passQueued)
        return;
    if (!connection->session->untrustedPeer()) {
        serve(socket);
        return;
    }
    // While no other turn waits and this pass of the event loop has lines
    // left, it takes its turn now.
    const qint64 now = engine_.clock()->now();
    if (turnHolders_.empty() && !turnsScheduled_) {
        // The first of this pass: its batch starts here.
        passLines_ = 0;
        passEnds_ = now + kPassMs;
    }
    if (!turnHolders_.empty() || passLines_ >= kLinesPerPass || now >= passEnds_) {
        queueTurn(socket);
        return;
    }
    int answered = 0;
    const bool more = serveLines(socket, std::min(kLinesPerTurn, kLinesPerPass - passLines_), passEnds_, &answered);
    passLines_ += answered;
    if (more)
        queueTurn(socket);
    else
        scheduleTurns();
}

void TcpApiServer::scheduleTurns()
{
    if (turnsScheduled_)
        return;
    turnsScheduled_ = true;
    QTimer::singleShot(0, this, &TcpApiServer::runTurns);
}

void TcpApiServer::serve(QTcpSocket* socket)
{
    Connection* connection = find(socket);
    if (!connection)
        return;
    if (connection->session->untrustedPeer()) {
        connection->passQueued = false;
        queueTurn(socket);
        return;
    }
    connection->passQueued = false;
    if (!serveLines(socket, kLinesPerPass, engine_.clock()->now() + kPassMs, nullptr))
        return;
    // More may wait: the next batch after the event loop has run.
    if (Connection* more = find(socket)) {
        more->passQueued = true;
        QTimer::singleShot(0, socket, [this, socket] { serve(socket); });
    }
}

void TcpApiServer::queueTurn(QTcpSocket* socket)
{
    Connection* connection = find(socket);
    if (!connection || connection->passQueued)
        return;
    connection->passQueued = true;
    const QHostAddress holder = ReplyBudget::holderOf(connection->peer);
    std::deque<QTcpSocket*>& queue = turnQueues_[holder];
    if (queue.empty())
        turnHolders_.push_back(holder);
    queue.push_back(socket);
    scheduleTurns();
}

void TcpApiServer::forgetTurn(QTcpSocket* socket, const Connection& connection)
{
    if (!connection.passQueued || !connection.session->untrustedPeer())
        return;
    const QHostAddress holder = ReplyBudget::holderOf(connection.peer);
    const auto queue = turnQueues_.find(holder);
    if (queue == turnQueues_.end())
        return;
    queue->erase(std::remove(queue->begin(), queue->end(), socket), queue->end());
    if (queue->empty()) {
        turnQueues_.erase(queue);
        turnHolders_.erase(std::remove(turnHolders_.begin(), turnHolders_.end(), holder), turnHolders_.end());
    }
}

void TcpApiServer::runTurns()
{
    // A new pass of the event loop: its batch starts here.
    turnsScheduled_ = false;
    passEnds_ = engine_.clock()->now() + kPassMs;
    passLines_ = 0;
    while (!turnHolders_.empty() && passLines_ < kLinesPerPass && engine_.clock()->now() < passEnds_) {
        // The holder goes to the back of the turns while it has more
        // connections waiting; the connection served goes to the back of its
        // holder's queue when its lines are not through.
        const QHostAddress holder = turnHolders_.front();
        turnHolders_.pop_front();
        const auto queue = turnQueues_.find(holder);
        if (queue == turnQueues_.end() || queue->empty())
            continue;
        QTcpSocket* socket = queue->front();
        queue->pop_front();
        if (queue->empty())
            turnQueues_.erase(queue);
        else
            turnHolders_.push_back(holder);
        Connection* connection = find(socket);
        if (!connection)
            continue;
        connection->passQueued = false;
        int answered = 0;
        const bool more
            = serveLines(socket, std::min(kLinesPerTurn, kLinesPerPass - passLines_), passEnds_, &answered);
        passLines_ += answered;
        if (more)
            queueTurn(socket);
    }
    // The others after the event loop has run.
    if (!turnHolders_.empty())
        scheduleTurns();
}

bool TcpApiServer::holdForTurn(Connection& connection, const FunctionCall& call)
{
    const CallPacer::Turn turn = pacer_ ? pacer_->reserve(call) : CallPacer::Turn{};
    // A call refused its turn runs now, and is refused there.
    if (turn.refused)
        return false;
    const bool readsAhead = call.function.trimmed().compare(QLatin1String("OpenPreset"), Qt::CaseInsensitive) == 0
        && !engine_.presetFileToOpen(call.value, true).isEmpty();
    if (turn.ticket == 0 && !readsAhead)
        return false;
    connection.session->tookFunction();
    connection.held = Connection::Held{call, turn.ticket, engine_.clock()->now() + turn.waitMs, !readsAhead, nullptr};
    // What waits of a begun line waits for us now, not for the client.
    connection.lineBegun = -1;
    QTcpSocket* socket = connection.socket;
    if (readsAhead) {
        engine_.readPresetAhead(call, [server = QPointer<TcpApiServer>(this), socket](const FunctionCall& read) {
            Connection* waiting = server ? server->find(socket) : nullptr;
            if (!waiting || !waiting->held)
                return;
            waiting->held->call = read;
            waiting->held->ready = true;
            server->runHeldCalls();
        });
    }
    if (!watch_->isActive())
        watch_->start();
    return true;
}

void TcpApiServer::holdForAnswer(Connection& connection, const std::shared_ptr<PendingResult>& pending)
{
    connection.held = Connection::Held{};
    connection.held->pending = pending;
    // What waits of a begun line waits for us now, not for the client.
    connection.lineBegun = -1;
    // Known by its address only: what it calls back does not hold it.
    pending->whenDone(this, [this, socket = connection.socket, awaited = pending.get()](const FunctionResult& result) {
        Connection* waiting = find(socket);
        if (!waiting || !waiting->held || waiting->held->pending.get() != awaited)
            return;
        waiting->held.reset();
        answer(*waiting, tcp::Reply(tcp::Session::functionReply(result)));
        flushEvents();
        if (find(socket))
            resume(socket);
    });
}

bool TcpApiServer::runHeldCalls()
{
    const qint64 now = engine_.clock()->now();
    QList<QTcpSocket*> due;
    bool waiting = false;
    for (const auto& [socket, connection] : connections_) {
        // One whose answer comes later is answered when it comes.
        if (!connection->held || connection->held->pending)
            continue;
        if (connection->held->ready && connection->held->due <= now)
            due.append(connection->socket);
        else
            waiting = true;
    }
    for (QTcpSocket* socket : std::as_const(due)) {
        Connection* connection = find(socket);
        if (!connection || !connection->held)
            continue;
        const Connection::Held held = *std::exchange(connection->held, std::nullopt);
        const bool activators = connection->session->activatorsSubscribed();
        const bool tally = connection->session->tallySubscribed();
        const FunctionResult result = held.ticket != 0 && pacer_ ? pacer_->run(held.call, held.ticket)
                                                                 : engine_.dispatch(held.call);
        connection = find(socket);
        if (!connection)
            continue;
        activatorSubscribers_ += int(connection->session->activatorsSubscribed()) - int(activators);
        tallySubscribers_ += int(connection->session->tallySubscribed()) - int(tally);
        if (result.pending) {
            holdForAnswer(*connection, result.pending);
            flushEvents();
            continue;
        }
        answer(*connection, tcp::Reply(tcp::Session::functionReply(result)));
        flushEvents();
        if (find(socket))
            resume(socket);
    }
    if (waiting && !watch_->isActive())
        watch_->start();
    return waiting;
}

bool TcpApiServer::serveLines(QTcpSocket* socket, int maxLines, qint64 passEnds, int* answeredLines)
{
    Connection* connection = find(socket);
    if (!connection || connection->held)
        return false;
    // The state document the lines read so far shared goes once they are
    // answered (or wait); a pass that ran out of time leaves it to the next.
    bool linesWait = false;
    const auto endBurst = qScopeGuard([this, socket, &linesWait] {
        Connection* served = linesWait ? nullptr : find(socket);
        if (served)
            served->session->endBurst();
    });
    int answered = 0;
    const auto count = qScopeGuard([&answered, answeredLines] {
        if (answeredLines)
            *answeredLines = answered;
    });
    bool passUsedUp = false;
    QByteArray line;
    while (!passUsedUp) {
        if (!mayAnswer(*connection)) {
            pause(*connection);
            return false;
        }
        if (!connection->session->nextLine(&line)) {
            // The lines read are used up: read on, or wait for more.
            rechargeInput(*connection);
            if (socket->bytesAvailable() == 0 || connection->session->bufferedBytes() > kMaxLineBytes
                || !readInput(*connection))
                break;
            continue;
        }
        ++answered;
        connection->lastLine = engine_.clock()->now();
        connection->tookLine = true;
        if (connection->session->untrustedPeer()) {
            const std::optional<FunctionCall> call = connection->session->functionCallOf(line);
            if (call && holdForTurn(*connection, *call)) {
                rechargeInput(*connection);
                return false;
            }
        }
        bool quit = false;
        const bool activators = connection->session->activatorsSubscribed();
        const bool tally = connection->session->tallySubscribed();
        const tcp::Reply reply = connection->session->respond(line, &quit);
        if (connection->session->sawHttp()) {
            refuseHttp(socket);
            return false;
        }
        activatorSubscribers_ += int(connection->session->activatorsSubscribed()) - int(activators);
        tallySubscribers_ += int(connection->session->tallySubscribed()) - int(tally);
        if (const std::shared_ptr<PendingResult> pending = connection->session->takePending()) {
            holdForAnswer(*connection, pending);
            flushEvents();
            if (Connection* held = find(socket))
                rechargeInput(*held);
            return false;
        }
        if (!reply.isEmpty())
            answer(*connection, reply);
        flushEvents();
        connection = find(socket);
        if (!connection)
            return false;
        if (quit) {
            // The rest of this read, and anything after it, is not answered.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            socket->flush();
            socket->disconnectFromHost();
            return false;
        }
        passUsedUp = answered >= maxLines || engine_.clock()->now() >= passEnds;
    }
    rechargeInput(*connection);
    if (passUsedUp) {
        linesWait = true;
        return true;
    }
    if (connection->session->bufferedBytes() == 0)
        connection->lineBegun = -1;
    else if (connection->lineBegun < 0)
        connection->lineBegun = engine_.clock()->now();
    if (connection->waitsForInputRoom && !watch_->isActive())
        watch_->start();
    if (connection->session->bufferedBytes() > kMaxLineBytes) {
        qCWarning(lcTcpApi).noquote() << QStringLiteral("dropped %1: more than %2 bytes without a line feed")
                                             .arg(socket->peerAddress().toString(), QString::number(kMaxLineBytes));
        abortConnection(socket);
    }
    return false;
}

void TcpApiServer::refuseHttp(QTcpSocket* socket)
{
    const Connection* connection = find(socket);
    const QHostAddress peer = connection ? connection->peer : QHostAddress();
    const qint64 now = engine_.clock()->now();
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

TcpApiServer::Connection* TcpApiServer::find(QTcpSocket* socket)
{
    const auto it = connections_.find(socket);
    return it == connections_.end() ? nullptr : it->second.get();
}

void TcpApiServer::expireConnections()
{
    const qint64 now = engine_.clock()->now();
    QList<QTcpSocket*> late;
    QList<QTcpSocket*> stalled;
    for (const auto& [socket, connection] : connections_) {
        // A paused connection's lines wait for its answers, and a held
        // one's for its turn, not for the client.
        if (!connection->paused && !connection->held && connection->lineBegun >= 0
            && now - connection->lineBegun >= kLineTimeoutMs)
            late.append(connection->socket);
        noteUnsent(*connection);
        if (connection->waitingSince >= 0 && now - connection->waitingSince >= kStallTimeoutMs)
            stalled.append(connection->socket);
    }
    for (QTcpSocket* socket : std::as_const(late)) {
        qCInfo(lcTcpApi).noquote() << QStringLiteral("dropped %1: a line begun %2 ms ago or more has not ended")
                                          .arg(socket->peerAddress().toString(), QString::number(kLineTimeoutMs));
        abortConnection(socket);
    }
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

ApiListener::Standing TcpApiServer::standing(const QTcpSocket* socket) const
{
    using Kind = ApiListener::Standing::Kind;
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return {Kind::Busy, 0};
    const Connection& c = *it->second;
    // A line waiting for its turn or its answer, answers still to be taken,
    // and a subscriber waiting for what is pushed are busy.
    if (c.held || c.paused || c.charge > 0 || !c.document.isEmpty() || c.session->tallySubscribed()
        || c.session->activatorsSubscribed())
        return {Kind::Busy, c.lastLine};
    if (c.lineBegun >= 0)
        return {Kind::Unfinished, c.lineBegun};
    return {c.tookLine ? Kind::Idle : Kind::Unfinished, c.lastLine};
}

bool TcpApiServer::evict(QTcpSocket* socket)
{
    if (!find(socket))
        return false;
    qCDebug(lcTcpApi).noquote() << QStringLiteral("dropped %1 to make room for a connection from another address")
                                      .arg(socket->peerAddress().toString());
    abortConnection(socket);
    return true;
}

void TcpApiServer::drop(QTcpSocket* socket)
{
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    forgetTurn(socket, *it->second);
    if (it->second->held && pacer_)
        pacer_->release(it->second->held->ticket);
    activatorSubscribers_ -= it->second->session->activatorsSubscribed() ? 1 : 0;
    tallySubscribers_ -= it->second->session->tallySubscribed() ? 1 : 0;
    budget_->charge(it->second->peer, -it->second->charge);
    inputBudget_->charge(it->second->peer, -it->second->inputCharge);
    socket->deleteLater();
    connections_.erase(it);
}

void TcpApiServer::abortConnection(QTcpSocket* socket)
{
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    drop(socket);
}

int TcpApiServer::pausedCount() const
{
    return int(std::count_if(connections_.begin(), connections_.end(),
                             [](const auto& entry) { return entry.second->paused; }));
}

qint64 TcpApiServer::unsentBytes(const Connection& connection) const
{
    const qint64 system = platform::unsentBytes(connection.socket->socketDescriptor());
    return connection.socket->bytesToWrite() + connection.afterDocument.size() + std::max<qint64>(0, system);
}

qint64 TcpApiServer::documentToCome(const Connection& connection, qint64 unsent) const
{
    if (connection.document.isNull())
        return 0;
    // The socket keeps about a piece of it, the system what its send buffer
    // takes (the system doubles what it is given).
    const qint64 most = kDocumentPiece + 2 * ApiListener::kSendBufferBytes;
    return std::clamp<qint64>(most - unsent, 0, connection.document.size() - connection.documentSent);
}

void TcpApiServer::recharge(Connection& connection)
{
    const qint64 unsent = unsentBytes(connection);
    const qint64 held = unsent + documentToCome(connection, unsent);
    budget_->charge(connection.peer, held - connection.charge);
    connection.charge = held;
    // What the system holds drains without a signal: it is looked at.
    if (held > 0 && !watch_->isActive())
        watch_->start();
}

void TcpApiServer::noteUnsent(Connection& connection)
{
    // What is on its way to the client is not waiting for it.
    const qint64 unsent = connection.socket->bytesToWrite()
        + std::max<qint64>(0, platform::bytesNotSent(connection.socket->socketDescriptor()));
    if (unsent == 0)
        connection.waitingSince = -1;
    else if (connection.waitingSince < 0 || unsent < connection.unsentSeen)
        connection.waitingSince = engine_.clock()->now();
    connection.unsentSeen = unsent;
}

bool TcpApiServer::mayAnswer(Connection& connection)
{
    return connection.document.isNull() && unsentBytes(connection) <= kReplyWindow
        && budget_->makeRoom(connection.peer, 1);
}

bool TcpApiServer::readInput(Connection& connection)
{
    const qint64 take = std::min<qint64>(kReadBytes, connection.socket->bytesAvailable());
    // Room for the lines with what it takes (the buffer may hold more: it is
    // charged as it grows).
    const qint64 needed = std::max<qint64>(0, connection.session->bufferedBytes() + take - connection.inputCharge);
    if (!inputBudget_->makeRoom(connection.peer, needed)) {
        connection.waitsForInputRoom = true;
        return false;
    }
    connection.waitsForInputRoom = false;
    connection.session->append(connection.socket->read(take));
    rechargeInput(connection);
    return true;
}

void TcpApiServer::rechargeInput(Connection& connection)
{
    const qint64 held = connection.session->heldBytes();
    inputBudget_->charge(connection.peer, held - connection.inputCharge);
    connection.inputCharge = held;
}

void TcpApiServer::pause(Connection& connection)
{
    if (!connection.paused) {
        connection.paused = true;
        // What waits of a begun line waits for us now, not for the client.
        connection.lineBegun = -1;
        noteUnsent(connection);
    }
    if (!watch_->isActive())
        watch_->start();
}

void TcpApiServer::watchAnswers()
{
    QList<QTcpSocket*> paused;
    // The lines held back for their turn whose time came run first.
    bool watching = runHeldCalls();
    if (!watchClock_.isValid())
        watchClock_.start();
    const qint64 now = watchClock_.elapsed();
    for (const auto& [socket, connection] : connections_) {
        Connection& c = *connection;
        const bool waits = c.paused || c.waitsForInputRoom;
        watching = watching || c.charge > 0 || waits;
        // Its socket's signals drive one whose socket holds some answers,
        // unless it waits to go on.
        if (now < c.nextLook || (!waits && c.socket->bytesToWrite() > 0))
            continue;
        const qint64 held = c.charge;
        const qint64 unsent = c.unsentSeen;
        if (c.charge > 0)
            recharge(c);
        if (waits) {
            noteUnsent(c);
            paused.append(c.socket);
        }
        const bool moved = c.charge != held || c.unsentSeen != unsent;
        c.lookInterval = moved ? kWatchIntervalMs : std::min(2 * c.lookInterval, kLongestLookMs);
        c.nextLook = now + c.lookInterval;
    }
    // Asked apart from the walk: finding room may drop other connections.
    QList<QTcpSocket*> ready;
    for (QTcpSocket* socket : std::as_const(paused)) {
        Connection* connection = find(socket);
        if (!connection)
            continue;
        const bool roomForInput = !connection->waitsForInputRoom
            || inputBudget_->makeRoom(connection->peer,
                                      std::max<qint64>(0, connection->session->bufferedBytes()
                                                              + std::min<qint64>(kReadBytes, socket->bytesAvailable())
                                                              - connection->inputCharge));
        // Finding room may have dropped other connections, not this one.
        if (mayAnswer(*connection) && roomForInput)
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

void TcpApiServer::onWritten(QTcpSocket* socket)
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
        // here. An untrusted connection's lines go on in their turn.
        if (connection->session->untrustedPeer()) {
            queueTurn(socket);
        } else if (!connection->passQueued) {
            connection->passQueued = true;
            QTimer::singleShot(0, socket, [this, socket] { serve(socket); });
        }
    }
}

void TcpApiServer::answer(Connection& connection, const QByteArray& bytes)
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

void TcpApiServer::answer(Connection& connection, const tcp::Reply& reply)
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

void TcpApiServer::pumpDocument(Connection& connection)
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

bool TcpApiServer::push(QTcpSocket* socket, const QByteArray& bytes)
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

} // namespace tolv

#include "moc_tcpserver.cpp"
