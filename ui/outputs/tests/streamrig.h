#pragma once
// The stream health tests' fixture: a stream monitor on a manual clock whose
// information source answers the infos the test sets; the engine's stream
// status is the one that counts, as in the application.
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "platform/net/networkmonitor.h"
#include "ui/outputs/streammonitor.h"

#include <array>
#include <memory>

namespace tolv::test {

struct StreamRig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    std::array<ui::StreamMonitor::Info, 5> infos{};
    qint64 now = 0;
    ui::StreamMonitor monitor{engine};

    StreamRig()
    {
        monitor.setClock([this] { return now; }, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
        monitor.setInfoSource([this](int n) { return infos[size_t(n)]; });
    }
    // Sets a slot's status at monitor time t (the engine's signal refreshes).
    void status(int slot, StreamStatus s, qint64 t, const QString& message = QString())
    {
        now = t;
        engine.setStreamStatus(slot, s, message);
    }
    void refresh(qint64 t)
    {
        now = t;
        monitor.refreshNow();
    }
    QList<ui::StreamMonitor::EventKind> kinds(int slot) const
    {
        QList<ui::StreamMonitor::EventKind> list;
        for (const ui::StreamMonitor::Event& event : monitor.slot(slot).events)
            list << event.kind;
        return list;
    }
    void setDestination(int slot, const QString& destination, const QString& label = QString())
    {
        OutputConfig config = engine.settings().outputs.config;
        config.streaming.streamSlots[size_t(slot)].destination = destination;
        config.streaming.streamSlots[size_t(slot)].label = label;
        engine.setOutputConfig(config);
    }
};

inline ui::StreamMonitor::Info liveInfo(double kbps)
{
    ui::StreamMonitor::Info info;
    info.status = StreamStatus::Live;
    info.kbps = kbps;
    return info;
}

// A link that is up with the address and some traffic both ways.
inline platform::net::Link upLink(const QString& id, platform::net::Kind kind, const QString& ipv4)
{
    platform::net::Link l;
    l.id = id;
    l.name = id;
    l.kind = kind;
    l.state = platform::net::LinkState::Up;
    l.ipv4 = {ipv4};
    l.present = true;
    l.rxRate = 1200000;
    l.txRate = 2500000;
    return l;
}

} // namespace tolv::test
