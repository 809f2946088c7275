#pragma once
// The web host on Qt WebEngine: one profile per host (its storage named by
// the data folder's UUID), a page in a widget that is never shown, pictures
// taken from the widget, the bridge over a web channel, the "zevo-host"
// scheme for buffer reads and local content, the loopback socket
// (pagesocket.h) over which the host's own page reads buffers fastest, and
// request filters that keep pages of outside addresses from the program's
// own servers (ownserverguard.h) and let a page from a file read only files
// in its own folder and below.
//
// start makes the profile, the page and its view in pieces between the frame
// clock's ticks (platform/framepace.h). The first profile of the process
// starts the web engine, a piece that cannot be cut: the engine launches
// its zygote process and waits for it to start, 50 ms and more of the GUI
// thread (more on a loaded machine). startEngine does that ahead, at
// start-up (platform::startWebEngine); a profile after it costs under a
// millisecond.
//
// A host whose options hold its pages to addresses elsewhere runs its page
// in the held-page process (heldpages.h): every call goes there, and its
// signals and pictures come from there.
//
// Only this library sees Qt WebEngine; the rest of the program uses
// platform/web/webhost.h.
//
// Threads: as WebHost (webhost.h). The picture thread is a one-thread pool
// named "zevo.webhost.frames": the GUI thread takes the view's pictures
// right after it drew (only the part it drew, where the view draws in
// software) and hands the newest to the picture thread, which scales,
// compares and delivers it.

#include "platform/web/ownserverguard.h"
#include "platform/web/webbridge.h"
#include "platform/web/webhost.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QRegion>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>
#include <QtWebEngineCore/QWebEngineUrlSchemeHandler>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class QWebChannel;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace tolv::platform::web {

class HeldPage;
class PageSocketServer;
class WebEngineHost;

// Refuses file requests outside the folder of the page's own file.
class FileGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setRoot(const QString& canonicalFolder);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QMutex mutex_;
    QString root_;
};

class SchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    SchemeHandler(WebEngineHost* host, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QPointer<WebEngineHost> host_;
};

// The page's messages arrive here over the web channel.
class BridgeEndpoint : public QObject {
    Q_OBJECT
public:
    BridgeEndpoint(WebEngineHost* host, QObject* parent);
public slots:
    void post(const QString& handler, const QJsonValue& body);
    // The loopback socket's address for the host's own page (its token in
    // the path); empty for any other page and when there is no socket.
    QString socketAddress();
    // The bytes [offset, offset + length) of buffer id in base64; empty when
    // the read is refused (no such buffer, no length, outside the buffer).
    QString read(int id, double offset, double length);

private:
    QPointer<WebEngineHost> host_;
};

class HostPage : public QWebEnginePage {
    Q_OBJECT
public:
    HostPage(QWebEngineProfile* profile, WebEngineHost* host, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;

private:
    QPointer<WebEngineHost> host_;
};

class WebEngineHost : public WebHost {
    Q_OBJECT
public:
    explicit WebEngineHost(QObject* parent = nullptr);
    ~WebEngineHost() override;

    void setOptions(const WebHostOptions& options) override;
    void setLocalContent(const QString& host, ContentProvider provider) override;
    void* createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable) override;
    void releaseSharedBuffers() override;
    void releaseSharedBuffer(void* memory) override;
    void start(const QSize& size, const QString& address, const QString& styleSheet) override;
    void navigate(const QString& address) override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void resize(const QSize& size) override;
    void runScript(const QString& script, int id) override;
    void postMessage(const QString& text) override;
    double framesPerSecond() const override;
    void sendMouse(int kind, const QPoint& point, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, int wheelDelta) override;
    void sendKey(bool pressed, quint32 nativeKey, const QString& text,
                 Qt::KeyboardModifiers modifiers, bool autoRepeat) override;

    // A shared buffer on memory the caller made (zero-filled, size bytes,
    // kept while the block lives; the held-page process's buffers of the
    // program's memory), as createSharedBuffer; null before the page
    // exists.
    void* adoptSharedBuffer(std::shared_ptr<char> block, qint64 size, const QString& metadata, bool pageWritable);
    // Whether the page exists (start has made it).
    bool hasPage() const { return page_ && !starting_; }
    // The page size now (tests and the owner's log line).
    QSize pageSize() const;
    // Changed pictures delivered since start.
    qint64 framesDelivered() const;
    qint64 framesReplaced() const override;
    QImage latestFrame() const override;
    // For benchmarks: the milliseconds from the view drawing a picture to
    // its delivery (onFrame returned), for the latest delivered pictures
    // (up to 1000), oldest first.
    QList<double> deliveryDelaysMs() const;
    // The process that runs the page's content now, 0 when none does.
    qint64 renderProcessId() const;
    // How often the page's content process ended other than normally (it
    // crashed or was killed; the page was then loaded again).
    int renderProcessEnds() const { return renderProcessEnds_; }

private:
    friend class SchemeHandler;
    friend class BridgeEndpoint;
    friend class HostPage;

