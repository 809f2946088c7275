#include "platform/web/webenginehost.h"

#include "platform/framepace.h"
#include "platform/net/guardproxy.h"
#include "platform/sysinfo.h"
#include "platform/textcut.h"
#include "platform/web/heldpages.h"
#include "platform/web/pagesocket.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QMouseEvent>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickWindow>
#include <QtWebChannel/QWebChannel>
#include <QtWebEngineCore/QWebEngineCertificateError>
#include <QtWebEngineCore/QWebEngineHistory>
#include <QtWebEngineCore/QWebEngineLoadingInfo>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineScriptCollection>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineCore/QWebEngineUrlRequestJob>
#include <QtWebEngineWidgets/QWebEngineView>

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace tolv::platform::web {

namespace {

constexpr auto kScheme = "zevo-host";
// A page that drew nothing is taken again once a second.
constexpr int kRefreshMs = 1000;
// Canvases of a view drawn in software: the one delivered last, one the
// picture thread may be on, and one to paint; a picture taken while all
// three are held gets a fresh one.
constexpr std::size_t kCanvases = 3;
// Delays from drawing to delivery kept for deliveryDelaysMs.
constexpr std::size_t kDelaySamples = 1000;

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString tr(const char* text)
{
    return QCoreApplication::translate("tolv::platform::web::WebEngineHost", text);
}

QString cannotOpen(const QString& address)
{
    return tr("페이지를 열 수 없습니다: %1").arg(address);
}

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The bridge with the channel script inside one function, so that the page
// sees neither the channel class nor the bridge's helpers.
QString bridgeScript()
{
    const QString bridge = resourceText(QStringLiteral(":/webhost/webhost-bridge.js"));
    const QString channel = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (bridge.isEmpty() || channel.isEmpty())
        return QString();
    return QStringLiteral("(function(){\n%1\n%2\n})();").arg(channel, bridge);
}

// The made-up camera and microphone of "--use-fake-device-for-media-stream":
// getUserMedia answers with a canvas stream of a moving test picture and a
// quiet 440 Hz tone, and the device list names the two.
QString fakeMediaScript()
{
    return QStringLiteral(R"JS((function(){
var md=navigator.mediaDevices;if(!md)return;
function camera(){var w=640,h=480,c=document.createElement('canvas');c.width=w;c.height=h;
var g=c.getContext('2d'),n=0;function draw(){n++;g.fillStyle='hsl('+(n*3%360)+',55%,35%)';g.fillRect(0,0,w,h);
g.fillStyle='#fff';g.fillRect((n*8)%w,h/2-20,40,40);g.font='32px sans-serif';g.fillText('Test camera '+n,24,48);}
draw();setInterval(draw,33);return c.captureStream(30).getVideoTracks()[0];}
function microphone(){var a=new AudioContext(),o=a.createOscillator(),v=a.createGain(),d=a.createMediaStreamDestination();
o.frequency.value=440;v.gain.value=0.05;o.connect(v);v.connect(d);o.start();return d.stream.getAudioTracks()[0];}
md.getUserMedia=function(want){want=want||{};try{var s=new MediaStream();if(want.video)s.addTrack(camera());
if(want.audio)s.addTrack(microphone());return Promise.resolve(s);}catch(e){return Promise.reject(e);}};
md.enumerateDevices=function(){return Promise.resolve([
{deviceId:'fake-camera',groupId:'fake',kind:'videoinput',label:'Test camera'},
{deviceId:'fake-microphone',groupId:'fake',kind:'audioinput',label:'Test microphone'}]);};
})();)JS");
}

QWebEngineScript documentScript(const QString& name, const QString& source, bool subFrames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(subFrames);
    return script;
}

// A script result as text: null, a string literal, true/false, a number,
// compact JSON, or "{}" for what JSON cannot carry.
QString variantText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return jsonStringLiteral(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QVariantMap:
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                                     .toJson(QJsonDocument::Compact));
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(value.toList()))
                                     .toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("{}");
    }
}

QString jsonValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    return variantText(value.toVariant());
}

// Evaluates a script text like the page's own console would (the value of
// its last statement) and turns the value into text inside the page, so that
// functions and cyclic objects become "{}" and errors keep their message.
constexpr auto kScriptWrapper =
    "(function(){try{var v=(0,eval)(%1);var t=typeof v;var s;"
    "if(v===undefined||v===null)s='null';"
    "else if(t==='string')s=JSON.stringify(v);"
    "else if(t==='boolean')s=v?'true':'false';"
    "else if(t==='number')s=String(v);"
    "else if(t==='object'){try{s=JSON.stringify(v);}catch(e){s=undefined;}if(s===undefined)s='{}';}"
    "else s='{}';"
    "return [true,s];}catch(e){"
    "return [false,String(e&&e.message!==undefined?e.message:e),e instanceof EvalError];}})()";

Qt::MouseButton pressedButton(int kind)
{
    switch (kind) {
    case 1:
    case 2:
        return Qt::LeftButton;
    case 3:
    case 4:
        return Qt::RightButton;
    case 5:
    case 6:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

Q_LOGGING_CATEGORY(lcWeb, "tolv.webhost")

// The renderer of every page view, chosen once before the first: pictures of
// pages are needed on the processor, so where OpenGL is itself a software
// rasterizer, or there is none, the views draw with Qt Quick's software
// renderer (and the engine composites in software): no texture upload and
// read-back for each picture, and a capture copies only what changed. With
// a real graphics device, or a renderer the environment names, the views
// keep OpenGL.
void chooseViewRenderer()
{
    static bool chosen = false;
    if (chosen)
        return;
    chosen = true;
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    QString renderer;
    QOpenGLContext context;
    if (context.create()) {
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (context.makeCurrent(&surface)) {
            const auto* name = context.functions()->glGetString(GL_RENDERER);
            renderer = name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
            context.doneCurrent();
        }
    }
    if (renderer.isEmpty() || sysinfo::isSoftwareRasterizer(renderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcWeb, "Web pages are drawn in software (%s)",
               renderer.isEmpty() ? "no OpenGL" : qUtf8Printable(renderer));
    }
}

} // namespace

void startEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The engine reads the views' renderer when it starts.
    chooseViewRenderer();
    // The engine's own default profile (off the record, kept and ended by
    // the engine); no page of the program uses it.
    QWebEngineProfile::defaultProfile();
}

