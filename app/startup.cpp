#include "app/startup.h"

#include "ai/vision/aicameramanager.h"
#include "ai/vision/visionpage.h"
#include "ai/vision/visionservice.h"
#include "api/gate/apiquery.h"
#include "api/gate/networkthread.h"
#include "api/apiserver.h"
#include "api/state/statexml.h"
#include "api/state/tallyevents.h"
#include "api/tcpserver.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "app/panels.h"
#include "app/settingslocation.h"
#include "app/sourcekinds.h"
#include "app/stressrun.h"
#include "audio/audioengine.h"
#include "call/calllinks.h"
#include "call/callservice.h"
#include "call/devicedirectory.h"
#include "call/startup_call.h"
#include "comments/commentservice.h"
#include "youtube/youtubearea.h"
#include "control/backends/devicebackends.h"
#include "control/controlarea.h"
#include "control/controlhub.h"
#include "control/scriptrunner.h"
#include "livepen/web/livepenweb.h"
#include "control/web/webcontroller.h"
#include "datasources/datasourcesarea.h"
#include "engine/engine.h"
#include "callers/heldinputs.h"
#include "extras/extrasarea.h"
#include "graphics/renderer.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "livepen/livepenarea.h"
#include "livepen/model.h"
#include "media/cameradevices.h"
#include "media/files/fileprobe.h"
#include "media/inputsourcemanager.h"
#include "media/libav.h"
#include "ndi/ndidiscovery.h"
#include "news/backdrops/graphicbackdrops.h"
#include "news/core/newslayerpictures.h"
#include "news/core/newssettings.h"
#include "news/layouts/layoutlayers.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "outputs/recordingrouter.h"
#include "platform/applog.h"
#include "platform/descriptors.h"
#include "platform/framepace.h"
#include "platform/instance.h"
#include "platform/net/networkparts.h"
#include "platform/secrets.h"
#include "platform/sysinfo.h"
#include "platform/web/webhost.h"
#include "render/cpucompositor.h"
#include "render/gpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderbench.h"
#include "render/renderengine.h"
#include "replay/replaymanager.h"
#include "sources/mediamanager.h"
#include "titles/titlespage.h"
#include "ui/fileopen/fileopen.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/guiwatchdog.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/picturejobs.h"
#include "ui/livepen/drawingwindow.h"
#include "ui/news/layout/layoutui.h"
#include "news/feeds/tickersources.h"
#include "ui/settings/updatedialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/splashscreen.h"
#include "ui/theme/theme.h"
#include "update/installer.h"
#include "update/session.h"
#include "update/startupcheck.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#ifndef ZEVO_ARTICLE_SERVICE
#define ZEVO_ARTICLE_SERVICE ""
#endif

namespace tolv::app {

namespace instance = platform::instance;

Startup::Startup(QApplication& application, QStringList arguments, QProcessEnvironment environment)
    : app_(application), arguments_(std::move(arguments)), env_(std::move(environment))
{
    // Files the system asks to open are collected from now on.
    openQueue_ = std::make_unique<ui::fileopen::OpenQueue>();
    app_.installEventFilter(openQueue_.get());
}

Startup::~Startup()
{
    if (!shutDown_ && engine_)
        shutdown(0);
}

// The stage texts are marked at each call (QT_TRANSLATE_NOOP), in the
// context they are looked up in here.
void Startup::splashStep(const char* text, double progress)
{
    if (splash_)
        splash_->showStep(QCoreApplication::translate("main", text), progress);
}

std::optional<int> Startup::prepare()
{
    // Identity is set by the caller with the application object.
    step(QStringLiteral("settings location"));
    useSettingsFolder(env_.value(QStringLiteral("ZEVO_SETTINGS_DIR")));
    migrateEarlierStore();
    migrateLastPreset(earlierLastPresetPath(), Engine::lastPresetPath());

    step(QStringLiteral("log"));
    platform::applog::install(startLine(arguments_));

    step(QStringLiteral("command line"));
    const QStringList arguments = relaunchArguments(arguments_, &fromVersion_);
    parser_ = std::make_unique<QCommandLineParser>();
    addOptions(*parser_);
    // A wrong option, help and version end the process here.
    parser_->process(arguments);
    options_ = readOptions(*parser_);
    const QString badPort = portError(options_);
    if (!badPort.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(badPort));
        return 2;
    }
    if (!options_.benchmark())
        presetFiles_ = ui::fileopen::presetFiles(options_.positional, QDir::currentPath());

    if (options_.guardRuns()) {
        step(QStringLiteral("instance guard"));
        if (!claimInstance())
            return 0;
    }
    if (!presetFiles_.isEmpty()) {
        step(QStringLiteral("queue preset files"));
        openQueue_->add(presetFiles_);
    }

