// The function catalogue, picker and shortcut pad offscreen with the
// application's areas installed. Prints the median of 11 runs of each:
// "function catalogue build: X ms" (what the first call costs: the
// registry's temporary engine, reading and parsing the document, the
// translated entries), "function picker filter pass: X ms" (search "cut"
// under "모두") and "shortcut pad rebuild 100 shortcuts: X ms". Goals on one
// core: at most 300, 15 and 30.
#include "app/areas.h"
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/shortcutpad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <vector>

using namespace tolv;
using ui::FunctionPickerDialog;

namespace {

constexpr int kRuns = 11;

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToCores(1);
    fonts::ensureBundled();
    app::installStandardAreas();

    // The first call's work, repeated: catalogue() itself builds only once.
    std::vector<double> builds;
    qsizetype entries = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QStringList registered = Engine::supportedFunctions();
        QFile file(QStringLiteral(":/spec/functions.json"));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        entries = FunctionPickerDialog::buildCatalogue(&bytes, registered).size();
        builds.push_back(msSince(timer));
    }
    QElapsedTimer first;
    first.start();
    FunctionPickerDialog::catalogue();
    // The figure stands on a line of its own so that a reader of the output
    // can take it as it is; what it was measured on follows.
    std::printf("function catalogue build: %.1f ms\n", bench::median(builds));
    std::printf("  %lld entries; the first call in this process: %.1f ms\n", static_cast<long long>(entries),
                msSince(first));

    FunctionPickerDialog picker{QString()};
    picker.show();
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("search"));
    search->setText(QStringLiteral("cut"));
    std::vector<double> passes;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        picker.filter();
        passes.push_back(msSince(timer));
    }
    std::printf("function picker filter pass: %.2f ms\n", bench::median(passes));

    Engine engine(std::make_shared<ManualClock>(0));
    QList<Shortcut> shortcuts;
    for (int i = 0; i < 100; ++i) {
        Shortcut s;
        s.key = i % 2 ? QStringLiteral("Ctrl+F%1").arg(i % 12 + 1) : QStringLiteral("MIDI/Note/1/%1").arg(i);
        s.function = QStringLiteral("OverlayInput%1In").arg(i % 8 + 1);
        s.input = QString::number(i % 4 + 1);
        shortcuts << s;
    }
    engine.setShortcuts(shortcuts);
    ui::ShortcutPadDialog pad(engine);
    pad.show();
    std::vector<double> rebuilds;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        pad.rebuild();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rebuilds.push_back(msSince(timer));
    }
    std::printf("shortcut pad rebuild 100 shortcuts: %.2f ms\n", bench::median(rebuilds));
    return 0;
}
