#pragma once
// The inputs callers on the network without the API password added, by the
// network of the caller that added each (an IPv4 address, an IPv6 /64: the
// caller of the thread, platform::net::CallerOnThisThread). Such callers
// add inputs while the production holds fewer than kMaxInputs less those
// kept for this computer (engine/model/switcherstate.h); within that, one
// network adds at most kInputsPerNetwork of the inputs in force, so that a
// device filling its part leaves the others theirs. An input counts while
// the production holds it: one removed gives its place back.
//
// Threads: any thread; the record is kept under a lock. The engine notes
// and asks on its own thread.

#include "engine/model/inputitem.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv {

inline constexpr int kInputsPerNetwork = 400;

// Notes the inputs a call of the caller of this thread added.
void noteCallersInputs(const QList<QUuid>& keys);
// Whether the caller of this thread may add an input to a production that
// holds inputs: fewer than kInputsPerNetwork of them are its network's.
bool callerMayAddInput(const QList<InputItem>& inputs);
// "Callers on the network add at most %1 inputs from one device, and this
// one's added as many: remove some of them, or add it from this computer or
// with an API password."
QString inputsPerNetworkMessage();
// The inputs of inputs that network (platform::net::callerNetwork) added.
int inputsAddedBy(const QString& network, const QList<InputItem>& inputs);
// The network of the caller that added the input; empty for another's.
QString networkOfCallersInput(const QUuid& key);

} // namespace tolv
