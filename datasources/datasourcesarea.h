#pragma once
// tolv::datasources::DataSourcesArea: the production's data sources in the
// engine. It keeps one DataSourceSet, answers the fifteen data-source
// functions (datasourcefunctions.cpp), keeps the tables fresh on the frame
// tick and copies the selected cells into the title fields bound to them.
//
// Refresh (tickDataSources, run before the fade after the titles' step):
// a source that is not paused, is due and whose content is not being read
// gets its next time (refreshMs, at least 100 ms). A web address (http or https) is asked for with
// dataSourceFetchRequested(name, url); the fetcher (fetcher.h) answers with
// provideDataSourceContent. Any other address is a local file: when it is no
// regular file of at most kMaxFileBytes the error is "File not found: %1";
// when its time or size changed it is read on a worker thread, one read per
// source at a time, and the content is handed to provideDataSourceContent
// on the GUI thread, so a large or slow file never holds up a frame.
//
// Content whose SHA-1 equals the last one is passed over; new tables keep
// the selected rows of the old tables of the same name; a failed parse or
// fetch keeps the old tables and sets the source's error.
//
// Reading content is bounded: content of at most kParseAtOnceBytes that is
// no zip package is read at once (a few milliseconds); larger content, and
// every package (a small one may inflate to a hundred megabytes), is
// hashed and read on a worker thread, one read per source at a time (the
// newest content that comes meanwhile waits for it, older waiting content
// is dropped). A read stops after kMaxParseMs. A read that took t ms keeps
// the source from refreshing again for kParseShare x t after it ended, so
// that reading one source takes at most a ninth of a processor core
// whatever its interval and however often its content changes. The tables
// that large content replaces are freed on a worker too. Sources that
// advance on their own step their current table every autoNextSeconds (the
// only step that wraps around, with loop).
//
// What the sources hold is bounded: a production holds at most kMaxSources
// sources (a preset with more reads the first ones, and the load says how
// many it left out), and the sources' tables (tablesBytes) and their
// content on its way (fetched, waiting or being read: kReadingFactor times
// its bytes) share kMaxHeldBytes (usedBytes). A source's own tables are
// left out of what its new content may take, as the new tables replace
// them. Content that does not fit is not taken: the source keeps its
// tables and says overBudgetText() (a refresh of a source that shows
// tables, refused before its content was read, only waits), and it comes
// again only once there is room for what it needed (sources removed,
// tables replaced by smaller ones, other content read). A source a caller on the network gave is held to the whole
// budget from its first bytes on (holdComing, asked by the fetcher as a
// body comes, and when content is handed in); the operator's own sources
// are never refused for a caller's: their content always comes, and their
// tables share the budget among themselves only. Tables that go (a source
// removed, a production replaced, content replaced or refused) are freed
// on a worker thread of their own, which then gives the memory back to the
// system; a read still waiting for a source that is gone is not done.
//
// applyDataBindings writes every bound title field from its cell, formatted
// through extras::formatDataValue; a binding that does not resolve leaves
// its field as it is. Inputs whose fields changed get one revision each and
// the engine is marked changed once.
//
// Calls from a peer off loopback while the API has no password
// (FunctionCall::untrustedPeer) may give a source only an http or https
// address.
//
// Threads: GUI thread only, like its engine; the signals are emitted there.
// The worker threads of the file reads only read files, the release thread
// only frees what it is handed; the destructor drops the jobs that have not
// begun and waits for the others.

#include "datasources/datasource.h"
#include "datasources/presetdatasources.h"
#include "engine/area.h"

#include <QtCore/QObject>
#include <QtCore/QHash>
#include <QtCore/QThreadPool>

#include <atomic>
#include <memory>

