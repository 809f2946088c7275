#pragma once
// File helpers of the extra input kinds: whether a path names a picture,
// the media files an M3U playlist lists, the files of an image sequence and
// the pictures of a photo folder.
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

// The numbered image sequence that starts at file: when the file's base name
// ends in digits, that file and the ones numbered after it in its folder,
// counting up by one (each number padded with "0" to the given width, else
// unpadded) until one is missing or 100,001 are found; a base name without
// digits gives the file alone. Clean absolute paths; empty when file is not
// an existing file.
QStringList imageSequenceFiles(const QString& file);

// The pictures of a folder (its regular, non-hidden files that pass
// isImageFile, sub-folders not searched) sorted by name in the locale's
// numeric collation, so img2 comes before img10; clean paths. Empty when the
// folder does not exist or holds no picture.
QStringList photoFiles(const QString& folder);

} // namespace tolv::inputextras
