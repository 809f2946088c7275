#pragma once
// The TCP API: a plain text line protocol with which any program on the
// network runs named functions, reads the XML state document whole or one
// value of it, reads the tally and single activator values, and subscribes to
// pushed tally and activator changes.
//
// tolv::TcpApiServer owns the listening socket and the accepted connections;
// each connection has one tolv::tcp::Session, which splits the received bytes
// into lines and answers each line. Client lines end with LF (one CR before
// it is dropped); every reply line ends with CR LF; the text is UTF-8.
//
// A connection that sends a line of HTTP (tcp::looksLikeHttp: what a
// browser sends when a page of another site aims a form or a fetch at this
// port) is closed at once; nothing it sent after that line runs. It is
// logged once a minute per client address.
//
// The protocol has no login. While an API password is set (setPasswordSet)
// the server therefore serves clients on this computer (loopback) only and
// logs every other peer it refuses; without a password, "LAN only" decides
// as usual. A server that finds out its own connections
// (setFindsOwnConnections) takes one the program made to itself (a stream
// it pulls for someone else) as a caller on the network: its calls are
// untrusted, and while a password is set it is closed.
//
// Unsent answers: what a connection's socket and the system hold of its
// answers is charged to the reply budget that all API servers share (api/httpreply.h),
// on its client address's account. A connection whose unsent answers (in
// its socket and in the system) pass kReplyWindow, or whose address has no
// room left in the budget, is paused: its lines wait, and no more of its
// requests are read, until the client has taken its answers or the budget
// has room again (an address well within its fair share finds room by the
// budget dropping connections of addresses beyond theirs: the one of that
// address whose unsent answers hold the most). A connection whose unsent
// answers wait and of which the client takes nothing for kStallTimeoutMs
// is logged and closed. Pushed lines are written as they come; a subscriber
// whose pushed lines do not fit in the budget (after the room found as
// above), or pass the write limit, is logged and dropped.
//
// A connection's lines are answered in batches of at most kLinesPerPass
// lines or kPassMs of work, one batch per pass of the event loop, so that a
// client that sends many lines at once does not hold up other clients, the
// HTTP API or the frame clock. The untrusted clients' lines (clients off
// this computer while the API has no password, and the program's own
// connections) share one such batch a pass, taken in turns of at most
// kLinesPerTurn lines: each client holder (an address, an IPv6 /64) in turn,
// and within a holder each of its connections in turn, so that however many
// connections pipeline lines, one pass of the event loop holds their work
// for one batch at most, and the HTTP API, the frame clock and every other
// client come between. An untrusted client's FUNCTION line that waits for
// its turn (tolv::CallPacer) or for its preset to be read off the GUI
// thread (Engine::readPresetAhead) holds the connection's next lines back
// until it ran; so does any client's FUNCTION line whose work ends later (a
// snapshot, FunctionResult::pending) until its answer came. The XML and XMLTEXT lines a client sent
// together share one state document, built for the first of them, until a
// line of another command comes (a function may change the state) or the
// engine's revisions move: a burst of them, answered over several passes,
// builds the document once; and the connections that ask close together
// share one (tolv::SharedStateDocument, the engine's, which the HTTP API
// shares too), in one copy: an XML answer is written from it in pieces as
// the client takes them (one piece of kDocumentPiece at a time waiting in
// the socket), and
// while it is written the connection's next lines wait; the document is
// charged to the reply budget once, split among the answers that hold it
// (ReplyBudget::holdShared).
//
// Unread input: a connection's bytes are read from the system only when
// its lines read before are used up, at most kReadBytes at a time, and the
// socket keeps at most kReadBufferBytes; a line is at most kMaxLineBytes
// (longer, the connection is dropped). What the connections hold of lines
// read and not answered yet is charged to a budget of its own (the
// process's unread-input budget, sharedInputBudget(), shared fairly among
// client addresses as the reply budget is): a connection whose next bytes
// do not fit is not read until they do (a client off this computer well
// within its share finds room by the budget dropping the connection of the
// address holding the most beyond its own), so that many connections that
// each send a long line without its end hold at most that budget in all. A
// client that sends faster than its lines are answered waits in the
// system's flow control (nothing it sent is lost).
// Connections come through a tolv::ApiListener, which caps them per client
// address and in all (when the cap in all is reached, the oldest connection
// of the network holding more than its share makes room, ApiListener; a
// part of it is kept for this computer's callers, which the network's
// never take). A
// line that is begun must end within the line time-out (on the engine's
// clock; expireConnections applies it, a timer calls it every second); an
// idle connection (a tally light that only listens) stays as long as it
// likes.
//
// Threads: both classes live on the GUI thread beside the engine; every
// member is called there. Sockets and engine signals arrive on that thread;
// there are no locks.

