#include "audio/outputaudiofunctions.h"

#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/functiontable.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace tolv {

namespace {

// Oldest first. A QPointer turns null when its engine is destroyed, so a
// temporary engine (a new production, the list of function names) leaves no
// dangling entry behind.
QList<QPointer<Engine>>& enginesList()
{
    static QList<QPointer<Engine>> engines;
    return engines;
}

} // namespace

Engine* audio2Engine()
{
    const QList<QPointer<Engine>>& engines = enginesList();
    for (auto it = engines.crbegin(); it != engines.crend(); ++it) {
        if (!it->isNull())
            return it->data();
    }
    return nullptr;
}

namespace audio {

void registerAudio2Functions(FunctionTable& table, Engine& engine)
{
    // The list is the GUI thread's. An engine made on another thread (the
    // function catalogue's list of names is built off the GUI thread with a
    // throw-away engine) stays out of it: its entry would change the list
    // while the GUI thread changes or reads it, and hand windows an engine
    // that thread destroys.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || engine.thread() == app->thread()) {
        QList<QPointer<Engine>>& engines = enginesList();
        engines.removeIf([](const QPointer<Engine>& entry) { return entry.isNull(); });
        engines.append(QPointer<Engine>(&engine));
    }

    Engine* const target = &engine;
    table.add(FunctionGroup::AudioBuses, QStringLiteral("SetOutputAudioProperty"), [target](const FunctionCall& call) {
        OutputConfig config = target->settings().outputs.config;
        const FunctionResult result = editOutputAudio(call.value, &config);
        if (result.ok)
            target->setOutputConfig(config);
        return result;
    });
}

} // namespace audio
} // namespace tolv
