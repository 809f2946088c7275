#pragma once
// Link probing: how long a TCP connection to the probe target takes through
// each link, all links at once on non-blocking sockets within one budget.
// Threads: probeLinks blocks for up to the budget and runs on the monitor's
// probe thread; its only shared state is the name resolution cache, guarded by
// its own mutex. probeTarget may be called from any thread.

#include "platform/net/netmodel.h"

#include <atomic>

namespace tolv::platform::net {

// TOLV_NET_PROBE_TARGET trimmed, else the default target "host:443"; empty
// when neither names one (a build without a probe host): then no link is
// probed and nothing says a link has no internet.
QString probeTarget();

// One result per source, in source order. `stop` (may be null) ends the wait
// within 100 ms; pending links then read "중단". An empty target looks no
// name up and connects nowhere: every link reads "대상 없음".
QList<ProbeResult> probeLinks(const QString& target, const QList<ProbeSource>& sources,
                              int budgetMs, const std::atomic<bool>* stop);

} // namespace tolv::platform::net