#include "api/apilistener.h"
#include "api/httpreply.h"
#include "api/statecache.h"
#include "api/tallyevents.h"
#include "api/xpath.h"
#include "engine/model/functioncall.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QTcpSocket;
class QTimer;

namespace tolv {

class CallPacer;
class Engine;

namespace tcp {

// text + CR LF in UTF-8.
QByteArray replyLine(const QString& text);

// Whether a line is HTTP rather than this protocol: a request line (a
// method such as GET or POST, a target without spaces, "HTTP/" and a
// version), or, while the connection has sent no command yet
// (commandSeen false), a header line (a field name, then ":"). A browser
// that a page of another site points at this port (a form, a fetch without
// CORS) sends such lines before the body the page chose, which may be
// "FUNCTION ..." lines: the connection ends there, before anything after
// them runs. No command of the protocol has either form.
bool looksLikeHttp(QByteArrayView line, bool commandSeen);

// The answer to one line: its bytes and, for XML, the state document that
// follows them (shared by the readers of its moment), then CR LF.
struct Reply {
    Reply() = default;
    Reply(QByteArray bytes, QByteArray document = QByteArray())
        : bytes(std::move(bytes))
        , document(std::move(document))
    {
    }
    QByteArray bytes;
    QByteArray document;
    bool isEmpty() const { return bytes.isEmpty(); }
    // The whole answer in one piece.
    QByteArray joined() const;
};

// One connection's line splitter and command handler.
class Session {
public:
    // The state document comes from shared when given (the server's, which
    // the connections that ask close together share), else is built.
    explicit Session(Engine& engine, SharedStateDocument* shared = nullptr);

    // "VERSION OK " and the version text, CR LF.
    QByteArray greeting() const;
    // Appends received bytes.
    void append(const QByteArray& data);
    // Takes the next complete line, without its LF and one CR before it;
    // false when no complete line waits (an unterminated rest waits for
    // more bytes).
    bool nextLine(QByteArray* line);
    // Appends data and takes every complete line, in order.
    QList<QByteArray> takeLines(const QByteArray& data);
    // The reply bytes of one line (empty: no reply); *quit set for QUIT.
    // A line that looks like HTTP (looksLikeHttp) is answered with nothing
    // and sets sawHttp: the connection must end without handling another
    // line.
    QByteArray handle(const QByteArray& line, bool* quit = nullptr);
    // The same answer, with an XML line's document apart from the bytes
    // before it.
    Reply respond(const QByteArray& line, bool* quit = nullptr);
    bool sawHttp() const { return sawHttp_; }
    // The call of a FUNCTION line, as respond would dispatch it; none for
    // any other line. The line is not answered: a server that takes the
    // call to run it later (held back for its turn) tells the session with
    // tookFunction and answers it with functionReply.
    std::optional<FunctionCall> functionCallOf(const QByteArray& line) const;
    void tookFunction();
    static QByteArray functionReply(const FunctionResult& result);
    // The answer still to come of the FUNCTION line just answered, when its
    // work ends later (FunctionResult::pending): the server holds the
    // connection's next lines until it comes, instead of writing the reply
    // respond gave. Taken once.
    std::shared_ptr<PendingResult> takePending();
    bool untrustedPeer() const { return untrustedPeer_; }
    // The lines handled since the last call were one burst (the lines a
    // client sent together): the state document their XML and XMLTEXT
    // lines shared (built once, read once for the queries, while the
    // engine's revisions stayed and no other command came between) is let
    // go.
    void endBurst();

