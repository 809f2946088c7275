#pragma once
// tolv::call::CallService: the one object that carries the video calls of
// the whole program. It keeps a call session for every call input of the
// production (callsession.h), runs the guest web server and the relay as the
// settings and inputs ask, hands out guest links and status texts, admits
// guests by their call password, routes their signalling, sends remote
// devices their tally, keeps the call chat and answers the engine's call
// functions (it is the engine's CallControl).
//
// Files: callservice.cpp (construction, sessions following the inputs and
// settings, start, stop, the call functions, diagnostics);
// callservice_guests.cpp (admission and guest messages, tallies, chat);
// callservice_transports.cpp (which transports run, the relay rooms, links,
// status texts); callservice_remote.cpp (what remote inputs need of the
// service).
//
// Guest ids: positive for guests of the guest server, negative (minus the
// relay's guest number) for guests that come through the relay, 0 for none.
//
// Built, the service already follows the input list with its sessions, but
// no transport runs and no guest can join until `start`; `stop` returns to
// that state with every guest ended.
//
// Threads: GUI thread only; every member, slot, signal and timer runs
// there. The sessions and the return-video hub do their own thread work.

#include "api/gate/loginbackoff.h"
#include "call/callserver.h"
#include "engine/services.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>

class QColor;

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;
struct InputItem;

namespace media {
class AudioEngine;
}
namespace platform {
class WebHost;
}

namespace call {

class CallSession;
class DeviceDirectory;
class RelayClient;
class ReturnVideoHub;
struct RelayDevice;
struct RelayGuest;

// One line of the call chat.
struct ChatLine {
    QDateTime time;  // local time when the line was made
    QUuid input;     // null for operator lines sent to every call
    QString sender;  // empty for the operator's lines
    QString text;
    bool notice = false; // a join or leave notice
};

// The join code of an input as the operator sees it.
struct JoinCodeInfo {
    QString code;     // as the relay gives it; empty when none
    QDateTime expiry; // local time; invalid when none
    QString rule;     // joinCodeRule()
    QString note;     // why there is no code, or what happens to it; empty when nothing needs saying
    bool relayCode = false; // the input takes its code from the relay
};

// What tests put in place of the service's real parts.
struct ServiceParts {
    // Makes each session's web host (empty: the platform's).
    std::function<platform::WebHost*(QObject* parent)> makeWebHost;
    // Makes the relay client (empty: RelayClient).
    std::function<RelayClient*(QObject* parent)> makeRelay;
    // Where a guest server on every interface listens (default: any).
    QHostAddress lanListenAddress{QHostAddress::Any};
    // Where the guest server reads its clients' addresses (empty: their
    // sockets' own peer addresses).
    CallServer::PeerAddressSource peerAddressSource;
};

class CallService : public QObject, public CallControl {
    Q_OBJECT

public:
    static constexpr int kMaxChatLines = 500;
    static constexpr int kMaxChatText = 2000;
    static constexpr int kMaxGuestName = 40;
    static constexpr int kMaxFailedJoins = 10;
    static constexpr qint64 kFailureWindowMs = 60000;
    static constexpr int kRefusalDelayMs = 800;
    static constexpr int kRelayFallbackMs = 3000;
    static constexpr int kDiagnosticsMs = 5000;
    static constexpr int kChatLinesPerSecond = 10;
    static constexpr qint64 kChatDropLogMs = 10000;
    // A site (an IPv6 /48) with kMaxFailedJoins refused joins in the
    // failure window has its joins judged one at a time, this far apart:
    // the join of its network (an IPv6 /64) refused least lately first.
    static constexpr qint64 kPacedJoinMs = 1000;
    // The networks (IPv6 /64s) whose last refused join is kept for that
    // order: at most kRefusedPerSite of one site and kRefusedNetworks in
    // all. A network of a site whose part is full is not noted and counts
    // as refused when the site's part last overflowed; when all are taken,
    // notes older than the failure window go, and a site with none noted
    // yet keeps none (its order is by the joins waiting alone). So a
    // device's many networks fill only their own site's part: another
    // site's order, and this computer (never paced), are as before. IPv4
    // callers are no site's and are not noted.
    static constexpr qsizetype kRefusedNetworks = 4096;
    static constexpr qsizetype kRefusedPerSite = 256;
    // A guest's wrong passwords hold back its own address: kMaxFailedJoins
    // of them in the failure window (one while guests off this computer
    // guess together, or while its /64 is held back) and its joins are
    // refused "blocked", at once, taking no turn. An IPv6 /64 (one device
    // picks any address of it, and on an ordinary LAN every device shares
    // it) is held back only once this many of its addresses guessed wrong
    // in the window: from then on each join of it waits for a turn and is
    // judged then, a right password as a wrong one, so that none is told by
    // how soon it is let in. The guest server then holds the /64 back too
    // (CallServer::holdBackNetworkOf), and an address blocked here is
    // blocked there (CallServer::blockAddress).
    static constexpr int kManyAddresses = 4;
    // The turns of the wrong answers of all guests off this computer are
    // WrongLoginsInAll's kPerWindow in each window. Held-back /64s keep a
    // part of their own that no other caller can take: one join every
    // kHeldBackTurnMs (at least kRefusalDelayMs after it came), going round
    // the held-back networks (the one whose last turn is earliest first)
    // and, within one, round its addresses (the address with the fewest
    // turns in the failure window first, of those alike the one that came
    // last); every other wrong answer, and every reset of a room's password
    // that a caller on the network names (resetInTurn), takes one of the
    // kTurnsOfOthers left. A join of a held-back /64 that gets no turn
    // before the guest server's join time-out is closed there unjudged.
    static constexpr qint64 kHeldBackTurnMs = 2000;
    static constexpr int kTurnsOfOthers
        = WrongLoginsInAll::kPerWindow - int(WrongLoginsInAll::kWindowMs / kHeldBackTurnMs);
    static_assert(kTurnsOfOthers >= 1);

