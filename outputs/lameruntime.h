#pragma once
// tolv::media::lame: the MP3 encoder library (LAME, libmp3lame), looked up
// and loaded at run time. It is not linked: when it is missing or unusable,
// MP3 recording is unavailable and everything else works. The library is
// searched in the program folder's "../lib", in the program folder, then in
// the system library folders; every function the recorder needs must be
// there, or the library is not used.
//
// Threads: the process-wide state is made once and guarded by one mutex;
// every function may be called from any thread.

#include <QtCore/QLibrary>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <memory>

namespace tolv::media::lame {

// LAME's encoder handle (lame_global_flags*), opaque here.
using Handle = struct lame_global_struct*;

// LAME's C functions the MP3 recorder calls, by their exported names.
struct Api {
    Handle (*init)();
    int (*close)(Handle);
    int (*initParams)(Handle);
    int (*setInSamplerate)(Handle, int);
    int (*setOutSamplerate)(Handle, int);
    int (*setNumChannels)(Handle, int);
    int (*setMode)(Handle, int); // 1 joint stereo, 3 mono
    int (*setBrate)(Handle, int);
    int (*setVbr)(Handle, int); // 0 constant bit rate
    int (*setQuality)(Handle, int);
    int (*setWriteVbrTag)(Handle, int);
    void (*setWriteId3tagAutomatic)(Handle, int);
    int (*encodeInterleavedFloat)(Handle, const float*, int, unsigned char*, int);
    int (*encodeFloat)(Handle, const float*, const float*, int, unsigned char*, int);
    int (*encodeFlush)(Handle, unsigned char*, int);
    std::size_t (*getLametagFrame)(Handle, unsigned char*, std::size_t);
    const char* (*getVersion)();
};

enum class Problem { None = 0, NotFound = 1, CannotLoad = 2 };

// One attempt to load the library from a list of candidates.
struct Loaded {
    std::unique_ptr<QLibrary> library; // loaded when problem is None
    Api api{};
    Problem problem = Problem::NotFound;
    QString text; // what went wrong, for the operator text
    QString version;
    QString path; // absolute path of the loaded file
};

// "libmp3lame.so.0".
QString libraryFileName();
// The file name under dir's "../lib", then in dir itself (cleaned paths).
QStringList candidatePaths(const QString& dir);
// The program folder's candidates, then the system library folders.
QStringList candidatePaths();
// The absolute path of the first entry that is an existing regular file, else
// empty.
QString locate(const QStringList& paths);
// Loads the first existing candidate and resolves every function, logging
// the outcome. The process-wide state does this once with candidatePaths().
Loaded load(const QStringList& candidates);

// The process-wide function table, loaded on first use; null when the
// library cannot be used, with the problem and its text copied out.
const Api* api(Problem* problem = nullptr, QString* text = nullptr);
// The operator text for a problem.
QString unavailableText(Problem problem, const QString& text);
// True when the table loads; otherwise *reason (when given) says why.
bool available(QString* reason = nullptr);
// The loaded library's version and absolute path; empty before a successful
// load (neither triggers loading).
QString version();
QString loadedPath();

} // namespace tolv::media::lame
