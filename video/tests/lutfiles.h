#pragma once
// What the tests of LUT files share: identity tables as .cube text, writing
// a file into a test's folder and setting its modification time.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tolv::test {

// A .cube text with an identity table of size `n` after `head` (by default
// the size line of n).
inline QByteArray identityCube(int n, const QByteArray& head = QByteArray())
{
    QByteArray text = head.isEmpty() ? "LUT_3D_SIZE " + QByteArray::number(n) + '\n' : head;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                text += QByteArray::number(double(r) / (n - 1)) + ' ' + QByteArray::number(double(g) / (n - 1)) + ' '
                    + QByteArray::number(double(b) / (n - 1)) + '\n';
    return text;
}

// Writes the bytes to `name` in `dir` (replacing what is there); the path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

// Gives the file that modification time; false when it cannot.
inline bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace tolv::test
