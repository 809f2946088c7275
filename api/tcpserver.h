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
// connections) that need the engine share one such batch a pass of the
// GUI thread, taken in turns of at most kLinesPerTurn lines: each client
// holder (an address, an IPv6 /64) in turn, so that however many
// connections pipeline lines, one pass of the GUI thread holds their work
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
// The connections live on the network thread (setNetworkThread; the
// application gives it tolv::NetworkThread::shared()): everything above
// but the lines' work is done there, the listener, the reads, the lines'
// framing, time-outs and budgets, the HTTP refusal, the turns and the
// writes, and the lines that need nothing of the engine are answered there
// (XML and XMLTEXT from the shared document, VERSION, QUIT, a word that is
// no command). Only whole lines that need the engine (FUNCTION, TALLY,
// ACTS, SUBSCRIBE, UNSUBSCRIBE and the replay commands) cross to the GUI
// thread, a connection's lines together (at most kLinesPerTurn of an
// untrusted client, kLinesPerPass of another), through the engine's queue
// (tolv::EngineQueue: this computer's first, the others in turns per
// client address); their answers, and the tally and activator lines pushed
// to subscribers, come back to be written. A connection's next lines wait
// for the answers of those before, so its lines are answered in the order
// it sent them.
//
// Threads: TcpApiServer lives on the GUI thread beside the engine; every
// public member is called there, the engine's signals and lines' work run
// there. A tcp::Session answers lines on the GUI thread too; a
// tcp::LineReader is used on one thread at a time.

#include "api/gate/apilistener.h"
#include "api/gate/httpreply.h"
#include "api/state/tallyevents.h"
#include "engine/model/functioncall.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QTcpSocket;
class QThread;
class QTimer;

namespace tolv {

class CallPacer;
class Engine;
class EngineQueue;
class SharedStateDocument;
class StateDocument;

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

// What a line asks for, by its first word: nothing (a blank line), the
// state document (XML, XMLTEXT), the version, the end (QUIT), the engine
// (FUNCTION, TALLY, ACTS, SUBSCRIBE, UNSUBSCRIBE, a word beginning with
// REPLAY, which the engine may not know), or a word that is no command.
enum class LineKind { Blank, Document, Version, Quit, Engine, Unknown };
LineKind lineKind(QByteArrayView line);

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

// A connection's line splitter: the bytes received, taken line by line.
class LineReader {
public:
    // Appends received bytes.
    void append(const QByteArray& data);
    // Takes the next complete line, without its LF and one CR before it;
    // false when no complete line waits (an unterminated rest waits for
    // more bytes).
    bool nextLine(QByteArray* line);
    // Bytes received and not taken as lines yet.
    qsizetype bufferedBytes() const { return buffer_.size() - taken_; }
    // The memory the received bytes held take.
    qsizetype heldBytes() const { return buffer_.capacity(); }

private:
    QByteArray buffer_;
    qsizetype taken_ = 0; // bytes of buffer_ taken as lines already
    qsizetype searched_ = 0; // bytes of buffer_ known to hold no line feed after taken_
};

// One connection's line splitter and command handler, beside the engine.
class Session {
public:
    // The state document comes from shared when given (the engine's, which
    // the connections that ask close together share), else is built.
    explicit Session(Engine& engine, SharedStateDocument* shared = nullptr);

    // "VERSION OK " and the version text, CR LF.
    QByteArray greeting() const;
    // Appends received bytes.
    void append(const QByteArray& data) { lines_.append(data); }
    // Takes the next complete line (LineReader::nextLine).
    bool nextLine(QByteArray* line) { return lines_.nextLine(line); }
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
    // The answer of a line that is no HTTP (the server looked): *known
    // tells whether its word is a command here.
    Reply answerLine(const QByteArray& line, bool* quit = nullptr, bool* known = nullptr);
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

    qsizetype bufferedBytes() const { return lines_.bufferedBytes(); }
    qsizetype heldBytes() const { return lines_.heldBytes(); }
    bool tallySubscribed() const { return tally_; }
    // The client's address: its function calls carry it
    // (FunctionCall::peer), and one off loopback (served only while the API
    // has no password) marks them FunctionCall::untrustedPeer, as does the
    // program itself at the other end (thisProgram).
    void setPeer(const QHostAddress& address, bool thisProgram = false);
    bool activatorsSubscribed() const { return activators_; }

private:
    QString versionText() const;
    // The reply to a command word and its arguments; none for a word that
    // is no command.
    std::optional<Reply> answer(const QString& word, const QString& arguments, bool* quit);
    QByteArray subscription(const QString& word, const QString& arguments);
    FunctionCall callOf(const QString& arguments) const;
    // The state document of this burst.
    std::shared_ptr<const StateDocument> burst();

