#pragma once
// tolv::ui::LearnRequest: one "찾기" request on the process-wide control
// hub: the next MIDI or game pad control goes to a callback once instead of
// running shortcuts. The owner withdraws it when it goes (withdraw(), or the
// destructor), so a request never outlives its window and swallows a
// control on air; only a request that is still waiting is withdrawn, never
// one another window made since.
//
// Threads: GUI thread only; the hub calls the callback there.

#include <QString>

#include <functional>
#include <memory>

namespace tolv::ui {

class LearnRequest {
public:
    LearnRequest() = default;
    LearnRequest(const LearnRequest&) = delete;
    LearnRequest& operator=(const LearnRequest&) = delete;
    ~LearnRequest() { withdraw(); }

    // Hands the next control's key text to onKey; false (and nothing asked)
    // without a hub.
    bool start(std::function<void(const QString& key)> onKey);
    // Clears the hub's waiting request when it is this one.
    void withdraw();
    bool waiting() const { return !waiting_.expired(); }

private:
    // Owned by the callback in the hub: it expires when the hub fires or
    // replaces the callback.
    std::weak_ptr<int> waiting_;
};

} // namespace tolv::ui
