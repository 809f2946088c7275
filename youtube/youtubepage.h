#pragma once
// The YouTube player page: one HTML document with the bridge script that
// drives YouTube's IFrame Player API, and where it is served from. By
// default a small HTTP server on 127.0.0.1 (one per process, made on first
// use, never stopped) answers GETs of "/player/youtube", "/player/youtube/"
// and "/player/youtube/index.html" with the page; everything else gets 404
// "not found", and a request of more than 16384 bytes is cut off. With an
// https origin in ZEVO_YOUTUBE_PAGE_ORIGIN (or "noreferrer") the web host
// serves the page from memory under that host instead; a page address
// there replaces the base address.
//
// Threads: GUI thread only (the server's sockets live there).

#include <QByteArray>
#include <QString>

namespace tolv {

struct InputItem;

namespace media::youtubepage {

// The page address of the input: the base with the query "v", "list",
// "index", "start", "end", "mute", "vol", "loop", "live", "cc", "cclang",
// "controls", "hl" (each only when it applies, in this order), fully encoded.
// An empty language takes the user interface's.
QString pageUrl(const InputItem& item, const QString& language);
// The host name under which the page is served from memory.
QString host();
// "http://127.0.0.1:<port>/player/youtube/", starting the server on first
// use; empty while it cannot listen (tried again at the next use).
QString localPageBase();
// ZEVO_YOUTUBE_PAGE_ORIGIN, trimmed, is empty or "local".
bool usesLocalServer();
// The page with the bridge script in it.
QString pageHtml();
// The page's bytes for its three paths (exactly), else empty; sets the type
// to "text/html; charset=utf-8" when it answers.
QByteArray content(const QString& path, QString* mimeType);

} // namespace media::youtubepage
} // namespace tolv
