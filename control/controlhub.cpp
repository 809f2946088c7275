#include "control/controlhub.h"

#include "control/backends/devicebackends.h"
#include "control/controlarea.h"
#include "control/controldefs.h"
#include "control/devices/tally.h"
#include "control/ptzmanager.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace tolv::control {

namespace {

ControlHub* g_instance = nullptr;

constexpr int kPadPollMs = 16;
constexpr int kActivatorDelayMs = 40;
constexpr int kPads = 4;

QStringList splitNames(const QString& text)
{
    return text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The function that stops what a held key started; empty for none.
QString stopFunction(const QString& function)
{
    const QString lower = function.toLower();
    if (lower.startsWith(QLatin1String("ptzmove")) && lower != QLatin1String("ptzmovestop") &&
        !lower.contains(QLatin1String("virtual")))
        return QStringLiteral("PTZMoveStop");
    if (lower == QLatin1String("ptzzoomin") || lower == QLatin1String("ptzzoomout"))
        return QStringLiteral("PTZZoomStop");
    if (lower == QLatin1String("ptzfocusfar") || lower == QLatin1String("ptzfocusnear"))
        return QStringLiteral("PTZFocusStop");
    return QString();
}

QString feedbackKey(const QString& device, const midi::Message& message)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(device, QString::number(message.type), QString::number(message.channel), QString::number(message.number));
}

} // namespace

ControlHub::ControlHub(Engine& engine, const Settings& settings, std::unique_ptr<midi::Backend> midi, ControlApi api,
                       QObject* parent)
    : QObject(parent), engine_(engine), api_(std::move(api)), midi_(std::move(midi)),
      ptz_(new PtzManager(engine, this)), tally_(new TallyManager(engine, api_.tallyString, this)),
      padTimer_(new QTimer(this)), activatorTimer_(new QTimer(this))
{
    g_instance = this;
    padTimer_->setObjectName(QStringLiteral("padPoll"));
    padTimer_->setInterval(kPadPollMs);
    connect(padTimer_, &QTimer::timeout, this, &ControlHub::pollGamepads);
    activatorTimer_->setObjectName(QStringLiteral("activatorFeedback"));
    activatorTimer_->setSingleShot(true);
    activatorTimer_->setInterval(kActivatorDelayMs);
    connect(activatorTimer_, &QTimer::timeout, this, [this] { sendFeedback(activatorUpdate(false)); });
    connect(&engine_, &Engine::stateChanged, this, &ControlHub::scheduleActivators);
    connect(&engine_, &Engine::metersChanged, this, &ControlHub::scheduleActivators);
    connect(&engine_, &Engine::activatorsChanged, this, &ControlHub::activatorRefresh);
    applySettings(settings);
}

ControlHub::~ControlHub()
{
    if (g_instance == this)
        g_instance = nullptr;
    padTimer_->stop();
    activatorTimer_->stop();
}

ControlHub* ControlHub::instance()
{
    return g_instance;
}

void ControlHub::applySettings(const Settings& settings)
{
    midi_->openInputs(splitNames(settings.controllers.midiInputs),
                      [this](const QString& device, const midi::Message& message) { handleMidi(device, message); });
    activatorDevices_ = splitNames(settings.activators.devices);
    midi_->setOutputs(activatorDevices_);
    tally_->setPins(tally::parsePins(settings.tally.arduinoPins));
    if (settings.controllers.gamepad)
        padTimer_->start();
    else
        padTimer_->stop();
    activatorRefresh();
}

void ControlHub::learnNext(std::function<void(const QString&)> learner)
{
    learner_ = std::move(learner);
}

QList<Shortcut> ControlHub::matchingShortcuts(const std::function<bool(const QString&)>& match) const
{
    QList<Shortcut> found;
    bool presetOnly = false;
    for (const Shortcut& shortcut : engine_.shortcuts()) {
        if (!match(shortcut.key))
            continue;
        found.append(shortcut);
        presetOnly = presetOnly || shortcut.presetOnly;
    }
    if (presetOnly)
        found.removeIf([](const Shortcut& s) { return !s.presetOnly; });
    return found;
}

int ControlHub::runEntries(const QList<Shortcut>& shortcuts, const std::function<QString(const Shortcut&)>& value)
{
    for (const Shortcut& shortcut : shortcuts) {
        Shortcut copy = shortcut;
        copy.value = value(shortcut);
        engine_.runShortcutEntry(copy);
    }
    return int(shortcuts.size());
}

void ControlHub::releaseEntries(const QList<Shortcut>& shortcuts)
{
    for (const Shortcut& shortcut : shortcuts) {
        const QString stop = stopFunction(shortcut.function);
        if (stop.isEmpty())
            continue;
        Shortcut copy = shortcut;
        copy.function = stop;
        copy.value.clear();
        engine_.runShortcutEntry(copy);
    }
}

int ControlHub::handleMidi(const QString& device, const midi::Message& message)
{
    emit midiMessage(device, message);
    const QString key = midi::keyFor(message);
    if (key.isEmpty())
        return 0;
    if (learner_) {
        if (message.type == midi::NoteOff)
            return 0;
        const auto learner = std::move(learner_);
        learner_ = nullptr;
        learner(key);
        return 0;
    }
    const QList<Shortcut> found = matchingShortcuts([&message](const QString& text) {
        midi::KeySpec spec;
        return midi::parseKey(text, &spec) && midi::matches(spec, message);
    });
    if (found.isEmpty())
        return 0;
    switch (message.type) {
    case midi::NoteOff:
        releaseEntries(found);
        return 0;
    case midi::NoteOn:
        return runEntries(found, [](const Shortcut& s) { return s.value; });
    case midi::ControlChange:
        return runEntries(found, [this, &message](const Shortcut& s) { return controlChangeValue(s, message.value); });
    default:
        return 0;
    }
}

