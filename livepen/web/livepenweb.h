#pragma once
// tolv::control::LivePenWeb: the live pen's web drawing pages on the HTTP
// API's port. A tablet, phone or computer browser lists the live pen inputs
// ("/livepen", "/telestrator"), opens the drawing page of one input
// ("/livepen/?key=..."), draws through one WebSocket ("/livepen/ws") and polls
// the picture under the drawing as JPEG ("/livepen/frame.jpg"). Every route
// and the socket pass the API server's access check under the page name
// "Telestrator".
//
// Over the socket a page draws strokes into the input's drawing with the
// input's live pen settings, runs the LivePen* functions, and gets the
// settings ("state") and every change of the drawing ("draw": new points
// only, shapes whole, fading strokes as opacities) on a 40 ms tick. A tick
// makes at most 8,000 points into text for all pages together and sends
// about 256 KiB in all; strokes past that go at the next ticks, so a page
// that joins a large drawing gets it over several, and pages past that
// are served first at the next tick. What a tick reads of an input (its
// "state", its stroke list) is read once for all its pages.
//
// A page draws at most what a hand draws (livepen/inkbounds.h: 2,000
// points a second for all the sockets of one peer network, 8,000 a second
// for all pages of the network and untrusted LivePenDraw callers together,
// this computer's pages at their own pace beside them, 10,000 points
// and 100,000 pixels of length a freehand stroke). Points past a bound are
// dropped, and the page is told at most once a second with an "error"
// message. A message past the byte pace of its address (or of all pages)
// is dropped unread, with the same message; a function call past the call
// pace is answered "Too many calls: at most 20 a second." and not made. A page that does not read what it is sent (more
// than 1 MiB waits for it) gets no updates and no answers until it does. Its function calls carry its peer address, and
// are untrusted as the HTTP API's calls from that address are (ApiServer::untrustedPeer).
//
// At most 16 sockets of the network are open, at most 4 of them from one
// peer address (a page holds one; an IPv6 address counts as its whole /64,
// which one device picks addresses of at will); this computer's pages
// (loopback) keep places of their own, any number, and take none of those
// 16. A page is drawing while drawing it made within kDrawingMs stays: a
// stroke of its own it began, grew or ended then is still in the drawing,
// or strokes of others its eraser took away then are still gone. A stroke
// its own page undoes or erases keeps no place, nor does a call that
// changed the drawing but added nothing to it (an undo, a clear), a
// refused message, an eraser that touched nothing, a call that failed,
// found nothing to do or only set the pen, or a ping. A page is idle since
// it last drew, or else since it came. With 16 of the network open, a
// newcomer from the network takes the place of a socket that is not
// drawing: the one idle longest of the address holding the most (of two
// holding as many, the one that came last) when that holds at least two
// more than the newcomer's address, else the one idle longest of all. So a
// tablet whose drawing stays is never the one to go, a room of idle
// sockets (or of sockets that draw and undo it) locks nobody out, and a
// page closed for a newcomer, which reconnects, takes the place of the one
// idle longest in turn. With every other socket of the network drawing, a
// newcomer from an address that holds none takes the place of a socket of
// an address holding the most, when that holds at least two and the socket
// has held its place for kGiveWayAfterMs (the one idle longest of those):
// so a few addresses of one device that draw on never keep every place
// from the other devices. That page gets "bye" "yielded" with the reason
// as "message" (gaveWayText) and does not reconnect. Else, and for a
// newcomer of an address already holding places, the newcomer is refused
// "busy". A socket is never closed for being idle while there is room.
//
// The JPEG store holds the newest JPEG of every input that a page asked for
// in the last 30 s; a 150 ms timer encodes a new one on the thread pool when
// the picture changed, for inputs asked for in the last 3 s, one at a time
// for each input. On the GUI thread the tick only takes a reference to the
// picture; its scaling and encoding are the pool's. latestJpeg reads the
// store from any thread.
//
// Threads: the object, its routes, timers and sockets live on the GUI
// thread; latestJpeg may be called from any thread. The store is shared with
// the encoding tasks, so it lives until the object and every running task
// have let go of it.

