// Data source contents as a source reads them. The first byte chooses the
// source's type and address (and so the reader: delimited text by suffix,
// workbooks and OpenDocument spreadsheets by suffix or zip header, JSON, RSS,
// plain text, XML under three row paths), the second its header and
// rows-to-columns settings; the rest is the content. A refused content leaves
// the tables alone and says why; tables read keep every row as wide as their
// columns, within the cell limit, and every cell can be looked up.

#include "datasources/parse.h"
#include "fuzz/fuzzsupport.h"

namespace {

struct Kind {
    const char* type;
    const char* url;
    const char* xpath;
};

constexpr Kind kKinds[] = {
    {"Excel/CSV", "data.csv", ""},        {"Excel/CSV", "data.tsv", ""},   {"Excel/CSV", "book.xlsx", ""},
    {"Excel/CSV", "sheet.ods", ""},       {"Excel/CSV", "data.bin", ""},   {"Google Sheets", "https://h/x/edit", ""},
    {"JSON", "a.json", ""},               {"RSS", "https://h/feed", ""},   {"Text", "a.txt", ""},
    {"XML", "a.xml", "//item"},           {"XML", "a.xml", ""},            {"XML", "a.xml", "/*/row[1]/*"},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tolv::fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    if (size < 2)
        return 0;
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    DataSource source;
    source.type = QString::fromLatin1(kind.type);
    source.url = QString::fromLatin1(kind.url);
    source.xpath = QString::fromLatin1(kind.xpath);
    source.firstRowHeaders = data[1] & 1;
    source.rowsToColumns = data[1] & 2;
    const QByteArray bytes = fuzz::bytes(data + 2, size - 2);

    DataTable mark;
    mark.name = QStringLiteral("untouched");
    QList<DataTable> tables{mark};
    QString error;
    if (!datasources::parse(source, bytes, &tables, &error)) {
        fuzz::check(tables.size() == 1 && tables.first() == mark, "a refused content changed the tables");
        fuzz::check(!error.isEmpty(), "a refused content without a message");
        return 0;
    }
    qint64 cells = 0;
    for (const DataTable& table : std::as_const(tables)) {
        for (const QStringList& row : table.rows)
            fuzz::check(row.size() == table.columns.size(), "a row not as wide as its table");
        cells += qint64(table.rows.size()) * table.columns.size();
        bool ok = false;
        const QString first = datasources::cell(table, QString(), 0, QString(), 0, &ok);
        fuzz::check(ok == (!table.rows.isEmpty() && !table.columns.isEmpty()), "the first cell not found");
        const QString last = datasources::cell(table, table.columns.value(table.columns.size() - 1), -1,
                                               QString(), -1, &ok);
        Q_UNUSED(first);
        Q_UNUSED(last);
    }
    fuzz::check(cells <= datasources::kMaxCells, "more cells than the limit");
    return 0;
}