// --- File guard --------------------------------------------------------------

void FileGuard::setRoot(const QString& canonicalFolder)
{
    QMutexLocker lock(&mutex_);
    root_ = canonicalFolder;
}

void FileGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile() && url.scheme() != QLatin1String("file"))
        return;
    QString root;
    {
        QMutexLocker lock(&mutex_);
        root = root_;
    }
    if (!fileRequestAllowed(root, url.toLocalFile()))
        info.block(true);
}

// --- Scheme, bridge endpoint, page ------------------------------------------

SchemeHandler::SchemeHandler(WebEngineHost* host, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), host_(host)
{
}

void SchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (host_)
        host_->serve(job);
    else
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

BridgeEndpoint::BridgeEndpoint(WebEngineHost* host, QObject* parent) : QObject(parent), host_(host)
{
}

void BridgeEndpoint::post(const QString& handler, const QJsonValue& body)
{
    if (host_)
        host_->pageMessage(handler, body);
}

QString BridgeEndpoint::socketAddress()
{
    return host_ ? host_->socketAddress() : QString();
}

QString BridgeEndpoint::read(int id, double offset, double length)
{
    if (!host_ || !std::isfinite(offset) || !std::isfinite(length) || offset > 9e15 || length > 9e15)
        return QString();
    const QByteArray bytes = host_->buffers_->read(id, qint64(offset), qint64(length));
    return QString::fromLatin1(bytes.toBase64());
}

HostPage::HostPage(QWebEngineProfile* profile, WebEngineHost* host, QObject* parent)
    : QWebEnginePage(profile, parent), host_(host)
{
}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Redirects of frames to the program's own servers are stopped here:
    // the request filter's refusal of one may come after it was sent.
    if (host_ && host_->ownServers_ && host_->ownServers_->refusesNavigation(url, this->url()))
        return false;
    if (isMainFrame && host_ && host_->isLocalHttps(url)) {
        QUrl local = url;
        local.setScheme(QLatin1String(kScheme));
        QMetaObject::invokeMethod(this, [this, local] { load(local); }, Qt::QueuedConnection);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* HostPage::createWindow(WebWindowType)
{
    // A new window opens in this same page: there is only one view.
    return this;
}

void HostPage::javaScriptAlert(const QUrl&, const QString&) {}

bool HostPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool HostPage::javaScriptPrompt(const QUrl&, const QString&, const QString& defaultValue,
                                QString* result)
{
    *result = defaultValue;
    return true;
}

void HostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                        int line, const QString& source)
{
    if (!host_ || !host_->debug_)
        return;
    static const char* const levels[] = {"info", "warn", "error"};
    const QString text = QStringLiteral("%1: %2 (%3:%4)")
                             .arg(QLatin1String(levels[qBound(0, int(level), 2)]), message, source,
                                  QString::number(line));
    qCInfo(lcWeb, "web page %s: %s", qUtf8Printable(cutText(host_->current_, 80)), qUtf8Printable(cutText(text, 500)));
}

// --- Host --------------------------------------------------------------------

WebEngineHost::WebEngineHost(QObject* parent) : WebHost(parent), capture_(std::make_shared<Capture>())
{
    // Every page's requests go through the program's proxy, and wait for it
    // until it runs (in the held-page process, through the program's).
    if (!isHeldPageProcess())
        net::GuardProxy::start();
    capture_->host = this;
    // Named, so that a report of a long job on the GUI thread says which.
    snapshotTimer_.setObjectName(QStringLiteral("webhost refresh"));
    captureSoon_.setObjectName(QStringLiteral("webhost capture"));
    ringTimer_.setObjectName(QStringLiteral("webhost rings"));
    snapshotTimer_.setInterval(kRefreshMs);
    captureSoon_.setSingleShot(true);
    captureSoon_.setInterval(0);
    connect(&captureSoon_, &QTimer::timeout, this, &WebEngineHost::snapshot);
    ringTimer_.setTimerType(Qt::PreciseTimer);
    ringTimer_.setInterval(10);
    connect(&snapshotTimer_, &QTimer::timeout, this, &WebEngineHost::snapshot);
    connect(&ringTimer_, &QTimer::timeout, this, &WebEngineHost::pushRings);
    debug_ = qEnvironmentVariableIntValue("ZEVO_WEBHOST_DEBUG") != 0;
    frames_.setObjectName(QStringLiteral("zevo.webhost.frames"));
    frames_.setMaxThreadCount(1);
    frames_.setExpiryTimeout(-1);
}

WebEngineHost::~WebEngineHost()
{
    held_.reset();
    {
        QMutexLocker lock(&capture_->lock);
        capture_->alive = false;
        capture_->host = nullptr;
    }
    snapshotTimer_.stop();
    captureSoon_.stop();
    ringTimer_.stop();
    if (drawing_)
        drawing_->removeEventFilter(this);
    if (page_)
        page_->disconnect(this);
    delete view_;
    view_ = nullptr;
    delete page_;
    page_ = nullptr;
    delete channel_;
    channel_ = nullptr;
    delete profile_;
    profile_ = nullptr;
    frames_.waitForDone();
    if (socket_)
        socket_->withdraw(socketToken_);
    buffers_->releaseAll();
}

