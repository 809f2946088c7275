#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The place for API keys, account tokens and passwords: one small private
// file per secret, "<name>.token", in a private folder. On this platform the
// stored bytes are the secret itself, guarded by owner-only permissions (the
// file 0600, the folder 0700); every write and read still passes through the
// protection hooks, which here copy the bytes unchanged.
//
// Threads: a SecretStore is a plain value (just its folder); any thread may
// use its own copy. Writes replace a file in one rename, so a reader in
// another thread or process sees either the old or the new content.
namespace tolv::platform::secrets {

class SecretStore
{
public:
    // Uses `folder`, or defaultFolder() when it is empty. Creates nothing on disk.
    explicit SecretStore(const QString &folder = QString());

    // The application-local data folder + "/secrets".
    static QString defaultFolder();

    // Whether `name` is 1 to 64 characters of lower-case ASCII letters,
    // digits and hyphens, not starting with a hyphen.
    static bool validName(const QString &name);

    QString folder() const { return folder_; }

    // The folder joined with secretFileName(name); the name is not checked.
    QString pathOf(const QString &name) const;

    // The secret, or an empty array for an invalid name, a file that cannot
    // be read or a failed unprotect hook (a missing secret reads the same).
    QByteArray read(const QString &name) const;

    // A valid name whose file exists.
    bool contains(const QString &name) const;

    // Stores the secret, replacing an earlier value in one step. On failure
    // returns false, sets *error (when given) and leaves an earlier file as it was.
    // The secret is then kept for no destination (see writeFor).
    bool write(const QString &name, const QByteArray &value, QString *error = nullptr);

    // Stores the secret as write does, kept for a destination: the text of
    // what it is sent to or proves itself to (an address), kept beside it in
    // "<name>.destination" (0600). An empty destination keeps it for none.
    // Whatever fails on the way leaves the secret kept for no destination
    // rather than for the earlier one: the earlier destination goes first.
    // Nothing is written when both are as stored already.
    bool writeFor(const QString &name, const QByteArray &value, const QString &destination,
                  QString *error = nullptr);
    // The destination the secret under name was kept for; empty for one
    // kept for none (written by write, or before destinations were kept).
    QString destinationOf(const QString &name) const;

    // False for an invalid name; true when there is no file; otherwise
    // whether the file was deleted. Its destination goes with it.
    bool remove(const QString &name);

private:
    QString folder_;
};

// name + ".token" (no check of the name).
QString secretFileName(const QString &name);
// name + ".destination": where a secret's destination is kept (no check of the name).
QString destinationFileName(const QString &name);
// The destination a secret is kept for, from the address it is sent to: the
// address's scheme, host and port (no user, path, query or fragment), or
// the trimmed text itself when it names no host (a file's path).
QString destinationText(const QString &address);

// The protection hooks; on this platform both copy their input to *out and
// return true.
bool protectSecret(const QByteArray &plain, QByteArray *out, const QByteArray &associatedData);
bool unprotectSecret(const QByteArray &stored, QByteArray *out, const QByteArray &associatedData);

// Creates the folder with all missing parents and sets its permissions to
// 0700; true when both succeed.
bool makePrivateFolder(const QString &path);

// Writes a whole file readable by its owner only (0600) through a temporary
// file "<path>.tmp-<pid>" that then replaces `path` in one rename. The file's
// folder is made private first. On failure returns false and sets *error
// (when given) to "<step>: <system error>", step one of "folder", "open",
// "write", "rename"; an earlier file at `path` is left as it was.
bool writePrivateFile(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace tolv::platform::secrets
