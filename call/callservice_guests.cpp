// The guest side of the call service: admission by call password, the
// messages between guests and sessions, ending guests, tallies for remote
// devices and the call chat.
#include "call/callservice.h"

#include "call/calllinks.h"
#include "call/callmedia.h"
#include "call/callhostprotocol.h"
#include "call/callsession.h"
#include "call/relayclient.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "platform/textcut.h"

#include <QColor>
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <iterator>

#include <unicode/uchar.h>
#include <unicode/uspoof.h>

namespace tolv::call {

namespace {

QJsonObject typed(const char* type)
{
    return QJsonObject{{QStringLiteral("t"), QLatin1String(type)}};
}

QString appName()
{
    return QCoreApplication::applicationName();
}

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

void logDroppedChat(int guest, const QString& name, qint64 lines)
{
    qInfo("Call: %lld chat lines of guest %d (%s) dropped: more than %d a second", lines, guest, qUtf8Printable(name),
          CallService::kChatLinesPerSecond);
}

// Marks that change the direction of the text around them.
bool bidiControl(char16_t c)
{
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that draw nothing although they are neither default-ignorable
// nor format characters: the braille blank, the object replacement
// character (which the web engine draws as nothing), the musical null
// notehead and the Khitan filler. A closed list: the Hangul fillers and the
// invisible operators are default-ignorable already.
constexpr char32_t kDrawNothing[] = {0x2800, 0xfffc, 0x1d159, 0x16fe4};

bool drawsNothing(char32_t c)
{
    return std::find(std::begin(kDrawNothing), std::end(kDrawNothing), c) != std::end(kDrawNothing);
}

} // namespace

QString CallService::oneLine(QString text)
{
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || bidiControl(c.unicode()))
            c = QLatin1Char(' ');
    }
    return text;
}

QString CallService::callerNetwork(const QString& address)
{
    QHostAddress parsed;
    if (!parsed.setAddress(address))
        return address;
    const QHostAddress network = clientNetwork(parsed, 64);
    if (network.protocol() != QAbstractSocket::IPv6Protocol)
        return network.toString();
    return network.toString() + QStringLiteral("/64");
}

QString CallService::callerDevice(const QString& address)
{
    QHostAddress parsed;
    if (!parsed.setAddress(address))
        return address;
    return clientNetwork(parsed, 128).toString();
}

QString CallService::callerSite(const QString& address)
{
    QHostAddress parsed;
    if (!parsed.setAddress(address))
        return QString();
    const QHostAddress site = clientNetwork(parsed, 48);
    if (site.protocol() != QAbstractSocket::IPv6Protocol)
        return QString();
    return site.toString() + QStringLiteral("/48");
}