void WebEngineHost::setOptions(const WebHostOptions& options)
{
    options_ = options;
    // A page held to addresses elsewhere runs in the held-page process
    // (heldpages.h), never in this one.
    held_.reset();
    if (options_.elsewhereOnly && !isHeldPageProcess())
        held_ = std::make_unique<HeldPage>(this, options_);
}

void WebEngineHost::setLocalContent(const QString& host, ContentProvider provider)
{
    localHost_ = host.toLower();
    if (ownServers_)
        ownServers_->setPages(options_.ownPages, localHost_);
    provider_ = std::move(provider);
}

void WebEngineHost::start(const QSize& size, const QString& address, const QString& styleSheet)
{
    if (held_) {
        held_->start(size, address.isEmpty() ? pending_ : address, styleSheet);
        return;
    }
    size_ = (size.width() < 0 || size.height() < 0) ? QSize(1920, 1080) : size;
    styleSheet_ = styleSheet;
    if (page_ || starting_)
        return;
    starting_ = true;
    if (!address.isEmpty())
        pending_ = address;
    // The page is made in pieces between the frame clock's ticks: each of
    // these calls holds the GUI thread without delivering an event the clock
    // could catch up in. Where start-up did not start the web engine, the
    // first host of the process starts it (its zygote process launched and
    // waited for); the first load makes the page's contents, before the view
    // is shown, so that showing it has only its drawing to set up; the first
    // picture paints the view.
    runInPieces(this, {[] { chooseViewRenderer(); },
                       [] { startEngine(); },
                       [this] { makeProfile(); },
                       [this] { makePage(); },
                       [this] {
                           starting_ = false;
                           {
                               QMutexLocker lock(&capture_->lock);
                               capture_->second.start();
                           }
                           navigate(pending_);
                       },
                       [this] { view_->show(); },
                       [this] {
                           snapshotTimer_.start();
                           snapshot();
                       }});
}

void WebEngineHost::makeProfile()
{
    softwareView_ = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    if (options_.dataFolder.isEmpty())
        profile_ = new QWebEngineProfile();
    else
        profile_ = new QWebEngineProfile(webDataId(options_.dataFolder).toString(QUuid::WithoutBraces));
    // The proxy holds every request that carries the mark.
    if (options_.elsewhereOnly)
        profile_->setHttpUserAgent(profile_->httpUserAgent() + u' ' + QString::fromLatin1(net::GuardProxy::heldMark()));
    guard_ = new FileGuard(profile_);
    ownServers_ = new OwnServerGuard(guard_, profile_);
    ownServers_->setPages(options_.ownPages, localHost_);
    scheme_ = new SchemeHandler(this, profile_);
    profile_->setUrlRequestInterceptor(ownServers_);
    profile_->installUrlSchemeHandler(kScheme, scheme_);
}

void WebEngineHost::makePage()
{
    page_ = new HostPage(profile_, this, nullptr);
    page_->setBackgroundColor(Qt::transparent);
    page_->setAudioMuted(options_.muted);
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, options_.mediaDevices);

    channel_ = new QWebChannel();
    channel_->registerObject(QStringLiteral("zevo"), new BridgeEndpoint(this, channel_));
    page_->setWebChannel(channel_, QWebEngineScript::MainWorld);
    installScripts();

    connect(page_, &QWebEnginePage::loadingChanged, this, &WebEngineHost::loadingChanged);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                ++renderProcessEnds_;
                qCWarning(lcWeb, "QtWebEngine: the web content process ended (%s), reloading",
                          qUtf8Printable(current_));
                reload();
            });
    if (options_.browserArguments.contains(QLatin1String("--ignore-certificate-errors"))) {
        connect(page_, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError& error) {
            QWebEngineCertificateError accepted = error;
            accepted.acceptCertificate();
        });
    }
    connect(page_, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                const bool media = feature == QWebEnginePage::MediaAudioCapture
                                   || feature == QWebEnginePage::MediaVideoCapture
                                   || feature == QWebEnginePage::MediaAudioVideoCapture;
                page_->setFeaturePermission(origin, feature,
                                            media && options_.mediaDevices
                                                ? QWebEnginePage::PermissionGrantedByUser
                                                : QWebEnginePage::PermissionDeniedByUser);
            });

    view_ = new QWebEngineView();
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->setAttribute(Qt::WA_TranslucentBackground);
    // Not a window of the operator's: closing it never ends the program.
    view_->setAttribute(Qt::WA_QuitOnClose, false);
    // The page renders only in a shown widget, and once its drawing widget
    // joins the view, Qt makes the view a native window and maps it in spite
    // of WA_DontShowOnScreen (X11). So it lies left of every screen and takes
    // no focus: over the main window it would cover it, and a covered
    // window is not repainted.
    view_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    placeView();
}

void WebEngineHost::placeView()
{
    // Left of every screen by the page's own width, whatever size it has now.
    view_->resize(size_);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect();
    view_->move(desktop.left() - size_.width() - 64, desktop.top());
}

