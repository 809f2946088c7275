// Program entry: the encoder probe mode, or the application object, the
// start-up, the event loop and the ordered shutdown.
#include "app/commandline.h"
#include "app/startup.h"
#include "app/termsignal.h"
#include "engine/settings/settings.h"
#include "media/libav.h"
#include "platform/sysinfo.h"
#include "platform/web/webhost.h"
#include "ui/kit/dialog.h"
#include "ui/kit/guiwatchdog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcessEnvironment>

#ifndef ZEVO_ORG_DOMAIN
#define ZEVO_ORG_DOMAIN ""
#endif

int main(int argc, char** argv)
{
    tolv::platform::mapLargeBlocks();
    if (tolv::app::probeRequested(argc, argv)) {
        int code = 0;
        {
            QCoreApplication probe(argc, argv);
            code = tolv::media::libav::probeMain();
        }
        return code;
    }

    // Without a display the run is headless; Qt's platform is chosen before
    // the application object exists.
    const QByteArray platform = tolv::app::headlessPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    // The web engine takes its scheme and switches before the application
    // object exists.
    tolv::platform::prepareWebHosts();
    tolv::platform::preferPlainEventLoop();
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // The application object times the GUI thread's jobs (guiwatchdog.h).
    tolv::ui::WatchedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(ZEVO_ORG_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationVersion(tolv::Settings::appVersion());
    // The run ends when the main window's close is accepted, on SIGTERM or
    // at --quit-after; never because a last window (a tool window, say)
    // closed.
    app.setQuitOnLastWindowClosed(false);

    // SIGTERM ends the event loop; the shutdown below then runs in order.
    // exit(), not quit(): quit() first asks the windows to close, and a
    // locked main window refuses that, so the signal would be ignored.
    // exit() also ends every nested loop that runs (a modal dialog, a wait
    // of the development pictures); marking the run's end first makes the
    // windows' long waits stop instead of starting again.
    tolv::app::TerminationWatcher termination;
    QObject::connect(&termination, &tolv::app::TerminationWatcher::terminationRequested, &app, [] {
        tolv::ui::markRunEnding();
        QCoreApplication::exit(0);
    });

    tolv::app::Startup startup(app, QCoreApplication::arguments());
    if (const auto early = startup.prepare())
        return *early;
    startup.build();
    startup.launch();
    // A signal taken during start-up (by a loop the start-up ran) is not
    // lost to the event loop, which starts afresh: the run goes straight to
    // its shutdown.
    const int code = tolv::ui::runEnding() ? 0 : app.exec();
    return startup.shutdown(code);
}