#include "api/gate/websocketlink.h"
#include "livepen/inkbounds.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>

class QHostAddress;

namespace tolv {

class ApiServer;
class Engine;

namespace livepen {
class Document;
}

namespace control {

class LivePenWeb : public QObject {
    Q_OBJECT

public:
    // The newest JPEG of each live pen input that browsers ask for.
    struct Store {
        struct Frame {
            QUuid key;
            QByteArray jpeg;        // empty until the first encoding ends, and while the picture is null
            int width = 960;        // the JPEG's pixel width, 320 to 1920
            qint64 lastRequest = 0; // wall-clock ms since the epoch of the latest frame request
            qint64 cacheKey = 0;    // the cache key of the picture jpeg was made from; 0 for none
            bool encoding = false;  // an encoding task for this entry is running
        };

        // Guards frames and every entry in it; held only for table work.
        mutable QMutex mutex;
        QHash<QUuid, Frame> frames;
    };

    // What was last sent of one stroke to one client.
    struct SentStroke {
        quint32 changes = 0;
        qsizetype points = 0;
    };

    // One open WebSocket.
    struct Client {
        QPointer<WebSocketLink> socket;
        QUuid key;
        QString prefix;          // "web<id>:", the start of the source of its strokes
        quint64 changes = 0;     // the document revision at the last update
        QList<quint32> ids;      // the last "ids" sent
        QHash<quint32, SentStroke> sentStrokes;
        QByteArray lastState;    // the last "state" sent
        QHash<QString, quint32> openStrokes; // the page's stroke name -> stroke id
        // Of each freehand stroke it draws: the last point and the length
        // so far.
        QHash<quint32, livepen::InkBounds::Ink> ink;
        QString peer;            // the socket's peer address; empty without a socket
        qint64 toldAt = -1;      // engine clock time of the last "error"; -1 for none
        qint64 joinedAt = 0;     // engine clock time it came
        qint64 drewAt = -1;      // engine clock time it last drew; -1 for never
        // What it drew within kDrawingMs that may keep its place, by stroke
        // id: when it drew into a stroke of its own, or took away another's
        // with its eraser (erased).
        struct Mark {
            qint64 at = 0;
            bool erased = false;
        };
        QHash<quint32, Mark> marks;
    };

    static constexpr int kMaxClients = 16;
    static constexpr int kMaxClientsPerPeer = 4;
    // How long a page's drawing that stays keeps its place.
    static constexpr qint64 kDrawingMs = 30000;
    // How long a socket of the address holding the most keeps its place,
    // drawing or not, against a newcomer of an address holding none.
    static constexpr qint64 kGiveWayAfterMs = 30000;
    static constexpr qint64 kMaxMessage = 524288;
    static constexpr int kMaxSid = 64;
    static constexpr int kMaxFunction = 40;
    static constexpr int kMaxValue = 4000;
    static constexpr int kMaxPointsPerMove = 4000;
    static constexpr qint64 kMaxUnsent = 1024 * 1024;
    // The most points a 40 ms tick makes into text for all pages together.
    static constexpr qsizetype kMaxPointsPerPush = 8000;
    // The bytes a tick sends to all pages together, after which the pages
    // still to be served wait for the next tick (the first is served
    // whatever its update costs).
    static constexpr qint64 kMaxBytesPerPush = 256 * 1024;

    // Adds the routes and the socket to the server, which must outlive the
    // object (routes are never removed).
    explicit LivePenWeb(ApiServer& server, QObject* parent = nullptr);
    ~LivePenWeb() override;

    // The input's newest JPEG, empty when the input has none. Creates no
    // entry and does not count as a request. Any thread.
    QByteArray latestJpeg(const QUuid& input) const;

