/*
 * Feeds small hand-built inputs to the data source readers and compares the resulting tables,
 * mostly as one dumped text. Slots whose names end in _data fill rows of input and expected text,
 * and the slot of the same name fetches them row by row. Most checks go through parseAs, which
 * runs the whole path: type and address choose a reader, then the header rule and the row
 * transform apply. Others call parseCsv, parseXlsx, parseOds, rowsToColumns or cell directly, to
 * see a result before those later steps or to reach a case the text dump would hide.
 */
#include "datasources/parse.h"
#include "datasources/tests/datafixtures.h"

#include <QTest>

using namespace tolv;
using namespace tolv::datasources;
using tolv::test::odsPackage;
using tolv::test::tablesText;
using tolv::test::workbook;

namespace {

// Tests fill this by position, as in {headers, false, {}}, so a new or moved field shifts those
// initialisers. Fields left out at the end keep their defaults, which is why most callers run
// without a time limit.
struct Options {
    bool headers = false;
    bool rowsToColumns = false;
    QString xpath;
    // Forever never expires; a timer built with 0 has expired from the start.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

// parse as a source of that type and address would, as text ("error: ..."
// on failure, when the caller's tables must be untouched too).
QString parseAs(const QString& type, const QString& url, const QByteArray& bytes, const Options& options = {})
{
    // The fields that Options doesn't cover come from the arguments; the others default to no
    // header row, no transform and an empty path.
    DataSource source;
    source.type = type;
    source.url = url;
    source.firstRowHeaders = options.headers;
    source.rowsToColumns = options.rowsToColumns;
    source.xpath = options.xpath;
    // A marked table sits in the list before the call. After a failure it must still be there
    // alone; after a success it must be gone, because the dump would otherwise list a table called
    // untouched and miss the expected text.
    DataTable mark;
    mark.name = QStringLiteral("untouched");
    QList<DataTable> tables{mark};
    QString error;
    if (!parse(source, bytes, &tables, &error, options.deadline)) {
        // Reported as a returned text because the QCOMPARE and QVERIFY macros leave with a bare
        // return, which a function returning QString can't hold. The text matches no expected
        // value, so the calling test fails and shows it.
        if (tables.size() != 1 || tables.first() != mark)
            return QStringLiteral("a failed parse changed the tables");
        return QStringLiteral("error: ") + error;
    }
    // After a successful parse the tables must be rectangular. A row "a,b" above a row "c,d,e"
    // therefore has to arrive with three cells, the last one empty.
    for (const DataTable& table : tables)
        for (const QStringList& row : table.rows)
            if (row.size() != table.columns.size())
                return QStringLiteral("a row of %1 cells under %2 columns").arg(row.size()).arg(table.columns.size());
    return tablesText(tables);
}

QString csv(const QByteArray& bytes, const Options& options = {})
{
    return parseAs(QStringLiteral("Excel/CSV"), QStringLiteral("data.csv"), bytes, options);
}

// Rows of a delimited text as cells joined by "|", rows by "/", before the
// header rule (so that a row keeps its own length).
QString csvRows(const QByteArray& bytes, QChar delimiter = u',')
{
    // Calls the reader directly, so no header rule runs: the columns must still be empty and the
    // rows still have the lengths they had in the text.
    const QList<DataTable> tables = parseCsv(bytes, delimiter);
    // The size is tested first, so first() isn't reached on an empty list.
    if (tables.size() != 1 || tables.first().name != QLatin1String("Sheet1") || !tables.first().columns.isEmpty())
        return QStringLiteral("not one table Sheet1 without columns");
    QStringList rows;
    for (const QStringList& row : tables.first().rows)
        rows.append(row.join(u'|'));
    // No rows and a single row with one empty cell both join to an empty text.
    return rows.join(u'/');
}

// Rows are taken as given, without padding, so a caller can pass a row shorter than the columns.
// The selected row keeps its default until the caller sets it.
DataTable table(const QStringList& columns, const QList<QStringList>& rows)
{
    DataTable t;
    t.name = QStringLiteral("T");
    t.columns = columns;
    t.rows = rows;
    return t;
}

// Used with the header rule alone and with header rule and transform together. 3.50 must come out
// as 3.5 in both.
const QByteArray kScores = "Name,Score\nKim,3.50\nLee,7\n";

} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot with the _data suffix
// isn't run as a test of its own but supplies the rows for its namesake, so the two names must
// match exactly.
class TestDataSources : public QObject {
    Q_OBJECT

private slots:
    void typeNamesAndAddresses();
    void numbers_data();
    void numbers();
    void dispatch_data();
    void dispatch();
    void headerRule_data();
    void headerRule();
    void rowsToColumnsTransform();
    void cellLookup_data();
    void cellLookup();
    void delimitedText_data();
    void delimitedText();
    void plainText_data();
    void plainText();
    void json_data();
    void json();
    void xml_data();
    void xml();
    void feeds_data();
    void feeds();
    void workbooks_data();
    void workbooks();
    void workbookPackages();
    void openDocument_data();
    void openDocument();
    void tooManyCells_data();
    void tooManyCells();
    void oversizedPart();
    void packageInflatesWithinItsBound();
    void readingStopsAtItsDeadline_data();
    void readingStopsAtItsDeadline();
    void deepXml();
};

void TestDataSources::typeNamesAndAddresses()
{
    // Pins both the names and their order. ZoomChat is a known name here, yet parse refuses it in
    // the dispatch rows: being listed doesn't mean that a reader exists.
    QCOMPARE(typeNames(), (QStringList{"Excel/CSV", "Google Sheets", "JSON", "RSS", "Text", "XML", "ZoomChat"}));
    QVERIFY(isSupportedType(QStringLiteral("excel/csv")));
    QVERIFY(isSupportedType(QStringLiteral("ZOOMCHAT")));
    // The whole name has to match, in any letter case; the part after the slash isn't enough.
    QVERIFY(!isSupportedType(QStringLiteral("csv")));
    // Blanks around the address and the case of the scheme don't matter. Of the schemes tried
    // here, http and https count as remote, ftp and file don't.
    QVERIFY(isRemote(QStringLiteral("  HTTPS://example.org/a.csv  ")));
    QVERIFY(isRemote(QStringLiteral("http://x")));
    QVERIFY(!isRemote(QStringLiteral("ftp://example.org/a.csv")));
    QVERIFY(!isRemote(QStringLiteral("/home/u/a.csv")));
    QVERIFY(!isRemote(QStringLiteral("file:///home/u/a.csv")));
}

void TestDataSources::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // empty: does not read as a number
    QTest::newRow("trailing zero") << "3.50" << "3.5";
    QTest::newRow("whole") << "2.0" << "2";
    // Exponent form begins below 0.0001 and carries at least two exponent digits, hence 1e-05.
    QTest::newRow("small") << "0.00001" << "1e-05";
    QTest::newRow("large") << "1e20" << "1e+20";
    // Numbers are written with 15 significant digits, which hides the noise in the last places of
    // a double. The price is seen in the next row, where a 16 digit whole number is rounded and
    // moves to exponent form.
    QTest::newRow("17 digits") << "0.10000000000000001" << "0.1";
    QTest::newRow("16 digits") << "1234567890123456" << "1.23456789012346e+15";
    QTest::newRow("blanks and sign") << "  -0.250 " << "-0.25";
    QTest::newRow("plus") << "+2.0" << "2";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("exponent") << "2.5E-3" << "0.0025";
    // A comma is no decimal mark, so this stays text.
    QTest::newRow("comma") << "1,5" << "";
    // Infinity and NaN are refused as words, and 1e999 is refused because it exceeds the range of
    // a double, so the accepted values in these rows are finite.
    QTest::newRow("inf") << "inf" << "";
    QTest::newRow("nan") << "nan" << "";
    QTest::newRow("overflow") << "1e999" << "";
    QTest::newRow("hex") << "0x10" << "";
    QTest::newRow("bare exponent") << "1e" << "";
    QTest::newRow("point only") << "." << "";
    QTest::newRow("empty") << "" << "";
}

