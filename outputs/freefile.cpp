#include "outputs/freefile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace tolv::media {

namespace {

// Names tried before giving up on a folder that refuses every one.
constexpr int kMaxTries = 100000;

} // namespace

QString stemOf(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    const QString name
        = info.suffix().compare(ext, Qt::CaseInsensitive) == 0 ? info.completeBaseName() : info.fileName();
    return info.dir().filePath(name);
}

QString numberedName(const QString& base, const QString& ext, int number)
{
    const QString name = number < 2 ? base : QStringLiteral("%1 (%2)").arg(base, QString::number(number));
    return ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
}

QString createFreeFile(const QString& folder, const QString& base, const QString& ext, int number, QFile* file,
                       QString* error)
{
    const QDir dir(folder);
    QFile own;
    QFile& target = file ? *file : own;
    target.close();
    int n = std::max(number, 1);
    for (int tries = 0; tries < kMaxTries; ++tries, n = std::max(n + 1, 2)) {
        target.setFileName(dir.filePath(numberedName(base, ext, n)));
        if (target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            const QString path = QDir::toNativeSeparators(target.fileName());
            own.close();
            return path;
        }
        if (!target.exists()) {
            // Not a name taken: the folder cannot take the file.
            if (error)
                *error = target.errorString();
            return QString();
        }
    }
    if (error)
        *error = QStringLiteral("no free file name");
    return QString();
}

} // namespace tolv::media
