#pragma once
// tolv::call::CallTestGuest: joins a call input as a guest from inside the
// program, for trying a whole call on one computer. A second off-screen web
// host opens the call's guest link with a made-up camera and microphone; the
// guest page posts its statistics ({"t":"guest-stats",...}) once a second
// and the test guest keeps the last one. The start-up makes one when
// TOLV_CALL_TEST_GUEST is set (app/startup.cpp). The call service is
// call/callservice.h; the relay's self-signed rule is
// tolv::call::relayAllowsSelfSigned (call/calllinks.h).
//
// Threads: the guest lives on the GUI thread; only the host's frame
// callback may run on another thread, and it touches nothing but the last
// frame under its mutex, which lastFrame takes as well.

#include <QImage>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

namespace tolv::platform {
class WebHost;
struct WebHostOptions;
} // namespace tolv::platform

namespace tolv::call {

class CallTestGuest : public QObject {
    Q_OBJECT

public:
    // Makes the guest's web host (empty: the platform's createWebHost).
    using HostMaker = std::function<platform::WebHost*(QObject* parent)>;

    explicit CallTestGuest(QObject* parent = nullptr, HostMaker makeHost = {});
    ~CallTestGuest() override;

    // The web host options of a guest page; tls accepts the page server's
    // certificate without verification (a local relay's self-signed one).
    static platform::WebHostOptions hostOptions(bool tls);

    // Opens the guest page at url in a page of size; false when no web host
    // can be made. Called once.
    bool start(const QString& url, QSize size, bool tls);
    // A copy of the last picture the page showed (null before the first).
    QImage lastFrame() const;
    // Pictures per second taken from the page; 0 before start.
    double fps() const;
    // Runs script in the page, not awaiting its result; nothing before start.
    void runScript(const QString& script);
    // The last "guest-stats" object of the page (empty at first), and it as
    // compact JSON text.
    QJsonObject lastStats() const { return lastStats_; }
    QString statsJson() const;

signals:
    void statsReceived(const QJsonObject& stats);
    void failed(const QString& text);

private:
    void onPageMessage(const QString& text);

    HostMaker makeHost_;
    platform::WebHost* host_ = nullptr; // a child, made by start
    QJsonObject lastStats_;
    mutable QMutex frameMutex_;
    QImage lastFrame_;
};

} // namespace tolv::call
