/*
 * Reads a source's content into tables and looks up single cells in them. parse picks a reader by
 * the source's type, for spreadsheets also by the address suffix and the first bytes, then names
 * the columns and, if asked, flattens the rows into one. The caller's tables are written only once
 * all of that succeeded, so a failed read leaves them as they were. cell resolves a title field
 * against a finished table.
 */
#include "datasources/parse.h"

#include "datasources/tablebuilder.h"

#include <QtCore/QUrl>

#include <charconv>
#include <cmath>

namespace tolv::datasources {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The suffix of the last path segment of a source's address, lower-cased;
// a query or fragment never counts.
QString addressSuffix(const QString& url)
{
    QString text = url;
    const QUrl asGiven(url);
    if (asGiven.isLocalFile())
        text = asGiven.toLocalFile();
    const QString path = QUrl(text, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    // "/files/Book.XLSX?v=1.csv" gives "xlsx". A dot in a folder name does not count, since only
    // the last segment is searched.
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    return dot < 0 ? QString() : segment.mid(dot + 1).toLower();
}

} // namespace

bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

QStringList typeNames()
{
    return {QStringLiteral("Excel/CSV"), QStringLiteral("Google Sheets"), QStringLiteral("JSON"),
            QStringLiteral("RSS"),       QStringLiteral("Text"),          QStringLiteral("XML"),
            QStringLiteral("ZoomChat")};
}

bool isSupportedType(const QString& type)
{
    return typeNames().contains(type, Qt::CaseInsensitive);
}

bool isRemote(const QString& address)
{
    const QString text = address.trimmed().toLower();
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

// An estimate from sizes, not from what was allocated: "abc" counts sizeof(QString) + 32 + 2 x 3,
// an empty string only its sizeof. Text shared between cells is counted at each of them.
qint64 tablesBytes(const QList<DataTable>& tables)
{
    const auto text = [](const QString& t) -> qint64 {
        return qint64(sizeof(QString)) + (t.isEmpty() ? 0 : 32 + 2 * qint64(t.size()));
    };
    qint64 bytes = 0;
    for (const DataTable& table : tables) {
        bytes += qint64(sizeof(DataTable)) + text(table.name);
        for (const QString& column : table.columns)
            bytes += text(column);
        for (const QStringList& row : table.rows) {
            bytes += qint64(sizeof(QStringList));
            for (const QString& cell : row)
                bytes += text(cell);
        }
    }
    return bytes;
}

QString numberText(double value)
{
    // The form of printf's "%.15g", without the locale.
    char text[32];
    // The longest result, such as -1.23456789012345e-308, has 22 characters, so the buffer cannot
    // run out. to_chars writes no terminating zero, hence the length taken from end.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return QString::fromLatin1(text, end - text);
}

bool readNumber(QStringView text, double* value)
{
    const QStringView t = text.trimmed();
    const qsizetype n = t.size();
    // Keeps the copy below within bytes.
    if (n == 0 || n > 400)
        return false;
    // Checked as ASCII and copied into bytes for the conversion.
    char bytes[401];
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return t[k].unicode(); };
    if (at(0) == u'+' || at(0) == u'-')
        ++i;
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(t[i]))
        ++i, ++digits;
    if (i < n && at(i) == u'.') {
        ++i;
        while (i < n && isAsciiDigit(t[i]))
            ++i, ++digits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "-" do not.
    if (digits == 0)
        return false;
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        if (i < n && (at(i) == u'+' || at(i) == u'-'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isAsciiDigit(t[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    // Anything left over refuses the whole text, so "12 kg", "1,5" and "0x10" are no numbers.
    if (i != n)
        return false;
    // The checks above let only ASCII through, so narrowing to char loses nothing.
    for (qsizetype k = 0; k < n; ++k)
        bytes[k] = char(at(k));
    // from_chars takes no plus sign.
    const char* first = bytes[0] == '+' ? bytes + 1 : bytes;
    double v = 0;
    const auto [end, status] = std::from_chars(first, bytes + n, v, std::chars_format::general);
    // A well-formed number outside the range of a double, such as 1e999, is refused here, and
    // *value stays untouched.
    if (status != std::errc() || end != bytes + n || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool parse(const DataSource& source, const QByteArray& bytes, QList<DataTable>* tables, QString* error,
           QDeadlineTimer deadline)
{
    // The readers get no deadline argument; scope lives until parse returns, so it spans the
    // second try with parseOds too.
    const ReadingDeadline scope(deadline);
    const QString kind = source.type.toLower();
    const QString suffix = addressSuffix(source.url);
    QList<DataTable> read;
    QString message;
    bool ok = false;
    if (kind == QLatin1String("xml")) {
        ok = parseXml(bytes, source.xpath, &read, &message);
    } else if (kind == QLatin1String("rss")) {
        ok = parseRss(bytes, &read, &message);
    } else if (kind == QLatin1String("json")) {
        ok = parseJson(bytes, &read, &message);
    } else if (kind == QLatin1String("text")) {
        read = parseText(bytes, &message);
        // parseText and parseCsv return their tables, so an empty message is their only sign of
        // success.
        ok = message.isEmpty();
    } else if (kind == QLatin1String("excel/csv") || kind == QLatin1String("google sheets")) {
        const bool ods = suffix == QLatin1String("ods");
        bool triedPackage = false;
        // These two suffixes go to the workbook reader whatever the content; for the others the
        // first bytes decide. A package named .xls is therefore still read, and content without a
        // known suffix is read as comma-separated.
        if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm")) {
            triedPackage = true;
            ok = parseXlsx(bytes, &read, &message);
        } else if (!isZip(bytes)) {
            if (suffix == QLatin1String("xls")) {
                setError(error, QStringLiteral("Excel 97-2003 (.xls) files are not supported; save as .xlsx or .csv."));
                return false;
            }
            read = parseCsv(bytes, suffix == QLatin1String("tsv") ? u'\t' : u',', &message);
            ok = message.isEmpty();
        } else {
            triedPackage = true;
            ok = ods ? parseOds(bytes, &read, &message) : parseXlsx(bytes, &read, &message);
        }
        // A workbook reader that failed is followed by the OpenDocument one;
        // a package that was too large is not read a second time.
        if (triedPackage && !ok && !ods && message != QLatin1String(kTooManyCellsMessage) && !deadline.hasExpired())
            ok = parseOds(bytes, &read, &message);
    } else {
        setError(error, QStringLiteral("Data source type %1 is not supported.").arg(source.type));
        return false;
    }
    if (!ok) {
        // Once time has run out, the reader's own message gives way to the one about slowness. A
        // read that succeeded is kept even if the deadline has passed by now.
        setError(error, deadline.hasExpired() ? QString::fromLatin1(kTooSlowMessage) : message);
        return false;
    }
    for (DataTable& table : read) {
        // Headers come first, because rowsToColumns builds its names from the columns and discards
        // the rows of a table that has none.
        applyHeaders(&table, source.firstRowHeaders);
        if (source.rowsToColumns)
            rowsToColumns(&table);
    }
    *tables = std::move(read);
    return true;
}

// Names the columns of a table whose reader gave none, and pads its rows to equal width. With
// headers, the rows [Name, ""] and [Ann, 5, x] give the columns Name, Column2, Column3 and one
// row. Repeated header names are kept as they are.
void applyHeaders(DataTable* table, bool firstRowHeaders)
{
    if (!table->columns.isEmpty() || table->rows.isEmpty())
        return;
    qsizetype width = 0;
    // Measured before the header is taken out, so a header wider than the data still gets all its
    // columns.
    for (const QStringList& row : std::as_const(table->rows))
        width = std::max(width, row.size());
    QStringList columns;
    columns.reserve(width);
    if (firstRowHeaders) {
        const QStringList header = table->rows.takeFirst();
        for (qsizetype i = 0; i < width; ++i) {
            const QString name = i < header.size() ? header[i].trimmed() : QString();
            columns.append(name.isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : name);
        }
    } else {
        for (qsizetype i = 0; i < width; ++i)
            columns.append(QStringLiteral("Column%1").arg(i + 1));
    }
    for (QStringList& row : table->rows)
        if (row.size() < width)
            row.resize(width);
    table->columns = std::move(columns);
}

// Puts all rows side by side in a single row: columns Name, Score with rows Ann 5 and Bob 7 become
// Name1, Score1, Name2, Score2 holding Ann, 5, Bob, 7.
void rowsToColumns(DataTable* table)
{
    table->selectedRow = 0;
    if (table->rows.isEmpty() || table->columns.isEmpty()) {
        table->columns.clear();
        table->rows = {QStringList()};
        return;
    }
    const qsizetype n = table->columns.size();
    // From eleven columns on, default names would collide without the dot: Column1 of row 11 and
    // Column11 of row 1 would both be Column111.
    const QString separator = n >= 11 ? QStringLiteral(".") : QString();
    QStringList columns;
    QStringList cells;
    columns.reserve(n * table->rows.size());
    cells.reserve(n * table->rows.size());
    for (qsizetype k = 0; k < table->rows.size(); ++k) {
        const QStringList& row = table->rows[k];
        const QString number = separator + QString::number(k + 1);
        for (qsizetype c = 0; c < n; ++c) {
            columns.append(table->columns[c] + number);
            cells.append(c < row.size() ? row[c] : QString());
        }
    }
    table->columns = std::move(columns);
    table->rows = {std::move(cells)};
}

QString cell(const DataTable& table, const QString& column, int row, const QString& fieldName, int fieldIndex,
             bool* ok)
{
    // *ok tells a cell that is empty from one that does not exist, as both return an empty string.
    if (ok)
        *ok = false;
    const qsizetype r = row < 0 ? table.selectedRow : row;
    if (r < 0 || r >= table.rows.size())
        return QString();
    qsizetype c = -1;
    if (!column.isEmpty() && column.compare(QLatin1String("Auto"), Qt::CaseInsensitive) != 0) {
        // A column named outright must match exactly, case included; when it is missing the lookup
        // fails and does not fall back on the field's name or position.
        c = table.columns.indexOf(column);
    } else {
        // An exact match wins over one that differs in case, and position comes last: with columns
        // Name and Score, the field "score" finds Score, and "Title" with index 1 does too.
        c = table.columns.indexOf(fieldName);
        if (c < 0) {
            for (qsizetype i = 0; i < table.columns.size() && c < 0; ++i)
                if (table.columns[i].compare(fieldName, Qt::CaseInsensitive) == 0)
                    c = i;
        }
        if (c < 0)
            c = fieldIndex;
    }
    const QStringList& cells = table.rows[r];
    // Checked against the row itself, which need not be as long as the column list; this also
    // catches a negative fieldIndex.
    if (c < 0 || c >= cells.size())
        return QString();
    if (ok)
        *ok = true;
    return cells[c];
}

} // namespace tolv::datasources
