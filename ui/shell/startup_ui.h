#pragma once
// What the start-up uses of the main window's shell, as stand-ins until the
// shell lands. The program runs headless: the main window is a plain object
// that shows nothing, writes its status bar messages to the log and opens
// handed-over preset files that need no question; the splash screen and the
// layout thumbnail and live pen background hooks (which move to their window
// folders when those land) keep what they are given and draw nothing.
//
// Threads: GUI thread only.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>

class QUrl;
class QWidget;

namespace tolv {

class Engine;
class MediaCache;
class OutputFrames;
class RenderEngine;
struct Settings;

namespace media {
class AudioEngine;
class OutputManager;
class Recorder;
} // namespace media

namespace replay {
class ReplayManager;
}

namespace ui {

class PanelContext;

namespace fileopen {
struct ShellRequest;
}

class MainWindow : public QObject {
    Q_OBJECT

public:
    // The window reaches the engine and the services through the context
    // (ui/theme/panelcontext.h) only.
    explicit MainWindow(PanelContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    void applyStartupSettings() {}
    void setOutputs(media::OutputManager* outputs, OutputFrames* frames);
    void setReplay(replay::ReplayManager* replay) { replay_ = replay; }
    void startOutputsOnLaunch() {}
    // Opens the request's preset file when its check allows it without asking;
    // headless, anything else is only logged.
    void openFromShell(const fileopen::ShellRequest& request);
    void grabSettings(const QString&) {}
    void grabNetwork(const QString&) {}
    // Headless: the message goes to the log.
    void showStatusMessage(const QString& text, int ms);
    QString lastStatusMessage() const { return lastStatus_; }
    void show() { shown_ = true; }
    void showMaximized() { shown_ = true; }
    bool isShown() const { return shown_; }

    bool interactive = true;

signals:
    void apiSettingsChanged(const tolv::Settings& settings);

private:
    PanelContext& context_;
    media::OutputManager* outputs_ = nullptr;
    OutputFrames* frames_ = nullptr;
    replay::ReplayManager* replay_ = nullptr;
    QString lastStatus_;
    bool shown_ = false;
};

class SplashScreen : public QObject {
    Q_OBJECT

public:
    // No splash can be drawn without the main window shell: always false.
    static bool wanted(bool benchmark);

    explicit SplashScreen(const QString& version);
    ~SplashScreen() override;

    void showStep(const QString& text, double progress);
    void resume() {}
    void finish(QObject* window);
    double progress() const { return progress_; }

private:
    double progress_ = 0.0;
};

namespace layoutui {
using ThumbnailProvider = std::function<QImage(const QUuid&, QSize)>;
void setThumbnails(ThumbnailProvider provider);
ThumbnailProvider thumbnails();
} // namespace layoutui

namespace livepenui {
// The background picture of a live pen input: none exists yet.
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision);
} // namespace livepenui

} // namespace ui


} // namespace tolv
