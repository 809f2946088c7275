#include "api/callertexts.h"

#include "api/state/statexml.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "platform/net/networkparts.h"

#include <algorithm>
#include <cstring>

namespace tolv {

namespace {

// The UTF-8 length of UTF-16 text (a lone surrogate counts as the three
// bytes of the replacement character the conversion writes).
qint64 utf8Length(QStringView text)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qint64 length = 0;
    qsizetype i = 0;
    while (i < size) {
        // Four units of ASCII at a time (most of the document).
        if (i + 4 <= size) {
            quint64 four;
            std::memcpy(&four, data + i, sizeof four);
            if ((four & 0xff80ff80ff80ff80ULL) == 0) {
                length += 4;
                i += 4;
                continue;
            }
        }
        const char16_t c = data[i];
        if (c < 0x80) {
            length += 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
        ++i;
    }
    return length;
}

} // namespace

CallerTextBudget::CallerTextBudget(AreaContext& context, qint64 share, qint64 partPerNetwork)
    : context_(context)
    , share_(share)
    , part_(partPerNetwork)
{
}

qint64 CallerTextBudget::sum(const Held& held)
{
    qint64 total = 0;
    for (const qint64 bytes : held)
        total += bytes;
    return total;
}

void CallerTextBudget::change(Held& held, const QString& network, qint64 delta, qint64 most)
{
    if (delta > 0) {
        held[network] += delta;
    } else {
        // What went is taken from the network's own first, then from the others.
        qint64 left = -delta;
        const auto take = [&left](qint64& bytes) {
            const qint64 taken = std::min(left, bytes);
            bytes -= taken;
            left -= taken;
        };
        if (auto own = held.find(network); own != held.end())
            take(*own);
        for (auto it = held.begin(); it != held.end() && left > 0; ++it)
            take(*it);
    }
    // Never more than the part of the document measured.
    qint64 over = sum(held) - std::max<qint64>(most, 0);
    for (auto it = held.begin(); it != held.end() && over > 0; ++it) {
        const qint64 taken = std::min(over, *it);
        *it -= taken;
        over -= taken;
    }
    for (auto it = held.begin(); it != held.end();) {
        if (*it <= 0)
            it = held.erase(it);
        else
            ++it;
    }
}

qint64 CallerTextBudget::escapedLength(const QString& text)
{
    return utf8Length(xmlEscape(text));
}

qint64 CallerTextBudget::used() const
{
    qint64 total = sum(production_);
    for (const Held& held : inputs_)
        total += sum(held);
    return total;
}

qint64 CallerTextBudget::usedBy(const QString& network) const
{
    qint64 total = production_.value(network);
    for (const Held& held : inputs_)
        total += held.value(network);
    return total;
}

QString CallerTextBudget::partMessage(const QString& network) const
{
    return QStringLiteral("The texts set over the network from this device fill its part of the production (%1 of %2 "
                          "bytes as the state document writes them): this one is refused. Clear some of them, or set "
                          "it from this computer or with an API password.")
        .arg(usedBy(network))
        .arg(part_);
}

QString CallerTextBudget::refusedMessage() const
{
    return QStringLiteral("The texts set over the network fill their share of the production (%1 of %2 bytes as the "
                          "state document writes them): this one is refused. Clear some of them, or set it from this "
                          "computer or with an API password.")
        .arg(used())
        .arg(share_);
}

void CallerTextBudget::loadPreset(const PresetData&)
{
    countHeld_ = true;
}

void CallerTextBudget::countHeldInputs()
{
    countHeld_ = false;
    const QList<InputItem>& inputs = context_.state().inputs;
    std::optional<StateDocumentValues> values;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].elsewhereOnly)
            continue;
        if (!values)
            values = stateDocumentValues(context_.engine());
        // A held input of a file is the callers', of no network of theirs.
        Held& held = inputs_[inputs[i].key];
        const qint64 bytes = inputBytes(*values, int(i));
        if (sum(held) < bytes)
            change(held, QString(), bytes - sum(held), bytes);
    }
}

std::optional<FunctionResult> CallerTextBudget::routeCall(const FunctionCall& call)
{
    if (call.untrustedPeer && countHeld_)
        countHeldInputs();
    if (!call.untrustedPeer)
        return std::nullopt;
    const QString network = platform::net::callerNetwork(call.peer);
    const bool shareFull = used() >= share_;
    if (!shareFull && usedBy(network) < part_)
        return std::nullopt;
    // Full: no text more, nor a call of a function that added to the
    // callers' texts before without one (a copy).
    if (!call.value.isEmpty() || grew_.contains(call.function.trimmed().toLower()))
        return FunctionResult::failure(shareFull ? refusedMessage() : partMessage(network));
    return std::nullopt;
}

