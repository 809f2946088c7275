#pragma once
// The secrets that preset files never hold in the clear (a stream input's
// passphrase and address password, a data source's API key, a stream slot's
// key and password, an SRT output's passphrase): each is kept in the secret
// store (platform/secrets.h) under a name of its own (made from the input's
// key, the data source's reference, the slot's number), and the file
// carries it empty.
//
// A secret belongs to the destination it was given for: the address it is
// sent to, or proves itself at (for a stream input the address the program
// really connects to, media::planStream). The store keeps that destination
// beside it (SecretStore::writeFor), and a file fills a secret back only
// into an input, slot or source that names the same destination
// (callers/secretdestination.h, sameDestination); one that names another
// opens without it, and the log says so, naming what opens (never the
// secret). A secret kept before destinations were kept has none: it is
// filled for the operator's opens into what a caller on the network did not
// give (not held), never for such a caller's open (NetworkCallerRead), and
// it takes its destination at the next save.
//
// What a caller on the network without the API password gave
// (isCallerSecret) is kept for the run only: no save writes it to the
// store, and no empty secret of such a caller's, or of what such a caller
// gave (held), removes a stored one.
//
// Threads: pure functions over the values and the secret store's files;
// any thread (a ComparingWrite or a NetworkCallerRead counts on its own
// thread only).

#include <QtCore/QString>

class QUuid;

namespace tolv {

struct InputItem;

namespace platform::secrets {
class SecretStore;
}

namespace preset {

// "input-<key without braces>-<what>"; what is lower-case letters, digits
// and hyphens, so that the name is a valid secret name.
QString inputSecretName(const QUuid& key, QLatin1StringView what);
// What a preset writes of the input while it is in the production (its key
// as text): what keeps a caller's note of the input's secrets in force
// (callers/secretdestination.h, noteCallerSecret).
QString inputSecretHolder(const QUuid& key);

// How the log names an input whose stored secret is left out: its title and key.
QString inputForLog(const InputItem& item);

// Whether a destination kept (platform::secrets::destinationText) is the
// one address leads to: the same origin, or the same text for one without a
// host.
bool sameSecretDestination(const QString& kept, const QString& address);

// Keeps the secret under name for the destination `address` leads to. An
// empty secret removes a stored one only when it was kept for that
// destination (or for none) and what keeps it is not held (held: a caller
// on the network gave its address, or opened the file it came from). A
// secret such a caller gave (an empty one too) leaves the store as it is.
// An unchanged secret is not written again. A store that does not take it
// is logged (the name and the store's error, never the secret) and answers
// false; the preset is then written without it. Within a ComparingWrite
// nothing is kept.
bool keepSecret(platform::secrets::SecretStore& secrets, const QString& name, const QString& secret,
                const QString& address, bool held);

// The secret kept under name, when it was kept for the destination
// `address` leads to; one kept for none only for a read that is not a
// network caller's, into what is not held. Empty otherwise, and what is
// left out is logged as "<whose> opens without its stored <what>: ..."
// (whose: the input, slot or source by its name; what: the kind of secret).
QString keptSecret(const platform::secrets::SecretStore& secrets, const QString& name, const QString& address,
                   bool held, const QString& whose, const QString& what);
// The secret kept under name, wherever it was kept for.
QString keptSecret(const platform::secrets::SecretStore& secrets, const QString& name);

// While one lives on this thread, preset writes only compare (the content
// the unsaved-changes check and the autosave digest read, never a file):
// keepSecret leaves the store alone, and secretMark gives each secret a
// mark, a keyed hash with a random key of this process, so that a changed
// secret changes the content.
class ComparingWrite {
public:
    ComparingWrite();
    ~ComparingWrite();
    ComparingWrite(const ComparingWrite&) = delete;
    ComparingWrite& operator=(const ComparingWrite&) = delete;

private:
    bool outer_;
};
// What a file's secret attribute carries: empty, or within a ComparingWrite
// the secret's mark (empty for an empty secret).
QString secretMark(const QString& secret);

// While one made with `on` lives on this thread, preset reads are a caller
// on the network's (without the API password): a secret kept for no
// destination is not filled.
class NetworkCallerRead {
public:
    explicit NetworkCallerRead(bool on = true);
    ~NetworkCallerRead();
    NetworkCallerRead(const NetworkCallerRead&) = delete;
    NetworkCallerRead& operator=(const NetworkCallerRead&) = delete;

private:
    bool before_;
};
bool readForNetworkCaller();

} // namespace preset
} // namespace tolv
