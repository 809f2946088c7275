// The start-up as a whole: the order in which it builds the services and
// shuts them down, the settings folder, the adapters (the extras' title
// template look-up among them), the add-input forms other window folders
// register and the window services it provides.
#include "api/apiserver.h"
#include "api/tcpserver.h"
#include "app/adapters.h"
#include "app/panels.h"
#include "app/settingslocation.h"
#include "app/startup.h"
#include "control/ptzmanager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "graphics/catalogue.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "news/backdrops/graphicbackdrops.h"
#include "render/renderengine.h"
#include "titles/titlelibrary.h"
#include "titles/titletemplate.h"
#include "ui/call/callui.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/panelcontext.h"
#include "ui/shell/mainwindow.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace tolv;

class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // The identity main gives the application object.
        QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        // Log, secrets and stores of this process go to the temporary folder.
        qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (home_.path() + "/run").toUtf8());
        QDir().mkpath(home_.path() + "/run");
        QFile::setPermissions(home_.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void buildAndShutdownInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("listening");
        QTest::newRow("no api") << QStringList{"--no-api", "--new-instance"} << QStringList{} << false;
        QTest::newRow("benchmark") << QStringList{"--no-api", "--bench", "1"} << QStringList{}
                                   << false;
        QTest::newRow("api on loopback, test guest")
            << QStringList{"--api-bind", "127.0.0.1", "--api-port", "0", "--tcp-port", "0", "--new-instance"}
            << QStringList{"TOLV_CALL_TEST_GUEST", "1"} << true;
    }
    void buildAndShutdownInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(bool, listening);
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZEVO_SETTINGS_DIR"), home_.path() + "/settings");
        for (int i = 0; i + 1 < environment.size(); i += 2)
            env.insert(environment[i], environment[i + 1]);

        app::Startup startup(*qApp, QStringList{"zevo"} + arguments, env);
        QCOMPARE(startup.prepare(), std::optional<int>());
        startup.build();
        QCOMPARE(startup.httpApi()->port() != 0, listening);
        // The run's settings carry the port the system chose for port 0.
        if (listening)
            QCOMPARE(startup.engine()->settings().api.port, int(startup.httpApi()->port()));
        QCOMPARE(startup.tcpApi()->isListening(), listening);
        // Headless the main window is built but not shown.
        QVERIFY(!startup.mainWindow()->isVisible());
        QCOMPARE(startup.mainWindow()->windowTitle(), "ZEVO " + Settings::appVersion());
        QVERIFY(!startup.mainWindow()->lastStatusMessage().isEmpty());
        // A new production: two Blank inputs, the second in preview; a
        // benchmark run starts with none and builds its own.
        const SwitcherState& state = startup.engine()->state();
        if (arguments.contains("--bench")) {
            QVERIFY(state.inputs.isEmpty());
        } else {
            QCOMPARE(state.inputs.size(), 2);
            QCOMPARE(state.inputs.at(0).type, InputType::Blank);
            QCOMPARE(state.inputs.at(1).type, InputType::Blank);
            QCOMPARE(state.preview, state.inputs.at(1).key);
            QVERIFY(startup.engine()->hasPlaceholders());
        }
        startup.launch();
        QVERIFY(startup.renderEngine()->isArmed());
        // The extras make title inputs from the titles' templates.
        const FunctionResult title = startup.engine()->dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("title|"));
        QVERIFY2(title.ok, qPrintable(title.message));
        // The main window's call menu hands a remote camera input to the
        // remote sources' menu.
        InputItem remote;
        remote.key = QUuid::createUuid();
        remote.type = InputType::VideoCall;
        remote.call.remote = QStringLiteral("Camera");
        ui::MenuSlot remoteMenu;
        QVERIFY(ui::callui::inputMenus().inputMenu(nullptr, *startup.engine(), remote, remoteMenu));
        QCOMPARE(remoteMenu->actions().value(0)->text(), QCoreApplication::translate("RemoteUi", "QR 크게 보기"));
        remoteMenu.reset();

        QStringList expected{"settings location", "log", "command line", "update session", "settings",
                             "feature areas", "update check", "news defaults", "engine", "media cache", "compositor",
                             "render engine", "audio engine", "media manager", "ndi", "input source manager",
                             "news layers", "layout layers", "recorder", "media libraries", "output frames",
                             "output manager", "recording router", "replay manager", "web engine", "call service",
                             "comment service", "ticker sources"};
        if (!environment.isEmpty())
            expected << "test guest handler";
        expected << "http api server" << "tcp api server" << "script runner" << "settings' scripts and activators"
                 << "control hub" << "web controller" << "vision service" << "ptz adapter" << "ai camera manager"
                 << "live pen web";
        if (listening)
            expected << "api start";
        const bool bench = arguments.contains("--bench");
        expected << "main window";
        if (!bench)
            expected << "new production";
        expected << "show window" << "status message" << "frame clock" << "release file-open queue";
        if (bench) {
            expected << "render benchmark";
            QVERIFY(startup.bench());
        }
        QCOMPARE(startup.steps(), expected);

        // A graphic backdrop job still painting when the program quits.
        static int jobs = 0;
        bool pending = false;
        news::graphicBackdrop(graphics::defaults(), QSize(1920 + jobs++, 1080), &pending);
        QVERIFY(pending);

        const int before = startup.steps().size();
        QCOMPARE(startup.shutdown(0), 0);
        QCOMPARE(news::graphicBackdropsPending(), 0);
        const QStringList shutdownSteps = startup.steps().mid(before);
        // The frame clock stops before anything else does.
        QStringList expectedShutdown{"stop frame clock", "clear file-open queue handler", "stop recordings"};
        if (bench)
            expectedShutdown << "delete benchmark";
        expectedShutdown << QStringList{
            "destroy main window", "clear recording and output control", "stop scripts",
            "clear replay control, script runner and control devices", "finish pending update",
            "media output shutting down", "destroy live pen web", "destroy ai camera manager",
            "destroy vision service", "destroy web controller", "destroy control hub", "destroy script runner",
            "destroy tcp api server", "destroy http api server", "stop network thread", "destroy ticker sources", "destroy comment service", "destroy call service",
            "destroy replay manager", "destroy output manager", "destroy output frames", "destroy recorder",
            "destroy layout layers", "destroy news layers", "destroy input source manager",
            "destroy media manager", "destroy audio engine", "destroy render engine", "destroy compositor",
            "wait for graphic backdrops", "destroy media cache", "destroy engine", "destroy instance guard"};
        QCOMPARE(shutdownSteps, expectedShutdown);
        QCOMPARE(startup.engine(), nullptr);
    }

    void apiStatusTexts()
    {
        QCOMPARE(app::httpApiStatus(true, true, 8123, 0, QString()), QStringLiteral("API: http://127.0.0.1:8123/api"));
        QCOMPARE(app::httpApiStatus(false, false, 0, 8088, QString()), QString());
        QVERIFY(app::httpApiStatus(true, false, 0, 8088, "taken").endsWith(": taken"));
        QVERIFY(app::httpApiStatus(true, false, 0, 8088, "taken").contains("8088"));
        QCOMPARE(app::tcpApiStatus(true, 8099, 8099, QString()), QStringLiteral("  TCP API: 8099"));
        QVERIFY(app::tcpApiStatus(false, 0, 8099, "taken").startsWith("  TCP API"));
    }

    void settingsFolderUsesIni()
    {
        QTemporaryDir dir;
        app::useSettingsFolder(dir.path());
        QCOMPARE(QSettings().fileName(), dir.path() + "/ZEVO/ZEVO.ini");
    }

    void lastPresetMigration()
    {
        QTemporaryDir dir;
        const QString oldPath = dir.path() + "/TOLV/TOLV/LastPreset.tolv";
        const QString newPath = dir.path() + "/ZEVO/ZEVO/LastPreset.zevo";
        QVERIFY(!app::migrateLastPreset(oldPath, newPath)); // nothing to copy
        QDir().mkpath(dir.path() + "/TOLV/TOLV");
        QFile old(oldPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<preset/>");
        old.close();
        QVERIFY(!app::migrateLastPreset(oldPath, oldPath));
        QVERIFY(app::migrateLastPreset(oldPath, newPath));
        QFile copied(newPath);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("<preset/>"));
        QVERIFY(!app::migrateLastPreset(oldPath, newPath)); // the new one exists now
    }

    void earlierLastPresetPathRenamesFolders()
    {
        const QString current = QFileInfo(Engine::lastPresetPath()).absolutePath();
        QVERIFY(current.contains("/ZEVO/ZEVO"));
        QString expected = current;
        expected.replace("/ZEVO/ZEVO", "/TOLV/TOLV");
        QCOMPARE(app::earlierLastPresetPath(), expected + "/LastPreset.tolv");
    }

    void ptzVelocityAdapter()
    {
        Engine engine;
        control::PtzManager manager(engine);
        app::PtzVelocity adapter(&manager);
        const FunctionResult direct = manager.velocity(QUuid::createUuid(), 0.5, 0, 0);
        QCOMPARE(direct.message, QStringLiteral("Input not found."));
        QString error = QStringLiteral("before");
        QVERIFY(!adapter.velocity(QUuid::createUuid(), &error, 0.5, -0.5, 0.1));
        QCOMPARE(error, direct.message);
        QVERIFY(!adapter.velocity(QUuid::createUuid(), nullptr, 0.5, -0.5, 0.1));
    }

    void titleTemplateLookup()
    {
        const extras::TemplateLookup lookup = app::titleTemplateLookup();
        QString error;
        const std::optional<extras::TitleTemplateInfo> found = lookup(QStringLiteral(" TOLV.LOWERTHIRD.BLUE "), false, &error);
        QVERIFY(found);
        QVERIFY(error.isEmpty());
        const TitleTemplate* tpl = titles::findTemplate(QStringLiteral("tolv.lowerthird.blue"), nullptr);
        QCOMPARE(found->id, tpl->id);
        QCOMPARE(found->inputTitle, tpl->inputTitle());
        QCOMPARE(found->sourceFile, tpl->sourcePath);
        QCOMPARE(found->defaultFields, tpl->defaultFields());
        QCOMPARE(found->inDurationMs, tpl->inDurationMs());
        QCOMPARE(found->outDurationMs, tpl->outDurationMs());
        QVERIFY(!lookup(QStringLiteral("nope"), false, &error));
        QCOMPARE(error, QStringLiteral("Title template not found: nope"));
        // A held reference finds the built-in template too.
        QCOMPARE(lookup(QStringLiteral("tolv.lowerthird.blue"), true, nullptr)->id, tpl->id);

        // A template file: its path, its file name as the input title, its motion.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t1.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"id":"t1","elements":[{"type":"text","field":"Headline.Text","text":"Hello","in":"fade"},
                      {"type":"image","field":"Logo.Source","out":{"anim":"zoom","delay":100,"ms":200}}]})");
        file.close();
        const std::optional<extras::TitleTemplateInfo> fromFile = lookup(path, false, &error);
        QVERIFY(fromFile);
        QCOMPARE(fromFile->id, QStringLiteral("t1"));
        QCOMPARE(fromFile->sourceFile, path);
        QCOMPARE(fromFile->inputTitle, QStringLiteral("t1.json"));
        QCOMPARE(fromFile->defaultFields.size(), 2);
        QCOMPARE(fromFile->inDurationMs, 300);
        QCOMPARE(fromFile->outDurationMs, 300);
        // A held reference names no file, even one read already.
        QVERIFY(!lookup(path, true, &error));
        QCOMPARE(error, QStringLiteral("Title template not found: %1").arg(path));
    }

    // Every type another window folder owns gets its owner's form, which
    // names that type and, in its least form, answers no value; the virtual
    // set form is the desk's gallery of sets and the YouTube types get the
    // YouTube pages, empty until a link is given. The source change gets
    // the add-input folder's dialogs.
    void addInputForms()
    {
        using Picker = ui::InputSelectDialog;
        app::installStandardAddInputParts();
        QVERIFY(ui::addInputParts().sourceDialog);
        QWidget parent;
        ui::InputForm* sets = ui::createInputForm(Picker::VirtualSet, &parent);
        QVERIFY(sets);
        QVERIFY(sets->addInputValue().isEmpty());
        sets->setValue(QStringLiteral("tolv.news"));
        QCOMPARE(sets->addInputValue(), QStringLiteral("VirtualSet|tolv.news"));
        const std::pair<int, const char*> youtubePages[] = {{Picker::YouTube, "tolv::ui::YouTubeForm"},
                                                            {Picker::YouTubeList, "tolv::ui::YouTubeListForm"}};
        for (const auto& [type, page] : youtubePages) {
            const ui::InputForm* form = ui::createInputForm(type, &parent);
            QVERIFY2(form, qPrintable(Picker::typeName(type)));
            QCOMPARE(form->metaObject()->className(), page);
            QVERIFY(form->addInputValue().isEmpty());
        }
        // The video-call page is the call windows' real form: a hosted call
        // with a fresh password.
        const ui::InputForm* call = ui::createInputForm(Picker::VideoCall, &parent);
        QVERIFY(call);
        QVERIFY(call->addInputValue().startsWith(QStringLiteral("VideoCall|Password=")));
        // The live pen page is the live pen windows' real form.
        const ui::InputForm* livePen = ui::createInputForm(Picker::LivePen, &parent);
        QVERIFY(livePen);
        QCOMPARE(livePen->addInputValue(), QStringLiteral("Telestrator|Colour=#ff3b47|Width=6"));
        // The remote source pages are the remote windows' real form, named
        // as the picker names the entry and on the device page at first.
        for (int type : {Picker::MobileCamera, Picker::PcCapture, Picker::MobileCapture}) {
            const ui::InputForm* form = ui::createInputForm(type, &parent);
            QVERIFY2(form, qPrintable(Picker::typeName(type)));
            QVERIFY(form->addInputValue().isEmpty());
            const QLabel* brand = form->findChild<QLabel*>(QStringLiteral("remoteBrand"));
            QVERIFY(brand);
            QCOMPARE(brand->text(), Picker::typeName(type));
        }
        // The quote card and news bar pages are the news windows' real forms.
        const ui::InputForm* quote = ui::createInputForm(Picker::Quote, &parent);
        QVERIFY(quote);
        QCOMPARE(quote->addInputValue(), QStringLiteral("Quote|Template=sns"));
        const ui::InputForm* newsBar = ui::createInputForm(Picker::NewsBar, &parent);
        QVERIFY(newsBar);
        QVERIFY(newsBar->addInputValue().startsWith(QStringLiteral("NewsBar|Json=")));
        QVERIFY(!ui::createInputForm(Picker::Camera, &parent));
        ui::installAddInputParts({});
    }

    void handOverTexts()
    {
        QCOMPARE(app::handOverText({}), QStringLiteral("come to the front"));
        QCOMPARE(app::handOverText({"/a.zevo", "/b.zevo"}), QStringLiteral("/a.zevo, /b.zevo"));
    }

    void testGuestAddress_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QString>("relay");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "https://h/call" << "1" << "" << "https://h/call?name=Test%20Guest&autojoin=1&autostart=1";
        QTest::newRow("query, stamp, relay") << "https://h/call?r=x" << "stamp" << "1"
                                             << "https://h/call?r=x&name=Test%20Guest&autojoin=1&autostart=1&stamp=1&relay=1";
        QTest::newRow("fragment") << "https://h/#r=x" << "yes" << "0" << "https://h/#r=x&name=Test%20Guest&autojoin=1&autostart=1";
    }
    void testGuestAddress()
    {
        QFETCH(QString, link);
        QFETCH(QString, guest);
        QFETCH(QString, relay);
        QFETCH(QString, address);
        QCOMPARE(app::testGuestAddress(link, guest, relay), address);
    }

    // An input tile given the window services the program provides, with
    // their pieces for the tile still stand-ins, paints, tells and sends
    // what a tile given none of them does; only a news input's Settings cell
    // names its content editor, a call input's tile has its "QR" and
    // reconnect cells, a Mix input's cog menu has the mix controls, a
    // comments and a live pen input's tile paint their status badges, a
    // live pen input has its menu, a title input has the title menu, a quote
    // card and a news bar input their news menus, and a
    // YouTube input's tile its badge and tooltip lines and has the YouTube
    // menu.
    void inputTileWithStandIns()
    {
        // The texts below are the Korean source texts; an earlier start-up
        // installed the system's language.
        i18n::install(QStringLiteral("ko"));
        fonts::ensureBundled();
        theme::apply(*qApp);
        Engine engine(std::make_shared<ManualClock>(1000));
        engine.newProduction();
        PresetData data = engine.presetData();
        data.inputs.clear();
        for (InputType type : {InputType::Colour, InputType::Video, InputType::Title, InputType::Mix,
                               InputType::VideoCall, InputType::Comments, InputType::LivePen, InputType::YouTube,
                               InputType::Quote, InputType::NewsBar, InputType::AudioInput, InputType::Graphic}) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = type;
            item.title = QStringLiteral("Input %1").arg(int(type));
            item.hasAudio = type == InputType::YouTube || type == InputType::AudioInput;
            data.inputs.append(item);
        }
        engine.loadPresetData(data, QString());
        QVERIFY(engine.dispatch(QStringLiteral("OverlayInput1"), QStringLiteral("8")).ok);
        ui::PanelContext bare(engine);
        ui::PanelContext provided(engine);
        app::provideWindowServices(provided);
        const auto entries = [](QMenu* menu) {
            QStringList texts;
            if (menu) {
                for (const QAction* action : menu->actions())
                    texts << action->text();
                delete menu;
            }
            return texts;
        };
        for (const InputItem& input : engine.state().inputs) {
            ui::InputTile without(bare, input.key);
            ui::InputTile with(provided, input.key);
            const QByteArray name = QByteArray::number(int(input.type));
            // The comment badge, the YouTube badge, the live pen badge, and
            // the AI audio role box over an audio-only input, draw on the tile.
            const bool youtube = input.type == InputType::YouTube;
            // A call input's tile shows its "QR" and reconnect cells.
            const bool call = input.type == InputType::VideoCall;
            const QRect qrCell = with.namedCellRect(QStringLiteral("loop"));
            const QRect reconnectCell = with.namedCellRect(QStringLiteral("play"));
            if (input.type == InputType::Comments || youtube || input.type == InputType::AudioInput
                || input.type == InputType::LivePen || call)
                QVERIFY2(without.grab().toImage() != with.grab().toImage(), name);
            else
                QVERIFY2(without.grab().toImage() == with.grab().toImage(), name);
            const bool news = input.type == InputType::Quote || input.type == InputType::NewsBar;
            for (int y = 5; y < with.height(); y += 10) {
                for (int x = 3; x < with.width(); x += 10) {
                    const QPoint point(x, y);
                    if (call && (qrCell.contains(point) || reconnectCell.contains(point))) {
                        const bool qr = qrCell.contains(point);
                        QCOMPARE(with.hitTest(point), qr ? ui::InputTile::LoopCell : ui::InputTile::PlayCell);
                        QCOMPARE(with.toolTipAt(point), qr ? QStringLiteral("QR 크게 보기: 게스트 링크 (복사할 수 있습니다)")
                                                           : QStringLiteral("다시 연결"));
                        continue;
                    }
                    QCOMPARE(with.hitTest(point), without.hitTest(point));
                    if (youtube && with.hitTest(point) == ui::InputTile::Body)
                        QVERIFY(with.toolTipAt(point).contains(QStringLiteral("\nYouTube\n")));
                    else if (!youtube && (!news || with.hitTest(point) != ui::InputTile::SettingsCell))
                        QCOMPARE(with.toolTipAt(point), without.toolTipAt(point));
                }
            }
            if (news)
                QCOMPARE(with.tooltipFor(ui::InputTile::SettingsCell),
                         QStringLiteral("내용 편집 (입력 설정은 편집 창의 [입력 설정...])"));
            if (input.type == InputType::Comments)
                QCOMPARE(entries(with.createInputMenu()).value(0), QStringLiteral("댓글 관리..."));
            else if (input.type == InputType::Title)
                QCOMPARE(entries(with.createInputMenu()),
                         (QStringList{QStringLiteral("타이틀 편집기"), QStringLiteral("다시 읽기"), QString(),
                                      QStringLiteral("TransitionIn"), QStringLiteral("TransitionOut")}));
            else if (input.type == InputType::VideoCall && input.call.remote.isEmpty())
                QCOMPARE(entries(with.createInputMenu()).value(0), QStringLiteral("통화 관리자 열기"));
            else if (input.type == InputType::Graphic)
                QCOMPARE(entries(with.createInputMenu()).value(0), QStringLiteral("그래픽"));
            else if (input.type == InputType::LivePen)
                QCOMPARE(entries(with.createInputMenu()).value(0),
                         QCoreApplication::translate("LivePen", "그리기 창 열기/닫기"));
            else if (input.type == InputType::Quote)
                QCOMPARE(entries(with.createInputMenu()).value(0), QStringLiteral("인용 편집..."));
            else if (input.type == InputType::NewsBar)
                QCOMPARE(entries(with.createInputMenu()).value(0), QStringLiteral("뉴스 바 편집..."));
            else if (youtube)
                QCOMPARE(entries(with.createInputMenu()).value(0),
                         engine.input(input.key)->playing ? QStringLiteral("일시정지") : QStringLiteral("재생"));
            else {
                // An input with audio gets the AI audio role submenu last.
                QStringList menu = entries(without.createInputMenu());
                if (input.hasAudio)
                    menu << (menu.isEmpty() ? QStringList() : QStringList{QString()})
                         << QStringLiteral("오디오 역할 · AI");
                QCOMPARE(entries(with.createInputMenu()), menu);
            }
            QStringList cog = entries(without.createCogMenu());
            if (input.type == InputType::Mix)
                cog.insert(1, QStringLiteral("믹스 제어..."));
            QCOMPARE(entries(with.createCogMenu()), cog);
            // A quote card's and a news bar's Settings cell opens its
            // editor; the others ask for the input settings.
            const bool editable = input.type == InputType::Quote || input.type == InputType::NewsBar;
            const QString editorName = input.type == InputType::Quote ? QStringLiteral("quoteEditor")
                                                                       : QStringLiteral("newsBarEditor");
            QSignalSpy settings(&with, &ui::InputTile::settingsRequested);
            QTest::mouseClick(&with, Qt::LeftButton, {}, with.namedCellRect(QStringLiteral("settings")).center());
            QWidget* editor = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == editorName && window->isVisible())
                    editor = window;
            }
            QCOMPARE(settings.count(), editable ? 0 : 1);
            QCOMPARE(editor != nullptr, editable);
            delete editor;
        }
    }

    void guestAddressHidesPasswords()
    {
        QCOMPARE(app::maskedGuestAddress("https://h/c?r=1&p=secret&name=x&p="),
                 QStringLiteral("https://h/c?r=1&p=***&name=x&p=***"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
