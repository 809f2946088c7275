// The readers of delimited text, plain text, JSON, XML with a row path and
// RSS or Atom feeds.

#include "datasources/parse.h"
#include "datasources/tablebuilder.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QStringDecoder>
#include <QtCore/QXmlStreamReader>

#include <vector>

namespace tolv::datasources {

namespace {

// UTF-8 without a leading byte order mark; content with invalid sequences is
// decoded again in the system's encoding.
QString decodeText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    // The mark is cut off by hand because ConvertInitialBom makes the decoder keep a leading mark
    // as a character instead of dropping it. Both decoders below read the same shortened view.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(view);
    // The error state is known only once the decoder has run over the bytes. One bad sequence has
    // the whole content decoded again, so a text never mixes two encodings.
    if (utf8.hasError()) {
        QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::ConvertInitialBom);
        text = system(view);
    }
    return text;
}

// QChar::isDigit would also accept the digits of other scripts; the cells taken as numbers here
// hold ASCII digits only.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "-?digits.digits", the cells of delimited text that are read as numbers.
bool isDecimalCell(QStringView t)
{
    // Accepts "-12.50" but not "12", ".5", "5." or "1e5". A whole number such as "007" therefore
    // stays text and keeps its zeros.
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-')
        ++i;
    const qsizetype intStart = i;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i;
    if (i == intStart || i >= t.size() || t[i] != u'.')
        return false;
    const qsizetype fracStart = ++i;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i;
    // Needs at least one digit after the point and nothing behind the digits: "1.2.3" stops at the
    // second point, before the end, and is refused.
    return i > fracStart && i == t.size();
}

// Gives the text of one cell. An array stays in a single cell as compact JSON, such as [1,2], and
// null becomes an empty text.
QString jsonValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double:
        return numberText(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

using Pairs = QList<std::pair<QString, QString>>;

// Nested objects become dotted keys: {"a":{"b":1}} appends the pair "a.b", "1". An empty nested
// object appends nothing. Pairs are added to what the list already holds, so the caller clears it
// between rows.
void flattenObject(const QJsonObject& object, const QString& prefix, Pairs* pairs)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
        const QJsonValue value = it.value();
        if (value.isObject())
            flattenObject(value.toObject(), key, pairs);
        else
            pairs->append({key, jsonValueText(value)});
    }
}

// The row path of the XML reader: element names or "*" from the root down,
// the first step matching anywhere below the root after a leading "//".
struct RowPath {
    // "/r/item" and "r/item" both give the steps r, item, where the first step has to match the
    // root element itself. "//item" gives the single step item with anywhere set, and then the
    // root may match as well.
    QStringList steps;
    bool anywhere = false;
};

RowPath rowPath(const QString& text)
{
    RowPath path;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // Every child of the root.
        path.steps = {QStringLiteral("*"), QStringLiteral("*")};
        return path;
    }
    QString plain;
    plain.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // A bracketed part is dropped, not applied: "/a/b[1]/c" selects the same elements as
        // "/a/b/c". Moving i to the closing bracket lets the loop step past it; a bracket that is
        // never closed stays in the name.
        if (trimmed[i] == u'[') {
            const qsizetype close = trimmed.indexOf(u']', i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
        }
        plain.append(trimmed[i]);
    }
    path.anywhere = plain.startsWith(QLatin1String("//"));
    // Empty parts are skipped, so leading slashes add no steps, and a text of slashes alone leaves
    // the list empty.
    path.steps = plain.split(u'/', Qt::SkipEmptyParts);
    return path;
}

// One matched element on its way to becoming a row: its (key, text) pairs,
// each key once (in order of first appearance, the first non-empty text
// kept), which is what the row takes of them.
struct XmlRow {
    qint64 chainStart = 0;  // where the match of the path's first step began
    qint64 order = 0;       // the element's place in the document
    Pairs pairs;
    // Maps a key to its index in pairs. The two grow together in add() and nothing is removed, so
    // the indexes stay valid.
    QHash<QString, qsizetype> keys;

    // Adds a pair; answers 1 when the key is new.
    int add(const QString& key, const QString& text)
    {
        // With "x" already stored for a key, a later "y" is ignored; with an empty text stored,
        // "y" fills it. Either way the return value is 0, since no cell is added to the count.
        auto found = keys.constFind(key);
        if (found == keys.constEnd()) {
            keys.insert(key, pairs.size());
            pairs.append({key, text});
            return 1;
        }
        QString& cell = pairs[*found].second;
        if (cell.isEmpty())
            cell = text;
        return 0;
    }
};

