#pragma once
// Where a held stream output (a destination that a caller on the network
// without the API password gave, or one of a preset such a caller opened:
// EncodeConfig::elsewhereOnly) connects, under the rule of
// platform/net/thiscomputer.h: none of this computer's addresses, by any
// spelling or name.
//
// holdOutputAddress turns its address into what FFmpeg opens:
// - RTMP: the host looked up once and judged (media/heldaddress.h), the
//   address naming the address judged; the server still reads the name as
//   written in the address it is told ("rtmp_tcurl", as FFmpeg writes it:
//   "rtmp://host:port/app");
// - RTMPS: through the held port of the program's proxy
//   (platform/net/guardproxy.h, the TLS layer's "http_proxy"), which judges
//   the connection at the address it makes, so the certificate is checked
//   against the name; a host the environment's proxy exceptions may cover
//   is refused;
// - SRT: a caller's or rendezvous peer's host judged and pinned as RTMP's;
//   a listener connects nowhere and stays as it is;
// - anything else is refused.
//
// Threads: blocks while it looks a host up: the output's own thread only.

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::media {

struct HeldOutputAddress {
    QString url; // what FFmpeg opens
    QList<std::pair<QString, QString>> options; // set on top of the output's own
    QString error; // why it is refused; nothing is opened then
};

HeldOutputAddress holdOutputAddress(const QString& url);

} // namespace tolv::media
