// The readers of Office Open XML workbooks (.xlsx, .xlsm) and OpenDocument
// spreadsheets (.ods): zip packages of XML parts, each part read once as a
// stream of elements compared by local name. An XML error inside a part ends
// the reading of that part quietly and keeps what was read before it.

#include "datasources/parse.h"
#include "datasources/tablebuilder.h"
#include "datasources/zippackage.h"

#include <QtCore/QXmlStreamReader>

namespace tolv::datasources {

namespace {

// Also the message for a damaged part inside a package that did open.
const QString kNotXlsx = QStringLiteral("Not an Excel (xlsx) file.");
const QString kNotOds = QStringLiteral("Not an OpenDocument spreadsheet (ods).");

// The bounds of a workbook cell that is placed (both included).
constexpr qint64 kLastColumn = 16384;
constexpr qint64 kLastRow = 1000000;

// A part of the package: Read (possibly empty when it is missing) or, when
// it is damaged (or the package's parts inflate to too much), false.
bool readPart(ZipPackage& package, const QString& path, QByteArray* out)
{
    // What earlier parts inflated to comes off the package's allowance: after 100 MiB, the next
    // part may have 28 MiB instead of 64.
    const qint64 most = std::min(kMaxPartBytes, kMaxPackageBytes - package.inflated());
    return package.read(path, most, out) != ZipPackage::Part::Damaged;
}

// The column of a cell reference such as C5: its leading letters as a
// base-26 number (A = 1), minus 1; -1 without letters. Beyond the last
// column the value stops growing, as such cells are dropped anyway.
qint64 referenceColumn(QStringView reference)
{
    // For AB12 the value goes 1, then 1 * 26 + 2 = 28, and the result is column 27. The digit 1
    // ends the loop.
    qint64 value = 0;
    for (QChar c : reference) {
        int digit;
        if (c >= u'A' && c <= u'Z')
            digit = c.unicode() - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            digit = c.unicode() - u'a' + 1;
        else
            break;
        // The cap of 16386 comes out as column 16385, one past kLastColumn, so readSheet still
        // drops the cell, and a long run of letters cannot overflow the value.
        value = std::min(value * 26 + digit, kLastColumn + 2);
    }
    return value - 1;
}

// Builds the list that cells of type "s" index into. The text of one item may be split over
// several formatted runs, each with its own t element; they are joined, so "Ann" and " Lee" give
// "Ann Lee".
QStringList readSharedStrings(const QByteArray& part)
{
    QStringList strings;
    QXmlStreamReader reader(part);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (name == QLatin1String("rPh")) {
                // Phonetic hints hold t elements of their own, which would otherwise be joined to
                // the item's text.
                reader.skipCurrentElement();
            } else if (name == QLatin1String("t") && inItem) {
                current += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("si")) {
            // Empty items are appended too: cells refer to strings by position, and leaving one
            // out would shift the texts after it.
            strings.append(current);
            inItem = false;
        }
    }
    return strings;
}

// Relationship ids to package paths.
QHash<QString, QString> readRelationships(const QByteArray& part)
{
    QHash<QString, QString> targets;
    QXmlStreamReader reader(part);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString target = attributes.value(QLatin1String("Target")).toString();
        // A target with a leading slash counts from the package root, any other from xl/. Both
        // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" become
        // "xl/worksheets/sheet1.xml".
        targets.insert(attributes.value(QLatin1String("Id")).toString(),
                       target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target);
    }
    return targets;
}

// A sheet as the workbook lists it; the id is the key into the map from readRelationships, which
// gives the path of the sheet's part.
struct SheetEntry {
    QString name;
    QString id;
};

QList<SheetEntry> readSheetList(const QByteArray& part)
{
    QList<SheetEntry> sheets;
    QXmlStreamReader reader(part);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("sheet"))
            continue;
        SheetEntry sheet;
        const QXmlStreamAttributes attributes = reader.attributes();
        sheet.name = attributes.value(QLatin1String("name")).toString();
        // Compares the local name, so the prefix of the relationship id does not matter; sheetId
        // is a different name and is not picked up.
        for (const QXmlStreamAttribute& a : attributes)
            if (a.name() == QLatin1String("id"))
                sheet.id = a.value().toString();
        sheets.append(sheet);
    }
    return sheets;
}