    // Bytes received and not taken as lines yet.
    qsizetype bufferedBytes() const { return buffer_.size() - taken_; }
    // The memory the received bytes held take.
    qsizetype heldBytes() const { return buffer_.capacity(); }
    bool tallySubscribed() const { return tally_; }
    // The client's address: its function calls carry it
    // (FunctionCall::peer), and one off loopback (served only while the API
    // has no password) marks them FunctionCall::untrustedPeer, as does the
    // program itself at the other end (thisProgram).
    void setPeer(const QHostAddress& address, bool thisProgram = false);
    bool activatorsSubscribed() const { return activators_; }

private:
    struct Burst;
    QString versionText() const;
    // The reply to a command word and its arguments; none for a word that
    // is no command.
    std::optional<Reply> answer(const QString& word, const QString& arguments, bool* quit);
    QByteArray subscription(const QString& word, const QString& arguments);
    FunctionCall callOf(const QString& arguments) const;
    // The state document of this burst, and its queries' reading of it.
    Burst& burst();
    const QByteArray& stateBytes();
    XPathDocument& stateQueries();

    Engine& engine_;
    SharedStateDocument* shared_ = nullptr;
    struct Burst {
        quint64 stateRevision = 0;
        quint64 renderRevision = 0;
        QString document; // built for this session alone, without a shared one
        QByteArray bytes; // in UTF-8, once an XML line asked for it
        std::shared_ptr<XPathDocument> queries;
    };
    std::unique_ptr<Burst> burst_;
    QByteArray buffer_;
    qsizetype taken_ = 0; // bytes of buffer_ taken as lines already
    qsizetype searched_ = 0; // bytes of buffer_ known to hold no line feed after taken_
    bool tally_ = false;
    bool activators_ = false;
    bool untrustedPeer_ = false;
    QString peer_;
    bool commandSeen_ = false; // a line was one of the protocol's commands
    bool sawHttp_ = false;
    std::shared_ptr<PendingResult> pending_; // of the FUNCTION line just answered
};

} // namespace tcp

class TcpApiServer : public QObject {
    Q_OBJECT

public:
    struct Connection {
        QTcpSocket* socket = nullptr;
        std::unique_ptr<tcp::Session> session;
        QHostAddress peer; // the client address (IPv4 inside IPv6 as IPv4)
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
        // A FUNCTION line of an untrusted client held back for its turn
        // (tolv::CallPacer) or for its preset to be read off the GUI thread:
        // its call, its turn, when it may run (engine clock) and whether
        // what it waits for off the GUI thread is done; or any client's
        // FUNCTION line that ran and whose answer comes later. The
        // connection's next lines wait behind it.
        struct Held {
            FunctionCall call;
            quint64 ticket = 0;
            qint64 due = 0;
            bool ready = false;
            // Ran already, its answer still to come (FunctionResult::pending).
            std::shared_ptr<PendingResult> pending;
        };
        std::optional<Held> held;
    };

    // The longest line a client may send without a line feed (256 KiB: a
    // function with the longest text a caller may give is at most about
    // 90 KB percent-encoded).
    static constexpr qsizetype kMaxLineBytes = 256 * 1024;
    // What the unread lines of all connections may hold (sharedInputBudget).
    static constexpr qint64 kUnreadInputCap = 32 * 1024 * 1024;
    // Unsent bytes a subscriber may have waiting before it is dropped.
    static constexpr qint64 kDefaultWriteLimit = 16 * 1024 * 1024;
    // Unsent answers (socket and system) past which a connection's lines
    // wait for the client to take them.
    static constexpr qint64 kReplyWindow = 256 * 1024;
    // The pieces an XML answer's document is written in.
    static constexpr qint64 kDocumentPiece = 64 * 1024;
    // How long a connection's answers may wait with nothing of them taken.
    static constexpr qint64 kStallTimeoutMs = 30000;
    // How often the connections with unsent answers, or paused, are looked
    // at: every kWatchIntervalMs while what they hold moves, up to
    // kLongestLookMs apart while it stays (a reader that takes nothing costs
    // a look now and then, however many there are); a connection whose
    // socket still holds some of its answers is driven by the socket's
    // signals instead while it does not wait to go on.
    static constexpr int kWatchIntervalMs = 20;
    static constexpr qint64 kLongestLookMs = 640;
    // How long a begun line may take to end.
    static constexpr qint64 kLineTimeoutMs = 10000;
    // A connection closed for sending HTTP is logged once in this time per
    // client address.
    static constexpr qint64 kHttpLogIntervalMs = 60000;
    // Lines of one connection answered in one pass of the event loop, and
    // the time they may take (on the engine's clock): the pass ends after
    // the line that used it up.
    static constexpr int kLinesPerPass = 256;
    static constexpr qint64 kPassMs = 10;
    // Lines of one untrusted connection answered in one turn (see above).
    static constexpr int kLinesPerTurn = 32;
    // Bytes taken from a connection's socket at a time, and what its socket
    // keeps before the system holds the rest.
    static constexpr qint64 kReadBytes = 8 * 1024;
    static constexpr qint64 kReadBufferBytes = 8 * 1024;

