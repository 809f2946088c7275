#pragma once
// The news outlets that news graphics credit by name and logo: the outlet
// record with its id, checks and JSON form, logo normalisation (PNG of at
// most 256 pixels on the longer side), look-up by id or name, and the outlet
// library, a folder with "outlets.json" and the logos as files under
// "outlets/" (beside the people library).
//
// Threads: the record and the free functions are pure and run on any thread;
// a library belongs to one thread at a time (it is not locked). Every file is
// replaced atomically.

#include "news/core/library/pictures.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv::news {

// How an outlet's logo is framed.
enum class OutletShape : qint32 { Circle = 0, Plain = 1 };

struct Outlet {
    QString id; // 1 to 40 of A-Z, a-z, 0-9, "_", "." and "-"
    QString name; // required; at most 16
    QString shortName; // at most 8
    QByteArray logo; // PNG, at most 256 pixels on the longer side; empty = none
    OutletShape shape = OutletShape::Circle;

    bool operator==(const Outlet&) const = default;
};

// "o_" and a random 32-bit number as 8 lower-case hexadecimal digits.
QString newOutletId();
// The first broken rule as a message; empty when the outlet is valid.
QString validateOutlet(const Outlet& outlet);

// "id", "name", "shortName", "shape"; "logoData" (base64) only with withLogo
// and a logo.
QJsonObject outletToJson(const Outlet& outlet, bool withLogo);
// Reads the object over base; false with the first problem in *error (when
// given) and *out untouched. Does not validate. "logoFile" names a picture
// file that is read only with files Read; with Keep the key is ignored.
bool outletFromJson(const QJsonObject& json, Outlet* out, const Outlet& base, QString* error,
                    NamedFiles files = NamedFiles::Keep);

// The logo as stored: the bytes unchanged when they are a PNG of at most 256
// pixels, else the picture scaled to at most 256 pixels and encoded as PNG;
// empty when the bytes are no picture.
QByteArray normalizeLogo(const QByteArray& bytes);
// The logo of a picture file, always re-encoded; empty when the file cannot
// be read as a picture (regular files of at most 64 MiB only).
QByteArray normalizeLogoFile(const QString& path);

// The outlet with the trimmed key as its id, else the first whose name or
// short name matches it ignoring case and spaces; null for none.
const Outlet* findOutlet(const QList<Outlet>& outlets, const QString& key);

class OutletLibrary {
public:
    explicit OutletLibrary(QString folder) : folder(std::move(folder)) { }

    // The people library's folder: the application's data location + "/news".
    static QString defaultFolder();

    // The outlet with exactly that id, or null.
    const Outlet* find(const QString& id) const;
    // Replaces the outlet with the same id, or appends.
    void upsert(const Outlet& outlet);
    // Removes every outlet with that id; their logo files stay.
    bool remove(const QString& id);
    // Adds the outlets whose ids the library lacks; with replace also
    // replaces those that differ. The number added or replaced.
    int merge(const QList<Outlet>& outlets, bool replace);

    // Reads "outlets.json" (none: an empty library); entries that do not read
    // or validate are skipped, and a logo is taken only from a picture file
    // "outlets/<name>". False with the file's or parser's reason.
    bool load(QString* error);
    // Writes the logos to "outlets/<id>.png" and then "outlets.json". False
    // with the reason when "outlets.json" cannot be written.
    bool save(QString* error) const;

    QString folder;
    QList<Outlet> outlets;
};

} // namespace tolv::news
