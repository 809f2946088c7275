#pragma once
// The control tests' rig: an engine with the control area on a manual clock,
// three inputs A (programme), B (preview) and C, a "Probe" function that
// notes its calls, the trigger calls the area reports, and stand-in control
// devices and script runner that note what they were asked.

#include "control/controlarea.h"
#include "engine/tests/enginefixture.h"
#include "engine/model/scriptdef.h"

#include <QList>
#include <QStringList>

namespace tolv::test {

// Notes every PTZ request; positions come from `position`.
struct FakeDevices : ControlDevices {
    struct Command {
        QUuid camera;
        QString name;
        double speed;
    };
    QList<Command> commands;
    QList<std::pair<QUuid, PtzPosition>> moves;
    PtzPosition position{true, 10, 20, 30};
    int refreshes = 0;

    void activatorRefresh() override { ++refreshes; }
    FunctionResult ptzCommand(const QUuid& camera, const QString& name, double speed) override
    {
        commands.append({camera, name, speed});
        return FunctionResult::success();
    }
    PtzPosition ptzPosition(const QUuid&) override { return position; }
    FunctionResult ptzMoveTo(const QUuid& camera, const PtzPosition& to) override
    {
        moves.append({camera, to});
        if (!to.valid)
            return FunctionResult::failure(QStringLiteral("The PTZ virtual input has no stored position."));
        return FunctionResult::success();
    }
};

// Notes the scripts it started; code "bad" does not start.
struct FakeRunner : ScriptRunner {
    QList<ScriptDef> started;
    QStringList stopped;
    int stopAlls = 0;

    bool start(const ScriptDef& script, QString& error) override
    {
        if (script.code == QLatin1String("bad")) {
            error = QStringLiteral("Error Line 1: bad");
            return false;
        }
        started.append(script);
        return true;
    }
    bool stop(const QString& name) override
    {
        stopped.append(name);
        return false;
    }
    void stopAll() override { ++stopAlls; }
    bool isRunning(const QString&) const override { return false; }
};

// One call a trigger made, as the control area reported it.
struct Executed {
    QUuid input;
    QString event;
    FunctionCall call;
    FunctionResult result;
};

struct ControlDesk : Desk {
    control::ControlArea* area = engine.area<control::ControlArea>();
    QList<Executed> executed;
    QStringList probes;  // the Value of every Probe call, in order

    explicit ControlDesk()
    {
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            probes.append(call.value);
            return FunctionResult::success();
        });
        QObject::connect(area, &control::ControlArea::triggerExecuted, area,
                         [this](const QUuid& input, const QString& event, const FunctionCall& call,
                                const FunctionResult& result) { executed.append({input, event, call, result}); });
    }

    // Appends a trigger to an input.
    void trigger(const QUuid& key, const QString& event, const QString& function, const QString& value = QString(),
                 int delay = 0, int time = 0)
    {
        InputTrigger t;
        t.event = event;
        t.function = function;
        t.value = value;
        t.delay = delay;
        t.time = time;
        item(key).triggers.append(t);
    }
};

} // namespace tolv::test
