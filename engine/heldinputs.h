#pragma once
// The rule for what a caller on the network without the API password
// (FunctionCall::untrustedPeer) gives an input, at the call: no address of
// this computer as written. What the input connects to later is judged
// again where it connects (the held mark, InputItem::elsewhereOnly;
// platform/net/README.md has every road).
//
// - connectedHosts: the hosts, as written, that the input connects to by
//   its source and its camera control: a stream's (namedHosts, where an
//   unspecified host only says where to listen), an OMT address's
//   ("omt://host:port"), an NDI address's ("host:port"), a Connect to Call
//   input's address (the other system's "host[:port]", or a web address of
//   it or of a relay) and the PTZ address's (an address, "host:port" or a
//   web address). Discovered names ("MACHINE (Source)") name no host.
// - namesThisComputer: one of them may not lead elsewhere
//   (platform::net::mayBeElsewhere: loopback, link-local, the unspecified
//   address, this computer's names and addresses, in any spelling).
//
// Threads: pure functions of a value; any thread.

#include "engine/model/inputitem.h"

#include <QStringList>

namespace tolv {

QStringList connectedHosts(const InputItem& item);
bool namesThisComputer(const InputItem& item);

} // namespace tolv
