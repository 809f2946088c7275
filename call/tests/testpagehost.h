#pragma once
// The real web host with pages of the caller's own in front of a call
// session's files: a path the caller names is served from its text (filled
// like the session's page files), every other request and every operation
// goes to the platform's web host unchanged, and the caller's document
// scripts run in every page before the page's own. For tests and benchmarks
// that run a session on Qt WebEngine with a host page of their own, or watch
// the built-in one.
#include "call/callsession.h"
#include "platform/web/webhost.h"

#include <QHash>

#include <atomic>

namespace tolv::test {

class TestPageHost final : public platform::WebHost {
public:
    struct Page {
        QString mime;
        QByteArray text;
    };

    TestPageHost(QHash<QString, Page> pages, QObject* parent, QStringList scripts = {})
        : WebHost(parent), pages_(std::move(pages)), scripts_(std::move(scripts)), inner_(platform::createWebHost(this))
    {
        if (!inner_)
            return;
        connect(inner_, &WebHost::frameReady, this, &WebHost::frameReady);
        connect(inner_, &WebHost::messageReceived, this, &WebHost::messageReceived);
        connect(inner_, &WebHost::scriptResult, this, &WebHost::scriptResult);
        connect(inner_, &WebHost::loadFinished, this, &WebHost::loadFinished);
        connect(inner_, &WebHost::failed, this, &WebHost::failed);
    }
    // The inner host goes first: its frame callback counts into this host,
    // whose members must outlive it.
    ~TestPageHost() override { delete inner_; }
    bool usable() const { return inner_ != nullptr; }
    // The platform's web host behind this one.
    WebHost* inner() const { return inner_; }
    // Pictures the page delivered so far (any thread).
    qint64 pictures() const { return pictures_.load(); }

    // A factory for SessionContext::makeWebHost; null when the platform has
    // no web host.
    static std::function<platform::WebHost*(QObject*)> factory(QHash<QString, Page> pages,
                                                                QStringList scripts = {})
    {
        return [pages, scripts](QObject* parent) -> platform::WebHost* {
            auto* host = new TestPageHost(pages, parent, scripts);
            if (host->usable())
                return host;
            delete host;
            return nullptr;
        };
    }

    void setOptions(const platform::WebHostOptions& options) override
    {
        platform::WebHostOptions withScripts = options;
        withScripts.documentScripts += scripts_;
        inner_->setOptions(withScripts);
    }
    void setLocalContent(const QString& host, ContentProvider provider) override
    {
        inner_->setLocalContent(host, [pages = pages_, provider](const QString& path, QString* mime) {
            const auto page = pages.constFind(path);
            if (page == pages.constEnd())
                return provider(path, mime);
            *mime = page->mime;
            return call::fillHostPage(page->text);
        });
    }
    void* createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable) override
    {
        return inner_->createSharedBuffer(size, metadata, pageWritable);
    }
    void releaseSharedBuffers() override { inner_->releaseSharedBuffers(); }
    void releaseSharedBuffer(void* memory) override { inner_->releaseSharedBuffer(memory); }
    void start(const QSize& size, const QString& address, const QString& styleSheet) override
    {
        inner_->onFrame = [this](const QImage& picture) {
            pictures_.fetch_add(1);
            if (onFrame)
                onFrame(picture);
        };
        inner_->start(size, address, styleSheet);
    }
    void navigate(const QString& address) override { inner_->navigate(address); }
    void goBack() override { inner_->goBack(); }
    void goForward() override { inner_->goForward(); }
    void reload() override { inner_->reload(); }
    void resize(const QSize& size) override { inner_->resize(size); }
    void runScript(const QString& script, int id) override { inner_->runScript(script, id); }
    void postMessage(const QString& text) override { inner_->postMessage(text); }
    double framesPerSecond() const override { return inner_->framesPerSecond(); }
    qint64 framesReplaced() const override { return inner_->framesReplaced(); }

private:
    QHash<QString, Page> pages_;
    QStringList scripts_;
    WebHost* inner_;
    std::atomic<qint64> pictures_{0};
};

} // namespace tolv::test