    step(QStringLiteral("update session"));
    const auto installation = platform::updateinstall::current();
    update::setSession(update::makeSession(options_.updateUrl.value_or(QString()), options_.updateUrl.has_value(),
                                           installation.installed, installation.description,
                                           env_.value(QStringLiteral("ZEVO_NO_UPDATE_CHECK")).toUtf8()));

    step(QStringLiteral("settings"));
    settings_ = Settings::load();
    const QString asked = options_.language.value_or(settings_.ui.language);
    const QStringList system = QLocale::system().uiLanguages();
    const QString picked = i18n::resolve(asked, system);
    if (!i18n::install(picked))
        qWarning("ZEVO: no translation catalogue for %s", qPrintable(picked));
    qInfo("UI language: %s (setting \"%s\", system %s)", qPrintable(i18n::current()),
          qPrintable(settings_.ui.language), qPrintable(system.join(QLatin1Char(','))));
    fonts::ensureBundled();
    platform::secrets::SecretStore secrets;
    applyOverrides(settings_, options_, env_, secrets);
    theme::setTheme(settings_.display.theme);
    theme::apply(app_);

    // The feature areas every engine is made with; a function table that
    // breaks its rule (a name registered twice) is a build fault.
    step(QStringLiteral("feature areas"));
    installStandardAreas();
    QStringList tableErrors = Engine(std::make_shared<ManualClock>()).registrationErrors();
    // So are the kinds of input that have a source: one kind per input type.
    tableErrors += installStandardSourceKinds();
    // What a held input may open as media: what the media files' decoder
    // opens under its held rule.
    installHeldMediaCheck(media::isHeldMedia);
    // And the window folders' panels: one kind per id.
    tableErrors += installStandardPanels();
    // And the parts other window folders give the add-input picker.
    installStandardAddInputParts();
    installStandardInputSettingsParts();
    installStandardSettingsPageParts();
    if (!tableErrors.isEmpty()) {
        for (const QString& error : tableErrors)
            qCritical("ZEVO: %s", qPrintable(error));
        return 1;
    }

    if (ui::SplashScreen::wanted(options_.benchmark())) {
        step(QStringLiteral("splash"));
        splash_ = new ui::SplashScreen(Settings::appVersion());
    }
    splashStep(QT_TRANSLATE_NOOP("main", "업데이트 확인 중…"), 0.08);

    step(QStringLiteral("update check"));
    update::setStartupDialog(&update::UpdateDialog::runForStartup);
    if (update::runAtStartup(settings_)) {
        delete splash_;
        update::finishPendingInstall();
        return 0;
    }
    if (splash_)
        splash_->resume();
    return std::nullopt;
}

bool Startup::claimInstance()
{
    const QString name = instance::serverName(instance::currentUser(), env_.value(QStringLiteral("ZEVO_SETTINGS_DIR")));
    guard_ = std::make_unique<instance::Guard>(name);
    QString error;
    if (guard_->claim(&error) == instance::Guard::RunningElsewhere) {
        if (instance::sendToRunning(name, instance::Request{presetFiles_}, 3000, &error)) {
            qInfo("ZEVO runs already: %s handed to it",
                  qPrintable(presetFiles_.isEmpty() ? QStringLiteral("\"come to the front\"")
                                                    : presetFiles_.join(QStringLiteral(", "))));
            guard_.reset();
            return false;
        }
        qWarning("ZEVO runs already but did not take the request (%s): starting normally", qPrintable(error));
        guard_->claim(&error);
    }
    if (guard_->state() != instance::Guard::Listening)
        qWarning("Single instance: %s (%s); this ZEVO takes no files from a second one", qPrintable(name),
                 qPrintable(error));
    QObject::connect(guard_.get(), &instance::Guard::requested, openQueue_.get(),
                     [this](const instance::Request& request) { onHandOver(request); });
    return true;
}

void Startup::onHandOver(const instance::Request& request)
{
    qInfo("Handed over by a second ZEVO: %s", qPrintable(handOverText(request.files)));
    openQueue_->add(request.files);
}

