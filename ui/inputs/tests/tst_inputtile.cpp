// The input tile and the strip offscreen: the size functions and geometry
// tables, hit testing, the strip colours, the tooltips, the calls each
// click sends (read back from the engine) and the strip's rebuild, wrap
// and filter rules.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "ui/inputs/categories.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/theme/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv;
using Tile = ui::InputTile;

namespace {

struct Rig {
    Rig() { engine.newProduction(); }

    // Replaces the production by inputs of these types and titles.
    QList<QUuid> load(const QList<std::pair<InputType, QString>>& inputs)
    {
        PresetData data = engine.presetData();
        data.inputs.clear();
        QList<QUuid> keys;
        for (const auto& [type, title] : inputs) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = type;
            item.title = title;
            data.inputs.append(item);
            keys.append(item.key);
        }
        data.preview = QUuid();
        data.active = QUuid();
        engine.loadPresetData(data, QString());
        return keys;
    }

    InputItem& item(const QUuid& key) { return *const_cast<InputItem*>(engine.input(key)); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    ui::PanelContext context{engine};
};

QString text(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

class InputTileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fonts::ensureBundled();
        theme::apply(*qApp);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("strip");
        QTest::addColumn<QSize>("widget");
        QTest::newRow("below the range") << 100 << 22 << QSize(230, 158);
        QTest::newRow("208") << 208 << 22 << QSize(230, 158);
        QTest::newRow("224") << 224 << 23 << QSize(247, 167);
        QTest::newRow("400") << 400 << 34 << QSize(434, 266);
        QTest::newRow("above the range") << 500 << 34 << QSize(434, 266);
    }
    void sizes()
    {
        QFETCH(int, asked);
        QFETCH(int, strip);
        QFETCH(QSize, widget);
        QCOMPARE(Tile::stripWidthFor(asked), strip);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        tile.setTileWidth(asked);
        QCOMPARE(tile.stripWidth(), strip);
        QCOMPARE(tile.size(), widget);
        QCOMPARE(Tile::tileHeightForWidth(300), 210);
    }

