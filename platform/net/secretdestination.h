#pragma once
// Secrets that follow an address: a key, user name, password or passphrase
// kept beside an address (a stream slot's key, a Connect to Call input's
// password, an SRT passphrase) is sent to, or proves itself to, the
// destination that address names. A caller on the network without the API
// password may therefore move such an address only where the secret goes
// nowhere new:
//
// - sameDestination: the new address leads to the same destination as the
//   old one, the origin the secret is sent to: the same scheme, host and
//   port (the scheme's own port where none is written). Another port of the
//   same host may be another server, and another scheme may carry the
//   secret in the clear; a path, a query or a user part is no part of it.
//   Hosts are compared as written (names without regard to case), a literal
//   address in any of its spellings (hostlookup.h).
// - The secrets such callers gave themselves are no secret from them:
//   noteCallerSecret keeps a keyed hash of each, under the name of what
//   keeps it (the secret store's name where it has one), and
//   isOperatorSecret tells a secret kept under a name from the one such a
//   caller gave under that same name. Under the name only, so that a caller
//   cannot learn whether a guess is another destination's secret.
// - mayMoveSecrets puts the two together for a change of address asked by
//   such a caller.
//
// Threads: any thread; what is kept is shared under a lock.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <utility>

namespace tolv::platform::net {

bool sameDestination(const QUrl& before, const QUrl& after);

// At most kMostCallerSecrets names are kept; past that no new one is noted,
// and a secret under a name not noted counts as the operator's.
inline constexpr int kMostCallerSecrets = 4096;
void noteCallerSecret(const QString& name, const QString& secret);
// Not empty, and not the secret a caller on the network without the API
// password gave under name.
bool isOperatorSecret(const QString& name, const QString& secret);

// One secret kept beside an address: its name and its text.
using KeptSecret = std::pair<QString, QString>;
// Whether a caller on the network without the API password may move an
// address that keeps these secrets from `before` to `after`: when there is
// no new address (an empty one: nothing is sent), when it leads to the same
// destination, or when none of the secrets is the operator's. An address
// that cannot be read leads to another destination.
bool mayMoveSecrets(const QUrl& before, const QUrl& after, const QList<KeptSecret>& secrets);

} // namespace tolv::platform::net
