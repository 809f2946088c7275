#pragma once
// The off-screen web page host: one web page rendered without a window,
// turned into pictures, with a small script bridge through which the page and
// the program exchange text messages and shared memory (buffers and stereo
// audio rings). Browser inputs and other page-based features run their pages
// in web hosts; they see only this interface.
//
// The page side is the object window.__zevoWebView (see webhost-bridge.js):
// postMessage, add/removeEventListener for "message" and
// "sharedbufferreceived", releaseBuffer and readSharedBuffer.
//
// Threads: a host is created, used and destroyed on the GUI thread; every
// signal but frameReady is emitted there. onFrame and frameReady run on the
// host's picture thread "zevo.webhost.frames".

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

namespace tolv::platform {

struct WebHostOptions {
    // Names the page's persistent web data (cookies, storage): the same text
    // finds the same data again. Empty: the page keeps nothing.
    QString dataFolder;
    // Browser switches understood on this platform:
    // "--use-fake-device-for-media-stream" gives the page a made-up camera
    // (a moving test picture) and microphone (a quiet tone) in place of the
    // machine's devices; "--ignore-certificate-errors" accepts the page's
    // server certificate without verification. Others are ignored.
    QStringList browserArguments;
    // Engine features to switch off; "WebRtcHideLocalIpsWithMdns" lets local
    // network addresses appear in real-time connection candidates. Qt
    // WebEngine switches features for the whole program only, and that one
    // is off for every page (platform/README.md says what pages see), so on
    // this engine the list changes nothing.
    QStringList disabledFeatures;
    // The page may use camera and microphone.
    bool mediaDevices = false;
    // The host's own local pages (setLocalContent) offer every address of
    // this computer in their real-time connections, as the engine does for a
    // page allowed a microphone, whatever the routes; otherwise the engine
    // offers only the address of the default route (none on a network
    // without one). Pages from elsewhere never get it, and it gives no
    // access to any device.
    bool localAddresses = false;
    // The page's own sound output is muted.
    bool muted = false;
    // Scripts run at document start in every frame, after the host's own.
    QStringList documentScripts;
    // Local content is loaded as an https page from memory, keeping its https
    // origin, rather than through the "zevo-host" scheme.
    bool localPagesAsHttps = false;
    // Every page of the host is the program's own (served by its own
    // servers, as the guest page of a test call): its requests to those
    // servers on this computer go through. Otherwise only the host's local
    // content may make them: a page of an outside address never calls the
    // program's servers (platform/web/ownserverguard.h).
    bool ownPages = false;
    // The host's pages are a caller's on the network without the API
    // password (a Browser input such a caller gave): every request they
    // make, their frames', scripts', redirects' and WebSockets' too, reaches
    // only addresses elsewhere, none of this computer. Their profile's
    // User-Agent carries the held mark, by which the program's proxy, which
    // every page goes through, judges each (platform/net/guardproxy.h); and
    // they run in the held-page process, whose sockets reach only that
    // proxy, so nothing else they send (real-time connections) reaches
    // this computer either (platform/web/heldpages.h).
    bool elsewhereOnly = false;
    // With elsewhereOnly: the network of the caller that gave the page (an
    // IPv4 address, an IPv6 /64, as platform::net::callerNetwork writes
    // it), whose held pages open at most HeldPageLimits::pagesPerNetwork at
    // once; empty when none is known (a page of a production opened from a
    // file), bounded by the held pages' whole only.
    QString network;
};

// The native desktop key code that WebHost::sendKey takes for a Qt key (the
// left one of two modifier keys), 0 for a key without a fixed code, whose
// text the host then types.
quint32 nativeKeyOfQt(int qtKey);

class WebHost : public QObject {
    Q_OBJECT
public:
    // Serves the bytes of a local path, setting *mimeType (it starts as
    // "text/plain"); empty bytes mean "not found".
    using ContentProvider = std::function<QByteArray(const QString& path, QString* mimeType)>;

    explicit WebHost(QObject* parent = nullptr) : QObject(parent) {}

    // Called with every new page picture on the picture thread, before
    // frameReady. Set before start and not changed while pictures may come.
    std::function<void(const QImage&)> onFrame;