// An element open while the document is read.
struct OpenElement {
    QString name;
    // Holding step d means that the ancestors matched the steps before d; whether this element
    // matches step d itself is tested separately, against its name.
    std::vector<int> depths;  // the steps of the path at which the element is visited
    qint64 order = 0;
    bool collect = false;     // its text is needed: it is a row or a row's child
    QString text;
    QString link;             // its first href or url attribute, for a row's child
    // An index rather than a pointer, because the list of rows grows while the element is open and
    // may move its contents.
    int row = -1;             // index into the rows being built, when it is one
    bool hasChildren = false;
};

// Reads the root element of an XML document as a stream and gives the rows of
// the elements that the path selects, in the order in which a walk of the
// element tree from the root would select them. Only the selected elements
// and their children are kept, never the whole tree.
bool readXmlRows(const QByteArray& bytes, const RowPath& path, QList<XmlRow>* rows, QString* error)
{
    QXmlStreamReader reader(bytes);
    // atEnd() also turns true on an error, so the loop stops on broken input too, and the checks
    // after it tell the cases apart.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (reader.hasError()) {
        *error = QStringLiteral("XML error: %1").arg(reader.errorString());
        return false;
    }
    if (reader.tokenType() != QXmlStreamReader::StartElement) {
        *error = QStringLiteral("XML error: %1").arg(QStringLiteral("no root element"));
        return false;
    }

    const QStringList& steps = path.steps;
    // This is -1 for a path without steps. Then no element gets a depth, nothing is selected, and
    // the document is still read through for errors.
    const int last = int(steps.size()) - 1;
    std::vector<OpenElement> stack;
    qint64 order = 0;
    qint64 pairCount = 0;
    auto matches = [&](int depth, const QString& name) {
        return steps[depth] == QLatin1String("*") || steps[depth] == name;
    };

    auto open = [&]() -> bool {
        // Checked before the push, so the stack never holds more than kMaxXmlDepth elements, which
        // also bounds the depths kept for each of them.
        if (int(stack.size()) >= kMaxXmlDepth) {
            *error = QStringLiteral("XML error: %1").arg(QStringLiteral("nesting deeper than 256 levels"));
            return false;
        }
        OpenElement element;
        // name() is the local name without its namespace prefix, so a step matches an element
        // whatever prefix it carries.
        element.name = reader.name().toString();
        element.order = order++;
        // Points into the stack and becomes invalid when the push at the end may reallocate it, so
        // each use of parent has to come before that push.
        const OpenElement* parent = stack.empty() ? nullptr : &stack.back();
        if (last >= 0) {
            if (!parent || path.anywhere)
                element.depths.push_back(0);
            if (parent) {
                // Takes over the steps the parent has matched. For "//a/b", an element b inside a
                // gets 0 as a fresh start and 1 because a matches step 0; as 1 is the last step
                // and the name fits, b is selected.
                for (int d : parent->depths)
                    if (d < last && matches(d, parent->name))
                        element.depths.push_back(d + 1);
            }
        }
        const bool selected = std::find(element.depths.cbegin(), element.depths.cend(), last)
                                  != element.depths.cend()
                              && matches(last, element.name);
        const QXmlStreamAttributes attributes = reader.attributes();
        // Covers feeds that put an address in an attribute: an empty child like <link href="u"/>
        // yields "u" when it closes. The first of the two attributes in the element wins.
        if (parent && parent->row >= 0) {
            element.collect = true;
            for (const QXmlStreamAttribute& a : attributes) {
                if (a.name() == QLatin1String("href") || a.name() == QLatin1String("url")) {
                    element.link = a.value().toString();
                    break;
                }
            }
        }
        // An element can be a row and the child of another row at once. Its own entry is not on
        // the stack yet, so stack.size() - 1 is its parent, and the start of a chain of `last` + 1
        // steps lies `last` entries from the end.
        if (selected) {
            element.collect = true;
            element.row = int(rows->size());
            XmlRow row;
            row.order = element.order;
            // The chain of steps that reached this element began `last` levels up.
            row.chainStart = last == 0 ? element.order : stack[stack.size() - size_t(last)].order;
            // Attributes are added before any child is read, so they come first among the row's
            // keys; the "@" keeps them apart from child elements of the same name.
            for (const QXmlStreamAttribute& a : attributes)
                pairCount += row.add(u'@' + a.name().toString(), a.value().toString());
            rows->append(std::move(row));
        }
        stack.push_back(std::move(element));
        return true;
    };

    auto close = [&]() {
        // Taken off the stack first, so that stack.back() below is the parent.
        OpenElement element = std::move(stack.back());
        stack.pop_back();
        const QString text = element.text.trimmed();
        // A row without child elements gives its own text under its own name: <item>x</item>
        // becomes the pair "item", "x". Once it has children, its own text is left out. The
        // children have closed by now, so hasChildren is final.
        if (element.row >= 0 && !element.hasChildren && !text.isEmpty())
            pairCount += (*rows)[element.row].add(element.name, text);
        // A child adds its key even when it has neither text nor link, so the column exists with
        // an empty cell.
        if (!stack.empty() && stack.back().row >= 0) {
            stack.back().hasChildren = true;
            pairCount += (*rows)[stack.back().row].add(element.name, text.isEmpty() ? element.link : text);
        }
    };

    // The reader already stands on the root's start tag, so the root is opened before the next
    // token is read; otherwise the stack would be empty and the loop would not run.
    if (!open())
        return false;
    while (!stack.empty()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!open())
                return false;
            break;
        case QXmlStreamReader::EndElement:
            close();
            break;
        case QXmlStreamReader::Characters:
            // Text goes to the innermost open element only, and may arrive in several pieces,
            // hence the appending. In a row's child <a>x<b>y</b></a> the cell is "x"; the text of
            // b is not kept.
            if (stack.back().collect)
                stack.back().text += reader.text();
            break;
        // A document that breaks off early also ends here, so the loop cannot wait forever for end
        // tags.
        case QXmlStreamReader::Invalid:
            *error = QStringLiteral("XML error: %1").arg(reader.errorString());
            return false;
        default:
            break;
        }
        // Each distinct key of a row is a cell of the table.
        if (pairCount > kMaxCells) {
            *error = QLatin1String(kTooManyCellsMessage);
            return false;
        }
    }
    // Document order differs from walk order when matches nest. With "//a/b" and
    // <a><a><b>1</b></a><b>2</b></a>, the reader meets 1 first, but 2 belongs to the outer a,
    // whose chain starts earlier, so 2 comes first. The indexes in OpenElement::row are no longer
    // valid after this, and the stack is empty by then.
    std::sort(rows->begin(), rows->end(), [](const XmlRow& a, const XmlRow& b) {
        return a.chainStart != b.chainStart ? a.chainStart < b.chainStart : a.order < b.order;
    });
    return true;
}

} // namespace

