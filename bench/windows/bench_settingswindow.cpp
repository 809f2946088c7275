// The settings window offscreen, as the main window opens it: built over the
// settings and loaded (every page, since the window is built each time it
// opens, on the GUI thread), and result() taken from it. Prints the medians
// of 11 runs: "settings window build+load: X ms" and "settings window
// result: Y ms". Goals on one core: at most 400 and at most 5.
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/settings/settingsdialog.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    Engine engine(std::make_shared<ManualClock>(1000));
    const Settings settings;

    constexpr int kRuns = 11;
    std::vector<double> build;
    std::vector<double> result;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        ui::SettingsDialog dialog(settings, engine);
        build.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        const Settings out = dialog.result();
        result.push_back(timer.nsecsElapsed() / 1e6);
        if (!(out == settings))
            std::printf("result differs from the settings given\n");
    }
    std::printf("settings window build+load: %.1f ms\n", bench::median(build));
    std::printf("settings window result: %.3f ms\n", bench::median(result));
    return 0;
}
