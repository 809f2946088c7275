#pragma once
// tolv::livepen::InkBounds: drawing that comes from outside the program is
// bounded to what a hand draws, where it enters: the strokes of the live
// pen pages (livepen/web/livepenweb.h) and those an untrusted caller gives
// LivePenDraw, under one pace. Points are paced per peer network (an IPv4
// address, an IPv6 /64: platform/net/clientnetwork.h; 2,000 a second, a
// burst of up to 4,000 after a pause, on the engine clock) and for every
// peer of the network together (8,000 a second); this computer's pages
// (loopback) have their own pace and are never counted in all, so that
// pages of the network drawing their fastest leave a tablet of this
// computer its hand's pace. A stroke holds at most 10,000
// points and, freehand, 100,000 pixels of length (of a picture 1080 pixels
// high), for painting a stroke costs its length more than its points.
//
// What a page sends is paced too, before any of it is read: its messages'
// bytes (160 KiB a second per peer network, a burst of 320 KiB; 640 KiB a
// second for all together), so that reading what a page sends costs the
// GUI thread a bounded share however fast the page sends; and its function
// calls (20 a second per peer network, a burst of 40; 60 a second for all
// together), for an undo or redo repaints the whole drawing; and the work
// of its erasers, which test the strokes and segments they pass (300,000 a
// second per peer network, a burst as large; 800,000 a second for all
// together).
//
// The pages drop what is over and tell the page; LivePenDraw refuses the
// whole stroke with the same words.
//
// Threads: GUI thread only; the live pen runtime owns the one pace.

#include <QtCore/QHash>
#include <QtCore/QPointF>
#include <QtCore/QString>

namespace tolv::livepen {

class InkBounds {
public:
    static constexpr int kPointsPerSecond = 2000;
    static constexpr int kPointBurst = 4000;
    static constexpr int kPointsPerSecondInAll = 8000;
    static constexpr int kBytesPerSecond = 160 * 1024;
    static constexpr int kByteBurst = 320 * 1024;
    static constexpr int kBytesPerSecondInAll = 640 * 1024;
    static constexpr int kCallsPerSecond = 20;
    static constexpr int kCallBurst = 40;
    static constexpr int kCallsPerSecondInAll = 60;
    static constexpr int kEraserTestsPerSecond = 300000;
    static constexpr int kEraserTestBurst = 300000;
    static constexpr int kEraserTestsPerSecondInAll = 800000;
    static constexpr int kMaxPointsPerStroke = 10000;
    static constexpr double kMaxStrokeLength = 100000;
    // Lengths are pixels of a picture this many pixels high.
    static constexpr double kReferenceHeight = 1080;

    // Why points were refused: "Too many points: at most 2000 a second.",
    // "The stroke is full: at most 10000 points a stroke.", "The stroke is
    // full: at most 100000 pixels long."; why a call was: "Too many calls:
    // at most 20 a second."
    static QString tooFastText();
    static QString strokeFullText();
    static QString strokeLongText();
    static QString tooManyCallsText();

    // Of `wanted` points, how many the peer may draw at now; they are taken
    // from its pace and the pace of all. A peer not seen before, or whose
    // paces have filled up again, starts with full bursts; a drained pace is
    // kept, so a page that reconnects finds it as it left it.
    qsizetype allow(const QString& peer, qsizetype wanted, qint64 now);
    // All of `count` points or none: true when they were taken.
    bool take(const QString& peer, qsizetype count, qint64 now);
    // A message of `bytes` bytes from the peer, all or nothing.
    bool takeBytes(const QString& peer, qsizetype bytes, qint64 now);
    // One function call of the peer.
    bool takeCall(const QString& peer, qint64 now);
    // The segments the peer's erasers may test now, and what they tested.
    qsizetype eraserTests(const QString& peer, qint64 now);
    void spendEraserTests(const QString& peer, qsizetype count, qint64 now);

    // The length of a freehand stroke as it grows.
    struct Ink {
        QPointF last;
        double length = 0;
        // Grows the stroke to `to` (kept within -0.5 ... 1.5 as the drawing
        // keeps it) in a drawing of the aspect; false, and nothing changes,
        // when that would pass kMaxStrokeLength.
        bool extend(QPointF to, double aspect);
    };
    // A point as the drawing keeps it: within -0.5 ... 1.5.
    static QPointF kept(QPointF point);

private:
    // What may still come: a bucket that fills at a rate up to a burst.
    struct Rate {
        int perSecond = 0;
        int burst = 0;
    };
    struct Pace {
        double left = 0;
        qint64 at = 0; // engine clock time of the last filling
        void fill(qint64 now, Rate rate);
        bool full(qint64 now, Rate rate) const;
    };
    // The three paces of one kind: of a peer and of all.
    enum Kind { Points, Bytes, Calls, Tests, Kinds };
    struct PeerPaces {
        Pace paces[Kinds];
        bool thisComputer = false; // loopback: not counted in all
    };
    static const Rate kRates[Kinds][2];
    PeerPaces& pacesOf(const QString& peer, qint64 now);
    // How many of wanted the peer's pace and the pace of all of the kind
    // allow now.
    qsizetype available(PeerPaces& peer, Kind kind, qsizetype wanted, qint64 now);
    void spend(PeerPaces& peer, Kind kind, qsizetype count);
    bool takeAll(const QString& peer, Kind kind, qsizetype count, qint64 now);

    QHash<QString, PeerPaces> peers_; // by peer network, until filled up again
    Pace all_[Kinds] = {
        {double(kPointBurst), 0}, {double(kByteBurst), 0}, {double(kCallBurst), 0}, {double(kEraserTestBurst), 0}};
};

} // namespace tolv::livepen