// Turns a cell's stored value into text by its type attribute. Types not handled here, such as
// inline strings and errors, pass through as stored. Styles are not consulted, so a date stored as
// a serial number comes out as that number.
QString workbookCellText(const QString& type, const QString& value, const QStringList& shared)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qint64 index = value.toLongLong(&ok);
        // An index that is no number or lies outside the list gives an empty cell instead of
        // failing the sheet.
        return ok && index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type.isEmpty() || type == QLatin1String("n")) {
        double number = 0;
        // 3.50 becomes 3.5, while a value that does not read as a number stays as written.
        return readNumber(value, &number) ? numberText(number) : value;
    }
    return value;
}

// One sheet's part into a table; false when its cells would pass the budget.
bool readSheet(const QByteArray& part, const QStringList& shared, CellBudget* budget, DataTable* table)
{
    // A cell is collected over several tokens: the start of c sets its column and type, v or t
    // fill the value, and the end of c places it. Rows are as long as their last placed cell, so
    // they can differ in length.
    QXmlStreamReader reader(part);
    qint64 rowIndex = -1;
    qint64 nextColumn = 0;
    qint64 column = 0;
    qint64 width = 0;
    QString type;
    QString value;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int r = reader.attributes().value(QLatin1String("r")).toInt(&ok);
                // Row numbers count from 1 in the file and from 0 here. A row without a usable
                // number follows the one before: after r="5" (index 4) comes index 5, and the
                // initial -1 makes a first such row 0.
                rowIndex = ok ? qint64(r) - 1 : rowIndex + 1;
                nextColumn = 0;
            } else if (name == QLatin1String("c")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const QStringView reference = attributes.value(QLatin1String("r"));
                // A cell without a reference sits right of the one before it: after C5 (column 2)
                // comes column 3. A reference without letters gives -1 and the cell is dropped
                // below.
                column = reference.isEmpty() ? nextColumn : referenceColumn(reference);
                nextColumn = column + 1;
                type = attributes.value(QLatin1String("t")).toString();
                value.clear();
            } else if (name == QLatin1String("v")) {
                // The stored result of the cell. The text of a formula element is not collected,
                // so a formula cell shows its last calculated value.
                value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == QLatin1String("t")) {
                // Adds instead of assigning, because inline text may come in several runs.
                value += reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("c")) {
            if (column < 0 || column > kLastColumn || rowIndex < 0 || rowIndex > kLastRow)
                continue;
            // The budget is asked about the padded size before anything grows. A lone cell in C5
            // counts as 5 rows of 3 cells; one in D1000000 would make 4000000 cells and is refused
            // without creating a row.
            const qint64 rows = std::max<qint64>(table->rows.size(), rowIndex + 1);
            const qint64 cells = std::max(width, column + 1);
            if (!budget->fits(rows, cells))
                return false;
            // Fills the gap up to this row with empty rows, so that the subscript below is valid
            // even when the file skips rows.
            while (table->rows.size() <= rowIndex)
                table->rows.append(QStringList());
            QStringList& row = table->rows[rowIndex];
            if (row.size() <= column)
                row.resize(column + 1);
            // When two cells name the same place, the later one wins.
            row[column] = workbookCellText(type, value, shared);
            width = cells;
        }
    }
    // Trimmed before the size goes to the budget, so empty rows at the end do not count against
    // the sheets that follow.
    trimTrailingEmptyRows(table);
    budget->finish(table->rows.size(), width);
    return true;
}

} // namespace

