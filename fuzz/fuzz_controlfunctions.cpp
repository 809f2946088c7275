// The control and PTZ functions as an API client reaches them: the input is
// a function query (the text after "?"), read by the API's query parser,
// whose call runs on a switcher built in memory with the control area: three
// plain inputs with triggers, a camera input with a PTZ device and stand-in
// control devices that only note requests. A Function that names no control
// function is replaced by one chosen from the input, so every one is reached
// (the trigger query texts of TriggerAdd and TriggerEdit included). Then the
// triggers fire: a cut and a frame run whatever the triggers call, as the
// automatic origin. No script runs, no device, socket or server is touched.
//
// Promises checked: a failure changes no input; every trigger keeps its
// duration at 0 or more, its delay within 0 ... 30000, its mix at 1 or more,
// its time at 0 or more and an event of the event list, and its query text
// reads back the same; no trigger the API added or edited calls
// ScriptStartDynamic; tally numbers stay within 1 ... 1000 and PTZ speeds
// within 0 ... 1; no queued call is due more than 30000 ms ahead.

#include "api/gate/apiquery.h"
#include "control/controlarea.h"
#include "control/controldefs.h"
#include "engine/tests/enginefixture.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

using namespace tolv;

struct Devices final : ControlDevices {
    void activatorRefresh() override {}
    FunctionResult ptzCommand(const QUuid&, const QString&, double speed) override
    {
        fuzz::check(speed == -1.0 || (std::isfinite(speed) && speed >= 0.0 && speed <= 1.0),
                    "a PTZ speed is out of range");
        return FunctionResult::success();
    }
    PtzPosition ptzPosition(const QUuid&) override { return PtzPosition{true, 1, 2, 3}; }
    FunctionResult ptzMoveTo(const QUuid&, const PtzPosition&) override { return FunctionResult::success(); }
};

struct Switcher {
    test::Desk desk;
    Devices devices;
    QStringList functions;

    explicit Switcher(const QStringList& engineOwn)
    {
        const QUuid cam = desk.add(QStringLiteral("Cam"));
        desk.item(cam).ptzDevice = QStringLiteral("Test PTZ");
        InputTrigger cut;
        cut.event = QStringLiteral("OnTransitionIn");
        cut.function = QStringLiteral("Cut");
        desk.item(desk.b).triggers = {cut, InputTrigger()};
        desk.engine.setControlDevices(&devices);
        for (const QString& name : desk.engine.functionNames()) {
            if (!engineOwn.contains(name))
                functions.append(name);
        }
    }
    ~Switcher() { desk.engine.setControlDevices(nullptr); }
};

Switcher* switcher = nullptr;
QStringList engineOwn;

bool isDynamic(const InputTrigger& t)
{
    return t.function.trimmed().compare(QLatin1String("ScriptStartDynamic"), Qt::CaseInsensitive) == 0;
}

void checkInputs()
{
    for (const InputItem& item : switcher->desk.state().inputs) {
        fuzz::check(item.tallyNumber >= 1 && item.tallyNumber <= 1000, "a tally number is out of range");
        for (double speed : {item.ptzSpeed, item.ptzZoomSpeed})
            fuzz::check(std::isfinite(speed) && speed >= 0.0 && speed <= 1.0, "a PTZ speed is out of range");
        fuzz::check(ptz::deviceTypes().contains(item.ptzDevice), "a PTZ device is no device type");
        for (const InputTrigger& t : item.triggers) {
            fuzz::check(t.duration >= 0 && t.delay >= 0 && t.delay <= 30000 && t.mix >= 1 && t.time >= 0,
                        "a trigger's number is out of range");
            fuzz::check(triggers::events().contains(t.event), "a trigger's event is no event");
            fuzz::check(!isDynamic(t), "a trigger from the API calls ScriptStartDynamic");
            InputTrigger back;
            fuzz::check(triggers::fromQuery(triggers::toQuery(t), &back, nullptr) && back == t,
                        "a trigger's query text does not read back the same");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quiet();
    fuzz::privateUserFolders();
    new QCoreApplication(*argc, *argv);
    installAreas({});
    engineOwn = test::Rig().engine.functionNames();
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
    switcher = new Switcher(engineOwn);
    if (switcher->functions.size() < 47)
        fuzz::fail("the control functions are missing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A production grown by many calls starts afresh.
    qsizetype triggerCount = 0;
    for (const InputItem& item : switcher->desk.state().inputs)
        triggerCount += item.triggers.size();
    if (switcher->desk.state().inputs.size() > 16 || triggerCount > 64) {
        delete switcher;
        switcher = new Switcher(engineOwn);
    }

    FunctionCall call = functionCallFromQuery(fuzz::text(data, size));
    const QStringList& names = switcher->functions;
    if (!names.contains(call.function.trimmed(), Qt::CaseInsensitive))
        call.function = names.at(qsizetype(qHash(call.function) % size_t(names.size())));

    test::Desk& desk = switcher->desk;
    const QList<InputItem> before = desk.state().inputs;
    const FunctionResult result = desk.engine.dispatch(call);
    fuzz::check(!result.message.isEmpty(), "a call answered without a message");
    if (!result.ok)
        fuzz::check(desk.state().inputs == before, "a failure changed an input");
    checkInputs();

    // The triggers fire: a cut to the preview input and a frame.
    desk.engine.dispatch(QStringLiteral("Cut"));
    desk.clock->advance(40);
    desk.engine.tick();
    const control::ControlArea* area = desk.engine.area<control::ControlArea>();
    for (const control::DueTrigger& due : area->runtime().dueTriggers())
        fuzz::check(due.due <= desk.clock->now() + 30000, "a call is due more than 30 s ahead");
    return 0;
}
