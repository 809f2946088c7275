/*
 * Checks, converts and stores the outlets credited in graphics, each with an optional small PNG
 * logo. JSON is read over a base record and logos pass through normalisation on the way in, so an
 * outlet read from JSON carries picture data already in its stored form. The library keeps its
 * list in memory: load() replaces it from the folder, and save() writes the logo files before the
 * list that refers to them.
 */
#include "news/core/library/outlets.h"

#include "news/core/library/libraryfiles.h"
#include "news/core/library/people.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QRandomGenerator>

namespace tolv::news {

namespace {

constexpr int kNameLength = 16;
constexpr int kShortNameLength = 8;
constexpr int kLogoSide = 256;

const QString kLibraryFile = QStringLiteral("outlets.json");
const QString kLogoFolder = QStringLiteral("outlets");

// Looks at four bytes only; normalizeLogo() asks it after the picture has decoded.
bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x89PNG", 4));
}

// The picture (already at most 256 pixels) as 32-bit ARGB PNG data.
QByteArray encodeLogo(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG") ? out : QByteArray();
}

// Makes names comparable: "Daily News" and " dailynews" both become "dailynews".
QString norm(const QString& text)
{
    QString out = text.trimmed().toLower();
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

} // namespace

QString newOutletId()
{
    // Zero padding keeps the id at ten characters: 0x1f gives "o_0000001f". Nothing here checks
    // the id against a library.
    return QStringLiteral("o_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString validateOutlet(const Outlet& outlet)
{
    if (!library::validId(outlet.id))
        return QStringLiteral("Outlet id must be 1-40 letters, digits, '_', '.' or '-'.");
    if (outlet.name.trimmed().isEmpty())
        return QStringLiteral("Outlet name is required.");
    // size() counts UTF-16 units, spaces at the ends included, so a character outside the basic
    // plane counts as two.
    if (outlet.name.size() > kNameLength)
        return QStringLiteral("Outlet name is longer than %1 characters.").arg(kNameLength);
    if (outlet.shortName.size() > kShortNameLength)
        return QStringLiteral("Outlet short name is longer than %1 characters.").arg(kShortNameLength);
    return QString();
}

QJsonObject outletToJson(const Outlet& outlet, bool withLogo)
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), outlet.id);
    json.insert(QStringLiteral("name"), outlet.name);
    json.insert(QStringLiteral("shortName"), outlet.shortName);
    json.insert(QStringLiteral("shape"),
                outlet.shape == OutletShape::Plain ? QStringLiteral("plain") : QStringLiteral("circle"));
    if (withLogo && !outlet.logo.isEmpty())
        json.insert(QStringLiteral("logoData"), QString::fromLatin1(outlet.logo.toBase64()));
    return json;
}

bool outletFromJson(const QJsonObject& json, Outlet* out, const Outlet& base, QString* error, NamedFiles files)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // All changes go to a copy, so a failure halfway leaves *out as it was, and out may point at
    // base itself.
    Outlet outlet = base;
    library::readText(json, "id", &outlet.id);
    library::readText(json, "name", &outlet.name);
    library::readText(json, "shortName", &outlet.shortName);
    if (json.contains(QLatin1String("shape"))) {
        const QString shape = json.value(QLatin1String("shape")).toString().trimmed().toLower();
        if (shape == QLatin1String("circle"))
            outlet.shape = OutletShape::Circle;
        else if (shape == QLatin1String("plain") || shape == QLatin1String("none"))
            outlet.shape = OutletShape::Plain;
        else
            return fail(QStringLiteral("shape must be circle or plain."));
    }
    if (json.contains(QLatin1String("logo"))) {
        const QJsonValue logo = json.value(QLatin1String("logo"));
        // This key can only clear the logo. A non-empty path is left alone here; load() resolves
        // it against the library folder.
        if (!logo.isString() || logo.toString().isEmpty())
            outlet.logo.clear();
    }
    // Read after "logo", so picture data wins over a cleared logo; data that decodes to no bytes
    // clears it.
    const QJsonValue data = json.value(QLatin1String("logoData"));
    if (data.isString()) {
        const QByteArray bytes = QByteArray::fromBase64(data.toString().toLatin1());
        if (bytes.isEmpty()) {
            outlet.logo.clear();
        } else {
            QByteArray logo = normalizeLogo(bytes);
            if (logo.isEmpty())
                return fail(QStringLiteral("logoData is not a PNG or JPEG picture."));
            outlet.logo = std::move(logo);
        }
    }
    const QString file = json.value(QLatin1String("logoFile")).toString();
    // Comes last, so a file that is read replaces what "logoData" gave.
    if (files == NamedFiles::Read && !file.isEmpty()) {
        QByteArray logo = normalizeLogoFile(file);
        if (logo.isEmpty())
            return fail(QStringLiteral("logoFile cannot be read as a picture: %1").arg(file));
        outlet.logo = std::move(logo);
    }
    *out = std::move(outlet);
    return true;
}

