#pragma once
// For the servers' tests: counts the state documents an engine builds.

#include "engine/area.h"
#include "engine/clock.h"

#include <memory>

namespace tolv::test {

// Engines made while it lives have an area that counts the state documents
// built (each asks every area for its part after the audio once) and, when
// given a clock, makes each take buildMs of it.
struct CountedDocuments {
    struct Counter final : Area {
        CountedDocuments* owner = nullptr;
        QString name() const override { return QStringLiteral("documents"); }
        void writeState(StatePlace place, const InputItem*, QString&) const override
        {
            if (place != StatePlace::Production)
                return;
            ++owner->built;
            if (owner->clock)
                owner->clock->advance(owner->buildMs);
        }
    };
    int built = 0;
    ManualClock* clock = nullptr;
    qint64 buildMs = 0;

    CountedDocuments()
    {
        installAreas({[this](AreaContext&) {
            auto area = std::make_unique<Counter>();
            area->owner = this;
            return area;
        }});
    }
    ~CountedDocuments() { installAreas({}); }
};

} // namespace tolv::test
