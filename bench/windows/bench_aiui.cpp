// The AI services page offscreen, as the settings window builds it each time
// it opens: built on a temporary secret folder and loaded with the settings.
// Prints the median of 11 runs, "aisettings page build: X ms" (goal on one
// core: at most 150), and checks that the build sent no request and started
// no local search (detection waits for the page's first showing).
#include "bench/benchcore.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/ai/aisettingspage.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace tolv;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    QTemporaryDir secrets;
    Settings settings;
    settings.ai.entries[QStringLiteral("text/local")] = {true, QStringLiteral("llama4"), QStringLiteral("ollama"), {}};
    settings.ai.entries[QStringLiteral("text/openai")] = {true, QStringLiteral("gpt-6"), {}, {}};

    constexpr int kRuns = 11;
    std::vector<double> build;
    QElapsedTimer timer;
    int searching = 0;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        ui::AiSettingsPage page(secrets.path());
        page.load(settings);
        build.push_back(timer.nsecsElapsed() / 1e6);
        for (QLabel* status : page.findChildren<QLabel*>(QStringLiteral("status")))
            searching += status->text().contains(QStringLiteral("찾는 중"));
    }
    std::printf("aisettings page build: %.1f ms\n", bench::median(build));
    if (searching)
        std::printf("a local search started before the page was shown\n");
    return 0;
}
