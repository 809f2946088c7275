/*
 * Carries an update across the restart: it holds the pending install in memory, passes version and
 * arguments on through the relaunch file, and exchanges the running copy for the staged one by
 * renames. swapBundle and cleanupBundleLeftovers share one naming scheme built on bundleStem, so a
 * change to the names in one must be made in the other. removeEntry does the deleting for both.
 * staleUpdateMounts stands apart and just reads text handed to it.
 */
#include "update/pendinginstall.h"

#include "platform/files.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

namespace tolv::update {

namespace {

// The longest relaunch file read.
constexpr qint64 kRelaunchMaxBytes = 1024 * 1024;

#ifdef Q_OS_MACOS
const QString kBundleSuffix = QStringLiteral(".app");
#else
const QString kBundleSuffix;
#endif

// The one instance behind the set, get and clear functions, created on first use. It is returned
// by reference so they can change it in place; pendingInstall hands out a copy, so changing that
// copy leaves the stored value alone.
PendingInstall& stored()
{
    static PendingInstall value;
    return value;
}

// The running copy's name without its bundle suffix.
QString bundleStem(const QString& bundle)
{
    // Cleaning the path first removes a trailing slash, which would otherwise make the file name
    // empty: "/opt/demo/" gives "demo". On macOS "Demo.app" gives "Demo".
    QString name = QFileInfo(QDir::cleanPath(bundle)).fileName();
    if (!kBundleSuffix.isEmpty() && name.endsWith(kBundleSuffix))
        name.chop(kBundleSuffix.size());
    return name;
}

QString canonicalParent(const QString& path)
{
    // Resolves links in the parent folder and not in the entry itself, so it also works when the
    // entry does not exist. The result is empty when the parent folder is missing.
    return QFileInfo(QFileInfo(QDir::cleanPath(path)).absolutePath()).canonicalFilePath();
}

QString normalised(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    // On macOS /var and /tmp are links into /private, so one folder can be printed either way;
    // "/private/var/x" becomes "/var/x" and the two spellings compare equal. The closing slash in
    // the prefixes leaves a name such as "/private/variant" alone.
    if (clean.startsWith(QLatin1String("/private/var/")) || clean.startsWith(QLatin1String("/private/tmp/")))
        clean.remove(0, int(qstrlen("/private")));
    return clean;
}

} // namespace

QString installModeName(InstallMode mode)
{
    switch (mode) {
    case InstallMode::CurrentUser:
        return QStringLiteral("current user");
    case InstallMode::AllUsers:
        return QStringLiteral("all users");
    case InstallMode::AppBundle:
        return QStringLiteral("app bundle");
    default:
        return QStringLiteral("not installed");
    }
}

void setPendingInstall(const PendingInstall& pending)
{
    stored() = pending;
}

PendingInstall pendingInstall()
{
    return stored();
}

void clearPendingInstall()
{
    stored() = PendingInstall();
}

QString relaunchFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/update/relaunch.json");
}

QStringList argumentsToCarry(const QStringList& arguments)
{
    QStringList carried = arguments.mid(1);
    carried.removeAll(QStringLiteral("--updated"));
    return carried;
}