    CallService(Engine& engine, MediaCache* cache, media::AudioEngine* audio, OutputFrames* frames,
                QObject* parent = nullptr, ServiceParts parts = {});
    ~CallService() override;

    // The one service; null before it is built and after it is destroyed.
    static CallService* instance();

    // Starts the transports; false with the guest server's failure in *error.
    bool start(QString* error = nullptr);
    void stop();

    // "call/iceServers" when it is a JSON array; else empty.
    QJsonArray iceServers() const;

    // A reset of a room's password that a caller on the network without
    // the API password names (VideoCallResetPassword, call/area/
    // callfunctions.h), from the caller's address peer: counted as a wrong
    // join of that address is (blocked as its joins are, and holding back
    // its /64 and site as theirs do) and run in a turn of kTurnsOfOthers, at
    // least kRefusalDelayMs on, whatever it answers. Refused at once with
    // "Too many passwords were tried from this address: try again in a
    // minute." while the address is blocked, and with "Too many passwords
    // are being tried at once: try again later." when no turn is left
    // within WrongLoginsInAll::kMostWaitMs.
    FunctionResult resetInTurn(const QString& peer, std::function<FunctionResult()> reset);

    // CallControl.
    bool reconnect(const QUuid& input, QString& error) override;
    bool disconnect(const QUuid& input, QString& error) override;
    bool sendChat(const QUuid& input, const QString& text, QString& error) override;
    bool resetJoinCode(const QUuid& input, QString& error) override;