void WebEngineHost::installScripts()
{
    QWebEngineScriptCollection& scripts = page_->scripts();
    const QString bridge = bridgeScript();
    if (!bridge.isEmpty())
        scripts.insert(documentScript(QStringLiteral("zevo-bridge"), bridge, false));
    scripts.insert(documentScript(QStringLiteral("zevo-nomenu"),
                                  QStringLiteral("addEventListener('contextmenu',(e)=>e.preventDefault(),true);"),
                                  true));
    if (options_.browserArguments.contains(QLatin1String("--use-fake-device-for-media-stream")))
        scripts.insert(documentScript(QStringLiteral("zevo-fake-media"), fakeMediaScript(), true));
    int n = 0;
    for (const QString& source : options_.documentScripts) {
        if (!source.isEmpty())
            scripts.insert(documentScript(QStringLiteral("zevo-document-%1").arg(++n), source, true));
    }
    if (!styleSheet_.trimmed().isEmpty()) {
        const QString injector = QStringLiteral(
            "(function(){var css=%1;function add(){var s=document.createElement('style');"
            "s.textContent=css;(document.head||document.documentElement).appendChild(s);}"
            "if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',add);"
            "else add();})();");
        scripts.insert(documentScript(QStringLiteral("zevo-style"),
                                      injector.arg(jsonStringLiteral(styleSheet_)), true));
    }
}

bool WebEngineHost::isLocalHttps(const QUrl& url) const
{
    return !localHost_.isEmpty() && url.scheme() == QLatin1String("https")
           && url.host().toLower() == localHost_;
}

void WebEngineHost::fail(const QString& address)
{
    emit failed(cannotOpen(address));
}

void WebEngineHost::navigate(const QString& address)
{
    if (held_) {
        pending_ = address;
        held_->navigate(address);
        return;
    }
    if (!page_ || starting_) {
        pending_ = address;
        return;
    }
    current_ = address;
    if (options_.localPagesAsHttps && provider_ && !localHost_.isEmpty()) {
        const QUrl url(address);
        if (isLocalHttps(url)) {
            QString mime = QStringLiteral("text/plain");
            const QByteArray bytes = provider_(url.path(), &mime);
            if (!bytes.isEmpty()) {
                guard_->setRoot(QString());
                page_->setHtml(QString::fromUtf8(bytes), url);
                return;
            }
        }
    }
    // An address without a scheme is read as typed: a bare host (with a
    // port and a path, say) is an http address, an absolute local path a
    // file.
    QUrl url = QUrl::fromUserInput(address.trimmed());
    if (address.trimmed().isEmpty() || !url.isValid()) {
        fail(address);
        return;
    }
    if (isLocalHttps(url))
        url.setScheme(QLatin1String(kScheme));
    if (url.isLocalFile()) {
        // A page from a file reads its own folder and below, nothing else;
        // the address must name a regular file. A held page opens no file
        // (nor reads one: its file guard keeps no folder).
        const QFileInfo info(url.toLocalFile());
        if (options_.elsewhereOnly || !info.isFile()) {
            fail(address);
            return;
        }
        guard_->setRoot(info.canonicalPath());
    } else {
        guard_->setRoot(QString());
    }
    page_->load(url);
}

void WebEngineHost::goBack()
{
    if (held_)
        held_->goBack();
    else if (page_)
        page_->triggerAction(QWebEnginePage::Back);
}

void WebEngineHost::goForward()
{
    if (held_)
        held_->goForward();
    else if (page_)
        page_->triggerAction(QWebEnginePage::Forward);
}

void WebEngineHost::reload()
{
    if (held_) {
        held_->reload();
        return;
    }
    if (!page_)
        return;
    if (options_.localPagesAsHttps && provider_ && isLocalHttps(QUrl(current_))) {
        navigate(current_);
        return;
    }
    page_->triggerAction(QWebEnginePage::Reload);
}

void WebEngineHost::resize(const QSize& size)
{
    if (held_) {
        held_->resize(size);
        return;
    }
    if (size.width() < 0 || size.height() < 0 || size == size_)
        return;
    size_ = size;
    if (view_)
        placeView();
}

QString WebEngineHost::reportedAddress(const QUrl& url) const
{
    QUrl out = url;
    if (out.scheme() == QLatin1String(kScheme) && !localHost_.isEmpty()
        && out.host().toLower() == localHost_)
        out.setScheme(QStringLiteral("https"));
    return out.toString();
}

