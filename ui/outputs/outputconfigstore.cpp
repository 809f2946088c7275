/*
 * Writes the output configuration to the settings store and passes a window's part of it to the
 * engine and then to the stored copy.
 */
#include "ui/outputs/outputconfigstore.h"

#include "engine/engine.h"
#include "engine/preset/presetoutputs.h"
#include "engine/settings/settings.h"

#include <QSettings>

namespace tolv::ui {

OutputConfig::SecretKeeper operatorsKeeper(const OutputConfig::SecretNaming& naming)
{
    OutputConfig::SecretKeeper keeper = OutputConfig::storeKeeper(naming);
    // The store's own keep function is captured before keep is replaced, so the call inside
    // reaches it and not this lambda.
    keeper.keep = [store = keeper.keep](const QString& name, const QString& secret, const QString& address,
                                        bool held) {
        if (preset::isCallersOutputSecret(name, secret))
            return QString();
        return store(name, secret, address, held);
    };
    return keeper;
}

void saveOutputConfig(const OutputConfig& config)
{
    QSettings store;
    store.setValue(QStringLiteral("outputs/config"), config.toJson(operatorsKeeper(OutputConfig::SecretNaming())));
    store.sync();
}

void storeOutputPart(Engine& engine, const std::function<void(OutputConfig&)>& replacePart)
{
    OutputConfig running = engine.settings().outputs.config;
    replacePart(running);
    engine.setOutputConfig(running);
    OutputConfig stored = Settings::load().outputs.config;
    // The part goes into a new load, not into running, so values that only the engine holds are
    // not stored.
    replacePart(stored);
    saveOutputConfig(stored);
}

} // namespace tolv::ui
