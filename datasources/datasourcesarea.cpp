/*
 * Keeps a production's data sources, reads them again when due and puts their cells into title
 * fields. A tick refreshes and then advances each source: a local file is read on a reader thread,
 * a remote address goes out as a signal, and content enters through provideDataSourceContent.
 * Small content is parsed at once, large or zipped content on a reader thread, and takeRead swaps
 * in the tables, applies the bindings and announces. Reads in progress are kept by lower-cased
 * name with a ticket, so late results are recognised; workers answer by queued calls, which keeps
 * this bookkeeping on the area's own thread.
 */
#include "datasources/datasourcesarea.h"

#include "datasources/parse.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"
#include "extras/dataformat.h"
#include "platform/files.h"
#include "platform/sysinfo.h"
#include "platform/net/outsidefetch.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QColor>

#include <algorithm>

namespace tolv::datasources {

namespace {

// The local path of a source's address: a file URL's path, else the address.
QString localPath(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

} // namespace

// Gives the index of a table, or -1. An empty name and "Default" mean the first table, even if
// another one is called Default.
int tableIndex(const DataSource& source, const QString& table)
{
    if (table.isEmpty() || table.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return source.tables.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < source.tables.size(); ++i) {
        if (source.tables.at(i).name.compare(table, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Makes the source due at once and clears each mark by which a read could be skipped as unchanged;
// no file has the size -1. Tables and error text stay.
void markUnread(DataSource& source)
{
    source.nextRefreshMs = 0;
    source.contentHash.clear();
    source.fileModified = QDateTime();
    source.fileSize = -1;
}

DataSourcesArea::DataSourcesArea(AreaContext& context) : context_(context)
{
    // File reads and large parses share these two threads, so two slow ones make the rest wait.
    // Tables are freed one lot at a time on a thread of their own.
    readers_.setMaxThreadCount(2);
    releasers_.setMaxThreadCount(1);
}

DataSourcesArea::~DataSourcesArea()
{
    // Tasks not yet started are discarded and the running ones waited for, as they use this object
    // to hand their result back.
    readers_.clear();
    readers_.waitForDone();
    releasers_.waitForDone();
}

QString DataSourcesArea::tooManySourcesText()
{
    return QStringLiteral("A production holds at most %1 data sources.").arg(kMaxSources);
}

QString DataSourcesArea::sourcesKeptForThisComputerText()
{
    return QStringLiteral("Callers on the network add data sources while a production holds fewer than %1: the last "
                          "%2 of the %3 it may hold are kept for this computer.")
        .arg(kMaxSources - kSourcesKeptForThisComputer)
        .arg(kSourcesKeptForThisComputer)
        .arg(kMaxSources);
}

QString DataSourcesArea::sourcesPerNetworkText()
{
    return QStringLiteral("Callers on the network add at most %1 data sources from one device, and this one's added as "
                          "many: remove some of them, or add it from this computer or with an API password.")
        .arg(kSourcesPerNetwork);
}

QString DataSourcesArea::localFilesText()
{
    return QStringLiteral("Local files can be data sources over the network only with an API password.");
}

QString DataSourcesArea::overBudgetText()
{
    return QStringLiteral("The data sources would hold more than %1 MB: this one is not read.").arg(kMaxHeldBytes >> 20);
}

qint64 DataSourcesArea::heldBytes() const
{
    qint64 bytes = 0;
    for (const DataSource& source : set_.sources)
        bytes += source.heldBytes;
    return bytes;
}

// Adds what is reserved for content on its way or being parsed to what the tables hold.
qint64 DataSourcesArea::usedBytes() const
{
    qint64 bytes = heldBytes();
    for (const qint64 coming : coming_)
        bytes += coming;
    return bytes;
}

// An estimate made before parsing; takeRead checks again with the size the tables really have.
qint64 DataSourcesArea::comingBytes(const QByteArray& bytes)
{
    // A package may inflate to kMaxPackageBytes, however small it is.
    return kReadingFactor * bytes.size() + (isZip(bytes) ? kMaxPackageBytes : 0);
}

// A caller's source has to fit beside everything held or reserved, while an operator's source
// counts just the tables of other operator sources, so callers cannot use up its room. With a
// budget of 100, operators holding 60 and callers 30, a new operator source has 40 and a new
// caller's 10. The result can be negative.
qint64 DataSourcesArea::roomFor(const DataSource& source) const
{
    qint64 others = 0;
    if (source.elsewhereOnly) {
        // The source's own share is taken off, since its new content replaces the old.
        others = usedBytes() - source.heldBytes - coming_.value(source.name.toLower());
    } else {
        for (const DataSource& other : set_.sources) {
            if (!other.elsewhereOnly && &other != &source)
                others += other.heldBytes;
        }
    }
    return kMaxHeldBytes - others;
}

// Records how much room is missing, which refresh compares later. Without "say" no error is shown,
// for a source that still has tables to show.
void DataSourcesArea::refuse(DataSource& source, qint64 needed, bool say)
{
    source.overBudget = true;
    source.neededBytes = needed;
    if (!say || source.error == overBudgetText())
        return;
    source.error = overBudgetText();
    announce();
}

// Reserves room for a body by its size alone. False means that the source is gone or that a
// caller's source has no room. An operator's source is reserved for without that check, and its
// share then narrows what callers' sources may use.
bool DataSourcesArea::holdComing(const QString& name, qint64 bodyBytes)
{
    DataSource* source = find(name);
    if (!source)
        return false;
    const QString key = source->name.toLower();
    // Past the budget is past it however far (and multiplied no further).
    const qint64 needed = kReadingFactor * std::clamp<qint64>(bodyBytes, 0, kMaxHeldBytes);
    if (source->elsewhereOnly && needed > roomFor(*source)) {
        // A read of its content still running keeps what it takes.
        if (!parsing_.contains(key))
            coming_.remove(key);
        // A source that shows tables keeps them, and its refresh waits.
        refuse(*source, needed, source->tables.isEmpty());
        return false;
    }
    // The larger figure stays: a parse still running may have reserved more than the new body
    // needs.
    coming_[key] = std::max(coming_.value(key), needed);
    return true;
}

void DataSourcesArea::freeAside(QList<DataTable> tables)
{
    if (tables.isEmpty())
        return;
    // The last copy goes there; freeing a million cells takes a while, and
    // what they held goes back to the system, not only to the heap.
    releasers_.start([tables = std::move(tables)]() mutable {
        // Emptied inside the task and before the next call, as memory still held by the tables
        // could not go back to the system.
        tables = QList<DataTable>();
        platform::releaseFreeMemory();
    });
}

void DataSourcesArea::freeAside(QList<DataSource> sources)
{
    QList<DataTable> tables;
    // Just the tables are worth a thread; what remains of the sources is small and goes here.
    for (DataSource& source : sources)
        tables.append(std::exchange(source.tables, QList<DataTable>()));
    sources.clear();
    freeAside(std::move(tables));
}

// Lets go of sources already taken out of the list: their reads are dropped, their tables freed
// aside, and the sources the budget had refused become due again.
void DataSourcesArea::release(QList<DataSource> gone)
{
    for (const DataSource& source : std::as_const(gone)) {
        // An empty name would make forgetRead drop the reads of all sources.
        if (!source.name.isEmpty())
            forgetRead(source.name);
    }
    freeAside(std::move(gone));
    // Room may have come for content the budget refused.
    for (DataSource& source : set_.sources) {
        if (source.overBudget) {
            source.overBudget = false;
            source.neededBytes = 0;
            markUnread(source);
        }
    }
}

void DataSourcesArea::registerFunctions(FunctionTable& table)
{
    registerDataSourceFunctions(table, *this);
}

void DataSourcesArea::tick(TickStep step, qint64 nowMs, bool&)
{
    // Other steps of the tick are passed over, so the sources are not worked through once per
    // step.
    if (step == TickStep::BeforeFade)
        tickDataSources(nowMs);
}

void DataSourcesArea::savePreset(PresetData& data) const
{
    setPresetSources(data, set_);
}

void DataSourcesArea::loadPreset(const PresetData& data)
{
    // Reads for the old sources end first, or their content could reach a source of the same name
    // in the new preset.
    forgetRead();
    freeAside(std::exchange(set_.sources, QList<DataSource>()));
    set_ = presetSources(data);
    // A preset a caller on the network opened brings sources held to that
    // caller's rule: addresses elsewhere only, no file of this computer.
    if (data.elsewhereOnly) {
        for (DataSource& source : set_.sources)
            source.elsewhereOnly = true;
    }
    if (set_.sources.size() > kMaxSources) {
        // Added to the number presetSources may already have left out, so the warning gives the
        // total.
        set_.leftOut += qint32(set_.sources.size() - kMaxSources);
        set_.sources.resize(kMaxSources);
    }
    if (set_.leftOut > 0)
        qWarning("ZEVO: the preset holds %d data sources more than the %d a production holds; they are not read.",
                 int(set_.leftOut), kMaxSources);
    // A stored name longer than a name keeps is cut as a new one is, and
    // numbered when the cut name is taken; the title bindings follow it.
    for (DataSource& source : set_.sources) {
        if (cutName(source.name) == source.name)
            continue;
        // The name is taken away while freeName searches, so the source does not stand in its own
        // way.
        const QString stored = std::exchange(source.name, QString());
        source.name = freeName(stored);
        renameBindings(stored, source.name);
    }
    // Nothing is counted as held yet, and each source is due at the next tick.
    for (DataSource& source : set_.sources) {
        markUnread(source);
        source.heldBytes = 0;
        source.overBudget = false;
        source.neededBytes = 0;
    }
    announce();
}

// Matches in any case and cuts the wanted name first, so a name that is too long still finds the
// source stored under its cut form. The pointer holds until the list changes.
DataSource* DataSourcesArea::find(const QString& name)
{
    const QString wanted = cutName(name);
    for (DataSource& source : set_.sources) {
        if (source.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &source;
    }
    return nullptr;
}

// Gives the cut name if it is free, else the first free number from 2: with "Scores" and "Scores
// 2" taken, "Scores 3". The loop ends because each number makes another name and the list is
// finite.
QString DataSourcesArea::freeName(const QString& name) const
{
    const QString cut = cutName(name);
    if (!find(cut))
        return cut;
    for (int n = 2;; ++n) {
        // Room is kept for a space and the digits. Were the limit 64, number 12 would leave 61
        // characters of the name: 61 + 1 + 2 = 64.
        const QString number = QString::number(n);
        // "<name> <n>", the name cut further where the number needs room.
        const QString numbered = cutShownText(cut, kMaxNameLength - 1 - number.size()) + u' ' + number;
        if (!find(numbered))
            return numbered;
    }
}

void DataSourcesArea::renameBindings(const QString& from, const QString& to)
{
    bool any = false;
    for (InputItem& item : context_.mutableState().inputs) {
        bool changed = false;
        for (TitleField& field : item.titleData.fields) {
            if (!field.binding.source.isEmpty() && field.binding.source.compare(from, Qt::CaseInsensitive) == 0) {
                field.binding.source = to;
                changed = true;
            }
        }
        any |= changed;
    }
    // Told once after all inputs, and not at all when no binding named the source.
    if (any)
        context_.inputsDirty();
}

// Shares the one search, so both overloads match names in the same way.
const DataSource* DataSourcesArea::find(const QString& name) const
{
    return const_cast<DataSourcesArea*>(this)->find(name);
}

void DataSourcesArea::announce() const
{
    // A directly connected slot runs before this returns and may change the list, so a source
    // reference held across the call may no longer be valid.
    emit context_.engine().dataSourcesChanged();
}

void DataSourcesArea::tickDataSources(qint64 nowMs)
{
    // By name: a step may announce, and a slot may change the list.
    QStringList names;
    for (const DataSource& source : set_.sources)
        names << source.name;
    for (const QString& name : names) {
        if (DataSource* source = find(name))
            refresh(*source, nowMs);
        if (DataSource* source = find(name))
            advance(*source, nowMs);
    }
}

// Starts a new read of one source if it is due. The checks run from cheap to costly: time and
// running parse, budget, kind of address, and last the file on disk.
void DataSourcesArea::refresh(DataSource& source, qint64 nowMs)
{
    // A source whose content is being read waits for it: its next time is
    // set once the read is over.
    if (source.paused || nowMs < source.nextRefreshMs || parsing_.contains(source.name.toLower()))
        return;
    // Set before anything is tried, so a source that fails also waits its interval. The lower
    // bound applies to any stored value, however small.
    source.nextRefreshMs = nowMs + std::max<qint64>(source.refreshMs, kMinRefreshMs);
    // Content the budget refused comes again once there is room for it.
    if (source.overBudget && source.neededBytes > 0) {
        // While there is still too little room nothing is fetched or read; just the remembered
        // size is compared.
        if (source.neededBytes > roomFor(source))
            return;
        source.overBudget = false;
        source.neededBytes = 0;
        // Read again, a file that has not changed too.
        source.contentHash.clear();
        source.fileModified = QDateTime();
        source.fileSize = -1;
    }
    if (isRemote(source.url)) {
        // Copies, since a slot may remove the source while the signal is being delivered. The
        // source is not touched after the emit.
        const QString name = source.name;
        const QString url = source.url.trimmed();
        emit dataSourceFetchRequested(name, url);
        return;
    }
    if (source.url.isEmpty())
        return;
    // Checked at each refresh and not just when the address is set, as a preset opened by a caller
    // can bring file addresses too.
    if (source.elsewhereOnly) {
        if (source.error != localFilesText()) {
            source.error = localFilesText();
            announce();
        }
        return;
    }
    // A read still running is left to finish; the next refresh looks again.
    if (reading_.contains(source.name.toLower()))
        return;
    const QFileInfo info(localPath(source.url));
    if (!info.isFile() || info.size() > kMaxFileBytes) {
        const QString error = QStringLiteral("File not found: %1").arg(source.url);
        if (error != source.error) {
            source.error = error;
            announce();
        }
        return;
    }
    // Time and size must both match for the file to count as unchanged.
    const QDateTime modified = info.lastModified();
    if (modified == source.fileModified && info.size() == source.fileSize)
        return;
    // Noted before the read starts: a file written to meanwhile shows another time or size at the
    // next refresh and is read again.
    source.fileModified = modified;
    source.fileSize = info.size();
    startRead(source.name, info.absoluteFilePath());
}

// Drops the reads of one source, or all of them without a name. A worker that has not begun sees
// the flag and skips the work; one already under way finishes, and its result is refused because
// its ticket is no longer in the map.
void DataSourcesArea::forgetRead(const QString& name)
{
    const auto drop = [](const Dropped& dropped) {
        if (dropped)
            dropped->store(true);
    };
    if (name.isEmpty()) {
        for (const Read& read : std::as_const(reading_))
            drop(read.dropped);
        for (const Parse& parse : std::as_const(parsing_))
            drop(parse.dropped);
        reading_.clear();
        parsing_.clear();
        waiting_.clear();
        coming_.clear();
        return;
    }
    const QString key = name.toLower();
    if (const auto read = reading_.constFind(key); read != reading_.cend())
        drop(read->dropped);
    if (const auto parse = parsing_.constFind(key); parse != parsing_.cend())
        drop(parse->dropped);
    reading_.remove(key);
    parsing_.remove(key);
    waiting_.remove(key);
    coming_.remove(key);
}

void DataSourcesArea::startRead(const QString& name, const QString& path)
{
    const quint64 ticket = ++nextTicket_;
    // Held by the map and the worker together, so it lives as long as either of them needs it.
    const Dropped dropped = std::make_shared<std::atomic<bool>>(false);
    reading_.insert(name.toLower(), Read{ticket, dropped});
    ++running_;
    // The worker gets copies of name and path and leaves the area's maps alone; the queued call
    // brings the result back to the area's thread.
    readers_.start([this, name, path, ticket, dropped] {
        QByteArray bytes;
        const bool ok = !dropped->load() && platform::files::readRegular(path, kMaxFileBytes, &bytes);
        QMetaObject::invokeMethod(
            this, [this, name, bytes, ok, ticket] { readDone(name, bytes, ok, ticket); }, Qt::QueuedConnection);
    });
}

void DataSourcesArea::readDone(const QString& name, const QByteArray& bytes, bool ok, quint64 ticket)
{
    // Counted before the ticket is checked, since a dropped read ends here as well.
    --running_;
    const auto found = reading_.constFind(name.toLower());
    // If read 7 was dropped and read 8 started for the same name, the result of 7 finds ticket 8
    // here and leaves that entry alone.
    if (found == reading_.cend() || found->ticket != ticket)
        return;
    reading_.erase(found);
    // A file that does not open is read again only after it changes again.
    if (ok)
        provideDataSourceContent(name, bytes, QString());
}

void DataSourcesArea::advance(DataSource& source, qint64 nowMs)
{
    if (!source.autoNext || source.autoNextSeconds < 1 || nowMs < source.nextAdvanceMs)
        return;
    // Counted from now and not from the time missed, so a late tick makes one step and does not
    // catch up on several.
    source.nextAdvanceMs = nowMs + qint64(source.autoNextSeconds) * 1000;
    if (source.currentTable < 0 || source.currentTable >= source.tables.size())
        return;
    DataTable& table = source.tables[source.currentTable];
    const int n = int(table.rows.size());
    if (n == 0)
        return;
    // With 3 rows and row 2 selected, 2 + 1 is not below 3: a looping source goes to row 0,
    // another one stays on 2 and returns below without an announcement.
    const int r = table.selectedRow;
    int next = r;
    if (r + 1 < n)
        next = r + 1;
    else
        next = source.loop ? 0 : n - 1;
    if (next == r)
        return;
    table.selectedRow = next;
    applyDataBindings();
    announce();
}

// Takes new content or an error for a source, from the file reads here or from outside. An error
// leaves the tables on show, and the same error twice is announced once. Content for an unknown
// name is ignored.
void DataSourcesArea::provideDataSourceContent(const QString& name, const QByteArray& bytes, const QString& error)
{
    DataSource* source = find(name);
    if (!source)
        return;
    const QString key = source->name.toLower();
    if (!error.isEmpty()) {
        // Nothing comes, but a read still running keeps what it takes.
        if (!parsing_.contains(key))
            coming_.remove(key);
        if (error == source->error)
            return;
        source->error = error;
        announce();
        return;
    }
    const qint64 coming = comingBytes(bytes);
    // Refused before parsing, so the tables are never built. Sources without this mark are checked
    // in takeRead, once the real size is known.
    if (source->elsewhereOnly && coming > roomFor(*source)) {
        if (!parsing_.contains(key))
            coming_.remove(key);
        refuse(*source, coming, source->tables.isEmpty());
        return;
    }
    coming_[key] = std::max(coming_.value(key), coming);
    if (parsing_.contains(key)) {
        // One content waits per source: a newer one replaces it, so versions in between are
        // skipped.
        waiting_.insert(key, bytes);
        return;
    }
    // A package goes to a reader thread at any size, because a small one may inflate to a great
    // deal.
    if (bytes.size() > kParseAtOnceBytes || isZip(bytes)) {
        startParse(*source, bytes);
        return;
    }
    const qint64 started = context_.now();
    takeRead(*source, readContent(*source, bytes), started);
}

// Runs on the area's thread or on a reader thread, and so works from its arguments alone.
DataSourcesArea::ContentRead DataSourcesArea::readContent(const DataSource& source, const QByteArray& bytes)
{
    ContentRead read;
    read.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    // Content the budget refused is not read again while it stays the same.
    read.unchanged = read.digest == source.contentHash && (source.error.isEmpty() || source.overBudget);
    if (!read.unchanged)
        read.ok = parse(source, bytes, &read.tables, &read.message, QDeadlineTimer(kMaxParseMs));
    if (read.ok)
        read.bytes = tablesBytes(read.tables);
    return read;
}

void DataSourcesArea::startParse(const DataSource& source, const QByteArray& bytes)
{
    const QString key = source.name.toLower();
    const quint64 ticket = ++nextTicket_;
    const Dropped dropped = std::make_shared<std::atomic<bool>>(false);
    parsing_.insert(key, Parse{ticket, context_.now(), dropped});
    ++parsesRunning_;
    // What the read needs of the source, without its tables.
    DataSource settings = source;
    // The copy belongs to the worker, so settings changed meanwhile do not reach a running parse;
    // reset drops that parse and starts another. Without this line the copy would also keep the
    // old tables alive.
    settings.tables.clear();
    readers_.start([this, settings, bytes, key, ticket, dropped] {
        ContentRead read = dropped->load() ? ContentRead() : readContent(settings, bytes);
        // Tells takeRead that the content was large enough to free the tables it replaces aside
        // too.
        read.aside = true;
        QMetaObject::invokeMethod(
            this, [this, key, ticket, read = std::move(read)]() mutable { parseDone(key, ticket, std::move(read)); },
            Qt::QueuedConnection);
    });
}

void DataSourcesArea::parseDone(const QString& key, quint64 ticket, ContentRead read)
{
    --parsesRunning_;
    // A read no source takes any more: its tables are let go of on the
    // release thread, as takeRead lets go of the ones it replaces.
    const auto drop = [this, &read] { freeAside(std::move(read.tables)); };
    const auto found = parsing_.constFind(key);
    // The entries under this key now belong to a newer read or to none, so waiting and reserved
    // content is left alone.
    if (found == parsing_.cend() || found->ticket != ticket) {
        drop();
        return;
    }
    const qint64 started = found->startedMs;
    // Erased before the result is taken, or content handed on below would be put back to wait for
    // a parse that is over.
    parsing_.erase(found);
    DataSource* source = find(key);
    if (!source) {
        waiting_.remove(key);
        coming_.remove(key);
        drop();
        return;
    }
    takeRead(*source, std::move(read), started);
    if (const auto next = waiting_.constFind(key); next != waiting_.cend()) {
        // Copied out first, as the call below may put another entry under the same key.
        const QByteArray bytes = *next;
        waiting_.erase(next);
        provideDataSourceContent(source->name, bytes, QString());
    }
}

// Ends each read, whether parsed at once or aside: it sets the next time, checks the budget with
// the real size, swaps the tables and keeps the selection where it can. Content that failed or did
// not fit leaves the old tables in place.
void DataSourcesArea::takeRead(DataSource& source, ContentRead read, qint64 startedMs)
{
    // A long read keeps the source from refreshing again for a while.
    const qint64 now = context_.now();
    // If kParseShare were 10, a read that took 2000 ms would put the next refresh at least 20
    // seconds away. A later time already set is kept.
    const qint64 took = now - startedMs;
    if (took > 0)
        source.nextRefreshMs = std::max(source.nextRefreshMs, now + kParseShare * took);
    // What came is read: from here on its tables count, when they are taken.
    coming_.remove(source.name.toLower());
    if (read.unchanged)
        return;
    if (read.ok && read.bytes > roomFor(source)) {
        freeAside(std::move(read.tables));
        // Remembering the content lets the same bytes count as unchanged while the source is over
        // budget, so they are not parsed each time they come.
        source.contentHash = read.digest;
        refuse(source, read.bytes, true);
        return;
    }
    source.overBudget = false;
    source.neededBytes = 0;
    if (read.ok) {
        QList<DataTable> tables = std::move(read.tables);
        for (DataTable& table : tables) {
            // Looked up among the old tables, which is why the swap comes after this loop.
            const int old = tableIndex(source, table.name);
            if (old < 0)
                continue;
            const int before = source.tables.at(old).selectedRow;
            const int last = int(std::max<qsizetype>(table.rows.size(), 1)) - 1;
            // The selected row carries over by table name: row 7 with 5 rows now becomes min(7, 4)
            // = 4. An empty table gets 0.
            table.selectedRow = before < 0 ? 0 : std::min(before, last);
        }
        // Freeing a million cells takes a while: not on this thread.
        if (read.aside)
            freeAside(std::exchange(source.tables, QList<DataTable>()));
        source.tables = std::move(tables);
        source.heldBytes = read.bytes;
        const int lastTable = int(std::max<qsizetype>(source.tables.size(), 1)) - 1;
        // Likewise, current table 2 becomes 1 when just two tables came.
        source.currentTable = source.currentTable < 0 ? 0 : std::min(source.currentTable, lastTable);
        source.error.clear();
        source.contentHash = read.digest;
        applyDataBindings();
    } else {
        source.error = read.message;
        source.contentHash = read.digest;
    }
    announce();
}

// Writes the bound cells into the title fields, and is called after each change of row, table or
// content. A binding whose source, table or cell cannot be found is passed over, so its field
// keeps the last text. An input is marked as changed just when something shown differs.
void DataSourcesArea::applyDataBindings()
{
    const qint64 now = context_.now();
    bool any = false;
    for (InputItem& item : context_.mutableState().inputs) {
        if (item.type != InputType::Title || item.titleData.fields.isEmpty())
            continue;
        bool changed = false;
        QList<TitleField>& fields = item.titleData.fields;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            TitleField& field = fields[i];
            const TitleFieldBinding& binding = field.binding;
            if (binding.source.isEmpty())
                continue;
            const DataSource* source = find(binding.source);
            if (!source)
                continue;
            const int table = tableIndex(*source, binding.table);
            if (table < 0)
                continue;
            bool ok = false;
            const QString value = cell(source->tables.at(table), binding.column, binding.row, field.name, int(i), &ok);
            if (!ok)
                continue;
            const QString shown = extras::formatDataValue(binding.format, binding.formatType, value);
            if (field.kind == TitleFieldKind::Colour) {
                // Hash notations and colour names; a bare run of hexadecimal
                // digits is no colour here.
                const QColor colour = QColor::fromString(shown.trimmed());
                // Text that is no colour leaves the field's colour as it was.
                if (colour.isValid() && colour != field.colour) {
                    field.colour = colour;
                    changed = true;
                }
                continue;
            }
            // A picture a caller's source names is fetched under that caller's rule.
            if (source->elsewhereOnly && field.kind == TitleFieldKind::Image && shown.contains(QLatin1String("://")))
                platform::net::noteCallerAddress(shown.trimmed());
            if (shown != field.text) {
                field.text = shown;
                // A field with a tickerType keeps its old change time when its text is replaced.
                if (!field.tickerType)
                    field.textChangedAt = now;
                changed = true;
            }
        }
        if (changed) {
            // Raised once per title, however many of its fields changed.
            ++item.titleData.revision;
            any = true;
        }
    }
    if (any)
        context_.changed(true);
}

} // namespace tolv::datasources

#include "moc_datasourcesarea.cpp"