void WebEngineHost::loadingChanged(const QWebEngineLoadingInfo& info)
{
    const auto status = info.status();
    if (status == QWebEngineLoadingInfo::LoadStartedStatus) {
        // The engine lets a page's real-time connections offer every
        // address of the computer once the page's origin holds the
        // microphone's permission, which it keeps for its origin ahead of
        // any request; the program's own pages that get it ask for no
        // device. Without it the engine offers only the address it would
        // reach the internet from.
        if (options_.localAddresses && isOwnUrl(info.url())) {
            QUrl origin;
            origin.setScheme(info.url().scheme());
            origin.setHost(info.url().host());
            page_->setFeaturePermission(origin, QWebEnginePage::MediaAudioCapture,
                                        QWebEnginePage::PermissionGrantedByUser);
        }
        emit loadStarted();
        return;
    }
    if (status != QWebEngineLoadingInfo::LoadSucceededStatus
        && status != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    const bool ok = status == QWebEngineLoadingInfo::LoadSucceededStatus;
    // A navigation that another one replaced, or that was stopped, is no
    // failure.
    if (!ok && info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
        && info.errorCode() == -3)
        return;
    QUrl url = ok ? page_->history()->currentItem().url() : info.url();
    if (url.isEmpty())
        url = page_->url();
    const QString address = reportedAddress(url);
    if (debug_)
        qCInfo(lcWeb, "QtWebEngine %s: %s", ok ? "loaded" : "failed", qUtf8Printable(address));
    emit loadFinished(ok, address);
    if (!ok) {
        qCWarning(lcWeb, "QtWebEngine: %s: %s", qUtf8Printable(address),
                  qUtf8Printable(info.errorString()));
        fail(address.isEmpty() ? current_ : address);
    }
}

void WebEngineHost::evaluate(const QString& script)
{
    // Behind a buffer's announcement still waiting, in order.
    if (!announcing_.isEmpty()) {
        announcing_.append(script);
        return;
    }
    if (page_)
        page_->runJavaScript(script, QWebEngineScript::MainWorld);
}

void WebEngineHost::announceBuffer(const QString& script)
{
    if (announcing_.isEmpty())
        QMetaObject::invokeMethod(this, &WebEngineHost::flushAnnouncements, Qt::QueuedConnection);
    announcing_.append(script);
}

void WebEngineHost::flushAnnouncements()
{
    // What the creator wrote into its buffers so far comes before any read
    // the page makes once it knows of them, also one the loopback socket's
    // thread answers.
    buffers_->publishWrites();
    const QStringList scripts = std::exchange(announcing_, QStringList());
    for (const QString& script : scripts)
        evaluate(script);
}

void WebEngineHost::runScript(const QString& script, int id)
{
    if (held_) {
        held_->runScript(script, id);
        return;
    }
    if (!page_) {
        emit scriptResult(id, QString(), false);
        return;
    }
    QPointer<WebEngineHost> self(this);
    const QString wrapped = QLatin1String(kScriptWrapper).arg(jsonStringLiteral(script));
    page_->runJavaScript(wrapped, QWebEngineScript::MainWorld, [self, script, id](const QVariant& result) {
        if (!self)
            return;
        const QVariantList answer = result.toList();
        if (answer.size() >= 2 && answer[0].toBool()) {
            emit self->scriptResult(id, answer[1].toString(), true);
        } else if (answer.size() >= 3 && answer[2].toBool() && self->page_) {
            // The page's security policy refuses evaluation from text: run
            // the script itself and take its value as the engine gives it.
            self->page_->runJavaScript(script, QWebEngineScript::MainWorld,
                                       [self, id](const QVariant& value) {
                                           if (self)
                                               emit self->scriptResult(id, variantText(value), true);
                                       });
        } else {
            emit self->scriptResult(id, answer.value(1).toString(), false);
        }
    });
}

void WebEngineHost::postMessage(const QString& text)
{
    if (held_) {
        held_->postMessage(text);
        return;
    }
    evaluate(QStringLiteral("window.__zevoWebView&&window.__zevoWebView.__message(%1)")
                 .arg(jsonStringLiteral(text)));
}

void WebEngineHost::pageMessage(const QString& handler, const QJsonValue& body)
{
    if (handler == QLatin1String("zevoBuf")) {
        if (!body.isString())
            return;
        const QString text = body.toString();
        if (!buffers_->acceptPageRing(text) || !debug_)
            return;
        ringStatsMessages_++;
        ringStatsFrames_ += text.section(QLatin1Char(':'), 2, 2).toULongLong();
        if (!ringStatsClock_.isValid())
            ringStatsClock_.start();
        if (ringStatsClock_.elapsed() >= 2000) {
            qCInfo(lcWeb, "QtWebEngine ring from the page: %llu frames in %lld ms (%llu messages)",
                   static_cast<unsigned long long>(ringStatsFrames_),
                   static_cast<long long>(ringStatsClock_.elapsed()),
                   static_cast<unsigned long long>(ringStatsMessages_));
            ringStatsFrames_ = ringStatsMessages_ = 0;
            ringStatsClock_.restart();
        }
        return;
    }
    if (handler == QLatin1String("zevo"))
        emit messageReceived(jsonValueText(body));
}

void* WebEngineHost::createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable)
{
    if (held_)
        return held_->createSharedBuffer(size, metadata, pageWritable);
    return adoptSharedBuffer({}, size, metadata, pageWritable);
}

void* WebEngineHost::adoptSharedBuffer(std::shared_ptr<char> block, qint64 size, const QString& metadata,
                                       bool pageWritable)
{
    if (!page_)
        return nullptr;
    const SharedBuffers::Entry* entry = buffers_->create(size, metadata, pageWritable, std::move(block));
    if (!entry)
        return nullptr;
    // The page learns of the buffer once this pass of the event loop is
    // over, so that the creator's first writes (a header, say) are there
    // before the page's first read; scripts meanwhile wait behind it.
    announceBuffer(QStringLiteral("window.__zevoWebView&&window.__zevoWebView.__buffer(%1,%2,%3,%4)")
                       .arg(entry->id)
                       .arg(entry->size)
                       .arg(jsonStringLiteral(metadata), pageWritable ? QStringLiteral("true")
                                                                      : QStringLiteral("false")));
    if (entry->ring && !pageWritable && !ringTimer_.isActive())
        ringTimer_.start();
    return entry->memory;
}

void WebEngineHost::releaseSharedBuffer(void* memory)
{
    if (held_) {
        held_->releaseSharedBuffer(memory);
        return;
    }
    const int id = buffers_->release(memory);
    if (id)
        evaluate(QStringLiteral("window.__zevoWebView&&window.__zevoWebView.__release(%1)").arg(id));
    if (!buffers_->hasSystemRings())
        ringTimer_.stop();
}

void WebEngineHost::releaseSharedBuffers()
{
    if (held_) {
        held_->releaseSharedBuffers();
        return;
    }
    for (int id : buffers_->releaseAll())
        evaluate(QStringLiteral("window.__zevoWebView&&window.__zevoWebView.__release(%1)").arg(id));
    ringTimer_.stop();
}