QByteArray normalizeLogo(const QByteArray& bytes)
{
    QSize size;
    const QImage image = decodePicture(bytes, kLogoSide, &size);
    if (image.isNull())
        return QByteArray();
    // A 256x100 PNG comes back byte for byte, while a JPEG of that size or a 300x100 PNG is
    // encoded anew. The encoded form meets this test, so normalising it again changes nothing.
    if (std::max(size.width(), size.height()) <= kLogoSide && isPng(bytes))
        return bytes;
    return encodeLogo(image);
}

QByteArray normalizeLogoFile(const QString& path)
{
    return encodeLogo(decodePictureFile(path, kLogoSide));
}

const Outlet* findOutlet(const QList<Outlet>& outlets, const QString& key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    // Ids are tried over the whole list before names, so an outlet named like another's id cannot
    // hide it. The result points into the list and holds only until the list changes.
    for (const Outlet& outlet : outlets) {
        if (outlet.id == trimmed)
            return &outlet;
    }
    const QString wanted = norm(trimmed);
    for (const Outlet& outlet : outlets) {
        if (norm(outlet.name) == wanted || (!outlet.shortName.isEmpty() && norm(outlet.shortName) == wanted))
            return &outlet;
    }
    return nullptr;
}

QString OutletLibrary::defaultFolder()
{
    return PeopleLibrary::defaultFolder();
}

const Outlet* OutletLibrary::find(const QString& id) const
{
    return library::findById(outlets, id);
}

void OutletLibrary::upsert(const Outlet& outlet)
{
    library::upsertById(outlets, outlet);
}

bool OutletLibrary::remove(const QString& id)
{
    return library::removeById(outlets, id);
}

int OutletLibrary::merge(const QList<Outlet>& incoming, bool replace)
{
    return library::mergeById(outlets, incoming, replace);
}

bool OutletLibrary::load(QString* error)
{
    // Emptied first, so a failed read leaves an empty library and not the previous list.
    outlets.clear();
    QJsonArray entries;
    if (!library::readLibraryFile(folder, kLibraryFile, "outlets", &entries, error))
        return false;
    for (const QJsonValue& entry : entries) {
        QJsonObject json = entry.toObject();
        const QString logo = json.value(QLatin1String("logo")).toString();
        json.remove(QStringLiteral("logo"));
        Outlet outlet;
        // The files argument stays at Keep, so a "logoFile" in outlets.json is ignored. Each entry
        // starts from a blank outlet, and a bad one is dropped without a message.
        if (!outletFromJson(json, &outlet, Outlet(), nullptr) || !validateOutlet(outlet).isEmpty())
            continue;
        if (!logo.isEmpty()) {
            const QString logoPath = library::picturePathIn(folder, kLogoFolder, logo);
            QByteArray stored;
            // A logo that cannot be read or decoded leaves the outlet in the list without one.
            if (!logoPath.isEmpty() && platform::files::readRegular(logoPath, kMaxPictureFileBytes, &stored))
                outlet.logo = normalizeLogo(stored);
        }
        outlets.append(outlet);
    }
    return true;
}

bool OutletLibrary::save(QString* error) const
{
    QDir().mkpath(folder + QLatin1Char('/') + kLogoFolder);
    QJsonArray list;
    for (const Outlet& outlet : outlets) {
        QJsonObject json = outletToJson(outlet, false);
        // Only an id of the id pattern names a file, so none lands outside the logo folder.
        if (!outlet.logo.isEmpty() && library::validId(outlet.id)) {
            const QString relative = kLogoFolder + QLatin1Char('/') + outlet.id + QStringLiteral(".png");
            // The path is recorded only once the file is written, so the list does not name a logo
            // this save failed to store.
            if (platform::files::writeAtomic(folder + QLatin1Char('/') + relative, outlet.logo))
                json.insert(QStringLiteral("logo"), relative);
        }
        list.append(json);
    }
    // No key order is passed, so a record's keys come out sorted: id, logo, name, shape,
    // shortName.
    return library::writeLibraryFile(folder, kLibraryFile, "outlets", list, error);
}

} // namespace tolv::news
