#include "api/callpacer.h"

#include "api/gate/networkshares.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "platform/sysinfo.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcPacing, "tolv.api.pacing")

// The kinds whose cost depends on a file or on the production they
// replace.
bool opensAProduction(const QString& kind)
{
    return kind == QLatin1String("openpreset") || kind == QLatin1String("lastpreset")
        || kind == QLatin1String("newpreset");
}

// The inputs that leave the GUI thread work after the call: a page made,
// its first pictures and its teardown; a call's pages; a presentation's
// slides; a stream's connection.
bool leavesWorkBehind(const QString& kind)
{
    static const QSet<QString> kinds{
        QStringLiteral("addinput:browser"),    QStringLiteral("addinput:youtube"), QStringLiteral("addinput:videocall"),
        QStringLiteral("addinput:powerpoint"), QStringLiteral("addinput:stream"),
    };
    return kinds.contains(kind);
}

// The kinds paced by count, before any of their calls is measured.
bool heavyFromTheStart(const QString& kind)
{
    return opensAProduction(kind) || leavesWorkBehind(kind);
}

// The kind an AddInput kind word (lower-cased) names, where the areas that
// build the kind read several words as it.
QString inputKindOf(const QString& word)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("webbrowser"), QStringLiteral("browser")},
        {QStringLiteral("youtubelist"), QStringLiteral("youtube")},
        {QStringLiteral("call"), QStringLiteral("videocall")},
        {QStringLiteral("vozicall"), QStringLiteral("videocall")},
        {QStringLiteral("srt"), QStringLiteral("stream")},
        {QStringLiteral("rtsp"), QStringLiteral("stream")},
    };
    return kinds.value(word, word);
}

} // namespace

CallPacer::CallPacer(AreaContext& context, CostClock cost, qint64 spacingMs)
    : context_(context)
    , cost_(cost ? std::move(cost) : CostClock(&platform::sysinfo::threadCpuMs))
    , spacingMs_(spacingMs)
{
}

CallPacer::~CallPacer() = default;

QString CallPacer::kindOf(const FunctionCall& call)
{
    QString kind = call.function.trimmed().toLower();
    if (kind == QLatin1String("addinput")) {
        // The kind word of the Value ("Browser|https://..."), as AddInput reads it.
        const QString value = call.value.trimmed();
        const qsizetype bar = value.indexOf(u'|');
        kind += u':' + inputKindOf((bar < 0 ? value : value.left(bar)).trimmed().toLower().left(64));
    }
    return kind.left(128);
}

QString CallPacer::callerOf(const FunctionCall& call)
{
    const QString peer = call.peer.trimmed();
    const QHostAddress address(peer);
    return address.isNull() ? peer.left(64) : clientNetwork(address).toString();
}

bool CallPacer::heavyKind(const QString& kind, qint64 now) const
{
    if (heavyFromTheStart(kind))
        return true;
    const auto strikes = strikes_.constFind(kind);
    return strikes != strikes_.constEnd() && strikes->count >= kStrikes && now - strikes->last < kHeavyMemoryMs;
}

bool CallPacer::heavy(const FunctionCall& call) const
{
    return heavyKind(kindOf(call), context_.now());
}

qint64 CallPacer::spacingOf(const QString& kind) const
{
    return leavesWorkBehind(kind) ? std::min(spacingMs_, kInputSpacingMs) : spacingMs_;
}

QString CallPacer::refusedMessage(qint64 waitMs, const QString& kind) const
{
    return QStringLiteral("Too many requests: over the network, calls that hold the programme (opening or making a "
                          "production, adding some kinds of input) run once every %1 s. Try again in %2 s.")
        .arg((spacingOf(kind) + 999) / 1000)
        .arg(std::max<qint64>(1, (waitMs + 999) / 1000));
}

