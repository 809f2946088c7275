#pragma once
// tolv::control::ScriptRunnerImpl: runs the production's named scripts, each
// on a thread of its own, behind the engine's tolv::ScriptRunner. JavaScript
// runs in QJSEngine with the script bridge and its prelude; a line script
// ("WebScripting") makes one API call per line, with "Sleep <ms>" pauses.
// A stop interrupts the script at once; a run leaves the table of running
// scripts only when its thread has ended.
//
// Threads: GUI thread for everything, except `check` (any thread). Script
// threads reach the runner only through queued calls.

#include "engine/model/scriptdef.h"
#include "engine/services.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class QThread;

namespace tolv {

class Engine;
struct FunctionCall;

namespace control {

struct ScriptShared;

// The HTTP API's pieces the scripts use, handed in by start-up: the query
// parser of line-script lines and the XML state document.
struct ScriptApi {
    std::function<FunctionCall(const QString& query, bool* hasFunction)> parseQuery;
    std::function<QString(const Engine&)> stateXml;
};

class ScriptRunnerImpl : public QObject, public ScriptRunner {
    Q_OBJECT

public:
    static constexpr int kConsoleCap = 300;

    ScriptRunnerImpl(Engine& engine, ScriptApi api, QObject* parent = nullptr);
    ~ScriptRunnerImpl() override;

    // A syntax check that runs nothing. On failure fills the error text
    // ("Error Line %1: %2" or the line-script message) and the 1-based line;
    // the line is 0 on success.
    static bool check(const ScriptDef& script, const ScriptApi& api, QString* error = nullptr, int* line = nullptr);

    bool start(const ScriptDef& script, QString& error) override;
    bool stop(const QString& name) override;
    void stopAll() override;
    bool isRunning(const QString& name) const override;

    QStringList runningNames() const;
    // Milliseconds since the run started, -1 when the name does not run.
    qint64 runningMs(const QString& name) const;
    // Handles events until no script runs, at most `ms`; true when none runs.
    bool waitIdle(int ms);
    QStringList consoleLines() const { return console_; }
    const ScriptApi& api() const { return api_; }

    // Posted by a script's thread when it ends; ignored unless that run is in the table.
    void finished(const QString& name, quint64 run);

signals:
    void consoleLine(const QString& text);
    void runningChanged();

private:
    struct Run {
        quint64 number = 0;
        ScriptDef script;  // the copy that was started
        std::shared_ptr<ScriptShared> control;
        QThread* thread = nullptr;
        QElapsedTimer started;
    };

    void appendConsole(const QString& text);

    Engine& engine_;
    ScriptApi api_;
    QHash<QString, std::shared_ptr<Run>> runs_;
    quint64 nextRun_ = 1;
    QStringList console_;
};

} // namespace control
} // namespace tolv