namespace tolv::datasources {

class DataSourcesArea final : public QObject, public Area {
    Q_OBJECT

public:
    // The largest local file a source reads.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    // The shortest refresh period, whatever refreshMs says.
    static constexpr qint64 kMinRefreshMs = 100;
    // Content read at once on this thread: at most this size, no package.
    static constexpr qint64 kParseAtOnceBytes = 256 * 1024;
    // The longest a read of content may take.
    static constexpr qint64 kMaxParseMs = 5000;
    // A read of t ms keeps its source from refreshing for this many times t.
    static constexpr int kParseShare = 8;
    // The most sources a production holds.
    static constexpr int kMaxSources = 32;
    // The last of them are this computer's: a caller on the network without
    // the password adds a source only while the production holds fewer
    // than kMaxSources less these.
    static constexpr int kSourcesKeptForThisComputer = 4;
    // And of what they may add, one device (an IPv4 address, an IPv6 /64)
    // adds at most these, so that it leaves the others theirs.
    static constexpr int kSourcesPerNetwork = 8;
    // The most the sources' tables and their content on its way hold in all.
    static constexpr qint64 kMaxHeldBytes = qint64(256) << 20;
    // What content on its way may take for each of its bytes: the body and
    // reading it into tables. Measured: a 32 MB JSON array of 130,000 rows
    // peaked at 7.2 times its size while read, delimited text of long cells
    // at 7.4; short cells take more, up to the cell limit (parse.h).
    static constexpr qint64 kReadingFactor = 8;
    // "A production holds at most 32 data sources."
    static QString tooManySourcesText();
    // "Callers on the network add data sources while a production holds
    // fewer than 28: the last 4 of the 32 it may hold are kept for this
    // computer."
    static QString sourcesKeptForThisComputerText();
    // "Callers on the network add at most 8 data sources from one device,
    // and this one's added as many: remove some of them, or add it from this
    // computer or with an API password."
    static QString sourcesPerNetworkText();
    // "Local files can be data sources over the network only with an API
    // password.": the answer to such a caller's file, and the error of a
    // held source's (DataSource::elsewhereOnly), which is not read.
    static QString localFilesText();
    // "The data sources would hold more than 256 MB: this one is not read."
    static QString overBudgetText();

    explicit DataSourcesArea(AreaContext& context);
    ~DataSourcesArea() override;

    QString name() const override { return QStringLiteral("datasources"); }
    void registerFunctions(FunctionTable& table) override;
    // Before the fade (after the titles' step): tickDataSources.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    void savePreset(PresetData& data) const override;
    // Takes the preset's set (an empty one when it has none) and marks every
    // source unread, so the next tick reads them. A stored name longer than
    // a name keeps gets freeName's, and its title bindings follow it.
    void loadPreset(const PresetData& data) override;

    const DataSourceSet& sources() const { return set_; }
    // The set to change; announce and mark every change.
    DataSourceSet& mutableSources() { return set_; }
    // The source of that name (ignoring case), or null. A name is cut as a
    // new source's is (cutName, engine/model/functioncall.h) before it is
    // looked for, so the name a caller gave finds the source it named.
    DataSource* find(const QString& name);
    const DataSource* find(const QString& name) const;
    // The name a source called name gets: cut to kMaxNameLength and, while
    // another source has it, numbered " 2", " 3" and on (the name cut
    // further where the number needs room). Adding, and opening a
    // production whose stored name is longer, name sources so.
    QString freeName(const QString& name) const;
    // Moves every title binding of the source from to the source to.
    void renameBindings(const QString& from, const QString& to);

    void tickDataSources(qint64 nowMs);
    // What the sources' tables hold in all, as tablesBytes counted them.
    qint64 heldBytes() const;
    // heldBytes and what the sources' content on its way takes.
    qint64 usedBytes() const;
    // Whether the content of that source, bodyBytes long, may come (the
    // fetcher asks as a body comes). False for a source a caller on the
    // network gave when it does not fit: the source is then refused as
    // over the budget, and the fetch ends.
    bool holdComing(const QString& name, qint64 bodyBytes);
    // Takes the tables of sources that go: freed on the release thread,
    // which gives the memory back to the system. Sources whose content the
    // budget refused are read again.
    void release(QList<DataSource> gone);
    // Waits until the tables handed over to be freed are (tests).
    void waitForReleases() { releasers_.waitForDone(); }
    // The content of a source (or the error of its fetch) arrives.
    void provideDataSourceContent(const QString& name, const QByteArray& bytes, const QString& error);
    void applyDataBindings();