QString CallService::confusableSkeleton(const QString& name)
{
    // Invisible characters go by whole code point: the tag characters and
    // the supplementary variation selectors lie beyond U+FFFF.
    QString plain;
    const QString normal = name.normalized(QString::NormalizationForm_KC);
    plain.reserve(normal.size());
    for (const uint code : normal.toUcs4()) {
        const char32_t c = code;
        if (QChar::category(c) != QChar::Other_Format && !u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
            && !drawsNothing(c))
            plain.append(QString::fromUcs4(&c, 1));
    }
    plain = plain.simplified();
    if (plain.isEmpty())
        return QString();
    // One checker for the process; finding skeletons does not change it.
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    const auto skeleton = [](const QString& text) {
        if (!checker)
            return text;
        UErrorCode status = U_ZERO_ERROR;
        const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
        const int32_t length = uspoof_getSkeleton(checker, 0, chars, int32_t(text.size()), nullptr, 0, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
            return text;
        QString out(length, Qt::Uninitialized);
        status = U_ZERO_ERROR;
        uspoof_getSkeleton(checker, 0, chars, int32_t(text.size()), reinterpret_cast<UChar*>(out.data()), length,
                           &status);
        return U_SUCCESS(status) ? out : text;
    };
    return skeleton(skeleton(plain).toCaseFolded());
}

bool CallService::hostsName(const QString& name)
{
    const QString host = confusableSkeleton(appName());
    return !host.isEmpty() && confusableSkeleton(name) == host;
}

QString CallService::guestDisplayName(const QString& name)
{
    const QString simple = platform::cutShownText(oneLine(name).simplified(), kMaxGuestName);
    if (simple.isEmpty())
        return tr("게스트");
    // The host's own name is the sender of the host's lines: a guest's must
    // not pass for it.
    if (hostsName(simple)) {
        const QString marked = tr("%1 (게스트)").arg(simple);
        return marked.size() <= kMaxGuestName ? marked : tr("게스트");
    }
    return simple;
}

bool CallService::loopbackGuest(const QString& address)
{
    return QHostAddress(address).isLoopback() || address == QLatin1String("::ffff:127.0.0.1");
}

QString CallService::tallyTextColour(const QColor& colour)
{
    // Contrast with white: (1 + 0.05) / (L + 0.05).
    const double contrast = 1.05 / (luminance(colour) + 0.05);
    return contrast >= 3.0 ? QStringLiteral("#ffffff") : QColor(11, 13, 15).name(QColor::HexRgb);
}

void CallService::forget(int guest)
{
    // What the network's guests had dropped since the last log line is
    // told once its last guest has gone; its pace stays.
    const QString network = guestNetworks_.take(guest);
    const auto pace = chatPace_.find(network);
    if (pace != chatPace_.end() && pace->dropped > 0 && !guestNetworks_.values().contains(network)) {
        logDroppedChat(guest, guestNames_.value(guest), pace->dropped);
        pace->dropped = 0;
        pace->loggedAt = std::max<qint64>(engine_.clock()->now(), 1);
    }
    admitted_.remove(guest);
    guestNames_.remove(guest);
}

void CallService::onGuestMessage(int guest, const QJsonObject& message)
{
    const QString type = message.value(QLatin1String("t")).toString();
    if (type == QLatin1String("join")) {
        if (guest > 0 && !admitted_.contains(guest))
            join(guest, message);
        return;
    }
    const auto found = admitted_.constFind(guest);
    if (found == admitted_.cend())
        return;
    const QUuid input = found.value();
    CallSession* session = sessions_.value(input);
    if (!session)
        return;
    const bool remote = !session->settings().remote.isEmpty();
    if (type == QLatin1String("sdp") || type == QLatin1String("ice")) {
        session->guestSignal(message);
    } else if (type == QLatin1String("bye")) {
        admitted_.remove(guest);
        session->guestLeft(guest);
        closeGuest(guest, QJsonObject());
    } else if (type == QLatin1String("chat")) {
        if (!remote)
            guestChat(guest, input, message);
    } else if (type == QLatin1String("status")) {
        if (remote)
            session->guestStatus(message);
    } else if (type == QLatin1String("restart")) {
        session->reconnect();
    }
}

void CallService::join(int guest, const QJsonObject& message)
{
    // One join of a guest waits at a time.
    for (const Site& site : std::as_const(sites_)) {
        for (const WaitingJoin& waiting : site.waiting) {
            if (waiting.guest == guest)
                return;
        }
    }
    for (const QList<HeldJoin>& held : std::as_const(heldJoins_)) {
        for (const HeldJoin& waiting : held) {
            if (waiting.guest == guest)
                return;
        }
    }
    const QString address = guestAddress(guest);
    const qint64 now = engine_.clock()->now();
    startFailureWindowWhenDue(now);
    // A site whose addresses were refused often is judged one join at a
    // time: new addresses of it cannot try passwords side by side. An
    // address of it refused too often itself is blocked at once.
    const QString site = callerSite(address);
    if (!site.isEmpty() && failedJoins_.value(site) >= kMaxFailedJoins
        && failedJoins_.value(callerDevice(address)) < kMaxFailedJoins) {
        Site& paced = sites_[site];
        if (!paced.waiting.isEmpty() || now < paced.nextJoin) {
            paced.waiting.append(WaitingJoin{guest, message});
            schedulePacedJoins();
            return;
        }
        paced.nextJoin = now + kPacedJoinMs;
    }
    judgeJoin(guest, message);
}

void CallService::judgeJoin(int guest, const QJsonObject& message, bool inTurn)
{
    if (admitted_.contains(guest))
        return;
    // Wrong passwords hold back the caller's address; they count against
    // its network (an IPv6 /64) and, on IPv6, its site (a /48) too.
    const QString address = guestAddress(guest);
    const QString device = callerDevice(address);
    const QString caller = callerNetwork(address);
    const qint64 now = engine_.clock()->now();
    startFailureWindowWhenDue(now);
    const bool loopback = loopbackGuest(address);
    const bool heldBack = !loopback && heldBackNetwork(device, caller);
    // While guests off this computer guess together (the turns of their
    // wrong answers are taken), or many addresses of its /64 do, one
    // refused join blocks an address: the crowd learns no more of its
    // guesses from how soon a right one would have been let in. A blocked
    // address takes no turn, here nor at the guest server.
    const bool crowded = !loopback && (heldBack || wrongInAll_.crowded(now));
    if (failedJoins_.value(device) >= (crowded ? 1 : kMaxFailedJoins)) {
        noteRefused(caller, callerSite(address), now);
        if (guest > 0)
            server_->blockAddress(QHostAddress(address));
        closeGuest(guest, QJsonObject{{QStringLiteral("t"), QStringLiteral("error")},
                                      {QStringLiteral("code"), QStringLiteral("blocked")},
                                      {QStringLiteral("message"),
                                       tr("비밀번호를 너무 많이 틀렸습니다. 1분 뒤에 다시 하세요.")}});
        return;
    }
    // Another address of a /64 many of whose addresses guessed: judged in
    // the held-back networks' turn, right or wrong alike.
    if (!inTurn && heldBack) {
        holdJoin(guest, message, caller, now);
        return;
    }
    const QString password = message.value(QLatin1String("password")).toString().trimmed();
    const QString name = guestDisplayName(message.value(QLatin1String("name")).toString());
    const bool lanEnabled = engine_.settings().call.lanEnabled;

    const InputItem* match = nullptr;
    for (const InputItem& input : engine_.state().inputs) {
        if (input.type == InputType::VideoCall && !input.call.mode && !input.call.password.isEmpty()
            && input.call.password == password) {
            match = &input;
            break;
        }
    }
    bool acceptable = false;
    if (match) {
        if (match->call.remote.isEmpty())
            acceptable = !relayMode_ && (loopback || lanEnabled);
        else
            acceptable = match->call.network == QLatin1String("Auto") || match->call.network == QLatin1String("Lan");
    }
    if (acceptable && sessions_.contains(match->key)) {
        acceptGuest(guest, match->key, name, QJsonArray(), QJsonArray());
        return;
    }
    countFailure(address);
    noteRefused(caller, callerSite(address), now);
    // A join judged in its turn took the turn of its answer already.
    if (inTurn)
        sendGuest(guest, wrongPasswordMessage());
    else
        refuseLater(guest, loopback);
}

void CallService::countFailure(const QString& address)
{
    const QString device = callerDevice(address);
    const QString caller = callerNetwork(address);
    failedJoins_[device] += 1;
    if (device != caller) {
        failedJoins_[caller] += 1;
        QSet<QString>& guessing = guessingAddresses_[caller];
        if (guessing.size() < kManyAddresses) {
            guessing.insert(device);
            if (guessing.size() == kManyAddresses)
                qInfo("Call: %d addresses of %s gave wrong passwords within a minute; its joins are judged in turns "
                      "from now on",
                      kManyAddresses, qPrintable(caller));
        }
        // The guest server gives the /64's connections in turns as well.
        if (guessing.size() >= kManyAddresses)
            server_->holdBackNetworkOf(QHostAddress(address));
    }
    const QString site = callerSite(address);
    if (!site.isEmpty() && ++failedJoins_[site] == kMaxFailedJoins)
        qInfo("Call: %d refused joins from %s within a minute; its joins are judged one a second from now on",
              kMaxFailedJoins, qPrintable(site));
}

void CallService::noteRefused(const QString& network, const QString& site, qint64 now)
{
    // Only a site's networks are ever paced in its order.
    if (site.isEmpty())
        return;
    const auto known = refused_.find(site);
    if (known != refused_.end() && known->networks.contains(network)) {
        known->networks[network] = now;
        return;
    }
    if (known != refused_.end() && known->networks.size() >= kRefusedPerSite) {
        known->overflowed = now;
        return;
    }
    if (refusedCount_ >= kRefusedNetworks) {
        // Notes kept past the failure window go first.
        for (auto it = refused_.begin(); it != refused_.end();) {
            const qsizetype before = it->networks.size();
            it->networks.removeIf([now](const QHash<QString, qint64>::iterator& note) {
                return now - note.value() > kFailureWindowMs;
            });
            refusedCount_ -= before - it->networks.size();
            if (it->networks.isEmpty() && now - it->overflowed > kFailureWindowMs)
                it = refused_.erase(it);
            else
                ++it;
        }
        if (refusedCount_ >= kRefusedNetworks) {
            // The site holds its part already, or it is a newcomer that
            // is kept out: no other site's notes go for it.
            const auto site_ = refused_.find(site);
            if (site_ != refused_.end())
                site_->overflowed = now;
            return;
        }
    }
    refused_[site].networks.insert(network, now);
    ++refusedCount_;
}

qint64 CallService::lastRefused(const QString& network, const QString& site) const
{
    const auto known = refused_.constFind(site);
    if (known == refused_.cend())
        return -1;
    const auto noted = known->networks.constFind(network);
    if (noted != known->networks.cend())
        return noted.value();
    return known->overflowed > 0 ? known->overflowed : -1;
}

bool CallService::heldBackNetwork(const QString& device, const QString& network) const
{
    return device != network && guessingAddresses_.value(network).size() >= kManyAddresses;
}

void CallService::holdJoin(int guest, const QJsonObject& message, const QString& network, qint64 now)
{
    heldJoins_[network].append(HeldJoin{guest, message, now});
    scheduleRefusals(now);
}

qint64 CallService::nextHeldJoin() const
{
    qint64 first = -1;
    for (const QList<HeldJoin>& held : heldJoins_) {
        for (const HeldJoin& join : held) {
            if (first < 0 || join.since < first)
                first = join.since;
        }
    }
    return first < 0 ? -1 : std::max(nextHeldTurn_, first + kRefusalDelayMs);
}

qsizetype CallService::heldJoins() const
{
    qsizetype count = 0;
    for (const QList<HeldJoin>& held : heldJoins_)
        count += held.size();
    return count;
}

void CallService::judgeHeldJoins(qint64 now)
{
    // A held join of an address blocked since it came takes no turn: it is
    // refused at once.
    QList<HeldJoin> blocked;
    for (QList<HeldJoin>& held : heldJoins_) {
        for (qsizetype i = held.size() - 1; i >= 0; --i) {
            if (failedJoins_.value(callerDevice(guestAddress(held[i].guest))) >= 1)
                blocked.append(held.takeAt(i));
        }
    }
    heldJoins_.removeIf([](const QHash<QString, QList<HeldJoin>>::iterator& it) { return it->isEmpty(); });
    for (const HeldJoin& join : std::as_const(blocked))
        judgeJoin(join.guest, join.message, true);
    while (now >= nextHeldTurn_) {
        // The network whose last turn is earliest (never, first), of those
        // with a join that has waited its delay; of those alike, the one
        // whose join waited longest.
        QString network;
        qint64 networkTurn = 0;
        qint64 networkSince = 0;
        for (auto it = heldJoins_.cbegin(); it != heldJoins_.cend(); ++it) {
            qint64 since = -1;
            for (const HeldJoin& join : it.value()) {
                if (now - join.since >= kRefusalDelayMs && (since < 0 || join.since < since))
                    since = join.since;
            }
            if (since < 0)
                continue;
            const qint64 turn = heldTurnOf_.value(it.key(), -1);
            if (network.isEmpty() || turn < networkTurn || (turn == networkTurn && since < networkSince)) {
                network = it.key();
                networkTurn = turn;
                networkSince = since;
            }
        }
        if (network.isEmpty())
            return;
        // Within it, round its addresses: the fewest turns first, then the
        // join that came last (one that waits longest is likeliest one of
        // a crowd that keeps many sockets waiting).
        QList<HeldJoin>& held = heldJoins_[network];
        qsizetype pick = -1;
        int pickTurns = 0;
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (now - held[i].since < kRefusalDelayMs)
                continue;
            const int turns = heldTurnsOfAddress_.value(callerDevice(guestAddress(held[i].guest)));
            if (pick < 0 || turns < pickTurns || (turns == pickTurns && held[i].since >= held[pick].since)) {
                pick = i;
                pickTurns = turns;
            }
        }
        const HeldJoin next = held.takeAt(pick);
        if (held.isEmpty())
            heldJoins_.remove(network);
        heldTurnOf_.insert(network, now);
        ++heldTurnsOfAddress_[callerDevice(guestAddress(next.guest))];
        nextHeldTurn_ = now + kHeldBackTurnMs;
        // May end guests, and so change the held joins.
        judgeJoin(next.guest, next.message, true);
    }
}