bool writeRelaunch(const QString& path, const QString& fromVersion, const QString& toVersion,
                   const QStringList& arguments)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QJsonObject object;
    object.insert(QStringLiteral("from"), fromVersion);
    object.insert(QStringLiteral("to"), toVersion);
    object.insert(QStringLiteral("args"), QJsonArray::fromStringList(arguments));
    // Written in UTC to whole seconds; takeRelaunch parses it in the same format to work out the
    // file's age.
    object.insert(QStringLiteral("written"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return platform::files::writeAtomic(path, QJsonDocument(object).toJson(QJsonDocument::Compact), nullptr, 0600);
}

bool takeRelaunch(const QString& path, int maxAgeSeconds, QString* fromVersion, QStringList* arguments)
{
    return takeRelaunch(path, maxAgeSeconds, fromVersion, arguments, QDateTime::currentDateTimeUtc());
}

bool takeRelaunch(const QString& path, int maxAgeSeconds, QString* fromVersion, QStringList* arguments,
                  const QDateTime& now)
{
    QByteArray bytes;
    if (!platform::files::readRegular(path, kRelaunchMaxBytes, &bytes))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Deleted before its age is judged, so a file that turns out too old is also gone and cannot
    // be picked up by a later start.
    QFile::remove(path);

    const QDateTime written = QDateTime::fromString(object.value(QLatin1String("written")).toString(), Qt::ISODate);
    const qint64 age = written.isValid() ? written.secsTo(now) : -1;
    // With maxAgeSeconds 600, a file written 700 seconds ago is refused, one dated 30 seconds
    // ahead gives -30 and passes, and one dated 61 seconds ahead is refused. The -1 for an
    // unreadable time falls inside the window for any maxAgeSeconds from zero up.
    if (age < -60 || age > maxAgeSeconds)
        return false;
    if (fromVersion)
        *fromVersion = object.value(QLatin1String("from")).toString();
    if (arguments) {
        arguments->clear();
        const QJsonArray carried = object.value(QLatin1String("args")).toArray();
        for (const QJsonValue& argument : carried)
            arguments->append(argument.toString());
    }
    return true;
}

void removeEntry(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder needs the second test; without it the contents of
    // the link's target would be deleted. A dangling link does not count as existing, which is why
    // the next branch asks for links separately.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

bool swapBundle(const QString& current, const QString& staged, QString* oldBundle, QString* error,
                const MoveFolder& givenMove)
{
    const MoveFolder move
        = givenMove ? givenMove : [](const QString& from, const QString& to) { return QDir().rename(from, to); };
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!QFileInfo(staged).isDir())
        return fail(QStringLiteral("new bundle missing: %1").arg(staged));
    const QString folder = canonicalParent(current);
    // Both copies must share one folder so that each move is a plain rename within it. The empty
    // test comes first because two missing folders would otherwise compare equal.
    if (folder.isEmpty() || folder != canonicalParent(staged))
        return fail(QStringLiteral("new bundle is not next to the running one"));

    // For "/opt/demo" and process 4321 this gives "/opt/.demo-old-4321". The form with "-old-"
    // after the stem is what cleanupBundleLeftovers looks for later.
    const QString aside = QFileInfo(QDir::cleanPath(current)).absolutePath()
        + QStringLiteral("/.%1-old-%2%3")
              .arg(bundleStem(current), QString::number(QCoreApplication::applicationPid()), kBundleSuffix);
    // An earlier process with the same number may have left an entry under this name, which could
    // make the rename fail.
    removeEntry(aside);
    const QFileInfo running(current);
    // Recorded before any move, because it decides later whether there is something to move back
    // and which path is reported. A dangling link counts as present, since it still occupies the
    // name.
    const bool movedAside = running.exists() || running.isSymLink();
    if (movedAside && !move(current, aside))
        return fail(QStringLiteral("cannot move %1 aside").arg(current));
    if (!move(staged, current)) {
        if (movedAside)
            move(aside, current);
        return fail(QStringLiteral("cannot move %1 to %2").arg(staged, current));
    }
    if (oldBundle)
        *oldBundle = movedAside ? aside : QString();
    return true;
}

void cleanupBundleLeftovers(const QString& bundle)
{
    const QFileInfo running(QDir::cleanPath(bundle));
    // The name is escaped because it may contain characters with a meaning in patterns, such as
    // the dot in "demo2.0".
    const QString stem = QRegularExpression::escape(QLatin1Char('.') + bundleStem(bundle));
    const QString suffix = QRegularExpression::escape(kBundleSuffix);
    // For the stem "demo" without a suffix, ".demo-1.4.0-new" and ".demo-old-4321" match, while
    // "demo" itself lacks the leading dot and is kept. A staged copy still waiting for its swap
    // matches too, so this must not run between staging and swapBundle.
    const QRegularExpression leftover(QStringLiteral("^%1-(?:.*-new|old-.*)%2$").arg(stem, suffix),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QDir folder(running.absolutePath());
    // Hidden entries have to be asked for, since the names sought begin with a dot; System adds
    // dangling links. The list is complete before the first removal, so deleting does not disturb
    // the loop.
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (leftover.match(name).hasMatch())
            removeEntry(folder.filePath(name));
    }
}

QStringList staleUpdateMounts(const QString& info, const QString& downloadFolder, const QString& bundle)
{
    // The added slash limits the prefix test to whole folder names: "/data/update/" does not match
    // an image in "/data/update2".
    const QString imagePrefix = normalised(downloadFolder) + QLatin1Char('/');
    const QString bundlePrefix = normalised(bundle) + QLatin1Char('/');
    QStringList mounts;
    bool matching = false;
    const QStringList lines = info.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A separator line ends one image's block. Resetting here keeps the devices of the next
        // image from being credited to the previous path until its own image-path line is read.
        if (line.startsWith(QLatin1String("====="))) {
            matching = false;
        } else if (line.startsWith(QLatin1String("image-path"))) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            // Cuts at the first colon, the one after the label, so a path that contains colons
            // itself stays whole.
            matching = colon >= 0 && normalised(line.mid(colon + 1).trimmed()).startsWith(imagePrefix);
        } else if (matching && line.startsWith(QLatin1String("/dev/"))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // The mount point is the third tab-separated field. A device that is not mounted has
            // fewer fields, as trimming the line also removed trailing tabs.
            if (fields.size() < 3)
                continue;
            const QString mount = fields.at(2).trimmed();
            // With the running copy at "/Volumes/Demo/Demo.app", the mount "/Volumes/Demo" is a
            // prefix of its path and is left out, so the volume in use is not listed as stale. The
            // last test drops repeated mount points.
            if (mount.startsWith(QLatin1Char('/')) && !bundlePrefix.startsWith(normalised(mount) + QLatin1Char('/'))
                && !mounts.contains(mount))
                mounts.append(mount);
        }
    }
    return mounts;
}

} // namespace tolv::update