    // Guests (callservice_guests.cpp).
    void onGuestMessage(int guest, const QJsonObject& message);
    void onGuestLeft(int guest);
    void onRelayGuest(const RelayGuest& guest);
    void acceptGuest(int guest, const QUuid& input, const QString& name, const QJsonArray& guestIce,
                     const QJsonArray& hostIce);
    // Forgets every relay guest (true) or every guest-server guest (false),
    // without a message or a chat line.
    void endGuests(bool relayGuests);
    void sendGuest(int guest, const QJsonObject& message);
    // `last` first unless it is empty.
    void closeGuest(int guest, const QJsonObject& last);
    QString guestAddress(int guest) const;
    QJsonObject tallyMessage(const QUuid& input) const;
    void addChat(const ChatLine& line);
    void broadcastChat(const QString& from, const QString& text, int exceptGuest);
    const QList<ChatLine>& chatHistory() const { return chat_; }

    // Transports, links and status (callservice_transports.cpp).
    void updateTransports();
    bool relayWanted() const;
    bool remoteLanWanted() const;
    bool relayUsable() const;
    ServerConfig serverConfig(bool remoteLan) const;
    void syncRelayRooms();
    QString roomKey() const;
    QString guestLink(const QUuid& input) const;
    QString linkForPassword(const QString& password) const;
    QString baseLink() const;
    QString hostAddress() const;
    QString serverStatus() const;
    bool serverRunning() const;
    bool transportRunning() const { return serverRunning(); }
    bool localServerRunning() const;
    bool serverHttps() const;
    int serverPort() const;
    // "call/relay" as of the last transport update.
    bool relayMode() const { return relayMode_; }
    bool relayRunning() const { return relayRunning_; }
    bool relayUnusable() const { return relayUnusable_; }
    QString serverError() const { return serverError_; }

    // What remote inputs need (callservice_remote.cpp).
    // "lan" (this computer's LAN page) or "relay" for a network choice:
    // "Auto" takes the LAN page only while the running relay cannot be used.
    QString remoteRoute(const QString& network) const;
    // The link a remote device opens; empty when the input is no remote
    // input or its route does not run (no relay, or no LAN page).
    QString remoteLink(const QUuid& input) const;
    QString remoteLinkFor(const QString& kind, const QString& network, const QString& token) const;
    // Always HTTPS: a camera or screen page needs a secure page.
    QString lanRemoteLink(const QString& path, const QString& token) const;
    QString relayRemoteLink(const QString& path, const QString& token) const;
    // "call/hostAddress", else this computer's private address (empty when none).
    QString lanHost() const;
    QString remoteStatus(const QString& network) const;
    QJsonObject remoteMediaFor(const InputItem& input) const;
    QString roomOf(const QUuid& input) const;
    JoinCodeInfo joinCode(const QUuid& input) const;
    // Where a join code is typed: the relay's host[:port] and "/c".
    QString joinCodePage() const;
    QString joinCodeRule() const;
    void updateJoinCodes();
    // Paired devices: assigns them to their inputs, starts them in their
    // inputs' rooms (screen senders over OMT) and stops the ones no input
    // names any more.
    void syncDevices();
    void syncScreenDevices(const QHash<QString, RelayDevice>& online, QSet<QUuid>* wanted);
    // Gives OMT discovery the LAN end point of every paired screen sender
    // an OMT input names, and clears the ones no input names any more.
    void updateScreenEndpoints();
    void stopGoneDevices();
    QString deviceStatus(const QUuid& input) const;
    // Any remote input or OMT input names a paired device.
    bool deviceInputs() const;
    // The device tables (diagnostics and tests).
    const QHash<QUuid, QString>& devicesOfInputs() const { return deviceOfInput_; }
    const QHash<QUuid, QString>& deviceRooms() const { return deviceRoom_; }
    const QSet<QUuid>& stoppedScreens() const { return stoppedScreens_; }

