#pragma once
// What the shell's tests count the productions written with: a preset
// section that counts the productions written on the GUI thread and on
// others (every comparison with the baseline, every digest and every
// file's bytes writes one), the area that brings it to every engine made
// while a CountedWrites lives, and the wait for the engine's other thread.
//
// Threads: the counts on any thread; the rest on the GUI thread.

#include "engine/area.h"
#include "engine/engine.h"
#include "engine/preset/presetsection.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace tolv::test {

struct WriteCounter : preset::Section {
    mutable std::atomic<int> onGuiThread{0};
    mutable std::atomic<int> elsewhere{0};
    void writeProduction(QXmlStreamWriter&, const PresetData&) const override
    {
        ++(QThread::currentThread() == qApp->thread() ? onGuiThread : elsewhere);
    }
    // Both counts back to 0.
    void clear()
    {
        onGuiThread = 0;
        elsewhere = 0;
    }
};

struct WriteCounterArea : Area {
    explicit WriteCounterArea(const WriteCounter& counter)
        : counter(counter)
    {
    }
    QString name() const override { return QStringLiteral("writecounter"); }
    const preset::Section* presetSection() const override { return &counter; }
    const WriteCounter& counter;
};

// The engines made while it lives have the counter's area after the areas
// installed before.
struct CountedWrites {
    WriteCounter counter;
    const QList<AreaFactory> before = installedAreas();
    CountedWrites()
    {
        QList<AreaFactory> areas = before;
        areas.append([this](AreaContext&) { return std::make_unique<WriteCounterArea>(counter); });
        installAreas(areas);
    }
    ~CountedWrites() { installAreas(before); }
};

// Waits until the engine's baselines' thread did everything asked of it so
// far and its answers were delivered: it works in the order asked, so once
// a question asked now is answered, the earlier ones were.
inline bool settle(Engine& engine)
{
    QObject probe;
    bool answered = false;
    engine.presetDirtyLater(&probe, [&answered](bool) { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; });
}

} // namespace tolv::test
