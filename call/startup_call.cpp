/*
 * Runs a web page that joins a call as a guest. The start method creates one host, gives it its
 * options, connects its picture, message and failure outputs, and only then opens the page.
 * Pictures are kept under a mutex, while page messages arrive as JSON text, of which only
 * statistics are stored and passed on.
 */
#include "call/startup_call.h"

#include "platform/web/webhost.h"

#include <QJsonDocument>
#include <QMutexLocker>

namespace tolv::call {

CallTestGuest::CallTestGuest(QObject* parent, HostMaker makeHost)
    : QObject(parent)
    , makeHost_(std::move(makeHost))
{
}

// As a child, the host would otherwise be deleted by the QObject base destructor, after
// frameMutex_ and lastFrame_ are already destroyed.
CallTestGuest::~CallTestGuest()
{
    // The frame callback must not outlive the frame it writes.
    delete host_;
    host_ = nullptr;
}

platform::WebHostOptions CallTestGuest::hostOptions(bool tls)
{
    platform::WebHostOptions options;
    // WebView2 instances sharing a data folder must use the same browser arguments; the TLS
    // variant adds one, so it gets its own folder.
    options.dataFolder = tls ? QStringLiteral("WebView2CallTestGuestTls") : QStringLiteral("WebView2CallTestGuest");
    options.browserArguments = {QStringLiteral("--use-fake-device-for-media-stream"),
                                QStringLiteral("--use-fake-ui-for-media-stream")};
    if (tls)
        options.browserArguments << QStringLiteral("--ignore-certificate-errors");
    options.mediaDevices = true;
    options.muted = true;
    // The guest page comes from the program's own guest server.
    options.ownPages = true;
    return options;
}

bool CallTestGuest::start(const QString& url, QSize size, bool tls)
{
    // A second call leaves the running page alone. After a failed creation host_ is still null, so
    // start can be tried again.
    if (host_)
        return false;
    host_ = makeHost_ ? makeHost_(this) : platform::createWebHost(this);
    if (!host_)
        return false;
    host_->setOptions(hostOptions(tls));
    host_->onFrame = [this](const QImage& frame) {
        QMutexLocker lock(&frameMutex_);
        lastFrame_ = frame;
    };
    connect(host_, &platform::WebHost::messageReceived, this, &CallTestGuest::onPageMessage);
    connect(host_, &platform::WebHost::failed, this, &CallTestGuest::failed);
    host_->start(size, url, QString());
    return true;
}

QImage CallTestGuest::lastFrame() const
{
    QMutexLocker lock(&frameMutex_);
    return lastFrame_;
}

double CallTestGuest::fps() const
{
    return host_ ? host_->framesPerSecond() : 0.0;
}

void CallTestGuest::runScript(const QString& script)
{
    if (host_)
        host_->runScript(script, 0);
}

QString CallTestGuest::statsJson() const
{
    return QString::fromUtf8(QJsonDocument(lastStats_).toJson(QJsonDocument::Compact));
}

void CallTestGuest::onPageMessage(const QString& text)
{
    // Text that is not a JSON object parses to an empty object, whose missing "t" makes it drop
    // out below.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.value(QLatin1String("t")).toString() != QLatin1String("guest-stats"))
        return;
    lastStats_ = message;
    emit statsReceived(message);
}

} // namespace tolv::call

#include "moc_startup_call.cpp"
