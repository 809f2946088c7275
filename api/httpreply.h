#pragma once
// What the HTTP servers' answers may hold, and the head of an answer.
//
// tolv::ReplyBudget: the bytes the answers of every connection hold in all.
// The connection gate (api/httpgate.h) charges each connection with what its
// answer holds (see HttpGate::answer) and refuses a new answer that would
// take the total past the cap. One budget serves every HTTP server of the
// process (shared()); tests make their own with a small cap.
//
// responseHead: the status line and header lines (with the blank line after
// them) that a QHttpServerResponse writes before its body, read without
// copying the body.
//
// Threads: a budget is used on the thread of the servers that share it (the
// GUI thread); responseHead on the thread of the request.

#include <QtCore/QByteArray>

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

    // Changes what one holder holds by delta bytes. A growth that would take
    // the total past the cap is refused (false, nothing changes); a
    // shrinking always succeeds.
    bool change(qint64 delta);

    qint64 used() const { return used_; }
    qint64 cap() const { return cap_; }

private:
    qint64 cap_;
    qint64 used_ = 0;
};

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response);

} // namespace tolv
