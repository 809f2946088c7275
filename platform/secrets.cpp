/*
 * Keeps each secret in a file named after it, with an optional second file for the destination it
 * is kept for. The members that touch these files check the name before they build a path from it,
 * and the secret's bytes pass through the protection hooks both ways. Both files are written by
 * writePrivateFile, which makes the folder private and then swaps the finished file into place. A
 * store remembers only its folder, so each call looks at the disk again and sees what another
 * process has changed.
 */
#include "platform/secrets.h"

#include "platform/files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform::secrets {

namespace {

// Names the store and its format version; 15 bytes, followed by the
// secret's name, as the label the protection hooks receive.
constexpr char kLabelPrefix[] = "zevo-secrets-v1";
// sizeof counts the closing null byte, hence the minus one; an edit that changes the prefix's
// length stops the build.
static_assert(sizeof(kLabelPrefix) - 1 == 15);

// Callers have checked the name by now, so it is plain ASCII and toLatin1 loses nothing.
QByteArray associatedData(const QString& name)
{
    return QByteArray(kLabelPrefix) + name.toLatin1();
}

// The result is false in every case, so that a caller can report and return in one statement.
bool fail(QString* error, const char* step, int number)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step), qt_error_string(number));
    return false;
}

} // namespace

SecretStore::SecretStore(const QString& folder)
    : folder_(folder.isEmpty() ? defaultFolder() : folder)
{
}

QString SecretStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/secrets");
}

bool SecretStore::validName(const QString& name)
{
    // Anchored as a whole: a plain "$" would also accept a trailing line feed.
    static const QRegularExpression rule(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{0,63}")));
    // Slashes and dots are outside the rule, so a checked name stays one file directly in the
    // folder and cannot itself end in one of the suffixes added to it.
    return rule.match(name).hasMatch();
}

QString SecretStore::pathOf(const QString& name) const
{
    return QDir(folder_).filePath(secretFileName(name));
}

QByteArray SecretStore::read(const QString& name) const
{
    if (!validName(name))
        return {};
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stored = file.readAll();
    // readAll returns what it got before an error, so without this check a part of a secret could
    // pass for the whole.
    if (file.error() != QFileDevice::NoError)
        return {};
    QByteArray plain;
    if (!unprotectSecret(stored, &plain, associatedData(name)))
        return {};
    return plain;
}

bool SecretStore::contains(const QString& name) const
{
    return validName(name) && QFileInfo::exists(pathOf(name));
}

bool SecretStore::write(const QString& name, const QByteArray& value, QString* error)
{
    return writeFor(name, value, QString(), error);
}

bool SecretStore::writeFor(const QString& name, const QByteArray& value, const QString& destination, QString* error)
{
    if (!validName(name)) {
        if (error)
            *error = QStringLiteral("invalid secret name");
        return false;
    }
    // With A kept and B asked for, A's file is removed, the secret is replaced if its value
    // differs, and B is written last. With A asked for again, its file stays in place even if the
    // secret changes.
    const QString kept = destinationOf(name);
    const QString place = QDir(folder_).filePath(destinationFileName(name));
    // The earlier destination goes first, so that a write that stops half
    // way leaves the secret kept for none, never the new one for the old.
    if (kept != destination && !kept.isEmpty() && ::unlink(QFile::encodeName(place).constData()) != 0
        && errno != ENOENT)
        return fail(error, "destination", errno);
    // read gives an empty array for a missing file too, so without contains an empty secret under
    // a new name would never be written.
    if (!contains(name) || read(name) != value) {
        QByteArray stored;
        if (!protectSecret(value, &stored, associatedData(name))) {
            if (error)
                *error = QStringLiteral("cannot protect the secret");
            return false;
        }
        if (!writePrivateFile(pathOf(name), stored, error))
            return false;
    }
    if (destination.isEmpty() || kept == destination)
        return true;
    return writePrivateFile(place, destination.toUtf8(), error);
}

QString SecretStore::destinationOf(const QString& name) const
{
    if (!validName(name))
        return QString();
    QFile file(QDir(folder_).filePath(destinationFileName(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // An address's text; a longer file is no destination of ours.
    constexpr qint64 kMostDestination = 4096;
    // One byte beyond the limit is asked for to tell a full file from a longer one: 4096 bytes are
    // accepted, while 4097 give an empty result instead of a cut-off address.
    const QByteArray bytes = file.read(kMostDestination + 1);
    return bytes.size() > kMostDestination ? QString() : QString::fromUtf8(bytes);
}

bool SecretStore::remove(const QString& name)
{
    if (!validName(name))
        return false;
    const QByteArray destination = QFile::encodeName(QDir(folder_).filePath(destinationFileName(name)));
    // A missing destination is no failure, since a secret may be kept for none. Any other error
    // stops here with the secret still in place, so a destination is not left behind without its
    // secret.
    if (::unlink(destination.constData()) != 0 && errno != ENOENT)
        return false;
    return ::unlink(QFile::encodeName(pathOf(name)).constData()) == 0 || errno == ENOENT;
}

QString secretFileName(const QString& name)
{
    return name + QStringLiteral(".token");
}

QString destinationFileName(const QString& name)
{
    return name + QStringLiteral(".destination");
}

QString destinationText(const QString& address)
{
    const QString text = address.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return text;
    // Addresses that differ only in user, path, query or fragment give the same text, and so count
    // as one destination when compared.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

bool protectSecret(const QByteArray& plain, QByteArray* out, const QByteArray&)
{
    *out = plain;
    return true;
}

bool unprotectSecret(const QByteArray& stored, QByteArray* out, const QByteArray&)
{
    *out = stored;
    return true;
}

bool makePrivateFolder(const QString& path)
{
    if (path.isEmpty()) {
        // mkpath is not reached for an empty path, so errno is set by hand for writePrivateFile,
        // which reports it.
        errno = ENOENT;
        return false;
    }
    if (!QDir().mkpath(path))
        return false;
    // Only the last folder gets this mode, and it gets it on each call, so an existing folder with
    // wider permissions is narrowed as well.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool writePrivateFile(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo info(path);
    if (!makePrivateFolder(info.absolutePath()))
        return fail(error, "folder", errno);

    // Paths are used as given: this file system keeps names as they are.
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // The process id keeps two processes off one temporary file.
    const QByteArray temporary = target + ".tmp-" + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData()); // a leftover of a crash of a process with our id

    // The temporary file lies in the target's own folder because a rename can replace a file in
    // one step only within one file system.
    files::WriteStep step = files::WriteStep::Open;
    int number = 0;
    if (!files::writeThenRename(temporary, target, data, 0600, &step, &number))
        return fail(error,
                    step == files::WriteStep::Open        ? "open"
                        : step == files::WriteStep::Write ? "write"
                                                          : "rename",
                    number);
    return true;
}

} // namespace tolv::platform::secrets