    // Shared by the host (GUI thread) and its picture thread.
    struct Capture {
        QMutex lock; // delivery, and the host's end
        bool alive = true;
        WebEngineHost* host = nullptr;
        QImage last;
        // The newest picture taken that the picture thread has not begun
        // on; a newer one replaces it (counted).
        QMutex queue;
        QImage waiting;
        qint64 waitingDrawnAt = 0;
        bool working = false;
        // Milliseconds from the view's drawing to the delivery, newest last.
        std::deque<double> delays;
        std::atomic<int> unchanged{0};
        std::atomic<double> fps{0};
        std::atomic<qint64> total{0};
        std::atomic<qint64> replaced{0};
        int secondCount = 0;
        QElapsedTimer second;
    };
    // A picture of the page kept for the next capture, when the view draws
    // in software: only what the view drew since this canvas was last taken
    // is painted again, and never while the picture is still held
    // downstream.
    struct Canvas {
        QImage image;
        QRegion stale;
    };

    // The profile with its request filters and scheme (the first of the
    // process starts the web engine), then the page, its bridge and its
    // view, placed off screen and shown later.
    void makeProfile();
    void makePage();
    // Sizes the page's window and lays it off every screen.
    void placeView();
    void installScripts();
    void snapshot();
    QImage paintCanvas(QWidget* drawing, const QRegion& drawn);
    // drawnAt: when the view drew what the picture shows (monotonic ns), 0
    // for a picture taken without a drawing.
    void handOver(QImage picture, qint64 drawnAt);
    static void work(const std::shared_ptr<Capture>& capture, QSize size);
    static void deliver(const std::shared_ptr<Capture>& capture, QImage picture, QSize size, qint64 drawnAt);
    void pushRings();
    void evaluate(const QString& script);
    void announceBuffer(const QString& script);
    void flushAnnouncements();
    void serve(QWebEngineUrlRequestJob* job);
    void serveBuffer(QWebEngineUrlRequestJob* job);
    bool isOwnPageRequest(const QWebEngineUrlRequestJob* job) const;
    bool isOwnUrl(const QUrl& url) const;
    QString socketAddress();
    void pageMessage(const QString& handler, const QJsonValue& body);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    QString reportedAddress(const QUrl& url) const;
    bool isLocalHttps(const QUrl& url) const;
    void fail(const QString& address);
    QWidget* inputTarget() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    WebHostOptions options_;
    // The page, when it is held to addresses elsewhere: it runs in the
    // held-page process, and every call goes there.
    std::unique_ptr<HeldPage> held_;
    QSize size_{1920, 1080};
    QString pending_;
    // start made the pieces of the page that have not all run yet.
    bool starting_ = false;
    QString current_;
    QString styleSheet_;
    QString localHost_;
    ContentProvider provider_;
    bool debug_ = false;

    QWebEngineProfile* profile_ = nullptr;
    HostPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QWebChannel* channel_ = nullptr;
    FileGuard* guard_ = nullptr;
    OwnServerGuard* ownServers_ = nullptr;
    SchemeHandler* scheme_ = nullptr;

    std::shared_ptr<Capture> capture_;
    QThreadPool frames_;
    // The widget that draws the page, watched for its paint events: what it
    // draws is taken right after (captureSoon_); a page that drew nothing
    // since the last snapshot is not taken again, but once a second
    // (snapshotTimer_).
    QPointer<QWidget> drawing_;
    QTimer snapshotTimer_;
    QTimer captureSoon_;
    bool drawn_ = true;
    QRegion drawnRegion_;
    qint64 drawnAt_ = 0;
    int renderProcessEnds_ = 0;
    bool grabbing_ = false; // a snapshot paints the widget itself
    QElapsedTimer lastSnapshot_;
    // Whether the page is drawn by Qt Quick's software renderer: pictures
    // are then painted into canvases from the view's own picture, only
    // where it changed; otherwise the view is grabbed whole.
    bool softwareView_ = false;
    std::vector<Canvas> canvases_;
    QTimer ringTimer_;
    // Scripts waiting behind a buffer's announcement (announceBuffer).
    QStringList announcing_;
    // Debug statistics of snapshots and page rings.
    QElapsedTimer statsClock_;
    int statsSnapshots_ = 0;
    qint64 statsSnapshotNs_ = 0;
    QElapsedTimer ringStatsClock_;
    quint64 ringStatsFrames_ = 0;
    quint64 ringStatsMessages_ = 0;

    // Presses carry time stamps of the host's own clock, chosen so that the
    // engine counts clicks as the click counter does.
    ClickCounter clicks_;
    QElapsedTimer inputClock_;
    quint64 lastStamp_ = 0;
    quint64 lastPressStamp_ = 0;
    bool focused_ = false;
    QHash<quint32, QString> keyTexts_;
    // Shared with the loopback socket, which reads them on its own thread.
    std::shared_ptr<SharedBuffers> buffers_ = std::make_shared<SharedBuffers>();
    // The loopback socket, once the own page asked for it, and the page's
    // token there.
    std::shared_ptr<PageSocketServer> socket_;
    QByteArray socketToken_;
};

// Starts the web engine once: chooses the views' renderer, which the engine
// reads when it starts, and makes the engine's default profile. Later calls
// do nothing.
void startEngine();

// The Qt key of a native desktop key code (0 when the code has no fixed
// key), and whether it is a modifier key.
int qtKeyOfNative(quint32 nativeKey);
bool isModifierKey(quint32 nativeKey);

} // namespace tolv::platform::web
