#pragma once
// tolv::control::ScriptBridge: what a running script reaches. The runner
// builds one on each script's thread; JavaScript sees it as "__tolv" (the
// prelude wraps it in API, Input, Overlay, Console, console and Sleep) and
// line scripts use dispatch and pause directly. Every piece of work on the
// production is carried over to the GUI thread and waited for in attempts of
// 20 ms, so a stop is noticed at once and never blocked by a busy GUI thread.
//
// Threads: built, called and destroyed on its script's thread only; the work
// it posts runs on the GUI thread, where the runner and the engine live.

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class QJSEngine;

namespace tolv {

class Engine;
struct FunctionCall;

namespace control {

class ScriptRunnerImpl;

// The stop and wake-up record of one run, shared by the GUI thread, the
// script's thread and its bridge.
struct ScriptShared {
    std::atomic<bool> stop{false};
    QMutex lock;
    QWaitCondition wake;
    QJSEngine* jsEngine = nullptr;  // under `lock`; set while a JavaScript script evaluates
};

class ScriptBridge : public QObject {
    Q_OBJECT

public:
    ScriptBridge(ScriptRunnerImpl& runner, Engine& engine, std::shared_ptr<ScriptShared> shared, QString name);
    ~ScriptBridge() override;

    // Runs the named function with origin 2; true on success. A failure
    // writes "<script>: Function <name> failed: <message>".
    Q_INVOKABLE bool call(const QString& name, const QString& input, const QString& value, const QString& duration,
                          const QString& selectedName, const QString& selectedIndex);
    // The XML state document; empty while stopping.
    Q_INVOKABLE QString xml();
    Q_INVOKABLE void writeLine(const QString& text);
    Q_INVOKABLE void sleep(double ms);
    // The key (without braces) of the input the text names, or empty.
    Q_INVOKABLE QString findInput(const QString& spec);
    // "number", "title" or else the state text of the input with that key.
    Q_INVOKABLE QString inputInfo(const QString& key, const QString& what);
    // One text field of a title input, read from the state document.
    Q_INVOKABLE QString inputText(const QString& key, const QString& field);
    // Waits until the input's media completed; a negative limit waits until completion or stop.
    Q_INVOKABLE bool waitForCompletion(const QString& key, double timeoutMs);

    // One call of a line script (or of `call`), run with origin 2.
    bool dispatch(const FunctionCall& call);
    // A pause that a stop ends at once.
    void pause(qint64 ms);

private:
    // Runs `work` on the GUI thread and waits for its answer; `fallback`
    // once the script is stopped while waiting.
    template <typename T>
    T onGui(std::function<T(Engine&)> work, T fallback);

    ScriptRunnerImpl& runner_;
    Engine& engine_;
    std::shared_ptr<ScriptShared> shared_;
    QString name_;
};

} // namespace control
} // namespace tolv