void CallPacer::forgetOld(qint64 now)
{
    for (auto it = turns_.begin(); it != turns_.end();) {
        if (now - it->due > spacingMs_ + kMaxWaitMs)
            it = turns_.erase(it);
        else
            ++it;
    }
    for (auto it = strikes_.begin(); it != strikes_.end();) {
        if (now - it->last >= kHeavyMemoryMs)
            it = strikes_.erase(it);
        else
            ++it;
    }
    while (strikes_.size() >= kMostKinds) {
        auto oldest = std::min_element(strikes_.begin(), strikes_.end(),
                                       [](const Strikes& a, const Strikes& b) { return a.last < b.last; });
        strikes_.erase(oldest);
    }
    for (auto it = callers_.begin(); it != callers_.end();) {
        if (!it->waiting(now) && now - it->lastAsked >= kHeavyMemoryMs)
            it = callers_.erase(it);
        else
            ++it;
    }
    // Full: the caller served longest ago that waits for no turn goes (it
    // would stand first again when it comes back, as it nearly does now);
    // one that waits keeps its claim.
    while (callers_.size() >= kMostCallers) {
        auto oldest = callers_.end();
        for (auto it = callers_.begin(); it != callers_.end(); ++it) {
            if (!it->waiting(now) && (oldest == callers_.end() || it->servedAt < oldest->servedAt))
                oldest = it;
        }
        if (oldest == callers_.end())
            break;
        callers_.erase(oldest);
    }
}

bool CallPacer::noPlaceFor(const QString& caller) const
{
    return callers_.size() >= kMostCallers && !callers_.contains(caller);
}

CallPacer::Place CallPacer::placeOf(const QString& caller, qint64 now) const
{
    const Caller self = callers_.value(caller);
    // One that does not wait yet would begin to now, after all who do.
    const quint64 since = self.waiting(now) ? self.waitingSince : lastWaiting_ + 1;
    Place place;
    for (auto it = callers_.cbegin(); it != callers_.cend(); ++it) {
        if (it.key() == caller || !it->waiting(now))
            continue;
        if (it->servedAt < self.servedAt || (it->servedAt == self.servedAt && it->waitingSince < since)) {
            ++place.ahead;
            place.due += it->spacing;
        }
    }
    place.due += std::max(now, nextFree_);
    return place;
}

void CallPacer::waitForTurn(const QString& caller, qint64 now, qint64 due, qint64 spacing)
{
    Caller& waiting = callers_[caller];
    if (!waiting.waiting(now))
        waiting.waitingSince = ++lastWaiting_;
    waiting.waitsUntil = due + kClaimGraceMs;
    waiting.lastAsked = now;
    waiting.spacing = spacing;
}

qint64 CallPacer::takeTurn(const QString& caller, qint64 due)
{
    Caller& served = callers_[caller];
    const qint64 before = served.servedAt;
    served.servedAt = due;
    served.waitsUntil = kNever;
    served.lastAsked = std::max(served.lastAsked, context_.now());
    return before;
}

void CallPacer::giveTurnBack(const QString& caller, qint64 due, qint64 servedBefore)
{
    const auto it = callers_.find(caller);
    if (it != callers_.end() && it->servedAt == due)
        it->servedAt = servedBefore;
}

CallPacer::Turn CallPacer::reserve(const FunctionCall& call)
{
    const qint64 now = context_.now();
    if (!call.untrustedPeer || !heavyKind(kindOf(call), now))
        return {};
    forgetOld(now);
    const QString caller = callerOf(call);
    const qint64 spacing = spacingOf(kindOf(call));
    if (noPlaceFor(caller))
        return Turn{0, spacing, true};
    const Place place = placeOf(caller, now);
    if (place.ahead > 0 || place.due - now > kMaxWaitMs) {
        waitForTurn(caller, now, place.due, spacing);
        return Turn{0, place.due - now, true};
    }
    const quint64 ticket = ++lastTicket_;
    Reserved reserved{place.due, nextFree_, place.due + spacing, caller, 0};
    reserved.servedBefore = takeTurn(caller, place.due);
    nextFree_ = reserved.freeAfter;
    turns_.insert(ticket, reserved);
    return Turn{ticket, place.due - now, false};
}

FunctionResult CallPacer::run(const FunctionCall& call, quint64 ticket)
{
    const quint64 outer = std::exchange(running_, ticket);
    const FunctionResult result = context_.dispatch(call);
    running_ = outer;
    // A turn the call did not take (its kind is no longer heavy) goes as if
    // its caller had gone.
    release(ticket);
    return result;
}