    // The size of "call/guestResolution": "WxH" with W 320 to 3840 and H 180
    // to 2160; else 1280 x 720.
    static QSize parseGuestResolution(const QString& text);
    // "#ffffff" when white on the colour has a contrast of at least 3, else
    // "#0b0d0f".
    static QString tallyTextColour(const QColor& colour);
    // A loopback address, or exactly "::ffff:127.0.0.1".
    static bool loopbackGuest(const QString& address);
    // What wrong call passwords are counted under: an IPv4 address (also
    // one mapped into IPv6) itself, an IPv6 address its /64
    // ("2001:db8:1:2::/64"), text that is no address as it stands. Guest
    // chat is paced under the same.
    static QString callerNetwork(const QString& address);
    // The address itself, as callerNetwork writes an IPv4 one; text that is
    // no address as it stands.
    static QString callerDevice(const QString& address);
    // What they are also counted under for a whole site: an IPv6 address
    // its /48 ("2001:db8:1::/48"); empty for anything else.
    static QString callerSite(const QString& address);
    // The name as a guest sent it shown as the host's own (this program's
    // name: the sender of the host's chat lines): the two have one
    // confusableSkeleton.
    static bool hostsName(const QString& name);
    // What a name looks like, for telling whether two names pass for one
    // another: compatibility forms (full-width letters) as their plain
    // letters, invisible characters (default-ignorable and format ones, and
    // the few others that draw nothing: the braille blank U+2800, U+FFFC,
    // U+1D159 and U+16FE4) left out, runs of white space as one space, then
    // the Unicode confusable skeleton (ICU's spoof checker), its case
    // folded, and the skeleton of that (so that a capital that folds to a
    // letter of another shape, Greek Epsilon, still meets the Latin E).
    // Empty for a name of nothing visible.
    static QString confusableSkeleton(const QString& name);
    // The text with every control character, line or paragraph separator
    // and direction override made a space: one line as it shows.
    static QString oneLine(QString text);
    // Guest chat lines dropped for coming too fast, since the service was built.
    qint64 droppedChatLines() const { return droppedChat_; }

