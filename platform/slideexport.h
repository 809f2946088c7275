#pragma once
// The export of a presentation's slides as PNG pictures, for presentation
// inputs. The program does not read presentation files itself: LibreOffice
// Impress, run headless, converts the file to PDF in the "slides"
// sub-folder of the export's staging folder (below), and pdftoppm draws
// each page as a PNG at the output width. Both run through QProcess with an
// argument list (no shell) and their absolute paths, each at a lower
// priority (nice 10) and in a process group of its own so that a time-out
// ends everything they started; LibreOffice runs with a private profile in
// the staging folder, so the user's own LibreOffice neither blocks it nor
// sees it (and, for a held presentation, one that fetches nothing, below).
// LibreOffice reads PowerPoint and Keynote files, so both kinds are
// exported when soffice and pdftoppm are found.
//
// The export folder is the temporary location followed by "/%1-pptx-%2"
// (the application name, then the first 12 hexadecimal digits of the SHA-1
// of the presentation's absolute path followed by its modification time in
// ISO 8601 form), and "-held" after that for a held presentation's (below);
// the pictures end there as Slide001.png, Slide002.png, ...
// Every export is built in a staging folder of its own beside the export
// folder (on the same file system, private to this user, named
// "<export folder>.staging-<process id>-<random>"; the private profile and
// a held presentation's copy lie there too), and that takes the export
// folder's place only once the export succeeded: after an export only its
// pictures are in the folder, while the pictures of an earlier export of
// the same file stay in place, untouched, as long as it runs, and for good
// when it fails. An export removes the staging folders of its export folder
// that a crash or a kill left behind (those of processes that no longer
// run). An export folder name taken by something this user does not own,
// or by a link, is not touched and the export fails. One export of a
// folder runs at a time: a second one asked for while it runs (a second
// input of the same file, or both inputs of a production reopened) waits
// for it and takes its slides or its failure.
//
// Threads: exportPowerPointSlides blocks for up to about 192 seconds (and a
// second export of a folder as long as the first runs) and runs on any
// thread but the GUI thread; it touches nothing shared but the files of its
// own export folder and its staging folders, and the list of exports
// running, under its lock. The
// other functions keep no state and run on any thread; setTools is for
// tests and guards its value with a lock.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tolv::platform {

namespace slides {

// The application that exports a file: 0 none, 1 for PowerPoint files, 2 for
// Keynote files (here LibreOffice serves both).
enum class App : int { None = 0, PowerPoint = 1, Keynote = 2 };

// The programs and time limits of an export.
struct Tools {
    QString soffice; // absolute path; empty = not found
    QString pdftoppm; // absolute path; empty = not found
    int startMs = 10000; // for a program to start
    int runMs = 180000; // for the whole conversion, both programs together
    int killMs = 2000; // after a kill
};

// The tools in use: those set by setTools, else soffice and pdftoppm looked
// up on the PATH and in LibreOffice's and poppler's usual places.
Tools tools();
// Replaces the tools looked up (tests: fake programs, short limits);
// nullopt looks them up again.
void setTools(std::optional<Tools> tools);

// PowerPoint for a file whose suffix is not "key" (any case) when powerPoint
// is present; otherwise Keynote when keynote is present; otherwise none. So a
// Keynote file is never given to PowerPoint.
App pickApp(const QString& path, bool powerPoint, bool keynote);
// The message shown when no application can export the file.
QString neededMessage(const QString& path);
// The user's message for a failed conversion whose error text is text:
// "-1712" a time-out, "-43" or "-10660" a file that could not be opened or
// saved, anything else the export failure with the text's failureLine as
// the detail.
QString scriptError(App app, const QString& text);
// The line of a converter's error text that says why it failed: the first
// that names a failure ("Error: ...", "... could not be loaded"), else the
// first that is no warning ("Warning: ...", "Note: ..."), each with a
// leading "line:column: " position removed; empty when there is none.
QString failureLine(const QString& text);
// The PNG pictures in folder and one level below, in slide order (the last
// run of digits of each name, numerically; folders and ties by a numeric
// collation of their paths).
QStringList orderedSlides(const QString& folder);
// The export folder of a presentation; held: of a held one's export.
QString exportFolder(const QString& path, bool held = false);
// How many exports wait now for another export of their folder to end.
int exportsWaiting();

} // namespace slides

// Whether presentations can be exported: soffice and pdftoppm were found.
bool powerPointInstalled();

// Exports the slides of the presentation at path as pictures width pixels
// wide (0 = pdftoppm's own size) and, on success, replaces *slides with their
// paths in slide order. On failure returns false, leaves *slides untouched
// and puts the message into *error when given. Blocking.
//
// held: the presentation came from a caller on the network without the
// API password (a held input), so that the conversion reads nothing but the
// deck and fetches nothing it links to:
// - the file opened is converted only when its bytes are a presentation
//   (slidedecks.h: PPTX, PPSX, PPT, PPS, ODP, Keynote); anything else (a
//   PDF, text, a word processor's file) fails as a missing file does;
// - LibreOffice converts a private copy of those bytes ("deck.pptx" and so
//   on, in the export's staging folder), read with the import filter of
//   that kind and written with Impress's PDF export, so a file of another
//   kind is not converted; where the kind allows (PPTX, ODP) the copy's links to other
//   files and addresses are taken out first;
// - its private profile reaches no network (no http, https, WebDAV, FTP or
//   CMIS content, links of untrusted files blocked, no macros);
// - it runs in namespaces of its own wherever the system lets this user
//   make them (directly, or inside a user namespace of its own): a network
//   with no interface up, and a file system of its own that holds only the
//   system's programs and libraries (read only), the few settings files it
//   reads, four devices, its own /proc and /tmp and the export's staging
//   folder (not the export folder: its earlier pictures are out of reach), so
//   that no other file of this computer is within its reach. A PPT or
//   Keynote deck, whose links cannot be taken out, is converted only there;
//   the others, with their links taken out, also where the system gives no
//   file system of its own. The log says which it was.
bool exportPowerPointSlides(const QString& path, int width, QStringList* slides, QString* error, bool held = false);

} // namespace tolv::platform
