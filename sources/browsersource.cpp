/*
 * The constructor makes a web host, connects its callbacks, sets its options, registers it under
 * the input's key and attaches the audio tap, all before a page is started. From then on pictures,
 * load results and messages come in through those callbacks, while apply sends item changes out by
 * comparing them with the values it last acted on. If no host could be made, the source stays an
 * empty shell that has reported an error. Teardown runs in a fixed order: tap, registry entry,
 * host.
 */
#include "sources/browsersource.h"

#include "callers/callerinputs.h"
#include "platform/net/networkparts.h"

#include "engine/model/inputitem.h"
#include "media/pageaudio.h"
#include "platform/textcut.h"
#include "platform/web/webhost.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

namespace tolv::media {

namespace {

// A QPointer turns null when its host is deleted, so an entry left behind yields null and not a
// dangling pointer. Nothing locks the table.
QHash<QUuid, QPointer<platform::WebHost>>& registry()
{
    static QHash<QUuid, QPointer<platform::WebHost>> pages;
    return pages;
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

// The path depends on the key alone, so a source built again for the same key finds its data
// again. Changing the form of keyText would point existing inputs at other folders.
QString browserDataFolder(const QUuid& key)
{
    return QStringLiteral("WebView2/inputs/") + keyText(key);
}

platform::WebHost* createBrowserHost(QObject* parent)
{
    return platform::createWebHost(parent);
}

void registerBrowserPage(const QUuid& key, platform::WebHost* host)
{
    registry().insert(key, host);
}

void unregisterBrowserPage(const QUuid& key, platform::WebHost* host)
{
    // Checking the host matters when two sources overlap on one key: A registers, B replaces the
    // entry, then A is destroyed. A finds B's live host there and leaves it, so B can still be
    // found.
    auto it = registry().find(key);
    if (it != registry().end() && (it.value().isNull() || it.value() == host))
        registry().erase(it);
}

platform::WebHost* browserPage(const QUuid& key)
{
    return registry().value(key).data();
}

BrowserSource::BrowserSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : BrowserSource(item, context, Page::Web, parent)
{
}

BrowserSource::BrowserSource(const InputItem& item, const MediaContext& context, Page page, QObject* parent)
    : ExtraSource(item.key, context, parent)
{
    host_ = createBrowserHost(this);
    // After this return host_ and pageAudio_ stay null, nothing is registered and the log timer
    // does not run.
    if (!host_) {
        reportError(platform::webHostStatus());
        return;
    }
    host_->onFrame = [this](const QImage& picture) { deliverPage(picture); };
    connect(host_, &platform::WebHost::failed, this, [this](const QString& text) { reportError(text); });
    // The two page hooks are virtual and are called when the signal arrives, so a derived source's
    // override gets the result.
    connect(host_, &platform::WebHost::loadFinished, this, [this](bool ok, const QString&) {
        if (ok)
            pageLoaded();
        else
            pageLoadFailed();
    });
    connect(host_, &platform::WebHost::messageReceived, this, &BrowserSource::pageMessage);

    pageSize_ = QSize(item.browserWidth, item.browserHeight);
    logTimer_.setInterval(5000);
    connect(&logTimer_, &QTimer::timeout, this, [this] {
        qInfo("Web Browser input %s: %dx%d, %.1f frames/s delivered", qUtf8Printable(keyText(this->key())),
              pageSize_.width(), pageSize_.height(), host_->framesPerSecond());
    });
    logTimer_.start();

    platform::WebHostOptions options;
    options.dataFolder = browserDataFolder(item.key);
    options.muted = true;
    options.documentScripts = {browserPageAudioScript()};
    options.localPagesAsHttps = page == Page::Player;
    // A page a caller on the network gave reaches only addresses elsewhere.
    options.elsewhereOnly = page != Page::Player && item.elsewhereOnly;
    // Whose held pages it counts among: the network of the caller that added
    // it (the caller of this thread while the input is being added).
    if (options.elsewhereOnly) {
        options.network = networkOfCallersInput(item.key);
        if (options.network.isEmpty())
            options.network = platform::net::callerNetworkOnThisThread();
    }
    if (item.audioCapture)
        qInfo("Web Browser input %s: process loopback sound is not available on Linux, using the page tap",
              qUtf8Printable(keyText(item.key)));
    host_->setOptions(options);
    registerBrowserPage(item.key, host_);

    // 100 ms start level, 500 ms high water; the page's clock is not the
    // mixer's, so the ring always resamples.
    pageAudio_ = new BrowserPageAudio(host_, openAudio(item.title, 4800, 24000, true), this);
    if (page == Page::Player)
        return;

    address_ = item.sourceParams.url;
    // The request counters start at the item's current values, so requests made before this source
    // was built are not replayed. With reloadRequests at 3 here, an apply with 3 does nothing and
    // one with 4 reloads.
    back_ = item.backRequests;
    forward_ = item.forwardRequests;
    reload_ = item.reloadRequests;
    host_->start(pageSize_, address_, item.css);
}

BrowserSource::~BrowserSource()
{
    // The tap's reader thread ends before the host frees the ring memory.
    delete pageAudio_;
    pageAudio_ = nullptr;
    // The entry goes while host_ can still be compared. The host is deleted here and not left to
    // its QObject parent, which would do it after the members its callbacks use are gone.
    unregisterBrowserPage(key(), host_);
    delete host_;
    host_ = nullptr;
}

void BrowserSource::apply(const InputItem& item)
{
    if (!host_)
        return;
    if (item.sourceParams.url != address_) {
        address_ = item.sourceParams.url;
        host_->navigate(address_);
    }
    if (item.backRequests != back_) {
        back_ = item.backRequests;
        host_->goBack();
    }
    if (item.forwardRequests != forward_) {
        forward_ = item.forwardRequests;
        host_->goForward();
    }
    if (item.reloadRequests != reload_) {
        reload_ = item.reloadRequests;
        host_->reload();
    }
}

void BrowserSource::pageLoaded()
{
    reportError(QString());
}

void BrowserSource::deliverPage(const QImage& picture)
{
    const QSize output = context().outputSize;
    deliverImage(picture.size() == output ? picture : fitImage(picture, output));
}

void BrowserSource::pageMessage(const QString& text)
{
    if (takePlayerMessage(text))
        return;
    if (pageAudio_ && pageAudio_->handleMessage(text))
        return;
    // An invalid clock means nothing was logged yet, so the first message passes. Messages at 0,
    // 300, 600 and 1200 ms log the first and the last, the last with "2 more not logged".
    if (messageClock_.isValid() && messageClock_.elapsed() < 1000) {
        ++messagesNotLogged_;
        return;
    }
    messageClock_.start();
    if (messagesNotLogged_ > 0)
        qInfo("Web Browser input %s: page message %s (%d more not logged)", qUtf8Printable(keyText(key())),
              qUtf8Printable(platform::cutText(text, 200)), messagesNotLogged_);
    else
        qInfo("Web Browser input %s: page message %s", qUtf8Printable(keyText(key())),
              qUtf8Printable(platform::cutText(text, 200)));
    messagesNotLogged_ = 0;
}

} // namespace tolv::media
