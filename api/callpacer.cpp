#include "api/callpacer.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "platform/sysinfo.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcPacing, "tolv.api.pacing")

// The kinds whose cost depends on a file or on the production they
// replace: heavy before any of them is measured.
bool heavyFromTheStart(const QString& kind)
{
    return kind == QLatin1String("openpreset") || kind == QLatin1String("lastpreset")
        || kind == QLatin1String("newpreset");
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
        kind += u':' + (bar < 0 ? value : value.left(bar)).trimmed().toLower().left(64);
    }
    return kind.left(128);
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

QString CallPacer::refusedMessage(qint64 waitMs) const
{
    return QStringLiteral("Too many requests: over the network, calls that hold the programme (opening or making a "
                          "production, adding some kinds of input) run once every %1 s. Try again in %2 s.")
        .arg((spacingMs_ + 999) / 1000)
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
}

CallPacer::Turn CallPacer::reserve(const FunctionCall& call)
{
    const qint64 now = context_.now();
    if (!call.untrustedPeer || !heavyKind(kindOf(call), now))
        return {};
    forgetOld(now);
    const qint64 due = std::max(now, nextFree_);
    if (due - now > kMaxWaitMs)
        return Turn{0, due - now, true};
    const quint64 ticket = ++lastTicket_;
    Reserved reserved{due, nextFree_, due + spacingMs_};
    nextFree_ = reserved.freeAfter;
    turns_.insert(ticket, reserved);
    return Turn{ticket, due - now, false};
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
    if (nextFree_ == it->freeAfter)
        nextFree_ = it->freeBefore;
    turns_.erase(it);
}

void CallPacer::beforeCall(const FunctionCall& call)
{
    if (!call.untrustedPeer)
        return;
    measures_.push_back(Measure{kindOf(call), cost_()});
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
            turns_.erase(turn);
            return std::nullopt;
        }
    }
    if (now < nextFree_)
        return FunctionResult::failure(refusedMessage(nextFree_ - now));
    measure.paced = true;
    measure.freeBefore = nextFree_;
    measure.freeAfter = nextFree_ = now + spacingMs_;
    return std::nullopt;
}

void CallPacer::afterCall(const FunctionCall& call, const FunctionResult&, const QUuid&, const QUuid&)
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
        // was known heavy, in the next free one.
        nextFree_ = measure.paced ? std::max(nextFree_, now + spacingMs_) : std::max(nextFree_, now) + spacingMs_;
    } else if (measure.paced && nextFree_ == measure.freeAfter) {
        // Light after all (a file that is not there): its turn is given back.
        nextFree_ = measure.freeBefore;
    }
}

} // namespace tolv
