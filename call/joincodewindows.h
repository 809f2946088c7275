#pragma once
// tolv::call::JoinCodeWindows: a call input's join code as the windows show
// it: the join code box (the code with its rule and expiry, copy and new
// code) and the two join code entries of an input's context menu. The
// remote source windows implement it (ui/remote: remoteui::joinCodes) and
// register it as a window service at start-up; the video-call windows (the
// call manager's cards, the call input menu) take it from the registry
// (ui/kit/serviceregistry.h) and do without when none is there.
//
// Threads: GUI thread only.

class QMenu;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace call {

class JoinCodeWindows {
public:
    virtual ~JoinCodeWindows() = default;
    // The box of the input with that key under parent, normal or compact
    // (the call manager's cards); it follows the engine and the call service.
    virtual QWidget* createBox(Engine& engine, const QUuid& key, QWidget* parent, bool compact) = 0;
    // Appends the two join code entries (copy, new code) of that input.
    virtual void addCodeActions(QMenu* menu, QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

} // namespace call
} // namespace tolv
