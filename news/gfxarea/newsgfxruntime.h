#pragma once
// The record the news graphics area keeps for quote card and news bar
// inputs (GfxRuntime): per quote card the geometry it is laid out against
// and its cached layout, the staged (off-air) copies of quote cards (with
// their own layouts) and of news bars, the
// ticker data fetched from outside, and the signature of the production
// settings that shape a news bar's headline. Beside it, the pure steps the
// area runs over it: the geometry of a card from its placement and the
// coordinator's regions, the key its cached layout is checked against, the
// measuring of a bar (widths, headline lines, overflow, resolved ticker),
// putting a staged bar on air and the step interval of automatic paging.
//
// Threads: plain values and pure functions; the area uses them on the GUI
// thread.

#include "engine/model/news/newsbarsettings.h"
#include "news/bars/tickerlines.h"
#include "news/core/coordinator.h"
#include "news/core/newsruntime.h"
#include "news/quotes/quotelayout.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <memory>

namespace tolv::news {

class TextMeasurer;
struct ProductionNews;

// A new geometry of a card on the programme with its animations on must
// hold this long before the card is laid out again.
inline constexpr qint64 kQuoteGeometrySettleMs = 150;
// The shortest time one step of a paging card stays.
inline constexpr int kQuoteStepFloorMs = 2000;

struct QuoteCacheEntry {
    QuoteGeometry geometry; // what the card is laid out for
    bool geometryValid = false;
    QuoteGeometry pendingGeometry; // a changed geometry waiting to settle
    qint64 pendingSince = -1; // when it was first seen; -1 = nothing pending
    quint64 layoutKey = 0; // of everything but the geometry the layout came from
    std::shared_ptr<const QuoteLayout> layout;
};

// The staged (off-air) copy of a quote card and the layout made of it.
struct StagedQuote {
    QuoteSettings settings; // its content revision comes from the staging counter
    quint64 layoutKey = 0;
    std::shared_ptr<const QuoteLayout> layout;
};

// The first staged revision: far above the revisions live cards reach.
inline constexpr quint64 kFirstStagedQuoteSerial = quint64(1) << 30;

struct GfxRuntime {
    QHash<QUuid, QuoteCacheEntry> quoteCache; // by quote input
    QHash<QUuid, StagedQuote> stagedQuotes; // at most one per quote input
    quint64 stagedQuoteSerial = kFirstStagedQuoteSerial; // each staging takes the next value
    quint64 seenRevision = 0; // the engine's render revision at the last pass
    QString signature; // of the production settings the bars were measured with
    bool keepTicking = false; // a card's geometry is settling
    TickerData tickerData;
    QHash<QUuid, NewsBarSettings> stagedBars; // at most one per news bar input
};

// Not boxed in the coordinator's quote region (when wider and taller than
// 100, rounded) unless the placement is visible, not full frame and over 8
// pixels each way: then boxed with the rounded placement size, cut short
// where the first visible box region within 2 pixels of its x, y and width
// ends above its bottom.
QuoteGeometry quoteGeometryFor(const Placement& placement, const RegionMap& regions);

// FNV-1a over whole 64-bit values: the card's content revision, the people's
// texts, flags and logo aspect, and the safe profile.
quint64 quoteLayoutKey(qint64 contentRevision, const QuotePeople& people, bool broadcast);

// "sign|input|size|mode|customX|people" followed by each person's id and
// name: what a news bar's headline is measured against besides the bar.
QString newsBarSignature(const ProductionNews& news, bool signInputExists);

// A bar's programme bug, channel bug and topic widths, headline lines,
// overflow and resolved ticker; sets prepared. data may be null.
void measureNewsBar(NewsBarSettings& bar, const ProductionNews& news, bool signInputExists,
                    const TextMeasurer& measurer, const TickerData* data);

// The fields the engine keeps per bar (revision on), carried from one
// settings value to another.
void copyRuntimeFields(const NewsBarSettings& from, NewsBarSettings& to);

// A staged copy takes live's headline state: the current headline kept by
// its id (else live's index clamped into the copy's list, 0 for an empty
// list), headline in and breaking as on air.
void followLiveHeadline(const NewsBarSettings& live, NewsBarSettings& copy);

// Puts a staged copy in live's place: the current headline kept by its id
// (else the index clamped), headline in and breaking as on air, the runtime
// fields carried over, the change times of content, look and topic set to
// now where they differ; the revision is raised. The caller measures it.
void applyStagedCopy(NewsBarSettings& live, NewsBarSettings copy, const QList<Person>& people, qint64 now);

// Gives to from's current article, article list and article index; to keeps
// its reveal position and live fields.
void takeArticles(QuoteSettings& to, const QuoteSettings& from);

// How long one step of the page of step stays: the page time (autoSeconds,
// else the page's characters) over the page's stages, at least the floor.
qint64 quoteStepInterval(const QuoteLayout& layout, int step, int autoSeconds);

} // namespace tolv::news