void TestDataSources::numbers()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    double value = 0;
    const bool reads = readNumber(text, &value);
    // The empty expected text doubles as the flag for a refusal. The value is compared after a
    // successful read alone, since a refusal promises nothing about it.
    QCOMPARE(reads, !expected.isEmpty());
    if (reads)
        QCOMPARE(numberText(value), expected);
}

void TestDataSources::dispatch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // The first row holds indexes into the shared strings, 0 for Name and 1 for Score; the second
    // row holds plain numbers.
    const QByteArray book = workbook({"Name", "Score"}, {{"Scores", "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v>"
                                                                    "</c></row><row><c><v>1</v></c><c><v>2</v></c></row>"}});
    const QByteArray ods = odsPackage("<table:table table:name=\"Odf\"><table:table-row><table:table-cell><text:p>x"
                                      "</text:p></table:table-cell></table:table-row></table:table>");
    // dispatch passes no options, so headers are off: Name and Score stay a data row under
    // numbered columns.
    const QString bookText = "table Scores 2x2\ncolumns:\tColumn1\tColumn2\nName\tScore\n1\t2\n";
    const QString odsText = "table Odf 1x1\ncolumns:\tColumn1\nx\n";
    const QString csvText = "table Sheet1 2x2\ncolumns:\tColumn1\tColumn2\na\tb\nc\td\n";
    const QByteArray comma = "a,b\nc,d\n";
    const QByteArray tab = "a\tb\nc\td\n";

    // The type is checked before the address and the bytes matter. The message repeats the type as
    // given, so an empty type leaves two blanks in a row.
    QTest::newRow("ZoomChat") << "ZoomChat" << "x" << comma << "error: Data source type ZoomChat is not supported.";
    QTest::newRow("csv as type") << "csv" << "a.csv" << comma << "error: Data source type csv is not supported.";
    QTest::newRow("empty type") << "" << "a.csv" << comma << "error: Data source type  is not supported.";
    QTest::newRow("type in other case") << "excel/CSV" << "a.csv" << comma << csvText;
    // The suffix alone leads to this refusal: the bytes are ordinary comma text that would parse
    // under .csv.
    QTest::newRow("xls") << "Excel/CSV" << "/d/data.xls" << comma
                         << "error: Excel 97-2003 (.xls) files are not supported; save as .xlsx or .csv.";
    QTest::newRow("xls bytes as csv") << "Excel/CSV" << "/d/data.csv" << comma << csvText;
    // The suffix is matched without regard to case and picks the tab as delimiter.
    QTest::newRow("tsv") << "Excel/CSV" << "/d/data.TSV" << tab << csvText;
    // Under .csv a tab is ordinary text. The dump looks like two cells a row, because it separates
    // cells by tabs too, but the size 2x1 shows that "a", tab, "b" is one cell.
    QTest::newRow("tab in csv") << "Excel/CSV" << "/d/data.csv" << tab
                                << "table Sheet1 2x1\ncolumns:\tColumn1\na\tb\nc\td\n";
    QTest::newRow("no suffix") << "Excel/CSV" << "/d/data" << comma << csvText;
    QTest::newRow("workbook") << "Excel/CSV" << "/d/book.xlsx" << book << bookText;
    QTest::newRow("xlsm") << "Excel/CSV" << "/d/book.xlsm" << book << bookText;
    // The suffix says nothing here, so the content decides: packaged bytes are tried as a
    // spreadsheet and not read as text.
    QTest::newRow("workbook as bin") << "Excel/CSV" << "/d/data.bin" << book << bookText;
    QTest::newRow("workbook as file URL") << "Excel/CSV" << "file:///d/my%20book.xlsx" << book << bookText;
    QTest::newRow("query after suffix") << "Excel/CSV" << "https://h/data.xlsx?v=2#x" << book << bookText;
    QTest::newRow("ods") << "Excel/CSV" << "/d/s.ods" << ods << odsText;
    // A package that isn't a workbook gets a second chance as OpenDocument. The reverse doesn't
    // hold: with an .ods address, a workbook is refused.
    QTest::newRow("ods as xlsx") << "Excel/CSV" << "/d/s.xlsx" << ods << odsText;
    QTest::newRow("ods as bin") << "Excel/CSV" << "/d/s.bin" << ods << odsText;
    QTest::newRow("workbook as ods") << "Excel/CSV" << "/d/s.ods" << book
                                     << "error: Not an OpenDocument spreadsheet (ods).";
    // When neither spreadsheet reader accepts the bytes, the message is that of the OpenDocument
    // reader, even for an .xlsx address. Bytes that are plain text don't fall back to the
    // delimited reader here.
    QTest::newRow("text as xlsx") << "Excel/CSV" << "/d/s.xlsx" << comma
                                  << "error: Not an OpenDocument spreadsheet (ods).";
    QTest::newRow("zip of neither") << "Excel/CSV" << "/d/s.zip"
                                    << tolv::test::zipPackage({{"readme.txt", "hello"}})
                                    << "error: Not an OpenDocument spreadsheet (ods).";
    // The address has no suffix, so the bytes are read as comma text; with workbook bytes the same
    // type reads a workbook, as the next row shows.
    QTest::newRow("sheet edit address") << "Google Sheets" << "https://docs.example/spreadsheets/d/abc/edit" << comma
                                        << csvText;
    QTest::newRow("google workbook") << "google sheets" << "https://h/export.xlsx" << book << bookText;
    // No bytes is not an error: the result is one table without rows or columns.
    QTest::newRow("empty csv") << "Excel/CSV" << "/d/e.csv" << QByteArray() << "table Sheet1 0x0\ncolumns:\n";
    // For the types JSON, Text, XML and RSS the suffix is ignored. The misleading addresses in
    // these rows prove it, and RSS even works with none.
    QTest::newRow("json") << "JSON" << "/d/a.csv" << QByteArray("[{\"a\":1}]") << "table Table1 1x1\ncolumns:\ta\n1\n";
    QTest::newRow("text") << "TEXT" << "/d/a.json" << QByteArray("a,b") << "table Text 1x1\ncolumns:\tText\na,b\n";
    QTest::newRow("xml") << "XML" << "/d/a.txt" << QByteArray("<r><i>1</i></r>") << "table Table1 1x1\ncolumns:\ti\n1\n";
    QTest::newRow("rss") << "rss" << "" << QByteArray("<rss><channel><item><title>t</title></item></channel></rss>")
                         << "table Items 1x1\ncolumns:\ttitle\nt\n";
}

void TestDataSources::dispatch()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The default options apply, so these rows cover the choice of reader and not the header rule.
    QCOMPARE(parseAs(type, url, bytes), expected);
}

