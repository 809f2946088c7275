#pragma once
// A web host without a web engine for the call session tests: it records
// what the session asks of it (options, local content, start, sizes, the
// messages posted to the page, shared buffers made and released) and lets
// the test play the page (messages the page posts, load results, failures
// and pictures).
#include "platform/web/webhost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace tolv::test {

class FakeWebHost final : public platform::WebHost {
public:
    using WebHost::WebHost;

    struct Buffer {
        std::vector<uchar> memory;
        QString description;
        bool pageWritable = false;
    };

    platform::WebHostOptions options;
    QString localHost;
    ContentProvider provider;
    bool started = false;
    QSize size;
    QString address;
    QList<QSize> resizes;
    QStringList posted;                        // texts posted to the page, in order
    std::map<void*, std::unique_ptr<Buffer>> buffers; // live shared buffers
    QStringList made;                          // descriptions of every buffer made
    int releasedAll = 0;                       // releaseSharedBuffers calls
    QList<QString> releasedOne;                // descriptions of buffers released one by one
    // Buffers of this size are refused (null), as when memory runs out.
    qint64 refuseSize = -1;
    double fps = 0.0;
    qint64 replaced = 0;

    void setOptions(const platform::WebHostOptions& o) override { options = o; }
    void setLocalContent(const QString& host, ContentProvider p) override
    {
        localHost = host;
        provider = std::move(p);
    }
    void* createSharedBuffer(qint64 bytes, const QString& metadata, bool pageWritable) override
    {
        if (bytes < 1 || bytes == refuseSize)
            return nullptr;
        auto buffer = std::make_unique<Buffer>();
        buffer->memory.assign(std::size_t(bytes), 0);
        buffer->description = metadata;
        buffer->pageWritable = pageWritable;
        void* at = buffer->memory.data();
        made << metadata;
        buffers.emplace(at, std::move(buffer));
        return at;
    }
    void releaseSharedBuffers() override
    {
        ++releasedAll;
        buffers.clear();
    }
    void releaseSharedBuffer(void* memory) override
    {
        const auto found = buffers.find(memory);
        if (found == buffers.end())
            return;
        releasedOne << found->second->description;
        buffers.erase(found);
    }
    void start(const QSize& s, const QString& a, const QString&) override
    {
        started = true;
        size = s;
        address = a;
    }
    void navigate(const QString&) override { }
    void goBack() override { }
    void goForward() override { }
    void reload() override { }
    void resize(const QSize& s) override
    {
        size = s;
        resizes << s;
    }
    void runScript(const QString&, int) override { }
    void postMessage(const QString& text) override { posted << text; }
    double framesPerSecond() const override { return fps; }
    qint64 framesReplaced() const override { return replaced; }

    // --- the page's side ---------------------------------------------------
    void page(const QString& text) { emit messageReceived(text); }
    void page(const QJsonObject& message)
    {
        page(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    void ready() { page(QStringLiteral("{\"t\":\"ready\"}")); }
    void loaded(bool ok) { emit loadFinished(ok, address); }
    void fail(const QString& text) { emit failed(text); }

    // The posted messages as objects, and those of one kind.
    QList<QJsonObject> messages(const QString& kind = QString()) const
    {
        QList<QJsonObject> out;
        for (const QString& text : posted) {
            const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
            if (kind.isEmpty() || m.value(QLatin1String("t")).toString() == kind)
                out << m;
        }
        return out;
    }
    QJsonObject lastConfig() const
    {
        const QList<QJsonObject> all = messages(QStringLiteral("config"));
        return all.isEmpty() ? QJsonObject() : all.last();
    }
    // The kinds posted so far, joined by blanks ("config guest hangup").
    QString kinds() const
    {
        QStringList out;
        for (const QJsonObject& m : messages())
            out << m.value(QLatin1String("t")).toString();
        return out.join(QLatin1Char(' '));
    }
    // The live buffer with this description, or null.
    const Buffer* buffer(const QString& description) const
    {
        for (const auto& [at, b] : buffers) {
            if (b->description == description)
                return b.get();
        }
        return nullptr;
    }
};

} // namespace tolv::test