QList<DataTable> parseCsv(const QByteArray& bytes, QChar delimiter, QString* error)
{
    const QString text = decodeText(bytes);
    CellBudget budget;
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype width = 0;
    bool inQuotes = false;
    bool rowStarted = false;
    bool tooMany = false;

    auto endField = [&] {
        // The budget is asked for the full rectangle, not the cells present: with three rows of up
        // to five cells read, the second field of the fourth row asks for 4 by 5.
        if (!budget.fits(rows.size() + 1, std::max(width, row.size() + 1))) {
            tooMany = true;
            return;
        }
        row.append(field);
        field.clear();
    };
    auto endLine = [&] {
        // A blank line gives no row, but a line holding only "" does, with one empty cell, because
        // the quote has set rowStarted.
        if (rowStarted || !field.isEmpty()) {
            // The last field of a line has no delimiter behind it and is closed here. This has to
            // come before width is updated, so that the field is counted.
            endField();
            width = std::max(width, row.size());
            rows.append(row);
        }
        field.clear();
        row.clear();
        rowStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && !tooMany; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // A doubled quote inside quotes stands for one quote: "a""b" becomes a"b. The
                // second is skipped so that it does not end the quoting.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == u'"') {
            // A quote opens quoting in the middle of a field too: ab"c,d"e is the single field
            // abc,de. Delimiters and line breaks inside quotes belong to the field.
            inQuotes = true;
            rowStarted = true;
        } else if (c == delimiter) {
            endField();
            rowStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // A carriage return with a line feed is one line end, and either alone is one as well.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endLine();
        } else {
            field.append(c);
            rowStarted = true;
        }
    }
    // Closes a last line that has no line break, including one whose quotes were never closed.
    // After a text ending in a line break it adds nothing.
    if (!tooMany)
        endLine();
    if (tooMany) {
        setError(error, QLatin1String(kTooManyCellsMessage));
        return {};
    }

    for (QStringList& cells : rows) {
        for (QString& cell : cells) {
            // Quoted cells are treated the same, since the quotes are gone by now. Only cells of
            // the decimal form lose the spaces around them; others are left as they were read.
            const QStringView trimmed = QStringView(cell).trimmed();
            if (!isDecimalCell(trimmed))
                continue;
            double value = 0;
            cell = readNumber(trimmed, &value) ? numberText(value) : trimmed.toString();
        }
    }
    DataTable table;
    table.name = QStringLiteral("Sheet1");
    table.rows = std::move(rows);
    return {table};
}

