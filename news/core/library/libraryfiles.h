#pragma once
// What the news libraries on disk (people, outlets) share: a list of records
// keyed by their id, the library file (one JSON object with a version and
// the list, beside a folder of picture files named after the ids), and the
// only picture files a library file may name.
//
// Threads: pure functions and templates; any thread.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace tolv::news::library {

// The first record with exactly that id, or null.
template <typename T>
const T* findById(const QList<T>& list, const QString& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&id](const T& t) { return t.id == id; });
    return found == list.cend() ? nullptr : &*found;
}

// Replaces the first record with the same id, or appends.
template <typename T>
void upsertById(QList<T>& list, const T& record)
{
    const auto found = std::find_if(list.begin(), list.end(), [&record](const T& t) { return t.id == record.id; });
    if (found == list.end())
        list.append(record);
    else
        *found = record;
}

// Removes every record with that id; true when one was removed.
template <typename T>
bool removeById(QList<T>& list, const QString& id)
{
    return list.removeIf([&id](const T& t) { return t.id == id; }) > 0;
}

// Appends the records whose ids the list lacks; with replace also replaces
// those that differ. The number appended or replaced.
template <typename T>
int mergeById(QList<T>& list, const QList<T>& incoming, bool replace)
{
    int count = 0;
    for (const T& record : incoming) {
        const auto found = std::find_if(list.begin(), list.end(), [&record](const T& t) { return t.id == record.id; });
        if (found == list.end()) {
            list.append(record);
            ++count;
        } else if (replace && !(*found == record)) {
            *found = record;
            ++count;
        }
    }
    return count;
}

// A text key of a record's JSON: a string is trimmed and taken, null empties
// the field, a missing key or another type keeps what the field holds.
void readText(const QJsonObject& json, const char* key, QString* field);

// True for the ids of library records: 1 to 40 of A-Z, a-z, 0-9, "_", "."
// and "-" (so an id can name a file inside the picture folder).
bool validId(const QString& id);

// The array under key of the library file folder/name, a regular file of at
// most 64 MiB. A missing file answers true with an empty array; a file that
// cannot be read or holds no JSON object answers false with the system's or
// the parser's reason.
bool readLibraryFile(const QString& folder, const QString& name, const char* key, QJsonArray* out, QString* error);
// Writes {"version": 1, key: list} indented to folder/name, atomically,
// "version" first and the keys of the list's records in `order` (jsonText).
bool writeLibraryFile(const QString& folder, const QString& name, const char* key, const QJsonArray& list,
                      QString* error, const QStringList& order = {});
// The JSON text of value with the keys of every object in the order the
// record's form lists them: those in `order` first, in that order, then any
// other in Qt's order (QJsonDocument writes every object's keys sorted).
// Indented as QJsonDocument::Indented writes, or compact.
QByteArray jsonText(const QJsonValue& value, const QStringList& order, bool indented);
// The path of the picture file a library entry names: only
// "<pictures>/<file>" as the library writes it, so a library file cannot
// make the program read any other file into a production; empty otherwise.
QString picturePathIn(const QString& folder, const QString& pictures, const QString& relative);

} // namespace tolv::news::library
