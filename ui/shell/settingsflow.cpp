// The settings hand-over of the main window: the settings window, the
// copies of the settings it keeps in step (the store, the engine, the
// window, the full-screen outputs, the recorder), the API servers' and the
// restart notices, and the restart for a new language.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "i18n/languages.h"
#include "outputs/recorder.h"
#include "render/compositor.h"
#include "render/renderengine.h"
#include "ui/control/controlui.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/kit/panelcontext.h"
#include "ui/settings/performancepages.h"
#include "ui/settings/settingsdialog.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <cstdlib>

namespace tolv::ui {

namespace {

// What the process starts again at exit, set only after an accepted close.
struct RestartRequest {
    bool wanted = false;
    QString program;
    QStringList arguments;
    bool hooked = false;
};

RestartRequest& restartRequest()
{
    static RestartRequest request;
    return request;
}

void restartAtExit()
{
    const RestartRequest& request = restartRequest();
    if (request.wanted && !request.program.isEmpty())
        QProcess::startDetached(request.program, request.arguments);
}

// The settings the APIs follow while they run; a change is handed to them.
bool apiChanged(const Settings& a, const Settings& b)
{
    return a.api.lanOnly != b.api.lanOnly || a.api.password != b.api.password || a.api.username != b.api.username
        || a.api.localWithoutLogin != b.api.localWithoutLogin || a.api.tcpEnabled != b.api.tcpEnabled
        || a.api.tcpPort != b.api.tcpPort || a.api.tcpLanOnly != b.api.tcpLanOnly
        || a.api.bindAddress != b.api.bindAddress;
}

// The settings read once at start-up. The bind address is in both groups:
// the TCP API listens again at once, the HTTP API at the next start.
bool restartNeeded(const Settings& a, const Settings& b)
{
    return a.api.port != b.api.port || a.api.enabled != b.api.enabled || a.display.outputSize != b.display.outputSize
        || a.display.frameRate != b.display.frameRate || a.api.bindAddress != b.api.bindAddress;
}

} // namespace

void MainWindow::takeRecordingFields(Settings& into, const Settings& from)
{
    into.recording.folder = from.recording.folder;
    into.recording.stem = from.recording.stem;
    into.recording.bitrateMbps = from.recording.bitrateMbps;
    into.recording.audioKbps = from.recording.audioKbps;
    into.recording.profile = from.recording.profile;
    into.recording.hardwareEncoder = from.recording.hardwareEncoder;
}

void MainWindow::openSettings(int page)
{
    Engine& engine = context_.engine();
    const Settings before = Settings::load();
    if (RenderEngine* render = context_.service<RenderEngine>()) {
        const Compositor& compositor = render->compositor();
        const GpuStats stats = compositor.gpuStats();
        QString name = stats.deviceName.isEmpty() ? compositor.name() : stats.deviceName;
        if (stats.memoryUsed >= 1)
            name += QStringLiteral(" (%1 MB)").arg(stats.memoryUsed / 1048576);
        PerformanceSettingsPage::setGraphicsAdapterText(tr("사용 중: %1").arg(name));
    }
    // Only the page shown is built now; the others when they are chosen.
    SettingsDialog dialog(before, engine, this, page >= 0 ? page : 2);
    if (dialogs.settings(dialog) != QDialog::Accepted)
        return;
    const Settings after = dialog.result();
    after.save();

    settings_.takeChanges(before, after);
    Settings engineCopy = engine.settings();
    engineCopy.takeChanges(before, after);
    // The HTTP API's port and switch are read at start-up: until the next
    // one the engine's copy keeps those the API runs with, and the windows
    // show its addresses with them.
    engineCopy.api.port = engine.settings().api.port;
    engineCopy.api.enabled = engine.settings().api.enabled;
    engine.setSettings(engineCopy);
    engine.setShortcuts(dialog.shortcuts());
    applyControlSettings(engine, dialog, settings_);
    for (FullscreenOutput* output : {fullscreenOutput_, secondFullscreenOutput_}) {
        if (output)
            output->applySettings(settings_);
    }
    if (media::Recorder* recorder = context_.service<media::Recorder>(); recorder && !recorder->isRecording())
        recorder->settings.takeChanges(before, after);
    applyDisplayOptions();

    if (apiChanged(before, after) || before.api.noLoginPages != after.api.noLoginPages)
        emit apiSettingsChanged(settings_);
    if (restartNeeded(before, after))
        showStatusMessage(tr("일부 설정(출력 형식·HTTP 포트)은 다시 시작하면 적용됩니다"), 8000);
    const QString resolved = i18n::resolve(after.ui.language, QLocale::system().uiLanguages());
    if (before.ui.language != after.ui.language && resolved != i18n::current())
        offerRestartForLanguage(resolved);
}

void MainWindow::applyEngineSettings()
{
    const Settings& engineSettings = context_.engine().settings();
    takeRecordingFields(settings_, engineSettings);
    // A recording in progress keeps the settings it started with.
    if (media::Recorder* recorder = context_.service<media::Recorder>(); recorder && !recorder->isRecording())
        takeRecordingFields(recorder->settings, engineSettings);
}

QStringList MainWindow::restartArguments(const QStringList& arguments)
{
    QStringList kept;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-language") || argument == QLatin1String("--language")) {
            ++i; // and its value
            continue;
        }
        if (argument.startsWith(QLatin1String("--language=")))
            continue;
        kept << argument;
    }
    return kept;
}

void MainWindow::offerRestartForLanguage(const QString& language)
{
    static const char* const question
        = QT_TRANSLATE_NOOP("tolv::ui::MainWindow", "언어는 ZEVO를 다시 시작하면 바뀝니다. 지금 다시 시작할까요?");
    static const char* const restartNow = QT_TRANSLATE_NOOP("tolv::ui::MainWindow", "지금 다시 시작");
    static const char* const later = QT_TRANSLATE_NOOP("tolv::ui::MainWindow", "나중에");
    // The question and its answers in the language in use and, where it
    // reads otherwise, in the one chosen: the operator may read only that.
    const auto inBoth = [&language](const char* source, const QString& between) {
        const QString text = tr(source);
        const QString inNew = i18n::translateIn(language, "tolv::ui::MainWindow", source);
        return inNew == text ? text : text + between + inNew;
    };
    QMessageBox box(QMessageBox::Question, tr("언어"), inBoth(question, QStringLiteral("\n\n")),
                    QMessageBox::NoButton, this);
    QPushButton* now = box.addButton(inBoth(restartNow, QStringLiteral(" / ")), QMessageBox::AcceptRole);
    box.addButton(inBoth(later, QStringLiteral(" / ")), QMessageBox::RejectRole);
    box.setDefaultButton(now);
    if (qEnvironmentVariableIsSet("TOLV_TEST_LANGUAGE_PROMPT")) {
        box.setObjectName(QStringLiteral("languageRestartBox"));
        box.show();
        QCoreApplication::processEvents();
        box.close();
    } else {
        box.exec();
    }
    if (box.clickedButton() != now) {
        showStatusMessage(tr("언어는 다음에 시작할 때 바뀝니다"), 8000);
        return;
    }
    RestartRequest& request = restartRequest();
    request.program = QCoreApplication::applicationFilePath();
    request.arguments = restartArguments(QCoreApplication::arguments());
    if (!request.hooked) {
        if (std::atexit(restartAtExit) != 0)
            return;
        request.hooked = true;
    }
    if (close()) {
        request.wanted = true;
        QCoreApplication::quit();
    }
}

} // namespace tolv::ui
