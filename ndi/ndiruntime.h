#pragma once
// The NDI runtime library. It is never shipped with the program: when the
// operator installed it, it is found under its library names in the usual
// library folders and loaded at run time; without it NDI is unavailable and
// nothing is sent on the network.
//
// Threads: any thread; the library is looked for and loaded once per process.

#include <QString>
#include <QStringList>

namespace tolv::ndi {

// Why NDI cannot run, shown to the operator: a kind and, for the kinds 3, 4
// and 6, a text (the file looked for, the loader's error, the start error).
struct Problem {
    enum Kind : int {
        None = 0,
        NotBuilt = 1,
        NotEnabled = 2,
        RuntimeMissing = 3,
        RuntimeUnloadable = 4,
        CpuUnsupported = 5,
        CannotStart = 6,
    };
    int kind = None;
    QString text;
    bool operator==(const Problem&) const = default;
};

namespace runtime {

// The file names of the runtime library, newest first.
QStringList libraryNames();
// The file the runtime is looked for under first ("libndi.so.6").
QString libraryFileName();
// The folders searched, in order.
QStringList libraryFolders();
// The first existing file of libraryNames in libraryFolders, or empty.
QString findLibrary(const QStringList& folders, const QStringList& names);

// Looks for the library in the given folders and loads it: kind 3 with the
// first name looked for when no file exists, kind 4 with the loader's error
// when it cannot be loaded, else kind 6: this build has no receive path over
// a loaded runtime yet, so NDI still cannot start. Not cached.
Problem probe(const QStringList& folders);
// probe of the usual folders, once per process.
const Problem& status();

} // namespace runtime

// True when the NDI runtime library was found and loads (runtime::status()
// is neither kind 3 nor kind 4); the add-input picker offers NDI sources
// only then.
bool builtWithSdk();

// The NDI vendor's web site, its link ("<a href="%1">%2</a>" with the
// address and its short text) and the trademark notice the program shows
// wherever it names NDI.
QString linkUrl();
QString linkHtml();
QString trademarkNotice();

} // namespace tolv::ndi
