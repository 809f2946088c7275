#pragma once
// Helpers every fuzz target shares: the input as text, a quiet message
// handler, and a hard stop with a reason when a parser breaks a promise of
// its interface (libFuzzer keeps the input that caused it).
//
// Threads: libFuzzer calls a target on one thread; so do these helpers.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tolv::fuzz {

// The bytes as they came, without a copy (valid during the call only).
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes read as UTF-8, the way the program reads text from outside.
inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes after the first, cut into reads as long as the first byte says
// (at least 1), as a stream parser's target feeds one connection; *sent
// gets those bytes whole.
inline QList<QByteArray> readsOf(const QByteArray& input, QByteArray* sent)
{
    *sent = input.mid(1);
    const qsizetype piece = input.isEmpty() ? 1 : qMax(qsizetype(1), qsizetype(quint8(input[0])));
    QList<QByteArray> reads;
    for (qsizetype at = 0; at < sent->size(); at += piece)
        reads.append(sent->mid(at, piece));
    return reads;
}

// Parsers may warn about bad input; a million warnings only slow the run.
inline void quiet()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

[[noreturn]] inline void fail(const char* what);

// Points the user's data and configuration folders into a temporary folder
// that lives as long as the process, so a parser that reads or writes the
// secret store or the settings never touches the real ones. Call it before
// anything asks for a standard path. Returns the temporary folder.
inline const QTemporaryDir& privateUserFolders()
{
    static QTemporaryDir folder;
    static const bool set = [] {
        if (!folder.isValid())
            fail("no temporary folder");
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
        return true;
    }();
    Q_UNUSED(set);
    return folder;
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

} // namespace tolv::fuzz