void Startup::chooseRenderer()
{
    step(QStringLiteral("compositor"));
    const QSize size = settings_.display.outputSize;
    if (!options_.cpuRenderer()) {
        auto gpu = std::make_unique<RhiCompositor>(*cache_, size);
        QString error;
        if (gpu->initialize(&error)) {
            // A software rasterizer draws the production at a fraction of
            // the frame rate on several cores, where the CPU compositor
            // keeps the rate on one: the default renderer leaves it for the
            // CPU one; "--renderer rhi" still takes it.
            const QString software = gpu->softwareRasterizer();
            if (options_.renderer || software.isEmpty()) {
                compositor_ = std::move(gpu);
                return;
            }
            qInfo("GPU device is a software rasterizer (%s): using the CPU renderer", qPrintable(software));
            gpu.reset();
            compositor_ = std::make_unique<CpuCompositor>(*cache_, size);
            return;
        }
        rendererFallback_ =
            QCoreApplication::translate("main", "GPU 렌더러를 시작할 수 없어 CPU 렌더러로 전환했습니다: %1").arg(error);
    }
    compositor_ = std::make_unique<CpuCompositor>(*cache_, size);
}

void Startup::build()
{
    splashStep(QT_TRANSLATE_NOOP("main", "렌더러 준비 중…"), 0.20);
    platform::requestHighResolutionTimers();
    // Every API connection, file and device takes a descriptor; the limit a
    // program starts with is far below what the system allows.
    platform::raiseOpenFileLimit();

    step(QStringLiteral("news defaults"));
    {
        news::ProductionNews news;
        QString error;
        if (news::loadDefaults(&news, &error))
            news::setProductionDefaults(news);
        else
            qWarning("News graphics: %s cannot be read (%s); factory defaults", qPrintable(news::defaultsPath()),
                     qPrintable(error));
    }

    step(QStringLiteral("engine"));
    clock_ = std::make_shared<SteadyClock>();
    engine_ = std::make_unique<Engine>(clock_, settings_);
    engine_->setShortcuts(settings_.shortcuts.list);
    // What callers on the network noted of the production (their secrets,
    // the addresses they gave) goes once the production names it no more.
    {
        const Engine* production = engine_.get();
        platform::net::setProductionText([production] { return production->presetContent(); });
    }
    // The extras make title inputs from the titles' templates
    // and choose NDI sources by number from what the NDI discovery found.
    if (auto* extrasArea = engine_->area<extras::ExtrasArea>()) {
        extrasArea->setTemplateLookup(titleTemplateLookup());
        extrasArea->setNdiSourceNames([] { return ndi::Discovery::instance()->names(); });
        // SetTitleDataFormatType shows the bound fields in their new type.
        if (auto* sources = engine_->area<datasources::DataSourcesArea>())
            extrasArea->setDataBindings([sources] { sources->applyDataBindings(); });
    }
    theme::setMonitorColours(settings_.display.previewColour, settings_.display.outputColour);

    step(QStringLiteral("media cache"));
    cache_ = std::make_unique<MediaCache>(*engine_, settings_.display.outputSize);
    cache_->setGraphicPainter(&graphics::render);
    // The automatic colour functions read the inputs' source pictures here,
    // and the live pen freezes them when its frame grabber gives none.
    if (auto* video = engine_->area<video::VideoArea>()) {
        MediaCache* pictures = cache_.get();
        video->setInputPicture([pictures](const QUuid& key) { return QImage(pictures->frame(key)); });
    }
    if (auto* livePen = engine_->area<livepen::LivePenArea>()) {
        MediaCache* pictures = cache_.get();
        livePen->setPictureProvider([pictures](const QUuid& key) { return QImage(pictures->frame(key)); });
    }
    // The YouTube rules' picture tests read the inputs' current pictures here.
    if (auto* youtube = engine_->area<youtube::YouTubeArea>()) {
        MediaCache* pictures = cache_.get();
        youtube->setPictureProvider([pictures](const QUuid& key) { return QImage(pictures->frame(key)); });
    }

    chooseRenderer();
    step(QStringLiteral("render engine"));
    render_ = std::make_unique<RenderEngine>(*engine_, *cache_, *compositor_, settings_.display.frameRate);
    Engine* engine = engine_.get();
    render_->setSceneBuilders([engine] { return engine->programScene(); },
                              [engine] { return engine->previewScene(); });

    splashStep(QT_TRANSLATE_NOOP("main", "오디오·미디어 준비 중…"), 0.40);
    step(QStringLiteral("audio engine"));
    audio_ = std::make_unique<media::AudioEngine>();
    QObject::connect(audio_.get(), &media::AudioEngine::outputMessage, &app_,
                     [this](const QString& text) { lastAudioMessage_ = text; });
    audio_->outputsDisabled.store(options_.noAudioDevice(), std::memory_order_release);
    audio_->start(settings_.audio.outputDevice);

    step(QStringLiteral("media manager"));
    mediaManager_ = std::make_unique<media::MediaManager>(*engine_, *cache_, *audio_, settings_);
    engine_->setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
        return media::MediaManager::resolveDevice(kind, text, &id, &name, &error);
    });
    QObject::connect(render_.get(), &RenderEngine::frameTick, mediaManager_.get(), &media::MediaManager::onFrame);
    // The platform's camera layer starts on its first look-up, which takes
    // a good part of a second: here, before the frame clock runs, rather
    // than when the operator first opens the camera page on air.
    if (ui::hasDisplay())
        media::cameraDevices()->videoInputs();

    step(QStringLiteral("ndi"));
    ndi::setBackend(ndi::runtime::backend());
    ndi::Discovery::instance()->setSettings(ndi::FinderSettings{true, settings_.ndi.groups, settings_.ndi.extraIps});

    step(QStringLiteral("input source manager"));
    sources_ = std::make_unique<media::InputSourceManager>(*engine_, *cache_, *audio_, render_.get(), settings_);
    QObject::connect(render_.get(), &RenderEngine::frameTick, sources_.get(), &media::InputSourceManager::onFrame);

    step(QStringLiteral("news layers"));
    newsLayers_ = std::make_unique<NewsLayers>(*engine_, *cache_);
    QObject::connect(render_.get(), &RenderEngine::frameTick, newsLayers_.get(), &NewsLayers::onFrame);
    step(QStringLiteral("layout layers"));
    layoutLayers_ = std::make_unique<LayoutLayers>(*engine_, *cache_);
    QObject::connect(render_.get(), &RenderEngine::frameTick, layoutLayers_.get(), &LayoutLayers::onFrame);
    RenderEngine* render = render_.get();
    ui::layoutui::setThumbnails([render](const QUuid& key, QSize size) { return render->thumbnail(key, size); });

    step(QStringLiteral("recorder"));
    recorder_ = std::make_unique<media::Recorder>(*engine_, *render_, *audio_, settings_);

    splashStep(QT_TRANSLATE_NOOP("main", "녹화·송출 준비 중…"), 0.55);
    step(QStringLiteral("media libraries"));
    media::libav::setProbeExecutable(QCoreApplication::applicationFilePath());
    media::libav::warmUp();

    step(QStringLiteral("output frames"));
    outputFrames_ = std::make_unique<OutputFrames>(*engine_, *cache_, *render_);
    // The programme tiles of multiviews show the alert the extras' tick chose.
    if (const auto* extrasArea = engine_->area<extras::ExtrasArea>())
        outputFrames_->alertText = [extrasArea] { return extras::alertText(extrasArea->alert()); };
    step(QStringLiteral("output manager"));
    outputManager_ = std::make_unique<media::OutputManager>(*engine_, *render_, *audio_, *outputFrames_);
    step(QStringLiteral("recording router"));
    router_ = std::make_unique<media::RecordingRouter>(*engine_, *recorder_, *outputManager_);
    engine_->setRecordingControl(router_.get());
    engine_->setOutputControl(outputManager_.get());
    QObject::connect(engine_.get(), &Engine::recordingLogNote, recorder_.get(), &media::Recorder::addLogNote);

    step(QStringLiteral("replay manager"));
    replay_ = std::make_unique<replay::ReplayManager>(*engine_, *render_, *cache_, *outputFrames_, *audio_);
    engine_->setReplayControl(replay_.get());

    splashStep(QT_TRANSLATE_NOOP("main", "영상 통화·리플레이 준비 중…"), 0.70);
    // The web engine's start is one call that holds the GUI thread for
    // 50-150 ms; made here, before the frame clock and any output run, it
    // costs the programme nothing, where the first call, Browser or other
    // web input added on air paid it with held pictures.
    step(QStringLiteral("web engine"));
    platform::startWebEngine();
    step(QStringLiteral("call service"));
    calls_ = std::make_unique<call::CallService>(*engine_, cache_.get(), audio_.get(), outputFrames_.get());
    // This build has no account sign-in, so every request to the account
    // pairing service is answered at once as from a computer not signed in.
    if (call::DeviceDirectory* directory = calls_->deviceDirectory()) {
        directory->accountRequest = [](const QString&, const QJsonObject&, call::DeviceDirectory::AccountDone done) {
            done(401, QStringLiteral("not_signed_in"), QJsonObject());
        };
    }
    calls_->start(nullptr);

    step(QStringLiteral("comment service"));
    comments_ = std::make_unique<comments::CommentService>(*engine_, QString(), QString());
    comments_->start();

    step(QStringLiteral("ticker sources"));
    tickers_ = std::make_unique<news::TickerSources>(*engine_);
    // The article service's address is a build setting; its access token
    // lives in the secret store.
    tickers_->setZevoService(QUrl(QStringLiteral(ZEVO_ARTICLE_SERVICE)), [] {
        return platform::secrets::SecretStore().read(QStringLiteral("article-service-token"));
    });

    if (!env_.value(QStringLiteral("TOLV_CALL_TEST_GUEST")).isEmpty()) {
        step(QStringLiteral("test guest handler"));
        QObject::connect(engine_.get(), &Engine::inputsChanged, &app_, [this] { onInputsChanged(); });
    }

    splashStep(QT_TRANSLATE_NOOP("main", "API·제어 준비 중…"), 0.82);
    step(QStringLiteral("http api server"));
    http_ = std::make_unique<ApiServer>(*engine_);
    // The servers' connections live on the network thread: no caller holds
    // the frame clock by what it sends or how slowly it reads.
    http_->setNetworkThread(NetworkThread::shared());
    // What the program fetches for others (streams, pages, pictures) and
    // that reaches its own API is never a caller on this computer.
    http_->setFindsOwnConnections(true);
    if (!options_.noApi) {
        // Settings the engine takes over (API functions) reach the next request.
        ApiServer* http = http_.get();
        QObject::connect(engine_.get(), &Engine::settingsChanged, http,
                         [http, engine] { http->setAccess(apiAccessFromSettings(engine->settings())); });
    }
    installTitlesPage(*http_, *engine_);
    step(QStringLiteral("tcp api server"));
    tcp_ = std::make_unique<TcpApiServer>(*engine_);
    tcp_->setNetworkThread(NetworkThread::shared(1));
    tcp_->setFindsOwnConnections(true);
    {
        // A password set while running closes the TCP API to other computers
        // for the next connection too.
        TcpApiServer* tcp = tcp_.get();
        QObject::connect(engine_.get(), &Engine::settingsChanged, tcp,
                         [tcp, engine] { tcp->setPasswordSet(!engine->settings().api.password.isEmpty()); });
    }
    step(QStringLiteral("script runner"));
    {
        // Line scripts parse their lines as API queries; scripts read the state document.
        control::ScriptApi api;
        api.parseQuery = [](const QString& query, bool* hasFunction) {
            return functionCallFromQuery(query, hasFunction);
        };
        api.stateXml = [](const Engine& engine) { return buildStateXml(engine); };
        scripts_ = std::make_unique<control::ScriptRunnerImpl>(*engine_, std::move(api));
    }
    engine_->setScriptRunner(scripts_.get());
    step(QStringLiteral("settings' scripts and activators"));
    if (auto* controlArea = engine_->area<control::ControlArea>())
        controlArea->takeSettingsLists(engine_->settings());
    step(QStringLiteral("control hub"));
    {
        // Activator feedback and tally lamps read the TCP API's answers.
        control::ControlApi api;
        api.actsQuery = [](const Engine& engine, const QString& arguments) { return tcp::actsQuery(engine, arguments); };
        api.tallyString = [](const Engine& engine) { return tcp::tallyString(engine); };
        hub_ = std::make_unique<control::ControlHub>(*engine_, settings_, control::midi::createBackend(),
                                                     std::move(api));
    }
    engine_->setControlDevices(hub_.get());
    step(QStringLiteral("web controller"));
    control::WebController::setLivePenName(livepen::displayName());
    web_ = std::make_unique<control::WebController>(*http_);
    MediaCache* cache = cache_.get();
    web_->thumbnailProvider = [cache](const QUuid& key) { return QImage(cache->frame(key)); };

    step(QStringLiteral("vision service"));
    vision_ = std::make_unique<vision::VisionService>();
    vision_->setPreferGpu(QSettings().value(QStringLiteral("ai/preferGpu"), true).toBool());
    vision_->setFrameSource([cache](const QUuid& key) { return QImage(cache->frame(key)); },
                            [cache](const QUuid& key) { return cache->frameRevision(key); });
    step(QStringLiteral("ptz adapter"));
    ptz_ = std::make_unique<PtzVelocity>(&hub_->ptzManager());
    step(QStringLiteral("ai camera manager"));
    aiCamera_ = std::make_unique<vision::AiCameraManager>(*engine_, *vision_);
    aiCamera_->setPtzDriver(ptz_.get());
    QObject::connect(render_.get(), &RenderEngine::frameTick, aiCamera_.get(), &vision::AiCameraManager::onFrame);
    vision::installVisionApi(*http_, vision_.get(), aiCamera_.get());
    step(QStringLiteral("live pen web"));
    livePen_ = std::make_unique<control::LivePenWeb>(*http_);
    livePen_->backgroundProvider = [engine, cache](const QUuid& key) {
        return ui::livepenui::backgroundFor(*engine, *cache, key, nullptr);
    };

    if (!options_.noApi) {
        step(QStringLiteral("api start"));
        startApis();
    }

    splashStep(QT_TRANSLATE_NOOP("main", "화면 여는 중…"), 0.92);
    step(QStringLiteral("main window"));
    // What every window may reach besides the engine.
    panels_ = std::make_unique<ui::PanelContext>(*engine_);
    panels_->provide(cache_.get());
    panels_->provide(render_.get());
    panels_->provide(audio_.get());
    panels_->provide(recorder_.get());
    provideWindowServices(*panels_);
    window_ = std::make_unique<ui::MainWindow>(*panels_);
    // A new production (two Blank inputs, the second in preview), unless
    // this is a benchmark run, which measures the production it builds.
    if (!options_.benchmark()) {
        step(QStringLiteral("new production"));
        engine_->newProduction();
    }
    window_->applyStartupSettings();
    window_->setOutputs(outputManager_.get(), outputFrames_.get());
    window_->setReplay(replay_.get());
    window_->interactive = options_.interactive();
    ui::MainWindow* window = window_.get();
    QObject::connect(aiCamera_.get(), &vision::AiCameraManager::message, window,
                     [window](const QString& text) { window->showStatusMessage(text, 6000); });
    QObject::connect(outputManager_.get(), &media::OutputManager::message, window,
                     [window](const QString& text) { window->showStatusMessage(text, 6000); });
    QObject::connect(window, &ui::MainWindow::apiSettingsChanged, &app_, [this](const Settings& changed) {
        if (options_.noApi)
            return;
        reconfigureHttpApi(options_.noApi, *http_, changed);
        tcp_->stop();
        if (changed.api.tcpEnabled)
            startTcpApi(changed, nullptr);
    });

    step(QStringLiteral("show window"));
    // Headless the window is built but never shown.
    if (ui::hasDisplay()) {
        if (settings_.options.startMaximised)
            window_->showMaximized();
        else
            window_->show();
    }
    if (splash_)
        splash_->finish(window);

    showStartupStatus();
}

