// The fifteen data-source functions: rows, the automatic advance, adding,
// changing and removing sources, reading them again, and title bindings.
#include "callers/secretdestination.h"
#include "platform/net/networkparts.h"
#include "datasources/datasourcesarea.h"
#include "datasources/parse.h"
#include "datasources/presetdatasources.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "extras/extrasfunctions.h"
#include "platform/net/thiscomputer.h"

#include <algorithm>

namespace tolv::datasources {

namespace {

FunctionResult notFound(const QString& name)
{
    return FunctionResult::failure(QStringLiteral("Data source not found: %1").arg(name));
}

// Anything but "true", in whatever case, reads as false: "1" and "yes" switch a flag off and are
// not refused.
bool isTrue(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// A decimal 32-bit integer, the whole text.
bool readInt(const QString& text, int* value)
{
    // On failure the value is written as 0, so a caller must look at the result first. Text that
    // does not fit 32 bits, such as "3000000000", fails like text that is no number.
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// Both pointers lead into the area's own list and hold until that list or the source's tables
// change. A failed lookup leaves both null, so testing the table is enough.
struct SourceTable {
    DataSource* source = nullptr;
    DataTable* table = nullptr;
};

// "<data source>[,<table>]": the source and its named table (empty: the
// current one), or the message.
SourceTable resolveSourceTable(DataSourcesArea& area, const QString& value, QString* error)
{
    const QStringList pieces = value.split(u',');
    // An empty value still splits into one empty piece, so first() has something to return. A
    // table whose name holds a comma cannot be named in this form.
    if (pieces.size() > 2 || pieces.first().trimmed().isEmpty()) {
        *error = QStringLiteral("Value must be \"<data source>[,<table>]\".");
        return {};
    }
    DataSource* source = area.find(pieces.first().trimmed());
    if (!source) {
        *error = QStringLiteral("Data source not found: %1").arg(pieces.first().trimmed());
        return {};
    }
    const QString table = pieces.size() > 1 ? pieces.at(1).trimmed() : QString();
    // The current table is checked further down because a source that has not been read holds no
    // tables, while its index may already be 0. A named table needs no such check, as tableIndex
    // gives a valid index or -1.
    int index = source->currentTable;
    if (!table.isEmpty()) {
        index = tableIndex(*source, table);
        if (index < 0) {
            *error = QStringLiteral("Table not found: %1").arg(table);
            return {};
        }
    } else if (index < 0 || index >= source->tables.size()) {
        *error = QStringLiteral("Data source %1 has no data yet.").arg(source->name);
        return {};
    }
    // Indexing the non-const list detaches it from any copy, so a row written through this pointer
    // lands in the source itself.
    return {source, &source->tables[index]};
}

// Moves the selected row and stops at both ends, whatever the source's loop setting says. With 5
// rows and row 4 selected, a step of 1 gives clamp(5, 0, 4) = 4: nothing moves, nothing is
// announced, and the call still succeeds. An empty table gives a top of 0, so the clamp keeps a
// valid range.
FunctionResult stepRow(DataSourcesArea& area, const FunctionCall& call, int step)
{
    QString error;
    const SourceTable found = resolveSourceTable(area, call.value, &error);
    if (!found.table)
        return FunctionResult::failure(error);
    const int top = int(std::max<qsizetype>(found.table->rows.size(), 1)) - 1;
    const int row = std::clamp(found.table->selectedRow + step, 0, top);
    if (row != found.table->selectedRow) {
        found.table->selectedRow = row;
        // Bindings go first, so that whoever hears the announcement finds the titles already
        // showing the new row.
        area.applyDataBindings();
        area.announce();
    }
    return FunctionResult::success();
}

FunctionResult selectRow(DataSourcesArea& area, const FunctionCall& call)
{
    // The row is what follows the last comma: "Scores,Home,3" gives "Scores,Home" and row 3, and
    // "Scores,3" means row 3 of the current table.
    const qsizetype comma = call.value.lastIndexOf(u',');
    if (comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<data source>,<table>,<row from 0>\"."));
    QString head = call.value.left(comma);
    int row = 0;
    const bool number = readInt(call.value.mid(comma + 1).trimmed(), &row);
    // "Scores,,3" leaves "Scores,": the comma is cut and the empty table means the current one.
    if (head.endsWith(u','))
        head.chop(1);
    if (!number)
        return FunctionResult::failure(QStringLiteral("The row must be a number from 0."));
    QString error;
    const SourceTable found = resolveSourceTable(area, head, &error);
    if (!found.table)
        return FunctionResult::failure(error);
    // Refused before the range check, whose message would otherwise offer rows up to -1.
    if (found.table->rows.isEmpty())
        return FunctionResult::failure(QStringLiteral("Table %1 has no rows.").arg(found.table->name));
    if (row < 0 || row >= found.table->rows.size())
        return FunctionResult::failure(QStringLiteral("Row must be 0-%1.").arg(found.table->rows.size() - 1));
    // Choosing the row already selected applies the bindings and announces again, unlike a step
    // that does not move.
    found.table->selectedRow = row;
    area.applyDataBindings();
    area.announce();
    return FunctionResult::success();
}

enum class Switch { On, Off, Toggle };

// Switches the automatic advance and, when the value names a table, makes that one current first,
// since the advance walks the source's current table.
FunctionResult autoNext(DataSourcesArea& area, const FunctionCall& call, Switch how)
{
    const QString first = call.value.section(u',', 0, 0).trimmed();
    DataSource* source = area.find(first);
    if (!source)
        return notFound(first);
    // The table is resolved just when a comma is there. A source without data yet can so be
    // switched on by its name alone, which resolveSourceTable would refuse.
    if (call.value.contains(u',')) {
        QString error;
        const SourceTable found = resolveSourceTable(area, call.value, &error);
        if (!found.table)
            return FunctionResult::failure(error);
        // Both lookups use the same trimmed name, so the table found lies in this source's list
        // and its distance from the start is its index: the third table gives 2.
        source->currentTable = int(found.table - source->tables.data());
    }
    source->autoNext = how == Switch::On ? true : how == Switch::Off ? false : !source->autoNext;
    // The wait starts afresh with every call, also when the advance was already on. Widening to 64
    // bits comes before the multiplication, as more than 2147483 seconds would overflow an int in
    // milliseconds.
    source->nextAdvanceMs = area.context().now() + qint64(source->autoNextSeconds) * 1000;
    area.announce();
    return FunctionResult::success();
}

// Every refusal comes before the append at the end, so a refused call leaves the list as it was. A
// missing name falls back to the type, and a missing address gives a source that reads nothing
// until its Url is set.
FunctionResult addSource(DataSourcesArea& area, const FunctionCall& call)
{
    const QStringList pieces = call.value.split(u'|');
    const QString word = pieces.first().trimmed();
    QString type;
    // The type is matched in any case but kept in the list's own spelling, as the comparison with
    // ZoomChat below is exact.
    for (const QString& known : typeNames()) {
        if (known.compare(word, Qt::CaseInsensitive) == 0)
            type = known;
    }
    if (type.isEmpty())
        return FunctionResult::failure(
            QStringLiteral("Data source type must be one of: %1").arg(typeNames().join(QStringLiteral(", "))));
    if (type == QLatin1String("ZoomChat"))
        return FunctionResult::failure(QStringLiteral("Zoom Chat sources need the Zoom input (a later phase)."));
    if (area.sources().sources.size() >= DataSourcesArea::kMaxSources)
        return FunctionResult::failure(DataSourcesArea::tooManySourcesText());
    // A caller on the network meets this lower limit first, while places are still left for this
    // computer.
    if (call.untrustedPeer
        && area.sources().sources.size() >= DataSourcesArea::kMaxSources - DataSourcesArea::kSourcesKeptForThisComputer)
        return FunctionResult::failure(DataSourcesArea::sourcesKeptForThisComputerText());
    const QString network = platform::net::callerNetworkOnThisThread();
    if (call.untrustedPeer) {
        const auto& sources = area.sources().sources;
        // Sources still in the list are counted, not calls made, so removing one gives its device
        // the place back.
        const auto own = std::count_if(sources.cbegin(), sources.cend(), [&network](const DataSource& source) {
            return source.addedByCaller && source.network == network;
        });
        if (own >= DataSourcesArea::kSourcesPerNetwork)
            return FunctionResult::failure(DataSourcesArea::sourcesPerNetworkText());
    }
    QString name = pieces.size() > 1 ? pieces.at(1).trimmed() : QString();
    if (name.isEmpty())
        name = type;
    // The name may come back cut or numbered: a second "Scores" becomes "Scores 2". The reply
    // therefore carries the final name, which later calls have to use.
    name = area.freeName(name);
    // Pieces from the third on are joined again, so an address that holds "|" stays whole.
    const QString url = pieces.mid(2).join(u'|').trimmed();
    if (call.untrustedPeer && !url.isEmpty() && !isRemote(url))
        return FunctionResult::failure(DataSourcesArea::localFilesText());
    if (call.untrustedPeer && !url.isEmpty() && !platform::net::mayBeElsewhere(QUrl(url).host()))
        return FunctionResult::failure(thisComputerMessage());
    DataSource source;
    source.type = type;
    source.name = name;
    source.url = url;
    // The area looks at elsewhereOnly at each refresh and when it shares out memory; addedByCaller
    // and network serve the count per device above.
    source.elsewhereOnly = call.untrustedPeer;
    source.addedByCaller = call.untrustedPeer;
    source.network = call.untrustedPeer ? network : QString();
    // Appending may move the list in memory, so a source pointer taken from find() earlier must
    // not be used after this.
    area.mutableSources().sources.append(source);
    area.announce();
    area.context().changed(true);
    return FunctionResult::success(QStringLiteral("Data source added: %1").arg(name));
}

// Empties what was read of a source so that it is read anew at once.
void reset(DataSourcesArea& area, DataSource& source)
{
    // Reads under way are dropped first, or content from the old address or settings could still
    // land in the emptied source.
    area.forgetRead(source.name);
    markUnread(source);
    // The old tables travel in a source of their own, so that release() frees them on its thread
    // and lets sources refused for want of room try again.
    DataSource emptied;
    emptied.name = source.name;
    emptied.tables = std::exchange(source.tables, QList<DataTable>());
    // The count goes with the tables: roomFor would otherwise go on counting bytes that are no
    // longer held.
    source.heldBytes = 0;
    source.overBudget = false;
    source.neededBytes = 0;
    area.release({std::move(emptied)});
    source.error.clear();
    // Comes last, since a tick announces and a slot may change the list. The reference to the
    // source must not be used afterwards.
    area.tickDataSources(area.context().now());
}

// Sets one property of a source. Each refusal returns before anything is written to the source.
// Properties that change what is read, or how it is parsed, ask for a reset; the others leave the
// tables in place.
FunctionResult setProperty(DataSourcesArea& area, const FunctionCall& call)
{
    const QStringList pieces = call.value.split(u'|');
    if (pieces.size() < 3)
        return FunctionResult::failure(QStringLiteral("Value must be \"<data source>|<property>|<value>\"."));
    const QString name = pieces.first().trimmed();
    DataSource* source = area.find(name);
    if (!source)
        return notFound(name);
    const QString property = pieces.at(1).trimmed();
    // The value may hold "|" itself: an XPath such as "//a|//b" is put together again from its
    // pieces.
    const QString value = pieces.mid(2).join(u'|').trimmed();
    const auto is = [&](const char* word) { return property.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    bool resetAfter = false;
    if (is("Name")) {
        // Cut before the check, so that the name compared is the name that will be stored.
        const QString newName = cutName(value);
        const DataSource* other = area.find(newName);
        // Finding the source itself is no clash, so "scores" can be renamed to "Scores".
        if (newName.isEmpty() || (other && other != source))
            return FunctionResult::failure(QStringLiteral("The name is empty or taken: %1").arg(newName));
        const QString old = source->name;
        // A read under the old name is dropped; the file is read again.
        area.forgetRead(old);
        source->fileSize = -1;
        source->name = newName;
        // Title bindings know their source by name and would lose it without this.
        area.renameBindings(old, newName);
    } else if (is("Url")) {
        // The address rules of addSource hold here as well, since a source may be added empty and
        // get its address later.
        if (call.untrustedPeer && !value.isEmpty() && !isRemote(value))
            return FunctionResult::failure(DataSourcesArea::localFilesText());
        if (call.untrustedPeer && !value.isEmpty() && !platform::net::mayBeElsewhere(QUrl(value).host()))
            return FunctionResult::failure(thisComputerMessage());
        // The operator's key stays with the address it was given for.
        if (call.untrustedPeer
            && !platform::net::mayMoveSecrets(QUrl(source->url, QUrl::TolerantMode), QUrl(value, QUrl::TolerantMode),
                                              {{source->apiKeyRef, source->apiKey}}))
            return FunctionResult::failure(secretDestinationMessage());
        source->url = value;
        // Whoever sets the address last decides the rule: a trusted caller lifts the mark, and a
        // caller on the network puts it even on a source the operator added.
        source->elsewhereOnly = call.untrustedPeer;
        resetAfter = true;
    } else if (is("FirstRowHeaders")) {
        // The file's bytes stay the same, so without the reset it would count as unchanged and
        // keep its old layout.
        source->firstRowHeaders = isTrue(value);
        resetAfter = true;
    } else if (is("RowsToColumns")) {
        source->rowsToColumns = isTrue(value);
        resetAfter = true;
    } else if (is("XPath")) {
        source->xpath = value;
        resetAfter = true;
    } else if (is("ApiKey")) {
        // A valid reference is kept when the key changes. A new one is made just for a key that
        // has none, so clearing the key of such a source creates nothing.
        QString reference = source->apiKeyRef;
        if (!value.isEmpty() && !isKeyReference(reference))
            reference = newKeyReference();
        // The key a caller on the network gives is its own, kept for the
        // run only while the source is there; a trusted caller's is the
        // operator's. One its device's part of the notes cannot hold is
        // refused.
        if (call.untrustedPeer) {
            // Noted before the source is touched: when the note is refused, the source keeps the
            // key it had.
            if (!platform::net::noteCallerSecret(reference, value, reference))
                return FunctionResult::failure(platform::net::callerSecretsFullMessage());
        } else {
            platform::net::forgetCallerSecret(reference);
        }
        source->apiKey = value;
        source->apiKeyRef = reference;
    } else if (is("RefreshMs")) {
        int ms = 0;
        if (!readInt(value, &ms) || ms < 100)
            return FunctionResult::failure(QStringLiteral("RefreshMs must be 100 or more."));
        source->refreshMs = ms;
    } else if (is("AutoNextSeconds")) {
        int seconds = 0;
        if (!readInt(value, &seconds) || seconds < 1)
            return FunctionResult::failure(QStringLiteral("AutoNextSeconds must be 1 or more."));
        // The new interval counts from the next step on; the step already due keeps its time.
        source->autoNextSeconds = seconds;
    } else if (is("Loop")) {
        source->loop = isTrue(value);
    } else if (is("Paused")) {
        source->paused = isTrue(value);
    } else if (is("Table")) {
        // Looks among the tables held now, so it fails before the first read. An empty value or
        // "Default" picks the first table.
        const int index = tableIndex(*source, value);
        if (index < 0)
            return FunctionResult::failure(QStringLiteral("Table not found: %1").arg(value));
        source->currentTable = index;
    } else {
        return FunctionResult::failure(QStringLiteral("Unknown data source property: %1").arg(property));
    }
    // Runs once the property is stored, because the reset starts the new read with the source's
    // settings as they are then.
    if (resetAfter)
        reset(area, *source);
    area.announce();
    area.context().changed(true);
    return FunctionResult::success();
}

// Title bindings to the source stay as they are: applyDataBindings passes over a source it cannot
// find, and the fields keep their last text.
FunctionResult removeSource(DataSourcesArea& area, const FunctionCall& call)
{
    const QString name = call.value.trimmed();
    const DataSource* source = area.find(name);
    if (!source)
        return notFound(name);
    QList<DataSource>& sources = area.mutableSources().sources;
    // The source leaves the list before release(), which then goes through those that remain to
    // see which may be read again.
    area.release({sources.takeAt(source - sources.constData())});
    area.announce();
    area.context().changed(true);
    return FunctionResult::success();
}

FunctionResult removeAll(DataSourcesArea& area)
{
    area.forgetRead();
    // The exchange empties the list before the old sources are let go of, so release() finds none
    // left to mark.
    area.release(std::exchange(area.mutableSources().sources, QList<DataSource>()));
    area.announce();
    area.context().changed(true);
    return FunctionResult::success();
}

FunctionResult refreshNow(DataSourcesArea& area, const FunctionCall& call)
{
    const QString name = call.value.trimmed();
    DataSource* source = area.find(name);
    if (!source)
        return notFound(name);
    // Without the hash the same bytes are parsed again, and without the file time the same file
    // counts as changed. The tables stay, so titles keep their text until new content is taken.
    source->contentHash.clear();
    source->fileModified = QDateTime();
    source->nextRefreshMs = 0;
    area.tickDataSources(area.context().now());
    return FunctionResult::success();
}

// The value is "<source>|<table>|<column>|<row>|<format>", and an empty one removes the binding.
// The new binding is built completely before it replaces the old one, so a refusal leaves the
// field as it was.
FunctionResult bind(DataSourcesArea& area, const FunctionCall& call)
{
    AreaContext& context = area.context();
    FunctionResult failure;
    InputItem* item = nullptr;
    TitleField* field = extras::titleFieldOfCall(context, call, &failure, &item);
    if (!field)
        return failure;
    TitleFieldBinding binding;
    if (!call.value.trimmed().isEmpty()) {
        const QStringList pieces = call.value.split(u'|');
        const QString named = pieces.first().trimmed();
        const DataSource* source = area.find(named);
        if (!source)
            return notFound(named);
        // The source's own name, as renames and lookups compare it.
        binding.source = source->name;
        // An empty table here is the source's first, as tableIndex reads it, and not the current
        // one as in the row functions.
        binding.table = pieces.size() > 1 ? pieces.at(1).trimmed() : QString();
        const QString column = pieces.size() > 2 ? pieces.at(2).trimmed() : QString();
        // "Scores" alone therefore binds column Auto of the first table, the row left at its
        // default, with the format "{0}".
        binding.column = column.isEmpty() ? QStringLiteral("Auto") : column;
        const QString row = pieces.size() > 3 ? pieces.at(3).trimmed() : QString();
        if (!row.isEmpty() && row.compare(QLatin1String("Selected"), Qt::CaseInsensitive) != 0) {
            int number = 0;
            if (!readInt(row, &number) || number < 0)
                return FunctionResult::failure(QStringLiteral("Row must be Selected or a number from 0."));
            binding.row = number;
        }
        // Not trimmed, unlike the other pieces, so spaces around "{0}" are kept, and a format may
        // hold "|".
        const QString format = pieces.mid(4).join(u'|');
        binding.format = format.isEmpty() ? QStringLiteral("{0}") : format;
    }
    field->binding = binding;
    // Raised here because the binding itself changed, even where the field's text stays the same.
    ++item->titleData.revision;
    area.applyDataBindings();
    context.changed(true);
    return FunctionResult::success();
}

} // namespace

void registerDataSourceFunctions(FunctionTable& table, DataSourcesArea& area)
{
    // The handlers keep this pointer, so the area has to outlive the table's use of them.
    DataSourcesArea* a = &area;
    const auto add = [&table](const char* name, FunctionHandler handler) {
        // What add() returns is passed on, so that the carries() declarations below can be chained
        // to it.
        return table.add(FunctionGroup::DataSources, QString::fromLatin1(name), std::move(handler));
    };
    add("DataSourceNextRow", [a](const FunctionCall& c) { return stepRow(*a, c, 1); });
    add("DataSourcePreviousRow", [a](const FunctionCall& c) { return stepRow(*a, c, -1); });
    add("DataSourceSelectRow", [a](const FunctionCall& c) { return selectRow(*a, c); });
    add("DataSourceAutoNextOn", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::On); });
    add("DataSourceAutoNextOff", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::Off); });
    add("DataSourceAutoNextOnOff", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::Toggle); });
    // Play, Pause and PlayPause run the same code as the three AutoNext names; a change to
    // autoNext reaches both sets.
    add("DataSourcePlay", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::On); });
    add("DataSourcePause", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::Off); });
    add("DataSourcePlayPause", [a](const FunctionCall& c) { return autoNext(*a, c, Switch::Toggle); });
    // "<type>|<name>|<address or file>" and "<source>|<property>|<value>":
    // a file is refused as the handlers refuse every file of such a caller.
    add("DataSourceAdd", [a](const FunctionCall& c) { return addSource(*a, c); })
        .carries(Parameter::Value, CarriesAddress | CarriesText)
        .carries(Parameter::Value, CarriesPath, {}, DataSourcesArea::localFilesText());
    add("DataSourceSet", [a](const FunctionCall& c) { return setProperty(*a, c); })
        .carries(Parameter::Value, CarriesAddress | CarriesText)
        .carries(Parameter::Value, CarriesPath, {}, DataSourcesArea::localFilesText());
    add("DataSourceRemove", [a](const FunctionCall& c) { return removeSource(*a, c); });
    add("DataSourceRemoveAll", [a](const FunctionCall&) { return removeAll(*a); });
    add("DataSourceRefresh", [a](const FunctionCall& c) { return refreshNow(*a, c); });
    add("SetTitleDataSource", [a](const FunctionCall& c) {
        return bind(*a, c);
    }).carries(Parameter::Value, CarriesText);
}

} // namespace tolv::datasources