    Engine& engine_;
    SharedStateDocument* shared_ = nullptr;
    struct Burst {
        quint64 stateRevision = 0;
        quint64 renderRevision = 0;
        std::shared_ptr<const StateDocument> document;
    };
    std::unique_ptr<Burst> burst_;
    LineReader lines_;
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

    // The thread the connections live on, from the next start on. Without
    // one they live on this server's own thread.
    void setNetworkThread(QThread* thread) { networkThread_ = thread; }

    // Stops, then listens on host (empty: every interface, IPv4 and IPv6) and
    // port (0: a free one). On failure answers false with the listener's
    // error text in *error when given.
    bool start(const QString& host, quint16 port, bool lanOnly, QString* error = nullptr);
    // Closes every connection and the listener; safe when not listening.
    void stop();
    bool isListening() const;
    quint16 port() const { return port_; }

    // While set (an API password is set), only loopback clients are served.
    void setPasswordSet(bool set);
    // Whether connections the program made to itself are found out (see
    // above). Set before start; off as made.
    void setFindsOwnConnections(bool finds) { findsOwn_ = finds; }
    void setWriteLimit(qint64 bytes);
    // Where a new connection's peer address is read from (tests; called on
    // the network thread); the socket's own peer address when not set.
    using PeerAddressSource = std::function<QHostAddress(const QTcpSocket&)>;
    void setPeerAddressSource(PeerAddressSource source) { peerAddressSource_ = std::move(source); }

    int connectionCount() const;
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
    class Front;
    friend class Front;
    struct EngineSide;

    // Runs a connection's lines that need the engine (network thread's
    // batch), from the GUI thread's queue.
    void takeBatch(quint64 id, const QHostAddress& peer, bool own, QList<QByteArray> lines);
    // Answers the batch's lines from where it stands, until one waits (its
    // turn, or its answer that comes later) or the pass is used up.
    void runBatch(quint64 id);
    // Goes on with the batch in its turn of the queue.
    void continueBatch(EngineSide& side);
    // Holds the batch's FUNCTION line back when its call waits for its turn
    // or for its preset to be read; false when it runs now.
    bool holdForTurn(EngineSide& side, const FunctionCall& call);
    // Holds the batch until the answer of its FUNCTION line that ran comes.
    void holdForAnswer(EngineSide& side, const std::shared_ptr<PendingResult>& pending);
    // Runs the held lines whose time came; answers whether some still wait.
    bool runHeldCalls();
    // A line of the batch is answered: its reply goes to the connection.
    void answered(EngineSide& side, const QByteArray& reply);
    void forgetSide(quint64 id);
    void onFunctionExecuted(const FunctionCall& call, const FunctionResult& result);
    // Posts work to the network side, which runs it there while it lives.
    void toFront(std::function<void(Front&)> work);

    Engine& engine_;
    EngineQueue& queue_;
    SharedStateDocument& stateDocument_;
    std::shared_ptr<ReplyBudget> budget_;
    std::shared_ptr<ReplyBudget> inputBudget_;
    QThread* networkThread_ = nullptr;
    Front* front_ = nullptr;
    quint16 port_ = 0;
    bool findsOwn_ = false;
    bool passwordSet_ = false;
    PeerAddressSource peerAddressSource_;
    // The engine's side of each connection that sent it lines.
    std::unordered_map<quint64, std::unique_ptr<EngineSide>> sides_;
    tcp::EventTracker tracker_;
    // Sessions subscribed to activators and to the tally.
    int activatorSubscribers_ = 0;
    int tallySubscribers_ = 0;
    bool flushScheduled_ = false;
    // Runs the held lines while some wait.
    QTimer* watch_ = nullptr;
    // The engine's pacing of untrusted callers' heavy calls; null without it.
    CallPacer* pacer_ = nullptr;
};

} // namespace tolv