    // The parts as they are now (the calls window, diagnostics and tests).
    CallSession* session(const QUuid& input) const { return sessions_.value(input); }
    int sessionCount() const { return int(sessions_.size()); }
    const CallServer& guestServer() const { return *server_; }
    RelayClient* relayClient() const { return relay_; }
    DeviceDirectory* deviceDirectory() const { return directory_.get(); }
    const QHash<int, QUuid>& admittedGuests() const { return admitted_; }
    QString guestName(int guest) const { return guestNames_.value(guest); }
    QSize guestResolution() const { return QSize(guestWidth_, guestHeight_); }
    bool stampFlag() const { return stamp_; }
    bool forceRelayFlag() const { return forceRelay_; }
    bool started() const { return started_; }
    const QHash<QString, QUuid>& rooms() const { return rooms_; }
    // The relay grace timer (3000 ms, single shot), the statistics timer
    // (5000 ms, repeating) and the timer of the wrong-password answers
    // (single shot, until the next one is due on the engine's clock); tests
    // fire them by hand.
    QTimer& relayGraceTimer() { return relayFallback_; }
    QTimer& statisticsTimer() { return diagnostics_; }
    QTimer& refusalTimer() { return refusalTimer_; }
    // The wrong-password answers not sent yet.
    qsizetype pendingRefusals() const { return refusals_.size(); }
    // The timer of the joins that wait for their site's pace (single shot,
    // until the next one is due on the engine's clock), and those joins.
    QTimer& pacedJoinTimer() { return pacedJoinTimer_; }
    qsizetype waitingJoins() const;
    // The joins of held-back /64s waiting for their turn (they are judged
    // from the timer of the wrong-password answers).
    qsizetype heldJoins() const;
    // The networks noted for the order of the paced sites.
    qsizetype refusedNetworks() const { return refusedCount_; }

public slots:
    void sync();
    void applySettings();
    // Keeps the relay client's trusted certificates in the settings.
    void storeRelayPins();
    void sendTallies();

signals:
    void chatAdded(const tolv::call::ChatLine& line);
    void serverChanged();
    void callChanged(const QUuid& input);
    void joinCodesChanged();

private:
    // A join: judged now, or held for its site's pace.
    void join(int guest, const QJsonObject& message);
    // Admits the guest or refuses it (blocked, or a wrong password); a join
    // of a /64 held back waits for its turn first (kManyAddresses), and is
    // judged inTurn then, a wrong one answered at once.
    void judgeJoin(int guest, const QJsonObject& message, bool inTurn = false);
    // Notes a wrong password of the guest's address, its /64 and its site.
    void countFailure(const QString& address);
    // Judges the held joins whose turn has come and waits for the next.
    void judgePacedJoins();
    void schedulePacedJoins();
    // Empties the failed-join counts once their window has passed.
    void startFailureWindowWhenDue(qint64 now);
    // Notes that a join of the caller network was refused now (see
    // kRefusedNetworks).
    void noteRefused(const QString& network, const QString& site, qint64 now);
    // When a join of the network of the site was last refused: -1 for
    // never.
    qint64 lastRefused(const QString& network, const QString& site) const;
    // Puts the join of a held-back /64 in the queue of its turns.
    void holdJoin(int guest, const QJsonObject& message, const QString& network, qint64 now);
    // Judges the held joins whose turn has come.
    void judgeHeldJoins(qint64 now);
    // When the next held join may be judged; -1 when none waits.
    qint64 nextHeldJoin() const;
    // The refusal timer for the next answer or held join due.
    void scheduleRefusals(qint64 now);
    // Whether a /64 is held back now: kManyAddresses of its addresses
    // guessed wrong in the failure window.
    bool heldBackNetwork(const QString& device, const QString& network) const;
    // Forgets the guest's held join (0: every held join).
    void dropWaitingJoins(int guest);
    void guestChat(int guest, const QUuid& input, const QJsonObject& message);
    // Whether a chat line of the guest (its notices included) may be added
    // now: at most kChatLinesPerSecond a second from the guest's network,
    // whichever of its guests sends them; the rest is counted as dropped.
    bool paceChat(int guest);
    // The input's name for a guest: simplified, cut to 40, "게스트" when
    // empty; "<name> (게스트)" when it shows as the host's own name (plain
    // "게스트" when that would pass 40).
    static QString guestDisplayName(const QString& name);
    CallSession* makeSession(const InputItem& input);
    // Removes a guest from the admitted-guest and guest-name tables.
    void forget(int guest);
    void onRelayStateChanged();
    void onRelayFallback();
    void logDiagnostics();
    // Answers a wrong password kRefusalDelayMs after it came, or, for a
    // guest off this computer, in its turn among the wrong passwords of all
    // such guests (tolv::WrongLoginsInAll); past the turns the guest is
    // closed at its own time without the answer.
    void refuseLater(int guest, bool loopback);
    // Sends the answers due by the engine's clock and waits for the next.
    void sendDueRefusals();
    // The answer to a wrong password.
    static QJsonObject wrongPasswordMessage();
    const InputItem* inputOf(const QUuid& key) const;
    // A network choice that may go through the relay ("Auto", "External").
    static bool throughRelay(const QString& network);
    // A VideoCall input with a remote kind.
    static bool isRemoteInput(const InputItem& input);
    // Makes `device` the input's paired device, stopping the one before.
    void assignDevice(const QUuid& input, const QString& device);
    // Stops the input's device and forgets the input in the device tables.
    void dropDevice(const QUuid& input);

    Engine& engine_;
    MediaCache* cache_ = nullptr;
    media::AudioEngine* audio_ = nullptr;
    ServiceParts parts_;
    std::unique_ptr<CallServer> server_;
    std::unique_ptr<ReturnVideoHub> hub_;

