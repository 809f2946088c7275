// Program entry: builds the settings value and the engine on a steady clock,
// starts the HTTP API, then runs the event loop on the GUI thread.
#include "api/apiserver.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "platform/applog.h"
#include "platform/instance.h"
#include "platform/net/networkmonitor.h"
#include "render/blackcompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEVO_VERSION));

    // Settings location: with ZEVO_SETTINGS_DIR, INI files in that folder, so a
    // plain QSettings (as Settings::load and save open) reads <dir>/ZEVO/ZEVO.ini.
    const QString settingsDir = qEnvironmentVariable("ZEVO_SETTINGS_DIR");
    if (!settingsDir.isEmpty()) {
        const QString folder = QDir(settingsDir).absolutePath();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder);
    }
    tolv::platform::applog::install(QStringLiteral("ZEVO ") + QCoreApplication::applicationVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ZEVO live video switcher"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after N seconds (smoke tests)."),
                                       QStringLiteral("seconds"));
    parser.addOption(quitAfter);
    const QCommandLineOption apiPort(QStringLiteral("api-port"),
                                     QStringLiteral("HTTP API port (0: any free port). Default: the setting api/port."),
                                     QStringLiteral("port"));
    const QCommandLineOption apiBind(QStringLiteral("api-bind"),
                                     QStringLiteral("HTTP API address to listen on (empty: every interface). "
                                                    "Default: the setting api/bindAddress."),
                                     QStringLiteral("address"));
    const QCommandLineOption noApi(QStringLiteral("no-api"), QStringLiteral("Do not start the HTTP API."));
    parser.addOption(apiPort);
    parser.addOption(apiBind);
    parser.addOption(noApi);
    parser.addPositionalArgument(QStringLiteral("preset"),
                                 QStringLiteral("ZEVO preset (.zevo) to open once ZEVO has started; handed to the "
                                                "ZEVO that already runs, if any."),
                                 QStringLiteral("[preset.zevo]"));
    parser.process(app);

    int apiPortOverride = -1;
    if (parser.isSet(apiPort)) {
        bool ok = false;
        const uint port = parser.value(apiPort).trimmed().toUInt(&ok, 10);
        if (!ok || port > 65535) {
            std::fprintf(stderr, "zevo: --api-port must be a number from 0 to 65535, not \"%s\".\n",
                         qPrintable(parser.value(apiPort)));
            return 2;
        }
        apiPortOverride = int(port);
    }

    // One running copy: a second start hands its preset files to it and ends.
    QStringList presetFiles;
    for (const QString& argument : parser.positionalArguments())
        presetFiles.append(QFileInfo(argument).absoluteFilePath());
    namespace instance = tolv::platform::instance;
    std::unique_ptr<instance::Guard> guard;
    if (!parser.isSet(quitAfter)) {
        guard = std::make_unique<instance::Guard>(instance::serverName(instance::currentUser(), settingsDir));
        QString error;
        if (guard->claim(&error) == instance::Guard::RunningElsewhere) {
            if (instance::sendToRunning(guard->name(), instance::Request{presetFiles}, 3000, &error)) {
                qInfo("ZEVO runs already: %s handed to it",
                      qPrintable(presetFiles.isEmpty() ? QStringLiteral("\"come to the front\"")
                                                       : presetFiles.join(QStringLiteral(", "))));
                return 0;
            }
            qWarning("ZEVO runs already but did not take the request (%s): starting normally", qPrintable(error));
            guard->claim(&error);
        }
        if (guard->state() != instance::Guard::Listening)
            qWarning("Single instance: %s (%s); this ZEVO takes no files from a second one",
                     qPrintable(guard->name()), qPrintable(error));
        QObject::connect(guard.get(), &instance::Guard::requested, &app, [](const instance::Request& request) {
            // Opening presets arrives with the preset files; until then the request is logged.
            qInfo("ZEVO: a second start asks to open %s", qPrintable(request.files.join(QStringLiteral(", "))));
        });
    }

    const tolv::Settings settings = tolv::Settings::load();
    const QString language = tolv::i18n::resolve(settings.ui.language, QLocale::system().uiLanguages());
    if (!tolv::i18n::install(language))
        qWarning("ZEVO: no translation catalogue for %s", qPrintable(language));
    tolv::fonts::ensureBundled();
    tolv::Engine engine(std::make_shared<tolv::SteadyClock>(), settings);
    engine.setShortcuts(settings.shortcuts.list);
    tolv::MediaCache mediaCache(engine, settings.display.outputSize);
    tolv::BlackCompositor compositor(settings.display.outputSize);
    tolv::RenderEngine renderEngine(engine, mediaCache, compositor, settings.display.frameRate);
    renderEngine.setSceneBuilders([&engine] { return engine.programScene(); },
                                  [&engine] { return engine.previewScene(); });

    // The HTTP API: pages of other parts are added on it before it listens.
    tolv::ApiServer apiServer(engine);
    if (!parser.isSet(noApi)) {
        apiServer.setAccess(tolv::apiAccessFromSettings(settings));
        // Changed API settings reach the next request; the listener stays as it is.
        QObject::connect(&engine, &tolv::Engine::settingsChanged, &apiServer,
                         [&apiServer, &engine] { apiServer.setAccess(tolv::apiAccessFromSettings(engine.settings())); });
        if (settings.api.enabled) {
            const QString host = parser.isSet(apiBind) ? parser.value(apiBind) : settings.api.bindAddress;
            const int port = apiPortOverride >= 0 ? apiPortOverride : settings.api.port;
            QString error;
            if (port < 0 || port > 65535)
                error = QStringLiteral("the port is not a number from 0 to 65535");
            else if (apiServer.start(host, quint16(port), &error))
                qInfo("ZEVO: HTTP API listening on %s port %u", qPrintable(host), unsigned(apiServer.port()));
            if (!error.isEmpty())
                qWarning("ZEVO: HTTP API cannot listen on %s port %d: %s", qPrintable(host), port, qPrintable(error));
        }
    }

    // Idle until a window asks for network information.
    tolv::platform::net::NetworkMonitor networkMonitor;
    networkMonitor.setShowVirtual(QSettings().value(QStringLiteral("network/showVirtual"), false).toBool());
    networkMonitor.setSlotStorage(QStringLiteral("network/lanSlots"));

    if (parser.isSet(quitAfter)) {
        // A value that is not a whole number counts as 0: quit at the first turn of the loop.
        const int seconds = parser.value(quitAfter).toInt();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    }
    renderEngine.start();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&guard] {
        if (guard)
            guard->stopListening();
    });
    return app.exec();
}
