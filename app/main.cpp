// Program entry: builds the settings value and the engine on a steady clock,
// then runs the event loop on the GUI thread.
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "platform/applog.h"
#include "platform/net/networkmonitor.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QTimer>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEVO_VERSION));
    tolv::platform::applog::install(QStringLiteral("ZEVO ") + QCoreApplication::applicationVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ZEVO live video switcher"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after N seconds (smoke tests)."),
                                       QStringLiteral("seconds"));
    parser.addOption(quitAfter);
    parser.process(app);

    const tolv::Settings settings;
    const QString language = tolv::i18n::resolve(settings.ui.language, QLocale::system().uiLanguages());
    if (!tolv::i18n::install(language))
        qWarning("ZEVO: no translation catalogue for %s", qPrintable(language));
    tolv::fonts::ensureBundled();
    tolv::Engine engine(std::make_shared<tolv::SteadyClock>(), settings);

    // Idle until a window asks for network information.
    tolv::platform::net::NetworkMonitor networkMonitor;
    networkMonitor.setShowVirtual(QSettings().value(QStringLiteral("network/showVirtual"), false).toBool());
    networkMonitor.setSlotStorage(QStringLiteral("network/lanSlots"));

    if (parser.isSet(quitAfter)) {
        // A value that is not a whole number counts as 0: quit at the first turn of the loop.
        const int seconds = parser.value(quitAfter).toInt();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