void Startup::startApis()
{
    http_->setAccess(apiAccessFromSettings(settings_));
    const int port = settings_.api.port;
    bool started = false;
    QString error;
    if (settings_.api.enabled) {
        if (port < 0 || port > 65535)
            error = QStringLiteral("the port is not a number from 0 to 65535");
        else
            started = http_->start(settings_.api.bindAddress, quint16(port), &error);
        if (!started)
            qWarning("ZEVO: HTTP API cannot listen on %s port %d: %s", qPrintable(settings_.api.bindAddress), port,
                     qPrintable(error));
    }
    apiStatus_ = httpApiStatus(settings_.api.enabled, started, http_->port(), port, error);
    // The run's settings carry the port listened on (the system's choice
    // for port 0): the windows show the API's addresses with it.
    if (started && http_->port() != port) {
        Settings run = engine_->settings();
        run.api.port = http_->port();
        engine_->setSettings(run);
    }

    if (settings_.api.tcpEnabled) {
        QString tcpError;
        const bool tcpStarted = startTcpApi(settings_, &tcpError);
        if (!tcpStarted)
            qWarning("ZEVO: TCP API cannot listen on %s port %d: %s", qPrintable(settings_.api.bindAddress),
                     settings_.api.tcpPort, qPrintable(tcpError));
        apiStatus_ += tcpApiStatus(tcpStarted, tcp_->port(), settings_.api.tcpPort, tcpError);
    }
}