void WebEngineHost::pushRings()
{
    if (!buffers_->hasSystemRings()) {
        ringTimer_.stop();
        return;
    }
    for (const RingPush& push : buffers_->pushes()) {
        evaluate(QStringLiteral("window.__zevoWebView&&window.__zevoWebView.__ring(%1,'%2',%3,'%4')")
                     .arg(push.id)
                     .arg(QString::fromLatin1(push.header.toBase64()))
                     .arg(push.start)
                     .arg(QString::fromLatin1(push.frames.toBase64())));
    }
}

void WebEngineHost::serve(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    if (isBufferPath(path)) {
        serveBuffer(job);
        return;
    }
    if (provider_ && !localHost_.isEmpty() && url.host().toLower() == localHost_) {
        QString mime = QStringLiteral("text/plain");
        const QByteArray bytes = provider_(path, &mime);
        if (!bytes.isEmpty()) {
            auto* device = new QBuffer(job);
            device->setData(bytes);
            job->reply(mime.toUtf8(), device);
            return;
        }
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

QString WebEngineHost::socketAddress()
{
    // Only the host's own page learns where its buffers are read: the page
    // the view shows now, on the scheme under the local host name.
    if (localHost_.isEmpty() || !page_ || !isOwnUrl(page_->url()))
        return QString();
    if (!socket_) {
        socket_ = PageSocketServer::shared();
        if (!socket_)
            return QString();
        socketToken_ = socket_->admit(buffers_, QByteArray(kScheme) + "://" + localHost_.toUtf8());
    }
    return socket_->address(socketToken_);
}

bool WebEngineHost::isOwnUrl(const QUrl& url) const
{
    return url.scheme() == QLatin1String(kScheme) && url.host().toLower() == localHost_ && url.port() == -1;
}

bool WebEngineHost::isOwnPageRequest(const QWebEngineUrlRequestJob* job) const
{
    // The page itself runs on the scheme under the local host name, and the
    // request comes from that very origin for that origin: a frame of any
    // other site in the page, or a page elsewhere, gets nothing.
    if (localHost_.isEmpty() || !page_ || job->requestMethod() != "GET")
        return false;
    return isOwnUrl(page_->url()) && isOwnUrl(job->initiator()) && isOwnUrl(job->requestUrl());
}

void WebEngineHost::serveBuffer(QWebEngineUrlRequestJob* job)
{
    if (!isOwnPageRequest(job)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl url = job->requestUrl();
    BufferRequest request;
    BufferSlice slice;
    if (parseBufferRequest(url.path(), url.query(QUrl::FullyEncoded), &request))
        slice = buffers_->slice(request.id, request.offset, request.length);
    if (!slice) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The engine reads the device on its I/O thread, straight from the
    // buffer's memory, which the slice keeps until the job is gone.
    job->reply(QByteArrayLiteral("application/octet-stream"), new SliceDevice(std::move(slice), job));
}

// --- Pictures ----------------------------------------------------------------

void WebEngineHost::snapshot()
{
    if (!view_)
        return;
    QWidget* drawing = inputTarget();
    if (drawing != drawing_) {
        if (drawing_)
            drawing_->removeEventFilter(this);
        drawing_ = drawing;
        drawing_->installEventFilter(this);
        drawn_ = true;
        canvases_.clear();
    }
    const bool refresh = !lastSnapshot_.isValid() || lastSnapshot_.elapsed() >= kRefreshMs;
    if (!drawn_ && !refresh) {
        // Nothing drawn: the picture is the one before.
        capture_->unchanged.fetch_add(1);
        return;
    }
    // A page that drew nothing for a second is taken whole again.
    const QRegion drawn = drawn_ ? drawnRegion_ : QRegion(drawing->rect());
    const qint64 drawnAt = drawn_ ? drawnAt_ : 0;
    drawn_ = false;
    drawnRegion_ = QRegion();
    drawnAt_ = 0;
    lastSnapshot_.start();
    QElapsedTimer clock;
    clock.start();
    grabbing_ = true;
    QImage picture = softwareView_ ? paintCanvas(drawing, drawn) : view_->grab().toImage();
    grabbing_ = false;
    if (debug_) {
        if (!statsClock_.isValid())
            statsClock_.start();
        statsSnapshots_++;
        statsSnapshotNs_ += clock.nsecsElapsed();
        if (statsClock_.elapsed() >= 2000) {
            qCInfo(lcWeb,
                   "QtWebEngine snapshots: %d in %lld ms, %.1f ms each, %d unchanged in a row, "
                   "%.1f frames/s delivered, %lld replaced",
                   statsSnapshots_, static_cast<long long>(statsClock_.elapsed()),
                   statsSnapshotNs_ / 1e6 / qMax(1, statsSnapshots_), capture_->unchanged.load(),
                   capture_->fps.load(), static_cast<long long>(capture_->replaced.load()));
            statsSnapshots_ = 0;
            statsSnapshotNs_ = 0;
            statsClock_.restart();
        }
    }
    if (!picture.isNull())
        handOver(std::move(picture), drawnAt);
}

QImage WebEngineHost::paintCanvas(QWidget* drawing, const QRegion& drawn)
{
    const QSize size = drawing->size();
    const QRect whole(QPoint(), size);
    if (size.isEmpty())
        return QImage();
    Canvas* canvas = nullptr;
    qint64 staleArea = 0;
    for (Canvas& each : canvases_) {
        each.stale += drawn;
        if (each.image.size() != size || !each.image.isDetached())
            continue;
        qint64 area = 0;
        for (const QRect& rect : each.stale)
            area += qint64(rect.width()) * rect.height();
        if (!canvas || area < staleArea) {
            canvas = &each;
            staleArea = area;
        }
    }
    Canvas spare;
    if (!canvas) {
        // Every canvas is still held downstream: a new one, kept while there
        // is room for it.
        Canvas fresh{QImage(size, QImage::Format_ARGB32_Premultiplied), QRegion(whole)};
        if (canvases_.size() < kCanvases) {
            canvases_.push_back(std::move(fresh));
            canvas = &canvases_.back();
        } else {
            spare = std::move(fresh);
            canvas = &spare;
        }
    }
    const QRegion stale = canvas->stale & whole;
    canvas->stale = QRegion();
    if (!stale.isEmpty()) {
        // The page may be transparent: what the view holds replaces the old
        // pixels rather than blending over them (the widget paints with the
        // painter's settings).
        QPainter painter(&canvas->image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawing->render(&painter, stale.boundingRect().topLeft(), stale, QWidget::DrawChildren);
    }
    return canvas->image;
}

void WebEngineHost::handOver(QImage picture, qint64 drawnAt)
{
    bool start = false;
    {
        QMutexLocker lock(&capture_->queue);
        if (!capture_->waiting.isNull())
            capture_->replaced.fetch_add(1);
        else
            capture_->waitingDrawnAt = drawnAt; // the oldest drawing it shows
        capture_->waiting = std::move(picture);
        if (!capture_->working) {
            capture_->working = true;
            start = true;
        }
    }
    if (start)
        frames_.start([capture = capture_, size = size_] { work(capture, size); });
}

void WebEngineHost::work(const std::shared_ptr<Capture>& capture, QSize size)
{
    for (;;) {
        QImage picture;
        qint64 drawnAt = 0;
        {
            QMutexLocker lock(&capture->queue);
            picture.swap(capture->waiting);
            drawnAt = capture->waitingDrawnAt;
            if (picture.isNull()) {
                capture->working = false;
                return;
            }
        }
        deliver(capture, std::move(picture), size, drawnAt);
    }
}

void WebEngineHost::deliver(const std::shared_ptr<Capture>& capture, QImage picture, QSize size, qint64 drawnAt)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return;
    picture.setDevicePixelRatio(1);
    if (picture.size() != size && size.width() > 0 && size.height() > 0)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMutexLocker lock(&capture->lock);
    if (!capture->alive)
        return;
    const QImage& last = capture->last;
    if (last.size() == picture.size() && last.bytesPerLine() == picture.bytesPerLine()
        && std::memcmp(last.constBits(), picture.constBits(), size_t(picture.sizeInBytes())) == 0) {
        capture->unchanged.fetch_add(1);
    } else {
        capture->unchanged.store(0);
        capture->last = picture;
        capture->total.fetch_add(1);
        capture->secondCount++;
        WebEngineHost* host = capture->host;
        if (host->onFrame)
            host->onFrame(picture);
        emit host->frameReady(picture);
        if (drawnAt > 0) {
            if (capture->delays.size() >= kDelaySamples)
                capture->delays.pop_front();
            capture->delays.push_back(double(monotonicNs() - drawnAt) / 1e6);
        }
    }
    if (capture->second.isValid() && capture->second.elapsed() >= 1000) {
        capture->fps.store(capture->secondCount * 1000.0 / double(capture->second.elapsed()));
        capture->secondCount = 0;
        capture->second.restart();
    }
}

bool WebEngineHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == drawing_ && !grabbing_) {
        if (event->type() == QEvent::Paint) {
            // What the view draws is taken right after it, at the page's
            // own rate.
            drawnRegion_ += static_cast<QPaintEvent*>(event)->region();
            if (!drawnAt_)
                drawnAt_ = monotonicNs();
            drawn_ = true;
            if (!captureSoon_.isActive())
                captureSoon_.start();
        } else if (event->type() == QEvent::Resize) {
            drawnRegion_ = QRegion(QRect(QPoint(), drawing_->size()));
            drawn_ = true;
            canvases_.clear();
        }
    }
    return WebHost::eventFilter(watched, event);
}

qint64 WebEngineHost::renderProcessId() const
{
    return page_ ? page_->renderProcessPid() : 0;
}

QSize WebEngineHost::pageSize() const
{
    return held_ ? held_->pageSize() : size_;
}

double WebEngineHost::framesPerSecond() const
{
    return held_ ? held_->framesPerSecond() : capture_->fps.load();
}

qint64 WebEngineHost::framesDelivered() const
{
    return held_ ? held_->framesDelivered() : capture_->total.load();
}

qint64 WebEngineHost::framesReplaced() const
{
    return held_ ? held_->framesReplaced() : capture_->replaced.load();
}

QImage WebEngineHost::latestFrame() const
{
    if (held_)
        return held_->latestFrame();
    QMutexLocker lock(&capture_->lock);
    return capture_->last;
}

QList<double> WebEngineHost::deliveryDelaysMs() const
{
    QMutexLocker lock(&capture_->lock);
    return QList<double>(capture_->delays.cbegin(), capture_->delays.cend());
}

// --- Input -------------------------------------------------------------------

QWidget* WebEngineHost::inputTarget() const
{
    if (!view_)
        return nullptr;
    return view_->focusProxy() ? view_->focusProxy() : view_;
}

void WebEngineHost::sendMouse(int kind, const QPoint& point, Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers, int wheelDelta)
{
    if (held_) {
        held_->sendMouse(kind, point, buttons, modifiers, wheelDelta);
        return;
    }
    QWidget* target = inputTarget();
    if (!target)
        return;
    const QPointF local(point);
    const QPointF global = target->mapToGlobal(local);
    if (!inputClock_.isValid())
        inputClock_.start();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    quint64 stamp = qMax<quint64>(lastStamp_, quint64(inputClock_.elapsed()) + 1);
    const Qt::MouseButton button = pressedButton(kind);
    QEvent::Type type = QEvent::None;
    switch (kind) {
    case 0:
        type = QEvent::MouseMove;
        break;
    case 1:
    case 3:
    case 5:
        type = QEvent::MouseButtonPress;
        // The engine continues a count within its double-click interval and
        // restarts it after: a press our rule restarts comes a whole
        // interval after the one before.
        if (clicks_.press(kind, qint64(stamp), point.x(), point.y(), interval) == 1)
            stamp = qMax(stamp, lastPressStamp_ + quint64(interval) + 1);
        lastPressStamp_ = stamp;
        break;
    case 2:
    case 4:
    case 6:
        type = QEvent::MouseButtonRelease;
        break;
    default:
        break;
    }
    lastStamp_ = stamp;
    if (type != QEvent::None) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress     ? buttons | button
                                      : type == QEvent::MouseButtonRelease ? buttons & ~button
                                                                           : buttons;
        QMouseEvent event(type, local, global, button, held, modifiers);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(target, &event);
    } else if (kind == 7) {
        // A wheel step (120) scrolls the page 100 pixels. The engine turns
        // a step into its wheel lines (the style hint, read once when it
        // starts) of 20 pixels each and ignores the pixel delta, so the
        // step is scaled to those lines; the pixel delta says the same.
        const int lines = qMax(1, QGuiApplication::styleHints()->wheelScrollLines());
        const QPoint pixels(0, int(std::lround(wheelDelta * 100.0 / 120.0)));
        const QPoint angle(0, int(std::lround(wheelDelta * 100.0 / (20.0 * lines))));
        QWheelEvent event(local, global, pixels, angle, buttons, modifiers, Qt::NoScrollPhase, false);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(target, &event);
    } else if (kind == 8) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(target, &event);
    }
}

