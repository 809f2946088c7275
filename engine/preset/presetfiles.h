#pragma once
// Preset files on disk: reading and writing whole files, the media files a
// preset names that are missing, and finding such files by name in a folder.
//
// Preset files carry the suffix ".zevo" (or ".xml", the plain XML name a
// preset may also be saved under). A written file always has one of them
// (".zevo" is appended to any other name); any name is read. Reading takes only
// regular files of at most kMaxPresetFileBytes. Writing goes through a
// temporary file beside the target that replaces it only once everything was
// written, so a failed save leaves the earlier file as it was. A written
// file is its owner's only (mode 0600): an address may carry a stream key
// in its path.
//
// Threads: functions without shared state; any thread (the engine calls them
// on the GUI thread).

#include "engine/preset/presetdata.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tolv::platform {
class CallerWrites;
}

namespace tolv::preset {

inline constexpr char kPresetSuffix[] = ".zevo";
// The largest preset file read: 64 MiB.
inline constexpr qint64 kMaxPresetFileBytes = qint64(64) * 1024 * 1024;

// One media file that a preset names and that is missing.
struct MissingFile {
    int index = -1;  // position of the input in the preset's input list, from 0
    QString title;   // the input's title
    QString file;    // the path as the preset stores it
    QString found;   // where it was found; empty until located

    bool operator==(const MissingFile&) const = default;
};

// A preset file read and checked ahead of its opening, on any thread
// (tolv::Engine::readPresetAhead): the file read, and the production it
// holds or why it could not be read.
struct PresetRead {
    QString path;  // the file read, as the opening names it
    bool ok = false;
    PresetData data;
    QString error;               // the message of readFile when it failed
    QList<MissingFile> missing;  // missingFiles(data), looked up where it was read
    // For a caller on the network without the password: data already
    // carries that caller's held marks, and heldRefused of its inputs name
    // files their kind may not open (judged where it was read).
    bool heldMarked = false;
    int heldRefused = 0;
};

// The path a preset is written to: `path` itself when it ends in ".zevo" or
// ".xml" (any case), else `path` with ".zevo" appended.
QString presetFilePath(const QString& path);

// Reads a preset file. Failure leaves *out untouched, puts the message into
// *error (when not null) and answers false: "Preset file cannot be opened: %1"
// (also for anything but a regular file, or a file above the size limit) or
// the messages of tolv::preset::read.
bool readFile(const QString& path, PresetData* out, QString* error, const Sections& sections = {});

// Writes a preset file at presetFilePath(path), creating missing folders.
// On failure the earlier file stays as it was, *error (when not null) gets
// "Preset file cannot be written: %1 (%2)" and the answer is false. With
// caller, the file of a caller on the network: written through it, so that
// it replaces no file that caller did not write (callers/callerwrites.h).
bool writeFile(const QString& path, const PresetData& data, QString* error, const Sections& sections = {},
               platform::CallerWrites* caller = nullptr);
// The same with the file's bytes made already (tolv::preset::write), so
// that the write can run on another thread than the one that took them.
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error);

// The Image and Video inputs, in list order, whose file path names no
// existing regular file (missing, a folder, or empty).
QList<MissingFile> missingFiles(const PresetData& data);

// The file name of a path as a preset stores it: its last segment after
// either separator, a slash or a backslash, whatever computer wrote it
// (D:\show\media\pic.png gives "pic.png"). Empty when the path ends in a
// separator or is empty.
QString storedFileName(const QString& stored);

// For every entry not yet found: when `folder` holds a regular file of the
// entry's file name (storedFileName), stores its cleaned path in `found`.
// Answers how many entries it located. Sub-folders are not searched.
int locateInFolder(QList<MissingFile>& files, const QString& folder);

} // namespace tolv::preset
