/*
 * Edits the data rows, the row steps, the verdict and the picture of the article a quote card
 * shows. A handler reads its call into local values, answers a failure while the card is still
 * untouched, then writes to the live card and ends in finishQuoteEdit, which lays it out and
 * refreshes it. Single rows come in through readRow, and row numbers through rowIndex, which
 * checks them against the rows present at that call. Numbers a caller remembers therefore shift
 * after an insertion, removal or move.
 */
#include "news/gfxarea/quotelistfunctions.h"

#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "platform/files.h"

#include <QJsonDocument>

#include <cmath>

namespace tolv::news {

namespace {

constexpr int kMaxRows = kMaxQuoteJsonItems;

bool hasRows(const QuoteSettings& quote)
{
    // A template has rows exactly when it has columns to read them into.
    return !quoteItemColumns(quote.cardTemplate).isEmpty();
}

// The templates are named by hand here while hasRows asks quoteItemColumns, so a template that
// gains or loses columns needs this text changed too.
QString noRows()
{
    return QStringLiteral(
        "The quote's template has no rows (number, bars, timeline, chat, comments and notice have).");
}

FunctionResult tooManyRows()
{
    return FunctionResult::failure(QStringLiteral("At most %1 rows.").arg(kMaxRows));
}

// One row from a line in the template's columns or a JSON object of its
// fields, read over base; false with the reason.
bool readRow(const QuoteSettings& quote, const QString& value, const QuoteItem& base, QuoteItem* out,
             QString* error)
{
    // The first character decides the form: text that begins with a brace is read as JSON and
    // never as a row line. out is written only on success.
    const QString text = value.trimmed();
    if (!text.startsWith(u'{')) {
        // Only a line depends on the template's columns. A JSON object names its fields itself, so
        // it passes for a template without rows.
        if (!hasRows(quote)) {
            *error = noRows();
            return false;
        }
        *out = quoteItemFromLine(quote.cardTemplate, text, base);
        return true;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parse);
    // Text that fails to parse gives a null document, which is no object either, so one test
    // covers both cases.
    if (!document.isObject()) {
        *error = QStringLiteral("Value must be a row line or a JSON object (%1).").arg(parse.errorString());
        return false;
    }
    const QJsonObject json = document.object();
    // Fields the object does not name keep the value of base: a blank row for addRow, the present
    // row for changeRow.
    QuoteItem row = base;
    for (const char* column : {"label", "value", "unit", "text", "note"}) {
        if (json.contains(QLatin1String(column)))
            *quoteItemField(row, QLatin1String(column)) = quoteRowText(json.value(QLatin1String(column)));
    }
    if (json.contains(QLatin1String("side"))) {
        const QJsonValue side = json.value(QLatin1String("side"));
        const double number = side.toDouble();
        // A number counts as side 1 when it is whole and not zero, so 2 and -3 give 1 while 0 and
        // 1.5 give 0. A value that is neither text nor number, such as true, gives 0.
        row.side = side.isString() ? quoteItemSide(side.toString())
                                   : (side.isDouble() && number != 0 && number == std::trunc(number) ? 1 : 0);
    }
    *out = row;
    return true;
}

// A row number 1..count + extraPlaces in trimmed base-10 text, as an index.
bool rowIndex(const QString& text, int count, int extraPlaces, int* out)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    // With no rows and no extra place, every number is refused; with one extra place, 1 is
    // accepted and gives index 0.
    if (!ok || number < 1 || number > count + extraPlaces)
        return false;
    *out = number - 1;
    return true;
}

// --- rows ----------------------------------------------------------------------------

FunctionResult setRows(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    if (!hasRows(quote))
        return FunctionResult::failure(noRows());
    QList<QuoteItem> rows;
    // Blank lines are skipped and do not count towards the limit, and trimming also drops a
    // carriage return at a line's end. An empty Value therefore clears all rows.
    for (const QString& line : call.value.split(u'\n')) {
        if (const QString text = line.trimmed(); !text.isEmpty())
            rows.append(quoteItemFromLine(quote.cardTemplate, text, QuoteItem()));
    }
    if (rows.size() > kMaxRows)
        return tooManyRows();
    // The rows are gathered aside and assigned only after the limit is checked, so a refused call
    // keeps the old ones.
    quote.items = rows;
    return finishQuoteEdit(area, item);
}

FunctionResult addRow(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const int count = int(quote.items.size());
    QuoteItem row;
    QString error;
    // The row is read before the limit is tested, so a malformed row gets its own reason even on a
    // full card.
    if (!readRow(quote, call.value, QuoteItem(), &row, &error))
        return FunctionResult::failure(error);
    if (count >= kMaxRows)
        return tooManyRows();
    // Without a SelectedIndex the row goes to the end. With 3 rows that is index 3 and the answer
    // is 4, while SelectedIndex 1 puts it first.
    int place = count;
    if (!call.selectedIndex.trimmed().isEmpty() && !rowIndex(call.selectedIndex, count, 1, &place))
        return FunctionResult::failure(QStringLiteral("SelectedIndex must be a place 1-%1.").arg(count + 1));
    quote.items.insert(place, row);
    // The result is not passed on, because the answer has to carry the new row's number.
    finishQuoteEdit(area, item);
    return FunctionResult::success(QString::number(place + 1));
}

FunctionResult changeRow(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    int index = 0;
    // The row number comes from SelectedIndex because Value holds the row itself; removeRow takes
    // it from Value.
    if (!rowIndex(call.selectedIndex, int(quote.items.size()), 0, &index))
        return FunctionResult::failure(QStringLiteral("SelectedIndex must be a row 1-%1.").arg(quote.items.size()));
    QuoteItem row;
    QString error;
    // The present row is the base, so {"value": "12"} changes that field and leaves the label as
    // it was.
    if (!readRow(quote, call.value, quote.items.at(index), &row, &error))
        return FunctionResult::failure(error);
    // An edit that changes nothing succeeds without raising the revision.
    if (row == quote.items.at(index))
        return FunctionResult::success();
    quote.items[index] = row;
    return finishQuoteEdit(area, item);
}

FunctionResult removeRow(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    int index = 0;
    if (!rowIndex(call.value, int(quote.items.size()), 0, &index))
        return FunctionResult::failure(QStringLiteral("Value must be a row 1-%1.").arg(quote.items.size()));
    // The last row may go too: unlike the article list, the row list can be empty.
    quote.items.removeAt(index);
    return finishQuoteEdit(area, item);
}

FunctionResult moveRow(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const int count = int(quote.items.size());
    const QStringList parts = call.value.split(u',', Qt::KeepEmptyParts);
    int from = 0;
    int to = 0;
    if (parts.size() != 2 || !rowIndex(parts.at(0), count, 0, &from) || !rowIndex(parts.at(1), count, 0, &to))
        return FunctionResult::failure(QStringLiteral("Value must be \"from,to\" (rows 1-%1).").arg(count));
    // The second number is the place the row has afterwards. With rows A B C D, "1,3" moves index
    // 0 to 2 and gives B C A D.
    quote.items.move(from, to);
    return finishQuoteEdit(area, item);
}

FunctionResult rowSteps(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const QString word = call.value.trimmed().toLower();
    int steps = 0;
    // Toggling asks quoteItemSteps and not the stored number, which can be -1 for auto and would
    // count as true. The result is 1 or 0, so a toggle never leads back to auto.
    if (word.isEmpty() || word == QLatin1String("toggle"))
        steps = quoteItemSteps(quote) ? 0 : 1;
    else if (word == QLatin1String("1") || word == QLatin1String("on") || word == QLatin1String("true"))
        steps = 1;
    else if (word == QLatin1String("0") || word == QLatin1String("off") || word == QLatin1String("false"))
        steps = 0;
    else if (word == QLatin1String("auto"))
        steps = -1;
    else
        return FunctionResult::failure(QStringLiteral("Value must be On, Off, Auto or toggle."));
    // Stored and laid out again even when it was already so.
    quote.itemSteps = steps;
    return finishQuoteEdit(area, item);
}

// --- verdict and picture ---------------------------------------------------------

FunctionResult setVerdict(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteVerdict verdict;
    if (!parseQuoteVerdict(call.value, &verdict))
        return FunctionResult::failure(
            QStringLiteral("Value must be true, mostlytrue, half, mostlyfalse, false or unproven."));
    // Setting the verdict the card already has causes no new layout.
    if (item.quote.verdict == verdict)
        return FunctionResult::success();
    item.quote.verdict = verdict;
    return finishQuoteEdit(area, item);
}

FunctionResult setPostImage(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString path = call.value.trimmed();
    QByteArray picture;
    // An empty path skips the reading and leaves picture empty, which takes the picture off the
    // card.
    if (!path.isEmpty()) {
        QByteArray bytes;
        // A caller from the network without a password opens no local file;
        // only a regular file is read (a pipe or a device would hold the
        // thread up), and none above the cap.
        if (!call.untrustedPeer && platform::files::readRegular(path, kMaxQuoteImageFileBytes, &bytes))
            picture = normalizeQuoteImage(bytes);
        // A call that may not open files, a failed read and bytes that give no picture all leave
        // picture empty, so they share one answer, and the card keeps the picture it had.
        if (picture.isEmpty())
            return FunctionResult::failure(QStringLiteral("Value could not be read as a picture: %1").arg(path));
    }
    // The card stores the picture's bytes and not the path, so a later change to the file does not
    // reach it.
    item.quote.imageData = picture;
    return finishQuoteEdit(area, item);
}

} // namespace

void registerQuoteListFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // Removing, moving and stepping rows declare nothing about their Value, which holds only row
    // numbers or a switch word.
    addQuoteFunctions(area, table, FunctionGroup::QuoteLibrary,
                      {
                          {"QuoteRows", setRows, CarriesText},
                          {"QuoteRowAdd", addRow, CarriesText},
                          {"QuoteRowSet", changeRow, CarriesText},
                          {"QuoteRowRemove", removeRow},
                          {"QuoteRowMove", moveRow},
                          {"QuoteRowSteps", rowSteps},
                          {"QuoteVerdict", setVerdict, CarriesText},
                          {"QuotePostImage", setPostImage, CarriesPath},
                      });
}

} // namespace tolv::news
