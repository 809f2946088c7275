#pragma once
// The texts of the production alerts that the monitors and multiviews show.
//
// Threads: any thread that may translate (translation context "Alerts").

#include <QString>

namespace tolv::extras {

// 1 low volume, 2 fade to black, 3 not recording; empty for 0 and any other kind.
QString alertText(int kind);

} // namespace tolv::extras
