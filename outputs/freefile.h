#pragma once
// Free names for the files the recorders write. A recorder reserves the name
// it picks by creating the file exclusively, so that two recordings that
// start in the same second with the same stem get two files and no file that
// exists (or appears meanwhile) is ever truncated or shared.
//
// Threads: no shared state; any thread.

#include <QtCore/QFile>
#include <QtCore/QString>

namespace tolv::media {

// The name of number `number` of a file: "base.ext" below 2, else
// "base (number).ext".
QString numberedName(const QString& base, const QString& ext, int number);

// `path` without its suffix when the suffix is `ext` (any case), else `path`
// whole: the folder and name that a recorder's numbered files are named from.
QString stemOf(const QString& path, const QString& ext);

// Creates and opens for writing (unbuffered, so that every write reports its
// own failure) a new file in `folder` under the first free
// name numberedName(base, ext, n) for n = number, number + 1, ... (1 or less
// starts with the plain name, then 2). Answers the path with native
// separators, the file left open in *file (closed when `file` is null), or
// an empty text with the system's reason in *error (when given) when the
// folder cannot take a new file.
QString createFreeFile(const QString& folder, const QString& base, const QString& ext, int number = 1,
                       QFile* file = nullptr, QString* error = nullptr);

} // namespace tolv::media
