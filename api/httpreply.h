#pragma once
// What the HTTP servers' answers may hold, and the head of an answer.
//
// tolv::ReplyBudget: the bytes the answers of every connection hold in all,
// and what each client address holds of them. The connection gate
// (api/httpgate.h) charges each connection with what its answer holds (see
// HttpGate::answer) and refuses a new answer that does not fit; the TCP API
// (api/tcpserver.h) charges each connection with its unsent answers and
// reads no more of its requests while they would not fit. One budget
// serves every API server of the process (shared()); tests make their own
// with a small cap.
//
// The budget is shared fairly: an address off this computer may hold at
// most a quarter of the cap (share()), and all of them together at most the
// cap less a quarter, which stays for callers on this computer (loopback),
// so that one device on the network that stops reading its answers cannot
// starve the others, nor this computer's own programs. Loopback callers are
// bound by the cap only.
//
// responseHead: the status line and header lines (with the blank line after
// them) that a QHttpServerResponse writes before its body, read without
// copying the body.
//
// Threads: a budget is used on the thread of the servers that share it (the
// GUI thread); responseHead on the thread of the request.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtNetwork/QHostAddress>

#include <memory>

class QHttpServerRequest;
class QHttpServerResponse;

namespace tolv {

class ReplyBudget {
public:
    // The cap of the budget every server shares.
    static constexpr qint64 kSharedCap = 64 * 1024 * 1024;

    explicit ReplyBudget(qint64 cap)
        : cap_(cap)
    {
    }

    static std::shared_ptr<ReplyBudget> shared();

    // Whether the client address may hold bytes more (see above).
    bool fits(const QHostAddress& holder, qint64 bytes) const;
    // Changes what the client address holds by delta bytes. A growth that
    // does not fit is refused (false, nothing changes); a shrinking always
    // succeeds.
    bool change(const QHostAddress& holder, qint64 delta);
    // Changes it without the check: for an answer that fits admitted before
    // its size was known (it may go past the bounds by that one answer).
    void charge(const QHostAddress& holder, qint64 delta);

    qint64 used() const { return used_; }
    qint64 usedBy(const QHostAddress& holder) const;
    qint64 cap() const { return cap_; }
    // The most one address off this computer may hold.
    qint64 share() const { return cap_ / 4; }

private:
    qint64 cap_;
    qint64 used_ = 0;
    qint64 usedOffLoopback_ = 0;
    QHash<QHostAddress, qint64> held_;
};

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response);

} // namespace tolv
