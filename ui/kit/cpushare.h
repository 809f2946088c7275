#pragma once
// The program's processor load as the windows show it: a share of the
// whole machine, which says so once ("11 % of 15 cores"), the same in the
// status bar (ui/shell) and the statistics window (ui/settings).
//
// Threads: GUI thread (it translates).

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace tolv::ui {

// percent: of every logical CPU together (100 = all busy), with that many
// decimals; cpus: their number.
inline QString cpuShareText(double percent, int cpus, int decimals = 0)
{
    return QCoreApplication::translate("tolv::ui::CpuShare", "코어 %2개 중 %1 %")
        .arg(std::max(percent, 0.0), 0, 'f', std::max(decimals, 0))
        .arg(std::max(cpus, 1));
}

} // namespace tolv::ui