    QHash<QUuid, CallSession*> sessions_; // children of the service
    QHash<int, QUuid> admitted_;
    QHash<int, QString> guestNames_;
    QHash<QString, int> failedJoins_;
    // The addresses of each /64 that guessed wrong in the failure window
    // (at most kManyAddresses kept).
    QHash<QString, QSet<QString>> guessingAddresses_;
    qint64 failureWindowStart_ = 0; // on the engine's clock
    struct Refusal {
        int guest = 0;
        qint64 dueMs = 0; // on the engine's clock
        bool closes = false; // no answer: the guest is closed
        // A caller's reset of a room's password, run when due (no guest).
        std::function<void()> reset;
    };
    QList<Refusal> refusals_; // in the order they fall due
    // The turns of the wrong-password answers of guests off this computer
    // but those of held-back /64s, all together.
    WrongLoginsInAll wrongInAll_{kTurnsOfOthers};
    QTimer refusalTimer_;
    // The joins of held-back /64s waiting for their turn, by network.
    struct HeldJoin {
        int guest = 0;
        QJsonObject message;
        qint64 since = 0; // on the engine's clock
    };
    QHash<QString, QList<HeldJoin>> heldJoins_;
    // When each held-back network last had a turn, and the turns each
    // address of them had in the failure window: both kept only for the
    // turns given, at most one every kHeldBackTurnMs.
    QHash<QString, qint64> heldTurnOf_;
    QHash<QString, int> heldTurnsOfAddress_;
    qint64 nextHeldTurn_ = 0; // on the engine's clock
    // Joins from a paced site, held until its next one may be judged.
    struct WaitingJoin {
        int guest = 0;
        QJsonObject message;
    };
    struct Site {
        qint64 nextJoin = 0; // on the engine's clock
        QList<WaitingJoin> waiting;
    };
    QHash<QString, Site> sites_;
    // When a join of each caller network was last refused (engine's
    // clock), by site; and when a network of the site last went unnoted
    // for want of room (0: never).
    struct RefusedOfSite {
        QHash<QString, qint64> networks;
        qint64 overflowed = 0;
    };
    QHash<QString, RefusedOfSite> refused_;
    qsizetype refusedCount_ = 0;
    QTimer pacedJoinTimer_;
    QList<ChatLine> chat_;
    // The chat lines of each guest network (callerNetwork) in the current
    // second (on the engine's clock), and the network of each admitted
    // guest: the pace stays with the network when its guests leave and
    // join again.
    struct ChatPace {
        qint64 since = 0;
        int lines = 0;
        qint64 dropped = 0;  // since the last log line
        qint64 loggedAt = 0; // 0: never
    };
    static constexpr qsizetype kChatPaces = 256; // past this, paces of a passed second go
    QHash<QString, ChatPace> chatPace_;
    QHash<int, QString> guestNetworks_;
    qint64 droppedChat_ = 0;
    QString serverError_;
    QString iceServersText_;
    int guestWidth_ = 1280;
    int guestHeight_ = 720;
    bool stamp_ = false;
    bool forceRelay_ = false;
    bool started_ = false;
    bool updating_ = false;

    RelayClient* relay_ = nullptr; // a child
    bool relayMode_ = false;
    bool relayRunning_ = false;
    bool relayUnusable_ = false;
    QTimer relayFallback_;
    QString relayAddress_;
    QString relayKey_;
    // The relay address and key the stored certificate pins belong to.
    QString pinnedAddress_;
    QString pinnedKey_;
    bool autoOnLan_ = false;
    QString sessionSecret_;
    QHash<QString, QUuid> rooms_;

    std::unique_ptr<DeviceDirectory> directory_;
    // Paired devices of remote inputs (callservice_remote.cpp).
    QHash<QUuid, QString> deviceOfInput_;
    QHash<QUuid, QString> deviceRoom_; // a relay room, or "omt" for a started screen sender
    QSet<QString> onlineDevices_;      // as of the last syncDevices
    QSet<QUuid> restartRequests_;
    QSet<QUuid> stoppedScreens_;
    QSet<QString> endpointDevices_;    // devices with an OMT end point

    QTimer diagnostics_;
};

} // namespace call
} // namespace tolv
