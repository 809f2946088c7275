// The data sources window offscreen over a source of 1,000 rows by 6
// columns. Prints the medians of 21 runs: "data sources dialog rebuild 1000
// rows: X ms" (new cells announced with dataSourcesChanged until the table
// is painted) and "data sources dialog row step: Y us" (an automatic advance
// that only moves the selected row, until painted). Goals on one core: at
// most 30 ms and at most 1000 us. Beside them "bare table row step: Z us":
// the same step on a QTableWidget of the same cells, size and headers with
// Qt's own delegate and nothing else, what Qt alone takes for it.
#include "bench/benchcore.h"
#include "datasources/datasourcesarea.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"
#include "ui/titles/datasourcesdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

QList<QStringList> rowsOf(int run)
{
    QList<QStringList> rows;
    for (int r = 0; r < 1000; ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells.append(QStringLiteral("run %1 row %2 cell %3").arg(run).arg(r).arg(c));
        rows.append(cells);
    }
    return rows;
}

// The median us of a row step on a bare table like view, of the same rows.
double bareTableStepUs(const QTableWidget& like, const QList<QStringList>& rows, int runs)
{
    QTableWidget table(int(rows.size()), int(rows.first().size()));
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.horizontalHeader()->setStretchLastSection(true);
    table.verticalHeader()->setVisible(like.verticalHeader()->isVisible());
    for (int c = 0; c < table.columnCount(); ++c)
        table.setHorizontalHeaderItem(c, new QTableWidgetItem(like.horizontalHeaderItem(c)
                                                                  ? like.horizontalHeaderItem(c)->text()
                                                                  : QString()));
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            table.setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    table.resize(like.size());
    table.show();
    const auto painted = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    table.selectRow(0);
    painted();
    std::vector<double> step;
    QElapsedTimer timer;
    for (int run = 1; run <= runs; ++run) {
        timer.start();
        table.selectRow(run);
        painted();
        step.push_back(timer.nsecsElapsed() / 1e3);
    }
    return bench::median(step);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
        return std::make_unique<datasources::DataSourcesArea>(context);
    }});
    Engine engine(std::make_shared<ManualClock>(1000));
    auto* area = engine.area<datasources::DataSourcesArea>();
    engine.dispatch(QStringLiteral("DataSourceAdd"), QString(), QStringLiteral("Excel/CSV|scores|"));
    DataSource& source = area->mutableSources().sources.first();
    DataTable table;
    table.name = QStringLiteral("Sheet1");
    table.columns = QStringList{"A", "B", "C", "D", "E", "F"};
    table.rows = rowsOf(0);
    source.tables = {table};

    ui::PanelContext context(engine);
    ui::DataSourcesDialog dialog(context);
    dialog.show();
    auto* view = dialog.findChild<QTableWidget*>();
    // The window paints what changed, as the event loop would: the whole
    // view after a refill, the rows whose selection changed after a step.
    const auto painted = [&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    int paints = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    view->viewport()->installEventFilter(&counter);
    painted();

    constexpr int kRuns = 21;
    std::vector<double> rebuild;
    std::vector<double> step;
    QElapsedTimer timer;
    for (int run = 1; run <= kRuns; ++run) {
        QList<QStringList> rows = rowsOf(run);
        timer.start();
        area->mutableSources().sources.first().tables.first().rows = std::move(rows);
        area->announce();
        painted();
        rebuild.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (paints < kRuns)
        std::printf("the view was not painted after each rebuild\n");
    for (int run = 1; run <= kRuns; ++run) {
        timer.start();
        area->mutableSources().sources.first().tables.first().selectedRow = run;
        area->announce();
        painted();
        step.push_back(timer.nsecsElapsed() / 1e3);
        if (view->currentRow() != run)
            std::printf("the view did not follow the selected row\n");
    }
    std::printf("data sources dialog rebuild 1000 rows: %.1f ms\n", bench::median(rebuild));
    std::printf("data sources dialog row step: %.0f us\n", bench::median(step));
    std::printf("bare table row step: %.0f us\n",
                bareTableStepUs(*view, area->sources().sources.first().tables.first().rows, kRuns));
    return 0;
}
