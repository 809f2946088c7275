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
// A picture is kept no larger than it is drawn: a look-up says the box it
// is drawn into (PictureUse; the renderer's is the element's box at the
// size of the title's picture), a file is decoded no larger than that box
// asks for, and decoded again, larger, when a later look-up draws it larger
// (never larger than the file's own picture). The decoded pictures share
// one budget of memory (kPictureBudgetBytes). Those a title source holds
// (holdPictures) are never dropped for others: when all of them, each at
// the size it is drawn, would take more than what the budget leaves beside
// those let go, every one of them is kept smaller by the same factor (a
// step of 2^-1/4 a side at a time, scaled down from the picture held, no
// file read again), and larger again once enough of them went. Those no
// title source holds fit a smaller budget (kLetGoBudgetBytes) and number
// (64 local, 400 downloaded), the least recently looked up going first:
// once the last title that showed a picture goes, its memory goes too (but
// for that small share), and is given back to the system.
//
// Local files are decoded on a worker thread of the store, never inside a
// render, one after another in the order they were asked for: a lookup that
// finds no current picture for a file schedules its decoding and answers
// what it holds (null the first time, so the title shows its placeholder);
// the decoded picture raises the generation. A file is decoded no larger
// than it is kept (a large one is scaled while it is read), and a picture
// of more than news::kMaxPicturePixels pixels is none; at most 8 files wait
// for the decoder, a lookup beyond them schedules nothing and is made again
// when its title draws again, which pictureStamps makes it do whenever a
// picture comes.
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
// The memory of every decoded picture held, in all, and of those no title
// source holds.
constexpr qint64 kPictureBudgetBytes = qint64(256) << 20;
constexpr qint64 kLetGoBudgetBytes = qint64(32) << 20;

// How a picture is drawn: fitted into a box of pixels, or covering it. An
// empty box asks for nothing in particular: whatever picture is held, else
// one as large as pictures are kept.
struct PictureUse {
    QSize box;
    bool cover = false;
};
// The size a picture of that own size is kept at for the use: the box's
// fit (or cover), never larger than the picture itself nor than
// kMaxPictureSide a side.
QSize keptSize(QSize own, const PictureUse& use);

// The picture for a local path (a relative one lies in the documents
// folder) or a URL (a text with "://"), or a null picture: for an empty
// source, a file that is not a regular file, not decoded yet or not
// decodable, or a URL not downloaded yet (which becomes a request unless the
// fetcher took it already).
// With a use, a held picture smaller than the use asks for (and smaller
// than the file's own) is answered while the file is decoded again, larger.
QImage cachedImage(const QString& source, const PictureUse& use = {});
// The same look-up (a decoding scheduled as there); true while the answer
// is not the source's own picture yet (at the size the use asks for)
// because its file waits for the decoder or is being decoded.
bool pictureComing(const QString& source, const PictureUse& use = {});
// The sources the holder (a title source) shows now, in place of those it
// named before; an empty list lets go of all. A picture no holder names any
// more counts against the smaller budget, and what falls out of it is freed
// at once and given back to the system.
void holdPictures(const void* holder, const QStringList& sources);
// The bytes of the decoded pictures held (tests, benchmarks).
qint64 pictureBytes();
// The files waiting for the decoder or being decoded, and the held pictures
// waiting to be made smaller (tests).
int picturesDecoding();
// The files decoded so far (tests, benchmarks).
quint64 picturesDecoded();
// The size a download of the URL is best decoded at, for a picture of that
// own size: as large as the look-ups that asked for it draw it (as large as
// pictures are kept when none said how).
QSize downloadSize(const QString& url, QSize own);
// One number per source that moves whenever that source's picture changes
// (decoded, downloaded, dropped; not when it is only kept smaller), and,
// while a look-up of it found no room at the decoder, whenever any picture
// comes: a title draws again when these moved, not for other titles'
// pictures.
QList<quint64> pictureStamps(const QStringList& sources);
// Stores a downloaded picture for a URL (a null one draws as the
// placeholder); the URL's requests are settled. Raises the generation.
void setRemoteImage(const QString& url, const QImage& picture);
// Records that a URL was downloaded to a local file, read from then on like
// a local picture. A picture the caller decoded from it already (at the
// downloadSize, with its own size) is kept for the file as it is (when no
// look-up said how it is drawn, made as small as it is drawn at the first
// that does), so that the file is not read again. Raises the generation.
void setRemoteImageFile(const QString& url, const QString& filePath, const QImage& decoded = QImage(),
                        QSize own = QSize());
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