bool isModifierKey(quint32 nativeKey)
{
    return nativeKey >= 54 && nativeKey <= 63;
}

namespace {

// The native desktop key codes with a fixed key, each with its Qt key; of two
// codes of one key (left and right modifiers) the left one comes first.
struct NativeKey {
    quint32 native;
    int qt;
};
constexpr NativeKey kNativeKeys[] = {
    {36, Qt::Key_Return}, {76, Qt::Key_Enter}, {48, Qt::Key_Tab}, {51, Qt::Key_Backspace},
    {53, Qt::Key_Escape}, {122, Qt::Key_F1}, {120, Qt::Key_F2}, {99, Qt::Key_F3},
    {118, Qt::Key_F4}, {96, Qt::Key_F5}, {97, Qt::Key_F6}, {98, Qt::Key_F7},
    {100, Qt::Key_F8}, {101, Qt::Key_F9}, {109, Qt::Key_F10}, {103, Qt::Key_F11},
    {111, Qt::Key_F12}, {115, Qt::Key_Home}, {119, Qt::Key_End}, {116, Qt::Key_PageUp},
    {121, Qt::Key_PageDown}, {117, Qt::Key_Delete}, {126, Qt::Key_Up}, {125, Qt::Key_Down},
    {123, Qt::Key_Left}, {124, Qt::Key_Right}, {49, Qt::Key_Space},
    // The modifier keys: Command is the program's Control, Control its Meta.
    {55, Qt::Key_Control}, {54, Qt::Key_Control}, {56, Qt::Key_Shift}, {60, Qt::Key_Shift},
    {57, Qt::Key_CapsLock}, {58, Qt::Key_Alt}, {61, Qt::Key_Alt}, {59, Qt::Key_Meta},
    {62, Qt::Key_Meta},
};

} // namespace