QString ControlHub::controlChangeValue(const Shortcut& shortcut, int value) const
{
    midi::KeySpec spec;
    midi::parseKey(shortcut.key, &spec);
    if (spec.mode.startsWith(QLatin1String("JogWheel"))) {
        const int steps = midi::jogSteps(spec.mode, value);
        const QString function = shortcut.function.toLower();
        const SwitcherState& state = engine_.state();
        if (function == QLatin1String("setfader"))
            return QString::number(std::clamp(state.fader + steps, 0, 255));
        if (function == QLatin1String("setmastervolume"))
            return midi::trimmedFixed(std::clamp(state.masterVolume + steps, 0.0, 100.0), 2);
        if (function == QLatin1String("setvolume")) {
            const InputItem* item = engine_.input(engine_.resolveOrPreview(shortcut.input));
            const double volume = item ? item->volume : 0.0;
            return midi::trimmedFixed(std::clamp(volume + steps, 0.0, 100.0), 2);
        }
        return QString::number(steps);
    }
    if (!shortcut.value.isEmpty())
        return shortcut.value;
    return midi::scaledValue(shortcut.function, value);
}

int ControlHub::handleGamepad(const gamepad::Event& event)
{
    if (learner_) {
        if (!event.pressed)
            return 0;
        const auto learner = std::move(learner_);
        learner_ = nullptr;
        learner(event.key);
        return 0;
    }
    const QList<Shortcut> found = matchingShortcuts(
        [&event](const QString& text) { return text.compare(event.key, Qt::CaseInsensitive) == 0; });
    if (found.isEmpty())
        return 0;
    if (!event.pressed) {
        releaseEntries(found);
        return 0;
    }
    return runEntries(found, [&event](const Shortcut& s) {
        if (!s.value.isEmpty())
            return s.value;
        if (s.function.startsWith(QLatin1String("PTZ"), Qt::CaseInsensitive))
            return midi::trimmedFixed(event.value, 3);
        return QString();
    });
}

void ControlHub::pollGamepads()
{
    for (int i = 0; i < kPads; ++i) {
        gamepad::PadState state;
        gamepad::poll(i, state);
        const gamepad::PadState before = pads_[i];
        pads_[i] = state;
        if (!before.connected && !state.connected)
            continue;
        for (const gamepad::Event& event : gamepad::diff(i + 1, before, state))
            handleGamepad(event);
    }
}

void ControlHub::scheduleActivators()
{
    const ControlArea* area = engine_.area<ControlArea>();
    if (!area || area->activators().isEmpty() || activatorTimer_->isActive())
        return;
    activatorTimer_->start();
}

void ControlHub::activatorRefresh()
{
    lastSent_.clear();
    sendFeedback(activatorUpdate(true));
}

QList<ControlHub::Feedback> ControlHub::activatorUpdate(bool full)
{
    QList<Feedback> out;
    const ControlArea* area = engine_.area<ControlArea>();
    if (!area)
        return out;
    for (const ActivatorDef& rule : area->activators()) {
        if (rule.event == QLatin1String("None"))
            continue;
        double x = 0;
        if (rule.event != QLatin1String("Default")) {
            QString query = rule.event;
            if (activators::isInputEvent(rule.event) && !rule.input.isEmpty()) {
                int number = 0;
                if (rule.inputByNumber) {
                    bool ok = false;
                    number = rule.input.toInt(&ok, 10);
                    if (!ok)
                        number = 0;
                } else {
                    number = engine_.numberOf(QUuid(rule.input));
                }
                query = number > 0 ? query + u' ' + QString::number(number) : QString();
            }
            if (!query.isEmpty() && api_.actsQuery) {
                const QString answer = api_.actsQuery(engine_, query);
                if (answer.startsWith(QLatin1String("ACTS OK"))) {
                    bool ok = false;
                    const double v = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().toDouble(&ok);
                    x = ok ? v : 0.0;
                }
            }
        }
        const QStringList devices = rule.device.isEmpty() ? activatorDevices_ : QStringList{rule.device};
        for (const midi::Message& message :
             midi::activatorMessages(rule.control, rule.channel, rule.noteFrom, rule.noteTo, rule.type, x)) {
            for (const QString& device : devices) {
                const QString key = feedbackKey(device, message);
                if (!full) {
                    const auto it = lastSent_.constFind(key);
                    if (it != lastSent_.cend() && it.value() == message.value)
                        continue;
                }
                lastSent_.insert(key, message.value);
                out.append({device, message});
            }
        }
    }
    return out;
}

void ControlHub::sendFeedback(const QList<Feedback>& feedback)
{
    for (const Feedback& item : feedback)
        midi_->send(item.first, item.second);
}

FunctionResult ControlHub::ptzCommand(const QUuid& camera, const QString& function, double speed)
{
    return ptz_->command(camera, function, speed);
}

PtzPosition ControlHub::ptzPosition(const QUuid& camera)
{
    return ptz_->position(camera);
}

FunctionResult ControlHub::ptzMoveTo(const QUuid& camera, const PtzPosition& position)
{
    return ptz_->moveTo(camera, position);
}

} // namespace tolv::control

#include "moc_controlhub.cpp"