    // The answers are charged to budget (the process's shared one when none
    // is given), the unread lines to inputBudget (sharedInputBudget() when
    // none is given).
    explicit TcpApiServer(Engine& engine, QObject* parent = nullptr, std::shared_ptr<ReplyBudget> budget = {},
                          std::shared_ptr<ReplyBudget> inputBudget = {});
    ~TcpApiServer() override;

    // Stops, then listens on host (empty: every interface, IPv4 and IPv6) and
    // port (0: a free one). On failure answers false with the listener's
    // error text in *error when given.
    bool start(const QString& host, quint16 port, bool lanOnly, QString* error = nullptr);
    // Closes every connection and the listener; safe when not listening.
    void stop();
    bool isListening() const;
    quint16 port() const;

    // While set (an API password is set), only loopback clients are served.
    void setPasswordSet(bool set) { passwordSet_ = set; }
    // Whether connections the program made to itself are found out (see
    // above). Set before start; off as made.
    void setFindsOwnConnections(bool finds) { findsOwn_ = finds; }
    void setWriteLimit(qint64 bytes) { writeLimit_ = bytes; }
    // Where a new connection's peer address is read from (tests); the
    // socket's own peer address when not set.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }

    int connectionCount() const { return int(connections_.size()); }
    int pausedCount() const;
    const std::shared_ptr<ReplyBudget>& budget() const { return budget_; }
    const std::shared_ptr<ReplyBudget>& inputBudget() const { return inputBudget_; }
    // The unread-input budget of the process (kUnreadInputCap).
    static std::shared_ptr<ReplyBudget> sharedInputBudget();
    // Drops the connections whose begun line is older than the line time-out
    // and those whose answers waited untaken for the stall time-out.
    void expireConnections();