void TestDataSources::headerRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scores") << kScores << true << "table Sheet1 2x2\ncolumns:\tName\tScore\nKim\t3.5\nLee\t7\n";
    // The header has three cells, the data rows four. The blank second name becomes Column2 and
    // the missing fourth becomes Column4, numbered by position from 1 and not by how many names
    // were lacking.
    QTest::newRow("blank and short header") << QByteArray("Id, ,Name\n1,2,3,4\n5,6,7,8\n") << true
                                            << "table Sheet1 2x4\ncolumns:\tId\tColumn2\tName\tColumn4\n"
                                               "1\t2\t3\t4\n5\t6\t7\t8\n";
    QTest::newRow("header trimmed") << QByteArray(" Id \n1\n") << true << "table Sheet1 1x1\ncolumns:\tId\n1\n";
    // The longest row sets the width: three columns, with an empty cell added to "a,b".
    QTest::newRow("numbered, short row padded") << QByteArray("a,b\nc,d,e\n") << false
                                                << "table Sheet1 2x3\ncolumns:\tColumn1\tColumn2\tColumn3\n"
                                                   "a\tb\t\nc\td\te\n";
    // The header row is used up, leaving two named columns and no rows.
    QTest::newRow("header row only") << QByteArray("a,b\n") << true << "table Sheet1 0x2\ncolumns:\ta\tb\n";
}

void TestDataSources::headerRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, headers);
    QFETCH(QString, expected);
    QCOMPARE(csv(bytes, {headers, false, {}}), expected);
}

void TestDataSources::rowsToColumnsTransform()
{
    // Two rows of two columns become one row of four. Cells go row by row, and a column name gets
    // the number of its source row, counted from 1.
    DataTable t = table({"Name", "Score"}, {{"A", "1"}, {"B", "2"}});
    t.selectedRow = 1;
    rowsToColumns(&t);
    QCOMPARE(t.columns, (QStringList{"Name1", "Score1", "Name2", "Score2"}));
    QCOMPARE(t.rows, (QList<QStringList>{{"A", "1", "B", "2"}}));
    // Just one row is left, so the selection has to move from 1 to 0; the old index would point
    // past the end.
    QCOMPARE(t.selectedRow, 0);

    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append(QStringLiteral("Column%1").arg(i));
    // Twelve columns by three rows give 36 cells. The third row is one cell short, but it still
    // takes up twelve places, or later cells would slip under wrong names.
    DataTable wide = table(twelve, {QStringList(12, "x"), QStringList(12, "y"), QStringList(11, "z")});
    rowsToColumns(&wide);
    QCOMPARE(wide.columns.size(), 36);
    // These names end in digits, and here a dot stands before the row number. Without it, Column1
    // of row 1 would read Column11, which is already the name of another source column.
    QCOMPARE(wide.columns.first(), QStringLiteral("Column1.1"));
    QCOMPARE(wide.columns.last(), QStringLiteral("Column12.3"));
    QCOMPARE(wide.rows.size(), 1);
    QCOMPARE(wide.rows.first().last(), QString());  // the short third row

    // Even a table without rows comes out with one row, an empty one.
    DataTable empty = table({}, {});
    rowsToColumns(&empty);
    QVERIFY(empty.columns.isEmpty());
    QCOMPARE(empty.rows, (QList<QStringList>{QStringList()}));
    // Columns are made once per source row, so with no rows the column names vanish as well.
    DataTable noRows = table({"a"}, {});
    rowsToColumns(&noRows);
    QVERIFY(noRows.columns.isEmpty());
    QCOMPARE(noRows.rows.size(), 1);

    // Through parse, after the header rule.
    QCOMPARE(csv(kScores, {true, true, {}}), "table Sheet1 1x4\ncolumns:\tName1\tScore1\tName2\tScore2\n"
                                             "Kim\t3.5\tLee\t7\n");
}

void TestDataSources::cellLookup_data()
{
    // The column is a name to look up exactly, or "auto" in any case, or empty. The last two use
    // the field name first and then the field index. Row -1 stands for the selected row.
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fieldIndex");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    // The field "title" finds the column Title although the case differs.
    QTest::newRow("auto finds by case") << "auto" << 0 << "title" << -1 << "T0" << true;
    QTest::newRow("exact name first") << "" << 0 << "Title" << -1 << "T0" << true;
    // An explicit column name must match in case as well, and when it doesn't, the lookup fails
    // instead of falling back to field index 0, which would have found a cell.
    QTest::newRow("named column is exact") << "title" << 0 << "x" << 0 << "" << false;
    QTest::newRow("named column") << "Title" << 1 << "x" << 0 << "T1" << true;
    // The test selects row 1 beforehand, so -1 yields B1.
    QTest::newRow("selected row") << "Body" << -1 << "x" << 0 << "B1" << true;
    QTest::newRow("past the end") << "Body" << 2 << "x" << 0 << "" << false;
    // No column is called none, so index 1 picks the second column, Body.
    QTest::newRow("field index") << "AUTO" << 0 << "none" << 1 << "B0" << true;
    QTest::newRow("no column") << "Auto" << 0 << "none" << -1 << "" << false;
    // The table has two columns, so index 5 yields an empty text and a false flag instead of
    // reading past the row.
    QTest::newRow("index past the row") << "Auto" << 0 << "none" << 5 << "" << false;
}

void TestDataSources::cellLookup()
{
    QFETCH(QString, column);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(int, fieldIndex);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    DataTable t = table({"Title", "Body"}, {{"T0", "B0"}, {"T1", "B1"}});
    t.selectedRow = 1;
    // Starts as the opposite of the expected result, so a lookup that forgets to set the flag
    // fails whichever way it should go.
    bool found = !ok;
    QCOMPARE(cell(t, column, row, field, fieldIndex, &found), expected);
    QCOMPARE(found, ok);
}

void TestDataSources::delimitedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rows");
    QTest::newRow("quoted delimiter") << QByteArray("\"a,b\",c") << "a,b|c";
    QTest::newRow("doubled quote") << QByteArray("\"say \"\"hi\"\"\"") << "say \"hi\"";
    QTest::newRow("line break in quotes") << QByteArray("\"one\ntwo\",x\n") << "one\ntwo|x";
    // CR LF together is one break, and a lone CR or LF is one as well, giving four rows.
    QTest::newRow("line ends") << QByteArray("a\r\nb\rc\nd") << "a/b/c/d";
    // A line without characters makes no row, while a line of blanks does: the next case keeps it
    // as one cell of two spaces.
    QTest::newRow("blank lines") << QByteArray("a\n\n\r\n\nb\n") << "a/b";
    QTest::newRow("blanks only") << QByteArray("  \n") << "  ";
    QTest::newRow("two quotes") << QByteArray("\"\"\n") << "";
    // Two delimiters separate three cells, so the line isn't blank and the row stays.
    QTest::newRow("three empty cells") << QByteArray(",,\n") << "||";
    // Text after the closing quote is added to the same cell up to the next delimiter.
    QTest::newRow("text after quote") << QByteArray("\"ab\"cd,e") << "abcd|e";
    // A quote in the middle of a field also opens a quoted stretch: the comma between the quotes
    // belongs to the cell, and the quotes themselves are dropped.
    QTest::newRow("quote mid field") << QByteArray("ab\"c,d\"e") << "abc,de";
    // A quote left open runs to the end of the bytes, taking the line break with it, and is no
    // error.
    QTest::newRow("unclosed quote") << QByteArray("a,\"b\nc") << "a|b\nc";
    // Not each readable number is rewritten. " 3.50 " and "-0.250" are trimmed and shortened, but
    // "7", " 7 ", "+2.0" and ".5" keep their text, blanks included, although readNumber accepts
    // signs and a leading point. The quotes keep "1,5" in one cell.
    QTest::newRow("numbers") << QByteArray(" 3.50 ,-0.250,7,+2.0,.5,\"1,5\", 7 ") << "3.5|-0.25|7|+2.0|.5|1,5| 7 ";
    // The mark must go, or the first column name would begin with an invisible character and not
    // be found by name. When editing, don't let a hex digit follow the last escape: C++ would read
    // it as part of the escape.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFName,x") << "Name|x";
    // The stray byte becomes U+FFFD, and reading goes on.
    QTest::newRow("invalid UTF-8") << QByteArray("a\xFF,b") << QString::fromUtf8("a\xEF\xBF\xBD|b");
    QTest::newRow("no rows") << QByteArray("\n\n") << "";
}

