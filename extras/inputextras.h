#pragma once
// File helpers of the extra input kinds: whether a path names a picture,
// and the media files an M3U playlist lists.
//
// Threads: functions without shared state; any thread.

#include <QString>
#include <QStringList>

namespace tolv::inputextras {

// Whether the path's suffix, lower-cased, is one of "png", "jpg", "jpeg",
// "bmp", "gif", "tif", "tiff", "webp".
bool isImageFile(const QString& path);

// For a ".m3u" or ".m3u8" file (any case): the files it lists, one a line
// as UTF-8 (lines trimmed; empty lines and "#" lines skipped; relative paths
// taken from the playlist's folder), each that is an existing file as a
// clean path, others dropped; empty when the playlist cannot be read (only
// a regular file of at most 16 MiB is). Any other path: itself, clean and
// absolute.
QStringList expandPlaylist(const QString& path);

} // namespace tolv::inputextras
