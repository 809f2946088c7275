#pragma once
// The secrets of inputs that preset files never hold in the clear (a stream
// input's passphrase and address password, a video call's password or
// token): each is kept in the secret store (platform/secrets.h) under a
// name made from the input's key, and the file carries it empty.
//
// Threads: pure functions over the values and the secret store's files;
// any thread (a ComparingWrite counts on its own thread only).

#include <QtCore/QString>

class QUuid;

namespace tolv {

namespace platform::secrets {
class SecretStore;
}

namespace preset {

// "input-<key without braces>-<what>"; what is lower-case letters, digits
// and hyphens, so that the name is a valid secret name.
QString inputSecretName(const QUuid& key, QLatin1StringView what);

// Keeps the secret under name, or removes an earlier one when it is empty.
// An unchanged secret is not written again. A store that does not take it is
// logged (the name and the store's error, never the secret); the preset is
// then written without it.
void keepSecret(platform::secrets::SecretStore& secrets, const QString& name, const QString& secret);

// The secret kept under name; empty when there is none.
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

} // namespace preset
} // namespace tolv