void CallService::startFailureWindowWhenDue(qint64 now)
{
    // One window for all callers: a join more than its length after it
    // began empties every count.
    if (now - failureWindowStart_ > kFailureWindowMs) {
        failedJoins_.clear();
        guessingAddresses_.clear();
        heldTurnsOfAddress_.clear();
        heldTurnOf_.removeIf([this](const QHash<QString, qint64>::iterator& it) {
            return !heldJoins_.contains(it.key());
        });
        failureWindowStart_ = now;
    }
}

void CallService::schedulePacedJoins()
{
    qint64 due = -1;
    for (const Site& site : std::as_const(sites_)) {
        if (!site.waiting.isEmpty() && (due < 0 || site.nextJoin < due))
            due = site.nextJoin;
    }
    if (due < 0) {
        pacedJoinTimer_.stop();
        return;
    }
    const int wait = int(std::max<qint64>(0, due - engine_.clock()->now()));
    if (!pacedJoinTimer_.isActive() || pacedJoinTimer_.remainingTime() > wait)
        pacedJoinTimer_.start(wait);
}

void CallService::judgePacedJoins()
{
    const qint64 now = engine_.clock()->now();
    const QStringList names = sites_.keys();
    for (const QString& name : names) {
        const auto it = sites_.find(name);
        if (it == sites_.end())
            continue;
        if (it->waiting.isEmpty()) {
            if (it->nextJoin <= now)
                sites_.erase(it);
            continue;
        }
        if (it->nextJoin > now)
            continue;
        // The turns of a site are shared among its networks: the join of
        // the network refused least lately (never, first) goes next; of
        // those alike, of the network with the fewest joins waiting, then
        // the one that came first.
        QStringList networks;
        QHash<QString, int> waitingOf;
        for (const WaitingJoin& waiting : std::as_const(it->waiting)) {
            networks.append(callerNetwork(guestAddress(waiting.guest)));
            ++waitingOf[networks.last()];
        }
        qsizetype pick = 0;
        for (qsizetype i = 1; i < networks.size(); ++i) {
            const qint64 refused = lastRefused(networks[i], name);
            const qint64 best = lastRefused(networks[pick], name);
            if (refused < best || (refused == best && waitingOf.value(networks[i]) < waitingOf.value(networks[pick])))
                pick = i;
        }
        const WaitingJoin next = it->waiting.takeAt(pick);
        it->nextJoin = now + kPacedJoinMs;
        // May end guests, and so change the sites.
        judgeJoin(next.guest, next.message);
    }
    pacedJoinTimer_.stop();
    schedulePacedJoins();
}