bool Startup::startTcpApi(const Settings& settings, QString* error)
{
    // The line protocol has no login: with an API password only this computer is served.
    tcp_->setPasswordSet(!settings.api.password.isEmpty());
    const int port = settings.api.tcpPort;
    if (port < 0 || port > 65535) {
        if (error)
            *error = QStringLiteral("the port is not a number from 0 to 65535");
        return false;
    }
    return tcp_->start(settings.api.bindAddress, quint16(port), settings.api.tcpLanOnly, error);
}

void Startup::showStartupStatus()
{
    step(QStringLiteral("status message"));
    if (!rendererFallback_.isEmpty())
        window_->showStatusMessage(rendererFallback_, 10000);
    else if (!fromVersion_.isEmpty())
        window_->showStatusMessage(QCoreApplication::translate("main", "ZEVO %1(으)로 업데이트했습니다 (이전 버전 %2)")
                                       .arg(QCoreApplication::applicationVersion(), fromVersion_),
                                   10000);
    else if (!apiStatus_.isEmpty())
        window_->showStatusMessage(apiStatus_, 8000);
}

void Startup::onInputsChanged()
{
    if (testGuest_)
        return;
    for (const InputItem& item : engine_->state().inputs) {
        if (item.type != InputType::VideoCall)
            continue;
        const QString link = calls_->guestLink(item.key);
        if (link.isEmpty())
            continue;
        testGuest_ = std::make_unique<call::CallTestGuest>();
        const QString address = testGuestAddress(link, env_.value(QStringLiteral("TOLV_CALL_TEST_GUEST")),
                                                 env_.value(QStringLiteral("TOLV_CALL_TEST_GUEST_RELAY")));
        qInfo("Call test guest: %s", qPrintable(maskedGuestAddress(address)));
        const bool selfSigned = calls_->relayMode() && call::relayAllowsSelfSigned(QUrl(link));
        if (!testGuest_->start(address, QSize(1280, 720), selfSigned))
            qWarning("Call test guest: no web page host can be made");
        QObject::connect(testGuest_.get(), &call::CallTestGuest::failed, testGuest_.get(),
                         [](const QString& text) { qWarning("Call test guest: %s", qPrintable(text)); });
        auto* stats = new QTimer(testGuest_.get());
        call::CallTestGuest* guest = testGuest_.get();
        const QString snapPath = env_.value(QStringLiteral("TOLV_CALL_TEST_GUEST_SNAP"));
        QObject::connect(stats, &QTimer::timeout, guest, [guest, snapPath] {
            qInfo("Call test guest stats: %s fps %.1f", qPrintable(guest->statsJson()), guest->fps());
            if (!snapPath.isEmpty())
                guest->lastFrame().save(snapPath);
        });
        stats->start(5000);
        return;
    }
}

