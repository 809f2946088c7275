#pragma once
// The whole program as start-up builds it, for tests that drive it through
// its functions: its folders and stores in a temporary home, no APIs, and
// the programme snapshot as the Snapshot function saves it.

#include "app/startup.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "platform/lowpriority.h"
#include "render/renderengine.h"
#include "render/snapshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace tolv::test {

struct StartupRig {
    // Points the process's stores into the temporary home; call before
    // start. False when the home cannot be made.
    bool prepareHome()
    {
        if (!home.isValid())
            return false;
        QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        // Log, secrets and stores of this process go to the temporary folder.
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }

    // Builds the program with these command-line options besides its own;
    // false when start-up ends early.
    bool start(const QStringList& options = {})
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZEVO_SETTINGS_DIR"), home.path() + "/settings");
        startup = std::make_unique<app::Startup>(*qApp, QStringList{"zevo", "--no-api", "--new-instance"} + options,
                                                 env);
        if (startup->prepare())
            return false;
        startup->build();
        return true;
    }

    // The program on the CPU renderer with its frame clock started, as
    // launch leaves it (with these command-line options besides): the
    // render engine, null when it could not start.
    RenderEngine* launchWithClock(const QStringList& options = {})
    {
        if (!prepareHome() || !start(QStringList{QStringLiteral("--renderer"), QStringLiteral("cpu")} + options))
            return nullptr;
        startup->launch();
        RenderEngine* render = startup->renderEngine();
        return render && render->isRunning() ? render : nullptr;
    }

    void stop()
    {
        if (startup)
            startup->shutdown(0);
        startup.reset();
    }

    Engine& engine() { return *startup->engine(); }

    // A file's path in the home.
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // Adds an input and returns its key as call text.
    QString add(const QString& description)
    {
        const FunctionResult r = engine().dispatch(QStringLiteral("AddInput"), QString(), description);
        if (!r.ok)
            qWarning("AddInput %s: %s", qPrintable(description), qPrintable(r.message));
        return engine().lastAddedKey().toString(QUuid::WithoutBraces);
    }

    // The first stream slot goes to a custom RTMP server.
    void streamTo(const QString& url, const QString& key)
    {
        Settings settings = engine().settings();
        StreamDestination& slot = settings.outputs.config.streaming.streamSlots[0];
        slot.destination = QStringLiteral("Custom RTMP Server");
        slot.url = url;
        slot.key = key;
        engine().setSettings(settings);
    }

    FunctionResult call(const QString& function, const QString& input, const QString& value = QString())
    {
        return engine().dispatch(function, input, value);
    }

    // The next programme frame as the Snapshot function saves it.
    QImage programmeSnapshot()
    {
        const QString path = file(QStringLiteral("shot%1.png").arg(++shots));
        if (!call(QStringLiteral("Snapshot"), QString(), path).ok)
            return QImage();
        startup->renderEngine()->compositor().finishFrame();
        startup->renderEngine()->frameStep();
        startup->renderEngine()->compositor().finishFrame();
        snapshots::writers().waitForDone(30000);
        QCoreApplication::sendPostedEvents();
        return QImage(path);
    }

    QTemporaryDir home;
    std::unique_ptr<app::Startup> startup;
    int shots = 0;
};

} // namespace tolv::test
