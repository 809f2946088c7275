#pragma once
// Writing and reading the files of the program.
//
// Every file the program writes goes through writeAtomic: the bytes go to a
// temporary file beside the target, every byte is written and the writes are
// checked, the data is synced to the disk, and only then does the temporary
// file take the target's name. On any failure (a full disk, a size limit, a
// folder that cannot be written) the temporary file goes, the target stays
// byte for byte as it was, and the caller gets the system's reason.
//
// A target that is a symbolic link (the operator's show saved under a second
// name) is written through: the file the link leads to gets the bytes, its
// temporary file beside it in its own folder, and the link stays a link.
//
// Reading files that a caller named (a preset, a picture, a LUT or mask
// file, a settings export). Only a regular file is read, and the check is made
// on the file actually opened: it is opened without waiting (so a named pipe
// or a device cannot hold the reader up) and inspected through the open
// descriptor before a byte is read, so a path swapped for something else
// between a check and the read is still refused. Its size is capped.
//
// Threads: functions without shared state; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

class QImageReader;

namespace tolv::platform::files {

// Writes bytes to path as described above, the file made with the given
// permission bits (0644: readable by all; 0600 for private files). The folder
// must exist. On failure answers false and puts the system's reason ("No
// space left on device") into *error when given.
bool writeAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr, int mode = 0644);

// The steps of writeThenRename that can fail.
enum class WriteStep { Open, Write, Rename };
// The body of an atomic write, for writers that name their temporary file
// themselves: makes `temporary` exclusively with the permission bits, writes
// every byte, syncs it to the disk, closes it and renames it to `target`. On
// failure the temporary goes, the target stays as it was, and *step and
// *number (when given) say at which step and with which system error.
bool writeThenRename(const QByteArray& temporary, const QByteArray& target, const QByteArray& bytes, int mode,
                     WriteStep* step = nullptr, int* number = nullptr);
// The first steps of it, for a writer that gives the file its name itself
// (callers/callerwrites.h): makes `temporary` exclusively, writes every
// byte, syncs and closes it; on failure the temporary goes.
bool writeTemporary(const QByteArray& temporary, const QByteArray& bytes, int mode, WriteStep* step = nullptr,
                    int* number = nullptr);
// A name for the temporary file of a write of path, beside it: the process
// id and a serial keep concurrent writers off one name. The name is kept
// within what a file system takes (kMostNameBytes): for a long file name its
// start is cut, at a character's end.
QByteArray temporaryBeside(const QString& path);
// The longest file name (one folder entry, in UTF-8 bytes) the file systems
// the program writes to take: 255 on Linux and macOS volumes.
inline constexpr qsizetype kMostNameBytes = 255;
// The name a write of path replaces: path made absolute, or, where its last
// name is a symbolic link, the name that link leads to, followed link after
// link (a relative link read in its own folder) up to the system's limit.
// Empty, with errno set, when the links go round (ELOOP) or a link cannot
// be read.
QString writtenName(const QString& path);
// Gives the file `from` the name `to` only while nothing has that name (a
// file, a folder, a link): atomically, so a file that took the name
// meanwhile stays (false with EEXIST in *number). Where the volume cannot
// rename so, a second name is made (never over an existing one) and the
// first removed.
bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to, int* number = nullptr);

// Opens the regular file at path, of at most maxBytes, for reading into
// *file (which owns the descriptor from then on). On failure answers false
// with the reason, as readRegular does.
bool openRegular(const QString& path, qint64 maxBytes, QFile* file, QString* error = nullptr);

// Reads the whole regular file at path, of at most maxBytes. On failure
// answers false and puts the reason into *error (when given): the system's
// text for a file that cannot be opened, "not a regular file" or "larger
// than %1 bytes".
bool readRegular(const QString& path, qint64 maxBytes, QByteArray* out, QString* error = nullptr);

// The path of a file a caller named (a function's Value): a relative path is
// taken inside baseFolder (the folder that kind of file belongs in), never
// the process's working folder; the result is absolute and clean. Empty when
// the text cannot name a file: it is empty after trimming, holds a control
// character (a NUL would cut the name short), or ends in a folder separator.
QString userFilePath(const QString& text, const QString& baseFolder);
// Whether a name a caller gave (trimmed) is a path from the root, which
// userFilePath keeps as it is. A name that starts with ":" is not (Qt takes
// it for one of its built-in resources, which no file of a caller is): it is
// a plain name, taken inside its folder like any other.
bool namesAbsolutePath(const QString& text);
// True when the text (trimmed) is the name of a file without any folder: not
// empty, no "/" or "\\", not "." or "..", no control character.
bool isPlainFileName(const QString& text);
// The user's documents folder, for files no other folder is given for.
QString documentsFolder();

// The folders that hold the program's own files: its application data,
// local data, cache and configuration locations (QStandardPaths), and the
// settings store's file; absolute and clean, each also with its links
// resolved.
QStringList programFolders();
// Whether path is one of those folders or lies inside one, as written or
// as the system reads it (links resolved as far as the path exists, so a
// link elsewhere that leads inside counts too). A caller on the network
// without the API password may not name such a file for an input, a preset
// or a data source: downloads, secrets, the last production and the logs
// live there. A caller that asks about many paths passes the folders once.
bool isProgramFile(const QString& path, const QStringList& folders = programFolders());

// The bytes of a built-in file (a resource of the program, ":/..."): one
// stored uncompressed (the fonts) is answered where it lies in the program,
// without a copy; a compressed one is uncompressed. Empty when there is none.
QByteArray builtinFile(const QString& name);

// The picture in the regular file at path (at most maxBytes), turned as its
// orientation tag says; a null image when the file cannot be read or decoded.
// held: the picture of a held input (a caller on the network without the API
// password named it), read only as a held picture (holdPictureReader).
QImage readPicture(const QString& path, qint64 maxBytes, bool held = false);

// A held input's picture is decoded only as a picture of a kind people
// store pictures in: PNG, JPEG, GIF, BMP, WebP or TIFF, decided by the
// bytes alone (never by the name), so that a text file, a key or a document
// named ".png" shows nothing. Sets the reader (given its device) to decide
// by content and answers whether the content is one of those kinds.
bool holdPictureReader(QImageReader& reader);
// Whether the regular file at path (at most maxBytes) is a held picture: one
// of those kinds whose header gives a picture size. Reads the header only.
bool isHeldPicture(const QString& path, qint64 maxBytes);
// Whether the path's suffix, lower-cased, is one of "png", "jpg", "jpeg",
// "bmp", "gif", "tif", "tiff", "webp": the name of a picture of those kinds.
// Reads nothing.
bool hasPictureName(const QString& path);

} // namespace tolv::platform::files