    void geometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        // W = 208: S = 22, T = 117, H = 158.
        QTest::newRow("208 go") << 208 << "go" << QRect(QPoint(114, 118), QPoint(146, 136));
        QTest::newRow("208 cut") << 208 << "cut" << QRect(QPoint(148, 118), QPoint(180, 136));
        QTest::newRow("208 loop") << 208 << "loop" << QRect(QPoint(182, 118), QPoint(205, 136));
        QTest::newRow("208 play") << 208 << "play" << QRect(QPoint(207, 118), QPoint(229, 136));
        QTest::newRow("208 audio") << 208 << "audio" << QRect(QPoint(114, 138), QPoint(180, 156));
        QTest::newRow("208 monitor") << 208 << "monitor" << QRect(QPoint(182, 138), QPoint(205, 156));
        QTest::newRow("208 settings") << 208 << "settings" << QRect(QPoint(207, 138), QPoint(229, 156));
        QTest::newRow("208 close") << 208 << "close" << QRect(QPoint(0, 138), QPoint(21, 157));
        QTest::newRow("208 body") << 208 << "body" << QRect(QPoint(0, 0), QPoint(229, 116));
        QTest::newRow("208 other name") << 208 << "volume" << QRect();
        // W = 400: S = 34, T = 225, H = 266, k = 400 / 208.
        QTest::newRow("400 go") << 400 << "go" << QRect(QPoint(211, 226), QPoint(273, 244));
        QTest::newRow("400 settings") << 400 << "settings" << QRect(QPoint(390, 246), QPoint(433, 264));
        QTest::newRow("400 close") << 400 << "close" << QRect(QPoint(0, 246), QPoint(33, 265));
        QTest::newRow("400 audio") << 400 << "audio" << QRect(QPoint(211, 246), QPoint(339, 264));
    }
    void geometry()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0], nullptr, width);
        QCOMPARE(tile.namedCellRect(name), expected);
    }

    void smallCellsAndMarks()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 1), QRect(QPoint(22, 118), QPoint(43, 136)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 2), QRect(QPoint(45, 118), QPoint(66, 136)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 8), QRect(QPoint(91, 138), QPoint(112, 156)));
        QCOMPARE(tile.cellRect(Tile::OverlayCell, 9), QRect());
        QCOMPARE(tile.meterRect(), QRect(QPoint(221, 3), QPoint(227, 113)));
        QCOMPARE(tile.categoryMarkRect(), QRect(QPoint(4, 121), QPoint(17, 134)));
        QCOMPARE(tile.cellRect(Tile::Hit(12)), QRect());
    }

    void hitTesting_data()
    {
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("hit");
        QTest::addColumn<int>("index");
        QTest::newRow("thumbnail") << false << QPoint(100, 50) << int(Tile::Body) << 0;
        QTest::newRow("strip") << false << QPoint(10, 130) << int(Tile::Body) << 0;
        QTest::newRow("close") << false << QPoint(10, 150) << int(Tile::Close) << 0;
        QTest::newRow("overlay 1") << false << QPoint(30, 125) << int(Tile::OverlayCell) << 1;
        QTest::newRow("overlay 6") << false << QPoint(50, 145) << int(Tile::OverlayCell) << 6;
        QTest::newRow("gap") << false << QPoint(44, 125) << int(Tile::None) << 0;
        QTest::newRow("go") << false << QPoint(120, 125) << int(Tile::GoCell) << 0;
        QTest::newRow("cut") << false << QPoint(160, 125) << int(Tile::CutCell) << 0;
        QTest::newRow("loop of a colour") << false << QPoint(190, 125) << int(Tile::None) << 0;
        QTest::newRow("audio") << false << QPoint(150, 145) << int(Tile::AudioCell) << 0;
        QTest::newRow("monitor") << false << QPoint(190, 145) << int(Tile::MonitorCell) << 0;
        QTest::newRow("settings") << false << QPoint(220, 145) << int(Tile::SettingsCell) << 0;
        QTest::newRow("basic overlay 6") << true << QPoint(50, 145) << int(Tile::None) << 0;
        QTest::newRow("basic overlay 1") << true << QPoint(30, 125) << int(Tile::OverlayCell) << 1;
        QTest::newRow("basic audio") << true << QPoint(150, 145) << int(Tile::None) << 0;
        QTest::newRow("basic monitor") << true << QPoint(190, 145) << int(Tile::MonitorCell) << 0;
        QTest::newRow("basic settings") << true << QPoint(220, 145) << int(Tile::None) << 0;
        QTest::newRow("basic go") << true << QPoint(120, 125) << int(Tile::GoCell) << 0;
    }
    void hitTesting()
    {
        QFETCH(bool, basic);
        QFETCH(QPoint, point);
        QFETCH(int, hit);
        QFETCH(int, index);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}});
        Tile tile(rig.context, keys[0]);
        tile.setBasicMode(basic);
        int got = -1;
        QCOMPARE(int(tile.hitTest(point, &got)), hit);
        QCOMPARE(got, index);
    }

    void playableAndCollapsed()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Video, "Clip"}});
        Tile tile(rig.context, keys[0]);
        QCOMPARE(tile.hitTest(QPoint(190, 125)), Tile::LoopCell);
        QCOMPARE(tile.hitTest(QPoint(220, 125)), Tile::PlayCell);
        tile.setBasicMode(true);
        QCOMPARE(tile.hitTest(QPoint(190, 125)), Tile::None);

        rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True");
        tile.syncCollapsed();
        QCOMPARE(tile.size(), QSize(26, 158));
        QCOMPARE(tile.hitTest(QPoint(3, 150)), Tile::Body);
        QCOMPARE(tile.hitTest(QPoint(30, 50)), Tile::None);
        QCOMPARE(tile.cellRect(Tile::Close), QRect());
        QCOMPARE(tile.toolTipAt(QPoint(5, 50)), QStringLiteral("1 Clip"));
        QSignalSpy settings(&tile, &Tile::settingsRequested);
        QTest::mouseDClick(&tile, Qt::LeftButton, {}, QPoint(5, 50));
        QCOMPARE(settings.count(), 0);
        QTest::mouseClick(&tile, Qt::RightButton, {}, QPoint(5, 50));
        tile.syncCollapsed();
        QVERIFY(!rig.engine.input(keys[0])->collapsed);
        QCOMPARE(tile.width(), 230);
    }

    void stripLook()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "C"}, {InputType::Colour, "D"}});
        rig.engine.dispatch("PreviewInput", text(keys[1]));
        rig.engine.dispatch("Cut", text(keys[0]));
        rig.engine.dispatch("PreviewInput", text(keys[1]));
        rig.engine.dispatch("SetInputProperty", text(keys[1]), "Category,3");
        rig.engine.dispatch("SetInputProperty", text(keys[2]), "Category,1");
        QCOMPARE(rig.engine.state().program, keys[0]);
        QCOMPARE(rig.engine.state().preview, keys[1]);
        Tile programme(rig.context, keys[0]);
        Tile preview(rig.context, keys[1]);
        Tile category(rig.context, keys[2]);
        Tile plain(rig.context, keys[3]);
        QCOMPARE(programme.stripLook().background, theme::program());
        QCOMPARE(programme.stripLook().text, theme::programText());
        QVERIFY(!programme.stripLook().mark.isValid());
        QCOMPARE(preview.stripLook().background, theme::preview());
        QCOMPARE(preview.stripLook().mark, QColor(25, 211, 255));
        QCOMPARE(category.stripLook().background, QColor(255, 210, 31));
        QCOMPARE(category.stripLook().text, QColor(11, 13, 15));
        QVERIFY(!category.stripLook().mark.isValid());
        QCOMPARE(plain.stripLook().background, theme::palette().strip);
        QCOMPARE(plain.stripLook().text, theme::palette().text);

        const QImage picture = category.grab().toImage();
        QCOMPARE(picture.pixelColor(2, 60), QColor(255, 210, 31));
        QCOMPARE(picture.pixelColor(100, 50), QColor(Qt::black));

        QCOMPARE(programme.stripTip(), QStringLiteral("PGM: 송출 중"));
        QCOMPARE(preview.stripTip(), QStringLiteral("PVW: 미리보기에 있음 · 카테고리: 그래픽"));
        rig.engine.dispatch("PreviewInput", text(keys[0]));
        QCOMPARE(programme.stripTip(), QStringLiteral("PGM: 송출 중"));
    }

    // A tile painted once and then changed paints what a new tile of the
    // same input paints, and the change shows.
    void repaintAfterChange_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        QTest::newRow("renamed") << 0 << "SetInputName" << "Another title";
        QTest::newRow("programme") << 0 << "Cut" << "";
        QTest::newRow("preview") << 0 << "PreviewInput" << "";
        QTest::newRow("category") << 0 << "SetInputProperty" << "Category,2";
        QTest::newRow("moved") << 0 << "MoveInput" << "3";
        QTest::newRow("collapsed") << 0 << "SetInputCollapsed" << "True";
        QTest::newRow("overlay on") << 0 << "OverlayInput1" << "";
        QTest::newRow("overlay preview") << 0 << "PreviewOverlayInput3" << "";
        QTest::newRow("loop") << 2 << "Loop" << "";
        QTest::newRow("muted") << 2 << "Audio" << "";
        QTest::newRow("basic mode") << 0 << "basic" << "";
        QTest::newRow("wider") << 0 << "width" << "320";
    }

    void repaintAfterChange()
    {
        QFETCH(int, input);
        QFETCH(QString, function);
        QFETCH(QString, value);
        Rig rig;
        const QList<QUuid> keys = rig.load(
            {{InputType::Colour, "One"}, {InputType::Colour, "Two"}, {InputType::Video, "Clip"}});
        rig.item(keys[2]).hasAudio = true;
        const QUuid key = keys[input];
        Tile tile(rig.context, key);
        const QImage before = tile.grab().toImage();
        Tile fresh(rig.context, key);
        const auto apply = [&](Tile& t) {
            if (function == QLatin1String("basic"))
                t.setBasicMode(true);
            else if (function == QLatin1String("width"))
                t.setTileWidth(value.toInt());
            t.syncCollapsed();
        };
        if (function != QLatin1String("basic") && function != QLatin1String("width"))
            QVERIFY(rig.engine.dispatch(function, text(key), value).ok);
        apply(tile);
        const QImage after = tile.grab().toImage();
        Tile expected(rig.context, key);
        apply(expected);
        QCOMPARE(after, expected.grab().toImage());
        QVERIFY(after != before);
    }

    void tooltips()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Red"}, {InputType::AudioInput, "Mic"}});
        Tile tile(rig.context, keys[0]);
        QCOMPARE(tile.toolTipAt(QPoint(100, 50)),
                 QStringLiteral("1 Red\n클릭 = Preview, 더블클릭 = 입력 설정, 끌어서 다른 입력 위에 놓기 = 순서 이동, 제목 오른쪽 클릭 = 접기"));
        QCOMPARE(tile.toolTipAt(QPoint(10, 150)), QStringLiteral("입력 닫기 (실행 취소 가능)"));
        QCOMPARE(tile.toolTipAt(QPoint(30, 125)),
                 QStringLiteral("오버레이 1: 클릭 = 켜기/끄기, 오른쪽 클릭 = Preview에서 먼저 확인"));
        QCOMPARE(tile.toolTipAt(QPoint(120, 125)), QStringLiteral("GO: RovodAvur"));
        QCOMPARE(tile.toolTipAt(QPoint(160, 125)), QStringLiteral("컷: 이 입력을 즉시 송출"));
        QCOMPARE(tile.toolTipAt(QPoint(150, 145)), QStringLiteral("이 입력 오디오 켜기/끄기 (오디오가 없는 입력)"));
        QCOMPARE(tile.toolTipAt(QPoint(190, 145)), QStringLiteral("큰 미리보기 창 열기/닫기"));
        QCOMPARE(tile.toolTipAt(QPoint(220, 145)), QStringLiteral("입력 설정"));
        rig.engine.dispatch("SetInputProperty", text(keys[0]), "Category,4");
        QCOMPARE(tile.toolTipAt(QPoint(220, 145)), QStringLiteral("입력 설정 (카테고리: 자막)"));
        QCOMPARE(tile.tooltipFor(Tile::None), QString());

        rig.item(keys[1]).hasAudio = true;
        Tile mic(rig.context, keys[1]);
        QVERIFY(mic.busCells());
        QCOMPARE(mic.toolTipAt(QPoint(30, 125)), QStringLiteral("M (마스터)로 보내기: 클릭 = 켜기/끄기"));
        QCOMPARE(mic.toolTipAt(QPoint(50, 125)),
                 QStringLiteral("버스 A: 쓰지 않는 버스 (설정 > 오디오 출력에서 켜면 보낼 수 있음)"));
        QCOMPARE(mic.toolTipAt(QPoint(150, 145)), QStringLiteral("이 입력 오디오 켜기/끄기"));
    }

    void clicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("value");
        QTest::newRow("thumbnail") << int(Qt::LeftButton) << QPoint(100, 50) << "PreviewInput" << "";
        QTest::newRow("overlay 1") << int(Qt::LeftButton) << QPoint(30, 125) << "OverlayInput1" << "";
        QTest::newRow("overlay 6 right") << int(Qt::RightButton) << QPoint(50, 145) << "PreviewOverlayInput6" << "";
        QTest::newRow("cut") << int(Qt::LeftButton) << QPoint(160, 125) << "Cut" << "";
        QTest::newRow("monitor") << int(Qt::LeftButton) << QPoint(190, 145) << "InputPreviewShowHide" << "";
        QTest::newRow("strip right") << int(Qt::RightButton) << QPoint(10, 60) << "SetInputCollapsed" << "True";
        QTest::newRow("close right") << int(Qt::RightButton) << QPoint(10, 150) << "SetInputCollapsed" << "True";
        QTest::newRow("close") << int(Qt::LeftButton) << QPoint(10, 150) << "RemoveInput" << "";
        QTest::newRow("go") << int(Qt::LeftButton) << QPoint(120, 125) << "RovodAvur" << "";
    }
    void clicks()
    {
        QFETCH(int, button);
        QFETCH(QPoint, point);
        QFETCH(QString, function);
        QFETCH(QString, value);
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Colour, "B"}});
        auto* tile = new Tile(rig.context, keys[1]);
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        QTest::mouseClick(tile, Qt::MouseButton(button), {}, point);
        QVERIFY(!executed.isEmpty());
        const auto call = executed.first().at(0).value<FunctionCall>();
        QCOMPARE(call.function, function);
        QCOMPARE(call.input, text(keys[1]));
        QCOMPARE(call.value, value);
        QCOMPARE(call.origin, Origin::Operator);
        delete tile;
    }

    void clicksThatSendNothing()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::AudioInput, "Mic"}});
        rig.item(keys[1]).hasAudio = true;
        Tile colour(rig.context, keys[0]);
        Tile mic(rig.context, keys[1]);
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(150, 145));  // audio without audio
        QTest::mouseClick(&colour, Qt::MiddleButton, {}, QPoint(160, 125));
        QTest::mouseClick(&mic, Qt::LeftButton, {}, QPoint(50, 125));  // bus A not in use
        colour.setBasicMode(true);
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(50, 145));
        QCOMPARE(executed.count(), 0);
        QTest::mouseClick(&mic, Qt::LeftButton, {}, QPoint(30, 125));
        QCOMPARE(executed.count(), 1);
        QCOMPARE(executed.first().at(0).value<FunctionCall>().function, QStringLiteral("AudioBus"));
        QCOMPARE(executed.first().at(0).value<FunctionCall>().value, QStringLiteral("M"));

        QSignalSpy settings(&colour, &Tile::settingsRequested);
        colour.setBasicMode(false);
        QTest::mouseClick(&colour, Qt::LeftButton, {}, QPoint(220, 145));
        QTest::mouseDClick(&colour, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(settings.count(), 2);
    }

    void menusAndDrag()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "A"}, {InputType::Video, "Clip"}, {InputType::Colour, "C"}});
        Tile tile(rig.context, keys[1]);
        std::unique_ptr<QMenu> cog(tile.createCogMenu());
        const QList<QAction*> entries = cog->actions();
        QCOMPARE(entries.at(0)->text(), QStringLiteral("가상 입력 만들기"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("스냅샷 만들기"));
        QMenu* move = entries.at(2)->menu();
        QVERIFY(move);
        QCOMPARE(move->actions().size(), 3);
        QVERIFY(move->actions().at(1)->isChecked() && !move->actions().at(1)->isEnabled());
        QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
        move->actions().at(2)->trigger();
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("MoveInput"));
        QCOMPARE(executed.last().at(0).value<FunctionCall>().value, QStringLiteral("3"));

        rig.item(keys[1]).rate = 1.0004;
        std::unique_ptr<QMenu> speed(tile.createInputMenu());
        QVERIFY(speed);
        const QList<QAction*> rates = speed->actions().mid(2);
        QCOMPARE(rates.size(), 6);
        QCOMPARE(rates.at(1)->text(), QStringLiteral("0.5 x"));
        QVERIFY(rates.at(3)->isChecked() && !rates.at(1)->isChecked());
        rates.at(1)->trigger();
        QCOMPARE(executed.last().at(0).value<FunctionCall>().function, QStringLiteral("SetRate"));
        QCOMPARE(executed.last().at(0).value<FunctionCall>().value, QStringLiteral("0.50"));
        Tile colour(rig.context, keys[0]);
        QVERIFY(!colour.createInputMenu());

        std::unique_ptr<QMimeData> data(tile.dragData());
        QCOMPARE(data->data(Tile::kKeyMime), text(keys[1]).toLatin1());
        QCOMPARE(tile.dragPicture().size(), QSize(160, 81));
    }

    void stripRebuildAndLayout()
    {
        Rig rig;
        const QList<QUuid> keys = rig.load({{InputType::Colour, "Camera 1"}, {InputType::Colour, "Logo"}, {InputType::Colour, "Clip"}});
        ui::InputBar bar(rig.context);
        bar.resize(500, 400);
        bar.show();
        QList<ui::InputTile*> tiles = bar.tiles();
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0]->pos(), QPoint(2, 2));
        QCOMPARE(tiles[1]->pos(), QPoint(236, 2));
        QCOMPARE(tiles[2]->pos(), QPoint(2, 165));
        QCOMPARE(bar.widget()->height(), 400);
        QCOMPARE(bar.tileAt(QPoint(240, 10)), tiles[1]);
        QCOMPARE(bar.tileAt(QPoint(234, 10)), nullptr);

        rig.engine.dispatch("AddInput", QString(), "Colour");
        QCOMPARE(bar.tiles().size(), 4);
        QCOMPARE(bar.tiles().mid(0, 3), tiles);
        rig.engine.dispatch("RemoveInput", text(keys[1]));
        QCOMPARE(bar.tiles().size(), 3);
        QVERIFY(!bar.tiles().contains(tiles[1]));
        QVERIFY(tiles[1]->isHidden());
        QCOMPARE(bar.tiles().at(1), tiles[2]);
        QCOMPARE(tiles[2]->pos(), QPoint(236, 2));

        bar.setSearch("cam");
        QVERIFY(tiles[0]->isVisibleTo(&bar) && !tiles[2]->isVisibleTo(&bar));
        bar.setSearch(QString());
        rig.engine.dispatch("SetInputProperty", text(keys[2]), "Category,3");
        bar.setCategoryFilter(3);
        QVERIFY(!tiles[0]->isVisibleTo(&bar) && tiles[2]->isVisibleTo(&bar));
        QCOMPARE(tiles[2]->pos(), QPoint(2, 2));
        bar.setCategoryFilter(5);
        QCOMPARE(bar.widget()->height(), bar.viewport()->height());
        bar.setCategoryFilter(0);

        rig.engine.dispatch("SetInputCollapsed", text(keys[0]), "True");
        QCOMPARE(tiles[0]->width(), 26);
        QCOMPARE(tiles[2]->pos(), QPoint(32, 2));

        bar.resize(200, 400);
        QCOMPARE(tiles[0]->pos(), QPoint(2, 2));
        QCOMPARE(tiles[2]->pos(), QPoint(2, 165));

        bar.setHighlight(tiles[2]);
        QVERIFY(tiles[2]->dropHighlight());
        bar.setHighlight(nullptr);
        QVERIFY(!tiles[2]->dropHighlight());

        bar.setTileWidth(400);
        QCOMPARE(tiles[2]->size(), QSize(434, 266));
        bar.setBasicMode(true);
        QVERIFY(tiles[2]->basicMode());
    }
};

QTEST_MAIN(InputTileTest)
#include "tst_inputtile.moc"