    // Folds any number of engine signals within one event-loop pass into one
    // flushEvents. Without a subscriber there is nothing to push: the tracker
    // forgets, and is primed again when a subscription comes.
    void scheduleFlush();
    // Pushes the changed activators and tally to their subscribers; reads
    // only what someone subscribed to.
    void flushEvents();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    // Answers one batch of the connection's lines: a trusted connection's
    // in a pass of its own, then the next batch in the next pass; an
    // untrusted one's in its turn.
    void serve(QTcpSocket* socket);
    // Goes on with a connection's lines: at once for a trusted client, in
    // its turn for an untrusted one.
    void resume(QTcpSocket* socket);
    // Answers at most maxLines of the connection's lines, until passEnds
    // (engine clock); answers whether lines may still wait (the batch ran
    // out before they did).
    bool serveLines(QTcpSocket* socket, int maxLines, qint64 passEnds, int* answered);
    // The untrusted connections' turns: one queue per client holder
    // (ReplyBudget::holderOf), the holders in turn.
    void queueTurn(QTcpSocket* socket);
    void scheduleTurns();
    void forgetTurn(QTcpSocket* socket, const Connection& connection);
    void runTurns();
    // Holds the connection's FUNCTION line back when its call waits for its
    // turn or for its preset to be read (Connection::held); false when it
    // runs now.
    bool holdForTurn(Connection& connection, const FunctionCall& call);
    // Holds the connection's next lines until the answer of its FUNCTION
    // line that ran comes, then answers it and goes on.
    void holdForAnswer(Connection& connection, const std::shared_ptr<PendingResult>& pending);
    // Runs the held lines whose time came, and goes on with their
    // connections; answers whether some still wait.
    bool runHeldCalls();
    void onFunctionExecuted(const FunctionCall& call, const FunctionResult& result);
    Connection* find(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    // Aborts the socket and drops its record at once.
    void abortConnection(QTcpSocket* socket);
    // Writes the answer to a line (admitted by mayAnswer) and charges it.
    void answer(Connection& connection, const QByteArray& bytes);
    void answer(Connection& connection, const tcp::Reply& reply);
    // Writes what the socket takes of the document being written (and
    // what follows it once it is out).
    void pumpDocument(Connection& connection);
    // Takes bytes from the socket into the connection's lines, if they fit
    // in the unread-input budget; false when they do not.
    bool readInput(Connection& connection);
    // Brings the connection's charge of the unread-input budget to what its
    // lines hold.
    void rechargeInput(Connection& connection);
    // Drops the connection of the client address whose unread lines hold
    // the most of the unread-input budget.
    bool reclaimInput(const QHostAddress& holder);
    // Writes pushed lines; false when the connection was dropped for its
    // backlog.
    bool push(QTcpSocket* socket, const QByteArray& bytes);
    // Whether the connection's next line may be answered now.
    bool mayAnswer(Connection& connection);
    void pause(Connection& connection);
    // Follows what the system still holds of the connections' answers, and
    // answers the paused connections that may go on; runs while any holds
    // some or is paused.
    void watchAnswers();
    // The client took some of the connection's answers.
    void onWritten(QTcpSocket* socket);
    // Brings the connection's charge to its unsent answers (in its socket and
    // in the system) and what the document being written will still put
    // there (documentToCome).
    void recharge(Connection& connection);
    // What the rest of the document being written will copy into the
    // socket and the system beyond the unsent bytes they hold now, at most:
    // charged when it is answered, so that the answers of many connections
    // made in one pass, before any of them is written, are charged with
    // what they will hold.
    qint64 documentToCome(const Connection& connection, qint64 unsent) const;
    // Looks at the connection's unsent bytes: whether they wait untaken.
    void noteUnsent(Connection& connection);
    qint64 unsentBytes(const Connection& connection) const;
    bool admits(const QHostAddress& peer) const;
    // Drops a connection to make room for another.
    bool evict(QTcpSocket* socket);
    // How a connection stands when places run short (ApiListener): a line
    // begun and not ended, since it began, or no line yet, since it came; a
    // line waiting for its turn or answer, answers not taken, or a
    // subscription, busy; else idle since its last line.
    ApiListener::Standing standing(const QTcpSocket* socket) const;
    // Drops the connection of the client address whose unsent answers hold
    // the most of the budget (lent to the budget, api/httpreply.h); false
    // when none of its connections holds any.
    bool reclaim(const QHostAddress& holder);
    // Ends a connection whose line looked like HTTP, logging it once a
    // minute per address.
    void refuseHttp(QTcpSocket* socket);

    Engine& engine_;
    ApiListener* listener_ = nullptr;
    QTimer* sweep_ = nullptr;
    QTimer* watch_ = nullptr;
    QElapsedTimer watchClock_;
    std::shared_ptr<ReplyBudget> budget_;
    quint64 reclaimer_ = 0;
    std::shared_ptr<ReplyBudget> inputBudget_;
    quint64 inputReclaimer_ = 0;
    SharedStateDocument& stateDocument_;
    std::unordered_map<const QTcpSocket*, std::unique_ptr<Connection>> connections_;
    tcp::EventTracker tracker_;
    // Sessions subscribed to activators and to the tally.
    int activatorSubscribers_ = 0;
    int tallySubscribers_ = 0;
    bool flushScheduled_ = false;
    bool lanOnly_ = true;
    bool passwordSet_ = false;
    bool findsOwn_ = false;
    qint64 writeLimit_ = kDefaultWriteLimit;
    PeerAddressSource peerAddressSource_;
    // When a connection of each address was last logged for sending HTTP.
    QHash<QHostAddress, qint64> httpLogged_;
    // The engine's pacing of untrusted callers' heavy calls; null without it.
    CallPacer* pacer_ = nullptr;
    // The untrusted connections whose lines wait for their turn, by client
    // holder, and the holders in the order of their turns (a holder is
    // there while its queue holds a connection).
    QHash<QHostAddress, std::deque<QTcpSocket*>> turnQueues_;
    std::deque<QHostAddress> turnHolders_;
    bool turnsScheduled_ = false;
    // The untrusted lines answered in this pass of the event loop, and when
    // its time ends (engine clock): a pass begins with runTurns.
    int passLines_ = 0;
    qint64 passEnds_ = 0;
};

} // namespace tolv
