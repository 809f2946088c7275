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

// The notes are kept per network of the caller that gave them (the caller
// whose call runs on this thread, platform::net::CallerOnThisThread: an
// IPv4 address, an IPv6 /64): each network keeps at most
// kCallerSecretsPerNetwork names, all of them together kMostCallerSecrets.
// A note goes when a trusted caller gives what is kept under its name, and
// once the production in force no longer names what keeps it (its holder:
// an input's key, a data source's key reference; a note without one, a
// stream slot's, stays), looked at when a part is full. A name not noted is
// never a caller's: when the part of the caller's network (or the whole) is
// full, noteCallerSecret notes nothing and answers false, and the call that
// gives it must be refused with callerSecretsFullMessage() before anything
// keeps the secret, so that the operator's secrets are always stored.
inline constexpr int kCallerSecretsPerNetwork = 256;
inline constexpr int kMostCallerSecrets = 4096;
// Notes the secret such a caller gave under name; an empty one too (such a
// caller left it empty). holder: what the production names while the
// secret is in force there (see above). False, and nothing noted, when the
// caller's part or the whole is full.
[[nodiscard]] bool noteCallerSecret(const QString& name, const QString& secret, const QString& holder = QString());
// Whether noteCallerSecret would note these names for the caller of this
// thread now (for a call that notes only once it has made its change).
bool mayNoteCallerSecrets(const QList<QString>& names);
// "A caller on the network keeps at most %1 secrets of its own (keys,
// passwords, passphrases) in the production, and this one's device keeps
// as many: remove some of its inputs or data sources, or give it from this
// computer or with an API password."
QString callerSecretsFullMessage();
// A trusted caller gave what is kept under name: the note goes.
void forgetCallerSecret(const QString& name);
// Not empty, and not the secret a caller on the network without the API
// password gave under name.
bool isOperatorSecret(const QString& name, const QString& secret);
// The secret (an empty one too) is what such a caller last gave under name:
// it is kept for the run only, never stored for the operator's files, and
// removes nothing stored. A name not noted is the operator's.
bool isCallerSecret(const QString& name, const QString& secret);
// The names noted, and those of one network (callerNetwork), for tests and
// the log.
int callerSecretsNoted();
int callerSecretsNotedFor(const QString& network);
// Tests: forgets every note, as in a program just started.
void forgetCallerSecretsForTests();

// The address `after` with the credentials that `before` carries and it
// leaves out: the user part's password (and user, when it names none), an
// SRT "passphrase" in the query. For a caller on the network that gives an
// address of the same destination again without them: it keeps them
// rather than clearing them. `after` as given when it leaves none out;
// *kept (when given) says whether any was taken.
QString withCredentials(const QString& before, const QString& after, bool* kept = nullptr);

// One secret kept beside an address: its name and its text.
using KeptSecret = std::pair<QString, QString>;
// Whether a caller on the network without the API password may move an
// address that keeps these secrets from `before` to `after`: when there is
// no new address (an empty one: nothing is sent), when it leads to the same
// destination, or when none of the secrets is the operator's. An address
// that cannot be read leads to another destination.
bool mayMoveSecrets(const QUrl& before, const QUrl& after, const QList<KeptSecret>& secrets);

} // namespace tolv::platform::net
