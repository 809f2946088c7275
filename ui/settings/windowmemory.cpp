#include "ui/settings/windowmemory.h"

#include "ui/theme/windowservices.h"

namespace tolv::ui {

namespace {

class Memory final : public WindowMemory {
public:
    void track(QWidget* window, const QString& key) const override { windowmemory::track(window, key); }
};

} // namespace

void windowmemory::install() {}

void windowmemory::track(QWidget*, const QString&) {}

WindowMemory& windowmemory::service()
{
    static Memory memory;
    return memory;
}

bool shellsettings::applyProcessPriority(const QString&)
{
    return false;
}

} // namespace tolv::ui