// Reads the parts in the order they depend on each other: the shared strings, the relationships
// and the sheet list come before the sheets, whose cells and paths need them. Tables gather in a
// local list that replaces the caller's at the very end, so an early return leaves the caller's
// list alone.
bool parseXlsx(const QByteArray& bytes, QList<DataTable>* tables, QString* error)
{
    ZipPackage package(bytes);
    if (!package.isOpen()) {
        setError(error, kNotXlsx);
        return false;
    }
    QByteArray part;
    if (!readPart(package, QStringLiteral("xl/sharedStrings.xml"), &part)) {
        setError(error, kNotXlsx);
        return false;
    }
    const QStringList shared = readSharedStrings(part);
    if (!readPart(package, QStringLiteral("xl/_rels/workbook.xml.rels"), &part)) {
        setError(error, kNotXlsx);
        return false;
    }
    const QHash<QString, QString> targets = readRelationships(part);
    if (!readPart(package, QStringLiteral("xl/workbook.xml"), &part)) {
        setError(error, kNotXlsx);
        return false;
    }
    const QList<SheetEntry> sheets = readSheetList(part);
    // A package without xl/workbook.xml ends here as well, since no sheet element turns up.
    if (sheets.isEmpty()) {
        setError(error, QStringLiteral("The workbook has no sheets."));
        return false;
    }

    // One budget for the whole workbook, so many small sheets together are held to the same limit
    // as a large one.
    CellBudget budget;
    QList<DataTable> read;
    for (const SheetEntry& sheet : sheets) {
        DataTable table;
        table.name = sheet.name;
        const QString path = targets.value(sheet.id);
        // A sheet whose id has no target still becomes a table, with its name and no rows, so the
        // other sheets keep their positions.
        if (!path.isEmpty()) {
            if (!readPart(package, path, &part)) {
                setError(error, kNotXlsx);
                return false;
            }
            if (!readSheet(part, shared, &budget, &table)) {
                setError(error, QLatin1String(kTooManyCellsMessage));
                return false;
            }
        }
        read.append(std::move(table));
    }
    *tables = std::move(read);
    return true;
}