qsizetype CallService::waitingJoins() const
{
    qsizetype count = 0;
    for (const Site& site : sites_)
        count += site.waiting.size();
    return count;
}

void CallService::dropWaitingJoins(int guest)
{
    for (Site& site : sites_)
        site.waiting.removeIf([guest](const WaitingJoin& waiting) { return guest == 0 || waiting.guest == guest; });
    for (auto it = heldJoins_.begin(); it != heldJoins_.end();) {
        it->removeIf([guest](const HeldJoin& held) { return guest == 0 || held.guest == guest; });
        if (it->isEmpty())
            it = heldJoins_.erase(it);
        else
            ++it;
    }
}

// The answer waits, so that passwords cannot be tried quickly; the
// connection stays open. Every attempt gets its own answer after its own
// delay, a guest's off this computer in its turn among all of theirs.
void CallService::refuseLater(int guest, bool loopback)
{
    const qint64 now = engine_.clock()->now();
    Refusal refusal{guest, now + kRefusalDelayMs, false, {}};
    if (!loopback) {
        const qint64 turn = wrongInAll_.schedule(now, refusal.dueMs);
        if (turn < 0)
            refusal.closes = true;
        else
            refusal.dueMs = turn;
    }
    const auto later = std::upper_bound(refusals_.begin(), refusals_.end(), refusal.dueMs,
                                        [](qint64 due, const Refusal& r) { return due < r.dueMs; });
    refusals_.insert(later, refusal);
    sendDueRefusals();
}

