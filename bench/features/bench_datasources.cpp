// The data source readers, headless:
//
//   bench_datasources
//
// parses a 1,000-row, 10-column table (half text, half decimal numbers) as
// comma-separated text and as the same table in an .xlsx workbook (text as
// shared strings, cells with references as spreadsheet programs write them),
// each as a source of type "Excel/CSV" would, on one core, and prints the
// median of 15 runs:
//
//   csv 1000 rows ms: X      (target: at most 30)
//   xlsx 1000 rows ms: X     (target: at most 30)
//
//   bench_datasources parse <type> <file> [--headers] [--rows-to-columns] [--xpath <path>]
//
// reads the file (a regular file of at most 64 MiB) and parses it as a source
// of that type and address would, printing per table "table <name>
// <rows>x<columns>", "columns:" with a tab before each column name, and one
// line per row with its cells separated by tabs; or "error: <message>".

#include "datasources/parse.h"
#include "datasources/tests/datafixtures.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tolv;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 10;

QString columnLetters(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Cell (r, c) of the table: text in even columns, decimal numbers in odd ones.
QString cellText(int r, int c)
{
    if (c % 2 == 0)
        return QStringLiteral("Name %1 of column %2").arg(r).arg(c);
    return QString::number(r * 10 + c) + QStringLiteral(".25");
}

QByteArray csvTable()
{
    QByteArray bytes;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c)
                bytes += ',';
            bytes += cellText(r, c).toUtf8();
        }
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray xlsxTable()
{
    QStringList shared;
    QByteArray sheet;
    for (int r = 0; r < kRows; ++r) {
        const QByteArray row = QByteArray::number(r + 1);
        sheet += "<row r=\"" + row + "\" spans=\"1:10\">";
        for (int c = 0; c < kColumns; ++c) {
            const QByteArray ref = columnLetters(c).toLatin1() + row;
            if (c % 2 == 0) {
                sheet += "<c r=\"" + ref + "\" s=\"1\" t=\"s\"><v>" + QByteArray::number(shared.size()) + "</v></c>";
                shared.append(cellText(r, c));
            } else {
                sheet += "<c r=\"" + ref + "\"><v>" + cellText(r, c).toLatin1() + "</v></c>";
            }
        }
        sheet += "</row>";
    }
    return test::workbook(shared, {{QStringLiteral("Sheet1"), sheet}});
}

// Median milliseconds of parsing bytes as a source of that address; -1 when
// the parse fails or gives the wrong table.
double medianMs(const QString& url, const QByteArray& bytes)
{
    DataSource source;
    source.type = QStringLiteral("Excel/CSV");
    source.url = url;
    QList<double> times;
    for (int i = 0; i < 15; ++i) {
        QList<DataTable> tables;
        QElapsedTimer timer;
        timer.start();
        const bool ok = datasources::parse(source, bytes, &tables);
        times.append(timer.nsecsElapsed() / 1e6);
        if (!ok || tables.size() != 1 || tables.first().rows.size() != kRows
            || tables.first().columns.size() != kColumns)
            return -1;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int runParse(const QStringList& args)
{
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_datasources parse <type> <file> [--headers] [--rows-to-columns] "
                             "[--xpath <path>]\n");
        return 2;
    }
    DataSource source;
    source.type = args[2];
    source.url = args[3];
    for (int i = 4; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--headers")) {
            source.firstRowHeaders = true;
        } else if (args[i] == QLatin1String("--rows-to-columns")) {
            source.rowsToColumns = true;
        } else if (args[i] == QLatin1String("--xpath") && i + 1 < args.size()) {
            source.xpath = args[++i];
        } else {
            std::fprintf(stderr, "unknown option: %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    QByteArray bytes;
    QList<DataTable> tables;
    QString error;
    if (!platform::files::readRegular(source.url, 64 * 1024 * 1024, &bytes)) {
        error = QStringLiteral("File not found: %1").arg(source.url);
    } else if (datasources::parse(source, bytes, &tables, &error)) {
        std::fputs(test::tablesText(tables).toUtf8().constData(), stdout);
        return 0;
    }
    std::printf("error: %s\n", error.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args[1] == QLatin1String("parse"))
        return runParse(args);
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: bench_datasources [parse <type> <file> [options]]\n");
        return 2;
    }
    const double csv = medianMs(QStringLiteral("table.csv"), csvTable());
    const double xlsx = medianMs(QStringLiteral("table.xlsx"), xlsxTable());
    std::printf("csv %d rows ms: %.2f\n", kRows, csv);
    std::printf("xlsx %d rows ms: %.2f\n", kRows, xlsx);
    return csv < 0 || xlsx < 0 ? 1 : 0;
}
