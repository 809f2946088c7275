#pragma once
// tolv::app::Startup: builds the whole system in its fixed order on the GUI
// thread, arms the launch-time actions and, once the event loop has
// returned, shuts everything down in order. Every long-lived service is owned
// here for the whole run; services get references to the services they need,
// never the reverse.
//
// Each step of the build and of the shutdown is noted in steps(), in the
// order it ran, so the order can be checked.
//
// Threads: GUI thread only. Handlers connected here have GUI-thread objects
// as context, so signals of other threads arrive queued.

#include "app/commandline.h"
#include "engine/settings/settings.h"

#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QApplication;
class QCommandLineParser;

namespace tolv {

class ApiServer;
class Bench;
class TcpApiServer;
class Compositor;
class Engine;
class LayoutLayers;
class MediaCache;
class NewsLayers;
class OutputFrames;
class RenderEngine;
class SteadyClock;

namespace platform::instance {
class Guard;
struct Request;
} // namespace platform::instance

namespace media {
class StressRun;
class AudioEngine;
class InputSourceManager;
class MediaManager;
class OutputManager;
class Recorder;
class RecordingRouter;
} // namespace media

namespace replay {
class ReplayManager;
}
namespace call {
class CallService;
class CallTestGuest;
} // namespace call
namespace comments {
class CommentService;
}
namespace news {
class TickerSources;
}
namespace control {
class ControlHub;
class LivePenWeb;
class ScriptRunnerImpl;
class WebController;
} // namespace control
namespace vision {
class AiCameraManager;
class VisionService;
} // namespace vision
namespace ui {
class MainWindow;
class PanelContext;
class SplashScreen;
namespace fileopen {
class OpenQueue;
}
} // namespace ui

namespace app {

class PtzVelocity;

class Startup {
public:
    // The application object exists; arguments are the raw command line,
    // program name first.
    Startup(QApplication& application, QStringList arguments,
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~Startup();

    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Settings location, log, command line, single-instance guard, settings,
    // overrides and the update check. An exit code when the run ends here: 2
    // for a port option that is not a port number, 0 after a hand-over or an
    // update that takes over.
    std::optional<int> prepare();
    // Builds every service in order and shows the main window.
    void build();
    // The launch-time actions; the frame clock runs afterwards.
    void launch();
    // The ordered shutdown after the event loop returned; returns exitCode.
    int shutdown(int exitCode);

    const QStringList& steps() const { return steps_; }
    const StartOptions& options() const { return options_; }
    const Settings& settings() const { return settings_; }
    const QStringList& presetFiles() const { return presetFiles_; }
    Engine* engine() const { return engine_.get(); }
    RenderEngine* renderEngine() const { return render_.get(); }
    Bench* bench() const { return bench_.get(); }
    ApiServer* httpApi() const { return http_.get(); }
    TcpApiServer* tcpApi() const { return tcp_.get(); }
    ui::fileopen::OpenQueue* openQueue() const { return openQueue_.get(); }
    ui::MainWindow* mainWindow() const { return window_.get(); }
    const platform::instance::Guard* guard() const { return guard_.get(); }
    QString lastAudioMessage() const { return lastAudioMessage_; }

private:
    void step(const QString& name) { steps_.append(name); }
    void splashStep(const char* text, double progress);
    bool claimInstance();
    void onHandOver(const platform::instance::Request& request);
    void chooseRenderer();
    void startApis();
    bool startTcpApi(const Settings& settings, QString* error);
    void showStartupStatus();
    void onInputsChanged();

    QApplication& app_;
    QStringList arguments_;
    QProcessEnvironment env_;
    QStringList steps_;
    std::unique_ptr<ui::fileopen::OpenQueue> openQueue_;
    std::unique_ptr<QCommandLineParser> parser_;
    StartOptions options_;
    std::unique_ptr<platform::instance::Guard> guard_;
    QStringList presetFiles_;
    Settings settings_;
    QString fromVersion_;
    QPointer<ui::SplashScreen> splash_;
    std::shared_ptr<SteadyClock> clock_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MediaCache> cache_;
    std::unique_ptr<Compositor> compositor_;
    std::unique_ptr<RenderEngine> render_;
    std::unique_ptr<media::AudioEngine> audio_;
    QString lastAudioMessage_;
    std::unique_ptr<media::MediaManager> mediaManager_;
    std::unique_ptr<media::InputSourceManager> sources_;
    std::unique_ptr<NewsLayers> newsLayers_;
    std::unique_ptr<LayoutLayers> layoutLayers_;
    std::unique_ptr<media::Recorder> recorder_;
    std::unique_ptr<OutputFrames> outputFrames_;
    std::unique_ptr<media::OutputManager> outputManager_;
    std::unique_ptr<media::RecordingRouter> router_;
    std::unique_ptr<replay::ReplayManager> replay_;
    std::unique_ptr<call::CallService> calls_;
    std::unique_ptr<comments::CommentService> comments_;
    std::unique_ptr<news::TickerSources> tickers_;
    std::unique_ptr<call::CallTestGuest> testGuest_;
    std::unique_ptr<ApiServer> http_;
    std::unique_ptr<TcpApiServer> tcp_;
    std::unique_ptr<control::ScriptRunnerImpl> scripts_;
    std::unique_ptr<control::ControlHub> hub_;
    std::unique_ptr<control::WebController> web_;
    std::unique_ptr<vision::VisionService> vision_;
    std::unique_ptr<PtzVelocity> ptz_;
    std::unique_ptr<vision::AiCameraManager> aiCamera_;
    std::unique_ptr<control::LivePenWeb> livePen_;
    std::unique_ptr<ui::PanelContext> panels_;
    std::unique_ptr<ui::MainWindow> window_;
    std::unique_ptr<Bench> bench_;
    std::unique_ptr<media::StressRun> stress_;
    QString rendererFallback_;
    QString apiStatus_;
    bool shutDown_ = false;
};

} // namespace app
} // namespace tolv