QJsonObject CallService::wrongPasswordMessage()
{
    return QJsonObject{{QStringLiteral("t"), QStringLiteral("error")},
                       {QStringLiteral("code"), QStringLiteral("password")},
                       {QStringLiteral("message"), tr("비밀번호가 맞지 않습니다.")}};
}

void CallService::sendDueRefusals()
{
    const qint64 now = engine_.clock()->now();
    while (!refusals_.isEmpty() && refusals_.first().dueMs <= now) {
        const Refusal refusal = refusals_.takeFirst();
        const int guest = refusal.guest;
        if (refusal.reset) {
            refusal.reset();
            continue;
        }
        if (refusal.closes) {
            dropWaitingJoins(guest);
            closeGuest(guest, QJsonObject());
            continue;
        }
        sendGuest(guest, wrongPasswordMessage());
    }
    judgeHeldJoins(now);
    scheduleRefusals(now);
}

void CallService::scheduleRefusals(qint64 now)
{
    qint64 due = refusals_.isEmpty() ? -1 : refusals_.first().dueMs;
    const qint64 held = nextHeldJoin();
    if (held >= 0 && (due < 0 || held < due))
        due = held;
    if (due < 0)
        refusalTimer_.stop();
    else
        refusalTimer_.start(int(qMax<qint64>(0, due - now)));
}

