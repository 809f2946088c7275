#include "platform/web/webhost.h"

#include "platform/web/heldpages.h"
#include "platform/web/webenginehost.h"

#include "platform/net/guardproxy.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtWebEngineCore/QWebEngineUrlScheme>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <unistd.h>

#include <algorithm>
#include <initializer_list>

namespace tolv::platform {

namespace {

Q_LOGGING_CATEGORY(lcWebHost, "tolv.webhost")

bool g_sandboxOff = false;
bool g_heldPageProcess = false;
// prepareWebHosts ran: the engine may start with the program's switches.
bool g_prepared = false;

// Takes "--proxy-server=<value>" out of the engine's switches and answers
// the value (the last one given); empty when there is none.
QByteArray takeProxySwitch(QByteArray& flags)
{
    QByteArray value;
    QList<QByteArray> kept;
    for (const QByteArray& word : flags.split(' ')) {
        if (word.startsWith("--proxy-server="))
            value = word.mid(int(qstrlen("--proxy-server=")));
        else if (!word.isEmpty())
            kept.append(word);
    }
    flags = kept.join(' ');
    return value;
}

// Takes every "<name>=<value>" of the switches named out of the engine's
// switches.
void dropSwitches(QByteArray& flags, std::initializer_list<const char*> names)
{
    QList<QByteArray> kept;
    for (const QByteArray& word : flags.split(' ')) {
        const bool named = std::any_of(names.begin(), names.end(), [&](const char* name) { return word.startsWith(name); });
        if (!named && !word.isEmpty())
            kept.append(word);
    }
    flags = kept.join(' ');
}

// Logged once, when the engine is first needed.
void tellSandboxOff()
{
    static bool told = false;
    if (g_sandboxOff && !told) {
        told = true;
        qCInfo(lcWebHost, "Web host: running as root, the web engine runs without its sandbox");
    }
}

void registerHostScheme()
{
    QWebEngineUrlScheme scheme("zevo-host");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// The engine's sandbox cannot start as root.
void sandboxAsRootAllows()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        g_sandboxOff = true;
    }
}

} // namespace

namespace web {

bool isHeldPageProcess()
{
    return g_heldPageProcess;
}

void prepareHeldPageProcess(quint16 proxyPort)
{
    g_heldPageProcess = true;
    registerHostScheme();
    // The program's switches came with its environment; its proxy switches
    // are replaced. Everything goes through the program's guard proxy,
    // loopback's too; real-time media only through a proxy (an http proxy
    // carries none: so no media of its own leaves), and no name is looked
    // up here (the guard does that). The engine's own log lines are left
    // out: a page could have it write one for every socket it is refused.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    dropSwitches(flags, {"--proxy-server=", "--proxy-bypass-list=", "--force-webrtc-ip-handling-policy=",
                         "--host-resolver-rules=", "--log-level="});
    flags += " --proxy-server=http://127.0.0.1:" + QByteArray::number(proxyPort)
             + " --proxy-bypass-list=<-loopback> --force-webrtc-ip-handling-policy=disable_non_proxied_udp"
               " --host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\" --log-level=3";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    sandboxAsRootAllows();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace web

void prepareWebHosts()
{
    registerHostScheme();

    // Pages keep running at full speed although never shown, and local
    // network addresses appear in real-time connection candidates: the call
    // page needs them for guests on the local network, and the engine's
    // features hold for the whole program (no profile, page setting or
    // permission given ahead of a request switches the hiding per page), so
    // every page sees them (platform/README.md). Pages are muted and heard
    // only through the page audio tap, so the engine plays into a fake audio
    // output: page audio runs in real time whether or not the machine has a
    // sound device. The engine reads these switches when it starts.
    //
    // The engine's start launches its zygote processes, each a fork of the
    // whole program, and waits for them on the GUI thread. The second one,
    // for the engine's helper processes that run without a sandbox, serves
    // none here (its services run in the program or are launched by it
    // directly), so it is not made: a tenth less of the start, one fork
    // fewer.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    QByteArray ours = "--disable-background-timer-throttling --disable-renderer-backgrounding "
                      "--disable-backgrounding-occluded-windows --disable-audio-output "
                      "--disable-features=WebRtcHideLocalIpsWithMdns --no-unsandboxed-zygote";
    // Every request of every page, loopback ones included, goes through the
    // program's own proxy, which holds the pages of callers on the network
    // to addresses elsewhere whatever leads there (net/guardproxy.h). An
    // http proxy given to the engine before takes what goes to other
    // computers.
    const QByteArray upstream = takeProxySwitch(flags);
    if (upstream.startsWith("http://") || (!upstream.isEmpty() && !upstream.contains("://") && !upstream.contains('=')))
        net::GuardProxy::setUpstream(QString::fromLatin1(upstream.mid(upstream.startsWith("http://") ? 7 : 0))
                                         .section(u'/', 0, 0));
    else if (!upstream.isEmpty())
        qCWarning(lcWebHost, "Web host: the engine's proxy %s is not an http proxy; pages connect directly",
                  upstream.constData());
    const quint16 proxy = net::GuardProxy::reserveWebPort();
    if (proxy != 0)
        ours += " --proxy-server=http://127.0.0.1:" + QByteArray::number(proxy) + " --proxy-bypass-list=<-loopback>";
    flags = flags.isEmpty() ? ours : flags + ' ' + ours;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    sandboxAsRootAllows();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    g_prepared = true;
}

WebHost* createWebHost(QObject* parent)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    tellSandboxOff();
    return new web::WebEngineHost(parent);
}

void startWebEngine()
{
    if (!g_prepared || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    tellSandboxOff();
    web::startEngine();
}

QString webHostStatus()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Pages need a widget application; say what this process has.
        const QString now = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::platformName()
                                : QCoreApplication::translate("WebHost", "GUI 없음");
        return QCoreApplication::translate("WebHost", "웹 페이지는 창 응용 프로그램에서만 열 수 있습니다 (지금: %1)")
            .arg(now);
    }
    return QStringLiteral("Qt WebEngine %1 (Chromium %2)")
        .arg(QLatin1String(qWebEngineVersion()), QLatin1String(qWebEngineChromiumVersion()));
}

} // namespace tolv::platform
