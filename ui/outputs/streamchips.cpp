#include "ui/outputs/streamchips.h"

#include <algorithm>

namespace tolv::ui {

QList<StreamChips::Chip> StreamChips::chipsFor(const StreamMonitor&, const platform::net::NetworkMonitor*)
{
    return {};
}

int StreamChips::worst(const QList<Chip>& chips)
{
    int level = 0;
    for (const Chip& chip : chips)
        level = std::max(level, chip.level);
    return level;
}

int StreamChips::groupWidth(const QList<Chip>&, int)
{
    return 0;
}

StreamChips::Layout StreamChips::layout(const QList<Chip>&, int, int, int)
{
    return Layout();
}

void StreamChips::paint(QPainter&, const Chip&, const QRect&, int, bool)
{
}

void StreamChips::paintSummary(QPainter&, const QList<Chip>&, const QRect&, bool)
{
}

} // namespace tolv::ui
