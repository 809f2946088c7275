#pragma once
// Snapshot files: where a programme or input snapshot goes when the caller
// names no path, the image suffix every snapshot path ends in, and the
// background write of a picture. The render engine's saveSnapshot and
// saveInputSnapshot (defined in snapshots.cpp) use these.
//
// Threads: the path helpers may be called on any thread; writeInBackground
// is called on the GUI thread and writes on the snapshot writers' pool (a
// low-priority pool: a snapshot yields to the programme when the machine is
// short), each job with its own copy of the picture and the path.

#include <QDateTime>
#include <QImage>
#include <QString>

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
// time stamp + ".png".
QString inputPath(const QString& folder, const QString& name, const QDateTime& when);
// A path that ends in ".png", ".jpg", ".jpeg" or ".bmp" (any case) stays;
// any other gets ".png" appended, so a snapshot never writes a file of
// another kind. Relative paths become absolute against the working folder.
QString imagePath(const QString& path);

// Creates the path's folder with its parents, then writes the picture on the
// writers' pool in the format the suffix names. A failed write is logged as
// `warning` (a printf text taking the path) with the reason.
void writeInBackground(const QImage& picture, const QString& path, const char* warning);
// The pool the snapshots are written on.
platform::LowPriorityPool& writers();

} // namespace tolv::snapshots
