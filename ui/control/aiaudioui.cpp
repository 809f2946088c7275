#include "ui/control/aiaudioui.h"

namespace tolv::ui {

namespace {

class Tiles final : public AiAudioTiles {
public:
    void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) override
    {
        AiAudioUi::appendRoleMenu(menu, parent, engine, key);
    }
    void attachTile(QWidget* tile, Engine& engine, const QUuid& key) override
    {
        AiAudioUi::attachTile(tile, engine, key);
    }
};

} // namespace

void AiAudioUi::appendRoleMenu(MenuSlot&, QWidget*, Engine&, const QUuid&) {}

void AiAudioUi::attachTile(QWidget*, Engine&, const QUuid&) {}

AiAudioTiles& AiAudioUi::tiles()
{
    static Tiles tiles;
    return tiles;
}

} // namespace tolv::ui
