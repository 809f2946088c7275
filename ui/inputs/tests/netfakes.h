#pragma once
// What the network source tests put in place of the network: a DNS-SD
// backend that browses nothing (so OMT discovery has no problem and lists
// only what the test announces through its result entry points), an NDI
// backend whose finder lists the test's sources or reports the test's
// problem, and thumbnail receivers that deliver one picture of the test's
// colour (or nothing, for sources the test names silent), counting how
// many live.

#include "ndi/ndibackend.h"
#include "ndi/ndidiscovery.h"
#include "ndi/ndireceiver.h"
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"
#include "platform/dnssd.h"
#include "ui/inputs/sourcepages.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSet>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tolv::test {

// Browsing starts and finds nothing.
class QuietDnssd final : public platform::dnssd::Backend {
public:
    bool startBrowse(const QString&, const platform::dnssd::Callbacks&, QString*) override { return true; }
    void stopBrowse() override {}
    bool refresh() override { return true; }
    void resolve(const QString&) override {}
    int registerService(const QString&, const QString&, quint16, const QMap<QString, QString>&,
                        std::function<void(bool, const QString&)>) override
    {
        return 0;
    }
    void unregisterService(int) override {}
};

// The NDI sources and problem a test scripts; finders see each change at once.
struct NdiScript {
    std::mutex mutex;
    std::condition_variable changed;
    QList<ndi::Source> sources;
    ndi::Problem problem;
    int generation = 0;

    void set(QList<ndi::Source> list, ndi::Problem trouble = {})
    {
        {
            std::lock_guard lock(mutex);
            sources = std::move(list);
            problem = std::move(trouble);
            ++generation;
        }
        changed.notify_all();
    }
};

class ScriptedNdi final : public ndi::Backend {
public:
    explicit ScriptedNdi(std::shared_ptr<NdiScript> script) : script_(std::move(script)) {}

    bool status(ndi::Problem* problem) override
    {
        std::lock_guard lock(script_->mutex);
        if (script_->problem.kind == ndi::Problem::None)
            return true;
        if (problem)
            *problem = script_->problem;
        return false;
    }
    QString version() override { return QStringLiteral("scripted"); }
    std::unique_ptr<ndi::Finder> createFinder(const ndi::FinderSettings&) override
    {
        return std::make_unique<Finder>(script_);
    }
    std::unique_ptr<ndi::Receiver> createReceiver(const ndi::ReceiverOptions&) override { return nullptr; }

private:
    class Finder final : public ndi::Finder {
    public:
        explicit Finder(std::shared_ptr<NdiScript> script) : script_(std::move(script)) {}
        bool waitForSources(int timeoutMs) override
        {
            std::unique_lock lock(script_->mutex);
            const int seen = seen_;
            script_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return script_->generation != seen; });
            seen_ = script_->generation;
            return seen != seen_;
        }
        QList<ndi::Source> currentSources() override
        {
            std::lock_guard lock(script_->mutex);
            return script_->sources;
        }

    private:
        std::shared_ptr<NdiScript> script_;
        int seen_ = -1;
    };

    std::shared_ptr<NdiScript> script_;
};

// What the fake receivers were asked and how many live.
struct ReceiverLog {
    QList<omt::ReceiverOptions> omt;
    QList<ndi::ReceiverOptions> ndi;
    QSet<QString> silent; // sources that deliver nothing
    QColor colour = Qt::red;
    QSize size{640, 360};
    std::atomic<int> alive{0};

    void clear()
    {
        omt.clear();
        ndi.clear();
        silent.clear();
        colour = Qt::red;
        size = QSize(640, 360);
    }
    QImage picture() const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
};

inline ReceiverLog& receiverLog()
{
    static ReceiverLog log;
    return log;
}

// Delivers its one picture from a thread of its own, as a network thread would.
template <class Base> class FakeReceiver : public Base {
public:
    FakeReceiver() { ++receiverLog().alive; }
    ~FakeReceiver() override
    {
        join();
        --receiverLog().alive;
    }
    void stop() override { join(); }

protected:
    template <class Deliver> void deliver(const QString& source, Deliver call)
    {
        if (receiverLog().silent.contains(source))
            return;
        thread_ = std::thread([call, picture = receiverLog().picture()] { call(picture); });
    }

private:
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }
    std::thread thread_;
};

class FakeOmtReceiver final : public FakeReceiver<omt::OmtReceiver> {
public:
    void start(const omt::ReceiverOptions& options) override
    {
        receiverLog().omt.append(options);
        deliver(options.source, [sink = videoSink()](const QImage& picture) { sink(picture, omt::VideoHeader{}, 0); });
    }
};

class FakeNdiReceiver final : public FakeReceiver<ndi::NdiReceiver> {
public:
    void start(const ndi::ReceiverOptions& options) override
    {
        receiverLog().ndi.append(options);
        deliver(options.name, [sink = videoSink()](const QImage& picture) { sink(picture, ndi::VideoFrame{}); });
    }
};

// Before any page or discovery is used: OMT discovery without the OS's
// DNS-SD, NDI over the script, both pages' receivers fakes.
inline std::shared_ptr<NdiScript> installNetFakes()
{
    omt::OmtDiscovery::setOsBackendEnabled(false);
    omt::OmtDiscovery::instance()->setBackend(std::make_unique<QuietDnssd>());
    auto script = std::make_shared<NdiScript>();
    ndi::setBackend(std::make_shared<ScriptedNdi>(script));
    ui::OmtSourcePage::setReceiverFactory([] { return std::make_unique<FakeOmtReceiver>(); });
    ui::NdiSourcePage::setReceiverFactory([] { return std::make_unique<FakeNdiReceiver>(); });
    return script;
}

} // namespace tolv::test
