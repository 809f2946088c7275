#pragma once
// The pictures of title image elements and comment card avatars, named by a
// local path or a URL, and the module matrix of QR codes.
//
// One picture store per process: local pictures (by absolute path, kept
// while the file's modification time stays the same, at most 2048 pixels a
// side), downloaded pictures and downloaded files by URL, the URLs renders
// asked for that nobody fetched yet, and a generation raised whenever a
// picture arrives, so that titles showing a placeholder are drawn again. The
// store does no networking: a fetcher (titles/picturefetcher.h) takes the
// requests and hands the downloads back.
//
// Local files are decoded on a worker thread of the store, never inside a
// render, one after another in the order they were asked for: a lookup that
// finds no current picture for a file schedules its decoding and answers
// what it holds (null the first time, so the title shows its placeholder);
// the decoded picture raises the generation. A file is decoded no larger
// than it is kept (a large one is scaled while it is read), and a picture
// of more than news::kMaxPicturePixels pixels is none; at most 8 files wait
// for the decoder, a lookup beyond them schedules nothing and is made again
// when a decoded picture makes its title draw again.
//
// Threads: every function may be called from any thread; the store's tables
// sit under one mutex, the generation is an atomic counter raised after the
// mutex is released. dropRemoteImages calls `match` under the mutex, so
// `match` must not call these functions.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolv::titlerender {

// Local picture files are read up to this size.
constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;
// Pictures are kept at most this many pixels a side.
constexpr int kMaxPictureSide = 2048;

// The picture for a local path (a relative one lies in the documents
// folder) or a URL (a text with "://"), or a null picture: for an empty
// source, a file that is not a regular file, not decoded yet or not
// decodable, or a URL not downloaded yet (which becomes a request unless the
// fetcher took it already).
QImage cachedImage(const QString& source);
// The same look-up (a decoding scheduled as there); true while the answer
// is not the source's own picture yet because its file waits for the
// decoder or is being decoded.
bool pictureComing(const QString& source);
// The files waiting for the decoder or being decoded (tests).
int picturesDecoding();
// Stores a downloaded picture for a URL (a null one draws as the
// placeholder); the URL's requests are settled. Raises the generation.
void setRemoteImage(const QString& url, const QImage& picture);
// Records that a URL was downloaded to a local file, read from then on like
// a local picture. Raises the generation.
void setRemoteImageFile(const QString& url, const QString& filePath);
// The pending URLs, now marked as taken: they are not asked for again.
QStringList takeRemoteImageRequests();
// Removes the downloaded pictures and files (deleting the files) whose URL
// matches; the number removed. Raises the generation when it is above 0.
int dropRemoteImages(const std::function<bool(const QString& url)>& match);
// Starts at 1; raised whenever a picture is stored.
qint64 remoteImageGeneration();
// The local pictures held (tests).
int localPictureCount();
// The URL's host is one of the video platform's image hosts (their pictures
// stay in memory only).
bool isYouTubeImageUrl(const QString& url);

// The dark modules of the QR code of `text` (UTF-8, error correction
// medium, the library's version, mask and level boost), row by row from the
// top, without quiet zone; empty for an empty text or one too long for any
// version.
using QrModules = QList<QList<bool>>;
QrModules qrCodeModules(const QString& text);

} // namespace tolv::titlerender
