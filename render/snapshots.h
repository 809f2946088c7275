#pragma once
// Snapshot files: where a programme or input snapshot goes when the caller
// names no path, the image suffix every snapshot path ends in, and the
// background write of a picture. The render engine's saveSnapshot and
// saveInputSnapshot (defined in snapshots.cpp) use these.
//
// At most kMaxPending snapshots wait for their picture or their write at
// once, and who may take those places is snapshotplaces.h's: this computer
// keeps places that callers on the network cannot take, callers with the
// password keep some that those without it cannot, and those without it
// take turns per network, each network one snapshot at a time and at most
// two a second, a request that finds no place for it waiting up to 3 s for
// its turn. A request beyond them is refused (and logged), so a caller
// asking for snapshots faster than they are written holds a few pictures,
// never one per request. When the last pending write ends, the freed
// memory is given back to the system.
//
// A snapshot's call is answered (tolv::PendingResult) once its file is
// written, or when it cannot be: the queue is full, no picture came, the
// write failed. The file of a caller on the network without the password
// is written through platform::CallerWrites: never over a file that caller
// did not write, and within what such callers may leave.
//
// Threads: the path helpers and pending() may be called on any thread;
// reserve, serveTurns and writeInBackground are called on the GUI thread
// and write on
// the snapshot writers' pool (a low-priority pool: a snapshot yields to the
// programme when the machine is short), each job with its own copy of the
// picture and the path.

#include "engine/model/functioncall.h"
#include "render/snapshotplaces.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>

namespace tolv {
class Clock;
}

namespace tolv::platform {
class LowPriorityPool;
}

namespace tolv::snapshots {

// The user's documents folder followed by "/ZEVO/Snapshots".
QString defaultFolder();
// "yyyy-MM-dd HH-mm-ss-zzz".
QString timeStamp(const QDateTime& when);
// folder + "/Snapshot " + time stamp + ".png".
QString programmePath(const QString& folder, const QDateTime& when);
// folder + "/" + the name with each of \ / : * ? " < > | made "_" + " " +
// time stamp + ".png", the name cut at the end of a character so that the
// file name takes at most platform::files::kMostNameBytes bytes of UTF-8.
QString inputPath(const QString& folder, const QString& name, const QDateTime& when);
// A path whose suffix (any case) names a format Qt's image writers write
// here stays and is written in that format (".png", ".jpg", ".jpeg",
// ".bmp", ".ppm" always; ".tif", ".webp" and others with the image format
// plug-ins); any other gets ".png" appended, so a snapshot never writes a
// file of another kind. Relative paths become absolute against the working
// folder.
QString imagePath(const QString& path);

constexpr int kMaxPending = Places::kPlaces;

// Snapshots taken and not yet written (waiting for their picture, queued or
// being written).
int pending();
// The process's places.
Places& places();
// Takes one of the kMaxPending places for this computer, for a snapshot
// whose picture comes later; false (logged once until a place is free
// again) when all are taken.
bool reserve();
// Takes a place for the caller at the clock's time (see snapshotplaces.h):
// Now, Later (then is called on the GUI thread once it is taken, true, or
// its wait is over, false) or Refused (logged as reserve() logs it).
Places::Taken reserve(const Caller& caller, const std::shared_ptr<Clock>& clock, Places::Waited then);
// Gives back a place the caller took whose picture never came.
void unreserve(const Caller& caller = {});
// Hands the free places to the requests waiting whose turn came, on the
// clock the last request was taken on; every end of a write calls it, and
// so does a timer at the next turn.
void serveTurns();

// "The snapshot queue is full: %1 snapshots are still being written."
QString queueFullMessage();
// "Snapshot file cannot be written: %1 (%2)".
QString cannotWriteMessage(const QString& path, const QString& reason);

// Who a snapshot is for: a caller on the network without the password
// (fromNetwork), and the call's answer to finish (none: no one waits).
struct Asker {
    bool fromNetwork = false;
    std::shared_ptr<PendingResult> answer;
    // Whose place the snapshot holds.
    Caller caller;

    // Finishes the answer, when there is one.
    void answerWith(const FunctionResult& result) const;
    // How the answer names the file at path: for a caller on the network by
    // its name in its folder, never by the folders of this computer above.
    QString named(const QString& path) const;
};

// Writes the picture on the writers' pool in the format the suffix names,
// with the place `reserved` (from reserve()), else with one taken now
// (nothing is written when none is free; false then, and the asker is
// answered so). The place is given back when the write ends. The picture
// is written in `format` (converted on the pool; the given format when
// Format_Invalid). A failed write is logged as `warning` (a printf text
// taking the path) with the reason. The asker is answered once the file is
// written or the write failed.
bool writeInBackground(const QImage& picture, const QString& path, const char* warning, bool reserved = false,
                       QImage::Format format = QImage::Format_Invalid, const Asker& asker = {});
// The pool the snapshots are written on.
platform::LowPriorityPool& writers();

} // namespace tolv::snapshots
