#pragma once
// Turning the bytes of a data source into tables of text cells, and reading
// cells out of them. Nothing here opens files or fetches addresses: the
// caller hands in the content and gets tables or a message back.
//
// parse picks the reader from the source's type and the suffix of its
// address (and, for spreadsheets, the zip header of the content), then names
// the columns (applyHeaders) and, when the source asks for it, turns each
// table into one row (rowsToColumns). A failed parse leaves the caller's
// tables as they were.
//
// The readers take content that outside callers name, so every reader stops
// with kTooManyCellsMessage as soon as the tables of one content would hold
// more than kMaxCells cells once their rows are padded; a package part that
// inflates to more than kMaxPartBytes, or parts of one package that inflate
// to more than kMaxPackageBytes in all, count as damaged; XML nested deeper
// than kMaxXmlDepth elements is refused. A parse given a deadline stops with
// kTooSlowMessage once it has passed.
//
// Threads: functions without shared state; any thread.

#include "datasources/datasource.h"

#include <QtCore/QByteArray>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv::datasources {

inline constexpr qint64 kMaxCells = 2000000;
inline constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMaxPackageBytes = 2 * kMaxPartBytes;
inline constexpr int kMaxXmlDepth = 256;
inline constexpr char kTooManyCellsMessage[] = "The data has more than 2000000 cells.";
inline constexpr char kTooSlowMessage[] = "Reading the data took too long.";

// "Excel/CSV", "Google Sheets", "JSON", "RSS", "Text", "XML", "ZoomChat".
QStringList typeNames();
// One of typeNames(), ignoring case.
bool isSupportedType(const QString& type);
// The address, trimmed, begins with http:// or https:// (any case).
bool isRemote(const QString& address);
// The bytes begin as a zip package (a workbook, an OpenDocument spreadsheet).
bool isZip(const QByteArray& bytes);

// Reads bytes as the source says (type, url, firstRowHeaders, rowsToColumns,
// xpath). On success the tables replace *tables; on failure *tables stays and
// *error (when given) receives the message. Once the deadline has passed the
// readers stop (kTooSlowMessage).
bool parse(const DataSource& source, const QByteArray& bytes, QList<DataTable>* tables, QString* error = nullptr,
           QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// Names the columns of a table that has none: from its first row (which is
// removed) or Column1..ColumnN, then pads every row to the column count.
void applyHeaders(DataTable* table, bool firstRowHeaders);
// Turns the table into one row of numbered columns (Name1, Score1, Name2, ...;
// with a point before the number from 11 columns on).
void rowsToColumns(DataTable* table);
// The memory the tables hold, about: each cell's text as its own (a list
// entry, and for a text that is not empty its block of UTF-16), names and
// columns alike. Shared texts count once per cell, so no table escapes it.
qint64 tablesBytes(const QList<DataTable>& tables);
// The cell of `column` (or, when it is empty or "Auto", of the column named
// like fieldName, else at fieldIndex) in `row` (selectedRow when negative).
// Empty text, and *ok false, when there is no such cell.
QString cell(const DataTable& table, const QString& column, int row, const QString& fieldName, int fieldIndex,
             bool* ok = nullptr);

// A number read from a file as text: at most 15 significant digits, no
// trailing zeros, exponent form below 1e-4 and from 1e15 on (3.50 -> 3.5,
// 0.00001 -> 1e-05, 1e20 -> 1e+20).
QString numberText(double value);
// When text (blanks around it allowed) is a decimal number with a point as
// separator, an optional sign and an optional exponent, and finite: true and
// its value in *value.
bool readNumber(QStringView text, double* value);

// The readers. Delimited and plain text never fail but on too many cells
// (then the list is empty and *error holds the message); the others leave
// *tables alone on failure.
QList<DataTable> parseCsv(const QByteArray& bytes, QChar delimiter, QString* error = nullptr);
QList<DataTable> parseText(const QByteArray& bytes, QString* error = nullptr);
bool parseJson(const QByteArray& bytes, QList<DataTable>* tables, QString* error = nullptr);
bool parseXml(const QByteArray& bytes, const QString& path, QList<DataTable>* tables, QString* error = nullptr);
bool parseRss(const QByteArray& bytes, QList<DataTable>* tables, QString* error = nullptr);
bool parseXlsx(const QByteArray& bytes, QList<DataTable>* tables, QString* error = nullptr);
bool parseOds(const QByteArray& bytes, QList<DataTable>* tables, QString* error = nullptr);

} // namespace tolv::datasources
