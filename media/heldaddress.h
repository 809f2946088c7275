#pragma once
// Where FFmpeg connects for a held input or output (one that a caller on
// the network without the API password gave: InputItem::elsewhereOnly, a
// held stream destination), under the rule of platform/net/thiscomputer.h:
//
// - pinHeldAddress: the address's host looked up once
//   (platform/net/hostlookup.h) and kept only when every address it has
//   lies elsewhere (isElsewhereAddress); the address then names the first
//   of them, so FFmpeg connects to what was judged and never looks the
//   name up again. A host that cannot lead elsewhere as written
//   (mayBeElsewhere) is refused before any look-up.
// - proxyExceptionMayCover: whether the environment's proxy exceptions
//   (no_proxy) may cover a host, so that FFmpeg would connect to it
//   directly instead of through the proxy it was given.
//
// Threads: pinHeldAddress blocks while it looks the host up: never on the
// GUI thread. proxyExceptionMayCover on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tolv::media {

struct PinnedAddress {
    enum class Outcome { Elsewhere, ThisComputer, NotFound };
    Outcome outcome = Outcome::ThisComputer;
    QUrl url; // the address at the judged address (Elsewhere only)
};

PinnedAddress pinHeldAddress(const QUrl& address);

bool proxyExceptionMayCover(const QString& host, const QByteArray& noProxy);

} // namespace tolv::media