void TestDataSources::delimitedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rows);
    QCOMPARE(csvRows(bytes), rows);
}

void TestDataSources::plainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Blanks around a line and commas stay in the cell, the CR of a line end goes, and the empty
    // lines at the end make no rows.
    QTest::newRow("lines keep blanks") << QByteArray(" a \r\nb,c\n\n") << "table Text 2x1\ncolumns:\tText\n a \nb,c\n";
    // Input with nothing but line ends still gives one row with one empty cell, unlike delimited
    // text, which gives no rows.
    QTest::newRow("nothing") << QByteArray("\r\n\n") << "table Text 1x1\ncolumns:\tText\n\n";
    // In this reader a lone CR doesn't end a line; it is dropped, and the pieces join.
    QTest::newRow("lone carriage returns") << QByteArray("a\rb\rc") << "table Text 1x1\ncolumns:\tText\nabc\n";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFx") << "table Text 1x1\ncolumns:\tText\nx\n";
}

void TestDataSources::plainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Headers are on, yet the first line stays data: this table already names its column, so the
    // header rule has nothing to do.
    QCOMPARE(parseAs(QStringLiteral("Text"), QStringLiteral("a.txt"), bytes, {true, false, {}}), expected);
    // The delimited text reader ends a row at every carriage return.
    QCOMPARE(csvRows("a\rb\rc"), QStringLiteral("a/b/c"));
}

void TestDataSources::json_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Items that aren't objects go into one column called Value. Null becomes an empty cell, and
    // booleans are written with a capital.
    QTest::newRow("array of values") << QByteArray("[1, \"a\", true, null]")
                                     << "table Table1 4x1\ncolumns:\tValue\n1\na\nTrue\n\n";
    // When the top is an object, the rows come from an array in it: meta is passed over because it
    // isn't an array, and items is taken, not zz.
    QTest::newRow("first array member") << QByteArray("{\"meta\":{\"n\":1},\"items\":[{\"x\":1},{\"x\":2}],"
                                                      "\"zz\":[{\"y\":1}]}")
                                        << "table Table1 2x1\ncolumns:\tx\n1\n2\n";
    // An empty array doesn't count as the source of rows. The object itself becomes the single
    // row, with the array written out as text.
    QTest::newRow("empty array: object itself") << QByteArray("{\"list\":[],\"name\":\"n\"}")
                                                << "table Table1 1x2\ncolumns:\tlist\tname\n[]\tn\n";
    // Columns follow the order of the keys by name, not their order in the text, where b comes
    // first.
    QTest::newRow("no array") << QByteArray("{\"b\":false,\"a\":\"x\"}") << "table Table1 1x2\ncolumns:\ta\tb\nx\tFalse\n";
    // Columns are added as later items bring new keys, and items lacking a key get an empty cell.
    QTest::newRow("union of keys") << QByteArray("[{\"a\":1},{\"b\":2},{\"a\":3,\"c\":4}]")
                                   << "table Table1 3x3\ncolumns:\ta\tb\tc\n1\t\t\n\t2\t\n3\t\t4\n";
    // Nested objects are flattened into dotted names: d inside c inside a becomes a.c.d. The empty
    // object e leaves no column. An array within a row isn't flattened but kept as compact JSON
    // text, its inner object included.
    QTest::newRow("nested objects") << QByteArray("[{\"a\":{\"b\":2.50,\"c\":{\"d\":\"x\"},\"e\":{}},\"f\":[1, {\"g\":2}]}]")
                                    << "table Table1 1x3\ncolumns:\ta.b\ta.c.d\tf\n2.5\tx\t[1,{\"g\":2}]\n";
    // Whole numbers also go through a double and 15 digits, so a long numeric id in JSON loses its
    // last digits.
    QTest::newRow("large integer") << QByteArray("[{\"n\":12345678901234567}]")
                                   << "table Table1 1x1\ncolumns:\tn\n1.23456789012346e+16\n";
    QTest::newRow("empty array") << QByteArray("[]") << "table Table1 0x0\ncolumns:\n";
    QTest::newRow("not JSON") << QByteArray("[1,") << "error: JSON error: unterminated array";
    QTest::newRow("scalar") << QByteArray("42") << "error: JSON error: illegal value";
}

void TestDataSources::json()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The header rule leaves named columns alone.
    QCOMPARE(parseAs(QStringLiteral("JSON"), QString(), bytes, {true, false, {}}), expected);
}

void TestDataSources::xml_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Small enough to trace by hand: the two p elements differ in their children, and q has text
    // but no children, which gives a row of another shape.
    const QByteArray doc = "<?xml version=\"1.0\"?><root a=\"1\"><p id=\"7\"><name>Kim</name><score> 3.5 </score>"
                           "</p><p id=\"8\"><name><![CDATA[Lee]]></name><extra x=\"y\"/></p><q>only text</q></root>";
    // A blank path counts as none and takes the children of the root as rows. Attributes become
    // columns with @, child elements columns of their own name, in the order first met. q has only
    // text, so the text goes into a column named after q itself. The text " 3.5 " is trimmed.
    QTest::newRow("children of the root") << doc << "  "
                                          << "table Table1 3x5\ncolumns:\t@id\tname\tscore\textra\tq\n"
                                             "7\tKim\t3.5\t\t\n8\tLee\t\t\t\n\t\t\t\tonly text\n";
    QTest::newRow("path") << doc << "/root/p" << "table Table1 2x4\ncolumns:\t@id\tname\tscore\textra\n"
                                                 "7\tKim\t3.5\t\n8\tLee\t\t\n";
    // Without a leading slash the path still begins at the root. The [2] doesn't narrow the
    // result: both p elements come back, the same as for /root/p.
    QTest::newRow("relative path, predicate") << doc << "root/p[2]"
                                              << "table Table1 2x4\ncolumns:\t@id\tname\tscore\textra\n"
                                                 "7\tKim\t3.5\t\n8\tLee\t\t\n";
    // A star stands for one element of whatever name. The matched elements hold text alone, so
    // their own name is the column.
    QTest::newRow("star") << doc << "/*/*/name" << "table Table1 2x1\ncolumns:\tname\nKim\nLee\n";
    // The path starts with the root element itself, not below it. A path that matches nothing
    // gives an empty table and no error.
    QTest::newRow("first step must match the root") << doc << "/p" << "table Table1 0x0\ncolumns:\n";
    QTest::newRow("case matters") << doc << "/root/P" << "table Table1 0x0\ncolumns:\n";
    QTest::newRow("lone slash") << doc << "/" << "table Table1 0x0\ncolumns:\n";
    QTest::newRow("attribute step") << doc << "/root/@a" << "table Table1 0x0\ncolumns:\n";
    // The root as the row: both p elements share one column, which is empty because p has children
    // but no text of its own.
    QTest::newRow("root itself") << doc << "/root" << "table Table1 1x3\ncolumns:\t@a\tp\tq\n1\t\tonly text\n";
    const QByteArray deep = "<a><i><t>1</t><b><i><t>2</t></i></b></i><c><i><t>3</t></i></c></a>";
    // The i inside b is itself within an i that already matched, and both become rows. The outer
    // row has an empty b, since text further down isn't gathered into it.
    QTest::newRow("anywhere finds every depth") << deep << "//i" << "table Table1 3x2\ncolumns:\tt\tb\n1\t\n2\t\n3\t\n";
    QTest::newRow("anywhere then child") << deep << "//c/i" << "table Table1 1x1\ncolumns:\tt\n3\n";
    // A double slash further along the path works as one slash: c must be a direct child of a.
    QTest::newRow("inner double slash is single") << deep << "/a//c/i" << "table Table1 1x1\ncolumns:\tt\n3\n";
    // A walk of the tree takes the chain that begins higher up first.
    const QByteArray nested = "<x><x><y>inner</y></x><y>outer</y></x>";
    // In the text inner stands before outer, so this fails if matches are listed in plain document
    // order.
    QTest::newRow("order of the walk") << nested << "//x/y" << "table Table1 2x1\ncolumns:\ty\nouter\ninner\n";
    // Prefixes are cut from both element and attribute names, so c:k becomes @k and c:body becomes
    // body.
    QTest::newRow("namespaces") << QByteArray("<f xmlns:c=\"urn:c\"><e c:k=\"v\"><c:body>t</c:body></e></f>")
                                << "//e" << "table Table1 1x2\ncolumns:\t@k\tbody\nv\tt\n";
    // Three children share a column; the empty one is passed over and the third is ignored.
    QTest::newRow("first non-empty wins") << QByteArray("<r><i><c></c><c>b</c><c>c</c></i></r>") << "/r/i"
                                          << "table Table1 1x1\ncolumns:\tc\nb\n";
    // An element without text lends its href to the cell, which wins over url here. An element
    // with text keeps the text, whatever attributes it has.
    QTest::newRow("child link") << QByteArray("<r><i><link href=\"h\" url=\"u\"/><e url=\"u\">text</e></i></r>")
                                << "/r/i" << "table Table1 1x2\ncolumns:\tlink\te\nh\ttext\n";
    // Reading stops at the closing tag of the root, so damage after it isn't noticed.
    QTest::newRow("after the root is not read") << QByteArray("<r><i>1</i></r><<garbage") << ""
                                                << "table Table1 1x1\ncolumns:\ti\n1\n";
    // Unlike the sheets inside a workbook, a damaged XML source fails as a whole and returns no
    // rows read so far.
    QTest::newRow("not XML") << QByteArray("<r><i></r>") << "" << "error: XML error: Opening and ending tag mismatch.";
    QTest::newRow("empty") << QByteArray() << "" << "error: XML error: Premature end of document.";
}