qint64 CallerTextBudget::inputBytes(const StateDocumentValues& values, int index) const
{
    const InputItem& item = context_.state().inputs[index];
    QString element;
    appendInputXml(element, context_.engine(), values, item, index);
    qint64 bytes = utf8Length(element);
    // A title's presets, the input's triggers and a news bar's ticker
    // lines, which the document does not show but the input keeps (and its
    // preset file writes), count as escaped texts too.
    for (const QStringList& preset : item.titleData.presets) {
        for (const QString& value : preset)
            bytes += escapedLength(value);
    }
    for (const InputTrigger& trigger : item.triggers) {
        for (const QString* text : {&trigger.event, &trigger.function, &trigger.input, &trigger.value})
            bytes += escapedLength(*text);
    }
    for (const news::TickerItem& line : item.newsBar.tickerItems) {
        for (const QString* text :
             {&line.section, &line.text, &line.format, &line.url, &line.filter, &line.sort, &line.newsSection})
            bytes += escapedLength(*text);
    }
    // And its source's files and addresses, which the document does not
    // show either (a stream's address, a file, a folder, a template).
    const SourceParams& source = item.sourceParams;
    for (const QString* text :
         {&item.file, &item.folder, &item.audioFile, &item.sourceFile, &item.omtSource, &item.ptzAddress,
          &item.titleData.templateId, &source.url, &source.srtHost, &source.srtStreamId, &source.srtPassphrase,
          &source.bindAddress})
        bytes += escapedLength(*text);
    return bytes;
}

qint64 CallerTextBudget::productionBytes(const StateDocumentValues& values) const
{
    qint64 bytes = utf8Length(buildProductionXml(context_.engine(), values));
    // The play lists' names, which the document leaves out.
    for (const PlayList& list : context_.state().playLists)
        bytes += escapedLength(list.name);
    return bytes;
}

CallerTextBudget::Look CallerTextBudget::look(const FunctionCall& call) const
{
    Look look;
    const SwitcherState& state = context_.state();
    const StateDocumentValues values = stateDocumentValues(context_.engine());
    look.keys.reserve(state.inputs.size());
    for (const InputItem& item : state.inputs)
        look.keys.insert(item.key);
    // The inputs the call may name: its Input (or, without one, preview and
    // programme, where functions without an Input act) and its Value (a
    // function that copies from one input to another names the second there).
    QList<QUuid> named;
    if (call.input.trimmed().isEmpty())
        named = {state.preview, state.program};
    else
        named.append(context_.resolveInput(call.input));
    if (!call.value.isEmpty() && call.value.size() <= 64)
        named.append(context_.resolveInput(call.value));
    for (const QUuid& key : std::as_const(named)) {
        const int number = key.isNull() || look.inputs.contains(key) ? 0 : context_.engine().numberOf(key);
        if (number > 0)
            look.inputs.insert(key, inputBytes(values, number - 1));
    }
    look.production = productionBytes(values);
    return look;
}

void CallerTextBudget::beforeCall(const FunctionCall& call)
{
    if (!call.untrustedPeer)
        return;
    looks_.push_back(look(call));
    // What is there now bounds what the callers may hold of it, and the
    // inputs gone meanwhile took their part along.
    const Look& before = looks_.back();
    for (auto it = inputs_.begin(); it != inputs_.end();) {
        if (before.keys.contains(it.key()))
            ++it;
        else
            it = inputs_.erase(it);
    }
    for (auto it = before.inputs.cbegin(); it != before.inputs.cend(); ++it) {
        if (auto held = inputs_.find(it.key()); held != inputs_.end())
            change(*held, QString(), 0, it.value());
    }
    change(production_, QString(), 0, before.production);
}

void CallerTextBudget::afterCall(const FunctionCall& call, const FunctionResult&, const QUuid&, const QUuid&)
{
    if (!call.untrustedPeer || looks_.empty())
        return;
    const Look before = std::move(looks_.back());
    looks_.pop_back();
    const qint64 heldBefore = used();
    const QString network = platform::net::callerNetwork(call.peer);
    const SwitcherState& state = context_.state();
    const StateDocumentValues values = stateDocumentValues(context_.engine());
    QHash<QUuid, int> keys; // every input now, with its index
    keys.reserve(state.inputs.size());
    for (qsizetype i = 0; i < state.inputs.size(); ++i)
        keys.insert(state.inputs[i].key, int(i));
    // The inputs that went take their part along.
    for (auto it = inputs_.begin(); it != inputs_.end();) {
        if (keys.contains(it.key()))
            ++it;
        else
            it = inputs_.erase(it);
    }
    // What the call added or took away of the inputs it named...
    for (auto it = before.inputs.cbegin(); it != before.inputs.cend(); ++it) {
        const auto now = keys.constFind(it.key());
        if (now == keys.cend())
            continue;
        const qint64 after = inputBytes(values, *now);
        Held& held = inputs_[it.key()];
        change(held, network, after - it.value(), after);
        if (held.isEmpty())
            inputs_.remove(it.key());
    }
    // ... the inputs it added, which are wholly its ...
    for (qsizetype i = 0; i < state.inputs.size(); ++i) {
        if (!before.keys.contains(state.inputs[i].key))
            inputs_.insert(state.inputs[i].key, Held{{network, inputBytes(values, int(i))}});
    }
    // ... and the rest of the document.
    const qint64 after = productionBytes(values);
    change(production_, network, after - before.production, after);
    if (used() > heldBefore && grew_.size() < kMostFunctions)
        grew_.insert(call.function.trimmed().toLower());
}

} // namespace tolv
