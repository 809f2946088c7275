/*
 * Supplies input tiles and mixer strips with their AI audio parts. Two stateless adapters, Tiles
 * and Strips, pass each virtual call on to the static AiAudioUi function of the same name, so a
 * caller holding only the kit's interface runs the same code as a direct caller. The strip text
 * comes straight from the InputItem it is given, while the role menu looks its input up in the
 * engine and sends a change back as a named function call.
 */
#include "ui/control/aiaudioui.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/theme/callfunction.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace tolv::ui {

namespace {

class Tiles final : public AiAudioTiles {
public:
    void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) override
    {
        // The qualified name is needed: unqualified, the call would find this override and recurse
        // without end.
        AiAudioUi::appendRoleMenu(menu, parent, engine, key);
    }
    void attachTile(QWidget* tile, Engine& engine, const QUuid& key) override
    {
        AiAudioUi::attachTile(tile, engine, key);
    }
};

class Strips final : public AiAudioStrips {
public:
    QString stripText(const InputItem& input) const override { return AiAudioUi::stripText(input); }
    QColor accent() const override { return AiAudioUi::accent(); }
    void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input) override
    {
        AiAudioUi::fillRoleMenu(menu, engine, input);
    }
    QWidget* inputPage(Engine& engine, const QUuid& input, QWidget* parent) override
    {
        return AiAudioUi::inputPage(engine, input, parent);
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

QString AiAudioUi::stripText(const InputItem& input)
{
    if (!input.aiAudio)
        return QString();
    if (input.audioRole.kind == AudioRoleKind::None)
        return QCoreApplication::translate("tolv::ui::AiAudioUi", "AI: 역할 없음");
    // One decimal and no plus sign: a gain of -3.46 reads "AI -3.5 dB", one of 2 reads "AI 2.0
    // dB".
    return QStringLiteral("AI %1 dB").arg(double(input.aiLive.aiGainDb), 0, 'f', 1);
}

QColor AiAudioUi::accent()
{
    return QColor(0x8b, 0x6c, 0xf0);
}

void AiAudioUi::fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input)
{
    if (!menu)
        return;
    const InputItem* item = engine.input(input);
    QAction* ai = menu->addAction(QStringLiteral("AI"));
    ai->setCheckable(true);
    // An id the engine does not know leaves the entry unticked.
    ai->setChecked(item && item->aiAudio);
    const QString key = input.toString(QUuid::WithoutBraces);
    // Captures the id as text, not the item pointer, so an input removed while the menu is open
    // leaves nothing dangling here. The engine is held by reference and must outlive the menu.
    QObject::connect(ai, &QAction::triggered, menu, [&engine, key] {
        callFunction(engine, QStringLiteral("AudioAI"), key);
    });
}

QWidget* AiAudioUi::inputPage(Engine&, const QUuid&, QWidget* parent)
{
    return new QWidget(parent);
}

AiAudioStrips& AiAudioUi::strips()
{
    static Strips strips;
    return strips;
}

} // namespace tolv::ui