    // Stored; used when the page is made, so set before start.
    virtual void setOptions(const WebHostOptions& options) { Q_UNUSED(options); }
    // Addresses https://<host>/... are served by provider.
    virtual void setLocalContent(const QString& host, ContentProvider provider)
    {
        Q_UNUSED(host);
        Q_UNUSED(provider);
    }
    // A zero-filled block of size bytes shared with the page, told to it as
    // metadata (a JSON object text). Page-writable buffers are written by the
    // page; a buffer whose metadata "frames" is above 0 and whose size is at
    // least 64 + 8 x frames is an audio ring. Null when the size is below 1,
    // before start, or when memory runs out.
    virtual void* createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable)
    {
        Q_UNUSED(size);
        Q_UNUSED(metadata);
        Q_UNUSED(pageWritable);
        return nullptr;
    }
    virtual void releaseSharedBuffers() {}
    virtual void releaseSharedBuffer(void* memory) { Q_UNUSED(memory); }

    // Makes the page at size (1920x1080 when a side is negative), loads
    // address (the address given to navigate before when empty) with the
    // style sheet added to every document, and starts taking pictures. The
    // making may come in pieces between the frame clock's ticks
    // (platform/framepace.h): until the page exists the host acts as before
    // start (navigate keeps the address to load, runScript fails, no
    // buffer is made), and a failure to load is told then.
    virtual void start(const QSize& size, const QString& address, const QString& styleSheet) = 0;
    virtual void navigate(const QString& address) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    virtual void resize(const QSize& size) = 0;
    // Evaluates script in the main frame; answers with scriptResult(id, ...).
    virtual void runScript(const QString& script, int id) = 0;
    // Delivers a "message" event to the page.
    virtual void postMessage(const QString& text) = 0;
    // Changed pictures delivered per second, measured over each second.
    virtual double framesPerSecond() const = 0;
    // Pictures the page drew that a newer one replaced before the picture
    // thread took them (only the newest is delivered), since start.
    virtual qint64 framesReplaced() const { return 0; }
    // The newest picture delivered (the last frameReady's), null before the
    // first. A page that does not change delivers no more, so a viewer that
    // comes later starts from this one.
    virtual QImage latestFrame() const { return QImage(); }
    // kind: 0 move, 1/2 left press/release, 3/4 right, 5/6 middle, 7 wheel
    // (delta in 1/8 degree; a step of 120 scrolls 100 pixels), 8 leave.
    // point in page pixels.
    virtual void sendMouse(int kind, const QPoint& point, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers, int wheelDelta)
    {
        Q_UNUSED(kind);
        Q_UNUSED(point);
        Q_UNUSED(buttons);
        Q_UNUSED(modifiers);
        Q_UNUSED(wheelDelta);
    }
    // nativeKey: the desktop key codes of the interactive browser window.
    virtual void sendKey(bool pressed, quint32 nativeKey, const QString& text,
                         Qt::KeyboardModifiers modifiers, bool autoRepeat)
    {
        Q_UNUSED(pressed);
        Q_UNUSED(nativeKey);
        Q_UNUSED(text);
        Q_UNUSED(modifiers);
        Q_UNUSED(autoRepeat);
    }

signals:
    void frameReady(const QImage& picture);
    void messageReceived(const QString& text);
    void scriptResult(int id, const QString& result, bool ok);
    // A page begins to load in the main frame (the first, a navigation, a
    // reload, back or forward); its loadFinished comes later, unless another
    // load replaces it.
    void loadStarted();
    void loadFinished(bool ok, const QString& address);
    void failed(const QString& text);
};

// Prepares the process for web hosts; call once in main() before the
// application object exists: registers the "zevo-host" scheme, adds the
// engine's switches (full speed while hidden, local addresses in connection
// candidates, every request through the program's proxy, loopback's too) to
// any QTWEBENGINE_CHROMIUM_FLAGS (a proxy they named already becomes the
// program's proxy's upstream), and, as root, where the engine's sandbox
// cannot start, turns the sandbox off (logged once when the first host is
// made).
void prepareWebHosts();

// A new web host (a child of parent), or null when the application cannot
// show web pages (no widget application object).
WebHost* createWebHost(QObject* parent);

// Starts the web engine now, without a page: the engine's first profile of
// the process is one call that holds the GUI thread for 50-150 ms (the
// engine's processes launched and waited for), which start-up pays here
// before the frame clock runs, so that no web page made on air pays it.
// Does nothing without a widget application object, once the engine runs,
// or when prepareWebHosts did not run (the engine would start without the
// program's switches, its proxy among them).
void startWebEngine();

// A text for dialogs and errors: the web engine and its version, or why
// there is none.
QString webHostStatus();

} // namespace tolv::platform
