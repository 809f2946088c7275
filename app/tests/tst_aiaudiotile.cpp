// The AI audio overlay on a real input tile, as start-up provides it
// (provideWindowServices): the badge and the compact role box of an
// audio-file input placed over the picture for the tile's sizes, gone while
// the input is collapsed and back when it is expanded, and the tile's
// context menu ending with the role submenu.
#include "app/areas.h"
#include "app/panels.h"
#include "audio/aiaudioconfig.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

class AiAudioTileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fonts::ensureBundled();
        theme::apply(*qApp);
        app::installStandardAreas();
    }
    void overlayOnTheTile_data();
    void overlayOnTheTile();
    void audioSettingsPageHoldsTheGroup();
};

void AiAudioTileTest::overlayOnTheTile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("boxLeft"); // right of the strip
    QTest::newRow("400") << 400 << 107;
    QTest::newRow("208") << 208 << 11;
}

void AiAudioTileTest::overlayOnTheTile()
{
    QFETCH(int, width);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("opening.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    Engine engine(std::make_shared<ManualClock>(1000));
    engine.newProduction();
    ui::PanelContext context(engine);
    app::provideWindowServices(context);
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + file.fileName()).success);
    const QUuid key = engine.lastAddedKey();
    const QString input = key.toString(QUuid::WithoutBraces);
    QVERIFY(engine.dispatch(QStringLiteral("AudioAIOn"), input).success);
    QVERIFY(engine.dispatch(QStringLiteral("SetAudioRole"), input, QStringLiteral("BGM:opening")).success);

    ui::InputTile tile(context, key, nullptr, width);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    auto* badge = tile.findChild<QWidget*>(QStringLiteral("aiTileBadge"));
    auto* roles = tile.findChild<QWidget*>(QStringLiteral("aiTileRoles"));
    QVERIFY(badge && roles);
    QVERIFY(badge->isVisible());
    QVERIFY(roles->isVisible());
    const int s = tile.stripWidth();
    QCOMPARE(badge->pos(), QPoint(s + 4, 4));
    QFETCH(int, boxLeft);
    QCOMPARE(roles->geometry(), QRect(s + boxLeft, (tile.thumbHeight() - 44) / 2 + 4, 176, 44));
    QCOMPARE(roles->findChild<QComboBox*>(QStringLiteral("aiBgmRole"))->currentText(), QStringLiteral("개회음악"));

    QVERIFY(engine.dispatch(QStringLiteral("SetInputCollapsed"), input, QStringLiteral("True")).success);
    QVERIFY(!badge->isVisible()); // the engine's signal
    tile.syncCollapsed(); // as the input strip does
    QVERIFY(tile.collapsed());
    QVERIFY(!badge->isVisible());
    QVERIFY(!roles->isVisible());
    QVERIFY(engine.dispatch(QStringLiteral("SetInputCollapsed"), input, QStringLiteral("False")).success);
    tile.syncCollapsed(); // the tile's Resize brings them back
    QVERIFY(!tile.collapsed());
    QVERIFY(badge->isVisible());
    QVERIFY(roles->isVisible());
    QCOMPARE(roles->geometry().left(), s + boxLeft);

    std::unique_ptr<QMenu> menu(tile.createInputMenu());
    QVERIFY(menu);
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("오디오 역할 · AI"));
}

// The settings window's audio page carries the AI audio group: it loads
// "audio/ai" with the page and writes it back on apply.
void AiAudioTileTest::audioSettingsPageHoldsTheGroup()
{
    Engine engine(std::make_shared<ManualClock>(1000));
    QDialog window;
    const ui::SettingsPage page = app::standardSettingsPageParts().audio(engine, window);
    std::unique_ptr<QWidget> owner(page.widget);
    auto* group = page.widget->findChild<QGroupBox*>(QStringLiteral("aiAudioGroup"));
    QVERIFY(group);
    Settings stored;
    stored.audio.ai = QStringLiteral(R"({"targetLufs":-23,"automix":true,"bgm":[{"id":"jazz","name":"Jazz"}]})");
    page.load(stored);
    QCOMPARE(group->findChild<QSpinBox*>(QStringLiteral("aiTargetLufs"))->value(), -23);
    Settings result;
    page.apply(result);
    const AiAudioConfig config = AiAudioConfig::fromJson(result.audio.ai);
    QCOMPARE(config.targetLufs, -23.0);
    QVERIFY(config.automix);
    QCOMPARE(config.bgm.size(), 1);
    QCOMPARE(config.bgm.at(0).displayName(), QStringLiteral("Jazz"));
}

QTEST_MAIN(AiAudioTileTest)
#include "tst_aiaudiotile.moc"
