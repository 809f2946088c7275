// The main window's screen grabs, offscreen over the desk's fake
// compositor: the pictures of grabSettings (and what TOLV_GRAB_ONLY leaves
// out), the colour input a production without inputs gets, and the two
// rounds of grabNetwork.
#include "engine/engine.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/kit/panels.h"
#include "ui/settings/settingsdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"
#include "video/videoarea.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

QStringList pictures(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// The production emptied of its inputs.
void emptyProduction(Engine& engine)
{
    PresetData data = engine.presetData();
    data.inputs.clear();
    data.preview = QUuid();
    data.active = QUuid();
    engine.loadPresetData(data, QString());
}

} // namespace

class GrabsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
        // The video pages' sample sets layers and positions.
        installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
                          return std::make_unique<youtube::OverlayStatusArea>(context);
                      },
                      [](AreaContext& context) -> std::unique_ptr<Area> {
                          return std::make_unique<video::VideoArea>(context);
                      }});
        QVERIFY(ui::installPanels({ui::categoryBarPanelKind(), ui::inputBarPanelKind()}).isEmpty());
    }
    void cleanup() { qunsetenv("TOLV_GRAB_ONLY"); }

    // Every settings page, the dialogs, the safe areas and the picker's
    // pages; an empty production gets its colour input before the tiles'
    // menus are taken.
    void settingsPictures()
    {
        test::DeskRig rig;
        emptyProduction(rig.engine);
        ui::MainWindow main(rig.context);
        main.interactive = false;
        QTemporaryDir out;
        const QString folder = out.filePath(QStringLiteral("shots/new"));
        main.grabSettings(folder);

        const QStringList made = pictures(folder);
        const int pages = int(ui::SettingsDialog::tabNames().size());
        QCOMPARE(pages, 19);
        for (int i = 1; i <= pages; ++i)
            QVERIFY2(made.contains(QStringLiteral("settings_%1.png").arg(i, 2, 10, QLatin1Char('0'))), qPrintable(made.join(' ')));
        QVERIFY(!made.contains(QStringLiteral("settings_20.png")));
        for (const char* name : {"overlay_settings.png", "missing_files.png", "shortcut_dialog.png", "function_picker.png",
                                 "statistics.png", "safearea_GRID_3.png", "safearea_SMPTE-EBU_with_4x3.png",
                                 "safearea_Vertical_9x16.png", "input_select_video.png", "input_select_camera.png",
                                 "input_select_colour.png", "input_select_audio_input.png", "input_select_list_pending.png",
                                 "input_select_instant_replay.png", "menu_cog_1.png"})
            QVERIFY2(made.contains(QLatin1String(name)), name);
        // No audio engine was handed over; the colour input has no input menu.
        QVERIFY(!made.contains(QStringLiteral("audio_engine.png")));
        QVERIFY(!made.contains(QStringLiteral("menu_video.png")));

        // The pictures are the windows: the overlay dialog's at its size,
        // the grid's over the preview monitor.
        QVERIFY(!QImage(QDir(folder).filePath(QStringLiteral("overlay_settings.png"))).isNull());
        const QImage grid(QDir(folder).filePath(QStringLiteral("safearea_GRID_3.png")));
        QCOMPARE(grid.size(), main.previewMonitor()->size());
        QCOMPARE(main.previewMonitor()->safeArea(), QStringLiteral("None"));

        // The colour input, then the video pages' sample: the test card,
        // the pink colour and the dark colour showing both as layers.
        const QList<InputItem>& inputs = rig.engine.state().inputs;
        QCOMPARE(inputs.size(), 4);
        QCOMPARE(inputs.first().type, InputType::Colour);
        QCOMPARE(inputs.first().colour, QColor(0x20, 0x60, 0xc0));
        QCOMPARE(inputs.at(1).type, InputType::Image);
        QCOMPARE(inputs.at(3).colour, QColor(0x20, 0x28, 0x30));
        QCOMPARE(inputs.at(3).video.layers.at(0).input, inputs.at(1).key);
        QCOMPARE(inputs.at(3).video.layers.at(1).input, inputs.at(2).key);
        QCOMPARE(inputs.at(3).video.layers.at(1).position.zoomX, 0.4);
        QVERIFY(inputs.at(3).video.layers.at(1).position.border);
        QCOMPARE(rig.engine.state().program, inputs.at(3).key);
        const QImage card(QDir(folder).filePath(QStringLiteral("video_testcard.png")));
        QCOMPARE(card.size(), QSize(1280, 720));
        QCOMPARE(card.pixelColor(10, 10), QColor(0x1e, 0xa0, 0x3c));
        QCOMPARE(card.pixelColor(250, 200), QColor(0xc0, 0xc0, 0xc0));
        QCOMPARE(card.pixelColor(1040, 200), QColor(0x00, 0x00, 0xc0));
        for (const char* page : {"colour_adjust", "colour_key", "colour_correction", "effects", "position", "layers"}) {
            const QString name = QStringLiteral("input_settings_%1.png").arg(QLatin1String(page));
            QVERIFY2(made.contains(name), qPrintable(name));
        }
        QVERIFY(ui::InputSettingsDialog::openWindows().isEmpty() || !ui::InputSettingsDialog::openWindows().first()->isVisible());
    }

    // TOLV_GRAB_ONLY "call" and "titles": only those windows (without the
    // titles area the title windows are the add-input pages alone; the call
    // windows without the calls area are the add-input pages and the
    // settings page), and the production stays.
    void onlyOneGroup_data()
    {
        QTest::addColumn<QString>("only");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("call") << "call"
                              << QStringList{"input_select_call.png",      "input_select_call_advanced.png",
                                             "input_select_call_connect.png", "remote_form_camera.png",
                                             "remote_form_phonescreen.png", "remote_form_screen.png",
                                             "settings_call_page.png",      "settings_devices_page.png"};
        QTest::newRow("titles") << "titles"
                                << QStringList{"input_select_colour.png",       "input_select_desktop.png",
                                               "input_select_image_sequence.png", "input_select_list.png",
                                               "input_select_ndi_omt.png",      "input_select_photos.png",
                                               "input_select_powerpoint.png",   "input_select_stream.png",
                                               "input_select_title.png",        "input_select_video_delay.png",
                                               "input_select_web_browser.png"};
    }
    void onlyOneGroup()
    {
        QFETCH(QString, only);
        QFETCH(QStringList, expected);
        qputenv("TOLV_GRAB_ONLY", only.toUtf8());
        test::DeskRig rig;
        emptyProduction(rig.engine);
        ui::MainWindow main(rig.context);
        QTemporaryDir out;
        main.grabSettings(out.path());
        QCOMPARE(pictures(out.path()), expected);
        QVERIFY(rig.engine.state().inputs.isEmpty());
    }

    // The status bar, its right end (the whole bar when it is narrower
    // than 1100 pixels) and the window at once; the network window and the
    // status bar again when the 12 s have passed.
    void networkPictures_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rightEnd");
        QTest::newRow("first size") << 1600 << 1100;
        QTest::newRow("narrowest") << 1000 << 1000;
    }
    void networkPictures()
    {
        QFETCH(int, width);
        QFETCH(int, rightEnd);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        main.resize(width, 900);
        QTemporaryDir out;
        main.grabNetwork(out.path());
        QCOMPARE(pictures(out.path()), (QStringList{"main.png", "statusbar.png", "statusbar_right.png"}));
        const auto sizeOf = [&](const char* name) { return QImage(QDir(out.path()).filePath(QLatin1String(name))).size(); };
        QCOMPARE(sizeOf("main.png"), QSize(width, 900));
        QCOMPARE(sizeOf("statusbar.png"), QSize(width, 22));
        QCOMPARE(sizeOf("statusbar_right.png"), QSize(rightEnd, 22));
        QVERIFY(main.networkGrabTimer().isActive());
        QCOMPARE(main.networkGrabTimer().interval(), 12000);
        QVERIFY(main.networkGrabTimer().isSingleShot());

        QVERIFY(QMetaObject::invokeMethod(&main.networkGrabTimer(), "timeout"));
        QCOMPARE(pictures(out.path()),
                 (QStringList{"main.png", "network.png", "statusbar.png", "statusbar_2.png", "statusbar_right.png"}));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(GrabsTest)
#include "tst_grabs.moc"