FunctionResult CallService::resetInTurn(const QString& peer, std::function<FunctionResult()> reset)
{
    const qint64 now = engine_.clock()->now();
    startFailureWindowWhenDue(now);
    const QString device = callerDevice(peer);
    const QString caller = callerNetwork(peer);
    const bool crowded = heldBackNetwork(device, caller) || wrongInAll_.crowded(now);
    if (failedJoins_.value(device) >= (crowded ? 1 : kMaxFailedJoins))
        return FunctionResult::failure(
            QStringLiteral("Too many passwords were tried from this address: try again in a minute."));
    countFailure(peer);
    noteRefused(caller, callerSite(peer), now);
    const qint64 due = wrongInAll_.schedule(now, now + kRefusalDelayMs);
    if (due < 0)
        return FunctionResult::failure(QStringLiteral("Too many passwords are being tried at once: try again later."));
    auto pending = std::make_shared<PendingResult>();
    Refusal turn{0, due, false, [pending, reset = std::move(reset)] { pending->finish(reset()); }};
    const auto later = std::upper_bound(refusals_.begin(), refusals_.end(), turn.dueMs,
                                        [](qint64 at, const Refusal& r) { return at < r.dueMs; });
    refusals_.insert(later, std::move(turn));
    scheduleRefusals(now);
    return FunctionResult::pendingOn(pending, QStringLiteral("The password is changed in its turn."));
}

void CallService::onRelayGuest(const RelayGuest& guest)
{
    const QUuid input = rooms_.value(guest.room);
    CallSession* session = sessions_.value(input);
    if (input.isNull() || !session) {
        relay_->kick(guest.id, endedMessage());
        return;
    }
    const int id = -guest.id;
    if (guest.resumed && session->guestId() == id && admitted_.value(id) == input)
        return; // only its relay connection came back
    acceptGuest(id, input, guestDisplayName(guest.name), guest.guestIce, guest.hostIce);
}

