#pragma once
// tolv::media::BrowserSource: the source of a web page input. It owns one
// web host that renders the input's page at the input's page size; the
// page's pictures go to the media cache under the input's key, fitted into
// the output size (a picture of another size scaled to fit, centred on
// transparency); a failed load becomes the input's message and a good one
// clears it. The engine's back, forward and reload requests and a changed
// address reach the page at every state change; the page size and style
// sheet take effect when the source is built. The page is muted: its sound
// reaches the input's audio ring only through the page audio tap
// (pageaudio.h), which takes the page's messages before anything else.
//
// A page player (the YouTube player, built in an upper folder) derives from
// it: its host is set up the same way but loads local pages as https, and
// the player starts the page itself, takes page messages before the page
// audio tap and hears of a page that did not load.
//
// The browser page registry lets the interactive browser window find the
// web host of an input by its key.
//
// Threads: made, applied and destroyed on the GUI thread; pictures are
// delivered on the web host's picture thread, which only calls the media
// cache. The registry is used on the GUI thread only.

#include "media/extrasource.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace tolv::platform {
class WebHost;
}

namespace tolv::media {

class BrowserPageAudio;

// "WebView2/inputs/" and the key without braces: the page's web data, kept
// per input across runs and re-creations.
QString browserDataFolder(const QUuid& key);
// The web host of a browser source.
platform::WebHost* createBrowserHost(QObject* parent);

void registerBrowserPage(const QUuid& key, platform::WebHost* host);
// Removes the key's entry when it is that host or a host that is gone.
void unregisterBrowserPage(const QUuid& key, platform::WebHost* host);
// The registered host while it lives, else null.
platform::WebHost* browserPage(const QUuid& key);

class BrowserSource : public ExtraSource {
    Q_OBJECT

public:
    BrowserSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    ~BrowserSource() override;

    void apply(const InputItem& item) override;

    platform::WebHost* host() const { return host_; }
    // The tap that brings the page's sound into the input's ring; null when
    // there is no host.
    BrowserPageAudio* pageAudio() const { return pageAudio_; }

protected:
    enum class Page {
        Web,    // the input's web address, loaded at once
        Player, // a player page the derived source starts
    };
    BrowserSource(const InputItem& item, const MediaContext& context, Page page, QObject* parent);

    // A page message, before the page audio tap sees it: true when taken.
    virtual bool takePlayerMessage(const QString& text)
    {
        Q_UNUSED(text);
        return false;
    }
    // The page loaded: clears the input's message.
    virtual void pageLoaded();
    // The page did not load.
    virtual void pageLoadFailed() {}

private:
    void pageMessage(const QString& text);
    void deliverPage(const QImage& picture);

    platform::WebHost* host_ = nullptr;
    BrowserPageAudio* pageAudio_ = nullptr;
    QSize pageSize_;
    QString address_;
    int back_ = 0;
    int forward_ = 0;
    int reload_ = 0;
    QTimer logTimer_;
    // Page messages no one takes are logged at most once a second.
    QElapsedTimer messageClock_;
    int messagesNotLogged_ = 0;
};

} // namespace tolv::media