void CallPacer::release(quint64 ticket)
{
    const auto it = turns_.find(ticket);
    if (it == turns_.end())
        return;
    // The spacing it took is given back when no turn was handed out after it.
    if (nextFree_ == it->freeAfter) {
        nextFree_ = it->freeBefore;
        giveTurnBack(it->caller, it->due, it->servedBefore);
    }
    turns_.erase(it);
}

void CallPacer::beforeCall(const FunctionCall& call)
{
    if (!call.untrustedPeer)
        return;
    measures_.push_back(Measure{kindOf(call), callerOf(call), cost_()});
}

std::optional<FunctionResult> CallPacer::routeCall(const FunctionCall& call)
{
    // A call inside an untrusted call is that call's work, measured with it;
    // the calls run from the queue were paced when they came.
    if (!call.untrustedPeer || measures_.size() != 1)
        return std::nullopt;
    Measure& measure = measures_.back();
    const qint64 now = context_.now();
    if (!heavyKind(measure.kind, now))
        return std::nullopt;
    if (running_ != 0) {
        const auto turn = turns_.constFind(running_);
        if (turn != turns_.constEnd()) {
            measure.paced = true;
            measure.freeBefore = turn->freeBefore;
            measure.freeAfter = turn->freeAfter;
            measure.due = turn->due;
            measure.servedBefore = turn->servedBefore;
            turns_.erase(turn);
            return std::nullopt;
        }
    }
    forgetOld(now);
    const qint64 spacing = spacingOf(measure.kind);
    if (noPlaceFor(measure.caller))
        return FunctionResult::failure(refusedMessage(spacing, measure.kind));
    const Place place = placeOf(measure.caller, now);
    if (place.due > now) {
        waitForTurn(measure.caller, now, place.due, spacing);
        return FunctionResult::failure(refusedMessage(place.due - now, measure.kind));
    }
    measure.paced = true;
    measure.freeBefore = nextFree_;
    measure.freeAfter = nextFree_ = now + spacing;
    measure.due = now;
    measure.servedBefore = takeTurn(measure.caller, now);
    return std::nullopt;
}

void CallPacer::afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid&, const QUuid&)
{
    if (!call.untrustedPeer || measures_.empty())
        return;
    const Measure measure = measures_.back();
    measures_.pop_back();
    if (!measures_.empty())
        return;
    const qint64 now = context_.now();
    const bool wasHeavy = cost_() - measure.costStart > kFrameMs;
    if (wasHeavy) {
        // It held the frame clock: a turn used, whatever it was.
        if (!heavyFromTheStart(measure.kind)) {
            const bool wasHeavyKind = heavyKind(measure.kind, now);
            // A strike older than the memory is forgotten here.
            forgetOld(now);
            Strikes& strikes = strikes_[measure.kind];
            strikes.count = std::min(strikes.count + 1, kStrikes);
            strikes.last = now;
            if (!wasHeavyKind && strikes.count >= kStrikes)
                qCInfo(lcPacing).noquote()
                    << QStringLiteral("a call of %1 from %2 took %3 ms of the GUI thread, as one did before: such "
                                      "calls of callers on the network now run once every %4 s")
                           .arg(measure.kind, call.peer)
                           .arg(cost_() - measure.costStart, 0, 'f', 1)
                           .arg((spacingMs_ + 999) / 1000);
        }
        // It held the frame clock in a turn of its own, or, before its kind
        // was known heavy, in the next free one (its caller's): a whole
        // spacing, whatever its kind's.
        if (measure.paced) {
            nextFree_ = std::max(nextFree_, now + spacingMs_);
        } else {
            nextFree_ = std::max(nextFree_, now) + spacingMs_;
            takeTurn(measure.caller, now);
        }
    } else if (measure.paced && nextFree_ == measure.freeAfter
               && (!heavyFromTheStart(measure.kind) || !result.ok)) {
        // Light after all (a file that is not there, a measured kind's
        // call that cost little this time): its turn is given back. A call
        // of a kind paced by count that did its work keeps it: what it
        // left behind is still to come.
        nextFree_ = measure.freeBefore;
        giveTurnBack(measure.caller, measure.due, measure.servedBefore);
    }
}

} // namespace tolv