int qtKeyOfNative(quint32 nativeKey)
{
    for (const NativeKey& key : kNativeKeys) {
        if (key.native == nativeKey)
            return key.qt;
    }
    return 0;
}

} // namespace tolv::platform::web

namespace tolv::platform {

quint32 nativeKeyOfQt(int qtKey)
{
    for (const web::NativeKey& key : web::kNativeKeys) {
        if (key.qt == qtKey)
            return key.native;
    }
    return 0;
}

} // namespace tolv::platform

namespace tolv::platform::web {

void WebEngineHost::sendKey(bool pressed, quint32 nativeKey, const QString& text,
                            Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if (held_) {
        held_->sendKey(pressed, nativeKey, text, modifiers, autoRepeat);
        return;
    }
    QWidget* target = inputTarget();
    if (!target)
        return;
    if (!focused_) {
        focused_ = true;
        view_->setFocus();
    }
    int key = qtKeyOfNative(nativeKey);
    QString keyText;
    if (!isModifierKey(nativeKey)) {
        if (pressed) {
            keyTexts_.insert(nativeKey, text);
            keyText = text;
        } else {
            keyText = text.isEmpty() ? keyTexts_.value(nativeKey) : text;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            keyText = QStringLiteral("\r");
        else if (key == Qt::Key_Tab)
            keyText = QStringLiteral("\t");
        else if (key == Qt::Key_Backspace)
            keyText = QStringLiteral("\b");
        else if (key == Qt::Key_Escape)
            keyText = QString(QChar(0x1b));
        else if (key != 0 && key != Qt::Key_Space)
            keyText.clear();
        if (key == 0 && !keyText.isEmpty())
            key = keyText.at(0).toUpper().unicode();
    }
    if (key == 0)
        return;
    QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, nativeKey, 0,
                    0, keyText, autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace tolv::platform::web
