/*
 * Stores a library as one JSON file and turns JSON values into text with a chosen key order.
 * Reading checks existence, size and parse in turn and hands back only the list under the caller's
 * key. Writing wraps such a list with a version, renders it through a recursive writer and
 * replaces the file atomically. The remaining helpers guard what a record may hold: text fields,
 * ids and picture paths.
 */
#include "news/core/library/libraryfiles.h"

#include "platform/files.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace tolv::news::library {

namespace {

constexpr qint64 kMaxLibraryBytes = 64LL << 20;

} // namespace

void readText(const QJsonObject& json, const char* key, QString* field)
{
    // A missing key gives an undefined value, which is neither a string nor null, so the default
    // the caller put in the field survives.
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString())
        *field = value.toString().trimmed();
    else if (value.isNull())
        field->clear();
}

bool validId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.\\-]{1,40}$"));
    return pattern.match(id).hasMatch();
}

bool readLibraryFile(const QString& folder, const QString& name, const char* key, QJsonArray* out, QString* error)
{
    *out = QJsonArray();
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    QString reason;
    if (!platform::files::readRegular(path, kMaxLibraryBytes, &bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    // A failed parse yields a null document, so this one test catches both broken JSON and a valid
    // top-level array.
    if (!document.isObject()) {
        // A parse that succeeded on something else has no error text of its own.
        if (error)
            *error = parse.error != QJsonParseError::NoError ? parse.errorString()
                                                             : QStringLiteral("%1 holds no JSON object.").arg(name);
        return false;
    }
    *out = document.object().value(QLatin1String(key)).toArray();
    // A missing key or a value that is no array also ends here, as an empty list and not as an
    // error.
    return true;
}

bool writeLibraryFile(const QString& folder, const QString& name, const char* key, const QJsonArray& list,
                      QString* error, const QStringList& order)
{
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QLatin1String(key), list);
    // The order applies at every depth, so a record with a "version" key of its own would get it
    // first too.
    const QStringList keys = QStringList{QStringLiteral("version"), QLatin1String(key)} + order;
    return platform::files::writeAtomic(folder + QLatin1Char('/') + name, jsonText(root, keys, true) + '\n', error);
}

namespace {

QByteArray jsonTextAt(const QJsonValue& value, const QStringList& order, bool indented, int depth)
{
    const QByteArray inner = indented ? QByteArray(4 * (depth + 1), ' ') : QByteArray();
    const QByteArray outer = indented ? QByteArray(4 * depth, ' ') : QByteArray();
    const QByteArray line = indented ? QByteArrayLiteral("\n") : QByteArray();
    const auto scalar = [](const QJsonValue& v) {
        // The one element of an array, as Qt writes it.
        const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        // Strips the brackets of the one-element array: ["a"] becomes "a" with its quotes and
        // escapes intact.
        return text.mid(1, text.size() - 2);
    };
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QStringList keys;
        for (const QString& key : order) {
            // Skips ordered keys this object lacks, and a repeated one, which would otherwise be
            // written twice.
            if (object.contains(key) && !keys.contains(key))
                keys.append(key);
        }
        for (const QString& key : object.keys()) {
            if (!keys.contains(key))
                keys.append(key);
        }
        if (keys.isEmpty())
            return QByteArrayLiteral("{}");
        QByteArray out = '{' + line;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += inner + scalar(keys.at(i)) + (indented ? ": " : ":")
                + jsonTextAt(object.value(keys.at(i)), order, indented, depth + 1);
            out += (i + 1 < keys.size() ? "," : "") + line;
        }
        return out + outer + '}';
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty())
            return QByteArrayLiteral("[]");
        QByteArray out = '[' + line;
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += inner + jsonTextAt(array.at(i), order, indented, depth + 1);
            out += (i + 1 < array.size() ? "," : "") + line;
        }
        return out + outer + ']';
    }
    return scalar(value);
}

} // namespace

QByteArray jsonText(const QJsonValue& value, const QStringList& order, bool indented)
{
    return jsonTextAt(value, order, indented, 0);
}

QString picturePathIn(const QString& folder, const QString& pictures, const QString& relative)
{
    // "people/a.jpg" splits into two parts and passes; "people/../a.jpg" gives three and "/a.jpg"
    // starts with an empty part, so both are refused. A backslash is refused because Windows takes
    // it as a separator too.
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts.at(0) != pictures || parts.at(1).isEmpty() || parts.at(1) == QLatin1String(".")
        || parts.at(1) == QLatin1String("..") || parts.at(1).contains(QLatin1Char('\\')))
        return QString();
    return folder + QLatin1Char('/') + relative;
}

} // namespace tolv::news::library
