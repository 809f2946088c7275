#pragma once
// What a drop of files or an input tile may carry onto a news layout box or
// a layer, shared by the windows that take such drops (the layers tab, the
// news layout editor's box map, the monitors, the material list window):
// the AddInput value of a dropped file, the picture and video files of a
// drop, and whether a drop carries anything a box can take.
//
// Threads: GUI thread only (reads the file system for each path).

#include <QString>
#include <QStringList>

class QMimeData;

namespace tolv::ui {

// The value of a dropped or chosen file: "Video|", "Image|" or
// "AudioFile|" by its suffix (any case) and its absolute path with "/";
// empty for a missing file, a folder or another suffix.
QString addInputValueForFile(const QString& path);

namespace materialui {
// The local files among the data's URLs whose AddInput value is an image or
// a video, in URL order; empty for null data.
QStringList droppedFiles(const QMimeData* data);
// The data carries "application/x-tolv-input-key" (whatever its bytes) or a
// file droppedFiles returns; false for null data.
bool canDropOnBox(const QMimeData* data);
} // namespace materialui

} // namespace tolv::ui
