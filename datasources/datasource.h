#pragma once
// The production's data sources as plain values: tolv::DataTable, one table
// of text cells; tolv::DataSource, one source with its reading settings, its
// tables and what the runtime keeps of its last read; tolv::DataSourceSet,
// the sources of one production. The operations on them are in
// datasources/parse.h.
//
// Threads: plain values of values and implicitly shared Qt containers; any
// thread may use its own copy.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv {

struct DataTable {
    QString name;             // a sheet or table name of the file, or the reader's fixed name
    QStringList columns;      // column names in order; duplicates are allowed
    QList<QStringList> rows;  // after parse every row has exactly columns.size() cells
    qint32 selectedRow = 0;   // the row in use; a cell lookup with a negative row reads it

    friend bool operator==(const DataTable&, const DataTable&) = default;
};

struct DataSource {
    // Saved in presets.
    QString name;  // lookups by name ignore case
    QString type;  // one of datasources::typeNames(), as displayed
    QString url;   // a web address (http or https), a file URL or a local path
    bool firstRowHeaders = false;
    bool rowsToColumns = false;
    QString xpath;      // row path of an XML source
    QString apiKey;     // kept in the secret store; fetching and parsing do not use it
    QString apiKeyRef;  // name of the secret that holds apiKey
    qint32 refreshMs = 1000;
    bool autoNext = false;
    qint32 autoNextSeconds = 5;
    bool loop = true;
    bool paused = false;
    QList<DataTable> tables;  // of the last successful load; presets keep names and selected rows
    qint32 currentTable = 0;
    // The address came from a caller on the network without the API
    // password, or with a preset such a caller opened: it is fetched under
    // the rule for such callers, reaching no address of this computer
    // (platform::net::OutsideLimits::elsewhereOnly), and no file of this
    // computer is read for it. Kept until a trusted caller gives the source
    // an address; saved only when set.
    bool elsewhereOnly = false;

    // Kept up to date by the runtime, never saved.
    QString error;             // message of the last failed read, fetch or parse
    qint64 nextRefreshMs = 0;  // engine milliseconds
    qint64 nextAdvanceMs = 0;  // engine milliseconds
    QDateTime fileModified;    // of the local file last read
    qint64 fileSize = -1;      // of the local file last read
    QByteArray contentHash;    // SHA-1 of the content last handed in
    qint64 heldBytes = 0;      // what its tables hold (datasources::tablesBytes)
    bool overBudget = false;   // its content last read, or on its way, would have passed the sources' byte budget
    qint64 neededBytes = 0;    // while overBudget: what that content needed; it comes again once that fits
    // The network of the caller on the network that added it in this run
    // (platform::net::callerNetwork), whose part it takes; empty for others.
    QString network;
    bool addedByCaller = false;

    friend bool operator==(const DataSource&, const DataSource&) = default;
};

struct DataSourceSet {
    QList<DataSource> sources;  // in the order shown and saved
    bool global = false;        // the sources belong to every production
    qint32 leftOut = 0;         // sources of a preset beyond the number a production holds, not read

    friend bool operator==(const DataSourceSet&, const DataSourceSet&) = default;
};

} // namespace tolv

// The set rides in PresetData::areaParts as a QVariant.
Q_DECLARE_METATYPE(tolv::DataSourceSet)