void TestDataSources::xml()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(parseAs(QStringLiteral("XML"), QString(), bytes, {true, false, path}), expected);
}

void TestDataSources::feeds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // The title of the channel isn't a row or column; only what is inside an item counts. The
    // first category wins, dc:creator loses its prefix, and the enclosure, having no text, gives
    // its url. The second item lacks the last three, so its cells there are empty.
    QTest::newRow("RSS 2.0") << QByteArray("<?xml version=\"1.0\"?><rss version=\"2.0\" "
                                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Feed</title>"
                                           "<item><title>One</title><link>http://a/1</link><description>First"
                                           "</description><category>x</category><category>y</category>"
                                           "<dc:creator>Kim</dc:creator><enclosure url=\"http://a/1.mp3\"/></item>"
                                           "<item><title>Two</title><link>http://a/2</link><description>Second"
                                           "</description></item></channel></rss>")
                             << "table Items 2x6\ncolumns:\ttitle\tlink\tdescription\tcategory\tcreator\tenclosure\n"
                                "One\thttp://a/1\tFirst\tx\tKim\thttp://a/1.mp3\nTwo\thttp://a/2\tSecond\t\t\t\n";
    // Items count wherever they stand in the tree, also outside the channel.
    QTest::newRow("items at two depths") << QByteArray("<rss><item><title>a</title></item><channel><item><title>b"
                                                       "</title></item></channel></rss>")
                                         << "table Items 2x1\ncolumns:\ttitle\na\nb\n";
    // With no item elements the entries become the rows. The link has no text and gives its href;
    // author has just a child element, so its cell is empty.
    QTest::newRow("Atom") << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>F</title><entry>"
                                        "<title>E1</title><link href=\"http://a/e1\"/><id>1</id><author><name>N</name>"
                                        "</author><summary>S</summary></entry></feed>")
                          << "table Items 1x5\ncolumns:\ttitle\tlink\tid\tauthor\tsummary\nE1\thttp://a/e1\t1\t\tS\n";
    // A well-formed feed without entries is an empty table, not an error.
    QTest::newRow("neither") << QByteArray("<rss><channel><title>t</title></channel></rss>")
                             << "table Items 0x0\ncolumns:\n";
    QTest::newRow("not XML") << QByteArray("not a feed") << "error: XML error: Start tag expected.";
}

void TestDataSources::feeds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(parseAs(QStringLiteral("RSS"), QStringLiteral("https://a/feed.xml"), bytes), expected);
}

void TestDataSources::workbooks_data()
{
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("expected");  // the rows, cells joined by "|", rows by "/"
    // Cells and rows without a reference take the next free place.
    QTest::newRow("laid out by order") << QStringList() << QByteArray("<row><c><v>1</v></c><c><v>2</v></c></row>"
                                                                      "<row><c><v>3</v></c></row>")
                                       << "1|2/3";
    // Row 7 puts six empty rows, so six slashes, before it. AA is 1 * 26 + 1 = 27, the 27th
    // column, so 26 empty cells stand before x.
    QTest::newRow("reference AA7") << QStringList() << QByteArray("<row r=\"7\"><c r=\"AA7\"><v>x</v></c></row>")
                                   << "//////" + QString(26, u'|') + "x";
    // References may be in lower case. After b2 the cell without one goes on at C, and the row
    // without a number follows row 2 as row 3.
    QTest::newRow("references and order") << QStringList()
                                          << QByteArray("<row r=\"2\"><c r=\"b2\"><v>b</v></c><c><v>c</v></c></row>"
                                                        "<row><c><v>d</v></c></row>")
                                          << "/|b|c/d";
    // XFE is 24 * 676 + 6 * 26 + 5 = 16385, so 16384 empty cells stand before it. That is the last
    // column kept; XFF is dropped without failing the sheet.
    QTest::newRow("XFE1 stays, XFF1 dropped") << QStringList()
                                              << QByteArray("<row r=\"1\"><c r=\"XFF1\"><v>out</v></c><c r=\"XFE1\">"
                                                            "<v>in</v></c></row>")
                                              << QString(16384, u'|') + "in";
    // Row numbers count from 1, so 0 and below are dropped; the negative one is the smallest
    // 32-bit value, where taking 1 away would overflow. Row 1000001 is the last one kept, with
    // 1000000 rows before it.
    QTest::newRow("row bounds") << QStringList() << QByteArray("<row r=\"0\"><c><v>zero</v></c></row><row r=\"1000002\">"
                                                               "<c><v>out</v></c></row><row r=\"-2147483648\"><c>"
                                                               "<v>min</v></c></row><row r=\"1000001\"><c><v>in</v>"
                                                               "</c></row>")
                                << QString(1000000, u'/') + "in";
    // The list has indexes 0 to 2. Index 3, -1 and the text x each give an empty cell, so the
    // cells after them keep their columns.
    QTest::newRow("shared strings in and out of range")
        << QStringList{"a", "b", "c"}
        << QByteArray("<row><c t=\"s\"><v>2</v></c><c t=\"s\"><v>3</v></c><c t=\"s\"><v>-1</v></c>"
                      "<c t=\"s\"><v>x</v></c><c t=\"s\"><v>0</v></c></row>")
        << "c||||a";
    // Just the value 1 reads as true; the word true doesn't.
    QTest::newRow("booleans") << QStringList() << QByteArray("<row><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c>"
                                                             "<c t=\"b\"><v>true</v></c></row>")
                              << "TRUE|FALSE|FALSE";
    // Numbers are rewritten with 15 digits, and a value that doesn't read as a number keeps its
    // text.
    QTest::newRow("numbers") << QStringList() << QByteArray("<row><c><v>0.10000000000000001</v></c><c t=\"n\"><v>"
                                                            "45000.5</v></c><c><v>#N/A</v></c></row>")
                             << "0.1|45000.5|#N/A";
    // The formula itself is ignored in favour of the stored result. Inline text joins the plain
    // part and the runs, and an error cell keeps its message.
    QTest::newRow("formula string and inline string")
        << QStringList()
        << QByteArray("<row><c t=\"str\"><f>A1&amp;\"x\"</f><v>cached</v></c><c t=\"inlineStr\"><is><t>in</t><r><t>"
                      "line</t></r></is></c><c t=\"e\"><v>#DIV/0!</v></c></row>")
        << "cached|inline|#DIV/0!";
    // Empty rows at the end are dropped even when a reference puts the last one at row 9.
    QTest::newRow("trailing empty rows") << QStringList() << QByteArray("<row><c><v>1</v></c></row><row><c/></row>"
                                                                        "<row r=\"9\"><c r=\"C9\"/></row>")
                                         << "1";
    // Unlike a broken package, broken XML in a sheet isn't a failure. The rows closed before the
    // damage stay; the row it falls in and those after it are lost.
    QTest::newRow("damaged XML keeps what came before") << QStringList()
                                                        << QByteArray("<row><c><v>1</v></c></row><row><c><v>2</v>"
                                                                      "</row><row><c><v>3</v></c></row>")
                                                        << "1";
}

