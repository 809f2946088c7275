#pragma once
// The helpers every network entry point shares: the parser that turns a
// request's query text into one function call and the test of whether a
// client address belongs to the local network (the plain form of an
// address is platform/net/clientnetwork.h's).
//
// Threads: pure functions; any thread.

#include "engine/model/functioncall.h"
#include "platform/net/clientnetwork.h"

#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace tolv {

// Reads the query text (after "?", still percent-encoded) into a call with
// origin External. Keys match without regard to case ("function", "input",
// "value", "duration", "selectedname", "mix", "selectedindex", "channel");
// a later pair of the same key wins; other keys are ignored. Keys and values
// are percent-decoded as UTF-8; a plain "+" stays a plus sign. When
// hasFunction is given it tells whether a "function" key was present, even
// with an empty value.
FunctionCall functionCallFromQuery(const QString& query, bool* hasFunction = nullptr);

// True for loopback, link-local, unique-local IPv6 and private IPv4 addresses
// (an IPv4 address written in IPv6 form counts as its IPv4 address).
bool isLanAddress(const QHostAddress& address);

} // namespace tolv