QList<DataTable> parseText(const QByteArray& bytes, QString* error)
{
    const QString text = decodeText(bytes);
    DataTable table;
    table.name = QStringLiteral("Text");
    table.columns = {QStringLiteral("Text")};
    CellBudget budget;
    qsizetype start = 0;
    // Equality is allowed so that an empty text or a final line break leads to one more pass with
    // an empty line, which is skipped; start then lies beyond the size and ends the loop.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        line.remove(u'\r');
        if (!line.isEmpty()) {
            if (!budget.fits(table.rows.size() + 1, 1)) {
                setError(error, QLatin1String(kTooManyCellsMessage));
                return {};
            }
            table.rows.append(QStringList{line});
        }
        start = end + 1;
    }
    // The table has at least one row, even for empty content.
    if (table.rows.isEmpty())
        table.rows.append(QStringList{QString()});
    return {table};
}

bool parseJson(const QByteArray& bytes, QList<DataTable>* tables, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !(document.isArray() || document.isObject())) {
        const QString reason = parseError.error != QJsonParseError::NoError
                                   ? parseError.errorString()
                                   : QStringLiteral("the top level is neither an object nor an array");
        setError(error, QStringLiteral("JSON error: %1").arg(reason));
        return false;
    }
    QJsonArray items;
    if (document.isArray()) {
        items = document.array();
    } else {
        const QJsonObject object = document.object();
        // The first array in the object's key order supplies the rows, and the object's other
        // members are dropped: {"n":1,"rows":[{"x":2}]} gives one row with x only. The search
        // stops there even if that array is empty.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.value().isArray()) {
                items = it.value().toArray();
                break;
            }
        }
        // Without a filled array the object itself is the single row, so {"rows":[]} gives the
        // cell "[]" under rows. A top-level empty array does not come here and gives no rows.
        if (items.isEmpty())
            items = QJsonArray{QJsonValue(object)};
    }

    CellBudget budget;
    // Keeps a pointer to the budget, which is declared first and so outlives it.
    KeyedRows rows(&budget);
    Pairs pairs;
    for (const QJsonValue& item : std::as_const(items)) {
        pairs.clear();
        if (item.isObject())
            flattenObject(item.toObject(), QString(), &pairs);
        else
            pairs.append({QStringLiteral("Value"), jsonValueText(item)});
        bool fits = rows.beginRow();
        // Stops at the first pair that does not fit. The row is then never ended, and *tables
        // stays as the caller passed it.
        for (qsizetype i = 0; fits && i < pairs.size(); ++i)
            fits = rows.set(pairs[i].first, pairs[i].second, false);
        if (!fits) {
            setError(error, QLatin1String(kTooManyCellsMessage));
            return false;
        }
        rows.endRow();
    }
    *tables = {rows.take(QStringLiteral("Table1"))};
    return true;
}

bool parseXml(const QByteArray& bytes, const QString& path, QList<DataTable>* tables, QString* error)
{
    QList<XmlRow> matched;
    // readXmlRows writes its message straight through the pointer, so it gets a local string, and
    // setError passes it on.
    QString message;
    if (!readXmlRows(bytes, rowPath(path), &matched, &message)) {
        setError(error, message);
        return false;
    }
    CellBudget budget;
    KeyedRows rows(&budget);
    for (const XmlRow& row : std::as_const(matched)) {
        bool fits = rows.beginRow();
        for (qsizetype i = 0; fits && i < row.pairs.size(); ++i)
            fits = rows.set(row.pairs[i].first, row.pairs[i].second, true);
        if (!fits) {
            setError(error, QLatin1String(kTooManyCellsMessage));
            return false;
        }
        rows.endRow();
    }
    *tables = {rows.take(QStringLiteral("Table1"))};
    return true;
}

bool parseRss(const QByteArray& bytes, QList<DataTable>* tables, QString* error)
{
    QList<DataTable> read;
    // The search is at any depth because items sit at different levels in different feeds. Content
    // that is not well-formed fails here, without a second try.
    if (!parseXml(bytes, QStringLiteral("//item"), &read, error))
        return false;
    // No item was found, so the same bytes are parsed again for entries, replacing the first
    // result. If neither is there, the result is a table without rows.
    if (read.isEmpty() || read.constFirst().rows.isEmpty()) {
        if (!parseXml(bytes, QStringLiteral("//entry"), &read, error))
            return false;
    }
    if (!read.isEmpty())
        read.first().name = QStringLiteral("Items");
    *tables = std::move(read);
    return true;
}

} // namespace tolv::datasources