void TestDataSources::workbooks()
{
    QFETCH(QStringList, shared);
    QFETCH(QByteArray, sheet);
    QFETCH(QString, expected);
    QList<DataTable> tables;
    QString error;
    // Called directly, so the header rule doesn't run and the columns are empty, as checked below.
    QVERIFY2(parseXlsx(workbook(shared, {{"S", sheet}}), &tables, &error), qPrintable(error));
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first().name, QStringLiteral("S"));
    QVERIFY(tables.first().columns.isEmpty());
    QStringList rows;
    for (const QStringList& row : tables.first().rows)
        rows.append(row.join(u'|'));
    QCOMPARE(rows.join(u'/'), expected);
}

void TestDataSources::workbookPackages()
{
    using tolv::test::workbookParts;
    using tolv::test::zipPackage;
    // Shared by the calls below and not reset between them, so a failing call is also checked
    // against the tables left by the last success.
    QList<DataTable> tables;
    QString error;

    // Rich text runs joined, the phonetic reading left out.
    tolv::test::Parts rich = workbookParts({}, {{"S", "<row><c t=\"s\"><v>0</v></c></row>"}});
    // Index 0 of the parts is the shared strings, 1 the workbook and 2 its relationships; the
    // sheets come last. The edits below depend on that order.
    rich[0].second = "<sst><si><r><t>one</t></r><r><t xml:space=\"preserve\"> two </t></r><rPh><t>yomi</t></rPh>"
                     "<r><t>three</t></r></si></sst>";
    QVERIFY(parseXlsx(zipPackage(rich), &tables, &error));
    QCOMPARE(tables.first().rows, (QList<QStringList>{{"one two three"}}));

    // Two sheets, the second hidden; a sheet whose part is missing; a sheet
    // without a relationship; an absolute target.
    tolv::test::Parts parts = workbookParts({}, {{"First", "<row><c><v>1</v></c></row>"}, {"Hidden", "<row><c>"
                                                                                                      "<v>2</v></c></row>"}});
    // The replacements must match the fixture's text exactly. QByteArray::replace does nothing
    // when the text isn't found, and the expected four tables would then be missing.
    parts[2].second.replace("<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/>",
                            "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                            "<Relationship Id=\"rId3\" Target=\"worksheets/gone.xml\"/>");
    parts[1].second.replace("</sheets>", "<sheet name=\"Gone\" r:id=\"rId3\"/><sheet name=\"NoRel\" r:id=\"rId9\"/>"
                                         "</sheets>");
    // The hidden state doesn't keep a sheet out of the result.
    parts[1].second.replace("name=\"Hidden\"", "name=\"Hidden\" state=\"hidden\"");
    QVERIFY2(parseXlsx(zipPackage(parts), &tables, &error), qPrintable(error));
    // A sheet whose relationship or part can't be found still gives an empty table, so the tables
    // match the workbook's list in number and order.
    QCOMPARE(tablesText(tables), QStringLiteral("table First 1x0\ncolumns:\n1\ntable Hidden 1x0\ncolumns:\n2\n"
                                                "table Gone 0x0\ncolumns:\ntable NoRel 0x0\ncolumns:\n"));

    // No shared strings part at all.
    parts.removeAt(0);
    // The cells hold plain numbers, so reading them needs no strings.
    QVERIFY(parseXlsx(zipPackage(parts), &tables, &error));
    QCOMPARE(tables.size(), 4);

    // Failures leave the tables alone.
    const QList<DataTable> before = tables;
    // From here on the calls fail, and a single comparison at the end checks that none of them
    // touched the tables.
    QVERIFY(!parseXlsx("not a zip", &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an Excel (xlsx) file."));
    // A readable package without sheets gets another message than an unreadable one. A package
    // lacking the workbook part counts as having no sheets.
    QVERIFY(!parseXlsx(zipPackage({{"xl/workbook.xml", "<workbook><sheets/></workbook>"}}), &tables, &error));
    QCOMPARE(error, QStringLiteral("The workbook has no sheets."));
    QVERIFY(!parseXlsx(zipPackage({{"other.xml", "<x/>"}}), &tables, &error));
    QCOMPARE(error, QStringLiteral("The workbook has no sheets."));
    // A part whose bytes no longer match its checksum.
    QByteArray damaged = zipPackage(workbookParts({"HELLO-DAMAGE"}, {{"S", "<row/>"}}), true);
    // The replacement has the same length, so offsets in the package still hold and only the
    // checksum is wrong. The text must stand unchanged in the package bytes for replace to find
    // it.
    damaged.replace("HELLO-DAMAGE", "HELLO-DAMAGX");
    QVERIFY(!parseXlsx(damaged, &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an Excel (xlsx) file."));
    // A package cut short.
    const QByteArray book = workbook({"x"}, {{"S", "<row><c><v>1</v></c></row>"}});
    // A zip keeps its directory of entries at the end, so half a package has lost it.
    QVERIFY(!parseXlsx(book.left(book.size() / 2), &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an Excel (xlsx) file."));
    QCOMPARE(tables, before);
}

void TestDataSources::openDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");  // tablesText, or "error: ..."
    // The text goes into the XML unescaped, so a caller must not pass markup characters.
    auto cellP = [](const char* text) { return "<table:table-cell><text:p>" + QByteArray(text) + "</text:p></table:table-cell>"; };
    // A float takes its stored value, not the formatted text: 1234.5, not 1,234.50. If that value
    // isn't a number it is still used as text, and if it is absent the shown text is taken. A
    // percentage keeps what is shown.
    QTest::newRow("float and displayed texts")
        << QByteArray("<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
                      "office:value=\"1234.5\"><text:p>1,234.50</text:p></table:table-cell><table:table-cell "
                      "office:value-type=\"percentage\" office:value=\"0.12\"><text:p>12%</text:p></table:table-cell>"
                      "<table:table-cell office:value-type=\"float\" office:value=\"x1\"><text:p>1</text:p>"
                      "</table:table-cell><table:table-cell office:value-type=\"float\"><text:p>shown</text:p>"
                      "</table:table-cell></table:table-row></table:table>")
        << "table T 1x4\ncolumns:\tColumn1\tColumn2\tColumn3\tColumn4\n1234.5\t12%\tx1\tshown\n";
    // The comment's text is left out. Paragraphs join with a line feed, while the space and tab
    // elements add nothing, hence "oneab". The second cell counts three times, giving 1 + 3
    // columns.
    QTest::newRow("paragraphs, spaces, repeated cells, comments")
        << QByteArray("<table:table table:name=\"T\"><table:table-row><table:table-cell><office:annotation><text:p>"
                      "note</text:p></office:annotation><text:p>one<text:s/>a<text:tab/>b</text:p><text:p>two</text:p>"
                      "</table:table-cell><table:table-cell table:number-columns-repeated=\"3\"><text:p>r</text:p>"
                      "</table:table-cell></table:table-row></table:table>")
        << "table T 1x4\ncolumns:\tColumn1\tColumn2\tColumn3\tColumn4\noneab\ntwo\tr\tr\tr\n";
    // Covered cells are skipped, so the text after a merged cell moves up to Column2.
    QTest::newRow("covered cells take no column")
        << QByteArray("<table:table table:name=\"T\"><table:table-row><table:table-cell table:number-columns-spanned="
                      "\"2\"><text:p>merged</text:p></table:table-cell><table:covered-table-cell><text:p>hidden"
                      "</text:p></table:covered-table-cell>" + cellP("next") + "</table:table-row></table:table>")
        << "table T 1x2\ncolumns:\tColumn1\tColumn2\nmerged\tnext\n";
    // The 5000 repeats are cut to 1000, giving 1 + 1000 + 1 = 1002 rows. These empty rows stay
    // because a filled one follows. The empty cells at the end of a row and the huge empty row at
    // the end are dropped, or the table would be over a thousand columns wide.
    QTest::newRow("repeated rows clamped, filler dropped")
        << QByteArray("<table:table table:name=\"T\"><table:table-row>" + cellP("a") + "</table:table-row>"
                      "<table:table-row table:number-rows-repeated=\"5000\"><table:table-cell/></table:table-row>"
                      "<table:table-row>" + cellP("b") + "<table:table-cell table:number-columns-repeated=\"1000\"/>"
                      "</table:table-row><table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
                      "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>")
        << "table T 1002x1\ncolumns:\tColumn1\na\n" + QString(1000, u'\n') + "b\n";
    // 9999999999 doesn't fit in 32 bits and x is no number; in both cases the element counts once.
    QTest::newRow("repeat that is no number")
        << QByteArray("<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"9999999999\">"
                      "<table:table-cell table:number-columns-repeated=\"x\"><text:p>a</text:p></table:table-cell>"
                      "</table:table-row></table:table>")
        << "table T 1x1\ncolumns:\tColumn1\na\n";
    // Rows inside a header group count as ordinary rows. The name is also accepted without its
    // prefix, and a table without rows still appears.
    QTest::newRow("two tables, name fallback, grouped rows")
        << QByteArray("<table:table table:name=\"One\"><table:table-header-rows><table:table-row>" + cellP("h")
                      + "</table:table-row></table:table-header-rows></table:table><table:table name=\"Two\">"
                        "</table:table>")
        << "table One 1x1\ncolumns:\tColumn1\nh\ntable Two 0x0\ncolumns:\n";
    // The row with b isn't closed when the mismatched tag comes, so it is lost, while the earlier
    // row stays.
    QTest::newRow("damaged XML keeps what came before")
        << QByteArray("<table:table table:name=\"T\"><table:table-row>" + cellP("a") + "</table:table-row>"
                      "<table:table-row>" + cellP("b") + "</table:table-cell></table:table>")
        << "table T 1x1\ncolumns:\tColumn1\na\n";
    QTest::newRow("no tables") << QByteArray("<other/>") << "error: The spreadsheet has no tables.";
}

void TestDataSources::openDocument()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // Goes through the full parse with headers off, which explains the numbered columns in the
    // expected texts.
    QCOMPARE(parseAs(QStringLiteral("Excel/CSV"), QStringLiteral("s.ods"), odsPackage(body)), expected);
}

void TestDataSources::tooManyCells_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("bytes");
    const QString xlsx = QStringLiteral("a.xlsx");
    // Two filled cells in opposite corners span 1000000 rows by 16384 columns. What counts is the
    // size of the full table, not the number of cells present.
    QTest::newRow("workbook corners") << "Excel/CSV" << xlsx
                                      << workbook({}, {{"S", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row "
                                                             "r=\"1000000\"><c r=\"XFD1000000\"><v>2</v></c></row>"}});
    // The sheets alone have 1000000 and 1000001 rows of one column. Together that is 2000001
    // cells, one too many, so the limit has to be summed over the whole workbook.
    QTest::newRow("workbook sheets together") << "Excel/CSV" << xlsx
                                              << workbook({}, {{"A", "<row r=\"1000000\"><c><v>1</v></c></row>"},
                                                               {"B", "<row r=\"1000001\"><c><v>1</v></c></row>"}});
    QByteArray odsRows;
    // 8 rows, each repeated 1000 times with 256 cells, make 2048000 cells from a few hundred
    // bytes.
    for (int i = 0; i < 8; ++i)
        odsRows += "<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
                   "table:number-columns-repeated=\"256\"><text:p>x</text:p></table:table-cell></table:table-row>";
    QTest::newRow("ods repeats") << "Excel/CSV" << "a.ods" << odsPackage("<table:table>" + odsRows + "</table:table>");
    // 7900 * 256 = 2022400 empty cells in one row. The filled cell at the end keeps them from
    // being dropped as trailing filler.
    QTest::newRow("ods wide row") << "Excel/CSV" << "a.ods"
                                  << odsPackage("<table:table><table:table-row>"
                                                + QByteArray("<table:table-cell table:number-columns-repeated=\"256\"/>")
                                                      .repeated(7900)
                                                + "<table:table-cell><text:p>x</text:p></table:table-cell>"
                                                  "</table:table-row></table:table>");
    // Rows without a cell of text cost memory too.
    QTest::newRow("ods empty rows")
        << "Excel/CSV" << "a.ods"
        << odsPackage("<table:table>"
                      + QByteArray("<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell/>"
                                   "</table:table-row>")
                            .repeated(2001)
                      + "</table:table>");
    // 2000001 objects without keys have no columns at all, so rows by columns would be zero; the
    // items must count by themselves.
    QTest::newRow("json empty items") << "JSON" << "" << "[{}" + QByteArray(",{}").repeated(2000000) + "]";
    // One long row pads every short row after the header rule.
    QTest::newRow("csv padded") << "Excel/CSV" << "a.csv" << QByteArray(200000, ',') + QByteArray("\n1").repeated(10);
    // One line more than the limit, with one cell a line.
    QTest::newRow("text lines") << "Text" << "a.txt" << QByteArray("a\n").repeated(2000001);
    QByteArray keys = "[";
    // Each object brings a key of its own, so 1500 values spread over 1500 rows and 1500 columns,
    // 2250000 cells.
    for (int i = 0; i < 1500; ++i)
        keys += (i ? ",{\"k" : "{\"k") + QByteArray::number(i) + "\":1}";
    QTest::newRow("json columns") << "JSON" << "" << keys + "]";
    QByteArray items = "<r>";
    // The same growth as in the JSON case, here with elements that hold no text: empty cells count
    // too.
    for (int i = 0; i < 1500; ++i)
        items += "<i><k" + QByteArray::number(i) + "/></i>";
    QTest::newRow("xml columns") << "XML" << "" << items + "</r>";
}

void TestDataSources::tooManyCells()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QByteArray, bytes);
    // One message for the various formats. parseAs also makes sure that the tables built so far
    // didn't reach the caller.
    QCOMPARE(parseAs(type, url, bytes), QStringLiteral("error: The data has more than 2000000 cells."));
}

void TestDataSources::oversizedPart()
{
    // A sheet part that inflates to just over 64 MiB counts as damaged; one
    // at the limit is read.
    const QByteArray head = "<row><c><v>1</v></c></row>";
    // Builds a workbook whose sheet part has exactly the given size, by putting blanks before the
    // end of the sheet data. The blanks are harmless to the XML, so the size is all that differs
    // between the calls.
    auto bookOf = [&](qint64 partSize) {
        tolv::test::Parts parts = tolv::test::workbookParts({}, {{"S", head}});
        QByteArray& sheet = parts.last().second;
        sheet.insert(sheet.indexOf("</sheetData>"), QByteArray(partSize - sheet.size(), ' '));
        return tolv::test::zipPackage(parts);
    };
    QList<DataTable> tables;
    QString error;
    // The limit itself is still allowed and one byte more is not, which pins the comparison.
    QVERIFY(parseXlsx(bookOf(kMaxPartBytes), &tables, &error));
    QCOMPARE(tables.first().rows, (QList<QStringList>{{"1"}}));
    QVERIFY(!parseXlsx(bookOf(kMaxPartBytes + 1), &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an Excel (xlsx) file."));

    // The size is taken from the bytes already there, so the part ends up one byte over the limit.
    QByteArray content = "<office:document-content><table:table/></office:document-content>";
    content.append(QByteArray(kMaxPartBytes + 1 - content.size(), ' '));
    QVERIFY(!parseOds(tolv::test::zipPackage({{"content.xml", content}}), &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an OpenDocument spreadsheet (ods)."));
}

// Parts that each stay within their bound but inflate to more than the
// package's bound in all count as damaged.
void TestDataSources::packageInflatesWithinItsBound()
{
    // Sheets of half the package's bound each (within a part's bound).
    const auto bookOf = [](int sheets) {
        tolv::test::Parts named;
        for (int i = 0; i < sheets; ++i)
            named.append({QStringLiteral("S%1").arg(i), "<row><c><v>1</v></c></row>"});
        tolv::test::Parts parts = tolv::test::workbookParts({}, named);
        // The sheets are the last parts of the list, so counting back from its end finds them
        // however many parts come before.
        for (qsizetype i = parts.size() - sheets; i < parts.size(); ++i) {
            QByteArray& sheet = parts[i].second;
            sheet.insert(sheet.indexOf("</sheetData>"), QByteArray(kMaxPackageBytes / 2 - sheet.size(), ' '));
        }
        return tolv::test::zipPackage(parts);
    };
    QList<DataTable> tables;
    QString error;
    // Two halves already fill the package's bound, and the workbook's other parts push the sum
    // over it. A single sheet of the same size is read, so the sum is at fault and not the part.
    QVERIFY(!parseXlsx(bookOf(2), &tables, &error));
    QCOMPARE(error, QStringLiteral("Not an Excel (xlsx) file."));
    QVERIFY2(parseXlsx(bookOf(1), &tables, &error), qPrintable(error));
    QCOMPARE(tables.first().rows, (QList<QStringList>{{"1"}}));
}

void TestDataSources::readingStopsAtItsDeadline_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("xpath");
    QTest::addColumn<int>("rows");
    // The same row count goes into each format, so one lower bound fits them all in the check.
    constexpr int kRows = 3000;
    QByteArray csv, json = "[", xml = "<r>", rss = "<rss><channel>", sheet, odsRows;
    for (int i = 0; i < kRows; ++i) {
        csv += "a" + QByteArray::number(i) + ",b\n";
        json += QByteArray(i ? "," : "") + "{\"a\":" + QByteArray::number(i) + "}";
        xml += "<i>" + QByteArray::number(i) + "</i>";
        rss += "<item><title>t" + QByteArray::number(i) + "</title></item>";
        sheet += "<row><c><v>" + QByteArray::number(i) + "</v></c></row>";
        odsRows += "<table:table-row><table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>";
    }
    // The same bytes serve both text readers: each line is one row, whether split at commas or
    // not.
    QTest::newRow("delimited text") << "Excel/CSV" << "a.csv" << csv << QString() << kRows;
    QTest::newRow("plain text") << "Text" << "a.txt" << csv << QString() << kRows;
    QTest::newRow("JSON") << "JSON" << "a.json" << json + "]" << QString() << kRows;
    // The path makes the reader match elements at any depth instead of taking the children of the
    // root.
    QTest::newRow("XML") << "XML" << "a.xml" << xml + "</r>" << "//i" << kRows;
    QTest::newRow("RSS") << "RSS" << "a.rss" << rss + "</channel></rss>" << QString() << kRows;
    QTest::newRow("workbook") << "Excel/CSV" << "a.xlsx" << workbook({}, {{"S", sheet}}) << QString() << kRows;
    QTest::newRow("OpenDocument") << "Excel/CSV" << "a.ods"
                                  << odsPackage("<table:table>" + odsRows + "</table:table>") << QString() << kRows;
}

// Every reader stops once the deadline of its parse has passed; without
// one it reads the same content whole.
void TestDataSources::readingStopsAtItsDeadline()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, xpath);
    QFETCH(int, rows);
    Options passed;
    passed.xpath = xpath;
    // Already expired before the parse starts, so the result doesn't depend on the speed of the
    // machine.
    passed.deadline = QDeadlineTimer(0);
    QCOMPARE(parseAs(type, url, bytes, passed), QStringLiteral("error: Reading the data took too long."));
    Options open;
    open.xpath = xpath;
    // The second run proves that the first failed because of the deadline and not because of its
    // bytes.
    const QString whole = parseAs(type, url, bytes, open);
    QVERIFY2(whole.startsWith(QStringLiteral("table ")), qPrintable(whole.left(200)));
    // The dump has a line for each row besides the title and column lines, so at least as many
    // line ends as rows shows that nothing was cut off. The failure text is kept to 200
    // characters.
    QVERIFY2(whole.count(u'\n') >= rows, qPrintable(whole.left(200)));
}

void TestDataSources::deepXml()
{
    // Gives depth elements inside one another around a single x.
    auto nested = [](int depth) { return QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth); };
    // 256 levels are still read, with one row for each element. The first 20 characters reach just
    // past the size, so the column names aren't compared.
    QCOMPARE(parseAs(QStringLiteral("XML"), QString(), nested(256), {false, false, QStringLiteral("//a")}).left(20),
             QStringLiteral("table Table1 256x1\nc"));
    // One level more fails, even with no path asking for the deep elements.
    QCOMPARE(parseAs(QStringLiteral("XML"), QString(), nested(257)),
             QStringLiteral("error: XML error: nesting deeper than 256 levels"));
    // The feed reader has the same limit and ends with its message at a depth far beyond it.
    QCOMPARE(parseAs(QStringLiteral("RSS"), QString(), nested(100000)),
             QStringLiteral("error: XML error: nesting deeper than 256 levels"));
}

// Makes a main without a GUI application, so the tests run where there is no display. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDataSources)
#include "tst_datasources.moc"