void Startup::launch()
{
    ui::MainWindow* window = window_.get();
    QTimer::singleShot(1500, window, [this, window] {
        if (!lastAudioMessage_.isEmpty())
            window->showStatusMessage(lastAudioMessage_, 8000);
    });
    // No application bundle here: the move-to-Applications message never opens.

    // The first picture the process reads loads every image format plugin:
    // 20-30 ms of the GUI thread, which the frame clock shares, that the
    // first window opened on air paid for its first icon. Asking for the
    // formats loads them here, off the GUI thread.
    ui::runOffGuiThread(window, [] { QImageReader::supportedImageFormats(); });

    // Work that comes in pieces between the ticks (the web engine's start)
    // runs right after each frame step.
    QObject::connect(render_.get(), &RenderEngine::frameTick, &app_, [] { platform::frameStepped(); });
    QObject::connect(render_.get(), &QObject::destroyed, [] { platform::setFramePaced(false); });
    platform::setFramePaced(true);
    step(QStringLiteral("frame clock"));
    render_->start();
    // From here on a GUI-thread job that runs long holds the frame clock.
    if (ui::GuiWatchdog* watchdog = ui::GuiWatchdog::instance()) {
        RenderEngine* render = render_.get();
        watchdog->setWatching([render] { return render->isRunning(); });
        // A window's job lets the frame clock run inside it. The hook acts
        // only inside the event loop: the rest of start-up's own code here
        // runs no frame step.
        watchdog->setCatchUp([render](const QObject* receiver, bool insideJob) {
            render->catchUp(receiver, insideJob);
        });
        watchdog->setHeldTicks([render] { return render->heldTicks(); });
    }

    if (settings_.options.startFullscreen && !options_.benchmark())
        engine_->dispatch(QStringLiteral("FullscreenOn"), QString(), QString(), QString(), QString(), QString(),
                          Origin::Operator);
    if (!options_.benchmark())
        window_->startOutputsOnLaunch();
    step(QStringLiteral("release file-open queue"));
    openQueue_->setHandler([window](const ui::fileopen::ShellRequest& request) { window->openFromShell(request); });
    if (splash_)
        QObject::connect(splash_, &QObject::destroyed, window, [this] { openQueue_->setReady(); });
    else
        QTimer::singleShot(0, window, [this] { openQueue_->setReady(); });

    if (options_.grabSettings) {
        const QString folder = *options_.grabSettings;
        QTimer::singleShot(1500, window, [window, folder] { window->grabSettings(folder); });
    }
    const QString grabNetwork = env_.value(QStringLiteral("TOLV_GRAB_NETWORK"));
    if (!grabNetwork.isEmpty())
        QTimer::singleShot(6000, window, [window, grabNetwork] { window->grabNetwork(grabNetwork); });

    if (options_.quitAfter) {
        step(QStringLiteral("quit timer"));
        // The windows' long waits stop as well, so the run ends on time.
        QTimer::singleShot(options_.quitAfterSeconds() * 1000, &app_, [] {
            ui::markRunEnding();
            QCoreApplication::quit();
        });
    }
    if (options_.loadTest()) {
        step(QStringLiteral("load test"));
        stress_ = std::make_unique<media::StressRun>(*engine_, *render_, recorder_.get(), outputManager_.get(),
                                                     stressOptions(options_));
        QObject::connect(stress_.get(), &media::StressRun::finished, &app_, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        QTimer::singleShot(1500, stress_.get(), &media::StressRun::start);
    } else if (options_.benchmark()) {
        step(QStringLiteral("render benchmark"));
        bench_ = std::make_unique<Bench>(*engine_, *render_, benchOptions(options_));
        Bench* bench = bench_.get();
        // A report file that could not be written makes the run fail.
        QObject::connect(
            bench, &Bench::finished, &app_, [bench] { QCoreApplication::exit(bench->reportFailed() ? 1 : 0); },
            Qt::QueuedConnection);
        QTimer::singleShot(500, bench, &Bench::start);
    }
}

int Startup::shutdown(int exitCode)
{
    if (shutDown_)
        return exitCode;
    shutDown_ = true;
    if (!engine_)
        return exitCode;

    // Before anything stops, the frame clock does: from here on no frame
    // step runs (the engine's tick, the services, the sinks), neither from
    // the watchdog's hook nor from the clock's timer in a loop a step below
    // runs (the recorder's wait for its files).
    step(QStringLiteral("stop frame clock"));
    if (ui::GuiWatchdog* watchdog = ui::GuiWatchdog::instance()) {
        watchdog->setWatching({});
        watchdog->setCatchUp({});
        watchdog->setHeldTicks({});
    }
    if (render_)
        render_->stop();

    step(QStringLiteral("clear file-open queue handler"));
    platform::net::setProductionText({});
    openQueue_->setHandler({});
    if (guard_) {
        step(QStringLiteral("stop listening"));
        guard_->stopListening();
    }
    step(QStringLiteral("stop recordings"));
    if (router_)
        router_->stopRecording();
    if (replay_ && engine_->state().replay.recording)
        replay_->stopReplayRecording();

    if (bench_) {
        step(QStringLiteral("delete benchmark"));
        bench_.reset();
    }
    if (stress_) {
        step(QStringLiteral("delete load test"));
        stress_.reset();
    }

    step(QStringLiteral("destroy main window"));
    window_.reset();
    panels_.reset();

    step(QStringLiteral("clear recording and output control"));
    engine_->setRecordingControl(nullptr);
    engine_->setOutputControl(nullptr);

    step(QStringLiteral("stop scripts"));
    scripts_->stopAll();
    scripts_->waitIdle(3000);

    step(QStringLiteral("clear replay control, script runner and control devices"));
    engine_->setReplayControl(nullptr);
    engine_->setScriptRunner(nullptr);
    engine_->setControlDevices(nullptr);

    step(QStringLiteral("finish pending update"));
    update::finishPendingInstall();
    step(QStringLiteral("media output shutting down"));
    media::libav::shutdown(exitCode);

    auto destroy = [this](const char* name, auto& object) {
        step(QStringLiteral("destroy ") + QLatin1String(name));
        object.reset();
    };
    destroy("live pen web", livePen_);
    destroy("ai camera manager", aiCamera_);
    ptz_.reset();
    destroy("vision service", vision_);
    destroy("web controller", web_);
    destroy("control hub", hub_);
    destroy("script runner", scripts_);
    destroy("tcp api server", tcp_);
    destroy("http api server", http_);
    // Nothing lives on the network thread any more.
    step(QStringLiteral("stop network thread"));
    NetworkThread::stopShared();
    if (testGuest_)
        destroy("test guest", testGuest_);
    destroy("ticker sources", tickers_);
    destroy("comment service", comments_);
    destroy("call service", calls_);
    destroy("replay manager", replay_);
    router_.reset();
    destroy("output manager", outputManager_);
    destroy("output frames", outputFrames_);
    destroy("recorder", recorder_);
    destroy("layout layers", layoutLayers_);
    destroy("news layers", newsLayers_);
    destroy("input source manager", sources_);
    destroy("media manager", mediaManager_);
    destroy("audio engine", audio_);
    destroy("render engine", render_);
    destroy("compositor", compositor_);
    if (auto* video = engine_->area<video::VideoArea>())
        video->setInputPicture({});
    if (auto* livePen = engine_->area<livepen::LivePenArea>()) {
        livePen->setPictureProvider({});
        livePen->runtime().frameGrabber = {};
    }
    if (auto* youtube = engine_->area<youtube::YouTubeArea>())
        youtube->setPictureProvider({});
    // A graphic backdrop job may still paint on the global pool; none may run
    // while the process tears down.
    step(QStringLiteral("wait for graphic backdrops"));
    news::waitForGraphicBackdrops();
    destroy("media cache", cache_);
    destroy("engine", engine_);
    clock_.reset();
    destroy("instance guard", guard_);
    return exitCode;
}

} // namespace tolv::app
