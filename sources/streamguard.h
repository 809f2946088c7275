#pragma once
// The rule for callers on the network on the connections of a stream they
// gave (StreamOpenPlan::elsewhereOnly): whatever FFmpeg connects to for it
// lies elsewhere, none of this computer's addresses (so none of the
// program's own servers), by any name, spelling or redirect.
//
// holdStream turns such a plan into what FFmpeg opens:
// - only network protocols ("protocol_whitelist": http, https, tls, tcp,
//   udp, rtp, rtmp, rtmps, rtsp, srt, crypto, httpproxy, data), for the
//   address and everything it opens in turn;
// - web addresses (http, https, and HLS and every playlist, key and segment
//   it names) go through the held port of the program's proxy
//   (platform/net/guardproxy.h, FFmpeg's "http_proxy"), which judges every
//   connection, redirects' included, at the address it connects to; a host
//   the environment's proxy exceptions (no_proxy, which FFmpeg would
//   connect to directly) may cover is refused;
// - any other address's host is looked up here, refused unless every
//   address it has is elsewhere, and written into the address as the
//   address judged, so FFmpeg never looks it up again (media/heldaddress.h);
//   RTSP goes over its
//   own TCP connection (no packets sent to addresses its server names; the
//   address's own transport words are dropped), and an RTSP redirect, which
//   FFmpeg follows by itself, ends the attempt (HeldStream::rtsp);
// - addresses that only listen (a listener, UDP and RTP reception) connect
//   nowhere and stay as they are.
// heldIoOpen is the opener FFmpeg's demuxers ask for the address and every
// nested one (AVFormatContext::io_open): the address held as it is; any
// other it refuses unless it is a web address, which it sends through the
// proxy; then it calls the default opener.
//
// Threads: holdStream blocks (it looks up names): the decoder thread only.
// The opener runs on the thread FFmpeg reads on.

#include "sources/streamplan.h"

struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

namespace tolv::media {

struct HeldStream {
    QString url; // what FFmpeg opens
    QList<std::pair<QString, QString>> options; // the plan's, then the rule's
    QString proxy; // the proxy's held address for nested web addresses; empty when none is used
    bool rtsp = false; // the attempt ends when the format's address changes (a redirect)
    QString error; // why it is refused; nothing is opened then
};

HeldStream holdStream(const StreamOpenPlan& plan);

// The nested opener: s->opaque must point at a HeldOpener that outlives
// the format context.
struct HeldOpener {
    QByteArray url; // the held address (HeldStream::url)
    QByteArray proxy;
    int (*defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) = nullptr;
};
int heldIoOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options);

} // namespace tolv::media