    // Where source keys are kept (tests); the default store when empty.
    void setSecretsFolder(const QString& folder) { presetSection_.setSecretsFolder(folder); }
    QString secretsFolder() const { return presetSection_.secretsFolder(); }
    // File reads still running (tests wait for them).
    int readsRunning() const { return running_; }
    // Reads of content on the worker threads still running (also those
    // whose result will be dropped).
    int parsesRunning() const { return parsesRunning_; }
    // The file read or content read still running for that source (every
    // source when the name is empty: a new production), and the content
    // waiting for it, are of no use any more: what they bring is dropped.
    void forgetRead(const QString& name = QString());

    AreaContext& context() const { return context_; }
    // Emits dataSourcesChanged on the engine.
    void announce() const;

signals:
    void dataSourceFetchRequested(const QString& name, const QString& url);

private:
    // What reading content gave: the tables or the message, and the
    // content's SHA-1; unchanged when it was the content read last.
    struct ContentRead {
        QByteArray digest;
        bool unchanged = false;
        bool ok = false;
        QList<DataTable> tables;
        QString message;
        qint64 bytes = 0;   // tablesBytes of the tables
        bool aside = false; // read on a worker
    };
    // Hashes and (unless unchanged) parses; any thread.
    static ContentRead readContent(const DataSource& source, const QByteArray& bytes);
    // Takes what a read begun at startedMs gave.
    void takeRead(DataSource& source, ContentRead read, qint64 startedMs);
    // What content of that many bytes takes on its way.
    static qint64 comingBytes(const QByteArray& bytes);
    // What the source's content may take: kMaxHeldBytes less what the
    // other sources hold and bring (a caller's source), or less the other
    // operator sources' tables (the operator's).
    qint64 roomFor(const DataSource& source) const;
    // The source's content that needed that many bytes is not taken; say:
    // the source's error says so.
    void refuse(DataSource& source, qint64 needed, bool say);
    // Frees tables on the release thread.
    void freeAside(QList<DataTable> tables);
    void freeAside(QList<DataSource> sources);
    void startParse(const DataSource& source, const QByteArray& bytes);
    void parseDone(const QString& key, quint64 ticket, ContentRead read);
    void refresh(DataSource& source, qint64 nowMs);
    void advance(DataSource& source, qint64 nowMs);
    void startRead(const QString& name, const QString& path);
    void readDone(const QString& name, const QByteArray& bytes, bool ok, quint64 ticket);

    AreaContext& context_;
    PresetSection presetSection_;
    DataSourceSet set_;
    // A job's flag, raised when nothing it brings will be taken: a job that
    // has not begun then does nothing.
    using Dropped = std::shared_ptr<std::atomic<bool>>;
    // The read of each source whose file is being read (by lower-cased name):
    // its ticket; a read whose ticket is no longer there is dropped.
    struct Read {
        quint64 ticket = 0;
        Dropped dropped;
    };
    QHash<QString, Read> reading_;
    // The content read of each source being read on a worker (by lower-cased
    // name), and the newest content waiting for it.
    struct Parse {
        quint64 ticket = 0;
        qint64 startedMs = 0;
        Dropped dropped;
    };
    QHash<QString, Parse> parsing_;
    QHash<QString, QByteArray> waiting_;
    // What each source's content on its way takes (by lower-cased name).
    QHash<QString, qint64> coming_;
    quint64 nextTicket_ = 0;
    int running_ = 0;
    int parsesRunning_ = 0;
    QThreadPool readers_;
    QThreadPool releasers_;
};

// The table of a source named by `table` (empty or "Default": the first
// table; else the first of that name, ignoring case); -1 when there is none.
int tableIndex(const DataSource& source, const QString& table);
// A source marked unread: no content, file time or size, due at once.
void markUnread(DataSource& source);

// Registers the fifteen functions (datasourcefunctions.cpp).
void registerDataSourceFunctions(FunctionTable& table, DataSourcesArea& area);

} // namespace tolv::datasources
