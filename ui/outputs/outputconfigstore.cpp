#include "ui/outputs/outputconfigstore.h"

#include "engine/engine.h"
#include "engine/settings/settings.h"

#include <QSettings>

namespace tolv::ui {

void saveOutputConfig(const OutputConfig& config)
{
    QSettings store;
    store.setValue(QStringLiteral("outputs/config"), config.toJson());
    store.sync();
}

void storeOutputPart(Engine& engine, const std::function<void(OutputConfig&)>& replacePart)
{
    OutputConfig running = engine.settings().outputs.config;
    replacePart(running);
    engine.setOutputConfig(running);
    OutputConfig stored = Settings::load().outputs.config;
    replacePart(stored);
    saveOutputConfig(stored);
}

} // namespace tolv::ui
