#pragma once
// tolv::CallerTextBudget: what the production holds of the texts untrusted
// callers gave it (FunctionCall::untrustedPeer: callers on the network while
// the API has no password), counted as the state document writes them
// (escaped, in UTF-8), and bounded in all: every function they call passes
// here, whatever area handles it, so titles, dynamic values, input names,
// news texts and whatever else keeps a caller's text are one budget.
//
// Each text a caller gives is cut to its field's length where the function
// keeps it (engine/model/functioncall.h); this bounds their sum. A title's
// presets, an input's triggers, a news bar's ticker lines and an input's
// source (its files, folder, template and addresses), which the document
// leaves out, count with their input as the document would write them, and
// the play lists' names with the rest of the document. Around
// every call of an untrusted caller the area writes the parts of the state
// document the call may change (the input it names, or preview and
// programme when it names none, the input its Value names, the inputs it
// adds, and everything that is not an input) and notes how much they grew
// or shrank: that much of what they hold is the caller's. An input such a
// caller added is wholly its callers'; an input that goes takes its part
// along. Once what they hold reaches the share (kUntrustedShare of the
// 16 MB the state document may hold), a further call of theirs with a
// Value, or of a function that added to their texts before without one (a
// copy), is refused with refusedMessage() before it runs; so what they hold
// passes the share by one call's growth at most. The windows and callers on
// this computer (or with the password) are never refused for it, nor are
// calls of functions that never added to the callers' texts (Cut, say).
// Their part is what was measured last: what a window removes of it counts
// again once an untrusted call touches that input, or the input goes.
//
// Each network of such callers (an IPv4 address, an IPv6 /64:
// platform::net::callerNetwork of FunctionCall::peer) holds its own part:
// what its calls added, less what they took away (of its own first), and an
// input it added wholly. Once a network holds kPartPerNetwork, its further
// calls are refused as above with partMessage(), while other networks go on
// within the share; a device with many addresses can still take a part for
// each, up to the share. A
// production opened from a file (by anyone, at start too) brings its held
// inputs (InputItem::elsewhereOnly) as wholly the callers' too, as the file
// says, counted at the next call of such a caller.
//
// Threads: an area; GUI thread only, with its engine.

#include "engine/area.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <vector>

namespace tolv {

class AreaContext;
struct StateDocumentValues;

class CallerTextBudget final : public Area {
public:
    static constexpr qint64 kUntrustedShare = 8 * 1024 * 1024;
    static constexpr qint64 kPartPerNetwork = 1024 * 1024;

    explicit CallerTextBudget(AreaContext& context, qint64 share = kUntrustedShare,
                              qint64 partPerNetwork = kPartPerNetwork);

    QString name() const override { return QStringLiteral("callertexts"); }
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    void beforeCall(const FunctionCall& call) override;
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override;
    void loadPreset(const PresetData& data) override;

    // The bytes of the state document that untrusted callers' texts hold;
    // those of one network (platform::net::callerNetwork).
    qint64 used() const;
    qint64 usedBy(const QString& network) const;
    qint64 share() const { return share_; }
    // "The texts set over the network fill their share of the production
    // (%1 of %2 bytes as the state document writes them): this one is
    // refused. Clear some of them, or set it from this computer or with an
    // API password."
    QString refusedMessage() const;
    // "The texts set over the network from this device fill its part of the
    // production (%1 of %2 bytes as the state document writes them): this one
    // is refused. Clear some of them, or set it from this computer or with an
    // API password."
    QString partMessage(const QString& network) const;
    // The UTF-8 length of text once escaped as the state document writes it.
    static qint64 escapedLength(const QString& text);

private:
    // The parts a call may change, measured before it ran.
    struct Look {
        QHash<QUuid, qint64> inputs; // the inputs measured, by key
        QSet<QUuid> keys;            // every input then
        qint64 production = 0;       // the document without its inputs
    };
    Look look(const FunctionCall& call) const;
    // What the element of the input at index takes, in UTF-8 bytes (with
    // its title presets, escaped as the document would write them), and
    // what the document takes besides its inputs.
    qint64 inputBytes(const StateDocumentValues& values, int index) const;
    qint64 productionBytes(const StateDocumentValues& values) const;

    // What each network holds of a part of the document.
    using Held = QHash<QString, qint64>;
    static qint64 sum(const Held& held);
    // Sets what held sums to: growth is the network's, what goes is taken
    // from the network's own first.
    static void change(Held& held, const QString& network, qint64 delta, qint64 most);

    AreaContext& context_;
    qint64 share_;
    qint64 part_;
    // One look per untrusted call under way (a function may dispatch
    // another).
    std::vector<Look> looks_;
    QHash<QUuid, Held> inputs_; // what the callers' texts hold of each input
    Held production_;           // and of the rest of the document
    // The functions (lower-cased) whose untrusted calls added to them.
    static constexpr qsizetype kMostFunctions = 4096;
    QSet<QString> grew_;
    // A production was opened: its held inputs are counted at the next
    // untrusted call.
    bool countHeld_ = false;
    void countHeldInputs();
};

} // namespace tolv