void CallService::acceptGuest(int guest, const QUuid& input, const QString& name, const QJsonArray& guestIce,
                              const QJsonArray& hostIce)
{
    CallSession* session = sessions_.value(input);
    if (!session)
        return;
    const int previous = session->guestId();
    const bool replacing = previous != 0 && previous != guest;
    // A guest of the guest server takes one of its places; with none left
    // the server has closed it, and the session keeps the guest it has. A
    // guest of that server it replaces gives its place over: that one is
    // closed first.
    const bool placeGivenOver = replacing && previous > 0;
    if (guest > 0 && !placeGivenOver && !server_->admit(guest))
        return;
    if (replacing) {
        admitted_.remove(previous);
        closeGuest(previous, typed("replaced"));
        session->guestLeft(previous);
    }
    if (guest > 0 && placeGivenOver && !server_->admit(guest))
        return;
    admitted_.insert(guest, input);
    guestNames_.insert(guest, name);
    const QString address = guestAddress(guest);
    guestNetworks_.insert(guest, address.isEmpty() ? QStringLiteral("guest %1").arg(guest) : callerNetwork(address));

    const InputItem* item = inputOf(input);
    const bool p2pOnly = item && item->call.p2pOnly;
    QJsonArray ice;
    if (guest > 0) {
        if (!p2pOnly)
            ice = iceServers();
    } else {
        ice = guestIce;
        for (const QJsonValue& server : iceServers())
            ice.append(server);
        if (p2pOnly)
            ice = withoutTurn(ice);
        QJsonArray hostServers = hostIce;
        for (const QJsonValue& server : iceServers())
            hostServers.append(server);
        session->setIceServers(hostServers);
    }

    QJsonObject answer{{QStringLiteral("t"), QStringLiteral("joined")},
                       {QStringLiteral("app"), appName()},
                       {QStringLiteral("host"), appName()},
                       {QStringLiteral("iceServers"), ice},
                       {QStringLiteral("maxKbps"), item ? item->call.remoteBandwidth : 0},
                       {QStringLiteral("lowLatency"), item ? item->call.lowLatency : false}};
    const bool remote = item && !item->call.remote.isEmpty();
    if (remote) {
        const QJsonObject media = remoteMediaFor(*item);
        session->lastMediaText = messageText(media);
        answer.insert(QStringLiteral("kind"), item->call.remote);
        answer.insert(QStringLiteral("title"), item->title);
        answer.insert(QStringLiteral("media"), media);
        answer.insert(QStringLiteral("icePolicy"),
                      session->forcedRelay() ? QStringLiteral("relay") : QStringLiteral("all"));
        answer.insert(QStringLiteral("tally"), tallyMessage(input));
    }
    sendGuest(guest, answer);
    // Only the guest server knows its guest's address; the relay's could
    // be anyone's.
    session->guestJoined(guest, name, guest > 0 && loopbackGuest(address));
    if (remote) {
        session->lastTallyText = messageText(answer.value(QLatin1String("tally")).toObject());
    } else if (paceChat(guest)) {
        addChat(ChatLine{QDateTime::currentDateTime(), input, name, tr("%1 님이 들어왔습니다").arg(name), true});
    }
}

void CallService::onGuestLeft(int guest)
{
    dropWaitingJoins(guest);
    const auto found = admitted_.constFind(guest);
    const QString name = guestNames_.value(guest);
    if (found == admitted_.cend()) {
        guestNames_.remove(guest);
        guestNetworks_.remove(guest);
        return;
    }
    const QUuid input = found.value();
    CallSession* session = sessions_.value(input);
    // The leave notice counts against the network's chat pace, as its join
    // notice did.
    const bool noted = session && session->settings().remote.isEmpty() && paceChat(guest);
    forget(guest);
    if (!session)
        return;
    session->guestLeft(guest);
    if (noted)
        addChat(ChatLine{QDateTime::currentDateTime(), input, name, tr("%1 님이 나갔습니다").arg(name), true});
}

void CallService::endGuests(bool relayGuests)
{
    if (!relayGuests)
        dropWaitingJoins(0);
    const QList<int> guests = admitted_.keys();
    for (int guest : guests) {
        if ((guest < 0) != relayGuests)
            continue;
        const QUuid input = admitted_.value(guest);
        forget(guest);
        if (CallSession* session = sessions_.value(input))
            session->guestLeft(guest);
    }
}

void CallService::sendGuest(int guest, const QJsonObject& message)
{
    if (guest < 0)
        relay_->send(-guest, message);
    else if (guest > 0)
        server_->send(guest, message);
}

void CallService::closeGuest(int guest, const QJsonObject& last)
{
    if (guest < 0)
        relay_->kick(-guest, last);
    else if (guest > 0)
        server_->closeGuest(guest, last);
}

QString CallService::guestAddress(int guest) const
{
    if (guest > 0)
        return server_->guestAddress(guest).toString();
    if (guest < 0)
        return relay_->guestAddress(-guest);
    return QString();
}

QJsonObject CallService::tallyMessage(const QUuid& input) const
{
    const Settings::Display& display = engine_.settings().display;
    return QJsonObject{{QStringLiteral("t"), QStringLiteral("tally")},
                       {QStringLiteral("state"), remoteTally(engine_.state(), input)},
                       {QStringLiteral("program"), display.outputColour.name(QColor::HexRgb)},
                       {QStringLiteral("preview"), display.previewColour.name(QColor::HexRgb)},
                       {QStringLiteral("programText"), tallyTextColour(display.outputColour)},
                       {QStringLiteral("previewText"), tallyTextColour(display.previewColour)}};
}