    // The picture under the drawing of a live pen input by key; a null
    // picture means none. While empty, no JPEG is made. Called on the GUI
    // thread at every JPEG tick, so it hands over the picture it holds (a
    // shared QImage, whose cacheKey tells whether it changed), never a
    // copy: the scaling and the encoding run on the thread pool.
    std::function<QImage(const QUuid&)> backgroundProvider;

    std::shared_ptr<Store> store;

    // The pages.
    static QByteArray drawingPage(const Engine& engine, const QUuid& key);
    static QByteArray listPage(const Engine& engine);
    // The "state" message of an input, and a whole "draw" message of its
    // drawing (revision receives the document's revision, 0 without one).
    static QByteArray stateJson(const Engine& engine, const QUuid& key);
    static QByteArray drawingJson(const Engine& engine, const QUuid& key, quint64* revision = nullptr);
    // The JPEG of a picture at width w (height keeps the aspect), quality 72.
    static QByteArray encodeJpeg(const QImage& picture, int width);

    // The JPEG timer's tick: encodes the wanted inputs whose picture changed.
    void makeJpegs();
    // Takes a socket upgraded on "/livepen/ws" (its access check passed).
    void accept(WebSocketLink* socket);
    // One text message of a client.
    void receive(int id, const QString& text);
    // The 40 ms tick: state and drawing updates of every client.
    void push();
    // Ends one client; an empty reason sends no "bye". A message goes in the
    // "bye" beside the reason: what the page shows.
    void drop(int id, const QString& reason, const QString& message = QString());
    // What the page that gives its place to a newcomer is told.
    static QString gaveWayText();

    const QMap<int, Client>& clients() const { return clients_; }
    // Where a socket's peer address is read from (tests: pages on loopback
    // standing for devices on the network); its own when not set.
    using PeerOf = std::function<QHostAddress(const WebSocketLink&)>;
    void setPeerOf(PeerOf peerOf) { peerOf_ = std::move(peerOf); }
    // Test and fuzzing entry: a client without a socket on key, its id; its
    // peer is the socket's address (as setPeerOf reads it), else `peer`.
    int addClient(const QUuid& key, WebSocketLink* socket = nullptr, const QString& peer = QString());

private:
    // Stroke objects by stroke id and first point, made once a tick.
    using StrokeTexts = QHash<std::pair<quint32, qsizetype>, QByteArray>;
    struct TickInput;
    void pushDrawing(Client& client, TickInput& input, StrokeTexts& shared, qsizetype& budget, qint64 now);
    void checkInputs();
    void send(Client& client, const QByteArray& message);
    // Whether a socket from peer may join, after closing the socket whose
    // place it takes (see the class comment).
    bool makeRoomFor(const QHostAddress& peer);
    // The page drew into its own stroke now, or took away another page's
    // with its eraser (erased): its place is kept for kDrawingMs while that
    // stays.
    void drew(Client& client, quint32 strokeId, bool erased = false);
    // The strokes of others the eraser's drag took away are the page's
    // erasures.
    void erasedBy(Client& client, const livepen::Document& doc, quint32 eraserId);
    // Whether drawing the page made within kDrawingMs stays (see above).
    bool drawing(Client& client, qint64 now) const;
    QHostAddress peerOf(const WebSocketLink& socket) const;
    // Tells the page why points were dropped, at most once a second; with
    // sid, a stroke refused at its start, named at every refusal so that
    // the page takes back what it drew of it.
    void tellDropped(Client& client, const QString& why, qint64 now, const QString& sid = QString());
    // More than kMaxUnsent bytes wait to be sent to the client.
    static bool backlogged(const Client& client);
    // Sends an answer unless the client is backlogged.
    void answer(Client& client, const QByteArray& message);

    ApiServer& server_;
    Engine& engine_;
    QMap<int, Client> clients_;
    int nextClient_ = 1;
    QTimer pushTimer_;
    QTimer jpegTimer_;
    PeerOf peerOf_;
    int lastServed_ = 0;    // the client a push tick served last
    qint64 bytesSent_ = 0;  // what send() handed to the sockets, in all
};

} // namespace control
} // namespace tolv
