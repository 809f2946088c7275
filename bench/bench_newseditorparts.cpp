// The news editors' parts on one core. The prepared list panel's setRows,
// which every editor calls on each refresh (after every edit), with 200
// rows of 88 x 50 thumbnails: unchanged rows (only the signature check)
// and rows that changed (a full rebuild). Prints the medians of 21 runs:
// "preparedlist setRows 200 unchanged: <us> us" (goal 1000 us) and
// "preparedlist setRows 200 changed: <ms> ms" (goal 20 ms).
#include "bench/benchcore.h"
#include "ui/news/preparedlistpanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QToolButton>

#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;
constexpr int kRows = 200;

QList<ui::PreparedListPanel::Row> makeRows(const QList<QIcon>& icons, int round)
{
    QList<ui::PreparedListPanel::Row> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        ui::PreparedListPanel::Row row;
        row.icon = icons[i];
        row.text = QStringLiteral("%1. [대기] SNS 카드\n대통령 \"경제 회복에 총력\" 기자회견 %2").arg(i + 1).arg(round);
        row.index = i;
        row.current = i == 17;
        row.onAir = i == 17;
        row.toolTip = QStringLiteral("인용 %1").arg(i + 1);
        rows.append(row);
    }
    rows.append(ui::PreparedListPanel::Row{icons[0], QStringLiteral("새 인용"), -1, false, false, {}, {}, {}});
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<QIcon> icons;
    for (int i = 0; i < kRows; ++i) {
        QPixmap pixmap(88, 50);
        pixmap.fill(QColor::fromHsv(i % 360, 200, 200));
        icons.append(QIcon(pixmap));
    }
    ui::PreparedListLabels labels;
    labels.title = QStringLiteral("인용 목록 (%1)");
    ui::PreparedListPanel panel(labels, new QToolButton);
    panel.resize(600, 500);
    panel.show();
    QCoreApplication::processEvents();

    int round = 0;
    panel.setRows(makeRows(icons, round));
    panel.setCurrentRow(17);
    std::vector<double> unchanged;
    std::vector<double> changed;
    for (int run = 0; run < kRuns; ++run) {
        // The editor builds its rows anew on each refresh; only setRows is timed.
        const auto same = makeRows(icons, round);
        QElapsedTimer timer;
        timer.start();
        panel.setRows(same);
        unchanged.push_back(double(timer.nsecsElapsed()) / 1e3);

        const auto other = makeRows(icons, ++round);
        timer.restart();
        panel.setRows(other);
        changed.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    std::printf("preparedlist setRows %d unchanged: %.1f us\n", kRows, bench::median(unchanged));
    std::printf("preparedlist setRows %d changed: %.2f ms\n", kRows, bench::median(changed));
    return 0;
}