void CallService::sendTallies()
{
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) {
        CallSession* session = it.value();
        const int guest = session->guestId();
        if (session->settings().remote.isEmpty() || guest == 0 || !admitted_.contains(guest))
            continue;
        const QJsonObject tally = tallyMessage(it.key());
        const QString text = messageText(tally);
        if (text == session->lastTallyText)
            continue;
        session->lastTallyText = text;
        sendGuest(guest, tally);
    }
}

void CallService::addChat(const ChatLine& line)
{
    chat_.append(line);
    while (chat_.size() > kMaxChatLines)
        chat_.removeFirst();
    emit chatAdded(line);
}

void CallService::guestChat(int guest, const QUuid& input, const QJsonObject& message)
{
    // One line: a line break cannot make the text look like a line of its own.
    const QString text
        = platform::cutShownText(oneLine(message.value(QLatin1String("text")).toString()).trimmed(), kMaxChatText);
    if (text.isEmpty())
        return;
    if (!paceChat(guest))
        return;
    const QString sender = guestNames_.value(guest);
    addChat(ChatLine{QDateTime::currentDateTime(), input, sender, text, false});
    broadcastChat(sender, text, guest);
}

bool CallService::paceChat(int guest)
{
    const QString network = guestNetworks_.value(guest, QStringLiteral("guest %1").arg(guest));
    const qint64 now = engine_.clock()->now();
    // The paces of networks whose second has passed and that have nothing
    // left to tell are forgotten once there are many.
    if (!chatPace_.contains(network) && chatPace_.size() >= kChatPaces) {
        chatPace_.removeIf([now](const QHash<QString, ChatPace>::iterator& it) {
            return now - it->since >= 1000 && it->dropped == 0;
        });
    }
    // At most kChatLinesPerSecond lines a second from one network; the rest
    // is dropped, counted, and logged at most every kChatDropLogMs.
    ChatPace& pace = chatPace_[network];
    if (pace.lines == 0 || now - pace.since >= 1000) {
        pace.since = now;
        pace.lines = 0;
    }
    const bool dropped = pace.lines >= kChatLinesPerSecond;
    if (dropped) {
        ++pace.dropped;
        ++droppedChat_;
    }
    if (pace.dropped > 0 && (pace.loggedAt == 0 || now - pace.loggedAt >= kChatDropLogMs)) {
        logDroppedChat(guest, guestNames_.value(guest), pace.dropped);
        pace.dropped = 0;
        pace.loggedAt = std::max<qint64>(now, 1);
    }
    if (dropped)
        return false;
    ++pace.lines;
    return true;
}

void CallService::broadcastChat(const QString& from, const QString& text, int exceptGuest)
{
    const QJsonObject line{{QStringLiteral("t"), QStringLiteral("chat")},
                           {QStringLiteral("from"), from},
                           {QStringLiteral("text"), text}};
    for (auto it = admitted_.cbegin(); it != admitted_.cend(); ++it) {
        if (it.key() == exceptGuest)
            continue;
        CallSession* session = sessions_.value(it.value());
        if (session && session->settings().remote.isEmpty())
            sendGuest(it.key(), line);
    }
}

bool CallService::sendChat(const QUuid& input, const QString& text, QString& error)
{
    if (relayMode_) {
        if (relay_->state() != RelayClient::Online) {
            error = tr("중계 서버에 연결되지 않았습니다");
            return false;
        }
    } else if (!server_->isListening()) {
        error = tr("통화 서버가 꺼져 있습니다");
        return false;
    }
    const QJsonObject line{{QStringLiteral("t"), QStringLiteral("chat")},
                           {QStringLiteral("from"), appName()},
                           {QStringLiteral("text"), text}};
    for (auto it = admitted_.cbegin(); it != admitted_.cend(); ++it) {
        CallSession* session = sessions_.value(it.value());
        if (!session || !session->settings().remote.isEmpty())
            continue;
        if (input.isNull() || it.value() == input)
            sendGuest(it.key(), line);
    }
    addChat(ChatLine{QDateTime::currentDateTime(), input, QString(), text, false});
    return true;
}

} // namespace tolv::call