namespace {

// A whole number attribute clamped to 1..most; 1 when it is no 32-bit integer.
qint64 repeatCount(const QXmlStreamAttributes& attributes, QLatin1String name, qint64 most)
{
    bool ok = false;
    const int n = attributes.value(name).toInt(&ok);
    // With a most of 1000, "5000" gives 1000 and "0" gives 1; "99999999999" does not fit 32 bits
    // and gives 1 too.
    return ok ? std::clamp<qint64>(n, 1, most) : 1;
}

// The displayed text of the table cell the reader stands on, reading to its
// end: all character data inside it but its comments, a line feed before
// every paragraph after the first text.
QString odsCellText(QXmlStreamReader& reader)
{
    QString text;
    // Counts the open elements, starting with the cell itself. At 0 the cell's own end has been
    // consumed, so the caller's loop goes on with whatever follows the cell.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // A comment on the cell is not part of what the cell shows.
            if (reader.name() == QLatin1String("annotation")) {
                // This consumes the comment's end element too, hence the break before the depth is
                // raised.
                reader.skipCurrentElement();
                break;
            }
            ++depth;
            // Paragraphs "a" and "b" give "a", a line feed and "b"; empty paragraphs before the
            // first text add nothing.
            if (reader.name() == QLatin1String("p") && !text.isEmpty())
                text += u'\n';
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// The content part of an OpenDocument spreadsheet into tables; false when
// the cells would pass the budget.
bool readOdsContent(const QByteArray& part, QList<DataTable>* tables)
{
    // Cells collect in row, and the end of the row appends it to the newest table as often as it
    // repeats. A depth above 0 means that a table has been appended, which is what makes
    // constLast() and last() valid below.
    CellBudget budget;
    QXmlStreamReader reader(part);
    int tableDepth = 0;
    qint64 width = 0;        // of the current table
    qint64 repeat = 1;       // of the current row
    QStringList row;         // the row being built, without its empty tail
    qint64 emptyTail = 0;    // empty cells after the last cell with text
    // Books the size of the previous table when the next one starts. The last table is not booked,
    // as no later check depends on it.
    auto finishTable = [&] {
        if (!tables->isEmpty())
            budget.finish(tables->constLast().rows.size(), width);
        width = 0;
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("table")) {
                finishTable();
                ++tableDepth;
                const QXmlStreamAttributes attributes = reader.attributes();
                DataTable table;
                // This lookup compares the name as written, prefix included; the plain name is the
                // second try.
                table.name = attributes.value(QLatin1String("table:name")).toString();
                if (table.name.isEmpty())
                    table.name = attributes.value(QLatin1String("name")).toString();
                tables->append(table);
            } else if (tableDepth > 0 && name == QLatin1String("table-row")) {
                // Spreadsheets often fill the rest of a sheet with one empty row repeated up to
                // the last line; the cap of 1000 keeps such filler small.
                repeat = repeatCount(reader.attributes(), QLatin1String("table:number-rows-repeated"), 1000);
                row.clear();
                emptyTail = 0;
            } else if (tableDepth > 0 && name == QLatin1String("table-cell")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const qint64 count = repeatCount(attributes, QLatin1String("table:number-columns-repeated"), 256);
                const QString type = attributes.value(QLatin1String("office:value-type")).toString();
                const QString value = attributes.value(QLatin1String("office:value")).toString();
                // Needed even when the stored value is used instead, because it also moves the
                // reader past the cell.
                const QString shown = odsCellText(reader);
                QString text = shown;
                // A plain number comes from its stored value, not its display: a cell showing
                // 1,234.50 with the value 1234.5 gives 1234.5. Other types, such as dates,
                // percentages and currencies, keep the shown text.
                if (type == QLatin1String("float") && !value.isEmpty()) {
                    double number = 0;
                    text = readNumber(value, &number) ? numberText(number) : value;
                }
                if (text.isEmpty()) {
                    // Empty cells are just counted until a text follows, so a long empty end of a
                    // row takes no memory and does not widen the table.
                    emptyTail += count;
                    continue;
                }
                // One text, three empty cells and another text make 1 + 3 + 1 = 5 cells. The check
                // comes before the row grows and counts the row as often as it will repeat.
                const qint64 cells = row.size() + emptyTail + count;
                const DataTable& current = tables->constLast();
                if (!budget.fits(current.rows.size() + repeat, std::max(width, cells)))
                    return false;
                row.resize(row.size() + emptyTail);
                emptyTail = 0;
                for (qint64 i = 0; i < count; ++i)
                    row.append(text);
            } else if (name == QLatin1String("covered-table-cell")) {
                reader.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("table")) {
                --tableDepth;
            } else if (tableDepth > 0 && name == QLatin1String("table-row")) {
                DataTable& current = tables->last();
                // Checked again because a row without any text has passed no check so far, yet its
                // repeats add rows of the table's full width.
                if (!budget.fits(current.rows.size() + repeat, std::max<qint64>(width, row.size())))
                    return false;
                width = std::max<qint64>(width, row.size());
                // The repeated rows share one list of cells until one of them is changed, as Qt's
                // lists are implicitly shared.
                for (qint64 i = 0; i < repeat; ++i)
                    current.rows.append(row);
                row.clear();
                emptyTail = 0;
            }
        }
    }
    return true;
}

} // namespace

bool parseOds(const QByteArray& bytes, QList<DataTable>* tables, QString* error)
{
    ZipPackage package(bytes);
    QByteArray part;
    // Unlike a workbook's shared strings, the content part is required, so an empty one fails as
    // well.
    if (!package.isOpen() || !readPart(package, QStringLiteral("content.xml"), &part) || part.isEmpty()) {
        setError(error, kNotOds);
        return false;
    }
    QList<DataTable> read;
    if (!readOdsContent(part, &read)) {
        setError(error, QLatin1String(kTooManyCellsMessage));
        return false;
    }
    if (read.isEmpty()) {
        setError(error, QStringLiteral("The spreadsheet has no tables."));
        return false;
    }
    // Removes the empty rows that fill up the end of a sheet; the budget has already counted them.
    for (DataTable& table : read)
        trimTrailingEmptyRows(&table);
    *tables = std::move(read);
    return true;
}

} // namespace tolv::datasources
