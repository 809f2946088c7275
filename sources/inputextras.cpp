/*
 * Turns one path into the list of files an input will show, looking at the disk on each call. The
 * lists hold clean absolute paths. An empty list is the one sign of failure, so an unreadable
 * playlist and one whose entries are all missing look alike to the caller. Picture detection goes
 * by name alone, and the folder listing uses it as its filter.
 */
#include "sources/inputextras.h"

#include "platform/files.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace tolv::inputextras {

namespace {

constexpr qint64 kMaxPlaylistBytes = qint64(16) * 1024 * 1024;
// One more than a round hundred thousand, as sequences have always been cut.
constexpr qsizetype kMaxSequenceFiles = 100'001;

} // namespace

bool isImageFile(const QString& path)
{
    return platform::files::hasPictureName(path);
}

QStringList expandPlaylist(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("m3u") && suffix != QLatin1String("m3u8"))
        return {QDir::cleanPath(info.absoluteFilePath())};
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxPlaylistBytes, &bytes))
        return {};
    const QDir folder = info.absoluteDir();
    QStringList files;
    // Splitting at the line feed leaves the carriage return of Windows line endings on each line;
    // the trimming below takes it off. Order and repeated entries are kept.
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString entry = QDir::cleanPath(folder.absoluteFilePath(line));
        if (QFileInfo(entry).isFile())
            files.append(entry);
    }
    return files;
}

QStringList imageSequenceFiles(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    // The lazy first group leaves the whole closing run of digits to the second: "shot2_0098"
    // splits into "shot2_" and "0098", not "shot2_009" and "8".
    static const QRegularExpression kNumbered(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch match = kNumbered.match(info.completeBaseName());
    if (!match.hasMatch())
        return {QDir::cleanPath(info.absoluteFilePath())};
    const QString prefix = match.captured(1);
    const QString digits = match.captured(2);
    const int width = int(digits.size());
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder = info.absoluteDir();
    QStringList files;
    // Digits past what fits a 64-bit number make a one-file sequence.
    bool ok = false;
    qulonglong n = digits.toULongLong(&ok, 10);
    if (!ok)
        return {QDir::cleanPath(info.absoluteFilePath())};
    while (files.size() < kMaxSequenceFiles) {
        // Only the bare "%1" goes through arg, so a percent sign in the prefix stays as it is.
        // With width 3, number 9 is tried as "009" and then as "9"; from 1000 on both forms are
        // the same.
        const QString padded
            = folder.absoluteFilePath(prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + extension);
        const QString plain = folder.absoluteFilePath(prefix + QString::number(n) + extension);
        if (QFileInfo(padded).isFile())
            files.append(QDir::cleanPath(padded));
        else if (QFileInfo(plain).isFile())
            files.append(QDir::cleanPath(plain));
        else
            break;
        ++n;
    }
    return files;
}

QStringList photoFiles(const QString& folder)
{
    const QDir dir(folder);
    // An empty path makes QDir stand for the current directory, which exists, so it needs a test
    // of its own.
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList names;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry.isFile() && !entry.isHidden() && isImageFile(entry.fileName()))
            names.append(entry.fileName());
    }
    // The C locale collates by code point and knows no numbers: an
    // unconfigured system sorts as English does.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    // Bare names are sorted before the folder is put in front, so the folder's path plays no part
    // in the order.
    std::sort(names.begin(), names.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList files;
    for (const QString& name : std::as_const(names))
        files.append(QDir::cleanPath(dir.absoluteFilePath(name)));
    return files;
}

} // namespace tolv::inputextras
