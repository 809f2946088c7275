#pragma once
// Test fixtures of the data source readers, shared by the tests and the
// benchmark: zip packages written in memory, minimal workbooks and
// OpenDocument spreadsheets around given sheet XML, and the text form in
// which tables are compared and printed. Needs QuaZip (the writer).
//
// Threads: functions without shared state; any thread.

#include "datasources/datasource.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <utility>

namespace tolv::test {

using Parts = QList<std::pair<QString, QByteArray>>;

// A zip package of the parts in order, deflated (or stored as they are).
inline QByteArray zipPackage(const Parts& parts, bool stored = false)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const auto& [name, data] : parts) {
            QuaZipFile file(&zip);
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, stored ? 0 : Z_DEFLATED))
                return {};
            file.write(data);
            file.close();
        }
        zip.close();
    }
    return bytes;
}

inline QByteArray xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A workbook of the given shared strings and sheets, each a name and the
// XML inside its <sheetData> element; sheet n is xl/worksheets/sheetN.xml.
inline Parts workbookParts(const QStringList& shared, const Parts& sheets)
{
    QByteArray strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                         "spreadsheetml/2006/main\">";
    for (const QString& s : shared)
        strings += "<si><t>" + xmlEscaped(s) + "</t></si>";
    strings += "</sst>";
    QByteArray workbook = "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
                          "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
                          "officeDocument/2006/relationships\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                      "package/2006/relationships\">";
    Parts parts;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        workbook += "<sheet name=\"" + xmlEscaped(sheets[i].first) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n
                    + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.append({"xl/worksheets/sheet" + n + ".xml",
                      "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                      "spreadsheetml/2006/main\"><sheetData>"
                          + sheets[i].second + "</sheetData></worksheet>"});
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"), rels});
    parts.prepend({QStringLiteral("xl/workbook.xml"), workbook});
    parts.prepend({QStringLiteral("xl/sharedStrings.xml"), strings});
    return parts;
}

inline QByteArray workbook(const QStringList& shared, const Parts& sheets)
{
    return zipPackage(workbookParts(shared, sheets));
}

// An OpenDocument spreadsheet whose office:spreadsheet element holds `body`.
inline QByteArray odsPackage(const QByteArray& body)
{
    const QByteArray content =
        "<?xml version=\"1.0\"?><office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        + body + "</office:spreadsheet></office:body></office:document-content>";
    return zipPackage({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                       {QStringLiteral("content.xml"), content}});
}

// Tables as lines: "table <name> <rows>x<columns>", "columns:" and a tab
// before each column name, then each row's cells joined by tabs.
inline QString tablesText(const QList<DataTable>& tables)
{
    QString text;
    for (const DataTable& table : tables) {
        text += QStringLiteral("table %1 %2x%3\n").arg(table.name).arg(table.rows.size()).arg(table.columns.size());
        text += QStringLiteral("columns:");
        for (const QString& column : table.columns)
            text += u'\t' + column;
        text += u'\n';
        for (const QStringList& row : table.rows)
            text += row.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace tolv::test
